/*
 * Draws a themed entry field's body and keeps one text view inside it, which is made only when
 * something first needs it. Layout attributes are held by the host and copied into the view once,
 * at its creation, so they have to be set before that; the field tag is also passed on later. The
 * control adapter goes through the host and converts between the UTF-8 byte offsets of its callers
 * and the UTF-16 positions of Qt's cursors. Registration follows the tag: a new tag or the
 * destructor first withdraws the old entry.
 */
#include "theme/text_scroll_view.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <algorithm>

#include "platform/mac_roman.h"
#include "theme/inner_shadow.h"
#include "theme/text_view.h"

namespace ludmark {

namespace {

// The tag whose field shows its text read-only; loadTextView compares against it.
constexpr std::int32_t kImportFile = 255021;

// The position is clamped, so one past the end counts as the end. In "£5" position 1 gives 2, as
// "£" takes two bytes.
int utf16ToUtf8Offset(const QString& text, int pos) {
    return static_cast<int>(text.left(std::clamp(pos, 0, static_cast<int>(text.size()))).toUtf8().size());
}

// Decodes the leading bytes again and counts their UTF-16 units: the first 2 bytes of "£5" give
// position 1.
int utf8ToUtf16Offset(const QString& text, std::size_t bytes) {
    const QByteArray utf8 = text.toUtf8();
    const std::size_t keep = platform::utf8PrefixLength(
        std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())), bytes);
    return static_cast<int>(QString::fromUtf8(utf8.constData(), static_cast<qsizetype>(keep)).size());
}

QString fromUtf8(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace

// --- The field as a control ------------------------------------------------------

std::string TextFieldControl::text() const {
    return host_.stringValue().toStdString();
}

void TextFieldControl::setText(std::string_view utf8) {
    host_.setStringValue(fromUtf8(utf8));
}

platform::TextRange TextFieldControl::selection() const {
    const TdwTextView* view = host_.textView();
    // Asking for the selection doesn't make the view; without one it is the empty range at 0.
    if (!view) return {};
    const QString text = view->toPlainText();
    const QTextCursor c = view->textCursor();
    return {static_cast<std::size_t>(utf16ToUtf8Offset(text, c.selectionStart())),
            static_cast<std::size_t>(utf16ToUtf8Offset(text, c.selectionEnd()))};
}

void TextFieldControl::setSelection(platform::TextRange range) {
    host_.loadTextView();
    TdwTextView* view = host_.textView();
    const QString text = view->toPlainText();
    QTextCursor c(view->document());
    c.setPosition(utf8ToUtf16Offset(text, range.start));
    // A range whose end lies before its start collapses to a caret at the start: 5 to 3 selects
    // nothing at 5.
    c.setPosition(utf8ToUtf16Offset(text, std::max(range.start, range.end)), QTextCursor::KeepAnchor);
    view->setTextCursor(c);
}

void TextFieldControl::replaceSelection(std::string_view utf8) {
    host_.loadTextView();
    TdwTextView* view = host_.textView();
    QTextCursor c = view->textCursor();
    // Inserting through the cursor replaces the selection and bypasses the view's key routing, so
    // neither the router nor MaxLength is consulted.
    c.insertText(fromUtf8(utf8));
    // textCursor() returned a copy, so the view's caret follows the insertion explicitly.
    view->setTextCursor(c);
}

bool TextFieldControl::enabled() const {
    return host_.isEnabled();
}

void TextFieldControl::setEnabled(bool on) {
    host_.setEnabled(on);
}

// --- The host --------------------------------------------------------------------

TDWTextScrollView::TDWTextScrollView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    loadThemeProperties();
}

TDWTextScrollView::~TDWTextScrollView() {
    unregister();
}

void TDWTextScrollView::unregister() {
    // Only from the registry in use: one that was replaced may be gone.
    if (registry_ && registry_ == &platform::controls()) registry_->remove(control_);
    registry_ = nullptr;
}

void TDWTextScrollView::setFieldTag(std::int32_t tag) {
    // The old entry goes first, since registry_ remembers a single registration.
    unregister();
    fieldTag_ = tag;
    if (textView_) textView_->setFieldTag(tag);
    // registry_ is set only when the registry accepts the tag, so unregister never removes an
    // entry that wasn't made.
    if (tag > 0 && platform::controls().add(static_cast<platform::DialogItemNumber>(tag), control_))
        registry_ = &platform::controls();
}

