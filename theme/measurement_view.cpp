/*
 * Paints two small widgets through the Canvas interface: a dimension line with its figure, and
 * diagonal stripes on black. Each paintEvent wraps a QPainter in a QPainterCanvas and ends in a
 * static drawing function that works from its arguments, so the same picture can go to another
 * canvas without a widget. For the dimension, draw stands in between: it looks up the theme colour
 * and measures the text at every repaint.
 */
#include "theme/measurement_view.h"

#include <QFontDatabase>
#include <QPainter>
#include <cmath>

#include "theme/theme_manager.h"

namespace ludmark {

TDWMeasurementView::TDWMeasurementView(QWidget* parent) : QWidget(parent) {}

void TDWMeasurementView::setStringValue(const QString& text) {
    text_ = text;
    update();
}

void TDWMeasurementView::setOrientation(std::optional<Qt::Orientation> orientation) {
    style_.orientation = orientation;
    update();
}

void TDWMeasurementView::setTextOnly(bool on) {
    style_.textOnly = on;
    update();
}

QSizeF TDWMeasurementView::measuredText(const QString& text) {
    return textSize(text, measurementFont());
}

QFont TDWMeasurementView::measurementFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setBold(true);
    font.setPixelSize(9);
    return font;
}

void TDWMeasurementView::drawDimension(Canvas& canvas, double w, double h, const QString& text,
                                       const QSizeF& textSize, const std::optional<QColor>& colour,
                                       const DimensionStyle& style) {
    const double cx = w / 2, cy = h / 2;
    const double tw = textSize.width(), th = textSize.height();
    QRectF textRect;
    Path path;
    // A square view counts as vertical: 20 x 20 fails w > h.
    const bool horizontal = style.orientation ? *style.orientation == Qt::Horizontal : w > h;
    if (style.textOnly) {
        textRect = QRectF((w - tw) / 2, cy - th / 2, tw, th);
    } else if (horizontal) {
        textRect = QRectF((w - tw) / 2, cy - th / 2, tw, th);
        // The line keeps 5 units clear on each side of the figure: with w = 100 and tw = 30 it
        // runs from 5 to 30 and from 70 to 95. It needs tw below w - 20, or its two halves have no
        // length left.
        path.moveTo({5, cy}).lineTo({cx - tw / 2 - 5, cy});
        path.moveTo({cx + tw / 2 + 5, cy}).lineTo({w - 5, cy});
        path.moveTo({6, cy - 4}).lineTo({2, cy}).lineTo({6, cy + 4}).close();
        path.moveTo({w - 6, cy - 4}).lineTo({w - 2, cy}).lineTo({w - 6, cy + 4}).close();
        path.moveTo({1, cy - 4}).lineTo({1, cy + 4});
        path.moveTo({w - 1, cy - 4}).lineTo({w - 1, cy + 4});
    } else {
        textRect = QRectF((w - tw) / 2, h / 2 - th / 2, tw, th);
        path.moveTo({cx, cy - th / 2 - 5}).lineTo({cx, 5});
        path.moveTo({cx, cy + th / 2 + 5}).lineTo({cx, h - 5});
        path.moveTo({cx - 4, 6}).lineTo({cx, 2}).lineTo({cx + 4, 6}).close();
        path.moveTo({cx - 4, h - 6}).lineTo({cx, h - 2}).lineTo({cx + 4, h - 6}).close();
        path.moveTo({cx - 4, 1}).lineTo({cx + 4, 1});
        path.moveTo({cx - 4, h - 1}).lineTo({cx + 4, h - 1});
    }
    if (!colour) return;
    // The smallest rectangle of whole units that holds the text.
    const QRectF integral(QPointF(std::floor(textRect.left()), std::floor(textRect.top())),
                          QPointF(std::ceil(textRect.right()), std::ceil(textRect.bottom())));
    // measuredText measures with this same font; another one here would no longer match the gap in
    // the line.
    canvas.drawText(integral, text, {measurementFont(), *colour, Qt::AlignHCenter | Qt::AlignVCenter});
    if (style.textOnly) return;
    canvas.stroke(path, *colour, 1);
    // The fill shows in the closed arrowheads; the straight pieces enclose no area and come from
    // the stroke.
    canvas.fill(path, *colour);
}

void TDWMeasurementView::draw(Canvas& canvas) {
    const std::optional<QColor> colour =
        ThemeManager::sharedManager().themeColorNamed("002:Text Colour", "Text Field");
    drawDimension(canvas, width(), height(), text_, measuredText(text_), colour, style_);
}

void TDWMeasurementView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QPainterCanvas canvas(painter);
    draw(canvas);
}

void Diagonals::drawWithFrame(Canvas& canvas, const QRectF& frame) {
    const double x = frame.x(), y = frame.y();
    const auto n = static_cast<long>(frame.width() - 3);
    const auto hEnd = static_cast<long>(frame.height() - 1);
    canvas.fill(Path::rect(frame), QColor(0, 0, 0));
    if (n < 1) return;  // no room for a band: the bands would never advance
    const QColor yellow = QColor::fromRgbF(1, 1, 0);
    const QColor amber = QColor::fromRgbF(1, 0.8f, 0);
    const QColor gold = QColor::fromRgbF(0.9f, 0.69f, 0);
    auto block = [&](double x0, double y0, const QColor& colour) {
        canvas.stroke(Path().moveTo({x0, y0}).lineTo({x0 + 1, y0}), colour, 12);
    };
    // Each pass draws one band that falls one unit per column. In a frame 23 wide n is 20: band k
    // starts at height k in column 1 and reaches k - 20 in column 21. Blocks are 12 thick, so 8
    // units of black stay between bands. Some blocks land outside the frame, so the caller has to
    // clip.
    for (long k = -40; k < hEnd + 40; k += n) {
        block(x + 1, y + static_cast<double>(k), yellow);
        block(x + 2, y + static_cast<double>(k - 1), amber);
        for (long j = 2; j <= n; ++j)
            block(x + static_cast<double>(j + 1), y + static_cast<double>(k - j), gold);
    }
}

void Diagonals::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setClipRect(rect());
    QPainterCanvas canvas(painter);
    // The cell's coordinates run upward from its bottom edge.
    canvas.translate(0, height());
    // Together with the shift above this maps y to height - y: in a cell 30 high, 0 lands at 30
    // and 30 at 0.
    canvas.scale(1, -1);
    drawWithFrame(canvas, QRectF(0, 0, width(), height()));
}

}  // namespace ludmark
