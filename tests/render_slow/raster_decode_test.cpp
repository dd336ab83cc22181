// Raster exports of linear and matrix symbols read back by zxing-cpp: every
// kind (TIFF 1200, BMP 300, PNG 600, GIF 600) of EAN-13, Code 128, QR Code
// and Data Matrix decodes to its data.  The PNGs are kept for a person to
// look at (LUDMARK_TEST_OUTPUT, else "test-output" in the working folder).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "dispatch/dispatcher.h"
#include "platform/prompter.h"
#include "render/build_cycle.h"
#include "render/export.h"
#include "render/render_state.h"
#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "symbology/core/label_store.h"
#include "tests/render/pdf_check.h"
#include "tests/support/raster_files.h"
#include "tests/support/render_fixture.h"
#include "tests/support/service_helpers.h"

namespace ludmark::test {
namespace {

namespace fs = std::filesystem;

// A variable that is set but empty counts as unset. The folder is made on each call, parents
// included, so a copy into it finds it there.
fs::path outputDir() {
    const char* env = std::getenv("LUDMARK_TEST_OUTPUT");
    fs::path dir = env && *env ? fs::path(env) : fs::current_path() / "test-output";
    fs::create_directories(dir);
    return dir;
}

// `expected` is the text the reader must return, which can differ from `data`: EAN-13 takes the 12
// digits 501234567890 and reads back with its check digit added. The weighted sum is 30 + 3 * 20 =
// 90, so that digit is 0.
struct Symbol {
    const char* tag;
    std::int32_t code, variation;
    const char* data;
    ZXing::BarcodeFormat format;
    const char* expected;
};

constexpr Symbol kSymbols[] = {
    {"ean13", 0, 0, "501234567890", ZXing::BarcodeFormat::EAN13, "5012345678900"},
    {"code128", 5, 8, "Raster 128", ZXing::BarcodeFormat::Code128, "Raster 128"},
    {"qr", 40, 0, "LUDMARK RASTER QR", ZXing::BarcodeFormat::QRCode, "LUDMARK RASTER QR"},
    {"datamatrix", 38, 0, "Raster DM 0123456789", ZXing::BarcodeFormat::DataMatrix, "Raster DM 0123456789"},
};

// `tool` goes into ds.tool before an export. `extension` is compared exactly with the written
// file's, so its capitals matter.
struct Kind {
    std::int32_t tool;
    const char* extension;
};

constexpr Kind kKinds[] = {{4, "TIF"}, {6, "BMP"}, {10, "PNG"}, {11, "GIF"}};

class RasterDecode : public RenderFixture {
   protected:
    void SetUp() override {
        RenderFixture::SetUp();
        out_ = dataHome() / "out";
        fs::create_directories(out_);
        ds.fileDia = 3;
        copyText(ds.globFolS, out_.string());
        ds.showDia = 1;
        ds.outToFile = 1;
        rs.sameFile = 0;
        usePrompter_.emplace(test::servicesWith(&Services::prompter, &prompter_));
    }
    // Undoes SetUp in reverse: the scripted prompter is withdrawn while the fixture beneath still
    // stands.
    void TearDown() override {
        usePrompter_.reset();
        RenderFixture::TearDown();
    }

    // The design as Generate leaves it: stored in label item 0 and built.
    void design(const Symbol& s) {
        addNewCode();
        ds.code = s.code;
        ds.variation1 = s.variation;
        ds.Siz = 100;
        ds.Hei = 15;
        ds.cuHei = 15;
        ds.human = 1;
        setMainData(s.data);
        ds.chAddCode[0] = 0;
        ds.len2 = 0;
        setItemData(0, 2);
        ds.BW = 0;
        ASSERT_EQ(LUDmark(designSymbol()), 0);
        getItemData(0);
    }

    fs::path out_;
    platform::ScriptedPrompter prompter_;
    // Optional, so that the override begins after the base SetUp and ends before the base
    // TearDown, not with the object's own lifetime.
    std::optional<ScopedServices> usePrompter_;
};

TEST_F(RasterDecode, EveryKindDecodesToItsData) {
    for (const Symbol& s : kSymbols) {
        for (const Kind& k : kKinds) {
            SCOPED_TRACE(std::string(s.tag) + "." + k.extension);
            design(s);
            // Tool and title are set after design(), which ends by loading label item 0 back.
            ds.tool = k.tool;
            copyText(ds.title, s.tag);
            outer2(designSymbol());
            const fs::path file = lastExportedPath();
            ASSERT_EQ(file.extension(), std::string(".") + k.extension);
            const RasterFile r = readRaster(file);
            ASSERT_TRUE(r.ok) << r.error;
            // Readers need light space around a symbol, so 40 pixels of margin are added to the
            // image before decoding.
            const Decoded got = decode(withMargin(r.gray, 40), s.format);
            EXPECT_EQ(got.text, s.expected) << got.error;
            // Only the PNG pass copies its file out. Overwriting lets a second run succeed where
            // the first left its pictures.
            if (k.tool == 10)
                fs::copy_file(file, outputDir() / ("raster-" + std::string(s.tag) + ".png"),
                              fs::copy_options::overwrite_existing);
        }
    }
    // None of the 16 exports may have put a prompt to the user.
    EXPECT_TRUE(prompter_.shown().empty());
}

// At 72 dpi a BMP has one pixel per point: matrix symbols with modules of
// several points still read.
TEST_F(RasterDecode, MatrixSymbolsReadAtOnePixelPerPoint) {
    for (const Symbol& s : kSymbols) {
        if (s.code != 40 && s.code != 38) continue;
        SCOPED_TRACE(s.tag);
        design(s);
        // design() stored the item at 100, so the larger size is stored again before the export.
        ds.Siz = 300;
        setItemData(0, 2);
        ds.tool = 5;
        copyText(ds.title, std::string(s.tag) + "-72");
        outer2(designSymbol());
        ASSERT_NE(lastExportedPath(), "");
        const RasterFile r = readBmp(lastExportedPath());
        ASSERT_TRUE(r.ok) << r.error;
        // BMP headers hold resolution in whole pixels per metre: 72 dpi is 2834.65, and 2835 reads
        // back as 72.009, hence the tolerance.
        EXPECT_NEAR(r.dpiX, 72, 0.05);
        // At this resolution 10 pixels are already 10 points of margin, about what 40 pixels give
        // at 300 dpi (9.6 points).
        const Decoded got = decode(withMargin(r.gray, 10), s.format);
        EXPECT_EQ(got.text, s.expected) << got.error;
    }
}

}  // namespace
}  // namespace ludmark::test
