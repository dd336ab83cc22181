#include "render/builtin_outlines.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/utf8.h"
#include "render/colour_ops.h"
#include "render/font_text.h"
#include "render/glyph_drawing.h"
#include "render/ink_tracker.h"
#include "render/outline_paths.h"
#include "render/primitives.h"
#include "render/render_state.h"
#include "render/sink.h"
#include "shell/text_buffer.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"
#include "symbology/core/export_kinds.h"
#include "symbology/core/glyph_string.h"
#include "symbology/core/units.h"

namespace ludmark {

namespace {

// The em of the main set in glyph units.
constexpr double kMainEm = 7056.0;

// OCR-B standing in for a built-in set: its em as a fraction of the set's em
// and its origin (in set ems), chosen so that the OCR-B digit zero (x 113 to
// 613, y -14 to 773 per 1000) is as tall as the set's own zero and shares its
// centre line and its baseline.
struct StandIn {
    double scale, dx, dy;
};
constexpr StandIn standInFor(double left, double right, double bottom, double top, double em) {
    const double scale = (top - bottom) / em / 0.787;
    return {scale, (left + right) / 2.0 / em - 0.363 * scale, bottom / em + 0.014 * scale};
}
constexpr std::string_view kStandInFont = "OCRB";
constexpr StandIn kMainStandIn = standInFor(581, 3887, 657, 6108, kMainEm);  // the light zero
constexpr StandIn kSquaredStandIn = standInFor(43, 589, 0, 858, 841);        // the squared zero

// The OCR-B outline of a character in the place of a character of a set
// whose em is emPt points, moved right by originX points.  (A character
// OCR-B lacks comes from an installed font that has it.)
platform::OutlinePath standIn(platform::FontService& service, const StandIn& in, char32_t character,
                              double emPt, double originX) {
    // Without OCR-B (and without its substitute) the font found is a built-in
    // one, which the service does not draw: no outline rather than a stand-in
    // for the stand-in.
    const platform::FontMatch font = service.findForDrawing(kStandInFont);
    std::string text;
    platform::appendUtf8(text, character);
    platform::OutlinePath path = service.lineOutline(font, text, emPt * in.scale, 0.0);
    const double dx = originX + in.dx * emPt;
    const double dy = in.dy * emPt;
    for (platform::PathElement& e : path.elements) {
        e.x1 += dx;
        e.y1 += dy;
        e.x2 += dx;
        e.y2 += dy;
        e.x3 += dx;
        e.y3 += dy;
    }
    return path;
}

// The advance, points, of a character the stand-in font lacks, drawn from
// an installed font that has it: that font's own advance at the scale the
// stand-in draws it, widened where its ink would stand near its neighbours
// (FontService::advanceWidth).  Nothing where the stand-in font has the
// character, or no font has it: it takes one cell, as the set's own
// characters do.
std::optional<double> otherFontAdvance(platform::FontService& service, const StandIn& in, char32_t character,
                                       double emPt) {
    const platform::FontMatch font = service.findForDrawing(kStandInFont);
    if (service.hasOwnCharacter(font, character) || !service.hasCharacter(font, character))
        return std::nullopt;
    std::string text;
    platform::appendUtf8(text, character);
    return service.advanceWidth(font, text, emPt * in.scale);
}

// A stand-in written at the origin of a built-in character (1/100000 pt),
// the em of the set being emPt points.
void writeStandIn(const StandIn& in, char32_t character, double emPt, std::int64_t ox, std::int64_t oy) {
    const platform::OutlinePath path = standIn(platform::fonts(), in, character, emPt, 0.0);
    if (!path.empty())
        epsPath(path, 0, static_cast<double>(ox) / 100000.0, static_cast<double>(oy) / 100000.0);
}

constexpr std::int32_t kM = kGlyphMove;
constexpr std::int32_t kL = kGlyphLine;
constexpr std::int32_t kC = kGlyphCurve;
constexpr std::int32_t kZ = kGlyphEnd;

// A built-in outline as a font path in points: scaled by unitsToPoints and
// moved right by originX points.
platform::OutlinePath opsPath(std::span<const std::int32_t> ops, double unitsToPoints, double originX) {
    using platform::PathElement;
    platform::OutlinePath path;
    auto px = [&](std::int32_t v) { return originX + v * unitsToPoints; };
    auto py = [&](std::int32_t v) { return v * unitsToPoints; };
    for (std::size_t i = 0; i < ops.size();) {
        PathElement e;
        switch (ops[i]) {
            case kGlyphMove:
            case kGlyphLine:
                if (i + 2 >= ops.size()) return path;
                e.kind = ops[i] == kGlyphMove ? PathElement::Kind::Move : PathElement::Kind::Line;
                e.x1 = px(ops[i + 1]);
                e.y1 = py(ops[i + 2]);
                i += 3;
                break;
            case kGlyphCurve:
                if (i + 6 >= ops.size()) return path;
                e.kind = PathElement::Kind::Curve;
                e.x1 = px(ops[i + 1]);
                e.y1 = py(ops[i + 2]);
                e.x2 = px(ops[i + 3]);
                e.y2 = py(ops[i + 4]);
                e.x3 = px(ops[i + 5]);
                e.y3 = py(ops[i + 6]);
                i += 7;
                break;
            default:
                e.kind = PathElement::Kind::Close;
                ++i;
                break;
        }
        path.elements.push_back(e);
    }
    return path;
}

struct GeneratedGlyph {
    GlyphSet set;
    int byte;
    int variant;
    const std::int32_t* ops;
    std::size_t size;
};

// The hand-drawn outlines the rest of the set is matched to.
constexpr std::int32_t kHyphen[] = {kM,   544, 3110, kL,   3392, 3110, kL,   3392,
                                    2528, kL,  544,  2528, kL,   544,  3110, kZ};
constexpr std::int32_t kZeroLight[] = {
    kM,   2257, 6107, kC,   3297, 6108, 3863, 5782, 3875, 3394, kC,   3887, 1055, 3317, 678,  2257,
    657,  kC,   1171, 635,  600,  1089, 591,  3394, kC,   581,  5766, 1177, 6106, 2257, 6107, kZ,
    kM,   2256, 1352, kC,   3057, 1348, 3231, 1846, 3216, 3353, kC,   3198, 5088, 2957, 5394, 2255,
    5409, kC,   1479, 5426, 1267, 5000, 1246, 3320, kC,   1227, 1848, 1567, 1354, 2256, 1352, kZ};
constexpr std::int32_t kRightIndicator[] = {kM,   811, 1239, kL,   3735, 3361, kL,  818, 5477, kL,   821,
                                            6132, kL,  4623, 3396, kL,   825,  591, kL,  811,  1239, kZ};
constexpr std::int32_t kRightIndicatorAlt[] = {kM, 2271, 6090, kL, 2271, 5349, kL, 4197, 3344, kL, 2271, 1332,
                                               kL, 2271, 591,  kL, 4908, 3344, kL, 2271, 6090, kZ};
constexpr std::int32_t kLeftIndicator[] = {kM,   3807, 591, kL,   9,  3396, kL,   3811, 6132, kL,  3825,
                                           5458, kL,   964, 3377, kL, 3802, 1306, kL,   3807, 591, kZ};
constexpr std::int32_t kLeftIndicatorAlt[] = {kM,   2662, 6121, kL,   0,  3360, kL,   2662, 591,  kL,   2662,
                                              1329, kL,   717,  3360, kL, 2662, 5383, kL,   2662, 6121, kZ};
constexpr std::int32_t kSquaredZero[] = {kM,  589, 63,  kL,  531, 0,   kL,  118, 0,   kC,  98, 11,  83,  21,
                                         70,  32,  kC,  61,  41,  52,  52,  43,  67,  kL,  43, 778, kC,  43,
                                         794, 47,  808, 56,  824, kC,  65,  839, 76,  850, 90, 858, kL,  519,
                                         858, kC,  542, 847, 565, 829, 589, 804, kL,  589, 63, kZ,  kM,  482,
                                         108, kL,  482, 744, kL,  149, 744, kL,  149, 108, kL, 482, 108, kZ};

#include "render/builtin_outlines_data.inc"

std::span<const std::int32_t> fixedGlyph(GlyphSet set, unsigned char byte, int variant) {
    if (set == GlyphSet::Main) {
        switch (byte) {
            case '-':
                return kHyphen;
            case '0':
                if (variant == 0) return kZeroLight;
                break;
            case '<':
                return variant ? std::span<const std::int32_t>(kRightIndicatorAlt) : kRightIndicator;
            case '>':
                return variant ? std::span<const std::int32_t>(kLeftIndicatorAlt) : kLeftIndicator;
            default:
                break;
        }
    }
    if (set == GlyphSet::Squared && byte == '0') return kSquaredZero;
    return {};
}

std::span<const std::int32_t> generatedGlyph(GlyphSet set, unsigned char byte, int variant) {
    for (const GeneratedGlyph& g : kGeneratedGlyphs)
        if (g.set == set && g.byte == byte && g.variant == variant) return {g.ops, g.size};
    return {};
}

std::int32_t contourCount(std::span<const std::int32_t> ops) {
    std::int32_t n = 0;
    for (std::size_t i = 0; i < ops.size();) {
        switch (ops[i]) {
            case kGlyphMove:
            case kGlyphLine:
                i += 3;
                break;
            case kGlyphCurve:
                i += 7;
                break;
            default:
                ++n;
                ++i;
                break;
        }
    }
    return n;
}

bool compoundDialect() {
    return (ds.ill >= VectorDialect::kIllustrator3 || ds.ill == VectorDialect::kIlyt) &&
           ds.ill != VectorDialect::kPdf;
}

// The text of a contour's path records at one origin and scale, kept once
// written.  A batch run draws the same characters at the same places file
// after file (the digits of an EAN-13 stand at 13 fixed origins), so the
// text is formatted once and copied after; each line is the one pmoveto,
// plineto or pcurveto writes for the same record (outlineLineText), so the
// output is byte for byte the same.  The records live in the built-in tables
// for the whole run: their address names them.
class ContourTexts {
   public:
    void write(const std::int32_t* records, std::size_t size, std::int64_t ox, std::int64_t oy) {
        const Key key{records, size, ox, oy, std::bit_cast<std::uint64_t>(rs.globHeight)};
        auto found = texts_.find(key);
        if (found == texts_.end()) {
            // Far above what one layout takes; past it the memo starts afresh.
            if (bytes_ > kLimit) texts_.clear(), bytes_ = 0;
            found = texts_.emplace(key, Entry{format(records, size, ox, oy)}).first;
            bytes_ += found->second.text.size();
        }
        Entry& entry = found->second;
        if (rs.ink) {
            // A contour is filled: the extent of its points is all the ink
            // tracker needs of it, kept with its text.
            if (!entry.extentKnown) {
                InkTracker points;
                InkTracker* const outer = std::exchange(rs.ink, &points);
                inkRecords(records, size, ox, oy);
                points.fill();
                rs.ink = outer;
                entry.extent = points.ink();
                entry.extentKnown = true;
            }
            rs.ink->addFilledPoints(entry.extent);
        }
        emitText(entry.text);
    }

