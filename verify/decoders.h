// The symbol decoders: one character decoder per symbology (from module
// counts and edge values, ISO/IEC 15420 EAN/UPC, ISO/IEC 16390 ITF,
// ISO/IEC 16388 Code 39, ISO/IEC 15417 Code 128, Codabar), and the symbol
// decoders that write the report's type and data lines and hand the decoded
// text to the rebuild (ds.chMainCode3, then ds.chMainCode).
#pragma once

#include <cstdint>

namespace ludmark {

// Which symbol decoder the classification chose.
enum class SymbolRule { Ean13, Ean13AddOn5, Ean13AddOn2, Ean8, UpcE, Itf, Code39, Code128, Codabar, None };

// Character decoders: the character at element position + offset (+ extra),
// or '-' for a pattern they do not know.

// EAN/UPC character index (0-11 the symbol, 12-16 the add-on; kind 2 EAN-8,
// any other kind EAN-13) from three edge values; sets vs.codeSets[index] to
// its parity letter ('A' odd, 'B' even).
char getEANnumEdge(std::int32_t index, std::int32_t kind, std::int32_t offset, std::int32_t extra);
// The EAN-13 leading digit from the parity letters of characters 0 to 11.
char GetFirstDigit();
// The bar digit (which 1) or space digit (which 2) of ITF digit pair `pair`.
char getITFnumPaths(std::int32_t pair, std::int32_t which, std::int32_t offset);
// A Code 39 character from nine elements.
char get39numpaths(std::int32_t position, std::int32_t offset);
// The Code 128 symbol value plus 32 from six elements (106, the stop, by its
// first six); '-' (which stands for the value 13) when unknown.
std::int32_t get128numpaths(std::int32_t position, std::int32_t offset);
// A Codabar character from seven elements.
char getBARnumpaths(std::int32_t position, std::int32_t offset);

// The second half of CountBarsPaths: runs the chosen symbol decoder for the n
// bars, then hands the decoded text to the design (chMainCode, len1, len11)
// and drops an add-on's elements from vs.current.
void decodeSymbol(SymbolRule rule, std::int32_t n);

}  // namespace ludmark
