/*
 * Lists the installed font faces, from a cache file when that is still current and otherwise
 * through the lister it is given, whose result is then written back to the cache. The cache holds
 * a header with the environment, one line per place (folder or configuration file) with its
 * modification time, one line per face, and an end line with a face count and a checksum. Reading
 * recomputes the header and the state of each place and compares them with the text, so header,
 * placeState and the escaping must give the same output on both sides. A doubt while reading means
 * a fresh listing, not an error.
 */
#include "platform/font_list.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <set>
#include <string_view>
#include <system_error>

#include "platform/fonts_module.h"

namespace ludmark::platform {

namespace fs = std::filesystem;

namespace {

// The cache file's first line; a file of any other version is listed afresh.
constexpr std::string_view kVersionLine = "ludmark font list 1";
constexpr std::string_view kFileName = "font-list";
// A larger file is not ours.
constexpr std::size_t kMaxFileSize = 64u << 20;
// A place changed this shortly before a listing began may have changed
// during it (file times follow a coarse clock, some file systems keep whole
// seconds), so such a list is not kept.
constexpr std::int64_t kRacyNs = 2'000'000'000;

// What points fontconfig at other configurations and folders.
constexpr std::array kEnvironment{"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "HOME",
                                  "XDG_CONFIG_HOME", "XDG_DATA_HOME"};

// Unset and empty both come back as an empty string, which suits the choice of default folders.
// header calls getenv itself because it has to tell the two apart.
std::string environmentValue(const char* name) {
    const char* v = std::getenv(name);
    return v == nullptr ? std::string() : std::string(v);
}

// Fields are separated by tabs and records by new lines: those, '%' and the
// other control characters are written %XX.
void appendEscaped(std::string& out, std::string_view s) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (char c : s) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F || c == '%') {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 0x0F];
        } else {
            out += c;
        }
    }
}

// Accepts upper-case digits alone, the form appendEscaped writes.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> unescaped(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        // An escape needs two digits after the '%': "a%09" passes with i = 1 and size 4, while the
        // cut-off "a%0" has size 3 and is refused.
        if (i + 2 >= s.size()) return std::nullopt;
        const int hi = hexValue(s[i + 1]);
        const int lo = hexValue(s[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return out;
}

// Empty fields are kept, so "a", two tabs and "b" give three fields, and an empty line gives one
// empty field. There is thus at least one field, which lets callers read fields[0] without a test.
// The views point into the text of the line and must not outlive it.
std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(
            line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    return fields;
}

// Succeeds only if the number takes up the whole field: "12x" stops before the end and fails, as
// do an empty field, a leading space and a value too large for Int.
template <class Int>
bool parseNumber(std::string_view s, Int& out) {
    const char* end = s.data() + s.size();
    const auto r = std::from_chars(s.data(), end, out);
    return !s.empty() && r.ec == std::errc() && r.ptr == end;
}

template <class Int>
void appendNumber(std::string& out, Int v) {
    // The longest 64-bit value, -9223372036854775808, takes 20 characters, and to_chars adds no
    // NUL.
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

// FNV-1a, 64 bits: finds a damaged file, not a forged one.
std::uint64_t checksum(std::string_view s) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (char c : s) {
        // The cast keeps bytes above 127 from being sign-extended to 64 bits, which would make the
        // sum depend on whether char is signed.
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ull;
    }
    return h;
}

// The state of a place as the file records it: its modification time (ns),
// or "absent"; nothing when it cannot be read.
std::optional<std::string> placeState(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return std::string("absent");
        return std::nullopt;
    }
    if (::access(path.c_str(), R_OK) != 0) return std::nullopt;
    std::string s;
    // Seconds and nanoseconds are joined into one count: 1700000000 s and 5 ns give
    // 1700000000000000005.
    appendNumber(s, static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec);
    return s;
}

