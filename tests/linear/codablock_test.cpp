// Codablock F (code type 39): rows of ten set-B characters, each row an
// ordinary Code 128 symbol (START A, CODE B, data, row check, stop), the fill
// characters and the message check characters K1, K2 at the end.
#include "symbology/linear/codablock.h"

#include <gtest/gtest.h>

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

using test::byteString;

class Codablock : public test::PromptedDesignFixture {
   protected:
    int build(std::string_view data) {
        ds.code = 39;
        ds.variation1 = 0;
        test::setMainData(data);
        return LUDmark(*symbol_);
    }
    std::string glyphs() const { return std::string(symbol_->glyphs()); }

    // The symbol the builds build into.
    std::unique_ptr<GlyphSymbol> symbol_ = std::make_unique<GlyphSymbol>();
};

// K1 = Σ c·(i+1) mod 86 and K2 = Σ c·i mod 86, worked by hand:
//   17 × 'A': K1 = 65·153 mod 86 = 55, K2 = 65·136 mod 86 = 68;
//   "ABC":    K1 = 398 mod 86 = 54,     K2 = 200 mod 86 = 28;
//   18 × 'A': K1 = 65·171 mod 86 = 21,  K2 = 65·153 mod 86 = 55.
TEST(CodablockMessage, FillAndCheckCharacters) {
    struct Row {
        const char* name;
        std::string data;
        std::string expected;
    };
    const Row rows[] = {
        {"17 characters: one fill", std::string(17, 'A'),
         std::string(17, 'A') + byteString({132, 55 + 32, 68 + 32})},
        {"18 characters: three rows, ten fills", std::string(18, 'A'),
         std::string(18, 'A') +
             byteString({132, 131, 132, 131, 132, 131, 132, 131, 132, 131, 21 + 32, 55 + 32})},
        {"3 characters: fifteen fills", "ABC",
         "ABC" + byteString({132, 131, 132, 131, 132, 131, 132, 131, 132, 131, 132, 131, 132, 131, 132,
                             54 + 32, 28 + 32})},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(codablockMessage(r.data), r.expected);
    }
}

TEST_F(Codablock, RowsAreCode128Symbols) {
    ASSERT_EQ(build(std::string(17, 'A')), 0);
    const test::GlyphRows rows = test::splitRows(glyphs());
    ASSERT_EQ(rows.rows.size(), 2u);
    EXPECT_TRUE(rows.tail.empty()) << "no human-readable line";
    for (const std::string& row : rows.rows) {
        EXPECT_EQ(row.substr(0, 7), std::string(7, ';'));
        EXPECT_EQ(row.substr(row.size() - 7), std::string(7, ';'));
        // START A (211412) then CODE B (114131) in 1 mm modules (ISO/IEC 15417 Table 1).
        EXPECT_EQ(test::runDigits(row, 1000, 39).substr(1, 12), "211412114131");  // after the quiet space
    }
    const auto first = test::decode(test::renderRuns(test::widthRuns(rows.rows[0], 39), 20.0),
                                    ZXing::BarcodeFormat::Code128);
    ASSERT_TRUE(first.ok) << first.error;
    EXPECT_EQ(first.text, "AAAAAAAAAA");
    // The second row: seven data characters, the fill (FNC4 in set B) and K1,
    // K2 — a reader takes FNC4 + 'W' as the byte 'W' + 128.
    const auto second = test::decode(test::renderRuns(test::widthRuns(rows.rows[1], 39), 20.0),
                                     ZXing::BarcodeFormat::Code128);
    ASSERT_TRUE(second.ok) << second.error;
    EXPECT_EQ(second.bytes, (std::vector<std::uint8_t>{'A', 'A', 'A', 'A', 'A', 'A', 'A', 'W' + 128, 'd'}));
    // On return the data text is the last row's symbol-value text.
    EXPECT_EQ(std::string(ds.chMainCode, 12),
              byteString({135, 132}) + std::string(7, 'A') + byteString({132, 'W', 'd'}));
    EXPECT_EQ(ds.len1, 13);
}

TEST_F(Codablock, RowCounts) {
    struct Row {
        std::size_t length;
        std::size_t rows;
    };
    for (const Row& r : {Row{1, 2}, Row{17, 2}, Row{18, 3}, Row{27, 3}, Row{28, 4}, Row{500, 51}}) {
        SCOPED_TRACE(r.length);
        ASSERT_EQ(build(std::string(r.length, 'x')), 0);
        EXPECT_EQ(test::splitRows(glyphs()).rows.size(), r.rows);
    }
}

TEST_F(Codablock, RefusedData) {
    struct Row {
        const char* name;
        std::string data;
        std::string message;
    };
    const Row rows[] = {
        {"byte above 127", "AB\xC3\xA9",
         "Codablock F cannot encode the character \"\xC3\xA9\": it takes the characters from space to DEL "
         "only."},
        {"control byte", "AB\tC",
         "Codablock F cannot encode the character \"\\x09\" (tab): it takes the characters from space to DEL "
         "only."},
        {"too long", std::string(2046, 'A'), "Codablock F takes at most 2045 characters, not 2046."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        prompter_ = platform::ScriptedPrompter{};
        EXPECT_EQ(build(r.data), 1);
        EXPECT_EQ(symbol_->cu_len, 0);
        EXPECT_EQ(messages(), std::vector<std::string>{r.message});
    }
}

}  // namespace
}  // namespace ludmark
