// A theme as read from its property list: control type -> (property key ->
// value), and the conversions the look-ups apply.  No Qt in here: the values
// are plain C++ so the file reader and the conversions are tested alone.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace ludmark {

// A value as the property list holds it.  Arrays, dictionaries, data and dates
// inside a control type are kept as Other: no look-up can use them.
struct ThemeOther {
    bool operator==(const ThemeOther&) const = default;
};
using ThemeValue = std::variant<ThemeOther, bool, std::int64_t, double, std::string>;

using ThemeSection = std::map<std::string, ThemeValue, std::less<>>;
using ThemeStyles = std::map<std::string, ThemeSection, std::less<>>;

// An 8-bit colour with alpha; each component is its value / 255 in device RGB.
struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba&) const = default;
};

// Two numbers, width (x) first.
struct ThemeSize {
    double width = 0;
    double height = 0;
    bool operator==(const ThemeSize&) const = default;
};

// A theme is a dictionary of dictionaries; no real one nests containers (arrays,
// dictionaries) more than a few levels.  Deeper files are refused before the
// property-list library sees them: its parse slows with the square of the depth
// and its free recurses once per level.
inline constexpr int kMaxThemeNesting = 32;
// A binary property list may name one object from many places; the library
// copies it each time.  Files whose tree would hold more nodes are refused.
inline constexpr std::uint64_t kMaxThemeNodes = std::uint64_t{1} << 20;

// What the structure check finds in a theme file's bytes.
enum class ThemeStructure {
    Readable,   // may be handed to the property-list library
    TooDeep,    // containers nested deeper than kMaxThemeNesting
    TooLarge,   // a binary list whose shared objects expand past kMaxThemeNodes
    NotAPlist,  // a binary list whose tables the check cannot follow: no theme
};
// Scans the XML elements or the binary object table (a file beginning
// "bplist") without building anything; linear in the size of the bytes.
ThemeStructure checkThemeStructure(std::string_view bytes);

// Reads a theme from the bytes of an XML or binary property list.  A text that
// is not a property list, or whose top level is not a dictionary, gives an
// empty theme.  Top-level entries that are not dictionaries are left out.
// Bytes the structure check does not find Readable give an empty theme too.
ThemeStyles parseTheme(std::string_view bytes);
// Reads the theme file at path; empty when it is refused.
ThemeStyles readThemeFile(const std::filesystem::path& path);

// Why a theme file is refused.
enum class ThemeRefusal {
    None,        // a theme: at least one control type holds its keys
    NotAFile,    // a folder, a pipe, a device: nothing is read from it
    Unreadable,  // the file could not be opened or read
    TooLarge,    // more bytes than kMaxThemeFileBytes, or shared objects past kMaxThemeNodes
    TooDeep,     // containers nested deeper than kMaxThemeNesting
    NotATheme,   // empty, not a property list, or no dictionary of control types
};

// A theme file is never larger than this; a bigger one is not read at all.
inline constexpr std::uintmax_t kMaxThemeFileBytes = std::uintmax_t{16} << 20;

// A theme file read, and whether it was refused: such a file is no theme, is
// never made current and must not be kept as the user's choice.
struct ThemeFileRead {
    ThemeStyles styles;
    ThemeStructure structure = ThemeStructure::Readable;
    ThemeRefusal refusal = ThemeRefusal::None;
    bool refused() const { return refusal != ThemeRefusal::None; }
};
// Opens only a regular file (a pipe is never opened, so it cannot stop the
// reader), at most kMaxThemeFileBytes long.
ThemeFileRead readThemeFileChecked(const std::filesystem::path& path);

// Hexadecimal colour text: every '#' dropped, then 3 (RGB) or 4 (ARGB) digits,
// each standing for itself doubled, 6 (RRGGBB) or 8 (AARRGGBB); alpha FF when
// not given.  Any other length gives no colour.  A pair is read the way %x
// reads it: from its first digit on, so a pair not beginning with a hex digit is 0.
std::optional<Rgba> colorWithHexString(std::string_view text);

// Contrast as the web's accessibility guidelines measure it: the relative
// luminance of an sRGB colour (0 black to 1 white; alpha is not looked at) and
// the ratio of two colours' luminances, each plus 0.05 (1 to 21).  Text wants
// 4.5:1 against what lies behind it, a control's edge 3:1.
inline constexpr double kTextContrast = 4.5;
inline constexpr double kControlContrast = 3.0;
double relativeLuminance(Rgba colour);
double contrastRatio(Rgba a, Rgba b);
// top painted over below at top's alpha: an opaque colour.
Rgba over(Rgba top, Rgba below);
// wanted (opaque) when it stands out from background by minRatio; otherwise
// wanted mixed toward black or white (whichever stands out more), just as far
// as the ratio needs.  Past 4.58, which white or black always reaches, the
// extreme itself.
Rgba readableOn(Rgba wanted, Rgba background, double minRatio);

// The conversions of the look-ups, applied to a stored value (nullptr: missing).
// text: a string, else nothing.
std::optional<std::string> themeString(const ThemeValue* value);
// float: a number, a string beginning with one, or a boolean (1/0); else 0.
float themeFloat(const ThemeValue* value);
// size: "w,h" (the first two comma-separated parts; one part gives (w, 0));
// a number n gives (n, 0); anything else (0, 0).
ThemeSize themeSize(const ThemeValue* value);

}  // namespace ludmark
