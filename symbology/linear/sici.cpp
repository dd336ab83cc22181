/*
 * Works out check characters and a converted number for identifiers held as text in the shared
 * state ds. Each public function first copies ds.chMainCode through mainText, computes on that
 * copy, and only then writes the main code, the display copy ds.chMainCode2 or both, so the input
 * can be overwritten. The conversion itself is a pure function, sisacOf, which returns nothing for
 * a form it does not know; MakeSISAC turns that into a visible message instead of an error return.
 */
#include "symbology/linear/sici.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "symbology/linear/linear_common.h"

namespace ludmark {

namespace {

constexpr std::string_view kApexLetters = "BWDFGKQVYXASTNJHRPLCZME";
constexpr std::string_view kNotSupported = "Format Not Supported";
constexpr std::size_t kMaxEnumerationFields = 8;

// Enumeration-structure number: base by the length of the first field (1..6),
// plus an amount by the length of the second (1..4).
constexpr std::array<int, 6> kEnumBase = {1, 765, 1530, 2295, 3060, 3825};
constexpr std::array<int, 4> kEnumAdd = {4, 169, 334, 499};

std::string mainText() {
    // The clamp keeps a negative or oversized ds.len1 from reading outside the buffer.
    const auto n = static_cast<std::size_t>(std::clamp<std::int64_t>(ds.len1, 0, kMainCodeSize - 1));
    return std::string(ds.chMainCode, n);
}

void setDisplay(std::string_view text) {
    copyText(ds.chMainCode2, text);
    // The length is measured on the stored text, so ds.len11 agrees with the buffer whatever the
    // copy kept.
    ds.len11 = static_cast<std::int64_t>(textOf(ds.chMainCode2).size());
}

int siciValue(unsigned char c) {
    if (isDigit(c)) return c - '0';
    if (isUpper(c)) return c - 'A' + 10;
    // Hyphens, parentheses, lower-case letters and other characters all share the value 36.
    return 36;
}

std::string digitsOf(std::string_view text) {
    std::string out;
    for (char c : text)
        if (isDigit(static_cast<unsigned char>(c))) out += c;
    return out;
}

// The SISAC number of a SICI, or nothing when it cannot be converted.
std::optional<std::string> sisacOf(std::string_view sici) {
    const std::size_t open = sici.find('(');
    if (open == std::string_view::npos) return std::nullopt;
    const std::size_t close = sici.find(')', open + 1);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view issn = sici.substr(0, open);
    const std::string_view chronology = sici.substr(open + 1, close - open - 1);

    // Enumeration fields: each ends at the next ':' while the rest holds one,
    // else at the first ';', after which comes the tail.
    std::vector<std::string_view> fields;
    std::string_view rest = sici.substr(close + 1);
    std::string_view tail;
    // "21:3;1-A" gives the fields "21" and "3" and the tail "1-A". Text after the last ':' with no
    // ';' behind it is not stored as a field, so "21:3" yields one field and is turned down below.
    while (fields.size() < kMaxEnumerationFields) {
        const std::size_t colon = rest.find(':');
        if (colon != std::string_view::npos) {
            fields.push_back(rest.substr(0, colon));
            rest = rest.substr(colon + 1);
            continue;
        }
        const std::size_t semicolon = rest.find(';');
        if (semicolon != std::string_view::npos) {
            fields.push_back(rest.substr(0, semicolon));
            tail = rest.substr(semicolon + 1);
        }
        break;
    }

    std::string out;
    // Nine characters cover an ISSN with its hyphen; the filter drops the hyphen and keeps an 'X'
    // check digit.
    for (char c : issn.substr(0, 9))
        if (isDigit(static_cast<unsigned char>(c)) || c == 'X') out += c;

    const std::size_t slash = chronology.find('/');
    const std::string_view first = chronology.substr(0, slash);
    const std::string_view second =
        slash == std::string_view::npos ? std::string_view() : chronology.substr(slash + 1);
    // The length of the part before '/' selects the three-digit code, counted before digitsOf
    // drops other characters. "199502" without a second part gives "929199502".
    switch (first.size()) {
        case 0:
            out += "900";
            break;
        case 4:
            out += "901" + digitsOf(first);
            break;
        case 5:
            out += "903" + digitsOf(first);
            break;
        case 6:
            if (second.empty()) {
                out += "929" + digitsOf(first);
            } else {
                out += "930" + digitsOf(first);
                for (std::size_t k = 0; k < 2 && k < second.size(); ++k)
                    if (isDigit(static_cast<unsigned char>(first[k]))) out += second[k];
            }
            break;
        case 8:
            out += "942" + digitsOf(first);
            break;
        default:
            return std::nullopt;
    }

    const std::size_t l1 = fields.size() > 0 ? fields[0].size() : 0;
    const std::size_t l2 = fields.size() > 1 ? fields[1].size() : 0;
    if (l1 < 1 || l1 > kEnumBase.size() || l2 < 1 || l2 > kEnumAdd.size()) return std::nullopt;
    for (std::size_t k = 2; k < fields.size(); ++k)
        if (!fields[k].empty()) return std::nullopt;
    // Lengths 2 and 1 give 765 + 4 = 769, written "0769". The largest sum is 3825 + 499 = 4324, so
    // four places always suffice.
    const int structure = kEnumBase[l1 - 1] + kEnumAdd[l2 - 1];
    const std::string number = formatInt(structure);
    out += std::string(4 - std::min<std::size_t>(4, number.size()), '0') + number;
    out += fields[0];
    out += fields[1];
    out += '0';
    if (!tail.empty()) out += tail[0];
    return out;
}

}  // namespace

int SICICheck() {
    const std::string sici = mainText();
    long sum = 0;
    int weight = 3;  // the rightmost character weighs 3
    for (std::size_t i = sici.size(); i-- > 0;) {
        sum += weight * siciValue(static_cast<unsigned char>(sici[i]));
        // The weights alternate 3, 1, 3 from the right. For "12" the sum is 2*3 + 1*1 = 7, so v is
        // 30 and the check character 'U'.
        weight = 4 - weight;
    }
    const int v = 37 - static_cast<int>(sum % 37);
    char check = '#';
    if (v < 10)
        check = static_cast<char>('0' + v);
    else if (v < 36)
        check = static_cast<char>('A' + v - 10);

    const std::string shown(
        textOf(ds.chMainCode2)
            .substr(0, static_cast<std::size_t>(std::clamp<std::int64_t>(ds.len11, 0, kMainCodeSize - 1))));
    // The sum was taken over the old main code, so replacing it by the display form is possible
    // only now.
    setMainCode(shown);
    setDisplay(shown + check);
    return 0;
}

int MakeSISAC() {
    const std::optional<std::string> sisac = sisacOf(mainText());
    if (!sisac) {
        setMainCode(kNotSupported);
        setDisplay(kNotSupported);
        return 0;
    }
    setMainCode(*sisac);
    return 0;
}

int APEXCheck() {
    const std::string text = mainText();
    if (text.size() < 8) return 1;
    long sum = 0;
    // Eight characters give sixteen digits, weighted 22 down to 7. 'A' (65) in first place adds
    // 22*54 + 21*53 = 2301.
    int weight = 22;
    for (std::size_t i = 0; i < 8; ++i) {
        const auto code = static_cast<unsigned char>(text[i]);
        // Each character as two decimal digits; a digit counts with its own
        // character code, not its value.
        for (const int digit : {(code / 10) % 10, code % 10})
            sum += static_cast<long>(weight--) * (digit + '0');
    }
    // The remainder is 0 to 22, so the index stays within the 23 letters.
    const std::string withCheck = text.substr(0, 8) + kApexLetters[static_cast<std::size_t>(22 - sum % 23)];
    copyText(ds.chMainCode, withCheck);
    copyText(ds.chMainCode2, withCheck);
    // Both lengths count the data without the letter, so a second call computes from the same
    // eight characters.
    ds.len1 = 8;
    ds.len11 = 8;
    return 0;
}

}  // namespace ludmark
