// Small helpers the linear encoders share: the data-class test and the
// refusals they make before any bar is written, and the guards that keep a
// text within its work copy and a bar row within the glyph string.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "symbology/core/glyph_string.h"

namespace ludmark {

// Capacity of the work copies the encoders keep: at most 254 characters.
inline constexpr std::int64_t kWorkBufferSize = 255;

// True when every byte of text is a digit '0'..'9' (also for an empty text).
bool allDigits(std::string_view text);
// False, with addOnDigitsRefusal's message, when a 2- or 5-character
// EAN/UPC add-on (chAddCode, len2) holds anything but digits: a letter would
// leave a gap in the bars, a symbol that reads as other data.
bool addOnDigitsOnly(BuildResult& result, std::string_view codeName);
// "EAN 13 add-ons take digits only: "A" is not one.", naming the first
// character of the add-on that is no digit as a message quotes it and the
// type as chosen (else codeName); empty when every one is a digit.
std::string addOnDigitsRefusal(std::string_view codeName, std::string_view addOn);

// "NAME takes digits only: "A" is not one.", naming the first character of
// text that is no digit ("NAME takes digits only." when every one is); NAME
// is the type as chosen, else `fallback`.
std::string digitsOnlyRefusal(std::string_view fallback, std::string_view text);
// "NAME cannot encode the character "é".": the whole character that starts at
// text[pos] as a message quotes it ("\x0D" (carriage return), "\u{2028}"
// ...), a blank by its name; NAME is the type as chosen, else codeName.
std::string characterRefusal(std::string_view codeName, std::string_view text, std::size_t pos);

// Replaces chMainCode by text (cut to its buffer, ended by a NUL); len1
// follows.
void setMainCode(std::string_view text);
// The data length to work with: len1, never past the text's first NUL or its
// buffer.  Stores that length back into len1 and ends the text there.
std::int64_t mainCodeLength();
// Empties the symbol of out, refuses with text in result and returns 1.
int refuseData(GlyphWriter& out, BuildResult& result, std::string_view text);
// Refuses the character at text[pos], which the code cannot carry, naming it
// (characterRefusal).  Returns 1.
int refuseCharacter(GlyphWriter& out, BuildResult& result, std::string_view codeName, std::string_view text,
                    std::size_t pos);
// Refuses data longer than the 254-character work buffers, naming the type as
// chosen (else codeName), and marks the result as too long.  Returns 1.
int refuseTooLong(GlyphWriter& out, BuildResult& result, std::string_view codeName);
// True when the bar row written so far and its CR fit in the row limit of
// the glyph string; otherwise refuses (refuseData), marks the result as too
// long (BuildResult::tooLong) and returns false.
bool rowFits(GlyphWriter& out, BuildResult& result, std::string_view codeName);

}  // namespace ludmark
