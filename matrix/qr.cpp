// QR Code model 2 encoder (ISO/IEC 18004): segments, version search,
// Reed-Solomon blocks, matrix layout, mask choice and the NibbleGlyphs output.
#include "matrix/qr.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "matrix/eci_text.h"
#include "matrix/nibble_rows.h"
#include "matrix/qr_tables.h"
#include "shell/text_buffer.h"
#include "shell/toolbox.h"
#include "symbology/core/design_state.h"
#include "symbology/core/encoders.h"
#include "symbology/core/glyph_string.h"

namespace ludmark {
namespace {

constexpr int kMaxDataBits = 23648;  // 2956 data codewords of 40-L
constexpr int kMaxDataCodewords = 2956;
constexpr int kMaxAllCodewords = 3706;
constexpr int kMaxSize = 177;
// More bytes than any symbol holds (7089 digits of 40-L); refused before the analysis.
constexpr std::int64_t kMaxInput = 8000;

// Mode tables by version group (0: versions 1-9, 1: 10-26, 2: 27-40).
constexpr int nIndicatorLenNumeral[3] = {10, 12, 14};
constexpr int nIndicatorLenAlphabet[3] = {9, 11, 13};
constexpr int nIndicatorLen8Bit[3] = {8, 16, 16};
constexpr int kByteEndDigitRun[3] = {6, 8, 9};      // a digit run this long ends a byte segment
constexpr int kByteEndAlnumRun[3] = {11, 15, 16};   // an alphanumeric run this long ends it too
constexpr int kAlnumEndDigitRun[3] = {13, 15, 17};  // a digit run this long ends an alphanumeric segment
constexpr int kInitAlnumWindow[3] = {6, 7, 8};
constexpr int kInitDigitWindow[3] = {4, 4, 5};
constexpr int kInitLetterWindow[3] = {7, 8, 9};
constexpr int kGroupFirst[3] = {1, 10, 27};
constexpr int kGroupLast[3] = {9, 26, 40};

// Finder (7 x 7) and alignment (5 x 5) rows, most significant bit at the left.
constexpr unsigned char kFinder[7] = {0x7F, 0x41, 0x5D, 0x5D, 0x5D, 0x41, 0x7F};
constexpr unsigned char kAlignment[5] = {0x1F, 0x11, 0x15, 0x11, 0x1F};

constexpr std::string_view kAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
constexpr int kAlnumPercent = 38;  // '%', which also stands for FNC1 in GS1 alphanumeric data

// Module bytes: function modules 0x30 dark / 0x20 light; data modules 2 for a
// dark bit, bit 0 the masked value.
constexpr std::uint8_t kFnDark = 0x30;
constexpr std::uint8_t kFnLight = 0x20;

struct QrState {
    int m_nLevel = 0;
    int m_nVersion = 0;
    int m_nMaskingNo = -1;
    int m_nSymbolSize = 0;
    int m_ncDataCodeWordBit = 0;
    std::uint8_t m_byDataCodeWord[kMaxDataCodewords] = {};
    int m_ncDataCodeWord = 0;  // data codewords of the chosen version and level
    int m_ncAllCodeWord = 0;
    std::uint8_t m_byAllCodeWord[kMaxAllCodewords] = {};
    std::uint8_t m_byModuleData[kMaxSize][kMaxSize] = {};  // [x][y]
    std::uint8_t penaltyRows[kMaxSize][kMaxSize] = {};     // [y][x], 1 dark, for the mask score
    std::uint8_t penaltyCols[kMaxSize][kMaxSize] = {};     // [x][y], the same by columns
    int encodedGroup = -1;                                 // the version group the bit stream was written for
    bool gs1 = false;
    int eci = 0;  // an ECI designator written in front of the data, 0 none
    bool built = false;
};

int groupOf(int version) {
    return version < 10 ? 0 : (version < 27 ? 1 : 2);
}

bool IsNumeralData(unsigned char c) {
    return c >= '0' && c <= '9';
}

bool IsAlphabetData(unsigned char c, bool gs1) {
    return (gs1 && c == kQrFnc1) || kAlphabet.find(static_cast<char>(c)) != std::string_view::npos;
}

int AlphabetToBinary(unsigned char c) {
    if (c == kQrFnc1) return kAlnumPercent;
    return static_cast<int>(kAlphabet.find(static_cast<char>(c)));
}

// Length of the run at data[from..] of numerals (mode 0) or alphanumerics (mode 1),
// counted no further than limit.
std::size_t GetContinueCount(std::span<const unsigned char> data, std::size_t from, QrMode mode, bool gs1,
                             std::size_t limit = SIZE_MAX) {
    std::size_t n = 0;
    for (std::size_t i = from; i < data.size() && n < limit; ++i, ++n) {
        bool in = mode == QrMode::Numeric ? IsNumeralData(data[i]) : IsAlphabetData(data[i], gs1);
        if (!in) break;
    }
    return n;
}

// Appends the low bits of value, most significant first; an addition past the
// 40-L capacity marks the stream as overflowed (-1) for good.
void setBitStream(QrState& st, int value, int bits) {
    if (st.m_ncDataCodeWordBit < 0) return;
    if (st.m_ncDataCodeWordBit + bits > kMaxDataBits) {
        st.m_ncDataCodeWordBit = -1;
        return;
    }
    for (int k = bits - 1; k >= 0; --k) {
        const int pos = st.m_ncDataCodeWordBit++;
        if ((value >> k) & 1) st.m_byDataCodeWord[pos / 8] |= static_cast<std::uint8_t>(0x80 >> (pos % 8));
    }
}

// Writes the character count; a count that the indicator cannot carry means
// this version group cannot hold the segment.
void setCount(QrState& st, std::size_t count, int bits) {
    if (count >= (std::size_t{1} << bits)) {
        st.m_ncDataCodeWordBit = -1;
        return;
    }
    setBitStream(st, static_cast<int>(count), bits);
}

std::size_t writeNumeric(QrState& st, std::span<const unsigned char> d, std::size_t i, int group) {
    const std::size_t n = std::max<std::size_t>(1, GetContinueCount(d, i, QrMode::Numeric, false));
    setBitStream(st, 1, 4);
    setCount(st, n, nIndicatorLenNumeral[group]);
    std::size_t k = 0;
    for (; k + 3 <= n; k += 3)
        setBitStream(st, (d[i + k] - '0') * 100 + (d[i + k + 1] - '0') * 10 + (d[i + k + 2] - '0'), 10);
    if (n - k == 2) setBitStream(st, (d[i + k] - '0') * 10 + (d[i + k + 1] - '0'), 7);
    if (n - k == 1) setBitStream(st, d[i + k] - '0', 4);
    return i + n;
}

std::size_t writeAlphanumeric(QrState& st, std::span<const unsigned char> d, std::size_t i, int group) {
    const bool gs1 = st.gs1;
    std::size_t end = i + 1;
    while (end < d.size() && IsAlphabetData(d[end], gs1) &&
           GetContinueCount(d, end, QrMode::Numeric, gs1, kAlnumEndDigitRun[group]) <
               static_cast<std::size_t>(kAlnumEndDigitRun[group]))
        ++end;
    // In GS1 data a literal '%' is written twice, since a single one means FNC1.
    std::size_t count = 0;
    for (std::size_t k = i; k < end; ++k) count += (gs1 && d[k] == '%') ? 2 : 1;
    setBitStream(st, 2, 4);
    setCount(st, count, nIndicatorLenAlphabet[group]);
    int pending = -1;
    auto put = [&st, &pending](int v) {
        if (pending < 0) {
            pending = v;
        } else {
            setBitStream(st, pending * 45 + v, 11);
            pending = -1;
        }
    };
    for (std::size_t k = i; k < end; ++k) {
        const int v = AlphabetToBinary(d[k]);
        put(v);
        if (gs1 && d[k] == '%') put(v);
    }
    if (pending >= 0) setBitStream(st, pending, 6);
    return end;
}

std::size_t writeByte(QrState& st, std::span<const unsigned char> d, std::size_t i, int group) {
    const bool gs1 = st.gs1;
    const auto digitEnd = static_cast<std::size_t>(kByteEndDigitRun[group]);
    const auto alnumEnd = static_cast<std::size_t>(kByteEndAlnumRun[group]);
    std::size_t end = i + 1;
    while (end < d.size() && GetContinueCount(d, end, QrMode::Numeric, gs1, digitEnd) < digitEnd &&
           GetContinueCount(d, end, QrMode::Alphanumeric, gs1, alnumEnd) < alnumEnd)
        ++end;
    setBitStream(st, 4, 4);
    setCount(st, end - i, nIndicatorLen8Bit[group]);
    // GS1 separators travel as GS (29) in byte segments.
    for (std::size_t k = i; k < end; ++k) setBitStream(st, (gs1 && d[k] == kQrFnc1) ? 29 : d[k], 8);
    return end;
}

// Writes the whole text as segments with the indicator lengths of a version
// group.  Returns 1 when the stream stayed within the 40-L limit, 0 otherwise.
int encodeSourceData(QrState& st, std::span<const unsigned char> d, int group) {
    st.m_ncDataCodeWordBit = 0;
    std::memset(st.m_byDataCodeWord, 0, sizeof st.m_byDataCodeWord);
    st.encodedGroup = group;
    std::size_t i = 0;
    if (st.eci != 0) {
        setBitStream(st, 7, 4);  // ECI mode, a one-byte designator (ISO/IEC 18004 7.4.2)
        setBitStream(st, st.eci, 8);
    }
    if (st.gs1) {
        setBitStream(st, 5, 4);  // FNC1 in first position replaces the leading FNC1 byte
        i = 1;
    }
    while (i < d.size() && st.m_ncDataCodeWordBit >= 0) {
        switch (getInitDataMode(d.subspan(i), group, st.gs1)) {
            case QrMode::Numeric:
                i = writeNumeric(st, d, i, group);
                break;
            case QrMode::Alphanumeric:
                i = writeAlphanumeric(st, d, i, group);
                break;
            case QrMode::Byte:
                i = writeByte(st, d, i, group);
                break;
        }
    }
    return st.m_ncDataCodeWordBit >= 0 ? 1 : 0;
}

// The smallest version (not below the requested one's group) that holds the
// text at the current level, or 0.
int getEncodeVersion(QrState& st, int version, std::span<const unsigned char> d) {
    for (int g = groupOf(version); g <= 2; ++g) {
        if (!encodeSourceData(st, d, g)) continue;
        const int need = (st.m_ncDataCodeWordBit + 7) / 8;
        for (int v = kGroupFirst[g]; v <= kGroupLast[g]; ++v) {
            if (QR_VersonInfo[v].dataCodewords[st.m_nLevel] >= need) return v;
        }
    }
    return 0;
}

// Check codewords of one block: the remainder of data(x) * x^n divided by the
// generator of degree n = check.size().
void GetRSCodeWord(std::span<const std::uint8_t> data, std::span<std::uint8_t> check) {
    const int n = static_cast<int>(check.size());
    const std::uint8_t* gen = byRSExp(n);
    std::fill(check.begin(), check.end(), std::uint8_t{0});
    for (std::uint8_t d : data) {
        const std::uint8_t k = d ^ check[0];
        for (int j = 0; j + 1 < n; ++j) check[j] = check[j + 1];
        check[n - 1] = 0;
        if (k == 0) continue;
        const int e = byIntToExp[k];
        for (int j = 0; j < n; ++j) check[j] ^= byExpToInt[(gen[j] + e) % 255];
    }
}

// Splits the data codewords into the level's blocks, adds their check
// codewords and interleaves both (ISO/IEC 18004 7.6).
void makeAllCodewords(QrState& st) {
    const QrVersionRecord& rec = QR_VersonInfo[st.m_nVersion];
    const QrBlockGroup groups[2] = {rec.first[st.m_nLevel], rec.second[st.m_nLevel]};
    struct Block {
        int start, count;
    };
    Block blocks[81];
    int nBlocks = 0, start = 0, maxData = 0;
    for (const QrBlockGroup& g : groups) {
        for (int b = 0; b < g.blocks; ++b) {
            blocks[nBlocks++] = {start, g.dataCodewords};
            start += g.dataCodewords;
            maxData = std::max(maxData, g.dataCodewords);
        }
    }
    const int checkCount = groups[0].codewords - groups[0].dataCodewords;  // at most 30
    std::uint8_t check[81][30];
    int out = 0;
    for (int i = 0; i < maxData; ++i) {
        for (int b = 0; b < nBlocks; ++b) {
            if (i < blocks[b].count) st.m_byAllCodeWord[out++] = st.m_byDataCodeWord[blocks[b].start + i];
        }
    }
    for (int b = 0; b < nBlocks; ++b) {
        GetRSCodeWord(std::span<const std::uint8_t>(st.m_byDataCodeWord + blocks[b].start, blocks[b].count),
                      std::span<std::uint8_t>(check[b], checkCount));
    }
    for (int i = 0; i < checkCount; ++i) {
        for (int b = 0; b < nBlocks; ++b) st.m_byAllCodeWord[out++] = check[b][i];
    }
    st.m_ncAllCodeWord = out;
}

void setModule(QrState& st, int x, int y, bool dark) {
    st.m_byModuleData[x][y] = dark ? kFnDark : kFnLight;
}

void setFinderPatternAtX(QrState& st, int x, int y) {
    for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 7; ++j) setModule(st, x + j, y + i, kFinder[i] & (1 << (6 - j)));
}

void setAlignmentPatternAtX(QrState& st, int x, int y) {
    if (st.m_byModuleData[x][y] & kFnLight) return;  // centre on a finder pattern
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) setModule(st, x - 2 + j, y - 2 + i, kAlignment[i] & (1 << (4 - j)));
}

