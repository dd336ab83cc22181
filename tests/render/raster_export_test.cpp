// Raster export: pixel sizes and resolutions by kind, the page stretched to
// whole points, clear backgrounds, colours in the right channels, files whole
// or absent, and the temporary PDF of the support folder.
#include "render/raster_export.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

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
#include "tests/support/test_symbol.h"

namespace ludmark {
namespace {

namespace fs = std::filesystem;

// A one-page PDF 1.3 file of the given media box and page content.
void writePdf(const fs::path& file, const std::string& box, const std::string& content) {
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [" + box + "] /Contents 4 0 R >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
    };
    std::string pdf = "%PDF-1.3\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t off : offsets) {
        char line[32];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", off);
        pdf += line;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    std::ofstream(file, std::ios::binary) << pdf;
}

// A 72 × 36 pt page: the left half black, the bottom right quarter red, the
// top right quarter left clear.
constexpr const char* kQuarters = "0 0 0 rg 0 0 36 36 re f 1 0 0 rg 36 0 36 18 re f";

std::vector<int> pixelAt(const test::RasterFile& r, double fx, double fy) {
    const int x = static_cast<int>(fx * r.width), y = static_cast<int>(fy * r.height);
    const std::uint8_t* p = &r.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(r.width) +
                                     static_cast<std::size_t>(x)) *
                                    4];
    return {p[0], p[1], p[2], p[3]};
}

class RasterImages : public test::RenderFixture {
   protected:
    void SetUp() override {
        RenderFixture::SetUp();
        dir_ = dataHome() / "raster";
        fs::create_directories(dir_);
    }
    fs::path dir_;
};

TEST_F(RasterImages, PixelSizesResolutionsAndColoursByKind) {
    writePdf(dir_ / "q.pdf", "0 0 72 36", kQuarters);
    const auto image = platform::PdfImage::load(dir_ / "q.pdf");
    ASSERT_TRUE(image);
    EXPECT_DOUBLE_EQ(image->width(), 72.0);
    EXPECT_DOUBLE_EQ(image->height(), 36.0);
    struct Row {
        int line;
        std::int32_t kind, dpi;
        const char* name;
        int width, height;
        double fileDpi;  // 0: the format holds none
        const char* compression;
    } rows[] = {
        {__LINE__, kRasterTiff, 1200, "a.tif", 1200, 600, 1200, "LZW"},
        {__LINE__, kRasterBmp, 72, "a72.bmp", 72, 36, 72, ""},
        {__LINE__, kRasterBmp, 300, "a300.bmp", 300, 150, 300, ""},
        {__LINE__, kRasterPng, 600, "a.png", 600, 300, 600, ""},
        {__LINE__, kRasterGif, 600, "a.gif", 600, 300, 0, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        bool written = false;
        const std::string data =
            scaledImageData(*image, r.dpi, r.dpi, r.kind, (dir_ / r.name).string(), &written);
        ASSERT_FALSE(data.empty());
        EXPECT_TRUE(written);
        EXPECT_EQ(test::slurpFile(dir_ / r.name), data);
        const test::RasterFile f = test::readRaster(dir_ / r.name);
        ASSERT_TRUE(f.ok) << f.error;
        EXPECT_EQ(f.width, r.width);
        EXPECT_EQ(f.height, r.height);
        EXPECT_NEAR(f.dpiX, r.fileDpi, 0.05);
        EXPECT_NEAR(f.dpiY, r.fileDpi, 0.05);
        EXPECT_EQ(f.compression, r.compression);
        EXPECT_EQ(pixelAt(f, 0.25, 0.5), (std::vector<int>{0, 0, 0, 255}));     // black
        EXPECT_EQ(pixelAt(f, 0.75, 0.75), (std::vector<int>{255, 0, 0, 255}));  // red, rows run top down
        EXPECT_EQ(pixelAt(f, 0.75, 0.25)[3], 0);                                // clear
    }
}

// A page of fractional size is drawn into its whole points: stretched, so a
// fill of the whole page covers every pixel, the last column and row included.
TEST_F(RasterImages, FractionalPageIsStretchedToWholePoints) {
    writePdf(dir_ / "f.pdf", "0 0 72.9 36.9", "0 0 0 rg 0 0 72.9 36.9 re f");
    const auto image = platform::PdfImage::load(dir_ / "f.pdf");
    ASSERT_TRUE(image);
    scaledImageData(*image, 600, 600, kRasterPng, (dir_ / "f.png").string());
    const test::RasterFile f = test::readPng(dir_ / "f.png");
    ASSERT_TRUE(f.ok) << f.error;
    EXPECT_EQ(f.width, 600);
    EXPECT_EQ(f.height, 300);
    int notBlack = 0;
    for (std::uint8_t g : f.gray.pixels) notBlack += g != 0;
    EXPECT_EQ(notBlack, 0);
}

TEST_F(RasterImages, PixelCounts) {
    struct Row {
        double side;
        std::int32_t dpi;
        std::int32_t pixels;
    } rows[] = {{72, 72, 72},  {72.99, 300, 300}, {73, 300, 304}, {36, 1200, 600},
                {0.5, 600, 0}, {0, 600, 0},       {-5, 600, 0},   {72, 0, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.side << " pt at " << r.dpi);
        EXPECT_EQ(rasterPixels(r.side, r.dpi), r.pixels);
    }
}

TEST_F(RasterImages, NothingForOtherKindsOrUnreadableFiles) {
    writePdf(dir_ / "q.pdf", "0 0 72 36", kQuarters);
    const auto image = platform::PdfImage::load(dir_ / "q.pdf");
    ASSERT_TRUE(image);
    for (std::int32_t kind : {-1, 4, 99}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(scaledImageData(*image, 600, 600, kind, (dir_ / "x").string()), "");
        EXPECT_FALSE(fs::exists(dir_ / "x"));
    }
    // No path: the data only (the drag-out).
    EXPECT_FALSE(scaledImageData(*image, 300, 300, kRasterBmp, "").empty());

    std::ofstream(dir_ / "junk.pdf") << "not a PDF at all";
    EXPECT_FALSE(platform::PdfImage::load(dir_ / "junk.pdf"));
    EXPECT_FALSE(platform::PdfImage::load(dir_ / "missing.pdf"));
    // Beyond the size limit (50000 pixels a side): nothing, rather than gigabytes.
    writePdf(dir_ / "huge.pdf", "0 0 3000 3000", "");
    const auto huge = platform::PdfImage::load(dir_ / "huge.pdf");
    ASSERT_TRUE(huge);
    EXPECT_EQ(scaledImageData(*huge, 1200, 1200, kRasterTiff, (dir_ / "huge.tif").string()), "");
    EXPECT_FALSE(fs::exists(dir_ / "huge.tif"));
    // A page below one point has no whole point to draw: no data, no file.
    writePdf(dir_ / "tiny.pdf", "0 0 0.5 0.5", "");
    const auto tiny = platform::PdfImage::load(dir_ / "tiny.pdf");
    ASSERT_TRUE(tiny);
    EXPECT_EQ(scaledImageData(*tiny, 600, 600, kRasterPng, (dir_ / "tiny.png").string()), "");
    EXPECT_FALSE(fs::exists(dir_ / "tiny.png"));
}

// --- Through the export ------------------------------------------------------------

class RasterExport : public test::RenderFixture {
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
    void TearDown() override {
        usePrompter_.reset();
        RenderFixture::TearDown();
    }
    // Exports the EAN-13 of data12 as tool under the name stem.
    void exportEan(const std::string& data12, std::int32_t tool, const std::string& stem) {
        test::designEan13Item(data12);
        ds.tool = tool;
        copyText(ds.title, stem);
        outer2(gSymbol);
    }
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const auto& s : prompter_.shown()) out.push_back(s.text);
        return out;
    }

    fs::path out_;
    platform::ScriptedPrompter prompter_;
    std::optional<ScopedServices> usePrompter_;
};

