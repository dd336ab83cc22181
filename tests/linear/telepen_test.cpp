// Telepen: the character table from the published parity rule, the check
// characters of the library layouts, and modules against zint's TELEPEN and
// TELEPEN_NUM (1 mm modules here, so module strings are compared).
#include "symbology/linear/telepen.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <memory>
#include <string>
#include <vector>

#include "dispatch/dispatcher.h"
#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "symbology/core/encoders.h"
#include "symbology/core/glyph_string.h"
#include "tests/support/design_fixture.h"
#include "tests/support/encoder_run.h"
#include "tests/support/glyph_reader.h"
#include "tests/support/test_symbol.h"
#include "tests/support/zint_oracle.h"

namespace ludmark {
namespace {

using test::splitRows;

using test::trimLight;
using test::zintModules;

class TelepenTest : public test::DesignFixture {
   protected:
    void setData(int variation, int nCheck, const std::string& text, const std::string& addOn = "") {
        test::setBarDesign(36, variation, nCheck, text);
        copyText(ds.chAddCode, addOn);
        ds.len2 = static_cast<std::int64_t>(addOn.size());
    }
    // Builds into a symbol of its own (the encoder alone, or the whole build);
    // the row and glyph readers read it.
    int build() {
        run_ = test::runEncoder(Telepen);
        return run_.status;
    }
    int buildThroughLUDmark() {
        run_ = test::runBuild();
        return run_.status;
    }
    std::string firstRow() const { return run_.firstRow(); }
    std::string glyphs() const { return run_.glyphs(); }
    std::string ourModules() { return trimLight(test::moduleString(firstRow(), 1000, 36)); }
    std::string lineOf(int variation, int nCheck, const std::string& text) {
        setData(variation, nCheck, text);
        ds.human = 1;
        EXPECT_EQ(build(), 0);
        return splitRows(glyphs()).tail;
    }

