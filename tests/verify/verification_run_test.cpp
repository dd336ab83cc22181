// One verification run as a whole: the report of each run alone, the design
// put back around it, the settings services, and runs that must never pass
// against what an earlier run or build left behind.
#include "verify/verification_run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dispatch/dispatcher.h"
#include "platform/folders.h"
#include "production/settings_file.h"
#include "render/build_cycle.h"
#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "symbology/core/glyph_string.h"
#include "tests/support/service_helpers.h"
#include "tests/support/test_symbol.h"
#include "tests/support/verify_fixture.h"
#include "tests/support/zint_oracle.h"
#include "verify/eps_paths.h"
#include "verify/path_list.h"
#include "verify/verifier_log.h"
#include "verify/verifier_state.h"

namespace ludmark {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPass = "Within readable specification - PASS\r\r";
constexpr std::string_view kFail = "Out of readable specification - FAIL\r\r";

class RecordingVerifier : public VerifierServices {
   public:
    std::vector<std::string> calls;
    void showVerificationResults() override { calls.push_back("results"); }
};

class Run : public test::PromptedDesignFixture {
   protected:
    void SetUp() override {
        PromptedDesignFixture::SetUp();
        ean13_ = test::exportCode(dataHome() / "out", "EAN 13", "501234567890", test::vectorDialects()[3]);
        ASSERT_FALSE(ean13_.empty());
    }
    std::string verifyEps(const std::string& path) {
        extractPathsFromEPS(path.c_str());
        return test::readVerifierLog();
    }
    std::string writeFile(const std::string& name, const std::string& bytes) {
        const fs::path file = dataHome() / name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file.string();
    }
    std::string ean13_;
};

TEST_F(Run, EachReportHoldsOnlyItsOwnRun) {
    ASSERT_NE(verifyEps(ean13_).find(kPass), std::string::npos);
    const std::string noBars = writeFile("none.eps", "%!PS-Adobe-3.0 EPSF-3.0\r%%EOF\r");
    EXPECT_EQ(verifyEps(noBars), "Paths are not a valid barcode (FAIL)\r");
    // A symbol whose first bar is a hair: nothing to measure by.
    std::string eps = test::slurpFile(ean13_);
    auto rects = test::barRects(eps);
    rects[0].x1 = rects[0].x0 + 0.00002;
    EXPECT_EQ(verifyEps(writeFile("hair.eps", test::withBarRects(eps, rects))), "Paths are not a barcode");
}

TEST_F(Run, TheDesignComesBackAndTheRebuildStays) {
    ds.code = 5;
    ds.variation1 = 1;
    ds.Siz = 87.5;
    ds.tool = 4;
    ds.BW = 2;
    test::setMainData("USER");
    copyText(ds.chMainCode3, "OLD");
    // The design's last build (the preview's symbol).
    GlyphSymbol& shown = designSymbol();
    shown.cu_len = 0;
    for (const char c : std::string_view("AB\r")) GlyphWriter::putGlyph(shown, static_cast<unsigned char>(c));
    const std::string report = verifyEps(ean13_);
    ASSERT_NE(report.find(kPass), std::string::npos) << report;
    EXPECT_EQ(ds.code, 5);
    EXPECT_EQ(ds.variation1, 1);
    EXPECT_DOUBLE_EQ(ds.Siz, 87.5);
    EXPECT_EQ(ds.tool, 4);
    EXPECT_EQ(ds.BW, 2);
    EXPECT_EQ(textOf(ds.chMainCode), "USER");
    EXPECT_EQ(ds.len1, 4);
    // The run builds the ideal EAN-13 into a symbol of its own: the design's
    // symbol stays as it was; the data the run built stays.
    EXPECT_EQ(designSymbol().glyphs(), "AB\r");
    EXPECT_TRUE(textOf(ds.chMainCode3).starts_with("501234567890")) << textOf(ds.chMainCode3);
}

// The saved design is the user's: a run neither writes the settings file
// (not even the design it was given) nor reads it, whatever the saved record
// and the design in memory hold.
TEST_F(Run, TheSettingsFileIsNeitherWrittenNorRead) {
    RecordingVerifier services;
    ScopedServices use(test::servicesWith(&Services::verifierServices, &services));
    // No settings file: none is made.
    ASSERT_NE(verifyEps(ean13_).find(kPass), std::string::npos);
    EXPECT_FALSE(fs::exists(settingsFilePath()));
    EXPECT_EQ(services.calls, (std::vector<std::string>{"results"}));

    // A saved record unlike the design in memory.
    ds.Siz = 50.0;
    ds.code = 3;
    ASSERT_TRUE(saveDefaultSettings());
    const std::string saved = test::slurpFile(settingsFilePath());
    ds.Siz = 87.5;
    ds.code = 5;
    ds.tool = 4;
    services.calls.clear();
    ASSERT_NE(verifyEps(ean13_).find(kPass), std::string::npos);
    EXPECT_EQ(test::slurpFile(settingsFilePath()), saved);
    EXPECT_DOUBLE_EQ(ds.Siz, 87.5);
    EXPECT_EQ(ds.code, 5);
    EXPECT_EQ(ds.tool, 4);
    EXPECT_EQ(services.calls, (std::vector<std::string>{"results"}));

    // A path list brings up no results page, and leaves the file as it is too.
    services.calls.clear();
    extractPathsFromVerFiles(
        writeFile("list.txt", test::pathList(test::barRects(test::slurpFile(ean13_)))).c_str());
    EXPECT_TRUE(test::readVerifierLog().starts_with("Code is EAN-GS1 13\r"));
    EXPECT_TRUE(services.calls.empty());
    EXPECT_EQ(test::slurpFile(settingsFilePath()), saved);
    EXPECT_DOUBLE_EQ(ds.Siz, 87.5);
}

// UPC-E is decoded and rebuilt from what it reads, whatever an earlier build
// left in the glyph string.
TEST_F(Run, UpcEIsRebuiltFromWhatItReadsNotFromAnEarlierBuild) {
    test::setBarDesign(0, 0, 0, "501234567890");
    ASSERT_EQ(LUDmark(), 0);
    copyText(ds.chMainCode3, "5012345678900");
    const std::string upce =
        test::exportCode(dataHome() / "out", "UPC E", "01200000345", test::vectorDialects()[3]);
    ASSERT_FALSE(upce.empty());
    const std::string report = verifyEps(upce);
    EXPECT_TRUE(report.starts_with("Code is UPCe\rCode reads 01234505\r\rSymbol length ")) << report;
    EXPECT_NE(report.find(kPass), std::string::npos) << report;
    EXPECT_EQ(textOf(ds.chMainCode3), "01200000345");
}

// Codabar derives its magnification from its own narrow elements, so an
// earlier run's cannot stand in.
// The builds a run makes for itself show the user nothing: a Code 128 symbol
// that starts with FNC1 reads as GS1-128, whose rebuild refuses the tab and
// the unpaired bracket it holds, and is measured against its characters as
// read; no message of that rebuild reaches the prompter, and the run passes.
TEST_F(Run, ItsOwnBuildsShowNoMessage) {
    for (const char* data : {"\\110A\tB", "\\110(A"}) {
        SCOPED_TRACE(data);
        const std::string file =
            test::exportCode(dataHome() / "out", "Code 128", data, test::vectorDialects()[3]);
        ASSERT_FALSE(file.empty());
        const std::size_t shown = messages().size();
        EXPECT_NE(verifyEps(file).find(kPass), std::string::npos);
        EXPECT_EQ(messages().size(), shown);
    }
}

TEST_F(Run, CodabarDerivesItsOwnMagnification) {
    ASSERT_NE(verifyEps(ean13_).find(kPass), std::string::npos);
    EXPECT_DOUBLE_EQ(vs.tscale, 100.0);
    const auto widths =
        test::widthsOfClasses(test::narrowWideClasses(test::zintRuns(BARCODE_CODABAR, "A12345B")), 3.0);
    std::vector<test::BarRect> rects;
    double x = 10;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        const double w = static_cast<double>(widths[i]) / 100.0 * test::kPointsPerMicron;
        if (i % 2 == 0) rects.push_back({x, 70, x + w, 5});
        x += w;
    }
    extractPathsFromVerFiles(writeFile("codabar.txt", test::pathList(rects)).c_str());
    const std::string report = test::readVerifierLog();
    EXPECT_TRUE(report.starts_with("Code is Codabar\rCode reads A12345B\r")) << report;
    // Narrow elements of 254 um: a quarter of this program's 1016 um.
    EXPECT_NE(report.find("\rCode is Sized at 25.000000%"), std::string::npos) << report;
    // This program draws Codabar at 2.5:1; the 3:1 symbol is off in its wide elements.
    EXPECT_NE(report.find(kFail), std::string::npos);
    EXPECT_DOUBLE_EQ(vs.tscale, 25.0);
    EXPECT_EQ(vs.barCorrects[1], 25400);
    // The tables show where: every wide element is 127 um over, in whole
    // micrometres as a path-list run writes them; every element is listed.
    const auto measured = test::tableCells(report, "Actual Measurements");
    const auto deviances = test::tableCells(report, "Bar/Space Deviances");
    ASSERT_EQ(measured.size(), widths.size()) << report;
    ASSERT_EQ(deviances.size(), widths.size()) << report;
    for (const auto& [element, cell] : measured) {
        SCOPED_TRACE(element);
        EXPECT_EQ(cell, widths[static_cast<std::size_t>(element) - 1] > 25400 ? " 762     " : " 254     ");
        EXPECT_EQ(deviances.at(element), cell == " 762     " ? " 127     " : " 0       ");
    }
}

