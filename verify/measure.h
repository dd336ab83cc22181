// Measurement and grading: the symbol's magnification from its first
// elements, the ideal width of every element from the rebuilt glyph string,
// the deviations, and the PASS or FAIL line.  An element passes when it is
// within 1 micrometre of its ideal width, bars and spaces alike.
#pragma once

#include <cstdint>
#include <vector>

#include "symbology/core/symbol.h"

namespace ludmark {

// Writes the symbol length, the external box of a path list and (for the
// EAN/UPC, ITF, Code 39 and Code 128 families, and Codabar) the size the
// widths are measured against (idealPercent(), into vs.sizedAt; printed
// divided by divisor).  The magnification the bars measure, from two
// neighbouring elements in width units (to a hundredth of a micrometre),
// goes into vs.tscale; where it is that size to within the reading, it is
// that size, else vs.offSize is set.
void OutputSymbolLength(std::int32_t divisor);
// After the grade, where the bars measure another size than the one they
// were measured against, or the file's size could not be read: one line
// naming the size the bars measure, the size measured against and why that
// one ("The bars measure 100.000000%; measured against 150.000000%, the size the
// file names.").  Nothing otherwise, nor after a report with no sizing line.
void OutputSizeNote();
// The magnification (%) the ideal widths are drawn at for the design's code
// type: the size the file was made at where its options comment names one
// (vs.declaredScale, any fraction; a type whose 100 % draws another module
// than the symbology read, as ITF Ethel Austin's half-size one, in
// proportion), else the measured magnification (vs.tscale) rounded to a
// whole percent.
double idealPercent();
// Ideal widths (vs.barCorrects) of the bars and spaces of symbol (the design
// rebuilt) in the row the drawing draws, an add-on's included, at
// idealPercent(); 0 past its last element.
void IdealWidths(const GlyphSymbol& symbol);
// The bars and spaces of symbol as the drawing draws them (the row
// IdealWidths measures, an add-on's included), bar first, in width units at
// 100 % for the design's code type.
std::vector<std::int64_t> drawnWidths(const GlyphSymbol& symbol);
// The largest deviation of any bar or space from its ideal width (with the
// measured reduction), in width units; nothing is written.
std::int64_t largestDeviation();
// IdealWidths, then CalculateDeviations.
void MeasureCorrects(const GlyphSymbol& symbol);
// Deviations (vs.barDeviances), the average bar deviation (vs.avbla), and the
// reduction and bar-deviance lines.
void CalculateDeviations();
// The PASS or FAIL line.
void CheckInSpec();

}  // namespace ludmark
