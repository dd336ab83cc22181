/*
 * Gives the fuzz targets a private folder tree under the system's temporary folder and judges what
 * a run left there. initProcess must run once before the rest: it makes the tree, moves into its
 * working folder and installs silent services. Each input then starts with resetForInput, which
 * empties the folders and resets the program's state, so an input file has to be written after it.
 * checkRunOutcome compares the files on disk with the run's report and with the remembered input
 * files. A broken rule ends in fail, which aborts the process.
 */
#include "tests/fuzz/fuzz_support.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <ostream>
#include <set>
#include <system_error>

#include "app/process_state.h"
#include "app/services.h"
#include "platform/prompter.h"
#include "production/batch_run.h"
#include "production/import_run.h"
#include "production/production_state.h"
#include "render/export.h"
#include "render/file_names.h"
#include "render/render_state.h"
#include "render/sink.h"
#include "symbology/core/catalogue.h"
#include "symbology/core/design_state.h"
#include "symbology/core/label_store.h"
#include "verify/verifier_state.h"

namespace ludmark::fuzz {

namespace fs = std::filesystem;

namespace {

// The root stays empty until initProcess has made the folder, and removeRoot relies on that to
// delete nothing before then.
Folders gFolders;
std::set<fs::path> gInputFiles;  // what writeInputFile wrote for this input

// Messages go nowhere: an input that is refused is an ordinary outcome, and
// printing a line for each would slow the run down to the speed of the terminal.
std::ostream& silentStream() {
    // A stream built on a null buffer is in a failed state from the start, so every insertion does
    // nothing.
    static std::ostream silent(nullptr);
    return silent;
}

// A batch run's progress is of no interest here either.
class SilentGauge final : public ProgressGauge {
   public:
    void show(std::string_view, std::int64_t, std::int32_t) override {}
    void set(std::int64_t, std::int64_t) override {}
    void text(std::string_view) override {}
    void close() override {}
};

// Runs at normal exit only: abort skips atexit handlers, so after fail the folder stays on disk.
void removeRoot() {
    std::error_code ec;
    if (!gFolders.root.empty()) fs::remove_all(gFolders.root, ec);
}

// Deletes the entries but keeps the folder itself, because the process stands in the working
// folder and the environment names two of the others.
void emptyFolder(const fs::path& folder) {
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        std::error_code ignored;
        fs::remove_all(entry.path(), ignored);
    }
}

// Compares whole path components after links and ".." are resolved, so /t/work2/a is not inside
// /t/work though the text begins alike. A relative path counts from the current folder.
bool inside(const fs::path& path, const fs::path& folder) {
    const fs::path p = fs::weakly_canonical(fs::absolute(path));
    const fs::path f = fs::weakly_canonical(folder);
    auto [a, b] = std::mismatch(f.begin(), f.end(), p.begin(), p.end());
    return a == f.end();
}

// The flags of libFuzzer whose value is a path.
constexpr std::string_view kPathFlags[] = {"-artifact_prefix=",    "-exact_artifact_path=", "-dict=",
                                           "-merge_control_file=", "-features_dir=",        "-stop_file=",
                                           "-data_flow_trace=",    "-mutation_graph_file="};

std::string absoluteFrom(const fs::path& start, std::string_view path, bool folder) {
    if (path.empty()) return (start / "").string();
    std::string out = path.front() == '/' ? std::string(path) : (start / std::string(path)).string();
    // A prefix ending in '/' names a folder and must keep its '/'.
    if (folder && path.back() == '/' && out.back() != '/') out += '/';
    return out;
}

// libFuzzer's arguments with every path made absolute from start, and an
// artifact prefix of start when none is given.
void absoluteArguments(int* argc, char*** argv, const fs::path& start) {
    // Static because the new argv points into these strings after the function has returned.
    static std::vector<std::string> args;
    static std::vector<char*> pointers;
    bool hasPrefix = false;
    for (int i = 0; i < *argc; ++i) {
        const std::string_view arg = (*argv)[i];
        std::string out(arg);
        // The program name stays as it is; a later argument without a dash is a corpus folder or
        // an input file to libFuzzer.
        if (i > 0 && !arg.empty() && arg.front() != '-') {
            out = absoluteFrom(start, arg, false);
        } else {
            // With start /src, "-dict=words" becomes "-dict=/src/words", while a flag not in the
            // list, such as "-runs=100", passes unchanged.
            for (std::string_view flag : kPathFlags) {
                if (!arg.starts_with(flag)) continue;
                out = std::string(flag) +
                      absoluteFrom(start, arg.substr(flag.size()), flag == "-artifact_prefix=");
                hasPrefix = hasPrefix || flag == "-artifact_prefix=";
            }
        }
        args.push_back(std::move(out));
    }
    // Without a prefix libFuzzer writes its findings to the current folder, which will be the
    // working folder that every reset empties. The closing '/' matters because the prefix is
    // simply put before the file name.
    if (!hasPrefix) args.push_back("-artifact_prefix=" + (start / "").string());
    // Pointers are taken only once the vector is complete, since growing it can move the strings.
    for (std::string& a : args) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    *argc = static_cast<int>(args.size());
    *argv = pointers.data();
}

}  // namespace

