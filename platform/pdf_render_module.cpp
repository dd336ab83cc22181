// The Poppler side of the PDF drawing, built as a module of its own and
// loaded on first use, so that programs that never draw a PDF never map
// Poppler (platform/lazy_library.h).
#include "platform/pdf_render_module.h"

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

// Members are destroyed in reverse order of declaration, so the page is released before the
// document it was created from; keep document first.
struct LudmarkPdfPage {
    std::unique_ptr<poppler::document> document;
    std::unique_ptr<poppler::page> page;
};

namespace {

void quietPoppler(const std::string&, void*) {}

// Poppler's error function is one setting for the whole process, so it is set once even when
// several threads open files at the same time.
void silencePopplerOnce() {
    static std::once_flag once;
    std::call_once(once, [] { poppler::set_debug_error_function(quietPoppler, nullptr); });
}

}  // namespace

extern "C" __attribute__((visibility("default"))) LudmarkPdfPage* ludmark_pdf_open(const char* path,
                                                                                   double* width,
                                                                                   double* height) {
    silencePopplerOnce();
    auto doc = std::make_unique<LudmarkPdfPage>();
    doc->document.reset(poppler::document::load_from_file(path));
    // Every early return lets the unique_ptr free what was built so far and leaves *width and
    // *height unwritten. A document still locked by a password is refused like an unreadable one.
    if (!doc->document || doc->document->is_locked() || doc->document->pages() < 1) return nullptr;
    doc->page.reset(doc->document->create_page(0));
    if (!doc->page) return nullptr;
    const poppler::rectf box = doc->page->page_rect(poppler::media_box);
    // Written as a negated "greater than" so that a NaN size is refused along with zero and
    // negative ones; the caller can then divide by the size.
    if (!(box.width() > 0.0) || !(box.height() > 0.0)) return nullptr;
    *width = box.width();
    *height = box.height();
    // Ownership passes to the caller, who gives it back through ludmark_pdf_close.
    return doc.release();
}

extern "C" __attribute__((visibility("default"))) void ludmark_pdf_close(LudmarkPdfPage* page) {
    delete page;
}

// Poppler's image is 0xAARRGGBB in native byte order.
extern "C" __attribute__((visibility("default"))) bool ludmark_pdf_draw(const LudmarkPdfPage* page,
                                                                        std::uint32_t paper, double xres,
                                                                        double yres, int w, int h,
                                                                        bool antialias, std::uint8_t* rgb) {
    poppler::page_renderer renderer;
    renderer.set_render_hint(poppler::page_renderer::antialiasing, antialias);
    renderer.set_image_format(poppler::image::format_argb32);
    renderer.set_paper_color(paper);
    // The resolution alone sets the scale, while w and h only cut out the area from the top left
    // corner: at 144 dots per inch a page 100 points wide spans 200 pixels, whatever w is.
    const poppler::image img = renderer.render_page(page->page.get(), xres, yres, 0, 0, w, h);
    if (!img.is_valid() || img.format() != poppler::image::format_argb32) return false;
    // The copy below may cover less than w × h, so every byte gets a value first: 255 for opaque
    // white paper, 0 for any other.
    std::memset(rgb, paper == 0xFFFFFFFFu ? 255 : 0,
                static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
    const int rows = std::min(h, img.height());
    const int cols = std::min(w, img.width());
    const char* data = img.const_data();
    for (int y = 0; y < rows; ++y) {
        // Source rows are bytes_per_row() apart, which may include padding; output rows are packed
        // at w * 3 bytes, even when cols is smaller than w.
        const char* row = data + static_cast<std::ptrdiff_t>(y) * img.bytes_per_row();
        std::uint8_t* out = rgb + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 3;
        for (int x = 0; x < cols; ++x) {
            std::uint32_t word = 0;
            // Copying into a word reads the pixel in native byte order without needing aligned
            // data. 0xFF102030 then gives 0x10, 0x20, 0x30, and the alpha byte is dropped.
            std::memcpy(&word, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
            out[x * 3 + 0] = static_cast<std::uint8_t>(word >> 16);
            out[x * 3 + 1] = static_cast<std::uint8_t>(word >> 8);
            out[x * 3 + 2] = static_cast<std::uint8_t>(word);
        }
    }
    return true;
}
