// The character set of the text in a two-dimensional symbol.  A reader that
// follows the standards takes the bytes of QR Code, Data Matrix, Aztec and
// PDF417 as ISO 8859-1 unless an ECI says otherwise, while the entry fields
// deliver UTF-8.  So text that is not ASCII is written as ISO 8859-1 where
// every character fits it, else as UTF-8 marked with ECI 26.
#pragma once

#include <string>
#include <string_view>

namespace ludmark {

// The ECI assignment number of UTF-8.
inline constexpr int kEciUtf8 = 26;

struct EciText {
    std::string bytes;  // what the symbol carries
    int eci = 0;        // 0: no ECI (the symbology's default, ISO 8859-1)
};

// ASCII, and bytes that are not well-formed UTF-8 (bytes typed by number),
// stay as they are with no ECI; UTF-8 whose every character is below U+0100
// becomes ISO 8859-1; any other UTF-8 stays UTF-8 with ECI 26.
EciText eciText(std::string_view data);

}  // namespace ludmark
