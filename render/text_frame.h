// What every writer of a symbol's readable text shares: the drawing state of
// one drawCodebars call (CodebarsFrame), the rules the text keeps (its
// clearances, whether the frame draws lines across the symbol, whether the
// text size was set by hand) and what the writers tell a build's check of a
// text size set by hand (HandSizeReport).  The text writers themselves are
// the header lines (render/header_lines.h), the linear text lines
// (render/text_placement.h, render/retail_text_line.h) and the lines of the
// 2-D blocks (render/block_text_lines.h).
//
// Units: x positions accumulate in micrometres and are written in 1/100000
// point; built-in characters are shifted by (x origin + line offset +
// extraMargin + 1) points, the same shift as the bars (characterShift).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/fonts.h"
#include "symbology/core/symbol.h"
#include "symbology/core/units.h"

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
    // A line at the automatic size (or a type's own) found no place clear of
    // the marks, set as small as that size may be: the size of the symbol
    // leaves its text no room.
    bool unplaced = false;
    // So did the add-on's digits over the add-on's bars.
    bool addOnUnplaced = false;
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
    // The ink of the bars (a matrix symbol's modules), points, measured
    // before a typed header centred over them is drawn (drawHeaderLines);
    // nothing where it is not.
    std::optional<platform::Bounds> barsInk;
};

// A new frame for drawCodebars' parameters: scale, factor, font flags.
CodebarsFrame makeCodebarsFrame(const GlyphSymbol& symbol, std::int32_t ts, std::int32_t textOrigin,
                                std::int32_t xOrigin, std::int32_t item, std::int32_t yOrigin, double top,
                                double right, double lineOffset);

// The shift of built-in characters, 1/100000 point: the same as the bars'.
std::int64_t characterShift(const CodebarsFrame& fr);

// The text font's 0.2 x text size lift of the baseline (none in the bar
// font), added to fr.Lb once.
void applyFontLift(CodebarsFrame& fr);

// Whether the frame draws lines across the symbol, over and under it (a box,
// thin or not, or bearer bars): a line width is set and the frame is not end
// bars alone.  The text keeps a text clearance from those lines.
bool frameLinesAcross();

// What a frame's lines take across the item wherever they stand, for a line
// `line` points wide: the half line h (its whole points, those of half of it
// where it is wider than a point), MS 7C's point d (its lines stand a point
// further left), the inset i the lines keep inside cut marks, and the line's
// whole points v (the width a bearer or end bar is drawn at).
struct FrameLine {
    double h = 0.0, d = 0.0, i = 0.0;
    std::int32_t v = 0;
};
FrameLine frameLine(double line);

// Where the frame's top line (a box's, the upper bearer bar) ends below,
// points, in the drawing's coordinates: the page's top (a matrix symbol's
// page box) less the line and, for a box under cut marks, the inset; nothing
// where the frame draws no line across.  A header or a line over the bars
// stands a text clearance under it.
std::optional<double> frameTopLineFoot(const CodebarsFrame& fr);

// Whether the design's text size is one the user set by hand (FSize=, the
// Text page's size), not the automatic size nor the code type's own.
bool textSizeSetByHand();

// --- The glyph row ----------------------------------------------------------

// The glyph that ends a row of the symbol's glyph string.
inline constexpr unsigned char kRowEnd = 13;
// One past the symbol's last glyph.
std::int64_t glyphEnd(const GlyphSymbol& symbol);
// Start of the text row: the glyph after the last row end.
std::int64_t textRowStart(const GlyphSymbol& symbol);
// A space glyph's advance at 100 %: its width, halved for 2540 and 1016.
double spaceAdvance(unsigned char g);

// --- Numbers and names --------------------------------------------------------

// Truncated toward zero, as the layout's whole numbers have always been.
inline std::int32_t trunc32(double v) {
    return static_cast<std::int32_t>(v);
}
// Micrometres in the character writers' units (1/100000 point), truncated.
inline std::int64_t toUnits(double microns) {
    return trunc64(microns * kUnitsPerMicron);
}
// A font name the design holds as a Pascal string (fontBelow, fontAbove ...).
std::string fontName(const unsigned char* p);

}  // namespace ludmark
