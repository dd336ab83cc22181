#include "matrix/pdf417.h"

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "matrix/pdf417_codewords.h"
#include "matrix/pdf417_patterns.h"
#include "matrix/text_split.h"
#include "platform/mac_roman.h"
#include "platform/utf8.h"
#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "symbology/core/glyph_string.h"

namespace ludmark {

namespace {

constexpr int kGF = 929;  // PDF417 codewords live in GF(929)
constexpr int kDatallRoom = 3000;
constexpr int kStoredMax = 1900;  // codewords beyond this are dropped (the build then fails)
constexpr int kOutRoom = 3000;
constexpr int kMacroRoom = 200;
constexpr int kMaxRows = 90;  // ISO/IEC 15438 limits
constexpr int kMaxCodewords = 928;
constexpr int kMaxLevel = 5;
constexpr unsigned char kDark = 190;
constexpr unsigned char kLight = ';';
constexpr unsigned char kCR = 13;

// Codeword destinations of put_back.
enum : std::int32_t { kToSequence = 0, kToSubModes = 1, kToMacro = 2 };

// The encoder's working state: one per build, passed down by reference.
struct PdfState {
    std::int16_t ByteComp = 0;
    std::int32_t datall[kDatallRoom] = {};
    std::int32_t codeindex = 0;
    std::int32_t out[kOutRoom] = {};
    std::int32_t curn = 0;
    bool outOverflow = false;
    std::int32_t macrostr[kMacroRoom] = {};
    std::int32_t macrolen = 0;
    std::int32_t g_mode = kToSequence;
    std::int32_t ec_level = 2;
    std::int32_t eclen = 8;
    std::int32_t number_of_rows = 0;
    std::int32_t number_of_columns = 0;
    std::int32_t rows_columns[kMaxRows][32] = {};
    std::int32_t mods[100][100] = {};
};

// ---- codeword destinations ------------------------------------------------

void putSubMode(PdfState& st, std::int32_t v) {
    if (st.curn < kOutRoom)
        st.out[st.curn++] = v;
    else
        st.outOverflow = true;
}

void put_back(PdfState& st, std::int32_t c) {
    switch (st.g_mode) {
        case kToSubModes:
            putSubMode(st, c / 30);
            putSubMode(st, c % 30);
            break;
        case kToMacro:
            if (st.macrolen < kMacroRoom)
                st.macrostr[st.macrolen++] = c;
            else
                st.outOverflow = true;
            break;
        default:
            if (st.codeindex < kStoredMax) st.datall[st.codeindex++] = c;
            break;
    }
}

void put_back_len(PdfState& st, std::int32_t n) {
    st.datall[0] = n;
}

// ---- character conversion -------------------------------------------------

// Mac Roman 128..255 to code page 1252, with this program's fixed choices for
// the characters that 1252 lacks.
constexpr std::array<unsigned char, 128> kMacToAnsi = {
    196, 197, 199, 201, 209, 214, 220, 225, 224, 226, 228, 227, 229, 231, 233, 232, 234, 235, 237,
    236, 238, 239, 241, 243, 242, 244, 246, 245, 250, 249, 251, 252, 134, 176, 162, 163, 167, 149,
    182, 223, 174, 169, 153, 180, 168, 173, 198, 216, 176, 177, 178, 179, 165, 181, 182, 183, 189,
    188, 185, 170, 190, 179, 230, 248, 191, 161, 172, 195, 131, 222, 254, 171, 187, 133, 160, 192,
    195, 213, 140, 156, 150, 151, 147, 148, 145, 146, 247, 215, 255, 159, 240, 164, 139, 155, 178,
    166, 208, 225, 130, 132, 137, 194, 202, 193, 203, 200, 205, 206, 207, 204, 211, 212, 240, 210,
    218, 243, 217, 245, 246, 247, 248, 249, 250, 251, 184, 253, 160, 255,
};

// ---- compaction -----------------------------------------------------------

enum : int { kPunct = 1, kMixed = 2, kLower = 4, kAlpha = 8, kByte = 16 };

// Class mask of a data byte and its text sub-mode value.
int get_ctype(unsigned char c, int& value) {
    static constexpr std::string_view kMixedChars = "&\r\t,:#-.$/+%*=^";  // values 10..24
    static constexpr std::string_view kPunctChars = ";<>@[\\]_`~!";       // values 0..10
    value = 0;
    if (isUpper(c)) {
        value = c - 'A';
        return kAlpha;
    }
    if (isLower(c)) {
        value = c - 'a';
        return kLower;
    }
    if (c == ' ') {
        value = 26;
        return kAlpha | kLower | kMixed;
    }
    if (isDigit(c)) {
        value = c - '0';
        return kMixed;
    }
    if (const auto at = kMixedChars.find(static_cast<char>(c)); at != std::string_view::npos) {
        value = static_cast<int>(10 + at);
        return kMixed;
    }
    if (const auto at = kPunctChars.find(static_cast<char>(c)); at != std::string_view::npos) {
        value = static_cast<int>(at);
        return kPunct;
    }
    switch (c) {
        case '\n':
            value = 15;
            return kPunct;
        case '"':
            value = 20;
            return kPunct;
        case '|':
            value = 21;
            return kPunct;
        case '(':
            value = 23;
            return kPunct;
        case ')':
            value = 24;
            return kPunct;
        case '?':
            value = 25;
            return kPunct;
        case '{':
            value = 26;
            return kPunct;
        case '}':
            value = 27;
            return kPunct;
        case '\'':
            value = 28;
            return kPunct;
        default:
            break;
    }
    if (c >= 128) {
        value = c;
        return kByte;
    }
    return 0;  // other control characters and DEL carry nothing
}

// Byte compaction: 6 bytes -> 5 base-900 codewords, remainder one codeword each.
void newbyte_compact(PdfState& st, std::string_view bytes) {
    const std::size_t n = bytes.size();
    if (n == 0) return;
    if (n == 1) {
        put_back(st, 913);
        put_back(st, static_cast<unsigned char>(bytes[0]));
        return;
    }
    put_back(st, n % 6 == 0 ? 924 : 901);
    std::size_t i = 0;
    for (; i + 6 <= n; i += 6) {
        std::int32_t digits[5];
        base900Group(reinterpret_cast<const std::uint8_t*>(bytes.data() + i), digits);
        for (std::int32_t d : digits) put_back(st, d);
    }
    for (; i < n; ++i) put_back(st, static_cast<unsigned char>(bytes[i]));
}

void newtext_compress(PdfState& st, std::string_view text) {
    st.curn = 0;
    st.g_mode = kToSubModes;
    int mode = kAlpha;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        int value = 0;
        const int mask = get_ctype(c, value);
        if (mask == 0) continue;
        if (mask == kByte) {
            if (st.curn % 2 == 1) putSubMode(st, 29);
            int nextValue = 0;
            if (i + 1 < text.size() &&
                get_ctype(static_cast<unsigned char>(text[i + 1]), nextValue) == kByte) {
                std::size_t end = i + 1;
                while (end < text.size() && static_cast<unsigned char>(text[end]) >= 128) ++end;
                newbyte_compact(st, text.substr(i, end - i));
                if (end < text.size()) {
                    put_back(st, 900);
                    mode = kAlpha;
                }
                i = end - 1;
            } else {
                put_back(st, 913);
                put_back(st, c);
            }
            continue;
        }
        if (mask & mode) {
            putSubMode(st, value);
        } else if (mask == kPunct) {
            putSubMode(st, 29);
            putSubMode(st, value);
        } else if (mask & kMixed) {
            putSubMode(st, 28);
            putSubMode(st, value);
            mode = kMixed;
        } else if (mask & kLower) {
            putSubMode(st, 27);
            putSubMode(st, value);
            mode = kLower;
        } else if (mode == kMixed) {  // Alpha from Mixed: latch
            putSubMode(st, 28);
            putSubMode(st, value);
            mode = kAlpha;
        } else {  // Alpha from Lower: shift for one character
            putSubMode(st, 27);
            putSubMode(st, value);
        }
    }
    if (st.curn % 2 == 1) putSubMode(st, 29);
    st.g_mode = kToSequence;
    for (std::int32_t i = 0; i + 1 < st.curn; i += 2) put_back(st, 30 * st.out[i] + st.out[i + 1]);
}

void get_dataText(PdfState& st, std::string_view text) {
    if (text.empty()) return;
    if (st.ByteComp == 1)
        newbyte_compact(st, text);
    else
        newtext_compress(st, text);
}

// Numeric compaction of a digit string with a leading "1", base 900, most
// significant first (the segment index of the Macro PDF417 block).
void nc(PdfState& st, std::string_view digits) {
    std::vector<std::int32_t> base900{1};  // least significant first
    for (char ch : digits) {
        std::int32_t carry = isDigit(ch) ? ch - '0' : 0;
        for (auto& d : base900) {
            const std::int32_t v = d * 10 + carry;
            d = v % 900;
            carry = v / 900;
        }
        if (carry) base900.push_back(carry);
    }
    for (auto it = base900.rbegin(); it != base900.rend(); ++it) put_back(st, *it);
}

// The leading decimal number of a field (blanks and a sign allowed), 0 when none,
// held within the 32-bit range.
std::int64_t leadingNumber(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && isSpace(s[i])) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    std::int64_t v = 0;
    for (; i < s.size() && isDigit(s[i]); ++i)
        if (v < 2147483648LL) v = v * 10 + (s[i] - '0');
    if (v > 2147483647LL) v = 2147483647LL;
    return negative ? -v : v;
}

