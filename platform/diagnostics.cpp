/*
 * Sends developer notes to the installed sink or, without one, to standard error, and makes
 * awkward characters visible in messages. Notes enter through diagnostic, which picks the sink
 * afresh on each call. The standard-error sink turns its text into one line before writing; an
 * installed sink gets the text as it was given.
 */
#include "platform/diagnostics.h"

#include <cstdlib>
#include <iostream>

#include "platform/services.h"
#include "platform/utf8.h"

namespace ludmark::platform {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

bool isControl(unsigned char b) {
    return b < 32 || b == 127;
}

void appendByte(std::string& out, unsigned char b) {
    out += "\\x";
    out += kHex[b >> 4];
    out += kHex[b & 15];
}

class StandardError final : public Diagnostics {
   public:
    void note(std::string_view text) override {
        // Being static, the answer is fixed at the first note that reaches this sink; changing the
        // variable later in the run has no effect.
        static const bool wanted = diagnosticsWanted(std::getenv("LUDMARK_DIAGNOSTICS"));
        if (!wanted) return;
        std::cerr << (oneLine(text) + '\n');
        std::cerr.flush();
    }
};

}  // namespace

Diagnostics& diagnostics() {
    static StandardError standardError;
    Diagnostics* installed = platformServices().diagnostics;
    return installed ? *installed : standardError;
}

void diagnostic(std::string_view text) {
    diagnostics().note(text);
}

bool diagnosticsWanted(const char* value) {
    // The null test has to come first, as a string_view can't be built from null. Just the exact
    // text "0" switches the notes off: "00" or "no" switches them on.
    return value != nullptr && value[0] != 0 && std::string_view(value) != "0";
}

std::string quotedCharacterAt(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) return {};
    const auto b = static_cast<unsigned char>(text[pos]);
    if (formatCharacterLength(text, pos) > 0) {
        // Shown as itself it would break the message's line or turn it around.
        char32_t c = 0;
        decodeUtf8(text, pos, c);
        return '"' + formatCharacterEscape(c) + "\" (" + std::string(formatCharacterName(c)) + ")";
    }
    // What remains after this line is a single control byte: 0x1B becomes "\x1B" (escape), while
    // 0x01 gets no name.
    if (!isControl(b)) return '"' + utf8CharacterAt(text, pos) + '"';
    std::string out = "\"";
    appendByte(out, b);
    out += '"';
    switch (b) {
        case 0x09:
            return out + " (tab)";
        case 0x0A:
            return out + " (line feed)";
        case 0x0D:
            return out + " (carriage return)";
        case 0x1B:
            return out + " (escape)";
        case 0x7F:
            return out + " (delete)";
        default:
            return out;
    }
}

std::string oneLine(std::string_view text) {
    return visibleText(text);
}

}  // namespace ludmark::platform
