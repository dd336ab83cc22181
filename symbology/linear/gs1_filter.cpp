#include "symbology/linear/gs1_filter.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/diagnostics.h"
#include "shell/text_buffer.h"
#include "symbology/core/code_types.h"
#include "symbology/core/data_prep.h"
#include "symbology/core/design_state.h"

namespace ludmark {

namespace {

enum class AiKind { Fixed, FixedCheck, Variable, Unlisted };

// One row of the AI table: the AI prefix compared with the text, the element
// length (AI digits, its closing bracket and the data; the greatest length for
// a variable element) and the kind.  Rows are tried in order; the first match
// wins, so the three-digit rows 240-254 come before the two-digit rows 24, 25.
// The table tells where an element typed without brackets ends; typed
// brackets tell it themselves.
struct AiRow {
    std::string_view prefix;
    int length;
    AiKind kind;
};

// clang-format off
constexpr AiRow kAiTable[] = {
    {"00", 21, AiKind::FixedCheck}, {"01", 17, AiKind::FixedCheck}, {"02", 17, AiKind::FixedCheck},
    {"10", 23, AiKind::Variable},   {"11", 9, AiKind::Fixed},       {"13", 9, AiKind::Fixed},
    {"15", 9, AiKind::Fixed},       {"17", 9, AiKind::Fixed},       {"20", 5, AiKind::Fixed},
    {"21", 23, AiKind::Variable},   {"22", 32, AiKind::Variable},   {"23", 22, AiKind::Variable},
    {"240", 34, AiKind::Variable},  {"241", 34, AiKind::Variable},  {"242", 10, AiKind::Variable},
    {"250", 34, AiKind::Variable},  {"251", 34, AiKind::Variable},  {"253", 34, AiKind::Variable},
    {"254", 24, AiKind::Variable},  {"30", 11, AiKind::Variable},   {"37", 11, AiKind::Variable},
    {"31", 11, AiKind::Fixed},      {"32", 11, AiKind::Fixed},      {"33", 11, AiKind::Fixed},
    {"34", 11, AiKind::Fixed},      {"35", 11, AiKind::Fixed},      {"36", 11, AiKind::Fixed},
    {"24", 11, AiKind::Unlisted},   {"25", 11, AiKind::Unlisted},      {"390", 20, AiKind::Variable},
    {"392", 20, AiKind::Variable},  {"393", 20, AiKind::Variable},  {"391", 23, AiKind::Variable},
    {"400", 34, AiKind::Variable},  {"401", 34, AiKind::Variable},  {"403", 34, AiKind::Variable},
    {"402", 21, AiKind::Fixed},     {"410", 17, AiKind::Fixed},     {"411", 17, AiKind::Fixed},
    {"412", 17, AiKind::Fixed},     {"413", 17, AiKind::Fixed},     {"414", 17, AiKind::Fixed},
    {"415", 17, AiKind::Fixed},     {"420", 13, AiKind::Variable},  {"421", 16, AiKind::Variable},
    {"422", 7, AiKind::Fixed},      {"424", 7, AiKind::Fixed},      {"425", 7, AiKind::Fixed},
    {"426", 7, AiKind::Fixed},      {"423", 19, AiKind::Variable},  {"7001", 18, AiKind::Fixed},
    {"7002", 35, AiKind::Variable}, {"703", 35, AiKind::Variable},  {"7003", 15, AiKind::Fixed},
    {"8001", 19, AiKind::Fixed},    {"8002", 25, AiKind::Variable}, {"8003", 35, AiKind::Variable},
    {"8004", 35, AiKind::Variable}, {"8007", 35, AiKind::Variable}, {"8005", 11, AiKind::Fixed},
    {"8006", 23, AiKind::Fixed},    {"8018", 23, AiKind::Fixed},    {"8008", 17, AiKind::Variable},
    {"8020", 30, AiKind::Variable}, {"8100", 11, AiKind::Fixed},    {"8101", 15, AiKind::Fixed},
    {"8102", 7, AiKind::Fixed},     {"9", 36, AiKind::Variable},
};
// clang-format on

// The GS1 AI table: the AIs from `low` to `high` (as many digits as the AI)
// and their data, a fixed length or at most `length` characters, digits only
// or not.  An AI whose data has parts (N3+X..9) counts them together.  The
// AIs of a measure end in the place of the decimal point: up to `lastMax`.
struct AiLengthRow {
    std::string_view low, high;
    bool fixed, numeric;
    int length;
    char lastMax = '9';
};

constexpr bool F = true, V = false, N = true, X = false;
// clang-format off
constexpr AiLengthRow kAiLengths[] = {
    {"00", "00", F, N, 18}, {"01", "02", F, N, 14}, {"10", "10", V, X, 20}, {"11", "13", F, N, 6},
    {"15", "17", F, N, 6}, {"20", "20", F, N, 2}, {"21", "22", V, X, 20}, {"235", "235", V, X, 28},
    {"240", "241", V, X, 30}, {"242", "242", V, N, 6}, {"243", "243", V, X, 20}, {"250", "251", V, X, 30},
    {"253", "253", V, X, 30}, {"254", "254", V, X, 20}, {"255", "255", V, N, 25}, {"30", "30", V, N, 8},
    {"3100", "3169", F, N, 6, '5'}, {"3200", "3299", F, N, 6, '5'}, {"3300", "3379", F, N, 6, '5'},
    {"3400", "3499", F, N, 6, '5'}, {"3500", "3579", F, N, 6, '5'}, {"3600", "3699", F, N, 6, '5'},
    {"37", "37", V, N, 8}, {"3900", "3909", V, N, 15}, {"3910", "3919", V, N, 18}, {"3920", "3929", V, N, 15},
    {"3930", "3939", V, N, 18}, {"3940", "3949", F, N, 4, '3'}, {"3950", "3959", F, N, 6, '5'},
    {"400", "401", V, X, 30}, {"402", "402", F, N, 17}, {"403", "403", V, X, 30}, {"410", "417", F, N, 13},
    {"420", "420", V, X, 20}, {"421", "421", V, X, 12}, {"422", "422", F, N, 3}, {"423", "423", V, N, 15},
    {"424", "424", F, N, 3}, {"425", "425", V, N, 15}, {"426", "426", F, N, 3}, {"427", "427", V, X, 3},
    {"4300", "4301", V, X, 35}, {"4302", "4306", V, X, 70}, {"4307", "4307", F, X, 2},
    {"4308", "4308", V, X, 30}, {"4309", "4309", F, N, 20}, {"4310", "4311", V, X, 35},
    {"4312", "4316", V, X, 70}, {"4317", "4317", F, X, 2}, {"4318", "4318", V, X, 20},
    {"4319", "4319", V, X, 30}, {"4320", "4320", V, X, 35}, {"4321", "4323", F, N, 1},
    {"4324", "4325", F, N, 10}, {"4326", "4326", F, N, 6}, {"4330", "4333", V, X, 7},
    {"7001", "7001", F, N, 13}, {"7002", "7002", V, X, 30}, {"7003", "7003", F, N, 10},
    {"7004", "7004", V, N, 4}, {"7005", "7005", V, X, 12}, {"7006", "7006", F, N, 6},
    {"7007", "7007", V, N, 12}, {"7008", "7008", V, X, 3}, {"7009", "7009", V, X, 10},
    {"7010", "7010", V, X, 2}, {"7011", "7011", V, N, 10}, {"7020", "7022", V, X, 20},
    {"7023", "7023", V, X, 30}, {"7030", "7039", V, X, 30}, {"7040", "7040", F, X, 4}, {"710", "715", V, X, 20},
    {"7230", "7239", V, X, 30}, {"7240", "7240", V, X, 20}, {"7241", "7241", F, N, 2},
    {"7242", "7242", V, X, 25}, {"8001", "8001", F, N, 14}, {"8002", "8002", V, X, 20},
    {"8003", "8003", V, X, 30}, {"8004", "8004", V, X, 30}, {"8005", "8005", F, N, 6},
    {"8006", "8006", F, N, 18}, {"8007", "8007", V, X, 34}, {"8008", "8008", V, N, 12},
    {"8009", "8009", V, X, 50}, {"8010", "8010", V, X, 30}, {"8011", "8011", V, N, 12},
    {"8012", "8012", V, X, 20}, {"8013", "8013", V, X, 25}, {"8017", "8018", F, N, 18},
    {"8019", "8019", V, N, 10}, {"8020", "8020", V, X, 25}, {"8026", "8026", F, N, 18},
    {"8030", "8030", V, X, 90}, {"8110", "8110", V, X, 70}, {"8111", "8111", F, N, 4},
    {"8112", "8112", V, X, 70}, {"8200", "8200", V, X, 70}, {"90", "90", V, X, 30}, {"91", "99", V, X, 90},
};
// clang-format on

// FNC1 as the Code 128 escape pass leaves it ("\1" typed in the data).
constexpr unsigned char kTypedFnc1 = 134;

const AiRow* matchAi(std::string_view rest) {
    for (const AiRow& row : kAiTable)
        if (rest.starts_with(row.prefix)) return &row;
    return nullptr;
}

// A bracketed AI: 2 to 4 digits and ")".  Returns the number of AI digits, or
// 0 when the text is no such AI.
std::size_t bracketedAiDigits(std::string_view rest) {
    std::size_t n = 0;
    while (n < rest.size() && n < 4 && isDigit(static_cast<unsigned char>(rest[n]))) ++n;
    if (n < 2 || n >= rest.size() || rest[n] != ')') return 0;
    return n;
}

// The element's characters without brackets.
std::string withoutBrackets(std::string_view s) {
    std::string out;
    for (char c : s)
        if (c != '(' && c != ')') out += c;
    return out;
}

bool allDigits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return isDigit(static_cast<unsigned char>(c)); });
}

}  // namespace

