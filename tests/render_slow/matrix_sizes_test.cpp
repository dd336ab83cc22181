// Two-dimensional symbols drawn whole at every size and bar height.  Each
// export is rendered by Ghostscript with and without its text line: the page
// is as tall as the symbol's rows (never cut by the bar height), the symbol
// and its quiet zone come out pixel for pixel alike with the text line under
// them (the text keeps clear of them at every size and text size), and the
// symbol reads back with zxing-cpp, aimed at as a scanner is aimed, or, for
// Code One, carries zint's own grid.  PDF417 shares its height among its
// rows: a height too small for them is refused with a message naming the
// smallest height that holds them.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zint.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dispatch/dispatcher.h"
#include "platform/prompter.h"
#include "render/build_cycle.h"
#include "symbology/core/design_state.h"
#include "symbology/core/label_store.h"
#include "tests/render/pdf_check.h"
#include "tests/support/barcode_image.h"
#include "tests/support/raster_scan.h"
#include "tests/support/render_fixture.h"
#include "tests/support/service_helpers.h"
#include "tests/support/test_symbol.h"
#include "tests/support/zint_oracle.h"

namespace ludmark::test {
namespace {

namespace fs = std::filesystem;

struct TypeCase {
    const char* tag;
    std::int32_t code, variation;
    std::string data;
    ZXing::BarcodeFormat format;  // None: compared with zint's grid (zintSymbology)
    std::string expected;         // what a reader reports; the data when empty
    int zintSymbology = 0;
};

std::string letters(std::size_t n) {
    std::string s;
    while (s.size() < n) s += "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    s.resize(n);
    return s;
}

const std::vector<TypeCase>& types() {
    static const std::vector<TypeCase> all = {
        {"qr", 40, 0, "Hello12345", ZXing::BarcodeFormat::QRCode, ""},
        {"microqr", 45, 0, "12345", ZXing::BarcodeFormat::MicroQRCode, ""},
        {"datamatrix", 38, 0, "Data Matrix 0123456789", ZXing::BarcodeFormat::DataMatrix, ""},
        {"gs1datamatrix", 38, 2, "(01)79416017211726(15)241231(11)220301", ZXing::BarcodeFormat::DataMatrix,
         "01794160172117261524123111220301"},
        {"aztec", 43, 0, "Hello12345", ZXing::BarcodeFormat::Aztec, ""},
        {"pdf417", 42, 0, "PDF417 FROM LUDMARK 0123456789", ZXing::BarcodeFormat::PDF417, ""},
        // zxing-cpp 1.4 has no MicroPDF417 reader: its rows are checked for height only.
        {"micropdf417", 41, 0, "MICRO 12345", ZXing::BarcodeFormat::None, ""},
    };
    return all;
}

// Code One versions A to H: data long enough for each (uppercase text).
struct CodeOneVersion {
    char version;
    std::size_t length;
    std::size_t rows, columns;
};
constexpr CodeOneVersion kCodeOne[] = {
    {'A', 10, 16, 18},  {'B', 20, 22, 22},  {'C', 40, 28, 32},   {'D', 100, 40, 42},
    {'E', 200, 52, 54}, {'F', 400, 70, 76}, {'G', 800, 104, 98}, {'H', 1300, 148, 134},
};

constexpr double kSizes[] = {30, 45, 69, 100, 150, 220, 300};
constexpr double kHeights[] = {0.5, 1.5, 2.0, 10.0, 100.0};

class MatrixSizes : public RenderFixture {
   protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // The parameterised name holds a '/': one folder, which TearDown removes whole.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name)
            if (c == '/') c = '-';
        dir_ =
            fs::temp_directory_path() / ("ludmark-matrix-sizes-" + std::to_string(::getpid()) + "-" + name);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
        RenderFixture::TearDown();
    }

