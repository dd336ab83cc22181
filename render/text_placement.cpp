#include "render/text_placement.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/utf8.h"
#include "render/builtin_outlines.h"
#include "render/colour_ops.h"
#include "render/eps_headers.h"
#include "render/font_text.h"
#include "render/glyph_drawing.h"
#include "render/header_lines.h"
#include "render/ink_tracker.h"
#include "render/item_drawing.h"
#include "render/outline_paths.h"
#include "render/primitives.h"
#include "render/render_state.h"
#include "render/sink.h"
#include "shell/text_buffer.h"
#include "shell/utilities.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"
#include "symbology/core/export_kinds.h"
#include "symbology/core/glyph_string.h"
#include "symbology/core/units.h"

namespace ludmark {

namespace {

constexpr unsigned char kCR = 13;
constexpr std::size_t kLineCapacity = 255;

void releaseType3Bars() {
    if (!rs.gType3BarsHeld) return;
    rs.gType3BarsHeld = false;
    emit("Fill\r");
}

std::int32_t trunc32(double v) {
    return static_cast<std::int32_t>(v);
}
std::int64_t toUnits(double microns) {
    return trunc64(microns * kUnitsPerMicron);
}

void setSize(std::int32_t n) {
    rs.gSizeNow = n;
    SetDrawTxtSize(n);
}

std::int64_t glyphEnd(const GlyphSymbol& symbol) {
    return static_cast<std::int64_t>(symbol.glyphs().size());
}

// Start of the text row: the glyph after the last CR before cu_len.
std::int64_t textRowStart(const GlyphSymbol& symbol) {
    const std::int64_t end = glyphEnd(symbol);
    std::int64_t start = 0;
    for (std::int64_t i = 0; i < end; ++i)
        if (symbol.chNum[i] == kCR) start = i + 1;
    return start;
}

std::string pname(const unsigned char* p) {
    return std::string(pstrView({p, kTextSize}));
}

bool inCollectedSet(unsigned char c) {
    return c == ' ' || c == '#' || c == '$' || (c >= '%' && c <= '9') || c == ':' || c == ';' || c == '<' ||
           c == '>' || (c >= 'A' && c <= 'z');
}

// The shift of built-in characters, the same as the bars'.
std::int64_t characterShift(const CodebarsFrame& fr) {
    return trunc64((fr.xOrigin + fr.lineOffset + ds.extraMargin + 1.0) * 100000.0);
}

// A space glyph's advance at 100 %: its width, halved for 2540 and 1016.
double spaceAdvance(unsigned char g) {
    double w = -static_cast<double>(charToWidth(g));
    if (w == 2540.0 || w == 1016.0) w /= 2.0;
    return w;
}

void applyFontLift(CodebarsFrame& fr) {
    if (fr.barFont || fr.fontLiftApplied) return;
    fr.Lb += trunc64(0.2 * fr.ts);
    fr.fontLiftApplied = true;
}

double textAboveBaseline(const CodebarsFrame& fr) {
    return static_cast<double>(trunc64(GetTextPosAboveCode(trunc32(ds.line + fr.lineOffset), trunc32(fr.T))));
}

// --- Where the text may stand ------------------------------------------------

constexpr double kTextClear = kTextClearance;
constexpr double kUnbounded = 1e9;

// Where the ink of a linear symbol's text line may stand, points: above the
// floor, and under every bar written over it (and under a frame's line that
// a line above the text sets between the bars and the text).
struct TextBand {
    double floor = -kUnbounded;
    double ceiling = kUnbounded;
    double barClear = kTextClear;      // kept under the bars
    const std::vector<BarSpan>* bars;  // by their left edges
    double widest = 0.0;               // the widest bar
    // The bars, kept in the band: in order already (a row's bars are written
    // left to right), or sorted into it.
    explicit TextBand(const std::vector<BarSpan>& spans) : bars(&spans) {
        for (std::size_t i = 0; i < spans.size(); ++i) {
            widest = std::max(widest, spans[i].right - spans[i].left);
            if (i > 0 && spans[i].left < spans[i - 1].left) sorted_ = true;
        }
        if (!sorted_) return;
        own_ = spans;
        std::sort(own_.begin(), own_.end(),
                  [](const BarSpan& a, const BarSpan& b) { return a.left < b.left; });
        bars = &own_;
    }
    TextBand(const TextBand& other) { *this = other; }
    TextBand& operator=(const TextBand& other) {
        floor = other.floor;
        ceiling = other.ceiling;
        barClear = other.barClear;
        widest = other.widest;
        sorted_ = other.sorted_;
        own_ = other.own_;
        bars = other.sorted_ ? &own_ : other.bars;
        return *this;
    }
    // The highest the ink over [left, right] may reach.
    double topOver(double left, double right) const {
        double top = ceiling;
        auto it = std::lower_bound(bars->begin(), bars->end(), left - kTextClear - widest,
                                   [](const BarSpan& b, double x) { return b.left < x; });
        for (; it != bars->end() && it->left < right + kTextClear; ++it)
            if (it->right > left - kTextClear) top = std::min(top, it->bottom - barClear);
        return top;
    }

