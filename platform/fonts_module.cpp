// The fontconfig and FreeType side of the font service, built as a module of
// its own and loaded on first use (platform/fonts_module.h).
#include "platform/fonts_module.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <mutex>
#include <new>
#include <vector>

#define LUDMARK_EXPORT extern "C" __attribute__((visibility("default")))

// The header only declares this type, so callers hold a bare pointer and no FreeType type crosses
// the interface. It owns the face from open to close.
struct LudmarkFontFace {
    FT_Face face = nullptr;
};

namespace {

// The configuration of the latest list, kept for the fallback search; a new
// list replaces it.
std::mutex& configLock() {
    static std::mutex lock;
    return lock;
}
// Owned here and touched only with configLock held; null until a first configuration has loaded.
FcConfig* gConfig = nullptr;

// Call with configLock held. The new configuration is loaded before the old one is destroyed, so a
// failed load leaves the previous one in place for the fallback search.
FcConfig* freshConfig() {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) return nullptr;
    if (gConfig != nullptr) FcConfigDestroy(gConfig);
    gConfig = config;
    return config;
}

// One FreeType library for the process: opening and closing faces go through
// it one at a time.
std::mutex& freetypeLock() {
    static std::mutex lock;
    return lock;
}
// Started on the first call; a failed start stays null for the rest of the process, and each later
// open then fails too.
FT_Library freetype() {
    static FT_Library library = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) l = nullptr;
        return l;
    }();
    return library;
}

// A cast, not a copy: the result lives only as long as the fontconfig object that holds the
// string.
const char* text(const FcChar8* s) {
    return reinterpret_cast<const char*>(s);
}

// The paths are only lent to the sink, which must copy what it wants to keep. A null list reports
// nothing.
void reportPlaces(FcStrList* list, int kind, void* user, LudmarkFontsPlaceSink place) {
    if (list == nullptr) return;
    while (FcChar8* s = FcStrListNext(list)) place(user, kind, text(s));
    FcStrListDone(list);
}

// FreeType passes a single user pointer through its outline walk, so the caller's callback and the
// caller's own pointer travel together in this.
struct StepSink {
    void* user;
    LudmarkFontsStep step;
};

// FreeType goes on with the outline only while these callbacks return 0; another value would end
// the walk early. Coordinates are copied into plain longs to keep FT_Vector inside the module.
int stepMove(const FT_Vector* to, void* user) {
    auto* s = static_cast<StepSink*>(user);
    const long p[2] = {to->x, to->y};
    s->step(s->user, LudmarkStepMove, p);
    return 0;
}

int stepLine(const FT_Vector* to, void* user) {
    auto* s = static_cast<StepSink*>(user);
    const long p[2] = {to->x, to->y};
    s->step(s->user, LudmarkStepLine, p);
    return 0;
}

// Passed on as a quadratic; raising it to a cubic is left to the caller.
int stepConic(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto* s = static_cast<StepSink*>(user);
    const long p[4] = {control->x, control->y, to->x, to->y};
    s->step(s->user, LudmarkStepConic, p);
    return 0;
}

int stepCubic(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* s = static_cast<StepSink*>(user);
    const long p[6] = {c1->x, c1->y, c2->x, c2->y, to->x, to->y};
    s->step(s->user, LudmarkStepCubic, p);
    return 0;
}

}  // namespace

