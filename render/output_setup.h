// The output (preview) window's set-up for a newly built symbol: where the
// window goes beside the main window, the frames of the image and of the
// four measurement views, their texts, and the title line that also becomes
// the export file-name stem (ds.title).  The layout is a pure function of the
// boxes, the frames and the design; the window applies it.
#pragma once

#include <cstdint>
#include <string>

#include "render/geometry.h"
#include "shell/output_window.h"

namespace ludmark {

// The layout for the boxes of measureWindowBoxes, the main window's frame,
// the top bar's height and the main window's screen frame (all zero when
// missing).  Reads the design, changes nothing.
OutputLayout layoutOutputWindow(const SymbolBoxes& boxes, const Frame& mainWindow, double topBarHeight,
                                const Frame& screen);

// Lays out the output window for the design's built symbol, sets ds.title
// (bytes of 128 and above in chMainCode2 become '-') and applies it to the
// window.
void setupOutputWindow(const GlyphSymbol& symbol);

}  // namespace ludmark
