#include "platform/fonts.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>

#include "platform/font_list.h"
#include "platform/fonts_module.h"
#include "platform/lazy_library.h"
#include "platform/prompter.h"
#include "platform/services.h"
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

// Collects a glyph outline as path elements (font units scaled to points).
struct OutlineSink {
    OutlinePath* path;
    double scale;
    double ox, oy;
    double cx = 0, cy = 0;  // current point, points
    bool open = false;

    double X(long x) const { return ox + static_cast<double>(x) * scale; }
    double Y(long y) const { return oy + static_cast<double>(y) * scale; }
    void close() {
        if (open) path->elements.push_back({PathElement::Kind::Close});
        open = false;
    }
};

void outlineStep(void* user, int kind, const long* p) {
    auto* s = static_cast<OutlineSink*>(user);
    switch (kind) {
        case LudmarkStepMove:
            s->close();
            s->cx = s->X(p[0]);
            s->cy = s->Y(p[1]);
            s->path->elements.push_back({PathElement::Kind::Move, s->cx, s->cy});
            s->open = true;
            break;
        case LudmarkStepLine:
            s->cx = s->X(p[0]);
            s->cy = s->Y(p[1]);
            s->path->elements.push_back({PathElement::Kind::Line, s->cx, s->cy});
            break;
        case LudmarkStepConic: {
            // A quadratic segment raised to a cubic: control points at 2/3 of
            // the way from each end point to the quadratic control point.
            constexpr double k = 0.6666666666666666;
            const double qx = s->X(p[0]), qy = s->Y(p[1]);
            const double ex = s->X(p[2]), ey = s->Y(p[3]);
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
            break;
        }
        case LudmarkStepCubic:
            s->cx = s->X(p[4]);
            s->cy = s->Y(p[5]);
            s->path->elements.push_back(
                {PathElement::Kind::Curve, s->X(p[0]), s->Y(p[1]), s->X(p[2]), s->Y(p[3]), s->cx, s->cy});
            break;
        default:
            break;
    }
}

// True when the file can be opened for reading: a face a kept list names
// whose file is gone means the list is out of date.
bool opens(const std::string& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

}  // namespace

