// `ludmark make` run as a program: the files it prints are the files it
// wrote, each one reads back (Ghostscript, then zxing-cpp) as its data, and
// the exit status tells refused data from files that could not be written.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/render_fixture.h"

namespace ludmark {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

struct CliRun {
    int status = -1;
    std::vector<std::string> lines;  // stdout, one path a line
    std::string err;
};

class MakeCommandLine : public ::testing::Test {
   protected:
    void SetUp() override {
        std::string templ = (fs::temp_directory_path() / "ludmark-cli-XXXXXX").string();
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        dir_ = templ;
        fs::create_directories(dir_ / "xdg");
        fs::create_directories(dir_ / "out");
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    CliRun make(const std::vector<std::string>& args) {
        std::string cmd = "cd " + quote(dir_.string()) +
                          " && XDG_DATA_HOME=" + quote((dir_ / "xdg").string()) + " " + quote(LUDMARK_BINARY);
        if (args.empty() || (args[0] != "--help" && args[0] != "verify")) cmd += " make";
        for (const auto& a : args) cmd += " " + quote(a);
        cmd += " >" + quote((dir_ / "stdout.txt").string()) + " 2>" + quote((dir_ / "stderr.txt").string());
        const int rc = std::system(cmd.c_str());
        CliRun r;
        r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
        std::istringstream out(slurp(dir_ / "stdout.txt"));
        for (std::string line; std::getline(out, line);) r.lines.push_back(line);
        r.err = slurp(dir_ / "stderr.txt");
        return r;
    }
    std::set<std::string> filesIn(const fs::path& folder) const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
        return names;
    }
    fs::path dir_;
};

TEST_F(MakeCommandLine, EachCodeTypeAndExportWordWritesAFileThatReadsBack) {
    struct Row {
        int line;
        const char *type, *data, *save, *file, *decoded;
    } rows[] = {
        // Expected texts carry the check digits of their standards (GS1 mod 10).
        {__LINE__, "EAN 13", "501234567890", "eps", "EAN-13-501234567890.EPS", "5012345678900"},
        {__LINE__, "EAN 13", "501234567890", "pdf", "EAN-13-501234567890.PDF", "5012345678900"},
        {__LINE__, "EAN 13", "5012345678900", "eps5", "EAN-13-501234567890.EPS", "5012345678900"},
        {__LINE__, "EAN 8", "9638507", "eps1.1", "EAN-8-9638507.EPS", "96385074"},
        {__LINE__, "UPC A", "01234567890", "eps88", "UPC-A-01234567890.EPS", "012345678905"},
        {__LINE__, "Code 128", "HELLO123", "eps3", "Code-128-HELLO123.EPS", "HELLO123"},
        {__LINE__, "Code 39", "ABC123", "ps", "Code-39-ABC123.EPS", "ABC123"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        for (const auto& e : fs::directory_iterator(dir_ / "out")) fs::remove(e.path());
        const CliRun run = make({"--type", r.type, "--data", r.data, "--save", r.save, "--folder", "out"});
        EXPECT_EQ(run.status, 0) << run.err;
        ASSERT_EQ(run.lines.size(), 1u) << run.err;
        const fs::path written = dir_ / run.lines[0];
        EXPECT_EQ(written.parent_path().filename(), "out");
        // Exactly the printed file is in the folder.
        EXPECT_EQ(filesIn(dir_ / "out"), std::set<std::string>{written.filename().string()});
        if (r.file) {
            EXPECT_EQ(written.filename(), r.file);
        }
        const test::RenderResult read = test::renderAndDecode(slurp(written), "cli");
        ASSERT_TRUE(read.rendered) << read.stderrText;
        EXPECT_EQ(read.decoded, r.decoded);
    }
}

// Disabled until the matrix blocks are drawn into the export (the symbol area
// is empty for now); enable with --gtest_also_run_disabled_tests.
TEST_F(MakeCommandLine, MatrixCodesReadBack) {
    struct Row {
        int line;
        const char *type, *data, *save;
    } rows[] = {
        {__LINE__, "QRCode", "https://example.org", "eps"},
        {__LINE__, "DataMatrix", "LUDMARK42", "pdf"},
        {__LINE__, "Aztec", "LUDMARK 42", "eps5"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        const CliRun run = make({"--type", r.type, "--data", r.data, "--save", r.save, "--folder", "out"});
        EXPECT_EQ(run.status, 0) << run.err;
        ASSERT_EQ(run.lines.size(), 1u) << run.err;
        const test::RenderResult read = test::renderAndDecode(slurp(dir_ / run.lines[0]), "matrix");
        ASSERT_TRUE(read.rendered) << read.stderrText;
        EXPECT_EQ(read.decoded, r.data);
    }
}

TEST_F(MakeCommandLine, RefusedDataExitsWithOneAndAnAlert) {
    for (const std::vector<std::string>& args : {
             std::vector<std::string>{"--type", "EAN 13", "--data", "50123A", "--save", "eps", "--folder",
                                      "out"},
             std::vector<std::string>{"--type", "QRCode", "--data", "", "--folder", "out"},
             std::vector<std::string>{"--data", std::string(3000, '1'), "--folder", "out"},
             std::vector<std::string>{"--nonsense", "x"},
             std::vector<std::string>{"--type", "EAN 13", "--data", "501234567890", "--size", "0", "--folder",
                                      "out"},
             std::vector<std::string>{"--type", "EAN 13", "--data", "501234567890", "Psiz=big", "--folder",
                                      "out"},
             std::vector<std::string>{"--type", "EAN 13", "--data", "501234567890", "--height", "0",
                                      "--folder", "out"},
         }) {
        const CliRun run = make(args);
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_NE(run.err.find("Alert: "), std::string::npos) << run.err;
        EXPECT_TRUE(run.lines.empty());
        EXPECT_TRUE(filesIn(dir_ / "out").empty());
    }
}

TEST_F(MakeCommandLine, AnUnwritableFolderExitsWithTwo) {
    const CliRun run = make({"--type", "EAN 13", "--data", "501234567890", "--folder", "missing/folder"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("Alert: Error creating file"), std::string::npos) << run.err;
    EXPECT_TRUE(run.lines.empty());
}

TEST_F(MakeCommandLine, WithoutAFolderTheFileGoesToTheWorkingFolder) {
    CliRun run = make({"PBTK=EAN 13", "pnam=400638133393", "bSav=eps"});
    EXPECT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_EQ(run.lines[0], "EAN-13-400638133393.EPS");
    EXPECT_TRUE(fs::exists(dir_ / run.lines[0]));
}

TEST_F(MakeCommandLine, AnImportOfACrLfFileWritesOneFilePerRecord) {
    std::ofstream(dir_ / "list.csv", std::ios::binary)
        << "501234567890,first\r\n400638133393,second\r\n978014300723,../third\r\n";
    const CliRun run = make({"--type", "EAN 13", "--import", "commas,list.csv,12,0,1,2,3", "--template",
                             "<<1>>", "--save", "eps", "--folder", "out"});
    EXPECT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 3u);
    EXPECT_EQ(fs::path(run.lines[0]).filename(), "first.EPS");
    EXPECT_EQ(fs::path(run.lines[1]).filename(), "second.EPS");
    EXPECT_EQ(filesIn(dir_ / "out").size(), 3u);
    for (const auto& line : run.lines) EXPECT_EQ(fs::path(line).parent_path(), "out") << line;
    const test::RenderResult read = test::renderAndDecode(slurp(dir_ / run.lines[1]), "import");
    EXPECT_EQ(read.decoded, "4006381333931");
    // Three codes: progress lines on stderr.
    EXPECT_NE(run.err.find("Importing codes: 3/3"), std::string::npos) << run.err;
}

TEST_F(MakeCommandLine, AnImportFileThatCannotBeReadExitsWithTwo) {
    const CliRun run = make({"--type", "EAN 13", "--import", "commas,absent.csv,12,0,1,2,3", "--template",
                             "<<1>>", "--folder", "out"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("Alert: "), std::string::npos);
}

TEST_F(MakeCommandLine, HelpAndVerify) {
    CliRun run = make({"--help"});
    EXPECT_EQ(run.status, 0);
    ASSERT_FALSE(run.lines.empty());
    EXPECT_EQ(run.lines[0].rfind("usage: ludmark make", 0), 0u);
    run = make({"verify", "some.eps"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("Alert: "), std::string::npos);
}

}  // namespace
}  // namespace ludmark
