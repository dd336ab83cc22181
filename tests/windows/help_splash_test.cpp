// The help window's show-at-start box and links, and the splash window.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QFile>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "production/settings_file.h"
#include "symbology/core/design_state.h"
#include "test_paths.h"
#include "tests/support/files.h"
#include "tests/windows/windows_fixture.h"
#include "theme/button_cell.h"
#include "theme/checkbox_cell.h"
#include "theme/text_field_cell.h"
#include "theme/theme_values.h"

namespace ludmark::windows::test {
namespace {

namespace fs = std::filesystem;

// Works on the layout's one help window. The box and `iBrow` run opposite ways: ticked means 0,
// cleared means 1. Tests therefore check the widget, the `ds` field in memory and, through
// `savedIBrow`, the file on disk.
class Help : public WindowsFixture {
   protected:
    WebViewWindow& help() { return layout().helpWindow(); }
    // iBrow as the settings file holds it now.
    int savedIBrow() {
        SettingsRecord record;
        SettingsLayout kind;
        // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function returning void.
        // After a failed parse the test goes on with whatever `record` then holds.
        EXPECT_TRUE(parseSettings(ludmark::test::slurpFile(settingsFilePath()), record, kind));
        return record.iBrow;
    }
};

TEST_F(Help, TheBoxIsSavedAtOnce) {
    delegate().loadWebWindow();
    ASSERT_TRUE(help().textField()->isChecked());
    // `click()` toggles the box and emits its clicked signal as a user's press would.
    help().textField()->click();  // off: no help at the next start
    EXPECT_EQ(ds.iBrow, 1);
    EXPECT_EQ(savedIBrow(), 1) << "saved before any quit";
    help().textField()->click();
    EXPECT_EQ(ds.iBrow, 0);
    EXPECT_EQ(savedIBrow(), 0);
}

TEST_F(Help, APageSetsTheBoxFromTheSettings) {
    const QUrl page = QUrl::fromLocalFile(*helpPagePath());
    // 1 comes first, so the second pass has to tick a box that the first one left clear.
    for (int iBrow : {1, 0}) {
        SCOPED_TRACE(iBrow);
        ds.iBrow = iBrow;
        help().loadWebPage(page);
        EXPECT_EQ(help().textField()->isChecked(), iBrow == 0);
    }
    // `iBrow` is still 0 from the last pass, so clearing the box here puts it out of step with the
    // setting; `changeState` has to tick it again.
    help().textField()->setChecked(false);
    help().changeState();
    EXPECT_TRUE(help().textField()->isChecked());
    EXPECT_EQ(help().titleBar()->text(), QStringLiteral("Ludmark Help"));
}

TEST_F(Help, LinksBetweenPagesStayWebLinksLeave) {
    delegate().loadWebWindow();
    QTextBrowser* view = help().webView();
    // A relative link, to be resolved against the page now shown.
    help().followLink(QUrl(QStringLiteral("command-line.html")));
    EXPECT_TRUE(view->source().toString().endsWith(QStringLiteral("help/command-line.html")));
    EXPECT_TRUE(opened_.empty());

    const QUrl page = view->source();
    help().followLink(QUrl(QStringLiteral("https://www.gs1.org/standards")));
    // A page that does not exist must neither replace the current one nor be handed outside: the
    // single entry in `opened_` is the web link.
    help().followLink(QUrl(QStringLiteral("missing-page.html")));
    EXPECT_EQ(view->source(), page);
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0], QUrl(QStringLiteral("https://www.gs1.org/standards")));
}

TEST_F(Help, CloseButtonClosesIt) {
    delegate().loadWebWindow();
    ASSERT_TRUE(help().isVisible());
    QTest::mouseClick(help().closeButton(), Qt::LeftButton);
    EXPECT_FALSE(help().isVisible());
    // Closing the help window must not end the program.
    EXPECT_EQ(terminated_, 0);
}

Rgba rgbaOf(QColor c) {
    return {static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
            static_cast<std::uint8_t>(c.blue()), 255};
}

double contrast(QColor a, QColor b) {
    return contrastRatio(rgbaOf(a), rgbaOf(b));
}

