// The menu command dispatcher: every symbology row leaves its code type with
// the catalogue's name, the common resets and closing steps, the coupon rows
// and the routing of the other menu ids.
#include "production/menu_dispatch.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "production/screen_mirror.h"
#include "render/build_cycle.h"
#include "shell/text_buffer.h"
#include "symbology/core/catalogue.h"
#include "symbology/core/design_state.h"
#include "tests/support/design_fixture.h"
#include "tests/support/fake_field.h"
#include "tests/support/service_helpers.h"

namespace ludmark {
namespace {

// Records what reaches the window.
class RecordingMirror : public ScreenMirror {
   public:
    // Counts the call and then runs the base version, so the real mirroring still takes place. The
    // tests use the count to tell whether the closing steps ran.
    void screenLoadDefaults(std::int64_t mode) override {
        ++fullMirrors;
        ScreenMirror::screenLoadDefaults(mode);
    }
    // Does not forward to the base. The requested modes are kept in call order, so a test can
    // compare the whole sequence and not just the last value.
    void TESet2DPopup(std::int32_t mode) override { areas.push_back(mode); }
    int fullMirrors = 0;
    std::vector<std::int32_t> areas;
};

// Stands in for the build actions so that a coupon row can be seen asking for its form without one
// being opened.
class RecordingBuildActions : public BuildActions {
   public:
    void DataBarCouponDialog() override { ++couponForms; }
    int couponForms = 0;
};

class MenuDispatch : public test::PromptedDesignFixture {
   protected:
    // The base fixture is set up first, then the recorders are put into service, and GetCodeText
    // runs last with them already in place.
    void SetUp() override {
        PromptedDesignFixture::SetUp();
        services_.emplace(test::servicesWith([this](Services& s) {
            s.screenMirror = &mirror_;
            s.buildActions = &build_;
        }));
        GetCodeText();
    }
    // Undoes SetUp in reverse: the scoped services are destroyed while the base fixture still
    // stands.
    void TearDown() override {
        services_.reset();
        PromptedDesignFixture::TearDown();
    }
    // Declared ahead of services_, which is given pointers to both recorders. Members are
    // destroyed in reverse order, so the recorders outlive it.
    RecordingMirror mirror_;
    RecordingBuildActions build_;
    // Optional so that it can be built inside SetUp and destroyed inside TearDown, instead of
    // living exactly as long as the fixture.
    std::optional<ScopedServices> services_;
};

// What each symbology row leaves: the code type after the catalogue's folds
// and the display name the catalogue gives it.
struct Leaves {
    // The first two numbers are the input of doMenu, the last two the values expected in ds.code
    // and ds.variation1 afterwards.
    int menu, item, code, variation1;
    const char* name;
};
// One row per menu item. Several items may leave the same type: 253/1, 254/1 and 245/3 all end as
// plain EAN-13. A new menu item needs a row here, or the coverage check in the first test fails.
const Leaves kRows[] = {
    {238, 1, 0, 0, "EAN-UCC 13"},
    {238, 2, 3, 0, "EAN-UCC 8"},
    {238, 3, 4, 15, "ITF 14 - GS1 14"},
    {238, 4, 7, 0, "GS1 128"},
    {238, 5, 10, 0, "UPCA-UPC12-UCC12"},
    {238, 6, 11, 0, "UPC E"},
    {238, 7, 9, 0, "Small EAN"},
    {238, 8, 14, 0, "ITF6 NoCheck"},
    {238, 9, 4, 0, "ITF NC"},
    {238, 10, 4, 0, "ITF-UCC"},
    {238, 11, 4, 5, "ITF 3551"},
    {238, 12, 4, 5, "ITF 3551"},
    {238, 13, 23, 0, "DUN 16"},  // built as ITF, keeps its own number and name
    {238, 14, 10, 1, "UPCA-UPC12-UCC12"},
    {238, 15, 24, 0, "ITF Ethel Austin"},
    {238, 16, 3, 1, "WHS 6"},
    {238, 17, 4, 0, "ITF-UCC"},  // variant 12: ITF with text above
    {238, 18, 0, 4, "WPC 13"},
    {238, 19, 3, 5, "WPC 8"},
    {238, 20, 0, 5, "JAN 13"},
    {238, 21, 3, 6, "JAN 8"},
    {238, 22, 11, 1, "UPC E"},
    {238, 23, 4, 10, "EAN14 ITF-UCC"},
    {238, 24, 7, 10, "EAN14 E128-UCC128"},
    {238, 25, 7, 11, "SSCC 14"},
    {238, 26, 7, 12, "SSCC 18"},
    {238, 27, 7, 14, "UCC/EAN128 Coupon"},
    {238, 28, 4, 11, "SCC 14"},
    {238, 29, 4, 13, "ITF 12551"},

    {239, 1, 6, 0, "Code 39"},
    {239, 2, 5, 0, "Code 128"},
    {239, 3, 8, 0, "Codabar"},
    {239, 4, 5, 1, "Code 128"},
    {239, 5, 4, 0, "ITF NC"},
    {239, 6, 21, 0, "2 OF 5 A"},
    {239, 7, 4, 0, "ITF NC"},
    {239, 8, 4, 0, "ITF NC"},
    {239, 9, 4, 0, "ITF NC"},
    {239, 10, 6, 1, "Code 39"},
    {239, 11, 6, 1, "Code 39"},
    {239, 12, 6, 0, "Code 39"},
    {239, 13, 4, 3, "ITF Space"},
    {239, 14, 4, 3, "ITF Space"},
    {239, 15, 4, 3, "ITF Space"},
    {239, 16, 4, 3, "ITF Space"},
    {239, 17, 4, 4, "ITF Check"},
    {239, 18, 21, 1, "2 OF 5 B"},
    {239, 19, 21, 2, "2 OF 5 Matrix"},
    {239, 20, 5, 5, "Code 128 A"},
    {239, 21, 6, 10, "Full Ascii C39"},
    {239, 22, 6, 10, "Full Ascii C39"},
    {239, 23, 5, 8, "Code 128 B"},
    {239, 24, 5, 25, "Code 128"},

    {240, 1, 1, 3, "ISBN-13"},
    {240, 2, 1, 3, "ISBN-13"},
    {240, 3, 2, 0, "ISSN OCR A"},
    {240, 4, 2, 0, "ISSN OCR A"},
    {240, 5, 10, 0, "UPCA-UPC12-UCC12"},
    {240, 6, 1, 0, "ISBN OCR A"},
    {240, 7, 1, 1, "ISBN -OCRB Type K"},
    {240, 8, 1, 2, "ISMN"},
    {240, 9, 2, 1, "ISSN No Text"},
    {240, 10, 5, 13, "SICI - SISAC"},
    {240, 11, 1, 3, "ISBN-13"},
    {240, 12, 2, 255, "ISSN Text Below Addon"},
    {240, 13, 0, 256, "EAN Presscode 414"},
    {240, 14, 0, 257, "EAN Presscode 419"},
    {240, 15, 1, 4, "ISBN-13-10"},
    {240, 16, 1, 5, "ISBN-13 OCRA"},

    {241, 1, 12, 0, "SICK"},
    {241, 2, 17, 0, "Laetus Standard"},
    {241, 3, 28, 0, "Code 93"},
    {241, 4, 28, 0, "Code 93"},
    {241, 5, 17, 0, "Laetus Standard"},
    {241, 6, 6, 3, "Code 32"},
    {241, 7, 6, 4, "PZN7"},
    {241, 8, 6, 5, "HIBC Code 39"},
    {241, 9, 35, 1, "Belgian MSI"},
    {241, 10, 6, 6, "Dutch Pharmaceutical"},
    {241, 11, 6, 7, "Portugese Pharmaceutical"},
    {241, 12, 5, 4, "APEX Mod 23"},
    {241, 13, 6, 8, "ACT 39"},
    {241, 14, 17, 1, "Laetus Mini"},
    {241, 15, 10, 3, "NDC UPC 5-3-2"},
    {241, 16, 10, 4, "NDC UPC 4-4-2"},
    {241, 17, 17, 2, "Laetus Bar Input"},
    {241, 18, 10, 5, "NDC UPC 5-5"},
    {241, 19, 10, 6, "NDC UPC 5-5 Alt"},
    {241, 20, 6, 14, "PZN8"},
    {241, 21, 6, 15, "CIP7"},
    {241, 22, 38, 3, "CIP13 Datamatrix"},
    {241, 23, 5, 14, "CIP13"},

    {242, 1, 13, 0, "M&S BEL"},
    {242, 2, 15, 0, "M&S Shoe"},
    {242, 3, 15, 0, "M&S Shoe"},
    {242, 4, 16, 0, "MS 7A"},
    {242, 5, 16, 1, "MS 7B"},
    {242, 6, 16, 3, "MS 7C"},
    {242, 7, 13, 0, "M&S BEL"},
    {242, 8, 15, 0, "M&S T&B"},
    {242, 9, 15, 0, "M&S T&B"},
    {242, 10, 16, 4, "MS 7B"},
    {242, 11, 5, 2, "M&S BOC Long"},
    {242, 12, 5, 3, "M&S BOC Short"},
    {242, 13, 5, 2, "M&S BOC Long"},
    {242, 14, 16, 5, "MS 8A"},
    {242, 15, 16, 6, "MS 8B"},
    {242, 16, 16, 7, "MS 8C"},

    {243, 1, 19, 0, "Code 11"},
    {243, 2, 20, 0, "PLESSEY"},
    {243, 3, 20, 0, "PLESSEY"},
    {243, 4, 35, 0, "MSI"},
    {243, 5, 35, 0, "MSI"},
    {243, 6, 8, 0, "Codabar Dynix"},
    {243, 7, 6, 2, "Code 39 Dynix"},
    {243, 8, 36, 0, "Telepen"},
    {243, 9, 36, 2, "Telepen Dynix"},
    {243, 10, 36, 3, "Telepen Limerick"},
    {243, 11, 20, 1, "PLESSEY"},
    {243, 12, 6, 9, "ALICE"},
    {243, 13, 6, 11, "RSA CARL 39"},
    {243, 14, 6, 12, "Code 39 Ameritech MOD 10"},
    {243, 15, 8, 2, "Codabar Ameritech Mod10"},
    {243, 16, 6, 13, "Code 39 MSI MOD 10"},
    {243, 17, 8, 3, "Codabar MSI Mod10"},
    {243, 18, 35, 2, "MSI 10-10"},
    {243, 19, 36, 16, "Telepen"},
    {243, 20, 36, 14, "Telepen"},
    {243, 21, 36, 12, "Telepen"},
    {243, 22, 36, 15, "Telepen"},
    {243, 23, 36, 12, "Telepen"},

    {244, 1, 6, 0, "Code 39"},

    {245, 1, 25, 0, "MC"},
    {245, 2, 26, 0, "Plus Code"},
    {245, 3, 0, 0, "EAN-UCC 13"},
    {245, 4, 3, 0, "EAN-UCC 8"},
    {245, 5, 4, 14, "IKEA"},
    {245, 6, 0, 1, "Littlewoods"},
    {245, 7, 3, 2, "Wickes 8"},
    {245, 8, 0, 2, "Zerana 13"},
    {245, 9, 4, 2, "Next"},
    {245, 10, 3, 3, "Woolworth 8"},
    {245, 11, 3, 4, "ASDA 8"},
    {245, 12, 0, 3, "Debenhams"},
    {245, 13, 10, 2, "GAP"},
    {245, 14, 0, 6, "Halfords"},
    {245, 15, 8, 1, "Codabar Film"},
    {245, 16, 0, 7, "Coty 5"},
    {245, 17, 0, 8, "Coty 6"},
    {245, 18, 0, 10, "Coty 6-2"},
    {245, 19, 0, 9, "CADW"},
    {245, 20, 0, 10, "Coty 6-2"},
    {245, 21, 0, 0, "EAN-UCC 13"},
    {245, 22, 0, 11, "EAN Text Above"},
    {245, 23, 5, 7, "JC Penney"},
    {245, 24, 7, 1, "(unnamed)"},
    {245, 25, 4, 7, "Accessorize10"},
    {245, 26, 4, 8, "Accessorize12"},
    {245, 27, 3, 8, "Primark 7"},
    {245, 28, 7, 15, "Comet EAN128"},
    {245, 29, 4, 16, "Next 9"},
    {245, 30, 0, 13, "Philip Morris 13"},

    {246, 1, 30, 0, "Royal Mail"},
    {246, 2, 31, 0, "Postnet ZIP 4+"},
    {246, 3, 32, 0, "FIM"},
    {246, 4, 30, 1, "KIX NL"},

    {248, 1, 3, 7, "Peacocks EAN 8"},
    {248, 2, 4, 6, "Peacocks ITF"},
    {248, 3, 0, 12, "Peacocks EAN 13"},
    {248, 4, 4, 9, "Peacocks New ITF"},

    {249, 1, 37, 0, "Databar14"},
    {249, 2, 37, 1, "Databar14 Truncated"},
    {249, 3, 37, 4, "Databar Limited"},
    {249, 4, 37, 5, "Databar Expanded"},
    {249, 5, 37, 2, "Databar14 Stacked"},
    {249, 6, 37, 3, "Databar14 Stacked Omni"},
    {249, 7, 37, 6, "Databar"},
    {249, 8, 37, 7, "Databar Coupon"},
    {249, 9, 37, 7, "Databar Coupon"},

    {250, 1, 38, 0, "Datamatrix"},
    {250, 2, 0, 0, "EAN-UCC 13"},  // the current type again
    {250, 3, 40, 0, "QRCode"},
    {250, 4, 41, 0, "Micro PDF417"},
    {250, 5, 42, 1, "PDF417 BC"},
    {250, 6, 42, 0, "PDF417"},
    {250, 7, 42, 2, "PDF417 Trunc"},
    {250, 8, 43, 0, "Aztec"},
    {250, 9, 43, 2, "Aztec Rune"},
    {250, 10, 44, 0, "Code One"},
    {250, 11, 45, 0, "Micro QRCode"},

    {253, 1, 0, 0, "EAN-UCC 13"},
    {253, 2, 0, 0, "EAN-UCC 13"},
    {253, 3, 3, 0, "EAN-UCC 8"},
    {253, 4, 3, 0, "EAN-UCC 8"},
    {253, 5, 10, 0, "UPCA-UPC12-UCC12"},
    {253, 6, 10, 0, "UPCA-UPC12-UCC12"},
    {253, 7, 4, 10, "EAN14 ITF-UCC"},
    {253, 8, 4, 10, "EAN14 ITF-UCC"},
    {253, 9, 7, 10, "EAN14 E128-UCC128"},
    {253, 10, 7, 10, "EAN14 E128-UCC128"},
    {253, 11, 38, 2, "GS1 Datamatrix"},

    {254, 1, 0, 0, "EAN-UCC 13"},
    {254, 2, 0, 0, "EAN-UCC 13"},
    {254, 3, 3, 0, "EAN-UCC 8"},
    {254, 4, 3, 0, "EAN-UCC 8"},
    {254, 5, 10, 0, "UPCA-UPC12-UCC12"},
    {254, 6, 10, 0, "UPCA-UPC12-UCC12"},
    {254, 7, 4, 10, "EAN14 ITF-UCC"},
    {254, 8, 4, 10, "EAN14 ITF-UCC"},
    {254, 9, 7, 10, "EAN14 E128-UCC128"},
    {254, 10, 7, 10, "EAN14 E128-UCC128"},
    {254, 11, 7, 0, "GS1 128"},
    {254, 12, 38, 2, "GS1 Datamatrix"},
    {254, 14, 37, 0, "Databar14"},
    {254, 15, 37, 1, "Databar14 Truncated"},
    {254, 16, 37, 4, "Databar Limited"},
    {254, 17, 37, 5, "Databar Expanded"},
    {254, 18, 37, 2, "Databar14 Stacked"},
    {254, 19, 37, 3, "Databar14 Stacked Omni"},
    {254, 20, 37, 6, "Databar"},
    {254, 21, 37, 7, "Databar Coupon"},
    {254, 22, 38, 2, "GS1 Datamatrix"},
    {254, 23, 43, 1, "GS1 Aztec"},
    {254, 24, 40, 1, "GS1 QRCode"},
    {254, 25, 0, 0, "EAN-UCC 13"},
};

// The names above are those of the titles and file names: every row of the
// menus is among them.
TEST_F(MenuDispatch, EverySymbologyRowLeavesItsCodeType) {
    // Tags are menu * 100 + item, so 238/13 becomes 23813. Items stay below 100, which keeps the
    // tags of different menus apart.
    std::set<int> listed;
    for (const Leaves& row : kRows) listed.insert(row.menu * 100 + row.item);
    // Checks that the table is complete: a tag the catalogue lists without a row is reported by
    // number. The opposite direction is covered in the loop below, where each row's tag must have
    // a command.
    for (const std::int32_t tag : symbologyMenuTags()) EXPECT_TRUE(listed.contains(tag)) << tag;
    for (const Leaves& row : kRows) {
        SCOPED_TRACE(std::to_string(row.menu) + "/" + std::to_string(row.item));
        // Every row starts from the same state, so nothing carries over from the row before. Row
        // 250/2 depends on this: it chooses the current type again, and its expected EAN-13 is the
        // type the start values give.
        resetDesignStateToStartValues();
        ResetBarcodeDefaults();
        // The marker also exposes a row that fails to write its name, since the name left by the
        // previous row is gone. Row 245/24 is the one that expects to find the marker untouched.
        copyText(ds.TeF, "(unnamed)");  // a pair without a name leaves the name
        // doMenu takes the item first and the menu second, the reverse of the order in the table.
        EXPECT_EQ(doMenu(row.item, row.menu), 0);
        EXPECT_EQ(ds.code, row.code);
        EXPECT_EQ(ds.variation1, row.variation1);
        EXPECT_EQ(textOf(ds.TeF), row.name);
        EXPECT_TRUE(menuTagHasCommand(row.menu * 100 + row.item));
    }
}

TEST_F(MenuDispatch, RowsSetTheirOptions) {
    struct Case {
        int menu, item;
        // A pointer to member lets one loop check a different option in each row. It reaches
        // std::int32_t members, so the line widths are checked separately after the loop.
        std::int32_t DesignState::*field;
        std::int32_t expected;
    } cases[] = {
        {238, 1, &DesignState::non_light, 1},       {238, 5, &DesignState::non_light, 0},
        {245, 8, &DesignState::flushBars, 0},       {245, 8, &DesignState::strip_extra, 1},
        {245, 8, &DesignState::customTeSize, 15},   {241, 6, &DesignState::customTeSize, 8},
        {240, 10, &DesignState::customTeSize, 10},  {241, 22, &DesignState::customTeSize, 7},
        {241, 5, &DesignState::human, 0},           {250, 8, &DesignState::human, 0},  // menu 250: no text
        {249, 1, &DesignState::human, 1},           {249, 5, &DesignState::human, 0},
        {245, 20, &DesignState::smallFirstChar, 1}, {245, 22, &DesignState::drawExtraText, 1},
        {254, 25, &DesignState::HaTex, 2},          {243, 19, &DesignState::attTop, 1},
        {243, 19, &DesignState::non_light, 0},      {243, 19, &DesignState::customTeSize, 12},
        {238, 28, &DesignState::AboveHu, 1},        {239, 3, &DesignState::nCheck, 1},
        {243, 6, &DesignState::nCheck, 0},          {241, 9, &DesignState::customTeSize, 12},
        {242, 4, &DesignState::insetAmount, 0},     {238, 17, &DesignState::attTop, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.menu) + "/" + std::to_string(c.item));
        resetDesignStateToStartValues();
        ResetBarcodeDefaults();
        // A value that is not expected anywhere in the table, so the 0 expected for 242/4 shows
        // that choosing the row really wrote insetAmount.
        ds.insetAmount = 5;
        doMenu(c.item, c.menu);
        EXPECT_EQ(ds.*c.field, c.expected);
    }
    // Row 238/28 sets both line widths to 14. They are compared as floating-point values and so
    // have no place in the table.
    resetDesignStateToStartValues();
    doMenu(28, 238);
    EXPECT_EQ(ds.line, 14.0);
    EXPECT_EQ(ds.gline, 14.0);
}

// These four rows all end with code 15 and variation1 0, so kRows cannot tell them apart by
// number. The difference lies in ds.variation, where items 2, 3, 8 and 9 give 1, 0, 3 and 2.
TEST_F(MenuDispatch, TheShoeRowsSetTheSubVariant) {
    for (const auto& [item, variation] : std::vector<std::pair<int, int>>{{2, 1}, {3, 0}, {8, 3}, {9, 2}}) {
        SCOPED_TRACE(item);
        ds.variation1 = 0;
        // 7 is none of the four expected values, so a row that left the field alone would fail,
        // item 3 with its expected 0 included.
        ds.variation = 7;
        doMenu(item, 242);
        EXPECT_EQ(ds.code, 15);
        EXPECT_EQ(ds.variation, variation);
        EXPECT_EQ(ds.variation1, 0);
    }
}

TEST_F(MenuDispatch, ResetsAndClosingSteps) {
    platform::ControlRegistry registry;
    // Nested inside the fixture's services. The checks on mirror_ below show that the fixture's
    // mirror stays in service while this registry is added.
    ScopedServices scoped(test::servicesWith(&Services::controls, &registry));
    test::FakeField code, addOn;
    registry.add(kItemCodeField, code);
    registry.add(kItemAddOnField, addOn);

    // Moves each field away from its reset value, so a reset that is skipped shows up. AboveHu and
    // cutMarks are set for another reason: the first is expected to survive, the second to decide
    // the inset.
    auto dirty = [&] {
        ds.line = 4.0;
        ds.lMode = 1;
        ds.hMode = 2;
        ds.spec = 2;
        ds.HaTex = 2;
        ds.customTeSize = 20;
        ds.ratio = 2;
        ds.human = 0;
        ds.gglen = 9;
        ds.AboveHu = 1;
        ds.cutMarks = 1;
        code.setText("4006381");
        addOn.setText("12");
    };

    // Item 0: the resets and nothing else.
    doMenu(3, 238);
    dirty();
    // Differs from the 100 the presets give, so an unchanged 150 after item 0 proves that the
    // presets were not applied.
    ds.Siz = 150.0;
    // The choice of item 3 above has already been recorded. Both records are cleared so that the
    // checks below see item 0 alone.
    mirror_.fullMirrors = 0;
    mirror_.areas.clear();
    doMenu(0, 238);
    EXPECT_EQ(ds.line, 0.0);
    EXPECT_EQ(ds.lMode, 0);
    EXPECT_EQ(ds.hMode, 0);
    EXPECT_EQ(ds.spec, 0);
    EXPECT_EQ(ds.HaTex, 0);
    EXPECT_EQ(ds.customTeSize, 0);
    // The ratio goes back to -1 and not to 0 like its neighbours.
    EXPECT_EQ(ds.ratio, -1);
    EXPECT_EQ(ds.human, 1);
    EXPECT_EQ(ds.gglen, 0);
    EXPECT_EQ(ds.insetAmount, 10);  // cut marks on
    EXPECT_EQ(ds.Siz, 150.0);       // no presets
    // Emptying the code field belongs to the closing steps, which item 0 does not reach, so the
    // typed code is still there.
    EXPECT_EQ(code.text(), "4006381");
    EXPECT_EQ(mirror_.fullMirrors, 0);
    // The -1 request comes from the resets, which is why it appears even though no full mirror was
    // made.
    EXPECT_EQ(mirror_.areas, std::vector<std::int32_t>{-1});

    // An unlisted item: the current type again, with its presets.
    dirty();
    // Menu 254 goes from item 12 to item 14. Choosing 13 therefore names no type of its own, and
    // the dispatcher runs the current one through presets and closing steps.
    doMenu(13, 254);
    EXPECT_EQ(ds.code, 4);
    EXPECT_EQ(ds.variation1, 15);
    EXPECT_EQ(ds.Siz, 100.0);
    EXPECT_EQ(ds.AboveHu, 1);  // not among the resets
    EXPECT_EQ(code.text(), "");
    EXPECT_EQ(addOn.text(), "");
    // The count was cleared before item 0, which added nothing, so this single call belongs to the
    // unlisted item.
    EXPECT_EQ(mirror_.fullMirrors, 1);

    // A fixed code prefix the presets show is emptied again.
    doMenu(7, 241);
    EXPECT_EQ(code.text(), "");

    // The design loses the add-on with its field: the next preview builds
    // the new type without it (an EAN-13 made last left "12" behind).
    copyText(ds.chAddCode, "12");
    copyText(ds.chAddCode2, "12");
    // Set to match the two characters of "12" in both buffers. Text and length are separate
    // fields, and both have to be cleared for the add-on to be gone.
    ds.len2 = ds.len22 = 2;
    doMenu(13, 254);
    EXPECT_EQ(addOn.text(), "");
    EXPECT_EQ(textOf(ds.chAddCode), "");
    EXPECT_EQ(textOf(ds.chAddCode2), "");
    EXPECT_EQ(ds.len2, 0);
    EXPECT_EQ(ds.len22, 0);
}

TEST_F(MenuDispatch, CouponRowsOpenTheFormInsteadOfTheClosingSteps) {
    for (const auto& [menu, item] : std::vector<std::pair<int, int>>{{249, 8}, {249, 9}, {254, 21}}) {
        SCOPED_TRACE(menu * 100 + item);
        // The recorders live for the whole test, so they are cleared before each row. Otherwise
        // the second coupon row would find two forms counted.
        build_.couponForms = 0;
        mirror_.fullMirrors = 0;
        mirror_.areas.clear();
        doMenu(item, menu);
        EXPECT_EQ(build_.couponForms, 1);
        EXPECT_EQ(mirror_.fullMirrors, 0);
        // First the -1 of the common resets, then the area of the Databar type. The area is
        // therefore switched even though the full mirror is left out.
        EXPECT_EQ(mirror_.areas, (std::vector<std::int32_t>{-1, 4}));
        EXPECT_EQ(ds.human, 1);
    }
}

TEST_F(MenuDispatch, TheTwoDimensionalRowsSwitchTheAddOnArea) {
    struct Case {
        int menu, item;
        // The expected requests in order. Each list begins with the -1 of the resets, and a
        // two-dimensional or Databar row adds its own number after it.
        std::vector<std::int32_t> areas;
    } cases[] = {
        {250, 1, {-1, 1}},  {250, 3, {-1, 2}},  {250, 11, {-1, 3}},
        {254, 20, {-1, 4}}, {241, 22, {-1, 1}}, {238, 1, {-1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu * 100 + c.item);
        // Without this the list would grow from row to row and the exact comparison would fail
        // from the second row on.
        mirror_.areas.clear();
        doMenu(c.item, c.menu);
        EXPECT_EQ(mirror_.areas, c.areas);
    }
}

TEST_F(MenuDispatch, OtherMenuIds) {
    doMenu(1, 143);
    // ASSERT rather than EXPECT, because the next line indexes the first message and must not run
    // on an empty list.
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], "Only available for labels");

    // Item 2 switches the option on and item 1 off. Taking them in this order means the final 0 is
    // the result of a change and not merely the start value.
    doMenu(2, 150);
    EXPECT_EQ(ds.sepImp, 1);
    doMenu(1, 150);
    EXPECT_EQ(ds.sepImp, 0);

    const int code = ds.code;
    // These ids must leave the chosen type alone and raise no message. 999 stands for an id
    // outside the menus used elsewhere here.
    for (int id : {138, 139, 141, 145, 146, 152, 153, 155, 156, 163, 999}) doMenu(1, id);
    EXPECT_EQ(ds.code, code);
    // Still the single message from menu 143 at the top of the test.
    EXPECT_EQ(messages().size(), 1u);
    // Menu 152, item 1: one of the ids just passed to doMenu, which accepts it although the tag
    // has no command.
    EXPECT_FALSE(menuTagHasCommand(15201));
    EXPECT_FALSE(menuTagHasCommand(23800));  // a submenu holder, not a command
    // doMenu still handles this item by choosing the current type again, as the reset test shows.
    // Having no command and being ignored are different things.
    EXPECT_FALSE(menuTagHasCommand(25413));  // menu 254 has no item 13
}

}  // namespace
}  // namespace ludmark
