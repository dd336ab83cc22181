/*
 * Writes the human-readable row of EAN, UPC and M&S symbols, spacing the digits with blank glyphs
 * so that they stand under their bars. The entry functions expect a symbol whose last row is
 * finished bars closed by a CR. They first lengthen guard bars in that row in place, and Humans22
 * and Humans222 then append an extra row that carries guards further down. The text row comes last
 * and is left without a CR. Layout choices come from ds, while nu in the symbol decides which text
 * buffer the left-half blanks are read from.
 */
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
// The right guard ends at index 64 and two glyphs of gap follow, so the add-on begins at index 67
// of the row.
constexpr std::int64_t kMainRowGlyphs = 67;  // EAN-13 / UPC-A row before an add-on

// Digit blanks: the widths of the digit's pattern, all as spaces.
constexpr std::string_view kLeftBlank[10] = {
    "=:;;", "+*+.", "+.+*", ";;=:", ";;=:", ";:=;", ".,.+", ".,.+", ".+.,", "=;;:",
};
// The glyphs ; : = ? are blanks of 1, 2, 3 and 4 modules: digit 0 (3-2-1-1) is "=:;;" and digit 3
// (1-4-1-1) is ";?;;", seven modules both times. Digits 1, 2, 7 and 8 draw on another set of
// blanks.
constexpr std::string_view kRightBlank[10] = {
    "=:;;", "+*+.", "+.+*", ";?;;", ";;=:", ";:=;", ";;;?", ".,.+", ".+.,", "=;;:",
};
// Number sets of the EAN-13 left half by leading digit.
constexpr const auto& kEan13Parity = patterns::kEan13Parity;

void put(GlyphWriter& out, unsigned char g) {
    out.put(g);
}
// A ';' is one module wide, so n is a distance in modules; five of them span the centre guard.
void semis(GlyphWriter& out, int n) {
    for (int k = 0; k < n; ++k) put(out, ';');
}
unsigned char guardBar() {
    return static_cast<unsigned char>(190 + ds.BW);
}

// An index outside the array gives 0, the same as a terminator, so callers treat both as "no
// character".
int charAt(const char* text, std::size_t cap, std::int32_t i) {
    if (i < 0 || static_cast<std::size_t>(i) >= cap) return 0;
    return static_cast<unsigned char>(text[i]);
}

// Character i of the data as it stands (nothing for the end of the text).
void D(GlyphWriter& out, std::int32_t i) {
    const int c = charAt(ds.chMainCode, kMainCodeSize, i);
    if (c != 0) put(out, static_cast<unsigned char>(c));
}
void digits(GlyphWriter& out, std::int32_t from, std::int32_t to) {
    for (std::int32_t i = from; i <= to; ++i) D(out, i);
}
// Character i in the second digit set (digit + 126) of the retail lines.
void secondSetDigit(GlyphWriter& out, std::int32_t i) {
    const int c = charAt(ds.chMainCode, kMainCodeSize, i);
    // '0' (48) becomes glyph 174 and '9' (57) becomes 183; other characters, such as letters, keep
    // their own code.
    if (isDigit(c))
        put(out, static_cast<unsigned char>(c + 126));
    else if (c != 0)
        put(out, static_cast<unsigned char>(c));
}

// Index of the first glyph of the last bar row (the string ends with its CR).
std::int64_t lastBarRowStart(GlyphWriter& out) {
    // Starts at cu_len - 2 to step over the closing CR; starting on it would find the end of this
    // row instead of the end of the row before.
    std::int64_t i = out.symbol().cu_len - 2;
    while (i >= 0 && out.symbol().chNum[i] != kCR) --i;
    // With a single row the scan runs down to -1, which gives 0, the start of the string.
    return i + 1;
}

// Long guard bars: the guard glyphs at these places of the last bar row
// reach down beside the digits.  Only a guard bar is ever replaced, so no
// row changes its width.
void markGuards(GlyphWriter& out, std::initializer_list<std::int64_t> positions) {
    const std::int64_t start = lastBarRowStart(out);
    // Holds only while the string still ends with the bar row's CR, so guards must be marked
    // before any text glyph is written.
    const std::int64_t end = out.symbol().cu_len - 1;  // the CR
    for (std::int64_t p : positions) {
        const std::int64_t at = start + p;
        if (p < 0 || at >= end) continue;
        // The comparison relies on ds.BW being the same as when the bars were drawn; otherwise no
        // glyph matches and the guards stay short.
        if (out.symbol().chNum[at] == guardBar())
            out.symbol().chNum[at] = static_cast<unsigned char>(238 + ds.BW);
    }
}

