// The program's fixed English texts, compiled in: lists 136 to 142, fetched by
// list number and index.  A list or index that holds no text gives "".
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace ludmark {

// Every entry is plain ASCII of at most 74 bytes, so 75 bytes hold any entry.
inline constexpr std::size_t kStringEntrySize = 75;

// The English entry (index read as a signed 16-bit number, as callers pass it).
std::string_view en_indstr(std::int32_t list, std::int32_t index);
// French and German tables: empty for every entry.
std::string_view fr_indstr(std::int32_t list);
std::string_view ge_indstr(std::int32_t list);
// The entry in language 'e', 'f' or 'g'; "" for any other language.
std::string_view getindstr(std::int32_t list, std::int32_t index, char language);

// Copies the English entry into dest (NUL-terminated, cut to the buffer) and
// returns dest.data().
char* StringResourceGetString(std::span<char> dest, std::int32_t list, std::int32_t index);
// As above for a caller's buffer of at least kStringEntrySize bytes.
char* StringResourceGetString(char* dest, std::int32_t list, std::int32_t index);

}  // namespace ludmark