    test::EncoderRun run_;
};

TEST_F(TelepenTest, PatternsFollowTheParityRule) {
    EXPECT_EQ(telepenPattern('A'), "11313133");
    EXPECT_EQ(telepenPattern(0), "31313131");
    EXPECT_EQ(telepenPattern(127), "1111111111111111");
    EXPECT_EQ(telepenPattern('_'), "111111111133");  // start
    EXPECT_EQ(telepenPattern('z'), "331111111111");  // stop
    for (unsigned v = 0; v < 128; ++v) {
        SCOPED_TRACE(v);
        int modules = 0;
        for (char c : telepenPattern(v)) modules += c - '0';
        EXPECT_EQ(modules, 16);
    }
}

TEST_F(TelepenTest, CheckAndPacking) {
    setData(0, 0, "ABC");
    TeleCheck();
    EXPECT_EQ(ds.len1, 4);
    EXPECT_EQ(static_cast<unsigned char>(ds.chMainCode[3]), 56);

    setData(15, 0, "12345X");
    telepen_numeric();
    EXPECT_EQ(ds.len1, 3);
    EXPECT_EQ(std::string(ds.chMainCode, 3), (std::string{39, 61, 22}));

    setData(3, 0, "0123456");
    EXPECT_EQ(LimerickCheck(), '0');
    EXPECT_EQ(textOf(ds.chMainCode), "01234560");

    setData(16, 0, "123456789");
    EXPECT_EQ(Mod11Check(), '3');
    EXPECT_EQ(textOf(ds.chMainCode), "1234567893");
}

TEST_F(TelepenTest, ModulesEqualZint) {
    // Every ASCII byte, in chunks within zint's length limit (30).
    std::vector<std::string> chunks;
    for (int from = 1; from < 128; from += 30) {
        std::string chunk;
        for (int c = from; c < from + 30 && c < 128; ++c) chunk.push_back(static_cast<char>(c));
        chunks.push_back(chunk);
    }
    struct Row {
        int variation, nCheck;
        std::string typed;
        std::string addOn;
        int symbology;
        std::string zintData;
    } rows[] = {
        {0, 0, "ABC", "", BARCODE_TELEPEN, "ABC"},
        {0, 0, "\x7f", "", BARCODE_TELEPEN, "\x7f"},  // check byte 0
        {15, 0, "1234", "", BARCODE_TELEPEN_NUM, "1234"},
        {14, 0, "12345", "", BARCODE_TELEPEN_NUM, "12345"},  // a leading 0 before packing
        {0, 0, "12345X", "5", BARCODE_TELEPEN_NUM, "12345X"},
        {3, 0, "123456", "", BARCODE_TELEPEN_NUM, "01234560"},        // Limerick: 0 in front, check 0
        {16, 0, "123456789", "", BARCODE_TELEPEN_NUM, "1234567893"},  // mod 11: check 3
        {2, 0, "1234 5678", "", BARCODE_TELEPEN, "123456786"},        // Dynix digit 6, blanks out
        // WP prefix: bytes 103 and 15, then the pairs of 1234567 and its Limerick check 9.
        {17, 0, "1234567", "", BARCODE_TELEPEN, std::string{103, 15, 39, 61, 83, 106}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.typed);
        setData(r.variation, r.nCheck, r.typed, r.addOn);
        ASSERT_EQ(build(), 0);
        EXPECT_EQ(ourModules(), zintModules(r.symbology, r.zintData));
    }
    for (const std::string& chunk : chunks) {
        SCOPED_TRACE(static_cast<int>(chunk[0]));
        setData(0, 0, chunk);
        ASSERT_EQ(build(), 0);
        EXPECT_EQ(ourModules(), zintModules(BARCODE_TELEPEN, chunk));
    }
}

TEST_F(TelepenTest, NumericAHasItsOwnStartAndStop) {
    setData(12, 0, "1234");
    ASSERT_EQ(build(), 0);
    const std::string digits = test::runDigits(firstRow(), 1000, 36);
    // digits[0] is the light margin; the last run merges the stop's final space with the margin.
    ASSERT_GT(digits.size(), 26u);
    EXPECT_EQ(digits.substr(1, 12), "111111113113");
    EXPECT_EQ(digits.substr(digits.size() - 12, 11), "31131111111");
}

TEST_F(TelepenTest, HumanReadableText) {
    struct Row {
        int variation, nCheck;
        const char* typed;
        const char* line;
    } rows[] = {
        {0, 0, "ABC", "ABC"},
        {0, 1, "ABC", "ABC"},
        {15, 0, "12345", "12345"},  // without the leading 0
        {3, 0, "123456", "1234560"},
        {16, 0, "123456789", "123 456789 3"},
        {17, 0, "1234567", "WP P1234567 9"},
        {2, 0, "1234 5678", "1234 56786"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.typed);
        EXPECT_EQ(lineOf(r.variation, r.nCheck, r.typed), r.line);
    }
    // The typed text comes back for the Dynix and Limerick forms.
    lineOf(2, 0, "1234 5678");
    EXPECT_EQ(textOf(ds.chMainCode), "1234 5678");
    lineOf(3, 0, "123456");
    EXPECT_EQ(textOf(ds.chMainCode), "123456");
}

TEST_F(TelepenTest, RefusesWhatItCannotCarry) {
    struct Row {
        int variation;
        std::string data;
    } rows[] = {
        {0, "caf\xC3\xA9"}, {15, "12A4"},  {15, "X1"},  // 'X' only as the second digit of a pair
        {16, "12345678X"},  {3, "12345A"}, {2, "12-34"}, {0, std::string(255, 'A')},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.data.substr(0, 8));
        setData(r.variation, 0, r.data);
        EXPECT_EQ(build(), 1);
        EXPECT_EQ(run_.symbol->cu_len, 0);
        EXPECT_EQ(run_.result.messages.size(), 1u);  // told in the result, once
    }
    setData(0, 0, std::string(254, 'A'));
    EXPECT_EQ(build(), 0);
}

TEST_F(TelepenTest, LimerickThroughTheBuild) {
    setData(3, 0, "12345");
    EXPECT_EQ(buildThroughLUDmark(), 1);  // needs 6 digits
    EXPECT_EQ(run_.symbol->cu_len, 0);

    setData(3, 0, "1234567");  // never cut: the seventh character is no check character of its
    EXPECT_EQ(buildThroughLUDmark(), 1);
    EXPECT_EQ(run_.symbol->cu_len, 0);

    setData(3, 0, "123456");
    ds.human = 1;
    ASSERT_EQ(buildThroughLUDmark(), 0);
    EXPECT_EQ(splitRows(glyphs()).tail, "1234560");
    EXPECT_EQ(ourModules(), zintModules(BARCODE_TELEPEN_NUM, "01234560"));
}

}  // namespace
}  // namespace ludmark
