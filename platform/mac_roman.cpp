/*
 * Converts text between Mac Roman and UTF-8, one character at a time, with Unicode code points as
 * the step in between. Bytes below 0x80 are the same on both sides, and the upper half goes
 * through a single table, indexed in one direction and searched in the other. The UTF-8 decoder
 * turns malformed input into U+FFFD and always moves forward, so loops over arbitrary bytes come
 * to an end. A separate helper shortens UTF-8 to a byte limit without splitting a character.
 */
#include "platform/mac_roman.h"

#include <array>

namespace ludmark::platform {

namespace {

// Bytes 0x80 to 0xFF of Mac OS Roman (the form with the euro sign at 0xDB),
// as published in the Unicode Consortium's mapping table ROMAN.TXT.
constexpr std::array<char16_t, 128> kHigh = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1,  // 80
    0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8,  // 88
    0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,  // 90
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC,  // 98
    0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF,  // A0
    0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,  // A8
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211,  // B0
    0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8,  // B8
    0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,  // C0
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153,  // C8
    0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA,  // D0
    0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,  // D8
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,  // E0
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4,  // E8
    0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,  // F0
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,  // F8
};

constexpr char32_t kReplacement = 0xFFFD;

}  // namespace

char32_t macRomanToUnicode(unsigned char byte) {
    // The table starts at byte 0x80, so 0x80 itself reads entry 0 and gives U+00C4.
    return byte < 0x80 ? char32_t{byte} : char32_t{kHigh[byte - 0x80u]};
}

bool unicodeToMacRoman(char32_t codePoint, unsigned char& byte) {
    if (codePoint < 0x80) {
        byte = static_cast<unsigned char>(codePoint);
        return true;
    }
    // A linear search over 128 entries; the position found plus 0x80 is the byte, so U+20AC at
    // position 91 gives 0xDB. When nothing matches, byte is left as it was.
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
        if (char32_t{kHigh[i]} == codePoint) {
            byte = static_cast<unsigned char>(0x80 + i);
            return true;
        }
    }
    return false;
}

void appendUtf8(std::string& out, char32_t c) {
    // Surrogates and values above U+10FFFF have no valid UTF-8 form, so they are written as
    // U+FFFD.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // The lead byte holds the top bits and each following byte six more: U+00C4 becomes C3 84,
        // and in the three-byte branch U+20AC becomes E2 82 AC.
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

std::string macRomanToUtf8(std::string_view macRoman) {
    std::string out;
    // Only a starting size: a byte from the upper half grows to two or three bytes.
    out.reserve(macRoman.size());
    for (const char ch : macRoman) appendUtf8(out, macRomanToUnicode(static_cast<unsigned char>(ch)));
    return out;
}

// Decodes the character at pos and moves pos past it. The caller must make sure that pos is below
// s.size(), as the first byte is read unchecked. On malformed input pos moves by one byte only, so
// a valid character right after the damage is still found.
char32_t nextUtf8(std::string_view s, std::size_t& pos) {
    const auto b0 = static_cast<unsigned char>(s[pos]);
    int extra = 0;
    char32_t c = 0;
    if (b0 < 0x80) {
        ++pos;
        return b0;
    } else if (b0 >= 0xC2 && b0 <= 0xDF) {
        extra = 1, c = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        extra = 2, c = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        extra = 3, c = b0 & 0x07;
    } else {
        ++pos;
        return kReplacement;
    }
    // The last byte needed is at pos + extra. A text ending in E2 82 fails here, and the stray 82
    // fails again as a lead byte, so it yields two replacements.
    if (pos + static_cast<std::size_t>(extra) >= s.size()) {
        ++pos;
        return kReplacement;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(s[pos + static_cast<std::size_t>(k)]);
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return kReplacement;
        }
        c = (c << 6) | (b & 0x3F);
    }
    // Overlong forms and surrogates are malformed.
    const bool overlong = (extra == 2 && c < 0x800) || (extra == 3 && c < 0x10000);
    // E0 80 AF, for instance, decodes to 0x2F, which belongs in one byte. Accepting it would give
    // one character several spellings.
    if (overlong || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++pos;
        return kReplacement;
    }
    pos += static_cast<std::size_t>(extra) + 1;
    return c;
}

std::string utf8ToMacRoman(std::string_view utf8, char replacement) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        unsigned char byte = 0;
        // U+FFFD is not in the Mac Roman table, so a malformed sequence takes the same path as a
        // character that has no Mac Roman byte.
        out += unicodeToMacRoman(nextUtf8(utf8, pos), byte) ? static_cast<char>(byte) : replacement;
    }
    return out;
}

}  // namespace ludmark::platform

namespace ludmark::platform {

std::size_t utf8PrefixLength(std::string_view utf8, std::size_t maxBytes) {
    // Past this test utf8[maxBytes] exists, so the loop below can look at the first byte that is
    // cut off.
    if (utf8.size() <= maxBytes) return utf8.size();
    std::size_t n = maxBytes;
    // Step back over continuation bytes to the start of the cut character.
    while (n > 0 && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80) --n;
    return n;
}

}  // namespace ludmark::platform