    // The design as Generate leaves it: stored in label item 0 and built
    // through the preview build (which refuses what it cannot draw).
    int design(const TypeCase& t, const std::string& data, double size, double height, int human,
               int textSize) {
        addNewCode();
        ds.code = t.code;
        ds.variation1 = t.variation;
        ds.Siz = size;
        ds.Hei = height;
        ds.cuHei = height;
        ds.human = human;
        ds.customTeSize = textSize;
        setMainData(data);
        setAddOnData("");
        setItemData(0, 2);
        ds.BW = 0;
        const int built = createBarcodeImage(nullptr, 0, ds.tool, ds.ill, 0);
        if (built != 0) return built;
        // The writer measures its page from the symbol it is handed: the
        // test's own, built alike.
        getItemData(0);
        return LUDmark();
    }

    // Ghostscript's image of the EPS export at `dpi` (a multiple of 72, so a
    // whole point is whole pixels), and the page's height in points.
    GrayImage render(const std::string& eps, int dpi, double* pageHeight) {
        const std::size_t box = eps.find("%%BoundingBox: ");
        if (box != std::string::npos && pageHeight) {
            std::istringstream fields(eps.substr(box + 15, 80));
            double x0 = 0, y0 = 0, w = 0;
            fields >> x0 >> y0 >> w >> *pageHeight;
        }
        std::string errors;
        return test::rasterizeEps(eps, dpi, errors);
    }

    // The texts of the messages shown so far, in order.
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const auto& m : prompter_.shown())
            if (m.kind == platform::ScriptedPrompter::Kind::Message) out.push_back(m.text);
        return out;
    }

    fs::path dir_;
    platform::ScriptedPrompter prompter_;

   private:
    ScopedServices usePrompter_{servicesWith(&Services::prompter, &prompter_)};
};

// Pixels of two images that differ, the rows of `under` counted from its
// bottom `lift` rows up (the text line's height) against all of `bare`.
long differingPixels(const GrayImage& bare, const GrayImage& under, int lift) {
    if (bare.width != under.width) return -1;
    long differ = 0;
    for (int y = 0; y < bare.height; ++y) {
        const int yu = under.height - lift - bare.height + y;
        if (yu < 0) return -1;
        for (int x = 0; x < bare.width; ++x) {
            const bool a = bare.pixels[static_cast<std::size_t>(y) * bare.width + x] < 128;
            const bool b = under.pixels[static_cast<std::size_t>(yu) * under.width + x] < 128;
            differ += a != b;
        }
    }
    return differ;
}

