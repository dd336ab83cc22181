// Postal bar codes: the Royal Mail 4-state customer code (RM4SCC) and the
// Dutch KIX code (code type 30), POSTNET (code type 31) and the USPS facing
// identification mark FIM (code type 32).  RoyalMail, Postnet and FIM are
// declared with the other encoders in symbology/core/encoders.h.
//
// The 4-state and POSTNET symbols are bars of one width and several heights,
// written one WidthGlyphs row per horizontal band (top band first); a bar
// glyph in a band row means the bar reaches into that band.  Every bar
// position takes two glyphs in every band: the bar or a blank, then a blank
// gap.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "symbology/core/encoders.h"

namespace ludmark {

// Row (1..5) and column (1..5) of ds.chMainCode[i] in the RM4SCC 6 × 6
// character table; 0 for row or column 6 and for characters outside the table.
int workOutRow(std::int64_t i);
int workOutCol(std::int64_t i);

// FIM's refusal of `text`: "FIM takes one of the letters A, B, C or D: "é" is
// not one.", naming the first character that is none of them and the type as
// chosen.
std::string fimRefusal(std::string_view text);

// Appends the band's glyphs of a bar pattern to the symbol of out: digits 1 tracker, 2 descender,
// 3 ascender, 4 full bar; band 0 top, 1 middle, 2 bottom.
void RMBuild(GlyphWriter& out, std::string_view pattern, int band);
// The band's glyphs of ds.chMainCode[i] as an RM4SCC character.
void RM4(GlyphWriter& out, std::int64_t i, int band);
// The band's glyphs of the digit ds.chMainCode[i] as POSTNET bars (band 0 the
// tall bars only, band 1 every bar).
void ZIP4(GlyphWriter& out, std::int64_t i, int band);
// Appends the FIM pattern of "A" to "D"; false (nothing written) for any
// other letter.
bool FIMBuild(GlyphWriter& out, char letter);

}  // namespace ludmark
