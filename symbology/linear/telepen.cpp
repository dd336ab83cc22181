/*
 * Turns the text in ds.chMainCode into one row of Telepen bars and then into the text printed
 * below it. Telepen picks a mode, has the data checked, and lets the mode's steps rewrite
 * ds.chMainCode in place: a library check character on the digits first, then packing into bytes,
 * then the mod-127 byte over the result. TPEN draws those bytes one by one between start and stop.
 * The helpers pass data only through ds.chMainCode and ds.len1, so their order matters, and a copy
 * taken before packing serves to rebuild readable text afterwards.
 */
#include "symbology/linear/telepen.h"

#include <algorithm>
#include <string_view>

#include "platform/diagnostics.h"
#include "shell/text_buffer.h"
#include "symbology/core/code_types.h"
#include "symbology/core/data_prep.h"
#include "symbology/core/design_state.h"
#include "symbology/core/encoders.h"
#include "symbology/core/glyph_string.h"
#include "symbology/linear/codabar.h"
#include "symbology/linear/human_line.h"
#include "symbology/linear/linear_common.h"

namespace ludmark {
namespace {

enum class TelepenMode { Limerick, NumericA, NumericB, Mod11, Prefix, Ascii };

// ASCII start '_' and stop 'z'; the numeric form A has start and stop of its own.
constexpr const char* kNumericAStart = "111111113113";
// The stop is the start read backwards; each is 16 modules wide like a data character.
constexpr const char* kNumericAStop = "311311111111";

// The order of the tests decides conflicts. The Limerick variation wins before ds.chAddCode is
// looked at, while a leading '2' there selects NumericA even when the variation says NumericB,
// Mod11 or Prefix. With no match the mode is Ascii.
TelepenMode telepenMode() {
    const int v = ds.variation1;
    if (v == TelepenVariation::kLimerick) return TelepenMode::Limerick;
    const std::string_view add = textOf(ds.chAddCode);
    const char a = add.empty() ? '\0' : add[0];
    if (v == TelepenVariation::kNumericA || a == '2') return TelepenMode::NumericA;
    if (v == TelepenVariation::kNumericB || a == '5' || v == TelepenVariation::kNumericBAlt || a == '4')
        return TelepenMode::NumericB;
    if (v == TelepenVariation::kMod11 || a == '6') return TelepenMode::Mod11;
    if (v == TelepenVariation::kPrefix || a == '7') return TelepenMode::Prefix;
    return TelepenMode::Ascii;
}

// The numeric modes pack digit pairs; 'X' may only be the second of a pair
// (after the leading '0' an odd count gets).
bool packableDigits(std::string_view text) {
    // For an odd count the shift allows for the leading '0' to come: "12X" passes as "01" and
    // "2X", while "1X2" fails because its 'X' would open a pair.
    const std::size_t shift = text.size() % 2;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const bool second = (i + shift) % 2 == 1;
        if (!isDigit(c) && !(second && c == 'X')) return false;
    }
    return true;
}

// Numeric Telepen's refusal: the first character that is no digit (an 'X'
// may stand second in a pair), named.
std::string numericRefusal(std::string_view text) {
    const std::string name = typeNameAsChosen("Numeric Telepen");
    const std::size_t shift = text.size() % 2;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isDigit(text[i]) || ((i + shift) % 2 == 1 && text[i] == 'X')) continue;
        return name + " takes digits only ('X' as the second digit of a pair): " +
               platform::quotedCharacterAt(text, i) + " is not one.";
    }
    return name + " takes digits only ('X' as the second digit of a pair).";
}

int checkTelepenData(GlyphWriter& out, BuildResult& result, std::int64_t n, TelepenMode mode) {
    const std::string_view text(ds.chMainCode, static_cast<std::size_t>(n));
    // A character the type cannot carry is named before any count is given.
    if (mode == TelepenMode::Ascii)
        for (std::size_t i = 0; i < text.size(); ++i)
            if (static_cast<unsigned char>(text[i]) >= 128)
                return refuseCharacter(out, result, "Telepen", text, i);
    if (n > kWorkBufferSize - 1) return refuseTooLong(out, result, "Telepen");
    // Dynix text may hold blanks, which the digit tests below would reject, so it is checked here
    // and exempted there; Telepen removes the blanks before packing. Text of blanks alone, or
    // empty text, is refused.
    if (ds.variation1 == TelepenVariation::kDynix && (!std::all_of(text.begin(), text.end(), [](char c) {
            return isDigit(c) || c == ' ';
        }) || text.find_first_not_of(' ') == std::string_view::npos))
        return refuseData(out, result,
                          typeNameAsChosen("Telepen Dynix") + " needs digits (blanks may separate them).");
    switch (mode) {
        case TelepenMode::Ascii:
            break;
        case TelepenMode::NumericA:
        case TelepenMode::NumericB:
            if (ds.variation1 != TelepenVariation::kDynix && !packableDigits(text))
                return refuseData(out, result, numericRefusal(text));
            break;
        case TelepenMode::Limerick:
        case TelepenMode::Mod11:
        case TelepenMode::Prefix:
            if (ds.variation1 != TelepenVariation::kDynix && !allDigits(text))
                return refuseData(out, result, digitsOnlyRefusal(typeNameAsChosen("Telepen"), text));
            break;
    }
    return 0;
}

