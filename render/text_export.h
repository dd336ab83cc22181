// The glyph-text export in Unicode: the bar-font bytes (Mac OS Roman code
// positions) as UTF-16 big-endian text with a byte-order mark, so that a
// Unicode text program selects the same glyphs of the bar font.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "symbology/core/symbol.h"

namespace ludmark {

// FE FF, then every byte of glyphs as one UTF-16BE code unit (Mac OS Roman to
// Unicode for 128..255), a CR as CR LF, and the ending NUL as 00 00.
std::string macRomanToUtf16BE(std::span<const unsigned char> glyphs);

// Converts symbol.chNum[0, cu_len] in place and sets cu_len to the new length.
// False, with the glyph string unchanged, when the result would not fit the
// glyph buffer (the export then writes macRomanToUtf16BE's result instead).
bool MACtoMacRomanUnicode(GlyphSymbol& symbol);

}  // namespace ludmark
