#include "render/line_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace ludmark {
namespace {

std::string viaToChars(double v, int decimals) {
    char buf[kNumberTextMax];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    return std::string(buf, r.ptr);
}

std::string viaPutFixed(double v, int decimals) {
    char buf[kNumberTextMax];
    return std::string(buf, putFixed(buf, v, decimals));
}

// The fast path must write exactly what the standard fixed form writes: the
// files it goes into are compared byte for byte.
TEST(LineText, PutFixedEqualsTheStandardFixedForm) {
    const double edges[] = {0.0,
                            -0.0,
                            0.5,
                            1.5,
                            2.5,
                            -2.5,
                            0.125,
                            1e-7,
                            123456.789,
                            1e14,
                            -1e14,
                            9007199254740993.0,
                            1e20,
                            1e300,
                            std::numeric_limits<double>::denorm_min(),
                            std::numeric_limits<double>::max()};
    for (double v : edges)
        for (int d = 0; d <= 20; ++d) {
            SCOPED_TRACE(viaToChars(v, d));
            EXPECT_EQ(viaPutFixed(v, d), viaToChars(v, d));
        }
    std::mt19937_64 rng(20261214);
    std::uniform_real_distribution<double> coordinate(-20000.0, 20000.0);
    std::uniform_int_distribution<int> decimals(0, 20);
    for (int i = 0; i < 200000; ++i) {
        double v = coordinate(rng);
        if (i % 4 == 0) v = std::round(v * 1000.0) / 1000.0 + 0.0005;  // near rounding ties
        const int d = decimals(rng);
        ASSERT_EQ(viaPutFixed(v, d), viaToChars(v, d)) << v << " with " << d << " decimals";
    }
}

// The number a written coordinate stands for, as a reader of the file takes
// it: the ink that sets a page's edges is counted from it, and one bit off
// moves an edge rounded up to the next hundredth.
TEST(LineText, FixedValueIsWhatTheTextReadsAs) {
    const auto readBack = [](double v, int decimals) {
        const std::string text = viaToChars(v, decimals);
        double read = 0.0;
        std::from_chars(text.data(), text.data() + text.size(), read);
        return read;
    };
    // Sixteen significant digits (9.007 to 10 at 15 decimals), seventeen, ties,
    // and a value whose text is "-0.000000".
    const double edges[] = {0.0,
                            -0.0,
                            -1e-9,
                            0.0078125,
                            1.0000000000000002,
                            9.5,
                            9.123456789012345,
                            10.000000000000002,
                            121.0,
                            130.7,
                            -33.33,
                            1e15,
                            123456.0000005,
                            99999999.99999999};
    for (double v : edges)
        for (int d : {0, 4, 6, 15, 19}) {
            SCOPED_TRACE(viaToChars(v, d));
            const double want = readBack(v, d);
            const double got = fixedValue(v, d);
            EXPECT_EQ(std::signbit(got), std::signbit(want));
            EXPECT_EQ(got, want);
            EXPECT_EQ(FixedText(v, d).value(), want);
        }
    std::mt19937_64 rng(20261216);
    std::uniform_real_distribution<double> coordinate(-2000.0, 2000.0);
    for (int i = 0; i < 200000; ++i) {
        double v = coordinate(rng);
        if (i % 3 == 0) v /= 200.0;  // 9.007 to 10 and below, where 15 decimals hold 16 digits
        const int d = i % 2 == 0 ? 15 : 6;
        ASSERT_EQ(fixedValue(v, d), readBack(v, d)) << viaToChars(v, 17) << " with " << d << " decimals";
    }
}

TEST(LineText, PutIntWritesPlainDecimals) {
    char buf[32];
    EXPECT_EQ(std::string(buf, putInt(buf, 0)), "0");
    EXPECT_EQ(std::string(buf, putInt(buf, -42)), "-42");
    EXPECT_EQ(std::string(buf, putInt(buf, std::numeric_limits<long long>::min())), "-9223372036854775808");
}

}  // namespace
}  // namespace ludmark