void widenBounds(std::optional<Bounds>& all, const std::optional<Bounds>& ink) {
    if (!ink) return;
    if (!all) {
        all = ink;
        return;
    }
    all->minX = std::min(all->minX, ink->minX);
    all->minY = std::min(all->minY, ink->minY);
    all->maxX = std::max(all->maxX, ink->maxX);
    all->maxY = std::max(all->maxY, ink->maxY);
}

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
    struct FaceCloser {
        void operator()(LudmarkFontFace* f) const {
            if (f != nullptr) fontsModule().close(f);
        }
    };
    bool listed = false;
    bool listedFresh = false;
    std::vector<InstalledFace> faces;
    std::set<std::string, std::less<>> seenOpening;  // files of a kept list found in place
    std::map<std::string, std::unique_ptr<LudmarkFontFace, FaceCloser>> open;  // file#index
    std::map<char32_t, std::optional<FontMatch>> fallbackFor;                  // characters the fonts lack
    std::map<std::string, FontMatch, std::less<>> added;
    // What a name and style looked up found in the list as it stands (a
    // build looks the same few names up for every character it lays out).
    std::map<std::string, const InstalledFace*, std::less<>> lookedUp;

    ~Impl() { open.clear(); }

    // The list is made on the first look-up of an installed font, from the
    // kept list when it is current; fresh forces a list through fontconfig.
    void listFaces(bool fresh = false) {
        if (listed && (!fresh || listedFresh)) return;
        listed = true;
        FontList list = listInstalledFaces(listThroughFontconfig, !fresh);
        listedFresh = list.source != FontListSource::Cache;
        faces = std::move(list.faces);
        seenOpening.clear();
        lookedUp.clear();
    }

    const InstalledFace* lookUpKept(std::string_view name, std::string_view style) {
        std::string key(name);
        key += '\0';
        key += style;
        if (const auto it = lookedUp.find(key); it != lookedUp.end()) return it->second;
        const InstalledFace* f = lookUp(name, style);
        lookedUp.emplace(std::move(key), f);
        return f;
    }

    const InstalledFace* lookUp(std::string_view name, std::string_view style) const {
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

    // The installed face whose PostScript name, full name or family is name.
    const InstalledFace* installed(std::string_view name, std::string_view style) {
        listFaces();
        const InstalledFace* f = lookUpKept(name, style);
        if (f != nullptr && !listedFresh && !seenOpening.contains(f->file)) {
            if (opens(f->file)) {
                seenOpening.insert(f->file);
            } else {
                listFaces(true);
                f = lookUpKept(name, style);
            }
        }
        return f;
    }

    LudmarkFontFace* face(const FontMatch& m) {
        const std::string key = m.file + "#" + std::to_string(m.faceIndex);
        auto it = open.find(key);
        if (it != open.end()) return it->second.get();
        const FontsModule& module = fontsModule();
        LudmarkFontFace* f = module.loaded() ? module.open(m.file.c_str(), m.faceIndex) : nullptr;
        open.emplace(key, std::unique_ptr<LudmarkFontFace, FaceCloser>(f));
        return f;
    }

    // An installed font that has the character, for text the chosen font lacks.
    std::optional<FontMatch> fallback(char32_t cp) {
        auto it = fallbackFor.find(cp);
        if (it != fallbackFor.end()) return it->second;
        std::optional<FontMatch> found;
        const FontsModule& module = fontsModule();
        if (module.loaded()) {
            module.fallback(static_cast<std::uint32_t>(cp), &found,
                            [](void* user, const char* file, int index) {
                                FontMatch m;
                                m.file = file;
                                m.faceIndex = index;
                                *static_cast<std::optional<FontMatch>*>(user) = m;
                            });
        }
        fallbackFor.emplace(cp, found);
        return found;
    }

    // The ink of a glyph in font units, kept once found; nothing for a
    // glyph without contours.
    std::map<std::pair<LudmarkFontFace*, unsigned>, std::optional<Bounds>> inkOf;
    std::optional<Bounds> glyphInk(LudmarkFontFace* f, unsigned g) {
        const auto key = std::make_pair(f, g);
        if (auto it = inkOf.find(key); it != inkOf.end()) return it->second;
        OutlinePath path;
        OutlineSink sink{&path, 1.0, 0.0, 0.0};
        long advance = 0;
        std::optional<Bounds> ink;
        if (fontsModule().glyph(f, g, &advance, &sink, outlineStep)) {
            sink.close();
            if (!path.empty()) ink = path.tightBounds();
        }
        inkOf.emplace(key, ink);
        return ink;
    }

    // Where a glyph stands in its place on a line: how far right of the
    // place it is drawn and how far it advances, points, from its own
    // advance at its scale, its ink kept `clear` inside the place on either
    // side.  A glyph of the line's font stands by that font's advance and
    // kerning; one beyond ASCII whose ink reaches past its advance (a hook,
    // a stroke over the next letter: ƈ) keeps inside it.  One taken from
    // another font stands by that font's advance, scaled as it is drawn, and
    // keeps its ink kFallbackGlyphClearance inside its place: its font's
    // bearings are made for its own neighbours, and a hook or a bar that
    // reaches past them (or a glyph wider than its step) would run into the
    // next glyph of the line's font.
    struct Place {
        double shift = 0.0;
        double advance = 0.0;
    };
    Place placeIn(LudmarkFontFace* f, unsigned g, double scale, double advance, double clear) {
        Place p{0.0, advance};
        if (const std::optional<Bounds> ink = glyphInk(f, g)) {
            p.shift = std::max(0.0, clear - ink->minX * scale);
            p.advance = std::max(advance, p.shift + ink->maxX * scale + clear);
        }
        return p;
    }
    // The place of the glyph g of face f showing cp on a line of `font`;
    // nothing where it stands as its font sets it (every ASCII character of
    // the line's font).
    std::optional<Place> placeOf(LudmarkFontFace* font, LudmarkFontFace* f, unsigned g, char32_t cp,
                                 double scale, double advance) {
        if (g == 0) return std::nullopt;
        if (f != font) return placeIn(f, g, scale, advance, kFallbackGlyphClearance);
        if (cp < 0x80) return std::nullopt;
        return placeIn(f, g, scale, advance, 0.0);
    }

    // The glyph of cp in font, or in a font that has it when font lacks it.
    std::pair<LudmarkFontFace*, unsigned> glyphFor(LudmarkFontFace* font, char32_t cp) {
        const FontsModule& module = fontsModule();
        unsigned g = module.glyphIndex(font, static_cast<std::uint32_t>(cp));
        if (g == 0) {
            if (auto fb = fallback(cp)) {
                if (LudmarkFontFace* ff = face(*fb))
                    return {ff, module.glyphIndex(ff, static_cast<std::uint32_t>(cp))};
            }
        }
        return {font, g};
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

std::vector<std::string> FontService::installedFontNames() {
    impl_->listFaces();
    std::vector<const InstalledFace*> faces;
    for (const auto& f : impl_->faces)
        if (!f.postscript.empty() && !f.families.empty()) faces.push_back(&f);
    std::stable_sort(faces.begin(), faces.end(), [](const InstalledFace* a, const InstalledFace* b) {
        return std::tie(a->families.front(), a->weight, a->slant, a->postscript) <
               std::tie(b->families.front(), b->weight, b->slant, b->postscript);
    });
    std::vector<std::string> names;
    std::set<std::string, std::less<>> seen;
    for (const InstalledFace* f : faces)
        if (seen.insert(f->postscript).second) names.push_back(f->postscript);
    return names;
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
    LudmarkFontFace* face = impl_->face(font);
    if (!face) return std::nullopt;
    const FontsModule& module = fontsModule();
    double w = 0;
    unsigned prev = 0;
    LudmarkFontFace* prevFace = nullptr;
    for (char32_t cp : cps) {
        const auto [f, g] = impl_->glyphFor(face, cp);
        const int em = module.unitsPerEm(f);
        const double scale = sizePt / static_cast<double>(em ? em : 1000);
        long kern = 0;
        if (prevFace == f && prev && g && module.kerning(f, prev, g, &kern))
            w += static_cast<double>(kern) * scale;
        long advance = 0;
        if (module.glyph(f, g, &advance, nullptr, nullptr)) {
            const double own = static_cast<double>(advance) * scale;
            const std::optional<Impl::Place> place = impl_->placeOf(face, f, g, cp, scale, own);
            w += place ? place->advance : own;
        }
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
    LudmarkFontFace* face = impl_->face(font);
    if (!face) return path;
    const FontsModule& module = fontsModule();
    double x = 0;
    unsigned prev = 0;
    LudmarkFontFace* prevFace = nullptr;
    for (char32_t cp : cps) {
        const auto [f, g] = impl_->glyphFor(face, cp);
        const int em = module.unitsPerEm(f);
        const double scale = sizePt / static_cast<double>(em ? em : 1000);
        long kern = 0;
        if (prevFace == f && prev && g && module.kerning(f, prev, g, &kern))
            x += static_cast<double>(kern) * scale;
        OutlineSink sink{&path, scale, x, 0.0};
        const std::size_t first = path.elements.size();
        long advance = 0;
        if (module.glyph(f, g, &advance, &sink, outlineStep)) {
            sink.close();
            const double own = static_cast<double>(advance) * scale;
            if (const std::optional<Impl::Place> place = impl_->placeOf(face, f, g, cp, scale, own)) {
                // Drawn in its place: the outline just read moves right.
                if (place->shift != 0.0) {
                    for (std::size_t k = first; k < path.elements.size(); ++k) {
                        PathElement& e = path.elements[k];
                        if (e.kind == PathElement::Kind::Close) continue;
                        e.x1 += place->shift;
                        if (e.kind != PathElement::Kind::Curve) continue;
                        e.x2 += place->shift;
                        e.x3 += place->shift;
                    }
                }
                x += place->advance;
            } else {
                x += own;
            }
            if (first < path.elements.size()) {
                path.elements[first].glyphStart = true;
                path.elements[first].character = cp;
            }
        }
        x += trackingPt;
        prev = g;
        prevFace = f;
    }
    return path;
}

bool FontService::hasCharacter(const FontMatch& font, char32_t character) {
    if (font.source == FontSource::BuiltIn) return false;
    LudmarkFontFace* face = impl_->face(font);
    if (!face) return false;
    return impl_->glyphFor(face, character).second != 0;
}

bool FontService::hasOwnCharacter(const FontMatch& font, char32_t character) {
    if (font.source == FontSource::BuiltIn) return false;
    LudmarkFontFace* face = impl_->face(font);
    if (!face) return false;
    return fontsModule().glyphIndex(face, static_cast<std::uint32_t>(character)) != 0;
}

const FontsModule& fontsModule() {
    static const FontsModule module = [] {
        FontsModule m;
        if (!bindOwnModule(kFontsModule, "Installed fonts are not available", [&m](void* handle) {
                bool complete = bindSymbol(handle, kFontsListSymbol, m.list);
                complete &= bindSymbol(handle, kFontsFallbackSymbol, m.fallback);
                complete &= bindSymbol(handle, kFontsOpenSymbol, m.open);
                complete &= bindSymbol(handle, kFontsCloseSymbol, m.close);
                complete &= bindSymbol(handle, kFontsUnitsPerEmSymbol, m.unitsPerEm);
                complete &= bindSymbol(handle, kFontsGlyphIndexSymbol, m.glyphIndex);
                complete &= bindSymbol(handle, kFontsKerningSymbol, m.kerning);
                complete &= bindSymbol(handle, kFontsGlyphSymbol, m.glyph);
                return complete;
            }))
            m = FontsModule{};
        return m;
    }();
    return module;
}

FontService& defaultFonts() {
    static FontService fallbackService;
    return fallbackService;
}

FontService& fonts() {
    FontService* installed = platformServices().fonts;
    return installed ? *installed : defaultFonts();
}

}  // namespace ludmark::platform
