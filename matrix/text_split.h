// Splitting a NUL-terminated text at a separator character: the fields of a
// Macro PDF417 header and of linked label texts.  Destinations are bounded:
// a field longer than dest holds is cut (dest always ends with NUL).
#pragma once

#include <cstdint>
#include <span>

namespace ludmark {

// When separator occurs in text, copies the characters before its first
// occurrence into dest and returns their count (more than dest.size() - 1 when
// the copy was cut); otherwise makes dest empty and returns 0.
std::int32_t GetChunk(const char* text, std::span<char> dest, char separator);

// Number of separator-delimited fields: separators + 1 (1 for an empty text).
std::int32_t NumFields(const char* text, char separator);

// Copies field n (1-based; n below 1 counts as 1) into dest; with fewer than
// n - 1 separators dest receives the last field.  Returns 0.
std::int32_t NthField(const char* text, std::span<char> dest, char separator, std::int32_t n);

}  // namespace ludmark
