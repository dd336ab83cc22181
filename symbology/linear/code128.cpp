#include "symbology/linear/code128.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/diagnostics.h"
#include "platform/utf8.h"
#include "shell/text_buffer.h"
#include "shell/toolbox.h"
#include "symbology/core/code_types.h"
#include "symbology/core/data_prep.h"
#include "symbology/core/design_state.h"
#include "symbology/core/encoders.h"
#include "symbology/core/glyph_string.h"
#include "symbology/linear/gs1_filter.h"
#include "symbology/linear/human_line.h"
#include "symbology/linear/linear_common.h"
#include "symbology/linear/patterns.h"
#include "symbology/linear/sici.h"

namespace ludmark {

namespace {

// Bar/space module widths of the Code 128 symbol characters by symbol value.
constexpr const auto& kPatterns = patterns::kCode128;

using PatternPString = std::array<unsigned char, 9>;

constexpr std::array<PatternPString, 107> makePatternPStrings() {
    std::array<PatternPString, 107> out{};
    for (std::size_t v = 0; v < kPatterns.size(); ++v) {
        out[v][0] = static_cast<unsigned char>(kPatterns[v].size());
        for (std::size_t i = 0; i < kPatterns[v].size(); ++i)
            out[v][i + 1] = static_cast<unsigned char>(kPatterns[v][i]);
    }
    return out;
}
constexpr auto kPatternPStrings = makePatternPStrings();

// The encoder's work buffers hold 254 characters: the escape-converted text
// and the text with its set changes.
constexpr std::size_t kWorkLimit = 254;
constexpr unsigned char kPlaceholderOpen = 238, kPlaceholderClose = 239;
// The data characters GS1 allows a GS1-128 symbol.
constexpr std::int64_t kGs1128MaxCharacters = 48;

// The data as typed refused for the type as chosen, with the reason `why`:
// "... is not allowed in this code type: NAME why."
std::string notAllowed(std::string_view typed, std::string_view why) {
    return "\"" + std::string(typed) + "\" is not allowed in this code type: " + typeNameAsChosen("it") +
           " " + std::string(why) + ".";
}

std::string loadMain() {
    const auto n = static_cast<std::size_t>(std::clamp<std::int64_t>(ds.len1, 0, kMainCodeSize - 1));
    return std::string(ds.chMainCode, n);
}

// Stores text (which may hold any byte but NUL) in chMainCode; len1 follows.
void storeMain(std::string_view text) {
    const std::size_t n = std::min(text.size(), kMainCodeSize - 1);
    std::memcpy(ds.chMainCode, text.data(), n);
    ds.chMainCode[n] = 0;
    ds.len1 = static_cast<std::int64_t>(n);
}

void storeDisplay(std::string_view text) {
    const std::size_t n = std::min(text.size(), kMainCodeSize - 1);
    std::memcpy(ds.chMainCode2, text.data(), n);
    ds.chMainCode2[n] = 0;
    ds.len11 = static_cast<std::int64_t>(n);
}

int refuseTooLong(BuildResult& result) {
    result.tooLong = true;
    return result.refuse(typeNameAsChosen("Code 128") +
                         " data is too long: it takes at most 254 characters with its code-set changes.");
}

bool isDigitByte(char c) {
    return isDigit(static_cast<unsigned char>(c));
}

// Index of the first non-digit at or after pos (or the end).
std::size_t getDigits(const std::string& text, std::size_t pos) {
    while (pos < text.size() && isDigitByte(text[pos])) ++pos;
    return pos;
}

// Replaces the digit pair at pos by one set-C symbol-value byte.
void C_chars2(std::string& text, std::size_t pos) {
    const int pair = 10 * (text[pos] - '0') + (text[pos + 1] - '0');
    text[pos] = static_cast<char>(pair + 32);
    text.erase(pos + 1, 1);
}

std::string withoutBlanks(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != ' ') out += c;
    return out;
}

// The typed text (UTF-8) as the bytes Code 128 carries: ISO 8859-1, which
// FNC4 reaches for the bytes 128 to 255.  A byte that starts no UTF-8
// character is taken as the ISO 8859-1 byte it is.  False, with the reason,
// for a character beyond U+00FF.
bool typedToLatin1(std::string_view typed, std::string& out, std::string& refusal) {
    out.clear();
    std::size_t place = 0;
    for (std::size_t i = 0; i < typed.size();) {
        ++place;
        const auto b = static_cast<unsigned char>(typed[i]);
        char32_t c = b;
        std::size_t n = 1;
        if (b >= 128) {
            const std::size_t len = platform::decodeUtf8(typed, i, c);
            if (len > 0)
                n = len;
            else
                c = b;
        }
        if (c > 255) {
            refusal = typeNameAsChosen("Code 128") + " cannot encode the character " +
                      platform::quotedCharacterAt(typed, i) + " at place " + std::to_string(place) +
                      ": it carries the characters of ISO 8859-1 only.";
            return false;
        }
        if (b == '\\' && i + 1 < typed.size() && typed[i + 1] == '\\') {
            // A literal backslash: its second half is no escape of its own.
            out += "\\\\";
            i += 2;
            ++place;
            continue;
        }
        out += static_cast<char>(c);
        i += n;
    }
    return true;
}

// The human-readable copy of a text in the symbol-value form before its code
// sets are resolved: FNC4 characters as the UTF-8 of their ISO 8859-1
// character, printable ASCII as it is; function characters, set changes and
// control characters show nothing.
std::string displayOf(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b == kMarkFnc4 && i + 1 < text.size()) {
            const auto low = static_cast<unsigned char>(text[++i]);
            if (low >= 32 && low != kMarkNul) platform::appendUtf8(out, static_cast<char32_t>(low + 128));
            continue;
        }
        if (b >= 32 && b < 128) out += static_cast<char>(b);
    }
    return out;
}

