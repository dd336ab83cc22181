/*
 * Turns a colour name into four whole percentages, taken from an on-line host or from a text file
 * in the resources folder depending on the library number. SearchLibrary reads the settings from
 * the environment and calls searchLibraryWith, which checks the name, picks searchOnline or
 * searchFile and shows the not-found message on failure. Both searches pass the text holding the
 * numbers to readFour, and close the gauge they opened before they return. The caller's values
 * change after a full success and otherwise keep what they held.
 */
#include "production/colour_library.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/prompter.h"
#include "platform/resources.h"
#include "production/batch_run.h"
#include "shell/online_fetch.h"
#include "shell/text_buffer.h"
#include "shell/toolbox.h"
#include "symbology/core/design_state.h"

namespace ludmark {

namespace {

constexpr std::int32_t kNotFoundMessage = 50;
constexpr std::size_t kLineMax = 255;  // a library line is read in pieces of at most this many bytes

struct Cmyk {
    std::int32_t cyan = 0, magenta = 0, yellow = 0, black = 0;
};

void showGauge(std::int64_t maximum, std::int32_t mode) {
    unsigned char title[kTextSize];
    pstrSet(title, "Searching Database");
    ShowGauge(title, 0, maximum, mode);
}

// Reads four numbers separated by blanks from the start of text, each times
// `scale` and truncated toward zero; every number must lie in 0..`top`.
bool readFour(std::string_view text, double scale, double top, Cmyk& out) {
    std::int32_t values[4];
    std::size_t pos = 0;
    for (std::int32_t& value : values) {
        while (pos < text.size() && isSpace(static_cast<unsigned char>(text[pos]))) ++pos;
        double v = 0.0;
        const auto [end, ec] = std::from_chars(text.data() + pos, text.data() + text.size(), v);
        // The range is checked before scaling: with top 1 and scale 100, 1.01 is refused and 0.756
        // becomes 75. NaN would pass both range comparisons, which is why isfinite is tested as
        // well. A failure at a later number leaves out untouched, since it is filled after the
        // loop.
        if (ec != std::errc{} || !std::isfinite(v) || v < 0.0 || v > top) return false;
        pos = static_cast<std::size_t>(end - text.data());
        value = static_cast<std::int32_t>(v * scale);
    }
    out = {values[0], values[1], values[2], values[3]};
    return true;
}

// The on-line look-up: the four percentages after the first "<BR>" that
// follows the name in the host's answer.
bool searchOnline(const ColourLookUpSettings& settings, std::string_view name, Cmyk& out) {
    showGauge(0, 1);
    platform::HttpOptions options;
    options.allowPlainHttp = settings.allowPlainHttp;
    // Timeouts of 0 or less, of 3600 seconds or more, and NaN fall back to one minute. 2.5 becomes
    // 2500; 0.0001 would round to 0 and is raised to 1 millisecond.
    options.timeoutMilliseconds = settings.timeoutSeconds > 0.0 && settings.timeoutSeconds < 3600.0
                                      ? std::max(1L, std::lround(settings.timeoutSeconds * 1000.0))
                                      : 60000L;
    const std::string query = platform::percentEncode(name);
    // The vector starts as all zeros, so if the request stores nothing, the text below is empty
    // and the search for the name fails.
    std::vector<char> answer(kColourAnswerSize);
    geturlloc(settings.server.c_str(), "pana.php?it=", query.c_str(), answer.data(), answer.size(), options);
    CloseGauge();
    const std::string_view text(answer.data());
    const std::size_t at = text.find(name);
    if (at == std::string_view::npos) return false;
    const std::size_t br = text.find("<BR>", at + name.size());
    if (br == std::string_view::npos) return false;
    return readFour(text.substr(br + 4), 1.0, 100.0, out);
}

// The library file: the first line holding the name, its four fractions.
bool searchFile(std::string_view file, std::string_view name, Cmyk& out) {
    const auto path = platform::resourcePathIn("Colours", file);
    if (!path) return false;
    std::ifstream in(*path, std::ios::binary);
    if (!in) return false;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Progress is counted in units of ten bytes: a file of 12345 bytes gives a maximum of 1234.
    // The gauge opens after the file has been read, so the early returns above have none to close.
    const auto tenths = static_cast<std::int64_t>(bytes.size() / 10);
    showGauge(tenths, 0);
    auto lineEnd = [](char c) { return c == '\r' || c == '\n' || c == '\0'; };
    bool found = false;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        // One line, or its next piece of kLineMax bytes; the line end is not kept.
        std::size_t end = pos;
        while (end < bytes.size() && end - pos < kLineMax && !lineEnd(bytes[end])) ++end;
        const std::string_view line(bytes.data() + pos, end - pos);
        // Steps over the line end if there is one, so a round consumes at least one byte and the
        // loop ends. CR LF gives an extra empty line, which cannot match because searchLibraryWith
        // lets no empty name through.
        pos = end < bytes.size() && lineEnd(bytes[end]) ? end + 1 : end;
        SetGauge(static_cast<std::int64_t>(pos / 10), tenths);
        // The first line holding the name settles the search, even when its numbers cannot be
        // read. A line starting 0.5 0 1 0.25 gives 50, 0, 100 and 25.
        if (line.find(name) != std::string_view::npos) {
            found = readFour(line, 100.0, 1.0, out);
            break;
        }
    }
    CloseGauge();
    return found;
}

bool isOnline(std::int32_t library) {
    return library >= 1 && library <= 5;
}

// Where a library file is put: "Colours" in the first resources folder.
std::string libraryFolder() {
    const std::vector<std::filesystem::path> folders = platform::resourceFolders();
    if (folders.empty()) return "the folder \"Colours\" of the resources folder ($LUDMARK_RESOURCES)";
    return (folders.front() / "Colours").string();
}

// Message 50; when the library itself is not there (no look-up host set, no
// library file installed) the message goes on to say so and how to add it,
// since no name the user types could be found.
std::string notFoundText(const ColourLookUpSettings& settings, std::int32_t library) {
    std::string text = messageText(kNotFoundMessage);
    if (isOnline(library)) {
        if (settings.server.empty())
            text +=
                ": no look-up host is set for this library; name one with ColourServer in the settings "
                "file ludmark.conf or with LUDMARK_COLOUR_SERVER.";
    } else if (const std::string_view file = colourLibraryFile(library);
               !file.empty() && !platform::resourcePathIn("Colours", file)) {
        text += ": the colour library \"" + std::string(file) + "\" is not installed; put it into " +
                libraryFolder() + ".";
    }
    return text;
}

}  // namespace

