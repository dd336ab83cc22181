// Data Matrix ECC 200 encoder (ISO/IEC 16022).  The entry point
// doDataMatrixCode is declared in symbology/core/encoders.h: it resolves the
// symbol's backslash escapes, encodes the bytes in ASCII encodation, takes the
// size named in the add-on field (ds.chAddCode, e.g. "16X48") or the smallest
// square that holds the data, and writes the symbol into the glyph string as
// NibbleGlyphs rows.
//
// Escapes: \@ and \A..\Z give the bytes 0..26, \\ a backslash, \1 FNC1,
// \2 + three bytes structured append, \3 reader programming, \5 and \6 the
// macros (those four only at the very start), \7 + six digits an ECI,
// \d + three digits a byte.  Any other backslash, and one of these out of
// place or without its digits, stays in the data as typed.  Only escapes make
// function codewords: a data byte of the same value (a UTF-8 byte, say) is
// encoded as data.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "symbology/core/glyph_string.h"

namespace ludmark {

// Shown when the size asked for is too small; the automatic size is used instead.
inline constexpr std::string_view kDataMatrixTooSmall =
    "Code format too small resizing: the size asked for cannot hold the data, so the smallest that can is "
    "used.";
// Shown when no size holds the data (more than 1558 data codewords): "Too
// much data for DataMatrix: it holds at most 1558 codewords.", the type as
// chosen (else "a Data Matrix symbol").
std::string dataMatrixTooMuchData();
// Shown when the escapes leave nothing to encode: "There is no data for
// DataMatrix." (else "the Data Matrix symbol").
std::string dataMatrixNoData();

// What one doDataMatrixCode call built (for tests and diagnostics).
struct DataMatrixBuildInfo {
    bool built = false;
    int format = -1;  // row of the size table, 0 (10x10) .. 29 (16x48)
    int rows = 0;
    int cols = 0;
    int dataCount = 0;                     // data codewords before padding
    std::vector<std::int32_t> encoded;     // data codewords with pads
    std::vector<std::int32_t> finalBlock;  // the interleaved sequence with check codewords
};
// doDataMatrixCode (symbology/core/encoders.h) that also tells what it built.
int doDataMatrixCode(GlyphWriter& out, BuildResult& result, char* text, std::int64_t length,
                     DataMatrixBuildInfo& info);

// The names of the sizes an option text may ask for ("10X10" ... "16X48"),
// in the order of the size table.
std::span<const std::string_view> dataMatrixSizeNames();

}  // namespace ludmark
