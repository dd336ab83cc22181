// Plain text fields and labels in the theme's "Text Field" look.
// TDWTextFieldCell paints the background and border, and for a bezeled field
// an inner glow, an inner shadow and a one-unit drop-shadow line along the
// bottom; it places the text in a rectangle centred vertically, and gives the
// editor its text, caret and selection colours.  It never draws a focus ring.
// TDWLabel is a label drawn by it (no background, not bezeled, unless set so).
#pragma once

#include <QLabel>
#include <QPalette>
#include <optional>

#include "theme/cell_kit.h"
#include "theme/control_slot.h"

namespace ludmark {

// The values a TDWTextFieldCell draws with, named as the theme properties.
struct TextFieldThemeValues {
    std::optional<QFont> TDWTextFont;                               // Window 002 at 001 (kept)
    std::optional<QColor> TDWTextFieldTextColor;                    // 002
    float TDWTextFieldTextVerticalOffset = 0;                       // 003
    std::optional<QColor> TDWTextFieldTextShadowColor;              // 004 (kept)
    ThemeSize TDWTextFieldTextShadowOffset;                         // 005 (kept)
    float TDWTextFieldTextShadowBlurRadius = 0;                     // 006 (kept)
    std::optional<QColor> TDWTextFieldBackgroundColor;              // 007
    std::optional<QColor> TDWTextFieldSelectedTextBackgroundColor;  // 008
    std::optional<QColor> TDWTextFieldInnerGlowColor;               // 009
    ThemeSize TDWTextFieldInnerGlowOffset;                          // 010
    float TDWTextFieldInnerGlowBlurRadius = 0;                      // 011
    std::optional<QColor> TDWTextFieldDropShadowColor;              // 012
    std::optional<QColor> TDWTextFieldInnerShadowColor;             // 013
    ThemeSize TDWTextFieldInnerShadowOffset;                        // 014
    float TDWTextFieldInnerShadowBlurRadius = 0;                    // 015
    float TDWTextFieldDisabledAlpha = 0;                            // 016
    std::optional<QColor> TDWTextFieldBorderColour;                 // 017
    float TDWTextFieldBorderSize = 0;                               // 018 (kept; the border is 1 wide)
};

class TDWTextFieldCell : public Themeable {
   public:
    // A field cell (bezeled, drawing its background) or a label cell (neither).
    explicit TDWTextFieldCell(bool field = true);

    // Reads the theme.  A background colour with alpha 0 (or none) turns the
    // cell's background drawing off for good; then the cell takes the
    // background and text colours.
    void loadThemeProperties() override;
    TextFieldThemeValues& values() { return values_; }
    const TextFieldThemeValues& values() const { return values_; }

    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    void setBezeled(bool on) { bezeled_ = on; }
    bool isBezeled() const { return bezeled_; }
    void setDrawsBackground(bool on) { drawsBackground_ = on; }
    bool drawsBackground() const { return drawsBackground_; }
    // A layout flag: fill and border even when the background is not drawn.
    void setForceBG(bool on) { forceBG_ = on; }
    bool forceBG() const { return forceBG_; }
    // The colours the cell took at its last reading (text: black when the theme has none).
    const std::optional<QColor>& backgroundColor() const { return backgroundColor_; }
    QColor textColor() const { return textColorOverride_.value_or(textColor_.value_or(QColor(Qt::black))); }
    // A text colour of the control's own, kept over the theme's until reset (nullopt).
    void setTextColorOverride(std::optional<QColor> colour) { textColorOverride_ = colour; }
    const std::optional<QColor>& textColorOverride() const { return textColorOverride_; }

    // The editor's colours: text and caret, no background when the theme's is
    // transparent, the selection background when the theme has one.
    void setUpFieldEditorAttributes(QPalette& palette) const;

    // The body on frame, the theme re-read first and the disabled alpha left
    // in force; returns the text rectangle for a text cellHeight high.
    QRectF drawBody(Canvas& canvas, const QRectF& frame, double cellHeight);
    // drawBody, then text (alignment and wrapping as given) in the text
    // rectangle, all at the disabled alpha when disabled.
    QRectF drawWithFrame(Canvas& canvas, const QRectF& frame, double cellHeight, const QString& text = {},
                         const QFont& font = {}, Qt::Alignment align = Qt::AlignLeft, bool wrap = false);

    // The body rectangle: the frame, one unit shorter when the drop shadow shows.
    QRectF bodyRect(const QRectF& frame) const;
    // (R.x, nearest(R.y + R.height / 2 - ch / 2) - offset, R.width, ch).
    QRectF textRect(const QRectF& frame, double cellHeight) const;

   private:
    TextFieldThemeValues values_;
    bool enabled_ = true;
    bool bezeled_;
    bool drawsBackground_;
    bool forceBG_ = false;
    std::optional<QColor> backgroundColor_;
    std::optional<QColor> textColor_;
    std::optional<QColor> textColorOverride_;
};

// The height the cell gives a text in font: its laid-out lines (wrapped to
// width when wrap is set, at least one line) and a unit above and below.
double textCellHeight(const QString& text, const QFont& font, double width, bool wrap);

// A themed label: its text (CR breaks lines) in the theme's text colour,
// with the QLabel's font, alignment and word wrap.
class TDWLabel : public QLabel, public Themeable {
   public:
    explicit TDWLabel(const QString& text = {}, QWidget* parent = nullptr);
    ~TDWLabel() override;
    TDWLabel(const TDWLabel&) = delete;
    TDWLabel& operator=(const TDWLabel&) = delete;

    TDWTextFieldCell& cell() { return cell_; }
    void setForceBG(bool on);
    // The label's own text colour in place of the theme's (nullopt: the theme's again).
    void setTextColor(std::optional<QColor> colour);
    QColor textColor() const { return cell_.textColor(); }
    void loadThemeProperties() override;
    // QLabel's sizes and the two units the text keeps from each side, so a
    // layout gives the whole text room.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    platform::Control& control() { return control_; }
    ControlSlot& slot() { return slot_; }

   protected:
    void paintEvent(QPaintEvent* event) override;

   private:
    TDWTextFieldCell cell_{false};
    TitledControl control_;
    ControlSlot slot_{control_};
};

}  // namespace ludmark
