// Code 128 and GS1-128 (code types 5 and 7): symbol values, bars against
// zint's CODE128 / CODE128B / GS1_128 for the same data, and read-back of the
// rendered row through zxing-cpp.
#include "symbology/linear/code128.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "shell/text_buffer.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"
#include "symbology/core/glyph_string.h"
#include "tests/support/barcode_image.h"
#include "tests/support/design_fixture.h"
#include "tests/support/encoder_run.h"
#include "tests/support/glyph_reader.h"
#include "tests/support/zint_oracle.h"

namespace ludmark {
namespace {

constexpr int kModule = 330;  // µm at 100 % for code types 5 and 7

using test::byteString;
using test::trimLight;

// zint's modules for the same data, '1' dark, '0' light, first to last bar.
using test::zintModules;

struct Decoded {
    bool valid = false;
    std::string text;
    std::string identifier;
    std::string bytes;  // as the symbol carries them (FNC4 characters as ISO 8859-1)
};

// Renders one WidthGlyphs row and reads it back as Code 128.
Decoded decodeRow(const std::string& row, int code) {
    const std::vector<std::int32_t> runs = test::widthRuns(row, code);
    const test::Decoded d = test::decode(test::renderRuns(runs), ZXing::BarcodeFormat::Code128);
    return {d.ok, d.text, d.symbologyId, std::string(d.bytes.begin(), d.bytes.end())};
}

class Code128 : public test::DesignFixture {
   protected:
    int build(int code, int variation, const std::string& data) {
        ds.code = code;
        ds.variation1 = variation;
        std::memcpy(ds.chMainCode, data.data(), data.size());
        ds.chMainCode[data.size()] = 0;
        std::memcpy(ds.chMainCode2, data.data(), data.size());
        ds.chMainCode2[data.size()] = 0;
        ds.len1 = ds.len11 = static_cast<std::int64_t>(data.size());
        run_ = test::runEncoder(OneTwoEight);
        return run_.status;
    }
    // Symbol values left in the symbol-value text (code type 5 keeps it).
    static std::vector<int> values() {
        std::vector<int> v;
        for (std::int64_t i = 0; i < ds.len1; ++i)
            v.push_back(code128Value(static_cast<unsigned char>(ds.chMainCode[i])));
        return v;
    }
    std::string barRow() const { return test::splitRows(run_.glyphs()).rows.at(0); }
    std::string textLine() const { return test::splitRows(run_.glyphs()).tail; }
    static void useTextFont(std::string_view name) { pstrSet(ds.fontBelow, name); }

