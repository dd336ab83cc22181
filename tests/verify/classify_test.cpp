// From element widths to a symbology: module counts, the pattern guess, the
// reading direction, the ratio test and the choice of decoder.  Symbols come
// from zint's module rows (or hand-made lists for the guess table).
#include "verify/classify.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "symbology/core/design_state.h"
#include "tests/support/verify_fixture.h"
#include "tests/support/zint_oracle.h"
#include "verify/verifier_state.h"

namespace ludmark {
namespace {

using test::widthsOfClasses;
using test::widthsOfRuns;

class Classify : public test::DesignFixture {
   protected:
    // Classifies and decodes the elements; returns CountBarsPaths's result and
    // keeps what it wrote in report_.
    int classify(const std::vector<std::int64_t>& widths) {
        test::loadElements(widths);
        int result = -1;
        const auto n = static_cast<std::int32_t>((widths.size() + 1) / 2);
        report_ = test::reportOf([&] { result = CountBarsPaths(n); });
        return result;
    }
    std::vector<std::int64_t> modules(const std::vector<int>& counts, std::int64_t unit = 33000) {
        std::vector<std::int64_t> w;
        for (int c : counts) w.push_back(c * unit);
        return w;
    }
    std::string report_;
};

std::vector<std::int64_t> reversed(std::vector<std::int64_t> w) {
    std::reverse(w.begin(), w.end());
    return w;
}

std::vector<int> repeat(std::vector<int> head, int count, int value, std::vector<int> tail = {}) {
    head.insert(head.end(), count, value);
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// The pattern guess over the start and stop elements, one row per rule.
TEST_F(Classify, PatternGuessTakesTheFirstMatchingRow) {
    struct Row {
        int line;
        std::vector<int> counts;  // module counts, bar first
        int code, variation1;
    } rows[] = {
        {__LINE__, repeat({1, 1, 2, 3, 4}, 40, 1), 37, 0},  // 23 bars, four widths
        {__LINE__, repeat({1, 1, 2, 3, 4}, 42, 1), 37, 5},  // 24 bars
        {__LINE__, {1, 2, 3, 1, 1, 1, 1, 1, 3, 2, 1}, 19, 0},
        {__LINE__, {1, 1, 1, 1, 2, 1, 2, 1, 1}, 4, 0},
        {__LINE__, repeat({1, 1, 1, 3, 2}, 54, 1), 0, 0},   // 30 bars, three widths
        {__LINE__, repeat({1, 1, 1, 3, 2}, 38, 1), 3, 0},   // 22 bars
        {__LINE__, repeat({1, 1, 1, 3, 2}, 28, 1), 12, 0},  // 17 bars
        {__LINE__, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1, 2}, 36, 0},
        {__LINE__, {1, 1, 1, 2, 1}, -1, 0},
        {__LINE__, {1, 2, 1, 1, 2, 1, 2, 1, 1, 1, 1, 2, 1, 1, 2, 1, 2, 1, 1}, 6, 0},  // "*" gap "*"
        {__LINE__, {1, 2, 1}, -1, 0},
        {__LINE__, {2, 1, 2, 1, 1, 1, 2, 1, 2}, 20, 0},
        {__LINE__, {2, 1, 2, 1, 1, 1, 1}, 21, 0},
        {__LINE__, {2, 1, 1, 4, 1, 1, 2, 3, 3, 1, 1, 1, 2}, 5, 0},  // a Code 128 start and stop
        {__LINE__, {2, 1, 1, 2, 1}, 35, 0},
        {__LINE__, {2, 1, 2, 2, 2}, -1, 0},
        {__LINE__, {3, 1, 1}, -1, 0},
        {__LINE__, {4, 1, 1}, 17, 0},
        {__LINE__, {5, 1, 1, 1, 1}, 21, 0},
        {__LINE__, {5, 1, 2, 1, 1}, -1, 0},
        {__LINE__, {6, 1, 1}, 17, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        test::loadElements(modules(r.counts));
        ASSERT_EQ(generateWidth(-1, -1, -1), 0);
        ds.variation1 = 0;
        const auto n = static_cast<std::int32_t>((r.counts.size() + 1) / 2);
        EXPECT_EQ(getcodetype(n), r.code);
        EXPECT_EQ(ds.variation1, r.variation1);
        EXPECT_EQ(ds.ratio, 0);
    }
}

// A symbol printed with a bar-width reduction (bars narrower, spaces wider)
// reads when the design carries that reduction, which comes back measured.
TEST_F(Classify, ModuleCountsTakeTheDesignsBarWidthReductionBackOut) {
    std::vector<std::int64_t> w = widthsOfRuns(test::zintRuns(BARCODE_EANX, "501234567890"));
    for (std::size_t i = 0; i < w.size(); ++i) w[i] += i % 2 == 0 ? -8000 : 8000;  // 80 um
    ds.BWidthRed = 80;
    ASSERT_EQ(classify(w), 0);
    EXPECT_EQ(vs.numwidths, 4);
    EXPECT_EQ(vs.barCode[1], 1);
    EXPECT_EQ(vs.barCode[2], 1);
    EXPECT_EQ(report_, "Code is EAN-GS1 13\rCode reads 5012345678900\r");
    EXPECT_EQ(ds.BWidthRed, 80);  // measured from the guard bar and space

    // Without it the symbol reads the same: one module is half the narrowest
    // bar-and-space sum, which the reduction leaves alone, and every count is
    // rounded to the nearest.
    ds.BWidthRed = 0;
    ASSERT_EQ(classify(w), 0);
    EXPECT_EQ(vs.barCode[1], 1);
    EXPECT_EQ(vs.barCode[2], 1);
    EXPECT_EQ(report_, "Code is EAN-GS1 13\rCode reads 5012345678900\r");
    EXPECT_EQ(ds.BWidthRed, 80);
}

// A reduction of any part of a module the maker allows (bars down to a
// tenth of a module, or widened), with none in the design, is taken back
// out: the symbol reads, every count is as drawn, and the reduction comes
// back measured.  Half a module and more was once read as no barcode.
TEST_F(Classify, AnyReductionAPrintLeavesBarsWithIsTakenBackOut) {
    struct Symbol {
        const char* name;
        std::vector<std::int64_t> widths;  // unit 33000 a module (or narrow element)
        std::string report;
    } symbols[] = {
        {"EAN-13", widthsOfRuns(test::zintRuns(BARCODE_EANX, "501234567890")),
         "Code is EAN-GS1 13\rCode reads 5012345678900\r"},
        {"EAN-8", widthsOfRuns(test::zintRuns(BARCODE_EANX, "9638507")),
         "Code is EAN8 or MS7\rCode reads 96385074\r"},
        {"Code 128", widthsOfRuns(test::zintRuns(BARCODE_CODE128, "Hello 1234")),
         "Code is 128 or MS BEL or MS SHOE\rCode reads Hello 1234\r"},
        {"ITF",
         widthsOfClasses(test::narrowWideClasses(test::zintRuns(BARCODE_C25INTER, "1234567895")), 2.5, 33000),
         "Code is ITF\rCode reads 1234567895\r"},
        {"Code 39",
         widthsOfClasses(test::narrowWideClasses(test::zintRuns(BARCODE_CODE39, "ABC")), 3.0, 33000),
         "Code is 39\rCode reads ABC\r"},
    };
    for (const Symbol& sym : symbols) {
        std::vector<std::int64_t> counts;
        ASSERT_EQ(classify(sym.widths), 0) << sym.name;
        for (std::int64_t i = 1; i < vs.current; ++i) counts.push_back(vs.barCode[i]);
        for (const int tenths : {-6, -3, 1, 3, 5, 6, 8, 9}) {
            SCOPED_TRACE(std::string(sym.name) + ", reduction " + std::to_string(tenths) +
                         " tenths of a module");
            const std::int64_t r = 3300 * tenths;
            std::vector<std::int64_t> w = sym.widths;
            for (std::size_t i = 0; i < w.size(); ++i) w[i] += i % 2 == 0 ? -r : r;
            ds.BWidthRed = 0;
            ASSERT_EQ(classify(w), 0) << report_;
            EXPECT_EQ(report_, sym.report);
            std::vector<std::int64_t> read;
            for (std::int64_t i = 1; i < vs.current; ++i) read.push_back(vs.barCode[i]);
            EXPECT_EQ(read, counts);
            EXPECT_EQ(ds.BWidthRed, r / 100);
        }
    }
}

constexpr const char* kLongItf =
    "12345678901234567890123456789012345678901234567890123456789012345678901234567890";

// A symbol drawn from right to left reads as drawn from left to right.
TEST_F(Classify, ReversedSymbolsReadTheSame) {
    struct Row {
        int line;
        std::vector<std::int64_t> widths;
        std::string report;
    } rows[] = {
        {__LINE__, widthsOfRuns(test::zintRuns(BARCODE_EANX, "501234567890")),
         "Code is EAN-GS1 13\rCode reads 5012345678900\r"},
        {__LINE__, widthsOfRuns(test::zintRuns(BARCODE_EANX, "9638507")),
         "Code is EAN8 or MS7\rCode reads 96385074\r"},
        {__LINE__, widthsOfRuns(test::zintRuns(BARCODE_EANX, "501234567890+12")),
         "Code is EAN-GS1 13\rCode reads 5012345678900 12\r"},
        {__LINE__, widthsOfRuns(test::zintRuns(BARCODE_CODE128, "1234")),
         "Code is 128 or MS BEL or MS SHOE\rCode reads 1234\r"},
        {__LINE__,
         widthsOfClasses(test::narrowWideClasses(test::zintRuns(BARCODE_C25INTER, "1234567895")), 2.0),
         "Code is ITF\rCode reads 1234567895\r"},
        // 407 elements: longer than a fixed copy of 400.
        {__LINE__, widthsOfClasses(test::narrowWideClasses(test::zintRuns(BARCODE_C25INTER, kLongItf)), 2.0),
         "Code is ITF\rCode reads " + std::string(kLongItf) + "\r"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        ASSERT_EQ(classify(r.widths), 0);
        EXPECT_EQ(report_, r.report);
        ASSERT_EQ(classify(reversed(r.widths)), 0);
        EXPECT_EQ(report_, r.report);
        // The elements are back in reading order.
        for (std::size_t i = 0; i < std::min<std::size_t>(r.widths.size(), 59); ++i)
            ASSERT_EQ(vs.barWidths[i + 1], r.widths[i]) << "element " << i + 1;
    }
}

TEST_F(Classify, CodeThirtyNineAndCodabarReadAtEveryRatio) {
    const std::string code39 = test::narrowWideClasses(test::zintRuns(BARCODE_CODE39, "ABC"));
    ASSERT_EQ(code39.size(), 49u);  // five characters and four gaps
    const std::string codabar = test::narrowWideClasses(test::zintRuns(BARCODE_CODABAR, "A1234B"));
    for (const double ratio : {2.0, 2.2, 2.5, 3.0}) {
        SCOPED_TRACE(ratio);
        EXPECT_EQ(classify(widthsOfClasses(code39, ratio)), 0);
        EXPECT_EQ(report_, "Code is 39\rCode reads ABC\r");
        EXPECT_EQ(ds.code, 6);
        EXPECT_EQ(classify(reversed(widthsOfClasses(code39, ratio))), 0);
        EXPECT_EQ(report_, "Code is 39\rCode reads ABC\r");
        EXPECT_EQ(classify(widthsOfClasses(codabar, ratio)), 0);
        EXPECT_EQ(report_, "Code is Codabar\rCode reads A1234B\r");
        EXPECT_EQ(ds.code, 8);
    }
}

TEST_F(Classify, ThePatternsChooseTheDecoderNotTheBarCount) {
    // Bar counts that an EAN, ITF or Codabar could have: Code 128 of 37 bars
    // ("[01]..." in set C), Codabar of six characters (24 bars), seven
    // Codabar characters (28 bars), UPC-E (17 bars); a Code 93 symbol is no
    // symbology read here, nor are four narrow bars.
    struct Row {
        int line;
        std::vector<std::int64_t> widths;
        int result;
        std::string report;
        std::int32_t code;
    } rows[] = {
        {__LINE__, widthsOfRuns(test::zintRuns(BARCODE_GS1_128, "[01]09501101530003")), 0,
         "Code is EAN128\rCode reads 0109501101530003\r", 7},
        {__LINE__, widthsOfClasses(test::narrowWideClasses(test::zintRuns(BARCODE_CODABAR, "A1234B")), 3.0),
         0, "Code is Codabar\rCode reads A1234B\r", 8},
        {__LINE__, widthsOfClasses(test::narrowWideClasses(test::zintRuns(BARCODE_CODABAR, "A12345B")), 3.0),
         0, "Code is Codabar\rCode reads A12345B\r", 8},
        {__LINE__, widthsOfRuns(test::zintRuns(BARCODE_UPCE, "0123456")), 0,
         "Code is UPCe\rCode reads 01234565\r", 11},
        {__LINE__, widthsOfRuns(test::zintRuns(BARCODE_CODE93, "ABC")), 1, "Code is not recognised\r", -1},
        {__LINE__, widthsOfRuns(test::zintRuns(BARCODE_CODE93, "ABCDEFGHIJK")), 1, "Code is not recognised\r",
         -1},
        {__LINE__, modules({1, 1, 1, 1, 1, 1, 1}), 1, "Code is not recognised\r", -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        EXPECT_EQ(classify(r.widths), r.result);
        EXPECT_EQ(report_, r.report);
        if (r.code >= 0) {
            EXPECT_EQ(ds.code, r.code);
        }
        EXPECT_EQ(classify(reversed(r.widths)), r.result);
        EXPECT_EQ(report_, r.report);
    }
    ASSERT_EQ(widthsOfRuns(test::zintRuns(BARCODE_GS1_128, "[01]09501101530003")).size(), 73u);
    ASSERT_EQ(widthsOfRuns(test::zintRuns(BARCODE_UPCE, "0123456")).size(), 33u);
}

// A symbol is recognised by its guards, its digits and the check its digits
// carry, and read with an add-on only when the add-on's guard and number
// sets hold: a symbol cut short or with a digit changed is not recognised,
// never read as another symbology.
TEST_F(Classify, ASymbolWhoseGuardsOrCheckFailIsNotRecognised) {
    const auto ean13 = widthsOfRuns(test::zintRuns(BARCODE_EANX, "501234567890"));
    const auto ean8 = widthsOfRuns(test::zintRuns(BARCODE_EANX, "9638507"));
    const auto upce = widthsOfRuns(test::zintRuns(BARCODE_UPCE, "0123456"));
    const auto withAddOn = widthsOfRuns(test::zintRuns(BARCODE_EANX, "501234567890+12"));
    const auto withAddOn5 = widthsOfRuns(test::zintRuns(BARCODE_UPCE, "0123456+12345"));
    ASSERT_EQ(ean13.size(), 59u);
    ASSERT_EQ(withAddOn.size(), 73u);
    ASSERT_EQ(withAddOn5.size(), 65u);
    const auto cut = [](std::vector<std::int64_t> w, std::size_t elements) {
        w.resize(elements);
        return w;
    };
    // The four elements of the characters at 0-based elements a and b swapped.
    const auto swapped = [](std::vector<std::int64_t> w, std::size_t a, std::size_t b) {
        std::swap_ranges(w.begin() + static_cast<std::ptrdiff_t>(a),
                         w.begin() + static_cast<std::ptrdiff_t>(a + 4),
                         w.begin() + static_cast<std::ptrdiff_t>(b));
        return w;
    };
    // The four elements of the character at a in reverse: the same digit in
    // the other number set.
    const auto mirrored = [](std::vector<std::int64_t> w, std::size_t a) {
        std::reverse(w.begin() + static_cast<std::ptrdiff_t>(a),
                     w.begin() + static_cast<std::ptrdiff_t>(a + 4));
        return w;
    };
    struct Row {
        int line;
        std::vector<std::int64_t> widths;
    } rows[] = {
        {__LINE__, cut(ean13, 33)},            // 17 bars, its centre guard where UPC-E ends
        {__LINE__, cut(ean13, 43)},            // 22 bars
        {__LINE__, cut(withAddOn, 71)},        // the add-on's last bar gone
        {__LINE__, swapped(ean13, 32, 36)},    // right-half digits 7 and 8 swapped
        {__LINE__, swapped(ean8, 3, 7)},       // left-half digits 9 and 6 swapped
        {__LINE__, mirrored(upce, 3)},         // the number sets carry another check
        {__LINE__, mirrored(withAddOn, 63)},   // the add-on's sets do not match its value
        {__LINE__, mirrored(withAddOn5, 43)},  // nor those of five digits
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        EXPECT_EQ(classify(r.widths), 1);
        EXPECT_EQ(report_, "Code is not recognised\r");
    }
    // Whole, each reads, the add-ons with their digits.
    EXPECT_EQ(classify(withAddOn), 0);
    EXPECT_EQ(report_, "Code is EAN-GS1 13\rCode reads 5012345678900 12\r");
    EXPECT_EQ(classify(withAddOn5), 0);
    EXPECT_EQ(report_, "Code is UPCe\rCode reads 01234565 12345\r");
    EXPECT_EQ(classify(upce), 0);
}

// The code type the file names decides the symbology: a symbol that reads,
// either way round, as another is not recognised, whether the name is one of
// the command line or of the code-type menu.  A file that names no type this
// program gives (a path list names none) is read by its patterns alone.
TEST_F(Classify, TheTypeItsFileNamesDecides) {
    const auto runs = [](int symbology, const char* data) {
        return widthsOfRuns(test::zintRuns(symbology, data));
    };
    const auto classes = [](int symbology, const char* data) {
        return widthsOfClasses(test::narrowWideClasses(test::zintRuns(symbology, data)), 2.5, 33000);
    };
    // An EAN-13 cut after its 17th bar, its centre guard where a UPC-E's end
    // guard stands, that reads as the UPC-E 15363446.
    auto cutEan13 = runs(BARCODE_EANX, "653634450755");
    cutEan13.resize(33);
    const auto upce = runs(BARCODE_UPCE, "0123456");
    const auto ean13 = runs(BARCODE_EANX, "501234567890");
    const auto itf = classes(BARCODE_C25INTER, "1234567895");
    const auto codabar = classes(BARCODE_CODABAR, "A1234B");
    const auto code128 = runs(BARCODE_CODE128, "HELLO");
    const auto gs1 = runs(BARCODE_GS1_128, "[01]09501101530003");
    constexpr std::string_view kNot = "Code is not recognised\r";
    struct Row {
        int line;
        const char* declared;
        std::vector<std::int64_t> widths;
        std::string_view starts;  // the report's first line
    } rows[] = {
        {__LINE__, "EAN 13", cutEan13, kNot},
        {__LINE__, "ISBN -OCRB", cutEan13, kNot},
        {__LINE__, "Littlewoods", cutEan13, kNot},  // a name only the menu shows
        {__LINE__, "UPC E", cutEan13, "Code is UPCe\rCode reads 15363446\r"},
        {__LINE__, "", cutEan13, "Code is UPCe\rCode reads 15363446\r"},
        {__LINE__, "A Design Of My Own", cutEan13, "Code is UPCe\r"},
        {__LINE__, "EAN 13", reversed(upce), kNot},
        {__LINE__, "UPC E 8 Digit", reversed(upce), "Code is UPCe\r"},
        {__LINE__, "EAN 13", ean13, "Code is EAN-GS1 13\r"},
        {__LINE__, "UPCA-UPC12-UCC12", ean13, "Code is EAN-GS1 13\r"},  // UPC-A is EAN-13 with a 0
        {__LINE__, "Small EAN", ean13, kNot},
        {__LINE__, "ITF-UCC", itf, "Code is ITF\r"},  // a name composed by its check digit
        {__LINE__, "Code 39", itf, kNot},
        {__LINE__, "Codabar Dynix", codabar, "Code is Codabar\r"},
        {__LINE__, "Code 39", codabar, kNot},
        {__LINE__, "GS1 128", code128, "Code is 128 or MS BEL or MS SHOE\r"},
        {__LINE__, "M&S T&B", code128, "Code is 128 or MS BEL or MS SHOE\r"},
        {__LINE__, "Code 128", gs1, "Code is EAN128\r"},
        {__LINE__, "Code 93", code128, kNot},
        {__LINE__, "Telepen", code128, kNot},
        {__LINE__, "QRCode", ean13, kNot},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.line) + " " + r.declared);
        test::loadElements(r.widths);
        std::snprintf(vs.declaredType, sizeof vs.declaredType, "%s", r.declared);
        int result = -1;
        const auto n = static_cast<std::int32_t>((r.widths.size() + 1) / 2);
        const std::string report = test::reportOf([&] { result = CountBarsPaths(n); });
        EXPECT_EQ(result, r.starts == kNot ? 1 : 0);
        EXPECT_TRUE(report.starts_with(r.starts)) << report;
        if (r.starts == kNot) {
            EXPECT_EQ(report, kNot);
        }
    }
}

// Lists that cannot be a barcode are refused before anything divides by
// their widths, and short lists never read outside the arrays.
TEST_F(Classify, RefusesListsWithNothingToDivideBy) {
    struct Row {
        int line;
        std::vector<std::int64_t> widths;
        std::int32_t reduction;
        std::string report;
    } rows[] = {
        {__LINE__, {1, 33000, 33000, 33000, 33000}, 0, ""},                // first bar under two units
        {__LINE__, {33000, 0, 33000, 33000, 33000}, 0, ""},                // bars that touch
        {__LINE__, {33000, 33000, 33000, 33000, 33000}, 330, ""},          // reduction as wide as the bars
        {__LINE__, {33000, 80000, 33000}, 0, ""},                          // two bars: r1 of 7
        {__LINE__, {33000, 33000, 33000}, 0, "Code is not recognised\r"},  // two bars, narrow
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        ds.BWidthRed = r.reduction;
        EXPECT_EQ(classify(r.widths), 1);
        EXPECT_EQ(report_, r.report);
    }
}

}  // namespace
}  // namespace ludmark