// Version information: 6 bits and the BCH(18,6) remainder of generator 0x1F25.
void setVersionPattern(QrState& st) {
    const int n = st.m_nSymbolSize;
    int rem = st.m_nVersion;
    for (int i = 0; i < 12; ++i) rem = (rem << 1) ^ (((rem >> 11) & 1) * 0x1F25);
    const int bits = (st.m_nVersion << 12) | rem;
    for (int k = 0; k < 18; ++k) {
        const bool dark = (bits >> k) & 1;
        setModule(st, n - 11 + k % 3, k / 3, dark);
        setModule(st, k / 3, n - 11 + k % 3, dark);
    }
}

void setFunctionModule(QrState& st) {
    const int n = st.m_nSymbolSize;
    std::memset(st.m_byModuleData, 0, sizeof st.m_byModuleData);
    setFinderPatternAtX(st, 0, 0);
    setFinderPatternAtX(st, n - 7, 0);
    setFinderPatternAtX(st, 0, n - 7);
    for (int i = 0; i < 8; ++i) {  // separators
        setModule(st, 7, i, false);
        setModule(st, i, 7, false);
        setModule(st, n - 8, i, false);
        setModule(st, n - 8 + i, 7, false);
        setModule(st, 7, n - 8 + i, false);
        setModule(st, i, n - 8, false);
    }
    for (int i = 0; i <= 8; ++i) {  // format areas, written after the mask
        setModule(st, i, 8, false);
        setModule(st, 8, i, false);
    }
    for (int i = 0; i < 8; ++i) {
        setModule(st, n - 8 + i, 8, false);
        setModule(st, 8, n - 8 + i, false);
    }
    if (st.m_nVersion >= 7) setVersionPattern(st);
    const QrVersionRecord& rec = QR_VersonInfo[st.m_nVersion];
    for (int a = 0; a < rec.alignCount; ++a) {
        const int p = rec.align[a];
        setAlignmentPatternAtX(st, p, 6);
        setAlignmentPatternAtX(st, 6, p);
        for (int b = 0; b < rec.alignCount; ++b) setAlignmentPatternAtX(st, p, rec.align[b]);
    }
    for (int i = 8; i <= n - 9; ++i) {  // timing
        setModule(st, i, 6, i % 2 == 0);
        setModule(st, 6, i, i % 2 == 0);
    }
}

