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
inline constexpr std::string_view kMsgUnable = "Unable to install at this time";

// "Install Now" for the chosen row: finds the destination, copies the plug-in,
// and returns the message to show. Never throws.  Every failure says why after
// its message, "MESSAGE: why." (the full stop of kMsgNoIllustrator gives way
// to the colon):
// - a folder that is missing (the host's own, or its "Plug-ins"; no folder is
//   ever made for a host): kMsgNoIllustrator for the illustration host,
//   kMsgUnable for the others, with the whole path at once and the first
//   folder missing on the way: "the folder "PATH" is missing, from "FIRST" on";
//   where the illustration host's folders give no name yet, "<version>" and
//   "<language>" stand for it;
// - something there that is no folder: ""PATH" is not a folder";
// - the plug-in missing from the resources, a row that names no product, an
//   unexpected error: kMsgUnable;
// - the copy itself failing (no access, something in the way): kMsgCopyError,
//   with the first item that could not be written and the system's reason.
std::string installPlugin(std::string_view row, const InstallerRoots& roots);

// Copies the file or folder source into the existing folder destination, folders
// recursively. Files are replaced whole (written beside, then renamed); symbolic
// links are copied as links and never followed; a folder is made only inside an
// existing destination; nothing is deleted. False when anything was not copied;
// why, when given, then says what first went wrong.
bool CopyFileOrFolder(const std::filesystem::path& source, const std::filesystem::path& destination,
                      std::string* why = nullptr);

// The version number of an illustration host's folder name: the leading number
// of its last blank-separated word, cut toward zero (0 when the word has none),
// clamped to the 64-bit range.
std::int64_t folderNumber(std::string_view name);

}  // namespace proofdesk
