#include "app/make_handler.h"

#include <cstring>
#include <optional>
#include <string>

#include "dispatch/dispatcher.h"
#include "dispatch/typed_check.h"
#include "production/import_run.h"
#include "production/make_event.h"
#include "production/make_limits.h"
#include "production/script_names.h"
#include "production/serial.h"
#include "shell/text_buffer.h"
#include "shell/toolbox.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"
#include "symbology/core/label_store.h"
#include "symbology/linear/upc.h"

namespace ludmark {

namespace {

// The design variables a make event leaves as it found them.
struct SavedDesign {
    std::int32_t showDia = ds.showDia, code = ds.code, mode = ds.mode;
    double Siz = ds.Siz, Hei = ds.Hei;
    std::int32_t BW = ds.BW, fileDia = ds.fileDia, ill = ds.ill, tool = ds.tool, outToFile = ds.outToFile;
    std::int32_t lMode = ds.lMode, magenta2 = ds.magenta2, black2 = ds.black2, yellow2 = ds.yellow2,
                 cyan2 = ds.cyan2;
    double cuHei = ds.cuHei;
    std::int32_t variation1 = ds.variation1, variation = ds.variation, ratio = ds.ratio, chSpace = ds.chSpace;
    std::int32_t end_bars = ds.end_bars, transpar_ent = ds.transpar_ent, flushBars = ds.flushBars,
                 para = ds.para;
    std::int32_t human = ds.human;
    double line = ds.line;
    std::int32_t Hgauge = ds.Hgauge, AboveHu = ds.AboveHu, insetAmount = ds.insetAmount,
                 extraMargin = ds.extraMargin, textAsFont = ds.textAsFont, non_drawn = ds.non_drawn;
    // TeF is kept whole: a custom code type's name can be longer than 39 bytes.
    char TeF[kTextSize];
    char typeChosen[kTextSize];
    PString fontAbove;
    PString defFont;

    SavedDesign() {
        std::memcpy(TeF, ds.TeF, sizeof TeF);
        std::memcpy(typeChosen, ds.typeChosen, sizeof typeChosen);
        std::memcpy(fontAbove, ds.fontAbove, sizeof fontAbove);
        std::memcpy(defFont, ds.defFont, sizeof defFont);
    }

