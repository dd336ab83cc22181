// The plug-in installer over temporary folder trees: where each product's plug-in
// goes, the messages, and what it must never do (create the destination, delete,
// write through links, report a failed copy as installed).
#include "proofdesk/installer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <limits>
#include <set>

#include "proofdesk/tests/support/fixtures.h"

namespace proofdesk {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::TempDir;
using testing::writeFile;

// A plug-in bundle: a folder tree with a file at two depths.
void makeBundle(const fs::path& bundle, const std::string& version) {
    fs::create_directories(bundle / "Contents" / "MacOS");
    writeFile(bundle / "Contents" / "Info.txt", version);
    writeFile(bundle / "Contents" / "MacOS" / "plugin", version + " code");
}

bool holdsBundle(const fs::path& bundle, const std::string& version) {
    return readFile(bundle / "Contents" / "Info.txt") == version &&
           readFile(bundle / "Contents" / "MacOS" / "plugin") == version + " code";
}

// resources/ with both bundles; appdata/ and host/ as the user's and the hosts' roots.
struct Tree {
    TempDir dir;
    InstallerRoots roots{dir / "resources", dir / "appdata", dir / "host"};
    Tree() {
        makeBundle(roots.resources / "Verifier.acroplugin", "verifier 2");
        makeBundle(roots.resources / "Checkline.aip", "checkline 2");
        fs::create_directories(roots.applicationData);
        fs::create_directories(roots.hostRoot);
    }
    // Every path outside resources/, to see that nothing was made.
    std::set<std::string> snapshot() const {
        std::set<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(dir.path())) {
            std::string rel = fs::relative(e.path(), dir.path()).string();
            if (rel.rfind("resources", 0) != 0) out.insert(rel);
        }
        return out;
    }
};

bool isRoot() {
    return ::geteuid() == 0;
}

