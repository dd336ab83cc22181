// GS1 composite components CC-A / CC-B (ISO/IEC 24723) and the 4-column
// MicroPDF417 byte path: compaction to bits, base-928 or byte compaction,
// PDF417 Reed-Solomon check codewords, and the rows as element widths.
#include "matrix/composite.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "matrix/gs1_compaction.h"
#include "matrix/pdf417_codewords.h"
#include "matrix/pdf417_patterns.h"
#include "platform/diagnostics.h"
#include "platform/utf8.h"
#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "symbology/core/glyph_string.h"

namespace ludmark {

namespace {

constexpr int kGF = 929;

// Size tables of ISO/IEC 24723 (CC-A sizes first, then CC-B).
constexpr CcSize kCC2[] = {
    {59, 5, 6, 4, 0, 39, 0},     {78, 6, 8, 4, 0, 1, 0},       {88, 7, 9, 5, 0, 32, 0},
    {108, 8, 11, 5, 0, 8, 0},    {118, 9, 12, 6, 0, 14, 0},    {138, 10, 14, 6, 0, 43, 0},
    {167, 12, 17, 7, 0, 20, 0},  {208, 17, 24, 10, 26, 36, 0}, {256, 20, 29, 11, 32, 19, 0},
    {296, 23, 33, 13, 37, 9, 8}, {336, 26, 37, 15, 42, 27, 8},
};
constexpr CcSize kCC3[] = {
    {78, 4, 8, 4, 0, 11, 0},       {98, 5, 10, 5, 0, 1, 0},      {118, 6, 12, 6, 0, 5, 0},
    {138, 7, 14, 7, 0, 15, 0},     {167, 8, 17, 7, 0, 21, 0},    {208, 15, 24, 21, 26, 37, 0},
    {304, 20, 34, 26, 38, 1, 16},  {416, 26, 46, 32, 52, 1, 8},  {536, 32, 58, 38, 67, 21, 8},
    {648, 38, 70, 44, 81, 15, 16}, {768, 44, 82, 50, 96, 1, 24},
};
constexpr CcSize kCC4[] = {
    {78, 3, 8, 4, 0, 40, 0},         {108, 4, 11, 5, 0, 43, 0},     {138, 5, 14, 6, 0, 46, 0},
    {167, 6, 17, 7, 0, 34, 0},       {197, 7, 20, 8, 0, 29, 0},     {208, 10, 24, 16, 26, 15, 0},
    {264, 12, 30, 18, 33, 25, 0},    {352, 15, 39, 21, 44, 37, 0},  {496, 20, 54, 26, 62, 1, 16},
    {672, 26, 72, 32, 84, 1, 8},     {840, 32, 90, 38, 105, 21, 8}, {1016, 38, 108, 44, 127, 15, 16},
    {1184, 44, 126, 50, 148, 1, 24},
};

// Row address patterns of ISO/IEC 24728 as six element widths, bar first (10
// modules); pattern n is entry n - 1.  [0] left and right, [1] centre.
constexpr const char* barRap[2][52] = {
    {"221311", "311311", "312211", "222211", "213211", "214111", "223111", "313111", "322111",
     "412111", "421111", "331111", "241111", "232111", "231211", "321211", "411211", "411121",
     "411112", "321112", "312112", "311212", "311221", "311131", "311122", "311113", "221113",
     "221122", "221131", "221221", "222121", "312121", "321121", "231121", "231112", "222112",
     "213112", "212212", "212221", "212131", "212122", "212113", "211213", "211123", "211132",
     "211141", "211231", "211222", "211312", "211321", "211411", "212311"},
    {"112231", "121231", "122131", "131131", "131221", "132121", "141121", "141211", "142111",
     "133111", "132211", "131311", "122311", "123211", "124111", "115111", "114211", "114121",
     "123121", "123112", "122212", "122221", "121321", "121411", "112411", "113311", "113221",
     "113212", "113122", "122122", "131122", "131113", "122113", "113113", "112213", "112222",
     "112312", "112321", "111421", "111331", "111322", "111232", "111223", "111133", "111124",
     "111214", "112114", "121114", "121123", "121132", "112132", "112141"},
};

// GF(929): gfPwr[i] = 3^i mod 929 and gfLog its inverse (gfLog[0] = 0).
struct LogTables {
    std::array<int, 928> gfPwr{};
    std::array<int, 929> gfLog{};
};
constexpr LogTables initLogTables() {
    LogTables t;
    int v = 1;
    for (int i = 0; i < 928; ++i) {
        t.gfPwr[static_cast<std::size_t>(i)] = v;
        t.gfLog[static_cast<std::size_t>(v)] = i;
        v = v * 3 % kGF;
    }
    return t;
}
constexpr LogTables kLogTables = initLogTables();

// Row i: 2^i in base 928, seven digits, the most significant first (digit 0
// takes the carry unreduced).
using Pwr928 = std::array<std::array<int, 7>, 69>;
constexpr Pwr928 init928() {
    Pwr928 pwr928{};
    pwr928[0][6] = 1;
    for (std::size_t i = 1; i < 69; ++i) {
        int carry = 0;
        for (std::size_t j = 6; j >= 1; --j) {
            const int v = pwr928[i - 1][j] * 2 + carry;
            pwr928[i][j] = v % 928;
            carry = v / 928;
        }
        pwr928[i][0] = pwr928[i - 1][0] * 2 + carry;
    }
    return pwr928;
}
constexpr Pwr928 pwr928 = init928();

// Generator of a check count, gpa[0] the leading 1 (x^k).
using Generator = std::array<std::int32_t, 51>;

const CcSize* sizesOf(int columns) {
    return columns == 2 ? kCC2 : columns == 3 ? kCC3 : kCC4;
}

// Generator (x - 3)(x - 3^2)...(x - 3^k), highest power first, gpa[0] the leading 1.
void genPoly(int k, Generator& gpa) {
    gpa.fill(0);
    gpa[0] = 1;
    gf929Generator(k, gpa.data() + 1);
}

// ---- row layout ---------------------------------------------------------------

struct RowWriter {
    std::uint8_t* row;
    int n = 0;
    void element(int w) { row[n++] = static_cast<std::uint8_t>(w); }
    void rap(int table, int index) {
        for (const char* p = barRap[table][index]; *p; ++p) element(*p - '0');
    }
    void codeword(int cluster, int cw) {
        const std::int32_t bits = PDF417_BITS[cluster][cw];
        int run = 0;
        int colour = 1;
        for (int i = 16; i >= 0; --i) {
            const int b = (bits >> i) & 1;
            if (b == colour) {
                ++run;
            } else {
                element(run);
                run = 1;
                colour = b;
            }
        }
        element(run);
    }
};

enum class Kind { A, B };

void layRows(const CcSize& size, int columns, Kind kind, const std::int32_t* cw,
             std::uint8_t (*pattern)[kCcRowBytes]) {
    int r = (size.firstRap - 1) % 52;
    const int t = size.offset;
    for (int row = 0; row < size.rows; ++row) {
        RowWriter w{pattern[row]};
        const int cluster = r % 3;
        const std::int32_t* c = cw + row * columns;
        w.element(1);
        const int centre = kind == Kind::A ? (r + 32) % 52 : (r + t) % 52;
        const int right = kind == Kind::A ? (columns == 2 ? (r + 32) % 52 : (r + 64) % 52)
                                          : (columns == 2 ? (r + t) % 52 : (r + 2 * t) % 52);
        if (columns == 2) {
            w.rap(0, r);
            w.codeword(cluster, c[0]);
            w.codeword(cluster, c[1]);
        } else if (columns == 3) {
            if (kind == Kind::B) w.rap(0, r);
            w.codeword(cluster, c[0]);
            w.rap(1, centre);
            w.codeword(cluster, c[1]);
            w.codeword(cluster, c[2]);
        } else {
            w.rap(0, r);
            w.codeword(cluster, c[0]);
            w.codeword(cluster, c[1]);
            w.rap(1, centre);
            w.codeword(cluster, c[2]);
            w.codeword(cluster, c[3]);
        }
        w.rap(0, right);
        w.element(1);  // stop bar
        w.element(1);
        r = (r + 1) % 52;
    }
}

void imgCCA(int columns, const CcSize& size, const std::int32_t* cw, std::uint8_t (*pattern)[kCcRowBytes]) {
    layRows(size, columns, Kind::A, cw, pattern);
}
void imgCCB(int columns, const CcSize& size, const std::int32_t* cw, std::uint8_t (*pattern)[kCcRowBytes]) {
    layRows(size, columns, Kind::B, cw, pattern);
}

// ---- encoders --------------------------------------------------------------------

void encCCA(int columns, int size, const std::uint8_t* bits, std::int32_t* cw,
            std::uint8_t (*pattern)[kCcRowBytes]) {
    const CcSize& s = sizesOf(columns)[size];
    encode928(bits, cw, s.bits);
    genECC(s.dataCw, s.checkCw, cw);
    imgCCA(columns, s, cw, pattern);
}

void encCCB(int columns, int size, const std::uint8_t* bits, std::int32_t* cw,
            std::uint8_t (*pattern)[kCcRowBytes], int micro) {
    const CcSize& s = sizesOf(columns)[ccaSizeCount(columns) + size];
    int n = 0;
    if (micro == 0) cw[n++] = 920;
    cw[n++] = s.dataBytes % 6 == 0 ? 924 : 901;
    encode900(bits, cw + n, s.dataBytes);
    genECC(s.dataCw, s.checkCw, cw);
    imgCCB(columns, s, cw, pattern);
}

// The characters of an element string that were typed: FNC1 ('#') is the
// filter's.
int countTyped(const char* text, int n) {
    return static_cast<int>(std::count_if(text, text + n, [](char c) { return c != '#'; }));
}

int ccEnc(GlyphWriter& out, BuildResult& result, int columns, const std::int32_t* sizes, char* text,
          std::uint8_t (*pattern)[kCcRowBytes]) {
    CompactionTarget target;
    target.linFlag = 0;
    target.CCSizes = sizes;
    if (const int bad = check2DData(text); bad >= 0) {
        platform::diagnostic(
            "illegal character in 2D data = '" +
            platform::oneLine(platform::utf8CharacterAt(text, static_cast<std::size_t>(bad))) + "'");
        out.symbol().errFlag = 1;
        result.refuse(gs1CharacterRefusal(chosenTypeName("GS1 DataBar"), text, static_cast<std::size_t>(bad),
                                          " in its composite data (after the '|')"));
        return 0;
    }
    const std::string typed(text);  // pack rewrites a few characters of text
    std::uint8_t bits[kCompactBytes] = {};
    const int size = pack(text, bits, target);
    if (size < 0) {
        platform::diagnostic("data error");
        out.symbol().errFlag = 1;
        result.tooLong = true;
        result.refuse("The composite data (after the '|') is too long for " + chosenTypeName("GS1 DataBar") +
                      ": only the first " +
                      formatInt(countTyped(typed.c_str(), fittingLength(typed.c_str(), target))) +
                      " of its " + formatInt(countTyped(typed.c_str(), static_cast<int>(typed.size()))) +
                      " characters fit (the brackets around the AIs not counted).");
        return 0;
    }
    std::int32_t cw[kCcMaxRows * 4] = {};
    const int aCount = ccaSizeCount(columns);
    if (size < aCount)
        encCCA(columns, size, bits, cw, pattern);
    else
        encCCB(columns, size - aCount, bits, cw, pattern, 0);
    return sizesOf(columns)[size].rows;
}

template <std::size_t N>
constexpr std::array<std::int32_t, N + 1> bitsColumn(const CcSize (&t)[N]) {
    std::array<std::int32_t, N + 1> out{};
    for (std::size_t i = 0; i < N; ++i) out[i] = t[i].bits;
    return out;
}
constexpr auto kCC2Bits = bitsColumn(kCC2);
constexpr auto kCC3Bits = bitsColumn(kCC3);
constexpr auto kCC4Bits = bitsColumn(kCC4);

}  // namespace

const std::int32_t* const CC2Sizes = kCC2Bits.data();
const std::int32_t* const CC3Sizes = kCC3Bits.data();
const std::int32_t* const CC4Sizes = kCC4Bits.data();

const CcSize& ccSize(int columns, int index) {
    return sizesOf(columns)[index];
}
int ccaSizeCount(int columns) {
    return columns == 2 ? 7 : 5;
}

int CC2enc(GlyphWriter& out, BuildResult& result, char* text, std::uint8_t (*pattern)[kCcRowBytes]) {
    return ccEnc(out, result, 2, CC2Sizes, text, pattern);
}
int CC3enc(GlyphWriter& out, BuildResult& result, char* text, std::uint8_t (*pattern)[kCcRowBytes]) {
    return ccEnc(out, result, 3, CC3Sizes, text, pattern);
}
int CC4enc(GlyphWriter& out, BuildResult& result, char* text, std::uint8_t (*pattern)[kCcRowBytes]) {
    return ccEnc(out, result, 4, CC4Sizes, text, pattern);
}

int CC4encmicrobyte(GlyphWriter& out, const char* text, std::uint8_t (*pattern)[kCcRowBytes],
                    int /*columns*/) {
    const int bytes = static_cast<int>(std::strlen(text));
    int size = -1;
    for (int i = ccaSizeCount(4); CC4Sizes[i] != 0; ++i) {
        if (CC4Sizes[i] >= 8 * bytes) {
            size = i;
            break;
        }
    }
    if (size < 0) {
        platform::diagnostic("data error");
        out.symbol().errFlag = 1;
        return 0;
    }
    // Only the text is compacted; the data codewords it leaves take the pad
    // codeword 900, so a reader gets the text and nothing after it.
    const CcSize& s = kCC4[size];
    std::int32_t cw[kCcMaxRows * 4] = {};
    int n = 0;
    cw[n++] = bytes % 6 == 0 ? 924 : 901;
    encode900(reinterpret_cast<const std::uint8_t*>(text), cw + n, bytes);
    n += bytes / 6 * 5 + bytes % 6;
    while (n < s.dataCw) cw[n++] = 900;
    genECC(s.dataCw, s.checkCw, cw);
    imgCCB(4, s, cw, pattern);
    return s.rows;
}

int check2DData(const char* text) {
    for (int i = 0; text[i] != 0; ++i)
        if (iswhat[static_cast<unsigned char>(text[i])] == 0) return i;
    return -1;
}

int gfMul(int a, int b) {
    if (a == 0 || b == 0) return 0;
    const auto& t = kLogTables;
    return t.gfPwr[static_cast<std::size_t>(
        (t.gfLog[static_cast<std::size_t>(a)] + t.gfLog[static_cast<std::size_t>(b)]) % 928)];
}

int getBit(const std::uint8_t* bits, int i) {
    return (bits[i >> 3] >> (7 - (i & 7))) & 1;
}

int encode928(const std::uint8_t* bits, std::int32_t* codewords, int bitCount) {
    int out = 0;
    for (int start = 0; start < bitCount; start += 69) {
        const int b = bitCount - start < 69 ? bitCount - start : 69;
        const int m = b / 10 + 1;
        std::int32_t* group = codewords + out;
        for (int i = 0; i < m; ++i) group[i] = 0;
        for (int i = 0; i < b; ++i) {
            if (!getBit(bits, start + i)) continue;
            const int p = b - 1 - i;
            for (int j = 0; j < m; ++j)
                group[j] += pwr928[static_cast<std::size_t>(p)][static_cast<std::size_t>(7 - m + j)];
        }
        for (int j = m - 1; j >= 1; --j) {
            group[j - 1] += group[j] / 928;
            group[j] %= 928;
        }
        out += m;
    }
    return out;
}

void encode900(const std::uint8_t* bytes, std::int32_t* codewords, int byteCount) {
    int n = 0;
    int i = 0;
    for (; i + 6 <= byteCount; i += 6) {
        base900Group(bytes + i, codewords + n);
        n += 5;
    }
    for (; i < byteCount; ++i) codewords[n++] = bytes[i];
}

void genECC(int dataCount, int checkCount, std::int32_t* codewords) {
    if (checkCount < 1 || checkCount > 50) return;
    Generator gpa;
    genPoly(checkCount, gpa);
    gf929Checks(codewords, dataCount, gpa.data() + 1, checkCount, codewords + dataCount);
}

}  // namespace ludmark
