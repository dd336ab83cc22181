#include "platform/pdf_raster.h"

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include <algorithm>
#include <mutex>
#include <string>

namespace ludmark::platform {

namespace {

constexpr int kMaxSide = 30000;
// About 1 GB of working memory at most (two drawings and the result).
constexpr std::int64_t kMaxPixels = 100'000'000;

void quietPoppler(const std::string&, void*) {}

void silencePopplerOnce() {
    static std::once_flag once;
    std::call_once(once, [] { poppler::set_debug_error_function(quietPoppler, nullptr); });
}

// One drawing of the page on paper of one colour (ARGB, opaque).  Poppler's
// image is 0xAARRGGBB in native byte order; the result is R, G, B per pixel,
// empty when Poppler drew nothing.
std::vector<std::uint8_t> drawOn(const poppler::page& page, unsigned paper, double xres, double yres, int w,
                                 int h) {
    poppler::page_renderer renderer;
    renderer.set_render_hint(poppler::page_renderer::antialiasing, false);
    renderer.set_image_format(poppler::image::format_argb32);
    renderer.set_paper_color(paper);
    const poppler::image img = renderer.render_page(&page, xres, yres, 0, 0, w, h);
    if (!img.is_valid() || img.format() != poppler::image::format_argb32) return {};
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3,
                                  paper == 0xFFFFFFFFu ? 255 : 0);
    const int rows = std::min(h, img.height());
    const int cols = std::min(w, img.width());
    const char* data = img.const_data();
    for (int y = 0; y < rows; ++y) {
        const char* row = data + static_cast<std::ptrdiff_t>(y) * img.bytes_per_row();
        std::uint8_t* out = rgb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 3;
        for (int x = 0; x < cols; ++x) {
            std::uint32_t word = 0;
            std::copy_n(row + static_cast<std::ptrdiff_t>(x) * 4, 4, reinterpret_cast<char*>(&word));
            out[x * 3 + 0] = static_cast<std::uint8_t>(word >> 16);
            out[x * 3 + 1] = static_cast<std::uint8_t>(word >> 8);
            out[x * 3 + 2] = static_cast<std::uint8_t>(word);
        }
    }
    return rgb;
}

}  // namespace

struct PdfImage::Document {
    std::unique_ptr<poppler::document> document;
    std::unique_ptr<poppler::page> page;
};

std::optional<PdfImage> PdfImage::load(const std::filesystem::path& path) {
    silencePopplerOnce();
    auto doc = std::make_shared<Document>();
    doc->document.reset(poppler::document::load_from_file(path.string()));
    if (!doc->document || doc->document->is_locked() || doc->document->pages() < 1) return std::nullopt;
    doc->page.reset(doc->document->create_page(0));
    if (!doc->page) return std::nullopt;
    const poppler::rectf box = doc->page->page_rect(poppler::media_box);
    if (!(box.width() > 0.0) || !(box.height() > 0.0)) return std::nullopt;
    return PdfImage(std::move(doc), box.width(), box.height());
}

RgbaImage PdfImage::render(int widthPx, int heightPx) const {
    RgbaImage image;
    if (!document_ || widthPx < 1 || heightPx < 1 || widthPx > kMaxSide || heightPx > kMaxSide ||
        static_cast<std::int64_t>(widthPx) * heightPx > kMaxPixels)
        return image;
    const double xres = 72.0 * widthPx / width_;
    const double yres = 72.0 * heightPx / height_;
    // Poppler paints no transparency of its own: the page drawn once on white
    // and once on black gives each pixel's coverage (the difference) and colour.
    const std::vector<std::uint8_t> onWhite =
        drawOn(*document_->page, 0xFFFFFFFFu, xres, yres, widthPx, heightPx);
    const std::vector<std::uint8_t> onBlack =
        drawOn(*document_->page, 0xFF000000u, xres, yres, widthPx, heightPx);
    if (onWhite.empty() || onBlack.empty()) return image;
    image.width = widthPx;
    image.height = heightPx;
    const std::size_t n = static_cast<std::size_t>(widthPx) * static_cast<std::size_t>(heightPx);
    image.pixels.resize(n * 4);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t* w = &onWhite[i * 3];
        const std::uint8_t* b = &onBlack[i * 3];
        int spread = 0;
        for (int c = 0; c < 3; ++c) spread += std::max(0, w[c] - b[c]);
        const int alpha = 255 - (spread + 1) / 3;
        std::uint8_t* out = &image.pixels[i * 4];
        if (alpha <= 0) {
            out[0] = out[1] = out[2] = 255;
            out[3] = 0;
            continue;
        }
        for (int c = 0; c < 3; ++c)
            out[c] = static_cast<std::uint8_t>(std::min(255, (b[c] * 255 + alpha / 2) / alpha));
        out[3] = static_cast<std::uint8_t>(alpha);
    }
    return image;
}

}  // namespace ludmark::platform
