#include "proofdesk/rect_box.h"

#include <QFont>
#include <QPainter>
#include <cmath>

namespace proofdesk {

namespace {

constexpr int kBand = 20;      // the title band's height, whatever the text
constexpr int kDarkEdge = 75;  // transparency of the thin dark edges
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kWhite = 0xFFFFFFFF;

QColor withTransparency(QRgb colour, int transparency) {
    QColor c = QColor::fromRgb(colour);
    c.setAlpha(static_cast<int>(std::lround((100 - transparency) * 255 / 100.0)));
    return c;
}

}  // namespace

std::vector<FrameOp> frameOps(int W, int H, QRgb colour, int L, bool titled) {
    using K = FrameOp::Kind;
    std::vector<FrameOp> ops;
    ops.push_back({K::StrokeRoundRect, 0, 0, W, H - L, 14, colour, 0, L});
    if (L > 2) {
        ops.push_back({K::StrokeRoundRect, 0, 0, W, H - L, 14, kBlack, kDarkEdge, 1});
        ops.push_back(
            {K::StrokeRoundRect, L - 1, L - 1, W - 2 * L + 2, H - 3 * L + 2, 12, kBlack, kDarkEdge, 1});
    }
    if (!titled) return ops;
    // The band first covers what the outline drew there (the erase is the fill itself).
    ops.push_back({K::FillRect, 0, 0, W, kBand, 0, colour, 0, 1});
    if (L > 2) ops.push_back({K::StrokeRect, 0, 0, W, kBand, 0, kBlack, kDarkEdge, 1});
    ops.push_back({K::FillRect, 1, 1, W - 2, kBand - 1, 0, colour, 0, 1});
    if (L > 2) ops.push_back({K::Line, L - 1, kBand - 1, W - L, kBand - 1, 0, kBlack, kDarkEdge, 1});
    ops.push_back({K::Text, 16, 14, 0, 0, 0, kWhite, 0, 1});
    return ops;
}

RectBox::RectBox(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void RectBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    for (const FrameOp& op : frameOps(width(), height(), colour.rgb(), linesize, !title.isEmpty())) {
        const QColor c = withTransparency(op.colour, op.transparency);
        const QRectF r(op.x, op.y, op.w, op.h);
        // Qt centres a stroke on its path; curves are smoothed, straight edges stay crisp.
        p.setRenderHint(QPainter::Antialiasing, op.kind == FrameOp::Kind::StrokeRoundRect);
        p.setPen(QPen(c, op.pen));
        p.setBrush(Qt::NoBrush);
        switch (op.kind) {
            case FrameOp::Kind::StrokeRoundRect:
                // The corner sizes are the ovals' widths and heights; Qt takes radii.
                p.drawRoundedRect(r, op.corner / 2.0, op.corner / 2.0);
                break;
            case FrameOp::Kind::StrokeRect:
                p.drawRect(r);
                break;
            case FrameOp::Kind::FillRect:
                p.fillRect(r, c);
                break;
            case FrameOp::Kind::Line:
                p.drawLine(QPointF(op.x, op.y), QPointF(op.w, op.h));
                break;
            case FrameOp::Kind::Text: {
                QFont f(QStringLiteral("Arial"));
                f.setStyleHint(QFont::SansSerif);
                f.setPixelSize(12);
                f.setBold(true);
                p.setFont(f);
                p.drawText(QPointF(op.x, op.y), title);
                break;
            }
        }
    }
}

}  // namespace proofdesk
