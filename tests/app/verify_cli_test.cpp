// `ludmark verify` run as a program: its report depends on the file alone,
// never on the saved design, which it never writes; it reads only regular
// files that this program exported (or a plug-in's path list), a file it
// refuses leaves the last report as it was, and a report it cannot write is
// never shown as a result, least of all an earlier report's PASS.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/folders.h"
#include "platform/utf8.h"
#include "production/settings_file.h"
#include "symbology/core/design_state.h"
#include "symbology/core/export_kinds.h"
#include "test_paths.h"
#include "tests/support/cli_export_fixture.h"
#include "tests/support/files.h"
#include "tests/support/verify_fixture.h"
#include "verify/verifier_log.h"

namespace ludmark {
namespace {

using test::CliRun;
using test::shellQuote;
using test::slurpFile;

namespace fs = std::filesystem;

constexpr std::string_view kPassLine = "Within readable specification - PASS\n";

class VerifyCommandLine : public test::CliExportFixture {
   protected:
    CliRun verify(const std::string& path) { return run({"verify", path}); }
    // Exports one code through `ludmark make` (from the built-in defaults) and returns its path.
    std::string exportCode(const std::string& type, const std::string& data, const std::string& bwr = "0",
                           const std::string& size = "100") {
        return madeFile(run({"make", "--reset", "--type", type, "--data", data, "--bwr", bwr, "--size", size,
                             "--save", "eps", "--folder", out().string()}));
    }
    // Every file name in the verifier's folder.
    std::vector<std::string> verifierFiles() const {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(platform::verifierFolder(), ec))
            names.push_back(e.path().filename().string());
        return names;
    }
};

// Neither a run from the saved "Default" nor one with --reset (nor any
// failed run) changes a byte of the settings file, or makes one.  (Which
// design a run starts from: VerifyHandler.TheCommandStartsFromTheSavedDesign.)
TEST_F(VerifyCommandLine, TheSavedDesignIsReadAndNeverWritten) {
    const std::string eps = exportCode("EAN 13", "501234567890");
    ASSERT_FALSE(eps.empty());
    // No settings file: none is made.
    CliRun r = verify(eps);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_FALSE(fs::exists(settingsFilePath()));

    // A saved design that is not the built-in one (a reduction, a size, Code 128 as its type).
    ds.code = 5;
    ds.Siz = 150.0;
    ds.BWidthRed = 20;
    test::setMainData("SAVED");
    ASSERT_TRUE(saveDefaultSettings());
    const std::string saved = slurpFile(settingsFilePath());
    const auto savedTime = fs::last_write_time(settingsFilePath());

    // Made with the saved design's reduction; read with and without that design.
    const std::string code128 = exportCode("Code 128", "ABC123", "20");
    ASSERT_FALSE(code128.empty());
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"verify", code128}, {"verify", "--reset", code128}, {"verify", code128, "--reset"}}) {
        SCOPED_TRACE(args.size() == 2 ? "saved" : args[1] + args[2]);
        r = run(args);
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("\nCode reads ABC123\n"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("\nBWR Measured As   20 microns\n"), std::string::npos) << r.out;
        EXPECT_EQ(slurpFile(settingsFilePath()), saved);
        EXPECT_EQ(fs::last_write_time(settingsFilePath()), savedTime);
    }
    // Every kind of run, failures included, leaves the file as it was.
    for (const std::string& path : {eps, write("empty.eps", ""), (dataHome() / "missing.eps").string()}) {
        SCOPED_TRACE(path);
        verify(path);
        EXPECT_EQ(slurpFile(settingsFilePath()), saved);
    }
    // The command's arguments: one path, --reset at most once.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"verify"},
                                               {"verify", "--reset"},
                                               {"verify", eps, eps},
                                               {"verify", "--reset", "--reset", eps}}) {
        r = run(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("Alert: verify needs one PATH"), std::string::npos) << r.err;
    }
}

