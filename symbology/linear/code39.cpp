#include "symbology/linear/code39.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/diagnostics.h"
#include "shell/text_buffer.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"
#include "symbology/core/encoders.h"
#include "symbology/core/glyph_string.h"
#include "symbology/linear/codabar.h"
#include "symbology/linear/human_line.h"
#include "symbology/linear/linear_common.h"
#include "symbology/linear/msi_plessey.h"
#include "symbology/linear/patterns.h"

namespace ludmark {
namespace {

// The 43 data characters in the order of their mod 43 values, their nine
// elements ('1' wide) and the start and stop character.
constexpr std::string_view kCode39Set = patterns::kCode39Chars;
constexpr const auto& kPatterns = patterns::kCode39;
constexpr std::string_view kStartStop = patterns::kCode39StartStop;

constexpr std::string_view kActLetters = "BWDFGKQVYXASTNJHRPLCZME";
constexpr std::string_view kAliceLetters = "KLMNPFWXYJA";
constexpr std::string_view kBase32 = "0123456789BCDFGHJKLMNPQRSTUVWXYZ";

int code39Value(unsigned char c) {
    const auto pos = kCode39Set.find(static_cast<char>(c));
    return pos == std::string_view::npos || c == 0 ? -1 : static_cast<int>(pos);
}

// The full ASCII mapping of ISO/IEC 16388 Annex: one or two Code 39 characters.
std::string fullAscii(unsigned char c) {
    auto pair = [](char shift, int letter) { return std::string{shift, static_cast<char>('A' + letter)}; };
    if (c == 0) return "%U";
    if (c <= 26) return pair('$', c - 1);
    if (c <= 31) return pair('%', c - 27);
    if (c == ' ' || c == '-' || c == '.' || isDigit(c) || isUpper(c))
        return std::string(1, static_cast<char>(c));
    if (c >= '!' && c <= ',') return pair('/', c - '!');
    if (c == '/') return "/O";
    if (c == ':') return "/Z";
    if (c >= ';' && c <= '?') return pair('%', 5 + c - ';');
    if (c == '@') return "%V";
    if (c >= '[' && c <= '_') return pair('%', 10 + c - '[');
    if (c == '`') return "%W";
    if (isLower(c)) return pair('+', c - 'a');
    if (c <= 127) return pair('%', 15 + c - '{');
    return {};
}

// Appends the element flags of one Code 39 character and its gap.
void appendFlags(std::string& flags, unsigned char c) {
    const int v = code39Value(c);
    if (c == '*')
        flags += kStartStop;
    else if (v >= 0)
        flags += kPatterns[v];
    else
        return;
    flags.push_back('0');
}

void makeFlags(GlyphWriter& out, const std::string& flags) {
    if (flags.empty()) return;
    unsigned char pattern[kTextSize];
    pstrSet(pattern, flags);
    out.Maker(pattern);
}

void startStop(GlyphWriter& out) {
    std::string flags;
    appendFlags(flags, '*');
    makeFlags(out, flags);
}

// Cuts both texts to a fixed length (the pharmaceutical and library layouts).
void cutBoth(std::int64_t n) {
    ds.chMainCode[n] = '\0';
    ds.chMainCode2[n] = '\0';
    ds.len1 = ds.len11 = n;
}

// "NAME takes WHAT", the type named as chosen (else `name`): the one wording
// of what a type takes, to be followed by the count typed.
std::string takes(std::string_view name, std::string_view what) {
    return typeNameAsChosen(name) + " takes " + std::string(what);
}

// ", not 14." for a message of the characters a form needs.
std::string notCount(std::int64_t n) {
    return ", not " + formatInt(n) + ".";
}

// Why `text` is not `prefix` followed by `digits` digits, to follow a
// takes() message: ": "A" is not a digit." (the first character out of
// place), ", not 6." (the digits typed after the prefix, fewer or more: more
// would be cut away unseen), or empty when it is.
std::string formRefusal(std::string_view text, std::string_view prefix, std::size_t digits) {
    for (std::size_t i = 0; i < text.size() && i < prefix.size() + digits; ++i) {
        const bool inPrefix = i < prefix.size();
        if (inPrefix ? text[i] == prefix[i] : isDigit(text[i])) continue;
        return ": " + platform::quotedCharacterAt(text, i) +
               (inPrefix ? " stands where " : " is not a digit.") +
               (inPrefix ? "\"" + std::string(prefix) + "\" goes." : "");
    }
    if (text.size() == prefix.size() + digits) return {};
    return notCount(static_cast<std::int64_t>(text.size() > prefix.size() ? text.size() - prefix.size() : 0));
}

// Checks the typed data of the variation before anything is changed: every
// character must be drawable, and the layouts that compute from digits or
// take a fixed length must find them.
int checkCode39Data(GlyphWriter& out, BuildResult& result, std::int64_t n) {
    const std::string_view text(ds.chMainCode, static_cast<std::size_t>(n));
    const int v = ds.variation1;
    // A character the type cannot carry is named before any count is given.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const bool drawable = v == Code39Variation::kFullAscii ? c < 128 : code39Value(c) >= 0;
        if (!drawable)
            return refuseCharacter(
                out, result, v == Code39Variation::kFullAscii ? "Full ASCII Code 39" : "Code 39", text, i);
    }
    switch (v) {
        case Code39Variation::kDynix:
            if (!std::all_of(text.begin(), text.end(), [](char c) { return isDigit(c) || c == ' '; }) ||
                text.find_first_not_of(' ') == std::string_view::npos)
                return refuseData(out, result,
                                  takes("Code 39 Dynix", "digits (blanks may separate them)") + ".");
            break;
        case Code39Variation::kCode32:
            if (const std::string why = formRefusal(text, "A", 8); !why.empty())
                return refuseData(out, result, takes("Code 32", "A followed by 8 digits") + why);
            break;
        case Code39Variation::kPzn7:
        case Code39Variation::kPzn8: {
            const bool seven = v == Code39Variation::kPzn7;
            if (const std::string why = formRefusal(text, "PZN-", seven ? 7 : 8); !why.empty())
                return refuseData(
                    out, result,
                    takes(seven ? "PZN7" : "PZN8", seven ? "PZN- and 7 digits" : "PZN- and 8 digits") + why);
            break;
        }
        // The fixed-length forms take their length exactly: shorter data is
        // refused with the count, and so is longer, which their layout
        // would cut away unseen.
        case Code39Variation::kDutchPharmaceutical:
            if (n != 13)
                return refuseData(out, result, takes("Dutch Pharmaceutical", "13 characters") + notCount(n));
            break;
        case Code39Variation::kPortuguesePharmaceutical:
            if (n != 7)
                return refuseData(out, result,
                                  takes("Portugese Pharmaceutical", "7 characters") + notCount(n));
            break;
        case Code39Variation::kAct:
            if (const std::string why = formRefusal(text, "", 9); !why.empty())
                return refuseData(out, result, takes("ACT 39", "9 digits") + why);
            break;
        case Code39Variation::kAlice:
            if (n != 11)
                return refuseData(out, result,
                                  takes("ALICE", "11 characters, digits at positions 2 to 6") + notCount(n));
            if (!allDigits(text.substr(1, 5)))
                return refuseData(out, result,
                                  takes("ALICE", "11 characters, digits at positions 2 to 6") + ".");
            break;
        case Code39Variation::kAmeritechMod10:
        case Code39Variation::kMsiMod10:
            if (!allDigits(text))
                return refuseData(
                    out, result,
                    takes(v == Code39Variation::kAmeritechMod10 ? "Code 39 Ameritech" : "Code 39 MSI",
                          "digits only") +
                        ".");
            break;
        default:
            break;
    }
    // The forms of a fixed layout have named their own length above.
    if ((v >= Code39Variation::kDynix && v <= Code39Variation::kHibc) || v == Code39Variation::kPzn8) {
        if (n > kWorkBufferSize - 1) return refuseTooLong(out, result, "Code 39");
    }
    return 0;
}

// Wide-to-narrow ratio from the add-on text ("3", "2.5", "2.2"; else 2:1).
void ratioFromAddOn() {
    const std::string_view add = textOf(ds.chAddCode);
    if (add.empty()) return;
    if (add[0] == '3')
        ds.ratio = 3;
    else if (add.size() > 2 && add[0] == '2' && add[2] == '5')
        ds.ratio = 5;
    else if (add.size() > 2 && add[0] == '2' && add[2] == '2')
        ds.ratio = 2;
    else
        ds.ratio = 0;
}

}  // namespace

