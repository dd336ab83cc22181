// MSI (code type 35: "MSI", "Belgian MSI", "MSI 10-10") and Plessey (code
// type 20): bit codes in which every data bit is one bar and one space, a 0
// bit with a narrow bar, a 1 bit with a wide bar.  MSICheckMod10 also serves
// the Code 39 and Codabar library forms.
#pragma once

#include <span>

#include "symbology/core/glyph_string.h"

namespace ludmark {

// MSI() and Plessey() are declared in symbology/core/encoders.h.

// Appends the MSI mod-10 check digit to the NUL-terminated text (digits other
// than 0 to 9 take no part); len1 and len11 + 1.  Returns 0.
int MSICheckMod10(std::span<char> text);
// Appends the two Plessey CRC characters (hexadecimal) to the NUL-terminated
// text; len1 and len11 + 2.  Returns 0.
int generateCRCCheck(std::span<char> text);
// Bit emitters into the symbol of out: a 0 bit (narrow bar, wide space) and a
// 1 bit (wide bar, narrow space).  Return 0.
int zer(GlyphWriter& out);
int onT(GlyphWriter& out);

}  // namespace ludmark