   private:
    bool sorted_ = false;  // the bars were sorted into own_
    std::vector<BarSpan> own_;
};

// The band of the text under the bars.  With a box or bearer bars the
// frame's lower line stands under the text, below the line offset; under a
// line above the text it stands over the text, its lower edge at the room
// the bars leave (half a point lower for an odd line width of bearer bars).
// The Littlewoods and Debenhams lines lie under the digits, at the foot.
TextBand textBand(const CodebarsFrame& fr) {
    TextBand band(fr.bars);
    const bool lineAbove = aboveHumansMode() == 1;
    const bool frameLine = ds.line != 0.0 && !(ds.end_bars == 1 && ds.para != 1);
    const double under = lineAbove ? 0.0 : fr.lineOffset;
    band.floor = fr.yOrigin + pageBottom();
    if (frameLine && !lineAbove) band.floor = std::max(band.floor, fr.yOrigin + fr.lineOffset + kTextClear);
    const bool lineUnder = ds.code == CodeType::kEan13 && (ds.variation1 == Ean13Variation::kLittlewoods ||
                                                           ds.variation1 == Ean13Variation::kDebenhams);
    if (lineUnder) band.floor = std::max(band.floor, fr.yOrigin + under + 1.0);
    if (frameLine && lineAbove)
        band.ceiling = fr.yOrigin + fr.T + std::max(0.0, ds.gBaseAdjust) - 0.5 - kTextClear;
    return band;
}

// The band of a text line over the bars (the text above the code): above
// the bars' tops, under a header's ink and under the top line of a box or of
// bearer bars, which stand in the page's top.
TextBand textBandAbove(const CodebarsFrame& fr) {
    static const std::vector<BarSpan> kNoBars;
    TextBand band(kNoBars);
    double barsTop = -kUnbounded;
    for (const BarSpan& b : fr.bars) barsTop = std::max(barsTop, b.top);
    if (!fr.bars.empty()) band.floor = barsTop + kTextClear;
    double top = ds.Hei * kPointsPerMm + rs.gxyy + fr.yOrigin;
    const bool topLine = ds.line != 0.0 && !(ds.end_bars == 1 && ds.para != 1);
    if (topLine) {
        const bool box = ds.para == 0 && ds.end_bars == 0;
        const double inset = box && ds.cutMarks == 1 ? static_cast<double>(ds.insetAmount / 10 * 10) : 0.0;
        top -= inset + std::max(ds.line, ds.gline);
    }
    if (fr.headerInk) top = std::min(top, fr.headerInk->minY);
    band.ceiling = top - kTextClear;
    return band;
}

// How far a line whose glyphs' ink is `inks` must move up (down when
// negative) to stand in the band: not at all where it stands in it already;
// nothing when no move lets it.
std::optional<double> bandShift(const TextBand& band, std::span<const platform::Bounds> inks) {
    double lo = -kUnbounded, hi = kUnbounded;
    for (const platform::Bounds& b : inks) {
        lo = std::max(lo, band.floor - b.minY);
        hi = std::min(hi, band.topOver(b.minX, b.maxX) - b.maxY);
    }
    if (lo > hi + 1e-9) return std::nullopt;
    return std::clamp(0.0, lo, std::max(lo, hi));
}

// The drawing sizes the character writers read (SetDrawTxtSize's globals).
struct SizeState {
    double gCtexsize = 0.0, gCtexsize2 = 0.0, gCtexsizeX = 0.0, globHeight = 0.0;
    std::int32_t gSizeNow = 0;
};
SizeState sizeState() {
    return {ds.gCtexsize, rs.gCtexsize2, rs.gCtexsizeX, rs.globHeight, rs.gSizeNow};
}
void setSizeState(const SizeState& k) {
    ds.gCtexsize = k.gCtexsize;
    rs.gCtexsize2 = k.gCtexsize2;
    rs.gCtexsizeX = k.gCtexsizeX;
    rs.globHeight = k.globHeight;
    rs.gSizeNow = k.gSizeNow;
}

// One character of a line laid out before it is drawn: where it was placed,
// the sizes in force, what its writer would draw and that drawing's ink.
enum class Writer { Glyph, Text };  // getCharacterOut, getTextCharacterOut

struct PlannedCharacter {
    unsigned char ch = 0;
    std::int64_t x = 0, y = 0;
    SizeState size;
    Writer writer = Writer::Glyph;
    std::int32_t bol = 0;  // the heavy digits (rs.bol)
    CharacterPlan plan;
    std::optional<platform::Bounds> ink;
};

PlannedCharacter planCharacter(unsigned char ch, std::int64_t x, std::int64_t y, Writer writer) {
    PlannedCharacter c;
    c.ch = ch;
    c.x = x;
    c.y = y;
    c.size = sizeState();
    c.writer = writer;
    c.bol = rs.bol;
    c.plan = writer == Writer::Text ? textCharacterPlan(ch, x, y, false) : characterPlan(ch, x, y);
    c.ink = characterPlanInk(c.plan);
    return c;
}

// Moves a character laid out sideways by dx (1/100000 point).
void movePlanned(PlannedCharacter& c, std::int64_t dx) {
    const double points = static_cast<double>(dx) / 100000.0;
    c.x += dx;
    c.plan.x += points;
    c.plan.ox += dx;
    if (c.ink) {
        c.ink->minX += points;
        c.ink->maxX += points;
    }
}

// The character set at size n (the SetDrawTxtSize argument), its ink
// centred where it was.
PlannedCharacter resized(const PlannedCharacter& c, std::int32_t n) {
    const SizeState keep = sizeState();
    setSizeState(c.size);
    setSize(std::max<std::int32_t>(1, n));
    rs.bol = c.bol;
    PlannedCharacter r = planCharacter(c.ch, c.x, c.y, c.writer);
    rs.bol = 0;
    setSizeState(keep);
    if (c.ink && r.ink)
        movePlanned(r, trunc64((c.ink->minX + c.ink->maxX - r.ink->minX - r.ink->maxX) / 2.0 * 100000.0));
    return r;
}

// The character set `scale` times its size, its ink centred where it was.
PlannedCharacter rescaled(const PlannedCharacter& c, double scale) {
    return resized(c, trunc32(c.size.gSizeNow * scale));
}

// bandShift for the characters laid out, by their inks.
std::optional<double> bandShift(const TextBand& band, const std::vector<PlannedCharacter>& line) {
    double lo = -kUnbounded, hi = kUnbounded;
    for (const PlannedCharacter& c : line) {
        if (!c.ink) continue;
        lo = std::max(lo, band.floor - c.ink->minY);
        hi = std::min(hi, band.topOver(c.ink->minX, c.ink->maxX) - c.ink->maxY);
    }
    if (lo > hi + 1e-9) return std::nullopt;
    return std::clamp(0.0, lo, std::max(lo, hi));
}

// Draws a character laid out, moved up by dy (1/100000 point), in the sizes
// it was laid out in; the placement log sees it where it stands.
void drawPlanned(PlannedCharacter& c, std::int64_t dy) {
    releaseType3Bars();
    setSizeState(c.size);
    if (rs.gLog) rs.gLog->push_back({c.ch, c.x, c.y + dy, c.size.gSizeNow});
    c.plan.y += static_cast<double>(dy) / 100000.0;
    c.plan.oy += dy;
    drawCharacterPlan(c.plan);
}

// Draws a line laid out, moved up by dy, and tells its ink to rs.textInk
// when that is set.
void drawLine(std::vector<PlannedCharacter>& line, std::int64_t dy) {
    for (PlannedCharacter& c : line) drawPlanned(c, dy);
    if (!rs.textInk) return;
    const double up = static_cast<double>(dy) / 100000.0;
    for (const PlannedCharacter& c : line)
        if (c.ink) rs.textInk->push_back({c.ink->minX, c.ink->minY + up, c.ink->maxX, c.ink->maxY + up});
}

// What a layout of the text line changes in its frame: kept before a
// layout, to try another from the same start, and taken from the one chosen.
struct TextState {
    double Lb = 0.0;
    bool fontLiftApplied = false;
    std::int32_t lastAdvance = 0;
};
TextState textState(const CodebarsFrame& fr) {
    return {fr.Lb, fr.fontLiftApplied, fr.lastAdvance};
}
void setTextState(CodebarsFrame& fr, const TextState& t) {
    fr.Lb = t.Lb;
    fr.fontLiftApplied = t.fontLiftApplied;
    fr.lastAdvance = t.lastAdvance;
}

// Text sizes a line that stands in no band is tried at, as a share of its
// own: smaller by a twentieth a step, to half its size.  Only the automatic
// size gives way: a size the user set is drawn as set (the build refuses
// one whose line finds no place at it), and so is a code type's own.
int shrinkSteps() {
    return ds.customTeSize != 0 ? 0 : 10;
}
double shrinkScale(int step) {
    return 1.0 - 0.05 * step;
}

// --- A text size set by hand -------------------------------------------------

// What the build's check of a text size set by hand is told (rs.handSizeReport):
// that a line was drawn at it, and the first reason one found no place.
bool checkingHandSize() {
    return rs.handSizeReport != nullptr;
}
void noteHandSetLine() {
    if (rs.handSizeReport) rs.handSizeReport->drawn = true;
}
void noteHandSizeFault(HandSizeFault fault, bool forAnyDigits = false) {
    if (rs.handSizeReport && rs.handSizeReport->fault == HandSizeFault::kNone) {
        rs.handSizeReport->fault = fault;
        rs.handSizeReport->faultForAnyDigits = forAnyDigits;
    }
}

// Whether two characters' inks stand a glyph clearance apart, across or up
// and down.
bool apart(const platform::Bounds& a, const platform::Bounds& b) {
    constexpr double kSlack = 1e-9;
    return a.maxX + kGlyphClearance <= b.minX + kSlack || b.maxX + kGlyphClearance <= a.minX + kSlack ||
           a.maxY + kGlyphClearance <= b.minY + kSlack || b.maxY + kGlyphClearance <= a.minY + kSlack;
}

bool allApart(std::span<const platform::Bounds> inks) {
    for (std::size_t i = 0; i < inks.size(); ++i)
        for (std::size_t j = i + 1; j < inks.size(); ++j)
            if (!apart(inks[i], inks[j])) return false;
    return true;
}

bool isDigitGlyph(unsigned char ch) {
    return (ch >= '0' && ch <= '9') || (ch >= 174 && ch <= 183);
}

platform::Bounds unite(const platform::Bounds& a, const platform::Bounds& b) {
    return {std::min(a.minX, b.minX), std::min(a.minY, b.minY), std::max(a.maxX, b.maxX),
            std::max(a.maxY, b.maxY)};
}

// The ink any digit would take in the place of c, a digit laid out: every
// digit of its set (the plain or the heavy ones) planned at its size and
// origin, each centred on c's ink (`centred`) or standing on c's origin.
// A line of digits judged by these holds for every number of the type.
platform::Bounds anyDigitInk(const PlannedCharacter& c, bool centred) {
    platform::Bounds all = *c.ink;
    const SizeState keep = sizeState();
    setSizeState(c.size);
    rs.bol = c.bol;
    const double centre = (c.ink->minX + c.ink->maxX) / 2.0;
    const unsigned char first = c.ch >= 174 ? 174 : '0';
    for (unsigned char d = first; d < first + 10; ++d) {
        const PlannedCharacter p = planCharacter(d, c.x, c.y, c.writer);
        if (!p.ink) continue;
        platform::Bounds b = *p.ink;
        if (centred) {
            const double dx = centre - (b.minX + b.maxX) / 2.0;
            b.minX += dx;
            b.maxX += dx;
        }
        all = unite(all, b);
    }
    rs.bol = 0;
    setSizeState(keep);
    return all;
}

// The inks a line of characters laid out would take whatever its digits.
std::vector<platform::Bounds> inksOfAnyDigits(const std::vector<PlannedCharacter>& line, bool centred) {
    std::vector<platform::Bounds> inks;
    inks.reserve(line.size());
    for (const PlannedCharacter& c : line)
        if (c.ink) inks.push_back(isDigitGlyph(c.ch) ? anyDigitInk(c, centred) : *c.ink);
    return inks;
}

// Whether a line holds only digits and the light-margin marks: judged by
// inksOfAnyDigits, it holds or fails for every number laid out alike.
bool onlyDigits(const std::vector<PlannedCharacter>& line) {
    for (const PlannedCharacter& c : line)
        if (c.ink && !isDigitGlyph(c.ch) && c.ch != '<' && c.ch != '>') return false;
    return true;
}

// --- Add-on digits ----------------------------------------------------------

void drawAddOnDigits(CodebarsFrame& fr) {
    const double s = fr.s;
    setSize(trunc32(std::ceil(100.0 * s)));
    const std::int32_t c = ds.code;
    std::int64_t y = 0;
    if (ds.variation1 < kAddOnTextBelowFrom) {
        if (c == CodeType::kBook || (c == CodeType::kIssn && ds.variation1 != IssnVariation::kNoText))
            y = trunc64(0.3 * fr.ts + fr.top + fr.ts / 2 - fr.addOnTopDrop - fr.lineOffset) * 100000;
        else
            y = trunc64((fr.top + 0.15 * fr.ts - fr.lineOffset) * 100000.0);
    } else {
        applyFontLift(fr);
        y = trunc64((fr.lineOffset + fr.Lb + fr.yOrigin) * 100000.0);
    }
    const std::int64_t shift = characterShift(fr);
    double u = static_cast<double>(fr.addOnStart) + 1320.0;
    const std::int64_t n = std::clamp<std::int64_t>(ds.len2, 0, static_cast<std::int64_t>(kAddCodeSize) - 1);
    for (std::int64_t i = 0; i < n; ++i) {
        const auto ch = static_cast<unsigned char>(ds.chAddCode[i]);
        if (ch == kCR || ch == 0) break;
        const std::int64_t x = toUnits(static_cast<double>(trunc64(u * s))) + shift;
        // A line set by hand keeps clear of these digits too (below the add-on,
        // they share its baseline).
        if (checkingHandSize()) {
            ds.gCtexsize = rs.gCtexsizeX;
            if (const auto ink = characterPlanInk(characterPlan(ch, x, y)))
                rs.handSizeReport->addOnInk.push_back(*ink);
        }
        placeCharacter(ch, x, y, rs.gSizeNow, false);
        u += 2970.0;
    }
    if (ds.non_light == 1)
        placeCharacter('<', toUnits(static_cast<double>(trunc64((u - 660.0) * s))) + shift, y, rs.gSizeNow,
                       false);
}

// --- Per-character line (EAN/UPC family) -------------------------------------

std::int32_t upcCheckShift(char check) {
    switch (check) {
        case '1':
            return 116000;
        case '2':
        case '8':
            return 10000;
        case '4':
            return 14000;
        case '6':
            return -2000;
        default:
            return 0;
    }
}

std::int32_t heavyDigits(std::int32_t k) {
    if (ds.code != CodeType::kEan13) return 0;
    const std::int32_t v = ds.variation1;
    if (v == Ean13Variation::kCoty6Two && k >= 7 && k <= 12) return 1;
    if (v == Ean13Variation::kCoty5 && k >= 8 && k <= 12) return 1;
    if (v == Ean13Variation::kCoty6 && k >= 8 && k <= 13) return 1;
    return 0;
}

bool drawnInPerCharacterLine(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 174 && c <= 183) || c == '%' || c == '&' || c == '\'' ||
           c == '(' || (c >= 65 && c <= 96) || c == '>' || c == '<' || c == '-';
}

// Notes the middle of the cell from `from` to `to` (micrometres, the
// characters' shift added, `shift` 1/100000 point) of the line's last
// character, or none where the layout moves it out of its cell.
void noteCellMiddle(std::vector<std::optional<double>>& cells, std::size_t count, bool outOfCell, double from,
                    double to, std::int64_t shift) {
    cells.resize(count);
    if (!outOfCell)
        cells.back() =
            static_cast<double>(toUnits(from) + shift) / 100000.0 + (to - from) * kPointsPerMicrometre / 2.0;
}

// The per-character line laid out, every character planned where its
// writer would draw it.  inCells: every character advances by the bar
// font's cell (the seven modules of a digit), not by a font's own wider
// advance (OCR-A's), so that each stays under its own bars; cellMiddles,
// when given, then takes the middle of each character's cell, points (none
// where the layout moves it out of its cell: UPC's outer digits, EAN-13's
// small first digit, a hyphen).
std::vector<PlannedCharacter> layOutPerCharacterLine(
    CodebarsFrame& fr, bool inCells, std::vector<std::optional<double>>* cellMiddles = nullptr) {
    const double s = fr.s;
    const std::int32_t c = ds.code;
    const std::int32_t v = ds.variation1;
    const bool custom = ds.customTeSize != 0 && ds.strip_extra == 0;
    const std::int32_t baseSize = custom ? ds.customTeSize * 10 : trunc32(std::ceil(100.0 * s));
    std::int32_t n = baseSize;
    const bool ean13 = c == CodeType::kEan13;
    const bool upcA = c == CodeType::kUpcA;
    const bool gap = upcA && v == UpcAVariation::kGap;
    const bool ndcGrouped = upcA && v >= UpcAVariation::kNdc532 && v <= UpcAVariation::kNdc55;
    const bool philipMorris = ean13 && v == Ean13Variation::kPhilipMorris;
    const bool sixAndSeven = c == CodeType::kMc || (ean13 && v == Ean13Variation::kPeacocks);
    if (gap) n = trunc32(std::ceil(80.0 * s));
    if (philipMorris) n = trunc32(std::ceil(70.0 * s));
    setSize(n);
    if (custom && (codeType(c).addOnDigits || c == CodeType::kEan8)) rs.gCtexsize2 = s;
    if (gap) rs.gCtexsize2 = 0.825;

    applyFontLift(fr);
    double Lb = fr.Lb;
    if (philipMorris) Lb += trunc64(0.3 * fr.ts);
    if (sixAndSeven) setSize(trunc32(90.0 * s));
    const double A = static_cast<double>(trunc64(2310.0 * rs.gCtexsizeX));

    // Under a line above the text, the box's or bearer's lower bar stands
    // over the digits: they keep to the foot of the item, as the plain text
    // line does, not lifted into that bar.
    const double under = aboveHumansMode() != 1 ? fr.lineOffset : 0.0;
    const std::int64_t y = trunc64((fr.baseLift + under + Lb + fr.yOrigin) * 100000.0);
    double x = sixAndSeven ? A + 990.0 * rs.gCtexsizeX : 0.0;
    const std::int64_t shift = characterShift(fr);
    const bool spaceAtFontScale = fr.barFont || optionKeyDown() != 0;

    std::vector<PlannedCharacter> line;
    line.reserve(24);
    const std::int64_t end = glyphEnd(fr.symbol);
    std::int32_t k = 0;
    for (std::int64_t i = textRowStart(fr.symbol); i < end; ++i) {
        const auto ch = static_cast<unsigned char>(fr.symbol.chNum[i]);
        if (ch == kCR || ch == 0) break;
        if (!drawnInPerCharacterLine(ch)) {
            if (charToWidth(ch) < 0)
                x += spaceAdvance(ch) * (spaceAtFontScale ? rs.gCtexsizeX : rs.gCtexsize2);
            continue;  // neither drawn nor a space: passed over
        }
        ++k;
        std::int64_t xp = toUnits(x);
        if (ch == '-' && !ndcGrouped) xp += trunc64(0.15 * fr.ts * 100000.0);
        bool restore = false;
        if (ean13 && ds.smallFirstChar == 1 && k == 1) {
            setSize(trunc32(70.0 * s));
            xp += trunc64(3.239595058 * s * 100000.0);
            restore = true;
        }
        if (ean13 && v != Ean13Variation::kPeacocks && k >= 2 && k <= 7)
            xp += trunc64(s * (fr.barFont ? 140000.0 : 100000.0));
        if (upcA && !gap) {
            const bool small = k == 1 || (k == 12 && !ndcGrouped) ||
                               (k == 14 && (v == UpcAVariation::kNdc532 || v == UpcAVariation::kNdc442)) ||
                               (k == 13 && v == UpcAVariation::kNdc55);
            if (k == 1 && v >= UpcAVariation::kNdc532 && v <= UpcAVariation::kNdc55Alt)
                line.push_back(planCharacter(v == UpcAVariation::kNdc55Alt ? '^' : 'N', xp + shift,
                                             y + trunc64(0.7 * fr.ts * 100000.0), Writer::Glyph));
            if (small) setSize(trunc32(80.0 * s));
            if (k == 1) xp += trunc64(1.4 * s * 100000.0);
            if (k == 12 && !ndcGrouped) {
                if (ds.chAddCode[0] != 0)
                    xp += trunc64(1.4 * s * 100000.0);
                else
                    xp += trunc64((421000.0 + upcCheckShift(ds.chMainCode[12])) * s);
            }
            if (k == 13 && v == UpcAVariation::kNdc55) xp += trunc64(431000.0 * s);
            if (k == 1 || k == 12) restore = true;
        }
        rs.bol = heavyDigits(k);
        line.push_back(planCharacter(ch, xp + shift, y, Writer::Glyph));
        rs.bol = 0;
        fr.lastAdvance = line.back().plan.advance;
        if (restore) {
            // The UPC-A small digits return to the plain size; the small first
            // EAN-13 digit to the size of the line.
            setSize(upcA ? trunc32(100.0 * s) : baseSize);
        }
        [[maybe_unused]] const double from = x;
        if (fr.lastAdvance != 0 && (!inCells || ch == 'M'))  // the wide M's cell is its own
            x += fr.lastAdvance * rs.gCtexsizeX;
        else if (!fr.barFont)
            x += 2310.0 * rs.gCtexsize2;
        else
            x += A;
        // EAN-13's second to seventh digits are moved a point (the bar
        // font's 1.4) into their cells, which start where their modules do.
        if (cellMiddles) [[unlikely]]
            noteCellMiddle(*cellMiddles, line.size(),
                           ch == '-' || restore || (upcA && v == UpcAVariation::kNdc55 && k == 13), from, x,
                           shift);
    }
    return line;
}

// The light-margin marks of a retail line ("<" and ">" in the quiet zones)
// stand on the digits' baseline, each in its quiet zone: a digit of a font
// wider than the bar font's that would touch one moves the mark out, away
// from the digits, as far as the two must stand apart.
void keepMarksClear(std::vector<PlannedCharacter>& line) {
    for (PlannedCharacter& mark : line) {
        if ((mark.ch != '<' && mark.ch != '>') || !mark.ink) continue;
        for (const PlannedCharacter& c : line) {
            if (&c == &mark || !c.ink || c.ch == '<' || c.ch == '>') continue;
            const platform::Bounds& a = *c.ink;
            platform::Bounds& m = *mark.ink;
            if (a.maxY + kTextClear <= m.minY || m.maxY + kTextClear <= a.minY) continue;
            const bool right = m.minX + m.maxX > a.minX + a.maxX;
            const double need = right ? a.maxX + kTextClear - m.minX : m.maxX + kTextClear - a.minX;
            if (need <= 0.0) continue;
            const std::int64_t units = trunc64(std::ceil(need * 100000.0)) * (right ? 1 : -1);
            const double points = static_cast<double>(units) / 100000.0;
            mark.x += units;
            mark.plan.x += points;
            mark.plan.ox += units;
            m.minX += points;
            m.maxX += points;
        }
    }
}

// Glyphs that a bar reaching down beside them (a guard bar of a retail
// symbol) would touch, with the line moved up by dy, move sideways off it,
// where the room to the next glyph allows.
void moveOffBars(std::vector<PlannedCharacter>& line, const TextBand& band, double dy) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        PlannedCharacter& c = line[i];
        if (!c.ink) continue;
        for (const BarSpan& bar : *band.bars) {
            const platform::Bounds& ink = *c.ink;
            if (bar.bottom - band.barClear >= ink.maxY + dy) continue;  // over the glyph
            if (bar.left >= ink.maxX + kTextClear || bar.right <= ink.minX - kTextClear) continue;
            const bool barRight = bar.left + bar.right > ink.minX + ink.maxX;
            const double need =
                barRight ? bar.left - kTextClear - ink.maxX : bar.right + kTextClear - ink.minX;
            if (std::abs(need) > 0.4 * ink.width()) continue;  // a glyph under the bars: no move clears it
            // The neighbours keep as far apart as they stood, or a quarter point.
            bool room = true;
            for (std::size_t j = 0; j < line.size() && room; ++j) {
                if (j == i || !line[j].ink) continue;
                const platform::Bounds& o = *line[j].ink;
                if (o.maxY <= ink.minY || ink.maxY <= o.minY) continue;
                const double before = std::max(o.minX - ink.maxX, ink.minX - o.maxX);
                const double after = std::max(o.minX - ink.maxX - need, ink.minX + need - o.maxX);
                room = after >= std::min(before, 0.25);
            }
            if (room) movePlanned(c, trunc64(need * 100000.0) + (need < 0.0 ? -1 : 1));
        }
    }
}

