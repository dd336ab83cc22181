#include "production/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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
#include "platform/utf8.h"
#include "production/menu_model.h"
#include "production/option_menus.h"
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

// The 72 fields in file order.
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
    N(&R::lineMillionths),
    N(&R::heiMillionths),
    N(&R::cuHeiMillionths),
    N(&R::black22),
    N(&R::yellow22),
    N(&R::cyan22),
    N(&R::magenta22),
};
static_assert(std::size(kTextLayout) == kSettingsFieldCount);

// The fields a file may end after, as files written before the later fields
// were added hold them: 65 (before the box line width's fraction), 66
// (before the heights' thousandths and the background's inks).  The fields
// after it are 0, the background's inks the design's.
constexpr int kEarlierFieldCounts[] = {65, 66};

// What each field of the text layout holds, as the user knows the setting:
// a message about a field names it so.
constexpr std::string_view kFieldNames[] = {
    "length of the design's name",
    "design's name",
    "code type",
    "code type's variant",
    "text drawing of the vector export",
    "export kind",
    "PostScript kind (EPS, plain or PJL)",
    "human-readable text",
    "measurement labels",
    "flush bars",
    "gauge marks",
    "export destination (clipboard or file)",
    "digit groups",
    "bar ratio",
    "size",
    "bar height",
    "bar-width step",
    "black percentage",
    "yellow percentage",
    "cyan percentage",
    "magenta percentage",
    "bar-width reduction",
    "Dialogs option",
    "text as font",
    "cut marks",
    "transparent background",
    "light-margin indicators",
    "inset",
    "bar outline width",
    "length of the code data",
    "code data",
    "check digit setting",
    "text size",
    "file names without the code type",
    "vector file dialect",
    "file type check",
    "box line width",
    "line above the text",
    "length of the add-on",
    "add-on",
    "length of the font name",
    "font name",
    "smaller first digit",
    "size mode",
    "bar height as entered",
    "symbol length",
    "extra text line",
    "bar height",
    "bar height as entered",
    "size",
    "text spacing",
    "base-line offset",
    "extra margin",
    "bearer bars",
    "end bars",
    "text tracking",
    "height unit",
    "width unit",
    "features check",
    "lock flag",
    "help window at start",
    "header text",
    "extra quiet zone of 2D codes",
    "text above the bars",
    "overprint",
    "box line width",
    "bar height",
    "bar height as entered",
    "background black percentage",
    "background yellow percentage",
    "background cyan percentage",
    "background magenta percentage",
};
static_assert(std::size(kFieldNames) == kSettingsFieldCount);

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

// What each number may hold.  In a file, a value outside is damage; the
// writer brings the design's values within these ranges, so that every file
// it writes reads back.  The lengths in points run as far as the drawing
// itself bounds them (render/geometry.cpp): the windows' fields take up to
// three digits and a sign, and the catalogue adds to the inset at every
// choice of some forms.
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
    {&R::black22, 0, 100},
    {&R::yellow22, 0, 100},
    {&R::cyan22, 0, 100},
    {&R::magenta22, 0, 100},
    {&R::BWidthRed, -1000, 1000},
    {&R::showDia, 0, 1},
    {&R::textAsFont, 0, 1},
    {&R::cutMarks, 0, 1},
    {&R::transpar_ent, 0, 1},
    {&R::non_light, 0, 1},
    {&R::insetAmount, -10000, 10000},
    {&R::grip, -10000, 10000},
    {&R::nCheck, 0, 1},
    {&R::customTeSize, -10000, 10000},
    {&R::appID, 0, 1},
    {&R::fileTyp, 0, 1},
    {&R::AboveHu, 0, 1},
    {&R::smallFirstChar, 0, 1},
    {&R::lMode, 0, 7},
    {&R::cLength, 0, 100000},
    {&R::drawExtraText, 0, 1},
    {&R::strip_extra, 0, 2},
    {&R::baseAdjust, -100000000, 100000000},
    {&R::extraMargin, -10000, 10000},
    {&R::para, 0, 1},
    {&R::end_bars, 0, 1},
    {&R::trackAdjust, -100000000, 100000000},
    {&R::hMode, 0, 2},
    {&R::spec, 0, 3},
    {&R::features, 0, 1},
    {&R::iLock, 0, 1},
    {&R::iBrow, 0, 1},
    {&R::HaTex, 0, 2},
    {&R::extrablocks, -10000, 10000},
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

// Magnification in percent, heights in millimetres: a height of 0 (numbers
// only) and a negative one (the bars alone) are designs too.
constexpr double kSizMin = 10.0, kSizMax = 10000.0;
constexpr double kHeightMax = 5000.0;
// The box line width in points, kept to 1 / kLineScale point: every value the
// Line Width fields take (hundredths) and the presets come back as they were.
constexpr double kLineMax = 10000.0;
constexpr std::int32_t kLineScale = 1000000;

