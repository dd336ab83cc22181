#include "verify/verification_run.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "dispatch/dispatcher.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"
#include "symbology/core/export_kinds.h"
#include "symbology/core/glyph_string.h"
#include "verify/classify.h"
#include "verify/measure.h"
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

}  // namespace

VerifierServices& verifierServices() {
    VerifierServices* installed = verifyServices().verifierServices;
    return installed != nullptr ? *installed : defaultServices;
}

void verificationFrame(const std::function<void()>& read) {
    auto before = std::make_unique<DesignState>(ds);
    resetVerifierRun();
    read();
    closeVerifierLog();
    restoreDesign(*before);
}

void VerifyPaths(std::int32_t barCount) {
    const std::int32_t tool = ds.tool;
    ds.tool = ExportKind::kGlyphText;
    openVerifierLog();
    ds.chMainCode[0] = 0;
    ds.len1 = 0;
    if (CountBarsPaths(barCount) != 0) {
        logText("Paths are not a barcode");
    } else {
        OutputSymbolLength(1);
        // The check characters that were read are in the data: the rebuild
        // adds none of its own.
        ds.nCheck = isOneOf(ds.code, {CodeType::kItf, CodeType::kCode39, CodeType::kCodabar}) ? 1 : 0;
        ds.background = 0;
        // The read text of a symbol with an add-on holds the add-on after a
        // blank; the rebuild takes it from the add-on field, and the main
        // data is the number and its check digit as read.
        if (ds.len2 > 0) {
            const auto n = static_cast<std::size_t>(
                std::clamp<std::int64_t>(ds.len1, 0, static_cast<std::int64_t>(kMainCodeSize) - 1));
            if (const void* blank = std::memchr(ds.chMainCode, ' ', n); blank != nullptr) {
                ds.len1 = static_cast<const char*>(blank) - ds.chMainCode;
                ds.chMainCode[ds.len1] = 0;
            }
        }
        // The ideal widths are those of the plain bar glyphs.
        ds.BW = 0;
        // An add-on text of the design is none of the symbol read.
        if (!takesAddOnText(ds.code, ds.variation1)) ds.chAddCode[0] = ds.chAddCode2[0] = 0;
        // The run's own symbol: the design's last build (the preview's) stays as it is.
        const auto symbol = std::make_unique<GlyphSymbol>();
        LUDmark(*symbol);
        ds.background = 0;
        MeasureCorrects(*symbol);
        CheckInSpec();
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
