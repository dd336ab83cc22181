// QR Code tables typed from ISO/IEC 18004:2015, Table 1 (codeword capacity),
// Table 9 (error-correction block structure) and Annex E (alignment-pattern
// row/column coordinates).  The compile-time checks below tie every row to the
// symbol geometry, so a mistyped figure does not build.
#include "matrix/qr_tables.h"

namespace ludmark {
namespace {

// A level as the standard lists it: check codewords per block, then
// (blocks, data codewords per block) for the first and the second group.
struct LevelRow {
    // An absent second group is written 0, 0. The check count is shared by both groups, so blocks
    // of one level differ only in their data length.
    int ecPerBlock, blocks1, data1, blocks2, data2;
};
struct VersionRow {
    int version;
    int totalCodewords;
    // Version 40 fills all seven slots and leaves no terminating 0, so loops over this array must
    // also stop at 7.
    int align[7];       // coordinates including 6, 0-terminated
    LevelRow level[4];  // L, M, Q, H
};

// Row i holds version i + 1. The levels stand in the order 0 L to 3 H that indexes the arrays of
// QrVersionRecord, so swapping two columns would give a level the blocks of another.
constexpr VersionRow kRows[40] = {
    {1, 26, {0}, {{7, 1, 19, 0, 0}, {10, 1, 16, 0, 0}, {13, 1, 13, 0, 0}, {17, 1, 9, 0, 0}}},
    {2, 44, {6, 18}, {{10, 1, 34, 0, 0}, {16, 1, 28, 0, 0}, {22, 1, 22, 0, 0}, {28, 1, 16, 0, 0}}},
    {3, 70, {6, 22}, {{15, 1, 55, 0, 0}, {26, 1, 44, 0, 0}, {18, 2, 17, 0, 0}, {22, 2, 13, 0, 0}}},
    {4, 100, {6, 26}, {{20, 1, 80, 0, 0}, {18, 2, 32, 0, 0}, {26, 2, 24, 0, 0}, {16, 4, 9, 0, 0}}},
    {5, 134, {6, 30}, {{26, 1, 108, 0, 0}, {24, 2, 43, 0, 0}, {18, 2, 15, 2, 16}, {22, 2, 11, 2, 12}}},
    {6, 172, {6, 34}, {{18, 2, 68, 0, 0}, {16, 4, 27, 0, 0}, {24, 4, 19, 0, 0}, {28, 4, 15, 0, 0}}},
    {7, 196, {6, 22, 38}, {{20, 2, 78, 0, 0}, {18, 4, 31, 0, 0}, {18, 2, 14, 4, 15}, {26, 4, 13, 1, 14}}},
    {8, 242, {6, 24, 42}, {{24, 2, 97, 0, 0}, {22, 2, 38, 2, 39}, {22, 4, 18, 2, 19}, {26, 4, 14, 2, 15}}},
    {9, 292, {6, 26, 46}, {{30, 2, 116, 0, 0}, {22, 3, 36, 2, 37}, {20, 4, 16, 4, 17}, {24, 4, 12, 4, 13}}},
    {10, 346, {6, 28, 50}, {{18, 2, 68, 2, 69}, {26, 4, 43, 1, 44}, {24, 6, 19, 2, 20}, {28, 6, 15, 2, 16}}},
    {11, 404, {6, 30, 54}, {{20, 4, 81, 0, 0}, {30, 1, 50, 4, 51}, {28, 4, 22, 4, 23}, {24, 3, 12, 8, 13}}},
    {12, 466, {6, 32, 58}, {{24, 2, 92, 2, 93}, {22, 6, 36, 2, 37}, {26, 4, 20, 6, 21}, {28, 7, 14, 4, 15}}},
    {13, 532, {6, 34, 62}, {{26, 4, 107, 0, 0}, {22, 8, 37, 1, 38}, {24, 8, 20, 4, 21}, {22, 12, 11, 4, 12}}},
    {14,
     581,
     {6, 26, 46, 66},
     {{30, 3, 115, 1, 116}, {24, 4, 40, 5, 41}, {20, 11, 16, 5, 17}, {24, 11, 12, 5, 13}}},
    {15,
     655,
     {6, 26, 48, 70},
     {{22, 5, 87, 1, 88}, {24, 5, 41, 5, 42}, {30, 5, 24, 7, 25}, {24, 11, 12, 7, 13}}},
    {16,
     733,
     {6, 26, 50, 74},
     {{24, 5, 98, 1, 99}, {28, 7, 45, 3, 46}, {24, 15, 19, 2, 20}, {30, 3, 15, 13, 16}}},
    {17,
     815,
     {6, 30, 54, 78},
     {{28, 1, 107, 5, 108}, {28, 10, 46, 1, 47}, {28, 1, 22, 15, 23}, {28, 2, 14, 17, 15}}},
    {18,
     901,
     {6, 30, 56, 82},
     {{30, 5, 120, 1, 121}, {26, 9, 43, 4, 44}, {28, 17, 22, 1, 23}, {28, 2, 14, 19, 15}}},
    {19,
     991,
     {6, 30, 58, 86},
     {{28, 3, 113, 4, 114}, {26, 3, 44, 11, 45}, {26, 17, 21, 4, 22}, {26, 9, 13, 16, 14}}},
    {20,
     1085,
     {6, 34, 62, 90},
     {{28, 3, 107, 5, 108}, {26, 3, 41, 13, 42}, {30, 15, 24, 5, 25}, {28, 15, 15, 10, 16}}},
    {21,
     1156,
     {6, 28, 50, 72, 94},
     {{28, 4, 116, 4, 117}, {26, 17, 42, 0, 0}, {28, 17, 22, 6, 23}, {30, 19, 16, 6, 17}}},
    {22,
     1258,
     {6, 26, 50, 74, 98},
     {{28, 2, 111, 7, 112}, {28, 17, 46, 0, 0}, {30, 7, 24, 16, 25}, {24, 34, 13, 0, 0}}},
    {23,
     1364,
     {6, 30, 54, 78, 102},
     {{30, 4, 121, 5, 122}, {28, 4, 47, 14, 48}, {30, 11, 24, 14, 25}, {30, 16, 15, 14, 16}}},
    {24,
     1474,
     {6, 28, 54, 80, 106},
     {{30, 6, 117, 4, 118}, {28, 6, 45, 14, 46}, {30, 11, 24, 16, 25}, {30, 30, 16, 2, 17}}},
    {25,
     1588,
     {6, 32, 58, 84, 110},
     {{26, 8, 106, 4, 107}, {28, 8, 47, 13, 48}, {30, 7, 24, 22, 25}, {30, 22, 15, 13, 16}}},
    {26,
     1706,
     {6, 30, 58, 86, 114},
     {{28, 10, 114, 2, 115}, {28, 19, 46, 4, 47}, {28, 28, 22, 6, 23}, {30, 33, 16, 4, 17}}},
    {27,
     1828,
     {6, 34, 62, 90, 118},
     {{30, 8, 122, 4, 123}, {28, 22, 45, 3, 46}, {30, 8, 23, 26, 24}, {30, 12, 15, 28, 16}}},
    {28,
     1921,
     {6, 26, 50, 74, 98, 122},
     {{30, 3, 117, 10, 118}, {28, 3, 45, 23, 46}, {30, 4, 24, 31, 25}, {30, 11, 15, 31, 16}}},
    {29,
     2051,
     {6, 30, 54, 78, 102, 126},
     {{30, 7, 116, 7, 117}, {28, 21, 45, 7, 46}, {30, 1, 23, 37, 24}, {30, 19, 15, 26, 16}}},
    {30,
     2185,
     {6, 26, 52, 78, 104, 130},
     {{30, 5, 115, 10, 116}, {28, 19, 47, 10, 48}, {30, 15, 24, 25, 25}, {30, 23, 15, 25, 16}}},
    {31,
     2323,
     {6, 30, 56, 82, 108, 134},
     {{30, 13, 115, 3, 116}, {28, 2, 46, 29, 47}, {30, 42, 24, 1, 25}, {30, 23, 15, 28, 16}}},
    {32,
     2465,
     {6, 34, 60, 86, 112, 138},
     {{30, 17, 115, 0, 0}, {28, 10, 46, 23, 47}, {30, 10, 24, 35, 25}, {30, 19, 15, 35, 16}}},
    {33,
     2611,
     {6, 30, 58, 86, 114, 142},
     {{30, 17, 115, 1, 116}, {28, 14, 46, 21, 47}, {30, 29, 24, 19, 25}, {30, 11, 15, 46, 16}}},
    {34,
     2761,
     {6, 34, 62, 90, 118, 146},
     {{30, 13, 115, 6, 116}, {28, 14, 46, 23, 47}, {30, 44, 24, 7, 25}, {30, 59, 16, 1, 17}}},
    {35,
     2876,
     {6, 30, 54, 78, 102, 126, 150},
     {{30, 12, 121, 7, 122}, {28, 12, 47, 26, 48}, {30, 39, 24, 14, 25}, {30, 22, 15, 41, 16}}},
    {36,
     3034,
     {6, 24, 50, 76, 102, 128, 154},
     {{30, 6, 121, 14, 122}, {28, 6, 47, 34, 48}, {30, 46, 24, 10, 25}, {30, 2, 15, 64, 16}}},
    {37,
     3196,
     {6, 28, 54, 80, 106, 132, 158},
     {{30, 17, 122, 4, 123}, {28, 29, 46, 14, 47}, {30, 49, 24, 10, 25}, {30, 24, 15, 46, 16}}},
    {38,
     3362,
     {6, 32, 58, 84, 110, 136, 162},
     {{30, 4, 122, 18, 123}, {28, 13, 46, 32, 47}, {30, 48, 24, 14, 25}, {30, 42, 15, 32, 16}}},
    {39,
     3532,
     {6, 26, 54, 82, 110, 138, 166},
     {{30, 20, 117, 4, 118}, {28, 40, 47, 7, 48}, {30, 43, 24, 22, 25}, {30, 10, 15, 67, 16}}},
    {40,
     3706,
     {6, 30, 58, 86, 114, 142, 170},
     {{30, 19, 118, 6, 119}, {28, 18, 47, 31, 48}, {30, 34, 24, 34, 25}, {30, 20, 15, 61, 16}}},
};

// Codewords a version holds: all modules less the function patterns (finders with
// separators and format areas, timing, alignment and version information).
constexpr int rawCodewords(int v) {
    // The square of side 4v + 17 less three 8 x 8 finder corners, 31 format and dark modules and
    // two timing runs of 4v + 1 modules. Version 1 gives 208 modules, which is 26 codewords.
    int modules = (16 * v + 128) * v + 64;
    if (v >= 2) {
        // Alignment coordinates per axis: 2 from version 2, 3 from version 7, up to 7 at version
        // 40.
        int a = v / 7 + 2;
        // There are a * a - 3 patterns of 25 modules, since three corners belong to finders. 2 *
        // (a - 2) of them lie across a timing line and share 5 modules with it, which were already
        // subtracted.
        modules -= (25 * a - 10) * a - 55;
        // Two version information areas of 6 x 3 modules.
        if (v >= 7) modules -= 36;
    }
    // The division drops the remainder bits: version 2 has 359 modules, so 44 codewords and 7 bits
    // left over.
    return modules / 8;
}

// Evaluated only by the static_assert below, so it costs nothing at run time.
constexpr bool rowsConsistent() {
    for (int i = 0; i < 40; ++i) {
        const VersionRow& r = kRows[i];
        if (r.version != i + 1 || r.totalCodewords != rawCodewords(r.version)) return false;
        int count = 0;
        while (count < 7 && r.align[count] != 0) ++count;
        // Version 1 has no alignment patterns and is exempt. The count is tested first, which
        // keeps align[count - 1] from being read with a count of 0. The last coordinate lies 7
        // modules in from the symbol's size, 4v + 17.
        if (r.version > 1 &&
            (count != r.version / 7 + 2 || r.align[0] != 6 || r.align[count - 1] != 4 * r.version + 10))
            return false;
        for (const LevelRow& l : r.level) {
            // Data and check codewords of all blocks must fill the symbol exactly. Version 5 at
            // level Q: 2 * (15 + 18) + 2 * (16 + 18) = 134.
            int total = l.blocks1 * (l.data1 + l.ecPerBlock) + l.blocks2 * (l.data2 + l.ecPerBlock);
            if (total != r.totalCodewords) return false;
            // Blocks of the second group carry exactly one data codeword more than those of the
            // first.
            if (l.blocks2 != 0 && l.data2 != l.data1 + 1) return false;
        }
    }
    return true;
}
static_assert(rowsConsistent(), "QR version table does not match the symbol geometry");

constexpr std::array<QrVersionRecord, 41> makeVersionInfo() {
    // Zero initialization matters: it leaves record 0, the unused align slots and the absent
    // second groups at 0.
    std::array<QrVersionRecord, 41> out{};
    for (int i = 0; i < 40; ++i) {
        const VersionRow& r = kRows[i];
        QrVersionRecord& o = out[i + 1];
        o.version = r.version;
        o.totalCodewords = r.totalCodewords;
        int n = 0;
        for (int k = 0; k < 7 && r.align[k] != 0; ++k) {
            // Coordinate 6 is left out, so at most six remain and fit the record. Version 7 turns
            // {6, 22, 38} into {22, 38} with alignCount 2; version 1 ends with 0.
            if (r.align[k] != 6) o.align[n++] = r.align[k];
        }
        o.alignCount = n;
        for (int l = 0; l < 4; ++l) {
            const LevelRow& lr = r.level[l];
            o.dataCodewords[l] = lr.blocks1 * lr.data1 + lr.blocks2 * lr.data2;
            // The record stores the whole block length, not the check count. Version 5 at level Q
            // gives {2, 33, 15} here and {2, 34, 16} for the second group; their difference is the
            // 18 check codewords.
            o.first[l] = {lr.blocks1, lr.data1 + lr.ecPerBlock, lr.data1};
            if (lr.blocks2 != 0) o.second[l] = {lr.blocks2, lr.data2 + lr.ecPerBlock, lr.data2};
        }
    }
    return out;
}

constexpr std::array<std::uint8_t, 256> makeExp() {
    std::array<std::uint8_t, 256> t{};
    int x = 1;
    for (int i = 0; i < 256; ++i) {
        t[i] = static_cast<std::uint8_t>(x);
        x <<= 1;
        // Reduces the doubled value back into eight bits: 128 becomes 256, and 256 ^ 285 is 29, so
        // entry 8 is 29.
        if (x & 0x100) x ^= 285;
    }
    return t;
}

constexpr std::array<std::uint8_t, 256> makeLog(const std::array<std::uint8_t, 256>& e) {
    std::array<std::uint8_t, 256> t{};
    // Stops before entry 255, which is 1 again and would overwrite the logarithm of 1 with 255.
    // Zero has no logarithm; its entry stays 0, so users must test for zero before looking it up.
    for (int i = 0; i < 255; ++i) t[e[i]] = static_cast<std::uint8_t>(i);
    return t;
}

// Largest generator degree, which sizes both the rows and their width. The version table above
// needs no more than 30.
constexpr int kMaxCheck = 68;

// Generators as exponent lists: row n holds n exponents (x^(n-1) .. x^0).
constexpr std::array<std::array<std::uint8_t, kMaxCheck>, kMaxCheck + 1> makeGenerators(
    const std::array<std::uint8_t, 256>& e, const std::array<std::uint8_t, 256>& lg) {
    // Row 0 and the slots after the n exponents of row n stay 0.
    std::array<std::array<std::uint8_t, kMaxCheck>, kMaxCheck + 1> out{};
    // Coefficients as field elements, highest degree first; poly[0] is the leading 1.
    std::uint8_t poly[kMaxCheck + 1] = {1};
    int degree = 0;
    for (int n = 1; n <= kMaxCheck; ++n) {
        // Multiply by (x - a^(n-1)); subtraction is addition in GF(2^8).
        const int root = n - 1;
        std::uint8_t next[kMaxCheck + 1] = {};
        // The unshifted term is the product with x, the shifted one the product with the root.
        // Adding exponents multiplies, modulo 255 because a^255 is 1; zero coefficients are
        // skipped as they have no logarithm. For n = 2, {1, 1} becomes {1, 3, 2}.
        for (int i = 0; i <= degree; ++i) {
            next[i] ^= poly[i];
            if (poly[i] != 0) next[i + 1] ^= e[(lg[poly[i]] + root) % 255];
        }
        ++degree;
        for (int i = 0; i <= degree; ++i) poly[i] = next[i];
        // Drops the leading 1 and stores logarithms, so {1, 3, 2} gives row 2 as {25, 1}. No
        // coefficient here is zero: a generator is itself a Reed-Solomon codeword, and those have
        // at least n + 1 nonzero symbols.
        for (int i = 1; i <= n; ++i) out[n][i - 1] = lg[poly[i]];
    }
    return out;
}

// The order is fixed: the logarithms are inverted from kExp, and the generators need both tables.
// All three are constexpr so that the check below can read them.
constexpr auto kExp = makeExp();
constexpr auto kLog = makeLog(kExp);
constexpr auto kGenerators = makeGenerators(kExp, kLog);

// ISO/IEC 18004 Annex A lists the generator for 7 check codewords as
// a^0, a^87, a^229, a^146, a^149, a^238, a^102, a^21.
static_assert(kGenerators[7][0] == 87 && kGenerators[7][1] == 229 && kGenerators[7][6] == 21);

}  // namespace

// The extern declarations in the header give these const arrays external linkage. Their
// initializers are constant expressions, so they are ready before any dynamic initializer runs.
const std::array<QrVersionRecord, 41> QR_VersonInfo = makeVersionInfo();
const std::array<std::uint8_t, 256> byExpToInt = kExp;
const std::array<std::uint8_t, 256> byIntToExp = kLog;

// Points into static storage, so the caller frees nothing, and exactly n entries are meaningful.
// Any n outside 1 to 68 gives a null pointer, which must be checked before use.
const std::uint8_t* byRSExp(int n) {
    if (n < 1 || n > kMaxCheck) return nullptr;
    return kGenerators[n].data();
}

}  // namespace ludmark
