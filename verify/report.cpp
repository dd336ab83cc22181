#include "verify/report.h"

#include <charconv>
#include <string_view>

#include "symbology/core/design_state.h"
#include "symbology/core/text_buffer.h"
#include "verify/verifier_log.h"
#include "verify/verifier_state.h"

namespace ludmark {

namespace {

constexpr std::string_view kSpaceBarHeader = "    S       B        S        B        S\r";
constexpr std::string_view kBarSpaceHeader =
    "    B       S        B        S        B       S        B        S        B        S\r";
static_assert(kSpaceBarHeader.size() == 41 && kBarSpaceHeader.size() == 85);
constexpr std::string_view kPad = "         ";
constexpr std::size_t kCellWidth = 9;

// |v| as decimal digits (also for the most negative value).
std::string magnitude(std::int64_t v) {
    const std::uint64_t m = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, m);
    return std::string(buf, r.ptr);
}

// Whole part, a point, and `digits` decimals of v / 10^digits.
std::string fixedPoint(std::int64_t v, int digits) {
    std::uint64_t scale = 1;
    for (int k = 0; k < digits; ++k) scale *= 10;
    const std::uint64_t m = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    std::string frac = magnitude(static_cast<std::int64_t>(m % scale));
    frac.insert(0, static_cast<std::size_t>(digits) - frac.size(), '0');
    return (v < 0 ? "-" : "") + magnitude(static_cast<std::int64_t>(m / scale)) + "." + frac;
}

struct TableLayout {
    std::string_view header;  // empty: none
    bool table = true;        // false: no table at all
    // Values on line k, and whether the line begins with the pad.
    int (*values)(int k);
    bool (*padded)(int k);
};

int ean13Values(int k) { return k >= 1 && k <= 6 ? 4 : k == 7 ? 5 : k >= 8 && k <= 13 ? 4 : 3; }
bool ean13Pad(int k) { return k == 0 || k >= 8; }
int ean8Values(int k) { return k >= 1 && k <= 4 ? 4 : k == 5 ? 5 : k >= 6 && k <= 9 ? 4 : 3; }
bool ean8Pad(int k) { return k == 0 || k >= 6; }
int upceValues(int k) { return k >= 1 && k <= 6 ? 4 : k == 7 ? 5 : 3; }
bool noPad(int) { return false; }
int sixValues(int) { return 6; }
int nineValues(int) { return 9; }
int itfValues(int k) { return k == 0 ? 4 : 10; }
int twoValues(int) { return 2; }

TableLayout layoutFor(std::int32_t code) {
    switch (code) {
        case 0: case 1: case 2: case 10:
            return {kSpaceBarHeader, true, ean13Values, ean13Pad};
        case 3: case 16:
            return {kSpaceBarHeader, true, ean8Values, ean8Pad};
        case 11:
            return {{}, true, upceValues, noPad};
        case 5: case 7: case 13: case 15:
            return {kBarSpaceHeader, true, sixValues, noPad};
        case 6:
            return {kBarSpaceHeader, true, nineValues, noPad};
        case 4: case 14:
            return {kBarSpaceHeader, true, itfValues, noPad};
        case 12:
            return {kBarSpaceHeader, true, twoValues, noPad};
        default:
            return {{}, false, nullptr, nullptr};
    }
}

}  // namespace

std::string formatMicrons(std::int64_t units) { return fixedPoint(units, 2); }

std::string formatMillimetres(std::int64_t units) { return fixedPoint(units, 5); }

std::string formatSixDecimals(double v) { return formatFixed(v, 6); }

std::string stringO(std::int32_t /*ignored*/, std::int64_t index, std::int32_t mode) {
    const std::int64_t v = elementAt(mode == 1 ? vs.barWidths : vs.barDeviances, index);
    std::string cell = " ";
    if (vs.pluginmode == 1)
        cell += (v / 100 < 0 ? "-" : "") + magnitude(v / 100);
    else
        cell += formatMicrons(v);
    cell.resize(kCellWidth, ' ');
    return cell;
}

void OutputInfo2(std::int64_t value, const char* text) {
    logText(text);
    logText((value < 0 ? "-" : "") + magnitude(value));
    logText("\r");
}

void OutDataBars2(const unsigned char* label, std::int32_t mode) {
    OutputInfo2(0, mode == 1 ? "\rActual Measurements = +- mic " : "\rBar/Space Deviances = +- mic ");
    if (label != nullptr) logText(std::string_view(reinterpret_cast<const char*>(label + 1), label[0]));
    const TableLayout layout = layoutFor(ds.code);
    if (!layout.table) return;
    logText(layout.header);
    std::string out;
    std::int64_t i = 0;
    for (int k = 0; i < vs.current; ++k) {
        if (layout.padded(k)) out += kPad;
        for (int n = layout.values(k); n > 0; --n) {
            if (++i >= vs.current) break;
            out += stringO(0, i, mode);
        }
        out += '\r';
    }
    logText(out);
}

}  // namespace ludmark