    // The last build's symbol, status and messages.
    test::EncoderRun run_;
};

TEST_F(Code128, MixedDataGivesTheStandardSymbolValuesAndZintsBars) {
    ASSERT_EQ(build(5, 0, "AB1234CD"), 0);
    EXPECT_EQ(values(), (std::vector<int>{104, 33, 34, 99, 12, 34, 100, 35, 36, 102}));
    const std::string row = barRow();
    EXPECT_EQ(row.substr(0, 7), ";;;;;;;");  // seven-module quiet zone
    EXPECT_EQ(row.substr(row.size() - 7), ";;;;;;;");
    EXPECT_EQ(trimLight(test::moduleString(row, kModule, 5)), zintModules(BARCODE_CODE128, "AB1234CD"));
    const Decoded d = decodeRow(row, 5);
    EXPECT_TRUE(d.valid);
    EXPECT_EQ(d.text, "AB1234CD");
    EXPECT_EQ(d.identifier, "]C0");
    EXPECT_EQ(textLine(), "AB1234CD");
}

TEST_F(Code128, AutomaticCodeSetsMatchZint) {
    // zint takes at most 60 symbol characters, so the tables come in halves.
    std::string pairsLow, pairsHigh;
    for (int i = 0; i < 100; ++i)
        (i < 50 ? pairsLow : pairsHigh) += std::to_string(i / 10) + std::to_string(i % 10);
    std::string printableLow, printableHigh;
    for (int c = 32; c < 127; ++c) (c < 80 ? printableLow : printableHigh) += static_cast<char>(c);
    struct Row {
        const char* name;
        std::string data;
        std::vector<int> values;  // start .. last data character (empty: not checked)
    };
    const std::vector<Row> rows = {
        {"even digits", "123456", {105, 12, 34, 56}},
        {"odd digits", "12345", {105, 12, 34, 100, 21}},
        {"three digits stay in B", "A123", {104, 33, 17, 18, 19}},
        {"odd run after letters", "AB12345", {104, 33, 34, 17, 99, 23, 45}},
        {"four digits", "1234", {105, 12, 34}},
        {"run, letters, run", "1234ABC5678", {105, 12, 34, 100, 33, 34, 35, 99, 56, 78}},
        {"letters", "Hello World", {}},
        {"set-B characters 32-79", printableLow, {}},
        {"set-B characters 80-126", printableHigh, {}},
        {"set-C pairs 00-49", pairsLow, {}},
        {"set-C pairs 50-99", pairsHigh, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_EQ(build(5, 0, r.data), 0);
        if (!r.values.empty()) {
            std::vector<int> v = values();
            v.pop_back();  // check character
            EXPECT_EQ(v, r.values);
        }
        const std::string row = barRow();
        EXPECT_EQ(trimLight(test::moduleString(row, kModule, 5)), zintModules(BARCODE_CODE128, r.data));
        const Decoded d = decodeRow(row, 5);
        EXPECT_TRUE(d.valid);
        EXPECT_EQ(d.text, r.data);
    }
}

TEST_F(Code128, FixedSetVariations) {
    // Variations 2 and 8: set B throughout, digits not paired.
    for (int variation : {2, 8}) {
        SCOPED_TRACE(variation);
        ASSERT_EQ(build(5, variation, "123456"), 0);
        EXPECT_EQ(values(),
                  (std::vector<int>{104, 17, 18, 19, 20, 21, 22,
                                    (104 + 17 + 2 * 18 + 3 * 19 + 4 * 20 + 5 * 21 + 6 * 22) % 103}));
        EXPECT_EQ(trimLight(test::moduleString(barRow(), kModule, 5)),
                  zintModules(BARCODE_CODE128B, "123456"));
        EXPECT_EQ(decodeRow(barRow(), 5).text, "123456");
    }
    // Variation 5: set A throughout; a lower-case letter keeps its set-B value,
    // which set A reads as a control character ('a' -> SOH).
    ASSERT_EQ(build(5, 5, "A1a"), 0);
    std::vector<int> v = values();
    EXPECT_EQ(v, (std::vector<int>{103, 33, 17, 65, (103 + 33 + 2 * 17 + 3 * 65) % 103}));
    EXPECT_EQ(decodeRow(barRow(), 5).text, "A1\x01");
}

// "Code 128 NC" once left the mod-103 check out, and no reader took the
// symbol: the check is part of every Code 128 symbol, so the variation builds
// the same bars as the plain one, and a scanner reads them.
TEST_F(Code128, NoCheckVariationKeepsTheSymbolCheck) {
    for (const char* data : {"123456", "Ab-1234xyz", "A~B{|}"}) {
        SCOPED_TRACE(data);
        ASSERT_EQ(build(5, 0, data), 0);
        const std::string plain = test::runDigits(barRow(), kModule, 5);
        const std::vector<int> plainValues = values();
        ASSERT_EQ(build(5, 1, data), 0);
        EXPECT_EQ(values(), plainValues);
        EXPECT_EQ(test::runDigits(barRow(), kModule, 5), plain);
        EXPECT_EQ(decodeRow(barRow(), 5).text, data);
    }
}

TEST_F(Code128, Escapes) {
    struct Row {
        const char* name;
        std::string typed;
        std::vector<int> values;  // without the check character
        std::string shown;        // human-readable line (Helvetica)
        std::string decoded;      // "" : not decoded
    };
    const std::vector<Row> rows = {
        {"tab as \\d009 in set B", "A\\d009B", {104, 33, 101, 73, 100, 34}, "AB", "A\tB"},
        {"tab as \\t", "A\\tB", {104, 33, 101, 73, 100, 34}, "AB", "A\tB"},
        // Set C reaches a control character through CODE A and comes back
        // (zint's symbol for the same bytes).
        {"line feed between digit runs",
         "1234\\n5678",
         {105, 12, 34, 101, 74, 99, 56, 78},
         "12345678",
         "1234\n5678"},
        // Function characters show nothing in the line.
        {"FNC2", "A\\2B", {104, 33, 97, 34}, "AB", ""},
        {"unknown escape stays", "A\\zB", {104, 33, 60, 90, 34}, "A\\zB", "A\\zB"},
        // A typed code-set change holds where its set holds the data: CODE B
        // in set B is no FNC4, and set C takes no letter.
        {"CODE B in set B", "A\\bB", {104, 33, 34}, "AB", "AB"},
        {"CODE C before a letter", "A\\cB", {104, 33, 99, 100, 34}, "AB", "AB"},
        {"CODE C before digits", "A\\c1234B", {104, 33, 99, 12, 34, 100, 34}, "A1234B", "A1234B"},
        {"CODE A", "x\\aAB", {104, 88, 101, 33, 34}, "xAB", "xAB"},
        // In set A a typed lower-case letter is a control character, but a byte
        // given by an escape, and the literal bar, stay themselves (SHIFT).
        {"\\d and \\| after CODE A",
         "x\\aAy\\d120\\|",
         {104, 88, 101, 33, 89, 98, 88, 98, 92},
         "xAyx|",
         "xA\x19x|"},
        {"incomplete \\d stays", "A\\d1", {104, 33, 60, 68, 17}, "A\\d1", "A\\d1"},
    };
    useTextFont("Helvetica");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_EQ(build(5, 0, r.typed), 0);
        std::vector<int> v = values();
        v.pop_back();
        EXPECT_EQ(v, r.values);
        if (!r.decoded.empty()) {
            EXPECT_EQ(decodeRow(barRow(), 5).text, r.decoded);
        }
        EXPECT_EQ(textLine(), r.shown);
    }
}

// "\dNNN" is the byte NNN for every byte: control characters through set A,
// bytes of 128 and more through FNC4, whatever the code set around them.
TEST_F(Code128, EveryByteReadsBackAsItself) {
    struct Context {
        const char* name;
        int variation;
        std::string before, after;
    };
    const std::vector<Context> contexts = {
        {"automatic, letters", 0, "X", "Y"},
        {"automatic, digit runs", 0, "1234", "5678"},
        {"set A throughout", 5, "A", "B"},
        {"set B throughout", 8, "b", "c"},
    };
    for (const Context& c : contexts) {
        for (int first = 0; first < 256; first += 16) {
            std::string typed = c.before, expected = c.before;
            for (int b = first; b < first + 16; ++b) {
                char escape[16];
                std::snprintf(escape, sizeof escape, "\\d%03d", b);
                typed += escape;
                // Set A has no lower-case characters: there 96 to 127 are
                // shifted into set B (a typed one is a control character).
                expected += static_cast<char>(b);
            }
            typed += c.after;
            expected += c.after;
            SCOPED_TRACE(std::string(c.name) + " " + typed);
            ASSERT_EQ(build(5, c.variation, typed), 0) << run_.told();
            const Decoded d = decodeRow(barRow(), 5);
            ASSERT_TRUE(d.valid);
            EXPECT_EQ(d.bytes, expected);
        }
    }
}

// Typed ISO 8859-1 text (UTF-8 in the field) is encoded with FNC4: a reader
// returns its bytes, the line shows the text as typed, and a digit after FNC4
// never joins a set-C run.
TEST_F(Code128, TypedLatin1ReadsBackAndShows) {
    struct Row {
        std::string typed, bytes;
    };
    const std::vector<Row> rows = {
        {"Gr\xC3\xBC\xC3\x9F"
         "e-\xC3\x84\xC3\x96",
         "Gr\xFC\xDF"
         "e-\xC4\xD6"},
        {"\xC2\xB0"
         "12345",
         "\xB0"
         "12345"},
        {"12\xC2\xB3"
         "4567",
         "12\xB3"
         "4567"},
        {"caf\xC3\xA9 \xC3\xBF", "caf\xE9 \xFF"},
        // A byte that starts no UTF-8 character is taken as ISO 8859-1.
        {"M\xFCller", "M\xFCller"},
    };
    useTextFont("Helvetica");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.typed);
        ASSERT_EQ(build(5, 0, r.typed), 0) << run_.told();
        const Decoded d = decodeRow(barRow(), 5);
        ASSERT_TRUE(d.valid);
        EXPECT_EQ(d.bytes, r.bytes);
        std::string shown;
        for (unsigned char b : r.bytes) {
            if (b < 128) {
                shown += static_cast<char>(b);
            } else {
                shown += static_cast<char>(0xC0 | (b >> 6));
                shown += static_cast<char>(0x80 | (b & 0x3F));
            }
        }
        EXPECT_EQ(textLine(), shown);
    }
}

