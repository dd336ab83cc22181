// `ludmark make` run as a program: the files it prints are the files it
// wrote, each one reads back (Ghostscript, then zxing-cpp) as its data, and
// the exit status tells refused data from files that could not be written.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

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
        // A run that hangs is killed, and fails its test, instead of holding up the suite.
        std::string cmd = "cd " + quote(dir_.string()) + " && XDG_DATA_HOME=" + quote((dir_ / "xdg").string()) +
                          " timeout -s KILL 60 " + quote(LUDMARK_BINARY);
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

// Import files as users have them: each row is one file, the run's exit
// status, the files it makes (named after field 2, or the code when that is
// empty) and the alert it shows.  Whatever the outcome, every record that can
// be made is made, every file is printed, none is half-written and the
// support folder holds nothing but the preview file.
TEST_F(MakeCommandLine, ImportFilesAsUsersHaveThem) {
    const std::string qr300(300, 'Q');
    struct Row {
        int line;
        const char* layout;
        std::string bytes;  // written to in.txt; a path of its own when `path` is set
        const char* path;
        const char* type;
        int status;
        std::set<std::string> names;
        const char* alert;  // "" when none
    } rows[] = {
        // Line ends: CR, LF and CR LF in every layout.
        {__LINE__, "commas", "501234567890,a\n400638133393,b\n978014300723,c\n", nullptr, "EAN 13", 0,
         {"a.EPS", "b.EPS", "c.EPS"}, ""},
        {__LINE__, "tabs", "501234567890\ta\n400638133393\tb\n", nullptr, "EAN 13", 0, {"a.EPS", "b.EPS"}, ""},
        {__LINE__, "merge", "501234567890;a\r400638133393;b\n978014300723;c\r\n", nullptr, "EAN 13", 0,
         {"a.EPS", "b.EPS", "c.EPS"}, ""},
        {__LINE__, "basic", "501234567890,a\r\n400638133393,b\r", nullptr, "EAN 13", 0, {"a.EPS", "b.EPS"}, ""},
        // A field longer than a slot holds: that record is refused by its line, the others are made.
        {__LINE__, "basic", "HELLO,a\n" + qr300 + ",b\nWORLD,c\n", nullptr, "Code 128", 1, {"a.EPS", "c.EPS"},
         "Alert: Import line 2: field 1 is longer than 255 bytes"},
        // Byte-order marks and first bytes.
        {__LINE__, "commas", "\xEF\xBB\xBF" "501234567890,a\n", nullptr, "EAN 13", 0, {"a.EPS"}, ""},
        {__LINE__, "commas", "501234567890,\xFF\n", nullptr, "EAN 13", 0, {"-.EPS"}, ""},
        {__LINE__, "commas", "\xFF" "501234567890,a\n400638133393,b\n", nullptr, "EAN 13", 1, {"b.EPS"},
         "Alert: "},
        {__LINE__, "tabs", std::string("\xFF\xFE" "5\0" "0\0" "1\0" "2\0" "3\0" "4\0" "5\0" "6\0" "7\0" "8\0" "9\0"
                                       "0\0" "\t\0" "a\0" "\r\0" "\n\0", 34),
         nullptr, "EAN 13", 0, {"a.EPS"}, ""},
        {__LINE__, "commas", std::string("\xFF\xFE\0\0" "5\0\0\0", 8), nullptr, "EAN 13", 2, {},
         "is UTF-32 (little-endian)"},
        {__LINE__, "commas", "", nullptr, "EAN 13", 1, {}, "holds no records"},
        // Files that never end, or are no files.
        {__LINE__, "commas", "", "/dev/zero", "EAN 13", 2, {}, "Alert: The import file /dev/zero is not a regular file"},
        {__LINE__, "commas", "", "fifo", "EAN 13", 2, {}, "Alert: The import file fifo is not a regular file"},
        {__LINE__, "commas", "501234567890,a\n" + std::string(300000, 'x'), nullptr, "EAN 13", 2, {"a.EPS"},
         "Alert: Import line 2: no record end within 65536 bytes; the rest of the file is not read"},
    };
    ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
    const fs::path support = dir_ / "xdg" / "com.Tidewell-Group.ludmark";
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        for (const auto& e : fs::directory_iterator(dir_ / "out")) fs::remove(e.path());
        std::ofstream(dir_ / "in.txt", std::ios::binary | std::ios::trunc) << r.bytes;
        const std::string spec = std::string(r.layout) + "," + (r.path ? r.path : "in.txt") + ",0,0,1,2,10";
        const CliRun run = make({"--reset", "--type", r.type, "--import", spec, "--template", "<<1>>", "--save",
                                 "eps", "--folder", "out"});
        EXPECT_EQ(run.status, r.status) << run.err;
        if (*r.alert == 0)
            EXPECT_EQ(run.err.find("Alert: "), std::string::npos) << run.err;
        else
            EXPECT_NE(run.err.find(r.alert), std::string::npos) << run.err;
        // Printed: exactly the files in the folder, each whole.
        std::set<std::string> printed;
        for (const auto& line : run.lines) {
            EXPECT_EQ(fs::path(line).parent_path(), "out") << line;
            EXPECT_GT(fs::file_size(dir_ / line), 0u) << line;
            printed.insert(fs::path(line).filename().string());
        }
        EXPECT_EQ(printed.size(), run.lines.size());
        EXPECT_EQ(filesIn(dir_ / "out"), printed);
        EXPECT_EQ(printed, r.names);
        EXPECT_EQ(filesIn(support), (std::set<std::string>{".tlsyng.xpf"}));
    }
}

