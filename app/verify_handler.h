// The verify event and `ludmark verify PATH`.  The event's direct object is
// a file path, a '|' and a field that is not used; the file is an EPS export
// of this program or a host plug-in's path list, told apart by its first
// line.  The report goes to the verifier's log file; the reply names it.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace ludmark {

// The longest direct object the event takes.
inline constexpr std::size_t kVerifyObjectMax = 2047;

// Verifies the file at path: a path list (first line "Tidewell Barcode
// Verification Data") as such; a PostScript, PJL or PDF file as an EPS
// export; anything else as a path list, which reports it as not valid.
void verifyFile(const std::string& path);

// Why the file at path is no verification, as the alert's text naming the
// path (as make's alerts show one: a control byte or a byte that starts no
// UTF-8 character as \xHH, an invisible or format character as \u{HHHH}),
// or "" when it is one: a regular file no larger than any export, and
// a path list (by its first line) or a vector file that begins as every
// export of this program begins (EPS or PostScript, PJL, PDF) and holds the
// line "%%Barcode: Start" of every export and its end marker "%%EOF" (a file
// cut short holds none).  A path that cannot be read, a FIFO, a device or a
// folder is refused.  Reads at most the first line of a file of another
// kind, and nothing of one larger than any export.
std::string verificationRefusal(const std::string& path);
// verificationRefusal(path) is "".
bool isVerifiableFile(const std::string& path);

// The alert of a report the last run could not write, naming the report (as
// verificationRefusal shows a path) and the system's reason: "The report
// could not be written: /home/u/.local/share/TidewellVerifier/NewVerifierLog
// (Is a directory)".
std::string reportNotWrittenAlert();

// The verify event: verifies the path before the first '|' and returns the
// reply text, "/NewVerifierLog", or "error" (and verifies nothing) when there
// is no direct object, no '|' in it, or it is longer than kVerifyObjectMax
// bytes.  Sets ds.inVer to 1.  The reply's error number is always 0.
std::string handleVerifyEvent(const std::optional<std::string>& directObject);

// The usage of `ludmark verify` (`ludmark verify --help`): its arguments,
// what it reads and prints, and its exit statuses.
std::string_view verifyHelpText();

// `ludmark verify [--reset] PATH`: loads the saved "Default" design (the
// built-in defaults with reset), runs the verify event for PATH and prints
// the report on out (CR line ends as line feeds).  The report depends on the
// file alone, never on the design loaded.  Exit status 0 PASS; 1 FAIL or not
// a barcode; 2 the file is refused (verificationRefusal: its alert on err,
// nothing on out, and the log keeps the last report), the environment names
// no folder for the report (neither XDG_DATA_HOME nor HOME), or the report
// cannot be written.  Every run of a file not refused rewrites the log; none
// writes the settings file.
int runVerify(const std::string& path, std::ostream& out, std::ostream& err, bool reset = false);

}  // namespace ludmark