// "\4" is FNC4 in whatever code set it meets (value 101 in set A, 100 in
// set B; set C is left for set B first): the next data character reads as
// its byte plus 128, two in a row latch that until the next two.  The symbol
// values, what a reader returns and the text line agree, in every form of
// Code 128 that takes escapes.
TEST_F(Code128, TypedFnc4IsFnc4InEveryCodeSet) {
    using V = Code128Variation;
    struct Row {
        int variation;
        std::string typed;
        std::vector<int> values;  // without the check character
        std::string bytes;        // as a reader returns them
        std::string shown;        // the text line (UTF-8)
    };
    const std::vector<Row> rows = {
        {V::kPlain,
         "abc\\4hello",
         {104, 65, 66, 67, 100, 72, 69, 76, 76, 79},
         "abc\xE8"
         "ello",
         "abc\xC3\xA8"
         "ello"},
        {V::kPlain,
         "\\4hello",
         {104, 100, 72, 69, 76, 76, 79},
         "\xE8"
         "ello",
         "\xC3\xA8"
         "ello"},
        // From set C the symbol goes to set B for FNC4.
        {V::kPlain,
         "1234\\4abcd",
         {105, 12, 34, 100, 100, 65, 66, 67, 68},
         "1234\xE1"
         "bcd",
         "1234\xC3\xA1"
         "bcd"},
        {V::kPlain,
         "Lot 7\\4xyz 12",
         {104, 44, 79, 84, 0, 23, 100, 88, 89, 90, 0, 17, 18},
         "Lot 7\xF8"
         "yz 12",
         "Lot 7\xC3\xB8"
         "yz 12"},
        // A character of 128 or more gains nothing from the FNC4 before it.
        {V::kPlain, "ab\\4\xC3\xA9", {104, 65, 66, 100, 73}, "ab\xE9", "ab\xC3\xA9"},
        // A digit after FNC4 stays in set B, out of the set-C run after it.
        {V::kPlain,
         "\\412345",
         {104, 100, 17, 99, 23, 45},
         "\xB1"
         "2345",
         "\xC2\xB1"
         "2345"},
        // A control character after FNC4: both in set A, then back to set B.
        {V::kPlain,
         "A\\4\\nB",
         {104, 33, 101, 101, 74, 100, 34},
         "A\x8A"
         "B",
         "AB"},
        // FNC1 between FNC4 and its character leaves the character its FNC4.
        {V::kPlain, "AB\\4\\1C", {104, 33, 34, 102, 100, 35}, "AB\x1D\xC3", "AB\xC3\x83"},
        // Two in a row latch until the next two; one under the latch unshifts.
        {V::kPlain,
         "A\\4\\4BC\\4\\4D",
         {104, 33, 100, 34, 100, 35, 36},
         "A\xC2\xC3"
         "D",
         "A\xC3\x82\xC3\x83"
         "D"},
        {V::kPlain,
         "\\4\\4A\\4BC",
         {104, 100, 33, 34, 100, 35},
         "\xC1"
         "B\xC3",
         "\xC3\x81"
         "B\xC3\x83"},
        // FNC4 with no data character after it stays, in the set in force.
        {V::kPlain, "AB\\4", {104, 33, 34, 100}, "AB", "AB"},
        {V::kPlain, "1234\\4", {105, 12, 34, 100, 100}, "1234", "1234"},
        {V::kSetA, "AB\\4C", {103, 33, 34, 101, 35}, "AB\xC3", "AB\xC3\x83"},
        // In set A a typed lower-case letter is the control character set A
        // reads there: after FNC4, that byte plus 128.
        {V::kSetA, "A\\4h", {103, 33, 101, 72}, "A\x88", "A"},
        {V::kSetB,
         "\\4AB",
         {104, 100, 33, 34},
         "\xC1"
         "B",
         "\xC3\x81"
         "B"},
        {V::kMsBocLong, "ab\\4c", {104, 65, 66, 100, 67}, "ab\xE3", "ab\xC3\xA3"},
        {V::kMsBocShort, "ab\\4c", {104, 65, 66, 100, 67}, "ab\xE3", "ab\xC3\xA3"},
        {V::kNoCheckCharacter, "ab\\4c", {104, 65, 66, 100, 67}, "ab\xE3", "ab\xC3\xA3"},
        {V::kCip13, "ab\\4c", {104, 65, 66, 100, 67}, "ab\xE3", "ab\xC3\xA3"},
    };
    useTextFont("Helvetica");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.typed + " in variation " + std::to_string(r.variation));
        ASSERT_EQ(build(5, r.variation, r.typed), 0) << run_.told();
        std::vector<int> v = values();
        v.pop_back();
        EXPECT_EQ(v, r.values);
        const Decoded d = decodeRow(barRow(), 5);
        ASSERT_TRUE(d.valid);
        EXPECT_EQ(d.bytes, r.bytes);
        EXPECT_EQ(textLine(), r.shown);
    }
}

