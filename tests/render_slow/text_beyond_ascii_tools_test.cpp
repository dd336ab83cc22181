// Data beyond ASCII on the text line, through the renderers: every character
// the symbol carries is drawn in EPS, PDF, PNG and TIFF, in every font, and
// the bars still read as the data.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dispatch/dispatcher.h"
#include "platform/fonts.h"
#include "platform/utf8.h"
#include "render/raster_export.h"
#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "symbology/core/label_store.h"
#include "tests/render/pdf_check.h"
#include "tests/support/document_lines.h"
#include "tests/support/every_type.h"
#include "tests/support/export_folder.h"
#include "tests/support/files.h"
#include "tests/support/raster_files.h"
#include "tests/support/raster_scan.h"
#include "tests/support/render_fixture.h"
#include "tests/support/test_symbol.h"
#include "tests/support/text_marks.h"

namespace ludmark::test {
namespace {

using TextBeyondAsciiTools = RenderFixture;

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
// from both pictures and from the PNG and TIFF files; and in the fonts whose glyphs keep to their cells the
// line's ink stands in as many columns apart as the line has characters
// (before, the characters beyond ASCII drew nothing: "Grüße" showed "Gre").
TEST_F(TextBeyondAsciiTools, RenderersDrawEveryCharacterAndReadTheBars) {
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
        for (const char* font : kTextLineFonts) {
            SCOPED_TRACE(std::string(c.data) + " in " + font);
            designTextLineItem(5, c.data, font);
            const std::string font_ = font;
            const bool cellFont = font_ == "LudmarkAB" || font_ == "Courier" || font_ == "OCRB";
            const auto characters = static_cast<int>(nonBlankCharacters(c.carries).size());

            const std::string eps = writeDocumentAs(false);
            const RenderResult r = renderAndDecode(eps, "beyond");
            EXPECT_TRUE(r.rendered);
            EXPECT_EQ(r.stderrText, "");
            EXPECT_EQ(r.decoded, c.carries);
            std::string errors;
            const GrayImage epsImage = rasterizeEps(eps, 600, errors);
            EXPECT_EQ(errors, "");
            if (cellFont) {
                EXPECT_EQ(inkColumnRuns(epsImage), characters);
            }

            const std::string pdf = writeDocumentAs(true);
            const std::filesystem::path file = dir / "line.pdf";
            std::ofstream(file, std::ios::binary) << pdf;
            const PdfCheck check = checkPdfFile(file);
            EXPECT_EQ(check.qpdfStatus, 0) << check.qpdfOutput;
            EXPECT_EQ(check.renderStatus, 0) << check.renderErrors;
            const GrayImage pdfImage = rasterizePdf(pdf, 600, errors);
            EXPECT_EQ(decodeImage(pdfImage), c.carries);
            if (cellFont) {
                EXPECT_EQ(inkColumnRuns(pdfImage), characters);
            }

            // The raster files (and the preview, which draws the same PDF page).
            for (const auto& [kind, name] :
                 {std::pair{kRasterPng, "line.png"}, std::pair{kRasterTiff, "line.tif"}}) {
                SCOPED_TRACE(name);
                const std::filesystem::path image = dir / name;
                ASSERT_TRUE(writeRasterFile(image.string(), kind, 600));
                const RasterFile raster = readRaster(image);
                ASSERT_TRUE(raster.ok) << raster.error;
                EXPECT_EQ(decodeImage(raster.gray), c.carries);
                if (cellFont) {
                    EXPECT_EQ(inkColumnRuns(raster.gray), characters);
                }
            }
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

// The glyphs a written document paints: the paints its marks' copy leaves out.
int paintedGlyphs(const std::string& doc) {
    const std::vector<std::string> lines = linesOf(doc);
    const std::vector<std::string> marks = linesOf(splitTextAndMarks(doc).marks);
    int glyphs = 0;
    for (std::size_t k = 0; k < lines.size() && k < marks.size(); ++k)
        if (isPaint(lines[k]) && trimmed(marks[k]) == "n") ++glyphs;
    return glyphs;
}

class TextBeyondAsciiMade : public ExportFolderTest {
   protected:
    TextBeyondAsciiMade() : ExportFolderTest("ludmark-beyond-ascii-made-") {}
};

// Typed as a user types it: bytes typed as escapes show on a 2-D symbol's
// line as the characters the symbol carries, drawn as the same characters
// typed are.  CIPDatamaxtrix's line showed "caf ber" for
// 'caf\d233 \d252ber': it took the GS1 forms' copy for data it writes
// plain.
TEST_F(TextBeyondAsciiMade, EscapedBytesShowOnEveryMatrixLine) {
    for (const char* type : {"DataMatrix", "CIPDatamaxtrix", "QRCode", "Aztec", "Code One"}) {
        for (const char* save : {"eps", "pdf"}) {
            SCOPED_TRACE(std::string(type) + " " + save);
            const auto escaped = make({"--type", type, "--data", "caf\\d233 \\d252ber", "--save", save});
            ASSERT_TRUE(escaped) << last_.err;
            const auto twin = make({"--type", type, "--data", "café über", "--save", save});
            ASSERT_TRUE(twin) << last_.err;
            const int glyphs = paintedGlyphs(slurpFile(*twin));
            EXPECT_GE(glyphs, 8);
            EXPECT_EQ(paintedGlyphs(slurpFile(*escaped)), glyphs);
        }
    }
}

// The glyphs of an export's text as its inked columns: the text copy
// (splitTextAndMarks) rendered by Ghostscript at dpi, its rows parted into
// lines where more than two points stand blank (an accent stays with its
// letter), each line's inked columns parted into runs.  A glyph is one run
// (none of the characters below has a part beside another); two glyphs that
// touch are one.
struct TextColumns {
    int runs = 0;
    double leastGap = 1e9;  // points between two runs of a line
};
std::optional<TextColumns> textColumns(const std::filesystem::path& file, const std::filesystem::path& work,
                                       int dpi = 1200) {
    const std::string doc = slurpFile(file);
    const bool pdf = doc.rfind("%PDF", 0) == 0;
    static int copies = 0;
    const std::filesystem::path text = work / ("text" + std::to_string(++copies) + (pdf ? ".pdf" : ".eps"));
    std::ofstream(text, std::ios::binary) << splitTextAndMarks(doc).text;
    const std::optional<GreyPage> page = renderGrey(text, work, dpi);
    if (!page) return std::nullopt;
    std::vector<std::pair<int, int>> lines;  // rows, from the top
    const int apart = 2 * dpi / 72;
    for (int y = 0; y < page->height; ++y) {
        bool inked = false;
        for (int x = 0; x < page->width && !inked; ++x) inked = page->ink(x, y);
        if (!inked) continue;
        if (lines.empty() || y - lines.back().second > apart)
            lines.emplace_back(y, y);
        else
            lines.back().second = y;
    }
    TextColumns c;
    for (const auto& [top, foot] : lines) {
        int last = -1;
        bool in = false;
        for (int x = 0; x < page->width; ++x) {
            bool inked = false;
            for (int y = top; y <= foot && !inked; ++y) inked = page->ink(x, y);
            if (inked && !in) {
                ++c.runs;
                if (last >= 0) c.leastGap = std::min(c.leastGap, (x - last - 1) * 72.0 / dpi);
            }
            if (inked) last = x;
            in = inked;
        }
    }
    return c;
}

// What zxing-cpp reads from a whole export rendered at 600 dpi (Ghostscript
// for EPS, pdftoppm for PDF).
std::string readBack(const std::filesystem::path& file) {
    const std::string doc = slurpFile(file);
    std::string errors;
    const GrayImage img =
        doc.rfind("%PDF", 0) == 0 ? rasterizePdf(doc, 600, errors) : rasterizeEps(doc, 600, errors);
    return img.width > 0 ? decodeImage(img) : std::string();
}

// A character the line's font lacks is drawn from an installed font that has
// it, by that font's advance: in a cell of the bar font or beside Courier's
// glyphs the faces, the wide Greek and Latin letters and the hooked ones ran
// into their neighbours (ƈ's hook into W, ώ into μ, Ħ onto y).  Every glyph of
// the line and of a header stands apart, a quarter point clear of the next,
// in EPS and PDF, and the bars still read as the data.
TEST_F(TextBeyondAsciiMade, CharactersFromAnotherFontStandApart) {
    struct Case {
        int line;
        const char* type;
        const char* data;
        const char* font;    // Font=, or "" for the type's own
        const char* header;  // "" for none
        bool read;           // zxing-cpp has a reader for the type
    };
    const Case cases[] = {
        {__LINE__, "DataMatrix", "😀☺😉n", "", "", true},
        {__LINE__, "QRCode", "γeZΧΨ ώμCΛ", "", "", true},
        {__LINE__, "Aztec", "ş īĦy5Ůū", "", "", true},
        {__LINE__, "Code One", "ƹƧƻƈW ǘƶƁ", "Courier", "", false},
        {__LINE__, "QRCode", "W😀W😉n", "DejaVu Sans Mono", "", true},
        // Latin-1 letters OCR-A and OCR-B lack (é, ß) on a linear line.
        {__LINE__, "Code 128", "café Groß", "OCRA", "", true},
        {__LINE__, "Code 128", "café Groß", "OCRB", "", true},
        {__LINE__, "Code 128 NC", "café", "", "", true},
        {__LINE__, "CIP13", "café", "OCRA", "", true},
        // Headers: the same characters over a linear and a matrix symbol.
        {__LINE__, "Code 128", "Lot 7", "", "😀☺😉n ƈW", true},
        {__LINE__, "QRCode", "Lot 7", "Courier", "ώμĦyƈW", true},
    };
    for (const Case& c : cases) {
        const std::string data = c.data;
        const std::string header = c.header;
        for (const char* save : {"eps", "pdf"}) {
            SCOPED_TRACE(std::string(c.type) + " " + save + " (line " + std::to_string(c.line) + ")");
            std::vector<std::string> args{"--type", c.type, "--data", data, "--save", save};
            if (*c.font) args.insert(args.end(), {"--options", std::string("Font=") + c.font});
            if (!header.empty()) args.insert(args.end(), {"--header", header});
            const auto file = make(args);
            ASSERT_TRUE(file) << last_.err;
            EXPECT_EQ(last_.err, "");
            const std::optional<TextColumns> columns = textColumns(*file, dir_);
            ASSERT_TRUE(columns);
            EXPECT_EQ(columns->runs,
                      static_cast<int>(nonBlankCharacters(data).size() + nonBlankCharacters(header).size()));
            EXPECT_GE(columns->leastGap, 0.25 - 72.0 / 1200);
            if (c.read) {
                EXPECT_EQ(readBack(*file), data);
            }
        }
    }
}

// The character to type that no installed font has: U+4E2D where no CJK font
// is installed, else a private-use one; nothing when a font has both.
std::optional<std::string> characterNoFontHas() {
    platform::FontService& fonts = platform::defaultFonts();
    const auto helvetica = fonts.find("Helvetica");
    if (!helvetica) return std::nullopt;
    for (const char32_t c : {char32_t{0x4E2D}, char32_t{0x10FFFD}}) {
        if (fonts.hasCharacter(*helvetica, c)) continue;
        std::string s;
        platform::appendUtf8(s, c);
        return s;
    }
    return std::nullopt;
}

// A header character no installed font has is refused by name, as the text
// line refuses one, on every code-type name (it was dropped: "X中Y" drew "X Y");
// nothing is written, and the same header without it is drawn.
TEST_F(TextBeyondAsciiMade, AHeaderCharacterNoFontHasIsRefusedOnEveryName) {
    const std::optional<std::string> unseen = characterNoFontHas();
    if (!unseen) GTEST_SKIP() << "an installed font has U+4E2D and U+10FFFD";
    char32_t cp = 0;
    platform::decodeUtf8(*unseen, 0, cp);
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
    for (const TypeDatum& t : kEveryType) {
        SCOPED_TRACE(t.name);
        const auto refused =
            make({"--type", t.name, "--data", t.data, "--header", "X" + *unseen + "Y", "--save", "eps"});
        EXPECT_FALSE(refused);
        EXPECT_EQ(last_.status, 1);
        EXPECT_EQ(last_.out, "");
        EXPECT_NE(last_.err.find("Alert: The header line cannot show the character \"" + *unseen + "\" (" +
                                 code + "): no installed font has it (the line is set in "),
                  std::string::npos)
            << last_.err;
        EXPECT_NE(last_.err.find("). Install a font that has it, or leave it out of the header.\n"),
                  std::string::npos)
            << last_.err;
        EXPECT_EQ(std::count(last_.err.begin(), last_.err.end(), '\n'), 1) << last_.err;
        EXPECT_TRUE(make({"--type", t.name, "--data", t.data, "--header", "XY", "--save", "eps"}))
            << last_.err;
    }
}

// The text line's refusal of such a character names the way out that keeps
// the data: without the text line (noHumans) the symbol carries it, and
// zxing-cpp reads it back.
TEST_F(TextBeyondAsciiMade, TheLineRefusalNamesTheLineLeftOut) {
    const std::optional<std::string> unseen = characterNoFontHas();
    if (!unseen) GTEST_SKIP() << "an installed font has U+4E2D and U+10FFFD";
    const std::string data = "ok " + *unseen;
    for (const char* type : {"QRCode", "DataMatrix", "Aztec"}) {
        for (const char* save : {"eps", "pdf"}) {
            SCOPED_TRACE(std::string(type) + " " + save);
            EXPECT_FALSE(make({"--type", type, "--data", data, "--save", save}));
            EXPECT_NE(
                last_.err.find("Install a font that has it, or leave it out of the data. The noHumans option "
                               "leaves the text line out.\n"),
                std::string::npos)
                << last_.err;
            const auto taken =
                make({"--type", type, "--data", data, "--options", "noHumans", "--save", save});
            ASSERT_TRUE(taken) << last_.err;
            EXPECT_EQ(readBack(*taken), data);
        }
    }
}

}  // namespace
}  // namespace ludmark::test
