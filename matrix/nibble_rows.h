// The NibbleGlyphs form of a module grid, shared by QR Code, Data Matrix and
// the zint front ends: for each band of four module rows one glyph per column,
// 'e' + 8 m(x, y) + 4 m(x, y + 1) + 2 m(x, y + 2) + m(x, y + 3) (rows past the
// grid count as light), each band ended by CR, a NUL after the last band (not
// counted in cu_len).  Row 0 is the top.  The symbol keeps the grid's row
// count, which the bands alone round up to a multiple of four.
#pragma once

#include "symbology/core/glyph_string.h"

namespace ludmark {

// Writes the width x height grid whose module (x, y) is dark when dark(x, y)
// into the emptied symbol of out.  False when the glyph string had no room.
template <typename DarkFn>
bool writeNibbleRows(GlyphWriter& out, int width, int height, DarkFn&& dark) {
    GlyphSymbol& symbol = out.symbol();
    symbol.cu_len = 0;
    symbol.moduleRows = height;
    bool fits = true;
    for (int y = 0; y < height && fits; y += 4) {
        for (int x = 0; x < width && fits; ++x) {
            int v = 0;
            for (int r = 0; r < 4; ++r) v = v * 2 + ((y + r < height && dark(x, y + r)) ? 1 : 0);
            fits = out.put(static_cast<unsigned char>('e' + v));
        }
        if (fits) fits = out.put(13);
    }
    if (out.room() > 0) symbol.chNum[symbol.cu_len] = 0;  // terminator, not counted
    return fits;
}

}  // namespace ludmark
