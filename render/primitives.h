// Small writers of rectangles, frames, bearer bars, corner marks and short
// text lines in the current vector dialect (ds.ill).  All write complete
// operator lines through TEInsert2; coordinates are points, y upwards.
// Every function returns 0.
#pragma once

#include <cstdint>
#include <string>

namespace ludmark {

// A rectangle of four 16-bit fields in the order top, left, bottom, right.
struct Rect16 {
    std::int16_t top = 0;
    std::int16_t left = 0;
    std::int16_t bottom = 0;
    std::int16_t right = 0;
};

// Background colour line: mode 3 fill ("k"), mode 2 stroke ("K", then "0 R"
// in the dialects 88, 93, 95).  Nothing in the Type 3 dialect.
int doBackColour(std::int32_t mode, std::int32_t c, std::int32_t m, std::int32_t y, std::int32_t k);
// Filled rectangle in the colour set before.
int FillPostBox(double x0, double y0, double x1, double y1, double w);
// Rectangular frame of line width w (box bearer).
int DrawPostBox(double x0, double y0, double x1, double y1, double w);
// Horizontal bearer bars at y0 and y1 (y1 only when para and end_bars are both 1).
int DrawPostPara(double x0, double y0, double x1, double y1, double w);
// One horizontal bar at y1.
int DrawPostTopLine(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::int32_t w);
// Vertical end bars at x0 and x1.
int DrawPostEnd(std::int32_t w, double x0, double y0, double x1, double y1);
// Open frame: two sides and the top.
int DrawPostSmallItem(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::int32_t w);
// Four corner crop marks.
int DrawPostCutMarks(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::int32_t w);
// A top-down item rectangle in bottom-up page coordinates.
int CorrectItemRect(const Rect16& page, const Rect16& item, Rect16& result);
// Font selection line; sx, sy in millionths of a point.
int SetAnyEpsFontP(std::int64_t sx, std::int64_t sy, const unsigned char* font, std::int32_t item);
// Start of a text object at (x, y).
int TextPosition(std::int32_t x, std::int32_t y);
// A text run of the bytes text[first] .. text[last] (escaped for PostScript).
int DrawTextEPS(const char* text, std::int64_t first, std::int64_t last);

// The fill line "f\r" of the path primitives.
void pfill();
// An integer in points with four decimals from a value in hundred-thousandths
// of a point (the digits of the fifth decimal are dropped): 1000000 -> 10.0000.
std::string pointsFour(std::int64_t v);
// The number pointsFour(v) writes, as a reader of the file takes it.
double pointsFourValue(std::int64_t v);

}  // namespace ludmark
