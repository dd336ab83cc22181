// Data beyond ASCII on the text line, through the renderers: every character
// the symbol carries is drawn in EPS, PDF, PNG and TIFF, in every font, and
// the bars still read as the data.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "dispatch/dispatcher.h"
#include "render/raster_export.h"
#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "symbology/core/label_store.h"
#include "tests/render/pdf_check.h"
#include "tests/support/document_lines.h"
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

}  // namespace
}  // namespace ludmark::test
