// The themed entry field: a host without scroll bars that owns one TdwTextView
// and draws the field's body around it from the theme (background, border,
// inner glow, inner shadow, drop-shadow line).  Given a FieldTag the core
// knows, it registers with the control registry, so the core's field
// operations (TESetText, TEKey, GetWindowText ...) act on it.
#pragma once

#include <QColor>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <utility>

#include "platform/controls.h"
#include "theme/canvas.h"
#include "theme/theme_manager.h"

namespace ludmark {

class TdwTextView;
class TDWTextScrollView;

// The field as the core sees it: UTF-8 text and byte ranges.
class TextFieldControl final : public platform::Control {
   public:
    explicit TextFieldControl(TDWTextScrollView& host) : host_(host) {}
    std::string text() const override;
    void setText(std::string_view utf8) override;
    std::string title() const override { return text(); }
    void setTitle(std::string_view) override {}
    platform::TextRange selection() const override;
    void setSelection(platform::TextRange range) override;
    void replaceSelection(std::string_view utf8) override;
    bool enabled() const override;
    void setEnabled(bool on) override;

   private:
    TDWTextScrollView& host_;
};

class TDWTextScrollView : public QWidget, public Themeable {
   public:
    explicit TDWTextScrollView(QWidget* parent = nullptr);
    ~TDWTextScrollView() override;
    TDWTextScrollView(const TDWTextScrollView&) = delete;
    TDWTextScrollView& operator=(const TDWTextScrollView&) = delete;

    // Layout attributes, set before the field wakes (awakeFromNib).
    bool SingleLineMode() const { return singleLineMode_; }
    void setSingleLineMode(bool on) { singleLineMode_ = on; }
    const QString& DefaultText() const { return defaultText_; }
    void setDefaultText(const QString& text) { defaultText_ = text; }
    int FieldType() const { return fieldType_; }
    void setFieldType(int type) { fieldType_ = type; }
    int MaxLength() const { return maxLength_; }
    void setMaxLength(int n) { maxLength_ = n; }
    int DecimalPlaces() const { return decimalPlaces_; }
    void setDecimalPlaces(int n) { decimalPlaces_ = n; }
    int MaxValue() const { return maxValue_; }
    void setMaxValue(int n) { maxValue_ = n; }
    std::int32_t FieldTag() const { return fieldTag_; }
    // Also registers the field under the number (when the core knows it) with
    // the control registry in use.
    void setFieldTag(std::int32_t tag);

    // Wakes the field: makes the text view (once).
    void awakeFromNib() { loadTextView(); }
    void loadTextView();
    TdwTextView* textView() const { return textView_; }

    QString stringValue() const;
    // The whole text (a null string means ""); makes the text view first when needed.
    void setStringValue(const QString& text);
    void selectAll();
    // Location and length in UTF-16 units.
    std::pair<int, int> selectedRange() const;

    void loadThemeProperties() override;
    // The body on bounds (the whole field, whatever part is being redrawn).
    void drawBody(Canvas& canvas, const QRectF& bounds);

    const std::optional<QColor>& TDWTextFieldBackgroundColor() const { return background_; }
    const std::optional<QColor>& TDWTextFieldDropShadowColor() const { return dropShadow_; }
    const std::optional<QColor>& TDWTextFieldBorderColour() const { return border_; }
    float TDWTextFieldDisabledAlpha() const { return disabledAlpha_; }
    float TDWTextFieldBorderSize() const { return borderSize_; }

    platform::Control& control() { return control_; }

   protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

   private:
    void placeTextView();
    void unregister();

    bool singleLineMode_ = false;
    QString defaultText_;
    int fieldType_ = -999;
    int maxLength_ = 0;
    int decimalPlaces_ = 0;
    int maxValue_ = 0;
    std::int32_t fieldTag_ = 0;
    TdwTextView* textView_ = nullptr;

    std::optional<QColor> background_;
    std::optional<QColor> glow_;
    ThemeSize glowOffset_;
    float glowBlur_ = 0;
    std::optional<QColor> dropShadow_;
    std::optional<QColor> innerShadow_;
    ThemeSize innerShadowOffset_;
    float innerShadowBlur_ = 0;
    float disabledAlpha_ = 0;
    std::optional<QColor> border_;
    float borderSize_ = 0;

    TextFieldControl control_{*this};
    platform::ControlRegistry* registry_ = nullptr;
};

}  // namespace ludmark
