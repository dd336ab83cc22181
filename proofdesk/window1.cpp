#include "proofdesk/window1.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <algorithm>
#include <map>
#include <vector>

#include "proofdesk/appearance.h"
#include "proofdesk/display_text.h"
#include "proofdesk/installer.h"
#include "proofdesk/main_menu_bar.h"
#include "proofdesk/rect_box.h"
#include "proofdesk/report_text.h"
#include "proofdesk/results_store.h"
#include "proofdesk/segmented_control.h"

namespace proofdesk {

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kEvenRowLight = 0xFFEDF3FE;
constexpr QRgb kEvenRowDark = 0xFF161616;

QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString controlObjectName(const ControlSpec& c) {
    return c.index < 0 ? qs(c.name) : qs(c.name) + QLatin1Char('_') + QString::number(c.index);
}

// A point of the layout is one pixel here, so sizes in points become pixel sizes.
QFont fontFor(const ControlFont& f) {
    QFont font = QApplication::font();
    if (f.family == "Courier") {
        font = QFont(QStringLiteral("Courier"));
        font.setStyleHint(QFont::TypeWriter);
        font.setFixedPitch(true);
        // The tables line up only in a font of one width: where no Courier (nor
        // a font standing in for it) is, the system's fixed-pitch font.
        if (!QFontInfo(font).fixedPitch()) font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        const QFont standard = QApplication::font();
        if (standard.pixelSize() > 0) {
            font.setPixelSize(standard.pixelSize());
        } else {
            font.setPointSizeF(standard.pointSizeF());
        }
    } else if (!f.family.empty() && f.family != "System") {
        font = QFont(qs(f.family));
        font.setStyleHint(QFont::SansSerif);
    }
    if (f.size > 0) font.setPixelSize(f.size);
    font.setBold(f.bold);
    return font;
}

Qt::Alignment alignmentFor(TextAlign a) {
    switch (a) {
        case TextAlign::Centre:
            return Qt::AlignHCenter;
        case TextAlign::Right:
            return Qt::AlignRight;
        case TextAlign::Left:
            break;
    }
    return Qt::AlignLeft;
}

QPoint originOf(std::string_view parent) {
    if (parent == "Window1") return {0, 0};
    // The pages fill the page panel; the text areas lie on the result page over the tab panel.
    const ControlRect r = controlRect(parent == "TabPanel1" ? "PagePanel1" : parent);
    return {r.left, r.top};
}

bool takesFocus(ControlKind k) {
    return k == ControlKind::PushButton || k == ControlKind::PopupMenu || k == ControlKind::ListBox ||
           k == ControlKind::TabPanel || k == ControlKind::TextArea;
}

// Paints each cell's background through Listbox1_CellBackgroundPaint, then (unless
// the handler says it drew everything) the text and the selection as usual.
class CellBackgroundDelegate : public QStyledItemDelegate {
   public:
    explicit CellBackgroundDelegate(Window1* window) : QStyledItemDelegate(window), window_(window) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        p->save();
        const bool handled =
            window_->Listbox1_CellBackgroundPaint(*p, option.rect, index.row(), index.column());
        p->restore();
        if (handled) return;
        // The list selects whole rows; no single cell is marked as the focused one.
        QStyleOptionViewItem rowOption(option);
        rowOption.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(p, rowOption, index);
    }

   private:
    Window1* window_;
};

}  // namespace

Window1::Window1(const Appearance& appearance, Locations locations, MessageSink showMessage)
    : QMainWindow(nullptr,
                  Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      appearance_(appearance),
      locations_(std::move(locations)),
      showMessage_(std::move(showMessage)) {
    setWindowTitle(qs(kWindowTitle));
    buildMainMenuBar(menuBar());
    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("content"));
    content_->setFixedSize(kWindowWidth, kWindowHeight);
    setCentralWidget(content_);
    layout()->setSizeConstraint(QLayout::SetFixedSize);  // not resizable
    setBackgroundColour(QColor::fromRgb(kWhite));

    makeControls();
    configureList();
    connectEvents();
    PopupMenu1_Open();
    PagePanel1->setCurrentIndex(0);
}