// EAN-14 / SSCC: the digits right-aligned to `digits` places (leading zeros,
// longer data cut), the mod-10 check digit, and the AI in front.
bool prepareGtin(std::size_t digits, std::string_view ai) {
    std::string d = loadMain();
    for (char c : d)
        if (!isDigitByte(c)) return false;
    if (d.size() > digits) d.resize(digits);
    d.insert(0, digits - d.size(), '0');
    storeMain(d);
    calcheck();
    const std::string full = std::string(ai) + loadMain();
    storeMain(full);
    storeDisplay(full);
    copyText(ds.chMainCode3, full);
    return true;
}

}  // namespace

int code128Value(unsigned char byte) {
    switch (byte) {
        case 9:
            return 73;
        case 10:
            return 74;
        case 13:
            return 77;
        case 235:
            return 95;
        default:
            break;
    }
    if (byte >= 32 && byte <= kC128Stop) return byte - 32;
    return -1;
}

const unsigned char* code128Pattern(int value) {
    if (value < 0 || value >= static_cast<int>(kPatternPStrings.size())) return nullptr;
    return kPatternPStrings[static_cast<std::size_t>(value)].data();
}

namespace {

// "\dNNN" with three decimal digits at `at` (the backslash).
bool numberEscapeAt(std::string_view text, std::size_t at) {
    return at + 4 < text.size() && text[at + 1] == 'd' && isDigitByte(text[at + 2]) &&
           isDigitByte(text[at + 3]) && isDigitByte(text[at + 4]);
}

// Appends one data byte in the symbol-value form: printable ASCII and the
// control characters 1 to 31 as they are, NUL as its marker, and a byte of
// 128 or more as the FNC4 marker followed by the byte less 128.
void appendDataByte(std::string& out, unsigned char byte) {
    if (byte >= 96 && byte < 128) out += static_cast<char>(kMarkAsItself);
    if (byte >= 128) {
        out += static_cast<char>(kMarkFnc4);
        byte = static_cast<unsigned char>(byte - 128);
    }
    out += static_cast<char>(byte == 0 ? kMarkNul : byte);
}

bool tableEscape(char c) {
    return std::string_view("123abcnrt4").find(c) != std::string_view::npos;
}

// One data character of the text as SeeFancyChars128 writes it: its place,
// length (a marker and its byte are one) and the byte it is read as.
struct DataUnit {
    std::size_t length = 0;  // 0: no data character (a function character, a set change)
    int byte = 0;
};

// The data character at `at`.  In code set A alone a typed byte of 96 to 127
// is the control character 0 to 31 that set A reads there.
DataUnit dataUnitAt(std::string_view text, std::size_t at, bool setAOnly) {
    const auto b = static_cast<unsigned char>(text[at]);
    const bool marked = b == kMarkFnc4 || b == kMarkAsItself;
    if (marked) {
        if (at + 1 >= text.size()) return {};
        const auto low = static_cast<unsigned char>(text[at + 1]);
        const int value = low == kMarkNul ? 0 : low;
        return {2, b == kMarkFnc4 ? value + 128 : value};
    }
    if (b == kMarkNul) return {1, 0};
    if (b >= 1 && b < 128) return {1, setAOnly && b >= 96 ? b - 96 : b};
    return {};
}

// The typed FNC4s applied to the data characters after them, as a reader
// applies them (ISO/IEC 15417): FNC4 adds 128 to the next data character;
// two in a row latch that for every data character until the next two, and
// one under the latch leaves the next one as it is.  A character of 128 or
// more is read as itself whatever FNC4s stand before it ("\4\d233" is the
// byte 233).  Each data character is written as the byte it is read as, so
// that the symbol carries FNC4 beside the characters it applies to, in the
// set each goes in; an FNC4 no data character follows stays in the text, to
// be drawn in the set in force.
std::string withTypedFnc4Applied(const std::string& in, bool setAOnly) {
    std::size_t lastData = 0;
    for (std::size_t i = 0; i < in.size();) {
        const DataUnit u = dataUnitAt(in, i, setAOnly);
        i += std::max<std::size_t>(u.length, 1);
        if (u.length > 0) lastData = i;
    }
    std::string out;
    bool next = false, latch = false, lastWasFnc4 = false;
    for (std::size_t i = 0; i < in.size();) {
        const auto b = static_cast<unsigned char>(in[i]);
        if (b == kMarkTypedFnc4) {
            if (next && lastWasFnc4) {
                latch = !latch;
                next = false;
            } else {
                next = true;
            }
            lastWasFnc4 = true;
            if (i >= lastData) out += in[i];
            ++i;
            continue;
        }
        lastWasFnc4 = false;
        const DataUnit u = dataUnitAt(in, i, setAOnly);
        if (u.length == 0 || next == latch || u.byte >= 128) {
            if (u.length > 0) next = false;
            const std::size_t n = std::max<std::size_t>(u.length, 1);
            out.append(in, i, n);
            i += n;
            continue;
        }
        appendDataByte(out, static_cast<unsigned char>(u.byte + 128));
        next = false;
        i += u.length;
    }
    return out;
}

}  // namespace

