#include "verify/classify.h"

#include <algorithm>
#include <set>

#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"
#include "verify/decoders.h"
#include "verify/verifier_state.h"

namespace ludmark {

namespace {

constexpr std::int64_t kSlots = static_cast<std::int64_t>(kWidthSlots);

std::int64_t w(std::int64_t i) {
    return elementAt(vs.barCode, i);
}
std::int64_t e(std::int64_t k) {
    return elementAt(vs.barCode, vs.current - k);
}

// Element i with the design's bar-width reduction taken back out: the
// reduction printed bars narrower and spaces wider by it (as the deviations
// expect), so a bar gets it back and a space gives it up.
std::int64_t adjusted(std::int64_t i) {
    const std::int64_t r = 100 * static_cast<std::int64_t>(ds.BWidthRed);
    const std::int64_t v = elementAt(vs.barWidths, i);
    return i % 2 == 1 ? v + r : v - r;
}

bool startsWith(std::initializer_list<std::int64_t> counts) {
    std::int64_t i = 1;
    for (std::int64_t c : counts)
        if (w(i++) != c) return false;
    return true;
}

bool endsWith(std::initializer_list<std::int64_t> counts) {
    std::int64_t k = 1;
    for (std::int64_t c : counts)
        if (e(k++) != c) return false;
    return true;
}

// (first + second) / half, plus 1 when the remainder exceeds a third of half.
std::int64_t ratioOf(std::int64_t sum, std::int64_t half) {
    return sum / half + (sum % half > half / 3 ? 1 : 0);
}

}  // namespace

int generateWidth(std::int32_t /*ignored*/, std::int32_t first, std::int32_t last) {
    const std::int64_t from = first < 0 ? 1 : first + 1;
    const std::int64_t to = std::min<std::int64_t>(last < 0 ? vs.current : last, kSlots - 2);
    if (from >= to) return 1;
    std::int64_t m = adjusted(from);
    for (std::int64_t i = from; i < to; ++i) m = std::min(m, adjusted(i));
    if (m <= 0) return 1;
    std::set<std::int64_t> classes;
    for (std::int64_t i = from; i < to; ++i) classes.insert(adjusted(i) / m);
    vs.numwidths = static_cast<std::int32_t>(classes.size());
    for (std::int64_t i = from; i <= to && i + 2 < kSlots; i += 2) {
        vs.barCode[i] = adjusted(i) / m;
        vs.barEdge[i] = (adjusted(i) + adjusted(i + 1)) / m;
        vs.barCode[i + 1] = adjusted(i + 1) / m;
        vs.barEdge[i + 1] = (adjusted(i + 1) + adjusted(i + 2)) / m;
    }
    if (vs.current >= 0 && vs.current + 1 < kSlots) vs.barCode[vs.current] = vs.barCode[vs.current + 1] = 0;
    return 0;
}

void reverseTheArrays() {
    if (vs.current < 3) return;
    std::reverse(vs.barWidths + 1, vs.barWidths + vs.current);
    generateWidth(-1, -1, -1);
}

void getCodeOrientation(std::int32_t n) {
    bool reverse = false;
    if ((vs.numwidths >= 3 && n == 46) || n == 37) {
        reverse = !startsWith({1, 1, 1});
    } else if (vs.numwidths >= 3 && (n == 30 || n == 22)) {
        // A symbol read from its right end begins with a right-half
        // character reversed, which reads as even parity.
        getEANnumEdge(0, n == 30 ? 1 : 2, 4, 0);
        reverse = vs.codeSets[0] != 'A';
    } else if (vs.numwidths >= 3 && n == 17) {
        reverse = false;
    } else if ((n - 4) % 5 == 0) {
        // ITF: the stop (wide bar, narrow space, narrow bar) at the start.
        reverse = vs.numwidths == 2 && endsWith({1, 1, 1, 1}) && w(1) == 1 && w(2) == 1 && w(3) >= 2;
    } else {
        // Code 128: the stop pattern read backwards at the start.
        reverse = vs.numwidths == 4 && endsWith({2, 1, 1}) && startsWith({2, 1, 1, 1, 3, 3, 2});
    }
    if (reverse) reverseTheArrays();
}

std::int32_t getcodetype(std::int32_t n) {
    ds.ratio = 0;
    const std::int32_t classes = vs.numwidths;
    switch (w(1)) {
        case 1:
            if (n == 23 && classes > 3 && w(2) == 1) {
                ds.variation1 = DataBarVariation::kOmnidirectional;
                return CodeType::kDataBar;
            }
            if (classes > 3 && w(2) == 1) {
                ds.variation1 = DataBarVariation::kExpanded;
                return CodeType::kDataBar;
            }
            if (classes == 3 && w(2) >= 2 && w(3) >= 2 && w(4) == 1 && e(4) == 1 && e(3) >= 2 && e(2) >= 2 &&
                e(1) == 1)
                return CodeType::kCode11;
            if (w(2) == 1 && w(3) == 1) {
                if (classes == 2 && w(4) == 1 && e(1) == 1 && e(2) == 1 && e(3) >= 2) return CodeType::kItf;
                if ((classes >= 3 && n == 30) || n == 46 || n == 37) return CodeType::kEan13;
                if (classes >= 3 && n == 22) return CodeType::kEan8;
                if (classes >= 3 && n == 17) return CodeType::kSickPharmacode;
                if (classes == 2 && startsWith({1, 1, 1, 1, 1, 1, 1, 1, 1, 1}) && w(11) >= 2)
                    return CodeType::kTelepen;
                return -1;
            }
            // The Code 39 start and stop character, its wide elements at 2.
            if (classes == 2 && w(1) == 1 && w(2) >= 2 && w(3) == 1 && w(4) == 1 && w(5) >= 2 && w(6) == 1 &&
                w(7) >= 2 && w(8) == 1 && w(9) == 1 && endsWith({1, 1}) && e(3) >= 2 && e(4) >= 1 &&
                e(5) == 2 && e(6) == 1 && e(7) == 1 && e(8) == 2 && e(9) == 1)
                return CodeType::kCode39;
            return -1;
        case 2:
            if (classes == 2 && w(2) == 1 && w(3) >= 2 && w(4) == 1 && w(5) == 1)
                return e(1) == 2 && e(3) == 2 && e(2) == 1 ? CodeType::kPlessey : CodeType::kTwoOfFive;
            if (classes == 4 && w(2) == 1 && w(3) == 1 && endsWith({2, 1, 1, 1, 3, 3, 2}))
                return CodeType::kCode128;
            if (classes == 2 && w(2) == 1 && endsWith({1, 2, 1})) return CodeType::kMsi;
            return -1;
        case 3:
            return -1;
        case 4:
            return CodeType::kLaetusPharmacode;
        case 5:
            return classes == 2 && w(2) == 1 && w(3) == 1 && w(4) == 1 && w(5) == 1 ? CodeType::kTwoOfFive
                                                                                    : -1;
        default:
            return CodeType::kLaetusPharmacode;
    }
}

std::int32_t CountBarsPaths(std::int32_t n) {
    ds.variation1 = 0;
    ds.ratio = 0;
    if (generateWidth(-1, -1, -1) != 0) return 1;
    getCodeOrientation(n);

    // The first bar and space (the second space when the first is wide) and
    // the second bar, in halves of the first bar.
    const std::int64_t b = vs.barWidths[1];
    const std::int64_t s = vs.barWidths[2] >= 3 * b ? vs.barWidths[4] : vs.barWidths[2];
    const std::int64_t c = vs.barWidths[3];
    const std::int64_t h = b / 2;
    if (h <= 0) return 1;
    const std::int64_t r1 = ratioOf(b + s, h);
    const std::int64_t r2 = ratioOf(s + c, h);
    if (r1 > 6) return 1;

    const std::int32_t guess = getcodetype(n);
    ds.code = guess;
    ds.nCheck = 0;

    const bool eanRatios = r1 <= 5 && r2 <= 5;
    SymbolRule rule = SymbolRule::None;
    if (n == 30 && eanRatios)
        rule = SymbolRule::Ean13;
    else if (n == 46 && eanRatios)
        rule = SymbolRule::Ean13AddOn5;
    else if (n == 37 && eanRatios)
        rule = SymbolRule::Ean13AddOn2;
    else if (guess == CodeType::kEan8 || (n == 22 && r1 <= 5))
        rule = SymbolRule::Ean8;
    else if (n == 17)
        rule = SymbolRule::UpcE;
    else if (guess == CodeType::kItf || (n - 4) % 5 == 0)
        rule = SymbolRule::Itf;
    else if (guess == CodeType::kCode39)
        rule = SymbolRule::Code39;
    else if (guess == CodeType::kCode128)
        rule = SymbolRule::Code128;
    else if (n % 4 == 0)
        rule = SymbolRule::Codabar;
    decodeSymbol(rule, n);
    return 0;
}

}  // namespace ludmark
