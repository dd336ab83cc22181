/*
 * Builds and runs borderless, themed dialogs: one shows a message and returns the index of the
 * button pressed, the other asks for a line of text and returns 1 or 0. Both take dragging, the
 * drawn edge and label colouring from ThemedPanel, and both end through QDialog's done, whose code
 * is the result. The message window is sized by hand from its text, so its text and buttons must
 * be set before fitToText runs; loadMessageWindow calls it again just before showing. Constructors
 * load the theme last, once the labels it colours exist.
 */
#include "theme/message_windows.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "theme/button_cell.h"
#include "theme/canvas.h"
#include "theme/screen_place.h"
#include "theme/text_field.h"

namespace ludmark {

namespace {

// The usual width of the whole window, side margins included: fitToText takes off 20 + 20 and
// leaves 340 for the text. MessageText also uses it as the upper limit of its preferred width.
constexpr int kMessageWidth = 380;
// Past this a long word (a path) wraps rather than widening the window further.
constexpr int kMessageMaxWidth = 640;
// A message keeps this far from the screen's edges.
constexpr int kScreenMargin = 24;
constexpr int kAskerWidth = 420;

// The width of the widest word of text, with room for the layout's rounding.
int widestWordOf(const QString& text, const QFont& font) {
    const QFontMetricsF metrics(font);
    double widest = 0;
    for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        widest = std::max(widest, metrics.horizontalAdvance(word));
    return static_cast<int>(std::ceil(widest)) + 2;
}

QRect screenArea(const QWidget& w) {
    return hostArea(w);
}

}  // namespace

// --- Shared -------------------------------------------------------------------------

ThemedPanel::ThemedPanel(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {}

void ThemedPanel::loadThemeProperties() {
    applyWindowBackground(*this);
}

void ThemedPanel::colourLabel(QLabel* label, bool title) {
    const ThemeManager& tm = ThemeManager::sharedManager();
    const std::optional<QColor> colour = title ? tm.themeColorNamed("003:Title Colour", "Window")
                                               : tm.themeColorNamed("002:Text Colour", "Text Field");
    QPalette p = label->palette();
    // A colour the theme lacks falls back to the application's palette, not the label's own, so a
    // colour from an earlier theme doesn't linger.
    p.setColor(QPalette::WindowText, colour.value_or(QApplication::palette().color(QPalette::WindowText)));
    label->setPalette(p);
}

void ThemedPanel::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QDialog::mousePressEvent(event);
    dragging_ = true;
    // Keeping the pointer's distance from the window's corner stops the window jumping at the
    // first move. Window at (100, 50), press at (130, 60): grab_ is (30, 10), and a pointer at
    // (200, 100) puts the corner at (170, 90).
    grab_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
    event->accept();
}

void ThemedPanel::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_ || !(event->buttons() & Qt::LeftButton)) return QDialog::mouseMoveEvent(event);
    move(event->globalPosition().toPoint() - grab_);
    event->accept();
}

void ThemedPanel::mouseReleaseEvent(QMouseEvent* event) {
    dragging_ = false;
    QDialog::mouseReleaseEvent(event);
}

void ThemedPanel::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    // A borderless window needs an edge of its own against what lies behind it.
    QPainter painter(this);
    QPainterCanvas canvas(painter);
    // The half-unit inset centres the line on the outermost pixels: in a window 200 wide it runs
    // from 0.5 to 199.5 and fills pixels 0 and 199. Without it half the line would fall outside.
    canvas.stroke(Path::rect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5)), QColor(0, 0, 0, 110), 1);
}

// --- Message text -------------------------------------------------------------------