// The report depends on the file alone: the same file gives the same report
// and exit status from the built-in defaults (--reset) and from saved designs
// that differ from it in bar-width reduction, size, code type, add-on and
// text.  A saved reduction of 200 micrometres once made good EAN and UPC
// exports unreadable.
TEST_F(VerifyCommandLine, TheReportDependsOnTheFileAlone) {
    struct Export {
        const char *type, *data, *bwr, *size;
    } exports[] = {
        {"EAN 13", "568306457471", "0", "80"},
        {"EAN 13", "501234567890", "0", "100"},
        {"UPC A", "01234567890", "0", "80"},
        {"EAN 8", "9638507", "0", "100"},
        {"ISBN -OCRB", "030640615|51299", "150", "100"},
        {"UPC E", "04210000526|12", "0", "120"},
        {"GS1 128", "(00)395011010013000013", "0", "100"},
        {"ITF 14", "1234567890123", "0", "100"},
        {"Code 39", "ABC", "20", "100"},
    };
    struct Saved {
        const char* name;
        std::int32_t code, reduction;
        double size;
        const char *data, *addOn;
        std::int32_t human;
    } designs[] = {
        {"EAN 13 with a reduction of 200 um", 0, 200, 100.0, "501234567890", "", 1},
        {"Code 39 at 150 % with ratio 3 and 250 um, no text", 6, 250, 150.0, "SAVED", "3", 0},
        {"UPC E at 80 % with an add-on and a negative reduction", 11, -20, 80.0, "04210000526", "98765", 1},
    };
    std::vector<std::string> files;
    std::vector<CliRun> fromDefaults;
    for (const Export& e : exports) {
        files.push_back(exportCode(e.type, e.data, e.bwr, e.size));
        ASSERT_FALSE(files.back().empty()) << e.type;
        fromDefaults.push_back(run({"verify", "--reset", files.back()}));
        EXPECT_EQ(fromDefaults.back().status, 0) << e.type << " " << e.data << "\n"
                                                 << fromDefaults.back().out;
    }
    for (const Saved& d : designs) {
        resetDesignStateToStartValues();
        ResetBarcodeDefaults();
        ds.code = d.code;
        ds.BWidthRed = d.reduction;
        ds.Siz = d.size;
        ds.human = d.human;
        test::setMainData(d.data);
        test::setAddOnData(d.addOn);
        ASSERT_TRUE(saveDefaultSettings());
        for (std::size_t k = 0; k < files.size(); ++k) {
            SCOPED_TRACE(std::string(exports[k].type) + " " + exports[k].data + ", saved: " + d.name);
            const CliRun r = verify(files[k]);
            EXPECT_EQ(r.status, fromDefaults[k].status);
            EXPECT_EQ(r.out, fromDefaults[k].out);
            EXPECT_EQ(r.err, fromDefaults[k].err);
        }
    }
}

// Without XDG_DATA_HOME and HOME the report would go into the temporary
// folder, which every user shares: the command refuses and says why, before
// it reads the file.  HOME alone names the folder.
TEST_F(VerifyCommandLine, AReportNeedsAFolderOfItsOwn) {
    const std::string eps = exportCode("EAN 13", "501234567890");
    ASSERT_FALSE(eps.empty());
    const fs::path out = dataHome() / "stdout.txt", err = dataHome() / "stderr.txt";
    const auto runWith = [&](const std::string& environment) {
        const std::string cmd = "env -u XDG_DATA_HOME -u HOME " + environment + " " +
                                shellQuote(LUDMARK_BINARY) + " verify " + shellQuote(eps) + " >" +
                                shellQuote(out.string()) + " 2>" + shellQuote(err.string()) + " </dev/null";
        const int rc = std::system(cmd.c_str());
        return CliRun{WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, slurpFile(out), slurpFile(err)};
    };
    CliRun r = runWith("");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Alert: The verifier's report has no folder: neither XDG_DATA_HOME nor HOME is set\n");
    // A data folder that is no absolute path names none either.
    r = runWith("XDG_DATA_HOME=relative");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");

    const fs::path home = dataHome() / "home";
    fs::create_directories(home);
    r = runWith("HOME=" + shellQuote(home.string()));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(kPassLine), std::string::npos);
    const std::string report = slurpFile(home / ".local/share/TidewellVerifier" / kVerifierLogName);
    EXPECT_NE(report.find("Within readable specification - PASS\r"), std::string::npos) << report;
}

