// Pop-up buttons.  TDWPopUpButtonCell draws one from the theme's
// "PopUpButton" section: the push-button bezel, a small downward arrow at the
// right-hand end, and the title, cut at its end when too long.  The text shown
// can be set apart from the chosen item (TDWTextValue).  A cell marked
// InvertText shows its title in yellow bold type on a black pill instead.
// TDWPopUpButton is the widget.
#pragma once

#include <QComboBox>
#include <optional>
#include <span>
#include <string>

#include "theme/cell_kit.h"
#include "theme/control_slot.h"

namespace ludmark {

// The values a TDWPopUpButtonCell draws with, named as the theme properties.
struct PopUpThemeValues {
    std::optional<QColor> TDWPopUpButtonBottomColor;            // 001
    std::optional<QColor> TDWPopUpButtonTopColor;               // 002
    std::optional<QColor> TDWPopUpButtonHighlightColor;         // 003
    std::optional<QFont> TDWTextFont;                           // Window 002 at 007
    std::optional<QColor> TDWPopUpButtonTextColor;              // 008
    ThemeSize TDWPopUpButtonTextShadowOffset;                   // 010
    float TDWPopUpButtonTextShadowBlurRadius = 0;               // 011
    std::optional<QColor> TDWPopUpButtonTextShadowColor;        // 009
    float TDWPopUpButtonDisabledAlpha = 0;                      // 017
    float TDWPopUpButtonCornerRadius = 0;                       // 006
    std::optional<QColor> TDWPopUpButtonDropShadowColor;        // 012
    float TDWPopUpButtonDropShadowBlurRadius = 0;               // 014
    ThemeSize TDWPopUpButtonDropShadowOffset;                   // 013
    std::optional<QColor> TDWPopUpButtonBorderColor;            // 005
    std::optional<QColor> TDWPopUpButtonHighlightOverlayColor;  // 004
    std::optional<QColor> TDWPopUpButtonArrowsColor;            // 015
    float textSize = 0;                                         // 007, for the fonts made from it
};

class TDWPopUpButtonCell : public Themeable {
   public:
    TDWPopUpButtonCell();

    void loadThemeProperties() override;
    PopUpThemeValues& values() { return values_; }
    const PopUpThemeValues& values() const { return values_; }

    // A layout flag: the title in yellow bold on a black pill.
    void setInvertText(bool on) { invertText_ = on; }
    bool InvertText() const { return invertText_; }
    // The text to show instead of the chosen item's title; "" shows the title again.
    void setTDWTextValue(const QString& text) { textValue_ = text; }
    const QString& TDWTextValue() const { return textValue_; }

    // The control's state.
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    void setHighlighted(bool on) { highlighted_ = on; }  // the menu is open
    bool isHighlighted() const { return highlighted_; }
    void setBordered(bool on) { bordered_ = on; }
    void setSelectedTitle(const QString& title) { selectedTitle_ = title; }
    const QString& selectedTitle() const { return selectedTitle_; }
    // TDWTextValue when it holds a text, else the chosen item's title.
    const QString& shownTitle() const;

    // The whole pop-up on frame, inside a control viewWidth wide.
    void drawWithFrame(Canvas& canvas, const QRectF& frame, double viewWidth);
    // The bezel, then the arrow.
    void drawBezelWithFrame(Canvas& canvas, const QRectF& frame);
    // The arrow: a = trunc(w - 14); the triangle (a+8, h/2-2), (a+4, h/2+2),
    // (a, h/2-2), measured from the control's origin.
    void drawPopupArrows(Canvas& canvas, const QRectF& frame);
    // The shown title in frame r; returns its unrounded rectangle.
    QRectF drawTitle(Canvas& canvas, const QRectF& r, double viewWidth);
    // Draws s: centred left of the arrow (x at least 5, width at most V - 22,
    // cut with "…"), or on the InvertText pill.  A title too long for one line
    // in a control high enough for its wrapped lines is wrapped at its words
    // instead, whole.  Returns the unrounded rectangle.
    QRectF drawButtonTitle(Canvas& canvas, const QString& s, const QRectF& r, double viewWidth);
    // Whether drawButtonTitle cuts s (ends it in "…") in frame r of a control viewWidth wide.
    bool titleIsCut(const QString& s, const QRectF& r, double viewWidth) const;
    const std::optional<Path>& bezelPath() const { return bezelPath_; }