// The user's own configuration places fontconfig looks in, whether or not
// they exist: a place made later must make the list stale.
std::vector<std::string> userPlaces() {
    // An empty variable counts as unset and falls back to the folder under HOME. Without HOME as
    // well, that group of places is left out, so no path starting at the root is made up.
    std::vector<std::string> places;
    const std::string home = environmentValue("HOME");
    std::string configHome = environmentValue("XDG_CONFIG_HOME");
    std::string dataHome = environmentValue("XDG_DATA_HOME");
    if (configHome.empty() && !home.empty()) configHome = home + "/.config";
    if (dataHome.empty() && !home.empty()) dataHome = home + "/.local/share";
    if (!configHome.empty()) {
        places.push_back(configHome + "/fontconfig");
        places.push_back(configHome + "/fontconfig/conf.d");
        places.push_back(configHome + "/fontconfig/fonts.conf");
    }
    if (!dataHome.empty()) places.push_back(dataHome + "/fonts");
    if (!home.empty()) {
        places.push_back(home + "/.fonts");
        places.push_back(home + "/.fonts.conf");
        places.push_back(home + "/.fonts.conf.d");
    }
    return places;
}

// Everything whose change can change the list.
std::set<std::string> keyPlaces(const FreshFontList& list) {
    std::set<std::string> places(list.fontDirs.begin(), list.fontDirs.end());
    for (const std::string& f : list.configFiles) {
        places.insert(f);
        // The parent folder is watched too, because a configuration file added beside this one
        // changes the folder's time and not the time of the file. Many files share a folder; the
        // set records it once.
        const std::string dir = fs::path(f).parent_path().string();
        if (!dir.empty()) places.insert(dir);
    }
    places.insert(list.configDirs.begin(), list.configDirs.end());
    for (std::string& p : userPlaces()) places.insert(std::move(p));
    return places;
}

// The version line and the environment, as a current file begins.
std::string header() {
    std::string out(kVersionLine);
    out += '\n';
    for (const char* name : kEnvironment) {
        out += "env\t";
        out += name;
        out += '\t';
        // A set variable is written as '=' and its value, an unset one as '-', so that setting a
        // variable to the empty string also makes the cache stale.
        if (const char* v = std::getenv(name)) {
            out += '=';
            appendEscaped(out, v);
        } else {
            out += '-';
        }
        out += '\n';
    }
    return out;
}

void appendFace(std::string& out, const InstalledFace& f) {
    out += "face\t";
    appendEscaped(out, f.file);
    out += '\t';
    appendNumber(out, f.index);
    out += '\t';
    appendNumber(out, f.weight);
    out += '\t';
    appendNumber(out, f.slant);
    out += '\t';
    appendEscaped(out, f.postscript);
    out += '\t';
    appendEscaped(out, f.fullname);
    // Each list is preceded by its count, since families and styles follow each other in one row
    // of fields and nothing else marks where the first list ends.
    for (const auto* names : {&f.families, &f.styles}) {
        out += '\t';
        appendNumber(out, names->size());
        for (const std::string& n : *names) {
            out += '\t';
            appendEscaped(out, n);
        }
    }
    out += '\n';
}

std::optional<InstalledFace> parseFace(const std::vector<std::string_view>& fields) {
    // face FILE INDEX WEIGHT SLANT PS FULLNAME N FAMILY... N STYLE...
    if (fields.size() < 8) return std::nullopt;
    InstalledFace f;
    auto file = unescaped(fields[1]);
    auto ps = unescaped(fields[5]);
    auto full = unescaped(fields[6]);
    if (!file || !ps || !full || !parseNumber(fields[2], f.index) || !parseNumber(fields[3], f.weight) ||
        !parseNumber(fields[4], f.slant))
        return std::nullopt;
    f.file = std::move(*file);
    f.postscript = std::move(*ps);
    f.fullname = std::move(*full);
    std::size_t at = 7;
    for (auto* names : {&f.families, &f.styles}) {
        std::size_t n = 0;
        // The test of at comes first so that the subtraction can't wrap below zero. A count larger
        // than the fields left is refused before the loop could read past them.
        if (at >= fields.size() || !parseNumber(fields[at], n) || n > fields.size() - at - 1)
            return std::nullopt;
        for (std::size_t k = 0; k < n; ++k) {
            auto name = unescaped(fields[at + 1 + k]);
            if (!name) return std::nullopt;
            names->push_back(std::move(*name));
        }
        at += n + 1;
    }
    // With two families and one style there are 12 fields: at goes from 7 over the families to 10,
    // then over the style to 12. Left-over fields mean a malformed line.
    if (at != fields.size()) return std::nullopt;
    return f;
}

