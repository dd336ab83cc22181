// Clipboard glyph text through a recording clipboard: the rows, the font by
// code type, the Mac Roman mapping, the cut at the length or a NUL, the rich
// text, and the refusal when there is no clipboard.
#include "render/clipboard_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/clipboard.h"
#include "render/export.h"
#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "symbology/core/glyph_string.h"
#include "tests/support/design_fixture.h"
#include "tests/support/service_helpers.h"
#include "tests/support/test_symbol.h"

namespace ludmark {
namespace {

namespace fs = std::filesystem;

class RecordingClipboard final : public platform::Clipboard {
   public:
    void replaceWith(const platform::StyledText& styled) override { copies.push_back(styled); }
    std::vector<platform::StyledText> copies;
};

class ClipboardText : public test::PromptedDesignFixture {
   protected:
    void SetUp() override {
        PromptedDesignFixture::SetUp();
        useBoard_.emplace(test::servicesWith(&Services::clipboard, &board_));
    }
    void TearDown() override {
        useBoard_.reset();
        PromptedDesignFixture::TearDown();
    }
    void setGlyphs(std::string_view g) {
        std::memcpy(gSymbol.chNum, g.data(), g.size());
        gSymbol.chNum[g.size()] = 0;
        gSymbol.cu_len = static_cast<std::int64_t>(g.size());
    }
    RecordingClipboard board_;
    std::optional<ScopedServices> useBoard_;
};

TEST_F(ClipboardText, RowsFontAndMacRoman) {
    struct Row {
        int line;
        std::int32_t code;
        std::string glyphs;
        std::string text;  // UTF-8
        const char* font;
    } rows[] = {
        {__LINE__, 5, "AB\rCD\r", "AB\rCD\r", "LudmarkAB"},
        {__LINE__, 0, "\xBE\xBE;\xC4", "\u00E6\u00E6;\u0192", "LudmarkAB"},
        // Mac OS Roman: 80 A, A5 bullet, D0 en dash, FF caron.
        {__LINE__, 37, "\x80\xA5\xD0\xFF", "\u00C4\u2022\u2013\u02C7", "LudmarkAB"},
        {__LINE__, 38, "ab\rcd", "ab\rcd", "Datamatrix"},
        {__LINE__, 40, "x", "x", "Datamatrix"},
        {__LINE__, 44, "x", "x", "Datamatrix"},
        {__LINE__, 45, "x", "x", "Datamatrix"},
        {__LINE__, 43, "x", "x", "LudmarkAB"},
        {__LINE__, 39, "x", "x", "LudmarkAB"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        ds.code = r.code;
        ASSERT_TRUE(copyGlyphText(r.glyphs));
        const platform::StyledText& got = board_.copies.back();
        EXPECT_EQ(got.text, r.text);
        EXPECT_EQ(got.fontName, r.font);
        EXPECT_EQ(got.pointSize, 10.0);
        EXPECT_TRUE(got.leftAligned);
        EXPECT_EQ(got.lineSpacing, 0.0);
    }
}

TEST_F(ClipboardText, TextEndsAtItsLengthOrFirstNul) {
    const unsigned char bytes[] = "ABC\0DEF";
    struct Row {
        std::uint64_t length;
        std::string text;
    } rows[] = {{7, "ABC"}, {2, "AB"}, {0, ""}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.length);
        TECopy2(bytes, r.length);
        EXPECT_EQ(board_.copies.back().text, r.text);
    }
    // A length of 0 still replaces the clipboard's content (with an empty text).
    EXPECT_EQ(board_.copies.size(), 3u);
}

TEST_F(ClipboardText, RichTextNamesFontSizeAndParagraphs) {
    platform::StyledText styled;
    styled.text = "A{\\}\r\u2022";
    styled.fontName = "LudmarkAB";
    styled.pointSize = 10.0;
    EXPECT_EQ(platform::richTextOf(styled),
              "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil LudmarkAB;}}\n"
              "\\pard\\ql\\sl0\\f0\\fs20 A\\{\\\\\\}\\par\n\\u8226?}");
    styled.text = "\u02C7\U0001F600";  // above 0x7FFF: negative; beyond 16 bits: two units
    EXPECT_NE(platform::richTextOf(styled).find("\\u711?\\u-10179?\\u-8704?}"), std::string::npos);
}

TEST_F(ClipboardText, NoClipboardNoCopy) {
    ScopedServices none(test::servicesWith(&Services::clipboard, nullptr));
    EXPECT_FALSE(copyGlyphText("AB"));
}

// --- Through the export ------------------------------------------------------------

class ClipboardExport : public ClipboardText {
   protected:
    void SetUp() override {
        ClipboardText::SetUp();
        ds.tool = 1;
        ds.outToFile = 0;
        ds.showDia = 0;
        ds.human = 1;
        ds.ill = 0;
        ds.code = 5;
    }
};

TEST_F(ClipboardExport, GlyphTextGoesToTheClipboard) {
    struct Row {
        int line;
        std::int32_t human, ill;
        std::string glyphs, text;
    } rows[] = {
        {__LINE__, 1, 0, "AB\rCD\r", "AB\rCD\r"},
        {__LINE__, 4, 0, "AB\rCD\r", "AB\r"},  // the one-line form: the first row
        // The Unicode file encoding does not reach the clipboard: its text is
        // the glyphs themselves, never UTF-16 bytes read as Mac Roman.
        {__LINE__, 1, 2048, "A\xA5\rB", "A\u2022\rB"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        ds.human = r.human;
        ds.ill = r.ill;
        setGlyphs(r.glyphs);
        outer2(gSymbol);
        ASSERT_FALSE(board_.copies.empty());
        EXPECT_EQ(board_.copies.back().text, r.text);
        EXPECT_FALSE(lastExportUndelivered());
        EXPECT_EQ(messages().back(), "Text Code in clipboard Go to destination and paste");
        EXPECT_EQ(gSymbol.cu_len, 0);
    }
}

// Without a clipboard the copy is refused, said so, and counted as not delivered.
TEST_F(ClipboardExport, NoClipboardIsRefusedClearly) {
    ScopedServices none(test::servicesWith(&Services::clipboard, nullptr));
    for (std::int32_t showDia : {0, 1}) {
        SCOPED_TRACE(showDia);
        ds.showDia = showDia;
        setGlyphs("AB\r");
        outer2(gSymbol);
        EXPECT_TRUE(lastExportUndelivered());
        EXPECT_EQ(messages().back(), kNoClipboardMessage);
        EXPECT_EQ(lastExportedPath(), "");
    }
    EXPECT_EQ(messages().size(), 2u);  // never "in clipboard"
    ds.outToFile = 1;
    setGlyphs("AB\r");
    ds.fileDia = 3;
    copyText(ds.globFolS, dataHome().string());
    copyText(ds.title, "T");
    outer2(gSymbol);
    EXPECT_FALSE(lastExportUndelivered());
    EXPECT_TRUE(fs::exists(dataHome() / "T.TXT"));
}

}  // namespace
}  // namespace ludmark
