/*
 * Paints the themed body of a text field or label and works out where its text goes. Theme values
 * are copied into values_, and drawBody copies them again on each paint, so a changed theme shows
 * at the next repaint. The caller measures its text with textCellHeight and passes the height in;
 * textRect centres that height in the body. A label goes through drawWithFrame, which adds the
 * text, while a line edit uses drawBody alone and paints its own text on top.
 */
#include "theme/text_field_cell.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "theme/inner_shadow.h"

namespace ludmark {

namespace {

constexpr const char* kField = "Text Field";

// A missing colour and one with zero alpha count the same: there is nothing to draw.
bool transparent(const std::optional<QColor>& c) {
    return !c || c->alpha() == 0;
}

}  // namespace

// Both flags are set before the body runs, because loading the theme may clear drawsBackground_.
TDWTextFieldCell::TDWTextFieldCell(bool field) : bezeled_(field), drawsBackground_(field) {
    loadThemeProperties();
}

void TDWTextFieldCell::loadThemeProperties() {
    const ThemeManager& tm = ThemeManager::sharedManager();
    TextFieldThemeValues& v = values_;
    v.TDWTextFont = themeTextFont(tm, tm.floatValueForKey("001:Text Size", kField));
    v.TDWTextFieldTextColor = tm.themeColorNamed("002:Text Colour", kField);
    v.TDWTextFieldTextVerticalOffset = tm.floatValueForKey("003:Text Vertical Offset", kField);
    v.TDWTextFieldTextShadowColor = tm.themeColorNamed("004:Text Shadow Colour", kField);
    v.TDWTextFieldTextShadowOffset = tm.sizeValueForKey("005:Text Shadow Offset", kField);
    v.TDWTextFieldTextShadowBlurRadius = tm.floatValueForKey("006:Text Shadow Blur Radius", kField);
    v.TDWTextFieldBackgroundColor = tm.themeColorNamed("007:Background Colour", kField);
    v.TDWTextFieldSelectedTextBackgroundColor = tm.themeColorNamed("008:Text Hilight Colour", kField);
    v.TDWTextFieldInnerGlowColor = tm.themeColorNamed("009:Inner Glow Colour", kField);
    v.TDWTextFieldInnerGlowOffset = tm.sizeValueForKey("010:Inner Glow Offset", kField);
    v.TDWTextFieldInnerGlowBlurRadius = tm.floatValueForKey("011:Inner Glow Blur Radius", kField);
    v.TDWTextFieldDropShadowColor = tm.themeColorNamed("012:Drop Shadow Colour", kField);
    v.TDWTextFieldInnerShadowColor = tm.themeColorNamed("013:Inner Shadow Colour", kField);
    v.TDWTextFieldInnerShadowOffset = tm.sizeValueForKey("014:Inner Shadow Offset", kField);
    v.TDWTextFieldInnerShadowBlurRadius = tm.floatValueForKey("015:Inner Shadow Blur Radius", kField);
    v.TDWTextFieldDisabledAlpha = tm.floatValueForKey("016:Disabled Alpha", kField);
    v.TDWTextFieldBorderColour = tm.themeColorNamed("017:Border Colour", kField);
    v.TDWTextFieldBorderSize = tm.floatValueForKey("018:Border Size", kField);

    // Once a theme has had no background, the cell draws none again (a layout's forceBG still does).
    if (transparent(v.TDWTextFieldBackgroundColor)) drawsBackground_ = false;
    backgroundColor_ = v.TDWTextFieldBackgroundColor;
    textColor_ = v.TDWTextFieldTextColor;
}

void TDWTextFieldCell::setUpFieldEditorAttributes(QPalette& palette) const {
    const QColor text = textColor();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(g, QPalette::Text, text);
        // With a visible theme background, Base keeps whatever colour the caller's palette had.
        if (transparent(values_.TDWTextFieldBackgroundColor))
            palette.setColor(g, QPalette::Base, Qt::transparent);
        if (values_.TDWTextFieldSelectedTextBackgroundColor)
            palette.setColor(g, QPalette::Highlight, *values_.TDWTextFieldSelectedTextBackgroundColor);
    }
}

// A visible drop shadow takes one unit off the bottom: a frame 22 high gives a body 21 high, and
// the last unit is left for the shadow line.
QRectF TDWTextFieldCell::bodyRect(const QRectF& frame) const {
    QRectF r = frame;
    if (!transparent(values_.TDWTextFieldDropShadowColor)) r.setHeight(frame.height() - 1);
    return r;
}

// Centres ch in the body, then moves the text up by the theme's offset. With a body 21 high at y
// 0, ch 17 and offset 1, the centred top is 10.5 - 8.5 = 2 and the result is 1. The offset is
// subtracted after rounding, so a fractional offset stays fractional.
QRectF TDWTextFieldCell::textRect(const QRectF& frame, double ch) const {
    const QRectF r = bodyRect(frame);
    return QRectF(r.x(), nearest(r.y() + r.height() / 2 - ch / 2) - values_.TDWTextFieldTextVerticalOffset,
                  r.width(), ch);
}

