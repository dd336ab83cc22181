// The human-readable line under the linear symbols other than EAN/UPC (which
// lay out their own digits), and under the GS1 DataBar family: the characters
// to show, with the spacing glyphs of the bar font between them, appended to
// the glyph string after the symbol's last row.
#pragma once

#include "symbology/core/glyph_string.h"

namespace ludmark {

// Appends the line for ds.code / ds.variation1 (ds.variation for the M&S shoe
// label) to the symbol of out, after the rows; writes no CR and no NUL.  Called
// once per build as the encoder's last step when ds.human is 1.  May rewrite
// ds.chMainCode/len1 (ITF outside serial mode: the data as typed; DataBar: 13
// digits and the check digit).  Returns 0.
int Humans1(GlyphWriter& out);

}  // namespace ludmark
