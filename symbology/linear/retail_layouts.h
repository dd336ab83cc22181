// The human-readable part of the EAN/UPC symbols: long guard bars beside the
// digits, the extra guard row of some layouts, and the text row with the
// digits placed under their bars.  Each builder appends to the symbol of out
// after the last bar row (which ends with CR) and ends without CR.  Called
// only when ds.human is 1.
#pragma once

#include <cstdint>

#include "symbology/core/glyph_string.h"

namespace ludmark {

// EAN-13 and the book and serial numbers built on it: D0 and two groups of six
// (the retail forms of code types 0 and 25 group differently).
void Humans2(GlyphWriter& out);
// EAN-13 "Philip Morris 13" (code 0 variation 13): groups of seven and six.
void Humans23(GlyphWriter& out);
// EAN-13 "Zerana 13" and "CADW" (code 0 variations 2 and 9): an extra guard row,
// then D0 and two groups of six.
void Humans222(GlyphWriter& out);
// EAN-8 and its retail forms (code types 3 and 16).
void Humans3(GlyphWriter& out);
// UPC-A with its GAP and NDC forms (code type 10): an extra guard row, then the
// number system digit, two groups of five and the check digit.
void Humans22(GlyphWriter& out);
// UPC-E (code type 11): number system digit, six digits, check digit.
void Humans4(GlyphWriter& out);

// Digit blanks of the extra guard rows: four space glyphs, seven modules, for
// digit i of the text.  spacesetA (and spacesetB, the same glyphs) read
// ds.chAddCode while the symbol's nu is 1, else ds.chMainCode; spacesetC
// always reads ds.chMainCode.  A character that is no digit gives no blank.
void spacesetA(GlyphWriter& out, std::int32_t i);
void spacesetB(GlyphWriter& out, std::int32_t i);
void spacesetC(GlyphWriter& out, std::int32_t i);
// The blank of left-half digit i, in the set the EAN-13 parity table gives.
void EaSpace(GlyphWriter& out, std::int32_t i);
// A space as wide as one digit pattern (seven modules).
void SpaceChar(GlyphWriter& out);

}  // namespace ludmark
