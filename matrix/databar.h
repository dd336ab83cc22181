// GS1 DataBar (ISO/IEC 24724): the driver that builds every symbol of the
// DataBar family and MicroPDF417 into module glyphs (190 dark, ';' light, one
// row of the glyph string per symbol row), the services its builders share
// (element widths, the row writer, the separator rows) and the builders of
// DataBar, DataBar Truncated, DataBar Stacked and Stacked Omnidirectional,
// each with an optional composite component above the linear rows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "matrix/composite.h"
#include "symbology/core/glyph_string.h"

namespace ludmark {

inline constexpr std::size_t kDataBarDataSize = 2436;
// Modules of the widest row any builder lays out.
inline constexpr int kDataBarMaxModules = 1024;

// Symbol types of the driver.
inline constexpr std::int32_t kDataBar = 1;
inline constexpr std::int32_t kDataBarTruncated = 2;
inline constexpr std::int32_t kDataBarStacked = 3;
inline constexpr std::int32_t kDataBarStackedOmni = 4;
inline constexpr std::int32_t kDataBarLimited = 5;
inline constexpr std::int32_t kDataBarExpanded = 6;
inline constexpr std::int32_t kMicroPdf417 = 13;

// One row for the row writer.
struct RowPrint {
    std::int32_t elmCnt = 0;               // elements in elmnts
    std::int32_t leftPad = 0;              // light modules before the row
    std::int32_t guards = 0;               // 1: a two-module guard at each end
    std::int32_t whtFirst = 1;             // 1: the first element (or guard module) is light
    std::int32_t reverse = 0;              // 1: written as the mirror image of the list
    const std::uint8_t* elmnts = nullptr;  // widths in modules, colours alternating
};

// What every builder receives: the symbol type, the segments per row (DataBar
// Expanded Stacked) and a copy of the code text ('|' before composite data);
// and the build's own work space, so that nothing outlives the build: the
// composite rows and the separator row last made (printed at once).
struct DataBarParams {
    std::int32_t symbolType = 0;
    std::int32_t segmentsPerRow = 22;
    char data[kDataBarDataSize] = {};
    CcPattern ccPattern = {};
    RowPrint prntSep;
    std::uint8_t sepPattern[kDataBarMaxModules] = {};
};

// Builds one symbol of `symbolType` from ds.chMainCode into the symbol of out,
// then the human-readable line (ds.human 1) or the completed code text (13
// digits and their check digit, ds.len1 14).  Returns 1 when the build failed
// (errFlag of the symbol set, the message in result), else 0.
//   (declared in symbology/core/encoders.h)
// int mainRSS14A(GlyphWriter& out, BuildResult& result, std::int32_t symbolType);

// Widths of `elements` elements (at most 8), each 1..maxWidth, summing to n
// modules: the tuple of index `val` in lexicographic order; with noNarrow 0
// only tuples holding a width of 1 count.
std::array<int, 8> getRSSwidths(int val, int n, int elements, int maxWidth, int noNarrow);
// Binomial coefficient n over r.
int combins(int n, int r);

// Appends one row (offset, guards, colours, mirror as the record says) and a CR.
void printElmnts(GlyphWriter& out, const DataBarParams& params, const RowPrint& row);
// Appends `width` module glyphs, dark (190) when `dark` is nonzero, else ';'.
void printEPSElm(GlyphWriter& out, int width, int dark);
// Appends the first `rows` rows of params.ccPattern, `elements` elements each,
// light first, without guards, `leftPad` light modules in.
void printComposite(GlyphWriter& out, const DataBarParams& params, int rows, int elements, int leftPad = 0);
// The separator row above or below a guarded linear row: the complement of the
// row, finder patterns broken up, four light modules at each end.  Made in
// params.prntSep: use it before the next separator.
const RowPrint* cnvSeparator(DataBarParams& params, const RowPrint& row);

// Builders of types 1 and 2, 3, and 4, into the symbol of out; a refusal sets
// its errFlag and puts the message into result.
void RSS14(GlyphWriter& out, BuildResult& result, DataBarParams& params);
void RSS14S(GlyphWriter& out, BuildResult& result, DataBarParams& params);
void RSS14SO(GlyphWriter& out, BuildResult& result, DataBarParams& params);
// The 42 element widths of the 13-digit number `digits` (the linkage flag
// adds 10000000000000).
void RSS14enc(const char* digits, std::uint8_t* elements, int linkage);
// The separator between the two rows of DataBar Stacked; `row` must point at
// all 42 elements.  Made in params.prntSep.
const RowPrint* separator14S(DataBarParams& params, const RowPrint& row);

}  // namespace ludmark