TEST_F(Code128, DisplayCopyDropsEscapeSequences) {
    ds.code = 5;
    const std::string typed = "A\\1B\\d065Z";
    std::memcpy(ds.chMainCode, typed.data(), typed.size() + 1);
    std::memcpy(ds.chMainCode2, typed.data(), typed.size() + 1);
    ds.len1 = ds.len11 = static_cast<std::int64_t>(typed.size());
    SeeFancyChars128();
    EXPECT_EQ(std::string(ds.chMainCode, static_cast<std::size_t>(ds.len1)),
              byteString({'A', 134, 'B', 'A', 'Z'}));
    EXPECT_EQ(std::string(ds.chMainCode2, static_cast<std::size_t>(ds.len11)), "ABZ");
}

TEST_F(Code128, Gs1ElementStringDecodesAsGs1) {
    ASSERT_EQ(build(7, 0, "(01)12345678901231(10)ABC(21)XYZ"), 0);
    const std::string row = barRow();
    EXPECT_EQ(trimLight(test::moduleString(row, kModule, 7)),
              zintModules(BARCODE_GS1_128, "[01]12345678901231[10]ABC[21]XYZ", {.inputMode = GS1_MODE}));
    const Decoded d = decodeRow(row, 7);
    ASSERT_TRUE(d.valid);
    EXPECT_EQ(d.identifier, "]C1");
    EXPECT_EQ(d.text,
              "011234567890123110ABC\x1D"
              "21XYZ");
    // The line keeps the brackets, drawn as the bar font's '>' and '<'.
    EXPECT_EQ(textLine(), ">01<12345678901231>10<ABC>21<XYZ");
}

