// What the libFuzzer harnesses share.
//
// Every harness process works in a private folder of its own: the support
// folder ($XDG_DATA_HOME), the cache folder ($XDG_CACHE_HOME, the installed-
// font list) and the working folder (where a bare file name is written) all
// lie under it.  Each input starts from the same state: the support and
// working folders emptied, the design back at its start-up values, the label
// store, the import run and the verifier emptied.  An input then gives the
// same run whatever ran before it, so a crash found in a long run replays on
// its own.  The font list stays cached: it changes the time a run takes,
// never what it makes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "production/batch_run.h"

namespace ludmark::fuzz {

struct Folders {
    std::filesystem::path root;   // removed when the process ends normally
    std::filesystem::path data;   // $XDG_DATA_HOME
    std::filesystem::path cache;  // $XDG_CACHE_HOME
    std::filesystem::path work;   // the working folder
    std::filesystem::path input;  // files the harness writes from its input
};

// Makes the private folders, points $XDG_DATA_HOME and $XDG_CACHE_HOME at them, moves into the
// working folder and installs a user who sees nothing and cancels every
// question.  Call once, from LLVMFuzzerInitialize, with its arguments: the
// paths on libFuzzer's command line (corpora, inputs, -dict=, the artifact
// prefix ...) are made absolute first, so that they still name what they
// named, and crash files go to the folder the run started in.
void initProcess(int* argc, char*** argv);
const Folders& folders();

// The start of every input: the folders emptied and the process state reset.
void resetForInput();

// Writes bytes as the file `name` of the input folder; returns its path.
std::string writeInputFile(std::string_view name, std::string_view bytes);

// Every regular file under folder, recursively (paths as found).
std::vector<std::filesystem::path> filesUnder(const std::filesystem::path& folder);

// What must hold after every production run, beyond "no crash": every file
// written stands whole inside the working folder and is reported once,
// nothing else (no temporary file) is left there, and no import file,
// document or export run stays open.
void checkRunOutcome(const RunReport& report);

// Reports a broken promise of the code under test and stops the process, so
// that libFuzzer keeps the input as a crash.
[[noreturn]] void fail(std::string_view what, std::string_view detail = {});

// The input cut at the first `separator`: the part before it (or all of it)
// and the rest (empty when there is none).  The input is consumed as it goes.
std::string_view takeUntil(std::string_view& input, char separator);

}  // namespace ludmark::fuzz
