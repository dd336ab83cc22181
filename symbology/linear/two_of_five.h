// The non-interleaved 2 of 5 codes of code type 21: Standard (Industrial)
// 2 of 5, its IATA form with the short start and stop, and Matrix 2 of 5.
// C2of5 is declared with the other encoders in symbology/core/encoders.h.
#pragma once

#include <cstdint>

#include "symbology/core/glyph_string.h"

namespace ludmark {

// Appends the character at position pos of ds.chMainCode to the symbol of out in the bars-only
// form: five bars, each followed by a narrow space; '-' draws the start bars
// (wide, wide, narrow), '*' the stop bars (wide, narrow, wide).  Returns 0.
int Cod25(GlyphWriter& out, std::int64_t pos);
// Appends the digit at position pos in the Matrix form: bar, space, bar,
// space, bar and a narrow space between characters.  Returns 0.
int Cod25M(GlyphWriter& out, std::int64_t pos);

}  // namespace ludmark
