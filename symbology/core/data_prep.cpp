#include "symbology/core/data_prep.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"

namespace ludmark {

namespace {

constexpr std::int64_t kMainCap = static_cast<std::int64_t>(kMainCodeSize) - 1;  // text bytes that fit

}  // namespace

// Puts `prefix` in front of a text buffer; false (nothing changed) when it does not fit.
bool prependText(char* buf, std::int64_t& len, std::string_view prefix) {
    const auto n = static_cast<std::int64_t>(prefix.size());
    if (len < 0 || len + n > kMainCap) return false;
    std::memmove(buf + n, buf, static_cast<std::size_t>(len));
    std::memcpy(buf, prefix.data(), prefix.size());
    len += n;
    buf[len] = 0;
    return true;
}

int escapeByte(char c) {
    switch (c) {
        case '1':
            return 134;
        case '2':
            return 129;
        case '3':
            return 128;
        case '4':
            return 133;
        case 'a':
            return 135;
        case 'b':
            return 136;
        case 'c':
            return 137;
        case 'n':
            return 10;
        case 'r':
            return 13;
        case 't':
            return 9;
        default:
            return -1;
    }
}

std::size_t addOnBarPosition(std::string_view typed) {
    for (std::size_t i = 0; i < typed.size(); ++i) {
        if (typed[i] == '\\')
            ++i;  // the escaped character is data, a '|' too
        else if (typed[i] == '|')
            return i;
    }
    return std::string_view::npos;
}

std::string withLiteralEscapes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '\\' || text[i + 1] == '|')) ++i;
        out += text[i];
    }
    return out;
}

namespace {

// Replaces the text of a main-code buffer by `text` (never longer than it).
void rewriteMain(char* buf, std::int64_t& len, const std::string& text) {
    const auto n = std::min<std::int64_t>(static_cast<std::int64_t>(text.size()), kMainCap);
    std::memcpy(buf, text.data(), static_cast<std::size_t>(n));
    buf[n] = 0;
    len = n;
}

std::string_view mainBuffer(const char* buf, std::int64_t len) {
    return {buf, static_cast<std::size_t>(std::clamp<std::int64_t>(len, 0, kMainCap))};
}

}  // namespace

void resolveLiteralEscapes() {
    rewriteMain(ds.chMainCode, ds.len1, withLiteralEscapes(mainBuffer(ds.chMainCode, ds.len1)));
    rewriteMain(ds.chMainCode2, ds.len11, withLiteralEscapes(mainBuffer(ds.chMainCode2, ds.len11)));
}

void SeeFancyChars(char* data, EscapeHandOver handOver) {
    const bool forPass = handOver == EscapeHandOver::ForEncoderPass;
    std::int64_t len = std::clamp<std::int64_t>(ds.len1, 0, kMainCap);
    data[len] = 0;
    std::string out;
    out.reserve(static_cast<std::size_t>(len));
    for (std::int64_t i = 0; i < len;) {
        const char c = data[i];
        if (c == '\\' && i + 1 < len) {
            const char e = data[i + 1];
            if (e == '\\' || e == '|') {
                // A literal backslash or bar: the character, or the pair as it
                // stands for the encoder's own pass.
                if (forPass) out += c;
                out += e;
                i += 2;
                continue;
            }
            const int b = escapeByte(e);
            if (b >= 0) {
                out += static_cast<char>(b);
                i += 2;
                continue;
            }
            // \dNNN: three decimal digits, kept to 8 bits; an incomplete one stays text.
            if (e == 'd' && i + 4 < len && isDigit(data[i + 2]) && isDigit(data[i + 3]) &&
                isDigit(data[i + 4])) {
                const int v = (data[i + 2] - '0') * 100 + (data[i + 3] - '0') * 10 + (data[i + 4] - '0');
                const char byte = static_cast<char>(v & 0xFF);
                if (forPass && byte == '\\') out += '\\';
                out += byte;
                i += 5;
                continue;
            }
        }
        out += c;
        ++i;
    }
    // The result is never longer than the text (five characters give at most two).
    std::memcpy(data, out.data(), out.size());
    data[out.size()] = 0;
    ds.len1 = static_cast<std::int64_t>(out.size());

    // The display copy shows no escape of the table; a literal backslash or
    // bar shows as the character, a backslash outside the table as typed.
    char* shown = ds.chMainCode2;
    const std::int64_t slen = std::clamp<std::int64_t>(ds.len11, 0, kMainCap);
    std::int64_t w = 0;
    for (std::int64_t i = 0; i < slen;) {
        if (shown[i] == '\\' && i + 1 < slen) {
            const char e = shown[i + 1];
            if (e == '\\' || e == '|') {
                shown[w++] = e;
                i += 2;
                continue;
            }
            if (escapeByte(e) >= 0) {
                i += 2;
                continue;
            }
            if (e == 'd' && i + 4 < slen && isDigit(shown[i + 2]) && isDigit(shown[i + 3]) &&
                isDigit(shown[i + 4])) {
                i += 5;
                continue;
            }
        }
        shown[w++] = shown[i++];
    }
    shown[w] = 0;
    ds.len11 = w;
}

