// The number table: which pane and outlet each dialog item number stands for.
#include "platform/controls.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/support/fake_field.h"
#include "tests/support/service_helpers.h"

namespace ludmark::platform {
namespace {

// One expected table entry. `number` is the key looked up, and the other three members are what
// the entry found under it must hold.
struct Row {
    DialogItemNumber number;
    Pane pane;
    const char* outlet;
    ControlKind kind;
};

// A sample of the table, typed from the layout of the panes and the coupon form.
const Row kRows[] = {
    {14, Pane::SerialScreen, "TypePopup", ControlKind::PopUp},
    {513, Pane::SerialScreen, "TypePopup", ControlKind::PopUp},
    {22, Pane::ImportScreen, "FormatPopup", ControlKind::PopUp},
    {100, Pane::EntryScreen, "BarcodeTypePopup", ControlKind::PopUp},
    {102, Pane::EntryScreen, "BWRPopup", ControlKind::PopUp},
    {1021, Pane::EntryScreen, "BWRPopup", ControlKind::PopUp},
    {105, Pane::OptionsScreen, "WidthPopup", ControlKind::PopUp},
    {111, Pane::ColourScreen, "ColourPopup", ControlKind::PopUp},
    {112, Pane::LinesScreen, "ColourPopup", ControlKind::PopUp},
    {229, Pane::LinesScreen, "ColourLabel", ControlKind::Label},
    {401, Pane::LinesScreen, "CyanLineVerifierLabel", ControlKind::Label},
    {1041, Pane::EntryScreen, "HeightToggle", ControlKind::Button},
    {255001, Pane::EntryScreen, "AddOnField", ControlKind::Field},
    {255002, Pane::EntryScreen, "CodeField", ControlKind::Field},
    {255013, Pane::SerialScreen, "DataLengthField", ControlKind::Field},
    {255026, Pane::ImportScreen, "DataLengthField", ControlKind::Field},
    {255031, Pane::OptionsScreen, "WidthField", ControlKind::Field},
    {255220, Pane::LinesScreen, "BlackField", ControlKind::Field},
    {255228, Pane::ColourScreen, "CyanField", ControlKind::Field},
    {255315, Pane::OptionsScreen, "ExtraBlocksField", ControlKind::Field},
    {256001, Pane::CouponWin, "applicationIdentifier", ControlKind::CouponText},
    {256006, Pane::CouponWin, "primaryPurchaseReqCode", ControlKind::PopUp},
    {256017, Pane::CouponWin, "expiryDate", ControlKind::CouponText},
    {256024, Pane::CouponWin, "dontMultiplyFlag", ControlKind::PopUp},
};

// Looks up each sample number and compares the entry's pane, outlet and kind. Numbers that share a
// control, such as 14 and 513, have a row each, so both must resolve to the same pane and outlet.
TEST(ItemTable, NumbersNameTheirOutlets) {
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.number);
        const ItemEntry* e = itemEntry(r.number);
        // Has to be an ASSERT: the checks below dereference `e`, and a failure here ends the whole
        // test, leaving later rows unchecked.
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->pane, r.pane);
        EXPECT_EQ(e->outlet, r.outlet);
        EXPECT_EQ(e->kind, r.kind);
    }
}

TEST(ItemTable, SizeAndUnknownNumbers) {
    // 83 entries in all. A number added to or dropped from the table changes this sum.
    EXPECT_EQ(itemTable().size(), 59u + 24u);
    // 256000 and 256025 lie directly either side of the sample's coupon numbers, 256001 to 256024,
    // so they catch a range that is one too wide.
    for (const DialogItemNumber n : {0u, 113u, 255000u, 255006u, 255034u, 256000u, 256025u}) {
        EXPECT_EQ(itemEntry(n), nullptr) << n;
    }
    // Only the two alias pairs share an outlet.
    std::set<std::pair<Pane, std::string>> outlets;
    // The pane is part of the key because outlet names repeat between panes: "ColourPopup" is on
    // both ColourScreen and LinesScreen.
    for (const ItemEntry& e : itemTable()) outlets.insert({e.pane, std::string(e.outlet)});
    // The pairs are 14 with 513 and 102 with 1021, so 83 entries leave 81 distinct outlets. A
    // third shared outlet would lower the count and fail here.
    EXPECT_EQ(outlets.size(), itemTable().size() - 2);
}

TEST(ControlRegistry, RegisteredByNumberReachesItsAlias) {
    ControlRegistry registry;
    test::FakeField popup;
    EXPECT_TRUE(registry.add(513, popup));
    EXPECT_EQ(registry.field(14), &popup);
    EXPECT_EQ(registry.field(513), &popup);
    // `add` reports a refused number through its result instead of failing silently.
    EXPECT_FALSE(registry.add(99, popup));
    // Removal goes by the field, not by a number, so the alias 14 must stop finding it too.
    registry.remove(popup);
    EXPECT_EQ(registry.field(14), nullptr);
}

TEST(ControlRegistry, CouponLookUpOnlyForCouponNumbers) {
    ControlRegistry registry;
    test::FakeField code, coupon;
    registry.add(255002, code);
    registry.add(256001, coupon);
    // 255002 is registered, so the null comes from the coupon look-up turning the number down, not
    // from an empty registry.
    EXPECT_EQ(registry.couponField(255002), nullptr);
    EXPECT_EQ(registry.couponField(256001), &coupon);
    EXPECT_EQ(registry.field(256001), &coupon);
}

TEST(ControlRegistry, HeadlessHasNoControls) {
    EXPECT_EQ(controls().field(255002), nullptr);
    ControlRegistry mine;
    test::FakeField f;
    mine.add(255002, f);
    {
        // The registry is in force only while `scoped` lives. `mine` and `f` are declared outside
        // the braces and so outlast it.
        ScopedServices scoped(test::servicesWith(&Services::controls, &mine));
        EXPECT_EQ(controls().field(255002), &f);
    }
    // Leaving the block must bring back the state without controls, or later tests would see
    // `mine` after its end.
    EXPECT_EQ(controls().field(255002), nullptr);
}

}  // namespace
}  // namespace ludmark::platform
