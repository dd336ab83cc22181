#include "symbology/core/label_store.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "shell/text_buffer.h"
#include "shell/toolbox.h"
#include "symbology/core/code_types.h"
#include "symbology/core/export_kinds.h"

namespace ludmark {

namespace {

constexpr std::string_view kBarFontName = "LudmarkAB";
constexpr std::string_view kNewItemCode = "501234567890";
constexpr std::int32_t kMaxLastIndex = static_cast<std::int32_t>(kLabelSlots) - 1;
constexpr std::size_t kDefFontKeep = 126;  // default-font characters kept in the item

void setLastIndex(LabelSheet& sheet, std::int32_t index) {
    const auto low = static_cast<std::uint16_t>(static_cast<std::int16_t>(index));
    sheet.field[kSheetLastIndex] = (sheet.field[kSheetLastIndex] & ~std::int64_t{0xFFFF}) | low;
}

std::int32_t lastIndexOf(const LabelSheet& sheet) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(sheet.field[kSheetLastIndex] & 0xFFFF));
}

LabelItem* slot(std::int32_t i) {
    if (i < 0 || i >= static_cast<std::int32_t>(kLabelSlots)) return nullptr;
    return ds.labelParts[i];
}

void releaseTexts(LabelItem& item) {
    delete[] item.externalText;
    delete[] item.secondText;
    item.externalText = nullptr;
    item.secondText = nullptr;
}

void releaseItem(LabelItem*& item) {
    if (item == nullptr) return;
    releaseTexts(*item);
    delete item;
    item = nullptr;
}

// Text of a PString field of the design.
std::string_view pview(const unsigned char* p) {
    return pstrView({p, kTextSize});
}

// Splits text at the first separator: the part before it, and (when there is
// one) the part after it in `rest`.
std::string_view splitAtSeparator(std::string_view text, std::string_view* rest) {
    const auto at = text.find(kFieldSeparator);
    if (at == std::string_view::npos) {
        if (rest) *rest = {};
        return text;
    }
    if (rest) *rest = text.substr(at + 1);
    return text.substr(0, at);
}

void storeNumbers(LabelItem& it) {
    it.insetAmount = ds.insetAmount;
    it.textAsFont = ds.textAsFont;
    it.orient = ds.orient;
    it.extraMargin = ds.extraMargin;
    it.code = ds.code;
    it.magnification = ds.Siz;
    it.height = ds.Hei;
    it.exactSize = true;
    it.BWidthRed = ds.BWidthRed;
    it.customTeSize = ds.customTeSize;
    it.line = ds.line;
    it.end_bars = ds.end_bars;
    it.lMode = ds.lMode;
    it.cLength = ds.cLength;
    it.para = ds.para;
    it.cuHei = ds.cuHei;
    it.Hgauge = ds.Hgauge;
    it.human = ds.human;
    it.proMode = ds.proMode;
    it.AboveHu = ds.AboveHu;
    it.nCheck = ds.nCheck;
    it.customColour = ds.customColour;
    it.alpha = ds.alpha;
    it.sepImp = ds.sepImp;
    it.variation1 = ds.variation1;
    it.transpar_ent = ds.transpar_ent;
    it.cutMarks = ds.cutMarks;
    it.ratio = ds.ratio;
    it.HgaugeJ = ds.HgaugeJ;
    it.attTop = ds.attTop;
    it.impoMode = ds.impoMode;
    it.notDrawn = ds.non_drawn;
    it.tempNumRepeat = ds.tempNumRepeat;
    it.black2 = ds.black2;
    it.cyan2 = ds.cyan2;
    it.magenta2 = ds.magenta2;
    it.yellow2 = ds.yellow2;
    it.black22 = ds.black22;
    it.cyan22 = ds.cyan22;
    it.magenta22 = ds.magenta22;
    it.yellow22 = ds.yellow22;
    it.non_light = ds.non_light;
    it.strip_extra = ds.strip_extra;
    it.flushBars = ds.flushBars;
    it.numRepeat = ds.numRepeat;
    it.selected = ds.selected;
}

void storeFonts(LabelItem& it) {
    it.justification = static_cast<std::int16_t>(ds.TEjust);
    it.textStyle = static_cast<std::int16_t>(ds.TEface);
    std::string above(pview(ds.fontAbove));
    if (ds.customColour == 1) {
        above += kFieldSeparator;
        above += pview(ds.customCol);
    }
    copyText(it.fontAbove, above);
    copyText(it.fontBelow, pview(ds.fontBelow));
    if (ds.defFont[0] > kDefFontKeep) {
        ds.defFont[0] = static_cast<unsigned char>(kDefFontKeep);
        ds.defFont[kDefFontKeep + 1] = 0;
    }
    // The header question's text would follow a separator; this program keeps
    // no such text, so the field holds the font name alone.
    copyText(it.defaultFont, pview(ds.defFont));
}

