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
    // Makes the bundle folder and its missing parents too, and accepts folders that are already
    // there, so a test can lay an older bundle straight into a "Plug-ins" folder.
    fs::create_directories(bundle / "Contents" / "MacOS");
    writeFile(bundle / "Contents" / "Info.txt", version);
    // Both files carry the version: "verifier 2" gives Info.txt "verifier 2" and the deeper file
    // "verifier 2 code". A copy that replaced only one of them therefore does not pass
    // holdsBundle().
    writeFile(bundle / "Contents" / "MacOS" / "plugin", version + " code");
}

// Compares the contents of the two files from makeBundle() and nothing else. Additional files in
// the bundle go unnoticed, so a test that cares about them has to look for them itself.
bool holdsBundle(const fs::path& bundle, const std::string& version) {
    return readFile(bundle / "Contents" / "Info.txt") == version &&
           readFile(bundle / "Contents" / "MacOS" / "plugin") == version + " code";
}

// resources/ with both bundles; appdata/ and host/ as the user's and the hosts' roots.
struct Tree {
    // Must stay declared before roots: members are initialised in the order of declaration, and
    // the three root paths are built from this folder.
    TempDir dir;
    InstallerRoots roots{dir / "resources", dir / "appdata", dir / "host"};
    Tree() {
        // These two names appear again in the expected messages and in the paths the tests look at
        // after an install, so a change here has to be made there as well.
        makeBundle(roots.resources / "Verifier.acroplugin", "verifier 2");
        makeBundle(roots.resources / "Checkline.aip", "checkline 2");
        // The two roots are made empty. A case that adds no folders thus lacks "appdata/Adobe" and
        // "host/Applications", which is where the messages for an absent host begin their "from
        // ... on".
        fs::create_directories(roots.applicationData);
        fs::create_directories(roots.hostRoot);
    }
    // Every path outside resources/, to see that nothing was made.
    std::set<std::string> snapshot() const {
        // A sorted set, because directory iteration has no fixed order and two snapshots are
        // compared for equality.
        std::set<std::string> out;
        // Linked folders are listed but not entered, the iterator's default. Only names are
        // gathered, so a file whose contents changed under the same name looks the same in two
        // snapshots; tests that care read the file.
        for (const auto& e : fs::recursive_directory_iterator(dir.path())) {
            std::string rel = fs::relative(e.path(), dir.path()).string();
            // rfind with position 0 can match only at the very start, so this drops relative paths
            // that begin with "resources" and keeps one that merely has the word further in.
            if (rel.rfind("resources", 0) != 0) out.insert(rel);
        }
        return out;
    }
};

// The message with "{tree}" standing for the tree's folder.
std::string inTree(std::string message, const Tree& t) {
    // Replaces every mark, since a message may name two folders, the missing one and the first one
    // missing on the way. The 6 below is the length of "{tree}", and the folder's own path must
    // not contain that mark.
    for (size_t at = message.find("{tree}"); at != std::string::npos; at = message.find("{tree}", at))
        message.replace(at, 6, t.dir.path().string());
    return message;
}