    QFont titleFont() const;
    void setTextMeasure(TextMeasure measure) { measure_ = std::move(measure); }
    const TextMeasure& textMeasure() const { return measure_; }

   private:
    // The height of s wrapped at its words left of the arrow, when it is too
    // long for one line and r is high enough for its lines; else 0.
    double titleWrap(const QString& s, const QRectF& r, double viewWidth) const;

    PopUpThemeValues values_;
    std::optional<Path> bezelPath_;
    bool invertText_ = false;
    QString textValue_;
    bool enabled_ = true;
    bool highlighted_ = false;
    bool bordered_ = true;
    QString selectedTitle_;
    TextMeasure measure_ = defaultTextMeasure();
};

class TDWPopUpButton;

// The pop-up as the core sees it: its text is the text shown, its title the chosen item's.
class PopUpControl final : public platform::Control {
   public:
    explicit PopUpControl(TDWPopUpButton& popup) : popup_(popup) {}
    std::string text() const override;
    void setText(std::string_view utf8) override;
    std::string title() const override;
    void setTitle(std::string_view utf8) override;
    platform::TextRange selection() const override { return {}; }
    void setSelection(platform::TextRange) override {}
    void replaceSelection(std::string_view) override {}
    void setItems(std::span<const std::string> titles) override;
    bool enabled() const override;
    void setEnabled(bool on) override;

   private:
    TDWPopUpButton& popup_;
};

// A themed pop-up button.  Items carry their MenuItemTag as item data
// (addItem(title, tag)); the Qt signal activated(int index) is the action.
class TDWPopUpButton : public QComboBox, public Themeable {
   public:
    explicit TDWPopUpButton(QWidget* parent = nullptr);
    ~TDWPopUpButton() override;
    TDWPopUpButton(const TDWPopUpButton&) = delete;
    TDWPopUpButton& operator=(const TDWPopUpButton&) = delete;

    // Shows text in place of the chosen item's title ("" shows the title
    // again) and makes it the tool tip; the chosen item stays.
    void setStringValue(const QString& text);
    // The text shown: its own, else the chosen item's title.
    QString stringValue() const;
    // Chooses the item with this title (adding one when none has it, as a
    // pop-up does) and makes the title the tool tip.
    void setTitle(const QString& title);
    QString title() const { return currentText(); }

    void addItem(const QString& title, int tag);
    using QComboBox::addItem;
    // Replaces the items by titles without tags.
    void setItems(const QStringList& titles);
    // The chosen item's MenuItemTag (0 for none); choose an item by its tag.
    int selectedTag() const;
    bool selectItemWithTag(int tag);

    void setInvertText(bool on);
    // Drawn pressed (the menu opens and closes this too).
    void setHighlighted(bool on);

    TDWPopUpButtonCell& cell() { return cell_; }
    void loadThemeProperties() override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void showPopup() override;
    void hidePopup() override;
    // Whether the title shown is cut at its end; such a title shows whole in
    // a tool tip (unless the pop-up has a tool tip of its own).
    bool titleIsCut() const;
    // What the tool tip shows: its own text, else a cut title whole, else nothing.
    QString toolTipShown() const;

    platform::Control& control() { return control_; }
    ControlSlot& slot() { return slot_; }

   protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

   private:
    TDWPopUpButtonCell cell_;
    PopUpControl control_{*this};
    ControlSlot slot_{control_};
};

}  // namespace ludmark