// The number of the text-layout field (from 1) that holds a value.
int fieldNumber(std::int32_t R::*m) {
    for (std::size_t i = 0; i < std::size(kTextLayout); ++i)
        if (kTextLayout[i].number == m) return static_cast<int>(i) + 1;
    return 0;
}
int fieldNumber(std::string R::*m) {
    for (std::size_t i = 0; i < std::size(kTextLayout); ++i)
        if (kTextLayout[i].text == m) return static_cast<int>(i) + 1;
    return 0;
}

// A field as a message names it: its setting, then its number ("the size
// (field 15)").
std::string fieldLabel(int number) {
    if (number < 1 || number > kSettingsFieldCount) return "field " + formatInt(number);
    return "the " + std::string(kFieldNames[number - 1]) + " (field " + formatInt(number) + ")";
}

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

// The fraction of v in units of 1 / scale, of v's sign: cut as the
// hundredths always were, or to the nearest unit for the line width's
// millionths (a binary fraction of a large width is further from a whole
// number of millionths than truncScaled allows for).
std::int32_t fractionOf(double v, std::int32_t scale) {
    if (!std::isfinite(v)) return 0;
    const double scaled = (v - std::trunc(v)) * scale;
    return std::clamp(scale > 100 ? truncInt(std::round(scaled)) : truncScaled(scaled), -(scale - 1),
                      scale - 1);
}

std::int32_t hundredths(double v) {
    return fractionOf(v, 100);
}

