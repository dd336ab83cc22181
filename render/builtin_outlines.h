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
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fonts.h"

namespace ludmark {

// The drawing scratch of the human-readable text (rs.tabov, rs.bol) is in
// render/render_state.h.

// Character at ch (one byte read) in the main set, or from the installed font
// of the text with its corrections.  A printable character the main set has
// no glyph for is drawn from OCR-B in its place.  Returns an advance override in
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
// 2310 for every ASCII character from the blank to "~" (text in the bar font
// shows them one cell each) and for the other bytes of the main set, the
// bar-font width of bars and spaces beyond ASCII, and the bar font's 111 for
// anything else; never 0.
double builtinFontAdvance(unsigned char byte);
// The main-set outline of a byte as a font path in points (light digits),
// scaled by unitsToPoints and moved right by originX points.
platform::OutlinePath builtinFontOutline(unsigned char byte, double unitsToPoints, double originX);

// --- A character before it is drawn ----------------------------------------
//
// What getCharacterOut, getCharacterOut2 and getTextCharacterOut draw for a
// byte at a place, worked out without drawing: the route (a font's glyph,
// a built-in outline or its OCR-B stand-in), where it goes and the advance
// the writer returns.  The writers draw exactly such a plan, so the ink a
// plan tells (from the outline's numbers) is the ink they write.  A plan
// reads the scale and design in force, as the writer would.

struct CharacterPlan {
    enum class Kind { None, Font, Glyph, StandIn };
    Kind kind = Kind::None;
    std::int32_t advance = 0;  // the writer's advance override (µm at size 1.0), 0 for none
    unsigned char byte = 0;    // the byte drawn
    // A character beyond ASCII drawn in place of the byte (0 for none), and
    // its UTF-8.
    char32_t character = 0;
    std::string utf8;
    // Font: the font asked for, its size and the glyph's origin, points.
    std::string font;
    double sizePt = 0.0, x = 0.0, y = 0.0;
    // Glyph and StandIn: the set, the origin in 1/100000 point.  Glyph: the
    // outline at the scale in force (rs.globHeight); StandIn: the set's em.
    GlyphSet set = GlyphSet::Main;
    std::span<const std::int32_t> glyph;
    bool whiteOnce = false;  // the main-set "8": white after its first contour only
    std::int64_t ox = 0, oy = 0;
    double emPt = 0.0;
};
// The plans of getCharacterOut, getCharacterOut2 and getTextCharacterOut.
CharacterPlan characterPlan(unsigned char ch, std::int64_t x, std::int64_t y);
CharacterPlan squaredCharacterPlan(unsigned char ch, std::int64_t x, std::int64_t y);
// ownAdvances: a line of a text font that advances by the font's own widths
// (a matrix symbol's data): its glyphs stand as the font has them, without
// the shifts that sit a text font's digits and letters on the built-in
// characters' line in their cells.
CharacterPlan textCharacterPlan(unsigned char ch, std::int64_t x, std::int64_t y, bool squared,
                                bool ownAdvances = false);
// The same for a character of text that may lie beyond ASCII: a text font
// draws it as a letter of its own, the bar font and the squared set by the
// OCR-B stand-in (as the letters they lack); an ASCII one as
// textCharacterPlan draws its byte.
CharacterPlan wideTextCharacterPlan(char32_t character, std::int64_t x, std::int64_t y, bool squared,
                                    bool ownAdvances = false);
// Draws a plan (the fill colour, then the outline).
void drawCharacterPlan(const CharacterPlan& plan);
// The ink a plan draws, points: the tight bounds of its outline (curve
// extrema, not control points); nothing when it draws nothing.
std::optional<platform::Bounds> characterPlanInk(const CharacterPlan& plan);

// --- Text in the bar font ------------------------------------------------
//
// Text that shows characters (the data under a symbol, a typed header) must
// show each character as itself.  Of the main set only the digits and the
// hyphen are plain characters; its letters are the special letters of the
// retail layouts ("(" is an X, "&" an S, "M" a wide M, "<" and ">" the
// light-margin marks), which serve those layouts alone.  Every other
// printable character comes from OCR-B, the design the built-in digits
// follow, scaled and placed so that its digits would stand on the built-in
// digits.

// True when the main-set glyph of byte is that character in its plain
// design: the digits and the hyphen.
bool builtinShowsItself(unsigned char byte);
// True when text in the bar font draws byte from OCR-B: every other
// printable ASCII character.
bool builtinStandsIn(unsigned char byte);
// The OCR-B outline of byte as a character of the bar font at sizePt points
// (the em of the main set), in points, moved right by originX; empty when
// OCR-B is not installed or has no such glyph.
platform::OutlinePath standInOutline(platform::FontService& service, unsigned char byte, double sizePt,
                                     double originX);
// The outline of byte as text in the bar font at sizePt points: the main-set
// glyph, or the OCR-B stand-in, moved right by originX points.
platform::OutlinePath builtinTextOutline(platform::FontService& service, unsigned char byte, double sizePt,
                                         double originX);

// getCharacterOut for a character of text that shows itself: in the bar font
// a stand-in replaces a main-set glyph that is not the character; in the
// squared set (squared true) a byte the set lacks comes from the text's font
// (OCR-B for the bar font).  "<" and ">" are characters here, never the
// light-margin marks.  Returns what getCharacterOut (getCharacterOut2 when
// squared) returns for the byte.
std::int32_t getTextCharacterOut(const unsigned char* ch, std::int64_t x, std::int64_t y, bool squared);

// --- Text in any font ------------------------------------------------------
//
// The built-in fonts "LudmarkAB" and "Datamatrix" read their text as bytes:
// advances from builtinFontAdvance, outlines of the main set (or the OCR-B
// stand-in); "Datamatrix" adds its column glyphs 'e' to 't', four stacked
// 1000 µm modules at 10 pt, 8 the top one, 1 the bottom one.  Installed fonts
// read UTF-8 through the font service.

// Advance width in points of the text on one line at sizePt, no tracking;
// nothing for malformed UTF-8 in an installed font.
std::optional<double> fontAdvanceWidth(platform::FontService& service, const platform::FontMatch& font,
                                       std::string_view text, double sizePt);
// The glyph outlines of the text on one line at sizePt, trackingPt after every
// glyph; empty for malformed UTF-8 in an installed font.
platform::OutlinePath fontLineOutline(platform::FontService& service, const platform::FontMatch& font,
                                      std::string_view text, double sizePt, double trackingPt);

// --- Test seam: the glyphs that reach the file ------------------------------

enum class DrawnSet { Main, Squared, Margin, Font };
// One glyph outline as it was written: the set it came from and its byte
// (Main, Squared, Margin) or character (Font, a stand-in included).
struct DrawnGlyph {
    DrawnSet set = DrawnSet::Font;
    char32_t code = 0;
};
// While set, every glyph outline written (built-in characters and font
// outlines alike) is appended to *log; null switches it off.
void setDrawnGlyphLog(std::vector<DrawnGlyph>* log);
void logDrawnGlyph(DrawnSet set, char32_t code);

}  // namespace ludmark
