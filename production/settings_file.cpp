#include "production/settings_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <system_error>

#include "platform/folders.h"
#include "platform/mac_roman.h"
#include "platform/prompter.h"
#include "production/menu_model.h"
#include "production/screen_mirror.h"
#include "render/sink.h"
#include "shell/text_buffer.h"
#include "shell/toolbox.h"
#include "symbology/core/catalogue.h"
#include "symbology/core/design_state.h"

namespace ludmark {

namespace {

using R = SettingsRecord;

// Dialog items the record is shown in.
constexpr std::int32_t kItemSize = 255003;
constexpr std::int32_t kItemHeight = 255004;
constexpr std::int32_t kItemReduction = 255005;
constexpr std::int32_t kItemBlack = 255220;
constexpr std::int32_t kItemYellow = 255223;
constexpr std::int32_t kItemMagenta = 255225;
constexpr std::int32_t kItemCyan = 255227;
constexpr std::int32_t kItemLineOptions = 255031;
constexpr std::int32_t kItemLineLines = 255050;
constexpr std::int32_t kPreferencesMenu = 236;
constexpr std::int32_t kMainMenuColumn = 4;

// --- Layouts -----------------------------------------------------------------

// One field of the text layout: a number or a text of the record.
struct Slot {
    std::int32_t R::*number = nullptr;
    std::string R::*text = nullptr;
};
constexpr Slot N(std::int32_t R::*m) {
    return {m, nullptr};
}
constexpr Slot T(std::string R::*m) {
    return {nullptr, m};
}

// The 65 fields in file order.
constexpr Slot kTextLayout[] = {
    N(&R::nameLength),
    T(&R::name),
    N(&R::code),
    N(&R::variation1),
    N(&R::non_drawn),
    N(&R::tool),
    N(&R::purePost),
    N(&R::human),
    N(&R::showSpecs),
    N(&R::flushBars),
    N(&R::Hgauge),
    N(&R::outToFile),
    N(&R::chSpace),
    N(&R::ratio),
    N(&R::sizWhole),
    N(&R::heiWhole),
    N(&R::BW),
    N(&R::black2),
    N(&R::yellow2),
    N(&R::cyan2),
    N(&R::magenta2),
    N(&R::BWidthRed),
    N(&R::showDia),
    N(&R::textAsFont),
    N(&R::cutMarks),
    N(&R::transpar_ent),
    N(&R::non_light),
    N(&R::insetAmount),
    N(&R::grip),
    N(&R::codeLength),
    T(&R::codeText),
    N(&R::nCheck),
    N(&R::customTeSize),
    N(&R::appID),
    N(&R::ill),
    N(&R::fileTyp),
    N(&R::lineWhole),
    N(&R::AboveHu),
    N(&R::addOnLength),
    T(&R::addOnText),
    N(&R::fontLength),
    T(&R::fontName),
    N(&R::smallFirstChar),
    N(&R::lMode),
    N(&R::cuHeiWhole),
    N(&R::cLength),
    N(&R::drawExtraText),
    N(&R::heiHundredths),
    N(&R::cuHeiHundredths),
    N(&R::sizHundredths),
    N(&R::strip_extra),
    N(&R::baseAdjust),
    N(&R::extraMargin),
    N(&R::para),
    N(&R::end_bars),
    N(&R::trackAdjust),
    N(&R::hMode),
    N(&R::spec),
    N(&R::features),
    N(&R::iLock),
    N(&R::iBrow),
    N(&R::HaTex),
    N(&R::extrablocks),
    N(&R::attTop),
    N(&R::overPrint),
};
static_assert(std::size(kTextLayout) == kSettingsFieldCount);

// The older binary layout: 32-bit fields, two of them combined, counted texts.
enum class Old { Number, Text, Font, ToolPurePost, HumanSpecs };
struct OldSlot {
    Old kind;
    std::int32_t R::*number = nullptr;
    std::string R::*text = nullptr;
};
constexpr OldSlot ON(std::int32_t R::*m) {
    return {Old::Number, m, nullptr};
}
constexpr OldSlot OT(std::string R::*m) {
    return {Old::Text, nullptr, m};
}

constexpr OldSlot kOlderLayout[] = {
    OT(&R::name),
    ON(&R::code),
    ON(&R::variation1),
    ON(&R::non_drawn),
    {Old::ToolPurePost},
    {Old::HumanSpecs},
    ON(&R::flushBars),
    ON(&R::Hgauge),
    ON(&R::outToFile),
    ON(&R::chSpace),
    ON(&R::ratio),
    ON(&R::sizWhole),
    ON(&R::heiWhole),
    ON(&R::BW),
    ON(&R::black2),
    ON(&R::yellow2),
    ON(&R::cyan2),
    ON(&R::magenta2),
    ON(&R::BWidthRed),
    ON(&R::showDia),
    ON(&R::textAsFont),
    ON(&R::cutMarks),
    ON(&R::transpar_ent),
    ON(&R::non_light),
    ON(&R::insetAmount),
    ON(&R::grip),
    OT(&R::codeText),
    ON(&R::nCheck),
    ON(&R::customTeSize),
    ON(&R::appID),
    ON(&R::ill),
    ON(&R::fileTyp),
    ON(&R::lineWhole),
    ON(&R::AboveHu),
    OT(&R::addOnText),
    {Old::Font},
    ON(&R::smallFirstChar),
    ON(&R::lMode),
    ON(&R::cuHeiWhole),
    ON(&R::cLength),
    ON(&R::drawExtraText),
    ON(&R::heiHundredths),
    ON(&R::cuHeiHundredths),
    ON(&R::sizHundredths),
    ON(&R::strip_extra),
    ON(&R::baseAdjust),
    ON(&R::extraMargin),
    ON(&R::para),
    ON(&R::end_bars),
    ON(&R::trackAdjust),
    ON(&R::hMode),
    ON(&R::spec),
    ON(&R::features),
    ON(&R::iLock),
    ON(&R::iBrow),
};

// --- Ranges ----------------------------------------------------------------------

struct Range {
    std::int32_t R::*field;
    std::int32_t min, max;
};

// What each number may hold; a value outside takes the built-in default.
constexpr Range kRanges[] = {
    {&R::code, 0, 45},
    {&R::variation1, 0, 257},
    {&R::non_drawn, 0, 1},
    {&R::purePost, 0, 2},
    {&R::human, 0, 4},
    {&R::showSpecs, 0, 1},
    {&R::flushBars, 0, 1},
    {&R::Hgauge, 0, 2},
    {&R::outToFile, 0, 3},
    {&R::chSpace, 0, 1},
    {&R::ratio, -1, 5},
    {&R::BW, 0, 5},
    {&R::black2, 0, 100},
    {&R::yellow2, 0, 100},
    {&R::cyan2, 0, 100},
    {&R::magenta2, 0, 100},
    {&R::BWidthRed, -1000, 1000},
    {&R::showDia, 0, 1},
    {&R::textAsFont, 0, 1},
    {&R::cutMarks, 0, 1},
    {&R::transpar_ent, 0, 1},
    {&R::non_light, 0, 1},
    {&R::insetAmount, 0, 1000},
    {&R::grip, 0, 10000},
    {&R::nCheck, 0, 1},
    {&R::customTeSize, 0, 1000},
    {&R::appID, 0, 1},
    {&R::fileTyp, 0, 1},
    {&R::lineWhole, 0, 255},
    {&R::AboveHu, 0, 1},
    {&R::smallFirstChar, 0, 1},
    {&R::lMode, 0, 7},
    {&R::cLength, 0, 100000},
    {&R::drawExtraText, 0, 1},
    {&R::strip_extra, 0, 2},
    {&R::baseAdjust, -10000000, 10000000},
    {&R::extraMargin, -1000, 1000},
    {&R::para, 0, 1},
    {&R::end_bars, 0, 1},
    {&R::trackAdjust, -10000000, 10000000},
    {&R::hMode, 0, 2},
    {&R::spec, 0, 3},
    {&R::features, 0, 1},
    {&R::iLock, 0, 1},
    {&R::iBrow, 0, 1},
    {&R::HaTex, 0, 2},
    {&R::extrablocks, 0, 100},
    {&R::attTop, 0, 1},
    {&R::overPrint, 0, 1},
};

// The export kinds and dialects the writers know.
constexpr std::int32_t kTools[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11};
constexpr std::int32_t kDialects[] = {0, 1, 2, 25, 88, 93, 95, 1115, 2048};

template <std::size_t N>
bool oneOf(std::int32_t v, const std::int32_t (&set)[N]) {
    for (std::int32_t x : set)
        if (x == v) return true;
    return false;
}

// Magnification in percent, heights in millimetres.
constexpr double kSizMin = 10.0, kSizMax = 10000.0;
constexpr double kHeightMax = 5000.0;

// --- Small helpers ---------------------------------------------------------------

std::int32_t truncInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (v <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

// truncInt(v) as exact arithmetic gives it: a number the file held as n / 100
// or n / 10000 is a binary fraction a hair below n once scaled back (12.35 is
// 12.3499999...), and is n again, not n - 1, or each save would take a unit
// off what was read.
std::int32_t truncScaled(double v) {
    const double nearest = std::round(v);
    return truncInt(std::fabs(v - nearest) < 1e-6 ? nearest : v);
}

std::int32_t hundredths(double v) {
    if (!std::isfinite(v)) return 0;
    return std::clamp(truncScaled((v - std::trunc(v)) * 100.0), -99, 99);
}

// A single-line text as it may stand in a field: no LF and no CR, so "<end>"
// followed by either one always ends a field.
std::string withoutLineFeeds(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '\n' && c != '\r') out += c;
    return out;
}

std::string cutText(std::string_view text, std::size_t max) {
    if (const auto nul = text.find('\0'); nul != std::string_view::npos) text = text.substr(0, nul);
    return std::string(text.substr(0, platform::utf8PrefixLength(text, max)));
}

bool printable(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) < 32 || c == 127) return false;
    return true;
}

