// The label item store: one barcode item in single-code mode, the design
// packed into it and unpacked again without losing anything, and the
// separator rules that turn a typed code into the code variables.
#include "symbology/core/label_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/prompter.h"
#include "shell/text_buffer.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"
#include "tests/support/design_fixture.h"
#include "tests/support/service_helpers.h"

namespace ludmark {
namespace {

class LabelStoreTest : public test::DesignFixture {
   protected:
    void SetUp() override {
        test::DesignFixture::SetUp();
        initLabelItems();
        scope_.emplace(test::servicesWith(&Services::prompter, &prompter_));
    }
    void TearDown() override {
        scope_.reset();
        initLabelItems();  // release what the test made
        test::DesignFixture::TearDown();
    }
    // Start values again, but the store keeps its items (they live in ds).
    static void resetDesignKeepingStore() {
        LabelItem* kept[kLabelSlots];
        std::copy(std::begin(ds.labelParts), std::end(ds.labelParts), kept);
        resetDesignStateToStartValues();
        std::copy(std::begin(kept), std::end(kept), ds.labelParts);
    }

    platform::ScriptedPrompter prompter_;
    std::optional<ScopedServices> scope_;
};

TEST_F(LabelStoreTest, SheetValuesInSingleCodeMode) {
    const std::int64_t expected[] = {162, 389, 2, 8, 0, 0, 0, 960, 0, 65535, 65535, 65535};
    for (std::size_t k = 0; k < std::size(expected); ++k) {
        if (k == 4 || k == 5) continue;  // not set here
        EXPECT_EQ(ds.labelBack.field[k], expected[k]) << "field " << k + 1;
    }
    EXPECT_EQ(labelLastIndex(), -1);
    for (LabelItem* it : ds.labelParts) EXPECT_EQ(it, nullptr);
}

// The store's items outlive a reset of the design: dropping the pointers
// would lose the items (and leak them).
TEST_F(LabelStoreTest, ResetOfTheDesignKeepsTheStoreItems) {
    addNewCode();
    LabelItem* const item = ds.labelParts[0];
    ASSERT_NE(item, nullptr);
    resetDesignStateToStartValues();
    EXPECT_EQ(ds.labelParts[0], item);
    EXPECT_EQ(labelLastIndex(), 0);
    getItemData(0);
    EXPECT_EQ(std::string_view(ds.chMainCode), "501234567890");
}

TEST_F(LabelStoreTest, GenerateMakesOneSelectedBarcodeItem) {
    EXPECT_EQ(addNewCode(), 0);
    EXPECT_EQ(labelLastIndex(), 0);
    ASSERT_NE(ds.labelParts[0], nullptr);
    EXPECT_EQ(ds.labelParts[0]->kind, kBarcodeItem);
    EXPECT_EQ(ds.labelParts[0]->selected, 1);
    EXPECT_EQ(std::string_view(ds.labelParts[0]->codeText), "501234567890");
    EXPECT_EQ(std::string_view(ds.labelParts[0]->fontBelow), "LudmarkAB");
    // Every later Generate replaces it.
    addNewCode();
    EXPECT_EQ(labelLastIndex(), 0);
    EXPECT_EQ(ds.labelParts[1], nullptr);
    std::int32_t mask = 7;
    searchItemTypes(mask);
    EXPECT_EQ(mask, 1);
}

TEST_F(LabelStoreTest, NewItemDefaultsReadBackInWholeUnits) {
    ds.Siz = 55.5;
    ds.Hei = 22.85;
    addNewCode();
    ds.Siz = 1;
    ds.Hei = 1;
    getItemData(0);
    EXPECT_DOUBLE_EQ(ds.Siz, 55);
    EXPECT_DOUBLE_EQ(ds.Hei, 22);
    EXPECT_EQ(ds.human, 1);
    EXPECT_EQ(ds.flushBars, 1);
    EXPECT_EQ(ds.non_light, 1);
    EXPECT_EQ(ds.black2, 100);

    initLabelItems();
    ds.Siz = 0;
    ds.Hei = 0;
    addNewCode();
    getItemData(0);
    EXPECT_DOUBLE_EQ(ds.Siz, 100);
    EXPECT_DOUBLE_EQ(ds.Hei, 26);
}

TEST_F(LabelStoreTest, EverySettingComesBackUnchanged) {
    addNewCode();
    ds.code = 7;
    ds.variation1 = 257;
    ds.Siz = 26.26;
    ds.Hei = 22.85;
    ds.cuHei = 0.5;
    ds.extraMargin = 20;  // a preset's value, beyond a 5-bit field
    ds.line = 13.606302;
    ds.human = 4;  // the one-line form
    ds.proMode = 1;
    ds.ratio = -1;
    ds.numRepeat = 300;
    ds.tempNumRepeat = -2;
    ds.cLength = 40000;
    ds.lMode = 3;
    ds.insetAmount = 7;
    ds.BWidthRed = 120;
    ds.customTeSize = 14;
    ds.alpha = 1;
    ds.cutMarks = 3;
    ds.impoMode = 9;
    ds.non_drawn = 2;
    ds.cyan22 = 40;
    ds.strip_extra = 2;
    ds.flushBars = 0;
    ds.non_light = 0;
    ds.TEjust = 2;
    ds.TEface = 1;
    setItemData(0, 2);

    resetDesignKeepingStore();
    ds.tool = 0;  // a glyph-text export: the bar-width step applies
    getItemData(0);
    EXPECT_EQ(ds.code, 7);
    EXPECT_EQ(ds.variation1, 257);
    EXPECT_DOUBLE_EQ(ds.Siz, 26.26);
    EXPECT_DOUBLE_EQ(ds.Hei, 22.85);
    EXPECT_DOUBLE_EQ(ds.cuHei, 0.5);
    EXPECT_EQ(ds.extraMargin, 20);
    EXPECT_DOUBLE_EQ(ds.line, 13.606302);
    EXPECT_EQ(ds.human, 4);
    EXPECT_EQ(ds.proMode, 1);
    EXPECT_EQ(ds.ratio, -1);
    EXPECT_EQ(ds.numRepeat, 300);
    EXPECT_EQ(ds.tempNumRepeat, -2);
    EXPECT_EQ(ds.cLength, 40000);
    EXPECT_EQ(ds.lMode, 3);
    EXPECT_EQ(ds.insetAmount, 7);
    EXPECT_EQ(ds.customTeSize, 14);
    EXPECT_EQ(ds.alpha, 1);
    EXPECT_EQ(ds.customColour, 0);
    EXPECT_EQ(ds.cutMarks, 3);
    EXPECT_EQ(ds.impoMode, 9);
    EXPECT_EQ(ds.non_drawn, 2);
    EXPECT_EQ(ds.cyan22, 40);
    EXPECT_EQ(ds.strip_extra, 2);
    EXPECT_EQ(ds.flushBars, 0);
    EXPECT_EQ(ds.non_light, 0);
    EXPECT_EQ(ds.TEjust, 2);
    EXPECT_EQ(ds.TEface, 1);
    // 120 µm at 26.26 %: 9 steps of 50 µm, at most 3 for Code 128.
    EXPECT_EQ(ds.BW, 3);
}

TEST_F(LabelStoreTest, HeightAsBarsOnlyComesFromTheEnteredHeight) {
    addNewCode();
    ds.lMode = 4;
    ds.Hei = 30.5;    // grown by a build
    ds.cuHei = 22.5;  // as entered
    setItemData(0, 0);
    getItemData(0);
    EXPECT_DOUBLE_EQ(ds.Hei, 22.5);
}

TEST_F(LabelStoreTest, BarWidthStep) {
    struct Case {
        std::int32_t tool, code, reduction;
        double siz;
        std::int32_t bw;
    };
    const Case cases[] = {
        {0, 6, 100, 100, 2}, {0, 6, 400, 100, 5}, {0, 0, 400, 100, 3},  {2, 6, 100, 100, 0},
        {3, 6, 100, 100, 0}, {0, 6, 100, 0, 0},   {0, 6, -100, 100, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reduction);
        initLabelItems();
        addNewCode();
        ds.code = c.code;
        ds.BWidthRed = c.reduction;
        ds.Siz = c.siz;
        setItemData(0, 0);
        ds.tool = c.tool;
        getItemData(0);
        EXPECT_EQ(ds.BW, c.bw);
    }
}

TEST_F(LabelStoreTest, SpotColourTravelsBesideTheFontName) {
    addNewCode();
    ds.customColour = 1;
    pstrSet(ds.fontAbove, "Helvetica-Bold");
    pstrSet(ds.customCol, "PANTONE 485 C");
    setItemData(0, 40);
    EXPECT_EQ(std::string_view(ds.labelParts[0]->fontAbove), "Helvetica-Bold\x0bPANTONE 485 C");
    pstrSet(ds.fontAbove, "x");
    pstrSet(ds.customCol, "y");
    getItemData(0);
    EXPECT_EQ(pstrView(ds.fontAbove), "Helvetica-Bold");
    EXPECT_EQ(pstrView(ds.customCol), "PANTONE 485 C");
}

TEST_F(LabelStoreTest, FontNamesComeBackWhole) {
    addNewCode();
    pstrSet(ds.defFont, "Courier-New");  // eleven characters
    pstrSet(ds.fontBelow, "OCRB");
    setItemData(0, 40);
    pstrSet(ds.defFont, "");
    pstrSet(ds.fontBelow, "");
    getItemData(0);
    EXPECT_EQ(pstrView(ds.defFont), "Courier-New");
    EXPECT_EQ(pstrView(ds.fontBelow), "OCRB");
}

TEST_F(LabelStoreTest, SerialStartBecomesTheCodeText) {
    addNewCode();
    copyText(ds.serPos, "1000");
    copyText(ds.chPrefix, "AB");
    copyText(ds.chMainCode2, "999");
    setItemData(0, 2);
    EXPECT_EQ(std::string_view(ds.chMainCode), "1000");
    EXPECT_EQ(std::string_view(ds.labelParts[0]->codeText),
              "1000\x0b"
              "AB\x0b");
    EXPECT_EQ(std::string_view(ds.labelParts[0]->serialStart), "1000");
}

TEST_F(LabelStoreTest, CodeTextsRoundTripAtFullLength) {
    addNewCode();
    ds.code = 5;
    const std::string code(kMainCodeSize - 1, 'C');
    const std::string prefix(kTextSize - 1, 'P');
    const std::string suffix(kTextSize - 1, 'S');
    copyText(ds.chMainCode, code);
    copyText(ds.chMainCode2, code);
    copyText(ds.chPrefix, prefix);
    copyText(ds.chSuffix, suffix);
    copyText(ds.chAddCode, "12345");
    ds.len1 = static_cast<std::int64_t>(code.size());
    ds.len2 = 5;
    setItemData(0, 2);
    resetDesignKeepingStore();
    getItemData(0);
    EXPECT_EQ(std::string_view(ds.chMainCode), code);
    EXPECT_EQ(std::string_view(ds.chPrefix), prefix);
    EXPECT_EQ(std::string_view(ds.chSuffix), suffix);
    EXPECT_EQ(std::string_view(ds.chAddCode), "12345");
    EXPECT_EQ(ds.len1, static_cast<std::int64_t>(code.size()));
    EXPECT_EQ(ds.len2, 5);
}

TEST_F(LabelStoreTest, StoredLengthNeverPassesTheText) {
    addNewCode();
    ds.code = 0;
    copyText(ds.chMainCode2, "123");
    ds.len1 = 12;
    setItemData(0, 2);
    getItemData(0);
    EXPECT_EQ(std::string_view(ds.chMainCode), "123");
    EXPECT_EQ(ds.len1, 3);
}

TEST_F(LabelStoreTest, GettwSeparatorRules) {
    struct Case {
        std::int32_t code;
        std::string_view main, shown;
    };
    const Case cases[] = {
        {0, "501234567890", "501234567890"},      {4, "501234567890", "5012-3456 7890"},
        {1, "501234567890", "5012-3456 7890"},    {5, "5012-3456 7890", "5012-3456 7890"},
        {40, "5012-3456 7890", "5012-3456 7890"}, {39, "5012-3456 7890", "5012-3456 7890"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        ds.code = c.code;
        const std::string typed = "5012-3456 7890";
        Gettw(typed.c_str(), static_cast<std::int64_t>(typed.size()), "12 345", 6);
        EXPECT_EQ(std::string_view(ds.chMainCode), c.main);
        EXPECT_EQ(std::string_view(ds.chMainCode2), c.shown);
        EXPECT_EQ(ds.len1, static_cast<std::int64_t>(c.main.size()));
        EXPECT_EQ(ds.len11, static_cast<std::int64_t>(c.shown.size()));
        EXPECT_EQ(std::string_view(ds.chAddCode), "12345");
        EXPECT_EQ(std::string_view(ds.chAddCode2), "12345");
        EXPECT_EQ(ds.len2, 5);
    }
    // In place, from the display copy itself.
    ds.code = 0;
    copyText(ds.chMainCode2, "50-12");
    copyText(ds.chAddCode2, "1 2");
    Gettw(ds.chMainCode2, 5, ds.chAddCode2, 3);
    EXPECT_EQ(std::string_view(ds.chMainCode), "5012");
    EXPECT_EQ(std::string_view(ds.chMainCode2), "5012");
    EXPECT_EQ(std::string_view(ds.chAddCode), "12");
    // A DataBar composite part given as the add-on text keeps its hyphens
    // and blanks (GS1 data, whose build refuses the blank by name); the
    // linear part before it drops them as a digit type does.
    ds.code = 37;
    ds.variation1 = 0;
    Gettw("0501-23 4567890", 15, "(10)A-B C(21)-", 14);
    EXPECT_EQ(std::string_view(ds.chMainCode), "0501234567890");
    EXPECT_EQ(std::string_view(ds.chAddCode), "(10)A-B C(21)-");
    // So do DataBar Expanded and its composite part in the data; the
    // segments a row of Expanded Stacked are no GS1 data.
    ds.variation1 = DataBarVariation::kExpanded;
    Gettw("(10)A B-1|(21)C D", 17, "", 0);
    EXPECT_EQ(std::string_view(ds.chMainCode), "(10)A B-1|(21)C D");
    ds.variation1 = DataBarVariation::kExpandedStacked;
    Gettw("(10)AB", 6, " 4", 2);
    EXPECT_EQ(std::string_view(ds.chAddCode), "4");
    // Nothing typed: both empty.
    Gettw("abc", 0, "12", 0);
    EXPECT_EQ(ds.len1, 0);
    EXPECT_EQ(ds.len2, 0);
}

// Full-ASCII Telepen encodes blanks and hyphens like its other characters;
// a numeric form (by its variation or by the option text) still takes them
// as separators, as do the digit forms Dynix and Limerick.
TEST_F(LabelStoreTest, GettwKeepsTheCharactersOfFullAsciiTelepen) {
    struct Case {
        std::int32_t variation;
        std::string_view option, main;
    };
    const Case cases[] = {
        {TelepenVariation::kPlain, "", "Tel-12 3x"},     {TelepenVariation::kDisplayCopy, "", "Tel-12 3x"},
        {TelepenVariation::kPlain, "2", "Tel123x"},      {TelepenVariation::kPlain, " 5", "Tel123x"},
        {TelepenVariation::kPlain, "4", "Tel123x"},      {TelepenVariation::kPlain, "6", "Tel123x"},
        {TelepenVariation::kPlain, "7", "Tel123x"},      {TelepenVariation::kPlain, "1", "Tel-12 3x"},
        {TelepenVariation::kNumericA, "", "Tel123x"},    {TelepenVariation::kNumericB, "", "Tel123x"},
        {TelepenVariation::kNumericBAlt, "", "Tel123x"}, {TelepenVariation::kMod11, "", "Tel123x"},
        {TelepenVariation::kPrefix, "", "Tel123x"},      {TelepenVariation::kDynix, "", "Tel123x"},
        {TelepenVariation::kLimerick, "", "Tel123x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.variation) + " option '" + std::string(c.option) + "'");
        ds.code = CodeType::kTelepen;
        ds.variation1 = c.variation;
        const std::string typed = "Tel-12 3x";
        Gettw(typed.c_str(), static_cast<std::int64_t>(typed.size()), std::string(c.option).c_str(),
              static_cast<std::int64_t>(c.option.size()));
        EXPECT_EQ(std::string_view(ds.chMainCode), c.main);
        EXPECT_EQ(std::string_view(ds.chMainCode2), c.main);
        EXPECT_EQ(ds.len1, static_cast<std::int64_t>(c.main.size()));
    }
}

TEST_F(LabelStoreTest, StoreFullGivesMessage31) {
    for (int k = 0; k < 100; ++k) ASSERT_EQ(addLabelItem(), 0);
    EXPECT_EQ(labelLastIndex(), 99);
    EXPECT_EQ(addLabelItem(), 1);
    ASSERT_EQ(prompter_.shown().size(), 1u);
    EXPECT_EQ(prompter_.shown()[0].text, "Sorry no room for more Label limit reached");
    deleteAllItems(ds.labelParts, ds.labelBack);
    EXPECT_EQ(labelLastIndex(), -1);
    EXPECT_EQ(ds.curIteTyp, 0);
    for (LabelItem* it : ds.labelParts) EXPECT_EQ(it, nullptr);
}

TEST_F(LabelStoreTest, FreeSlotsAreLeftAlone) {
    ds.Siz = 42;
    setItemData(0, 2);
    getItemData(0);
    clearItemData(0);
    setItemDataSelItems(2);
    EXPECT_DOUBLE_EQ(ds.Siz, 42);
    setItemData(-1, 2);
    getItemData(100);
}

}  // namespace
}  // namespace ludmark
