#include "symbology/linear/retail_layouts.h"

#include <initializer_list>
#include <string_view>

#include "shell/text_buffer.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"
#include "symbology/core/glyph_string.h"
#include "symbology/linear/ean.h"
#include "symbology/linear/patterns.h"

namespace ludmark {

namespace {

constexpr unsigned char kCR = 13;
constexpr std::int64_t kMainRowGlyphs = 67;  // EAN-13 / UPC-A row before an add-on

// Digit blanks: the widths of the digit's pattern, all as spaces.
constexpr std::string_view kLeftBlank[10] = {
    "=:;;", "+*+.", "+.+*", ";;=:", ";;=:", ";:=;", ".,.+", ".,.+", ".+.,", "=;;:",
};
constexpr std::string_view kRightBlank[10] = {
    "=:;;", "+*+.", "+.+*", ";?;;", ";;=:", ";:=;", ";;;?", ".,.+", ".+.,", "=;;:",
};
// Number sets of the EAN-13 left half by leading digit.
constexpr const auto& kEan13Parity = patterns::kEan13Parity;

void put(unsigned char g) {
    glyphPut(g);
}
void semis(int n) {
    for (int k = 0; k < n; ++k) put(';');
}
unsigned char guardBar() {
    return static_cast<unsigned char>(190 + ds.BW);
}

int charAt(const char* text, std::size_t cap, std::int32_t i) {
    if (i < 0 || static_cast<std::size_t>(i) >= cap) return 0;
    return static_cast<unsigned char>(text[i]);
}

// Character i of the data as it stands (nothing for the end of the text).
void D(std::int32_t i) {
    const int c = charAt(ds.chMainCode, kMainCodeSize, i);
    if (c != 0) put(static_cast<unsigned char>(c));
}
void digits(std::int32_t from, std::int32_t to) {
    for (std::int32_t i = from; i <= to; ++i) D(i);
}
// Character i in the second digit set (digit + 126) of the retail lines.
void secondSetDigit(std::int32_t i) {
    const int c = charAt(ds.chMainCode, kMainCodeSize, i);
    if (isDigit(c))
        put(static_cast<unsigned char>(c + 126));
    else if (c != 0)
        put(static_cast<unsigned char>(c));
}

// Index of the first glyph of the last bar row (the string ends with its CR).
std::int64_t lastBarRowStart() {
    std::int64_t i = gSymbol.cu_len - 2;
    while (i >= 0 && gSymbol.chNum[i] != kCR) --i;
    return i + 1;
}

// Long guard bars: the guard glyphs at these places of the last bar row
// reach down beside the digits.  Only a guard bar is ever replaced, so no
// row changes its width.
void markGuards(std::initializer_list<std::int64_t> positions) {
    const std::int64_t start = lastBarRowStart();
    const std::int64_t end = gSymbol.cu_len - 1;  // the CR
    for (std::int64_t p : positions) {
        const std::int64_t at = start + p;
        if (p < 0 || at >= end) continue;
        if (gSymbol.chNum[at] == guardBar()) gSymbol.chNum[at] = static_cast<unsigned char>(238 + ds.BW);
    }
}

// The add-on bars of the last bar row, copied into the extra guard row so that
// they reach into it as well.
void copyAddOnBars(std::int64_t rowStart) {
    const std::int64_t count = ds.len22 == 5 ? 32 : 15;
    const std::int64_t from = rowStart + kMainRowGlyphs;
    const std::int64_t end = gSymbol.cu_len;
    for (std::int64_t k = 0; k < count && from + k < end; ++k) put(gSymbol.chNum[from + k]);
}

bool hasAddOn() {
    return ds.len22 != 0;
}

}  // namespace

void SpaceChar() {
    put('?');
    put(':');
    put(';');
}

void spacesetA(std::int32_t i) {
    const int c =
        gSymbol.nu == 1 ? charAt(ds.chAddCode, kAddCodeSize, i) : charAt(ds.chMainCode, kMainCodeSize, i);
    if (isDigit(c))
        for (char g : kLeftBlank[c - '0']) put(static_cast<unsigned char>(g));
}

void spacesetB(std::int32_t i) {
    spacesetA(i);
}

void spacesetC(std::int32_t i) {
    const int c = charAt(ds.chMainCode, kMainCodeSize, i);
    if (isDigit(c))
        for (char g : kRightBlank[c - '0']) put(static_cast<unsigned char>(g));
}

void EaSpace(std::int32_t i) {
    if (i < 1 || i > 6) return;
    const int lead = charAt(ds.chMainCode, kMainCodeSize, 0);
    const char set = kEan13Parity[isDigit(lead) ? lead - '0' : 0][static_cast<std::size_t>(i - 1)];
    if (set == 'B')
        spacesetB(i);
    else
        spacesetA(i);
}

void Humans2() {
    const bool code0 = ds.code == CodeType::kEan13;
    const bool sixSeven = ds.code == CodeType::kMc || (code0 && ds.variation1 == Ean13Variation::kPeacocks);
    if (hasAddOn()) {
        markGuards({6, 8, 34, 36, 62, 64});
        D(0);
        semis(code0 ? 7 : 8);
        digits(1, 6);
        semis(code0 ? 5 : 4);
        digits(7, 12);
        semis(3);
        put('?');
        put('=');
        put('?');
        put('=');
        return;
    }
    if (ds.flushBars == 1) {
        markGuards({6, 8, 62, 64});
        if (!sixSeven) markGuards({34, 36});
    }
    if (sixSeven) {
        semis(7);
        digits(0, 5);
        semis(5);
        digits(6, 12);
        semis(3);
    } else if (code0 && ds.variation1 == Ean13Variation::kDebenhams) {
        D(3);
        semis(5);
        digits(4, 7);
        semis(5);
        digits(8, 10);
        semis(5);
        digits(11, 12);
    } else {
        const bool spaced = ds.strip_extra == 0;
        D(0);
        if (spaced) semis(code0 ? 7 : 8);
        digits(1, 6);
        if (spaced) semis(code0 ? 5 : 4);
        digits(7, 12);
        if (spaced) semis(3);
        if (ds.non_light == 1) put('<');
    }
}

void Humans23() {
    if (hasAddOn()) {
        Humans2();  // the EAN-13 text row with add-on
        return;
    }
    if (ds.flushBars == 1) markGuards({6, 8, 34, 36, 62, 64});
    semis(16);
    put('=');
    put('=');
    semis(4);
    digits(0, 6);
    semis(9);
    put('=');
    put('=');
    put('=');
    semis(2);
    digits(7, 12);
    semis(3);
}

void Humans222() {
    const bool addOn = hasAddOn();
    const unsigned char g = ds.flushBars == 1 ? guardBar() : static_cast<unsigned char>(';');
    if (addOn) {
        gSymbol.nu = 0;
        if (ds.flushBars == 1) markGuards({34, 36});
    } else if (ds.flushBars == 1) {
        // The extra guard row carries the outer guards down; the centre guard
        // has no bar there, so it is marked in the last bar row, and so are the
        // outer guards, so that all guards end at the same depth.
        markGuards({6, 8, 34, 36, 62, 64});
    }
    const std::int64_t rowStart = lastBarRowStart();

    // Extra guard row: guard bars only, blanks where the digits are.
    SpaceChar();
    semis(4);
    put(g);
    put(';');
    put(g);
    for (std::int32_t i = 1; i <= 6; ++i) EaSpace(i);
    semis(5);
    for (std::int32_t i = 7; i <= 12; ++i) spacesetC(i);
    put(g);
    put(';');
    put(g);
    if (addOn) {
        put('?');
        put('=');
        copyAddOnBars(rowStart);
    }
    put(kCR);

    if (addOn) {
        D(0);
        semis(8);
        digits(1, 6);
        semis(4);
        digits(7, 12);
        semis(3);
        put('?');
        put('=');
        return;
    }
    const bool spaced = ds.strip_extra == 0;
    const bool condensed = ds.strip_extra == 1;
    SpaceChar();
    semis(4);
    D(0);
    if (spaced) semis(6);
    for (std::int32_t i = 1; i <= 6; ++i) {
        D(i);
        if (condensed && (i == 2 || i == 4)) put(';');
    }
    if (spaced) semis(4);
    put(';');
    for (std::int32_t i = 7; i <= 12; ++i) {
        D(i);
        if (condensed && (i == 7 || i == 9 || i == 11)) put(';');
    }
    if (spaced) semis(3);
    if (ds.non_light == 1) put('<');
}

namespace {

void humans3Ean8() {
    const std::int32_t v = ds.variation1;
    if (ds.flushBars == 1) {
        if (v == Ean8Variation::kWickes)
            markGuards({3, 5, 43, 45});
        else
            markGuards({2, 4, 42, 44});
        if (v == Ean8Variation::kPlain || (v >= Ean8Variation::kWoolworth && v <= Ean8Variation::kPeacocks))
            markGuards({22, 24});
    }
    auto lightMargin = [](unsigned char mark) {
        if (ds.non_light == 1)
            put(mark);
        else
            SpaceChar();
    };
    auto addOnChar = [](std::int32_t i) {
        const int c = charAt(ds.chAddCode, kAddCodeSize, i);
        if (c != 0) put(static_cast<unsigned char>(c));
    };
    switch (v) {
        case Ean8Variation::kWhs6:  // "WHS 6": the two leading zeros are not shown
            lightMargin('>');
            semis(3);
            SpaceChar();
            semis(3);
            digits(2, 3);
            digits(4, 7);
            semis(3);
            lightMargin('<');
            break;
        case Ean8Variation::kWickes:  // "Wickes 8"
            put('W');
            semis(3);
            SpaceChar();
            put('=');
            put(';');
            digits(1, 3);
            semis(5);
            digits(4, 6);
            semis(3);
            SpaceChar();
            semis(2);
            put('W');
            break;
        case Ean8Variation::kWoolworth:
            put('W');
            semis(3);
            digits(0, 3);
            semis(4);
            digits(4, 7);
            semis(3);
            put('W');
            break;
        case Ean8Variation::kAsda:  // "ASDA 8": the add-on field's two characters beside the digits
            addOnChar(0);
            semis(3);
            digits(0, 3);
            semis(4);
            digits(4, 7);
            semis(3);
            addOnChar(1);
            break;
        case Ean8Variation::kWpc:
        case Ean8Variation::kJan:
        case Ean8Variation::kPeacocks:
            lightMargin('>');
            semis(3);
            digits(0, 3);
            semis(5);
            digits(4, 7);
            semis(3);
            lightMargin('<');
            break;
        case Ean8Variation::kPrimark7:
            lightMargin('>');
            semis(9);
            digits(0, 3);
            digits(4, 6);
            semis(3);
            lightMargin('<');
            break;
        default:
            lightMargin('>');
            semis(4);
            digits(0, 3);
            semis(4);
            digits(4, 7);
            semis(3);
            lightMargin('<');
            break;
    }
}

// "M&S 7" (code type 16): the letters of the form beside the digits.
void humans3Ms7() {
    const std::int32_t v = ds.variation1;
    if (ds.flushBars == 1) markGuards({5, 7, 45, 47});
    const bool secondSet = v != Ms7Variation::k7A && v != Ms7Variation::k8A;
    auto digit = [secondSet](std::int32_t i) {
        if (secondSet)
            secondSetDigit(i);
        else
            D(i);
    };
    if (v == Ms7Variation::k7B || v == Ms7Variation::k8B) {
        put('M');
    } else if (v == Ms7Variation::k7C || v == Ms7Variation::k8C) {
        put(';');
        put('\'');
        put(';');
        if (v == Ms7Variation::k7C) put(';');
    } else {
        put(96);
        semis(2);
    }
    semis(2);
    if (v <= Ms7Variation::k7BToo) {
        semis(4);
        for (std::int32_t i = 1; i <= 4; ++i) digit(i);
        semis(5);
        for (std::int32_t i = 5; i <= 7; ++i) digit(i);
        semis(3);
        semis(4);
        semis(1);
    } else {
        semis(3);
        for (std::int32_t i = 0; i <= 3; ++i) digit(i);
        semis(4);
        for (std::int32_t i = 4; i <= 7; ++i) digit(i);
        semis(3);
        semis(1);
    }
    switch (v) {
        case Ms7Variation::k7B:
            semis(2);
            put('S');
            break;
        case Ms7Variation::k8B:
            put('S');
            break;
        case Ms7Variation::k7C:
        case Ms7Variation::k8C:
            put('&');
            break;
        case Ms7Variation::k7A:
            semis(3);
            put('_');
            break;
        default:
            semis(2);
            put('_');
            break;
    }
}

}  // namespace

void Humans3() {
    if (ds.code == CodeType::kMs7)
        humans3Ms7();
    else
        humans3Ean8();
}

void Humans22() {
    const bool addOn = hasAddOn();
    const std::int32_t v = ds.variation1;
    if (addOn) {
        gSymbol.nu = 0;
        if (ds.flushBars == 1) markGuards({34, 36});
    } else if (ds.flushBars == 1) {
        // The centre guard lies gcent glyphs before the end of the first row.
        const std::int64_t rowLen = (gSymbol.cu_len - 1) - lastBarRowStart();
        const std::int64_t p = rowLen - gSymbol.gcent;
        markGuards({p, p + 2});
    }
    const std::int64_t rowStart = lastBarRowStart();

    // Extra guard row: the guards and the bars of the first and last digit.
    SpaceChar();
    semis(4);
    put(guardBar());
    put(';');
    put(guardBar());
    setA(1);
    for (std::int32_t i = 2; i <= 6; ++i) spacesetA(i);
    semis(5);
    for (std::int32_t i = 7; i <= 11; ++i) spacesetC(i);
    setC(12);
    put(guardBar());
    put(';');
    put(guardBar());
    if (addOn) {
        put('?');
        put('=');
        copyAddOnBars(rowStart);
    }
    put(kCR);

    if (addOn) {
        D(1);
        semis(8);
        SpaceChar();
        digits(2, 6);
        semis(4);
        digits(7, 11);
        SpaceChar();
        semis(3);
        D(12);
        return;
    }
    const bool ndcGrouped =
        v == UpcAVariation::kNdc532 || v == UpcAVariation::kNdc442 || v == UpcAVariation::kNdc55;
    D(1);
    semis(5);
    if (!ndcGrouped) semis(3);
    if (v == UpcAVariation::kNdc55) semis(1);
    SpaceChar();
    if (v == UpcAVariation::kGap) {
        SpaceChar();
        semis(2);
    }
    for (std::int32_t i = 2; i <= 6; ++i) {
        D(i);
        if ((i == 6 && (v == UpcAVariation::kNdc532 || v == UpcAVariation::kNdc55)) ||
            (i == 5 && v == UpcAVariation::kNdc442))
            put('-');
    }
    if (!ndcGrouped) semis(4);
    if (v == UpcAVariation::kGap) SpaceChar();
    for (std::int32_t i = 7; i <= 11; ++i) {
        D(i);
        if (i == 9 && (v == UpcAVariation::kNdc532 || v == UpcAVariation::kNdc442)) put('-');
    }
    if (v == UpcAVariation::kGap) {
        SpaceChar();
        semis(4);
    }
    SpaceChar();
    if (v != UpcAVariation::kNdc532 && v != UpcAVariation::kNdc442) semis(3);
    D(12);
}

void Humans4() {
    if (ds.flushBars == 1) markGuards({2, 4, 30, 32, 34});
    D(0);
    semis(4);
    digits(1, 6);
    semis(6);
    D(7);
}

}  // namespace ludmark
