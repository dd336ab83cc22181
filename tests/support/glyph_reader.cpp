#include "tests/support/glyph_reader.h"

#include <algorithm>
#include <cmath>

#include "symbology/core/design_state.h"
#include "symbology/core/glyph_string.h"
#include "tests/support/test_symbol.h"

namespace ludmark::test {

namespace {

constexpr char kCR = 13;

// charToWidth reads the code type from the design state; read as the
// requested type and put the design back.
class AsCodeType {
   public:
    AsCodeType(std::int32_t code, std::int32_t variation) : code_(ds.code), variation_(ds.variation1) {
        ds.code = code;
        ds.variation1 = variation;
    }
    ~AsCodeType() {
        ds.code = code_;
        ds.variation1 = variation_;
    }
    AsCodeType(const AsCodeType&) = delete;
    AsCodeType& operator=(const AsCodeType&) = delete;

   private:
    std::int32_t code_;
    std::int32_t variation_;
};

}  // namespace

std::string currentGlyphs() {
    std::int64_t n = gSymbol.cu_len;
    if (n < 0) n = 0;
    if (n > static_cast<std::int64_t>(kGlyphCapacity)) n = static_cast<std::int64_t>(kGlyphCapacity);
    return std::string(reinterpret_cast<const char*>(gSymbol.chNum), static_cast<std::size_t>(n));
}

GlyphRows splitRows(std::string_view glyphs) {
    GlyphRows out;
    std::size_t start = 0;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        if (glyphs[i] == kCR) {
            out.rows.emplace_back(glyphs.substr(start, i - start));
            start = i + 1;
        }
    }
    out.tail = std::string(glyphs.substr(start));
    return out;
}

std::vector<std::int32_t> widthRuns(std::string_view row, std::int32_t code, std::int32_t variation) {
    AsCodeType as(code, variation);
    std::vector<std::int32_t> runs;
    for (char c : row) {
        const std::int32_t w = charToWidth(static_cast<unsigned char>(c));
        if (w == 111) continue;
        if (!runs.empty() && ((runs.back() > 0) == (w > 0)))
            runs.back() += w;
        else
            runs.push_back(w);
    }
    return runs;
}

std::vector<int> moduleRuns(std::string_view row, std::int32_t moduleWidth, std::int32_t code,
                            std::int32_t variation) {
    std::vector<int> out;
    if (moduleWidth <= 0) return out;
    for (std::int32_t w : widthRuns(row, code, variation))
        out.push_back(static_cast<int>(std::lround(static_cast<double>(w) / moduleWidth)));
    return out;
}

std::string moduleString(std::string_view row, std::int32_t moduleWidth, std::int32_t code,
                         std::int32_t variation) {
    std::string s;
    for (int m : moduleRuns(row, moduleWidth, code, variation))
        s.append(static_cast<std::size_t>(m < 0 ? -m : m), m > 0 ? '1' : '0');
    return s;
}

std::string runDigits(std::string_view row, std::int32_t moduleWidth, std::int32_t code,
                      std::int32_t variation) {
    std::string s;
    for (int m : moduleRuns(row, moduleWidth, code, variation)) {
        const int a = m < 0 ? -m : m;
        s.push_back(a <= 9 ? static_cast<char>('0' + a) : '?');
    }
    return s;
}

ModuleMatrix moduleMatrix(std::string_view glyphs) {
    ModuleMatrix m;
    for (const std::string& row : splitRows(glyphs).rows) {
        std::vector<bool> line;
        for (char c : row) {
            const auto b = static_cast<unsigned char>(c);
            if (b == 190 || b == 238)
                line.push_back(true);
            else if (b == ';')
                line.push_back(false);
        }
        m.push_back(std::move(line));
    }
    return m;
}

ModuleMatrix nibbleMatrix(std::string_view glyphs, std::size_t rows) {
    ModuleMatrix m;
    for (const std::string& band : splitRows(glyphs).rows) {
        std::vector<bool> r[4];
        for (char c : band) {
            const int v = static_cast<unsigned char>(c) - 'e';
            if (v < 0 || v > 15) continue;
            for (int k = 0; k < 4; ++k) r[k].push_back(((v >> (3 - k)) & 1) != 0);
        }
        for (auto& line : r) m.push_back(std::move(line));
    }
    if (rows > 0 && m.size() > rows) m.resize(rows);
    return m;
}

ModuleMatrix nibbleSymbol(std::string_view glyphs) {
    ModuleMatrix m = nibbleMatrix(glyphs);
    while (!m.empty() && std::find(m.back().begin(), m.back().end(), true) == m.back().end()) m.pop_back();
    return m;
}

std::string matrixText(const ModuleMatrix& m) {
    std::string s;
    for (const auto& row : m) {
        for (bool d : row) s.push_back(d ? '1' : '0');
        s.push_back('\n');
    }
    return s;
}

}  // namespace ludmark::test
