// Bundle resources: the files of the resources folder (prolog texts, the
// code-type menu text, help, themes).  The folder is found, in this order, at
// $LUDMARK_RESOURCES, beside the executable ("resources/" in the build tree,
// "../share/ludmark/" when installed), and at the source tree's folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ludmark::platform {

// The folders searched for resources, in order (existing ones only).
std::vector<std::filesystem::path> resourceFolders();
// The file "name.type" (or "name" when type is empty), or nothing when no folder has it.
std::optional<std::filesystem::path> resourcePath(std::string_view name, std::string_view type);
// The file `file` in the subfolder `folder` of the first resources folder
// that has it (both plain names), or nothing.
std::optional<std::filesystem::path> resourcePathIn(std::string_view folder, std::string_view file);
// The whole file "name.type"; nothing (after reporting it once) when it is missing or unreadable.
std::optional<std::string> readResource(std::string_view name, std::string_view type);
// Reports a resource problem through the prompter, once per resource name.
void reportResourceOnce(std::string_view resource, std::string_view problem);
// Forgets which resources were reported (tests).
void forgetReportedResources();

}  // namespace ludmark::platform
