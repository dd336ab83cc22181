/*
 * Draws push buttons onto a Canvas and provides the widgets that show them. When a TDWButton
 * paints, it copies its Qt state into its cell, and the cell re-reads the theme, then draws bezel,
 * title and pressed overlay in that order. The bezel's path is kept between those steps because
 * the overlay fills the same shape. One test on the key equivalent and button type picks the plain
 * or the default colours for both bezel and title. The gold button keeps no state and takes its
 * gradient from constants.
 */
#include "theme/button_cell.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace ludmark {

namespace {

constexpr const char* kButton = "Button";
constexpr const char* kDefault = "Default Button";

}  // namespace

// --- TDWButtonCell ------------------------------------------------------------------

TDWButtonCell::TDWButtonCell() {
    // Loaded here so that sizeHint() has a font and a shadow blur to work with before the first
    // paint.
    loadThemeProperties();
}

// Changes made through values() last only until the next call of this method. drawWithFrame()
// calls it first, so such changes show only when drawBezelWithFrame() or drawTitle() is called
// directly.
void TDWButtonCell::loadThemeProperties() {
    const ThemeManager& tm = ThemeManager::sharedManager();
    ButtonThemeValues& v = values_;
    v.TDWButtonBlackGradientBottomColor = tm.themeColorNamed("013:Bottom Colour", kButton);
    v.TDWButtonBlackGradientTopColor = tm.themeColorNamed("014:Top Colour", kButton);
    v.TDWButtonBlackHighlightColor = tm.themeColorNamed("012:Hilight Colour", kButton);
    v.TDWButtonTextFont = themeTextFont(tm, tm.floatValueForKey("010:Text Size", kButton));
    v.TDWButtonTextColor = tm.themeColorNamed("015:Text Colour", kButton);
    v.TDWButtonBlackTextShadowOffset = tm.sizeValueForKey("009:Text Shadow Offset", kButton);
    v.TDWButtonBlackTextShadowBlurRadius = tm.floatValueForKey("008:Text Shadow Blur Radius", kButton);
    v.TDWButtonBlackTextShadowColor = tm.themeColorNamed("007:Text Shadow Colour", kButton);
    v.TDWButtonDisabledAlpha = tm.floatValueForKey("006:Disabled Alpha", kButton);
    v.TDWButtonCornerRadius = tm.floatValueForKey("005:Corner Radius", kButton);
    v.TDWButtonDropShadowColor = tm.themeColorNamed("004:Drop Shadow Colour", kButton);
    v.TDWButtonDropShadowBlurRadius = tm.floatValueForKey("003:Drop Shadow Blur Radius", kButton);
    v.TDWButtonDropShadowOffset = tm.sizeValueForKey("002:Drop Shadow Offset", kButton);
    v.TDWButtonBorderColor = tm.themeColorNamed("001:Border Colour", kButton);
    v.TDWButtonHighlightOverlayColor = tm.themeColorNamed("011:Hilight Overlay Colour", kButton);
    v.TDWButtonBlueGradientBottomColor = tm.themeColorNamed("002:Bottom Colour", kDefault);
    v.TDWButtonBlueGradientTopColor = tm.themeColorNamed("001:Top Colour", kDefault);
    v.TDWButtonBlueHighlightColor = tm.themeColorNamed("003:Hilight Colour", kDefault);
    v.TDWButtonBlueTextShadowOffset = tm.sizeValueForKey("005:Text Shadow Offset", kDefault);
    v.TDWButtonBlueTextShadowBlurRadius = tm.floatValueForKey("006:Text Shadow Blur Radius", kDefault);
    v.TDWButtonBlueTextShadowColor = tm.themeColorNamed("004:Text Shadow Colour", kDefault);
    v.TDWButtonBlueTextColor = tm.themeColorNamed("007:Text Colour", kDefault);
    v.TDWButtonBlueBorderColor = tm.themeColorNamed("008:Border Colour", kDefault);
}

// Only the single character "\r" counts: "\n" or an empty key gives the plain look, and so does a
// check box even when Return is its key.
bool TDWButtonCell::tdw_shouldDrawBlueButton() const {
    return keyEquivalent_ == QStringLiteral("\r") && buttonType_ != kSwitchButton;
}

QFont TDWButtonCell::titleFont() const {
    // A theme naming no installed font: the system font at the theme's size.
    if (values_.TDWButtonTextFont) return *values_.TDWButtonTextFont;
    // The held values keep the font but not its size, so the size is read from the theme again.
    const float size = ThemeManager::sharedManager().floatValueForKey("010:Text Size", kButton);
    return ThemeManager::themeFont(std::nullopt, size);
}

