// GS1 element strings typed with bracketed application identifiers, such as
// "(01)12345678901231(10)ABC(21)XYZ", turned into the form the encoders carry:
// the brackets go, and a separator that the encoder reads as FNC1 follows each
// variable-length element that another element follows (the GS1 rules for
// FNC1 as field separator; ISO/IEC 15417 for its place in Code 128).
#pragma once

#include <cstdint>

namespace ludmark {

// Rewrites ds.chMainCode (length ds.len1) in place.  The first `start` bytes
// are kept (their brackets removed too); from there each element is read by
// its AI and `separator` (a NUL-terminated string, at most 4 bytes) is put
// after each variable-length element that another follows.  For code type 7
// a missing check digit of AI 00, 01 or 02 is completed, and chMainCode2,
// chMainCode3 and chMainCode4 get the bracketed text from position 2 on.
// Returns 0; 1 only when the result did not fit ds.chMainCode (what fits is kept).
int EAN_APP_ID_FILTER(std::int64_t start, const char* separator);

// GS1 mod-10 check digit of the first n - 1 digits of `digits` (weight 3 on
// the rightmost, then 1, 3, ...), as a character '0'..'9'.
char calcheck2(const char* digits, std::int64_t n);

}  // namespace ludmark
