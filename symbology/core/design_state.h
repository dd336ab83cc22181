// The current design: every process-wide variable of the program, held in one
// record whose fields keep the names the rest of the code uses (chMainCode,
// len1, Siz, Hei, code, variation1 ...).  There is exactly one instance, `ds`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "symbology/core/symbol.h"

namespace ludmark {

struct LabelItem;

// Fixed capacities.  Each is a limit that writers respect (see text_buffer.h).
inline constexpr std::size_t kMainCodeSize = 2048;  // chMainCode .. chMainCode4
inline constexpr std::size_t kAddCodeSize = 256;    // chAddCode, chAddCode2
// The inset cut marks add to insetAmount (the lines stand inside the trim).
inline constexpr std::int32_t kCutMarksInset = 10;
inline constexpr std::size_t kHeadCodeSize = 40;  // chHeadCode
inline constexpr std::size_t kTextSize = 256;     // 256-byte texts and PStrings
inline constexpr std::size_t kPathSize = 1024;    // folder and path buffers
inline constexpr std::size_t kLabelSlots = 100;

// A byte string with a leading length byte, NUL-terminated after the text.
using PString = unsigned char[kTextSize];

// The label-sheet record (symbology/core/label_store.h): 15 fields, slot k
// being the field numbered k + 1.
struct LabelSheet {
    std::int64_t field[15] = {};
};

// The sheet layout record; its sheet flag (slot 6) is never set here.
struct PageLayout {
    std::int64_t field[15] = {};
};

struct DesignState {
    // --- CodeData ---
    char chMainCode[kMainCodeSize] = {};
    std::int64_t len1 = 0;
    char chMainCode2[kMainCodeSize] = {};
    std::int64_t len11 = 0;
    char chAddCode[kAddCodeSize] = {};
    std::int64_t len2 = 0;
    char chAddCode2[kAddCodeSize] = {};
    std::int64_t len22 = 0;
    char chHeadCode[kHeadCodeSize] = {};
    std::int64_t len3 = 0;
    char chMainCode3[kMainCodeSize] = {};
    char chMainCode4[kMainCodeSize] = {};
    char chPrefix[kTextSize] = {};
    char chSuffix[kTextSize] = {};
    char serPos[kTextSize] = {};
    char incAmount[kTextSize] = {};
    char serEnd[kTextSize] = {};

    // --- SymbologyChoice ---
    std::int32_t code = 0;
    std::int32_t variation1 = 0;
    std::int32_t variation = 0;
    std::int32_t nCheck = 0;
    std::int32_t ratio = 5;
    std::int32_t chSpace = 0;
    std::int32_t gglen = 0;
    char TeF[kTextSize] = {};
    // The code-type name as a make event gave it ("PZN7", "MotherCare 13"),
    // where TeF holds the display name that file names use ("PZN", "MC");
    // empty when the type was chosen otherwise.  Messages name the type by it.
    char typeChosen[kTextSize] = {};

    // --- SymbolGeometry ---
    double Siz = 100.0;
    double Hei = 26.26;
    double cuHei = 0.0;
    std::int32_t cLength = 0;
    std::int32_t lMode = 0;
    std::int32_t hMode = 0;
    std::int32_t spec = 0;
    std::int32_t BWidthRed = 0;
    std::int32_t BW = 0;
    std::int32_t insetAmount = 0;
    std::int32_t extraMargin = 0;
    std::int32_t extrablocks = 0;
    std::int32_t orient = 0;
    std::int32_t non_light = 1;
    std::int32_t end_bars = 0;
    std::int32_t para = 0;
    double line = 0.0;
    double gline = 0.0;
    std::int32_t Hgauge = 0;
    std::int32_t HgaugeJ = 0;
    std::int32_t cutMarks = 0;
    std::int32_t grip = 0;

