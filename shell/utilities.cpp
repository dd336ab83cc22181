/*
 * Gives the core C-style functions over the platform's folders, panels, resources, clock and
 * keyboard, and converts numbers, dates and classic paths. Paths for a caller's buffer go through
 * putPath and resource texts through readResourceInto; both empty the buffer first and then copy
 * the whole text or none, so callers detect failure by an empty result, not by a return value.
 * PString results go through pstrSet with the buffer's capacity. Nothing is written through a null
 * output pointer.
 */
#include "shell/utilities.h"

#include <array>
#include <charconv>
#include <cstring>
#include <ctime>
#include <limits>
#include <string_view>
#include <vector>

#include "platform/folders.h"
#include "platform/mac_roman.h"
#include "platform/prompter.h"
#include "platform/resources.h"
#include "platform/system_services.h"
#include "shell/text_buffer.h"

namespace ludmark {

namespace {

// Copies a chosen path into the caller's buffer.  A path that does not fit is
// reported and treated as no choice: a cut path would name another file.
void putPath(std::span<char> buffer, std::string_view path) {
    if (buffer.empty()) return;
    buffer[0] = '\0';
    // Equal sizes are refused too, because the NUL needs a byte: a buffer of 1024 takes a path of
    // at most 1023 bytes.
    if (path.size() >= buffer.size()) {
        std::string text = "The path is too long for this program: ";
        text += path;
        platform::prompter().showMessage("Alert", text);
        return;
    }
    copyText(buffer, path);
}

void readResourceInto(std::string_view name, std::span<char> buffer) {
    if (buffer.empty()) return;
    buffer[0] = '\0';
    const auto text = platform::readResource(name, "txt");
    if (!text) return;
    // A text that would not fit with its NUL is refused whole, so the caller never works on a cut
    // resource.
    if (text->size() >= buffer.size()) {
        platform::reportResourceOnce(std::string(name) + ".txt", "is larger than this program can read");
        return;
    }
    copyText(buffer, *text);
}

// Indexed by tm_wday, where 0 is Sunday, so the order must stay.
constexpr std::array<std::string_view, 7> kWeekdays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
// Indexed by tm_mon, where 0 is January.
constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// width is a minimum: 7 with width 3 and '0' gives "007", while 1234 is written whole.
void appendPadded(std::string& out, long value, std::size_t width, char pad) {
    const std::string digits = formatInt(value);
    if (digits.size() < width) out.append(width - digits.size(), pad);
    out += digits;
}

constexpr int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // Larger than any base used, so the test "digitValue(c) < base" alone ends a number at a
    // foreign character. It also ends a decimal run at 'a', whose value is 10.
    return 99;
}

}  // namespace

// --- Paths and files ----------------------------------------------------------

char* GetUserFolder(char* out, const char* name, std::size_t capacity) {
    if (!out || capacity == 0) return out;
    const std::span<char> buffer(out, capacity);
    const auto folder = platform::supportFolder();
    platform::ensureFolder(folder);  // a failure shows later, when a file cannot be written
    std::string path = folder.string();
    path += '/';
    path += textOrEmpty(name);
    putPath(buffer, path);
    return buffer.data();
}

int OpenFileDialog(const char* prompt, std::int32_t, std::int32_t, char* path, std::int32_t folders,
                   std::size_t capacity) {
    // The panel opens even when path is null; the empty span then makes putPath drop the choice.
    // The return value is 0 for a choice and a cancel alike, so callers must look at path[0].
    putPath(path ? std::span<char>(path, capacity) : std::span<char>{},
            platform::prompter().chooseOpenPath(textOrEmpty(prompt), folders == 1));
    return 0;
}

int SaveFileDialog(const char* prompt, const char* proposedName, std::int32_t, char* path,
                   std::size_t capacity) {
    putPath(path ? std::span<char>(path, capacity) : std::span<char>{},
            platform::prompter().chooseSavePath(textOrEmpty(prompt), textOrEmpty(proposedName)));
    return 0;
}

