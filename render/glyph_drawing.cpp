#include "render/glyph_drawing.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "render/block_drawing.h"
#include "render/block_text_lines.h"
#include "render/builtin_outlines.h"
#include "render/colour_ops.h"
#include "render/header_lines.h"
#include "render/ink_tracker.h"
#include "render/line_text.h"
#include "render/placed_text.h"
#include "render/primitives.h"
#include "render/render_state.h"
#include "render/sink.h"
#include "render/text_frame.h"
#include "render/text_placement.h"
#include "shell/text_buffer.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"
#include "symbology/core/glyph_string.h"
#include "symbology/core/units.h"

namespace ludmark {

namespace {

constexpr unsigned char kCR = 13;

using Ops = PathOps;
Ops dialectOps() {
    return pathOps();
}

// "%0.15f %0.15f %s" of a corner and an operator text, added to line.
void corner(LineText& line, const FixedText& x, const FixedText& y, std::string_view op) {
    line.text(x.view()).ch(' ').text(y.view()).ch(' ').text(op);
}

double baselineLift() {
    return ds.gBaseAdjust < 0 ? static_cast<double>(static_cast<std::int64_t>(-ds.gBaseAdjust)) : 0.0;
}

bool textAboveBars() {
    return ds.attTop == 1 && codeType(ds.code).textAbove;
}

// Element widths of the EAN digits in number set A (space, bar, space, bar),
// ISO/IEC 15420; set C has the same widths starting with a bar.
constexpr std::string_view kEanSetA[10] = {"3211", "2221", "2122", "1411", "1132",
                                           "1231", "1114", "1312", "1213", "3112"};

// Left, right, top of a bar rectangle, shared by DrawBlock and DrawBlockg.
struct BarBox {
    double xL, xR, yT;
};

BarBox barBox(std::int32_t ts, std::int32_t xOrigin, std::int32_t yOrigin, double x, double w,
              double lineOffset, std::int32_t topDrop, std::optional<double> isbnExtra) {
    const double yPrime = yOrigin + baselineLift();
    BarBox b{};
    b.xL = x / 100000.0 + xOrigin + static_cast<double>(static_cast<std::int64_t>(lineOffset));
    b.xR = b.xL + w / 100000.0;
    b.yT = ds.Hei * kPointsPerMm - lineOffset - topDrop - headerLineLift(ts, isbnExtra) +
           std::min(ds.gBaseAdjust, 0.0) + yPrime + rs.gxyy;
    return b;
}

// The corners of a bar rectangle of DrawBlock (filled) and DrawBlockg (its
// grip outline, whose bottom is whole points).
struct BarRect {
    double xL, xR, yT, yB;
};

std::int32_t barTextHeight(std::int32_t ts, bool postal);

BarRect blockRect(std::int32_t ts, std::int32_t xOrigin, std::int32_t yOrigin, double x, double w,
                  double lineOffset, double drop, std::int32_t topDrop, std::int32_t textHeight, bool outline,
                  std::optional<double> isbnExtra = std::nullopt) {
    const BarBox b = barBox(ts, xOrigin, yOrigin, x, w, lineOffset, topDrop, isbnExtra);
    const double yPrime = yOrigin + baselineLift();
    auto trunc = [outline](double v) {
        return outline ? static_cast<double>(static_cast<std::int64_t>(v)) : v;
    };
    double yB = 0.0;
    if (ds.lMode & 4)
        yB = trunc((ds.Hei - ds.cuHei) * kPointsPerMm - 2 * lineOffset - drop);
    else
        yB = trunc(textHeight - drop);
    if (aboveHumansMode() != 1) yB = outline ? trunc(yB + lineOffset) : yB + lineOffset;
    yB += yPrime + rs.gxyy;
    // A frame's lower line over the text: every bar stands on it (a guard
    // bar's drop, a line a whole point from the text room, reach no lower).
    if (ds.line != 0.0)
        if (const std::optional<LineBand> line = lineAboveTextBand(barTextHeight(ts, false)))
            yB = std::max(yB, line->top + yOrigin);
    return {b.xL, b.xR, b.yT, yB};
}

// The four edges of a bar, each formatted once for the corners it passes.
struct BarEdges {
    explicit BarEdges(const BarRect& b) : left(b.xL, 15), right(b.xR, 15), top(b.yT, 15), bottom(b.yB, 15) {}
    FixedText left, right, top, bottom;
};

// A bar's corners for the ink tracker, from the top left round to it again.
void inkBar(InkTracker& ink, double xL, double yT, const BarEdges& e) {
    const double left = e.left.value(), right = e.right.value(), top = e.top.value(),
                 bottom = e.bottom.value();
    ink.moveTo(xL, yT);
    ink.lineTo(right, top);
    ink.lineTo(right, bottom);
    ink.lineTo(left, bottom);
    ink.lineTo(left, top);
}

void writeFilled(const BarRect& b) {
    const Ops ops = dialectOps();
    const BarEdges e(b);
    if (rs.barInk)
        rs.barInk->push_back({e.left.value(), std::min(e.top.value(), e.bottom.value()), e.right.value(),
                              std::max(e.top.value(), e.bottom.value())});
    if (InkTracker* ink = rs.ink)
        ink->fillBox(e.left.value(), e.top.value(), e.right.value(), e.bottom.value());
    LineText line;
    corner(line, e.left, e.top, ops.move);
    corner(line, e.right, e.top, ops.line);
    corner(line, e.right, e.bottom, ops.line);
    corner(line, e.left, e.bottom, ops.line);
    corner(line, e.left, e.top, ops.fill);
    line.emitLine();
}

void writeOutline(const BarRect& b) {
    const Ops ops = dialectOps();
    const BarEdges e(b);
    if (InkTracker* ink = rs.ink) {
        inkBar(*ink, fixedValue(b.xL, 6), fixedValue(b.yT, 6), e);
        ink->stroke(true);
    }
    LineText line;
    line.fixed(b.xL, 6).ch(' ').fixed(b.yT, 6).ch(' ').text(ops.move);
    corner(line, e.right, e.top, ops.line);
    corner(line, e.right, e.bottom, ops.line);
    corner(line, e.left, e.bottom, ops.line);
    corner(line, e.left, e.top, ops.outline);
    line.emitLine();
}

// Row r (0 the top row) of a symbol of `rows` rows that share the bar area
// evenly, one under the other, touching.
BarRect stackedRow(BarRect b, std::int32_t r, std::int32_t rows) {
    const double h = (b.yT - b.yB) / rows;
    b.yT -= r * h;
    b.yB = b.yT - h;
    return b;
}

// CR-ended rows from glyph i on.
std::int32_t rowsFrom(const unsigned char* g, std::int64_t i, std::int64_t end) {
    std::int32_t rows = 0;
    for (; i < end; ++i)
        if (g[i] == kCR) ++rows;
    return rows;
}

// The text height the bars make room for, points: a text size set larger
// than the automatic one takes its own room, under a line above the text
// too, where the line stands between the bars and the text and a room of
// the automatic size set the bars and the line into the text.
std::int32_t barTextHeight(std::int32_t ts, bool postal) {
    std::int32_t T = ts;
    if (ds.customTeSize != 0 && !postal && ds.customTeSize > ts) T = ds.customTeSize;
    // Codes 23 and 24 set their line at 20 points per 100 % whatever text
    // size they are given: the bars make room for it as they do for a larger
    // custom size, or they would stand in the line (a line above the text
    // too, which stands over it).
    if (isOneOf(ds.code, {CodeType::kDun16, CodeType::kItfEthelAustin}) && ds.human == 1)
        T = std::max(T, static_cast<std::int32_t>(20.0 * ds.Siz / 100.0));
    return T;
}

// The glyphs the bars are read from: the glyph string, or for a small EAN
// the bar row its whole-character glyphs stand for.
struct BarGlyphs {
    std::string smallEan;
    const unsigned char* g = nullptr;
    std::int64_t end = 0;
    std::int64_t start = 0;        // the first glyph drawn
    std::int32_t stackedRows = 0;  // the rows of a stacked symbol
};

// Fills `src` for the shape and sets multi_line, the rows left to draw.
void selectBarGlyphs(const GlyphSymbol& symbol, BarGlyphs& src, SymbolShape shape) {
    src.g = symbol.chNum;
    src.end = glyphEnd(symbol);
    if (shape == SymbolShape::kSmallEan) {
        src.smallEan = smallEanBarRow(symbol);
        src.g = reinterpret_cast<const unsigned char*>(src.smallEan.data());
        src.end = static_cast<std::int64_t>(src.smallEan.size());
    } else if (shape == SymbolShape::kPostalBands) {
        rs.multi_line = ds.code == CodeType::kRoyalMail ? 3 : 2;
    } else if (shape == SymbolShape::kStackedRows) {
        // Codablock F: every row is a row of the symbol, from the first glyph on.
        src.stackedRows = rowsFrom(src.g, 0, src.end);
        rs.multi_line = src.stackedRows;
        if (src.stackedRows == 0) src.start = src.end;  // no complete row: nothing to stack
    } else {
        while (src.start < src.end && src.g[src.start] != kCR) ++src.start;
        ++src.start;  // the second row: the encoders repeat the first
    }
}

// One band of a postal code written (DrawMultiLineBlock, or its grip
// outline) and where it stands, points.
BarSpan postalBand(std::int32_t ts, std::int32_t lineOffset, std::int32_t refTop, std::int32_t drop,
                   std::int32_t topDrop, std::int32_t textHeight, std::int32_t xOrigin, double x, double w,
                   bool outline);

// One bar as its shape draws it: a band of a postal code, a bar of a row of
// a stacked symbol, or a bar of the bar height; filled, or as the outline of
// the grip.
struct BarPlacement {
    std::int32_t ts, xOrigin, yOrigin;
    double top, lineOffset;
    std::int32_t T;
    SymbolShape shape;
    std::int32_t stackedRows;
    std::vector<BarSpan>* drawn;  // the one-row bars written, for the text under them
    // The header's ink over the bars: a bar under it stands clear of it
    // (a header in another font than the type's own, or in the squared set,
    // reaches lower than the room its line keeps over the bars).
    const std::optional<platform::Bounds>* header;
    // ISBN-13-10's header step past 0.6 of the text size, which lowers
    // every bar's top (isbnLinesExtraStep, worked out once for the drawing).
    double isbnExtra;

