/*
 * Resolves a dialog item number to a live control in two steps: the constant table turns the
 * number into a pane and an outlet name, and a registry turns that pair into the control
 * registered there. Layout code fills the registry by pair or by number, and both ways end in the
 * same map, so a control added one way is found the other way. The registry holds plain pointers,
 * so a control has to be removed before it is destroyed.
 */
#include "platform/controls.h"

#include <array>

#include "platform/services.h"

namespace ludmark::platform {

namespace {

using enum ControlKind;
using enum Pane;

// Numbers the core uses for the main window's controls, then the coupon form's.
constexpr std::array kItems = std::to_array<ItemEntry>({
    {14, SerialScreen, "TypePopup", PopUp},
    {22, ImportScreen, "FormatPopup", PopUp},
    {23, ImportScreen, "ReadableFromPopup", PopUp},
    {100, EntryScreen, "BarcodeTypePopup", PopUp},
    {101, EntryScreen, "ExportToPopup", PopUp},
    {102, EntryScreen, "BWRPopup", PopUp},
    {103, EntryScreen, "WidthPopup", PopUp},
    {104, EntryScreen, "HeightPopup", PopUp},
    {105, OptionsScreen, "WidthPopup", PopUp},
    {106, LinesScreen, "LinePopup", PopUp},
    {107, TextScreen, "FontPopup", PopUp},
    {108, TextScreen, "AlignPopup", PopUp},
    {109, TextScreen, "SizePopup", PopUp},
    {110, TextScreen, "BaselinePopup", PopUp},
    {111, ColourScreen, "ColourPopup", PopUp},
    {112, LinesScreen, "ColourPopup", PopUp},
    {229, LinesScreen, "ColourLabel", Label},
    {230, ColourScreen, "ColourLabel", Label},
    {400, LinesScreen, "KeyLineVerifierLabel", Label},
    {401, LinesScreen, "CyanLineVerifierLabel", Label},
    {513, SerialScreen, "TypePopup", PopUp},
    {1021, EntryScreen, "BWRPopup", PopUp},
    {1031, EntryScreen, "WidthToggle", Button},
    {1041, EntryScreen, "HeightToggle", Button},
    {255001, EntryScreen, "AddOnField", Field},
    {255002, EntryScreen, "CodeField", Field},
    {255003, EntryScreen, "WidthField", Field},
    {255004, EntryScreen, "HeightField", Field},
    {255005, EntryScreen, "BWRField", Field},
    {255010, SerialScreen, "StartField", Field},
    {255011, SerialScreen, "EndField", Field},
    {255012, SerialScreen, "StepField", Field},
    {255013, SerialScreen, "DataLengthField", Field},
    {255016, SerialScreen, "PrefixField", Field},
    {255017, SerialScreen, "SuffixField", Field},
    {255018, SerialScreen, "RepeatField", Field},
    {255021, ImportScreen, "FileNameField", Field},
    {255024, ImportScreen, "ItemsField", Field},
    {255025, ImportScreen, "StartAtField", Field},
    {255026, ImportScreen, "DataLengthField", Field},
    {255027, ImportScreen, "ItemForNameField", Field},
    {255028, ImportScreen, "GetHowManyField", Field},
    {255030, TextScreen, "SizeField", Field},
    {255031, OptionsScreen, "WidthField", Field},
    {255032, OptionsScreen, "NegGripField", Field},
    {255033, TextScreen, "BaselineField", Field},
    {255035, TextScreen, "TrackField", Field},
    {255050, LinesScreen, "LineField", Field},
    {255220, LinesScreen, "BlackField", Field},
    {255221, ColourScreen, "BlackField", Field},
    {255223, LinesScreen, "YellowField", Field},
    {255224, ColourScreen, "YellowField", Field},
    {255225, LinesScreen, "MagentaField", Field},
    {255226, ColourScreen, "MagentaField", Field},
    {255227, LinesScreen, "CyanField", Field},
    {255228, ColourScreen, "CyanField", Field},
    {255313, OptionsScreen, "InsetField", Field},
    {255314, OptionsScreen, "ExtraMarginField", Field},
    {255315, OptionsScreen, "ExtraBlocksField", Field},
    // The coupon form, in the order of its outlets.
    {256001, CouponWin, "applicationIdentifier", CouponText},
    {256002, CouponWin, "primaryCoPrefix", CouponText},
    {256003, CouponWin, "offerCode", CouponText},
    {256004, CouponWin, "savingValue", CouponText},
    {256005, CouponWin, "primaryPurchaseRequirement", CouponText},
    {256006, CouponWin, "primaryPurchaseReqCode", PopUp},
    {256007, CouponWin, "primaryPurchaseFamilyCode", CouponText},
    {256008, CouponWin, "additionalPurchaseRulesCode", PopUp},
    {256009, CouponWin, "secondPurchaseRequirement", CouponText},
    {256010, CouponWin, "secondPurchaseReqCode", PopUp},
    {256011, CouponWin, "secondPurchaseFamilyCode", CouponText},
    {256012, CouponWin, "secondCompanyPrefix", CouponText},
    {256013, CouponWin, "thirdPurchaseRequirement", CouponText},
    {256014, CouponWin, "thirdPurchaseReqCode", PopUp},
    {256015, CouponWin, "thirdPurchaseFamilyCode", CouponText},
    {256016, CouponWin, "thirdCompanyPrefix", CouponText},
    {256017, CouponWin, "expiryDate", CouponText},
    {256018, CouponWin, "startDate", CouponText},
    {256019, CouponWin, "serialNumber", CouponText},
    {256020, CouponWin, "retailerCoPrefix", CouponText},
    {256021, CouponWin, "saveValueCode", PopUp},
    {256022, CouponWin, "appliesToWhichItem", PopUp},
    {256023, CouponWin, "storeCoupon", PopUp},
    {256024, CouponWin, "dontMultiplyFlag", PopUp},
});

// Both ends belong to the range. couponField tests against these two bounds and not against the
// pane, so they have to move along with the coupon rows of the table.
constexpr DialogItemNumber kFirstCoupon = 256001;
constexpr DialogItemNumber kLastCoupon = 256024;

}  // namespace

std::span<const ItemEntry> itemTable() {
    return kItems;
}

// A linear search that stops at the first row with the number. The rows are constants, so the
// returned pointer stays valid for the whole run and callers need not copy the row.
const ItemEntry* itemEntry(DialogItemNumber number) {
    for (const ItemEntry& row : kItems) {
        if (row.number == number) return &row;
    }
    return nullptr;
}

// The pane is part of the key because outlet names repeat: "WidthPopup" exists on EntryScreen
// (103) and on OptionsScreen (105). Adding a second control under the same pair replaces the first
// one without notice.
void ControlRegistry::add(Pane pane, std::string_view outlet, Control& control) {
    controls_.insert_or_assign({pane, std::string(outlet)}, &control);
}

// The control is stored under the outlet and not under the number. Registering it as 14 therefore
// makes it reachable as 513 too, since both rows name the TypePopup of SerialScreen.
bool ControlRegistry::add(DialogItemNumber number, Control& control) {
    const ItemEntry* row = itemEntry(number);
    if (!row) return false;
    add(row->pane, row->outlet, control);
    return true;
}

// Searches by the control's address, so it drops each entry of a control that was registered under
// several outlets. If another control has since taken over one of its outlets, that newer entry
// stays. Removing a control that was not registered does nothing.
void ControlRegistry::remove(const Control& control) {
    std::erase_if(controls_, [&](const auto& kv) { return kv.second == &control; });
}

// Uses find and not the map's operator[], which would leave a null entry behind for each outlet
// that was asked for and not registered.
Control* ControlRegistry::find(Pane pane, std::string_view outlet) const {
    auto it = controls_.find({pane, std::string(outlet)});
    return it == controls_.end() ? nullptr : it->second;
}

// Null has two causes that the caller can't tell apart here: the number has no row, or its row's
// outlet has no control at the moment. itemEntry answers the first question alone.
Control* ControlRegistry::field(DialogItemNumber number) const {
    const ItemEntry* row = itemEntry(number);
    return row ? find(row->pane, row->outlet) : nullptr;
}

// A main window number such as 255002 gives null here even while its control is registered,
// whereas field would return it.
Control* ControlRegistry::couponField(DialogItemNumber number) const {
    if (number < kFirstCoupon || number > kLastCoupon) return nullptr;
    return field(number);
}

ControlRegistry& defaultControls() {
    static ControlRegistry none;
    return none;
}

// The installed registry is looked up afresh on each call, so installing another one takes effect
// at once. Controls registered before the switch stay in the registry they were added to and are
// not carried over.
ControlRegistry& controls() {
    ControlRegistry* installed = platformServices().controls;
    return installed ? *installed : defaultControls();
}

}  // namespace ludmark::platform