// The add-on bars of the last bar row, copied into the extra guard row so that
// they reach into it as well.
void copyAddOnBars(GlyphWriter& out, std::int64_t rowStart) {
    const std::int64_t count = ds.len22 == 5 ? 32 : 15;
    const std::int64_t from = rowStart + kMainRowGlyphs;
    // Taken before copying starts, because each put lengthens the string and the limit would move
    // along with it.
    const std::int64_t end = out.symbol().cu_len;
    for (std::int64_t k = 0; k < count && from + k < end; ++k) put(out, out.symbol().chNum[from + k]);
}

bool hasAddOn() {
    return ds.len22 != 0;
}

}  // namespace

// 4 + 2 + 1 modules make seven, the width of one EAN digit, so this blank can stand in for a
// digit.
void SpaceChar(GlyphWriter& out) {
    put(out, '?');
    put(out, ':');
    put(out, ';');
}

// While nu is 1 the digit comes from the add-on text, so callers that have just drawn an add-on
// must reset nu to get blanks for the main digits.
void spacesetA(GlyphWriter& out, std::int32_t i) {
    const int c = out.symbol().nu == 1 ? charAt(ds.chAddCode, kAddCodeSize, i)
                                       : charAt(ds.chMainCode, kMainCodeSize, i);
    if (isDigit(c))
        for (char g : kLeftBlank[c - '0']) put(out, static_cast<unsigned char>(g));
}

// A set B digit has the widths of set A in reverse order, so its total is the same and the set A
// blanks serve: digit 0 is 3-2-1-1 or 1-1-2-3, seven modules either way.
void spacesetB(GlyphWriter& out, std::int32_t i) {
    spacesetA(out, i);
}

// Unlike spacesetA this ignores nu and reads the main code in every case.
void spacesetC(GlyphWriter& out, std::int32_t i) {
    const int c = charAt(ds.chMainCode, kMainCodeSize, i);
    if (isDigit(c))
        for (char g : kRightBlank[c - '0']) put(out, static_cast<unsigned char>(g));
}

void EaSpace(GlyphWriter& out, std::int32_t i) {
    if (i < 1 || i > 6) return;
    const int lead = charAt(ds.chMainCode, kMainCodeSize, 0);
    // A leading '5' selects "ABBAAB", so i = 2 takes set B. A leading character that is no digit
    // falls back to row 0, which is all A.
    const char set = kEan13Parity[isDigit(lead) ? lead - '0' : 0][static_cast<std::size_t>(i - 1)];
    if (set == 'B')
        spacesetB(out, i);
    else
        spacesetA(out, i);
}

void Humans2(GlyphWriter& out) {
    const bool code0 = ds.code == CodeType::kEan13;
    const bool sixSeven = ds.code == CodeType::kMc || (code0 && ds.variation1 == Ean13Variation::kPeacocks);
    if (hasAddOn()) {
        // With an add-on the guards are lengthened whatever ds.flushBars holds.
        markGuards(out, {6, 8, 34, 36, 62, 64});
        D(out, 0);
        // 7 + 5 and 8 + 4 blanks both make 12, so the right half starts at the same place and only
        // the left half moves by one module.
        semis(out, code0 ? 7 : 8);
        digits(out, 1, 6);
        semis(out, code0 ? 5 : 4);
        digits(out, 7, 12);
        semis(out, 3);
        put(out, '?');
        put(out, '=');
        put(out, '?');
        put(out, '=');
        return;
    }
    if (ds.flushBars == 1) {
        markGuards(out, {6, 8, 62, 64});
        // In the six-seven split the seventh digit stands beneath the centre guard, so those bars
        // have to stay short.
        if (!sixSeven) markGuards(out, {34, 36});
    }
    if (sixSeven) {
        semis(out, 7);
        digits(out, 0, 5);
        semis(out, 5);
        digits(out, 6, 12);
        semis(out, 3);
    } else if (code0 && ds.variation1 == Ean13Variation::kDebenhams) {
        // The first three characters are not shown; the remaining ten are grouped 1, 4, 3 and 2.
        D(out, 3);
        semis(out, 5);
        digits(out, 4, 7);
        semis(out, 5);
        digits(out, 8, 10);
        semis(out, 5);
        digits(out, 11, 12);
    } else {
        const bool spaced = ds.strip_extra == 0;
        D(out, 0);
        if (spaced) semis(out, code0 ? 7 : 8);
        digits(out, 1, 6);
        if (spaced) semis(out, code0 ? 5 : 4);
        digits(out, 7, 12);
        if (spaced) semis(out, 3);
        if (ds.non_light == 1) put(out, '<');
    }
}

