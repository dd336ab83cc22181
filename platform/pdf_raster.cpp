/*
 * Opens a page through a Poppler module loaded on demand and draws it at a requested pixel size
 * into RGBA. One route recovers transparency by comparing a drawing on white with one on black;
 * the other draws once on white and marks each pixel opaque. The page handle is owned by a shared
 * document object, which closes it through the same module that opened it. Sizes out of range and
 * failed drawings return the image as it was constructed, with no pixels filled in.
 */
#include "platform/pdf_raster.h"

#include <algorithm>
#include <string>

#include "platform/lazy_library.h"
#include "platform/pdf_render_module.h"

namespace ludmark::platform {

namespace {

// Both limits are needed: two sides of 30000 would make 900 million pixels, nine times what the
// limit below allows.
constexpr int kMaxSide = 30000;
// About 1 GB of working memory at most (two drawings and the result).
constexpr std::int64_t kMaxPixels = 100'000'000;

// The Poppler module's entry points, loaded on first use; all null when it
// cannot be loaded (said once on the diagnostics stream).
struct PdfModule {
    LudmarkPdfOpen open = nullptr;
    LudmarkPdfClose close = nullptr;
    LudmarkPdfDraw draw = nullptr;
};

const PdfModule& pdfModule() {
    static const PdfModule module = [] {
        PdfModule m;
        if (!bindOwnModule(kPdfRenderModule, "PDF drawing is not available", [&m](void* handle) {
                // Each lookup is made even after one has failed; a partly bound table is then
                // replaced by an all-null one, so testing open alone is enough to know that draw
                // and close exist.
                bool complete = bindSymbol(handle, kPdfOpenSymbol, m.open);
                complete &= bindSymbol(handle, kPdfCloseSymbol, m.close);
                complete &= bindSymbol(handle, kPdfDrawSymbol, m.draw);
                return complete;
            }))
            m = PdfModule{};
        return m;
    }();
    return module;
}

// One drawing of the page on paper of one colour (ARGB, opaque): R, G, B per
// pixel, empty when Poppler drew nothing.
std::vector<std::uint8_t> drawOn(const LudmarkPdfPage* page, std::uint32_t paper, double xres, double yres,
                                 int w, int h, bool antialias = false) {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
    // The module fills rgb directly, so the buffer must already have its full size of w × h × 3
    // bytes.
    if (!pdfModule().draw(page, paper, xres, yres, w, h, antialias, rgb.data())) return {};
    return rgb;
}

}  // namespace

struct PdfImage::Document {
    LudmarkPdfPage* page = nullptr;
    ~Document() {
        // A page can only have come from open, so the module is loaded and close is not null here.
        if (page != nullptr) pdfModule().close(page);
    }
};

std::optional<PdfImage> PdfImage::load(const std::filesystem::path& path) {
    if (pdfModule().open == nullptr) return std::nullopt;
    // The owner is made before the page is opened, so the handle has a destructor to close it from
    // the moment it exists.
    auto doc = std::make_shared<Document>();
    double width = 0.0;
    double height = 0.0;
    doc->page = pdfModule().open(path.string().c_str(), &width, &height);
    if (doc->page == nullptr) return std::nullopt;
    return PdfImage(std::move(doc), width, height);
}

RgbaImage PdfImage::render(int widthPx, int heightPx) const {
    RgbaImage image;
    if (!document_ || widthPx < 1 || heightPx < 1 || widthPx > kMaxSide || heightPx > kMaxSide ||
        static_cast<std::int64_t>(widthPx) * heightPx > kMaxPixels)
        return image;
    // Turns the pixel size into dots per inch, with the page measured in points of 1/72 inch: 1190
    // pixels across 595 points give 144. The axes are scaled separately, so a different aspect
    // ratio stretches the page.
    const double xres = 72.0 * widthPx / width_;
    const double yres = 72.0 * heightPx / height_;
    // Poppler paints no transparency of its own: the page drawn once on white
    // and once on black gives each pixel's coverage (the difference) and colour.
    const std::vector<std::uint8_t> onWhite =
        drawOn(document_->page, 0xFFFFFFFFu, xres, yres, widthPx, heightPx);
    // The scale and the antialiasing flag must equal those of the white drawing, because the two
    // are compared pixel by pixel.
    const std::vector<std::uint8_t> onBlack =
        drawOn(document_->page, 0xFF000000u, xres, yres, widthPx, heightPx);
    if (onWhite.empty() || onBlack.empty()) return image;
    image.width = widthPx;
    image.height = heightPx;
    const std::size_t n = static_cast<std::size_t>(widthPx) * static_cast<std::size_t>(heightPx);
    image.pixels.resize(n * 4);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t* w = &onWhite[i * 3];
        const std::uint8_t* b = &onBlack[i * 3];
        int spread = 0;
        // Bare paper differs by 255 in each channel and opaque ink by 0. Small negative
        // differences from rounding count as none.
        for (int c = 0; c < 3; ++c) spread += std::max(0, w[c] - b[c]);
        // The mean difference of the three channels, rounded, is the part of the paper that shows
        // through. A half-covered red pixel is (255, 127, 127) on white and (128, 0, 0) on black:
        // the spread is 381, and alpha is 255 - 127 = 128.
        const int alpha = 255 - (spread + 1) / 3;
        std::uint8_t* out = &image.pixels[i * 4];
        // Handled apart because the division below needs a positive alpha; the invisible colour is
        // set to white.
        if (alpha <= 0) {
            out[0] = out[1] = out[2] = 255;
            out[3] = 0;
            continue;
        }
        // On black the colour arrives already multiplied by alpha, so it is divided out again,
        // with half of alpha added for rounding. In the red example (128 * 255 + 64) / 128 gives
        // 255; the cap catches channels that rounding pushed higher.
        for (int c = 0; c < 3; ++c)
            out[c] = static_cast<std::uint8_t>(std::min(255, (b[c] * 255 + alpha / 2) / alpha));
        out[3] = static_cast<std::uint8_t>(alpha);
    }
    return image;
}

RgbaImage PdfImage::renderOnWhite(int widthPx, int heightPx) const {
    RgbaImage image;
    if (!document_ || widthPx < 1 || heightPx < 1 || widthPx > kMaxSide || heightPx > kMaxSide ||
        static_cast<std::int64_t>(widthPx) * heightPx > kMaxPixels)
        return image;
    // One drawing is enough since no coverage has to be recovered, and this is the one that asks
    // for antialiasing.
    const std::vector<std::uint8_t> rgb = drawOn(document_->page, 0xFFFFFFFFu, 72.0 * widthPx / width_,
                                                 72.0 * heightPx / height_, widthPx, heightPx, true);
    if (rgb.empty()) return image;
    image.width = widthPx;
    image.height = heightPx;
    const std::size_t n = static_cast<std::size_t>(widthPx) * static_cast<std::size_t>(heightPx);
    image.pixels.resize(n * 4);
    for (std::size_t i = 0; i < n; ++i) {
        // Widens 3 bytes per pixel to 4; the paper was opaque, so alpha is 255 throughout.
        std::copy_n(&rgb[i * 3], 3, &image.pixels[i * 4]);
        image.pixels[i * 4 + 3] = 255;
    }
    return image;
}

}  // namespace ludmark::platform
