/*
 * Builds the Unicode text in a separate string and copies it over the glyph buffer only once its
 * size is known to fit, so a refusal leaves the symbol as it was.
 */
#include "render/text_export.h"

#include <algorithm>
#include <cstring>

#include "platform/mac_roman.h"
#include "symbology/core/design_state.h"
#include "symbology/core/glyph_string.h"

namespace ludmark {

namespace {

void putUnit(std::string& out, char32_t unit) {
    out += static_cast<char>((unit >> 8) & 0xFF);
    out += static_cast<char>(unit & 0xFF);
}

}  // namespace

std::string macRomanToUtf16BE(std::span<const unsigned char> glyphs) {
    std::string out;
    // A CR takes the most room, four bytes; the other four are the byte-order mark and the ending
    // NUL.
    out.reserve(4 + 4 * glyphs.size());
    out += '\xFE';
    out += '\xFF';
    for (unsigned char b : glyphs) {
        if (b == 13) {
            putUnit(out, 13);
            putUnit(out, 10);
        } else {
            // Every Mac OS Roman character lies in the Basic Multilingual Plane.
            putUnit(out, platform::macRomanToUnicode(b));
        }
    }
    putUnit(out, 0);  // the NUL that ends the glyph string
    return out;
}

bool MACtoMacRomanUnicode(GlyphSymbol& symbol) {
    // A negative length counts as empty, and one past the buffer is cut to its capacity less one.
    const std::int64_t len =
        std::clamp<std::int64_t>(symbol.cu_len, 0, static_cast<std::int64_t>(kGlyphCapacity) - 1);
    const std::string text = macRomanToUtf16BE({symbol.chNum, static_cast<std::size_t>(len)});
    if (text.size() > kGlyphCapacity) return false;
    std::memcpy(symbol.chNum, text.data(), text.size());
    if (text.size() < kGlyphCapacity) symbol.chNum[text.size()] = 0;
    // The length includes the mark and the NUL: one letter A gives 6.
    symbol.cu_len = static_cast<std::int64_t>(text.size());
    return true;
}

}  // namespace ludmark