   private:
    static constexpr std::size_t kLimit = 16u << 20;
    struct Entry {
        std::string text;
        ItemInk extent{};
        bool extentKnown = false;
    };
    struct Key {
        const std::int32_t* records;
        std::size_t size;
        std::int64_t ox, oy;
        std::uint64_t scale;  // the bits of rs.globHeight
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            std::uint64_t h = 0x9E3779B97F4A7C15ULL;
            auto mix = [&h](std::uint64_t v) {
                h = (h ^ v) * 0xBF58476D1CE4E5B9ULL;
                h ^= h >> 31;
            };
            mix(reinterpret_cast<std::uintptr_t>(k.records));
            mix(k.size);
            mix(static_cast<std::uint64_t>(k.ox));
            mix(static_cast<std::uint64_t>(k.oy));
            mix(k.scale);
            return static_cast<std::size_t>(h);
        }
    };

    // The lines format() writes, told to the ink tracker.
    static void inkRecords(const std::int32_t* records, std::size_t size, std::int64_t ox, std::int64_t oy) {
        for (std::size_t i = 0; i < size;) {
            const bool curve = records[i] == kGlyphCurve;
            const int count = curve ? 6 : 2;
            const char op = curve ? 'c' : records[i] == kGlyphMove ? 'm' : 'l';
            if (i + 1 + static_cast<std::size_t>(count) > size) break;
            std::int64_t g[6] = {};
            for (int k = 0; k < count; ++k) g[k] = records[i + 1 + static_cast<std::size_t>(k)];
            inkOutlineLine(op, g, count, ox, oy);
            i += 1 + static_cast<std::size_t>(count);
        }
    }

