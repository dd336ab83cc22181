#include "verify/number_scan.h"

#include <charconv>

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

}  // namespace ludmark