// "%05d" of the segment index, the minus sign counting as a 0 digit.
std::string segmentDigits(std::int64_t index) {
    const bool negative = index < 0;
    std::string digits = formatInt(negative ? -index : index);
    const std::size_t width = negative ? 4 : 5;
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return negative ? "0" + digits : digits;
}

// Builds the Macro PDF417 control block into st.macrostr from a data text that
// begins with '*'; rest receives the data after the header.  False when the
// header is not closed, empty or too long.
bool buildMacro(PdfState& st, std::string_view data, std::string_view& rest) {
    const bool last = data.size() > 1 && data[1] == 'L';
    const std::string text(data.substr(last ? 2 : 1));
    char header[kPdfMacroHeaderMax + 1];
    const std::int32_t count = GetChunk(text.c_str(), header, '*');
    if (count <= 0 || static_cast<std::size_t>(count) > kPdfMacroHeaderMax) return false;
    rest = data.substr((last ? 2 : 1) + static_cast<std::size_t>(count) + 1);

    st.g_mode = kToMacro;
    put_back(st, 928);
    char field[kPdfMacroHeaderMax + 1];
    NthField(header, field, ';', 1);
    if (field[0] != 0) nc(st, segmentDigits(leadingNumber(field)));
    if (NumFields(header, ';') == 1) {
        put_back(st, 1);
    } else {
        char fileId[kPdfMacroHeaderMax + 1];
        NthField(header, fileId, ';', 2);
        const std::int32_t parts = NumFields(fileId, '\\');
        for (std::int32_t p = 1; p <= parts; ++p) {
            NthField(fileId, field, '\\', p);
            if (field[0] == 0) continue;
            const std::int64_t v = leadingNumber(field);
            put_back(st, static_cast<std::int32_t>(v > 899 ? 899 : v < 0 ? 0 : v));
        }
    }
    if (last) put_back(st, 922);
    st.g_mode = kToSequence;
    return true;
}

