// The one stream for diagnostics: what the encoders note for a developer when
// they refuse data (not the user's message, which goes into the build result
// and through the prompter).  The command line keeps standard error for its
// "Alert:" lines and standard output for the paths of the files it writes, so
// the notes are silent unless a developer asks for them: with
// LUDMARK_DIAGNOSTICS set (to anything but "" or "0") each note is one line
// on standard error, its control bytes shown as \xHH.
#pragma once

#include <cstddef>
#include <string>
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
// platform/services.h), else the standard-error writer, which writes only
// when LUDMARK_DIAGNOSTICS asked for it (read once, at the first note).
Diagnostics& diagnostics();

// Writes text and a line end through diagnostics().
void diagnostic(std::string_view text);

// True when the value of LUDMARK_DIAGNOSTICS (null when unset) turns the
// standard-error notes on.
bool diagnosticsWanted(const char* value);

// The character at text[pos] as a message to the user quotes it, in double
// quotes: a UTF-8 character whole ("$", "é"), a byte that starts none as
// "\xFF", a control byte (below 32, and 127) as "\xHH" followed by its name
// where it has a common one ("\x0A" (line feed)), a line or paragraph
// separator or bidirectional control as "\u{2028}" with its name.  Empty
// past the text.
std::string quotedCharacterAt(std::string_view text, std::size_t pos);

// text with every control byte written as \xHH and every line separator or
// bidirectional control as \u{HHHH} (platform/utf8.h), so that it stays one
// line that reads left to right.
std::string oneLine(std::string_view text);

}  // namespace ludmark::platform
