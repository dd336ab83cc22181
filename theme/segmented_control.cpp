/*
 * Draws a row of themed segments and turns mouse clicks on them into selection changes and a
 * callback. The cell holds the segments and the theme values, and works out the rectangles that
 * painting and hit testing both use, so a click lands on what is drawn. The widget owns the cell,
 * hands it the enabled state before each paint and the pressed segment during a press. A press
 * stores its segment in down_, moves switch the overlay off and on, and a release on that same
 * segment updates the selection and then runs the action.
 */
#include "theme/segmented_control.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "theme/inner_shadow.h"

namespace ludmark {

namespace {

constexpr const char* kSeg = "SegmentedControl";

}  // namespace

// --- The cell ----------------------------------------------------------------------

TDWSegmentedCell::TDWSegmentedCell() {
    // Loaded at once so that the font, margins and blur are there for sizeHint and hit tests
    // before the first paint.
    loadThemeProperties();
}

// Overwrites each field of values_ from the shared theme. drawWithFrame calls this on every paint,
// so a value changed through values() lasts only until the next one.
void TDWSegmentedCell::loadThemeProperties() {
    const ThemeManager& tm = ThemeManager::sharedManager();
    SegmentedThemeValues& v = values_;
    v.TDWSegControlTextFont = themeTextFont(tm, tm.floatValueForKey("001:Text Size", kSeg));
    v.TDWSegControlGradientBottomColor = tm.themeColorNamed("002:Bottom Colour", kSeg);
    v.TDWSegControlGradientTopColor = tm.themeColorNamed("003:Top Colour", kSeg);
    v.TDWSegControlSelectedGradientBottomColor = tm.themeColorNamed("004:Selected Bottom Colour", kSeg);
    v.TDWSegControlSelectedGradientTopColor = tm.themeColorNamed("005:Selected Top Colour", kSeg);
    v.TDWSegControlDividerGradientTopColor = tm.themeColorNamed("006:Divider Top Colour", kSeg);
    v.TDWSegControlDividerGradientBottomColor = tm.themeColorNamed("007:Divider Bottom Colour", kSeg);
    v.TDWSegControlTextColor = tm.themeColorNamed("008:Text Colour", kSeg);
    v.TDWSegControlSelectedTextColor = tm.themeColorNamed("009:Selected Text Colour", kSeg);
    v.TDWSegControlBorderColor = tm.themeColorNamed("010:Border Colour", kSeg);
    v.TDWSegControlXEdgeMargin = tm.floatValueForKey("011:X Edge Margin", kSeg);
    v.TDWSegControlYEdgeMargin = tm.floatValueForKey("012:Y Edge Margin", kSeg);
    v.TDWSegControlDropShadowColor = tm.themeColorNamed("013:Drop Shadow Colour", kSeg);
    v.TDWSegControlDropShadowBlurRadius = tm.floatValueForKey("014:Drop Shadow Blur Radius", kSeg);
    v.TDWSegControlDropShadowOffset = tm.sizeValueForKey("015:Drop Shadow Offset", kSeg);
    v.TDWSegControlTextShadowColor = tm.themeColorNamed("016:Text Shadow Colour", kSeg);
    v.TDWSegControlTextShadowBlurRadius = tm.floatValueForKey("017:Text Shadow Blur Radius", kSeg);
    v.TDWSegControlTextShadowOffset = tm.sizeValueForKey("018:Text Shadow Offset", kSeg);
    v.TDWSegControlSelectedTextShadowOffset = tm.sizeValueForKey("019:Selected Text Shadow Offset", kSeg);
    v.TDWSegControlInnerShadowColor = tm.themeColorNamed("020:Inner Shadow Colour", kSeg);
    v.TDWSegControlInnerShadowBlurRadius = tm.floatValueForKey("021:Inner Shadow Blur Radius", kSeg);
    v.TDWSegControlInnerShadowOffset = tm.sizeValueForKey("022:Inner Shadow Offset", kSeg);
    v.TDWSegControlHighlightColor = tm.themeColorNamed("023:Hilight Colour", kSeg);
    v.TDWSegControlHighlightOverlayColor = tm.themeColorNamed("024:Hilight Overlay Colour", kSeg);
    v.TDWSegControlImageYEdgeMargin = tm.floatValueForKey("025:Image Y Margin", kSeg);
    v.TDWSegControlImageLabelMargin = tm.floatValueForKey("026:Image Label Margin", kSeg);
    v.TDWSegControlCornerRadius = tm.floatValueForKey("027:Corner Radius", kSeg);
    v.TDWSegControlDisabledAlpha = tm.floatValueForKey("028:Disabled Alpha", kSeg);
}

// sizeHint and the label drawing both take their font from here, so text is measured for the
// layout in the font it is drawn in.
QFont TDWSegmentedCell::labelFont() const {
    return values_.TDWSegControlTextFont.value_or(platformDefaultFont());
}

QRectF TDWSegmentedCell::bodyFrame(const QRectF& frame) const {
    // The half-unit inset puts a one-unit outline on whole pixels instead of across two.
    QRectF f = frame.adjusted(0.5, 0.5, -0.5, -0.5);
    // The height given up leaves a strip under the body for the drop shadow: a 200 × 30 frame at
    // the origin with a blur of 2 gives a 199 × 27 body at (0.5, 0.5).
    f.setHeight(f.height() - values_.TDWSegControlDropShadowBlurRadius);
    return f;
}

// Lays the segments edge to edge from the body's left. With no segments the loop never runs, so
// the unsigned n - 1 cannot wrap.
std::vector<QRectF> TDWSegmentedCell::segmentRects(const QRectF& frame) const {
    const QRectF b = bodyFrame(frame);
    const std::size_t n = segments_.size();
    std::vector<QRectF> out;
    out.reserve(n);
    double x = 0;
    for (std::size_t i = 0; i < n; ++i) {
        double w = segments_[i].width;
        // Three automatic segments in a 199-wide body get (199 - 6) / 3 = 64.33 each; the first
        // two then grow by 3 to 67.33, and the three add up to 199 again.
        if (w == 0) w = (b.width() - static_cast<float>(3 * (n - 1))) / static_cast<double>(n);
        // Every segment but the last carries 3 extra units at its right end, where its divider is
        // drawn; a fixed width grows in the same way.
        if (i + 1 < n) w += 3;
        out.emplace_back(b.x() + x, b.y(), w, b.height());
        x += w;
    }
    return out;
}

void TDWSegmentedCell::drawWithFrame(Canvas& canvas, const QRectF& frame) {
    // Reading the theme on each paint makes a theme change show at the next repaint. It has to
    // come before bodyFrame and segmentRects, which depend on the values.
    loadThemeProperties();
    const float disabled = values_.TDWSegControlDisabledAlpha;
    canvas.save();
    if (!enabled_) canvas.setAlpha(disabled);
    const Path body = tdw_drawBackgroundWithFrame(canvas, bodyFrame(frame));
    if (!segments_.empty()) {
        // Segment rectangles have square corners; clipping to the body's path keeps the end ones
        // inside its rounded outline.
        canvas.clip(body);
        const std::vector<QRectF> rects = segmentRects(frame);
        for (std::size_t i = 0; i < rects.size(); ++i) {
            canvas.save();
            // In a disabled control the alpha is already set for everything, so only an enabled
            // control dims its disabled segments one by one.
            if (enabled_ && !segments_[i].enabled) canvas.setAlpha(disabled);
            drawSegment(canvas, static_cast<int>(i), rects[i]);
            canvas.restore();
        }
    }
    canvas.restore();
}

Path TDWSegmentedCell::tdw_drawBackgroundWithFrame(Canvas& canvas, const QRectF& f) {
    const SegmentedThemeValues& v = values_;
    const double r = v.TDWSegControlCornerRadius;
    const Path body = Path::roundedRect(f, r, r);
    fillBottomToTop(canvas, body, v.TDWSegControlGradientBottomColor, v.TDWSegControlGradientTopColor);

    if (showBorder_) {
        // The saved state confines the shadow to the outline, so the highlight and the segments
        // drawn later do not cast one.
        canvas.save();
        setShadowIfAny(canvas, {v.TDWSegControlDropShadowColor, v.TDWSegControlDropShadowOffset,
                                v.TDWSegControlDropShadowBlurRadius});
        strokeIfAny(canvas, body, v.TDWSegControlBorderColor);
        canvas.restore();
    }

    // Only the top edge of this second outline is meant to show. Its sides lie half a unit outside
    // the body, and the doubled height pushes its bottom edge past the clip: a body from y 0.5 to
    // 27.5 gives a rectangle from 1.5 to 51.5.
    QRectF h = f.adjusted(-0.5, 1.0, 0.5, -1.0);
    h.setHeight(h.height() * 2);
    canvas.save();
    canvas.clip(body);
    strokeIfAny(canvas, Path::roundedRect(h, r, r), v.TDWSegControlHighlightColor);
    canvas.restore();
    return body;
}

// Paints back to front: selected fill, inner shadow, label and image, pressed overlay, then the
// divider. The index must be a valid one, as it is not checked here.
void TDWSegmentedCell::drawSegment(Canvas& canvas, int index, const QRectF& s) {
    const SegmentedThemeValues& v = values_;
    const Segment& seg = segments_[static_cast<std::size_t>(index)];
    const Path rect = Path::rect(s);
    if (seg.selected) {
        fillBottomToTop(canvas, rect, v.TDWSegControlSelectedGradientBottomColor,
                        v.TDWSegControlSelectedGradientTopColor);
        if (const std::optional<Shadow> inner =
                ShadowValues{v.TDWSegControlInnerShadowColor, v.TDWSegControlInnerShadowOffset,
                             v.TDWSegControlInnerShadowBlurRadius}
                    .shadow())
            fillWithInnerShadow(canvas, rect, *inner);
    }
    tdw_drawInteriorOfSegment(canvas, index, s);
    // Drawn after the interior so that the overlay tints the label and image as well as the
    // background.
    if (pressed_ == index && seg.enabled) fillIfAny(canvas, rect, v.TDWSegControlHighlightOverlayColor);
    if (static_cast<std::size_t>(index) + 1 < segments_.size()) {
        // The light line takes the first unit of the next segment, and the dark divider the last
        // unit of this one. Segments are drawn in index order, so a selected neighbour's fill goes
        // over the light line afterwards.
        fillIfAny(canvas, Path::rect(QRectF(s.right(), s.y(), 1, s.height())), v.TDWSegControlHighlightColor);
        fillBottomToTop(canvas, Path::rect(QRectF(s.right() - 1, s.y(), 1, s.height())),
                        v.TDWSegControlDividerGradientBottomColor, v.TDWSegControlDividerGradientTopColor);
    }
}

// Centres the image, the label, or both side by side as one group. The image box is placed first
// as if it stood alone, and moved left only when there is a label to share the segment with.
void TDWSegmentedCell::tdw_drawInteriorOfSegment(Canvas& canvas, int index, const QRectF& s) {
    const SegmentedThemeValues& v = values_;
    const Segment& seg = segments_[static_cast<std::size_t>(index)];
    const bool hasImage = !seg.image.isNull();
    QRectF imageRect;
    if (hasImage) {
        const double iw = seg.image.width(), ih = seg.image.height();
        // Only the height is limited here; the box keeps the image's full width and fitImage does
        // the scaling. A 32 × 32 image in a segment 27 high with a margin of 4 gets a 32 × 19 box
        // and, scaled down in proportion, is drawn 19 × 19.
        const double h = std::min(
            ih, s.height() - static_cast<double>(static_cast<float>(2 * v.TDWSegControlImageYEdgeMargin)));
        // Margins larger than the segment would make the height negative; at zero, fitImage
        // returns an empty rectangle.
        imageRect = QRectF(nearest(s.x() + s.width() / 2 - iw / 2), nearest(s.y() + s.height() / 2 - h / 2),
                           iw, std::max(0.0, h));
    }
    if (!seg.label.isEmpty()) {
        // A theme font that does not exist: the platform's text attributes, no colour, no shadow.
        const bool themed = v.TDWSegControlTextFont.has_value();
        const QFont font = labelFont();
        const QSizeF l = measure_(seg.label, font);
        double labelX = s.x() + s.width() / 2 - l.width() / 2;
        if (hasImage) {
            // With a segment 100 wide at x 0, a 16-wide image, a margin of 4 and a 40-wide label,
            // the group is 60 wide: the image starts at 20 and the label at 40.
            imageRect.moveLeft(
                nearest(s.x() + s.width() / 2 -
                        (l.width() + imageRect.width() + v.TDWSegControlImageLabelMargin) / 2));
            labelX = imageRect.x() + imageRect.width() + v.TDWSegControlImageLabelMargin;
        }
        const double labelY = s.y() + s.height() / 2 - l.height() / 2;
        QColor colour(Qt::black);
        canvas.save();
        if (themed) {
            colour = (seg.selected ? v.TDWSegControlSelectedTextColor : v.TDWSegControlTextColor)
                         .value_or(QColor(Qt::black));
            setShadowIfAny(canvas, {v.TDWSegControlTextShadowColor,
                                    seg.selected ? v.TDWSegControlSelectedTextShadowOffset
                                                 : v.TDWSegControlTextShadowOffset,
                                    v.TDWSegControlTextShadowBlurRadius});
        }
        canvas.drawText(integralRect(QRectF(labelX, labelY, l.width(), l.height())), seg.label,
                        {font, colour, Qt::AlignLeft | Qt::AlignTop});
        canvas.restore();
    }
    // Comes after the restore above, so the label's shadow does not apply to the image.
    if (hasImage) canvas.drawImage(fitImage(QSizeF(seg.image.size()), imageRect, seg.scaling), seg.image);
}

// Gives the rectangle to draw into, centred in the box unless it fills it. With None the image
// keeps its size and may reach beyond the box.
QRectF fitImage(const QSizeF& image, const QRectF& box, ImageScaling scaling) {
    // An empty image or box has no proportions to scale by, so the result is a zero-size rectangle
    // at the box's centre.
    if (image.isEmpty() || box.isEmpty()) return QRectF(box.center(), QSizeF(0, 0));
    QSizeF size = image;
    switch (scaling) {
        case ImageScaling::AxesIndependently:
            return box;
        case ImageScaling::None:
            break;
        case ImageScaling::ProportionallyDown:
            // An image that already fits keeps its size; a larger one falls through to be scaled.
            // In a 20 × 20 box, 32 × 16 becomes 20 × 10, placed 5 down, while 8 × 8 stays 8 × 8.
            if (size.width() <= box.width() && size.height() <= box.height()) break;
            [[fallthrough]];
        case ImageScaling::ProportionallyUpOrDown:
            size = image.scaled(box.size(), Qt::KeepAspectRatio);
            break;
    }
    return QRectF(box.x() + (box.width() - size.width()) / 2, box.y() + (box.height() - size.height()) / 2,
                  size.width(), size.height());
}

// --- The widget ------------------------------------------------------------------------

TDWSegmentedControl::TDWSegmentedControl(QWidget* parent) : QWidget(parent) {
    // The rounded corners and the shadow strip are not fully covered by the drawing, so Qt must
    // paint what lies behind the widget first.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    // Moves matter only during a press, and Qt delivers those without tracking.
    setMouseTracking(false);
}

// The one place where an index is checked. Null for an index out of range is what makes the
// setters ignore it and the getters return a default. The pointer is good only until the segment
// vector is resized.
Segment* TDWSegmentedControl::segment(int index) {
    if (index < 0 || index >= segmentCount()) return nullptr;
    return &cell_.segments()[static_cast<std::size_t>(index)];
}

const Segment* TDWSegmentedControl::segment(int index) const {
    return const_cast<TDWSegmentedControl*>(this)->segment(index);
}

// Segments that remain keep their contents and new ones start with the defaults; a negative count
// gives none. A press is forgotten if its segment is gone. If it survives, the overlay goes away
// until the next mouse move over it.
void TDWSegmentedControl::setSegmentCount(int count) {
    cell_.segments().resize(static_cast<std::size_t>(std::max(0, count)));
    if (down_ >= segmentCount()) down_ = -1;
    cell_.setPressedSegment(-1);
    updateGeometry();
    update();
}

void TDWSegmentedControl::setLabel(int index, const QString& label) {
    if (Segment* s = segment(index)) s->label = label;
    updateGeometry();
    update();
}

QString TDWSegmentedControl::label(int index) const {
    const Segment* s = segment(index);
    return s ? s->label : QString();
}

void TDWSegmentedControl::setImage(int index, const QImage& image, ImageScaling scaling) {
    if (Segment* s = segment(index)) {
        s->image = image;
        s->scaling = scaling;
    }
    update();
}

void TDWSegmentedControl::setWidth(int index, double width) {
    // A negative width becomes 0, which means automatic.
    if (Segment* s = segment(index)) s->width = std::max(0.0, width);
    updateGeometry();
    update();
}

void TDWSegmentedControl::setSegmentEnabled(int index, bool on) {
    if (Segment* s = segment(index)) s->enabled = on;
    update();
}

bool TDWSegmentedControl::isSegmentEnabled(int index) const {
    const Segment* s = segment(index);
    return s && s->enabled;
}

void TDWSegmentedControl::setTag(int index, int tag) {
    if (Segment* s = segment(index)) s->tag = tag;
}

// An index out of range gives 0, the same as a segment whose tag was never set.
int TDWSegmentedControl::tag(int index) const {
    const Segment* s = segment(index);
    return s ? s->tag : 0;
}

void TDWSegmentedControl::setSelected(int index, bool on) {
    Segment* s = segment(index);
    // Checked before the others are cleared, so a wrong index leaves the current selection alone.
    if (!s) return;
    // Only selecting clears the others. Turning the selected segment off leaves none selected,
    // even with SelectOne.
    if (on && mode_ == TrackingMode::SelectOne)
        for (Segment& other : cell_.segments()) other.selected = false;
    s->selected = on;
    update();
}

bool TDWSegmentedControl::isSelected(int index) const {
    const Segment* s = segment(index);
    return s && s->selected;
}

// With SelectAny several segments may be selected, and the one with the lowest index is returned.
int TDWSegmentedControl::selectedSegment() const {
    for (int i = 0; i < segmentCount(); ++i)
        if (isSelected(i)) return i;
    return -1;
}

void TDWSegmentedControl::setShowBorder(bool on) {
    cell_.setShowBorder(on);
    update();
}

int TDWSegmentedControl::segmentAt(QPointF point) const {
    const std::vector<QRectF> rects = cell_.segmentRects(QRectF(rect()));
    // QRectF counts its edges as inside, so a point on a shared edge belongs to the left segment.
    // The shadow strip below the body belongs to none.
    for (std::size_t i = 0; i < rects.size(); ++i)
        if (rects[i].contains(point)) return static_cast<int>(i);
    return -1;
}

void TDWSegmentedControl::loadThemeProperties() {
    cell_.loadThemeProperties();
    updateGeometry();
}

// Adds up the segments' widths, with 3 units each for the divider. An automatic segment with a
// 40-wide label, a 16-wide image and a margin of 4 needs 40 + 20 + 16 + 4 = 80, so it adds 83.
QSize TDWSegmentedControl::sizeHint() const {
    const QFont font = cell_.labelFont();
    double width = 0;
    for (const Segment& s : cell_.segments()) {
        double w = s.width;
        if (w == 0) {
            w = cell_.textMeasure()(s.label, font).width() + 2 * 10;
            if (!s.image.isNull()) w += s.image.width() + cell_.values().TDWSegControlImageLabelMargin;
        }
        width += w + 3;
    }
    // Measured on a fixed sample with a capital and a descender, so the height does not change
    // with the labels. The blur is added because bodyFrame takes it off again.
    const double height = cell_.textMeasure()(QStringLiteral("Xg"), font).height() + 8 +
                          std::max(0.0f, cell_.values().TDWSegControlDropShadowBlurRadius);
    return QSize(sizeHintLength(std::max(width, 20.0)), sizeHintLength(height));
}

void TDWSegmentedControl::paintEvent(QPaintEvent*) {
    // The cell knows nothing of the widget's state, so it is copied over before each paint.
    cell_.setEnabled(isEnabled());
    QPainter painter(this);
    QPainterCanvas canvas(painter);
    cell_.drawWithFrame(canvas, QRectF(rect()));
}

void TDWSegmentedControl::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    const int at = segmentAt(event->position());
    // A press on a disabled segment or outside them all stores -1, which makes the later move and
    // release go to the base class.
    down_ = isSegmentEnabled(at) ? at : -1;
    cell_.setPressedSegment(down_);
    update();
    event->accept();
}