void doPads(PdfState& st, std::int32_t count, std::int32_t checkCount, std::int32_t macroCount) {
    const std::int32_t pads = count - checkCount - st.codeindex - macroCount;
    for (std::int32_t i = 0; i < pads; ++i) put_back(st, 900);
}

// ---- error correction -----------------------------------------------------

// Row k of st.mods: the coefficients of (x - 3)(x - 3^2)...(x - 3^k), x^(k-1) first.
void coeff_init_32(PdfState& st) {
    for (int level = 0; level <= kMaxLevel; ++level) {
        const int k = 2 << level;
        gf929Generator(k, st.mods[k]);
    }
}

// Appends the k check codewords of codewords[0, n), highest order first.
void generateEC(PdfState& st, std::int32_t* codewords, std::int32_t n, std::int32_t k) {
    gf929Checks(codewords, n, st.mods[k], k, codewords + n);
}

// ---- layout ---------------------------------------------------------------

void do_row_begin(PdfState& st, std::int32_t r) {
    const std::int32_t x = r / 3, y = st.number_of_rows, d = st.number_of_columns - 2;
    switch (r % 3) {
        case 0:
            st.rows_columns[r][0] = 30 * x + (y - 1) / 3;
            break;
        case 1:
            st.rows_columns[r][0] = 30 * x + 3 * st.ec_level + (y - 1) % 3;
            break;
        default:
            st.rows_columns[r][0] = 30 * x + d - 1;
            break;
    }
}

void do_row_end(PdfState& st, std::int32_t r) {
    const std::int32_t x = r / 3, y = st.number_of_rows, d = st.number_of_columns - 2;
    switch (r % 3) {
        case 0:
            st.rows_columns[r][d + 1] = 30 * x + d - 1;
            break;
        case 1:
            st.rows_columns[r][d + 1] = 30 * x + (y - 1) / 3;
            break;
        default:
            st.rows_columns[r][d + 1] = 30 * x + 3 * st.ec_level + (y - 1) % 3;
            break;
    }
}

void do_rows_columns(PdfState& st, std::int32_t /*checkCount*/, std::int32_t truncated) {
    for (auto& row : st.rows_columns)
        for (auto& v : row) v = kGF;
    const std::int32_t d = st.number_of_columns - 2;
    for (std::int32_t r = 0; r < st.number_of_rows; ++r) {
        do_row_begin(st, r);
        for (std::int32_t c = 0; c < d; ++c) st.rows_columns[r][c + 1] = st.datall[r * d + c];
        if (!truncated) do_row_end(st, r);
    }
}

void outbit2(GlyphWriter& out, int bit) {
    out.put(bit ? kDark : kLight);
}