void storeTexts(LabelItem& it) {
    it.codeLength = ds.len1;
    it.addOnLength = ds.len2;
    const std::string_view serial = textOf(ds.serPos);
    if (!serial.empty()) copyText(ds.chMainCode, serial);

    std::string tail;
    tail += kFieldSeparator;
    tail += textOf(ds.chPrefix);
    tail += kFieldSeparator;
    tail += textOf(ds.chSuffix);
    std::string codeText;
    if (serial.empty()) {
        codeText = std::string(textOf(ds.chMainCode2)) + tail;
    } else {
        codeText = serial;
        if (serial.find(kFieldSeparator) == std::string_view::npos) codeText += tail;
    }
    copyText(it.codeText, codeText);
    copyText(it.addOnText, textOf(ds.chAddCode));
    copyText(it.serialStart, serial);
    copyText(it.serialIncrement, textOf(ds.incAmount));
    copyText(it.serialFinish, textOf(ds.serEnd));
}

// Bar-width reduction as steps of 50 µm at the current magnification; builds
// made for drawing (tool 2 or 3) narrow no glyphs.
std::int32_t barWidthStep(std::int32_t code) {
    if (ds.tool == ExportKind::kVector || ds.tool == ExportKind::kVectorPc || ds.Siz <= 0) return 0;
    const double steps = std::trunc(ds.BWidthRed / (50.0 * ds.Siz / 100.0));
    const std::int32_t bw = steps > 5.0 ? 5 : steps < 0.0 ? 0 : static_cast<std::int32_t>(steps);
    return std::min(bw, codeType(code).maxGlyphStep);
}

void loadNumbers(const LabelItem& it) {
    ds.textAsFont = it.textAsFont;
    ds.orient = it.orient;
    ds.extraMargin = it.extraMargin;
    ds.insetAmount = it.insetAmount;
    std::copy(std::begin(it.rect), std::end(it.rect), std::begin(ds.itRect));
    ds.code = it.code;
    ds.Siz = it.magnification;
    ds.Hei = it.height;
    ds.BWidthRed = it.BWidthRed;
    ds.BW = barWidthStep(ds.code);
    ds.customTeSize = it.customTeSize;
    ds.line = it.line;
    ds.end_bars = it.end_bars;
    ds.lMode = it.lMode;
    ds.cLength = it.cLength;
    ds.para = it.para;
    if (it.exactSize) ds.cuHei = it.cuHei;
    if ((ds.lMode & 4) != 0) ds.Hei = ds.cuHei;  // height given as bars only
    ds.Hgauge = it.Hgauge;
    ds.human = it.human;
    ds.proMode = it.proMode;
    ds.AboveHu = it.AboveHu;
    ds.nCheck = it.nCheck;
    ds.customColour = it.customColour;
    ds.alpha = it.alpha;
    ds.sepImp = it.sepImp;
    ds.variation1 = it.variation1;
    ds.transpar_ent = it.transpar_ent;
    ds.cutMarks = it.cutMarks;
    ds.ratio = it.ratio;
    ds.HgaugeJ = it.HgaugeJ;
    ds.attTop = it.attTop;
    ds.impoMode = it.impoMode;
    ds.non_drawn = it.notDrawn;
    ds.tempNumRepeat = it.tempNumRepeat;
    ds.black2 = it.black2;
    ds.cyan2 = it.cyan2;
    ds.magenta2 = it.magenta2;
    ds.yellow2 = it.yellow2;
    ds.black22 = it.black22;
    ds.cyan22 = it.cyan22;
    ds.magenta22 = it.magenta22;
    ds.yellow22 = it.yellow22;
    ds.non_light = it.non_light;
    ds.strip_extra = it.strip_extra;
    ds.flushBars = it.flushBars;
    ds.numRepeat = it.numRepeat;
    ds.selected = it.selected;
}

