// Where proofdesk looks: environment over settings over the defaults, and
// shell-form folder text read without any shell.
#include "proofdesk/paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "proofdesk/app.h"
#include "proofdesk/tests/support/fixtures.h"

namespace proofdesk {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the test's life and puts the old value back.
class ScopedEnv {
   public:
    // A null value removes the variable for the test's life, which is not the same as an empty
    // string: that leaves it set, but empty.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before the variable changes, because the pointer from getenv may
        // no longer hold it after setenv or unsetenv.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    // A variable that was not set before is removed again, not left behind as an empty one.
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

   private:
    // Borrowed, not copied: the name must outlive the object, as a string literal does.
    const char* name_;
    // Without a value when the variable was not set at all; an empty string here means it was set
    // and empty.
    std::optional<std::string> old_;
};

TEST(Paths, ShellFormTextLosesOnlyItsEscapes) {
    struct Case {
        const char* text;
        const char* path;
    };
    // C++ takes off one level of backslashes first: the third text is a, two backslashes, b, and
    // its path keeps one of the two. A backslash at the very end has nothing to escape, so it
    // stays.
    const Case cases[] = {
        {"/Applications/Adobe\\ Acrobat\\ X\\ Pro/Adobe\\ Acrobat\\ Pro.app/Contents/Plug-ins/",
         "/Applications/Adobe Acrobat X Pro/Adobe Acrobat Pro.app/Contents/Plug-ins/"},
        {"/Library/Application\\ Support/TidewellVerifier/results.db",
         "/Library/Application Support/TidewellVerifier/results.db"},
        {"a\\\\b", "a\\b"},
        {"$(rm -rf x)/`id`/*", "$(rm -rf x)/`id`/*"},  // nothing but backslashes means anything
        {"trailing\\", "trailing\\"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(unescapeShellPath(c.text), c.path);
    }
}

TEST(Paths, EnvironmentOverSettingsOverDefaults) {
    // The four other variables are cleared so that values from the shell that runs the tests
    // cannot win over the defaults checked first.
    ScopedEnv data("XDG_DATA_HOME", "/data");
    ScopedEnv db("PROOFDESK_DB", nullptr);
    ScopedEnv appData("PROOFDESK_APPDATA", nullptr);
    ScopedEnv hostRoot("PROOFDESK_HOST_ROOT", nullptr);
    ScopedEnv resources("PROOFDESK_RESOURCES", nullptr);

    Locations l = resolveLocations({}, {});
    EXPECT_EQ(l.database, fs::path("/data/TidewellVerifier/results.db"));
    EXPECT_EQ(l.applicationData, fs::path("/data"));
    EXPECT_EQ(l.hostRoot, fs::path("/"));
    EXPECT_EQ(l.resources, fs::path(PROOFDESK_SOURCE_RESOURCES));

    // The values go in by position: database, application data, host root, resources.
    const LocationSettings settings{"/set/results.db", "/set/appdata", "/set/root", "/set/resources"};
    l = resolveLocations(settings, {});
    EXPECT_EQ(l.database, fs::path("/set/results.db"));
    EXPECT_EQ(l.applicationData, fs::path("/set/appdata"));
    EXPECT_EQ(l.hostRoot, fs::path("/set/root"));
    EXPECT_EQ(l.resources, fs::path("/set/resources"));

    // These guards find the variables unset and remember that. They are destroyed before the
    // earlier guards on the same names, so the values from before the test come back last.
    ScopedEnv db2("PROOFDESK_DB", "/env/results.db");
    ScopedEnv appData2("PROOFDESK_APPDATA", "/env/appdata");
    ScopedEnv hostRoot2("PROOFDESK_HOST_ROOT", "/env/root");
    ScopedEnv resources2("PROOFDESK_RESOURCES", "/env/resources");
    // The same settings go in again, so each place now has two sources that disagree, and the
    // environment must win.
    l = resolveLocations(settings, {});
    EXPECT_EQ(l.database, fs::path("/env/results.db"));
    EXPECT_EQ(l.applicationData, fs::path("/env/appdata"));
    EXPECT_EQ(l.hostRoot, fs::path("/env/root"));
    EXPECT_EQ(l.resources, fs::path("/env/resources"));
}

TEST(Paths, DataHomeMustBeAbsolute) {
    // A fixed home makes the fallback the same for whichever account runs the test.
    ScopedEnv home("HOME", "/home/user");
    for (const char* xdg : {"relative/share", ""}) {
        SCOPED_TRACE(xdg);
        ScopedEnv data("XDG_DATA_HOME", xdg);
        EXPECT_EQ(dataHome(), fs::path("/home/user/.local/share"));
    }
}

// The settings file is opened only when it is a regular file: a pipe there
// would hold the start for ever.  Anything else leaves the defaults, and says so.
TEST(Paths, SettingsAreReadOnlyFromARegularFile) {
    struct Case {
        const char* what;
        // Puts the case's object at the settings path; the folder above it exists by then.
        std::function<void(const fs::path&)> make;
        const char* database;  // the setting read
        // Whether a problem must be reported. A missing file is the normal case and is not one.
        bool told;
    };
    const Case cases[] = {
        {"no file", [](const fs::path&) {}, "", false},
        {"a regular file",
         [](const fs::path& f) { testing::writeFile(f, "database=/set/results.db\nhostRoot=/set/root\n"); },
         "/set/results.db", false},
        {"a pipe", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, "", true},
        {"a folder", [](const fs::path& f) { fs::create_directory(f); }, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TempDir config;
        // Declared after the folder, so the variable is put back before the folder goes.
        ScopedEnv xdg("XDG_CONFIG_HOME", config.path().c_str());
        const fs::path file = config / "proofdesk" / "proofdesk.conf";
        // Makes sure the reader looks where the case puts its object; otherwise "no file" could
        // pass for a wrong path.
        ASSERT_EQ(settingsFile(), file);
        fs::create_directories(file.parent_path());
        c.make(file);
        const SettingsRead read = readLocationSettings();
        EXPECT_EQ(read.settings.database, c.database);
        EXPECT_EQ(!read.problem.empty(), c.told) << read.problem;
        if (c.told) {
            // The message has to name the file, so that the user knows which one was passed over.
            EXPECT_NE(read.problem.find(file.string()), std::string::npos) << read.problem;
        }
    }
}

}  // namespace
}  // namespace proofdesk
