#include "symbology/linear/code93.h"

#include <string_view>

#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "symbology/core/encoders.h"
#include "symbology/core/glyph_string.h"
#include "symbology/linear/human_line.h"
#include "symbology/linear/linear_common.h"

namespace ludmark {
namespace {

// The 43 characters that stand for themselves, in value order.
constexpr std::string_view kCode93Set = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
// How the four shift characters ($) (%) (/) (+), values 43 to 46, are held in the text.
constexpr unsigned char kShiftBytes[4] = {162, 176, 214, 173};

// Element widths in modules, bar first, by value (AIM USS Code 93 character table).
constexpr const char* kPatterns[47] = {
    "131112", "111213", "111312", "111411", "121113", "121212", "121311", "111114", "131211", "141111",
    "211113", "211212", "211311", "221112", "221211", "231111", "112113", "112212", "112311", "122112",
    "132111", "111123", "111222", "111321", "121122", "131121", "212112", "212211", "211122", "211221",
    "221121", "222111", "112122", "112221", "122121", "123111", "121131", "311112", "311211", "321111",
    "112131", "113121", "211131", "121221", "312111", "311121", "122211"};
constexpr const char* kStart = "111141";
constexpr const char* kStop = "1111411";

int code93Value(unsigned char c) {
    for (int k = 0; k < 4; ++k)
        if (c == kShiftBytes[k]) return 43 + k;
    const auto pos = kCode93Set.find(static_cast<char>(c));
    return pos == std::string_view::npos || c == 0 ? -1 : static_cast<int>(pos);
}

void make2(GlyphWriter& out, const char* widths) {
    unsigned char pattern[kTextSize];
    pstrSet(pattern, widths);
    out.Maker2(pattern);
}

}  // namespace

int Check93(int largestWeight) {
    if (largestWeight < 1) largestWeight = 1;
    const std::string_view text = textOf(ds.chMainCode);
    long long sum = 0;
    int weight = 0;
    for (std::size_t i = text.size(); i-- > 0;) {
        weight = weight % largestWeight + 1;
        const int v = code93Value(static_cast<unsigned char>(text[i]));
        sum += static_cast<long long>(weight) * (v >= 0 ? v : static_cast<unsigned char>(text[i]));
    }
    const int value = static_cast<int>(sum % 47);
    const char check[2] = {static_cast<char>(value >= 43 ? kShiftBytes[value - 43]
                                                         : static_cast<unsigned char>(kCode93Set[value])),
                           0};
    if (appendText(ds.chMainCode, check)) ++ds.len1;
    return 0;
}

int Code93(GlyphWriter& out, std::int64_t i) {
    if (i < 0 || i >= static_cast<std::int64_t>(kMainCodeSize)) return 0;
    const auto c = static_cast<unsigned char>(ds.chMainCode[i]);
    if (c == '*') {
        make2(out, kStart);
        return 0;
    }
    const int v = code93Value(c);
    if (v >= 0) make2(out, kPatterns[v]);
    return 0;
}

int NinetyThree(GlyphWriter& out, BuildResult& result) {
    const std::int64_t n = mainCodeLength();
    // Only the 43 plain characters are typed; '*' would draw a start/stop
    // character inside the symbol and the shift bytes belong to the checks.
    const std::string_view text(ds.chMainCode, static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int v = code93Value(static_cast<unsigned char>(text[i]));
        if (v < 0 || v >= 43) return refuseCharacter(out, result, "Code 93", text, i);
    }
    out.PadEnd(8);
    // The two check characters C and K belong to every Code 93 symbol (no
    // reader takes one without them), "Code 93 NC" too.
    Check93(20);
    Check93(15);
    make2(out, kStart);
    for (std::int64_t i = 0; i < ds.len1; ++i) Code93(out, i);
    make2(out, kStop);
    out.PadEnd(8);
    if (!rowFits(out, result, "Code 93")) return 1;
    out.Vector(3527);
    ds.len1 -= 2;
    if (ds.human == 1) Humans1(out);
    return 0;
}

}  // namespace ludmark
