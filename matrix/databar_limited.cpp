// GS1 DataBar Limited (ISO/IEC 24724): a one-row symbol for 13-digit item
// numbers starting with 0 or 1, 74 modules wide, with an optional 3-column
// composite component (CC-A or CC-B) above a separator row.
#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "matrix/composite.h"
#include "matrix/databar_more.h"
#include "matrix/gs1_compaction.h"
#include "platform/diagnostics.h"
#include "shell/text_buffer.h"
#include "shell/toolbox.h"
#include "symbology/core/design_state.h"
#include "symbology/core/glyph_string.h"

namespace ludmark {

namespace {

// The two data characters take 26 modules each and the check character 18, which makes 70; the
// light and dark guard modules at both ends add the other 4.
constexpr int kLimModules = 74;

// A character group of ISO/IEC 24724 DataBar Limited: module totals and widest
// elements of the odd and even elements, the divisor that splits a value into
// its odd and even parts, and the group size.
struct LimGroup {
    int oddModules, oddWidest, evenModules, evenWidest, divisor, size;
};
// In each row the odd and even module totals add up to 26, the width of a data character. The
// seven sizes add up to 2013571, so each value from 0 to 2013570 falls into exactly one group;
// changing a size shifts the start of the groups after it.
constexpr LimGroup oddEvenTbl[7] = {
    {17, 6, 9, 3, 28, 183064},   {13, 5, 13, 4, 728, 637000},  {9, 3, 17, 6, 6454, 180712},
    {15, 5, 11, 4, 203, 490245}, {11, 4, 15, 5, 2408, 488824}, {19, 8, 7, 1, 1, 17094},
    {7, 1, 19, 8, 16632, 16632},
};
constexpr long long kLimCharValues = 2013571;       // values of one character
constexpr long long kLimMaxNumber = 1999999999999;  // 13 digits, first 0 or 1
// This exceeds kLimMaxNumber, so linked and unlinked values cannot overlap. The largest linked
// value, 4015133531095, still splits into two characters below kLimCharValues.
constexpr long long kLimLinkage = 2015133531096;    // added when a composite is linked

// Checksum weights: 3^k mod 89 for the 28 character elements, left to right.
constexpr auto kLimWeights = [] {
    struct W {
        int left[14], right[14];
    } w{};
    int p = 1;
    // The powers run on from the left character into the right one without restarting: left begins
    // 1, 3, 9, 27, 81, 65, and right[0] is 3^14 mod 89. Reducing at each step keeps p below 89.
    for (int k = 0; k < 28; ++k) {
        (k < 14 ? w.left[k] : w.right[k - 14]) = p;
        p = p * 3 % 89;
    }
    return w;
}();
constexpr const int* leftWeights = kLimWeights.left;
constexpr const int* rightWeights = kLimWeights.right;

// The 89 check-character patterns (18 modules, 14 elements), by checksum.
constexpr std::uint8_t parityPattern[89][14] = {
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 3, 3, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 3, 2, 1, 1},
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 3, 3, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 2, 1, 1, 3, 2, 1, 1},
    {1, 1, 1, 1, 1, 1, 1, 2, 1, 2, 3, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 3, 1, 1, 3, 1, 1, 1},
    {1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 3, 2, 1, 1}, {1, 1, 1, 1, 1, 2, 1, 1, 1, 2, 3, 1, 1, 1},
    {1, 1, 1, 1, 1, 2, 1, 2, 1, 1, 3, 1, 1, 1}, {1, 1, 1, 1, 1, 3, 1, 1, 1, 1, 3, 1, 1, 1},
    {1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 3, 2, 1, 1}, {1, 1, 1, 2, 1, 1, 1, 1, 1, 2, 3, 1, 1, 1},
    {1, 1, 1, 2, 1, 1, 1, 2, 1, 1, 3, 1, 1, 1}, {1, 1, 1, 2, 1, 2, 1, 1, 1, 1, 3, 1, 1, 1},
    {1, 1, 1, 3, 1, 1, 1, 1, 1, 1, 3, 1, 1, 1}, {1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 3, 2, 1, 1},
    {1, 2, 1, 1, 1, 1, 1, 1, 1, 2, 3, 1, 1, 1}, {1, 2, 1, 1, 1, 1, 1, 2, 1, 1, 3, 1, 1, 1},
    {1, 2, 1, 1, 1, 2, 1, 1, 1, 1, 3, 1, 1, 1}, {1, 2, 1, 2, 1, 1, 1, 1, 1, 1, 3, 1, 1, 1},
    {1, 3, 1, 1, 1, 1, 1, 1, 1, 1, 3, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1, 2, 1, 2, 3, 1, 1},
    {1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1, 2, 3, 2, 1, 1, 1},
    {1, 1, 1, 1, 1, 1, 1, 2, 2, 1, 2, 2, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 1, 1, 1},
    {1, 1, 1, 1, 1, 1, 1, 3, 2, 1, 2, 1, 1, 1}, {1, 1, 1, 1, 1, 2, 1, 1, 2, 1, 2, 2, 1, 1},
    {1, 1, 1, 1, 1, 2, 1, 1, 2, 2, 2, 1, 1, 1}, {1, 1, 1, 1, 1, 2, 1, 2, 2, 1, 2, 1, 1, 1},
    {1, 1, 1, 1, 1, 3, 1, 1, 2, 1, 2, 1, 1, 1}, {1, 1, 1, 2, 1, 1, 1, 1, 2, 1, 2, 2, 1, 1},
    {1, 1, 1, 2, 1, 1, 1, 1, 2, 2, 2, 1, 1, 1}, {1, 1, 1, 2, 1, 1, 1, 2, 2, 1, 2, 1, 1, 1},
    {1, 1, 1, 2, 1, 2, 1, 1, 2, 1, 2, 1, 1, 1}, {1, 1, 1, 3, 1, 1, 1, 1, 2, 1, 2, 1, 1, 1},
    {1, 2, 1, 1, 1, 1, 1, 1, 2, 1, 2, 2, 1, 1}, {1, 2, 1, 1, 1, 1, 1, 1, 2, 2, 2, 1, 1, 1},
    {1, 2, 1, 1, 1, 1, 1, 2, 2, 1, 2, 1, 1, 1}, {1, 2, 1, 1, 1, 2, 1, 1, 2, 1, 2, 1, 1, 1},
    {1, 2, 1, 2, 1, 1, 1, 1, 2, 1, 2, 1, 1, 1}, {1, 3, 1, 1, 1, 1, 1, 1, 2, 1, 2, 1, 1, 1},
    {1, 1, 1, 1, 1, 1, 1, 1, 3, 1, 1, 3, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1, 3, 2, 1, 2, 1, 1},
    {1, 1, 1, 1, 1, 1, 1, 2, 3, 1, 1, 2, 1, 1}, {1, 1, 1, 2, 1, 1, 1, 1, 3, 1, 1, 2, 1, 1},
    {1, 2, 1, 1, 1, 1, 1, 1, 3, 1, 1, 2, 1, 1}, {1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 2, 3, 1, 1},
    {1, 1, 1, 1, 1, 1, 2, 1, 1, 2, 2, 2, 1, 1}, {1, 1, 1, 1, 1, 1, 2, 1, 1, 3, 2, 1, 1, 1},
    {1, 1, 1, 1, 1, 1, 2, 2, 1, 1, 2, 2, 1, 1}, {1, 1, 1, 2, 1, 1, 2, 1, 1, 1, 2, 2, 1, 1},
    {1, 1, 1, 2, 1, 1, 2, 1, 1, 2, 2, 1, 1, 1}, {1, 1, 1, 2, 1, 1, 2, 2, 1, 1, 2, 1, 1, 1},
    {1, 1, 1, 2, 1, 2, 2, 1, 1, 1, 2, 1, 1, 1}, {1, 1, 1, 3, 1, 1, 2, 1, 1, 1, 2, 1, 1, 1},
    {1, 2, 1, 1, 1, 1, 2, 1, 1, 1, 2, 2, 1, 1}, {1, 2, 1, 1, 1, 1, 2, 1, 1, 2, 2, 1, 1, 1},
    {1, 2, 1, 2, 1, 1, 2, 1, 1, 1, 2, 1, 1, 1}, {1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 2, 3, 1, 1},
    {1, 1, 1, 1, 2, 1, 1, 1, 1, 2, 2, 2, 1, 1}, {1, 1, 1, 1, 2, 1, 1, 1, 1, 3, 2, 1, 1, 1},
    {1, 1, 1, 1, 2, 1, 1, 2, 1, 1, 2, 2, 1, 1}, {1, 1, 1, 1, 2, 1, 1, 2, 1, 2, 2, 1, 1, 1},
    {1, 1, 1, 1, 2, 2, 1, 1, 1, 1, 2, 2, 1, 1}, {1, 2, 1, 1, 2, 1, 1, 1, 1, 1, 2, 2, 1, 1},
    {1, 2, 1, 1, 2, 1, 1, 1, 1, 2, 2, 1, 1, 1}, {1, 2, 1, 1, 2, 1, 1, 2, 1, 1, 2, 1, 1, 1},
    {1, 2, 1, 1, 2, 2, 1, 1, 1, 1, 2, 1, 1, 1}, {1, 2, 1, 2, 2, 1, 1, 1, 1, 1, 2, 1, 1, 1},
    {1, 3, 1, 1, 2, 1, 1, 1, 1, 1, 2, 1, 1, 1}, {1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 2, 3, 1, 1},
    {1, 1, 2, 1, 1, 1, 1, 1, 1, 2, 2, 2, 1, 1}, {1, 1, 2, 1, 1, 1, 1, 1, 1, 3, 2, 1, 1, 1},
    {1, 1, 2, 1, 1, 1, 1, 2, 1, 1, 2, 2, 1, 1}, {1, 1, 2, 1, 1, 1, 1, 2, 1, 2, 2, 1, 1, 1},
    {1, 1, 2, 1, 1, 1, 1, 3, 1, 1, 2, 1, 1, 1}, {1, 1, 2, 1, 1, 2, 1, 1, 1, 1, 2, 2, 1, 1},
    {1, 1, 2, 1, 1, 2, 1, 1, 1, 2, 2, 1, 1, 1}, {1, 1, 2, 2, 1, 1, 1, 1, 1, 1, 2, 2, 1, 1},
    {2, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 1, 1}, {2, 1, 1, 1, 1, 1, 1, 1, 1, 3, 2, 1, 1, 1},
    {2, 1, 1, 1, 1, 1, 1, 2, 1, 1, 2, 2, 1, 1}, {2, 1, 1, 1, 1, 1, 1, 2, 1, 2, 2, 1, 1, 1},
    {2, 1, 1, 1, 1, 1, 1, 3, 1, 1, 2, 1, 1, 1}, {2, 1, 1, 1, 1, 2, 1, 1, 1, 2, 2, 1, 1, 1},
    {2, 1, 1, 1, 1, 2, 1, 2, 1, 1, 2, 1, 1, 1}, {2, 1, 1, 2, 1, 1, 1, 1, 1, 2, 2, 1, 1, 1},
    {2, 1, 1, 1, 1, 1, 1, 1, 2, 2, 1, 2, 1, 1},
};

