// EAN-13 and EAN-8 in the bar font, and the EAN/UPC add-on symbols
// (ISO/IEC 15420).  EAN13 and EAN8 themselves are declared with the other
// encoders in symbology/core/encoders.h; the builders below are shared with
// UPC-A, UPC-E and the book and serial numbers, which build on EAN-13.
#pragma once

#include <cstdint>

#include "symbology/core/glyph_string.h"

namespace ludmark {

// Appends the check digit to the 12 digits of ds.chMainCode and the complete
// first row of an EAN-13 symbol (quiet zones, guards, digits; with its add-on
// when ds.len2 is 2 or 5) to the symbol of out; sets its gcent.
void EAN(GlyphWriter& out);

// Appends left-half digit i (1..6) of ds.chMainCode in number set A or B as
// the leading digit chooses (ISO/IEC 15420); i = 0 appends nothing.
void Ea13Par(GlyphWriter& out, std::int32_t i);

// Append the four glyphs of digit i in number set A, B or C.  setA and setB
// read ds.chAddCode while the symbol's nu is 1, else ds.chMainCode; setC
// always reads ds.chMainCode.  A character that is no digit appends nothing.
void setA(GlyphWriter& out, std::int32_t i);
void setB(GlyphWriter& out, std::int32_t i);
void setC(GlyphWriter& out, std::int32_t i);

// Append the two-digit and five-digit add-on symbols of ds.chAddCode
// (start guard, digits in the sets of ISO/IEC 15420, right quiet zone) and
// set the symbol's nu to 1.
void CalcAdd2(GlyphWriter& out);
void CalcAdd5(GlyphWriter& out);

}  // namespace ludmark
