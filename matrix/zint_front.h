// Aztec Code, Aztec Runes, Code One and Micro QR Code, encoded by libzint
// through its public API.  The module grid comes back into the glyph string as
// NibbleGlyphs: one glyph per column for every band of four module rows.
//
// The entry points themselves (MakeAztec, MakeCodeOne, MakeMicroQR) are
// declared with the other encoders in symbology/core/encoders.h.  They answer
// 1, with zint's own error text in their result, when zint refuses the data.  "GS1 Aztec" (code
// type 43, variation 1) and GS1 Code One (code type 44, variation 1) go
// through zint's GS1 input mode, so readers report GS1 data.  The text of
// Aztec and Code One is carried in the character set a reader assumes
// (matrix/eci_text.h): ISO 8859-1 behind ECI 3 where it fits, else UTF-8
// behind ECI 26.  Micro QR Code has no ECI: its bytes go as they are.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "symbology/core/encoders.h"

struct zint_symbol;

namespace ludmark {

// Writes the module grid of `symbol` (its first `rows` rows and `width`
// columns) into the symbol of out: per band of four rows one glyph 'e' + 8 m(y) +
// 4 m(y+1) + 2 m(y+2) + m(y+3) per column (rows past the grid count as
// light), each band ended by CR, a NUL after the last band (not counted in
// cu_len).  Row 0 is the top.  Returns 0; 1 when the glyph string had no room
// for the whole grid.
int debugMatrixAztec(GlyphWriter& out, const zint_symbol* symbol, int width, int rows);

// The element string handed to libzint's GS1 input mode for "GS1 Aztec" and
// GS1 Code One: the bracketed display copy ds.chMainCode2 without its FNC1
// escapes.  `text`/`length` is the encoder's data (FNC1 as byte 134, brackets
// removed); the display copy is used only when it carries the same data.
// Returns false (and leaves `out` empty) when it does not.
bool gs1ElementString(const char* text, std::int64_t length, std::string& out);

}  // namespace ludmark
