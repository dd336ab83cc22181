// The lines of text above the whole symbol: the number lines of ISBN-type
// symbols, the built-in header of the header-carrying codes, the header the
// user typed (HaTex 2), the Helvetica and Times headers of two EAN-13 forms
// and the GS1 DataBar coupon header.  They are drawn before the symbol and
// lower the current top (fr.top) as they go.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/fonts.h"
#include "render/text_frame.h"

namespace ludmark {

// The header chosen by the code type (none for most); lowers fr.top.  The
// squared set a header may be drawn in is its own: the text lines drawn after
// it keep their font and size (fr.squaredSet is left as it was).
void drawHeaderLines(CodebarsFrame& fr);

// How far the header lines above the bars lower their tops, points (0 for a
// code without one): a line of the text size for each, the room a typed
// header takes over a type's own line, ISBN-13-10's wider step, a small
// EAN's bracket under the header's ink.  isbnExtra is that wider step past
// 0.6 of ts (isbnLinesExtraStep(ts)) where the caller has it already: a
// drawing of the symbol, whose every bar asks for the lift, works it out
// once; without it the step is worked out here.
double headerLineLift(std::int32_t ts, std::optional<double> isbnExtra = std::nullopt);

// Whether the type draws a header line of its own over the bars: the book
// numbers, the ISSN line, Plus's, PIP's and ITF-6's, Halfords' item code.
bool ownHeaderLine();
// What the room over the bars holds, as a message names it: "the header
// line" for a header typed (or the one a type shows on request), the type's
// own line by its name ("the ISBN line", "the ISMN line", "the ISSN line",
// "the line above the bars" for the others), "the header over the ISBN
// line" for a header typed over such a line.
std::string headerRoomName();
// The room a typed header (HaTex 2) takes over such a line, points: a line
// of the text size ts; 0 where none is typed or the type has no such line.
double askedHeaderRoom(std::int32_t ts);
// Keeps the header typed for a run (HaTex 2) before its codes are built: the
// builds of the types with a header line of their own (and of the coupons)
// write theirs into chHeadCode, over the one typed, which is drawn above it.
void keepAskedHeader(std::string_view text);

// Whether every character of the header typed (HaTex 2) can be drawn in the
// font it is set in (characterNoFontHas): false, told unless build refusals
// are kept quiet, naming the first one no installed font has.
bool headerCharactersDrawn();

// Where the header lines drawCodebars draws over the design's symbol would
// ink lowest, points in the drawing's coordinates (the line offset a box or
// bearer line and the inset make), laid out and not drawn; nothing where
// the design has no header.  The book numbers' lines, which stand by the
// symbol's bars, are not laid out here.
std::optional<double> headerInkBottom(std::int32_t ts);

// How much further apart than 0.6 of the text size ts ISBN-13-10's two
// header lines stand, points: at small sizes their ink asks more (0 for
// every other type).  The bars' tops stand lower by it.
double isbnLinesExtraStep(std::int32_t ts);

// The room a header line takes above a matrix symbol, points (0 when it
// has none): the page holds it above the symbol and its text lines.
double matrixHeaderRoom(const GlyphSymbol& symbol);

// The one-line "ISBN-13: " header of code 1 variant 5, standing above the
// first bar.  Advances n, sp, in (micrometres at the text scale) for normal
// characters, '-' and blank, 'I' and '['.  Returns the characters passed.
std::int32_t DrawISBN13Top(const CodebarsFrame& fr, std::int32_t n, std::int32_t sp, std::int32_t in);

// The DataBar coupon header (code 37 variant 7, human 1) laid out as
// numbers, once for its drawing and for the room its rows have
// (dataBarRowRoom): its text in its own text size (the set one, else ts),
// centred in `right`, hanging from the top inside the line offset with its
// ink on the page; the rows start half a point (kTextClearance) under that
// ink.  Without a header text the rows start at the top.  A header typed
// (HaTex 2) hangs from the top over it, as over any symbol, and the
// coupon's line half a point under the typed one's ink.
struct CouponHeaderLine {
    std::string text;
    std::string font;
    double size = 0.0;  // the size argument of drawFontOutlineString (tenths of a point)
    double x = 0.0;     // as handed to drawFontOutlineString, points
    double y = 0.0;
    std::optional<platform::Bounds> ink;  // where the line's glyphs ink, points
};
struct CouponHeaderLayout : CouponHeaderLine {
    CouponHeaderLine typed;  // the header typed, over the coupon's line
    double rowsTop = 0.0;    // where the rows start, the line offset taken off, points
};
// A typed header centred stands with its ink over `barsInk` where it is
// given.
CouponHeaderLayout couponHeaderLayout(double right, std::int32_t xOrigin, double lineOffset, std::int32_t ts,
                                      const std::optional<platform::Bounds>& barsInk = std::nullopt);

// Draws the coupon header as couponHeaderLayout lays it out; fr.top becomes
// where the rows start.
void drawCouponHeader(CodebarsFrame& fr);

}  // namespace ludmark
