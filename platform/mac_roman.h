// Mac Roman, the 8-bit character set in which keys, classic paths and glyph
// text arrive, to and from UTF-8.  Our own table: the platform's converters
// (Qt 6 included) have none.
#pragma once

#include <string>
#include <string_view>

namespace ludmark::platform {

// The Unicode code point of a Mac Roman byte (bytes below 128 are ASCII).
char32_t macRomanToUnicode(unsigned char byte);
// The Mac Roman byte of a code point; false when Mac Roman has no such character.
bool unicodeToMacRoman(char32_t codePoint, unsigned char& byte);

// Appends the UTF-8 form of a code point (invalid code points give U+FFFD).
void appendUtf8(std::string& out, char32_t codePoint);
// Mac Roman bytes to UTF-8.
std::string macRomanToUtf8(std::string_view macRoman);
// UTF-8 to Mac Roman; a character Mac Roman lacks, or a malformed sequence,
// becomes `replacement`.
std::string utf8ToMacRoman(std::string_view utf8, char replacement = '?');

// Reads one code point at `pos` of a UTF-8 text and moves pos past it; a
// malformed byte reads as U+FFFD and moves one byte.
char32_t nextUtf8(std::string_view utf8, std::size_t& pos);

}  // namespace ludmark::platform

namespace ludmark::platform {

// The longest prefix of a UTF-8 text that has at most maxBytes bytes and does
// not end inside a character.
std::size_t utf8PrefixLength(std::string_view utf8, std::size_t maxBytes);

}  // namespace ludmark::platform