int SeeFancyChars128() {
    const std::string in = loadMain();
    std::string out;
    for (std::size_t i = 0; i < in.size();) {
        if (in[i] == '\\' && i + 1 < in.size()) {
            int byte = -1;
            switch (in[i + 1]) {
                // A literal backslash or bar.
                case '\\':
                case '|':
                    byte = static_cast<unsigned char>(in[i + 1]);
                    break;
                case '1':
                    byte = kC128Fnc1;
                    break;
                case '2':
                    byte = kC128Fnc2;
                    break;
                case '3':
                    byte = kC128Fnc3;
                    break;
                case '4':
                    byte = kMarkTypedFnc4;
                    break;
                // The code-set changes: the set the data after them goes in,
                // where that set holds it (preprocess keeps track).
                case 'a':
                    byte = kMarkSetA;
                    break;
                case 'b':
                    byte = kMarkSetB;
                    break;
                case 'c':
                    byte = kMarkSetC;
                    break;
                // The control characters themselves: preprocess gives them their
                // set-A values, with CODE A around them when met in set B or C.
                case 'n':
                    byte = 10;
                    break;
                case 'r':
                    byte = 13;
                    break;
                case 't':
                    byte = 9;
                    break;
                default:
                    break;
            }
            if (byte >= 0) {
                if (in[i + 1] == '\\' || in[i + 1] == '|')
                    appendDataByte(out, static_cast<unsigned char>(byte));
                else
                    out += static_cast<char>(byte);
                i += 2;
                continue;
            }
            // "\dNNN": three decimal digits, the data byte of the number
            // modulo 256.  Without three digits the backslash stays as typed.
            if (numberEscapeAt(in, i)) {
                const int number = (in[i + 2] - '0') * 100 + (in[i + 3] - '0') * 10 + (in[i + 4] - '0');
                appendDataByte(out, static_cast<unsigned char>(number % 256));
                i += 5;
                continue;
            }
        }
        // A typed character: in code set A one of 96 to 127 is read as the
        // control character 0 to 31.
        const auto typed = static_cast<unsigned char>(in[i++]);
        if (typed >= 96 && typed < 128)
            out += static_cast<char>(typed);
        else
            appendDataByte(out, typed);
    }
    storeMain(
        withTypedFnc4Applied(out, ds.code == CodeType::kCode128 && ds.variation1 == Code128Variation::kSetA));

    // The display copy without the escapes of the table; a literal backslash
    // or bar shows as the character, any other backslash as typed.
    const auto n2 = static_cast<std::size_t>(std::clamp<std::int64_t>(ds.len11, 0, kMainCodeSize - 1));
    const std::string shown(ds.chMainCode2, n2);
    std::string display;
    for (std::size_t i = 0; i < shown.size();) {
        if (shown[i] == '\\' && i + 1 < shown.size()) {
            const char e = shown[i + 1];
            if (e == '\\' || e == '|') {
                display += e;
                i += 2;
                continue;
            }
            if (tableEscape(e) || numberEscapeAt(shown, i)) {
                i += e == 'd' ? 5 : 2;
                continue;
            }
        }
        display += shown[i++];
    }
    storeDisplay(display);
    return 0;
}

