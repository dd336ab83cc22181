// Data Matrix ECC 200 encoder (ISO/IEC 16022): escape pass, ASCII encodation,
// size choice, pads, Reed-Solomon blocks, the ECC 200 placement and the
// NibbleGlyphs output.
#include "matrix/datamatrix.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "matrix/eci_text.h"
#include "matrix/nibble_rows.h"
#include "platform/utf8.h"
#include "shell/text_buffer.h"
#include "shell/toolbox.h"
#include "symbology/core/design_state.h"
#include "symbology/core/encoders.h"
#include "symbology/core/glyph_string.h"

namespace ludmark {
namespace {

// ECC 200 symbol attributes, ISO/IEC 16022:2006 Table 7.  The last column is
// the alphanumeric capacity, kept for reference only.
struct SizeRow {
    int rows, cols, datarows, datacols, regions, maprows, mapcols;
    int totaldata, totalerr, reeddata, reederr, reedblocks, alnumCapacity;
};

constexpr SizeRow configuration[30] = {
    {10, 10, 8, 8, 1, 8, 8, 3, 5, 3, 5, 1, 3},
    {12, 12, 10, 10, 1, 10, 10, 5, 7, 5, 7, 1, 6},
    {14, 14, 12, 12, 1, 12, 12, 8, 10, 8, 10, 1, 10},
    {16, 16, 14, 14, 1, 14, 14, 12, 12, 12, 12, 1, 16},
    {18, 18, 16, 16, 1, 16, 16, 18, 14, 18, 14, 1, 25},
    {20, 20, 18, 18, 1, 18, 18, 22, 18, 22, 18, 1, 31},
    {22, 22, 20, 20, 1, 20, 20, 30, 20, 30, 20, 1, 43},
    {24, 24, 22, 22, 1, 22, 22, 36, 24, 36, 24, 1, 52},
    {26, 26, 24, 24, 1, 24, 24, 44, 28, 44, 28, 1, 64},
    {32, 32, 14, 14, 4, 28, 28, 62, 36, 62, 36, 1, 91},
    {36, 36, 16, 16, 4, 32, 32, 86, 42, 86, 42, 1, 127},
    {40, 40, 18, 18, 4, 36, 36, 114, 48, 114, 48, 1, 169},
    {44, 44, 20, 20, 4, 40, 40, 144, 56, 144, 56, 1, 214},
    {48, 48, 22, 22, 4, 44, 44, 174, 68, 174, 68, 1, 259},
    {52, 52, 24, 24, 4, 48, 48, 204, 84, 102, 42, 2, 304},
    {64, 64, 14, 14, 16, 56, 56, 280, 112, 140, 56, 2, 418},
    {72, 72, 16, 16, 16, 64, 64, 368, 144, 92, 36, 4, 550},
    {80, 80, 18, 18, 16, 72, 72, 456, 192, 114, 48, 4, 682},
    {88, 88, 20, 20, 16, 80, 80, 576, 224, 144, 56, 4, 862},
    {96, 96, 22, 22, 16, 88, 88, 696, 272, 174, 68, 4, 1042},
    {104, 104, 24, 24, 16, 96, 96, 816, 336, 136, 56, 6, 1222},
    {120, 120, 18, 18, 36, 108, 108, 1050, 408, 175, 68, 6, 1573},
    {132, 132, 20, 20, 36, 120, 120, 1304, 496, 163, 62, 8, 1954},
    {144, 144, 22, 22, 36, 132, 132, 1558, 620, 156, 62, 10, 2335},
    {8, 18, 6, 16, 1, 6, 16, 5, 7, 5, 7, 1, 6},
    {8, 32, 6, 14, 2, 6, 28, 10, 11, 10, 11, 1, 13},
    {12, 26, 10, 24, 1, 10, 24, 16, 14, 16, 14, 1, 22},
    {12, 36, 10, 16, 2, 10, 32, 22, 18, 22, 18, 1, 31},
    {16, 36, 14, 16, 2, 14, 32, 32, 24, 32, 24, 1, 46},
    {16, 48, 14, 22, 2, 14, 44, 49, 28, 49, 28, 1, 72},
};

constexpr std::string_view kSizeNames[30] = {
    "10X10",   "12X12",   "14X14",   "16X16",   "18X18", "20X20", "22X22", "24X24", "26X26", "32X32",
    "36X36",   "40X40",   "44X44",   "48X48",   "52X52", "64X64", "72X72", "80X80", "88X88", "96X96",
    "104X104", "120X120", "132X132", "144X144", "8X18",  "8X32",  "12X26", "12X36", "16X36", "16X48",
};

// Every row must agree with its own geometry: regions tile the symbol, the
// map holds all codewords, and the blocks share the codewords out.
constexpr bool sizesConsistent() {
    for (const SizeRow& r : configuration) {
        const int across =
            r.regions == 2 ? 2 : (r.regions == 4 ? 2 : (r.regions == 16 ? 4 : (r.regions == 36 ? 6 : 1)));
        const int down = r.regions == 2 ? 1 : across;
        if (across * down != r.regions) return false;
        if (r.cols != across * (r.datacols + 2) || r.rows != down * (r.datarows + 2)) return false;
        if (r.mapcols != across * r.datacols || r.maprows != down * r.datarows) return false;
        if (r.maprows * r.mapcols / 8 != r.totaldata + r.totalerr) return false;
        if (r.reederr * r.reedblocks != r.totalerr) return false;
        const int shortBy = r.reeddata * r.reedblocks - r.totaldata;
        if (shortBy < 0 || shortBy >= r.reedblocks) return false;
    }
    return true;
}
static_assert(sizesConsistent(), "Data Matrix size table does not match the symbol geometry");

// Longest block (data and check codewords) of any size: 120 x 120 has 175 + 68.
constexpr int kMaxBlock = 243;
constexpr bool blocksFit() {
    for (const SizeRow& r : configuration) {
        if (r.reedblocks > 10 || (r.totaldata + r.reedblocks - 1) / r.reedblocks + r.reederr > kMaxBlock)
            return false;
    }
    return true;
}
static_assert(blocksFit());

constexpr int kMaxText = 2048;  // internalCode
constexpr int kMaxCodewords = 5000;
constexpr int kMaxData = 1558;  // 144 x 144
constexpr int kMaxMap = 132 * 132;
constexpr int kMaxSide = 144;
constexpr int kMaxCheck = 68;

// GF(256) over x^8 + x^5 + x^3 + x^2 + 1 (301), ISO/IEC 16022 Annex E.
constexpr int N = 255;
struct Field {
    std::array<std::uint16_t, 256> gfi{};    // antilog: alpha^i
    std::array<std::uint16_t, 256> gflog{};  // log
};
constexpr Field makeField() {
    Field f;
    int x = 1;
    for (int i = 0; i < N; ++i) {
        f.gfi[i] = static_cast<std::uint16_t>(x);
        f.gflog[x] = static_cast<std::uint16_t>(i);
        x <<= 1;
        if (x & 0x100) x ^= 301;
    }
    f.gfi[N] = 1;
    return f;
}
constexpr Field kField = makeField();

constexpr int mult(int a, int b) {
    if (a == 0 || b == 0) return 0;
    int e = kField.gflog[a] + kField.gflog[b];
    if (e >= N) e -= N;
    return kField.gfi[e];
}

// Generator (x + a^1)(x + a^2)...(x + a^n): row n holds the n coefficients
// from x^(n-1) down to x^0 (leading 1 implicit).
using Generators = std::array<std::array<std::uint8_t, kMaxCheck>, kMaxCheck + 1>;
constexpr Generators makeGenerators() {
    Generators out{};
    int poly[kMaxCheck + 1] = {1};
    for (int n = 1; n <= kMaxCheck; ++n) {
        int next[kMaxCheck + 1] = {};
        for (int i = 0; i < n; ++i) {
            next[i] ^= poly[i];
            next[i + 1] ^= mult(poly[i], kField.gfi[n]);
        }
        for (int i = 0; i <= n; ++i) poly[i] = next[i];
        for (int i = 1; i <= n; ++i) out[n][i - 1] = static_cast<std::uint8_t>(poly[i]);
    }
    return out;
}
constexpr Generators kGenerators = makeGenerators();
// ISO/IEC 16022 Annex E lists the five-check-codeword generator as
// x^5 + 62x^4 + 111x^3 + 15x^2 + 48x + 228.
static_assert(kGenerators[5][0] == 62 && kGenerators[5][1] == 111 && kGenerators[5][2] == 15 &&
              kGenerators[5][3] == 48 && kGenerators[5][4] == 228);

// A function codeword made by the escape pass, at its output position.
struct EscapeEntry {
    std::uint8_t function = 0;  // 1: the byte there is a function codeword
    std::uint8_t count = 0;     // parameter bytes (structured append, ECI)
    std::uint8_t params[8] = {};
};

struct DmState {
    int preferredFormat = -1;
    unsigned char internalCode[kMaxText + 1] = {};
    int globlend = 0;
    EscapeEntry escapes[kMaxText] = {};
    std::int32_t c[kMaxCodewords] = {};
    std::int32_t encoded[kMaxCodewords] = {};
    std::int32_t finalBlock[kMaxCodewords] = {};
    int format = -1;
    int rows = 0, cols = 0, datarows = 0, datacols = 0, regions = 0, maprows = 0, mapcols = 0;
    int totaldata = 0, totalerr = 0, reeddata = 0, reederr = 0, reedblocks = 0;
    int dataCount = 0;
    std::int32_t garray[kMaxMap] = {};
    int gnrow = 0, gncol = 0;
    std::uint8_t result2[kMaxSide][kMaxSide] = {};  // [x][y], 1 dark
    const std::uint8_t* p = nullptr;                // generator in use
    bool built = false;
};

// --- escape pass -----------------------------------------------------------

void putByte(DmState& dm, int& out, int value) {
    dm.internalCode[out++] = static_cast<unsigned char>(value);
}

void putFunction(DmState& dm, int& out, int value, const std::uint8_t* params = nullptr, int count = 0) {
    EscapeEntry& e = dm.escapes[out];
    e.function = 1;
    e.count = static_cast<std::uint8_t>(count);
    for (int k = 0; k < count; ++k) e.params[k] = params[k];
    putByte(dm, out, value);
}

// Decimal value of the digits at in[from..from+maxDigits), as far as they are digits.
long readDigits(const unsigned char* in, std::size_t from, std::size_t end, int maxDigits) {
    long v = 0;
    for (std::size_t k = from; k < end && k < from + static_cast<std::size_t>(maxDigits) && isDigit(in[k]);
         ++k)
        v = v * 10 + (in[k] - '0');
    return v;
}

// Whether in[from..from+count) are all digits (and inside the text).
bool digitsAt(const unsigned char* in, std::size_t from, std::size_t end, int count) {
    if (from + static_cast<std::size_t>(count) > end) return false;
    for (std::size_t k = from; k < from + static_cast<std::size_t>(count); ++k)
        if (!isDigit(in[k])) return false;
    return true;
}

// ECI parameter bytes, ISO/IEC 16022 5.4.1.
int eciParams(long v, std::uint8_t* params) {
    if (v <= 126) {
        params[0] = static_cast<std::uint8_t>(v + 1);
        return 1;
    }
    if (v <= 16382) {
        params[0] = static_cast<std::uint8_t>((v - 127) / 254 + 128);
        params[1] = static_cast<std::uint8_t>((v - 127) % 254 + 1);
        return 2;
    }
    params[0] = static_cast<std::uint8_t>((v - 16383) / 64516 + 192);
    params[1] = static_cast<std::uint8_t>(((v - 16383) / 254) % 254 + 1);
    params[2] = static_cast<std::uint8_t>((v - 16383) % 254 + 1);
    return 3;
}

// Copies the text to internalCode, resolving the escapes; returns globlend.
int applyTilde(DmState& dm, const unsigned char* in, std::size_t len) {
    int out = 0;
    std::size_t i = 0;
    while (i < len) {
        const unsigned char ch = in[i];
        if (ch != '\\') {
            putByte(dm, out, ch);
            ++i;
            continue;
        }
        if (i + 1 >= len) {  // a last backslash stays as typed
            putByte(dm, out, ch);
            ++i;
            continue;
        }
        const unsigned char c = in[i + 1];
        const std::size_t following = len - (i + 1);
        if (c >= 64 && c <= 90) {
            putByte(dm, out, c - 64);
            i += 2;
        } else if (c == '\\' || c == '|') {  // a literal backslash or bar
            putByte(dm, out, c);
            i += 2;
        } else if (c == '1') {
            putFunction(dm, out, 232);
            i += 2;
        } else if (c == '2' && following >= 4 && out == 0) {
            // Structured append is the symbol's first codeword.
            const std::uint8_t params[3] = {in[i + 2], in[i + 3], in[i + 4]};
            putFunction(dm, out, 233, params, 3);
            i += 5;
        } else if (c == '3' && out == 0) {
            putFunction(dm, out, 234);
            i += 2;
        } else if ((c == '5' || c == '6') && out == 0) {
            putFunction(dm, out, c == '5' ? 236 : 237);
            i += 2;
        } else if (c == '7' && following >= 7 && digitsAt(in, i + 2, len, 6)) {
            std::uint8_t params[3];
            const int count = eciParams(readDigits(in, i + 2, len, 6), params);
            putFunction(dm, out, 241, params, count);
            i += 8;
        } else if (c == 'd' && following >= 4 && isDigit(in[i + 2]) && isDigit(in[i + 3]) &&
                   isDigit(in[i + 4])) {  // d and three digits
            putByte(dm, out, static_cast<int>(std::min(readDigits(in, i + 2, len, 3), 255L)));
            i += 5;
        } else {
            // Not an escape of the table, nor one where it stands (a function
            // escape out of place, an ECI without its six digits): the
            // backslash stays as typed, never dropped.
            putByte(dm, out, ch);  // not an escape: the backslash stays as typed
            ++i;
        }
    }
    dm.internalCode[out] = 0;
    dm.globlend = out;
    return out;
}

// Puts the text bytes that the escapes left in the character set a reader
// assumes (matrix/eci_text.h): ISO 8859-1 behind ECI 3 where every character
// fits it, else UTF-8 behind ECI 26.  Data with an ECI escape of its own, GS1 data (FNC1
// first) and bytes that are not UTF-8 (typed by number) stay as they are.
void applyCharset(DmState& dm) {
    const int count = dm.globlend;
    // (GS1 data: FNC1 first, or after the structured append that stands first.)
    const int first = count > 1 && dm.escapes[0].function && dm.internalCode[0] == 233 ? 1 : 0;
    if (count == 0 || (dm.escapes[first].function && dm.internalCode[first] == 232)) return;
    bool wide = false;  // a character beyond ISO 8859-1
    bool high = false;  // any byte above ASCII
    for (int i = 0; i < count;) {
        if (dm.escapes[i].function) {
            if (dm.internalCode[i] == 241) return;
            ++i;
            continue;
        }
        int end = i;
        while (end < count && !dm.escapes[end].function) ++end;
        const std::string_view run(reinterpret_cast<const char*>(dm.internalCode + i),
                                   static_cast<std::size_t>(end - i));
        std::u32string chars;
        if (!platform::decodeUtf8(run, chars)) return;
        for (char32_t c : chars) {
            high = high || c >= 0x80;
            wide = wide || c > 0xFF;
        }
        i = end;
    }
    if (!high) return;

    std::vector<unsigned char> bytes(dm.internalCode, dm.internalCode + count);
    std::vector<EscapeEntry> escapes(dm.escapes, dm.escapes + count);
    int out = 0;
    int i = 0;
    // Structured append, reader programming and the macros stay first.
    while (i < count && escapes[i].function &&
           (bytes[i] == 233 || bytes[i] == 234 || bytes[i] == 236 || bytes[i] == 237)) {
        dm.escapes[out] = escapes[i];
        dm.internalCode[out++] = bytes[i++];
    }
    std::uint8_t params[3];
    const int n = eciParams(wide ? kEciUtf8 : kEciLatin1, params);
    dm.escapes[out] = EscapeEntry{};
    putFunction(dm, out, 241, params, n);
    while (i < count) {
        if (escapes[i].function || wide || bytes[i] < 0x80) {
            dm.escapes[out] = escapes[i];
            dm.internalCode[out++] = bytes[i++];
            continue;
        }
        char32_t c = 0;
        const std::string_view rest(reinterpret_cast<const char*>(bytes.data() + i),
                                    static_cast<std::size_t>(count - i));
        const std::size_t length = platform::decodeUtf8(rest, 0, c);
        dm.escapes[out] = EscapeEntry{};
        dm.internalCode[out++] = static_cast<unsigned char>(c);
        i += static_cast<int>(length);
    }
    for (int k = out; k < count; ++k) dm.escapes[k] = EscapeEntry{};
    dm.internalCode[out] = 0;
    dm.globlend = out;
}

// --- encodation and size --------------------------------------------------

// ASCII encodation; stops once more codewords than any symbol holds are made.
int encodeAscii(int count, const std::int32_t* values, std::int32_t* codewords, const EscapeEntry* escapes) {
    int n = 0;
    for (int i = 0; i < count && n <= kMaxData; ++i) {
        const int v = values[i];
        if (i + 1 < count && isDigit(v) && isDigit(values[i + 1])) {
            codewords[n++] = 130 + (v - '0') * 10 + (values[i + 1] - '0');
            ++i;
        } else if (escapes[i].function) {
            codewords[n++] = v;
            for (int k = 0; k < escapes[i].count; ++k) codewords[n++] = escapes[i].params[k];
        } else if (v >= 128) {
            codewords[n++] = 235;  // upper shift
            codewords[n++] = v - 127;
        } else {
            codewords[n++] = v + 1;
        }
    }
    return n;
}

// The 253-state randomised pad for data position `position` (from 1).
int random253(int value, int position) {
    const int r = value + ((149 * position) % 253) + 1;
    return r <= 254 ? r : r - 254;
}

void useFormat(DmState& dm, int row) {
    const SizeRow& r = configuration[row];
    dm.format = row;
    dm.rows = r.rows;
    dm.cols = r.cols;
    dm.datarows = r.datarows;
    dm.datacols = r.datacols;
    dm.regions = r.regions;
    dm.maprows = r.maprows;
    dm.mapcols = r.mapcols;
    dm.totaldata = r.totaldata;
    dm.totalerr = r.totalerr;
    dm.reeddata = r.reeddata;
    dm.reederr = r.reederr;
    dm.reedblocks = r.reedblocks;
}

// Chooses the symbol size for n data codewords (n <= 1558).  A requested size
// that is too small is dropped from the design, with the message.
void chooseSize(DmState& dm, BuildResult& result, int n) {
    int start = dm.preferredFormat >= 0 ? dm.preferredFormat : 0;
    if (configuration[start].totaldata < n) {
        if (dm.preferredFormat >= 0) {
            ds.chAddCode[0] = 0;
            ds.len2 = 0;
            result.tell(kDataMatrixTooSmall);
        }
        start = 0;
    }
    for (int row = start; row < 30; ++row) {
        if (configuration[row].totaldata >= n) {
            useFormat(dm, row);
            return;
        }
    }
    useFormat(dm, 23);  // not reached: the caller has checked n against 144 x 144
}

// --- Reed-Solomon ---------------------------------------------------------

void setpolynomial(DmState& dm, int checkCount) {
    dm.p = kGenerators[checkCount].data();
}

// Writes checkCount check codewords behind the dataCount data codewords of block.
void calculateReedSolomon(DmState& dm, std::int32_t* block, int dataCount, int checkCount) {
    setpolynomial(dm, checkCount);
    std::int32_t* check = block + dataCount;
    std::fill(check, check + checkCount, 0);
    for (int d = 0; d < dataCount; ++d) {
        const int k = check[0] ^ block[d];
        for (int i = 0; i + 1 < checkCount; ++i) check[i] = check[i + 1] ^ mult(k, dm.p[i]);
        check[checkCount - 1] = mult(k, dm.p[checkCount - 1]);
    }
}

// Blocks take data codeword k at block k mod blocks; the sequence then takes
// place j of every block in turn (ISO/IEC 16022 5.7.2, with 144 x 144's two
// shorter blocks giving their first check codeword in the last data pass).
void makeFinalBlock(DmState& dm) {
    std::int32_t blocks[10][kMaxBlock];
    int lengths[10];
    for (int b = 0; b < dm.reedblocks; ++b) {
        int count = 0;
        for (int k = b; k < dm.totaldata; k += dm.reedblocks) blocks[b][count++] = dm.encoded[k];
        calculateReedSolomon(dm, blocks[b], count, dm.reederr);
        lengths[b] = count + dm.reederr;
    }
    int out = 0;
    for (int j = 0; j < lengths[0]; ++j) {
        for (int b = 0; b < dm.reedblocks; ++b) {
            if (j < lengths[b]) dm.finalBlock[out++] = blocks[b][j];
        }
    }
}

// --- placement (ISO/IEC 16022 Annex F) ------------------------------------

void module(DmState& dm, int row, int col, int chr, int bit) {
    if (row < 0) {
        row += dm.gnrow;
        col += 4 - ((dm.gnrow + 4) % 8);
    }
    if (col < 0) {
        col += dm.gncol;
        row += 4 - ((dm.gncol + 4) % 8);
    }
    dm.garray[row * dm.gncol + col] = 10 * chr + bit;
}

void utah(DmState& dm, int row, int col, int chr) {
    module(dm, row - 2, col - 2, chr, 1);
    module(dm, row - 2, col - 1, chr, 2);
    module(dm, row - 1, col - 2, chr, 3);
    module(dm, row - 1, col - 1, chr, 4);
    module(dm, row - 1, col, chr, 5);
    module(dm, row, col - 2, chr, 6);
    module(dm, row, col - 1, chr, 7);
    module(dm, row, col, chr, 8);
}

void corner1(DmState& dm, int chr) {
    const int r = dm.gnrow, c = dm.gncol;
    module(dm, r - 1, 0, chr, 1);
    module(dm, r - 1, 1, chr, 2);
    module(dm, r - 1, 2, chr, 3);
    module(dm, 0, c - 2, chr, 4);
    module(dm, 0, c - 1, chr, 5);
    module(dm, 1, c - 1, chr, 6);
    module(dm, 2, c - 1, chr, 7);
    module(dm, 3, c - 1, chr, 8);
}

void corner2(DmState& dm, int chr) {
    const int r = dm.gnrow, c = dm.gncol;
    module(dm, r - 3, 0, chr, 1);
    module(dm, r - 2, 0, chr, 2);
    module(dm, r - 1, 0, chr, 3);
    module(dm, 0, c - 4, chr, 4);
    module(dm, 0, c - 3, chr, 5);
    module(dm, 0, c - 2, chr, 6);
    module(dm, 0, c - 1, chr, 7);
    module(dm, 1, c - 1, chr, 8);
}

void corner3(DmState& dm, int chr) {
    const int r = dm.gnrow, c = dm.gncol;
    module(dm, r - 3, 0, chr, 1);
    module(dm, r - 2, 0, chr, 2);
    module(dm, r - 1, 0, chr, 3);
    module(dm, 0, c - 2, chr, 4);
    module(dm, 0, c - 1, chr, 5);
    module(dm, 1, c - 1, chr, 6);
    module(dm, 2, c - 1, chr, 7);
    module(dm, 3, c - 1, chr, 8);
}

void corner4(DmState& dm, int chr) {
    const int r = dm.gnrow, c = dm.gncol;
    module(dm, r - 1, 0, chr, 1);
    module(dm, r - 1, c - 1, chr, 2);
    module(dm, 0, c - 3, chr, 3);
    module(dm, 0, c - 2, chr, 4);
    module(dm, 0, c - 1, chr, 5);
    module(dm, 1, c - 3, chr, 6);
    module(dm, 1, c - 2, chr, 7);
    module(dm, 1, c - 1, chr, 8);
}

void ecc200(DmState& dm) {
    const int nrow = dm.gnrow, ncol = dm.gncol;
    std::fill(dm.garray, dm.garray + nrow * ncol, 0);
    int chr = 1, row = 4, col = 0;
    do {
        if (row == nrow && col == 0) corner1(dm, chr++);
        if (row == nrow - 2 && col == 0 && ncol % 4) corner2(dm, chr++);
        if (row == nrow - 2 && col == 0 && ncol % 8 == 4) corner3(dm, chr++);
        if (row == nrow + 4 && col == 2 && !(ncol % 8)) corner4(dm, chr++);
        do {  // up and to the right
            if (row < nrow && col >= 0 && !dm.garray[row * ncol + col]) utah(dm, row, col, chr++);
            row -= 2;
            col += 2;
        } while (row >= 0 && col < ncol);
        row += 1;
        col += 3;
        do {  // down and to the left
            if (row >= 0 && col < ncol && !dm.garray[row * ncol + col]) utah(dm, row, col, chr++);
            row += 2;
            col -= 2;
        } while (row < nrow && col >= 0);
        row += 3;
        col += 1;
    } while (row < nrow || col < ncol);
    // Map sizes that are no multiple of 8 leave a 2 x 2 corner: a fixed pattern.
    if (!dm.garray[nrow * ncol - 1]) {
        dm.garray[nrow * ncol - 1] = 1;
        dm.garray[nrow * ncol - ncol - 2] = 1;
    }
}

// Finder (left and bottom) and clock (top and right) border of one region.
void drawBorders(DmState& dm, int x0, int y0, int width, int height) {
    for (int y = 0; y < height; ++y) {
        dm.result2[x0][y0 + y] = 1;
        dm.result2[x0 + width - 1][y0 + y] = (y % 2 == 1) ? 1 : 0;
    }
    for (int x = 0; x < width; ++x) {
        dm.result2[x0 + x][y0 + height - 1] = 1;
        dm.result2[x0 + x][y0] = (x % 2 == 0) ? 1 : 0;
    }
}

void createCode(DmState& dm, const std::int32_t* codewords) {
    std::memset(dm.result2, 0, sizeof dm.result2);
    const int across =
        dm.regions == 2 ? 2 : (dm.regions == 4 ? 2 : (dm.regions == 16 ? 4 : (dm.regions == 36 ? 6 : 1)));
    const int down = dm.regions == 2 ? 1 : across;
    const int rw = dm.datacols + 2, rh = dm.datarows + 2;
    for (int ry = 0; ry < down; ++ry)
        for (int rx = 0; rx < across; ++rx) drawBorders(dm, rx * rw, ry * rh, rw, rh);
    dm.gnrow = dm.maprows;
    dm.gncol = dm.mapcols;
    ecc200(dm);
    for (int r = 0; r < dm.maprows; ++r) {
        for (int q = 0; q < dm.mapcols; ++q) {
            const int v = dm.garray[r * dm.mapcols + q];
            int dark = v;
            if (v > 1) dark = (codewords[v / 10 - 1] >> (8 - v % 10)) & 1;
            dm.result2[q + 1 + 2 * (q / dm.datacols)][r + 1 + 2 * (r / dm.datarows)] = dark ? 1 : 0;
        }
    }
}

// The grid as NibbleGlyphs: per band of four rows, one glyph per column.
bool debugMatrix(GlyphWriter& out, const DmState& dm, int width, int height) {
    return writeNibbleRows(out, width, height, [&dm](int x, int y) { return dm.result2[x][y] != 0; });
}

int refuse(GlyphWriter& out, BuildResult& result, DmState& dm, std::string_view text) {
    out.symbol().cu_len = 0;
    dm.built = false;
    return result.refuse(text);
}

// Data longer than the largest symbol holds: the build's caller tells how
// much of it fits.
int refuseTooMuchData(GlyphWriter& out, BuildResult& result, DmState& dm) {
    result.tooLong = true;
    return refuse(out, result, dm, dataMatrixTooMuchData());
}

// Resets the encoder settings and takes the requested size from ds.chAddCode
// (one of the 30 size names, exactly; anything else means automatic).  Returns 0.
int DataMatrixDefaults(DmState& dm) {
    dm.preferredFormat = -1;
    dm.globlend = 0;
    dm.internalCode[0] = 0;
    std::fill(std::begin(dm.escapes), std::end(dm.escapes), EscapeEntry{});
    // The length comes from the text itself: the field length may be stale
    // after blanks were stripped from it.
    std::size_t len = strnlen(ds.chAddCode, sizeof ds.chAddCode - 1);
    if (len == 0) return 0;
    if (ds.chAddCode[len - 1] == 13) {
        ds.chAddCode[--len] = 0;
        ds.len2 = static_cast<std::int64_t>(len);
    }
    const std::string_view name(ds.chAddCode, len);
    for (int row = 0; row < 30; ++row) {
        if (name == kSizeNames[row]) {
            dm.preferredFormat = row;
            break;
        }
    }
    return 0;
}

int encodeInto(GlyphWriter& out, BuildResult& result, DmState& dm, char* text, std::int64_t length) {
    out.symbol().cu_len = 0;
    dm.built = false;
    DataMatrixDefaults(dm);
    if (text == nullptr) return refuse(out, result, dm, dataMatrixNoData());
    // The text ends at its NUL; a caller's length that points exactly at the NUL
    // also keeps NUL bytes made by earlier escapes as data.
    std::size_t len = strnlen(text, kMaxText);
    if (length > static_cast<std::int64_t>(len) && length < kMaxText && text[length] == 0)
        len = static_cast<std::size_t>(length);
    if (len >= static_cast<std::size_t>(kMaxText)) return refuseTooMuchData(out, result, dm);

    applyTilde(dm, reinterpret_cast<const unsigned char*>(text), len);
    applyCharset(dm);
    const int count = dm.globlend;
    if (count == 0) return refuse(out, result, dm, dataMatrixNoData());
    std::fill(dm.encoded, dm.encoded + kMaxCodewords, 0);
    std::fill(dm.c, dm.c + kMaxCodewords, 0);
    for (int i = 0; i < count; ++i) dm.c[i] = dm.internalCode[i];

    const int n = encodeAscii(count, dm.c, dm.encoded, dm.escapes);
    if (n > kMaxData) return refuseTooMuchData(out, result, dm);
    chooseSize(dm, result, n);
    dm.dataCount = n;
    if (n < dm.totaldata) dm.encoded[n] = 129;
    for (int pos = n + 1; pos < dm.totaldata; ++pos) dm.encoded[pos] = random253(129, pos + 1);

    makeFinalBlock(dm);
    createCode(dm, dm.finalBlock);
    if (!debugMatrix(out, dm, dm.cols, dm.rows)) return refuseTooMuchData(out, result, dm);
    dm.built = true;
    return 0;
}

}  // namespace

std::string dataMatrixTooMuchData() {
    return "Too much data for " + typeNameAsChosen("a Data Matrix symbol") +
           ": it holds at most 1558 codewords.";
}

std::string dataMatrixNoData() {
    return "There is no data for " + typeNameAsChosen("the Data Matrix symbol") + ".";
}

std::span<const std::string_view> dataMatrixSizeNames() {
    return kSizeNames;
}

int doDataMatrixCode(GlyphWriter& out, BuildResult& built, char* text, std::int64_t length,
                     DataMatrixBuildInfo& info) {
    // The work space of this build only (about 170 kB): kept off the stack.
    const auto dm = std::make_unique<DmState>();
    const int result = encodeInto(out, built, *dm, text, length);
    info = DataMatrixBuildInfo{};
    info.built = dm->built;
    if (dm->built) {
        info.format = dm->format;
        info.rows = dm->rows;
        info.cols = dm->cols;
        info.dataCount = dm->dataCount;
        info.encoded.assign(dm->encoded, dm->encoded + dm->totaldata);
        info.finalBlock.assign(dm->finalBlock, dm->finalBlock + dm->totaldata + dm->totalerr);
    }
    return result;
}

int doDataMatrixCode(GlyphWriter& out, BuildResult& result, char* text, std::int64_t length) {
    const auto dm = std::make_unique<DmState>();
    return encodeInto(out, result, *dm, text, length);
}

}  // namespace ludmark