// Writes the 14 widths of one character value at elements[0..13].
void limChar(long long value, std::uint8_t* elements) {
    // The value is reduced by the size of each group passed, which leaves its offset inside the
    // group. For example, 200000 passes the first group, leaving 16936 in the second; the divisor
    // 728 then gives 23 for the odd elements and 192 for the even ones. The search stops at the
    // last group, so the value must be below kLimCharValues.
    int g = 0;
    while (g < 6 && value >= oddEvenTbl[g].size) value -= oddEvenTbl[g++].size;
    const LimGroup& grp = oddEvenTbl[g];
    const int v = static_cast<int>(value);
    // Odd widths go to the even array indexes, because elements are counted from 1. The last
    // argument is 1 for the odd widths and 0 for the even ones, the reverse of the calls in
    // symCharPat, so the two must not be swapped.
    std::array<int, 8> w = getRSSwidths(v / grp.divisor, grp.oddModules, 7, grp.oddWidest, 1);
    for (std::size_t k = 0; k < 7; ++k) elements[2 * k] = static_cast<std::uint8_t>(w[k]);
    w = getRSSwidths(v % grp.divisor, grp.evenModules, 7, grp.evenWidest, 0);
    for (std::size_t k = 0; k < 7; ++k) elements[2 * k + 1] = static_cast<std::uint8_t>(w[k]);
}

}  // namespace