Gs1AiLength gs1AiLength(std::string_view text) {
    for (const AiLengthRow& row : kAiLengths) {
        const std::size_t n = row.low.size();
        if (text.size() < n || !allDigits(text.substr(0, n))) continue;
        const std::string_view ai = text.substr(0, n);
        if (ai >= row.low && ai <= row.high && ai.back() <= row.lastMax)
            return {static_cast<int>(n), row.length, row.fixed, row.numeric};
    }
    return {};
}

Gs1BareReading gs1ReadBare(std::string_view text, std::string_view fnc1, bool codeSets) {
    // The AI at `at` and its data's length, as the build takes them: by the
    // GS1 table, else by a row of the filter's table of two digits or more
    // (an AI the GS1 table does not know, delimited as the build delimits it).
    struct Ai {
        std::size_t digits = 0, length = 0;
    };
    const auto aiAt = [&](std::size_t at) -> Ai {
        const std::string_view rest = text.substr(at);
        if (const Gs1AiLength known = gs1AiLength(rest); known.aiDigits != 0)
            return {static_cast<std::size_t>(known.aiDigits), static_cast<std::size_t>(known.length)};
        const AiRow* row = matchAi(rest);
        if (row == nullptr || row->prefix.size() < 2) return {};
        // The row's length counts the AI's digits and its closing bracket.
        return {row->prefix.size(), static_cast<std::size_t>(row->length) - 1 - row->prefix.size()};
    };
    const auto fnc1At = [&](std::size_t at) { return !fnc1.empty() && text.substr(at).starts_with(fnc1); };
    // A code set's escape changes how the symbol writes what follows, not
    // what it carries: it takes no room in an element.
    const auto codeSetAt = [&](std::size_t at) {
        return codeSets && at + 1 < text.size() && text[at] == '\\' &&
               (text[at + 1] == 'a' || text[at + 1] == 'b' || text[at + 1] == 'c');
    };
    Gs1BareReading reading;
    for (std::size_t pos = 0; pos < text.size();) {
        if (codeSetAt(pos)) {
            pos += 2;
            continue;
        }
        if (fnc1At(pos)) {
            reading.bracketed.append(fnc1);
            pos += fnc1.size();
            continue;
        }
        const Ai ai = aiAt(pos);
        if (ai.digits == 0) {
            // Only the start and an FNC1 leave the reading here: after an
            // element, text that starts no AI went with that element.
            reading.noAi = pos;
            return reading;
        }
        // The element ends at the next FNC1 or the end, or at its length
        // when an AI starts there.
        std::size_t stop = pos;
        while (stop < text.size() && !fnc1At(stop)) ++stop;
        std::string data;
        std::size_t end = pos + ai.digits;
        const auto take = [&](std::size_t until, std::size_t most) {
            while (end < until && data.size() < most) {
                if (codeSetAt(end)) {
                    end += 2;
                    continue;
                }
                data += text[end++];
            }
        };
        take(stop, ai.length);
        std::size_t next = end;
        while (codeSetAt(next)) next += 2;
        if (next < stop && aiAt(next).digits == 0) take(stop, std::string::npos);
        reading.bracketed += '(';
        reading.bracketed.append(text.substr(pos, ai.digits));
        reading.bracketed += ')';
        reading.bracketed.append(data);
        pos = end;
    }
    return reading;
}