namespace {

// The set choice by digit runs: a run of four digits or more goes in set C
// (an odd run keeps one digit in set B), everything else in set B.  Every
// byte but a digit ends a run, FNC1 too.
std::string runCodeSets(const std::string& text, std::size_t dataStart) {
    std::string out = text.substr(0, dataStart);

    std::size_t i = dataStart;
    std::size_t end = getDigits(text, i);
    std::size_t n = end - i;
    if (n >= 4) {
        out[0] = static_cast<char>(kC128StartC);
        if (n % 2 == 0) {
            out.append(text, i, n);
            if (end < text.size()) out += static_cast<char>(kMarkSetB);
        } else {
            out.append(text, i, n - 1);
            out += static_cast<char>(kMarkSetB);
            out += text[end - 1];
        }
    } else {
        out[0] = static_cast<char>(kC128StartB);
        out.append(text, i, n);
    }
    i = end;

    // A digit after FNC4 is the character of a byte of 128 or more: never
    // part of a set-C run.
    auto runDigit = [&text](std::size_t k) {
        return k < text.size() && isDigitByte(text[k]) &&
               !(k > 0 && static_cast<unsigned char>(text[k - 1]) == kMarkFnc4);
    };
    while (i < text.size()) {
        while (i < text.size() && !runDigit(i)) out += text[i++];
        end = getDigits(text, i);
        n = end - i;
        if (n == 0) break;
        if (n < 4) {
            out.append(text, i, n);
        } else {
            if (n % 2 == 1) out += text[i++];  // the odd digit stays in set B
            out += static_cast<char>(kMarkSetC);
            out.append(text, i, end - i);
            if (end < text.size()) out += static_cast<char>(kMarkSetB);
        }
        i = end;
    }
    return out;
}

// FNC4 and the character `low` (0 to 127; kMarkNul for 0) met in code set
// `set` ('A', 'B' or 'C'), as symbol-value bytes that leave the set as it was:
// a control character is reached through set A, a lower-case one through set
// B; FNC4 is value 101 in set A, 100 in set B.
std::string fnc4Sequence(char set, unsigned char low) {
    const auto c = static_cast<unsigned char>(low == kMarkNul ? 0 : low);
    const auto byte = [](unsigned char b) { return static_cast<char>(b); };
    const char fnc4A = byte(kC128CodeA), fnc4B = byte(kC128CodeB);
    char need = set == 'C' ? 'B' : set;
    if (c < 32) need = 'A';
    if (c >= 96) need = 'B';
    const char value = need == 'A' && c < 32 ? byte(static_cast<unsigned char>(c + 96)) : byte(c);
    std::string seq;
    if (need != set) seq += need == 'A' ? byte(kC128CodeA) : byte(kC128CodeB);
    seq += need == 'A' ? fnc4A : fnc4B;
    seq += value;
    if (need != set) seq += set == 'A' ? byte(kC128CodeA) : set == 'B' ? byte(kC128CodeB) : byte(kC128CodeC);
    return seq;
}

// The symbol values of a text with markers: set changes, function characters,
// control characters and set-C digit pairs resolved.
std::string resolvedSymbolValues(std::string t) {
    enum class Set { A, B, C } set = Set::A;
    for (std::size_t i = 0; i < t.size();) {
        const auto b = static_cast<unsigned char>(t[i]);
        switch (b) {
            case kC128StartA:
                set = Set::A;
                ++i;
                continue;
            case kC128StartB:
                set = Set::B;
                ++i;
                continue;
            case kC128StartC:
                set = Set::C;
                ++i;
                continue;
            case kMarkAsItself:
                // The byte after it as itself: SHIFT to set B for it in set A.
                if (set == Set::A) {
                    t[i] = static_cast<char>(kC128Shift);
                    i += 2;
                } else if (set == Set::C) {
                    t[i] = static_cast<char>(kC128CodeB);
                    set = Set::B;
                    i += 2;
                } else {
                    t.erase(i, 1);
                    ++i;
                }
                continue;
            case kMarkTypedFnc4:
                // FNC4 of the set in force (value 101 in set A, 100 in set B);
                // set C has none: the symbol goes to set B for it.
                if (set == Set::C) {
                    t.insert(i, 1, static_cast<char>(kC128CodeB));
                    ++i;
                    set = Set::B;
                }
                t[i++] = static_cast<char>(set == Set::A ? kC128CodeA : kC128CodeB);
                continue;
            case kMarkFnc4: {
                // FNC4 and the character of the byte less 128, in a set that
                // holds that character; the set of the data around stays.
                std::size_t n = 1;
                unsigned char low = 0;
                if (i + 1 < t.size()) {
                    low = static_cast<unsigned char>(t[i + 1]);
                    n = 2;
                }
                const std::string seq = fnc4Sequence(set == Set::A ? 'A' : set == Set::B ? 'B' : 'C', low);
                t.replace(i, n, seq);
                i += seq.size();
                continue;
            }
            default:
                break;
        }
        if (b == kMarkNul || (b >= 1 && b < 32)) {
            // A control character: its set-A value, with CODE A around it when
            // met in set B or C.
            const char value = static_cast<char>((b == kMarkNul ? 0 : b) + 96);
            if (set == Set::A) {
                t[i++] = value;
            } else {
                const char back = static_cast<char>(set == Set::B ? kC128CodeB : kC128CodeC);
                const char seq[3] = {static_cast<char>(kC128CodeA), value, back};
                t.replace(i, 1, seq, 3);
                i += 3;
            }
            continue;
        }
        switch (b) {
            case kMarkSetA:
                if (set == Set::A)
                    t.erase(i, 1);
                else
                    t[i++] = static_cast<char>(kC128CodeA);
                set = Set::A;
                continue;
            case kMarkSetC:
                if (set == Set::C)
                    t.erase(i, 1);
                else
                    t[i++] = static_cast<char>(kC128CodeC);
                set = Set::C;
                continue;
            case kMarkSetB:
                if (set == Set::B)
                    t.erase(i, 1);
                else
                    t[i++] = static_cast<char>(kC128CodeB);
                set = Set::B;
                continue;
            case kMarkFnc2:
                t[i++] = static_cast<char>(kC128Fnc2);
                continue;
            case kMarkGs1Fnc1:
                t[i++] = static_cast<char>(kC128Fnc1);
                continue;
            case kMarkValue101:
                t[i++] = static_cast<char>(kC128CodeA);
                continue;
            case kMarkFnc3:
                t[i++] = static_cast<char>(kC128Fnc3);
                continue;
            default:
                break;
        }
        if (set != Set::C) {
            ++i;
            continue;
        }
        if (isDigitByte(t[i])) {
            if (i + 1 < t.size() && isDigitByte(t[i + 1])) {
                C_chars2(t, i);
                ++i;
            } else {
                // A lone digit cannot be a set-C pair: it goes in set B.
                t.insert(i, 1, static_cast<char>(kC128CodeB));
                set = Set::B;
                i += 2;
            }
        } else if (b >= kC128Fnc3 && b <= kC128Fnc1) {
            ++i;  // FNC2/FNC3/pair 98/99, CODE B, CODE A, FNC1: symbol values already
        } else if ((b == '(' || b == ')') && ds.code == CodeType::kGs1128) {
            t[i] = static_cast<char>((b - 58) & 0xFF);  // the placeholders
            ++i;
        } else {
            // Set C holds digit pairs only: any other character goes in set B
            // (a bracket of Code 128 data too, which is data there, never an
            // element string's mark to leave out).
            t.insert(i, 1, static_cast<char>(kC128CodeB));
            set = Set::B;
            ++i;
        }
    }
    return t;
}

// The code sets of fewest symbol characters, chosen over sets B and C: a
// digit pair or FNC1 in set C, any character in set B, a control character in
// either (through CODE A and back), with a set change where one pays.  Empty
// when the text names code sets of its own (\a \b \c), which this choice
// leaves to the run rule.
std::string shortestCodeSets(const std::string& text, std::size_t dataStart) {
    enum class Kind { Digit, Fnc1, Control, Other };
    struct Unit {
        std::size_t at, len;
        Kind kind;
    };
    std::vector<Unit> units;
    for (std::size_t i = dataStart; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b == kMarkSetA || b == kMarkSetB || b == kMarkSetC) return {};
        if (b == kMarkFnc4 || b == kMarkAsItself) {
            // The marker and the byte it governs: one set-B character or more.
            const std::size_t len = std::min<std::size_t>(2, text.size() - i);
            units.push_back({i, len, Kind::Other});
            i += len;
            continue;
        }
        const Kind kind = isDigit(b)                            ? Kind::Digit
                          : b == kC128Fnc1 || b == kMarkGs1Fnc1 ? Kind::Fnc1
                          : b == kMarkNul || (b >= 1 && b < 32) ? Kind::Control
                                                                : Kind::Other;
        units.push_back({i, 1, kind});
        ++i;
    }