// Splits the number into a left and a right character and puts the check character between them:
// elements 0 to 13, 28 to 41 and 14 to 27. The digits are not checked here, so the caller must
// pass 13 of them.
int RSSLimEnc(const char* digits, std::uint8_t* elements, int linkage) {
    long long v = 0;
    for (int i = 0; i < 13; ++i) v = v * 10 + (digits[i] - '0');
    // The limit is tested before the linkage is added, since each linked value lies above it.
    // Returning here leaves elements untouched.
    if (v > kLimMaxNumber) return 0;
    if (linkage) v += kLimLinkage;
    // The quotient is the left character and the remainder the right one: 1234567890123 gives
    // 613123 and 1197890.
    limChar(v / kLimCharValues, elements);
    limChar(v % kLimCharValues, elements + 28);
    // Only the two data characters are weighted, so both must be written before this sum. Elements
    // 14 to 27 are still unset at this point.
    int checksum = 0;
    for (int k = 0; k < 14; ++k)
        checksum += leftWeights[k] * elements[k] + rightWeights[k] * elements[28 + k];
    // The remainder is 0 to 88, exactly the row indexes of parityPattern.
    checksum %= 89;
    std::memcpy(elements + 14, parityPattern[checksum], 14);
    return 1;
}

// The returned row lives in params and its widths in params.sepPattern, so the next call
// overwrites both. Print it before asking for another.
const RowPrint* separatorLim(DataBarParams& params, const RowPrint& row) {
    std::uint8_t* sepPattern = params.sepPattern;
    // Module colours of the guarded row (1 dark): light, dark, the elements, light, dark.
    std::uint8_t m[kLimModules] = {};
    int n = 0;
    int dark = 0;
    // Appends one run and switches the colour for the next, so the calls must follow the order of
    // the elements. The bound on n keeps the writes inside m.
    auto put = [&](int width) {
        for (int i = 0; i < width && n < kLimModules; ++i) m[n++] = static_cast<std::uint8_t>(dark);
        dark ^= 1;
    };
    put(1), put(1);
    for (int i = 0; i < 42; ++i) put(row.elmnts[i]);
    put(1), put(1);
    for (int i = 0; i < n; ++i) m[i] ^= 1;
    // The ends are cleared after the complement, otherwise they would be inverted to dark. This
    // also makes module 0 light, as the run loop below expects. If the first element is 3 wide and
    // the second 1, the complement starts 1 0 1 1 1 0 and becomes 0 0 0 0 1 0, giving runs of 4
    // and 1.
    for (int k = 0; k < 4; ++k) m[k] = m[n - 1 - k] = 0;
    // Back to runs, light first.
    int count = 0;
    int run = 0;
    std::uint8_t colour = 0;
    for (int i = 0; i < n; ++i) {
        if (m[i] == colour) {
            ++run;
        } else {
            sepPattern[count++] = static_cast<std::uint8_t>(run);
            colour = m[i];
            run = 1;
        }
    }
    // The loop stores a run only when the colour changes, so the last one is still pending here.
    sepPattern[count++] = static_cast<std::uint8_t>(run);
    RowPrint& prntSep = params.prntSep;
    // Starts from a fresh row so that no setting of an earlier separator remains; only the left
    // padding is taken over, to keep the separator aligned with its row.
    prntSep = RowPrint{};
    prntSep.elmCnt = count;
    prntSep.leftPad = row.leftPad;
    prntSep.whtFirst = 1;
    prntSep.elmnts = sepPattern;
    return &prntSep;
}

