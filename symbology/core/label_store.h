// The label item store: the current barcode kept as a design-item record
// (LabelItem) in ds.labelParts, with the sheet record labelBack.  The program
// works in single-code mode: every Generate or make event empties the store
// and makes one barcode item, in slot 0.  The export unpacks the item into the
// design before it draws, so every setting passes through the item.
//
// The item holds every value the design can hold: sizes and heights as
// reals, counts and flags at full width, texts in fields as long as the
// design's own buffers, so nothing changes on the way through.
#pragma once

#include <cstddef>
#include <cstdint>

#include "symbology/core/design_state.h"

namespace ludmark {

inline constexpr std::int32_t kBarcodeItem = 4;  // the only item kind the store makes
inline constexpr char kFieldSeparator = 11;      // between the parts of a packed text

// Capacity of the item's code text: chMainCode2, separator, chPrefix,
// separator, chSuffix and the NUL all fit.
inline constexpr std::size_t kItemCodeTextSize = kMainCodeSize + 2 * kTextSize;
// Font-above text: a font name, the separator and a spot-colour name.
inline constexpr std::size_t kItemFontAboveSize = 2 * kTextSize;

// One design item.  The numeric fields are named after the design variable
// they keep; texts are NUL-terminated.
struct LabelItem {
    std::int32_t kind = kBarcodeItem;  // item kind: 4 = barcode item
    std::int16_t rect[4] = {};         // top, left, bottom, right (points); 0 for the barcode item
    std::int32_t insetAmount = 0;
    std::int32_t textAsFont = 0;
    std::int32_t orient = 0;
    std::int32_t extraMargin = 0;
    std::int32_t code = 0;
    // Siz and Hei.  `exactSize` is false while they hold the whole-number
    // defaults of a new item (whole percent and millimetres), true once the
    // design has been stored (then cuHei is kept too).
    double magnification = 100.0;
    double height = 26.0;
    bool exactSize = false;
    std::int32_t BWidthRed = 0;
    std::int32_t customTeSize = 0;
    double line = 0.0;
    std::int32_t end_bars = 0;
    std::int32_t lMode = 0;
    std::int32_t cLength = 0;
    std::int32_t para = 0;
    double cuHei = 0.0;
    std::int32_t Hgauge = 0;
    std::int32_t human = 1;
    std::int32_t proMode = 0;
    std::int32_t AboveHu = 0;
    std::int32_t nCheck = 0;
    std::int32_t customColour = 0;
    std::int32_t alpha = 0;
    std::int32_t sepImp = 0;
    std::int32_t variation1 = 0;
    std::int32_t transpar_ent = 0;
    std::int32_t cutMarks = 0;
    std::int32_t ratio = 0;
    std::int32_t HgaugeJ = 0;
    std::int32_t attTop = 0;
    std::int32_t impoMode = 0;
    std::int32_t notDrawn = 0;  // the design's non_drawn
    std::int32_t tempNumRepeat = 0;
    // Bar colour and background colour percentages.
    std::int32_t black2 = 100, cyan2 = 0, magenta2 = 0, yellow2 = 0;
    std::int32_t black22 = 0, cyan22 = 0, magenta22 = 0, yellow22 = 0;
    std::int32_t non_light = 1;
    std::int32_t strip_extra = 0;
    std::int32_t flushBars = 1;
    std::int32_t numRepeat = 0;
    std::int32_t selected = 0;  // 1 = the item is selected

    std::int64_t codeLength = 12;    // len1
    std::int64_t addOnLength = 0;    // len2
    std::int16_t textStyle = 0;      // TEface
    std::int16_t justification = 0;  // TEjust

    char fontAbove[kItemFontAboveSize] = {};  // fontAbove; with customColour 1: separator, customCol
    char fontBelow[kTextSize] = {};
    char defaultFont[kTextSize] = {};  // defFont (cut after 126 characters)
    char codeText[kItemCodeTextSize] =
        {};                             // chMainCode2 (or serPos), separator, chPrefix, separator, chSuffix
    char addOnText[kAddCodeSize] = {};  // chAddCode
    char serialStart[kTextSize] = {};   // serPos: serial start value or import template
    char serialIncrement[kTextSize] = {};  // incAmount
    char serialFinish[kTextSize] = {};     // serEnd
    char* externalText = nullptr;          // owned; null in every item of this program
    char* secondText = nullptr;            // owned; null in every item of this program
};

// The label-sheet record: 15 fields, slot k being the field numbered k + 1.
struct LabelSheet {
    std::int64_t field[15] = {};
};
inline constexpr std::size_t kSheetLabelWidth = 6;  // label width in tenths; 0 = single-code mode
inline constexpr std::size_t kSheetLastIndex = 12;  // low 16 bits: the last item index, signed (-1 empty)

// The sheet layout record; its sheet flag (slot 6) is never set here.
struct PageLayout {
    std::int64_t field[15] = {};
};

// The sheet's extra column and width of the gutters: its third and fourth
// values divided by 1280 (unsigned).
std::uint64_t getGutterExtraCol(LabelSheet sheet);
std::uint64_t getGutterExtraWidth(LabelSheet sheet);

extern LabelSheet labelBack;
extern PageLayout labelBack3;

// The last item index held in labelBack (-1: empty store).
std::int32_t labelLastIndex();

// Resets labelBack to the sheet values of single-code mode, releases every
// record and empties all slots (last index -1).
void initLabelItems();
// Appends a record after the last index with the new-item defaults.  0: made;
// 1: refused after a message (store full, or no memory).
int addLabelItem();
// Gives the record in slot i the new-item defaults (sets ds.len1 and ds.len11
// to 12).  Returns 0; a free slot is left alone.
int clearItemData(std::int32_t i);
// Releases every record of the store from the last index down to 0; the last
// index becomes -1, ds.externalH and ds.curIteTyp 0.
void deleteAllItems(LabelItem* (&store)[kLabelSlots], LabelSheet& sheet);
// Single-code mode: empties the store and makes one selected barcode item.  Returns 0.
int addNewCode();
// Packs the design into the record in slot i by field group: 2 and 4 all of
// it, 40 all but the code, add-on and serial texts and lengths, any other
// group the numeric settings only.  Returns 0.
int setItemData(std::int32_t i, std::int32_t group);
// setItemData on every record from slot 0 to the last index.
void setItemDataSelItems(std::int32_t group);
// Unpacks the record in slot i into the design.
void getItemData(std::int32_t i);
// Sets mask to the kinds of the selected items (1 for a selected barcode
// item), 1 when none is selected in single-code mode.  Returns 0.
int searchItemTypes(std::int32_t& mask);
// The typed code and add-on texts into chMainCode / chMainCode2 and chAddCode
// / chAddCode2 by the code type's separator rules ('-' and ' ' dropped from
// the data, kept in the display copy for code types 1 and 4, kept in both for
// the free-text types); sets len1, len11, len2, len22.  text may be
// ds.chMainCode2 and addOn ds.chAddCode2.  Returns 0.
int Gettw(const char* text, std::int64_t len, const char* addOn, std::int64_t addLen);

}  // namespace ludmark
