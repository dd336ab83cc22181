/*
 * Turns book, music and serial numbers into twelve EAN digits and a hyphenated header line. ISBN()
 * and ISSN() refuse unsuitable data, then call a gen function that computes the check character,
 * writes chHeadCode and len3 and settles the header's font, and last leave twelve digits in
 * chMainCode for EAN(). Everything passes through the shared ds, so order matters: ten-digit ISBNs
 * and ISSNs are read from chMainCode[0] while the header is built, and the 978 or 977 prefix goes
 * in afterwards.
 */
#include "symbology/linear/isbn.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "shell/text_buffer.h"
#include "shell/toolbox.h"
#include "symbology/core/code_types.h"
#include "symbology/core/data_prep.h"
#include "symbology/core/design_state.h"
#include "symbology/core/encoders.h"
#include "symbology/core/glyph_string.h"
#include "symbology/linear/ean.h"
#include "symbology/linear/linear_common.h"
#include "symbology/linear/retail_layouts.h"

namespace ludmark {

namespace {

constexpr std::int64_t kRowUnit = 3527;  // one glyph row: ten points at 100 %
constexpr char kCR = 13;

// "ISBN", "ISSN", "ISMN" and a blank in the bar font's letter glyphs.
constexpr std::string_view kIsbnPrefix = "[_]^ ";
constexpr std::string_view kIssnPrefix = "[__^ ";
constexpr std::string_view kIsmnPrefix = "[_`^ ";
// Stands for a check value of ten, which has no digit; StringSortOut makes it a real 'X' when the
// header is not drawn in the default font.
constexpr char kGlyphX = '%';

// Splits a nine-digit body; the title takes the 9 - group - publisher digits that remain.
struct Lengths {
    std::int32_t group;
    std::int32_t publisher;
};

// The first n data characters must be digits (pasted text bypasses the
// keystroke filter; a letter would leave a gap in the bars).
bool digitsOnly(BuildResult& result, std::string_view name, std::int64_t n) {
    // The length is tested first, so allDigits never sees bytes beyond the data. The check digit
    // arithmetic later subtracts '0' without a test and relies on this.
    if (ds.len1 < n || !allDigits(std::string_view(ds.chMainCode, static_cast<std::size_t>(n)))) {
        result.refuse(digitsOnlyRefusal(
            name, std::string_view(ds.chMainCode, static_cast<std::size_t>(
                                                      std::max<std::int64_t>(0, std::min(ds.len1, n))))));
        return false;
    }
    return addOnDigitsOnly(result, name);
}

// Writes a header that ends with CR into chHeadCode.  A header too long for
// the buffer (only a long typed text can make one) is cut, keeping its CR.
// Returns the length written, CR included.
std::int64_t writeHeader(std::string header) {
    // A cut header ends up exactly room characters long: room - 1 of text, then the CR.
    const std::size_t room = kHeadCodeSize - 1;  // the NUL stays inside
    if (header.size() > room) {
        header.resize(room - 1);
        header += kCR;
    }
    copyText(ds.chHeadCode, header);
    return static_cast<std::int64_t>(header.size());
}

// The typed text with every blank and hyphen made a hyphen; sep counts them.
std::string typedWithHyphens(int& sep) {
    sep = 0;
    // Works in place, so chMainCode2 itself keeps the hyphens after the call.
    for (char* p = ds.chMainCode2; p < ds.chMainCode2 + kMainCodeSize && *p != 0; ++p) {
        if (*p == ' ' || *p == '-') {
            *p = '-';
            ++sep;
        }
    }
    return std::string(textOf(ds.chMainCode2));
}

// EAN mod-10 check digit of the twelve digits of chMainCode, which keeps
// its twelve digits.
char ean13Check() {
    // calcheck leaves its digit at index 12, so it is read there and then wiped, and len1 goes
    // back to 12 for the encoder. For 978030640615 the weighted sum is 27 + 3 * 22 = 93, which
    // gives '7'.
    ds.len1 = 12;
    ds.chMainCode[12] = 0;
    calcheck();
    const char c = ds.chMainCode[12];
    ds.chMainCode[12] = 0;
    ds.len1 = 12;
    return c;
}

// A position past the end, or one that holds no digit, counts as 0, so the range tests below need
// no bounds checks.
int dig(std::string_view d, std::size_t k) {
    return k < d.size() && isDigit(d[k]) ? d[k] - '0' : 0;
}
int num2(std::string_view d, std::size_t k) {
    return 10 * dig(d, k) + dig(d, k + 1);
}
int num4(std::string_view d, std::size_t k) {
    return 100 * num2(d, k) + num2(d, k + 2);
}

// Publisher length by the first threshold the value stays below.
std::int32_t byThreshold(int value, std::initializer_list<int> limits, std::int32_t first) {
    // A value equal to a limit belongs to the next longer length. With limits 20, 70, 85, 90, 95
    // and first 2, the value 87 passes three limits and gives 5, and 95 or more gives 7.
    std::int32_t len = first;
    for (int limit : limits) {
        if (value < limit) return len;
        ++len;
    }
    return len;
}

// The ISBN range table: group and publisher lengths of the nine-digit body d
// (the digits after 978/979, or the ISBN-10 body without its check).
std::optional<Lengths> rangeLengths(std::string_view d) {
    // In each result group and publisher together take at most eight digits, so at least one is
    // left for the title. No value means the caller must use fallbackLengths.
    const int d0 = dig(d, 0), d1 = dig(d, 1), d2 = dig(d, 2), d3 = dig(d, 3);
    const int d4 = dig(d, 4), d5 = dig(d, 5), d6 = dig(d, 6);
    switch (d0) {
        case 0:
        case 3:
        case 4:
            // For body 030640615 the two digits after the group are 30, not below 20 but below 70,
            // so the publisher has three digits: 0-306-40615.
            return Lengths{1, byThreshold(num2(d, 1), {20, 70, 85, 90, 95}, 2)};
        case 1:
            return Lengths{1, byThreshold(num4(d, 1), {1000, 4000, 5500, 8698, 9990}, 2)};
        case 2:
            return Lengths{1, byThreshold(num2(d, 1), {20, 70, 84, 90, 95}, 2)};
        case 5:
        case 6:
        case 7:
            return std::nullopt;
        case 8: {
            if (d1 != 8) return std::nullopt;
            std::int32_t p = 2;
            // The order of these tests carries the ranges: 88 followed by 80 to 84 fails the first
            // three and lands with 6 and 7 on a four-digit publisher.
            if (d2 == 9 && d3 >= 5)
                p = 5;
            else if (d2 == 9)
                p = 6;
            else if (d2 == 8 && d3 >= 5)
                p = 5;
            else if (d2 >= 6)
                p = 4;
            else if (d2 >= 2)
                p = 3;
            return Lengths{2, p};
        }
        default:
            break;
    }
    // d0 is 9.
    if (d1 == 0) {
        const int v = num2(d, 2);
        if (v > 81) return std::nullopt;
        return Lengths{2, byThreshold(v, {20, 50, 70, 80}, 2)};
    }
    if (d1 == 1) {
        std::int32_t p = 1;
        // After 91, the pairs 95 and 96 match neither test for a leading 9 and fall through to the
        // four-digit publisher below.
        if (d2 == 9 && d3 >= 7)
            p = 6;
        else if (d2 == 9 && d3 <= 4)
            p = 5;
        else if (d2 == 8 && d3 >= 5)
            p = 5;
        else if (d2 >= 7)
            p = 4;
        else if (d2 >= 5)
            p = 3;
        else if (d2 >= 2)
            p = 2;
        return Lengths{2, p};
    }
    if (d1 == 6 && d2 == 5) {
        const int v = num2(d, 3);
        if (v > 95) return std::nullopt;
        return Lengths{3, byThreshold(v, {20, 70, 90}, 2)};
    }
    if (d1 == 8 && d2 == 1) {
        const int v = num2(d, 3);
        if (v > 40) return std::nullopt;
        return Lengths{3, byThreshold(v, {20, 30}, 2)};
    }
    if (d1 == 9 && d2 == 6 && d3 == 4) {
        if (d4 == 9 && d5 >= 5) return Lengths{4, 3};
        return Lengths{4, d4 >= 7 ? 2 : 1};
    }
    if (d1 == 9 && d2 == 7 && d3 == 6) {
        if (d4 == 9 && d5 == 9 && d6 == 9) return Lengths{4, 4};
        if (d4 == 9) return Lengths{4, 3};
        return Lengths{4, d4 >= 6 ? 2 : 1};
    }
    if (d1 == 9 && d2 == 8 && d3 == 2) {
        if (d4 == 9 && d5 == 9) return Lengths{4, 4};
        return Lengths{4, d4 >= 8 ? 3 : 2};
    }
    return std::nullopt;
}

// When the table gives no lengths: a one-digit group, the publisher by d1.
Lengths fallbackLengths(std::string_view d) {
    // Publisher lengths here reach at most 7, which with the one-digit group still leaves a title
    // digit.
    const int d1 = dig(d, 1), d2 = dig(d, 2);
    if (d1 <= 1) return {1, 2};
    if (d1 <= 6) return {1, 3};
    if (d1 <= 8) return {1, 2};
    return {1, d2 <= 4 ? 6 : 7};
}

// The nine-digit body that the range table reads.
std::string_view bodyOf(const char* number) {
    return std::string_view(number + 3, 9);
}

}  // namespace

int isbnreplace(std::int32_t group, std::int32_t publisher, char check, char form) {
    // The form is the first character of the number: '8' marks a ten-digit ISBN, whose body starts
    // at chMainCode[0] and whose header gets no prefix group.
    const bool isbn13 = form != '8';
    const std::string_view body(ds.chMainCode + (isbn13 ? 3 : 0), 9);
    // Clamping keeps group + publisher within the nine digits, so the substr calls below cannot
    // start past the end and throw.
    group = std::clamp<std::int32_t>(group, 0, 9);
    publisher = std::clamp<std::int32_t>(publisher, 0, 9 - group);
    std::string h(kIsbnPrefix);
    if (isbn13) {
        h.append(ds.chMainCode, 3);
        h += '-';
    }
    h += body.substr(0, static_cast<std::size_t>(group));
    h += '-';
    h += body.substr(static_cast<std::size_t>(group), static_cast<std::size_t>(publisher));
    h += '-';
    h += body.substr(static_cast<std::size_t>(group + publisher));
    h += '-';
    h += check;
    h += kCR;
    // len3 leaves out the closing CR that writeHeader counts.
    ds.len3 = writeHeader(std::move(h)) - 1;
    return 1;
}

int hyphenate(const char* number, char check) {
    // Lengths come from number, but isbnreplace takes the digits from ds.chMainCode, so both must
    // hold the same body. Returns 0 with the header untouched when the table has no range.
    const auto lengths = rangeLengths(bodyOf(number));
    if (!lengths) return 0;
    return isbnreplace(lengths->group, lengths->publisher, check, number[0]);
}

int genISBN() {
    const bool isbn13 =
        ds.variation1 == BookVariation::kIsbn13 || ds.variation1 == BookVariation::kIsbn13Ocra;
    ds.chHeadCode[0] = 0;
    ds.len3 = 0;

    char check;
    if (isbn13) {
        check = ean13Check();
    } else {
        // Weights run from 10 down to 2, modulo 11. For 030640615 the sum is 130, the remainder 9
        // and the check '2'; remainder 1 gives the X glyph and remainder 0 gives '0'.
        int sum = 0;
        for (int i = 0; i < 9; ++i) sum += (ds.chMainCode[i] - '0') * (10 - i);
        const int v = 11 - sum % 11;
        check = v == 10 ? kGlyphX : v == 11 ? '0' : static_cast<char>('0' + v);
    }

    int sep = 0;
    const std::string typed = typedWithHyphens(sep);
    // Hyphens or blanks typed in a 13-digit number decide its grouping. A ten-digit number is
    // grouped by the table even when it was typed with separators.
    if (isbn13 && sep > 0) {
        std::string h(kIsbnPrefix);
        h += typed;
        h += '-';
        h += check;
        h += kCR;
        ds.len3 = writeHeader(std::move(h)) - 1;
    } else {
        char number[13] = {};
        if (isbn13) {
            std::memcpy(number, ds.chMainCode, 12);
        } else {
            // Pads the number to the layout bodyOf expects, and its leading '8' tells isbnreplace
            // that this is the ten-digit form.
            std::memcpy(number, "800", 3);
            std::memcpy(number + 3, ds.chMainCode, 9);
        }
        if (hyphenate(number, check) == 0) {
            const Lengths l = fallbackLengths(bodyOf(number));
            isbnreplace(l.group, l.publisher, check, number[0]);
        }
    }
    StringSortOut();
    return 0;
}

int genISMN13() {
    ds.chHeadCode[0] = 0;
    ds.len3 = 0;
    const char check = ean13Check();
    int sep = 0;
    const std::string typed = typedWithHyphens(sep);
    std::string h(kIsmnPrefix);
    if (sep > 0) {
        h += typed;
    } else {
        const std::string_view d(ds.chMainCode, 12);
        // The first digit after 979 and the group digit fixes the publisher's length. For
        // 979026000043 it is 2, so four digits follow: 979-0-2600-0043 and check 8.
        const int first = dig(d, 4);
        const std::size_t publisher = first == 0 ? 3 : first <= 3 ? 4 : first <= 6 ? 5 : first <= 8 ? 6 : 7;
        h += d.substr(0, 3);
        h += '-';
        h += d.substr(3, 1);
        h += '-';
        h += d.substr(4, publisher);
        h += '-';
        h += d.substr(4 + publisher);
    }
    h += '-';
    h += check;
    h += kCR;
    ds.len3 = writeHeader(std::move(h)) - 1;
    StringSortOut();
    return 0;
}

int genISSN() {
    ds.chHeadCode[0] = 0;
    int sum = 0;
    // Weights run from 8 down to 2. For 0317847 the sum is 120, the remainder 10 and the check 11
    // - 10 = 1, shown as 0317-8471.
    for (int i = 0; i < 7; ++i) sum += (ds.chMainCode[i] - '0') * (8 - i);
    const int r = sum % 11;
    const char check = r == 1 ? kGlyphX : r == 0 ? '0' : static_cast<char>('0' + 11 - r);
    std::string h(kIssnPrefix);
    h.append(ds.chMainCode, 4);
    h += '-';
    h.append(ds.chMainCode + 4, 3);
    h += check;
    h += kCR;
    // Here len3 includes the closing CR, unlike in the ISBN and ISMN headers.
    ds.len3 = writeHeader(std::move(h));
    StringSortOut();
    return 0;
}

int StringSortOut() {
    // The header takes the font of the text below, except in the OCR-A variation, which keeps its
    // own.
    const auto above = pstrView(ds.fontAbove);
    const auto below = pstrView(ds.fontBelow);
    if (ds.variation1 != BookVariation::kIsbn13Ocra && above != below)
        std::memcpy(ds.fontAbove, ds.fontBelow, sizeof ds.fontAbove);
    const auto def = pstrView(ds.defFont);
    // fontAbove is read again because the copy may just have changed it. When both fonts are the
    // default one the glyph codes stay; otherwise they become plain letters, "[_]^" turning into
    // "ISBN".
    if (pstrView(ds.fontAbove) == def && pstrView(ds.fontBelow) == def) return 0;
    for (char* p = ds.chHeadCode; p < ds.chHeadCode + kHeadCodeSize && *p != 0; ++p) {
        switch (*p) {
            case '%':
                *p = 'X';
                break;
            case '[':
                *p = 'I';
                break;
            case ']':
                *p = 'B';
                break;
            case '^':
                *p = 'N';
                break;
            case '_':
                *p = 'S';
                break;
            case '`':
                *p = 'M';
                break;
            default:
                break;
        }
    }
    return 0;
}

int ISBN(GlyphWriter& out, BuildResult& result) {
    const bool ismn = ds.variation1 == BookVariation::kIsmn;
    const bool isbn13 =
        ds.variation1 == BookVariation::kIsbn13 || ds.variation1 == BookVariation::kIsbn13Ocra;
    const std::int64_t need = ismn || isbn13 ? 12 : 9;
    if (!digitsOnly(result, ismn ? "ISMN" : "ISBN", need)) return 1;
    // Whatever follows the needed digits, such as a typed check digit, is dropped, and the check
    // is computed anew.
    ds.len1 = need;
    ds.chMainCode[need] = 0;
    if (ismn)
        genISMN13();
    else
        genISBN();
    // The bars carry a ten-digit ISBN as 978 and its nine digits; its modulo 11 check appears in
    // the header and not among these twelve.
    if (need == 9) {
        std::string number = "978";
        number.append(ds.chMainCode, 9);
        copyText(ds.chMainCode, number);
        ds.len1 = 12;
    }
    EAN(out);
    out.Vector2(kRowUnit);
    if (ds.human == 1) Humans2(out);
    return 0;
}

int ISSN(GlyphWriter& out, BuildResult& result) {
    // Nine or more characters mean seven digits and a two-digit addition, which must be digits
    // too. With seven or eight, the first seven are used and "00" fills the two places.
    if (!digitsOnly(result, "ISSN", ds.len1 >= 9 ? 9 : 7)) return 1;
    genISSN();
    std::string number = "977";
    number.append(ds.chMainCode, 7);
    if (ds.len1 >= 9)
        number.append(ds.chMainCode + 7, 2);
    else
        number += "00";
    copyText(ds.chMainCode, number);
    ds.len1 = 12;
    EAN(out);
    out.Vector2(kRowUnit);
    if (ds.human == 1) Humans2(out);
    return 0;
}

}  // namespace ludmark
