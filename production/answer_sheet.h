// The question sheets and what their answers set off: AnswerBox waits for
// its answer; LibAnswerS's answer changes the design when the user ends it
// (the header text, a spot colour by name, a library colour, or the name
// under which the design is saved as a custom code type).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "symbology/core/design_state.h"

namespace ludmark {

// The question sheet, pre-filled with answer's text; waits (answer holds capacity bytes).  OK: answer gets
// the typed text (cut to the buffer) and the preview is refreshed; Cancel: "".
void AnswerBox(const char* question, char* answer, const char* firstHalf, const char* secondHalf,
               std::size_t capacity = kHeadCodeSize);

// What a question's answer sets off in other parts of the program.  The
// application installs its own when it starts; the default looks library
// colours up and does nothing else.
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
// The actions in use (the installed ones, else the default: the colour look-up,
// nothing else).
AnswerActions& answerActions();
// Installs actions (not owned); nullptr goes back to the default.
void setAnswerActions(AnswerActions* actions);

// The question sheet without waiting, pre-filled with answer (read up to 254
// bytes); the typed answer acts by mode when the user ends it: 0 saves a custom
// code type, 1..10 a library colour, 11 a spot colour by name, 1000 the header
// text chHeadCode.  item 235 names the bar colour set, any other the background.
// What the answer sets off beyond the design goes through answerActions().
void LibAnswerS(const char* question, const char* answer, const char* firstHalf, const char* secondHalf,
                std::int32_t mode, std::int32_t item);

}  // namespace ludmark