// The retail layouts set each digit under the seven modules it stands for:
// at a text size set by hand their cells keep their width (bigger
// characters, unchanged spacing).
bool retailCells(std::int32_t code) {
    return codeType(code).addOnDigits || code == CodeType::kEan8;
}

// Whether the per-character line is drawn at the text size set (by the
// user or the code type): condensed spacing and the layouts that set their
// digits at a size of their own (GAP's, Philip Morris's, MC's and
// Peacocks') keep the automatic one.
bool perCharacterLineAtSetSize() {
    if (ds.customTeSize == 0 || ds.strip_extra != 0) return false;
    const std::int32_t c = ds.code;
    const std::int32_t v = ds.variation1;
    if (c == CodeType::kUpcA && v == UpcAVariation::kGap) return false;
    if (c == CodeType::kEan13 && (v == Ean13Variation::kPhilipMorris || v == Ean13Variation::kPeacocks))
        return false;
    return c != CodeType::kMc;
}

// The same at a text size the user set by hand.
bool perCharacterLineAtHandSize() {
    return perCharacterLineAtSetSize() && textSizeSetByHand();
}

// Judges a retail line set by hand (`line`, laid out from `automatic`)
// for the build's check, by the ink any digit would take in each place:
// no two characters closer than a glyph clearance (the add-on's digits
// counted), each digit within its place (as wide as its seven modules,
// centred where the automatic size's digit stands), and the line in the
// band, moved up or down as one.  The light-margin marks move off the
// digits sideways as the line is drawn: they only need the band.
void judgeRetailLine(const CodebarsFrame& fr, const std::vector<std::optional<double>>& centres,
                     const std::vector<PlannedCharacter>& line, const TextBand& band) {
    const double place = 2310.0 * fr.s * kPointsPerMicrometre;
    std::vector<platform::Bounds> glyphs = rs.handSizeReport->addOnInk;
    std::vector<platform::Bounds> all;
    bool inPlace = true;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const PlannedCharacter& c = line[i];
        if (!c.ink) continue;
        const bool digit = isDigitGlyph(c.ch);
        const platform::Bounds ink = digit ? anyDigitInk(c, true) : *c.ink;
        all.push_back(ink);
        if (c.ch == '<' || c.ch == '>') continue;
        glyphs.push_back(ink);
        if (digit && centres[i]) {
            const double centre = *centres[i];
            inPlace =
                inPlace && ink.minX >= centre - place / 2.0 - 1e-6 && ink.maxX <= centre + place / 2.0 + 1e-6;
        }
    }
    if (!allApart(glyphs)) noteHandSizeFault(HandSizeFault::kOverlap, true);
    if (!inPlace) noteHandSizeFault(HandSizeFault::kOutOfPlace, true);
    if (!bandShift(band, std::span<const platform::Bounds>(all)))
        noteHandSizeFault(HandSizeFault::kOnMarks, true);
}

