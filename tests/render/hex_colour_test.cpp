// Hexadecimal colour texts: the four layouts, '#' anywhere, case, the lengths
// that give no colour, and components that are not hexadecimal.
#include "render/hex_colour.h"

#include <gtest/gtest.h>

#include <optional>

namespace ludmark {
namespace {

TEST(HexColour, Layouts) {
    struct Row {
        int line;
        const char* text;
        std::optional<DeviceRgbColour> colour;
    } rows[] = {
        {__LINE__, "#FFF", DeviceRgbColour{1, 1, 1, 1}},
        {__LINE__, "FFFFFF", DeviceRgbColour{1, 1, 1, 1}},
        {__LINE__, "#80FF0000", DeviceRgbColour{1, 0, 0, 128 / 255.0}},
        {__LINE__, "8F00", DeviceRgbColour{1, 0, 0, 136 / 255.0}},
        {__LINE__, "ff8000", DeviceRgbColour{1, 128 / 255.0, 0, 1}},
        {__LINE__, "FF8000", DeviceRgbColour{1, 128 / 255.0, 0, 1}},
        {__LINE__, "#12#3456", DeviceRgbColour{0x12 / 255.0, 0x34 / 255.0, 0x56 / 255.0, 1}},
        {__LINE__, "#1a2", DeviceRgbColour{0x11 / 255.0, 0xAA / 255.0, 0x22 / 255.0, 1}},
        {__LINE__, "##0##1##2##", DeviceRgbColour{0, 0x11 / 255.0, 0x22 / 255.0, 1}},
        // Not hexadecimal: digits are read up to the first that is none; a
        // pair that begins with none is 0.
        {__LINE__, "#G0FF00", DeviceRgbColour{0, 1, 0, 1}},
        {__LINE__, "#1GFF00", DeviceRgbColour{1 / 255.0, 1, 0, 1}},
        {__LINE__, "# FF", DeviceRgbColour{0, 1, 1, 1}},
        {__LINE__, "\u00C4BC", DeviceRgbColour{0, 0xBB / 255.0, 0xCC / 255.0, 1}},  // three characters
        {__LINE__, "#FFFFF", std::nullopt},
        {__LINE__, "FFFFFFF", std::nullopt},
        {__LINE__, "#", std::nullopt},
        {__LINE__, "", std::nullopt},
        {__LINE__, "FF", std::nullopt},
        {__LINE__, "#FFFFFFFFF", std::nullopt},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        const std::optional<DeviceRgbColour> got = colorWithHexString(r.text);
        ASSERT_EQ(got.has_value(), r.colour.has_value());
        if (!got) continue;
        EXPECT_DOUBLE_EQ(got->red, r.colour->red);
        EXPECT_DOUBLE_EQ(got->green, r.colour->green);
        EXPECT_DOUBLE_EQ(got->blue, r.colour->blue);
        EXPECT_DOUBLE_EQ(got->alpha, r.colour->alpha);
    }
}

TEST(HexColour, OneComponent) {
    EXPECT_DOUBLE_EQ(colorComponentFrom(U"80FF", 0, 2), 128 / 255.0);
    EXPECT_DOUBLE_EQ(colorComponentFrom(U"80FF", 2, 1), 1.0);  // F written twice
    EXPECT_DOUBLE_EQ(colorComponentFrom(U"80FF", 9, 2), 0.0);  // beyond the text
}

}  // namespace
}  // namespace ludmark
