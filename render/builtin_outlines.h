// The built-in character outlines: the human-readable characters of the bar
// font "LudmarkAB" (main set), the squared set used for text in another font
// than the code type's own, the serif margin letters "P" and "S", and the
// H gauge.  They are written as filled paths in every vector dialect, so an
// exported file needs no font for them.
//
// Positions are int64 hundred-thousandths of a point; the caller sets the
// scale first (SetDrawTxtSize for the main set, the margin letters and the
// gauge, SetDrawTxtSize2 for the squared set; render/outline_paths.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/fonts.h"

namespace ludmark {

// Drawing scratch of the human-readable text: tabov non-zero while the text
// above the symbol is drawn (font from fontAbove, else fontBelow); bol 1
// selects the heavier design of the digits "0" to "9".
extern std::int32_t tabov;
extern std::int32_t bol;

// Character at ch (one byte read) in the main set, or from the installed font
// of the text with its corrections.  Returns an advance override in
// micrometres at size 1.0 (3122 for "M"; 1320 for "(" ")" outside OCR-B;
// 2722 for any other character in OCR-A) or 0.
std::int32_t getCharacterOut(const unsigned char* ch, std::int64_t x, std::int64_t y);
inline std::int32_t getCharacterOut(const char* ch, std::int64_t x, std::int64_t y) {
    return getCharacterOut(reinterpret_cast<const unsigned char*>(ch), x, y);
}
// Character in the squared set (after the baseline offset).  Always 2910.
std::int32_t getCharacterOut2(const unsigned char* ch, std::int64_t x, std::int64_t y);
inline std::int32_t getCharacterOut2(const char* ch, std::int64_t x, std::int64_t y) {
    return getCharacterOut2(reinterpret_cast<const unsigned char*>(ch), x, y);
}
// Serif margin letter "P" or "S" (anything else draws nothing).  Always 2910.
std::int32_t getCharacterOutPeacock(const unsigned char* ch, std::int64_t x, std::int64_t y);
inline std::int32_t getCharacterOutPeacock(const char* ch, std::int64_t x, std::int64_t y) {
    return getCharacterOutPeacock(reinterpret_cast<const unsigned char*>(ch), x, y);
}
// The H gauge of step n: stems 900 units wide, 100 x (n + 1) units apart.  Returns 0.
int drawHGauge(std::int32_t n, std::int64_t x, std::int64_t y);

// --- The outline table --------------------------------------------------

enum class GlyphSet { Main, Squared, Margin };

// Outline encoding: a run of operations, each an opcode and its integer
// glyph-unit coordinates: kGlyphMove x y, kGlyphLine x y, kGlyphCurve x1 y1 x2
// y2 x3 y3; kGlyphEnd ends a contour (each contour ends on its start point).
inline constexpr std::int32_t kGlyphMove = 0;
inline constexpr std::int32_t kGlyphLine = 1;
inline constexpr std::int32_t kGlyphCurve = 2;
inline constexpr std::int32_t kGlyphEnd = 3;

// The outline of byte in a set; variant 1 is the heavier digit (main set
// "0".."9") or the alternative indicator ("<" ">" with barco bit 0).  Empty
// when the set has no such glyph (variant 1 falls back to 0 for other bytes).
std::span<const std::int32_t> builtinGlyph(GlyphSet set, unsigned char byte, int variant);

// Built-in font metrics: the advance of a byte in micrometres at 10 pt:
// 2310 for a character of the main set (3122 for "M"), the bar-font width of
// bars and spaces, and the bar font's 111 for anything else; never 0.
double builtinFontAdvance(unsigned char byte);
// The main-set outline of a byte as a font path in points (light digits),
// scaled by unitsToPoints and moved right by originX points.
platform::OutlinePath builtinFontOutline(unsigned char byte, double unitsToPoints, double originX);

}  // namespace ludmark