// The retail line at a text size set by hand: laid out at the automatic
// size in its cells, each character then set at the size asked (UPC's
// smaller outer digits and EAN-13's small first digit in proportion).  A
// digit's ink is centred in its place, where the digits of the font drawn
// stand in that cell at the automatic size (the same place whatever the
// digit), so that it keeps to the modules it stands under whatever its
// font's advances; another character stays centred where it stood, and the
// light-margin marks keep their size.  The bars stand on the whole points
// of the line offset, the characters on its fraction: a line set by hand
// stands over the bars as they stand.  The line moves up or down as one
// into the band the bars and the frame leave, and is never set smaller: the
// build refuses a size at which it finds no place.
void drawRetailLineAtHandSize(CodebarsFrame& fr) {
    noteHandSetLine();
    const std::int32_t asked = ds.customTeSize;
    ds.customTeSize = 0;
    std::vector<std::optional<double>> cells;
    const std::vector<PlannedCharacter> automatic = layOutPerCharacterLine(fr, true, &cells);
    cells.resize(automatic.size());
    ds.customTeSize = asked;
    const std::int32_t base = trunc32(std::ceil(100.0 * fr.s));
    const std::int32_t set = asked * 10;
    const double overBars = std::trunc(fr.lineOffset) - fr.lineOffset;
    std::vector<PlannedCharacter> line;
    std::vector<std::optional<double>> centres;
    line.reserve(automatic.size());
    centres.reserve(automatic.size());
    for (std::size_t i = 0; i < automatic.size(); ++i) {
        const PlannedCharacter& c = automatic[i];
        if (c.ch == '<' || c.ch == '>' || !c.ink) {
            line.push_back(c);
            centres.emplace_back();
            continue;
        }
        // The line's own size (UPC's digits return to it cut, not rounded up)
        // becomes the size set; a smaller one keeps its share of it.
        const std::int32_t own = c.size.gSizeNow;
        const bool lineSize = std::abs(own - base) <= 1;
        PlannedCharacter r = resized(c, lineSize ? set : trunc32(static_cast<double>(own) * set / base));
        const platform::Bounds stood = isDigitGlyph(c.ch) ? anyDigitInk(c, false) : *c.ink;
        const double centre =
            (isDigitGlyph(c.ch) && cells[i] ? *cells[i] : (stood.minX + stood.maxX) / 2.0) + overBars;
        if (r.ink) movePlanned(r, trunc64((centre - (r.ink->minX + r.ink->maxX) / 2.0) * 100000.0));
        line.push_back(std::move(r));
        centres.emplace_back(centre);
    }
    const TextBand band = textBand(fr);
    if (checkingHandSize()) judgeRetailLine(fr, centres, line, band);
    const std::optional<double> dy = bandShift(band, line);
    keepMarksClear(line);
    const std::int64_t move = dy ? trunc64(*dy * 100000.0) : 0;
    drawLine(line, move);
}

// The digits of the EAN/UPC family stand each under its own bars, between
// the guard bars that reach down beside them: the line moves up or down as
// one, as far as it must to keep its ink clear of every bar and of the
// frame, and a digit a guard bar would still touch moves sideways off it.
// A font whose glyphs stand in no such place (wider than the room between
// the guard bars, or taller than the room under the bars) is set smaller,
// each glyph where it stood, until they do; a size set by hand is not (the
// build refuses one whose line finds no place).
void drawPerCharacterLine(CodebarsFrame& fr) {
    const bool handSet = perCharacterLineAtHandSize();
    if (handSet && retailCells(ds.code)) {
        drawRetailLineAtHandSize(fr);
        return;
    }
    if (handSet) noteHandSetLine();
    const TextState before = textState(fr);
    std::vector<PlannedCharacter> line = layOutPerCharacterLine(fr, false);
    const SizeState after = sizeState();  // as the line leaves the sizes
    std::int64_t move = 0;
    // A line set by hand stands clear of the bars whatever asks the bars to
    // leave room above them.
    if (ds.attTop != 1 || handSet) {
        const TextBand band = textBand(fr);
        // As laid out; then every character in its cell, a glyph moved off
        // a guard bar; then smaller.
        std::optional<double> dy = bandShift(band, line);
        if (!dy) {
            // The band under the plain bars alone, the bars that reach
            // lowest left out: where the line stands before a glyph moves
            // off them.
            std::vector<BarSpan> plainBars;
            double highest = -kUnbounded;
            for (const BarSpan& b : *band.bars) highest = std::max(highest, b.bottom);
            for (const BarSpan& b : *band.bars)
                if (b.bottom >= highest - 1e-6) plainBars.push_back(b);
            TextBand plain(plainBars);
            plain.floor = band.floor;
            plain.ceiling = band.ceiling;
            plain.barClear = band.barClear;
            const TextState laidOut = textState(fr);
            setTextState(fr, before);
            const std::vector<PlannedCharacter> cells = layOutPerCharacterLine(fr, true);
            // A line at a size of its layout's own (the size set left
            // unused) gives way as the automatic size does.
            const int steps = ds.customTeSize != 0 && !perCharacterLineAtSetSize() ? 10 : shrinkSteps();
            for (int step = 0; !dy && step <= steps; ++step) {
                std::vector<PlannedCharacter> tried;
                for (const PlannedCharacter& c : cells)
                    tried.push_back(step == 0 ? c : rescaled(c, shrinkScale(step)));
                dy = bandShift(band, tried);
                if (!dy) {
                    if (const auto under = bandShift(plain, tried)) {
                        moveOffBars(tried, band, *under);
                        dy = bandShift(band, tried);
                    }
                }
                if (dy) line = std::move(tried);
            }
            if (!dy) setTextState(fr, laidOut);
        }
        if (handSet && checkingHandSize()) {
            // Judged by the ink any digit would take in each place.
            const std::vector<platform::Bounds> inks = inksOfAnyDigits(line, false);
            std::vector<platform::Bounds> glyphs = rs.handSizeReport->addOnInk;
            for (std::size_t i = 0, k = 0; i < line.size(); ++i) {
                if (!line[i].ink) continue;
                if (line[i].ch != '<' && line[i].ch != '>') glyphs.push_back(inks[k]);
                ++k;
            }
            const bool anyNumber = onlyDigits(line);
            if (!allApart(glyphs)) noteHandSizeFault(HandSizeFault::kOverlap, anyNumber);
            if (!dy || !bandShift(band, std::span<const platform::Bounds>(inks)))
                noteHandSizeFault(HandSizeFault::kOnMarks, anyNumber);
        }
        if (dy) move = trunc64(*dy * 100000.0);
        keepMarksClear(line);
    }
    drawLine(line, move);
    setSizeState(after);
}

// --- Text line under the other linear codes ----------------------------------

struct CollectedLine {
    std::string text;
    double W = 0.0;
};

double characterWidth(const CodebarsFrame& fr, unsigned char ch, bool alreadyCollected, double A) {
    const std::int32_t c = ds.code;
    if (ds.gTrackAdjust != 0.0 && ds.strip_extra == 2 && alreadyCollected) {
        const char one[2] = {static_cast<char>(ch), 0};
        return MeasureTextInEPS(one, 1, ds.fontBelow, ds.gCtexsize) + ds.gTrackAdjust * kUnitsPerMicron;
    }
    if (fr.lastAdvance != 0) return fr.lastAdvance * rs.gCtexsizeX;
    if (ch == '(' || ch == ')') return fr.ocrb ? A : 1320.0 * rs.gCtexsizeX;
    const bool retailLine = isOneOf(c, {CodeType::kEan13, CodeType::kBook, CodeType::kIssn, CodeType::kEan8,
                                        CodeType::kUpcA, CodeType::kUpcE, CodeType::kMc});
    if (!fr.barFont && !retailLine) {
        const char one[2] = {static_cast<char>(ch), 0};
        return MeasureTextInEPS(one, 1, ds.fontBelow, ds.gCtexsize);
    }
    return A;
}

