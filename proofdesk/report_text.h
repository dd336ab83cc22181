// Taking a stored verification report apart. The report's lines are separated by
// CR (13) only; phrases are found with ASCII letter case ignored. Everything here
// works on the stored bytes; decoding for display happens at the window.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace proofdesk {

// Line n (counted from 1) of text; empty when the text has fewer lines.
std::string_view reportLine(std::string_view text, int n);

// The text between the first occurrence of phrase and its next occurrence, or the
// end of text when it occurs once; empty when it does not occur. Not trimmed.
std::string_view textAfter(std::string_view text, std::string_view phrase);

// The "Read Value" cell of the results list: the text after "Code reads" in line 1,
// or in line 2 when line 1 does not hold the phrase.
std::string_view readValue(std::string_view results);

// What the result page shows of one report.
struct ResultDetail {
    // The value labels 0 to 6: code type, code reads, symbol length, scale, BWR,
    // bar deviance, and line 8 whole.
    std::array<std::string, 7> values;
    // The line each value was taken from (1 to 8).
    std::array<int, 7> lines{2, 1, 4, 5, 6, 7, 8};
    std::string measurements;  // four blanks and the trimmed measurement table
    std::string deviances;     // four blanks and the trimmed deviation table
};

// Empty when line 1 holds neither "Code reads" nor "Code is" (a failure report):
// such a record does not open.
std::optional<ResultDetail> parseResultDetail(std::string_view results);

// The value labels 0 to 6 as the result page shows them: as a person writes
// them, not as the report spaces them.  The blanks that stand between a
// phrase and its value go ("Code reads" loses exactly one: a blank that
// belongs to the decoded data stays), and the numbers of the length, scale,
// BWR and deviance lose the report's padding zeros, a percentage taking a
// blank before its sign (" 100.000000%" is "100 %", " 37.29000 mm" "37.29 mm",
// "   0 microns" "0 microns").  Line 8 stays as it is.  Only characters are
// moved: no number is converted, so no locale and no rounding comes in.
std::array<std::string, 7> shownValues(const ResultDetail& detail);

// Each decimal number in text without the zeros that end its fraction (and
// without its point when nothing is left of the fraction; "-0" is "0"), and
// with a blank between a number and a '%' after it.
std::string tidyNumbers(std::string_view text);

}  // namespace proofdesk
