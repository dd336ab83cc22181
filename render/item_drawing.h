// The barcode item of an export: background or transparency marker,
// overprint, the symbol (drawCodebars), retail guard lines, bearer bars, box
// or top bar, the "Small EAN" bracket, cut marks, H gauges and light-margin
// marks.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "render/ink_tracker.h"
#include "render/primitives.h"
#include "render/render_state.h"
#include "render/text_frame.h"
#include "render/text_placement.h"
#include "symbology/core/symbol.h"

namespace ludmark {

// Draws item `item` of the label store, whose symbol is `symbol`, into the
// open document; the file and the page rectangle do not affect the output, ox
// and oy are always 0 for the single-code document.  Returns 0.
int EPSbcode(void* file, const GlyphSymbol& symbol, std::int32_t item, const Rect16& page, double ox,
             double oy);

// The room a box, end bars, bearer bars round a matrix symbol or the H
// gauges need inside them to stand outside the symbol's quiet zone (its
// symbology's minimum, codeType(...).quiet), in whole points each side; 0
// when none is drawn or the symbol keeps its quiet zone already.  The page
// grows by it on either side (a matrix symbol's above and below too); the
// item drawing stands the symbol that far in.  Reads the design and the
// built symbol; computed from their numbers, nothing drawn.  Without
// `overTheSymbol`, the room the quiet zone asks beside and under the symbol
// alone, which the room over it (a header's room takes part of it) can only
// raise.
double quietZoneRoom(const GlyphSymbol& symbol, bool overTheSymbol = true);

// What the item's symbol draws (the postal bands and the text line under
// them, in points in the item), measured by drawing it into memory.  The
// design and the drawing state are left as they were.
DrawnExtent measureDrawnExtent(const GlyphSymbol& symbol);

// The ink of the bars (a matrix symbol's modules) of the symbol `fr` draws,
// points, in its drawing, measured by drawing it into memory.  Nothing where
// it draws no bar, or while such a measure is drawing (the header a measure
// draws stands by the symbol's width).  The design and the drawing state are
// left as they were.
std::optional<platform::Bounds> drawnBarsInk(const CodebarsFrame& fr);

// Where the item's ink lies, in points on its page: everything EPSbcode draws
// (bars, text, lines, marks, gauges), a stroke's half width, caps and miters
// included, the white background left out (render/ink_tracker.h).  Measured
// by drawing the item, as PDF paths or (inExportDialect) in the dialect the
// design exports, on the page the writer gives it, keeping nothing of the
// text.  The design and the drawing state are left as they were.
ItemInk measureItemInk(const GlyphSymbol& symbol, bool inExportDialect = false);

// The same without the cut marks, which follow whatever else is drawn out
// (the page grows to hold them): what the build checks hold to the page is
// the symbol, its text, frame and gauges.
ItemInk measureItemInkBesideCutMarks(const GlyphSymbol& symbol);
// The same, the text writers telling `report` whether each line drawn at a
// text size set by hand found its place (render/text_placement.h), and,
// where `glyphs` is given, the ink of every character drawn (its lines, the
// add-on's digits, the header; each glyph of a string set in a font), a box
// round the points written for it, points.
ItemInk measureItemInkBesideCutMarks(const GlyphSymbol& symbol, HandSizeReport& report,
                                     std::vector<platform::Bounds>* glyphs = nullptr);

}  // namespace ludmark
