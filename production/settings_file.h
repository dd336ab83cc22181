// The settings file: the whole design kept from one run to the next as the
// record "Default" of "ludmark6e.def" in the support folder, and the custom
// code types, records of the same format in the folder "Custom".
//
// The file is text: 72 fields, each followed by "<end>\n"; numbers are "%d",
// texts raw UTF-8 without control bytes.  Files written before the last
// fields were added still read: one of the first 65 fields (before the box
// line width kept its fraction) as a whole line width, and one of 65 or 66
// fields (before the heights kept their thousandths and the background its
// inks) as heights of hundredths, the background's inks left as they are.  A file whose lines end in CR LF or
// CR (copied through another system) reads the same.  An older binary layout
// (little-endian 32-bit fields, counted texts) is still read.  A record is
// applied only when it reads as a whole: every field there and nothing after
// them, every number whole, every value within its range and every length
// field equal to its text.  Anything less is damage (a changed byte shifts
// every later field), so the design then stays as it was and the file is
// kept for the user, never overwritten.  The writer keeps every value within
// those ranges, so every file it writes reads back.  Writing goes through a
// temporary file that is renamed over the old one: the settings are whole or
// unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace ludmark {

namespace platform {
class Prompter;
}

inline constexpr const char* kSettingsFileName = "ludmark6e.def";
inline constexpr const char* kDefaultRecordName = "Default";
inline constexpr std::string_view kFieldEnd = "<end>\n";
inline constexpr std::int32_t kSettingsFieldCount = 72;
// GetTheDefault's mode that reads the record name and applies nothing.
inline constexpr std::int32_t kReadNameOnly = 10000;
// The largest text the longest legal record needs is a few kilobytes; a file
// is read whole up to this size, and a larger one is no settings file.
inline constexpr std::size_t kSettingsReadLimit = 1 << 20;
// Text limits of a record (bytes, without the NUL).
inline constexpr std::size_t kRecordNameMax = 254;
inline constexpr std::size_t kRecordCodeMax = 2047;
inline constexpr std::size_t kRecordAddOnMax = 254;
inline constexpr std::size_t kRecordFontMax = 254;

// One record as it stands in the file, field by field (trunc = toward zero,
// hundredths of x = trunc((x - trunc(x)) * 100), millionths alike).
struct SettingsRecord {
    std::int32_t nameLength = 0;
    std::string name;
    std::int32_t code = 0, variation1 = 0, non_drawn = 0, tool = 0, purePost = 0, human = 0, showSpecs = 0;
    std::int32_t flushBars = 0, Hgauge = 0, outToFile = 0, chSpace = 0, ratio = 0;
    std::int32_t sizWhole = 0, heiWhole = 0, BW = 0;
    std::int32_t black2 = 0, yellow2 = 0, cyan2 = 0, magenta2 = 0, BWidthRed = 0;
    std::int32_t showDia = 0, textAsFont = 0, cutMarks = 0, transpar_ent = 0, non_light = 0;
    std::int32_t insetAmount = 0, grip = 0;
    std::int32_t codeLength = 0;
    std::string codeText;
    std::int32_t nCheck = 0, customTeSize = 0, appID = 0, ill = 0, fileTyp = 0, lineWhole = 0, AboveHu = 0;
    std::int32_t addOnLength = 0;
    std::string addOnText;
    std::int32_t fontLength = 0;  // len(font) + 1, 0 when empty
    std::string fontName;
    std::int32_t smallFirstChar = 0, lMode = 0, cuHeiWhole = 0, cLength = 0, drawExtraText = 0;
    std::int32_t heiHundredths = 0, cuHeiHundredths = 0, sizHundredths = 0;
    std::int32_t strip_extra = 0, baseAdjust = 0, extraMargin = 0, para = 0, end_bars = 0, trackAdjust = 0;
    std::int32_t hMode = 0, spec = 0, features = 0, iLock = 0, iBrow = 0;
    // Absent from the older layout (they then keep the design's values).
    std::int32_t HaTex = 0, extrablocks = 0, attTop = 0, overPrint = 0;
    bool hasLateFields = true;
    // The box line width's fraction in millionths of a point, of lineWhole's sign:
    // absent (0) from files of 65 fields and from the older layout.
    std::int32_t lineMillionths = 0;
    // The heights' millionths of a millimetre beyond their hundredths (0 to
    // 9999, of the height's sign; a height the windows show keeps thousandths):
    // absent (0) from files of 65 or 66 fields and from the older layout.
    std::int32_t heiMillionths = 0, cuHeiMillionths = 0;
    // The background's ink percentages: absent from files of 65 or 66 fields
    // and from the older layout (the design's then stay).
    std::int32_t black22 = 0, yellow22 = 0, cyan22 = 0, magenta22 = 0;
    bool hasBackgroundInks = true;

    double siz() const { return sizWhole + sizHundredths / 100.0; }
    double hei() const { return heiWhole + (heiHundredths * 10000.0 + heiMillionths) / 1e6; }
    double cuHei() const { return cuHeiWhole + (cuHeiHundredths * 10000.0 + cuHeiMillionths) / 1e6; }
};

enum class SettingsLayout { Text, Older };

// --- The settings-file operations -----------------------------------------------