// What is not a regular file exported by this program (nor a path list) is
// refused with exit 2, its alert alone on stderr: a FIFO and a device would
// never end, a missing file or a link loop cannot be read, an empty or
// foreign file is no failed barcode, and a file larger than any export is
// refused before it is read.  A refused file is no run: the report of the
// last run stays, byte for byte; a file that is read rewrites it.
TEST_F(VerifyCommandLine, OnlyRegularFilesOfThisProgramAreRead) {
    const std::string eps = exportCode("EAN 13", "501234567890");
    ASSERT_FALSE(eps.empty());
    const fs::path fifo = dataHome() / "pipe.eps";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path loop = dataHome() / "loop.eps";
    fs::create_symlink(loop, loop);
    const std::string missing = (dataHome() / "missing.eps").string();
    const std::string list = write("list.txt", test::pathList(test::barRects(slurpFile(eps))));
    // Our export with its marker line gone: no longer ours to judge.
    std::string unmarked = slurpFile(eps);
    const auto marker = unmarked.find("%%Barcode: Start\r");
    ASSERT_NE(marker, std::string::npos);
    unmarked.erase(marker, 17);
    // Four gigabytes, sparse where the file system allows it: zeros, and our
    // whole export followed by zeros (its every line as an export's).
    const std::string zeros = write("huge.eps", "");
    const std::string grown = write("grown.eps", slurpFile(eps));
    bool sparse = true;
    for (const std::string& big : {zeros, grown}) {
        std::error_code ec;
        fs::resize_file(big, std::uintmax_t{4} << 30, ec);
        struct stat st = {};
        sparse = sparse && !ec && ::stat(big.c_str(), &st) == 0 && st.st_blocks < 4096;
    }
    if (!sparse) {
        fs::remove(zeros);
        fs::remove(grown);
    }
    const std::string notOurs = "Alert: The file is not one this program exported: ";

    struct Row {
        int line;
        std::string path;
        int status;
        std::string err;  // all of stderr
    } rows[] = {
        {__LINE__, eps, 0, ""},
        {__LINE__, list, 0, ""},
        {__LINE__, missing, 2, "Alert: Cannot read " + missing + " (No such file or directory)\n"},
        {__LINE__, loop.string(), 2,
         "Alert: Cannot read " + loop.string() + " (Too many levels of symbolic links)\n"},
        {__LINE__, fifo.string(), 2, "Alert: Only a file can be verified: " + fifo.string() + "\n"},
        {__LINE__, "/dev/zero", 2, "Alert: Only a file can be verified: /dev/zero\n"},
        {__LINE__, dataHome().string(), 2,
         "Alert: Only a file can be verified: " + dataHome().string() + "\n"},
        {__LINE__, write("empty.eps", ""), 2, notOurs + (dataHome() / "empty.eps").string() + "\n"},
        {__LINE__, write("text.txt", "hello\r"), 2, notOurs + (dataHome() / "text.txt").string() + "\n"},
        {__LINE__, write("codes.csv", "501234567890,12\n400638133393,98765\n"), 2,
         notOurs + (dataHome() / "codes.csv").string() + "\n"},
        {__LINE__, write("picture.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)), 2,
         "Alert: The file is a PNG picture; verify reads this program's EPS, PostScript, PJL and PDF "
         "exports, "
         "not pictures: " +
             (dataHome() / "picture.png").string() + "\n"},
        {__LINE__, write("unmarked.eps", unmarked), 2,
         notOurs + (dataHome() / "unmarked.eps").string() + "\n"},
        {__LINE__, write("other.eps", "%!PS-Adobe-3.0 EPSF-3.0\r%%Barcode: Barcode\r%%EOF\r"), 2,
         notOurs + (dataHome() / "other.eps").string() + "\n"},
        // A comment line of PostScript's own is no beginning of an export.
        {__LINE__, write("comment.eps", "%" + slurpFile(eps)), 2,
         notOurs + (dataHome() / "comment.eps").string() + "\n"},
    };
    std::vector<Row> table(std::begin(rows), std::end(rows));
    if (sparse) {
        const std::string tooLarge = "Alert: The file is larger than any export of this program: ";
        table.push_back({__LINE__, zeros, 2, tooLarge + zeros + "\n"});
        table.push_back({__LINE__, grown, 2, tooLarge + grown + "\n"});
    }
    for (const Row& row : table) {
        SCOPED_TRACE(row.line);
        // The last run's report: a PASS of our export; before a file that is
        // read, one that this run must replace.
        ASSERT_EQ(verify(eps).status, 0);
        if (row.status != 2) writeOnlyLine("EARLIER\rWithin readable specification - PASS\r\r");
        const std::string before = test::readVerifierLog();
        const CliRun r = verify(row.path);
        EXPECT_EQ(r.status, row.status) << r.out << r.err;
        EXPECT_EQ(r.err, row.err);
        if (row.status == 0) {
            EXPECT_NE(r.out.find(kPassLine), std::string::npos) << r.out;
            EXPECT_EQ(test::readVerifierLog().find("EARLIER"), std::string::npos);
        } else {
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(test::readVerifierLog(), before);
        }
    }
    if (!sparse) GTEST_SKIP() << "no sparse files here: the rows of four gigabytes were left out";
}

// "Code is Sized at" names the size the widths are measured against, the
// one the file names; where the bars measure another, or the file's size
// cannot be read (then measured against the whole percent nearest the
// bars), a line after the grade says so, naming the size the bars measure.
// The FAIL stays; only the words are new.  The log holds what is printed.
TEST_F(VerifyCommandLine, TheReportNamesTheSizeItMeasuredAgainstAndWhy) {
    // Both exports take the same name: each is read as soon as it is made.
    const std::string at100 = slurpFile(exportCode("EAN 13", "501234567890"));
    const std::string at1005 = slurpFile(exportCode("EAN 13", "501234567890", "0", "100.5"));
    ASSERT_NE(at100.find("size:\"100.000000\""), std::string::npos);
    ASSERT_NE(at1005.find("size:\"100.500000\""), std::string::npos);
    // The line after the grade: the size the bars measure, the one measured
    // against, and why (the file names it, or the whole percent nearest the
    // bars, as the file's size cannot be read).
    const auto named = [](const std::string& bars, const std::string& against) {
        return "The bars measure " + bars + "%; measured against " + against + "%, the size the file names.";
    };
    const auto unread = [](const std::string& bars, const std::string& against, const std::string& size) {
        return "The bars measure " + bars + "%; measured against " + against +
               "%, the whole percent nearest, as the file's size \"" + size + "\" cannot be read.";
    };
    const auto escapedDel = [](int n) {
        std::string out;
        for (int k = 0; k < n; ++k) out += "\\x7F";
        return out;
    };
    struct Row {
        int line;
        const std::string& eps;
        std::string size;  // the size field as edited ("": as made)
        int status;
        std::string sized;
        std::string note;  // the line after the grade, or ""
    } rows[] = {
        {__LINE__, at100, "", 0, "100.000000", ""},
        {__LINE__, at1005, "", 0, "100.500000", ""},
        {__LINE__, at100, "150", 1, "150.000000", named("100.000000", "150.000000")},
        {__LINE__, at100, "100.4", 1, "100.400000", named("100.000000", "100.400000")},
        {__LINE__, at1005, "1.005e2", 1, "101.000000", unread("100.500000", "101.000000", "1.005e2")},
        {__LINE__, at1005, "100,5", 1, "101.000000", unread("100.500000", "101.000000", "100,5")},
        // Bars at a whole percent pass against it, and the line still says why.
        {__LINE__, at100, "1e2", 0, "100.000000", unread("100.000000", "100.000000", "1e2")},
        {__LINE__, at100, "0", 0, "100.000000", unread("100.000000", "100.000000", "0")},
        {__LINE__, at100,
         "1\x1b"
         "00",
         0, "100.000000", unread("100.000000", "100.000000", "1\\x1B00")},
        // The size's text as the file holds it, in UTF-8: an invisible
        // character or a noncharacter as its \u{...} escape, a byte that
        // starts no character as \xHH; a long one cut where a character ends.
        {__LINE__, at100, "100\xC3\xA9", 0, "100.000000", unread("100.000000", "100.000000", "100\xC3\xA9")},
        {__LINE__, at100, "100\xE2\x80\x8B", 0, "100.000000",
         unread("100.000000", "100.000000", "100\\u{200B}")},
        {__LINE__, at100, "100\xEF\xB7\x90", 0, "100.000000",
         unread("100.000000", "100.000000", "100\\u{FDD0}")},
        {__LINE__, at100, "100\xE9", 0, "100.000000", unread("100.000000", "100.000000", "100\\xE9")},
        {__LINE__, at100, std::string(23, '1') + "\xC3\xA9", 0, "100.000000",
         unread("100.000000", "100.000000", std::string(23, '1') + "...")},
        // Escapes four times the bytes they stand for are still quoted whole.
        {__LINE__, at100, std::string(25, '\x7F'), 0, "100.000000",
         unread("100.000000", "100.000000", escapedDel(24) + "...")},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        std::string eps = r.eps;
        if (!r.size.empty()) {
            const std::size_t at = eps.find("size:\"");
            ASSERT_NE(at, std::string::npos);
            eps.replace(at + 6, eps.find('"', at + 6) - at - 6, r.size);
        }
        const CliRun v = verify(write("sized.eps", eps));
        EXPECT_EQ(v.status, r.status) << v.out;
        EXPECT_EQ(v.err, "");
        EXPECT_NE(v.out.find("\nCode is Sized at " + r.sized + "%\n"), std::string::npos) << v.out;
        const std::string grade = r.status == 0 ? "Within readable specification - PASS\n\n"
                                                : "Out of readable specification - FAIL\n\n";
        const std::size_t graded = v.out.find(grade);
        ASSERT_NE(graded, std::string::npos) << v.out;
        const std::size_t next = graded + grade.size();
        if (r.note.empty()) {
            EXPECT_EQ(v.out.substr(next, 21), "\nActual Measurements ") << v.out;
            EXPECT_EQ(v.out.find("The bars measure"), std::string::npos) << v.out;
        } else {
            EXPECT_EQ(v.out.substr(next, r.note.size() + 2), r.note + "\n\n") << v.out;
        }
        std::string log = test::readVerifierLog();
        for (char& c : log)
            if (c == '\r') c = '\n';
        EXPECT_EQ(log, v.out);
    }
}

// A picture holds no bars to measure: the PNG, TIFF, GIF and BMP files the
// windows export (and a JPEG) are refused naming what verify reads, exit 2,
// the last report left as it was.  A text that begins as a picture's
// signature alone (a bitmap's "BM") is not taken for one; our EPS export
// under a picture's name is read as what it is.
TEST_F(VerifyCommandLine, APictureIsRefusedNamingWhatVerifyReads) {
    const std::string eps = exportCode("EAN 13", "501234567890");
    ASSERT_FALSE(eps.empty());
    const auto picture = [&](const char* name, std::int32_t tool) {
        const std::string path = test::exportCode(dataHome() / "pictures", "GS1 128", "(01)09501101020917",
                                                  {name, "", tool, 95, 0});
        EXPECT_FALSE(path.empty()) << name;
        return path;
    };
    const std::string refused =
        "; verify reads this program's EPS, PostScript, PJL and PDF exports, not pictures: ";
    struct Row {
        int line;
        std::string path;
        int status;
        std::string err;
    } rows[] = {
        {__LINE__, picture("PNG", ExportKind::kPng), 2, "The file is a PNG picture"},
        {__LINE__, picture("TIFF", ExportKind::kTiff), 2, "The file is a TIFF picture"},
        {__LINE__, picture("GIF", ExportKind::kGif), 2, "The file is a GIF picture"},
        {__LINE__, picture("BMP", ExportKind::kBmp72), 2, "The file is a BMP picture"},
        {__LINE__, picture("BMP 300", ExportKind::kBmp300), 2, "The file is a BMP picture"},
        {__LINE__, write("photo.jpg", std::string("\xFF\xD8\xFF\xE0\0\x10JFIF\0", 11)), 2,
         "The file is a JPEG picture"},
        {__LINE__, write("bm.txt", "BM is not a bitmap header\r"), 2, ""},
        {__LINE__, write("ours.PNG", slurpFile(eps)), 0, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        ASSERT_EQ(verify(eps).status, 0);
        const std::string before = test::readVerifierLog();
        const CliRun v = verify(r.path);
        EXPECT_EQ(v.status, r.status) << v.err;
        if (r.status == 0) {
            EXPECT_EQ(v.err, "");
            EXPECT_NE(v.out.find(kPassLine), std::string::npos) << v.out;
            continue;
        }
        EXPECT_EQ(v.out, "");
        EXPECT_EQ(
            v.err,
            "Alert: " + (r.err.empty() ? "The file is not one this program exported: " : r.err + refused) +
                r.path + "\n");
        EXPECT_EQ(test::readVerifierLog(), before);
    }
}

// EPS files from another program (zint's, of symbologies this program
// verifies): not a failed barcode but a file this program did not export.
TEST_F(VerifyCommandLine, AnotherProgramsEpsIsNotOurs) {
    if (std::system("command -v zint >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "the zint command is not installed";
    const std::vector<std::pair<std::string, std::string>> symbols = {
        {"EANX", "501234567890"}, {"CODE128", "ABC123"}, {"ITF14", "1234567890123"}, {"CODE39", "ABC"}};
    for (const auto& [type, data] : symbols) {
        SCOPED_TRACE(type);
        const fs::path file = dataHome() / (type + ".eps");
        const std::string cmd = "zint -b " + type + " -d " + shellQuote(data) + " -o " +
                                shellQuote(file.string()) + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        ASSERT_TRUE(slurpFile(file).starts_with("%!PS-Adobe"));
        const CliRun r = verify(file.string());
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "Alert: The file is not one this program exported: " + file.string() + "\n");
    }
}

// A report that cannot be written is a failure of the command (exit 2, its
// alert naming the report and the system's reason, nothing on stdout), and
// the earlier report stays as it was, with no new file beside it.  A folder
// standing at the report's name, a file standing where the report's folder
// belongs and a report larger than the process may write stop root as they
// stop anyone; permission bits do not stop root, so the read-only folder is
// left out as root.
TEST_F(VerifyCommandLine, AReportThatCannotBeWrittenSaysWhy) {
    const std::string eps = exportCode("EAN 13", "501234567890");
    ASSERT_FALSE(eps.empty());
    const fs::path folder = platform::verifierFolder();
    const fs::path log = verifierLogPath();
    const std::string alert = "Alert: The report could not be written: " + log.string();
    // Runs the command with the size of a file it may write cut to nothing
    // (its stderr through a pipe, which the limit leaves alone).
    const auto runWithNoFileSize = [&] {
        const fs::path err = dataHome() / "stderr.txt";
        const std::string cmd = "cd " + shellQuote(dataHome().string()) +
                                " && ( XDG_DATA_HOME=" + shellQuote(dataHome().string()) +
                                "; export XDG_DATA_HOME; ulimit -f 0; trap '' XFSZ; exec " +
                                shellQuote(LUDMARK_BINARY) + " verify " + shellQuote(eps) +
                                " </dev/null 2>&1 >/dev/null ) | cat >" + shellQuote(err.string()) +
                                "; exit ${PIPESTATUS[0]}";
        const int rc = std::system(("bash -c " + shellQuote(cmd)).c_str());
        return CliRun{WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, "", slurpFile(err)};
    };
    struct Row {
        int line;
        std::string what;
        std::function<bool()> make;  // false: the case cannot be made here
        std::function<void()> undo;
        std::string err;
        std::vector<std::string> files;  // in the report's folder afterwards
        bool noFileSize = false;
    } rows[] = {
        {__LINE__,
         "a folder at the report's name",
         [&] { return fs::remove(log), fs::create_directories(log); },
         [&] { fs::remove(log); },
         alert + " (Is a directory)\n",
         {kVerifierLogName}},
        {__LINE__,
         "a file in place of the folder",
         [&] {
             fs::remove_all(folder);
             std::ofstream(folder) << "a file";
             return true;
         },
         [&] { fs::remove(folder); },
         alert + " (Not a directory)\n",
         {}},
        {__LINE__,
         "a read-only folder",
         [&] {
             fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
             return ::access(folder.c_str(), W_OK) != 0;
         },
         [&] { fs::permissions(folder, fs::perms::owner_all); },
         alert + " (Permission denied)\n",
         {kVerifierLogName}},
        {__LINE__,
         "no room for a byte of the report",
         [] { return true; },
         [] {},
         alert + " (File too large)\n",
         {kVerifierLogName},
         true},
    };
    std::size_t made = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.line) + ": " + row.what);
        // An earlier PASS stands in the report.
        ASSERT_EQ(verify(eps).status, 0);
        const std::string earlier = slurpFile(log);
        if (!row.make()) {
            row.undo();
            continue;
        }
        ++made;
        const CliRun r = row.noFileSize ? runWithNoFileSize() : verify(eps);
        const bool folderStood = fs::is_directory(folder);
        const std::vector<std::string> files = folderStood ? verifierFiles() : std::vector<std::string>{};
        if (row.what == "a file in place of the folder") {
            EXPECT_EQ(slurpFile(folder), "a file");
        }
        row.undo();
        EXPECT_EQ(r.status, 2) << r.out;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, row.err);
        EXPECT_EQ(files, row.files);
        if (!row.files.empty() && row.what != "a folder at the report's name") {
            EXPECT_EQ(slurpFile(log), earlier);
        }
    }
    // As root the read-only folder is left out; the other cases ran.
    RecordProperty("cases", static_cast<int>(made));
}

