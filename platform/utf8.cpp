/*
 * Decodes, checks, cuts and writes UTF-8, and makes quoted text visible in messages. The
 * one-character decodeUtf8 carries the validity rules; the functions that walk a text move on by
 * the length it returns, and each decides what a 0 means: fail, replace or escape one byte. The
 * cutting functions look only at continuation bits. The format character tables feed
 * formatCharacterLength, on which visibleText and formatCharactersShown base their escapes.
 */
#include "platform/utf8.h"

namespace ludmark::platform {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

}  // namespace

// The lead byte gives the length and the top bits; each continuation byte then shifts in six more.
// For E2 82 AC: E2 & 0F is 2, then 2 << 6 | 02 is 0x82, then 0x82 << 6 | 2C is 0x20AC, with length
// 3.
std::size_t decodeUtf8(std::string_view text, std::size_t pos, char32_t& codePoint) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[pos + k]); };
    const unsigned char b0 = byte(0);
    if (b0 < 0x80) {
        codePoint = b0;
        return 1;
    }
    // The second byte's range narrows after E0, ED, F0 and F4: that keeps out
    // overlong forms, surrogates and code points above U+10FFFF.
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    // Bytes 80 to C1 match no branch and return 0: a stray continuation byte, or C0 and C1, which
    // could only spell code points below 0x80.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        codePoint = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        codePoint = b0 & 0x0F;
        if (b0 == 0xE0) low = 0xA0;
        if (b0 == 0xED) high = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        codePoint = b0 & 0x07;
        if (b0 == 0xF0) low = 0x90;
        if (b0 == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // A character cut off by the end of the text stops here, before a byte past the end is read.
    // The subtraction cannot wrap as long as pos is inside text.
    if (length > text.size() - pos) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char b = byte(k);
        // Only the second byte has the narrowed range. ED A0 80 would give the surrogate U+D800,
        // but after ED high is 9F, so A0 fails at k = 1.
        if (b < (k == 1 ? low : 0x80) || b > (k == 1 ? high : 0xBF)) return 0;
        codePoint = (codePoint << 6) | (b & 0x3F);
    }
    return length;
}

bool isValidUtf8(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t c = 0;
        const std::size_t n = decodeUtf8(text, pos, c);
        if (n == 0) return false;
        pos += n;
    }
    return true;
}

bool decodeUtf8(std::string_view text, std::u32string& out) {
    out.clear();
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t c = 0;
        const std::size_t n = decodeUtf8(text, pos, c);
        if (n == 0) {
            out.clear();
            return false;
        }
        out.push_back(c);
        pos += n;
    }
    return true;
}

char32_t nextUtf8(std::string_view utf8, std::size_t& pos) {
    char32_t c = 0;
    const std::size_t n = decodeUtf8(utf8, pos, c);
    if (n == 0) {
        // One byte only, so that a good character right after a bad byte is still found: E2 41
        // reads as U+FFFD, then as A. Since pos grows on both paths, a loop up to the end of the
        // text ends.
        ++pos;
        return kReplacement;
    }
    pos += n;
    return c;
}

void appendUtf8(std::string& out, char32_t c) {
    // Replaced before the length is chosen, so that the bytes written decode again; U+FFFD itself
    // takes the three-byte branch.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::size_t utf8PrefixLength(std::string_view utf8, std::size_t maxBytes) {
    if (utf8.size() <= maxBytes) return utf8.size();
    // utf8[n] is the first byte left out, and it exists because the text is longer than maxBytes.
    // For 61 C3 A9 and maxBytes 2 it is A9, a continuation byte, so n drops to 1 and only 61 is
    // kept.
    std::size_t n = maxBytes;
    // Step back over continuation bytes to the start of the cut character.
    while (n > 0 && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80) --n;
    return n;
}

std::string messageExcerpt(std::string_view text, std::size_t maxBytes) {
    const std::size_t n = utf8PrefixLength(text, maxBytes);
    std::string out(text.substr(0, n));
    // The dots come on top of the limit: the result can have maxBytes + 3 bytes.
    if (n < text.size()) out += "...";
    return out;
}

std::string utf8CharacterAt(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) return {};
    char32_t c = 0;
    if (const std::size_t n = decodeUtf8(text, pos, c); n > 0) return std::string(text.substr(pos, n));
    static constexpr char kHex[] = "0123456789ABCDEF";
    const auto b = static_cast<unsigned char>(text[pos]);
    return {'\\', 'x', kHex[b >> 4], kHex[b & 15]};
}