void Humans23(GlyphWriter& out) {
    // Humans2 marks the guards itself and needs the bar row still last, so nothing may be written
    // before this call.
    if (hasAddOn()) {
        Humans2(out);  // the EAN-13 text row with add-on
        return;
    }
    if (ds.flushBars == 1) markGuards(out, {6, 8, 34, 36, 62, 64});
    semis(out, 16);
    put(out, '=');
    put(out, '=');
    semis(out, 4);
    digits(out, 0, 6);
    semis(out, 9);
    put(out, '=');
    put(out, '=');
    put(out, '=');
    semis(out, 2);
    digits(out, 7, 12);
    semis(out, 3);
}

void Humans222(GlyphWriter& out) {
    const bool addOn = hasAddOn();
    // Without flush bars a one-module blank takes the guard's place, which keeps the extra row at
    // the same width.
    const unsigned char g = ds.flushBars == 1 ? guardBar() : static_cast<unsigned char>(';');
    if (addOn) {
        // Drawing the add-on can leave nu at 1; EaSpace below would then take its blanks from the
        // add-on digits.
        out.symbol().nu = 0;
        if (ds.flushBars == 1) markGuards(out, {34, 36});
    } else if (ds.flushBars == 1) {
        // The extra guard row carries the outer guards down; the centre guard
        // has no bar there, so it is marked in the last bar row, and so are the
        // outer guards, so that all guards end at the same depth.
        markGuards(out, {6, 8, 34, 36, 62, 64});
    }
    // Must be read before the extra row is begun: after that, the last row found would be the
    // extra row and copyAddOnBars would copy from the wrong place.
    const std::int64_t rowStart = lastBarRowStart(out);

    // Extra guard row: guard bars only, blanks where the digits are.
    SpaceChar(out);
    semis(out, 4);
    put(out, g);
    put(out, ';');
    put(out, g);
    for (std::int32_t i = 1; i <= 6; ++i) EaSpace(out, i);
    semis(out, 5);
    for (std::int32_t i = 7; i <= 12; ++i) spacesetC(out, i);
    put(out, g);
    put(out, ';');
    put(out, g);
    if (addOn) {
        // Seven modules of gap, matching the two glyphs before the add-on in the bar row above.
        put(out, '?');
        put(out, '=');
        copyAddOnBars(out, rowStart);
    }
    put(out, kCR);

    if (addOn) {
        D(out, 0);
        semis(out, 8);
        digits(out, 1, 6);
        semis(out, 4);
        digits(out, 7, 12);
        semis(out, 3);
        put(out, '?');
        put(out, '=');
        return;
    }
    const bool spaced = ds.strip_extra == 0;
    // Condensed text drops the wide blanks and splits the digits into small groups: 0123456789012
    // gives 12, 34, 56 and then 7, 89, 01, 2. A strip_extra other than 0 or 1 gets neither
    // treatment.
    const bool condensed = ds.strip_extra == 1;
    SpaceChar(out);
    semis(out, 4);
    D(out, 0);
    if (spaced) semis(out, 6);
    for (std::int32_t i = 1; i <= 6; ++i) {
        D(out, i);
        if (condensed && (i == 2 || i == 4)) put(out, ';');
    }
    if (spaced) semis(out, 4);
    put(out, ';');
    for (std::int32_t i = 7; i <= 12; ++i) {
        D(out, i);
        if (condensed && (i == 7 || i == 9 || i == 11)) put(out, ';');
    }
    if (spaced) semis(out, 3);
    if (ds.non_light == 1) put(out, '<');
}

