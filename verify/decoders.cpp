#include "verify/decoders.h"

#include <array>
#include <cmath>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/text_buffer.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"
#include "symbology/linear/patterns.h"
#include "symbology/linear/upc.h"
#include "verify/report.h"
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
// similar-edge distances); the ties of 1/7 and 2/8 are broken by the module
// widths of the three middle elements: t those of `digit`, otherT those of
// `otherDigit`, whichever lies nearer the widths measured.
struct EdgeRow {
    std::array<int, 3> e;
    char digit, letter;
    std::array<int, 3> t;  // {0,0,0}: no tie-break
    char otherDigit;
    std::array<int, 3> otherT;
};
constexpr EdgeRow kEdgeRows[] = {
    {{5, 2, 2}, '6', 'B', {}, 0, {}},
    {{5, 3, 2}, '0', 'A', {}, 0, {}},
    {{4, 2, 3}, '9', 'A', {}, 0, {}},
    {{4, 3, 3}, '8', 'B', {1, 2, 1}, '2', {2, 1, 2}},
    {{4, 4, 3}, '7', 'A', {3, 1, 2}, '1', {2, 2, 1}},
    {{3, 3, 4}, '8', 'A', {2, 1, 3}, '2', {1, 2, 2}},
    {{5, 4, 2}, '4', 'B', {}, 0, {}},
    {{3, 4, 4}, '7', 'B', {1, 3, 1}, '1', {2, 2, 2}},
    {{3, 2, 4}, '9', 'B', {}, 0, {}},
    {{2, 3, 5}, '0', 'B', {}, 0, {}},
    {{5, 5, 2}, '3', 'A', {}, 0, {}},
    {{2, 5, 5}, '3', 'B', {}, 0, {}},
    {{2, 4, 5}, '4', 'A', {}, 0, {}},
    {{3, 5, 4}, '5', 'A', {}, 0, {}},
    {{4, 5, 3}, '5', 'B', {}, 0, {}},
    {{2, 2, 5}, '6', 'A', {}, 0, {}},
};

// How far the widths of elements p .. p + 2, in modules, lie from counts.
double distanceFrom(std::int64_t p, const std::array<int, 3>& counts) {
    double sum = 0.0;
    for (std::size_t k = 0; k < counts.size(); ++k) {
        const double d =
            static_cast<double>(adjustedWidth(p + static_cast<std::int64_t>(k))) / vs.unit - counts[k];
        sum += d * d;
    }
    return sum;
}

// ITF digits, '1' wide (ISO/IEC 16390).
constexpr std::string_view kItf[10] = {"00110", "10001", "01001", "11000", "00101",
                                       "10100", "01100", "00011", "10010", "01010"};

constexpr std::int32_t kStop = patterns::kCode128StopValue;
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

template <typename Table>
int findPattern(const Table& table, std::string_view pattern) {
    for (std::size_t i = 0; i < std::size(table); ++i)
        if (table[i] == pattern) return static_cast<int>(i);
    return -1;
}

// Narrow ('0') and wide ('1') of `count` elements from `first` (step `step`).
std::string wideFlags(std::int64_t first, int count, int step = 1) {
    std::string out;
    for (int k = 0; k < count; ++k)
        out += isWideElement(first + static_cast<std::int64_t>(k) * step) ? '1' : '0';
    return out;
}

// The nearest of the wide-to-narrow ratios this program draws, as the ratio
// code of the rebuild: 2:1 (0), 2.2:1 (2), 2.5:1 (5) and 3:1 (3).
std::int32_t nearestRatio(double q) {
    struct Choice {
        double ratio;
        std::int32_t code;
    };
    constexpr Choice kChoices[] = {{2.0, 0}, {2.2, 2}, {2.5, 5}, {3.0, 3}};
    Choice best = kChoices[0];
    for (const Choice& c : kChoices)
        if (std::fabs(q - c.ratio) < std::fabs(q - best.ratio)) best = c;
    return best.code;
}

