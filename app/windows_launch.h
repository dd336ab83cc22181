// `ludmark` with no arguments opens the windows: it replaces itself by the
// desktop program ludmark-app beside it (exec, never a shell).  A build
// without the windows has no such program and says so.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <span>
#include <string>

namespace ludmark {

inline constexpr const char* kWindowsProgramName = "ludmark-app";

// True for the arguments that open the windows: none, or only
// "--quit-after-start" (a start-up check the windows take over).
bool opensWindows(std::span<const std::string> args);
// The desktop program beside this executable (it need not exist).
std::filesystem::path windowsProgram();
// Runs the desktop program with args in place of this process.  Returns only
// when it cannot: the exit status 2 after a message on err.
int openWindows(std::span<const std::string> args, std::ostream& err);

}  // namespace ludmark
