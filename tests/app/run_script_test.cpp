// scripts/run.sh makes its EAN-13 from the built-in defaults, whatever design
// the windows saved when they last quit: the make command line it runs,
// taken from the script as it stands, against a support folder holding a
// saved design of another height.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "production/settings_file.h"
#include "symbology/core/design_state.h"
#include "test_paths.h"
#include "tests/support/cli_export_fixture.h"
#include "tests/support/files.h"

namespace ludmark {
namespace {

using test::shellQuote;
using test::slurpFile;

namespace fs = std::filesystem;

// The program run.sh builds and runs, as the script names it.
constexpr std::string_view kScriptProgram = "./build-run/ludmark";

// The checkout: the test data folder is tests/data in it.
fs::path checkout() {
    return fs::path(LUDMARK_TEST_DATA).parent_path().parent_path();
}

// The lines of run.sh that run `ludmark make`.
std::vector<std::string> scriptMakeLines() {
    std::vector<std::string> lines;
    std::istringstream in(slurpFile(checkout() / "scripts" / "run.sh"));
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(std::string(kScriptProgram) + " make ")) lines.push_back(line);
    return lines;
}

// The height the "%%Options" line of an export names, or "" when none.
std::string optionsHeight(const std::string& bytes) {
    static const std::regex height(R"re(%%Options: \{[^\r\n]*?,height:"([^"]*)")re");
    std::smatch m;
    return std::regex_search(bytes, m, height) ? m[1].str() : std::string();
}

class RunScript : public test::CliExportFixture {
   protected:
    void SetUp() override {
        CliExportFixture::SetUp();
        fs::create_directories(dataHome() / "work" / "out");
        fs::create_directories(dataHome() / "config");
    }

    // run.sh's make line, in a folder of its own beside an "out" folder, as
    // the script runs it from the checkout: its status, and the file it
    // wrote ("" when it wrote none, or more than one).
    test::CliRun runScriptLine(const std::string& line, std::string& written) {
        const fs::path work = dataHome() / "work";
        for (const auto& e : fs::directory_iterator(work / "out")) fs::remove(e.path());
        const std::string command = "\"$LUDMARK\"" + line.substr(kScriptProgram.size());
        const std::string shell = "cd " + shellQuote(work.string()) +
                                  " && XDG_DATA_HOME=" + shellQuote(dataHome().string()) +
                                  " XDG_CONFIG_HOME=" + shellQuote((dataHome() / "config").string()) +
                                  " LUDMARK=" + shellQuote(LUDMARK_BINARY) + " bash -c " +
                                  shellQuote(command) + " >" + shellQuote((work / "stdout.txt").string()) +
                                  " 2>" + shellQuote((work / "stderr.txt").string()) + " </dev/null";
        const int rc = std::system(shell.c_str());
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(work / "out")) files.push_back(e.path());
        written = files.size() == 1 ? slurpFile(files[0]) : std::string();
        return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, slurpFile(work / "stdout.txt"),
                slurpFile(work / "stderr.txt")};
    }
};

TEST_F(RunScript, MakesTheBuiltInDefaultsWhateverDesignIsSaved) {
    const std::vector<std::string> lines = scriptMakeLines();
    ASSERT_EQ(lines.size(), 1u) << "run.sh runs `" << kScriptProgram << " make ...` once";
    const std::string& line = lines[0];

    // Nothing saved yet: the built-in defaults, the height the test holds to.
    std::string fresh;
    test::CliRun r = runScriptLine(line, fresh);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "out/EAN-13-501234567890.PDF\n");
    EXPECT_EQ(r.err, "");
    const std::string builtIn = optionsHeight(fresh);
    ASSERT_FALSE(builtIn.empty()) << "no %%Options line";
    ASSERT_NE(builtIn, "80.000000");

    // The windows quit with Full Height at 80 mm: the design is saved so.
    ds.Hei = ds.cuHei = 80.0;
    ASSERT_TRUE(saveDefaultSettings());
    ASSERT_TRUE(fs::exists(settingsFilePath()));
    const std::string saved = slurpFile(settingsFilePath());
    // A make that starts from the saved design takes that height.
    std::string fromSaved;
    r = runScriptLine(
        std::string(kScriptProgram) + " make --type \"EAN 13\" --data 501234567890 --save pdf --folder out",
        fromSaved);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(optionsHeight(fromSaved), "80.000000");

    // run.sh's make does not, and leaves the saved design as it was.
    std::string made;
    r = runScriptLine(line, made);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "out/EAN-13-501234567890.PDF\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(optionsHeight(made), builtIn);
    EXPECT_TRUE(made == fresh) << "the file differs from the one made with nothing saved";
    EXPECT_EQ(slurpFile(settingsFilePath()), saved);
}

}  // namespace
}  // namespace ludmark
