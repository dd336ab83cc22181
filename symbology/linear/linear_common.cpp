#include "symbology/linear/linear_common.h"

#include <algorithm>
#include <string>

#include "shell/text_buffer.h"
#include "shell/toolbox.h"
#include "symbology/core/design_state.h"
#include "symbology/core/glyph_string.h"

namespace ludmark {

bool allDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return isDigit(static_cast<unsigned char>(c)); });
}

bool addOnDigitsOnly() {
    const bool addOn = ds.len2 == 2 || ds.len2 == 5;
    if (addOn && !allDigits(std::string_view(ds.chAddCode, static_cast<std::size_t>(ds.len2)))) {
        showText("The add-on takes digits only.");
        return false;
    }
    return true;
}

void setMainCode(std::string_view text) {
    copyText(ds.chMainCode, text);
    ds.len1 = static_cast<std::int64_t>(textOf(ds.chMainCode).size());
}

std::int64_t mainCodeLength() {
    const auto stored = static_cast<std::int64_t>(textOf(ds.chMainCode).size());
    const std::int64_t n =
        std::clamp<std::int64_t>(ds.len1, 0, std::min<std::int64_t>(stored, kMainCodeSize - 1));
    ds.chMainCode[n] = '\0';
    ds.len1 = n;
    return n;
}

int refuseData(std::string_view text) {
    gSymbol.cu_len = 0;
    showText(text);
    return 1;
}

int refuseCharacter(std::string_view codeName, unsigned char c) {
    std::string text(codeName);
    if (c >= 33 && c <= 126) {
        text += " cannot encode the character '";
        text.push_back(static_cast<char>(c));
        text += "'.";
    } else if (c == ' ') {
        text += " cannot encode a blank.";
    } else {
        text += " cannot encode the byte " + formatInt(c) + ".";
    }
    return refuseData(text);
}

int refuseTooLong(std::string_view codeName) {
    return refuseData(std::string(codeName) + " data can be at most " + formatInt(kWorkBufferSize - 1) +
                      " characters long.");
}

bool rowFits(std::string_view codeName) {
    if (gSymbol.cu_len + 1 <= static_cast<std::int64_t>(kGlyphRowLimit)) return true;
    refuseData(std::string(codeName) + " data is too long for one symbol.");
    return false;
}

}  // namespace ludmark
