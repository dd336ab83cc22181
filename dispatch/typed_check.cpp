#include "dispatch/typed_check.h"

#include <algorithm>

#include "platform/diagnostics.h"
#include "platform/utf8.h"
#include "shell/text_buffer.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"
#include "symbology/linear/gs1_filter.h"

namespace ludmark {

namespace {

bool digitsOnly(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The mod-10 check digit of the retail codes over `digits` (weight 3 on the
// rightmost digit, then 1, 3, ... to the left).
char mod10(std::string_view digits) {
    std::string withRoom(digits);
    withRoom += '0';  // calcheck2 leaves the last place for the check digit
    return calcheck2(withRoom.data(), static_cast<std::int64_t>(withRoom.size()));
}

// The mod-11 check character of a nine-digit ISBN-10 body (weights 10 to 2)
// or a seven-digit ISSN (weights 8 to 2): 'X' for ten.
char mod11(std::string_view digits) {
    int sum = 0;
    int weight = static_cast<int>(digits.size()) + 1;
    for (char c : digits) sum += (c - '0') * weight--;
    const int check = (11 - sum % 11) % 11;
    return check == 10 ? 'X' : static_cast<char>('0' + check);
}

std::string wrongCheck(std::string_view name, std::string_view data, char right) {
    return "The check digit of the " + std::string(name) + " code " + std::string(data) +
           " is wrong: it should be " + std::string(1, right) + ".";
}

// text as a message quotes it: each character whole, a byte that starts
// none as \xHH, control bytes and invisible format characters as escapes.
std::string shownText(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const std::string one = platform::utf8CharacterAt(text, i);
        const bool byte = one.size() == 4 && one[0] == '\\' && one[1] == 'x';
        out += platform::visibleText(one);
        char32_t c = 0;
        i += byte ? 1 : std::max<std::size_t>(1, platform::decodeUtf8(text, i, c));
    }
    return out;
}

// "The GS1 128 element (AI)DATA" for a message, the type as chosen: long data
// is shown by its start and an ellipsis, so the length the message goes on to
// give is never cut off.
std::string elementShown(std::string_view name, std::string_view ai, std::string_view data) {
    constexpr std::size_t kShown = 40;
    std::string shown(data);
    if (data.size() > kShown)
        shown = std::string(data.substr(0, platform::utf8PrefixLength(data, kShown))) + "\u2026";
    return "The " + std::string(name) + " element (" + std::string(ai) + ")" + shown;
}

// An element whose AI the GS1 table knows, by the table: a fixed length
// exactly (digits only where the AI takes digits), a variable one at most.
// Blanks are no part of an element.  Empty when the element keeps to it, or
// the table does not know the AI.
std::string gs1TableLengthRefusal(std::string_view name, std::string_view ai, std::string_view data) {
    const Gs1AiLength spec = gs1AiLength(ai);
    if (spec.aiDigits != static_cast<int>(ai.size())) return {};
    const int have =
        static_cast<int>(std::count_if(data.begin(), data.end(), [](char c) { return c != ' '; }));
    const std::string unit = spec.numeric ? " digit" : " character";
    const auto units = [&unit](int n) { return formatInt(n) + unit + (n == 1 ? "" : "s"); };
    const std::string element = elementShown(name, ai, data);
    if (spec.fixed) {
        const bool digits = digitsOnly(data) || data.empty();
        if (have == spec.length && (digits || !spec.numeric)) return {};
        return element + " takes " + units(spec.length) +
               (spec.numeric && !digits ? std::string(" and nothing else") : ", not " + formatInt(have)) +
               ".";
    }
    if (have <= spec.length) return {};
    return element + " takes at most " + units(spec.length) + ", not " + formatInt(have) + ".";
}

}  // namespace

char typedCheckCharacter(std::int32_t code, std::int32_t variation, std::string_view data,
                         std::int32_t need) {
    if (need <= 0 || data.size() <= static_cast<std::size_t>(need)) return 0;
    const std::string_view body = data.substr(0, static_cast<std::size_t>(need));
    if (!digitsOnly(body)) return 0;
    using C = CodeType;
    switch (code) {
        case C::kEan13:  // every variation: the twelve digits as the symbol holds them
        case C::kEan8:   // WH Smith's five digits get two '0' in front: the same check digit
        case C::kMs7:
        case C::kSmallEan:
        case C::kMc:
        case C::kPlusCode:
        case C::kPip:
        case C::kMsBel:  // the M&S weights are those of mod 10 from the right
            return mod10(body);
        case C::kItf:  // the fixed-length forms that add a check digit
        case C::kDun16:
            return variation == ItfVariation::kAccessorize10 || variation == ItfVariation::kAccessorize12
                       ? 0
                       : mod10(body);
        case C::kUpcE:  // the eleven digits of its UPC-A form (the eight-digit form: see the build)
            return need == 11 ? mod10(body) : 0;
        case C::kUpcA:  // NDC's ten digits have no typed check digit: an eleventh is another number form
            return need == 11 ? mod10(body) : 0;
        case C::kBook:  // ISBN-13 and ISMN: twelve digits; ISBN-10: nine
            return need == 9 ? mod11(body) : mod10(body);
        case C::kIssn:
            return need == 7 ? mod11(body) : 0;
        case C::kDataBar:  // the 13-digit forms: the GTIN-14 check digit
            return need == 13 && variation >= DataBarVariation::kOmnidirectional &&
                           variation <= DataBarVariation::kLimited
                       ? mod10(body)
                       : 0;
        default:
            return 0;
    }
}

std::string longerDataRefusal(std::string_view name, std::int32_t code, std::int32_t variation,
                              std::string_view data, std::int32_t need) {
    const char right = typedCheckCharacter(code, variation, data, need);
    if (right != 0 && data.size() == static_cast<std::size_t>(need) + 1) {
        const char typed = static_cast<char>(toUpper(static_cast<unsigned char>(data.back())));
        return typed == right ? std::string() : wrongCheck(name, data, right);
    }
    return lengthWording(name, code, variation, need) + ", not " +
           formatInt(static_cast<std::int64_t>(data.size())) + ".";
}

std::string lengthWording(std::string_view name, std::int32_t code, std::int32_t variation,
                          std::int32_t need) {
    if (code == CodeType::kIssn)
        return std::string(name) + " takes 7 digits, 8 with the check digit or 9 with the issue number";
    // The eight-digit UPC-E form is typed as its number system and six digits.
    const bool upcE8 = code == CodeType::kUpcE && variation == UpcEVariation::kFromUpcA;
    if (upcE8) need = 7;
    const bool check =
        upcE8 ||
        typedCheckCharacter(code, variation, std::string(static_cast<std::size_t>(need) + 1, '0'), need) != 0;
    std::string text = std::string(name) + " takes " + formatInt(need) + (need == 1 ? " digit" : " digits");
    if (check) text += ", or " + formatInt(need + 1) + " with the check digit";
    return text;
}

std::string itfTypedCheckRefusal(std::string_view name, std::string_view data, std::int32_t gglen) {
    if (gglen <= 0 || data.size() != static_cast<std::size_t>(gglen) + 1 || !digitsOnly(data)) return {};
    const char right = mod10(data.substr(0, static_cast<std::size_t>(gglen)));
    return data.back() == right ? std::string() : wrongCheck(name, data, right);
}

std::string gs1CheckDigitRefusal(std::string_view name, std::string_view text) {
    // The digits of an element of AI 00, 01 or 02 (AI and data, no brackets),
    // checked when they are all there: shorter elements get their check digit
    // computed, other lengths are the element string's own concern.
    const auto wrong = [&](std::string_view ai, std::string_view data) -> std::string {
        const std::size_t digits = ai == "00" ? 18 : ai == "01" || ai == "02" ? 14 : 0;
        if (digits == 0 || data.size() != digits || !digitsOnly(data)) return {};
        const char right = mod10(data.substr(0, digits - 1));
        if (data.back() == right) return {};
        return "The check digit of the " + std::string(name) + " element (" + std::string(ai) + ")" +
               std::string(data) + " is wrong: it should be " + std::string(1, right) + ".";
    };
    // An element string starts the data, the composite part after a '|' and
    // the text after an FNC1 "\1"; an element typed there without brackets
    // is known by the AI table, and so is one right after an element of fixed
    // length.  A bracketed element's data runs to the next bracket, '|' or
    // escape.
    bool elementStarts = true;
    for (std::size_t pos = 0; pos < text.size();) {
        const char c = text[pos];
        if (c == '|') {
            elementStarts = true;
            ++pos;
        } else if (c == '\\') {
            elementStarts = pos + 1 < text.size() && text[pos + 1] == '1';
            pos += 2;
        } else if (c == '(') {
            const std::size_t close = text.find(')', pos + 1);
            if (close == std::string_view::npos) break;
            const std::size_t end = std::min(text.find_first_of("(|\\", close + 1), text.size());
            if (std::string refusal =
                    wrong(text.substr(pos + 1, close - pos - 1), text.substr(close + 1, end - close - 1));
                !refusal.empty())
                return refusal;
            elementStarts = false;
            pos = end;
        } else if (elementStarts) {
            const std::string_view rest = text.substr(pos);
            const Gs1AiLength ai = gs1AiLength(rest);
            const std::size_t length = static_cast<std::size_t>(ai.aiDigits + ai.length);
            const std::string_view element = rest.substr(0, std::min(rest.find_first_of("(|\\"), length));
            if (ai.aiDigits == 0 || !ai.fixed || element.size() != length) {
                elementStarts = false;
                ++pos;
                continue;
            }
            const std::size_t aiDigits = static_cast<std::size_t>(ai.aiDigits);
            if (std::string refusal = wrong(element.substr(0, aiDigits), element.substr(aiDigits));
                !refusal.empty())
                return refusal;
            pos += length;
        } else {
            ++pos;
        }
    }
    return {};
}

std::string gs1LengthRefusal(std::string_view name, std::string_view text, bool checkDigitCompleted) {
    for (std::size_t at = text.find('('); at != std::string_view::npos; at = text.find('(', at + 1)) {
        const std::size_t close = text.find(')', at + 1);
        if (close == std::string_view::npos) break;
        const std::string_view ai = text.substr(at + 1, close - at - 1);
        const std::size_t end = std::min(text.find_first_of("(|\\", close + 1), text.size());
        const std::string_view data = text.substr(close + 1, end - close - 1);
        const int full = gs1PredefinedLength(std::string(ai) + std::string(data));
        const int need = full - static_cast<int>(ai.size());
        if (!digitsOnly(ai)) continue;
        if (full == 0 || need <= 0) {
            const std::string refusal = gs1TableLengthRefusal(name, ai, data);
            if (!refusal.empty()) return refusal;
            continue;
        }
        const int have = static_cast<int>(data.size());
        const bool shortCheck = checkDigitCompleted && ai.size() == 2 && ai[0] == '0' && ai[1] <= '2';
        if ((have == need || (shortCheck && have == need - 1)) && digitsOnly(data)) continue;
        return elementShown(name, ai, data) + " takes " + formatInt(need) + " digits" +
               (shortCheck ? " (" + formatInt(need - 1) + " without the check digit)" : "") +
               (digitsOnly(data) ? ", not " + formatInt(have) : std::string(" and nothing else")) + ".";
    }
    return {};
}

bool takesDigitsOnly(std::int32_t code, std::int32_t variation) {
    using C = CodeType;
    switch (code) {
        case C::kEan13:
        case C::kBook:
        case C::kIssn:
        case C::kEan8:
        case C::kSmallEan:
        case C::kUpcA:
        case C::kUpcE:
        case C::kMs7:
        case C::kMc:
        case C::kPlusCode:
        case C::kPip:
        case C::kItf:
        case C::kItf6:
        case C::kDun16:
        case C::kItfEthelAustin:
        case C::kMsBel:
        case C::kMsShoe:
        case C::kMsTopBottom:
            return true;
        case C::kGs1128:
            return variation >= Gs1128Variation::kEan14 && variation <= Gs1128Variation::kSscc18;
        case C::kMsi:  // the Belgian form's six digits and two check digits
            return variation == MsiVariation::kBelgian;
        default:
            return false;
    }
}

std::string typedCharacterRefusal(std::string_view name, std::int32_t code, std::int32_t variation,
                                  std::string_view data) {
    // Blanks alone are no data: the build says so, not this.
    if (!takesDigitsOnly(code, variation) || data.find_first_not_of(' ') == std::string_view::npos) return {};
    // Where a typed check character may be 'X' (ten): the ISBN-10 forms after
    // nine digits, the ISSN after seven.
    std::size_t xAt = std::string_view::npos;
    if (code == CodeType::kIssn) xAt = 7;
    if (code == CodeType::kBook && variation != BookVariation::kIsbn13 && variation != BookVariation::kIsmn &&
        variation != BookVariation::kIsbn13Ocra)
        xAt = 9;
    std::size_t digits = 0;
    for (std::size_t i = 0; i < data.size(); ++i) {
        const char c = data[i];
        if (c >= '0' && c <= '9') {
            ++digits;
            continue;
        }
        if (code == CodeType::kBook && (c == '-' || c == ' ')) continue;
        // Next's ITF takes a letter in front for its two-digit prefix.
        if (code == CodeType::kItf && variation == ItfVariation::kNext && i == 0 &&
            std::string_view("MNABZ").find(c) != std::string_view::npos)
            continue;
        if ((c == 'X' || c == 'x') && digits == xAt && i + 1 == data.size()) continue;
        // A literal bar or backslash is quoted as the character it stands for.
        const bool escaped = c == '\\' && i + 1 < data.size() && (data[i + 1] == '|' || data[i + 1] == '\\');
        return std::string(name) +
               " takes digits only: " + platform::quotedCharacterAt(data, escaped ? i + 1 : i) +
               " is not one.";
    }
    return {};
}

std::string gs1LeadRefusal(std::string_view name, std::string_view text) {
    // The element string ends at the first '|' that is no "\\|".
    std::size_t end = 0;
    for (; end < text.size() && text[end] != '|'; ++end)
        if (text[end] == '\\' && end + 1 < text.size() && (text[end + 1] == '|' || text[end + 1] == '\\'))
            ++end;
    const std::string_view elements = text.substr(0, end);
    if (elements.empty()) return {};
    const std::string lead = std::string(name) + " data starts with an AI, such as (01): ";
    const std::size_t open = elements.find('(');
    if (open == std::string_view::npos) {
        if (elements[0] >= '0' && elements[0] <= '9') return {};
        return lead + platform::quotedCharacterAt(elements, 0) + " starts none.";
    }
    if (open == 0) return {};
    const std::size_t close = elements.find(')', open);
    const std::string ai(close == std::string_view::npos ? elements.substr(open)
                                                         : elements.substr(open, close + 1 - open));
    return lead + "\"" + shownText(elements.substr(0, open)) + "\" stands before its first AI " +
           shownText(ai) + ".";
}

std::string gs1NoAiRefusal(std::string_view name, std::string_view text, std::size_t at) {
    if (at >= text.size()) return {};
    // An AI is 2 to 4 digits: the digits typed there are quoted whole.
    std::size_t digits = 0;
    while (digits < 4 && at + digits < text.size() && text[at + digits] >= '0' && text[at + digits] <= '9')
        ++digits;
    const std::string typed = digits != 0 ? "\"" + std::string(text.substr(at, digits)) + "\""
                                          : platform::quotedCharacterAt(text, at);
    return std::string(name) + " data starts " + (at == 0 ? "" : "each element after an FNC1 ") +
           "with an AI, such as (01): " + typed + " starts none.";
}

std::string gs1SyntaxRefusal(std::string_view name, std::string_view text) {
    constexpr std::string_view kAiForm = ": an AI is 2 to 4 digits in brackets, such as (01).";
    // An unescaped '|' ends the element string (the composite part follows in
    // DataBar): brackets are read up to it.  "\\|" and "\\\\" are data; a
    // backslash before anything else stays as typed, and a bracket after it is
    // still a bracket.
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '\\' && at + 1 < text.size() && (text[at + 1] == '|' || text[at + 1] == '\\')) {
            ++at;
            continue;
        }
        if (c == '|') break;
        if (c == ')')
            return std::string(name) +
                   " data has a \")\" that closes no AI: the brackets of an element string mark its "
                   "AIs, never data.";
        if (c != '(') continue;
        const std::size_t end = std::min(text.find('|', at + 1), text.size());
        const std::string_view elements = text.substr(0, end);
        const std::size_t close = elements.find(')', at + 1);
        if (close == std::string_view::npos)
            return std::string(name) + " data has a \"(\" that no \")\" closes" + std::string(kAiForm);
        const std::string_view ai = elements.substr(at + 1, close - at - 1);
        if (ai.empty()) return std::string(name) + " data has an empty AI \"()\"" + std::string(kAiForm);
        if (ai.size() < 2 || ai.size() > 4 || !digitsOnly(ai))
            return "The " + std::string(name) + " AI (" + shownText(ai) + ") is not one" +
                   std::string(kAiForm);
        const std::size_t next = std::min(elements.find('(', close + 1), elements.size());
        if (next == close + 1)
            return "The " + std::string(name) + " element (" + std::string(ai) +
                   ") has no data: an AI is followed by its data.";
        at = close;
    }
    return {};
}

}  // namespace ludmark
