/*
 * Derives the program's data folders from the environment and creates folders on request.
 */
#include "platform/folders.h"

#include <cstdlib>
#include <system_error>

namespace ludmark::platform {

namespace {
std::filesystem::path dataHome() {
    // A relative XDG_DATA_HOME is ignored, since it would depend on the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return xdg;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local/share";
    return std::filesystem::temp_directory_path();
}
}  // namespace

std::filesystem::path supportFolder() {
    return dataHome() / "com.Tidewell-Group.ludmark";
}

std::filesystem::path verifierFolder() {
    return dataHome() / "TidewellVerifier";
}

bool ensureFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The folder's presence decides, not the error code above, so an existing folder succeeds and
    // a plain file of that name fails.
    return std::filesystem::is_directory(folder, ec);
}

}  // namespace ludmark::platform