int C39(GlyphWriter& out, std::int64_t i) {
    if (i < 0 || i >= static_cast<std::int64_t>(kMainCodeSize)) return 0;
    std::string flags;
    appendFlags(flags, static_cast<unsigned char>(ds.chMainCode[i]));
    makeFlags(out, flags);
    return 0;
}

int FullAsciiC39(GlyphWriter& out, std::int64_t i) {
    if (i < 0 || i >= static_cast<std::int64_t>(kMainCodeSize)) return 0;
    std::string flags;
    for (char c : fullAscii(static_cast<unsigned char>(ds.chMainCode[i])))
        appendFlags(flags, static_cast<unsigned char>(c));
    makeFlags(out, flags);
    return 0;
}

int Code43CheckAscii(std::span<char> text, bool fullAsciiSum) {
    int sum = 0;
    for (char ch : textOf(text)) {
        const auto c = static_cast<unsigned char>(ch);
        if (!fullAsciiSum && code39Value(c) >= 0) {
            sum += code39Value(c);
            continue;
        }
        for (char part : fullAscii(c)) sum += code39Value(static_cast<unsigned char>(part));
    }
    const char check[2] = {kCode39Set[static_cast<std::size_t>(sum % 43)], 0};
    if (appendText(text, check)) {
        ++ds.len1;
        ++ds.len11;
    }
    return 0;
}