    BarRect underHeader(BarRect b) const {
        if (!header || !*header) return b;
        const platform::Bounds& h = **header;
        if (b.xL >= h.maxX + kTextClearance || b.xR <= h.minX - kTextClearance) return b;
        b.yT = std::min(b.yT, h.minY - kTextClearance);
        return b;
    }

    void draw(double x, double w, double drop, std::int32_t topDrop, std::int32_t row, bool outline) const {
        if (shape == SymbolShape::kPostalBands) {
            const auto line = static_cast<std::int32_t>(lineOffset);
            const auto refTop = static_cast<std::int32_t>(top);
            const auto down = static_cast<std::int32_t>(drop);
            drawn->push_back(postalBand(ts, line, refTop, down, topDrop, T, xOrigin, x, w, outline));
        } else if (shape == SymbolShape::kStackedRows) {
            const BarRect b = stackedRow(underHeader(blockRect(ts, xOrigin, yOrigin, x, w, lineOffset, drop,
                                                               topDrop, T, outline, isbnExtra)),
                                         row, stackedRows);
            if (outline)
                writeOutline(b);
            else
                writeFilled(b);
        } else {
            const BarRect b = underHeader(
                blockRect(ts, xOrigin, yOrigin, x, w, lineOffset, drop, topDrop, T, outline, isbnExtra));
            if (outline) {
                writeOutline(b);
                // The stroke stands half the grip's width beyond the path.
                const double half = ds.grip * kPointsPerMicrometre / 2.0;
                drawn->push_back(
                    {b.xL - half, b.xR + half, std::min(b.yB, b.yT) - half, std::max(b.yB, b.yT) + half});
            } else {
                writeFilled(b);
                drawn->push_back({b.xL, b.xR, std::min(b.yB, b.yT), std::max(b.yB, b.yT)});
                // The main bars (an add-on's, lowered under its digits, have
                // a top drop and a check of their own).
                DrawnExtent* const e = rs.gExtent;
                if (e && topDrop == 0) {
                    e->shortestBar = e->bars ? std::min(e->shortestBar, b.yT - b.yB) : b.yT - b.yB;
                    e->bars = true;
                }
            }
        }
    }
};

// The grip outline's colour and line width (grip micrometres as points,
// four decimals).
void writeGripWidth() {
    doBackColour(2, ds.cyan22, ds.magenta22, ds.yellow22, ds.black22);
    unsigned char p[kTextSize] = {};
    pstrSet(p, formatInt(static_cast<std::int64_t>(ds.grip * kUnitsPerMicron)));
    padToLen(p, 6);
    const std::string_view digits = pstrView(p);
    if (InkTracker* ink = rs.ink) {
        // The digits less the last, four of them after the point.
        long long units = 0;
        parseInt(digits.substr(0, digits.size() - 1), units);
        ink->setLineWidth(static_cast<double>(units) / 10000.0);
    }
    emit(std::string(digits.substr(0, digits.size() - 5)) + "." +
         std::string(digits.substr(digits.size() - 5, 4)) + " w\r");
}

// The last bar of a pharmacode on a transparent item is drawn in the
// background colour, or in full black on a light background.
void pharmacodeLastBarColour() {
    const std::int32_t keep[4] = {ds.cyan2, ds.magenta2, ds.yellow2, ds.black2};
    const std::int32_t keepCustom = ds.customColour;
    const bool light = ds.cyan22 < 60 && ds.black22 < 60 && ds.magenta22 < 60;
    ds.cyan2 = light ? 100 : ds.cyan22;
    ds.magenta2 = light ? 100 : ds.magenta22;
    ds.yellow2 = light ? 100 : ds.yellow22;
    ds.black2 = light ? 100 : ds.black22;
    ds.customColour = 0;
    doColour(3);
    ds.cyan2 = keep[0];
    ds.magenta2 = keep[1];
    ds.yellow2 = keep[2];
    ds.black2 = keep[3];
    ds.customColour = keepCustom;
}

// The linear rows of the glyph string; isbnExtra is ISBN-13-10's header
// step past 0.6 of the text size (isbnLinesExtraStep).
void drawLinearRows(CodebarsFrame& fr, double isbnExtra) {
    const std::int32_t ts = fr.ts;
    const double s = ds.Siz / 100.0;
    const double factor = codeWidthFactor(ds.code);
    const double xShift = ds.extraMargin + 1.0;
    const SymbolShape shape = codeType(ds.code).shape;

    std::int32_t T = barTextHeight(ts, shape == SymbolShape::kPostalBands);
    fr.T = T;
    fr.baseLift = baselineLift();
    const bool addOnCode = codeType(ds.code).addOnDigits ||
                           (ds.code == CodeType::kGs1128 && ds.variation1 == Gs1128Variation::kCoupon);
    const bool pharmacode = isOneOf(ds.code, {CodeType::kSickPharmacode, CodeType::kLaetusPharmacode});

    BarGlyphs src;
    selectBarGlyphs(fr.symbol, src, shape);
    fr.bars.reserve(static_cast<std::size_t>(std::max<std::int64_t>(0, src.end - src.start)) / 2 + 1);
    if (shape == SymbolShape::kSmallEan)
        T = 0;  // its row carries no text line: the bars take the whole height
    const unsigned char* g = src.g;
    const std::int64_t end = src.end;
    // The postal bands hang from the page's top inside the frame's line and
    // the inset, as a row's bars do: the frame's top (the item's height)
    // counts the lines and inset twice over the page, and bands hung from it
    // stood above the page by as much.
    double top = fr.top;
    if (shape == SymbolShape::kPostalBands) {
        top -= static_cast<double>(
                   static_cast<std::int64_t>(ds.Hei * kPointsPerMm + 2 * ds.line + 2 * ds.insetAmount)) -
               postalBandsTop();
        // The tallest bands reach a text size over the point they hang
        // from: under a header whose ink reaches lower than the room its
        // line keeps (a text font's, the squared set's) they all hang lower,
        // clear of it, each band as long as it was.
        if (fr.headerInk) top = std::min(top, std::floor(fr.headerInk->minY - kTextClearance - ts));
    }
    const BarPlacement place{ts,    fr.xOrigin,      fr.yOrigin, top,           fr.lineOffset, T,
                             shape, src.stackedRows, &fr.bars,   &fr.headerInk, isbnExtra};
    emit("%%Barcode: Barcode\r");

    std::int32_t n = 0;
    std::int32_t row = 0;  // from the top
    std::int64_t i = src.start;
    while (i < end) {
        const std::int64_t rowStart = i;
        double u = 0.0;
        while (i < end && g[i] != kCR && charToWidth(g[i]) < 0) u -= charToWidth(g[i++]);
        while (i < end && g[i] != kCR) {
            double r = 0.0;
            while (i < end && g[i] != kCR && charToWidth(g[i]) > 0) r += charToWidth(g[i++]);
            ++n;
            double drop = CheckDrop(n, ts);
            std::int32_t topDrop = CheckTopDrop(n, ts);
            if (addOnCode && topDrop >= 1 && fr.addOnStart < 0) {
                // Where the add-on digits start.
                fr.addOnStart = static_cast<std::int64_t>(u);
                fr.addOnTopDrop = topDrop;
            }
            if (ds.variation1 >= kAddOnTextBelowFrom) topDrop = 0;
            if (textAboveBars()) {
                drop = T;
                topDrop = T;
            }
            const double W = std::max(0.0, r * s * factor - ds.BWidthRed);
            const double w = W * kUnitsPerMicron;
            const double x = u * s * factor * kUnitsPerMicron + xShift * 100000.0;
            if (ds.grip >= 1) {
                writeGripWidth();
                place.draw(x, w, drop, topDrop, row, true);
                doColour(3);
                if (rs.ink) rs.ink->setLineWidth(0.0);
                emit("0 w\r");
            }
            if (ds.transpar_ent == 1 && pharmacode && i - rowStart > fr.symbol.glastbar)
                pharmacodeLastBarColour();
            place.draw(x, w, drop, topDrop, row, false);
            u += r;
            while (i < end && g[i] != kCR && charToWidth(g[i]) < 0) u -= charToWidth(g[i++]);
        }
        --rs.multi_line;
        if (rs.multi_line <= 0 || i >= end) break;
        ++i;  // step over the CR
        ++row;
    }
    if (rs.multi_line < 0) rs.multi_line = 0;
    emit("%%Barcode: End Data\r");
    doColour(3);
    fillType3Bars();
    drawLinearText(fr);
}

}  // namespace

namespace {

// A plain bar of the current one-row symbol as the item drawing places it
// (no guard drop, no add-on top drop).  Under a line above the text every
// bar stands the line's width higher (CheckDrop): the bars' height counts
// it, or a thick line left them upside down under the frame.
BarRect plainBar() {
    const std::int32_t ts = static_cast<std::int32_t>((hasBigText(ds.code) ? 20.0 : 10.0) * ds.Siz / 100.0);
    const SymbolShape shape = codeType(ds.code).shape;
    const std::int32_t T = shape == SymbolShape::kSmallEan ? 0 : barTextHeight(ts, false);
    const double drop = ds.line != 0.0 && aboveHumansMode() == 1 ? -ds.gline : 0.0;
    return blockRect(ts, 0, 0, 0.0, 0.0, ds.gline + ds.insetAmount, drop, 0, T, false);
}

}  // namespace

double plainBarHeight() {
    const BarRect b = plainBar();
    return b.yT - b.yB;
}

AddOnBars addOnBars(const GlyphSymbol& symbol) {
    AddOnBars a;
    const std::int32_t c = ds.code;
    if (!codeType(c).addOnDigits || codeType(c).shape != SymbolShape::kBarRow) return a;
    // The add-on's first bar: after the 30 bars of the EAN-13 and UPC-A
    // layouts, the 17 of a UPC-E (as CheckTopDrop counts them).
    const std::int32_t first = c == CodeType::kUpcE ? 18 : 31;
    BarGlyphs src;
    selectBarGlyphs(symbol, src, SymbolShape::kBarRow);
    std::int32_t bars = 0;
    for (std::int64_t i = src.start; i < src.end && src.g[i] != kCR;) {
        if (charToWidth(src.g[i]) > 0) {
            ++bars;
            while (i < src.end && src.g[i] != kCR && charToWidth(src.g[i]) > 0) ++i;
        } else {
            ++i;
        }
    }
    if (bars < first) return a;
    a.present = true;
    const std::int32_t ts = static_cast<std::int32_t>((hasBigText(c) ? 20.0 : 10.0) * ds.Siz / 100.0);
    const std::int32_t T = barTextHeight(ts, false);
    // As drawLinearRows places the add-on's bars.
    double drop = CheckDrop(first, ts);
    std::int32_t topDrop = CheckTopDrop(first, ts);
    if (ds.variation1 >= kAddOnTextBelowFrom) topDrop = 0;
    if (textAboveBars()) {
        drop = T;
        topDrop = T;
    }
    const BarRect add = blockRect(ts, 0, 0, 0.0, 0.0, ds.gline + ds.insetAmount, drop, topDrop, T, false);
    const BarRect main = plainBar();
    a.height = add.yT - add.yB;
    // A bar drawn upside down (its top under its bottom) stands nowhere.
    a.beside = std::min(main.yT, add.yT) - std::max(main.yB, add.yB);
    a.digitsRoom = topDrop;
    return a;
}

namespace {

// The narrowest bar and the narrowest space between two bars of the glyph
// row from `start` to its CR, in micrometres at 100 %; 0 for none.
void narrowestInRow(const unsigned char* g, std::int64_t start, std::int64_t end, NarrowestElements& n) {
    const auto keep = [](double& least, double w) {
        if (w > 0.0 && (least <= 0.0 || w < least)) least = w;
    };
    double space = 0.0;
    bool afterBar = false;
    for (std::int64_t i = start; i < end && g[i] != kCR;) {
        const std::int32_t w = charToWidth(g[i]);
        if (w > 0) {
            double r = 0.0;
            while (i < end && g[i] != kCR && charToWidth(g[i]) > 0) r += charToWidth(g[i++]);
            keep(n.bar, r);
            if (afterBar) keep(n.space, space);
            afterBar = true;
            space = 0.0;
        } else {
            space -= w;
            ++i;
        }
    }
}

}  // namespace

NarrowestElements narrowestElements(const GlyphSymbol& symbol) {
    NarrowestElements n;
    const SymbolShape shape = codeType(ds.code).shape;
    const double s = ds.Siz / 100.0;
    const double f = codeWidthFactor(ds.code);
    if (shape == SymbolShape::kMatrix) {
        // Every run of modules is one module wide at the least, and so is
        // every gap between two runs.
        n.bar = n.space = static_cast<double>(trunc64(1000.0 * s * f));
        return n;
    }
    BarGlyphs src;
    std::int32_t rows = 1;
    if (shape == SymbolShape::kDataBar || shape == SymbolShape::kPdf417) {
        // Every CR-ended row is a row of bars; what follows the last CR is text.
        src.g = symbol.chNum;
        src.end = glyphEnd(symbol);
        rows = rowsFrom(src.g, 0, src.end);
    } else {
        const std::int32_t keepRows = rs.multi_line;
        selectBarGlyphs(symbol, src, shape);
        if (shape == SymbolShape::kPostalBands || shape == SymbolShape::kStackedRows) rows = rs.multi_line;
        rs.multi_line = keepRows;
    }
    std::int64_t i = src.start;
    for (std::int32_t r = 0; r < rows && i < src.end; ++r) {
        narrowestInRow(src.g, i, src.end, n);
        while (i < src.end && src.g[i] != kCR) ++i;
        ++i;
    }
    n.bar *= s * f;
    n.space *= s * f;
    return n;
}

double firstBarWidth(const GlyphSymbol& symbol) {
    BarGlyphs src;
    const std::int32_t keepRows = rs.multi_line;
    selectBarGlyphs(symbol, src, codeType(ds.code).shape);
    rs.multi_line = keepRows;
    double r = 0.0;
    for (std::int64_t i = src.start; i < src.end && src.g[i] != kCR; ++i) {
        const std::int32_t w = charToWidth(src.g[i]);
        if (w > 0)
            r += w;
        else if (r > 0.0)
            break;
    }
    return r * (ds.Siz / 100.0) * codeWidthFactor(ds.code);
}

double plainBarOnPage() {
    const BarRect b = plainBar();
    // The page: from the baseline shift (whole points) to the height.
    const double pageBottom = static_cast<double>(static_cast<std::int64_t>(ds.gBaseAdjust));
    const double pageTop = ds.Hei * kPointsPerMm;
    return std::min(std::max(b.yT, b.yB), pageTop) - std::max(std::min(b.yT, b.yB), pageBottom);
}

double postalBarsBottom() {
    const std::int32_t ts = static_cast<std::int32_t>((hasBigText(ds.code) ? 20.0 : 10.0) * ds.Siz / 100.0);
    // The bands hang from their top, the lowest (CheckDrop's last row) three
    // text sizes down for Royal Mail, two for POSTNET.
    const std::int32_t rows = ds.code == CodeType::kRoyalMail ? 3 : 2;
    return postalBandsTop() - static_cast<double>(rows) * ts;
}

double postalBarsHeight() {
    return postalBandsTop() - postalBarsBottom();
}

std::int32_t aboveHumansMode() {
    if (isMatrixCode(ds.code) || codeType(ds.code).shape == SymbolShape::kPostalBands) return 0;
    return ds.AboveHu;
}

std::int32_t textRoomUnderBars(const GlyphSymbol& symbol, std::int32_t ts) {
    // A DataBar line set by hand, or broken into several rows, stands in the
    // room its rows leave it.
    if (codeType(ds.code).shape == SymbolShape::kDataBar &&
        (textSizeSetByHand() || dataBarLineRowCount(symbol, static_cast<double>(ts)) > 1))
        return std::max(
            barTextHeight(ts, false),
            static_cast<std::int32_t>(std::ceil(dataBarLineRoom(symbol, static_cast<double>(ts)))));
    return barTextHeight(ts, false);
}

std::optional<LineBand> lineAboveTextBand(std::int32_t T) {
    if (ds.line == 0.0 || aboveHumansMode() == 0 || ds.end_bars != 0) return std::nullopt;
    if (ds.code == CodeType::kItf &&
        (ds.variation1 == ItfVariation::kPeacocks || ds.variation1 == ItfVariation::kPeacocksNew))
        return std::nullopt;
    // What the frame's lines take: the inset they keep inside cut marks and
    // the lower bearer bar's half line, point d and whole width.
    const FrameLine fl = frameLine(ds.line);
    const double i = fl.i;
    const bool barsOnlyHeight = (ds.lMode & 4) != 0;
    if (ds.para == 0) {
        // A box: its lower line over the text room, or with the bars' own
        // height typed, the height under the bars; a raised baseline lifts it.
        const double yTop = ds.Hei * kPointsPerMm + rs.gxyy - i;
        double foot = std::floor(ds.cuHei) == std::floor(ds.Hei)
                          ? static_cast<double>(T)
                          : yTop - ds.cuHei * kPointsPerMm - 2 * ds.gline;
        foot += std::max(0.0, ds.gBaseAdjust);
        return LineBand{foot, foot, foot + ds.gline};
    }
    if (ds.para != 1) return std::nullopt;
    // The lower bearer bar: whole points wide, centred on its place.
    const auto whole = [](double v) { return static_cast<double>(static_cast<std::int64_t>(v)); };
    const double v = static_cast<double>(fl.v);
    const double yBar =
        barsOnlyHeight ? ds.Hei * kPointsPerMm - ds.line / 2 + rs.gxyy - ds.cuHei * kPointsPerMm - ds.line
                       : whole(fl.h - fl.d + T + i + ds.gBaseAdjust) + (ds.line == 5.0 ? 1.0 : 0.0);
    return LineBand{yBar, yBar - v / 2, yBar + v / 2};
}

double postalBandsTop() {
    return static_cast<double>(static_cast<std::int64_t>(ds.Hei * kPointsPerMm - ds.line - ds.insetAmount));
}

double plainBarRoomTaken() {
    return ds.Hei * kPointsPerMm - plainBarHeight();
}

PathOps pathOps() {
    if (isPdf()) return {" m\r", " l\r", " l\rf\r", " l\rs\r"};
    if (isType3()) return {" moveto\r", " rlineto\r", " rlineto closepath\r", " rlineto closepath\r"};
    return {" m\r", " L\r", " L\rf\r", " L\rs\r"};
}

void fillType3Bars() {
    holdType3Bars(isType3());
}

std::string smallEanBarRow(const GlyphSymbol& symbol) {
    constexpr unsigned char kDark = 190, kLight = ';';
    constexpr std::string_view kMargin = "0000000";
    std::string modules;
    std::int32_t guards = 0;  // the 129 glyphs met so far
    const std::int64_t end = glyphEnd(symbol);
    for (std::int64_t i = 0; i < end && symbol.chNum[i] != kCR; ++i) {
        const unsigned char c = symbol.chNum[i];
        if (c == 129) {
            if (guards == 0) modules += std::string(kMargin) + "101";
            if (guards == 1) modules += "01010";
            if (guards == 2) modules += "101" + std::string(kMargin);
            ++guards;
        } else if (c >= '0' && c <= '9' && (guards == 1 || guards == 2)) {
            bool dark = guards == 2;  // set A starts with a space, set C with a bar
            for (const char w : kEanSetA[c - '0']) {
                modules.append(static_cast<std::size_t>(w - '0'), dark ? '1' : '0');
                dark = !dark;
            }
        }
    }
    std::string row;
    for (const char m : modules) row += static_cast<char>(m == '1' ? kDark : kLight);
    row += static_cast<char>(kCR);
    return row;
}

void padToLen(unsigned char* p, std::int32_t n) {
    if (!p || n <= 0 || n > 255) return;
    std::string text(pstrView({p, kTextSize}));
    if (static_cast<std::int32_t>(text.size()) >= n) return;
    const std::size_t at = !text.empty() && text[0] == '-' ? 1 : 0;
    text.insert(at, static_cast<std::size_t>(n) - text.size(), '0');
    pstrSet({p, kTextSize}, text);
}

double CheckDrop(std::int32_t n, std::int32_t ts) {
    double d = 0.0;
    const std::int32_t c = ds.code;
    const std::int32_t v = ds.variation1;
    if (ds.flushBars == 1) {
        const bool addOnBelow = v >= kAddOnTextBelowFrom;
        bool guard = false;
        switch (c) {
            case CodeType::kEan13:
            case CodeType::kBook:
            case CodeType::kIssn:
            case CodeType::kPlusCode:
            case CodeType::kPip:
                if (!addOnBelow || n < 31) {
                    if (c == CodeType::kEan13 && v == Ean13Variation::kPeacocks)
                        guard = n == 1 || n == 2 || n >= 29;
                    else
                        guard = n == 1 || n == 2 || n == 15 || n == 16 || n >= 29;
                }
                break;
            case CodeType::kEan8:
                guard = n == 1 || n == 2 || n >= 21 || (v == Ean8Variation::kPlain && (n == 11 || n == 12));
                break;
            case CodeType::kUpcA:
                if (!addOnBelow || n < 29) guard = (n >= 1 && n <= 4) || n == 15 || n == 16 || n >= 27;
                break;
            case CodeType::kUpcE:
                if (!addOnBelow || n < 17) guard = n == 1 || n == 2 || n >= 15;
                break;
            case CodeType::kMs7:
                guard = n == 1 || n == 2 || n >= 21;
                break;
            case CodeType::kMc:
                guard = n == 1 || n == 2 || n >= 29;
                break;
            default:
                break;
        }
        if (guard) d = ts / 2;
    }
    if (c == CodeType::kRoyalMail) d = static_cast<double>(ts) * (4 - rs.multi_line);
    if (c == CodeType::kPostnet) d = static_cast<double>(ts) * (3 - rs.multi_line);
    if (ds.line != 0.0 && aboveHumansMode() == 1) d -= ds.gline;
    return d;
}

std::int32_t CheckTopDrop(std::int32_t n, std::int32_t ts) {
    const std::int32_t c = ds.code;
    // The add-on's bars start lower: after the 30 bars of the EAN-13 and
    // UPC-A layouts, the 17 of a UPC-E.
    if (codeType(c).addOnDigits && n >= (c == CodeType::kUpcE ? 18 : 31)) return ts;
    if (c == CodeType::kGs1128 && ds.variation1 == Gs1128Variation::kCoupon)
        return static_cast<std::int32_t>(1.3 * ts);
    if (c == CodeType::kRoyalMail) return ts * (3 - rs.multi_line);
    if (c == CodeType::kPostnet) return ts * (2 - rs.multi_line);
    return 0;
}

int DrawBlock(std::int32_t ts, std::int32_t xOrigin, std::int32_t yOrigin, double x, double w,
              double lineOffset, double drop, std::int32_t topDrop, std::int32_t textHeight) {
    writeFilled(blockRect(ts, xOrigin, yOrigin, x, w, lineOffset, drop, topDrop, textHeight, false));
    return 0;
}

int DrawBlockg(std::int32_t ts, std::int32_t xOrigin, std::int32_t yOrigin, double x, double w,
               double lineOffset, double drop, std::int32_t topDrop, std::int32_t textHeight) {
    writeOutline(blockRect(ts, xOrigin, yOrigin, x, w, lineOffset, drop, topDrop, textHeight, true));
    return 0;
}

namespace {

// Writes one band and answers where it stands, points.
BarSpan multiLineBand(std::int32_t ts, std::int32_t lineOffset, std::int32_t refTop, std::int32_t drop,
                      std::int32_t topDrop, std::int32_t textHeight, std::int32_t xOrigin, double x, double w,
                      bool outline) {
    const std::int64_t t0 = static_cast<std::int64_t>(refTop - (textHeight - ts));
    const double yT = static_cast<double>(t0 + textHeight - topDrop);
    const double yB = static_cast<double>(t0 + textHeight - drop);
    const auto xL = static_cast<std::int64_t>(x + lineOffset * 100000.0 + xOrigin * 100000.0);
    const auto xR = static_cast<std::int64_t>(static_cast<double>(xL) + w);
    if (DrawnExtent* e = rs.gExtent) {
        e->bandsBottom = e->bands ? std::min(e->bandsBottom, yB) : yB;
        e->bandsTop = e->bands ? std::max(e->bandsTop, yT) : yT;
        e->bands = true;
    }
    const Ops ops = dialectOps();
    auto line = [](std::int64_t xx, double yy, std::string_view op) {
        return pointsFour(xx) + " " + formatFixed(yy, 15) + std::string(op);
    };
    if (rs.barInk && !outline)
        rs.barInk->push_back({pointsFourValue(xL), std::min(fixedValue(yT, 15), fixedValue(yB, 15)),
                              pointsFourValue(xR), std::max(fixedValue(yT, 15), fixedValue(yB, 15))});
    if (InkTracker* ink = rs.ink) {
        const double left = pointsFourValue(xL), right = pointsFourValue(xR);
        const double top = fixedValue(yT, 15), bottom = fixedValue(yB, 15);
        ink->moveTo(left, top);
        ink->lineTo(right, top);
        ink->lineTo(right, bottom);
        ink->lineTo(left, bottom);
        ink->lineTo(left, top);
        outline ? ink->stroke(true) : ink->fill();
    }
    emit(line(xL, yT, ops.move) + line(xR, yT, ops.line) + line(xR, yB, ops.line) + line(xL, yB, ops.line) +
         line(xL, yT, outline ? ops.outline : ops.fill));
    // A grip outline's stroke stands half its width beyond the path.
    const double half = outline ? ds.grip * kPointsPerMicrometre / 2.0 : 0.0;
    return {pointsFourValue(xL) - half, pointsFourValue(xR) + half, std::min(yB, yT) - half,
            std::max(yB, yT) + half};
}

BarSpan postalBand(std::int32_t ts, std::int32_t lineOffset, std::int32_t refTop, std::int32_t drop,
                   std::int32_t topDrop, std::int32_t textHeight, std::int32_t xOrigin, double x, double w,
                   bool outline) {
    // The grip outline of a band is a band of the text size's own height.
    return multiLineBand(ts, lineOffset, refTop, drop, topDrop, outline ? ts : textHeight, xOrigin, x, w,
                         outline);
}

}  // namespace

int DrawMultiLineBlock(std::int32_t ts, std::int32_t lineOffset, std::int32_t refTop, std::int32_t drop,
                       std::int32_t topDrop, std::int32_t textHeight, std::int32_t xOrigin, double x,
                       double w) {
    multiLineBand(ts, lineOffset, refTop, drop, topDrop, textHeight, xOrigin, x, w, false);
    return 0;
}

int DrawMultiLineBlockg(std::int32_t ts, std::int32_t lineOffset, std::int32_t refTop, std::int32_t drop,
                        std::int32_t topDrop, std::int32_t, std::int32_t xOrigin, double x, double w) {
    multiLineBand(ts, lineOffset, refTop, drop, topDrop, ts, xOrigin, x, w, true);
    return 0;
}

void drawCodebars(const GlyphSymbol& symbol, std::int32_t ts, std::int32_t textOrigin, std::int32_t xOrigin,
                  std::int32_t item, std::int32_t yOrigin, double top, double right, double lineOffset) {
    // Every bar asks for the header's lift: ISBN-13-10's step between its
    // header lines is worked out once for the drawing.
    const double isbnExtra = isbnLinesExtraStep(ts);
    rs.multi_line = 1;
    holdType3Bars(false);
    CodebarsFrame fr =
        makeCodebarsFrame(symbol, ts, textOrigin, xOrigin, item, yOrigin, top, right, lineOffset);
    rs.bol = 0;
    doColour(3);
    setPlacedInk(&fr.headerInk);
    drawHeaderLines(fr);
    setPlacedInk(nullptr);
    emit("%%Barcode: Start\r");
    doColour(3);
    switch (codeType(ds.code).shape) {
        case SymbolShape::kMatrix:
            drawMatrixBlock(fr);
            break;
        case SymbolShape::kPdf417:
            drawPdf417Block(fr);
            break;
        case SymbolShape::kDataBar:
            drawStackedBlock(fr);
            break;
        default:
            drawLinearRows(fr, isbnExtra);
            return;
    }
    doColour(3);
}

}  // namespace ludmark