// The reduction from a bar and a space of nominally equal width.
void measureReduction(std::int64_t bar, std::int64_t space) {
    const std::int64_t d = elementAt(vs.barWidths, space) - elementAt(vs.barWidths, bar);
    vs.smlen2 += d / 2;
    ds.BWidthRed = static_cast<std::int32_t>(d / 200);
}

// The data line of the last symbol decoded, as the report shows it, and the
// bytes it carries; whether its text for the rebuild fitted chMainCode3.
std::string lastDataLine;
std::string lastDataBytes;
bool lastDataHeld = true;
bool lastDataChecked = true;  // a Code 128 symbol's check character holds

// The decoded text into codeRecon (cut to its size) and chMainCode3.
void keepDecoded(std::string_view recon, std::string_view data) {
    copyText(vs.codeRecon, recon);
    lastDataHeld = copyText(ds.chMainCode3, data);
}

// Writes the data line of text already in its readable form.
void writeShownLine(std::string_view shown) {
    lastDataLine = shown;
    logText("Code reads ");
    logText(shown);
    logText("\r");
}

void writeDataLine(std::string_view data) {
    lastDataBytes = data;
    writeShownLine(readableData(data));
}

// The add-on's digits after a blank, or "" for a symbol without one; sets
// vs.addOn (1 five digits, 2 two digits).
std::string addOnText(std::int64_t guard, std::int32_t digits) {
    if (digits == 0) return {};
    vs.addOn = digits == 5 ? 1 : 2;
    return " " + readAddOn(guard, digits).value_or(std::string(static_cast<std::size_t>(digits), '-'));
}

std::int32_t addOnDigits(SymbolRule rule) {
    switch (rule) {
        case SymbolRule::Ean13AddOn5:
        case SymbolRule::UpcEAddOn5:
            return 5;
        case SymbolRule::Ean13AddOn2:
        case SymbolRule::UpcEAddOn2:
            return 2;
        default:
            return 0;
    }
}

void decodeEan13(SymbolRule rule) {
    ds.code = CodeType::kEan13;
    std::string recon;
    for (std::int32_t i = 0; i < 12; ++i) recon += getEANnumEdge(i, 1, 4, 0);
    const char lead = GetFirstDigit();
    recon += addOnText(61, addOnDigits(rule));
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
    // Measured from the guard bar and space as for EAN-13, so that a symbol
    // printed with a reduction is measured against it.
    measureReduction(1, 2);
}

void decodeItf(std::int32_t n) {
    logText("Code is ITF\r");
    ds.code = CodeType::kItf;
    ds.nCheck = 1;
    // The first wide element against the narrow bar of the start, both freed
    // of the reduction.
    const std::int64_t narrow = adjustedWidth(3);
    double q = 2.5;  // no wide element: the start value
    for (std::int64_t i = 1; i <= 99 && i < vs.current; ++i) {
        if (isWideElement(i)) {
            if (narrow > 0) q = static_cast<double>(adjustedWidth(i)) / static_cast<double>(narrow);
            break;
        }
    }
    ds.ratio = nearestRatio(q);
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
    // The wide space and bar of the start against its narrow bar and space:
    // sums of a bar and a space, which the reduction leaves alone.
    const std::int64_t wide = vs.barWidths[2] + vs.barWidths[5];
    const std::int64_t narrow = vs.barWidths[3] + vs.barWidths[4];
    ds.ratio = nearestRatio(narrow > 0 ? static_cast<double>(wide) / static_cast<double>(narrow) : 2.0);
    // The add-on field of a Code 39 design names a ratio: the rebuild takes the measured one.
    ds.chAddCode[0] = 0;
    ds.len2 = 0;
    std::string chars;
    for (std::int64_t pos = 1; pos <= vs.current; pos += 10)
        chars += get39numpaths(static_cast<std::int32_t>(pos), 0);
    const std::string data = chars.size() >= 2 ? chars.substr(1, chars.size() - 2) : std::string();
    keepDecoded(data, data);
    writeDataLine(data);
    // Measured once every character is read, as in the other decoders: the
    // elements were counted with the reduction generateWidth found.
    measureReduction(3, 4);
}

