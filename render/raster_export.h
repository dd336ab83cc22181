// Raster export: the current code as a TIFF, PNG, BMP or GIF file.  The code
// is built again as a one-page PDF in the support folder ("tempBarcode.xpf",
// kept until the next raster export), that page is drawn at the resolution of
// the kind and the bitmap is encoded.  A file is written whole under a
// temporary name and renamed, or not at all.
//
//   tool   file  kind  dpi   (drag-out dpi)
//   4      TIFF  0     1200  1200
//   5      BMP   2     72    300
//   6      BMP   2     300   300
//   10     PNG   1     600   600
//   11     GIF   3     600   600
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/pdf_raster.h"

namespace ludmark {

// Raster kinds.
inline constexpr std::int32_t kRasterTiff = 0;
inline constexpr std::int32_t kRasterPng = 1;
inline constexpr std::int32_t kRasterBmp = 2;
inline constexpr std::int32_t kRasterGif = 3;

// The pixel count along one axis: (dpi / 72) × the whole points of the side,
// rounded to the nearest pixel.
std::int32_t rasterPixels(double sidePoints, std::int32_t dpi);

// The image encoded in the kind at dpiX × dpiY: the page drawn into
// rasterPixels(width, dpiX) × rasterPixels(height, dpiY) pixels.  Empty for a
// kind other than 0..3 or when it cannot be encoded.  When there is data and
// path is not empty, it is also written to path (whole or not at all; *written
// tells which when given; errno then says why it was not, 0 when there was
// no data to write).
std::string scaledImageData(const platform::PdfImage& image, std::int32_t dpiX, std::int32_t dpiY,
                            std::int32_t kind, std::string_view path, bool* written = nullptr);

// The current code into path as a raster file of the kind at dpi (both axes).
// False, with nothing written, when the code cannot be built again, the
// temporary PDF cannot be written or read, or the file cannot be written;
// errno then holds the system's reason when the file itself failed, else 0.
bool writeRasterFile(const std::string& path, std::int32_t kind, std::int32_t dpi);

// The same for a path given as a PString (length byte, then UTF-8 text with a
// NUL) and a resolution truncated to whole dots per inch.
void sendImageToFile(const unsigned char* path, std::int32_t kind, double dpi);

}  // namespace ludmark
