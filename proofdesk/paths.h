// Where proofdesk finds the results database, its plug-in bundles and the host
// applications' folders: built-in defaults, a settings file, the environment.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace proofdesk {

struct Locations {
    std::filesystem::path database;         // results.db, read only
    std::filesystem::path resources;        // holds "Checkline.aip" and "Verifier.acroplugin"
    std::filesystem::path applicationData;  // the user's application-data folder (holds "Adobe")
    std::filesystem::path hostRoot;  // prefix of the hosts' absolute folders; "/" keeps them as they are
};

// Values from the settings file; an empty text means "not set".
struct LocationSettings {
    std::string database;
    std::string applicationData;
    std::string hostRoot;
    std::string resources;
};

// Shell-form path text to a path: a backslash makes the next character literal
// ("Adobe\ Acrobat" is "Adobe Acrobat"). Nothing else is interpreted, no shell runs.
std::string unescapeShellPath(std::string_view text);

// $XDG_DATA_HOME when it is absolute, else $HOME/.local/share.
std::filesystem::path dataHome();

// The settings file: $XDG_CONFIG_HOME (when absolute, else $HOME/.config)
// + "/proofdesk/proofdesk.conf".
std::filesystem::path settingsFile();

// Each location: its environment variable (PROOFDESK_DB, PROOFDESK_APPDATA,
// PROOFDESK_HOST_ROOT, PROOFDESK_RESOURCES), else its setting, else the default:
// $XDG_DATA_HOME/TidewellVerifier/results.db, $XDG_DATA_HOME, "/", and the first
// resources folder found beside the executable, under ../share/proofdesk, or in the
// source tree.
Locations resolveLocations(const LocationSettings& settings, const std::filesystem::path& executableDir);

}  // namespace proofdesk
