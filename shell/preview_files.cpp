/*
 * Locates and deletes the temporary preview file. RemoveTempFile closes the window before it
 * touches the folder, so the preview is gone from the screen even when the folder cannot be made.
 */
#include "shell/preview_files.h"

#include <system_error>

#include "platform/folders.h"
#include "shell/output_window.h"

namespace ludmark {

std::filesystem::path tempPreviewFile() {
    return platform::supportFolder() / kTempPreviewName;
}

void HideOutput() {
    OutputWindow& window = outputWindow();
    if (window.isVisible()) window.close();
}

void RemoveTempFile() {
    HideOutput();
    const std::filesystem::path folder = platform::supportFolder();
    if (!platform::ensureFolder(folder)) return;
    std::error_code ec;  // a file that is not there is fine
    std::filesystem::remove(folder / kTempPreviewName, ec);
}

}  // namespace ludmark
