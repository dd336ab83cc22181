#include "theme/inner_shadow.h"

#include <cmath>

namespace ludmark {

void fillWithInnerShadow(Canvas& canvas, const Path& path, const Shadow& shadow) {
    if (!shadow.colour.isValid()) return;
    const double ox = shadow.offset.width();
    const double oy = shadow.offset.height();
    const double b = shadow.blur;
    canvas.save();
    // R: the shape's box grown by the offset and blur, so its frame around the
    // shape reaches every point the shadow can.
    const QRectF bounds = path.bounds();
    const double dx = std::abs(ox) + b;
    const double dy = std::abs(oy) + b;
    const QRectF r = bounds.adjusted(-dx, -dy, dx, dy);
    // The frame (R with a hole of the shape) is drawn R's height further down,
    // outside the clip; its shadow, raised by the same height, lands at the
    // shadow's own offset from the hole's edge, inside the shape.
    Path frame = Path::rect(r);
    frame.append(path).setEvenOdd(true);
    canvas.clip(path);
    canvas.setShadow({shadow.colour, QSizeF(ox, oy + r.height()), b});
    canvas.fill(frame.translated(0, r.height()), QColor(0, 0, 0));
    canvas.restore();
}

}  // namespace ludmark
