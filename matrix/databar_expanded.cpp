// GS1 DataBar Expanded and Expanded Stacked (ISO/IEC 24724): the element
// string is compacted into 12-bit symbol characters, laid out in pairs around
// finder patterns, and written as one row or as stacked rows with separators,
// optionally under a 4-column composite component (CC-A or CC-B).
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "matrix/composite.h"
#include "matrix/databar_more.h"
#include "matrix/gs1_compaction.h"
#include "platform/diagnostics.h"
#include "platform/utf8.h"
#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "symbology/core/glyph_string.h"

namespace ludmark {
namespace {

// A character group of ISO/IEC 24724 DataBar Expanded (17 modules per
// character): module totals and widest elements of the odd and even elements,
// the divisor that splits a value into its odd and even parts, the group size.
struct ExpGroup {
    int oddModules, oddWidest, evenModules, evenWidest, divisor, size;
};
constexpr ExpGroup tbl174[5] = {
    {12, 7, 5, 2, 4, 348},    {10, 5, 7, 4, 20, 1040}, {8, 4, 9, 5, 52, 1560},
    {6, 3, 11, 6, 104, 1040}, {4, 1, 13, 8, 204, 204},
};

// Finder patterns A to F: their first three widths (the last two are 1, 1).
constexpr std::uint8_t finders[6][3] = {
    {1, 8, 4}, {3, 6, 4}, {3, 4, 6}, {3, 2, 8}, {2, 6, 5}, {2, 2, 9},
};

// Finder sequences for 2 to 11 finders: 1..6 for A..F in their plain form
// (A1, B1 ...), negative for the mirrored form (A2, B2 ...).
constexpr std::int8_t finderSets[10][11] = {
    {1, -1},
    {1, -2, 2},
    {1, -3, 2, -4},
    {1, -5, 2, -4, 3},
    {1, -5, 2, -4, 4, -6},
    {1, -5, 2, -4, 5, -6, 6},
    {1, -1, 2, -2, 3, -3, 4, -4},
    {1, -1, 2, -2, 3, -3, 4, -5, 5},
    {1, -1, 2, -2, 3, -3, 4, -5, 6, -6},
    {1, -1, 2, -2, 3, -4, 4, -5, 5, -6, 6},
};

// Checksum weight of the first element of the character left and right of
// each finder: A1 left, A1 right, A2 left, A2 right, B1 left ... F2 right.
// The weights run through 3^(8i) mod 211; the character left of A1 is the
// check character itself and carries none.
constexpr int parWts[24] = {
    0, 1, 20, 189, 193, 62, 185, 113, 150, 46, 76, 43, 16, 109, 70, 134, 148, 6, 120, 79, 103, 161, 55, 45,
};

constexpr int kMaxPairs = 11;
constexpr int kPairElements = 21;

// The bit offset of the variable-length field of the encodation methods that
// carry one (1, 00, 01100, 01101 after the linkage bit), or -1.
int variableLengthField(const std::uint8_t* bits) {
    if (getBit(bits, 1) == 1) return 2;  // method 1
    if (getBit(bits, 2) == 0) return 3;  // method 00
    int method = 0;
    for (int i = 1; i <= 5; ++i) method = method * 2 + getBit(bits, i);
    if (method == 12 || method == 13) return 6;  // 01100, 01101
    return -1;
}

// Why RSS14Eenc refused the element string `data`: the first character it
// cannot carry, else its length, told in the characters typed (`tooLong`).
std::string expandedRefusal(const char* data, int segments, bool& tooLong) {
    const std::string type = chosenTypeName("DataBar Expanded");
    for (std::size_t i = 0; data[i] != 0; ++i)
        if (iswhat[static_cast<unsigned char>(data[i])] == 0 || data[i] == '^')
            return gs1CharacterRefusal(type, data, i, "");
    tooLong = true;
    // FNC1 ('#') is the filter's, not typed: count only what was.
    const auto typed = [](const char* text, std::size_t n) {
        return static_cast<int>(std::count_if(text, text + n, [](char c) { return c != '#'; }));
    };
    CompactionTarget target;
    target.linFlag = 1;
    target.rowWidth = segments;
    const std::size_t length = std::strlen(data);
    const int fit = typed(data, static_cast<std::size_t>(fittingLength(data, target)));
    return "Too much data for " + type + ": only the first " + formatInt(fit) + " of its " +
           formatInt(typed(data, length)) + " characters fit (the brackets around the AIs not counted).";
}

}  // namespace

int isSymbolSepatator(const char* text) {
    const char* hat = std::strchr(text, '^');
    return hat == nullptr ? -1 : static_cast<int>(hat - text);
}

int getVal12(const std::uint8_t* bits, int n) {
    int v = 0;
    for (int i = 0; i < 12; ++i) v = v * 2 + getBit(bits, 12 * n + i);
    return v;
}

int symCharPat(std::uint8_t* dest, int value, int checksum, int weight, int forward) {
    int g = 0;
    while (g < 4 && value >= tbl174[g].size) value -= tbl174[g++].size;
    const ExpGroup& grp = tbl174[g];
    int odd[4], even[4];
    std::array<int, 8> w = getRSSwidths(value / grp.divisor, grp.oddModules, 4, grp.oddWidest, 0);
    std::copy_n(w.begin(), 4, odd);
    w = getRSSwidths(value % grp.divisor, grp.evenModules, 4, grp.evenWidest, 1);
    std::copy_n(w.begin(), 4, even);
    int factor = weight % 211;
    for (int k = 0; k < 4; ++k) {
        dest[forward ? 2 * k : 7 - 2 * k] = static_cast<std::uint8_t>(odd[k]);
        dest[forward ? 2 * k + 1 : 6 - 2 * k] = static_cast<std::uint8_t>(even[k]);
        checksum = (checksum + factor * odd[k]) % 211;
        factor = factor * 3 % 211;
        checksum = (checksum + factor * even[k]) % 211;
        factor = factor * 3 % 211;
    }
    return checksum;
}

int RSS14Eenc(GlyphWriter& out, const char* data, std::uint8_t* elements, int linkage, int rowWidth) {
    CompactionTarget target;
    target.linFlag = 1;
    target.rowWidth = rowWidth;
    int bad = -1;
    for (int i = 0; data[i] != 0 && bad < 0; ++i)
        if (iswhat[static_cast<unsigned char>(data[i])] == 0) bad = i;
    if (bad < 0) bad = isSymbolSepatator(data);
    if (bad >= 0) {
        platform::diagnostic(
            "illegal character in RSS Expanded data = '" +
            platform::oneLine(platform::utf8CharacterAt(data, static_cast<std::size_t>(bad))) + "'");
        out.symbol().errFlag = 1;
        return 0;
    }

    // The compaction rewrites a few characters of its input: give it a copy.
    char work[kDataBarDataSize];
    copyText(work, std::string_view(data));
    std::uint8_t bits[kCompactBytes] = {};
    putBits(bits, 0, 1, linkage ? 1 : 0);
    const int s = pack(work, bits, target);
    if (s < 0 || s > 2 * kMaxPairs - 1) {
        platform::diagnostic("data error");
        out.symbol().errFlag = 1;
        return 0;
    }
    if (const int field = variableLengthField(bits); field >= 0) {
        putBits(bits, field, 1, (s + 1) % 2);  // odd number of symbol characters
        putBits(bits, field + 1, 1, s > 13 ? 1 : 0);
    }

    const int finderCount = (s + 2) / 2;
    const std::int8_t* set = finderSets[std::max(0, (s - 2) / 2)];
    int checksum = 0;
    for (int i = 0; i < finderCount; ++i) {
        std::uint8_t* pair = elements + i * kPairElements;
        const int f = set[i];
        const int index = f > 0 ? 2 * f : 1 - 2 * f;  // A1 2, A2 3, B1 4 ... F2 13
        const std::uint8_t* widths = finders[(f > 0 ? f : -f) - 1];
        if (f > 0) {
            pair[8] = widths[0], pair[9] = widths[1], pair[10] = widths[2];
            pair[11] = 1, pair[12] = 1;
        } else {
            pair[8] = 1, pair[9] = 1;
            pair[10] = widths[2], pair[11] = widths[1], pair[12] = widths[0];
        }
        if (i > 0)
            checksum = symCharPat(pair, getVal12(bits, 2 * i - 1), checksum, parWts[2 * (index - 2)], 1);
        if (s > 2 * i)
            checksum = symCharPat(pair + 13, getVal12(bits, 2 * i), checksum, parWts[2 * (index - 2) + 1], 0);
    }
    symCharPat(elements, 211 * (s - 3) + checksum, 0, 0, 1);
    return s + 1;
}

void RSSExp(GlyphWriter& out, BuildResult& result, DataBarParams& params) {
    GlyphSymbol& symbol = out.symbol();
    symbol.stackrows = 0;
    params.data[kDataBarDataSize - 1] = 0;
    char* composite = std::strchr(params.data, '|');
    if (composite != nullptr) *composite++ = 0;

    // Fewer than 2 segments per row (an option of 0, a negative number or
    // none) cannot be laid out: take the usual 4.
    int segments = params.segmentsPerRow;
    if (segments < 2) segments = 4;
    if (segments > 22) segments = 22;
    if (composite != nullptr && segments < 4) {
        result.refuse("Composite must be at least 4 segments wide: " + chosenTypeName("DataBar Expanded") +
                      " takes 4 to 22 segments a row with a composite, not " + formatInt(segments) + ".");
        symbol.errFlag = 1;
        return;
    }

    // An element string is what the symbol is for: an empty one would read as nothing.
    if (params.data[0] == 0) {
        symbol.errFlag = 1;
        result.refuse(chosenTypeName("DataBar Expanded") +
                      " needs GS1 data: enter the element string to encode.");
        return;
    }

    std::uint8_t elements[kMaxPairs * kPairElements] = {};
    const int n = RSS14Eenc(out, params.data, elements, composite != nullptr ? 1 : 0, segments);
    if (n == 0) {
        result.refuse(expandedRefusal(params.data, segments, result.tooLong));
        return;
    }

    const int total = (n / 2) * kPairElements + (n % 2) * 13;
    const int p = std::min(segments, n);
    const int rowElements = (p / 2) * kPairElements + (p % 2) * 13;
    const int width = (p / 2) * 49 + (p % 2) * 32 + 4;

    if (composite != nullptr) {
        const int c = CC4enc(out, result, composite, params.ccPattern);
        if (c > 0) symbol.stackrows = c;
        printComposite(out, params, c, 53, 1);
    }

    // Middle separator: 5 light, single modules alternating from dark, 4 light
    // (5 when the width is odd).
    std::uint8_t middle[kMaxPairs * 49 + 4];  // one element a module at most
    const int tail = width % 2 == 0 ? 4 : 5;
    int middleCount = 0;
    middle[middleCount++] = 5;
    for (int i = 0; i < width - 5 - tail; ++i) middle[middleCount++] = 1;
    middle[middleCount++] = static_cast<std::uint8_t>(tail);
    RowPrint mid;
    mid.elmCnt = middleCount;
    mid.whtFirst = 1;
    mid.elmnts = middle;

    const int rows = (n + segments - 1) / segments;
    for (int r = 0; r < rows; ++r) {
        const int k = r * segments;
        const int start = (k / 2) * kPairElements + (k % 2) * 8;
        const bool last = r == rows - 1;
        RowPrint row;
        row.elmCnt = last ? total - start : rowElements;
        row.guards = 1;
        row.whtFirst = (k / 2) % 2 == 0 ? 1 : 0;
        row.reverse = (r % 2) != ((k / 2) % 2) ? 1 : 0;
        row.elmnts = elements + start;
        // A reversed last row with an odd number of finders would end on the
        // wrong finder parity: it is written forward, one module in.
        if (last && row.reverse == 1 && (row.elmCnt - 4) % 2 != 0) {
            row.reverse = 0;
            row.leftPad = 1;
        }
        if (r > 0) printElmnts(out, params, mid);
        if (r > 0 || composite != nullptr) printElmnts(out, params, *cnvSeparator(params, row));
        printElmnts(out, params, row);
        if (!last) printElmnts(out, params, *cnvSeparator(params, row));
    }
}

}  // namespace ludmark