// Splits the path at its colons and joins the names again with slashes. "HD:Docs::File" splits
// into HD, Docs, an empty name and File; the volume HD is dropped and the result is
// "/Docs/../File".
std::string getPosix(const unsigned char* classicPath) {
    if (!classicPath) return {};
    // The text runs from after the length byte to the NUL, within a PString's 255 bytes.
    const auto* start = reinterpret_cast<const char*>(classicPath + 1);
    const void* nul = std::memchr(start, 0, 255);
    const std::string classic = platform::macRomanToUtf8(
        {start, nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - start) : 255u});

    std::vector<std::string> names;
    for (std::size_t from = 0;;) {
        const std::size_t colon = classic.find(':', from);
        names.push_back(classic.substr(from, colon == std::string::npos ? std::string::npos : colon - from));
        if (colon == std::string::npos) break;
        from = colon + 1;
    }
    // Left in, the last empty name of "HD:Docs:" would be read as a step to the parent. The size
    // test keeps one name for an empty input, so front() below is valid.
    if (names.size() > 1 && names.back().empty()) names.pop_back();  // a folder's closing colon

    const bool relative = names.front().empty();
    std::string posix = relative ? std::string{} : std::string{"/"};
    // Starts at 1 because name 0 is either the volume, already written as "/", or the empty name
    // before a leading colon.
    for (std::size_t i = 1; i < names.size(); ++i) {
        std::string name = names[i].empty() ? std::string{".."} : names[i];
        // A '/' inside a classic name is ':' in its POSIX form.
        for (char& ch : name) ch = ch == '/' ? ':' : ch;
        // No separator at the start of a relative path or straight after the root, which would
        // give "//Docs".
        if (!posix.empty() && posix.back() != '/') posix += '/';
        posix += name;
    }
    // An empty path and a lone ":" both end here as the current folder.
    if (relative && posix.empty()) posix = ".";
    return posix;
}

void GetResourceFile(const char* name, char* buffer, std::size_t capacity) {
    if (buffer) readResourceInto(textOrEmpty(name), {buffer, capacity});
}

char* GetTextResource(std::int32_t id, char* buffer, std::size_t capacity) {
    if (!buffer) return buffer;
    std::string name = "TEXT";
    // The number 7 gives "TEXT007"; the ".txt" is left to readResourceInto, which passes the
    // extension separately.
    appendPadded(name, id, 3, '0');
    readResourceInto(name, {buffer, capacity});
    return buffer;
}

// --- Numbers, dates and strings ---------------------------------------------

void NumToStringNew(std::int64_t value, unsigned char* out, std::size_t capacity) {
    if (!out) return;
    // Only the low 32 bits count and they are read as signed: 4294967295 comes out as "-1".
    pstrSet({out, capacity},
            formatInt(static_cast<std::int32_t>(static_cast<std::uint32_t>(value & 0xFFFFFFFF))));
}

void NumToStringNewD(unsigned char* out, double value, std::size_t capacity) {
    if (!out) return;
    // The widest double in fixed form with 15 decimals is about 330 characters.
    char text[400];
    // to_chars writes a '.' whatever the locale and adds no NUL, so the length is taken from
    // r.ptr. 0.5 gives "0.500000000000000".
    const auto r = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 15);
    pstrSet({out, capacity}, r.ec == std::errc()
                                 ? std::string_view(text, static_cast<std::size_t>(r.ptr - text))
                                 : std::string_view("0"));
}