TEST(Installer, FindsTheHostFolderAndSays) {
    struct Case {
        const char* what;
        std::vector<std::string> folders;  // made under the tree
        std::vector<std::string> files;
        std::string row;
        std::string message;      // "{tree}" stands for the tree's folder
        std::string installedIn;  // the folder that then holds the bundle; "" when nothing may change
    };
    const std::string ai = "appdata/Adobe/Adobe Illustrator ";
    // A host folder that is missing is named after the message's own words.
    const auto missing = [](std::string_view message, const std::string& folder) {
        return std::string(message) + ": the folder \"{tree}/" + folder + "\" is missing.";
    };
    const std::string acrobatX = "host/Applications/Adobe Acrobat X Pro";
    const Case cases[] = {
        {"first row",
         {ai + "24/en_US/Plug-ins"},
         {},
         "Choose Your Adobe Product",
         std::string(kMsgChoose),
         ""},
        {"newest version, first folder not beginning with '.'",
         {ai + "23/en_US/Plug-ins", ai + "24/en_US/Plug-ins", ai + "24/zz_ZZ/Plug-ins"},
         {ai + "24/.DS_Store"},
         "Illustrator CC",
         std::string(kMsgIllustratorDone),
         ai + "24/en_US/Plug-ins"},
        {"number from the last word, folder by the rebuilt name",
         {"appdata/Adobe/Adobe Illustrator CC 2019/en_GB/Plug-ins", ai + "2019/en_GB/Plug-ins"},
         {},
         "Illustrator CC",
         std::string(kMsgIllustratorDone),
         ai + "2019/en_GB/Plug-ins"},
        {"rebuilt name missing",
         {"appdata/Adobe/Adobe Illustrator CC 2019/en_GB/Plug-ins"},
         {},
         "Illustrator CC",
         std::string(kMsgNoIllustrator),
         ""},
        {"no illustration host",
         {"appdata/Adobe/Acrobat/DC/Plug-ins", "appdata/Adobe/Adobe Illustrator24"},
         {},
         "Illustrator CC",
         std::string(kMsgNoIllustrator),
         ""},
        {"no Adobe folder", {}, {}, "Illustrator CC", std::string(kMsgNoIllustrator), ""},
        {"version folder empty", {ai + "24"}, {}, "Illustrator CC", std::string(kMsgNoIllustrator), ""},
        {"no Plug-ins folder", {ai + "24/en_US"}, {}, "Illustrator CC", std::string(kMsgNoIllustrator), ""},
        {"only hidden items", {ai + "24/.cache"}, {}, "Illustrator CC", std::string(kMsgNoIllustrator), ""},
        {"version beyond 64 bits",
         {ai + "24/en_US/Plug-ins"},
         {ai + "99999999999999999999"},
         "Illustrator CC",
         std::string(kMsgNoIllustrator),
         ""},
        {"Acrobat DC",
         {"appdata/Adobe/Acrobat/DC/Plug-ins"},
         {},
         "Acrobat DC",
         std::string(kMsgAcrobatDone),
         "appdata/Adobe/Acrobat/DC/Plug-ins"},
        {"Acrobat 2017",
         {"appdata/Adobe/Acrobat/2017/Plug-ins"},
         {},
         "Acrobat 2017",
         std::string(kMsgAcrobatDone),
         "appdata/Adobe/Acrobat/2017/Plug-ins"},
        {"Acrobat X under the host root",
         {"host/Applications/Adobe Acrobat X Pro/Adobe Acrobat Pro.app/Contents/Plug-ins"},
         {},
         "Acrobat X",
         std::string(kMsgAcrobatDone),
         "host/Applications/Adobe Acrobat X Pro/Adobe Acrobat Pro.app/Contents/Plug-ins"},
        {"Plug-ins missing: not created",
         {"appdata/Adobe/Acrobat/DC"},
         {},
         "Acrobat DC",
         missing(kMsgCopyError, "appdata/Adobe/Acrobat/DC/Plug-ins"),
         ""},
        {"Plug-ins missing under the host root",
         {acrobatX + "/Adobe Acrobat Pro.app/Contents"},
         {},
         "Acrobat X",
         missing(kMsgCopyError, acrobatX + "/Adobe Acrobat Pro.app/Contents/Plug-ins"),
         ""},
        {"a file where Plug-ins belongs",
         {"appdata/Adobe/Acrobat/DC"},
         {"appdata/Adobe/Acrobat/DC/Plug-ins"},
         "Acrobat DC",
         std::string(kMsgCopyError) + ": \"{tree}/appdata/Adobe/Acrobat/DC/Plug-ins\" is not a folder.",
         ""},
        {"host not installed",
         {"appdata/Adobe/Acrobat"},
         {},
         "Acrobat DC",
         missing(kMsgCatchAll, "appdata/Adobe/Acrobat/DC"),
         ""},
        {"no Adobe folder for Acrobat 2017",
         {},
         {},
         "Acrobat 2017",
         missing(kMsgCatchAll, "appdata/Adobe"),
         ""},
        {"Acrobat XI not installed", {}, {}, "Acrobat XI", missing(kMsgCatchAll, "host/Applications"), ""},
        {"Acrobat X: its application folder is there, its bundle not",
         {acrobatX},
         {},
         "Acrobat X",
         missing(kMsgCatchAll, acrobatX + "/Adobe Acrobat Pro.app"),
         ""},
        {"a file where the host's folder belongs",
         {"host/Applications"},
         {acrobatX},
         "Acrobat X",
         std::string(kMsgCatchAll) + ": \"{tree}/" + acrobatX + "\" is not a folder.",
         ""},
        {"separator row", {"appdata/Adobe/Acrobat/DC/Plug-ins"}, {}, "-", std::string(kMsgCatchAll), ""},
        {"unknown row",
         {"appdata/Adobe/Acrobat/DC/Plug-ins"},
         {},
         "Photoshop",
         std::string(kMsgCatchAll),
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tree t;
        for (const std::string& f : c.folders) fs::create_directories(t.dir / f);
        for (const std::string& f : c.files) writeFile(t.dir / f, "x");
        const std::set<std::string> before = t.snapshot();

        std::string message = c.message;
        if (const size_t at = message.find("{tree}"); at != std::string::npos)
            message.replace(at, 6, t.dir.path().string());
        EXPECT_EQ(installPlugin(c.row, t.roots), message);

        if (c.installedIn.empty()) {
            EXPECT_EQ(t.snapshot(), before);
        } else {
            const bool illustrator = c.row == "Illustrator CC";
            EXPECT_TRUE(
                holdsBundle(t.dir / c.installedIn / (illustrator ? "Checkline.aip" : "Verifier.acroplugin"),
                            illustrator ? "checkline 2" : "verifier 2"));
            // Only the bundle was added, and no temporary file stayed behind.
            std::set<std::string> added;
            for (const std::string& p : t.snapshot()) {
                if (!before.count(p)) added.insert(p);
            }
            EXPECT_EQ(added.size(), 5u);  // the bundle, Contents, MacOS and two files
            for (const std::string& p : added) EXPECT_EQ(p.find(".part-"), std::string::npos) << p;
        }
    }
}

TEST(Installer, MissingPluginIsReportedBeforeCopying) {
    Tree t;
    fs::create_directories(t.dir / "appdata/Adobe/Acrobat/DC/Plug-ins");
    fs::create_directories(t.dir / "appdata/Adobe/Adobe Illustrator 24/en_US/Plug-ins");
    fs::remove_all(t.roots.resources);
    const std::set<std::string> before = t.snapshot();
    EXPECT_EQ(installPlugin("Acrobat DC", t.roots), kMsgNoPlugin);
    EXPECT_EQ(installPlugin("Illustrator CC", t.roots), kMsgNoPlugin);
    EXPECT_EQ(t.snapshot(), before);
    fs::remove_all(t.dir / "appdata/Adobe");
    EXPECT_EQ(installPlugin("Illustrator CC", t.roots), kMsgNoIllustrator);  // the search comes first
}

TEST(Installer, ReplacesAnOlderPluginAndDeletesNothing) {
    Tree t;
    const fs::path plugins = t.dir / "appdata/Adobe/Acrobat/DC/Plug-ins";
    makeBundle(plugins / "Verifier.acroplugin", "verifier 1");
    writeFile(plugins / "Verifier.acroplugin" / "Contents" / "notes.txt", "kept");
    writeFile(plugins / "Other.acroplugin", "another plug-in");
    EXPECT_EQ(installPlugin("Acrobat DC", t.roots), kMsgAcrobatDone);
    EXPECT_TRUE(holdsBundle(plugins / "Verifier.acroplugin", "verifier 2"));
    EXPECT_EQ(readFile(plugins / "Verifier.acroplugin" / "Contents" / "notes.txt"), "kept");
    EXPECT_EQ(readFile(plugins / "Other.acroplugin"), "another plug-in");
}

TEST(Installer, NeverWritesThroughLinksInTheDestination) {
    Tree t;
    const fs::path plugins = t.dir / "appdata/Adobe/Acrobat/DC/Plug-ins";
    const fs::path contents = plugins / "Verifier.acroplugin" / "Contents";
    fs::create_directories(contents);
    writeFile(t.dir / "outside.txt", "not ours");
    fs::create_symlink(t.dir / "outside.txt", contents / "Info.txt");

    EXPECT_EQ(installPlugin("Acrobat DC", t.roots), kMsgAcrobatDone);
    EXPECT_EQ(readFile(t.dir / "outside.txt"), "not ours");
    EXPECT_FALSE(fs::is_symlink(contents / "Info.txt"));  // the link itself was replaced
    EXPECT_TRUE(holdsBundle(plugins / "Verifier.acroplugin", "verifier 2"));

    // A linked folder is not entered: nothing lands outside, and the copy says it failed.
    fs::create_directories(t.dir / "elsewhere");
    fs::remove_all(contents);
    fs::create_directory_symlink(t.dir / "elsewhere", contents);
    EXPECT_EQ(installPlugin("Acrobat DC", t.roots), kMsgCopyError);
    EXPECT_TRUE(fs::is_empty(t.dir / "elsewhere"));
    EXPECT_TRUE(fs::is_symlink(contents));
}

TEST(Installer, FolderWhereTheBundleHasAFileStays) {
    Tree t;
    const fs::path info = t.dir / "appdata/Adobe/Acrobat/DC/Plug-ins/Verifier.acroplugin/Contents/Info.txt";
    fs::create_directories(info);
    writeFile(info / "inside", "kept");
    EXPECT_EQ(installPlugin("Acrobat DC", t.roots), kMsgCopyError);
    EXPECT_EQ(readFile(info / "inside"), "kept");
}

TEST(Installer, CopiesLinksInTheBundleAsLinks) {
    Tree t;
    fs::create_directory_symlink("MacOS", t.roots.resources / "Verifier.acroplugin" / "Contents" / "Current");
    const fs::path plugins = t.dir / "appdata/Adobe/Acrobat/DC/Plug-ins";
    fs::create_directories(plugins);
    EXPECT_EQ(installPlugin("Acrobat DC", t.roots), kMsgAcrobatDone);
    const fs::path link = plugins / "Verifier.acroplugin" / "Contents" / "Current";
    ASSERT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), "MacOS");
}