// While it lives, the test runs as an ordinary user when it runs as root, so
// that a folder's permissions bind; everything under folder is made readable
// to that user.
class AsOrdinaryUser {
   public:
    // The order matters: permissions are widened while the process still has root's rights, then
    // the group is changed, then the user. Only the effective ids change, which lets the
    // destructor return to root.
    explicit AsOrdinaryUser(const fs::path& folder) {
        // An ordinary user is already bound by permissions. switched_ stays false, so the
        // destructor does nothing, and bound() is still true because the effective user is not
        // root.
        if (::geteuid() != 0) return;
        // A folder also needs the execute bit, without which it can be listed but not entered; a
        // file gets the read bit alone. No write bit is given, so a folder set to 0555 by a test
        // stays unwritable.
        const auto readable = [](const fs::path& p) {
            const auto add = fs::is_directory(fs::symlink_status(p))
                                 ? fs::perms::others_read | fs::perms::others_exec
                                 : fs::perms::others_read;
            // Links are passed over because fs::permissions follows them and would change the
            // target, which may lie outside the folder. The add option keeps the bits already set.
            if (!fs::is_symlink(fs::symlink_status(p))) fs::permissions(p, add, fs::perm_options::add);
        };
        // The iterator below yields only what lies beneath the folder, so the folder itself is
        // handled first; if it stayed closed to others, nothing in it could be reached.
        readable(folder);
        for (const auto& e : fs::recursive_directory_iterator(folder)) readable(e.path());
        constexpr uid_t kNobody = 65534;
        // Group before user, since once the user is no longer root the group may not be changed.
        // If the group change fails, the user is left alone and switched_ stays false.
        switched_ = ::setegid(kNobody) == 0 && ::seteuid(kNobody) == 0;
        // Covers the half-done case in which the group changed but the user did not: the group
        // goes back, and bound() then reports false because the process is still root.
        if (!switched_) ::setegid(0);
    }
    ~AsOrdinaryUser() {
        if (!switched_) return;
        // The reverse order of the constructor: the user returns to root first, because that right
        // is needed to set the group. A process stuck between the two would run the later tests
        // with the wrong rights, so it stops here.
        if (::seteuid(0) != 0 || ::setegid(0) != 0) std::abort();
    }
    // False when the test runs as root and could not leave it.
    bool bound() const { return switched_ || ::geteuid() != 0; }

   private:
    // True only when both group and user were changed. It tells the destructor whether there is
    // anything to restore.
    bool switched_ = false;
};

