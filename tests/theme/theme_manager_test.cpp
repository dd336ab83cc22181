// The theme manager: restoring the saved choice, switching themes, the
// refresh of windows and views, the look-ups and the window-background rule.
#include "theme/theme_manager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QSettings>
#include <QWidget>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "source_paths.h"
#include "tests/theme/deep_plists.h"
#include "tests/theme/theme_fixture.h"
#include "theme/theme_values.h"

namespace ludmark {
namespace {

using test::ThemeFixture;

// Checks the theme manager by what it leaves behind: the styles it answers look-ups from, the
// alerts it raised and the "Theme" value in the settings file. The start-up tests save a choice,
// make the shared manager again with resetShared and read those results back; the remaining
// manager tests change the theme or the styles of the fixture's manager and look at widgets,
// look-ups or the window brush. Alerts pile up in alerts_ for the length of a test, so a loop with
// several starts clears them each round. The last test reads the built-in theme files directly and
// holds them against a table of keys.
class ThemeStartUp : public ThemeFixture {
   protected:
    // Saves `choice` as the user default, then makes the manager as at start-up.
    ThemeManager& startWith(const std::string& choice) {
        {
            // The inner block ends this settings object before the manager is made, as its
            // destructor is what flushes the new value to the file.
            QSettings s(QString::fromStdString(settingsFile().string()), QSettings::IniFormat);
            s.setValue("Theme", QString::fromStdString(choice));
        }
        // The environment is built anew, with the same settings file and an alert hook that fills
        // alerts_. Alerts from earlier starts are not cleared here.
        return ThemeManager::resetShared(environment());
    }
    // What a fresh settings object reads from the file.
    std::optional<std::string> savedOnDisk() const {
        // Names the same file and format as startWith. A result of nullopt means that the key is
        // not there at all, which the tests use to show that a start wrote nothing.
        const QSettings s(QString::fromStdString(settingsFile().string()), QSettings::IniFormat);
        if (!s.contains("Theme")) return std::nullopt;
        return s.value("Theme").toString().toStdString();
    }
    // One value is enough to tell the themes apart: 2D2D30 is Dark, ECECEC is Light and 123456 is
    // the small theme that some tests write themselves. A theme without the key gives "none", so a
    // failed load shows as a plain mismatch.
    std::string backgroundOf(const ThemeManager& m) const {
        return m.stringValueForKey("001:Background Colour", "Window").value_or("none");
    }
    // Binary mode keeps the bytes as given, which the binary property lists need. The temporary
    // stream closes at the end of the statement, so the file is complete before the next line
    // reads it.
    void writeFile(const std::filesystem::path& path, const std::string& text) const {
        std::ofstream(path, std::ios::binary) << text;
    }
};

TEST_F(ThemeStartUp, NothingSavedLoadsDarkAndWritesNothing) {
    // SetUp has already made one manager on this settings file, so this is a second start. Finding
    // no saved value afterwards shows that neither start wrote the default down.
    ThemeManager& m = ThemeManager::resetShared(environment());
    EXPECT_EQ(backgroundOf(m), "2D2D30");
    EXPECT_EQ(savedOnDisk(), std::nullopt);
    EXPECT_TRUE(alerts_.empty());
}

TEST_F(ThemeStartUp, SavedBuiltInNamesLoadThatTheme) {
    EXPECT_EQ(backgroundOf(startWith("")), "2D2D30");
    EXPECT_EQ(backgroundOf(startWith("res://Dark")), "2D2D30");
    EXPECT_EQ(backgroundOf(startWith("res://Light")), "ECECEC");
    EXPECT_TRUE(alerts_.empty());
}

// A saved built-in name that names no built-in theme once gave the empty
// theme (no field or button had a frame), told nothing and stayed saved.  A
// name is never a path: one that would leave the themes folder is no theme,
// even where a theme file lies at the end of that path.
TEST_F(ThemeStartUp, ASavedBuiltInNameThatIsNoThemeIsToldAndForgotten) {
    // The bait for the names that climb out: a valid theme with a background of its own. Were one
    // of them followed to this file, the background would read 123456 instead of 2D2D30.
    writeFile(folder() / "Mine.LMKTheme",
              "<plist version=\"1.0\"><dict><key>Window</key><dict>"
              "<key>001:Background Colour</key><string>123456</string></dict></dict></plist>");
    // The suffix is left off, since a look-up that joins folder, name and ".LMKTheme" would then
    // land exactly on the bait.
    const std::string outside = (folder() / "Mine").string();
    // The rows miss in different ways: an unknown name, the beginning of a real one, the wrong
    // case, paths upwards or from the root, a trailing slash, and a real name that already carries
    // the suffix.
    const std::string names[] = {"Nope",
                                 "Da",
                                 "dark",
                                 "../../etc/passwd",
                                 "",
                                 "Dark/",
                                 "/" + outside,
                                 "../" + std::filesystem::path(outside).filename().string(),
                                 "Dark.LMKTheme"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        alerts_.clear();
        ThemeManager& m = startWith("res://" + name);
        ASSERT_EQ(alerts_.size(), 1u);
        EXPECT_EQ(alerts_[0].message, "Error Loading Theme");
        EXPECT_EQ(alerts_[0].informative, "There is no built-in theme named \"" + name +
                                              "\".\rDefault theme will be loaded instead.");
        EXPECT_EQ(alerts_[0].buttons, std::vector<std::string>{"Ok"});
        EXPECT_EQ(backgroundOf(m), "2D2D30");
        // The refused choice has been replaced in the file, so the next start finds a name that
        // loads and does not alert again.
        EXPECT_EQ(savedOnDisk(), "res://Dark");
    }
}

// A built-in theme whose file is broken is told as a bad theme file is; a
// missing Dark (the fallback itself) is told once and nothing is saved.
TEST_F(ThemeStartUp, BrokenOrMissingBuiltInThemesAreTold) {
    const std::filesystem::path themes = folder() / "themes";
    std::filesystem::create_directory(themes);
    writeFile(themes / "Broken.LMKTheme", "not a property list");
    ThemeEnvironment env = environment();
    // The temporary folder comes first and supplies Broken; the source tree's folder stays in the
    // list so that the fallback still finds Dark.
    env.themeFolders = {themes, std::filesystem::path(LUDMARK_THEMES_DIR)};
    {
        QSettings s(QString::fromStdString(settingsFile().string()), QSettings::IniFormat);
        s.setValue("Theme", "res://Broken");
    }
    ThemeManager& broken = ThemeManager::resetShared(env);
    ASSERT_EQ(alerts_.size(), 1u);
    // The message gives the full path, which shows that the name was resolved to a file and that
    // the contents were refused. An unknown name gets the other text, "There is no built-in theme
    // named".
    EXPECT_EQ(alerts_[0].informative, "The theme file \"" + (themes / "Broken.LMKTheme").string() +
                                          "\" is not a theme.\rDefault theme will be loaded instead.");
    EXPECT_EQ(backgroundOf(broken), "2D2D30");
    EXPECT_EQ(savedOnDisk(), "res://Dark");

    // Without the built-in themes at all.
    std::filesystem::remove(settingsFile());
    alerts_.clear();
    // Now no folder holds Dark. The settings file was deleted above, so this start has no saved
    // choice and goes straight to the default.
    env.themeFolders = {themes};
    ThemeManager& bare = ThemeManager::resetShared(env);
    ASSERT_EQ(alerts_.size(), 1u);
    EXPECT_NE(alerts_[0].informative.find("\"Dark\" is missing from the resources folder"), std::string::npos)
        << alerts_[0].informative;
    EXPECT_TRUE(bare.styles().empty());
    EXPECT_EQ(savedOnDisk(), std::nullopt);
}

TEST_F(ThemeStartUp, AMissingThemeFileShowsOneAlertAndFallsBackToDark) {
    ThemeManager& m = startWith((folder() / "gone.LMKTheme").string());
    ASSERT_EQ(alerts_.size(), 1u);
    EXPECT_EQ(alerts_[0].message, "Error Loading Theme");
    EXPECT_EQ(
        alerts_[0].informative,
        "Your custom theme File has been moved, renamed or deleted.\rDefault theme will be loaded instead.");
    EXPECT_EQ(alerts_[0].style, "warning");
    EXPECT_EQ(alerts_[0].buttons, std::vector<std::string>{"Ok"});
    EXPECT_EQ(backgroundOf(m), "2D2D30");
    EXPECT_EQ(savedOnDisk(), "res://Dark");  // written at once
}

TEST_F(ThemeStartUp, AShortValueIsAPathToo) {
    startWith("abc");
    EXPECT_EQ(alerts_.size(), 1u);
    EXPECT_EQ(savedOnDisk(), "res://Dark");
}

TEST_F(ThemeStartUp, ASavedThemeFileLoadsWithoutAlert) {
    // A name the settings file must quote: a comma, blanks, a non-ASCII letter.
    const auto path = folder() / "Mine, Caf\xC3\xA9 ; =.LMKTheme";
    writeFile(path,
              "<plist version=\"1.0\"><dict><key>Window</key><dict>"
              "<key>001:Background Colour</key><string>123456</string></dict></dict></plist>");
    // Saving through the manager matters here, as the manager's own writing of the awkward path is
    // under test, not that of startWith.
    manager().LoadThemeFromURL(path);  // saved the way a choice from the menu saves it
    EXPECT_EQ(savedOnDisk(), path.string());
    // The new manager gets the path only from the settings file, so the quoting and the non-ASCII
    // letter must survive both the writing and the reading for 123456 to appear.
    EXPECT_EQ(backgroundOf(ThemeManager::resetShared(environment())), "123456");
    EXPECT_TRUE(alerts_.empty());
}

// A saved theme file the library cannot survive (nested 200,000 levels, or a
// binary one 300,000 deep) once crashed or hung every start, as the choice
// stayed saved.  Now: one alert naming the file, Dark, and the choice reset.
TEST_F(ThemeStartUp, ASavedFileNestedTooDeeplyIsRefusedAndForgotten) {
    struct Row {
        const char* name;
        std::string bytes;
    };
    const Row rows[] = {{"deep.LMKTheme", test::deepXmlTheme(200'000)},
                        {"deep-binary.LMKTheme", test::deepBinaryArrays(300'000)},
                        {"shared-binary.LMKTheme", test::sharedBinaryArrays(24, 2)}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        alerts_.clear();
        const auto path = folder() / row.name;
        writeFile(path, row.bytes);
        {
            QSettings s(QString::fromStdString(settingsFile().string()), QSettings::IniFormat);
            s.setValue("Theme", QString::fromStdString(path.string()));
        }
        // What the user defaults hold while the alert is up: a start ended
        // there forgets the file too.
        std::optional<std::string> savedWhileAlerting;
        // The hook is replaced by one that also reads the settings file at the moment of the
        // alert. It refers to a local of this loop body, so the start at the end of the body, with
        // a plain environment, must come before that local goes away.
        ThemeEnvironment env = environment();
        env.showAlert = [&](const ThemeAlert& alert) {
            savedWhileAlerting = savedOnDisk();
            alerts_.push_back(alert);
        };
        ThemeManager& m = ThemeManager::resetShared(std::move(env));
        // Pins the order inside the start: the choice is reset first and the alert shown second.
        // If the hook is never called the value stays nullopt and this fails as well.
        EXPECT_EQ(savedWhileAlerting, "res://Dark");
        ASSERT_EQ(alerts_.size(), 1u);
        EXPECT_EQ(alerts_[0].message, "Error Loading Theme");
        EXPECT_NE(alerts_[0].informative.find(path.string()), std::string::npos) << alerts_[0].informative;
        EXPECT_NE(alerts_[0].informative.find("\rDefault theme will be loaded instead."), std::string::npos);
        EXPECT_EQ(alerts_[0].buttons, std::vector<std::string>{"Ok"});
        EXPECT_EQ(backgroundOf(m), "2D2D30");
        EXPECT_EQ(savedOnDisk(), "res://Dark");
        // The next start neither alerts nor reads the file again.
        alerts_.clear();
        // A start with what the last one saved. Were the deep file still the saved choice, the
        // alert would come up again here.
        EXPECT_EQ(backgroundOf(ThemeManager::resetShared(environment())), "2D2D30");
        EXPECT_TRUE(alerts_.empty());
    }
}

// Files that are no theme at all.  Drawn with one, no field or pop-up had a
// frame, and the choice stayed.  Now each is refused as an over-deep file is.
struct BadThemeFile {
    // The name serves only to mark the row in a failure message; the file on disk gets a numbered
    // name from the test.
    const char* name;
    const char* told;  // what the alert says of the file
    // Puts the bad file, pipe or folder at the given path. The path must be free, as mkfifo fails
    // on an existing one.
    std::function<void(const std::filesystem::path&)> make;
};

// The table is shared by the test that chooses a file and the one that starts with it saved. The
// text in told is set into the middle of the alert, after the quoted path and before the full
// stop, so it must match the manager's wording exactly.
std::vector<BadThemeFile> badThemeFiles() {
    // The inner lambda keeps its own copy of the bytes, because the parameter of the outer one is
    // gone by the time the row's make is called.
    auto write = [](std::string bytes) {
        return [bytes](const std::filesystem::path& p) { std::ofstream(p, std::ios::binary) << bytes; };
    };
    std::string random(4096, '\0');
    std::uint32_t x = 2463534242u;  // a fixed xorshift sequence: the same bytes every run
    for (char& c : random) {
        // The shifts work on 32 unsigned bits, so what runs off the top is dropped. The start
        // value 0x92D68CA2 becomes 0x4342CCA2, then 0x4342ED03, then 0x2B1F4D63, and its lowest
        // byte gives the first character, 0x63. A state other than zero never becomes zero, so the
        // sequence does not get stuck.
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<char>(x & 0xFF);
    }
    return {
        {"random bytes", "is not a theme", write(random)},
        {"empty", "is not a theme", write("")},
        {"text", "is not a theme", write("not a property list")},
        {"an array", "is not a theme", write("<plist version=\"1.0\"><array/></plist>")},
        {"no control type", "is not a theme",
         write("<plist version=\"1.0\"><dict><key>Window</key><string>2D2D30</string></dict></plist>")},
        {"a pipe", "is not a file that a theme can be read from",
         [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"a folder", "is not a file that a theme can be read from",
         [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
        // Sparse: 100 MB long, next to nothing on the disk.
        {"100 MB", "holds far more than a theme can",
         [](const std::filesystem::path& p) {
             // One byte is written and the stream closed, and only then is the file stretched to
             // 100 << 20 = 104,857,600 bytes. In the other order the stream would cut the file
             // back to nothing when it opens it.
             std::ofstream(p, std::ios::binary).put('<');
             std::filesystem::resize_file(p, 100u << 20);
         }},
    };
}

TEST_F(ThemeStartUp, AFileThatIsNoThemeIsRefusedWhenChosenAndKeepsTheCurrentTheme) {
    int n = 0;
    for (const BadThemeFile& bad : badThemeFiles()) {
        SCOPED_TRACE(bad.name);
        // Light, not Dark, is the current theme, so that keeping it can be told from falling back
        // to the default. Its start comes before the clearing, so the count below is of the choice
        // alone.
        ThemeManager& m = startWith("res://Light");
        alerts_.clear();
        // The folder lasts for the whole loop, so the counter gives each row an unused path:
        // bad1.LMKTheme, bad2.LMKTheme and so on.
        const auto path = folder() / ("bad" + std::to_string(++n) + ".LMKTheme");
        bad.make(path);
        // A copy of the whole theme, taken before the attempt, so that a partial change to any
        // section would show and not just one to the background.
        const ThemeStyles before = m.styles();
        m.LoadThemeFromURL(path);
        ASSERT_EQ(alerts_.size(), 1u);
        EXPECT_EQ(alerts_[0].message, "Error Loading Theme");
        EXPECT_EQ(alerts_[0].informative,
                  "The theme file \"" + path.string() + "\" " + bad.told + ".\rThe current theme stays.");
        EXPECT_EQ(alerts_[0].buttons, std::vector<std::string>{"Ok"});
        EXPECT_TRUE(m.styles() == before);
        EXPECT_EQ(savedOnDisk(), "res://Light");
    }
}

TEST_F(ThemeStartUp, ASavedFileThatIsNoThemeIsRefusedAndForgotten) {
    int n = 0;
    for (const BadThemeFile& bad : badThemeFiles()) {
        SCOPED_TRACE(bad.name);
        const auto path = folder() / ("saved" + std::to_string(++n) + ".LMKTheme");
        // Here the file must be in place before the manager is made, as the start itself is what
        // reads it.
        bad.make(path);
        alerts_.clear();
        ThemeManager& m = startWith(path.string());
        ASSERT_EQ(alerts_.size(), 1u);
        // The reason is worded as for a file chosen while running; only the last sentence differs,
        // since a start has no current theme to keep and loads Dark.
        EXPECT_EQ(alerts_[0].informative, "The theme file \"" + path.string() + "\" " + bad.told +
                                              ".\rDefault theme will be loaded instead.");
        EXPECT_EQ(backgroundOf(m), "2D2D30");
        EXPECT_EQ(savedOnDisk(), "res://Dark");
    }
}

// A pipe in place of the user defaults once stopped the start for ever (the
// settings library opens it and waits for a writer).  Now it is told once and
// left alone: nothing is read from it or written to it.
TEST_F(ThemeStartUp, UserDefaultsThatAreNoFileAreToldAndLeftAlone) {
    struct Row {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
    };
    const Row rows[] = {
        {"a pipe", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"a folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Clears whatever lies at the path, be it a settings file or the pipe or folder of the row
        // before, since make needs the name free. An absent path is no error for remove_all.
        std::filesystem::remove_all(settingsFile());
        row.make(settingsFile());
        // Noted so that the last check of the row can show that the pipe or folder is still there
        // and was not replaced by a regular file.
        const auto type = std::filesystem::status(settingsFile()).type();
        EXPECT_FALSE(userDefaultsUsable(settingsFile()));
        alerts_.clear();
        ThemeManager& m = ThemeManager::resetShared(environment());
        ASSERT_EQ(alerts_.size(), 1u);
        EXPECT_EQ(alerts_[0].message, "Error Reading Settings");
        EXPECT_NE(alerts_[0].informative.find("\"" + settingsFile().string() + "\" is not a regular file"),
                  std::string::npos)
            << alerts_[0].informative;
        EXPECT_EQ(backgroundOf(m), "2D2D30");
        // The manager is asked here in place of savedOnDisk, which would open the pipe through
        // QSettings and wait on it.
        EXPECT_EQ(m.savedChoice(), std::nullopt);
        // Switching still works in memory although the choice cannot be saved.
        m.setTheme("Light");
        EXPECT_EQ(backgroundOf(m), "ECECEC");
        EXPECT_EQ(std::filesystem::status(settingsFile()).type(), type);
    }
    std::filesystem::remove_all(settingsFile());
    EXPECT_TRUE(userDefaultsUsable(settingsFile()));  // absent: saving makes it
}

TEST_F(ThemeStartUp, ChoosingAFileNestedTooDeeplyKeepsTheCurrentTheme) {
    // With Light current, an ECECEC background at the end means the theme was kept; a fallback
    // would give 2D2D30.
    ThemeManager& m = startWith("res://Light");
    const auto path = folder() / "deep.LMKTheme";
    writeFile(path, test::deepXmlTheme(200'000));
    m.LoadThemeFromURL(path);
    ASSERT_EQ(alerts_.size(), 1u);
    EXPECT_EQ(alerts_[0].message, "Error Loading Theme");
    EXPECT_NE(alerts_[0].informative.find(path.string()), std::string::npos);
    EXPECT_EQ(backgroundOf(m), "ECECEC");
    EXPECT_EQ(savedOnDisk(), "res://Light");
}

// Logs the order in which the refresh reaches it.
class LoggingWidget : public QWidget, public Themeable {
   public:
    // The log is held by reference and must outlive the widget. The tests declare it first, so it
    // is destroyed last.
    LoggingWidget(std::string name, std::vector<std::string>& log, QWidget* parent = nullptr)
        : QWidget(parent), name_(std::move(name)), log_(log) {}
    // Adds an entry on each call, so the log shows repeated refreshes as well as their order.
    void loadThemeProperties() override { log_.push_back(name_); }

   private:
    std::string name_;
    std::vector<std::string>& log_;
};

TEST_F(ThemeFixture, ChangingThemeRefreshesHiddenWindowsParentsFirst) {
    std::vector<std::string> log;
    LoggingWidget window("window", log);  // never shown
    // The children live on the stack and are declared after their parent. They are therefore
    // destroyed first and leave the parent's list; otherwise the parent would delete objects it
    // must not.
    LoggingWidget a("a", log, &window);
    QWidget plain(&a);  // not themed: passed through
    LoggingWidget a1("a1", log, &plain);
    LoggingWidget b("b", log, &window);
    manager().setTheme("Light");
    // The order is depth first: all that lies below a comes before its sibling b. Going level by
    // level would put b ahead of a1. The plain widget leaves no entry, yet its child is reached.
    const std::vector<std::string> want = {"window", "a", "a1", "b"};
    EXPECT_EQ(log, want);
    EXPECT_EQ(manager().stringValueForKey("001:Background Colour", "Window"), "ECECEC");
}

TEST_F(ThemeFixture, AChildWindowIsRefreshedOnceAsAWindowOfItsOwn) {
    std::vector<std::string> log;
    LoggingWidget window("window", log);
    LoggingWidget dialog("dialog", log, &window);
    // The dialog becomes a top-level window but stays a child object of the first window. It can
    // thus be met twice, in the list of windows and among the children, and the count of one shows
    // that one of these ways passes it over.
    dialog.setWindowFlags(Qt::Dialog);
    manager().refreshWindows();
    EXPECT_EQ(std::count(log.begin(), log.end(), "dialog"), 1);
}

TEST_F(ThemeFixture, AnUnknownBuiltInThemeEmptiesEveryLookUpAndIsSaved) {
    std::vector<std::string> log;
    LoggingWidget window("window", log);
    // Unlike a start with a bad saved name, a switch at run time does not fall back to Dark: the
    // theme is simply empty.
    manager().setTheme("NoSuch");
    EXPECT_EQ(log.size(), 1u);  // the refresh still happens
    EXPECT_TRUE(manager().styles().empty());
    EXPECT_EQ(manager().themeColorNamed("001:Background Colour", "Window"), std::nullopt);
    // A number or a size has no "absent" result: it reads as zero, where a colour gives nullopt.
    EXPECT_EQ(manager().floatValueForKey("001:Text Size", "Text Field"), 0.0f);
    EXPECT_EQ(manager().sizeValueForKey("014:Inner Shadow Offset", "Text Field"), (ThemeSize{0, 0}));
    EXPECT_EQ(manager().savedChoice(), "res://NoSuch");
}

TEST_F(ThemeFixture, BuiltInNamesCannotLeaveTheThemesFolder) {
    // A theme placed one folder up must not be reachable by a built-in name.
    for (const char* name : {"../themes/Dark", "themes/Dark", "..", "/etc/passwd", "Dark/"}) {
        SCOPED_TRACE(name);
        // The first round has to empty the loaded Dark; in the later rounds the theme is already
        // empty, and they show that the name brings nothing in.
        manager().setTheme(name);
        EXPECT_TRUE(manager().styles().empty());
    }
    EXPECT_FALSE(isPlainThemeName("a/b"));
    EXPECT_TRUE(isPlainThemeName("Dark"));
}

TEST_F(ThemeFixture, MissingSectionsAndKeysAndWrongTypesNeverFail) {
    EXPECT_EQ(manager().stringValueForKey("001:Background Colour", "NoSuchControl"), std::nullopt);
    EXPECT_EQ(manager().stringValueForKey("999:Nothing", "Window"), std::nullopt);
    // A number where a colour belongs is no colour.
    manager().setStyles(
        {{"Window", {{"001:Background Colour", 12.0}, {"003:Title Colour", std::int64_t{7}}}}});
    EXPECT_EQ(manager().themeColorNamed("001:Background Colour", "Window"), std::nullopt);
    EXPECT_EQ(manager().themeColorNamed("003:Title Colour", "Window"), std::nullopt);
    // The window brush depends on that same colour, so without a usable one there is no brush at
    // all, not a default one.
    EXPECT_EQ(manager().windowBackground(), std::nullopt);
}

TEST_F(ThemeFixture, SystemColourNamesAreThePalettesSelectionColours) {
    manager().setStyles({{"Text Field",
                          {{"008:Text Hilight Colour", std::string("SystemHilightColour")},
                           {"019:Hilighted Text Colour", std::string("SystemHilightedTextColour")}}}});
    // These two names stand in a theme where a hex colour would. The expected value is read from
    // the application's palette, so the test holds whatever colours the platform uses.
    EXPECT_EQ(manager().themeColorNamed("008:Text Hilight Colour", "Text Field"),
              QApplication::palette().color(QPalette::Highlight));
    EXPECT_EQ(manager().themeColorNamed("019:Hilighted Text Colour", "Text Field"),
              QApplication::palette().color(QPalette::HighlightedText));
}

class BackgroundRule : public ThemeFixture {
   protected:
    // Replaces the whole theme by a single Window section. With no image given the key is left out
    // altogether, which is a case of its own in the table below.
    void window(std::string style, std::optional<std::string> image) {
        ThemeSection w{{"001:Background Colour", std::string("336699")}, {"004:Background Style", style}};
        if (image) w["005:Background Image"] = *image;
        manager().setStyles({{"Window", w}});
    }
    // One solid colour makes every pixel a fair sample, and PNG loses nothing, so the colour can
    // be compared exactly after loading.
    std::filesystem::path tile() {
        const auto path = folder() / "tile.png";
        QImage img(4, 4, QImage::Format_RGB32);
        img.fill(QColor(200, 10, 10));
        img.save(QString::fromStdString(path.string()));
        return path;
    }
};

TEST_F(BackgroundRule, StylesAndImages) {
    const std::filesystem::path file = tile();
    struct Row {
        const char* name;
        std::string style;
        std::optional<std::string> image;
        bool textured;
    };
    // A texture needs both the style "Textured" and an image that loads. In the other rows one of
    // the two fails, and the brush must fall back to the plain colour, not disappear.
    const Row rows[] = {
        {"plain", "Plain", "res://Texture", false},
        {"textured, bundle image", "Textured", "res://Texture", true},
        {"textured, image file", "Textured", file.string(), true},
        {"textured, image that cannot load", "Textured", (folder() / "none.png").string(), false},
        {"textured, bundle name climbing out", "Textured", "res://../themes/Texture", false},
        {"textured, no image key", "Textured", std::nullopt, false},
        {"any other style", "Marble", "res://Texture", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        window(row.style, row.image);
        const std::optional<QBrush> brush = manager().windowBackground();
        ASSERT_TRUE(brush.has_value());
        if (row.textured) {
            EXPECT_EQ(brush->style(), Qt::TexturePattern);
            EXPECT_FALSE(brush->textureImage().isNull());
        } else {
            EXPECT_EQ(brush->style(), Qt::SolidPattern);
            EXPECT_EQ(brush->color(), QColor(0x33, 0x66, 0x99));
        }
    }
    // The loop ended on the "Marble" row, so the textured theme is set again before a pixel of the
    // brush is compared with the colour the tile was filled with.
    window("Textured", file.string());
    EXPECT_EQ(manager().windowBackground()->textureImage().pixelColor(1, 1), QColor(200, 10, 10));
}

TEST_F(BackgroundRule, AppliedToAWindowAndUndoneByAThemeWithout) {
    QWidget w;
    window("Plain", std::nullopt);
    // The test applies the background by hand after each change of styles; the widget here is a
    // plain QWidget and not a Themeable one.
    applyWindowBackground(w);
    EXPECT_TRUE(w.autoFillBackground());
    EXPECT_EQ(w.palette().color(QPalette::Window), QColor(0x33, 0x66, 0x99));
    manager().setStyles({});
    applyWindowBackground(w);
    // With no background in the theme the window goes back to the application's own colour.
    // Keeping 336699 would leave a trace of the theme before.
    EXPECT_EQ(w.palette().color(QPalette::Window), QApplication::palette().color(QPalette::Window));
}

// Every key the themed controls read, by control type, with the form its value takes.
enum class Form { Colour, Float, Size, Text };
struct CatalogueKey {
    const char* control;
    const char* key;
    Form form;
};
// Control and key are looked up by exact match, so the spelling must be that of the theme files,
// "Hilight" included. A key that a control reads but that has no row here goes unchecked, so a new
// key needs a row, and both built-in themes need the value.
const CatalogueKey kCatalogue[] = {
    {"Window", "001:Background Colour", Form::Colour},
    {"Window", "002:Text Font", Form::Text},
    {"Window", "003:Title Colour", Form::Colour},
    {"Window", "004:Background Style", Form::Text},
    {"Window", "005:Background Image", Form::Text},
    {"Window", "Background", Form::Colour},
    {"Text Field", "001:Text Size", Form::Float},
    {"Text Field", "002:Text Colour", Form::Colour},
    {"Text Field", "003:Text Vertical Offset", Form::Float},
    {"Text Field", "004:Text Shadow Colour", Form::Colour},
    {"Text Field", "005:Text Shadow Offset", Form::Size},
    {"Text Field", "006:Text Shadow Blur Radius", Form::Float},
    {"Text Field", "007:Background Colour", Form::Colour},
    {"Text Field", "008:Text Hilight Colour", Form::Colour},
    {"Text Field", "009:Inner Glow Colour", Form::Colour},
    {"Text Field", "010:Inner Glow Offset", Form::Size},
    {"Text Field", "011:Inner Glow Blur Radius", Form::Float},
    {"Text Field", "012:Drop Shadow Colour", Form::Colour},
    {"Text Field", "013:Inner Shadow Colour", Form::Colour},
    {"Text Field", "014:Inner Shadow Offset", Form::Size},
    {"Text Field", "015:Inner Shadow Blur Radius", Form::Float},
    {"Text Field", "016:Disabled Alpha", Form::Float},
    {"Text Field", "017:Border Colour", Form::Colour},
    {"Text Field", "018:Border Size", Form::Float},
    {"Text Field", "019:Hilighted Text Colour", Form::Colour},
    {"SegmentedControl", "001:Text Size", Form::Float},
    {"SegmentedControl", "002:Bottom Colour", Form::Colour},
    {"SegmentedControl", "003:Top Colour", Form::Colour},
    {"SegmentedControl", "004:Selected Bottom Colour", Form::Colour},
    {"SegmentedControl", "005:Selected Top Colour", Form::Colour},
    {"SegmentedControl", "006:Divider Top Colour", Form::Colour},
    {"SegmentedControl", "007:Divider Bottom Colour", Form::Colour},
    {"SegmentedControl", "008:Text Colour", Form::Colour},
    {"SegmentedControl", "009:Selected Text Colour", Form::Colour},
    {"SegmentedControl", "010:Border Colour", Form::Colour},
    {"SegmentedControl", "011:X Edge Margin", Form::Float},
    {"SegmentedControl", "012:Y Edge Margin", Form::Float},
    {"SegmentedControl", "013:Drop Shadow Colour", Form::Colour},
    {"SegmentedControl", "014:Drop Shadow Blur Radius", Form::Float},
    {"SegmentedControl", "015:Drop Shadow Offset", Form::Size},
    {"SegmentedControl", "016:Text Shadow Colour", Form::Colour},
    {"SegmentedControl", "017:Text Shadow Blur Radius", Form::Float},
    {"SegmentedControl", "018:Text Shadow Offset", Form::Size},
    {"SegmentedControl", "019:Selected Text Shadow Offset", Form::Size},
    {"SegmentedControl", "020:Inner Shadow Colour", Form::Colour},
    {"SegmentedControl", "021:Inner Shadow Blur Radius", Form::Float},
    {"SegmentedControl", "022:Inner Shadow Offset", Form::Size},
    {"SegmentedControl", "023:Hilight Colour", Form::Colour},
    {"SegmentedControl", "024:Hilight Overlay Colour", Form::Colour},
    {"SegmentedControl", "025:Image Y Margin", Form::Float},
    {"SegmentedControl", "026:Image Label Margin", Form::Float},
    {"SegmentedControl", "027:Corner Radius", Form::Float},
    {"SegmentedControl", "028:Disabled Alpha", Form::Float},
    {"CheckBox", "001:Checkbox Style", Form::Text},
    {"CheckBox", "002:Bottom Colour", Form::Colour},
    {"CheckBox", "003:Top Colour", Form::Colour},
    {"CheckBox", "004:Border Colour", Form::Colour},
    {"CheckBox", "005:Border Size", Form::Float},
    {"CheckBox", "006:Corner Radius", Form::Float},
    {"CheckBox", "007:Text Size", Form::Float},
    {"CheckBox", "008:Text Colour", Form::Colour},
    {"CheckBox", "009:Text Offset", Form::Float},
    {"CheckBox", "010:Text Shadow Colour", Form::Colour},
    {"CheckBox", "011:Text Shadow Offset", Form::Size},
    {"CheckBox", "012:Text Shadow Blur Radius", Form::Float},
    {"CheckBox", "013:Checkmark Colour", Form::Colour},
    {"CheckBox", "014:Checkmark Line Width", Form::Float},
    {"CheckBox", "015:Checkmark Left Offset", Form::Float},
    {"CheckBox", "016:Checkmark Top Offset", Form::Float},
    {"CheckBox", "017:Checkmark Shadow Colour", Form::Colour},
    {"CheckBox", "018:Checkmark Shadow Offset", Form::Size},
    {"CheckBox", "019:Checkmark Shadow Blur Radius", Form::Float},
    {"CheckBox", "020:Drop Shadow Colour", Form::Colour},
    {"CheckBox", "021:Drop Shadow Offset", Form::Size},
    {"CheckBox", "022:Drop Shadow Blur Radius", Form::Float},
    {"CheckBox", "023:Hilight Colour", Form::Colour},
    {"CheckBox", "024:Hilight Overlay Colour", Form::Colour},
    {"CheckBox", "025:Disabled Alpha", Form::Float},
    {"PopUpButton", "001:Bottom Colour", Form::Colour},
    {"PopUpButton", "002:Top Colour", Form::Colour},
    {"PopUpButton", "003:Hilight Colour", Form::Colour},
    {"PopUpButton", "004:Hilight Overlay Colour", Form::Colour},
    {"PopUpButton", "005:Border Colour", Form::Colour},
    {"PopUpButton", "006:Corner Radius", Form::Float},
    {"PopUpButton", "007:Text Size", Form::Float},
    {"PopUpButton", "008:Text Colour", Form::Colour},
    {"PopUpButton", "009:Text Shadow Colour", Form::Colour},
    {"PopUpButton", "010:Text Shadow Offset", Form::Size},
    {"PopUpButton", "011:Text Shadow Blur Radius", Form::Float},
    {"PopUpButton", "012:Drop Shadow Colour", Form::Colour},
    {"PopUpButton", "013:Drop Shadow Offset", Form::Size},
    {"PopUpButton", "014:Drop Shadow Blur Radius", Form::Float},
    {"PopUpButton", "015:Arrows Colour", Form::Colour},
    {"PopUpButton", "016:Arrows Style", Form::Float},
    {"PopUpButton", "017:Disabled Alpha", Form::Float},
    {"Button", "001:Border Colour", Form::Colour},
    {"Button", "002:Drop Shadow Offset", Form::Size},
    {"Button", "003:Drop Shadow Blur Radius", Form::Float},
    {"Button", "004:Drop Shadow Colour", Form::Colour},
    {"Button", "005:Corner Radius", Form::Float},
    {"Button", "006:Disabled Alpha", Form::Float},
    {"Button", "007:Text Shadow Colour", Form::Colour},
    {"Button", "008:Text Shadow Blur Radius", Form::Float},
    {"Button", "009:Text Shadow Offset", Form::Size},
    {"Button", "010:Text Size", Form::Float},
    {"Button", "011:Hilight Overlay Colour", Form::Colour},
    {"Button", "012:Hilight Colour", Form::Colour},
    {"Button", "013:Bottom Colour", Form::Colour},
    {"Button", "014:Top Colour", Form::Colour},
    {"Button", "015:Text Colour", Form::Colour},
    {"Default Button", "001:Top Colour", Form::Colour},
    {"Default Button", "002:Bottom Colour", Form::Colour},
    {"Default Button", "003:Hilight Colour", Form::Colour},
    {"Default Button", "004:Text Shadow Colour", Form::Colour},
    {"Default Button", "005:Text Shadow Offset", Form::Size},
    {"Default Button", "006:Text Shadow Blur Radius", Form::Float},
    {"Default Button", "007:Text Colour", Form::Colour},
    {"Default Button", "008:Border Colour", Form::Colour},
};

TEST(BuiltInThemes, DefineEveryKeyInItsForm) {
    for (const char* name : {"Dark", "Light"}) {
        SCOPED_TRACE(name);
        // Read straight from the file without a manager, so no fallback or alert can hide a gap in
        // the theme.
        const ThemeStyles styles =
            readThemeFile(std::filesystem::path(LUDMARK_THEMES_DIR) / (std::string(name) + ".LMKTheme"));
        ASSERT_FALSE(styles.empty());
        for (const CatalogueKey& k : kCatalogue) {
            SCOPED_TRACE(std::string(k.control) + " / " + k.key);
            const auto section = styles.find(k.control);
            // An ASSERT, since the iterator is used next. It ends the whole test at the first gap,
            // and the traces name the theme, control and key.
            ASSERT_NE(section, styles.end());
            const auto value = section->second.find(k.key);
            ASSERT_NE(value, section->second.end());
            const ThemeValue* v = &value->second;
            switch (k.form) {
                case Form::Colour:
                    EXPECT_TRUE(colorWithHexString(themeString(v).value_or("")).has_value());
                    break;
                case Form::Float:
                    // A number may be held as a double or as a 64-bit integer, and either will do
                    // for a float key.
                    EXPECT_TRUE(std::holds_alternative<double>(*v) ||
                                std::holds_alternative<std::int64_t>(*v));
                    break;
                case Form::Size:
                    // A size is stored as text with its two parts parted by a comma. Only the
                    // comma is checked, not the numbers around it.
                    EXPECT_NE(themeString(v).value_or("").find(','), std::string::npos);
                    break;
                case Form::Text:
                    EXPECT_TRUE(themeString(v).has_value());
                    break;
            }
            // A disabled control is drawn at this alpha: 0 would hide it.
            if (std::string(k.key).find("Disabled Alpha") != std::string::npos) {
                // Picked by the words in the key and not by its number, which differs between
                // controls: 016 for Text Field, 028 for SegmentedControl.
                EXPECT_GT(themeFloat(v), 0.0f);
            }
        }
    }
}

}  // namespace
}  // namespace ludmark
