#include "render/item_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "dispatch/dispatcher.h"
#include "platform/fonts.h"
#include "render/block_text_lines.h"
#include "render/builtin_outlines.h"
#include "render/colour_ops.h"
#include "render/eps_headers.h"
#include "render/font_text.h"
#include "render/geometry.h"
#include "render/glyph_drawing.h"
#include "render/hand_size_check.h"
#include "render/header_lines.h"
#include "render/ink_tracker.h"
#include "render/outline_paths.h"
#include "render/placed_text.h"
#include "render/planned_text.h"
#include "render/render_state.h"
#include "render/sink.h"
#include "render/text_placement.h"
#include "shell/text_buffer.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"
#include "symbology/core/export_kinds.h"
#include "symbology/core/glyph_string.h"
#include "symbology/core/label_store.h"
#include "symbology/core/units.h"

namespace ludmark {

namespace {

constexpr double kHWidth = 12.0;  // width of an H gauge, points

// Set while measureItemInkBesideCutMarks measures: the item drawn without
// its cut marks.
bool gCutMarksLeftOut = false;

double trunc0(double v) {
    return static_cast<double>(static_cast<std::int64_t>(v));
}

// Data Matrix "RxC": the leading integer and the one after the "X".
bool dataMatrixSize(long long& rows, long long& columns) {
    const std::string_view size = textOf(ds.chAddCode);
    const std::size_t x = size.find_first_of("Xx");
    if (x == std::string_view::npos) return false;
    if (!parseInt(size.substr(0, x), rows)) rows = 0;
    if (!parseInt(size.substr(x + 1), columns) || columns <= 0) return false;  // no division by zero
    // Counts no symbol has (ISO/IEC 16022: at most 144) name no size.
    return rows <= 144 && columns <= 144;
}

}  // namespace

namespace {

// The measures of the barcode item the steps share, in points.
struct ItemBox {
    double f;        // Siz / 100
    bool matrix;     // a matrix symbol: sized as its page box
    std::int32_t T;  // the text size
    double S;        // the symbol's width at 100 %
    double W;        // the item's width
    double H;        // the item's height (2 more under a retail header line)
    std::int16_t right;
    std::int16_t top;
    double U;  // the width the symbol is drawn into
    // The room inside a frame or beside the gauges that keeps them out of
    // the symbol's quiet zone, whole points each side: a linear symbol's
    // stands in the extra margin while the item is drawn, a matrix symbol's
    // round it on all four sides.
    double room = 0.0;
    // How far the symbol, its text and header reach, points (not set when
    // nothing was drawn): a frame holds them, and the cut marks follow them.
    ItemInk ink;
    // How far the characters alone reach across (their lines, the add-on's
    // digits, the header), points, where a frame is drawn: the frame's side
    // lines keep a text clearance from them.
    std::optional<double> textLeft, textRight;
};

ItemBox measureItem(const GlyphSymbol& symbol, double room = 0.0) {
    ItemBox b{};
    b.f = ds.Siz / 100.0;
    b.matrix = isMatrixCode(ds.code);
    b.T = static_cast<std::int32_t>((hasBigText(ds.code) ? 20.0 : 10.0) * ds.Siz / 100.0);
    b.S = GetCodeWidth(symbol) / 25400.0 * 72.0;
    b.W = itemWidth(symbol) + (b.matrix ? 0.0 : 2.0);
    long long rows = 0;
    long long columns = 0;
    if (!b.matrix)
        b.H = ds.Hei * kPointsPerMm + 2 * ds.line + 2 * ds.insetAmount;
    else if (matrixGrid(symbol).rows > 0)
        b.H = matrixHeightForWidth(symbol, b.W);  // the rows the encoder built, whatever the bar height
    else if (ds.code == CodeType::kDataMatrix && dataMatrixSize(rows, columns))
        b.H = b.S * b.f / static_cast<double>(columns) * static_cast<double>(rows + 1) + 2 * ds.line +
              2 * ds.insetAmount + 2 * ds.extraMargin;
    else
        b.H = b.W;
    b.room = room;
    if (b.matrix) {
        b.W += 2 * room;
        b.H += 2 * room;
    }
    b.right = static_cast<std::int16_t>(static_cast<std::int64_t>(b.W));
    b.top = static_cast<std::int16_t>(static_cast<std::int64_t>(b.H));
    if ((ds.code == CodeType::kEan13 && ds.variation1 == Ean13Variation::kTextAbove) ||
        ds.code == CodeType::kBook || (ds.code == CodeType::kIssn && ds.variation1 == IssnVariation::kOcr))
        b.H += 2;
    b.U = b.matrix ? b.W : b.S;
    return b;
}

// The extra margin the user gave: a linear symbol's quiet zone room stands
// in ds.extraMargin while the item is drawn.
std::int32_t userMargin(const ItemBox& b) {
    return b.matrix ? ds.extraMargin : ds.extraMargin - static_cast<std::int32_t>(b.room);
}

// Steps 1 and 2: the graphics state and bar colour, then the background or
// the transparency marker.
void beginItem(const ItemBox& b) {
    rs.gxyy = 0.0;
    doColour(0);
    if (ds.lMode & 4) rs.gxyy = 2.0 * (ds.gline - trunc0(std::floor(ds.gline)));

    if (ds.transpar_ent != 0 || isType3()) {
        if (!isPdf()) emit("%%Barcode: Transparent\r");
    } else if (!b.matrix) {
        if (!isPdf()) emit("%%Barcode: Background\r");
        doBackColour(3, ds.cyan22, ds.magenta22, ds.yellow22, ds.black22);
        const double yb = ds.Hei * kPointsPerMm + (ds.gBaseAdjust >= 0 ? ds.gBaseAdjust : 0.0) + rs.gxyy;
        FillPostBox(0, yb, rs.gCodeWidthBox, 0, 0);
    }
}

// Step 6: the retail guard lines in the bar colour.
void drawRetailGuardLines(const ItemBox& b) {
    const double f = b.f;
    const double li = ds.line + ds.insetAmount;
    // The Littlewoods and Debenhams lines mark digits of the readable text:
    // they stand under the text, which a line above it leaves at the foot.
    const double under = aboveHumansMode() == 1 ? 0.0 : li;
    const bool debenhams = ds.variation1 == Ean13Variation::kDebenhams;
    if (ds.code == CodeType::kEan13 && (ds.variation1 == Ean13Variation::kLittlewoods || debenhams)) {
        doColour(3);
        const double n = debenhams ? 30.0 : (ds.chMainCode[5] == '0' ? 45.0 : 39.0);
        const double e = debenhams ? 82.0 : 90.0;
        FillPostBox(trunc0(n * f + li), trunc0(under - 2), trunc0(e * f + li), trunc0(under), 0);
    } else if (ds.code == CodeType::kBook && ds.variation1 == BookVariation::kIsbnTypeK && ds.len2 >= 1) {
        doColour(3);
        for (int k : {3, 6, 9})
            FillPostBox(trunc0(106 * f + li + ds.extraMargin), trunc0(b.H - k + li),
                        trunc0(150 * f + li + ds.extraMargin), trunc0(b.H - k - 1 + li), 0);
    }
}

bool peacocksItf() {
    return ds.code == CodeType::kItf &&
           (ds.variation1 == ItfVariation::kPeacocks || ds.variation1 == ItfVariation::kPeacocksNew);
}

// The Peacocks forms mark their light margins with "P" and "S".
bool peacocksForm() {
    return peacocksItf() || (ds.code == CodeType::kEan8 && ds.variation1 == Ean8Variation::kPeacocks);
}

// Where the lines of step 7 stand across the item: the half line h (which
// steps 10 and 11 take too), MS 7C's point d, the inset i the lines keep
// (with cut marks), the whole-point line v, and the centres x0 and x1 of a
// box's or the end bars' sides on a frame `frameW` wide.
struct FrameSides : FrameLine {
    bool topLine = false;  // the Peacocks ITF forms' line over the bars
    double half = 0.0, x0 = 0.0, x1 = 0.0;
};

// `line` is the line width step 7 draws with (2 for the Peacocks ITF forms);
// `margin` the extra margin the user gave (not the quiet zone's room, which
// stands inside the frame).
FrameSides frameSides(double line, double frameW, std::int32_t margin) {
    FrameSides f{frameLine(line)};
    f.topLine = peacocksItf();
    // The frame's outer edge stands on the page's edge: the box's half line
    // (the parallels' whole points) in from it, not the half line cut to
    // whole points, which left the fraction outside the page.
    const double frameHalf = ds.para == 0 && ds.end_bars == 0 ? ds.gline / 2 : static_cast<double>(f.v) / 2;
    f.half = f.topLine ? f.h : std::max(f.h, frameHalf);
    // The frame reaches out by half the extra margin (and MS 7C's a point
    // further left) as far as the page allows: the page holds the margin
    // inside the frame, so the frame's outer edges never pass the page's.
    f.x0 = std::max(f.half - f.d + f.i - margin / 2, f.half);
    f.x1 = std::min(frameW - f.half - f.i + margin / 2, frameW - f.half);
    return f;
}

// Where the lines of a box or the end bars stand, as drawItemLines draws
// them: the end bars at their places in whole points, the left one's raised
// to its next whole point, the right one's cut (DrawPostEnd).
bool endBars() {
    return ds.para == 0 && ds.end_bars != 0;
}
double leftLineAt(const FrameSides& sides) {
    return endBars() ? std::ceil(sides.x0) : sides.x0;
}
double rightLineAt(const FrameSides& sides) {
    return endBars() ? std::trunc(sides.x1) : sides.x1;
}
// The inner edges a line moves out from, the half line counted in whole
// points (not less than the half width drawn).
double leftLineInside(const FrameSides& sides) {
    return leftLineAt(sides) + sides.half;
}
double rightLineInside(const FrameSides& sides) {
    return rightLineAt(sides) - sides.half;
}
// The inner edges of the lines as drawn: a box's stroke of the line width
// centred on its place, an end bar of the line's whole points.
std::pair<double, double> sideLinesDrawn(const FrameSides& sides) {
    const double half = endBars() ? static_cast<double>(sides.v) / 2 : ds.gline / 2;
    return {leftLineAt(sides) + half, rightLineAt(sides) - half};
}

// Step 7: the bearers, box or top bar.  Returns h, the half line, which
// steps 10 and 11 take too.
double drawItemLines(const GlyphSymbol& symbol, const ItemBox& b) {
    // A line above the text stands over the text the bars make room for.
    const std::int32_t T = textRoomUnderBars(symbol, b.T);
    const bool topLine = peacocksItf();
    const bool peacocks = peacocksForm();
    const double lineAtStep7 = topLine ? 2.0 : ds.line;
    const double h = frameLine(lineAtStep7).h;
    if (ds.line == 0.0 && !topLine) return h;
    if (topLine) ds.line = 2.0;
    // A matrix symbol's and a postal code's frame keeps round their text.
    const bool aboveHumans = aboveHumansMode() != 0;
    const double e = aboveHumans ? T : 0.0;
    const std::int32_t entered = ds.insetAmount;
    // Around a matrix symbol the lines follow the page box: the
    // symbol and its text lines stand inside it (the symbol lowered and
    // the text raised by the line offset), and a text line wider than the
    // symbol widens it.
    const double frameTop = b.matrix ? rs.gCodeHeightBox : ds.Hei * kPointsPerMm;
    double frameW = b.matrix ? std::max(b.W, rs.gCodeWidthBox) : b.W;
    const double yTop = frameTop - ds.line / 2 + rs.gxyy;
    const double yLow = yTop - ds.cuHei * kPointsPerMm - ds.line;
    FrameSides sides = frameSides(ds.line, frameW, userMargin(b));
    // A header or text line wider than the symbol widens the frame: its
    // right line stands a point clear of their ink, inside any inset.  A
    // character within a text clearance of a box's or end bars' line (a line
    // of a text font set wider than its bars) moves it as well: it stood on
    // the line.
    // (A text size set by hand: a line at the automatic or a type's own
    // size set as one text is set smaller to keep inside the lines,
    // rs.sideLinesInner.)
    const bool sideLines = ds.para == 0 && textSizeSetByHand();  // a box or end bars
    const double inkRight = std::max(b.ink.any ? b.ink.maxX : 0.0,
                                     sideLines && b.textRight ? *b.textRight + kTextClearance : 0.0);
    // (A header typed moves the line out as well where its ink comes within
    // half a point of it, whatever its text size: it stood on the line or
    // beside it.)
    const double headerRight =
        rs.headerInkRight && ds.para == 0 ? *rs.headerInkRight + kTextClearance : -kUnbounded;
    // (The end bars' right bar stands on its place cut to whole points, up
    // to a point nearer than the frame's width tells: judged where it stands.)
    if (!topLine && (std::max(inkRight, headerRight) + 2 * sides.half + sides.i > frameW ||
                     std::max(inkRight, headerRight) > rightLineInside(sides))) {
        frameW = inkRight + 2 * sides.half + sides.i + 1.0;
        sides = frameSides(ds.line, frameW, userMargin(b));
        // The right end bar's place cut to whole points stood it up to a
        // point nearer: the page grows by what was cut.
        if (const double cut = inkRight + 1.0 - rightLineInside(sides); cut > 0.0) {
            frameW += cut;
            sides = frameSides(ds.line, frameW, userMargin(b));
        }
    }
    // So does one reaching left past the left line (a centred header wider
    // than the symbol): the line moves out to stand a point clear of it, on
    // a whole point, and the page grows to hold it.
    const double inkLeft = std::min(b.ink.any ? b.ink.minX : kUnbounded,
                                    sideLines && b.textLeft ? *b.textLeft - kTextClearance : kUnbounded);
    if (!topLine && inkLeft < leftLineInside(sides)) {
        // Inside cut marks the line stands on the trim line: moved out, it
        // would be trimmed.  A text size set by hand that asks it is refused
        // (a header wider than the symbol asks it at any text size).
        const bool forText = sideLines && b.textLeft && *b.textLeft - kTextClearance < leftLineInside(sides);
        const bool forHeader = forText && rs.headerInkLeft && *rs.headerInkLeft <= *b.textLeft + 1e-9;
        if (sides.i > 0.0 && forText && !forHeader) noteHandSizeFault(HandSizeFault::kOnMarks);
        sides.x0 = std::floor(inkLeft - 1.0 - sides.half);
    }
    const double d = sides.d;
    const double i = sides.i;
    const std::int32_t v = sides.v;
    const double x0 = sides.x0;
    const double x1 = sides.x1;
    if (topLine) {
        DrawPostTopLine(static_cast<std::int32_t>(h - d + i), static_cast<std::int32_t>(h - d + e + i),
                        static_cast<std::int32_t>(b.S - h - i), static_cast<std::int32_t>(h - v - i + b.top),
                        v);
    } else if (ds.para == 0 && ds.end_bars == 0) {
        const double yTop2 = b.matrix ? rs.gCodeHeightBox - i : ds.Hei * kPointsPerMm + rs.gxyy - i;
        // Under a line above the text the lower line stands over the text
        // (and the bars on it).
        const std::optional<LineBand> above = lineAboveTextBand(T);
        DrawPostBox(x0, above ? above->at : i, x1, yTop2, ds.gline);
    } else if (ds.para == 1) {
        const bool barsOnlyHeight = (ds.lMode & 4) != 0;
        // The lower bar stands on the page's foot, centred half its width up
        // (the half line cut to whole points set a thin bar half a point
        // into the text's band): MS 7C's point lower only as far as the foot
        // allows.
        const double up = static_cast<double>(v) / 2;
        double yBar = std::max(up - d + i, up) + ds.gBaseAdjust;
        if (aboveHumans) {
            if (const std::optional<LineBand> above = lineAboveTextBand(T))
                yBar = above->at;
            else if (barsOnlyHeight)
                yBar = yLow;
            else
                yBar = trunc0(h - d + T + i + ds.gBaseAdjust);
        }
        // The upper bar's top edge is the page's: cut to whole points it
        // stood up to a point lower, on a header hung from the top.
        DrawPostPara(x0, yBar, x1, yTop, v);
    } else {
        const double e2 = !aboveHumans ? trunc0(ds.line) : T;
        // The end bars reach the top of the page, as the box does: the item's
        // height counts the lines twice more than the page holds.
        // The bars' places are written in whole points, cut toward zero: the
        // left bar's is raised to its next whole point, or its stroke stood
        // the fraction left of the page.
        DrawPostEnd(v, std::ceil(x0), trunc0(d + e2 + i + ds.gBaseAdjust), x1,
                    std::min(v - i + (b.matrix ? trunc0(frameTop) : b.top), frameTop + rs.gxyy - i));
    }
    ds.insetAmount = entered;
    if (peacocks) ds.line = 0.0;
    return h;
}

// The H gauges' numbers: the glyph step of the bar-width reduction (ITF: the
// add-on field's two digits).
struct GaugeNumbers {
    std::int32_t left = 9;
    std::int32_t right = 9;
};

std::int32_t gaugeGlyphStep() {
    const double step = 50.0 * ds.Siz / 100.0;
    return step != 0.0 ? static_cast<std::int32_t>(ds.BWidthRed / step) : 0;  // Siz 0: no division
}

GaugeNumbers gaugeNumbers(std::int32_t glyphStep) {
    static constexpr std::int32_t kLeft[] = {1, 1, 3, 4, 5, 6, 7, 8, 9};
    static constexpr std::int32_t kRight[] = {0, 0, 2, 2, 4, 4, 6, 6, 8};
    auto digit = [](char c) { return c >= '1' && c <= '9' ? c - '1' : 9; };
    if (ds.code == CodeType::kItf && textOf(ds.chAddCode).size() > 1)
        return {digit(ds.chAddCode[0]), digit(ds.chAddCode[1])};
    if (glyphStep >= 0 && glyphStep <= 8) return {kLeft[glyphStep], kRight[glyphStep]};
    return {};
}

// The size the gauges are drawn at (SetDrawTxtSize's tenths of a point).
std::int32_t gaugeSize(const ItemBox& b) {
    if (ds.Hgauge == 2) return hasBigText(ds.code) ? 200 : 100;
    return static_cast<std::int32_t>(b.T * 10 * b.f);
}

// Where an H gauge numbered n inks across, points right of its origin, at
// gauge size `size`: drawHGauge's stems stand from 1410 - w to 3210 + w
// glyph units, w = 50 (n + 1), a unit size / 70560 points (SetDrawTxtSize).
struct Span {
    double from = 0.0;
    double to = 0.0;
};
Span gaugeInk(std::int32_t n, std::int32_t size) {
    const double w = 50.0 * (n + 1);
    const double unit = size / 70560.0;
    return {(1410.0 - w) * unit, (3210.0 + w) * unit};
}

// The gauges' origins across the item: the left one `g` points past the
// frame's half line and the inset, the right one as far in from the right
// edge, a gauge's width (12 points) from it.
double gaugeOriginLeft(double g) {
    return 2 * g + ds.insetAmount;
}
double gaugeOriginRight(double right, double g) {
    return right - kHWidth - 2 * g - ds.insetAmount;
}

// The right edge the gauges and light-margin marks keep to: the item's, or
// a matrix symbol's page, which a text line wider than the symbol widens
// (the symbol stands in its middle).
double itemRight(const ItemBox& b) {
    if (b.matrix && rs.gCodeWidthBox > b.W) return trunc0(rs.gCodeWidthBox);
    return b.right;
}

// How far the H gauges stand in from the frame's half line h.
double gaugeInset(double h) {
    return (ds.line != 0.0 || ds.para == 1 || ds.end_bars == 1) ? h : 0.0;
}

// The height the H gauges stand at (their foot, before the inset is taken
// off), whole points: in the middle, at the top or at the foot of the item
// (HgaugeJ), a matrix symbol's `textLift` higher.
std::int64_t gaugeHeight(const ItemBox& b, double g, double textLift) {
    const std::int32_t T = b.T;
    const double H = b.H;
    std::int64_t y = 0;
    if (ds.HgaugeJ == 0) {
        y = static_cast<std::int64_t>(H / 2 - T / 2 - ds.line);
        if (aboveHumansMode() == 1) y += T / 2;
    } else if (ds.HgaugeJ == 1) {
        y = static_cast<std::int64_t>(H - (2 * ds.line + 2 * g + T + 2));
    } else if (aboveHumansMode() == 1) {
        double sz = ds.customTeSize != 0 && ds.customTeSize > T ? ds.customTeSize : T;
        if (ds.end_bars == 1 && ds.para != 1) sz -= trunc0(ds.line);
        y = static_cast<std::int64_t>(sz + ds.line + 2);
    } else {
        y = static_cast<std::int64_t>(2 + ds.line);
    }
    return y + static_cast<std::int64_t>(std::ceil(textLift));
}

// Step 10: the H gauges.  A matrix symbol stands `textLift` points up on
// its text line: its gauges stand as high.  Its text may still reach them
// (a glyph taller than the symbol's middle, the cut marks' inset lifting
// the symbol and its line but not the gauges): a gauge that would come
// within half a point of a glyph of `text` rises, by whole points, over it.
void drawHGauges(const ItemBox& b, double h, double textLift, const std::vector<platform::Bounds>& text) {
    ds.BW = gaugeGlyphStep();
    const std::int32_t size = gaugeSize(b);
    SetDrawTxtSize(size);
    const double g = gaugeInset(h);
    std::int64_t y = gaugeHeight(b, g, textLift) - ds.insetAmount;
    const GaugeNumbers n = gaugeNumbers(ds.BW);
    const double left = gaugeOriginLeft(g);
    const double right = gaugeOriginRight(itemRight(b), g);
    const Span inks[] = {{left + gaugeInk(n.left, size).from, left + gaugeInk(n.left, size).to},
                         {right + gaugeInk(n.right, size).from, right + gaugeInk(n.right, size).to}};
    const double tall = 7077.0 * size / 70560.0;  // the glyph's height, at size / 70560 a unit
    // Each rise clears one glyph more: as many rises as glyphs at most.
    for (std::size_t rise = 0; rise <= text.size(); ++rise) {
        const auto foot = static_cast<double>(y);
        double over = 0.0;
        for (const platform::Bounds& t : text) {
            if (t.maxY + kTextClearance <= foot || t.minY >= foot + tall + kTextClearance) continue;
            for (const Span& s : inks)
                if (t.minX < s.to + kTextClearance && t.maxX > s.from - kTextClearance)
                    over = std::max(over, t.maxY + kTextClearance);
        }
        if (over == 0.0) break;
        y = static_cast<std::int64_t>(std::ceil(over));
    }
    const auto yUnits = y * 100000;
    drawHGauge(n.left, static_cast<std::int64_t>(left * 100000), yUnits);
    drawHGauge(n.right, static_cast<std::int64_t>(right * 100000), yUnits);
    ds.BW = 0;
}

// Step 11: the light-margin marks.  Never for the two-dimensional symbols
// (Data Matrix, QR, MicroPDF417, PDF417, Aztec, Code One, Micro QR): a mark
// in their quiet zone stops a scanner from finding them.
void drawLightMarks(const ItemBox& b, double h) {
    const bool peacocks = peacocksForm();
    const bool marksForType =
        codeType(ds.code).lightMarks && !isTwoDimensionalCode(ds.code) && ds.non_light == 1;
    if (!marksForType && !peacocks) return;
    const double f = b.f;
    double Tm = b.T;
    if (ds.customTeSize != 0) {
        SetDrawTxtSize(ds.customTeSize * 10);
        Tm = ds.customTeSize;
    } else {
        SetDrawTxtSize(static_cast<std::int32_t>((hasBigText(ds.code) ? 200.0 : 100.0) * f));
    }
    const double m = (ds.line != 0.0 || ds.para == 1) ? 2 * h : 0.0;
    double y = m + ds.insetAmount;
    if (ds.gBaseAdjust < 0)
        y = trunc0(m + ds.insetAmount + 0.1 * Tm + ds.gBaseAdjust / 2);
    else if (ds.gBaseAdjust > 0)
        y = trunc0(m + ds.insetAmount - 0.1 * Tm + ds.gBaseAdjust / 2);
    if (aboveHumansMode() == 1) y -= m;
    const auto yUnits = static_cast<std::int64_t>(y * 100000);
    const double shift = ds.code == CodeType::kItf ? 12.0 : 0.0;
    const double xLeft = m + ds.insetAmount;
    const double w = static_cast<double>(static_cast<std::int32_t>(12.0f * static_cast<float>(f)));
    const double xRight = b.right - w - m - ds.insetAmount;
    if (peacocks) {
        getCharacterOutPeacock("P", static_cast<std::int64_t>((xLeft + shift) * 100000), yUnits);
        getCharacterOutPeacock("S", static_cast<std::int64_t>((xRight - shift) * 100000), yUnits);
    } else {
        getCharacterOut(">", static_cast<std::int64_t>(xLeft * 100000), yUnits);
        getCharacterOut("<", static_cast<std::int64_t>(xRight * 100000), yUnits);
    }
}

ItemInk unite(const ItemInk& a, const ItemInk& b) {
    if (!a.any) return b;
    if (!b.any) return a;
    return {true, std::min(a.minX, b.minX), std::min(a.minY, b.minY), std::max(a.maxX, b.maxX),
            std::max(a.maxY, b.maxY)};
}

// Step 9: the cut marks.  Their trim lines (the arms' lines, 10 points in
// from the left and bottom edges x0 and y0 they are given, 9 in from the
// right edge x1 and 10 from the top y1) frame the item as laid out, the
// inset the cut marks add round it, in whole points a point at most inside
// its fractional edges.  Where a frame or a text line reaches past them they
// move out with it, on the whole point next inside its edge, so a trim at
// the marks cuts less than a point of what is drawn (it cut 9.7 points off
// a box grown round a wide text line).  A mark never stands on a glyph: a
// trim line whose mark would come within half a point of a character's ink
// (a digit reaching past the item's corner, a header's first letter) moves
// out past that ink, the edge that moves least first.  Nor on a bar or
// module: a trim line whose mark would come within half a point of one (a
// DataBar row or a module at the item's corner, a row of bars with no quiet
// zone of its own) moves out past it alike, and round a symbol of rows,
// modules or bands the trim lines first stand on the whole points past its
// bars.
struct TrimLines {
    double left, bottom, right, top;
};

// The room a glyph's ink, a bar or a module keeps from a cut mark's line:
// the text's clearance and the half of the mark's point-wide line.
constexpr double kCutMarkRoom = kTextClearance + 0.5;

// Whether the ink box g comes within that room of the cut mark at the corner
// (x, y) of the trim lines, whose arms run 10 points out from the corner
// along both trim lines, away from the trim rectangle (outward: -1 or 1
// across and up); the mitred corner where they meet reaches the half line
// into the trim rectangle.
bool nearCutMark(const platform::Bounds& g, double x, double y, double outX, double outY) {
    const auto meets = [&](double x0, double y0, double x1, double y1) {
        return g.minX < std::max(x0, x1) + kCutMarkRoom && g.maxX > std::min(x0, x1) - kCutMarkRoom &&
               g.minY < std::max(y0, y1) + kCutMarkRoom && g.maxY > std::min(y0, y1) - kCutMarkRoom;
    };
    return meets(x, y, x + 10.0 * outX, y) || meets(x, y, x, y + 10.0 * outY);
}

// Moves the trim lines out until every ink box of `inks` stands clear of the
// marks: of the two lines of a corner whose mark an ink comes near, the one
// whose move past the ink is the shorter (the lower or upper line on a tie),
// to the whole point that clears it.  Whether one moved.
bool clearOf(TrimLines& t, const std::vector<platform::Bounds>& inks) {
    bool any = false;
    for (bool moved = true; moved;) {
        moved = false;
        for (const platform::Bounds& g : inks) {
            for (const bool leftSide : {true, false}) {
                for (const bool lowSide : {true, false}) {
                    double& x = leftSide ? t.left : t.right;
                    double& y = lowSide ? t.bottom : t.top;
                    if (!nearCutMark(g, x, y, leftSide ? -1.0 : 1.0, lowSide ? -1.0 : 1.0)) continue;
                    const double toX =
                        leftSide ? std::floor(g.minX - kCutMarkRoom) : std::ceil(g.maxX + kCutMarkRoom);
                    const double toY =
                        lowSide ? std::floor(g.minY - kCutMarkRoom) : std::ceil(g.maxY + kCutMarkRoom);
                    // An ink that the rounding of its edge and the room
                    // leaves on the line already stands clear of it (an edge
                    // a few units in the last place inside the room).
                    if (toX == x || toY == y) continue;
                    if (std::abs(toX - x) < std::abs(toY - y))
                        x = toX;
                    else
                        y = toY;
                    moved = true;
                    any = true;
                }
            }
        }
    }
    return any;
}

// Whether the trim lines hold the symbol's bars whole: a trim on the whole
// point up to a point inside the tops of one row of bars as tall as the
// symbol takes a sliver of each, which reads as before; off the rows of a
// DataBar or stacked symbol, the modules of a 2-D symbol or a postal code's
// bands it takes a share of a row, a module or a band.
bool trimHoldsBars() {
    const SymbolShape shape = codeType(ds.code).shape;
    return shape != SymbolShape::kBarRow && shape != SymbolShape::kSmallEan;
}

// The characters' inks less those of the light-margin marks drawn as
// characters ("<" and ">" beside a retail line or an add-on), which are
// marks, no text: each is the ink that stands at its character's origin
// (within a quarter of its own height, the side bearing and the lift of
// its outline).  The marks' inks are handed to `marks` where it is given.
std::vector<platform::Bounds> charactersBesideIndicators(std::vector<platform::Bounds> inks,
                                                         const std::vector<PlacedCharacter>& placed,
                                                         std::vector<platform::Bounds>* marks = nullptr) {
    for (const PlacedCharacter& c : placed) {
        if (c.ch != '<' && c.ch != '>') continue;
        const double x = static_cast<double>(c.x) / 100000.0, y = static_cast<double>(c.y) / 100000.0;
        const auto at = std::find_if(inks.begin(), inks.end(), [&](const platform::Bounds& b) {
            const double near = (b.maxY - b.minY) / 4.0;
            return std::abs(b.minX - x) <= near && std::abs(b.minY - y) <= near;
        });
        if (at == inks.end()) continue;
        if (marks != nullptr) marks->push_back(*at);
        inks.erase(at);
    }
    return inks;
}

void drawCutMarks(const ItemBox& b, const ItemInk& drawn, const std::vector<platform::Bounds>& glyphs,
                  const std::vector<platform::Bounds>& bars) {
    double markTop = b.H - 2 * ds.line - 2 * ds.insetAmount;
    // The upper marks end at the page's top, which the item's height passes
    // by the two points a header line above the bars adds.
    if (rs.gCodeHeightBox > 0.0) markTop = std::min(markTop, std::floor(rs.gCodeHeightBox));
    // The right marks reach one point past x1: x1 stands that point inside
    // the page's last whole point, so they end on the page, as far in from
    // its edge as the left marks are.
    double x0 = 0.0;
    double y0 = 0.0;
    double x1 = std::floor(b.W) - 1;
    double y1 = markTop;
    if (drawn.any) {
        x0 = std::min(x0, std::ceil(drawn.minX) - 10);
        y0 = std::min(y0, std::ceil(drawn.minY) - 10);
        x1 = std::max(x1, std::floor(drawn.maxX) + 9);
        y1 = std::max(y1, std::floor(drawn.maxY) + 10);
    }
    TrimLines t{x0 + 10, y0 + 10, x1 - 9, y1 - 10};
    // The bars held whole where the trim would take a share of a row or a
    // module; then every bar and character kept clear.
    if (trimHoldsBars()) {
        constexpr double kWritten = 1e-9;  // what the decimals written leave past a whole point
        for (const platform::Bounds& g : bars) {
            t.left = std::min(t.left, std::floor(g.minX + kWritten));
            t.bottom = std::min(t.bottom, std::floor(g.minY + kWritten));
            t.right = std::max(t.right, std::ceil(g.maxX - kWritten));
            t.top = std::max(t.top, std::ceil(g.maxY - kWritten));
        }
    }
    for (bool moved = true; moved;) {
        const bool forBars = clearOf(t, bars);
        moved = clearOf(t, glyphs) || forBars;
    }
    DrawPostCutMarks(static_cast<std::int32_t>(t.left - 10), static_cast<std::int32_t>(t.bottom - 10),
                     static_cast<std::int32_t>(t.right + 9), static_cast<std::int32_t>(t.top + 10), 1);
}

// The light before the first bar of a glyph row and after its last (the row
// from `from` to its CR), and the row's whole width: micrometres at 100 %,
// as the glyphs give them.
struct RowLight {
    double lead = 0.0;
    double trail = 0.0;
    double width = 0.0;
};

RowLight rowLight(std::string_view g, std::size_t from) {
    constexpr char kCR = 13;
    RowLight r;
    double light = 0.0;
    bool bars = false;
    for (std::size_t k = from; k < g.size() && g[k] != kCR; ++k) {
        const std::int32_t w = charToWidth(static_cast<unsigned char>(g[k]));
        r.width += std::abs(w);
        if (w < 0) {
            light -= w;
        } else if (w > 0) {
            if (!bars) r.lead = light;
            bars = true;
            light = 0.0;
        }
    }
    r.trail = light;
    return r;
}

// Where the symbol's bars or modules stand across the page laid out without
// the quiet zone's room, points, and the narrowest bar (a matrix symbol's
// module) they are measured in.  For the shapes whose rows are not one bar
// row the bars are taken to fill the symbol's width, which may only ask for
// more room than they need.
struct BarsAcross {
    double left = 0.0;
    double right = 0.0;
    double module = 0.0;
};

BarsAcross barsAcross(const GlyphSymbol& symbol) {
    BarsAcross a;
    const double s = ds.Siz / 100.0;
    const double toPoints = 72.0 / 25400.0;
    a.module = narrowestElements(symbol).bar * toPoints;
    // The bars and modules stand the line offset in, cut to whole points.
    const double offset = trunc0(ds.gline + ds.insetAmount);
    const SymbolShape shape = codeType(ds.code).shape;
    if (shape == SymbolShape::kMatrix) {
        // One light module either side of the columns, inside the page.
        const double m = matrixModulePoints();
        a.left = offset + m;
        a.right = offset + GetCodeWidth(symbol) * toPoints * s - m;
        return a;
    }
    const double rowLeft = offset + ds.extraMargin + 1.0;
    const double factor = codeWidthFactor(ds.code);
    RowLight light;
    if (shape == SymbolShape::kBarRow) {
        // The drawing takes the second row (the first is its copy).
        const std::string_view g = symbol.glyphs();
        const std::size_t cr = g.find('\r');
        if (cr != std::string_view::npos) light = rowLight(g, cr + 1);
    } else if (shape == SymbolShape::kSmallEan) {
        light = rowLight(smallEanBarRow(symbol), 0);
    }
    if (light.width > 0.0) {
        a.left = rowLeft + light.lead * s * factor * toPoints;
        a.right = rowLeft + (light.width - light.trail) * s * factor * toPoints;
    } else {
        a.left = rowLeft;
        a.right = rowLeft + GetCodeWidth(symbol) * toPoints * s;
    }
    return a;
}

// Runs `draw` with the drawing going nowhere (only what it tells the ink
// tracker or the extent counts); the design and the drawing state are put
// back as they were.
template <class Draw>
void drawnIntoMemory(Draw&& draw) {
    const DesignState keepDesign = ds;
    RenderState keep = std::move(rs);
    // The header typed for the run is drawn in the measure too (the types
    // whose build writes a header of their own draw it from here).
    rs.askedHeader = keep.askedHeader;
    const std::unique_ptr<OutputSink> scratch = OutputSink::discarding();
    rs.filRef = scratch.get();
    rs.gLog = nullptr;
    rs.gStringLog = nullptr;
    rs.gDrawnLog = nullptr;
    rs.ink = nullptr;  // no mark of a measuring drawing is ink of the page being written
    rs.handSizeReport = nullptr;
    rs.textInk = nullptr;
    rs.barInk = nullptr;
    draw();
    rs = std::move(keep);
    ds = keepDesign;
}

// The ink of the symbol's text (its lines, the add-on's digits, the
// header) as it stands, points, the symbol drawn into memory as EPSbcode
// draws it without the quiet zone's room.
std::vector<platform::Bounds> textInkOf(const GlyphSymbol& symbol) {
    std::vector<platform::Bounds> inks;
    drawnIntoMemory([&] {
        rs.textInk = &inks;
        const ItemBox b = measureItem(symbol);
        drawCodebars(symbol, b.T, 0, 0, 0, 0, b.top - b.T, b.U - ds.insetAmount, ds.gline + ds.insetAmount);
    });
    return inks;
}

// The room the H gauges need beside the text of a linear symbol: its
// readable text (a retail layout's outer digits, a line wider than the
// bars) may stand in the quiet zone, past the bars the room keeps the
// gauges from, and a gauge beside it keeps half a point clear of its ink.
double gaugeRoomBesideText(const GlyphSymbol& symbol, const ItemBox& b, double g, std::int32_t size,
                           const GaugeNumbers& n) {
    const double foot = static_cast<double>(gaugeHeight(b, g, 0.0) - ds.insetAmount);
    const double head = foot + 7077.0 * size / 70560.0;  // the glyph's height, at size / 70560 a unit
    const double leftGauge = gaugeOriginLeft(g) + gaugeInk(n.left, size).to;
    const double rightGauge = gaugeOriginRight(b.right, g) + gaugeInk(n.right, size).from;
    double room = 0.0;
    for (const platform::Bounds& t : textInkOf(symbol)) {
        if (t.maxY + kTextClearance <= foot || t.minY >= head + kTextClearance) continue;
        room = std::max({room, leftGauge + kTextClearance - t.minX, t.maxX + kTextClearance - rightGauge});
    }
    return room;
}

}  // namespace

double quietZoneRoom(const GlyphSymbol& symbol, bool overTheSymbol) {
    if (isTextLineSymbol()) return 0.0;
    const bool topLine = peacocksItf();
    const bool lines = ds.line != 0.0 && !topLine;
    const bool sides = lines && ds.para == 0;  // a box, or end bars
    const bool matrix = isMatrixCode(ds.code);
    const bool aboveAndBelow = lines && ds.end_bars == 0 && matrix;  // a box or bearer bars
    const bool gauges = ds.Hgauge > 0;
    if (!sides && !aboveAndBelow && !gauges) return 0.0;

    const ItemBox b = measureItem(symbol);
    const BarsAcross bars = barsAcross(symbol);
    const QuietZone& zone = codeType(ds.code).quiet;
    const double mm = zone.mm * kPointsPerMm;
    const double quietLeft = std::max(zone.left * bars.module, mm);
    // After an add-on the EAN/UPC symbols keep 5 modules.
    const double right = codeType(ds.code).addOnDigits && addOnBars(symbol).present ? 5.0 : zone.right;
    const double quietRight = std::max(right * bars.module, mm);

    // The innermost edge of what stands left and right of the bars.
    double leftMark = -1e9;
    double rightMark = 1e9;
    if (sides) {
        const FrameSides f = frameSides(ds.line, b.W, ds.extraMargin);
        if (ds.end_bars == 0) {
            // A box's sides, filled or stroked (at the line cut to whole points).
            leftMark = f.x0 + ds.gline / 2;
            rightMark = f.x1 - ds.gline / 2;
        } else {
            // End bars, stroked at whole points.
            leftMark = std::ceil(f.x0) + f.v / 2.0;
            rightMark = trunc0(f.x1) - f.v / 2.0;
        }
    }
    double textRoom = 0.0;
    if (gauges) {
        const double h = ds.line > 1 ? trunc0(ds.line / 2) : trunc0(ds.line);
        const double g = gaugeInset(h);
        const GaugeNumbers n = gaugeNumbers(gaugeGlyphStep());
        const std::int32_t size = gaugeSize(b);
        leftMark = std::max(leftMark, gaugeOriginLeft(g) + gaugeInk(n.left, size).to);
        rightMark = std::min(rightMark, gaugeOriginRight(b.right, g) + gaugeInk(n.right, size).from);
        if (!matrix) textRoom = gaugeRoomBesideText(symbol, b, g, size, n);
    }
    double room = std::max({0.0, quietLeft - (bars.left - leftMark), quietRight - (rightMark - bars.right)});
    if (textRoom > room) room = textRoom;

    if (aboveAndBelow) {
        // A box's or bearer bars' lines above and below a matrix symbol: the
        // modules hang the line offset (cut to whole points) from the page's
        // top, less what they stand up on their text line and below any
        // header or line above them; the frame's lines stand the line and
        // the inset the cut marks keep in from the page's edges.
        const double m = matrixModulePoints();
        const double quiet = zone.around * m;
        const MatrixLineReach reach = matrixLineReach(symbol, ds.gline + ds.insetAmount);
        const double lift = ds.human == 1 ? reach.below : 0.0;
        const double top = b.H - trunc0(ds.gline + ds.insetAmount) + lift;
        const MatrixGrid grid = matrixGrid(symbol);
        const double rows = grid.rows > 0 ? static_cast<double>(grid.rows) : (b.H - 2 * ds.line) / m - 2;
        const double i = static_cast<double>(cutMarksInsetOf(ds));
        const double lineBelow = i + ds.gline;
        room = std::max(room, quiet - (top - rows * m - lineBelow));
        if (overTheSymbol) {
            const double pageTop =
                b.H + lift + (ds.attTop == 1 ? reach.above : 0.0) + matrixHeaderRoom(symbol);
            const double lineAbove = pageTop - i - ds.gline;
            room = std::max(room, quiet - (lineAbove - top));
        }
    }
    // Whole points, as the extra margin the room stands in.
    return std::ceil(room - 1e-6);
}

int EPSbcode(void*, const GlyphSymbol& symbol, std::int32_t item, const Rect16&, double, double) {
    // A box, end bars, bearer bars round a matrix symbol and the H gauges
    // stand outside the symbol's quiet zone: the room it needs stands inside
    // them, a linear symbol's in the extra margin (the bars, text and header
    // move with it), a matrix symbol's round it.
    const double room = quietZoneRoom(symbol);
    const std::int32_t margin = ds.extraMargin;
    if (!isMatrixCode(ds.code)) ds.extraMargin += static_cast<std::int32_t>(room);
    ItemBox b = measureItem(symbol, room);

    // A frame is laid out round the ink the symbol draws (its text and
    // header with it), and the cut marks follow the ink of the whole item:
    // the marks tell it as they are written, to the page's tracker or, when
    // none is set, to the item's own.
    const bool framed = ds.line != 0.0 && !peacocksItf();
    InkTracker own;
    InkTracker* const outer = rs.ink;
    if ((framed || ds.cutMarks == 1) && !outer) rs.ink = &own;

    // 1., 2. Graphics state and bar colour; background or transparency.
    beginItem(b);

    // 3., 4. Overprint on; the Type 3 glyph body opens.
    const bool overprint = ds.overPrint == 1 && !isType3() && !isPdf();
    if (overprint) emit("1 O\r");
    if (isType3()) emit("/six {3237 0 -429 -353 3419 7409 Cache\r");

    // 5. The symbol, lowered by its room inside a frame round a matrix symbol.
    // The cut marks keep clear of its characters' ink (its text, the
    // add-on's digits, the header).
    // A matrix symbol's H gauges keep clear of its text's ink too.
    const bool cutMarks = ds.cutMarks == 1 && !gCutMarksLeftOut;
    const bool matrixGauges = ds.Hgauge > 0 && b.matrix;
    std::vector<platform::Bounds> glyphs;
    std::vector<platform::Bounds> gaugeText;
    std::vector<PlacedCharacter> placed;
    std::vector<platform::Bounds>* const outerText = rs.textInk;
    std::vector<PlacedCharacter>* const outerPlaced = rs.gLog;
    // The bars and modules, which the cut marks keep off.
    std::vector<platform::Bounds> bars;
    std::vector<platform::Bounds>* const outerBars = rs.barInk;
    if (cutMarks) rs.barInk = &bars;
    // (A frame's side lines keep clear of characters set at a size set by
    // hand: drawItemLines.)
    const bool characters = cutMarks || matrixGauges || (framed && textSizeSetByHand());
    if (characters) {
        rs.textInk = &glyphs;
        rs.gLog = &placed;
    }
    if (rs.ink) rs.ink->startPart();
    rs.headerInkLeft.reset();
    rs.headerInkRight.reset();
    const double a = b.matrix ? b.H - b.room : b.top - b.T;
    if (framed && ds.para == 0 && !b.matrix) {
        const FrameSides sides = frameSides(ds.line, b.W, userMargin(b));
        rs.sideLinesInner = sideLinesDrawn(sides);
    }
    drawCodebars(symbol, b.T, 0, 0, item, 0, a, b.U - ds.insetAmount, ds.gline + ds.insetAmount);
    rs.barInk = outerBars;
    rs.sideLinesInner.reset();
    if (characters) {
        rs.textInk = outerText;
        rs.gLog = outerPlaced;
        if (outerText) outerText->insert(outerText->end(), glyphs.begin(), glyphs.end());
        if (outerPlaced) outerPlaced->insert(outerPlaced->end(), placed.begin(), placed.end());
        if (matrixGauges) gaugeText = glyphs;
        // The light-margin indicators stand at the frame's edges by design:
        // the side lines keep their clearance from the readable characters.
        // The cut marks keep off the indicators as they keep off bars.
        glyphs = charactersBesideIndicators(std::move(glyphs), placed, cutMarks ? &bars : nullptr);
        for (const platform::Bounds& g : glyphs) {
            b.textLeft = std::min(b.textLeft.value_or(g.minX), g.minX);
            b.textRight = std::max(b.textRight.value_or(g.maxX), g.maxX);
        }
    }
    if (rs.ink) {
        b.ink = rs.ink->partInk();
        rs.ink->startPart();
    }

    // 6. Retail guard lines in the bar colour.
    drawRetailGuardLines(b);

    // 7. Bearers, box or top bar.
    const double h = drawItemLines(symbol, b);

    // 8. "Small EAN" bracket over the upper half, inside the page and any
    // frame and inset: the item's height counts the lines and the inset
    // twice more than the page holds, which set the bracket above the page.
    // Under a header it starts where the bars do, below the header's line.
    // Its line (a point wide) stands on the bars' tops, a whole point up,
    // not across them.
    if (codeType(ds.code).shape == SymbolShape::kSmallEan) {
        const double pageTop = ds.Hei * kPointsPerMm;
        const double in = ds.line + ds.insetAmount;
        const double barsTop = pageTop - (ds.gline + ds.insetAmount) - headerLineLift(b.T) + rs.gxyy;
        const double top = std::ceil(barsTop + 0.5);
        // Its legs reach down to the page's middle; where a header leaves the
        // bars under the middle they stay two points short of the line, never
        // rising past it into the header.
        const auto legsEnd =
            std::min(static_cast<std::int32_t>(pageTop / 2), static_cast<std::int32_t>(top) - 2);
        DrawPostSmallItem(static_cast<std::int32_t>(in + 1), static_cast<std::int32_t>(top),
                          static_cast<std::int32_t>(b.right - 1 - in), legsEnd, 1);
    }

    // 10. H gauges.
    if (ds.Hgauge > 0) {
        const double textLift =
            b.matrix && ds.human == 1 ? matrixLineReach(symbol, ds.gline + ds.insetAmount).below : 0.0;
        drawHGauges(b, h, textLift, gaugeText);
    }

    // 11. Light-margin marks.
    drawLightMarks(b, h);

    // 9. Cut marks, last: they follow every edge drawn before them.
    if (cutMarks) {
        ItemInk drawn = b.ink;
        if (rs.ink) drawn = unite(drawn, rs.ink->partInk());
        drawCutMarks(b, drawn, glyphs, bars);
    }

    // 12. Overprint off; the Type 3 glyph body closes.
    if (overprint) emit("0 O\r");
    if (isType3()) emit("Fill }def\r");
    rs.ink = outer;
    ds.extraMargin = margin;
    return 0;
}

DrawnExtent measureDrawnExtent(const GlyphSymbol& symbol) {
    // The symbol drawn as EPSbcode draws it, its extent kept.
    DrawnExtent extent;
    drawnIntoMemory([&] {
        rs.gExtent = &extent;
        const ItemBox b = measureItem(symbol);
        drawCodebars(symbol, b.T, 0, 0, 0, 0, b.top - b.T, b.U - ds.insetAmount, ds.gline + ds.insetAmount);
    });
    return extent;
}

std::optional<platform::Bounds> drawnBarsInk(const CodebarsFrame& fr) {
    // The measure draws the header too: over its own measure it stands by
    // the symbol's width, which moves no bar.
    static bool measuring = false;
    if (measuring) return std::nullopt;
    struct Measuring {
        Measuring() { measuring = true; }
        ~Measuring() { measuring = false; }
        Measuring(const Measuring&) = delete;
        Measuring& operator=(const Measuring&) = delete;
    } const during;
    const PlacedTextSetAside aside;
    std::vector<platform::Bounds> bars;
    drawnIntoMemory([&] {
        rs.barInk = &bars;
        rs.gExtent = nullptr;
        rs.gPageInkLog = nullptr;
        drawCodebars(fr.symbol, fr.ts, fr.textOrigin, fr.xOrigin, fr.item, fr.yOrigin, fr.top, fr.right,
                     fr.lineOffset);
    });
    if (bars.empty()) return std::nullopt;
    platform::Bounds ink = bars.front();
    for (const platform::Bounds& b : bars) {
        ink.minX = std::min(ink.minX, b.minX);
        ink.minY = std::min(ink.minY, b.minY);
        ink.maxX = std::max(ink.maxX, b.maxX);
        ink.maxY = std::max(ink.maxY, b.maxY);
    }
    return ink;
}

namespace {

template <class Draw>
ItemInk inkOfDrawing(Draw&& draw) {
    InkTracker tracker;
    drawnIntoMemory([&] {
        rs.ink = &tracker;
        draw();
    });
    return tracker.ink();
}

}  // namespace

ItemInk measureItemInk(const GlyphSymbol& symbol, bool inExportDialect) {
    return inkOfDrawing([&] {
        if (!inExportDialect) ds.ill = VectorDialect::kPdf;
        layOutPage(symbol);
        EPSbcode(nullptr, symbol, 0, Rect16{}, 0.0, 0.0);
    });
}

ItemInk measureItemInkBesideCutMarks(const GlyphSymbol& symbol) {
    gCutMarksLeftOut = true;
    const ItemInk ink = measureItemInk(symbol);
    gCutMarksLeftOut = false;
    return ink;
}

namespace {

// The ink of each glyph of the character inks `inks` the drawing told
// (rs.textInk), where a string set in a font (`strings`, the string log) is
// one ink: that ink in place of its glyphs', each a box round its contours'
// points, as the file writes them.
std::vector<platform::Bounds> glyphInks(std::vector<platform::Bounds> inks,
                                        const std::vector<PlacedString>& strings) {
    for (const PlacedString& placed : strings) {
        const FontStringPlan plan = planFontOutlineString(placed.font.c_str(), placed.text.c_str(),
                                                          static_cast<std::int32_t>(placed.text.size()),
                                                          placed.size, placed.x, placed.y);
        const std::optional<platform::Bounds> whole = fontStringInk(plan);
        if (!whole) continue;
        const auto same = [&](const platform::Bounds& b) {
            return b.minX == whole->minX && b.minY == whole->minY && b.maxX == whole->maxX &&
                   b.maxY == whole->maxY;
        };
        const auto at = std::find_if(inks.begin(), inks.end(), same);
        if (at == inks.end()) continue;
        inks.erase(at);
        const platform::OutlinePath path =
            pathForString(plan.text, platform::fonts().findForDrawing(plan.font), plan.fontSize);
        std::optional<platform::Bounds> glyph;
        const auto take = [&](double x, double y) {
            x += plan.x;
            y += plan.y;
            if (!glyph) {
                glyph = platform::Bounds{x, y, x, y};
                return;
            }
            glyph->minX = std::min(glyph->minX, x);
            glyph->minY = std::min(glyph->minY, y);
            glyph->maxX = std::max(glyph->maxX, x);
            glyph->maxY = std::max(glyph->maxY, y);
        };
        for (const platform::PathElement& e : path.elements) {
            using Kind = platform::PathElement::Kind;
            if (e.kind == Kind::Move && e.glyphStart && glyph) {
                inks.push_back(*glyph);
                glyph.reset();
            }
            if (e.kind == Kind::Close) continue;
            take(e.x1, e.y1);
            if (e.kind == Kind::Curve) {
                take(e.x2, e.y2);
                take(e.x3, e.y3);
            }
        }
        if (glyph) inks.push_back(*glyph);
    }
    return inks;
}

}  // namespace

ItemInk measureItemInkBesideCutMarks(const GlyphSymbol& symbol, HandSizeReport& report,
                                     std::vector<platform::Bounds>* glyphs) {
    gCutMarksLeftOut = true;
    std::vector<platform::Bounds> inks;
    std::vector<PlacedString> strings;
    const ItemInk ink = inkOfDrawing([&] {
        rs.handSizeReport = &report;
        if (glyphs) {
            rs.textInk = &inks;
            rs.gStringLog = &strings;
        }
        ds.ill = VectorDialect::kPdf;
        layOutPage(symbol);
        EPSbcode(nullptr, symbol, 0, Rect16{}, 0.0, 0.0);
    });
    gCutMarksLeftOut = false;
    if (glyphs) *glyphs = glyphInks(std::move(inks), strings);
    return ink;
}

}  // namespace ludmark
