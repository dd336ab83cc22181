/*
 * Draws the typed text as a Code 11 row, adding no start, stop or check character. Code11() checks
 * every character before Cod11() draws the first, then checks that the row fits before finishing
 * it.
 */
#include "symbology/linear/code11.h"

#include <string_view>

#include "symbology/core/design_state.h"
#include "symbology/core/encoders.h"
#include "symbology/core/glyph_string.h"
#include "symbology/linear/human_line.h"
#include "symbology/linear/linear_common.h"

namespace ludmark {
namespace {

// Five elements (bar, space, bar, space, bar), '1' wide (USS Code 11).
constexpr std::string_view kCode11Chars = "0123456789-*";
// Indexed by the position in kCode11Chars, so both lists must keep the same order: '-' is entry
// 10, '*' entry 11.
constexpr const char* kCode11Patterns[] = {"00001", "10001", "01001", "11000", "00101", "10100",
                                           "01100", "00011", "10010", "10000", "00100", "00110"};

const char* code11Pattern(unsigned char c) {
    const auto pos = kCode11Chars.find(static_cast<char>(c));
    return c == 0 || pos == std::string_view::npos ? nullptr : kCode11Patterns[pos];
}

}  // namespace

int Cod11(GlyphWriter& out, std::int64_t i) {
    if (i < 0 || i >= static_cast<std::int64_t>(kMainCodeSize)) return 0;
    const char* p = code11Pattern(static_cast<unsigned char>(ds.chMainCode[i]));
    if (!p) return 0;
    // Even elements are bars, odd ones spaces: '1' is "10001", a wide bar, three narrow elements
    // and a wide bar.
    for (int e = 0; e < 5; ++e) {
        const bool wide = p[e] == '1';
        if (e % 2 == 0)
            out.put(static_cast<unsigned char>((wide ? 140 : 130) + out.design().BW));
        else
            out.put(wide ? 129 : 128);
    }
    out.put(128);
    return 0;
}

int Code11(GlyphWriter& out, BuildResult& result) {
    const std::int64_t n = mainCodeLength();
    const std::string_view text(ds.chMainCode, static_cast<std::size_t>(n));
    // Needed before drawing because Cod11() skips an unknown character silently, which would leave
    // a symbol with data missing.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!code11Pattern(static_cast<unsigned char>(text[i])))
            return refuseCharacter(out, result, "Code 11", text, i);
    for (std::int64_t i = 0; i < n; ++i) Cod11(out, i);
    if (!rowFits(out, result, "Code 11")) return 1;
    out.Vector(3527);
    if (ds.human == 1) Humans1(out);
    return 0;
}

}  // namespace ludmark
