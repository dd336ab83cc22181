// UTF-8 as RFC 3629 has it, read one way everywhere: the edges of every
// range of lead and continuation bytes, and a message that names a character.
#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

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

// A long text a message quotes is cut where a character ends, and says so.
TEST(Utf8, AMessageExcerptEndsBetweenCharacters) {
    const struct {
        const char* name;
        std::string text;
        std::size_t maxBytes;
        std::string excerpt;
    } rows[] = {
        {"short enough", "abc", 3, "abc"},
        {"one byte over", "abcd", 3, "abc..."},
        {"empty", "", 0, ""},
        {"nothing fits", "abc", 0, "..."},
        {"a two-byte character at the edge", "a\u00e9b", 2, "a..."},
        {"a two-byte character that fits", "a\u00e9b", 3, "a\u00e9..."},
        {"an override cut after its first byte", "\u202e\u202e", 4, "\u202e..."},
        {"an override cut after its second byte", "\u202e\u202e", 5, "\u202e..."},
        {"a four-byte character", "\U0001F600\U0001F600", 7, "\U0001F600..."},
        {"nothing before a cut character", "\U0001F600", 3, "..."},
        {"a malformed byte is a byte",
         "a\xFF"
         "b",
         2, "a\xFF..."},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string e = messageExcerpt(r.text, r.maxBytes);
        EXPECT_EQ(e, r.excerpt);
        EXPECT_LE(e.size(), r.maxBytes + 3);
    }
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

// The invisible characters that break a line for a reader that splits on
// Unicode line ends, turn the rest of it around or show nothing at all
// (the zero width characters): found whole, named, and
// shown as escapes; a byte that starts no character shows as \xHH, so that
// the line is well-formed UTF-8; everything else is left alone.
TEST(Utf8, LineSeparatorsAndDirectionControlsShowAsEscapes) {
    struct Row {
        const char* name;
        std::string text;
        std::size_t pos;
        std::size_t length;   // of the format character there, 0 for none
        std::string visible;  // visibleText of the whole text
    } rows[] = {
        {"line separator", "A\u2028B", 1, 3, "A\\u{2028}B"},
        {"paragraph separator", "\u2029", 0, 3, "\\u{2029}"},
        {"next line", "A\u0085", 1, 2, "A\\u{0085}"},
        {"a C1 control", "A\u009bB", 1, 2, "A\\u{009B}B"},
        {"the first C1 control", "\u0080", 0, 2, "\\u{0080}"},
        {"the last C1 control", "\u009f", 0, 2, "\\u{009F}"},
        {"no-break space is no control", "\u00a0", 0, 0, "\u00a0"},
        {"right-to-left override", "\u202e123", 0, 3, "\\u{202E}123"},
        {"left-to-right mark", "x\u200e", 1, 3, "x\\u{200E}"},
        {"Arabic letter mark", "\u061c", 0, 2, "\\u{061C}"},
        {"first strong isolate", "\u2068a\u2069", 0, 3, "\\u{2068}a\\u{2069}"},
        {"a control byte beside one", "\t\u202a", 0, 0, "\\x09\\u{202A}"},
        {"zero width space", "a\u200bb", 1, 3, "a\\u{200B}b"},
        {"zero width joiner", "\u200d", 0, 3, "\\u{200D}"},
        {"word joiner", "1\u2060", 1, 3, "1\\u{2060}"},
        {"invisible plus, the last of its run", "\u2064", 0, 3, "\\u{2064}"},
        {"byte order mark", "\ufeffA", 0, 3, "\\u{FEFF}A"},
        {"hair space shows as a gap", "a\u200ab", 1, 0, "a\u200ab"},
        {"unassigned after invisible plus", "\u2065", 0, 0, "\u2065"},
        {"hyphen after the marks", "\u2010", 0, 0, "\u2010"},
        {"a cut separator is no character", "A\xE2\x80", 1, 0, "A\\xE2\\x80"},
        {"a cut override before a whole one", "\xE2\x80\u202e", 0, 0, "\\xE2\\x80\\u{202E}"},
        {"a byte that is no UTF-8", "Gr\xFC\xDF", 2, 0, "Gr\\xFC\\xDF"},
        {"a surrogate", "\xED\xA0\x80", 0, 0, "\\xED\\xA0\\x80"},
        {"an emoji stays whole", "\U0001F600!", 0, 0, "\U0001F600!"},
        {"plain UTF-8", "Gr\u00fc\u00df", 2, 0, "Gr\u00fc\u00df"},
        // The noncharacters: the block U+FDD0 to U+FDEF and the last two of every plane.
        {"the first noncharacter of the block", "A\ufdd0", 1, 3, "A\\u{FDD0}"},
        {"the last of the block", "\ufdef", 0, 3, "\\u{FDEF}"},
        {"a letter before the block", "\ufdcf", 0, 0, "\ufdcf"},
        {"a letter after it", "\ufdf0", 0, 0, "\ufdf0"},
        {"a byte order mark turned around", "\ufffe12", 0, 3, "\\u{FFFE}12"},
        {"the last of the first plane", "\uffff", 0, 3, "\\u{FFFF}"},
        {"the replacement character shows", "\ufffd", 0, 0, "\ufffd"},
        {"the last two of plane 1", "\U0001fffe\U0001ffff", 4, 4, "\\u{1FFFE}\\u{1FFFF}"},
        {"the last code point", "x\U0010ffff", 1, 4, "x\\u{10FFFF}"},
        {"a character of plane 16", "\U0010fffd", 0, 0, "\U0010fffd"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(formatCharacterLength(r.text, r.pos), r.length);
        EXPECT_EQ(visibleText(r.text), r.visible);
    }
    EXPECT_EQ(formatCharacterName(0x2028), "line separator");
    EXPECT_EQ(formatCharacterName(0x202E), "right-to-left override");
    EXPECT_EQ(formatCharacterName(U'A'), "");
    EXPECT_EQ(formatCharacterName(0x9B), "control character");
    EXPECT_EQ(formatCharacterName(0x85), "next line");
    // The zero width characters by their Unicode names, as the others.
    const std::pair<char32_t, std::string_view> names[] = {
        {0x200B, "zero width space"},  {0x200C, "zero width non-joiner"},
        {0x200D, "zero width joiner"}, {0x200F, "right-to-left mark"},
        {0x2060, "word joiner"},       {0x2061, "function application"},
        {0x2062, "invisible times"},   {0x2063, "invisible separator"},
        {0x2064, "invisible plus"},    {0xFEFF, "zero width no-break space"},
    };
    for (const auto& [codePoint, name] : names) EXPECT_EQ(formatCharacterName(codePoint), name);
    for (const char32_t c : {0xFDD0, 0xFDEF, 0xFFFE, 0xFFFF, 0x2FFFE, 0x10FFFF})
        EXPECT_EQ(formatCharacterName(c), "noncharacter");
    EXPECT_EQ(formatCharacterEscape(0xFEFF), "\\u{FEFF}");
    EXPECT_EQ(formatCharacterEscape(0x2029), "\\u{2029}");
    EXPECT_EQ(formatCharacterEscape(0x85), "\\u{0085}");
}

// A window's message keeps its line ends, tabs and other characters; only the
// format characters become escapes.
TEST(Utf8, WindowMessagesShowOnlyFormatCharactersAsEscapes) {
    EXPECT_EQ(formatCharactersShown("A\r\tB\u202eC\u2028\u00fc\U0001F600"),
              "A\r\tB\\u{202E}C\\u{2028}\u00fc\U0001F600");
    EXPECT_EQ(formatCharactersShown("\ufeff"), "\\u{FEFF}");
    EXPECT_EQ(formatCharactersShown("A\ufffe\nB"), "A\\u{FFFE}\nB");
    EXPECT_EQ(formatCharactersShown(""), "");
}

}  // namespace
}  // namespace ludmark::platform
