// The verification window: Verify runs the verifier on the file chosen and
// shows exactly the report it wrote; Save writes the shown report byte for
// byte; cancelled panels change nothing.
#include "windows/verification_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/folders.h"
#include "tests/support/files.h"
#include "tests/support/verify_fixture.h"
#include "tests/windows/windows_fixture.h"
#include "theme/button_cell.h"
#include "theme/text_scroll_view.h"

namespace ludmark::windows {
namespace {

namespace fs = std::filesystem;

class VerificationWindowTest : public test::WindowsFixture {
   protected:
    VerificationWindow& window() { return layout().verificationWindow(); }
    std::string exportEan13() {
        return ludmark::test::exportCode(dataHome() / "out", "EAN 13", "501234567890",
                                         ludmark::test::vectorDialects()[3]);
    }
};

TEST_F(VerificationWindowTest, VerifyShowsTheReportAndSaveWritesItByteForByte) {
    const std::string eps = exportEan13();
    ASSERT_FALSE(eps.empty());
    delegate().loadVerificationWindow(kVerifyTab);
    prompter_.answer(eps);
    window().VerifyBarcode();
    const std::string log = ludmark::test::readVerifierLog();
    ASSERT_NE(log.find("PASS"), std::string::npos) << log;
    EXPECT_EQ(window().selectedTab(), kResultsTab);
    EXPECT_EQ(window().shownReport().toStdString(), log);
    // On screen the CR line ends are lines.
    QString lines = QString::fromStdString(log);
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    EXPECT_EQ(window().TestResults()->stringValue(), lines);

    // The same file again: the same report.
    prompter_.answer(eps);
    window().VerifyBarcode();
    EXPECT_EQ(window().shownReport().toStdString(), log);

    const fs::path saved = dataHome() / "report.txt";
    prompter_.answer(saved.string());
    window().SaveResults();
    EXPECT_EQ(ludmark::test::slurpFile(saved), log);
}

TEST_F(VerificationWindowTest, CancelledPanelsChangeNothing) {
    const std::string eps = exportEan13();
    prompter_.answer(eps);
    window().VerifyBarcode();
    const QString report = window().shownReport();
    ASSERT_FALSE(report.isEmpty());

    prompter_.cancel();  // the open panel: the last report stays
    window().VerifyBarcode();
    EXPECT_EQ(window().shownReport(), report);

    prompter_.cancel();
    window().SaveResults();
    for (const auto& e : fs::directory_iterator(dataHome())) EXPECT_NE(e.path().extension(), ".txt");
}

// A report holding decoded bytes above 127 still shows (read as Mac Roman).
TEST_F(VerificationWindowTest, AReportThatIsNotUtf8Shows) {
    const fs::path log = platform::verifierFolder() / "NewVerifierLog";
    platform::ensureFolder(platform::verifierFolder());
    std::ofstream(log, std::ios::binary) << "Code Reads: A\x8a"
                                            "B\rFAIL\r";
    window().showReport();
    EXPECT_EQ(window().shownReport(), QString::fromUtf8("Code Reads: A\xc3\xa4"
                                                        "B\rFAIL\r"));
}

TEST_F(VerificationWindowTest, AFailedSaveIsTold) {
    prompter_.answer(exportEan13());
    window().VerifyBarcode();
    prompter_.answer((dataHome() / "no-such-folder" / "report.txt").string());
    window().SaveResults();
    ASSERT_FALSE(prompter_.shown().empty());
    EXPECT_EQ(prompter_.shown().back().text, "Error creating file");
}

}  // namespace
}  // namespace ludmark::windows