// `verify --help` (or -h, wherever it stands) prints the verify usage and
// exits 0; nothing is verified and nothing goes to stderr.
TEST_F(VerifyCommandLine, HelpPrintsTheUsage) {
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"verify", "--help"},
                                               {"verify", "-h"},
                                               {"verify", "--reset", "--help"},
                                               {"verify", "x.eps", "--help"}}) {
        SCOPED_TRACE(args.back());
        const CliRun r = run(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(r.out.starts_with("usage: ludmark verify [--reset] PATH\n")) << r.out;
        EXPECT_NE(r.out.find("Exit status: 0 PASS"), std::string::npos);
        EXPECT_FALSE(fs::exists(verifierLogPath()));
    }
    // A file of that name is verified by a path that is no option.
    const CliRun r = run({"verify", "./--help"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "Alert: Cannot read ./--help (No such file or directory)\n");
}

// A path is read up to 1,023 bytes; from 1,024 on it is refused as too long
// (exit 2, the last report kept), though the system would open it: the
// limit the user documents name, held at its edge with one file reached by
// paths of each length.
TEST_F(VerifyCommandLine, APathIsReadBelowItsLimitAndRefusedFromIt) {
    const std::string eps = exportCode("EAN 13", "501234567890");
    ASSERT_FALSE(eps.empty());
    const std::string name = fs::path(eps).filename().string();
    // "out////...////NAME" from the support folder, where the runs start: the
    // same file whatever the count of slashes.
    const auto pathOf = [&name](std::size_t bytes) {
        return "out" + std::string(bytes - 3 - name.size(), '/') + name;
    };
    ASSERT_EQ(verify(pathOf(600)).status, 0);
    std::string report = slurpFile(verifierLogPath());
    const struct {
        std::size_t bytes;
        bool read;
    } rows[] = {{1022, true}, {1023, true}, {1024, false}, {1025, false}, {2046, false}, {4000, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.bytes);
        const std::string path = pathOf(row.bytes);
        ASSERT_EQ(path.size(), row.bytes);
        ASSERT_TRUE(fs::is_regular_file(dataHome() / path));  // the system opens it
        const CliRun r = verify(path);
        if (row.read) {
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(r.err, "");
            EXPECT_NE(r.out.find(kPassLine), std::string::npos) << r.out;
            report = slurpFile(verifierLogPath());
            EXPECT_NE(report.find("PASS"), std::string::npos);
        } else {
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.err, "Alert: The path is too long: " + path + "\n");
            EXPECT_EQ(slurpFile(verifierLogPath()), report);
        }
    }
}

