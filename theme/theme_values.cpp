#include "theme/theme_values.h"

#include <fcntl.h>
#include <plist/plist.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "shell/text_buffer.h"

namespace ludmark {

namespace {

struct PlistFree {
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

ThemeValue valueOf(plist_t node) {
    switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            std::uint8_t b = 0;
            plist_get_bool_val(node, &b);
            return b != 0;
        }
        case PLIST_UINT: {
            // Integers of either sign come back unsigned: a negative one is its
            // two's complement, so reading it as signed gives the value written.
            std::uint64_t u = 0;
            plist_get_uint_val(node, &u);
            return static_cast<std::int64_t>(u);
        }
        case PLIST_REAL: {
            double d = 0;
            plist_get_real_val(node, &d);
            return d;
        }
        case PLIST_STRING: {
            // Up to a NUL the file may hold (the library keeps nothing past
            // one); its copying getter would stop the process on such a string.
            std::uint64_t length = 0;
            const char* text = plist_get_string_ptr(node, &length);
            return text ? std::string(text, ::strnlen(text, static_cast<std::size_t>(length)))
                        : std::string();
        }
        default:
            return ThemeOther{};
    }
}

// Theme keys are a few dozen bytes; a longer key is cut here.
constexpr std::size_t kMaxKeyBytes = 1024;

// A dictionary key up to its NUL.  The library's copying getter stops the
// process on a key whose stored length is not that of its text (a binary
// file's UTF-16 key holding a NUL), so the key is read a byte at a time
// through the library's bounded comparison instead.
std::string keyText(plist_t keyNode) {
    std::string text;
    std::string probe;
    while (text.size() < kMaxKeyBytes) {
        const std::size_t n = text.size() + 1;
        probe = text;
        probe += '\x01';
        if (plist_key_val_compare_with_size(keyNode, probe.c_str(), n) < 0) break;  // the NUL
        int lo = 1, hi = 255;  // the next byte lies in [lo, hi]
        while (lo < hi) {
            const int mid = (lo + hi + 1) / 2;
            probe.back() = static_cast<char>(mid);
            if (plist_key_val_compare_with_size(keyNode, probe.c_str(), n) < 0)
                hi = mid - 1;
            else
                lo = mid;
        }
        text += static_cast<char>(lo);
    }
    return text;
}

template <typename Visit>
void forEachEntry(plist_t dict, Visit visit) {
    plist_dict_iter it = nullptr;
    plist_dict_new_iter(dict, &it);
    if (!it) return;
    for (;;) {
        plist_t value = nullptr;
        plist_dict_next_item(dict, it, nullptr, &value);
        if (!value) break;
        const plist_t key = plist_dict_item_get_key(value);
        if (key && plist_get_node_type(key) == PLIST_KEY) visit(keyText(key), value);
    }
    std::free(it);
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A two-digit component read as %x reads it: digits from the first on, up to
// the first that is not hexadecimal.
std::uint8_t pair(char hi, char lo) {
    const int h = hexDigit(hi);
    if (h < 0) return 0;
    const int l = hexDigit(lo);
    return static_cast<std::uint8_t>(l < 0 ? h : h * 16 + l);
}

// Not-a-number and infinities are no usable size, radius or alpha: 0.
float finite(double v) {
    return std::isfinite(static_cast<float>(v)) ? static_cast<float>(v) : 0.0f;
}

float floatOfText(std::string_view text) {
    double v = 0;
    return parseDouble(text, v) ? finite(v) : 0.0f;
}

// --- The structure check -------------------------------------------------
//
// Both scans must never find a file shallower than the library would build
// it; finding one deeper (or refusing an odd but harmless file) costs nothing.

bool startsWith(std::string_view s, std::size_t at, std::string_view prefix) {
    return s.size() - at >= prefix.size() && s.compare(at, prefix.size(), prefix) == 0;
}

// Past the first `end` at or after `from`; the text's end when there is none.
std::size_t past(std::string_view s, std::size_t from, std::string_view end) {
    const std::size_t at = s.find(end, from);
    return at == std::string_view::npos ? s.size() : at + end.size();
}

std::string_view tagName(std::string_view tag) {
    std::size_t n = 0;
    while (n < tag.size() && tag[n] != '>' && tag[n] != '/' && tag[n] != ' ' && tag[n] != '\t' &&
           tag[n] != '\r' && tag[n] != '\n')
        ++n;
    return tag.substr(0, n);
}

// Every element opened counts; an element closes only on an end tag of its
// own name.  Comments and CDATA sections hold no elements.  Processing
// instructions and declarations are taken up to their first '>' (the
// shortest reading, so nothing they might hide goes uncounted) and are refused
// inside the document element, where a theme has none.
ThemeStructure checkXmlStructure(std::string_view s) {
    std::vector<std::string_view> open;
    std::size_t i = 0;
    while ((i = s.find('<', i)) != std::string_view::npos) {
        if (startsWith(s, i, "<!--")) {
            i = past(s, i + 4, "-->");
            continue;
        }
        if (startsWith(s, i, "<![CDATA[")) {
            i = past(s, i + 9, "]]>");
            continue;
        }
        if (startsWith(s, i, "<?") || startsWith(s, i, "<!")) {
            if (!open.empty()) return ThemeStructure::NotAPlist;
            i = past(s, i + 2, ">");
            continue;
        }
        const std::size_t end = s.find('>', i + 1);
        if (end == std::string_view::npos) break;
        if (s[i + 1] == '/') {
            const std::string_view name = tagName(s.substr(i + 2, end - i - 2));
            if (!open.empty() && open.back() == name) open.pop_back();
        } else if (s[end - 1] != '/') {
            if (static_cast<int>(open.size()) >= kMaxThemeNesting) return ThemeStructure::TooDeep;
            open.push_back(tagName(s.substr(i + 1, end - i - 1)));
        }
        i = end + 1;
    }
    return ThemeStructure::Readable;
}

// A binary property list: a trailer at the end names the object table's
// offsets, the reference width and the top object; containers (arrays, sets,
// dictionaries) hold references to other objects.  Every object the top one
// reaches is visited once; depth and expanded size are kept per object.
class BinaryPlistScan {
   public:
    explicit BinaryPlistScan(std::string_view s) : s_(s) {}

    ThemeStructure run() {
        if (s_.size() < 8 + 32) return ThemeStructure::NotAPlist;
        const std::size_t trailer = s_.size() - 32;
        offsetSize_ = static_cast<unsigned char>(s_[trailer + 6]);
        refSize_ = static_cast<unsigned char>(s_[trailer + 7]);
        objects_ = number(trailer + 8, 8);
        const std::uint64_t top = number(trailer + 16, 8);
        tableAt_ = number(trailer + 24, 8);
        if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8)
            return ThemeStructure::NotAPlist;
        if (tableAt_ < 8 || tableAt_ > trailer || objects_ == 0 ||
            objects_ > (trailer - tableAt_) / offsetSize_ || top >= objects_)
            return ThemeStructure::NotAPlist;
        Seen whole;
        return visit(top, 1, whole);
    }

   private:
    struct Seen {
        std::uint32_t height = 0;  // 0: being visited
        std::uint64_t nodes = 0;
    };

    std::uint64_t number(std::uint64_t at, unsigned width) const {
        std::uint64_t v = 0;
        for (unsigned k = 0; k < width; ++k) v = (v << 8) | static_cast<unsigned char>(s_[at + k]);
        return v;
    }

    // Visits object `index` found at depth `level`; `out` receives its height
    // (levels from it down to its deepest leaf) and node count.
    ThemeStructure visit(std::uint64_t index, int level, Seen& out) {
        if (level > kMaxThemeNesting) return ThemeStructure::TooDeep;
        if (const auto known = seen_.find(index); known != seen_.end()) {
            if (known->second.height == 0) return ThemeStructure::NotAPlist;  // a cycle
            if (level - 1 + static_cast<std::int64_t>(known->second.height) > kMaxThemeNesting)
                return ThemeStructure::TooDeep;
            out = known->second;
            return ThemeStructure::Readable;
        }
        const std::uint64_t at = number(tableAt_ + index * offsetSize_, offsetSize_);
        if (at < 8 || at >= tableAt_) return ThemeStructure::NotAPlist;
        const unsigned char marker = static_cast<unsigned char>(s_[at]);
        const unsigned type = marker >> 4;
        if (type != 0xA && type != 0xC && type != 0xD) {
            out = {1, 1};
            seen_[index] = out;
            return ThemeStructure::Readable;
        }
        std::uint64_t count = marker & 0x0F;
        std::uint64_t refsAt = at + 1;
        if (count == 0x0F) {
            if (refsAt >= tableAt_) return ThemeStructure::NotAPlist;
            const unsigned char intMarker = static_cast<unsigned char>(s_[refsAt]);
            if ((intMarker >> 4) != 0x1 || (intMarker & 0x0F) > 3) return ThemeStructure::NotAPlist;
            const unsigned width = 1u << (intMarker & 0x0F);
            if (refsAt + 1 + width > tableAt_) return ThemeStructure::NotAPlist;
            count = number(refsAt + 1, width);
            refsAt += 1 + width;
        }
        const std::uint64_t refs = type == 0xD ? 2 : 1;
        if (count > (tableAt_ - refsAt) / refSize_ / refs) return ThemeStructure::NotAPlist;
        seen_[index] = {0, 0};
        Seen mine{1, 1};
        for (std::uint64_t k = 0; k < count * refs; ++k) {
            const std::uint64_t child = number(refsAt + k * refSize_, refSize_);
            if (child >= objects_) return ThemeStructure::NotAPlist;
            Seen below;
            if (const ThemeStructure r = visit(child, level + 1, below); r != ThemeStructure::Readable)
                return r;
            mine.height = std::max(mine.height, below.height + 1);
            mine.nodes += below.nodes;
            if (mine.nodes > kMaxThemeNodes) return ThemeStructure::TooLarge;
        }
        seen_[index] = mine;
        out = mine;
        return ThemeStructure::Readable;
    }

    std::string_view s_;
    unsigned offsetSize_ = 0;
    unsigned refSize_ = 0;
    std::uint64_t objects_ = 0;
    std::uint64_t tableAt_ = 0;
    std::unordered_map<std::uint64_t, Seen> seen_;
};

}  // namespace

