// The text lines of the 2-D blocks: the line under a GS1 DataBar symbol and
// the lines of matrix symbols (the data, wrapped to the symbol's width,
// under or over it), measured as they are drawn so that the page and the
// build hold them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/text_frame.h"
#include "symbology/core/symbol.h"

namespace ludmark {

// The line under a GS1 DataBar symbol from its text row: the forms of 13
// digits show at most 18 characters, DataBar Expanded and Expanded Stacked
// their whole element string, in several rows where it is wider than the
// bars, broken between elements (never inside one; a composite part's '|'
// closes the row before it), the first row nearest the bars.
void drawDataBarLine(CodebarsFrame& fr);
// The height, points, the rows of a DataBar symbol leave that line over the
// line offset, ts being the frame's text size: every row of it.
double dataBarLineRoom(const GlyphSymbol& symbol, double ts);
// How many rows that line takes (1 for the forms of 13 digits, and for no line).
std::size_t dataBarLineRowCount(const GlyphSymbol& symbol, double ts);

// The chMainCode line of a matrix symbol, below (above false) or above it,
// in the rows of matrixLineRows.
void drawMatrixLine(CodebarsFrame& fr, bool above);
// The text line of a matrix symbol broken into rows that fit the symbol's
// width: as many whole characters to a row as fit (a UTF-8 character is never
// parted), a character wider than the symbol on a row of its own; every
// character stays.  squared: a header chose the squared set.
struct MatrixLineRows {
    std::vector<std::string> rows;
    double widest = 0.0;  // the widest row, points
    double pitch = 0.0;   // from one row's baseline to the next, whole points
};
MatrixLineRows matrixLineRows(const GlyphSymbol& symbol, bool squared = false);
// How far the text lines of a matrix symbol reach into its page, whole
// points, as drawMatrixLine sets them with the line offset lineOffset:
// `below` from the inner bottom edge (the line offset) up to the highest ink
// of the line under the symbol, `above` from the page's top down to the
// lowest ink of the line over it, less the whole points the symbol hangs
// from the top by.  The symbol, quiet zone and all, stands clear of both.
struct MatrixLineReach {
    double below = 0.0;
    double above = 0.0;
};
MatrixLineReach matrixLineReach(const GlyphSymbol& symbol, double lineOffset, bool squared = false);
// The widest a row of that line may be, points: the symbol's width (with its
// extra margins) less a point either side of a box or bearer line.
double matrixLineWrapWidth(const GlyphSymbol& symbol);
// The text of that line: chMainCode to len1, or for the GS1 forms the data
// as given (chMainCode2 to len11) without the FNC1 marks "\1".
std::string matrixLineText();
// Code 38 variations 2 and 3, codes 40, 43 and 44 variation 1: the forms
// whose data the build prefixes and parts with the FNC1 mark "\1".
bool gs1MatrixForm();

}  // namespace ludmark