TEST(Installer, FailedCopyIsNotReportedAsInstalled) {
    if (isRoot()) GTEST_SKIP() << "permissions do not bind root";
    Tree t;
    const fs::path plugins = t.dir / "appdata/Adobe/Acrobat/DC/Plug-ins";
    fs::create_directories(plugins);
    ::chmod(plugins.c_str(), 0555);
    EXPECT_EQ(installPlugin("Acrobat DC", t.roots), kMsgCopyError);
    EXPECT_TRUE(fs::is_empty(plugins));

    // An older plug-in is there but cannot be replaced: still an error.
    ::chmod(plugins.c_str(), 0755);
    makeBundle(plugins / "Verifier.acroplugin", "verifier 1");
    ::chmod((plugins / "Verifier.acroplugin" / "Contents").c_str(), 0555);
    EXPECT_EQ(installPlugin("Acrobat DC", t.roots), kMsgCopyError);
    EXPECT_EQ(readFile(plugins / "Verifier.acroplugin" / "Contents" / "Info.txt"), "verifier 1");
}

TEST(Installer, ShipsBothPlaceholderBundles) {
    const fs::path resources(PROOFDESK_SOURCE_RESOURCES);
    EXPECT_TRUE(fs::is_directory(resources / "Verifier.acroplugin"));
    EXPECT_TRUE(fs::is_directory(resources / "Checkline.aip"));
}