    // --- HumanText ---
    std::int32_t human = 1;
    std::int32_t attTop = 0;
    std::int32_t AboveHu = 0;
    std::int32_t HaTex = 0;
    std::int32_t flushBars = 1;
    std::int32_t textAsFont = 0;
    std::int32_t customTeSize = 0;
    // The text size the code type set itself as it was chosen (Next's 10,
    // PZN's 18), 0 for none: a customTeSize equal to it is the type's own
    // size, drawn as the type draws it, not a size the user set by hand.
    std::int32_t typeTextSize = 0;
    // The inset the code type added as it was chosen on the command line
    // (Lwood's and the MS 7 forms' 2 points), which Inset= does not take
    // away; 0 for none.
    std::int32_t typeInset = 0;
    std::int32_t TEface = 0;
    std::int32_t TEjust = 1;
    double gBaseAdjust = 0.0;
    double gTrackAdjust = 0.0;
    std::int32_t strip_extra = 0;
    std::int32_t smallFirstChar = 0;
    std::int32_t drawExtraText = 0;
    std::int16_t barco = 0;
    PString fontAbove = {9, 'L', 'u', 'd', 'm', 'a', 'r', 'k', 'A', 'B', 0};
    PString fontBelow = {9, 'L', 'u', 'd', 'm', 'a', 'r', 'k', 'A', 'B', 0};
    PString defFont = {9, 'L', 'u', 'd', 'm', 'a', 'r', 'k', 'A', 'B', 0};
    PString barFont = {9, 'L', 'u', 'd', 'm', 'a', 'r', 'k', 'A', 'B', 0};
    PString gHelvetica = {9, 'H', 'e', 'l', 'v', 'e', 't', 'i', 'c', 'a', 0};
    double gCtexsize = 0.0;

    // --- InkColours ---
    std::int32_t black2 = 100, cyan2 = 0, magenta2 = 0, yellow2 = 0;
    std::int32_t black22 = 0, cyan22 = 0, magenta22 = 0, yellow22 = 0;
    std::int32_t customColour = 0;
    PString customCol = {};
    std::int32_t customColour2 = 0;
    PString customCol2 = {};
    std::int32_t transpar_ent = 0;
    std::int32_t overPrint = 0;

    // --- ExportTarget ---
    std::int32_t tool = 2;
    std::int32_t ill = 95;
    std::int32_t purePost = 0;
    std::int32_t outToFile = 1;
    std::int32_t showDia = 0;
    std::int32_t non_drawn = 0;
    std::int32_t fileDia = 0;
    char globFolS[kTextSize] = {};
    char gfoldername[kPathSize] = {};
    char title[kTextSize] = {};
    std::int32_t appID = 0;
    std::int32_t fileTyp = 1;
    std::int32_t showSpecs = 1;
    std::int32_t gMeasType = 2;
    // filRef (the export file being written) is rs.filRef, render/render_state.h.

    // --- LabelLayout ---
    // The label item store (symbology/core/label_store.h): the records, the
    // sheet record with the last index, the sheet layout.
    LabelItem* labelParts[kLabelSlots] = {};
    LabelSheet labelBack;
    PageLayout labelBack3;
    std::int16_t itRect[4] = {};
    std::int32_t curIteTyp = 1;
    std::int64_t externalH = 0;
    std::int32_t proMode = 0;

    // --- BatchRun ---
    std::int32_t background = 0;
    std::int32_t alpha = 0;
    std::int32_t numRepeat = 1;
    std::int32_t tempNumRepeat = 0;
    std::int32_t impoMode = 0;
    std::int32_t sepImp = 0;
    std::int32_t sepIm = 0;
    char sepText[kTextSize] = {};
    std::int32_t gemode = 0, gtlen = 0, gcite = 0, gincr = 0, gaddn = 0, gelen = 0, galpha = 0;
    char gstar[kTextSize] = {}, gcurr[kTextSize] = {}, gfini[kTextSize] = {};

    // --- RunFlags ---
    std::int32_t c_TE = -1;
    std::int32_t mode = 0;
    std::int32_t local = 0;
    char tempstr[kTextSize] = {};
    std::int32_t iBrow = 0;
    std::int32_t inVer = 1;
    std::int32_t features = 0;
    std::int32_t iLock = 0;
    std::int32_t selected = 0;   // an item of the label is selected
    std::int32_t textQuest = 0;  // the header question has been answered for this run
    std::int32_t inerror = 0;    // the last build refused its data
};

// The one design of the process.
extern DesignState ds;

// The part of the inset that cut marks keep (whole tens of points), 0
// without cut marks.
inline std::int32_t cutMarksInsetOf(const DesignState& d) {
    return d.cutMarks == 1 ? d.insetAmount / kCutMarksInset * kCutMarksInset : 0;
}

// Puts every variable back to its start value (the values above), all but the
// label item store: its records stay in ds.labelParts with their sheet
// records ds.labelBack and ds.labelBack3 (the store releases them,
// resetLabelStore).
void resetDesignStateToStartValues();

// The code type as the user chose it: the name the make event gave
// (typeChosen), else the design's type name (TeF), else `fallback`.  Every
// message of a build names the type by it.
std::string typeNameAsChosen(std::string_view fallback);

}  // namespace ludmark
