// The options page of the main window: H gauges and their place, light
// margins, cut marks, a transparent background, the box or bearer line with
// its width, the bearer-bar style, a line above the text, the grip, inset,
// extra margin and extra quiet-zone blocks.  Each box flips its setting,
// stores the label item and refreshes the preview.
#pragma once

#include <QWidget>
#include <cstdint>

#include "theme/segmented_control.h"
#include "windows/pane_kit.h"

namespace ludmark::windows {

class OptionsView final : public QWidget {
   public:
    explicit OptionsView(QWidget* parent = nullptr);

    TDWCheckBox* HGaugesCheck() const { return HGaugesCheck_; }
    TDWSegmentedControl* HGaugesSeg() const { return HGaugesSeg_; }
    TDWCheckBox* MarginsCheck() const { return MarginsCheck_; }
    TDWCheckBox* CutsCheck() const { return CutsCheck_; }
    TDWCheckBox* TransparentCheck() const { return TransparentCheck_; }
    TDWTextScrollView* NegGripField() const { return NegGripField_; }
    TDWCheckBox* DrawLineCheck() const { return DrawLineCheck_; }
    TDWTextScrollView* WidthField() const { return WidthField_; }
    PanePopUp* WidthPopup() const { return WidthPopup_; }
    TDWCheckBox* ParallelCheck() const { return ParallelCheck_; }
    TDWCheckBox* TopBarCheck() const { return TopBarCheck_; }
    TDWCheckBox* EndBarsCheck() const { return EndBarsCheck_; }
    TDWCheckBox* DrawAboveTextCheck() const { return DrawAboveTextCheck_; }
    TDWTextScrollView* InsetField() const { return InsetField_; }
    TDWTextScrollView* ExtraMarginField() const { return ExtraMarginField_; }
    TDWTextScrollView* ExtraBlocksField() const { return ExtraBlocksField_; }

    void clickHGauges();
    void clickHPosition(int segment);
    void clickMargins();
    void clickCuts();
    void clickTransparent();
    void clickLine();
    void clickPara();
    void clickEndBars();
    void clickTopBar();
    void clickDrawBoveText();
    void LineWidthPopup(std::int32_t tag);

   private:
    TDWCheckBox* HGaugesCheck_;
    TDWSegmentedControl* HGaugesSeg_;
    TDWCheckBox* MarginsCheck_;
    TDWCheckBox* CutsCheck_;
    TDWCheckBox* TransparentCheck_;
    TDWTextScrollView* NegGripField_;
    TDWCheckBox* DrawLineCheck_;
    TDWTextScrollView* WidthField_;
    PanePopUp* WidthPopup_;
    TDWCheckBox* ParallelCheck_;
    TDWCheckBox* TopBarCheck_;
    TDWCheckBox* EndBarsCheck_;
    TDWCheckBox* DrawAboveTextCheck_;
    TDWTextScrollView* InsetField_;
    TDWTextScrollView* ExtraMarginField_;
    TDWTextScrollView* ExtraBlocksField_;
};

}  // namespace ludmark::windows
