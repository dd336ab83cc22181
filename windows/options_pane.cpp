/*
 * Builds the options page and turns each click on it into a change of the shared design state ds.
 * Most handlers change their fields of ds first, call a helper where the change needs one, and end
 * in storeAndShow, which stores the label item and then rebuilds the preview. The line-width
 * pop-up instead hands its tag to ProcessMenu. The three bearer-style boxes share two flags,
 * ds.para and ds.end_bars, so their handlers also untick one another.
 */
#include "windows/options_pane.h"

#include "render/build_cycle.h"
#include "symbology/core/design_state.h"
#include "symbology/core/label_store.h"
#include "windows/app_delegate.h"
#include "windows/pane_mirror.h"

namespace ludmark::windows {

namespace {

constexpr std::string_view kPane = "OptionsView";

// A box or bearer line of 4.8 mm, in points.
constexpr double kDefaultLine = 13.606302;

// Call it last in a handler, once ds holds its final values: it stores first and refreshes second.
void storeAndShow() {
    setItemDataSelItems(40);
    doUpdate();
}

}  // namespace

OptionsView::OptionsView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("OptionsScreen"));
    HGaugesCheck_ =
        paneCheck(this, kPane, "HGaugesCheck", QStringLiteral("H Gauges"), [this] { clickHGauges(); });
    // Parented to the pane, so Qt deletes it with the pane; the member is a plain pointer that
    // must not be deleted by hand.
    HGaugesSeg_ = new TDWSegmentedControl(this);
    placeControl(HGaugesSeg_, kPane, "HGaugesSeg");
    HGaugesSeg_->setSegmentCount(3);
    HGaugesSeg_->setLabel(0, QStringLiteral("Top"));
    HGaugesSeg_->setLabel(1, QStringLiteral("Mid"));
    HGaugesSeg_->setLabel(2, QStringLiteral("Low"));
    HGaugesSeg_->setAction([this](int segment) { clickHPosition(segment); });
    MarginsCheck_ = paneCheck(this, kPane, "MarginsCheck", QStringLiteral("Light Margin Indicators"),
                              [this] { clickMargins(); });
    CutsCheck_ = paneCheck(this, kPane, "CutsCheck", QStringLiteral("Cut Marks"), [this] { clickCuts(); });
    TransparentCheck_ = paneCheck(this, kPane, "TransparentCheck", QStringLiteral("Transparent"),
                                  [this] { clickTransparent(); });
    paneLabel(this, kPane, "NegGripLabel", QStringLiteral("Neg. Grip"));
    NegGripField_ = paneField(this, kPane, "NegGripField", 255032);
    paneLabel(this, kPane, "NegGripMicronsLabel", QStringLiteral("\u00B5m"));
    DrawLineCheck_ =
        paneCheck(this, kPane, "DrawLineCheck", QStringLiteral("Box / Bearer Line"), [this] { clickLine(); });
    paneLabel(this, kPane, "WidthLabel", QStringLiteral("Line Width"));
    WidthField_ = paneField(this, kPane, "WidthField", 255031);
    // Menu 147: line widths in points.
    WidthPopup_ = panePopUp(this, kPane, "WidthPopup",
                            {{"1", 14701},
                             {"2", 14702},
                             {"3", 14703},
                             {"4", 14704},
                             {"6", 14705},
                             {"8", 14706},
                             {"14", 14707},
                             {"255", 14708}},
                            [this](int tag, const QString&) { LineWidthPopup(tag); });
    WidthPopup_->paneSlot().registerAs(105);
    // A fixed title in place of a width; LineWidthPopup sets it again after each choice.
    WidthPopup_->showTitle(QStringLiteral("pts"));
    ParallelCheck_ =
        paneCheck(this, kPane, "ParallelCheck", QStringLiteral("Parallel"), [this] { clickPara(); });
    EndBarsCheck_ =
        paneCheck(this, kPane, "EndBarsCheck", QStringLiteral("End Bars"), [this] { clickEndBars(); });
    TopBarCheck_ =
        paneCheck(this, kPane, "TopBarCheck", QStringLiteral("Top Bar"), [this] { clickTopBar(); });
    DrawAboveTextCheck_ = paneCheck(this, kPane, "DrawAboveTextCheck", QStringLiteral("Line Above"),
                                    [this] { clickDrawBoveText(); });
    paneLabel(this, kPane, "InsetLabel", QStringLiteral("Inset"));
    InsetField_ = paneField(this, kPane, "InsetField", 255313);
    paneLabel(this, kPane, "InsetPtsLabel", QStringLiteral("pts"));
    paneLabel(this, kPane, "ExtraMarginLabel", QStringLiteral("Extra Margin"));
    ExtraMarginField_ = paneField(this, kPane, "ExtraMarginField", 255314);
    paneLabel(this, kPane, "ExtraBlocksLabel", QStringLiteral("Quiet Blocks"));
    ExtraBlocksField_ = paneField(this, kPane, "ExtraBlocksField", 255315);
}