    static std::string format(const std::int32_t* records, std::size_t size, std::int64_t ox,
                              std::int64_t oy) {
        std::string text;
        char line[kOutlineLineMax];
        for (std::size_t i = 0; i < size;) {
            const bool curve = records[i] == kGlyphCurve;
            const int count = curve ? 6 : 2;
            const char op = curve ? 'c' : records[i] == kGlyphMove ? 'm' : 'l';
            if (i + 1 + static_cast<std::size_t>(count) > size) break;
            std::int64_t g[6] = {};
            for (int k = 0; k < count; ++k) g[k] = records[i + 1 + static_cast<std::size_t>(k)];
            text.append(line, outlineLineText(line, op, g, count, ox, oy));
            i += 1 + static_cast<std::size_t>(count);
        }
        return text;
    }

    std::unordered_map<Key, Entry, KeyHash> texts_;
    std::size_t bytes_ = 0;
};

ContourTexts contourTexts;

// Writes a glyph at the origin: the bar ink, the contours (counters painted
// white over the outer shape in the dialects without compound paths, a
// compound path in the others, subpaths of one path in PDF).  whiteOnce: the
// white colour is written after the first contour only (the main-set "8").
void writeGlyph(std::span<const std::int32_t> ops, std::int64_t ox, std::int64_t oy, bool whiteOnce,
                DrawnSet set, unsigned char byte) {
    if (ops.empty()) return;
    logDrawnGlyph(set, byte);
    const std::int32_t contours = contourCount(ops);
    doColour(3);
    const bool compound = contours > 1 && compoundDialect();
    if (compound) {
        if (rs.ink) rs.ink->beginCompound();
        emit("*u\r");
    }
    std::int32_t done = 0;
    for (std::size_t i = 0; i < ops.size();) {
        switch (ops[i]) {
            case kGlyphMove:
            case kGlyphLine:
            case kGlyphCurve: {
                // The path records up to the contour's end, written at once.
                std::size_t end = i;
                while (end < ops.size() &&
                       (ops[end] == kGlyphMove || ops[end] == kGlyphLine || ops[end] == kGlyphCurve))
                    end += ops[end] == kGlyphCurve ? 7 : 3;
                end = std::min(end, ops.size());
                contourTexts.write(ops.data() + i, end - i, ox, oy);
                i = end;
                break;
            }
            default:
                ++done;
                ++i;
                if (done < contours) {
                    if (ds.ill == VectorDialect::kPdf) {
                        if (rs.ink) rs.ink->closePath();
                        emit("h\r");
                    } else
                        pfill();
                    if (ds.ill < VectorDialect::kIllustrator3 && (!whiteOnce || done == 1)) pcolourwhite();
                } else {
                    pfill();
                }
                break;
        }
    }
    if (compound) {
        if (rs.ink) rs.ink->endCompound();
        emit("*U\r");
    }
}

int mainVariant(unsigned char byte) {
    if (byte >= '0' && byte <= '9') return rs.bol == 1 ? 1 : 0;
    if (byte == '<' || byte == '>') return (ds.barco & 1) ? 1 : 0;
    return 0;
}

// The font route of getCharacterOut: one character from the installed font,
// with the corrections that sit its glyphs on the built-in characters' line
// (none where `corrected` is false).  Only placed here: drawn or measured by
// the callers.
CharacterPlan fontCharacter(std::string_view font, unsigned char ch, std::int64_t x, std::int64_t y,
                            bool corrected = true) {
    const double s = ds.Siz / 100.0;
    double dx = 0.0;
    double dy = 0.0;
    double k = 2.0;
    CharacterPlan plan;
    const bool retailCode = isOneOf(
        ds.code, {CodeType::kEan13, CodeType::kBook, CodeType::kIssn, CodeType::kEan8, CodeType::kUpcA});
    if (font == "OCRA") {
        plan.advance = 2722;
    } else {
        if (font.substr(0, 9) == "Helvetica") k = retailCode ? 3.0 : 4.0;
        if (corrected) {
            switch (ch) {
                case '7':
                    if (!retailCode) dy = 0.25 * s;
                    break;
                case 'S':
                    dx = -0.5 * s;
                    if (!retailCode) dy = -0.25 * s;
                    break;
                case 'B':
                    if (retailCode) dx = -0.25 * s;
                    break;
                case '-':
                    dx = 0.25 * s;
                    if (!(ds.code == CodeType::kUpcA && ds.variation1 >= UpcAVariation::kNdc532 &&
                          ds.variation1 <= UpcAVariation::kNdc55))
                        dy = 5.0 * s;
                    break;
                default:
                    break;
            }
        }
    }
    const double size = rs.gCtexsizeX;
    const double X = static_cast<double>(x) / 100000.0;
    double Y = static_cast<double>(y) / 100000.0 + ds.gBaseAdjust;
    Y -= ds.code == CodeType::kItf ? size * 1.5 : size * 3.0;
    plan.kind = CharacterPlan::Kind::Font;
    plan.font = std::string(font);
    // The heavy digits (the digit plus 126) are bar-font codes; any other font
    // draws them as the plain digit rather than dropping them.
    plan.byte = static_cast<unsigned char>(ch >= 174 && ch <= 183 ? ch - 126 : ch);
    plan.sizePt = 10.0 * size;
    plan.x = X + dx;
    plan.y = k * s + Y + dy;
    if (ch == 'M') plan.advance = 3122;
    if ((ch == '(' || ch == ')') && font != "OCRB") plan.advance = 1320;
    return plan;
}

}  // namespace

