// The human-readable line of a one-row linear symbol: the per-character
// digit line of the EAN/UPC family and the add-on digits
// (render/retail_text_line.h), the justified text line under the other
// linear codes (one outline string in a text font, the ITF line character by
// character) and the two-size Code 128 line.  What the text writers share
// (the frame, the clearances, the report of a text size set by hand) is in
// render/text_frame.h.
#pragma once

#include <cstdint>

#include "render/text_frame.h"

namespace ludmark {

// Baseline of text above the bars, points (see the linear branch).
double GetTextPosAboveCode(std::int32_t a, std::int32_t b);

// The two-size line of Code 128 variants 2 and 3: mode 1 draws, 0 and 2 draw
// nothing; x, y in 1/100000 point.  Returns 0.
int DrawMS128Text(const char* text, std::int32_t length, std::int32_t mode, std::int64_t x, std::int64_t y,
                  double s);

// Whether the text line of the design just built can show every character
// it holds (characterNoFontHas): false, told unless build refusals are kept
// quiet, naming the first one no font has.
bool shownCharactersDrawn(const GlyphSymbol& symbol);

// Everything the linear branch writes after "%%Barcode: End Data": the add-on
// digits, then the line below (per-character or justified) when human is 1.
void drawLinearText(CodebarsFrame& fr);

}  // namespace ludmark