// Codeword bits into the data modules: two-module columns from the right,
// up and down in turn, skipping the vertical timing column.
void setCodeWordPattern(QrState& st) {
    const int n = st.m_nSymbolSize;
    const long totalBits = static_cast<long>(st.m_ncAllCodeWord) * 8;
    long bit = 0;
    for (int right = n - 1; right >= 1; right -= 2) {
        if (right == 6) right = 5;
        const bool upward = ((right + 1) & 2) == 0;
        for (int v = 0; v < n; ++v) {
            const int y = upward ? n - 1 - v : v;
            for (int j = 0; j < 2; ++j) {
                const int x = right - j;
                if (st.m_byModuleData[x][y] & kFnLight) continue;
                bool dark = false;
                if (bit < totalBits) dark = (st.m_byAllCodeWord[bit / 8] >> (7 - bit % 8)) & 1;
                st.m_byModuleData[x][y] = dark ? 2 : 0;
                ++bit;
            }
        }
    }
}

template <int Mask>
constexpr bool maskCondition(int i, int j) {  // i row, j column
    switch (Mask) {
        case 0:
            return (i + j) % 2 == 0;
        case 1:
            return i % 2 == 0;
        case 2:
            return j % 3 == 0;
        case 3:
            return (i + j) % 3 == 0;
        case 4:
            return (i / 2 + j / 3) % 2 == 0;
        case 5:
            return (i * j) % 2 + (i * j) % 3 == 0;
        case 6:
            return ((i * j) % 2 + (i * j) % 3) % 2 == 0;
        default:
            return ((i * j) % 3 + (i + j) % 2) % 2 == 0;
    }
}

