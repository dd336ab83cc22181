// Serial numbers: reading and checking the serial fields of the main window,
// fixed-length digit texts, and the counter that steps a number in base 10,
// 16 or 94 until it passes the finish value or overflows its digits.  Also the
// field reader that takes dashes out of typed text (GetAnyField).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace ludmark {

// The serial page's field labels as the windows show them: the messages name
// the fields so.
inline constexpr std::string_view kSerialPrefixLabel = "Prefix";
inline constexpr std::string_view kSerialStartLabel = "Start";
inline constexpr std::string_view kSerialSuffixLabel = "Suffix";
inline constexpr std::string_view kSerialEndLabel = "End";
inline constexpr std::string_view kSerialStepLabel = "Step";
inline constexpr std::string_view kSerialLengthLabel = "Length";
inline constexpr std::string_view kSerialTypeLabel = "Type";
inline constexpr std::string_view kSerialRepeatLabel = "Repeat";

// One sentence asking for the empty fields, named by their labels in the
// order given: "Please fill in the Start, End and Step fields."  A note (when
// given) follows a colon before the full stop.
std::string fillInMessage(std::span<const std::string_view> labels, std::string_view note = {});

// The serial buffers (start, finish, increment, current) hold 255 bytes of
// text and a NUL; a number has at most 254 digits.
inline constexpr std::size_t kSerialBufferSize = 256;
inline constexpr std::int64_t kSerialMaxDigits = 254;

// Reads a decimal integer at the start of text: blanks, a sign, then decimal
// digits, leading zeros and all ("010" is 10; "0x10" reads as 0, its "x"
// ending the number).  A number typed is read as a person writes it, never
// as octal or hexadecimal.  found (when given) says whether a number was
// there; without one the result is 0.
std::int64_t scanWholeNumber(std::string_view text, bool* found = nullptr);

// Copies count bytes of text into out (kSerialBufferSize bytes), leaving out
// every '-' unless ds.code is 5, 6, 7, 17, 19 or 28; sets ps.globlen; ends out with NUL.
void GetAnyField(const char* text, std::int64_t count, char* out);

// Reads and checks the serial fields (255013 length, 255010 start, 255011
// finish, 255012 increment, 255018 repeat) into the four buffers
// (kSerialBufferSize bytes each) and the length.  0: all read; 1: a field is
// empty or wrong, and (with tell) one message said so: the empty fields all
// together (one alone by its entry, 21, 23 to 25), else the first wrong one.
// Length counts characters (of UTF-8 text): the number has Length less the
// characters of ds.chPrefix and ds.chSuffix digits.  Start, finish and
// increment are padded with zeros to them; a number that needs more digits
// is refused, naming the field, its digits and the room, never cut.
// Sets the code texts from the start field (Gettw).
int GetSerialText(std::int32_t* length, char* start, char* finish, char* increment, char* current,
                  bool tell = true);

// Pads text on the left with '0' from n to w characters, or cuts it to its
// first w; NUL at w.  w is bounded by the buffer (capacity bytes).
void SetToLength(char* text, std::int64_t n, std::int64_t w, std::size_t capacity = kSerialBufferSize);

// The digits 0..last of text to digit values and back, in place (alphabet:
// 0 decimal, 2 hexadecimal, 1 the 94 characters '!'..'~').  A character
// outside the alphabet counts as 0.
void convertToArray(char* text, std::int32_t alphabet, std::int32_t last);
void convertFromArray(char* text, std::int32_t alphabet, std::int32_t last);
// Adds increment to number digit by digit (values); 1 on overflow out of digit 0.
int addArray(char* number, const char* increment, std::int32_t alphabet, std::int32_t last);
// 1 when number is greater than finish (values, from digit 0), else 0.
int compareArray(const char* number, const char* finish, std::int32_t last);

// One step of the counter: current += increment; current is emptied when the
// next number would overflow or pass finish.  start is not used.
void SerialNo(char* start, char* finish, char* increment, std::int32_t last, std::int32_t alphabet,
              char* current);

// The base of an alphabet (10, 16 or 94).
std::int32_t serialBase(std::int32_t alphabet);

}  // namespace ludmark
