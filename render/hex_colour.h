// Colours written as hexadecimal text, as the theme files give them: "#RGB",
// "#ARGB", "#RRGGBB" or "#AARRGGBB" (alpha first when present).
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace ludmark {

// A colour of the device RGB space, each component 0.0 to 1.0.
struct DeviceRgbColour {
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    double alpha = 1.0;

    friend bool operator==(const DeviceRgbColour&, const DeviceRgbColour&) = default;
};

// Every '#' removed and the rest upper-cased; then by the number of characters
// left: 3 RGB, 4 ARGB (each digit standing for itself doubled), 6 RRGGBB,
// 8 AARRGGBB, alpha 1 when not given.  Any other length gives no colour.
std::optional<DeviceRgbColour> colorWithHexString(std::string_view text);

// One component from the characters start .. start + length - 1 of text
// (written twice when length is not 2), read as a hexadecimal number up to
// the first character that is no hexadecimal digit, divided by 255.  A pair
// that does not begin with a hexadecimal digit gives 0.
double colorComponentFrom(std::u32string_view text, std::size_t start, std::size_t length);

}  // namespace ludmark
