#include "render/line_text.h"

#include <bit>
#include <charconv>
#include <cstdlib>
#include <cstring>

#include "render/sink.h"

namespace ludmark {

namespace {

constexpr std::uint64_t kPow10[] = {1ULL,
                                    10ULL,
                                    100ULL,
                                    1000ULL,
                                    10000ULL,
                                    100000ULL,
                                    1000000ULL,
                                    10000000ULL,
                                    100000000ULL,
                                    1000000000ULL,
                                    10000000000ULL,
                                    100000000000ULL,
                                    1000000000000ULL,
                                    10000000000000ULL,
                                    100000000000000ULL,
                                    1000000000000000ULL,
                                    10000000000000000ULL,
                                    100000000000000000ULL,
                                    1000000000000000000ULL,
                                    10000000000000000000ULL};
constexpr int kFastDecimals = 19;

char* slowFixed(char* out, double v, int decimals) {
    const auto r = std::to_chars(out, out + kNumberTextMax, v, std::chars_format::fixed, decimals);
    if (r.ec != std::errc()) {
        *out = '0';
        return out + 1;
    }
    return r.ptr;
}

// v scaled by 10^decimals and rounded to an integer the way the fixed form
// rounds: from the exact binary value, ties to even.  False when the result
// does not fit 64 bits (the caller then takes the general route).
bool scaledUnits(std::uint64_t mantissa, int exponent, int decimals, std::uint64_t& units) {
    __extension__ typedef unsigned __int128 U128;  // GCC and Clang on 64-bit targets
    if (exponent >= 0) {
        if (exponent > 10) return false;
        const U128 whole = static_cast<U128>(mantissa << exponent) * kPow10[decimals];
        if (whole >> 64) return false;
        units = static_cast<std::uint64_t>(whole);
        return true;
    }
    const int shift = -exponent;
    // mantissa < 2^53 and 10^19 < 2^64: the product fits 117 bits.
    const U128 product = static_cast<U128>(mantissa) * kPow10[decimals];
    if (shift >= 120) {
        units = 0;  // below half a unit of the last decimal, and never a tie
        return true;
    }
    U128 q = product >> shift;
    const U128 rest = product & ((static_cast<U128>(1) << shift) - 1);
    const U128 half = static_cast<U128>(1) << (shift - 1);
    if (rest > half || (rest == half && (q & 1) != 0)) ++q;
    if (q >> 64) return false;
    units = static_cast<std::uint64_t>(q);
    return true;
}

// The sign and the scaled, rounded units of v in the fixed form with
// `decimals` digits; false where that form takes the general route.
bool fixedUnits(double v, int decimals, bool& negative, std::uint64_t& units) {
    if (decimals < 0 || decimals > kFastDecimals) return false;
    const auto bits = std::bit_cast<std::uint64_t>(v);
    negative = (bits >> 63) != 0;
    const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t mantissa = bits & ((1ULL << 52) - 1);
    if (biased == 0x7FF) return false;  // inf, nan
    int exponent = -1074;
    if (biased != 0) {
        mantissa |= 1ULL << 52;
        exponent = biased - 1075;
    }
    units = 0;
    return mantissa == 0 || scaledUnits(mantissa, exponent, decimals, units);
}

// The fixed form of the sign and units fixedUnits gave.
char* putUnits(char* out, bool negative, std::uint64_t units, int decimals) {
    if (negative) *out++ = '-';
    const std::uint64_t scale = kPow10[decimals];
    out = std::to_chars(out, out + 24, units / scale).ptr;
    if (decimals == 0) return out;
    *out++ = '.';
    std::uint64_t frac = units % scale;
    for (int i = decimals - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + frac % 10);
        frac /= 10;
    }
    return out + decimals;
}

}  // namespace

char* putFixed(char* out, double v, int decimals) {
    bool negative = false;
    std::uint64_t units = 0;
    if (!fixedUnits(v, decimals, negative, units)) return slowFixed(out, v, decimals);
    return putUnits(out, negative, units, decimals);
}

namespace {

// The number the fixed text of v reads as, read from the text.
double readBack(double v, int decimals) {
    char text[kNumberTextMax];
    const char* end = putFixed(text, v, decimals);
    double read = 0.0;
    std::from_chars(text, end, read);
    return read;
}

double fixedValueOfUnits(double v, int decimals, bool negative, std::uint64_t units) {
    // Below 2^53 the units are a double exactly, and one division by the
    // exact power of ten rounds as reading the decimal text does.
    if (units < (1ULL << 53)) {
        const double magnitude = static_cast<double>(units) / static_cast<double>(kPow10[decimals]);
        return negative ? -magnitude : magnitude;
    }
    // Seventeen significant digits or more, rounded from v, read back as v.
    if (units >= kPow10[16]) return v;
    return readBack(v, decimals);
}

}  // namespace

double fixedValue(double v, int decimals) {
    bool negative = false;
    std::uint64_t units = 0;
    if (fixedUnits(v, decimals, negative, units)) return fixedValueOfUnits(v, decimals, negative, units);
    return readBack(v, decimals);
}

FixedText::FixedText(double v, int decimals) : number(v), decimals(decimals) {
    if (fixedUnits(v, decimals, negative, units)) {
        exact = true;
        size = static_cast<std::size_t>(putUnits(text, negative, units, decimals) - text);
    } else {
        size = static_cast<std::size_t>(putFixed(text, v, decimals) - text);
    }
}

double FixedText::value() const {
    return exact ? fixedValueOfUnits(number, decimals, negative, units) : fixedValue(number, decimals);
}

char* putInt(char* out, long long v) {
    return std::to_chars(out, out + 24, v).ptr;
}

LineText::~LineText() {
    if (data_ != inline_) std::free(data_);
}

void LineText::grow(std::size_t n) {
    std::size_t grown = capacity_ * 2;
    while (grown < size_ + n) grown *= 2;
    char* bigger = static_cast<char*>(std::malloc(grown));
    if (bigger == nullptr) std::abort();
    std::memcpy(bigger, data_, size_);
    if (data_ != inline_) std::free(data_);
    data_ = bigger;
    capacity_ = grown;
}

LineText& LineText::fixed(double v, int decimals) {
    char number[kNumberTextMax];
    return text({number, static_cast<std::size_t>(putFixed(number, v, decimals) - number)});
}

LineText& LineText::integer(long long v) {
    char number[24];
    return text({number, static_cast<std::size_t>(putInt(number, v) - number)});
}

void LineText::emitLine() const {
    emit(view());
}

}  // namespace ludmark
