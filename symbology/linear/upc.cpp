/*
 * Builds the UPC-A and UPC-E rows from the text in the shared design state ds, which the steps
 * rewrite in place, so their order matters. UPCA checks the digits, puts the leading digits in
 * front and hands the number to EAN. UPCE brings 11 digits to 13 with a leading zero and a check
 * digit, lets UP squeeze them into eight characters, then draws the guards, the six digits and an
 * optional add-on. upcERefusal words the UPC-E refusals and tests the suppression rules separately
 * from UP. UPRecon goes the other way, from six digits back to a UPC-A number.
 */
#include "symbology/linear/upc.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/diagnostics.h"
#include "shell/text_buffer.h"
#include "shell/toolbox.h"
#include "symbology/core/code_types.h"
#include "symbology/core/data_prep.h"
#include "symbology/core/design_state.h"
#include "symbology/core/encoders.h"
#include "symbology/core/glyph_string.h"
#include "symbology/linear/ean.h"
#include "symbology/linear/linear_common.h"
#include "symbology/linear/patterns.h"
#include "symbology/linear/retail_layouts.h"

namespace ludmark {

namespace {

constexpr std::int64_t kRowUnit = 3527;  // one glyph row: ten points at 100 %
constexpr std::int64_t kMainCap = static_cast<std::int64_t>(kMainCodeSize) - 1;
constexpr std::int32_t kNotValidUpcE = 65;  // "Not a valid UPC-e"

// UPC-E number sets of the six digits by the check digit, number system 0;
// number system 1 takes the opposite sets.
constexpr const auto& kUpcEParity = patterns::kUpcEParity;

void bar(GlyphWriter& out, int base) {
    out.put(static_cast<unsigned char>(base + ds.BW));
}

// The view points into ds.chMainCode itself, so it holds only until the buffer is rewritten. A
// ds.len1 that is negative or too large is clamped, and the result can be shorter than count.
std::string_view mainText(std::int64_t count) {
    const std::int64_t n = std::clamp<std::int64_t>(std::min(count, ds.len1), 0, kMainCap);
    return {ds.chMainCode, static_cast<std::size_t>(n)};
}

void putInSet(GlyphWriter& out, char set, std::int32_t i) {
    if (set == 'B')
        setB(out, i);
    else
        setA(out, i);
}

// Depends on UP having run: only in its eight-character form is index 7 the check digit. The range
// test also keeps i - 1 inside the six-set pattern.
void upcEDigit(GlyphWriter& out, std::int32_t i, bool swapSets) {
    if (i < 1 || i > 6) return;
    const auto check = static_cast<unsigned char>(ds.chMainCode[7]);
    if (!isDigit(check)) return;
    char set = kUpcEParity[check - '0'][static_cast<std::size_t>(i - 1)];
    if (swapSets) set = set == 'A' ? 'B' : 'A';
    putInSet(out, set, i);
}

// Message 65 and why the typed text has no UPC-E form: its length, a
// character that is no digit, its number system, or the zero suppression.
std::string notValidUpcE(std::string_view typed) {
    const std::string why = upcERefusal(typed, typed, typeNameAsChosen("UPC-e"));
    // The plain message covers the case where UP failed but upcERefusal found no reason.
    return why.empty() ? messageText(kNotValidUpcE) + "." : why;
}

// The published zero-suppression rules over the 11 digits of a UPC-A number
// of number system 0 or 1: whether one of them gives it a UPC-E form.
bool zeroSuppressible(std::string_view d) {
    // d starts at the number system digit, so each index is one lower than in UP, whose text has a
    // leading zero. These conditions must stay equal to those in UP, or a refusal would lose its
    // reason. The caller has already made sure of 11 digits.
    const char m3 = d[3], m4 = d[4], m5 = d[5];
    const char p1 = d[6], p2 = d[7], p3 = d[8], p4 = d[9], p5 = d[10];
    const bool p1to4Zero = p1 == '0' && p2 == '0' && p3 == '0' && p4 == '0';
    return (m3 <= '2' && m4 == '0' && m5 == '0' && p1 == '0' && p2 == '0') ||
           (m4 == '0' && m5 == '0' && p1 == '0' && p2 == '0' && p3 == '0' && m3 >= '3') ||
           (m4 >= '1' && m5 == '0' && p1to4Zero) || (p5 >= '5' && p1to4Zero && m5 >= '1');
}

}  // namespace

std::string upcERefusal(std::string_view number, std::string_view typed, std::string_view type) {
    std::string why = std::string(messageText(kNotValidUpcE)) + ": ";
    for (std::size_t i = 0; i < typed.size(); ++i)
        if (!isDigit(static_cast<unsigned char>(typed[i])))
            return std::string(type) + " takes digits only: " + platform::quotedCharacterAt(typed, i) +
                   " is not one.";
    // The count reported is that of the typed text, which can differ from number when zeros were
    // put in front.
    if (number.size() != 11 || !allDigits(number))
        return why + std::string(type) +
               " takes the 11 digits of a UPC-A number without its check digit, not " +
               formatInt(static_cast<std::int64_t>(typed.size())) + ".";
    const std::string spaced = std::string(number.substr(0, 1)) + " " + std::string(number.substr(1, 5)) +
                               " " + std::string(number.substr(6, 5));
    // What was typed, and the number it stands for where zeros went in front
    // (the whole message stays within the 254 bytes an alert shows).
    const std::string quoted = typed == number ? spaced : std::string(typed) + " (UPC-A " + spaced + ")";
    if (number[0] != '0' && number[0] != '1')
        return why + "its number system (the first digit) is " + number[0] +
               ", and only numbers of number system 0 or 1 have a UPC-E form.";
    if (zeroSuppressible(number)) return {};
    return why + quoted +
           " cannot be zero-suppressed: the manufacturer number must end in 000, 100 or 200 with the item "
           "number starting 00, in 00 with 000, or in 0 with 0000, or the item number must be 00005 to "
           "00009.";
}

int AddLeadDigit(char d) {
    const std::int64_t len = std::clamp<std::int64_t>(ds.len1, 0, kMainCap);
    if (len + 2 > kMainCap) return 0;
    for (char* t : {ds.chMainCode, ds.chMainCode2}) {
        // Moving len + 2 bytes carries the terminator and one byte more; the last byte written is
        // index len + 2, which the test above keeps inside the buffer.
        std::memmove(t + 1, t, static_cast<std::size_t>(len + 2));
        t[0] = d;
    }
    ds.len1 = len + 1;
    ds.len11 += 1;
    return 0;
}

int UP() {
    char n[13];
    // Works on a copy, because the result is written over the same buffer.
    std::memcpy(n, ds.chMainCode, sizeof n);
    if (n[0] != '0' || (n[1] != '0' && n[1] != '1')) return 0;
    if (!allDigits(std::string_view(n, sizeof n))) return 0;
    const char s = n[1];
    const char m1 = n[2], m2 = n[3], m3 = n[4], m4 = n[5], m5 = n[6];
    const char p1 = n[7], p2 = n[8], p3 = n[9], p4 = n[10], p5 = n[11];
    const char check = n[12];
    const bool p1to4Zero = p1 == '0' && p2 == '0' && p3 == '0' && p4 == '0';

    // The published zero-suppression rules, tried in this order.
    char six[6];
    // The four conditions exclude each other (m3 up to 2 or from 3, m4 zero or not, m5 zero or
    // not), so at most one matches. Here manufacturer 12100 with item 00345 gives 123451.
    if (m3 <= '2' && m4 == '0' && m5 == '0' && p1 == '0' && p2 == '0') {
        const char d[6] = {m1, m2, p3, p4, p5, m3};
        std::memcpy(six, d, 6);
    } else if (m4 == '0' && m5 == '0' && p1 == '0' && p2 == '0' && p3 == '0' && m3 >= '3') {
        // 12300 with 00045 gives 123453.
        const char d[6] = {m1, m2, m3, p4, p5, '3'};
        std::memcpy(six, d, 6);
    } else if (m4 >= '1' && m5 == '0' && p1to4Zero) {
        // 12340 with 00005 gives 123454.
        const char d[6] = {m1, m2, m3, m4, p5, '4'};
        std::memcpy(six, d, 6);
    } else if (p5 >= '5' && p1to4Zero && m5 >= '1') {
        // 12345 with 00006 gives 123456. The last digit must be 5 or more, because 0 to 4 there
        // select the other rules when expandUpcE reads it.
        const char d[6] = {m1, m2, m3, m4, m5, p5};
        std::memcpy(six, d, 6);
    } else {
        return 0;
    }
    ds.chMainCode[0] = s;
    std::memcpy(ds.chMainCode + 1, six, 6);
    // The check digit is that of the full UPC-A number, carried over and not computed from the six
    // digits.
    ds.chMainCode[7] = check;
    ds.chMainCode[8] = 0;
    ds.len1 = 8;
    return 1;
}

void CE(GlyphWriter& out, std::int32_t i) {
    upcEDigit(out, i, false);
}

void CE1(GlyphWriter& out, std::int32_t i) {
    upcEDigit(out, i, true);
}

// Undoes UP: the sixth digit tells where the zeros were taken out. Number system 0 with 123451
// gives 01210000345. Fewer than six characters give back the number system digit alone.
std::string expandUpcE(char numberSystem, std::string_view six) {
    if (six.size() < 6) return std::string(1, numberSystem);
    const char d1 = six[0], d2 = six[1], d3 = six[2], d4 = six[3], d5 = six[4], d6 = six[5];
    std::string a(1, numberSystem);
    switch (d6) {
        case '0':
        case '1':
        case '2':
            a += {d1, d2, d6, '0', '0', '0', '0', d3, d4, d5};
            break;
        case '3':
            a += {d1, d2, d3, '0', '0', '0', '0', '0', d4, d5};
            break;
        case '4':
            a += {d1, d2, d3, d4, '0', '0', '0', '0', '0', d5};
            break;
        default:
            a += {d1, d2, d3, d4, d5, '0', '0', '0', '0', d6};
            break;
    }
    return a;
}

void UPRecon() {
    const char* t = ds.chMainCode;
    // Without six digits after the number system digit no expansion rule
    // applies: the text stays as it is and the length check refuses it.
    for (int k = 1; k <= 6; ++k)
        if (!isDigit(static_cast<unsigned char>(t[k]))) return;
    // The result is a separate string, so overwriting ds.chMainCode, which t points into, is
    // harmless. A first character other than '1' counts as number system 0.
    const std::string a = expandUpcE(t[0] == '1' ? '1' : '0', std::string_view(t + 1, 6));
    copyText(ds.chMainCode, a);
    copyText(ds.chMainCode2, a);
    ds.len1 = 11;
    ds.len11 = 11;
}

void Vector5(GlyphWriter& out, std::int32_t /*unused*/) {
    // Taken before anything is appended, so it counts the main symbol's glyphs alone.
    const std::int64_t mainLen = out.symbol().cu_len;
    for (int k = 0; k < 4; ++k) out.put(';');
    const std::int64_t digits =
        std::clamp<std::int64_t>(ds.len2, 0, static_cast<std::int64_t>(kAddCodeSize) - 1);
    for (std::int64_t k = 0; k < digits; ++k) {
        // Nine modules from digit to digit: the digit and two spaces.
        if (k > 0) out.append(";;");
        out.put(static_cast<unsigned char>(ds.chAddCode[k]));
    }
    out.put('<');
    out.put(13);
    // Row 2: the main symbol and the gap (two or three modules) before the add-on.
    const std::int64_t copy = std::min<std::int64_t>(digits == 5 ? 39 : 40, mainLen + 4);
    for (std::int64_t k = 0; k < copy; ++k) out.put(out.symbol().chNum[k]);
}

int UPCA(GlyphWriter& out, BuildResult& result) {
    const bool ndc = ds.variation1 >= UpcAVariation::kNdc532 && ds.variation1 <= UpcAVariation::kNdc55Alt;
    const std::int64_t need = ndc ? 10 : 11;
    const std::string name = ndc ? "NDC UPC" : "UPC-a";
    if (ds.len1 < need)
        return result.refuse(typeNameAsChosen(name) + " takes " + formatInt(need) + " digits" +
                             (ndc ? "" : ", or 12 with the check digit") + ", not " + formatInt(ds.len1) +
                             ".");
    if (!allDigits(mainText(need))) return result.refuse(digitsOnlyRefusal(name, mainText(need)));
    if (!addOnDigitsOnly(result, name)) return 1;
    // Cuts the text to the digits needed, so a typed check digit does not go on to EAN.
    ds.len1 = need;
    ds.chMainCode[need] = 0;
    // The 3 must go in before the zero: ten NDC digits become 03 and the ten digits, 12 in all
    // like a UPC-A number.
    if (ndc) AddLeadDigit('3');
    AddLeadZero();
    EAN(out);
    out.Vector2(kRowUnit);
    if (ds.human == 1) Humans22(out);
    return 0;
}

int UPCE(GlyphWriter& out, BuildResult& result) {
    // Copied now because the steps below rewrite the buffer, while a later refusal still has to
    // quote what was typed.
    const std::string typed(mainText(kMainCap));
    if (ds.len1 != 11 || !allDigits(mainText(11))) return result.refuse(notValidUpcE(typed));
    if (!addOnDigitsOnly(result, "UPC-e")) return 1;
    ds.chMainCode[11] = 0;
    AddLeadZero();
    // Read between AddLeadZero and UP: the number system digit is at index 1 only here, and UP
    // moves it to index 0.
    const bool numberSystem1 = ds.chMainCode[1] == '1';
    // Must come before UP, which needs a digit at index 12.
    calcheck();
    if (UP() == 0) return result.refuse(notValidUpcE(typed));
    out.put('?');
    out.put('=');
    bar(out, 190);
    out.put(';');
    bar(out, 190);
    for (std::int32_t i = 1; i <= 7; ++i) {
        if (numberSystem1)
            CE1(out, i);
        else
            CE(out, i);
    }
    for (int k = 0; k < 3; ++k) {
        out.put(';');
        bar(out, 190);
    }
    out.put('?');
    out.put('=');
    // The add-on comes last, since Vector5 copies the finished main symbol into row 2. Other
    // lengths draw no add-on.
    if (ds.len2 == 2) {
        Vector5(out, 0);
        CalcAdd2(out);
    } else if (ds.len2 == 5) {
        Vector5(out, 0);
        CalcAdd5(out);
    }
    out.Vector4(kRowUnit);
    if (ds.human == 1) Humans4(out);
    return 0;
}

}  // namespace ludmark