template <int Mask>
void applyMask(QrState& st) {
    const int n = st.m_nSymbolSize;
    for (int x = 0; x < n; ++x) {
        for (int y = 0; y < n; ++y) {
            std::uint8_t& m = st.m_byModuleData[x][y];
            if (m & kFnLight) continue;
            const int bitValue = (m >> 1) & 1;
            m = static_cast<std::uint8_t>((m & 0xFE) | (bitValue ^ (maskCondition<Mask>(y, x) ? 1 : 0)));
        }
    }
}

// Recomputes bit 0 of every data module from its unmasked bit.
void setMaskingPattern(QrState& st, int mask) {
    switch (mask) {
        case 0:
            applyMask<0>(st);
            break;
        case 1:
            applyMask<1>(st);
            break;
        case 2:
            applyMask<2>(st);
            break;
        case 3:
            applyMask<3>(st);
            break;
        case 4:
            applyMask<4>(st);
            break;
        case 5:
            applyMask<5>(st);
            break;
        case 6:
            applyMask<6>(st);
            break;
        default:
            applyMask<7>(st);
            break;
    }
}

bool isDark(QrState& st, int x, int y) {
    return (st.m_byModuleData[x][y] & 0x11) != 0;
}

// Runs of five or more and finder-like 1011101 sequences with a light (or no)
// module on either side, along one row or column.
int linePenalty(const std::uint8_t* line, int n) {
    int penalty = 0, run = 1;
    unsigned window = line[0];
    for (int k = 1; k < n; ++k) {
        // Branch-free on purpose: data modules change colour at random.
        const int same = line[k] == line[k - 1];
        penalty += (1 - same) * (run >= 5 ? 3 + (run - 5) : 0);
        run = same * run + 1;
        window = ((window << 1) | line[k]) & 0x7F;
        if (k >= 6 && window == 0x5D) {
            const int first = k - 6;
            if ((first == 0 || !line[first - 1]) && (k + 1 == n || !line[k + 1])) penalty += 40;
        }
    }
    if (run >= 5) penalty += 3 + (run - 5);
    return penalty;
}

