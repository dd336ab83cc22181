// The temporary preview file that the drawing keeps in the support folder.
#pragma once

#include <filesystem>

namespace ludmark {

// Name of the temporary preview file inside the support folder.
inline constexpr const char* kTempPreviewName = ".tlsyng.xpf";

// Full path of the temporary preview file (support folder + kTempPreviewName).
std::filesystem::path tempPreviewFile();

// Makes sure the support folder exists and deletes the temporary preview
// file in it; a missing file is no error.  (The headless program has no
// output window to close.)
void RemoveTempFile();

}  // namespace ludmark