TEST_F(Run, TheLogFolderIsMadeWhenMissing) {
    fs::remove_all(platform::verifierFolder());
    EXPECT_NE(verifyEps(ean13_).find(kPass), std::string::npos);
    fs::remove_all(platform::verifierFolder());
    extractPathsFromVerFiles((dataHome() / "missing.txt").c_str());
    EXPECT_EQ(test::readVerifierLog(), "File is not valid verification file");
    // A folder that cannot be made: the run ends without a report.
    fs::remove_all(platform::verifierFolder());
    std::ofstream(platform::verifierFolder()) << "a file";
    verifyEps(ean13_);
    EXPECT_FALSE(fs::is_directory(platform::verifierFolder()));
    EXPECT_EQ(vs.logRef, nullptr);
}

// The report is made as a new file and renamed into place: a link standing
// at its name is replaced, never written through, and nothing half-written
// or temporary is left beside it.
TEST_F(Run, TheReportReplacesALinkAtItsName) {
    platform::ensureFolder(platform::verifierFolder());
    const fs::path target = dataHome() / "elsewhere.txt";
    std::ofstream(target, std::ios::binary) << "not the report";
    const fs::path log = verifierLogPath();
    fs::create_symlink(target, log);
    clearLastReport();
    ASSERT_NE(verifyEps(ean13_).find(kPass), std::string::npos);
    EXPECT_EQ(test::slurpFile(target), "not the report");
    EXPECT_FALSE(fs::is_symlink(log));
    EXPECT_EQ(lastReportFate(), ReportFate::kWritten);
    EXPECT_EQ(lastReportText(), test::readVerifierLog());
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(platform::verifierFolder()))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, (std::vector<std::string>{kVerifierLogName}));
}