int code32Check(std::span<char> text) {
    if (text.size() < 11 || textOf(text).size() < 9) return 0;
    int sum = 0;
    for (int pos = 1; pos <= 8; ++pos) {
        const int d = text[static_cast<std::size_t>(pos)] - '0';
        if (pos % 2 == 1) {
            sum += d;
        } else {
            sum += (2 * d) / 10 + (2 * d) % 10;
        }
    }
    text[9] = static_cast<char>('0' + (sum % 10 + 10) % 10);
    text[10] = '\0';
    ds.len1 = ds.len11 = 10;
    return 0;
}

int Code32To39(std::span<char> text) {
    if (text.size() < 10 || textOf(text).size() < 10) return 0;
    long long value = 0;
    for (std::size_t pos = 1; pos <= 9; ++pos) value = value * 10 + (text[pos] - '0');
    char out[7] = {};
    for (int k = 5; k >= 0; --k) {
        out[k] = kBase32[static_cast<std::size_t>(value % 32)];
        value /= 32;
    }
    copyText(text, out);
    ds.len1 = 6;
    return 0;
}

int PZNCode39(std::span<char> text) {
    const std::size_t keep = ds.variation1 == Code39Variation::kPzn8 ? 9 : 8;
    const std::string_view t = textOf(text);
    if (t.size() < 3 + keep) return 0;
    std::string rest(t.substr(3, keep));
    rest[0] = '-';
    copyText(text, rest);
    ds.len1 = ds.len11 = static_cast<std::int64_t>(keep);
    return 0;
}

int ACTCheck() {
    int sum = 0;
    for (int i = 0; i < 9; ++i) sum += (static_cast<unsigned char>(ds.chMainCode[i]) - '0') * (22 - i);
    const int m = (sum % 23 + 23) % 23;
    ds.chMainCode[8] = kActLetters[static_cast<std::size_t>(22 - m)];
    copyText(ds.chMainCode2, textOf(ds.chMainCode));
    return 0;
}

int ALICECheck() {
    int sum = 0;
    for (int i = 1; i <= 5; ++i) sum += static_cast<unsigned char>(ds.chMainCode[i]) - '0';
    const int r = (sum % 11 + 11) % 11;
    ds.chMainCode[6] = r == 0 ? kAliceLetters.back() : kAliceLetters[static_cast<std::size_t>(r - 1)];
    copyText(ds.chMainCode2, textOf(ds.chMainCode));
    return 0;
}

int CARLMod10Check(std::span<char> text) {
    const std::string_view t = textOf(text);
    int weight = t.size() == 9 ? 9 : 11;
    int sum = 0;
    for (char c : t) {
        if (!isDigit(static_cast<unsigned char>(c))) continue;
        sum += (c - '0') * weight;
        --weight;
    }
    // A sum divisible by 10 gives the digit 0 (not ten, which no digit shows).
    const char check[2] = {static_cast<char>('0' + (10 - (sum % 10 + 10) % 10) % 10), 0};
    if (appendText(text, check)) {
        ++ds.len1;
        ++ds.len11;
    }
    return 0;
}

