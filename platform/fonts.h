// The font service: fonts looked up by exact name among the installed ones
// (with the usual PostScript aliases: Helvetica -> Nimbus Sans, Times ->
// Nimbus Roman, Courier -> Nimbus Mono PS, OCRA/OCRB -> the OCR fonts), glyph
// outlines and metrics, one-line layout with tracking, and the names of the
// program's built-in fonts "LudmarkAB" (also "LUDmark") and "Datamatrix",
// which the drawing measures and draws from its own character outlines
// (render/builtin_outlines.h).
//
// The installed fonts are listed by fontconfig and read by FreeType, both
// reached through a module loaded on the first look-up of an installed font
// (platform/fonts_module.h); the list is kept between runs
// (platform/font_list.h).  The built-in fonts need neither.
//
// A name that is neither installed nor built in is reported once through the
// prompter and drawn in Helvetica (or the built-in font when even that is
// missing), so no text is lost.  Tests install a service of their own
// (PlatformServices::fonts) to start from a clean slate.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ludmark::platform {

// One element of an outline path; points in points, y up, origin at the left
// end of the baseline.  Quadratic segments never appear (raised to cubics).
struct PathElement {
    enum class Kind { Move, Line, Curve, Close };
    Kind kind = Kind::Move;
    double x1 = 0, y1 = 0;    // Move/Line: the point; Curve: control point 1
    double x2 = 0, y2 = 0;    // Curve: control point 2
    double x3 = 0, y3 = 0;    // Curve: the end point
    bool glyphStart = false;  // Move: the first contour of a glyph
    char32_t character = 0;   // glyph start: the character the glyph shows
    bool builtIn = false;     // glyph start: a glyph of the built-in character set
};

struct Bounds {
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    double width() const { return maxX - minX; }
};

// `all` widened to hold `ink` too; left as it is where there is no ink.
void widenBounds(std::optional<Bounds>& all, const std::optional<Bounds>& ink);

struct OutlinePath {
    std::vector<PathElement> elements;
    bool empty() const { return elements.empty(); }
    // The tight bounds of the ink (curve extrema, not control points); all 0
    // for an empty path.
    Bounds tightBounds() const;
};

enum class FontSource { Installed, BuiltIn };

// How far, points, the ink of a character that another font stands in for
// keeps inside its place on a line: at least as far from the ink of the
// line's own glyphs beside it, whose ink keeps to their places.
inline constexpr double kFallbackGlyphClearance = 0.25;

// A font found by name.
struct FontMatch {
    std::string requested;       // the name asked for
    std::string postScriptName;  // the name a PostScript document uses
    std::string file;            // the font file (empty for a built-in font)
    int faceIndex = 0;
    FontSource source = FontSource::Installed;
};

// True for the names of the built-in fonts ("LudmarkAB", "LUDmark", "Datamatrix").
bool isBuiltInFontName(std::string_view name);

class FontService {
   public:
    FontService();
    ~FontService();
    FontService(const FontService&) = delete;
    FontService& operator=(const FontService&) = delete;

    // The font of exactly this name (or alias); nothing for an unknown name.
    std::optional<FontMatch> find(std::string_view name);
    // The font to draw a text of this name with: the font itself, or, for a
    // name that is unknown, the substitute after reporting the name once.
    FontMatch findForDrawing(std::string_view name);
    // The PostScript name of a known font; nothing for an unknown name.
    std::optional<std::string> postScriptName(std::string_view name);

    // Advance width in points of the text set on one line at sizePt, kerning
    // included, no tracking; the text is UTF-8.  A character the font lacks
    // comes from an installed font that has it, by that font's advance,
    // widened where its ink would stand within kFallbackGlyphClearance of
    // either end of its place; a character beyond ASCII whose ink reaches
    // past its advance is widened to hold it (lineOutline draws them so).  Nothing for malformed UTF-8
    // and for a built-in font: the drawing measures and draws the built-in
    // fonts itself (fontAdvanceWidth, fontLineOutline in render/builtin_outlines.h).
    std::optional<double> advanceWidth(const FontMatch& font, std::string_view text, double sizePt);
    // The glyph outlines of the text laid out on one line at sizePt, with
    // trackingPt added after every glyph.  Characters the font lacks come from
    // an installed font that has them, each standing in a place of its own
    // that holds its ink kFallbackGlyphClearance clear of its neighbours'
    // places; a character beyond ASCII keeps its ink inside its advance.
    // Empty for malformed UTF-8 and for a built-in font.
    OutlinePath lineOutline(const FontMatch& font, std::string_view text, double sizePt, double trackingPt);
    // True when the installed font, or an installed font that lineOutline
    // takes it from, has a glyph for the character; false for a built-in
    // font (the drawing knows its own characters) and when none has it.
    bool hasCharacter(const FontMatch& font, char32_t character);
    // True when the installed font itself has a glyph for the character
    // (no other font stands in for it); false for a built-in font.
    bool hasOwnCharacter(const FontMatch& font, char32_t character);

    // The PostScript names of the installed outline fonts, family by family
    // (families in name order), each family's members from light to heavy and
    // upright before slanted; each name once.
    std::vector<std::string> installedFontNames();

    // Makes a font file answer to a name (tests and the application's own fonts).
    void addFontFile(std::string name, std::string path, std::string postScriptName);
    // The names reported as unknown so far.
    const std::set<std::string, std::less<>>& reportedNames() const { return reported_; }
    // Reports every unknown name again, once.
    void forgetReportedNames() { reported_.clear(); }

   private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::set<std::string, std::less<>> reported_;
};

// The service in use: the one installed (PlatformServices::fonts,
// platform/services.h), else the process's own.
FontService& fonts();
// The process's own service, the one fonts() gives when none is installed.
FontService& defaultFonts();

}  // namespace ludmark::platform