TEST(FolderNumber, LeadingNumberOfTheLastWordClamped) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    struct Case {
        const char* name;
        std::int64_t number;
    };
    const Case cases[] = {
        {"Adobe Illustrator 24", 24},
        {"Adobe Illustrator CC 2019", 2019},
        {"Adobe Illustrator CC", 0},
        {"Adobe Illustrator ", 0},
        {"Adobe Illustrator 24.9", 24},
        {"Adobe Illustrator 5abc", 5},
        {"Adobe Illustrator -3", -3},
        {"Adobe Illustrator -0.5", 0},
        {"Adobe Illustrator .9", 0},
        {"Adobe Illustrator 2e3", 2000},
        {"Adobe Illustrator 25e-1", 2},
        {"Adobe Illustrator 1e", 1},
        {"Adobe Illustrator 9223372036854775807", kMax},
        {"Adobe Illustrator 9223372036854775808", kMax},
        {"Adobe Illustrator 99999999999999999999", kMax},
        {"Adobe Illustrator 1e99999999", kMax},
        {"Adobe Illustrator 0e99999999", 0},
        {"Adobe Illustrator -9223372036854775808", kMin},
        {"Adobe Illustrator -99999999999999999999", kMin},
        {"Adobe Illustrator inf", 0},
        {"Adobe Illustrator nan", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(folderNumber(c.name), c.number);
    }
}

}  // namespace
}  // namespace proofdesk