// A height as the file keeps it: its whole part, its hundredths and its
// millionths beyond them, all of its sign, from one rounding to the
// millionth (so 21.9999999 is 22, 0 and 0, never 21, 99 and 10000).
struct KeptHeight {
    std::int32_t whole = 0, hundredths = 0, millionths = 0;
};
KeptHeight keptHeight(double v) {
    if (!std::isfinite(v) || std::fabs(v) >= 1e9) return {truncInt(v), 0, 0};
    const auto total = static_cast<std::int64_t>(std::llround(v * 1e6));
    const auto fraction = static_cast<std::int32_t>(total % 1000000);
    return {static_cast<std::int32_t>(total / 1000000), fraction / 10000, fraction % 10000};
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

bool isControl(char c) {
    return static_cast<unsigned char>(c) < 32 || c == 127;
}

bool printable(std::string_view text) {
    return std::none_of(text.begin(), text.end(), isControl);
}

// A text as a field holds it: up to its first NUL, without control bytes (a
// line end would end the field early) and bytes that are no UTF-8, cut to
// max bytes at the end of a character.  What the reader takes as it stands.
std::string storableText(std::string_view text, std::size_t max) {
    if (const auto nul = text.find('\0'); nul != std::string_view::npos) text = text.substr(0, nul);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t codePoint = 0;
        const std::size_t n = platform::decodeUtf8(text, i, codePoint);
        if (n == 0) {
            ++i;
            continue;
        }
        if (!(n == 1 && isControl(text[i]))) out.append(text.substr(i, n));
        i += n;
    }
    out.resize(platform::utf8PrefixLength(out, max));
    return out;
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
    r.name = storableText(name, kRecordNameMax);
    r.nameLength = static_cast<std::int32_t>(r.name.size());
    r.code = d.code, r.variation1 = d.variation1, r.non_drawn = d.non_drawn, r.tool = d.tool;
    r.purePost = d.purePost, r.human = d.human, r.showSpecs = d.showSpecs, r.flushBars = d.flushBars;
    r.Hgauge = d.Hgauge, r.outToFile = d.outToFile, r.chSpace = d.chSpace, r.ratio = d.ratio;
    const KeptHeight hei = keptHeight(d.Hei), cuHei = keptHeight(d.cuHei);
    r.sizWhole = truncInt(d.Siz), r.heiWhole = hei.whole, r.BW = d.BW;
    r.black2 = d.black2, r.yellow2 = d.yellow2, r.cyan2 = d.cyan2, r.magenta2 = d.magenta2;
    r.black22 = d.black22, r.yellow22 = d.yellow22, r.cyan22 = d.cyan22, r.magenta22 = d.magenta22;
    r.BWidthRed = d.BWidthRed, r.showDia = d.showDia, r.textAsFont = d.textAsFont, r.cutMarks = d.cutMarks;
    r.transpar_ent = d.transpar_ent, r.non_light = d.non_light, r.insetAmount = d.insetAmount,
    r.grip = d.grip;
    r.codeText = storableText(codeText, kRecordCodeMax);
    r.codeLength = static_cast<std::int32_t>(r.codeText.size());
    r.nCheck = d.nCheck, r.customTeSize = d.customTeSize, r.appID = d.appID, r.ill = d.ill;
    r.fileTyp = d.fileTyp, r.lineWhole = truncInt(d.line), r.AboveHu = d.AboveHu;
    r.lineMillionths = fractionOf(d.line, kLineScale);
    r.addOnText = storableText(addOnText, kRecordAddOnMax);
    r.addOnLength = static_cast<std::int32_t>(r.addOnText.size());
    r.fontName = storableText(pstrView(d.fontBelow), kRecordFontMax);
    r.fontLength = r.fontName.empty() ? 0 : static_cast<std::int32_t>(r.fontName.size()) + 1;
    r.smallFirstChar = d.smallFirstChar, r.lMode = d.lMode, r.cuHeiWhole = cuHei.whole;
    r.cLength = d.cLength, r.drawExtraText = d.drawExtraText;
    r.heiHundredths = hei.hundredths, r.cuHeiHundredths = cuHei.hundredths;
    r.heiMillionths = hei.millionths, r.cuHeiMillionths = cuHei.millionths;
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

// --- Checking ---------------------------------------------------------------------

// How checkRanges mends a value outside its range.
enum class Mend {
    Default,  // it takes its built-in default (a text too long is cut)
    Bound,    // it is brought within its range (the writer's own values)
};

// Checks every value of r against its range; each one outside is mended and
// counted, and firstFault (when given) says in words where the first one is.
int checkRanges(SettingsRecord& r, Mend mend, std::string* firstFault) {
    const SettingsRecord builtIn = builtInRecord();
    int faults = 0;
    auto fault = [&](int field, std::string_view what) {
        if (faults++ == 0 && firstFault) *firstFault = fieldLabel(field) + " " + std::string(what);
    };
    constexpr std::string_view kOutside = "holds a value outside its range";

    for (const Range& range : kRanges) {
        std::int32_t& v = r.*range.field;
        if (v >= range.min && v <= range.max) continue;
        fault(fieldNumber(range.field), kOutside);
        v = mend == Mend::Bound ? std::clamp(v, range.min, range.max) : builtIn.*range.field;
    }
    if (!oneOf(r.tool, kTools)) {
        fault(fieldNumber(&R::tool), kOutside);
        r.tool = builtIn.tool;
    }
    if (!oneOf(r.ill, kDialects)) {
        fault(fieldNumber(&R::ill), kOutside);
        r.ill = builtIn.ill;
    }

    // A real number is its whole part and its fraction (hundredths, or
    // millionths for the line width), of the same sign, as the writer
    // cuts them: both come from one source.  A height's millionths beyond its
    // hundredths (fine) are of that sign too.
    auto sameSign = [](std::int32_t a, std::int32_t b) { return !((a > 0 && b < 0) || (a < 0 && b > 0)); };
    auto checkReal = [&](std::int32_t R::*whole, std::int32_t R::*hund, double min, double max,
                         std::int32_t scale = 100, std::int32_t R::*fine = nullptr) {
        const std::int32_t w = r.*whole, h = r.*hund, f = fine ? r.*fine : 0;
        const double v = w + (static_cast<double>(h) + f / 10000.0) / scale;
        const bool inScale = h > -scale && h < scale;
        const bool badHundredths = !inScale || !sameSign(w, h);
        const bool badFine = f < -9999 || f > 9999 || !sameSign(w, f) || !sameSign(h, f);
        if (!badHundredths && !badFine && v >= min && v <= max) return;
        fault(fieldNumber(badHundredths ? hund : badFine ? fine : whole), kOutside);
        if (mend == Mend::Bound && inScale && !badFine) {
            const double bounded = std::clamp(v, min, max);
            r.*whole = truncInt(bounded);
            r.*hund = fractionOf(bounded, scale);
            if (fine) r.*fine = 0;
        } else {
            r.*whole = builtIn.*whole;
            r.*hund = builtIn.*hund;
            if (fine) r.*fine = builtIn.*fine;
        }
    };
    checkReal(&R::sizWhole, &R::sizHundredths, kSizMin, kSizMax);
    checkReal(&R::heiWhole, &R::heiHundredths, -kHeightMax, kHeightMax, 100, &R::heiMillionths);
    checkReal(&R::lineWhole, &R::lineMillionths, -kLineMax, kLineMax, kLineScale);
    checkReal(&R::cuHeiWhole, &R::cuHeiHundredths, -kHeightMax, kHeightMax, 100, &R::cuHeiMillionths);

    auto checkText = [&](std::string R::*field, std::size_t max, bool needsText) {
        std::string& t = r.*field;
        const bool text = platform::isValidUtf8(t) && printable(t);
        if (text && t.size() <= max && !(needsText && t.empty())) return;
        fault(fieldNumber(field), !text            ? "holds control bytes or bytes that are no UTF-8 text"
                                  : t.size() > max ? "holds a longer text than the program keeps"
                                                   : "is empty");
        if (mend == Mend::Bound || (text && t.size() > max)) t = storableText(t, max);
        if (mend == Mend::Default && !text) t = builtIn.*field;
        if (needsText && t.empty()) t = builtIn.*field;
    };
    checkText(&R::name, kRecordNameMax, false);
    checkText(&R::codeText, kRecordCodeMax, false);
    checkText(&R::addOnText, kRecordAddOnMax, false);
    checkText(&R::fontName, kRecordFontMax, true);
    return faults;
}

// The length fields of the text layout, each the byte count of its text (the
// font's plus 1, 0 for none): a byte lost or added inside a text shows here.
std::int32_t fontLengthOf(const std::string& font) {
    return font.empty() ? 0 : static_cast<std::int32_t>(font.size()) + 1;
}

std::string lengthFault(const SettingsRecord& r) {
    struct Length {
        std::int32_t R::*count;
        std::string R::*text;
    };
    constexpr Length kLengths[] = {
        {&R::nameLength, &R::name}, {&R::codeLength, &R::codeText}, {&R::addOnLength, &R::addOnText}};
    for (const Length& l : kLengths)
        if (r.*l.count != static_cast<std::int64_t>((r.*l.text).size()))
            return fieldLabel(fieldNumber(l.count)) + " does not match " + fieldLabel(fieldNumber(l.text));
    if (r.fontLength != fontLengthOf(r.fontName))
        return fieldLabel(fieldNumber(&R::fontLength)) + " does not match " +
               fieldLabel(fieldNumber(&R::fontName));
    return {};
}

// The record the writer puts in a file: every value within its range and
// every length field equal to its text, so that the file reads back whole.
void makeWritable(SettingsRecord& r) {
    checkRanges(r, Mend::Bound, nullptr);
    r.nameLength = static_cast<std::int32_t>(r.name.size());
    r.codeLength = static_cast<std::int32_t>(r.codeText.size());
    r.addOnLength = static_cast<std::int32_t>(r.addOnText.size());
    r.fontLength = fontLengthOf(r.fontName);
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

// A number field as "%d" writes it: digits after an optional "-", within 32
// bits (leading zeros pass).  False for anything else: an empty field, a
// blank, a fraction, "nan", a number past 32 bits.
bool wholeNumber(std::string_view text, std::int32_t& out) {
    std::size_t i = text.starts_with('-') ? 1 : 0;
    if (i == text.size()) return false;
    long long v = 0;
    for (; i < text.size(); ++i) {
        if (!isDigit(text[i])) return false;
        v = v * 10 + (text[i] - '0');
        if (v > 1LL << 31) return false;
    }
    if (text.starts_with('-')) v = -v;
    if (v > std::numeric_limits<std::int32_t>::max()) return false;
    out = static_cast<std::int32_t>(v);
    return true;
}

// The 72 fields of the text layout (or the first 65 or 66, as files written
// before the later ones were added hold them) into r.  "" when the bytes are
// those fields and nothing more; else what is wrong.
std::string parseText(std::string_view bytes, SettingsRecord& r) {
    const char* cursor = bytes.data();
    const char* const end = bytes.data() + bytes.size();
    int number = 0;
    r.hasLateFields = r.hasBackgroundInks = true;
    r.lineMillionths = r.heiMillionths = r.cuHeiMillionths = 0;
    for (const Slot& slot : kTextLayout) {
        std::string_view field;
        // An earlier file ends here: the fields after it are 0 (a whole line
        // width, heights of hundredths).
        if (cursor == end && std::find(std::begin(kEarlierFieldCounts), std::end(kEarlierFieldCounts),
                                       number) != std::end(kEarlierFieldCounts)) {
            r.hasBackgroundInks = false;
            return {};
        }
        if (!nextField(cursor, end, field))
            return "it ends after field " + formatInt(number) + " of " + formatInt(kSettingsFieldCount);
        ++number;
        if (slot.number && !wholeNumber(field, r.*slot.number))
            return fieldLabel(number) + " is not a whole number";
        if (slot.text) r.*slot.text = std::string(field);
    }
    if (cursor != end) return "more follows its " + formatInt(kSettingsFieldCount) + " fields";
    return {};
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

// The fields of the older layout into r.  True when the bytes are every one
// of them and nothing more.
bool parseOlder(std::string_view bytes, SettingsRecord& r) {
    const auto* cursor = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = cursor + bytes.size();
    r.hasLateFields = r.hasBackgroundInks = false;
    r.lineMillionths = r.heiMillionths = r.cuHeiMillionths = 0;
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
                // The count holds the text and its NUL.
                const std::size_t nul = text.find('\0');
                if (nul != std::string::npos && nul + 1 != text.size()) ok = false;
                r.*slot.text = text.substr(0, nul);
                if (slot.text == &R::codeText) r.codeLength = v;
                if (slot.text == &R::addOnText) r.addOnLength = v;
                if (slot.text == &R::name) r.nameLength = v;
                break;
            }
            case Old::Font:
                // A PString: its length byte, then the name.
                ok = readCounted(cursor, end, text, v) && !text.empty() &&
                     static_cast<unsigned char>(text[0]) < text.size();
                if (ok) {
                    r.fontName = text.substr(1, static_cast<unsigned char>(text[0]));
                    r.fontLength = fontLengthOf(r.fontName);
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
        if (!ok) return false;
    }
    return cursor == end;
}

// A record as the layout has it, whole and valid: "" and r filled, else what
// is wrong.
std::string parseAs(std::string_view bytes, SettingsLayout layout, SettingsRecord& r) {
    r = builtInRecord();
    // Nothing at all, or NUL bytes alone: what a file whose blocks were
    // never written holds after a crash.
    if (bytes.empty()) return "it is empty";
    if (bytes.find_first_not_of('\0') == std::string_view::npos) return "it holds only NUL bytes";
    if (layout == SettingsLayout::Older) {
        if (!parseOlder(bytes, r))
            return "it is no design, neither of text fields nor of the older binary layout";
        // Its fields are not those of the text layout: no field numbers.
        if (checkRanges(r, Mend::Default, nullptr) != 0) return "it holds a value this program cannot use";
        return {};
    }
    std::string fault = parseText(bytes, r);
    if (fault.empty()) fault = lengthFault(r);
    if (fault.empty()) checkRanges(r, Mend::Default, &fault);
    return fault;
}

SettingsLayout layoutOf(std::string_view bytes) {
    std::size_t length = 0;
    return findTerminator(bytes, length) != std::string_view::npos ? SettingsLayout::Text
                                                                   : SettingsLayout::Older;
}

// What is at a path that is not a regular file.
std::string notAFile(mode_t mode) {
    if (S_ISDIR(mode)) return "it is a folder";
    if (S_ISFIFO(mode)) return "it is a pipe";
    if (S_ISSOCK(mode)) return "it is a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device";
    return "it is not a regular file";
}

std::string errorText(int error) {
    return error != 0 ? std::system_category().message(error) : std::string("unknown error");
}

// Reads the settings file at path whole.  "" when read, else why not.  Only
// a regular file is opened (a pipe or a device can wait for ever on open or
// read), and only one no larger than any record (kSettingsReadLimit): a huge
// file is not read at all.
std::string readFileBytes(const char* path, std::string& bytes) {
    bytes.clear();
    struct stat st = {};
    if (::stat(path, &st) != 0) return errorText(errno);
    if (!S_ISREG(st.st_mode)) return notAFile(st.st_mode);
    const auto tooLarge = [](off_t size) {
        return "it holds " + formatInt(static_cast<long long>(size)) + " bytes, more than any design";
    };
    if (static_cast<std::uintmax_t>(st.st_size) > kSettingsReadLimit) return tooLarge(st.st_size);
    // Non-blocking: whatever stands at the path by now never stops the open.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return errorText(errno);
    std::string reason;
    if (::fstat(fd, &st) != 0) {
        reason = errorText(errno);
    } else if (!S_ISREG(st.st_mode)) {
        reason = notAFile(st.st_mode);
    } else {
        char block[16384];
        // One byte past the limit tells a file that grew since it was measured.
        while (bytes.size() <= kSettingsReadLimit) {
            const std::size_t want = std::min(sizeof block, kSettingsReadLimit + 1 - bytes.size());
            const ssize_t n = ::read(fd, block, want);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                reason = errorText(errno);
                break;
            }
            if (n == 0) break;
            bytes.append(block, static_cast<std::size_t>(n));
        }
        if (reason.empty() && bytes.size() > kSettingsReadLimit)
            reason = tooLarge(static_cast<off_t>(bytes.size()));
    }
    ::close(fd);
    return reason;
}

// Where the links at a path lead: the settings are read and written there,
// so a design file the user keeps elsewhere through a link stays the file
// that is saved (a save never puts a file of its own in the link's place).
struct LinkEnd {
    std::string path;  // the last link's target, or the path itself when it is no link
    bool viaLink = false;
    bool loop = false;     // the links lead round (or too far): no end
    bool missing = false;  // the last link's target does not exist
    bool folder = false;   // the last link's target is a folder
    // What the last link's target is when it is neither a regular file nor a
    // folder ("device", "pipe", ...); nullptr otherwise.  Such a target is
    // never opened, renamed or replaced: other programs use it.
    const char* special = nullptr;

    // The path leads through links to something no design can be kept in.
    bool noFile() const { return loop || missing || folder || special; }
};

// What a node that is neither a regular file nor a folder is, as a message
// names it.
const char* specialKind(mode_t mode) {
    if (S_ISFIFO(mode)) return "pipe";
    if (S_ISSOCK(mode)) return "socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "device";
    return "special file";
}

LinkEnd followLinks(const std::string& path) {
    // As many links as the system follows in one path.
    constexpr int kMostLinks = 40;
    LinkEnd end;
    std::filesystem::path at = path;
    for (int hops = 0;; ++hops) {
        struct stat st = {};
        if (::lstat(at.c_str(), &st) != 0) {
            end.missing = end.viaLink && errno == ENOENT;
            break;
        }
        if (!S_ISLNK(st.st_mode)) {
            end.folder = end.viaLink && S_ISDIR(st.st_mode);
            if (end.viaLink && !S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode))
                end.special = specialKind(st.st_mode);
            break;
        }
        std::error_code ec;
        const std::filesystem::path target = std::filesystem::read_symlink(at, ec);
        if (ec) break;
        if (hops == kMostLinks) {
            end.loop = true;
            break;
        }
        at = target.is_absolute() ? target : at.parent_path() / target;
        end.viaLink = true;
    }
    end.path = at.string();
    return end;
}

