// GS1 composite components CC-A and CC-B (ISO/IEC 24723) in 2, 3 or 4
// symbol-character columns, and the byte path that lays out the rows of a
// 4-column MicroPDF417 symbol.  A component is returned as rows of element
// widths (the caller's ccPattern): each row starts with a light module, then dark and
// light alternate.  The codewords carry the PDF417 Reed-Solomon check
// codewords over GF(929) (ISO/IEC 15438); the rows use the PDF417 symbol
// characters and the row address patterns of ISO/IEC 24728.
#pragma once

#include <cstdint>

#include "symbology/core/glyph_string.h"

namespace ludmark {

inline constexpr int kCcRowBytes = 53;  // elements of the widest row (4 columns)
inline constexpr int kCcMaxRows = 44;

// Rows of a component, kCcRowBytes apart; each build has its own (DataBarParams).
using CcPattern = std::uint8_t[kCcMaxRows][kCcRowBytes];

// One symbol size of a column count.
struct CcSize {
    std::int32_t bits;  // data bits the size carries
    std::int32_t rows;
    std::int32_t dataCw;  // data codewords (CC-B: 920, 901/924 and the bytes)
    std::int32_t checkCw;
    std::int32_t dataBytes;  // CC-B only
    std::int32_t firstRap;   // row address pattern of the first row (1..52)
    std::int32_t offset;     // CC-B: step from the left to the centre / right RAPs
};

// Bit capacities of the sizes, rising, ended by 0 (the compaction reads them).
extern const std::int32_t* const CC2Sizes;
extern const std::int32_t* const CC3Sizes;
extern const std::int32_t* const CC4Sizes;
// The size of `index` for 2, 3 or 4 columns (index within CCnSizes).
const CcSize& ccSize(int columns, int index);
// Number of CC-A sizes of a column count (the CC-B sizes follow them).
int ccaSizeCount(int columns);

// Builds the component of the GS1 element string `text` (FNC1 as '#'; the
// compaction overwrites a few characters of it) into `pattern`.  Returns the
// number of rows, or 0 after a failure: the note "illegal character in 2D
// data = 'C'" or "data error" for a developer (platform/diagnostics.h), the
// message to the user in result (the type as chosen, the character or how
// much fits), and the errFlag of the symbol of out set (nothing is written to
// that symbol).
int CC2enc(GlyphWriter& out, BuildResult& result, char* text, std::uint8_t (*pattern)[kCcRowBytes]);
int CC3enc(GlyphWriter& out, BuildResult& result, char* text, std::uint8_t (*pattern)[kCcRowBytes]);
int CC4enc(GlyphWriter& out, BuildResult& result, char* text, std::uint8_t (*pattern)[kCcRowBytes]);

// MicroPDF417 of 4 columns in byte compaction: the first CC-B size whose data
// bytes hold the text (at most 148 bytes).  The bytes are compacted as they
// are and the free data codewords take the pad codeword 900.  Returns the rows,
// or 0 (the note "data error", the errFlag of the symbol of out set) when
// the text is too long.
int CC4encmicrobyte(GlyphWriter& out, const char* text, std::uint8_t (*pattern)[kCcRowBytes], int columns);

// Index of the first character of `text` that GS1 data cannot carry, or -1.
int check2DData(const char* text);

// a x b in GF(929).
int gfMul(int a, int b);
// Bit i of a byte string, bit 0 the most significant bit of byte 0.
int getBit(const std::uint8_t* bits, int i);
// bitCount bits as base-928 codewords: every 69 bits give 7, a last group of b
// bits b/10 + 1.  Returns the codeword count.
int encode928(const std::uint8_t* bits, std::int32_t* codewords, int bitCount);
// PDF417 byte compaction of byteCount bytes (6 bytes give 5 codewords).
void encode900(const std::uint8_t* bytes, std::int32_t* codewords, int byteCount);
// Appends checkCount Reed-Solomon check codewords to dataCount codewords.
void genECC(int dataCount, int checkCount, std::int32_t* codewords);

}  // namespace ludmark