void TDWSegmentedControl::mouseMoveEvent(QMouseEvent* event) {
    if (down_ < 0) return QWidget::mouseMoveEvent(event);
    // The overlay goes when the pointer leaves the pressed segment and returns with it; down_
    // stays, so coming back before the release still counts as a click.
    const int pressed = segmentAt(event->position()) == down_ ? down_ : -1;
    if (pressed != cell_.pressedSegment()) {
        cell_.setPressedSegment(pressed);
        update();
    }
    event->accept();
}

void TDWSegmentedControl::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || down_ < 0) return QWidget::mouseReleaseEvent(event);
    const int index = down_;
    // The press is ended before anything else happens, so the action finds the control at rest and
    // may change its segments.
    down_ = -1;
    cell_.setPressedSegment(-1);
    update();
    event->accept();
    if (segmentAt(event->position()) != index) return;
    switch (mode_) {
        case TrackingMode::SelectOne:
            // A click on the segment already selected keeps it selected and still runs the action.
            setSelected(index, true);
            break;
        case TrackingMode::SelectAny:
            setSelected(index, !isSelected(index));
            break;
        case TrackingMode::Momentary:
            break;
    }
    // Runs after the selection is updated, so the callback can read the new state. Momentary gets
    // the call with no selection change.
    if (action_) action_(index);
}

}  // namespace ludmark
