/*
 * Builds the text page's controls and turns clicks and choices into changes of the shared design
 * ds. A handler changes its setting, directly or through ProcessMenu, updates boxes that depend on
 * it, and ends in storeAndShow. Fields and pop-ups also carry item numbers, by which the toolbox
 * calls reach them. The constructor fills the font list last, once the font pop-up is registered.
 */
#include "windows/text_pane.h"

#include <cmath>
#include <string>

#include "render/build_cycle.h"
#include "shell/text_buffer.h"
#include "shell/toolbox.h"
#include "symbology/core/design_state.h"
#include "symbology/core/label_store.h"
#include "windows/app_delegate.h"
#include "windows/pane_mirror.h"

namespace ludmark::windows {

namespace {

constexpr std::string_view kPane = "TextView";
constexpr const char* kBarFontName = "LudmarkAB";

// Handlers call this last, after ds holds the new setting, so that what is stored and redrawn
// already includes the change.
void storeAndShow() {
    setItemDataSelItems(40);
    doUpdate();
}

}  // namespace

TextView::TextView(QWidget* parent, const std::vector<std::string>& fonts) : QWidget(parent) {
    setObjectName(QStringLiteral("TextScreen"));
    ShowTextCheck_ =
        paneCheck(this, kPane, "ShowTextCheck", QStringLiteral("Show Text"), [this] { ShowTextCheckbox(); });
    StyledTextCheck_ =
        paneCheck(this, kPane, "StyledTextCheck", QStringLiteral("Font Text"), [this] { DrawnCheckbox(); });
    FontPopup_ =
        panePopUp(this, kPane, "FontPopup", {}, [this](int, const QString& title) { FontPopup(title); });
    // awakeFromNib titles this pop-up through the same number, so it must be registered before the
    // constructor's last line.
    FontPopup_->paneSlot().registerAs(107);
    paneLabel(this, kPane, "SizeLabel", QStringLiteral("Size"));
    SizeField_ = paneField(this, kPane, "SizeField", 255030);
    // Menu 148: text sizes in points.
    SizePopup_ = panePopUp(this, kPane, "SizePopup",
                           {{"8", 14801},
                            {"10", 14802},
                            {"12", 14803},
                            {"14", 14804},
                            {"18", 14805},
                            {"24", 14806},
                            {"48", 14807},
                            {"72", 14808},
                            {"127", 14809}},
                           [this](int tag, const QString&) { FontSizePopup(tag); });
    SizePopup_->paneSlot().registerAs(109);
    SizePopup_->showTitle(QStringLiteral("pts"));
    AutoSizeCheck_ =
        paneCheck(this, kPane, "AutoSizeCheck", QStringLiteral("Auto"), [this] { StyledTextCheckBox(); });
    BoldCheck_ = paneCheck(this, kPane, "BoldCheck", QStringLiteral("Bold"), [this] { BoldCheckbox(); });
    // Menu 135: the alignments.
    AlignPopup_ = panePopUp(this, kPane, "AlignPopup", {{"Left", 13501}, {"Center", 13502}, {"Right", 13503}},
                            [this](int tag, const QString&) { AlignmentPopup(tag); });
    AlignPopup_->paneSlot().registerAs(108);
    CondenseSpacingCheck_ = paneCheck(this, kPane, "CondenseSpacingCheck", QStringLiteral("Condense"),
                                      [this] { CondenseSpacingCheckbox(); });
    FlushCheck_ = paneCheck(this, kPane, "FlushCheck", QStringLiteral("Flush"), [this] { FlushCheckbox(); });
    // Shows non_drawn only: the bars are drawn unless the export kind says otherwise.
    DrawnCheck_ = paneCheck(this, kPane, "DrawnCheck", QStringLiteral("Drawn"),
                            [this] { setChecked(DrawnCheck_, ds.non_drawn == 0); });
    // A click only runs the lambda, which sets the tick back from non_drawn. Without focus the
    // keyboard does not stop here either.
    DrawnCheck_->setFocusPolicy(Qt::NoFocus);
    TextAboveCheck_ = paneCheck(this, kPane, "TextAboveCheck", QStringLiteral("Text Above"),
                                [this] { TextAboveCodeCheckbox(); });
    paneLabel(this, kPane, "BaselineLabel", QStringLiteral("Baseline"));
    BaselineField_ = paneField(this, kPane, "BaselineField", 255033);
    BaselinePopup_ = panePopUp(this, kPane, "BaselinePopup", {{"+", 15401}, {"-", 15402}},
                               [this](int, const QString& title) { BaselinePopup(title); });
    BaselinePopup_->paneSlot().registerAs(110);
    TrackCheck_ =
        paneCheck(this, kPane, "TrackCheck", QStringLiteral("Track"), [this] { TrackingCheckbox(); });
    TrackField_ = paneField(this, kPane, "TrackField", 255035);
    paneLabel(this, kPane, "TrackLabel", QStringLiteral("pts"));
    awakeFromNib(fonts);
}

void TextView::awakeFromNib(const std::vector<std::string>& fonts) {
    // Cleared first, so a second call rebuilds the list instead of doubling it. All items share
    // tag 0, since the handler goes by the title alone.
    FontPopup_->clear();
    FontPopup_->addItem(QString::fromUtf8(kBarFontName), 0);
    for (const std::string& name : fonts)
        if (name != kBarFontName) FontPopup_->addItem(QString::fromStdString(name), 0);
    // Each name whole in its item's tool tip too, should the list be cut by the screen.
    for (int i = 0; i < FontPopup_->count(); ++i)
        FontPopup_->setItemData(i, FontPopup_->itemText(i), Qt::ToolTipRole);
    const std::string title(pstrView(ds.fontBelow));
    TESetPopup(title.c_str(), static_cast<std::int64_t>(title.size()), 107);
}

void TextView::ShowTextCheckbox() {
    ds.human ^= 1;
    setChecked(ShowTextCheck_, ds.human == 1);  // a one-line text (4) shows as off
    storeAndShow();
}

void TextView::StyledTextCheckBox() {
    // Leaving automatic takes a tenth of Siz, cut to a whole number: Siz 125 gives 12. A Siz below
    // 10 gives 0, which means automatic again, so the field's text is taken from the stored
    // result.
    ds.customTeSize = ds.customTeSize == 0 ? static_cast<std::int32_t>(10.0 * ds.Siz / 100.0) : 0;
    const std::string text = ds.customTeSize == 0 ? std::string("auto") : formatInt(ds.customTeSize);
    TESetText(text.c_str(), static_cast<std::int64_t>(text.size()), 255030);
    showAutoTextSize();
    storeAndShow();
}

void TextView::FontPopup(const QString& title) {
    const std::string name = title.toStdString();
    pstrSet(ds.fontBelow, name);  // at most 255 bytes, never inside a character
    // Compares the stored name, not the chosen title, as pstrSet may have shortened it. The bar
    // font gives 0, any other font 1.
    ds.textAsFont = pstrView(ds.fontBelow) == kBarFontName ? 0 : 1;
    setChecked(StyledTextCheck_, ds.textAsFont == 1);
    storeAndShow();
}

void TextView::FontSizePopup(std::int32_t tag) {
    ProcessMenu(tag);
    SizePopup_->showTitle(QStringLiteral("pts"));
    showAutoTextSize();
    storeAndShow();
}

void TextView::BoldCheckbox() {
    // Only the lowest bit flips; other bits in TEface stay.
    ds.TEface ^= 1;
    storeAndShow();
}

void TextView::AlignmentPopup(std::int32_t tag) {
    ProcessMenu(tag);
    storeAndShow();
}

void TextView::CondenseSpacingCheckbox() {
    // strip_extra is 0 for neither box, 1 for condensing and 2 for tracking, so both boxes are set
    // from it. From 2, a click here gives 0, not 1: tracking goes off, and condensing needs a
    // second click.
    ds.strip_extra = ds.strip_extra == 0 ? 1 : 0;
    setChecked(CondenseSpacingCheck_, ds.strip_extra == 1);
    setChecked(TrackCheck_, ds.strip_extra == 2);
    storeAndShow();
}

void TextView::FlushCheckbox() {
    ds.flushBars ^= 1;
    storeAndShow();
}

void TextView::DrawnCheckbox() {
    ds.textAsFont ^= 1;
    setChecked(StyledTextCheck_, ds.textAsFont == 1);
    storeAndShow();
}

void TextView::TextAboveCodeCheckbox() {
    ds.attTop ^= 1;
    storeAndShow();
}

void TextView::BaselinePopup(const QString& title) {
    const double magnitude = std::fabs(ds.gBaseAdjust);
    // Only the sign changes: 3 with "-" becomes -3, and "-" again leaves it at -3, because the
    // magnitude is taken first.
    ds.gBaseAdjust = title == QStringLiteral("+") ? magnitude : -magnitude;
    storeAndShow();
}

void TextView::TrackingCheckbox() {
    // The counterpart of CondenseSpacingCheckbox: 0 goes to 2, while 1 or 2 goes back to 0, so one
    // click never swaps condensing for tracking.
    ds.strip_extra = ds.strip_extra == 0 ? 2 : 0;
    setChecked(CondenseSpacingCheck_, ds.strip_extra == 1);
    setChecked(TrackCheck_, ds.strip_extra == 2);
    storeAndShow();
}

}  // namespace ludmark::windows
