// From measured element widths to a symbology: module counts and edge values
// (generateWidth), the symbology by its start, stop and guard patterns and
// the reading direction (recogniseSymbol, reverseTheArrays), the refusal of
// lists that cannot be a barcode, and the choice of decoder (CountBarsPaths).
// The bar count alone never decides: a symbol whose patterns belong to no
// symbology read here, or to another than the one its file names, is
// reported as not recognised, never as another.
//
// Elements are numbered from 1 (odd bars, even spaces); w(i) is vs.barCode[i]
// and e(k) the k-th element from the end, vs.barCode[vs.current - k].
#pragma once

#include <cstdint>

#include "verify/decoders.h"

namespace ludmark {

// The code type the file's options comment names (vs.declaredType: a name
// of the command line and the make event, or one the code-type menu shows),
// or -1 when it names none this program gives.
std::int32_t declaredCodeType();
// Module counts (vs.barCode) and edge values (vs.barEdge) of elements 1 ..
// current - 1, each width first freed of the design's bar-width reduction
// (bars wider, spaces narrower by it) and divided by one module (vs.unit:
// half the narrowest sum of two neighbours, which no reduction changes,
// refined over the whole symbol), rounded to the nearest count; a reduction
// beyond the design's, measured from the one-module elements, is taken out
// as well (vs.residualReduction); vs.numwidths the number of distinct counts.
// The arguments are kept for their callers (-1, -1: the whole list).  1 when
// the narrowest adjusted width is not above 0 (nothing to divide by), else 0.
int generateWidth(std::int32_t ignored, std::int32_t first, std::int32_t last);
// Reverses the element order when the list reads as a symbol drawn from
// right to left by the bar-count rules (EAN/UPC by its guards or first
// character, ITF and Code 128 by their stop pattern at the start).
// CountBarsPaths reads the direction from recogniseSymbol instead.
void getCodeOrientation(std::int32_t n);
// Reverses elements 1 .. current - 1 of vs.barWidths and rebuilds the module
// counts and edge values for the new neighbours; entry 0 stays.
void reverseTheArrays();
// The code type the start and stop elements suggest (-1: none); sets
// ds.ratio 0 and, for code type 37, ds.variation1.
std::int32_t getcodetype(std::int32_t n);
// The decoder that the start, stop and guard patterns of the elements, in
// their present order, call for (None: no symbology this verifier reads).
// EAN-13 and EAN-8 read forwards only when their first character has odd
// parity; UPC-E only when its parity pattern is one of the number sets'.
SymbolRule recogniseSymbol(std::int32_t n);
// Classifies and decodes the n bars of vs.barWidths: writes the type and data
// lines, sets the design's code type and data for the rebuild.  1 when the
// elements cannot be a barcode or are a symbology not read here ("Code is not
// recognised"; the run then reports "Paths are not a barcode"), else 0.  A
// symbol read, either way round, as another symbology than the code type its
// file names (vs.declaredType) is not recognised either.  An
// ITF symbol with fewer digits than the data its file names (vs.declaredData)
// is not recognised either: it was cut short.  Nor is any symbol whose data
// line is not that of the whole symbol the file's type builds from that data
// (built from the defaults and read by the same decoders; a type name the
// windows also write is built with and without its check digit, which the
// name does not tell): a symbol cut, or cut and given its end pattern again,
// reads other data (or, a Code 128, its data without the symbol check every
// build carries).  The comment writes a control byte or a byte beyond
// ASCII of the data as '-': there the data is built again with the bytes the
// symbol holds, as many as the dashes stand for, and must read exactly as the
// symbol does.  Data the comment names that builds no symbol of its type, or
// that cannot be held whole (vs.declared kDataNotHeld), tells no symbol: not
// recognised; so is a symbol whose text read the design cannot hold whole for
// the rebuild.
std::int32_t CountBarsPaths(std::int32_t n);

}  // namespace ludmark