// Every alert of verify shows the path it names as make's alerts show a
// path: a control byte as \xHH, a C1 control, a line or paragraph
// separator, a bidirectional control or an invisible format character as
// \u{HHHH} (so that a right-to-left override cannot turn the terminal's line
// around, nor a zero width space hide in it); and, where make's would carry
// it as it stands, a byte that starts no UTF-8 character as \xHH: every
// alert is one line of valid UTF-8.  Each alert of the command (a file not
// there, a folder, a file of another program, one cut short, a path holding
// '|', a path too long, a report that cannot be written) over a table of
// such paths.
TEST_F(VerifyCommandLine, EveryAlertShowsItsPathAsMakesAlertsDo) {
    const std::string eps = exportCode("EAN 13", "501234567890");
    ASSERT_FALSE(eps.empty());
    const std::string whole = slurpFile(eps);
    fs::create_directories(dataHome() / "O");
    // The path as make's alerts show it, from make's own alert for a folder
    // of that name that does not exist.
    const auto shownByMake = [&](const std::string& path) {
        const CliRun r = run({"make", "--reset", "--type", "EAN 13", "--data", "501234567890", "--save",
                              "eps", "--folder", path});
        const std::string lead = "Alert: The folder ", tail = " does not exist (--folder)\n";
        EXPECT_TRUE(r.err.starts_with(lead) && r.err.ends_with(tail)) << r.err;
        return r.err.size() < lead.size() + tail.size()
                   ? std::string()
                   : r.err.substr(lead.size(), r.err.size() - lead.size() - tail.size());
    };
    // One line of valid UTF-8 with no control byte and no invisible character as it stands.
    const auto oneCleanLine = [](const std::string& alert) {
        if (alert.empty() || alert.back() != '\n' || !platform::isValidUtf8(alert)) return false;
        for (std::size_t i = 0; i + 1 < alert.size(); ++i) {
            const auto b = static_cast<unsigned char>(alert[i]);
            if (b < 32 || b == 127 || platform::formatCharacterLength(alert, i) > 0) return false;
        }
        return true;
    };
    struct Row {
        int line;
        std::string name;   // a file name in O/
        std::string shown;  // as the alerts show it
        bool utf8;          // valid UTF-8: make's alerts show it so too
    } rows[] = {
        {__LINE__, "no\u202Esuch\u200B.EPS", "no\\u{202E}such\\u{200B}.EPS", true},
        {__LINE__, "a\tb\x1B[31mc\x7F.eps", "a\\x09b\\x1B[31mc\\x7F.eps", true},
        {__LINE__, "\u0085\u009B\u2028\u2029.eps", "\\u{0085}\\u{009B}\\u{2028}\\u{2029}.eps", true},
        {__LINE__, "\u2066Iso\u2069\u061C\u200E\u200F.eps",
         "\\u{2066}Iso\\u{2069}\\u{061C}\\u{200E}\\u{200F}.eps", true},
        {__LINE__, "\uFEFFz\u200Cw\u200Dj\u2060\u2064.eps",
         "\\u{FEFF}z\\u{200C}w\\u{200D}j\\u{2060}\\u{2064}.eps", true},
        {__LINE__, "caf\u00E9 \u4E2D \U0001F600.eps", "caf\u00E9 \u4E2D \U0001F600.eps", true},
        {__LINE__, "raw\x85\xFF.eps", "raw\\x85\\xFF.eps", false},
        {__LINE__, "cut\xE2\x80.eps", "cut\\xE2\\x80.eps", false},
        {__LINE__, "long\xC0\xAF\xED\xA0\x80.eps", "long\\xC0\\xAF\\xED\\xA0\\x80.eps", false},
    };
    const std::string notThere = " (No such file or directory)\n";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        const std::string path = "O/" + row.name, shown = "O/" + row.shown;
        if (row.utf8) {
            EXPECT_EQ(shownByMake(path + "-folder"), shown + "-folder");
        }
        // Not there; a folder; a file of another program; ours cut short.
        std::vector<std::pair<std::string, std::string>> cases = {
            {path, "Alert: Cannot read " + shown + notThere}};
        fs::create_directories(dataHome() / (path + ".d"));
        cases.push_back({path + ".d", "Alert: Only a file can be verified: " + shown + ".d\n"});
        write(path + ".txt", "hello\r");
        cases.push_back(
            {path + ".txt", "Alert: The file is not one this program exported: " + shown + ".txt\n"});
        write(path + ".cut", whole.substr(0, whole.rfind("%%EOF")));
        cases.push_back(
            {path + ".cut",
             "Alert: The file is incomplete: it ends before its end marker \"%%EOF\": " + shown + ".cut\n"});
        cases.push_back({path + "|x", "Alert: A path holding '|' cannot be verified: " + shown + "|x\n"});
        // Longer than the event takes, and each of its characters shown whole.
        std::string longPath = path, longShown = shown;
        while (longPath.size() < 2100) longPath += "/" + row.name, longShown += "/" + row.shown;
        cases.push_back({longPath, "Alert: The path is too long: " + longShown + "\n"});
        for (const auto& [typed, alert] : cases) {
            const CliRun r = verify(typed);
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.err, alert);
            EXPECT_TRUE(oneCleanLine(r.err)) << r.err;
        }
        // Our export under that name is read.
        write(path, whole);
        const CliRun r = verify(path);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
    }
    // A report folder whose name holds them: the report that cannot be
    // written is named as make names a path.
    const Row& odd = rows[0];
    const fs::path home = dataHome() / ("data" + odd.name);
    std::ofstream(home) << "a file where the data folder belongs";
    const fs::path out = dataHome() / "stdout.txt", err = dataHome() / "stderr.txt";
    const std::string cmd = "XDG_DATA_HOME=" + shellQuote(home.string()) + " " + shellQuote(LUDMARK_BINARY) +
                            " verify " + shellQuote(eps) + " >" + shellQuote(out.string()) + " 2>" +
                            shellQuote(err.string()) + " </dev/null";
    const int rc = std::system(cmd.c_str());
    const std::string alert = slurpFile(err);
    EXPECT_EQ(WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, 2) << alert;
    EXPECT_TRUE(alert.starts_with("Alert: The report could not be written: " + dataHome().string() + "/data" +
                                  odd.shown + "/TidewellVerifier/"))
        << alert;
    EXPECT_TRUE(oneCleanLine(alert)) << alert;
}

}  // namespace
}  // namespace ludmark