int CARLRemodel() {
    copyText(ds.chMainCode2, textOf(ds.chMainCode));
    // The layout follows the CARL number itself (10 characters: 5 + 5), not
    // the mod 43 character that may still follow it here.
    const std::int64_t number = ds.len1 - (ds.nCheck == 0 ? 1 : 0);
    const std::int64_t after = number == 10 ? 4 : 5;
    std::string t(textOf(ds.chMainCode));
    if (after + 1 <= static_cast<std::int64_t>(t.size())) {
        t.insert(static_cast<std::size_t>(after + 1), "  ");
        copyText(ds.chMainCode, t);
        ds.len1 += 2;
    }
    return 0;
}

int ThirtyNine(GlyphWriter& out, BuildResult& result) {
    const std::int64_t n = mainCodeLength();
    if (checkCode39Data(out, result, n) != 0) return 1;
    const int v = ds.variation1;

    // The bars follow the ratio the add-on text chose.
    ratioFromAddOn();
    GlyphDesign design = out.design();
    design.ratio = ds.ratio;
    GlyphWriter bars(out.symbol(), design);
    std::string saved;
    switch (v) {
        case Code39Variation::kDynix: {
            saved.assign(ds.chMainCode, static_cast<std::size_t>(n));
            DynixCheckDigit();
            std::string packed(textOf(ds.chMainCode));
            std::erase(packed, ' ');
            setMainCode(packed);
            break;
        }
        case Code39Variation::kCode32:
            code32Check(ds.chMainCode);
            saved.assign(textOf(ds.chMainCode));
            Code32To39(ds.chMainCode);
            break;
        case Code39Variation::kPzn7:
        case Code39Variation::kHibc:
        case Code39Variation::kPzn8:
            saved.assign(textOf(ds.chMainCode));
            if (v != Code39Variation::kHibc) PZNCode39(ds.chMainCode);
            break;
        case Code39Variation::kDutchPharmaceutical:
            cutBoth(13);
            break;
        case Code39Variation::kPortuguesePharmaceutical:
            cutBoth(7);
            break;
        case Code39Variation::kAct:
            cutBoth(9);
            ACTCheck();
            break;
        case Code39Variation::kAlice:
            cutBoth(11);
            ALICECheck();
            break;
        case Code39Variation::kRsaCarl:
            CARLMod10Check(ds.chMainCode);
            break;
        case Code39Variation::kAmeritechMod10:
            ameritechcalcheckMod10();
            break;
        case Code39Variation::kMsiMod10:
            MSICheckMod10(ds.chMainCode);
            break;
        default:
            break;
    }
    const bool checked = ds.nCheck == 0;
    if (checked) Code43CheckAscii(ds.chMainCode, v == Code39Variation::kFullAscii);

    bars.PadEnd(8);
    startStop(bars);
    for (std::int64_t i = 0; i < ds.len1; ++i) {
        // The mod 43 character is a Code 39 character of its own, also in the
        // full ASCII form ('$', '/', '+' and '%' would otherwise become pairs).
        if (v == Code39Variation::kFullAscii && !(checked && i == ds.len1 - 1))
            FullAsciiC39(bars, i);
        else
            C39(bars, i);
    }
    startStop(bars);
    bars.PadEnd(8);
    if (!rowFits(bars, result, "Code 39")) return 1;
    bars.Vector(7055);

    if (v == Code39Variation::kDynix) {
        DynixModel();
        DynixRemodel();
    } else if (v == Code39Variation::kAmeritechMod10 || v == Code39Variation::kMsiMod10) {
        DynixModel();
        AmeritechRemodel();
    } else if (v == Code39Variation::kRsaCarl) {
        CARLRemodel();
    }
    if (checked) {
        --ds.len1;
        --ds.len11;
    }
    switch (v) {
        case Code39Variation::kCode32:
        case Code39Variation::kPzn7:
        case Code39Variation::kPzn8:
            copyText(ds.chMainCode, saved);
            ds.len1 = ds.len11 = v == Code39Variation::kCode32 ? 10 : (v == Code39Variation::kPzn7 ? 11 : 12);
            break;
        case Code39Variation::kHibc:
            // HIBC shows its check character; without one there is nothing to show.
            if (checked) {
                ++ds.len1;
                ++ds.len11;
            }
            break;
        default:
            break;
    }
    if (ds.human == 1) Humans1(bars);
    if (v == Code39Variation::kDynix) setMainCode(saved);
    return 0;
}

}  // namespace ludmark