namespace {

struct FormatCharacter {
    char32_t codePoint;
    std::string_view name;
};

constexpr FormatCharacter kFormatCharacters[] = {
    {0x0085, "next line"},
    {0x061C, "Arabic letter mark"},
    {0x200B, "zero width space"},
    {0x200C, "zero width non-joiner"},
    {0x200D, "zero width joiner"},
    {0x200E, "left-to-right mark"},
    {0x200F, "right-to-left mark"},
    {0x2028, "line separator"},
    {0x2029, "paragraph separator"},
    {0x202A, "left-to-right embedding"},
    {0x202B, "right-to-left embedding"},
    {0x202C, "pop directional formatting"},
    {0x202D, "left-to-right override"},
    {0x202E, "right-to-left override"},
    {0x2060, "word joiner"},
    {0x2061, "function application"},
    {0x2062, "invisible times"},
    {0x2063, "invisible separator"},
    {0x2064, "invisible plus"},
    {0x2066, "left-to-right isolate"},
    {0x2067, "right-to-left isolate"},
    {0x2068, "first strong isolate"},
    {0x2069, "pop directional isolate"},
    {0xFEFF, "zero width no-break space"},
};

// The other C1 controls (U+0080 to U+009F): a terminal takes U+009B as the
// start of a control sequence, and none of them shows as a character.
constexpr FormatCharacter kC1Control = {0x0080, "control character"};

// The noncharacters (U+FDD0 to U+FDEF, and the last two code points of every
// plane, U+FFFE, U+FFFF, U+1FFFE ... U+10FFFF): Unicode keeps them out of
// interchange, no font draws them, and U+FFFE reads as a byte order mark
// turned around.
constexpr FormatCharacter kNoncharacter = {0xFFFE, "noncharacter"};

// The table is searched first, so that U+0085 gets its own name and not the general one of the C1
// controls. The two group records stand for many characters: use their name, not their codePoint.
const FormatCharacter* formatCharacter(char32_t c) {
    for (const FormatCharacter& f : kFormatCharacters)
        if (f.codePoint == c) return &f;
    // The mask drops the plane and the lowest bit, so one test covers the last two code points of
    // every plane: 0x1FFFF & 0xFFFE is 0xFFFE.
    if ((c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE) return &kNoncharacter;
    return c >= 0x80 && c <= 0x9F ? &kC1Control : nullptr;
}

}  // namespace

std::size_t formatCharacterLength(std::string_view text, std::size_t pos) {
    // ASCII is settled without decoding, so control bytes below 32 and 127 give 0 here;
    // visibleText tests for them itself.
    if (pos >= text.size() || static_cast<unsigned char>(text[pos]) < 0x80) return 0;
    char32_t c = 0;
    const std::size_t n = decodeUtf8(text, pos, c);
    return n > 0 && formatCharacter(c) != nullptr ? n : 0;
}

std::string_view formatCharacterName(char32_t codePoint) {
    const FormatCharacter* f = formatCharacter(codePoint);
    return f ? f->name : std::string_view();
}

std::string formatCharacterEscape(char32_t codePoint) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string digits;
    // Digits come from the low end and go in front, with zeros up to four: 0x85 gives 0085, while
    // 0x1FFFE keeps its five digits.
    for (char32_t v = codePoint; v != 0 || digits.size() < 4; v >>= 4)
        digits.insert(digits.begin(), kHex[v & 15]);
    return "\\u{" + digits + "}";
}

std::string visibleText(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        char32_t c = 0;
        const std::size_t n = decodeUtf8(text, i, c);
        // Control bytes decode well, so they need their own test. One byte is consumed at a time,
        // so each byte of a broken character gets its own escape: E2 82 at the end gives \xE2\x82.
        if (n == 0 || b < 32 || b == 127) {
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 15];
            ++i;
            continue;
        }
        if (formatCharacterLength(text, i) > 0)
            out += formatCharacterEscape(c);
        else
            out.append(text.substr(i, n));
        i += n;
    }
    return out;
}

std::string formatCharactersShown(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = formatCharacterLength(text, i);
        if (n == 0) {
            // Copying byte by byte can step into the middle of a character, but a continuation
            // byte never starts a well-formed one, so no false match arises there.
            out += text[i++];
            continue;
        }
        char32_t c = 0;
        decodeUtf8(text, i, c);
        out += formatCharacterEscape(c);
        i += n;
    }
    return out;
}

}  // namespace ludmark::platform
