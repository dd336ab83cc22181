// RectBox: the titled frame of the window's pages. A rounded outline in the
// frame's colour and, with a title, a 20-point band across the top with the
// title in white bold text. It draws only; mouse, keys and focus pass it by.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <vector>

namespace proofdesk {

// One drawing step of the frame, in the frame's own coordinates (points, y down).
struct FrameOp {
    enum class Kind { StrokeRoundRect, StrokeRect, FillRect, Line, Text };
    Kind kind;
    int x, y, w, h;    // a rectangle; for Line the end point is (w, h); for Text the baseline start is (x, y)
    int corner;        // width and height of the corner ovals (StrokeRoundRect)
    QRgb colour;       // opaque colour
    int transparency;  // 0 opaque ... 100 invisible
    int pen;           // stroke width
    bool operator==(const FrameOp&) const = default;
};

// The steps that paint a frame W by H with outline width linesize.
std::vector<FrameOp> frameOps(int width, int height, QRgb colour, int linesize, bool titled);

class RectBox : public QWidget {
   public:
    explicit RectBox(QWidget* parent = nullptr);

    QColor colour{0, 0, 0};  // outline, band and the text's background
    int linesize = 3;        // outline width; above 2 also thin dark edges
    QString title;           // empty: no band

   protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace proofdesk
