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
// Put in front of a program a test runs through the shell: a run that spins
// is stopped after five minutes of processor time, which a loaded machine
// does not stretch as it stretches the clock (a run stopped so fails its
// test).  The caller gives it /dev/null as its standard input, so nothing
// else holds it up.
inline constexpr std::string_view kRunBound = "prlimit --cpu=300 ";
// ASCII text as UTF-16 code units, little- or big-endian, without a byte-order mark.
std::string utf16le(std::string_view ascii);
std::string utf16be(std::string_view ascii);

}  // namespace ludmark::test
