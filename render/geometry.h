// The symbol's box for the preview and the item extent: its size in whole
// points and in hundredths of a millimetre, the preview area around it, and
// the size of the human-readable text in millimetres.  The vector writer and
// the item drawing size the page with their own arithmetic (2.8346456 points
// per millimetre); this box uses 2.8346.
#pragma once

#include <cstdint>

#include "shell/utilities.h"
#include "symbology/core/symbol.h"

namespace ludmark {

// A rectangle at full integer width (top, left, bottom, right), so that a box
// beyond the 16 bits of Rect still reports its true size.
struct SymbolBox {
    std::int64_t top = 0;
    std::int64_t left = 0;
    std::int64_t bottom = 0;
    std::int64_t right = 0;
    std::int64_t width() const { return right - left; }
    std::int64_t height() const { return bottom - top; }
};

// The three boxes of the current symbol at full width.
struct SymbolBoxes {
    SymbolBox point;   // whole points
    SymbolBox metric;  // hundredths of a millimetre
    SymbolBox window;  // preview area in points (measureWindowBoxes only)
};

// The box of a built symbol of the design.  Reads the design, changes nothing.
SymbolBoxes measureSymbolBoxes(const GlyphSymbol& symbol);
// measureSymbolBoxes, then the text-line override and the preview margins.
SymbolBoxes measureWindowBoxes(const GlyphSymbol& symbol);

// Fills metricBox and pointBox (each value cut to 16 bits) for the current symbol.
void MeasureBarCodeBox(const GlyphSymbol& symbol, Rect* metricBox, Rect* pointBox);
// MeasureBarCodeBox with the text-line override, and the preview area in windowRect.
void getWindowSize(const GlyphSymbol& symbol, Rect* windowRect, Rect* pointBox, Rect* metricBox);
// The human-readable text size in millimetres (customTeSize, else the automatic size).
double GetBarcodeTextSize();
// A length in tenths of a point in the unit of ds.gMeasType: 0 in, 1 cm, 2 mm, 3 pt, 4 (x 812 / 720).
double convertToMeas(double value);

// The module grid of a matrix symbol: its columns (the glyphs of its first
// band) and its rows as the encoder built them (0 when the encoder gave none,
// or they do not match the bands: then a Data Matrix size text or the square
// shape stands for them).
struct MatrixGrid {
    std::int64_t columns = 0;
    std::int64_t rows = 0;
};
MatrixGrid matrixGrid(const GlyphSymbol& symbol);
// One module of a matrix symbol at the design's size, points.
double matrixModulePoints();
// The same module as the drawing sets it: cut to whole units of the drawing
// (a hundred-thousandth of a point), the width and height of every module
// drawn and the step between them.
std::int64_t matrixModuleUnits();
// That module in points (the numbers a file holds round it to a millionth of
// a point).
double drawnMatrixModulePoints();
// The item's width around its symbol at the design's size: the symbol, a
// box's or bearer bars' line, the inset and the extra margin either side,
// points.  A linear symbol's item is two points wider; a frame's room for
// the quiet zone widens either.
double itemWidth(const GlyphSymbol& symbol);
// The height of a matrix symbol's page box whose width `width` holds its
// columns: width and the modules its rows take past its columns (fewer for a
// symbol wider than tall).  `width` itself when the grid's rows are unknown.
double matrixHeightForWidth(const GlyphSymbol& symbol, double width);

// The width a matrix symbol's page takes for its text lines as they are
// drawn, points (0 for none): their widest row, centred on the page and drawn
// the extra margin right of its centre, clear of a box or bearer line (by a
// point more) and of the inset on either side.  A header line is no part of
// it: it is centred over the symbol's own box, and where it is wider the page
// grows by its ink on both sides.
double matrixTextPageWidth(const GlyphSymbol& symbol);

// The automatic text size in whole points of the current code type and magnification.
std::int32_t automaticTextSize();
// Keeps the design values the drawing computes with (sizes, heights, lines,
// margins, text size, baseline, bar-width reduction) within wide bounds, so
// that a damaged settings record or label item can make an odd symbol but
// never overflow the drawing's arithmetic or write numbers no reader takes.
// The box line gline takes the line width line, the one the label item
// keeps: a design that set only line (the thinBox and thinParallels options,
// an item read back from the store) would draw its box with a stale width
// and keep its bars clear of it by the wrong amount.
void boundDrawingInputs();

}  // namespace ludmark