void TDWButtonCell::drawWithFrame(Canvas& canvas, const QRectF& frame) {
    loadThemeProperties();
    // The disabled alpha is set inside this save, so the restore at the end keeps it from whatever
    // the caller draws next.
    canvas.save();
    if (!enabled_) canvas.setAlpha(values_.TDWButtonDisabledAlpha);
    if (bordered_) drawBezelWithFrame(canvas, frame);
    drawTitle(canvas, title_, frame);
    // Filled last, so the overlay tints the title as well as the bezel. A cell that has not drawn
    // a bezel yet has no path and gets no overlay.
    if (bezelPath_ && highlighted_) fillIfAny(canvas, *bezelPath_, values_.TDWButtonHighlightOverlayColor);
    canvas.restore();
}

void TDWButtonCell::drawBezelWithFrame(Canvas& canvas, const QRectF& frame) {
    const ButtonThemeValues& v = values_;
    const bool blue = tdw_shouldDrawBlueButton();
    BezelValues bezel;
    bezel.bottom = blue ? v.TDWButtonBlueGradientBottomColor : v.TDWButtonBlackGradientBottomColor;
    bezel.top = blue ? v.TDWButtonBlueGradientTopColor : v.TDWButtonBlackGradientTopColor;
    bezel.border = blue ? v.TDWButtonBlueBorderColor : v.TDWButtonBorderColor;
    bezel.highlight = blue ? v.TDWButtonBlueHighlightColor : v.TDWButtonBlackHighlightColor;
    bezel.cornerRadius = v.TDWButtonCornerRadius;
    bezel.dropShadow = {v.TDWButtonDropShadowColor, v.TDWButtonDropShadowOffset,
                        v.TDWButtonDropShadowBlurRadius};
    bezelPath_ = drawButtonBezel(canvas, frame, bezel);
}

// Half the frame's size minus half the text's puts the title in the middle: a 40 by 15 title in a
// 100 by 30 frame at the origin lands at (30, 7.5). An empty title draws nothing, but its
// rectangle is still returned.
QRectF TDWButtonCell::drawTitle(Canvas& canvas, const QString& title, const QRectF& r) {
    const ButtonThemeValues& v = values_;
    const bool blue = tdw_shouldDrawBlueButton();
    const ShadowValues shadow =
        blue ? ShadowValues{v.TDWButtonBlueTextShadowColor, v.TDWButtonBlueTextShadowOffset,
                            v.TDWButtonBlueTextShadowBlurRadius}
             : ShadowValues{v.TDWButtonBlackTextShadowColor, v.TDWButtonBlackTextShadowOffset,
                            v.TDWButtonBlackTextShadowBlurRadius};
    const std::optional<QColor> colour = blue ? v.TDWButtonBlueTextColor : v.TDWButtonTextColor;
    const QFont font = titleFont();
    const QSizeF s = measure_(title, font);
    const QRectF titleRect(r.x() + r.width() * 0.5 - s.width() / 2, r.y() + r.height() * 0.5 - s.height() / 2,
                           s.width(), s.height());
    if (!title.isEmpty()) {
        // Text without a theme colour is drawn in the platform's default, black.
        canvas.save();
        // The shadow belongs to the state saved just above, so the restore below keeps it off the
        // pressed overlay that drawWithFrame() fills next.
        setShadowIfAny(canvas, shadow);
        canvas.drawText(integralRect(titleRect), title,
                        {font, colour.value_or(QColor(Qt::black)), Qt::AlignLeft | Qt::AlignTop});
        canvas.restore();
    }
    return titleRect;
}

// --- TDWGoldButtonCell ---------------------------------------------------------------

const QColor TDWGoldButtonCell::kLightGold = QColor::fromRgbF(0.99f, 0.88f, 0.30f);
const QColor TDWGoldButtonCell::kDarkGold = QColor::fromRgbF(0.66f, 0.57f, 0.18f);