std::span<const std::int32_t> builtinGlyph(GlyphSet set, unsigned char byte, int variant) {
    auto g = fixedGlyph(set, byte, variant);
    if (g.empty()) g = generatedGlyph(set, byte, variant);
    if (g.empty() && variant != 0) g = builtinGlyph(set, byte, 0);
    return g;
}

namespace {

// The font of the line being drawn: fontAbove while the text above is drawn,
// else fontBelow.  A NUL is stored in that global right after the name.
std::string lineFont() {
    unsigned char* pfont = rs.tabov != 0 ? ds.fontAbove : ds.fontBelow;
    pfont[pfont[0] < kTextSize - 1 ? pfont[0] + 1 : kTextSize - 1] = '\0';
    return std::string(pstrView({pfont, kTextSize}));
}

bool isBarFont(std::string_view font) {
    return font == pstrView(ds.barFont) || font == "LudmarkAB";
}

// The origin of a main-set character drawn at (x, y): the baseline offset,
// the set's left bearing and the lift over a line above the text.
void mainOrigin(std::int64_t& x, std::int64_t& y) {
    const double size = rs.gCtexsizeX;
    y = trunc64(static_cast<double>(y) + ds.gBaseAdjust * 100000.0);
    x = trunc64(static_cast<double>(x) - 48505.0 * size);
    if (ds.line != 0.0 && aboveHumansMode() == 0) y = trunc64(static_cast<double>(y) + size / 2.0 * 83720.0);
}

CharacterPlan glyphPlan(std::span<const std::int32_t> glyph, GlyphSet set, unsigned char byte, std::int64_t x,
                        std::int64_t y) {
    CharacterPlan plan;
    plan.kind = glyph.empty() ? CharacterPlan::Kind::None : CharacterPlan::Kind::Glyph;
    plan.glyph = glyph;
    plan.set = set;
    plan.byte = byte;
    plan.ox = x;
    plan.oy = y;
    return plan;
}

CharacterPlan standInPlan(GlyphSet set, unsigned char byte, std::int64_t x, std::int64_t y) {
    CharacterPlan plan;
    plan.kind = CharacterPlan::Kind::StandIn;
    plan.set = set;
    plan.byte = byte;
    plan.emPt = 10.0 * rs.gCtexsizeX;
    plan.ox = x;
    plan.oy = y;
    return plan;
}

const StandIn& standInOf(GlyphSet set) {
    return set == GlyphSet::Squared ? kSquaredStandIn : kMainStandIn;
}

// The tight bounds of a built-in outline in glyph units, kept once found: a
// batch run measures the same few characters file after file.
platform::Bounds glyphUnitBounds(std::span<const std::int32_t> ops) {
    struct Known {
        const std::int32_t* ops = nullptr;
        platform::Bounds bounds;
    };
    static std::array<Known, 256> known;  // by the outline's address
    Known& slot = known[(reinterpret_cast<std::uintptr_t>(ops.data()) * 0x9E3779B97F4A7C15ULL) >> 56];
    if (slot.ops != ops.data()) slot = {ops.data(), opsPath(ops, 1.0, 0.0).tightBounds()};
    return slot.bounds;
}

// The one-byte text of a planned font character.
std::string_view planText(const CharacterPlan& plan) {
    if (plan.character != 0) return plan.utf8;
    return plan.byte == 0 ? std::string_view()
                          : std::string_view(reinterpret_cast<const char*>(&plan.byte), 1);
}

// The ink of a font's or a stand-in's character at the origin, kept once
// found: the searches for a refusal's limits lay out the same few characters
// at the same sizes build after build, and outlining each again took most of
// their time.  The key holds everything the outline is made from (the font
// drawn, its service, the text, the size, the tracking in force); the kept
// inks are dropped when there are many.
class KnownInks {
   public:
    const std::optional<platform::Bounds>* find(const std::string& key) const {
        const auto it = inks_.find(key);
        return it == inks_.end() ? nullptr : &it->second;
    }
    void keep(std::string key, const std::optional<platform::Bounds>& ink) {
        if (inks_.size() >= kMost) inks_.clear();
        inks_.emplace(std::move(key), ink);
    }

