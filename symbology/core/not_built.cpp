/*
 * Answers for an encoder that cannot build yet: names it to the user, returns 1.
 */
#include "symbology/core/not_built.h"

#include <string>

#include "shell/text_buffer.h"
#include "shell/toolbox.h"

namespace ludmark {

int notBuiltYet(std::string_view encoderName) {
    showText(std::string(encoderName) + ": this code type cannot be built yet");
    return 1;
}

}  // namespace ludmark
