#include "symbology/linear/msi_plessey.h"

#include <string>
#include <string_view>

#include "platform/diagnostics.h"
#include "shell/text_buffer.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"
#include "symbology/core/encoders.h"
#include "symbology/core/glyph_string.h"
#include "symbology/linear/human_line.h"
#include "symbology/linear/linear_common.h"

namespace ludmark {
namespace {

// Value of a hexadecimal data character, -1 for any other byte.
int hexValue(unsigned char c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The data of both codes: digits and the capitals A to F.  An MSI check digit
// is defined for digits only, so letters are refused when one is to be added.
int checkBitCodeData(GlyphWriter& out, BuildResult& result, std::string_view codeName, std::int64_t n,
                     bool digitsOnly) {
    const std::string_view text(ds.chMainCode, static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (hexValue(c) < 0) return refuseCharacter(out, result, codeName, text, i);
        if (digitsOnly && !isDigit(c))
            return refuseData(out, result,
                              typeNameAsChosen(codeName) + " adds its check digit to digits only: " +
                                  platform::quotedCharacterAt(text, i) + " is not one.");
    }
    return 0;
}

// Plessey's closing pattern: wide bar with wide space, a 0 bit, narrow bar
// with narrow space, two 1 bits.
void plesseyStop(GlyphWriter& out) {
    out.put(static_cast<unsigned char>(140 + ds.BW));
    out.put(129);
    zer(out);
    out.put(static_cast<unsigned char>(130 + ds.BW));
    out.put(128);
    onT(out);
    onT(out);
}

}  // namespace

int zer(GlyphWriter& out) {
    out.put(static_cast<unsigned char>(130 + ds.BW));
    out.put(129);
    return 0;
}

int onT(GlyphWriter& out) {
    out.put(static_cast<unsigned char>(140 + ds.BW));
    out.put(128);
    return 0;
}

int MSICheckMod10(std::span<char> text) {
    const std::string_view t = textOf(text);
    // Doubling the number formed by the odd positions (from the right) and
    // adding its digits is the same as adding the digit sums of each doubled
    // digit, so numbers of any length need no big arithmetic.
    int sum = 0;
    int position = 0;
    for (std::size_t i = t.size(); i-- > 0;) {
        const auto c = static_cast<unsigned char>(t[i]);
        if (!isDigit(c)) continue;
        const int v = c - '0';
        ++position;
        if (position % 2 == 1) {
            const int twice = 2 * v;
            sum += twice / 10 + twice % 10;
        } else {
            sum += v;
        }
    }
    const char digit[2] = {static_cast<char>('0' + (10 - sum % 10) % 10), 0};
    if (appendText(text, digit)) {
        ++ds.len1;
        ++ds.len11;
    }
    return 0;
}

int generateCRCCheck(std::span<char> text) {
    // CRC with x^8 + x^7 + x^6 + x^5 + x^3 + 1 over the data bits (least
    // significant first) followed by eight zero bits; computed bit by bit, so
    // there is no length limit.
    constexpr unsigned kPoly = 0x1E9;
    unsigned reg = 0;
    auto feed = [&reg](unsigned bit) {
        reg = (reg << 1) | bit;
        if (reg & 0x100) reg ^= kPoly;
    };
    for (char ch : textOf(text)) {
        const int v = hexValue(static_cast<unsigned char>(ch));
        if (v < 0) continue;
        for (int k = 0; k < 4; ++k) feed((static_cast<unsigned>(v) >> k) & 1U);
    }
    for (int k = 0; k < 8; ++k) feed(0);
    // The eight remainder bits from the high end, four to a character whose
    // first bit is its least significant.
    static constexpr char kHex[] = "0123456789ABCDEF";
    char out[3] = {0, 0, 0};
    for (int g = 0; g < 2; ++g) {
        unsigned v = 0;
        for (int b = 0; b < 4; ++b) {
            const unsigned bit = (reg >> (7 - (4 * g + b))) & 1U;
            v |= bit << b;
        }
        out[g] = kHex[v];
    }
    if (appendText(text, out)) {
        ds.len1 += 2;
        ds.len11 += 2;
    }
    return 0;
}

int MSI(GlyphWriter& out, BuildResult& result) {
    const std::int64_t n = mainCodeLength();
    if (checkBitCodeData(out, result, "MSI", n, ds.nCheck == 0) != 0) return 1;
    if (ds.nCheck == 0) {
        MSICheckMod10(ds.chMainCode);
        if (ds.variation1 == MsiVariation::kBelgian || ds.variation1 == MsiVariation::kMod1010)
            MSICheckMod10(ds.chMainCode);
    }
    onT(out);
    for (std::int64_t i = 0; i < ds.len1; ++i) {
        const int v = hexValue(static_cast<unsigned char>(ds.chMainCode[i]));
        if (v < 0) continue;
        for (int k = 3; k >= 0; --k) ((v >> k) & 1) ? onT(out) : zer(out);
    }
    zer(out);
    zer(out);
    if (!rowFits(out, result, "MSI")) return 1;
    out.Vector(3527);
    if (ds.nCheck == 0) {
        --ds.len1;
        --ds.len11;
    }
    if (ds.human == 1) Humans1(out);
    return 0;
}

int Plessey(GlyphWriter& out, BuildResult& result) {
    const std::int64_t n = mainCodeLength();
    if (checkBitCodeData(out, result, "Plessey", n, false) != 0) return 1;
    if (ds.nCheck == 0) generateCRCCheck(ds.chMainCode);
    onT(out);
    onT(out);
    zer(out);
    onT(out);
    for (std::int64_t i = 0; i < ds.len1; ++i) {
        const int v = hexValue(static_cast<unsigned char>(ds.chMainCode[i]));
        if (v < 0) continue;
        for (int k = 0; k < 4; ++k) ((v >> k) & 1) ? onT(out) : zer(out);
    }
    plesseyStop(out);
    if (!rowFits(out, result, "Plessey")) return 1;
    out.Vector(3527);
    if (ds.nCheck == 0) {
        ds.len1 -= 2;
        ds.len11 -= 2;
    }
    if (ds.human == 1) Humans1(out);
    return 0;
}

}  // namespace ludmark
