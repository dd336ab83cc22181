// Text written as the filled glyph outlines of a font, so that an exported
// file needs no font for it; the text measures the layouts use; and the font
// services of the application shell (TextSizeGC, GetLaserFontName).
//
// Font names are NUL-terminated UTF-8 (the text of a PString font name); a
// name that is not installed is reported once (platform/fonts.h) and the text
// is measured and drawn in the substitute font, so nothing is lost.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/fonts.h"

namespace ludmark {

// Advance width in whole points (truncated) of text in font at size points,
// without tracking; 0 for malformed UTF-8.
std::int32_t getStringWidthEps(const char* text, const char* font, std::int32_t size);

// Sets the outline text scale from size (tenths of a point, truncated) and
// returns the ink width in points of the whole text (to its NUL; count is not
// used), tracking included when strip_extra is 2.
double MeasureFontOutlineString(const char* font, const char* text, std::int32_t count, double size);

// The human-readable string: count bytes of text as outlines at size tenths
// of a point, 5 points left of x and lifted by gBaseAdjust plus 2 (3 for
// Helvetica) points per 100 % of magnification above y.  Returns 0.
int drawFontOutlineString(const char* font, const char* text, std::int32_t count, double size, double x,
                          double y);
// What drawFontOutlineString draws, worked out without drawing: the font
// asked for, the bytes, the SetDrawTxtSize argument, the font size and the
// text's origin, points.
struct FontStringPlan {
    std::string font, text;
    std::int32_t sizeArgument = 0;
    double fontSize = 0.0, x = 0.0, y = 0.0;
};
FontStringPlan planFontOutlineString(const char* font, const char* text, std::int32_t count, double size,
                                     double x, double y);
// The ink of that string, points: the tight bounds of its outline in the
// font drawn (the substitute of a font that is not installed); nothing for
// no outline.
std::optional<platform::Bounds> fontStringInk(const FontStringPlan& plan);

// Writes text (up to count bytes or its NUL) in font at fontSize points as
// outlines offset by (x, y) points.  mode 0: the outline sets the bar fill
// colour itself; 1: the current fill colour is used.  Returns 0.
int drawOutlineText(const char* font, const char* text, std::int32_t count, std::int32_t mode,
                    double fontSize, double x, double y);

// The outline of one line of text in a font (tracking gTrackAdjust when
// strip_extra is 2); empty for no text or malformed UTF-8.
platform::OutlinePath pathForString(std::string_view text, const platform::FontMatch& font, double sizePt);
// Writes a path in the current dialect (ill) offset by (x, y) points: the
// compound-path brackets, a fill at each closed contour (one fill for the
// whole path in PDF) and, in the dialects without compound paths, white
// counters.  mode as drawOutlineText.
void epsPath(const platform::OutlinePath& path, std::int32_t mode, double x, double y);

// Where the first character of a line's text (UTF-8) lies that no font
// draws when the line is set in the font named: a character beyond ASCII
// that the font (for a built-in font, OCR-B, which stands in for the
// letters it lacks) does not have, nor any installed font the drawing may
// take it from.  Nothing when every character is drawn.  (The ASCII
// characters every route draws; an invisible one, as formatCharacterLength
// in platform/utf8.h has them, shows nothing.)
std::optional<std::size_t> characterNoFontHas(std::string_view text, std::string_view font);
// The refusal of such a character, at place `at` of `text`, on `line` ("The
// text line", "The header line") set in `font`: the character as the user
// can read it with its code point (it may show nothing), and `wayOut`, what
// the user can change besides installing a font.
std::string characterNoFontHasMessage(std::string_view line, std::string_view text, std::size_t at,
                                      std::string_view font, std::string_view wayOut);

// ds.gCtexsize = points / 10 x Siz / 100 in single precision.  Returns 0.
int TextSizeGC(std::int32_t ignored, std::int32_t points);
// The PostScript name of the font named by the PString name into the PString
// out (256 bytes); out is unchanged for an unknown font.
void GetLaserFontName(unsigned char* out, const unsigned char* name);

}  // namespace ludmark
