// The one stream for diagnostics: what the encoders note for a developer when
// they refuse data (not the user's message, which goes through the prompter).
// Each note is one line on standard error, never on standard output, which
// the command line keeps for the paths of the files it writes.
#pragma once

#include <string_view>

namespace ludmark::platform {

// Where the notes go.  A run that finishes its files on other threads stands
// in one that first waits for them (render/export_pipeline.h), so a note
// keeps its place among the paths and messages of the run.
class Diagnostics {
   public:
    virtual ~Diagnostics() = default;
    // Writes text and a line end.
    virtual void note(std::string_view text) = 0;
};

// The service in use: the one installed (PlatformServices::diagnostics,
// platform/services.h), else the one that writes to standard error.
Diagnostics& diagnostics();

// Writes text and a line end through diagnostics().
void diagnostic(std::string_view text);

}  // namespace ludmark::platform
