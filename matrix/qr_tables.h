// Standard tables of QR Code model 2 (ISO/IEC 18004): per-version capacity,
// error-correction block structure and alignment-pattern positions, and the
// GF(256) arithmetic for its Reed-Solomon check codewords.
#pragma once

#include <array>
#include <cstdint>

namespace ludmark {

// One group of equal error-correction blocks.
struct QrBlockGroup {
    std::int32_t blocks;         // number of blocks in the group
    std::int32_t codewords;      // codewords per block (data + check)
    std::int32_t dataCodewords;  // data codewords per block
};

// One version record: 0 L, 1 M, 2 Q, 3 H index the level arrays.
struct QrVersionRecord {
    std::int32_t version;
    std::int32_t totalCodewords;
    std::int32_t dataCodewords[4];
    std::int32_t alignCount;  // alignment coordinates other than 6
    std::int32_t align[6];    // ascending, remaining slots 0
    QrBlockGroup first[4];    // first block group per level
    QrBlockGroup second[4];   // second block group per level (all 0 when absent)
};

// Record 0 is empty; record V describes version V (1..40).
extern const std::array<QrVersionRecord, 41> QR_VersonInfo;

// GF(256) over the field polynomial x^8 + x^4 + x^3 + x^2 + 1 (285).
extern const std::array<std::uint8_t, 256> byExpToInt;  // alpha^i, i = 0..254 (entry 255 repeats 1)
extern const std::array<std::uint8_t, 256> byIntToExp;  // log of 1..255 (entry 0 unused)

// Generator polynomial (x - a^0)(x - a^1)...(x - a^(n-1)) as the exponents of its
// coefficients from x^(n-1) down to x^0 (leading 1 implicit).  n is 1..68.
const std::uint8_t* byRSExp(int n);

}  // namespace ludmark
