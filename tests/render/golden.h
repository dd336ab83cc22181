// Golden files of byte-exact output in tests/data/render/.  Run the tests with
// LUDMARK_REGENERATE_GOLDEN=1 to rewrite them, then review the diff.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "test_paths.h"

namespace ludmark::test {

// Compares output bytes with the stored file of that name and reports the first differing offset
// with an excerpt of both; in regenerate mode it writes the bytes and returns before any
// comparison.
inline void expectGolden(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path = std::filesystem::path(LUDMARK_TEST_DATA) / "render" / name;
    if (const char* regen = std::getenv("LUDMARK_REGENERATE_GOLDEN"); regen && std::string(regen) == "1") {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "missing golden file " << path << " (LUDMARK_REGENERATE_GOLDEN=1 writes it)";
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string want = ss.str();
    if (want == bytes) return;
    std::size_t at = 0;
    while (at < want.size() && at < bytes.size() && want[at] == bytes[at]) ++at;
    // Up to 40 bytes of context, clamped since the subtraction is unsigned: at 100 gives 60, at 12
    // gives 0. The scan stops by the shorter string's end, so from is a valid substr start in
    // both.
    const std::size_t from = at > 40 ? at - 40 : 0;
    ADD_FAILURE() << name << " differs from byte " << at << ":\n golden  \"" << want.substr(from, 80)
                  << "\"\n written \"" << bytes.substr(from, 80) << "\"";
}

}  // namespace ludmark::test
