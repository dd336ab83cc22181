// Mac Roman, the 8-bit character set in which keys, classic paths and glyph
// text arrive, to and from UTF-8.  Our own table: the platform's converters
// (Qt 6 included) have none.
#pragma once

#include <string>
#include <string_view>

#include "platform/utf8.h"  // the UTF-8 side of the conversions

namespace ludmark::platform {

// The Unicode code point of a Mac Roman byte (bytes below 128 are ASCII).
char32_t macRomanToUnicode(unsigned char byte);
// The Mac Roman byte of a code point; false when Mac Roman has no such character.
bool unicodeToMacRoman(char32_t codePoint, unsigned char& byte);

// Mac Roman bytes to UTF-8.
std::string macRomanToUtf8(std::string_view macRoman);
// UTF-8 to Mac Roman; a character Mac Roman lacks, or a malformed sequence,
// becomes `replacement`.
std::string utf8ToMacRoman(std::string_view utf8, char replacement = '?');

}  // namespace ludmark::platform