    // cost[k][s]: symbol characters for units k.. when the symbol is in set s
    // (0: B, 1: C) before unit k.
    constexpr int kNever = 1 << 28;
    const std::size_t n = units.size();
    // Characters unit k takes in set s, and how many units it takes with it.
    auto step = [&](std::size_t k, int s, std::size_t& taken) {
        taken = 1;
        switch (units[k].kind) {
            case Kind::Digit:
                if (s == 0) return 1;
                if (k + 1 < n && units[k + 1].kind == Kind::Digit) {
                    taken = 2;
                    return 1;
                }
                return kNever;
            case Kind::Fnc1:
                return 1;
            case Kind::Control:
                return 3;  // CODE A, the character, back to the set
            case Kind::Other:
                break;
        }
        return s == 0 ? 1 : kNever;
    };
    std::vector<std::array<int, 2>> cost(n + 1, {0, 0});
    // The cost of unit k in set s from set `from`, and what follows.
    auto through = [&](std::size_t k, int from, int s) {
        std::size_t taken = 0;
        const int c = step(k, s, taken);
        if (c >= kNever) return kNever;
        return (from == s ? 0 : 1) + c + cost[k + taken][static_cast<std::size_t>(s)];
    };
    for (std::size_t k = n; k-- > 0;)
        for (int from = 0; from < 2; ++from)
            cost[k][static_cast<std::size_t>(from)] = std::min(through(k, from, 0), through(k, from, 1));

