// A spot colour separates: Ghostscript's tiffsep device, a separating
// raster device, renders every exported PostScript dialect that writes the
// custom-colour operators, and the symbol (bars and text) stands on the spot
// colour's own plate, where zxing-cpp reads it, while the four process plates
// stay clear.  The dialects that write process values (Illustrator 1.1, PDF)
// put the same colour on its process plates instead.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/support/barcode_image.h"
#include "tests/support/cli_run.h"
#include "tests/support/files.h"
#include "tests/support/raster_files.h"

namespace ludmark::test {
namespace {

namespace fs = std::filesystem;

const char* const kProcessPlates[] = {"Cyan", "Magenta", "Yellow", "Black"};

// The plates of one tiffsep run: name -> the plate as grey (0 full ink, 255 none).
using Plates = std::map<std::string, GrayImage>;

class SpotSeparation : public ::testing::Test {
   protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "ludmark-spot-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Exports one code with the CLI into a fresh folder; the path written.
    fs::path exportCode(const std::vector<std::string>& args, const std::string& tag) {
        const fs::path out = dir_ / tag;
        fs::create_directories(out);
        std::vector<std::string> all = {"make", "--reset"};
        all.insert(all.end(), args.begin(), args.end());
        all.insert(all.end(), {"--folder", out.string()});
        const CliRun run = runLudmark(dir_, all);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        std::string line = run.out.substr(0, run.out.find('\n'));
        return line;
    }

    // Renders file with tiffsep at dpi; every plate it wrote, and the
    // interpreter's stderr (empty when all went well) in err.
    Plates separate(const fs::path& file, int dpi, std::string& err) {
        const fs::path plates = dir_ / ("plates-" + std::to_string(++runs_));
        fs::create_directories(plates);
        const fs::path errFile = plates / "gs-stderr.txt";
        const std::string cmd =
            "gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=tiffsep -r" + std::to_string(dpi) +
            " -sOutputFile=" + shellQuote((plates / "p.tif").string()) + " " + shellQuote(file.string()) +
            " </dev/null >/dev/null 2>" + shellQuote(errFile.string());
        const int rc = std::system(cmd.c_str());
        err = slurpFile(errFile);
        if (rc != 0) err += "gs exit status " + std::to_string(rc);
        Plates out;
        for (const auto& e : fs::directory_iterator(plates)) {
            const std::string name = e.path().filename().string();
            // Each plate is "p(NAME).tif"; "p.tif" is the composite.
            if (!name.starts_with("p(") || !name.ends_with(").tif")) continue;
            const RasterFile r = readTiff(e.path());
            EXPECT_TRUE(r.ok) << name << ": " << r.error;
            out[name.substr(2, name.size() - 7)] = r.gray;
        }
        return out;
    }

