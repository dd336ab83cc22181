// The character set of the text in a two-dimensional symbol.  A reader that
// follows the standards takes the bytes of QR Code, Data Matrix, Aztec and
// PDF417 as ISO 8859-1 unless an ECI says otherwise, while the entry fields
// deliver UTF-8.  So text that is not ASCII is written as ISO 8859-1 where
// every character fits it, else as UTF-8 marked with ECI 26.  The ISO 8859-1
// text carries its own ECI 3 as well: many readers guess the character set
// of unmarked bytes (zxing-cpp reads "\xE4\xE4" as one GB 2312 character, not
// as two "a" with umlaut), and the designator settles it.
#pragma once

#include <string>
#include <string_view>

namespace ludmark {

// The ECI assignment numbers of ISO 8859-1 and UTF-8.
inline constexpr int kEciLatin1 = 3;
inline constexpr int kEciUtf8 = 26;

struct EciText {
    std::string bytes;  // what the symbol carries
    int eci = 0;        // the ECI to write in front, 0 none (ASCII: every character set agrees)
};

// ASCII, and bytes that are not well-formed UTF-8 (bytes typed by number),
// stay as they are with no ECI; UTF-8 whose every character is below U+0100
// becomes ISO 8859-1 with ECI 3; any other UTF-8 stays UTF-8 with ECI 26.
EciText eciText(std::string_view data);

}  // namespace ludmark
