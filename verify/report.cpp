#include "verify/report.h"

#include <array>
#include <charconv>
#include <string_view>
#include <vector>

#include "platform/utf8.h"
#include "shell/text_buffer.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"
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

// The lines of a table: lines `from` to `to` hold `values` cells (after the
// pad when `pad`); every other line is the layout's default line.
struct LineRule {
    int from, to, values;
    bool pad;
};
struct TableLayout {
    bool table = false;
    std::string_view header;  // empty: none
    std::array<LineRule, 3> rules{};
    LineRule otherLines{};
    // The add-on's lines after the main symbol's first `mainLines` lines
    // (none when there is no add-on); the line after the last holds nothing
    // when endsAtLast.
    std::vector<LineRule> addOn;
    int mainLines = 0;
    bool endsAtLast = false;

    const LineRule& line(int k) const {
        if (!addOn.empty() && k >= mainLines) {
            const auto a = static_cast<std::size_t>(k - mainLines);
            if (a < addOn.size()) return addOn[a];
        }
        for (const LineRule& r : rules)
            if (r.values > 0 && k >= r.from && k <= r.to) return r;
        return otherLines;
    }
};

// The lines of an add-on of `digits` digits: the light gap before it, its
// guard (bar, space, bar), then each digit (space, bar, space, bar) with the
// delineator (space, bar) between two digits.  Starts with the main symbol's
// last line, which holds `lastMain` cells (its elements up to the gap); the
// lines that begin with a bar are padded when `pad` (under the header's
// first column, a space's).
std::vector<LineRule> addOnLines(int digits, int lastMain, bool pad) {
    std::vector<LineRule> lines = {{0, 0, lastMain, pad}, {0, 0, 1, false}, {0, 0, 3, pad}};
    for (int k = 0; k < digits; ++k) {
        if (k > 0) lines.push_back({0, 0, 2, false});
        lines.push_back({0, 0, 4, false});
    }
    return lines;
}

int addOnDigitCount() {
    return vs.addOn == 1 ? 5 : vs.addOn == 2 ? 2 : 0;
}

TableLayout layoutFor(std::int32_t code) {
    using C = CodeType;
    switch (code) {
        case C::kEan13:
        case C::kBook:
        case C::kIssn:
        case C::kUpcA: {  // EAN-13: guards and halves, then the add-on
            TableLayout layout{true,
                               kSpaceBarHeader,
                               {{{1, 6, 4, false}, {7, 7, 5, false}, {8, 13, 4, true}}},
                               {0, 0, 3, true}};
            if (const int digits = addOnDigitCount(); digits > 0) {
                layout.addOn = addOnLines(digits, 3, true);
                layout.mainLines = 14;
            }
            return layout;
        }
        case C::kEan8:
        case C::kMs7:  // EAN-8
            return {true,
                    kSpaceBarHeader,
                    {{{1, 4, 4, false}, {5, 5, 5, false}, {6, 9, 4, true}}},
                    {0, 0, 3, true}};
        case C::kUpcE: {
            TableLayout layout{true, {}, {{{1, 6, 4, false}, {7, 7, 5, false}}}, {0, 0, 3, false}};
            if (const int digits = addOnDigitCount(); digits > 0) {
                // The end guard's last bar on a line of its own, as without an add-on.
                layout.addOn = addOnLines(digits, 1, false);
                layout.mainLines = 8;
                layout.endsAtLast = true;
            }
            return layout;
        }
        case C::kCode128:
        case C::kGs1128:
        case C::kMsBel:
        case C::kMsShoe:  // a character a line
            return {true, kBarSpaceHeader, {}, {0, 0, 6, false}};
        case C::kCode39:
            return {true, kBarSpaceHeader, {}, {0, 0, 9, false}};
        case C::kCodabar:  // a character and the gap after it a line
            return {true, kBarSpaceHeader, {}, {0, 0, 8, false}};
        case C::kItf:
        case C::kItf6:  // the start, then five digit pairs a line
            return {true, kBarSpaceHeader, {{{0, 0, 4, false}}}, {0, 0, 10, false}};
        case C::kSickPharmacode:
            return {true, kBarSpaceHeader, {}, {0, 0, 2, false}};
        default:
            return {};
    }
}

}  // namespace

std::string readableData(std::string_view data) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(data.size());
    for (const char c : data) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 32 || (b >= 127 && b < 160)) {
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 15];
        } else if (b >= 160) {
            platform::appendUtf8(out, b);  // the ISO 8859-1 character
        } else {
            out += c;
        }
    }
    return out;
}

std::string formatMicrons(std::int64_t units) {
    return fixedPoint(units, 2);
}

std::string formatMillimetres(std::int64_t units) {
    return fixedPoint(units, 5);
}

std::string formatSixDecimals(double v) {
    return formatFixed(v, 6);
}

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
        if (layout.endsAtLast && i + 1 >= vs.current) break;
        const LineRule& line = layout.line(k);
        if (line.pad) out += kPad;
        for (int n = line.values; n > 0; --n) {
            if (++i >= vs.current) break;
            out += stringO(0, i, mode);
        }
        out += '\r';
    }
    logText(out);
}

}  // namespace ludmark