ThemeStructure checkThemeStructure(std::string_view bytes) {
    if (startsWith(bytes, 0, "bplist")) return BinaryPlistScan(bytes).run();
    return checkXmlStructure(bytes);
}

ThemeStyles parseTheme(std::string_view bytes) {
    ThemeStyles styles;
    if (bytes.empty() || bytes.size() > kMaxThemeFileBytes) return styles;
    if (checkThemeStructure(bytes) != ThemeStructure::Readable) return styles;
    plist_t raw = nullptr;
    plist_from_memory(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &raw);
    const PlistPtr root(raw);
    if (!raw || plist_get_node_type(raw) != PLIST_DICT) return styles;
    forEachEntry(raw, [&](std::string control, plist_t section) {
        if (!section || plist_get_node_type(section) != PLIST_DICT) return;
        ThemeSection& keys = styles[std::move(control)];
        forEachEntry(section, [&](std::string key, plist_t value) {
            if (value) keys[std::move(key)] = valueOf(value);
        });
    });
    return styles;
}

namespace {

// Closes a descriptor when it goes.
class Descriptor {
   public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

   private:
    int fd_;
};

// The file's bytes, or why there are none.  Opened without waiting (a pipe
// would wait for a writer) and taken only when it is a regular file.
ThemeRefusal readRegularFile(const std::filesystem::path& path, std::string& bytes) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (ec) return ThemeRefusal::Unreadable;  // gone, or a folder on the way that cannot be searched
    if (status.type() != std::filesystem::file_type::regular) return ThemeRefusal::NotAFile;
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) return ThemeRefusal::Unreadable;
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return ThemeRefusal::Unreadable;
    // What was opened, not what the name held a moment before.
    if (!S_ISREG(info.st_mode)) return ThemeRefusal::NotAFile;
    if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > kMaxThemeFileBytes)
        return ThemeRefusal::TooLarge;
    bytes.clear();
    char block[16384];
    for (;;) {
        const ssize_t n = ::read(fd.get(), block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return ThemeRefusal::Unreadable;
        if (n == 0) break;
        bytes.append(block, static_cast<std::size_t>(n));
        // A file that grows while it is read is refused as a larger one is.
        if (bytes.size() > kMaxThemeFileBytes) return ThemeRefusal::TooLarge;
    }
    return ThemeRefusal::None;
}

}  // namespace