   private:
    static constexpr std::size_t kMost = 1 << 14;
    std::unordered_map<std::string, std::optional<platform::Bounds>> inks_;
};
KnownInks& knownInks() {
    static KnownInks known;
    return known;
}

void appendKeyPart(std::string& key, const void* p, std::size_t n) {
    key.append(static_cast<const char*>(p), n);
}
template <class T>
void appendKeyPart(std::string& key, const T& v) {
    appendKeyPart(key, &v, sizeof v);
}
void appendKeyText(std::string& key, std::string_view text) {
    appendKeyPart(key, text.size());
    key.append(text);
}

// The ink of `path` at the origin; nothing for an empty path.
std::optional<platform::Bounds> pathInk(const platform::OutlinePath& path) {
    if (path.empty()) return std::nullopt;
    return path.tightBounds();
}

std::optional<platform::Bounds> fontInkAtOrigin(const CharacterPlan& plan) {
    platform::FontService& service = platform::fonts();
    const platform::FontMatch match = service.findForDrawing(plan.font);
    std::string key = "F";
    appendKeyPart(key, &service);
    appendKeyText(key, match.file);
    appendKeyText(key, match.postScriptName);
    appendKeyPart(key, match.faceIndex);
    appendKeyPart(key, match.source);
    appendKeyText(key, planText(plan));
    appendKeyPart(key, plan.sizePt);
    appendKeyPart(key, ds.strip_extra);
    appendKeyPart(key, ds.gTrackAdjust);
    if (const auto* known = knownInks().find(key)) return *known;
    const std::optional<platform::Bounds> ink = pathInk(pathForString(planText(plan), match, plan.sizePt));
    knownInks().keep(std::move(key), ink);
    return ink;
}

std::optional<platform::Bounds> standInInkAtOrigin(const CharacterPlan& plan) {
    platform::FontService& service = platform::fonts();
    const char32_t character = plan.character != 0 ? plan.character : plan.byte;
    std::string key = "S";
    appendKeyPart(key, &service);
    appendKeyPart(key, plan.set);
    appendKeyPart(key, character);
    appendKeyPart(key, plan.emPt);
    if (const auto* known = knownInks().find(key)) return *known;
    const std::optional<platform::Bounds> ink =
        pathInk(standIn(service, standInOf(plan.set), character, plan.emPt, 0.0));
    knownInks().keep(std::move(key), ink);
    return ink;
}

}  // namespace

CharacterPlan characterPlan(unsigned char c, std::int64_t x, std::int64_t y) {
    const std::string font = lineFont();
    const bool barFont = isBarFont(font);
    const bool indicator = c == '<' || c == '>';
    if (!barFont && !codeType(ds.code).builtinText && !indicator) return fontCharacter(font, c, x, y);

    const double s = ds.Siz / 100.0;
    if (!barFont && indicator) y = trunc64(static_cast<double>(y) - 100000.0 * s);
    mainOrigin(x, y);
    const auto glyph = builtinGlyph(GlyphSet::Main, c, mainVariant(c));
    // A character the set has no glyph for at all (a letter typed into a
    // retail layout's add-on field): OCR-B shows it rather than nothing.
    if (glyph.empty() && builtinStandsIn(c)) return standInPlan(GlyphSet::Main, c, x, y);
    CharacterPlan plan = glyphPlan(glyph, GlyphSet::Main, c, x, y);
    plan.whiteOnce = c == '8';
    plan.advance = c == 'M' ? 3122 : 0;
    return plan;
}

CharacterPlan squaredCharacterPlan(unsigned char c, std::int64_t x, std::int64_t y) {
    y = trunc64(static_cast<double>(y) + ds.gBaseAdjust * 100000.0);
    CharacterPlan plan = glyphPlan(builtinGlyph(GlyphSet::Squared, c, 0), GlyphSet::Squared, c, x, y);
    plan.advance = 2910;
    return plan;
}