int gs1PredefinedLength(std::string_view element) {
    if (element.size() < 2 || !isDigit(static_cast<unsigned char>(element[0])) ||
        !isDigit(static_cast<unsigned char>(element[1])))
        return 0;
    const int first2 = (element[0] - '0') * 10 + (element[1] - '0');
    if (first2 == 0) return 20;
    if (first2 >= 1 && first2 <= 3) return 16;
    if (first2 == 4) return 18;
    if (first2 >= 11 && first2 <= 19) return 8;
    if (first2 == 20) return 4;
    if (first2 >= 31 && first2 <= 36) return 10;
    if (first2 == 41) return 16;
    return 0;
}

char calcheck2(const char* digits, std::int64_t n) {
    int sum = 0;
    int weight = 3;  // the rightmost digit weighs 3
    for (std::int64_t i = n - 2; i >= 0; --i) {
        sum += weight * (digits[i] - '0');
        weight = 4 - weight;
    }
    return static_cast<char>('0' + (10 - sum % 10) % 10);
}

int EAN_APP_ID_FILTER(std::int64_t start, const char* separator) {
    std::string text(ds.chMainCode, static_cast<std::size_t>(std::max<std::int64_t>(0, ds.len1)));
    // A DataBar display copy that is the data as typed shows a completed check
    // digit too.
    const bool shownAsTyped = textOf(ds.chMainCode2) == text;
    const std::string_view sep = separator ? std::string_view(separator) : std::string_view();
    // GS1-128 and DataBar (Expanded; a composite part refuses a short one
    // before this) complete a missing check digit of AI 00, 01 or 02, last
    // element or not.
    const bool gs1128 = ds.code == CodeType::kGs1128;
    const bool completeChecks = gs1128 || ds.code == CodeType::kDataBar;
    // In DataBar data a '|' ends the linear part's element string; the
    // composite part after it is an element string of its own.
    const bool barSplits = ds.code == CodeType::kDataBar;
    if (start < 0) start = 0;
    if (start > static_cast<std::int64_t>(text.size())) start = static_cast<std::int64_t>(text.size());
    std::size_t pos = static_cast<std::size_t>(start);
    // Kept text that ends in the backslash of an FNC1 escape keeps its "1"
    // too: it is never the first digit of an AI.
    if (pos > 0 && pos < text.size() && text[pos - 1] == '\\' && text[pos] == '1') ++pos;

    std::string out = text.substr(0, pos);
    bool separatorDue = false;  // the last element needs FNC1 if another follows
    auto isEnd = [&](std::size_t at) {
        return at >= text.size() || text[at] == '(' || (barSplits && text[at] == '|');
    };
    while (pos < text.size()) {
        if (barSplits && text[pos] == '|') {
            out += text[pos++];
            separatorDue = false;
            continue;
        }
        bool bracketed = false;
        if (text[pos] == '(') {
            out += '(';
            ++pos;
            bracketed = true;
            if (pos >= text.size()) break;
        }
        const std::string_view rest = std::string_view(text).substr(pos);
        const AiRow* row = matchAi(rest);
        const Gs1AiLength known = gs1AiLength(rest);
        if (!row && known.aiDigits == 0 && !(bracketed && bracketedAiDigits(rest) != 0)) {
            // No element starts here: copied alone.  A typed FNC1 has ended
            // the element before it.
            if (static_cast<unsigned char>(text[pos]) == kTypedFnc1) separatorDue = false;
            out += text[pos++];
            continue;
        }
        if (separatorDue) out += sep;

        // Where the element ends: typed brackets mark it (the element runs to
        // the next bracket, whatever the table says); text without them is
        // read by the table's lengths, which count the closing bracket.
        std::size_t n = 0;
        if (bracketed) {
            while (!isEnd(pos + n)) ++n;
        } else {
            // A typed FNC1 ends the element too, and goes with it.  The GS1
            // table's length holds over this table's.
            const std::size_t limit = known.aiDigits != 0
                                          ? static_cast<std::size_t>(known.aiDigits + known.length)
                                          : static_cast<std::size_t>(row->length) - 1;
            // So does an FNC1 escape typed where the separator is one ("\\1"
            // of the two-dimensional types): the element goes to it, never
            // into it.
            const auto escapeAt = [&](std::size_t at) {
                return sep.size() > 1 && std::string_view(text).substr(at).starts_with(sep);
            };
            while (n < limit && !isEnd(pos + n) && static_cast<unsigned char>(text[pos + n]) != kTypedFnc1 &&
                   !escapeAt(pos + n))
                ++n;
            if (pos + n < text.size() && static_cast<unsigned char>(text[pos + n]) == kTypedFnc1)
                ++n;
            else if (escapeAt(pos + n))
                n += sep.size();
        }

        if (row && row->kind == AiKind::FixedCheck && completeChecks) {
            // An AI 00, 01 or 02 typed without its check digit gets it, in
            // front of an FNC1 typed after it.
            std::string element = withoutBrackets(std::string_view(text).substr(pos, n));
            std::size_t fnc1 = 0;
            if (!element.empty() && static_cast<unsigned char>(element.back()) == kTypedFnc1)
                fnc1 = 1;
            else if (sep.size() > 1 && element.ends_with(sep))
                fnc1 = sep.size();
            element.resize(element.size() - fnc1);
            const int full = gs1PredefinedLength(element);
            if (static_cast<int>(element.size()) == full - 1 && allDigits(element)) {
                std::string digits = element.substr(2) + '0';
                text.insert(pos + n - fnc1, 1,
                            calcheck2(digits.c_str(), static_cast<std::int64_t>(digits.size())));
                ++n;
                if (!gs1128 && shownAsTyped) {
                    copyText(ds.chMainCode2, text);
                    ds.len11 = static_cast<std::int64_t>(textOf(ds.chMainCode2).size());
                }
            }
            if (gs1128) {
                const std::string shown = text.size() > 2 ? text.substr(2) : std::string();
                copyText(ds.chMainCode2, shown);
                copyText(ds.chMainCode3, shown);
                copyText(ds.chMainCode4, shown);
                ds.len11 = static_cast<std::int64_t>(textOf(ds.chMainCode2).size());
            }
        }
        const std::string_view element = std::string_view(text).substr(pos, n);
        out.append(element);
        pos += n;
        const std::string bare = withoutBrackets(element);
        const int predefined = gs1PredefinedLength(bare);
        // An FNC1 typed at the end of the element (the Code 128 byte, or the
        // separator itself) already ends it.
        const bool typedFnc1 =
            (!element.empty() && static_cast<unsigned char>(element.back()) == kTypedFnc1) ||
            (!sep.empty() && element.ends_with(sep));
        separatorDue = !typedFnc1 && (predefined == 0 || static_cast<int>(bare.size()) != predefined);
    }

    std::string result;
    result.reserve(out.size());
    for (char c : out)
        if (c != '(' && c != ')') result += c;
    const bool fits = copyText(ds.chMainCode, result);
    ds.len1 = static_cast<std::int64_t>(textOf(ds.chMainCode).size());
    return fits ? 0 : 1;
}

