// Exported matrix, PDF417 and stacked symbols, read back from outside: the EPS
// (Illustrator 5 dialect) rendered by Ghostscript and the PDF rendered by
// pdftoppm, both decoded by zxing-cpp to the data they carry.  Stacked
// DataBar is only rendered (zxing-cpp 1.4 aborts on stacked DataBar).
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "dispatch/dispatcher.h"
#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "symbology/core/label_store.h"
#include "tests/render/pdf_check.h"
#include "tests/support/barcode_image.h"
#include "tests/support/render_fixture.h"
#include "tests/support/test_symbol.h"

namespace ludmark::test {
namespace {

namespace fs = std::filesystem;

// Exports with their human-readable text are kept as 600 dpi PNG files for a
// person to look at: in LUDMARK_TEST_OUTPUT, else "test-output" in the
// working folder.
fs::path outputDir() {
    const char* env = std::getenv("LUDMARK_TEST_OUTPUT");
    fs::path dir = env && *env ? fs::path(env) : fs::current_path() / "test-output";
    fs::create_directories(dir);
    return dir;
}

bool renderPng(const std::string& eps, const fs::path& png) {
    const fs::path in = fs::path(png).replace_extension(".eps");
    std::ofstream(in, std::ios::binary) << eps;
    const std::string cmd =
        "gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=pnggray -r600 -sOutputFile='" + png.string() +
        "' '" + in.string() + "' >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0 && fs::exists(png);
}

bool readPng(const fs::path& file, GrayImage& img) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return false;
    image.format = PNG_FORMAT_GRAY;
    img.pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, img.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    img.width = static_cast<int>(image.width);
    img.height = static_cast<int>(image.height);
    return true;
}

class Export2D : public RenderFixture {
   protected:
    void SetUp() override {
        RenderFixture::SetUp();
        dir_ = fs::temp_directory_path() / ("ludmark-2d-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
        RenderFixture::TearDown();
    }

    // The design as Generate leaves it: stored in label item 0 and built.
    bool design(std::int32_t code, std::int32_t variation, const std::string& data, std::int32_t human) {
        addNewCode();  // a new item starts from the defaults: set the design after it
        ds.code = code;
        ds.variation1 = variation;
        ds.Siz = 100;
        ds.Hei = 15;
        ds.cuHei = 15;
        ds.human = human;
        copyText(ds.chMainCode, data);
        ds.len1 = static_cast<std::int64_t>(data.size());
        copyText(ds.chMainCode2, data);
        ds.len11 = ds.len1;
        ds.chAddCode[0] = 0;
        ds.len2 = 0;
        setItemData(0, 2);
        ds.BW = 0;
        if (LUDmark() != 0) return false;
        getItemData(0);
        return true;
    }

    // pdftoppm's image of a PDF export, with a white margin for the quiet zone.
    GrayImage pdfImage(const std::string& pdf, const std::string& tag, std::string& errors) {
        const fs::path file = dir_ / (tag + ".pdf");
        std::ofstream(file, std::ios::binary) << pdf;
        const PdfCheck check = checkPdfFile(file);
        errors = check.renderErrors + (check.qpdfStatus == 0 ? "" : check.qpdfOutput);
        return withMargin(check.image, 40);
    }

    fs::path dir_;
};

struct SymbolCase {
    std::int32_t code;
    std::int32_t variation;
    const char* data;
    ZXing::BarcodeFormat format;
    const char* tag;
};

constexpr SymbolCase kDecodable[] = {
    {40, 0, "LUDMARK 2D EXPORT", ZXing::BarcodeFormat::QRCode, "qr"},
    {38, 0, "Data Matrix 0123456789", ZXing::BarcodeFormat::DataMatrix, "datamatrix"},
    {42, 0, "PDF417 FROM LUDMARK", ZXing::BarcodeFormat::PDF417, "pdf417"},
    {43, 0, "AZTEC 12345", ZXing::BarcodeFormat::Aztec, "aztec"},
    {45, 0, "12345", ZXing::BarcodeFormat::MicroQRCode, "microqr"},
};

// The left edge of a QR Code's top-left finder pattern, seven dark modules
// one above the other, is solid dark all the way down in pdftoppm's image:
// no light hairline where one module row meets the next.
void expectSolidFinderEdge(const GrayImage& img) {
    int top = -1, left = -1;
    for (int y = 0; y < img.height && top < 0; ++y)
        for (int x = 0; x < img.width; ++x)
            if (img.pixels[static_cast<std::size_t>(y) * img.width + x] < 128) {
                top = y;
                left = x;
                break;
            }
    ASSERT_GE(top, 0);
    int module = 0;  // the finder's top edge: seven modules wide
    while (left + module < img.width &&
           img.pixels[static_cast<std::size_t>(top + 2) * img.width + left + module] < 128)
        ++module;
    module /= 7;
    ASSERT_GT(module, 3);
    const int x = left + module / 2;
    int lightest = 0;
    for (int y = top + 2; y < top + 7 * module - 2; ++y)
        lightest = std::max<int>(lightest, img.pixels[static_cast<std::size_t>(y) * img.width + x]);
    EXPECT_LT(lightest, 32) << "a light hairline across the finder pattern";
}

TEST_F(Export2D, EpsAndPdfExportsDecodeToTheirData) {
    for (const SymbolCase& c : kDecodable) {
        for (const std::int32_t human : {0, 1}) {
            SCOPED_TRACE(std::string(c.tag) + " human " + std::to_string(human));
            ASSERT_TRUE(design(c.code, c.variation, c.data, human));
            ds.ill = 95;
            ds.tool = 0;
            const std::string eps = writeDocument();
            EXPECT_NE(eps.find("%%Barcode: Barcode\r"), std::string::npos);
            const RenderResult r = renderAndDecode(eps, c.tag);
            EXPECT_TRUE(r.rendered);
            EXPECT_EQ(r.stderrText, "");
            EXPECT_EQ(r.decoded, c.data);
            if (human == 1) {
                EXPECT_TRUE(renderPng(eps, outputDir() / (std::string(c.tag) + "-text.png")));
            }

            ASSERT_TRUE(design(c.code, c.variation, c.data, human));
            ds.ill = 1115;
            ds.tool = 2;
            const std::string pdf = writeDocument();
            ASSERT_EQ(pdf.substr(0, 8), "%PDF-1.3");
            std::string errors;
            const GrayImage img = pdfImage(pdf, c.tag, errors);
            EXPECT_EQ(errors, "");
            const Decoded got = decode(img, c.format);
            EXPECT_EQ(got.text, c.data) << got.error;
            if (c.code == 40) expectSolidFinderEdge(img);
        }
    }
}

// Stacked DataBar: rendered silently in both dialects, with bars between the
// markers (never decoded: the reader aborts on it).
TEST_F(Export2D, StackedDataBarRenders) {
    for (const std::int32_t form : {2, 3}) {
        SCOPED_TRACE(form);
        ASSERT_TRUE(design(37, form, "0501234567890", 1));
        ds.ill = 95;
        ds.tool = 0;
        const std::string eps = writeDocument();
        const std::size_t from = eps.find("%%Barcode: Barcode\r");
        const std::size_t to = eps.find("%%Barcode: End Data\r");
        ASSERT_NE(from, std::string::npos);
        ASSERT_NE(to, std::string::npos);
        EXPECT_NE(eps.substr(from, to - from).find(" L\rf\r"), std::string::npos);
        const fs::path file = dir_ / ("dbar" + std::to_string(form) + ".eps");
        std::ofstream(file, std::ios::binary) << eps;
        const fs::path err = dir_ / "gs.err";
        const std::string cmd = "gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=nullpage '" +
                                file.string() + "' >/dev/null 2>'" + err.string() + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        EXPECT_EQ(slurpFile(err), "");
        EXPECT_TRUE(renderPng(eps, outputDir() / ("databar-stacked-" + std::to_string(form) + ".png")));

        ASSERT_TRUE(design(37, form, "0501234567890", 1));
        ds.ill = 1115;
        ds.tool = 2;
        std::string errors;
        const GrayImage img = pdfImage(writeDocument(), "dbar" + std::to_string(form), errors);
        EXPECT_EQ(errors, "");
        EXPECT_GT(img.width, 80);
    }
}

struct TextCase {
    std::int32_t code;
    std::int32_t variation;
    const char* data;
    const char* addOn;
    const char* tag;
};

// Linear exports with their digits and header lines; the EAN-13 with add-on
// must still read back, digits and all.
TEST_F(Export2D, LinearExportsWithTextRender) {
    const TextCase cases[] = {
        {0, 0, "590123412345", "12", "ean13-addon"},
        {10, 0, "01234567898", "", "upca"},
        {1, 0, "030640615", "", "isbn"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.tag);
        addNewCode();
        ds.code = c.code;
        ds.variation1 = c.variation;
        ds.Siz = 100;
        ds.Hei = 22.85;
        ds.cuHei = 22.85;
        ds.human = 1;
        copyText(ds.chMainCode, c.data);
        ds.len1 = static_cast<std::int64_t>(std::string_view(c.data).size());
        copyText(ds.chMainCode2, c.data);
        ds.len11 = ds.len1;
        copyText(ds.chAddCode, c.addOn);
        ds.len2 = static_cast<std::int64_t>(std::string_view(c.addOn).size());
        setItemData(0, 2);
        ds.BW = 0;
        ASSERT_EQ(LUDmark(), 0);
        getItemData(0);
        ds.ill = 95;
        ds.tool = 0;
        const std::string eps = writeDocument();
        const RenderResult r = renderAndDecode(eps, c.tag);
        EXPECT_TRUE(r.rendered);
        EXPECT_EQ(r.stderrText, "");
        const fs::path png = outputDir() / (std::string(c.tag) + ".png");
        ASSERT_TRUE(renderPng(eps, png));
        if (c.code == 0) {
            // The digits over the add-on must leave its bars readable.
            GrayImage img;
            ASSERT_TRUE(readPng(png, img));
            DecodeOptions options;
            options.eanAddOn = true;
            const Decoded got = decode(withMargin(img, 60), ZXing::BarcodeFormat::EAN13, options);
            EXPECT_EQ(got.text, "5901234123457 12") << got.error;
        }
    }
}

}  // namespace
}  // namespace ludmark::test
