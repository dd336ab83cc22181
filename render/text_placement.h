// The human-readable characters of a drawn symbol: the per-character digit
// line of the EAN/UPC family, the add-on digits and their light-margin mark,
// the justified text line under the other linear codes, the two-size Code 128
// line, the line under GS1 DataBar and the lines of matrix symbols.
//
// Units: x positions accumulate in micrometres and are written in 1/100000
// point; built-in characters are shifted by (x origin + line offset +
// extraMargin + 1) points, the same shift as the bars.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/fonts.h"
#include "symbology/core/symbol.h"

namespace ludmark {

// Points kept between the ink of the text and any mark (a bar, a frame's
// line): two pixels at 300 dpi, so that no pixel a renderer inks for one is
// inked for the other.
inline constexpr double kTextClearance = 0.5;
// Points kept between the inks of two characters of a line: a pixel at 300
// dpi, so that no pixel is inked for both.
inline constexpr double kGlyphClearance = 0.25;

// Why a line drawn at a text size set by hand found no place, the first
// reason met: its characters overlap one another, a digit leaves the seven
// modules it stands under, its ink would stand on a bar, a frame's line or
// off the page's foot, or it is wider than the bars with their light margins.
enum class HandSizeFault { kNone, kOverlap, kOutOfPlace, kOnMarks, kTooWide };
// What the text writers tell a build's check of a text size set by hand
// while it draws (rs.handSizeReport): a size the user set is drawn as set,
// never smaller, so a line that finds no place at it tells why here.  The
// digits of the retail layouts are judged by the widest and tallest digit
// each place could hold, so the answer is the same for every number.
struct HandSizeReport {
    HandSizeFault fault = HandSizeFault::kNone;
    bool drawn = false;  // a line was drawn at the size set
    // The fault was found judging digits by the ink any digit would take in
    // their places: every number of the type meets it.
    bool faultForAnyDigits = false;
    // The ink of the add-on's digits, points, which the line keeps clear of.
    std::vector<platform::Bounds> addOnInk;
};

// A bar of a one-row linear symbol as it was written, points.
struct BarSpan {
    double left = 0.0, right = 0.0, bottom = 0.0, top = 0.0;
};

// The drawing state of one drawCodebars call that the text writers share.
struct CodebarsFrame {
    const GlyphSymbol& symbol;      // the symbol drawn
    std::int32_t ts = 10;           // text size parameter, points
    std::int32_t textOrigin = 0;    // micrometres
    std::int32_t xOrigin = 0;       // points
    std::int32_t yOrigin = 0;       // points
    std::int32_t item = 0;          // barcode item index
    double top = 0.0;               // current top, points (headers lower it)
    double right = 0.0;             // symbol width less inset, points
    double lineOffset = 0.0;        // bearer line plus inset, points
    double s = 1.0;                 // Siz / 100
    double f = 1.0;                 // width factor of the code type
    double T = 10.0;                // text height of the linear branch, points
    double baseLift = 0.0;          // baseline lift b of the linear branch, points
    bool barFont = true;            // fontBelow is the program's bar font
    bool ocrb = false;              // fontBelow is "OCRB"
    bool squaredSet = false;        // a header chose the squared set (getCharacterOut2)
    double Lb = 0.0;                // baseline lift of the text, points
    bool fontLiftApplied = false;   // the 0.2 x text size lift is in Lb
    std::int32_t lastAdvance = 0;   // last font advance returned by a character writer
    std::int64_t addOnStart = -1;   // u of the first bar with a top drop (µm at 100 %), -1 none
    std::int32_t addOnTopDrop = 0;  // that bar's top drop, points
    // The bars of a one-row linear symbol as written (a grip outline with
    // half its line width), which the text line keeps clear of.
    std::vector<BarSpan> bars;
    // The ink of the header lines drawn over the bars, points, which the
    // bars' tops keep clear of.
    std::optional<platform::Bounds> headerInk;
};

// Whether the design's text size is one the user set by hand (FSize=, the
// Text page's size), not the automatic size nor the code type's own.
bool textSizeSetByHand();

// A new frame for drawCodebars' parameters: scale, factor, font flags.
CodebarsFrame makeCodebarsFrame(const GlyphSymbol& symbol, std::int32_t ts, std::int32_t textOrigin,
                                std::int32_t xOrigin, std::int32_t item, std::int32_t yOrigin, double top,
                                double right, double lineOffset);

// Baseline of text above the bars, points (see the linear branch).
double GetTextPosAboveCode(std::int32_t a, std::int32_t b);

// The two-size line of Code 128 variants 2 and 3: mode 1 draws, 0 and 2 draw
// nothing; x, y in 1/100000 point.  Returns 0.
int DrawMS128Text(const char* text, std::int32_t length, std::int32_t mode, std::int64_t x, std::int64_t y,
                  double s);

// Everything the linear branch writes after "%%Barcode: End Data": the add-on
// digits, then the line below (per-character or justified) when human is 1.
void drawLinearText(CodebarsFrame& fr);

// The line under a GS1 DataBar symbol from the text row starting at glyph
// textStart (at most 18 characters).
void drawDataBarLine(CodebarsFrame& fr, std::int64_t textStart);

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

// --- Test seam --------------------------------------------------------------

// One built-in character as it was placed: its byte, the position handed to
// the character writer (1/100000 point) and the text size argument in force.
struct PlacedCharacter {
    unsigned char ch = 0;
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::int32_t size = 0;
};
// While set, every character placed by this module and by the header lines
// is appended to *log; null switches it off.
void setPlacementLog(std::vector<PlacedCharacter>* log);

// One font outline string as it was placed: its text, font, the size
// argument (tenths of a point) and the x, y handed to drawFontOutlineString.
struct PlacedString {
    std::string text;
    std::string font;
    double size = 0.0;
    double x = 0.0;
    double y = 0.0;
};
// While set, every font outline string drawn by this module and by the
// header lines is appended to *log; null switches it off.
void setStringLog(std::vector<PlacedString>* log);

// While set, the ink of every character and string placed by this module
// and by the header lines (as its writer draws it, from the outline's
// numbers) is gathered into *ink; null switches it off.
void setPlacedInk(std::optional<platform::Bounds>* ink);

// drawFontOutlineString with logging.  Returns 0.
int placeString(const char* font, const char* text, std::int32_t count, double size, double x, double y);

// Type 3 dialect: while held, the next character or string first writes
// "Fill" for the bar paths before it (see fillType3Bars).
void holdType3Bars(bool held);

// Draws one character through getCharacterOut (getCharacterOut2 when squared)
// at size (the SetDrawTxtSize argument in force) and logs it.  Returns the
// writer's advance override (0 for none).
std::int32_t placeCharacter(unsigned char ch, std::int64_t x, std::int64_t y, std::int32_t size,
                            bool squared);
// The same for a character of text that shows itself (the data line of a
// matrix or ITF symbol, a literal header): getTextCharacterOut in place of
// the glyph-code writers.
std::int32_t placeTextCharacter(unsigned char ch, std::int64_t x, std::int64_t y, std::int32_t size,
                                bool squared);

}  // namespace ludmark