// The starting folder is read and the arguments are rewritten before chdir, after which relative
// paths would mean something else. libFuzzer calls its initialize hook before it parses its flags,
// so it sees the new ones.
void initProcess(int* argc, char*** argv) {
    std::error_code ec;
    const fs::path start = fs::current_path(ec);
    if (argc != nullptr && argv != nullptr) absoluteArguments(argc, argv, start);

    // mkdtemp overwrites the six X characters in place, which gives each process a folder of its
    // own.
    std::string templ = (fs::temp_directory_path() / "ludmark-fuzz-XXXXXX").string();
    if (::mkdtemp(templ.data()) == nullptr) fail("cannot make a temporary folder");
    gFolders.root = templ;
    gFolders.data = gFolders.root / "data";
    gFolders.cache = gFolders.root / "cache";
    gFolders.work = gFolders.root / "work";
    gFolders.input = gFolders.root / "input";
    for (const fs::path* p : {&gFolders.data, &gFolders.cache, &gFolders.work, &gFolders.input})
        fs::create_directory(*p);
    ::setenv("XDG_DATA_HOME", gFolders.data.c_str(), 1);
    ::setenv("XDG_CACHE_HOME", gFolders.cache.c_str(), 1);
    if (::chdir(gFolders.work.c_str()) != 0) fail("cannot enter the working folder");
    std::atexit(removeRoot);

    // Some encoders print a diagnostic on stdout; libFuzzer reports on stderr.
    if (std::freopen("/dev/null", "w", stdout) == nullptr) fail("cannot silence stdout");

    // Both objects are static because the installed services keep pointers to them; the other
    // services are carried over from the installed set.
    static platform::HeadlessPrompter silentUser(silentStream());
    static SilentGauge silentGauge;
    Services quiet = installedServices();
    quiet.prompter = &silentUser;
    quiet.progressGauge = &silentGauge;
    setServices(quiet);
}

const Folders& folders() {
    return gFolders;
}

void resetForInput() {
    emptyFolder(gFolders.data);
    emptyFolder(gFolders.work);
    emptyFolder(gFolders.input);
    gInputFiles.clear();
    // Entered again for each input, so that relative names land in the working folder even if the
    // last run changed the current folder.
    if (::chdir(gFolders.work.c_str()) != 0) fail("cannot enter the working folder");

    resetVerifierRun();
    resetProcessState();
    ResetBarcodeDefaults();
}

std::string writeInputFile(std::string_view name, std::string_view bytes) {
    const fs::path path = gFolders.input / std::string(name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // Written bytes may sit in the buffer, so the stream is tested only after close, when a failed
    // flush shows too.
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) fail("cannot write the input file", path.string());
    gInputFiles.insert(path);
    return path.string();
}

// Lists regular files at any depth; an empty subfolder goes unseen, and an error ends the walk
// with what was found so far.
std::vector<fs::path> filesUnder(const fs::path& folder) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec)) out.push_back(it->path());
    }
    return out;
}

void checkRunOutcome(const RunReport& report) {
    const fs::path work = folders().work;
    std::set<fs::path> written;
    // The check goes both ways: each reported path must be a file in the working folder, named
    // once, and then each file found there must have been reported. Canonical paths make "a.eps"
    // and "./a.eps" count as the same file.
    for (const std::string& path : report.written) {
        if (!inside(path, work)) fail("a file was written outside the working folder", path);
        std::error_code ec;
        if (!fs::is_regular_file(path, ec)) fail("a reported file is not there", path);
        if (!written.insert(fs::weakly_canonical(fs::absolute(path))).second)
            fail("a file was reported twice", path);
    }
    for (const fs::path& file : filesUnder(work))
        if (written.count(fs::weakly_canonical(file)) == 0)
            fail("a file in the working folder was not reported", file.string());
    // Nothing beside the working folder: the input folder holds the inputs,
    // the support and cache folders no temporary file, the private folder
    // nothing else.
    for (const fs::path& file : filesUnder(folders().input))
        if (gInputFiles.count(file) == 0) fail("a file was written beside the inputs", file.string());
    // Other files may stay here, the settings file for one; only names containing ".part-" are
    // refused.
    for (const fs::path& file : filesUnder(folders().data))
        if (file.filename().string().find(".part-") != std::string::npos)
            fail("a temporary file was left in the support folder", file.string());
    for (const fs::path& file : filesUnder(folders().cache))
        if (file.filename() != "font-list")
            fail("a temporary file was left in the cache folder", file.string());
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folders().root, ec))
        if (entry.path() != folders().data && entry.path() != folders().cache &&
            entry.path() != folders().work && entry.path() != folders().input)
            fail("a file was written into the private folder", entry.path().string());
    if (ps.vimportRef != nullptr || ps.vimpoRef2 != nullptr) fail("an import file was left open");
    if (rs.filRef != nullptr) fail("an export document was left open");
    if (ExportRun::current() != nullptr) fail("an export run was left in place");
}

// Never returns, so callers need no error path. The views need not end in a NUL, hence the
// explicit lengths, and libFuzzer catches the abort signal and saves the input.
void fail(std::string_view what, std::string_view detail) {
    std::fprintf(stderr, "\n*** ludmark fuzz: %.*s", static_cast<int>(what.size()), what.data());
    if (!detail.empty()) std::fprintf(stderr, ": %.*s", static_cast<int>(detail.size()), detail.data());
    std::fprintf(stderr, "\n");
    std::abort();
}

// Cuts the part before the separator off the input and drops the separator: "AB\nC" gives "AB" and
// leaves "C". Without a separator the whole rest is returned and the input becomes empty. The
// result points into the caller's bytes.
std::string_view takeUntil(std::string_view& input, char separator) {
    const auto at = input.find(separator);
    const std::string_view part = input.substr(0, at);
    input = at == std::string_view::npos ? std::string_view{} : input.substr(at + 1);
    return part;
}

}  // namespace ludmark::fuzz
