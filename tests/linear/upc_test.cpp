// UPC-A (with the NDC forms) and UPC-E, built through the dispatcher.  Bars
// are compared with zint's module rows for the same numbers and read back
// with zxing-cpp; the UPC-E number sets come from ISO/IEC 15420.
#include "symbology/linear/upc.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dispatch/dispatcher.h"
#include "platform/prompter.h"
#include "shell/text_buffer.h"
#include "symbology/core/data_prep.h"
#include "symbology/core/design_state.h"
#include "symbology/core/encoders.h"
#include "symbology/core/glyph_string.h"
#include "tests/support/barcode_image.h"
#include "tests/support/design_fixture.h"
#include "tests/support/glyph_reader.h"
#include "tests/support/zint_oracle.h"

namespace ludmark {
namespace {

constexpr std::int32_t kModule = 330;

using test::trimLight;
using test::zintModules;

// Number sets of the six UPC-E digits read from the modules after the
// three-module start guard: set A has an odd count of dark modules.
std::string upcESets(const std::string& modules) {
    std::string out;
    for (std::size_t k = 0; k < 6 && 3 + 7 * k + 7 <= modules.size(); ++k) {
        const std::string d = modules.substr(3 + 7 * k, 7);
        out += (std::count(d.begin(), d.end(), '1') % 2 == 1) ? 'A' : 'B';
    }
    return out;
}

class UpcTest : public test::PromptedDesignFixture {
   protected:
    // The symbol the tests build into, as the program builds a design.
    GlyphSymbol& symbol() { return *symbol_; }
    std::string glyphs() const { return std::string(symbol_->glyphs()); }

    static void setData(std::string_view data, std::string_view addOn = "") {
        test::setMainData(data);
        test::setAddOnData(addOn);
    }

    test::GlyphRows build(std::int32_t code, std::int32_t variation, std::string_view data,
                          std::string_view addOn = "") {
        ds.code = code;
        ds.variation1 = variation;
        setData(data, addOn);
        EXPECT_EQ(LUDmark(symbol()), 0);
        return test::splitRows(glyphs());
    }