void StringToNum(unsigned char* pstring, std::int32_t* value, std::size_t capacity) {
    if (!pstring || capacity == 0 || !value) return;
    const std::span<unsigned char> text(pstring, capacity);
    std::size_t length = text[0];
    if (length + 1 >= text.size()) length = text.size() - 1;  // the NUL must stay inside the buffer
    // This writes into the caller's PString, which must therefore be writable. A text of 255 bytes
    // in a buffer of 256 gets no NUL; the parse does not need one, as it is bounded by the view's
    // length.
    if (length + 1 < text.size()) text[length + 1] = 0;
    const std::string_view s(reinterpret_cast<const char*>(text.data() + 1), length);

    std::size_t i = 0;
    while (i < s.size() && isSpace(static_cast<unsigned char>(s[i]))) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    int base = 10;
    if (i < s.size() && s[i] == '0') {
        // "0x" counts as a prefix only when a hex digit follows, so "0x1F" reads as 31, while
        // "0xG" falls to octal and reads as 0, stopping at the x.
        if (i + 2 < s.size() && (s[i + 1] == 'x' || s[i + 1] == 'X') && digitValue(s[i + 2]) < 16) {
            base = 16;
            i += 2;
        } else {
            base = 8;
        }
    }
    // For octal the leading '0' has not been skipped, so a plain "0" still counts as a digit read
    // and stores 0. "010" gives 8, and "09" gives 0 because 9 ends an octal number.
    const std::size_t first = i;
    long long magnitude = 0;
    constexpr long long kCap = 1LL << 40;  // far beyond 32 bits; stops growth without overflow
    while (i < s.size() && digitValue(s[i]) < base) {
        magnitude = magnitude * base + digitValue(s[i]);
        // The cap holds each product below 2^45, and a capped value still lies outside 32 bits, so
        // the clamp below gives the right end of the range: "99999999999" becomes 2147483647.
        if (magnitude > kCap) magnitude = kCap;
        ++i;
    }
    if (i == first) return;  // no number: the value stays
    long long v = negative ? -magnitude : magnitude;
    constexpr long long lo = std::numeric_limits<std::int32_t>::min();
    constexpr long long hi = std::numeric_limits<std::int32_t>::max();
    *value = static_cast<std::int32_t>(v < lo ? lo : (v > hi ? hi : v));
}

void DateString(std::int64_t time, std::int32_t, unsigned char* pstring, std::size_t capacity) {
    if (!pstring) return;
    const std::span<unsigned char> out(pstring, capacity);
    const auto t = static_cast<std::time_t>(time);
    std::tm tm{};
    if (!localtime_r(&t, &tm)) {
        pstrSet(out, "");
        return;
    }
    // The asctime form, built by hand: asctime itself overflows past year 9999
    // and strftime's names follow the locale.
    std::string s;
    s += kWeekdays[static_cast<std::size_t>(tm.tm_wday % 7)];
    s += ' ';
    s += kMonths[static_cast<std::size_t>(tm.tm_mon % 12)];
    // Width 3 supplies the space after the month as well: " 24" for the 24th, "  5" for the 5th.
    appendPadded(s, tm.tm_mday, 3, ' ');
    s += ' ';
    appendPadded(s, tm.tm_hour, 2, '0');
    s += ':';
    appendPadded(s, tm.tm_min, 2, '0');
    s += ':';
    appendPadded(s, tm.tm_sec, 2, '0');
    s += ' ';
    // Widened before the addition, since tm_year is an int and could overflow near its upper end.
    s += formatInt(static_cast<long long>(tm.tm_year) + 1900);
    s += '\n';
    pstrSet(out, s);
}

void GetDateTime(std::int64_t* time) {
    if (time) *time = platform::systemServices().now();
}

void replaceAllMin(char* text, std::int32_t, char ch) {
    if (!text) return;
    for (; *text; ++text) {
        // The cast matters where char is signed, since such bytes would compare as negative. Each
        // byte is replaced by itself, so a two-byte UTF-8 character becomes two copies of ch and
        // the length stays the same.
        if (static_cast<unsigned char>(*text) >= 128) *text = ch;
    }
}

// --- Platform state -------------------------------------------------------------

std::int32_t optionKeyDown() {
    return platform::anyModifierHeld(platform::systemServices().modifiers()) ? 1 : 0;
}

void SetRect(Rect* rect, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    if (!rect) return;
    // The parameters come as left, top, right, bottom but the fields lie as top, left, bottom,
    // right, so they are set by name. A value of 70000 is stored as 4464.
    rect->top = static_cast<std::int16_t>(top);
    rect->left = static_cast<std::int16_t>(left);
    rect->bottom = static_cast<std::int16_t>(bottom);
    rect->right = static_cast<std::int16_t>(right);
}

}  // namespace ludmark
