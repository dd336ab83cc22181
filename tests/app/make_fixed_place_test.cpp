// `ludmark make` with the "def" option (the fixed default file): the file is
// written in the working folder, or in the folder the command names, and
// never at the root of the file system.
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

class MakeFixedPlace : public ::testing::Test {
   protected:
    void SetUp() override {
        std::string templ = (fs::temp_directory_path() / "ludmark-def-XXXXXX").string();
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        dir_ = templ;
        fs::create_directories(dir_ / "xdg");
        fs::create_directories(dir_ / "out");
        rootFileBefore_ = fs::exists("/DefaultBarcode");
    }
    void TearDown() override {
        // Whatever happened, the root folder holds no file that this test made.
        if (!rootFileBefore_) {
            EXPECT_FALSE(fs::exists("/DefaultBarcode"));
        }
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // Runs `ludmark make ARGS` in the test's folder; stdout lines into lines_.
    int make(const std::vector<std::string>& args) {
        std::string cmd = "cd " + shellQuote(dir_.string()) +
                          " && XDG_DATA_HOME=" + shellQuote((dir_ / "xdg").string()) + " " +
                          shellQuote(LUDMARK_BINARY) + " make";
        for (const auto& a : args) cmd += " " + shellQuote(a);
        cmd += " >" + shellQuote((dir_ / "stdout.txt").string()) + " 2>" +
               shellQuote((dir_ / "stderr.txt").string());
        const int rc = std::system(cmd.c_str());
        lines_.clear();
        std::istringstream out(slurpFile(dir_ / "stdout.txt"));
        for (std::string line; std::getline(out, line);) lines_.push_back(line);
        err_ = slurpFile(dir_ / "stderr.txt");
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    fs::path dir_;
    bool rootFileBefore_ = false;
    std::vector<std::string> lines_;
    std::string err_;
};

TEST_F(MakeFixedPlace, TheDefaultFileGoesToTheWorkingFolder) {
    ASSERT_EQ(make({"--type", "EAN 13", "--data", "501234567890", "--save", "eps", "--options", "def"}), 0)
        << err_;
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_EQ(lines_[0], "DefaultBarcode");
    ASSERT_TRUE(fs::exists(dir_ / "DefaultBarcode"));
    EXPECT_EQ(slurpFile(dir_ / "DefaultBarcode").rfind("%!PS-Adobe", 0), 0u);

    // A second export replaces the same file.
    ASSERT_EQ(make({"--type", "EAN 13", "--data", "400638133393", "--save", "eps", "--options", "def"}), 0)
        << err_;
    EXPECT_NE(slurpFile(dir_ / "DefaultBarcode").find("400638133393"), std::string::npos);
}

TEST_F(MakeFixedPlace, WithAFolderTheFileStaysInThatFolder) {
    // Either order of the two options: the file is in "out", under the fixed
    // name or its own, and nowhere else.
    for (const auto& args : {std::vector<std::string>{"--options", "def", "--folder", "out"},
                             std::vector<std::string>{"--folder", "out", "--options", "def"}}) {
        SCOPED_TRACE(args[0]);
        fs::remove_all(dir_ / "out");
        fs::create_directories(dir_ / "out");
        std::vector<std::string> all{"--type", "EAN 13", "--data", "501234567890", "--save", "eps"};
        all.insert(all.end(), args.begin(), args.end());
        ASSERT_EQ(make(all), 0) << err_;
        ASSERT_EQ(lines_.size(), 1u);
        EXPECT_EQ(fs::path(lines_[0]).parent_path(), "out") << lines_[0];
        EXPECT_TRUE(fs::exists(dir_ / lines_[0])) << lines_[0];
        EXPECT_FALSE(fs::exists(dir_ / "DefaultBarcode"));
    }
}

}  // namespace
}  // namespace ludmark
