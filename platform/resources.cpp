/*
 * Finds resource files in an ordered list of folders and reads them whole. Each lookup builds a
 * plain file name, checks it, and takes the first folder that holds a regular file of that name,
 * so an earlier folder overrides a later one. The folder list is cached behind a mutex and rebuilt
 * when the environment variable changes. Problems in reading go to the prompter, with a
 * process-wide set of names keeping each resource to one message until the set is cleared.
 */
#include "platform/resources.h"

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <system_error>
#include <vector>

#include "platform/prompter.h"
#include "source_paths.h"

namespace ludmark::platform {

namespace {

namespace fs = std::filesystem;

std::set<std::string, std::less<>>& reported() {
    static std::set<std::string, std::less<>> names;
    return names;
}

// Resolves Linux's /proc link to the running program; on failure the empty path makes
// resourceFolders() skip both folders beside the executable.
fs::path executableFolder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path{} : exe.parent_path();
}

// The error_code overload turns a failed check into "not a folder" instead of an exception.
// Normalizing shortens /opt/app/bin/../share/ludmark to /opt/app/share/ludmark.
void addIfFolder(std::vector<fs::path>& folders, const fs::path& candidate) {
    std::error_code ec;
    if (!candidate.empty() && fs::is_directory(candidate, ec))
        folders.push_back(candidate.lexically_normal());
}

std::string fileName(std::string_view name, std::string_view type) {
    std::string file(name);
    if (!type.empty()) {
        file += '.';
        file += type;
    }
    return file;
}

// A resource name is a plain file name inside the folder, never a path out of it.
bool plainName(std::string_view file) {
    // A zero byte is refused because the system's file calls would end the name there. Dots inside
    // a name are fine: "a..b" passes.
    return !file.empty() && file != "." && file != ".." && file.find('/') == std::string_view::npos &&
           file.find('\0') == std::string_view::npos;
}

}  // namespace

std::vector<fs::path> resourceFolders() {
    // A run reads several resources: the folders are looked for once, again
    // only when $LUDMARK_RESOURCES names another folder.
    static std::mutex mutex;
    // Empty until the first search, which tells "never searched" apart from "searched with the
    // variable unset". Unset and empty both count as "".
    static std::optional<std::string> lastEnv;
    static std::vector<fs::path> last;
    const char* env = std::getenv("LUDMARK_RESOURCES");
    const std::string given = env ? env : "";
    const std::lock_guard lock(mutex);
    // The cached folders are not checked again: one created after the search stays unseen until
    // the variable changes.
    if (lastEnv && *lastEnv == given) return last;
    std::vector<fs::path> folders;
    if (!given.empty()) addIfFolder(folders, given);
    static const fs::path exe = executableFolder();
    if (!exe.empty()) {
        addIfFolder(folders, exe / "resources");
        addIfFolder(folders, exe / ".." / "share" / "ludmark");
    }
#ifdef LUDMARK_SOURCE_RESOURCES
    addIfFolder(folders, LUDMARK_SOURCE_RESOURCES);
#endif
    lastEnv = given;
    last = folders;
    return folders;
}

std::optional<fs::path> resourcePath(std::string_view name, std::string_view type) {
    const std::string file = fileName(name, type);
    if (!plainName(file)) return std::nullopt;
    for (const fs::path& folder : resourceFolders()) {
        std::error_code ec;
        const fs::path candidate = folder / file;
        if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

std::optional<fs::path> resourcePathIn(std::string_view folder, std::string_view file) {
    // Checked separately, since the joined path contains the slash that plainName refuses.
    if (!plainName(folder) || !plainName(file)) return std::nullopt;
    for (const fs::path& base : resourceFolders()) {
        std::error_code ec;
        const fs::path candidate = base / folder / file;
        if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> readResource(std::string_view name, std::string_view type) {
    const std::string file = fileName(name, type);
    const auto path = resourcePath(name, type);
    if (!path) {
        reportResourceOnce(file, "is missing from the resources folder");
        return std::nullopt;
    }
    std::ifstream in(*path, std::ios::binary);
    if (!in) {
        reportResourceOnce(file, "cannot be read");
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file inserts nothing and sets the fail state on text, but str() still gives "", so
    // the caller gets an empty string rather than nothing.
    text << in.rdbuf();
    return std::move(text).str();
}

void reportResourceOnce(std::string_view resource, std::string_view problem) {
    // Only the name is the key, so a resource reported as missing is not reported again as
    // unreadable. It is entered before the message is shown.
    if (!reported().insert(std::string(resource)).second) return;
    std::string text = "The resource \"";
    text += resource;
    text += "\" ";
    text += problem;
    text += " (set LUDMARK_RESOURCES to the folder that holds it).";
    prompter().showMessage("Alert", text);
}

void forgetReportedResources() {
    reported().clear();
}

}  // namespace ludmark::platform
