/*
 * Defines the verifier's one working record, its two resets, and the helpers that read its element
 * arrays and convert lengths. The full reset closes the report stream and replaces the record; the
 * run reset clears fields in place and leaves the stream open.
 */
#include "verify/verifier_state.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "symbology/core/design_state.h"
#include "symbology/core/glyph_string.h"

namespace ludmark {

VerifierState vs;

void resetVerifierState() {
    // Closed before the assignment below nulls logRef; the log writer takes that null as an
    // abandoned report and removes its unfinished file.
    if (vs.logRef != nullptr) std::fclose(vs.logRef);
    // The record is large (the element arrays); build the fresh one on the heap.
    const auto fresh = std::make_unique<VerifierState>();
    vs = *fresh;
}

void resetVerifierRun() {
    std::FILE* log = vs.logRef;
    // Cleared to the full size: a shorter symbol must not find an earlier run's widths after its
    // last element.
    std::memset(vs.barWidths, 0, sizeof vs.barWidths);
    std::memset(vs.barCode, 0, sizeof vs.barCode);
    std::memset(vs.barEdge, 0, sizeof vs.barEdge);
    std::memset(vs.barCorrects, 0, sizeof vs.barCorrects);
    std::memset(vs.barDeviances, 0, sizeof vs.barDeviances);
    std::memset(vs.codeSets, 0, sizeof vs.codeSets);
    std::memset(vs.codeRecon, 0, sizeof vs.codeRecon);
    std::memset(vs.eboxl, 0, sizeof vs.eboxl);
    std::memset(vs.eboxt, 0, sizeof vs.eboxt);
    std::memset(vs.declaredData, 0, sizeof vs.declaredData);
    vs.declared = 0;
    std::memset(vs.declaredType, 0, sizeof vs.declaredType);
    vs.declaredSize = 0.0;
    vs.declaredScale = 0.0;
    vs.sizeNamed = kNoSizeNamed;
    std::memset(vs.declaredSizeText, 0, sizeof vs.declaredSizeText);
    vs.sizedAt = 0.0;
    vs.offSize = false;
    vs.current = 0;
    vs.numwidths = -1;
    vs.unit = 0.0;
    vs.residualReduction = 0;
    vs.addOn = 0;
    vs.smlen2 = 0;
    vs.tscale = 0.0;
    vs.avbla = 0;
    vs.isPattern = 0;
    vs.pluginmode = 0;
    vs.ebox = 0;
    vs.logRef = log;

    ds.chMainCode3[0] = 0;
}

std::int64_t elementAt(const std::int64_t (&array)[kWidthSlots], std::int64_t i) {
    return i >= 0 && i < static_cast<std::int64_t>(kWidthSlots) ? array[i] : 0;
}

std::int64_t pointsToUnits(double points) {
    // 1 point gives 35277.7777, rounded below to 35278 units; a NaN compares false with 0 and
    // takes the positive limit.
    const double units = points * kMetresPerPoint * 1e8;
    // Beyond a kilometre nothing is a barcode; keep the conversion defined.
    if (!std::isfinite(units) || std::fabs(units) > 1e15)
        return units < 0 ? -1000000000000000 : 1000000000000000;
    return std::llround(units);
}

}  // namespace ludmark