std::optional<std::string> readWhole(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> text;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
        static_cast<std::size_t>(st.st_size) <= kMaxFileSize) {
        std::string buf(static_cast<std::size_t>(st.st_size), '\0');
        std::size_t got = 0;
        while (got < buf.size()) {
            const ssize_t n = ::read(fd, buf.data() + got, buf.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        // A file that shrank after fstat ends the loop early and counts as unreadable. Bytes added
        // after fstat are not read.
        if (got == buf.size()) text = std::move(buf);
    }
    ::close(fd);
    return text;
}

// A single write may take just part of the text, so the part written is cut off the front and the
// rest is tried again. A call interrupted by a signal is repeated.
bool writeWhole(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Called back once per face by the fonts module. user must be the FreshFontList that
// listThroughFontconfig passes in; the cast has no check of its own.
void takeFace(void* user, const LudmarkFontListEntry* e) {
    auto* list = static_cast<FreshFontList*>(user);
    InstalledFace f;
    f.file = e->file;
    f.index = e->index;
    f.postscript = e->postscript;
    f.fullname = e->fullname;
    for (int k = 0; k < e->familyCount; ++k) f.families.emplace_back(e->families[k]);
    for (int k = 0; k < e->styleCount; ++k) f.styles.emplace_back(e->styles[k]);
    f.weight = e->weight;
    f.slant = e->slant;
    list->faces.push_back(std::move(f));
}

void takePlace(void* user, int kind, const char* path) {
    auto* list = static_cast<FreshFontList*>(user);
    switch (kind) {
        case LudmarkFontDir:
            list->fontDirs.emplace_back(path);
            break;
        case LudmarkConfigFile:
            list->configFiles.emplace_back(path);
            break;
        default:
            list->configDirs.emplace_back(path);
            break;
    }
}

}  // namespace

// Both callbacks fill the same list through its address. When the module reports failure, whatever
// was gathered up to then is dropped, so a caller doesn't mistake a partial list for the whole.
std::optional<FreshFontList> listThroughFontconfig() {
    const FontsModule& module = fontsModule();
    if (!module.loaded()) return std::nullopt;
    FreshFontList list;
    if (!module.list(&list, takeFace, takePlace)) return std::nullopt;
    return list;
}

// A relative XDG_CACHE_HOME is passed over in favour of HOME. An empty path means there is nowhere
// to keep a cache; listInstalledFaces then skips reading and writeFontListCache gives up at once.
fs::path fontListCachePath() {
    const std::string cache = environmentValue("XDG_CACHE_HOME");
    if (!cache.empty() && cache.front() == '/') return fs::path(cache) / "ludmark" / kFileName;
    const std::string home = environmentValue("HOME");
    if (!home.empty()) return fs::path(home) / ".cache" / "ludmark" / kFileName;
    return {};
}

std::optional<std::vector<InstalledFace>> readFontListCache(const fs::path& path) {
    const std::optional<std::string> text = readWhole(path);
    if (!text) return std::nullopt;
    std::string_view rest(*text);
    // The environment first: a file made for another one is not current.
    const std::string head = header();
    if (!rest.starts_with(head)) return std::nullopt;
    // The last line: end COUNT CHECKSUM, the checksum over all before it.
    if (!rest.ends_with('\n')) return std::nullopt;
    // The search starts before the final line feed, so it finds the one that ends the line before
    // the last.
    const std::size_t lastStart = rest.rfind('\n', rest.size() - 2);
    // The end line has to lie behind the whole header. Without this test a file holding nothing
    // but the header would have its last env line taken for the end line, and body would be
    // shorter than head.
    if (lastStart == std::string_view::npos || lastStart + 1 < head.size()) return std::nullopt;
    const std::string_view body = rest.substr(0, lastStart + 1);
    const auto end = splitFields(rest.substr(lastStart + 1, rest.size() - lastStart - 2));
    std::size_t count = 0;
    std::uint64_t sum = 0;
    if (end.size() != 3 || end[0] != "end" || !parseNumber(end[1], count)) return std::nullopt;
    const char* sumEnd = end[2].data() + end[2].size();
    const auto r = std::from_chars(end[2].data(), sumEnd, sum, 16);
    if (end[2].empty() || r.ec != std::errc() || r.ptr != sumEnd || sum != checksum(body))
        return std::nullopt;

    std::vector<InstalledFace> faces;
    std::string_view lines = body.substr(head.size());
    bool inFaces = false;
    while (!lines.empty()) {
        // The body ends with a line feed, so one is found for as long as lines is not empty.
        const std::size_t nl = lines.find('\n');
        const auto fields = splitFields(lines.substr(0, nl));
        lines.remove_prefix(nl + 1);
        // Places must precede the faces, as the writer puts them. A place line after a face falls
        // through to the last branch and refuses the file.
        if (fields[0] == "place" && !inFaces) {
            if (fields.size() != 3) return std::nullopt;
            const auto place = unescaped(fields[1]);
            if (!place) return std::nullopt;
            const auto state = placeState(*place);
            // The state must be equal, not merely no newer: a folder put back with an older time
            // counts as changed as well. A place recorded as absent must still be absent.
            if (!state || *state != fields[2]) return std::nullopt;
        } else if (fields[0] == "face") {
            inFaces = true;
            auto face = parseFace(fields);
            if (!face) return std::nullopt;
            faces.push_back(std::move(*face));
        } else {
            return std::nullopt;
        }
    }
    if (faces.size() != count) return std::nullopt;
    return faces;
}

// listedSinceNs is the time just before the listing began, not the time of writing; a later value
// would let through a place that changed while the fonts were being listed. False means nothing
// was cached.
bool writeFontListCache(const fs::path& path, const FreshFontList& list, std::int64_t listedSinceNs) {
    if (path.empty()) return false;
    std::string text = header();
    for (const std::string& place : keyPlaces(list)) {
        const auto state = placeState(place);
        if (!state) return false;  // an unreadable place: never current
        if (*state != "absent") {
            std::int64_t changed = 0;
            // For a listing begun at second 100, a place changed at second 99 prevents the cache,
            // while one changed at second 98 or earlier does not.
            if (!parseNumber(*state, changed) || changed > listedSinceNs - kRacyNs) return false;
        }
        text += "place\t";
        appendEscaped(text, place);
        text += '\t';
        text += *state;
        text += '\n';
    }
    for (const InstalledFace& f : list.faces) appendFace(text, f);
    // Taken before the end line is added, so it covers exactly the text that readFontListCache
    // cuts out as body.
    const std::uint64_t sum = checksum(text);
    text += "end\t";
    appendNumber(text, list.faces.size());
    text += '\t';
    // A 64-bit sum has at most 16 hexadecimal digits.
    char hex[17];
    const auto r = std::to_chars(hex, hex + sizeof hex, sum, 16);
    text.append(hex, r.ptr);
    text += '\n';

    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) return false;
    // The temporary file lies in the cache folder itself, so that rename stays within one file
    // system and replaces the old cache in one step. A reader opening the path meets either the
    // old text or the new one, not a half-written file.
    std::string temp = path.string() + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    const bool written = writeWhole(fd, text);
    // Closing is a statement of its own so that the descriptor is released even after a failed
    // write. Its result counts too, as some file systems report a write error only at this point.
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

// useCache governs reading alone: with false the fonts are listed afresh and the cache is still
// renewed. If the lister fails, the result is a default FontList and the cache file is left as it
// was.
FontList listInstalledFaces(const FontLister& lister, bool useCache) {
    const fs::path path = fontListCachePath();
    if (useCache && !path.empty()) {
        if (auto faces = readFontListCache(path)) return {std::move(*faces), FontListSource::Cache};
    }
    const std::int64_t started = nowNs();
    std::optional<FreshFontList> fresh = lister();
    if (!fresh) return {};
    // The result is ignored because the faces are at hand either way; without a cache the next run
    // lists again. This has to come before the faces are moved out of fresh below, or an empty
    // list would be stored.
    writeFontListCache(path, *fresh, started);
    return {std::move(fresh->faces), FontListSource::Fresh};
}

}  // namespace ludmark::platform
