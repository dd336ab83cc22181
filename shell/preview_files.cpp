#include "shell/preview_files.h"

#include "render/build_cycle.h"

#include <system_error>

#include "platform/folders.h"

namespace ludmark {

std::filesystem::path tempPreviewFile() { return platform::supportFolder() / kTempPreviewName; }

void RemoveTempFile() {
    HideOutput();
    const std::filesystem::path folder = platform::supportFolder();
    if (!platform::ensureFolder(folder)) return;
    std::error_code ec;  // a file that is not there is fine
    std::filesystem::remove(folder / kTempPreviewName, ec);
}

}  // namespace ludmark