    fs::path dir_;
    int runs_ = 0;
};

// Pixels that carry any ink.
std::size_t inked(const GrayImage& plate) {
    return static_cast<std::size_t>(
        std::count_if(plate.pixels.begin(), plate.pixels.end(), [](std::uint8_t p) { return p < 255; }));
}

// The plate named, or an empty image when the run wrote none.
GrayImage plate(const Plates& plates, const std::string& name) {
    const auto it = plates.find(name);
    return it == plates.end() ? GrayImage{} : it->second;
}

TEST_F(SpotSeparation, TheSymbolStandsOnTheSpotPlateAlone) {
    struct Row {
        int line;
        std::string save, type, data, read;
        ZXing::BarcodeFormats format;
    } rows[] = {
        {__LINE__, "eps", "EAN 13", "501234567890", "5012345678900", ZXing::BarcodeFormat::EAN13},
        {__LINE__, "eps3", "EAN 13", "501234567890", "5012345678900", ZXing::BarcodeFormat::EAN13},
        {__LINE__, "eps5", "EAN 13", "501234567890", "5012345678900", ZXing::BarcodeFormat::EAN13},
        {__LINE__, "eps88", "EAN 13", "501234567890", "5012345678900", ZXing::BarcodeFormat::EAN13},
        {__LINE__, "eps5PC", "EAN 13", "501234567890", "5012345678900", ZXing::BarcodeFormat::EAN13},
        {__LINE__, "ps", "EAN 13", "501234567890", "5012345678900", ZXing::BarcodeFormat::EAN13},
        {__LINE__, "pjl", "EAN 13", "501234567890", "5012345678900", ZXing::BarcodeFormat::EAN13},
        {__LINE__, "eps88", "Code 128", "Spot 42", "Spot 42", ZXing::BarcodeFormat::Code128},
        {__LINE__, "eps3", "QRCode", "On one plate", "On one plate", ZXing::BarcodeFormat::QRCode},
        {__LINE__, "eps", "DataMatrix", "Spot", "Spot", ZXing::BarcodeFormat::DataMatrix},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        const fs::path file = exportCode(
            {"--type", r.type, "--data", r.data, "--colour", "MySpot:0 100 100 0", "--save", r.save},
            "row" + std::to_string(r.line));
        std::string err;
        const Plates plates = separate(file, 300, err);
        EXPECT_EQ(err, "");
        const GrayImage spot = plate(plates, "MySpot");
        ASSERT_GT(inked(spot), 0u) << "no ink on the spot plate";
        for (const char* process : kProcessPlates) EXPECT_EQ(inked(plate(plates, process)), 0u) << process;
        // What a plate-maker exposes from the spot plate alone is the whole symbol.
        const Decoded got = decode(spot, r.format);
        EXPECT_TRUE(got.ok) << got.error;
        EXPECT_EQ(got.text, r.read);
    }
}

// Illustrator 1.1 has no custom colours and PDF writes process values: the
// same design goes onto the magenta and yellow plates there, and still reads.
TEST_F(SpotSeparation, DialectsWithoutCustomColoursUseTheProcessValues) {
    for (const char* save : {"eps1.1", "eps1.1PC", "pdf"}) {
        SCOPED_TRACE(save);
        const fs::path file = exportCode(
            {"--type", "EAN 13", "--data", "501234567890", "--colour", "MySpot:0 100 100 0", "--save", save},
            save);
        std::string err;
        const Plates plates = separate(file, 300, err);
        EXPECT_EQ(err, "");
        EXPECT_EQ(inked(plate(plates, "MySpot")), 0u);
        EXPECT_EQ(inked(plate(plates, "Cyan")), 0u);
        EXPECT_EQ(inked(plate(plates, "Black")), 0u);
        EXPECT_GT(inked(plate(plates, "Yellow")), 0u);
        const GrayImage magenta = plate(plates, "Magenta");
        EXPECT_EQ(decode(magenta, ZXing::BarcodeFormat::EAN13).text, "5012345678900");
    }
}

// A name a Separation space cannot carry as a plate of its own ("None" would
// expose no plate at all, "All" every one, an empty name none) is painted in
// its process values, so the symbol never vanishes from the film.
TEST_F(SpotSeparation, NamesWithoutAPlateOfTheirOwnFallBackToProcess) {
    struct Row {
        int line;
        std::string colour, tag;
    } rows[] = {
        {__LINE__, "None:0 100 100 0", "none"},
        {__LINE__, "All:0 100 100 0", "all"},
        {__LINE__, ":0 100 100 0", "empty"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        const fs::path file = exportCode(
            {"--type", "EAN 13", "--data", "501234567890", "--colour", r.colour, "--save", "eps"}, r.tag);
        std::string err;
        const Plates plates = separate(file, 300, err);
        EXPECT_EQ(err, "");
        EXPECT_EQ(inked(plate(plates, "Cyan")), 0u);
        EXPECT_EQ(inked(plate(plates, "Black")), 0u);
        EXPECT_GT(inked(plate(plates, "Yellow")), 0u);
        EXPECT_EQ(decode(plate(plates, "Magenta"), ZXing::BarcodeFormat::EAN13).text, "5012345678900");
    }
}

// The custom-colour operators of every dialect that writes them, at known
// places of a page of their own: "c m y k (name) tint x" fills and "... X"
// strokes at the tint counted from full colour (0) down to none (1).  The
// document keeps the exported header, prolog, setup and trailer; only the
// drawing between setup and trailer is this test's.
TEST_F(SpotSeparation, TintsOfFillsAndStrokes) {
    const std::string body =
        "0 1 1 0 (Gold Ink) 0 x\r0 0 m 20 0 L 20 20 L 0 20 L f\r"
        "0 1 1 0 (Gold Ink) 0.5 x\r20 0 m 40 0 L 40 20 L 20 20 L f\r"
        "0 1 1 0 (Gold Ink) 0.75 x\r40 0 m 60 0 L 60 20 L 40 20 L f\r"
        "0 1 1 0 (Gold Ink) 0.25 X\r8 w 0 J\r0 30 m 60 30 L S\r";
    struct Point {
        int x, y;      // points from the lower left
        int expected;  // the spot plate's grey there (0 full ink)
    } points[] = {
        {10, 10, 0},    // tint 0: full colour
        {30, 10, 128},  // tint 0.5
        {50, 10, 191},  // tint 0.75: a quarter of the ink
        {30, 30, 64},   // a stroke at tint 0.25
        {30, 38, 255},  // above the stroke: nothing
    };
    for (const char* save : {"eps", "eps3", "eps88", "ps"}) {
        SCOPED_TRACE(save);
        const fs::path exported = exportCode({"--type", "EAN 13", "--data", "501234567890", "--colour",
                                              "Gold Ink:0 100 100 0", "--save", save},
                                             std::string("tint-") + save);
        std::string doc = slurpFile(exported);
        const std::size_t setup = doc.find("%%EndSetup\r");
        const std::size_t trailer = doc.find("%%Trailer\r", setup);
        const std::size_t box = doc.find("%%BoundingBox:");
        ASSERT_NE(setup, std::string::npos);
        ASSERT_NE(trailer, std::string::npos);
        ASSERT_NE(box, std::string::npos);
        doc = doc.substr(0, setup + 11) + body + doc.substr(trailer);
        doc.replace(box, doc.find('\r', box) - box, "%%BoundingBox: 0 0 60 40");
        const fs::path file = dir_ / (std::string("tints-") + save + ".eps");
        std::ofstream(file, std::ios::binary) << doc;

        std::string err;
        const Plates plates = separate(file, 72, err);
        EXPECT_EQ(err, "");
        for (const char* process : kProcessPlates) EXPECT_EQ(inked(plate(plates, process)), 0u) << process;
        const GrayImage spot = plate(plates, "Gold Ink");
        EXPECT_GT(inked(spot), 0u);
        if (std::string(save) == "ps") continue;  // a page, not a 60 x 40 box: only the plates count
        ASSERT_EQ(spot.width, 60);
        ASSERT_EQ(spot.height, 40);
        for (const Point& p : points) {
            SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
            const int grey =
                spot.pixels[static_cast<std::size_t>((spot.height - 1 - p.y) * spot.width + p.x)];
            EXPECT_NEAR(grey, p.expected, 3);
        }
    }
}

}  // namespace
}  // namespace ludmark::test
