// The verify event and `ludmark verify`: which reader a file goes to, the
// reply, and the command's report and exit status.
#include "app/verify_handler.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "production/settings_file.h"
#include "symbology/core/catalogue.h"
#include "symbology/core/design_state.h"
#include "test_paths.h"
#include "tests/support/files.h"
#include "tests/support/verify_fixture.h"
#include "verify/verifier_log.h"

namespace ludmark {
namespace {

using test::shellQuote;
using test::slurpFile;

namespace fs = std::filesystem;

// The log keeps carriage returns as its line ends, so this text fits the log only; the command's
// output is compared with '\n' instead.
constexpr std::string_view kPass = "Within readable specification - PASS\r\r";

// Every test starts with one EAN 13 symbol in three forms: an EPS export, a PDF export and a plain
// list of the bar rectangles found in the EPS. The symbol is the same in all three, so a differing
// verdict points at the reader of that form.
class VerifyHandler : public test::PromptedDesignFixture {
   protected:
    void SetUp() override {
        PromptedDesignFixture::SetUp();
        // When an ASSERT fails in SetUp, GoogleTest skips the test body, so no test goes on with
        // an empty path.
        eps_ = test::exportCode(dataHome() / "out", "EAN 13", "501234567890", test::vectorDialects()[3]);
        ASSERT_FALSE(eps_.empty());
        pdf_ = test::exportCode(dataHome() / "out", "EAN 13", "501234567890", test::vectorDialects()[10]);
        ASSERT_FALSE(pdf_.empty());
        list_ = write("list.txt", test::pathList(test::barRects(slurpFile(eps_))));
    }
    std::string write(const std::string& name, const std::string& bytes) {
        const fs::path file = dataHome() / name;
        // The temporary stream closes at the end of this statement, so the bytes are written out
        // before the path is handed back.
        std::ofstream(file, std::ios::binary) << bytes;
        return file.string();
    }
    struct CliRun {
        int status = -1;
        std::string out, err;
    };
    // Runs the built program through the shell and waits for it. XDG_DATA_HOME points it at this
    // test's data folder, so readVerifierLog() can see the log it leaves. Quoting lets an empty
    // path arrive as an argument and keeps a '|' in a path from becoming a pipe.
    CliRun run(const std::string& path) {
        const fs::path out = dataHome() / "stdout.txt", err = dataHome() / "stderr.txt";
        const std::string cmd = "XDG_DATA_HOME=" + shellQuote(dataHome().string()) + " " +
                                shellQuote(LUDMARK_BINARY) + " verify " + shellQuote(path) + " >" +
                                shellQuote(out.string()) + " 2>" + shellQuote(err.string());
        const int rc = std::system(cmd.c_str());
        // std::system returns a wait status, whose exit code has meaning only after a normal exit;
        // -1 marks other endings and equals no expected status.
        return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, slurpFile(out), slurpFile(err)};
    }
    std::string eps_, pdf_, list_;
};

TEST_F(VerifyHandler, TheEventVerifiesThePathBeforeTheBar) {
    struct Row {
        int line;
        std::optional<std::string> object;
        std::string reply;
        std::string report;  // its beginning; empty: the earlier report stays
    } rows[] = {
        {__LINE__, list_ + "|document.ai", "/NewVerifierLog", "Code is EAN-GS1 13\r"},
        {__LINE__, eps_ + "|", "/NewVerifierLog", "Code is EAN-GS1 13\r"},
        {__LINE__, pdf_ + "|", "/NewVerifierLog", "Code is EAN-GS1 13\r"},
        {__LINE__, write("text.txt", "hello\r") + "|", "/NewVerifierLog",
         "File is not valid verification file"},
        {__LINE__, (dataHome() / "missing").string() + "|", "/NewVerifierLog",
         "File is not valid verification file"},
        {__LINE__, std::nullopt, "error", ""},
        {__LINE__, list_, "error", ""},
        {__LINE__, list_ + "|" + std::string(kVerifyObjectMax, 'x'), "error", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        // A known line goes in before each row, so a log left alone can be told from one written
        // anew, even when two rows give the same report.
        writeOnlyLine("EARLIER");
        // Cleared each time, so the 1 below must come from this call, also when the reply is
        // "error".
        ds.inVer = 0;
        EXPECT_EQ(handleVerifyEvent(r.object), r.reply);
        EXPECT_EQ(ds.inVer, 1);
        const std::string report = test::readVerifierLog();
        if (r.report.empty()) {
            EXPECT_EQ(report, "EARLIER");
        } else {
            EXPECT_TRUE(report.starts_with(r.report)) << report;
        }
    }
}

TEST_F(VerifyHandler, TheCommandPrintsTheReportAndExitsByItsGrade) {
    CliRun r = run(eps_);
    EXPECT_EQ(r.status, 0) << r.err;
    // The twelve digits typed gain their check digit: the weighted sum of 501234567890 is 90, a
    // multiple of ten, so the thirteenth digit is 0.
    EXPECT_TRUE(r.out.starts_with("Code is EAN-GS1 13\nCode reads 5012345678900\n\nSymbol length ")) << r.out;
    EXPECT_NE(r.out.find("Within readable specification - PASS\n"), std::string::npos);
    EXPECT_EQ(r.out.find('\r'), std::string::npos);
    EXPECT_NE(test::readVerifierLog().find(kPass), std::string::npos);
    EXPECT_EQ(r.err, "");

    EXPECT_EQ(run(list_).status, 0);

    auto rects = test::barRects(slurpFile(eps_));
    // One bar grows by two microns, converted to points. The file still reads, so the status is 1
    // for a failed grade and not 2 for no run.
    rects[5].x1 += 2 * test::kPointsPerMicron;
    r = run(write("wide.eps", test::withBarRects(slurpFile(eps_), rects)));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("Out of readable specification - FAIL\n"), std::string::npos) << r.out;

    // Our own PDF export reads as the EPS export does.
    r = run(pdf_);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(r.out.starts_with("Code is EAN-GS1 13\nCode reads 5012345678900\n")) << r.out;

    // A file that is not there is no run: its alert alone, and the report
    // of the last run stays.
    const std::string earlier = test::readVerifierLog();
    const std::string missing = (dataHome() / "missing.eps").string();
    r = run(missing);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Alert: Cannot read " + missing + " (No such file or directory)\n");
    EXPECT_EQ(test::readVerifierLog(), earlier);

    // The command takes its whole argument as the path: with "|x" added, the good EPS is no longer
    // found, whereas the event would cut the text at the bar.
    for (const std::string& bad : {std::string(""), eps_ + "|x", dataHome().string()}) {
        SCOPED_TRACE(bad);
        r = run(bad);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("Alert: "), std::string::npos) << r.err;
    }
}

