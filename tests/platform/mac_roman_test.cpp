// Mac Roman to and from UTF-8, checked against characters of the published
// Mac OS Roman mapping (Unicode Consortium, ROMAN.TXT).
#include "platform/mac_roman.h"

#include <gtest/gtest.h>

#include <string>

namespace ludmark::platform {
namespace {

TEST(MacRoman, KnownBytes) {
    struct Case {
        unsigned char byte;
        char32_t unicode;
    };
    const Case cases[] = {
        {0x41, U'A'},   {0x7F, 0x7F},   {0x80, 0x00C4},  // A diaeresis
        {0x8E, 0x00E9}, {0xA3, 0x00A3}, {0xA5, 0x2022},  // e acute, pound, bullet
        {0xAA, 0x2122}, {0xC2, 0x00AC}, {0xCA, 0x00A0},  // trade mark, not sign, no-break space
        {0xD2, 0x201C}, {0xDB, 0x20AC}, {0xDE, 0xFB01},  // left double quote, euro, fi ligature
        {0xF0, 0xF8FF}, {0xF5, 0x0131}, {0xFF, 0x02C7},  // the private-use apple, dotless i, caron
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.byte));
        EXPECT_EQ(macRomanToUnicode(c.byte), c.unicode);
        unsigned char back = 0;
        ASSERT_TRUE(unicodeToMacRoman(c.unicode, back));
        EXPECT_EQ(back, c.byte);
    }
}

TEST(MacRoman, EveryByteRoundTrips) {
    std::string all;
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(utf8ToMacRoman(macRomanToUtf8(all)), all);
}

TEST(MacRoman, Utf8Texts) {
    EXPECT_EQ(macRomanToUtf8("Caf\x8E \xA3"
                             "5"),
              "Caf\xC3\xA9 \xC2\xA3"
              "5");
    EXPECT_EQ(utf8ToMacRoman("Caf\xC3\xA9"), "Caf\x8E");
    EXPECT_EQ(utf8ToMacRoman("\xE2\x82\xAC"), "\xDB");
    // Characters Mac Roman lacks, and malformed bytes, become the replacement.
    EXPECT_EQ(utf8ToMacRoman("\xD0\x96x"), "?x");  // Cyrillic Zhe
    EXPECT_EQ(utf8ToMacRoman("a\xFF"
                             "b",
                             '_'),
              "a_b");                             // not UTF-8
    EXPECT_EQ(utf8ToMacRoman("\xC2"), "?");       // cut sequence
    EXPECT_EQ(utf8ToMacRoman("\xC0\xAF"), "??");  // overlong '/'
}

TEST(MacRoman, PrefixNeverEndsInsideACharacter) {
    const std::string text =
        "ab\xE2\x82\xAC"
        "c";  // "ab€c"
    EXPECT_EQ(utf8PrefixLength(text, 10), text.size());
    EXPECT_EQ(utf8PrefixLength(text, 5), 5u);
    EXPECT_EQ(utf8PrefixLength(text, 4), 2u);
    EXPECT_EQ(utf8PrefixLength(text, 3), 2u);
    EXPECT_EQ(utf8PrefixLength(text, 0), 0u);
}

}  // namespace
}  // namespace ludmark::platform
