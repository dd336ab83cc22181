// The text view inside every themed entry field.  It does not simply edit its
// text: each key is handed to the core by the field's dialog item number
// (FieldTag), so the code type's keystroke filter, the numeric filter or
// Generate decide what happens.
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
    void routeByTag(int ch, const std::function<void()>& standard);
    void routeText(QString text);
    void digitsOnly(int ch, const std::function<void()>& standard);
    void dataLength(int ch, const std::function<void()>& standard);
    void applyTextColour();
    bool hasAtLeast(int n) const;
    bool hasExactlyOne() const;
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