// The lock is held while the sinks run, so a sink must not call the list or fallback entry points:
// the mutex is not recursive. When the result is false, no sink has been called.
LUDMARK_EXPORT bool ludmark_fonts_list(void* user, LudmarkFontsFaceSink face, LudmarkFontsPlaceSink place) {
    std::lock_guard<std::mutex> hold(configLock());
    FcConfig* config = freshConfig();
    if (config == nullptr) return false;
    // An empty pattern matches every font. The object set decides which properties the results
    // carry, so any property read below has to be named in it.
    FcPattern* pat = FcPatternCreate();
    FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FILE, FC_INDEX, FC_POSTSCRIPT_NAME,
                                       FC_FULLNAME, FC_WEIGHT, FC_SLANT, FC_OUTLINE, nullptr);
    FcFontSet* set = FcFontList(config, pat, os);
    if (set != nullptr) {
        std::vector<const char*> families;
        std::vector<const char*> styles;
        for (int i = 0; i < set->nfont; ++i) {
            FcPattern* p = set->fonts[i];
            FcBool outline = FcTrue;
            FcPatternGetBool(p, FC_OUTLINE, 0, &outline);
            FcChar8* s = nullptr;
            // A face that does not state whether it is an outline keeps the FcTrue set above and
            // is listed; one without a file is skipped, as it could not be opened.
            if (!outline || FcPatternGetString(p, FC_FILE, 0, &s) != FcResultMatch) continue;
            LudmarkFontListEntry e{};
            e.file = text(s);
            // These defaults stand where the pattern lacks the property, because fontconfig's
            // getters write their result only on a match.
            e.postscript = "";
            e.fullname = "";
            e.weight = 80;
            e.slant = 0;
            FcPatternGetInteger(p, FC_INDEX, 0, &e.index);
            if (FcPatternGetString(p, FC_POSTSCRIPT_NAME, 0, &s) == FcResultMatch) e.postscript = text(s);
            if (FcPatternGetString(p, FC_FULLNAME, 0, &s) == FcResultMatch) e.fullname = text(s);
            families.clear();
            styles.clear();
            for (int k = 0; FcPatternGetString(p, FC_FAMILY, k, &s) == FcResultMatch; ++k)
                families.push_back(text(s));
            for (int k = 0; FcPatternGetString(p, FC_STYLE, k, &s) == FcResultMatch; ++k)
                styles.push_back(text(s));
            // Taken only after the last push_back, which may move the arrays. The entry is good
            // only during the sink call: the next face refills the vectors, and the strings go
            // with the font set.
            e.families = families.data();
            e.familyCount = static_cast<int>(families.size());
            e.styles = styles.data();
            e.styleCount = static_cast<int>(styles.size());
            FcPatternGetInteger(p, FC_WEIGHT, 0, &e.weight);
            FcPatternGetInteger(p, FC_SLANT, 0, &e.slant);
            face(user, &e);
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(os);
    FcPatternDestroy(pat);
    // Also reached when fontconfig returned no font set; the caller then gets places without
    // faces, and still true.
    reportPlaces(FcConfigGetFontDirs(config), LudmarkFontDir, user, place);
    reportPlaces(FcConfigGetConfigFiles(config), LudmarkConfigFile, user, place);
    reportPlaces(FcConfigGetConfigDirs(config), LudmarkConfigDir, user, place);
    return true;
}

// Searches the configuration kept by the latest list and loads one only if there is none, so it
// sees the fonts as they were at that load.
LUDMARK_EXPORT bool ludmark_fonts_fallback(std::uint32_t character, void* user, LudmarkFontsFound found) {
    std::lock_guard<std::mutex> hold(configLock());
    FcConfig* config = gConfig != nullptr ? gConfig : freshConfig();
    if (config == nullptr) return false;
    bool any = false;
    FcPattern* pat = FcPatternCreate();
    FcCharSet* cs = FcCharSetCreate();
    FcCharSetAddChar(cs, character);
    FcPatternAddCharSet(pat, FC_CHARSET, cs);
    FcPatternAddBool(pat, FC_OUTLINE, FcTrue);
    FcConfigSubstitute(config, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res = FcResultNoMatch;
    FcFontSet* set = FcFontSort(config, pat, FcFalse, nullptr, &res);
    if (set != nullptr) {
        // Sorting ranks fonts by closeness but does not drop those lacking the character, so each
        // is checked in turn. If the third is the first to have it, found is called once, at i =
        // 2, and the loop ends.
        for (int i = 0; i < set->nfont && !any; ++i) {
            FcCharSet* have = nullptr;
            FcChar8* file = nullptr;
            if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &have) != FcResultMatch ||
                !FcCharSetHasChar(have, character) ||
                FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch)
                continue;
            int index = 0;
            FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
            found(user, text(file), index);
            any = true;
        }
        FcFontSetDestroy(set);
    }
    // The pattern holds a reference of its own to the character set; this releases the one created
    // here.
    FcCharSetDestroy(cs);
    FcPatternDestroy(pat);
    return any;
}

