// The lines of text above the whole symbol: the number lines of ISBN-type
// symbols, the built-in header of the header-carrying codes, the header the
// user typed (HaTex 2), the Helvetica and Times headers of two EAN-13 forms
// and the GS1 DataBar coupon header.  They are drawn before the symbol and
// lower the current top (fr.top) as they go.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/fonts.h"
#include "render/text_frame.h"

namespace ludmark {

// The header chosen by the code type (none for most); lowers fr.top and may
// switch later built-in characters to the squared set (fr.squaredSet).
void drawHeaderLines(CodebarsFrame& fr);

// The room a header line takes above a matrix symbol, points (0 when it
// has none): the page holds it above the symbol and its text lines.
double matrixHeaderRoom();

// The one-line "ISBN-13: " header of code 1 variant 5, standing above the
// first bar.  Advances n, sp, in (micrometres at the text scale) for normal
// characters, '-' and blank, 'I' and '['.  Returns the characters passed.
std::int32_t DrawISBN13Top(const CodebarsFrame& fr, std::int32_t n, std::int32_t sp, std::int32_t in);

// The DataBar coupon header (code 37 variant 7, human 1) laid out as
// numbers, once for its drawing and for the room its rows have
// (dataBarRowRoom): its text in its own text size (the set one, else ts),
// centred in `right`, hanging from the top inside the line offset with its
// ink on the page; the rows start half a point (kTextClearance) under that
// ink.  Without a header text the rows start at the top.
struct CouponHeaderLayout {
    std::string text;
    std::string font;
    double size = 0.0;  // the size argument of drawFontOutlineString (tenths of a point)
    double x = 0.0;     // as handed to drawFontOutlineString, points
    double y = 0.0;
    std::optional<platform::Bounds> ink;  // where the header's glyphs ink, points
    double rowsTop = 0.0;                 // where the rows start, the line offset taken off, points
};
CouponHeaderLayout couponHeaderLayout(double right, std::int32_t xOrigin, double lineOffset, std::int32_t ts);

// Draws the coupon header as couponHeaderLayout lays it out; fr.top becomes
// where the rows start.
void drawCouponHeader(CodebarsFrame& fr);

}  // namespace ludmark