void OptionsView::clickHGauges() {
    // Toggles between 0 and 2; any other nonzero value also goes to 0.
    ds.Hgauge = ds.Hgauge == 0 ? 2 : 0;
    storeAndShow();
}

// The stored code is not the segment index: Top (0) stores 1, Mid (1) stores 0 and Low (2) stores
// 2. Any other index leaves ds.HgaugeJ as it was, yet still stores and refreshes.
void OptionsView::clickHPosition(int segment) {
    switch (segment) {
        case 0:
            ds.HgaugeJ = 1;
            break;
        case 1:
            ds.HgaugeJ = 0;
            break;
        case 2:
            ds.HgaugeJ = 2;
            break;
        default:
            break;
    }
    storeAndShow();
}

void OptionsView::clickMargins() {
    // Flips the lowest bit only, so 0 and 1 alternate.
    ds.non_light ^= 1;
    storeAndShow();
}

void OptionsView::clickCuts() {
    // Cut marks reserve 10 points of inset; without them only the remainder stays.
    if (ds.cutMarks != 1) {
        ds.cutMarks = 1;
        ds.insetAmount += kCutMarksInset;
    } else {
        ds.cutMarks = 0;
        // An inset of 4 becomes 14 with marks and 4 again without; one of 12 becomes 22 and then
        // 2, because the remainder drops every whole ten.
        ds.insetAmount %= kCutMarksInset;
    }
    storeAndShow();
}

void OptionsView::clickTransparent() {
    doTransparent();
    storeAndShow();
}

void OptionsView::clickLine() {
    // The old ds.line is tested before either field is written, so both get the same new value: 0
    // if a line was set, else 4.8 / 25.4 * 72 = 13.606 points.
    ds.line = ds.gline = ds.line != 0 ? 0.0 : kDefaultLine;
    doLineSize(ds.line);
    storeAndShow();
}

// The bearer style is the pair (para, end_bars): parallel is 1,0, end bars 0,1, top bar 1,1 and
// none 0,0. Keep the three handlers in step when changing one.
void OptionsView::clickPara() {
    // Cleared before the box is read, so unticking it leaves 0,0.
    ds.para = ds.end_bars = 0;
    if (ParallelCheck_->isChecked()) {
        setChecked(EndBarsCheck_, false);
        setChecked(TopBarCheck_, false);
        ds.para = 1;
    }
    // Runs after both flags are set and before the item is stored.
    doLineFormat();
    storeAndShow();
}

void OptionsView::clickEndBars() {
    ds.para = ds.end_bars = 0;
    if (EndBarsCheck_->isChecked()) {
        setChecked(ParallelCheck_, false);
        setChecked(TopBarCheck_, false);
        ds.end_bars = 1;
    }
    doLineFormat();
    storeAndShow();
}

void OptionsView::clickTopBar() {
    const bool on = TopBarCheck_->isChecked();
    // Top bar is the one style that sets both flags, so neither flag alone tells which box is
    // ticked.
    ds.para = ds.end_bars = on ? 1 : 0;
    if (on) {
        setChecked(ParallelCheck_, false);
        setChecked(EndBarsCheck_, false);
    }
    doLineFormat();
    storeAndShow();
}

void OptionsView::clickDrawBoveText() {
    ds.AboveHu ^= 1;
    storeAndShow();
}

void OptionsView::LineWidthPopup(std::int32_t tag) {
    ProcessMenu(tag);
    WidthPopup_->showTitle(QStringLiteral("pts"));
}

}  // namespace ludmark::windows