void TDWTextScrollView::loadTextView() {
    if (textView_) return;
    textView_ = new TdwTextView(this);
    textView_->setGeometry(0, 0, width(), height());
    if (!defaultText_.isEmpty()) textView_->setStringNow(defaultText_);
    // Centred text, for every paragraph the field will ever hold.
    QTextOption centred = textView_->document()->defaultTextOption();
    // Only the alignment changes in the copied option; its other settings stay.
    centred.setAlignment(Qt::AlignHCenter);
    textView_->document()->setDefaultTextOption(centred);
    textView_->setSingleLineMode(singleLineMode_);
    textView_->setFieldType(fieldType_);
    textView_->setMaxLength(maxLength_);
    textView_->setDecimalPlaces(decimalPlaces_);
    textView_->setFieldTag(fieldTag_);
    textView_->setDefaultText(defaultText_);
    // Checked only here, so this tag has to be set before the view is made.
    if (fieldTag_ == kImportFile) textView_->setReadOnly(true);
    placeTextView();
    // A child made after its parent is already visible stays hidden until shown.
    textView_->show();
}

void TDWTextScrollView::placeTextView() {
    if (!textView_) return;
    textView_->setGeometry(0, 0, width(), height());
    if (singleLineMode_) {
        // One line, centred in the field's height.
        const double line =
            QFontMetricsF(textView_->font()).height() + 2 * textView_->document()->documentMargin();
        // With a height of 30, a font height of 16 and a margin of 2, the line is 20 and the top
        // margin 5. A line taller than the field gets 0.
        const int top = std::max(0, static_cast<int>((height() - line) / 2));
        textView_->setTextMargins(0, top, 0, 0);
    }
}

void TDWTextScrollView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeTextView();
}

QString TDWTextScrollView::stringValue() const {
    // Before the view exists this is empty, even when a default text is set.
    return textView_ ? textView_->stringValue() : QString();
}

void TDWTextScrollView::setStringValue(const QString& text) {
    // Making the view may put the default text in; the next line then replaces it.
    loadTextView();
    textView_->setStringNow(text);
}

void TDWTextScrollView::selectAll() {
    loadTextView();
    textView_->selectAll();
}

std::pair<int, int> TDWTextScrollView::selectedRange() const {
    if (!textView_) return {0, 0};
    const QTextCursor c = textView_->textCursor();
    // Counted in UTF-16 units, unlike the control's selection(), which gives byte offsets.
    return {c.selectionStart(), c.selectionEnd() - c.selectionStart()};
}

void TDWTextScrollView::loadThemeProperties() {
    const ThemeManager& tm = ThemeManager::sharedManager();
    const char* field = "Text Field";
    background_ = tm.themeColorNamed("007:Background Colour", field);
    glow_ = tm.themeColorNamed("009:Inner Glow Colour", field);
    glowOffset_ = tm.sizeValueForKey("010:Inner Glow Offset", field);
    glowBlur_ = tm.floatValueForKey("011:Inner Glow Blur Radius", field);
    dropShadow_ = tm.themeColorNamed("012:Drop Shadow Colour", field);
    innerShadow_ = tm.themeColorNamed("013:Inner Shadow Colour", field);
    innerShadowOffset_ = tm.sizeValueForKey("014:Inner Shadow Offset", field);
    innerShadowBlur_ = tm.floatValueForKey("015:Inner Shadow Blur Radius", field);
    disabledAlpha_ = tm.floatValueForKey("016:Disabled Alpha", field);
    border_ = tm.themeColorNamed("017:Border Colour", field);
    borderSize_ = tm.floatValueForKey("018:Border Size", field);
}

void TDWTextScrollView::drawBody(Canvas& canvas, const QRectF& bounds) {
    // Read again at each drawing, so a repaint is enough to show a changed theme.
    loadThemeProperties();
    const double x = bounds.x(), y = bounds.y(), w = bounds.width(), h = bounds.height();
    // A fully transparent drop shadow takes no room: a height of 24 gives a body of 24, or 23 with
    // a visible shadow.
    const bool strip = dropShadow_ && dropShadow_->alpha() > 0;
    const double bodyHeight = strip ? h - 1 : h;
    const Path body = Path::rect(QRectF(x, y, w, bodyHeight));
    if (background_) canvas.fill(body, *background_);
    // The border is 1 wide whatever borderSize_ holds. Glow and inner shadow come after it and so
    // lie over it.
    if (border_) canvas.stroke(body, *border_, 1);
    if (glow_)
        fillWithInnerShadow(canvas, body, {*glow_, QSizeF(glowOffset_.width, glowOffset_.height), glowBlur_});
    if (innerShadow_)
        fillWithInnerShadow(
            canvas, body,
            {*innerShadow_, QSizeF(innerShadowOffset_.width, innerShadowOffset_.height), innerShadowBlur_});
    // Starts at the last unit of the bounds; the widget's own clipping cuts off the rest, leaving
    // a single line below the body.
    if (dropShadow_) canvas.fill(Path::rect(QRectF(x, y + h - 1, w, bodyHeight)), *dropShadow_);
}

void TDWTextScrollView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QPainterCanvas canvas(painter);
    drawBody(canvas, QRectF(rect()));
}

}  // namespace ludmark