ThemeFileRead readThemeFileChecked(const std::filesystem::path& path) {
    ThemeFileRead read;
    std::string text;
    read.refusal = readRegularFile(path, text);
    if (read.refused()) return read;
    read.structure = checkThemeStructure(text);
    switch (read.structure) {
        case ThemeStructure::TooDeep:
            read.refusal = ThemeRefusal::TooDeep;
            return read;
        case ThemeStructure::TooLarge:
            read.refusal = ThemeRefusal::TooLarge;
            return read;
        case ThemeStructure::NotAPlist:
            read.refusal = ThemeRefusal::NotATheme;
            return read;
        case ThemeStructure::Readable:
            break;
    }
    read.styles = parseTheme(text);
    // Empty, random bytes, another kind of property list, or a dictionary
    // without one control type: drawn with it, no control would have a frame.
    if (read.styles.empty()) read.refusal = ThemeRefusal::NotATheme;
    return read;
}

ThemeStyles readThemeFile(const std::filesystem::path& path) {
    return readThemeFileChecked(path).styles;
}

std::optional<Rgba> colorWithHexString(std::string_view text) {
    std::string digits;
    for (char c : text)
        if (c != '#') digits += c;
    Rgba out;
    switch (digits.size()) {
        case 3:
            out.r = pair(digits[0], digits[0]);
            out.g = pair(digits[1], digits[1]);
            out.b = pair(digits[2], digits[2]);
            return out;
        case 4:
            out.a = pair(digits[0], digits[0]);
            out.r = pair(digits[1], digits[1]);
            out.g = pair(digits[2], digits[2]);
            out.b = pair(digits[3], digits[3]);
            return out;
        case 6:
            out.r = pair(digits[0], digits[1]);
            out.g = pair(digits[2], digits[3]);
            out.b = pair(digits[4], digits[5]);
            return out;
        case 8:
            out.a = pair(digits[0], digits[1]);
            out.r = pair(digits[2], digits[3]);
            out.g = pair(digits[4], digits[5]);
            out.b = pair(digits[6], digits[7]);
            return out;
        default:
            return std::nullopt;
    }
}

