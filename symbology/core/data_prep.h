// The small routines the encoders and the build dispatcher share on the data
// of the design: the GS1 mod-10 check digit, leading zeros, the escape
// conversion of two-dimensional data, and PString copies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ludmark {

// What every code type says of data that holds nothing to encode.
inline constexpr std::string_view kNoDataMessage = "There is no data to encode";

// Puts `prefix` in front of the text of a main-code buffer (kMainCodeSize
// bytes) whose length is len; len follows.  False, nothing changed, when the
// result would not fit.
bool prependText(char* buf, std::int64_t& len, std::string_view prefix);

// The escapes every code type takes in its data: \| a literal '|' (a bare
// '|' parts the data from the add-on or option text) and \\ a literal
// backslash.  A backslash before any other character that the type's own
// escape table does not hold stays as typed.

// Where the data of a typed text ends: the first '|' that no backslash
// escapes (a backslash takes the character after it along, whatever it is);
// npos when there is none.
std::size_t addOnBarPosition(std::string_view typed);

// The text of the data with only the common escapes resolved (\| and
// \\); every other backslash stays.
std::string withLiteralEscapes(std::string_view text);

// withLiteralEscapes on ds.chMainCode (ds.len1 bytes) and the display copy
// ds.chMainCode2 (ds.len11 bytes); both lengths follow.  For the code types
// that have no escape table of their own.
void resolveLiteralEscapes();

// The byte a one-character escape of two-dimensional data (\1 ... \t)
// stands for, or -1 for a character that starts none.
int escapeByte(char c);

// How SeeFancyChars leaves the data for an encoder with an escape pass of its
// own (Data Matrix): \\ and \| stay for that pass, and a backslash made
// by a number escape is written as \\ so that the pass takes it as a byte.
enum class EscapeHandOver { Bytes, ForEncoderPass };

// Turns the backslash escapes of two-dimensional data into their bytes in
// `data` (ds.len1 bytes; ds.len1 follows) and drops the escape sequences from
// the display copy ds.chMainCode2 (ds.len11 follows), which shows \| and
// \\ as the character and a backslash outside the table as typed.
void SeeFancyChars(char* data, EscapeHandOver handOver = EscapeHandOver::Bytes);

// Removes every blank from a NUL-terminated text and upper-cases the rest
// (ASCII letters), in place.  Returns text.
char* stripspaces2(char* text);

// Appends the GS1 mod-10 check digit of ds.chMainCode[0, len1) to it and
// raises ds.len1.  Returns 0.
int calcheck();

// '0' in front of ds.chMainCode when ds.len1 is even (data plus one check
// digit then come to an even count).  Returns 0.
int Len();
// '0' in front of ds.chMainCode when ds.len1 is odd.  Returns 0.
int LenEven();

// '0' in front of ds.chMainCode and ds.chMainCode2 (both moved by the length
// of chMainCode); ds.len1 and ds.len11 grow by 1.  Returns 0.
int AddLeadZero();

// PString helpers of the export's names and text blocks.
// Copies the length byte of src and that many bytes.  Returns 0.
int pstrcpy(unsigned char* dst, const unsigned char* src);
// Appends the first n bytes of `bytes` to the PString, never past 255 text
// bytes, and puts a NUL behind the text; n <= 0 appends nothing.
void cpstrcat2(unsigned char* pstr, const char* bytes, std::int64_t n);

}  // namespace ludmark
