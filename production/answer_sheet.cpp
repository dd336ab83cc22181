/*
 * Puts questions to the user through the prompter and turns the answers into changes of the
 * design. LibAnswerS hands over a callback and returns; when the question ends, finishQuestion
 * chooses by mode what the answer does. AnswerBox waits instead and fills the caller's buffer.
 * Design values go straight into the global ds, and work for other parts of the program, such as
 * redrawing or saving, goes through answerActions(), called after ds has changed.
 */
#include "production/answer_sheet.h"

#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "platform/folders.h"
#include "platform/prompter.h"
#include "platform/utf8.h"
#include "production/colour_library.h"
#include "production/services.h"
#include "shell/text_buffer.h"
#include "shell/toolbox.h"
#include "shell/utilities.h"
#include "symbology/core/design_state.h"

namespace ludmark {

namespace {

constexpr std::int32_t kBarColourItem = 235;
constexpr std::int32_t kHeaderMode = 1000;
constexpr std::int32_t kSpotColourMode = 11;
constexpr std::size_t kAnswerLimit = 254;  // the sheet's answer is used up to 254 bytes

// The result can be shorter than limit, because a character that would be cut is dropped whole.
std::string cutAnswer(std::string text, std::size_t limit) {
    text.resize(platform::utf8PrefixLength(text, limit));
    return text;
}

// Name and flag change together, so that the flag is 1 just when there is text for the name. An
// empty text therefore switches the spot colour off.
void setSpotName(PString& name, std::int32_t& flag, std::string_view text) {
    const std::size_t n = platform::utf8PrefixLength(text, kTextSize - 2);
    pstrSet(name, text.substr(0, n));
    flag = n > 0 ? 1 : 0;
}

// A custom code type's name becomes a file name in the folder "Custom": it may
// not leave the folder, so separators and control bytes become '_'.
std::string cleanFileName(std::string_view name) {
    std::string clean;
    for (const char ch : name) {
        const auto b = static_cast<unsigned char>(ch);
        clean += (ch == '/' || ch == '\\' || b < 32 || b == 127) ? '_' : ch;
    }
    // These two would name the folder itself or its parent. Emptied, they make saveCustomCode beep
    // and stop. A name like ../x needs no such case, as it has already become .._x.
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
    GetUserFolder(folder, "Custom", sizeof folder);
    if (!*folder || !platform::ensureFolder(folder)) return;  // SetAsDefault would not write either
    char path[kPathSize];
    GetUserFolder(path, ("Custom/" + name).c_str(), sizeof path);
    if (!*path) return;
    // The cleaned name is passed as the record name too, so that it agrees with the file: the
    // answer a/b is saved as a_b in both.
    answerActions().saveCustomCode(path, name);
}

void applyLibraryColour(std::int32_t mode, std::int32_t item, const std::string& answer,
                        const std::string& firstHalf, const std::string& secondHalf) {
    if (mode == 1 && firstHalf.empty()) return;
    // The menus put the library's name in the first half; it prefixes the spot name.
    const std::string prefix = firstHalf.empty() ? std::string{} : firstHalf + " ";
    // With the answer 123, the first half Lib and the second half C, the library is searched for
    // "123 C" and the spot colour is named "Lib 123 C".
    const std::string lookUp = answer + " " + secondHalf;
    const bool bars = item == kBarColourItem;
    // References into ds: searchLibrary writes the percentages straight into the colour set that
    // item selects, with no copy back afterwards.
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
        // A colour that was not found must not leave the former spot name in the design.
        setSpotName(spot, spotOn, {});
    }
    // From here on both outcomes run the same steps, since a failed search has changed the spot
    // name as well. They come last because the fields, the label item and the preview are to take
    // up the new values.
    const std::int32_t which = bars ? 0 : 1;
    actions.setColourBox(which);
    actions.setColourItems(which);
    actions.setItemDataSelItems(0);
    actions.doUpdate();
}

// A colour question's pop-up already shows the choice the user made: it
// shows the colour in use again whatever became of the question.
void showColourInUse(std::int32_t item) {
    const std::int32_t which = item == kBarColourItem ? 0 : 1;
    answerActions().setColourBox(which);
    answerActions().setColourItems(which);
}

void finishQuestion(std::int32_t mode, std::int32_t item, const std::string& firstHalf,
                    const std::string& secondHalf, const platform::QuestionResult& result) {
    const bool colourQuestion = mode >= 1 && mode <= kSpotColourMode;
    // Cancel and an empty answer leave the design alone, with one exception: cancelling the header
    // question clears the header text and its length. OK with an empty answer keeps the header.
    if (!result.ok || result.answer.empty()) {
        if (mode == kHeaderMode && !result.ok) {
            ds.chHeadCode[0] = '\0';
            ds.len3 = 0;
        }
        if (colourQuestion) showColourInUse(item);
        return;
    }
    const std::string answer = cutAnswer(result.answer, kAnswerLimit);
    if (mode == 0) {
        saveCustomCode(answer);
    } else if (mode == kHeaderMode) {
        // The header buffer holds 39 bytes of text; a longer answer is cut there.
        copyUtf8Text(ds.chHeadCode, answer);
        // Measured after the copy, because the buffer may hold less than the answer; len3 counts
        // the bytes stored, not characters.
        ds.len3 = static_cast<std::int64_t>(std::strlen(ds.chHeadCode));
        answerActions().doUpdate();
    } else if (mode == kSpotColourMode) {
        // Without a first half the answer sets no name, but the colour in use is shown again all
        // the same.
        if (!firstHalf.empty()) {
            if (item == kBarColourItem) {
                setSpotName(ds.customCol, ds.customColour, answer);
            } else {
                setSpotName(ds.customCol2, ds.customColour2, answer);
            }
        }
        showColourInUse(item);
    } else if (mode >= 1 && mode <= 10) {
        applyLibraryColour(mode, item, answer, firstHalf, secondHalf);
    }
}

}  // namespace

