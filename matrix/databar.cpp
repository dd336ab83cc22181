// GS1 DataBar driver and the DataBar, Truncated, Stacked and Stacked
// Omnidirectional builders (ISO/IEC 24724), with composite components.
#include "matrix/databar.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "matrix/composite.h"
#include "matrix/databar_more.h"
#include "matrix/gs1_compaction.h"
#include "platform/diagnostics.h"
#include "shell/text_buffer.h"
#include "shell/toolbox.h"
#include "symbology/core/code_types.h"
#include "symbology/core/data_prep.h"
#include "symbology/core/design_state.h"
#include "symbology/core/encoders.h"
#include "symbology/core/glyph_string.h"
#include "symbology/linear/human_line.h"

namespace ludmark {
namespace {

constexpr unsigned char kDark = 190;
constexpr unsigned char kLight = ';';
constexpr int kMaxModules = kDataBarMaxModules;

// A character group of ISO/IEC 24724 DataBar: module totals and widest
// elements of the odd and even elements, the divisor that splits the group
// value into its odd and even parts, and the group size.
struct CharGroup {
    int oddModules, oddWidest, evenModules, evenWidest, divisor, size;
};
// Outside characters (16 modules): value div divisor gives the odd elements.
constexpr CharGroup tbl164[5] = {
    {12, 8, 4, 1, 1, 161},  {10, 6, 6, 3, 10, 800},  {8, 4, 8, 5, 34, 1054},
    {6, 3, 10, 6, 70, 700}, {4, 1, 12, 8, 126, 126},
};
// Inside characters (15 modules): value div divisor gives the even elements.
constexpr CharGroup tbl154[4] = {
    {5, 2, 10, 7, 4, 336},
    {7, 4, 8, 5, 20, 700},
    {9, 6, 6, 3, 48, 480},
    {11, 8, 4, 1, 81, 81},
};
// Checksum weights (3^i mod 79) of the left and right character pairs.
constexpr int leftWeights[16] = {1, 3, 9, 27, 2, 6, 18, 54, 4, 12, 36, 29, 8, 24, 72, 58};
constexpr int rightWeights[16] = {16, 48, 65, 37, 32, 17, 51, 74, 64, 34, 23, 69, 49, 68, 46, 59};
// The nine finder patterns: their first three widths (the last two are 1, 1).
constexpr std::uint8_t leftParity[9][3] = {
    {3, 8, 2}, {3, 5, 5}, {3, 3, 7}, {3, 1, 9}, {2, 7, 4}, {2, 5, 6}, {2, 3, 8}, {1, 5, 7}, {1, 3, 9},
};

// The leading three widths of the finder patterns of DataBar and DataBar
// Expanded (ISO/IEC 24724); every finder then ends with 1, 1.
constexpr std::uint8_t kExpandedFinders[6][3] = {{1, 8, 4}, {3, 6, 4}, {3, 4, 6},
                                                 {3, 2, 8}, {2, 6, 5}, {2, 2, 9}};
bool isFinderLead(int a, int b, int c) {
    for (const auto& f : leftParity)
        if (f[0] == a && f[1] == b && f[2] == c) return true;
    for (const auto& f : kExpandedFinders)
        if (f[0] == a && f[1] == b && f[2] == c) return true;
    return false;
}

// The module colours of a row record (1 dark), offset not counted, unmirrored.
int rowModules(const RowPrint& row, std::array<std::uint8_t, kMaxModules>& m) {
    int n = 0;
    int colour = row.whtFirst == 1 ? 0 : 1;
    auto put = [&](int width) {
        for (int i = 0; i < width && n < kMaxModules; ++i)
            m[static_cast<std::size_t>(n++)] = static_cast<std::uint8_t>(colour);
        colour ^= 1;
    };
    if (row.guards) put(1), put(1);
    for (int i = 0; i < row.elmCnt; ++i) put(row.elmnts[i]);
    if (row.guards) put(1), put(1);
    return n;
}

// Module colours (light first) as runs for a light-first record.
int modulesToRuns(const std::uint8_t* m, int n, std::uint8_t* runs) {
    int count = 0;
    int colour = 0;
    int run = 0;
    for (int i = 0; i < n; ++i) {
        if (m[i] == colour) {
            ++run;
        } else {
            runs[count++] = static_cast<std::uint8_t>(run);
            colour = m[i];
            run = 1;
        }
    }
    runs[count++] = static_cast<std::uint8_t>(run);
    return count;
}

// Character widths of one DataBar value (outside or inside): odd and even.
void charWidths(int value, bool outside, int odd[4], int even[4]) {
    const CharGroup* groups = outside ? tbl164 : tbl154;
    const int count = outside ? 5 : 4;
    int g = 0;
    while (g < count - 1 && value >= groups[g].size) value -= groups[g++].size;
    const CharGroup& grp = groups[g];
    std::array<int, 8> w{};
    if (outside) {
        w = getRSSwidths(value / grp.divisor, grp.oddModules, 4, grp.oddWidest, 1);
        std::copy_n(w.begin(), 4, odd);
        w = getRSSwidths(value % grp.divisor, grp.evenModules, 4, grp.evenWidest, 0);
        std::copy_n(w.begin(), 4, even);
    } else {
        w = getRSSwidths(value / grp.divisor, grp.evenModules, 4, grp.evenWidest, 1);
        std::copy_n(w.begin(), 4, even);
        w = getRSSwidths(value % grp.divisor, grp.oddModules, 4, grp.oddWidest, 0);
        std::copy_n(w.begin(), 4, odd);
    }
}

// Splits params.data at the first '|': returns the composite text or nullptr.
char* splitComposite(DataBarParams& params) {
    params.data[kDataBarDataSize - 1] = 0;
    char* bar = std::strchr(params.data, '|');
    if (bar == nullptr) return nullptr;
    *bar = 0;
    return bar + 1;
}

// The linear part right-aligned in 13 digits; false (after message 71) when it
// has 14 or more characters.
bool linearDigits(GlyphWriter& out, BuildResult& result, const DataBarParams& params, char digits[14]) {
    const std::size_t len = std::strlen(params.data);
    // A letter would silently cut the number short and encode another item;
    // it is named before any count is given (the bytes of "é" are no digits).
    for (std::size_t i = 0; i < len; ++i) {
        if (!isDigit(params.data[i])) {
            out.symbol().errFlag = 1;
            result.refuse(chosenTypeName("GS1 DataBar") + " takes digits only: " +
                          platform::quotedCharacterAt(params.data, i) + " is not one.");
            return false;
        }
    }
    if (len >= 14) {
        out.symbol().errFlag = 1;
        result.refuse(primaryDataRefusal(chosenTypeName("GS1 DataBar"), len));
        return false;
    }
    std::memset(digits, '0', 13);
    std::memcpy(digits + 13 - len, params.data, len);
    digits[13] = 0;
    return true;
}

// Common start of the three builders: the 42 elements, or false when refused.
bool prepare(GlyphWriter& out, BuildResult& result, DataBarParams& params, std::uint8_t elements[42],
             char*& composite) {
    composite = splitComposite(params);
    char digits[14];
    if (!linearDigits(out, result, params, digits)) return false;
    RSS14enc(digits, elements, composite != nullptr ? 1 : 0);
    return true;
}

// The fixed middle separator of Stacked Omnidirectional: 5 light, 41 single
// modules alternating from dark, 4 light.
constexpr std::array<std::uint8_t, 43> kMiddleSeparator = [] {
    std::array<std::uint8_t, 43> a{};
    a.fill(1);
    a[0] = 5;
    a[42] = 4;
    return a;
}();

}  // namespace

// ---- shared services ---------------------------------------------------------------

int combins(int n, int r) {
    int maxDenom = r, minDenom = n - r;
    if (n - r > r) {
        minDenom = r;
        maxDenom = n - r;
    }
    long long val = 1;
    int j = 1;
    for (int i = n; i > maxDenom; --i) {
        val *= i;
        if (j <= minDenom) val /= j++;
    }
    for (; j <= minDenom; ++j) val /= j;
    return static_cast<int>(val);
}

std::array<int, 8> getRSSwidths(int val, int n, int elements, int maxWidth, int noNarrow) {
    std::array<int, 8> widths{};
    elements = std::clamp(elements, 1, 8);
    int narrowMask = 0;
    int bar = 0;
    for (; bar < elements - 1; ++bar) {
        int elmWidth = 1;
        int subVal = 0;
        narrowMask |= 1 << bar;
        for (;; ++elmWidth, narrowMask &= ~(1 << bar)) {
            const int left = elements - bar - 1;  // elements after this one
            // Completions of the rest once this element takes elmWidth.
            subVal = combins(n - elmWidth - 1, left - 1);
            if (noNarrow == 0 && narrowMask == 0 && n - elmWidth - left >= left)
                subVal -= combins(n - elmWidth - left - 1, left - 1);
            if (left > 1) {
                int lessVal = 0;
                for (int mxw = n - elmWidth - (left - 1); mxw > maxWidth; --mxw)
                    lessVal += combins(n - elmWidth - mxw - 1, left - 2);
                subVal -= lessVal * left;
            } else if (n - elmWidth > maxWidth) {
                --subVal;
            }
            val -= subVal;
            if (val < 0) break;
        }
        val += subVal;
        n -= elmWidth;
        widths[static_cast<std::size_t>(bar)] = elmWidth;
    }
    widths[static_cast<std::size_t>(bar)] = n;
    return widths;
}

void printEPSElm(GlyphWriter& out, int width, int dark) {
    for (int i = 0; i < width; ++i) out.put(dark != 0 ? kDark : kLight);
}

void printElmnts(GlyphWriter& out, const DataBarParams& /*params*/, const RowPrint& row) {
    printEPSElm(out, row.leftPad, 0);
    const int total = row.elmCnt + (row.guards ? 4 : 0);
    int dark = row.whtFirst == 1 ? 0 : 1;
    if (row.reverse == 1 && total % 2 == 0) dark ^= 1;
    auto width = [&](int i) -> int {  // element i of the guarded list
        if (row.guards) {
            if (i < 2 || i >= row.elmCnt + 2) return 1;
            return row.elmnts[i - 2];
        }
        return row.elmnts[i];
    };
    for (int k = 0; k < total; ++k) {
        printEPSElm(out, width(row.reverse == 1 ? total - 1 - k : k), dark);
        dark ^= 1;
    }
    out.put(13);
}

void printComposite(GlyphWriter& out, const DataBarParams& params, int rows, int elements, int leftPad) {
    RowPrint cc;
    cc.elmCnt = elements;
    cc.leftPad = leftPad;
    cc.whtFirst = 1;
    for (int r = 0; r < rows && r < kCcMaxRows; ++r) {
        cc.elmnts = params.ccPattern[r];
        printElmnts(out, params, cc);
    }
}

const RowPrint* cnvSeparator(DataBarParams& params, const RowPrint& row) {
    std::array<std::uint8_t, kMaxModules> m{};
    const int n = rowModules(row, m);
    std::array<std::uint8_t, kMaxModules> sep{};
    for (int i = 0; i < n; ++i)
        sep[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(m[static_cast<std::size_t>(i)] ^ 1);

    // Element starts and widths of the guarded row.
    const int total = row.elmCnt + (row.guards ? 4 : 0);
    std::array<int, kMaxModules> start{}, width{};
    int at = 0;
    for (int i = 0; i < total; ++i) {
        const int w = row.guards ? ((i < 2 || i >= row.elmCnt + 2) ? 1 : row.elmnts[i - 2]) : row.elmnts[i];
        start[static_cast<std::size_t>(i)] = at;
        width[static_cast<std::size_t>(i)] = w;
        at += w;
    }
    auto alternate = [&](int e) {  // dark, light, ... over element e
        for (int k = 0; k < width[static_cast<std::size_t>(e)]; ++k)
            sep[static_cast<std::size_t>(start[static_cast<std::size_t>(e)] + k)] =
                static_cast<std::uint8_t>((k + 1) & 1);
    };
    auto w = [&](int i) { return width[static_cast<std::size_t>(i)]; };
    auto lightAt = [&](int i) {
        return m[static_cast<std::size_t>(start[static_cast<std::size_t>(i)])] == 0;
    };
    // A finder: three elements of 13 modules that are the lead widths of a
    // finder pattern, then 1, 1 (light lead), or mirrored, 1, 1 before them
    // (dark lead).  Taking any 13-module triple would let a character element
    // beside a finder pass for its first element and leave the finder unmarked.
    auto finderAt = [&](int i) {
        if (i + 2 >= total || w(i) + w(i + 1) + w(i + 2) != 13) return false;
        if (lightAt(i))
            return isFinderLead(w(i), w(i + 1), w(i + 2)) && i + 4 < total && w(i + 3) == 1 && w(i + 4) == 1;
        return isFinderLead(w(i + 2), w(i + 1), w(i)) && i >= 2 && w(i - 1) == 1 && w(i - 2) == 1;
    };
    int e = 0;
    while (e < total && start[static_cast<std::size_t>(e)] < 5) ++e;
    while (e + 2 < total) {
        if (!finderAt(e)) {
            ++e;
            continue;
        }
        if (lightAt(e)) {
            alternate(e);
            alternate(e + 2);
            e += 4;
        } else {
            // Stacked Omnidirectional (ISO/IEC 24724): over a mirrored finder
            // whose light element is one module wide the 13 modules are
            // 10 light, 1 dark, 2 light.  Elsewhere the general rule holds:
            // light over the finder's bars, alternating from dark over its space.
            if (w(e + 1) == 1 && params.symbolType == kDataBarStackedOmni) {
                const int s0 = start[static_cast<std::size_t>(e)];
                for (int k = 0; k < 13; ++k) sep[static_cast<std::size_t>(s0 + k)] = k == 10 ? 1 : 0;
            } else {
                alternate(e + 1);
            }
            e += 3;
        }
    }
    for (int k = 0; k < 4 && k < n; ++k) {
        sep[static_cast<std::size_t>(k)] = 0;
        sep[static_cast<std::size_t>(n - 1 - k)] = 0;
    }
    RowPrint& prntSep = params.prntSep;
    prntSep = RowPrint{};
    prntSep.elmCnt = modulesToRuns(sep.data(), n, params.sepPattern);
    prntSep.leftPad = row.leftPad;
    prntSep.guards = 0;
    prntSep.whtFirst = 1;
    prntSep.reverse = row.reverse;
    prntSep.elmnts = params.sepPattern;
    return &prntSep;
}

// ---- DataBar, Truncated, Stacked, Stacked Omnidirectional ----------------------------

void RSS14enc(const char* digits, std::uint8_t* elements, int linkage) {
    long long v = 0;
    for (int i = 0; i < 13 && isDigit(digits[i]); ++i) v = v * 10 + (digits[i] - '0');
    if (linkage) v += 10000000000000LL;
    const long long pairs[2] = {v / 4537077, v % 4537077};
    int chars[4][2][4];  // left outside, left inside, right outside, right inside; odd/even
    for (int p = 0; p < 2; ++p) {
        charWidths(static_cast<int>(pairs[p] / 1597), true, chars[2 * p][0], chars[2 * p][1]);
        charWidths(static_cast<int>(pairs[p] % 1597), false, chars[2 * p + 1][0], chars[2 * p + 1][1]);
    }
    int checksum = 0;
    for (int c = 0; c < 4; ++c) {
        const int* w = c < 2 ? leftWeights : rightWeights;
        const int base = (c % 2) * 8;
        for (int i = 0; i < 4; ++i)
            checksum += w[base + 2 * i] * chars[c][0][i] + w[base + 2 * i + 1] * chars[c][1][i];
    }
    int c = checksum % 79;
    if (c >= 8) ++c;
    if (c >= 72) ++c;
    const int leftFinder = c / 9, rightFinder = c % 9;

    for (int i = 0; i < 4; ++i) {
        elements[2 * i] = static_cast<std::uint8_t>(chars[0][0][i]);
        elements[2 * i + 1] = static_cast<std::uint8_t>(chars[0][1][i]);
        elements[19 - 2 * i] = static_cast<std::uint8_t>(chars[1][1][i]);
        elements[20 - 2 * i] = static_cast<std::uint8_t>(chars[1][0][i]);
        elements[21 + 2 * i] = static_cast<std::uint8_t>(chars[3][0][i]);
        elements[22 + 2 * i] = static_cast<std::uint8_t>(chars[3][1][i]);
        elements[41 - 2 * i] = static_cast<std::uint8_t>(chars[2][0][i]);
        elements[40 - 2 * i] = static_cast<std::uint8_t>(chars[2][1][i]);
    }
    for (int i = 0; i < 3; ++i) {
        elements[8 + i] = leftParity[leftFinder][i];
        elements[33 - i] = leftParity[rightFinder][i];
    }
    elements[11] = elements[12] = 1;
    elements[29] = elements[30] = 1;
}

void RSS14(GlyphWriter& out, BuildResult& result, DataBarParams& params) {
    std::uint8_t elements[42];
    char* composite = nullptr;
    if (!prepare(out, result, params, elements, composite)) return;
    RowPrint linear;
    linear.elmCnt = 42;
    linear.guards = 1;
    linear.whtFirst = 1;
    linear.elmnts = elements;
    if (composite != nullptr) {
        const int rows = CC4enc(out, result, composite, params.ccPattern);
        printComposite(out, params, rows, 53);
        linear.leftPad = 5;
        printElmnts(out, params, *cnvSeparator(params, linear));
    }
    printElmnts(out, params, linear);
}

const RowPrint* separator14S(DataBarParams& params, const RowPrint& row) {
    RowPrint top = row;
    top.elmCnt = 21;
    top.guards = 1;
    top.whtFirst = 1;
    RowPrint bottom = top;
    bottom.elmnts = row.elmnts + 21;
    bottom.whtFirst = 0;
    std::array<std::uint8_t, kMaxModules> t{}, b{};
    const int n = std::min(rowModules(top, t), rowModules(bottom, b));
    std::uint8_t sep[kMaxModules] = {};
    sep[0] = 0;
    sep[1] = 1;
    for (int i = 2; i < n; ++i) {
        const bool agree = i < n - 2 && t[static_cast<std::size_t>(i)] == b[static_cast<std::size_t>(i)];
        sep[i] = agree ? static_cast<std::uint8_t>(t[static_cast<std::size_t>(i)] ^ 1)
                       : static_cast<std::uint8_t>(sep[i - 1] ^ 1);
    }
    for (int k = 0; k < 4 && k < n; ++k) sep[k] = sep[n - 1 - k] = 0;
    RowPrint& prntSep = params.prntSep;
    prntSep = RowPrint{};
    prntSep.elmCnt = modulesToRuns(sep, n, params.sepPattern);
    prntSep.leftPad = row.leftPad;
    prntSep.whtFirst = 1;
    prntSep.elmnts = params.sepPattern;
    return &prntSep;
}

namespace {
struct StackedRows {
    RowPrint top, bottom;
};
StackedRows stackedRows(const std::uint8_t* elements) {
    StackedRows r;
    r.top.elmCnt = 21;
    r.top.guards = 1;
    r.top.whtFirst = 1;
    r.top.elmnts = elements;
    r.bottom = r.top;
    r.bottom.whtFirst = 0;
    r.bottom.elmnts = elements + 21;
    return r;
}
}  // namespace

void RSS14S(GlyphWriter& out, BuildResult& result, DataBarParams& params) {
    std::uint8_t elements[42];
    char* composite = nullptr;
    if (!prepare(out, result, params, elements, composite)) return;
    const StackedRows r = stackedRows(elements);
    if (composite != nullptr) {
        const int rows = CC2enc(out, result, composite, params.ccPattern);
        printComposite(out, params, rows, 31);
        printElmnts(out, params, *cnvSeparator(params, r.top));
    }
    printElmnts(out, params, r.top);
    RowPrint all = r.top;
    all.elmCnt = 42;
    printElmnts(out, params, *separator14S(params, all));
    printElmnts(out, params, r.bottom);
}

void RSS14SO(GlyphWriter& out, BuildResult& result, DataBarParams& params) {
    std::uint8_t elements[42];
    char* composite = nullptr;
    if (!prepare(out, result, params, elements, composite)) return;
    const StackedRows r = stackedRows(elements);
    if (composite != nullptr) {
        const int rows = CC2enc(out, result, composite, params.ccPattern);
        printComposite(out, params, rows, 31);
        printElmnts(out, params, *cnvSeparator(params, r.top));
    }
    printElmnts(out, params, r.top);
    printElmnts(out, params, *cnvSeparator(params, r.top));
    RowPrint middle;
    middle.elmCnt = static_cast<std::int32_t>(kMiddleSeparator.size());
    middle.whtFirst = 1;
    middle.elmnts = kMiddleSeparator.data();
    printElmnts(out, params, middle);
    printElmnts(out, params, *cnvSeparator(params, r.bottom));
    printElmnts(out, params, r.bottom);
}

// ---- driver -------------------------------------------------------------------------

namespace {

// The coupon's header: company prefix, '-', offer code (AI 8110 text).
void couponHeader() {
    const std::string_view text = textOf(ds.chMainCode);
    ds.chHeadCode[0] = 0;
    ds.len3 = 0;
    if (text.size() < 5 || !isDigit(text[4])) return;
    const std::size_t n = static_cast<std::size_t>(text[4] - '0');
    std::string header(text.substr(5, std::min(n + 6, text.size() - 5)));
    header += '-';
    if (text.size() > n + 11) header += text.substr(n + 11, 6);
    copyText(ds.chHeadCode, header);
    ds.len3 = static_cast<std::int64_t>(textOf(ds.chHeadCode).size());
}

// Segments per row of DataBar Expanded Stacked: the number at the start of the
// option text (blanks and a sign allowed), 4 when the text is empty.
std::int32_t segmentsFromOption() {
    const std::string_view t = textOf(ds.chAddCode);
    if (t.empty()) return 4;
    std::size_t i = 0;
    while (i < t.size() && isSpace(t[i])) ++i;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    long long v = 0;
    while (i < t.size() && isDigit(t[i]) && v < 100000) v = v * 10 + (t[i++] - '0');
    return static_cast<std::int32_t>(negative ? -v : v);
}

// The code text as 13 digits (the linear part right-aligned with zeros) and
// their check digit.
void completeCodeText() {
    std::string_view text = textOf(ds.chMainCode);
    if (const auto bar = text.find('|'); bar != std::string_view::npos) text = text.substr(0, bar);
    if (text.size() > 13) text = text.substr(0, 13);
    std::string digits(13 - text.size(), '0');
    digits += text;
    copyText(ds.chMainCode, digits);
    ds.len1 = 13;
    calcheck();
}

}  // namespace

int mainRSS14A(GlyphWriter& out, BuildResult& result, std::int32_t symbolType) {
    GlyphSymbol& symbol = out.symbol();
    symbol.chNum[0] = 0;
    symbol.cu_len = 0;
    if (ds.variation1 == DataBarVariation::kCoupon && ds.human == 1 && symbolType == kDataBarExpanded)
        couponHeader();

    // The build's own record (its work space included, 7 kB: kept off the stack).
    const auto record = std::make_unique<DataBarParams>();
    DataBarParams& params = *record;
    params.symbolType = symbolType;
    params.segmentsPerRow = 22;
    copyText(params.data, textOf(ds.chMainCode));
    symbol.errFlag = 0;

    switch (symbolType) {
        case kDataBar:
        case kDataBarTruncated:
            RSS14(out, result, params);
            break;
        case kDataBarStacked:
            RSS14S(out, result, params);
            break;
        case kDataBarStackedOmni:
            RSS14SO(out, result, params);
            break;
        case kDataBarLimited:
            RSSLim(out, result, params);
            break;
        case kDataBarExpanded:
            if (ds.variation1 == DataBarVariation::kExpandedStacked ||
                ds.variation1 == DataBarVariation::kCoupon)
                params.segmentsPerRow = segmentsFromOption();
            RSSExp(out, result, params);
            break;
        case kMicroPdf417:
            MicroPDF417(out, result, params);
            break;
        default:
            symbol.errFlag = 1;
            break;
    }

    // MicroPDF417 carries any text: its code text is kept as it is.
    if (symbolType != kMicroPdf417) {
        if (ds.human == 1) {
            Humans1(out);
        } else {
            completeCodeText();
        }
        ds.len1 = 14;
        ds.len11 = 14;
        copyText(ds.chMainCode2, textOf(ds.chMainCode));
    }
    return symbol.errFlag != 0 ? 1 : 0;
}

}  // namespace ludmark