// The character a byte of the text row shows.  The Code 128 family writes
// the display copy one byte per character, '(' and ')' as the bar font's
// '>' and '<' when the text is in the bar font; the line shows the
// brackets the data holds (its own '<' and '>' stay as they are).
unsigned char shownCharacter(const CodebarsFrame& fr, unsigned char ch, std::int64_t position) {
    const bool code128 = ds.code == CodeType::kCode128 || ds.code == CodeType::kGs1128;
    if (!fr.barFont || !code128 || (ch != '>' && ch != '<')) return ch;
    const std::int64_t shown =
        std::clamp<std::int64_t>(ds.len11, 0, static_cast<std::int64_t>(kMainCodeSize) - 1);
    if (position >= shown) return ch;
    const char typed = ds.chMainCode2[position];
    if (ch == '>' && typed == '(') return '(';
    if (ch == '<' && typed == ')') return ')';
    return ch;
}

CollectedLine collectLine(const CodebarsFrame& fr, double A) {
    CollectedLine line;
    if (ds.proMode == 2 && ds.sepImp == 1) {
        line.text = std::string(textOf(ds.sepText).substr(0, kLineCapacity));
        return line;
    }
    if (ds.code == CodeType::kEan13) line.W = -1320.0 * rs.gCtexsizeX;
    const std::int64_t end = glyphEnd(fr.symbol);
    const std::int64_t start = textRowStart(fr.symbol);
    for (std::int64_t i = start; i < end && line.text.size() < kLineCapacity; ++i) {
        const auto ch = shownCharacter(fr, static_cast<unsigned char>(fr.symbol.chNum[i]), i - start);
        if (ch == 0) break;
        if (ch == 9 || ch == 10 || ch == kCR || ch >= 127) continue;
        if (inCollectedSet(ch)) {
            line.W += characterWidth(fr, ch, !line.text.empty(), A);
            line.text += static_cast<char>(ch);
            continue;
        }
        if (ds.strip_extra != 0 && ds.strip_extra != 1 && ds.strip_extra != 2) continue;
        if (ch == '?' && (ds.strip_extra == 1 || ds.strip_extra == 2)) continue;
        line.text += static_cast<char>(ch);
        const std::int32_t w = charToWidth(ch);
        if (w < 0)
            line.W += spaceAdvance(ch) * rs.gCtexsizeX;
        else
            line.W -= w * rs.gCtexsizeX;
    }
    if (ds.code == CodeType::kCode128 && ds.variation1 == Code128Variation::kSici &&
        line.text.size() < kLineCapacity)
        line.text += '=';
    return line;
}

// Where the bars of the rows before the text row stand, in points, placed as
// drawLinearRows places them: from the left edge of the first bar to the
// right edge of the last, and the rows' whole width with their light margins.
struct BarRowExtent {
    double barsLeft = 0.0, barsRight = 0.0;  // the dark part
    double rowLeft = 0.0, rowRight = 0.0;    // with the light margins
    bool bars = false;
};

BarRowExtent barRowExtent(const CodebarsFrame& fr) {
    BarRowExtent e;
    const double toPoints = fr.s * fr.f * 72.0 / 25400.0;
    const double origin = fr.xOrigin + static_cast<double>(trunc64(fr.lineOffset)) + ds.extraMargin + 1.0;
    const std::int64_t textStart = textRowStart(fr.symbol);
    double first = 0.0, last = 0.0, widest = 0.0, u = 0.0;
    for (std::int64_t i = 0; i < textStart; ++i) {
        if (fr.symbol.chNum[i] == kCR) {
            widest = std::max(widest, u);
            u = 0.0;
            continue;
        }
        const std::int32_t w = charToWidth(fr.symbol.chNum[i]);
        if (w > 0) {
            first = e.bars ? std::min(first, u) : u;
            last = e.bars ? std::max(last, u + w) : u + w;
            e.bars = true;
            u += w;
        } else {
            u -= w;
        }
    }
    widest = std::max(widest, u);
    e.rowLeft = origin;
    e.rowRight = origin + widest * toPoints;
    e.barsLeft = origin + first * toPoints;
    e.barsRight = origin + last * toPoints;
    return e;
}

// The EAN-13 text line is made of the digits and the bar font's space glyphs
// that set them apart.  Those bytes are characters in a text font, so they
// never show as such: a run of space glyphs at least half a character's
// advance (2310 µm) wide, which parts groups of digits, shows as one blank;
// a narrower one, which only spaces the bar font's digits, as nothing.
std::string lineShown(const std::string& text) {
    if (ds.code != CodeType::kEan13) return text;
    std::string shown;
    double gap = 0.0;
    for (const char raw : text) {
        const auto ch = static_cast<unsigned char>(raw);
        const std::int32_t w = charToWidth(ch);
        if (ch == ' ' || w < 0) {
            gap += ch == ' ' ? 2310.0 : spaceAdvance(ch);
            continue;
        }
        if (gap >= 2310.0 / 2.0 && !shown.empty()) shown += ' ';
        gap = 0.0;
        shown += raw;
    }
    return shown;
}

// The text line as one font outline string.  Its ink (the outline's tight
// bounds, the characters at their real widths) stands centred under the
// bars, or from the first bar's left edge (TEjust 0) or to the last bar's
// right edge (TEjust -1); a line wider than the symbol with its light
// margins is set smaller so that it fits them, and the symbol's box never
// cuts it.
void placeLineString(const CodebarsFrame& fr, const std::string& collected, std::int64_t y, bool handSet) {
    if (handSet) noteHandSetLine();
    const std::string text = lineShown(collected);
    const std::string font = pname(ds.fontBelow);
    const auto len = static_cast<std::int32_t>(text.size());
    // The baseline of the text size the line was given, whatever size it
    // is then drawn at.
    const std::int64_t yPts = (y - trunc64(0.1 * ds.gCtexsize * 100000.0)) / 100000;
    double size = std::trunc(100.0 * ds.gCtexsize);  // tenths of a point
    const platform::FontMatch match = platform::fonts().findForDrawing(font);
    auto inkAt = [&](double tenths) { return pathForString(text, match, tenths / 10.0).tightBounds(); };
    platform::Bounds ink = inkAt(size);
    if (!(ink.width() > 0.0)) return;  // blanks only, or no outlines: nothing to draw

    BarRowExtent e = barRowExtent(fr);
    if (!e.bars) {
        e.barsLeft = e.rowLeft = fr.xOrigin + fr.lineOffset + ds.extraMargin + 1.0;
        e.barsRight = e.rowRight = e.rowLeft + fr.right * fr.s;
    }
    const double room = e.rowRight - e.rowLeft;
    if (ink.width() > room && room > 0.0) {
        if (handSet) {
            noteHandSizeFault(HandSizeFault::kTooWide);
        } else {
            size = std::max(1.0, std::floor(size * room / ink.width()));
            ink = inkAt(size);
        }
    }
    // Where the ink starts.
    auto leftOf = [&](const platform::Bounds& b) {
        double left = 0.0;
        if (ds.TEjust == 0)
            left = e.barsLeft;
        else if (ds.TEjust == -1)
            left = e.barsRight - b.width();
        else
            left = (e.barsLeft + e.barsRight - b.width()) / 2.0;
        return std::max(e.rowLeft, std::min(left, e.rowRight - b.width()));
    };
    double left = leftOf(ink);
    // The line stands in the band the bars and the frame leave free under
    // the bars, by its ink in the font drawn: ink that would reach into the
    // bars (the bar font's digits are 0.87 of the size tall over a lift of 2
    // points per 100 %) moves down, ink that would reach into a frame's line
    // or off the page's foot moves up, and a line taller than the band is set
    // smaller.
    double yDraw = static_cast<double>(yPts);
    if (ds.attTop != 1 || handSet) {
        TextBand band = ds.attTop == 1 ? textBandAbove(fr) : textBand(fr);
        if (codeType(ds.code).shape == SymbolShape::kPostalBands) {
            // A postal line that reaches into the bands hung over it is
            // refused by the build, naming the room it has: here it only
            // keeps off a frame's line.
            static const std::vector<BarSpan> kNoBars;
            TextBand open(kNoBars);
            open.floor = band.floor;
            open.ceiling = band.ceiling;
            band = open;
        }
        band.barClear = std::max(kTextClear, 0.05 * fr.T);  // a point clear of the bars at 20 points
        // What drawFontOutlineString adds to y: gBaseAdjust, and 2 (3 for
        // Helvetica) points per 100 %.
        const double k = font.substr(0, 9) == "Helvetica" ? 3.0 : 2.0;
        const double e7 = len == 1 && text[0] == '7' ? std::trunc(0.25 * ds.Siz / 100.0) : 0.0;
        const double lift = ds.gBaseAdjust + e7 + k * ds.Siz / 100.0;
        const double height = band.topOver(left, left + ink.width()) - band.floor;
        if (height > 0.0 && ink.maxY - ink.minY > height && !handSet) {
            size = std::max(1.0, std::floor(size * height / (ink.maxY - ink.minY)));
            ink = inkAt(size);
            left = leftOf(ink);
        }
        const platform::Bounds drawn{left, yDraw + lift + ink.minY, left + ink.width(),
                                     yDraw + lift + ink.maxY};
        if (const auto dy = bandShift(band, std::span<const platform::Bounds>(&drawn, 1)))
            yDraw += *dy;
        else if (handSet)
            noteHandSizeFault(HandSizeFault::kOnMarks);
    }
    // drawFontOutlineString sets its text 5 points left of x.
    placeString(font.c_str(), text.c_str(), len, size, left - ink.minX + 5.0, yDraw);
}

// How far (1/100000 point) the ITF line laid out must move so that its ink
// stands under the bars as TEjust says: centred, from the first bar's left
// edge or to the last bar's right edge.
std::int64_t itfLineShift(const CodebarsFrame& fr, const std::vector<PlannedCharacter>& line) {
    bool any = false;
    double inkLeft = 0.0, inkRight = 0.0;
    for (const PlannedCharacter& c : line) {
        if (!c.ink || !(c.ink->width() > 0.0)) continue;
        inkLeft = any ? std::min(inkLeft, c.ink->minX) : c.ink->minX;
        inkRight = any ? std::max(inkRight, c.ink->maxX) : c.ink->maxX;
        any = true;
    }
    const BarRowExtent e = barRowExtent(fr);
    if (!any || !e.bars) return 0;
    double move = 0.0;
    if (ds.TEjust == 0)
        move = e.barsLeft - inkLeft;
    else if (ds.TEjust == -1)
        move = e.barsRight - inkRight;
    else
        move = (e.barsLeft + e.barsRight) / 2.0 - (inkLeft + inkRight) / 2.0;
    return trunc64(move * 100000.0);
}

