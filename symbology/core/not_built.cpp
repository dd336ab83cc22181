#include "symbology/core/not_built.h"

#include <string>

#include "shell/toolbox.h"
#include "shell/text_buffer.h"

namespace ludmark {

int notBuiltYet(std::string_view encoderName) {
    unsigned char text[256];
    pstrSet(text, std::string(encoderName) + ": this code type cannot be built yet");
    MessageOld(text);
    return 1;
}

}  // namespace ludmark