QWidget* Window1::control(std::string_view name, int index) const {
    for (size_t i = 0; i < kControls.size(); ++i) {
        if (kControls[i].name == name && kControls[i].index == index) return made_[i];
    }
    return nullptr;
}

// One control of the table, with the settings of its kind.
QWidget* Window1::makeControl(const ControlSpec& c, QWidget* parent) {
    QWidget* w = nullptr;
    switch (c.kind) {
        case ControlKind::PagePanel: {
            auto* panel = new QStackedWidget(parent);
            for (QWidget*& page : pages_) {
                page = new QWidget(panel);
                panel->addWidget(page);
            }
            PagePanel1 = panel;
            w = panel;
            break;
        }
        case ControlKind::Frame: {
            auto* frame = new RectBox(parent);
            for (const FrameSpec& f : kFrames) {
                if (f.name == c.name) {
                    frame->colour = QColor::fromRgb(f.colour);
                    frame->linesize = f.linesize;
                }
            }
            frame->title = qs(c.text);
            w = frame;
            break;
        }
        case ControlKind::PushButton: {
            auto* button = new QPushButton(qs(c.text), parent);
            button->setAutoDefault(false);
            w = button;
            break;
        }
        case ControlKind::PopupMenu: {
            auto* popup = new QComboBox(parent);
            popup->addItem(qs(c.text));
            popup->setCurrentIndex(0);
            w = popup;
            break;
        }
        case ControlKind::Label: {
            auto* label = new QLabel(displayText(c.text), parent);
            label->setTextFormat(Qt::PlainText);
            label->setAlignment(alignmentFor(c.align) | Qt::AlignTop);
            label->setWordWrap(c.multiLine);
            QPalette p = label->palette();
            // Black in every state: a label that is not enabled (the installer
            // page's heading) stays as readable as the rest.
            for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
                p.setColor(g, QPalette::WindowText, Qt::black);
            }
            label->setPalette(p);
            w = label;
            break;
        }
        case ControlKind::ListBox:
            w = new QTableWidget(0, static_cast<int>(kListHeadings.size()), parent);
            break;
        case ControlKind::TabPanel: {
            auto* tabs = new QTabWidget(parent);
            for (std::string_view title : kTabPanel1Tabs) tabs->addTab(new QWidget, qs(title));
            tabs->setCurrentIndex(0);
            w = tabs;
            break;
        }
        case ControlKind::TextArea: {
            auto* area = new QPlainTextEdit(parent);
            area->setReadOnly(true);
            area->setTabChangesFocus(true);
            // A table's lines are never broken: its label line and its value
            // lines are as long as the report makes them, and a line broken at
            // the area's width would put labels over the wrong columns.  The
            // area scrolls sideways instead.
            area->setLineWrapMode(QPlainTextEdit::NoWrap);
            area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            QPalette p = area->palette();
            p.setColor(QPalette::Base, Qt::white);
            p.setColor(QPalette::Text, Qt::black);
            area->setPalette(p);
            // The tab panel shows one area at a time: the one of its current tab.
            area->setVisible(c.page == 0);
            w = area;
            break;
        }
        case ControlKind::Segmented: {
            auto* segments = new SegmentedControl(parent);
            for (const SegmentSpec& s : kMainTabsSegments)
                segments->addSegment(qs(s.title), s.width, s.selected);
            MainTabs = segments;
            w = segments;
            break;
        }
    }
    return w;
}

