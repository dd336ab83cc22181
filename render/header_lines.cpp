#include "render/header_lines.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "render/builtin_outlines.h"
#include "render/font_text.h"
#include "render/geometry.h"
#include "render/item_drawing.h"
#include "render/outline_paths.h"
#include "render/placed_text.h"
#include "render/planned_text.h"
#include "render/render_state.h"
#include "render/symbol_widths.h"
#include "shell/text_buffer.h"
#include "shell/toolbox.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"
#include "symbology/core/units.h"

namespace ludmark {

namespace {

// chHeadCode as far as len3 and its NUL go.
std::string headText() {
    const std::string_view all = textOf(ds.chHeadCode);
    const auto n = static_cast<std::size_t>(std::clamp<std::int64_t>(ds.len3, 0, kHeadCodeSize - 1));
    return std::string(all.substr(0, std::min(all.size(), n)));
}

// The types whose build writes a header line of its own into chHeadCode,
// over the header typed for the run.
bool buildWritesHeader() {
    const std::int32_t c = ds.code;
    const std::int32_t v = ds.variation1;
    return isOneOf(
               c, {CodeType::kBook, CodeType::kIssn, CodeType::kPlusCode, CodeType::kPip, CodeType::kItf6}) ||
           (c == CodeType::kEan13 && v == Ean13Variation::kHalfords) ||
           (c == CodeType::kGs1128 && v == Gs1128Variation::kCoupon) ||
           (c == CodeType::kDataBar && v == DataBarVariation::kCoupon && ds.human == 1);
}

// The header the user typed (HaTex 2): as kept for the run where the build
// writes its own into chHeadCode, else chHeadCode.
std::string askedHeaderText() {
    return buildWritesHeader() ? rs.askedHeader : headText();
}

// The header from its sixth character, without the CR that ends it.
std::string isbnNumber(const std::string& head) {
    std::string rest = head.size() > 5 ? head.substr(5) : std::string();
    while (!rest.empty() && (rest.back() == '\r' || rest.back() == '\n')) rest.pop_back();
    return rest;
}

struct Advances {
    std::int32_t normal = 2310;
    std::int32_t space = 2000;
    std::int32_t narrow = 1700;
};

std::int32_t fixedAdvance(const Advances& a, char ch) {
    if (ch == '-' || ch == ' ') return a.space;
    if (ch == 'I' || ch == '[') return a.narrow;
    return a.normal;
}

// The steps of the book numbers' header lines are the bar font's: a text
// font's glyph may be wider than its step (Courier's serifed "I" in the
// narrow step before "S").  Such a glyph moves the rest of the line right
// until its ink stands a glyph clearance past the ink before it; the bar
// font's own glyphs keep their steps.
class KeptApart {
   public:
    explicit KeptApart(bool textFont) : textFont_(textFont) {}
    // How far, micrometres, the character `plan` lays out must move right.
    double push(const CharacterPlan& plan) {
        if (!textFont_) return 0.0;
        const std::optional<platform::Bounds> ink = characterPlanInk(plan);
        if (!ink) return 0.0;
        double dx = 0.0;
        if (any_ && ink->minX < right_ + kGlyphClearance)
            dx = (right_ + kGlyphClearance - ink->minX) * kMicronsPerPoint + 1.0 / kUnitsPerMicron;
        right_ = ink->maxX + dx / kMicronsPerPoint;
        any_ = true;
        return dx;
    }

