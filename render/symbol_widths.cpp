/*
 * Looks the width factor up in the code type's entry and sums the leading space glyphs, whose
 * widths are stored negative.
 */
#include "render/symbol_widths.h"

#include "render/text_frame.h"
#include "symbology/core/code_types.h"
#include "symbology/core/glyph_string.h"

namespace ludmark {

double codeWidthFactor(std::int32_t code) {
    return codeType(code).moduleFactor;
}

std::int32_t getLeftMarginEPS(const GlyphSymbol& symbol) {
    const std::int64_t end = glyphEnd(symbol);
    std::int32_t sum = 0;
    for (std::int64_t i = 0; i < end; ++i) {
        const std::int32_t w = charToWidth(symbol.chNum[i]);
        // Widths of -500, -300 and 900 give 800.
        if (w >= 0) break;
        sum -= w;
    }
    return sum;
}

}  // namespace ludmark
