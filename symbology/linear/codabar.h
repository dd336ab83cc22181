// Codabar (code type 8) with its Film and library forms, the library check
// digits and human-readable layouts that Code 39 and Telepen share (Dynix,
// Ameritech), and the small refusal helpers of the linear encoders of this
// family group (Codabar, Code 39, Code 93, Code 11, MSI, Plessey, Telepen).
#pragma once

#include <cstdint>
#include <string_view>

namespace ludmark {

// Codabar() itself is declared in symbology/core/encoders.h.

// Appends the glyphs of the Codabar character at chMainCode[i] and the gap
// after it (the Film gap for variation 1).  Returns 0.
int Cod(std::int64_t i);

// Appends the Dynix check digit to chMainCode (blanks kept in the text, left
// out of the sum); len1 = its entry value + 1.  Returns 0.
int DynixCheckDigit();
// Appends the Ameritech mod-10 digit (doubling from the left); len1 + 1.  Returns 0.
int ameritechcalcheckMod10();
// Frames chMainCode as "A" text "B"; len1 + 2.  Returns 0.
int DynixModel();
// Frames chMainCode as "B" text "A"; len1 + 2.  Returns 0.
int MSIModel();
// Takes the frame off again and lays the text out for the human-readable
// line: blanks before positions 1, 5, 13 (Dynix) or 1, 5, 10 (Ameritech),
// or the blanks the user typed (chMainCode2) when there are any.  Returns 0.
int DynixRemodel();
int AmeritechRemodel();
// Number of blanks in chMainCode2.
int GetCustSpace();

// ---- Shared by the linear encoders of this group ----

// Capacity of the work copies the encoders keep: at most 254 characters.
inline constexpr std::int64_t kWorkBufferSize = 255;

// The data length to work with: len1, never past the text's first NUL or its
// buffer.  Stores that length back into len1 and ends the text there.
std::int64_t mainCodeLength();
// Shows text as a message, empties the glyph string and returns 1.
int refuseData(std::string_view text);
// Refuses a byte the code cannot carry, naming it in the message.  Returns 1.
int refuseCharacter(std::string_view codeName, unsigned char c);
// Refuses data longer than the 254-character work buffers.  Returns 1.
int refuseTooLong(std::string_view codeName);
// True when the bar row written so far and its CR fit in the row limit of
// the glyph string; otherwise shows a message, empties the string and
// returns false.
bool rowFits(std::string_view codeName);

}  // namespace ludmark
