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

void put(GlyphWriter& out, unsigned char g) {
    out.put(g);
}
void bar(GlyphWriter& out, int base) {
    out.put(static_cast<unsigned char>(base + ds.BW));
}
void putN(GlyphWriter& out, unsigned char g, int n) {
    for (int k = 0; k < n; ++k) out.put(g);
}

void putDigitGlyphs(GlyphWriter& out, const DigitGlyphs& d) {
    for (unsigned char g : d) {
        if (g < 128)
            put(out, g);
        else if (g == kT)
            put(out, ds.BW == 0 ? 254 : static_cast<unsigned char>(202 + ds.BW));
        else
            bar(out, g);
    }
}

// Character i of a text buffer, 0 when i lies outside it.
int charAt(const char* text, std::size_t cap, std::int32_t i) {
    if (i < 0 || static_cast<std::size_t>(i) >= cap) return 0;
    return static_cast<unsigned char>(text[i]);
}

int digitSource(GlyphWriter& out, std::int32_t i) {
    return out.symbol().nu == 1 ? charAt(ds.chAddCode, kAddCodeSize, i)
                                : charAt(ds.chMainCode, kMainCodeSize, i);
}

int digitValue(int c) {
    return isDigit(c) ? c - '0' : 0;
}

void putInSet(GlyphWriter& out, char set, std::int32_t i) {
    if (set == 'B')
        setB(out, i);
    else
        setA(out, i);
}

void guard(GlyphWriter& out) {
    bar(out, 190);
    put(out, ';');
    bar(out, 190);
}

// The centre guard, light-dark-light-dark-light; answers where its first bar
// stands in the symbol.
std::int64_t centreGuard(GlyphWriter& out) {
    put(out, ';');
    const std::int64_t centre = out.symbol().cu_len;
    bar(out, 190);
    put(out, ';');
    bar(out, 190);
    put(out, ';');
    return centre;
}

// Add-on start guard: bar 1, space 1, a two-module bar written as two glyphs
// of which only the last takes the bar-width step.
void addOnStart(GlyphWriter& out) {
    bar(out, 190);
    put(out, ';');
    put(out, 190);
    bar(out, 190);
}

// A character that is no digit would leave a gap in the bars: an unreadable
// symbol.  Such data is refused before anything is written.
bool digitsOnly(BuildResult& result, std::string_view name, std::int64_t count) {
    if (count < 0 || ds.len1 < count) count = ds.len1 < 0 ? 0 : ds.len1;
    if (!allDigits(std::string_view(ds.chMainCode, static_cast<std::size_t>(count)))) {
        result.refuse(
            digitsOnlyRefusal(name, std::string_view(ds.chMainCode, static_cast<std::size_t>(count))));
        return false;
    }
    return addOnDigitsOnly(result, name);
}

// An add-on symbol: its start guard, then each digit in its number set
// after a delineator (one space, one bar), then the light margin.
void addOnSymbol(GlyphWriter& out, std::string_view sets) {
    out.symbol().nu = 1;
    addOnStart(out);
    for (std::size_t k = 0; k < sets.size(); ++k) {
        if (k > 0) {
            put(out, ';');
            bar(out, 190);
        }
        putInSet(out, sets[k], static_cast<std::int32_t>(k));
    }
    put(out, '=');
    put(out, '?');
}

}  // namespace

void setA(GlyphWriter& out, std::int32_t i) {
    const int c = digitSource(out, i);
    if (isDigit(c)) putDigitGlyphs(out, kSetA[c - '0']);
}

void setB(GlyphWriter& out, std::int32_t i) {
    const int c = digitSource(out, i);
    if (isDigit(c)) putDigitGlyphs(out, kSetB[c - '0']);
}

void setC(GlyphWriter& out, std::int32_t i) {
    const int c = charAt(ds.chMainCode, kMainCodeSize, i);
    if (isDigit(c)) putDigitGlyphs(out, kSetC[c - '0']);
}

void Ea13Par(GlyphWriter& out, std::int32_t i) {
    if (i < 1 || i > 6) return;
    const int lead = digitValue(static_cast<unsigned char>(ds.chMainCode[0]));
    putInSet(out, kEan13Parity[lead][static_cast<std::size_t>(i - 1)], i);
}

