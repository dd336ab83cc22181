// Drawing of a built symbol's glyph string as filled rectangles in the current
// vector dialect: the frame with the BarcodeMarkers comment lines and the
// linear rows.  Widths come from charToWidth (symbology/core/glyph_string.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "render/symbol_widths.h"
#include "symbology/core/symbol.h"

namespace ludmark {

// Writes symbol: text size ts (points), text origin (micrometres), x and
// y origin (points), the item index, the top of the bar area and its right
// edge (points), the line offset (bearer line plus inset, points).
void drawCodebars(const GlyphSymbol& symbol, std::int32_t ts, std::int32_t textOrigin, std::int32_t xOrigin,
                  std::int32_t item, std::int32_t yOrigin, double top, double right, double lineOffset);

// The height in points of a plain bar of the current one-row linear symbol
// (no guard drop, no add-on top drop) as the item drawing places it: the bar
// height less the room kept for the text line (which grows with the
// magnification) and whatever stands above the bars.  0 or less: the bar is
// drawn upside down, into the text's room.  Read after the build (the
// bars-alone height mode has then added the text to Hei).
double plainBarHeight();
// The add-on symbol of the current one-row EAN, UPC or book number as the
// item drawing places its bars: whether the symbol has one, the height of
// its bars, how far they stand beside the main bars (the height over which
// one scan line crosses both, as a reader reads an add-on: 0 or less, never)
// and the room its digits take above it, in points.  Read after the build.
struct AddOnBars {
    bool present = false;
    double height = 0.0;
    double beside = 0.0;
    double digitsRoom = 0.0;
};
AddOnBars addOnBars(const GlyphSymbol& symbol);
// The narrowest bar of the current symbol as drawn before the bar-width
// reduction, and the narrowest space between two of its bars (which a
// negative reduction, a gain, fills), in micrometres; 0 where it has none.
// Matrix symbols: one module.  Read after the build.
struct NarrowestElements {
    double bar = 0.0;
    double space = 0.0;
};
NarrowestElements narrowestElements(const GlyphSymbol& symbol);
// The width of the first bar of a one-row symbol's row, micrometres, as
// narrowestElements measures bars: no narrower than its narrowest bar, and
// found without reading the whole row.  0 where the row has no bar.
double firstBarWidth(const GlyphSymbol& symbol);
// How much of that bar stands on the page (between the baseline shift and
// the height), in points; 0 or less: no bar is seen.
double plainBarOnPage();
// Where the lowest band of a postal code (Royal Mail, POSTNET) ends, in
// points above the item's foot (below 0: off the page), and how tall its
// bands stand together; both grow with the magnification.
double postalBarsBottom();
double postalBarsHeight();
// The design's line above the text (AboveHu) as the drawing takes it: a
// matrix symbol's text lines and a postal code's stand inside its frame,
// where a line above them crossed them, so for those it is 0.
std::int32_t aboveHumansMode();
// The text height a linear symbol's bars (a DataBar symbol's rows) make room
// for under them, points, at text size ts.
std::int32_t textRoomUnderBars(const GlyphSymbol& symbol, std::int32_t ts);
// Under a line above the text, the frame's lower line (a box's or the lower
// bearer bar) stands over the text instead of under it: where the item
// drawing draws it, from its foot to its top edge in points over the item's
// foot, with T the text room the bars leave (textRoomUnderBars).  Nothing
// where no line runs under the bars (no frame, end bars, the top bar alone,
// the Peacocks ITF forms' top line) or no line above the text is asked.
struct LineBand {
    double at = 0.0;  // the place the line is drawn at: a box's foot, a bar's middle
    double foot = 0.0;
    double top = 0.0;
};
std::optional<LineBand> lineAboveTextBand(std::int32_t T);
// The whole point the postal bands hang from: the page's top, inside the
// frame's line and the inset.
double postalBandsTop();
// The points of the height (Hei) that the plain bar does not take: the text
// line, a header line above the bars, bearer lines and inset.
double plainBarRoomTaken();

// How far bar n (from 1) reaches below the common bar bottom, in points.
double CheckDrop(std::int32_t n, std::int32_t ts);
// How far bar n's top lies below the common bar top, in whole points.
std::int32_t CheckTopDrop(std::int32_t n, std::int32_t ts);

// One filled bar of a linear row; x and w in hundred-thousandths of a point.
int DrawBlock(std::int32_t ts, std::int32_t xOrigin, std::int32_t yOrigin, double x, double w,
              double lineOffset, double drop, std::int32_t topDrop, std::int32_t textHeight);
// The grip outline of the same bar (stroked).
int DrawBlockg(std::int32_t ts, std::int32_t xOrigin, std::int32_t yOrigin, double x, double w,
               double lineOffset, double drop, std::int32_t topDrop, std::int32_t textHeight);
// One band of a bar of the multi-row postal codes, and its grip outline.
int DrawMultiLineBlock(std::int32_t ts, std::int32_t lineOffset, std::int32_t refTop, std::int32_t drop,
                       std::int32_t topDrop, std::int32_t textHeight, std::int32_t xOrigin, double x,
                       double w);
int DrawMultiLineBlockg(std::int32_t ts, std::int32_t lineOffset, std::int32_t refTop, std::int32_t drop,
                        std::int32_t topDrop, std::int32_t textHeight, std::int32_t xOrigin, double x,
                        double w);

// Pads a PString of decimal digits with zeros to n characters (after a
// leading minus sign); longer strings are left alone.  p holds 256 bytes.
void padToLen(unsigned char* p, std::int32_t n);

// Path operators of the current dialect: move, line, closing fill, closing
// outline, each with its leading blank and ending CR.
struct PathOps {
    std::string_view move, line, fill, outline;
};
PathOps pathOps();

// In the Type 3 dialect the bar paths are only closed and one "Fill" at the
// end of the glyph fills them all; character outlines fill (and clear) the
// path themselves, so bars drawn before them must be filled first.  Called
// after the bars: the text writers then write "Fill" once before their first
// outline (nothing when no text follows, nothing in the other dialects).
void fillType3Bars();

// The bar row of a small EAN (code type 9).  Its glyph row is the bar
// font's whole-character form of an EAN-8: 129 d0 d1 d2 d3 129 d4 d5 d6 d7
// 129, where each 129 stands for a guard pattern and each digit for its
// seven modules (number set A left of the centre guard, set C right of it,
// ISO/IEC 15420), with the light margins of seven modules outside the outer
// guards.  Returned as a width row of one module glyph a module (190 dark,
// ';' light, 330 µm at 100 %) ended by CR; read from the symbol's first row.
std::string smallEanBarRow(const GlyphSymbol& symbol);

}  // namespace ludmark
