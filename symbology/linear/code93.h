// Code 93 (code type 28) with its two check characters.
#pragma once

#include <cstdint>

#include "symbology/core/glyph_string.h"

namespace ludmark {

// NinetyThree() is declared in symbology/core/encoders.h.

// Appends one mod 47 check character to chMainCode, weights 1 to
// largestWeight from the right; values 43 to 46 are stored as the shift
// bytes 162, 176, 214, 173.  len1 + 1.  Returns 0.
int Check93(int largestWeight);
// Appends the glyphs of the Code 93 character at chMainCode[i] to the symbol
// of out (nothing for a byte outside the 47 characters).  Returns 0.
int Code93(GlyphWriter& out, std::int64_t i);

}  // namespace ludmark
