// The keystroke filter of every numeric entry field of the main window's
// panes (width, height, bar-width reduction, text size, baseline, tracking,
// line width, grip, inset, margins, the CMYK percentages).  A key that may
// enter the field is entered; then the whole field is read back as a number
// and stored, clamped and spread to the settings that depend on it, so the
// design always follows what the field shows.  What a field means depends on
// the page in use (ds.background).
#pragma once

#include <cstdint>

namespace ludmark {

// One typed key (a Mac Roman byte; 8 is backspace) for numeric field item.
// Digits, backspace, '.' and '-' are taken; any other key beeps.  On the
// serial and import pages (background 1 and 2) every key is dropped silently.
void Numeric3_Filter(std::int32_t item, int ch);

// The field item was edited without a key reaching the filter (a deletion):
// reads it again and stores it as a key would, so the design follows the
// field.  Nothing on the serial and import pages.
void numericFieldEdited(std::int32_t item);

// Passes ch through FilterFloatingNumbers, then reads field item: whole gets
// the value truncated toward zero, hundredths the rest in hundredths, of the
// value's sign, rounded to the nearest hundredth (halves away from zero).  A text that does not
// begin with a number reads as 0.  Returns 0.
std::int32_t GetFilteredNumbers(std::int32_t item, int ch, std::int32_t* whole, std::int32_t* hundredths);

// Enters ch into field item when it may go in: backspace and a first '.'
// always; any other key while the text is shorter than 6 bytes with a '.', 3
// without, and past that only over a selection of the whole text.  A second
// '.' and a key into a full field are refused silently.  Returns 0.
std::int32_t FilterFloatingNumbers(std::int32_t item, int ch);

// The value a field's text reads as: whole + hundredths / 100, as above.
double numericFieldValue(const char* text);

// The value typed into numeric field item is finished (its field was left):
// the field shows the value as the design took it, when that is another
// number than it shows (a fraction a whole-number field drops, a size below
// 12 % taken as 10 %, a width in millimetres or inches taken to the whole
// millimetre, an inset above 50, a percentage above 100), as it shows it
// after a restart; then the preview is built again, and a refusal is told.
void numericValueCommitted(std::int32_t item);

// True for the fields whose keys go to Numeric3_Filter (every routed entry
// field but the code, add-on, serial and import fields).
bool isNumericField(std::int32_t item);

}  // namespace ludmark
