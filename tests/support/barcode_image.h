// Test helper: renders what an encoder built into a grayscale image and reads
// it back with zxing-cpp, so a test can check that a scanner reads our symbol.
//
//   auto img = test::renderRuns(test::widthRuns(row, code));   // linear symbols
//   auto img = test::renderModules(matrix, 4, 4);               // 2D / stacked
//   auto got = test::decode(img, ZXing::BarcodeFormat::EAN13);
//   EXPECT_EQ(got.text, "4006381333931");
//
// Linear symbols: signed widths in micrometres (bar > 0, space < 0, as the
// glyph reader gives them), at 10 µm per pixel by default, so 330 µm EAN/UPC
// modules are 33 pixels and the ±30 µm digit adjustments whole pixels; edges
// are placed from the running total, so no rounding error adds up.
// Never decode stacked DataBar images: zxing-cpp 1.4 aborts on them.
#pragma once

#include <ZXing/BarcodeFormat.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace ludmark::test {

// An 8-bit grayscale image, 0 black, 255 white, row by row.
struct GrayImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// Signed width runs (µm) to an image `heightPx` high, with a white quiet zone
// of `quietUm` on either side (and a few pixels above and below).
// The image with a white margin around it, so that a reader finds the symbol's
// edges (a PDF page is exactly the symbol's box).
GrayImage withMargin(const GrayImage& img, int margin);

GrayImage renderRuns(std::span<const std::int32_t> runsUm, double umPerPixel = 10.0, int heightPx = 60,
                     std::int32_t quietUm = 5000);

// A module matrix (true = dark) to an image: `pixelsPerModule` square pixels a
// module, `quietModules` of white around the symbol.
GrayImage renderModules(const std::vector<std::vector<bool>>& modules, int pixelsPerModule = 4,
                        int quietModules = 4);

struct DecodeOptions {
    bool tryHarder = true;
    bool eanAddOn = false;  // read an EAN/UPC add-on (text becomes "<main> <add-on>")
    // Only a symbol read together with its add-on counts: every row is tried
    // until one crosses both (with eanAddOn alone the first row that reads
    // the main symbol decides).
    bool eanAddOnRequired = false;
    bool isPure = false;  // the image holds one clean synthetic symbol
};

// What zxing-cpp read; `ok` false when it read nothing (then `error` says why).
struct Decoded {
    bool ok = false;
    std::string format;               // e.g. "EAN-13", "QRCode"
    std::string text;                 // the content as UTF-8
    std::string symbologyId;          // e.g. "]E0", "]C1", "]Q3"; empty when none
    std::vector<std::uint8_t> bytes;  // the bytes the symbol carries (no character set applied)
    std::string error;
    bool hasEci = false;  // the symbol holds an ECI designator
};

// Reads the image, looking only for `formats` (ZXing::BarcodeFormat::None:
// every format).
Decoded decode(const GrayImage& image, ZXing::BarcodeFormats formats, const DecodeOptions& options = {});

}  // namespace ludmark::test