void showField(std::int32_t item, const std::string& text) {
    TESetText(text.c_str(), static_cast<std::int64_t>(text.size()), item);
}

// A window field's text, or the design's own text when the window has no such
// field (headless), cut to max bytes.
std::string fieldOrDesignText(std::int32_t item, const char* design, std::size_t max) {
    if (getField(static_cast<std::uint32_t>(item)) == nullptr) return cutText(design, max);
    const std::int64_t length = TEGetLen(item);
    if (length <= 0) return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    GetWindowText(item, text.data(), static_cast<std::int32_t>(length));
    return cutText(text, max);
}

SettingsRecord recordOf(const DesignState& d, std::string_view name, std::string_view codeText,
                        std::string_view addOnText) {
    SettingsRecord r;
    r.name = withoutLineFeeds(cutText(name, kRecordNameMax));
    r.nameLength = static_cast<std::int32_t>(r.name.size());
    r.code = d.code, r.variation1 = d.variation1, r.non_drawn = d.non_drawn, r.tool = d.tool;
    r.purePost = d.purePost, r.human = d.human, r.showSpecs = d.showSpecs, r.flushBars = d.flushBars;
    r.Hgauge = d.Hgauge, r.outToFile = d.outToFile, r.chSpace = d.chSpace, r.ratio = d.ratio;
    r.sizWhole = truncInt(d.Siz), r.heiWhole = truncInt(d.Hei), r.BW = d.BW;
    r.black2 = d.black2, r.yellow2 = d.yellow2, r.cyan2 = d.cyan2, r.magenta2 = d.magenta2;
    r.BWidthRed = d.BWidthRed, r.showDia = d.showDia, r.textAsFont = d.textAsFont, r.cutMarks = d.cutMarks;
    r.transpar_ent = d.transpar_ent, r.non_light = d.non_light, r.insetAmount = d.insetAmount,
    r.grip = d.grip;
    r.codeText = withoutLineFeeds(cutText(codeText, kRecordCodeMax));
    r.codeLength = static_cast<std::int32_t>(r.codeText.size());
    r.nCheck = d.nCheck, r.customTeSize = d.customTeSize, r.appID = d.appID, r.ill = d.ill;
    r.fileTyp = d.fileTyp, r.lineWhole = truncInt(d.line), r.AboveHu = d.AboveHu;
    r.addOnText = withoutLineFeeds(cutText(addOnText, kRecordAddOnMax));
    r.addOnLength = static_cast<std::int32_t>(r.addOnText.size());
    r.fontName = withoutLineFeeds(cutText(pstrView(d.fontBelow), kRecordFontMax));
    r.fontLength = r.fontName.empty() ? 0 : static_cast<std::int32_t>(r.fontName.size()) + 1;
    r.smallFirstChar = d.smallFirstChar, r.lMode = d.lMode, r.cuHeiWhole = truncInt(d.cuHei);
    r.cLength = d.cLength, r.drawExtraText = d.drawExtraText;
    r.heiHundredths = hundredths(d.Hei), r.cuHeiHundredths = hundredths(d.cuHei);
    r.sizHundredths = hundredths(d.Siz);
    r.strip_extra = d.strip_extra, r.baseAdjust = truncScaled(d.gBaseAdjust * 10000.0);
    r.extraMargin = d.extraMargin, r.para = d.para, r.end_bars = d.end_bars;
    r.trackAdjust = truncScaled(d.gTrackAdjust * 10000.0);
    r.hMode = d.hMode > 0 ? 0 : d.hMode;
    r.spec = d.spec, r.features = d.features, r.iLock = d.iLock, r.iBrow = d.iBrow;
    r.HaTex = d.HaTex, r.extrablocks = d.extrablocks, r.attTop = d.attTop, r.overPrint = d.overPrint;
    return r;
}

