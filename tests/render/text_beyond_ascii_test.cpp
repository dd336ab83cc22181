// Data beyond ASCII on the text line: every character the symbol carries is
// drawn, in every font and every format, as the glyphs written into the file
// and as a renderer draws them; a character no installed font has refuses
// the build by name.
#include <ZXing/ReadBarcode.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dispatch/dispatcher.h"
#include "platform/fonts.h"
#include "platform/utf8.h"
#include "render/builtin_outlines.h"
#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "symbology/core/label_store.h"
#include "tests/render/pdf_check.h"
#include "tests/support/cli_run.h"
#include "tests/support/raster_scan.h"
#include "tests/support/render_fixture.h"
#include "tests/support/test_symbol.h"

namespace ludmark::test {
namespace {

constexpr const char* kFonts[] = {"LudmarkAB", "Helvetica", "Courier", "OCRB", "DejaVu Sans"};

std::u32string decoded(std::string_view utf8) {
    std::u32string out;
    EXPECT_TRUE(platform::decodeUtf8(utf8, out));
    return out;
}

std::u32string withoutBlanks(std::string_view utf8) {
    std::u32string out;
    for (const char32_t c : decoded(utf8))
        if (c != ' ') out += c;
    return out;
}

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

class TextBeyondAscii : public RenderFixture {
   protected:
    void SetUp() override {
        RenderFixture::SetUp();
        setDrawnGlyphLog(&drawn);
    }
    void TearDown() override {
        setDrawnGlyphLog(nullptr);
        RenderFixture::TearDown();
    }

    void design(std::int32_t code, std::string_view data, std::string_view font) {
        addNewCode();
        ds.code = code;
        ds.variation1 = 0;
        ds.Siz = 100;
        ds.Hei = 20;
        ds.cuHei = 20;
        ds.human = 1;
        ds.non_light = 0;
        pstrSet(ds.fontBelow, font);
        setMainData(data);
        setAddOnData("");
        setItemData(0, 2);
        ds.BW = 0;
        ASSERT_EQ(LUDmark(), 0);
        getItemData(0);
    }
    // The document in EPS or PDF, the glyphs it wrote kept in `drawn`.
    std::string write(bool pdf) {
        ds.ill = pdf ? 1115 : 95;
        ds.tool = pdf ? 2 : 0;
        drawn.clear();
        return writeDocument();
    }

    std::vector<DrawnGlyph> drawn;
};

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
    };
    for (const Case& c : cases) {
        for (const char* font : kFonts) {
            SCOPED_TRACE("line " + std::to_string(c.line) + " in " + font);
            design(c.code, c.data, font);
            ds.Hei = ds.cuHei = c.height;
            setItemData(0, 2);
            for (const bool pdf : {false, true}) {
                SCOPED_TRACE(pdf ? "PDF" : "EPS");
                write(pdf);
                EXPECT_EQ(utf8Of(shown(drawn)), utf8Of(withoutBlanks(c.shows)));
            }
        }
    }
}

// The ink columns of the text line: the rows under the last row of the
// bars (every bar row is the same), split where a column holds no ink.
int inkColumnRuns(const GrayImage& img) {
    const InkBox box = inkBox(img);
    if (box.empty()) return 0;
    const std::vector<int> barRow = scanLine(img, box.top + 2);
    int lastBarRow = box.top;
    for (int y = box.top; y <= box.bottom; ++y)
        if (scanLine(img, y) == barRow) lastBarRow = y;
    int runs = 0;
    bool inRun = false;
    for (int x = box.left; x <= box.right; ++x) {
        bool ink = false;
        for (int y = lastBarRow + 1; y <= box.bottom && !ink; ++y) ink = isInk(img, x, y);
        if (ink && !inRun) ++runs;
        inRun = ink;
    }
    return runs;
}

std::string decodeImage(const GrayImage& img) {
    const GrayImage framed = withMargin(img, 40);
    ZXing::ImageView view(framed.pixels.data(), framed.width, framed.height, ZXing::ImageFormat::Lum);
    const auto result = ZXing::ReadBarcode(view, ZXing::DecodeHints().setTryHarder(true));
    return result.isValid() ? result.text() : std::string();
}

// Through outside tools: the EPS renders in Ghostscript without a word, the
// PDF passes qpdf's check and renders in pdftoppm; zxing-cpp reads the data
// from both pictures; and in the fonts whose glyphs keep to their cells the
// line's ink stands in as many columns apart as the line has characters
// (before, the characters beyond ASCII drew nothing: "Grüße" showed "Gre").
TEST_F(TextBeyondAscii, RenderersDrawEveryCharacterAndReadTheBars) {
    struct Case {
        const char* data;
        const char* carries;
    };
    const Case cases[] = {
        {"Grüße", "Grüße"}, {"café crème", "café crème"}, {"Lot 12/Ø", "Lot 12/Ø"}, {"caf\\d233", "café"}};
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("ludmark-beyond-ascii-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (const Case& c : cases) {
        for (const char* font : kFonts) {
            SCOPED_TRACE(std::string(c.data) + " in " + font);
            design(5, c.data, font);
            const std::string font_ = font;
            const bool cellFont = font_ == "LudmarkAB" || font_ == "Courier" || font_ == "OCRB";
            const auto characters = static_cast<int>(withoutBlanks(c.carries).size());

            const std::string eps = write(false);
            const RenderResult r = renderAndDecode(eps, "beyond");
            EXPECT_TRUE(r.rendered);
            EXPECT_EQ(r.stderrText, "");
            EXPECT_EQ(r.decoded, c.carries);
            std::string errors;
            const GrayImage epsImage = rasterizeEps(eps, 600, errors);
            EXPECT_EQ(errors, "");
            if (cellFont) EXPECT_EQ(inkColumnRuns(epsImage), characters);

            const std::string pdf = write(true);
            const std::filesystem::path file = dir / "line.pdf";
            std::ofstream(file, std::ios::binary) << pdf;
            const PdfCheck check = checkPdfFile(file);
            EXPECT_EQ(check.qpdfStatus, 0) << check.qpdfOutput;
            EXPECT_EQ(check.renderStatus, 0) << check.renderErrors;
            const GrayImage pdfImage = rasterizePdf(pdf, 600, errors);
            EXPECT_EQ(decodeImage(pdfImage), c.carries);
            if (cellFont) EXPECT_EQ(inkColumnRuns(pdfImage), characters);
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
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