// Returns the rectangle for the text. The disabled alpha is still set on the canvas on return, so
// whatever the caller draws next on it fades too.
QRectF TDWTextFieldCell::drawBody(Canvas& canvas, const QRectF& frame, double cellHeight) {
    loadThemeProperties();
    const TextFieldThemeValues& v = values_;
    if (!enabled_) canvas.setAlpha(v.TDWTextFieldDisabledAlpha);
    const QRectF r = bodyRect(frame);
    const Path body = Path::rect(r);
    // The border depends on the background: a cell that draws no background gets no border either.
    if (drawsBackground_ || forceBG_) {
        fillIfAny(canvas, body, v.TDWTextFieldBackgroundColor);
        strokeIfAny(canvas, body, v.TDWTextFieldBorderColour);
    }
    // Painted after the fill, which would otherwise cover the glow and the inner shadow.
    if (bezeled_) {
        if (const auto glow = ShadowValues{v.TDWTextFieldInnerGlowColor, v.TDWTextFieldInnerGlowOffset,
                                           v.TDWTextFieldInnerGlowBlurRadius}
                                  .shadow())
            fillWithInnerShadow(canvas, body, *glow);
        if (const auto inner = ShadowValues{v.TDWTextFieldInnerShadowColor, v.TDWTextFieldInnerShadowOffset,
                                            v.TDWTextFieldInnerShadowBlurRadius}
                                   .shadow())
            fillWithInnerShadow(canvas, body, *inner);
        // Starts a unit above the frame's bottom and reaches below it: a one-unit line shows.
        fillIfAny(canvas, Path::rect(QRectF(r.x(), frame.y() + frame.height() - 1, r.width(), r.height())),
                  v.TDWTextFieldDropShadowColor);
    }
    return textRect(frame, cellHeight);
}

QRectF TDWTextFieldCell::drawWithFrame(Canvas& canvas, const QRectF& frame, double cellHeight,
                                       const QString& text, const QFont& font, Qt::Alignment align,
                                       bool wrap) {
    canvas.save();
    const QRectF t = drawBody(canvas, frame, cellHeight);
    if (!text.isEmpty()) {
        // The text keeps two units from the sides, as a text cell does.
        TextStyle style{font, textColor(), (align & Qt::AlignHorizontal_Mask) | Qt::AlignTop};
        style.wrap = wrap;
        // The four units taken off here match the width - 4 that textCellHeight measures with, so
        // lines break where they were measured to.
        canvas.drawText(t.adjusted(2, 0, -2, 0), text, style);
    }
    // Keeps the alpha set by drawBody from reaching later drawing.
    canvas.restore();
    return t;
}

double textCellHeight(const QString& text, const QFont& font, double width, bool wrap) {
    const QFontMetricsF fm(font);
    double h = fm.height();
    if (!text.isEmpty()) {
        const int flags = wrap ? Qt::TextWordWrap : 0;
        h = std::max(h,
                     fm.boundingRect(QRectF(0, 0, std::max(1.0, width - 4), 1e6), flags, withLineFeeds(text))
                         .height());
    }
    return std::ceil(h) + 2;
}

// --- The label --------------------------------------------------------------------------

TDWLabel::TDWLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent),
      control_(
          *this, [this] { return this->text(); }, [this](const QString& t) { setText(t); }) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

TDWLabel::~TDWLabel() = default;

void TDWLabel::setForceBG(bool on) {
    cell_.setForceBG(on);
    update();
}

void TDWLabel::setTextColor(std::optional<QColor> colour) {
    cell_.setTextColorOverride(colour);
    update();
}

void TDWLabel::loadThemeProperties() {
    cell_.loadThemeProperties();
    update();
}

// The extra four units are the two that drawWithFrame keeps clear on each side; without them a
// label at its hinted width would be too narrow for its text.
QSize TDWLabel::sizeHint() const {
    return QLabel::sizeHint() + QSize(4, 0);
}

QSize TDWLabel::minimumSizeHint() const {
    return QLabel::minimumSizeHint() + QSize(4, 0);
}

// QLabel's own painting is not called, so the text is drawn once, by the cell. The enabled state
// must be passed on first, since drawBody picks the alpha from it.
void TDWLabel::paintEvent(QPaintEvent*) {
    cell_.setEnabled(isEnabled());
    QPainter painter(this);
    QPainterCanvas canvas(painter);
    const QRectF frame(rect());
    const double ch = textCellHeight(text(), font(), frame.width(), wordWrap());
    cell_.drawWithFrame(canvas, frame, ch, text(), font(), alignment(), wordWrap());
}

}  // namespace ludmark
