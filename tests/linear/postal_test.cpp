// Royal Mail 4-state (RM4SCC) and KIX, POSTNET and FIM: each band row of our
// glyph string against zint's module rows for the same data (zint's 4-state
// rows are top, tracker, bottom; its columns alternate bar and gap, as our
// glyph pairs do), plus the check characters worked by hand.
#include "symbology/linear/postal.h"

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
#include "tests/support/design_fixture.h"
#include "tests/support/encoder_run.h"
#include "tests/support/glyph_reader.h"

namespace ludmark {
namespace {

constexpr unsigned char kBlank = 129;

// zint's rows for the data, '1' a module with ink.
std::vector<std::string> zintRows(int symbology, const std::string& data) {
    zint_symbol* s = ZBarcode_Create();
    s->symbology = symbology;
    std::vector<std::string> rows;
    if (ZBarcode_Encode(s, reinterpret_cast<const unsigned char*>(data.data()),
                        static_cast<int>(data.size())) < ZINT_ERROR) {
        for (int y = 0; y < s->rows; ++y) {
            std::string r;
            for (int x = 0; x < s->width; ++x) r += ((s->encoded_data[y][x >> 3] >> (x & 7)) & 1) ? '1' : '0';
            rows.push_back(r);
        }
    }
    ZBarcode_Delete(s);
    return rows;
}

// A band row as '1' (bar glyph) / '0' (blank), after `skip` margin glyphs and
// without the gap after the last bar, which zint does not draw.
std::string bandModules(const std::string& row, std::size_t skip) {
    std::string out;
    for (std::size_t i = skip; i < row.size(); ++i) {
        const auto g = static_cast<unsigned char>(row[i]);
        out += g == kBlank ? '0' : (g == 140 + ds.BW ? '1' : '?');
    }
    if (!out.empty() && out.back() == '0') out.pop_back();
    return out;
}

class Postal : public test::PromptedDesignFixture {
   protected:
    // Builds into a symbol of its own; glyphs() reads it.
    static void setDesign(int code, int variation, std::string_view data) {
        ds.code = code;
        ds.variation1 = variation;
        test::setMainData(data);
    }
    int build(int code, int variation, std::string_view data) {
        setDesign(code, variation, data);
        symbol_ = std::make_unique<GlyphSymbol>();
        return LUDmark(*symbol_);
    }
    std::string glyphs() const { return std::string(symbol_->glyphs()); }

