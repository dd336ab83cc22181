#include "symbology/linear/gs1_filter.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "shell/text_buffer.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"

namespace ludmark {

namespace {

enum class AiKind { Fixed, FixedCheck, Variable, Unlisted };

// One row of the AI table: the AI prefix compared with the text, the element
// length (AI digits, its closing bracket and the data; the greatest length for
// a variable element) and the kind.  Rows are tried in order; the first match
// wins, so the three-digit rows 240-254 come before the two-digit rows 24, 25.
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

const AiRow* matchAi(std::string_view rest) {
    for (const AiRow& row : kAiTable)
        if (rest.starts_with(row.prefix)) return &row;
    return nullptr;
}

// A bracketed AI that the table does not know: "(", 2 to 4 digits, ")".
// Returns the number of AI digits, or 0 when the text is no such AI.
std::size_t bracketedUnknownAi(std::string_view rest) {
    std::size_t n = 0;
    while (n < rest.size() && n < 4 && isDigit(static_cast<unsigned char>(rest[n]))) ++n;
    if (n < 2 || n >= rest.size() || rest[n] != ')') return 0;
    return n;
}

}  // namespace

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
    const std::string_view sep = separator ? std::string_view(separator) : std::string_view();
    const bool completeChecks = ds.code == CodeType::kGs1128;
    if (start < 0) start = 0;
    if (start > static_cast<std::int64_t>(text.size())) start = static_cast<std::int64_t>(text.size());

    std::string out = text.substr(0, static_cast<std::size_t>(start));
    std::size_t pos = static_cast<std::size_t>(start);
    while (pos < text.size()) {
        bool bracketed = false;
        if (text[pos] == '(') {
            out += '(';
            ++pos;
            bracketed = true;
            if (pos >= text.size()) break;
        }
        const std::string_view rest = std::string_view(text).substr(pos);
        const AiRow* row = matchAi(rest);
        std::size_t unknownDigits = row ? 0 : (bracketed ? bracketedUnknownAi(rest) : 0);
        if (!row && unknownDigits == 0) {
            out += text[pos++];  // matches no row: copied alone
            continue;
        }
        // Without its closing bracket an element is one character shorter than
        // the table's length, which counts the bracket.
        const std::size_t bracket = bracketed ? 1 : 0;
        const bool variable =
            !row || row->kind == AiKind::Variable || (row->kind == AiKind::Unlisted && bracketed);
        if (variable) {
            // Typed brackets mark where an element ends: a variable element runs
            // to the next '(' even past the table's (partly outdated) greatest
            // length, and an AI the table does not know (or knows only by the
            // catch-all rows 24 and 25) is read the same way, so its data is
            // never taken for further AIs and it gets its separator.
            std::size_t limit = text.size() - pos;
            if (!bracketed && row) limit = static_cast<std::size_t>(row->length) - 1;
            std::size_t n = 0;
            while (n < limit && pos + n < text.size() && text[pos + n] != '(') ++n;
            const bool endedByBracket = pos + n < text.size() && text[pos + n] == '(';
            if (std::string_view(text).substr(pos, n).find(')') != std::string_view::npos &&
                pos + n < text.size())
                ++n;  // the closing bracket counts one more character
            out.append(text, pos, n);
            pos += n;
            if (endedByBracket && pos < text.size()) out += sep;
            continue;
        }
        const std::size_t length = static_cast<std::size_t>(row->length) - 1 + bracket;
        if (row->kind == AiKind::FixedCheck && completeChecks) {
            const std::size_t checkAt = pos + length - 1;
            if (checkAt >= text.size() || text[checkAt] == '(') {
                const std::size_t digitsAt = pos + 2 + bracket;  // after "01)"
                const std::size_t digits = checkAt - digitsAt + 1;
                if (checkAt <= text.size()) {
                    std::string field = text.substr(digitsAt, digits - 1);
                    field.resize(digits, '0');
                    text.insert(checkAt, 1, calcheck2(field.c_str(), static_cast<std::int64_t>(digits)));
                }
            }
            const std::string shown = text.size() > 2 ? text.substr(2) : std::string();
            copyText(ds.chMainCode2, shown);
            copyText(ds.chMainCode3, shown);
            copyText(ds.chMainCode4, shown);
            ds.len11 = static_cast<std::int64_t>(textOf(ds.chMainCode2).size());
            // One more than the element is taken (the next '(' when typed
            // bracketed); unbracketed text has no such character to spare.
            const std::size_t take = std::min(length + bracket, text.size() - pos);
            out.append(text, pos, take);
            pos += take;
            continue;
        }
        const std::size_t take = std::min(length, text.size() - pos);
        out.append(text, pos, take);
        pos += take;
    }

    std::string result;
    result.reserve(out.size());
    for (char c : out)
        if (c != '(' && c != ')') result += c;
    const bool fits = copyText(ds.chMainCode, result);
    ds.len1 = static_cast<std::int64_t>(textOf(ds.chMainCode).size());
    return fits ? 0 : 1;
}

}  // namespace ludmark
