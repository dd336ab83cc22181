#include "render/output_setup.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "shell/text_buffer.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"

namespace ludmark {

namespace {

constexpr double kWindowGap = 40;
constexpr double kRoomMargin = 60;
constexpr std::size_t kTitleDataMax = 200;

// Number and unit: millimetres, or inches when the height unit is inches.
std::string measure(double mm, int decimals, std::string_view between) {
    const bool inches = ds.hMode == 2;
    return formatFixed(inches ? mm / 25.4 : mm, decimals) + std::string(between) + (inches ? "in" : "mm");
}

// Data Matrix in its automatic size, QR Code and Aztec.
bool isSquareType() {
    return (ds.code == CodeType::kDataMatrix && ds.chAddCode[0] == 0) || ds.code == CodeType::kQrCode ||
           ds.code == CodeType::kAztec;
}

std::string titleLine() {
    std::string title;
    if (ds.appID == 0) {
        title += textOf(ds.TeF);
        title += '-';
    }
    std::string shown(textOf(ds.chMainCode2));
    for (char& c : shown)
        if (static_cast<unsigned char>(c) >= 128) c = '-';
    if (ds.len1 > static_cast<std::int64_t>(kTitleDataMax)) {
        title += shown.substr(0, kTitleDataMax);
        if (title.size() > kTitleDataMax) title.resize(kTitleDataMax);
    } else {
        title += shown;
    }
    if (title.size() > kTextSize - 1) title.resize(kTextSize - 1);
    return title;
}

}  // namespace

OutputLayout layoutOutputWindow(const SymbolBoxes& boxes, const Frame& M, double T, const Frame& S) {
    OutputLayout out;
    const double W = static_cast<double>(boxes.window.width());
    const double H = static_cast<double>(boxes.window.height());
    const double pw = static_cast<double>(boxes.point.width());
    const double ph = static_cast<double>(boxes.point.height());

    const auto offset = static_cast<std::int64_t>(std::fabs(S.x - M.x));
    const auto room = static_cast<std::int64_t>(S.width - static_cast<double>(offset) - M.width);
    out.window.x =
        static_cast<double>(room) < W + kRoomMargin ? M.x - W - kWindowGap : M.x + M.width + kWindowGap;
    out.window.y = M.y + (M.height - (H + T)) / 2;
    out.window.width = W;
    out.window.height = H + T + 30;

    const double d = ds.showSpecs > 0 ? 32 : 0;
    out.image = {d, H - ph - d + 30, pw, ph};
    out.topMeasure = {d, H + 10, pw, 10};
    out.bottomMeasure = {d, 75, pw, 20};
    out.leftMeasure = {0, H - ph - d + 30, d, ph};
    out.rightMeasure = {d + pw, H - ph - d + 40, d, ph - 10};

    // The width from the full-width box, so a symbol beyond 327 mm still reads true.
    const std::int64_t metricW = boxes.metric.width();
    out.widthText = measure(static_cast<double>(metricW) / 100.0, 1, "");
    double v = 0;
    if (isSquareType()) {
        v = static_cast<double>(metricW / 100);
    } else {
        const auto boxMm = static_cast<double>(boxes.metric.height() / 100);
        v = ds.Hei > boxMm ? ds.Hei : boxMm;
    }
    out.heightText = measure(v, 2, "\r");
    out.rightMeasureShown = !isOneOf(ds.code, {CodeType::kDataMatrix, CodeType::kQrCode, CodeType::kAztec});
    if (out.rightMeasureShown) {
        const double bars = (ds.lMode & 4) != 0 ? ds.cuHei : ds.Hei - GetBarcodeTextSize();
        out.barHeightText = measure(bars, 1, "\r");
    }
    out.title = titleLine();
    return out;
}

void setupOutputWindow(const GlyphSymbol& symbol) {
    OutputWindow& window = outputWindow();
    const SymbolBoxes boxes = measureWindowBoxes(symbol);
    const OutputLayout layout =
        layoutOutputWindow(boxes, window.mainWindowFrame(), window.topBarHeight(), window.screenFrame());
    for (char* c = ds.chMainCode2; c < ds.chMainCode2 + kMainCodeSize && *c != 0; ++c)
        if (static_cast<unsigned char>(*c) >= 128) *c = '-';
    copyText(ds.title, layout.title);
    window.apply(layout);
}

}  // namespace ludmark
