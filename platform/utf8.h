// UTF-8, read and written one way everywhere.  A character is well formed as
// RFC 3629 has it: no overlong forms, no surrogates, nothing above U+10FFFF,
// no lead byte C0, C1 or F5 to FF.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ludmark::platform {

// The character that starts at text[pos]: its length in bytes (1 to 4), with
// its code point in codePoint; 0 when the bytes there start no well-formed
// character (codePoint then unspecified).  pos must be inside text.
std::size_t decodeUtf8(std::string_view text, std::size_t pos, char32_t& codePoint);
// True when the whole text is well-formed UTF-8.
bool isValidUtf8(std::string_view text);
// The whole text as code points; false (out cleared) for malformed text.
bool decodeUtf8(std::string_view text, std::u32string& out);
// Reads one code point at `pos` of a UTF-8 text and moves pos past it; a
// malformed byte reads as U+FFFD and moves one byte.
char32_t nextUtf8(std::string_view utf8, std::size_t& pos);

// Appends the UTF-8 form of a code point (invalid code points give U+FFFD).
void appendUtf8(std::string& out, char32_t codePoint);

// The longest prefix of a UTF-8 text that has at most maxBytes bytes and does
// not end inside a character.
std::size_t utf8PrefixLength(std::string_view utf8, std::size_t maxBytes);

// A long text as a message quotes it: its first maxBytes bytes at most, cut
// where a character ends (never inside one), and "..." after them when the
// text was longer.  Every message that shortens what was typed cuts it here.
std::string messageExcerpt(std::string_view text, std::size_t maxBytes);

// The character at text[pos] for a message: the whole character, or "\xNN"
// (two upper-case hexadecimal digits) for a byte that starts none, so that a
// message never carries a part of a character.
std::string utf8CharacterAt(std::string_view text, std::size_t pos);

// The invisible characters that change how a line reads, or hide in it: the
// C1 controls U+0080 to U+009F (the next-line control U+0085 among them), the
// line and paragraph separators U+2028 and U+2029, the bidirectional controls
// (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069), and the
// format characters that show nothing (U+200B to U+200D, U+2060 to U+2064,
// U+FEFF), and the noncharacters (U+FDD0 to U+FDEF, U+FFFE and U+FFFF of
// every plane).  A reader that splits on Unicode line ends breaks a message at
// U+0085, U+2028 and U+2029, a terminal reads U+009B as a control sequence,
// the bidirectional controls turn the rest of a line around, and a zero
// width character or a noncharacter quoted as it is shows the user nothing
// (or a box) at all.
// The length in bytes of such a character at text[pos], else 0.
std::size_t formatCharacterLength(std::string_view text, std::size_t pos);
// Its common name ("line separator", "right-to-left override", "zero width
// space", "control character" for a C1 control but U+0085, "noncharacter"),
// or empty.
std::string_view formatCharacterName(char32_t codePoint);
// "\u{2028}": the escape a message shows for one of them.
std::string formatCharacterEscape(char32_t codePoint);
// text for one line of a message: a control byte (below 32, and 127) and a
// byte that starts no well-formed character as "\xHH", one of the format
// characters above as "\u{HHHH}", all else as it is, so that the line is
// well-formed UTF-8 whatever it quotes.
std::string visibleText(std::string_view text);
// text for a message in a window, which has lines of its own: each format
// character above as "\u{HHHH}", all else (line ends and tabs among it) as
// it is.
std::string formatCharactersShown(std::string_view text);

}  // namespace ludmark::platform
