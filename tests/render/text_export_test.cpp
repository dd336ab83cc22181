// The Unicode glyph-text export: UTF-16 big-endian with a byte-order mark,
// CR as CR LF, the ending NUL kept; 128..255 by Apple's Mac OS Roman table.
#include "render/text_export.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "symbology/core/design_state.h"
#include "symbology/core/glyph_string.h"
#include "tests/support/design_fixture.h"
#include "tests/support/test_symbol.h"

namespace ludmark {
namespace {

std::vector<int> bytesOf(const std::string& s) {
    std::vector<int> out;
    for (unsigned char c : s) out.push_back(c);
    return out;
}

std::string convert(std::string_view glyphs) {
    return macRomanToUtf16BE({reinterpret_cast<const unsigned char*>(glyphs.data()), glyphs.size()});
}

TEST(TextExport, Utf16BigEndianForms) {
    struct Row {
        const char* name;
        std::string in;
        std::vector<int> out;
    } rows[] = {
        {"A CR B", "A\rB", {0xFE, 0xFF, 0x00, 0x41, 0x00, 0x0D, 0x00, 0x0A, 0x00, 0x42, 0x00, 0x00}},
        {"empty", "", {0xFE, 0xFF, 0x00, 0x00}},
        {"0x80 and 0xF3", "\x80\xF3", {0xFE, 0xFF, 0x00, 0xC4, 0x00, 0xDB, 0x00, 0x00}},
        {"DEL and low controls",
         std::string("\x7F\x01\x0C", 3),
         {0xFE, 0xFF, 0x00, 0x7F, 0x00, 0x01, 0x00, 0x0C, 0x00, 0x00}},
        {"NUL inside", std::string("\0", 1), {0xFE, 0xFF, 0x00, 0x00, 0x00, 0x00}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(bytesOf(convert(r.in)), r.out);
    }
}

// Entries of Apple's published MAC OS ROMAN to Unicode table (the version
// with the euro sign at 0xDB).
TEST(TextExport, MacRomanHighHalf) {
    struct Row {
        unsigned char mac;
        char16_t unicode;
    } rows[] = {
        {0x80, 0x00C4}, {0x8E, 0x00E9}, {0xA0, 0x2020}, {0xA5, 0x2022}, {0xA9, 0x00A9}, {0xAD, 0x2260},
        {0xBD, 0x03A9}, {0xC6, 0x2206}, {0xC9, 0x2026}, {0xCA, 0x00A0}, {0xD0, 0x2013}, {0xD2, 0x201C},
        {0xDB, 0x20AC}, {0xDE, 0xFB01}, {0xF0, 0xF8FF}, {0xF3, 0x00DB}, {0xF5, 0x0131}, {0xFF, 0x02C7},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.mac));
        const std::string out = convert(std::string(1, static_cast<char>(r.mac)));
        ASSERT_EQ(out.size(), 6u);
        EXPECT_EQ(static_cast<unsigned char>(out[2]), r.unicode >> 8);
        EXPECT_EQ(static_cast<unsigned char>(out[3]), r.unicode & 0xFF);
    }
}

class TextExportInPlace : public test::DesignFixture {};

TEST_F(TextExportInPlace, ConvertsTheGlyphStringAndItsLength) {
    std::memcpy(gSymbol.chNum, "A\rB", 4);
    gSymbol.cu_len = 3;
    ASSERT_TRUE(MACtoMacRomanUnicode(gSymbol));
    EXPECT_EQ(gSymbol.cu_len, 12);
    EXPECT_EQ(bytesOf(std::string(reinterpret_cast<char*>(gSymbol.chNum), 12)),
              (std::vector<int>{0xFE, 0xFF, 0x00, 0x41, 0x00, 0x0D, 0x00, 0x0A, 0x00, 0x42, 0x00, 0x00}));
}

// The largest glyph strings double in size: the buffer cannot hold them, so
// the glyph string stays as it is and nothing is cut.
TEST_F(TextExportInPlace, TooLargeForTheGlyphBufferIsLeftWhole) {
    const std::int64_t n = static_cast<std::int64_t>(kGlyphCapacity) - 1;
    std::memset(gSymbol.chNum, '\r', static_cast<std::size_t>(n));
    gSymbol.chNum[n] = 0;
    gSymbol.cu_len = n;
    EXPECT_FALSE(MACtoMacRomanUnicode(gSymbol));
    EXPECT_EQ(gSymbol.cu_len, n);
    EXPECT_EQ(gSymbol.chNum[0], '\r');
    const std::string whole =
        convert({reinterpret_cast<const char*>(gSymbol.chNum), static_cast<std::size_t>(n)});
    EXPECT_EQ(whole.size(), static_cast<std::size_t>(2 + 4 * n + 2));
}

}  // namespace
}  // namespace ludmark
