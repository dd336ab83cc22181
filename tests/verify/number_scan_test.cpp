// Numbers of the verifier's input files, read without the locale.
#include "verify/number_scan.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace ludmark