MessageText::MessageText(QWidget* parent) : QLabel(parent) {
    // Markup in a message is shown as typed, not interpreted.
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// heightForWidth and paintEvent both lay the text out here, so the measured height is the painted
// one. Change the font, margin or wrapping in one place only, or lines may be cut off at the
// bottom.
void MessageText::layOut(QTextDocument& document, int width) const {
    document.setDocumentMargin(0);
    document.setDefaultFont(font());
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document.setDefaultTextOption(option);
    document.setPlainText(text());
    // The floor of 1 matters because QTextDocument takes a width of -1 to mean no wrapping, and
    // margins wider than the label would give a negative number.
    document.setTextWidth(std::max(1, width));
}

int MessageText::heightForWidth(int width) const {
    QTextDocument document;
    const QMargins m = contentsMargins();
    layOut(document, width - m.left() - m.right());
    return static_cast<int>(std::ceil(document.size().height())) + m.top() + m.bottom();
}

int MessageText::naturalWidth() const {
    const QFontMetricsF metrics(font());
    double widest = 0;
    for (const QString& line : text().split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const QMargins m = contentsMargins();
    return static_cast<int>(std::ceil(widest)) + m.left() + m.right();
}

int MessageText::widestWord() const {
    const QMargins m = contentsMargins();
    return widestWordOf(text(), font()) + m.left() + m.right();
}

QSize MessageText::sizeHint() const {
    const int width = std::min(naturalWidth(), kMessageWidth);
    return QSize(width, heightForWidth(width));
}

QSize MessageText::minimumSizeHint() const {
    // The width of 1 leaves the scroll area free to fit the label to its viewport. The height is
    // what the text needs at the present width, so a long text scrolls instead of being squeezed.
    return QSize(1, heightForWidth(std::max(1, width())));
}

void MessageText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect r = contentsRect();
    QTextDocument document;
    layOut(document, r.width());
    painter.translate(r.topLeft());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    // The document layout paints with the Text role, while colourLabel sets WindowText; without
    // this copy the theme's colour would have no effect.
    context.palette.setColor(QPalette::Text, palette().color(QPalette::WindowText));
    context.clip = QRectF(0, 0, r.width(), r.height());
    document.documentLayout()->draw(&painter, context);
}

// --- Message ----------------------------------------------------------------------

MessageBox::MessageBox(QWidget* parent) : ThemedPanel(parent) {
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 14);
    layout->setSpacing(10);
    title_ = new QLabel(this);
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    title_->setWordWrap(true);
    // Made without a parent because setWidget below hands it to the scroll area, which then owns
    // it.
    message_ = new MessageText;
    // A text taller than the screen scrolls; the area itself is clear.
    messageArea_ = new QScrollArea(this);
    messageArea_->setFrameShape(QFrame::NoFrame);
    messageArea_->setWidgetResizable(true);
    messageArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    messageArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Keeps the keyboard focus on the buttons.
    messageArea_->setFocusPolicy(Qt::NoFocus);
    messageArea_->setAutoFillBackground(false);
    messageArea_->viewport()->setAutoFillBackground(false);
    messageArea_->setWidget(message_);
    layout->addWidget(title_);
    layout->addWidget(messageArea_, 1);
    buttonRow_ = new QHBoxLayout;
    buttonRow_->addStretch(1);
    layout->addLayout(buttonRow_);
    setButtons({});
    loadThemeProperties();
    fitToText();
}

