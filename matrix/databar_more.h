// The builders of the DataBar driver that live in their own files: DataBar
// Limited, DataBar Expanded (one row and stacked) and MicroPDF417.  Each writes
// its rows into the symbol of the writer through the services of
// matrix/databar.h and, when it cannot build, sets that symbol's errFlag (the
// message into the build result).
#pragma once

#include <cstdint>

#include "matrix/databar.h"

namespace ludmark {

// DataBar Limited (symbol type 5), with an optional 3-column composite.
void RSSLim(GlyphWriter& out, BuildResult& result, DataBarParams& params);
// DataBar Expanded and Expanded Stacked (symbol type 6); params.segmentsPerRow
// is 22 for one row, else the number the option text gave (below 2 the
// builder takes 4; a composite needs at least 4).
void RSSExp(GlyphWriter& out, BuildResult& result, DataBarParams& params);
// MicroPDF417 of 4 columns (symbol type 13); the whole text is data.  Empty
// or longer than 148 bytes: nothing written, errFlag set, the message in result.
void MicroPDF417(GlyphWriter& out, BuildResult& result, DataBarParams& params);

// --- DataBar Limited ---
// The 42 element widths of the 13 digits `digits` (linkage 1 when a composite
// is linked).  0 (nothing written) when the number exceeds 1999999999999, else 1.
int RSSLimEnc(const char* digits, std::uint8_t* elements, int linkage);
// The 74-module separator of a Limited row (42 elements): the row's complement,
// four light modules at each end.  Made in params.prntSep.
const RowPrint* separatorLim(DataBarParams& params, const RowPrint& row);

// --- DataBar Expanded ---
// Compacts the element string `data` (FNC1 as '#') into pairs of 21 elements
// (room for 11 pairs), for a symbol of `rowWidth` segments per row.  Returns
// the symbol characters (check included, 4..22), or 0 after noting why for a
// developer (platform/diagnostics.h) and setting the errFlag of the symbol of
// out; RSSExp tells the user.
int RSS14Eenc(GlyphWriter& out, const char* data, std::uint8_t* elements, int linkage, int rowWidth);
// Writes the 8 widths of character `value` into dest (forward or mirrored) and
// returns checksum plus the character's weighted widths, mod 211.
int symCharPat(std::uint8_t* dest, int value, int checksum, int weight, int forward);
// Symbol character n (bits 12n..12n+11) of a bit string.
int getVal12(const std::uint8_t* bits, int n);
// Position of the first '^' in text, or -1.
int isSymbolSepatator(const char* text);

}  // namespace ludmark
