/*
 * Provides the drawing surface for themed controls in two forms. QPainterCanvas paints with Qt: a
 * Path becomes a QPainterPath, and each drawing call goes through withShadow(), which paints a
 * blurred, tinted copy first and the shape over it. QPainter has no shadow, so the canvas keeps
 * its own stack of states in step with the painter's saves, and saves, restores and layers must
 * therefore nest properly. Drawing goes to the innermost open layer, which is laid onto its parent
 * when it ends. RecordingCanvas paints nothing and lists the calls with the state in force at
 * each.
 */
#include "theme/canvas.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRadialGradient>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

namespace ludmark {

// --- Path ---------------------------------------------------------------------

Path Path::rect(const QRectF& r) {
    Path p;
    p.addRect(r);
    return p;
}

Path Path::roundedRect(const QRectF& r, double rx, double ry) {
    Path p;
    p.elements_.push_back({PathElement::Kind::RoundedRect, r, rx, ry, {}});
    return p;
}

Path& Path::addRect(const QRectF& r) {
    elements_.push_back({PathElement::Kind::Rect, r, 0, 0, {}});
    return *this;
}

Path& Path::moveTo(QPointF p) {
    elements_.push_back({PathElement::Kind::MoveTo, {}, 0, 0, p});
    return *this;
}

Path& Path::lineTo(QPointF p) {
    elements_.push_back({PathElement::Kind::LineTo, {}, 0, 0, p});
    return *this;
}

Path& Path::close() {
    elements_.push_back({PathElement::Kind::Close, {}, 0, 0, {}});
    return *this;
}

Path& Path::append(const Path& other) {
    elements_.insert(elements_.end(), other.elements_.begin(), other.elements_.end());
    return *this;
}

// With the rule on, a rectangle appended inside another leaves a hole, as points enclosed twice
// count as outside.
Path& Path::setEvenOdd(bool on) {
    evenOdd_ = on;
    return *this;
}

// Moves both the rectangle and the point of each element, since a kind uses one and ignores the
// other. The fill rule comes along with the copy.
Path Path::translated(double dx, double dy) const {
    Path out = *this;
    for (PathElement& e : out.elements_) {
        e.rect.translate(dx, dy);
        e.point += QPointF(dx, dy);
    }
    return out;
}

// A point counts as a box of no size, which QRectF's own union would ignore. A line from (10, 10)
// to (30, 5) gives a rectangle at (10, 5), 20 wide and 5 high. A path without shapes or points
// gives a null rectangle.
QRectF Path::bounds() const {
    bool any = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    auto take = [&](double xa, double ya, double xb, double yb) {
        // The first box replaces the zeros instead of being joined with them; otherwise the origin
        // would lie within the bounds of every path.
        if (!any) {
            x0 = xa, y0 = ya, x1 = xb, y1 = yb;
            any = true;
            return;
        }
        x0 = std::min(x0, xa), y0 = std::min(y0, ya), x1 = std::max(x1, xb), y1 = std::max(y1, yb);
    };
    for (const PathElement& e : elements_) {
        switch (e.kind) {
            case PathElement::Kind::Rect:
            case PathElement::Kind::RoundedRect: {
                // A rectangle of negative width has its left edge to the right of its right edge,
                // so it is put in order before the edges are compared.
                const QRectF r = e.rect.normalized();
                take(r.left(), r.top(), r.right(), r.bottom());
                break;
            }
            case PathElement::Kind::MoveTo:
            case PathElement::Kind::LineTo:
                take(e.point.x(), e.point.y(), e.point.x(), e.point.y());
                break;
            case PathElement::Kind::Close:
                break;
        }
    }
    return any ? QRectF(QPointF(x0, y0), QPointF(x1, y1)) : QRectF();
}

QPainterPath Path::toPainterPath() const {
    QPainterPath p;
    for (const PathElement& e : elements_) {
        switch (e.kind) {
            case PathElement::Kind::Rect:
                p.addRect(e.rect);
                break;
            case PathElement::Kind::RoundedRect:
                p.addRoundedRect(e.rect, e.rx, e.ry);
                break;
            case PathElement::Kind::MoveTo:
                p.moveTo(e.point);
                break;
            case PathElement::Kind::LineTo:
                p.lineTo(e.point);
                break;
            case PathElement::Kind::Close:
                p.closeSubpath();
                break;
        }
    }
    // A QPainterPath starts out with the odd-even rule, so the winding rule has to be set too.
    p.setFillRule(evenOdd_ ? Qt::OddEvenFill : Qt::WindingFill);
    return p;
}

// --- Text helpers -------------------------------------------------------------

QString withLineFeeds(const QString& text) {
    QString out = text;
    // The pair must go first: replacing lone returns first would turn "\r\n" into two line feeds
    // and add a blank line.
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

// The width is that of the widest line. The first line counts its full height and each further one
// the line spacing: three lines with height 15 and spacing 17 make 15 + 34 = 49. Blank lines
// count, a trailing one included.
QSizeF textSize(const QString& text, const QFont& font) {
    if (text.isEmpty()) return {0, 0};
    const QFontMetricsF fm(font);
    const QStringList lines = withLineFeeds(text).split(QLatin1Char('\n'));
    double width = 0;
    for (const QString& line : lines) width = std::max(width, fm.horizontalAdvance(line));
    const double height = fm.height() + fm.lineSpacing() * static_cast<double>(lines.size() - 1);
    return {width, height};
}

// --- Shadows --------------------------------------------------------------------

namespace {

// Shadows wider than this are no look a theme can mean; the bound keeps the
// offscreen work small whatever a theme file says.
constexpr double kMaxBlur = 64;
constexpr double kMaxOffset = 4096;

// Three box blurs approximate a Gaussian of the given sigma (the usual
// construction: box widths chosen so the three variances add up to sigma²).
void boxBlur(std::vector<std::uint8_t>& a, int w, int h, int r, bool horizontal) {
    if (r <= 0) return;
    std::vector<std::uint8_t> out(a.size());
    const int lines = horizontal ? h : w;
    const int len = horizontal ? w : h;
    // One loop serves both directions: along a row the neighbours are 1 apart, down a column they
    // are w apart.
    const int step = horizontal ? 1 : w;
    const int span = 2 * r + 1;
    for (int l = 0; l < lines; ++l) {
        const int base = horizontal ? l * w : l;
        auto at = [&](int i) -> int {
            // Outside the picture counts as transparent, so shapes fade out at its border. That is
            // why withShadow() leaves a margin around them.
            return (i < 0 || i >= len) ? 0 : a[static_cast<std::size_t>(base + i * step)];
        };
        // The sum over the window is carried along: each step adds the value entering and drops
        // the one leaving, so the cost per pixel does not grow with the radius. Adding span / 2
        // rounds to nearest: 254 over a span of 3 gives 85, not 84. Results go to a second buffer
        // because the values behind i are still needed unblurred.
        int sum = 0;
        for (int i = -r; i <= r; ++i) sum += at(i);
        for (int i = 0; i < len; ++i) {
            out[static_cast<std::size_t>(base + i * step)] =
                static_cast<std::uint8_t>((sum + span / 2) / span);
            sum += at(i + r + 1) - at(i - r);
        }
    }
    a.swap(out);
}

void gaussianBlur(std::vector<std::uint8_t>& a, int w, int h, double sigma) {
    if (sigma <= 0) return;
    // For sigma 2 the ideal width is the root of 17, about 4.12, giving odd widths 3 and 5. mIdeal
    // is then -24 / -16 = 1.5, rounded to 2, so two passes use width 3 (radius 1) and one uses
    // width 5 (radius 2).
    const double ideal = std::sqrt(12.0 * sigma * sigma / 3 + 1);
    int wl = static_cast<int>(std::floor(ideal));
    // Only an odd width has a centre pixel; an even one would shift the shadow by half a pixel.
    if (wl % 2 == 0) --wl;
    const int wu = wl + 2;
    const double mIdeal = (12 * sigma * sigma - 3.0 * wl * wl - 4.0 * 3 * wl - 3 * 3) / (-4.0 * wl - 4);
    const int m = static_cast<int>(std::lround(mIdeal));
    for (int i = 0; i < 3; ++i) {
        // A width of 1 gives radius 0, a pass that boxBlur() leaves out.
        const int r = ((i < m ? wl : wu) - 1) / 2;
        boxBlur(a, w, h, r, true);
        boxBlur(a, w, h, r, false);
    }
}

// The drawn picture's alpha, blurred and tinted with the shadow colour.
void blurAndTint(QImage& mask, double sigma, const QColor& colour) {
    const int w = mask.width(), h = mask.height();
    std::vector<std::uint8_t> alpha(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        for (int x = 0; x < w; ++x)
            alpha[static_cast<std::size_t>(y * w + x)] = static_cast<std::uint8_t>(qAlpha(line[x]));
    }
    // Only coverage has been kept from the drawing, so a shape of any colour casts the same
    // shadow. A sigma of 0 leaves the alpha as drawn, for a hard-edged shadow.
    gaussianBlur(alpha, w, h, sigma);
    const int ca = colour.alpha();
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(mask.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // Scales the coverage by the shadow colour's own alpha: 128 of 255 under a colour of
            // alpha 128 gives 64. The result is premultiplied because the mask's format stores it
            // so.
            const int a = (alpha[static_cast<std::size_t>(y * w + x)] * ca + 127) / 255;
            line[x] = qPremultiply(qRgba(colour.red(), colour.green(), colour.blue(), a));
        }
    }
}

QRectF deviceRect(QPainter& p) {
    const QPaintDevice* d = p.device();
    return d ? QRectF(0, 0, d->width(), d->height()) : QRectF();
}

}  // namespace

// The order of the members matters: the painter is destroyed before the image it paints on. The
// layer lives on the heap because the painter holds the image's address, which must not change
// when the list of layers grows.
struct QPainterCanvas::Layer {
    QImage image;
    std::unique_ptr<QPainter> painter;
};

QPainterCanvas::QPainterCanvas(QPainter& painter) : base_(painter) {
    base_.setRenderHint(QPainter::Antialiasing, true);
    base_.setRenderHint(QPainter::TextAntialiasing, true);
}

// Layers still open are laid onto their parents, so that what was drawn in them is not lost.
QPainterCanvas::~QPainterCanvas() {
    while (!layers_.empty()) endTransparencyLayer();
}

QPainter& QPainterCanvas::current() {
    return layers_.empty() ? base_ : *layers_.back()->painter;
}

// Runs op twice when there is a visible shadow, once on an offscreen mask and once on the real
// painter, so op must draw the same on any painter and leave its state as found. userBounds must
// cover all that op paints, or the shadow is cut off.
template <typename Op>
void QPainterCanvas::withShadow(const QRectF& userBounds, Op op) {
    QPainter& p = current();
    const std::optional<Shadow>& shadow = states_.back().shadow;
    if (shadow && shadow->colour.isValid() && shadow->colour.alpha() > 0) {
        const double blur = std::clamp(shadow->blur, 0.0, kMaxBlur);
        const double sigma = blur / 2;
        // Three sigmas hold practically all of the blur: a blur of 3 gives sigma 1.5 and a margin
        // of 6.
        const double margin = std::ceil(3 * sigma) + 1;
        // Shadow heights count upwards while the painter's y runs down, so an offset height of -1
        // puts the shadow 1 below the shape.
        const QPointF offset(std::clamp(shadow->offset.width(), -kMaxOffset, kMaxOffset),
                             -std::clamp(shadow->offset.height(), -kMaxOffset, kMaxOffset));
        const QTransform t = p.worldTransform();
        const QRectF drawn = t.mapRect(userBounds).adjusted(-margin, -margin, margin, margin);
        // Only the part whose shadow can land on the device is rendered.
        const QRectF reach = deviceRect(p).translated(-offset).adjusted(-margin, -margin, margin, margin);
        // Without this cut, a huge shape would need a mask of its own full size.
        const QRect src = (drawn & reach).toAlignedRect();
        if (!src.isEmpty()) {
            QImage mask(src.size(), QImage::Format_ARGB32_Premultiplied);
            mask.fill(Qt::transparent);
            {
                // The inner block ends this painter before blurAndTint() touches the pixels.
                QPainter mp(&mask);
                mp.setRenderHints(p.renderHints());
                // The shape is placed as on the device, then shifted so that the corner of src
                // falls on the mask's origin.
                mp.setTransform(t * QTransform::fromTranslate(-src.x(), -src.y()));
                op(mp);
            }
            blurAndTint(mask, sigma, shadow->colour);
            p.save();
            // The mask is already in device pixels, so neither offset nor blur turns or scales
            // with the canvas. The painter's clip and opacity still apply to the shadow.
            p.resetTransform();
            p.drawImage(QPointF(src.topLeft()) + offset, mask);
            p.restore();
        }
    }
    op(p);
}

void QPainterCanvas::save() {
    current().save();
    states_.push_back(states_.back());
}

void QPainterCanvas::restore() {
    current().restore();
    // The bottom state stays, because the shadow calls rely on states_.back() being there.
    if (states_.size() > 1) states_.pop_back();
}

// Replaces the opacity rather than multiplying it: setting 0.5 twice still gives 0.5.
void QPainterCanvas::setAlpha(double alpha) {
    current().setOpacity(std::clamp(alpha, 0.0, 1.0));
}

// Can only narrow the clip; restore() is what widens it again.
void QPainterCanvas::clip(const Path& path) {
    current().setClipPath(path.toPainterPath(), Qt::IntersectClip);
}

void QPainterCanvas::translate(double dx, double dy) {
    current().translate(dx, dy);
}

void QPainterCanvas::rotate(double degrees) {
    current().rotate(degrees);
}

void QPainterCanvas::scale(double sx, double sy) {
    current().scale(sx, sy);
}

void QPainterCanvas::setShadow(const Shadow& shadow) {
    states_.back().shadow = shadow;
}

void QPainterCanvas::clearShadow() {
    states_.back().shadow.reset();
}

void QPainterCanvas::fill(const Path& path, const QColor& colour) {
    const QPainterPath pp = path.toPainterPath();
    withShadow(pp.boundingRect(), [&](QPainter& p) { p.fillPath(pp, colour); });
}

void QPainterCanvas::fillPattern(const Path& path, const QImage& tile) {
    if (tile.isNull()) return;
    const QPainterPath pp = path.toPainterPath();
    // The tiles line up with the painter's brush origin, not with the corner of the path.
    withShadow(pp.boundingRect(), [&](QPainter& p) { p.fillPath(pp, QBrush(tile)); });
}

void QPainterCanvas::fillLinearGradient(const Path& path, QPointF from, const QColor& fromColour, QPointF to,
                                        const QColor& toColour) {
    const QPainterPath pp = path.toPainterPath();
    QLinearGradient g(from, to);
    g.setColorAt(0, fromColour);
    g.setColorAt(1, toColour);
    withShadow(pp.boundingRect(), [&](QPainter& p) { p.fillPath(pp, QBrush(g)); });
}

void QPainterCanvas::fillRadialGradient(const Path& path, QPointF centre, double radius,
                                        const QColor& centreColour, const QColor& outerColour) {
    const QPainterPath pp = path.toPainterPath();
    QRadialGradient g(centre, radius);
    g.setColorAt(0, centreColour);
    g.setColorAt(1, outerColour);
    withShadow(pp.boundingRect(), [&](QPainter& p) { p.fillPath(pp, QBrush(g)); });
}

void QPainterCanvas::stroke(const Path& path, const QColor& colour, double width) {
    const QPainterPath pp = path.toPainterPath();
    // By default QPen lets a mitred corner run out as far as two pen widths, so the bounds grow by
    // that much on each side.
    const double grow = width * 2;
    withShadow(pp.boundingRect().adjusted(-grow, -grow, grow, grow), [&](QPainter& p) {
        p.save();
        p.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(pp);
        p.restore();
    });
}

void QPainterCanvas::drawText(const QRectF& rect, const QString& text, const TextStyle& style) {
    const QString lines = withLineFeeds(text);
    const int flags = static_cast<int>(style.align) | (style.wrap ? Qt::TextWordWrap : 0);
    // Measured with the same flags and line feeds as the drawing below, so that the mask holds the
    // text as laid out.
    const QRectF reach = QFontMetricsF(style.font).boundingRect(rect, flags, lines) | rect;
    withShadow(reach, [&](QPainter& p) {
        p.save();
        p.setFont(style.font);
        p.setPen(style.colour);
        p.drawText(rect, flags, lines);
        p.restore();
    });
}

void QPainterCanvas::drawTextAt(QPointF baseline, const QString& text, const QFont& font,
                                const QColor& colour) {
    const QFontMetricsF fm(font);
    // The baseline lies one ascent below the top: at y 20 with ascent 12 and height 15, the text
    // spans 8 to 23.
    const QRectF reach(baseline.x(), baseline.y() - fm.ascent(), fm.horizontalAdvance(text), fm.height());
    withShadow(reach, [&](QPainter& p) {
        p.save();
        p.setFont(font);
        p.setPen(colour);
        p.drawText(baseline, text);
        p.restore();
    });
}

void QPainterCanvas::drawImage(const QRectF& rect, const QImage& image) {
    if (image.isNull()) return;
    withShadow(rect, [&](QPainter& p) { p.drawImage(rect, image); });
}

void QPainterCanvas::beginTransparencyLayer() {
    QPainter& parent = current();
    auto layer = std::make_unique<Layer>();
    const QRectF device = deviceRect(parent);
    // The layer has the size of the parent's device and takes over its transform, so drawing lands
    // at the same pixels in both. The size is at least 1 by 1 because a painter cannot open on an
    // empty image.
    layer->image =
        QImage(std::max(1, static_cast<int>(device.width())), std::max(1, static_cast<int>(device.height())),
               QImage::Format_ARGB32_Premultiplied);
    layer->image.fill(Qt::transparent);
    layer->painter = std::make_unique<QPainter>(&layer->image);
    layer->painter->setRenderHints(parent.renderHints());
    layer->painter->setTransform(parent.worldTransform());
    // The clip path is given in the painter's own coordinates, so the transform has to be set
    // first.
    if (parent.hasClipping()) layer->painter->setClipPath(parent.clipPath());
    layers_.push_back(std::move(layer));
    // Inside the layer: full alpha and no shadow; both apply to the layer as a whole.
    states_.push_back(State{});
}

// The order matters: the layer is taken off so that current() is its parent, its painter ends
// before the image is read, and its state is dropped so that withShadow() sees the shadow set
// before the layer began. Saves made inside the layer must have been restored by now.
void QPainterCanvas::endTransparencyLayer() {
    if (layers_.empty()) return;
    std::unique_ptr<Layer> layer = std::move(layers_.back());
    layers_.pop_back();
    layer->painter->end();
    if (states_.size() > 1) states_.pop_back();
    QPainter& p = current();
    p.save();
    // The image is in device pixels already; the parent's transform would be applied a second
    // time.
    p.resetTransform();
    const QRectF all(0, 0, layer->image.width(), layer->image.height());
    withShadow(all, [&](QPainter& q) { q.drawImage(QPointF(0, 0), layer->image); });
    p.restore();
}

// --- Recording ------------------------------------------------------------------

RecordingCanvas::Op& RecordingCanvas::record(OpKind kind) {
    // Takes a snapshot of the state, so later changes do not alter what was recorded. Saves,
    // restores, transforms and alpha add no entry of their own and show only in the entries after
    // them. The reference returned holds only until the next entry is added.
    Op op{};
    op.kind = kind;
    op.alpha = state_.alpha;
    op.shadow = state_.shadow;
    op.clips = state_.clips;
    op.transform = state_.transform;
    ops_.push_back(std::move(op));
    return ops_.back();
}

std::vector<RecordingCanvas::Op> RecordingCanvas::drawOps() const {
    std::vector<Op> out;
    for (const Op& op : ops_) {
        switch (op.kind) {
            case OpKind::Fill:
            case OpKind::FillPattern:
            case OpKind::FillGradient:
            case OpKind::FillRadial:
            case OpKind::Stroke:
            case OpKind::Text:
            case OpKind::TextAt:
            case OpKind::Image:
                out.push_back(op);
                break;
            default:
                break;
        }
    }
    return out;
}

void RecordingCanvas::save() {
    saved_.push_back(state_);
}

void RecordingCanvas::restore() {
    if (saved_.empty()) return;
    state_ = saved_.back();
    saved_.pop_back();
}

void RecordingCanvas::setAlpha(double alpha) {
    state_.alpha = std::clamp(alpha, 0.0, 1.0);
}

void RecordingCanvas::clip(const Path& path) {
    // The state changes before the entry is made, so a clip's entry lists its own path among its
    // clips.
    state_.clips.push_back(path);
    record(OpKind::Clip).path = path;
}

void RecordingCanvas::translate(double dx, double dy) {
    state_.transform.translate(dx, dy);
}

void RecordingCanvas::rotate(double degrees) {
    state_.transform.rotate(degrees);
}

void RecordingCanvas::scale(double sx, double sy) {
    state_.transform.scale(sx, sy);
}

void RecordingCanvas::setShadow(const Shadow& shadow) {
    state_.shadow = shadow;
    record(OpKind::SetShadow);
}

void RecordingCanvas::clearShadow() {
    state_.shadow.reset();
    record(OpKind::ClearShadow);
}

void RecordingCanvas::fill(const Path& path, const QColor& colour) {
    Op& op = record(OpKind::Fill);
    op.path = path;
    op.colour = colour;
}

void RecordingCanvas::fillPattern(const Path& path, const QImage& tile) {
    Op& op = record(OpKind::FillPattern);
    op.path = path;
    // Only the tile's size is kept. A null tile is recorded as 0 by 0, whereas QPainterCanvas
    // skips it.
    op.rect = QRectF(0, 0, tile.width(), tile.height());
}

void RecordingCanvas::fillLinearGradient(const Path& path, QPointF from, const QColor& fromColour, QPointF to,
                                         const QColor& toColour) {
    Op& op = record(OpKind::FillGradient);
    op.path = path;
    op.from = from;
    op.to = to;
    op.colour = fromColour;
    op.colour2 = toColour;
}

void RecordingCanvas::fillRadialGradient(const Path& path, QPointF centre, double radius,
                                         const QColor& centreColour, const QColor& outerColour) {
    Op& op = record(OpKind::FillRadial);
    op.path = path;
    // A radial fill keeps its centre in from and leaves to unset.
    op.from = centre;
    op.radius = radius;
    op.colour = centreColour;
    op.colour2 = outerColour;
}

void RecordingCanvas::stroke(const Path& path, const QColor& colour, double width) {
    Op& op = record(OpKind::Stroke);
    op.path = path;
    op.colour = colour;
    op.width = width;
}

void RecordingCanvas::drawText(const QRectF& rect, const QString& text, const TextStyle& style) {
    Op& op = record(OpKind::Text);
    op.rect = rect;
    // The text is kept as passed in, with its carriage returns.
    op.text = text;
    op.font = style.font;
    op.colour = style.colour;
    op.align = style.align;
    op.wrap = style.wrap;
}

void RecordingCanvas::drawTextAt(QPointF baseline, const QString& text, const QFont& font,
                                 const QColor& colour) {
    Op& op = record(OpKind::TextAt);
    op.from = baseline;
    op.text = text;
    op.font = font;
    op.colour = colour;
}

void RecordingCanvas::drawImage(const QRectF& rect, const QImage& image) {
    Op& op = record(OpKind::Image);
    op.rect = rect;
    (void)image;
}

void RecordingCanvas::beginTransparencyLayer() {
    // Only marks the place: entries inside the layer still carry the alpha and shadow set outside
    // it, whereas QPainterCanvas starts a layer with fresh ones.
    record(OpKind::BeginLayer);
}

void RecordingCanvas::endTransparencyLayer() {
    record(OpKind::EndLayer);
}

}  // namespace ludmark