void Window1::makeControls() {
    std::map<QWidget*, std::vector<std::pair<int, QWidget*>>> focusOrder;
    for (size_t i = 0; i < kControls.size(); ++i) {
        const ControlSpec& c = kControls[i];
        QWidget* parent = content_;
        if (c.parent == "PagePanel1" || c.parent == "TabPanel1") {
            parent = pages_[static_cast<size_t>(c.parent == "TabPanel1" ? 2 : c.page)];
        } else if (c.parent != "Window1") {
            parent = control(c.parent);
        }

        QWidget* w = makeControl(c, parent);
        w->setObjectName(controlObjectName(c));
        if (!c.font.family.empty()) w->setFont(fontFor(c.font));
        w->setEnabled(c.enabled);
        const QPoint origin = originOf(c.parent);
        w->setGeometry(c.rect.left - origin.x(), c.rect.top - origin.y(), c.rect.width, c.rect.height);
        if (c.kind == ControlKind::PagePanel) {
            for (QWidget* page : pages_) page->setGeometry(0, 0, c.rect.width, c.rect.height);
        }
        if (c.kind == ControlKind::Segmented)
            w->resize(MainTabs->fittingWidth(), c.rect.height);  // sized to fit
        made_[i] = w;
        if (takesFocus(c.kind)) {
            focusOrder[parent].emplace_back(c.tab, w);
        } else {
            w->setFocusPolicy(Qt::NoFocus);
        }
    }

    for (auto& [parent, order] : focusOrder) {
        std::stable_sort(order.begin(), order.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t k = 1; k < order.size(); ++k) setTabOrder(order[k - 1].second, order[k].second);
    }

    const auto as = [this](auto*& slot, std::string_view name, int index = -1) {
        slot = static_cast<std::remove_reference_t<decltype(slot)>>(control(name, index));
    };
    as(Canvas3, "Canvas3");
    as(PushButton1, "PushButton1");
    as(PopupMenu1, "PopupMenu1");
    as(Label1, "Label1");
    as(Label2, "Label2");
    as(Canvas2, "Canvas2");
    as(Label3, "Label3");
    as(Canvas1, "Canvas1");
    as(Listbox1, "Listbox1");
    as(Label4, "Label4");
    as(PushButton2, "PushButton2");
    as(TabPanel1, "TabPanel1");
    as(TextArea1, "TextArea1");
    as(TextArea2, "TextArea2");
    for (int k = 0; k < static_cast<int>(Label5.size()); ++k) as(Label5[static_cast<size_t>(k)], "Label5", k);
    for (int k = 0; k < static_cast<int>(Label6.size()); ++k) as(Label6[static_cast<size_t>(k)], "Label6", k);
    PushButton1->setDefault(true);  // Return on the installer page presses it (keyPressEvent)
}

void Window1::configureList() {
    QTableWidget* list = Listbox1;
    QStringList headings;
    for (std::string_view h : kListHeadings) headings << qs(h);
    list->setHorizontalHeaderLabels(headings);
    QHeaderView* header = list->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionsMovable(false);
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    for (size_t k = 0; k < kListColumnWidths.size(); ++k)
        header->resizeSection(static_cast<int>(k), kListColumnWidths[k]);
    // Every column shows whole, its heading too, with the fonts installed and
    // with the scroll bar a long list brings (which took the end of "Grade"):
    // a heading wider than its column takes what it needs, and the columns
    // fit beside the scroll bar.  What is missing comes from "Read Value",
    // the column with room to spare.
    constexpr int kGivingColumn = 2;
    for (int k = 0; k < static_cast<int>(kListColumnWidths.size()); ++k) {
        const int lack = header->sectionSizeHint(k) - header->sectionSize(k);
        if (k != kGivingColumn && lack > 0) header->resizeSection(k, header->sectionSize(k) + lack);
    }
    const int room =
        list->width() - 2 * list->frameWidth() -
        list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list->verticalScrollBar());
    const int over = header->length() - room;
    if (over > 0) header->resizeSection(kGivingColumn, header->sectionSize(kGivingColumn) - over);
    QHeaderView* rows = list->verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setMinimumSectionSize(1);
    rows->setDefaultSectionSize(kListRowHeight);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setDragDropMode(QAbstractItemView::NoDragDrop);
    list->setSortingEnabled(false);
    list->setShowGrid(true);
    list->setWordWrap(false);
    list->setTabKeyNavigation(false);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setItemDelegate(new CellBackgroundDelegate(this));

    // The note over the list (no database, an unreadable one, no results yet);
    // clicks pass through it to the list.
    listMessage_ = new QLabel(pages_[1]);
    listMessage_->setObjectName(QStringLiteral("ListMessage"));
    listMessage_->setWordWrap(true);
    listMessage_->setAlignment(Qt::AlignCenter);
    listMessage_->setTextFormat(Qt::PlainText);
    listMessage_->setAttribute(Qt::WA_TransparentForMouseEvents);
    listMessage_->hide();
    // Ctrl+End is seen before the list moves to its last row.
    list->installEventFilter(this);

    // The result page's note, under its frame beside "Close", when a result
    // was too long to show whole.
    resultNote_ = new QLabel(pages_[2]);
    resultNote_->setObjectName(QStringLiteral("ResultNote"));
    resultNote_->setWordWrap(true);
    resultNote_->setTextFormat(Qt::PlainText);
    resultNote_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const QPoint origin = originOf("PagePanel1");
    const ControlRect frame = controlRect("Canvas1"), close = controlRect("PushButton2"),
                      panel = controlRect("PagePanel1");
    const int top = frame.top + frame.height + 6;
    resultNote_->setGeometry(frame.left - origin.x(), top - origin.y(), close.left - 16 - frame.left,
                             panel.top + panel.height - top);
    resultNote_->hide();
}