namespace {

constexpr std::string_view kNoControl = "GS1 element strings hold no control characters";
constexpr std::string_view kAsciiOnly = "GS1 element strings hold ASCII characters only";
constexpr std::string_view kSet82 =
    "GS1 element strings hold the letters A to Z and a to z, the digits and "
    "! \" % & ' * + , - . / : ; < = > ? _ only";
constexpr std::string_view kSet39 = "the element (8010) holds the digits, the letters A to Z and # - / only";
constexpr std::string_view kNoHashInDataBar =
    "a DataBar symbol carries no \"#\" (the element (8010) takes it in the other GS1 symbols)";
constexpr std::string_view kBrackets = "brackets mark the AIs of an element string, never data";
constexpr std::string_view kFunction = "GS1 element strings take no function character but FNC1";

// GS1's character set 82 but for the brackets, which mark AIs.
bool inSet82(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("!\"%&'*+,-./:;<=>?_").find(static_cast<char>(c)) != std::string_view::npos;
}

// GS1's character set 39, of the component/part identifier (8010).
bool inSet39(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '#' || c == '-' || c == '/';
}

// Why an element of AI `ai` cannot hold the byte c (an ASCII character or a
// byte an escape makes), or empty when it can.
std::string_view byteReason(unsigned char c, std::string_view ai, bool dataBar) {
    if (c < 32 || c == 127) return kNoControl;
    if (c >= 128) return kAsciiOnly;
    if (c == '(' || c == ')') return kBrackets;
    if (ai == "8010") {
        if (c == '#' && dataBar) return kNoHashInDataBar;
        return inSet39(c) ? std::string_view() : kSet39;
    }
    return inSet82(c) ? std::string_view() : kSet82;
}

// The byte a one-character escape of the table makes: -1 for an escape that
// makes none (FNC1, a code set), -2 for a function character GS1 data does
// not take, -3 for no escape of the table (the backslash stays as typed).
int escapeByteOf(Gs1Escapes escapes, char e) {
    switch (escapes) {
        case Gs1Escapes::kCode128:
            switch (e) {
                case '1':
                case 'a':
                case 'b':
                case 'c':
                    return -1;
                case '2':
                case '3':
                case '4':
                    return -2;
                case 'n':
                case 'r':
                case 't':
                    return escapeByte(e);
                default:
                    return -3;
            }
        case Gs1Escapes::kDataMatrix:
            if (e >= '@' && e <= 'Z') return e - '@';
            return e == '1' ? -1 : -3;
        case Gs1Escapes::kMatrix: {
            // FNC1 separates; the other escapes are the matrix encoders'.
            if (e == '1') return -1;
            const int b = escapeByte(e);
            return b < 0 ? -3 : b;
        }
        case Gs1Escapes::kNone:
            break;
    }
    return -3;
}

// The function character a Code 128 escape stands for, for a message.
std::string_view functionName(char e) {
    return e == '2' ? "FNC2" : e == '3' ? "FNC3" : "FNC4";
}

// A byte of an escape's operands as a message shows it: printable ASCII as
// it is, any other byte as \\xHH.
std::string byteShown(unsigned char b) {
    if (b >= 32 && b < 127) return "\"" + std::string(1, static_cast<char>(b)) + "\"";
    static constexpr char kHex[] = "0123456789ABCDEF";
    return std::string("\"\\x") + kHex[b >> 4] + kHex[b & 15] + "\"";
}

std::string bytesShown(std::string_view bytes) {
    std::string out;
    for (char c : bytes) {
        const std::string one = byteShown(static_cast<unsigned char>(c));
        out += one.substr(1, one.size() - 2);
    }
    return out;
}

}  // namespace

