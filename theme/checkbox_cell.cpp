/*
 * Draws a themed checkbox with its title, and wraps that drawing in a QCheckBox. On each paint the
 * widget copies its enabled, pressed, title and check state into the cell, works out the image and
 * title frames from its own rectangle, and hands both to the cell. The cell then rereads the theme
 * and draws the box, the pressed overlay, the mark and the title in that order. The box step
 * stores its outline for the overlay, so it has to run first. Size hints use the same font and
 * measuring function as the drawing, with the values loaded last.
 */
#include "theme/checkbox_cell.h"

#include <QPainter>
#include <cmath>

#include "theme/button_cell.h"

namespace ludmark {

namespace {

constexpr const char* kBox = "CheckBox";

}  // namespace

TDWCheckboxButtonCell::TDWCheckboxButtonCell() : buttonType_(kSwitchButton) {
    // Loaded here as well as on each draw, because a size hint may be asked for before the first
    // paint.
    loadThemeProperties();
}

void TDWCheckboxButtonCell::loadThemeProperties() {
    const ThemeManager& tm = ThemeManager::sharedManager();
    CheckboxThemeValues& v = values_;
    v.TDWCheckboxStyle = tm.stringValueForKey("001:Checkbox Style", kBox);
    v.TDWCheckboxGradientBottomColor = tm.themeColorNamed("002:Bottom Colour", kBox);
    v.TDWCheckboxGradientTopColor = tm.themeColorNamed("003:Top Colour", kBox);
    v.TDWCheckboxBorderColor = tm.themeColorNamed("004:Border Colour", kBox);
    v.TDWCheckboxBorderSize = tm.floatValueForKey("005:Border Size", kBox);
    v.TDWCheckboxCornerRadius = tm.floatValueForKey("006:Corner Radius", kBox);
    // Stays empty when the theme names no usable font; drawTitle takes that as the sign to leave
    // out the theme's text colour and shadow too.
    v.TDWTextFont = themeTextFont(tm, tm.floatValueForKey("007:Text Size", kBox));
    v.TDWCheckboxTextColor = tm.themeColorNamed("008:Text Colour", kBox);
    v.TDWCheckboxTextOffset = tm.floatValueForKey("009:Text Offset", kBox);
    v.TDWCheckboxBlackTextShadowColor = tm.themeColorNamed("010:Text Shadow Colour", kBox);
    v.TDWCheckboxBlackTextShadowOffset = tm.sizeValueForKey("011:Text Shadow Offset", kBox);
    v.TDWCheckboxBlackTextShadowBlurRadius = tm.floatValueForKey("012:Text Shadow Blur Radius", kBox);
    v.TDWCheckboxCheckmarkColor = tm.themeColorNamed("013:Checkmark Colour", kBox);
    v.TDWCheckboxCheckmarkLineWidth = tm.floatValueForKey("014:Checkmark Line Width", kBox);
    v.TDWCheckboxCheckmarkLeftOffset = tm.floatValueForKey("015:Checkmark Left Offset", kBox);
    v.TDWCheckboxCheckmarkTopOffset = tm.floatValueForKey("016:Checkmark Top Offset", kBox);
    v.TDWCheckboxCheckmarkShadowColor = tm.themeColorNamed("017:Checkmark Shadow Colour", kBox);
    v.TDWCheckboxCheckmarkShadowOffset = tm.sizeValueForKey("018:Checkmark Shadow Offset", kBox);
    v.TDWCheckboxCheckmarkShadowBlurRadius = tm.floatValueForKey("019:Checkmark Shadow Blur Radius", kBox);
    v.TDWCheckboxDropShadowColor = tm.themeColorNamed("020:Drop Shadow Colour", kBox);
    v.TDWCheckboxDropShadowOffset = tm.sizeValueForKey("021:Drop Shadow Offset", kBox);
    v.TDWCheckboxDropShadowBlurRadius = tm.floatValueForKey("022:Drop Shadow Blur Radius", kBox);
    v.TDWCheckboxBlackHighlightColor = tm.themeColorNamed("023:Hilight Colour", kBox);
    v.TDWCheckboxHighlightOverlayColor = tm.themeColorNamed("024:Hilight Overlay Colour", kBox);
    v.TDWCheckboxDisabledAlpha = tm.floatValueForKey("025:Disabled Alpha", kBox);
}

QFont TDWCheckboxButtonCell::titleFont() const {
    return values_.TDWTextFont.value_or(platformDefaultFont());
}

void TDWCheckboxButtonCell::drawWithFrame(Canvas& canvas, const QRectF& imageFrame,
                                          const QRectF& titleFrame) {
    loadThemeProperties();
    canvas.save();
    // Set inside the save, so the dimming covers box, mark and title alike and ends with the
    // restore.
    if (!enabled_) canvas.setAlpha(values_.TDWCheckboxDisabledAlpha);
    // The platform's bezel is never drawn; then the image and the title.
    drawImage(canvas, imageFrame);
    drawTitle(canvas, title_, titleFrame);
    canvas.restore();
}

void TDWCheckboxButtonCell::drawImage(Canvas& canvas, const QRectF& imageFrame) {
    // Any other button type gets no box or mark, only its title.
    if (buttonType_ == kSwitchButton) tdw_drawCheckboxBezelWithFrame(canvas, imageFrame);
}

void TDWCheckboxButtonCell::tdw_drawCheckboxBezelWithFrame(Canvas& canvas, const QRectF& frame) {
    // Both helpers build a 16 by 16 square from this origin. An image frame at (2, 1) gives f at
    // (1.5, 1.5) and a square at (1, 2), one unit left of the frame and one below it.
    const QRectF f(frame.x() - 0.5, frame.y() + 0.5, 14, 15);
    tdw_drawCheckboxBezelBackWithFrame(canvas, f);
    // Drawn between box and mark, so the overlay tints the box while the mark keeps its own
    // colour.
    if (highlighted_ && bezelPath_) fillIfAny(canvas, *bezelPath_, values_.TDWCheckboxHighlightOverlayColor);
    tdw_drawCheckboxCheckmarkForFrame(canvas, f);
}

void TDWCheckboxButtonCell::tdw_drawCheckboxBezelBackWithFrame(Canvas& canvas, const QRectF& f) {
    const CheckboxThemeValues& v = values_;
    QRectF b(f.x() - 0.5, f.y() + 0.5, 16, 16);
    // The half-unit inset puts a border of width 1 on whole units: a square at (1, 2) becomes
    // (1.5, 2.5) with sides of 15, and its left border covers x from 1 to 2. A blur of 1 then cuts
    // the height to 14.
    b.adjust(0.5, 0.5, -0.5, -0.5);
    b.setHeight(b.height() - v.TDWCheckboxDropShadowBlurRadius);
    const double r = v.TDWCheckboxCornerRadius;
    const Path box = Path::roundedRect(b, r, r);
    bezelPath_ = box;

    fillBottomToTop(canvas, box, v.TDWCheckboxGradientBottomColor, v.TDWCheckboxGradientTopColor);

    // The shadow belongs to the border alone; restoring here keeps it off the highlight and the
    // mark.
    canvas.save();
    setShadowIfAny(canvas, {v.TDWCheckboxDropShadowColor, v.TDWCheckboxDropShadowOffset,
                            v.TDWCheckboxDropShadowBlurRadius});
    strokeIfAny(canvas, box, v.TDWCheckboxBorderColor);
    canvas.restore();

    // For a box 14 high, h starts 1 below the top and is 24 high, so its lower edge falls outside
    // the clip and the highlight shows as a line under the top edge.
    QRectF h = b.adjusted(-0.5, 1.0, 0.5, -1.0);
    h.setHeight(h.height() * 2);
    canvas.save();
    canvas.clip(box);
    strokeIfAny(canvas, Path::roundedRect(h, r, r), v.TDWCheckboxBlackHighlightColor);
    canvas.restore();
}

// Draws nothing when the state is off, or when the style is missing or is neither "Check" nor
// "Fill". Only "Check" tells mixed from on, by a dash in place of the tick; "Fill" draws the same
// cross for both.
void TDWCheckboxButtonCell::tdw_drawCheckboxCheckmarkForFrame(Canvas& canvas, const QRectF& f) {
    const CheckboxThemeValues& v = values_;
    const QRectF m(f.x() - 0.5, f.y() + 0.5, 16, 16);
    if (state_ == kOff) return;
    const std::string style = v.TDWCheckboxStyle.value_or(std::string());
    if (style == "Check") {
        if (!v.TDWCheckboxCheckmarkColor) return;
        canvas.save();
        setShadowIfAny(canvas, {v.TDWCheckboxCheckmarkShadowColor, v.TDWCheckboxCheckmarkShadowOffset,
                                v.TDWCheckboxCheckmarkShadowBlurRadius});
        canvas.stroke(tdw_checkmarkPathForRect(m, state_ == kMixed), *v.TDWCheckboxCheckmarkColor,
                      v.TDWCheckboxCheckmarkLineWidth);
        canvas.restore();
    } else if (style == "Fill") {
        QRectF r = m.adjusted(0.5, 0.5, -0.5, -0.5);
        r.setHeight(r.height() - 1);
        const double radius = static_cast<double>(v.TDWCheckboxCornerRadius - 0.5f);
        const Path filled = Path::roundedRect(r, radius, radius);
        // Without a checkmark colour only this fill is skipped; the dark outline and white cross
        // are still drawn.
        fillIfAny(canvas, filled, v.TDWCheckboxCheckmarkColor);
        canvas.stroke(filled, QColor::fromRgbF(0, 0, 0, 0.7f), 1);
        // A square at (1, 2) gives r as (1.5, 2.5, 15, 14), so the cross spans x from 5.5 to 12.5
        // and y from 6.5 to 12.5.
        const QRectF x = r.adjusted(4, 4, -4, -4);
        Path cross;
        cross.moveTo(x.bottomLeft()).lineTo(x.topRight());
        cross.moveTo(x.bottomRight()).lineTo(x.topLeft());
        canvas.stroke(cross, Qt::white, 3);
    }
}

// Builds an open path to be stroked. The tick starts at the top right corner, goes down to its low
// point near the middle and ends at the left. For a rectangle at (1, 2) with both offsets 3, the
// points are (17, 2), (9, 13) and (4, 7), the last y being 6.5 rounded up.
Path TDWCheckboxButtonCell::tdw_checkmarkPathForRect(const QRectF& rect, bool mixed) const {
    const double rx = rect.x(), ry = rect.y();
    const double l = values_.TDWCheckboxCheckmarkLeftOffset;
    const double t = values_.TDWCheckboxCheckmarkTopOffset;
    Path p;
    if (mixed) {
        // The dash is inset by the left offset on both sides: at (1, 2) with offset 4 it runs from
        // (5, 10) to (13, 10).
        const double y = nearest(ry + 8);
        p.moveTo({rx + l, y}).lineTo({rx + 16 - l, y});
        return p;
    }
    const double yb = nearest(ry + 8) + t;
    // Half of yb itself, in the control's coordinates, as the look was drawn.
    p.moveTo({rx + 16, ry}).lineTo({nearest(rx + 8), yb}).lineTo({rx + l, nearest(yb / 2)});
    return p;
}

// Centres the title vertically in tf and returns its unrounded rectangle, even for an empty title,
// which draws nothing. The width is the measured one, so a long title may run past tf.
QRectF TDWCheckboxButtonCell::drawTitle(Canvas& canvas, const QString& title, const QRectF& tf) {
    const CheckboxThemeValues& v = values_;
    // A theme font that does not exist: the platform's text attributes, no colour, no shadow.
    const bool themed = v.TDWTextFont.has_value();
    const QFont font = titleFont();
    const QSizeF s = measure_(title, font);
    const QRectF rect(tf.x() + v.TDWCheckboxTextOffset, tf.y() + tf.height() * 0.5 - s.height() / 2,
                      s.width(), s.height());
    if (title.isEmpty()) return rect;
    canvas.save();
    QColor colour(Qt::black);
    if (themed) {
        colour = v.TDWCheckboxTextColor.value_or(QColor(Qt::black));
        setShadowIfAny(canvas, {v.TDWCheckboxBlackTextShadowColor, v.TDWCheckboxBlackTextShadowOffset,
                                v.TDWCheckboxBlackTextShadowBlurRadius});
    }
    // Rounding outward keeps the whole measured text inside: y 2.5 with height 13 becomes y 2 with
    // height 14.
    canvas.drawText(integralRect(rect), title, {font, colour, Qt::AlignLeft | Qt::AlignTop});
    canvas.restore();
    return rect;
}

QRectF TDWCheckboxButtonCell::imageFrameFor(const QRectF& bounds) {
    // Rounded so the box starts a whole number of units below the top of the bounds: height 18
    // gives 1, and height 19 gives 1.5, rounded to 2.
    return QRectF(bounds.x() + 2, bounds.y() + nearest((bounds.height() - 16) / 2), 16, 16);
}

QRectF TDWCheckboxButtonCell::titleFrameFor(const QRectF& bounds) {
    // The 20 is the box's inset of 2, its width of 16 and a gap of 2; narrower bounds give a width
    // of 0, not a negative one.
    return QRectF(bounds.x() + 20, bounds.y(), std::max(0.0, bounds.width() - 20), bounds.height());
}

// --- The widget ---------------------------------------------------------------------------

TDWCheckBox::TDWCheckBox(const QString& title, QWidget* parent)
    : QCheckBox(title, parent),
      control_(
          *this, [this] { return text(); }, [this](const QString& t) { setText(t); }) {
    // The cell does not cover the whole widget, so Qt has to prepare the background before each
    // paint.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

TDWCheckBox::~TDWCheckBox() = default;

void TDWCheckBox::setButtonType(unsigned type) {
    cell_.setButtonType(type);
    update();
}

void TDWCheckBox::loadThemeProperties() {
    cell_.loadThemeProperties();
    // The text offset and font feed sizeHint, so layouts must ask for it again.
    updateGeometry();
}

QSize TDWCheckBox::sizeHint() const {
    const QSizeF s = cell_.textMeasure()(text(), cell_.titleFont());
    // With offset 2 and a title 40.3 wide this is 66.3, which the hint rounds up to 67.
    const double width = 20 + cell_.values().TDWCheckboxTextOffset + s.width() + 4;
    return QSize(sizeHintLength(width), sizeHintLength(std::max(18.0, s.height() + 2)));
}

void TDWCheckBox::paintEvent(QPaintEvent*) {
    cell_.setEnabled(isEnabled());
    cell_.setHighlighted(isDown());
    cell_.setTitle(text());
    switch (checkState()) {
        case Qt::Checked:
            cell_.setState(TDWCheckboxButtonCell::kOn);
            break;
        case Qt::PartiallyChecked:
            cell_.setState(TDWCheckboxButtonCell::kMixed);
            break;
        case Qt::Unchecked:
            cell_.setState(TDWCheckboxButtonCell::kOff);
            break;
    }
    QPainter painter(this);
    QPainterCanvas canvas(painter);
    const QRectF bounds(rect());
    cell_.drawWithFrame(canvas, TDWCheckboxButtonCell::imageFrameFor(bounds),
                        TDWCheckboxButtonCell::titleFrameFor(bounds));
}

bool TDWCheckBox::hitButton(const QPoint& pos) const {
    // The whole widget takes clicks, including the space beyond the title, instead of the area the
    // style would choose.
    return rect().contains(pos);
}

}  // namespace ludmark
