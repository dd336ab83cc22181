// The kept list of installed faces: it answers, without asking fontconfig,
// only while nothing fontconfig read has changed; a damaged or foreign file
// is listed afresh and rewritten; a cache folder that cannot be written costs
// time, never a font; what it answers is what a fresh list gives.
#include "platform/font_list.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/fonts.h"
#include "tests/support/files.h"

namespace ludmark::platform {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable (or unsets it, for nullptr) for one scope.
class ScopedEnv {
   public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { old_ ? ::setenv(name_.c_str(), old_->c_str(), 1) : ::unsetenv(name_.c_str()); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

   private:
    std::string name_;
    std::optional<std::string> old_;
};

// A temporary folder, removed with what it holds.
class TempDir {
   public:
    TempDir() {
        std::string templ = (fs::temp_directory_path() / "ludmark-fontlist-XXXXXX").string();
        if (::mkdtemp(templ.data()) != nullptr) path_ = templ;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }

   private:
    fs::path path_;
};

// Some time ago: a list is kept only when what it was made from has not
// changed just before it was made.
void setLongAgo(const fs::path& p, int minutes = 60) {
    fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::minutes(minutes));
}

void writeText(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

// Faces whose names need care in a text file of tab-separated lines.
std::vector<InstalledFace> awkwardFaces(int generation) {
    InstalledFace a;
    a.file = "/fonts/Tab\tand\nnew line 100%.otf";
    a.index = 65537;  // a named instance
    a.postscript = "Awkward-Regular";
    a.families = {"Awkward Sans", "Awkward"};
    a.styles = {"Regular", "Normal", "R\xC3\xA9gulier"};
    a.fullname = "Awkward Sans Regular";
    a.weight = 80;
    a.slant = 0;
    InstalledFace b;
    b.file = "/fonts/b.pfb";
    b.weight = 200;
    b.slant = 110;  // no PostScript name, full name, family or style
    std::vector<InstalledFace> faces{a, b};
    for (int g = 0; g < generation; ++g) faces.back().file += "+";
    return faces;
}

class KeptFontList : public ::testing::Test {
   public:  // the tables' changes reach the places
    void SetUp() override {
        ASSERT_FALSE(root_.path().empty());
        cache_.emplace("XDG_CACHE_HOME", (root_.path() / "cache").c_str());
        fontDir_ = root_.path() / "fonts";
        confDir_ = root_.path() / "conf";
        resetPlaces();
    }

    // The places as the lister reads them: two folders and a file, all old,
    // and two folders absent.
    void resetPlaces() {
        fs::remove_all(root_.path() / "absent fonts");
        fs::remove_all(root_.path() / "conf.d");
        fs::remove_all(confDir_);
        fs::create_directories(fontDir_);
        fs::create_directories(confDir_);
        writeText(confDir_ / "fonts.conf", "<fontconfig/>");
        for (const fs::path& p : {fontDir_, confDir_ / "fonts.conf", confDir_}) setLongAgo(p);
    }

    // A lister standing in for fontconfig: it counts its calls, and its faces
    // change with each generation, as installed fonts do.
    FontLister lister() {
        return [this]() -> std::optional<FreshFontList> {
            ++calls_;
            if (duringListing_) duringListing_();
            FreshFontList list;
            list.faces = awkwardFaces(generation_);
            list.fontDirs = {fontDir_.string(), (root_.path() / "absent fonts").string()};
            list.configFiles = {(confDir_ / "fonts.conf").string()};
            list.configDirs = {(root_.path() / "conf.d").string()};
            return list;
        };
    }
    fs::path cacheFile() const { return root_.path() / "cache" / "ludmark" / "font-list"; }

    // Lists and checks where the answer came from and that it is current.
    void expectList(FontListSource source, int calls) {
        const FontList list = listInstalledFaces(lister());
        EXPECT_EQ(list.source, source);
        EXPECT_EQ(calls_, calls);
        EXPECT_EQ(list.faces, awkwardFaces(generation_));
    }

    TempDir root_;
    std::optional<ScopedEnv> cache_;
    fs::path fontDir_, confDir_;
    int calls_ = 0;
    int generation_ = 0;
    std::function<void()> duringListing_;
};

TEST_F(KeptFontList, AnswersUntilWhatFontconfigReadChanges) {
    struct Row {
        const char* change;
        std::function<void(KeptFontList&)> apply;
    };
    const Row rows[] = {
        {"a font folder touched", [](KeptFontList& t) { setLongAgo(t.fontDir_, 30); }},
        {"a configuration file edited", [](KeptFontList& t) { setLongAgo(t.confDir_ / "fonts.conf", 30); }},
        {"a file added beside the configuration",
         [](KeptFontList& t) {
             writeText(t.confDir_ / "local.conf", "<fontconfig/>");
             setLongAgo(t.confDir_, 30);
         }},
        {"an absent font folder made",
         [](KeptFontList& t) {
             fs::create_directory(t.root_.path() / "absent fonts");
             setLongAgo(t.root_.path() / "absent fonts");
         }},
        {"an absent configuration folder made",
         [](KeptFontList& t) {
             fs::create_directory(t.root_.path() / "conf.d");
             setLongAgo(t.root_.path() / "conf.d");
         }},
        {"a configuration file removed",
         [](KeptFontList& t) {
             fs::remove(t.confDir_ / "fonts.conf");
             setLongAgo(t.confDir_, 30);
         }},
        {"FONTCONFIG_FILE set", [](KeptFontList&) { ::setenv("FONTCONFIG_FILE", "/elsewhere.conf", 1); }},
        {"FONTCONFIG_PATH set", [](KeptFontList&) { ::setenv("FONTCONFIG_PATH", "/elsewhere", 1); }},
        {"XDG_DATA_HOME moved", [](KeptFontList&) { ::setenv("XDG_DATA_HOME", "/elsewhere/share", 1); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.change);
        ScopedEnv file("FONTCONFIG_FILE", nullptr);
        ScopedEnv path("FONTCONFIG_PATH", nullptr);
        ScopedEnv data("XDG_DATA_HOME", "/data");
        resetPlaces();
        fs::remove(cacheFile());
        calls_ = 0;
        generation_ = 0;
        expectList(FontListSource::Fresh, 1);
        ASSERT_TRUE(fs::exists(cacheFile()));
        expectList(FontListSource::Cache, 1);

        r.apply(*this);
        ++generation_;
        expectList(FontListSource::Fresh, 2);
        expectList(FontListSource::Cache, 2);  // rewritten for the new state
    }
}

TEST_F(KeptFontList, ADamagedOrForeignFileIsListedAfreshAndRewritten) {
    struct Row {
        const char* damage;
        std::function<std::string(std::string)> apply;
    };
    const Row rows[] = {
        {"empty", [](std::string) { return std::string(); }},
        {"cut short", [](std::string s) { return s.substr(0, s.size() * 2 / 3); }},
        {"without its last line", [](std::string s) { return s.substr(0, s.rfind('\n', s.size() - 2) + 1); }},
        {"a byte changed",
         [](std::string s) {
             s[s.find("Awkward Sans Regular")] = 'B';
             return s;
         }},
        {"a face line doubled",
         [](std::string s) {
             const std::size_t at = s.find("face\t");
             return s.insert(at, s.substr(at, s.find('\n', at) + 1 - at));
         }},
        {"another version",
         [](std::string s) {
             s[s.find('\n') - 1] = '9';
             return s;
         }},
        {"foreign", [](std::string) { return std::string("[cache]\nfonts=none\n"); }},
        {"binary", [](std::string) { return std::string("\0\xFF\t\n%%", 6); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.damage);
        calls_ = 0;
        fs::remove(cacheFile());
        expectList(FontListSource::Fresh, 1);
        const std::string good = test::slurpFile(cacheFile());
        writeText(cacheFile(), r.apply(good));
        EXPECT_FALSE(readFontListCache(cacheFile()).has_value());
        expectList(FontListSource::Fresh, 2);
        EXPECT_EQ(test::slurpFile(cacheFile()), good);
        expectList(FontListSource::Cache, 2);
    }
}

TEST_F(KeptFontList, ACacheThatCannotBeWrittenCostsOnlyTime) {
    // The cache folder's place is taken by a file: nothing can be made there.
    writeText(root_.path() / "blocked", "");
    ScopedEnv blocked("XDG_CACHE_HOME", (root_.path() / "blocked").c_str());
    expectList(FontListSource::Fresh, 1);
    expectList(FontListSource::Fresh, 2);
    // The cache file's place is taken by a folder.
    ScopedEnv cache("XDG_CACHE_HOME", (root_.path() / "cache").c_str());
    fs::create_directories(cacheFile());
    expectList(FontListSource::Fresh, 3);
    expectList(FontListSource::Fresh, 4);
    EXPECT_TRUE(fs::is_directory(cacheFile()));
}

TEST_F(KeptFontList, AListMadeWhileAPlaceChangesIsNotKept) {
    duringListing_ = [this] { fs::last_write_time(fontDir_, fs::file_time_type::clock::now()); };
    expectList(FontListSource::Fresh, 1);
    EXPECT_FALSE(fs::exists(cacheFile()));
    duringListing_ = nullptr;
    expectList(FontListSource::Fresh, 2);  // the change was too recent to trust yet
    setLongAgo(fontDir_);
    expectList(FontListSource::Fresh, 3);
    expectList(FontListSource::Cache, 3);
}

TEST(KeptFontListPlace, FollowsTheCacheFolderOfTheEnvironment) {
    struct Row {
        const char* cacheHome;
        const char* home;
        const char* expected;
    };
    const Row rows[] = {
        {"/var/cache/u", "/home/u", "/var/cache/u/ludmark/font-list"},
        {"relative/cache", "/home/u", "/home/u/.cache/ludmark/font-list"},  // not absolute: not used
        {"", "/home/u", "/home/u/.cache/ludmark/font-list"},
        {nullptr, "/home/u", "/home/u/.cache/ludmark/font-list"},
        {nullptr, nullptr, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.cacheHome ? r.cacheHome : "(unset)");
        ScopedEnv cache("XDG_CACHE_HOME", r.cacheHome);
        ScopedEnv home("HOME", r.home);
        EXPECT_EQ(fontListCachePath().string(), r.expected);
    }
}

// Through fontconfig itself: the kept list is the fresh one.
TEST(KeptFontListOfThisSystem, EqualsAFreshList) {
    TempDir root;
    ScopedEnv cache("XDG_CACHE_HOME", root.path().c_str());
    const std::optional<FreshFontList> fresh = listThroughFontconfig();
    ASSERT_TRUE(fresh.has_value());
    ASSERT_TRUE(std::any_of(fresh->faces.begin(), fresh->faces.end(), [](const InstalledFace& f) {
        return fs::path(f.file).filename() == "OCRB.otf";
    }));
    const FontList first = listInstalledFaces(listThroughFontconfig);
    ASSERT_EQ(first.source, FontListSource::Fresh);
    const FontList kept = listInstalledFaces(listThroughFontconfig);
    ASSERT_EQ(kept.source, FontListSource::Cache);
    EXPECT_EQ(kept.faces, fresh->faces);
    EXPECT_EQ(first.faces, fresh->faces);
}

// A kept list that names a font file no longer there is out of date, whatever
// the folders' times say: the font service lists afresh and finds the font.
TEST(KeptFontListOfThisSystem, AFaceWhoseFileIsGoneMakesAFreshList) {
    TempDir root;
    ScopedEnv cache("XDG_CACHE_HOME", root.path().c_str());
    std::optional<FreshFontList> list = listThroughFontconfig();
    ASSERT_TRUE(list.has_value());
    std::string realFile;
    for (InstalledFace& f : list->faces) {
        if (fs::path(f.file).filename() != "OCRB.otf") continue;
        realFile = f.file;
        f.file = (root.path() / "gone" / "OCRB.otf").string();
    }
    ASSERT_FALSE(realFile.empty());
    const fs::path path = fontListCachePath();
    const auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    ASSERT_TRUE(writeFontListCache(path, *list, now.count()));
    ASSERT_TRUE(readFontListCache(path).has_value());

    FontService fresh;
    const auto m = fresh.find("OCRB");
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->file, realFile);
    EXPECT_TRUE(fresh.advanceWidth(*m, "0", 10).has_value());
    // ... and keeps the fresh list.
    const auto kept = readFontListCache(path);
    ASSERT_TRUE(kept.has_value());
    EXPECT_TRUE(
        std::any_of(kept->begin(), kept->end(), [&](const InstalledFace& f) { return f.file == realFile; }));
}

}  // namespace
}  // namespace ludmark::platform
