#include "platform/diagnostics.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/recorded_notes.h"

namespace ludmark::platform {
namespace {

TEST(Diagnostics, OnlyAValueOtherThanEmptyOrZeroTurnsTheNotesOn) {
    const struct {
        const char* value;
        bool wanted;
    } rows[] = {{nullptr, false}, {"", false}, {"0", false}, {"1", true}, {"yes", true}, {"00", true}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.value ? r.value : "(unset)");
        EXPECT_EQ(diagnosticsWanted(r.value), r.wanted);
    }
}

// An installed service gets each note as it was written; nothing reaches
// standard error.
TEST(Diagnostics, NotesGoToTheInstalledServiceOnly) {
    test::RecordedNotes notes;
    testing::internal::CaptureStderr();
    diagnostic("data error");
    diagnostic("illegal character in 2D data = '\\x0A'");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(notes.take(), "data error\nillegal character in 2D data = '\\x0A'\n");
}

TEST(Diagnostics, AMessageQuotesTheCharacterAsTheUserCanReadIt) {
    const struct {
        const char* name;
        std::string text;
        std::size_t pos;
        std::string quoted;
    } rows[] = {
        {"printable", "A$B", 1, "\"$\""},
        {"blank", "A B", 1, "\" \""},
        {"backslash", "A\\B", 1, "\"\\\""},
        {"UTF-8 whole", "A\xC3\xA9", 1, "\"\xC3\xA9\""},
        {"four-byte UTF-8", "\xF0\x9F\x98\x80", 0, "\"\xF0\x9F\x98\x80\""},
        {"byte that starts no character", "A\xFF", 1, "\"\\xFF\""},
        {"inside a character", "A\xC3\xA9", 2, "\"\\xA9\""},
        {"cut short", "A\xE2\x82", 1, "\"\\xE2\""},
        {"NUL", std::string("A\0B", 3), 1, "\"\\x00\""},
        {"SOH", "A\x01", 1, "\"\\x01\""},
        {"tab", "A\tB", 1, "\"\\x09\" (tab)"},
        {"line feed", "A\nB", 1, "\"\\x0A\" (line feed)"},
        {"vertical tab", "A\vB", 1, "\"\\x0B\""},
        {"carriage return", "A\rB", 1, "\"\\x0D\" (carriage return)"},
        {"escape", "\x1B", 0, "\"\\x1B\" (escape)"},
        {"unit separator", "\x1F", 0, "\"\\x1F\""},
        {"delete", "A\x7F", 1, "\"\\x7F\" (delete)"},
        {"line separator", "A\u2028B", 1, "\"\\u{2028}\" (line separator)"},
        {"right-to-left override", "\u202e1", 0, "\"\\u{202E}\" (right-to-left override)"},
        {"zero width space", "A\u200bB", 1, "\"\\u{200B}\" (zero width space)"},
        {"byte order mark", "\ufeff", 0, "\"\\u{FEFF}\" (zero width no-break space)"},
        {"past the end", "AB", 2, ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(quotedCharacterAt(r.text, r.pos), r.quoted);
    }
}

TEST(Diagnostics, OneLineShowsEveryControlByte) {
    std::string all;
    for (int b = 0; b < 32; ++b) all += static_cast<char>(b);
    all += "\x7F A\xC3\xA9";
    std::string expected;
    for (int b = 0; b < 32; ++b) {
        static constexpr char kHex[] = "0123456789ABCDEF";
        expected += std::string("\\x") + kHex[b >> 4] + kHex[b & 15];
    }
    expected += "\\x7F A\xC3\xA9";
    EXPECT_EQ(oneLine(all), expected);
    EXPECT_EQ(oneLine(""), "");
}

}  // namespace
}  // namespace ludmark::platform