// The pixel of `area` that stands out most from `background` (the core of a
// glyph's stroke, where no smoothing blends it).
QColor strongest(const QImage& image, QRect area, QColor background) {
    QColor best = background;
    // Clip to the image, since `pixelColor` is only valid inside it. If nothing is left, the loops
    // do not run and `background` comes back, which has no contrast with itself and so fails the
    // caller's check.
    area &= image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (const QColor c = image.pixelColor(x, y); contrast(c, background) > contrast(best, background))
                best = c;
    return best;
}

// Where a word of the page is drawn, in the viewport.
QRect wordRect(QTextBrowser& view, const QString& word) {
    // The found cursor stands at the end of the word with the word selected. A copy moved to the
    // selection's start gives the other edge, and the union of both caret rectangles covers the
    // word as long as it stays on one line.
    const QTextCursor found = view.document()->find(word);
    QTextCursor start = found;
    start.setPosition(found.selectionStart());
    return view.cursorRect(start).united(view.cursorRect(found));
}

// The page as drawn, in both themes: text and links stand out from it by
// 4.5:1, its edge from the window and the scroll handle from its groove by
// 3:1.  Links were #0000FF on #1C1C1E (about 2:1) in Dark, and the handle
// near-white on white in Light.
TEST_F(Help, ThePageIsReadableInBothThemes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("page.html"));
    {
        // The inner block closes the file, and so flushes it, before the page is loaded.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(
            "<html><body style=\"font-size: 24pt\"><p><b>MMMMMM</b> "
            "<a href=\"https://example.org/\"><b>WWWWWW</b></a></p>");
        // Enough paragraphs to overflow the view, so that the scroll bar checked below is visible.
        for (int i = 0; i < 60; ++i) out.write("<p>a line that makes the page scroll</p>");
        out.write("</body></html>");
    }
    help().loadWebPage(QUrl::fromLocalFile(file));
    help().showWindow();
    QTextBrowser& view = *help().webView();
    for (const char* theme : {"Dark", "Light"}) {
        SCOPED_TRACE(theme);
        ThemeManager::sharedManager().setTheme(theme);
        // Both words are in the first paragraph, and the handle is sampled near the top of its
        // groove, so the page must be at its start.
        view.verticalScrollBar()->setValue(0);
        const QImage shot = view.viewport()->grab().toImage();
        const QColor page = shot.pixelColor(1, 1);  // the document's margin

        const QColor text = strongest(shot, wordRect(view, QStringLiteral("MMMMMM")), page);
        EXPECT_GE(contrast(text, page), kTextContrast) << text.name().toStdString();
        const QColor link = strongest(shot, wordRect(view, QStringLiteral("WWWWWW")), page);
        EXPECT_GE(contrast(link, page), kTextContrast) << link.name().toStdString();
        // Compared by name, that is as #RRGGBB: the core pixel must have exactly the link colour,
        // not just enough contrast.
        EXPECT_EQ(link.name().toStdString(), help().linkColour().name().toStdString());
        EXPECT_NE(link, text) << "a link looks like the text around it";

        // The whole window this time, because the pixel outside the edge belongs to the window and
        // not to the view. `geometry()` is relative to the view's parent and is used here as
        // window coordinates.
        const QImage window = help().grab().toImage();
        const QRect g = view.geometry();
        const QColor edge = window.pixelColor(g.left(), g.center().y());
        const QColor outside = window.pixelColor(g.left() - 2, g.center().y());
        EXPECT_GE(contrast(edge, outside), kControlContrast)
            << edge.name().toStdString() << " on " << outside.name().toStdString();

        QScrollBar& bar = *view.verticalScrollBar();
        ASSERT_TRUE(bar.isVisible());
        const QImage barShot = bar.grab().toImage();
        // With the page at its top, 12 pixels down lies on the handle, while 3 pixels from the
        // bottom is bare groove.
        const QColor handle = barShot.pixelColor(barShot.width() / 2, 12);
        const QColor groove = barShot.pixelColor(barShot.width() / 2, barShot.height() - 3);
        EXPECT_EQ(groove.name().toStdString(), page.name().toStdString());
        EXPECT_GE(contrast(handle, groove), kControlContrast)
            << handle.name().toStdString() << " on " << groove.name().toStdString();
    }
    // The default theme again: a later test of the same run starts with it.
    ThemeManager::sharedManager().setTheme("Dark");
}

