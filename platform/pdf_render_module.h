// The entry points of the Poppler module (libludmark_pdf_render.so), which
// platform/pdf_raster.cpp loads on first use (platform/lazy_library.h).  Plain
// C types only: the module and its caller share nothing else.
#pragma once

#include <cstdint>

extern "C" {

struct LudmarkPdfPage;

// The first page of the PDF file at path, with its media box size in points;
// nullptr when the file cannot be read as a PDF with at least one page.
using LudmarkPdfOpen = LudmarkPdfPage* (*)(const char* path, double* width, double* height);
// Frees what open returned.
using LudmarkPdfClose = void (*)(LudmarkPdfPage* page);
// The page drawn on paper of one colour (0xAARRGGBB, opaque), smoothed or
// not, into w × h pixels at xres × yres dots per inch: R, G, B per pixel,
// row by row, into rgb (w * h * 3 bytes, filled with the paper colour where
// Poppler's image is smaller).  False when Poppler drew nothing.
using LudmarkPdfDraw = bool (*)(const LudmarkPdfPage* page, std::uint32_t paper, double xres, double yres,
                                int w, int h, bool antialias, std::uint8_t* rgb);
}

namespace ludmark::platform {

inline constexpr const char* kPdfRenderModule = "libludmark_pdf_render.so";
inline constexpr const char* kPdfOpenSymbol = "ludmark_pdf_open";
inline constexpr const char* kPdfCloseSymbol = "ludmark_pdf_close";
inline constexpr const char* kPdfDrawSymbol = "ludmark_pdf_draw";

}  // namespace ludmark::platform
