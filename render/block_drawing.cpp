#include "render/block_drawing.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "render/block_text_lines.h"
#include "render/colour_ops.h"
#include "render/eps_headers.h"
#include "render/geometry.h"
#include "render/glyph_drawing.h"
#include "render/header_lines.h"
#include "render/ink_tracker.h"
#include "render/line_text.h"
#include "render/primitives.h"
#include "render/render_state.h"
#include "render/sink.h"
#include "shell/text_buffer.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"
#include "symbology/core/export_kinds.h"
#include "symbology/core/glyph_string.h"
#include "symbology/core/label_store.h"
#include "symbology/core/units.h"

namespace ludmark {

namespace {

constexpr unsigned char kCR = 13;
constexpr double kStackedModule = 0.9354330708661417;  // 330 µm in points

// While rs.gOnePath is set (PDF, the modules of a matrix symbol), each box is
// a closed subpath of one path that a single "f" fills at the end: rows of
// modules filled one by one abut, and a smoothing renderer (pdftoppm, the
// preview) leaves a light hairline between them, across the finder patterns too.

void writeBox(double xL, double xR, double yT, double yB) {
    const PathOps ops = pathOps();
    // Each edge is written in full at every corner it passes: formatted once.
    const FixedText left(xL, 15), right(xR, 15), top(yT, 15), bottom(yB, 15);
    LineText line;
    auto corner = [&line](const FixedText& x, const FixedText& y, std::string_view op) {
        line.text(x.view()).ch(' ').text(y.view()).ch(' ').text(op);
    };
    corner(left, top, ops.move);
    corner(right, top, ops.line);
    corner(right, bottom, ops.line);
    corner(left, bottom, ops.line);
    corner(left, top, rs.gOnePath ? std::string_view(" l\rh\r") : ops.fill);
    if (rs.barInk)
        rs.barInk->push_back({left.value(), std::min(top.value(), bottom.value()), right.value(),
                              std::max(top.value(), bottom.value())});
    if (InkTracker* ink = rs.ink) {
        const double l = left.value(), r = right.value(), t = top.value(), b = bottom.value();
        if (rs.gOnePath) {
            // A closed subpath of the one path filled at the end.
            ink->moveTo(l, t);
            ink->lineTo(r, t);
            ink->lineTo(r, b);
            ink->lineTo(l, b);
            ink->lineTo(l, t);
            ink->closePath();
        } else {
            ink->fillBox(l, t, r, b);
        }
    }
    line.emitLine();
    rs.gOnePathOpen = rs.gOnePathOpen || rs.gOnePath;
}

void beginOnePath() {
    rs.gOnePath = isPdf();
    rs.gOnePathOpen = false;
}

void fillOnePath() {
    if (rs.gOnePathOpen) {
        if (rs.ink) rs.ink->fill();
        emit("f\r");
    }
    rs.gOnePath = false;
    rs.gOnePathOpen = false;
}

// The rows of a ModuleGlyphs string: starts[r] is the first glyph of row r;
// starts[rows] is where the text row (if any) begins.
struct RowScan {
    std::vector<std::int64_t> starts;
    std::int32_t rows = 0;  // drawn bar rows
};

RowScan scanRows(const GlyphSymbol& symbol) {
    RowScan scan;
    const std::int64_t end = glyphEnd(symbol);
    std::int64_t p = 0;
    scan.starts.push_back(0);
    while (p < end) {
        ++p;
        while (p < end && symbol.chNum[p] != kCR) ++p;
        // Only CR-ended rows are bar rows: what follows the last CR is the
        // text row (or, from a PDF417 build that found too few rows and
        // columns, its message), never drawn as bars.
        if (p < end) ++scan.rows;
        ++p;
        scan.starts.push_back(p);
    }
    return scan;
}

// The bar runs of the CR-ended row at start: x (1/100000 pt, shift included)
// and w per run.
struct Run {
    double x, w;
};

std::vector<Run> rowRuns(std::int64_t start, const CodebarsFrame& fr) {
    std::vector<Run> runs;
    const GlyphSymbol& symbol = fr.symbol;
    const std::int64_t end = glyphEnd(symbol);
    const double xShift =
        (ds.extraMargin + 1.0) * 100000.0 + pdf417LineMargin() * fr.s * fr.f * kUnitsPerMicron;
    double u = 0.0;
    std::int64_t i = start;
    while (i < end && symbol.chNum[i] != kCR) {
        const std::int32_t g = charToWidth(static_cast<unsigned char>(symbol.chNum[i]));
        if (g < 0) {
            u -= g;
            ++i;
            continue;
        }
        double r = 0.0;
        while (i < end && symbol.chNum[i] != kCR &&
               charToWidth(static_cast<unsigned char>(symbol.chNum[i])) > 0)
            r += charToWidth(static_cast<unsigned char>(symbol.chNum[i++]));
        const double W = std::max(0.0, r * fr.s * fr.f - ds.BWidthRed);
        runs.push_back({u * fr.s * fr.f * kUnitsPerMicron + xShift, W * kUnitsPerMicron});
        u += r;
    }
    return runs;
}

// Every bar run of the row is drawn: the encoders write each row exactly as
// its modules stand (a row that starts dark starts with a real bar, such as
// the left row address pattern of MicroPDF417 or a DataBar guard), so no
// run may be left out.  top and bottom are where the row stands (points):
// DrawBlock2 raises the top by the whole points of the line offset, which
// is taken off first.
void drawRow(const CodebarsFrame& fr, std::int64_t start, double top, double bottom) {
    const auto off = static_cast<std::int32_t>(fr.lineOffset);
    for (const Run& run : rowRuns(start, fr))
        DrawBlock2(fr.ts, off, fr.xOrigin, fr.yOrigin, run.x, run.w, top - off, bottom);
}

void backgroundColour(std::int32_t item) {
    std::int32_t c = ds.cyan22, m = ds.magenta22, y = ds.yellow22, k = ds.black22;
    if (item >= 0 && static_cast<std::size_t>(item) < kLabelSlots && ds.labelParts[item]) {
        const LabelItem& it = *ds.labelParts[item];
        c = it.cyan22;
        m = it.magenta22;
        y = it.yellow22;
        k = it.black22;
    }
    doBackColour(3, c, m, y, k);
}

// Rows of a Data Matrix size text such as "16X48"; 0 when there is none.
std::int64_t dataMatrixRows() {
    // No Data Matrix symbol has more rows than this (ISO/IEC 16022, 144 x 144).
    constexpr long long kMostRows = 144;
    const std::string_view size = textOf(ds.chAddCode);
    const std::size_t x = size.find_first_of("Xx");
    if (x == std::string_view::npos) return 0;
    long long rows = 0;
    // A count no symbol has names no size: the background stays square.
    if (!parseInt(size.substr(0, x), rows) || rows <= 0 || rows > kMostRows) return 0;
    return rows;
}

// How the rows of a DataBar symbol stand, points: the composite part from
// `top` down (rows 3 modules high, its separator one), then the linear part
// between A and Z, Z holding the text line's reserve and the line offset.
struct DataBarRows {
    RowScan scan;
    std::int32_t first = 0;       // the first row of the linear part
    std::int32_t separator = -1;  // the composite part's separator row, -1 without one
    std::int32_t stackrows = 0;   // forms 6 and 7: the rows above the linear part
    double top = 0.0;
    double A = 0.0;
    double Z = 0.0;
    double m = 0.0;
};

// ts: the frame's text size; clear: the line offset (a box or bearer line and
// the inset); m: the module; couponTop: where the coupon's header leaves the
// rows to start, when it draws one.
DataBarRows layOutDataBarRows(const GlyphSymbol& symbol, double ts, double clear, double m,
                              std::optional<double> couponTop) {
    DataBarRows l;
    const std::int32_t form = ds.variation1;
    l.scan = scanRows(symbol);
    const std::int32_t k = l.scan.rows;
    l.m = m;
    l.stackrows = symbol.stackrows;
    if (form == 2) {
        if (k >= 4) l.first = k - 3, l.separator = k - 4;
    } else if (form == 3) {
        if (k >= 6) l.first = k - 5, l.separator = k - 6;
    } else if (form == 6 || form == 7) {
        // The composite's rows stand above the stack's: the separator row
        // under them counts as one more row of the composite part.
        if (l.stackrows > 0 && k > l.stackrows) {
            l.first = l.stackrows + 1;
            l.separator = l.stackrows;
            ++l.stackrows;
        }
    } else if (k >= 2) {
        l.first = k - 1;
        l.separator = k - 2;
    }
    const bool composite = l.separator >= 0;
    const bool topSet = couponTop.has_value();
    // A box or bearer line and the inset keep clear of the rows at the top
    // and below the text line (which stands on the line offset).
    // A header line above the rows lowers them as it lowers a row's bars:
    // the rows hung from the page's top stood under the header's text.
    const double lift = topSet ? 0.0 : headerLineLift(static_cast<std::int32_t>(ts));
    l.top = topSet ? *couponTop : static_cast<double>(trunc64(kPointsPerMmShort * ds.Hei)) - clear - lift;
    // The rows stand a text clearance under the header's ink, which in a
    // font reaching below its baseline takes more than its line.
    std::optional<double> underHeader;
    if (!topSet && lift > 0.0)
        if (const std::optional<double> bottom = headerInkBottom(static_cast<std::int32_t>(ts)))
            underHeader = *bottom - kTextClearance;
    if (underHeader) l.top = std::min(l.top, *underHeader);
    // Below the composite part, row by row as it is drawn.
    double below = l.top;
    if (composite) {
        for (std::int32_t r = 0; r < l.separator; ++r) below -= 3 * l.m;
        below -= l.m;
    }
    l.Z = ((ds.human > 0 && form != 7) ? dataBarLineRoom(symbol, ts) : 0.0) + clear;
    // A frame's lower line over the text: the rows stand on it.
    if (const std::optional<LineBand> line =
            lineAboveTextBand(textRoomUnderBars(symbol, static_cast<std::int32_t>(ts))))
        l.Z = std::max(l.Z, line->top);
    l.A = (composite || form == 7) ? below : kPointsPerMmShort * ds.Hei - clear - lift;
    if (underHeader && !composite && form != 7) l.A = std::min(l.A, *underHeader);
    return l;
}

// The height of the data rows of the linear part (every data row of a form
// has the same), points, as the rows are laid out from A and Z: negative when
// they have no room; and what it grows by for a point more between A and Z.
struct DataRowHeight {
    bool any = false;
    double height = 0.0;
    double growth = 0.0;
};

DataRowHeight dataRowHeight(const DataBarRows& l) {
    const std::int32_t form = ds.variation1;
    const std::int32_t k = l.scan.rows;
    const double room = l.A - l.Z;
    if (l.first >= k) return {};
    if (form == 2) return {true, room / 2.0 - l.m, 0.5};
    if (form == 3) return {true, room / 2.0 - 1.5 * l.m, 0.5};
    if (form == 6 || form == 7) {
        const std::int32_t R = k - l.stackrows;
        const std::int32_t N = R - 3 * (R / 4);
        if (N <= 0) return {};
        return {true, room / N - 2.5 * l.m, 1.0 / N};
    }
    return {true, room, 1.0};
}

// Forms 2 and 3: the linear part of DataBar Stacked (data, separator, data) and
// Stacked Omnidirectional (data, three separators, data).
void drawStackedLinear(const CodebarsFrame& fr, const RowScan& scan, std::int32_t first, double A, double Z,
                       double m) {
    const std::int32_t form = ds.variation1;
    const std::int32_t k = scan.rows;
    // Every row stays between A and the text line's reserve Z: a height too
    // small for the separators loses rows rather than draw them over the text.
    auto band = [&](std::int32_t r, double top, double bottom) {
        top = std::min(top, A);
        bottom = std::max(bottom, Z);
        if (top > bottom) drawRow(fr, scan.starts[r], top, bottom);
    };
    if (form == 2) {
        const double c = (A - Z) / 2.0 + Z;
        const double tops[3] = {A, c + m, c - m};
        const double bottoms[3] = {c + m, c - m, Z};
        for (std::int32_t r = first, j = 0; r < k && j < 3; ++r, ++j) {
            band(r, tops[j], bottoms[j]);
        }
        return;
    }
    // The two data rows are equally tall around the three separator rows.  Z
    // already holds the text line, so the rows take nothing more off for it:
    // half the text size again would lower the separators by that much, into
    // the text at a small height or a large size.
    const double h3 = (A - Z) / 2.0;
    const double b = A - h3 + 1.5 * m;
    for (std::int32_t r = first, j = 0; r < k && j < 5; ++r, ++j) {
        if (j == 0) {
            band(r, A, b);
        } else if (j <= 3) {
            band(r, b - (j - 1) * m, b - j * m);
        } else {
            band(r, b - 3 * m, Z);
        }
    }
}

// Forms 6 and 7: DataBar Expanded Stacked, rows in groups of a data row and
// three separator rows.
void drawExpandedStacked(const CodebarsFrame& fr, const RowScan& scan, std::int32_t stackrows,
                         std::int32_t first, double A, double Z, double m) {
    const std::int32_t R = scan.rows - stackrows;
    const std::int32_t N = R - 3 * (R / 4);
    if (N <= 0) return;  // no data row: nothing to lay out (and no division by zero)
    const double hx = (A - Z) / N - m;
    double b = A - hx + 1.5 * m;
    std::int32_t sep = 0;  // separator rows drawn since the last data row
    for (std::int32_t r = first; r < scan.rows; ++r) {
        if (r == first) {
            drawRow(fr, scan.starts[r], A, b);
        } else if (sep < 3) {
            ++sep;
            drawRow(fr, scan.starts[r], b - (sep - 1) * m, b - sep * m);
        } else {
            const double t = b - 3 * m;
            const double bottom = t - hx + 1.5 * m;
            drawRow(fr, scan.starts[r], t, bottom);
            if (t - hx >= 0) b = bottom;
            sep = 0;
        }
    }
}

}  // namespace

double dataBarModule() {
    return kStackedModule * ds.Siz / 100.0 * codeWidthFactor(ds.code);
}

DataBarRowRoom dataBarRowRoom(const GlyphSymbol& symbol) {
    // As the item drawing hands them to the frame: its text size, and the
    // line and inset as the line offset.
    const double ts = static_cast<std::int32_t>((hasBigText(ds.code) ? 20.0 : 10.0) * ds.Siz / 100.0);
    const double clear = ds.gline + ds.insetAmount;
    // The coupon's rows start under its header, as its drawing lays it out
    // (its width plays no part in where they start).
    std::optional<double> couponTop;
    if (ds.variation1 == DataBarVariation::kCoupon && ds.human == 1)
        couponTop = couponHeaderLayout(0.0, 0, clear, static_cast<std::int32_t>(ts)).rowsTop;
    const double m = kStackedModule * (ds.Siz / 100.0) * codeWidthFactor(ds.code);
    const DataRowHeight h = dataRowHeight(layOutDataBarRows(symbol, ts, clear, m, couponTop));
    return {h.any, h.height, h.growth * kPointsPerMmShort};
}

double pdf417LineMargin() {
    return codeType(ds.code).shape == SymbolShape::kPdf417 && ds.line != 0.0 ? 660.0 : 0.0;
}

int DrawBlock2(std::int32_t, std::int32_t lineOffset, std::int32_t xOrigin, std::int32_t yOrigin, double x,
               double w, double top, double bottom) {
    const double xL = (x + xOrigin * 100000.0 + lineOffset * 100000.0) / 100000.0;
    const double xR = xL + w / 100000.0;
    const double yT = top + lineOffset + yOrigin;
    const double yB = bottom + yOrigin;
    if (xL == xR || yT == yB) return 0;
    writeBox(xL, xR, yT, yB);
    return 0;
}

int Draw2DBlockDatamatrix(std::int32_t xOffset, std::int32_t yLift, double x, double w, double y) {
    return Draw2DRunDatamatrix(xOffset, yLift, x, w, w, y);
}

int Draw2DRunDatamatrix(std::int32_t xOffset, std::int32_t yLift, double x, double width, double side,
                        double y) {
    const double xL = (x + xOffset * 100000.0) / 100000.0;
    const double xR = xL + width / 100000.0;
    const double yT = y / 100000.0 - yLift;
    writeBox(xL, xR, yT, yT - side / 100000.0);
    return 0;
}

void drawPdf417Block(CodebarsFrame& fr) {
    emit("%%Barcode: Barcode\r");
    const RowScan scan = scanRows(fr.symbol);
    const std::int32_t k = scan.rows;
    // A build that found too few rows and columns leaves its message in the
    // glyph string: no bar row, so nothing is drawn between the markers.
    const auto H = static_cast<std::int32_t>(kPointsPerMmShort * ds.Hei);
    // A box or bearer line and the inset keep clear of the rows at the top
    // and the bottom, as they do of linear bars; the rows share what is left.
    const auto clear = static_cast<std::int32_t>(std::ceil(fr.lineOffset));
    const std::int32_t area = H - 2 * clear;
    if (k > 0 && area > 0) {
        const std::int32_t h = area / k;
        double top = H - clear;
        for (std::int32_t r = 0; r < k; ++r) {
            drawRow(fr, scan.starts[r], top, top - h);
            top -= h;
        }
    }
    emit("%%Barcode: End Data\r");
}

void drawStackedBlock(CodebarsFrame& fr) {
    const std::int32_t form = ds.variation1;
    std::optional<double> couponTop;
    if (form == DataBarVariation::kCoupon && ds.human == 1) {
        drawCouponHeader(fr);
        couponTop = fr.top;
    }
    emit("%%Barcode: Barcode\r");
    const DataBarRows l =
        layOutDataBarRows(fr.symbol, fr.ts, fr.lineOffset, kStackedModule * fr.s * fr.f, couponTop);
    const RowScan& scan = l.scan;
    const std::int32_t k = scan.rows;
    const double m = l.m;
    double top = l.top;
    if (l.separator >= 0) {
        for (std::int32_t r = 0; r < l.separator; ++r) {
            drawRow(fr, scan.starts[r], top, top - 3 * m);
            top -= 3 * m;
        }
        drawRow(fr, scan.starts[l.separator], top, top - m);
    }
    const double A = l.A, Z = l.Z;
    if (k > 0) {
        if (form == 2 || form == 3)
            drawStackedLinear(fr, scan, l.first, A, Z, m);
        else if (form == 6 || form == 7)
            drawExpandedStacked(fr, scan, l.stackrows, l.first, A, Z, m);
        else if (l.first < k)
            drawRow(fr, scan.starts[l.first], A, Z);
    }
    emit("%%Barcode: End Data\r");
    fillType3Bars();
    if (ds.human == 1 && form != 7) drawDataBarLine(fr);
}

void drawMatrixBlock(CodebarsFrame& fr) {
    const double s = fr.s;
    const double f = fr.f;
    const std::int64_t m = matrixModuleUnits();
    const std::int64_t B = trunc64(4000.0 * s * f * kUnitsPerMicron);
    fr.ts = static_cast<std::int32_t>(B);
    std::int64_t T = trunc64(fr.top * 100000.0);
    if (ds.attTop == 1) drawMatrixLine(fr, true);  // before any module path
    // A box or bearer line and the inset keep clear of the modules at the
    // top as they do at the left (whole points, as the columns move).
    const auto xOff = static_cast<std::int32_t>(fr.lineOffset + fr.xOrigin);
    const auto yOff = static_cast<std::int32_t>(fr.lineOffset);
    T -= static_cast<std::int64_t>(yOff) * 100000;
    T -= 4 * m;
    emit("%%Barcode: Barcode\r");

    const std::int64_t q = trunc64(ds.extrablocks * static_cast<double>(m));
    // The symbol stands on its text line, every row of it, with its quiet
    // zone clear of the line's highest ink.
    if (ds.human == 1)
        T += static_cast<std::int64_t>(matrixLineReach(fr.symbol, fr.lineOffset).below) * 100000;
    const double gx = rs.gOffset > 0.0 ? rs.gOffset * f * 100000.0 : 0.0;

    const std::int64_t end = glyphEnd(fr.symbol);
    std::int64_t columns = 0;
    while (columns < end && fr.symbol.chNum[columns] != kCR) ++columns;  // no CR: the whole string

    if (ds.transpar_ent == 0 && ds.ill != VectorDialect::kType3) {
        const double W = static_cast<double>((columns + 2 + 2 * ds.extrablocks) * m);
        double H = W;
        std::int64_t rows = matrixGrid(fr.symbol).rows;  // the rows the encoder built
        if (rows <= 0 && ds.code == CodeType::kDataMatrix) rows = dataMatrixRows();
        if (rows > 0) H = static_cast<double>((rows + 2 + 2 * ds.extrablocks) * m);
        backgroundColour(fr.item);
        const double yTop = static_cast<double>(T + 4 * m + 2 * ds.extrablocks * m) / 100000.0;
        // Under the modules, which stand xOff to the right.
        FillPostBox(gx / 100000.0 + xOff, yTop, (gx + W) / 100000.0 + xOff, yTop - H / 100000.0, 0);
        doColour(3);
    }

    const std::int64_t moduleW = std::max<std::int64_t>(0, trunc64(1000.0 * s * f) - ds.BWidthRed);
    const double w = static_cast<double>(trunc64(static_cast<double>(moduleW) * kUnitsPerMicron));
    // Each module row of a band is written as its runs of dark modules, one
    // rectangle a run: squares that merely abut leave a hairline between
    // them in renderers that smooth edges (pdftoppm, the preview), enough to
    // break a finder pattern for a reader.
    std::int64_t i = 0;
    beginOnePath();
    while (i < end) {
        std::int64_t lineEnd = i;
        while (lineEnd < end && fr.symbol.chNum[lineEnd] != kCR) ++lineEnd;
        for (std::int32_t j = 0; j < 4; ++j) {
            const double y = static_cast<double>(T + j * m + q);
            double runStart = -1.0;  // x of the run's first module, -1 for none
            double runLast = 0.0;    // x of its last module
            for (std::int64_t k = i; k <= lineEnd; ++k) {
                const std::int32_t v = k < lineEnd ? static_cast<unsigned char>(fr.symbol.chNum[k]) - 'e' : 0;
                const bool dark = v > 0 && v <= 15 && (v & (1 << j)) != 0;  // a column glyph with this module
                if (!dark) {
                    if (runStart >= 0.0) Draw2DRunDatamatrix(xOff, 0, runStart, runLast - runStart + w, w, y);
                    runStart = -1.0;
                    continue;
                }
                const std::int64_t col = k - i;
                const double xi =
                    static_cast<double>(trunc64(trunc64(trunc64(1000.0 * col * s) * f) * kUnitsPerMicron)) +
                    m + q + gx;
                if (runStart < 0.0) runStart = xi;
                runLast = xi;
            }
        }
        i = lineEnd + 1;  // the CR
        T -= B;
    }
    fillOnePath();
    emit("%%Barcode: End Data\r");
    fillType3Bars();
    if (ds.human == 1) drawMatrixLine(fr, false);
}

}  // namespace ludmark
