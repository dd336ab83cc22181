// The barcode item of an export: background or transparency marker,
// overprint, the symbol (drawCodebars), retail guard lines, bearer bars, box
// or top bar, the "Small EAN" bracket, cut marks, H gauges and light-margin
// marks.
#pragma once

#include <cstdint>
#include <string_view>

#include "render/primitives.h"
#include "render/render_state.h"
#include "symbology/core/symbol.h"

namespace ludmark {

// Draws item `item` of the label store, whose symbol is `symbol`, into the
// open document; the file and the page rectangle do not affect the output, ox
// and oy are always 0 for the single-code document.  Returns 0.
int EPSbcode(void* file, const GlyphSymbol& symbol, std::int32_t item, const Rect16& page, double ox,
             double oy);

// What the item's symbol draws (the postal bands and the text line under
// them, in points in the item), measured by drawing it into memory.  The
// design and the drawing state are left as they were.
DrawnExtent measureDrawnExtent(const GlyphSymbol& symbol);

// Where the item's ink lies, in points on its page: everything EPSbcode draws
// (bars, text, lines, marks, gauges), a stroke's half width, caps and miters
// included, the white background left out.  Measured by drawing the item into
// memory, as PDF paths or (inExportDialect) in the dialect the design exports,
// on the page the writer gives it; a curve counts its control points, so the
// box may be a little larger than the ink, never smaller.  The design and the
// drawing state are left as they were.
struct ItemInk {
    bool any = false;
    double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
};
ItemInk measureItemInk(const GlyphSymbol& symbol, bool inExportDialect = false);
// The ink of the document being exported, in its dialect: every label item
// loaded, rebuilt and drawn as the page's drawing does it, on the page laid
// out for `symbol` (the design's symbol, which the header measures).
ItemInk measureExportedItemInk(const GlyphSymbol& symbol);
// The ink of vector content, PDF or any EPS dialect's: the paths filled or
// stroked in a colour other than white (k/K, g/G, rg/RG; a custom colour, x/X,
// always inks), strokes grown by their width (w) as their caps (J), joins (j)
// and miter limit (M) draw them; a compound path (*u ... *U) is painted whole.
ItemInk vectorPathInk(std::string_view content);
// The same, for PDF content.
ItemInk pdfPathInk(std::string_view content);

}  // namespace ludmark