    void restore() const {
        std::memcpy(ds.TeF, TeF, sizeof TeF);
        std::memcpy(ds.typeChosen, typeChosen, sizeof typeChosen);
        std::memcpy(ds.fontAbove, fontAbove, sizeof fontAbove);
        std::memcpy(ds.defFont, defFont, sizeof defFont);
        ds.showDia = showDia, ds.code = code, ds.mode = mode, ds.Siz = Siz, ds.Hei = Hei, ds.BW = BW;
        ds.fileDia = fileDia, ds.ill = ill, ds.tool = tool, ds.outToFile = outToFile, ds.lMode = lMode;
        ds.magenta2 = magenta2, ds.black2 = black2, ds.yellow2 = yellow2, ds.cyan2 = cyan2, ds.cuHei = cuHei;
        ds.variation1 = variation1, ds.variation = variation, ds.ratio = ratio, ds.chSpace = chSpace;
        ds.end_bars = end_bars, ds.transpar_ent = transpar_ent, ds.flushBars = flushBars, ds.para = para;
        ds.human = human, ds.line = line, ds.Hgauge = Hgauge, ds.AboveHu = AboveHu;
        ds.insetAmount = insetAmount, ds.extraMargin = extraMargin, ds.textAsFont = textAsFont;
        ds.non_drawn = non_drawn;
    }
};

// Whether the event gives the code data.
bool hasData(const MakeEvent& event) {
    for (const MakeRecord& record : event.parameters)
        for (const MakeProperty& p : record)
            if (p.key == "pnam") return true;
    return false;
}

// Whether the event gives an add-on (or option) text: 'padd', or a 'pnam'
// with a bare '|'.
bool givesAddOn(const MakeEvent& event) {
    for (const MakeRecord& record : event.parameters)
        for (const MakeProperty& p : record)
            if (p.key == kAddOnKey || (p.key == "pnam" && splitData(p.value).addOn)) return true;
    return false;
}

// The add-on (or option) text the event gives: its first 'padd', or the
// text after the bare '|' of its first 'pnam' that has one.
std::optional<std::string> eventAddOn(const MakeEvent& event) {
    for (const MakeRecord& record : event.parameters)
        for (const MakeProperty& p : record) {
            if (p.key == kAddOnKey) return p.value;
            if (p.key == "pnam")
                if (const auto addOn = splitData(p.value).addOn) return std::string(*addOn);
        }
    return std::nullopt;
}

// The text size the event's options set: the first option list that sets
// one (the one applied last), as it sets it.
std::optional<std::int32_t> eventTextSize(const MakeEvent& event) {
    for (const MakeRecord& record : event.parameters)
        for (const MakeProperty& p : record)
            if (p.key == "bOpt" && p.value.size() <= kPropertyValueMax)
                if (const auto size = optionTextSize(p.value)) return size;
    return std::nullopt;
}

// The code-type name the event chose, as the user wrote it: the first 'type'
// or 'PBTK' (the first of a key wins), when it names a type; else empty.
std::string chosenTypeName(const MakeEvent& event) {
    for (const MakeRecord& record : event.parameters)
        for (const MakeProperty& p : record)
            if ((p.key == "type" || p.key == "PBTK") && p.value.size() <= kPropertyValueMax)
                return findScriptCodeType(p.value) != nullptr ? p.value : std::string();
    return {};
}

}  // namespace

void handleMakeEvent(const MakeEvent& event, RunReport* report) {
    const SavedDesign saved;
    // Data refused before the build: told, counted, and the design put back.
    const auto refuse = [&](const std::string& refusal) {
        showText(refusal);
        if (report != nullptr) ++report->refused;
        ps.externalImport.countPlusOne = 0;
        saved.restore();
    };

    ds.black2 = 100;
    ds.cyan2 = ds.magenta2 = ds.yellow2 = 0;
    ds.lMode = 0;
    ds.insetAmount = 0;
    ds.extraMargin = 0;
    ds.customTeSize = 0;
    ds.background = 0;
    std::memcpy(ds.fontBelow, ds.barFont, sizeof ds.fontBelow);
    std::memset(ds.tempstr, 0, sizeof ds.tempstr);
    ds.labelBack.field[kSheetLabelWidth] = 0;

    ConvertDescription(event);
    // Messages name the type as chosen ("PZN7"), file names by its display
    // name ("PZN").
    copyText(ds.typeChosen, chosenTypeName(event));
    // A code type's own option text (the coupon's segments a row) is a
    // default: the one the event gives wins, in whichever order they came.
    if (const auto addOn = eventAddOn(event)) SetProperty(kAddOnKey, *addOn);
    // So is a code type's own text size (Next's 10 points): the FSize= the
    // options give wins, or a text size a refusal named could not be taken.
    // A size typed is drawn at its points, the type's own among them: it is
    // held as one set by hand.
    if (const auto size = eventTextSize(event)) {
        ds.customTeSize = *size;
        ds.typeTextSize = 0;
    }

    // The font option leaves its name in tempstr (a PString).
    if (ds.tempstr[0] != 0) std::memcpy(ds.fontBelow, ds.tempstr, sizeof ds.fontBelow);
    ds.showDia = 1;
    ds.mode = 10;
    // An add-on left from an earlier design is no text of this event: a type
    // that reads none would be refused for it.
    if (!givesAddOn(event) && !takesAddOnText(ds.code, ds.variation1)) {
        ds.chAddCode[0] = ds.chAddCode2[0] = 0;
        ds.len2 = ds.len22 = 0;
    }
    // One code is made of the data the event gives.  Without any, a saved
    // design's data is none either (its display copy, which names and writes
    // the file, was never saved): refused as no data, exit 1, as from the
    // built-in defaults, never built and then lost as an unwritten file.
    if (!hasData(event) && ds.background == 0) {
        ds.chMainCode[0] = ds.chMainCode2[0] = 0;
        ds.len1 = ds.len11 = 0;
    }
    // The data as the windows take it: the separators the code type drops
    // (blanks and hyphens of the digit types, of numeric Telepen) go before
    // any length or character check sees them (ISBN and ITF show them in the
    // display copy).
    if (hasData(event))
        Gettw(ds.chMainCode2, static_cast<std::int64_t>(std::strlen(ds.chMainCode2)), ds.chAddCode,
              static_cast<std::int64_t>(std::strlen(ds.chAddCode)));
    // A character the type cannot carry is named before any count is given
    // (a line end typed after the digits is no check digit).
    if (const std::string refusal = hasData(event)
                                        ? typedCharacterRefusal(typeNameAsChosen(codeType(ds.code).family),
                                                                ds.code, ds.variation1, textOf(ds.chMainCode))
                                        : std::string();
        !refusal.empty()) {
        refuse(refusal);
        return;
    }
    // Data longer than a fixed-length type takes would be cut away unseen:
    // refused with the type's length message, as the window refuses the key.
    if (const std::string refusal = hasData(event) ? typedLengthRefusal() : std::string(); !refusal.empty()) {
        refuse(refusal);
        return;
    }
    // Data one longer than the type's length ends in a typed check
    // character: refused when wrong, taken away when right, so that the code
    // is the one made without it.
    bool checkTaken = false;
    if (const std::string refusal = typedCheckRefusal(checkTaken); !refusal.empty()) {
        refuse(refusal);
        return;
    }
    // Shorter data is padded; data one longer that the build checks keeps
    // its typed check character for the build to compare.  Book numbers,
    // ISSNs and the Peacocks EAN 13 (its prefix goes in front of what is
    // typed) are never padded: a '0' in front makes another number.
    const bool prefixed = ds.code == CodeType::kEan13 && ds.variation1 == Ean13Variation::kPeacocks;
    const bool padded = ds.code != CodeType::kBook && ds.code != CodeType::kIssn && !prefixed;
    // No data is no number of zeros, nor are blanks alone (a pharmacode
    // keeps its blanks): the build refuses them.
    const std::size_t typed = std::strlen(ds.chMainCode);
    const bool blanksOnly = textOf(ds.chMainCode).find_first_not_of(' ') == std::string_view::npos;
    if (ds.gglen > 0 && !blanksOnly &&
        ((padded && typed <= static_cast<std::size_t>(ds.gglen)) || checkTaken)) {
        const std::string data(textOf(ds.chMainCode));
        SetToLength(ds.chMainCode, static_cast<std::int64_t>(data.size()), ds.gglen, kMainCodeSize);
        // The display copy keeps the separators ISBN and ITF show (cut to the
        // data's length it would lose digits); data that had to be filled up
        // is shown as it is encoded.
        if (textOf(ds.chMainCode) != data || textOf(ds.chMainCode2) == data)
            copyText(ds.chMainCode2, textOf(ds.chMainCode));
        // A UPC-E number filled up that has no UPC-E form is refused here,
        // where what was typed is still known: the build sees the UPC-A number.
        if (ds.code == CodeType::kUpcE && ds.variation1 == UpcEVariation::kPlain &&
            textOf(ds.chMainCode) != data)
            if (const std::string refusal =
                    upcERefusal(textOf(ds.chMainCode), data, typeNameAsChosen(codeType(ds.code).family));
                !refusal.empty()) {
                refuse(refusal);
                return;
            }
    }
    // One code: as Generate on the data page, no serial value or import
    // template may stand in for the event's data in the label item.
    if (ds.background == 0) {
        ds.serPos[0] = 0;
        ds.proMode = 0;
    }
    addNewCode();
    ds.len1 = static_cast<std::int64_t>(std::strlen(ds.chMainCode));
    ds.len11 = static_cast<std::int64_t>(std::strlen(ds.chMainCode2));
    setItemData(0, 4);

    processBarcodes(report);

    ps.externalImport.countPlusOne = 0;
    saved.restore();
}

}  // namespace ludmark
