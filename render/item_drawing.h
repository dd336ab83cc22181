// The barcode item of an export: background or transparency marker,
// overprint, the symbol (drawCodebars), retail guard lines, bearer bars, box
// or top bar, the "Small EAN" bracket, cut marks, H gauges and light-margin
// marks.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/fonts.h"
#include "render/primitives.h"

namespace ludmark {

// Draws item `item` of the label store into the open document; the file and
// the page rectangle do not affect the output, ox and oy are always 0 for the
// single-code document.  Returns 0.
int EPSbcode(void* file, std::int32_t item, const Rect16& page, double ox, double oy);

// The ink of the text line the item draws with its bars (points in the
// item, as drawn), measured by drawing the symbol into memory with no header
// line; nothing when no line is drawn.  The design and the drawing state are
// left as they were.
std::optional<platform::Bounds> textLineInk();

}  // namespace ludmark
