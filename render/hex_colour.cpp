#include "render/hex_colour.h"

#include <string>

#include "platform/mac_roman.h"

namespace ludmark {

namespace {

int hexValue(char32_t c) {
    if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
    if (c >= U'A' && c <= U'F') return static_cast<int>(c - U'A') + 10;
    if (c >= U'a' && c <= U'f') return static_cast<int>(c - U'a') + 10;
    return -1;
}

}  // namespace

double colorComponentFrom(std::u32string_view text, std::size_t start, std::size_t length) {
    if (start >= text.size()) return 0.0;
    std::u32string digits(text.substr(start, length));
    if (length != 2) digits += digits;
    // Digits are read up to the first character that is none.
    unsigned value = 0;
    for (const char32_t c : digits) {
        const int v = hexValue(c);
        if (v < 0) break;
        value = value * 16 + static_cast<unsigned>(v);
    }
    return value / 255.0;
}

std::optional<DeviceRgbColour> colorWithHexString(std::string_view text) {
    std::u32string s;
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t c = platform::nextUtf8(text, pos);
        if (c == U'#') continue;
        if (c >= U'a' && c <= U'z') c -= 32;
        s += c;
    }
    DeviceRgbColour colour;
    switch (s.size()) {
        case 3:
            colour = {colorComponentFrom(s, 0, 1), colorComponentFrom(s, 1, 1), colorComponentFrom(s, 2, 1), 1.0};
            break;
        case 4:
            colour = {colorComponentFrom(s, 1, 1), colorComponentFrom(s, 2, 1), colorComponentFrom(s, 3, 1),
                      colorComponentFrom(s, 0, 1)};
            break;
        case 6:
            colour = {colorComponentFrom(s, 0, 2), colorComponentFrom(s, 2, 2), colorComponentFrom(s, 4, 2), 1.0};
            break;
        case 8:
            colour = {colorComponentFrom(s, 2, 2), colorComponentFrom(s, 4, 2), colorComponentFrom(s, 6, 2),
                      colorComponentFrom(s, 0, 2)};
            break;
        default: return std::nullopt;
    }
    return colour;
}

}  // namespace ludmark
