// Small Toolbox-style routines of the core's file, rectangle, bit-mask and
// text code: plain functions without state.  (TextSizeGC and
// GetLaserFontName, which need the design and the fonts, are in
// render/font_text.h; the label sheet's gutters in symbology/core/label_store.h.)
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "shell/utilities.h"

namespace ludmark {

// Non-zero when text is not empty and every byte is white space (blank, tab,
// LF, VT, FF or CR), else 0.  A null text is empty.
int isallspace(const char* text);
// 0 when every bit of mask is also set in a, 1 when any bit of mask is missing from a.
int IsIn(std::int32_t a, std::int32_t mask);
// Moves only the right edge in by dh and the bottom edge up by dv (each
// stored as a 16-bit value); top and left stay.
void InsetRect(Rect* rect, std::int32_t dh, std::int32_t dv);
// Moves the file's position to offset from its start.  0; -1 when the file
// cannot be positioned there (a null file, a negative offset).
int SetFPos(std::FILE* file, std::int32_t ignored, std::int64_t offset);
// Stores the file's current position (-1 when it cannot be told).
void GetFPos(std::FILE* file, std::int64_t* position);
// Reads one line into the PString line (capacity bytes: the length byte, the
// text and a NUL).  count is the file position at the call, max the position
// where reading stops (the caller passes the end of the file).  Bytes are read
// until max, a LF, a CR or a NUL, which is not part of the line; a line longer
// than the PString holds (capacity - 2 bytes) keeps its start and the rest of
// it is read past.  Returns the file position after the line.
std::int64_t fgetline(unsigned char* line, std::FILE* file, std::int64_t count, std::int64_t max,
                      std::size_t capacity = kPStringSize);

}  // namespace ludmark