    int set = n > 0 && cost[0][1] < cost[0][0] ? 1 : 0;
    std::string out = text.substr(0, dataStart);
    if (!out.empty()) out[0] = static_cast<char>(set == 1 ? kC128StartC : kC128StartB);
    for (std::size_t k = 0; k < n;) {
        // Staying in the set wins a tie.
        const int other = 1 - set;
        if (through(k, set, other) < through(k, set, set)) {
            set = other;
            out += static_cast<char>(set == 1 ? kMarkSetC : kMarkSetB);
        }
        std::size_t taken = 0;
        step(k, set, taken);
        for (std::size_t j = 0; j < taken; ++j) out.append(text, units[k + j].at, units[k + j].len);
        k += taken;
    }
    return out;
}

}  // namespace

int preprocess() {
    storeMain(resolvedSymbolValues(loadMain()));
    return 0;
}

// The run rule's sets where they take no more symbol characters than the
// fewest there can be, else those of the fewest.  FNC1 (a GS1 separator, or
// one typed) is a character of every set: it never makes the symbol leave set
// C.  The data starts after the start character and a leading FNC1, so that
// an element string gives the same symbol whether typed as one or as Code 128
// data after FNC1.
int compress128() {
    const std::string text = loadMain();
    std::size_t dataStart = ds.code == CodeType::kGs1128 ? 2 : 1;
    if (dataStart == 1 && text.size() > 1 && static_cast<unsigned char>(text[1]) == kC128Fnc1) dataStart = 2;
    if (text.size() < dataStart) return 0;
    const std::string byRuns = runCodeSets(text, dataStart);
    const std::string fewest = shortestCodeSets(text, dataStart);
    const bool runsDo =
        fewest.empty() || resolvedSymbolValues(byRuns).size() <= resolvedSymbolValues(fewest).size();
    storeMain(runsDo ? byRuns : fewest);
    return 0;
}