    std::unique_ptr<GlyphSymbol> symbol_ = std::make_unique<GlyphSymbol>();
};

TEST_F(Postal, FourStateBandsEqualZint) {
    struct Row {
        const char* name;
        int variation;
        std::string data;
        int symbology;
        char check;  // RM4SCC check character, worked by hand from the row/column sums
    };
    const Row rows[] = {
        {"RM4SCC SN34RD1A", 0, "SN34RD1A", BARCODE_RM4SCC, 'K'},
        {"RM4SCC 1234", 0, "1234", BARCODE_RM4SCC, 'J'},
        {"RM4SCC A", 0, "A", BARCODE_RM4SCC, 'A'},
        {"RM4SCC all rows", 0, "0A6CIOUZ", BARCODE_RM4SCC, 0},
        {"KIX 1234", 1, "1234", BARCODE_KIX, 0},
        {"KIX postcode", 1, "2500GG30250", BARCODE_KIX, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_EQ(build(30, r.variation, r.data), 0);
        const test::GlyphRows bands = test::splitRows(glyphs());
        ASSERT_EQ(bands.rows.size(), 3u);
        const auto expected = zintRows(r.symbology, r.data);
        ASSERT_EQ(expected.size(), 3u);
        for (std::size_t b = 0; b < 3; ++b) {
            SCOPED_TRACE(b);
            EXPECT_EQ(bands.rows[b].substr(0, 3), std::string(3, static_cast<char>(kBlank)));
            EXPECT_EQ(bandModules(bands.rows[b], 3), expected[b]);
        }
        if (r.variation == 0) {
            // 3 margin glyphs, 2 each for start and stop, 8 per character and the check.
            EXPECT_EQ(bands.rows[0].size(), 8 * (r.data.size() + 1) + 7);
            EXPECT_EQ(ds.len1, static_cast<std::int64_t>(r.data.size()));
            if (r.check != 0) {
                EXPECT_EQ(ds.chMainCode[ds.len1], r.check);
            }
        }
    }
    EXPECT_TRUE(messages().empty());
}

TEST_F(Postal, HumanReadableLines) {
    struct Row {
        const char* name;
        int variation;
        std::string data;
        std::string line;
    };
    const Row rows[] = {
        {"RM4SCC leaves the check out", 0, "SN34RD1A", "SN34RD1A"},
        {"small letters become capitals", 0, "sn34rd1a", "SN34RD1A"},
        {"KIX shows the whole text", 1, "1234", "1234"},
        {"KIX capitals", 1, "2500gg30250", "2500GG30250"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ds.human = 1;
        ASSERT_EQ(build(30, r.variation, r.data), 0);
        std::string shown;
        for (char c : test::splitRows(glyphs()).tail)
            if (c >= '0' && c <= 'Z') shown += c;
        EXPECT_EQ(shown, r.line);
    }
    // Small letters are encoded as capitals.
    ASSERT_EQ(build(30, 0, "sn34rd1a"), 0);
    const auto lower = test::splitRows(glyphs()).rows;
    ASSERT_EQ(build(30, 0, "SN34RD1A"), 0);
    EXPECT_EQ(test::splitRows(glyphs()).rows, lower);
}

TEST_F(Postal, PostnetEqualsZint) {
    struct Row {
        std::string data;
        char check;  // (10 − digit sum mod 10) mod 10
    };
    for (const Row& r : {Row{"12345", '5'}, Row{"55", '0'}, Row{"123456789", '5'}, Row{"12345678901", '4'}}) {
        SCOPED_TRACE(r.data);
        ASSERT_EQ(build(31, 0, r.data), 0);
        EXPECT_EQ(ds.chMainCode[ds.len1], r.check);
        const test::GlyphRows bands = test::splitRows(glyphs());
        ASSERT_EQ(bands.rows.size(), 2u);
        EXPECT_TRUE(bands.tail.empty()) << "POSTNET has no human-readable line";
        const auto expected = zintRows(BARCODE_POSTNET, r.data);
        ASSERT_EQ(expected.size(), 2u);
        EXPECT_EQ(bandModules(bands.rows[0], 0), expected[0]);
        EXPECT_EQ(bandModules(bands.rows[1], 0), expected[1]);
    }
}

// USPS facing identification marks: nine bar positions, A 110010011,
// B 101101101, C 110101011, D 111010111, each position a bar or a blank
// followed by a gap.
TEST_F(Postal, FimPatternsEqualTheUspsMarks) {
    const struct {
        char letter;
        const char* positions;
    } rows[] = {{'A', "110010011"}, {'B', "101101101"}, {'C', "110101011"}, {'D', "111010111"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.letter);
        ASSERT_EQ(build(32, 0, std::string(1, r.letter)), 0);
        const test::GlyphRows bands = test::splitRows(glyphs());
        ASSERT_FALSE(bands.rows.empty());
        std::string expected;
        for (const char* p = r.positions; *p; ++p) expected += std::string(1, *p) + "0";
        expected.pop_back();
        EXPECT_EQ(bandModules(bands.rows[0], 0), expected);
        EXPECT_EQ(bandModules(bands.rows[0], 0), zintRows(BARCODE_FIM, std::string(1, r.letter)).at(0));
        for (const std::string& row : bands.rows)
            EXPECT_EQ(row, bands.rows[0]);  // repeated to the bar height
        EXPECT_TRUE(bands.tail.empty());
    }
}

// A refusal names the type as the user chose it (the design's type name, or
// the type's own name without one) and the first character it cannot take.
TEST_F(Postal, Refusals) {
    struct Row {
        const char* name;
        int code, variation;
        std::string chosen;  // the type name as chosen, "" for none
        std::string data;
        std::string message;
    };
    const Row rows[] = {
        {"RM4SCC blank", 30, 0, "", "SN3 4RD",
         "Royal Mail takes the letters A to Z and the digits 0 to 9 only: \" \" is not one."},
        {"KIX punctuation", 30, 1, "KIX", "12.34",
         "KIX takes the letters A to Z and the digits 0 to 9 only: \".\" is not one."},
        {"RM4SCC control byte", 30, 0, "Royal Mail", "AB\x01",
         "Royal Mail takes the letters A to Z and the digits 0 to 9 only: \"\\x01\" is not one."},
        {"POSTNET letter", 31, 0, "", "1234A", "POSTNET takes digits only: \"A\" is not one."},
        {"ZIP 4+ letter", 31, 0, "ZIP 4+", "12A45", "ZIP 4+ takes digits only: \"A\" is not one."},
        {"ZIP 4+ tab", 31, 0, "ZIP 4+", "12\t45", "ZIP 4+ takes digits only: \"\\x09\" (tab) is not one."},
        {"ZIP 4+ UTF-8", 31, 0, "ZIP 4+", "12\xC3\xA9", "ZIP 4+ takes digits only: \"\xC3\xA9\" is not one."},
        {"FIM E", 32, 0, "", "E", "FIM takes one of the letters A, B, C or D: \"E\" is not one."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        prompter_ = platform::ScriptedPrompter{};
        copyText(ds.TeF, r.chosen);
        EXPECT_EQ(build(r.code, r.variation, r.data), 1);
        EXPECT_EQ(messages(), std::vector<std::string>{r.message});
        EXPECT_EQ(symbol_->cu_len, 0);

        // The encoder itself shows nothing: the refusal comes back in its result.
        prompter_ = platform::ScriptedPrompter{};
        copyText(ds.TeF, r.chosen);
        setDesign(r.code, r.variation, r.data);
        const test::EncoderRun run = test::runEncoder(r.code == 30   ? RoyalMail
                                                      : r.code == 31 ? Postnet
                                                                     : FIM);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.told(), r.message + "\n");
        EXPECT_EQ(run.symbol->cu_len, 0);
        EXPECT_TRUE(prompter_.shown().empty());
    }
}

TEST(Rm4Table, RowsColumnsAndPatterns) {
    // Published RM4SCC patterns: "0" 1144, "1" 1234, "A" 2323, "Z" 4411; "-" as "X" 4312.
    const struct {
        char c;
        int row, col;
        std::string band0, band1, band2;
    } rows[] = {
        {'0', 1, 1, "00001010", "10101010", "00001010"}, {'1', 1, 2, "00001010", "10101010", "00100010"},
        {'A', 2, 5, "00100010", "10101010", "10001000"}, {'Z', 0, 0, "10100000", "10101010", "10100000"},
        {'-', 0, 0, "10100000", "10101010", "10000010"},  // outside the table: counts as 6, 6
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.c);
        ds.chMainCode[0] = r.c;
        EXPECT_EQ(workOutRow(0), r.row);
        EXPECT_EQ(workOutCol(0), r.col);
        const std::string bands[3] = {r.band0, r.band1, r.band2};
        for (int b = 0; b < 3; ++b) {
            auto symbol = std::make_unique<GlyphSymbol>();
            GlyphWriter out(*symbol, glyphDesignOf(ds));
            RM4(out, 0, b);
            std::string got;
            for (std::int64_t i = 0; i < symbol->cu_len; ++i) got += symbol->chNum[i] == kBlank ? '0' : '1';
            EXPECT_EQ(got, bands[b]) << "band " << b;
        }
    }
}

}  // namespace
}  // namespace ludmark
