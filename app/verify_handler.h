// The verify event and `ludmark verify PATH`.  The event's direct object is
// a file path, a '|' and a field that is not used; the file is an EPS export
// of this program or a host plug-in's path list, told apart by its first
// line.  The report goes to the verifier's log file; the reply names it.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

namespace ludmark {

// The longest direct object the event takes.
inline constexpr std::size_t kVerifyObjectMax = 2047;

// Verifies the file at path: a path list (first line "Tidewell Barcode
// Verification Data") as such; a PostScript, PJL or PDF file as an EPS
// export; anything else as a path list, which reports it as not valid.
void verifyFile(const std::string& path);

// Whether the file at path is one the command verifies: a path list (by its
// first line), or a vector file (first line "%..." or PJL) holding the line
// "%%Barcode: Start" that every export of this program carries and its end
// marker "%%EOF" (a file cut short is none).  False for a file that cannot be
// opened or is not a regular file.
bool isVerifiableFile(const std::string& path);

// The verify event: verifies the path before the first '|' and returns the
// reply text, "/NewVerifierLog", or "error" (and verifies nothing) when there
// is no direct object, no '|' in it, or it is longer than kVerifyObjectMax
// bytes.  Sets ds.inVer to 1.  The reply's error number is always 0.
std::string handleVerifyEvent(const std::optional<std::string>& directObject);

// `ludmark verify [--reset] PATH`: runs the verify event for PATH on the
// saved "Default" design (the built-in defaults with reset), prints the
// report on out (CR line ends as line feeds).  Exit status 0 PASS; 1 FAIL or
// not a barcode; 2 the file cannot be read (its report is printed), or
// nothing is printed on out because the file is not a regular file, is
// neither an export of this program (by its "%%Barcode: Start" line) nor a
// path list, or the report cannot be written.  Every run given a path
// rewrites the log; none writes the settings file.
int runVerify(const std::string& path, std::ostream& out, std::ostream& err, bool reset = false);

}  // namespace ludmark
