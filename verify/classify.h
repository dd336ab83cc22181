// From measured element widths to a symbology: module counts and edge values
// (generateWidth), the reading direction (getCodeOrientation,
// reverseTheArrays), the refusal of lists that cannot be a barcode, the
// pattern guess (getcodetype) and the choice of decoder (CountBarsPaths).
//
// Elements are numbered from 1 (odd bars, even spaces); w(i) is vs.barCode[i]
// and e(k) the k-th element from the end, vs.barCode[vs.current - k].
#pragma once

#include <cstdint>

namespace ludmark {

// Module counts (vs.barCode) and edge values (vs.barEdge) of elements 1 ..
// current - 1, each width first freed of the design's bar-width reduction
// (bars wider, spaces narrower by it) and divided by the narrowest result,
// truncating; vs.numwidths the number of distinct counts.  The arguments are
// kept for their callers (-1, -1: the whole list).  1 when the narrowest
// adjusted width is not above 0 (nothing to divide by), else 0.
int generateWidth(std::int32_t ignored, std::int32_t first, std::int32_t last);
// Reverses the element order when the list reads as a symbol drawn from
// right to left (EAN/UPC by its guards or first character, ITF and Code 128
// by their stop pattern at the start).  Code 39 and Codabar keep path order.
void getCodeOrientation(std::int32_t n);
// Reverses elements 1 .. current - 1 of vs.barWidths and rebuilds the module
// counts and edge values for the new neighbours; entry 0 stays.
void reverseTheArrays();
// The code type the start and stop elements suggest (-1: none); sets
// ds.ratio 0 and, for code type 37, ds.variation1.
std::int32_t getcodetype(std::int32_t n);
// Classifies and decodes the n bars of vs.barWidths: writes the type and data
// lines, sets the design's code type and data for the rebuild.  1 when the
// elements cannot be a barcode (the run then reports "Paths are not a
// barcode"), else 0.
std::int32_t CountBarsPaths(std::int32_t n);

}  // namespace ludmark