CharacterPlan textCharacterPlan(unsigned char c, std::int64_t x, std::int64_t y, bool squared,
                                bool ownAdvances) {
    if (squared) {
        if (!builtinGlyph(GlyphSet::Squared, c, 0).empty() || c <= ' ' || c >= 127)
            return squaredCharacterPlan(c, x, y);
        y = trunc64(static_cast<double>(y) + ds.gBaseAdjust * 100000.0);
        CharacterPlan plan = standInPlan(GlyphSet::Squared, c, x, y);
        plan.advance = 2910;
        return plan;
    }
    const std::string font = lineFont();
    if (!isBarFont(font) && !codeType(ds.code).builtinText) {
        // "<" and ">" are characters of the text here, not the light-margin marks.
        if (c == '<' || c == '>' || ownAdvances) return fontCharacter(font, c, x, y, !ownAdvances);
        return characterPlan(c, x, y);
    }
    if (!builtinStandsIn(c)) return characterPlan(c, x, y);
    mainOrigin(x, y);
    return standInPlan(GlyphSet::Main, c, x, y);
}

CharacterPlan wideTextCharacterPlan(char32_t character, std::int64_t x, std::int64_t y, bool squared,
                                    bool ownAdvances) {
    if (character < 128)
        return textCharacterPlan(static_cast<unsigned char>(character), x, y, squared, ownAdvances);
    // Laid out as a letter without corrections of its own ('a'), drawn as
    // the character.
    CharacterPlan plan;
    if (squared) {
        y = trunc64(static_cast<double>(y) + ds.gBaseAdjust * 100000.0);
        plan = standInPlan(GlyphSet::Squared, 'a', x, y);
        plan.advance = 2910;
    } else {
        plan = textCharacterPlan('a', x, y, false, ownAdvances);
    }
    plan.byte = 0;
    plan.character = character;
    platform::appendUtf8(plan.utf8, character);
    // A character the stand-in (or the text's font) lacks is drawn from a
    // font that has it, and advances as that font sets it: a cell is too
    // narrow for many (a face, a wide Greek or Latin letter).
    platform::FontService& service = platform::fonts();
    std::optional<double> own;
    if (plan.kind == CharacterPlan::Kind::StandIn) {
        own = otherFontAdvance(service, standInOf(plan.set), character, plan.emPt);
    } else if (plan.kind == CharacterPlan::Kind::Font) {
        const platform::FontMatch font = service.findForDrawing(plan.font);
        if (!service.hasOwnCharacter(font, character) && service.hasCharacter(font, character))
            own = service.advanceWidth(font, plan.utf8, plan.sizePt);
    }
    if (own && rs.gCtexsizeX > 0.0)
        plan.advance = static_cast<std::int32_t>(std::ceil(*own * kMicronsPerPoint / rs.gCtexsizeX));
    return plan;
}

void drawCharacterPlan(const CharacterPlan& plan) {
    switch (plan.kind) {
        case CharacterPlan::Kind::Font:
            drawOutlineText(plan.font.c_str(), planText(plan).data(),
                            static_cast<std::int32_t>(planText(plan).size()), 0, plan.sizePt, plan.x, plan.y);
            break;
        case CharacterPlan::Kind::Glyph:
            writeGlyph(plan.glyph, plan.ox, plan.oy, plan.whiteOnce,
                       plan.set == GlyphSet::Squared ? DrawnSet::Squared : DrawnSet::Main, plan.byte);
            break;
        case CharacterPlan::Kind::StandIn:
            writeStandIn(standInOf(plan.set), plan.character != 0 ? plan.character : plan.byte, plan.emPt,
                         plan.ox, plan.oy);
            break;
        case CharacterPlan::Kind::None:
            break;
    }
}

std::optional<platform::Bounds> characterPlanInk(const CharacterPlan& plan) {
    platform::Bounds b;
    double dx = 0.0, dy = 0.0;
    switch (plan.kind) {
        case CharacterPlan::Kind::Font: {
            const std::optional<platform::Bounds> ink = fontInkAtOrigin(plan);
            if (!ink) return std::nullopt;
            b = *ink;
            dx = plan.x;
            dy = plan.y;
            break;
        }
        case CharacterPlan::Kind::Glyph: {
            const platform::Bounds u = glyphUnitBounds(plan.glyph);
            b = {u.minX * rs.globHeight, u.minY * rs.globHeight, u.maxX * rs.globHeight,
                 u.maxY * rs.globHeight};
            dx = static_cast<double>(plan.ox) / 100000.0;
            dy = static_cast<double>(plan.oy) / 100000.0;
            break;
        }
        case CharacterPlan::Kind::StandIn: {
            const std::optional<platform::Bounds> ink = standInInkAtOrigin(plan);
            if (!ink) return std::nullopt;
            b = *ink;
            dx = static_cast<double>(plan.ox) / 100000.0;
            dy = static_cast<double>(plan.oy) / 100000.0;
            break;
        }
        case CharacterPlan::Kind::None:
            return std::nullopt;
    }
    b.minX += dx;
    b.maxX += dx;
    b.minY += dy;
    b.maxY += dy;
    return b;
}

std::int32_t getCharacterOut(const unsigned char* ch, std::int64_t x, std::int64_t y) {
    if (!ch) return 0;
    ds.gCtexsize = rs.gCtexsizeX;
    const CharacterPlan plan = characterPlan(*ch, x, y);
    drawCharacterPlan(plan);
    return plan.advance;
}

