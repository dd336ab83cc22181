#include "render/preview_image.h"

#include <algorithm>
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
    // A large symbol has modules of many pixels already: it is drawn no finer
    // than the budget allows (and never coarser than one pixel a point).
    const double budgetScale = std::sqrt(kPreviewPixelBudget / (widthPt * heightPt));
    if (pixelsPerPoint > budgetScale) pixelsPerPoint = std::max(1.0, budgetScale);
    const double w = std::round(widthPt * pixelsPerPoint);
    const double h = std::round(heightPt * pixelsPerPoint);
    // PdfImage::render refuses sizes beyond its limits; keep the doubles in int range first.
    if (!(w >= 1 && h >= 1 && w <= 1e6 && h <= 1e6)) return {};
    return page->renderOnWhite(static_cast<int>(w), static_cast<int>(h));
}

}  // namespace ludmark
