// What the command line holds a make event to before it runs it: every
// number within its range, every word from its table, every code-type name
// known, and data no longer than a fixed-length code type takes.  The event's
// own parsers (make_event.h) stay tolerant, as other callers expect; these
// refusals are for a person typing a command, who is told what is wrong
// instead of getting some other code or a broken file.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace ludmark {

// One number of the make event with the range the command line accepts.
struct MakeNumberRange {
    std::string_view name;  // as a user names it: "--size (Psiz)", "--options Inset"
    bool whole;             // a whole number (decimal digits, leading zeros and all), else a decimal number
    double low, high;       // inclusive
    std::string_view unit;  // e.g. "percent"; empty for counts
};
// Every range, in the order of the help text.
std::span<const MakeNumberRange> makeNumberRanges();
// The range in words: "a whole number from 0 to 50 (points)".
std::string rangeText(const MakeNumberRange& range);

// Why the value of property key cannot be taken as it stands (a number
// outside its range or no number, an export, option or import word outside
// its table, an unknown code-type name, an option item the list would cut),
// as a one-line message; empty when it can.  Keys outside the table are
// not judged here.
std::string refusePropertyValue(std::string_view key, std::string_view value);

// After the event's properties are applied (ds.code, ds.variation1, ds.gglen,
// ds.nCheck, ds.TeF set): data one character longer than the code type's
// fixed length whose last character is the type's check character as typed.  A wrong one
// gives the message naming the right one; a right one sets `taken` (the data
// may be cut to the length: the code is the one made without it).  Empty and
// `taken` false for other data and for types the build checks itself.
std::string typedCheckRefusal(bool& taken);

// text with every control byte (below 32, and 127) written as \xHH, two
// upper-case hexadecimal digits ("\x0B" for a vertical tab), so that a
// message quoting what was typed shows it whole on one line; a line or
// paragraph separator or bidirectional control as \u{2028} (it would break
// the line or turn it around).  Other bytes, those of UTF-8 characters among
// them, stay as they are.
std::string visibleControls(std::string_view text);

// The known code-type name a mistyped one most likely means (the same letters
// and digits, ignoring case, blanks, control bytes, '-' and '_'), or
// empty.
std::string nearCodeTypeName(std::string_view name);

}  // namespace ludmark
