/*
 * Puts alerts, two-button questions, reads and writes of numbered controls and the beep behind
 * plain functions that hand the work to the platform layer. The control functions cast the item
 * number to unsigned, look the control up afresh on each call and treat a null result as a control
 * that is not there: setters return and getters work on an empty text. Texts leave through buffers
 * the caller owns, filled by copyControlText or TEGetPopup within the bound the caller gives. The
 * two count that bound differently, so it must not be carried over from one to the other.
 */
#include "shell/toolbox.h"

#include <cstring>
#include <string>
#include <utility>

#include "platform/folders.h"
#include "platform/mac_roman.h"
#include "platform/prompter.h"
#include "platform/system_services.h"
#include "shell/string_table.h"
#include "shell/text_buffer.h"
#include "shell/utilities.h"

namespace ludmark {

namespace {

std::string controlText(const platform::Control* control) {
    return control ? control->text() : std::string{};
}

// max counts text bytes without the NUL. With max 254 the copy gets a span of 255 bytes and the
// last write lands on buffer[254]. A max of 0 still writes one NUL, while a negative max leaves
// the buffer as it was, so a caller must not read an uninitialised one afterwards.
void copyControlText(const platform::Control* control, char* buffer, std::int32_t max) {
    if (!buffer || max < 0) return;
    const auto size = static_cast<std::size_t>(max);
    copyUtf8Text({buffer, size + 1}, controlText(control));
    buffer[size] = '\0';
}

// Start of the character that ends just before byte offset pos.
std::size_t previousCharacter(std::string_view text, std::size_t pos) {
    if (pos == 0) return 0;
    // UTF-8 continuation bytes have the bits 10xxxxxx, so stepping back over them ends on a lead
    // byte. In "a£" (61 C2 A3) pos 3 steps to A3, then to C2, and gives 1. pos must not exceed the
    // text's size.
    --pos;
    while (pos > 0 && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) --pos;
    return pos;
}

}  // namespace

// --- Messages and questions -------------------------------------------------

int Message(std::int32_t n) {
    platform::prompter().showMessage("Alert", messageText(n));
    return 0;
}

std::string messageText(std::int32_t n) {
    char text[kStringEntrySize];
    StringResourceGetString(text, 136, n);
    return text;
}

// A null pointer still brings up the alert, with an empty text.
int MessageOld(const unsigned char* text) {
    // The length byte is not consulted: the text runs to its NUL, within the 255
    // bytes a PString can hold.
    const std::string_view body =
        text ? textOf({reinterpret_cast<const char*>(text + 1), 255}) : std::string_view{};
    platform::prompter().showMessage("Alert", body);
    return 0;
}

void showText(std::string_view text) {
    // The text stops at a NUL, as MessageOld reads it, and is shown whole:
    // a refusal's last words name the number it asks for.
    platform::prompter().showMessage("Alert", text.substr(0, text.find('\0')));
}

int AskerBox(std::int32_t list, std::int32_t textIndex, std::int32_t button1Index,
             std::int32_t button2Index) {
    const int pressed = platform::prompter().askAlert(
        "Alert", en_indstr(list, textIndex), en_indstr(list, button1Index), en_indstr(list, button2Index));
    // Whatever askAlert returns other than 0 counts as the second button.
    return pressed == 0 ? 0 : 1;
}

// --- Controls by dialog item number -------------------------------------------

platform::Control* getField(std::uint32_t number) {
    return platform::controls().field(number);
}

platform::Control* getFieldCoupon(std::uint32_t number) {
    return platform::controls().couponField(number);
}

void TESetText(const char* text, std::int64_t, std::int32_t item) {
    if (platform::Control* control = getField(static_cast<std::uint32_t>(item)))
        control->setText(textOrEmpty(text));
}

void TESetPopup(const char* title, std::int64_t, std::int32_t item) {
    if (platform::Control* control = getField(static_cast<std::uint32_t>(item)))
        control->setTitle(textOrEmpty(title));
}

void TESetButton(const char* title, std::int64_t, std::int32_t item) {
    if (platform::Control* control = getField(static_cast<std::uint32_t>(item)))
        control->setTitle(textOrEmpty(title));
}

void TEGetPopup(char* buffer, std::int32_t capacity, std::int32_t item) {
    // capacity includes the NUL here, unlike max in TEGetText, so 0 leaves no room even for an
    // empty title.
    if (!buffer || capacity <= 0) return;
    const platform::Control* control = getField(static_cast<std::uint32_t>(item));
    copyUtf8Text({buffer, static_cast<std::size_t>(capacity)}, control ? control->title() : std::string{});
}

std::int64_t TEGetLen(std::int32_t item) {
    // Counts bytes, not characters: "£5" gives 3. To fetch the whole text, pass this as max and
    // provide one byte more.
    return static_cast<std::int64_t>(controlText(getField(static_cast<std::uint32_t>(item))).size());
}

void TEGetText(char* buffer, std::int32_t max, std::int32_t item) {
    copyControlText(getField(static_cast<std::uint32_t>(item)), buffer, max);
}

void GetWindowText(std::int32_t item, char* buffer, std::int32_t max) {
    copyControlText(getField(static_cast<std::uint32_t>(item)), buffer, max);
}

void GetWindowTextC(std::int32_t item, char* buffer, std::int32_t max) {
    copyControlText(getFieldCoupon(static_cast<std::uint32_t>(item)), buffer, max);
}

void TEKey(int ch, std::int32_t item) {
    platform::Control* control = getField(static_cast<std::uint32_t>(item));
    if (!control) return;
    // Keys come as the first byte of their UTF-8 form, possibly through a signed char.
    auto byte = static_cast<unsigned char>(ch);
    if (byte == 8 || byte == 127) {
        const platform::TextRange sel = control->selection();
        // With nothing selected, backspace first selects the character before the insertion point,
        // so that the one replacement below serves both cases. At offset 0 there is nothing to
        // delete.
        if (sel.start == sel.end) {
            if (sel.start == 0) return;
            control->setSelection({previousCharacter(control->text(), sel.start), sel.start});
        }
        control->replaceSelection({});
        return;
    }
    if (byte < 32) return;        // Return, Tab and other controls are not text of a one-line field
    if (byte == 194) byte = 163;  // the lead byte of a typed pound sign
    std::string typed;
    // The control holds UTF-8, so the Mac Roman byte goes through its Unicode value: 163 becomes
    // U+00A3 and is entered as the two bytes C2 A3.
    platform::appendUtf8(typed, platform::macRomanToUnicode(byte));
    control->replaceSelection(typed);
}

void TEGetSelect(std::int32_t* start, std::int32_t* end, std::int32_t item) {
    platform::TextRange sel;
    if (const platform::Control* control = getField(static_cast<std::uint32_t>(item)))
        sel = control->selection();
    // Either pointer may be null when the caller wants only the other end.
    if (start) *start = static_cast<std::int32_t>(sel.start);
    if (end) *end = static_cast<std::int32_t>(sel.end);
}

void TEActivateField(std::int32_t, std::int32_t item) {
    (void)getField(static_cast<std::uint32_t>(item));
}

std::vector<std::string> menuWithArray(std::span<const std::string> titles) {
    return {titles.begin(), titles.end()};
}

void SysBeep(std::int32_t) {
    platform::systemServices().beep();
}

}  // namespace ludmark
