#include "verify/decoders.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "shell/text_buffer.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"
#include "verify/verifier_log.h"
#include "verify/verifier_state.h"

namespace ludmark {

namespace {

std::int64_t w(std::int64_t i) {
    return elementAt(vs.barCode, i);
}
std::int64_t edge(std::int64_t i) {
    return elementAt(vs.barEdge, i);
}

// EAN/UPC characters by their three edge values (ISO/IEC 15420 decoding by
// similar-edge distances); t breaks the ties of 1/7 and 2/8 by the middle
// elements' module counts.
struct EdgeRow {
    std::array<int, 3> e;
    char digit, letter;
    std::array<int, 3> t;  // {0,0,0}: no tie-break
    char otherDigit;
};
constexpr EdgeRow kEdgeRows[] = {
    {{5, 2, 2}, '6', 'B', {}, 0},          {{5, 3, 2}, '0', 'A', {}, 0},
    {{4, 2, 3}, '9', 'A', {}, 0},          {{4, 3, 3}, '8', 'B', {1, 2, 1}, '2'},
    {{4, 4, 3}, '7', 'A', {3, 1, 2}, '1'}, {{3, 3, 4}, '8', 'A', {2, 1, 3}, '2'},
    {{5, 4, 2}, '4', 'B', {}, 0},          {{3, 4, 4}, '7', 'B', {1, 3, 1}, '1'},
    {{3, 2, 4}, '9', 'B', {}, 0},          {{2, 3, 5}, '0', 'B', {}, 0},
    {{5, 5, 2}, '3', 'A', {}, 0},          {{2, 5, 5}, '3', 'B', {}, 0},
    {{2, 4, 5}, '4', 'A', {}, 0},          {{3, 5, 4}, '5', 'A', {}, 0},
    {{4, 5, 3}, '5', 'B', {}, 0},          {{2, 2, 5}, '6', 'A', {}, 0},
};

// EAN-13 leading digit by the parity of the left half (ISO/IEC 15420).
constexpr std::string_view kLeadParity[10] = {"AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
                                              "ABBAAB", "ABBBAB", "ABABAB", "ABABBA", "ABBABA"};

// ITF digits, narrow 1 and wide 2 (ISO/IEC 16390).
constexpr std::string_view kItf[10] = {"11221", "21112", "12112", "22111", "11212",
                                       "21211", "12211", "11122", "21121", "12121"};

// Code 39 characters, bar first, narrow 1 and wide 2 (ISO/IEC 16388).
constexpr std::string_view kCode39Chars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*";
constexpr std::string_view kCode39[44] = {
    "111221211", "211211112", "112211112", "212211111", "111221112", "211221111", "112221111", "111211212",
    "211211211", "112211211", "211112112", "112112112", "212112111", "111122112", "211122111", "112122111",
    "111112212", "211112211", "112112211", "111122211", "211111122", "112111122", "212111121", "111121122",
    "211121121", "112121121", "111111222", "211111221", "112111221", "111121221", "221111112", "122111112",
    "222111111", "121121112", "221121111", "122121111", "121111212", "221111211", "122111211", "121212111",
    "121211121", "121112121", "111212121", "121121211"};

// Code 128 symbol values 0 to 105, bar first, module counts (ISO/IEC 15417),
// then the first six elements of the stop.
constexpr std::string_view kCode128[107] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232", "233111"};

// Codabar characters, bar first, narrow 1 and wide 3.
constexpr std::string_view kCodabarChars = "0123456789-$:/.+ABCD";
constexpr std::string_view kCodabar[20] = {"1111133", "1111331", "1113113", "3311111", "1131131",
                                           "3111131", "1311113", "1311311", "1331111", "3113111",
                                           "1113311", "1133111", "3111313", "3131113", "3131311",
                                           "1131313", "1133131", "1313113", "1113133", "1113331"};

constexpr std::int32_t kStop = 106;
constexpr std::int32_t kUnknown128 = '-';

// The module counts of `count` elements from `first` (step `step`) as digits;
// a count outside 0..9 as 'x'.
std::string countDigits(std::int64_t first, int count, int step = 1) {
    std::string out;
    for (int k = 0; k < count; ++k) {
        const std::int64_t c = w(first + static_cast<std::int64_t>(k) * step);
        out += c >= 0 && c <= 9 ? static_cast<char>('0' + c) : 'x';
    }
    return out;
}

template <std::size_t N>
int findPattern(const std::string_view (&table)[N], std::string_view pattern) {
    for (std::size_t i = 0; i < N; ++i)
        if (table[i] == pattern) return static_cast<int>(i);
    return -1;
}

// The reduction from a bar and a space of nominally equal width.
void measureReduction(std::int64_t bar, std::int64_t space) {
    const std::int64_t d = elementAt(vs.barWidths, space) - elementAt(vs.barWidths, bar);
    vs.smlen2 += d / 2;
    ds.BWidthRed = static_cast<std::int32_t>(d / 200);
}

// The decoded text into codeRecon (cut to its size) and chMainCode3.
void keepDecoded(std::string_view recon, std::string_view data) {
    copyText(vs.codeRecon, recon);
    copyText(ds.chMainCode3, data);
}

void writeDataLine(std::string_view data) {
    logText("Code reads ");
    logText(data);
    logText("\r");
}

void decodeEan13(SymbolRule rule) {
    ds.code = CodeType::kEan13;
    const std::int32_t kind = rule == SymbolRule::Ean13 ? 1 : rule == SymbolRule::Ean13AddOn5 ? 3 : 4;
    std::string recon;
    for (std::int32_t i = 0; i < 12; ++i) recon += getEANnumEdge(i, kind, 4, 0);
    const char lead = GetFirstDigit();
    if (rule != SymbolRule::Ean13) {
        recon += ' ';
        const std::int32_t last = rule == SymbolRule::Ean13AddOn5 ? 16 : 13;
        for (std::int32_t i = 12; i <= last; ++i) recon += getEANnumEdge(i, 3, 4, 0);
        vs.addOn = rule == SymbolRule::Ean13AddOn5 ? 1 : 2;
    }
    const std::string data = lead + recon;
    keepDecoded(recon, data);
    if (data.starts_with("0"))
        logText("Code is UPCA\r");
    else if (data.starts_with("978") || data.starts_with("979"))
        logText(data.starts_with("9790") ? "Code is ISMN\r" : "Code is ISBN\r");
    else if (data.starts_with("977"))
        logText("Code is ISSN\r");
    else
        logText("Code is EAN-GS1 13\r");
    writeDataLine(data);
    measureReduction(1, 2);
}

void decodeEan8() {
    logText("Code is EAN8 or MS7\r");
    ds.code = CodeType::kEan8;
    std::string recon;
    for (std::int32_t i = 0; i < 8; ++i) recon += getEANnumEdge(i, 2, 4, 0);
    keepDecoded(recon, recon);
    writeDataLine(recon);
}

// The wide-to-narrow quotient, compared exactly, as the ratio code of the rebuild.
std::int32_t itfRatio(double q) {
    return q == 2.2 ? 2 : q == 2.0 ? 0 : q == 3.0 ? 3 : 5;
}
std::int32_t code39Ratio(double q) {
    return q == 2.2 ? 2 : q == 2.0 ? 0 : q == 2.5 ? 5 : 3;
}

void decodeItf(std::int32_t n) {
    logText("Code is ITF\r");
    ds.code = CodeType::kItf;
    ds.nCheck = 1;
    const std::int64_t narrow = vs.barWidths[3];
    double q = 1.0;  // no wider element: the "other" ratio
    for (std::int64_t i = 1; i <= 99 && i < vs.current; ++i) {
        if (vs.barWidths[i] > narrow) {
            if (narrow > 0) q = static_cast<double>(vs.barWidths[i]) / static_cast<double>(narrow);
            break;
        }
    }
    ds.ratio = itfRatio(q);
    std::string recon;
    for (std::int32_t pair = 0; pair < (n - 4) / 5; ++pair) {
        recon += getITFnumPaths(pair, 1, 0);
        recon += getITFnumPaths(pair, 2, 0);
    }
    keepDecoded(recon, recon);
    writeDataLine(recon);
    measureReduction(1, 2);
}

void decodeCode39() {
    logText("Code is 39\r");
    ds.code = CodeType::kCode39;
    ds.nCheck = 1;
    const double wide = static_cast<double>(vs.barWidths[2] + vs.barWidths[5]) / 2.0;
    const std::int64_t narrow = (vs.barWidths[3] + vs.barWidths[4]) / 2;
    const double q = narrow != 0 ? wide / static_cast<double>(narrow) : 1.0;
    ds.ratio = code39Ratio(q);
    measureReduction(3, 4);
    std::string chars;
    for (std::int64_t pos = 1; pos <= vs.current; pos += 10)
        chars += get39numpaths(static_cast<std::int32_t>(pos), 0);
    const std::string data = chars.size() >= 2 ? chars.substr(1, chars.size() - 2) : std::string();
    keepDecoded(data, data);
    writeDataLine(data);
}

void decodeCode128() {
    ds.code = CodeType::kCode128;
    std::vector<std::int32_t> values;
    for (std::int64_t pos = 1; pos <= vs.current; pos += 6) {
        const std::int32_t v = get128numpaths(static_cast<std::int32_t>(pos), 0) - 32;
        values.push_back(v);
        if (v == kStop) break;
    }
    // The check character stands before the stop and is no data.
    const std::size_t end = values.empty() ? 0 : values.size() - (values.back() == kStop ? 2 : 1);
    char set = 'A';
    bool gs1 = false;
    bool anyData = false;
    std::string data;
    auto put = [&](std::int32_t v) {
        anyData = true;
        if (set == 'C') {
            data += static_cast<char>('0' + (v / 10) % 10);
            data += static_cast<char>('0' + v % 10);
        } else {
            data += static_cast<char>(v + 32);
        }
    };
    // Code A, Code B and Code C switch to their set, or are data in it.
    auto codeSet = [&](std::int32_t v, char target) {
        if (set != target)
            set = target;
        else
            put(v);
    };
    for (std::size_t k = 0; k < end && k < values.size(); ++k) {
        const std::int32_t v = values[k];
        if (v == 103) continue;  // Start A: set A is where reading begins
        if (v == 104 || v == 105) {
            set = v == 104 ? 'B' : 'C';
        } else if (v == 101 || v == 100 || v == 99) {
            codeSet(v, v == 101 ? 'A' : v == 100 ? 'B' : 'C');
        } else if (v == 102) {
            // FNC1 before any data marks GS1-128; elsewhere it is data.
            if (anyData)
                data += static_cast<char>(134);
            else
                gs1 = true;
        } else {
            put(v);
        }
    }
    if (gs1) ds.code = CodeType::kGs1128;
    logText(gs1 ? "Code is EAN128\r" : "Code is 128 or MS BEL or MS SHOE\r");
    keepDecoded(data, data);
    writeDataLine(data);
    measureReduction(3, 2);
}

void decodeCodabar() {
    logText("Code is Codabar\r");
    ds.code = CodeType::kCodabar;
    ds.nCheck = 1;
    std::string data;
    for (std::int64_t pos = 1; pos <= vs.current; pos += 8)
        data += getBARnumpaths(static_cast<std::int32_t>(pos), 0);
    keepDecoded(data, data);
    writeDataLine(data);
}

}  // namespace

char getEANnumEdge(std::int32_t index, std::int32_t kind, std::int32_t offset, std::int32_t extra) {
    const std::int64_t base = offset + extra;
    const std::int64_t i = index;
    std::int64_t p;
    if (kind == 2)
        p = i < 4 ? base + 4 * i : base + 5 + 4 * i;
    else if (i <= 5)
        p = base + 4 * i;
    else if (i <= 11)
        p = base + 5 + 4 * i;
    else
        p = base + 5 + 4 * i + 7 + 2 * (i - 12);
    const std::array<int, 3> e{static_cast<int>(edge(p)), static_cast<int>(edge(p + 1)),
                               static_cast<int>(edge(p + 2))};
    const std::array<int, 3> t{static_cast<int>(w(p + 1)), static_cast<int>(w(p + 2)),
                               static_cast<int>(w(p + 3))};
    char digit = '-';
    char letter = 'A';
    for (const EdgeRow& row : kEdgeRows) {
        if (row.e != e) continue;
        letter = row.letter;
        digit = row.otherDigit == 0 || row.t == t ? row.digit : row.otherDigit;
        break;
    }
    if (index >= 0 && index < static_cast<std::int32_t>(kDecodedSize)) vs.codeSets[index] = letter;
    return digit;
}

char GetFirstDigit() {
    const std::string_view sets(vs.codeSets, 12);
    for (int d = 0; d < 10; ++d)
        if (sets.substr(0, 6) == kLeadParity[d] && sets.substr(6) == "AAAAAA")
            return static_cast<char>('0' + d);
    return '-';
}

char getITFnumPaths(std::int32_t pair, std::int32_t which, std::int32_t offset) {
    const std::int64_t first = 10 * static_cast<std::int64_t>(pair) + offset + (which == 1 ? 5 : 6);
    const int d = findPattern(kItf, countDigits(first, 5, 2));
    return d < 0 ? '-' : static_cast<char>('0' + d);
}

char get39numpaths(std::int32_t position, std::int32_t offset) {
    // Every element wider than the narrowest counts as wide.
    std::string pattern;
    for (std::int64_t k = 0; k < 9; ++k) {
        const std::int64_t c = w(position + offset + k);
        pattern += c > 1 ? '2' : c == 1 ? '1' : '0';
    }
    const int k = findPattern(kCode39, pattern);
    return k < 0 ? '-' : kCode39Chars[static_cast<std::size_t>(k)];
}

std::int32_t get128numpaths(std::int32_t position, std::int32_t offset) {
    const int v = findPattern(kCode128, countDigits(static_cast<std::int64_t>(position) + offset, 6));
    return v < 0 ? kUnknown128 : v + 32;
}

char getBARnumpaths(std::int32_t position, std::int32_t offset) {
    const int k = findPattern(kCodabar, countDigits(static_cast<std::int64_t>(position) + offset, 7));
    return k < 0 ? '-' : kCodabarChars[static_cast<std::size_t>(k)];
}

void decodeSymbol(SymbolRule rule, std::int32_t n) {
    switch (rule) {
        case SymbolRule::Ean13:
        case SymbolRule::Ean13AddOn5:
        case SymbolRule::Ean13AddOn2:
            decodeEan13(rule);
            break;
        case SymbolRule::Ean8:
            decodeEan8();
            break;
        case SymbolRule::UpcE:
            logText("Code is UPCe\r");
            ds.code = CodeType::kUpcE;
            break;
        case SymbolRule::Itf:
            decodeItf(n);
            break;
        case SymbolRule::Code39:
            decodeCode39();
            break;
        case SymbolRule::Code128:
            decodeCode128();
            break;
        case SymbolRule::Codabar:
            decodeCodabar();
            break;
        case SymbolRule::None:
            break;
    }
    // The decoded text is the design's data for the rebuild.
    copyText(ds.chMainCode, textOf(ds.chMainCode3));
    copyText(ds.chMainCode2, textOf(ds.chMainCode3));
    ds.len1 = ds.len11 = static_cast<std::int64_t>(textOf(ds.chMainCode).size());
    if (vs.addOn == 1) vs.current = static_cast<std::int16_t>(vs.current - 32);
    if (vs.addOn == 2) vs.current = static_cast<std::int16_t>(vs.current - 14);
    if (vs.current < 0) vs.current = 0;
}

}  // namespace ludmark