// Dark pixels of an image below row `from`.
long darkBelow(const GrayImage& img, int from) {
    long dark = 0;
    for (int y = std::max(from, 0); y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            dark += img.pixels[static_cast<std::size_t>(y) * img.width + x] < 128;
    return dark;
}

// The image with `top` white rows over it and a margin around: the symbol,
// which stands at the top of the page, comes to the middle.
GrayImage aimedAt(const GrayImage& img, int top) {
    GrayImage out;
    out.width = img.width;
    out.height = img.height + top;
    out.pixels.assign(static_cast<std::size_t>(out.width) * out.height, 255);
    std::copy(img.pixels.begin(), img.pixels.end(),
              out.pixels.begin() + static_cast<std::ptrdiff_t>(top) * out.width);
    return withMargin(out, 40);
}

// The module grid read from the image at the module centres: the symbol's
// modules start one module in from the page's top left corner.
ModuleMatrix sampledGrid(const GrayImage& img, std::size_t rows, std::size_t columns, double modulePx) {
    ModuleMatrix grid(rows, std::vector<bool>(columns));
    for (std::size_t r = 0; r < rows; ++r)
        for (std::size_t c = 0; c < columns; ++c) {
            const auto x = static_cast<int>((static_cast<double>(c) + 1.5) * modulePx);
            const auto y = static_cast<int>((static_cast<double>(r) + 1.5) * modulePx);
            if (x < img.width && y < img.height)
                grid[r][c] = img.pixels[static_cast<std::size_t>(y) * img.width + x] < 128;
        }
    return grid;
}

// Enough whole multiples of 72 dpi for six pixels a module.
int dpiFor(double modulePoints) {
    return 72 * std::max(1, static_cast<int>(std::ceil(6.0 / modulePoints)));
}

class MatrixSizesEachType : public MatrixSizes, public ::testing::WithParamInterface<std::size_t> {};

// Every matrix type over the sizes, each at another bar height, with the
// automatic text size and a fixed 7 points (the command line's) by turns.
TEST_P(MatrixSizesEachType, DrawnWholeAndReadAtEverySizeAndHeight) {
    const TypeCase& t = types()[GetParam()];
    const bool pdf417 = t.code == 41 || t.code == 42;
    int refused = 0, drawn = 0;
    for (std::size_t i = 0; i < std::size(kSizes); ++i) {
        const double size = kSizes[i];
        const double height = kHeights[(i + GetParam()) % std::size(kHeights)];
        const int textSize = i % 2 == 0 ? 0 : 7;
        SCOPED_TRACE(std::string(t.tag) + " at " + std::to_string(size) + " %, " + std::to_string(height) +
                     " mm, text size " + std::to_string(textSize));
        const std::string expected = t.expected.empty() ? t.data : t.expected;
        const double module = (pdf417 ? 330.0 : 1000.0) * size / 100.0 / 25400.0 * 72.0;
        const int dpi = dpiFor(module);

        const std::size_t shown = messages().size();
        const int built = design(t, t.data, size, height, 0, textSize);
        if (pdf417 && built != 0) {
            // Refused only where the rows cannot stand 3 modules tall, and said so.
            ASSERT_EQ(messages().size(), shown + 1);
            const std::string said = messages().back();
            EXPECT_NE(said.find(" mm"), std::string::npos) << said;
            EXPECT_NE(said.find("rows"), std::string::npos) << said;
            ++refused;
            continue;
        }
        ++drawn;
        ASSERT_EQ(built, 0) << (messages().size() > shown ? messages().back() : "");
        ds.ill = 95;
        ds.tool = 0;
        double bareHeight = 0.0;
        const GrayImage bare = render(writeDocument(), dpi, &bareHeight);
        ASSERT_GT(bare.width, 0);
        if (t.format != ZXing::BarcodeFormat::None) {
            const Decoded bareRead = decode(withMargin(bare, 40), t.format);
            EXPECT_EQ(bareRead.text, expected) << bareRead.error;
        }
        if (!pdf417) {
            // The page is the symbol's modules and a quiet module all round,
            // as tall as its rows whatever the bar height.
            const auto side = static_cast<double>(bare.width);
            EXPECT_NEAR(bareHeight * dpi / 72.0, side, 2.0);
        }

        ASSERT_EQ(design(t, t.data, size, height, 1, textSize), 0);
        ds.ill = 95;
        ds.tool = 0;
        double textHeight = 0.0;
        const GrayImage withText = render(writeDocument(), dpi, &textHeight);
        ASSERT_GT(withText.width, 0);
        if (pdf417) {
            if (t.format != ZXing::BarcodeFormat::None) {
                const Decoded read = decode(withMargin(withText, 40), t.format);
                EXPECT_EQ(read.text, expected) << read.error;
            }
            continue;
        }
        const int lift = static_cast<int>(std::lround((textHeight - bareHeight) * dpi / 72.0));
        EXPECT_GT(lift, 0);
        EXPECT_GT(darkBelow(withText, withText.height - lift), 0) << "no text line";
        // The symbol and its quiet zone are untouched by the text line.
        EXPECT_EQ(differingPixels(bare, withText, lift), 0);
        const Decoded read = decode(aimedAt(withText, lift), t.format);
        EXPECT_EQ(read.text, expected) << read.error;
    }
    // The sampled heights hold the stacked rows at some sizes and not at others.
    if (pdf417) {
        EXPECT_GT(refused, 0);
    }
    EXPECT_GT(drawn, 0);
}

INSTANTIATE_TEST_SUITE_P(Types, MatrixSizesEachType, ::testing::Range<std::size_t>(0, 7),
                         [](const ::testing::TestParamInfo<std::size_t>& type) {
                             return std::string(types()[type.param].tag);
                         });

// Code One, every version A to H (H the tallest, wider than tall no more):
// the drawn modules are zint's grid, every row of it, with and without the
// text line, at a size and bar height of its own.
TEST_F(MatrixSizes, CodeOneEveryVersionCarriesZintsGrid) {
    const TypeCase t{"codeone", 44, 0, "", ZXing::BarcodeFormat::None, "", BARCODE_CODEONE};
    for (std::size_t v = 0; v < std::size(kCodeOne); ++v) {
        const CodeOneVersion& c = kCodeOne[v];
        const double size = kSizes[(v * 3) % std::size(kSizes)];
        const double height = kHeights[v % std::size(kHeights)];
        SCOPED_TRACE(std::string("version ") + c.version + " at " + std::to_string(size) + " %, " +
                     std::to_string(height) + " mm");
        const std::string data = letters(c.length);
        const ModuleMatrix expected = zintMatrix(BARCODE_CODEONE, data, {.option1 = 0, .mustEncode = true});
        ASSERT_EQ(expected.size(), c.rows);
        ASSERT_EQ(expected[0].size(), c.columns);
        const double module = 1000.0 * size / 100.0 / 25400.0 * 72.0;
        const int dpi = dpiFor(module);
        const double modulePx = module * dpi / 72.0;

        ASSERT_EQ(design(t, data, size, height, 0, 0), 0);
        ds.ill = 95;
        ds.tool = 0;
        double bareHeight = 0.0;
        const GrayImage bare = render(writeDocument(), dpi, &bareHeight);
        EXPECT_NEAR(bareHeight, (static_cast<double>(c.rows) + 2) * module, 0.01);
        EXPECT_EQ(matrixText(sampledGrid(bare, c.rows, c.columns, modulePx)), matrixText(expected));

        ASSERT_EQ(design(t, data, size, height, 1, v % 2 == 0 ? 0 : 7), 0);
        ds.ill = 95;
        ds.tool = 0;
        double textHeight = 0.0;
        const GrayImage withText = render(writeDocument(), dpi, &textHeight);
        const int lift = static_cast<int>(std::lround((textHeight - bareHeight) * dpi / 72.0));
        EXPECT_GT(lift, 0);
        EXPECT_EQ(differingPixels(bare, withText, lift), 0);
        EXPECT_EQ(matrixText(sampledGrid(withText, c.rows, c.columns, modulePx)), matrixText(expected));
    }
}

// The PDF export of each matrix type at a bar height of 1 mm reads alike.
TEST_F(MatrixSizes, PdfExportsReadAtASmallBarHeight) {
    for (const TypeCase& t : types()) {
        if (t.format == ZXing::BarcodeFormat::None) continue;
        SCOPED_TRACE(t.tag);
        const bool pdf417 = t.code == 41 || t.code == 42;
        ASSERT_EQ(design(t, t.data, 100, pdf417 ? 40.0 : 1.0, 0, 0), 0);
        ds.ill = 1115;
        ds.tool = 2;
        const fs::path file = dir_ / (std::string(t.tag) + ".pdf");
        std::ofstream(file, std::ios::binary) << writeDocument();
        const PdfCheck check = checkPdfFile(file);
        EXPECT_EQ(check.qpdfStatus, 0) << check.qpdfOutput;
        const Decoded read = decode(withMargin(check.image, 40), t.format);
        EXPECT_EQ(read.text, t.expected.empty() ? t.data : t.expected) << read.error;
    }
}

}  // namespace
}  // namespace ludmark::test
