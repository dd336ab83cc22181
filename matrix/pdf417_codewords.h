// Codeword arithmetic shared by PDF417, the GS1 composite components and
// MicroPDF417: byte compaction of a 6-byte group and the Reed-Solomon check
// codewords over GF(929) of ISO/IEC 15438.
#pragma once

#include <cstdint>

namespace ludmark {

inline constexpr int kPdfMaxChecks = 64;  // level 5; composites use at most 50

// Six bytes, read as a 48-bit big-endian number, as five base-900 codewords,
// most significant first.
void base900Group(const std::uint8_t* six, std::int32_t* five);

// The k (1..64) coefficients of (x - 3)(x - 3^2)...(x - 3^k) below its leading
// 1, highest order first (the constant last).
void gf929Generator(int k, std::int32_t* coefficients);

// The k check codewords of codewords[0, n) for the generator `g` (as
// gf929Generator gives it), written to checks[0, k), highest order first.
void gf929Checks(const std::int32_t* codewords, int n, const std::int32_t* g, int k, std::int32_t* checks);

}  // namespace ludmark
