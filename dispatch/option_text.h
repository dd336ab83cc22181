// The option text (after the first '|' of the data, or --addon) of the code
// types that read one as a choice: a text that names none of the type's
// choices is refused with them, never built as if it were empty.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ludmark {

// Empty when `text` is empty, or is one of the choices of code type (code,
// variation), or the type reads its add-on text as free text or as add-on
// digits (EAN/UPC, ITF, Plus Code, PIP, the Laetus second code, a DataBar
// composite part); else the refusal, which lists the valid choices.
//   Code 39: the wide-to-narrow ratio 2, 2.2, 2.5 or 3 (also 2.0, 3.0).
//   SICK: the bar count, a whole number from 1 to 15.
//   Telepen: the mode 2 (numeric A), 4 or 5 (numeric B), 6 (mod 11), 7 (prefix).
//   DataMatrix: a size name such as 10X10 (blanks and a small x allowed) or Auto.
//   QRCode: the level L, M, Q or H, then optionally the least version 1 to 40.
//   DataBar Expanded Stacked and the coupon: segments a row, even, 2 to 22.
std::string optionTextRefusal(std::int32_t code, std::int32_t variation, std::string_view text);

}  // namespace ludmark
