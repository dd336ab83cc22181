// The question sheet whose answer changes the design when the user ends it:
// the header text, a spot colour by name, a library colour, or the name under
// which the design is saved as a custom code type.
#pragma once

#include <cstdint>

namespace ludmark {

// The question sheet without waiting, pre-filled with answer (read up to 254
// bytes); the typed answer acts by mode when the user ends it: 0 saves a custom
// code type, 1..10 a library colour, 11 a spot colour by name, 1000 the header
// text chHeadCode.  item 235 names the bar colour set, any other the background.
// What the answer sets off beyond the design goes through answerActions()
// (shell/toolbox.h).
void LibAnswerS(const char* question, const char* answer, const char* firstHalf, const char* secondHalf,
                std::int32_t mode, std::int32_t item);

}  // namespace ludmark