// FNC1 (102) is a character of every code set: a separator between digit
// runs keeps the symbol in set C, and an odd run gives its odd digit to set B
// where that saves a set change.  The values are those of the element string
// as Code 128 data after FNC1 (code type 7 keeps no symbol-value text), whose
// bars are the GS1-128 symbol's; each reads back as the element string.
TEST_F(Code128, Gs1SeparatorKeepsSetC) {
    struct Row {
        const char* typed;
        const char* escaped;
        std::vector<int> values;  // start .. last data character
        std::string read;
    };
    const std::vector<Row> rows = {
        {"(37)12(17)260101",
         "\\13712\\117260101",
         {105, 102, 37, 12, 102, 17, 26, 1, 1},
         "3712\x1D"
         "17260101"},
        {"(10)1234(21)5678",
         "\\1101234\\1215678",
         {105, 102, 10, 12, 34, 102, 21, 56, 78},
         "101234\x1D"
         "215678"},
        {"(37)044(3103)302868",
         "\\137044\\13103302868",
         {104, 102, 19, 99, 70, 44, 102, 31, 3, 30, 28, 68},
         "37044\x1D"
         "3103302868"},
        {"(10)AB(21)12",
         "\\110AB\\12112",
         {104, 102, 17, 16, 33, 34, 102, 99, 21, 12},
         "10AB\x1D"
         "2112"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.typed);
        ASSERT_EQ(build(5, 0, r.escaped), 0);
        std::vector<int> v = values();
        v.pop_back();  // check character
        EXPECT_EQ(v, r.values);
        const std::string row = barRow();
        ASSERT_EQ(build(7, 0, r.typed), 0);
        EXPECT_EQ(barRow(), row);
        const Decoded d = decodeRow(row, 7);
        EXPECT_EQ(d.identifier, "]C1");
        EXPECT_EQ(d.text, r.read);
    }
}

