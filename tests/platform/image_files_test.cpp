// The image encoders read back by the libraries that read those formats
// (libtiff, libpng, giflib) and a BMP reader of the tests' own: lossless
// formats give back every pixel, GIF keeps few colours exactly, quantises
// many, and makes clear pixels transparent.
#include "platform/image_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "tests/support/raster_files.h"

namespace ludmark::platform {
namespace {

namespace fs = std::filesystem;

// width × height pixels of colour(x, y); every seventh pixel clear.
RgbaImage makeImage(int width, int height, const std::function<std::uint32_t(int, int)>& colour) {
    RgbaImage img;
    img.width = width;
    img.height = height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool clear = (x + y * width) % 7 == 3;
            const std::uint32_t c = clear ? 0xFFFFFFu : colour(x, y);
            img.pixels.push_back(static_cast<std::uint8_t>(c >> 16));
            img.pixels.push_back(static_cast<std::uint8_t>(c >> 8));
            img.pixels.push_back(static_cast<std::uint8_t>(c));
            img.pixels.push_back(clear ? 0 : 255);
        }
    }
    return img;
}

// 1200 different colours: more than a GIF palette holds.
std::uint32_t gradient(int x, int y) {
    return (static_cast<std::uint32_t>(x * 6) << 16) | (static_cast<std::uint32_t>(y * 8) << 8) |
           static_cast<std::uint32_t>((x + y) * 3);
}

class ImageFiles : public ::testing::Test {
   protected:
    void SetUp() override {
        std::string templ = (fs::temp_directory_path() / "ludmark-img-XXXXXX").string();
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        dir_ = templ;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    test::RasterFile roundTrip(const std::string& bytes, const std::string& name) {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
        return test::readRaster(dir_ / name);
    }
    fs::path dir_;
};

TEST_F(ImageFiles, LosslessFormatsGiveBackEveryPixel) {
    const RgbaImage img = makeImage(40, 30, gradient);
    struct Row {
        const char* name;
        std::string bytes;
        double dpi;
    } rows[] = {
        {"a.tif", encodeTiffLzw(img, 1200, 1200), 1200},
        {"a.png", encodePng(img, 600, 600), 600},
        {"a.bmp", encodeBmp(img, 300, 300), 300},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const test::RasterFile f = roundTrip(r.bytes, r.name);
        ASSERT_TRUE(f.ok) << f.error;
        EXPECT_EQ(f.width, 40);
        EXPECT_EQ(f.height, 30);
        EXPECT_NEAR(f.dpiX, r.dpi, 0.05);
        EXPECT_TRUE(f.rgba == img.pixels);
    }
}

TEST_F(ImageFiles, GifKeepsFewColoursExactly) {
    const RgbaImage img =
        makeImage(40, 30, [](int x, int y) { return (x / 8) * 0x332211u + (y % 3) * 0x10u; });
    const test::RasterFile f = roundTrip(encodeGif(img), "few.gif");
    ASSERT_TRUE(f.ok) << f.error;
    EXPECT_EQ(f.width, 40);
    EXPECT_TRUE(f.rgba == img.pixels);
}

TEST_F(ImageFiles, GifQuantisesManyColoursAndKeepsClearPixels) {
    const RgbaImage img = makeImage(40, 30, gradient);
    const test::RasterFile f = roundTrip(encodeGif(img), "many.gif");
    ASSERT_TRUE(f.ok) << f.error;
    int worst = 0;
    double total = 0.0;
    int samples = 0;
    for (std::size_t i = 0; i < img.pixels.size(); i += 4) {
        ASSERT_EQ(f.rgba[i + 3], img.pixels[i + 3]) << "pixel " << i / 4;
        if (img.pixels[i + 3] == 0) continue;
        for (std::size_t c = 0; c < 3; ++c) {
            const int error = std::abs(f.rgba[i + c] - img.pixels[i + c]);
            worst = std::max(worst, error);
            total += error;
            ++samples;
        }
    }
    // 255 colours for a cube of 1200: near, never far.
    EXPECT_LE(worst, 64);
    EXPECT_LE(total / samples, 12.0);
}

TEST_F(ImageFiles, PartlyCoveredPixelsInAGif) {
    // Below half coverage clear; from half on the colour over white.
    RgbaImage img;
    img.width = 2;
    img.height = 1;
    img.pixels = {0, 0, 0, 127, 0, 0, 0, 128};
    const test::RasterFile f = roundTrip(encodeGif(img), "part.gif");
    ASSERT_TRUE(f.ok) << f.error;
    EXPECT_EQ(f.alpha, (std::vector<std::uint8_t>{0, 255}));
    EXPECT_EQ(f.rgba[4], 127);
}

TEST_F(ImageFiles, NoImageNoBytes) {
    RgbaImage empty;
    RgbaImage damaged;
    damaged.width = 4;
    damaged.height = 4;
    damaged.pixels.resize(10);
    for (const RgbaImage* img : {&empty, &damaged}) {
        EXPECT_EQ(encodeTiffLzw(*img, 72, 72), "");
        EXPECT_EQ(encodePng(*img, 72, 72), "");
        EXPECT_EQ(encodeBmp(*img, 72, 72), "");
        EXPECT_EQ(encodeGif(*img), "");
    }
}

}  // namespace
}  // namespace ludmark::platform
