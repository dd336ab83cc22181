// Property lists built by hand for the structure check: arrays nested to any
// depth (XML and binary), a binary list whose objects are named many times,
// and one that names itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ludmark::test {

// {"Window": [[[ ... ]]]} with `levels` arrays, as XML.
inline std::string deepXmlTheme(int levels) {
    std::string s =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>Window</key>";
    s.reserve(s.size() + static_cast<std::size_t>(levels) * 15 + 40);
    for (int i = 0; i < levels; ++i) s += "<array>";
    for (int i = 0; i < levels; ++i) s += "</array>";
    s += "</dict></plist>\n";
    return s;
}

// A binary property list of `objects` arrays, 4-byte references and offsets:
// object k holds the references refs(k) (each below `objects`); the top is object 0.
template <typename Refs>
std::string binaryArrays(std::uint32_t objects, Refs refs) {
    auto put = [](std::string& s, std::uint64_t v, int width) {
        for (int k = width - 1; k >= 0; --k) s += static_cast<char>((v >> (8 * k)) & 0xFF);
    };
    std::string s = "bplist00";
    std::vector<std::uint64_t> offsets;
    offsets.reserve(objects);
    for (std::uint32_t k = 0; k < objects; ++k) {
        offsets.push_back(s.size());
        const std::vector<std::uint32_t> r = refs(k);
        if (r.size() < 15) {
            s += static_cast<char>(0xA0 | r.size());
        } else {
            s += static_cast<char>(0xAF);
            s += static_cast<char>(0x12);  // a 4-byte count follows
            put(s, r.size(), 4);
        }
        for (std::uint32_t ref : r) put(s, ref, 4);
    }
    const std::uint64_t table = s.size();
    for (std::uint64_t at : offsets) put(s, at, 4);
    s += std::string(6, '\0');
    s += static_cast<char>(4);  // offset width
    s += static_cast<char>(4);  // reference width
    put(s, objects, 8);
    put(s, 0, 8);  // the top object
    put(s, table, 8);
    return s;
}

// `levels` arrays, each holding the next.
inline std::string deepBinaryArrays(std::uint32_t levels) {
    return binaryArrays(levels, [levels](std::uint32_t k) {
        return k + 1 < levels ? std::vector<std::uint32_t>{k + 1} : std::vector<std::uint32_t>{};
    });
}

// `levels` arrays, each holding the next one `width` times: a small file
// whose tree has width^levels leaves.
inline std::string sharedBinaryArrays(std::uint32_t levels, std::uint32_t width) {
    return binaryArrays(levels, [levels, width](std::uint32_t k) {
        return k + 1 < levels ? std::vector<std::uint32_t>(width, k + 1) : std::vector<std::uint32_t>{};
    });
}

}  // namespace ludmark::test
