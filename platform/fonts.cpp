#include "platform/fonts.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "platform/prompter.h"
#include "platform/utf8.h"

namespace ludmark::platform {

namespace {

// The PostScript font names of the common printer families and the installed
// faces that stand for them (metric-compatible, fonts-urw-base35), plus the
// OCR fonts under the names the designs use.
struct Alias {
    std::string_view name;
    std::string_view family;
    std::string_view style;
    std::string_view postscript;
};
constexpr std::array kAliases{
    Alias{"Helvetica", "Nimbus Sans", "Regular", "Helvetica"},
    Alias{"Helvetica-Bold", "Nimbus Sans", "Bold", "Helvetica-Bold"},
    Alias{"Arial", "Nimbus Sans", "Regular", "ArialMT"},
    Alias{"Times", "Nimbus Roman", "Regular", "Times-Roman"},
    Alias{"Times-Roman", "Nimbus Roman", "Regular", "Times-Roman"},
    Alias{"Times-Bold", "Nimbus Roman", "Bold", "Times-Bold"},
    Alias{"Courier", "Nimbus Mono PS", "Regular", "Courier"},
    Alias{"Courier-Bold", "Nimbus Mono PS", "Bold", "Courier-Bold"},
    Alias{"Courier-New-Bold", "Nimbus Mono PS", "Bold", "Courier-Bold"},
    Alias{"OCRA", "OCRA", "", "OCRA"},
    Alias{"OCRB", "OCR B", "Regular", "OCRB"},
};

// Text drawn in a font that is not installed is drawn in this one.
constexpr std::string_view kSubstitute = "Helvetica";

struct InstalledFace {
    std::string file;
    int index = 0;
    std::string postscript;
    std::vector<std::string> families;
    std::vector<std::string> styles;
    std::string fullname;
    int weight = 80;
    int slant = 0;
};

std::string lowerAscii(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r;
}

bool hasExtension(const std::string& file, std::string_view ext) {
    return file.size() >= ext.size() && lowerAscii(file.substr(file.size() - ext.size())) == ext;
}

// A lower score is a better face for a family name: regular upright, then
// OpenType/TrueType over Type 1 files.
int faceScore(const InstalledFace& f, std::string_view style) {
    int score = 0;
    if (!style.empty()) {
        bool has = false;
        for (const auto& s : f.styles) has = has || s == style;
        score += has ? 0 : 1000;
    }
    score += std::abs(f.weight - 80) + (f.slant != 0 ? 500 : 0);
    if (!hasExtension(f.file, ".otf") && !hasExtension(f.file, ".ttf")) score += 5;
    return score;
}

struct FtCloser {
    void operator()(FT_Face f) const { FT_Done_Face(f); }
};

void appendCubicExtrema(double p0, double p1, double p2, double p3, double& lo, double& hi) {
    // Roots of the derivative of the cubic Bezier in one coordinate.
    const double a = -p0 + 3 * p1 - 3 * p2 + p3;
    const double b = 2 * (p0 - 2 * p1 + p2);
    const double c = p1 - p0;
    auto at = [&](double t) {
        const double u = 1 - t;
        return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
    };
    auto take = [&](double t) {
        if (t > 0 && t < 1) {
            const double v = at(t);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    };
    if (std::abs(a) < 1e-12) {
        if (std::abs(b) > 1e-12) take(-c / b);
        return;
    }
    const double disc = b * b - 4 * a * c;
    if (disc < 0) return;
    const double r = std::sqrt(disc);
    take((-b + r) / (2 * a));
    take((-b - r) / (2 * a));
}

// Collects a FreeType outline as path elements (font units scaled to points).
struct OutlineSink {
    OutlinePath* path;
    double scale;
    double ox, oy;
    double cx = 0, cy = 0;  // current point, points
    bool open = false;

    double X(const FT_Vector* v) const { return ox + static_cast<double>(v->x) * scale; }
    double Y(const FT_Vector* v) const { return oy + static_cast<double>(v->y) * scale; }
    void close() {
        if (open) path->elements.push_back({PathElement::Kind::Close});
        open = false;
    }
};

int ftMove(const FT_Vector* to, void* user) {
    auto* s = static_cast<OutlineSink*>(user);
    s->close();
    s->cx = s->X(to);
    s->cy = s->Y(to);
    s->path->elements.push_back({PathElement::Kind::Move, s->cx, s->cy});
    s->open = true;
    return 0;
}

int ftLine(const FT_Vector* to, void* user) {
    auto* s = static_cast<OutlineSink*>(user);
    s->cx = s->X(to);
    s->cy = s->Y(to);
    s->path->elements.push_back({PathElement::Kind::Line, s->cx, s->cy});
    return 0;
}

int ftConic(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto* s = static_cast<OutlineSink*>(user);
    // A quadratic segment raised to a cubic: control points at 2/3 of the way
    // from each end point to the quadratic control point.
    constexpr double k = 0.6666666666666666;
    const double qx = s->X(control), qy = s->Y(control);
    const double ex = s->X(to), ey = s->Y(to);
    PathElement e{PathElement::Kind::Curve,
                  s->cx + k * (qx - s->cx),
                  s->cy + k * (qy - s->cy),
                  ex + k * (qx - ex),
                  ey + k * (qy - ey),
                  ex,
                  ey};
    s->path->elements.push_back(e);
    s->cx = ex;
    s->cy = ey;
    return 0;
}

int ftCubic(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* s = static_cast<OutlineSink*>(user);
    s->cx = s->X(to);
    s->cy = s->Y(to);
    s->path->elements.push_back(
        {PathElement::Kind::Curve, s->X(c1), s->Y(c1), s->X(c2), s->Y(c2), s->cx, s->cy});
    return 0;
}

}  // namespace

Bounds OutlinePath::tightBounds() const {
    Bounds b;
    bool any = false;
    double cx = 0, cy = 0;
    auto add = [&](double x, double y) {
        if (!any) {
            b = {x, y, x, y};
            any = true;
        }
        b.minX = std::min(b.minX, x);
        b.maxX = std::max(b.maxX, x);
        b.minY = std::min(b.minY, y);
        b.maxY = std::max(b.maxY, y);
    };
    for (const PathElement& e : elements) {
        switch (e.kind) {
            case PathElement::Kind::Move:
            case PathElement::Kind::Line:
                add(e.x1, e.y1);
                cx = e.x1;
                cy = e.y1;
                break;
            case PathElement::Kind::Curve:
                add(e.x3, e.y3);
                if (any) {
                    appendCubicExtrema(cx, e.x1, e.x2, e.x3, b.minX, b.maxX);
                    appendCubicExtrema(cy, e.y1, e.y2, e.y3, b.minY, b.maxY);
                }
                cx = e.x3;
                cy = e.y3;
                break;
            case PathElement::Kind::Close:
                break;
        }
    }
    return b;
}

bool isBuiltInFontName(std::string_view name) {
    return name == "LudmarkAB" || name == "LUDmark" || name == "Datamatrix";
}

struct FontService::Impl {
    FT_Library ft = nullptr;
    bool listed = false;
    std::vector<InstalledFace> faces;
    std::map<std::string, std::unique_ptr<FT_FaceRec_, FtCloser>> open;  // file#index
    std::map<char32_t, std::optional<FontMatch>> fallbackFor;            // characters the fonts lack
    std::map<std::string, FontMatch, std::less<>> added;

