// Codablock F (code type 39): the data stacked ten characters a row, each row
// an ordinary Code 128 symbol START A, CODE B, ten set-B characters, its check
// character and the stop, with the message check characters K1 and K2 at the
// end of the last row.  CodaBlock is declared with the other encoders in
// symbology/core/encoders.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "symbology/core/encoders.h"

namespace ludmark {

// The whole message of `data` (bytes 32..127, taken as set-B characters):
// the data, the fill characters 132, 131, 132, ... and K1 + 32, K2 + 32, in
// all 10 × rows characters, rows the smallest count from 2 with
// 10 × rows − 3 ≥ data length.
std::string codablockMessage(std::string_view data);

}  // namespace ludmark
