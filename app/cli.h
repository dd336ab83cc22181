// The command line: `ludmark make ...` builds one make event from its options
// (in command-line order) and runs it headless; `ludmark verify [--reset] PATH`;
// `ludmark --help`.  Written files are printed on stdout, one path a line;
// messages go to stderr as "Alert: TEXT".
#pragma once

#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "production/make_event.h"

namespace ludmark {

// Exit statuses: every code built and written; data refused; a file not
// written (or no destination, or an import file that cannot be read).
inline constexpr int kExitOk = 0;
inline constexpr int kExitRefused = 1;
inline constexpr int kExitFile = 2;

// What `ludmark make` was given: the event, and what the event has no key for.
struct MakeCommand {
    MakeEvent event;
    std::optional<std::string> importTemplate;  // --template
    std::optional<std::string> header;          // --header
    bool reset = false;                         // --reset
};

// Parses the arguments after "make".  An error text (for "Alert: ") and the
// exit status instead of a command when an option is unknown, lacks its value,
// or a value is too long, out of its range or not in its table (1), or the
// destination cannot be used: a clipboard kind, a missing or unwritable
// folder (2).
struct ParsedMake {
    std::optional<MakeCommand> command;
    std::string error;
    int status = 1;
};
ParsedMake parseMakeArguments(std::span<const std::string> args);

// Runs `ludmark make` with the arguments after "make"; returns the exit status.
int runMake(std::span<const std::string> args, std::ostream& out, std::ostream& err);
// The whole command line (argv[1] on); returns the exit status.
int runCommandLine(std::span<const std::string> args, std::ostream& out, std::ostream& err);
// The text of `ludmark --help`.
std::string_view helpText();
// A standard descriptor (0, 1, 2) the program was started without is held by
// /dev/null opened for reading, so that no file the program opens takes its
// number (paths meant for stdout would land in an export file); a write to
// stdout or stderr then fails and is told as any failed write.  Call first.
void holdClosedStandardStreams();

}  // namespace ludmark
