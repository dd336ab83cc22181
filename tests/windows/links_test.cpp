// The application's menu actions and links: each opens what it names through
// the desktop (here a recording opener), never through a shell; a missing
// manual or help page is told; the addresses are the user's settings.
#include <gtest/gtest.h>

#include <QSettings>
#include <QTextBrowser>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "source_paths.h"
#include "tests/windows/windows_fixture.h"
#include "theme/theme_manager.h"
#include "windows/app_settings.h"

namespace ludmark::windows::test {
namespace {

namespace fs = std::filesystem;

// Points LUDMARK_RESOURCES at a folder of the test's own for its life.
class ResourcesFolder {
   public:
    // An absent folder is made here, so a test can name one that does not exist yet and get an
    // empty resources folder, as "empty" below does.
    explicit ResourcesFolder(const fs::path& folder) {
        // The old value is copied into a string before setenv runs, because the pointer getenv
        // returns may no longer be valid once the variable is changed.
        if (const char* old = std::getenv("LUDMARK_RESOURCES")) old_ = old;
        fs::create_directories(folder);
        ::setenv("LUDMARK_RESOURCES", folder.c_str(), 1);
    }
    // Puts the variable back as it was found: a former value is set again, even an empty one,
    // while a variable that was not set is removed rather than left empty.
    ~ResourcesFolder() {
        if (old_)
            ::setenv("LUDMARK_RESOURCES", old_->c_str(), 1);
        else
            ::unsetenv("LUDMARK_RESOURCES");
    }
    // A copy would restore the variable a second time, perhaps while another test's folder is in
    // force.
    ResourcesFolder(const ResourcesFolder&) = delete;
    ResourcesFolder& operator=(const ResourcesFolder&) = delete;

