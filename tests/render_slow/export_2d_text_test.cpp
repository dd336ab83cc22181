// What a two-dimensional export carries, read back from outside: the EPS
// rendered by Ghostscript and the PDF by pdftoppm, decoded by zxing-cpp, with
// the bytes and the ECI it found.  Text that is not ASCII travels as ISO 8859-1
// behind ECI 3 where every character fits it, else as UTF-8 behind ECI 26; a
// CIP code in "CIPDatamaxtrix" is the GS1 element (01) of its GTIN; a long
// text line breaks into rows within the symbol's width.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "dispatch/dispatcher.h"
#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "symbology/core/glyph_string.h"
#include "symbology/core/label_store.h"
#include "tests/render/pdf_check.h"
#include "tests/support/barcode_image.h"
#include "tests/support/render_fixture.h"
#include "tests/support/test_symbol.h"

namespace ludmark::test {
namespace {

namespace fs = std::filesystem;

class Export2DText : public RenderFixture {
   protected:
    void SetUp() override {
        RenderFixture::SetUp();
        dir_ = fs::temp_directory_path() / ("ludmark-2d-text-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
        RenderFixture::TearDown();
    }

    // The design as Generate leaves it: stored in label item 0 and built.
    // Returns the dispatcher's result.
    int design(std::int32_t code, std::int32_t variation, const std::string& data, std::int32_t human = 0) {
        addNewCode();
        ds.code = code;
        ds.variation1 = variation;
        ds.Siz = 100;
        ds.Hei = 15;
        ds.cuHei = 15;
        ds.human = human;
        test::setMainData(data);
        test::setAddOnData("");
        setItemData(0, 2);
        ds.BW = 0;
        const int result = LUDmark();
        if (result == 0) getItemData(0);
        return result;
    }

    // Ghostscript's 600 dpi image of an EPS export.
    GrayImage epsImage(const std::string& eps, const std::string& tag) {
        const fs::path in = dir_ / (tag + ".eps");
        const fs::path png = dir_ / (tag + ".png");
        std::ofstream(in, std::ios::binary) << eps;
        const std::string cmd =
            "gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=pnggray -r600 -sOutputFile='" + png.string() +
            "' '" + in.string() + "' >/dev/null 2>&1";
        GrayImage img;
        if (std::system(cmd.c_str()) != 0) return img;
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, png.c_str())) return img;
        image.format = PNG_FORMAT_GRAY;
        img.pixels.resize(PNG_IMAGE_SIZE(image));
        if (!png_image_finish_read(&image, nullptr, img.pixels.data(), 0, nullptr)) {
            png_image_free(&image);
            return {};
        }
        img.width = static_cast<int>(image.width);
        img.height = static_cast<int>(image.height);
        return withMargin(img, 40);
    }

    // pdftoppm's image of a PDF export (qpdf and the renderer silent).
    GrayImage pdfImage(const std::string& pdf, const std::string& tag) {
        const fs::path file = dir_ / (tag + ".pdf");
        std::ofstream(file, std::ios::binary) << pdf;
        const PdfCheck check = checkPdfFile(file);
        EXPECT_EQ(check.renderErrors, "");
        EXPECT_EQ(check.qpdfStatus, 0) << check.qpdfOutput;
        return withMargin(check.image, 40);
    }

    // The EPS and the PDF export of the built design, each decoded.
    // widths, when given, receives the width of each image.
    std::vector<Decoded> exportsRead(std::int32_t code, std::int32_t variation, const std::string& data,
                                     ZXing::BarcodeFormat format, const std::string& tag,
                                     std::int32_t human = 0, std::vector<int>* widths = nullptr) {
        std::vector<Decoded> out;
        EXPECT_EQ(design(code, variation, data, human), 0);
        ds.ill = 95;
        ds.tool = 0;
        const GrayImage eps = epsImage(writeDocument(), tag);
        out.push_back(decode(eps, format));
        EXPECT_EQ(design(code, variation, data, human), 0);
        ds.ill = 1115;
        ds.tool = 2;
        const GrayImage pdf = pdfImage(writeDocument(), tag);
        out.push_back(decode(pdf, format));
        if (widths) *widths = {eps.width, pdf.width};
        return out;
    }