// The record of the design the program starts with.
SettingsRecord builtInRecord() {
    const auto fresh = std::make_unique<DesignState>();
    fresh->cuHei = fresh->Hei;  // as the start-up reset leaves them
    fresh->cLength = static_cast<std::int32_t>(fresh->Siz);
    return recordOf(*fresh, kDefaultRecordName, "", "");
}

// --- Reading --------------------------------------------------------------------

constexpr std::string_view kEndMark = "<end>";

// Where the first field terminator of bytes begins: "<end>" and a line end of
// any system (LF, CR LF, CR; a file copied through another system or an
// editor may have changed them), or "<end>" closing the data.  length is the
// terminator's length.  npos when there is none.
std::size_t findTerminator(std::string_view bytes, std::size_t& length) {
    for (std::size_t from = 0;;) {
        const std::size_t at = bytes.find(kEndMark, from);
        if (at == std::string_view::npos) return at;
        const std::size_t after = at + kEndMark.size();
        if (after == bytes.size() || bytes[after] == '\n') {
            length = after - at + (after == bytes.size() ? 0 : 1);
            return at;
        }
        if (bytes[after] == '\r') {
            length = kEndMark.size() + (after + 1 < bytes.size() && bytes[after + 1] == '\n' ? 2 : 1);
            return at;
        }
        from = at + 1;  // "<end>" inside a text
    }
}

