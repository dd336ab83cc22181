// UPC-A (with the GAP and National Drug Code forms) and UPC-E (ISO/IEC 15420).
// UPC-A is the EAN-13 row of the number with a leading 0; UPC-E is the
// zero-suppressed form of a UPC-A number of number system 0 or 1.  UPCA, UPCE
// and UPRecon are declared with the other encoders in symbology/core/encoders.h;
// AddLeadZero lives with the dispatcher.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "symbology/core/glyph_string.h"

namespace ludmark {

// The UPC-A number (11 digits, no check digit) that the six UPC-E digits
// stand for after the number system digit: the zero-expansion the encoder and
// the verifier share.  six must hold six digits.
std::string expandUpcE(char numberSystem, std::string_view six);

// Why the UPC-A number `number` (11 characters, no check digit) has no UPC-E
// form: a character typed that is no digit ("TYPE takes digits only: ..."),
// or message 65 and the reason (its length, its number system or the zero
// suppression); empty when it has one.
// `typed` is the data as the user typed it: quoted, with the number it
// stands for, where the two differ (leading zeros added to a shorter number).
// `type` is the type as chosen.
std::string upcERefusal(std::string_view number, std::string_view typed, std::string_view type);

// The digit d in front of ds.chMainCode and ds.chMainCode2 (both moved by the
// length of chMainCode); ds.len1 and ds.len11 grow by 1.  Nothing changes
// when the text would not fit.  Returns 0.
int AddLeadDigit(char d);

// Zero suppression of ds.chMainCode ("0", number system digit, 10 digits,
// check digit).  1: chMainCode now holds the number system digit, the six
// UPC-E digits and the check digit, ds.len1 is 8; 0: no UPC-E form exists.
int UP();

// Append UPC-E digit i (1..6) of ds.chMainCode in the number set the check
// digit (index 7) gives: CE for number system 0, CE1 for number system 1.
// i = 7 (and anything outside 1..6) appends nothing.
void CE(GlyphWriter& out, std::int32_t i);
void CE1(GlyphWriter& out, std::int32_t i);

// Ends the first row of a UPC-E symbol with an add-on in the symbol of out:
// the add-on digits as
// text over their bars, '<', CR, then the start of row 2 (the main symbol and
// the gap before the add-on).  The argument is not used.
void Vector5(GlyphWriter& out, std::int32_t unused);

}  // namespace ludmark