namespace {

// The GS1-128 data characters of a text in the filter's form (start, FNC1 in
// first position, then the data): the AIs, their data and the FNC1 between
// elements; set changes typed as escapes are no data.
std::int64_t gs1DataCharacters(std::string_view t) {
    std::int64_t n = 0;
    for (std::size_t i = 2; i < t.size(); ++i) {
        const auto b = static_cast<unsigned char>(t[i]);
        if (b != kMarkSetA && b != kMarkSetB && b != kMarkSetC && b != kMarkAsItself) ++n;
    }
    return n;
}

}  // namespace

int Proc128() {
    return Proc128(nullptr);
}

int Proc128(std::int64_t* gs1Characters) {
    const int variation = ds.variation1;
    const bool gs1 = ds.code == CodeType::kGs1128;
    const bool code128 = ds.code == CodeType::kCode128;
    ds.len1 = static_cast<std::int64_t>(textOf(ds.chMainCode).size());
    if (variation != Code128Variation::kSici) storeDisplay(displayOf(loadMain()));

    std::string t = loadMain();
    t.insert(t.begin(),
             static_cast<char>(code128 && variation == Code128Variation::kSetA ? kC128StartA : kC128StartB));
    if (gs1) {
        if (t.size() < 2 || static_cast<unsigned char>(t[1]) != kC128Fnc1)
            t.insert(t.begin() + 1, static_cast<char>(kC128Fnc1));
        storeMain(t);
        const char separator[2] = {static_cast<char>(kMarkGs1Fnc1), 0};
        EAN_APP_ID_FILTER(2, separator);
        t = loadMain();
        if (gs1Characters != nullptr) *gs1Characters = gs1DataCharacters(t);
    }
    storeMain(t);
    const bool fixedSet =
        code128 && (variation == Code128Variation::kMsBocLong || variation == Code128Variation::kSetA ||
                    variation == Code128Variation::kSetB);
    if (!fixedSet) compress128();
    preprocess();
    // The room is counted in symbol characters, code-set changes among
    // them: the markers of the text before them (a literal bar's, a byte's
    // of the escapes) take none, so an escape is one character here too.
    if (ds.len1 > static_cast<std::int64_t>(kWorkLimit)) {
        storeMain(loadMain().substr(0, kWorkLimit));
        return 1;
    }
    return 0;
}

int OTE() {
    const std::string t = loadMain();
    long sum = 0;
    long weight = 0;
    for (char c : t) {
        const auto b = static_cast<unsigned char>(c);
        if (b == kPlaceholderOpen || b == kPlaceholderClose) continue;
        const int value = code128Value(b);
        sum += (value >= 0 ? value : b - 32) * std::max(1L, weight);
        ++weight;
    }
    storeMain(t + static_cast<char>(sum % 103 + 32));
    return 0;
}

int C128(GlyphWriter& out, std::int64_t index) {
    if (index < 0 || index >= ds.len1) return 0;
    const unsigned char* pattern =
        code128Pattern(code128Value(static_cast<unsigned char>(ds.chMainCode[index])));
    if (pattern) out.Maker2(pattern);
    return 0;
}

