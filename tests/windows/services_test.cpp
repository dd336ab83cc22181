// The Qt back ends the windows install (clipboard, numbers in the C locale),
// the address checks of the settings, and the main window's frame.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <clocale>

#include "platform/clipboard.h"
#include "production/answer_sheet.h"
#include "production/batch_run.h"
#include "render/build_cycle.h"
#include "shell/output_window.h"
#include "shell/toolbox.h"
#include "tests/windows/windows_fixture.h"
#include "theme/text_field_cell.h"
#include "verify/verification_run.h"
#include "windows/app_settings.h"
#include "windows/application.h"
#include "windows/layout_table.h"
#include "windows/qt_clipboard.h"

namespace ludmark::windows::test {
namespace {

// The plain text is checked against the styled source in two respects: the carriage return between
// lines becomes a newline, and the two UTF-8 bytes C2 A3 become the single character U+00A3.
TEST(Clipboard, GlyphTextAndRichText) {
    platform::StyledText styled;
    styled.text = "AB\rC\xC2\xA3";  // two lines; the second ends in a pound sign
    styled.fontName = "LudmarkAB";
    styled.pointSize = 24;
    // The caller owns the item that clipboardItem returns, so the unique_ptr frees it here.
    std::unique_ptr<QMimeData> item(clipboardItem(styled));
    EXPECT_EQ(item->text(), QStringLiteral("AB\nC\u00A3"));
    const std::string rtf = platform::richTextOf(styled);
    // Both MIME types must carry the same bytes as richTextOf, so a program that asks for either
    // one gets the same rich text.
    EXPECT_EQ(item->data(QStringLiteral("text/rtf")).toStdString(), rtf);
    EXPECT_EQ(item->data(QStringLiteral("application/rtf")).toStdString(), rtf);

    QtClipboard board;
    board.replaceWith(styled);
    // The clipboard owns this data, so the pointer is only borrowed and must not be deleted. It is
    // checked for null before use because the text is read through it.
    const QMimeData* held = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->text(), QStringLiteral("AB\nC\u00A3"));
}

// Every seam is the windows' while they live and the headless default after:
// nothing points at a window that has gone.
TEST(Services, InstalledWhileTheWindowsLive) {
    // These addresses are taken before a WindowLayout exists, so they identify the defaults. The
    // checks after the block compare against them by identity, which would prove nothing if a
    // layout were already alive here.
    platform::Prompter* headlessPrompter = &platform::prompter();
    ludmark::ProgressGauge* headlessGauge = &progressGauge();
    BuildActions* defaultBuild = &buildActions();
    AnswerActions* defaultAnswers = &answerActions();
    VerifierServices* defaultVerifier = &verifierServices();
    MenuBar* emptyBar = &mainMenu();
    ludmark::OutputWindow* defaultOutput = &outputWindow();
    EXPECT_EQ(platform::clipboard(), nullptr);
    {
        // The layout lives only inside this block. Its destructor runs at the closing brace, so
        // the checks below it see the seams after the windows have gone.
        WindowLayout layout;
        EXPECT_NE(platform::clipboard(), nullptr);
        EXPECT_EQ(&platform::prompter(), &layout.services().prompter());
        EXPECT_EQ(&platform::controls(), &layout.services().controls());
        EXPECT_EQ(&mainMenu(), &layout.delegate().mainMenu());
        EXPECT_NE(&progressGauge(), headlessGauge);
        // Generate's runs are production's; the coupon form is the window's.
        EXPECT_NE(dynamic_cast<WindowBuildActions*>(&buildActions()), nullptr);
        // The core is given the object behind seam(), not the window itself, so that is the
        // address to compare.
        EXPECT_EQ(&outputWindow(), &layout.outputWindow().seam());
        EXPECT_NE(&answerActions(), defaultAnswers);
        EXPECT_NE(&verifierServices(), defaultVerifier);
    }
    EXPECT_EQ(platform::clipboard(), nullptr);
    EXPECT_EQ(&platform::prompter(), headlessPrompter);
    EXPECT_EQ(&progressGauge(), headlessGauge);
    EXPECT_EQ(&buildActions(), defaultBuild);
    EXPECT_EQ(&answerActions(), defaultAnswers);
    EXPECT_EQ(&verifierServices(), defaultVerifier);
    EXPECT_EQ(&mainMenu(), emptyBar);
    EXPECT_EQ(&outputWindow(), defaultOutput);
}

// Each address goes through both functions, which also shows that a web address is refused as mail
// and a mail address as web. Spaces around an address are dropped, a bare mail address gains the
// mailto: scheme, and a query or a second @ makes it refused.
TEST(Settings, OnlyWebAndMailAddressesOpen) {
    struct Case {
        const char* address;
        const char* web;   // "" refused
        const char* mail;  // "" refused
    };
    const Case cases[] = {
        {"https://example.org/support", "https://example.org/support", ""},
        {" http://example.org ", "http://example.org", ""},
        {"file:///etc/passwd", "", ""},
        {"javascript:alert(1)", "", ""},
        {"example.org", "", ""},
        {"", "", ""},
        {"help@example.org", "", "mailto:help@example.org"},
        {"mailto:help@example.org", "", "mailto:help@example.org"},
        {"help@example.org?cc=x@example.org", "", ""},
        {"a@b@example.org", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        const QUrl web = webUrl(QString::fromUtf8(c.address));
        const QUrl mail = mailUrl(QString::fromUtf8(c.address));
        // Refusal is an invalid QUrl. Turning it into an empty string lets one comparison cover
        // accepted and refused rows alike.
        EXPECT_EQ(web.isValid() ? web.toString() : QString(), QString::fromUtf8(c.web));
        EXPECT_EQ(mail.isValid() ? mail.toString() : QString(), QString::fromUtf8(c.mail));
    }
}

// Qt sets the user's locale when the application is made; numbers in files
// must not follow it.
TEST(Locale, NumbersStayInTheCLocale) {
    const char* comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    if (comma == nullptr) GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
    // This proves the comma is in force first. Without it the checks below could pass even if
    // initialiseApplication changed nothing.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    initialiseApplication(*qApp);
    EXPECT_STREQ(std::localeconv()->decimal_point, ".");
    char text[32];
    // snprintf takes its decimal point from the process-wide LC_NUMERIC, so under the German
    // locale 10.5 would print as "10,50".
    std::snprintf(text, sizeof text, "%.2f", 10.5);
    EXPECT_STREQ(text, "10.50");
}

class MainFrame : public WindowsFixture {};

TEST_F(MainFrame, CollapsesToTheBarAndBack) {
    MainWindow& main = layout().mainWindow();
    layout().showWindows();
    EXPECT_EQ(main.size(), QSize(kMainWidth, kMainHeight));
    // Read once the windows are shown, so both later comparisons use the place the frame really
    // had. Collapsing may change only the width.
    const QPoint corner = main.pos();
    main.titleBar()->clickReleased(2);  // a double click on the side title bar
    EXPECT_EQ(main.size(), QSize(kCollapsedWidth, kMainHeight));
    EXPECT_TRUE(main.isCollapsed());
    EXPECT_EQ(main.pos(), corner);
    main.titleBar()->clickReleased(2);
    EXPECT_EQ(main.size(), QSize(kMainWidth, kMainHeight));
    EXPECT_EQ(main.pos(), corner);
    // The frame is expanded again by now, so a single click that wrongly toggled it would show up
    // as collapsed.
    main.titleBar()->clickReleased(1);  // a single click does nothing
    EXPECT_FALSE(main.isCollapsed());
}

// A themed control registered by its item number is what the core's field
// operations reach.
TEST_F(MainFrame, ControlsReachTheCoreByNumber) {
    const platform::ItemEntry& entry = platform::itemTable().front();
    // The label has a parent but lives on the stack. It is destroyed at the end of the test body
    // and leaves its parent then, so Qt does not delete it a second time.
    TDWLabel label(QString(), layout().mainWindow().paneArea());
    // Registration can fail, and the steps below need the number to lead to this label, so the
    // test stops here if it does.
    ASSERT_TRUE(label.slot().registerAs(entry.number));
    TESetText("4006381333931", 0, static_cast<std::int32_t>(entry.number));
    EXPECT_EQ(label.text(), QStringLiteral("4006381333931"));
    EXPECT_EQ(getField(entry.number), &label.control());
}

// The bar takes the first kCollapsedWidth pixels and the pane area the rest of kMainWidth, with no
// gap or overlap. Collapsing to kCollapsedWidth therefore leaves exactly the bar in view, so the
// two widths must change together.
TEST_F(MainFrame, PaneAreaBesideTheBar) {
    MainWindow& main = layout().mainWindow();
    EXPECT_EQ(main.titleBar()->geometry(), QRect(0, 0, kCollapsedWidth, kMainHeight));
    EXPECT_EQ(main.paneArea()->geometry(),
              QRect(kCollapsedWidth, 0, kMainWidth - kCollapsedWidth, kMainHeight));
    EXPECT_EQ(main.menuButton()->parentWidget(), main.titleBar());
}

}  // namespace
}  // namespace ludmark::windows::test
