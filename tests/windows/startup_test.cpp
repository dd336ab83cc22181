// Start-up and quit: the order of the steps, the help window at a first
// start, the settings written at quit, and the keys that reset the settings.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "production/settings_file.h"
#include "symbology/core/design_state.h"
#include "tests/support/files.h"
#include "tests/windows/windows_fixture.h"

namespace ludmark::windows::test {
namespace {

namespace fs = std::filesystem;

// The program's own steps, each logged before it runs.
class LoggedSteps final : public StartUpSteps {
   public:
    // Entries keep the order of the calls, and the test compares the whole vector, so a missing,
    // extra or swapped step fails alike.
    std::vector<std::string> log;

    void resetBarcodeDefaults() override {
        log.push_back("reset");
        // Forwarding to the base keeps the start-up real: the later steps act on the state that
        // the earlier ones leave.
        StartUpSteps::resetBarcodeDefaults();
    }
    void installMenus(MenuBar& bar) override {
        log.push_back("menus");
        StartUpSteps::installMenus(bar);
    }
    bool modifierHeld() override {
        log.push_back("modifiers");
        return StartUpSteps::modifierHeld();
    }
    void loadSettings(bool reset) override {
        // The argument goes into the text, so one comparison checks both that the step ran and
        // whether it was told to reset.
        log.push_back(reset ? "settings (reset)" : "settings");
        StartUpSteps::loadSettings(reset);
    }
    void showHelp(AppDelegate& delegate) override {
        log.push_back("help");
        StartUpSteps::showHelp(delegate);
    }
};

// A settings file whose record switches the help window off.
void saveWithHelpOff() {
    // The 1 goes to disk and is then wiped from memory, so a later start that finds ds.iBrow at 1
    // can only have read it from the file.
    ds.iBrow = 1;
    // A failed ASSERT returns from this helper only: the calling test runs on, with the design
    // state not reset.
    ASSERT_TRUE(saveDefaultSettings());
    resetDesignStateToStartValues();
}

class StartUp : public WindowsFixture {
   protected:
    // Both delegate calls get the same steps object, so one log spans the two phases. A test must
    // put its settings file and held keys in place before calling this.
    void start(StartUpSteps& steps) {
        delegate().awakeFromNib(steps);
        delegate().applicationDidFinishLaunching(steps);
    }
    bool helpShown() { return layout().helpWindow().isVisible(); }
    fs::path settingsFile() const { return settingsFilePath(); }
};

TEST_F(StartUp, StepsRunInOrder) {
    struct Case {
        const char* name;
        bool helpOff;
        unsigned keys;
        std::vector<std::string> expected;
    };
    // The Shift case saves the help switch as off and still expects "help" last: the reset
    // discards the saved switch.
    const std::vector<Case> cases = {
        {"first start", false, 0, {"reset", "menus", "modifiers", "settings", "help"}},
        {"help switched off", true, 0, {"reset", "menus", "modifiers", "settings"}},
        {"Shift held", true, platform::kShift, {"reset", "menus", "modifiers", "settings (reset)", "help"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        // Each case shares the fixture's settings file, so an earlier one must go first. The
        // error_code form reports a failure without throwing.
        fs::remove(settingsFile(), ec);
        layout().helpWindow().hide();
        if (c.helpOff) saveWithHelpOff();
        // Declared before the services that refer to it, so it is destroyed after them.
        HeldKeys keys(c.keys);
        ScopedSystemServices held(keys);
        LoggedSteps steps;
        start(steps);
        EXPECT_EQ(steps.log, c.expected);
    }
}

TEST_F(StartUp, FirstStartShowsHelpAndQuitSavesDefault) {
    ASSERT_FALSE(fs::exists(settingsFile()));
    StartUpSteps steps;
    start(steps);
    EXPECT_EQ(ds.code, 0);
    EXPECT_TRUE(helpShown());
    EXPECT_FALSE(fs::exists(settingsFile())) << "the settings are written at quit, not at start";

    delegate().applicationWillTerminate();
    // Zero-filled, so a read that writes nothing compares as an empty string and not as stray
    // bytes.
    char name[256] = {};
    EXPECT_EQ(GetTheDefault(settingsFile().c_str(), name, kReadNameOnly), 0);
    EXPECT_STREQ(name, "Default");
}

TEST_F(StartUp, HelpSwitchedOffShowsNoHelpWindow) {
    saveWithHelpOff();
    StartUpSteps steps;
    start(steps);
    // The helper reset the state after saving, so this 1 shows that the file was read.
    EXPECT_EQ(ds.iBrow, 1);
    EXPECT_FALSE(helpShown());
}

// Only a held key resets the settings: the locks (Num Lock is on at most
// starts) never delete them.
TEST_F(StartUp, HeldKeysResetTheSettingsLocksDoNot) {
    struct Case {
        const char* name;
        unsigned keys;
        bool reset;
    };
    // The last row pairs a lock with Shift: a lock must not mask a held key.
    const Case cases[] = {
        {"Shift", platform::kShift, true},
        {"Control", platform::kControl, true},
        {"Alt", platform::kAlt, true},
        {"Meta", platform::kMeta, true},
        {"Num Lock", platform::kNumLock, false},
        {"Caps Lock", platform::kCapsLock, false},
        {"both locks", platform::kNumLock | platform::kCapsLock, false},
        {"Num Lock and Shift", platform::kNumLock | platform::kShift, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The window may still be open from the row before: Meta opens it, and Num Lock next
        // expects it closed.
        layout().helpWindow().hide();
        // Written anew for each row, since a resetting row deletes the file.
        saveWithHelpOff();
        HeldKeys keys(c.keys);
        ScopedSystemServices held(keys);
        StartUpSteps steps;
        start(steps);
        // Deleted before it was read: the help switch of the file never arrived.
        EXPECT_EQ(fs::exists(settingsFile()), !c.reset);
        EXPECT_EQ(ds.iBrow, c.reset ? 0 : 1);
        EXPECT_EQ(helpShown(), c.reset);
    }
}

TEST_F(StartUp, ClosingTheMainWindowEndsTheApplicationOthersDoNot) {
    layout().showWindows();
    delegate().loadWebWindow();
    layout().helpWindow().close();
    layout().splashWindow().close();
    EXPECT_EQ(terminated_, 0);
    layout().mainWindow().close();
    // The exact count also catches a main window that ends the application twice.
    EXPECT_EQ(terminated_, 1);
}

TEST_F(StartUp, LayoutSetsTheOutlets) {
    AppDelegate& d = delegate();
    EXPECT_EQ(d.MainWin(), &layout().mainWindow());
    EXPECT_EQ(d.mainWindow(), &layout().mainWindow());
    EXPECT_EQ(d.WebWin(), &layout().helpWindow());
    EXPECT_EQ(d.splashWindow(), &layout().splashWindow());
    EXPECT_EQ(d.progressGauge(), &layout().gauge());
    EXPECT_EQ(d.verifierWin(), &layout().verificationWindow());
    EXPECT_EQ(d.MessageWindow(), &layout().services().prompter().messageWindow());
    EXPECT_EQ(d.AskerWin(), &layout().services().prompter().askerWindow());
    EXPECT_EQ(AppDelegate::shared(), &d);
}

// Outlets never keep a window alive, and a null one makes its calls do nothing.
TEST(Outlets, NullOutletsDoNothing) {
    // Built without a layout, so no outlet is set.
    AppDelegate d;
    platform::ScriptedPrompter prompter;
    platform::ScopedPrompter scripted(prompter);
    int opened = 0;
    // The opener reports success on each call, so only the counter tells whether it was used.
    d.setUrlOpener([&](const QUrl&) { return ++opened > 0; });
    d.loadWebWindow();
    d.loadVerificationWindow(0);
    d.setVerificationResult(QString(), 1);
    d.MenuAction(kHelpWindowTag);
    MenuItem about;
    about.tag = kAboutTag;
    d.directMenuItem(about);
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(prompter.shown().empty());
    {
        // The window dies at the end of this inner block while the delegate lives on, so the
        // outlet must then read as null and not dangle.
        auto gone = std::make_unique<SplashWindow>();
        d.setSplashWindow(gone.get());
    }
    EXPECT_EQ(d.splashWindow(), nullptr);
}

}  // namespace
}  // namespace ludmark::windows::test
