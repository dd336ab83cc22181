// The PDF 1.3 frame: exact cross-reference offsets, the stream length object,
// and outside checks (qpdf, pdftoppm, zxing-cpp reading the rendered page).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "dispatch/dispatcher.h"
#include "render/eps_headers.h"
#include "render/pdf_writer.h"
#include "render/render_state.h"
#include "render/sink.h"
#include "render/vector_writer.h"
#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "symbology/core/label_store.h"
#include "tests/render/pdf_check.h"
#include "tests/support/render_fixture.h"
#include "tests/support/test_symbol.h"

namespace ludmark {
namespace {

// Builds PDF documents in memory and checks them from two sides: pdfFrameProblems goes over the
// bytes, then qpdf and pdftoppm read a saved copy. frameAround puts a fixed content between the
// writer's start and end calls, which tests the frame without a symbol; the symbol tests take
// whole documents from test::writeDocument. Both ways depend on the global state in ds and rs, so
// a test must set sizes, options and dialect before it builds. Where the symbol itself matters,
// zxing-cpp decodes the rendered page.
class PdfTest : public test::RenderFixture {
   protected:
    std::filesystem::path save(const std::string& bytes, const std::string& name) {
        // One folder for each name, because checkPdfFile writes qpdf.out, page.pgm and
        // pdftoppm.err beside the PDF under fixed names.
        const std::filesystem::path dir = dataHome() / name;
        std::filesystem::create_directories(dir);
        const std::filesystem::path file = dir / (name + ".pdf");
        // The stream is a temporary, closed at the end of this statement, so the bytes are written
        // out before another process opens the file.
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
    // The frame of this module around a fixed content, as the writer calls it.
    std::string frameAround(std::string_view content) {
        auto sink = OutputSink::memory();
        rs.filRef = sink.get();
        emit("%PDF-1.3");
        emit("%%Options: {}\r");
        pdfDocumentStart(sink.get());
        // The two positions must enclose the content alone, since their difference becomes the
        // stream length. rs.p1 carries the length and the end position on to pdfDocumentEnd, so
        // both are stored before that call.
        const auto a = static_cast<std::int32_t>(sink->position());
        emit(content);
        const auto b = static_cast<std::int32_t>(sink->position());
        rs.p1[0] = b - a;
        rs.p1[1] = b;
        pdfDocumentEnd(sink.get());
        emit("%%EOF\r");
        // rs.filRef only borrows the sink, which is destroyed on return; without this it would be
        // left dangling.
        rs.filRef = nullptr;
        return sink->bytes();
    }
};

TEST_F(PdfTest, FrameOffsetsMediaBoxAndLength) {
    rs.gCodeWidthBox = 100;
    rs.gCodeHeightBox = 74.409449;
    ds.human = 0;
    ds.Hei = 26.26;
    const std::string pdf = frameAround("0 0 0 1 k\r10 10 20 30 re\rf\r0 0 0 1 k\r");
    EXPECT_NE(pdf.find("/MediaBox [0 0 100.000000 74.409449]\r"), std::string::npos);
    // The header fills bytes 0 to 7 with no line end. From byte 8 come 13 characters of options,
    // their \r, the \r of the empty line and the 1 of "1 0 obj": 16 bytes.
    EXPECT_EQ(pdf.substr(8, 16), "%%Options: {}\r\r1");  // an empty line before object 1
    EXPECT_TRUE(pdfFrameProblems(pdf).empty()) << ::testing::PrintToString(pdfFrameProblems(pdf));
    // 37 counts every \r: 10 for each of the two colour lines, 15 for the rectangle and 2 for the
    // fill.
    EXPECT_NE(pdf.find("5 0 obj\r37\rendobj\r"), std::string::npos);
    EXPECT_EQ(rs.gObjno, 6);
    const auto check = test::checkPdfFile(save(pdf, "frame"));
    // qpdf also exits with a nonzero status for mere warnings, so 0 means it reported neither
    // errors nor warnings.
    EXPECT_EQ(check.qpdfStatus, 0) << check.qpdfOutput;
    EXPECT_EQ(check.renderStatus, 0);
    // pdftoppm can complain on stderr and still exit with 0, so the status alone would not show a
    // silent rendering.
    EXPECT_EQ(check.renderErrors, "");
}

TEST_F(PdfTest, ResourcesFollowTextAsFont) {
    rs.gCodeWidthBox = 91;
    rs.gCodeHeightBox = 74;
    ds.Hei = 26.26;
    // /Text follows textAsFont alone, while the /Font entry needs human as well.
    struct Row {
        int textAsFont, human;
        const char* resources;
    } rows[] = {
        {1, 1, "/Resources << \r/Procset [ /PDF /Text ]\r/Font << >>\r>>\r/Contents 4 0 R\r"},
        {1, 0, "/Resources << \r/Procset [ /PDF /Text ]\r>>\r/Contents 4 0 R\r"},
        {0, 1, "/Resources << \r/Procset [ /PDF ]\r>>\r/Contents 4 0 R\r"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.textAsFont * 10 + r.human);
        ds.textAsFont = r.textAsFont;
        ds.human = r.human;
        const std::string pdf = frameAround("");
        EXPECT_NE(pdf.find(r.resources), std::string::npos);
        EXPECT_TRUE(pdfFrameProblems(pdf).empty());
    }
}

TEST_F(PdfTest, FrameCheckFindsWrongOffsets) {
    rs.gCodeWidthBox = 91;
    rs.gCodeHeightBox = 74;
    std::string pdf = frameAround("q\rQ\r");
    // The untouched frame has to pass first, or the last check could succeed for some reason other
    // than the inserted byte.
    ASSERT_TRUE(pdfFrameProblems(pdf).empty());
    pdf.insert(pdf.find("2 0 obj"), " ");  // every later offset is now one off
    EXPECT_FALSE(pdfFrameProblems(pdf).empty());
}

// A whole EAN-13 PDF export of the writer: valid, rendered silently, readable.
TEST_F(PdfTest, Ean13PdfRendersAndDecodes) {
    test::designEan13Item("501234567890");
    ds.tool = 2;
    ds.ill = 1115;
    const std::string pdf = test::writeDocument();
    ASSERT_EQ(pdf.substr(0, 8), "%PDF-1.3");
    EXPECT_TRUE(pdfFrameProblems(pdf).empty()) << ::testing::PrintToString(pdfFrameProblems(pdf));
    const auto check = test::checkPdfFile(save(pdf, "ean13"));
    EXPECT_EQ(check.qpdfStatus, 0) << check.qpdfOutput;
    EXPECT_EQ(check.renderErrors, "");
    ASSERT_GT(check.image.width, 0);
    // Barcode readers need a blank quiet zone around the symbol, which the margin supplies even if
    // the page ends close to the bars.
    const auto got = test::decode(test::withMargin(check.image, 40), ZXing::BarcodeFormat::EAN13);
    EXPECT_TRUE(got.ok) << got.error;
    // Twelve digits went in; the thirteenth is the check digit: 30 + 3 × 20 = 90, already a
    // multiple of ten, so 0.
    EXPECT_EQ(got.text, "5012345678900");
}

// A matrix symbol's PDF, built as Generate builds it.
std::string qrPdf() {
    addNewCode();  // a new item starts from its own example data: set ours after it
    ds.code = 40;
    ds.variation1 = 0;
    ds.Siz = 100;
    ds.human = 0;
    copyText(ds.chMainCode, "LUDMARK PDF 1.3");
    // Text and length are stored apart and must agree: the string has 15 characters.
    ds.len1 = 15;
    copyText(ds.chMainCode2, "LUDMARK PDF 1.3");
    ds.len11 = 15;
    ds.chAddCode[0] = 0;
    ds.len2 = 0;
    setItemData(0, 2);
    ds.BW = 0;
    // A refused build gives an empty string, which the callers then save as an empty file, so
    // their checks fail there.
    if (LUDmark() != 0) return {};
    getItemData(0);
    // Set after getItemData, so nothing it loads can replace the choice of a PDF.
    ds.tool = 2;
    ds.ill = 1115;
    return test::writeDocument();
}

TEST_F(PdfTest, QrCodePdfIsValid) {
    const std::string pdf = qrPdf();
    EXPECT_TRUE(pdfFrameProblems(pdf).empty()) << ::testing::PrintToString(pdfFrameProblems(pdf));
    const auto check = test::checkPdfFile(save(pdf, "qr"));
    EXPECT_EQ(check.qpdfStatus, 0) << check.qpdfOutput;
    EXPECT_EQ(check.renderErrors, "");
}

TEST_F(PdfTest, QrCodePdfDecodes) {
    const auto check = test::checkPdfFile(save(qrPdf(), "qr"));
    const auto got = test::decode(test::withMargin(check.image, 40), ZXing::BarcodeFormat::QRCode);
    EXPECT_EQ(got.text, "LUDMARK PDF 1.3") << got.error;
}

// The text-line symbol (bars at most 2 mm) is PDF text: valid operators and a named font.
TEST_F(PdfTest, TextLineSymbolIsValidPdf) {
    test::designEan13Item("501234567890");
    // Set after designEan13Item, so the helper cannot replace it; 2.0 is the limit itself, which
    // still counts as a text line.
    ds.Hei = 2.0;
    ds.tool = 2;
    ds.ill = 1115;
    const std::string pdf = test::writeDocument();
    EXPECT_TRUE(pdfFrameProblems(pdf).empty()) << ::testing::PrintToString(pdfFrameProblems(pdf));
    const auto check = test::checkPdfFile(save(pdf, "textline"));
    EXPECT_EQ(check.qpdfStatus, 0) << check.qpdfOutput;
    EXPECT_EQ(check.renderStatus, 0);
    EXPECT_EQ(check.renderErrors, "");
}

}  // namespace
}  // namespace ludmark