// Where the text line under the bars starts, micrometres from the line
// offset, for a line `W` micrometres wide, as TEjust says.
double lineStart(const CodebarsFrame& fr, double W) {
    const double R = static_cast<double>(trunc64(fr.right * kMicronsPerPoint));
    const double M = getLeftMarginEPS(fr.symbol) * fr.f * fr.s;
    const double lineUm = ds.line * kMicronsPerPoint;
    const double halfInset = static_cast<double>(ds.insetAmount / 2) * kMicronsPerPoint;
    if (ds.TEjust == 0) return static_cast<double>(trunc64(M + lineUm));
    if (ds.TEjust == -1) return static_cast<double>(trunc64(R - W - (M + lineUm)));
    return static_cast<double>(trunc64((R * fr.s - W) / 2.0 + halfInset));
}

// The ITF line at text size n: its characters laid out one by one from the
// start the collected line's width gives, then the whole line moved so that
// its ink stands under the bars as justified (the layout centres the
// characters' advances in the symbol's width, which leaves the ink 2 points
// per 100 % left of the bars' centre).
std::vector<PlannedCharacter> layOutItfLine(CodebarsFrame& fr, std::int32_t n, std::int64_t y) {
    setSize(n);
    const double A = static_cast<double>(trunc64(2310.0 * rs.gCtexsizeX));
    const CollectedLine collected = collectLine(fr, A);
    const std::int64_t start = toUnits(lineStart(fr, collected.W)) + trunc64(fr.lineOffset * 100000.0);
    const std::int64_t xo = static_cast<std::int64_t>(fr.xOrigin) * 100000;
    auto layOut = [&](std::int64_t from) {
        std::vector<PlannedCharacter> line;
        std::int64_t X = from;
        bool seen = false;
        for (const char raw : collected.text) {
            const auto ch = static_cast<unsigned char>(raw);
            if (inCollectedSet(ch)) {
                line.push_back(planCharacter(ch, X + xo, y, Writer::Text));
                fr.lastAdvance = line.back().plan.advance;
                X += toUnits(characterWidth(fr, ch, seen, A));
                seen = true;
            } else if (charToWidth(ch) < 0) {
                X += toUnits(spaceAdvance(ch) * rs.gCtexsizeX);
            }
        }
        return line;
    };
    std::vector<PlannedCharacter> line = layOut(start);
    const std::int64_t shift = itfLineShift(fr, line);
    return shift != 0 ? layOut(start + shift) : line;
}

// The ITF line stands in the band under the bars: a text font's characters
// are set 1.5 of the text scale below the baseline (where the bar font's
// digits stand), which in a font that reaches below its baseline (a serif or
// a slab font) put them into a box's lower line or below the page's foot;
// the line moves as far as its ink must, and is set smaller where it stands
// in no place.
void drawItfLine(CodebarsFrame& fr, std::int32_t n, std::int64_t y) {
    // A size set by hand is drawn as set: over the bars (the text above
    // the code) too, its line stands clear of them.
    const bool handSet = textSizeSetByHand();
    if (handSet) noteHandSetLine();
    const TextState before = textState(fr);
    std::vector<PlannedCharacter> line = layOutItfLine(fr, n, y);
    std::int64_t move = 0;
    if (ds.attTop != 1 || handSet) {
        const TextBand band = ds.attTop == 1 ? textBandAbove(fr) : textBand(fr);
        std::optional<double> dy = bandShift(band, line);
        if (handSet && checkingHandSize()) {
            // Judged by the ink any digit would take in each place.
            const std::vector<platform::Bounds> inks = inksOfAnyDigits(line, false);
            const bool anyNumber = onlyDigits(line);
            if (!allApart(inks)) noteHandSizeFault(HandSizeFault::kOverlap, anyNumber);
            if (!dy || !bandShift(band, std::span<const platform::Bounds>(inks)))
                noteHandSizeFault(HandSizeFault::kOnMarks, anyNumber);
        }
        TextState chosen = textState(fr);
        for (int step = 1; !dy && step <= shrinkSteps(); ++step) {
            setTextState(fr, before);
            std::vector<PlannedCharacter> tried =
                layOutItfLine(fr, std::max<std::int32_t>(1, trunc32(n * shrinkScale(step))), y);
            if ((dy = bandShift(band, tried))) {
                line = std::move(tried);
                chosen = textState(fr);
            }
        }
        setTextState(fr, chosen);
        if (dy) move = trunc64(*dy * 100000.0);
    }
    drawLine(line, move);
}

void drawTextLineBelow(CodebarsFrame& fr) {
    const double s = fr.s;
    // DUN 16 (code 23) is built as ITF (code 4) and its text row is laid out
    // for the ITF line (digits parted by space glyphs): it takes that line.
    const std::int32_t c = ds.code == CodeType::kDun16 ? CodeType::kItf : ds.code;
    const bool code4Tracked = c == CodeType::kItf && ds.variation1 == ItfVariation::kIkea;
    if (code4Tracked) {
        ds.gTrackAdjust = 2.0;
        ds.strip_extra ^= 2;
    }
    std::int32_t n = 0;
    if (ds.customTeSize != 0)
        n = ds.customTeSize * 10;
    else if (isOneOf(c, {CodeType::kItf, CodeType::kCode128, CodeType::kCode39, CodeType::kGs1128,
                         CodeType::kCodabar, CodeType::kLaetusPharmacode, CodeType::kItfEthelAustin,
                         CodeType::kRoyalMail}))
        n = trunc32(200.0 * s);
    else
        n = trunc32(100.0 * s);
    if (c == CodeType::kItfEthelAustin) n = trunc32(200.0 * s);
    setSize(n);
    if (c != CodeType::kItf) fr.Lb = static_cast<double>(trunc64(0.1 * fr.ts));
    const double A = static_cast<double>(trunc64(2310.0 * rs.gCtexsizeX));

    CollectedLine line = collectLine(fr, A);
    const bool msBoc = c == CodeType::kCode128 && (ds.variation1 == Code128Variation::kMsBocLong ||
                                                   ds.variation1 == Code128Variation::kMsBocShort);
    if (msBoc) line.W = 68086.0;

    const double x = lineStart(fr, line.W);

    double baseline = 0.0;
    if (ds.attTop == 1)
        baseline = textAboveBaseline(fr);
    else if (aboveHumansMode() != 1)
        baseline = fr.lineOffset + fr.Lb + fr.yOrigin;
    else
        baseline = fr.Lb + fr.yOrigin;
    const std::int64_t y = trunc64(baseline * 100000.0);

    if (c == CodeType::kItf) {
        drawItfLine(fr, n, y);
    } else if (msBoc) {
        DrawMS128Text(line.text.c_str(), static_cast<std::int32_t>(line.text.size()), 1,
                      toUnits(x) + static_cast<std::int64_t>(fr.xOrigin) * 100000, y, s);
    } else if (!line.text.empty()) {
        placeLineString(fr, line.text, y, textSizeSetByHand() && c != CodeType::kItfEthelAustin);
    }
    if (code4Tracked) {
        ds.gTrackAdjust = 0.0;
        ds.strip_extra ^= 2;
    }
}

}  // namespace

bool textSizeSetByHand() {
    return ds.customTeSize != 0 && ds.customTeSize != ds.typeTextSize;
}

void setPlacementLog(std::vector<PlacedCharacter>* log) {
    rs.gLog = log;
}

void setStringLog(std::vector<PlacedString>* log) {
    rs.gStringLog = log;
}

void holdType3Bars(bool held) {
    rs.gType3BarsHeld = held;
}

namespace {

// Where setPlacedInk gathers the ink of what is placed; null: nowhere.
std::optional<platform::Bounds>* gPlacedInk = nullptr;

void addPlacedInk(const std::optional<platform::Bounds>& b) {
    if (rs.textInk && b) rs.textInk->push_back(*b);
    if (!gPlacedInk || !b) return;
    if (!*gPlacedInk) {
        *gPlacedInk = b;
        return;
    }
    platform::Bounds& all = **gPlacedInk;
    all.minX = std::min(all.minX, b->minX);
    all.minY = std::min(all.minY, b->minY);
    all.maxX = std::max(all.maxX, b->maxX);
    all.maxY = std::max(all.maxY, b->maxY);
}

}  // namespace

void setPlacedInk(std::optional<platform::Bounds>* ink) {
    gPlacedInk = ink;
}

int placeString(const char* font, const char* text, std::int32_t count, double size, double x, double y) {
    releaseType3Bars();
    if (rs.gStringLog && text)
        rs.gStringLog->push_back(
            {std::string(text, strnlen(text, static_cast<std::size_t>(std::max(count, 0)))),
             font ? std::string(font) : std::string(), size, x, y});
    if (gPlacedInk || rs.textInk)
        addPlacedInk(fontStringInk(planFontOutlineString(font, text, count, size, x, y)));
    return drawFontOutlineString(font, text, count, size, x, y);
}

std::int32_t placeCharacter(unsigned char ch, std::int64_t x, std::int64_t y, std::int32_t size,
                            bool squared) {
    releaseType3Bars();
    if (rs.gLog) rs.gLog->push_back({ch, x, y, size});
    ds.gCtexsize = rs.gCtexsizeX;
    const CharacterPlan plan = squared ? squaredCharacterPlan(ch, x, y) : characterPlan(ch, x, y);
    if (gPlacedInk || rs.textInk) addPlacedInk(characterPlanInk(plan));
    drawCharacterPlan(plan);
    return squared ? 2910 : plan.advance;
}

std::int32_t placeTextCharacter(unsigned char ch, std::int64_t x, std::int64_t y, std::int32_t size,
                                bool squared) {
    releaseType3Bars();
    if (rs.gLog) rs.gLog->push_back({ch, x, y, size});
    ds.gCtexsize = rs.gCtexsizeX;
    const CharacterPlan plan = textCharacterPlan(ch, x, y, squared);
    if (gPlacedInk || rs.textInk) addPlacedInk(characterPlanInk(plan));
    drawCharacterPlan(plan);
    return plan.advance;
}