// Works out the width first, since the heights of title and message depend on it, then the height,
// and fixes both. On a wide screen the text may take 640 - 40 = 600: a longest word of 500 gives a
// window 540 wide, while one of 900 is held to 600 and wraps. Call it again after changing texts
// or buttons; the setters don't.
void MessageBox::fitToText() {
    const QRect area = screenArea(*this);
    const QMargins margins = layout()->contentsMargins();
    const int spacing = layout()->spacing();
    const int sides = margins.left() + margins.right();
    // The text's width: the usual alert's, or what its widest word (or the
    // buttons) need, up to what the screen allows.
    const int widest = std::min(kMessageMaxWidth, area.width() - 2 * kScreenMargin) - sides;
    int buttons = 0;
    for (const QPushButton* b : buttons_)
        buttons += b->sizeHint().expandedTo(b->minimumSize()).width() + spacing;
    // The width of whole lines plays no part: a long sentence wraps at the usual width, and only a
    // single long word or the buttons widen the window.
    const int wanted = std::max({kMessageWidth - sides, message_->widestWord(),
                                 widestWordOf(title_->text(), title_->font()), buttons});
    int textWidth = std::max(1, std::min(wanted, widest));
    const int titleHeight =
        title_->text().isEmpty() ? title_->sizeHint().height() : title_->heightForWidth(textWidth);
    const int buttonsHeight = buttonRow_->sizeHint().height();
    // Everything but the message: with a title 20 high and buttons 30 high, 16 + 14 + 20 + 30 + 2
    // * 10 = 100. The two gaps lie above and below the message area.
    const int others = margins.top() + margins.bottom() + titleHeight + buttonsHeight + 2 * spacing;
    int textHeight = message_->heightForWidth(textWidth);
    int areaWidth = textWidth;
    const int tallest = area.height() - 2 * kScreenMargin - others;
    if (textHeight > tallest) {
        // Taller than the screen: the text scrolls, its scroll bar beside it.
        const int bar = messageArea_->verticalScrollBar()->sizeHint().width();
        // The bar is added beside the text while there is room, and otherwise taken out of it.
        // With widest 600 and a bar of 15, a text 340 wide keeps its width in an area of 355, but
        // one of 600 narrows to 585. The height needn't be measured again, as the area gets the
        // tallest size allowed anyway.
        textWidth = std::max(1, std::min(textWidth, widest - bar));
        areaWidth = textWidth + bar;
        textHeight = std::max(1, tallest);
    }
    messageArea_->setFixedSize(areaWidth, textHeight);
    setFixedSize(areaWidth + sides, others + textHeight);
}

// Deletes the old buttons, so pointers got from button() before this call are no longer valid.
void MessageBox::setButtons(const QStringList& titles) {
    for (QPushButton* b : buttons_) {
        buttonRow_->removeWidget(b);
        delete b;
    }
    buttons_.clear();
    const QStringList shown = titles.isEmpty() ? QStringList{QStringLiteral("OK")} : titles;
    // The first button is the default and stands rightmost, as the platform's alerts have it.
    for (int i = static_cast<int>(shown.size()) - 1; i >= 0; --i) {
        auto* b = new TDWButton(shown[i], this);
        b->setMinimumWidth(80);
        QObject::connect(b, &QPushButton::clicked, this, [this, i] { done(i); });
        buttonRow_->addWidget(b);
        buttons_.insert(buttons_.begin(), b);
    }
    buttons_.front()->setDefault(true);
    buttons_.front()->setFocus();
}

QPushButton* MessageBox::button(int index) const {
    return index >= 0 && index < static_cast<int>(buttons_.size()) ? buttons_[static_cast<std::size_t>(index)]
                                                                   : nullptr;
}

// QDialog's own reject would end with 0, which here is the index of the first, default button.
void MessageBox::reject() {
    // Escape: the last button (Cancel of a two-button alert; OK of a message).
    done(static_cast<int>(buttons_.size()) - 1);
}

void MessageBox::loadThemeProperties() {
    ThemedPanel::loadThemeProperties();
    colourLabel(title_, true);
    colourLabel(message_, false);
    // A text taller than the screen scrolls over the window's own colour.
    const QColor window = ThemeManager::sharedManager()
                              .themeColorNamed("001:Background Colour", "Window")
                              .value_or(QApplication::palette().color(QPalette::Window));
    messageArea_->verticalScrollBar()->setStyleSheet(themeScrollBarStyle(window));
}