// Writes the current design as one record named `name` to path, replacing
// the file (through a temporary file and a rename).  The code and add-on
// texts come from the fields 255002 / 255001 when the window has them, else
// from chMainCode / chAddCode.  A Siz below 10 becomes 100 and an hMode above
// 0 becomes 0 in the running design.  mode has no effect.  Returns 0; a file
// that cannot be written is skipped silently (saveDefaultSettings tells).
std::int32_t SetAsDefault(const char* path, const char* name, std::int32_t mode);
// Reads the record at path.  name (nameCapacity bytes, at least 255 by
// convention) receives the record name.  Mode 0 applies the record as the
// "Default" design (catalogue presets first); kReadNameOnly reads the name
// only; any other mode applies it as a custom code type (its name becomes the
// display name TeF).  1 when a record was applied; 0 when the file cannot be
// read, holds no whole record (nothing is applied, the name stays empty), or
// mode is kReadNameOnly.
std::int32_t GetTheDefault(const char* path, char* name, std::int32_t mode, std::size_t nameCapacity = 256);
// The same for a file of the older binary layout.
std::int32_t GetTheDefaultOlder(const char* path, char* name, std::int32_t mode,
                                std::size_t nameCapacity = 256);
// The built-in defaults of the current code type, shown in the window.
void loadDefaults();

// Field readers of the text layout.  getnumstr: the next field as an integer
// (atoi-style, saturated to 32 bits), the cursor moved past its terminator;
// getstrstr: the next field's text into dest (cut to its capacity, NUL
// after).  Without a terminator ahead: 0 / "" and the cursor stays.
std::int32_t getnumstr(const char*& cursor, const char* end);
void getstrstr(const char*& cursor, const char* end, std::span<char> dest);
// One 4-byte little-endian field of the older layout at cursor; false (and
// 0) when fewer than 4 bytes are left.
bool bsread2(const unsigned char*& cursor, const unsigned char* end, std::int32_t& out);

// --- Records as values (tests, custom code types) ----------------------------

// The record of the current design (without its side effects on it).
SettingsRecord recordFromDesign(std::string_view name, std::string_view codeText, std::string_view addOnText);
// The bytes of a record in the text layout.
std::string settingsText(const SettingsRecord& record);
// Parses file bytes: the text layout when they hold a field terminator
// ("<end>" and a line end of any system), else the older layout.  True only
// for a whole record of valid values (see the top of this file); else false,
// with fault (when given) saying what is wrong in words for the user, such
// as "field 15 is not a whole number".
bool parseSettings(std::string_view bytes, SettingsRecord& out, SettingsLayout& layout,
                   std::string* fault = nullptr);
// Replaces every value outside its range by its built-in default and cuts
// every text to its limit.  Returns how many values were replaced.
int checkSettingsRanges(SettingsRecord& record);
// Writes bytes to path through a temporary file beside it, renamed into
// place only when every write succeeded.  Through a link, the file it leads
// to is replaced and the link stays; anything but a regular file (a folder,
// a device, a pipe, a socket), at the path or behind a link, is never
// replaced: false.  failOnWriteCall (tests) makes that
// write call fail as a full disk does.  True when the file is whole; else
// error (when given) receives the errno value of the failure.
bool writeSettingsFile(const std::string& path, std::string_view bytes, std::int64_t failOnWriteCall = 0,
                       int* error = nullptr);

// --- What the windows, the verifier and the command line call -----------------

// The path of "ludmark6e.def" in the support folder (the folder is not created).
std::string settingsFilePath();
// Saves the current design as the record "Default".  True when written;
// else the user is told that the design was not saved, naming the file and
// why ("No space left on device", "Not a directory", ...).  failOnWriteCall
// is writeSettingsFile's test hook.
bool saveDefaultSettings(std::int64_t failOnWriteCall = 0);
// Applies the record "Default" (GetTheDefault, mode 0).  True when applied.
// With no file, false and the design unchanged; with a file that holds no
// whole record, the same, and tell (platform::prompter() when none is given)
// shows one alert saying the saved design was not read and why.  The file is
// left where it is: a run that does not save the design loses nothing.
bool loadDefaultSettings(platform::Prompter* tell = nullptr);
// Start-up: deletes the settings file when resetRequested (a modifier key
// held at launch), else sets an unreadable one aside (below); then
// loadDefaults() and the saved "Default" record.
void startUpSettings(bool resetRequested);

// What a settings file holds for its reader.  Unreadable: something is at the
// path but no record can come of it: not a regular file (a folder, a pipe,
// which is never opened), a read error, a file larger than kSettingsReadLimit
// (never read), no bytes or only NUL bytes, or bytes that are no whole record
// (parseSettings).  reason (when given) receives why, for the user.
enum class SettingsFileState { Absent, Readable, Unreadable };
SettingsFileState settingsFileState(const std::string& path, std::string* reason = nullptr);
// Renames an Unreadable file at path to "<path>.unreadable" (".unreadable-2",
// ... when taken), telling the user why it was not read and both names, so
// the next write cannot overwrite it; keptAs receives the new name ("" when
// nothing moved).  Behind a link, a regular file is renamed beside itself
// and the link stays; a link to anything else (a device, a pipe, a socket,
// a folder, a loop of links) is itself renamed, and what it leads to is
// never touched.  A link to nothing moves nothing: it is told, and the next
// save makes its target.  False (with a message) only when such a file is there and
// could not be moved: nothing may then be written over it.
// saveDefaultSettings calls it first.
bool setAsideUnreadableSettings(const std::string& path, std::string* keptAs = nullptr);

// Saves "Default" when made and reads it back when it goes: the design of a
// verification run returns to what it was before the run.
class DefaultSettingsGuard {
   public:
    DefaultSettingsGuard() : saved_(saveDefaultSettings()) {}
    ~DefaultSettingsGuard() {
        if (saved_) loadDefaultSettings();
    }
    DefaultSettingsGuard(const DefaultSettingsGuard&) = delete;
    DefaultSettingsGuard& operator=(const DefaultSettingsGuard&) = delete;
    bool saved() const { return saved_; }

   private:
    bool saved_;
};

}  // namespace ludmark