    Impl() { FT_Init_FreeType(&ft); }
    ~Impl() {
        open.clear();
        if (ft) FT_Done_FreeType(ft);
    }

    void listFaces() {
        if (listed) return;
        listed = true;
        if (!FcInit()) return;
        FcPattern* pat = FcPatternCreate();
        FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FILE, FC_INDEX, FC_POSTSCRIPT_NAME,
                                           FC_FULLNAME, FC_WEIGHT, FC_SLANT, FC_OUTLINE, nullptr);
        FcFontSet* set = FcFontList(nullptr, pat, os);
        if (set) {
            for (int i = 0; i < set->nfont; ++i) {
                FcPattern* p = set->fonts[i];
                FcBool outline = FcTrue;
                FcPatternGetBool(p, FC_OUTLINE, 0, &outline);
                FcChar8* s = nullptr;
                if (!outline || FcPatternGetString(p, FC_FILE, 0, &s) != FcResultMatch) continue;
                InstalledFace f;
                f.file = reinterpret_cast<const char*>(s);
                FcPatternGetInteger(p, FC_INDEX, 0, &f.index);
                if (FcPatternGetString(p, FC_POSTSCRIPT_NAME, 0, &s) == FcResultMatch)
                    f.postscript = reinterpret_cast<const char*>(s);
                if (FcPatternGetString(p, FC_FULLNAME, 0, &s) == FcResultMatch)
                    f.fullname = reinterpret_cast<const char*>(s);
                for (int k = 0; FcPatternGetString(p, FC_FAMILY, k, &s) == FcResultMatch; ++k)
                    f.families.emplace_back(reinterpret_cast<const char*>(s));
                for (int k = 0; FcPatternGetString(p, FC_STYLE, k, &s) == FcResultMatch; ++k)
                    f.styles.emplace_back(reinterpret_cast<const char*>(s));
                FcPatternGetInteger(p, FC_WEIGHT, 0, &f.weight);
                FcPatternGetInteger(p, FC_SLANT, 0, &f.slant);
                faces.push_back(std::move(f));
            }
            FcFontSetDestroy(set);
        }
        FcObjectSetDestroy(os);
        FcPatternDestroy(pat);
    }

