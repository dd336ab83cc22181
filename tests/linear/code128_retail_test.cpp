// JC Penney, M&S BEL and M&S shoe / top-and-bottom labels: set-C Code 128
// symbols whose bars must equal zint's CODE128 for the same digits, read back
// by zxing-cpp, with the digits and check digits the label layouts fix.
#include "symbology/linear/code128_retail.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dispatch/dispatcher.h"
#include "platform/prompter.h"
#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "symbology/core/glyph_string.h"
#include "tests/support/barcode_image.h"
#include "tests/support/design_fixture.h"
#include "tests/support/glyph_reader.h"
#include "tests/support/zint_oracle.h"

namespace ludmark {
namespace {

using test::trimLight;

// zint's Code 128 modules for the digits ('1' dark), first to last bar.
std::string zintCode128(const std::string& digits) {
    return test::zintRow(BARCODE_CODE128, digits, 0);
}

class RetailCode128 : public test::PromptedDesignFixture {
   protected:
    int build(int code, int variation, std::string_view data) {
        ds.code = code;
        ds.variation1 = variation;
        test::setMainData(data);
        return LUDmark(*symbol_);
    }
    std::string glyphs() const { return std::string(symbol_->glyphs()); }

    // The symbol the builds build into.
    std::unique_ptr<GlyphSymbol> symbol_ = std::make_unique<GlyphSymbol>();
};

struct Case {
    const char* name;
    int code, variation;
    std::string typed;
    std::string encoded;  // the digits the symbol must carry
    int module;           // µm at 100 %
};

TEST_F(RetailCode128, BarsEqualZintAndScannersReadThem) {
    const Case cases[] = {
        // JC Penney: an odd count gets a final 0; an even count gives its last digit to it.
        {"JC Penney 11 digits", 5, 7, "12345678901", "123456789010", 330},
        {"JC Penney 12 digits", 5, 7, "123456789012", "123456789010", 330},
        {"JC Penney 1 digit", 5, 7, "7", "70", 330},
        // M&S BEL: 19 digits and the M&S check digit (3,1,3,... weights): 3 → 7; 190 → 0.
        {"M&S BEL check 7", 13, 0, "0000000000000000001", "00000000000000000017", 330},
        {"M&S BEL check 0", 13, 0, "1234567890123456789", "12345678901234567890", 330},
        {"M&S BEL with its check digit typed", 13, 0, "12345678901234567890", "12345678901234567890", 330},
        // M&S shoe and top-and-bottom: ten digits, five pairs, no check digit.
        {"M&S Shoe", 15, 0, "1234567890", "1234567890", 330},
        {"M&S Top Bottom", 34, 0, "9876543210", "9876543210", 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(build(c.code, c.variation, c.typed), 0);
        const test::GlyphRows rows = test::splitRows(glyphs());
        ASSERT_FALSE(rows.rows.empty());
        for (const std::string& r : rows.rows) EXPECT_EQ(r, rows.rows[0]);  // repeated to the bar height
        const std::string ours = test::moduleString(rows.rows[0], c.module, c.code, c.variation);
        EXPECT_EQ(trimLight(ours), zintCode128(c.encoded));
        // Symbol values: START C, one per pair, the check character.
        EXPECT_EQ(ds.len1, static_cast<std::int64_t>(c.encoded.size() / 2 + 2));
        EXPECT_EQ(static_cast<unsigned char>(ds.chMainCode[0]), 137);

        const auto runs = test::widthRuns(rows.rows[0], c.code, c.variation);
        const auto got = test::decode(test::renderRuns(runs), ZXing::BarcodeFormat::Code128);
        ASSERT_TRUE(got.ok) << got.error;
        EXPECT_EQ(got.text, c.encoded);
    }
    EXPECT_TRUE(messages().empty());
}

TEST_F(RetailCode128, MarginsOfTheShoeLabels) {
    ASSERT_EQ(build(15, 0, "1234567890"), 0);
    const std::string row = test::splitRows(glyphs()).rows.at(0);
    EXPECT_EQ(row.substr(0, 3), "===");
    EXPECT_EQ(row.substr(row.size() - 3), "===");
    ASSERT_EQ(build(5, 7, "12345678901"), 0);
    const std::string jcp = test::splitRows(glyphs()).rows.at(0);
    EXPECT_GT(test::widthRuns(jcp.substr(0, 1), 5).at(0), 0) << "JC Penney starts with its first bar";
}

TEST_F(RetailCode128, HumanReadableLines) {
    struct Row {
        const char* name;
        int code, variation;
        std::string typed;
        std::string digitsShown;
    };
    const Row rows[] = {
        {"JC Penney 11 digits", 5, 7, "12345678901", "12345678901"},
        {"JC Penney 12 digits", 5, 7, "123456789012", "12345678901"},
        {"M&S BEL", 13, 0, "0000000000000000001", "00000000000000000017"},
        {"M&S Top Bottom", 34, 0, "9876543210", "9876543210"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ds.human = 1;
        ASSERT_EQ(build(r.code, r.variation, r.typed), 0);
        std::string digits;
        for (char c : test::splitRows(glyphs()).tail)
            if (c >= '0' && c <= '9') digits += c;
        EXPECT_EQ(digits, r.digitsShown);
    }
}

TEST_F(RetailCode128, MsCheckDigitOnBothCopies) {
    copyText(ds.chMainCode, "0000000000000000001");
    copyText(ds.chMainCode2, "1234567890123456789");
    ds.len1 = ds.len11 = 19;
    EXPECT_EQ(MS_check(), 0);
    EXPECT_EQ(ds.len1, 20);
    EXPECT_EQ(std::string(ds.chMainCode), "00000000000000000017");
    EXPECT_EQ(MS_check2(), 0);
    EXPECT_EQ(ds.len11, 20);
    EXPECT_EQ(std::string(ds.chMainCode2), "12345678901234567890");
}

TEST_F(RetailCode128, RefusedData) {
    struct Row {
        const char* name;
        int code, variation;
        std::string typed;
        std::string message;
    };
    const Row rows[] = {
        {"JC Penney letter", 5, 7, "12A45678901", "JC Penney takes digits only: \"A\" is not one."},
        {"M&S BEL letter", 13, 0, "123456789012345678X", "M&S BEL takes digits only: \"X\" is not one."},
        {"M&S Shoe blank", 15, 0, "12345 7890", "M&S Shoe takes digits only: \" \" is not one."},
        {"JC Penney too long", 5, 7, std::string(300, '1'), "JC Penney takes at most 254 digits, not 300."},
        {"M&S BEL short", 13, 0, "123", ""},
        {"M&S Shoe short", 15, 0, "123456789", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        prompter_ = platform::ScriptedPrompter{};
        EXPECT_EQ(build(r.code, r.variation, r.typed), 1);
        const auto shown = messages();
        ASSERT_EQ(shown.size(), 1u);
        if (!r.message.empty()) {
            EXPECT_EQ(shown[0], r.message);
        }
    }
}

}  // namespace
}  // namespace ludmark
