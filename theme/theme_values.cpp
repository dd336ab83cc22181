#include "theme/theme_values.h"

#include <plist/plist.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>

#include "shell/text_buffer.h"

namespace ludmark {

namespace {

// Theme files hold some hundred keys; anything far larger is not one, and the
// reader takes a 32-bit length.
constexpr std::uintmax_t kMaxThemeFileBytes = 16u << 20;

struct PlistFree {
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

ThemeValue valueOf(plist_t node) {
    switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            std::uint8_t b = 0;
            plist_get_bool_val(node, &b);
            return b != 0;
        }
        case PLIST_UINT: {
            // Integers of either sign come back unsigned: a negative one is its
            // two's complement, so reading it as signed gives the value written.
            std::uint64_t u = 0;
            plist_get_uint_val(node, &u);
            return static_cast<std::int64_t>(u);
        }
        case PLIST_REAL: {
            double d = 0;
            plist_get_real_val(node, &d);
            return d;
        }
        case PLIST_STRING: {
            // Up to a NUL the file may hold (the library keeps nothing past
            // one); its copying getter would stop the process on such a string.
            std::uint64_t length = 0;
            const char* text = plist_get_string_ptr(node, &length);
            return text ? std::string(text, ::strnlen(text, static_cast<std::size_t>(length)))
                        : std::string();
        }
        default:
            return ThemeOther{};
    }
}

// Theme keys are a few dozen bytes; a longer key is cut here.
constexpr std::size_t kMaxKeyBytes = 1024;

// A dictionary key up to its NUL.  The library's copying getter stops the
// process on a key whose stored length is not that of its text (a binary
// file's UTF-16 key holding a NUL), so the key is read a byte at a time
// through the library's bounded comparison instead.
std::string keyText(plist_t keyNode) {
    std::string text;
    std::string probe;
    while (text.size() < kMaxKeyBytes) {
        const std::size_t n = text.size() + 1;
        probe = text;
        probe += '\x01';
        if (plist_key_val_compare_with_size(keyNode, probe.c_str(), n) < 0) break;  // the NUL
        int lo = 1, hi = 255;  // the next byte lies in [lo, hi]
        while (lo < hi) {
            const int mid = (lo + hi + 1) / 2;
            probe.back() = static_cast<char>(mid);
            if (plist_key_val_compare_with_size(keyNode, probe.c_str(), n) < 0)
                hi = mid - 1;
            else
                lo = mid;
        }
        text += static_cast<char>(lo);
    }
    return text;
}

template <typename Visit>
void forEachEntry(plist_t dict, Visit visit) {
    plist_dict_iter it = nullptr;
    plist_dict_new_iter(dict, &it);
    if (!it) return;
    for (;;) {
        plist_t value = nullptr;
        plist_dict_next_item(dict, it, nullptr, &value);
        if (!value) break;
        const plist_t key = plist_dict_item_get_key(value);
        if (key && plist_get_node_type(key) == PLIST_KEY) visit(keyText(key), value);
    }
    std::free(it);
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A two-digit component read as %x reads it: digits from the first on, up to
// the first that is not hexadecimal.
std::uint8_t pair(char hi, char lo) {
    const int h = hexDigit(hi);
    if (h < 0) return 0;
    const int l = hexDigit(lo);
    return static_cast<std::uint8_t>(l < 0 ? h : h * 16 + l);
}

// Not-a-number and infinities are no usable size, radius or alpha: 0.
float finite(double v) {
    return std::isfinite(static_cast<float>(v)) ? static_cast<float>(v) : 0.0f;
}

float floatOfText(std::string_view text) {
    double v = 0;
    return parseDouble(text, v) ? finite(v) : 0.0f;
}

}  // namespace

ThemeStyles parseTheme(std::string_view bytes) {
    ThemeStyles styles;
    if (bytes.empty() || bytes.size() > kMaxThemeFileBytes) return styles;
    plist_t raw = nullptr;
    plist_from_memory(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &raw);
    const PlistPtr root(raw);
    if (!raw || plist_get_node_type(raw) != PLIST_DICT) return styles;
    forEachEntry(raw, [&](std::string control, plist_t section) {
        if (!section || plist_get_node_type(section) != PLIST_DICT) return;
        ThemeSection& keys = styles[std::move(control)];
        forEachEntry(section, [&](std::string key, plist_t value) {
            if (value) keys[std::move(key)] = valueOf(value);
        });
    });
    return styles;
}

ThemeStyles readThemeFile(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return {};
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxThemeFileBytes) return {};
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return parseTheme(bytes.str());
}

std::optional<Rgba> colorWithHexString(std::string_view text) {
    std::string digits;
    for (char c : text)
        if (c != '#') digits += c;
    Rgba out;
    switch (digits.size()) {
        case 3:
            out.r = pair(digits[0], digits[0]);
            out.g = pair(digits[1], digits[1]);
            out.b = pair(digits[2], digits[2]);
            return out;
        case 4:
            out.a = pair(digits[0], digits[0]);
            out.r = pair(digits[1], digits[1]);
            out.g = pair(digits[2], digits[2]);
            out.b = pair(digits[3], digits[3]);
            return out;
        case 6:
            out.r = pair(digits[0], digits[1]);
            out.g = pair(digits[2], digits[3]);
            out.b = pair(digits[4], digits[5]);
            return out;
        case 8:
            out.a = pair(digits[0], digits[1]);
            out.r = pair(digits[2], digits[3]);
            out.g = pair(digits[4], digits[5]);
            out.b = pair(digits[6], digits[7]);
            return out;
        default:
            return std::nullopt;
    }
}

std::optional<std::string> themeString(const ThemeValue* value) {
    if (const auto* s = value ? std::get_if<std::string>(value) : nullptr) return *s;
    return std::nullopt;
}

float themeFloat(const ThemeValue* value) {
    if (!value) return 0;
    if (const auto* d = std::get_if<double>(value)) return finite(*d);
    if (const auto* i = std::get_if<std::int64_t>(value)) return static_cast<float>(*i);
    if (const auto* b = std::get_if<bool>(value)) return *b ? 1.0f : 0.0f;
    if (const auto* s = std::get_if<std::string>(value)) return floatOfText(*s);
    return 0;
}

ThemeSize themeSize(const ThemeValue* value) {
    if (!value) return {};
    if (std::holds_alternative<double>(*value) || std::holds_alternative<std::int64_t>(*value))
        return {themeFloat(value), 0};
    const auto* s = std::get_if<std::string>(value);
    if (!s) return {};
    const std::string_view text = *s;
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) return {floatOfText(text), 0};
    std::string_view rest = text.substr(comma + 1);
    rest = rest.substr(0, rest.find(','));
    return {floatOfText(text.substr(0, comma)), floatOfText(rest)};
}

}  // namespace ludmark
