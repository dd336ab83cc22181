// The plug-in installer: copies "Verifier.acroplugin" into a PDF host's plug-ins
// folder or "Checkline.aip" into the illustration host's, and answers with the
// message the user sees. The host folders are found under configurable roots.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace proofdesk {

struct InstallerRoots {
    std::filesystem::path resources;        // where the two plug-in bundles travel
    std::filesystem::path applicationData;  // the user's application-data folder
    std::filesystem::path hostRoot;         // prefix of the absolute host folders ("/" = as they stand)
};

inline constexpr std::string_view kChooseRow = "Choose Your Adobe Product";
inline constexpr std::string_view kSeparatorRow = "-";
// The rows after the first, in the order the pop-up shows them.
inline constexpr std::string_view kProductRows[] = {"Acrobat X",  "Acrobat XI", "Acrobat 2017",
                                                    "Acrobat DC", "-",          "Illustrator CC"};

inline constexpr std::string_view kMsgChoose = "Choose which version of Acrobat you are using";
inline constexpr std::string_view kMsgNoIllustrator = "Could not find Illustrator plugins folder.";
inline constexpr std::string_view kMsgAcrobatDone = "Installed please restart Acrobat";
inline constexpr std::string_view kMsgIllustratorDone = "Installed please restart Illustrator";
inline constexpr std::string_view kMsgCopyError =
    "There was an error copying the plugin please check you have access";
inline constexpr std::string_view kMsgNoPlugin = "Unable to install at this time";
inline constexpr std::string_view kMsgCatchAll = "Unable to install at this time 1";

// "Install Now" for the chosen row: finds the destination, copies the plug-in,
// and returns the message to show. Never throws.  When a host folder is
// missing, kMsgCatchAll (the host's own folders) or kMsgCopyError (its
// "Plug-ins" folder) goes on with the folder: "...: the folder "PATH" is missing."
std::string installPlugin(std::string_view row, const InstallerRoots& roots);

// Copies the file or folder source into the existing folder destination, folders
// recursively. Files are replaced whole (written beside, then renamed); symbolic
// links are copied as links and never followed; a folder is made only inside an
// existing destination; nothing is deleted. False when anything was not copied.
bool CopyFileOrFolder(const std::filesystem::path& source, const std::filesystem::path& destination);

// The version number of an illustration host's folder name: the leading number
// of its last blank-separated word, cut toward zero (0 when the word has none),
// clamped to the 64-bit range.
std::int64_t folderNumber(std::string_view name);

}  // namespace proofdesk
