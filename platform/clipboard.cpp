/*
 * Turns one styled text into RTF and holds the pointer to the clipboard back end in use. The RTF
 * opens with a one-font table, sets paragraph style and size once, and then takes the text
 * character by character. The output is plain ASCII apart from the font name, whose bytes pass
 * through with just backslash and braces escaped.
 */
#include "platform/clipboard.h"

#include <cmath>

#include "platform/mac_roman.h"

namespace ludmark::platform {

namespace {

Clipboard* installed = nullptr;

void appendEscaped(std::string& out, std::string_view text) {
    for (const char ch : text) {
        if (ch == '\\' || ch == '{' || ch == '}') out += '\\';
        out += ch;
    }
}

// One UTF-16 unit as RTF's signed 16-bit \uN, with '?' for readers without Unicode.
void appendUnit(std::string& out, unsigned unit) {
    const int value = unit > 0x7FFF ? static_cast<int>(unit) - 0x10000 : static_cast<int>(unit);
    out += "\\u" + std::to_string(value) + '?';
}

}  // namespace

std::string richTextOf(const StyledText& styled) {
    std::string out = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil ";
    appendEscaped(out, styled.fontName);
    out += ";}}\n\\pard";
    out += styled.leftAligned ? "\\ql" : "\\qj";
    // Line spacing in twips; 0 is the font's own line height.
    out += "\\sl" + std::to_string(std::lround(styled.lineSpacing * 20.0));
    // RTF counts sizes in half points, so 12 pt gives \fs24. The space ends the control word;
    // without it a text that starts with a digit would run into the size.
    out += "\\f0\\fs" + std::to_string(std::lround(styled.pointSize * 2.0)) + ' ';
    std::size_t pos = 0;
    const std::string_view text = styled.text;
    while (pos < text.size()) {
        const char32_t c = nextUtf8(text, pos);
        if (c == U'\r' || c == U'\n') {
            out += "\\par\n";
        } else if (c == U'\t') {
            out += "\\tab ";
        } else if (c == U'\\' || c == U'{' || c == U'}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else if (c > 0xFFFF) {
            const char32_t v = c - 0x10000;
            appendUnit(out, 0xD800 + (v >> 10));
            appendUnit(out, 0xDC00 + (v & 0x3FF));
        } else {
            appendUnit(out, c);
        }
    }
    out += '}';
    return out;
}

Clipboard* clipboard() {
    return installed;
}
void setClipboard(Clipboard* backEnd) {
    installed = backEnd;
}

}  // namespace ludmark::platform