// The lock covers both the library's first start and FT_New_Face, which changes state shared
// through the library. A non-null result belongs to the caller until ludmark_fonts_close.
LUDMARK_EXPORT LudmarkFontFace* ludmark_fonts_open(const char* file, int index) {
    std::lock_guard<std::mutex> hold(freetypeLock());
    FT_Library library = freetype();
    FT_Face f = nullptr;
    if (library == nullptr || FT_New_Face(library, file, index, &f) != 0) return nullptr;
    // No exception may cross the C boundary: out of memory is a face not opened.
    auto* face = new (std::nothrow) LudmarkFontFace{f};
    // No wrapper exists to own the face, so it is released here or it would leak.
    if (face == nullptr) FT_Done_Face(f);
    return face;
}

// Null is accepted, so the result of a failed open can be passed in. The pointer is dead
// afterwards.
LUDMARK_EXPORT void ludmark_fonts_close(LudmarkFontFace* face) {
    if (face == nullptr) return;
    std::lock_guard<std::mutex> hold(freetypeLock());
    FT_Done_Face(face->face);
    delete face;
}

// The divisor for every font unit given out here: at 1000 units per em, an advance of 500 set at
// 12 points is 6 points.
LUDMARK_EXPORT int ludmark_fonts_units_per_em(const LudmarkFontFace* face) {
    return face->face->units_per_EM;
}

// Looks in the character map FreeType selected on opening, a Unicode one where the face has it.
LUDMARK_EXPORT unsigned ludmark_fonts_glyph_index(LudmarkFontFace* face, std::uint32_t character) {
    return FT_Get_Char_Index(face->face, character);
}

// Takes glyph numbers, not characters. dx is written only when the result is true, and unscaled,
// so it adds directly to the advances.
LUDMARK_EXPORT bool ludmark_fonts_kerning(LudmarkFontFace* face, unsigned left, unsigned right, long* dx) {
    if (!FT_HAS_KERNING(face->face)) return false;
    FT_Vector k{};
    if (FT_Get_Kerning(face->face, left, right, FT_KERNING_UNSCALED, &k) != 0) return false;
    *dx = k.x;
    return true;
}

// Loading replaces the face's single glyph slot, so the outline is passed on before returning. A
// null step asks for the advance alone.
LUDMARK_EXPORT bool ludmark_fonts_glyph(LudmarkFontFace* face, unsigned glyph, long* advance, void* user,
                                        LudmarkFontsStep step) {
    FT_Face f = face->face;
    if (FT_Load_Glyph(f, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0) return false;
    *advance = f->glyph->metrics.horiAdvance;
    // A blank typically has an advance but no contour: the result is true and step is not called.
    if (step != nullptr && f->glyph->format == FT_GLYPH_FORMAT_OUTLINE && f->glyph->outline.n_contours > 0) {
        // Zeroed so that the shift and delta members leave the coordinates unchanged.
        FT_Outline_Funcs funcs{};
        funcs.move_to = stepMove;
        funcs.line_to = stepLine;
        funcs.conic_to = stepConic;
        funcs.cubic_to = stepCubic;
        StepSink sink{user, step};
        // No step marks the end of a contour; the next Move, or the return, does.
        FT_Outline_Decompose(&f->glyph->outline, &funcs, &sink);
    }
    return true;
}
