// text() as UTF-8 (zxing-cpp 1.4 gives std::wstring without this).
#define ZX_USE_UTF8 1

#include "tests/support/barcode_image.h"

#include <ZXing/DecodeHints.h>
#include <ZXing/ImageView.h>
#include <ZXing/ReadBarcode.h>
#include <ZXing/Result.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ludmark::test {

namespace {

constexpr std::uint8_t kBlack = 0;
constexpr std::uint8_t kWhite = 255;
constexpr int kMarginRows = 8;  // white rows above and below a linear symbol

}  // namespace

// Each width counts by its absolute value, because the sign only tells bar from space. Bars are
// painted onto an image that starts all white, so the quiet zones, the spaces and the rows above
// and below need no drawing.
GrayImage renderRuns(std::span<const std::int32_t> runsUm, double umPerPixel, int heightPx,
                     std::int32_t quietUm) {
    GrayImage img;
    // A scale that cannot be divided by gives an image of 0 by 0 pixels, which decode() answers
    // with "empty image".
    if (umPerPixel <= 0) return img;
    std::int64_t totalUm = 2 * static_cast<std::int64_t>(quietUm);
    for (std::int32_t r : runsUm) totalUm += std::abs(r);
    // One spare white column follows the rounded total: a single 330 µm bar with 5000 µm of quiet
    // zone on each side at 10 µm a pixel gives 1033 + 1 columns.
    img.width = static_cast<int>(std::lround(static_cast<double>(totalUm) / umPerPixel)) + 1;
    img.height = heightPx + 2 * kMarginRows;
    img.pixels.assign(static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height), kWhite);

    std::int64_t at = quietUm;  // running position in µm
    for (std::int32_t r : runsUm) {
        const std::int64_t from = at;
        at += std::abs(r);
        // A space has already moved the position on, and its pixels are white from the start.
        if (r <= 0) continue;
        // Both edges come from the running position, so neighbours share an edge. At 20 µm a
        // pixel, runs of 330, -330 and 330 after 5000 µm have edges at 250, 267, 283 and 300, thus
        // widths of 17, 16 and 17 pixels.
        const int x0 = static_cast<int>(std::lround(static_cast<double>(from) / umPerPixel));
        const int x1 =
            std::min(img.width, static_cast<int>(std::lround(static_cast<double>(at) / umPerPixel)));
        for (int y = kMarginRows; y < kMarginRows + heightPx; ++y)
            std::fill_n(img.pixels.begin() + static_cast<std::ptrdiff_t>(y) * img.width + x0,
                        std::max(0, x1 - x0), kBlack);
    }
    return img;
}

GrayImage renderModules(const std::vector<std::vector<bool>>& modules, int pixelsPerModule,
                        int quietModules) {
    GrayImage img;
    std::size_t cols = 0;
    // The widest row sets the width; shorter rows stay white on their right.
    for (const auto& row : modules) cols = std::max(cols, row.size());
    const int ppm = std::max(1, pixelsPerModule);
    // For 21 columns with 4 quiet modules and 4 pixels a module this is (21 + 8) * 4 = 116 pixels.
    img.width = (static_cast<int>(cols) + 2 * quietModules) * ppm;
    img.height = (static_cast<int>(modules.size()) + 2 * quietModules) * ppm;
    img.pixels.assign(static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height), kWhite);
    for (std::size_t r = 0; r < modules.size(); ++r)
        for (std::size_t c = 0; c < modules[r].size(); ++c) {
            if (!modules[r][c]) continue;
            const int y0 = (static_cast<int>(r) + quietModules) * ppm;
            const int x0 = (static_cast<int>(c) + quietModules) * ppm;
            for (int y = y0; y < y0 + ppm; ++y)
                std::fill_n(img.pixels.begin() + static_cast<std::ptrdiff_t>(y) * img.width + x0, ppm,
                            kBlack);
        }
    return img;
}

Decoded decode(const GrayImage& image, ZXing::BarcodeFormats formats, const DecodeOptions& options) {
    Decoded out;
    if (image.width <= 0 || image.height <= 0) {
        out.error = "empty image";
        return out;
    }
    ZXing::DecodeHints hints;
    hints.setFormats(formats);
    hints.setTryHarder(options.tryHarder);
    hints.setIsPure(options.isPure);
    if (options.eanAddOn) hints.setEanAddOnSymbol(ZXing::EanAddOnSymbol::Read);
    // Set after Read, so Require wins when both options are on.
    if (options.eanAddOnRequired) hints.setEanAddOnSymbol(ZXing::EanAddOnSymbol::Require);
    // The view only points into image.pixels, one byte a pixel with no padding between rows, so
    // the image must outlive the read.
    const ZXing::ImageView view(image.pixels.data(), image.width, image.height, ZXing::ImageFormat::Lum);
    const ZXing::Result r = ZXing::ReadBarcode(view, hints);
    if (!r.isValid()) {
        // An invalid result that still names a format means a symbol was recognised but did not
        // read correctly.
        out.error = r.format() == ZXing::BarcodeFormat::None ? "nothing found" : "read with an error";
        return out;
    }
    out.ok = true;
    out.format = ZXing::ToString(r.format());
    out.text = r.text();
    out.symbologyId = r.symbologyIdentifier();
    out.bytes.assign(r.bytes().begin(), r.bytes().end());
    out.hasEci = r.hasECI();
    return out;
}

// Pixel (x, y) moves to (x + margin, y + margin) on a white image; a 50 by 30 image with a margin
// of 100 becomes 250 by 230.
GrayImage withMargin(const GrayImage& img, int margin) {
    GrayImage out;
    out.width = img.width + 2 * margin;
    out.height = img.height + 2 * margin;
    out.pixels.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 255);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            out.pixels[static_cast<std::size_t>(y + margin) * static_cast<std::size_t>(out.width) +
                       static_cast<std::size_t>(x + margin)] =
                img.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(img.width) +
                           static_cast<std::size_t>(x)];
    return out;
}

}  // namespace ludmark::test
