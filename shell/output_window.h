// The output (preview) window as the program sees it: a seam the windows
// install their own window into.  It sits below the core because a build that
// refuses its data closes the preview (shell/preview_files.h).
#pragma once

#include <string>

namespace ludmark {

// A frame in points: origin x, y (upwards) and size.
struct Frame {
    double x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Frame&) const = default;
};

// Everything setupOutputWindow puts on the output window.
struct OutputLayout {
    Frame window;                                                       // screen coordinates
    Frame image, topMeasure, bottomMeasure, leftMeasure, rightMeasure;  // content coordinates
    bool measurementsShown = true;  // the dimensions beside the picture (off: none is shown)
    bool rightMeasureShown = true;
    std::string widthText;      // above the preview, e.g. "31.6mm": the page's width
    std::string heightText;     // left: the page's height, number CR unit
    std::string barHeightText;  // right: bar height, number CR unit (empty when hidden)
    std::string title;          // the title line (at most 255 bytes)
};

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
// The window installed (ShellServices::outputWindow, shell/services.h), else the default.
OutputWindow& outputWindow();

}  // namespace ludmark
