// The text page of the main window: the human-readable text on or off, its
// font (the bar font "LudmarkAB" first, then every installed font by its
// PostScript name) and size, bold, alignment, condensed spacing or tracking,
// flush guard bars, text above the code, the baseline offset with its sign.
//
// Each box shows and flips one setting: "Font Text" is textAsFont, "Drawn
// Bars" only shows non_drawn (nothing here changes it), and "Auto" is the
// automatic text size (on while customTeSize is 0).
#pragma once

#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "windows/pane_kit.h"

namespace ludmark::windows {

class TextView final : public QWidget {
   public:
    // fonts: the installed fonts' names for the font pop-up, after the bar font.
    explicit TextView(QWidget* parent, const std::vector<std::string>& fonts);

    TDWCheckBox* ShowTextCheck() const { return ShowTextCheck_; }
    TDWCheckBox* StyledTextCheck() const { return StyledTextCheck_; }
    PanePopUp* FontPopup() const { return FontPopup_; }
    TDWTextScrollView* SizeField() const { return SizeField_; }
    PanePopUp* SizePopup() const { return SizePopup_; }
    TDWCheckBox* AutoSizeCheck() const { return AutoSizeCheck_; }
    TDWCheckBox* BoldCheck() const { return BoldCheck_; }
    PanePopUp* AlignPopup() const { return AlignPopup_; }
    TDWCheckBox* CondenseSpacingCheck() const { return CondenseSpacingCheck_; }
    TDWCheckBox* FlushCheck() const { return FlushCheck_; }
    TDWCheckBox* DrawnCheck() const { return DrawnCheck_; }
    TDWCheckBox* TextAboveCheck() const { return TextAboveCheck_; }
    TDWTextScrollView* BaselineField() const { return BaselineField_; }
    PanePopUp* BaselinePopup() const { return BaselinePopup_; }
    TDWCheckBox* TrackCheck() const { return TrackCheck_; }
    TDWTextScrollView* TrackField() const { return TrackField_; }

    // The font pop-up: the bar font, then the fonts; titled by fontBelow.
    void awakeFromNib(const std::vector<std::string>& fonts);

    void ShowTextCheckbox();
    void StyledTextCheckBox();  // the automatic size
    void FontPopup(const QString& title);
    void FontSizePopup(std::int32_t tag);
    void BoldCheckbox();
    void AlignmentPopup(std::int32_t tag);
    void CondenseSpacingCheckbox();
    void FlushCheckbox();
    void DrawnCheckbox();  // textAsFont
    void TextAboveCodeCheckbox();
    void BaselinePopup(const QString& title);
    void TrackingCheckbox();

   private:
    TDWCheckBox* ShowTextCheck_;
    TDWCheckBox* StyledTextCheck_;
    PanePopUp* FontPopup_;
    TDWTextScrollView* SizeField_;
    PanePopUp* SizePopup_;
    TDWCheckBox* AutoSizeCheck_;
    TDWCheckBox* BoldCheck_;
    PanePopUp* AlignPopup_;
    TDWCheckBox* CondenseSpacingCheck_;
    TDWCheckBox* FlushCheck_;
    TDWCheckBox* DrawnCheck_;
    TDWCheckBox* TextAboveCheck_;
    TDWTextScrollView* BaselineField_;
    PanePopUp* BaselinePopup_;
    TDWCheckBox* TrackCheck_;
    TDWTextScrollView* TrackField_;
};

}  // namespace ludmark::windows