TEST_F(RasterExport, PngDecodesToTheData) {
    exportEan("501234567890", 10, "E");
    ASSERT_EQ(lastExportedPath(), (out_ / "E.PNG").string());
    const test::RasterFile f = test::readPng(out_ / "E.PNG");
    ASSERT_TRUE(f.ok) << f.error;
    const auto got = test::decode(test::withMargin(f.gray, 40), ZXing::BarcodeFormat::EAN13);
    EXPECT_EQ(got.text, "5012345678900") << got.error;
    EXPECT_TRUE(messages().empty());
}

// Each raster export rewrites the one temporary PDF; the second code is what it holds.
TEST_F(RasterExport, TemporaryPdfHoldsTheLastCode) {
    exportEan("501234567890", 10, "A");
    exportEan("400638133393", 11, "B");
    const fs::path support = dataHome() / "com.Tidewell-Group.ludmark";
    int temps = 0;
    for (const auto& e : fs::directory_iterator(support)) temps += e.path().filename() == kRasterFileName;
    EXPECT_EQ(temps, 1);
    const auto image = platform::PdfImage::load(support / kRasterFileName);
    ASSERT_TRUE(image);
    ASSERT_FALSE(scaledImageData(*image, 600, 600, kRasterPng, (out_ / "check.png").string()).empty());
    const test::RasterFile f = test::readPng(out_ / "check.png");
    const auto got = test::decode(test::withMargin(f.gray, 40), ZXing::BarcodeFormat::EAN13);
    EXPECT_EQ(got.text, "4006381333931") << got.error;
}

// A raster that cannot be made keeps the older file of that name whole and
// writes no temporary file beside it.
TEST_F(RasterExport, FailedRasterKeepsTheOlderFile) {
    std::ofstream(out_ / "R.GIF") << "older";
    test::designEan13Item("501234567890");
    ds.chMainCode[0] = 0;  // the rebuild in the raster step is refused
    ds.len1 = 0;
    setItemData(0, 2);
    ds.tool = 11;
    copyText(ds.title, "R");
    outer2(gSymbol);
    EXPECT_EQ(test::slurpFile(out_ / "R.GIF"), "older");
    EXPECT_EQ(std::distance(fs::directory_iterator(out_), fs::directory_iterator{}), 1);
    EXPECT_EQ(lastExportedPath(), "");
    ASSERT_FALSE(messages().empty());
    EXPECT_EQ(messages().back(), "Error creating file: " + (out_ / "R.GIF").string());
}

TEST_F(RasterExport, UnwritablePathWritesNothing) {
    test::designEan13Item("501234567890");
    EXPECT_FALSE(writeRasterFile((out_ / "no-such-folder" / "x.png").string(), kRasterPng, 600));
    EXPECT_EQ(errno, ENOENT);  // why, for the message that names the file
    EXPECT_FALSE(fs::exists(out_ / "no-such-folder"));
    EXPECT_FALSE(writeRasterFile((out_ / "x.png").string(), 7, 600));
    EXPECT_FALSE(fs::exists(out_ / "x.png"));
}

}  // namespace
}  // namespace ludmark
