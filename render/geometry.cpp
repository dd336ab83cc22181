#include "render/geometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "render/block_text_lines.h"
#include "render/colour_ops.h"
#include "render/eps_headers.h"
#include "render/font_text.h"
#include "shell/text_buffer.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"
#include "symbology/core/units.h"

namespace ludmark {

namespace {

// A value the drawing takes in: NaN reads 0, the rest is kept within bound.
double bounded(double v, double bound) {
    return v == v ? std::clamp(v, -bound, bound) : 0.0;
}
std::int32_t bounded(std::int32_t v, std::int32_t bound) {
    return std::clamp(v, -bound, bound);
}

// The rows and columns of a Data Matrix size text such as "16X48"; false
// without an "X" or with no columns (then the symbol is square).
bool dataMatrixShape(std::string_view text, std::int64_t& rows, std::int64_t& columns) {
    const auto x = text.find_first_of("Xx");
    if (x == std::string_view::npos) return false;
    auto leadingInt = [](std::string_view s) {
        std::int64_t v = 0;
        for (char c : s) {
            if (!isDigit(static_cast<unsigned char>(c))) break;
            if (v < 100000) v = v * 10 + (c - '0');
        }
        return v;
    };
    rows = leadingInt(text.substr(0, x));
    columns = leadingInt(text.substr(x + 1));
    return columns > 0;
}

}  // namespace

MatrixGrid matrixGrid(const GlyphSymbol& symbol) {
    MatrixGrid grid;
    const std::string_view glyphs = symbol.glyphs();
    std::int64_t bands = 0;
    for (const char g : glyphs)
        if (static_cast<unsigned char>(g) == 13) ++bands;
    const std::size_t firstCr = glyphs.find('\r');
    grid.columns = static_cast<std::int64_t>(firstCr == std::string_view::npos ? glyphs.size() : firstCr);
    // Each band holds four module rows; the grid's own count says how many
    // of the last band's are the symbol's.
    if (symbol.moduleRows > 0 && (symbol.moduleRows + 3) / 4 == bands) grid.rows = symbol.moduleRows;
    return grid;
}

double matrixModulePoints() {
    return 1000.0 * ds.Siz / 100.0 * codeType(ds.code).moduleFactor / 25400.0 * 72.0;
}

std::int64_t matrixModuleUnits() {
    return trunc64(1000.0 * (ds.Siz / 100.0) * codeType(ds.code).moduleFactor * kUnitsPerMicron);
}

double drawnMatrixModulePoints() {
    return static_cast<double>(matrixModuleUnits()) / 100000.0;
}

double itemWidth(const GlyphSymbol& symbol) {
    return GetCodeWidth(symbol) / 25400.0 * 72.0 * (ds.Siz / 100.0) + 2.0 * ds.line + 2.0 * ds.insetAmount +
           2.0 * ds.extraMargin;
}

double matrixHeightForWidth(const GlyphSymbol& symbol, double width) {
    const MatrixGrid grid = matrixGrid(symbol);
    if (grid.rows <= 0 || grid.columns <= 0) return width;
    return width + static_cast<double>(grid.rows - grid.columns) * matrixModulePoints();
}

double matrixTextPageWidth(const GlyphSymbol& symbol) {
    double width = 0.0;
    if (ds.human == 1 || ds.attTop == 1) {
        const MatrixLineRows lines = matrixLineRows(symbol);
        if (!lines.rows.empty())
            width = lines.widest + 2.0 * (ds.line + ds.insetAmount) + (ds.line != 0.0 ? 2.0 : 0.0) +
                    2.0 * ds.extraMargin;
    }
    return width;
}

void boundDrawingInputs() {
    // Far beyond what the command line and the window accept (sizes of at
    // most 1000 %, heights of 300 mm, margins of 50 points), near enough that
    // every coordinate stays a plain number for PostScript and PDF readers
    // and every product stays within the drawing's whole-number types.
    constexpr double kPercent = 10000.0, kMillimetres = 10000.0, kPoints = 10000.0;
    constexpr std::int32_t kWholePoints = 10000, kMicrometres = 1000000;
    // No symbol has a size of 0 or less: such a size (or none) becomes the
    // smallest magnification the window gives, 10 %.
    ds.Siz = ds.Siz > 0.0 ? std::min(ds.Siz, kPercent) : 10.0;
    ds.cLength = bounded(ds.cLength, static_cast<std::int32_t>(kPercent));
    ds.Hei = bounded(ds.Hei, kMillimetres);
    ds.cuHei = bounded(ds.cuHei, kMillimetres);
    ds.line = bounded(ds.line, kPoints);
    ds.gline = ds.line;
    ds.gBaseAdjust = bounded(ds.gBaseAdjust, kPoints);
    ds.gTrackAdjust = bounded(ds.gTrackAdjust, kPoints);
    ds.insetAmount = bounded(ds.insetAmount, kWholePoints);
    ds.extraMargin = bounded(ds.extraMargin, kWholePoints);
    ds.customTeSize = bounded(ds.customTeSize, kWholePoints);
    ds.extrablocks = bounded(ds.extrablocks, kWholePoints);
    ds.BWidthRed = bounded(ds.BWidthRed, kMicrometres);
}

std::int32_t automaticTextSize() {
    return static_cast<std::int32_t>(trunc64(codeType(ds.code).textPoints * ds.Siz / 100.0));
}

SymbolBoxes measureSymbolBoxes(const GlyphSymbol& symbol) {
    const std::int64_t T = automaticTextSize();
    const std::int64_t G = trunc64(GetCodeWidth(symbol));
    const double f = ds.Siz / 100.0;
    const bool matrix = isMatrixCode(ds.code);

    std::int64_t E = (ds.code == CodeType::kUpcA && ds.len2 == 0) ? 4 : 0;
    if (!matrix) E += 2;
    std::int64_t X = 0;
    if (ds.code == CodeType::kItf6)
        X = trunc64(5.0 * ds.Siz / 100.0);
    else if (ds.code == CodeType::kItfEthelAustin)
        X = T;
    else if (ds.code == CodeType::kIssn && ds.variation1 == IssnVariation::kOcr)
        X = trunc64(0.2 * static_cast<double>(T));

    double w = static_cast<double>(G) / 25400.0 * 72.0 * f;
    w += 2.0 * ds.line;
    w += static_cast<double>(E);
    w += 2.0 * ds.insetAmount;
    w += 2.0 * ds.extraMargin;
    const std::int64_t W = trunc64(w);
    // A negative baseline offset lowers the text below the bars' foot and
    // the page with it; a positive one lifts the text within the bars'
    // height, and the page (and this box) keeps its foot.
    const double Hr = ds.Hei * kPointsPerMmShort + static_cast<double>(X) - std::min(ds.gBaseAdjust, 0.0);
    const std::int64_t H = trunc64(Hr);

    SymbolBox box{0, 0, H, W};
    if (matrix) {
        std::int64_t rows = 0, columns = 0;
        const std::string_view size = textOf(ds.chAddCode);
        if (matrixGrid(symbol).rows > 0)
            box.bottom = trunc64(matrixHeightForWidth(symbol, static_cast<double>(W)));
        else if (ds.code == CodeType::kDataMatrix && dataMatrixShape(size, rows, columns))
            box.bottom =
                trunc64(static_cast<double>(W) / static_cast<double>(columns) * static_cast<double>(rows));
        else
            box.bottom = W;
        // The text lines break into rows within the symbol's width (see
        // matrixLineRows): the box holds them as the page does, and keeps
        // the symbol under a header line wider than itself.
        const auto textWidth = static_cast<std::int64_t>(std::ceil(matrixTextPageWidth(symbol)));
        if (textWidth > box.width()) box.right = box.left + textWidth;
        // Each text line takes the height its rows reach, clear of the symbol.
        const MatrixLineReach reach = matrixLineReach(symbol, ds.gline + ds.insetAmount);
        if (ds.human == 1) box.bottom += static_cast<std::int64_t>(reach.below);
        if (ds.attTop == 1) box.bottom += static_cast<std::int64_t>(reach.above);
        if (ds.extrablocks > 0) {
            const std::int64_t B = trunc64(ds.extrablocks * 2000.0 / 25400.0 * 72.0);
            box.bottom = trunc64(static_cast<double>(B) * f + static_cast<double>(box.bottom));
            box.right = trunc64(static_cast<double>(B) * f + static_cast<double>(box.right));
        }
    }

    SymbolBoxes out;
    out.point = box;
    out.metric.right = box.right * 2540 / 72;
    std::int64_t metricHeight = matrix ? box.bottom * 2540 / 72 : trunc64(2540.0 * Hr / 72.0);
    if ((ds.lMode & 4) != 0) {
        const double fraction = ds.gline - static_cast<double>(trunc64(std::floor(ds.gline)));
        metricHeight = trunc64(static_cast<double>(metricHeight) + 2540.0 * fraction / 72.0);
    }
    out.metric.bottom = metricHeight;
    return out;
}

SymbolBoxes measureWindowBoxes(const GlyphSymbol& symbol) {
    SymbolBoxes b = measureSymbolBoxes(symbol);
    if (isTextLineSymbol()) {
        // The page the export gives the line of text.
        const TextLineLayout line =
            layoutTextLine(textLineShown(), ds.customTeSize != 0 ? ds.customTeSize : 10);
        const auto w = static_cast<std::int64_t>(line.width), s = static_cast<std::int64_t>(line.height);
        b.metric = SymbolBox{0, 0, s, w};
        b.point = SymbolBox{60, 200, s + 60, w + 200};
    }
    b.window = b.point;
    if (ds.showSpecs > 0) {
        b.window.right += 64;
        b.window.bottom += 64;
    }
    b.window.bottom += (isMatrixCode(ds.code) && ds.human == 1) ? 60 : 40;
    return b;
}

namespace {
void toRect(const SymbolBox& b, Rect* r) {
    if (r)
        SetRect(r, static_cast<std::int32_t>(b.left), static_cast<std::int32_t>(b.top),
                static_cast<std::int32_t>(b.right), static_cast<std::int32_t>(b.bottom));
}
}  // namespace

void MeasureBarCodeBox(const GlyphSymbol& symbol, Rect* metricBox, Rect* pointBox) {
    const SymbolBoxes b = measureSymbolBoxes(symbol);
    toRect(b.metric, metricBox);
    toRect(b.point, pointBox);
}

void getWindowSize(const GlyphSymbol& symbol, Rect* windowRect, Rect* pointBox, Rect* metricBox) {
    const SymbolBoxes b = measureWindowBoxes(symbol);
    toRect(b.window, windowRect);
    toRect(b.point, pointBox);
    toRect(b.metric, metricBox);
}

double convertToMeas(double value) {
    switch (ds.gMeasType) {
        case 0:
            return value / 720.0;
        case 1:
            return 2.54 * value / 720.0;
        case 3:
            return value / 10.0;
        case 4:
            return value * 812.0 / 720.0;
        default:
            return 25.4 * value / 720.0;
    }
}

double GetBarcodeTextSize() {
    const std::int32_t s = ds.customTeSize != 0 ? ds.customTeSize : automaticTextSize();
    const std::int32_t keep = ds.gMeasType;
    ds.gMeasType = 2;
    const double mm = convertToMeas(static_cast<double>(s) * 10.0);
    ds.gMeasType = keep;
    return mm;
}

}  // namespace ludmark