void loadTexts(const LabelItem& it) {
    ds.len1 = it.codeLength;
    ds.len2 = it.addOnLength;
    ds.TEface = it.textStyle;
    ds.TEjust = it.justification;

    std::string_view colour;
    std::string_view above = textOf(it.fontAbove);
    if (ds.customColour == 1) {
        above = splitAtSeparator(above, &colour);
        if (above.size() != textOf(it.fontAbove).size()) pstrSet(ds.customCol, colour);
    }
    pstrSet(ds.fontAbove, above);
    pstrSet(ds.fontBelow, textOf(it.fontBelow));
    pstrSet(ds.defFont, splitAtSeparator(textOf(it.defaultFont), nullptr));

    // The packed code text ends in its prefix and suffix: taken apart from
    // its end, the code data keeps every byte of its own (a vertical tab of
    // the data too, which would otherwise end it and become the prefix).
    const std::string_view packed = textOf(it.codeText);
    const auto last = packed.rfind(kFieldSeparator);
    const auto middle = last == std::string_view::npos || last == 0 ? std::string_view::npos
                                                                    : packed.rfind(kFieldSeparator, last - 1);
    if (middle != std::string_view::npos) {
        copyText(ds.chMainCode, packed.substr(0, middle));
        copyText(ds.chPrefix, packed.substr(middle + 1, last - middle - 1));
        copyText(ds.chSuffix, packed.substr(last + 1));
    } else {
        std::string_view rest;
        copyText(ds.chMainCode, splitAtSeparator(packed, &rest));
        std::string_view suffix;
        copyText(ds.chPrefix, splitAtSeparator(rest, &suffix));
        copyText(ds.chSuffix, suffix);
    }
    copyText(ds.chMainCode2, textOf(ds.chMainCode));
    copyText(ds.chAddCode, textOf(it.addOnText));
    copyText(ds.chAddCode2, textOf(it.addOnText));
    if (it.kind == kBarcodeItem)
        Gettw(ds.chMainCode2, static_cast<std::int64_t>(textOf(ds.chMainCode2).size()), ds.chAddCode2,
              static_cast<std::int64_t>(textOf(ds.chAddCode2).size()));
    // The stored length wins over the one just computed, but it never
    // reaches past the text (encoders would read stale bytes).
    const auto textLen = static_cast<std::int64_t>(textOf(ds.chMainCode).size());
    ds.len1 = std::clamp<std::int64_t>(it.codeLength, 0, textLen);

    copyText(ds.serPos, textOf(it.serialStart));
    copyText(ds.incAmount, textOf(it.serialIncrement));
    copyText(ds.serEnd, textOf(it.serialFinish));
}

// The bytes of a text up to len (and never past its NUL or `cap`).
std::string boundedText(const char* text, std::int64_t len, std::size_t cap) {
    if (text == nullptr || len <= 0) return {};
    const auto n = std::min<std::size_t>(static_cast<std::size_t>(len), cap);
    return std::string(text, strnlen(text, n));
}

}  // namespace

std::int32_t labelLastIndex() {
    return lastIndexOf(ds.labelBack);
}

std::uint64_t getGutterExtraCol(LabelSheet sheet) {
    return static_cast<std::uint64_t>(sheet.field[2]) / 1280u;
}

std::uint64_t getGutterExtraWidth(LabelSheet sheet) {
    return static_cast<std::uint64_t>(sheet.field[3]) / 1280u;
}

void initLabelItems() {
    LabelSheet& s = ds.labelBack;
    s.field[0] = 162;
    s.field[1] = 389;
    s.field[2] = 2;
    s.field[3] = 8;
    s.field[kSheetLabelWidth] = 0;
    s.field[7] = 960;
    s.field[8] &= ~std::int64_t{0xFFFF};
    s.field[9] = 65535;
    s.field[10] = 65535;
    s.field[11] = 65535;
    for (LabelItem*& item : ds.labelParts) releaseItem(item);
    setLastIndex(s, -1);
}

void resetLabelStore() {
    for (LabelItem*& item : ds.labelParts) releaseItem(item);
    ds.labelBack = LabelSheet{};
    ds.labelBack3 = PageLayout{};
}

int addLabelItem() {
    const std::int32_t last = labelLastIndex();
    if (last >= kMaxLastIndex) {
        Message(31);
        return 1;
    }
    const std::int32_t index = std::max(last, -1) + 1;
    auto* item = new (std::nothrow) LabelItem;
    if (item == nullptr) {
        Message(30);
        return 1;
    }
    releaseItem(ds.labelParts[index]);
    ds.labelParts[index] = item;
    setLastIndex(ds.labelBack, index);
    clearItemData(index);
    return 0;
}

int clearItemData(std::int32_t i) {
    LabelItem* it = slot(i);
    if (it == nullptr) return 0;
    releaseTexts(*it);
    *it = LabelItem{};
    it->magnification = ds.Siz == 0 ? 100.0 : std::trunc(ds.Siz);
    it->height = ds.Hei == 0 ? 26.0 : std::trunc(ds.Hei);
    it->exactSize = false;
    ds.len1 = 12;
    ds.len11 = 12;
    copyText(it->fontAbove, kBarFontName);
    copyText(it->fontBelow, kBarFontName);
    copyText(it->defaultFont, kBarFontName);
    copyText(it->codeText, kNewItemCode);
    ds.externalH = 0;
    return 0;
}

void deleteAllItems(LabelItem* (&store)[kLabelSlots], LabelSheet& sheet) {
    std::int32_t last = lastIndexOf(sheet);
    if (last < 0) return;
    for (std::int32_t k = std::min(last, kMaxLastIndex); k >= 0; --k) {
        if (store[k] != nullptr) {
            releaseItem(store[k]);
            --last;
        }
    }
    setLastIndex(sheet, -1);
    ds.externalH = 0;
    ds.curIteTyp = 0;
}