   private:
    std::unique_ptr<GlyphSymbol> symbol_ = std::make_unique<GlyphSymbol>();
};

TEST_F(UpcTest, UpcEZeroSuppressionRuleOne) {
    const auto rows = build(11, 0, "04210000526");
    // Number system 0, the digits 425261, check digit 4.
    EXPECT_EQ(std::string_view(ds.chMainCode), "04252614");
    EXPECT_EQ(ds.len1, 8);
    ASSERT_GE(rows.rows.size(), 2u);
    EXPECT_EQ(rows.rows[0].size(), 37u);
    const std::string ours = trimLight(test::moduleString(rows.rows[1], kModule, 11));
    EXPECT_EQ(ours.size(), 51u);
    EXPECT_EQ(upcESets(ours), "BABBAA");  // check digit 4, number system 0
    EXPECT_EQ(ours, zintModules(BARCODE_UPCE, "0425261"));
    const auto got =
        test::decode(test::renderRuns(test::widthRuns(rows.rows[1], 11)), ZXing::BarcodeFormat::UPCE);
    ASSERT_TRUE(got.ok) << got.error;
    EXPECT_EQ(got.text, "04252614");
}

TEST_F(UpcTest, UpcEOtherRulesAndNumberSystems) {
    struct Case {
        std::int32_t variation;
        std::string_view typed;
        std::string_view upcE;  // number system, six digits, check digit
    };
    const Case cases[] = {
        {0, "01230000045", "01234531"},  // rule 2: M4 M5 00, P1..P3 000, M3 >= 3
        {0, "01234000005", "01234543"},  // rule 3: M5 0, P1..P4 0000
        {0, "01234500005", "01234558"},  // rule 4: P5 >= 5
        {1, "0425261", "04252614"},      // the UPC-E number typed
        {1, "1425261", "14252611"},      // number system 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed));
        resetDesignStateToStartValues();
        const auto rows = build(11, c.variation, c.typed);
        EXPECT_EQ(std::string_view(ds.chMainCode), c.upcE);
        ASSERT_GE(rows.rows.size(), 2u);
        const std::string ours = trimLight(test::moduleString(rows.rows[1], kModule, 11));
        EXPECT_EQ(ours, zintModules(BARCODE_UPCE, c.upcE.substr(0, 7)));
        const auto got =
            test::decode(test::renderRuns(test::widthRuns(rows.rows[1], 11)), ZXing::BarcodeFormat::UPCE);
        EXPECT_EQ(got.text, c.upcE) << got.error;
    }
}

TEST_F(UpcTest, NumberSystemOneTakesTheOppositeSets) {
    // Both numbers have the check digit 1: number system 0 takes B B A B A A,
    // number system 1 the opposite sets (ISO/IEC 15420).
    const auto ns0 = build(11, 1, "0123453");
    EXPECT_EQ(ds.chMainCode[7], '1');
    EXPECT_EQ(upcESets(trimLight(test::moduleString(ns0.rows[1], kModule, 11))), "BBABAA");
    resetDesignStateToStartValues();
    const auto ns1 = build(11, 1, "1425261");
    EXPECT_EQ(ds.chMainCode[7], '1');
    EXPECT_EQ(upcESets(trimLight(test::moduleString(ns1.rows[1], kModule, 11))), "AABABB");
}

// A UPC-A number without a UPC-E form is refused with the reason: a number
// system other than 0 or 1, or digits that no zero-suppression rule takes
// (each rule's edge: the manufacturer number's last digits, the item number's
// leading zeros, the last digit 5 to 9).
TEST_F(UpcTest, UpcEWithoutAZeroSuppressedFormIsRefusedWithTheReason) {
    const std::string rules =
        " cannot be zero-suppressed: the manufacturer number must end in 000, 100 or 200 with the "
        "item number starting 00, in 00 with 000, or in 0 with 0000, or the item number must be 00005 to "
        "00009.";
    struct Row {
        std::string_view data;
        std::string message;  // "" when it has a UPC-E form
    };
    const Row rows[] = {
        {"01234567890", "Not a valid UPC-e: 0 12345 67890" + rules},
        {"21210000526",
         "Not a valid UPC-e: its number system (the first digit) is 2, and only numbers of "
         "number system 0 or 1 have a UPC-E form."},
        {"91210000526",
         "Not a valid UPC-e: its number system (the first digit) is 9, and only numbers of "
         "number system 0 or 1 have a UPC-E form."},
        {"11210000526", ""},                                          // number system 1
        {"04210000526", ""},                                          // ends in 200, item 00...
        {"04230000526", "Not a valid UPC-e: 0 42300 00526" + rules},  // 300 needs item 000..
        {"04230000026", ""},
        {"04234000006", ""},  // ends in 0, item 0000.
        {"04234000016", "Not a valid UPC-e: 0 42340 00016" + rules},
        {"04234500005", ""},  // item 00005
        {"04234500004", "Not a valid UPC-e: 0 42345 00004" + rules},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.data));
        resetDesignStateToStartValues();
        prompter_ = {};
        ds.code = 11;
        ds.variation1 = 0;
        setData(r.data);
        if (r.message.empty()) {
            EXPECT_EQ(LUDmark(symbol()), 0);
            EXPECT_TRUE(messages().empty());
            continue;
        }
        EXPECT_EQ(LUDmark(symbol()), 1);
        EXPECT_EQ(symbol().cu_len, 0);
        EXPECT_EQ(messages(), std::vector<std::string>{r.message});
    }
}

// The eight-digit form takes the number system 0 or 1 and six digits (and the
// check digit): anything else is refused, never built as number system 0.
TEST_F(UpcTest, UpcEEightDigitFormRefusesWhatItCannotCarry) {
    const std::string system =
        "Not a valid UPC-e: its number system (the first digit) is %, and only numbers of number system 0 or "
        "1 "
        "have a UPC-E form.";
    struct Row {
        std::string_view data;
        std::string message;
    };
    const Row rows[] = {
        {"042526", "UPC-e takes 7 digits, or 8 with the check digit, not 6."},  // no seventh digit
        {"7425261", std::string(system).replace(system.find('%'), 1, "7")},
        {"2123456", std::string(system).replace(system.find('%'), 1, "2")},
        {"A123456", "UPC-e takes digits only: \"A\" is not one."},
        {"0A12345", "UPC-e takes digits only: \"A\" is not one."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.data));
        resetDesignStateToStartValues();
        prompter_ = {};
        ds.code = 11;
        ds.variation1 = 1;
        setData(r.data);
        EXPECT_EQ(LUDmark(symbol()), 1);
        EXPECT_EQ(symbol().cu_len, 0);
        EXPECT_EQ(messages(), std::vector<std::string>{r.message});
    }
}

