// Codabar (code type 8) with its Film and library forms, the library check
// digits and human-readable layouts that Code 39 and Telepen share (Dynix,
// Ameritech).
#pragma once

#include <cstdint>
#include <string_view>

#include "symbology/core/glyph_string.h"

namespace ludmark {

// Codabar() itself is declared in symbology/core/encoders.h.

// Appends the glyphs of the Codabar character at chMainCode[i] and the gap
// after it (the Film gap for variation 1) to the symbol of out.  Returns 0.
int Cod(GlyphWriter& out, std::int64_t i);

// Appends the Dynix check digit to chMainCode (blanks kept in the text, left
// out of the sum); len1 = its entry value + 1.  Returns 0.
int DynixCheckDigit();
// Appends the Ameritech mod-10 digit (doubling from the left); len1 + 1.  Returns 0.
int ameritechcalcheckMod10();
// Frames chMainCode as "A" text "B"; len1 + 2.  Returns 0.
int DynixModel();
// Frames chMainCode as "B" text "A"; len1 + 2.  Returns 0.
int MSIModel();
// Takes the frame off again and lays the text out for the human-readable
// line: blanks before positions 1, 5, 13 (Dynix) or 1, 5, 10 (Ameritech),
// or the blanks the user typed (chMainCode2) when there are any.  Returns 0.
int DynixRemodel();
int AmeritechRemodel();
// Number of blanks in chMainCode2.
int GetCustSpace();

}  // namespace ludmark
