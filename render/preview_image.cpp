#include "render/preview_image.h"

#include <cmath>

namespace ludmark {

platform::RgbaImage renderPreviewImage(const std::string& pdfPath, double widthPt, double heightPt,
                                       double pixelsPerPoint) {
    const std::optional<platform::PdfImage> page = platform::PdfImage::load(pdfPath);
    if (!page) return {};
    if (widthPt <= 0 || heightPt <= 0) {
        widthPt = page->width();
        heightPt = page->height();
    }
    if (!(pixelsPerPoint > 0)) pixelsPerPoint = 1;
    const double w = std::round(widthPt * pixelsPerPoint);
    const double h = std::round(heightPt * pixelsPerPoint);
    // PdfImage::render refuses sizes beyond its limits; keep the doubles in int range first.
    if (!(w >= 1 && h >= 1 && w <= 1e6 && h <= 1e6)) return {};
    return page->render(static_cast<int>(w), static_cast<int>(h), true);
}

}  // namespace ludmark