CodebarsFrame makeCodebarsFrame(const GlyphSymbol& symbol, std::int32_t ts, std::int32_t textOrigin,
                                std::int32_t xOrigin, std::int32_t item, std::int32_t yOrigin, double top,
                                double right, double lineOffset) {
    CodebarsFrame fr{symbol};
    fr.ts = ts;
    fr.textOrigin = textOrigin;
    fr.xOrigin = xOrigin;
    fr.item = item;
    fr.yOrigin = yOrigin;
    fr.top = top;
    fr.right = right;
    fr.lineOffset = lineOffset;
    fr.s = ds.Siz / 100.0;
    fr.f = codeWidthFactor(ds.code);
    const std::string below = pname(ds.fontBelow);
    fr.barFont = below == "LudmarkAB" || below == "LUDmark";
    fr.ocrb = below == "OCRB";
    fr.T = ts;
    return fr;
}

double GetTextPosAboveCode(std::int32_t a, std::int32_t b) {
    const double v = ds.Hei * kPointsPerMm - a - b;
    const std::string below = pname(ds.fontBelow);
    const bool barFont = below == pname(ds.barFont) || below == "LUDmark";
    if (ds.textAsFont == 1 && barFont) return v + 0.2 * b;
    if (barFont || codeType(ds.code).builtinText) return v;
    return v + 0.2 * b;
}

int DrawMS128Text(const char* text, std::int32_t length, std::int32_t mode, std::int64_t x, std::int64_t y,
                  double s) {
    if (mode != 1 || !text || length <= 0) return 0;
    releaseType3Bars();
    const std::string line(text, static_cast<std::size_t>(std::min<std::int32_t>(length, kLineCapacity)));
    auto part = [&](std::size_t from, std::size_t to) {
        return from < line.size() ? line.substr(from, to - from + 1) : std::string();
    };
    const std::string font = pname(ds.fontBelow);
    const double X = static_cast<double>(x / 100000);
    const double Y = static_cast<double>(y / 100000);
    auto draw = [&](const std::string& t, double at) {
        if (!t.empty())
            placeString(font.c_str(), t.c_str(), static_cast<std::int32_t>(t.size()), 100.0 * ds.gCtexsize,
                        at, Y);
    };
    doColour(3);
    setSize(trunc32(100.0 * s));
    draw(part(0, 0), X);
    setSize(trunc32(180.0 * s));
    doColour(3);
    FillPostBox(X + 24, Y + trunc64(15.0 * s), X + trunc64(40.0 * s + 25.0), Y - 2, 0);
    pcolourwhite();
    draw(part(2, 4), X + 24);
    doColour(3);
    setSize(trunc32(180.0 * s));
    draw(part(6, 12), X + 72);
    setSize(trunc32(100.0 * s));
    draw(part(14, 16), X + 152);
    return 0;
}

void drawLinearText(CodebarsFrame& fr) {
    if (codeType(ds.code).addOnDigits && fr.addOnStart >= 0 && ds.len2 > 0) drawAddOnDigits(fr);
    if (ds.human != 1) return;
    const bool textLine = codeType(ds.code).humanLine == HumanLine::kCollected ||
                          (ds.code == CodeType::kEan13 && ds.flushBars == 0 && ds.strip_extra == 1);
    if (textLine)
        drawTextLineBelow(fr);
    else
        drawPerCharacterLine(fr);
}

void drawDataBarLine(CodebarsFrame& fr, std::int64_t textStart) {
    const std::int64_t end = glyphEnd(fr.symbol);
    std::string text;
    for (std::int64_t i = std::max<std::int64_t>(textStart, 0); i < end && text.size() < 18; ++i) {
        const char ch = static_cast<char>(fr.symbol.chNum[i]);
        if (ch == static_cast<char>(kCR) || ch == 0) break;
        text += ch;
    }
    if (text.empty()) return;
    const std::string font = pname(ds.fontBelow);
    // The line stands centred under the bars and never runs past them: a
    // line wider than the symbol (DataBar Limited, the stacked forms, a long
    // Expanded line at a large size) is set smaller, so the symbol's box,
    // which the page and the preview take, never cuts it.
    double left = fr.xOrigin + fr.lineOffset + ds.extraMargin + 1.0;  // the bars' shift
    // Centred under the bars: not under a light guard space after them.
    double right = left + (GetCodeWidth(fr.symbol) - dataBarTrailingLight()) * 72.0 / 25400.0 * fr.s * fr.f;
    if (ds.non_light == 1 && rs.gCodeWidthBox > 0.0) {
        // The light-margin marks stand on this line at the box's two edges
        // (the item drawing's step 11): the text keeps clear of them.
        const double h = ds.line > 1 ? std::trunc(ds.line / 2) : std::trunc(ds.line);
        const double inset = (ds.line != 0.0 || ds.para == 1 ? 2 * h : 0.0) + ds.insetAmount;
        const double mark = std::trunc(12.0 * fr.s);
        left = std::max(left, inset + mark / 2.0 + fr.s);
        right = std::min(right, rs.gCodeWidthBox - mark - inset);
    }
    const double room = std::max(right - left, 0.0);
    const double size = ds.customTeSize != 0 ? ds.customTeSize : fr.ts;
    const double perPoint = getStringWidthEps(text.c_str(), font.c_str(), 1000) / 1000.0;
    double points = perPoint * size > room && perPoint > 0.0 ? room / perPoint : size;
    // drawFontOutlineString sets its text 5 points left of x.  Under a line
    // above the text the frame's lower bar stands over the line: the text
    // keeps to the foot of the item, as the other types' lines do, not
    // lifted by the line into that bar.
    const double under = aboveHumansMode() != 1 ? fr.lineOffset : 0.0;
    const auto len = static_cast<std::int32_t>(text.size());
    auto inkAt = [&](double pts) {
        const double x = left + (room - perPoint * pts) / 2.0;
        return fontStringInk(
            planFontOutlineString(font.c_str(), text.c_str(), len, 10.0 * pts, x + 5.0, under));
    };
    // The line stands by its ink in the font drawn between the frame's line
    // (or the page's foot) and the rows, which stand on the room of the text
    // size over the line offset: a font that reaches below its baseline
    // moves up, one that reaches into the rows moves down, and a line taller
    // than that room is set smaller.
    double y = under;
    std::optional<platform::Bounds> ink = inkAt(points);
    if (ink && ds.attTop != 1) {
        TextBand band = textBand(fr);
        band.ceiling = std::min(band.ceiling, fr.yOrigin + fr.ts + fr.lineOffset - kTextClear);
        const double height = band.ceiling - band.floor;
        if (height > 0.0 && ink->maxY - ink->minY > height) {
            points = std::max(0.1, std::floor(10.0 * points * height / (ink->maxY - ink->minY)) / 10.0);
            ink = inkAt(points);
            // A glyph's outline does not scale to the hundredth with the
            // size it is drawn at: a tenth of a point less until it fits.
            while (ink && ink->maxY - ink->minY > height && points > 0.1) {
                points = std::max(0.1, std::round(10.0 * points - 1.0) / 10.0);
                ink = inkAt(points);
            }
        }
        if (ink)
            if (const auto dy = bandShift(band, std::span<const platform::Bounds>(&*ink, 1))) y += *dy;
    }
    const double x = left + (room - perPoint * points) / 2.0;
    placeString(font.c_str(), text.c_str(), len, 10.0 * points, x + 5.0, y);
}

