/*
 * Cuts separator-delimited fields out of a text without changing it. A null text is turned into an
 * empty view first, so it behaves like an empty text. The searches run on views, and results leave
 * through one bounded copy that ends them with NUL.
 */
#include "matrix/text_split.h"

#include <cstring>
#include <string_view>

namespace ludmark {

namespace {

// Copies what fits of piece into dest, NUL-terminated.
void copyBounded(std::string_view piece, std::span<char> dest) {
    // Without this, size() - 1 would wrap around and the NUL would land outside dest.
    if (dest.empty()) return;
    const std::size_t n = piece.size() < dest.size() - 1 ? piece.size() : dest.size() - 1;
    if (n > 0) std::memcpy(dest.data(), piece.data(), n);
    dest[n] = 0;
}

std::string_view viewOf(const char* text) {
    return text ? std::string_view(text) : std::string_view();
}

}  // namespace

std::int32_t GetChunk(const char* text, std::span<char> dest, char separator) {
    const std::string_view t = viewOf(text);
    const std::size_t at = t.find(separator);
    if (at == std::string_view::npos) {
        copyBounded({}, dest);
        return 0;
    }
    copyBounded(t.substr(0, at), dest);
    // A separator at the very start also returns 0, just like a missing one.
    return static_cast<std::int32_t>(at);
}

std::int32_t NumFields(const char* text, char separator) {
    std::int32_t count = 1;
    for (char c : viewOf(text))
        if (c == separator) ++count;
    return count;
}

std::int32_t NthField(const char* text, std::span<char> dest, char separator, std::int32_t n) {
    std::string_view rest = viewOf(text);
    for (std::int32_t i = 1; i < n; ++i) {
        const std::size_t at = rest.find(separator);
        if (at == std::string_view::npos) break;  // fewer fields: keep the last one
        rest.remove_prefix(at + 1);
    }
    // In the last field find gives npos, and substr then takes the whole rest: field 5 of "a,b" is
    // "b".
    copyBounded(rest.substr(0, rest.find(separator)), dest);
    return 0;
}

}  // namespace ludmark
