#include "symbology/linear/ean.h"

#include <string>
#include <string_view>

#include "shell/text_buffer.h"
#include "shell/toolbox.h"
#include "symbology/core/code_types.h"
#include "symbology/core/data_prep.h"
#include "symbology/core/design_state.h"
#include "symbology/core/encoders.h"
#include "symbology/core/glyph_string.h"
#include "symbology/linear/linear_common.h"
#include "symbology/linear/patterns.h"
#include "symbology/linear/retail_layouts.h"

namespace ludmark {

namespace {

constexpr std::int64_t kRowUnit = 3527;  // one glyph row: ten points at 100 %

// Glyphs of one digit.  Values below 128 are space glyphs; kT is the
// three-module bar (254, or 202 + BW when bars are narrowed); every other
// value is a bar glyph base that takes the bar-width step.  Element widths
// are the number sets A, B and C of ISO/IEC 15420; digits 1, 2, 7 and 8 use
// the glyphs 30 µm off the whole module that the standard's printing
// tolerances favour for those digits.
constexpr unsigned char kT = 202;
using DigitGlyphs = unsigned char[4];

constexpr DigitGlyphs kSetA[10] = {
    {'=', 196, ';', 190}, {'+', 220, '+', 214}, {'+', 214, '+', 220}, {';', 208, ';', 190},
    {';', 190, '=', 196}, {';', 196, '=', 190}, {';', 190, ';', 208}, {'.', 232, '.', 227},
    {'.', 227, '.', 232}, {'=', 190, ';', 196},
};
constexpr DigitGlyphs kSetB[10] = {
    {';', 190, ':', kT},  {'.', 227, '*', 227}, {'*', 227, '.', 227}, {';', 190, '?', 190},
    {':', kT, ';', 190},  {';', kT, ':', 190},  {'?', 190, ';', 190}, {'+', 214, ',', 214},
    {',', 214, '+', 214}, {':', 190, ';', kT},
};
constexpr DigitGlyphs kSetC[10] = {
    {kT, ':', 190, ';'},  {227, '*', 227, '.'}, {227, '.', 227, '*'}, {190, '?', 190, ';'},
    {190, ';', kT, ':'},  {190, ':', kT, ';'},  {190, ';', 190, '?'}, {214, ',', 214, '+'},
    {214, '+', 214, ','}, {kT, ';', 190, ':'},
};

// Number sets of the left half by the leading digit and of the add-ons.
constexpr const auto& kEan13Parity = patterns::kEan13Parity;
constexpr const auto& kAddOn5Parity = patterns::kAddOn5Parity;
constexpr const auto& kAddOn2Parity = patterns::kAddOn2Parity;

void put(unsigned char g) {
    glyphPut(g);
}
void bar(int base) {
    glyphPut(static_cast<unsigned char>(base + ds.BW));
}
void putN(unsigned char g, int n) {
    for (int k = 0; k < n; ++k) glyphPut(g);
}

void putDigitGlyphs(const DigitGlyphs& d) {
    for (unsigned char g : d) {
        if (g < 128)
            put(g);
        else if (g == kT)
            put(ds.BW == 0 ? 254 : static_cast<unsigned char>(202 + ds.BW));
        else
            bar(g);
    }
}

// Character i of a text buffer, 0 when i lies outside it.
int charAt(const char* text, std::size_t cap, std::int32_t i) {
    if (i < 0 || static_cast<std::size_t>(i) >= cap) return 0;
    return static_cast<unsigned char>(text[i]);
}

int digitSource(std::int32_t i) {
    return gSymbol.nu == 1 ? charAt(ds.chAddCode, kAddCodeSize, i) : charAt(ds.chMainCode, kMainCodeSize, i);
}

int digitValue(int c) {
    return isDigit(c) ? c - '0' : 0;
}

void putInSet(char set, std::int32_t i) {
    if (set == 'B')
        setB(i);
    else
        setA(i);
}

void guard() {
    bar(190);
    put(';');
    bar(190);
}

// Add-on start guard: bar 1, space 1, a two-module bar written as two glyphs
// of which only the last takes the bar-width step.
void addOnStart() {
    bar(190);
    put(';');
    put(190);
    bar(190);
}

// A character that is no digit would leave a gap in the bars: an unreadable
// symbol.  Such data is refused before anything is written.
bool digitsOnly(std::string_view name, std::int64_t count) {
    if (count < 0 || ds.len1 < count) count = ds.len1 < 0 ? 0 : ds.len1;
    if (!allDigits(std::string_view(ds.chMainCode, static_cast<std::size_t>(count)))) {
        showText(std::string(name) + " takes digits only.");
        return false;
    }
    return addOnDigitsOnly();
}

// An add-on symbol: its start guard, then each digit in its number set
// after a delineator (one space, one bar), then the light margin.
void addOnSymbol(std::string_view sets) {
    gSymbol.nu = 1;
    addOnStart();
    for (std::size_t k = 0; k < sets.size(); ++k) {
        if (k > 0) {
            put(';');
            bar(190);
        }
        putInSet(sets[k], static_cast<std::int32_t>(k));
    }
    put('=');
    put('?');
}

}  // namespace

void setA(std::int32_t i) {
    const int c = digitSource(i);
    if (isDigit(c)) putDigitGlyphs(kSetA[c - '0']);
}

void setB(std::int32_t i) {
    const int c = digitSource(i);
    if (isDigit(c)) putDigitGlyphs(kSetB[c - '0']);
}

void setC(std::int32_t i) {
    const int c = charAt(ds.chMainCode, kMainCodeSize, i);
    if (isDigit(c)) putDigitGlyphs(kSetC[c - '0']);
}

void Ea13Par(std::int32_t i) {
    if (i < 1 || i > 6) return;
    const int lead = digitValue(static_cast<unsigned char>(ds.chMainCode[0]));
    putInSet(kEan13Parity[lead][static_cast<std::size_t>(i - 1)], i);
}

void CalcAdd2() {
    const int v = 10 * digitValue(charAt(ds.chAddCode, kAddCodeSize, 0)) +
                  digitValue(charAt(ds.chAddCode, kAddCodeSize, 1));
    const std::string_view sets = kAddOn2Parity[v % 4];
    addOnSymbol(sets);
}

void CalcAdd5() {
    int d[5];
    for (std::int32_t k = 0; k < 5; ++k) d[k] = digitValue(charAt(ds.chAddCode, kAddCodeSize, k));
    const int c = (3 * (d[0] + d[2] + d[4]) + 9 * (d[1] + d[3])) % 10;
    const std::string_view sets = kAddOn5Parity[c];
    addOnSymbol(sets);
}

void EAN() {
    calcheck();
    put('?');
    put('=');
    putN(';', 4);
    guard();
    for (std::int32_t i = 0; i <= 6; ++i) Ea13Par(i);
    put(';');
    const std::int64_t centre = gSymbol.cu_len;
    bar(190);
    put(';');
    bar(190);
    put(';');
    for (std::int32_t i = 7; i <= 12; ++i) setC(i);
    guard();
    put('?');
    put('=');
    // UPC-A prints its check digit right of the bars: room for it.
    const bool ndcGrouped =
        ds.variation1 == UpcAVariation::kNdc532 || ds.variation1 == UpcAVariation::kNdc442;
    if (ds.code == CodeType::kUpcA && !ndcGrouped && ds.len2 == 0) putN(';', 3);
    if (ds.len2 == 2) {
        if (ds.variation1 < kAddOnTextBelowFrom) Vector3();
        CalcAdd2();
    } else if (ds.len2 == 5) {
        if (ds.variation1 < kAddOnTextBelowFrom) Vector3();
        CalcAdd5();
    }
    gSymbol.gcent = gSymbol.cu_len - centre;
}

int EAN13() {
    if (!digitsOnly("EAN 13", 12)) return 1;
    EAN();
    Vector2(kRowUnit);
    if (ds.human == 1) {
        const bool ean13 = ds.code == CodeType::kEan13;
        const std::int32_t v = ds.variation1;
        if (ean13 && v == Ean13Variation::kPhilipMorris)
            Humans23();
        else if (ean13 && (v == Ean13Variation::kZerana || v == Ean13Variation::kCadw))
            Humans222();
        else
            Humans2();
    }
    return 0;
}

int EAN8() {
    if (ds.code == CodeType::kEan8 && ds.variation1 == Ean8Variation::kWhs6) {
        AddLeadZero();
        AddLeadZero();
    }
    ds.len1 = 7;
    ds.len11 = 7;
    ds.len2 = 0;
    ds.len22 = 0;
    if (!digitsOnly("EAN 8", 7)) return 1;
    ds.chMainCode[7] = 0;
    calcheck();

    const bool wickes = ds.code == CodeType::kEan8 && ds.variation1 == Ean8Variation::kWickes;
    const bool ms7 = ds.code == CodeType::kMs7;
    put('?');
    put('=');
    if (ms7) putN(';', 3);
    if (wickes) put('?');
    guard();
    for (std::int32_t i = 0; i <= 3; ++i) setA(i);
    put(';');
    const std::int64_t centre = gSymbol.cu_len;
    bar(190);
    put(';');
    bar(190);
    put(';');
    for (std::int32_t i = 4; i <= 7; ++i) setC(i);
    guard();
    if (ms7 || wickes) putN(';', 3);
    put('?');
    put('=');
    if (wickes) putN('?', 2);
    gSymbol.gcent = gSymbol.cu_len - centre;
    Vector2(kRowUnit);
    if (ds.human == 1) Humans3();
    return 0;
}

}  // namespace ludmark
