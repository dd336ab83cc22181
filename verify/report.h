// The measurement tables of the verifier report and the number forms every
// piece of the report uses.  Numbers never depend on the locale; lines end in
// CR alone.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ludmark {

// Width units as micrometres with two decimals, the sign before the whole
// number: 33000 -> "330.00", -50 -> "-0.50", -150 -> "-1.50".
std::string formatMicrons(std::int64_t units);
// Width units as millimetres with five decimals: 3729000 -> "37.29000",
// -50000 -> "-0.50000".
std::string formatMillimetres(std::int64_t units);
// A double with six decimals, as "%lf" writes it in the C locale.
std::string formatSixDecimals(double v);

// Decoded data bytes as the report's data line shows them, readable on any
// UTF-8 terminal and in every reader of the report: a control byte (below
// 32, 127, 128 to 159; the byte 134 too, which is data and never FNC1) as
// \xHH with two upper-case hexadecimal digits (so a CR or LF of the data
// never ends the line), and a byte of 160 or more as its ISO 8859-1
// character in UTF-8.  Printable ASCII stays as it is.  The Code 128 decoder
// writes FNC1, which is no byte, as "<FNC1>" between such pieces.
std::string readableData(std::string_view data);

// One table cell of element index: barWidths in mode 1, barDeviances in mode
// 0; a blank and the micrometres with two decimals, or in a path-list run
// (vs.pluginmode 1) a blank and the whole micrometres truncated toward zero;
// padded with blanks to nine characters or cut to nine.
std::string stringO(std::int32_t ignored, std::int64_t index, std::int32_t mode);
// Writes text, the value as a decimal integer and CR.
void OutputInfo2(std::int64_t value, const char* text);
// Writes the table of mode 1 (measured widths, "Actual Measurements") or mode
// 0 (deviations, "Bar/Space Deviances") in the layout of ds.code; label is a
// PString written after the "+- mic" line (may be null).
void OutDataBars2(const unsigned char* label, std::int32_t mode);

}  // namespace ludmark
