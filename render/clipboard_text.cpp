/*
 * Puts a glyph string on the clipboard: TECopy2 bounds the raw buffer, copyGlyphText adds the code
 * type from the shared design state, and styledGlyphText builds the text from its arguments alone.
 */
#include "render/clipboard_text.h"

#include <cstring>
#include <string>

#include "platform/mac_roman.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"

namespace ludmark {

platform::StyledText styledGlyphText(std::string_view glyphs, std::int32_t code) {
    // Cut before decoding, so "AB", NUL, "C" gives "AB".
    if (const std::size_t nul = glyphs.find('\0'); nul != std::string_view::npos)
        glyphs = glyphs.substr(0, nul);
    platform::StyledText styled;
    styled.text = platform::macRomanToUtf8(glyphs);
    styled.fontName = std::string(codeType(code).glyphFont);
    styled.pointSize = 10.0;
    styled.leftAligned = true;
    styled.lineSpacing = 0.0;
    return styled;
}

bool copyGlyphText(std::string_view glyphs) {
    platform::Clipboard* board = platform::clipboard();
    if (!board) return false;
    board->replaceWith(styledGlyphText(glyphs, ds.code));
    return true;
}

void TECopy2(const unsigned char* text, std::uint64_t length) {
    // A null text counts as empty: strnlen is skipped, yet an installed clipboard still has its
    // content replaced, by empty text.
    if (!text) length = 0;
    const std::size_t n = length == 0 ? 0 : strnlen(reinterpret_cast<const char*>(text), length);
    copyGlyphText({reinterpret_cast<const char*>(text), n});
}

}  // namespace ludmark