// Checks the text, pads it to 13 digits, encodes it, then prints from the top down: composite,
// separator, linear row. Each refusal made here sets errFlag and returns before any row is
// printed.
void RSSLim(GlyphWriter& out, BuildResult& result, DataBarParams& params) {
    params.data[kDataBarDataSize - 1] = 0;
    // The text is cut in place at the first bar: the linear digits stay in front, the composite
    // data follows. The terminator set above bounds this search.
    char* composite = std::strchr(params.data, '|');
    if (composite != nullptr) *composite++ = 0;
    const std::string_view linear = textOf(params.data);
    // A character that is no digit is named before any count is given.
    for (std::size_t i = 0; i < linear.size(); ++i) {
        if (!isDigit(linear[i])) {
            out.symbol().errFlag = 1;
            result.refuse(chosenTypeName("DataBar Limited") +
                          " takes digits only: " + platform::quotedCharacterAt(linear, i) + " is not one.");
            return;
        }
    }
    if (linear.size() >= 14) {
        out.symbol().errFlag = 1;
        result.refuse(primaryDataRefusal(chosenTypeName("DataBar Limited"), linear.size()));
        return;
    }
    // Shorter numbers are filled with zeros on the left: 123 becomes 0000000000123. The length
    // test above keeps the copy offset from going below zero.
    char digits[14];
    std::memset(digits, '0', 13);
    std::memcpy(digits + 13 - linear.size(), linear.data(), linear.size());
    digits[13] = 0;

    // Left unset because a successful RSSLimEnc fills all 42 widths, and a failed one returns
    // before they are read.
    std::uint8_t elements[42];
    if (RSSLimEnc(digits, elements, composite != nullptr ? 1 : 0) == 0) {
        platform::diagnostic("error occurred, exiting.");
        out.symbol().errFlag = 1;
        result.refuse(chosenTypeName("DataBar Limited") +
                      " carries numbers up to 1999999999999 only (13 digits, the first 0 or 1).");
        return;
    }

    // Describes the 42 elements only; the guards flag stands for the light and dark module at each
    // end, which separatorLim adds itself when it rebuilds the row.
    RowPrint lin;
    lin.elmCnt = 42;
    lin.guards = 1;
    lin.whtFirst = 1;
    lin.elmnts = elements;
    if (composite != nullptr) {
        const int rows = CC3enc(out, result, composite, params.ccPattern);
        // A CC-B (more than 8 rows) is 84 modules wide: the linear row sits
        // under it 10 modules in; a CC-A is as wide as the linear row.
        const bool ccb = rows > 8;
        printComposite(out, params, rows, ccb ? 45 : 39);
        // Must be set before separatorLim is called, because the separator copies this padding.
        // With a CC-B, 10 modules plus the 74 of the row reach the full 84.
        lin.leftPad = ccb ? 10 : 0;
        printElmnts(out, params, *separatorLim(params, lin));
    }
    printElmnts(out, params, lin);
}

}  // namespace ludmark
