// Code 11 (code type 19): the text drawn character by character; the user
// types the start/stop character '*' and any check digits.
#pragma once

#include <cstdint>

#include "symbology/core/glyph_string.h"

namespace ludmark {

// Code11() is declared in symbology/core/encoders.h.

// Appends the glyphs of the Code 11 character at chMainCode[i] and its gap
// to the symbol of out (nothing for a character outside the table).  Returns 0.
int Cod11(GlyphWriter& out, std::int64_t i);

}  // namespace ludmark