void Window1::connectEvents() {
    connect(PagePanel1, &QStackedWidget::currentChanged, this, [this](int page) { PagePanel1_Change(page); });
    MainTabs->Action = [this](int index) { MainTabs_Action(index); };
    connect(Listbox1, &QTableWidget::itemSelectionChanged, this, [this] { Listbox1_Change(); });
    connect(Listbox1, &QTableWidget::cellDoubleClicked, this, [this](int, int) { Listbox1_DoubleClick(); });
    connect(Listbox1->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { fetchRowsIfNeeded(); });
    connect(PushButton2, &QPushButton::clicked, this, [this] { PushButton2_Action(); });
    connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
    connect(TabPanel1, &QTabWidget::currentChanged, this, [this](int tab) {
        TextArea1->setVisible(tab == 0);
        TextArea2->setVisible(tab == 1);
    });
}

int Window1::page() const {
    return PagePanel1->currentIndex();
}

void Window1::setPage(int page) {
    PagePanel1->setCurrentIndex(page);
}

QColor Window1::backgroundColour() const {
    return content_->palette().color(QPalette::Window);
}

void Window1::setBackgroundColour(const QColor& colour) {
    QPalette p = content_->palette();
    p.setColor(QPalette::Window, colour);
    content_->setPalette(p);
    content_->setAutoFillBackground(true);
}

QString Window1::listMessage() const {
    return listMessage_->isHidden() ? QString() : listMessage_->text();
}

QString Window1::resultNote() const {
    return resultNote_->isHidden() ? QString() : resultNote_->text();
}

void Window1::Open() {
    if (appearance_.isDarkMode()) setBackgroundColour(appearance_.fillColor());
}

void Window1::PagePanel1_Change(int page) {
    const int from = shownPage_;
    shownPage_ = page;
    if (page != 1) return;
    // Back from a result, the list is where the user left it; from the
    // installer page it starts at its first row.
    if (from == 2)
        loadListAtViewedRow();
    else
        loadList();
}

void Window1::MainTabs_Action(int index) {
    if (index == 0 || index == 1) setPage(index);
}

Window1::~Window1() {
    // The controls go after this window's own parts (the pager among them):
    // no signal they give on their way out may reach it.
    for (QObject* sender : std::initializer_list<QObject*>{
             PagePanel1, Listbox1, Listbox1->verticalScrollBar(), PushButton1, PushButton2, TabPanel1}) {
        QObject::disconnect(sender, nullptr, this, nullptr);
    }
    MainTabs->Action = nullptr;
}

bool Window1::listComplete() const {
    return !pager_ || pager_->done();
}

void Window1::loadList() {
    // The first page only: a table of any size shows at once, and the rest
    // comes as the list is scrolled to it.  No turn is given to other events
    // while a page is read: a page change in the middle would start a second
    // read over this one.
    auto pager = std::make_unique<ResultsPager>(locations_.database);
    const ResultsLoad load = pager->next(kListPage);
    if (load.status == StoreStatus::Read && load.records.empty()) {
        // An empty table leaves the list as it was.
        showListMessage(Listbox1->rowCount() == 0 ? QStringLiteral("No verification results are stored yet.")
                                                  : QString());
        return;
    }
    // Emptying the list moves its scroll bar: no page may be read from that.
    filling_ = true;
    pager_ = std::move(pager);
    Listbox1->setRowCount(0);
    Listbox1->scrollToTop();
    appendLoad(load);
    filling_ = false;
}