std::string gs1CharacterRefusalAt(std::string_view name, std::string_view text, std::size_t at,
                                  std::string_view part) {
    const auto b = static_cast<unsigned char>(at < text.size() ? text[at] : 0);
    std::string_view why = byteReason(b, {}, false);
    if (why.empty()) why = kSet82;  // a character the symbol cannot carry where it stands
    return std::string(name) + " cannot encode the character " + platform::quotedCharacterAt(text, at) +
           std::string(part) + ": " + std::string(why) + ".";
}

std::size_t gs1StructuredAppendLength(std::string_view text) {
    return text.size() >= 5 && text.starts_with("\\2") ? 5 : 0;
}

std::string gs1StructuredAppendRefusal(std::string_view name, std::string_view text) {
    if (text.size() < 2 || text[0] != '\\' || text[1] != '2') return {};
    const std::string typed = "\"" + bytesShown(text.substr(0, std::min<std::size_t>(text.size(), 5))) + "\"";
    if (text.size() < 5)
        return std::string(name) + " cannot encode " + typed +
               " (structured append): it takes three bytes after \"\\2\", the symbol's place and count and "
               "two of the file.";
    // ISO/IEC 16022: the high four bits the place less one, the low four
    // 17 less the count of symbols (2 to 16); the file two bytes of 1 to 254.
    const auto sequence = static_cast<unsigned char>(text[2]);
    const int place = (sequence >> 4) + 1, count = 17 - (sequence & 15);
    if (count > 16 || place > count)
        return std::string(name) + " cannot encode " + typed + " (structured append): its first byte " +
               byteShown(sequence) +
               " gives no place among 2 to 16 symbols (the high four bits the place less one, the low four "
               "17 less the count).";
    for (std::size_t k = 3; k < 5; ++k) {
        const auto b = static_cast<unsigned char>(text[k]);
        if (b == 0 || b == 255)
            return std::string(name) + " cannot encode " + typed + " (structured append): its file byte " +
                   byteShown(b) + " is none of 1 to 254.";
    }
    return {};
}

