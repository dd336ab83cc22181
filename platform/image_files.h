// Image file encoders for the raster export: TIFF (LZW, libtiff), PNG
// (libpng), BMP (our own writer) and GIF (giflib).  Each one encodes in
// memory and returns the file's bytes, or an empty string when it cannot;
// writing the bytes is the caller's (whole or not at all).  The three
// libraries live in a module loaded on the first TIFF, PNG or GIF
// (platform/image_files_module.h); without it those answer an empty string.
#pragma once

#include <cstdint>
#include <string>

#include "platform/pdf_raster.h"

namespace ludmark::platform {

// Baseline TIFF, 8-bit RGBA (unassociated alpha), LZW in strips of about 64 KiB, with
// XResolution/YResolution dpiX/dpiY per inch.
std::string encodeTiffLzw(const RgbaImage& image, std::int32_t dpiX, std::int32_t dpiY);
// 8-bit RGBA PNG with pHYs holding the resolution (pixels per metre).
std::string encodePng(const RgbaImage& image, std::int32_t dpiX, std::int32_t dpiY);
// 32-bit BMP, bottom-up, with a BITMAPV4HEADER whose masks include alpha, and
// the resolution in pixels per metre.
std::string encodeBmp(const RgbaImage& image, std::int32_t dpiX, std::int32_t dpiY);
// GIF89a with a 256-entry palette: index 255 is transparent and stands for
// every pixel below half coverage; the others are composited on white, kept
// exactly when they hold at most 255 colours, else quantised to 255.
std::string encodeGif(const RgbaImage& image);

}  // namespace ludmark::platform