// The field at cursor (up to its terminator); false when no terminator follows.
bool nextField(const char*& cursor, const char* end, std::string_view& field) {
    const std::string_view rest(cursor, static_cast<std::size_t>(end - cursor));
    std::size_t length = 0;
    const auto at = findTerminator(rest, length);
    if (at == std::string_view::npos) return false;
    field = rest.substr(0, at);
    cursor += at + length;
    return true;
}

std::int32_t atoiSaturated(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long long v = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        v = v * 10 + (text[i] - '0');
        if (v > 1LL << 32) v = 1LL << 32;
    }
    if (negative) v = -v;
    if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

// Fields the data lacks keep the values r holds (the built-in defaults).
void parseText(std::string_view bytes, SettingsRecord& r) {
    const char* cursor = bytes.data();
    const char* const end = bytes.data() + bytes.size();
    for (const Slot& slot : kTextLayout) {
        std::string_view field;
        if (!nextField(cursor, end, field)) break;
        if (slot.number) r.*slot.number = atoiSaturated(field);
        if (slot.text) r.*slot.text = std::string(field);
    }
    r.hasLateFields = true;
}

// A counted text of the older layout; false when the count is negative or
// runs past the end of the data.
bool readCounted(const unsigned char*& cursor, const unsigned char* end, std::string& out,
                 std::int32_t& count) {
    if (!bsread2(cursor, end, count)) return false;
    if (count < 0 || count > end - cursor) return false;
    out.assign(reinterpret_cast<const char*>(cursor), static_cast<std::size_t>(count));
    cursor += count;
    return true;
}