std::string gs1TypedCharacterRefusal(std::string_view name, std::string_view text, Gs1Escapes escapes,
                                     std::string_view part) {
    const bool dataBar = escapes == Gs1Escapes::kNone;
    std::string where(part);
    std::string ai;  // the AI of the element read, empty before the first
    const auto refuse = [&](const std::string& what, std::string_view reason) {
        return std::string(name) + " cannot encode " + what + where + ": " + std::string(reason) + ".";
    };
    const auto escaped = [&](std::size_t at, std::size_t length, unsigned char byte) {
        const std::string one(1, static_cast<char>(byte));
        return "\"" + std::string(text.substr(at, length)) + "\", the character " +
               platform::quotedCharacterAt(one, 0);
    };
    // Element strings typed without brackets are read by the AI table, as
    // the build reads them: an element starts the data, follows an FNC1 and
    // follows an element of fixed length.  So (8010) is known there too.
    const auto bracketsIn = [&](std::size_t from) {
        const std::size_t end = dataBar ? std::min(text.find('|', from), text.size()) : text.size();
        return text.substr(from, end - from).find('(') != std::string_view::npos;
    };
    bool bracketed = bracketsIn(0);
    bool elementStarts = true;                        // (without brackets) an element starts here
    std::size_t elementEnd = std::string_view::npos;  // (without brackets) where a fixed element ends
    std::size_t from = 0;
    if (escapes == Gs1Escapes::kDataMatrix && text.starts_with("\\2")) {
        if (std::string refusal = gs1StructuredAppendRefusal(name, text); !refusal.empty()) return refusal;
        from = 5;  // its bytes are no data
    }
    for (std::size_t i = from; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (!bracketed) {
            if (elementEnd != std::string_view::npos && i >= elementEnd) elementStarts = true;
            if (elementStarts) {
                const Gs1AiLength known = gs1AiLength(text.substr(i));
                ai = known.aiDigits != 0
                         ? std::string(text.substr(i, static_cast<std::size_t>(known.aiDigits)))
                         : std::string();
                elementEnd = known.aiDigits != 0 && known.fixed
                                 ? i + static_cast<std::size_t>(known.aiDigits + known.length)
                                 : std::string_view::npos;
                elementStarts = false;
            }
        }
        if (b == '(') {
            // An AI in brackets: its digits name the element that follows.
            // A bracket that makes none is the syntax check's to name.
            const std::size_t close = text.find(')', i + 1);
            if (close != std::string_view::npos && close - i - 1 >= 2 && close - i - 1 <= 4 &&
                allDigits(text.substr(i + 1, close - i - 1))) {
                ai = std::string(text.substr(i + 1, close - i - 1));
                i = close + 1;
                continue;
            }
            ++i;
            continue;
        }
        if (b == ')') {
            ++i;
            continue;
        }
        if (b == '|' && dataBar) {
            where = " in its composite data (after the '|')";
            ai.clear();
            bracketed = bracketsIn(i + 1);
            elementStarts = true;
            elementEnd = std::string_view::npos;
            ++i;
            continue;
        }
        // DataBar takes no escapes but those of every type: "\|" and "\\"
        // are the '|' and '\\' its data holds, named as those.
        if (b == '\\' && dataBar && i + 1 < text.size() && (text[i + 1] == '|' || text[i + 1] == '\\'))
            return refuse("the character " + platform::quotedCharacterAt(text, i + 1), kSet82);
        if (b == '\\' && !dataBar && i + 1 < text.size()) {
            const char e = text[i + 1];
            if (e == '\\' || e == '|')
                return refuse("the character " + platform::quotedCharacterAt(text, i + 1), kSet82);
            if (e == 'd' && i + 4 < text.size() && isDigit(static_cast<unsigned char>(text[i + 2])) &&
                isDigit(static_cast<unsigned char>(text[i + 3])) &&
                isDigit(static_cast<unsigned char>(text[i + 4]))) {
                const int number = (text[i + 2] - '0') * 100 + (text[i + 3] - '0') * 10 + (text[i + 4] - '0');
                const auto byte = static_cast<unsigned char>(
                    escapes == Gs1Escapes::kDataMatrix ? std::min(number, 255) : number % 256);
                if (const std::string_view why = byteReason(byte, ai, dataBar); !why.empty())
                    return refuse(escaped(i, 5, byte), why);
                i += 5;
                continue;
            }
            if (escapes == Gs1Escapes::kDataMatrix) {
                // Structured append stands first, before the FNC1 the build
                // puts in front: anywhere else a reader would take the data
                // after it for another symbol's.
                if (e == '2')
                    return std::string(name) + " cannot encode \"" +
                           bytesShown(text.substr(i, std::min<std::size_t>(text.size() - i, 5))) +
                           "\" (structured append)" + where +
                           " there: it stands first in the data, before the first AI.";
                // An ECI takes its six digits; a "\\7" without them is no
                // escape, and its backslash no character of GS1 data.
                if (e == '7' && i + 7 < text.size() && allDigits(text.substr(i + 2, 6))) {
                    i += 8;
                    continue;
                }
            }
            const int made = escapeByteOf(escapes, e);
            if (made == -1) {
                if (e == '1') {
                    ai.clear();  // FNC1 ends the element
                    elementStarts = true;
                    elementEnd = std::string_view::npos;
                }
                i += 2;
                continue;
            }
            if (made == -2)
                return refuse(
                    "\"" + std::string(text.substr(i, 2)) + "\" (" + std::string(functionName(e)) + ")",
                    kFunction);
            if (made >= 0) {
                const auto byte = static_cast<unsigned char>(made);
                if (const std::string_view why = byteReason(byte, ai, dataBar); !why.empty())
                    return refuse(escaped(i, 2, byte), why);
                i += 2;
                continue;
            }
            // No escape of the table: the backslash is a character of the data.
        }
        if (b >= 128) return refuse("the character " + platform::quotedCharacterAt(text, i), kAsciiOnly);
        if (const std::string_view why = byteReason(b, ai, dataBar); !why.empty())
            return refuse("the character " + platform::quotedCharacterAt(text, i), why);
        ++i;
    }
    return {};
}

}  // namespace ludmark
