// The page an export declares: an EPS or PostScript file's %%BoundingBox or
// a PDF's MediaBox, in points.
#pragma once

#include <optional>
#include <regex>
#include <string>

namespace ludmark::test {

struct Box {
    double llx = 0, lly = 0, urx = 0, ury = 0;
};

inline std::optional<Box> declaredBox(const std::string& doc, bool pdf) {
    static const std::regex eps(R"(%%BoundingBox:\s*(\S+)\s+(\S+)\s+(\S+)\s+(\S+))");
    static const std::regex media(R"(/MediaBox\s*\[\s*(\S+)\s+(\S+)\s+(\S+)\s+(\S+)\s*\])");
    std::smatch m;
    if (!std::regex_search(doc, m, pdf ? media : eps)) return std::nullopt;
    return Box{std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])};
}

}  // namespace ludmark::test