   private:
    // Empty means the variable was not set at all, which differs from holding an empty string.
    std::optional<std::string> old_;
};

// Adds settings and a stub manual to the shared fixture. The tests compare opened_, the URLs
// handed to the opener, and prompter_.shown(), the messages told; both grow through a test unless
// it clears them.
class Links : public WindowsFixture {
   protected:
    // The whole test program shares one configuration folder, so keys left by one test would
    // change the next one's addresses. The temporary QSettings writes the emptied file when it is
    // destroyed at the end of the statement.
    void TearDown() override {
        QSettings(userDefaultsPath(), QSettings::IniFormat).clear();
        WindowsFixture::TearDown();
    }
    // Writes one key to the user defaults file and syncs, so the value is on disk before the code
    // under test reads its settings.
    void setSetting(const char* key, const QString& value) {
        QSettings s(userDefaultsPath(), QSettings::IniFormat);
        s.setValue(QString::fromLatin1(key), value);
        s.sync();
    }
    // Makes a resources folder holding nothing but a stub manual and returns it for
    // ResourcesFolder. The stub has just a PDF header and end mark, since the tests need the file
    // to exist, not to be readable.
    fs::path manualFolder() {
        const fs::path folder = dataHome() / "resources";
        fs::create_directories(folder);
        std::ofstream(folder / "LudmarkManual.pdf") << "%PDF-1.4\n%%EOF\n";
        return folder;
    }
    QStringList openedTexts() const {
        QStringList texts;
        for (const QUrl& url : opened_) texts << url.toString();
        return texts;
    }
};

TEST_F(Links, MenuActionTags) {
    ResourcesFolder resources(manualFolder());
    // The expected text takes the same path through QUrl as the recorded URLs do, so both sides
    // are escaped alike.
    const QString manual =
        QUrl::fromLocalFile(QString::fromStdString((dataHome() / "resources" / "LudmarkManual.pdf").string()))
            .toString();
    struct Case {
        std::int32_t tag;
        QString opened;  // "" nothing
    };
    const Case cases[] = {
        {kManualTag, manual},
        {kSupportPageTag, QString::fromUtf8(kDefaultSupportPage)},
        {kHomePageTag, QString::fromUtf8(kDefaultHomePage)},
        {kSupportMailTag, QStringLiteral("mailto:support@tidewell-group.example")},
        {kSalesMailTag, QStringLiteral("mailto:sales@tidewell-group.example")},
        {10003, QString()},
        {kAboutTag, QString()},  // not one of MenuAction's
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // Emptied for each tag, so the comparison sees what this one action opened and not the
        // links of earlier rows.
        opened_.clear();
        delegate().MenuAction(c.tag);
        // An empty expected text must become an empty list: QStringList{c.opened} would be a list
        // of one empty string and would never equal "nothing opened".
        EXPECT_EQ(openedTexts(), c.opened.isEmpty() ? QStringList() : QStringList{c.opened});
    }
    // The standard Help command opens the manual too.
    opened_.clear();
    delegate().showHelp();
    EXPECT_EQ(openedTexts(), QStringList{manual});
    // Checked once after the whole table, so it also shows that the tags which open nothing raise
    // no message.
    EXPECT_TRUE(prompter_.shown().empty());
}

TEST_F(Links, HelpAndVerificationWindows) {
    delegate().MenuAction(kHelpWindowTag);
    EXPECT_TRUE(layout().helpWindow().isVisible());
    EXPECT_TRUE(
        layout().helpWindow().webView()->source().toString().endsWith(QStringLiteral("help/index.html")));

    // Results is selected first, so finding Verify selected afterwards proves that the menu action
    // switched the tab.
    layout().verificationWindow().loadVerifierWindow(kResultsTab);
    delegate().MenuAction(kVerificationTag);
    EXPECT_TRUE(layout().verificationWindow().isVisible());
    EXPECT_EQ(layout().verificationWindow().selectedTab(), kVerifyTab);
    EXPECT_TRUE(opened_.empty());
}

TEST_F(Links, MissingManualIsTold) {
    ResourcesFolder resources(dataHome() / "empty");
    // An empty resources folder does not rule out a manual found elsewhere; in that case there is
    // no missing manual to test.
    if (manualPath()) GTEST_SKIP() << "a manual lies beside the test program";
    delegate().MenuAction(kManualTag);
    EXPECT_TRUE(opened_.empty());
    ASSERT_EQ(prompter_.shown().size(), 1u);
    EXPECT_NE(prompter_.shown()[0].text.find("LudmarkManual.pdf"), std::string::npos);
}

// No program takes PDF files: the manual's place is said instead of nothing.
TEST_F(Links, AManualNothingCanOpenIsShownWhereItIs) {
    ResourcesFolder resources(manualFolder());
    // Returning false stands for a desktop with no program for the URL. The URL is still recorded,
    // which shows that opening was tried before the user was told.
    delegate().setUrlOpener([this](const QUrl& url) {
        opened_.push_back(url);
        return false;
    });
    delegate().MenuAction(kManualTag);
    ASSERT_EQ(opened_.size(), 1u);
    ASSERT_EQ(prompter_.shown().size(), 1u);
    const std::string where = (dataHome() / "resources" / "LudmarkManual.pdf").string();
    EXPECT_NE(prompter_.shown()[0].text.find(where), std::string::npos) << prompter_.shown()[0].text;
    EXPECT_NE(prompter_.shown()[0].text.find("PDF"), std::string::npos);
}

// Nothing takes a link (no browser, no mail program): each item says what
// was to open and that no program for it was found, instead of nothing.
TEST_F(Links, ALinkNothingCanOpenIsTold) {
    delegate().setUrlOpener([this](const QUrl& url) {
        opened_.push_back(url);
        return false;
    });
    struct Case {
        const char* name;
        std::function<void()> choose;
        std::vector<std::string> told;  // each in the one message
    };
    const std::vector<Case> cases = {
        {"support page",
         [this] { delegate().MenuAction(kSupportPageTag); },
         {"No web browser was found", "support page", kDefaultSupportPage}},
        {"home page",
         [this] { delegate().MenuAction(kHomePageTag); },
         {"No web browser was found", "home page", kDefaultHomePage}},
        {"support mail",
         [this] { delegate().MenuAction(kSupportMailTag); },
         {"No mail program was found", "technical-support", kDefaultSupportMail}},
        {"sales mail",
         [this] { delegate().MenuAction(kSalesMailTag); },
         {"No mail program was found", "sales", kDefaultSalesMail}},
        {"a help page's link",
         [this] { delegate().openLink(QUrl(QStringLiteral("https://example.org/guide"))); },
         {"No web browser was found", "https://example.org/guide"}},
        {"a help page's mail link",
         [this] { delegate().openLink(QUrl(QStringLiteral("mailto:orders@example.org"))); },
         {"No mail program was found", "orders@example.org"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        opened_.clear();
        // Messages pile up over the table while opened_ is cleared, so each row counts from here:
        // the first expects 0 + 1 messages, the second 1 + 1.
        const std::size_t before = prompter_.shown().size();
        c.choose();
        EXPECT_EQ(opened_.size(), 1u) << "it was offered to the desktop first";
        ASSERT_EQ(prompter_.shown().size(), before + 1);
        const std::string& text = prompter_.shown().back().text;
        for (const std::string& part : c.told) EXPECT_NE(text.find(part), std::string::npos) << text;
    }
    // A link the help page may not open is refused without a word, as before.
    const std::size_t before = prompter_.shown().size();
    delegate().openLink(QUrl(QStringLiteral("file:///etc/passwd")));
    EXPECT_EQ(prompter_.shown().size(), before);
}

// An address in the settings that no item could open is told with the key to mend.
TEST_F(Links, AnAddressThatIsNoneIsTold) {
    setSetting("HomePage", QStringLiteral("javascript:alert(1)"));
    // The text after the question mark would add a recipient to the mail, so the value is refused
    // as an address although it begins with a valid one.
    setSetting("SalesMail", QStringLiteral("a@example.org?bcc=b@example.org"));
    delegate().MenuAction(kHomePageTag);
    delegate().MenuAction(kSalesMailTag);
    EXPECT_TRUE(opened_.empty());
    // Messages stand in the order of the actions, HomePage at 0 and SalesMail at 1; the assertion
    // stops the test before a missing one is indexed.
    ASSERT_EQ(prompter_.shown().size(), 2u);
    EXPECT_NE(prompter_.shown()[0].text.find("javascript:alert(1)"), std::string::npos);
    EXPECT_NE(prompter_.shown()[0].text.find("HomePage"), std::string::npos);
    EXPECT_NE(prompter_.shown()[1].text.find("SalesMail"), std::string::npos);
}

TEST_F(Links, LinkFunctions) {
    ResourcesFolder resources(manualFolder());
    // The help page is expected from the source resources even though LUDMARK_RESOURCES now names
    // a folder that holds the manual alone.
    const QString help =
        QUrl::fromLocalFile(QStringLiteral(LUDMARK_SOURCE_RESOURCES "/help/index.html")).toString();
    // The space in the name shows that the path is passed on whole, where a shell would split it
    // in two.
    const fs::path file = dataHome() / "a file.pdf";
    std::ofstream(file) << "x";
    struct Case {
        const char* name;
        std::function<void()> call;
        QStringList opened;
    };
    // The second argument of launchWeb decides the target: 1 opens the given address, 0 ignores it
    // and opens the help page. launchMail adds mailto: to a bare address and does not double one
    // already there.
    const std::vector<Case> cases = {
        {"web page", [] { launchWeb("https://example.org/a?b=1", 1); }, {"https://example.org/a?b=1"}},
        {"help page", [] { launchWeb("https://example.org/", 0); }, {help}},
        {"not a web page", [] { launchWeb("file:///etc/passwd", 1); }, {}},
        {"a command is no page", [] { launchWeb("sh -c 'rm -rf ~'", 1); }, {}},
        {"file",
         [&] { launchPreview(file.c_str(), 1); },
         {QUrl::fromLocalFile(QString::fromStdString(file.string())).toString()}},
        {"mail", [] { launchMail("mailto:orders@example.org"); }, {"mailto:orders@example.org"}},
        {"bare mail address", [] { launchMail("orders@example.org"); }, {"mailto:orders@example.org"}},
        {"mail with headers", [] { launchMail("a@example.org?bcc=b@example.org"); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        opened_.clear();
        c.call();
        EXPECT_EQ(openedTexts(), c.opened);
    }
}

TEST_F(Links, AddressesAreSettings) {
    setSetting("SupportPage", QStringLiteral("https://support.example.org/ludmark"));
    setSetting("SalesMail", QStringLiteral("buy@example.org"));
    setSetting("HomePage", QStringLiteral("javascript:alert(1)"));
    delegate().MenuAction(kSupportPageTag);
    delegate().MenuAction(kSalesMailTag);
    delegate().MenuAction(kHomePageTag);
    // Three actions but two links: the javascript: home page is refused and adds nothing to the
    // list.
    EXPECT_EQ(openedTexts(), (QStringList{"https://support.example.org/ludmark", "mailto:buy@example.org"}));
}

TEST_F(Links, ColourLookUpSettingsWithTheEnvironmentOver) {
    setSetting("ColourServer", QStringLiteral("https://colours.example.org/lookup"));
    setSetting("ColourServerPlainHttp", QStringLiteral("true"));
    setSetting("ColourTimeout", QStringLiteral("12.5"));
    ColourLookUpSettings s = colourLookUpSettings();
    EXPECT_EQ(s.server, "https://colours.example.org/lookup");
    EXPECT_TRUE(s.allowPlainHttp);
    EXPECT_DOUBLE_EQ(s.timeoutSeconds, 12.5);

    // A negative timeout is not taken, so the last check expects 60 seconds, neither -3 nor the
    // earlier 12.5.
    setSetting("ColourTimeout", QStringLiteral("-3"));
    ::setenv("LUDMARK_COLOUR_SERVER", "http://127.0.0.1:8080", 1);
    ::setenv("LUDMARK_COLOUR_SERVER_PLAIN_HTTP", "0", 1);
    // The result is held in s before the variables are removed, so they are gone before any check
    // runs. The "0" in the environment wins over the "true" still in the settings file.
    s = colourLookUpSettings();
    ::unsetenv("LUDMARK_COLOUR_SERVER");
    ::unsetenv("LUDMARK_COLOUR_SERVER_PLAIN_HTTP");
    EXPECT_EQ(s.server, "http://127.0.0.1:8080");
    EXPECT_FALSE(s.allowPlainHttp);
    EXPECT_DOUBLE_EQ(s.timeoutSeconds, 60.0);
}

TEST_F(Links, ThemeMenu) {
    ThemeManager& themes = ThemeManager::sharedManager();
    // A known starting choice, so that the cancelled panel below can be seen to leave it alone.
    themes.setTheme("Dark");
    // An empty path is how the chooser reports a cancelled panel.
    delegate().setThemeFileChooser([] { return QString(); });
    delegate().ThemeMenuAction(QStringLiteral("Custom"));
    EXPECT_EQ(themes.savedChoice(), std::optional<std::string>("res://Dark"))
        << "a cancelled panel changes nothing";

    const fs::path file = fs::path(LUDMARK_THEMES_DIR) / "Light.LMKTheme";
    delegate().setThemeFileChooser([&] { return QString::fromStdString(file.string()); });
    delegate().ThemeMenuAction(QStringLiteral("Custom"));
    EXPECT_EQ(themes.savedChoice(), std::optional<std::string>(file.string()));

    delegate().ThemeMenuAction(QStringLiteral("Dark"));
    EXPECT_EQ(themes.savedChoice(), std::optional<std::string>("res://Dark"));
}

}  // namespace
}  // namespace ludmark::windows::test