void outBits(GlyphWriter& out, std::int32_t pattern, int count) {
    for (int b = count - 1; b >= 0; --b) outbit2(out, (pattern >> b) & 1);
}

void PDF417_encodeText(GlyphWriter& out, const PdfState& st, std::int32_t columnsWithIndicators,
                       std::int32_t rows, std::int32_t truncated) {
    const std::int32_t last = truncated ? columnsWithIndicators - 2 : columnsWithIndicators - 1;
    for (std::int32_t r = 0; r < rows; ++r) {
        outBits(out, 0x1FEA8, 17);
        for (std::int32_t c = 0; c <= last; ++c) outBits(out, PDF417_BITS[r % 3][st.rows_columns[r][c]], 17);
        if (!truncated) outBits(out, 0x1FD14, 17);
        outbit2(out, 1);
        out.put(kCR);
    }
    GlyphSymbol& symbol = out.symbol();
    if (symbol.cu_len >= 0 && static_cast<std::size_t>(symbol.cu_len) < kGlyphCapacity)
        symbol.chNum[symbol.cu_len] = 0;
}

}  // namespace

// ---- public ---------------------------------------------------------------

void MACtoANSI2(unsigned char* text, std::int64_t length) {
    if (!text) return;
    for (std::int64_t i = 0; i < length; ++i)
        if (text[i] >= 128) text[i] = kMacToAnsi[text[i] - 128];
}

EciText pdfToCodePage(std::string_view data) {
    if (platform::isValidUtf8(data)) return eciText(data);
    return eciText(platform::macRomanToUtf8(data));  // not UTF-8: bytes from a Mac Roman source
}

namespace {

std::int32_t buildSymbol(GlyphWriter& out, PdfState& st, std::int32_t rows, std::int32_t columns,
                         std::int32_t ecLevel, const char* data, std::int32_t truncated) {
    st.g_mode = kToSequence;
    st.codeindex = 0;
    st.macrolen = 0;
    st.curn = 0;
    st.outOverflow = false;
    st.ec_level = ecLevel;
    coeff_init_32(st);

    const std::int32_t d = columns > 28 ? 27 : columns;
    st.number_of_rows = rows;
    st.number_of_columns = d + 2;
    if (ecLevel < 0 || ecLevel > kMaxLevel) return kPdfNoRoomForChecks;
    st.eclen = 2 << ecLevel;
    // Outside the standard's sizes (3..90 rows, at most 928 codewords) no valid symbol exists.
    if (rows < 3 || rows > kMaxRows || d < 1 || rows * d > kMaxCodewords) return kPdfNoRoomForData;
    const std::int32_t capacity = d * rows;

    const EciText converted = pdfToCodePage(data ? std::string_view(data) : std::string_view());
    const std::string& text = converted.bytes;

    std::string_view body = text;
    if (!body.empty() && body[0] == '*') {
        if (!buildMacro(st, text, body)) {
            st.g_mode = kToSequence;
            st.macrolen = 0;
            return kPdfMacroHeaderBad;
        }
    }
    put_back(st, 0);
    if (converted.eci != 0) {
        put_back(st, 927);  // ECI designator (ISO/IEC 15438 5.5.3)
        put_back(st, converted.eci);
    }
    get_dataText(st, body);
    doPads(st, capacity, st.eclen, st.macrolen);
    for (std::int32_t i = 0; i < st.macrolen; ++i) put_back(st, st.macrostr[i]);
    put_back_len(st, st.codeindex);

    if (st.outOverflow || capacity < st.codeindex) return kPdfNoRoomForData;
    if (capacity - st.codeindex < st.eclen) return kPdfNoRoomForChecks;
    const std::int64_t rowBytes = truncated ? 17 * d + 36 : 17 * d + 70;
    if (rows * rowBytes + 1 > out.room()) return kPdfNoRoomForData;

    generateEC(st, st.datall, st.codeindex, st.eclen);
    st.codeindex += st.eclen;
    do_rows_columns(st, st.eclen, truncated);
    PDF417_encodeText(out, st, st.number_of_columns, st.number_of_rows, truncated);
    return kPdfBuilt;
}

}  // namespace

std::int32_t BuildPDF417(GlyphWriter& out, Pdf417Build& build, std::int32_t rows, std::int32_t columns,
                         std::int32_t ecLevel, const char* data, std::int32_t truncated) {
    // 80 kB of work space: kept off the stack.
    const auto st = std::make_unique<PdfState>();
    st->ByteComp = build.ByteComp;
    const std::int32_t result = buildSymbol(out, *st, rows, columns, ecLevel, data, truncated);
    build.codewords.assign(st->datall, st->datall + st->codeindex);
    return result;
}

}  // namespace ludmark