// Mask score: long runs, 2 x 2 blocks, finder-like 1:1:3:1:1 sequences bounded
// by light modules, and the dark/light balance.
int countPenalty(QrState& st) {
    const int n = st.m_nSymbolSize;
    auto& rows = st.penaltyRows;  // [y][x]
    auto& cols = st.penaltyCols;  // [x][y]
    int light = 0;
    for (int x = 0; x < n; ++x) {
        for (int y = 0; y < n; ++y) {
            const std::uint8_t d = isDark(st, x, y) ? 1 : 0;
            rows[y][x] = d;
            cols[x][y] = d;
            light += 1 - d;
        }
    }
    int penalty = 0;
    for (int line = 0; line < n; ++line) penalty += linePenalty(rows[line], n) + linePenalty(cols[line], n);
    int blocks = 0;
    for (int y = 0; y + 1 < n; ++y) {
        const std::uint8_t* a = rows[y];
        const std::uint8_t* b = rows[y + 1];
        for (int x = 0; x + 1 < n; ++x) {
            // Branch-free: a block of one colour has all four sums 0 or 4.
            const int sum = a[x] + a[x + 1] + b[x] + b[x + 1];
            blocks += (sum == 0) | (sum == 4);
        }
    }
    penalty += 3 * blocks;
    penalty += 10 * (std::abs(50 - (100 * light) / (n * n)) / 5);
    return penalty;
}

