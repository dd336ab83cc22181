/*
 * Encodes data with zint and reshapes the result into the forms the encoder tests compare.
 * zintRows alone talks to the encoder; the matrix, single-row, trimmed and run-length forms are
 * all derived from its strings. The program's own side comes from the current glyph string, turned
 * into the same '1'/'0' rows. The remaining helpers work on their arguments only.
 */
#include "tests/support/zint_oracle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "tests/support/glyph_reader.h"

namespace ludmark::test {

std::vector<std::string> zintRows(int symbology, std::string_view data, const ZintOptions& options) {
    // The deleter frees the symbol on the early return as well as at the end.
    std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> sym(ZBarcode_Create(), ZBarcode_Delete);
    sym->symbology = symbology;
    if (options.option1) sym->option_1 = *options.option1;
    sym->option_2 = options.option2;
    sym->option_3 = options.option3;
    sym->input_mode = options.inputMode;
    sym->eci = options.eci;
    // A longer text is cut to fit, and the last byte of the field is left untouched.
    if (!options.primary.empty())
        std::strncpy(sym->primary, options.primary.c_str(), sizeof sym->primary - 1);
    const int err = ZBarcode_Encode(sym.get(), reinterpret_cast<const unsigned char*>(data.data()),
                                    static_cast<int>(data.size()));
    if (options.status != nullptr) *options.status = err;
    if (options.mustEncode) {
        EXPECT_LT(err, ZINT_ERROR) << sym->errtxt << " for " << data;
    }
    std::vector<std::string> rows;
    // Codes below ZINT_ERROR are warnings: zint has still built a symbol, so its rows are
    // returned.
    if (err >= ZINT_ERROR) return rows;
    for (int r = 0; r < sym->rows; ++r) {
        std::string row;
        // Modules are packed eight to a byte, lowest bit first: module 10 is bit 2 of byte 1.
        for (int x = 0; x < sym->width; ++x)
            row += ((sym->encoded_data[r][x >> 3] >> (x & 7)) & 1) ? '1' : '0';
        rows.push_back(std::move(row));
    }
    return rows;
}

ModuleMatrix zintMatrix(int symbology, std::string_view data, const ZintOptions& options) {
    ModuleMatrix m;
    for (const auto& row : zintRows(symbology, data, options)) {
        std::vector<bool> bits;
        for (char c : row) bits.push_back(c == '1');
        m.push_back(std::move(bits));
    }
    return m;
}

std::string zintRow(int symbology, std::string_view data, int row, const ZintOptions& options) {
    const auto rows = zintRows(symbology, data, options);
    if (rows.empty()) return {};
    // Any negative row means the last one; a row past the end gives an empty string.
    const auto r = row < 0 ? rows.size() - 1 : static_cast<std::size_t>(row);
    return r < rows.size() ? rows[r] : std::string();
}

std::string zintModules(int symbology, std::string_view data, ZintOptions options) {
    // The options are taken by value, so forcing mustEncode doesn't reach the caller's copy.
    options.mustEncode = true;
    return trimLight(zintRow(symbology, data, -1, options));
}

std::vector<int> zintRuns(int symbology, std::string_view data, int row, const ZintOptions& options) {
    return runsOfModules(zintRow(symbology, data, row, options));
}

// The sign of the last run tells whether the next module extends it or starts a new one: "1101"
// gives 2, -1, 1.
std::vector<int> runsOfModules(std::string_view modules) {
    std::vector<int> runs;
    for (char m : modules) {
        const bool dark = m == '1';
        if (!runs.empty() && (runs.back() > 0) == dark)
            runs.back() += dark ? 1 : -1;
        else
            runs.push_back(dark ? 1 : -1);
    }
    return runs;
}

std::string trimLight(std::string_view modules) {
    const auto first = modules.find('1');
    if (first == std::string_view::npos) return {};
    return std::string(modules.substr(first, modules.rfind('1') - first + 1));
}

// Scaling both sides by ten keeps the comparison in whole numbers. With a narrowest element of 2
// and the default 14, a width of 3 is wide (30 > 28) and a width of 2 is narrow (20).
std::string narrowWideClasses(std::vector<int> runs, int wideTenths) {
    while (!runs.empty() && runs.front() < 0) runs.erase(runs.begin());
    while (!runs.empty() && runs.back() < 0) runs.pop_back();
    int narrow = 0;
    for (int r : runs) narrow = narrow == 0 ? std::abs(r) : std::min(narrow, std::abs(r));
    std::string s;
    for (int r : runs) s.push_back(std::abs(r) * 10 > narrow * wideTenths ? 'w' : 'n');
    return s;
}

std::vector<std::string> currentModuleRows() {
    std::vector<std::string> rows;
    for (const auto& r : splitRows(currentGlyphs()).rows) {
        std::string m;
        // Read as unsigned, because 190 would be negative where char is signed and would never
        // match.
        for (const unsigned char c : r) {
            EXPECT_TRUE(c == 190 || c == ';') << "glyph " << int(c);
            m += c == 190 ? '1' : '0';
        }
        rows.push_back(m);
    }
    return rows;
}

// Rows already longer than `width` are not cut.
std::vector<std::string> padRows(std::vector<std::string> rows, std::size_t width) {
    for (auto& r : rows) r.resize(std::max(width, r.size()), '0');
    return rows;
}

// By repeated halving of the whole base-928 number, so any length fits.
std::string base928ToBits(std::vector<int> digits, int bitCount) {
    std::string bits(static_cast<std::size_t>(bitCount), '0');
    for (int i = bitCount - 1; i >= 0; --i) {
        int rem = 0;
        for (auto& d : digits) {
            const int cur = rem * 928 + d;
            d = cur / 2;
            rem = cur % 2;
        }
        bits[static_cast<std::size_t>(i)] = rem ? '1' : '0';
    }
    return bits;
}

std::string byteString(std::initializer_list<int> codes) {
    std::string s;
    for (int c : codes) s.push_back(static_cast<char>(c));
    return s;
}

}  // namespace ludmark::test
