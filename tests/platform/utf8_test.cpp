// UTF-8 as RFC 3629 has it, read one way everywhere: the edges of every
// range of lead and continuation bytes, and a message that names a character.
#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace ludmark::platform {
namespace {

TEST(Utf8, EachSequenceIsWellFormedOrNot) {
    struct Row {
        int line;
        std::string bytes;
        std::size_t length;  // of the character at the start; 0: none starts there
        char32_t codePoint;
    };
    const Row rows[] = {
        {__LINE__, "A", 1, U'A'},
        {__LINE__, std::string(1, '\0'), 1, 0},
        {__LINE__, "\x7F", 1, 0x7F},
        {__LINE__, "\x80", 0, 0},      // a continuation byte alone
        {__LINE__, "\xC0\x80", 0, 0},  // overlong NUL
        {__LINE__, "\xC1\xBF", 0, 0},  // overlong U+007F
        {__LINE__, "\xC2\x80", 2, 0x80},
        {__LINE__, "\xDF\xBF", 2, 0x7FF},
        {__LINE__, "\xC3", 0, 0},          // cut short
        {__LINE__, "\xC3(", 0, 0},         // no continuation
        {__LINE__, "\xE0\x9F\xBF", 0, 0},  // overlong U+07FF
        {__LINE__, "\xE0\xA0\x80", 3, 0x800},
        {__LINE__, "\xED\x9F\xBF", 3, 0xD7FF},
        {__LINE__, "\xED\xA0\x80", 0, 0},  // a surrogate
        {__LINE__, "\xED\xBF\xBF", 0, 0},  // a surrogate
        {__LINE__, "\xEE\x80\x80", 3, 0xE000},
        {__LINE__, "\xEF\xBF\xBF", 3, 0xFFFF},
        {__LINE__, "\xE2\x82", 0, 0},          // cut short
        {__LINE__, "\xF0\x8F\xBF\xBF", 0, 0},  // overlong U+FFFF
        {__LINE__, "\xF0\x90\x80\x80", 4, 0x10000},
        {__LINE__, "\xF4\x8F\xBF\xBF", 4, 0x10FFFF},
        {__LINE__, "\xF4\x90\x80\x80", 0, 0},  // above U+10FFFF
        {__LINE__, "\xF5\x80\x80\x80", 0, 0},
        {__LINE__, "\xFF", 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        char32_t c = 0;
        EXPECT_EQ(decodeUtf8(r.bytes, 0, c), r.length);
        if (r.length) {
            EXPECT_EQ(c, r.codePoint);
        }
        EXPECT_EQ(isValidUtf8(r.bytes), r.length == r.bytes.size());
        // A malformed byte reads as U+FFFD and moves one byte on.
        std::size_t pos = 0;
        EXPECT_EQ(nextUtf8(r.bytes, pos), r.length ? r.codePoint : char32_t{0xFFFD});
        EXPECT_EQ(pos, r.length ? r.length : 1u);
    }
}

TEST(Utf8, AWholeTextDecodesOrNothing) {
    std::u32string out;
    EXPECT_TRUE(decodeUtf8("a\xC3\xA9\xE2\x82\xAC", out));
    EXPECT_EQ(out, U"a\u00E9\u20AC");
    EXPECT_FALSE(decodeUtf8("a\xC3", out));
    EXPECT_TRUE(out.empty());
}

TEST(Utf8, AMessageNamesACharacterWhole) {
    const std::string text = "A\xC3\xA9\xE2\x82\xAC\xC3";
    EXPECT_EQ(utf8CharacterAt(text, 0), "A");
    EXPECT_EQ(utf8CharacterAt(text, 1), "\xC3\xA9");
    EXPECT_EQ(utf8CharacterAt(text, 2), "\\xA9");  // inside a character: the byte by its value
    EXPECT_EQ(utf8CharacterAt(text, 3), "\xE2\x82\xAC");
    EXPECT_EQ(utf8CharacterAt(text, 6), "\\xC3");  // cut short at the end
    EXPECT_EQ(utf8CharacterAt(text, 7), "");
}

}  // namespace
}  // namespace ludmark::platform
