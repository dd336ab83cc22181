// Where the program keeps its own files (settings, custom code types, temporary
// build files) and where the verifier writes its report.
#pragma once

#include <filesystem>

namespace ludmark::platform {

// $XDG_DATA_HOME (default ~/.local/share) + "/com.Tidewell-Group.ludmark".
std::filesystem::path supportFolder();
// The verifier's folder "TidewellVerifier", beside the support folder.
std::filesystem::path verifierFolder();
// Creates the folder (and its parents) when missing; false when it cannot be made.
bool ensureFolder(const std::filesystem::path& folder);

}  // namespace ludmark::platform
