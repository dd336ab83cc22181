// The code-type catalogue: every code type 0..45 and its variations with the
// display name, fixed data length, default size and height and the presets
// applied when the user chooses it.  Writes the design state (ds) and reaches
// the window only through the field operations of shell/toolbox.h (TESetText,
// TESetPopup for the two pop-ups, GetWindowText).
#pragma once

#include <cstdint>
#include <string_view>

namespace ludmark {

// Dialog items the catalogue touches.
inline constexpr std::int32_t kItemCodeTypePopup = 100;
inline constexpr std::int32_t kItemTextFont = 107;
inline constexpr std::int32_t kItemAddOnField = 255001;
inline constexpr std::int32_t kItemCodeField = 255002;
inline constexpr std::int32_t kItemSerialLength = 255013;
inline constexpr std::int32_t kItemImportLength = 255026;

// Applies the whole catalogue entry of ds.code / ds.variation1: empties the
// code and add-on fields, defaults(), getCodeLen, GetCodeActualText, the type
// presets (folding the ITF forms 18, 22, 23, 29 into code 4), and shows the
// text font.  Returns 0.
int GetCodeText();
// Magnification, height and the size presets of the current pair; derives
// cLength and cuHei.  Returns 0.
int defaults();
// Writes the display name of the current pair into ds.TeF (a pair without a
// name leaves it) and shows it in the code-type pop-up.  Returns 0.
int GetCodeActualText();
// The code type a display name (as GetCodeActualText writes it, for any
// variation) belongs to; -1 for a name no pair shows.
std::int32_t codeTypeOfDisplayName(std::string_view name);
// Fixed data length of `code` in the current variation (0 = free); also
// stored in ds.gglen.
std::int64_t getCodeLen(std::int32_t code);
// Start-up reset: empty code texts, code 0, defaults(), human 1, non_light 1.
void ResetBarcodeDefaults();
// Reads the data length shown in a data-length field (255013 serial, 255026
// import) into len1 / len11 / gglen.
void ProcessCodeLength(std::int32_t item);

}  // namespace ludmark