void setFormatInfoPattern(QrState& st, int mask) {
    const int n = st.m_nSymbolSize;
    const std::uint32_t bits = qrFormatBits(st.m_nLevel, mask);
    for (int k = 0; k < 15; ++k) {
        const bool dark = (bits >> k) & 1;
        if (k < 6)
            setModule(st, 8, k, dark);
        else if (k == 6)
            setModule(st, 8, 7, dark);
        else if (k == 7)
            setModule(st, 8, 8, dark);
        else if (k == 8)
            setModule(st, 7, 8, dark);
        else
            setModule(st, 14 - k, 8, dark);
        if (k < 8)
            setModule(st, n - 1 - k, 8, dark);
        else
            setModule(st, 8, n - 15 + k, dark);
    }
    setModule(st, 8, n - 8, true);
}

void formatModule(QrState& st) {
    setFunctionModule(st);
    setCodeWordPattern(st);
    int mask = st.m_nMaskingNo;
    if (mask < 0) {
        int best = INT_MAX;
        for (int m = 0; m < 8; ++m) {
            setMaskingPattern(st, m);
            const int p = countPenalty(st);
            if (p < best) {
                best = p;
                mask = m;
            }
        }
    }
    st.m_nMaskingNo = mask;
    setMaskingPattern(st, mask);
    setFormatInfoPattern(st, mask);
    const int n = st.m_nSymbolSize;
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) st.m_byModuleData[x][y] = isDark(st, x, y) ? 1 : 0;
}

// Builds the symbol; true when built.  An empty text, or one that no version
// up to 40 holds (or, with extend 0, the requested version), builds nothing.
bool encodeData(QrState& st, std::span<const unsigned char> d, int level, int version, int extend, int mask) {
    st.built = false;
    st.m_nLevel = std::clamp(level, 0, 3);
    st.m_nMaskingNo = (mask >= 0 && mask <= 7) ? mask : -1;
    st.gs1 = !d.empty() && d[0] == kQrFnc1;
    if (d.size() <= (st.gs1 ? 1u : 0u)) return false;
    const int requested = std::clamp(version, 1, 40);
    const int found = getEncodeVersion(st, requested, d);
    if (found == 0 || (extend == 0 && found > requested)) return false;
    st.m_nVersion = std::max(found, requested);
    if (st.encodedGroup != groupOf(st.m_nVersion) && !encodeSourceData(st, d, groupOf(st.m_nVersion)))
        return false;
    st.m_nSymbolSize = 4 * st.m_nVersion + 17;

    // Terminator (up to four zero bits), byte completion, then pads 236 and 17.
    const QrVersionRecord& rec = QR_VersonInfo[st.m_nVersion];
    st.m_ncDataCodeWord = rec.dataCodewords[st.m_nLevel];
    const int bits = st.m_ncDataCodeWordBit + std::min(4, st.m_ncDataCodeWord * 8 - st.m_ncDataCodeWordBit);
    bool pad236 = true;
    for (int pos = (bits + 7) / 8; pos < st.m_ncDataCodeWord; ++pos, pad236 = !pad236)
        st.m_byDataCodeWord[pos] = pad236 ? 236 : 17;

    makeAllCodewords(st);
    formatModule(st);
    st.built = true;
    return true;
}

// The matrix as NibbleGlyphs: per band of four rows, one glyph per column.
bool outputarray(GlyphWriter& out, const QrState& st) {
    const int n = st.m_nSymbolSize;
    return writeNibbleRows(out, n, n, [&st](int x, int y) { return st.m_byModuleData[x][y] != 0; });
}

int refuse(GlyphWriter& out, BuildResult& result, std::string_view text) {
    out.symbol().cu_len = 0;
    return result.refuse(text);
}

// Data longer than the largest symbol holds at the level asked: the build's
// caller tells how much of it fits.
int refuseTooMuchData(GlyphWriter& out, BuildResult& result) {
    result.tooLong = true;
    return refuse(out, result, qrTooMuchData());
}