namespace {

// How the text line of a matrix symbol is measured: as drawMatrixLine sets it.
struct MatrixLineMeasure {
    std::int32_t n = 100;           // SetDrawTxtSize argument
    std::int32_t measureSize = 10;  // size for the width of the program's fonts
    std::string font;
    bool textFont = false;  // an installed text font: its own advances
    bool squared = false;   // the squared set (a header chose it)
    platform::FontMatch match;
    double sizePt = 10.0;
};

MatrixLineMeasure matrixLineMeasure(bool squared) {
    MatrixLineMeasure m;
    const double s = ds.Siz / 100.0;
    m.n = ds.customTeSize >= 1 ? ds.customTeSize * 10 : trunc32(100.0 * s);
    m.measureSize = ds.customTeSize >= 1 ? ds.customTeSize : trunc32(10.0 * s);
    m.font = pname(ds.fontBelow);
    // Characters of an installed text font (not the bar font, not the squared
    // set) advance by their own widths, so the line is as wide as it was
    // measured and centred: a fixed 2310 µm a character would run it past the
    // box in a narrower font.
    const std::string_view barFontName = pstrView(ds.barFont);
    m.textFont = !squared && m.font != barFontName && m.font != "LudmarkAB" && m.font != "LUDmark" &&
                 !codeType(ds.code).builtinText;
    m.squared = squared;
    m.match = platform::fonts().findForDrawing(m.font);
    m.sizePt = m.n / 10.0;  // 10 x gCtexsizeX once SetDrawTxtSize(n) is in force
    return m;
}

// Micrometres a text-font character advances, 0 when the font has no width for it.
double textFontAdvance(const MatrixLineMeasure& m, char ch) {
    const auto w = platform::fonts().advanceWidth(m.match, std::string_view(&ch, 1), m.sizePt);
    return w && std::isfinite(*w) ? *w * kMicronsPerPoint : 0.0;
}

// Micrometres a character advances when its font gives no width: the
// character writers' own 2310 µm at the line's size.
double fallbackAdvance(const MatrixLineMeasure& m) {
    return 2310.0 * m.n / 100.0;
}

// The width of a row in points as the line has always been centred by: a
// text font's advances, else the font's measure of the row (whole points).
double measuredWidth(const MatrixLineMeasure& m, std::string_view row) {
    if (m.textFont) {
        double w = 0.0;
        for (const char ch : row) {
            const double own = textFontAdvance(m, ch);
            w += own > 0.0 ? own : fallbackAdvance(m);
        }
        return w / kMicronsPerPoint;
    }
    const auto w = fontAdvanceWidth(platform::fonts(), m.match, row, static_cast<double>(m.measureSize));
    if (w && std::isfinite(*w) && (*w > 0.0 || row.empty()))
        return static_cast<double>(static_cast<std::int32_t>(*w));
    return static_cast<double>(row.size()) * fallbackAdvance(m) / kMicronsPerPoint;
}

// The width the character writers give the row, points: the program's
// fonts advance every byte by one cell (2310 µm, the squared set 2910 µm),
// whatever the font measures for a byte beyond ASCII.
double drawnWidth(const MatrixLineMeasure& m, std::string_view row) {
    if (m.textFont || m.match.source != platform::FontSource::BuiltIn) return measuredWidth(m, row);
    const double cell = (m.squared ? 2910.0 : 2310.0) * m.n / 100.0;
    return static_cast<double>(row.size()) * cell / kMicronsPerPoint;
}

// A row must fit by the wider of the two; it is centred by its measure
// unless the writers draw it wider by more than a point.
double fitWidth(const MatrixLineMeasure& m, std::string_view row) {
    return std::max(measuredWidth(m, row), drawnWidth(m, row));
}
double centreWidth(const MatrixLineMeasure& m, std::string_view row) {
    const double measured = measuredWidth(m, row);
    const double drawn = drawnWidth(m, row);
    return drawn > measured + 1.0 ? drawn : measured;
}

// The ink of a row of a matrix symbol's line relative to its baseline,
// points, as drawMatrixLine's character writers draw it: every character
// planned where it goes, in the set, font and size it is drawn in (the
// squared set under a header, OCR-B standing in for the bar font's missing
// letters, a text font's own glyphs lifted as the writers lift them).
struct InkSpan {
    double bottom = 0.0, top = 0.0;
};
InkSpan matrixRowInk(const MatrixLineMeasure& m, std::string_view row) {
    InkSpan ink;
    const SizeState keep = sizeState();
    if (m.squared)
        SetDrawTxtSize2(m.n);
    else
        SetDrawTxtSize(m.n);
    rs.gSizeNow = m.n;
    bool any = false;
    double u = 0.0;
    for (const char raw : row) {
        const CharacterPlan plan =
            textCharacterPlan(static_cast<unsigned char>(raw), toUnits(u), 0, m.squared);
        if (const auto b = characterPlanInk(plan)) {
            ink.bottom = any ? std::min(ink.bottom, b->minY) : b->minY;
            ink.top = any ? std::max(ink.top, b->maxY) : b->maxY;
            any = true;
        }
        const double own = m.textFont ? textFontAdvance(m, raw) : 0.0;
        u += own > 0.0 ? own : (plan.advance != 0 ? plan.advance : 2310) * rs.gCtexsizeX;
    }
    setSizeState(keep);
    return ink;
}

// The bytes of the character that starts at text[i]: a UTF-8 lead byte with
// its continuation bytes, else the byte alone.
std::size_t characterLength(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t n = 1;
    if (lead >= 0xC0)
        while (i + n < text.size() && n < 4 && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
    return n;
}

}  // namespace

double matrixLineWrapWidth(const GlyphSymbol& built) {
    const double symbol = GetCodeWidth(built) / 25400.0 * 72.0 * ds.Siz / 100.0 + 2.0 * ds.extraMargin;
    return std::max(symbol - (ds.line != 0.0 ? 2.0 : 0.0), 1.0);
}

MatrixLineRows matrixLineRows(const GlyphSymbol& symbol, bool squared) {
    MatrixLineRows out;
    const std::string text = matrixLineText();
    const MatrixLineMeasure m = matrixLineMeasure(squared);
    out.pitch = std::ceil(1.2 * m.sizePt);
    if (text.empty()) return out;
    const double limit = matrixLineWrapWidth(symbol);
    const std::string_view all = text;
    std::size_t rowStart = 0;
    double rowW = 0.0;
    for (std::size_t i = 0; i < all.size();) {
        const std::size_t n = characterLength(all, i);
        const double w = fitWidth(m, all.substr(rowStart, i + n - rowStart));
        if (w > limit && i > rowStart) {  // the character opens the next row
            out.rows.emplace_back(all.substr(rowStart, i - rowStart));
            out.widest = std::max(out.widest, rowW);
            rowStart = i;
            rowW = fitWidth(m, all.substr(i, n));
        } else {
            rowW = w;
        }
        i += n;
    }
    out.rows.emplace_back(all.substr(rowStart));
    out.widest = std::max(out.widest, rowW);
    return out;
}

namespace {

// The baseline of the first (top) row of the line below a matrix symbol,
// whole points: the line stands above the line offset, as the text of linear
// codes does, not in the bottom bar of a box, and its rows above that.
// Descenders (the OCR-B letters that stand in for the bar font's missing
// lower case, or a text font's) never go below the box's inner edge.
std::int64_t belowFirstBaseline(const MatrixLineRows& lines, const MatrixLineMeasure& m, double lineOffset) {
    const std::int64_t count = static_cast<std::int64_t>(lines.rows.size());
    const std::int64_t pitch = static_cast<std::int64_t>(lines.pitch);
    std::int64_t firstPts = trunc64(m.n / 100.0 + lineOffset) + (count - 1) * pitch;
    const double lastPts = static_cast<double>(firstPts - (count - 1) * pitch);
    const double bottom = lastPts + matrixRowInk(m, lines.rows.back()).bottom;
    // Over a box's or bearer bar's line the ink keeps clear of it.
    const double floor = lineOffset + (ds.line != 0.0 ? kTextClear : 0.0);
    if (bottom < floor) firstPts += static_cast<std::int64_t>(std::ceil(floor - bottom));
    return firstPts;
}

// The baseline of the first row of the line above a matrix symbol, whole
// points from the page's bottom: the size and the line offset below the top.
std::int64_t aboveFirstBaseline(const MatrixLineMeasure& m, double pageTop, double lineOffset) {
    return trunc64(pageTop - m.n / 10 - lineOffset);
}

}  // namespace

MatrixLineReach matrixLineReach(const GlyphSymbol& symbol, double lineOffset, bool squared) {
    MatrixLineReach reach;
    const MatrixLineMeasure m = matrixLineMeasure(squared);
    const MatrixLineRows lines = matrixLineRows(symbol, squared);
    if (lines.rows.empty()) return reach;
    // Below: from the inner bottom edge (the line offset) up to the highest ink.
    const double first = static_cast<double>(belowFirstBaseline(lines, m, lineOffset));
    double top = lineOffset;
    // Above: from the page's top down to the lowest ink.  The first baseline
    // is whole points, less than a point below where the size puts it.
    const double firstDepth = m.n / 10 + lineOffset + 1.0;
    double depth = 0.0;
    for (std::size_t r = 0; r < lines.rows.size(); ++r) {
        const InkSpan ink = matrixRowInk(m, lines.rows[r]);
        const double down = static_cast<double>(r) * lines.pitch;
        top = std::max(top, first - down + ink.top);
        depth = std::max(depth, firstDepth + down - ink.bottom);
    }
    // The symbol hangs from the page's top by the line offset's whole points.
    const double hang = static_cast<double>(static_cast<std::int64_t>(lineOffset));
    reach.below = std::ceil(top - lineOffset);
    reach.above = std::ceil(std::max(0.0, depth - hang));
    return reach;
}

void drawMatrixLine(CodebarsFrame& fr, bool above) {
    const MatrixLineMeasure m = matrixLineMeasure(fr.squaredSet);
    const std::int32_t n = m.n;
    if (fr.squaredSet)
        SetDrawTxtSize2(n);
    else
        SetDrawTxtSize(n);
    rs.gSizeNow = n;
    const MatrixLineRows lines = matrixLineRows(fr.symbol, fr.squaredSet);
    if (lines.rows.empty()) return;
    const std::int64_t count = static_cast<std::int64_t>(lines.rows.size());
    const std::int64_t pitch = static_cast<std::int64_t>(lines.pitch);
    // The line above the symbol starts at the top and runs down.
    const std::int64_t firstPts =
        above ? aboveFirstBaseline(m, rs.gCodeHeightBox - matrixHeaderRoom(), fr.lineOffset)
              : belowFirstBaseline(lines, m, fr.lineOffset);
    for (std::int64_t r = 0; r < count; ++r) {
        const std::string& row = lines.rows[static_cast<std::size_t>(r)];
        const double Wt = centreWidth(m, row);
        // Centred in the page box, which holds the line offset (a box or
        // bearer line and the inset) on either side: shifted by it, the line
        // would run under the right-hand bar of a box.
        const double xc = static_cast<double>(trunc64((rs.gCodeWidthBox - Wt) / 2.0 * fr.f));
        const std::int64_t base = trunc64((xc + fr.xOrigin + ds.extraMargin) * 100000.0);
        const std::int64_t y = (firstPts - r * pitch) * 100000;
        double u = 0.0;
        for (const char raw : row) {
            fr.lastAdvance =
                placeTextCharacter(static_cast<unsigned char>(raw), toUnits(u) + base, y, n, fr.squaredSet);
            const double own = m.textFont ? textFontAdvance(m, raw) : 0.0;
            u += own > 0.0 ? own : (fr.lastAdvance != 0 ? fr.lastAdvance : 2310) * rs.gCtexsizeX;
        }
    }
}

bool gs1MatrixForm() {
    const std::int32_t v = ds.variation1;
    if (ds.code == CodeType::kDataMatrix)
        return v == DataMatrixVariation::kGs1 || v == DataMatrixVariation::kCip13;
    return isOneOf(ds.code, {CodeType::kQrCode, CodeType::kAztec, CodeType::kCodeOne}) &&
           v == kGs1MatrixVariation;
}

std::string matrixLineText() {
    if (!gs1MatrixForm()) {
        const std::int64_t len =
            std::clamp<std::int64_t>(ds.len1, 0, static_cast<std::int64_t>(kMainCodeSize) - 1);
        return std::string(textOf(ds.chMainCode).substr(0, static_cast<std::size_t>(len)));
    }
    // The GS1 forms encode chMainCode with the FNC1 marks "\1" the build put
    // in; the line shows the data as it was given, without them.
    const std::int64_t len =
        std::clamp<std::int64_t>(ds.len11, 0, static_cast<std::int64_t>(kMainCodeSize) - 1);
    const std::string_view given = textOf(ds.chMainCode2).substr(0, static_cast<std::size_t>(len));
    std::string shown;
    for (std::size_t i = 0; i < given.size(); ++i) {
        if (given[i] == '\\' && i + 1 < given.size() && given[i + 1] == '1') {
            ++i;
            continue;
        }
        shown += given[i];
    }
    return shown;
}

}  // namespace ludmark
