/*
 * Carries the core's user-facing calls to the prompter, the control registry and the system
 * services, and turns typed answers into changes of the design. AnswerBox waits and fills the
 * caller's buffer, while LibAnswerS returns at once and leaves finishQuestion to act by mode when
 * the sheet ends. That path writes the shared design record ds first and then calls
 * answerActions() for redraws and saving. Text bound for a fixed buffer is cut by whole UTF-8
 * characters, and a control that is not registered reads as empty text.
 */
#include "app/toolbox.h"

#include <cstring>
#include <string>
#include <utility>

#include "app/string_table.h"
#include "app/utilities.h"
#include "platform/folders.h"
#include "platform/mac_roman.h"
#include "platform/prompter.h"
#include "platform/system_services.h"
#include "production/colour_library.h"
#include "symbology/core/design_state.h"
#include "symbology/core/text_buffer.h"

namespace ludmark {

namespace {

constexpr std::int32_t kBarColourItem = 235;
constexpr std::int32_t kHeaderMode = 1000;
constexpr std::int32_t kSpotColourMode = 11;
constexpr std::size_t kAnswerLimit = 254;  // the sheet's answer is used up to 254 bytes

AnswerActions* installedActions = nullptr;

// A string_view must not be built from a null pointer, so null becomes the empty text here.
std::string_view textOrEmpty(const char* text) {
    return text ? std::string_view(text) : std::string_view{};
}

// A NUL-terminated text read no further than limit bytes.
std::string_view boundedText(const char* text, std::size_t limit) {
    if (!text) return {};
    // The scan ends at limit, so a text with no NUL in that range yields exactly limit bytes and
    // nothing beyond them is read.
    const void* nul = std::memchr(text, 0, limit);
    return {text, nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - text) : limit};
}

// Copies a UTF-8 text into a buffer of `size` bytes, cut at a character boundary.
void copyCut(char* buffer, std::size_t size, std::string_view text) {
    // A size of 0 has to leave here, as size - 1 would wrap to a huge limit. With size 4, "ab"
    // followed by a three-byte character keeps only "ab": the limit is 3 and the character would
    // need 5.
    if (!buffer || size == 0) return;
    const std::size_t n = platform::utf8PrefixLength(text, size - 1);
    // An empty view may hold a null data pointer, which memcpy must not be given even for 0 bytes.
    if (n) std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

std::string cutAnswer(std::string text, std::size_t limit) {
    text.resize(platform::utf8PrefixLength(text, limit));
    return text;
}

void setSpotName(PString& name, std::int32_t& flag, std::string_view text) {
    const std::size_t n = platform::utf8PrefixLength(text, kTextSize - 2);
    pstrSet(name, text.substr(0, n));
    // The flag follows the length after the cut, so name and flag agree; an empty text clears
    // both, which is how applyLibraryColour drops a spot colour.
    flag = n > 0 ? 1 : 0;
}

// A custom code type's name becomes a file name in the folder "Custom": it may
// not leave the folder, so separators and control bytes become '_'.
std::string cleanFileName(std::string_view name) {
    std::string clean;
    for (const char ch : name) {
        const auto b = static_cast<unsigned char>(ch);
        // "../x" becomes ".._x". Bytes from 128 up pass unchanged, which keeps UTF-8 names whole.
        clean += (ch == '/' || ch == '\\' || b < 32 || b == 127) ? '_' : ch;
    }
    // These two hold no separator but still name the folder itself and its parent. The empty
    // result makes saveCustomCode beep and write nothing.
    if (clean == "." || clean == "..") clean.clear();
    return clean;
}

void saveCustomCode(const std::string& answer) {
    const std::string name = cleanFileName(answer);
    if (name.empty()) {
        SysBeep(1);
        return;
    }
    char folder[kPathSize];
    // The folder is made before the file's path is built, since the save needs it to exist. An
    // empty buffer counts as no usable path, and the save is then dropped without a beep.
    GetUserFolder(folder, "Custom", sizeof folder);
    if (!*folder || !platform::ensureFolder(folder)) return;  // SetAsDefault would not write either
    char path[kPathSize];
    GetUserFolder(path, ("Custom/" + name).c_str(), sizeof path);
    if (!*path) return;
    answerActions().saveCustomCode(path, name);
}

void applyLibraryColour(std::int32_t mode, std::int32_t item, const std::string& answer,
                        const std::string& firstHalf, const std::string& secondHalf) {
    // Library 1 is searched only with a first half; for the other modes that half is optional and
    // merely drops out of the spot name.
    if (mode == 1 && firstHalf.empty()) return;
    // The menus put the library's name in the first half; it prefixes the spot name.
    const std::string prefix = firstHalf.empty() ? std::string{} : firstHalf + " ";
    // With answer "185", first half "Lib" and second half "C", the search is for "185 C" and the
    // spot name becomes "Lib 185 C".
    const std::string lookUp = answer + " " + secondHalf;
    const bool bars = item == kBarColourItem;
    // These are references into ds, so the search writes the percentages straight into the chosen
    // colour set, with no copying back afterwards.
    std::int32_t& cyan = bars ? ds.cyan2 : ds.cyan22;
    std::int32_t& magenta = bars ? ds.magenta2 : ds.magenta22;
    std::int32_t& yellow = bars ? ds.yellow2 : ds.yellow22;
    std::int32_t& black = bars ? ds.black2 : ds.black22;
    PString& spot = bars ? ds.customCol : ds.customCol2;
    std::int32_t& spotOn = bars ? ds.customColour : ds.customColour2;
    AnswerActions& actions = answerActions();
    if (actions.searchLibrary(mode, lookUp, cyan, magenta, yellow, black)) {
        setSpotName(spot, spotOn, prefix + lookUp);
    } else {
        // A miss removes the old spot name, and the redraw below still runs to show that.
        setSpotName(spot, spotOn, {});
    }
    const std::int32_t which = bars ? 0 : 1;
    // ds must be complete by now: these calls take only an index, not the new values. The preview
    // comes last, after the label item has been stored.
    actions.setColourBox(which);
    actions.setColourItems(which);
    actions.setItemDataSelItems(0);
    actions.doUpdate();
}

void finishQuestion(std::int32_t mode, std::int32_t item, const std::string& firstHalf,
                    const std::string& secondHalf, const platform::QuestionResult& result) {
    if (!result.ok) {
        // Cancel empties the header text and its length together; in the other modes it leaves the
        // design as it was.
        if (mode == kHeaderMode) {
            ds.chHeadCode[0] = '\0';
            ds.len3 = 0;
        }
        return;
    }
    // OK with nothing typed changes nothing in any mode, the header included.
    if (result.answer.empty()) return;
    const std::string answer = cutAnswer(result.answer, kAnswerLimit);
    if (mode == 0) {
        saveCustomCode(answer);
    } else if (mode == kHeaderMode) {
        // The header buffer holds 39 bytes of text; a longer answer is cut there.
        copyCut(ds.chHeadCode, kHeadCodeSize, answer);
        // Measured on the stored text, not on the answer: 60 ASCII bytes typed leave 39 in the
        // buffer, and len3 must be 39 too.
        ds.len3 = static_cast<std::int64_t>(std::strlen(ds.chHeadCode));
        answerActions().doUpdate();
    } else if (mode == kSpotColourMode) {
        // This mode takes the typed name as it is, without a library search, and leaves the four
        // percentages alone.
        if (firstHalf.empty()) return;
        if (item == kBarColourItem) {
            setSpotName(ds.customCol, ds.customColour, answer);
        } else {
            setSpotName(ds.customCol2, ds.customColour2, answer);
        }
    } else if (mode >= 1 && mode <= 10) {
        applyLibraryColour(mode, item, answer, firstHalf, secondHalf);
    }
}

std::string controlText(const platform::Control* control) {
    return control ? control->text() : std::string{};
}

void copyControlText(const platform::Control* control, char* buffer, std::int32_t max) {
    // A negative max must stop here, because the conversion to size_t would turn it into a huge
    // size.
    if (!buffer || max < 0) return;
    const auto size = static_cast<std::size_t>(max);
    copyCut(buffer, size + 1, controlText(control));
    buffer[size] = '\0';
}

// Start of the character that ends just before byte offset pos.
std::size_t previousCharacter(std::string_view text, std::size_t pos) {
    if (pos == 0) return 0;
    // Continuation bytes have the form 10xxxxxx and are stepped over. For a two-byte character
    // ending at pos 2, byte 1 is a continuation, so the result is 0.
    --pos;
    while (pos > 0 && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) --pos;
    return pos;
}

}  // namespace

// --- Messages and questions -------------------------------------------------

int Message(std::int32_t n) {
    char text[kStringEntrySize];
    StringResourceGetString(text, 136, n);
    platform::prompter().showMessage("Alert", text);
    return 0;
}

int MessageOld(const unsigned char* text) {
    // The length byte is not consulted: the text runs to its NUL, within the 255
    // bytes a PString can hold.
    const std::string_view body =
        text ? boundedText(reinterpret_cast<const char*>(text + 1), 255) : std::string_view{};
    platform::prompter().showMessage("Alert", body);
    return 0;
}

int AskerBox(std::int32_t list, std::int32_t textIndex, std::int32_t button1Index,
             std::int32_t button2Index) {
    const int pressed = platform::prompter().askAlert(
        "Alert", en_indstr(list, textIndex), en_indstr(list, button1Index), en_indstr(list, button2Index));
    return pressed == 0 ? 0 : 1;
}

void AnswerBox(const char* question, char* answerBuffer, const char* firstHalf, const char* secondHalf,
               std::size_t capacity) {
    // A null buffer gives an empty span: the question is still asked, but its answer is dropped.
    // Otherwise the same buffer supplies the text shown first and receives the answer.
    const std::span<char> answer = answerBuffer ? std::span<char>(answerBuffer, capacity) : std::span<char>{};
    platform::Question sheet{std::string(textOrEmpty(question)), std::string(textOrEmpty(firstHalf)),
                             std::string(textOrEmpty(secondHalf)), std::string(textOf(answer))};
    const platform::QuestionResult result = platform::prompter().askQuestion(sheet);
    if (answer.empty()) return;
    if (!result.ok) {
        answer[0] = '\0';
        return;
    }
    copyCut(answer.data(), answer.size(), result.answer);
    answerActions().doUpdate();
}

void LibAnswerS(const char* question, const char* answer, const char* firstHalf, const char* secondHalf,
                std::int32_t mode, std::int32_t item) {
    // The sheet owns copies of all four texts, and the callback captures copies of the halves,
    // since it may run after this call has returned and the caller's buffers are gone.
    platform::Question sheet{std::string(textOrEmpty(question)), std::string(textOrEmpty(firstHalf)),
                             std::string(textOrEmpty(secondHalf)),
                             std::string(boundedText(answer, kAnswerLimit))};
    // The halves are what the sheet shows; the answer acts on them when it comes.
    auto done = [mode, item, first = sheet.firstHalf, second = sheet.secondHalf](
                    const platform::QuestionResult& r) { finishQuestion(mode, item, first, second, r); };
    // One question at a time: a second one while a sheet is up is refused.
    if (!platform::prompter().askQuestionLater(sheet, std::move(done))) SysBeep(1);
}

bool AnswerActions::searchLibrary(std::int32_t library, const std::string& name, std::int32_t& cyan,
                                  std::int32_t& magenta, std::int32_t& yellow, std::int32_t& black) {
    // Only a result of 1 counts as found. The look-up settings are taken from the environment anew
    // on each call.
    return searchLibraryWith(colourLookUpSettingsFromEnvironment(), library, cyan, magenta, yellow, black,
                             name) == 1;
}

AnswerActions& answerActions() {
    // Built on first use and kept until the program ends, so the returned reference stays valid
    // when nothing is installed. An installed object must outlive its use.
    static AnswerActions none;
    return installedActions ? *installedActions : none;
}

void setAnswerActions(AnswerActions* actions) {
    installedActions = actions;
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
    // capacity counts the NUL, unlike max in TEGetText: a capacity of 8 takes 7 bytes of title,
    // while a max of 8 takes 8 bytes of text and needs a buffer of 9.
    if (!buffer || capacity <= 0) return;
    const platform::Control* control = getField(static_cast<std::uint32_t>(item));
    copyCut(buffer, static_cast<std::size_t>(capacity), control ? control->title() : std::string{});
}

std::int64_t TEGetLen(std::int32_t item) {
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
        if (sel.start == sel.end) {
            if (sel.start == 0) return;
            // With no selection, the character before the insertion point is selected first, so
            // the one deletion below serves both cases and removes a multi-byte character whole.
            control->setSelection({previousCharacter(control->text(), sel.start), sel.start});
        }
        control->replaceSelection({});
        return;
    }
    if (byte < 32) return;        // Return, Tab and other controls are not text of a one-line field
    if (byte == 194) byte = 163;  // the lead byte of a typed pound sign
    std::string typed;
    // Bytes from 128 up are Mac Roman, not UTF-8: 142 is an e with acute accent and goes in as the
    // two bytes C3 A9.
    platform::appendUtf8(typed, platform::macRomanToUnicode(byte));
    control->replaceSelection(typed);
}

void TEGetSelect(std::int32_t* start, std::int32_t* end, std::int32_t item) {
    platform::TextRange sel;
    if (const platform::Control* control = getField(static_cast<std::uint32_t>(item)))
        sel = control->selection();
    // Either pointer may be null when the caller wants only one end.
    if (start) *start = static_cast<std::int32_t>(sel.start);
    if (end) *end = static_cast<std::int32_t>(sel.end);
}

void TEActivateField(std::int32_t, std::int32_t item) {
    (void)getField(static_cast<std::uint32_t>(item));
}

std::vector<std::string> menuWithArray(std::span<const std::string> titles) {
    // The titles are copied, so the menu does not depend on the caller's array.
    return {titles.begin(), titles.end()};
}

void SysBeep(std::int32_t) {
    platform::systemServices().beep();
}

}  // namespace ludmark