int OneTwoEight(GlyphWriter& out, BuildResult& result) {
    const int variation = ds.variation1;
    const bool gs1 = ds.code == CodeType::kGs1128;
    // The GS1-128 forms that build their element string from digits.
    const bool gtin = variation == Gs1128Variation::kEan14 || variation == Gs1128Variation::kSscc14 ||
                      variation == Gs1128Variation::kSscc18;
    const bool coupon = variation == Gs1128Variation::kCoupon;
    const std::string typed = loadMain();
    // GS1 data keeps to the one character rule of every GS1 type (the
    // coupon's blanks only lay its text out: they are dropped).
    if (gs1 && !gtin) {
        const std::string refusal = gs1TypedCharacterRefusal(
            typeNameAsChosen("GS1-128"), coupon ? withoutBlanks(typed) : typed, Gs1Escapes::kCode128);
        if (!refusal.empty()) return result.refuse(refusal);
    }
    {
        std::string bytes, refusal;
        if (!typedToLatin1(typed, bytes, refusal)) return result.refuse(refusal);
        storeMain(bytes);
    }

    SeeFancyChars128();
    // Code-set changes alone are no data: a symbol of them reads as nothing.
    if (!gs1 &&
        loadMain().find_first_not_of(std::string{static_cast<char>(kMarkSetA), static_cast<char>(kMarkSetB),
                                                 static_cast<char>(kMarkSetC)}) == std::string::npos)
        return result.refuse(std::string(kNoDataMessage));

    // chMainCode4 carries the completed GS1 text of this build only; a value
    // left by an earlier build must not replace this one's line.
    if (gs1) ds.chMainCode4[0] = 0;

    std::string saved;
    if (gs1 && !coupon) {
        saved = loadMain();
        storeMain(withoutBlanks(saved));
    }
    if (gs1 && gtin) {
        const bool sscc = variation == Gs1128Variation::kSscc18;
        if (!prepareGtin(sscc ? 17 : 13, sscc ? "(00)" : "(01)"))
            return result.refuse(notAllowed(typed, "takes digits only"));
    }
    if (gs1 && coupon) {
        saved = loadMain();
        storeMain(withoutBlanks(saved));
        if (ds.len1 == 12 || ds.len1 == 16) {
            copyText(ds.chHeadCode, std::string_view(ds.chMainCode + 7, 5));
            ds.len3 = 5;
        }
    }
    if (!gs1 && variation == Code128Variation::kSici) {
        SICICheck();
        MakeSISAC();
    }
    if (variation == Code128Variation::kApex && APEXCheck() != 0)
        return result.refuse(typeNameAsChosen("APEX Mod 23") + " takes 8 characters, not " +
                             formatInt(ds.len1) + ".");

    std::int64_t gs1Characters = 0;
    if (Proc128(&gs1Characters) != 0) return refuseTooLong(result);
    // GS1 allows a GS1-128 symbol 48 data characters: a reader may refuse a
    // longer one, and a symbol that long no longer fits a label.
    if (gs1 && gs1Characters > kGs1128MaxCharacters) {
        result.tooLong = true;
        return result.refuse(typeNameAsChosen("GS1-128") + " holds at most " +
                             formatInt(kGs1128MaxCharacters) +
                             " data characters (the AIs, their data and the FNC1 between elements), not " +
                             formatInt(gs1Characters) + ".");
    }
    // The mod-103 symbol check is part of every Code 128 symbol: no reader
    // takes one without it, so the variation without a check has it too.
    OTE();
    for (std::int64_t i = 0; i < ds.len1; ++i) {
        const auto b = static_cast<unsigned char>(ds.chMainCode[i]);
        if (code128Value(b) < 0 && b != kPlaceholderOpen && b != kPlaceholderClose)
            return result.refuse(notAllowed(typed, "cannot carry every character of it"));
    }

    // Seven one-module spaces each side (the program's quiet zone for Code 128).
    for (int k = 0; k < 7; ++k) out.put(';');
    for (std::int64_t i = 0; i < ds.len1; ++i) C128(out, i);
    out.Maker2(code128Pattern(106));
    for (int k = 0; k < 7; ++k) out.put(';');
    out.Vector(7055);

    if (gs1 && coupon) {
        storeMain(saved);
        storeDisplay(saved);
    } else if (gs1 && !gtin) {
        if (ds.chMainCode4[0] != 0) saved = std::string(textOf(ds.chMainCode2));
        storeMain(saved);
        storeDisplay(saved);
    }
    if (ds.human == 1) Humans1(out);
    return 0;
}

}  // namespace ludmark