    fs::path dir_;
};

std::vector<std::uint8_t> bytesOf(std::string_view s) {
    return {s.begin(), s.end()};
}

struct MatrixType {
    std::int32_t code;
    ZXing::BarcodeFormat format;
    const char* tag;
};

constexpr MatrixType kTypes[] = {
    {40, ZXing::BarcodeFormat::QRCode, "qr"},
    {38, ZXing::BarcodeFormat::DataMatrix, "datamatrix"},
    {43, ZXing::BarcodeFormat::Aztec, "aztec"},
    {42, ZXing::BarcodeFormat::PDF417, "pdf417"},
};

struct TextCase {
    const char* data;     // as typed (UTF-8)
    const char* carried;  // the bytes the symbol must carry
    bool eci;             // behind an ECI designator (3 or 26)
};

constexpr TextCase kTexts[] = {
    {"Gr\xC3\xBC\xC3\x9F"
     "e",
     "Gr\xFC\xDF"
     "e",
     true},  // ISO 8859-1 fits
    {"\xC3\x80 la caf\xC3\xA9 \xC2\xA9 \xC3\xBF", "\xC0 la caf\xE9 \xA9 \xFF", true},
    // ISO 8859-1 bytes that a reader guessing the character set would take
    // for GB 2312 pairs: the ECI 3 settles them.
    {"\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4", "\xE4\xE4\xE4\xE4\xE4\xE4\xE4\xE4",
     true},
    {"\xE6\x97\xA5\xE6\x9C\xAC", "\xE6\x97\xA5\xE6\x9C\xAC", true},  // Japanese: UTF-8
    {"Gr\xC3\xBC\xC3\x9F"
     "e \xE6\x97\xA5\xE6\x9C\xAC 42",
     "Gr\xC3\xBC\xC3\x9F"
     "e \xE6\x97\xA5\xE6\x9C\xAC 42",
     true},                                                  // mixed: all UTF-8
    {"Preis 5 \xE2\x82\xAC", "Preis 5 \xE2\x82\xAC", true},  // the euro is not in 8859-1
    {"ASCII only 123", "ASCII only 123", false},
};

TEST_F(Export2DText, NonAsciiTextIsLatin1OrMarkedUtf8InEveryExport) {
    for (const MatrixType& t : kTypes) {
        for (const TextCase& c : kTexts) {
            SCOPED_TRACE(std::string(t.tag) + ": " + c.data);
            const auto read = exportsRead(t.code, 0, c.data, t.format, t.tag);
            for (const Decoded& got : read) {
                ASSERT_TRUE(got.ok) << got.error;
                EXPECT_EQ(got.text, c.data);
                EXPECT_EQ(got.bytes, bytesOf(c.carried));
                EXPECT_EQ(got.hasEci, c.eci);
            }
        }
    }
}

// Bytes typed by number that make no UTF-8 are carried as typed, with no ECI.
TEST_F(Export2DText, BytesThatAreNoUtf8StayAsTheyAre) {
    for (const MatrixType& t : {kTypes[0], kTypes[2]}) {
        SCOPED_TRACE(t.tag);
        const auto read = exportsRead(t.code, 0, "a\\d233b", t.format, t.tag);
        for (const Decoded& got : read) {
            ASSERT_TRUE(got.ok) << got.error;
            EXPECT_EQ(got.bytes, bytesOf("a\xE9"
                                         "b"));
            EXPECT_FALSE(got.hasEci);
        }
    }
}

TEST_F(Export2DText, CipDataMatrixCarriesTheGtinOfTheCipCode) {
    struct Case {
        const char* typed;
        const char* carried;  // the bytes after the symbology identifier
        const char* symbologyId;
    } cases[] = {
        {"3400918114214", "0103400918114214", "]d2"},
        {"03400918114214", "0103400918114214", "]d2"},
        {"(01)03400918114214(17)271231(10)LOT7",
         "010340091811421417271231"
         "10LOT7",
         "]d2"},
        // Not a CIP code and no element string: plain data, no FNC1 in front.
        {"CIP-3400918", "CIP-3400918", "]d1"},
        {"340091811421", "340091811421", "]d1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto read = exportsRead(38, 3, c.typed, ZXing::BarcodeFormat::DataMatrix, "cip");
        for (const Decoded& got : read) {
            ASSERT_TRUE(got.ok) << got.error;
            EXPECT_EQ(got.symbologyId, c.symbologyId);
            EXPECT_EQ(got.bytes, bytesOf(c.carried));
        }
    }
    // A CIP code whose check digit does not add up is refused, nothing built.
    EXPECT_NE(design(38, 3, "3400918114215"), 0);
    EXPECT_EQ(gSymbol.cu_len, 0);
}

// A long text line under the symbol breaks into rows: the rendered page is
// as wide as without the line, and the symbol still reads.
TEST_F(Export2DText, LongTextLineKeepsThePageAndTheSymbolReadable) {
    std::string text;
    for (int i = 0; i < 360; ++i) text += static_cast<char>(i % 3 ? 'a' + i % 26 : '0' + i % 10);
    const MatrixType types[] = {kTypes[0], kTypes[1]};
    for (const MatrixType& t : types) {
        SCOPED_TRACE(t.tag);
        std::vector<int> bare, withText;
        exportsRead(t.code, 0, text, t.format, t.tag, 0, &bare);
        const auto read = exportsRead(t.code, 0, text, t.format, t.tag, 1, &withText);
        for (std::size_t k = 0; k < read.size(); ++k) {
            ASSERT_TRUE(read[k].ok) << read[k].error;
            EXPECT_EQ(read[k].text, text);
            EXPECT_LE(withText[k], bare[k] + 20);  // 600 dpi (EPS) or the PDF raster, margins alike
        }
    }
}

}  // namespace
}  // namespace ludmark::test
