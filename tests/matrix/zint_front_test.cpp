// Aztec Code, Aztec Runes, Code One and Micro QR through libzint: the grid
// that comes back as NibbleGlyphs must be zint's own grid (orientation and
// band packing), scanners must read the rendered symbols, GS1 data must be
// real GS1, and zint's refusals must reach the user.
#include "matrix/zint_front.h"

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
#include "tests/support/test_symbol.h"
#include "tests/support/zint_oracle.h"

namespace ludmark {
namespace {

using test::ModuleMatrix;

// zint's grid for the data, read straight from its record (row 0 on top).
ModuleMatrix zintGrid(int symbology, std::string_view data, int option1, int inputMode = DATA_MODE) {
    return test::zintMatrix(symbology, data, {.option1 = option1, .inputMode = inputMode});
}

class ZintFront : public test::PromptedDesignFixture {
   protected:
    // A build as the main window starts it: data and display copy alike.
    static int build(int code, int variation, std::string_view data) {
        ds.code = code;
        ds.variation1 = variation;
        test::setMainData(data);
        return LUDmark();
    }
    static ModuleMatrix built(std::size_t rows) { return test::nibbleMatrix(test::currentGlyphs(), rows); }
};

TEST_F(ZintFront, GridsEqualZintsOwn) {
    struct Row {
        const char* name;
        int code, variation;
        std::string data;
        int symbology, option1;
        std::size_t rows, columns;  // sizes published for these symbols
    };
    const Row rows[] = {
        {"Aztec", 43, 0, "Aztec test", BARCODE_AZTEC, 3, 19, 19},
        {"Aztec Rune", 43, 2, "25", BARCODE_AZRUNE, 3, 11, 11},
        {"Code One", 44, 0, "Code One", BARCODE_CODEONE, 0, 16, 18},
        {"Micro QR", 45, 0, "12345", BARCODE_MICROQR, 1, 11, 11},
        {"Aztec bytes", 43, 0, std::string("caf\xC3\xA9 \xFF"), BARCODE_AZTEC, 3, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        gSymbol.cu_len = 0;
        ASSERT_EQ(build(r.code, r.variation, r.data), 0);
        const ModuleMatrix expected = zintGrid(r.symbology, r.data, r.option1);
        ASSERT_FALSE(expected.empty());
        if (r.rows != 0) {
            EXPECT_EQ(expected.size(), r.rows);
            EXPECT_EQ(expected[0].size(), r.columns);
        }
        EXPECT_EQ(test::matrixText(built(expected.size())), test::matrixText(expected));
        // ceil(rows / 4) bands of one glyph per column plus CR, NUL after the last.
        const std::size_t bands = (expected.size() + 3) / 4;
        EXPECT_EQ(static_cast<std::size_t>(gSymbol.cu_len), bands * (expected[0].size() + 1));
        EXPECT_EQ(gSymbol.chNum[gSymbol.cu_len], 0);
        // The bands round the rows up to four; the symbol keeps their count.
        EXPECT_EQ(static_cast<std::size_t>(gSymbol.moduleRows), expected.size());
    }
    EXPECT_TRUE(messages().empty());
}

TEST_F(ZintFront, RuneOf25IsThreeBandsOfEleven) {
    ASSERT_EQ(build(43, 2, "25"), 0);
    const test::GlyphRows rows = test::splitRows(test::currentGlyphs());
    ASSERT_EQ(rows.rows.size(), 3u);
    for (const std::string& band : rows.rows) {
        EXPECT_EQ(band.size(), 11u);
        for (char g : band) EXPECT_TRUE(g >= 'e' && g <= 't') << int(g);
    }
    EXPECT_TRUE(rows.tail.empty());
    // The third band holds rows 8..10 only: no glyph uses the weight-1 row.
    for (char g : rows.rows[2]) EXPECT_EQ((g - 'e') & 1, 0);
}

TEST_F(ZintFront, ScannersReadTheRenderedSymbols) {
    struct Row {
        const char* name;
        int code, variation;
        std::string data;
        ZXing::BarcodeFormat format;
    };
    const Row rows[] = {
        {"Aztec", 43, 0, "Aztec test", ZXing::BarcodeFormat::Aztec},
        {"Aztec long", 43, 0, std::string(300, 'A') + "0123456789", ZXing::BarcodeFormat::Aztec},
        {"Micro QR", 45, 0, "12345", ZXing::BarcodeFormat::MicroQRCode},
        {"Micro QR text", 45, 0, "HELLO 42", ZXing::BarcodeFormat::MicroQRCode},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        gSymbol.cu_len = 0;
        ASSERT_EQ(build(r.code, r.variation, r.data), 0);
        const std::size_t height =
            zintGrid(r.code == 45 ? BARCODE_MICROQR : BARCODE_AZTEC, r.data, r.code == 45 ? 1 : 3).size();
        const auto got = test::decode(test::renderModules(built(height), 4, 4), r.format, {.isPure = true});
        ASSERT_TRUE(got.ok) << got.error;
        EXPECT_EQ(got.text, r.data);
    }
}

TEST_F(ZintFront, EscapesArriveAsBytes) {
    // "\t" is the tab byte by the time zint sees the data.
    ASSERT_EQ(build(43, 0, "A\\tB"), 0);
    const ModuleMatrix expected = zintGrid(BARCODE_AZTEC, "A\tB", 3);
    EXPECT_EQ(test::matrixText(built(expected.size())), test::matrixText(expected));
}

// Code One text in the character set a reader assumes, as the other
// two-dimensional types carry it: ISO 8859-1 behind ECI 3 where every
// character fits, else UTF-8 behind ECI 26; ASCII and bytes that make no UTF-8
// go as they are.  (Text beyond ISO 8859-1 once went as bare UTF-8 bytes.)
TEST_F(ZintFront, CodeOneTextCarriesItsCharacterSet) {
    struct Row {
        const char* name;
        std::string typed;    // UTF-8, as the entry fields deliver it
        std::string carried;  // the bytes zint is given
        int eci;
    };
    const std::string beyondLatin1 = "Z\xC3\xBCrich\xE2\x80\x94Gen\xC3\xA8ve 698";
    const Row rows[] = {
        {"beyond ISO 8859-1", beyondLatin1, beyondLatin1, 26},
        {"ISO 8859-1", "Z\xC3\xBCrich Gen\xC3\xA8ve 698", "Z\xFCrich Gen\xE8ve 698", 3},
        {"ASCII", "Zurich Geneve 698", "Zurich Geneve 698", 0},
        {"no UTF-8", "caf\xE9 \xFF", "caf\xE9 \xFF", 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        gSymbol.cu_len = 0;
        ASSERT_EQ(build(44, 0, r.typed), 0);
        const ModuleMatrix expected =
            test::zintMatrix(BARCODE_CODEONE, r.carried,
                             {.option1 = 0, .inputMode = DATA_MODE, .eci = r.eci, .mustEncode = true});
        EXPECT_EQ(test::matrixText(built(expected.size())), test::matrixText(expected));
        if (r.eci != 0) {
            // Not the bytes alone, as they were sent before.
            EXPECT_NE(test::matrixText(built(expected.size())),
                      test::matrixText(zintGrid(BARCODE_CODEONE, r.carried, 0)));
        }
    }
    EXPECT_TRUE(messages().empty());
}

TEST_F(ZintFront, Gs1AztecCarriesRealFnc1) {
    const std::string typed = "(01)12345678901231(10)ABC(21)XYZ";
    ASSERT_EQ(build(43, 1, typed), 0) << (messages().empty() ? "" : messages()[0]);
    const ModuleMatrix expected = zintGrid(BARCODE_AZTEC, typed, 3, GS1_MODE | GS1PARENS_MODE);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(test::matrixText(built(expected.size())), test::matrixText(expected));

    const auto got = test::decode(test::renderModules(built(expected.size()), 4, 4),
                                  ZXing::BarcodeFormat::Aztec, {.isPure = true});
    ASSERT_TRUE(got.ok) << got.error;
    // ISO/IEC 24778: FLG(0) first means GS1 data, symbology identifier ]z1.
    EXPECT_EQ(got.symbologyId, "]z1");
    EXPECT_EQ(got.bytes,
              (std::vector<std::uint8_t>{'0', '1', '1', '2', '3', '4', '5', '6', '7', '8', '9', '0', '1', '2',
                                         '3', '1', '1', '0', 'A', 'B', 'C', 29,  '2', '1', 'X', 'Y', 'Z'}));
}

TEST_F(ZintFront, Gs1CodeOneUsesGs1Mode) {
    const std::string typed = "(01)12345678901231(10)ABC";
    ASSERT_EQ(build(44, 1, typed), 0) << (messages().empty() ? "" : messages()[0]);
    const ModuleMatrix expected = zintGrid(BARCODE_CODEONE, typed, 0, GS1_MODE | GS1PARENS_MODE);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(test::matrixText(built(expected.size())), test::matrixText(expected));
    // Not the same as the bytes sent as plain data.
    EXPECT_NE(test::matrixText(expected), test::matrixText(zintGrid(BARCODE_CODEONE,
                                                                    "0112345678901231"
                                                                    "10ABC",
                                                                    0)));
}

TEST_F(ZintFront, RefusalsReachTheUser) {
    struct Row {
        const char* name;
        int code, variation;
        std::string data;
        // zint's own reason, after the type's name, without its error number; or the count of a
        // datum too long
        std::string message;
    };
    const Row rows[] = {
        {"rune out of range", 43, 2, "300", "Aztec Rune: Input out of range (0 to 255)."},
        {"rune not a number", 43, 2, "A1", "Aztec Rune: Invalid character in data (digits only)."},
        {"Micro QR too long", 45, 0, std::string(40, '1'),
         "Micro QR takes at most 35 characters of this data, not 40."},
        {"GS1 without brackets", 43, 1, "0112345678901231",
         "Aztec: GS1 data must be typed with its application identifiers in brackets, such as (01)."},
        {"GS1 element too short", 43, 1, "(01)123", "The Aztec element (01)123 takes 14 digits, not 3."},
        {"GS1 unknown AI", 44, 1, "(99999)12", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        prompter_ = platform::ScriptedPrompter{};
        gSymbol.cu_len = 0;
        EXPECT_EQ(build(r.code, r.variation, r.data), 1);
        EXPECT_EQ(gSymbol.cu_len, 0);
        const auto shown = messages();
        ASSERT_EQ(shown.size(), 1u);
        if (!r.message.empty()) {
            EXPECT_EQ(shown[0], r.message);
        } else {  // whatever zint says, as one of our sentences
            EXPECT_EQ(shown[0].find("Error"), std::string::npos) << shown[0];
            EXPECT_TRUE(shown[0].ends_with('.')) << shown[0];
        }
    }
}

TEST(DebugMatrixAztec, FifteenByFifteenGivesFourBands) {
    zint_symbol* s = ZBarcode_Create();
    s->rows = 15;
    s->width = 15;
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 15; ++x)
            if ((x + y) % 3 != 0) s->encoded_data[y][x >> 3] |= static_cast<unsigned char>(1 << (x & 7));
    gSymbol.cu_len = 0;
    GlyphWriter out(gSymbol, glyphDesignOf(ds));
    ASSERT_EQ(debugMatrixAztec(out, s, s->width, s->rows), 0);
    ZBarcode_Delete(s);
    EXPECT_EQ(gSymbol.cu_len, 64);
    const test::GlyphRows rows = test::splitRows(test::currentGlyphs());
    ASSERT_EQ(rows.rows.size(), 4u);
    // Band 0, column 0: rows 0..3 are 0,1,1,0 → 'e' + 4 + 2.
    EXPECT_EQ(rows.rows[0][0], 'e' + 6);
    // Column 1: rows 0..3 are 1,1,0,1 → 'e' + 8 + 4 + 1.
    EXPECT_EQ(rows.rows[0][1], 'e' + 13);
    for (char g : rows.rows[3]) EXPECT_EQ((g - 'e') & 1, 0);  // row 15 does not exist
    ModuleMatrix expected(15, std::vector<bool>(15));
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 15; ++x) expected[y][x] = (x + y) % 3 != 0;
    EXPECT_EQ(test::matrixText(test::nibbleMatrix(test::currentGlyphs(), 15)), test::matrixText(expected));
}

}  // namespace
}  // namespace ludmark