// The order matters: the window must have its final size before it is centred, and a reused window
// would otherwise open at the old scroll position. exec returns once done has been called, with
// the index given to it.
int MessageBox::loadMessageWindow() {
    fitToText();
    messageArea_->verticalScrollBar()->setValue(0);
    centreOnHostScreen(*this);
    running_ = true;
    raise();
    activateWindow();
    buttons_.front()->setFocus();
    const int result = exec();
    running_ = false;
    return result;
}

// --- Question -----------------------------------------------------------------------

AskerBox2::AskerBox2(QWidget* parent) : ThemedPanel(parent) {
    // With the width fixed, only the height varies with the question, and adjustSize settles it
    // before the window is placed.
    setFixedWidth(kAskerWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 14);
    layout->setSpacing(10);
    title_ = new QLabel(this);
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    question_ = new QLabel(this);
    question_->setWordWrap(true);
    question_->setTextFormat(Qt::PlainText);
    auto* row = new QHBoxLayout;
    firstHalf_ = new QLabel(this);
    answer_ = new TdwTextField(this);
    secondHalf_ = new QLabel(this);
    row->addWidget(firstHalf_);
    // The answer field takes the width that the labels on either side leave.
    row->addWidget(answer_, 1);
    row->addWidget(secondHalf_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cancel_ = new TDWButton(QStringLiteral("Cancel"), this);
    ok_ = new TDWButton(QStringLiteral("OK"), this);
    ok_->setDefault(true);
    ok_->setMinimumWidth(80);
    cancel_->setMinimumWidth(80);
    buttons->addWidget(cancel_);
    buttons->addWidget(ok_);
    QObject::connect(ok_, &QPushButton::clicked, this, [this] { OKButtonClick(); });
    QObject::connect(cancel_, &QPushButton::clicked, this, [this] { CancelButtonClick(); });
    layout->addWidget(title_);
    layout->addWidget(question_);
    layout->addLayout(row);
    layout->addLayout(buttons);
    loadThemeProperties();
}

void AskerBox2::loadThemeProperties() {
    ThemedPanel::loadThemeProperties();
    colourLabel(title_, true);
    colourLabel(question_, false);
    colourLabel(firstHalf_, false);
    colourLabel(secondHalf_, false);
}

// Needs the texts already set, because it sizes the window and then places it by that size. Over a
// window at x = 100 and 1000 wide, the left edge goes to 100 + (1000 - 420) / 2 = 390. A hidden or
// absent owner gives no position to go by, so the window is centred on the screen instead.
void AskerBox2::placeOnParent() {
    adjustSize();
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (owner && owner->isVisible()) {
        // A sheet hangs from the top of its window, centred, as far as the
        // screen allows: a sheet wider than a window at the screen's edge
        // moves inwards.
        const QRect g = owner->frameGeometry();
        placeWholeOnScreen(*this, QPoint(g.x() + (g.width() - width()) / 2, g.y()));
    } else {
        centreOnHostScreen(*this);
    }
    answer_->setFocus();
    // With a preset answer selected, typing replaces it.
    answer_->selectAll();
}

void AskerBox2::beginSheet(std::function<void(int)> completion) {
    setWindowModality(parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
    placeOnParent();
    running_ = true;
    // The slot has to undo its own connection, whose handle exists only after connect returns; the
    // shared pointer lets the lambda read it later. Without the disconnect, a second beginSheet on
    // the same object would also run the first call's completion.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(this, &QDialog::finished, this, [this, connection, completion](int code) {
        QObject::disconnect(*connection);
        // Cleared before the completion runs, so the callback already sees running() as false.
        running_ = false;
        if (completion) completion(code);
    });
    open();
}

// Gives the same codes as the sheet: 1 for OK and 0 for Cancel, with Escape also 0 through
// QDialog's own reject. running_ is set around exec because other code can ask for it from the
// nested event loop.
int AskerBox2::runModal() {
    setWindowModality(Qt::ApplicationModal);
    placeOnParent();
    running_ = true;
    const int code = exec();
    running_ = false;
    return code;
}

}  // namespace ludmark
