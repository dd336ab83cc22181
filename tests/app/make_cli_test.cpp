// `ludmark make` run as a program: the files it prints are the files it
// wrote, each one reads back (Ghostscript, then zxing-cpp) as its data, and
// the exit status tells refused data from files that could not be written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/utf8.h"
#include "test_paths.h"
#include "tests/support/files.h"
#include "tests/support/render_fixture.h"
#include "tests/support/scoped_locale.h"

namespace ludmark {
namespace {

using test::kRunBound;
using test::shellQuote;
using test::slurpFile;

namespace fs = std::filesystem;

struct CliRun {
    int status = -1;
    std::string out;                 // stdout as written
    std::vector<std::string> lines;  // stdout, one path a line
    std::string err;
    std::vector<std::string> messages;  // the "Alert:" lines of stderr but the progress lines
};

// A progress line of a run of several codes.
bool isProgressLine(std::string_view line) {
    return line.starts_with("Alert: Importing codes: ") || line.starts_with("Alert: Making Serial codes: ");
}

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
    // Runs `ludmark make ARGS` in the test's folder; env (e.g. "LC_ALL=C") goes before the command.
    // stdoutTo: where stdout goes instead of the file read back (">/dev/full", ">&-").
    CliRun make(const std::vector<std::string>& args, const std::string& env = "",
                const std::string& stdoutTo = "") {
        // A run that spins is stopped, and fails its test, instead of holding up the suite.
        std::string cmd = "cd " + shellQuote(dir_.string()) +
                          " && XDG_DATA_HOME=" + shellQuote((dir_ / "xdg").string()) + " " + env + " " +
                          std::string(kRunBound) + shellQuote(LUDMARK_BINARY);
        if (args.empty() || (args[0] != "--help" && args[0] != "verify")) cmd += " make";
        for (const auto& a : args) cmd += " " + shellQuote(a);
        cmd += (stdoutTo.empty() ? " >" + shellQuote((dir_ / "stdout.txt").string()) : " " + stdoutTo) +
               " 2>" + shellQuote((dir_ / "stderr.txt").string()) + " </dev/null";
        fs::remove(dir_ / "stdout.txt");
        const int rc = std::system(cmd.c_str());
        CliRun r;
        r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
        r.out = slurpFile(dir_ / "stdout.txt");
        std::istringstream out(r.out);
        for (std::string line; std::getline(out, line);) r.lines.push_back(line);
        r.err = slurpFile(dir_ / "stderr.txt");
        // Every line on stderr is one message, progress too (the loader's
        // own lines aside, for the tests that ask for them).
        const bool loaderLines = env.find("LD_DEBUG") != std::string::npos;
        std::istringstream err(r.err);
        for (std::string line; std::getline(err, line);) {
            EXPECT_TRUE(loaderLines || line.starts_with("Alert: ")) << line;
            if (!isProgressLine(line)) r.messages.push_back(line);
        }
        EXPECT_TRUE(r.err.empty() || r.err.back() == '\n') << r.err;
        return r;
    }
    std::set<std::string> filesIn(const fs::path& folder) const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
        return names;
    }
    // Every file under the test's folder that is a temporary (half-written) file.
    std::vector<std::string> temporaryFiles() const {
        std::vector<std::string> found;
        for (const auto& e : fs::recursive_directory_iterator(dir_))
            if (e.path().filename().string().find(".part-") != std::string::npos)
                found.push_back(e.path().string());
        return found;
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
        // Halfords: the item code behind the company's "5015025", filled up to its five digits.
        {__LINE__, "Halfords", "50096", "eps", "Halfords-50096.EPS", "5015025500966"},
        {__LINE__, "Halfords", "123", "eps", "Halfords-00123.EPS", "5015025001234"},
        // The picture kind: PDF, the platform's picture form, under its own name.
        {__LINE__, "EAN 13", "501234567890", "pictfile", "EAN-13-501234567890.PIC", "5012345678900"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        for (const auto& e : fs::directory_iterator(dir_ / "out")) fs::remove(e.path());
        const CliRun run = make({"--type", r.type, "--data", r.data, "--save", r.save, "--folder", "out"});
        EXPECT_EQ(run.status, 0) << run.err;
        ASSERT_EQ(run.lines.size(), 1u) << run.err;
        const fs::path written = dir_ / run.lines[0];
        EXPECT_EQ(written.parent_path().filename(), "out");
        // Exactly the printed file is in the folder, and no preview file is left.
        EXPECT_EQ(filesIn(dir_ / "out"), std::set<std::string>{written.filename().string()});
        EXPECT_FALSE(fs::exists(dir_ / "xdg" / "com.Tidewell-Group.ludmark" / ".tlsyng.xpf"));
        if (r.file) {
            EXPECT_EQ(written.filename(), r.file);
        }
        const test::RenderResult read = test::renderAndDecode(slurpFile(written), "cli");
        ASSERT_TRUE(read.rendered) << read.stderrText;
        EXPECT_EQ(read.decoded, r.decoded);
    }
}

// What is typed is what is encoded: \\| is a bar of the data and a backslash
// outside a type's escape table stays as typed, on the command line as in a
// make event; --addon sets the add-on apart.
TEST_F(MakeCommandLine, EscapedDataIsEncodedAsTyped) {
    const std::string longData = std::string(100, 'a') + "\\|" + std::string(300, 'b');
    struct Row {
        int line;
        std::vector<std::string> args;
        std::string decoded;
    } rows[] = {
        {__LINE__, {"--type", "Code 128", "--data", "A~B{\\|}"}, "A~B{|}"},
        {__LINE__, {"--type", "Code 128", "--data", "A\\\\|"}, "A\\"},  // a backslash, then the add-on bar
        {__LINE__, {"--type", "DataMatrix", "--data", "C:\\dir\\file"}, "C:\\dir\\file"},
        // A long datum with a bar of its own: no add-on, so none beyond its limit.
        {__LINE__,
         {"--type", "QRCode", "--data", longData},
         std::string(100, 'a') + "|" + std::string(300, 'b')},
        {__LINE__, {"--type", "QRCode", "--data", "Hello", "--addon", "H"}, "Hello"},
        {__LINE__, {"--type", "EAN 13", "--data", "501234567890", "--addon", "12"}, "5012345678900"},
        {__LINE__, {"--type", "Telepen", "--data", "Tel-123x", "--save", "pdf"}, ""},
        // A vertical tab of the data once ended it where the design keeps it.
        {__LINE__, {"--type", "QRCode", "--data", "\vA"}, "\vA"},
        {__LINE__, {"--type", "QRCode", "--data", "A\vB"}, "A\vB"},
        {__LINE__, {"--type", "Code 128", "--data", "\vA"}, "\vA"},
        // Bytes of 128 and more go into Code 128 with FNC4 (read as ISO 8859-1).
        {__LINE__, {"--type", "Code 128", "--data", "X\\d200Y\\d131"}, "X\xC3\x88Y\xC2\x83"},
        {__LINE__,
         {"--type", "Code 128", "--data",
          "Gr\xC3\xBC\xC3\x9F"
          "e-\xC3\x84\xC3\x96"},
         "Gr\xC3\xBC\xC3\x9F"
         "e-\xC3\x84\xC3\x96"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        for (const auto& e : fs::directory_iterator(dir_ / "out")) fs::remove(e.path());
        std::vector<std::string> args = r.args;
        if (std::find(args.begin(), args.end(), "--save") == args.end())
            args.insert(args.end(), {"--save", "eps"});
        args.insert(args.end(), {"--folder", "out"});
        const CliRun run = make(args);
        EXPECT_EQ(run.status, 0) << run.err;
        ASSERT_EQ(run.lines.size(), 1u) << run.err;
        if (r.decoded.empty())
            continue;  // zxing-cpp reads no Telepen (the render tests compare it with zint)
        const test::RenderResult read = test::renderAndDecode(slurpFile(dir_ / run.lines[0]), "typed");
        ASSERT_TRUE(read.rendered) << read.stderrText;
        EXPECT_EQ(read.decoded, r.decoded);
    }
}

// The text after a bare '|' (or --addon) is refused, with nothing written,
// where the code type reads no add-on or option text: it would be left out of
// the symbol unseen.  Where the type reads it, the code is made and reads back.
TEST_F(MakeCommandLine, AnAddOnIsRefusedWhereTheTypeReadsNone) {
    struct Refused {
        int line;
        std::vector<std::string> args;
        std::string addOn;
    } refused[] = {
        {__LINE__, {"--type", "Code 128", "--data", "A~B{|}"}, "}"},
        {__LINE__, {"--type", "GS1 128", "--data", "(01)12345678901231|(10)AB"}, "(10)AB"},
        {__LINE__, {"--type", "Code 93", "--data", "ABC|DEF"}, "DEF"},
        {__LINE__, {"--type", "MSI", "--data", "1234|5"}, "5"},
        {__LINE__, {"--type", "Aztec", "--data", "abc|def"}, "def"},
        {__LINE__, {"--type", "MC", "--data", "501234567890|12"}, "12"},
        {__LINE__, {"--type", "Code 11", "--data", "123", "--addon", "4"}, "4"},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.line);
        std::vector<std::string> args = r.args;
        args.insert(args.end(), {"--save", "eps", "--folder", "out"});
        const CliRun run = make(args);
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_TRUE(run.lines.empty());
        EXPECT_TRUE(filesIn(dir_ / "out").empty());
        EXPECT_NE(run.err.find(" takes no add-on or option text, so \"" + r.addOn +
                               "\" would be lost; a '|' of "
                               "the data is written \\|."),
                  std::string::npos)
            << run.err;
    }

    struct Made {
        int line;
        std::vector<std::string> args;
        std::string decoded;
    } made[] = {
        {__LINE__, {"--type", "EAN 13", "--data", "501234567890|12"}, "5012345678900"},
        {__LINE__, {"--type", "QRCode", "--data", "Hello|H"}, "Hello"},
        // The separators the windows drop, and a hyphen of GS1 data kept.
        {__LINE__, {"--type", "EAN 13", "--data", "5012-3456 7890"}, "5012345678900"},
        {__LINE__, {"--type", "UPC A", "--data", "0-12345-67890"}, "012345678905"},
        // ITF and ISBN show their separators in the line: the data loses them all the same.
        {__LINE__, {"--type", "ITF 14", "--data", "1 23 45678 90123"}, "12345678901231"},
        {__LINE__, {"--type", "ITF 14", "--data", "123 4567 890 12"}, "01234567890128"},
        {__LINE__, {"--type", "ISBN-13", "--data", "978-0-306-40615-7"}, "9780306406157"},
        {__LINE__,
         {"--type", "DataBar Expanded", "--data", "(01)12345678901231(10)AB-12"},
         "(01)12345678901231(10)AB-12"},
    };
    for (const Made& r : made) {
        SCOPED_TRACE(r.line);
        for (const auto& e : fs::directory_iterator(dir_ / "out")) fs::remove(e.path());
        std::vector<std::string> args = r.args;
        args.insert(args.end(), {"--save", "eps", "--folder", "out"});
        const CliRun run = make(args);
        EXPECT_EQ(run.status, 0) << run.err;
        ASSERT_EQ(run.lines.size(), 1u) << run.err;
        const test::RenderResult read = test::renderAndDecode(slurpFile(dir_ / run.lines[0]), "addon");
        ASSERT_TRUE(read.rendered) << read.stderrText;
        EXPECT_EQ(read.decoded, r.decoded);
    }
}

// The command line parts its data at a bare '|'; a DataBar composite part
// split off so is built as the composite, the same symbol an import record
// with the '|' inside its data gives.  Numeric Telepen drops its separators
// as the windows do.  (zxing-cpp reads neither composites nor Telepen: the
// glyph texts are compared.)
TEST_F(MakeCommandLine, TheTextAfterABarIsBuiltWhereTheTypeReadsIt) {
    std::ofstream(dir_ / "composite.txt", std::ios::binary) << "0501234567890|(10)ABC\n";
    const auto glyphs = [this](std::vector<std::string> args, const std::string& folder) {
        fs::create_directories(dir_ / folder);
        args.insert(args.end(), {"--save", "textfileascii", "--folder", folder});
        const CliRun run = make(args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.lines.size(), 1u) << run.err;
        return run.lines.empty() ? std::string() : slurpFile(dir_ / run.lines[0]);
    };
    const std::string composite = glyphs({"--type", "Databar 14", "--data", "0501234567890|(10)ABC"}, "a");
    const std::string imported = glyphs(
        {"--type", "Databar 14", "--import", "tabs,composite.txt,0,0,1,0,1", "--template", "<<1>>"}, "b");
    const std::string linearOnly = glyphs({"--type", "Databar 14", "--data", "0501234567890"}, "c");
    EXPECT_FALSE(composite.empty());
    EXPECT_EQ(composite, imported);
    EXPECT_NE(composite, linearOnly);

    const std::string numeric = glyphs({"--type", "Telepen", "--data", "12 34-56|2"}, "d");
    EXPECT_FALSE(numeric.empty());
    EXPECT_EQ(numeric, glyphs({"--type", "Telepen", "--data", "123456|2"}, "e"));
}

// \1 first in QR Code data is the FNC1 in first position: the symbol is a
// GS1 QR Code, and the FNC1 is no character of its data.
TEST_F(MakeCommandLine, AnFnc1FirstMakesAGs1QrCode) {
    struct Row {
        int line;
        const char *data, *decoded, *symbologyId;
    } rows[] = {
        {__LINE__, "\\110AB", "10AB", "]Q3"},
        {__LINE__, "AB", "AB", "]Q1"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        for (const auto& e : fs::directory_iterator(dir_ / "out")) fs::remove(e.path());
        const CliRun run =
            make({"--reset", "--type", "QRCode", "--data", r.data, "--save", "eps", "--folder", "out"});
        EXPECT_EQ(run.status, 0) << run.err;
        ASSERT_EQ(run.lines.size(), 1u) << run.err;
        const test::RenderResult read = test::renderAndDecode(slurpFile(dir_ / run.lines[0]), "gs1qr");
        ASSERT_TRUE(read.rendered) << read.stderrText;
        EXPECT_EQ(read.decoded, r.decoded);
        EXPECT_EQ(read.symbologyId, r.symbologyId);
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
        const test::RenderResult read = test::renderAndDecode(slurpFile(dir_ / run.lines[0]), "matrix");
        ASSERT_TRUE(read.rendered) << read.stderrText;
        EXPECT_EQ(read.decoded, r.data);
    }
}

TEST_F(MakeCommandLine, RefusedDataExitsWithOneAndAnAlert) {
    for (const std::vector<std::string>& args : {
             std::vector<std::string>{"--type", "EAN 13", "--data", "50123A", "--save", "eps", "--folder",
                                      "out"},
             std::vector<std::string>{"--type", "QRCode", "--data", "", "--folder", "out"},
             // More than Halfords' item code (it would be cut away unseen).
             std::vector<std::string>{"--type", "Halfords", "--data", "500964534407", "--folder", "out"},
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

// stdout carries the paths of written files and nothing else, so a script can
// read it, and stderr only the alerts: the encoders' refusals reach the user
// as an alert each, a refused character named whole.
TEST_F(MakeCommandLine, RefusalsLeaveStdoutEmpty) {
    std::ofstream(dir_ / "composite.txt", std::ios::binary) << "0501234567890|10A$B\n0501234567890|91" +
                                                                   std::string(90, 'A') + "92" +
                                                                   std::string(58, 'A') + "\n";
    const std::string dollar = "tabs,composite.txt,0,0,1,0,1", tooLong = "tabs,composite.txt,0,0,2,0,1";
    struct Row {
        int line;
        std::vector<std::string> args;
        std::string alert;  // the start of stderr
    };
    const Row rows[] = {
        {__LINE__,
         {"--type", "DataBar Limited", "--data", "9999999999999"},
         "Alert: DataBar Limited carries numbers up to 1999999999999 only"},
        {__LINE__,
         {"--type", "DataBar Expanded", "--data", "(01)12345678901231(10)\xC3\xA9"},
         "Alert: DataBar Expanded cannot encode the character \"\xC3\xA9\": "},
        {__LINE__,
         {"--type", "DataBar Expanded", "--data", "91" + std::string(80, 'z')},
         "Alert: DataBar Expanded takes at most 35 characters of this data, not 82.\n"},
        {__LINE__,
         {"--type", "Databar 14", "--import", dollar, "--template", "<<1>>"},
         "Alert: composite.txt line 1: Databar 14 cannot encode the character \"$\" in its composite data"},
        {__LINE__,
         {"--type", "DataBar Limited", "--import", tooLong, "--template", "<<1>>"},
         // (The rows of a longer composite part would not fit the height.)
         "Alert: composite.txt line 2: DataBar Limited takes at most 64 characters of this data at 100 % and "
         "the height set, not 166.\n"
         "Alert: composite.txt: no code made, 1 record refused.\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        std::vector<std::string> args = r.args;
        args.insert(args.end(), {"--save", "eps", "--folder", "out"});
        const CliRun run = make(args);
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(filesIn(dir_ / "out").empty());
        EXPECT_TRUE(run.err.starts_with(r.alert)) << run.err;
        std::istringstream lines(run.err);
        for (std::string line; std::getline(lines, line);) EXPECT_TRUE(line.starts_with("Alert: ")) << line;
        EXPECT_TRUE(platform::isValidUtf8(run.err)) << run.err;
    }
}

// The windows will run under the user's locale; what the command line writes
// must not change with LC_ALL either.  The creation date is masked: the runs
// are seconds apart.
TEST_F(MakeCommandLine, TheLocaleChangesNoByte) {
    if (!test::ScopedLocale(test::kCommaLocale).ok())
        GTEST_SKIP() << test::kCommaLocale << " is not installed (scripts/setup.sh makes it)";
    const auto masked = [](std::string bytes) {
        const std::string key = "%%CreationDate: ";
        if (const auto at = bytes.find(key); at != std::string::npos)
            bytes.erase(at + key.size(), bytes.find('\r', at) - at - key.size());
        return bytes;
    };
    for (const char* kind : {"eps", "ps", "pdf", "textfile"}) {
        SCOPED_TRACE(kind);
        std::map<std::string, std::string> files;  // locale -> the file written
        for (const std::string locale : {"C", test::kCommaLocale}) {
            const fs::path out = dir_ / "out" / (std::string(kind) + "-" + locale);
            fs::create_directories(out);
            const CliRun run = make({"--type", "Code 128", "--data", "10,5 / 10.5", "--size", "97.5",
                                     "--height", "21.37", "--colour", "12 34 56 7", "--options",
                                     "Font=Helvetica,Line=0.75", "--save", kind, "--folder", out.string()},
                                    "LC_ALL=" + locale);
            ASSERT_EQ(run.status, 0) << run.err;
            ASSERT_EQ(run.lines.size(), 1u);
            files[locale] = masked(slurpFile(dir_ / run.lines[0]));
            ASSERT_FALSE(files[locale].empty()) << run.lines[0];
        }
        EXPECT_TRUE(files["C"] == files[test::kCommaLocale])
            << "the file differs under " << test::kCommaLocale;
    }
}

TEST_F(MakeCommandLine, AnUnwritableFolderExitsWithTwo) {
    const CliRun run = make({"--type", "EAN 13", "--data", "501234567890", "--folder", "missing/folder"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("Alert: The folder missing/folder does not exist (--folder)"), std::string::npos)
        << run.err;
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
    const test::RenderResult read = test::renderAndDecode(slurpFile(dir_ / run.lines[1]), "import");
    EXPECT_EQ(read.decoded, "4006381333931");
    // Three codes: progress lines on stderr.
    EXPECT_NE(run.err.find("Importing codes: 3/3"), std::string::npos) << run.err;
}

// The file names of an import run leave out the invisible characters a
// single export leaves out (the stem is the type and the data without a
// separator, or the record's name field); each code still holds them.
TEST_F(MakeCommandLine, ImportFileNamesLeaveOutInvisibleCharacters) {
    struct Row {
        int line;
        std::vector<std::string> args;  // after --reset: the type and its options
        std::string records;
        const char* nameField;
        std::vector<std::string> names;  // the files, in the order written
    } rows[] = {
        {__LINE__,
         {"--type", "QRCode"},
         "A\u200bB\nC\ufeffD\n\u2066Iso\u2069\nE\u202eF\u202c\n",
         "0",
         {"QRCode-AB.EPS", "QRCode-CD.EPS", "QRCode-Iso.EPS", "QRCode-EF.EPS"}},
        {__LINE__, {"--type", "QRCode", "--options", "noHumans"}, "A\u2060B\u2028\n", "0", {"QRCode-AB.EPS"}},
        {__LINE__, {"--type", "DataMatrix"}, "\u2067x\u0085y\u2068\n", "0", {"DataMatrix-xy.EPS"}},
        {__LINE__,
         {"--type", "EAN 13"},
         "501234567890,Na\u200bme\n400638133393,\u2066Iso\u2069\n978014300723,a\u200eb\u200fc\u061c\n",
         "2",
         {"Name.EPS", "Iso.EPS", "abc.EPS"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        for (const auto& e : fs::directory_iterator(dir_ / "out")) fs::remove(e.path());
        std::ofstream(dir_ / "in.csv", std::ios::binary) << r.records;
        std::vector<std::string> args{"--reset"};
        args.insert(args.end(), r.args.begin(), r.args.end());
        args.insert(args.end(), {"--import", std::string("commas,in.csv,0,1,1,") + r.nameField + ",10",
                                 "--template", "<<1>>", "--save", "eps", "--folder", "out"});
        const CliRun run = make(args);
        EXPECT_EQ(run.status, 0) << run.err;
        std::vector<std::string> names;
        for (const auto& line : run.lines) names.push_back(fs::path(line).filename().string());
        EXPECT_EQ(names, r.names);
        EXPECT_EQ(filesIn(dir_ / "out").size(), r.names.size());
    }
    // The symbol holds what the record holds, the invisible character too.
    std::ofstream(dir_ / "in.csv", std::ios::binary) << "A\u200bB\n";
    for (const auto& e : fs::directory_iterator(dir_ / "out")) fs::remove(e.path());
    const CliRun run = make({"--reset", "--type", "QRCode", "--import", "commas,in.csv,0,1,1,0,1",
                             "--template", "<<1>>", "--save", "eps", "--folder", "out"});
    ASSERT_EQ(run.lines.size(), 1u) << run.err;
    EXPECT_EQ(test::renderAndDecode(slurpFile(dir_ / run.lines[0]), "qr").decoded, "A\u200bB");
}

// Every number typed is decimal: a leading zero makes no octal number, and
// the file is the one made of the same number without it.
TEST_F(MakeCommandLine, ANumberWithLeadingZerosIsDecimal) {
    const auto made = [&](const std::string& options) {
        for (const auto& e : fs::directory_iterator(dir_ / "out")) fs::remove(e.path());
        const CliRun run = make({"--reset", "--type", "EAN 13", "--data", "501234567890", "--options",
                                 options, "--save", "eps", "--folder", "out"});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.lines.size(), 1u) << run.err;
        std::string bytes = run.lines.empty() ? std::string() : slurpFile(dir_ / run.lines[0]);
        const auto at = bytes.find("%%CreationDate: ");
        if (at != std::string::npos) bytes.erase(at, bytes.find('\r', at) - at);
        return bytes;
    };
    for (const auto& [zeros, plain, octal] :
         {std::tuple{"ExMarg=010", "ExMarg=10", "ExMarg=8"}, std::tuple{"Inset=012", "Inset=12", "Inset=10"},
          std::tuple{"FSize=011", "FSize=11", "FSize=9"}}) {
        SCOPED_TRACE(zeros);
        const std::string withZeros = made(zeros);
        EXPECT_TRUE(withZeros == made(plain));
        EXPECT_FALSE(withZeros == made(octal));
    }
}

// One file of CSV records through both comma layouts: "quoted" reads a
// field that starts with a quote to its closing quote (commas and all, ""
// a quote), "commas" keeps every quote as data.  Each code is named after
// field 2 and reads back as the field the layout gives; a record whose quote
// its line leaves open is refused by its line, never read into the next.
TEST_F(MakeCommandLine, QuotedFieldsAreReadAsCsvAndPlainCommasKeepTheirQuotes) {
    std::ofstream(dir_ / "in.csv", std::ios::binary) << "\"Smith, John\",smith\r\n"  // line 1
                                                        "\"say \"\"hi\"\"\",hi\n"    // line 2
                                                        "12\" pipe,pipe\r"           // line 3
                                                        "\"\",empty\r\n"             // line 4
                                                        "\"open,lone\r\n"            // line 5
                                                        "last,\"la,st\"\n";          // line 6
    struct Row {
        int line;
        const char* layout;
        int status;
        std::map<std::string, std::string> files;  // file name: what its code reads as
        std::vector<std::string> alerts;
    } rows[] = {
        {__LINE__,
         "quoted",
         1,
         {{"smith.EPS", "Smith, John"},
          {"hi.EPS", "say \"hi\""},
          {"pipe.EPS", "12\" pipe"},
          {"la,st.EPS", "last"}},
         {"Alert: in.csv line 4: Field 1, the code data, is empty.",
          "Alert: in.csv line 5: Field 1 opens a quote that its line does not close.",
          "Alert: in.csv: 4 codes made, 2 records refused."}},
        {__LINE__,
         "commas",
         0,
         {{"-John\".EPS", "\"Smith"},
          {"hi.EPS", "\"say \"\"hi\"\"\""},
          {"pipe.EPS", "12\" pipe"},
          {"empty.EPS", "\"\""},
          {"lone.EPS", "\"open"},
          {"\"la.EPS", "last"}},
         {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        fs::remove_all(dir_ / "out");
        fs::create_directories(dir_ / "out");
        const CliRun run =
            make({"--reset", "--type", "Code 128", "--import", std::string(r.layout) + ",in.csv,0,0,1,2,10",
                  "--template", "<<1>>", "--save", "eps", "--folder", "out"});
        EXPECT_EQ(run.status, r.status) << run.err;
        EXPECT_EQ(run.messages, r.alerts) << run.err;
        std::map<std::string, std::string> read;
        for (const std::string& path : run.lines) {
            const test::RenderResult got = test::renderAndDecode(slurpFile(dir_ / path), "csv");
            EXPECT_TRUE(got.rendered) << path << ": " << got.stderrText;
            read[fs::path(path).filename().string()] = got.decoded;
        }
        EXPECT_EQ(read, r.files);
        EXPECT_EQ(filesIn(dir_ / "out").size(), r.files.size());
    }
}

// A folder that cannot be written is named with the system's reason before
// anything is made.  (Run as another user when the tests run as root, whom
// the permissions do not stop.)
TEST_F(MakeCommandLine, AFolderThatCannotBeWrittenIsNamedWithTheSystemsReason) {
    std::string asOther;
    if (::geteuid() == 0) {
        if (std::system("setpriv --version >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "running as root without setpriv to run as another user";
        asOther = "setpriv --reuid=65534 --regid=65534 --clear-groups --";
        fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
    }
    fs::create_directories(dir_ / "locked");
    fs::permissions(dir_ / "locked", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                         fs::perms::group_exec | fs::perms::others_read |
                                         fs::perms::others_exec);
    for (const std::vector<std::string>& where : {std::vector<std::string>{"--folder", "locked"},
                                                  std::vector<std::string>{"--options", "box,Fold=locked"}}) {
        SCOPED_TRACE(where[0]);
        std::vector<std::string> args{"--reset",      "--type", "EAN 13", "--data",
                                      "501234567890", "--save", "eps"};
        args.insert(args.end(), where.begin(), where.end());
        const CliRun run = make(args, asOther);
        EXPECT_EQ(run.status, 2) << run.err;
        const std::string option = where[0] == "--folder" ? "--folder" : "--options Fold";
        EXPECT_EQ(run.err,
                  "Alert: The folder locked cannot be written (" + option + "): Permission denied\n");
        EXPECT_TRUE(run.lines.empty());
        EXPECT_TRUE(fs::is_empty(dir_ / "locked"));
    }
}

// The same on a file system mounted read-only (in a mount namespace of the
// test's own, where an unprivileged user may mount).
TEST_F(MakeCommandLine, AFolderOnAReadOnlyFileSystemIsNamedWithTheSystemsReason) {
    if (std::system("unshare -rm true >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no mount namespace to mount a read-only file system in";
    fs::create_directories(dir_ / "readonly");
    // The words after the script (timeout, the program and its arguments) are $0 and $@.
    const std::string readOnly =
        "unshare -rm sh -c 'mount -t tmpfs -o ro none readonly && exec \"$0\" \"$@\"'";
    const CliRun run = make(
        {"--reset", "--type", "EAN 13", "--data", "501234567890", "--save", "eps", "--folder", "readonly"},
        readOnly);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_EQ(run.err, "Alert: The folder readonly cannot be written (--folder): Read-only file system\n");
    EXPECT_TRUE(run.lines.empty());
    EXPECT_TRUE(fs::is_empty(dir_ / "readonly"));
}

TEST_F(MakeCommandLine, AnImportFileThatCannotBeReadExitsWithTwo) {
    const CliRun run = make({"--type", "EAN 13", "--import", "commas,absent.csv,12,0,1,2,3", "--template",
                             "<<1>>", "--folder", "out"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("Alert: "), std::string::npos);
}

// Every record an import refuses is named by its file and line, the
// encoder's own refusals too, and the run ends with its count; a bare field
// number is taken as that field.  The same on one thread and on writers.
TEST_F(MakeCommandLine, AnImportNamesTheLineOfEveryRecordItRefuses) {
    std::ofstream(dir_ / "codes8.csv", std::ios::binary)
        << "501234567890,first\n400638133393,second\n5012345678901,third\n12,fourth\n,fifth\n"
           "978014300723,sixth\n";
    const std::vector<std::string> alerts{
        "Alert: codes8.csv line 3: The check digit of the EAN 13 code 5012345678901 is wrong: it should be "
        "0.",
        "Alert: codes8.csv line 4: EAN 13 takes 12 digits, or 13 with the check digit, not 2.",
        "Alert: codes8.csv line 5: Field 1, the code data, is empty.",
        "Alert: codes8.csv: 3 codes made, 3 records refused.",
    };
    for (const char* items : {"1", "<<1>>"}) {
        for (const char* writers : {"0", "3"}) {
            SCOPED_TRACE(std::string(items) + " on " + writers + " writers");
            fs::remove_all(dir_ / "out");
            fs::create_directories(dir_ / "out");
            const CliRun run =
                make({"--reset", "--type", "EAN 13", "--import", "commas,codes8.csv,0,0,1,2,10", "--template",
                      items, "--save", "eps", "--folder", "out"},
                     std::string("LUDMARK_EXPORT_WRITERS=") + writers);
            EXPECT_EQ(run.status, 1) << run.err;
            EXPECT_EQ(run.lines,
                      (std::vector<std::string>{"out/first.EPS", "out/second.EPS", "out/sixth.EPS"}));
            EXPECT_EQ(run.messages, alerts) << run.err;
            const test::RenderResult read =
                test::renderAndDecode(slurpFile(dir_ / "out" / "sixth.EPS"), "sixth");
            ASSERT_TRUE(read.rendered) << read.stderrText;
            EXPECT_EQ(read.decoded, "9780143007234");
        }
    }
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
        {__LINE__,
         "commas",
         "501234567890,a\n400638133393,b\n978014300723,c\n",
         nullptr,
         "EAN 13",
         0,
         {"a.EPS", "b.EPS", "c.EPS"},
         ""},
        {__LINE__,
         "tabs",
         "501234567890\ta\n400638133393\tb\n",
         nullptr,
         "EAN 13",
         0,
         {"a.EPS", "b.EPS"},
         ""},
        {__LINE__,
         "merge",
         "501234567890;a\r400638133393;b\n978014300723;c\r\n",
         nullptr,
         "EAN 13",
         0,
         {"a.EPS", "b.EPS", "c.EPS"},
         ""},
        {__LINE__,
         "basic",
         "501234567890,a\r\n400638133393,b\r",
         nullptr,
         "EAN 13",
         0,
         {"a.EPS", "b.EPS"},
         ""},
        // A field longer than a slot holds: that record is refused by its line, the others are made.
        {__LINE__,
         "basic",
         "HELLO,a\n" + qr300 + ",b\nWORLD,c\n",
         nullptr,
         "Code 128",
         1,
         {"a.EPS", "c.EPS"},
         "Alert: in.txt line 2: Field 1 is longer than 255 bytes."},
        // Byte-order marks and first bytes.
        {__LINE__,
         "commas",
         "\xEF\xBB\xBF"
         "501234567890,a\n",
         nullptr,
         "EAN 13",
         0,
         {"a.EPS"},
         ""},
        {__LINE__, "commas", "501234567890,\xFF\n", nullptr, "EAN 13", 0, {"-.EPS"}, ""},
        {__LINE__,
         "commas",
         "\xFF"
         "501234567890,a\n400638133393,b\n",
         nullptr,
         "EAN 13",
         1,
         {"b.EPS"},
         "Alert: "},
        {__LINE__,
         "tabs",
         "\xFF\xFE" + test::utf16le("501234567890\ta\r\n"),
         nullptr,
         "EAN 13",
         0,
         {"a.EPS"},
         ""},
        {__LINE__,
         "commas",
         std::string("\xFF\xFE\0\0"
                     "5\0\0\0",
                     8),
         nullptr,
         "EAN 13",
         2,
         {},
         "is UTF-32 (little-endian)"},
        {__LINE__, "commas", "", nullptr, "EAN 13", 1, {}, "holds no records"},
        // UTF-16LE whose first character is U+0000 is read as UTF-16: that record is refused by its line.
        {__LINE__,
         "commas",
         "\xFF\xFE" + test::utf16le(std::string(1, '\0') + ",z\n501234567890,a\n"),
         nullptr,
         "EAN 13",
         1,
         {"a.EPS"},
         "Alert: in.txt line 1: Field 1 holds a NUL byte."},
        // Records with a name but no code data are refused by their lines, not passed over.
        {__LINE__,
         "commas",
         "501234567890,a\n,b\n  ,c\n400638133393,d\n",
         nullptr,
         "EAN 13",
         1,
         {"a.EPS", "d.EPS"},
         "Alert: in.txt line 3: Field 1, the code data, is empty."},
        // Files that never end, or are no files.
        {__LINE__,
         "commas",
         "",
         "/dev/zero",
         "EAN 13",
         2,
         {},
         "Alert: The import file /dev/zero is not a regular file"},
        {__LINE__,
         "commas",
         "",
         "fifo",
         "EAN 13",
         2,
         {},
         "Alert: The import file fifo is not a regular file"},
        {__LINE__,
         "commas",
         "501234567890,a\n" + std::string(300000, 'x'),
         nullptr,
         "EAN 13",
         2,
         {"a.EPS"},
         "Alert: in.txt line 2: No record end within 65536 bytes; the rest of the file is not read."},
    };
    ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
    const fs::path support = dir_ / "xdg" / "com.Tidewell-Group.ludmark";
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        for (const auto& e : fs::directory_iterator(dir_ / "out")) fs::remove(e.path());
        std::ofstream(dir_ / "in.txt", std::ios::binary | std::ios::trunc) << r.bytes;
        const std::string spec = std::string(r.layout) + "," + (r.path ? r.path : "in.txt") + ",0,0,1,2,10";
        const CliRun run = make({"--reset", "--type", r.type, "--import", spec, "--template", "<<1>>",
                                 "--save", "eps", "--folder", "out"});
        EXPECT_EQ(run.status, r.status) << run.err;
        if (*r.alert == 0)
            EXPECT_TRUE(run.messages.empty()) << run.err;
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
        // The command line shows no preview, so it leaves no preview file.
        EXPECT_TRUE(filesIn(support).empty());
    }
}

// A file that cannot be made is named on stderr with the system's reason, on
// one thread or the writer threads; the run goes on, the other files read
// back, and the exit status is 2.
TEST_F(MakeCommandLine, AFileThatCannotBeMadeIsNamedWithItsReason) {
    std::ofstream(dir_ / "in.csv", std::ios::binary)
        << "501234567890,a\n400638133393,taken\n978014300723,c\n";
    for (const char* writers : {"0", "3"}) {
        SCOPED_TRACE(writers);
        fs::remove_all(dir_ / "out");
        fs::create_directories(dir_ / "out" / "taken.EPS");
        const CliRun run = make({"--reset", "--type", "EAN 13", "--import", "commas,in.csv,0,0,1,2,3",
                                 "--template", "<<1>>", "--save", "eps", "--folder", "out"},
                                std::string("LUDMARK_EXPORT_WRITERS=") + writers);
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_NE(run.err.find("Alert: Error creating file: out/taken.EPS (Is a directory)\n"),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(run.lines, (std::vector<std::string>{"out/a.EPS", "out/c.EPS"}));
        const char* decoded[] = {"5012345678900", "9780143007234"};
        for (std::size_t i = 0; i < run.lines.size() && i < 2; ++i) {
            const test::RenderResult read = test::renderAndDecode(slurpFile(dir_ / run.lines[i]), "created");
            ASSERT_TRUE(read.rendered) << read.stderrText;
            EXPECT_EQ(read.decoded, decoded[i]);
        }
        EXPECT_TRUE(fs::is_directory(dir_ / "out" / "taken.EPS"));
        EXPECT_TRUE(temporaryFiles().empty());
    }
}

// The paths on stdout are the run's answer: when they cannot be printed (a
// full device, stdout closed) the run fails with exit 2 and says so on stderr,
// and the files it wrote stand whole and read back, nothing of a path in them.
TEST_F(MakeCommandLine, PathsThatCannotBePrintedAreAFailure) {
    std::ofstream(dir_ / "in.csv", std::ios::binary) << "501234567890,a\n400638133393,b\n978014300723,c\n";
    const std::vector<std::string> one{"--type", "EAN 13", "--data",   "501234567890",
                                       "--save", "eps",    "--folder", "out"};
    const std::vector<std::string> three{
        "--reset", "--type", "EAN 13",   "--import", "commas,in.csv,0,0,1,2,3", "--template", "<<1>>",
        "--save",  "eps",    "--folder", "out"};
    struct Row {
        int line;
        const char* to;
        std::vector<std::string> args;
        std::map<std::string, std::string> files;  // name: what it reads as
        const char* alert;
    } rows[] = {
        {__LINE__,
         ">/dev/full",
         one,
         {{"EAN-13-501234567890.EPS", "5012345678900"}},
         "Alert: Standard output cannot be written (No space left on device): 1 file was written but not "
         "listed\n"},
        {__LINE__,
         ">&-",
         one,
         {{"EAN-13-501234567890.EPS", "5012345678900"}},
         "Alert: Standard output cannot be written (Bad file descriptor): 1 file was written but not "
         "listed\n"},
        // An import run tells its paths from the writer threads: all three are counted.
        {__LINE__,
         ">/dev/full",
         three,
         {{"a.EPS", "5012345678900"}, {"b.EPS", "4006381333931"}, {"c.EPS", "9780143007234"}},
         "Alert: Standard output cannot be written (No space left on device): 3 files were written but not "
         "listed\n"},
        {__LINE__,
         ">&-",
         three,
         {{"a.EPS", "5012345678900"}, {"b.EPS", "4006381333931"}, {"c.EPS", "9780143007234"}},
         "Alert: Standard output cannot be written (Bad file descriptor): 3 files were written but not "
         "listed\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        for (const auto& e : fs::directory_iterator(dir_ / "out")) fs::remove(e.path());
        const CliRun run = make(r.args, "", r.to);
        EXPECT_EQ(run.status, 2) << run.err;
        // The one alert, after the run's progress lines.
        EXPECT_TRUE(run.err.ends_with(r.alert)) << run.err;
        EXPECT_EQ(run.messages.size(), 1u) << run.err;
        std::set<std::string> names;
        for (const auto& [name, text] : r.files) names.insert(name);
        EXPECT_EQ(filesIn(dir_ / "out"), names);
        for (const auto& [name, text] : r.files) {
            SCOPED_TRACE(name);
            const std::string bytes = slurpFile(dir_ / "out" / name);
            EXPECT_EQ(bytes.find("out/"), std::string::npos);
            const test::RenderResult read = test::renderAndDecode(bytes, "stdout");
            ASSERT_TRUE(read.rendered) << read.stderrText;
            EXPECT_EQ(read.decoded, text);
        }
        EXPECT_TRUE(temporaryFiles().empty());
    }
    // Help, or a verification report, that cannot be printed is a failure too.
    ASSERT_EQ(make(one).status, 0);
    for (const char* to : {">/dev/full", ">&-"}) {
        SCOPED_TRACE(to);
        const CliRun help = make({"--help"}, "", to);
        EXPECT_EQ(help.status, 2);
        EXPECT_EQ(help.err.rfind("Alert: Standard output cannot be written (", 0), 0u) << help.err;
        const CliRun report = make({"verify", "out/EAN-13-501234567890.EPS"}, "", to);
        EXPECT_EQ(report.status, 2);
        EXPECT_NE(report.err.find("Alert: Standard output cannot be written ("), std::string::npos)
            << report.err;
    }
    // Printed, the same report passes.
    EXPECT_EQ(make({"verify", "out/EAN-13-501234567890.EPS"}).status, 0);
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
    // The escapes of the data are stated.
    for (const char* text :
         {"--addon TEXT", "Data escapes.", "\\| is a '|' of the data", "\\\\ a backslash",
          "\\dNNN the byte NNN", "'C:\\dir\\file' encodes C:\\dir\\file",
          // The import layouts, the quoted one among them.
          "commas or basic (as commas) take every quote as data", "quoted (commas), tabs and merge (';')",
          // A refusal of the design ends an import run.
          "is told once and ends the run"})
        EXPECT_NE(run.out.find(text), std::string::npos) << text;
    run = make({"verify", "some.eps"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("Alert: "), std::string::npos);
}

// Start-up cost is mostly the libraries a process maps: a run loads only what
// its code and export kind need (the dynamic loader lists each file it loads
// under LD_DEBUG=files, the program's own links and every later dlopen).
TEST_F(MakeCommandLine, ARunLoadsOnlyTheLibrariesItsCodeNeeds) {
    struct Row {
        int line;
        std::vector<std::string> args;
        std::vector<std::string> loaded, notLoaded;
    } rows[] = {
        {__LINE__,
         {"--help"},
         {},
         {"libzint", "libtiff", "libgif", "libpng", "libfontconfig", "libfreetype", "libpoppler",
          "libludmark_", "libcurl"}},
        {__LINE__,
         {"--type", "EAN 13", "--data", "501234567890", "--save", "eps", "--folder", "out"},
         {},
         {"libzint", "libtiff", "libgif", "libpng", "libfontconfig", "libfreetype", "libpoppler",
          "libludmark_", "libcurl"}},
        {__LINE__,
         {"--type", "Aztec", "--data", "LUDMARK 42", "--save", "pdf", "--folder", "out"},
         {"libzint"},
         {"libtiff", "libgif", "libpoppler", "libludmark_pdf_render", "libludmark_image_files", "libcurl"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        const CliRun run = make(r.args, "LD_DEBUG=files");
        EXPECT_EQ(run.status, 0) << run.err;
        for (const std::string& lib : r.loaded)
            EXPECT_NE(run.err.find("file=" + lib), std::string::npos) << lib;
        for (const std::string& lib : r.notLoaded)
            EXPECT_EQ(run.err.find("file=" + lib), std::string::npos) << lib;
    }
}

// Bad input is refused before anything is made: the message names what is
// wrong, the status says whose fault it is, the folder keeps what it held and
// the support folder is not even made.
TEST_F(MakeCommandLine, BadInputIsRefusedAndNothingIsWritten) {
    const std::vector<std::string> good = {"--type", "EAN 13", "--data",   "501234567890",
                                           "--save", "eps",    "--folder", "out"};
    struct Row {
        int line;
        std::vector<std::string> args;  // before the good ones: the first occurrence of a key wins
        int status;
        const char* alert;
    } rows[] = {
        // Numbers out of their ranges.
        {__LINE__,
         {"--options", "Inset=2147483647"},
         1,
         "Alert: --options Inset must be a whole number from 0 to 50 (points), not \"2147483647\""},
        {__LINE__,
         {"--options", "ExMarg=99999999999"},
         1,
         "Alert: --options ExMarg must be a whole number from 0 to 50"},
        {__LINE__, {"--options", "Inset=-2147483648"}, 1, "Alert: --options Inset must be"},
        {__LINE__,
         {"--options", "Line=1e300"},
         1,
         "Alert: --options Line must be a number from 0 to 100 (points)"},
        {__LINE__,
         {"--options", "Baseline=1e308"},
         1,
         "Alert: --options Baseline must be a number from -100 to 100"},
        {__LINE__,
         {"--options", "FSize=1000"},
         1,
         "Alert: --options FSize must be a whole number from 0 to 999"},
        {__LINE__, {"--size", "1000.5"}, 1, "Alert: --size (Psiz) must be a number from 10 to 1000"},
        {__LINE__, {"Psiz=9"}, 1, "Alert: --size (Psiz) must be"},
        {__LINE__, {"--height", "200.5"}, 1, "Alert: --height (bHEI) must be a number from 0.01 to 200"},
        {__LINE__,
         {"--bwr", "99999999999"},
         1,
         "Alert: --bwr (bBwr) must be a whole number from -999 to 999"},
        {__LINE__, {"--colour", "0 0 0 101"}, 1, "Alert: --colour (COLR) percentages must be"},
        // Numbers in a form the number rule does not take are no spot colour's name.
        {__LINE__,
         {"--colour", "+10 0 0 100"},
         1,
         "Alert: --colour (COLR) percentages must be a whole number from 0 to 100 (percent), not \"+10 0 0 "
         "100\""},
        {__LINE__, {"--colour", "nan nan nan nan"}, 1, "percentages must be a whole number from 0 to 100"},
        {__LINE__, {"--colour", "-inf 0 0 1e2"}, 1, "not \"-inf 0 0 1e2\""},
        {__LINE__, {"--import", "commas,list.csv,12,0,1,2,0"}, 1, "Alert: --import COUNT must be"},
        // Words and names outside their tables.
        {__LINE__, {"--type", "PDF417"}, 1, "Alert: Unknown code type \"PDF417\" for --type"},
        {__LINE__,
         {"--type", "QR Code"},
         1,
         "Alert: Unknown code type \"QR Code\" for --type; did you mean \"QRCode\"?"},
        {__LINE__,
         {"--save", "PDF"},
         1,
         "Alert: Unknown export word \"PDF\" for --save (bSav); did you mean \"pdf\"?"},
        {__LINE__, {"--options", "noHuman"}, 1, "Alert: Unknown option \"noHuman\""},
        // More data than a fixed-length type takes (13 digits with the check digit are taken).
        {__LINE__, {"--data", "501234567890abc"}, 1, "Alert: EAN 13 takes digits only: \"a\" is not one.\n"},
        {__LINE__,
         {"--type", "Laetus", "--data", "12345678"},
         1,
         "Alert: Laetus takes at most 7 characters, not 8.\n"},
        // No clipboard on the command line.
        {__LINE__, {"--save", "pictclip"}, 2, "Alert: --save pictclip puts the picture on the clipboard"},
        {__LINE__, {"--save", "text"}, 2, "use --save textfile (Unicode) or textfileascii"},
        // A folder that is not there, or is no folder.
        {__LINE__, {"--folder", "missing"}, 2, "Alert: The folder missing does not exist (--folder)"},
        {__LINE__,
         {"--options", "Fold=missing/deeper"},
         2,
         "Alert: The folder missing/deeper does not exist (--options Fold)"},
        {__LINE__, {"--folder", "out/keep.EPS"}, 2, "Alert: out/keep.EPS is not a folder (--folder)"},
        // Two export folders: one would be passed over without a word.
        {__LINE__,
         {"--options", "box,Fold=xdg"},
         1,
         "Alert: --folder and --options Fold=PATH both name the export folder; give only one of them\n"},
        {__LINE__,
         {"--options", "Fold=out,noHumans,Fold=xdg"},
         1,
         "Alert: --options names the export folder twice (Fold=out, Fold=xdg); give one Fold=PATH\n"},
        {__LINE__,
         {"--options", "Fold=out,Fold=xdg,fold=out"},
         1,
         "Alert: --options names the export folder 3 times (Fold=out, Fold=xdg, ...); give one Fold=PATH\n"},
        // What was typed is quoted whole: its control bytes shown, never hidden.
        {__LINE__,
         {"--type", "\vEAN 13"},
         1,
         "Alert: Unknown code type \"\\x0BEAN 13\" for --type; did you mean \"EAN 13\"?"},
        {__LINE__, {"--options", "noHumans\t"}, 1, "Alert: Unknown option \"noHumans\\x09\""},
        {__LINE__, {"--save", "eps\r"}, 1, "Alert: Unknown export word \"eps\\x0D\" for --save (bSav)"},
        {__LINE__,
         {"--folder", "out\x1B[2J"},
         2,
         "Alert: The folder out\\x1B[2J does not exist (--folder)\n"},
        {__LINE__, {"--size", "1\x7F"}, 1, "Alert: --size (Psiz) must be a number from 10 to 1000"},
        {__LINE__, {"--type\n"}, 1, "Alert: Unknown option --type\\x0A (see ludmark --help)\n"},
        // The add-on given twice, or too long apart.
        {__LINE__,
         {"--data", "501234567890|12", "--addon", "12"},
         1,
         "Alert: --addon and a '|' in --data both give the add-on"},
        {__LINE__, {"--addon", std::string(255, '1')}, 1, "Alert: The add-on is longer than 254 bytes"},
        {__LINE__,
         {"--type", "QRCode", "--data", "a|" + std::string(255, 'b')},
         1,
         "Alert: The add-on (the text after the first '|') is longer than 254 bytes; a '|' of the data is "
         "written \\|\n"},
        // A DataBar form's text after the bar is its composite data, named so as its other messages name it.
        {__LINE__,
         {"--type", "Databar 14", "--data", "0501234567890|(21)" + std::string(251, 'A')},
         1,
         "Alert: The composite data (after the '|') is longer than 254 bytes; a '|' of the "
         "data is written \\|\n"},
        {__LINE__,
         {"--type", "DataBar Expanded", "--data", "(01)09501101020917|(21)" + std::string(251, 'A')},
         1,
         "Alert: The composite data (after the '|') is longer than 254 bytes"},
        {__LINE__,
         {"--type", "DataBar Limited", "--addon", "(21)" + std::string(251, 'A')},
         1,
         "Alert: The composite data (--addon) is longer than 254 bytes\n"},
        {__LINE__,
         {"--type", "EAN 13", "--addon", std::string(255, '1')},
         1,
         "Alert: The add-on is longer than 254 bytes\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        fs::remove_all(dir_ / "out");
        fs::remove_all(dir_ / "xdg");
        fs::create_directories(dir_ / "out");
        fs::create_directories(dir_ / "xdg");
        std::ofstream(dir_ / "out" / "keep.EPS") << "kept";
        std::vector<std::string> args = r.args;
        args.insert(args.end(), good.begin(), good.end());
        const CliRun run = make(args);
        EXPECT_EQ(run.status, r.status) << run.err;
        EXPECT_NE(run.err.find(r.alert), std::string::npos) << run.err;
        // One alert a line: no control byte but the line ends.
        EXPECT_EQ(std::count_if(
                      run.err.begin(), run.err.end(),
                      [](char c) { return (static_cast<unsigned char>(c) < 32 && c != '\n') || c == 127; }),
                  0)
            << run.err;
        EXPECT_TRUE(run.lines.empty());
        EXPECT_EQ(filesIn(dir_ / "out"), std::set<std::string>{"keep.EPS"});
        EXPECT_EQ(slurpFile(dir_ / "out" / "keep.EPS"), "kept");
        EXPECT_TRUE(fs::is_empty(dir_ / "xdg"));
    }
}

// Numbers are ASCII decimal digits: a colour written in the digits of
// another script (full-width, Arabic-Indic, Devanagari, mathematical) is
// judged as numbers and refused naming the value, as "+10 0 0 100" is, never
// taken as the name of a black spot colour; a name holding such digits among
// its words stays a name.  A key of another length than four is told by the
// key typed and its length.
TEST_F(MakeCommandLine, OtherDigitsAndKeysOfOtherLengthsAreToldByWhatWasTyped) {
    const std::vector<std::string> good = {"--type", "EAN 13", "--data",   "501234567890",
                                           "--save", "eps",    "--folder", "out"};
    const auto percentages = [](const std::string& value) {
        return "Alert: --colour (COLR) percentages must be a whole number from 0 to 100 (percent), not \"" +
               value + "\"; up to four: cyan, magenta, yellow, black\n";
    };
    const std::string fourCharacters = "needs a key of four characters before its '='";
    struct Row {
        int line;
        std::vector<std::string> args;  // before the good ones
        std::string alert;              // the whole of stderr; empty: made
        std::string options;            // made: what its %%Options line holds
    } rows[] = {
        // Colours in other digits: refused as their ASCII forms are.
        {__LINE__, {"--colour", "１０ 0 0 100"}, percentages("１０ 0 0 100"), ""},
        {__LINE__, {"--colour", "٣٠ 0 0 100"}, percentages("٣٠ 0 0 100"), ""},
        {__LINE__, {"--colour", "१० २० ३० ४०"}, percentages("१० २० ३० ४०"), ""},
        {__LINE__, {"--colour", "𝟏𝟎 0 0 100"}, percentages("𝟏𝟎 0 0 100"), ""},
        {__LINE__, {"--colour", "10 0 0 １００"}, percentages("10 0 0 １００"), ""},
        // Full-width blanks, signs and points, as an input method types them.
        {__LINE__, {"--colour", "１０　０　０　１００"}, percentages("１０　０　０　１００"), ""},
        {__LINE__, {"--colour", "＋１０ ０ ０ １００"}, percentages("＋１０ ０ ０ １００"), ""},
        {__LINE__, {"--colour", "１．５ 0 0 100"}, percentages("１．５ 0 0 100"), ""},
        // A value that starts with a digit is numbers, as "10 Red" is.
        {__LINE__, {"--colour", "１０ Red"}, percentages("１０ Red"), ""},
        // A name's process values are numbers too.
        {__LINE__, {"--colour", "Spot:１０ 0 0 100"}, percentages("Spot:１０ 0 0 100"), ""},
        {__LINE__, {"COLR=١٠ 0 0 100"}, percentages("١٠ 0 0 100"), ""},
        // Names holding such digits stay names.
        {__LINE__, {"--colour", "PANTONE １８５ C"}, "", "spotname:\"PANTONE １８５ C\""},
        {__LINE__, {"--colour", "Rot ٣"}, "", "spotname:\"Rot ٣\""},
        {__LINE__, {"--colour", "Blau:10 0 0 100"}, "", "colour:\"10 0 0 100\",spotname:\"Blau\""},
        // Keys of other lengths, named.
        {__LINE__,
         {"--prop", "Psizz=1"},
         "Alert: --prop KEY=VALUE " + fourCharacters + ": the key \"Psizz\" has 5 characters\n",
         ""},
        {__LINE__,
         {"--prop", "Psi=150"},
         "Alert: --prop KEY=VALUE " + fourCharacters + ": the key \"Psi\" has 3 characters\n",
         ""},
        {__LINE__,
         {"--prop", "P=1"},
         "Alert: --prop KEY=VALUE " + fourCharacters + ": the key \"P\" has 1 character\n",
         ""},
        {__LINE__,
         {"--prop", "=150"},
         "Alert: --prop KEY=VALUE " + fourCharacters + ", and \"=150\" has none\n",
         ""},
        {__LINE__,
         {"--prop", "Psiż=150"},
         "Alert: --prop KEY=VALUE " + fourCharacters +
             ": the key \"Psiż\" has 4 characters in 5 bytes (a key is four bytes)\n",
         ""},
        {__LINE__,
         {"--prop", "P\tizz=1"},
         "Alert: --prop KEY=VALUE " + fourCharacters + ": the key \"P\\x09izz\" has 5 characters\n",
         ""},
        {__LINE__, {"--prop", "Psiz"}, "Alert: --prop needs KEY=VALUE, not \"Psiz\"\n", ""},
        {__LINE__,
         {"--prop=Psizz=1"},
         "Alert: --prop KEY=VALUE " + fourCharacters + ": the key \"Psizz\" has 5 characters\n",
         ""},
        {__LINE__,
         {"Psizz=150"},
         "Alert: KEY=VALUE " + fourCharacters + ": the key \"Psizz\" has 5 characters\n",
         ""},
        // Four characters are a key, whatever they are; one no option sets changes nothing.
        {__LINE__, {"--prop", "Psiz=150"}, "", "size:\"150.000000\""},
        {__LINE__, {"--prop", "Psiz==150"}, "Alert: --size (Psiz) must be a number from 10 to 1000", ""},
        {__LINE__, {"--prop", "-siz=150"}, "", "size:\"100.000000\""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        fs::remove_all(dir_ / "out");
        fs::create_directories(dir_ / "out");
        std::vector<std::string> args = r.args;
        args.insert(args.end(), good.begin(), good.end());
        args.push_back("--reset");
        const CliRun run = make(args);
        if (!r.alert.empty()) {
            EXPECT_EQ(run.status, 1);
            if (r.alert.back() == '\n')
                EXPECT_EQ(run.err, r.alert);
            else
                EXPECT_EQ(run.err.rfind(r.alert, 0), 0u) << run.err;
            EXPECT_TRUE(platform::isValidUtf8(run.err));
            EXPECT_TRUE(filesIn(dir_ / "out").empty());
            continue;
        }
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        ASSERT_EQ(run.lines.size(), 1u);
        const std::string eps = slurpFile(dir_ / run.lines[0]);
        const std::size_t options = eps.find("%%Options: ");
        ASSERT_NE(options, std::string::npos);
        EXPECT_NE(eps.substr(options, eps.find('\r', options) - options).find(r.options), std::string::npos)
            << eps.substr(options, 300);
    }
}

// What the build refuses is named, with its reason and the choices there
// are, and nothing is written.
TEST_F(MakeCommandLine, BuildRefusalsNameWhatIsRefused) {
    struct Row {
        int line;
        std::vector<std::string> args;
        int status;
        const char* alert;
    } rows[] = {
        // An option text that names none of the type's choices.
        {__LINE__,
         {"--type", "Code 39", "--data", "R|xyz"},
         1,
         "Alert: \"xyz\" is no option of Code 39: the option text is the wide-to-narrow ratio"},
        {__LINE__, {"--type", "QRCode", "--data", "abc|zz"}, 1, "Alert: \"zz\" is no option of QRCode"},
        // The data a message quotes shows its control bytes.
        {__LINE__,
         {"--type", "QRCode", "--data", "abc|M\t5"},
         1,
         "Alert: \"M\\x095\" is no option of QRCode"},
        {__LINE__,
         {"--type", "DataMatrix", "--data", "abc|junk"},
         1,
         "Alert: \"junk\" is no option of DataMatrix"},
        {__LINE__, {"--type", "Telepen", "--data", "abc|junk"}, 1, "Alert: \"junk\" is no option of Telepen"},
        // The option text given wins over the type's own (the coupon's "8").
        {__LINE__,
         {"--type", "GS1 Databar Coupon Code", "--data", "8110106141416543213500110000310123196000|y"},
         1,
         "Alert: \"y\" is no option of GS1 Databar Coupon Code"},
        // Characters Code 128 cannot carry, named with their place; GS1 data by the GS1 rule.
        {__LINE__,
         {"--type", "Code 128", "--data", "caf\xE2\x82\xAC"},
         1,
         "Alert: Code 128 cannot encode the character \"\xE2\x82\xAC\" at place 4"},
        {__LINE__,
         {"--type", "GS1 128", "--data", "(10)\xC3\xA9"},
         1,
         "Alert: GS1 128 cannot encode the character \"\xC3\xA9\": GS1 element strings hold ASCII characters "
         "only."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        std::vector<std::string> args = r.args;
        args.insert(args.end(), {"--save", "eps", "--folder", "out"});
        const CliRun run = make(args);
        EXPECT_EQ(run.status, r.status) << run.err;
        EXPECT_NE(run.err.find(r.alert), std::string::npos) << run.err;
        EXPECT_TRUE(run.lines.empty());
        EXPECT_TRUE(filesIn(dir_ / "out").empty());
    }
}

TEST_F(MakeCommandLine, TheEdgesOfEachRangeAreTaken) {
    for (const std::vector<std::string>& args : {
             std::vector<std::string>{"--size", "10"},
             // At 1000 % the text line takes 100 points: 20 mm of bars alone
             // (the start height of 26.26 mm leaves the bars none on the page: refused).
             std::vector<std::string>{"--size", "1000", "--height", "-20"},
             std::vector<std::string>{"--height", "-200"},
             // A reduction (or gain) of 999 micrometres leaves bars and
             // spaces from 400 %, where EAN-13's narrowest are 1200 wide.
             std::vector<std::string>{"--bwr", "-999", "--size", "400", "--height", "-20"},
             std::vector<std::string>{"--bwr", "999", "--size", "400", "--height", "-20"},
             // 100-point lines: 200 mm of bars alone keep the bars their
             // height.  (A 999-point text is taken too, and refused by the
             // build below: no EAN-13 page holds it.)
             std::vector<std::string>{"--options", "Inset=50,ExMarg=50,Line=100,Baseline=-100", "--height",
                                      "-200"},
             std::vector<std::string>{"--colour", "100 100 100 100"},
         }) {
        SCOPED_TRACE(args[0] + " " + args[1]);
        for (const auto& e : fs::directory_iterator(dir_ / "out")) fs::remove(e.path());
        std::vector<std::string> all = args;
        for (const char* a :
             {"--type", "EAN 13", "--data", "501234567890", "--save", "eps", "--folder", "out"})
            all.emplace_back(a);
        const CliRun run = make(all);
        EXPECT_EQ(run.status, 0) << run.err;
        ASSERT_EQ(run.lines.size(), 1u) << run.err;
        // The file is one that Ghostscript reads without an error.
        const std::string gs = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=nullpage " +
                               shellQuote((dir_ / run.lines[0]).string()) + " >/dev/null 2>&1 </dev/null";
        EXPECT_EQ(std::system(gs.c_str()), 0);
    }
    const CliRun text = make({"--options", "FSize=999", "--height", "-200", "--type", "EAN 13", "--data",
                              "501234567890", "--save", "eps", "--folder", "out"});
    EXPECT_EQ(text.status, 1);
    EXPECT_TRUE(text.err.starts_with("Alert: The text does not stand clear at a text size of 999 points"))
        << text.err;
}

// A file name holds at most 255 bytes, and the temporary name the file is
// written under first (".NAME.part-XXXXXX") too: a name is cut to 242 bytes,
// never inside a UTF-8 character, and a byte of the data that starts no
// character becomes '-'.
TEST_F(MakeCommandLine, LongMatrixNamesAreCutToFitTheFileSystem) {
    std::string ae;  // "ä", two bytes
    ae += static_cast<char>(0xC3), ae += static_cast<char>(0xA4);
    auto times = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += s;
        return out;
    };
    struct Row {
        int line;
        std::string data, file;
        bool readBack;
    } rows[] = {
        {__LINE__, std::string(231, 'A'), "QRCode-" + std::string(231, 'A') + ".PDF",
         false},  // 242 bytes: whole
        {__LINE__, std::string(232, 'A'), "QRCode-" + std::string(231, 'A') + ".PDF", false},  // one byte cut
        {__LINE__, times(ae, 250), "QRCode-" + times(ae, 115) + ".PDF", true},  // 241 bytes: 'ä' is not split
        {__LINE__,
         "abc\xFF\xFE\xC3"
         "def",
         "QRCode-abc---def.PDF", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        for (const auto& e : fs::directory_iterator(dir_ / "out")) fs::remove(e.path());
        const CliRun run = make({"--type", "QRCode", "--data", r.data, "--save", "pdf", "--folder", "out"});
        EXPECT_EQ(run.status, 0) << run.err;
        ASSERT_EQ(run.lines.size(), 1u) << run.err;
        EXPECT_EQ(fs::path(run.lines[0]).filename().string(), r.file);
        EXPECT_EQ(filesIn(dir_ / "out"), std::set<std::string>{r.file});
        if (r.readBack) {
            const test::RenderResult read = test::renderAndDecode(slurpFile(dir_ / run.lines[0]), "long");
            ASSERT_TRUE(read.rendered) << read.stderrText;
            EXPECT_EQ(read.decoded, r.data);
        }
    }
    EXPECT_TRUE(temporaryFiles().empty());
}

// Codes of one run whose names come out the same get "-2", "-3" ... before
// the extension; each file holds its own code.  A file from before the run is
// replaced, so the same run made again replaces its own files.
TEST_F(MakeCommandLine, CodesOfOneRunNeverOverwriteEachOther) {
    std::string AE;  // "Ä", two bytes
    AE += static_cast<char>(0xC3), AE += static_cast<char>(0x84);
    std::string longLine;
    for (int i = 0; i < 127; ++i) longLine += AE;  // 254 bytes: one whole import field
    std::string stem115, stem114;
    for (int i = 0; i < 115; ++i) stem115 += AE;
    for (int i = 0; i < 114; ++i) stem114 += AE;
    struct Row {
        int line;
        std::string list;
        std::vector<std::string> args;
        std::vector<std::pair<std::string, std::string>> files;  // name, what it reads back ("": not read)
    } rows[] = {
        {__LINE__,
         "501234567890,dup\r\n400638133393,dup\r\n978014300723,dup\r\n",
         {"--type", "EAN 13", "--import", "commas,list.txt,12,0,1,2,3", "--save", "pdf"},
         {{"dup.PDF", "5012345678900"}, {"dup-2.PDF", "4006381333931"}, {"dup-3.PDF", "9780143007234"}}},
        {__LINE__,
         "a/b\na-b\na b\na:b\n",
         {"--type", "Code 128", "--import", "basic,list.txt,12,0,1,0,4", "--save", "eps"},
         {{"Code-128-a-b.EPS", "a/b"},
          {"Code-128-a-b-2.EPS", "a-b"},
          {"Code-128-a-b-3.EPS", "a b"},
          {"Code-128-a-b-4.EPS", "a:b"}}},
        // The numbered name keeps to the length limit too.
        {__LINE__,
         longLine + "\n" + longLine + "\n",
         {"--type", "QRCode", "--import", "basic,list.txt,0,0,1,0,2", "--save", "pdf"},
         {{"QRCode-" + stem115 + ".PDF", ""}, {"QRCode-" + stem114 + "-2.PDF", ""}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        for (const auto& e : fs::directory_iterator(dir_ / "out")) fs::remove(e.path());
        std::ofstream(dir_ / "list.txt", std::ios::binary) << r.list;
        std::ofstream(dir_ / "out" / r.files[0].first) << "from an earlier day";
        std::vector<std::string> args = r.args;
        for (const char* a : {"--template", "<<1>>", "--folder", "out"}) args.emplace_back(a);
        for (int pass = 1; pass <= 2; ++pass) {  // the same run twice
            SCOPED_TRACE(pass);
            const CliRun run = make(args);
            EXPECT_EQ(run.status, 0) << run.err;
            ASSERT_EQ(run.lines.size(), r.files.size()) << run.err;
            std::set<std::string> expected;
            for (std::size_t i = 0; i < r.files.size(); ++i) {
                EXPECT_EQ(fs::path(run.lines[i]).filename().string(), r.files[i].first);
                expected.insert(r.files[i].first);
            }
            EXPECT_EQ(filesIn(dir_ / "out"), expected);
        }
        for (const auto& [name, decoded] : r.files) {
            if (decoded.empty()) continue;
            const test::RenderResult read = test::renderAndDecode(slurpFile(dir_ / "out" / name), "run");
            ASSERT_TRUE(read.rendered) << read.stderrText;
            EXPECT_EQ(read.decoded, decoded) << name;
        }
    }
    EXPECT_TRUE(temporaryFiles().empty());
}

// fontconfig and FreeType come in a module loaded on the first look-up of an
// installed font: a code drawn in the built-in fonts alone never maps them,
// a code with an OCR-B line does.
TEST_F(MakeCommandLine, TheFontModuleIsLoadedOnlyForInstalledFonts) {
    struct Row {
        const char* type;
        const char* data;
        const char* save;
        bool needsFonts;
    };
    const Row rows[] = {
        {"EAN 13", "501234567890", "eps", false},
        {"EAN 13", "501234567890", "pdf", false},
        {"QRCode", "https://example.com/item/12345", "eps", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.type) + " " + r.save);
        const CliRun run =
            make({"--type", r.type, "--data", r.data, "--save", r.save, "--folder", (dir_ / "out").string()},
                 "LD_DEBUG=files");
        ASSERT_EQ(run.status, 0) << run.err;
        ASSERT_EQ(run.lines.size(), 1u);
        for (const char* library : {"libludmark_fonts.so", "libfontconfig.so", "libfreetype.so"})
            EXPECT_EQ(run.err.find(library) != std::string::npos, r.needsFonts) << library;
    }
}

// An import run finishes its files on writer threads: what it prints (paths
// on stdout, messages and gauge lines on stderr, in the order written), its
// exit status, the names its files get and their bytes are those of the same
// run on one thread.  The rows make the order matter: names that repeat get
// numbered neighbours, a record's own name is a numbered one ("dup-2"),
// files stand in the folder before the run (replaced, or skipped by the
// numbering), records are refused in between, a folder stands under one
// name (a file that cannot be written, its failure told in its place), the
// refusals of a DataBar Expanded list are told in their places,
// and the run's text file is written by the run itself rather than by the
// writers.
TEST_F(MakeCommandLine, ARunOnWriterThreadsPrintsAndWritesWhatOneThreadDoes) {
    std::string list, tooLong(300, '7');
    for (int i = 0; i < 260; ++i) {
        const std::string data = i % 53 == 17 ? "50123456789X" : "501234" + std::to_string(100000 + i);
        const std::string name = i % 7 == 0 ? "dup" : i % 11 == 0 ? "dup-2" : "code" + std::to_string(i);
        list += (i == 90 ? tooLong : data) + "," + name + "\r\n";
    }
    std::ofstream(dir_ / "list.csv", std::ios::binary) << list;
    std::string databar;
    for (int i = 1; i <= 120; ++i)
        databar += "(01)09501101530003(10)" +
                   (i == 38 || i == 86 ? std::string("A~B") : "AB" + std::to_string(i % 9 == 0 ? 0 : i)) +
                   "\n";
    std::ofstream(dir_ / "databar.csv", std::ios::binary) << databar;
    struct Row {
        int line;
        std::vector<std::string> args;
    } rows[] = {
        {__LINE__, {"--type", "EAN 13", "--import", "commas,list.csv,12,0,1,2,260", "--save", "eps"}},
        {__LINE__, {"--type", "EAN 13", "--import", "commas,list.csv,12,0,1,2,260", "--save", "pdf"}},
        {__LINE__, {"--type", "Code 128", "--import", "commas,list.csv,0,0,1,0,120", "--save", "eps"}},
        {__LINE__, {"--type", "EAN 13", "--import", "commas,list.csv,12,0,1,2,60", "--save", "pictfile"}},
        {__LINE__, {"--type", "EAN 13", "--import", "commas,list.csv,12,0,1,2,40", "--save", "textfile"}},
        {__LINE__,
         {"--type", "DataBar Expanded", "--import", "basic,databar.csv,0,0,1,0,120", "--save", "eps"}},
    };
    // Every file of the folder, by name, with its creation date masked.
    auto snapshot = [&] {
        std::map<std::string, std::string> files;
        for (const auto& e : fs::directory_iterator(dir_ / "out")) {
            std::string bytes = e.is_directory() ? "(folder)" : slurpFile(e.path());
            for (const std::string mark : {"%%CreationDate: ", "/CreationDate ("}) {
                const std::size_t at = bytes.find(mark);
                if (at == std::string::npos) continue;
                const std::size_t end = bytes.find_first_of("\r\n)", at + mark.size());
                bytes.replace(at, end - at, mark + "(masked)");
            }
            files[e.path().filename().string()] = std::move(bytes);
        }
        return files;
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        std::vector<std::string> args = r.args;
        for (const char* a : {"--template", "<<1>>", "--folder", "out"}) args.emplace_back(a);
        // The writer count goes to the program itself (an assignment before "cd" would stay with cd);
        // LeakSanitizer's list of suppressions (a first run loads more libraries) is no output of the run.
        std::string command = "XDG_DATA_HOME=" + shellQuote((dir_ / "xdg").string()) +
                              " LSAN_OPTIONS=\"$LSAN_OPTIONS:print_suppressions=0\" " +
                              std::string(kRunBound) + shellQuote(LUDMARK_BINARY) + " make";
        for (const auto& a : args) command += " " + shellQuote(a);
        command += " >" + shellQuote((dir_ / "both.txt").string()) + " 2>&1 </dev/null";
        struct Outcome {
            int status;
            std::string printed;
            std::map<std::string, std::string> files;
        };
        auto runWith = [&](const char* writers) {
            fs::remove_all(dir_ / "out");
            fs::create_directories(dir_ / "out");
            // From an earlier day: one name the run takes over, one its numbering reaches.
            std::ofstream(dir_ / "out" / "dup.EPS") << "earlier";
            std::ofstream(dir_ / "out" / "dup-3.PDF") << "earlier";
            fs::create_directories(dir_ / "out" / "code5.EPS");
            fs::create_directories(dir_ / "out" / "code5.PDF");
            const int rc = std::system(
                ("cd " + shellQuote(dir_.string()) + " && LUDMARK_EXPORT_WRITERS=" + writers + " " + command)
                    .c_str());
            return Outcome{WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, slurpFile(dir_ / "both.txt"), snapshot()};
        };
        const Outcome one = runWith("0");
        EXPECT_NE(one.printed.find("Alert: "), std::string::npos) << "the rows refuse some records";
        EXPECT_NE(one.printed.find("-2."), std::string::npos) << "the rows number some names";
        EXPECT_GT(one.files.size(), 20u);
        for (const char* writers : {"1", "3"}) {
            SCOPED_TRACE(writers);
            const Outcome threaded = runWith(writers);
            EXPECT_EQ(threaded.status, one.status);
            EXPECT_EQ(threaded.printed, one.printed);
            ASSERT_EQ(threaded.files.size(), one.files.size());
            for (const auto& [name, bytes] : one.files) {
                const auto found = threaded.files.find(name);
                ASSERT_NE(found, threaded.files.end()) << name;
                EXPECT_TRUE(found->second == bytes) << name;
            }
        }
    }
    EXPECT_TRUE(temporaryFiles().empty());
}

// What is typed is what is encoded: a check digit typed after a fixed-length
// number is compared with the one the type computes.  The right one gives the
// code made without it (the same bytes where the command line takes it off
// before the file is named; else the same drawing under the typed name), and
// it reads back; a wrong one is refused naming the right one, and nothing is
// written.  Data longer than the type takes is refused, never cut.
TEST_F(MakeCommandLine, ATypedCheckDigitIsTakenWhenRightAndRefusedWhenWrong) {
    // Everything up to the drawing: the title, options and creation date of
    // the EPS header (the creation date alone for the rows of one name).
    const auto masked = [](std::string bytes, bool sameName) {
        const std::string key = "%%CreationDate: ";
        const auto at = bytes.find(key);
        if (at == std::string::npos) return bytes;
        const auto end = bytes.find('\r', at);
        const auto from = sameName ? at + key.size() : bytes.find("%%Title: ");
        bytes.erase(from, end - from);
        return bytes;
    };
    struct Row {
        int line;
        const char *type, *data;
        char right, wrong;
        const char *decoded,
            *name;      // decoded: empty where zxing-cpp reads no such symbol; name: the type as chosen
        bool sameName;  // the command line takes the right check digit off
    } rows[] = {
        {__LINE__, "EAN 13", "501234567890", '0', '1', "5012345678900", "EAN 13", true},
        {__LINE__, "MotherCare", "501234567890", '0', '7', "5012345678900", "MotherCare", true},  // as chosen
        {__LINE__, "EAN 8", "9638507", '4', '5', "96385074", "EAN 8", true},
        {__LINE__, "WH Smith 6 digit", "12345", '7', '1', "00123457", "WH Smith 6 digit", true},
        {__LINE__, "UPC A", "01234567890", '5', '1', "012345678905", "UPC A", true},
        {__LINE__, "UPC E", "01234500005", '8', '1', "01234558", "UPC E", true},
        {__LINE__, "UPC E 8 Digit", "0123455", '8', '1', "01234558", "UPC E 8 Digit", false},
        {__LINE__, "ISBN -OCRB", "030640615", '2', 'X', "9780306406157", "ISBN -OCRB", true},
        {__LINE__, "ISBN -OCRB", "080442957", 'X', '0', "9780804429573", "ISBN -OCRB",
         true},  // mod 11: ten is X
        {__LINE__, "ISBN-13", "978030640615", '7', '1', "9780306406157", "ISBN-13", false},
        {__LINE__, "ISMN", "979034560033", '1', '2', "9790345600331", "ISMN", false},
        {__LINE__, "ISSN -OCRB", "0317847", '1', '2', "9770317847001", "ISSN -OCRB", false},
        {__LINE__, "ITF 14", "1234567890123", '1', '2', "12345678901231", "ITF 14", true},
        {__LINE__, "ITF ICELAND", "1234567890123", '1', '9', "12345678901231", "ITF ICELAND", true},
        {__LINE__, "DUN 16", "123456789012345", '2', '1', "1234567890123452", "DUN 16", true},
        {__LINE__, "M&S BEL", "1234567890123456789", '0', '1', "12345678901234567890", "M&S BEL", true},
        {__LINE__, "GS1 14 As GS1 128", "0501234567890", '0', '1', "0105012345678900", "GS1 14 As GS1 128",
         false},
        {__LINE__, "SSCC 18 As GS1 128", "00123456789012345", '2', '1', "00001234567890123452",
         "SSCC 18 As GS1 128", false},
    };
    const auto run = [&](const char* type, const std::string& data) {
        for (const auto& e : fs::directory_iterator(dir_ / "out")) fs::remove_all(e.path());
        return make({"--type", type, "--data", data, "--save", "eps", "--folder", "out"});
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        const CliRun without = run(r.type, r.data);
        ASSERT_EQ(without.status, 0) << without.err;
        ASSERT_EQ(without.lines.size(), 1u) << without.err;
        const std::string plain = slurpFile(dir_ / without.lines[0]);
        const std::string plainName = fs::path(without.lines[0]).filename().string();

        const CliRun with = run(r.type, r.data + std::string(1, r.right));
        ASSERT_EQ(with.status, 0) << with.err;
        ASSERT_EQ(with.lines.size(), 1u) << with.err;
        if (r.sameName) {
            EXPECT_EQ(fs::path(with.lines[0]).filename().string(), plainName);
        }
        const std::string typed = slurpFile(dir_ / with.lines[0]);
        EXPECT_TRUE(masked(typed, r.sameName) == masked(plain, r.sameName)) << "the symbol differs";
        const test::RenderResult read = test::renderAndDecode(typed, "check");
        ASSERT_TRUE(read.rendered) << read.stderrText;
        EXPECT_EQ(read.decoded, r.decoded);

        const std::string wrongData = r.data + std::string(1, r.wrong);
        const CliRun wrong = run(r.type, wrongData);
        EXPECT_EQ(wrong.status, 1) << wrong.err;
        EXPECT_NE(wrong.err.find("Alert: The check digit of the " + std::string(r.name) + " code " +
                                 wrongData + " is wrong: it should be " + std::string(1, r.right) + "."),
                  std::string::npos)
            << wrong.err;
        EXPECT_TRUE(wrong.lines.empty());
        EXPECT_TRUE(filesIn(dir_ / "out").empty());

        // An import record is made as --data makes the same text: the same
        // title, options and bars, with or without the check digit typed;
        // the run's name is the type and that data without a separator.
        const std::string creation = "%%CreationDate: ";
        const auto dated = [&](std::string bytes) {
            const auto at = bytes.find(creation);
            if (at != std::string::npos) bytes.erase(at, bytes.find('\r', at) - at);
            return bytes;
        };
        std::string firstRunName;
        for (const std::string& typedData :
             {std::string(r.data), r.data + std::string(1, r.right), wrongData}) {
            SCOPED_TRACE(typedData);
            for (const auto& e : fs::directory_iterator(dir_ / "out")) fs::remove_all(e.path());
            std::ofstream(dir_ / "in.csv", std::ios::binary) << typedData << "\n";
            const CliRun imported = make({"--type", r.type, "--import", "commas,in.csv,0,1,1,0,1",
                                          "--template", "<<1>>", "--save", "eps", "--folder", "out"});
            if (typedData == wrongData) {
                EXPECT_EQ(imported.status, 1) << imported.err;
                EXPECT_NE(imported.err.find("Alert: in.csv line 1: The check digit of the " +
                                            std::string(r.name) + " code " + wrongData + " is wrong"),
                          std::string::npos)
                    << imported.err;
                continue;
            }
            ASSERT_EQ(imported.status, 0) << imported.err;
            ASSERT_EQ(imported.lines.size(), 1u) << imported.err;
            const std::string runName = fs::path(imported.lines[0]).filename().string();
            if (firstRunName.empty()) {
                firstRunName = runName;
            } else if (r.sameName) {
                EXPECT_EQ(runName, firstRunName);
            }
            const std::string single = typedData == r.data ? plain : typed;
            EXPECT_TRUE(dated(slurpFile(dir_ / imported.lines[0])) == dated(single)) << "the import differs";
        }
    }

    // GS1 element strings: the check digit typed in an element (00), (01) or
    // (02) is the element's, in every type that carries them.
    const struct {
        int line;
        const char *type, *right, *wrong, *decoded, *alert;
    } elements[] = {
        {__LINE__, "GS1 128", "(01)05012345678900(10)AB1", "(01)05012345678902(10)AB1",
         "010501234567890010AB1",
         "Alert: The check digit of the GS1 128 element (01)05012345678902 is wrong: it should be 0."},
        {__LINE__, "GS1 128", "(10)AB1(00)001234567890123452", "(10)AB1(00)001234567890123459",
         "10AB1\x1D"
         "00001234567890123452",
         "Alert: The check digit of the GS1 128 element (00)001234567890123459 is wrong: it should be 2."},
        {__LINE__, "DataBar Expanded", "(01)05012345678900(10)AB1", "(01)05012345678902(10)AB1",
         "(01)05012345678900(10)AB1",
         "Alert: The check digit of the DataBar Expanded element (01)05012345678902 is wrong: it should be "
         "0."},
        {__LINE__, "GS1 DataMatrix", "(01)05012345678900(10)AB1", "(01)05012345678902(10)AB1", nullptr,
         "Alert: The check digit of the GS1 DataMatrix element (01)05012345678902 is wrong: it should be 0."},
    };
    for (const auto& r : elements) {
        SCOPED_TRACE(r.line);
        const CliRun right = run(r.type, r.right);
        ASSERT_EQ(right.status, 0) << right.err;
        ASSERT_EQ(right.lines.size(), 1u) << right.err;
        if (r.decoded != nullptr) {  // the matrix blocks are checked by the matrix tests
            const test::RenderResult read = test::renderAndDecode(slurpFile(dir_ / right.lines[0]), "gs1");
            ASSERT_TRUE(read.rendered) << read.stderrText;
            EXPECT_EQ(read.decoded, r.decoded);
        }
        const CliRun wrong = run(r.type, r.wrong);
        EXPECT_EQ(wrong.status, 1) << wrong.err;
        EXPECT_NE(wrong.err.find(r.alert), std::string::npos) << wrong.err;
        EXPECT_TRUE(wrong.lines.empty());
        EXPECT_TRUE(filesIn(dir_ / "out").empty());
    }

    // An element whose AI has a predefined length is read by that length: any
    // other length would run into the next element, so it is refused.  (00),
    // (01) and (02) one digit short get their check digit where the build
    // adds it (GS1 128, DataBar Expanded), and nowhere else.
    const struct {
        int line;
        const char *type, *data, *alert;
    } lengths[] = {
        {__LINE__, "GS1 128", "(01)12345678901231(17)0106(10)D",
         "Alert: The GS1 128 element (17)0106 takes 6 digits, not 4."},
        {__LINE__, "GS1 128", "(3103)12345(10)A",
         "Alert: The GS1 128 element (3103)12345 takes 6 digits, not 5."},
        {__LINE__, "GS1 128", "(01)123(10)A",
         "Alert: The GS1 128 element (01)123 takes 14 digits (13 without the check digit), not 3."},
        {__LINE__, "DataBar Expanded", "(410)123(10)A",
         "Alert: The DataBar Expanded element (410)123 takes 13 digits, not 3."},
        {__LINE__, "DataBar Expanded", "(17)01A609",
         "Alert: The DataBar Expanded element (17)01A609 takes 6 digits and nothing else."},
        {__LINE__, "GS1 DataMatrix", "(01)1234567890123(10)A",
         "Alert: The GS1 DataMatrix element (01)1234567890123 takes 14 digits, not 13."},
        {__LINE__, "GS1 DataMatrix", "(20)1(10)A",
         "Alert: The GS1 DataMatrix element (20)1 takes 2 digits, not 1."},
        {__LINE__, "Databar 14", "0501234567890|(11)0101",
         "Alert: The Databar 14 element (11)0101 takes 6 digits, not 4."},
    };
    for (const auto& r : lengths) {
        SCOPED_TRACE(r.line);
        const CliRun refused = run(r.type, r.data);
        EXPECT_EQ(refused.status, 1) << refused.err;
        EXPECT_NE(refused.err.find(r.alert), std::string::npos) << refused.err;
        EXPECT_TRUE(refused.lines.empty());
        EXPECT_TRUE(filesIn(dir_ / "out").empty());
    }

    // One more digit where the type has no typed check digit, or more than one
    // more: refused with what the type takes.
    const struct {
        int line;
        const char *type, *data, *alert;
    } longer[] = {
        {__LINE__, "Accessorize12", "08784092326", "Alert: Accessorize12 takes at most 10 digits, not 11."},
        {__LINE__, "M&S Shoe", "12345678901", "Alert: M&S Shoe takes 10 digits, not 11."},
        {__LINE__, "ISSN -OCRB", "0317847001",
         "Alert: ISSN -OCRB takes 7 digits, 8 with the check digit or 9"},
        {__LINE__, "GS1 14 As GS1 128", "050123456789000",
         "Alert: GS1 14 As GS1 128 takes 13 digits, or 14 with the check digit, not 15."},
        // The 13-digit DataBar forms take 14 with the check digit, never more.
        {__LINE__, "Databar 14", "050123456789000",
         "Alert: Databar 14 takes 13 digits, or 14 with the check digit, not 15."},
    };
    for (const auto& r : longer) {
        SCOPED_TRACE(r.line);
        const CliRun refused = run(r.type, r.data);
        EXPECT_EQ(refused.status, 1) << refused.err;
        EXPECT_NE(refused.err.find(r.alert), std::string::npos) << refused.err;
        EXPECT_TRUE(refused.lines.empty());
        EXPECT_TRUE(filesIn(dir_ / "out").empty());
    }
}

// A refusal longer than a PString is printed whole, on one line: its last
// words name the number it asks for, and a name beyond ASCII it quotes
// stays whole characters wherever it falls.  The same through an import
// run, which tells the design's refusal once.
TEST_F(MakeCommandLine, LongRefusalsArePrintedWhole) {
    const std::vector<std::string> tail = {"--save", "pdf", "--folder", "out"};
    const std::string lwood = "parallels,LineAboveHumans,FSize=3,Font=";
    const std::string wide = "\u00c9t\u00e9" +
                             std::string("\u20ac\u20ac\u20ac\u20ac\u20ac\u20ac\u20ac\u20ac") +
                             "\U0001F600\U0001F600\U0001F600";
    struct Row {
        int line;
        std::vector<std::string> args;
        bool import;  // the data as the one record of an import run
        bool longerThanAPString = true;
    } rows[] = {
        {__LINE__,
         {"--type", "Lwood", "--data", "400638133393", "--options", lwood + "NoSuchFont", "--size", "43.8",
          "--header", "Lot 42 / top"},
         false},
        {__LINE__,
         {"--type", "Lwood", "--data", "400638133393", "--options", lwood + "Helvetica", "--size", "43.8",
          "--header", "Lot 42 / top"},
         false},
        {__LINE__,
         {"--type", "Lwood", "--data", "400638133393", "--options", lwood + wide, "--size", "43.8",
          "--header", "Lot 42 / top"},
         false},
        {__LINE__,
         {"--type", "ISBN -OCRB", "--data", "030640615", "--options", "box,Font=Nimbus Sans,FSize=1",
          "--size", "16.3", "--height", "6.1"},
         false,
         false},
        {__LINE__,
         {"--type", "Lwood", "--data", "400638133393", "--options", lwood + "Helvetica", "--size", "43.8",
          "--header", "Lot 42 / top"},
         true},
    };
    // The last sentence names a number and its unit, and ends with a full stop.
    const std::regex namesANumber(R"([0-9.]+ (%|mm|points?)[^.]*\.$)");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        std::vector<std::string> args{"--reset"};
        for (std::size_t i = 0; i < r.args.size(); ++i) {
            if (r.import && r.args[i] == "--data") {
                std::ofstream(dir_ / "c.csv", std::ios::binary) << r.args[++i] << "\n";
                args.insert(args.end(), {"--import", "commas,c.csv,0,1,1,0,9", "--template", "<<1>>"});
                continue;
            }
            args.push_back(r.args[i]);
        }
        args.insert(args.end(), tail.begin(), tail.end());
        const CliRun run = make(args);
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_TRUE(platform::isValidUtf8(run.err)) << run.err;
        ASSERT_FALSE(run.messages.empty());
        const std::string& refusal = run.messages.back();
        EXPECT_TRUE(!r.longerThanAPString || refusal.size() > 255u + 7u) << refusal;
        EXPECT_TRUE(std::regex_search(refusal, namesANumber)) << refusal;
        EXPECT_TRUE(filesIn(dir_ / "out").empty());
    }
}

// An import run names each file as make --data names the same data: the
// type's name, a '-', and the data with its escapes left out (never a '-'
// for the backslash and the rest of the escape kept).
TEST_F(MakeCommandLine, AnImportNamesItsFilesAsMakeDataDoes) {
    const std::vector<std::string> data = {"AB\\tCD", "X\\d065Y", "\\1AB12", "A\\|B",
                                           "\\4AB12", "A\\\\B",   "PLAIN12"};
    // What make names, written out for one datum of each type: the rule
    // both roads follow, not only that they agree.
    const std::map<std::pair<std::string, std::string>, std::string> named = {
        {{"Code 128", "AB\\tCD"}, "Code-128-ABCD.EPS"},
        {{"Code 128", "X\\d065Y"}, "Code-128-X065Y.EPS"},
        {{"QRCode", "AB\\tCD"}, "QRCode-ABCD.EPS"},
        {{"DataMatrix", "\\1AB12"}, "DataMatrix-AB12.EPS"},
    };
    std::size_t compared = 0;
    for (const std::string type : {"Code 128", "QRCode", "DataMatrix"}) {
        for (const std::string& datum : data) {
            SCOPED_TRACE(type + " " + datum);
            fs::remove_all(dir_ / "out");
            fs::create_directories(dir_ / "out");
            const CliRun made =
                make({"--reset", "--type", type, "--data", datum, "--save", "eps", "--folder", "out"});
            std::ofstream(dir_ / "c.csv", std::ios::binary) << datum << "\n";
            fs::remove_all(dir_ / "out");
            fs::create_directories(dir_ / "out");
            const CliRun imported = make({"--reset", "--type", type, "--import", "commas,c.csv,0,1,1,0,99",
                                          "--template", "<<1>>", "--save", "eps", "--folder", "out"});
            EXPECT_EQ(imported.lines.empty(), made.lines.empty()) << made.err << imported.err;
            if (made.lines.empty() || imported.lines.empty()) continue;
            ASSERT_EQ(made.lines.size(), 1u);
            ASSERT_EQ(imported.lines.size(), 1u);
            const std::string name = fs::path(made.lines[0]).filename().string();
            EXPECT_EQ(fs::path(imported.lines[0]).filename().string(), name);
            EXPECT_EQ(name.find('\\'), std::string::npos);
            if (const auto it = named.find({type, datum}); it != named.end()) {
                EXPECT_EQ(name, it->second);
            }
            ++compared;
        }
    }
    // Every escape is made by at least one of the types.
    EXPECT_GE(compared, data.size());
}

// A DataBar record with a composite part after its '|' is named as make
// --data names it: the part after '~', never dropped with the digits cut to
// 14 nor joined to them by a '-'.
TEST_F(MakeCommandLine, AnImportNamesADataBarCompositeAsMakeDataDoes) {
    const std::vector<std::array<std::string, 3>> rows = {
        {"Databar 14", "0501234567890|(10)AB", "Databar-14-05012345678900~(10)AB.EPS"},
        {"DataBar Limited", "0501234567890|(21)Z9", "DataBar-Limited-05012345678900~(21)Z9.EPS"},
        {"DataBar Expanded", "(01)09501101020917|(10)AB", "DataBar-Expanded-(01)09501101020917~(10)AB.EPS"},
        {"DataBar Expanded", "(01)09501101020917(10)X", "DataBar-Expanded-(01)09501101020917(10)X.EPS"},
        {"Databar 14", "0501234567890", "Databar-14-05012345678900.EPS"},
    };
    for (const auto& [type, datum, want] : rows) {
        SCOPED_TRACE(type + " " + datum);
        for (const bool imported : {false, true}) {
            fs::remove_all(dir_ / "out");
            fs::create_directories(dir_ / "out");
            std::ofstream(dir_ / "c.csv", std::ios::binary) << datum << "\n";
            const CliRun run =
                imported
                    ? make({"--reset", "--type", type, "--import", "commas,c.csv,0,1,1,0,99", "--template",
                            "<<1>>", "--save", "eps", "--folder", "out"})
                    : make({"--reset", "--type", type, "--data", datum, "--save", "eps", "--folder", "out"});
            ASSERT_EQ(run.lines.size(), 1u) << run.err;
            EXPECT_EQ(fs::path(run.lines[0]).filename().string(), want) << (imported ? "import" : "make");
        }
    }
}

}  // namespace
}  // namespace ludmark