// Each case builds its own tree, runs one install, and checks both the whole message and what
// changed on disk: nothing at all when installedIn is empty, otherwise exactly one bundle in that
// folder.
TEST(Installer, FindsTheHostFolderAndSays) {
    struct Case {
        const char* what;
        std::vector<std::string> folders;  // made under the tree
        // Written after the folders, each with the content "x", so a file can stand inside a
        // folder of the same case or in a place where the installer expects a folder.
        std::vector<std::string> files;
        std::string row;
        std::string message;      // "{tree}" stands for the tree's folder
        std::string installedIn;  // the folder that then holds the bundle; "" when nothing may change
    };
    // Ends in a space so that a version can be appended directly: ai + "24" is
    // "appdata/Adobe/Adobe Illustrator 24". The case with "Adobe Illustrator24" shows that a name
    // without that space does not count as a version.
    const std::string ai = "appdata/Adobe/Adobe Illustrator ";
    // A host folder that is missing is named after the message's own words,
    // the whole of it, with the first folder missing on the way.
    const auto missing = [](std::string_view message, const std::string& folder,
                            const std::string& from = "") {
        // With the folder "appdata/Adobe/Acrobat/DC/Plug-ins" and from "appdata/Adobe/Acrobat/DC",
        // the text after the message reads: the folder "{tree}/appdata/Adobe/Acrobat/DC/Plug-ins"
        // is missing, from "{tree}/appdata/Adobe/Acrobat/DC" on.
        std::string out = std::string(message) + ": the folder \"{tree}/" + folder + "\" is missing";
        // from is left empty when only the last folder is missing, since the first missing folder
        // is then the one already named.
        if (!from.empty()) out += ", from \"{tree}/" + from + "\" on";
        return out + ".";
    };
    const std::string noIllustrator = "Could not find Illustrator plugins folder";
    const std::string acrobatX = "host/Applications/Adobe Acrobat X Pro";
    // The Illustrator cases pin the search step by step. Of 23 and 24 the higher wins, and inside
    // it en_US is taken rather than .DS_Store or zz_ZZ. The version folder is then looked up under
    // a name rebuilt from its number: "Adobe Illustrator CC 2019" gives 2019, so "Adobe
    // Illustrator 2019" is what must exist. A number too large for 64 bits is clamped first, which
    // is why that message names 9223372036854775807. Parts that could not be determined appear as
    // "<version>" and "<language>".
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
         missing(noIllustrator, ai + "2019/<language>/Plug-ins", ai + "2019"),
         ""},
        {"no illustration host",
         {"appdata/Adobe/Acrobat/DC/Plug-ins", "appdata/Adobe/Adobe Illustrator24"},
         {},
         "Illustrator CC",
         missing(noIllustrator, ai + "<version>/<language>/Plug-ins", ai + "<version>"),
         ""},
        {"no Adobe folder",
         {},
         {},
         "Illustrator CC",
         missing(noIllustrator, ai + "<version>/<language>/Plug-ins", "appdata/Adobe"),
         ""},
        {"a file where the Adobe folder belongs",
         {},
         {"appdata/Adobe"},
         "Illustrator CC",
         noIllustrator + ": \"{tree}/appdata/Adobe\" is not a folder.",
         ""},
        {"version folder empty",
         {ai + "24"},
         {},
         "Illustrator CC",
         missing(noIllustrator, ai + "24/<language>/Plug-ins", ai + "24/<language>"),
         ""},
        {"no Plug-ins folder",
         {ai + "24/en_US"},
         {},
         "Illustrator CC",
         missing(noIllustrator, ai + "24/en_US/Plug-ins"),
         ""},
        // A "Plug-ins" made beside the hidden items would be taken for the language folder.
        {"only hidden items",
         {ai + "24/.cache"},
         {},
         "Illustrator CC",
         missing(noIllustrator, ai + "24/<language>/Plug-ins", ai + "24/<language>"),
         ""},
        {"a file where the version folder belongs",
         {"appdata/Adobe"},
         {ai + "24"},
         "Illustrator CC",
         noIllustrator + ": \"{tree}/" + ai + "24\" is not a folder.",
         ""},
        {"version beyond 64 bits",
         {ai + "24/en_US/Plug-ins"},
         {ai + "99999999999999999999"},
         "Illustrator CC",
         missing(noIllustrator, ai + "9223372036854775807/<language>/Plug-ins", ai + "9223372036854775807"),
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
         missing(kMsgUnable, "appdata/Adobe/Acrobat/DC/Plug-ins"),
         ""},
        {"Plug-ins missing under the host root",
         {acrobatX + "/Adobe Acrobat Pro.app/Contents"},
         {},
         "Acrobat X",
         missing(kMsgUnable, acrobatX + "/Adobe Acrobat Pro.app/Contents/Plug-ins"),
         ""},
        {"a file where Plug-ins belongs",
         {"appdata/Adobe/Acrobat/DC"},
         {"appdata/Adobe/Acrobat/DC/Plug-ins"},
         "Acrobat DC",
         std::string(kMsgUnable) + ": \"{tree}/appdata/Adobe/Acrobat/DC/Plug-ins\" is not a folder.",
         ""},
        {"host not installed",
         {"appdata/Adobe/Acrobat"},
         {},
         "Acrobat DC",
         missing(kMsgUnable, "appdata/Adobe/Acrobat/DC/Plug-ins", "appdata/Adobe/Acrobat/DC"),
         ""},
        {"no Adobe folder for Acrobat 2017",
         {},
         {},
         "Acrobat 2017",
         missing(kMsgUnable, "appdata/Adobe/Acrobat/2017/Plug-ins", "appdata/Adobe"),
         ""},
        {"Acrobat XI not installed",
         {},
         {},
         "Acrobat XI",
         missing(kMsgUnable, "host/Applications/Adobe Acrobat XI Pro/Adobe Acrobat Pro.app/Contents/Plug-ins",
                 "host/Applications"),
         ""},
        {"Acrobat X: its application folder is there, its bundle not",
         {acrobatX},
         {},
         "Acrobat X",
         missing(kMsgUnable, acrobatX + "/Adobe Acrobat Pro.app/Contents/Plug-ins",
                 acrobatX + "/Adobe Acrobat Pro.app"),
         ""},
        {"a file where the host's folder belongs",
         {"host/Applications"},
         {acrobatX},
         "Acrobat X",
         std::string(kMsgUnable) + ": \"{tree}/" + acrobatX + "\" is not a folder.",
         ""},
        {"separator row",
         {"appdata/Adobe/Acrobat/DC/Plug-ins"},
         {},
         "-",
         std::string(kMsgUnable) + ": \"-\" names no product to install.",
         ""},
        {"unknown row",
         {"appdata/Adobe/Acrobat/DC/Plug-ins"},
         {},
         "Photoshop",
         std::string(kMsgUnable) + ": \"Photoshop\" names no product to install.",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh tree for each case, so nothing installed by an earlier one can satisfy or
        // disturb this one.
        Tree t;
        for (const std::string& f : c.folders) fs::create_directories(t.dir / f);
        for (const std::string& f : c.files) writeFile(t.dir / f, "x");
        // Taken after the case's own folders and files are in place, so that any later difference
        // comes from the install.
        const std::set<std::string> before = t.snapshot();

        EXPECT_EQ(installPlugin(c.row, t.roots), inTree(c.message, t));

        if (c.installedIn.empty()) {
            // Equal sets mean that no path was made and none was removed, including the missing
            // folders named in the message.
            EXPECT_EQ(t.snapshot(), before);
        } else {
            // In this table every other row that installs something is an Acrobat row, and those
            // receive the Verifier bundle.
            const bool illustrator = c.row == "Illustrator CC";
            EXPECT_TRUE(
                holdsBundle(t.dir / c.installedIn / (illustrator ? "Checkline.aip" : "Verifier.acroplugin"),
                            illustrator ? "checkline 2" : "verifier 2"));
            // Only the bundle was added, and no temporary file stayed behind.
            std::set<std::string> added;
            // Collects only the paths that are new since the first snapshot; the set does not show
            // a path that disappeared.
            for (const std::string& p : t.snapshot()) {
                if (!before.count(p)) added.insert(p);
            }
            EXPECT_EQ(added.size(), 5u);  // the bundle, Contents, MacOS and two files
            for (const std::string& p : added) EXPECT_EQ(p.find(".part-"), std::string::npos) << p;
        }
    }
}

