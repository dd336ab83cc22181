#include "render/output_setup.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "render/geometry.h"
#include "shell/text_buffer.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"
#include "symbology/core/units.h"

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

OutputLayout layoutOutputWindow(const PageSize& page, const Frame& M, double T, const Frame& S) {
    OutputLayout out;
    const bool shown = ds.showSpecs > 0;
    const double pw = page.width;
    const double ph = page.height;
    // The window in whole points: the picture's room (its page rounded up)
    // and the margins for the measurements, the title and Export.
    const bool matrixLine = isMatrixCode(ds.code) && ds.human == 1;
    const double W = std::ceil(pw) + (shown ? 64 : 0);
    const double H = std::ceil(ph) + (shown ? 64 : 0) + (matrixLine ? 60 : 40);

    const auto offset = static_cast<std::int64_t>(std::fabs(S.x - M.x));
    const auto room = static_cast<std::int64_t>(S.width - static_cast<double>(offset) - M.width);
    out.window.x =
        static_cast<double>(room) < W + kRoomMargin ? M.x - W - kWindowGap : M.x + M.width + kWindowGap;
    out.window.y = M.y + (M.height - (H + T)) / 2;
    out.window.width = W;
    out.window.height = H + T + 30;

    const double d = shown ? 32 : 0;
    out.measurementsShown = shown;
    out.image = {d, H - ph - d + 30, pw, ph};
    out.topMeasure = {d, H + 10, pw, 10};
    out.bottomMeasure = {d, 75, pw, 20};
    out.leftMeasure = {0, H - ph - d + 30, d, ph};
    out.rightMeasure = {d + pw, H - ph - d + 40, d, ph - 10};

    // What the symbol's files measure: the page's width and height.
    out.widthText = measure(page.width / kPointsPerMm, 1, "");
    out.heightText = measure(page.height / kPointsPerMm, 2, "\r");
    // A 2-D symbol's height follows its rows, and a line of text has no
    // bars: neither has a bar height to show.
    out.rightMeasureShown = !isMatrixCode(ds.code) && !isTextLineSymbol();
    if (out.rightMeasureShown) {
        const double bars = (ds.lMode & 4) != 0 ? ds.cuHei : ds.Hei - GetBarcodeTextSize();
        out.barHeightText = measure(bars, 1, "\r");
    }
    out.title = titleLine();
    return out;
}

void setupOutputWindow(const GlyphSymbol& symbol, const PageExtent* written) {
    OutputWindow& window = outputWindow();
    // The page the preview's PDF declares: the symbol's box grown to hold
    // every mark, so the preview shows it whole and undistorted.
    const PageExtent page = written ? *written : vectorPageExtent(symbol);
    const OutputLayout layout = layoutOutputWindow({page.width(), page.height()}, window.mainWindowFrame(),
                                                   window.topBarHeight(), window.screenFrame());
    for (char* c = ds.chMainCode2; c < ds.chMainCode2 + kMainCodeSize && *c != 0; ++c)
        if (static_cast<unsigned char>(*c) >= 128) *c = '-';
    // The title line is the window's alone: the design's file name stays the
    // one every export of it gives (ds.title is the stem a run sets).
    window.apply(layout);
}

}  // namespace ludmark
