// The count a refusal of data too long names, read back from outside: the
// data cut there is exported by the command line as a user makes it, rendered
// by Ghostscript and read by zxing-cpp to the characters kept (each escape one
// character), so the count is one a scanner reads, not only one that builds.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/barcode_image.h"
#include "tests/support/cli_run.h"
#include "tests/support/export_folder.h"
#include "tests/support/files.h"
#include "tests/support/raster_scan.h"

namespace ludmark::test {
namespace {

namespace fs = std::filesystem;

class LengthCounts : public ExportFolderTest {
   protected:
    LengthCounts() : ExportFolderTest("ludmark-counts-") {}
};

TEST_F(LengthCounts, TheDataCutToTheCountReadsBack) {
    std::string mixed;
    for (int k = 0; k < 680; ++k) mixed += "aA1";
    std::string bars;  // 300 escaped bars
    for (int k = 0; k < 300; ++k) bars += "\\|";
    struct Row {
        int line;
        std::string type, data;
        std::vector<std::string> more;
        std::string count;  // as the refusal names it
        std::size_t cut;    // bytes of the data the count keeps
        std::string read;   // what a scanner reads of the data cut
        ZXing::BarcodeFormat format;
        int dpi;
    } rows[] = {
        {__LINE__,
         "ITF",
         std::string(2047, '7'),
         {},
         "619 digits of this data at 100 %",
         619,
         std::string(620, '7'),
         ZXing::BarcodeFormat::ITF,
         150},
        {__LINE__,
         "Code 128",
         bars,
         {},
         "253 characters of this data with its code-set changes",
         506,
         std::string(253, '|'),
         ZXing::BarcodeFormat::Code128,
         300},
        {__LINE__,
         "DataMatrix",
         mixed,
         {},
         "1558 characters of this data",
         1558,
         mixed.substr(0, 1558),
         ZXing::BarcodeFormat::DataMatrix,
         300},
        {__LINE__,
         "QRCode",
         std::string(2000, 'a'),
         {"--addon", "H"},
         "1273 characters of this data at error correction level H",
         1273,
         std::string(1273, 'a'),
         ZXing::BarcodeFormat::QRCode,
         300},
        {__LINE__,
         "Aztec",
         mixed,
         {},
         "1158 characters of this data",
         1158,
         mixed.substr(0, 1158),
         ZXing::BarcodeFormat::Aztec,
         600},
    };
    const fs::path out = dir_ / "out";
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        const auto make = [&](const std::string& data) {
            fs::remove_all(out);
            fs::create_directories(out);
            std::vector<std::string> args{"make", "--reset", "--type", r.type, "--data", data};
            args.insert(args.end(), r.more.begin(), r.more.end());
            args.insert(args.end(), {"--save", "eps", "--folder", out.string()});
            return runLudmark(dir_, args);
        };
        const CliRun refused = make(r.data);
        EXPECT_EQ(refused.err, "Alert: " + r.type + " takes at most " + r.count + ", not " +
                                   std::to_string(r.data == bars ? 300 : r.data.size()) + ".\n");
        const CliRun taken = make(r.data.substr(0, r.cut));
        ASSERT_EQ(taken.status, 0) << taken.err;
        std::vector<fs::path> files;
        for (const auto& f : fs::directory_iterator(out)) files.push_back(f.path());
        ASSERT_EQ(files.size(), 1u);
        std::string errors;
        const GrayImage img = rasterizeEps(slurpFile(files[0]), r.dpi, errors);
        EXPECT_EQ(errors, "");
        const Decoded got = decode(withMargin(img, 40), r.format);
        ASSERT_TRUE(got.ok) << got.error;
        EXPECT_EQ(got.text, r.read);
    }
}

}  // namespace
}  // namespace ludmark::test
