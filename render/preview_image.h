// The preview image: the temporary build document drawn for the output
// window's image view.  The windows and the preview benchmark draw it through
// this one function, so what is timed is what the user waits for.
#pragma once

#include <string>

#include "platform/pdf_raster.h"

namespace ludmark {

// Pixels drawn per pixel shown.  At 100 % a module is about one screen pixel,
// so the page is drawn finer (anti-aliased) and scaled down smoothly when
// shown: narrow bars keep their proportions, and the image stays readable.
inline constexpr double kPreviewOversample = 2.0;
// Pixels a preview is drawn with at most, unless that would be coarser than
// one pixel a point: a large symbol is drawn at its shown size.
inline constexpr double kPreviewPixelBudget = 1'000'000;

// The first page of the PDF file at pdfPath drawn into an image view of
// widthPt x heightPt points at pixelsPerPoint pixels a point (a view of no
// size takes the page's own size), on white paper.  Empty when the file cannot be read or the
// image would exceed the renderer's limits.
platform::RgbaImage renderPreviewImage(const std::string& pdfPath, double widthPt, double heightPt,
                                       double pixelsPerPoint);

}  // namespace ludmark