TEST_F(Code128, Gs1CheckDigitCompletedInTheTextLine) {
    useTextFont("Helvetica");
    ASSERT_EQ(build(7, 0, "(01)1234567890123"), 0);
    EXPECT_EQ(textLine(), "(01)12345678901231");
    const Decoded d = decodeRow(barRow(), 7);
    EXPECT_EQ(d.identifier, "]C1");
    EXPECT_EQ(d.text, "0112345678901231");
    // The next build without AI 01 shows its own text, not the earlier one.
    ASSERT_EQ(build(7, 0, "(10)AB12"), 0);
    EXPECT_EQ(textLine(), "(10)AB12");
    EXPECT_EQ(decodeRow(barRow(), 7).text, "10AB12");
}

TEST_F(Code128, Gs1LeadingFnc1EscapeIsNotDoubled) {
    ASSERT_EQ(build(7, 0, "(01)12345678901231"), 0);
    const std::string plain = barRow();
    ASSERT_EQ(build(7, 0, "\\1(01)12345678901231"), 0);
    EXPECT_EQ(barRow(), plain);
}

TEST_F(Code128, Ean14AndSscc) {
    struct Row {
        int variation;
        std::string typed;
        std::string shown;
        std::string decoded;
    };
    const std::vector<Row> rows = {
        {10, "1234567890123", "(01)12345678901231", "0112345678901231"},
        {11, "123456789012", "(01)01234567890128", "0101234567890128"},
        {12, "12345678901234567", "(00)123456789012345675", "00123456789012345675"},
    };
    useTextFont("Helvetica");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.typed);
        ASSERT_EQ(build(7, r.variation, r.typed), 0);
        EXPECT_EQ(textLine(), r.shown);
        const Decoded d = decodeRow(barRow(), 7);
        EXPECT_EQ(d.identifier, "]C1");
        EXPECT_EQ(d.text, r.decoded);
    }
    EXPECT_EQ(build(7, 10, "12345A"), 1);
    EXPECT_EQ(run_.told(), "\"12345A\" is not allowed in this code type: it takes digits only.\n");
}