// The symbol values of a Code 128 symbol from its start on, up to and with
// the stop, and where its data ends.
struct Code128Reading {
    std::vector<std::int32_t> values;
    // The data are values 1 .. end - 1 (the check character and the stop
    // follow them).
    std::size_t end = 0;
    bool allKnown = true;  // every pattern read is one of the table's
    bool stopped = false;  // the stop was read
    bool checked = true;   // the character before the stop is the symbol check
};

Code128Reading readCode128() {
    Code128Reading r;
    for (std::int64_t pos = 1; pos <= vs.current; pos += 6) {
        const std::int32_t v = get128numpaths(static_cast<std::int32_t>(pos), 0) - 32;
        // Value 13 and a pattern no table holds give the same answer.
        if (v == 13 && countDigits(pos, 6) != patterns::kCode128[13]) r.allKnown = false;
        r.values.push_back(v);
        if (v == kStop) break;
    }
    // The check character stands before the stop and is no data; a symbol
    // made without one (every character read, the last one not the weighted
    // sum modulo 103 of those before it) has data up to the stop.
    const std::vector<std::int32_t>& values = r.values;
    r.stopped = !values.empty() && values.back() == kStop;
    r.end = values.empty() ? 0 : values.size() - (r.stopped ? 2 : 1);
    if (r.stopped && r.allKnown && values.size() >= 3) {
        std::int64_t sum = values[0];
        for (std::size_t k = 1; k < r.end; ++k) sum += static_cast<std::int64_t>(k) * values[k];
        r.checked = sum % 103 == values[r.end];
        if (!r.checked) ++r.end;
    }
    return r;
}

// What the characters of a Code 128 symbol carry.
struct Code128Text {
    std::string data;  // the bytes, FNC1 after the data has begun as byte 134
    // The data line: the bytes readable, FNC1 as "<FNC1>" (never the byte
    // 134, which FNC4 makes of a data character and is another symbol).
    std::string shown;
    // The text as a user types it, for the rebuild: FNC1 as its escape, a
    // backslash and a bar escaped, NUL and the bytes of 128 or more (read
    // after FNC4) as "\dNNN".
    std::string typed;
    bool gs1 = false;          // FNC1 before any data
    bool switched = false;     // a code set change after the start
    bool beyondAscii = false;  // a byte of 128 or more (after FNC4)
};

// A byte as the build takes it in typed text: printable ASCII as itself (a
// backslash and a bar escaped), any other byte as "\dNNN".
std::string typedByte(int byte) {
    if (byte < 32 || byte >= 127) return "\\d" + std::to_string(1000 + byte).substr(1);
    if (byte == '\\' || byte == '|') return {'\\', static_cast<char>(byte)};
    return std::string(1, static_cast<char>(byte));
}

