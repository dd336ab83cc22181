#include "verify/verification_run.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "dispatch/dispatcher.h"
#include "shell/text_buffer.h"
#include "symbology/core/catalogue.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"
#include "symbology/core/export_kinds.h"
#include "symbology/core/glyph_string.h"
#include "verify/classify.h"
#include "verify/decoders.h"
#include "verify/measure.h"
#include "verify/quiet_builds.h"
#include "verify/report.h"
#include "verify/services.h"
#include "verify/verifier_log.h"
#include "verify/verifier_state.h"

namespace ludmark {

namespace {

VerifierServices defaultServices;

// Puts the design of before the run back, keeping what the run built.
void restoreDesign(DesignState& before) {
    before.inerror = ds.inerror;
    std::memcpy(before.chMainCode3, ds.chMainCode3, sizeof ds.chMainCode3);
    ds = before;
}

// The add-on digits after the blank of the read text into the add-on
// field, the main data without them; no add-on read, no add-on text.
void takeAddOnFromReading() {
    ds.chAddCode[0] = ds.chAddCode2[0] = 0;
    ds.len2 = ds.len22 = 0;
    const auto n = static_cast<std::size_t>(
        std::clamp<std::int64_t>(ds.len1, 0, static_cast<std::int64_t>(kMainCodeSize) - 1));
    const std::string_view read(ds.chMainCode, n);
    const std::size_t blank = read.find(' ');
    if (vs.addOn == 0 || blank == std::string_view::npos) return;
    const std::string_view addOn = read.substr(blank + 1);
    copyText(ds.chAddCode, addOn);
    copyText(ds.chAddCode2, addOn);
    ds.len2 = ds.len22 = static_cast<std::int64_t>(textOf(ds.chAddCode).size());
    ds.len1 = ds.len11 = static_cast<std::int64_t>(blank);
    ds.chMainCode[blank] = 0;
    ds.chMainCode2[std::min(blank, kMainCodeSize - 1)] = 0;
}

// A Code 128 symbol whose code sets, or whose leading FNC1, the decoded text
// does not carry (sets that escapes chose, data after FNC1 that is no
// element string, a symbol made by an earlier release that chose other
// sets) is not made again from that text: when the symbol does not fit the
// rebuild, it is measured against the first other form of the characters
// read that fits it better.  A symbol that fits keeps its rebuild.
void rebuildCode128AsRead(std::unique_ptr<GlyphSymbol>& symbol) {
    std::int64_t best = largestDeviation();
    if (best <= barTolerance / 100) return;
    const auto keep = std::make_unique<DesignState>(ds);
    std::unique_ptr<GlyphSymbol> chosen;
    for (const RebuildForm& form : code128RebuildForms()) {
        ds = *keep;
        ds.code = form.code;
        ds.variation1 = form.variation;
        copyText(ds.chMainCode, form.data);
        copyText(ds.chMainCode2, form.data);
        ds.len1 = ds.len11 = static_cast<std::int64_t>(textOf(ds.chMainCode).size());
        auto trial = std::make_unique<GlyphSymbol>();
        if (LUDmark(*trial) != 0 || trial->cu_len == 0) continue;
        IdealWidths(*trial);
        if (const std::int64_t d = largestDeviation(); d < best) {
            best = d;
            chosen = std::move(trial);
        }
    }
    // The design as the decoded text left it: the report names the type read.
    ds = *keep;
    if (chosen) symbol = std::move(chosen);
    IdealWidths(*symbol);
}

// A Codabar symbol that the plain form does not build again as read: one
// longer than the plain form takes typed (254 characters, its start and stop
// among them).  The library forms add a check digit, a start and a stop to
// the digits typed, so their longest data makes a symbol three characters
// longer.  It is rebuilt from its digits in the form whose frame it carries
// and whose check digit it fits best; one no form builds keeps the rebuild
// it had (none: it FAILs).
void rebuildCodabarFromDigits(std::unique_ptr<GlyphSymbol>& symbol) {
    struct LibraryForm {
        std::int32_t variation;
        char start, stop;
    };
    // The plain form without a check digit of its own is the Dynix library form.
    static constexpr LibraryForm kForms[] = {{CodabarVariation::kPlain, 'A', 'B'},
                                             {CodabarVariation::kAmeritechMod10, 'A', 'B'},
                                             {CodabarVariation::kMsiMod10, 'B', 'A'}};
    const std::string read(textOf(ds.chMainCode));
    // A start, the digits, the check digit and a stop.
    if (read.size() < 4 || !std::all_of(read.begin() + 1, read.end() - 1, [](char c) { return isDigit(c); }))
        return;
    const std::string digits = read.substr(1, read.size() - 3);
    const auto keep = std::make_unique<DesignState>(ds);
    std::unique_ptr<GlyphSymbol> chosen;
    std::int64_t best = 0;
    for (const LibraryForm& form : kForms) {
        if (read.front() != form.start || read.back() != form.stop) continue;
        ds = *keep;
        ds.variation1 = form.variation;
        ds.nCheck = 0;
        copyText(ds.chMainCode, digits);
        copyText(ds.chMainCode2, digits);
        ds.len1 = ds.len11 = static_cast<std::int64_t>(digits.size());
        auto trial = std::make_unique<GlyphSymbol>();
        if (LUDmark(*trial) != 0 || trial->cu_len == 0) continue;
        IdealWidths(*trial);
        if (const std::int64_t d = largestDeviation(); !chosen || d < best) {
            best = d;
            chosen = std::move(trial);
        }
    }
    // The design as the reading left it: the report names what was read.
    ds = *keep;
    if (chosen) symbol = std::move(chosen);
    IdealWidths(*symbol);
}

}  // namespace

VerifierServices& verifierServices() {
    VerifierServices* installed = verifyServices().verifierServices;
    return installed != nullptr ? *installed : defaultServices;
}

void verificationFrame(const std::function<void()>& read) {
    auto before = std::make_unique<DesignState>(ds);
    // Every run starts from the built-in design: what is read, measured and
    // graded comes from the file alone, never from the design the user holds
    // (its bar-width reduction, size, code type, add-on or text settings).
    // Only values, no fields: the windows show the design as it was.
    resetDesignStateToStartValues();
    ResetBarcodeDefaults();
    ds.inVer = before->inVer;
    resetVerifierRun();
    read();
    closeVerifierLog();
    restoreDesign(*before);
}

void VerifyPaths(std::int32_t barCount) {
    // Every build from here on is the verifier's own, the rebuild too.
    const QuietBuilds quiet;
    const std::int32_t tool = ds.tool;
    ds.tool = ExportKind::kGlyphText;
    openVerifierLog();
    ds.chMainCode[0] = 0;
    ds.len1 = 0;
    if (CountBarsPaths(barCount) != 0) {
        logText("Paths are not a barcode");
    } else {
        // The ideal widths are drawn at the size the file was made at, where
        // its options comment names one: a size with a fraction is measured
        // against itself, and a symbol drawn at another size than its file
        // names is not what it says.
        if (const std::int32_t made = declaredCodeType(); vs.declaredSize > 0.0 && made >= 0)
            vs.declaredScale = vs.declaredSize / 100.0 * codeType(made).moduleFactor;
        OutputSymbolLength(1);
        // The check characters that were read are in the data: the rebuild
        // adds none of its own.
        ds.nCheck = isOneOf(ds.code, {CodeType::kItf, CodeType::kCode39, CodeType::kCodabar}) ? 1 : 0;
        ds.background = 0;
        // The read text of a symbol with an add-on holds the add-on after a
        // blank: the rebuild takes it from there, and only from there (never
        // from the design), and the main data is the number as read.
        takeAddOnFromReading();
        // The ideal widths are those of the plain bar glyphs.
        ds.BW = 0;
        // The run's own symbol: the design's last build (the preview's) stays as it is.
        auto symbol = std::make_unique<GlyphSymbol>();
        const bool built = LUDmark(*symbol) == 0 && symbol->cu_len > 0;
        IdealWidths(*symbol);
        if (isOneOf(ds.code, {CodeType::kCode128, CodeType::kGs1128})) rebuildCode128AsRead(symbol);
        if (!built && ds.code == CodeType::kCodabar) rebuildCodabarFromDigits(symbol);
        // A small EAN draws the EAN-8 digits 1, 2, 7 and 8 on whole modules,
        // where EAN-8 draws them 30 um narrow: of the two, the symbol is
        // measured against the one it fits.
        if (ds.code == CodeType::kEan8) {
            const std::int64_t asEan8 = largestDeviation();
            const auto keep = std::make_unique<DesignState>(ds);
            ds.code = CodeType::kSmallEan;
            ds.len1 = ds.len11 = std::min<std::int64_t>(ds.len1, 7);
            ds.chMainCode[ds.len1] = 0;
            auto small = std::make_unique<GlyphSymbol>();
            bool smallFits = false;
            if (LUDmark(*small) == 0 && small->cu_len > 0) {
                IdealWidths(*small);
                smallFits = largestDeviation() < asEan8;
            }
            ds = *keep;
            if (!smallFits) IdealWidths(*symbol);
        }
        ds.background = 0;
        CalculateDeviations();
        CheckInSpec();
        OutputSizeNote();
        if (vs.isPattern == 1) {
            logText("Pattern fill detected, we cannot verify the barcode colour.\r");
            vs.isPattern = 0;
        }
        OutDataBars2(nullptr, 1);
        OutDataBars2(nullptr, 0);
    }
    closeVerifierLog();
    ds.tool = tool;
}

}  // namespace ludmark