// Both host folders exist, so the search succeeds and the absent source bundle is the only thing
// left to report. The last step removes the host folders as well and shows which of two problems
// is named.
TEST(Installer, MissingPluginIsReportedBeforeCopying) {
    Tree t;
    fs::create_directories(t.dir / "appdata/Adobe/Acrobat/DC/Plug-ins");
    fs::create_directories(t.dir / "appdata/Adobe/Adobe Illustrator 24/en_US/Plug-ins");
    fs::remove_all(t.roots.resources);
    // Snapshots leave out "resources", so removing that folder just above has no bearing on the
    // comparison at the end.
    const std::set<std::string> before = t.snapshot();
    EXPECT_EQ(
        installPlugin("Acrobat DC", t.roots),
        inTree("Unable to install at this time: the plug-in \"{tree}/resources/Verifier.acroplugin\" is "
               "missing.",
               t));
    EXPECT_EQ(
        installPlugin("Illustrator CC", t.roots),
        inTree("Unable to install at this time: the plug-in \"{tree}/resources/Checkline.aip\" is missing.",
               t));
    // Neither attempt left an empty bundle folder behind in the two "Plug-ins" folders.
    EXPECT_EQ(t.snapshot(), before);
    fs::remove_all(t.dir / "appdata/Adobe");
    // The search comes first.
    EXPECT_TRUE(
        installPlugin("Illustrator CC", t.roots).starts_with("Could not find Illustrator plugins folder: "));
}

