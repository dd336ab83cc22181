// Colour operators, EPS font resource comments, the symbol width measure and
// the code-text cleaning shared by every writer of the vector documents.
// Everything is written through TEInsert2 (render/sink.h); lines end with CR.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "symbology/core/symbol.h"

namespace ludmark {

// Colour lines: mode 0 start of a drawing (group, state and fill colour),
// 1 the custom-colour header comments, 2 stroke colour, 3 fill colour, all
// in the bar colour of the design.  Writes nothing in the Type 3 dialect.
int doColour(std::int32_t mode);
// Whether the design's custom colour is a plate of its own: a name that is
// not empty, "All" or "None" (those paint in their process values, so no
// header declares them).
bool spotNameHasPlate();

// The font resource comments of the EPS dialects (only the two EAN-13
// variants that print digits in Helvetica or Times have any).  Returns 0.
int fontDefinitions();
// "%%IncludeFont: " and the PostScript name; flag 1 adds "[\rTE\r".
int includeFont(const unsigned char* font, std::int32_t flag);
// The re-encoding block of the font in the dialect's form.
int includeFontEncoding(const unsigned char* font);

// The PostScript name of the font named by the PString name into the PString
// out; out is left unchanged when no such font is known.
void GetPrinterFontName(const unsigned char* name, unsigned char* out, std::int32_t ignored);

// The measure of n bytes of text (at most 255) in the font at size, as the
// glyph-string drawing spaces its characters.
std::int32_t MeasureTextInEPS(const char* text, std::int32_t n, const unsigned char* font, double size);

// The symbol's width in micrometres at 100 % from its glyph string.
double GetCodeWidth(const GlyphSymbol& symbol);

// The light space that GetCodeWidth counts after the last bar of a DataBar
// Limited row (micrometres at 100 %); 0 for every other symbol.
double dataBarTrailingLight();

// Ends text at ds.len1 (clamped to the buffer) and turns every byte below 32
// or above 127 into '-'.  text must hold capacity bytes.  Returns text.
char* trim32(char* text, std::size_t capacity);

// --- helpers shared by the drawing writers ---

// A colour percentage in the file form: "0 ", "1 " (100 and more) or "."
// and two digits and a blank; negative values count as 0.
std::string colourValue(std::int32_t percent);
// Text for a PostScript string literal: '(' ')' '\' get a backslash.
std::string psEscape(std::string_view text);
// True for the PDF dialect, the Type 3 font dialect.
bool isPdf();
bool isType3();

}  // namespace ludmark
