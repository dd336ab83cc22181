/*
 * Turns lines of text into glyph outlines, measures them and writes them as filled paths in the
 * dialect that ds.ill selects. A font name is first matched to a font, pathForString then builds
 * the outline about its own origin, and epsPath sends it out element by element with the offset
 * added. Drawing and measuring the human-readable string both reload the scale ds.gCtexsize
 * through SetDrawTxtSize, while the planning functions leave it alone. A separate scan finds
 * characters that no font can draw, and its result feeds the message for the user.
 */
#include "render/font_text.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "platform/diagnostics.h"
#include "platform/utf8.h"
#include "render/builtin_outlines.h"
#include "render/colour_ops.h"
#include "render/ink_tracker.h"
#include "render/outline_paths.h"
#include "render/primitives.h"
#include "render/render_state.h"
#include "render/sink.h"
#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "symbology/core/export_kinds.h"

namespace ludmark {

namespace {

// The bytes of text up to count or its NUL.
std::string_view boundedBytes(const char* text, std::int64_t count) {
    // A negative count has to stop here, because the cast to size_t below would turn -1 into a
    // huge length.
    if (!text || count <= 0) return {};
    // The search covers at most count bytes, so the text needs no NUL within them. With count 5,
    // the bytes A, B, NUL, C, D give the two-byte view AB, which still points into the caller's
    // memory.
    const void* nul = std::memchr(text, '\0', static_cast<std::size_t>(count));
    const std::size_t n = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - text)
                              : static_cast<std::size_t>(count);
    return {text, n};
}

// A string_view must not be built from a null pointer, so null becomes empty text.
std::string_view wholeText(const char* text) {
    return text ? std::string_view(text) : std::string_view();
}

double tracking() {
    return ds.strip_extra == 2 ? static_cast<double>(static_cast<float>(ds.gTrackAdjust)) : 0.0;
}

bool compoundDialect() {
    return ds.ill == VectorDialect::kIllustrator3 || ds.ill == VectorDialect::kIllustrator5 ||
           ds.ill == VectorDialect::kIlyt;
}

}  // namespace

// The coordinates are relative to the text's origin; epsPath and fontStringInk add the offset.
// Tracking is read from ds at the time of the call.
platform::OutlinePath pathForString(std::string_view text, const platform::FontMatch& font, double sizePt) {
    if (text.empty()) return {};
    return fontLineOutline(platform::fonts(), font, text, sizePt, tracking());
}

void epsPath(const platform::OutlinePath& path, std::int32_t mode, double x, double y) {
    using Kind = platform::PathElement::Kind;
    const bool pdf = ds.ill == VectorDialect::kPdf;
    const bool compound = compoundDialect();
    // Without compound paths the counters are painted white over the outer
    // shape.  In mode 1 the caller's colour (the bar ink) is set again after
    // the path, so O, 8 or B keep their counters here too.
    const bool whiteCounters = !pdf && !compound && ds.ill < VectorDialect::kIllustrator3;
    if (mode == 0) doColour(3);
    // The ink tracker and the output open and close the compound path together, so an early return
    // added between here and the closing *U would leave both unbalanced.
    if (compound) {
        if (rs.ink) rs.ink->beginCompound();
        emit("*u\r");
    }
    bool firstClose = true;
    bool white = false;  // the white counter colour is in force
    for (const platform::PathElement& e : path.elements) {
        switch (e.kind) {
            case Kind::Move:
                if (e.glyphStart && e.character != 0)
                    logDrawnGlyph(e.builtIn ? DrawnSet::Main : DrawnSet::Font, e.character);
                // The white colour belongs to the counters of one glyph: the
                // next glyph of the text starts in the ink again.
                if (e.glyphStart && white) {
                    doColour(3);
                    white = false;
                    firstClose = true;
                }
                pmoveton(e.x1, e.y1, x, y);
                break;
            case Kind::Line:
                plineton(e.x1, e.y1, x, y);
                break;
            case Kind::Curve:
                pcurveton(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, x, y);
                break;
            case Kind::Close:
                // PDF contours are left unfilled here and painted by one fill after the loop, so
                // that inner and outer contours count as one shape; a fill at each close would
                // paint the counters in ink.
                if (pdf) break;
                pfill();
                // For an O the first close fills the outer contour in ink and switches to white,
                // and the second fills the counter white. An 8 gets both counters white the same
                // way, which relies on the outer contour coming first.
                if (firstClose && (whiteCounters || (mode == 0 && ds.ill < VectorDialect::kIllustrator3))) {
                    pcolourwhite();
                    white = true;
                }
                firstClose = false;
                break;
        }
    }
    if (pdf) {
        if (!path.empty()) pfill();
    } else if (!path.empty() && path.elements.back().kind != Kind::Close &&
               path.elements.back().kind != Kind::Move) {
        // The last contour was left open, so no close has filled it yet. A path ending in a bare
        // move has nothing left to paint.
        pfill();
    }
    if (compound) {
        if (rs.ink) rs.ink->endCompound();
        emit("*U\r");
    }
    if (mode == 1 && white) doColour(3);
}

int drawOutlineText(const char* font, const char* text, std::int32_t count, std::int32_t mode,
                    double fontSize, double x, double y) {
    const std::string_view bytes = boundedBytes(text, count);
    if (bytes.empty()) return 0;
    const platform::FontMatch match = platform::fonts().findForDrawing(wholeText(font));
    const platform::OutlinePath path = pathForString(bytes, match, fontSize);
    if (!path.empty()) epsPath(path, mode, x, y);
    return 0;
}