ColourLookUpSettings colourLookUpSettingsFromEnvironment() {
    return withColourLookUpEnvironment({});
}

ColourLookUpSettings withColourLookUpEnvironment(ColourLookUpSettings settings) {
    if (const char* server = std::getenv("LUDMARK_COLOUR_SERVER")) settings.server = server;
    // A value other than 1 turns plain HTTP off even when the settings passed in allow it. A
    // server variable that is set but empty likewise replaces the server, which leaves no look-up
    // host.
    if (const char* plain = std::getenv("LUDMARK_COLOUR_SERVER_PLAIN_HTTP"))
        settings.allowPlainHttp = std::string_view(plain) == "1";
    if (const char* timeout = std::getenv("LUDMARK_COLOUR_TIMEOUT")) {
        double seconds = 0.0;
        if (parseDouble(timeout, seconds) && seconds > 0.0) settings.timeoutSeconds = seconds;
    }
    return settings;
}

std::string_view colourLibraryFile(std::int32_t library) {
    switch (library) {
        case 6:
            return "Focoltone ID.lib";
        case 7:
            return "Focoltone Swatch.lib";
        case 8:
            return "TOYO88.lib";
        case 9:
            return "TOYO91.lib";
        case 10:
            return "Trumatch.lib";
        case 12:
        case 13:
            return "Pantone.lib";
        default:
            return {};
    }
}

std::int32_t searchLibraryWith(const ColourLookUpSettings& settings, std::int32_t library, std::int32_t& cyan,
                               std::int32_t& magenta, std::int32_t& yellow, std::int32_t& black,
                               std::string_view name) {
    Cmyk found;
    bool ok = false;
    // An empty name would match at the very start of a text, so it is refused here, as are names
    // that are too long or hold a NUL. A refused name, a library without a source and a failed
    // search all end in the same message function.
    if (!name.empty() && name.size() <= kColourNameMax && name.find('\0') == std::string_view::npos) {
        if (isOnline(library))
            ok = searchOnline(settings, name, found);
        else if (const std::string_view file = colourLibraryFile(library); !file.empty())
            ok = searchFile(file, name, found);
    }
    if (!ok) {
        platform::prompter().showMessage("Alert", notFoundText(settings, library));
        return 0;
    }
    cyan = found.cyan;
    magenta = found.magenta;
    yellow = found.yellow;
    black = found.black;
    return 1;
}

std::int32_t SearchLibrary(std::int32_t library, std::int32_t* cyan, std::int32_t* magenta,
                           std::int32_t* yellow, std::int32_t* black, const char* name) {
    std::int32_t c = 0, m = 0, y = 0, k = 0;
    // Looks one byte past the limit: a name of 300 bytes gives a view of 256, which
    // searchLibraryWith refuses instead of looking up a shortened name. A null name becomes an
    // empty one and is refused too.
    const std::string_view text = name ? std::string_view(name, strnlen(name, kColourNameMax + 1)) : "";
    if (searchLibraryWith(colourLookUpSettingsFromEnvironment(), library, c, m, y, k, text) == 0) return 0;
    if (cyan) *cyan = c;
    if (magenta) *magenta = m;
    if (yellow) *yellow = y;
    if (black) *black = k;
    return 1;
}

}  // namespace ludmark
