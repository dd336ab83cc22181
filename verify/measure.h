// Measurement and grading: the symbol's magnification from its first
// elements, the ideal width of every element from the rebuilt glyph string,
// the deviations, and the PASS or FAIL line.  An element passes when it is
// within 1 micrometre of its ideal width, bars and spaces alike.
#pragma once

#include <cstdint>

#include "symbology/core/symbol.h"

namespace ludmark {

// Writes the symbol length, the external box of a path list and (for the
// EAN/UPC, ITF, Code 39 and Code 128 families) the magnification, which it
// derives into vs.tscale; the printed magnification is tscale / divisor.
void OutputSymbolLength(std::int32_t divisor);
// Ideal widths (vs.barCorrects) from the glyph string of symbol (the design
// rebuilt) at the magnification rounded to a whole percent, then
// CalculateDeviations.
void MeasureCorrects(const GlyphSymbol& symbol);
// Deviations (vs.barDeviances), the average bar deviation (vs.avbla), and the
// reduction and bar-deviance lines.
void CalculateDeviations();
// The PASS or FAIL line.
void CheckInSpec();

}  // namespace ludmark
