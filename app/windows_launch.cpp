/*
 * Swaps the running process for the desktop program found in the same folder as this executable.
 * openWindows gets the path from windowsProgram, checks that a regular file is there and passes
 * the arguments on.
 */
#include "app/windows_launch.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ostream>
#include <system_error>
#include <vector>

namespace ludmark {

bool opensWindows(std::span<const std::string> args) {
    return args.empty() || (args.size() == 1 && args[0] == "--quit-after-start");
}

std::filesystem::path windowsProgram() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    // An empty path tells openWindows that the executable's own place could not be read.
    if (ec) return {};
    return self.parent_path() / kWindowsProgramName;
}

int openWindows(std::span<const std::string> args, std::ostream& err) {
    const std::filesystem::path program = windowsProgram();
    std::error_code ec;
    if (program.empty() || !std::filesystem::is_regular_file(program, ec)) {
        err << "Alert: The windows are not part of this build (no " << kWindowsProgramName
            << " beside ludmark); ludmark make and ludmark verify work without them (see ludmark --help)\n";
        return 2;
    }
    std::vector<std::string> words;
    words.push_back(program.string());
    words.insert(words.end(), args.begin(), args.end());
    // The pointers are taken only once words is complete, as a growing vector may move its
    // strings. execv needs the null at the end.
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    // A successful exec discards what is still buffered in this process.
    err.flush();
    ::execv(words.front().c_str(), argv.data());
    // Saved at once, because the stream output below may change errno.
    const int error = errno;
    err << "Alert: The windows cannot be started (" << program.string() << ": " << std::strerror(error)
        << ")\n";
    return 2;
}

}  // namespace ludmark
