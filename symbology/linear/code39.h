// Code 39 (code type 6) and its sixteen variations: plain, full ASCII,
// Code 32, PZN7/PZN8, HIBC, the fixed-length pharmaceutical layouts and the
// library layouts (Dynix, ACT, ALICE, CARL, Ameritech, MSI mod 10).
#pragma once

#include <cstdint>
#include <span>

#include "symbology/core/glyph_string.h"

namespace ludmark {

// ThirtyNine() is declared in symbology/core/encoders.h.

// Appends the glyphs of the Code 39 character at chMainCode[i] to the symbol
// of out, wide elements at out's ratio (nothing for a character outside the
// table).  Returns 0.
int C39(GlyphWriter& out, std::int64_t i);
// The same through the full ASCII table: one or two Code 39 characters.
int FullAsciiC39(GlyphWriter& out, std::int64_t i);
// Appends the mod 43 check character to the NUL-terminated text; len1 and
// len11 + 1.  With fullAscii the sum runs over the Code 39 characters that
// the full ASCII table draws (as the standard has it).  Returns 0.
int Code43CheckAscii(std::span<char> text, bool fullAscii = false);
// Code 32: writes the check digit at position 9 of "A" + 8 digits and ends
// the text there; len1 = len11 = 10.  Returns 0.
int code32Check(std::span<char> text);
// Code 32: replaces the text by the six base-32 characters of its nine
// digits; len1 = 6.  Returns 0.
int Code32To39(std::span<char> text);
// PZN: drops "PZN" and makes the next character '-'; len1 = len11 = 8 for
// PZN7 (variation 4), 9 for PZN8.  Returns 0.
int PZNCode39(std::span<char> text);
// ACT and ALICE: put the check letter into chMainCode and copy it into
// chMainCode2.  Return 0.
int ACTCheck();
int ALICECheck();
// CARL: appends the CARL mod-10 check digit; len1 and len11 + 1.  Returns 0.
int CARLMod10Check(std::span<char> text);
// CARL human-readable layout: two blanks in the middle; len1 + 2.  Returns 0.
int CARLRemodel();

}  // namespace ludmark