Code128Text interpretCode128(const Code128Reading& r) {
    const std::vector<std::int32_t>& values = r.values;
    const std::size_t end = r.end;
    Code128Text out;
    char set = 'A';
    bool anyData = false;
    // FNC4: the next data character is the byte of 128 more; two in a row
    // make every one that follows so, until the next two.
    bool fnc4 = false, fnc4Latch = false, lastWasFnc4 = false;
    auto put = [&](std::int32_t v) {
        anyData = true;
        if (set == 'C') {
            const char pair[2] = {static_cast<char>('0' + (v / 10) % 10), static_cast<char>('0' + v % 10)};
            out.data.append(pair, 2);
            out.shown.append(pair, 2);
            out.typed.append(pair, 2);
            return;
        }
        int byte = set == 'A' && v >= 64 ? v - 64 : v + 32;  // set A: the control characters
        if (fnc4 != fnc4Latch) {
            byte += 128;
            out.beyondAscii = true;
        }
        fnc4 = false;
        out.data += static_cast<char>(byte);
        out.shown += readableData(std::string(1, static_cast<char>(byte)));
        if (byte == 0 || byte >= 128)
            out.typed += "\\d" + std::to_string(1000 + byte).substr(1);
        else if (byte == '\\' || byte == '|')
            out.typed += {'\\', static_cast<char>(byte)};
        else
            out.typed += static_cast<char>(byte);
    };
    // Code A, Code B and Code C switch to their set; in their own set Code A
    // (set A) and Code B (set B) are FNC4, Code C is data.
    auto codeSet = [&](std::int32_t v, char target) {
        if (set != target) {
            set = target;
            out.switched = true;
        } else if (target != 'C') {
            if (fnc4 && lastWasFnc4) {
                fnc4 = false;
                fnc4Latch = !fnc4Latch;
            } else {
                fnc4 = true;
            }
            lastWasFnc4 = true;
            return;
        } else {
            put(v);
        }
        lastWasFnc4 = false;
    };
    for (std::size_t k = 0; k < end && k < values.size(); ++k) {
        const std::int32_t v = values[k];
        if (v == 103) continue;  // Start A: set A is where reading begins
        if (v == 104 || v == 105) {
            set = v == 104 ? 'B' : 'C';
        } else if (v == 101 || v == 100 || v == 99) {
            codeSet(v, v == 101 ? 'A' : v == 100 ? 'B' : 'C');
            continue;
        } else if (v == 102) {
            // FNC1 first of all marks GS1-128; any other is data, which a
            // reader passes on as GS: one more right after the first too.
            if (anyData || out.gs1) {
                anyData = true;
                out.data += static_cast<char>(134);
                out.shown += "<FNC1>";
                out.typed += "\\1";
            } else {
                out.gs1 = true;
            }
        } else if (set != 'C' && (v == 96 || v == 97)) {
            out.typed += v == 96 ? "\\3" : "\\2";  // FNC3, FNC2: no data character
        } else if (set != 'C' && v == 98 && k + 1 < end) {
            // SHIFT: the next character is one of the other of sets A and B.
            const char was = set;
            set = set == 'A' ? 'B' : 'A';
            put(values[++k]);
            set = was;
        } else {
            put(v);
        }
        lastWasFnc4 = false;
    }
    return out;
}