int addNewCode() {
    if (ds.labelBack.field[kSheetLabelWidth] == 0) deleteAllItems(ds.labelParts, ds.labelBack);
    if (addLabelItem() == 0) {
        LabelItem* it = slot(labelLastIndex());
        if (it != nullptr) {
            it->selected = 1;
            it->kind = kBarcodeItem;
        }
    }
    return 0;
}

int setItemData(std::int32_t i, std::int32_t group) {
    LabelItem* it = slot(i);
    if (it == nullptr) return 0;
    if (it->kind == kBarcodeItem) ds.orient = 0;
    storeNumbers(*it);
    if (group != 2 && group != 4 && group != 40) return 0;
    storeFonts(*it);
    if (group == 2 || group == 4) storeTexts(*it);
    // The external text is a handle that no item of this program holds.
    if (ds.externalH == 0) releaseTexts(*it);
    return 0;
}

void setItemDataSelItems(std::int32_t group) {
    const std::int32_t last = std::min(labelLastIndex(), kMaxLastIndex);
    for (std::int32_t k = 0; k <= last; ++k)
        if (slot(k) != nullptr) setItemData(k, group);
}

void getItemData(std::int32_t i) {
    const LabelItem* it = slot(i);
    if (it == nullptr) return;
    loadNumbers(*it);
    loadTexts(*it);
}

int searchItemTypes(std::int32_t& mask) {
    mask = 0;
    const std::int32_t last = std::min(labelLastIndex(), kMaxLastIndex);
    for (std::int32_t k = 0; k <= last; ++k) {
        const LabelItem* it = slot(k);
        if (it != nullptr && it->selected == 1 && it->kind == kBarcodeItem) mask |= 1;
    }
    if (mask == 0 && ds.labelBack.field[kSheetLabelWidth] == 0) mask = 1;
    return 0;
}

int Gettw(const char* text, std::int64_t len, const char* addOn, std::int64_t addLen) {
    // Read both inputs first: they may be the very buffers written below.
    const std::string typed = boundedText(text, len, kMainCodeSize - 1);
    const std::string typedAddOn = boundedText(addOn, addLen, kAddCodeSize - 1);

    // DataBar's add-on text is its composite part: GS1 data, in which a
    // hyphen is a character and a blank one the build refuses by name (a
    // blank dropped unseen would make other data).
    const bool gs1AddOn = ds.code == CodeType::kDataBar;
    const bool compositeAddOn = gs1AddOn && ds.variation1 <= DataBarVariation::kExpanded;
    std::string addOnData;
    for (char c : typedAddOn)
        if ((c != '-' || gs1AddOn) && (c != ' ' || compositeAddOn)) addOnData += c;

    std::string data, shown;
    // Full-ASCII Telepen encodes blanks and hyphens like any other character;
    // its numeric forms drop them as separators, and so do the GS1-128 forms
    // built from digits (GS1 14, the SSCC forms), like every other digit type.
    const bool gs1Digits = ds.code == CodeType::kGs1128 && ds.variation1 >= Gs1128Variation::kEan14 &&
                           ds.variation1 <= Gs1128Variation::kSscc18;
    const bool keepAll = (codeType(ds.code).freeText && !gs1Digits) ||
                         (ds.code == CodeType::kTelepen && telepenFullAscii(ds.variation1, addOnData));
    const bool showSeparators = ds.code == CodeType::kBook || ds.code == CodeType::kItf;
    // A hyphen is a character of GS1 data, and a blank one it cannot hold:
    // DataBar keeps both in its Expanded forms and in a composite part
    // (after the first '|'), where the build takes the one and refuses the
    // other by name.
    const bool dataBar = ds.code == CodeType::kDataBar;
    bool gs1Text = dataBar && ds.variation1 >= DataBarVariation::kExpanded;
    for (char c : typed) {
        const bool separator = (c == '-' || c == ' ') && !gs1Text;
        if (dataBar && c == '|') gs1Text = true;
        if (!separator || keepAll) {
            data += c;
            shown += c;
        } else if (showSeparators) {
            shown += c;
        }
    }
    copyText(ds.chMainCode, data);
    copyText(ds.chMainCode2, shown);
    ds.len1 = static_cast<std::int64_t>(textOf(ds.chMainCode).size());
    ds.len11 = static_cast<std::int64_t>(textOf(ds.chMainCode2).size());

    copyText(ds.chAddCode, addOnData);
    copyText(ds.chAddCode2, addOnData);
    ds.len2 = static_cast<std::int64_t>(textOf(ds.chAddCode).size());
    ds.len22 = static_cast<std::int64_t>(textOf(ds.chAddCode2).size());
    return 0;
}

}  // namespace ludmark