// Returns how many fields the data held.
int parseOlder(std::string_view bytes, SettingsRecord& r) {
    int read = 0;
    const auto* cursor = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = cursor + bytes.size();
    r.hasLateFields = false;
    for (const OldSlot& slot : kOlderLayout) {
        std::int32_t v = 0;
        std::string text;
        bool ok = true;
        switch (slot.kind) {
            case Old::Number:
                ok = bsread2(cursor, end, v);
                if (ok) r.*slot.number = v;
                break;
            case Old::Text: {
                ok = readCounted(cursor, end, text, v);
                if (!ok) break;
                r.*slot.text = cutText(text, std::string::npos);  // up to its NUL
                if (slot.text == &R::codeText) r.codeLength = v;
                if (slot.text == &R::addOnText) r.addOnLength = v;
                if (slot.text == &R::name) r.nameLength = v;
                break;
            }
            case Old::Font:
                // A PString: its length byte, then the name.
                ok = readCounted(cursor, end, text, v);
                if (ok && !text.empty()) {
                    const std::size_t n =
                        std::min<std::size_t>(static_cast<unsigned char>(text[0]), text.size() - 1);
                    r.fontName = text.substr(1, n);
                    r.fontLength = static_cast<std::int32_t>(n) + 1;
                }
                break;
            case Old::ToolPurePost:
                ok = bsread2(cursor, end, v);
                if (ok) r.tool = v % 16, r.purePost = v / 16;
                break;
            case Old::HumanSpecs:
                ok = bsread2(cursor, end, v);
                if (ok) r.human = v % 16, r.showSpecs = v / 16;
                break;
        }
        // Data that ends, or a count that runs past the end: this field and
        // the rest are absent.
        if (!ok) break;
        ++read;
    }
    return read;
}

// Bytes no record can come of, whatever the layout: none at all, or nothing
// but NUL bytes (what a file whose blocks were never written holds after a
// crash; the older layout would take them for a nameless record of zeros).
bool holdsNoRecord(std::string_view bytes) {
    return bytes.find_first_not_of('\0') == std::string_view::npos;
}

// Reads the settings file at path whole.  False when it is not a regular
// file, cannot be read, is larger than any record (kSettingsReadLimit: it is
// not read at all then) or holds no record (holdsNoRecord).
bool readFileBytes(const char* path, std::string& bytes) {
    if (!path || !*path) return false;
    // Not a pipe or a device: opening one can wait for ever.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > kSettingsReadLimit) return false;
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    bytes.clear();
    char block[16384];
    // One byte past the limit tells a file that grew since it was measured.
    while (bytes.size() <= kSettingsReadLimit) {
        const std::size_t want = std::min(sizeof block, kSettingsReadLimit + 1 - bytes.size());
        const std::size_t n = std::fread(block, 1, want, f);
        bytes.append(block, n);
        if (n < want) break;
    }
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    return !failed && bytes.size() <= kSettingsReadLimit && !holdsNoRecord(bytes);
}

void putName(char* name, std::size_t capacity, const std::string& text) {
    if (!name || capacity == 0) return;
    copyText({name, capacity}, text.substr(0, platform::utf8PrefixLength(text, capacity - 1)));
}

// --- Applying --------------------------------------------------------------------

void setText(char* buffer, std::size_t capacity, std::int64_t& length, std::int32_t count,
             const std::string& text, std::int32_t item) {
    if (count >= 1 && !text.empty()) {
        copyText({buffer, capacity}, text);
        length = static_cast<std::int64_t>(std::strlen(buffer));
        showField(item, text);
    } else {
        buffer[0] = '\0';
        length = 0;
    }
}

void showSizeAfterHundredths(SettingsLayout layout) {
    if (layout == SettingsLayout::Older || (ds.lMode & 3) == 0)
        showField(kItemSize, formatFixed(ds.Siz, 2));
    else if (ds.lMode & 1)
        showField(kItemSize, formatFixed(ds.cLength, 2));
    else
        showField(kItemSize, formatFixed(ds.cLength * 25.4, 2));
}

