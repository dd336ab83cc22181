// Test helper: reads the raster files the export writes (TIFF through
// libtiff, PNG through libpng, GIF through giflib, BMP by a small reader of
// its own) into what the tests check: pixel size, resolution, compression,
// the pixels composited on white as grey (for zxing-cpp) and the coverage.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/barcode_image.h"

namespace ludmark::test {

struct RasterFile {
    bool ok = false;
    std::string error;
    int width = 0;
    int height = 0;
    double dpiX = 0.0;  // 0 when the file holds no resolution (GIF)
    double dpiY = 0.0;
    std::string compression;          // TIFF: "LZW", "none", ...; other formats: ""
    GrayImage gray;                   // composited on white
    std::vector<std::uint8_t> alpha;  // coverage per pixel, 255 opaque
    std::vector<std::uint8_t> rgba;   // straight RGBA as read
};

RasterFile readTiff(const std::filesystem::path& file);
RasterFile readPng(const std::filesystem::path& file);
RasterFile readBmp(const std::filesystem::path& file);
RasterFile readGif(const std::filesystem::path& file);
// By the file's first bytes.
RasterFile readRaster(const std::filesystem::path& file);

}  // namespace ludmark::test
