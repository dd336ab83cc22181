// The output (preview) window's set-up for a newly built symbol: where the
// window goes beside the main window, the frames of the image and of the
// four measurement views, their texts, and the title line.  The title line
// names no file: an export from the window is named as every export of the
// design is (render/file_names.h).  The layout is a pure function of the
// symbol's page, the frames and the design; the window applies it.
//
// The picture and the dimensions are those of the symbol's page as its
// exported files give it (vectorPageExtent), so what the labels say is what a
// file measures, and the preview shows the page undistorted.
#pragma once

#include <cstdint>
#include <string>

#include "render/eps_headers.h"
#include "shell/output_window.h"

namespace ludmark {

// The layout for a symbol whose page is `page` (points), the main window's
// frame, the top bar's height and the main window's screen frame (all zero
// when missing).  The window keeps 40 points below the picture (60 under a
// 2-D symbol with its text line) and, while the measurements are shown, 64
// more each way for them (ds.showSpecs).  Reads the design, changes nothing.
OutputLayout layoutOutputWindow(const PageSize& page, const Frame& mainWindow, double topBarHeight,
                                const Frame& screen);

// Lays out the output window for the design's built symbol (bytes of 128 and
// above in chMainCode2 become '-') and applies it to the window; ds.title,
// the stem of a run's file names, is left as it is.  written: the page of the preview file just written of it
// (the picture the window shows), or null to measure the symbol's page.
void setupOutputWindow(const GlyphSymbol& symbol, const PageExtent* written = nullptr);

}  // namespace ludmark
