// Runs the command-line program as a user does, for the tests that check what
// it prints and the status it exits with.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "test_paths.h"
#include "tests/support/files.h"

namespace ludmark::test {

struct CliRun {
    int status = -1;
    std::string out, err;
};

// `ludmark ARGS` in folder, with folder as its XDG_DATA_HOME and no standard
// input; stdout and stderr are kept in files there.  A run that spins is
// stopped (status -1) instead of holding up the suite.
inline CliRun runLudmark(const std::filesystem::path& folder, const std::vector<std::string>& args) {
    const std::filesystem::path out = folder / "stdout.txt", err = folder / "stderr.txt";
    std::string cmd = "cd " + shellQuote(folder.string()) +
                      " && XDG_DATA_HOME=" + shellQuote(folder.string()) + " " + std::string(kRunBound) +
                      shellQuote(LUDMARK_BINARY);
    for (const auto& a : args) cmd += " " + shellQuote(a);
    cmd += " >" + shellQuote(out.string()) + " 2>" + shellQuote(err.string()) + " </dev/null";
    const int rc = std::system(cmd.c_str());
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, slurpFile(out), slurpFile(err)};
}

}  // namespace ludmark::test
