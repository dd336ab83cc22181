// Retail label layouts that carry Code 128 in set C only (ISO/IEC 15417):
// JC Penney (code type 5, variation 7), M&S BEL (code type 13), M&S shoe and
// top-and-bottom labels (code types 15 and 34).  The entry points JCPenney,
// MSBel and MSShoe are declared with the other encoders in
// symbology/core/encoders.h.
#pragma once

#include "symbology/core/encoders.h"

namespace ludmark {

// Packs the digits of ds.chMainCode into the symbol-value text: START C at
// position 0, then one byte (10 a + b + 32) per digit pair; ds.len1 becomes
// the pair count plus 1.  An odd last digit is dropped.  Returns 0.
int C_chars();

// Appends to ds.chMainCode the M&S mod-10 check digit of its first 19 digits
// (weight 3 at positions 0, 2, ... 18, weight 1 at 1, 3, ... 17); ds.len1 + 1.
// Returns 0.
int MS_check();
// The same on the display copy ds.chMainCode2 / ds.len11.  Returns 0.
int MS_check2();

}  // namespace ludmark
