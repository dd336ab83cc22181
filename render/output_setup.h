// The output (preview) window's set-up for a newly built symbol: where the
// window goes beside the main window, the frames of the image and of the
// four measurement views, their texts, and the title line that also becomes
// the export file-name stem (ds.title).  The layout is a pure function of the
// boxes, the frames and the design; the window applies it.
#pragma once

#include <cstdint>
#include <string>

#include "render/geometry.h"

namespace ludmark {

// A frame in points: origin x, y (upwards) and size.
struct Frame {
    double x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Frame&) const = default;
};

// Everything setupOutputWindow puts on the output window.
struct OutputLayout {
    Frame window;  // screen coordinates
    Frame image, topMeasure, bottomMeasure, leftMeasure, rightMeasure;  // content coordinates
    bool rightMeasureShown = true;
    std::string widthText;      // above the preview, e.g. "31.6mm"
    std::string heightText;     // left: overall height, number CR unit
    std::string barHeightText;  // right: bar height, number CR unit (empty when hidden)
    std::string title;          // the title line (at most 255 bytes)
};

// The layout for the boxes of measureWindowBoxes, the main window's frame,
// the top bar's height and the main window's screen frame (all zero when
// missing).  Reads the design, changes nothing.
OutputLayout layoutOutputWindow(const SymbolBoxes& boxes, const Frame& mainWindow, double topBarHeight,
                                const Frame& screen);

// The output window as the build sees it.  The windows install their own;
// the default (no windows) is never visible and shows nothing.
class OutputWindow {
   public:
    virtual ~OutputWindow() = default;
    virtual bool isVisible() const { return false; }
    virtual void close() {}
    virtual Frame mainWindowFrame() const { return {}; }
    virtual double topBarHeight() const { return 0; }
    virtual Frame screenFrame() const { return {}; }
    // Places and labels the window and brings it to the front.
    virtual void apply(const OutputLayout& layout) { (void)layout; }
    // Loads a PDF file into the image view; a missing file gives no image.
    virtual void showImage(const std::string& pdfPath) { (void)pdfPath; }
};
OutputWindow& outputWindow();
// Installs a window (not owned); nullptr goes back to the default.
void setOutputWindow(OutputWindow* window);

// Lays out the output window for the current symbol, sets ds.title (bytes of
// 128 and above in chMainCode2 become '-') and applies it to the window.
void setupOutputWindow();

}  // namespace ludmark