namespace {

void humans3Ean8(GlyphWriter& out) {
    const std::int32_t v = ds.variation1;
    if (ds.flushBars == 1) {
        // The Wickes guards are looked for one glyph further right than those of the other EAN-8
        // forms.
        if (v == Ean8Variation::kWickes)
            markGuards(out, {3, 5, 43, 45});
        else
            markGuards(out, {2, 4, 42, 44});
        // The range test depends on the numeric order of the variations, so a value inserted
        // between these two also gets a long centre guard.
        if (v == Ean8Variation::kPlain || (v >= Ean8Variation::kWoolworth && v <= Ean8Variation::kPeacocks))
            markGuards(out, {22, 24});
    }
    // The margin is filled either way: without the mark a digit-wide blank holds its place, so the
    // digits do not slide to the edge.
    auto lightMargin = [&out](unsigned char mark) {
        if (ds.non_light == 1)
            put(out, mark);
        else
            SpaceChar(out);
    };
    auto addOnChar = [&out](std::int32_t i) {
        const int c = charAt(ds.chAddCode, kAddCodeSize, i);
        if (c != 0) put(out, static_cast<unsigned char>(c));
    };
    switch (v) {
        case Ean8Variation::kWhs6:  // "WHS 6": the two leading zeros are not shown
            lightMargin('>');
            semis(out, 3);
            SpaceChar(out);
            semis(out, 3);
            digits(out, 2, 3);
            digits(out, 4, 7);
            semis(out, 3);
            lightMargin('<');
            break;
        case Ean8Variation::kWickes:  // "Wickes 8"
            // Prints characters 1 to 6; the first and the last of the eight are left out.
            put(out, 'W');
            semis(out, 3);
            SpaceChar(out);
            put(out, '=');
            put(out, ';');
            digits(out, 1, 3);
            semis(out, 5);
            digits(out, 4, 6);
            semis(out, 3);
            SpaceChar(out);
            semis(out, 2);
            put(out, 'W');
            break;
        case Ean8Variation::kWoolworth:
            put(out, 'W');
            semis(out, 3);
            digits(out, 0, 3);
            semis(out, 4);
            digits(out, 4, 7);
            semis(out, 3);
            put(out, 'W');
            break;
        case Ean8Variation::kAsda:  // "ASDA 8": the add-on field's two characters beside the digits
            addOnChar(0);
            semis(out, 3);
            digits(out, 0, 3);
            semis(out, 4);
            digits(out, 4, 7);
            semis(out, 3);
            addOnChar(1);
            break;
        case Ean8Variation::kWpc:
        case Ean8Variation::kJan:
        case Ean8Variation::kPeacocks:
            lightMargin('>');
            semis(out, 3);
            digits(out, 0, 3);
            semis(out, 5);
            digits(out, 4, 7);
            semis(out, 3);
            lightMargin('<');
            break;
        case Ean8Variation::kPrimark7:
            // Characters 0 to 6 run on without a centre gap, and the eighth is not shown.
            lightMargin('>');
            semis(out, 9);
            digits(out, 0, 3);
            digits(out, 4, 6);
            semis(out, 3);
            lightMargin('<');
            break;
        default:
            lightMargin('>');
            semis(out, 4);
            digits(out, 0, 3);
            semis(out, 4);
            digits(out, 4, 7);
            semis(out, 3);
            lightMargin('<');
            break;
    }
}

// "M&S 7" (code type 16): the letters of the form beside the digits.
void humans3Ms7(GlyphWriter& out) {
    const std::int32_t v = ds.variation1;
    // These lie three glyphs further right than in the plain EAN-8 row (2, 4, 42, 44), and the
    // centre guard is never lengthened here.
    if (ds.flushBars == 1) markGuards(out, {5, 7, 45, 47});
    const bool secondSet = v != Ms7Variation::k7A && v != Ms7Variation::k8A;
    auto digit = [&out, secondSet](std::int32_t i) {
        if (secondSet)
            secondSetDigit(out, i);
        else
            D(out, i);
    };
    // The opening glyph chosen here pairs with the closing one in the switch at the end (M with S,
    // the apostrophe with &, glyph 96 with '_'), so a new variation needs a place in both.
    if (v == Ms7Variation::k7B || v == Ms7Variation::k8B) {
        put(out, 'M');
    } else if (v == Ms7Variation::k7C || v == Ms7Variation::k8C) {
        put(out, ';');
        put(out, '\'');
        put(out, ';');
        if (v == Ms7Variation::k7C) put(out, ';');
    } else {
        put(out, 96);
        semis(out, 2);
    }
    semis(out, 2);
    // Relies on the seven-digit forms having the lowest variation values. They skip character 0
    // and print 1 to 7; the others print all eight.
    if (v <= Ms7Variation::k7BToo) {
        semis(out, 4);
        for (std::int32_t i = 1; i <= 4; ++i) digit(i);
        semis(out, 5);
        for (std::int32_t i = 5; i <= 7; ++i) digit(i);
        semis(out, 3);
        semis(out, 4);
        semis(out, 1);
    } else {
        semis(out, 3);
        for (std::int32_t i = 0; i <= 3; ++i) digit(i);
        semis(out, 4);
        for (std::int32_t i = 4; i <= 7; ++i) digit(i);
        semis(out, 3);
        semis(out, 1);
    }
    switch (v) {
        case Ms7Variation::k7B:
            semis(out, 2);
            put(out, 'S');
            break;
        case Ms7Variation::k8B:
            put(out, 'S');
            break;
        case Ms7Variation::k7C:
        case Ms7Variation::k8C:
            put(out, '&');
            break;
        case Ms7Variation::k7A:
            semis(out, 3);
            put(out, '_');
            break;
        default:
            semis(out, 2);
            put(out, '_');
            break;
    }
}

}  // namespace

