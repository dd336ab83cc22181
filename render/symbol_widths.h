// Widths a symbol's glyphs and its code type give every drawing of it: the
// code type's width factor and the light margin the glyphs start with.
#pragma once

#include <cstdint>

#include "symbology/core/symbol.h"

namespace ludmark {

// Width factor of the code type (2 for the Code 128 family, 0.5 for the
// half-size types, else 1).
double codeWidthFactor(std::int32_t code);

// Micrometres of space glyphs at the start of the symbol's glyphs, up to the
// first glyph whose width is not negative.
std::int32_t getLeftMarginEPS(const GlyphSymbol& symbol);

}  // namespace ludmark
