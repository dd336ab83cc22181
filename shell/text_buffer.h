// Bounded text helpers for the fixed buffers of the design state.  Every write
// into a fixed buffer goes through these: they never write past the capacity
// and tell the caller when the text did not fit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace ludmark {

// Copies text into buf (capacity bytes, NUL included).  Returns false, and
// stores the longest prefix that fits, when the text is too long.
bool copyText(std::span<char> buf, std::string_view text);

// Appends text at the NUL of buf.  Returns false, appending what fits, when
// there is no room for all of it.
bool appendText(std::span<char> buf, std::string_view text);

// The text of a NUL-terminated buffer (never reads past the buffer).
std::string_view textOf(std::span<const char> buf);
// The text of a C string; empty for nullptr.
inline std::string_view textOrEmpty(const char* text) {
    return text ? std::string_view(text) : std::string_view{};
}
// As copyText for UTF-8 text: a text that does not fit is cut at a character
// boundary, never inside a character.
bool copyUtf8Text(std::span<char> buf, std::string_view text);

// PString (length byte, text, NUL; capacity bytes in all).
bool pstrSet(std::span<unsigned char> p, std::string_view text);
bool pstrAppend(std::span<unsigned char> p, std::string_view text);
std::string_view pstrView(std::span<const unsigned char> p);

// Character tests that do not depend on the locale.
constexpr bool isDigit(int c) {
    return c >= '0' && c <= '9';
}
constexpr bool isUpper(int c) {
    return c >= 'A' && c <= 'Z';
}
constexpr bool isLower(int c) {
    return c >= 'a' && c <= 'z';
}
constexpr bool isAlpha(int c) {
    return isUpper(c) || isLower(c);
}
constexpr bool isAlnum(int c) {
    return isDigit(c) || isAlpha(c);
}
constexpr bool isSpace(int c) {
    return c == ' ' || (c >= 9 && c <= 13);
}
constexpr int toUpper(int c) {
    return isLower(c) ? c - 32 : c;
}

// Numbers without the locale: "%.Nf"-style and "%g"-style forms with '.'.
std::string formatFixed(double v, int decimals);
std::string formatGeneral(double v);
std::string formatInt(long long v);
// Reads a number at the start of text (leading blanks skipped); false when
// there is none.  Never depends on the locale.
bool parseDouble(std::string_view text, double& out);
bool parseInt(std::string_view text, long long& out);

}  // namespace ludmark