void CalcAdd2(GlyphWriter& out) {
    const int v = 10 * digitValue(charAt(ds.chAddCode, kAddCodeSize, 0)) +
                  digitValue(charAt(ds.chAddCode, kAddCodeSize, 1));
    const std::string_view sets = kAddOn2Parity[v % 4];
    addOnSymbol(out, sets);
}

void CalcAdd5(GlyphWriter& out) {
    int d[5];
    for (std::int32_t k = 0; k < 5; ++k) d[k] = digitValue(charAt(ds.chAddCode, kAddCodeSize, k));
    const int c = (3 * (d[0] + d[2] + d[4]) + 9 * (d[1] + d[3])) % 10;
    const std::string_view sets = kAddOn5Parity[c];
    addOnSymbol(out, sets);
}

void EAN(GlyphWriter& out) {
    calcheck();
    put(out, '?');
    put(out, '=');
    putN(out, ';', 4);
    guard(out);
    for (std::int32_t i = 0; i <= 6; ++i) Ea13Par(out, i);
    const std::int64_t centre = centreGuard(out);
    for (std::int32_t i = 7; i <= 12; ++i) setC(out, i);
    guard(out);
    put(out, '?');
    put(out, '=');
    // UPC-A prints its check digit right of the bars: room for it.
    const bool ndcGrouped =
        ds.variation1 == UpcAVariation::kNdc532 || ds.variation1 == UpcAVariation::kNdc442;
    if (ds.code == CodeType::kUpcA && !ndcGrouped && ds.len2 == 0) putN(out, ';', 3);
    if (ds.len2 == 2) {
        if (ds.variation1 < kAddOnTextBelowFrom) out.Vector3();
        CalcAdd2(out);
    } else if (ds.len2 == 5) {
        if (ds.variation1 < kAddOnTextBelowFrom) out.Vector3();
        CalcAdd5(out);
    }
    out.symbol().gcent = out.symbol().cu_len - centre;
}

int EAN13(GlyphWriter& out, BuildResult& result) {
    if (!digitsOnly(result, "EAN 13", 12)) return 1;
    EAN(out);
    out.Vector2(kRowUnit);
    if (ds.human == 1) {
        const bool ean13 = ds.code == CodeType::kEan13;
        const std::int32_t v = ds.variation1;
        if (ean13 && v == Ean13Variation::kPhilipMorris)
            Humans23(out);
        else if (ean13 && (v == Ean13Variation::kZerana || v == Ean13Variation::kCadw))
            Humans222(out);
        else
            Humans2(out);
    }
    return 0;
}

int EAN8(GlyphWriter& given, BuildResult& result) {
    if (ds.code == CodeType::kEan8 && ds.variation1 == Ean8Variation::kWhs6) {
        AddLeadZero();
        AddLeadZero();
    }
    ds.len1 = 7;
    ds.len11 = 7;
    ds.len2 = 0;
    ds.len22 = 0;
    // EAN-8 has no add-on: its rows are repeated as such.
    GlyphDesign design = given.design();
    design.len2 = 0;
    GlyphWriter out(given.symbol(), design);
    if (!digitsOnly(result, "EAN 8", 7)) return 1;
    ds.chMainCode[7] = 0;
    calcheck();

    const bool wickes = ds.code == CodeType::kEan8 && ds.variation1 == Ean8Variation::kWickes;
    const bool ms7 = ds.code == CodeType::kMs7;
    put(out, '?');
    put(out, '=');
    if (ms7) putN(out, ';', 3);
    if (wickes) put(out, '?');
    guard(out);
    for (std::int32_t i = 0; i <= 3; ++i) setA(out, i);
    const std::int64_t centre = centreGuard(out);
    for (std::int32_t i = 4; i <= 7; ++i) setC(out, i);
    guard(out);
    if (ms7 || wickes) putN(out, ';', 3);
    put(out, '?');
    put(out, '=');
    if (wickes) putN(out, '?', 2);
    out.symbol().gcent = out.symbol().cu_len - centre;
    out.Vector2(kRowUnit);
    if (ds.human == 1) Humans3(out);
    return 0;
}

}  // namespace ludmark
