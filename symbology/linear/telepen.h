// Telepen (code type 36): full 7-bit ASCII, the numeric mode with two digits
// to a symbol character, and the Dynix, Limerick, mod-11 and prefixed
// library layouts.
#pragma once

#include <cstdint>
#include <string>

#include "symbology/core/glyph_string.h"

namespace ludmark {

// Telepen() is declared in symbology/core/encoders.h.

// Element widths ('1' narrow, '3' wide, bar first, 16 modules) of the Telepen
// character with the ASCII value v (0 to 127), by the published parity rule.
std::string telepenPattern(unsigned v);
// Appends the glyphs of the byte chMainCode[i] to the symbol of out; a byte of
// 128 or more draws nothing.  Returns 0.
int TPEN(GlyphWriter& out, std::int64_t i);
// Packs the digit pairs of chMainCode (len1 even) into numeric-mode bytes:
// "d1d2" -> 10*d1 + d2 + 27, "dX" -> 17 + d; len1 = the number of pairs.  Returns 0.
int telepen_numeric();
// Appends the Telepen mod-127 check byte over chMainCode[0 .. len1); len1 + 1.  Returns 0.
int TeleCheck();
// Append the Limerick (weights 8, 7, 6 ...) or the weighted mod-11 check
// character ('0' to '9' or 'X'); len1 + 1.  Return the character.
int LimerickCheck();
int Mod11Check();

}  // namespace ludmark