void Humans3(GlyphWriter& out) {
    if (ds.code == CodeType::kMs7)
        humans3Ms7(out);
    else
        humans3Ean8(out);
}

// The twelve UPC-A digits sit at indices 1 to 12 of the main code; index 0 is not printed.
void Humans22(GlyphWriter& out) {
    const bool addOn = hasAddOn();
    const std::int32_t v = ds.variation1;
    if (addOn) {
        // spacesetA must read the main code again after the add-on has been drawn.
        out.symbol().nu = 0;
        if (ds.flushBars == 1) markGuards(out, {34, 36});
    } else if (ds.flushBars == 1) {
        // The centre guard lies gcent glyphs before the end of the first row.
        const std::int64_t rowLen = (out.symbol().cu_len - 1) - lastBarRowStart(out);
        // Counting from the end finds the guard whatever the length of the left margin: a row of
        // 67 glyphs with gcent 33 gives 34 and 36.
        const std::int64_t p = rowLen - out.symbol().gcent;
        markGuards(out, {p, p + 2});
    }
    const std::int64_t rowStart = lastBarRowStart(out);

    // Extra guard row: the guards and the bars of the first and last digit.
    SpaceChar(out);
    semis(out, 4);
    put(out, guardBar());
    put(out, ';');
    put(out, guardBar());
    // The first and last digits get real bars instead of blanks, since in UPC-A their bars reach
    // down as far as the guards.
    setA(out, 1);
    for (std::int32_t i = 2; i <= 6; ++i) spacesetA(out, i);
    semis(out, 5);
    for (std::int32_t i = 7; i <= 11; ++i) spacesetC(out, i);
    setC(out, 12);
    put(out, guardBar());
    put(out, ';');
    put(out, guardBar());
    if (addOn) {
        put(out, '?');
        put(out, '=');
        copyAddOnBars(out, rowStart);
    }
    put(out, kCR);

    if (addOn) {
        D(out, 1);
        semis(out, 8);
        // Leaves the place under the long bars of the first digit empty; that digit itself is
        // printed out in the left margin.
        SpaceChar(out);
        digits(out, 2, 6);
        semis(out, 4);
        digits(out, 7, 11);
        SpaceChar(out);
        semis(out, 3);
        D(out, 12);
        return;
    }
    const bool ndcGrouped =
        v == UpcAVariation::kNdc532 || v == UpcAVariation::kNdc442 || v == UpcAVariation::kNdc55;
    D(out, 1);
    semis(out, 5);
    // The hyphens of the NDC forms take up room, so blanks are given up here, at the centre and,
    // where there are two hyphens, at the right end.
    if (!ndcGrouped) semis(out, 3);
    if (v == UpcAVariation::kNdc55) semis(out, 1);
    SpaceChar(out);
    if (v == UpcAVariation::kGap) {
        SpaceChar(out);
        semis(out, 2);
    }
    for (std::int32_t i = 2; i <= 6; ++i) {
        D(out, i);
        // Together with the hyphen after character 9 below, this groups the ten inner digits
        // 5-3-2, 4-4-2 or, with a single hyphen, 5-5.
        if ((i == 6 && (v == UpcAVariation::kNdc532 || v == UpcAVariation::kNdc55)) ||
            (i == 5 && v == UpcAVariation::kNdc442))
            put(out, '-');
    }
    if (!ndcGrouped) semis(out, 4);
    if (v == UpcAVariation::kGap) SpaceChar(out);
    for (std::int32_t i = 7; i <= 11; ++i) {
        D(out, i);
        if (i == 9 && (v == UpcAVariation::kNdc532 || v == UpcAVariation::kNdc442)) put(out, '-');
    }
    if (v == UpcAVariation::kGap) {
        SpaceChar(out);
        semis(out, 4);
    }
    SpaceChar(out);
    if (v != UpcAVariation::kNdc532 && v != UpcAVariation::kNdc442) semis(out, 3);
    D(out, 12);
}

void Humans4(GlyphWriter& out) {
    // UPC-E has two bars in its left guard and three in its end guard, and no centre guard.
    if (ds.flushBars == 1) markGuards(out, {2, 4, 30, 32, 34});
    D(out, 0);
    semis(out, 4);
    digits(out, 1, 6);
    // Six blanks pass under the six-module end guard, which puts the last digit to the right of
    // the bars.
    semis(out, 6);
    D(out, 7);
}

}  // namespace ludmark