// The characters read, as typed Code 128 data from which the build makes
// exactly them again, and the variation that build takes; none when the
// build cannot make them.  Every code set change read is written as its
// escape (\a \b \c): in a symbol that starts in set A or B the build takes
// the sets as written (the variations of one start set choose no sets of
// their own).  A symbol that starts in set C can only be made by the choice
// of sets, which starts in set C for a leading run of four digits or more
// and leaves it for set B after any such run that data follow: there a run
// of digits that stays in its set is written in short pieces, a set escape
// between them, so that the choice makes no set change the symbol lacks.
std::optional<RebuildForm> code128AsRead(const Code128Reading& r) {
    if (!r.stopped || !r.allKnown || !r.checked || r.values.size() < 3) return std::nullopt;
    const std::vector<std::int32_t>& v = r.values;
    const std::size_t end = r.end;
    RebuildForm form{CodeType::kCode128, Code128Variation::kPlain, {}};
    char set = 'C';
    if (v[0] == patterns::kCode128StartA) {
        form.variation = Code128Variation::kSetA;
        set = 'A';
    } else if (v[0] == patterns::kCode128StartB) {
        form.variation = Code128Variation::kSetB;
        set = 'B';
    } else if (v[0] != patterns::kCode128StartC) {
        return std::nullopt;
    }
    const bool chosenSets = set == 'C';
    std::string& t = form.data;
    std::size_t k = 1;
    if (k < end && v[k] == 102) {
        t += "\\1";
        ++k;
    }
    if (chosenSets) {
        std::size_t pairs = 0;
        for (; k < end && v[k] < 100; ++k, ++pairs) t += std::to_string(100 + v[k]).substr(1);
        if (pairs < 2 || (k < end && v[k] != 100)) return std::nullopt;
    }
    auto escape = [](char s) { return std::string{'\\', static_cast<char>(s - 'A' + 'a')}; };
    // The escape of the set change to `value`'s set.
    auto setChange = [&](std::int32_t value) { return escape(value == 99 ? 'C' : value == 100 ? 'B' : 'A'); };
    // Digits in a row outside set C, which the choice of sets would put in set C.
    int digitRun = 0;
    auto byte = [&](int b) {
        if (b >= '0' && b <= '9' && chosenSets) {
            if (digitRun == 3) {
                t += escape(set);
                digitRun = 0;
            }
            ++digitRun;
        } else {
            digitRun = 0;
        }
        t += typedByte(b);
    };
    // The data byte of value `value` in set `in` (A or B).
    auto dataByte = [](std::int32_t value, char in) {
        return in == 'A' && value >= 64 ? value - 64 : value + 32;
    };
    for (; k < end; ++k) {
        const std::int32_t c = v[k];
        if (c >= 103) return std::nullopt;
        if (set == 'C') {
            if (c < 100) {
                // Digits the choice of sets leaves set C after, for set B:
                // a pair at a time where the symbol goes on otherwise.
                std::size_t next = k;
                while (next < end && v[next] < 100) ++next;
                if (chosenSets && next < end && v[next] != 100) t += "\\c";
                t += std::to_string(100 + c).substr(1);
            } else if (c == 102) {
                t += "\\1";
            } else {
                set = c == 100 ? 'B' : 'A';
                t += setChange(c);
            }
            digitRun = 0;
            continue;
        }
        const bool fnc4 = (set == 'A' && c == 101) || (set == 'B' && c == 100);
        if (fnc4) {
            if (k + 1 < end && v[k + 1] < 96) {
                // FNC4 and a data character of the same set: the byte of 128 more.
                byte(dataByte(v[++k], set) + 128);
            } else {
                // FNC4 that governs no data character, none following it
                // (FNC4s and FNC1, FNC2, FNC3 alone up to the end of the
                // data): FNC4 as typed, which the build draws in the set in
                // force where no data character follows.  The build writes
                // no other FNC4 (it latches nothing: it writes FNC4 before
                // each character it applies to).
                for (std::size_t j = k; j < end; ++j)
                    if (v[j] != c && v[j] != 102 && v[j] != 97 && v[j] != 96) return std::nullopt;
                t += "\\4";
                digitRun = 0;
            }
        } else if (c == 99 || c == 100 || c == 101) {
            set = c == 99 ? 'C' : c == 100 ? 'B' : 'A';
            t += setChange(c);
            digitRun = 0;
        } else if (c == 102 || c == 97 || c == 96) {
            t += c == 102 ? "\\1" : c == 97 ? "\\2" : "\\3";
            digitRun = 0;
        } else if (c == 98) {
            // The build shifts only from set A, for a byte of 96 to 127.
            if (set != 'A' || k + 1 >= end || v[k + 1] < 64 || v[k + 1] >= 96) return std::nullopt;
            t += "\\d" + std::to_string(1000 + dataByte(v[++k], 'B')).substr(1);
            digitRun = 0;
        } else {
            byte(dataByte(c, set));
        }
    }
    // Code set changes alone are no data the build takes.
    for (std::size_t i = 0; i < t.size(); i += 2)
        if (t[i] != '\\' || i + 1 == t.size() ||
            std::string_view("abc").find(t[i + 1]) == std::string_view::npos)
            return form;
    return std::nullopt;
}