void applyRecord(const SettingsRecord& r, SettingsLayout layout, std::int32_t mode) {
    ds.code = r.code;
    ds.variation1 = r.variation1;
    if (layout == SettingsLayout::Text) {
        const std::int32_t area = addOnAreaMode(ds.code, ds.variation1);
        if (area != 0) TESet2DPopup(area);
    }
    if (mode == 0) {
        GetCodeText();
    } else {
        copyText(ds.TeF, r.name);
        const std::string shown(textOf(ds.TeF));
        TESetPopup(shown.c_str(), static_cast<std::int64_t>(shown.size()), kItemCodeTypePopup);
    }
    ds.non_drawn = r.non_drawn, ds.tool = r.tool, ds.purePost = r.purePost, ds.human = r.human;
    ds.showSpecs = r.showSpecs, ds.flushBars = r.flushBars, ds.Hgauge = r.Hgauge, ds.outToFile = r.outToFile;
    ds.chSpace = r.chSpace, ds.ratio = r.ratio;
    ds.Siz = r.sizWhole, ds.Hei = r.heiWhole, ds.BW = r.BW;
    ds.black2 = r.black2, ds.yellow2 = r.yellow2, ds.cyan2 = r.cyan2, ds.magenta2 = r.magenta2;
    showField(kItemBlack, formatInt(ds.black2));
    showField(kItemYellow, formatInt(ds.yellow2));
    showField(kItemCyan, formatInt(ds.cyan2));
    showField(kItemMagenta, formatInt(ds.magenta2));
    ds.BWidthRed = r.BWidthRed;
    showField(kItemReduction, formatInt(ds.BWidthRed));
    ds.showDia = r.showDia, ds.textAsFont = r.textAsFont, ds.cutMarks = r.cutMarks;
    ds.transpar_ent = r.transpar_ent, ds.non_light = r.non_light, ds.insetAmount = r.insetAmount;
    ds.grip = r.grip;
    setText(ds.chMainCode, sizeof ds.chMainCode, ds.len1, r.codeLength, r.codeText, kItemCodeField);
    ds.nCheck = r.nCheck;
    if (mode == 0) GetCodeActualText();
    ds.customTeSize = r.customTeSize;
    ds.appID = r.appID;
    SetMenuItemCheck(kPreferencesMenu, 3, kMainMenuColumn, ds.appID != 0 ? 1 : 0);
    ds.ill = r.ill;
    ds.fileTyp = r.fileTyp;
    SetMenuItemCheck(kPreferencesMenu, 6, kMainMenuColumn, ds.fileTyp == 0 ? 1 : 0);
    ds.line = ds.gline = r.lineWhole;
    const std::string lineText =
        layout == SettingsLayout::Text ? formatFixed(ds.line, 2) : formatInt(r.lineWhole);
    showField(kItemLineOptions, lineText);
    showField(kItemLineLines, lineText);
    ds.AboveHu = r.AboveHu;
    setText(ds.chAddCode, sizeof ds.chAddCode, ds.len2, r.addOnLength, r.addOnText, kItemAddOnField);
    pstrSet(ds.fontBelow, r.fontName);
    ds.smallFirstChar = r.smallFirstChar, ds.lMode = r.lMode, ds.cuHei = r.cuHeiWhole;
    ds.cLength = r.cLength, ds.drawExtraText = r.drawExtraText;
    ds.Hei += r.heiHundredths / 100.0;
    ds.cuHei += r.cuHeiHundredths / 100.0;
    ds.Siz += r.sizHundredths / 100.0;
    showSizeAfterHundredths(layout);
    ds.strip_extra = r.strip_extra;
    ds.gBaseAdjust = r.baseAdjust / 10000.0;
    ds.extraMargin = r.extraMargin, ds.para = r.para, ds.end_bars = r.end_bars;
    ds.gTrackAdjust = r.trackAdjust / 10000.0;
    ds.hMode = r.hMode, ds.spec = r.spec;
    if (layout == SettingsLayout::Text) {
        showField(kItemHeight, formatFixed(ds.hMode == 2 ? ds.Hei / 25.4 : ds.Hei, 2));
        if (ds.spec & 2) showField(kItemSize, formatFixed(ds.Siz / 25.4, 2));
    }
    ds.features = r.features;
    SetMenuItemCheck(kPreferencesMenu, 10, kMainMenuColumn, ds.features != 0 ? 1 : 0);
    ds.iLock = r.iLock, ds.iBrow = r.iBrow;
    if (r.hasLateFields) {
        ds.HaTex = r.HaTex, ds.extrablocks = r.extrablocks, ds.attTop = r.attTop, ds.overPrint = r.overPrint;
    }
    screenLoadDefaults(mode);
}

std::int32_t readRecord(const char* path, char* name, std::int32_t mode, std::size_t nameCapacity,
                        bool olderOnly) {
    std::string bytes;
    if (!readFileBytes(path, bytes)) return 0;
    SettingsRecord record;
    SettingsLayout layout = SettingsLayout::Text;
    if (olderOnly) {
        if (bytes.size() < 4) return 0;
        record = builtInRecord();
        parseOlder(bytes, record);
        layout = SettingsLayout::Older;
    } else if (!parseSettings(bytes, record, layout)) {
        return 0;
    }
    checkSettingsRanges(record);
    putName(name, nameCapacity, record.name);
    if (mode == kReadNameOnly) return 0;
    applyRecord(record, layout, mode);
    return 1;
}

