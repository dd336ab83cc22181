/*
 * Works out where the program's files live, taking an environment variable before a setting and a
 * setting before a built-in default. resolveLocations builds the defaults from dataHome and
 * defaultResources and lets pick choose; settingsFile depends on the environment alone, so it can
 * be called before any setting is known. Nothing is cached or created here.
 */
#include "proofdesk/paths.h"

#include <cstdlib>
#include <system_error>

namespace proofdesk {

namespace fs = std::filesystem;

namespace {

std::string fromEnvironment(const char* name) {
    // getenv answers null for an unset variable, and a std::string must not be built from null.
    // Unset and set-but-empty both come out empty, so pick passes over either.
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

fs::path pick(const char* variable, const std::string& setting, const fs::path& fallback) {
    if (std::string env = fromEnvironment(variable); !env.empty()) return env;
    if (!setting.empty()) return setting;
    return fallback;
}

fs::path defaultResources(const fs::path& executableDir) {
    const fs::path source(PROOFDESK_SOURCE_RESOURCES);
    std::error_code ec;
    if (!executableDir.empty()) {
        for (const fs::path& c :
             {executableDir / "resources", executableDir / ".." / "share" / "proofdesk"}) {
            // With the error_code overload, a candidate that cannot be examined counts as absent
            // instead of throwing. From /usr/bin the second candidate normalises to
            // /usr/share/proofdesk.
            if (fs::is_directory(c, ec)) return c.lexically_normal();
        }
    }
    return source;
}

}  // namespace

std::string unescapeShellPath(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept.
        if (text[i] == '\\' && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

fs::path dataHome() {
    if (std::string xdg = fromEnvironment("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/') return xdg;
    if (std::string home = fromEnvironment("HOME"); !home.empty()) return fs::path(home) / ".local" / "share";
    return fs::temp_directory_path();
}

fs::path settingsFile() {
    fs::path config;
    if (std::string xdg = fromEnvironment("XDG_CONFIG_HOME"); !xdg.empty() && xdg.front() == '/') {
        config = xdg;
    } else if (std::string home = fromEnvironment("HOME"); !home.empty()) {
        config = fs::path(home) / ".config";
    } else {
        config = fs::temp_directory_path();
    }
    return config / "proofdesk" / "proofdesk.conf";
}

Locations resolveLocations(const LocationSettings& settings, const fs::path& executableDir) {
    const fs::path data = dataHome();
    Locations out;
    out.database = pick("PROOFDESK_DB", settings.database, data / "TidewellVerifier" / "results.db");
    out.applicationData = pick("PROOFDESK_APPDATA", settings.applicationData, data);
    out.hostRoot = pick("PROOFDESK_HOST_ROOT", settings.hostRoot, "/");
    out.resources = pick("PROOFDESK_RESOURCES", settings.resources, defaultResources(executableDir));
    return out;
}

}  // namespace proofdesk
