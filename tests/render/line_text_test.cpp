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

TEST(LineText, PutIntWritesPlainDecimals) {
    char buf[32];
    EXPECT_EQ(std::string(buf, putInt(buf, 0)), "0");
    EXPECT_EQ(std::string(buf, putInt(buf, -42)), "-42");
    EXPECT_EQ(std::string(buf, putInt(buf, std::numeric_limits<long long>::min())), "-9223372036854775808");
}

}  // namespace
}  // namespace ludmark