std::int32_t getTextCharacterOut(const unsigned char* ch, std::int64_t x, std::int64_t y, bool squared) {
    if (!ch) return 0;
    ds.gCtexsize = rs.gCtexsizeX;
    const CharacterPlan plan = textCharacterPlan(*ch, x, y, squared);
    drawCharacterPlan(plan);
    return plan.advance;
}

bool builtinShowsItself(unsigned char byte) {
    return (byte >= '0' && byte <= '9') || byte == '-';
}

bool builtinStandsIn(unsigned char byte) {
    return byte > ' ' && byte < 127 && !builtinShowsItself(byte);
}

platform::OutlinePath standInOutline(platform::FontService& service, unsigned char byte, double sizePt,
                                     double originX) {
    return standIn(service, kMainStandIn, byte, sizePt, originX);
}

platform::OutlinePath builtinTextOutline(platform::FontService& service, unsigned char byte, double sizePt,
                                         double originX) {
    if (builtinStandsIn(byte)) return standInOutline(service, byte, sizePt, originX);
    return builtinFontOutline(byte, sizePt / kMainEm, originX);
}

void setDrawnGlyphLog(std::vector<DrawnGlyph>* log) {
    rs.gDrawnLog = log;
}

void logDrawnGlyph(DrawnSet set, char32_t code) {
    if (rs.gDrawnLog) rs.gDrawnLog->push_back({set, code});
}

std::int32_t getCharacterOut2(const unsigned char* ch, std::int64_t x, std::int64_t y) {
    ds.gCtexsize = rs.gCtexsizeX;
    if (ch) drawCharacterPlan(squaredCharacterPlan(*ch, x, y));
    return 2910;
}

std::int32_t getCharacterOutPeacock(const unsigned char* ch, std::int64_t x, std::int64_t y) {
    ds.gCtexsize = rs.gCtexsizeX;
    if (ch && (*ch == 'P' || *ch == 'S'))
        writeGlyph(builtinGlyph(GlyphSet::Margin, *ch, 0), x, y, false, DrawnSet::Margin, *ch);
    return 2910;
}

int drawHGauge(std::int32_t n, std::int64_t x, std::int64_t y) {
    const std::int64_t w = 50 * (static_cast<std::int64_t>(n) + 1);
    doColour(3);
    pmoveto(2310 - w, 7077, x, y);
    const std::int64_t pts[][2] = {{2310 - w, 3910}, {2310 + w, 3910}, {2310 + w, 7077}, {3210 + w, 7077},
                                   {3210 + w, 0},    {2310 + w, 0},    {2310 + w, 2910}, {2310 - w, 2910},
                                   {2310 - w, 0},    {1410 - w, 0},    {1410 - w, 7077}, {2310 - w, 7077}};
    for (const auto& p : pts) plineto(p[0], p[1], x, y);
    pfill();
    return 0;
}

double builtinFontAdvance(unsigned char byte) {
    // Text in the bar font shows its characters one cell each, the blank too,
    // as the lines laid out a character at a time place them.
    if (byte >= ' ' && byte < 127) return 2310.0;
    if (!builtinGlyph(GlyphSet::Main, byte, 0).empty()) return 2310.0;
    const std::int32_t w = charToWidth(byte);
    return static_cast<double>(w < 0 ? -w : w);
}

platform::OutlinePath builtinFontOutline(unsigned char byte, double unitsToPoints, double originX) {
    return opsPath(builtinGlyph(GlyphSet::Main, byte, 0), unitsToPoints, originX);
}

namespace {

// The matrix font "Datamatrix": 'e' + 8 x top + 4 x second + 2 x third +
// bottom module, one column of four 1000 µm modules (at 10 pt) a glyph.
bool isNibble(const platform::FontMatch& font, unsigned char c) {
    return font.postScriptName == "Datamatrix" && c >= 'e' && c <= 't';
}

double builtInAdvance(const platform::FontMatch& font, unsigned char c) {
    return isNibble(font, c) ? 1000.0 : builtinFontAdvance(c);
}

void appendNibble(platform::OutlinePath& path, unsigned char c, double module, double x) {
    const int v = c - 'e';
    for (int j = 0; j < 4; ++j) {
        if ((v & (1 << j)) == 0) continue;  // bit 1 is the bottom module
        const double y0 = j * module, y1 = y0 + module;
        using K = platform::PathElement::Kind;
        // Clockwise, as the outer contours of the built-in characters.
        path.elements.push_back({K::Move, x, y0, 0, 0, 0, 0, j == 0 || (v & ((1 << j) - 1)) == 0});
        path.elements.push_back({K::Line, x, y1});
        path.elements.push_back({K::Line, x + module, y1});
        path.elements.push_back({K::Line, x + module, y0});
        path.elements.push_back({K::Line, x, y0});
        path.elements.push_back({K::Close});
    }
}

}  // namespace

namespace {

// Every character of text in the bar font takes one cell (2310 µm at 10 pt).
constexpr double kCellAdvance = 2310.0;

// The bytes of the character of text in a built-in font at pos, with the
// character: a well-formed UTF-8 character of U+00A0 and up (none of them a
// glyph of the main set: OCR-B stands in), else the one byte.
std::size_t builtinTextCharacterLength(std::string_view text, std::size_t pos, char32_t& character) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    character = lead;
    if (lead < 0xC2) return 1;
    char32_t cp = 0;
    const std::size_t n = platform::decodeUtf8(text, pos, cp);
    if (n < 2 || cp < 0xA0) return 1;
    character = cp;
    return n;
}

