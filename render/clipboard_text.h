// Clipboard glyph text: the glyph string as styled text in the bar font, so
// that pasting it into a word processor or layout program shows the barcode.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/clipboard.h"

namespace ludmark {

// What the user is told when there is no clipboard to copy to (no display).
inline constexpr std::string_view kNoClipboardMessage =
    "There is no clipboard here (no display): the glyph text was not copied. Export it as a text file "
    "instead (on the command line: --save textfile or textfileascii).";

// The glyph bytes (Mac Roman, rows ended by CR) as styled text: decoded to
// Unicode, "Datamatrix" for code types 38, 40, 44 and 45, else "LudmarkAB",
// 10 points, left aligned, line spacing 0.
platform::StyledText styledGlyphText(std::string_view glyphs, std::int32_t code);

// Replaces the clipboard's content with the glyph text of ds.code's font.
// The text ends at its first NUL.  False, with nothing copied, when no
// clipboard is installed.
bool copyGlyphText(std::string_view glyphs);

// The same for text and length as the export hands them over (length bytes,
// or up to the first NUL before that).
void TECopy2(const unsigned char* text, std::uint64_t length);

}  // namespace ludmark
