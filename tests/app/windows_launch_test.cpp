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

// Without a display the windows say so and end with status 2, where Qt
// once ended them with a signal; help needs no display.  The desktop program
// is the one beside the command line (absent in a build without the windows).
TEST(WindowsLaunch, WithoutADisplayTheWindowsSaySoAndHelpIsPrinted) {
    const fs::path bin = fs::path(LUDMARK_BINARY).parent_path();
    if (!fs::exists(bin / kWindowsProgramName)) GTEST_SKIP() << "a build without the windows";
    std::string templ = (fs::temp_directory_path() / "ludmark-nodisplay-XXXXXX").string();
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    const fs::path dir = templ;
    struct Row {
        const char* program;
        const char* args;
        const char* env;  // set for the run, after the display variables are taken away
        int status;
        const char* out;  // a line of stdout, or nullptr
        const char* err;  // a line of stderr, or nullptr
    };
    constexpr const char* kNoDisplay =
        "Alert: The windows need a display, and there is none: neither DISPLAY nor WAYLAND_DISPLAY is set.";
    const Row rows[] = {
        {"ludmark", "", "", 2, nullptr, kNoDisplay},
        {"ludmark", "--quit-after-start", "", 2, nullptr, kNoDisplay},
        {"ludmark-app", "", "", 2, nullptr, kNoDisplay},
        {"ludmark-app", "--quit-after-start", "", 2, nullptr, kNoDisplay},
        {"ludmark-app", "--help", "", 0, "usage: ludmark-app [--quit-after-start]", nullptr},
        {"ludmark-app", "-h", "", 0, "usage: ludmark-app [--quit-after-start]", nullptr},
        {"ludmark-app", "", "QT_QPA_PLATFORM=xcb", 2, nullptr,
         "the platform \"xcb\" needs DISPLAY, which is not set."},
        {"ludmark-app", "", "QT_QPA_PLATFORM=wayland", 2, nullptr,
         "the platform \"wayland\" needs WAYLAND_DISPLAY, which is not set."},
        // A display named but not there: Qt cannot open it.
        {"ludmark-app", "", "DISPLAY=no-such-display", 2, nullptr,
         "Alert: The windows could not open the display \"no-such-display\"."},
        {"ludmark-app", "", "QT_QPA_PLATFORM=no-such-platform", 2, nullptr,
         "Alert: The windows could not start on the platform \"no-such-platform\"."},
        // The command line itself needs no display.
        {"ludmark", "--help", "", 0, "usage: ludmark make", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.program) + " " + row.args + " " + row.env);
        const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " +
                                std::string(row.env) + " " + test::shellQuote((bin / row.program).string()) +
                                " " + row.args + " > " + test::shellQuote((dir / "out").string()) + " 2> " +
                                test::shellQuote((dir / "err").string()) + " < /dev/null";
        const int status = std::system(cmd.c_str());
        const std::string out = test::slurpFile(dir / "out");
        const std::string err = test::slurpFile(dir / "err");
        ASSERT_TRUE(WIFEXITED(status))
            << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0) << "\n"
            << err;
        EXPECT_EQ(WEXITSTATUS(status), row.status) << err;
        if (row.out) {
            EXPECT_NE(out.find(row.out), std::string::npos) << out;
        }
        if (row.err) {
            EXPECT_NE(err.find(row.err), std::string::npos) << err;
            EXPECT_NE(err.find("ludmark make and ludmark verify work without one"), std::string::npos) << err;
        }
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace ludmark
