// A design fixture for the tests that export with `ludmark make` and read
// the files back with `ludmark verify` (or damage them first), as a user
// runs both: every run has the test's own support folder as its
// $XDG_DATA_HOME, and the exports go into the folder "out" there.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/barcode_image.h"
#include "tests/support/cli_run.h"
#include "tests/support/design_fixture.h"
#include "tests/support/files.h"
#include "tests/support/raster_scan.h"

namespace ludmark::test {

class CliExportFixture : public DesignFixture {
   protected:
    void SetUp() override {
        DesignFixture::SetUp();
        std::filesystem::create_directories(out());
    }

    // The folder the exports are saved into.
    std::filesystem::path out() const { return dataHome() / "out"; }

    // `ludmark ARGS` with this test's support folder.
    CliRun run(const std::vector<std::string>& args) const { return runLudmark(dataHome(), args); }

    // `ludmark make --reset` of `data` as code type `type` at `size` %, saved
    // as `kind` into out().
    CliRun make(const std::string& type, const std::string& data, const std::string& size,
                const std::string& kind) const {
        return run({"make", "--reset", "--type", type, "--data", data, "--size", size, "--save", kind,
                    "--folder", out().string()});
    }

    // The file a `ludmark make` run wrote (the first line it printed), or
    // empty; a make that fails fails the test.
    static std::string madeFile(const CliRun& made) {
        EXPECT_EQ(made.status, 0) << made.err;
        return made.out.empty() ? std::string() : made.out.substr(0, made.out.find('\n'));
    }
    // The file that make() wrote, or empty; a make that fails fails the test.
    std::string madeFile(const std::string& type, const std::string& data, const std::string& size,
                         const std::string& kind) const {
        return madeFile(make(type, data, size, kind));
    }

    // Expects zxing-cpp to read `bytes` from the EPS file rendered by
    // Ghostscript at dpi (a margin of 100 pixels around it); a render or a
    // read that fails is a fatal failure (ASSERT_NO_FATAL_FAILURE stops the
    // test on it).
    static void expectEpsReads(const std::string& file, int dpi, ZXing::BarcodeFormat format,
                               const std::string& bytes) {
        std::string errors;
        const GrayImage img = rasterizeEps(slurpFile(file), dpi, errors);
        ASSERT_GT(img.width, 0) << errors;
        const Decoded d = decode(withMargin(img, 100), format);
        ASSERT_TRUE(d.ok) << d.error;
        EXPECT_EQ(std::string(d.bytes.begin(), d.bytes.end()), bytes);
    }

    // `bytes` written into the support folder as `name`; its path.
    std::string write(const std::string& name, const std::string& bytes) const {
        const std::filesystem::path file = dataHome() / name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file.string();
    }
};

}  // namespace ludmark::test
