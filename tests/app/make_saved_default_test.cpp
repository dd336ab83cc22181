// `ludmark make` run as a program starts from the saved "Default" design
// (unless --reset), leaves the settings file as it was, and still exports
// after a damaged settings file.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "test_paths.h"
#include "tests/support/files.h"

namespace ludmark {
namespace {

using test::shellQuote;
using test::slurpFile;

namespace fs = std::filesystem;

// The hand-written EAN-13 record with some fields replaced (numbered from 1).
std::string savedRecord(const std::vector<std::pair<int, std::string>>& changes) {
    const std::string golden = slurpFile(fs::path(LUDMARK_TEST_DATA) / "production" / "ean13_default.def");
    std::vector<std::string> fields;
    std::size_t at = 0;
    for (std::size_t end; (end = golden.find("<end>\n", at)) != std::string::npos; at = end + 6)
        fields.push_back(golden.substr(at, end - at));
    for (const auto& [n, value] : changes) fields.at(static_cast<std::size_t>(n - 1)) = value;
    std::string out;
    for (const auto& f : fields) out += f + "<end>\n";
    return out;
}

class MakeWithSavedDefault : public ::testing::Test {
   protected:
    void SetUp() override {
        std::string templ = (fs::temp_directory_path() / "ludmark-default-XXXXXX").string();
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        dir_ = templ;
        fs::create_directories(support());
        fs::create_directories(dir_ / "out");
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path support() const { return dir_ / "xdg" / "com.Tidewell-Group.ludmark"; }
    fs::path settings() const { return support() / "ludmark6e.def"; }

    // Runs `ludmark make ARGS --save eps --folder out`; the written file's bytes, "" when none.
    std::string make(std::vector<std::string> args, int& status) {
        for (const auto& e : fs::directory_iterator(dir_ / "out")) fs::remove(e.path());
        args.insert(args.end(), {"--save", "eps", "--folder", "out"});
        std::string cmd = "cd " + shellQuote(dir_.string()) +
                          " && XDG_DATA_HOME=" + shellQuote((dir_ / "xdg").string()) + " " +
                          shellQuote(LUDMARK_BINARY) + " make";
        for (const auto& a : args) cmd += " " + shellQuote(a);
        cmd += " >" + shellQuote((dir_ / "stdout.txt").string()) + " 2>" +
               shellQuote((dir_ / "stderr.txt").string());
        const int rc = std::system(cmd.c_str());
        status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
        written_.clear();
        for (const auto& e : fs::directory_iterator(dir_ / "out"))
            written_.push_back(e.path().filename().string());
        return written_.size() == 1 ? slurpFile(dir_ / "out" / written_[0]) : std::string();
    }
    std::string err() const { return slurpFile(dir_ / "stderr.txt"); }

    fs::path dir_;
    std::vector<std::string> written_;
};

TEST_F(MakeWithSavedDefault, TheSavedDesignUnlessReset) {
    // Saved: Code 39 at 150 %, without the EAN-13 add-on (no Code 39 ratio).
    const std::string saved = savedRecord({{3, "6"}, {15, "150"}, {40, ""}, {50, "0"}});
    std::ofstream(settings(), std::ios::binary) << saved;
    const auto before = fs::last_write_time(settings());

    int status = -1;
    std::string eps = make({"--data", "501234567890"}, status);
    EXPECT_EQ(status, 0) << err();
    ASSERT_EQ(written_.size(), 1u) << err();
    EXPECT_EQ(written_[0].rfind("Code-39-", 0), 0u) << written_[0];
    EXPECT_NE(eps.find("type:\"Code 39\",size:\"150.000000\""), std::string::npos);

    eps = make({"--data", "501234567890", "--reset"}, status);
    EXPECT_EQ(status, 0) << err();
    ASSERT_EQ(written_.size(), 1u) << err();
    EXPECT_EQ(written_[0].rfind("EAN-UCC-13-", 0), 0u) << written_[0];
    EXPECT_NE(eps.find("size:\"100.000000\""), std::string::npos);

    // The runs leave the settings file as it was.
    EXPECT_EQ(slurpFile(settings()), saved);
    EXPECT_EQ(fs::last_write_time(settings()), before);
}

TEST_F(MakeWithSavedDefault, ADamagedSettingsFileStillExports) {
    std::string garbage;
    std::uint32_t x = 99;
    for (int i = 0; i < 500; ++i) {
        x = x * 1664525u + 1013904223u;
        garbage += static_cast<char>(x >> 24);
    }
    const std::string good = savedRecord({});
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"binary garbage", garbage},
        {"cut file", good.substr(0, good.size() / 3)},
        {"values out of range", savedRecord({{3, "99"}, {6, "9"}, {15, "0"}, {16, "-5"}, {42, "\x01"}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(settings(), std::ios::binary) << c.bytes;
        int status = -1;
        const std::string eps = make({"--type", "EAN 13", "--data", "501234567890"}, status);
        EXPECT_EQ(status, 0) << err();
        EXPECT_EQ(written_.size(), 1u) << err();
        EXPECT_NE(eps.find("%%Barcode: Start"), std::string::npos);
        EXPECT_EQ(slurpFile(settings()), c.bytes);
    }
}

}  // namespace
}  // namespace ludmark
