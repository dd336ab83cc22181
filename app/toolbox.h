// The Toolbox-style operations through which the procedural core reaches the
// user: messages and questions, the controls by dialog item number, the beep.
// Messages and questions go through the prompter (platform/prompter.h), the
// controls through the control registry (platform/controls.h); headless no
// control is registered, so the setters do nothing and the getters give "".
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/controls.h"
#include "symbology/core/design_state.h"

namespace ludmark {

// --- Messages and questions -------------------------------------------------

// Shows entry n of message list 136, titled "Alert", and waits for OK.  Returns 0.
int Message(std::int32_t n);
// Shows the text of a PString (after its length byte, up to the NUL, at most
// 255 bytes), titled "Alert", and waits for OK.  Returns 0.
int MessageOld(const unsigned char* text);
// A two-button alert "Alert" with entry textIndex of the list as its text and
// entries button1Index, button2Index as buttons.  0 for the first button, else 1.
int AskerBox(std::int32_t list, std::int32_t textIndex, std::int32_t button1Index, std::int32_t button2Index);
// The question sheet, pre-filled with answer's text; waits (answer holds capacity bytes).  OK: answer gets
// the typed text (cut to the buffer) and the preview is refreshed; Cancel: "".
void AnswerBox(const char* question, char* answer, const char* firstHalf, const char* secondHalf,
               std::size_t capacity = kHeadCodeSize);
// The question sheet without waiting, pre-filled with answer (read up to 254
// bytes); the typed answer acts by mode when the user ends it: 0 saves a custom
// code type, 1..10 a library colour, 11 a spot colour by name, 1000 the header
// text chHeadCode.  item 235 names the bar colour set, any other the background.
void LibAnswerS(const char* question, const char* answer, const char* firstHalf, const char* secondHalf,
                std::int32_t mode, std::int32_t item);

// What a question's answer sets off in other parts of the program.  The
// application installs its own when it starts; the default does nothing.
class AnswerActions {
   public:
    virtual ~AnswerActions() = default;
    // Rebuilds the preview when it is shown (doUpdate).
    virtual void doUpdate() {}
    // Writes the design as a custom code type to path, record name name
    // (SetAsDefault mode 0), then rebuilds the Custom menu (CreateCustomMenu).
    virtual void saveCustomCode(const std::string& path, const std::string& name) { (void)path, (void)name; }
    // SearchLibrary: true with the four percentages stored, or false after
    // message 50.  The default is the real look-up (production/colour_library.h).
    virtual bool searchLibrary(std::int32_t library, const std::string& name, std::int32_t& cyan,
                               std::int32_t& magenta, std::int32_t& yellow, std::int32_t& black);
    // Redraws the colour well and the fields of the bar (0) or background (1) colour.
    virtual void setColourBox(std::int32_t which) { (void)which; }
    virtual void setColourItems(std::int32_t which) { (void)which; }
    // Stores the design into the label item (group as setItemDataSelItems takes it).
    virtual void setItemDataSelItems(std::int32_t group) { (void)group; }
};
// The actions in use (the installed ones, else the do-nothing default).
AnswerActions& answerActions();
// Installs actions (not owned); nullptr goes back to the default.
void setAnswerActions(AnswerActions* actions);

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
