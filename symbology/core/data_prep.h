// The small routines the encoders and the build dispatcher share on the data
// of the design: the GS1 mod-10 check digit, leading zeros, the escape
// conversion of two-dimensional data, and PString copies.
#pragma once

#include <cstdint>
#include <string_view>

namespace ludmark {

// Puts `prefix` in front of the text of a main-code buffer (kMainCodeSize
// bytes) whose length is len; len follows.  False, nothing changed, when the
// result would not fit.
bool prependText(char* buf, std::int64_t& len, std::string_view prefix);

// Turns the backslash escapes of two-dimensional data into their bytes in
// `data` (ds.len1 bytes; ds.len1 follows) and drops every backslash sequence
// from the display copy ds.chMainCode2 (ds.len11 follows).
void SeeFancyChars(char* data);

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
