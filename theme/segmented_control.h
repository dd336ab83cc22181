// Segmented controls.  TDWSegmentedCell draws one from the theme's
// "SegmentedControl" section: a rounded body with a vertical gradient and a
// top highlight line (outlined with a drop shadow only when ShowBorder is on),
// selected segments in their own gradient with an inner shadow, two-unit
// dividers, each segment's label and image centred, and an overlay on the
// segment being pressed.  TDWSegmentedControl is the widget: it keeps the
// segments, tracks the mouse and calls its action.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "theme/cell_kit.h"

namespace ludmark {

// The values a TDWSegmentedCell draws with, named as the theme properties.
struct SegmentedThemeValues {
    std::optional<QFont> TDWSegControlTextFont;                      // Window 002 at 001
    std::optional<QColor> TDWSegControlGradientBottomColor;          // 002
    std::optional<QColor> TDWSegControlGradientTopColor;             // 003
    std::optional<QColor> TDWSegControlSelectedGradientBottomColor;  // 004
    std::optional<QColor> TDWSegControlSelectedGradientTopColor;     // 005
    std::optional<QColor> TDWSegControlDividerGradientTopColor;      // 006
    std::optional<QColor> TDWSegControlDividerGradientBottomColor;   // 007
    std::optional<QColor> TDWSegControlTextColor;                    // 008
    std::optional<QColor> TDWSegControlSelectedTextColor;            // 009
    std::optional<QColor> TDWSegControlBorderColor;                  // 010
    float TDWSegControlXEdgeMargin = 0;                              // 011 (kept, not drawn with)
    float TDWSegControlYEdgeMargin = 0;                              // 012 (kept, not drawn with)
    std::optional<QColor> TDWSegControlDropShadowColor;              // 013
    float TDWSegControlDropShadowBlurRadius = 0;                     // 014
    ThemeSize TDWSegControlDropShadowOffset;                         // 015
    std::optional<QColor> TDWSegControlTextShadowColor;              // 016
    float TDWSegControlTextShadowBlurRadius = 0;                     // 017
    ThemeSize TDWSegControlTextShadowOffset;                         // 018
    ThemeSize TDWSegControlSelectedTextShadowOffset;                 // 019
    std::optional<QColor> TDWSegControlInnerShadowColor;             // 020
    float TDWSegControlInnerShadowBlurRadius = 0;                    // 021
    ThemeSize TDWSegControlInnerShadowOffset;                        // 022
    std::optional<QColor> TDWSegControlHighlightColor;               // 023
    std::optional<QColor> TDWSegControlHighlightOverlayColor;        // 024
    float TDWSegControlImageYEdgeMargin = 0;                         // 025
    float TDWSegControlImageLabelMargin = 0;                         // 026
    float TDWSegControlCornerRadius = 0;                             // 027
    float TDWSegControlDisabledAlpha = 0;                            // 028
};

// How a segment's image fits its rectangle.
enum class ImageScaling { ProportionallyDown, AxesIndependently, None, ProportionallyUpOrDown };

struct Segment {
    QString label;
    QImage image;
    ImageScaling scaling = ImageScaling::ProportionallyDown;
    double width = 0;  // 0: shares the control's width with the other automatic segments
    bool enabled = true;
    bool selected = false;
    int tag = 0;
};

class TDWSegmentedCell : public Themeable {
   public:
    TDWSegmentedCell();

    void loadThemeProperties() override;
    SegmentedThemeValues& values() { return values_; }
    const SegmentedThemeValues& values() const { return values_; }

    // A layout flag: outline the body, with the drop shadow.
    void setShowBorder(bool on) { showBorder_ = on; }
    bool ShowBorder() const { return showBorder_; }

    std::vector<Segment>& segments() { return segments_; }
    const std::vector<Segment>& segments() const { return segments_; }
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    void setHighlighted(bool on) { highlighted_ = on; }
    // The segment the primary button went down on while the pointer is still
    // over it (-1: none): it gets the pressed overlay.
    void setPressedSegment(int index) { pressed_ = index; }
    int pressedSegment() const { return pressed_; }

    // The body frame F (frame inset by 0.5, less the drop-shadow blur) and the
    // segment rectangles in it, with the values held now.
    QRectF bodyFrame(const QRectF& frame) const;
    std::vector<QRectF> segmentRects(const QRectF& frame) const;

    // The whole control on frame.
    void drawWithFrame(Canvas& canvas, const QRectF& frame);
    // The body on F; returns its rounded path.
    Path tdw_drawBackgroundWithFrame(Canvas& canvas, const QRectF& f);
    void drawSegment(Canvas& canvas, int index, const QRectF& s);
    void tdw_drawInteriorOfSegment(Canvas& canvas, int index, const QRectF& s);

    void setTextMeasure(TextMeasure measure) { measure_ = std::move(measure); }
    const TextMeasure& textMeasure() const { return measure_; }
    // The label font: the theme's, else the platform's default.
    QFont labelFont() const;

   private:
    SegmentedThemeValues values_;
    bool showBorder_ = false;
    std::vector<Segment> segments_;
    bool enabled_ = true;
    bool highlighted_ = false;
    int pressed_ = -1;
    TextMeasure measure_ = defaultTextMeasure();
};

// The rectangle an image of size `image` takes inside `box` under scaling.
QRectF fitImage(const QSizeF& image, const QRectF& box, ImageScaling scaling);

// A themed segmented control.  Segments are set by index; a click that ends on
// the enabled segment it began on selects it (by the tracking mode) and then
// calls the action with its index.  Selecting in code calls no action.
class TDWSegmentedControl : public QWidget, public Themeable {
   public:
    enum class TrackingMode { SelectOne, SelectAny, Momentary };

    explicit TDWSegmentedControl(QWidget* parent = nullptr);

    void setSegmentCount(int count);
    int segmentCount() const { return static_cast<int>(cell_.segments().size()); }
    void setLabel(int index, const QString& label);
    QString label(int index) const;
    void setImage(int index, const QImage& image, ImageScaling scaling = ImageScaling::ProportionallyDown);
    void setWidth(int index, double width);
    void setSegmentEnabled(int index, bool on);
    bool isSegmentEnabled(int index) const;
    void setTag(int index, int tag);
    int tag(int index) const;
    // With SelectOne, selecting a segment deselects the others.
    void setSelected(int index, bool on);
    bool isSelected(int index) const;
    // The first selected segment, -1 when none.
    int selectedSegment() const;
    void setSelectedSegment(int index) { setSelected(index, true); }

    void setTrackingMode(TrackingMode mode) { mode_ = mode; }
    TrackingMode trackingMode() const { return mode_; }
    void setShowBorder(bool on);
    void setAction(std::function<void(int segment)> action) { action_ = std::move(action); }

    // The segment under a point of the widget, -1 when none.
    int segmentAt(QPointF point) const;

    TDWSegmentedCell& cell() { return cell_; }
    void loadThemeProperties() override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

   protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

   private:
    Segment* segment(int index);
    const Segment* segment(int index) const;

    TDWSegmentedCell cell_;
    TrackingMode mode_ = TrackingMode::SelectOne;
    std::function<void(int)> action_;
    int down_ = -1;  // the segment the press began on
};

}  // namespace ludmark
