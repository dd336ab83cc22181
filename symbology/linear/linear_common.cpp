/*
 * Settles the length of the data in ds, tests its characters and words the refusals the linear
 * encoders hand back. An encoder such as MSI calls mainCodeLength first, checks the characters,
 * writes its bars and calls rowFits last, before Vector. Refusals made through refuseData also
 * empty the symbol, so a half-written row is not left behind.
 */
#include "symbology/linear/linear_common.h"

#include <algorithm>
#include <string>

#include "platform/diagnostics.h"
#include "shell/text_buffer.h"
#include "shell/toolbox.h"
#include "symbology/core/design_state.h"
#include "symbology/core/glyph_string.h"

namespace ludmark {

// An empty text passes, so a caller that needs data must test the length as well, as
// encodableDigits does with n > 0.
bool allDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return isDigit(static_cast<unsigned char>(c)); });
}

namespace {

// Any len2 other than 2 or 5 counts as no add-on and passes without chAddCode being read.
bool addOnHoldsDigits() {
    const bool addOn = ds.len2 == 2 || ds.len2 == 5;
    return !addOn || allDigits(std::string_view(ds.chAddCode, static_cast<std::size_t>(ds.len2)));
}

std::string tooLongRefusal(std::string_view codeName, std::int64_t typed) {
    return typeNameAsChosen(codeName) + " takes at most " + formatInt(kWorkBufferSize - 1) +
           " characters, not " + formatInt(typed) + ".";
}

std::string rowRefusal(std::string_view codeName) {
    return typeNameAsChosen(codeName) + " data is too long for one symbol.";
}

// The extra 1 is the CR that ends the row: a row of exactly kGlyphRowLimit glyphs no longer fits,
// one glyph fewer does.
bool rowRoom(const GlyphSymbol& symbol) {
    return symbol.cu_len + 1 <= static_cast<std::int64_t>(kGlyphRowLimit);
}

}  // namespace

bool addOnDigitsOnly(BuildResult& result, std::string_view codeName) {
    if (addOnHoldsDigits()) return true;
    result.refuse(
        addOnDigitsRefusal(codeName, std::string_view(ds.chAddCode, static_cast<std::size_t>(ds.len2))));
    return false;
}

std::string addOnDigitsRefusal(std::string_view codeName, std::string_view addOn) {
    for (std::size_t i = 0; i < addOn.size(); ++i)
        if (!isDigit(static_cast<unsigned char>(addOn[i])))
            return typeNameAsChosen(codeName) +
                   " add-ons take digits only: " + platform::quotedCharacterAt(addOn, i) + " is not one.";
    return {};
}

void setMainCode(std::string_view text) {
    copyText(ds.chMainCode, text);
    ds.len1 = static_cast<std::int64_t>(textOf(ds.chMainCode).size());
}

std::int64_t mainCodeLength() {
    const auto stored = static_cast<std::int64_t>(textOf(ds.chMainCode).size());
    // With nine characters stored, a len1 of 12 becomes 9, a len1 of 5 stays and cuts the last
    // four, and a negative one becomes 0. The upper bound kMainCodeSize - 1 keeps the NUL written
    // below inside the buffer.
    const std::int64_t n =
        std::clamp<std::int64_t>(ds.len1, 0, std::min<std::int64_t>(stored, kMainCodeSize - 1));
    ds.chMainCode[n] = '\0';
    ds.len1 = n;
    return n;
}

int refuseData(GlyphWriter& out, BuildResult& result, std::string_view text) {
    out.symbol().cu_len = 0;
    return result.refuse(text);
}

std::string characterRefusal(std::string_view codeName, std::string_view text, std::size_t pos) {
    const std::string name = typeNameAsChosen(codeName);
    if (pos < text.size() && text[pos] == ' ') return name + " cannot encode a blank.";
    return name + " cannot encode the character " + platform::quotedCharacterAt(text, pos) + ".";
}

int refuseCharacter(GlyphWriter& out, BuildResult& result, std::string_view codeName, std::string_view text,
                    std::size_t pos) {
    return refuseData(out, result, characterRefusal(codeName, text, pos));
}

int refuseTooLong(GlyphWriter& out, BuildResult& result, std::string_view codeName) {
    result.tooLong = true;
    // The message quotes ds.len1 as the typed length, so len1 must still hold it when this is
    // called.
    return refuseData(out, result, tooLongRefusal(codeName, ds.len1));
}

bool rowFits(GlyphWriter& out, BuildResult& result, std::string_view codeName) {
    if (rowRoom(out.symbol())) return true;
    // Runs after the bars are written, so the row is discarded here; text changed in ds is left
    // for the caller to put back, as Intwofive does.
    refuseData(out, result, rowRefusal(codeName));
    result.tooLong = true;
    return false;
}

std::string digitsOnlyRefusal(std::string_view fallback, std::string_view text) {
    const std::string name = typeNameAsChosen(fallback);
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!isDigit(static_cast<unsigned char>(text[i])))
            return name + " takes digits only: " + platform::quotedCharacterAt(text, i) + " is not one.";
    // Reached for an empty text too, where there is no character to name.
    return name + " takes digits only.";
}

}  // namespace ludmark
