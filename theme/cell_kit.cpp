/*
 * Turns optional theme values into the canvas calls, fonts and sizes that themed cells share. A
 * missing colour travels as an empty optional and the helpers skip the drawing that needs it, so a
 * cell can pass its values straight through. The bezel drawing is built from the fill, stroke and
 * shadow helpers, while text cutting relies only on the measuring function it is given.
 */
#include "theme/cell_kit.h"

#include <QApplication>
#include <QFontDatabase>
#include <cmath>

namespace ludmark {

double nearest(double v) {
    return std::round(v);  // halves away from zero, unlike banker's rounding
}

int sizeHintLength(double v) {
    // Written as !(v > 0) so that NaN gives 0 too; the cap comes before the cast because
    // converting a double too large for int is undefined.
    if (!(v > 0)) return 0;
    if (v >= kMaxHintLength) return kMaxHintLength;
    return static_cast<int>(std::ceil(v));
}

QRectF integralRect(const QRectF& r) {
    if (r.isEmpty()) return QRectF(r.x(), r.y(), 0, 0);
    const double x0 = std::floor(r.left()), y0 = std::floor(r.top());
    const double x1 = std::ceil(r.right()), y1 = std::ceil(r.bottom());
    return QRectF(x0, y0, x1 - x0, y1 - y0);
}

std::optional<QFont> themeTextFont(const ThemeManager& tm, double size) {
    const std::optional<std::string> name = tm.stringValueForKey("002:Text Font", "Window");
    if (!name) return std::nullopt;
    if (*name != "System" && !QFontDatabase::hasFamily(QString::fromStdString(*name))) return std::nullopt;
    return ThemeManager::themeFont(name, size);
}

QFont platformDefaultFont() {
    return QApplication::font();
}

std::optional<Shadow> ShadowValues::shadow() const {
    if (!colour) return std::nullopt;
    return Shadow{*colour, QSizeF(offset.width, offset.height), blur};
}

void setShadowIfAny(Canvas& canvas, const ShadowValues& values) {
    // Without a colour, a shadow already on the canvas stays in force.
    if (const std::optional<Shadow> s = values.shadow()) canvas.setShadow(*s);
}

void fillBottomToTop(Canvas& canvas, const Path& path, const std::optional<QColor>& bottom,
                     const std::optional<QColor>& top) {
    if (!bottom || !top) return;
    const QRectF b = path.bounds();
    canvas.fillLinearGradient(path, QPointF(b.left(), b.bottom()), *bottom, QPointF(b.left(), b.top()), *top);
}

void fillIfAny(Canvas& canvas, const Path& path, const std::optional<QColor>& colour) {
    if (colour) canvas.fill(path, *colour);
}

void strokeIfAny(Canvas& canvas, const Path& path, const std::optional<QColor>& colour, double width) {
    if (colour) canvas.stroke(path, *colour, width);
}

TextMeasure defaultTextMeasure() {
    return [](const QString& text, const QFont& font) { return textSize(text, font); };
}

QString elideTail(const QString& text, const QFont& font, double width, const TextMeasure& measure) {
    if (measure(text, font).width() <= width) return text;
    const QString ellipsis(QChar(0x2026));
    // The longest prefix that fits with the ellipsis, never splitting a surrogate pair.
    qsizetype lo = 0, hi = text.size();
    // Binary search on the prefix length. Rounding mid up makes lo = mid advance: with lo 4 and hi
    // 5, rounding down would give 4 again and never end.
    while (lo < hi) {
        const qsizetype mid = (lo + hi + 1) / 2;
        if (measure(text.left(mid) + ellipsis, font).width() <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    if (lo > 0 && text.at(lo - 1).isHighSurrogate()) --lo;
    if (lo == 0 && measure(ellipsis, font).width() > width) return {};
    return text.left(lo) + ellipsis;
}

Path drawButtonBezel(Canvas& canvas, const QRectF& f, const BezelValues& v) {
    QRectF b = f.adjusted(0.5, 0.5, -0.5, -0.5);
    // setHeight keeps the top edge, so the blur shortens the bezel at the bottom.
    b.setHeight(b.height() - v.dropShadow.blur);
    const double r = v.cornerRadius;
    const Path bezel = Path::roundedRect(b, r, r);

    fillBottomToTop(canvas, bezel, v.bottom, v.top);

    canvas.save();
    setShadowIfAny(canvas, v.dropShadow);
    strokeIfAny(canvas, bezel, v.border);
    canvas.restore();

    // With b 20 high, h starts 1 below its top and is 36 high, so its lower edge falls 17 below b
    // and the clip hides it, leaving the line under the top edge.
    QRectF h = b.adjusted(-0.5, 1.0, 0.5, -1.0);
    h.setHeight(h.height() * 2);
    canvas.save();
    canvas.clip(bezel);
    strokeIfAny(canvas, Path::roundedRect(h, r, r), v.highlight);
    canvas.restore();
    return bezel;
}

}  // namespace ludmark