// Why the links at a path lead to no settings file; "" when they do (or the
// path is no link).
std::string linkFault(const LinkEnd& end) {
    if (end.loop) return "it is a link that leads round in a loop";
    if (end.missing) return "it is a link to \"" + end.path + "\", which does not exist";
    if (end.folder) return "it is a link to the folder \"" + end.path + "\"";
    if (end.special) return "it is a link to the " + std::string(end.special) + " \"" + end.path + "\"";
    return {};
}

// A settings file as its reader finds it.
struct Reading {
    SettingsFileState state = SettingsFileState::Absent;
    std::string reason;  // why it is Unreadable
    SettingsRecord record;
    SettingsLayout layout = SettingsLayout::Text;
};

// Reads path: as the layout its bytes show, or as the older layout whatever
// they hold (olderOnly).
Reading readSettingsFile(const char* path, bool olderOnly = false) {
    Reading reading;
    if (!path || !*path) return reading;
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(path, ec);
    // Under a file where a folder should be (ENOTDIR) there is nothing either.
    if (ec || status.type() == std::filesystem::file_type::not_found) return reading;
    std::string bytes;
    reading.reason = linkFault(followLinks(path));
    if (reading.reason.empty()) reading.reason = readFileBytes(path, bytes);
    if (reading.reason.empty()) {
        reading.layout = olderOnly ? SettingsLayout::Older : layoutOf(bytes);
        reading.reason = parseAs(bytes, reading.layout, reading.record);
    }
    reading.state = reading.reason.empty() ? SettingsFileState::Readable : SettingsFileState::Unreadable;
    return reading;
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
    ds.line = ds.gline = r.lineWhole + static_cast<double>(r.lineMillionths) / kLineScale;
    const std::string lineText =
        layout == SettingsLayout::Text ? formatFixed(ds.line, 2) : formatInt(r.lineWhole);
    showField(kItemLineOptions, lineText);
    showField(kItemLineLines, lineText);
    ds.AboveHu = r.AboveHu;
    setText(ds.chAddCode, sizeof ds.chAddCode, ds.len2, r.addOnLength, r.addOnText, kItemAddOnField);
    pstrSet(ds.fontBelow, r.fontName);
    ds.smallFirstChar = r.smallFirstChar, ds.lMode = r.lMode, ds.cuHei = r.cuHeiWhole;
    ds.cLength = r.cLength, ds.drawExtraText = r.drawExtraText;
    // As one fraction, so a height of hundredths is the very number typed.
    ds.Hei += (r.heiHundredths * 10000 + r.heiMillionths) / 1e6;
    ds.cuHei += (r.cuHeiHundredths * 10000 + r.cuHeiMillionths) / 1e6;
    ds.Siz += r.sizHundredths / 100.0;
    showSizeAfterHundredths(layout);
    ds.strip_extra = r.strip_extra;
    ds.gBaseAdjust = r.baseAdjust / 10000.0;
    ds.extraMargin = r.extraMargin, ds.para = r.para, ds.end_bars = r.end_bars;
    ds.gTrackAdjust = r.trackAdjust / 10000.0;
    ds.hMode = r.hMode, ds.spec = r.spec;
    if (layout == SettingsLayout::Text) {
        showField(kItemHeight, heightFieldText());
        if (ds.spec & 2) showField(kItemSize, widthFieldText());
    }
    ds.features = r.features;
    SetMenuItemCheck(kPreferencesMenu, 10, kMainMenuColumn, ds.features != 0 ? 1 : 0);
    ds.iLock = r.iLock, ds.iBrow = r.iBrow;
    if (r.hasLateFields) {
        ds.HaTex = r.HaTex, ds.extrablocks = r.extrablocks, ds.attTop = r.attTop, ds.overPrint = r.overPrint;
    }
    if (r.hasBackgroundInks) {
        ds.black22 = r.black22, ds.yellow22 = r.yellow22, ds.cyan22 = r.cyan22, ds.magenta22 = r.magenta22;
    }
    screenLoadDefaults(mode);
}