char* stripspaces2(char* text) {
    char* w = text;
    for (char* r = text; *r != 0; ++r) {
        if (*r == ' ') continue;
        *w++ = static_cast<char>(toUpper(static_cast<unsigned char>(*r)));
    }
    *w = 0;
    return text;
}

int calcheck() {
    const std::int64_t len = std::clamp<std::int64_t>(ds.len1, 0, kMainCap);
    if (len >= kMainCap) return 0;  // no room for the digit
    int sum = 0;
    for (std::int64_t k = 0; k < len; ++k) {
        const unsigned char c = static_cast<unsigned char>(ds.chMainCode[len - 1 - k]);
        const int d = isDigit(c) ? c - '0' : 0;
        sum += (k % 2 == 0) ? 3 * d : d;
    }
    ds.chMainCode[len] = static_cast<char>('0' + (10 - sum % 10) % 10);
    ds.chMainCode[len + 1] = 0;
    ds.len1 = len + 1;
    return 0;
}

namespace {

void leadZeroMain() {
    std::int64_t len = std::clamp<std::int64_t>(ds.len1, 0, kMainCap);
    if (prependText(ds.chMainCode, len, "0")) ds.len1 = len;
}

}  // namespace

int Len() {
    if (ds.len1 % 2 == 0) leadZeroMain();
    return 0;
}

int LenEven() {
    if (ds.len1 % 2 != 0) leadZeroMain();
    return 0;
}

int AddLeadZero() {
    // Both texts move by the length of chMainCode (the length check has cut
    // chMainCode2 to it), keeping the byte after the terminator.
    const std::int64_t len = std::clamp<std::int64_t>(ds.len1, 0, kMainCap);
    if (len + 2 > kMainCap) return 0;
    for (char* t : {ds.chMainCode, ds.chMainCode2}) {
        std::memmove(t + 1, t, static_cast<std::size_t>(len + 2));
        t[0] = '0';
    }
    ds.len1 = len + 1;
    ds.len11 += 1;
    return 0;
}

int pstrcpy(unsigned char* dst, const unsigned char* src) {
    const unsigned n = src[0];
    std::memmove(dst, src, n + 1u);
    if (n + 1u < kTextSize) dst[n + 1] = 0;
    return 0;
}

void cpstrcat2(unsigned char* pstr, const char* bytes, std::int64_t n) {
    unsigned len = pstr[0];
    for (std::int64_t i = 0; i < n && len < 255; ++i) pstr[++len] = static_cast<unsigned char>(bytes[i]);
    pstr[0] = static_cast<unsigned char>(len);
    if (len + 1 < kTextSize) pstr[len + 1] = 0;
}

}  // namespace ludmark