void make2(GlyphWriter& out, std::string_view widths) {
    unsigned char pattern[kTextSize];
    pstrSet(pattern, widths);
    out.Maker2(pattern);
}

// Appends one character at len1 (the Telepen texts may hold any byte, so the
// length, not a NUL, says where they end).
void appendAtLen(unsigned char c) {
    // One place is kept for the closing NUL; when the buffer is full the character is dropped and
    // len1 stays.
    if (ds.len1 < 0 || ds.len1 + 1 >= static_cast<std::int64_t>(kMainCodeSize)) return;
    ds.chMainCode[ds.len1] = static_cast<char>(c);
    ++ds.len1;
    ds.chMainCode[ds.len1] = '\0';
}

char mod11Character(int sum) {
    // The double modulo keeps r within 1 to 11 even for a negative sum, which LimerickCheck can
    // produce once its weights fall below zero.
    const int r = 11 - (sum % 11 + 11) % 11;
    return r == 11 ? '0' : (r == 10 ? 'X' : static_cast<char>('0' + r));
}

}  // namespace

std::string telepenPattern(unsigned v) {
    v &= 0x7F;
    // Even parity in bit 7; the bits go least significant first.
    unsigned ones = 0;
    for (unsigned b = 0; b < 7; ++b) ones += (v >> b) & 1U;
    // Even parity leaves an even number of zeros among the eight bits, so each zero that opens a
    // group below finds a closing one and j stays under 8.
    const unsigned byte = v | ((ones % 2) << 7);
    std::string out;
    unsigned i = 0;
    while (i < 8) {
        if ((byte >> i) & 1U) {  // a one outside a pair of zeros
            out += "11";
            ++i;
            continue;
        }
        unsigned j = i + 1;  // the zero that closes the pair
        while (j < 8 && ((byte >> j) & 1U)) ++j;
        // Every bit takes two modules, whichever form is chosen, so a character is always 16 wide.
        // 'A' (0x41) is 1,0,0,0,0,0,1,0 from the low bit: "11", "31", "31", "33".
        const unsigned k = j - i - 1;  // ones between the two zeros
        if (k == 0)
            out += "31";
        else if (k == 1)
            out += "33";
        else
            out += "13" + std::string(2 * (k - 2), '1') + "13";
        i = j + 1;
    }
    return out;
}

int TPEN(GlyphWriter& out, std::int64_t i) {
    if (i < 0 || i >= static_cast<std::int64_t>(kMainCodeSize)) return 0;
    const auto c = static_cast<unsigned char>(ds.chMainCode[i]);
    if (c < 128) make2(out, telepenPattern(c));
    return 0;
}

int telepen_numeric() {
    std::string packed;
    // An unpaired last character would be left out, so callers make the count even first.
    for (std::int64_t i = 0; i + 1 < ds.len1; i += 2) {
        const int d1 = ds.chMainCode[i] - '0';
        const char second = ds.chMainCode[i + 1];
        // "12" becomes 39 and "3X" becomes 20. Pairs with 'X' fill 17 to 26 and digit pairs 27 to
        // 126, so the ranges do not meet and no byte is 0 or above 127.
        packed.push_back(static_cast<char>(second == 'X' ? 17 + d1 : 10 * d1 + (second - '0') + 27));
    }
    setMainCode(packed);
    return 0;
}

int TeleCheck() {
    long long sum = 0;
    for (std::int64_t i = 0; i < ds.len1; ++i) sum += static_cast<unsigned char>(ds.chMainCode[i]);
    // The outer modulo turns 127 into 0, which makes a NUL a possible check byte; the text must
    // then be read by len1. A single byte 39 gets 88.
    appendAtLen(static_cast<unsigned char>((127 - sum % 127) % 127));
    return 0;
}

int LimerickCheck() {
    int sum = 0;
    int weight = 8;
    // "1234567" sums to 112, remainder 2, so the check is '9'.
    for (std::int64_t i = 0; i < ds.len1; ++i, --weight) sum += (ds.chMainCode[i] - '0') * weight;
    const char c = mod11Character(sum);
    appendAtLen(static_cast<unsigned char>(c));
    return c;
}

