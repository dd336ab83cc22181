// Interleaved 2 of 5 (ISO/IEC 16390) for ITF and its retailer forms (code
// types 4, 23, 24), and the short six-digit ITF-6 (code type 14).  Intwofive
// and ITF6 are declared with the other encoders in symbology/core/encoders.h.
#pragma once

#include <cstdint>
#include <string_view>

#include "symbology/core/glyph_string.h"

namespace ludmark {

// The 2 of 5 digit patterns (ISO/IEC 16390; the same for the non-interleaved
// forms): five elements per digit, 'W' wide and 'N' narrow, two of them wide.
inline constexpr std::string_view kTwoOfFiveDigits[10] = {
    "NNWWN", "WNNNW", "NWNNW", "WWNNN", "NNWNW", "WNWNN", "NWWNN", "NNNWW", "WNNWN", "NWNWN",
};

// "Next": the first character of text (ds.chMainCode, ds.len1 long) becomes
// two digits (M 23, N 24, 1 01, 2 02, 9 09, 0 00, A 11, B 12, Z 36, any other
// doubled); ds.len1 and ds.len11 grow by 1.  Returns 0.
int DoNextCode(char* text);

// Append element k (1..5) of the digit at position pos of ds.chMainCode to
// the symbol of out as a bar (chaM) or as a space (chaS); a character that is
// no digit appends nothing.
int chaM(GlyphWriter& out, std::int32_t k, std::int64_t pos);
int chaS(GlyphWriter& out, std::int32_t k, std::int64_t pos);

// Append one wide bar / wide space for ds.ratio to the symbol of out: 0 2:1,
// 2 2.2:1, 3 3:1, 5 2.5:1; -1 chooses by ds.Siz; any other value 2.5:1.
// Return 0.
int doWideRatioB(GlyphWriter& out);
int doWideRatioS(GlyphWriter& out);

}  // namespace ludmark