bool writeRecord(const char* path, const char* name) {
    if (!path || !*path || !name) return false;
    if (!(ds.Siz >= kSizMin)) ds.Siz = 100.0;
    const std::string code = fieldOrDesignText(kItemCodeField, ds.chMainCode, kRecordCodeMax);
    const std::string addOn = fieldOrDesignText(kItemAddOnField, ds.chAddCode, kRecordAddOnMax);
    const SettingsRecord record = recordOf(ds, name, code, addOn);
    if (ds.hMode > 0) ds.hMode = 0;
    return writeSettingsFile(path, settingsText(record));
}

}  // namespace

// --- Field readers -----------------------------------------------------------------

std::int32_t getnumstr(const char*& cursor, const char* end) {
    std::string_view field;
    if (!cursor || !end || !nextField(cursor, end, field)) return 0;
    return atoiSaturated(field);
}

void getstrstr(const char*& cursor, const char* end, std::span<char> dest) {
    if (dest.empty()) return;
    dest[0] = '\0';
    std::string_view field;
    if (!cursor || !end || !nextField(cursor, end, field)) return;
    copyText(dest, field.substr(0, platform::utf8PrefixLength(field, dest.size() - 1)));
}

bool bsread2(const unsigned char*& cursor, const unsigned char* end, std::int32_t& out) {
    out = 0;
    if (!cursor || !end || end - cursor < 4) return false;
    const std::uint32_t v =
        static_cast<std::uint32_t>(cursor[0]) | static_cast<std::uint32_t>(cursor[1]) << 8 |
        static_cast<std::uint32_t>(cursor[2]) << 16 | static_cast<std::uint32_t>(cursor[3]) << 24;
    out = static_cast<std::int32_t>(v);
    cursor += 4;
    return true;
}

// --- Records --------------------------------------------------------------------------

SettingsRecord recordFromDesign(std::string_view name, std::string_view codeText,
                                std::string_view addOnText) {
    return recordOf(ds, name, codeText, addOnText);
}

std::string settingsText(const SettingsRecord& record) {
    std::string out;
    for (const Slot& slot : kTextLayout) {
        if (slot.number) out += formatInt(record.*slot.number);
        if (slot.text) out += withoutLineFeeds(record.*slot.text);
        out += kFieldEnd;
    }
    return out;
}

bool parseSettings(std::string_view bytes, SettingsRecord& out, SettingsLayout& layout) {
    // What the data lacks keeps its built-in default.
    out = builtInRecord();
    std::size_t length = 0;
    if (findTerminator(bytes, length) != std::string_view::npos) {
        layout = SettingsLayout::Text;
        parseText(bytes, out);
        return true;
    }
    layout = SettingsLayout::Older;
    if (bytes.size() < 4) return false;
    parseOlder(bytes, out);
    return true;
}

int checkSettingsRanges(SettingsRecord& r) {
    const SettingsRecord builtIn = builtInRecord();
    int replaced = 0;
    auto take = [&](auto R::*field) {
        r.*field = builtIn.*field;
        ++replaced;
    };
    for (const Range& range : kRanges)
        if (r.*range.field < range.min || r.*range.field > range.max) take(range.field);
    if (!oneOf(r.tool, kTools)) take(&R::tool);
    if (!oneOf(r.ill, kDialects)) take(&R::ill);

    // A real number is its whole part and its hundredths: both come from one
    // source, the file or the defaults.
    auto checkReal = [&](std::int32_t R::*whole, std::int32_t R::*hund, double min, double max, bool open) {
        const double v = r.*whole + r.*hund / 100.0;
        const bool bad = r.*hund < -99 || r.*hund > 99 || v > max || (open ? v <= min : v < min);
        if (bad) {
            take(whole);
            r.*hund = builtIn.*hund;
        }
    };
    checkReal(&R::sizWhole, &R::sizHundredths, kSizMin, kSizMax, false);
    checkReal(&R::heiWhole, &R::heiHundredths, 0.0, kHeightMax, true);
    checkReal(&R::cuHeiWhole, &R::cuHeiHundredths, 0.0, kHeightMax, true);

    auto checkText = [&](std::string R::*field, std::size_t max, bool needsName) {
        std::string& t = r.*field;
        t = cutText(t, max);
        const bool bad = !platform::isValidUtf8(t) || !printable(t) || (needsName && t.empty());
        if (bad) take(field);
    };
    checkText(&R::name, kRecordNameMax, false);
    checkText(&R::codeText, kRecordCodeMax, false);
    checkText(&R::addOnText, kRecordAddOnMax, false);
    checkText(&R::fontName, kRecordFontMax, true);
    return replaced;
}

