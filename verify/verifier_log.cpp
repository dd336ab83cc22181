#include "verify/verifier_log.h"

#include <cstdio>
#include <cstring>

#include "platform/folders.h"
#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "verify/verifier_state.h"

namespace ludmark {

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
    ds.tool = 1;
}

void logText(std::string_view text) {
    if (vs.logRef == nullptr || text.empty()) return;
    std::fwrite(text.data(), 1, text.size(), vs.logRef);
    std::fflush(vs.logRef);
}

void TEInsert22(const char* text, std::int64_t /*len*/) {
    if (text != nullptr) logText(std::string_view(text, std::strlen(text)));
}

bool openVerifierLog() {
    closeVerifierLog();
    char folder[kPathSize] = {};
    char file[kPathSize] = {};
    const std::int32_t tool = ds.tool;
    GetLogLocation(folder, file);
    ds.tool = tool;
    if (file[0] == 0) return false;
    vs.logRef = std::fopen(file, "wb");
    return vs.logRef != nullptr;
}

void closeVerifierLog() {
    if (vs.logRef == nullptr) return;
    std::fflush(vs.logRef);
    std::fclose(vs.logRef);
    vs.logRef = nullptr;
}

void writeOnlyLine(std::string_view text) {
    if (openVerifierLog()) logText(text);
    closeVerifierLog();
}

}  // namespace ludmark