// The command starts from the saved "Default" (as `ludmark make` does), or
// with reset from the built-in defaults; the run measures from the file
// alone, and the design after it is the one the command started from.
TEST_F(VerifyHandler, TheCommandStartsFromTheSavedDesign) {
    const std::string reduced = test::exportCode(dataHome() / "reduced", "Code 128", "ABC123",
                                                 test::vectorDialects()[3], [] { ds.BWidthRed = 20; });
    ASSERT_FALSE(reduced.empty());
    resetDesignStateToStartValues();
    ResetBarcodeDefaults();
    ds.code = 5;
    ds.Siz = 150.0;
    ds.BWidthRed = 20;
    test::setMainData("SAVED");
    ASSERT_TRUE(saveDefaultSettings());
    const std::string saved = slurpFile(settingsFilePath());
    // These differ from the saved values, so 20 and 150 after the run can only have come from the
    // settings file.
    ds.BWidthRed = 7;
    ds.Siz = 60.0;

    std::ostringstream out, err;
    EXPECT_EQ(runVerify(reduced, out, err), 0) << out.str() << err.str();
    EXPECT_EQ(ds.BWidthRed, 20);
    EXPECT_EQ(ds.code, 5);
    EXPECT_DOUBLE_EQ(ds.Siz, 150.0);
    EXPECT_EQ(textOf(ds.chMainCode), "SAVED");

    // Reset leaves a bar width reduction of 0 although the file was drawn with 20, and the symbol
    // still passes.
    EXPECT_EQ(runVerify(reduced, out, err, true), 0) << out.str() << err.str();
    EXPECT_EQ(ds.BWidthRed, 0);
    EXPECT_EQ(ds.code, 0);
    EXPECT_DOUBLE_EQ(ds.Siz, 100.0);
    EXPECT_EQ(slurpFile(settingsFilePath()), saved);
}

}  // namespace
}  // namespace ludmark