FontStringPlan planFontOutlineString(const char* font, const char* text, std::int32_t count, double size,
                                     double x, double y) {
    FontStringPlan plan;
    const std::string_view name = wholeText(font);
    const double k = name.substr(0, 9) == "Helvetica" ? 3.0 : 2.0;
    double e = 0.0;
    // A lone 7 is raised by a quarter point per 100 % of magnification, cut to whole points:
    // nothing at Siz 399, one point at 400.
    if (count == 1 && text && text[0] == '7')
        e = static_cast<double>(static_cast<std::int32_t>(0.25 * ds.Siz / 100.0));
    plan.font = std::string(name);
    plan.text = std::string(boundedBytes(text, count));
    plan.sizeArgument = static_cast<std::int32_t>(size);
    // A size of 125.7 is cut to 125 and gives 12.5 points.
    plan.fontSize = 10.0 * (plan.sizeArgument / 100.0);
    plan.x = x - 5.0;
    plan.y = y + ds.gBaseAdjust + e + k * ds.Siz / 100.0;
    return plan;
}

// The outline is built at the origin, so its bounds are shifted by the plan's x and y to lie where
// the text is drawn.
std::optional<platform::Bounds> fontStringInk(const FontStringPlan& plan) {
    const platform::OutlinePath path =
        pathForString(plan.text, platform::fonts().findForDrawing(plan.font), plan.fontSize);
    if (path.empty()) return std::nullopt;
    platform::Bounds b = path.tightBounds();
    b.minX += plan.x;
    b.maxX += plan.x;
    b.minY += plan.y;
    b.maxY += plan.y;
    return b;
}

int drawFontOutlineString(const char* font, const char* text, std::int32_t count, double size, double x,
                          double y) {
    const FontStringPlan plan = planFontOutlineString(font, text, count, size, x, y);
    SetDrawTxtSize(plan.sizeArgument);
    ds.gCtexsize = rs.gCtexsizeX;
    // The extra outline is built only while bands are being collected; text without an outline
    // adds no entry.
    if (rs.gExtent && rs.gExtent->bands)
        if (const auto b = fontStringInk(plan)) rs.gExtent->lineInk.push_back(*b);
    return drawOutlineText(font, text, count, 1, 10.0 * ds.gCtexsize, plan.x, plan.y);
}

// This is the extent of the ink, not the advance width that getStringWidthEps returns, so blank
// space beside the outer glyphs is not counted.
double MeasureFontOutlineString(const char* font, const char* text, std::int32_t, double size) {
    SetDrawTxtSize(static_cast<std::int32_t>(size));
    ds.gCtexsize = rs.gCtexsizeX;
    const platform::FontMatch match = platform::fonts().findForDrawing(wholeText(font));
    const platform::OutlinePath path = pathForString(wholeText(text), match, 10.0 * ds.gCtexsize);
    return path.empty() ? 0.0 : path.tightBounds().width();
}

std::int32_t getStringWidthEps(const char* text, const char* font, std::int32_t size) {
    const platform::FontMatch match = platform::fonts().findForDrawing(wholeText(font));
    const auto w = fontAdvanceWidth(platform::fonts(), match, wholeText(text), static_cast<double>(size));
    // Converting NaN or infinity to an integer is undefined, so these count as 0, like a missing
    // width.
    if (!w || !std::isfinite(*w)) return 0;
    return static_cast<std::int32_t>(*w);
}

// The result is a byte offset, not a character count: in "Aé€" the euro sign is at 3, since é
// takes two bytes.
std::optional<std::size_t> characterNoFontHas(std::string_view text, std::string_view font) {
    platform::FontService& service = platform::fonts();
    std::optional<platform::FontMatch> match;
    for (std::size_t i = 0; i < text.size();) {
        char32_t character = 0;
        // No valid multi-byte UTF-8 sequence starts below 0xC2, so ASCII and stray continuation
        // bytes skip decoding and are stepped over one byte at a time.
        const std::size_t n =
            static_cast<unsigned char>(text[i]) >= 0xC2 ? platform::decodeUtf8(text, i, character) : 0;
        // An invisible character shows nothing, as a control character.
        if (n > 1 && character >= 0xA0 && platform::formatCharacterLength(text, i) == 0) {
            // The font is looked up at the first character that needs it and kept for the rest, so
            // plain ASCII text causes no lookup.
            if (!match) {
                match = service.findForDrawing(font);
                if (match->source == platform::FontSource::BuiltIn) match = service.findForDrawing("OCRB");
            }
            if (!service.hasCharacter(*match, character)) return i;
        }
        i += n > 1 ? n : 1;
    }
    return std::nullopt;
}

std::string characterNoFontHasMessage(std::string_view line, std::string_view text, std::size_t at,
                                      std::string_view font, std::string_view wayOut) {
    char32_t character = 0;
    platform::decodeUtf8(text, at, character);
    char code[16];
    // At least four digits are written, as in U+00E9, and longer codes stay whole, as in U+1F600.
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character));
    std::string m(line);
    m += " cannot show the character " + platform::quotedCharacterAt(text, at) + " (" + code +
         "): no installed font has it (the line is set in ";
    m += font;
    m += "). Install a font that has it, ";
    m += wayOut;
    return m;
}

int TextSizeGC(std::int32_t, std::int32_t points) {
    // At 12 points and Siz 200 the scale is 1.2 x 2 = 2.4. The arithmetic stays in float until the
    // end; doing it in double could change the last digits.
    ds.gCtexsize =
        static_cast<double>(static_cast<float>(points) / 10.0f * static_cast<float>(ds.Siz) / 100.0f);
    return 0;
}

void GetLaserFontName(unsigned char* out, const unsigned char* name) {
    if (!out || !name) return;
    // The callee takes the source first and the destination second, the reverse of this function's
    // own order.
    GetPrinterFontName(name, out, 0);
}

}  // namespace ludmark
