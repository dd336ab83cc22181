/*
 * Builds the stacked pages with their two segmented controls and keeps page, title and
 * ds.background in step. A main tab click goes through TabButtonPressed to selectTab, which moves
 * the stack and takes title and background from pageForTab; a sub-tab click changes just the inner
 * stack and the title. Folding is passed on to the host given as frame, while this class swaps the
 * segmented control for the side bar's buttons.
 */
#include "windows/main_view.h"

#include <QPainter>

#include "symbology/core/design_state.h"
#include "theme/tab_button.h"
#include "theme/theme_manager.h"
#include "windows/layout_table.h"

namespace ludmark::windows {

namespace {

constexpr std::string_view kView = "MainView";
// One tab index serves the labels, the letters, the order of pages in MainTabs_ and the cases of
// pageForTab, so adding or moving a tab means changing all of them together.
constexpr int kTabs = 5;
constexpr const char* kTabLabels[kTabs] = {"Data", "Opts", "Back", "Bars", "Text"};
constexpr const char* kTabLetters[kTabs] = {"D", "O", "B", "C", "T"};

// A tab button's picture for the folded window: the page's letter.
QIcon tabImage(const char* letter) {
    QImage image(14, 14, QImage::Format_ARGB32_Premultiplied);
    // A new QImage starts with undefined pixels, so it is cleared before the letter is drawn.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f;
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0x90, 0x90, 0x90));
    p.drawText(QRect(0, 0, 14, 14), Qt::AlignCenter, QString::fromUtf8(letter));
    return QIcon(QPixmap::fromImage(image));
}

QStackedWidget* stack(QWidget* parent, std::string_view name) {
    auto* s = new QStackedWidget(parent);
    s->setGeometry(controlRect(kView, name));
    s->setObjectName(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    s->setAttribute(Qt::WA_TranslucentBackground);
    return s;
}

// A page of a stack, clear so the window's background shows through.
template <class P>
P* page(QStackedWidget* s, P* pane) {
    pane->setAttribute(Qt::WA_TranslucentBackground);
    // The stack takes ownership and numbers its pages in the order they are added, so the order of
    // the calls decides which tab shows which page.
    s->addWidget(pane);
    return pane;
}

}  // namespace

const char* dataPageTitle(int subTab) {
    switch (subTab) {
        case 1:
            return "Serial Barcodes";
        case 2:
            return "Import Barcodes";
        default:
            return "Barcode Data";
    }
}

// The sub-tab counts on tab 0 alone: (0, 2) gives "Import Barcodes" with background 2, while (3,
// 2) gives "Barcode Colour" with 4. Both colour pages share background 4, and a tab out of range
// is treated as the single-code page.
PageChoice pageForTab(int tab, int subTab) {
    switch (tab) {
        case 0:
            return {dataPageTitle(subTab), subTab == 1 || subTab == 2 ? subTab : 0};
        case 1:
            return {"Barcode Options", 3};
        case 2:
            return {"Background Colour", 4};
        case 3:
            return {"Barcode Colour", 4};
        case 4:
            return {"Text Options", 5};
        default:
            return {"Barcode Data", 0};
    }
}