// Every terminal example of the help pages works as written, typed line by
// line into a fresh folder by a user with no saved design: each command ends
// with status 0 (the first once needed a folder "out" that a fresh folder
// has not).
TEST_F(Help, EveryTerminalExampleWorksInAFreshFolder) {
    const std::optional<QString> index = helpPagePath();
    ASSERT_TRUE(index);
    const fs::path pages = fs::path(index->toStdString()).parent_path();
    // `ludmark` in the examples is the program built here.
    const fs::path bin = dataHome() / "bin";
    fs::create_directories(bin);
    fs::create_symlink(LUDMARK_BINARY, bin / "ludmark");
    // Numbers the fresh folders, and at the end shows that some example was found; without that
    // check, pages with no match would pass.
    int examples = 0;
    for (const auto& entry : fs::directory_iterator(pages)) {
        if (entry.path().extension() != ".html") continue;
        const std::string html = ludmark::test::slurpFile(entry.path());
        for (std::size_t at = html.find("<pre>"); at != std::string::npos; at = html.find("<pre>", at)) {
            const std::size_t end = html.find("</pre>", at);
            ASSERT_NE(end, std::string::npos) << entry.path();
            // Skips the 5 characters of the opening tag: for "<pre>ls</pre>", `at` is 0 and `end`
            // is 7, so 2 characters from position 5 give "ls".
            QString block = QString::fromStdString(html.substr(at + 5, end - at - 5));
            at = end;
            // The ampersand goes last: "&amp;lt;" must become "&lt;", and replacing it first would
            // turn that into "<".
            block.replace(QStringLiteral("&quot;"), QStringLiteral("\""))
                .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
                .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
                .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
            // One folder for each block, not each line, so a later line can use files an earlier
            // one made. Each line still gets its own shell, so a `cd` or a variable does not carry
            // over.
            const fs::path fresh = dataHome() / ("fresh" + std::to_string(examples++));
            fs::create_directories(fresh / "data");
            fs::create_directories(fresh / "config");
            fs::create_directories(fresh / "here");
            for (const QString& line : block.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                SCOPED_TRACE(entry.path().filename().string() + ": " + line.toStdString());
                // The `bin` folder leads PATH, so the linked program wins over an installed one.
                // Output goes beside "here", not into it, and is overwritten by each line; input
                // is /dev/null, so a command that reads it gets end of file instead of waiting.
                const std::string command =
                    "cd " + ludmark::test::shellQuote((fresh / "here").string()) +
                    " && PATH=" + ludmark::test::shellQuote(bin.string()) +
                    ":\"$PATH\" XDG_DATA_HOME=" + ludmark::test::shellQuote((fresh / "data").string()) +
                    " XDG_CONFIG_HOME=" + ludmark::test::shellQuote((fresh / "config").string()) + " " +
                    std::string(ludmark::test::kRunBound) + "bash -c " +
                    ludmark::test::shellQuote(line.toStdString()) + " >" +
                    ludmark::test::shellQuote((fresh / "out.txt").string()) + " 2>&1 </dev/null";
                const int rc = std::system(command.c_str());
                // `std::system` returns a wait status, so the exit code counts only after a normal
                // exit; otherwise the message shows -1.
                EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0)
                    << "status " << (WIFEXITED(rc) ? WEXITSTATUS(rc) : -1) << ": "
                    << ludmark::test::slurpFile(fresh / "out.txt");
            }
        }
    }
    EXPECT_GT(examples, 0);
}

TEST_F(Help, SplashShowsTheVersionAndAClickClosesIt) {
    SplashWindow& splash = layout().splashWindow();
    EXPECT_EQ(splash.VersionLabel()->text(), QStringLiteral("Version: " LUDMARK_VERSION));
    splash.showSplash();
    ASSERT_TRUE(splash.isVisible());
    QTest::mouseClick(&splash, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_FALSE(splash.isVisible());
    // Over a label too.
    splash.showSplash();
    // The click is sent to the label itself, so the splash closes only if the label does not keep
    // it.
    QTest::mouseClick(splash.VersionLabel(), Qt::LeftButton);
    EXPECT_FALSE(splash.isVisible());
}

}  // namespace
}  // namespace ludmark::windows::test
