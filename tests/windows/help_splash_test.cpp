// The help window's show-at-start box and links, and the splash window.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <filesystem>

#include "production/settings_file.h"
#include "symbology/core/design_state.h"
#include "tests/support/files.h"
#include "tests/windows/windows_fixture.h"
#include "theme/button_cell.h"
#include "theme/checkbox_cell.h"
#include "theme/text_field_cell.h"

namespace ludmark::windows::test {
namespace {

namespace fs = std::filesystem;

class Help : public WindowsFixture {
   protected:
    WebViewWindow& help() { return layout().helpWindow(); }
    // iBrow as the settings file holds it now.
    int savedIBrow() {
        SettingsRecord record;
        SettingsLayout kind;
        EXPECT_TRUE(parseSettings(ludmark::test::slurpFile(settingsFilePath()), record, kind));
        return record.iBrow;
    }
};

TEST_F(Help, TheBoxIsSavedAtOnce) {
    delegate().loadWebWindow();
    ASSERT_TRUE(help().textField()->isChecked());
    help().textField()->click();  // off: no help at the next start
    EXPECT_EQ(ds.iBrow, 1);
    EXPECT_EQ(savedIBrow(), 1) << "saved before any quit";
    help().textField()->click();
    EXPECT_EQ(ds.iBrow, 0);
    EXPECT_EQ(savedIBrow(), 0);
}

TEST_F(Help, APageSetsTheBoxFromTheSettings) {
    const QUrl page = QUrl::fromLocalFile(*helpPagePath());
    for (int iBrow : {1, 0}) {
        SCOPED_TRACE(iBrow);
        ds.iBrow = iBrow;
        help().loadWebPage(page);
        EXPECT_EQ(help().textField()->isChecked(), iBrow == 0);
    }
    help().textField()->setChecked(false);
    help().changeState();
    EXPECT_TRUE(help().textField()->isChecked());
    EXPECT_EQ(help().titleBar()->text(), QStringLiteral("Ludmark Help"));
}

TEST_F(Help, LinksBetweenPagesStayWebLinksLeave) {
    delegate().loadWebWindow();
    QTextBrowser* view = help().webView();
    help().followLink(QUrl(QStringLiteral("command-line.html")));
    EXPECT_TRUE(view->source().toString().endsWith(QStringLiteral("help/command-line.html")));
    EXPECT_TRUE(opened_.empty());

    const QUrl page = view->source();
    help().followLink(QUrl(QStringLiteral("https://www.gs1.org/standards")));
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
    EXPECT_EQ(terminated_, 0);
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
    QTest::mouseClick(splash.VersionLabel(), Qt::LeftButton);
    EXPECT_FALSE(splash.isVisible());
}

}  // namespace
}  // namespace ludmark::windows::test
