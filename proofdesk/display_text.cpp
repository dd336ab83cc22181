/*
 * Turns stored bytes into text for the screen, and byte counts into short figures. displayText
 * walks its input once, asking sequenceLength at each position whether a UTF-8 character starts
 * there and taking a single Latin-1 character when none does. shownCut shortens text that is
 * already decoded, and byteSize works on its own. The functions share no state.
 */
#include "proofdesk/display_text.h"

#include <iterator>

namespace proofdesk {

namespace {

// The length of the well-formed UTF-8 sequence at s[i] (RFC 3629: no overlong
// forms, no surrogates, nothing above U+10FFFF), or 0 when there is none.
size_t sequenceLength(std::string_view s, size_t i, char32_t& code) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    size_t length;
    char32_t min;
    if (b0 < 0x80) {
        code = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        length = 2, code = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3, code = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4, code = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (i + length > s.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // An encoding longer than its code needs fails here: C0 80 gives code 0, below the two-byte
    // minimum of 0x80.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

QString displayText(std::string_view bytes) {
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    for (size_t i = 0; i < bytes.size();) {
        if (bytes[i] == '\r') {
            out += QChar('\n');
            i += (i + 1 < bytes.size() && bytes[i + 1] == '\n') ? 2 : 1;
            continue;
        }
        char32_t code = 0;
        size_t length = sequenceLength(bytes, i, code);
        if (length == 0) {
            out += QChar(static_cast<char16_t>(static_cast<unsigned char>(bytes[i])));
            // Only one byte is consumed, so the bytes after a broken lead byte are still read: E2
            // 41 comes out as U+00E2, then "A".
            ++i;
            continue;
        }
        out += QString::fromUcs4(&code, 1);
        i += length;
    }
    return out;
}

QString shownCut(const QString& text, bool cut, qsizetype maxCharacters) {
    if (text.size() <= maxCharacters) return cut ? text + QChar(0x2026) : text;
    qsizetype keep = maxCharacters;
    if (keep > 0 && text.at(keep - 1).isHighSurrogate()) --keep;  // no half character
    return text.left(keep) + QChar(0x2026);
}

std::string byteSize(std::uint64_t bytes) {
    if (bytes < 1000) return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
    const char* units[] = {" KB", " MB", " GB", " TB", " PB", " EB"};
    std::uint64_t unit = 1000;
    size_t k = 0;
    // Stops at the first unit that leaves fewer than 1000 of it: 65536 stays at KB, and its 655
    // tenths give "65.5 KB".
    while (k + 1 < std::size(units) && bytes / unit >= 1000) {
        unit *= 1000;
        ++k;
    }
    const std::uint64_t tenths = bytes / (unit / 10);  // rounded down: never more than there is
    std::string out = std::to_string(tenths / 10);
    if (tenths % 10 != 0) out += "." + std::to_string(tenths % 10);
    return out + units[k];
}

}  // namespace proofdesk
