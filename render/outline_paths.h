// One-line path operators through which every outline (built-in characters,
// H gauges, installed-font glyphs) reaches the export stream, the glyph scale
// they use, and the text-origin operator.  Each call writes one line through
// TEInsert2 (render/sink.h); lines end with CR.  All return 0.
//
// Units: glyph units (built-in outlines; one unit is globHeight points),
// origin units (int64 hundred-thousandths of a point) and points (doubles).
// The fill line "f\r" is pfill() of render/primitives.h.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ludmark {

// The glyph scale and the text sizes (rs.globHeight, rs.gCtexsizeX,
// rs.gCtexsize2, rs.trans2) are in render/render_state.h.

// size in tenths of a point (magnification already folded in): ds.gCtexsize,
// gCtexsize2, gCtexsizeX = size/100; globHeight = size/70560 (7056 units/em).
int SetDrawTxtSize(std::int32_t size);
// As SetDrawTxtSize with globHeight = size/8410 (841 units/em, squared set).
int SetDrawTxtSize2(std::int32_t size);

// Glyph point times globHeight, truncated to 1/100000 pt, plus the origin:
// "x y m\r", "x y l\r", "x1 y1 x2 y2 x3 y3 c\r" with six decimals.
int pmoveto(std::int64_t gx, std::int64_t gy, std::int64_t ox, std::int64_t oy);
int plineto(std::int64_t gx, std::int64_t gy, std::int64_t ox, std::int64_t oy);
int pcurveto(std::int64_t gx1, std::int64_t gy1, std::int64_t gx2, std::int64_t gy2, std::int64_t gx3,
             std::int64_t gy3, std::int64_t ox, std::int64_t oy);

// The line pmoveto ('m', 2 coordinates), plineto ('l', 2) or pcurveto ('c',
// 6) writes for glyph coordinates g at origin (ox, oy) and the current
// scale, put at out (room for 6 * (kNumberTextMax + 1) + 2 bytes) instead of
// written.  Returns the end of the text.
char* outlineLineText(char* out, char op, const std::int64_t* g, int count, std::int64_t ox, std::int64_t oy);
// What that line tells the ink tracker (render/ink_tracker.h), when one is
// set: for a caller that writes the line's text itself.
void inkOutlineLine(char op, const std::int64_t* g, int count, std::int64_t ox, std::int64_t oy);
// Room outlineLineText needs.
inline constexpr std::size_t kOutlineLineMax = 6 * (350 + 1) + 2;

// Points plus offset, six decimals (nearest): "m", "l", "c" lines.
int pmoveton(double x, double y, double ox, double oy);
int plineton(double x, double y, double ox, double oy);
int pcurveton(double x1, double y1, double x2, double y2, double x3, double y3, double ox, double oy);

// "0 0 0 0 k\r": white fill, for glyph counters in dialects without compound paths.
int pcolourwhite();

// The origin of the text written next, x and y in 1/100000 pt: the bracket
// form up to ill 90, the text-object form above; PDF gets a text matrix
// ("1 0 0 1 x y Tm\r"), the PDF operator for the same thing.
int TextPositionAccurate(std::int64_t x, std::int64_t y);

}  // namespace ludmark
