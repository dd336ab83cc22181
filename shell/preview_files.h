// The temporary preview file that the drawing keeps in the support folder,
// and closing the output window that shows it.
#pragma once

#include <filesystem>

namespace ludmark {

// Name of the temporary preview file inside the support folder.
inline constexpr const char* kTempPreviewName = ".tlsyng.xpf";

// Full path of the temporary preview file (support folder + kTempPreviewName).
std::filesystem::path tempPreviewFile();

// Closes the output window when it is visible.
void HideOutput();

// Closes the output window, makes sure the support folder exists and deletes
// the temporary preview file in it; a missing file is no error.
void RemoveTempFile();

}  // namespace ludmark
