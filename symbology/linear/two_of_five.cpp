/*
 * Draws a 2 of 5 symbol as a row of bar and space glyphs from the text in ds.chMainCode, which it
 * reads but does not change. C2of5 checks the text, puts the start bars of the chosen variation,
 * calls Cod25 or Cod25M for each character, adds the stop bars and closes the row. In Cod25 only
 * the bars carry data; in Cod25M bars and spaces both do, which makes the symbol shorter.
 */
#include "symbology/linear/two_of_five.h"

#include <algorithm>
#include <string_view>

#include "platform/diagnostics.h"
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
void narrowBar(GlyphWriter& out) {
    // Narrow bars start at glyph 130 and wide ones at 140, so the two ranges stay apart only while
    // ds.BW is 0 to 9.
    out.put(static_cast<unsigned char>(130 + ds.BW));
}
void wideBar(GlyphWriter& out) {
    out.put(static_cast<unsigned char>(140 + ds.BW));
}
void element(GlyphWriter& out, char e) {
    e == 'W' ? wideBar(out) : narrowBar(out);
}

// Bars given as 'W'/'N', each followed by a narrow space.
void barsWithGaps(GlyphWriter& out, std::string_view bars) {
    for (char e : bars) {
        element(out, e);
        out.put(kNarrowSpace);
    }
}

int charAt(std::int64_t pos) {
    // The 0 returned for a position outside the buffer matches no drawable character, so Cod25 and
    // Cod25M then add nothing.
    if (pos < 0 || pos >= kMainCap) return 0;
    return static_cast<unsigned char>(ds.chMainCode[pos]);
}

// Digits and the start/stop characters '-' and '*' are what the code draws;
// any other character would vanish from the bars and the symbol would read
// as other data, so it is refused.
bool drawable(BuildResult& result) {
    const std::int64_t n = std::clamp<std::int64_t>(ds.len1, 0, kMainCap);
    const std::string_view text(ds.chMainCode, static_cast<std::size_t>(n));
    // Empty text passes this test; the symbol is then just start and stop.
    if (std::all_of(text.begin(), text.end(),
                    [](char c) { return isDigit(static_cast<unsigned char>(c)) || c == '-' || c == '*'; }))
        return true;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!isDigit(static_cast<unsigned char>(text[i])) && text[i] != '-' && text[i] != '*') {
            result.refuse(typeNameAsChosen("2 of 5") +
                          " takes digits only: " + platform::quotedCharacterAt(text, i) + " is not one.");
            break;
        }
    return false;
}

}  // namespace

int Cod25(GlyphWriter& out, std::int64_t pos) {
    const int c = charAt(pos);
    // '-' and '*' draw the same bars as the start and the stop of variation kA.
    if (isDigit(c))
        barsWithGaps(out, kTwoOfFiveDigits[c - '0']);
    else if (c == '-')
        barsWithGaps(out, "WWN");
    else if (c == '*')
        barsWithGaps(out, "WNW");
    return 0;
}

int Cod25M(GlyphWriter& out, std::int64_t pos) {
    const int c = charAt(pos);
    if (!isDigit(c)) return 0;
    const std::string_view e = kTwoOfFiveDigits[c - '0'];
    for (std::size_t k = 0; k < e.size(); ++k) {
        // Elements alternate bar and space from the first on: "WNNNW" becomes wide bar, narrow
        // space, narrow bar, narrow space, wide bar.
        if (k % 2 == 0)
            element(out, e[k]);
        else
            out.put(e[k] == 'W' ? kWideSpace : kNarrowSpace);
    }
    // An odd number of elements ends on a bar, so this space keeps it from merging with the next
    // character's first bar.
    out.put(kNarrowSpace);
    return 0;
}

int C2of5(GlyphWriter& out, BuildResult& result) {
    // Checking before the first glyph means refused text leaves the symbol untouched.
    if (!drawable(result)) return 1;
    const std::int32_t v = ds.variation1;
    switch (v) {
        case TwoOfFiveVariation::kA:
            barsWithGaps(out, "WWN");
            break;
        case TwoOfFiveVariation::kB:
            narrowBar(out);
            out.put(kNarrowSpace);
            narrowBar(out);
            out.put(kNarrowSpace);
            break;
        case TwoOfFiveVariation::kMatrix:
            barsWithGaps(out, "WNN");
            break;
        default:
            break;  // a stored variation outside 0..2: digits only
    }
    // The bound matches the clamp in drawable, so no character is drawn that was not checked.
    for (std::int64_t i = 0; i < ds.len1 && i < kMainCap; ++i) {
        if (v == TwoOfFiveVariation::kMatrix)
            Cod25M(out, i);
        else
            Cod25(out, i);
    }
    switch (v) {
        case TwoOfFiveVariation::kA:
            barsWithGaps(out, "WNW");
            break;
        case TwoOfFiveVariation::kB:
            // Put element by element because barsWithGaps would add a space after the last bar;
            // here the stop ends on the bar itself.
            wideBar(out);
            out.put(kNarrowSpace);
            narrowBar(out);
            break;
        case TwoOfFiveVariation::kMatrix:
            wideBar(out);
            out.put(kNarrowSpace);
            narrowBar(out);
            out.put(kNarrowSpace);
            narrowBar(out);
            break;
        default:
            break;
    }
    // The row is measured once the stop bars are in, and a row that does not fit ends the build
    // before Vector and the human line.
    if (!rowFits(out, result, "2 of 5")) return 1;
    out.Vector(3527);
    if (ds.human == 1) Humans1(out);
    return 0;
}

}  // namespace ludmark