namespace {

double linear(std::uint8_t component) {
    const double c = component / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

std::uint8_t mixed(std::uint8_t from, std::uint8_t to, double t) {
    return static_cast<std::uint8_t>(std::lround(from + (to - from) * t));
}

}  // namespace

double relativeLuminance(Rgba colour) {
    return 0.2126 * linear(colour.r) + 0.7152 * linear(colour.g) + 0.0722 * linear(colour.b);
}

double contrastRatio(Rgba a, Rgba b) {
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Rgba over(Rgba top, Rgba below) {
    const double t = top.a / 255.0;
    return {mixed(below.r, top.r, t), mixed(below.g, top.g, t), mixed(below.b, top.b, t), 255};
}

Rgba readableOn(Rgba wanted, Rgba background, double minRatio) {
    wanted.a = 255;
    background.a = 255;
    constexpr Rgba kBlack{0, 0, 0, 255};
    constexpr Rgba kWhite{255, 255, 255, 255};
    const Rgba extreme =
        contrastRatio(kWhite, background) >= contrastRatio(kBlack, background) ? kWhite : kBlack;
    // Small steps: the ratio first falls when wanted lies on the far side of
    // the background, so the first step that is enough is the nearest colour.
    constexpr int kSteps = 64;
    for (int step = 0; step < kSteps; ++step) {
        const double t = static_cast<double>(step) / kSteps;
        const Rgba candidate{mixed(wanted.r, extreme.r, t), mixed(wanted.g, extreme.g, t),
                             mixed(wanted.b, extreme.b, t), 255};
        if (contrastRatio(candidate, background) >= minRatio) return candidate;
    }
    return extreme;
}

std::optional<std::string> themeString(const ThemeValue* value) {
    if (const auto* s = value ? std::get_if<std::string>(value) : nullptr) return *s;
    return std::nullopt;
}

float themeFloat(const ThemeValue* value) {
    if (!value) return 0;
    if (const auto* d = std::get_if<double>(value)) return finite(*d);
    if (const auto* i = std::get_if<std::int64_t>(value)) return static_cast<float>(*i);
    if (const auto* b = std::get_if<bool>(value)) return *b ? 1.0f : 0.0f;
    if (const auto* s = std::get_if<std::string>(value)) return floatOfText(*s);
    return 0;
}

ThemeSize themeSize(const ThemeValue* value) {
    if (!value) return {};
    if (std::holds_alternative<double>(*value) || std::holds_alternative<std::int64_t>(*value))
        return {themeFloat(value), 0};
    const auto* s = std::get_if<std::string>(value);
    if (!s) return {};
    const std::string_view text = *s;
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) return {floatOfText(text), 0};
    std::string_view rest = text.substr(comma + 1);
    rest = rest.substr(0, rest.find(','));
    return {floatOfText(text.substr(0, comma)), floatOfText(rest)};
}

}  // namespace ludmark