MainView::MainView(QWidget* parent, SideBarHost& frame, TidewellSideTitleBar& bar,
                   const std::vector<std::string>& fonts)
    : QWidget(parent), frame_(frame) {
    setObjectName(QStringLiteral("MainView"));
    setGeometry(QRect(QPoint(0, 0), windowSize(kView)));
    setAttribute(Qt::WA_TranslucentBackground);

    TitleLabel_ = paneLabel(this, kView, "TitleLabel", QStringLiteral("Barcode Data"));
    TitleLabel_->setAlignment(Qt::AlignCenter);
    QFont titleFont = TitleLabel_->font();
    titleFont.setBold(true);
    TitleLabel_->setFont(titleFont);

    MainTabsSegmentedControl_ = new TDWSegmentedControl(this);
    placeControl(MainTabsSegmentedControl_, kView, "MainTabsSegmentedControl");
    MainTabsSegmentedControl_->setSegmentCount(kTabs);
    for (int i = 0; i < kTabs; ++i) MainTabsSegmentedControl_->setLabel(i, QString::fromUtf8(kTabLabels[i]));
    MainTabsSegmentedControl_->setAction([this](int segment) { TabButtonPressed(segment); });

    // The side bar's tab buttons, shown in the side title bar while the window is folded.
    SidebarTabs_ = new QWidget(&bar);
    SidebarTabs_->setObjectName(QStringLiteral("SidebarTabs"));
    SidebarTabs_->setGeometry(controlRect(kView, "SidebarTabs"));
    for (int i = 0; i < kTabs; ++i) {
        auto* b = new TidewellTabButtonCell(SidebarTabs_);
        // Buttons 28 high at steps of 30 leave a gap of 2: the third starts at 60 and ends at 88.
        b->setGeometry(0, i * 30, 18, 28);
        b->setIcon(tabImage(kTabLetters[i]));
        b->setToolTip(QString::fromUtf8(pageForTab(i, 0).title));
        // The bar counts tabs from 1 here, while selectTab counts from 0.
        QObject::connect(b, &QAbstractButton::clicked, &bar, [&bar, i] { bar.TabButtonPressed(i + 1); });
    }
    SidebarTabs_->hide();
    bar.setSidebarTabButtons(SidebarTabs_);

    MainTabs_ = stack(this, "MainTabs");
    auto* data = page(MainTabs_, new QWidget);
    BarcodeOptionsTabs_ = new TDWSegmentedControl(data);
    placeControl(BarcodeOptionsTabs_, kView, "BarcodeOptionsTabs");
    BarcodeOptionsTabs_->setSegmentCount(3);
    BarcodeOptionsTabs_->setLabel(0, QStringLiteral("Single"));
    BarcodeOptionsTabs_->setLabel(1, QStringLiteral("Serial"));
    BarcodeOptionsTabs_->setLabel(2, QStringLiteral("Import"));
    BarcodeOptionsTabs_->setSelectedSegment(0);
    // Set after the first selection, so that selection cannot reach InspectorTabChanged before
    // InspectorTabs_ exists.
    BarcodeOptionsTabs_->setAction([this](int segment) { InspectorTabChanged(segment); });
    InspectorTabs_ = stack(data, "InspectorTabs");
    entry_ = page(InspectorTabs_, new EntryView);
    serial_ = page(InspectorTabs_, new SerialCodesView);
    import_ = page(InspectorTabs_, new ImportCodesView);

    options_ = page(MainTabs_, new OptionsView);
    colour_ = page(MainTabs_, new ColourView);
    lines_ = page(MainTabs_, new LinesView);
    text_ = page(MainTabs_, new TextView(nullptr, fonts));
}

// An index without a tab, such as -1, clears every segment and leaves the current page showing,
// but is still stored in selectedtab_; title and background become those of the single-code page.
void MainView::selectTab(int index) {
    if (MainTabsSegmentedControl_->selectedSegment() != index) {
        if (index >= 0 && index < kTabs)
            MainTabsSegmentedControl_->setSelectedSegment(index);
        else
            for (int i = 0; i < kTabs; ++i) MainTabsSegmentedControl_->setSelected(i, false);
    }
    if (index >= 0 && index < MainTabs_->count()) MainTabs_->setCurrentIndex(index);
    selectedtab_ = index;
    // The sub-tab is read again here, so coming back to the data page with Serial chosen sets
    // background 1.
    const PageChoice p = pageForTab(index, BarcodeOptionsTabs_->selectedSegment());
    TitleLabel_->setText(QString::fromUtf8(p.title));
    ds.background = p.background;
}

int MainView::SelectedTab() const {
    // Asks the stack, so after selectTab(-1) this still gives the page on show, while
    // selectedtab() gives -1.
    return MainTabs_->currentIndex();
}

void MainView::TabButtonPressed(int segment) {
    selectTab(segment);
    ThemeManager::refreshViews(this);
}

void MainView::InspectorTabChanged(int segment) {
    if (segment >= 0 && segment < InspectorTabs_->count()) InspectorTabs_->setCurrentIndex(segment);
    // The page in use changes with a main tab or a Generate, not here.
    TitleLabel_->setText(QString::fromUtf8(dataPageTitle(segment)));
    ThemeManager::refreshViews(this);
}

// The frame must be another host than this view, or the call would recurse without end. Opening
// takes the steps in a different order, so the segmented control comes back only after the frame
// has been told to widen.
void MainView::collapseWindow() {
    MainTabsSegmentedControl_->hide();
    SidebarTabs_->show();
    frame_.collapseWindow();
}

void MainView::unCollapseWindow() {
    frame_.unCollapseWindow();
    MainTabsSegmentedControl_->show();
    SidebarTabs_->hide();
}

}  // namespace ludmark::windows
