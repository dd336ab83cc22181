// The verification window: Verify runs the verifier on the file chosen and
// shows exactly the report it wrote; Save writes the shown report byte for
// byte; cancelled panels change nothing.
#include "windows/verification_window.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFontInfo>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/folders.h"
#include "production/settings_file.h"
#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "tests/support/cli_run.h"
#include "tests/support/files.h"
#include "tests/support/verify_fixture.h"
#include "tests/windows/windows_fixture.h"
#include "theme/button_cell.h"
#include "theme/text_scroll_view.h"
#include "theme/text_view.h"
#include "verify/verifier_log.h"
#include "windows/entry_pane.h"
#include "windows/main_view.h"
#include "windows/main_window.h"
#include "windows/menus.h"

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

// A report that cannot be written is told as the command tells it (the log
// and the system's reason), and the Results page shows the report just
// measured, never an earlier one the log still holds; Save keeps it.  The
// Verify menu brings the window forward with it while the log stays as it
// was, and a log that is a folder then says that Verify keeps no report.
// Cases: a folder at the report's name (this stops root too), a file where
// its folder belongs, a folder that takes no file (left out as root).
TEST_F(VerificationWindowTest, AReportThatCannotBeWrittenIsToldAndShown) {
    const std::string eps = exportEan13();
    ASSERT_FALSE(eps.empty());
    const fs::path folder = platform::verifierFolder();
    const fs::path log = verifierLogPath();
    struct Row {
        int line;
        std::function<bool()> make;  // false: the case cannot be made here
        std::function<void()> undo;
        std::string reason;
    } rows[] = {
        {__LINE__, [&] { return fs::remove(log), fs::create_directories(log / "inside"); },
         [&] { fs::remove_all(log); }, "Is a directory"},
        {__LINE__,
         [&] {
             fs::remove_all(folder);
             std::ofstream(folder) << "a file";
             return true;
         },
         [&] { fs::remove(folder); }, "Not a directory"},
        {__LINE__,
         [&] {
             fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
             return ::access(folder.c_str(), W_OK) != 0;
         },
         [&] { fs::permissions(folder, fs::perms::owner_all); }, "Permission denied"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        fs::create_directories(folder);
        prompter_.answer(eps);
        window().VerifyBarcode();
        const std::string written = ludmark::test::readVerifierLog();
        ASSERT_NE(written.find("PASS"), std::string::npos) << written;
        if (!r.make()) {
            r.undo();
            continue;
        }
        const std::size_t shownBefore = prompter_.shown().size();
        prompter_.answer(eps);
        window().VerifyBarcode();
        EXPECT_EQ(window().selectedTab(), kResultsTab);
        // The report measured: the one the same file wrote before.
        EXPECT_EQ(window().shownReport().toStdString(), written);
        ASSERT_EQ(prompter_.shown().size(), shownBefore + 2);  // the open panel, the alert
        EXPECT_EQ(prompter_.shown().back().title, "Alert");
        EXPECT_EQ(prompter_.shown().back().text,
                  "The report could not be written: " + log.string() + " (" + r.reason + ")");
        // Brought forward again, the log as it was: the report stays on show.
        QAction* menuItem = delegate().menus().actionForTag(kVerificationTag);
        ASSERT_NE(menuItem, nullptr);
        menuItem->trigger();
        EXPECT_EQ(window().shownReport().toStdString(), written);
        const fs::path saved = dataHome() / "kept.txt";
        prompter_.answer(saved.string());
        window().SaveResults();
        EXPECT_EQ(ludmark::test::slurpFile(saved), written);
        // After a restart the page says what stands at the log's name and
        // that Verify keeps no report there.
        if (r.reason == "Is a directory") {
            window().close();
            startAgain();
            layout().verificationWindow().openWindow(kResultsTab);
            EXPECT_EQ(layout().verificationWindow().shownReport().toStdString(),
                      "The verifier log \"" + log.string() +
                          "\"\ris a folder, not a report: it is left alone.\rNo new report can be kept "
                          "there: Verify "
                          "shows a file's report here, and Save keeps it as a text file.\r");
        }
        r.undo();
    }
}

// The window stands open with a report; `ludmark verify` writes a newer
// one: Verify > Verify a Barcode File brings the window forward with the
// newer report, on whichever page it was asked for.  A log unchanged since
// leaves the field as it is.
TEST_F(VerificationWindowTest, TheMenuShowsTheLastReportTheVerifierWrote) {
    layout().showWindows();
    const std::string ean = exportEan13();
    const std::string code128 = ludmark::test::exportCode(dataHome() / "out", "Code 128", "ABC123",
                                                          ludmark::test::vectorDialects()[3]);
    ASSERT_FALSE(ean.empty());
    ASSERT_FALSE(code128.empty());
    QAction* menuItem = delegate().menus().actionForTag(kVerificationTag);
    ASSERT_NE(menuItem, nullptr);
    prompter_.answer(ean);
    window().VerifyBarcode();
    window().show();
    ASSERT_TRUE(window().shownReport().startsWith(QStringLiteral("Code is EAN-GS1 13\r")));
    struct Row {
        int line;
        std::string verified;  // by the command while the window stands open ("": none)
        std::string starts;    // the report the field then shows
    } rows[] = {
        {__LINE__, "", "Code is EAN-GS1 13\r"},
        {__LINE__, code128, "Code is 128 or MS BEL or MS SHOE\rCode reads ABC123\r"},
        {__LINE__, "", "Code is 128 or MS BEL or MS SHOE\r"},
        {__LINE__, ean, "Code is EAN-GS1 13\r"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        if (!r.verified.empty()) {
            const ludmark::test::CliRun run = ludmark::test::runLudmark(dataHome(), {"verify", r.verified});
            ASSERT_EQ(run.status, 0) << run.err;
        }
        ASSERT_TRUE(window().isVisible());
        menuItem->trigger();
        EXPECT_TRUE(window().isVisible());
        EXPECT_EQ(window().selectedTab(), kVerifyTab);
        EXPECT_TRUE(window().shownReport().startsWith(QString::fromStdString(r.starts)))
            << window().shownReport().left(80).toStdString();
        EXPECT_EQ(window().shownReport().toStdString(), ludmark::test::readVerifierLog());
    }
}

TEST_F(VerificationWindowTest, AFailedSaveIsTold) {
    prompter_.answer(exportEan13());
    window().VerifyBarcode();
    const std::string target = (dataHome() / "no-such-folder" / "report.txt").string();
    prompter_.answer(target);
    window().SaveResults();
    ASSERT_FALSE(prompter_.shown().empty());
    // The message names the file and says why it could not be made.
    const std::string told = prompter_.shown().back().text;
    const std::string start = "Error creating file: " + target + " (";
    EXPECT_EQ(told.rfind(start, 0), 0u) << told;
    EXPECT_GT(told.size(), start.size() + 1) << told;
    EXPECT_EQ(told.back(), ')') << told;
}

// A verification leaves the design as it was before (the export kind stays
// the user's, not glyph text; the heights stay) and the saved design as it
// was on disk, even when the design in memory differs from the saved one.
TEST_F(VerificationWindowTest, TheDesignAndTheSavedFileAreAsBefore) {
    layout().showWindows();
    const std::string eps = exportEan13();
    ASSERT_FALSE(eps.empty());
    ASSERT_TRUE(saveDefaultSettings());
    const std::string saved = ludmark::test::slurpFile(settingsFilePath());
    // Changed since it was saved.
    ds.tool = 0;
    ds.Siz = 120.0;
    ds.BWidthRed = 15;
    EntryView& entry = *layout().mainWindow().mainView()->entry();
    const std::string height = entry.HeightField()->stringValue().toStdString();
    const double hei = ds.Hei, cuHei = ds.cuHei;
    const std::int32_t code = ds.code, variation = ds.variation1, nCheck = ds.nCheck, ratio = ds.ratio;
    const std::string data(textOf(ds.chMainCode));

    prompter_.answer(eps);
    window().VerifyBarcode();
    ASSERT_NE(window().shownReport().indexOf(QStringLiteral("PASS")), -1);
    EXPECT_EQ(ds.tool, 0);
    EXPECT_DOUBLE_EQ(ds.Siz, 120.0);
    EXPECT_EQ(ds.BWidthRed, 15);
    EXPECT_DOUBLE_EQ(ds.Hei, hei);
    EXPECT_DOUBLE_EQ(ds.cuHei, cuHei);
    EXPECT_EQ(ds.code, code);
    EXPECT_EQ(ds.variation1, variation);
    EXPECT_EQ(ds.nCheck, nCheck);
    EXPECT_EQ(ds.ratio, ratio);
    EXPECT_EQ(textOf(ds.chMainCode), data);
    EXPECT_EQ(entry.HeightField()->stringValue().toStdString(), height);
    EXPECT_EQ(ludmark::test::slurpFile(settingsFilePath()), saved);
}

// The Verify button reads a file as `ludmark verify` does: a file the
// command refuses (not an export, not there, cut short) gets the command's
// alert word for word, and the window keeps the last report, as the log
// does; a file that is read (our QR Code export among them, which holds no
// bars) shows the report the command prints.  The design in the window (a
// reduction of 200 micrometres, another code type) changes nothing of it.
TEST_F(VerificationWindowTest, VerifyTellsWhatTheCommandTells) {
    layout().showWindows();
    delegate().loadVerificationWindow(kVerifyTab);
    window().show();
    TDWButton* verify = nullptr;
    for (TDWButton* b : window().findChildren<TDWButton*>())
        if (b->text().startsWith(QStringLiteral("Verify"))) verify = b;
    ASSERT_NE(verify, nullptr);
    const auto press = [&](const std::string& path) {
        prompter_.answer(path);
        window().loadVerifierWindow(kVerifyTab);
        QTest::mouseClick(verify, Qt::LeftButton);
    };
    const auto command = [&](const std::string& path) {
        return ludmark::test::runLudmark(dataHome(), {"verify", path});
    };
    const auto write = [&](const std::string& name, const std::string& bytes) {
        const fs::path file = dataHome() / name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file.string();
    };
    const std::string eps = exportEan13();
    ASSERT_FALSE(eps.empty());
    const std::string whole = ludmark::test::slurpFile(eps);
    const std::string qr =
        ludmark::test::exportCode(dataHome() / "out", "QRCode", "Hello", ludmark::test::vectorDialects()[3]);
    ASSERT_FALSE(qr.empty());

    const std::string refused[] = {
        write("codes.csv", "501234567890,12\n"),
        write("picture.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)),
        (dataHome() / "missing.eps").string(),
        dataHome().string(),
        write("cut.eps", whole.substr(0, whole.rfind("%%EOF"))),
    };
    for (const std::string& path : refused) {
        SCOPED_TRACE(path);
        press(eps);
        const QString report = window().shownReport();
        ASSERT_NE(report.indexOf(QStringLiteral("PASS")), -1);
        const std::string log = ludmark::test::readVerifierLog();
        const ludmark::test::CliRun told = command(path);
        ASSERT_EQ(told.status, 2) << told.out;
        ASSERT_TRUE(told.err.starts_with("Alert: ")) << told.err;
        const std::size_t shownBefore = prompter_.shown().size();
        press(path);
        ASSERT_EQ(prompter_.shown().size(), shownBefore + 2);  // the open panel, the alert
        EXPECT_EQ(prompter_.shown().back().kind, platform::ScriptedPrompter::Kind::Message);
        EXPECT_EQ(prompter_.shown().back().title, "Alert");
        EXPECT_EQ(prompter_.shown().back().text + "\n", told.err.substr(7));
        EXPECT_EQ(window().shownReport(), report);
        EXPECT_EQ(ludmark::test::readVerifierLog(), log);
    }

    // The user's design differs from the built-in one in every way that
    // once mattered.
    ds.BWidthRed = 200;
    ds.code = 5;
    ds.Siz = 150.0;
    for (const std::string& path : {eps, qr}) {
        SCOPED_TRACE(path);
        const std::size_t shownBefore = prompter_.shown().size();
        press(path);
        EXPECT_EQ(prompter_.shown().size(), shownBefore + 1);  // the open panel alone
        QString printed = window().shownReport();
        printed.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        if (!printed.endsWith(QLatin1Char('\n'))) printed += QLatin1Char('\n');
        EXPECT_EQ(printed.toStdString(), command(path).out);
    }
    EXPECT_EQ(ds.BWidthRed, 200);
}

// The report's tables line up as the command line prints them: every line
// starts at the left edge, in a fixed-pitch font, so a column of characters
// (the S and B header over the rows of measurements) is one column on screen.
TEST_F(VerificationWindowTest, TheResultsLineUpAsTheCommandLinePrintsThem) {
    layout().showWindows();
    prompter_.answer(exportEan13());
    window().VerifyBarcode();
    window().show();
    TdwTextView* view = window().TestResults()->textView();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(window().shownReport().indexOf(QStringLiteral("    S       B")), -1)
        << "no table in the report";
    EXPECT_TRUE(QFontInfo(view->document()->defaultFont()).fixedPitch());
    const QTextDocument* document = view->document();
    int lines = 0;
    // Where each character column of the first line stands; every other line agrees.
    std::vector<double> columns;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        document->documentLayout()->blockBoundingRect(block);  // laid out now, not between events
        QTextLayout* layout = block.layout();
        if (block.text().isEmpty() || !layout || layout->lineCount() == 0) continue;
        ++lines;
        const QTextLine line = layout->lineAt(0);
        SCOPED_TRACE(block.text().toStdString());
        EXPECT_DOUBLE_EQ(line.cursorToX(0), 0.0) << "the line does not start at the left";
        for (int k = 0; k <= block.text().size(); ++k) {
            const double x = line.cursorToX(k);
            if (k >= static_cast<int>(columns.size()))
                columns.push_back(x);
            else
                EXPECT_NEAR(x, columns[static_cast<std::size_t>(k)], 0.01) << "column " << k;
        }
    }
    EXPECT_GT(lines, 10);
}

// The results open at the report's first line, scroll both ways, and a click
// places the caret (a drag selects) rather than selecting the whole report;
// the report cannot be edited.
TEST_F(VerificationWindowTest, TheResultsOpenAtTheTopAndSelectAsText) {
    layout().showWindows();
    const std::string eps = exportEan13();
    ASSERT_FALSE(eps.empty());
    prompter_.answer(eps);
    window().VerifyBarcode();
    window().show();
    TdwTextView* view = window().TestResults()->textView();
    ASSERT_NE(view, nullptr);
    // A long text is laid out in steps between events (more of them on a busy machine): wait
    // for the whole report to be laid out, so the scroll range is known.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->verticalScrollBar()->maximum() > 0; }, 30000));
    EXPECT_EQ(view->textCursor().position(), 0);
    EXPECT_EQ(view->verticalScrollBar()->value(), 0);
    EXPECT_EQ(view->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(view->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    // The report is longer than the field: there is something to scroll.
    EXPECT_GT(view->verticalScrollBar()->maximum(), 0);
    EXPECT_TRUE(view->isReadOnly());

    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(20, 8));
    QApplication::processEvents();
    EXPECT_FALSE(view->textCursor().hasSelection());
    const QString report = window().TestResults()->stringValue();
    QTest::keyClick(view, Qt::Key_X);
    QTest::keyClick(view, Qt::Key_Backspace);
    EXPECT_EQ(window().TestResults()->stringValue(), report);
    view->selectAll();
    EXPECT_EQ(view->textCursor().selectedText().size(), view->toPlainText().size());
}

// Opened from the Verify menu after a start, the window shows on its Results
// page what the verifier's log holds: the report the command wrote, byte for
// byte; nothing before any report; a report of Mac Roman bytes readably.  A
// log that is no report is never opened or changed, and the field says what
// stands there instead (its path with invisible characters escaped).
TEST_F(VerificationWindowTest, OpenedFromTheMenuItShowsWhatTheLogHolds) {
    const std::string eps = exportEan13();
    ASSERT_FALSE(eps.empty());
    const ludmark::test::CliRun printed = ludmark::test::runLudmark(dataHome(), {"verify", eps});
    ASSERT_EQ(printed.status, 0) << printed.err;
    const std::string report = ludmark::test::readVerifierLog();
    ASSERT_NE(report.find("PASS"), std::string::npos);
    const fs::path aside = dataHome() / "report.kept";
    fs::copy_file(verifierLogPath(), aside);
    const auto note = [](const fs::path& log, const std::string& what, bool kept) {
        return "The verifier log \"" + log.string() + "\"\r" + what + ".\r" +
               (kept
                    ? "Verify a file to write a new report.\r"
                    : "No new report can be kept there: Verify shows a file's report here, and Save keeps it "
                      "as a text file.\r");
    };
    const std::string largest = std::to_string(kLargestVerifierLog / 1000000) + "," +
                                std::to_string(kLargestVerifierLog / 1000 % 1000) + "," +
                                std::to_string(kLargestVerifierLog % 1000);
    ASSERT_EQ(largest, "4,194,304");

    struct Row {
        const char* name;
        const char* home;  // XDG_DATA_HOME under dataHome() ("": dataHome() itself)
        std::function<void(const fs::path& log)> make;
        bool noted;         // the page says what stands at the log's name
        std::string shown;  // the Results page ("" when empty), or what it says of the log
        std::function<bool(const fs::path& log)> leftAlone = [](const fs::path&) { return true; };
        bool kept = true;  // the next Verify writes a new report in its place
    } rows[] = {
        {"no report yet", "", [](const fs::path&) {}, false, ""},
        {"the command's report", "", [&](const fs::path& log) { fs::copy_file(aside, log); }, false, report},
        {"a report of Mac Roman bytes", "",
         [](const fs::path& log) {
             std::ofstream(log, std::ios::binary) << "Code Reads: A\x8a"
                                                     "B\rFAIL\r";
         },
         false,
         "Code Reads: A\xc3\xa4"
         "B\rFAIL\r"},
        {"a pipe", "", [](const fs::path& log) { ASSERT_EQ(::mkfifo(log.c_str(), 0600), 0); }, true,
         "is a pipe, not a report: it is left alone",
         [](const fs::path& log) { return fs::is_fifo(fs::symlink_status(log)); }},
        {"a folder", "", [](const fs::path& log) { fs::create_directories(log / "inside"); }, true,
         "is a folder, not a report: it is left alone",
         [](const fs::path& log) { return fs::exists(log / "inside"); }, false},
        {"a link to a report", "", [&](const fs::path& log) { fs::create_symlink(aside, log); }, true,
         "is a symbolic link, not a report: it is left alone",
         [&](const fs::path& log) { return fs::read_symlink(log) == aside; }},
        {"a link to a device", "", [](const fs::path& log) { fs::create_symlink("/dev/zero", log); }, true,
         "is a symbolic link, not a report: it is left alone",
         [](const fs::path& log) { return fs::read_symlink(log) == "/dev/zero"; }},
        {"a link to nothing", "", [](const fs::path& log) { fs::create_symlink("no-such-report", log); },
         true, "is a symbolic link, not a report: it is left alone",
         [](const fs::path& log) { return fs::is_symlink(log) && !fs::exists(log); }},
        {"one byte larger than any report", "",
         [](const fs::path& log) {
             std::ofstream(log, std::ios::binary) << "Code is EAN-GS1 13\r";
             fs::resize_file(log, kLargestVerifierLog + 1);
         },
         true, "holds 4,194,305 bytes, more than any report (at most " + largest + "): it is not shown",
         [](const fs::path& log) { return fs::file_size(log) == kLargestVerifierLog + 1; }},
        {"5 GB", "",
         [](const fs::path& log) {
             std::ofstream(log, std::ios::binary) << "Code is EAN-GS1 13\r";
             fs::resize_file(log, 5'000'000'000);
         },
         true, "holds 5,000,000,000 bytes, more than any report (at most " + largest + "): it is not shown"},
        {"its folder a file", "",
         [](const fs::path& log) {
             fs::remove_all(log.parent_path());
             std::ofstream(log.parent_path()) << "no folder";
         },
         true, "could not be read (Not a directory)", [](const fs::path&) { return true; }, false},
        {"a pipe in a folder named with a right-to-left override", "home\u202Eevil",
         [](const fs::path& log) { ASSERT_EQ(::mkfifo(log.c_str(), 0600), 0); }, true,
         "is a pipe, not a report: it is left alone"},
    };
    QAction* menuItem = delegate().menus().actionForTag(kVerificationTag);
    ASSERT_NE(menuItem, nullptr);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const fs::path home = *r.home ? dataHome() / r.home : dataHome();
        ::setenv("XDG_DATA_HOME", home.c_str(), 1);
        std::error_code ec;
        fs::remove_all(platform::verifierFolder(), ec);
        fs::create_directories(platform::verifierFolder());
        const fs::path log = verifierLogPath();
        ASSERT_NO_FATAL_FAILURE(r.make(log));
        window().close();
        menuItem->trigger();
        EXPECT_TRUE(window().isVisible());
        EXPECT_EQ(window().selectedTab(), kVerifyTab);
        std::string expected = r.shown;
        if (r.noted) {
            std::string shownPath = log.string();
            if (*r.home) shownPath.replace(shownPath.find("\u202E"), 3, "\\u{202E}");
            expected = note(shownPath, expected, r.kept);
        }
        EXPECT_EQ(window().shownReport().toStdString(), expected);
        QString lines = QString::fromStdString(expected);
        lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        EXPECT_EQ(window().TestResults()->stringValue(), lines);
        EXPECT_TRUE(r.leftAlone(log));
        fs::remove_all(log, ec);
    }
    ::setenv("XDG_DATA_HOME", dataHome().c_str(), 1);
}

}  // namespace
}  // namespace ludmark::windows