    // The installed face whose PostScript name, full name or family is name.
    const InstalledFace* installed(std::string_view name, std::string_view style) {
        listFaces();
        for (const auto& f : faces)
            if (f.postscript == name || f.fullname == name) return &f;
        const InstalledFace* best = nullptr;
        int bestScore = 0;
        for (const auto& f : faces) {
            if (std::find(f.families.begin(), f.families.end(), name) == f.families.end()) continue;
            const int score = faceScore(f, style);
            if (!best || score < bestScore) {
                best = &f;
                bestScore = score;
            }
        }
        return best;
    }

    FT_Face face(const FontMatch& m) {
        const std::string key = m.file + "#" + std::to_string(m.faceIndex);
        auto it = open.find(key);
        if (it != open.end()) return it->second.get();
        FT_Face f = nullptr;
        if (!ft || FT_New_Face(ft, m.file.c_str(), m.faceIndex, &f) != 0) f = nullptr;
        open.emplace(key, std::unique_ptr<FT_FaceRec_, FtCloser>(f));
        return f;
    }

    // An installed font that has the character, for text the chosen font lacks.
    std::optional<FontMatch> fallback(char32_t cp) {
        auto it = fallbackFor.find(cp);
        if (it != fallbackFor.end()) return it->second;
        std::optional<FontMatch> found;
        FcPattern* pat = FcPatternCreate();
        FcCharSet* cs = FcCharSetCreate();
        FcCharSetAddChar(cs, cp);
        FcPatternAddCharSet(pat, FC_CHARSET, cs);
        FcPatternAddBool(pat, FC_OUTLINE, FcTrue);
        FcConfigSubstitute(nullptr, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult res = FcResultNoMatch;
        FcFontSet* set = FcFontSort(nullptr, pat, FcFalse, nullptr, &res);
        if (set) {
            for (int i = 0; i < set->nfont && !found; ++i) {
                FcCharSet* have = nullptr;
                FcChar8* file = nullptr;
                if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &have) != FcResultMatch ||
                    !FcCharSetHasChar(have, cp) ||
                    FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch)
                    continue;
                FontMatch m;
                m.file = reinterpret_cast<const char*>(file);
                FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &m.faceIndex);
                found = m;
            }
            FcFontSetDestroy(set);
        }
        FcCharSetDestroy(cs);
        FcPatternDestroy(pat);
        fallbackFor.emplace(cp, found);
        return found;
    }
};

FontService::FontService() : impl_(std::make_unique<Impl>()) {}
FontService::~FontService() = default;

void FontService::addFontFile(std::string name, std::string path, std::string postScriptName) {
    FontMatch m;
    m.requested = name;
    m.file = std::move(path);
    m.postScriptName = std::move(postScriptName);
    impl_->added[name] = std::move(m);
}

std::optional<FontMatch> FontService::find(std::string_view name) {
    FontMatch m;
    m.requested = std::string(name);
    if (isBuiltInFontName(name)) {
        m.source = FontSource::BuiltIn;
        m.postScriptName = name == "Datamatrix" ? "Datamatrix" : "LudmarkAB";
        return m;
    }
    if (auto it = impl_->added.find(name); it != impl_->added.end()) return it->second;
    if (name.empty()) return std::nullopt;
    for (const Alias& a : kAliases) {
        if (a.name != name) continue;
        const InstalledFace* f = impl_->installed(a.family, a.style);
        if (!f) return std::nullopt;
        m.file = f->file;
        m.faceIndex = f->index;
        m.postScriptName = std::string(a.postscript);
        return m;
    }
    const InstalledFace* f = impl_->installed(name, "");
    if (!f) return std::nullopt;
    m.file = f->file;
    m.faceIndex = f->index;
    m.postScriptName = f->postscript.empty() ? std::string(name) : f->postscript;
    return m;
}

FontMatch FontService::findForDrawing(std::string_view name) {
    if (auto m = find(name)) return *m;
    // An empty name is no choice of font: the bar font's own characters.
    if (name.empty()) return *find("LudmarkAB");
    if (reported_.find(name) == reported_.end()) {
        reported_.emplace(name);
        std::string text = "The font \"";
        text += name;
        text += "\" is not installed. Its text is drawn in ";
        text += kSubstitute;
        text += ".";
        prompter().showMessage("Alert", text);
    }
    auto sub = find(kSubstitute);
    FontMatch m = sub ? *sub : *find("LudmarkAB");
    m.requested = std::string(name);
    return m;
}

