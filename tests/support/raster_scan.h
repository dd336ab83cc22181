// Test helper: renders an exported document with an outside renderer and
// reads its bars back from the pixels, so a test can compare what a printer
// would print with a module grid from zint.
//
//   std::string errors;
//   const GrayImage img = rasterizeEps(eps, 1200, errors);   // Ghostscript
//   const GrayImage pdf = rasterizePdf(doc, 1200, errors);   // pdftoppm
//   const InkBox box = inkBox(img);
//   auto runs = scanLine(img, box.centreY());                // one scan line
//
// Both renderers run without anti-aliasing, so every edge is one clean step
// and a pixel is either ink (below 128) or paper.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/barcode_image.h"

namespace ludmark::test {

// The document through Ghostscript (pnggray, -dEPSCrop) at dpi; errors gets
// Ghostscript's messages (empty when it rendered silently).  An empty image
// when nothing was rendered.
GrayImage rasterizeEps(std::string_view document, int dpi, std::string& errors);
// The PDF through pdftoppm (grey, no anti-aliasing) at dpi, page 1.
GrayImage rasterizePdf(std::string_view document, int dpi, std::string& errors);

bool isInk(const GrayImage& img, int x, int y);

// The smallest rectangle holding every ink pixel (inclusive bounds); empty
// when the image holds no ink.
struct InkBox {
    int left = 0, top = 0, right = -1, bottom = -1;
    bool empty() const { return right < left || bottom < top; }
    int centreY() const { return (top + bottom) / 2; }
};
InkBox inkBox(const GrayImage& img);

// Signed runs of pixel row y from its first to its last ink pixel: ink > 0,
// paper < 0, in pixels; empty for a row of paper only.
std::vector<int> scanLine(const GrayImage& img, int y);
// The pixels a run list spans.
int spanOf(const std::vector<int>& runs);

// Runs of pixels as module counts (each run divided by pixelsPerModule and
// rounded), written as '1' (ink) and '0' (paper) modules.
std::string modulesOfRuns(const std::vector<int>& runs, double pixelsPerModule);

// Every pixel row of the box read at `columns` module centres, the first at
// the box's left edge plus half a module; consecutive equal rows are kept
// once.  Stretches thinner than minPixelRows are left out: where two rows of bars meet, a renderer inks the
// pixel row that both edges touch with both rows' bars.
std::vector<std::string> sampledRows(const GrayImage& img, const InkBox& box, int columns,
                                     double pixelsPerModule, int minPixelRows = 4);

// Consecutive equal rows kept once.
std::vector<std::string> withoutRepeats(const std::vector<std::string>& rows);

// Where the ink of module rows lies: the first and the last ink column over
// all rows ('1' modules); first > last when there is no ink.
struct InkColumns {
    int first = 0, last = -1;
    int count() const { return last - first + 1; }
};
InkColumns inkColumns(const std::vector<std::string>& rows);

// Writes the image as an 8-bit grey PNG (for a person to look at).
bool writePng(const GrayImage& img, const std::string& path);

}  // namespace ludmark::test