std::int32_t readRecord(const char* path, char* name, std::int32_t mode, std::size_t nameCapacity,
                        bool olderOnly) {
    const Reading reading = readSettingsFile(path, olderOnly);
    if (reading.state != SettingsFileState::Readable) return 0;
    putName(name, nameCapacity, reading.record.name);
    if (mode == kReadNameOnly) return 0;
    applyRecord(reading.record, reading.layout, mode);
    return 1;
}

bool writeRecord(const char* path, const char* name, std::int64_t failOnWriteCall = 0, int* error = nullptr) {
    if (!path || !*path || !name) return false;
    if (!(ds.Siz >= kSizMin)) ds.Siz = 100.0;
    const std::string code = fieldOrDesignText(kItemCodeField, ds.chMainCode, kRecordCodeMax);
    const std::string addOn = fieldOrDesignText(kItemAddOnField, ds.chAddCode, kRecordAddOnMax);
    SettingsRecord record = recordOf(ds, name, code, addOn);
    makeWritable(record);
    if (ds.hMode > 0) ds.hMode = 0;
    return writeSettingsFile(path, settingsText(record), failOnWriteCall, error);
}

// --- What the user is told -------------------------------------------------------

std::string notReadText(const std::string& path, const std::string& reason) {
    return "The saved design \"" + path + "\" cannot be read (" + reason + ")";
}

