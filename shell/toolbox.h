// The Toolbox-style operations through which the procedural core reaches the
// user: messages and questions, the controls by dialog item number, the beep.
// Messages and questions go through the prompter (platform/prompter.h), the
// controls through the control registry (platform/controls.h); headless no
// control is registered, so the setters do nothing and the getters give "".
// They sit below the core and know nothing of the design: the question sheets,
// whose answers set things off (AnswerBox, LibAnswerS), are
// production/answer_sheet.h.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/controls.h"

namespace ludmark {

// --- Messages and alerts -----------------------------------------------------

// Shows entry n of message list 136, titled "Alert", and waits for OK.  Returns 0.
int Message(std::int32_t n);
// The text Message(n) shows: entry n of message list 136.
std::string messageText(std::int32_t n);
// Shows the text of a PString (after its length byte, up to the NUL, at most
// 255 bytes), titled "Alert", and waits for OK.  Returns 0.
int MessageOld(const unsigned char* text);
// Shows a text, titled "Alert", up to a NUL and otherwise whole, whatever
// its length (a PString's 255 bytes are no limit of a message), and waits
// for OK.
void showText(std::string_view text);
// A two-button alert "Alert" with entry textIndex of the list as its text and
// entries button1Index, button2Index as buttons.  0 for the first button, else 1.
int AskerBox(std::int32_t list, std::int32_t textIndex, std::int32_t button1Index, std::int32_t button2Index);

// --- Controls by dialog item number -------------------------------------------

// The control a number of the main window or coupon form stands for; nullptr
// for any other number or when no control is registered.
platform::Control* getField(std::uint32_t number);
// Only the coupon form's numbers 256001..256024.
platform::Control* getFieldCoupon(std::uint32_t number);

// Sets the control's text (NUL-terminated UTF-8; length is not used).
void TESetText(const char* text, std::int64_t length, std::int32_t item);
// Sets a pop-up's title (selecting the item of that title) or a button's title.
void TESetPopup(const char* title, std::int64_t ignored, std::int32_t item);
void TESetButton(const char* title, std::int64_t ignored, std::int32_t item);
// Copies the title into buffer (capacity bytes, NUL included), cut at a
// character boundary when it does not fit.
void TEGetPopup(char* buffer, std::int32_t capacity, std::int32_t item);
// The byte length of the control's UTF-8 text; 0 without a control.
std::int64_t TEGetLen(std::int32_t item);
// Copies at most max bytes of the text (never a part of a character) and puts a
// NUL after it and at buffer[max]: the buffer holds max + 1 bytes.
void TEGetText(char* buffer, std::int32_t max, std::int32_t item);
void GetWindowText(std::int32_t item, char* buffer, std::int32_t max);
// As GetWindowText for the coupon form's numbers only.
void GetWindowTextC(std::int32_t item, char* buffer, std::int32_t max);
// Enters one typed Mac Roman byte over the selection (194 enters the pound
// sign, 163).  Backspace (8 or 127) deletes the selection or the character
// before the insertion point; other control bytes are not entered.
void TEKey(int ch, std::int32_t item);
// The selection as byte offsets of the UTF-8 text; (0, 0) without a control.
void TEGetSelect(std::int32_t* start, std::int32_t* end, std::int32_t item);
// Looks the control up and does nothing else.
void TEActivateField(std::int32_t flag, std::int32_t item);
// A pop-up menu with one item per title, in order, without actions or tags.
std::vector<std::string> menuWithArray(std::span<const std::string> titles);

// The system beep (headless: silent); n is not used.
void SysBeep(std::int32_t n);

}  // namespace ludmark