// A long run prints each path as its file is written: killed half-way, it
// has named every file it wrote but the one it was writing at that moment.
TEST_F(MakeCommandLine, AnInterruptedImportHasNamedTheFilesItWrote) {
    {
        std::ofstream list(dir_ / "long.csv", std::ios::binary);
        for (int i = 0; i < 20000; ++i) list << "CODE" << i << ",n" << i << "\r\n";
    }
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    // Everything the child needs is made before the fork.
    std::string xdg = "XDG_DATA_HOME=" + (dir_ / "xdg").string();
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
        if (std::string_view(*e).rfind("XDG_DATA_HOME=", 0) != 0) env.push_back(*e);
    env.push_back(xdg.data());
    env.push_back(nullptr);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::dup2(pipeFds[1], 1);
        ::close(pipeFds[0]);
        const int devNull = ::open("/dev/null", O_WRONLY);
        ::dup2(devNull, 2);
        if (::chdir(dir_.c_str()) != 0) ::_exit(127);
        ::execle(LUDMARK_BINARY, LUDMARK_BINARY, "make", "--type", "Code 128", "--import",
                 "commas,long.csv,0,0,1,2,20000", "--template", "<<1>>", "--save", "eps", "--folder", "out",
                 static_cast<char*>(nullptr), env.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    std::FILE* out = ::fdopen(pipeFds[0], "r");
    ASSERT_NE(out, nullptr);
    std::vector<std::string> lines;
    char buffer[4096];
    ASSERT_NE(std::fgets(buffer, sizeof buffer, out), nullptr);
    lines.emplace_back(buffer);
    // The first path came while the run was still going.
    EXPECT_EQ(::kill(pid, SIGKILL), 0);
    while (std::fgets(buffer, sizeof buffer, out)) lines.emplace_back(buffer);
    std::fclose(out);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status));

    std::set<std::string> printed;
    for (std::string line : lines) {
        ASSERT_EQ(line.back(), '\n');
        line.pop_back();
        EXPECT_GT(fs::file_size(dir_ / line), 0u) << line;
        printed.insert(fs::path(line).filename().string());
    }
    std::size_t unlisted = 0;
    for (const std::string& name : filesIn(dir_ / "out"))
        if (!printed.count(name) && name.find(".part-") == std::string::npos) ++unlisted;
    EXPECT_LE(unlisted, 1u);
    EXPECT_LT(printed.size(), 20000u);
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
