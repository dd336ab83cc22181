#include "app/numeric_filter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

#include "dispatch/dispatcher.h"
#include "production/option_menus.h"
#include "production/screen_mirror.h"
#include "render/build_cycle.h"
#include "shell/text_buffer.h"
#include "shell/toolbox.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"
#include "symbology/core/export_kinds.h"
#include "symbology/core/label_store.h"

namespace ludmark {

namespace {

// The fields' item numbers.
enum : std::int32_t {
    kWidth = 255003,
    kHeight = 255004,
    kReduction = 255005,
    kTextSize = 255030,
    kLineOptions = 255031,
    kGrip = 255032,
    kBaseline = 255033,
    kTracking = 255035,
    kLineLines = 255050,
    kBarBlack = 255220,
    kBackBlack = 255221,
    kBarYellow = 255223,
    kBackYellow = 255224,
    kBarMagenta = 255225,
    kBackMagenta = 255226,
    kBarCyan = 255227,
    kBackCyan = 255228,
    kInset = 255313,
    kExtraMargin = 255314,
    kExtraBlocks = 255315,
    kBaselineSignPopup = 110,
};

// A field's text is read in at most this many bytes.
constexpr std::int32_t kFieldText = 254;

// What reaches the store: a key to pass through FilterFloatingNumbers first,
// or none (the field was edited another way and is only read again).
constexpr int kNoKey = -1;

void show(std::int32_t item, const char* text) {
    TESetText(text, static_cast<std::int64_t>(std::strlen(text)), item);
}

// The text as the two parts the fields are read in.
void splitValue(const char* text, std::int32_t& whole, std::int32_t& hundredths) {
    double v = 0;
    if (!text || !parseDouble(text, v) || !std::isfinite(v)) v = 0;
    // A number past what the parts hold is taken at their bound.
    v = std::clamp(v, -2147483647.0, 2147483647.0);
    const double w = std::trunc(v);
    whole = static_cast<std::int32_t>(w);
    // To the nearest hundredth either side of nought (-1.37 is -1 and -37,
    // never -36), halves away from it.
    const double half = v < 0 ? 0.005 : -0.005;
    hundredths = static_cast<std::int32_t>(std::trunc((v - (w + half)) * 100.0));
}

// The field's value, after its key (if any) went through the key filter.
double readField(std::int32_t item, int ch, std::int32_t& whole) {
    std::int32_t hundredths = 0;
    if (ch == kNoKey) {
        char text[kFieldText + 1] = {};
        TEGetText(text, kFieldText, item);
        splitValue(text, whole, hundredths);
        return whole + hundredths / 100.0;
    }
    GetFilteredNumbers(item, ch, &whole, &hundredths);
    return whole + hundredths / 100.0;
}

void copyFieldText(std::int32_t from, std::int32_t to) {
    char text[kFieldText + 1] = {};
    TEGetText(text, kFieldText, from);
    show(to, text);
}

bool isBarPercentage(std::int32_t item) {
    return item == kBarBlack || item == kBarYellow || item == kBarMagenta || item == kBarCyan;
}

bool isBackgroundPercentage(std::int32_t item) {
    return item == kBackBlack || item == kBackYellow || item == kBackMagenta || item == kBackCyan;
}

// The code types whose bars may lose at most three glyph steps.
bool capsReductionAtThree(std::int32_t code) {
    using C = CodeType;
    switch (code) {
        case C::kEan13:
        case C::kBook:
        case C::kIssn:
        case C::kEan8:
        case C::kCode128:
        case C::kGs1128:
        case C::kCodabar:
        case C::kUpcA:
        case C::kUpcE:
        case C::kMsBel:
        case C::kMsShoe:
            return true;
        default:
            return false;
    }
}

void storeWidth(double v) {
    const double fromSize = ds.Siz;
    ds.Siz = v;
    if (ds.Siz < 12) ds.Siz = 10;  // the field keeps what was typed
    if (ds.Siz > 300) {
        ds.Siz = 300;
        show(kWidth, "300");
    }
    if (ds.spec & 2) {  // inches, held in millimetres
        ds.Siz = v * 25.4;
        if (ds.Siz > 297) {
            ds.Siz = 297;
            show(kWidth, "12");
        }
    }
    if ((ds.lMode & 1) == 0 && (ds.spec & 2) == 0) WorkOutHeightForSize(fromSize, 0);
    ds.cLength = static_cast<std::int32_t>(ds.Siz);
    ds.cuHei = ds.Hei;
    getCodeScale(ds.cLength);
}

void storeHeight(double v) {
    ds.Hei = v;
    // A height worked out from a percentage or inches is kept to the
    // thousandth of a millimetre, as the settings file keeps it.
    if (ds.hMode == 1) {  // percent of the type's standard height at this magnification
        WorkOutHeight(1);
        ds.Hei = heightToThousandths(ds.Hei * v / 100.0);
        if (ds.Hei > 300) {
            ds.Hei = 300;
            show(kHeight, "300");
        }
    } else if (ds.hMode == 2) {  // inches
        ds.Hei = heightToThousandths(v * 25.4);
        if (ds.Hei > 297) {
            ds.Hei = 297;
            show(kHeight, "12");
        }
    } else if (ds.Hei > 300) {
        ds.Hei = 300;
        show(kHeight, "300");
    }
    ds.cuHei = ds.Hei;
}

void storeReduction(std::int32_t whole) {
    ds.BWidthRed = whole;
    const auto step = static_cast<std::int32_t>(50.0 * ds.Siz / 100.0);  // micrometres per glyph step
    const bool singleCode = ds.labelBack.field[kSheetLabelWidth] == 0;
    if (singleCode && (ds.tool == ExportKind::kVector || ds.tool == ExportKind::kVectorPc) &&
        ds.non_drawn != 1)
        ds.BW = 0;  // drawn vector bars take the reduction exactly
    else
        ds.BW = step != 0 ? ds.BWidthRed / step : 0;
    if (ds.BW > 5) ds.BW = 5;
    if (capsReductionAtThree(ds.code) && ds.BW > 3) ds.BW = 3;
    if (ds.BW < 0) ds.BW = 0;
}

void dataPage(std::int32_t item, int ch) {
    std::int32_t whole = 0;
    switch (item) {
        case kWidth:
            storeWidth(readField(item, ch, whole));
            break;
        case kHeight:
            storeHeight(readField(item, ch, whole));
            break;
        case kReduction:
            readField(item, ch, whole);
            storeReduction(whole);
            break;
        default:
            break;
    }
    setItemDataSelItems(2);
    doUpdateWhileTyping();
}

void linesBothShow(std::int32_t item, double v) {
    ds.line = ds.gline = v;
    copyFieldText(item, item == kLineLines ? kLineOptions : kLineLines);
}

void optionsPage(std::int32_t item, int ch) {
    std::int32_t whole = 0;
    switch (item) {
        case kTextSize:
            readField(item, ch, whole), ds.customTeSize = whole;
            break;
        case kGrip:
            readField(item, ch, whole), ds.grip = whole;
            break;
        case kInset:
            readField(item, ch, whole), ds.insetAmount = whole;
            break;
        case kExtraMargin:
            readField(item, ch, whole), ds.extraMargin = whole;
            break;
        case kExtraBlocks:
            readField(item, ch, whole), ds.extrablocks = whole;
            break;
        case kLineOptions:
        case kLineLines:
            linesBothShow(item, readField(item, ch, whole));
            break;
        case kTracking:
            ds.gTrackAdjust = readField(item, ch, whole);
            break;
        case kBaseline: {
            ds.gBaseAdjust = readField(item, ch, whole);
            char sign[8] = {};
            TEGetPopup(sign, sizeof sign, kBaselineSignPopup);
            if (sign[0] == '-') ds.gBaseAdjust = -ds.gBaseAdjust;
            break;
        }
        default:
            break;
    }
    if (ds.insetAmount > 50) ds.insetAmount = 50;
    if (ds.extraMargin > 50) ds.extraMargin = 50;
    // Stored after the sign, tracking and line are set, so the label item
    // never lags a key behind the fields.
    setItemDataSelItems(0);
    doUpdateWhileTyping();
}

void colourPage(std::int32_t item, int ch) {
    // Colour percentages are whole numbers; the line width beside them is not.
    if (ch == '.' && item != kLineOptions && item != kLineLines) {
        SysBeep(6);
        return;
    }
    std::int32_t whole = 0;
    std::int32_t* percentage = nullptr;
    switch (item) {
        case kBarBlack:
            percentage = &ds.black2;
            break;
        case kBarYellow:
            percentage = &ds.yellow2;
            break;
        case kBarMagenta:
            percentage = &ds.magenta2;
            break;
        case kBarCyan:
            percentage = &ds.cyan2;
            break;
        case kBackBlack:
            percentage = &ds.black22;
            break;
        case kBackYellow:
            percentage = &ds.yellow22;
            break;
        case kBackMagenta:
            percentage = &ds.magenta22;
            break;
        case kBackCyan:
            percentage = &ds.cyan22;
            break;
        case kLineOptions:
        case kLineLines:
            linesBothShow(item, readField(item, ch, whole));
            break;
        default:
            break;
    }
    if (percentage) {
        readField(item, ch, whole);
        // A percentage, as the settings file keeps it; the field shows it so
        // once it is left.
        *percentage = std::clamp(whole, 0, 100);
    }
    // A typed percentage makes that side a process colour again.
    if (isBarPercentage(item)) {
        ds.customColour = 0;
        pstrSet(ds.customCol, "");
        setColourBox(0);
    } else if (isBackgroundPercentage(item)) {
        ds.customColour2 = 0;
        pstrSet(ds.customCol2, "");
        setColourBox(1);
    }
    setItemDataSelItems(0);
    doUpdateWhileTyping();
}

void storeByPage(std::int32_t item, int ch) {
    switch (ds.background) {
        case 0:
            dataPage(item, ch);
            break;
        case 3:
        case 5:
            optionsPage(item, ch);
            break;
        case 4:
            colourPage(item, ch);
            break;
        default:
            break;  // the serial and import pages take no numbers here
    }
}

// The text the field shows of the value the design took from it; nothing
// for a field that shows no such value (a height in percent, the automatic
// text size).
std::optional<std::string> takenText(std::int32_t item) {
    switch (item) {
        case kWidth:
            return widthFieldText();
        case kHeight:
            if (ds.hMode == 1) return std::nullopt;
            return heightFieldText();
        case kReduction:
            return formatInt(ds.BWidthRed);
        case kTextSize:
            if (ds.customTeSize == 0) return std::nullopt;
            return formatInt(ds.customTeSize);
        case kLineOptions:
        case kLineLines:
            return formatFixed(ds.line, 2);
        case kGrip:
            return formatInt(ds.grip);
        case kBaseline:
            return formatFixed(std::fabs(ds.gBaseAdjust), 2);  // its sign is the pop-up's
        case kTracking:
            return formatFixed(ds.gTrackAdjust, 2);
        case kInset:
            return formatInt(ds.insetAmount);
        case kExtraMargin:
            return formatInt(ds.extraMargin);
        case kExtraBlocks:
            return formatInt(ds.extrablocks);
        case kBarBlack:
            return formatInt(ds.black2);
        case kBackBlack:
            return formatInt(ds.black22);
        case kBarYellow:
            return formatInt(ds.yellow2);
        case kBackYellow:
            return formatInt(ds.yellow22);
        case kBarMagenta:
            return formatInt(ds.magenta2);
        case kBackMagenta:
            return formatInt(ds.magenta22);
        case kBarCyan:
            return formatInt(ds.cyan2);
        case kBackCyan:
            return formatInt(ds.cyan22);
        default:
            return std::nullopt;
    }
}

}  // namespace

void numericValueCommitted(std::int32_t item) {
    if (const std::optional<std::string> taken = takenText(item)) {
        char text[kFieldText + 1] = {};
        TEGetText(text, kFieldText, item);
        if (numericFieldValue(text) != numericFieldValue(taken->c_str())) show(item, taken->c_str());
    }
    if (item == kBaseline) {  // a '-' typed makes the offset negative, whatever the pop-up showed
        const char* sign = ds.gBaseAdjust < 0 ? "-" : "+";
        TESetPopup(sign, 1, kBaselineSignPopup);
    }
    doUpdate();
}

double numericFieldValue(const char* text) {
    std::int32_t whole = 0, hundredths = 0;
    splitValue(text, whole, hundredths);
    return whole + hundredths / 100.0;
}

std::int32_t FilterFloatingNumbers(std::int32_t item, int ch) {
    std::int32_t start = 0, end = 0;
    TEGetSelect(&start, &end, item);
    char text[kFieldText + 1] = {};
    TEGetText(text, kFieldText, item);
    const auto length = static_cast<std::int32_t>(std::strlen(text));
    const bool hasPoint = std::strchr(text, '.') != nullptr;
    bool allowed = false;
    if (ch == '.' && hasPoint)
        allowed = false;
    else if (ch == 8 || ch == '.')
        allowed = true;
    else if (length < (hasPoint ? 6 : 3))
        allowed = true;
    else
        allowed = start == 0 && end == length;  // replaces the whole text
    if (allowed) TEKey(ch, item);
    return 0;
}

std::int32_t GetFilteredNumbers(std::int32_t item, int ch, std::int32_t* whole, std::int32_t* hundredths) {
    FilterFloatingNumbers(item, ch);
    char text[kFieldText + 1] = {};
    TEGetText(text, kFieldText, item);
    std::int32_t w = 0, h = 0;
    splitValue(text, w, h);
    if (whole) *whole = w;
    if (hundredths) *hundredths = h;
    return 0;
}

void Numeric3_Filter(std::int32_t item, int ch) {
    const auto byte = static_cast<unsigned char>(ch);
    if (!isDigit(byte) && byte != 8 && byte != '.' && byte != '-') {
        SysBeep(6);
        return;
    }
    storeByPage(item, byte);
}

void numericFieldEdited(std::int32_t item) {
    storeByPage(item, kNoKey);
}

bool isNumericField(std::int32_t item) {
    switch (item) {
        case 255001:  // add-on and code: the code type's filter
        case 255002:
        case 255010:  // the serial page
        case 255011:
        case 255012:
        case 255013:
        case 255016:
        case 255017:
        case 255018:
        case 255021:  // the import page
        case 255024:
        case 255025:
        case 255026:
        case 255027:
        case 255028:
            return false;
        default:
            return true;
    }
}

}  // namespace ludmark