void Window1::loadListAtViewedRow() {
    const ViewedRow viewed = viewed_;
    loadList();
    if (Listbox1->rowCount() == 0 || viewed.row < 0) return;
    filling_ = true;
    // The rows the list showed, and those it holds in reserve below them.
    const int wanted = std::max(viewed.row, viewed.lastShown) + kListReserve;
    while (!listComplete() && Listbox1->rowCount() < wanted + 1) {
        if (!appendRows(kListPage)) break;
    }
    const auto tagOf = [this](int row) {
        const QTableWidgetItem* first = Listbox1->item(row, 0);
        return first != nullptr ? first->data(Qt::UserRole).toByteArray() : QByteArray();
    };
    // Where it was, unless rows before it have gone since.
    int found = -1;
    if (viewed.row < Listbox1->rowCount() && tagOf(viewed.row) == viewed.tag) {
        found = viewed.row;
    } else {
        for (int row = 0; row < Listbox1->rowCount() && found < 0; ++row)
            if (tagOf(row) == viewed.tag) found = row;
    }
    // The scroll bar takes the rows just read only when the list lays itself
    // out, which it leaves to the event loop: before that its range may be
    // that of the emptied list, and the place would be cut to the top, the
    // row then brought in at the bottom.  Laid out now, the place holds.
    Listbox1->doItemsLayout();
    Listbox1->verticalScrollBar()->setValue(viewed.scroll);
    if (found >= 0) {
        Listbox1->setCurrentCell(found, 0);
        Listbox1->scrollTo(Listbox1->model()->index(found, 0), QAbstractItemView::EnsureVisible);
    }
    filling_ = false;
    fetchRowsIfNeeded();
    Listbox1->setFocus();
}

bool Window1::appendRows(int count) {
    if (!pager_ || pager_->done()) return false;
    const ResultsLoad load = pager_->next(static_cast<std::size_t>(count));
    appendLoad(load);
    return !load.records.empty() && load.status == StoreStatus::Read;
}

void Window1::fetchAllRows() {
    if (filling_) return;
    filling_ = true;
    while (!listComplete() && appendRows(kListPageToEnd)) {
    }
    filling_ = false;
}

