// The make event's properties: a record of four-character keys with text
// values ('type', 'PBTK', 'COLR', 'Psiz', 'bHEI', 'bBwr', 'bImp', 'bOpt',
// 'bSav', 'bTat', 'pnam'), applied to the design from the last to the first so
// that the first occurrence of a key wins.  Keys and words outside the tables
// are ignored without a message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ludmark {

// A property value holds at most this many bytes; a longer one is skipped.
inline constexpr std::size_t kPropertyValueMax = 2047;

struct MakeProperty {
    std::string key;    // four characters, e.g. "pnam"
    std::string value;  // UTF-8 text
};
using MakeRecord = std::vector<MakeProperty>;
// One make event: its parameters, each a record.
struct MakeEvent {
    std::vector<MakeRecord> parameters;
};

// Walks the parameters from the last to the first.  Returns 0.
int ConvertDescription(const MakeEvent& event);
// Walks the record's items from the last to the first: local = 0, then
// SetProperty for each value of at most kPropertyValueMax bytes.  Returns 0.
int ConvertDescriptionInternal(const MakeRecord& record);
// Applies one property.  Returns 0.
int SetProperty(std::string_view key, std::string_view text);

// The parsers of the property values.
void parseFileType(std::string_view word);
void parseSaveType(std::string_view path);
void parseImport(std::string_view text);
void parseOptions(std::string_view text);
void parseColour(std::string_view text, std::int32_t mode);
// One option item (a PString).
void extractOption(const unsigned char* item);

// Copies text[start..] into out (a PString, 256 bytes): always the first
// character, then each following one until stop, CR, NUL or '>'; returns the
// position of that character.
std::int64_t GetToChar(unsigned char* out, std::string_view text, std::int64_t start, char stop);
// 0 when characters 1 .. n - 1 of text equal those of word (character 0 is
// not compared), else 1.
int compareNstr(std::string_view word, std::string_view text, std::int64_t n);

}  // namespace ludmark
