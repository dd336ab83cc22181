// PDF417 (ISO/IEC 15438) and truncated PDF417: compaction (text, byte, and
// numeric for the Macro PDF417 segment index), Reed-Solomon check codewords over
// GF(929), row indicators, and the rows of module glyphs (190 dark, ';' light,
// one glyph row per symbol row, CR after each, NUL after the last).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "matrix/eci_text.h"
#include "symbology/core/glyph_string.h"

namespace ludmark {

// Results of BuildPDF417.
inline constexpr std::int32_t kPdfBuilt = 0;
inline constexpr std::int32_t kPdfNoRoomForChecks = -1001;  // fewer free places than check codewords
inline constexpr std::int32_t kPdfNoRoomForData = -1002;    // more codewords than places (or glyph room)
inline constexpr std::int32_t kPdfMacroHeaderBad = -1003;   // Macro header not closed, empty or too long

// Longest Macro PDF417 header between the asterisks.
inline constexpr std::size_t kPdfMacroHeaderMax = 207;

// What one build is asked for and what it made.
struct Pdf417Build {
    // Compaction of the data: 0 text compaction, 1 byte compaction (set by the set-up).
    std::int16_t ByteComp = 0;
    // The codeword sequence the build made: length descriptor, data, pads, macro
    // block and, when the symbol was built, the check codewords.
    std::vector<std::int32_t> codewords;
};

// Builds a symbol of `rows` rows (3..90) and `columns` data columns (above 28
// taken as 27) at error-correction level ecLevel (0..5) from the NUL-terminated
// data, optionally truncated, and appends its glyph rows to the symbol of out
// from its cu_len.  A leading "*[L]index;fileid*" is a Macro PDF417 control
// block.  On a failure result nothing is written to the symbol.  The encoder's working state lives for
// this call only; build.codewords receives what it made.
std::int32_t BuildPDF417(GlyphWriter& out, Pdf417Build& build, std::int32_t rows, std::int32_t columns,
                         std::int32_t ecLevel, const char* data, std::int32_t truncated);

// Converts Mac Roman bytes 128..254 in place to their code page 1252 bytes.
void MACtoANSI2(unsigned char* text, std::int64_t length);

// The bytes a symbol carries for the data (matrix/eci_text.h): ISO 8859-1
// with ECI 3 where every character fits it, else UTF-8 with ECI 26.  Text that is not
// UTF-8 is taken as Mac Roman bytes and read as the characters they stand for.
EciText pdfToCodePage(std::string_view data);

}  // namespace ludmark
