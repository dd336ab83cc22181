// The symbols that are not single rows of bars: GS1 DataBar with its stacked
// forms and composite components, PDF417 and MicroPDF417 (one glyph per
// module, rows ended by CR) and the matrix codes (one glyph per column of four
// modules, 'e' + 8 x top + 4 + 2 + bottom; each module row written as its
// runs of dark modules).  Each branch writes
// "%%Barcode: Barcode" before its first path and "%%Barcode: End Data" after
// its last, whatever the glyph string holds.
#pragma once

#include <cstdint>

#include "render/text_frame.h"

namespace ludmark {

// One filled rectangle of a stacked or PDF417 row: x and w in 1/100000 point,
// top and bottom in points; the line offset raises the top only.  Writes
// nothing for a zero width or height.  Returns 0.
int DrawBlock2(std::int32_t ts, std::int32_t lineOffset, std::int32_t xOrigin, std::int32_t yOrigin, double x,
               double w, double top, double bottom);

// One square matrix module with its top left corner at (x, y) (1/100000
// point) and side w, moved by xOffset points and lowered by yLift points.
// Always written.  Returns 0.
int Draw2DBlockDatamatrix(std::int32_t xOffset, std::int32_t yLift, double x, double w, double y);
// A run of dark modules of one module row: as Draw2DBlockDatamatrix, the
// rectangle `width` wide (from the first module's left edge to the last
// one's right edge) and `side` high.  Returns 0.
int Draw2DRunDatamatrix(std::int32_t xOffset, std::int32_t yLift, double x, double width, double side,
                        double y);

// Micrometres at 100 % of light margin that a PDF417 or MicroPDF417 keeps on
// either side inside a box or bearer line (two modules, ISO/IEC 15438), 0
// without a line: its rows start with the start pattern, and a line beside
// them would stop a reader.  The symbol's width measure counts it too.
// A DataBar module (X) at the design's size, points: the separator rows'
// height, and the unit of the least height a data row is drawn at.
double dataBarModule();
// The data rows of the design's DataBar symbol as its drawing lays them out
// at the design's size and height (every data row of a form is as high as
// the others), computed, not drawn: their height in points (negative when
// they have no room), and what it grows by for each millimetre of bar height.
// `any` is false for a symbol without a data row.
struct DataBarRowRoom {
    bool any = false;
    double height = 0.0;
    double growthPerMm = 0.0;
};
DataBarRowRoom dataBarRowRoom(const GlyphSymbol& symbol);

double pdf417LineMargin();

// The PDF417 / MicroPDF417 branch (code 42, 41).
void drawPdf417Block(CodebarsFrame& fr);
// The GS1 DataBar branch (code 37), its text line included.
void drawStackedBlock(CodebarsFrame& fr);
// The matrix branch (code 38, 40, 43, 44, 45), its text lines included.
void drawMatrixBlock(CodebarsFrame& fr);

}  // namespace ludmark
