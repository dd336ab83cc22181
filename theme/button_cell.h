// Push buttons.  TDWButtonCell draws a themed push button: the plain look from
// the theme's "Button" section, or, for the button whose key equivalent is
// Return, the default look from "Default Button" (which still takes its font,
// corner radius, disabled alpha, drop shadow and pressed overlay from
// "Button").  TDWGoldButtonCell draws a gold button from constants alone.
// TDWButton and TDWGoldButton are the widgets that draw with them.
#pragma once

#include <QPushButton>
#include <optional>

#include "theme/cell_kit.h"
#include "theme/control_slot.h"

namespace ludmark {

// Button types as window layouts give them; only the check-box type changes a drawing.
inline constexpr unsigned kSwitchButton = 3;
inline constexpr unsigned kMomentaryPushInButton = 7;

// The values a TDWButtonCell draws with, named as the theme properties.
struct ButtonThemeValues {
    std::optional<QColor> TDWButtonBlackGradientBottomColor;  // Button 013
    std::optional<QColor> TDWButtonBlackGradientTopColor;     // Button 014
    std::optional<QColor> TDWButtonBlackHighlightColor;       // Button 012
    std::optional<QFont> TDWButtonTextFont;                   // Window 002 at Button 010
    std::optional<QColor> TDWButtonTextColor;                 // Button 015
    ThemeSize TDWButtonBlackTextShadowOffset;                 // Button 009
    float TDWButtonBlackTextShadowBlurRadius = 0;             // Button 008
    std::optional<QColor> TDWButtonBlackTextShadowColor;      // Button 007
    float TDWButtonDisabledAlpha = 0;                         // Button 006
    float TDWButtonCornerRadius = 0;                          // Button 005
    std::optional<QColor> TDWButtonDropShadowColor;           // Button 004
    float TDWButtonDropShadowBlurRadius = 0;                  // Button 003
    ThemeSize TDWButtonDropShadowOffset;                      // Button 002
    std::optional<QColor> TDWButtonBorderColor;               // Button 001
    std::optional<QColor> TDWButtonHighlightOverlayColor;     // Button 011
    std::optional<QColor> TDWButtonBlueGradientBottomColor;   // Default Button 002
    std::optional<QColor> TDWButtonBlueGradientTopColor;      // Default Button 001
    std::optional<QColor> TDWButtonBlueHighlightColor;        // Default Button 003
    ThemeSize TDWButtonBlueTextShadowOffset;                  // Default Button 005
    float TDWButtonBlueTextShadowBlurRadius = 0;              // Default Button 006
    std::optional<QColor> TDWButtonBlueTextShadowColor;       // Default Button 004
    std::optional<QColor> TDWButtonBlueTextColor;             // Default Button 007
    std::optional<QColor> TDWButtonBlueBorderColor;           // Default Button 008
};

class TDWButtonCell : public Themeable {
   public:
    TDWButtonCell();

    // Reads every value from the current theme, replacing what was held.
    void loadThemeProperties() override;
    ButtonThemeValues& values() { return values_; }
    const ButtonThemeValues& values() const { return values_; }

    // The button's state, as the control keeps it.
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    void setHighlighted(bool on) { highlighted_ = on; }  // held down
    bool isHighlighted() const { return highlighted_; }
    void setBordered(bool on) { bordered_ = on; }
    bool isBordered() const { return bordered_; }
    void setKeyEquivalent(const QString& key) { keyEquivalent_ = key; }
    const QString& keyEquivalent() const { return keyEquivalent_; }
    void setButtonType(unsigned type) { buttonType_ = type; }
    unsigned buttonType() const { return buttonType_; }
    void setTitle(const QString& title) { title_ = title; }
    const QString& title() const { return title_; }

    // The default look: the key equivalent is exactly Return and the type is not the check box.
    bool tdw_shouldDrawBlueButton() const;

    // The whole button on frame: theme re-read, disabled alpha, bezel (when
    // bordered), title, and the pressed overlay over the last bezel.
    void drawWithFrame(Canvas& canvas, const QRectF& frame);
    void drawBezelWithFrame(Canvas& canvas, const QRectF& frame);
    // The title centred in frame, drawn on whole units; returns the unrounded rectangle.
    QRectF drawTitle(Canvas& canvas, const QString& title, const QRectF& frame);
    // The bezel path of the last bezel drawing; none before the first.
    const std::optional<Path>& bezelPath() const { return bezelPath_; }

    // The font the title is drawn in (the theme's, else the platform default).
    QFont titleFont() const;
    void setTextMeasure(TextMeasure measure) { measure_ = std::move(measure); }
    const TextMeasure& textMeasure() const { return measure_; }

   private:
    ButtonThemeValues values_;
    std::optional<Path> bezelPath_;
    bool enabled_ = true;
    bool highlighted_ = false;
    bool bordered_ = true;
    QString keyEquivalent_;
    unsigned buttonType_ = kMomentaryPushInButton;
    QString title_;
    TextMeasure measure_ = defaultTextMeasure();
};

// A gold button, the same in every state: a radial gold fill with a dark glow
// around it, a white outline, a black centred title that wraps.
class TDWGoldButtonCell {
   public:
    static const QColor kLightGold;  // (0.99, 0.88, 0.30)
    static const QColor kDarkGold;   // (0.66, 0.57, 0.18)
    void drawWithFrame(Canvas& canvas, const QRectF& frame, const QString& title, const QFont& font) const;
};

// A themed push button.  Its title is the QPushButton text; the Qt signal
// clicked() is its action.  setKeyEquivalent("\r") (or QPushButton's
// setDefault(true)) gives the default look, and in a dialog Return presses it.
class TDWButton : public QPushButton, public Themeable {
   public:
    explicit TDWButton(const QString& title = {}, QWidget* parent = nullptr);
    ~TDWButton() override;
    TDWButton(const TDWButton&) = delete;
    TDWButton& operator=(const TDWButton&) = delete;

    // "\r" when set so or when the button is the default button.
    QString keyEquivalent() const;
    void setKeyEquivalent(const QString& key);
    void setButtonType(unsigned type) { cell_.setButtonType(type); }
    void setBordered(bool on);

    TDWButtonCell& cell() { return cell_; }
    void loadThemeProperties() override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The button as the core reaches it (its title), and its registration.
    platform::Control& control() { return control_; }
    ControlSlot& slot() { return slot_; }

   protected:
    void paintEvent(QPaintEvent* event) override;

   private:
    void syncCell();

    TDWButtonCell cell_;
    QString keyEquivalent_;
    TitledControl control_;
    ControlSlot slot_{control_};
};

class TDWGoldButton : public QPushButton {
   public:
    explicit TDWGoldButton(const QString& title = {}, QWidget* parent = nullptr);
    QSize sizeHint() const override;

   protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace ludmark