// When a file that cannot be read is set aside: as the run starts, or as the
// design is about to be saved over it.
enum class Moment { Start, Save };

// setAsideUnreadableSettings, telling the user what the moment means.
bool setAside(const std::string& path, std::string* keptAs, Moment moment) {
    if (keptAs) keptAs->clear();
    const Reading reading = readSettingsFile(path.c_str());
    if (reading.state != SettingsFileState::Unreadable) return true;
    const LinkEnd end = followLinks(path);
    // A link to nothing holds nothing to keep, and the next save makes its
    // target (the start has said so).
    if (end.missing) {
        std::error_code ec;
        const bool room = std::filesystem::is_directory(std::filesystem::path(end.path).parent_path(), ec);
        if (moment == Moment::Start)
            platform::prompter().showMessage(
                "Alert", notReadText(path, reading.reason) + "; this run starts from the built-in defaults" +
                             (room ? ", and the design will be saved there." : "."));
        return true;
    }
    // Behind a link, a regular file that cannot be read is set aside, not the
    // link: the link then leads to the design saved in its place.  A link
    // that leads round in a loop, or to anything but a regular file (a
    // folder, a device, a pipe, a socket), is itself set aside: what it leads
    // to belongs to others and is never renamed, replaced or written.
    const std::string& moved = end.viaLink && !end.noFile() ? end.path : path;
    auto taken = [](const std::string& name) {
        std::error_code ec;
        return std::filesystem::symlink_status(name, ec).type() != std::filesystem::file_type::not_found;
    };
    std::string aside = moved + ".unreadable";
    for (int n = 2; taken(aside) && n <= 1000; ++n) aside = moved + ".unreadable-" + std::to_string(n);
    // Never over a name that came into being meanwhile: renameat2 keeps it
    // (a file system without that way of renaming gets the plain one).
    std::error_code ec;
    if (::renameat2(AT_FDCWD, moved.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) != 0) {
        if (errno == EINVAL || errno == ENOSYS)
            std::filesystem::rename(moved, aside, ec);
        else
            ec = std::error_code(errno, std::system_category());
    }
    if (ec || !taken(aside) || taken(moved)) {
        platform::prompter().showMessage(
            "Alert", notReadText(path, reading.reason) + ", and it could not be kept under another name (" +
                         (ec ? ec.message() : std::string("it is still there")) +
                         "). It is left as it is; the design is not saved over it.");
        return false;
    }
    if (keptAs) *keptAs = aside;
    const std::string next = moment == Moment::Start ? "; this run starts from the built-in defaults."
                                                     : "; the design is saved in its place.";
    platform::prompter().showMessage(
        "Alert", notReadText(path, reading.reason) + ". It has been kept as \"" + aside + "\"" + next);
    return true;
}