int Mod11Check() {
    static constexpr int kWeights[8] = {7, 8, 4, 6, 3, 5, 2, 1};
    int sum = 0;
    // The first character is left out of the sum and those after the ninth weigh 1. "12345" gives
    // 14 + 24 + 16 + 30 = 84, so the check is '4'.
    for (std::int64_t i = 1; i < ds.len1; ++i)
        sum += (ds.chMainCode[i] - '0') * (i <= 8 ? kWeights[i - 1] : 1);
    const char c = mod11Character(sum);
    appendAtLen(static_cast<unsigned char>(c));
    return c;
}

int Telepen(GlyphWriter& out, BuildResult& result) {
    const std::int64_t n = mainCodeLength();
    const TelepenMode mode = telepenMode();
    if (checkTelepenData(out, result, n, mode) != 0) return 1;
    const int v = ds.variation1;

    for (int k = 0; k < 7; ++k) out.put(';');
    std::string typed;
    if (v == TelepenVariation::kDynix) {
        // The typed text is kept with its blanks so that it can be put back at the end.
        typed.assign(ds.chMainCode, static_cast<std::size_t>(n));
        DynixCheckDigit();
        std::string packed(textOf(ds.chMainCode));
        std::erase(packed, ' ');
        setMainCode(packed);
    }
    // Taken before any check character or packing, since packing destroys the readable digits.
    std::string display(ds.chMainCode, static_cast<std::size_t>(ds.len1));
    const std::int64_t savedLen = ds.len1;

    make2(out, mode == TelepenMode::NumericA ? kNumericAStart : telepenPattern('_'));
    switch (mode) {
        case TelepenMode::Limerick:
            Len();
            display.push_back(static_cast<char>(LimerickCheck()));
            telepen_numeric();
            break;
        case TelepenMode::NumericA:
        case TelepenMode::NumericB:
            LenEven();
            telepen_numeric();
            break;
        case TelepenMode::Mod11:
            // The check comes before LenEven because a leading '0' would shift every digit to
            // another weight.
            display.push_back(static_cast<char>(Mod11Check()));
            LenEven();
            telepen_numeric();
            break;
        case TelepenMode::Prefix: {
            display.push_back(static_cast<char>(LimerickCheck()));
            // Pairs need an even count; without the leading '0' the last pair
            // would take the byte after the text.
            LenEven();
            telepen_numeric();
            // The two bytes go in after packing, which accepts only digits, and before TeleCheck,
            // so the mod-127 byte covers them. 15 is below any byte telepen_numeric makes.
            const std::string prefixed = std::string{static_cast<char>(103), static_cast<char>(15)} +
                                         std::string(ds.chMainCode, static_cast<std::size_t>(ds.len1));
            setMainCode(prefixed);
            break;
        }
        case TelepenMode::Ascii:
            break;
    }
    const bool checked = ds.nCheck == 0;
    if (checked) TeleCheck();
    for (std::int64_t i = 0; i < ds.len1; ++i) TPEN(out, i);
    make2(out, mode == TelepenMode::NumericA ? kNumericAStop : telepenPattern('z'));

    // Cuts off the library check character, if the mode added one.
    const std::string data = display.substr(0, static_cast<std::size_t>(savedLen));
    switch (mode) {
        case TelepenMode::Limerick:
        case TelepenMode::NumericA:
        case TelepenMode::NumericB:
            setMainCode(display);
            break;
        case TelepenMode::Mod11: {
            // Three characters, a blank, the rest of the data, a blank and the check.
            std::string line = data.substr(0, 3);
            // "12345" with check '4' prints as "123 45 4"; data of three characters or fewer has
            // no middle group.
            if (data.size() > 3) line += " " + data.substr(3);
            line += " ";
            line.push_back(display.back());
            setMainCode(line);
            break;
        }
        case TelepenMode::Prefix:
            setMainCode("WP P" + data + " " + std::string(1, display.back()));
            break;
        case TelepenMode::Ascii:
            // Ascii mode never repacked the text, so shortening it by one takes the mod-127 byte
            // out of it again.
            if (checked) --ds.len1;
            break;
    }
    for (int k = 0; k < 7; ++k) out.put(';');
    if (!rowFits(out, result, "Telepen")) return 1;
    out.Vector(3527);

    if (v == TelepenVariation::kDynix) {
        DynixModel();
        DynixRemodel();
    }
    if (ds.human == 1) Humans1(out);
    if (v == TelepenVariation::kDynix) {
        // Restoring waits until the bars and the human line are done, because both work from the
        // rewritten text.
        setMainCode(typed);
    } else if (v == TelepenVariation::kLimerick || v == TelepenVariation::kDisplayCopy) {
        setMainCode(data);
    }
    return 0;
}

}  // namespace ludmark
