#include "tests/support/document_lines.h"

#include <regex>
#include <set>

#include "tests/support/files.h"

namespace ludmark::test {

std::vector<std::string> linesOf(const std::string& doc) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < doc.size(); ++i) {
        if (doc[i] != '\r' && doc[i] != '\n') continue;
        if (doc[i] == '\r' && i + 1 < doc.size() && doc[i + 1] == '\n') ++i;
        lines.push_back(doc.substr(start, i + 1 - start));
        start = i + 1;
    }
    if (start < doc.size()) lines.push_back(doc.substr(start));
    return lines;
}

std::string trimmed(const std::string& line) {
    const std::size_t a = line.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    return line.substr(a, line.find_last_not_of(" \t\r\n") - a + 1);
}

bool isPaint(const std::string& line) {
    static const std::set<std::string> paints = {"f", "F", "s", "S", "b", "B", "f*", "b*", "B*"};
    return paints.count(trimmed(line)) != 0;
}

std::optional<GreyPage> readPgm(const std::filesystem::path& path) {
    const std::string data = slurpFile(path);
    std::smatch m;
    static const std::regex header(
        R"(^P5(?:\s|#[^\n]*\n)+(\d+)(?:\s|#[^\n]*\n)+(\d+)(?:\s|#[^\n]*\n)+(\d+)\s)");
    const std::string head = data.substr(0, 256);
    if (!std::regex_search(head, m, header)) return std::nullopt;
    GreyPage page{std::stoi(m[1]), std::stoi(m[2]), {}};
    const std::size_t size = static_cast<std::size_t>(page.width) * static_cast<std::size_t>(page.height);
    page.pixels = data.substr(static_cast<std::size_t>(m[0].length()));
    if (page.pixels.size() < size) return std::nullopt;
    page.pixels.resize(size);
    return page;
}

}  // namespace ludmark::test