   private:
    bool textFont_;
    bool any_ = false;    // a character with ink was laid out
    double right_ = 0.0;  // the ink's right edge so far, points
};

// One line of built-in characters from x (micrometres) at yPts (points).
void drawIsbnLine(const CodebarsFrame& fr, std::string_view text, double x, double yPts, const Advances& adv,
                  std::int32_t size) {
    const std::int64_t shift = characterShift(fr);
    KeptApart kept(!fr.barFont);
    for (const char ch : text) {
        double y = yPts;
        if (!fr.barFont && ch == '-') y -= 6.0 * ds.gCtexsize;
        if (!fr.barFont && ch == 'S') y += ds.gCtexsize / 2.0;
        const auto c = static_cast<unsigned char>(ch);
        const std::int64_t yUnits = trunc64(y * 100000.0);
        ds.gCtexsize = rs.gCtexsizeX;
        x += kept.push(characterPlan(c, toUnits(x) + shift, yUnits));
        placeCharacter(c, toUnits(x) + shift, yUnits, size, false);
        x += fixedAdvance(adv, ch) * rs.gCtexsizeX;
    }
}

// The step between ISBN-13-10's two lines of the last header laid out,
// points (isbnLinesExtraStep).
double gIsbnLineStep = 0.0;

void drawIsbnHeader(CodebarsFrame& fr) {
    const double s = fr.s;
    const std::int32_t v = ds.variation1;
    // ISMN and the ISBN-13 forms set the number in wider steps.
    const bool thirteen =
        v == BookVariation::kIsmn || v == BookVariation::kIsbn13 || v == BookVariation::kIsbn13Ocra;
    Advances adv;
    double o = 0.0;
    std::int32_t size = 0;
    if (fontName(ds.fontAbove) == "OCRA") {
        size = trunc32(70.0 * s);
        SetDrawTxtSize2(size);
        if (!thirteen) o = 1980.0;
        adv.narrow = 1500;
    } else if (v == BookVariation::kIsbn13And10) {
        size = trunc32(60.0 * s);
        SetDrawTxtSize(size);
        fr.top += 0.2 * fr.ts;
    } else {
        size = trunc32(80.0 * s);
        SetDrawTxtSize(size);
    }
    if (fontName(ds.fontBelow) != fontName(ds.defFont)) {
        adv.narrow = 1080;
        o = 1080.0;
    }
    if (thirteen) {
        adv.normal = 2100;
        adv.space = 1700;
    } else {
        o += 3700.0;
    }
    // The ISBN encoders end the header with a CR: the one-line form leaves
    // out that last character, the other forms take the number before it.
    const std::string head(textOf(ds.chHeadCode));
    const double y = static_cast<double>(trunc64(fr.top - fr.lineOffset));
    if (v == BookVariation::kIsbn13Ocra) {
        DrawISBN13Top(fr, adv.normal, adv.space, adv.narrow);
    } else if (v == BookVariation::kIsbn13And10) {
        o += 4000.0;
        const std::string prefix = head.substr(0, 4);
        const std::string rest = isbnNumber(head);
        std::string first = prefix + "-10: " + rest.substr(0, 21);
        std::string second = prefix + "-13: 978-" + rest.substr(0, 17);
        if (!second.empty() && ds.chMainCode[12] != 0) second.back() = ds.chMainCode[12];
        const double xFirst = static_cast<double>(trunc64(o * rs.gCtexsizeX + fr.textOrigin));
        const double xSecond = static_cast<double>(trunc64(3700.0 * rs.gCtexsizeX + fr.textOrigin));
        // The lines step 0.6 of the text size, whole points: under 60 % that
        // left the lower line's ink closer than a quarter point to the upper
        // one's, under 30 % over it.  They step at least their ink apart by
        // a quarter point, and the bars make room for it (headerLift).
        std::optional<platform::Bounds> upper, lower;
        {
            const LayOutOnly only(&upper);
            drawIsbnLine(fr, first, xFirst, 0.0, adv, size);
        }
        {
            const LayOutOnly only(&lower);
            drawIsbnLine(fr, second, xSecond, 0.0, adv, size);
        }
        double step = 0.6 * fr.ts;
        if (upper && lower) step = std::max(step, lower->maxY - upper->minY + kGlyphClearance);
        gIsbnLineStep = step;
        drawIsbnLine(fr, first, xFirst, fr.top - fr.lineOffset, adv, size);
        drawIsbnLine(fr, second, xSecond, fr.top - fr.lineOffset - step, adv, size);
        fr.top -= step - 0.6 * fr.ts;
    } else if (!head.empty()) {
        // The last character of the header is not drawn.
        drawIsbnLine(fr, std::string_view(head).substr(0, head.size() - 1),
                     static_cast<double>(trunc64(o * rs.gCtexsizeX + fr.textOrigin)), y, adv, size);
    }
    fr.top += 0.2 * fr.ts;
    fr.top -= fr.ts;
}

void drawBuiltinHeader(CodebarsFrame& fr) {
    const double s = fr.s;
    const std::int32_t c = ds.code;
    double o = 0.0;
    std::int32_t size = 0;
    if (fontName(ds.fontAbove) != fontName(ds.defFont)) {
        size = trunc32(trunc32((hasBigText(c) ? 20.0 : 10.0) * s) * 8.0);
        SetDrawTxtSize2(size);
        o = 330.0;
        fr.squaredSet = true;
    } else {
        if (c == CodeType::kPlusCode || c == CodeType::kPip)
            size = trunc32(120.0 * s);
        else
            size = trunc32((hasBigText(c) ? 200.0 : 100.0) * s);
        SetDrawTxtSize(size);
    }
    fr.top -= 0.1 * fr.ts;
    o += 3300.0;
    if (c == CodeType::kPlusCode) o += 17820.0;
    const double start = static_cast<double>(trunc64(o * rs.gCtexsizeX + fr.textOrigin));
    // A typed header stands over this line (drawAskedOverOwnLine): the line
    // keeps its own face.
    const std::string head = headText();
    const std::int64_t y = trunc64(fr.top - fr.lineOffset) * 100000;
    const std::int64_t shift = characterShift(fr);
    double x = start;
    for (const char ch : head) {
        const std::int32_t a =
            placeCharacter(static_cast<unsigned char>(ch), toUnits(x) + shift, y, size, fr.squaredSet);
        fr.lastAdvance = a;
        x += (a != 0 ? a : (ch == '-' || ch == ' ' ? 2000 : 2310)) * rs.gCtexsizeX;
    }
    fr.top += 0.2 * fr.ts;
    fr.top -= fr.ts;
}

// How far right a header whose ink starts at inkLeft moves to stand a text
// clearance inside a box's or end bars' left line, which stands inside the
// line offset from the frame's origin: with no light margin between them
// (a DataBar or matrix symbol) its first glyph stood on the line.  Only ink
// inside the line moves, by at most the clearance; a centred header wider
// than the symbol keeps its place, and the line moves out for it.
double clearOfLeftLine(double inkLeft, double xOrigin, double lineOffset) {
    const double inner = xOrigin + lineOffset;
    if (ds.line == 0.0 || ds.para != 0 || inkLeft < inner) return 0.0;
    return std::max(0.0, inner + kTextClearance - inkLeft);
}

// The right edge a typed header is aligned by, from where it starts (the
// line offset and the extra margin in): `right`, the width the symbol is
// drawn into less the inset, is a linear or DataBar symbol's width at 100 %,
// and the header stands over the symbol as drawn at the size asked; a
// matrix symbol's is its page's, drawn at that size, whose frame and
// margins stand either side of the symbol.
double typedHeaderRight(double right, double lineOffset) {
    if (isMatrixCode(ds.code)) return right + ds.insetAmount - 2.0 * (lineOffset + ds.extraMargin);
    return (right + ds.insetAmount) * ds.Siz / 100.0;
}

// Whether a typed header stands centred over the bars (drawAskedHeader, and
// the coupon's drawCouponHeader).
bool typedHeaderCentredOverBars() {
    if (ds.HaTex != 2 || ds.TEjust == 0 || ds.TEjust == -1) return false;
    return !askedHeaderText().empty();
}

// How far a typed header whose ink is `ink` moves to stand with that ink
// centred over the bars, in whole points: its place from its advance leaves
// the side bearings of its first and last glyphs uneven, by points at a
// large size.  Nothing unless centred and where the bars stand is known.
double inkCentredOverBars(const platform::Bounds& ink, const std::optional<platform::Bounds>& bars) {
    if (ds.TEjust == 0 || ds.TEjust == -1 || !bars) return 0.0;
    return static_cast<double>(trunc64((bars->minX + bars->maxX - ink.minX - ink.maxX) / 2.0));
}

// The header typed, `head`; returns the ink it drew.
std::optional<platform::Bounds> drawAskedHeader(CodebarsFrame& fr, const std::string& head) {
    std::optional<platform::Bounds> ink;
    const double s = fr.s;
    const std::int32_t n = trunc32((hasBigText(ds.code) ? 200.0 : 100.0) * s);
    const std::string font = fontName(ds.fontBelow);
    if (font != fontName(ds.defFont)) {
        SetDrawTxtSize2(n);
        fr.squaredSet = true;
    } else {
        SetDrawTxtSize(n);
    }
    fr.top -= 0.1 * fr.ts;
    if (!head.empty()) {
        const auto len = static_cast<std::int32_t>(head.size());
        const double Wt = static_cast<double>(
            trunc64(MeasureFontOutlineString(font.c_str(), head.c_str(), len, 100.0 * ds.gCtexsize)));
        const double right = typedHeaderRight(fr.right, fr.lineOffset);
        double x = 0.0;
        if (ds.TEjust == -1)
            x = static_cast<double>(trunc64(right - Wt));
        else if (ds.TEjust != 0)
            x = static_cast<double>(trunc64((right - Wt) / 2.0));
        // drawFontOutlineString sets its text 5 points left of x.
        double at = x + fr.xOrigin + fr.lineOffset + ds.extraMargin + 5.0;
        ink = fontStringInk(planFontOutlineString(font.c_str(), head.c_str(), len, 100.0 * ds.gCtexsize, at,
                                                  fr.top - fr.lineOffset));
        if (ink) {
            // Centred, it moves over the bars as they stand: light margins
            // that differ either side, or a text line wider than a matrix
            // symbol that widens its page, leave the symbol's width off them.
            const double centred = inkCentredOverBars(*ink, fr.barsInk);
            at += centred;
            ink->minX += centred;
            ink->maxX += centred;
            const double dx = clearOfLeftLine(ink->minX, fr.xOrigin, fr.lineOffset);
            at += dx;
            ink->minX += dx;
            ink->maxX += dx;
            rs.headerInkLeft = ink->minX;
            rs.headerInkRight = ink->maxX;
        }
        placeString(font.c_str(), head.c_str(), len, 100.0 * ds.gCtexsize, at, fr.top - fr.lineOffset);
    }
    fr.top += 0.2 * fr.ts;
    fr.top -= fr.ts;
    return ink;
}

void drawHelveticaHeader(CodebarsFrame& fr) {
    SetDrawTxtSize2(trunc32(trunc32(8.0 * fr.s) * 8.0));
    fr.top += 0.2 * fr.ts;
    const std::string head = headText();
    if (!head.empty()) {
        const double xUm = static_cast<double>(trunc64(6600.0 * rs.gCtexsizeX + fr.textOrigin));
        const std::string font = fontName(ds.gHelvetica);
        placeString(font.c_str(), head.c_str(), static_cast<std::int32_t>(head.size()), 100.0 * ds.gCtexsize,
                    xUm / kMicronsPerPoint + fr.xOrigin + fr.lineOffset + ds.extraMargin + 1.0,
                    fr.top - fr.lineOffset);
    }
    fr.top -= 1.2 * fr.ts;
}

void drawTimesHeader(CodebarsFrame& fr) {
    const std::string head = headText();
    const double Wt = getStringWidthEps(head.c_str(), "Times", 10);
    const double xr = static_cast<double>(trunc64(fr.right - fr.xOrigin - Wt - trunc64(6.54 * fr.s) - 2.0));
    SetDrawTxtSize2(100);
    if (!head.empty())
        placeString("Times-Roman", head.c_str(), static_cast<std::int32_t>(head.size()), 100.0,
                    xr - (fr.xOrigin + fr.lineOffset + ds.extraMargin), -fr.lineOffset);
    if (ds.drawExtraText == 1)
        placeString("Times-Roman", "CODE    ", 8, 80.0,
                    xr + fr.xOrigin + fr.lineOffset + ds.extraMargin + 1.0, fr.lineOffset);
    fr.top -= 24.0;
}

}  // namespace

namespace {
void drawHeaderLine(CodebarsFrame& fr, std::int32_t c, std::int32_t v);
}  // namespace

bool ownHeaderLine() {
    const std::int32_t c = ds.code;
    const std::int32_t v = ds.variation1;
    return c == CodeType::kBook || isOneOf(c, {CodeType::kPlusCode, CodeType::kPip, CodeType::kItf6}) ||
           (c == CodeType::kIssn && v == IssnVariation::kOcr) ||
           (c == CodeType::kEan13 && v == Ean13Variation::kHalfords);
}

std::string headerRoomName() {
    const bool typed = ds.HaTex == 2 && !askedHeaderText().empty();
    if (!ownHeaderLine()) return typed || ds.HaTex == 1 ? "the header line" : "the line above the bars";
    std::string own = "the line above the bars";
    if (ds.code == CodeType::kBook)
        own = ds.variation1 == BookVariation::kIsmn ? "the ISMN line" : "the ISBN line";
    else if (ds.code == CodeType::kIssn)
        own = "the ISSN line";
    return typed ? "the header over " + own : own;
}

double askedHeaderRoom(std::int32_t ts) {
    if (ds.HaTex != 2 || !ownHeaderLine() || askedHeaderText().empty()) return 0.0;
    return 1.2 * ts;
}

void keepAskedHeader(std::string_view text) {
    rs.askedHeader = std::string(text);
}

bool headerCharactersDrawn() {
    if (ds.HaTex != 2) return true;
    const std::string text = askedHeaderText();
    const std::string font = fontName(ds.fontBelow);
    const auto at = characterNoFontHas(text, font);
    if (!at) return true;
    if (!rs.quietBuildRefusals)
        showText(
            characterNoFontHasMessage("The header line", text, *at, font, "or leave it out of the header."));
    return false;
}

std::optional<double> headerInkBottom(std::int32_t ts) {
    if (ds.code == CodeType::kBook) return std::nullopt;
    static const GlyphSymbol kNoGlyphs;  // what these header lines draw reads no glyph
    CodebarsFrame fr =
        makeCodebarsFrame(kNoGlyphs, ts, 0, 0, 0, 0, kUnbounded, 0.0, ds.gline + ds.insetAmount);
    const SizeState sizes = sizeState();
    std::optional<platform::Bounds> ink;
    {
        const LayOutOnly only(&ink);
        drawHeaderLines(fr);
    }
    setSizeState(sizes);
    if (!ink) return std::nullopt;
    return ink->minY;
}

double isbnLinesExtraStep(std::int32_t ts) {
    if (ds.code != CodeType::kBook || ds.variation1 != BookVariation::kIsbn13And10) return 0.0;
    static const GlyphSymbol kNoGlyphs;  // the book numbers' lines read no glyph
    CodebarsFrame fr =
        makeCodebarsFrame(kNoGlyphs, ts, 0, 0, 0, 0, kUnbounded, 0.0, ds.gline + ds.insetAmount);
    const SizeState sizes = sizeState();
    const double kept = gIsbnLineStep;
    gIsbnLineStep = 0.6 * ts;
    std::optional<platform::Bounds> ink;
    {
        const LayOutOnly only(&ink);
        drawIsbnHeader(fr);
    }
    setSizeState(sizes);
    const double extra = std::max(0.0, gIsbnLineStep - 0.6 * ts);
    gIsbnLineStep = kept;
    return extra;
}

// Codes that carry a header line above their bars lower the bar tops by it.
double headerLineLift(std::int32_t ts, std::optional<double> isbnExtra) {
    const std::int32_t c = ds.code;
    const std::int32_t v = ds.variation1;
    const bool retailHeader =
        c == CodeType::kBook || (c == CodeType::kIssn && v == IssnVariation::kOcr) ||
        (c == CodeType::kEan13 && (v == Ean13Variation::kHalfords || v == Ean13Variation::kTextAbove)) ||
        isOneOf(c, {CodeType::kItf6, CodeType::kPlusCode, CodeType::kPip});
    if (!retailHeader && ds.HaTex != 1 && ds.HaTex != 2) return 0.0;
    double h = 1.2 * ts;
    if (c == CodeType::kBook && v == BookVariation::kIsbn13And10)
        h += 0.4 * ts + (isbnExtra ? *isbnExtra : isbnLinesExtraStep(ts));
    h += askedHeaderRoom(ts);
    // A small EAN's bracket stands a whole point over its bars' tops, its
    // line a point wide: the header's room holds the header's ink, a text
    // clearance and the bracket (a header in a font reaching below its
    // baseline takes more than a line).
    if (codeType(c).shape == SymbolShape::kSmallEan)
        if (const std::optional<double> bottom = headerInkBottom(ts)) {
            const double pageTop = ds.Hei * kPointsPerMm - (ds.gline + ds.insetAmount) + rs.gxyy;
            h = std::max(h, std::ceil(pageTop - (*bottom - kTextClearance - 2.0)));
        }
    return h;
}

namespace {

// Whether a header line stands over a matrix symbol.
bool matrixHeaderShown() {
    return isMatrixCode(ds.code) && (ds.HaTex == 1 || ds.HaTex == 2);
}

// How far under the page's top the header over a matrix symbol inks, points,
// laid out as drawHeaderLines lays it out (under a frame's top line it hangs
// lower); nothing where it inks nothing.  It hangs from the page's top, so
// the depth is the same whatever the page's height.
std::optional<double> matrixHeaderDepth(std::int32_t ts) {
    static const GlyphSymbol kNoGlyphs;  // the header reads no glyph
    const double keptHeight = rs.gCodeHeightBox;
    rs.gCodeHeightBox = 0.0;
    CodebarsFrame fr = makeCodebarsFrame(kNoGlyphs, ts, 0, 0, 0, 0, 0.0, 0.0, ds.gline + ds.insetAmount);
    const SizeState sizes = sizeState();
    std::optional<platform::Bounds> ink;
    {
        const LayOutOnly only(&ink);
        drawHeaderLines(fr);
    }
    setSizeState(sizes);
    rs.gCodeHeightBox = keptHeight;
    if (!ink) return std::nullopt;
    return -ink->minY;
}

}  // namespace

double matrixHeaderRoom(const GlyphSymbol& symbol) {
    if (!matrixHeaderShown()) return 0.0;
    const auto ts = static_cast<std::int32_t>((hasBigText(ds.code) ? 20.0 : 10.0) * ds.Siz / 100.0);
    double room = headerLineLift(ts);
    // The symbol's light module stands the line offset's whole points and
    // the quiet zone's room a frame keeps under the room (a text line above
    // it lowers it further; the room over the symbol can only add to the
    // room beside and under it): the header's ink stands over that module,
    // which is painted over what it covers, and half a point clear of the
    // modules under it.  At small sizes a header's text and the drop under a
    // frame's top line reach lower than the room of its text size.
    if (const std::optional<double> depth = matrixHeaderDepth(ts)) {
        // The module as drawn (whole units of the drawing); the numbers a
        // file holds round to a millionth of a point.
        const double module = static_cast<double>(trunc64(1000.0 * ds.Siz / 100.0 * codeWidthFactor(ds.code) *
                                                          kUnitsPerMicron)) /
                              100000.0;
        const double light = static_cast<double>(static_cast<std::int64_t>(ds.gline + ds.insetAmount)) +
                             quietZoneRoom(symbol, false);
        const double lightShort = module < kTextClearance ? kTextClearance - module + 2e-6 : 0.0;
        room = std::max(room, *depth + lightShort - light);
    }
    return room;
}

void drawHeaderLines(CodebarsFrame& fr) {
    const std::int32_t c = ds.code;
    const std::int32_t v = ds.variation1;
    // A typed header centred over the bars learns where they stand first.
    if (!fr.barsInk && typedHeaderCentredOverBars()) fr.barsInk = drawnBarsInk(fr);
    // The frame's top counts the item's lines and inset twice over (the
    // item's height, not its page's): a header line set from it stood above
    // the page by as much.  The header hangs from the page's top, its text
    // size down; what follows it keeps the frame's own top.  Its characters
    // are set on the baseline the text offset lifts, as the line under the
    // bars is: the header hangs that much lower, so that a raised baseline
    // leaves it on the page.
    // Over a matrix symbol the header hangs from the page's top in the
    // room the page keeps for it: the symbol and its text lines stay where
    // they stand without one (lowered by the header, the modules stood on
    // the text line under them).
    const double itemTop = fr.top;
    const bool matrix = isMatrixCode(c);
    if (matrix && matrixHeaderShown())
        fr.top = rs.gCodeHeightBox - fr.ts - std::max(0.0, ds.gBaseAdjust);
    else if (!matrix)
        fr.top = std::min(fr.top, static_cast<double>(trunc64(ds.Hei * kPointsPerMm)) - fr.ts -
                                      std::max(0.0, ds.gBaseAdjust));
    const double lowered = itemTop - fr.top;
    // The header stands a text clearance under the frame's top line: laid
    // out where it hangs, it hangs lower by what its ink would stand over
    // that (more than the room its text size keeps at a small size, in a
    // tall font or the squared set).  What follows keeps to the header's
    // room.
    double drop = 0.0;
    if (const std::optional<double> foot = frameTopLineFoot(fr)) {
        const double ceiling = *foot - kTextClearance;
        for (int tries = 0; tries < 4; ++tries) {
            CodebarsFrame trial = fr;
            trial.top -= drop;
            std::optional<platform::Bounds> ink;
            {
                const LayOutOnly only(&ink);
                drawHeaderLine(trial, c, v);
            }
            const double over = ink ? ink->maxY - ceiling : 0.0;
            if (over <= 0.0) break;
            drop += over;
        }
    }
    fr.top -= drop;
    // The squared set a header in another font chooses is the header's own:
    // the text lines drawn after it keep the font and size set for them.
    const bool squared = fr.squaredSet;
    drawHeaderLine(fr, c, v);
    fr.squaredSet = squared;
    fr.top += lowered + drop;
    if (matrix && matrixHeaderShown()) fr.top = itemTop;
}

namespace {

// The line of the types whose header line is their own.
void drawOwnHeaderLine(CodebarsFrame& fr, std::int32_t c, std::int32_t v) {
    if (c == CodeType::kBook)
        drawIsbnHeader(fr);
    else if (c == CodeType::kEan13 && v == Ean13Variation::kHalfords)
        drawHelveticaHeader(fr);
    else
        drawBuiltinHeader(fr);
}

// A typed header over a type's own header line: the typed one hangs from
// the page's top as on any type, the own line a line lower in its own face
// (the room headerLineLift keeps), and lower still, by whole points, where
// its ink would stand within a text clearance of the typed header's.  What
// follows keeps to the own line's room, as the bars' lift does.
void drawAskedOverOwnLine(CodebarsFrame& fr, std::int32_t c, std::int32_t v) {
    const std::string typed = askedHeaderText();
    if (typed.empty()) {
        drawOwnHeaderLine(fr, c, v);
        return;
    }
    const double ownTop = fr.top - askedHeaderRoom(fr.ts);
    const bool squared = fr.squaredSet;
    const std::optional<platform::Bounds> typedInk = drawAskedHeader(fr, typed);
    const bool typedSquared = fr.squaredSet;
    double extra = 0.0;
    for (int tries = 0; typedInk && tries < 4; ++tries) {
        CodebarsFrame trial = fr;
        trial.top = ownTop - extra;
        trial.squaredSet = squared;
        std::optional<platform::Bounds> ink;
        {
            const LayOutOnly only(&ink);
            drawOwnHeaderLine(trial, c, v);
        }
        const double over = ink ? ink->maxY - (typedInk->minY - kTextClearance) : 0.0;
        if (over <= 0.0) break;
        extra += std::ceil(over);
    }
    fr.top = ownTop - extra;
    fr.squaredSet = squared;
    drawOwnHeaderLine(fr, c, v);
    fr.top += extra;
    fr.squaredSet = fr.squaredSet || typedSquared;
}

void drawHeaderLine(CodebarsFrame& fr, std::int32_t c, std::int32_t v) {
    if (ds.HaTex == 2 && ownHeaderLine()) {
        drawAskedOverOwnLine(fr, c, v);
        return;
    }
    // The coupon's header lines, the typed one with them, stand inside its
    // stacked branch (drawCouponHeader).
    if (ds.HaTex == 2 && c == CodeType::kDataBar && v == DataBarVariation::kCoupon && ds.human == 1) return;
    if (c == CodeType::kBook)
        drawIsbnHeader(fr);
    else if (isOneOf(c, {CodeType::kPlusCode, CodeType::kPip, CodeType::kItf6}) ||
             (c == CodeType::kIssn && v == IssnVariation::kOcr) || ds.HaTex == 1)
        drawBuiltinHeader(fr);
    else if (ds.HaTex == 2)
        drawAskedHeader(fr, askedHeaderText());
    else if (c == CodeType::kEan13 && v == Ean13Variation::kHalfords)
        drawHelveticaHeader(fr);
    else if (c == CodeType::kEan13 && v == Ean13Variation::kTextAbove)
        drawTimesHeader(fr);
    else if (c == CodeType::kGs1128 && v == Gs1128Variation::kCoupon)
        fr.top -= 24.0;
}

}  // namespace

std::int32_t DrawISBN13Top(const CodebarsFrame& fr, std::int32_t n, std::int32_t sp, std::int32_t in) {
    const std::string line = "ISBN-13: " + isbnNumber(std::string(textOf(ds.chHeadCode)));
    double x = getLeftMarginEPS(fr.symbol) * fr.f * fr.s + ds.line * kMicronsPerPoint;
    const std::int64_t y = trunc64((fr.top + 2.0 * fr.f * fr.s - fr.lineOffset) * 100000.0);
    const std::int64_t shift = characterShift(fr);
    Advances adv{n, sp, in};
    const std::int32_t keep = rs.tabov;
    rs.tabov = 1;
    std::int32_t passed = 0;
    KeptApart kept(!fr.barFont);
    for (const char ch : line) {
        const auto c = static_cast<unsigned char>(ch);
        ds.gCtexsize = rs.gCtexsizeX;
        x += kept.push(textCharacterPlan(c, toUnits(x) + shift, y, false));
        const std::int32_t a =
            placeTextCharacter(c, toUnits(x) + shift, y, trunc32(ds.gCtexsize * 100.0), false);
        x += (a != 0 ? a : fixedAdvance(adv, ch)) * rs.gCtexsizeX;
        ++passed;
    }
    rs.tabov = keep;
    return passed;
}

namespace {

// A line of the coupon's header hanging from `top`: text in `font` at size
// t points (the size argument 10 x t), placed at x and hung so that its
// ink stands at or under `ceiling` (the outline stands higher as the size
// grows, and a raised baseline lifts it).
CouponHeaderLine hungLine(const std::string& text, const std::string& font, std::int32_t n, double x,
                          double top, double ceiling) {
    CouponHeaderLine l;
    l.text = text;
    l.font = font;
    l.size = n;
    l.x = x;
    l.y = top - (n / 10 + n / 50);
    const auto count = static_cast<std::int32_t>(text.size());
    l.ink = fontStringInk(planFontOutlineString(font.c_str(), text.c_str(), count, l.size, l.x, l.y));
    if (!l.ink) return l;
    if (const double over = l.ink->maxY - ceiling; over > 0.0) {
        l.y -= over;
        l.ink->minY -= over;
        l.ink->maxY -= over;
    }
    return l;
}

}  // namespace

CouponHeaderLayout couponHeaderLayout(double right, std::int32_t xOrigin, double lineOffset, std::int32_t ts,
                                      const std::optional<platform::Bounds>& barsInk) {
    CouponHeaderLayout l;
    const double pageTop = kPointsPerMmShort * ds.Hei - lineOffset;
    // Within a text clearance of the top line of a box or bearer bars.
    double ceiling = pageTop - (frameLinesAcross() ? kTextClearance : 0.0);
    double top = pageTop;
    const std::string font = fontName(ds.fontBelow);
    if (ds.HaTex == 2) {
        // The typed header in the size and place of a header over any
        // symbol (drawAskedHeader's).
        const std::string typed = askedHeaderText();
        if (!typed.empty()) {
            const auto n = trunc32(100.0 * ds.Siz / 100.0);
            const double Wt = static_cast<double>(trunc64(MeasureFontOutlineString(
                font.c_str(), typed.c_str(), static_cast<std::int32_t>(typed.size()), n)));
            const double typedRight = typedHeaderRight(right, lineOffset);
            double x = 0.0;
            if (ds.TEjust == -1)
                x = static_cast<double>(trunc64(typedRight - Wt));
            else if (ds.TEjust != 0)
                x = static_cast<double>(trunc64((typedRight - Wt) / 2.0));
            l.typed = hungLine(typed, font, n, x + xOrigin + lineOffset + ds.extraMargin + 5.0, top, ceiling);
            if (l.typed.ink) {
                const double centred = inkCentredOverBars(*l.typed.ink, barsInk);
                l.typed.x += centred;
                l.typed.ink->minX += centred;
                l.typed.ink->maxX += centred;
                const double dx = clearOfLeftLine(l.typed.ink->minX, xOrigin, lineOffset);
                l.typed.x += dx;
                l.typed.ink->minX += dx;
                l.typed.ink->maxX += dx;
                top = std::min(top, l.typed.ink->minY - kTextClearance);
                ceiling = std::min(ceiling, top);
            }
        }
    }
    l.rowsTop = l.typed.ink ? top : pageTop;
    const std::string text = headText();
    if (text.empty()) return l;
    const std::int32_t t = ds.customTeSize != 0 ? ds.customTeSize : ts;
    const std::int32_t Wt = getStringWidthEps(text.c_str(), font.c_str(), t);
    const double x =
        static_cast<double>(trunc64((right - Wt) / 2.0 + 5.0)) + xOrigin + lineOffset + ds.extraMargin;
    static_cast<CouponHeaderLine&>(l) = hungLine(text, font, 10 * t, x, top, ceiling);
    if (l.ink) l.rowsTop = std::min(l.ink->minY, top) - kTextClearance;
    return l;
}

void drawCouponHeader(CodebarsFrame& fr) {
    const CouponHeaderLayout l = couponHeaderLayout(fr.right, fr.xOrigin, fr.lineOffset, fr.ts, fr.barsInk);
    if (l.typed.ink) {
        rs.headerInkLeft = l.typed.ink->minX;
        rs.headerInkRight = l.typed.ink->maxX;
    }
    for (const CouponHeaderLine* line : {&l.typed, static_cast<const CouponHeaderLine*>(&l)})
        if (!line->text.empty())
            placeString(line->font.c_str(), line->text.c_str(), static_cast<std::int32_t>(line->text.size()),
                        line->size, line->x, line->y);
    fr.top = l.rowsTop;
}

}  // namespace ludmark