bool Window1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Listbox1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool end = key->key() == Qt::Key_End, home = key->key() == Qt::Key_Home;
        const auto others = key->modifiers() & ~(Qt::ControlModifier | Qt::KeypadModifier);
        if ((end || home) && others == Qt::NoModifier) {
            // End and Ctrl+End go to the table's last row, not to the last row
            // read so far; Home and Ctrl+Home to its first.  The list selects
            // whole rows: a row has no first or last column to go to, and
            // these go to the row even while no row is current.
            if (end) fetchAllRows();
            const int row = end ? Listbox1->rowCount() - 1 : 0;
            if (row >= 0) {
                Listbox1->setCurrentCell(row, std::max(Listbox1->currentColumn(), 0));
                Listbox1->scrollTo(Listbox1->currentIndex());
            }
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void Window1::fetchRowsIfNeeded() {
    if (filling_ || listComplete() || !Listbox1->isVisible()) return;
    filling_ = true;
    // The last row the list shows; -1 when its rows end above its bottom edge.
    const int last = Listbox1->rowAt(Listbox1->viewport()->height() - 1);
    const int wanted = last < 0 ? Listbox1->rowCount() : last + kListReserve;
    while (!listComplete() && Listbox1->rowCount() < wanted + 1) {
        if (!appendRows(kListPage)) break;
    }
    filling_ = false;
}

void Window1::appendLoad(const ResultsLoad& load) {
    const QString path = displayText(locations_.database.string());
    // Painting and scroll-bar updates wait for the whole page.
    Listbox1->setUpdatesEnabled(false);
    for (const ResultRecord& r : load.records) {
        const int row = Listbox1->rowCount();
        Listbox1->insertRow(row);
        const std::string_view value = readValue(r.results);
        // Of a cut report, a value that runs to the end of what was read, or
        // one that the first two lines read could not hold, is cut too.
        const bool valueCut = r.wholeSize[4] != 0 &&
                              (value.data() + value.size() == r.results.data() + r.results.size() ||
                               (value.empty() && std::count(r.results.begin(), r.results.end(), '\r') < 2));
        const std::pair<std::string_view, bool> cells[] = {{r.datetime, r.wholeSize[1] != 0},
                                                           {r.document, r.wholeSize[2] != 0},
                                                           {value, valueCut},
                                                           {r.grade, r.wholeSize[3] != 0}};
        for (int column = 0; column < 4; ++column) {
            const auto& [text, cut] = cells[column];
            auto* item = new QTableWidgetItem(shownCut(displayText(text), cut));
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            Listbox1->setItem(row, column, item);
        }
        // The row tag; none for an id too long to read whole, which could not find its record.
        if (r.wholeSize[0] == 0)
            Listbox1->item(row, 0)->setData(Qt::UserRole, QByteArray::fromStdString(r.id));
    }
    Listbox1->setUpdatesEnabled(true);
    switch (load.status) {
        case StoreStatus::Read:
            showListMessage(load.writerInterrupted
                                ? QStringLiteral("A plug-in stopped in the middle of writing to the results "
                                                 "database: the results it had finished saving are listed; "
                                                 "the one it was writing is not.")
                                : QString());
            break;
        case StoreStatus::Missing:
            showListMessage(
                QStringLiteral("No verification results: there is no results database at \"%1\".").arg(path));
            break;
        case StoreStatus::Unreadable:
            showListMessage(QStringLiteral("The verification results database \"%1\" cannot be read (%2).")
                                .arg(path, displayText(load.detail)));
            break;
    }
}

void Window1::showListMessage(const QString& text) {
    listMessage_->setText(text);
    listMessage_->setVisible(!text.isEmpty());
    placeListMessage();
}

void Window1::placeListMessage() {
    const QPoint origin = originOf("PagePanel1");
    const ControlRect r = controlRect("Listbox1");
    const QRect list(r.left - origin.x(), r.top - origin.y(), r.width, r.height);
    if (listMessage_->isHidden() || Listbox1->rowCount() == 0) {
        // Over an empty list, in its middle: there is no row to hide.
        Listbox1->setGeometry(list);
        listMessage_->setAutoFillBackground(false);
        listMessage_->setGeometry(list.adjusted(40, 40, -40, -40));
    } else {
        // Below the rows, in room of its own: the list gives up its lower part,
        // so that every row, the last one too, can still be brought wholly
        // into view.  As high as its lines, between one strip and a few lines.
        constexpr int kGap = 4, kLeast = 40, kMost = 120;
        const int height = std::clamp(listMessage_->heightForWidth(list.width() - 4), kLeast, kMost);
        Listbox1->setGeometry(list.left(), list.top(), list.width(), list.height() - height - kGap);
        listMessage_->setAutoFillBackground(true);
        listMessage_->setGeometry(list.left() + 2, list.bottom() + 1 - height, list.width() - 4, height);
    }
    listMessage_->raise();
}

bool Window1::Listbox1_CellBackgroundPaint(QPainter& g, const QRect& cell, int row, int) {
    const bool dark = appearance_.isDarkMode();
    QColor colour;
    if (row % 2 == 0) {
        colour = QColor::fromRgb(dark ? kEvenRowDark : kEvenRowLight);
    } else {
        colour = dark ? appearance_.fillColor() : QColor::fromRgb(kWhite);
    }
    g.fillRect(cell, colour);
    return false;
}

void Window1::Listbox1_DoubleClick() {
    const QList<QTableWidgetItem*> selected = Listbox1->selectedItems();
    if (selected.isEmpty()) return;
    const QTableWidgetItem* first = Listbox1->item(selected.front()->row(), 0);
    if (!first || !first->data(Qt::UserRole).isValid()) return;
    const QByteArray tag = first->data(Qt::UserRole).toByteArray();
    const std::optional<ResultRecord> record =
        findResult(locations_.database, std::string_view(tag.constData(), static_cast<size_t>(tag.size())));
    if (!record) return;
    viewed_ = {first->row(), tag, Listbox1->verticalScrollBar()->value(),
               Listbox1->rowAt(Listbox1->viewport()->height() - 1)};
    showResult(*record);
}

void Window1::showResult(const ResultRecord& record) {
    // Every value is cut to what a label shows readably; a report longer than
    // what was read shows its beginning.  The note says so.
    const bool reportCut = record.wholeSize[4] != 0;
    bool cut = record.cut();
    const auto show = [&cut](QLabel* label, std::string_view bytes, bool wasCut) {
        const QString text = displayText(bytes);
        QString shown = shownCut(text, wasCut && !text.isEmpty());
        cut = cut || shown != text;
        // A one-line label ends a value wider than itself in "…" where it can be seen.
        const QFontMetrics metrics(label->font());
        const int room = label->contentsRect().width();
        if (!label->wordWrap() && metrics.horizontalAdvance(shown) > room)
            shown = metrics.elidedText(shown, Qt::ElideRight, room);
        label->setText(shown);
    };
    show(Label6[7], record.document, record.wholeSize[2] != 0);
    show(Label6[8], record.grade, record.wholeSize[3] != 0);
    const auto more = QStringLiteral("\n\u2026");
    if (const std::optional<ResultDetail> detail = parseResultDetail(record.results)) {
        const std::array<std::string, 7> values = shownValues(*detail);
        // Of a cut report, a value whose line was not read to its end is cut.
        const auto wholeLines = std::count(record.results.begin(), record.results.end(), '\r');
        for (size_t k : {1, 0, 2, 3, 4, 5, 6})
            show(Label6[k], values[k], reportCut && wholeLines < detail->lines[k]);
        QString measurements = displayText(detail->measurements), deviances = displayText(detail->deviances);
        // The table that runs to the end of what was read goes on.
        const size_t empty = 4;  // the four blanks of a table with nothing in it
        if (reportCut && detail->deviances.size() > empty) {
            deviances += more;
        } else if (reportCut && detail->measurements.size() > empty) {
            measurements += more;
        }
        TextArea1->setPlainText(measurements);
        TextArea2->setPlainText(deviances);
    } else {
        // A report of no barcode (nothing found, or a failed run) has no values
        // and no tables: the report itself, whole, is what there is to see.
        for (size_t k = 0; k <= 6; ++k) Label6[k]->setText(QString());
        TextArea1->setPlainText(displayText(record.results) + (reportCut ? more : QString()));
        TextArea2->setPlainText(QString());
        TabPanel1->setCurrentIndex(0);
    }
    if (reportCut) {
        resultNote_->setText(
            QStringLiteral("This result is too long to show whole: its report holds %1, of "
                           "which the first %2 are shown. Values cut short end in \u201C\u2026\u201D.")
                .arg(qs(byteSize(record.wholeSize[4])), qs(byteSize(record.results.size()))));
    } else if (cut) {
        resultNote_->setText(
            QStringLiteral("Values too long to show whole are cut short and end in \u201C\u2026\u201D."));
    }
    resultNote_->setVisible(cut);
    setPage(2);
}

void Window1::PushButton2_Action() {
    setPage(1);
}

void Window1::PopupMenu1_Open() {
    for (std::string_view row : kProductRows) {
        if (row == kSeparatorRow) {
            PopupMenu1->insertSeparator(PopupMenu1->count());
        } else {
            PopupMenu1->addItem(qs(row));
        }
    }
}

void Window1::PushButton1_Action() {
    // One installation at a time: the button stays disabled until its message is answered.
    if (installing_) return;
    struct Busy {
        Window1& w;
        explicit Busy(Window1& window) : w(window) {
            w.installing_ = true;
            w.PushButton1->setEnabled(false);
        }
        ~Busy() {
            w.PushButton1->setEnabled(true);
            w.installing_ = false;
        }
    } busy(*this);
    const InstallerRoots roots{locations_.resources, locations_.applicationData, locations_.hostRoot};
    const std::string message = installPlugin(PopupMenu1->currentText().toStdString(), roots);
    if (showMessage_) showMessage_(this, qs(message));
}

void Window1::keyPressEvent(QKeyEvent* event) {
    const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (isReturn && page() == 0 && PushButton1->isEnabled()) {
        PushButton1->click();  // the installer page's default button
        return;
    }
    QMainWindow::keyPressEvent(event);
}

}  // namespace proofdesk
