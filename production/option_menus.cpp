#include "production/option_menus.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "production/answer_sheet.h"
#include "production/custom_codes.h"
#include "production/menu_model.h"
#include "production/screen_mirror.h"
#include "production/script_names.h"
#include "production/settings_file.h"
#include "render/build_cycle.h"
#include "render/file_names.h"
#include "shell/text_buffer.h"
#include "shell/toolbox.h"
#include "symbology/core/catalogue.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"
#include "symbology/core/export_kinds.h"
#include "symbology/core/label_store.h"

namespace ludmark {

namespace {

constexpr std::int32_t K = kKeep;  // a column the row leaves as it is

// Dialog items.
constexpr std::int32_t kItemSize = 255003;
constexpr std::int32_t kItemHeight = 255004;
constexpr std::int32_t kItemReduction = 255005;
constexpr std::int32_t kItemTextSize = 255030;
constexpr std::int32_t kItemBlack = 255220;
constexpr std::int32_t kItemYellow = 255223;
constexpr std::int32_t kItemMagenta = 255225;
constexpr std::int32_t kItemCyan = 255227;
constexpr std::int32_t kItemAlphabetPopup = 513;
constexpr std::int32_t kCheckColumn = 4;  // the main-menu column of the preferences
constexpr std::int32_t kColourPage = 3;

constexpr std::int32_t kOptionMenus[] = {
    kMenuAlphabet,  kMenuExportKind,  kMenuDisplay,     kMenuTextJust, kMenuImportLayout,
    kMenuBarWidth,  kMenuLineSize,    kMenuTextSize,    kMenuBaseline, kMenuBackgroundColour,
    kMenuBarColour, kMenuPreferences, kMenuCmykPresets, kMenuSize,     kMenuHeightUnit};

void showField(std::int32_t item, const std::string& text) {
    TESetText(text.c_str(), static_cast<std::int64_t>(text.size()), item);
}

// The value of `item` (1-based) in a list of presets, or nothing.
template <std::size_t N>
std::optional<std::int32_t> preset(std::int32_t item, const std::int32_t (&values)[N]) {
    if (item < 1 || item > static_cast<std::int32_t>(N)) return std::nullopt;
    return values[item - 1];
}

// --- Size, height and bar width -------------------------------------------------

// The default bar height in millimetres of a code type at 100 %; nothing for
// the types without one (their height is the one entered).
std::optional<double> defaultHeight(std::int32_t code, std::int32_t variation1) {
    // Variation 3 of EAN-13 and Plus (Debenhams) is the low one.
    if (isOneOf(code, {CodeType::kEan13, CodeType::kPlusCode}) && variation1 == Ean13Variation::kDebenhams)
        return 15.0;
    const double height = codeType(code).menuHeight;
    if (height == 0.0) return std::nullopt;
    return height;
}

constexpr std::int32_t kSizePresets[] = {82, 90, 100, 110, 120, 135, 150, 165, 185, 200};  // items 5..14

void doSizeMenu(std::int32_t item) {
    std::string text;
    const double fromSize = ds.Siz;
    if (item == 1) {
        ds.lMode &= ~1;
        ds.spec = 0;
        ds.Hei = ds.cuHei;
        WorkOutHeightForSize(fromSize, 0);
        text = formatFixed(ds.Siz, 2);
    } else if (item == 2) {
        ds.lMode |= 1;
        ds.spec = 0;
        ds.Hei = ds.cuHei;
        text = formatInt(ds.cLength);
        // The height goes back to the one entered: the field shows it, not
        // the one a magnification worked out before.
        showField(kItemHeight, heightFieldText());
    } else if (item == 3) {
        ds.spec = 2;
        ds.Hei = ds.cuHei;
        text = formatFixed(ds.cLength / 25.4, 2);
        showField(kItemHeight, heightFieldText());
    } else if (item == 4) {
        char current[kTextSize] = {};
        GetWindowText(kItemSize, current, kTextSize - 1);
        text = current;
    } else {
        ds.lMode &= ~1;
        if (const auto siz = preset(item - 4, kSizePresets)) ds.Siz = *siz;
        WorkOutHeightForSize(fromSize, 0);
        text = formatFixed(ds.Siz, 2);
    }
    showField(kItemSize, text);
    setItemDataSelItems(0);
    doUpdate();
}

void doHeightMenu(std::int32_t item) {
    if (item == 1) {
        ds.hMode = 1;
        ds.Hei = 100.0;
        WorkOutHeight(0);
    } else if (item == 2) {
        ds.hMode = 0;
        showField(kItemHeight, heightFieldText());
        doUpdate();
    } else if (item == 3) {
        ds.hMode = 2;
        showField(kItemHeight, heightFieldText());
        doUpdate();
    }
    setItemDataSelItems(0);
}

// The bar font's glyph step for the reduction: one step per half of the
// narrowest module; at most 5, at most 3 for the types with short glyph runs.
void recomputeGlyphStep() {
    const std::int32_t d = static_cast<std::int32_t>(50.0 * ds.Siz / 100.0);
    if ((ds.tool != ExportKind::kVector && ds.tool != ExportKind::kVectorPc) || ds.non_drawn == 1)
        ds.BW = d != 0 ? ds.BWidthRed / d : 0;
    else
        ds.BW = 0;
    if (ds.BW > 5) ds.BW = 5;
    ds.BW = std::min(ds.BW, codeType(ds.code).maxGlyphStep);
    if (ds.BW < 0) ds.BW = 0;
}

constexpr std::int32_t kReductionPresets[] = {40, 50, 80, 20, 60};  // items 4..8 (micrometres)

void doBarWidthMenu(std::int32_t item) {
    if ((item == 1 && ds.BWidthRed > 0) || (item == 2 && ds.BWidthRed < 0)) {
        ds.BWidthRed = -ds.BWidthRed;
        showField(kItemReduction, formatInt(ds.BWidthRed));
    }
    if (const auto value = preset(item - 3, kReductionPresets)) {
        ds.BWidthRed = *value;
        showField(kItemReduction, formatInt(ds.BWidthRed));
    }
    if (item >= 4) recomputeGlyphStep();
    setItemDataSelItems(0);
}

// --- Export kind -------------------------------------------------------------------

struct ExportRow {
    std::int32_t tool, ill, purePost, outToFile, orient;
};
constexpr ExportRow kEpsIllustrator5 = {2, 95, 0, 1, 0};
constexpr ExportRow kPdf = {2, 1115, 0, 1, 0};
constexpr ExportRow kVectorCurrent = {2, K, 0, 1, 0};
constexpr ExportRow kPictToFile = {0, K, K, 1, K};
constexpr ExportRow kUnicodeFile = {1, 2048, K, 1, 0};
// Items 1 to 21; items from 22 on choose the vector file in the current dialect.
constexpr ExportRow kExportKinds[] = {
    kEpsIllustrator5,    // 1  EPS, Illustrator 5 dialect
    {1, 0, K, 0, 0},     // 2  glyph text to the clipboard
    kUnicodeFile,        // 3  glyph text as Unicode, to a file
    {0, K, K, 0, K},     // 4  picture to the clipboard
    kPictToFile,         // 5  picture to a file
    {1, 2048, K, 2, 0},  // 6  glyph text as Unicode, to a file
    {4, K, K, 0, 0},     // 7  TIFF
    kEpsIllustrator5,    // 8
    {2, 95, 1, 1, 0},    // 9  plain PostScript
    {2, 95, 2, 1, 0},    // 10 PostScript for PJL printers
    kPdf,                // 11 PDF 1.3
    {1, 0, 0, 1, 0},     // 12 glyph text, to a file
    kVectorCurrent,      // 13
    kVectorCurrent,      // 14
    kPdf,                // 15
    kVectorCurrent,      // 16
    kVectorCurrent,      // 17
    {5, K, K, 0, 0},     // 18 BMP (72 dpi)
    {6, K, K, 0, 0},     // 19 BMP (300 dpi)
    {10, K, K, 1, 0},    // 20 PNG
    {11, K, K, 1, 0},    // 21 GIF
};

void set(std::int32_t& var, std::int32_t value) {
    if (value != K) var = value;
}

void doExportMenu(std::int32_t item) {
    if (item >= 1) {
        const ExportRow& row = item <= static_cast<std::int32_t>(std::size(kExportKinds))
                                   ? kExportKinds[item - 1]
                                   : kVectorCurrent;
        set(ds.tool, row.tool);
        set(ds.ill, row.ill);
        set(ds.purePost, row.purePost);
        set(ds.outToFile, row.outToFile);
        set(ds.orient, row.orient);
    }
    doUpdate();
}

// --- Preferences, colours, text ---------------------------------------------------

void check(std::int32_t item, bool on) {
    SetMenuItemCheck(kMenuPreferences, item, kCheckColumn, on ? 1 : 0);
}

void doPreferencesMenu(std::int32_t item) {
    switch (item) {
        case 1:
            ds.fileDia = ds.fileDia != 0 ? 0 : 1;
            break;
        case 2:
            saveDefaultSettings();
            break;
        case 3:
            ds.appID = ds.appID == 0 ? 1 : 0;
            check(3, ds.appID == 1);
            break;
        case 4:
            ds.fileDia = ds.fileDia != 0 ? 0 : 2;
            break;
        case 5:
            if (ds.fileDia != 0) {
                ds.fileDia = 0;
            } else {
                ds.fileDia = 3;
                SelectExistingFolder(ds.globFolS, 0, sizeof ds.globFolS);
                // No folder chosen: no fixed place either (never the root folder).
                if (ds.globFolS[0] == 0) ds.fileDia = 0;
            }
            check(5, ds.fileDia == 3);
            break;
        case 6:
            ds.fileTyp = ds.fileTyp != 0 ? 0 : 1;
            check(6, ds.fileTyp == 0);
            break;
        case 8:
            SaveCustomCode();
            break;
        case 10:
            ds.features = ds.features == 0 ? 1 : 0;
            check(10, ds.features == 1);
            break;
        case 12:
        case 13: {
            const std::int16_t bit = item == 12 ? 1 : 2;
            ds.barco = static_cast<std::int16_t>(ds.barco ^ bit);
            check(item, (ds.barco & bit) != 0);
            break;
        }
        default:
            break;
    }
}

void doCmykMenu(std::int32_t item) {
    if (item >= 1 && item <= 4) {
        ds.black2 = item == 1 ? 100 : 0;
        ds.cyan2 = item == 2 ? 100 : 0;
        ds.magenta2 = item == 3 ? 100 : 0;
        ds.yellow2 = item == 4 ? 100 : 0;
        showField(kItemBlack, formatInt(ds.black2));
        showField(kItemCyan, formatInt(ds.cyan2));
        showField(kItemMagenta, formatInt(ds.magenta2));
        showField(kItemYellow, formatInt(ds.yellow2));
        pstrSet(ds.customCol, "");  // customColour stays as it was
    }
    if (item < 5) {
        setColourBox(0);
        setColourItems(0);
        setItemDataSelItems(0);
        doUpdate();
    } else if (item == 5) {
        pstrSet(ds.customCol, "");
        ds.background = 4;
        setColourBox(0);
        setColourItems(0);
        tabSelect(kColourPage);
    }
}

struct ColourLibrary {
    const char* proposed;
    const char* library;
    const char* suffix;
};
// Items 1 to 11: the colour question's proposed name, library and suffix.
constexpr ColourLibrary kColourLibraries[] = {
    {"Reflex Blue", "PANTONE", "C"},
    {"Reflex Blue", "PANTONE", "U"},
    {"Reflex Blue", "PANTONE", "CP"},
    {"Reflex Blue", "PANTONE", "UP"},
    {"Reflex Blue", "PANTONE", "XGC"},
    {"1001", "Focoltone ID", ""},
    {"1/1 FCS 1073", "Focoltone Swatch", ""},
    {"0001", "TOYO88 CF", ""},
    {"0004", "TOYO91 PCF", ""},
    {"1-a", "TRUMATCH", ""},
    {"", "Spot Colour", ""},
};

constexpr std::int32_t kTextSizes[] = {8, 10, 12, 14, 18, 24, 48, 72, 127};  // points
constexpr std::int32_t kJustifications[] = {0, 1, -1, 3};                    // left, centre, right, 3
constexpr std::int32_t kLineSizes[] = {1, 2, 3, 4, 6, 8, 14, 255};           // points

}  // namespace

// --- Services the window calls directly -----------------------------------------------

namespace {

// The size and height that the height of a type without a default height
// keeps its proportion to while the size changes: the pair the user saw
// before the size began to change, and the pair last derived from it.  A
// size typed key by key ("1", "15", "150") derives each height from that
// pair, never from the height derived for a half-typed number.
struct HeightProportion {
    double size = 0.0, height = 0.0;
    double derivedSize = -1.0, derivedHeight = -1.0;
};
HeightProportion proportion;

void showDerivedHeight() {
    std::string text = formatFixed(ds.Hei, 3);
    if (ds.hMode == 1) text = "100";
    if (ds.hMode == 2) text = formatFixed(ds.Hei / 25.4, 2);
    showField(kItemHeight, text);
    setItemDataSelItems(0);
    doUpdate();
}

}  // namespace

double heightToThousandths(double millimetres) {
    if (!std::isfinite(millimetres) || std::fabs(millimetres) >= 1e9) return millimetres;
    const double whole = std::trunc(millimetres);
    // The whole part and the fraction as the settings file adds them, so the
    // height read back is this very number.
    return whole + static_cast<double>(std::llround((millimetres - whole) * 1000.0)) / 1000.0;
}

std::string heightFieldText() {
    if (ds.hMode == 2) return formatFixed(ds.Hei / 25.4, 2);
    const bool thousandths = std::fmod(std::fabs(std::round(ds.Hei * 1000.0)), 10.0) != 0.0;
    return formatFixed(ds.Hei, thousandths ? 3 : 2);
}

std::string widthFieldText() {
    if (ds.spec & 2) return formatFixed(ds.cLength / 25.4, 2);
    return formatFixed((ds.lMode & 1) ? ds.cLength : ds.Siz, 2);
}

std::int32_t WorkOutHeight(std::int32_t quiet) {
    if (const auto height = defaultHeight(ds.code, ds.variation1)) {
        ds.Hei = heightToThousandths(*height * ds.Siz / 100.0);
    } else {
        // No default height: scale the height as entered, so a magnification
        // chosen twice is applied once.
        const double entered = ds.cuHei > 0.0 ? ds.cuHei : ds.Hei;
        ds.Hei = heightToThousandths(entered * ds.Siz / 100.0);
    }
    if (quiet != 0) return 0;
    showDerivedHeight();
    return 0;
}

std::int32_t WorkOutHeightForSize(double fromSize, std::int32_t quiet) {
    if (defaultHeight(ds.code, ds.variation1)) return WorkOutHeight(quiet);
    // The same change goes on while the size it starts from is the one last
    // derived and the height still the one derived for it; anything else set
    // the height or the size meanwhile, and that pair is what the user saw.
    const bool goesOn = fromSize == proportion.derivedSize &&
                        (ds.Hei == proportion.derivedHeight || ds.cuHei == proportion.derivedHeight);
    if (!goesOn) {
        proportion.size = fromSize;
        proportion.height = ds.cuHei > 0.0 ? ds.cuHei : ds.Hei;
    }
    if (proportion.size > 0.0) ds.Hei = heightToThousandths(proportion.height * ds.Siz / proportion.size);
    proportion.derivedSize = ds.Siz;
    proportion.derivedHeight = ds.Hei;
    if (quiet != 0) return 0;
    showDerivedHeight();
    return 0;
}

void SetCodeLen() {
    const std::string text = formatInt(getCodeLen(ds.code));
    showField(kItemSerialLength, text);
    showField(kItemImportLength, text);
}

std::int32_t copeWithCutMarks() {
    ds.insetAmount = ds.cutMarks == 1 ? 10 : 0;
    return 0;
}

void colourMenu(std::int32_t item, std::int32_t menuId) {
    if (item >= 1 && item <= static_cast<std::int32_t>(std::size(kColourLibraries))) {
        const ColourLibrary& lib = kColourLibraries[item - 1];
        // The answer is handled when the user closes the question.
        LibAnswerS("What Colour do you want?", lib.proposed, lib.library, lib.suffix, item, menuId);
        return;
    }
    if (item == 12 || item == 13) {
        pstrSet(ds.customCol, "");
        ds.customColour = 0;
    }
    if (menuId == kMenuBarColour) {
        pstrSet(ds.customCol, "");
        ds.customColour = 0;
        setColourBox(0);
        setColourItems(0);
    } else if (menuId == kMenuBackgroundColour) {
        pstrSet(ds.customCol2, "");
        ds.customColour2 = 0;
        setColourBox(1);
        setColourItems(1);
    }
    setItemDataSelItems(0);
    doUpdate();
}

void doTextSizeMenu(std::int32_t item) {
    if (const auto size = preset(item, kTextSizes)) ds.customTeSize = *size;
    showField(kItemTextSize, formatInt(ds.customTeSize));
    setItemDataSelItems(2);
}

void doTextJustMenu(std::int32_t item) {
    if (const auto just = preset(item, kJustifications)) ds.TEjust = *just;
    setItemDataSelItems(2);
}

void doLineSizeMenu(std::int32_t item) {
    if (const auto size = preset(item, kLineSizes)) ds.line = *size;
    doLineSize(ds.line);
    setItemDataSelItems(12);
}

bool doOptionMenu(std::int32_t item, std::int32_t menuId) {
    switch (menuId) {
        case kMenuSize:
            doSizeMenu(item);
            return true;
        case kMenuHeightUnit:
            doHeightMenu(item);
            return true;
        case kMenuBarWidth:
            doBarWidthMenu(item);
            return true;
        case kMenuAlphabet: {
            static constexpr const char* kTitles[] = {"Numeric", "AlphaNumeric", "Hexadecimal"};
            if (item >= 1 && item <= 3) {
                TESetPopup(kTitles[item - 1], 0, kItemAlphabetPopup);
                ds.alpha = item - 1;
            }
            return true;
        }
        case kMenuExportKind:
            doExportMenu(item);
            return true;
        case kMenuDisplay:
            if (item == 6) {
                ds.showSpecs = ds.showSpecs == 0 ? 1 : 0;
                doUpdate();  // an open preview shows or hides them at once
            }
            if (item == 9) SaveCustomCode();
            return true;
        case kMenuImportLayout:
            if (item >= 1 && item <= 5) ds.impoMode = item - 1;
            setItemDataSelItems(0);
            return true;
        case kMenuPreferences:
            doPreferencesMenu(item);
            return true;
        case kMenuCmykPresets:
            doCmykMenu(item);
            return true;
        case kMenuBackgroundColour:
        case kMenuBarColour:
            colourMenu(item, menuId);
            return true;
        case kMenuTextSize:
            doTextSizeMenu(item);
            return true;
        case kMenuTextJust:
            doTextJustMenu(item);
            return true;
        case kMenuLineSize:
            doLineSizeMenu(item);
            return true;
        case kMenuBaseline:
            if ((item == 1 && ds.gBaseAdjust < 0) || (item == 2 && ds.gBaseAdjust > 0))
                ds.gBaseAdjust = -ds.gBaseAdjust;
            doUpdate();
            return true;
        default:
            return false;
    }
}

bool optionMenuItemActs(std::int32_t item, std::int32_t menuId) {
    auto in = [item](std::int32_t lo, std::int32_t hi) { return item >= lo && item <= hi; };
    switch (menuId) {
        case kMenuAlphabet:
            return in(1, 3);
        case kMenuExportKind:
            return in(1, 99);
        case kMenuDisplay:
            return item == 6 || item == 9;
        case kMenuTextJust:
            return in(1, 4);
        case kMenuImportLayout:
            return in(1, 5);
        case kMenuBarWidth:
            return in(1, 2) || in(4, 8);
        case kMenuLineSize:
            return in(1, 8);
        case kMenuTextSize:
            return in(1, 9);
        case kMenuBaseline:
            return in(1, 2);
        case kMenuBackgroundColour:
        case kMenuBarColour:
            return in(1, 13);
        case kMenuPreferences:
            return in(1, 6) || item == 8 || item == 10 || item == 12 || item == 13;
        case kMenuCmykPresets:
            return in(1, 5);
        case kMenuSize:
            return in(1, 3) || in(5, 14);
        case kMenuHeightUnit:
            return in(1, 3);
        default:
            return false;
    }
}

std::span<const std::int32_t> optionMenuIds() {
    return kOptionMenus;
}

}  // namespace ludmark
