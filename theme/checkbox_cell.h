// Check boxes in the theme's "CheckBox" look: a small rounded box with a
// vertical gradient, a border with a drop shadow and an inner highlight line,
// an overlay while pressed, a mark by the theme's style ("Check": a check
// mark, or a bar when mixed; "Fill": a filled box with a white cross;
// "Switch" or anything else: none), and the title beside it.
//
// The layout of TDWCheckBox (ours; the toolkit has none to follow): the box's
// image frame is (2, nearest((h - 16) / 2), 16, 16) and the title frame
// starts at x = 20 and fills the rest of the widget.
#pragma once

#include <QCheckBox>
#include <optional>
#include <string>

#include "theme/cell_kit.h"
#include "theme/control_slot.h"

namespace ludmark {

// The values a TDWCheckboxButtonCell draws with, named as the theme properties.
struct CheckboxThemeValues {
    std::optional<std::string> TDWCheckboxStyle;             // 001
    std::optional<QColor> TDWCheckboxGradientBottomColor;    // 002
    std::optional<QColor> TDWCheckboxGradientTopColor;       // 003
    std::optional<QColor> TDWCheckboxBorderColor;            // 004
    float TDWCheckboxBorderSize = 0;                         // 005 (kept; strokes are 1 wide)
    float TDWCheckboxCornerRadius = 0;                       // 006
    std::optional<QFont> TDWTextFont;                        // Window 002 at 007
    std::optional<QColor> TDWCheckboxTextColor;              // 008
    float TDWCheckboxTextOffset = 0;                         // 009
    std::optional<QColor> TDWCheckboxBlackTextShadowColor;   // 010
    ThemeSize TDWCheckboxBlackTextShadowOffset;              // 011
    float TDWCheckboxBlackTextShadowBlurRadius = 0;          // 012
    std::optional<QColor> TDWCheckboxCheckmarkColor;         // 013
    float TDWCheckboxCheckmarkLineWidth = 0;                 // 014
    float TDWCheckboxCheckmarkLeftOffset = 0;                // 015
    float TDWCheckboxCheckmarkTopOffset = 0;                 // 016
    std::optional<QColor> TDWCheckboxCheckmarkShadowColor;   // 017
    ThemeSize TDWCheckboxCheckmarkShadowOffset;              // 018
    float TDWCheckboxCheckmarkShadowBlurRadius = 0;          // 019
    std::optional<QColor> TDWCheckboxDropShadowColor;        // 020
    ThemeSize TDWCheckboxDropShadowOffset;                   // 021
    float TDWCheckboxDropShadowBlurRadius = 0;               // 022
    std::optional<QColor> TDWCheckboxBlackHighlightColor;    // 023
    std::optional<QColor> TDWCheckboxHighlightOverlayColor;  // 024
    float TDWCheckboxDisabledAlpha = 0;                      // 025
};

class TDWCheckboxButtonCell : public Themeable {
   public:
    // States as the button keeps them.
    static constexpr int kOff = 0, kOn = 1, kMixed = -1;

    TDWCheckboxButtonCell();

    void loadThemeProperties() override;
    CheckboxThemeValues& values() { return values_; }
    const CheckboxThemeValues& values() const { return values_; }

    // Only the check-box type (kSwitchButton) draws the box and the mark.
    void setButtonType(unsigned type) { buttonType_ = type; }
    unsigned buttonType() const { return buttonType_; }
    void setState(int state) { state_ = state; }
    int state() const { return state_; }
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    void setHighlighted(bool on) { highlighted_ = on; }  // held down
    bool isHighlighted() const { return highlighted_; }
    void setTitle(const QString& title) { title_ = title; }

    // The button: theme re-read, disabled alpha, then the image (the box) in
    // imageFrame and the title in titleFrame.
    void drawWithFrame(Canvas& canvas, const QRectF& imageFrame, const QRectF& titleFrame);
    void drawImage(Canvas& canvas, const QRectF& imageFrame);
    // The box from the image frame's origin (x, y) alone: body, pressed overlay, mark.
    void tdw_drawCheckboxBezelWithFrame(Canvas& canvas, const QRectF& frame);
    // Body B = (x - 0.5, y + 1.5, 15, 15 - blur) from box frame F = (x - 0.5, y + 0.5, ...).
    void tdw_drawCheckboxBezelBackWithFrame(Canvas& canvas, const QRectF& f);
    // The mark in (F.x - 0.5, F.y + 0.5, 16, 16) by state and style.
    void tdw_drawCheckboxCheckmarkForFrame(Canvas& canvas, const QRectF& f);
    // The check (or, mixed, the bar) on the 16 x 16 square at rect's origin.
    Path tdw_checkmarkPathForRect(const QRectF& rect, bool mixed) const;
    // The title at (tx + text offset, vertically centred); drawn on whole
    // units, the unrounded rectangle returned.
    QRectF drawTitle(Canvas& canvas, const QString& title, const QRectF& titleFrame);
    const std::optional<Path>& bezelPath() const { return bezelPath_; }

    // Our check-box layout inside a widget's bounds.
    static QRectF imageFrameFor(const QRectF& bounds);
    static QRectF titleFrameFor(const QRectF& bounds);

    QFont titleFont() const;
    void setTextMeasure(TextMeasure measure) { measure_ = std::move(measure); }
    const TextMeasure& textMeasure() const { return measure_; }

   private:
    CheckboxThemeValues values_;
    unsigned buttonType_;
    std::optional<Path> bezelPath_;
    int state_ = kOff;
    bool enabled_ = true;
    bool highlighted_ = false;
    QString title_;
    TextMeasure measure_ = defaultTextMeasure();
};

// A themed check box: QCheckBox's state (PartiallyChecked is the mixed state,
// with setTristate), title and signals (toggled, stateChanged, clicked); the
// whole widget takes the click.
class TDWCheckBox : public QCheckBox, public Themeable {
   public:
    explicit TDWCheckBox(const QString& title = {}, QWidget* parent = nullptr);
    ~TDWCheckBox() override;
    TDWCheckBox(const TDWCheckBox&) = delete;
    TDWCheckBox& operator=(const TDWCheckBox&) = delete;

    void setButtonType(unsigned type);
    TDWCheckboxButtonCell& cell() { return cell_; }
    void loadThemeProperties() override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    platform::Control& control() { return control_; }
    ControlSlot& slot() { return slot_; }

   protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

   private:
    TDWCheckboxButtonCell cell_;
    TitledControl control_;
    ControlSlot slot_{control_};
};

}  // namespace ludmark