// A report that cannot take its name (a folder stands there: as root too) is
// a failed report, and leaves no file of its own behind.
TEST_F(Run, AReportThatCannotTakeItsNameFails) {
    const fs::path log = verifierLogPath();
    fs::create_directories(log / "inside");
    for (const bool eps : {true, false}) {
        SCOPED_TRACE(eps);
        clearLastReport();
        EXPECT_EQ(lastReportFate(), ReportFate::kNone);
        if (eps)
            extractPathsFromEPS(ean13_.c_str());
        else
            extractPathsFromVerFiles((dataHome() / "missing.txt").c_str());
        EXPECT_EQ(lastReportFate(), ReportFate::kFailed);
        EXPECT_EQ(vs.logRef, nullptr);
        EXPECT_TRUE(fs::is_directory(log / "inside"));
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(platform::verifierFolder()))
            names.push_back(e.path().filename().string());
        EXPECT_EQ(names, (std::vector<std::string>{kVerifierLogName}));
    }
}

// Only a regular file is read: a FIFO without a writer, a device that never
// ends and a folder each give the reader's failure line at once.
TEST_F(Run, OnlyARegularFileIsRead) {
    const fs::path fifo = dataHome() / "pipe.eps";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo.string(), std::string("/dev/zero"), dataHome().string()}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(verifyEps(path), "Paths are not a valid barcode (FAIL)\r");
        extractPathsFromVerFiles(path.c_str());
        EXPECT_EQ(test::readVerifierLog(), "File is not valid verification file");
    }
}

}  // namespace
}  // namespace ludmark