void decodeCode128() {
    ds.code = CodeType::kCode128;
    const Code128Reading r = readCode128();
    const Code128Text text = interpretCode128(r);
    std::string typed = text.typed;
    if (text.gs1) ds.code = CodeType::kGs1128;
    // Data after a leading FNC1 that no GS1-128 build takes (none at all, or
    // bytes beyond ASCII) is rebuilt as the Code 128 data it is.
    const bool noData = text.data.find_first_not_of(static_cast<char>(134)) == std::string::npos;
    if (text.gs1 && (noData || text.beyondAscii)) {
        ds.code = CodeType::kCode128;
        typed = "\\1" + typed;
    }
    // The rebuild keeps the code set of the symbol: a symbol that starts in
    // set A, or stays in set B throughout, is built in that set alone, which
    // the automatic choice of sets would not always do.
    const std::int32_t start = r.values.empty() ? -1 : r.values.front();
    if (!r.checked)
        ds.variation1 = Code128Variation::kNoCheckCharacter;
    else if (!text.gs1 && start == patterns::kCode128StartA)
        ds.variation1 = Code128Variation::kSetA;
    else if (!text.gs1 && start == patterns::kCode128StartB && !text.switched)
        ds.variation1 = Code128Variation::kSetB;
    logText(text.gs1 ? "Code is EAN128\r" : "Code is 128 or MS BEL or MS SHOE\r");
    lastDataChecked = r.checked;
    keepDecoded(text.data, typed);
    writeShownLine(text.shown);
    lastDataBytes = text.data;
    measureReduction(3, 2);
}

void decodeCodabar() {
    logText("Code is Codabar\r");
    ds.code = CodeType::kCodabar;
    // The plain form with the start and stop characters as read: the rebuild
    // adds none and computes no check digit.
    ds.variation1 = CodabarVariation::kPlain;
    ds.nCheck = 1;
    std::string data;
    for (std::int64_t pos = 1; pos <= vs.current; pos += 8)
        data += getBARnumpaths(static_cast<std::int32_t>(pos), 0);
    keepDecoded(data, data);
    writeDataLine(data);
    // From the first narrow bar and the narrow space after it.
    for (std::int64_t i = 1; i + 1 < vs.current; i += 2) {
        if (!isWideElement(i) && !isWideElement(i + 1)) {
            measureReduction(i, i + 1);
            break;
        }
    }
}

// UPC-E: the eight digits of the symbol are read; the rebuild is handed the
// eleven digits of the UPC-A number it stands for, as a design holds it.
void decodeUpcE(SymbolRule rule) {
    logText("Code is UPCe\r");
    ds.code = CodeType::kUpcE;
    const UpcEReading r = readUpcE().value_or(UpcEReading{});
    std::string six = r.digits;
    six.resize(6, '-');
    const std::string addOn = addOnText(35, addOnDigits(rule));
    const std::string reads = r.numberSystem + six + r.check + addOn;
    const std::string a = expandUpcE(r.numberSystem, six) + addOn;
    keepDecoded(reads, a);
    writeDataLine(reads);
    measureReduction(1, 2);
}

}  // namespace

std::int64_t adjustedWidth(std::int64_t i) {
    const std::int64_t r = 100 * static_cast<std::int64_t>(ds.BWidthRed) + vs.residualReduction;
    const std::int64_t v = elementAt(vs.barWidths, i);
    return i % 2 == 1 ? v + r : v - r;
}

bool isWideElement(std::int64_t i) {
    return static_cast<double>(adjustedWidth(i)) > 1.5 * vs.unit;
}

std::optional<UpcEReading> readUpcE() {
    UpcEReading r;
    for (std::int32_t i = 0; i < 6; ++i) r.digits += getEANnumEdge(i, 1, 4, 0);
    if (r.digits.find('-') != std::string::npos) return std::nullopt;
    const std::string_view sets(vs.codeSets, 6);
    for (int check = 0; check < 10; ++check) {
        const std::string_view system0 = patterns::kUpcEParity[static_cast<std::size_t>(check)];
        std::string system1(system0);
        for (char& c : system1) c = c == 'A' ? 'B' : 'A';
        if (sets == system0 || sets == system1) {
            r.numberSystem = sets == system0 ? '0' : '1';
            r.check = static_cast<char>('0' + check);
            // The check digit is that of the UPC-A number the digits stand for.
            if (!checkDigitHolds("0" + expandUpcE(r.numberSystem, r.digits) + r.check)) return std::nullopt;
            return r;
        }
    }
    return std::nullopt;
}