// An install lays the new bundle over the old one. Files the new bundle has are replaced, while a
// file known only to the old bundle and a neighbouring plug-in must both survive.
TEST(Installer, ReplacesAnOlderPluginAndDeletesNothing) {
    Tree t;
    const fs::path plugins = t.dir / "appdata/Adobe/Acrobat/DC/Plug-ins";
    makeBundle(plugins / "Verifier.acroplugin", "verifier 1");
    // The shipped bundle has no notes.txt, so an installer that removed the old folder before
    // copying would lose this file.
    writeFile(plugins / "Verifier.acroplugin" / "Contents" / "notes.txt", "kept");
    writeFile(plugins / "Other.acroplugin", "another plug-in");
    EXPECT_EQ(installPlugin("Acrobat DC", t.roots), kMsgAcrobatDone);
    EXPECT_TRUE(holdsBundle(plugins / "Verifier.acroplugin", "verifier 2"));
    EXPECT_EQ(readFile(plugins / "Verifier.acroplugin" / "Contents" / "notes.txt"), "kept");
    EXPECT_EQ(readFile(plugins / "Other.acroplugin"), "another plug-in");
}

// The two kinds of link are treated differently: a link where the bundle has a file is replaced by
// that file, while a link where the bundle has a folder stops the copy with an error.
TEST(Installer, NeverWritesThroughLinksInTheDestination) {
    Tree t;
    const fs::path plugins = t.dir / "appdata/Adobe/Acrobat/DC/Plug-ins";
    const fs::path contents = plugins / "Verifier.acroplugin" / "Contents";
    fs::create_directories(contents);
    writeFile(t.dir / "outside.txt", "not ours");
    // Opening Info.txt for writing would follow this link and overwrite outside.txt, which is what
    // the check on "not ours" below would reveal.
    fs::create_symlink(t.dir / "outside.txt", contents / "Info.txt");

    EXPECT_EQ(installPlugin("Acrobat DC", t.roots), kMsgAcrobatDone);
    EXPECT_EQ(readFile(t.dir / "outside.txt"), "not ours");
    EXPECT_FALSE(fs::is_symlink(contents / "Info.txt"));  // the link itself was replaced
    EXPECT_TRUE(holdsBundle(plugins / "Verifier.acroplugin", "verifier 2"));

    // A linked folder is not entered: nothing lands outside, and the copy says it failed.
    fs::create_directories(t.dir / "elsewhere");
    // The first install left a real Contents folder here; it has to go before a link can take its
    // name.
    fs::remove_all(contents);
    fs::create_directory_symlink(t.dir / "elsewhere", contents);
    EXPECT_EQ(installPlugin("Acrobat DC", t.roots),
              std::string(kMsgCopyError) + ": \"" + contents.string() +
                  "\" is a link, which the copy does not write through.");
    // Checks the link's target directly, because a copy that had entered the link would have put
    // Info.txt and MacOS in there.
    EXPECT_TRUE(fs::is_empty(t.dir / "elsewhere"));
    EXPECT_TRUE(fs::is_symlink(contents));
}

// The opposite clash: a folder stands where the bundle brings a file. The copy must fail with a
// message and leave the folder and its contents as they are.
TEST(Installer, FolderWhereTheBundleHasAFileStays) {
    Tree t;
    const fs::path info = t.dir / "appdata/Adobe/Acrobat/DC/Plug-ins/Verifier.acroplugin/Contents/Info.txt";
    // Makes a folder that is itself called Info.txt, together with the bundle folders above it.
    fs::create_directories(info);
    writeFile(info / "inside", "kept");
    // The words in brackets are the system's own text for the error, so this comparison is exact
    // down to that wording.
    EXPECT_EQ(installPlugin("Acrobat DC", t.roots), std::string(kMsgCopyError) + ": the file \"" +
                                                        info.string() +
                                                        "\" could not be written (Is a directory).");
    EXPECT_EQ(readFile(info / "inside"), "kept");
}

