#include "verify/number_scan.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "shell/text_buffer.h"

namespace ludmark {

namespace {

std::string_view skipBlanks(std::string_view t) {
    while (!t.empty() && isSpace(static_cast<unsigned char>(t.front()))) t.remove_prefix(1);
    return t;
}

// Beyond this many millionths (a million points, some 350 m) a value is no
// drawing; it is held at the bound, so that no width or sum can overflow.
constexpr std::int64_t kMillionthsBound = 1'000'000'000'000;

}  // namespace

std::size_t scanNumbers(std::string_view text, double* out, std::size_t count) {
    std::size_t n = 0;
    while (n < count) {
        text = skipBlanks(text);
        bool minus = false;
        if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
            minus = text.front() == '-';
            text.remove_prefix(1);
        }
        double v = 0.0;
        const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
        if (r.ec != std::errc() || (!text.empty() && (text.front() == '+' || text.front() == '-'))) break;
        out[n++] = minus ? -v : v;
        text.remove_prefix(static_cast<std::size_t>(r.ptr - text.data()));
    }
    return n;
}

bool parseMillionths(std::string_view text, std::int64_t& out, std::string_view* rest) {
    text = skipBlanks(text);
    bool minus = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        minus = text.front() == '-';
        text.remove_prefix(1);
    }
    std::int64_t value = 0;
    bool digits = false;
    bool bounded = false;
    while (!text.empty() && isDigit(text.front())) {
        digits = true;
        if (value <= kMillionthsBound / 10)
            value = value * 10 + (text.front() - '0');
        else
            bounded = true;
        text.remove_prefix(1);
    }
    std::int64_t fraction = 0;
    int places = 0;
    bool roundUp = false;
    if (!text.empty() && text.front() == '.') {
        text.remove_prefix(1);
        while (!text.empty() && isDigit(text.front())) {
            digits = true;
            if (places < 6) {
                fraction = fraction * 10 + (text.front() - '0');
                ++places;
            } else if (places == 6) {
                roundUp = text.front() >= '5';
                ++places;
            }
            text.remove_prefix(1);
        }
    }
    if (!digits) return false;
    for (; places < 6; ++places) fraction *= 10;
    std::int64_t m = value > kMillionthsBound / 1'000'000 || bounded
                         ? kMillionthsBound
                         : value * 1'000'000 + fraction + (roundUp ? 1 : 0);
    out = minus ? -m : m;
    if (rest != nullptr) *rest = text;
    return true;
}

namespace {

constexpr double kLargestReal = 3.4028234663852886e38;    // single precision
constexpr double kSmallestReal = 1.1754943508222875e-38;  // its smallest normal value

bool allDigits(std::string_view t) {
    return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return isDigit(c); });
}

// A sign, then digits with at most one point and at least one digit.
bool isDecimal(std::string_view t) {
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) t.remove_prefix(1);
    const std::size_t point = t.find('.');
    if (point == std::string_view::npos) return allDigits(t);
    const std::string_view whole = t.substr(0, point), fraction = t.substr(point + 1);
    return (whole.empty() || allDigits(whole)) && (fraction.empty() || allDigits(fraction)) &&
           !(whole.empty() && fraction.empty());
}

// The value of a token already known to be decimal (an exponent allowed);
// none beyond the single-precision range.  A value too small for any
// double, or for a normal single-precision value, is 0, as the
// interpreters take it.
std::optional<double> decimalValue(std::string_view t) {
    bool minus = false;
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
        minus = t.front() == '-';
        t.remove_prefix(1);
    }
    double v = 0.0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (r.ptr != t.data() + t.size()) return std::nullopt;
    if (r.ec == std::errc::result_out_of_range) {
        // Out of range one way or the other: which way, the exponent says.
        const std::size_t e = t.find_first_of("eE");
        if (e == std::string_view::npos || t.substr(e + 1).starts_with('-')) return minus ? -0.0 : 0.0;
        return std::nullopt;
    }
    if (r.ec != std::errc() || !std::isfinite(v) || std::fabs(v) > kLargestReal) return std::nullopt;
    // Below the smallest normal single-precision value the interpreters hold 0.
    if (std::fabs(v) < kSmallestReal) v = 0.0;
    return minus ? -v : v;
}

}  // namespace

std::optional<double> postScriptNumber(std::string_view token) {
    if (const std::size_t hash = token.find('#'); hash != std::string_view::npos) {
        const std::string_view base = token.substr(0, hash), digits = token.substr(hash + 1);
        if (!allDigits(base) || base.size() > 2 || digits.empty()) return std::nullopt;
        const int radix = std::stoi(std::string(base));
        if (radix < 2 || radix > 36) return std::nullopt;
        std::uint64_t v = 0;
        for (const char c : digits) {
            const int d = isDigit(c)             ? c - '0'
                          : c >= 'a' && c <= 'z' ? c - 'a' + 10
                          : c >= 'A' && c <= 'Z' ? c - 'A' + 10
                                                 : 99;
            if (d >= radix) return std::nullopt;
            const auto r = static_cast<std::uint64_t>(radix);
            if (v > (UINT64_MAX - static_cast<std::uint64_t>(d)) / r) return std::nullopt;  // a limitcheck
            v = v * r + static_cast<std::uint64_t>(d);
        }
        // The bits as a signed integer of the interpreter's 64.
        return static_cast<double>(static_cast<std::int64_t>(v));
    }
    const std::size_t e = token.find_first_of("eE");
    if (e != std::string_view::npos) {
        std::string_view exponent = token.substr(e + 1);
        if (!exponent.empty() && (exponent.front() == '+' || exponent.front() == '-'))
            exponent.remove_prefix(1);
        if (!isDecimal(token.substr(0, e)) || !allDigits(exponent)) return std::nullopt;
    } else if (!isDecimal(token)) {
        return std::nullopt;
    }
    return decimalValue(token);
}

std::optional<double> pdfNumber(std::string_view token) {
    if (!isDecimal(token)) return std::nullopt;
    return decimalValue(token);
}

}  // namespace ludmark
