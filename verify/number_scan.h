// Numbers read from the verifier's input files, never through the locale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ludmark {

// Reads up to `count` numbers from the start of text, each after optional
// blanks, as "%lf" does ("12.5", "-3", "1e-3", a leading '+'); stops at the
// first that is not a number.  Returns how many were read.
std::size_t scanNumbers(std::string_view text, double* out, std::size_t count);

// A decimal number at the start of text (after blanks) in millionths,
// rounded half away from zero: "12.500000" -> 12500000, "-0.0000015" -> -2,
// "5" -> 5000000.  Digits only, exact; values beyond a million points are
// held there.  False when there is no number.
// `rest` (may be null) receives the text after it.
bool parseMillionths(std::string_view text, std::int64_t& out, std::string_view* rest = nullptr);

}  // namespace ludmark