TEST(Installer, CopiesLinksInTheBundleAsLinks) {
    Tree t;
    // The target is relative and resolves beside the link, so "Current" stands for the MacOS
    // folder in the same Contents.
    fs::create_directory_symlink("MacOS", t.roots.resources / "Verifier.acroplugin" / "Contents" / "Current");
    const fs::path plugins = t.dir / "appdata/Adobe/Acrobat/DC/Plug-ins";
    fs::create_directories(plugins);
    EXPECT_EQ(installPlugin("Acrobat DC", t.roots), kMsgAcrobatDone);
    const fs::path link = plugins / "Verifier.acroplugin" / "Contents" / "Current";
    // An assertion that ends the test, because read_symlink on the next lines throws when the path
    // is not a link.
    ASSERT_TRUE(fs::is_symlink(link));
    // The target must arrive unchanged. Rewritten as an absolute path into resources, the
    // installed link would depend on the installer's own folder.
    EXPECT_EQ(fs::read_symlink(link), "MacOS");
}

// Two failures at different depths: first the bundle folder cannot be made in "Plug-ins", then an
// existing bundle cannot be updated because its Contents folder is read-only.
TEST(Installer, FailedCopyIsNotReportedAsInstalled) {
    Tree t;
    const fs::path plugins = t.dir / "appdata/Adobe/Acrobat/DC/Plug-ins";
    fs::create_directories(plugins);
    ::chmod(plugins.c_str(), 0555);
    {
        // Lives only for this block. The chmod and makeBundle calls that follow need the original
        // rights, which the destructor restores at the closing brace.
        AsOrdinaryUser user(t.dir.path());
        // Skipping returns from the whole test, so the second block below runs only when the
        // change of user has worked here and does not ask again.
        if (!user.bound()) GTEST_SKIP() << "permissions do not bind root, and it could not leave root";
        EXPECT_EQ(installPlugin("Acrobat DC", t.roots), std::string(kMsgCopyError) + ": the folder \"" +
                                                            (plugins / "Verifier.acroplugin").string() +
                                                            "\" could not be made (Permission denied).");
    }
    EXPECT_TRUE(fs::is_empty(plugins));

    // An older plug-in is there but cannot be replaced: still an error.
    ::chmod(plugins.c_str(), 0755);
    // Needs the write permission restored just above, as it creates the older bundle inside
    // "Plug-ins".
    makeBundle(plugins / "Verifier.acroplugin", "verifier 1");
    const fs::path contents = plugins / "Verifier.acroplugin" / "Contents";
    ::chmod(contents.c_str(), 0555);
    {
        AsOrdinaryUser user(t.dir.path());
        // The folders exist this time, so the copy gets as far as the first file and fails there,
        // naming the file instead of the folder.
        EXPECT_EQ(installPlugin("Acrobat DC", t.roots), std::string(kMsgCopyError) + ": the file \"" +
                                                            (contents / "Info.txt").string() +
                                                            "\" could not be written (Permission denied).");
    }
    // The old file must still be whole: a failed replacement may neither empty nor remove it.
    EXPECT_EQ(readFile(contents / "Info.txt"), "verifier 1");
}

