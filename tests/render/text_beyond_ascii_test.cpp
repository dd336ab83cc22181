// Data beyond ASCII on the text line: every character the symbol carries is
// drawn, in every font and format, as the glyphs written into the file show
// (the renderers' side is in tests/render_slow/text_beyond_ascii_tools_test.cpp);
// a character no installed font has refuses the build by name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dispatch/dispatcher.h"
#include "platform/fonts.h"
#include "platform/utf8.h"
#include "render/builtin_outlines.h"
#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "symbology/core/label_store.h"
#include "tests/support/cli_run.h"
#include "tests/support/render_fixture.h"
#include "tests/support/test_symbol.h"

namespace ludmark::test {
namespace {

// The characters the glyphs written show (the main set gives a data line
// only its digits and hyphen, which are themselves).
std::u32string shown(const std::vector<DrawnGlyph>& glyphs) {
    std::u32string out;
    for (const DrawnGlyph& g : glyphs) out += g.code;
    return out;
}

std::string utf8Of(const std::u32string& text) {
    std::string out;
    for (const char32_t c : text) platform::appendUtf8(out, c);
    return out;
}

using TextBeyondAscii = GlyphLogFixture;

// The glyphs the text line writes are the characters the data carries, one
// for one (blanks draw nothing), whatever the font, in EPS and PDF, under a
// linear symbol, a matrix symbol, and as the text-line form of a short bar.
TEST_F(TextBeyondAscii, TheLineWritesEveryCharacterTheDataCarries) {
    struct Case {
        int line;
        std::int32_t code;
        const char* data;
        const char* shows;
        double height;  // mm; under 2 the code is its text line alone
    };
    const Case cases[] = {
        {__LINE__, 5, "Grüße", "Grüße", 20},
        {__LINE__, 5, "café crème", "café crème", 20},
        {__LINE__, 5, "Lot 12/Ø", "Lot 12/Ø", 20},
        {__LINE__, 5, "caf\\d233", "café", 20},  // the byte escape of é
        {__LINE__, 5, "¿Qué? ½ kg ±0,5 °C", "¿Qué? ½ kg ±0,5 °C", 20},
        {__LINE__, 5, "Grüße", "Grüße", 0.5},
        {__LINE__, 40, "Grüße Ø", "Grüße Ø", 20},
        {__LINE__, 38, "café crème", "café crème", 20},
        {__LINE__, 43, "Lot 12/Ø", "Lot 12/Ø", 20},
        {__LINE__, 44, "Grüße", "Grüße", 20},
        // An invisible character shows nothing, as a control character does.
        {__LINE__, 40, "A\u2060B\uFFFEÇ", "ABÇ", 20},
        // A byte typed as an escape is one ISO 8859-1 character, as the 2-D
        // symbols carry it; beside it, the bytes of a character typed are
        // each one too, as the symbol carries them then.
        {__LINE__, 40, "caf\\d233", "café", 20},
        {__LINE__, 38, "caf\\d233", "café", 20},
        {__LINE__, 40, "caf\\d233 ü", "café Ã¼", 20},
    };
    for (const Case& c : cases) {
        for (const char* font : kTextLineFonts) {
            SCOPED_TRACE("line " + std::to_string(c.line) + " in " + font);
            designTextLineItem(c.code, c.data, font);
            ds.Hei = ds.cuHei = c.height;
            setItemData(0, 2);
            for (const bool pdf : {false, true}) {
                SCOPED_TRACE(pdf ? "PDF" : "EPS");
                writeAs(pdf);
                EXPECT_EQ(utf8Of(shown(drawn)), utf8Of(nonBlankCharacters(c.shows)));
            }
        }
    }
}

// A character that no installed font has cannot be shown: the build refuses,
// naming it (with its code point, as it may show nothing), writes nothing,
// and builds once the text line is left out.
TEST(TextBeyondAsciiRefusal, ACharacterNoFontHasIsRefusedByName) {
    const char32_t unseen = 0x10FFFD;  // private use, plane 16
    platform::FontService& fonts = platform::defaultFonts();
    if (const auto helvetica = fonts.find("Helvetica"); !helvetica || fonts.hasCharacter(*helvetica, unseen))
        GTEST_SKIP() << "an installed font has U+10FFFD, or Helvetica is not installed";
    std::string data = "A";
    platform::appendUtf8(data, unseen);
    data += "B";
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("ludmark-unseen-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const CliRun refused = runLudmark(dir, {"make", "--reset", "--type", "QRCode", "--data", data,
                                            "--options", "Font=Helvetica", "--save", "pdf"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_NE(refused.err.find("Alert: The text line cannot show the character \""), std::string::npos)
        << refused.err;
    EXPECT_NE(refused.err.find("(U+10FFFD): no installed font has it (the line is set in Helvetica)."),
              std::string::npos)
        << refused.err;
    const CliRun taken = runLudmark(dir, {"make", "--reset", "--type", "QRCode", "--data", data, "--options",
                                          "noHumans", "--save", "pdf"});
    EXPECT_EQ(taken.status, 0) << taken.err;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
}  // namespace ludmark::test
