#include "app/verify_handler.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ostream>
#include <string_view>

#include "app/services.h"
#include "platform/prompter.h"
#include "production/settings_file.h"
#include "symbology/core/catalogue.h"
#include "symbology/core/design_state.h"
#include "verify/eps_paths.h"
#include "verify/path_list.h"
#include "verify/verifier_log.h"

namespace ludmark {

namespace {

constexpr int kExitPass = 0;
constexpr int kExitFail = 1;
constexpr int kExitUnreadable = 2;

constexpr std::string_view kPassLine = "Within readable specification - PASS\r\r";

// The first line of the file (up to its CR or LF), at most kLineBufferSize bytes.
std::string firstLine(const std::string& path) {
    std::FILE* file = openInputFile(path.c_str());
    if (file == nullptr) return {};
    std::int32_t end = 0;
    char line[kLineBufferSize] = {};
    fgetsEOL(line, kLineBufferSize - 1, file, &end);
    std::fclose(file);
    return line;
}

// An EPS or PostScript file ("%!"), PJL-wrapped PostScript (ESC "%-12345X")
// or a PDF file ("%PDF"): whatever this program exports as a vector file.
bool isVectorExport(std::string_view first) {
    if (first == kVerificationDataHeader) return false;
    return first.starts_with("%") || first.starts_with("\x1b%-12345X");
}

// Every symbol this program exports, in every vector dialect (the PDF
// content stream included), opens with this comment line of its own.
constexpr std::string_view kExportMarker = "%%Barcode: Start";

// Whether a line of the file (CR, LF or CR LF ended) is the export marker.
bool carriesExportMarker(const std::string& path) {
    std::FILE* file = openInputFile(path.c_str());
    if (file == nullptr) return false;
    const bool found = hasLine(file, kExportMarker);
    std::fclose(file);
    return found;
}

// A file that can be opened for reading (after any links).
bool readable(const std::string& path) {
    return ::access(path.c_str(), R_OK) == 0;
}

}  // namespace

bool isVerifiableFile(const std::string& path) {
    const std::string first = firstLine(path);
    if (first == kVerificationDataHeader) return true;
    return isVectorExport(first) && carriesExportMarker(path) && hasEndMarker(path.c_str());
}

void verifyFile(const std::string& path) {
    if (isVectorExport(firstLine(path)))
        extractPathsFromEPS(path.c_str());
    else
        extractPathsFromVerFiles(path.c_str());
}

std::string handleVerifyEvent(const std::optional<std::string>& directObject) {
    std::string reply = "/NewVerifierLog";
    if (!directObject || directObject->size() > kVerifyObjectMax) {
        reply = "error";
    } else if (const auto bar = directObject->find('|'); bar == std::string::npos) {
        reply = "error";
    } else {
        ds.inVer = 1;
        verifyFile(directObject->substr(0, bar));
    }
    ds.inVer = 1;
    return reply;
}

int runVerify(const std::string& path, std::ostream& out, std::ostream& err, bool reset) {
    if (path.empty()) {
        err << "Alert: verify needs the path of a file\n";
        return kExitUnreadable;
    }
    // The event's direct object ends the path at its first '|'.
    if (path.find('|') != std::string::npos) {
        err << "Alert: A path holding '|' cannot be verified: " << path << '\n';
        return kExitUnreadable;
    }
    if (path.size() >= kVerifyObjectMax) {
        err << "Alert: The path is too long: " << path << '\n';
        return kExitUnreadable;
    }
    // A FIFO or a device never ends (or never begins); a folder holds no bars;
    // a file of another program is no failed barcode, nor is a file cut short.  Such a file is still
    // given to the readers (which refuse it at once), so the log never keeps
    // an earlier run's report, but its report is no result.
    std::string refusal;
    struct stat st = {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    const bool canRead = exists && S_ISREG(st.st_mode) && readable(path);
    if (exists && !S_ISREG(st.st_mode))
        refusal = "Only a file can be verified: ";
    else if (canRead && isVectorExport(firstLine(path)) && carriesExportMarker(path) &&
             !hasEndMarker(path.c_str()))
        refusal = "The file is incomplete: it ends before its end marker \"%%EOF\": ";
    else if (canRead && !isVerifiableFile(path))
        refusal = "The file is not one this program exported: ";

    platform::HeadlessPrompter prompter(err);
    Services services = installedServices();
    services.prompter = &prompter;
    ScopedServices useServices(services);
    // The built-in defaults, then the saved "Default" design unless --reset:
    // the run measures with the design's bar-width reduction.
    resetDesignStateToStartValues();
    ResetBarcodeDefaults();
    GetCodeText();
    if (!reset) loadDefaultSettings();

    clearLastReport();
    handleVerifyEvent(path + "|");

    if (!refusal.empty()) err << "Alert: " << refusal << path << '\n';
    // What an earlier run left in the log is never shown as this run's result.
    if (lastReportFate() != ReportFate::kWritten) {
        err << "Alert: The report could not be written: " << verifierLogPath() << '\n';
        return kExitUnreadable;
    }
    if (!refusal.empty()) return kExitUnreadable;
    const std::string& report = lastReportText();
    std::string shown = report;
    for (char& c : shown)
        if (c == '\r') c = '\n';
    if (shown.empty() || shown.back() != '\n') shown += '\n';
    out << shown;
    out.flush();
    if (!canRead) {
        err << "Alert: Cannot read " << path << '\n';
        return kExitUnreadable;
    }
    return report.find(kPassLine) != std::string::npos ? kExitPass : kExitFail;
}

}  // namespace ludmark