void TDWGoldButtonCell::drawWithFrame(Canvas& canvas, const QRectF& frame, const QString& title,
                                      const QFont& font) const {
    const QRectF r = frame.adjusted(1.5, 1.5, -1.5, -1.5);
    const Path box = Path::rect(r);

    // The clipped gradient casts its glow as one shape.
    canvas.save();
    // The shadow must be set before the layer begins, as it is then cast when the finished layer
    // is drawn. The clip must come inside the layer, since a clip set outside would cut the glow
    // off at the box's edge.
    canvas.setShadow({Qt::black, QSizeF(0, 0), 3.0});
    canvas.beginTransparencyLayer();
    canvas.clip(box);
    // For a box of 97 by 27 this is hypot(48.5, 13.5), about 50.3, so the fill reaches the full
    // dark gold just at the corners.
    const double radius = std::hypot(r.width() / 2, r.height() / 2);  // through the corners
    canvas.fillRadialGradient(box, r.center(), radius, kLightGold, kDarkGold);
    canvas.endTransparencyLayer();
    canvas.restore();

    canvas.stroke(box, Qt::white, 1.0);

    if (title.isEmpty()) return;
    // Measured at the box's width with practically unlimited height, to learn how tall the wrapped
    // title is. A frame narrower than 3 makes r.width() negative, so it is held at 0.
    const QRectF bound =
        QFontMetricsF(font).boundingRect(QRectF(0, 0, std::max(0.0, r.width()), 1e6),
                                         Qt::AlignHCenter | Qt::TextWordWrap, withLineFeeds(title));
    const double th = bound.height();
    // With a box 27 high at y 1.5 and a title 15 high, the top is 1.5 + 6 + 0.5 = 8. A title
    // taller than the box starts above it, and the clip below trims it.
    const QRectF textRect(r.x(), r.y() + (r.height() - th) / 2 + 0.5, r.width(), th);
    canvas.save();
    canvas.clip(box);
    TextStyle style{font, Qt::black, Qt::AlignHCenter | Qt::AlignTop};
    style.wrap = true;
    canvas.drawText(textRect, title, style);
    canvas.restore();
}

// --- The widgets ----------------------------------------------------------------------

TDWButton::TDWButton(const QString& title, QWidget* parent)
    : QPushButton(title, parent),
      control_(
          *this, [this] { return text(); }, [this](const QString& t) { setText(t); }) {
    // The look follows the key equivalent, not the focus.
    setAutoDefault(false);
    // A borderless button paints little more than its title, so Qt must go on painting what lies
    // behind the widget.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

TDWButton::~TDWButton() = default;

// A key that was set wins over the default flag: a default button given another key reports that
// key and so draws plain.
QString TDWButton::keyEquivalent() const {
    if (keyEquivalent_.isEmpty() && isDefault()) return QStringLiteral("\r");
    return keyEquivalent_;
}

// A key other than Return also takes the default flag away, even if setDefault(true) had set it.
void TDWButton::setKeyEquivalent(const QString& key) {
    keyEquivalent_ = key;
    setDefault(key == QStringLiteral("\r"));
    update();
}

void TDWButton::setBordered(bool on) {
    cell_.setBordered(on);
    update();
}

// The size hint depends on the theme's font and shadow blur, so the layout is told to ask for it
// again.
void TDWButton::loadThemeProperties() {
    cell_.loadThemeProperties();
    updateGeometry();
}

// The widget's state is the one that counts: enabled, highlighted, key or title set directly on
// cell() is overwritten at the next paint. The border and the button type are left alone, as their
// setters pass them straight to the cell.
void TDWButton::syncCell() {
    cell_.setEnabled(isEnabled());
    cell_.setHighlighted(isDown());
    cell_.setKeyEquivalent(keyEquivalent());
    cell_.setTitle(text());
}

// Measures text() rather than the cell's title, which lags behind until the next paint. A 40 by 15
// title with a blur of 2 passes 68 and 25 to sizeHintLength(). A negative blur adds nothing.
QSize TDWButton::sizeHint() const {
    const QSizeF s = cell_.textMeasure()(text(), cell_.titleFont());
    const double blur = cell_.values().TDWButtonDropShadowBlurRadius;
    return QSize(sizeHintLength(s.width() + 28),
                 sizeHintLength(s.height() + 8 + std::max(0.0, static_cast<double>(blur))));
}

void TDWButton::paintEvent(QPaintEvent*) {
    syncCell();
    QPainter painter(this);
    QPainterCanvas canvas(painter);
    cell_.drawWithFrame(canvas, QRectF(rect()));
}

TDWGoldButton::TDWGoldButton(const QString& title, QWidget* parent) : QPushButton(title, parent) {
    setAutoDefault(false);
}

// Measured without wrapping: a title 40.2 by 15 asks for 65 by 27, so the title wraps only in a
// button laid out narrower than its hint.
QSize TDWGoldButton::sizeHint() const {
    const QSizeF s = textSize(text(), font());
    return QSize(static_cast<int>(std::ceil(s.width())) + 24, static_cast<int>(std::ceil(s.height())) + 12);
}

void TDWGoldButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QPainterCanvas canvas(painter);
    TDWGoldButtonCell().drawWithFrame(canvas, QRectF(rect()), text(), font());
}

}  // namespace ludmark
