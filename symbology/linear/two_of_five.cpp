#include "symbology/linear/two_of_five.h"

#include <algorithm>
#include <string_view>

#include "shell/text_buffer.h"
#include "shell/toolbox.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"
#include "symbology/core/encoders.h"
#include "symbology/core/glyph_string.h"
#include "symbology/linear/human_line.h"
#include "symbology/linear/itf.h"
#include "symbology/linear/linear_common.h"

namespace ludmark {

namespace {

constexpr std::int64_t kMainCap = static_cast<std::int64_t>(kMainCodeSize) - 1;
constexpr unsigned char kNarrowSpace = 128;
constexpr unsigned char kWideSpace = 129;

// The wide elements are always 2.5 times the narrow ones.
void narrowBar() {
    glyphPut(static_cast<unsigned char>(130 + ds.BW));
}
void wideBar() {
    glyphPut(static_cast<unsigned char>(140 + ds.BW));
}
void element(char e) {
    e == 'W' ? wideBar() : narrowBar();
}

// Bars given as 'W'/'N', each followed by a narrow space.
void barsWithGaps(std::string_view bars) {
    for (char e : bars) {
        element(e);
        glyphPut(kNarrowSpace);
    }
}

int charAt(std::int64_t pos) {
    if (pos < 0 || pos >= kMainCap) return 0;
    return static_cast<unsigned char>(ds.chMainCode[pos]);
}

// Digits and the start/stop characters '-' and '*' are what the code draws;
// any other character would vanish from the bars and the symbol would read
// as other data, so it is refused.
bool drawable() {
    const std::int64_t n = std::clamp<std::int64_t>(ds.len1, 0, kMainCap);
    const std::string_view text(ds.chMainCode, static_cast<std::size_t>(n));
    if (std::all_of(text.begin(), text.end(),
                    [](char c) { return isDigit(static_cast<unsigned char>(c)) || c == '-' || c == '*'; }))
        return true;
    showText("2 of 5 takes digits only.");
    return false;
}

}  // namespace

int Cod25(std::int64_t pos) {
    const int c = charAt(pos);
    if (isDigit(c))
        barsWithGaps(kTwoOfFiveDigits[c - '0']);
    else if (c == '-')
        barsWithGaps("WWN");
    else if (c == '*')
        barsWithGaps("WNW");
    return 0;
}

int Cod25M(std::int64_t pos) {
    const int c = charAt(pos);
    if (!isDigit(c)) return 0;
    const std::string_view e = kTwoOfFiveDigits[c - '0'];
    for (std::size_t k = 0; k < e.size(); ++k) {
        if (k % 2 == 0)
            element(e[k]);
        else
            glyphPut(e[k] == 'W' ? kWideSpace : kNarrowSpace);
    }
    glyphPut(kNarrowSpace);
    return 0;
}

int C2of5() {
    if (!drawable()) return 1;
    const std::int32_t v = ds.variation1;
    switch (v) {
        case TwoOfFiveVariation::kA:
            barsWithGaps("WWN");
            break;
        case TwoOfFiveVariation::kB:
            narrowBar();
            glyphPut(kNarrowSpace);
            narrowBar();
            glyphPut(kNarrowSpace);
            break;
        case TwoOfFiveVariation::kMatrix:
            barsWithGaps("WNN");
            break;
        default:
            break;  // a stored variation outside 0..2: digits only
    }
    for (std::int64_t i = 0; i < ds.len1 && i < kMainCap; ++i) {
        if (v == TwoOfFiveVariation::kMatrix)
            Cod25M(i);
        else
            Cod25(i);
    }
    switch (v) {
        case TwoOfFiveVariation::kA:
            barsWithGaps("WNW");
            break;
        case TwoOfFiveVariation::kB:
            wideBar();
            glyphPut(kNarrowSpace);
            narrowBar();
            break;
        case TwoOfFiveVariation::kMatrix:
            wideBar();
            glyphPut(kNarrowSpace);
            narrowBar();
            glyphPut(kNarrowSpace);
            narrowBar();
            break;
        default:
            break;
    }
    if (!rowFits("2 of 5")) return 1;
    Vector(3527);
    if (ds.human == 1) Humans1();
    return 0;
}

}  // namespace ludmark