TEST_F(Code128, RefusedData) {
    // The reason comes back in the result, once, and the symbol stays empty.
    const std::string notAllowed = "Not allowed in this code type Sorry";
    const std::string tooLong =
        "Code 128 data is too long: it takes at most 254 characters with its code-set changes.";
    struct Row {
        const char* name;
        int code, variation;
        std::string data;
        std::string told;
    };
    const std::vector<Row> rows = {
        {"beyond ISO 8859-1", 5, 0, "caf\xE2\x82\xAC!",
         "Code 128 cannot encode the character \"\xE2\x82\xAC\" at place 4: it carries the characters of "
         "ISO 8859-1 only."},
        // GS1 data keeps to the character rule of every GS1 type, in the
        // encoder too: typed or made by an escape.
        {"GS1 beyond ASCII, typed", 7, 0, "(10)M\xC3\xBCller",
         "GS1-128 cannot encode the character \"\xC3\xBC\": GS1 element strings hold ASCII characters only."},
        {"GS1 beyond ASCII, by escape", 7, 0, "(10)AB\\d200",
         "GS1-128 cannot encode \"\\d200\", the character \"\\xC8\": GS1 element strings hold ASCII "
         "characters only."},
        {"GS1 bracket by escape", 7, 0, "(10)A\\d040",
         "GS1-128 cannot encode \"\\d040\", the character \"(\": brackets mark the AIs of an element "
         "string, never data."},
        {"GS1 tab by escape", 7, 0, "(10)A\\t",
         "GS1-128 cannot encode \"\\t\", the character \"\\x09\" (tab): GS1 element strings hold no "
         "control characters."},
        {"GS1 blank", 7, 0, "(10)A B",
         "GS1-128 cannot encode the character \" \": GS1 element strings hold the letters A to Z and a to z, "
         "the digits and ! \" % & ' * + , - . / : ; < = > ? _ only."},
        {"over 254 characters", 5, 0, std::string(255, 'A'), tooLong},
        {"GS1 over 254 characters", 7, 0, "(10)" + std::string(260, 'A'), tooLong},
        // A control character in code set B takes CODE A, itself and CODE B: 4 symbol characters a
        // pair, 140 characters typed.
        {"over 254 with set changes", 5, 0,
         [] {
             std::string s;
             for (int k = 0; k < 70; ++k) s += "a\\n";
             return s;
         }(),
         tooLong},
        {"APEX under eight characters", 5, 4, "1234567", "APEX Mod 23 takes 8 characters, not 7."},
        {"code-set changes alone", 5, 0, "\\b\\c", "There is no data to encode"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(build(r.code, r.variation, r.data), 1);
        EXPECT_EQ(run_.symbol->cu_len, 0);
        EXPECT_EQ(run_.told(), r.told + "\n");
    }
    // The limit itself still builds: 254 symbol characters with the start, whatever the text before
    // them marked (a literal bar, the set changes of digit runs).
    EXPECT_EQ(build(5, 0, std::string(253, 'A')), 0);
    std::string bars, runs;
    for (int k = 0; k < 253; ++k) bars += "\\|";
    for (int k = 0; k < 50; ++k) runs += "A1234";
    EXPECT_EQ(build(5, 0, bars), 0);
    EXPECT_EQ(build(5, 0, runs), 0);
    EXPECT_EQ(build(5, 0, bars + "\\|"), 1);
}

TEST_F(Code128, CouponKeepsItsBlanksAndTakesItsHeader) {
    useTextFont("Helvetica");
    ASSERT_EQ(build(7, 14, "(8100) 712345"), 0);
    EXPECT_EQ(textOf(ds.chHeadCode), "12345");
    EXPECT_EQ(ds.len3, 5);
    EXPECT_EQ(textLine(), "(8100) 712345");
    const Decoded d = decodeRow(barRow(), 7);
    EXPECT_EQ(d.identifier, "]C1");
    EXPECT_EQ(d.text, "8100712345");
}

TEST_F(Code128, Proc128CountsStartAndDataCharacters) {
    // The length-to-magnification step counts symbol characters this way.
    ds.code = 5;
    copyText(ds.chMainCode, "AB1234CD");
    ds.len1 = 8;
    EXPECT_EQ(Proc128(), 0);
    EXPECT_EQ(ds.len1, 9);  // START B, A, B, CODE C, 12, 34, CODE B, C, D
}

TEST_F(Code128, PatternTableHasElevenModulesAndEvenBars) {
    for (int v = 0; v <= 106; ++v) {
        SCOPED_TRACE(v);
        const unsigned char* p = code128Pattern(v);
        ASSERT_NE(p, nullptr);
        int total = 0, bars = 0;
        for (int i = 1; i <= p[0]; ++i) {
            total += p[i] - '0';
            if (i % 2 == 1) bars += p[i] - '0';
        }
        EXPECT_EQ(total, v == 106 ? 13 : 11);
        EXPECT_EQ(bars % 2, 0);
    }
    EXPECT_EQ(code128Pattern(107), nullptr);
}

}  // namespace
}  // namespace ludmark
