// The verifier's report file "NewVerifierLog" in the folder "TidewellVerifier"
// beside the program's support folder, and the one writer of its pieces.
// Every run writes its whole report anew into a new file beside the report
// and, once every byte of it is written, renames that file over the report:
// the report is whole or the earlier one stands, and whatever stands under
// its name (a link, say) is replaced, never written through.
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
// len is not used.  Nothing is written when no report is open; the text of a
// report begun whose file could not be made is still kept (lastReportText).
void TEInsert22(const char* text, std::int64_t len);

// The same for text that may hold any byte but NUL (the decoded data).
void logText(std::string_view text);

// Begins a report: a new file beside the report, after creating its folder.
// False when it cannot be made (the run then writes no file, and the report
// counts as failed; its text is kept in memory all the same).
bool openVerifierLog();
// Ends the report begun, if one is open: flushes and closes its file and
// renames it over the report.  On any failure the new file is removed and
// the earlier report stays as it was.
void closeVerifierLog();

// A report of one line: begins one, writes text, ends it.
void writeOnlyLine(std::string_view text);

// The report's path ($XDG_DATA_HOME/TidewellVerifier/NewVerifierLog).
std::string verifierLogPath();

// What became of the last report begun since clearLastReport().
enum class ReportFate {
    kNone,     // none was begun
    kOpen,     // begun and not yet ended
    kWritten,  // every byte written and the file under the report's name
    kFailed,   // the file could not be made, written or put in place
};
ReportFate lastReportFate();
// Why the last report failed: the system's error number of its first failure
// (the folder or the new file not made, a write, the rename over the
// report), or 0 when it did not fail or no reason is known.
int lastReportError();
// The bytes of the last report begun, as they were handed to the writer,
// whether or not they could be written (a window shows the report it measured).
const std::string& lastReportText();
// Forgets the last report's fate and text (the file stays).
void clearLastReport();

}  // namespace ludmark
