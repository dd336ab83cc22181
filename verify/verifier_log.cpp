#include "verify/verifier_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "platform/folders.h"
#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "symbology/core/export_kinds.h"
#include "verify/verifier_state.h"

namespace ludmark {

namespace {

// The report being written: the new file's name, the final one, and how it went.
struct PendingReport {
    std::string tempPath;
    std::string finalPath;
    bool writeFailed = false;
};

// The system's error number of the last report's first failure (0: none, or none known).
int failureError = 0;

// Keeps the error number of a report's first failure.
void failedWith(int error) {
    if (failureError == 0) failureError = error;
}

PendingReport pending;
ReportFate fate = ReportFate::kNone;
std::string reportText;

// Where a report goes whose file could not be made: memory, so that its
// text is still kept (lastReportText) while no byte of it reaches a file.
char* scratchBuffer = nullptr;
std::size_t scratchSize = 0;
bool scratch = false;  // vs.logRef is that stream

void openScratch() {
    vs.logRef = ::open_memstream(&scratchBuffer, &scratchSize);
    scratch = vs.logRef != nullptr;
}

void freeScratch() {
    std::free(scratchBuffer);
    scratchBuffer = nullptr;
    scratchSize = 0;
    scratch = false;
}

// A file of its own beside the report, made new (never one that stood
// there), readable as the user's files are (the mode under the umask).
std::FILE* makeReportFile(const std::string& finalPath, std::string& tempPath) {
    const auto slash = finalPath.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : finalPath.substr(0, slash + 1);
    const std::string name = finalPath.substr(folder.size());
    static std::mt19937 random{std::random_device{}()};
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string suffix(6, 'a');
        for (char& c : suffix) c = kLetters[random() % (sizeof kLetters - 1)];
        tempPath = folder + "." + name + ".part-" + suffix;
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0) {
            std::FILE* file = ::fdopen(fd, "wb");
            if (file != nullptr) return file;
            failedWith(errno);
            ::close(fd);
            ::unlink(tempPath.c_str());
            break;
        }
        if (errno != EEXIST) break;
    }
    failedWith(errno);
    tempPath.clear();
    return nullptr;
}

// A report whose stream was closed elsewhere (a reset of the verifier)
// never takes the report's name.
void dropStalePending() {
    if (vs.logRef != nullptr) return;
    if (scratch) freeScratch();
    if (pending.tempPath.empty()) return;
    ::unlink(pending.tempPath.c_str());
    pending = {};
    if (fate == ReportFate::kOpen) fate = ReportFate::kFailed;
}

}  // namespace

std::string verifierLogPath() {
    return (platform::verifierFolder() / kVerifierLogName).string();
}

void GetLogLocation(char* folder, char* file) {
    const auto dir = platform::verifierFolder();
    const std::string path = verifierLogPath();
    // A path that does not fit is no path at all: a cut one could name another file.
    if (!copyText({folder, kPathSize}, dir.string())) folder[0] = 0;
    if (!copyText({file, kPathSize}, path)) file[0] = 0;
    if (folder[0] != 0) platform::ensureFolder(dir);
    ds.tool = ExportKind::kGlyphText;
}

void logText(std::string_view text) {
    if (vs.logRef == nullptr || text.empty()) return;
    reportText.append(text);
    if (std::fwrite(text.data(), 1, text.size(), vs.logRef) != text.size()) {
        failedWith(errno);
        pending.writeFailed = true;
    }
    if (std::fflush(vs.logRef) != 0) {
        failedWith(errno);
        pending.writeFailed = true;
    }
}

void TEInsert22(const char* text, std::int64_t /*len*/) {
    if (text != nullptr) logText(std::string_view(text, std::strlen(text)));
}

bool openVerifierLog() {
    closeVerifierLog();
    dropStalePending();
    reportText.clear();
    fate = ReportFate::kFailed;
    failureError = 0;
    char folder[kPathSize] = {};
    char file[kPathSize] = {};
    const std::int32_t tool = ds.tool;
    GetLogLocation(folder, file);
    ds.tool = tool;
    if (file[0] == 0) {
        failedWith(ENAMETOOLONG);
        openScratch();
        return false;
    }
    std::string tempPath;
    vs.logRef = makeReportFile(file, tempPath);
    if (vs.logRef == nullptr) {
        openScratch();
        return false;
    }
    pending = {std::move(tempPath), file, false};
    fate = ReportFate::kOpen;
    return true;
}

void closeVerifierLog() {
    dropStalePending();
    if (vs.logRef == nullptr) return;
    if (scratch) {
        std::fclose(vs.logRef);
        vs.logRef = nullptr;
        freeScratch();
        return;  // the report stays failed
    }
    bool ok = !pending.writeFailed;
    if (std::fflush(vs.logRef) != 0 || std::ferror(vs.logRef) != 0) {
        failedWith(errno);
        ok = false;
    }
    if (std::fclose(vs.logRef) != 0) {
        failedWith(errno);
        ok = false;
    }
    vs.logRef = nullptr;
    // A folder standing under the report's name refuses the rename (EISDIR).
    if (ok && std::rename(pending.tempPath.c_str(), pending.finalPath.c_str()) != 0) {
        failedWith(errno);
        ok = false;
    }
    if (!ok) ::unlink(pending.tempPath.c_str());
    pending = {};
    fate = ok ? ReportFate::kWritten : ReportFate::kFailed;
}

void writeOnlyLine(std::string_view text) {
    if (openVerifierLog()) logText(text);
    closeVerifierLog();
}

ReportFate lastReportFate() {
    return fate;
}

const std::string& lastReportText() {
    return reportText;
}

int lastReportError() {
    return fate == ReportFate::kFailed ? failureError : 0;
}

void clearLastReport() {
    fate = ReportFate::kNone;
    failureError = 0;
    reportText.clear();
}

}  // namespace ludmark