std::optional<std::string> FontService::postScriptName(std::string_view name) {
    auto m = find(name);
    if (!m) return std::nullopt;
    return m->postScriptName;
}

std::optional<double> FontService::advanceWidth(const FontMatch& font, std::string_view text, double sizePt) {
    if (font.source == FontSource::BuiltIn) return std::nullopt;  // the drawing measures its own fonts
    std::u32string cps;
    if (!decodeUtf8(text, cps)) return std::nullopt;
    FT_Face face = impl_->face(font);
    if (!face) return std::nullopt;
    double w = 0;
    FT_UInt prev = 0;
    FT_Face prevFace = nullptr;
    for (char32_t cp : cps) {
        FT_Face f = face;
        FT_UInt g = FT_Get_Char_Index(face, cp);
        if (g == 0) {
            if (auto fb = impl_->fallback(cp)) {
                if (FT_Face ff = impl_->face(*fb)) {
                    f = ff;
                    g = FT_Get_Char_Index(ff, cp);
                }
            }
        }
        const double scale = sizePt / static_cast<double>(f->units_per_EM ? f->units_per_EM : 1000);
        if (prevFace == f && prev && g && FT_HAS_KERNING(f)) {
            FT_Vector k{};
            if (FT_Get_Kerning(f, prev, g, FT_KERNING_UNSCALED, &k) == 0)
                w += static_cast<double>(k.x) * scale;
        }
        if (FT_Load_Glyph(f, g, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) == 0)
            w += static_cast<double>(f->glyph->metrics.horiAdvance) * scale;
        prev = g;
        prevFace = f;
    }
    return w;
}

OutlinePath FontService::lineOutline(const FontMatch& font, std::string_view text, double sizePt,
                                     double trackingPt) {
    OutlinePath path;
    if (font.source == FontSource::BuiltIn) return path;  // the drawing draws its own fonts
    std::u32string cps;
    if (!decodeUtf8(text, cps)) return path;
    FT_Face face = impl_->face(font);
    if (!face) return path;
    FT_Outline_Funcs funcs{};
    funcs.move_to = ftMove;
    funcs.line_to = ftLine;
    funcs.conic_to = ftConic;
    funcs.cubic_to = ftCubic;
    double x = 0;
    FT_UInt prev = 0;
    FT_Face prevFace = nullptr;
    for (char32_t cp : cps) {
        FT_Face f = face;
        FT_UInt g = FT_Get_Char_Index(face, cp);
        if (g == 0) {
            if (auto fb = impl_->fallback(cp)) {
                if (FT_Face ff = impl_->face(*fb)) {
                    f = ff;
                    g = FT_Get_Char_Index(ff, cp);
                }
            }
        }
        const double scale = sizePt / static_cast<double>(f->units_per_EM ? f->units_per_EM : 1000);
        if (prevFace == f && prev && g && FT_HAS_KERNING(f)) {
            FT_Vector k{};
            if (FT_Get_Kerning(f, prev, g, FT_KERNING_UNSCALED, &k) == 0)
                x += static_cast<double>(k.x) * scale;
        }
        if (FT_Load_Glyph(f, g, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) == 0) {
            if (f->glyph->format == FT_GLYPH_FORMAT_OUTLINE && f->glyph->outline.n_contours > 0) {
                OutlineSink sink{&path, scale, x, 0.0};
                const std::size_t first = path.elements.size();
                FT_Outline_Decompose(&f->glyph->outline, &funcs, &sink);
                sink.close();
                if (first < path.elements.size()) {
                    path.elements[first].glyphStart = true;
                    path.elements[first].character = cp;
                }
            }
            x += static_cast<double>(f->glyph->metrics.horiAdvance) * scale;
        }
        x += trackingPt;
        prev = g;
        prevFace = f;
    }
    return path;
}

namespace {
FontService* gInstalled = nullptr;
}  // namespace

FontService& fonts() {
    if (gInstalled) return *gInstalled;
    static FontService fallbackService;
    return fallbackService;
}

void setFontService(FontService* service) {
    gInstalled = service;
}

ScopedFontService::ScopedFontService() : previous_(gInstalled) {
    gInstalled = &service_;
}
ScopedFontService::~ScopedFontService() {
    gInstalled = previous_;
}

}  // namespace ludmark::platform
