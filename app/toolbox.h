// The Toolbox-style operations through which the procedural core reaches the
// user: messages and questions, the entry fields by item number, the beep.
// Headless by default; the windows install their own back end (platform/).
#pragma once

#include <cstdint>

namespace ludmark {

// Shows entry n of message list 136, titled "Alert", and waits for OK.  Returns 0.
int Message(std::int32_t n);
// Shows the text of a PString (after its length byte, up to the NUL).  Returns 0.
int MessageOld(const unsigned char* text);

// Field operations on the controls of the main window, by dialog item number.
// An item number that names no control does nothing.
void TESetText(const char* text, std::int64_t length, std::int32_t item);
void GetWindowText(std::int32_t item, char* buffer, std::int32_t max);
void TEKey(int ch, std::int32_t item);
std::int64_t TEGetLen(std::int32_t item);
void TEGetSelect(std::int32_t* start, std::int32_t* end, std::int32_t item);
void SysBeep(std::int32_t n);

}  // namespace ludmark
