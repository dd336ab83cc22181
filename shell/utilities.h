// Small Toolbox-style services the core relies on: the support folder and
// paths, the open and save panels, bundle text resources, PString conversions
// of numbers and dates, the keyboard's modifier state and a QuickDraw-style
// rectangle.  Arguments and results are byte strings, PStrings or numbers.
// (SysBeep is declared in shell/toolbox.h.)
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace ludmark {

// The buffer sizes callers pass when they give none: a path, a PString, the
// code-type menu text and a prolog text.
inline constexpr std::size_t kPathBufferSize = 1024;
inline constexpr std::size_t kPStringSize = 256;
inline constexpr std::size_t kResourceFileSize = 32767;
inline constexpr std::size_t kTextResourceSize = 65535;

// --- Paths and files ----------------------------------------------------------

// The path of name inside the support folder, which is created when missing
// (folders inside name are not).  Returns buffer; a path that does not fit the
// buffer leaves it empty (after a message) rather than naming another file.
char* GetUserFolder(char* buffer, const char* name, std::size_t capacity = kPathBufferSize);
// The open panel for one file, or one folder when folders is 1; path receives
// the chosen UTF-8 path, "" when cancelled.  The prompt is not shown.  Returns 0.
int OpenFileDialog(const char* prompt, std::int32_t ignored1, std::int32_t ignored2, char* path,
                   std::int32_t folders, std::size_t capacity = kPathBufferSize);
// The save panel titled by prompt with the proposed name; path receives the
// chosen UTF-8 path, "" when cancelled.  Returns 0.
int SaveFileDialog(const char* prompt, const char* proposedName, std::int32_t ignored, char* path,
                   std::size_t capacity = kPathBufferSize);
// A classic colon path (a PString, Mac Roman, taken as a folder) as a POSIX
// path in UTF-8.  A leading ':' is relative; otherwise the first name is the
// volume and stands for "/".  An empty name between colons is the parent.
std::string getPosix(const unsigned char* classicPath);
// Reads the resource "name.txt" whole into buffer; a missing resource, or one
// larger than the buffer, leaves it empty and is reported once.
void GetResourceFile(const char* name, char* buffer, std::size_t capacity = kResourceFileSize);
// Reads the resource "TEXT<id, three digits>.txt" the same way.  Returns buffer.
char* GetTextResource(std::int32_t id, char* buffer, std::size_t capacity = kTextResourceSize);
// The same, for a buffer given as a span.
inline char* GetTextResource(std::int32_t id, std::span<char> buffer) {
    return GetTextResource(id, buffer.data(), buffer.size());
}
inline void GetResourceFile(const char* name, std::span<char> buffer) {
    GetResourceFile(name, buffer.data(), buffer.size());
}

// --- Numbers, dates and strings ---------------------------------------------

// out becomes the PString of the low 32 bits of value in decimal ("%i").
void NumToStringNew(std::int64_t value, unsigned char* out, std::size_t capacity = kPStringSize);
// out becomes the PString of value with fifteen decimals ("%0.15f"), cut to the PString.
void NumToStringNewD(unsigned char* out, double value, std::size_t capacity = kPStringSize);
// Reads the PString's text as an integer the "%i" way: blanks, a sign, then
// "0x" hexadecimal, "0" octal or decimal.  value keeps its old value when there
// is no number; one outside 32 bits reads as the nearest 32-bit value.
void StringToNum(unsigned char* text, std::int32_t* value, std::size_t capacity = kPStringSize);
// out becomes the PString of time (seconds since 1970, local time) in the form
// "Thu Nov 24 18:22:48 1986\n" (English names whatever the locale).
void DateString(std::int64_t time, std::int32_t ignored, unsigned char* out,
                std::size_t capacity = kPStringSize);
// The current time in seconds since 1970 (the platform clock; tests install their own).
void GetDateTime(std::int64_t* time);
// Replaces every byte of 128 or above of the NUL-terminated text by ch.
void replaceAllMin(char* text, std::int32_t ignored, char ch);

// --- Platform state -------------------------------------------------------------

// 1 while Shift, Control, Alt or Meta is held (the locks never count), else 0.
std::int32_t optionKeyDown();

// A QuickDraw-style rectangle: four 16-bit fields in this memory order.
struct Rect {
    std::int16_t top;
    std::int16_t left;
    std::int16_t bottom;
    std::int16_t right;
};
// Stores the four values, each cut to 16 bits.
void SetRect(Rect* rect, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);

}  // namespace ludmark