bool writeSettingsFile(const std::string& path, std::string_view bytes, std::int64_t failOnWriteCall) {
    std::unique_ptr<OutputSink> sink = OutputSink::toFile(path);
    if (!sink->ok()) return false;
    sink->failOnWriteCall(failOnWriteCall);
    // Field by field, so a failing write in the middle is a case tests can make.
    std::size_t at = 0;
    while (at < bytes.size()) {
        auto next = bytes.find(kFieldEnd, at);
        next = next == std::string_view::npos ? bytes.size() : next + kFieldEnd.size();
        if (!sink->write(bytes.substr(at, next - at))) break;
        at = next;
    }
    return sink->close();
}

// --- The settings-file operations -----------------------------------------------------

std::int32_t SetAsDefault(const char* path, const char* name, std::int32_t) {
    writeRecord(path, name);
    return 0;
}

std::int32_t GetTheDefault(const char* path, char* name, std::int32_t mode, std::size_t nameCapacity) {
    return readRecord(path, name, mode, nameCapacity, false);
}

std::int32_t GetTheDefaultOlder(const char* path, char* name, std::int32_t mode, std::size_t nameCapacity) {
    return readRecord(path, name, mode, nameCapacity, true);
}

void loadDefaults() {
    GetCodeText();
    screenLoadDefaults(0);
}

// --- The services of the windows, the verifier and the command line -------------------

std::string settingsFilePath() {
    return (platform::supportFolder() / kSettingsFileName).string();
}

bool saveDefaultSettings() {
    if (!platform::ensureFolder(platform::supportFolder())) return false;
    // A file that cannot be read is the user's to look at, not to lose.
    if (!setAsideUnreadableSettings(settingsFilePath())) return false;
    return writeRecord(settingsFilePath().c_str(), kDefaultRecordName);
}

bool loadDefaultSettings() {
    char name[kTextSize] = {};
    return GetTheDefault(settingsFilePath().c_str(), name, 0, sizeof name) == 1;
}

void startUpSettings(bool resetRequested) {
    if (resetRequested) {
        std::error_code ec;
        std::filesystem::remove(settingsFilePath(), ec);  // no file to delete is fine
    } else {
        setAsideUnreadableSettings(settingsFilePath());
    }
    loadDefaults();
    loadDefaultSettings();
}

SettingsFileState settingsFileState(const std::string& path) {
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(path, ec);
    if (ec || status.type() == std::filesystem::file_type::not_found) return SettingsFileState::Absent;
    std::string bytes;
    if (!readFileBytes(path.c_str(), bytes)) return SettingsFileState::Unreadable;
    std::size_t length = 0;
    if (findTerminator(bytes, length) != std::string_view::npos) return SettingsFileState::Readable;
    // The older layout begins with the counted record name: bytes that do not
    // even hold that are no settings file (text read as binary gives a count
    // far past the end).
    SettingsRecord record = builtInRecord();
    return parseOlder(bytes, record) > 0 ? SettingsFileState::Readable : SettingsFileState::Unreadable;
}

bool setAsideUnreadableSettings(const std::string& path, std::string* keptAs) {
    if (keptAs) keptAs->clear();
    if (settingsFileState(path) != SettingsFileState::Unreadable) return true;
    auto taken = [](const std::string& name) {
        std::error_code ec;
        return std::filesystem::symlink_status(name, ec).type() != std::filesystem::file_type::not_found;
    };
    std::string aside = path + ".unreadable";
    for (int n = 2; taken(aside) && n <= 1000; ++n) aside = path + ".unreadable-" + std::to_string(n);
    std::error_code ec;
    if (!taken(aside)) std::filesystem::rename(path, aside, ec);
    if (ec || !taken(aside) || taken(path)) {
        platform::prompter().showMessage(
            "Alert", "The settings file \"" + path +
                         "\" cannot be read, and it could not be moved aside. It is left as it is; the "
                         "settings are not saved over it.");
        return false;
    }
    if (keptAs) *keptAs = aside;
    platform::prompter().showMessage("Alert", "The settings file \"" + path +
                                                  "\" cannot be read. It has been kept as \"" + aside +
                                                  "\"; the settings start again from their defaults.");
    return true;
}

}  // namespace ludmark
