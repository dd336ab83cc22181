// Numbers read from the verifier's input files, never through the locale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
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

// The value of a token written in PostScript number syntax, as an
// interpreter takes it: an integer ("-12", "+3"; one beyond the 32-bit
// range is taken as a real), a real (".5", "1.", "-0.0", "1e5", "2.5E-3"),
// or a radix number ("16#1F", base 2 to 36, its bits a 64-bit integer).  None for anything
// else ("nan", "inf", "0x10", "1..2", "--5"), and for a real beyond the
// single-precision range the interpreter holds ("1e39": a limitcheck).
std::optional<double> postScriptNumber(std::string_view token);

// The value of a token written in PDF number syntax: an integer or a real of
// digits with one point at most ("-.5", "1.", "+3"); PDF has no exponent and
// no radix form.  None for anything else and for a value beyond the
// single-precision range.
std::optional<double> pdfNumber(std::string_view token);

}  // namespace ludmark
