/*
 * Opens shared libraries on demand and remembers each result, good or bad, under a prefixed name.
 * System libraries are left to the dynamic loader's search, while the program's own modules are
 * looked for in a fixed list of places and opened by path. Both routes go through one locked
 * table, so a library is opened once however many callers ask. Binding then looks up the symbols
 * in the handle and reports on the diagnostics stream when that fails.
 */
#include "platform/lazy_library.h"

#include <dlfcn.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <vector>

#include "platform/diagnostics.h"

namespace ludmark::platform {

namespace fs = std::filesystem;

namespace {

struct Loaded {
    void* handle = nullptr;
    std::string error;
};

std::mutex& loadLock() {
    static std::mutex lock;
    return lock;
}

// One load per name for the life of the process (handles are never closed:
// objects made by a library may outlive any caller).
const Loaded& loadOnce(const std::string& name, Loaded (*load)(const std::string&)) {
    // References into a std::map survive later insertions, and entries are never changed or
    // erased, so the result can be read after the lock is released. Failures are stored too: a
    // file that appears later is not noticed.
    static std::map<std::string, Loaded> loaded;
    std::lock_guard<std::mutex> hold(loadLock());
    auto found = loaded.find(name);
    // The load runs with the lock held, so it must not come back to loadOnce: the mutex is not
    // recursive.
    if (found == loaded.end()) found = loaded.emplace(name, load(name)).first;
    return found->second;
}

Loaded openPath(const std::string& path) {
    Loaded l;
    // Clears any older message, so that the one read below belongs to this dlopen.
    dlerror();
    // RTLD_NOW makes unresolved symbols fail here, where it can be reported, instead of at a later
    // call; RTLD_LOCAL keeps the library's symbols from resolving those of others.
    l.handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (l.handle == nullptr) {
        const char* why = dlerror();
        l.error = why ? why : path + ": cannot be loaded";
    }
    return l;
}

Loaded openModule(const std::string& fileName) {
    std::vector<fs::path> places;
    std::error_code ec;
    // The link names the running program itself, independent of the working folder. If it cannot
    // be read, the two places relative to it are left out.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        places.push_back(exe.parent_path() / fileName);
        places.push_back(exe.parent_path() / ".." / "lib" / "ludmark" / fileName);
    }
#ifdef LUDMARK_MODULE_DIR
    places.push_back(fs::path(LUDMARK_MODULE_DIR) / fileName);
#endif
    for (const fs::path& place : places) {
        // The first place that holds the module is the one used; when it
        // does not load, the error says why.
        if (fs::is_regular_file(place, ec)) return openPath(place.string());
    }
    Loaded missing;
    missing.error = fileName + " was found neither beside the program nor in its build tree";
    return missing;
}

void* answer(const Loaded& l, std::string* error) {
    if (l.handle == nullptr && error != nullptr) *error = l.error;
    return l.handle;
}

}  // namespace

void* systemLibrary(const char* soname, std::string* error) {
    return answer(loadOnce(std::string("system:") + soname,
                           [](const std::string& key) { return openPath(key.substr(7)); }),
                  error);
}

void* ownModule(const char* fileName, std::string* error) {
    return answer(loadOnce(std::string("own:") + fileName,
                           [](const std::string& key) { return openModule(key.substr(4)); }),
                  error);
}

bool bindOwnModule(const char* fileName, std::string_view unavailable,
                   const std::function<bool(void*)>& bind) {
    std::string error;
    void* handle = ownModule(fileName, &error);
    // bind is called even with a null handle, so that it sets its pointers to null and answers
    // false. If the handle is good but a symbol is missing, error is still empty and the message
    // says so.
    if (bind(handle)) return true;
    diagnostic(std::string(unavailable) + ": " + (error.empty() ? std::string("incomplete module") : error));
    return false;
}

void* librarySymbol(void* handle, const char* symbol) {
    // The test matters because glibc treats a null handle as RTLD_DEFAULT and would search the
    // whole running program for the symbol.
    return handle == nullptr ? nullptr : ::dlsym(handle, symbol);
}

}  // namespace ludmark::platform