TEST_F(UpcTest, UpcEWithAddOn) {
    struct Case {
        std::string_view addOn;
        std::size_t row1, row2;
    };
    const Case cases[] = {{"12", 46, 56}, {"12345", 55, 73}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.addOn));
        resetDesignStateToStartValues();
        const auto rows = build(11, 0, "04210000526", c.addOn);
        ASSERT_GE(rows.rows.size(), 3u);
        // Row 1 carries the add-on digits as text, ending with '<'.
        EXPECT_EQ(rows.rows[0].size(), c.row1);
        EXPECT_EQ(rows.rows[0].back(), '<');
        EXPECT_NE(rows.rows[0].find(c.addOn[0]), std::string::npos);
        EXPECT_EQ(rows.rows[1].size(), c.row2);
        EXPECT_EQ(rows.rows[2], rows.rows[1]);
        const std::string ours = trimLight(test::moduleString(rows.rows[1], kModule, 11));
        const std::string ref = zintModules(BARCODE_UPCE, "0425261+" + std::string(c.addOn));
        // The main symbol is 51 modules; the add-on bars follow the gap.
        ASSERT_GT(ours.size(), 51u);
        ASSERT_GT(ref.size(), 51u);
        EXPECT_EQ(ours.substr(0, 51), ref.substr(0, 51));
        const std::string oursAddOn = trimLight(ours.substr(51));
        const std::string refAddOn = trimLight(ref.substr(51));
        EXPECT_EQ(oursAddOn, refAddOn);
        test::DecodeOptions opt;
        opt.eanAddOn = true;
        const auto got = test::decode(test::renderRuns(test::widthRuns(rows.rows[1], 11)),
                                      ZXing::BarcodeFormat::UPCE, opt);
        ASSERT_TRUE(got.ok) << got.error;
        EXPECT_EQ(got.text.substr(0, 8), "04252614");
        EXPECT_NE(got.text.find(std::string(c.addOn), 8), std::string::npos) << got.text;
    }
}

TEST_F(UpcTest, FileNamerFindsTheUpcECheckDigit) {
    // UPRecon, AddLeadZero and calcheck on a UPC-E entry: index 12 holds the check digit.
    setData("0425261");
    UPRecon();
    EXPECT_EQ(std::string_view(ds.chMainCode), "04210000526");
    EXPECT_EQ(std::string_view(ds.chMainCode2), "04210000526");
    EXPECT_EQ(ds.len11, 11);
    AddLeadZero();
    calcheck();
    EXPECT_EQ(ds.chMainCode[12], '4');
}

TEST_F(UpcTest, UpcAIsEan13WithALeadingZero) {
    struct Case {
        std::int32_t variation;
        std::string_view typed, zintData, scanned;
    };
    const Case cases[] = {
        {0, "01234567890", "01234567890", "012345678905"},
        {2, "03600029145", "03600029145", "036000291452"},  // "GAP"
        {3, "1234567890", "31234567890", "312345678906"},   // NDC: "03" in front
        {6, "1234567890", "31234567890", "312345678906"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " variation " + std::to_string(c.variation));
        resetDesignStateToStartValues();
        const auto rows = build(10, c.variation, c.typed);
        EXPECT_EQ(std::string_view(ds.chMainCode3), "0" + std::string(c.scanned));
        ASSERT_GE(rows.rows.size(), 2u);
        const std::string ours = trimLight(test::moduleString(rows.rows[1], kModule, 10));
        EXPECT_EQ(ours, zintModules(BARCODE_UPCA, c.zintData));
        // The leading 0 puts all six left-half digits in set A: the bars are those of UPC-A.
        const auto got =
            test::decode(test::renderRuns(test::widthRuns(rows.rows[1], 10)), ZXing::BarcodeFormat::UPCA);
        EXPECT_EQ(got.text, c.scanned) << got.error;
    }
}

TEST_F(UpcTest, UpcARowRoomForTheCheckDigit) {
    // Without add-on the UPC-A row ends with three further spaces (variations
    // other than the NDC 5-3-2 and 4-4-2 forms).
    EXPECT_EQ(build(10, 0, "01234567890").rows[0].size(), 70u);
    resetDesignStateToStartValues();
    EXPECT_EQ(build(10, 3, "1234567890").rows[0].size(), 67u);
    resetDesignStateToStartValues();
    EXPECT_EQ(build(10, 0, "01234567890", "12").rows[0].size(), 76u);
}

TEST_F(UpcTest, LettersAreRefused) {
    struct Case {
        std::int32_t code;
        std::string_view data, addOn;
    };
    const Case cases[] = {{10, "0123456789A", ""}, {11, "0421000052A", ""}, {10, "01234567890", "1A"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.data) + "+" + std::string(c.addOn));
        resetDesignStateToStartValues();
        prompter_ = {};
        ds.code = c.code;
        setData(c.data, c.addOn);
        EXPECT_EQ(LUDmark(symbol()), 1);
        EXPECT_EQ(symbol().cu_len, 0);
        EXPECT_EQ(messages().size(), 1u);
    }
}

TEST_F(UpcTest, AddLeadDigitMovesBothTexts) {
    setData("1234567890");
    AddLeadDigit('3');
    EXPECT_EQ(std::string_view(ds.chMainCode), "31234567890");
    EXPECT_EQ(std::string_view(ds.chMainCode2), "31234567890");
    EXPECT_EQ(ds.len1, 11);
    EXPECT_EQ(ds.len11, 11);
}

}  // namespace
}  // namespace ludmark
