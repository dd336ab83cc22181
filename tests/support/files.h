// Files and shell words for the tests.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace ludmark::test {

// The whole file's bytes ("" when it cannot be read).
std::string slurpFile(const std::filesystem::path& path);
// text as one word for /bin/sh: in single quotes, each quote of its own escaped.
std::string shellQuote(std::string_view text);

}  // namespace ludmark::test