char eanCharacterAt(std::int64_t p, char* letter) {
    const std::array<int, 3> e{static_cast<int>(edge(p)), static_cast<int>(edge(p + 1)),
                               static_cast<int>(edge(p + 2))};
    char digit = '-';
    char set = 'A';
    for (const EdgeRow& row : kEdgeRows) {
        if (row.e != e) continue;
        set = row.letter;
        digit = row.otherDigit == 0 ||
                        (vs.unit > 0.0 && distanceFrom(p + 1, row.t) <= distanceFrom(p + 1, row.otherT))
                    ? row.digit
                    : row.otherDigit;
        break;
    }
    if (letter != nullptr) *letter = set;
    return digit;
}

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
    char letter = 'A';
    const char digit = eanCharacterAt(p, &letter);
    if (index >= 0 && index < static_cast<std::int32_t>(kDecodedSize)) vs.codeSets[index] = letter;
    return digit;
}

std::optional<std::string> readAddOn(std::int64_t first, std::int32_t digits) {
    if (digits != 2 && digits != 5) return std::nullopt;
    const std::string_view guard = "112";
    for (std::int64_t k = 0; k < 3; ++k)
        if (w(first + k) != guard[static_cast<std::size_t>(k)] - '0') return std::nullopt;
    std::string text, sets;
    for (std::int32_t k = 0; k < digits; ++k) {
        const std::int64_t p = first + 3 + 6 * static_cast<std::int64_t>(k);
        // Each digit after the first follows a delineator of one space and one bar.
        if (k > 0 && (w(p - 2) != 1 || w(p - 1) != 1)) return std::nullopt;
        char letter = 'A';
        const char digit = eanCharacterAt(p, &letter);
        if (digit == '-') return std::nullopt;
        text += digit;
        sets += letter;
    }
    // The number sets carry the add-on's check: the value modulo 4 for two
    // digits, the weighted sum modulo 10 for five.
    std::string_view expected;
    if (digits == 2) {
        expected =
            patterns::kAddOn2Parity[static_cast<std::size_t>((10 * (text[0] - '0') + text[1] - '0') % 4)];
    } else {
        int sum = 0;
        for (std::size_t k = 0; k < 5; ++k) sum += (text[k] - '0') * (k % 2 == 0 ? 3 : 9);
        expected = patterns::kAddOn5Parity[static_cast<std::size_t>(sum % 10)];
    }
    if (sets != expected) return std::nullopt;
    return text;
}

bool checkDigitHolds(std::string_view digits) {
    if (digits.size() < 2) return false;
    int sum = 0;
    // From the right, the digit before the check weighs 3, the next 1, and so on.
    for (std::size_t k = 0; k + 1 < digits.size(); ++k) {
        const char c = digits[digits.size() - 2 - k];
        if (c < '0' || c > '9') return false;
        sum += (c - '0') * (k % 2 == 0 ? 3 : 1);
    }
    return digits.back() == static_cast<char>('0' + (10 - sum % 10) % 10);
}

char GetFirstDigit() {
    const std::string_view sets(vs.codeSets, 12);
    for (int d = 0; d < 10; ++d)
        if (sets.substr(0, 6) == patterns::kEan13Parity[static_cast<std::size_t>(d)] &&
            sets.substr(6) == "AAAAAA")
            return static_cast<char>('0' + d);
    return '-';
}

char getITFnumPaths(std::int32_t pair, std::int32_t which, std::int32_t offset) {
    const std::int64_t first = 10 * static_cast<std::int64_t>(pair) + offset + (which == 1 ? 5 : 6);
    const int d = findPattern(kItf, wideFlags(first, 5, 2));
    return d < 0 ? '-' : static_cast<char>('0' + d);
}

