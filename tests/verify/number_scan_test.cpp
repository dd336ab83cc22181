// Numbers of the verifier's input files, read without the locale.
#include "verify/number_scan.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace ludmark {
namespace {

TEST(NumberScan, MillionthsAreExactAndRoundHalfAway) {
    struct Row {
        int line;
        std::string text;
        bool ok;
        std::int64_t value;
        std::string rest;
    } rows[] = {
        {__LINE__, "12.500000", true, 12500000, ""},
        {__LINE__, "-0.0000015", true, -2, ""},
        {__LINE__, "0.0000004", true, 0, ""},
        {__LINE__, "5", true, 5000000, ""},
        {__LINE__, " +3.25 0.5", true, 3250000, " 0.5"},
        {__LINE__, ".5x", true, 500000, "x"},
        {__LINE__, "1e3", true, 1000000, "e3"},
        {__LINE__, "99999999999999999999999", true, 1000000000000, ""},  // held at a million points
        {__LINE__, "-", false, 0, ""},
        {__LINE__, "abc", false, 0, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        std::int64_t v = 0;
        std::string_view rest;
        EXPECT_EQ(parseMillionths(r.text, v, &rest), r.ok);
        if (r.ok) {
            EXPECT_EQ(v, r.value);
            EXPECT_EQ(rest, r.rest);
        }
    }
}

TEST(NumberScan, PointsReadAsScanfWould) {
    struct Row {
        int line;
        std::string text;
        std::size_t count;
        double first, second;
    } rows[] = {
        {__LINE__, "11.289763779527560 74.437793456000009  m", 2, 11.28976377952756, 74.437793456000009},
        {__LINE__, "1e-3 -2 L", 2, 0.001, -2},
        {__LINE__, "+4 x", 1, 4, 0},
        {__LINE__, "+-5 3", 0, 0, 0},
        {__LINE__, "f", 0, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        double v[2] = {};
        EXPECT_EQ(scanNumbers(r.text, v, 2), r.count);
        EXPECT_DOUBLE_EQ(v[0], r.count > 0 ? r.first : 0.0);
        EXPECT_DOUBLE_EQ(v[1], r.count > 1 ? r.second : 0.0);
    }
}

// Path numbers as the file's own reader takes them: PostScript number
// syntax in EPS, PostScript and PJL, PDF number syntax (no exponent, no
// radix) in PDF; anything else, and a real beyond single precision, is none.
TEST(NumberScan, PathNumbersFollowTheirFormatsSyntax) {
    struct Row {
        int line;
        std::string token;
        std::optional<double> postScript, pdf;
    } rows[] = {
        {__LINE__, "74.437793456000009", 74.437793456000009, 74.437793456000009},
        {__LINE__, ".5", 0.5, 0.5},
        {__LINE__, "-0", -0.0, -0.0},
        {__LINE__, "1.", 1.0, 1.0},
        {__LINE__, "+3", 3.0, 3.0},
        {__LINE__, "-.002", -0.002, -0.002},
        {__LINE__, "12345678901234567890123456", 1.2345678901234568e25, 1.2345678901234568e25},
        {__LINE__, "1e5", 1e5, std::nullopt},
        {__LINE__, "2.5E-3", 2.5e-3, std::nullopt},
        {__LINE__, "1e-320", 0.0, std::nullopt},
        {__LINE__, "3.4e38", 3.4e38, std::nullopt},
        {__LINE__, "1e39", std::nullopt, std::nullopt},
        {__LINE__, "16#14", 20.0, std::nullopt},
        {__LINE__, "2#101", 5.0, std::nullopt},
        {__LINE__, "36#z", 35.0, std::nullopt},
        {__LINE__, "16#100000000", 4294967296.0, std::nullopt},
        {__LINE__, "16#FFFFFFFFFFFFFFFF", -1.0, std::nullopt},
        {__LINE__, "16#1FFFFFFFFFFFFFFFF", std::nullopt, std::nullopt},
        {__LINE__, "37#1", std::nullopt, std::nullopt},
        {__LINE__, "8#9", std::nullopt, std::nullopt},
        {__LINE__, "nan", std::nullopt, std::nullopt},
        {__LINE__, "inf", std::nullopt, std::nullopt},
        {__LINE__, "-inf", std::nullopt, std::nullopt},
        {__LINE__, "0x10", std::nullopt, std::nullopt},
        {__LINE__, "1..2", std::nullopt, std::nullopt},
        {__LINE__, "1.2.3", std::nullopt, std::nullopt},
        {__LINE__, "--5", std::nullopt, std::nullopt},
        {__LINE__, "+-5", std::nullopt, std::nullopt},
        {__LINE__, ".", std::nullopt, std::nullopt},
        {__LINE__, "-", std::nullopt, std::nullopt},
        {__LINE__, "e5", std::nullopt, std::nullopt},
        {__LINE__, "1e", std::nullopt, std::nullopt},
        {__LINE__, "1e+", std::nullopt, std::nullopt},
        {__LINE__, "", std::nullopt, std::nullopt},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        EXPECT_EQ(postScriptNumber(r.token), r.postScript);
        EXPECT_EQ(pdfNumber(r.token), r.pdf);
    }
}

}  // namespace
}  // namespace ludmark
