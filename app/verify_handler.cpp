#include "app/verify_handler.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string_view>

#include "app/services.h"
#include "platform/prompter.h"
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

// An EPS or PostScript file ("%!"), PJL-wrapped PostScript (ESC "%-12345X")
// or a PDF file ("%PDF"): whatever this program exports as a vector file.
bool isVectorExport(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    std::int32_t end = 0;
    char line[kLineBufferSize] = {};
    fgetsEOL(line, kLineBufferSize - 1, file, &end);
    std::fclose(file);
    const std::string_view first(line);
    if (first == kVerificationDataHeader) return false;
    return first.starts_with("%") || first.starts_with("\x1b%-12345X");
}

// A file (not a folder) that can be opened for reading.
bool readable(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    std::fclose(file);
    return true;
}

}  // namespace

void verifyFile(const std::string& path) {
    if (isVectorExport(path))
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

int runVerify(const std::string& path, std::ostream& out, std::ostream& err) {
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
    platform::HeadlessPrompter prompter(err);
    Services services = installedServices();
    services.prompter = &prompter;
    ScopedServices useServices(services);
    resetDesignStateToStartValues();
    ResetBarcodeDefaults();
    GetCodeText();

    const bool canRead = readable(path);
    handleVerifyEvent(path + "|");

    std::ifstream log(verifierLogPath(), std::ios::binary);
    if (!log) {
        err << "Alert: The report could not be written: " << verifierLogPath() << '\n';
        return kExitUnreadable;
    }
    std::stringstream ss;
    ss << log.rdbuf();
    const std::string report = ss.str();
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