char get39numpaths(std::int32_t position, std::int32_t offset) {
    const std::string flags = wideFlags(static_cast<std::int64_t>(position) + offset, 9);
    if (flags == patterns::kCode39StartStop) return '*';
    const int k = findPattern(patterns::kCode39, flags);
    return k < 0 ? '-' : patterns::kCode39Chars[static_cast<std::size_t>(k)];
}

std::int32_t get128numpaths(std::int32_t position, std::int32_t offset) {
    // The stop is known by its first six elements.
    const std::string counts = countDigits(static_cast<std::int64_t>(position) + offset, 6);
    if (counts == patterns::kCode128[kStop].substr(0, 6)) return kStop + 32;
    const int v = findPattern(patterns::kCode128, counts);
    return v < 0 ? kUnknown128 : v + 32;
}

char getBARnumpaths(std::int32_t position, std::int32_t offset) {
    const int k = findPattern(patterns::kCodabar, wideFlags(static_cast<std::int64_t>(position) + offset, 7));
    return k < 0 ? '-' : patterns::kCodabarChars[static_cast<std::size_t>(k)];
}

const std::string& lastDecodedLine() {
    return lastDataLine;
}

const std::string& lastDecodedBytes() {
    return lastDataBytes;
}

bool lastDecodedHeld() {
    return lastDataHeld;
}

bool lastDecodedChecked() {
    return lastDataChecked;
}

std::string fullAsciiText(std::string_view code39) {
    // ISO/IEC 16388 full ASCII: a shift character ($ % / +) and a letter
    // stand for one byte; anything else stands for itself.
    const auto pairByte = [](char shift, char letter) -> int {
        if (letter < 'A' || letter > 'Z') return -1;
        const int k = letter - 'A';
        switch (shift) {
            case '$':
                return 1 + k;  // $A..$Z: 1..26
            case '+':
                return 'a' + k;
            case '/':
                if (k <= 14) return '!' + k;  // /A../O: ! .. /
                return letter == 'Z' ? ':' : -1;
            case '%':
                if (k <= 4) return 27 + k;           // %A..%E: 27..31
                if (k <= 9) return ';' + (k - 5);    // %F..%J: ; .. ?
                if (k <= 14) return '[' + (k - 10);  // %K..%O: [ .. _
                if (k <= 19) return '{' + (k - 15);  // %P..%T: { .. DEL
                if (letter == 'U') return 0;
                if (letter == 'V') return '@';
                if (letter == 'W') return '`';
                return 127;  // %X, %Y, %Z
            default:
                return -1;
        }
    };
    std::string out;
    for (std::size_t i = 0; i < code39.size(); ++i) {
        const int byte = i + 1 < code39.size() ? pairByte(code39[i], code39[i + 1]) : -1;
        if (byte < 0) {
            out += code39[i];
            continue;
        }
        out += static_cast<char>(byte);
        ++i;
    }
    return out;
}

std::vector<RebuildForm> code128RebuildForms() {
    const Code128Reading r = readCode128();
    std::vector<RebuildForm> forms;
    if (std::optional<RebuildForm> asRead = code128AsRead(r)) forms.push_back(std::move(*asRead));
    // Data after a leading FNC1 that is no element string: Code 128 with
    // the FNC1 typed in front, its sets chosen as for any Code 128 data.
    if (const Code128Text text = interpretCode128(r); text.gs1 && r.checked)
        forms.push_back({CodeType::kCode128, Code128Variation::kPlain, "\\1" + text.typed});
    return forms;
}

void decodeSymbol(SymbolRule rule, std::int32_t n) {
    lastDataLine.clear();
    lastDataBytes.clear();
    lastDataHeld = true;
    lastDataChecked = true;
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
        case SymbolRule::UpcEAddOn5:
        case SymbolRule::UpcEAddOn2:
            decodeUpcE(rule);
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
}

}  // namespace ludmark
