// The make event's properties: a record of four-character keys with text
// values ('type', 'PBTK', 'COLR', 'Psiz', 'bHEI', 'bBwr', 'bImp', 'bOpt',
// 'bSav', 'bTat', 'pnam', 'padd'), applied to the design from the last to the first so
// that the first occurrence of a key wins.  Keys and words outside the tables
// are ignored without a message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ludmark {

// A property value holds at most this many bytes; a longer one is skipped.
inline constexpr std::size_t kPropertyValueMax = 2047;
// The add-on (or option) text holds at most this many bytes; more is cut.
inline constexpr std::size_t kAddOnMax = 254;
// The key that sets the add-on (or option) text by itself, '|' and all.
inline constexpr std::string_view kAddOnKey = "padd";

// A 'pnam' value taken apart: the data before the first '|' that no
// backslash escapes (escapes kept for the build), and the add-on text after
// it, when there is such a '|'.
struct DataParts {
    std::string_view data;
    std::optional<std::string_view> addOn;
};
DataParts splitData(std::string_view text);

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
// Whether a colour value gives percentages rather than a spot colour's name:
// it starts with a digit, or every one of its blank-separated fields (one at
// least) is written as a number of some form: signs, then digits, points and
// exponents ("+10", "-.5", "1e1") or "inf", "infinity", "nan" in any case.
// A digit is a decimal digit of any script ("\uFF11\uFF10", full-width 10;
// Arabic-Indic, Devanagari ...), full-width signs, point and 'e' count as
// theirs, and no-break and ideographic spaces separate fields too.  Such a
// value names no colour of any library; it is judged as numbers, where only
// ASCII digits are taken (any other form is refused), never taken as a name.
bool colourGivesPercentages(std::string_view text);
// One option item (a PString).
void extractOption(const unsigned char* item);

// The option words, as extractOption recognises them.
enum class OptionWord {
    Unknown,
    Box,
    ThinBox,
    NoHumans,
    HGauges,
    Parallels,
    ThinParallels,
    FlushBars,
    LineAboveHumans,
    EndBars,
    Trans,
    LightInd,
    NoMargins,
    StripCodeType,
    StripFileType,
    CutMarks,
    OneLine,
    Def,
    // the words with a value
    ExMarg,
    Inset,
    Font,
    FSize,
    Fold,
    Line,
    Baseline,
};
struct OptionItem {
    OptionWord word = OptionWord::Unknown;
    std::string_view value;  // the value of a word with a value (a view into the item)
};
// Recognises one option item: words without a value whole, then the words
// with a value by their characters after the first.
OptionItem classifyOption(std::string_view item);
// Cuts an option list into its items as parseOptions does, calling
// each(item, rawLength) with the item (a PString, cut to 254 bytes) and the
// number of bytes it took in the list before any cut.
void forEachOptionItem(std::string_view text,
                       const std::function<void(const unsigned char* item, std::int64_t rawLength)>& each);

// The text size (FSize=) an option list sets as parseOptions sets it (the
// last such item); none when it sets none.
std::optional<std::int32_t> optionTextSize(std::string_view options);

// The export words of 'bSav', in table order.
std::span<const std::string_view> fileTypeWordList();
// An import value split as parseImport splits it: the word's table prefix
// ("tabs", "comm", "merg", "basi", "quot"; empty when none), the path and the text of
// the numbers (the last five comma-separated items, when there are five).
struct ImportParts {
    std::string_view prefix;
    std::string_view path;
    std::string_view numbers;
};
ImportParts splitImport(std::string_view text);
// The folder path that a folder value ('bTat', the option Fold) names, in
// POSIX form (a path with ':' and no leading '/' is a classic path).
std::string folderPathOf(std::string_view path);

// Copies text[start..] into out (a PString, 256 bytes): always the first
// character, then each following one until stop, CR, NUL or '>'; returns the
// position of that character.
std::int64_t GetToChar(unsigned char* out, std::string_view text, std::int64_t start, char stop);
// 0 when characters 1 .. n - 1 of text equal those of word (character 0 is
// not compared), else 1.
int compareNstr(std::string_view word, std::string_view text, std::int64_t n);

}  // namespace ludmark
