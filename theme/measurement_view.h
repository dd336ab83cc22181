// A dimension line (arrowheads and end bars at both ends, the measurement in
// the middle), horizontal or vertical by the view's shape; and the diagonal
// hazard stripes of an image cell.
#pragma once

#include <QColor>
#include <QFont>
#include <QSizeF>
#include <QString>
#include <QWidget>
#include <optional>

#include "theme/canvas.h"

namespace ludmark {

// How a dimension is drawn beyond its size and text.
struct DimensionStyle {
    std::optional<Qt::Orientation> orientation;  // none: by the view's shape
    bool textOnly = false;                       // the figure alone
};

class TDWMeasurementView : public QWidget {
   public:
    explicit TDWMeasurementView(QWidget* parent = nullptr);

    const QString& Text() const { return text_; }
    void setText(const QString& text) { text_ = text; }
    // Sets the text (a CR starts a second line) and redraws.
    void setStringValue(const QString& text);

    // The dimension's direction: by the view's shape (wider than high:
    // horizontal), unless one is set.
    void setOrientation(std::optional<Qt::Orientation> orientation);
    // The figure alone, centred, without lines, arrowheads and end bars: for
    // a span too short to hold them beside its figure.
    void setTextOnly(bool on);
    bool textOnly() const { return style_.textOnly; }

    // The bold system font of 9 units.
    static QFont measurementFont();
    // The size of a text as a dimension lays it out (a CR starts a second line).
    static QSizeF measuredText(const QString& text);
    // The dimension for a view of size (w, h), in colour (the theme's "Text
    // Field" text colour; nothing drawn in a colour the theme lacks).  The
    // text is laid out with `textSize` = (tw, th).
    static void drawDimension(Canvas& canvas, double w, double h, const QString& text, const QSizeF& textSize,
                              const std::optional<QColor>& colour, const DimensionStyle& style = {});
    void draw(Canvas& canvas);

   protected:
    void paintEvent(QPaintEvent* event) override;

   private:
    QString text_;
    DimensionStyle style_;
};

// Yellow-and-gold bands at 45 degrees on black, every W - 3 units.  A frame 3
// units wide or less has no room for a band and is only filled black.
class Diagonals : public QWidget {
   public:
    explicit Diagonals(QWidget* parent = nullptr) : QWidget(parent) {}
    // The stripes in the frame, in the cell's own coordinates (y up from the frame's origin).
    static void drawWithFrame(Canvas& canvas, const QRectF& frame);

   protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace ludmark
