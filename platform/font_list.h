// The list of installed faces the font service looks names up in, and the
// file that keeps it between runs.  Asking fontconfig for the list means
// reading its whole configuration, which costs more than most one-code runs
// take; the list is therefore kept in a small text file of the user's cache
// folder with the state of everything fontconfig read to make it (font
// folders, configuration files and their folders, the user's configuration
// places, absent ones included, and the environment that points fontconfig
// elsewhere).  While all of that is unchanged the file answers; any
// difference, or a file that is damaged, foreign or of another version, makes
// a fresh list, which is then written back.  The file only saves time: its
// faces are always those a fresh list gives.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ludmark::platform {

// One installed outline face.
struct InstalledFace {
    std::string file;
    int index = 0;
    std::string postscript;
    std::vector<std::string> families;
    std::vector<std::string> styles;
    std::string fullname;
    int weight = 80;
    int slant = 0;
    bool operator==(const InstalledFace&) const = default;
};

// What fontconfig gives: its faces in its order, and what it read to make them.
struct FreshFontList {
    std::vector<InstalledFace> faces;
    std::vector<std::string> fontDirs;     // every folder scanned, absent ones too
    std::vector<std::string> configFiles;  // every configuration file read
    std::vector<std::string> configDirs;   // configuration folders read
};

// Makes a fresh list; nothing when no list can be made.
using FontLister = std::function<std::optional<FreshFontList>()>;

// The list through fontconfig (the font module); nothing when the module or
// fontconfig is not available.
std::optional<FreshFontList> listThroughFontconfig();

enum class FontListSource { Cache, Fresh, None };

struct FontList {
    std::vector<InstalledFace> faces;
    FontListSource source = FontListSource::None;
};

// The file that keeps the list: "font-list" in $XDG_CACHE_HOME/ludmark (an
// absolute XDG_CACHE_HOME), else in ~/.cache/ludmark; empty when neither can
// be named.
std::filesystem::path fontListCachePath();

// The installed faces: from the cache file when it is current and useCache,
// else from lister, then written to the cache file (a file that cannot be
// written is no error).  Source None when the lister gave nothing.
FontList listInstalledFaces(const FontLister& lister, bool useCache = true);

// The faces the cache file at path keeps; nothing when it is absent, damaged,
// of another version or no longer current.
std::optional<std::vector<InstalledFace>> readFontListCache(const std::filesystem::path& path);

// Writes list to the cache file at path (a temporary file, then a rename).
// listedSinceNs is the real time (ns since the epoch) at which the list was
// begun: a place changed since then (or just before, within the file
// system's clock steps) may have changed during the listing, and then
// nothing is written.  False when nothing was written.
bool writeFontListCache(const std::filesystem::path& path, const FreshFontList& list,
                        std::int64_t listedSinceNs);

}  // namespace ludmark::platform
