/*
 * Turns a code-type name from a script into settings of the shared design state ds. A constant
 * table holds one row per code type and preset, and the lookup walks it from the top comparing
 * names exactly. Applying a name runs in two passes: a fixed set of fields goes back to neutral
 * values, then the row found is laid over them, skipping each setting marked as kept. What a
 * design ends up with therefore depends on the row, on the resets and, for fields that have no
 * reset, on what ds held before the call.
 */
#include "production/script_names.h"

#include <cstring>

#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"

namespace ludmark {

namespace {

using F = ScriptFont;

// The vocabulary, grouped by code type.  Names are matched exactly, typos and
// all, since scripts in the field depend on them.
constexpr ScriptCodeType kRows[] = {
    // Code 0: EAN-13 and its retail layouts.
    {.names = {"EAN-UCC 13"}, .code = 0, .variant = 0, .gglen = 12, .nonLight = 1},
    {.names = {"EAN Presscode"}, .code = 0, .variant = 256, .gglen = 12, .nonLight = 1},
    // Halfords: the data is the five-digit item code behind the company's
    // seven ("5015025"); filled up to twelve digits it would be cut away.
    {.names = {"Halfords"}, .code = 0, .variant = 6, .gglen = 5, .nonLight = 1},
    {.names = {"EAN 13 No Arrow"}, .code = 0, .variant = 0, .gglen = 12},
    {.names = {"Lwood"}, .code = 0, .variant = 1, .gglen = 12, .nonLight = 1, .insetAdd = 2},
    {.names = {"Zerana"},
     .code = 0,
     .variant = 2,
     .gglen = 12,
     .flushBars = 0,
     .stripExtra = 1,
     .textSize = 15,
     .fontBelow = F::HelveticaBold},
    {.names = {"Debenhams"},
     .code = 0,
     .variant = 3,
     .gglen = 12,
     .flushBars = 0,
     .stripExtra = 1,
     .textSize = 15,
     .fontBelow = F::HelveticaBold},
    {.names = {"Philip Morris 13"}, .code = 0, .variant = 13, .gglen = 12},
    {.names = {"EAN 13", "GS1 13"}, .code = 0, .variant = 0, .gglen = 12, .nonLight = 1},
    // Code 1: ISBN and ISMN.
    {.names = {"ISBN -OCRB"}, .code = 1, .variant = 0, .gglen = 9, .fontAbove = F::DefFont},
    {.names = {"ISBN-13"}, .code = 1, .variant = 3, .gglen = 13, .fontAbove = F::DefFont},
    {.names = {"ISBN-13-10"}, .code = 1, .variant = 4, .gglen = 9, .fontAbove = F::DefFont},
    {.names = {"ISBN -OCRA"}, .code = 1, .variant = 0, .gglen = 9, .fontAbove = F::OCRA},
    {.names = {"ISMN"}, .code = 1, .variant = 2, .gglen = 0, .nonLight = 1, .textSize = 0},
    // Code 2: ISSN.
    {.names = {"ISSN -OCRB"}, .code = 2, .variant = 0, .gglen = 9, .fontAbove = F::DefFont},
    {.names = {"ISSN -NoText"}, .code = 2, .variant = 1, .gglen = 9, .fontAbove = F::DefFont},
    {.names = {"ISSN -OCRA"}, .code = 2, .variant = 0, .gglen = 9, .fontAbove = F::OCRA},
    {.names = {"ISSN Text Below Addon"}, .code = 2, .variant = 255, .gglen = 9, .fontAbove = F::DefFont},
    // Code 3: EAN-8.
    {.names = {"EAN-UCC 8"}, .code = 3, .variant = 0, .gglen = 7, .nonLight = 1},
    {.names = {"WH Smith 6 digit"}, .code = 3, .variant = 1, .gglen = 5},
    {.names = {"EAN 8 No Arrows"}, .code = 3, .variant = 0, .gglen = 7},
    {.names = {"Wickes 8"}, .code = 3, .variant = 2, .gglen = 7},
    {.names = {"EAN 8", "GS1 8"}, .code = 3, .variant = 0, .gglen = 7, .nonLight = 1},
    // Code 4: Interleaved 2 of 5.
    {.names = {"ITF"}, .code = 4, .variant = 0, .gglen = 0, .ratio = 5, .nCheck = 0, .chSpace = 0},
    {.names = {"ITF-UCC"}, .code = 4, .variant = 0, .gglen = 0, .ratio = 5, .nCheck = 0, .chSpace = 0},
    {.names = {"IKEA"},
     .code = 4,
     .variant = 14,
     .gglen = 14,
     .ratio = 5,
     .nCheck = 1,
     .chSpace = 0,
     .human = 0},
    {.names = {"ITF NC HALLMARK"},
     .code = 4,
     .variant = 0,
     .gglen = 0,
     .ratio = 5,
     .nCheck = 1,
     .chSpace = 0},
    {.names = {"ITF ICELAND"}, .code = 4, .variant = 0, .gglen = 13, .ratio = 5, .nCheck = 0, .chSpace = 0},
    {.names = {"ITF ICELAND 3551"},
     .code = 4,
     .variant = 0,
     .gglen = 13,
     .ratio = 5,
     .nCheck = 0,
     .chSpace = 0},
    {.names = {"ITF Industrial"}, .code = 4, .variant = 0, .gglen = 0, .ratio = 5, .nCheck = 0, .chSpace = 1},
    {.names = {"ITF NC"}, .code = 4, .variant = 0, .gglen = 0, .ratio = 5, .nCheck = 1, .chSpace = 0},
    {.names = {"ITF NC 2.0"}, .code = 4, .variant = 0, .gglen = 0, .ratio = 0, .nCheck = 1, .chSpace = 0},
    {.names = {"ITF NC 2.2"}, .code = 4, .variant = 0, .gglen = 0, .ratio = 2, .nCheck = 1, .chSpace = 0},
    {.names = {"ITF NC 3.0"}, .code = 4, .variant = 0, .gglen = 0, .ratio = 3, .nCheck = 1, .chSpace = 0},
    {.names = {"Next"},
     .code = 4,
     .variant = 2,
     .gglen = 0,
     .ratio = 5,
     .nCheck = 1,
     .chSpace = 0,
     .textSize = 10,
     .fontBelow = F::Helvetica},
    {.names = {"Accessorize"}, .code = 4, .variant = 7, .gglen = 10, .ratio = 5, .nCheck = 0, .chSpace = 0},
    {.names = {"Accessorize12"}, .code = 4, .variant = 8, .gglen = 10, .ratio = 5, .nCheck = 0, .chSpace = 0},
    {.names = {"ITF 14", "GS1 14"},
     .code = 4,
     .variant = 0,
     .gglen = 13,
     .ratio = 5,
     .nCheck = 0,
     .chSpace = 0},
    // Code 5: Code 128.
    {.names = {"Code 128"}, .code = 5, .variant = 0, .gglen = 0, .fontBelow = F::Helvetica},
    {.names = {"Code 128 NC"}, .code = 5, .variant = 1, .gglen = 0},
    {.names = {"CIP13"}, .code = 5, .variant = 14, .gglen = 0, .nCheck = 1, .fontBelow = F::Helvetica},
    // Code 6: Code 39 and its pharmacy forms.
    {.names = {"Code 39"}, .code = 6, .variant = 0, .gglen = 0, .nCheck = 1},
    {.names = {"Code 39 NC"}, .code = 6, .variant = 0, .gglen = 0, .nCheck = 0},
    {.names = {"Code 39 SS"}, .code = 6, .variant = 1, .gglen = 0, .nCheck = 1},
    {.names = {"Code 39 SS NC"}, .code = 6, .variant = 1, .gglen = 0, .nCheck = 0},
    {.names = {"LOGMARS"}, .code = 6, .gglen = 0},
    {.names = {"Code 32"},
     .code = 6,
     .variant = 3,
     .gglen = 0,
     .ratio = 5,
     .nCheck = 1,
     .textSize = 8,
     .fontBelow = F::OCRA},
    {.names = {"PZN7"},
     .code = 6,
     .variant = 4,
     .gglen = 0,
     .nCheck = 1,
     .fontBelow = F::Helvetica,
     .shown = "PZN"},
    {.names = {"PZN8"}, .code = 6, .variant = 14, .gglen = 0, .nCheck = 1, .fontBelow = F::Helvetica},
    {.names = {"CIP7"}, .code = 6, .variant = 15, .gglen = 0, .nCheck = 1, .fontBelow = F::Helvetica},
    {.names = {"HIBC39"}, .code = 6, .variant = 5, .gglen = 0, .nCheck = 0, .fontBelow = F::Helvetica},
    {.names = {"DutchPharma"},
     .code = 6,
     .variant = 6,
     .gglen = 0,
     .nCheck = 0,
     .textSize = 10,
     .fontBelow = F::Helvetica,
     .shown = "Dutch Pharma"},
    {.names = {"PortuPharma"},
     .code = 6,
     .variant = 7,
     .gglen = 0,
     .nCheck = 1,
     .textSize = 10,
     .fontBelow = F::Helvetica,
     .shown = "Portugese Pharma"},
    {.names = {"Code 39 Full Ascii"}, .code = 6, .variant = 10, .gglen = 0, .nCheck = 1},
    // Code 7: GS1-128.
    {.names = {"GS1 14 As GS1 128"}, .code = 7, .variant = 10, .gglen = 0, .fontBelow = F::Helvetica},
    {.names = {"SSCC 14"}, .code = 7, .variant = 11, .gglen = 0, .fontBelow = F::Helvetica},
    {.names = {"SSCC 18 As GS1 128"}, .code = 7, .variant = 12, .gglen = 0, .fontBelow = F::Helvetica},
    {.names = {"EAN 128", "GS1 128"}, .code = 7, .variant = 0, .gglen = 0, .fontBelow = F::Helvetica},
    // Codes 8 and 9.
    {.names = {"Codabar"}, .code = 8, .gglen = 0},
    {.names = {"Small EAN"}, .code = 9, .gglen = 7},
    // Code 10: UPC-A.
    {.names = {"UPC A Old Style"}, .code = 10, .variant = 1, .gglen = 11},
    {.names = {"GAP"}, .code = 10, .variant = 2, .gglen = 11},
    {.names = {"UPC A American"}, .code = 10, .variant = 0, .gglen = 11},
    {.names = {"UPC A", "UPC 12", "GS1 12", "UPCA-UPC12-UCC12"}, .code = 10, .variant = 0, .gglen = 11},
    // Code 11: UPC-E.
    {.names = {"UPC E"}, .code = 11, .variant = 0, .gglen = 11},
    {.names = {"UPC E 8 Digit"}, .code = 11, .variant = 1, .gglen = 7},
    // Codes 12 to 17: retailers' own forms.
    {.names = {"SICK"}, .code = 12, .variant = 0, .gglen = 7},
    {.names = {"M&S BEL"}, .code = 13, .gglen = 19},
    {.names = {"M&S HGBSL"}, .code = 13, .gglen = 19},
    {.names = {"ITF6 NoCheck"},
     .code = 14,
     .gglen = 6,
     .ratio = 5,
     .nCheck = 1,
     .chSpace = 0,
     .fontAbove = F::DefFont},
    {.names = {"M&S Shoe"}, .code = 15, .gglen = 10, .variation = 1},
    {.names = {"M&S Shoe O"}, .code = 15, .gglen = 10, .variation = 0},
    {.names = {"M&S T&B"}, .code = 15, .gglen = 10, .variation = 3},
    {.names = {"M&S T&B O"}, .code = 15, .gglen = 10, .variation = 2},
    {.names = {"MS 7A"}, .code = 16, .variant = 0, .gglen = 7, .insetAdd = 2},
    {.names = {"MS 7B"}, .code = 16, .variant = 1, .gglen = 7, .insetAdd = 2},
    {.names = {"MS 7C"}, .code = 16, .variant = 3, .gglen = 7, .insetAdd = 2},
    {.names = {"Laetus"}, .code = 17, .variant = 0, .gglen = 7},
    {.names = {"Laetus Standard"}, .code = 17, .variant = 0, .gglen = 7},
    // Codes 19 to 26.
    {.names = {"Code 11"}, .code = 19, .gglen = 0},
    {.names = {"PLESSEY NC"}, .code = 20, .gglen = 0, .nCheck = 1},
    {.names = {"PLESSEY"}, .code = 20, .gglen = 0, .nCheck = 0},
    {.names = {"2 OF 5 A"}, .code = 21, .variant = 0, .gglen = 0},
    {.names = {"2 OF 5 B"}, .code = 21, .variant = 1, .gglen = 0},
    {.names = {"2 OF 5 Matrix"}, .code = 21, .variant = 2, .gglen = 0},
    {.names = {"DUN 16"}, .code = 23, .variant = 0, .gglen = 15, .ratio = 5, .nCheck = 0, .chSpace = 0},
    {.names = {"ITF Ethel Austin"},
     .code = 24,
     .variant = 0,
     .gglen = 10,
     .ratio = 5,
     .nCheck = 1,
     .chSpace = 0},
    {.names = {"MotherCare 13"}, .code = 25, .variant = 0, .gglen = 12, .shown = "MC"},
    {.names = {"MotherCare"}, .code = 25, .variant = 0, .gglen = 12, .shown = "MC"},
    {.names = {"MC"}, .code = 25, .variant = 0, .gglen = 12},
    {.names = {"MCare"}, .code = 25, .variant = 0, .gglen = 12},
    {.names = {"Plus Code"}, .code = 26, .variant = 0, .gglen = 12},
    // Codes 28 to 36.
    {.names = {"Code 93 NC"}, .code = 28, .gglen = 0, .nCheck = 1},
    {.names = {"Code 93"}, .code = 28, .gglen = 0, .nCheck = 0},
    {.names = {"Royal Mail"}, .code = 30, .variant = 0, .gglen = 0},
    {.names = {"KIX"}, .code = 30, .variant = 1, .gglen = 0},
    {.names = {"ZIP 4+"}, .code = 31, .variant = 0, .gglen = 0},
    {.names = {"FIM"}, .code = 32, .variant = 0, .gglen = 1},
    {.names = {"MSI NC"}, .code = 35, .gglen = 0, .nCheck = 1},
    {.names = {"MSI"}, .code = 35, .gglen = 0, .nCheck = 0},
    {.names = {"Belg MSI"},
     .code = 35,
     .variant = 1,
     .gglen = 6,
     .nCheck = 0,
     .textSize = 12,
     .fontBelow = F::Helvetica,
     .shown = "Belgium MSI"},
    {.names = {"Telepen"}, .code = 36, .variant = 0, .gglen = 0, .nCheck = 0},
    // Code 37: GS1 DataBar.
    {.names = {"Databar 14"}, .code = 37, .variant = 0, .gglen = 0, .textSize = 9},
    {.names = {"DataBar 14 Truncated"}, .code = 37, .variant = 1, .gglen = 0, .textSize = 9},
    {.names = {"DataBar Limited"}, .code = 37, .variant = 4, .gglen = 0, .textSize = 9},
    {.names = {"DataBar Expanded"}, .code = 37, .variant = 5, .gglen = 0, .textSize = 9},
    {.names = {"DataBar 14 Stacked"}, .code = 37, .variant = 2, .gglen = 0, .human = 0, .textSize = 9},
    {.names = {"Databar 14 Stacked Omnidirectional"},
     .code = 37,
     .variant = 3,
     .gglen = 0,
     .human = 0,
     .textSize = 9},
    {.names = {"GS1 Databar Coupon Code"},
     .code = 37,
     .variant = 7,
     .gglen = 0,
     .textSize = 10,
     .addOn = "8"},
    // Two-dimensional types.
    {.names = {"CIPDatamaxtrix"},
     .code = 38,
     .variant = 3,
     .gglen = 0,
     .nCheck = 1,
     .fontBelow = F::Helvetica,
     .shown = "CIPDatamatrix"},
    {.names = {"DataMatrix"}, .code = 38, .variant = 0, .gglen = 0, .textSize = 7},
    {.names = {"GS1 DataMatrix"}, .code = 38, .variant = 2, .gglen = 0, .textSize = 7},
    {.names = {"QRCode"}, .code = 40, .variant = 0, .gglen = 0, .textSize = 7},
    {.names = {"Aztec"}, .code = 43, .variant = 0, .gglen = 0, .textSize = 7},
    {.names = {"Code One"}, .code = 44, .variant = 0, .gglen = 0, .textSize = 7},
};

// Writes the font a row asks for into one of the font fields of ds. The default font is looked up
// in ds when the name is applied, so such a row follows whatever default is set at that moment,
// while the other choices are fixed names.
void setFont(PString& font, ScriptFont which) {
    switch (which) {
        // Leaves the field alone, which has a different effect for the two callers' fields:
        // fontBelow has just been set to the default font by parseCodeType, while fontAbove has no
        // reset and keeps the font of the design before.
        case F::Keep:
            return;
        case F::Helvetica:
            pstrSet(font, "Helvetica");
            return;
        case F::HelveticaBold:
            pstrSet(font, "Helvetica-Bold");
            return;
        case F::OCRA:
            pstrSet(font, "OCRA");
            return;
        case F::DefFont:
            // Copies the whole buffer, not just the text in it: font is a reference, so sizeof
            // gives the size of the field itself. Both fields must keep the same type for this to
            // hold.
            std::memcpy(font, ds.defFont, sizeof font);
            return;
    }
}

// Overlays one setting of a row. The marker is INT32_MIN, so 0 and negative numbers remain real
// values: ITF writes 0 into nCheck, while LOGMARS, which names no nCheck, leaves it as it was. The
// reference binds only to std::int32_t fields, so a ds field of another width cannot be passed
// here.
void setIf(std::int32_t& variable, std::int32_t value) {
    if (value != kKeep) variable = value;
}

}  // namespace

// The span views the constant table, which lives as long as the program, so callers may hold on to
// it and to pointers into it.
std::span<const ScriptCodeType> scriptCodeTypes() {
    return kRows;
}

// Linear search in which the first match wins, so a name repeated in a later row would never be
// reached. Case counts: "Databar 14" is found and "DataBar 14" is not. Aliases share a row, so
// "UPC 12" and "GS1 12" both give code 10, variant 0, length 11. The result points into the table
// and is not to be freed.
const ScriptCodeType* findScriptCodeType(std::string_view name) {
    // Rows fill only the name slots they need and the rest stay nullptr. The null test has to come
    // before the comparison, because building a string_view from a null pointer is undefined.
    for (const ScriptCodeType& row : kRows)
        for (const char* n : row.names)
            if (n != nullptr && name == n) return &row;
    return nullptr;
}

void insertTEF(std::string_view name) {
    // 255 is the room in the buffer with the terminator counted, hence the limit of 254 bytes for
    // the name.
    copyText({ds.TeF, 255}, name);
}

// The resets must come before the row, since they supply the values for whatever the row leaves
// out. For "Zerana", flushBars goes to 1 and then 0, strip_extra to 0 and then 1, fontBelow to the
// default font and then Helvetica-Bold, and non_light stays at the 0 of the reset. The name is
// read again at the very end, so it must not view a ds field that is overwritten on the way.
void parseCodeType(std::string_view name) {
    // Rows rely on this 0: "EAN 13 No Arrow" differs from "EAN 13" only by not setting nonLight.
    ds.non_light = 0;
    std::memcpy(ds.fontBelow, ds.defFont, sizeof ds.fontBelow);
    ds.strip_extra = 0;
    // Bars are flush unless a row says otherwise; just Zerana and Debenhams set 0.
    ds.flushBars = 1;
    // No row uses -1, so it marks a type without a ratio of its own. Zero could not serve, because
    // "ITF NC 2.0" sets ratio 0.
    ds.ratio = -1;
    // Rows have no column for this field, so it is 0 after every name, known or not.
    ds.smallFirstChar = 0;
    ds.gglen = 0;
    // Only the type's own text size is cleared. customTeSize is not, so a name without a text size
    // keeps the size in use, and typeTextSize 0 tells that the type asked for none.
    ds.typeTextSize = 0;
    ds.typeInset = 0;

    const ScriptCodeType* row = findScriptCodeType(name);
    // An unknown name stops here with the resets done: gglen is 0 and ratio -1, but code,
    // variation1 and the display name TeF still belong to the design before.
    if (row == nullptr) return;
    // Code and length are written without the kKeep test, as their columns default to 0 and have
    // no "keep" state. A row that left out its code would become code 0, EAN-13.
    ds.code = row->code;
    ds.gglen = row->gglen;
    setIf(ds.variation1, row->variant);
    // Set only by the four shoe-label rows of code 15, with values 0 to 3.
    setIf(ds.variation, row->variation);
    setIf(ds.ratio, row->ratio);
    // The value does not read the same way across types: the NC names of codes 4, 20, 28 and 35
    // set 1, whereas "Code 39 NC" sets 0 and "Code 39" sets 1. Check the neighbouring rows of the
    // same code before adding one.
    setIf(ds.nCheck, row->nCheck);
    setIf(ds.chSpace, row->chSpace);
    setIf(ds.non_light, row->nonLight);
    // Rows only ever set 0 here (IKEA and the two stacked DataBar types); under other names the
    // current choice stands.
    setIf(ds.human, row->human);
    setIf(ds.flushBars, row->flushBars);
    setIf(ds.strip_extra, row->stripExtra);
    // One column feeds two fields: customTeSize is the size in use, typeTextSize the record that
    // it came from the type.
    setIf(ds.customTeSize, row->textSize);
    setIf(ds.typeTextSize, row->textSize);
    setFont(ds.fontBelow, row->fontBelow);
    setFont(ds.fontAbove, row->fontAbove);
    // The inset is added to the present amount rather than replacing it, and typeInset holds the
    // type's share alone. With "Lwood" an insetAmount of 3 becomes 5 and typeInset 2. Each call
    // adds again.
    ds.insetAmount += row->insetAdd;
    ds.typeInset = row->insetAdd;
    // Only the coupon code row brings an add-on, "8", which makes both lengths 1. Other names
    // leave the add-on and its lengths untouched.
    if (row->addOn != nullptr) {
        copyText(ds.chAddCode, row->addOn);
        // Measured on the copied text rather than on the row, so the lengths agree with what the
        // buffer really holds.
        ds.len2 = ds.len22 = static_cast<std::int64_t>(std::strlen(ds.chAddCode));
    }
    // Without a shown text the display name is the alias the caller used, not the row's first
    // name: "GS1 13" stays "GS1 13", while "PZN7" is displayed as "PZN".
    insertTEF(row->shown != nullptr ? std::string_view(row->shown) : name);
}

}  // namespace ludmark