int encodeInto(GlyphWriter& out, BuildResult& result, QrState& st, const unsigned char* data,
               std::int64_t length, int level, int version, int extend, int mask) {
    out.symbol().cu_len = 0;
    if (data == nullptr || length <= 0 || (length == 1 && data[0] == kQrFnc1))
        return refuse(out, result, qrNoData());
    if (length > kMaxInput) return refuseTooMuchData(out, result);
    std::span<const unsigned char> d(data, static_cast<std::size_t>(length));
    // GS1 element strings are ASCII; other text goes marked, in ISO 8859-1 or UTF-8.
    EciText text;
    st.eci = 0;
    if (data[0] != kQrFnc1) {
        text = eciText({reinterpret_cast<const char*>(data), static_cast<std::size_t>(length)});
        st.eci = text.eci;
        d = {reinterpret_cast<const unsigned char*>(text.bytes.data()), text.bytes.size()};
    }
    if (!encodeData(st, d, level, version, extend, mask)) return refuseTooMuchData(out, result);
    if (!outputarray(out, st)) {
        st.built = false;
        return refuseTooMuchData(out, result);
    }
    return 0;
}

}  // namespace

std::string qrTooMuchData() {
    return "Too much data for " + typeNameAsChosen("a QR Code symbol") + " at this error correction level.";
}

std::string qrNoData() {
    return "There is no data for " + typeNameAsChosen("the QR Code symbol") + ".";
}

QrMode getInitDataMode(std::span<const unsigned char> data, int group, bool gs1) {
    auto anyOf = [&](std::size_t window, auto pred) {
        const std::size_t n = std::min(window, data.size());
        for (std::size_t k = 0; k < n; ++k)
            if (pred(data[k])) return true;
        return false;
    };
    auto notAlnum = [gs1](unsigned char c) { return !IsAlphabetData(c, gs1); };
    auto letter = [gs1](unsigned char c) { return IsAlphabetData(c, gs1) && !IsNumeralData(c); };
    if (data.empty() || !IsAlphabetData(data[0], gs1)) return QrMode::Byte;
    if (!IsNumeralData(data[0]))
        return anyOf(static_cast<std::size_t>(kInitAlnumWindow[group]), notAlnum) ? QrMode::Byte
                                                                                  : QrMode::Alphanumeric;
    if (anyOf(static_cast<std::size_t>(kInitDigitWindow[group]), notAlnum)) return QrMode::Byte;
    if (anyOf(static_cast<std::size_t>(kInitLetterWindow[group]), letter)) return QrMode::Alphanumeric;
    return QrMode::Numeric;
}

std::uint32_t qrFormatBits(int level, int mask) {
    static constexpr int kLevelBits[4] = {1, 0, 3, 2};  // L 01, M 00, Q 11, H 10
    const int data = (kLevelBits[std::clamp(level, 0, 3)] << 3) | (mask & 7);
    int rem = data;
    for (int i = 0; i < 10; ++i) rem = (rem << 1) ^ (((rem >> 9) & 1) * 0x537);
    return static_cast<std::uint32_t>(((data << 10) | rem) ^ 0x5412);
}

int QRencodeData(GlyphWriter& out, BuildResult& built, const unsigned char* data, std::int64_t length,
                 int level, int version, int extend, int mask, QrBuildInfo& info) {
    // 100 kB of work space, for this build only: kept off the stack.
    const auto st = std::make_unique<QrState>();
    const int result = encodeInto(out, built, *st, data, length, level, version, extend, mask);
    info = QrBuildInfo{};
    info.built = st->built;
    if (st->built) {
        info.version = st->m_nVersion;
        info.level = st->m_nLevel;
        info.mask = st->m_nMaskingNo;
        info.eci = st->eci;
        info.dataBits = st->m_ncDataCodeWordBit;
        info.dataCodewords.assign(st->m_byDataCodeWord, st->m_byDataCodeWord + st->m_ncDataCodeWord);
        info.allCodewords.assign(st->m_byAllCodeWord, st->m_byAllCodeWord + st->m_ncAllCodeWord);
    }
    return result;
}

int QRencodeData(GlyphWriter& out, BuildResult& result, const unsigned char* data, std::int64_t length,
                 int level, int version, int extend, int mask) {
    const auto st = std::make_unique<QrState>();
    return encodeInto(out, result, *st, data, length, level, version, extend, mask);
}

}  // namespace ludmark