// The key of a text laid out in an installed font: everything its outline
// and advance are made from.
std::string installedTextKey(char kind, const platform::FontService& service, const platform::FontMatch& font,
                             std::string_view text, double sizePt, double trackingPt) {
    std::string key(1, kind);
    appendKeyPart(key, &service);
    appendKeyText(key, font.file);
    appendKeyPart(key, font.faceIndex);
    appendKeyText(key, text);
    appendKeyPart(key, sizePt);
    appendKeyPart(key, trackingPt);
    return key;
}

// The outlines and advances of texts in installed fonts, kept once laid out:
// a build measures its header and text lines, then draws them, and the
// searches for a refusal's limits do both build after build.  Dropped when
// they hold many outline elements.
class KnownLines {
   public:
    const platform::OutlinePath* path(const std::string& key) const {
        const auto it = paths_.find(key);
        return it == paths_.end() ? nullptr : &it->second;
    }
    void keep(std::string key, const platform::OutlinePath& path) {
        if (elements_ + path.elements.size() > kMostElements || paths_.size() >= kMostTexts) {
            paths_.clear();
            elements_ = 0;
        }
        elements_ += path.elements.size();
        paths_.emplace(std::move(key), path);
    }
    const std::optional<double>* width(const std::string& key) const {
        const auto it = widths_.find(key);
        return it == widths_.end() ? nullptr : &it->second;
    }
    void keep(std::string key, const std::optional<double>& width) {
        if (widths_.size() >= kMostTexts) widths_.clear();
        widths_.emplace(std::move(key), width);
    }

   private:
    static constexpr std::size_t kMostElements = 1 << 18;
    static constexpr std::size_t kMostTexts = 1 << 12;
    std::unordered_map<std::string, platform::OutlinePath> paths_;
    std::size_t elements_ = 0;
    std::unordered_map<std::string, std::optional<double>> widths_;
};
KnownLines& knownLines() {
    static KnownLines known;
    return known;
}

}  // namespace

std::optional<double> fontAdvanceWidth(platform::FontService& service, const platform::FontMatch& font,
                                       std::string_view text, double sizePt) {
    if (font.source != platform::FontSource::BuiltIn) {
        std::string key = installedTextKey('W', service, font, text, sizePt, 0.0);
        if (const auto* known = knownLines().width(key)) return *known;
        const std::optional<double> width = service.advanceWidth(font, text, sizePt);
        knownLines().keep(std::move(key), width);
        return width;
    }
    double w = 0;
    for (std::size_t i = 0; i < text.size();) {
        char32_t character = 0;
        const std::size_t n = builtinTextCharacterLength(text, i, character);
        const std::optional<double> own =
            n > 1 ? otherFontAdvance(service, kMainStandIn, character, sizePt) : std::nullopt;
        const double advance =
            n > 1 ? kCellAdvance : builtInAdvance(font, static_cast<unsigned char>(text[i]));
        w += own ? *own : advance * kPointsPerMicrometre * sizePt / 10.0;
        i += n;
    }
    return w;
}

platform::OutlinePath fontLineOutline(platform::FontService& service, const platform::FontMatch& font,
                                      std::string_view text, double sizePt, double trackingPt) {
    if (font.source != platform::FontSource::BuiltIn) {
        std::string key = installedTextKey('P', service, font, text, sizePt, trackingPt);
        if (const auto* known = knownLines().path(key)) return *known;
        platform::OutlinePath path = service.lineOutline(font, text, sizePt, trackingPt);
        knownLines().keep(std::move(key), path);
        return path;
    }
    platform::OutlinePath path;
    double x = 0;
    const double toPoints = kPointsPerMicrometre * sizePt / 10.0;
    for (std::size_t i = 0; i < text.size();) {
        char32_t character = 0;
        const std::size_t n = builtinTextCharacterLength(text, i, character);
        const auto c = static_cast<unsigned char>(text[i]);
        i += n;
        if (n > 1) {
            // A character beyond ASCII: the main set has none, OCR-B stands
            // in for it, one cell wide as every character of the set; one
            // OCR-B lacks comes from a font that has it, as wide as that
            // font sets it.
            platform::OutlinePath g = standIn(service, kMainStandIn, character, sizePt, x);
            if (!g.empty()) {
                g.elements.front().glyphStart = true;
                g.elements.front().character = character;
            }
            path.elements.insert(path.elements.end(), g.elements.begin(), g.elements.end());
            const std::optional<double> own = otherFontAdvance(service, kMainStandIn, character, sizePt);
            x += (own ? *own : kCellAdvance * toPoints) + trackingPt;
            continue;
        }
        if (isNibble(font, c)) {
            appendNibble(path, c, 1000.0 * toPoints, x);
        } else {
            // Text shows its characters: the main set's own glyph, or the
            // OCR-B stand-in where the main set has none of its own.
            platform::OutlinePath g = builtinTextOutline(service, c, sizePt, x);
            if (!g.empty()) {
                g.elements.front().glyphStart = true;
                g.elements.front().character = c;
                g.elements.front().builtIn = !builtinStandsIn(c);
            }
            path.elements.insert(path.elements.end(), g.elements.begin(), g.elements.end());
        }
        x += builtInAdvance(font, c) * toPoints + trackingPt;
    }
    return path;
}

}  // namespace ludmark
