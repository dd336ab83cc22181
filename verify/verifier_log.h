// The verifier's report file "NewVerifierLog" in the folder "TidewellVerifier"
// beside the program's support folder, and the one writer of its pieces.
// Every run truncates the file and writes its whole report anew.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ludmark {

inline constexpr const char* kVerifierLogName = "NewVerifierLog";

// Writes the verifier's folder into folder and the report's path into file
// (1024-byte buffers each; both empty when the paths do not fit), creates the
// folder with its parents, and sets the export kind ds.tool to 1.
void GetLogLocation(char* folder, char* file);

// Appends the NUL-terminated text to the open report and flushes it at once;
// len is not used.  Nothing happens when no report is open.
void TEInsert22(const char* text, std::int64_t len);

// The same for text that may hold any byte but NUL (the decoded data).
void logText(std::string_view text);

// Opens the report for writing, truncating it, after creating its folder.
// False when it cannot be opened (the run then writes nothing).
bool openVerifierLog();
// Flushes and closes the report, if open.
void closeVerifierLog();

// A report of one line: opens (truncating), writes text, closes.
void writeOnlyLine(std::string_view text);

// The report's path ($XDG_DATA_HOME/TidewellVerifier/NewVerifierLog).
std::string verifierLogPath();

}  // namespace ludmark
