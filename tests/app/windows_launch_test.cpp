// `ludmark` with no arguments opens the windows: it starts the desktop program
// beside it, and a build without one says so.
#include "app/windows_launch.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "test_paths.h"
#include "tests/support/files.h"

namespace ludmark {
namespace {

namespace fs = std::filesystem;

TEST(WindowsLaunch, WhichArgumentsOpenTheWindows) {
    using A = std::vector<std::string>;
    EXPECT_TRUE(opensWindows(A{}));
    EXPECT_TRUE(opensWindows(A{"--quit-after-start"}));
    EXPECT_FALSE(opensWindows(A{"make"}));
    EXPECT_FALSE(opensWindows(A{"--help"}));
    EXPECT_FALSE(opensWindows(A{"--quit-after-start", "make"}));
}

// A copy of the command line alone in a folder stands for a build without the windows.
TEST(WindowsLaunch, WithoutTheWindowsItSaysSo) {
    std::string templ = (fs::temp_directory_path() / "ludmark-launch-XXXXXX").string();
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    const fs::path dir = templ;
    fs::copy_file(LUDMARK_BINARY, dir / "ludmark");
    const std::string cmd =
        test::shellQuote((dir / "ludmark").string()) + " 2> " + test::shellQuote((dir / "err").string());
    const int status = std::system(cmd.c_str());
    const std::string err = test::slurpFile(dir / "err");
    std::error_code ec;
    fs::remove_all(dir, ec);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(err.find("The windows are not part of this build"), std::string::npos) << err;
}

}  // namespace
}  // namespace ludmark
