// The one stream for diagnostics: what the encoders note for a developer when
// they refuse data (not the user's message, which goes through the prompter).
// Each note is one line on standard error, never on standard output, which
// the command line keeps for the paths of the files it writes.
#pragma once

#include <string_view>

namespace ludmark::platform {

// Writes text and a line end to standard error.
void diagnostic(std::string_view text);

}  // namespace ludmark::platform
