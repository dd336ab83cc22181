// Reading an export's text and its renders in the tests: a document's lines,
// its paint operators, and a grey page as Ghostscript writes it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ludmark::test {

// The lines of a document, each with its end (CR, LF or CR LF), so that the
// pieces join back into the document.
std::vector<std::string> linesOf(const std::string& doc);

// A line without its leading and trailing blanks, tabs and line ends.
std::string trimmed(const std::string& line);

// Whether a line is a paint of its own: f F s S b B (f* b* B* too).
bool isPaint(const std::string& line);

// An 8-bit grey page as Ghostscript renders it (pgmraw): 0 black.
struct GreyPage {
    int width = 0, height = 0;
    std::string pixels;  // width * height bytes, row by row from the top
    bool ink(std::size_t i) const { return static_cast<unsigned char>(pixels[i]) < 128; }
    bool ink(int x, int y) const {
        return ink(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x);
    }
};

// The binary PGM file at `path`; nothing when it is not one or is cut short.
std::optional<GreyPage> readPgm(const std::filesystem::path& path);

}  // namespace ludmark::test
