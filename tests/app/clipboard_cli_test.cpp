// The command line has no clipboard: the clipboard glyph-text kind is refused
// with a message that points at the text-file kinds, exit 2, and nothing is
// printed as if it had been copied.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "test_paths.h"

namespace ludmark {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ClipboardCommandLine, GlyphTextToTheClipboardIsRefused) {
    std::string templ = (fs::temp_directory_path() / "ludmark-clip-XXXXXX").string();
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    const fs::path dir = templ;
    const std::string cmd =
        "cd '" + dir.string() + "' && XDG_DATA_HOME='" + dir.string() + "' '" + LUDMARK_BINARY +
        "' make --reset --type 'EAN 13' --data 501234567890 --save text >out.txt 2>err.txt";
    const int rc = std::system(cmd.c_str());
    const int status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    const std::string out = slurp(dir / "out.txt");
    const std::string err = slurp(dir / "err.txt");
    EXPECT_EQ(status, 2) << err;
    EXPECT_EQ(out, "");
    EXPECT_NE(err.find("Alert: "), std::string::npos) << err;
    EXPECT_NE(err.find("clipboard"), std::string::npos) << err;
    EXPECT_NE(err.find("textfile"), std::string::npos) << err;
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace ludmark
