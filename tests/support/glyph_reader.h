// Readers that turn a bar glyph string back into something a test can compare
// with a published pattern: rows, signed width runs, module strings, and the
// module matrix of stacked and matrix symbols.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ludmark::test {

// The current glyph string: gSymbol.chNum[0, gSymbol.cu_len).
std::string currentGlyphs();

// A glyph string cut at its CRs: rows (without their CR) and the bytes after
// the last CR (the human-readable line; empty when the string ends with CR).
struct GlyphRows {
    std::vector<std::string> rows;
    std::string tail;
};
GlyphRows splitRows(std::string_view glyphs);

// Signed width runs of one WidthGlyphs row in micrometres at 100 %:
// consecutive glyphs of one sign summed (bars > 0, spaces < 0), read with
// charToWidth as code type `code` / variation `variation` (the design state
// is left as it was).  Bytes that are no bar or space (width 111: text,
// markers, raised BW glyphs) are skipped.
std::vector<std::int32_t> widthRuns(std::string_view row, std::int32_t code, std::int32_t variation = 0);

// Width runs divided by a module width (µm) and rounded: signed module counts.
std::vector<int> moduleRuns(std::string_view row, std::int32_t moduleWidth, std::int32_t code,
                            std::int32_t variation = 0);
// The same as a string of '1' (dark) and '0' (light) modules, e.g. "1011000".
std::string moduleString(std::string_view row, std::int32_t moduleWidth, std::int32_t code,
                         std::int32_t variation = 0);
// Width runs as a string of digits, bars and spaces alternating (module counts
// 1..9), the usual notation of symbology tables: "211214" for Code 128 START B.
std::string runDigits(std::string_view row, std::int32_t moduleWidth, std::int32_t code,
                      std::int32_t variation = 0);

// Matrix of a ModuleGlyphs string (one glyph per module, 190 or 238 dark, ';'
// light; other bytes ignored), one entry per CR-ended row.
using ModuleMatrix = std::vector<std::vector<bool>>;
ModuleMatrix moduleMatrix(std::string_view glyphs);
// Matrix of a NibbleGlyphs string: each band of four module rows unpacked
// ('e' + 8 m(r) + 4 m(r+1) + 2 m(r+2) + m(r+3)); `rows` trims the padding
// rows of the last band (0 keeps all 4 × bands rows).
ModuleMatrix nibbleMatrix(std::string_view glyphs, std::size_t rows = 0);
// The symbol of a NibbleGlyphs string whose last module row holds a dark
// module (QR Code, Data Matrix: their finder patterns): the nibble matrix
// without the light padding rows of its last band.
ModuleMatrix nibbleSymbol(std::string_view glyphs);
// A matrix as text, one line per row, '1' dark and '0' light (for messages).
std::string matrixText(const ModuleMatrix& m);

}  // namespace ludmark::test