void LibAnswerS(const char* question, const char* answer, const char* firstHalf, const char* secondHalf,
                std::int32_t mode, std::int32_t item) {
    // The sheet holds copies of the strings, so the caller's buffers may change or go away before
    // the answer comes.
    platform::Question sheet{std::string(textOrEmpty(question)), std::string(textOrEmpty(firstHalf)),
                             std::string(textOrEmpty(secondHalf)),
                             std::string(answer ? textOf({answer, kAnswerLimit}) : std::string_view{})};
    // The halves are what the sheet shows; the answer acts on them when it comes.
    auto done = [mode, item, first = sheet.firstHalf, second = sheet.secondHalf](
                    const platform::QuestionResult& r) { finishQuestion(mode, item, first, second, r); };
    // One question at a time: a second one while a sheet is up is refused.
    if (!platform::prompter().askQuestionLater(sheet, std::move(done))) SysBeep(1);
}

void AnswerBox(const char* question, char* answerBuffer, const char* firstHalf, const char* secondHalf,
               std::size_t capacity) {
    // A null buffer becomes an empty span: the question is still asked, but the function returns
    // without storing the answer or refreshing the preview. For any other buffer, capacity must
    // not exceed its real size, since it bounds both reading and writing.
    const std::span<char> answer = answerBuffer ? std::span<char>(answerBuffer, capacity) : std::span<char>{};
    platform::Question sheet{std::string(textOrEmpty(question)), std::string(textOrEmpty(firstHalf)),
                             std::string(textOrEmpty(secondHalf)), std::string(textOf(answer))};
    const platform::QuestionResult result = platform::prompter().askQuestion(sheet);
    if (answer.empty()) return;
    if (!result.ok) {
        // Cancel wipes the text the sheet was pre-filled with, so a caller that needs the old text
        // must keep its own copy.
        answer[0] = '\0';
        return;
    }
    copyUtf8Text(answer, result.answer);
    answerActions().doUpdate();
}

// Only a result of 1 counts as found; any other number from the look-up becomes false, and
// applyLibraryColour then clears the spot name.
bool AnswerActions::searchLibrary(std::int32_t library, const std::string& name, std::int32_t& cyan,
                                  std::int32_t& magenta, std::int32_t& yellow, std::int32_t& black) {
    return searchLibraryWith(colourLookUpSettingsFromEnvironment(), library, cyan, magenta, yellow, black,
                             name) == 1;
}

// The installed pointer is read at each call, so newly installed actions take effect at the next
// one. A reference kept from before would still lead to the former object.
AnswerActions& answerActions() {
    static AnswerActions none;
    AnswerActions* installed = productionServices().answerActions;
    return installed ? *installed : none;
}

}  // namespace ludmark