// Every product row where its host is not installed, where the host has no
// "Plug-ins" folder, and where that folder cannot be written: a missing folder
// is named whole in one message, and is no matter of access; a folder that
// cannot be written is.  Nothing is made or changed in any case.
TEST(Installer, EveryRowNamesWhatIsMissingOrCannotBeWritten) {
    // The trace below prints these as numbers: 0 for NoHost, 1 for NoPlugins and 2 for ReadOnly.
    enum class Trouble { NoHost, NoPlugins, ReadOnly };
    struct Case {
        const char* row;
        Trouble trouble;
        std::string host;     // the host's folder made under the tree (NoPlugins, ReadOnly)
        std::string message;  // "{tree}" stands for the tree's folder
    };
    // These paths stop at the folder that would hold "Plug-ins", which the loop adds for the
    // ReadOnly cases alone.
    const std::string acrobatX = "host/Applications/Adobe Acrobat X Pro/Adobe Acrobat Pro.app/Contents";
    const std::string acrobatXI = "host/Applications/Adobe Acrobat XI Pro/Adobe Acrobat Pro.app/Contents";
    const std::string illustrator = "appdata/Adobe/Adobe Illustrator 27/en_US";
    // Five products with three troubles each. The messages are written out in full instead of
    // being put together from the kMsg constants, so a change in the wording of those constants
    // shows up here.
    const Case cases[] = {
        {"Acrobat X", Trouble::NoHost, "",
         "Unable to install at this time: the folder \"{tree}/host/Applications/Adobe Acrobat X Pro/Adobe "
         "Acrobat "
         "Pro.app/Contents/Plug-ins\" is missing, from \"{tree}/host/Applications\" on."},
        {"Acrobat X", Trouble::NoPlugins, acrobatX,
         "Unable to install at this time: the folder \"{tree}/host/Applications/Adobe Acrobat X Pro/Adobe "
         "Acrobat "
         "Pro.app/Contents/Plug-ins\" is missing."},
        {"Acrobat X", Trouble::ReadOnly, acrobatX,
         "There was an error copying the plugin please check you have access: the folder \"{tree}/host/"
         "Applications/Adobe Acrobat X Pro/Adobe Acrobat Pro.app/Contents/Plug-ins/Verifier.acroplugin\" "
         "could "
         "not be made (Permission denied)."},
        {"Acrobat XI", Trouble::NoHost, "",
         "Unable to install at this time: the folder \"{tree}/host/Applications/Adobe Acrobat XI Pro/Adobe "
         "Acrobat "
         "Pro.app/Contents/Plug-ins\" is missing, from \"{tree}/host/Applications\" on."},
        {"Acrobat XI", Trouble::NoPlugins, acrobatXI,
         "Unable to install at this time: the folder \"{tree}/host/Applications/Adobe Acrobat XI Pro/Adobe "
         "Acrobat "
         "Pro.app/Contents/Plug-ins\" is missing."},
        {"Acrobat XI", Trouble::ReadOnly, acrobatXI,
         "There was an error copying the plugin please check you have access: the folder \"{tree}/host/"
         "Applications/Adobe Acrobat XI Pro/Adobe Acrobat Pro.app/Contents/Plug-ins/Verifier.acroplugin\" "
         "could "
         "not be made (Permission denied)."},
        {"Acrobat 2017", Trouble::NoHost, "",
         "Unable to install at this time: the folder \"{tree}/appdata/Adobe/Acrobat/2017/Plug-ins\" is "
         "missing, "
         "from \"{tree}/appdata/Adobe\" on."},
        {"Acrobat 2017", Trouble::NoPlugins, "appdata/Adobe/Acrobat/2017",
         "Unable to install at this time: the folder \"{tree}/appdata/Adobe/Acrobat/2017/Plug-ins\" is "
         "missing."},
        {"Acrobat 2017", Trouble::ReadOnly, "appdata/Adobe/Acrobat/2017",
         "There was an error copying the plugin please check you have access: the folder "
         "\"{tree}/appdata/Adobe/Acrobat/2017/Plug-ins/Verifier.acroplugin\" could not be made (Permission "
         "denied)."},
        {"Acrobat DC", Trouble::NoHost, "",
         "Unable to install at this time: the folder \"{tree}/appdata/Adobe/Acrobat/DC/Plug-ins\" is "
         "missing, "
         "from \"{tree}/appdata/Adobe\" on."},
        {"Acrobat DC", Trouble::NoPlugins, "appdata/Adobe/Acrobat/DC",
         "Unable to install at this time: the folder \"{tree}/appdata/Adobe/Acrobat/DC/Plug-ins\" is "
         "missing."},
        {"Acrobat DC", Trouble::ReadOnly, "appdata/Adobe/Acrobat/DC",
         "There was an error copying the plugin please check you have access: the folder "
         "\"{tree}/appdata/Adobe/Acrobat/DC/Plug-ins/Verifier.acroplugin\" could not be made (Permission "
         "denied)."},
        {"Illustrator CC", Trouble::NoHost, "",
         "Could not find Illustrator plugins folder: the folder \"{tree}/appdata/Adobe/Adobe Illustrator "
         "<version>/<language>/Plug-ins\" is missing, from \"{tree}/appdata/Adobe\" on."},
        {"Illustrator CC", Trouble::NoPlugins, illustrator,
         "Could not find Illustrator plugins folder: the folder \"{tree}/appdata/Adobe/Adobe Illustrator "
         "27/en_US/Plug-ins\" is missing."},
        {"Illustrator CC", Trouble::ReadOnly, illustrator,
         "There was an error copying the plugin please check you have access: the folder "
         "\"{tree}/appdata/Adobe/"
         "Adobe Illustrator 27/en_US/Plug-ins/Checkline.aip\" could not be made (Permission denied)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " " + std::to_string(static_cast<int>(c.trouble)));
        Tree t;
        // A NoHost case has an empty host and keeps the bare tree, with nothing under "appdata" or
        // "host".
        if (!c.host.empty()) fs::create_directories(t.dir / c.host);
        if (c.trouble == Trouble::ReadOnly) {
            // Mode 0555, set on the next line, lets everyone list and enter the folder but lets no
            // ordinary user add to it, so the search succeeds and the copy fails.
            fs::create_directory(t.dir / c.host / "Plug-ins");
            ::chmod((t.dir / c.host / "Plug-ins").c_str(), 0555);
        }
        const std::set<std::string> before = t.snapshot();
        // Declared outside the block so that the message outlives the change of user and the
        // checks run with the original rights.
        std::string message;
        {
            // Comes after the chmod, which is not undone by it: the class adds read and execute
            // bits only, and 0555 already has them.
            AsOrdinaryUser user(t.dir.path());
            // Leaves the whole test, not just this case; the destructor has restored the user by
            // then if it was changed.
            if (!user.bound()) GTEST_SKIP() << "permissions do not bind root, and it could not leave root";
            message = installPlugin(c.row, t.roots);
        }
        EXPECT_EQ(message, inTree(c.message, t));
        EXPECT_EQ(t.snapshot(), before);
    }
}

// Looks at the project's own resources instead of a temporary tree. It checks only that both are
// folders under the names the installer copies, not what they contain.
TEST(Installer, ShipsBothPlaceholderBundles) {
    const fs::path resources(PROOFDESK_SOURCE_RESOURCES);
    EXPECT_TRUE(fs::is_directory(resources / "Verifier.acroplugin"));
    EXPECT_TRUE(fs::is_directory(resources / "Checkline.aip"));
}

// The number is read from the text after the last space, cut towards zero and clamped to 64 bits.
// Without a leading number the result is 0, as for "CC" or the empty word after a trailing space.
TEST(FolderNumber, LeadingNumberOfTheLastWordClamped) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    struct Case {
        const char* name;
        std::int64_t number;
    };
    // Exponents count: 2e3 is 2000, and 25e-1 is 2.5, cut to 2. In "1e" the exponent has no
    // digits, so the 1 alone is read. 9223372036854775807 is the largest value that fits, and one
    // more is clamped to it. 1e99999999 is clamped as well, but 0e99999999 stays 0 however large
    // its exponent. "inf" and "nan" are plain words here and give 0, though common number parsers
    // accept them.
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
        // Names the folder in a failure, since the comparison alone would show only two numbers.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(folderNumber(c.name), c.number);
    }
}

}  // namespace
}  // namespace proofdesk
