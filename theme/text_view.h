// The text view inside every themed entry field.  It does not simply edit its
// text: each key of a field that is not plain text goes to the installed
// FieldKeyRouter, which the windows set up to hand it to the core by the
// field's dialog item number (FieldTag), so the code type's keystroke filter,
// the numeric filter or Generate decide what happens.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QTextEdit>
#include <cstdint>
#include <functional>
#include <optional>

#include "theme/theme_manager.h"

namespace ludmark {

// FieldType values.
inline constexpr int kFieldPlain = -999;  // every key to the standard text handling
inline constexpr int kFieldRouted = 0;    // routed by FieldTag
inline constexpr int kFieldLimited = 1;   // plain text up to MaxLength characters

// A paste enters at most this many bytes (the largest field buffer of the core).
inline constexpr int kPasteLimitBytes = 2047;

// The byte a key reaches the core as, from a Qt key code and the key's text:
// Return and Enter are 13, Backspace and forward Delete 127, a character its
// Mac Roman byte ("£" 163), and a key without a character (or one Mac Roman
// lacks) 0.
int macKeyByte(int qtKey, const QString& text);

class TdwTextView;

// What an entry field does beyond plain editing.  This base is the themed
// controls' own behaviour (no core behind them): a routed field edits its text
// the platform's way, a limited one stops at MaxLength, Return does nothing.
// The windows install one that routes keys, clicks and a field's exit to the core.
class FieldKeyRouter {
   public:
    enum class Key {
        Handled,  // a command (Return, Delete) or a key the field ignores
        Entered,  // a character went its field's way (it may have been refused)
        Refused,  // refused at the length limit: a paste stops there
    };
    enum class Click {
        Taken,      // the router acted on it; the text view does nothing more
        Standard,   // the platform's click (the caret goes where it lands)
        SelectAll,  // the click selects the whole text
    };
    virtual ~FieldKeyRouter() = default;
    // One key (a Mac byte, macKeyByte) for a field that is not plain text;
    // `standard` enters it the platform's way.
    virtual Key key(TdwTextView& view, int ch, const std::function<void()>& standard);
    virtual Click click(TdwTextView& view);
    // Whether a field with this tag takes the keyboard focus.
    virtual bool takesFocus(std::int32_t tag) const;
    // The field was left empty and got its DefaultText back.
    virtual void defaultRestored(TdwTextView& view);
};

// The router in use (the installed one, else the base).
FieldKeyRouter& fieldKeyRouter();
// Installs a router (not owned); nullptr goes back to the base.
void setFieldKeyRouter(FieldKeyRouter* router);

class TdwTextView : public QTextEdit, public Themeable {
   public:
    explicit TdwTextView(QWidget* parent = nullptr);

    bool SingleLineMode() const { return singleLineMode_; }
    void setSingleLineMode(bool on);
    int FieldType() const { return fieldType_; }
    void setFieldType(int type) { fieldType_ = type; }
    int MaxLength() const { return maxLength_; }
    void setMaxLength(int n) { maxLength_ = n; }
    int DecimalPlaces() const { return decimalPlaces_; }
    void setDecimalPlaces(int n) { decimalPlaces_ = n; }
    std::int32_t FieldTag() const { return fieldTag_; }
    void setFieldTag(std::int32_t tag);
    const QString& DefaultText() const { return defaultText_; }
    void setDefaultText(const QString& text) { defaultText_ = text; }

    // Theme values: the text and selection colours are applied, the rest kept.
    const QFont& TDWTextFont() const { return textFont_; }
    const std::optional<QColor>& TDWTextFieldTextColor() const { return textColour_; }
    float TDWTextFieldTextVerticalOffset() const { return verticalOffset_; }
    const std::optional<QColor>& TDWTextFieldTextShadowColor() const { return shadowColour_; }
    ThemeSize TDWTextFieldTextShadowOffset() const { return shadowOffset_; }
    float TDWTextFieldTextShadowBlurRadius() const { return shadowBlur_; }
    const std::optional<QColor>& TDWTextFieldSelectedTextColor() const { return selectedTextColour_; }
    const std::optional<QColor>& TDWTextFieldSelectedTextBackgroundColor() const {
        return selectedBackground_;
    }
    void loadThemeProperties() override;

    QString stringValue() const { return toPlainText(); }
    // Replaces the whole text.
    void setStringNow(const QString& text);
    // The text read as a number (0 when it does not begin with one).
    float floatValue() const;
    double doubleValue() const;
    // Characters in the text (code points).
    int characterCount() const;
    // Room around the text inside the view (the host centres one line).
    void setTextMargins(int left, int top, int right, int bottom) {
        setViewportMargins(left, top, right, bottom);
    }

    // The field left (a real focus move, not the window going inactive): the
    // selection becomes (0, 0) and an empty field gets its DefaultText back.
    void fieldExit();

    // At least `n` characters / exactly one character.
    bool hasAtLeast(int n) const;
    bool hasExactlyOne() const;
    // The limited field's rule: refuses (with a beep) a key that would pass
    // MaxLength, else enters it.
    FieldKeyRouter::Key enterLimited(const std::function<void()>& standard);

   protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

   private:
    // One key (a Mac byte) for a field that is not plain text; `standard`
    // enters it the platform's way.  False when the key was refused at the
    // length limit (a paste stops there).
    bool routeKey(int ch, const std::function<void()>& standard);
    void routeText(QString text);
    void applyTextColour();
    // Every character and what is typed next in colour.
    void recolourText(const QColor& colour);
    // A click that selects the whole text (after this event) instead of placing the caret.
    void clickSelectsAll();
    bool clickHandled();

    bool singleLineMode_ = false;
    int fieldType_ = kFieldPlain;
    int maxLength_ = 0;
    int decimalPlaces_ = 0;
    std::int32_t fieldTag_ = 0;
    QString defaultText_;

    QFont textFont_;
    std::optional<QColor> textColour_;
    float verticalOffset_ = 0;
    std::optional<QColor> shadowColour_;
    ThemeSize shadowOffset_;
    float shadowBlur_ = 0;
    std::optional<QColor> selectedTextColour_;
    std::optional<QColor> selectedBackground_;
};

}  // namespace ludmark
