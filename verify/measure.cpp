#include "verify/measure.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "render/glyph_drawing.h"
#include "shell/text_buffer.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"
#include "symbology/core/glyph_string.h"
#include "verify/report.h"
#include "verify/verifier_log.h"
#include "verify/verifier_state.h"

namespace ludmark {

namespace {

// Two measured elements and their nominal sum at 100 %, by code type.
struct SizingPair {
    std::int64_t first = 0;
    std::int64_t nominal = 0;  // micrometres; 0: no magnification is derived
};

SizingPair sizingPair(std::int32_t code) {
    using C = CodeType;
    // The EAN/UPC family and the Code 128 family: two modules of 330 um, at
    // the family's module factor (the Code 128 family draws its modules twice
    // as wide).
    if (isOneOf(code, {C::kEan13, C::kBook, C::kIssn, C::kEan8, C::kUpcA, C::kUpcE, C::kMs7, C::kCode128,
                       C::kGs1128, C::kMsBel, C::kMsShoe}))
        return {2, std::llround(660 * codeType(code).moduleFactor)};
    if (code == C::kItf) return {2, 2032};
    if (code == C::kCode39) return {3, 2032};
    if (code == C::kCodabar) {
        // Its first narrow bar and narrow space, 1016 um each.
        for (std::int64_t i = 1; i + 1 < vs.current && i < 40; i += 2)
            if (vs.barCode[i] == 1 && vs.barCode[i + 1] == 1) return {i, 2032};
    }
    return {};
}

// A box side: the first two coordinates when they differ, else the next two;
// whole micrometres, as millimetres.
double boxSide(const std::int64_t (&v)[6]) {
    const std::int64_t d = v[1] != v[0] ? v[1] - v[0] : v[2] - v[1];
    const std::int64_t microns = std::llround(static_cast<double>(d) * kMetresPerPoint);
    return static_cast<double>(microns * 100) / 100000.0;
}

// The width answered for a byte that is no bar or space (a character of
// text, the end of a row).
constexpr std::int32_t kNoElement = 111;
constexpr unsigned char kRowEnd = 13;

// The glyphs of the bar row as the drawing draws it: a small EAN's bar row,
// else the second row (the first row of a symbol with an add-on carries the
// add-on's digits as text in its place; every other first row is repeated
// by the second), or the first when the second holds no bar.
std::string drawnRow(const GlyphSymbol& symbol) {
    if (codeType(ds.code).shape == SymbolShape::kSmallEan) return smallEanBarRow(symbol);
    const auto end = static_cast<std::size_t>(std::max<std::int64_t>(0, symbol.cu_len));
    const std::string_view glyphs(reinterpret_cast<const char*>(symbol.chNum), end);
    const std::size_t first = glyphs.find(static_cast<char>(kRowEnd));
    std::string_view row = glyphs.substr(0, first);
    if (first != std::string_view::npos && first + 1 < glyphs.size()) {
        std::string_view second = glyphs.substr(first + 1);
        second = second.substr(0, second.find(static_cast<char>(kRowEnd)));
        for (const char c : second) {
            const std::int32_t w = charToWidth(static_cast<unsigned char>(c));
            if (w > 0 && w != kNoElement) return std::string(second);
        }
    }
    return std::string(row);
}

// The bars and spaces of the drawn row in order, bar first, as sums of
// their glyph widths (micrometres at 100 %); the light margin before the
// first bar is none of them.
std::vector<std::int64_t> drawnElements(const GlyphSymbol& symbol) {
    std::vector<std::int64_t> elements;
    for (const char c : drawnRow(symbol)) {
        const std::int32_t w = charToWidth(static_cast<unsigned char>(c));
        if (w == 0 || w == kNoElement) continue;
        const bool bar = w > 0;
        if (elements.empty() && !bar) continue;
        const bool barNext = elements.size() % 2 == 0;
        if (bar != barNext)
            elements.back() += bar ? w : -w;
        else
            elements.push_back(bar ? w : -w);
    }
    return elements;
}

// The glyph widths are micrometres at 100 % times the type's module factor.
std::int64_t idealWidth(std::int64_t sum, double percent) {
    return std::llround(static_cast<double>(sum) * 100.0 * percent / 100.0 * codeType(ds.code).moduleFactor);
}

}  // namespace

void OutputSymbolLength(std::int32_t divisor) {
    logText("\rSymbol length " + formatMillimetres(vs.smlen2) + " mm");
    if (vs.ebox == 1)
        logText("\rExternal Box Width " + formatSixDecimals(boxSide(vs.eboxl)) + " Height " +
                formatSixDecimals(boxSide(vs.eboxt)) + " mm");
    const SizingPair pair = sizingPair(ds.code);
    vs.sizedAt = 0.0;
    vs.offSize = false;
    if (pair.nominal > 0) {
        // In width units, hundredths of a micrometre: whole micrometres would
        // cut a size with a fraction short (100.5 % read as 100.45 %).
        const std::int64_t q = vs.barWidths[pair.first] + vs.barWidths[pair.first + 1];
        vs.tscale = static_cast<double>(q) / static_cast<double>(pair.nominal);
        // The report names the size the widths are measured against: the
        // file's, else the whole percent nearest the bars.  Each element is
        // read to the nearest width unit (a path list's to the whole
        // micrometre): where the two elements measure that size to within
        // it, it is the magnification read (100.25 %, not 100.248485 %);
        // else the bars measure another size, which the report says.
        const double readTo = vs.pluginmode == 1 ? 200.0 : 2.0;  // width units, the two elements
        const double against = idealPercent();
        vs.sizedAt = against;
        vs.offSize = std::fabs(against * static_cast<double>(pair.nominal) - static_cast<double>(q)) > readTo;
        if (!vs.offSize) vs.tscale = against;
    }
    using C = CodeType;
    if (isOneOf(ds.code, {C::kEan13, C::kBook, C::kIssn, C::kEan8, C::kItf, C::kCode128, C::kCode39,
                          C::kGs1128, C::kUpcA, C::kUpcE, C::kMsBel, C::kMsShoe, C::kMs7}) ||
        pair.nominal > 0)
        logText(
            "\rCode is Sized at " +
            formatSixDecimals((pair.nominal > 0 ? vs.sizedAt : vs.tscale) / (divisor != 0 ? divisor : 1)) +
            "%");
}

void OutputSizeNote() {
    if (vs.sizedAt <= 0.0 || (!vs.offSize && vs.sizeNamed != kSizeNotRead)) return;
    std::string why;
    if (vs.declaredScale > 0.0)
        why = "the size the file names";
    else if (vs.sizeNamed == kSizeNotRead)
        why = "the whole percent nearest, as the file's size \"" + std::string(textOf(vs.declaredSizeText)) +
              "\" cannot be read";
    else if (vs.sizeNamed == kSizeRead)
        why = "the whole percent nearest, as the file names no type this program gives";
    else
        why = "the whole percent nearest, as the file names no size";
    logText("The bars measure " + formatSixDecimals(vs.tscale) + "%; measured against " +
            formatSixDecimals(vs.sizedAt) + "%, " + why + ".\r");
}

double idealPercent() {
    // Beyond a thousandfold no ideal width means anything, and none may
    // overflow the sums.
    constexpr double kLargest = 100000.0;
    const double factor = codeType(ds.code).moduleFactor;
    if (vs.declaredScale > 0.0 && factor > 0.0) return std::min(vs.declaredScale * 100.0 / factor, kLargest);
    return std::clamp(std::round(vs.tscale), 0.0, kLargest);
}

void IdealWidths(const GlyphSymbol& symbol) {
    vs.barCorrects[0] = vs.barWidths[0];
    const double percent = idealPercent();
    const std::vector<std::int64_t> elements = drawnElements(symbol);
    for (std::int64_t i = 1; i <= vs.current && i < static_cast<std::int64_t>(kWidthSlots); ++i) {
        const auto k = static_cast<std::size_t>(i - 1);
        vs.barCorrects[i] = k < elements.size() ? idealWidth(elements[k], percent) : 0;
    }
}

std::vector<std::int64_t> drawnWidths(const GlyphSymbol& symbol) {
    std::vector<std::int64_t> widths = drawnElements(symbol);
    for (std::int64_t& width : widths) width = idealWidth(width, 100.0);
    return widths;
}

std::int64_t largestDeviation() {
    const std::int64_t reduction = 100 * static_cast<std::int64_t>(ds.BWidthRed);
    std::int64_t largest = 0;
    for (std::int64_t i = 1; i < vs.current && i < static_cast<std::int64_t>(kWidthSlots); ++i) {
        const std::int64_t ideal = vs.barCorrects[i] + (i % 2 == 1 ? -reduction : reduction);
        largest = std::max<std::int64_t>(largest, std::llabs(vs.barWidths[i] - ideal));
    }
    return largest;
}

void MeasureCorrects(const GlyphSymbol& symbol) {
    IdealWidths(symbol);
    CalculateDeviations();
}

void CalculateDeviations() {
    const std::int64_t reduction = 100 * static_cast<std::int64_t>(ds.BWidthRed);
    std::int64_t sum = 0, count = 0, largest = 0;
    for (std::int64_t i = 1; i <= vs.current && i < static_cast<std::int64_t>(kWidthSlots); ++i) {
        if (i % 2 == 1) {
            vs.barDeviances[i] = vs.barWidths[i] - (vs.barCorrects[i] - reduction);
            const std::int64_t a = std::llabs(vs.barDeviances[i]);
            sum += a;
            ++count;
            if (a > largest) largest = a;
        } else {
            vs.barDeviances[i] = vs.barWidths[i] - (vs.barCorrects[i] + reduction);
        }
    }
    vs.avbla = count > 0 ? sum / count : 0;
    logText("\rBWR Measured As   " + formatInt(ds.BWidthRed) + " microns");
    // Below the tolerance here, within it for the grade: a bar exactly 1 um
    // off gets the deviance lines and still passes.
    if (largest < barTolerance / 100)
        logText("\rMax Bar Deviance Within Specification\r");
    else
        logText("\rAverage Bar Deviance   " + formatMicrons(vs.avbla) + " microns\r\rMax Bar Deviance   " +
                formatMicrons(largest) + " microns\r");
}

void CheckInSpec() {
    bool fail = false;
    for (std::int64_t i = 1; i < vs.current && i < static_cast<std::int64_t>(kWidthSlots); ++i) {
        if (std::llabs(vs.barDeviances[i]) > barTolerance / 100) {
            fail = true;
            break;
        }
    }
    logText(fail ? "Out of readable specification - FAIL\r\r" : "Within readable specification - PASS\r\r");
}

}  // namespace ludmark
