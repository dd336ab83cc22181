// The entry points of the font module (libludmark_fonts.so), which holds every
// fontconfig and FreeType call and is loaded on first use
// (platform/lazy_library.h): a run that draws only the built-in fonts never
// maps fontconfig, FreeType or what they pull in.  Plain C types only: the
// module and its caller share nothing else.
#pragma once

#include <cstdint>

extern "C" {

// One installed outline face as fontconfig lists it.
struct LudmarkFontListEntry {
    const char* file;
    int index;
    const char* postscript;  // "" when the face has none
    const char* fullname;    // "" when the face has none
    const char* const* families;
    int familyCount;
    const char* const* styles;
    int styleCount;
    int weight;
    int slant;
};

// What fontconfig read to make its list: font folders (every folder it
// scanned), configuration files and configuration folders.
enum LudmarkFontPlaceKind { LudmarkFontDir = 0, LudmarkConfigFile = 1, LudmarkConfigDir = 2 };

using LudmarkFontsFaceSink = void (*)(void* user, const LudmarkFontListEntry* face);
using LudmarkFontsPlaceSink = void (*)(void* user, int kind, const char* path);
// Lists the installed outline faces through a configuration read afresh
// (so a list made after a change sees it), in fontconfig's order, then the
// places that configuration read.  False when fontconfig cannot start.
using LudmarkFontsList = bool (*)(void* user, LudmarkFontsFaceSink face, LudmarkFontsPlaceSink place);

using LudmarkFontsFound = void (*)(void* user, const char* file, int index);
// The installed outline face that fontconfig ranks first among those that
// have the character; false when none has it.
using LudmarkFontsFallback = bool (*)(std::uint32_t character, void* user, LudmarkFontsFound found);

struct LudmarkFontFace;
// The face at index of the font file; nullptr when FreeType cannot open it.
using LudmarkFontsOpen = LudmarkFontFace* (*)(const char* file, int index);
// Frees what open returned.
using LudmarkFontsClose = void (*)(LudmarkFontFace* face);
// The face's units per em (0 when it gives none).
using LudmarkFontsUnitsPerEm = int (*)(const LudmarkFontFace* face);
// The glyph of the character; 0 when the face lacks it.
using LudmarkFontsGlyphIndex = unsigned (*)(LudmarkFontFace* face, std::uint32_t character);
// The kerning between two glyphs in font units; false when the face has no
// kerning or FreeType gives none.
using LudmarkFontsKerning = bool (*)(LudmarkFontFace* face, unsigned left, unsigned right, long* dx);

// One step of a glyph outline in font units: Move and Line give one point,
// Conic two (control, end), Cubic three (control 1, control 2, end); points
// holds x, y of each.
enum LudmarkOutlineStepKind {
    LudmarkStepMove = 0,
    LudmarkStepLine = 1,
    LudmarkStepConic = 2,
    LudmarkStepCubic = 3
};
using LudmarkFontsStep = void (*)(void* user, int kind, const long* points);
// Loads the glyph unscaled and unhinted: its advance in font units into
// advance, and, when step is given and the glyph is an outline with at least
// one contour, its outline step by step.  False when the glyph cannot be
// loaded.
using LudmarkFontsGlyph = bool (*)(LudmarkFontFace* face, unsigned glyph, long* advance, void* user,
                                   LudmarkFontsStep step);
}

namespace ludmark::platform {

inline constexpr const char* kFontsModule = "libludmark_fonts.so";
inline constexpr const char* kFontsListSymbol = "ludmark_fonts_list";
inline constexpr const char* kFontsFallbackSymbol = "ludmark_fonts_fallback";
inline constexpr const char* kFontsOpenSymbol = "ludmark_fonts_open";
inline constexpr const char* kFontsCloseSymbol = "ludmark_fonts_close";
inline constexpr const char* kFontsUnitsPerEmSymbol = "ludmark_fonts_units_per_em";
inline constexpr const char* kFontsGlyphIndexSymbol = "ludmark_fonts_glyph_index";
inline constexpr const char* kFontsKerningSymbol = "ludmark_fonts_kerning";
inline constexpr const char* kFontsGlyphSymbol = "ludmark_fonts_glyph";

// The module's entry points, loaded on first call; all null when it cannot be
// loaded (said once on the diagnostics stream).
struct FontsModule {
    LudmarkFontsList list = nullptr;
    LudmarkFontsFallback fallback = nullptr;
    LudmarkFontsOpen open = nullptr;
    LudmarkFontsClose close = nullptr;
    LudmarkFontsUnitsPerEm unitsPerEm = nullptr;
    LudmarkFontsGlyphIndex glyphIndex = nullptr;
    LudmarkFontsKerning kerning = nullptr;
    LudmarkFontsGlyph glyph = nullptr;
    bool loaded() const { return list != nullptr; }
};
const FontsModule& fontsModule();

}  // namespace ludmark::platform