// Creates the support folder when it is missing; false with the errno value
// when there is no folder there after (a file in its place: ENOTDIR).
bool ensureFolder(const std::filesystem::path& folder, int& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::error_code isDir;
    if (std::filesystem::is_directory(folder, isDir)) return true;
    error = ec ? ec.value() : ENOTDIR;
    return false;
}

void tellNotSaved(const std::string& path, int error) {
    const LinkEnd end = followLinks(path);
    const std::string to = end.special ? "the " + std::string(end.special) + " " : std::string();
    const std::string through = end.loop      ? " (a link that leads round in a loop)"
                                : end.viaLink ? " (a link to " + to + "\"" + end.path + "\")"
                                              : "";
    struct stat st = {};
    const bool special = ::lstat(end.path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
    const std::string why = special ? "it is not a regular file" : errorText(error);
    platform::prompter().showMessage("Alert", "The design was not saved: \"" + path + "\"" + through +
                                                  " cannot be written (" + why + ").");
}

// Applies the record "Default"; an unreadable file is told through tell
// (nothing is told when it is null).
bool applySavedDesign(platform::Prompter* tell) {
    const std::string path = settingsFilePath();
    const Reading reading = readSettingsFile(path.c_str());
    if (reading.state == SettingsFileState::Unreadable && tell)
        tell->showMessage(
            "Alert", notReadText(path, reading.reason) + "; this run starts from the built-in defaults.");
    if (reading.state != SettingsFileState::Readable) return false;
    applyRecord(reading.record, reading.layout, 0);
    return true;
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

bool parseSettings(std::string_view bytes, SettingsRecord& out, SettingsLayout& layout, std::string* fault) {
    layout = layoutOf(bytes);
    const std::string why = parseAs(bytes, layout, out);
    if (fault) *fault = why;
    return why.empty();
}

int checkSettingsRanges(SettingsRecord& r) {
    return checkRanges(r, Mend::Default, nullptr);
}

bool writeSettingsFile(const std::string& path, std::string_view bytes, std::int64_t failOnWriteCall,
                       int* error) {
    // Through a link, the file it leads to is replaced, and the link stays.
    // Nothing but a regular file (or none) is ever replaced: a folder, a
    // device, a pipe or a socket, at the path or behind a link, stays as it is.
    const LinkEnd end = followLinks(path);
    struct stat st = {};
    const bool other = ::lstat(end.path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
    if (end.loop || end.folder || end.special || other) {
        if (error) *error = end.loop ? ELOOP : S_ISDIR(st.st_mode) || end.folder ? EISDIR : EEXIST;
        return false;
    }
    std::unique_ptr<OutputSink> sink = OutputSink::toFile(end.path);
    sink->failOnWriteCall(failOnWriteCall);
    // Field by field, so a failing write in the middle is a case tests can make.
    std::size_t at = 0;
    while (sink->ok() && at < bytes.size()) {
        auto next = bytes.find(kFieldEnd, at);
        next = next == std::string_view::npos ? bytes.size() : next + kFieldEnd.size();
        if (!sink->write(bytes.substr(at, next - at))) break;
        at = next;
    }
    const bool whole = sink->close();
    if (!whole && error) *error = sink->error();
    return whole;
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

bool saveDefaultSettings(std::int64_t failOnWriteCall) {
    const std::string path = settingsFilePath();
    int error = 0;
    if (!ensureFolder(platform::supportFolder(), error)) {
        tellNotSaved(path, error);
        return false;
    }
    // A file that cannot be read is the user's to look at, not to lose.
    if (!setAside(path, nullptr, Moment::Save)) return false;
    if (!writeRecord(path.c_str(), kDefaultRecordName, failOnWriteCall, &error)) {
        tellNotSaved(path, error);
        return false;
    }
    return true;
}

bool loadDefaultSettings(platform::Prompter* tell) {
    return applySavedDesign(tell ? tell : &platform::prompter());
}

void startUpSettings(bool resetRequested) {
    if (resetRequested) {
        std::error_code ec;
        std::filesystem::remove(settingsFilePath(), ec);  // no file to delete is fine
    } else {
        setAside(settingsFilePath(), nullptr, Moment::Start);
    }
    loadDefaults();
    // A file that could not be set aside has had its message.
    applySavedDesign(nullptr);
}

SettingsFileState settingsFileState(const std::string& path, std::string* reason) {
    const Reading reading = readSettingsFile(path.c_str());
    if (reason) *reason = reading.reason;
    return reading.state;
}

bool setAsideUnreadableSettings(const std::string& path, std::string* keptAs) {
    return setAside(path, keptAs, Moment::Start);
}

}  // namespace ludmark
