// The symbol decoders on symbols whose bars come from zint: the type and
// data lines, the decoded text handed to the rebuild, the ratio codes.
// Expected data carry the check characters of their standards.
#include "verify/decoders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dispatch/dispatcher.h"
#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "symbology/core/glyph_string.h"
#include "symbology/linear/patterns.h"
#include "tests/support/verify_fixture.h"
#include "tests/support/zint_oracle.h"
#include "verify/classify.h"
#include "verify/verifier_state.h"

namespace ludmark {
namespace {

using test::widthsOfClasses;
using test::widthsOfRuns;

class Decode : public test::DesignFixture {
   protected:
    // Module counts of the elements, then the decoder of `rule`; returns the
    // type and data lines it wrote.
    std::string decode(const std::vector<std::int64_t>& widths, SymbolRule rule) {
        test::loadElements(widths);
        EXPECT_EQ(generateWidth(-1, -1, -1), 0);
        const auto n = static_cast<std::int32_t>((widths.size() + 1) / 2);
        return test::reportOf([&] { decodeSymbol(rule, n); });
    }
};

std::vector<std::int64_t> zintWidths(int symbology, std::string_view data) {
    return widthsOfRuns(test::zintRuns(symbology, data));
}

std::vector<std::int64_t> zintClasses(int symbology, std::string_view data, double ratio) {
    return widthsOfClasses(test::narrowWideClasses(test::zintRuns(symbology, data)), ratio);
}

TEST_F(Decode, EanAndUpcSymbolsByTheirPrefix) {
    struct Row {
        int line;
        std::string data;  // zint's input
        SymbolRule rule;
        std::string report;
        std::int32_t code;
        std::int16_t addOn;
    } rows[] = {
        {__LINE__, "501234567890", SymbolRule::Ean13, "Code is EAN-GS1 13\rCode reads 5012345678900\r", 0, 0},
        {__LINE__, "001234567890", SymbolRule::Ean13, "Code is UPCA\rCode reads 0012345678905\r", 0, 0},
        {__LINE__, "978030640615", SymbolRule::Ean13, "Code is ISBN\rCode reads 9780306406157\r", 0, 0},
        {__LINE__, "979123456789", SymbolRule::Ean13, "Code is ISBN\rCode reads 9791234567896\r", 0, 0},
        {__LINE__, "979012345678", SymbolRule::Ean13, "Code is ISMN\rCode reads 9790123456785\r", 0, 0},
        {__LINE__, "977012345679", SymbolRule::Ean13, "Code is ISSN\rCode reads 9770123456794\r", 0, 0},
        {__LINE__, "501234567890+12345", SymbolRule::Ean13AddOn5,
         "Code is EAN-GS1 13\rCode reads 5012345678900 12345\r", 0, 1},
        {__LINE__, "501234567890+12", SymbolRule::Ean13AddOn2,
         "Code is EAN-GS1 13\rCode reads 5012345678900 12\r", 0, 2},
        {__LINE__, "9638507", SymbolRule::Ean8, "Code is EAN8 or MS7\rCode reads 96385074\r", 3, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        const auto widths = zintWidths(BARCODE_EANX, r.data);
        const std::int16_t elements = static_cast<std::int16_t>(widths.size() + 1);
        EXPECT_EQ(decode(widths, r.rule), r.report);
        EXPECT_EQ(ds.code, r.code);
        EXPECT_EQ(vs.addOn, r.addOn);
        // The rebuild gets the data as read; an add-on's elements are measured
        // like the main symbol's.
        const std::string data =
            r.report.substr(r.report.find("reads ") + 6, r.report.size() - r.report.find("reads ") - 7);
        EXPECT_EQ(textOf(ds.chMainCode3), data);
        EXPECT_EQ(textOf(ds.chMainCode), data);
        EXPECT_EQ(ds.len1, static_cast<std::int64_t>(data.size()));
        EXPECT_EQ(vs.current, elements);
    }
}

TEST_F(Decode, UnknownEanPatternsReadAsDashes) {
    // The first character's elements reversed: the same digit in even parity,
    // which no leading digit has in first place.
    auto widths = zintWidths(BARCODE_EANX, "501234567890");
    std::swap(widths[3], widths[6]);
    std::swap(widths[4], widths[5]);
    EXPECT_EQ(decode(widths, SymbolRule::Ean13), "Code is EAN-GS1 13\rCode reads -012345678900\r");
    // A character of widths no digit has (the first of the right half, "6").
    widths = zintWidths(BARCODE_EANX, "501234567890");
    widths[32] = widths[33] = widths[34] = widths[35] = 33000;
    EXPECT_EQ(decode(widths, SymbolRule::Ean13), "Code is EAN-GS1 13\rCode reads 5012345-78900\r");
}

// UPC-E reads as its eight digits, the number system and check digit from
// its parity pattern; the rebuild gets the UPC-A number it stands for.
TEST_F(Decode, UpcEReadsItsNumberSystemAndCheckDigit) {
    struct Row {
        int line;
        std::string data;  // zint's input
        std::string report, rebuilt;
    } rows[] = {
        {__LINE__, "0123456", "Code is UPCe\rCode reads 01234565\r", "01234500006"},
        {__LINE__, "0425261", "Code is UPCe\rCode reads 04252614\r", "04210000526"},
        {__LINE__, "1123453", "Code is UPCe\rCode reads 11234538\r", "11230000045"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        EXPECT_EQ(decode(zintWidths(BARCODE_UPCE, r.data), SymbolRule::UpcE), r.report);
        EXPECT_EQ(ds.code, 11);
        EXPECT_EQ(textOf(ds.chMainCode), r.rebuilt);
    }
}

// The ITF and Code 39 ratio codes are those of the ratio this program draws
// nearest to the measured wide-to-narrow quotient; every one of them reads.
TEST_F(Decode, RatioCodesFollowTheMeasuredQuotient) {
    struct Row {
        int line;
        int symbology;
        std::string data;
        double ratio;
        SymbolRule rule;
        std::string report;
        std::int32_t ratioCode;
    } rows[] = {
        {__LINE__, BARCODE_C25INTER, "1234567895", 2.0, SymbolRule::Itf,
         "Code is ITF\rCode reads 1234567895\r", 0},
        {__LINE__, BARCODE_C25INTER, "1234567895", 2.2, SymbolRule::Itf,
         "Code is ITF\rCode reads 1234567895\r", 2},
        {__LINE__, BARCODE_C25INTER, "1234567895", 2.5, SymbolRule::Itf,
         "Code is ITF\rCode reads 1234567895\r", 5},
        {__LINE__, BARCODE_C25INTER, "1234567895", 3.0, SymbolRule::Itf,
         "Code is ITF\rCode reads 1234567895\r", 3},
        {__LINE__, BARCODE_C25INTER, "1234567895", 2.7, SymbolRule::Itf,
         "Code is ITF\rCode reads 1234567895\r", 5},
        {__LINE__, BARCODE_CODE39, "ABC", 2.0, SymbolRule::Code39, "Code is 39\rCode reads ABC\r", 0},
        {__LINE__, BARCODE_CODE39, "ABC", 2.2, SymbolRule::Code39, "Code is 39\rCode reads ABC\r", 2},
        {__LINE__, BARCODE_CODE39, "ABC", 2.5, SymbolRule::Code39, "Code is 39\rCode reads ABC\r", 5},
        {__LINE__, BARCODE_CODE39, "-. $/+%", 2.7, SymbolRule::Code39, "Code is 39\rCode reads -. $/+%\r", 5},
        {__LINE__, BARCODE_CODE39, "-. $/+%", 2.8, SymbolRule::Code39, "Code is 39\rCode reads -. $/+%\r", 3},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        EXPECT_EQ(decode(zintClasses(r.symbology, r.data, r.ratio), r.rule), r.report);
        EXPECT_EQ(ds.ratio, r.ratioCode);
        EXPECT_EQ(ds.nCheck, 1);
    }
    // No element wider than the narrow one: the start value, 2.5:1.
    EXPECT_EQ(decode({25400, 25400, 25400, 25400, 25400, 25400, 25400}, SymbolRule::Itf),
              "Code is ITF\rCode reads \r");
    EXPECT_EQ(ds.ratio, 5);
}

TEST_F(Decode, Code128ReadsItsCodeSets) {
    struct Row {
        int line;
        int symbology;
        std::string data;
        std::string report;
        std::int32_t code;
    } rows[] = {
        // Start C, 12, 34, check, stop: 16 bars.
        {__LINE__, BARCODE_CODE128, "1234", "Code is 128 or MS BEL or MS SHOE\rCode reads 1234\r", 5},
        {__LINE__, BARCODE_CODE128, "HELLO", "Code is 128 or MS BEL or MS SHOE\rCode reads HELLO\r", 5},
        {__LINE__, BARCODE_CODE128, "AB123456cd", "Code is 128 or MS BEL or MS SHOE\rCode reads AB123456cd\r",
         5},
        // FNC1 first: GS1-128; FNC1 between element strings is data, shown
        // as <FNC1> (the rebuild gets it as its escape).
        {__LINE__, BARCODE_GS1_128, "[01]09501101530003", "Code is EAN128\rCode reads 0109501101530003\r", 7},
        {__LINE__, BARCODE_GS1_128, "[10]AB[21]12", "Code is EAN128\rCode reads 10AB<FNC1>2112\r", 7},
        // Set A control characters read as themselves (SOH is value 65) and
        // show as \xHH: a CR of the data never ends the report's line.
        {__LINE__, BARCODE_CODE128, "A\x01", "Code is 128 or MS BEL or MS SHOE\rCode reads A\\x01\r", 5},
        {__LINE__, BARCODE_CODE128, "A\rB", "Code is 128 or MS BEL or MS SHOE\rCode reads A\\x0DB\r", 5},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        EXPECT_EQ(decode(zintWidths(r.symbology, r.data), SymbolRule::Code128), r.report);
        EXPECT_EQ(ds.code, r.code);
    }
    // A character no pattern matches reads as value 13: "-" in set B.
    auto widths = zintWidths(BARCODE_CODE128, "HELLO");
    widths[6] = widths[7] = widths[8] = widths[9] = widths[10] = widths[11] = 33000;
    EXPECT_EQ(decode(widths, SymbolRule::Code128), "Code is 128 or MS BEL or MS SHOE\rCode reads -ELLO\r");
}

// The modules of a Code 128 or GS1-128 symbol the build makes from `typed`
// as type `code` / `variation`, first to last bar; empty when it refuses.
std::string builtModules(std::int32_t code, std::int32_t variation, std::string_view typed) {
    ds.code = code;
    ds.variation1 = variation;
    copyText(ds.chMainCode, typed);
    copyText(ds.chMainCode2, typed);
    ds.len1 = ds.len11 = static_cast<std::int64_t>(typed.size());
    GlyphSymbol symbol;
    if (LUDmark(symbol) != 0) return {};
    const test::GlyphRows rows = test::splitRows(symbol.glyphs());
    return rows.rows.empty() ? std::string() : test::trimLight(test::moduleString(rows.rows[0], 330, code));
}

// A symbol whose code sets its data do not decide (chosen by escapes, or by
// another encoder than ours) is made again, character for character, by the
// first form of the characters read: their sets written out.  The data line
// stays the data read, without the escapes.
TEST_F(Decode, Code128RebuildFormsMakeTheCharactersRead) {
    struct Row {
        int line;
        std::int32_t code;  // ours: the type built from `data`; 0: zint's `symbology`
        int symbology;      // zint's
        std::string data;
        std::string reads;  // the data line's text
    } rows[] = {
        // Sets chosen by escapes, which the decoded text does not carry.
        {__LINE__, 5, 0, "x\\aAB", "xAB"},
        {__LINE__, 5, 0, "\\b\\c1234", "1234"},
        {__LINE__, 5, 0, "1234\\aAB", "1234AB"},
        {__LINE__, 5, 0, "\\c12\\bAB\\c3456\\1789012", "12AB3456<FNC1>789012"},
        {__LINE__, 5, 0, "\\b12345678\\c90", "1234567890"},
        // Set C kept past FNC1 after set C was left once.
        {__LINE__, 5, 0, "1234\\bA\\c56\\c78\\1\\c90", "1234A5678<FNC1>90"},
        {__LINE__, 5, 0, "\\aAB\\d001\\d097CD", "AB\\x01aCD"},
        // FNC4 in sets A and B; FNC2, FNC3 and a backslash.
        {__LINE__, 5, 0, "\\a\\d200\\d129X\\d250", "\xC3\x88\\x81X\xC3\xBA"},
        {__LINE__, 5, 0, "\\2A\\3\\\\\\|", "A\\|"},
        // FNC4 typed: the character after it read as its byte plus 128; FNC4s
        // with no data character after them, in set B and after set C; a
        // set change to A that ends the data.
        {__LINE__, 5, 0, "abc\\4hello",
         "abc\xC3\xA8"
         "ello"},
        {__LINE__, 5, 0, "AB\\4\\4", "AB"},
        {__LINE__, 5, 0, "1234\\4", "1234"},
        {__LINE__, 5, 0, "AB\\a", "AB"},
        // An FNC1 after the one that marks GS1-128 is data.
        {__LINE__, 5, 0, "\\1\\1AB", "<FNC1>AB"},
        // A leading FNC1 before data that is no element string.
        {__LINE__, 5, 0, "\\142212310AB", "42212310AB"},
        {__LINE__, 5, 0, "\\1(01)12345678901231", "(01)12345678901231"},
        {__LINE__, 5, 0, "\\1991234\\1\\a56", "991234<FNC1>56"},
        // GS1-128 as we build it, and symbols zint makes.
        {__LINE__, 7, 0, "(10)12(17)260101", "1012<FNC1>17260101"},
        {__LINE__, 0, BARCODE_GS1_128, "[10]12[17]260101", "1012<FNC1>17260101"},
        {__LINE__, 0, BARCODE_CODE128, "AB1234cd", "AB1234cd"},
        {__LINE__, 0, BARCODE_CODE128B, "123456", "123456"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        const std::string modules =
            r.code != 0 ? builtModules(r.code, 0, r.data) : test::zintModules(r.symbology, r.data);
        ASSERT_FALSE(modules.empty());
        const std::string report = decode(widthsOfRuns(test::runsOfModules(modules)), SymbolRule::Code128);
        EXPECT_NE(report.find("\rCode reads " + r.reads + "\r"), std::string::npos) << report;
        const std::vector<RebuildForm> forms = code128RebuildForms();
        ASSERT_FALSE(forms.empty());
        EXPECT_EQ(builtModules(forms[0].code, forms[0].variation, forms[0].data), modules) << forms[0].data;
    }
}

// The module counts of a Code 128 symbol of these values (start to the last
// data character), its check character and stop added.
std::vector<std::int64_t> code128Widths(const std::vector<int>& values) {
    std::vector<int> all = values;
    int sum = values.front();
    for (std::size_t k = 1; k < values.size(); ++k) sum += static_cast<int>(k) * values[k];
    all.push_back(sum % 103);
    all.push_back(patterns::kCode128StopValue);
    std::vector<std::int64_t> widths;
    for (const int v : all)
        for (const char m : patterns::kCode128[static_cast<std::size_t>(v)])
            widths.push_back((m - '0') * 33000);
    return widths;
}

// Valid symbols our build never makes (set changes alone, a SHIFT from set
// B, FNC4 twice for every character after it, FNC4 apart from its
// character) read as ever, with no form of their own.
TEST_F(Decode, Code128RebuildFormsOnlyOfSymbolsTheBuildMakes) {
    const struct {
        int line;
        std::vector<int> values;
        std::string reads;
    } rows[] = {
        {__LINE__, {104, 99}, ""},
        {__LINE__, {104, 33, 98, 65, 34}, "A\\x01B"},
        {__LINE__, {104, 100, 100, 33, 34}, "\xC3\x81\xC3\x82"},
        // FNC4 with FNC1 between it and its character.
        {__LINE__, {104, 33, 34, 100, 102, 35}, "AB<FNC1>\xC3\x83"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.line);
        EXPECT_EQ(decode(code128Widths(r.values), SymbolRule::Code128),
                  "Code is 128 or MS BEL or MS SHOE\rCode reads " + r.reads + "\r");
        EXPECT_TRUE(code128RebuildForms().empty());
    }
}

// A symbol read with an unknown character, or without its stop, has no form
// of its own: it is measured against the decoded text alone.
TEST_F(Decode, Code128RebuildFormsNeedEveryCharacterAndTheCheck) {
    auto widths = zintWidths(BARCODE_CODE128, "HELLO");
    widths[6] = widths[7] = widths[8] = widths[9] = widths[10] = widths[11] = 33000;
    decode(widths, SymbolRule::Code128);
    EXPECT_TRUE(code128RebuildForms().empty());
    widths = zintWidths(BARCODE_CODE128, "HELLO");
    widths.resize(widths.size() - 13);  // check and stop cut off
    decode(widths, SymbolRule::Code128);
    EXPECT_TRUE(code128RebuildForms().empty());
}

TEST_F(Decode, CodabarKeepsStartAndStopAtEveryRatio) {
    for (const double ratio : {2.0, 2.5, 3.0, 3.5}) {
        SCOPED_TRACE(ratio);
        EXPECT_EQ(decode(zintClasses(BARCODE_CODABAR, "A1234B", ratio), SymbolRule::Codabar),
                  "Code is Codabar\rCode reads A1234B\r");
        EXPECT_EQ(ds.code, 8);
        // The plain form with the characters as read: no check digit added.
        EXPECT_EQ(ds.variation1, 0);
        EXPECT_EQ(ds.nCheck, 1);
    }
    // A wide element of less than one and a half narrow reads as narrow.
    EXPECT_EQ(decode(zintClasses(BARCODE_CODABAR, "A1234B", 1.4), SymbolRule::Codabar),
              "Code is Codabar\rCode reads ------\r");
}

// A full ASCII Code 39 symbol of zint's, for every byte 1 to 127 between two
// letters, reads as the Code 39 characters drawn, and they stand for the
// bytes zint was given; characters of no pair stand for themselves.
TEST_F(Decode, FullAsciiPairsStandForTheBytesEncoded) {
    for (int byte = 1; byte < 128; ++byte) {
        SCOPED_TRACE(byte);
        const std::string data = std::string("A") + static_cast<char>(byte) + "z";
        const std::string report = decode(zintClasses(BARCODE_EXCODE39, data, 2.0), SymbolRule::Code39);
        ASSERT_TRUE(report.starts_with("Code is 39\rCode reads A")) << report;
        EXPECT_EQ(fullAsciiText(lastDecodedBytes()), data) << report;
    }
    const struct {
        const char *name, *code39;
        std::string bytes;
    } rows[] = {
        {"plain characters", "AB-. 09", "AB-. 09"},   {"a shift at the end", "AB$", "AB$"},
        {"a shift before no letter", "$1+-", "$1+-"}, {"two shifts", "$$I", "$\t"},
        {"NUL", "%U", std::string(1, '\0')},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(fullAsciiText(r.code39), r.bytes);
    }
}

// Nothing decoded: no lines, and the rebuild gets no data.
TEST_F(Decode, NoDecoderWritesNothing) {
    copyText(ds.chMainCode, "STALE");
    EXPECT_EQ(decode({33000, 33000, 33000}, SymbolRule::None), "");
    EXPECT_EQ(textOf(ds.chMainCode), "");
}

TEST_F(Decode, BarWidthReductionIsMeasuredFromANominallyEqualPair) {
    // EAN-13: bar 1 and space 2; the symbol length grows by half the difference.
    auto widths = zintWidths(BARCODE_EANX, "501234567890");
    widths[0] -= 3000;
    widths[1] += 3000;
    test::loadElements(widths);
    ASSERT_EQ(generateWidth(-1, -1, -1), 0);
    vs.smlen2 = 0;
    test::reportOf([] { decodeSymbol(SymbolRule::Ean13, 30); });
    EXPECT_EQ(ds.BWidthRed, 30);
    EXPECT_EQ(vs.smlen2, 3000);
    // d of -150 units: truncated toward zero, both of them.
    widths = zintWidths(BARCODE_EANX, "501234567890");
    widths[0] += 150;
    test::loadElements(widths);
    ASSERT_EQ(generateWidth(-1, -1, -1), 0);
    vs.smlen2 = 0;
    test::reportOf([] { decodeSymbol(SymbolRule::Ean13, 30); });
    EXPECT_EQ(ds.BWidthRed, 0);
    EXPECT_EQ(vs.smlen2, -75);
}

}  // namespace
}  // namespace ludmark
