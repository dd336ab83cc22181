#include "symbology/linear/pharmacode.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/diagnostics.h"
#include "platform/utf8.h"
#include "shell/text_buffer.h"
#include "shell/toolbox.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"
#include "symbology/core/glyph_string.h"
#include "symbology/linear/human_line.h"
#include "symbology/linear/linear_common.h"

namespace ludmark {

namespace {

constexpr std::int64_t kRowUnit = 7055;  // µm of one repeated row at 100 %
constexpr int kTopPlace = 22;            // Laetus places 22 .. 0
constexpr std::int64_t kSickMaxWeight = 16384;
constexpr long long kSickMax = 2 * kSickMaxWeight - 1;  // fifteen wide bars

unsigned char bw(int base) {
    return static_cast<unsigned char>(base + ds.BW);
}

// Standard and bar-input: 1 mm narrow, 3 mm wide, 2 mm spaces.
void wideBar(GlyphWriter& out) {
    out.put(184);
    out.put(184);
    out.put(bw(184));
}
void narrowBar(GlyphWriter& out) {
    out.put(bw(184));
}

void laetusBar(GlyphWriter& out, bool wide) {
    if (ds.variation1 == LaetusVariation::kMini) {  // 0.35 mm narrow, 1 mm wide, 0.65 mm spaces
        out.put(bw(wide ? 202 : 190));
        out.put(':');
        return;
    }
    if (wide)
        wideBar(out);
    else
        narrowBar(out);
    out.put('|');
}

std::string_view mainView() {
    return std::string_view(
        ds.chMainCode, static_cast<std::size_t>(std::clamp<std::int64_t>(ds.len1, 0, kMainCodeSize - 1)));
}

// A decimal number of up to 19 digits; false for anything else.
bool readNumber(std::string_view text, std::uint64_t& value) {
    if (text.empty() || text.size() > 19) return false;
    value = 0;
    for (char c : text) {
        if (!isDigit(static_cast<unsigned char>(c))) return false;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return true;
}

// On a strongly cyan or magenta background printed through, the last space
// before the final bar is widened so the reader still finds the last bar.
void widenLastGap(GlyphWriter& out) {
    GlyphSymbol& symbol = out.symbol();
    std::int64_t lastBar = -1;
    for (std::int64_t i = symbol.cu_len - 1; i >= 0; --i) {
        if (out.width(symbol.chNum[i]) > 0 && out.width(symbol.chNum[i]) != 111) {
            lastBar = i;
            break;
        }
    }
    // Back to the first glyph of that bar, then to the space before it.
    while (lastBar > 0 && out.width(symbol.chNum[lastBar - 1]) > 0 &&
           out.width(symbol.chNum[lastBar - 1]) != 111)
        --lastBar;
    const std::int64_t gap = lastBar - 1;
    if (gap < 0 || out.width(symbol.chNum[gap]) >= 0) return;
    symbol.chNum[gap] = ds.variation1 == LaetusVariation::kStandard ? '/' : '=';
}

}  // namespace

std::int64_t power(std::int64_t base, std::int64_t exponent) {
    std::int64_t r = 1;
    for (std::int64_t k = 0; k < exponent; ++k) r *= base;
    return r;
}

void getLaetus(GlyphWriter& out, std::uint64_t value) {
    for (int k = kTopPlace; k >= 0; --k) {
        const std::uint64_t p = std::uint64_t{1} << k;
        if (value >= 3 * p - 1) {
            laetusBar(out, true);
            value -= 2 * p;
        } else if (value >= 2 * p - 1) {
            laetusBar(out, false);
            value -= p;
        }
    }
}

std::uint64_t pharmacodedecode(std::string_view bars) {
    std::uint64_t value = 0;
    const std::size_t n = std::min<std::size_t>(bars.size(), 62);
    for (std::size_t i = 0; i < n; ++i) {
        const char c = bars[bars.size() - 1 - i];
        value += (c == '0' ? 1ULL : 2ULL) << i;
    }
    return value;
}

int onLaetus(GlyphWriter& out, BuildResult& result) {
    // The first number of the text only; the human-readable line follows it.
    const std::string_view text = mainView();
    const std::size_t end = std::min(text.find(' '), text.size());
    std::size_t cut = end;
    while (cut < text.size() && text[cut] == ' ') ++cut;
    const std::string_view number = text.substr(0, end);

    std::uint64_t value = 0;
    // Values up to 2^24 - 2: the largest that places 22 .. 0 can spell.
    constexpr std::uint64_t kLaetusMax = (std::uint64_t{1} << (kTopPlace + 2)) - 2;
    const std::string name = typeNameAsChosen("Laetus");
    const std::string range = " a number from 1 to " + formatInt(static_cast<long long>(kLaetusMax));
    if (!allDigits(number)) return result.refuse(digitsOnlyRefusal(name, number));
    if (ds.variation1 == LaetusVariation::kBarInput) {
        if (number.empty() || number.size() > 20)
            return result.refuse(name + " takes 1 to 20 bars, not " +
                                 formatInt(static_cast<long long>(number.size())) + ".");
        value = pharmacodedecode(number);
        setMainCode(formatInt(static_cast<long long>(value)));
        ds.len11 = ds.len1;
    } else {
        if (!readNumber(number, value)) return result.refuse(name + " takes" + range + ".");
        ds.len1 = static_cast<std::int64_t>(cut);
    }
    if (value < 1 || value > kLaetusMax)
        return result.refuse(name + " takes" + range + ", not " + formatInt(static_cast<long long>(value)) +
                             ".");
    // A second code is checked before any bar is written: a refused build
    // leaves no first code behind for a reader of the symbol to take as made.
    const std::string_view addOn = std::string_view(
        ds.chAddCode, static_cast<std::size_t>(std::clamp<std::int64_t>(ds.len2, 0, kAddCodeSize - 1)));
    std::uint64_t second = 0;
    if (!addOn.empty() && (!readNumber(addOn, second) || second < 1 || second > kLaetusMax))
        return result.refuse(name + " takes" + range + " as its second code (after the '|'), not \"" +
                             platform::visibleText(addOn) + "\".");
    getLaetus(out, value);
    if (!addOn.empty()) getLaetus(out, second);
    if (ds.transpar_ent == 1 && (ds.cyan22 > 60 || ds.magenta22 > 60)) widenLastGap(out);
    out.Vector(kRowUnit);
    if (ds.human == 1) Humans1(out);
    return 0;
}

int onSick(GlyphWriter& out, BuildResult& result) {
    const std::string saved(mainView());
    std::uint64_t value = 0;
    const std::string name = typeNameAsChosen("SICK");
    const std::string range = " takes a number from 1 to " + formatInt(kSickMax);
    if (!allDigits(saved)) return result.refuse(digitsOnlyRefusal(name, saved));
    if (!readNumber(saved, value)) return result.refuse(name + range + ".");
    if (value < 1 || value > static_cast<std::uint64_t>(kSickMax))
        return result.refuse(name + range + ", not " + formatInt(static_cast<long long>(value)) + ".");
    // The add-on, when it holds a number n, fixes the bar count at n (leading
    // narrow bars); otherwise as many bars as the value needs.
    std::uint64_t bars = 0;
    const std::string_view addOn = std::string_view(
        ds.chAddCode, static_cast<std::size_t>(std::clamp<std::int64_t>(ds.len2, 0, kAddCodeSize - 1)));
    if (!readNumber(addOn, bars)) bars = 0;
    std::int64_t weight = 1;
    if (bars == 0) {
        while (weight * 2 <= static_cast<std::int64_t>(value) && weight < kSickMaxWeight) weight *= 2;
    } else {
        if (bars > 15 || value >= (std::uint64_t{1} << bars))
            return result.refuse("The " + name + " code " + saved + " needs more than " +
                                 formatInt(static_cast<long long>(bars)) + " bars.");
        weight = power(2, static_cast<std::int64_t>(bars) - 1);
    }
    for (; weight > 0; weight /= 2) {
        if (value >= static_cast<std::uint64_t>(weight)) {
            wideBar(out);
            value -= static_cast<std::uint64_t>(weight);
        } else {
            narrowBar(out);
        }
        out.put('|');
    }
    out.Vector(kRowUnit);
    setMainCode(saved);
    if (ds.human == 1) Humans1(out);
    return 0;
}

}  // namespace ludmark
