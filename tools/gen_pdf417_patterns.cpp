// One-off generator of the PDF417 symbol-character table (ISO/IEC 15438: three
// clusters of 929 patterns of 17 modules).  Not part of the normal build.
//
// It drives libzint's PDF417 encoder through its public API with byte-compaction
// data whose codewords it predicts itself (6-byte groups of bytes >= 0x80, pad
// codewords, its own Reed-Solomon check codewords and the standard's row
// indicators) and reads the 17-module pattern of every symbol character from
// zint's module grid.  Every pattern is checked: 4 bars and 4 spaces over 17
// modules, each element 1..6 modules, cluster number (b1 - b2 + b3 - b4 + 9)
// mod 9 equal to the row's cluster, one pattern per codeword and no pattern
// used twice.  A wrong prediction shows up as one codeword with two patterns.
//
// Regenerate matrix/pdf417_patterns.cpp (from the repository root):
//   g++ -std=c++20 -O2 -o /tmp/gen_pdf417_patterns tools/gen_pdf417_patterns.cpp -lzint &&
//   /tmp/gen_pdf417_patterns > matrix/pdf417_patterns.cpp
#include <zint.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int kGF = 929;
constexpr int kCodewords = 929;

// Generator polynomial of k check codewords, g(x) = (x - 3)(x - 3^2)...(x - 3^k),
// as coefficients of x^0 .. x^k over GF(929).
std::vector<int> generator(int k) {
    std::vector<int> g{1};
    int root = 1;
    for (int i = 1; i <= k; ++i) {
        root = root * 3 % kGF;
        std::vector<int> next(g.size() + 1, 0);
        for (std::size_t j = 0; j < g.size(); ++j) {
            next[j + 1] = (next[j + 1] + g[j]) % kGF;         // x * g
            next[j] = (next[j] + (kGF - root) * g[j]) % kGF;  // -root * g
        }
        g = next;
    }
    return g;
}

// Check codewords (highest order first): remainder of data * x^k divided by g(x), negated.
std::vector<int> checkCodewords(const std::vector<int>& data, int k) {
    const std::vector<int> g = generator(k);
    std::vector<int> reg(k, 0);  // reg[j] = coefficient of x^j of the running remainder
    for (int d : data) {
        const int t = (d + reg[k - 1]) % kGF;
        for (int j = k - 1; j > 0; --j) reg[j] = (reg[j - 1] + kGF - t * g[j] % kGF) % kGF;
        reg[0] = (kGF - t * g[0] % kGF) % kGF;
    }
    std::vector<int> out;
    for (int j = k - 1; j >= 0; --j) out.push_back(reg[j] == 0 ? 0 : kGF - reg[j]);
    return out;
}

int moduleAt(const zint_symbol* s, int row, int x) {
    return (s->encoded_data[row][x >> 3] >> (x & 7)) & 1;
}

struct Elements {
    int count = 0;
    std::array<int, 17> width{};
};

Elements elementsOf(int pattern) {
    Elements e;
    int prev = -1;
    for (int bit = 16; bit >= 0; --bit) {
        const int m = (pattern >> bit) & 1;
        if (m != prev) {
            if (e.count == 17) break;
            e.width[e.count++] = 0;
            prev = m;
        }
        ++e.width[e.count - 1];
    }
    return e;
}

bool patternValid(int pattern, int cluster) {
    if (!((pattern >> 16) & 1) || (pattern & 1)) return false;  // starts with a bar, ends with a space
    const Elements e = elementsOf(pattern);
    if (e.count != 8) return false;
    for (int i = 0; i < 8; ++i)
        if (e.width[i] < 1 || e.width[i] > 6) return false;
    const int k = (e.width[0] - e.width[2] + e.width[4] - e.width[6] + 9) % 9;
    return k == 3 * cluster;
}

}  // namespace

int main() {
    std::array<std::array<int, kCodewords>, 3> table{};
    for (auto& c : table) c.fill(-1);
    int found = 0;
    std::mt19937 rng(15438);
    std::uniform_int_distribution<int> highByte(0x80, 0xFF);
    std::uniform_int_distribution<int> groupCount(1, 60);
    std::uniform_int_distribution<int> columnCount(1, 30);

    for (int iteration = 0; iteration < 100000 && found < 3 * kCodewords; ++iteration) {
        const int columns = columnCount(rng);
        const int level = 2 + iteration % 4;  // 8 .. 64 check codewords
        const int k = 2 << level;
        const int groups = groupCount(rng);
        std::vector<unsigned char> bytes(6 * groups);
        for (auto& b : bytes) b = static_cast<unsigned char>(highByte(rng));

        zint_symbol* s = ZBarcode_Create();
        s->symbology = BARCODE_PDF417;
        s->option_1 = level;
        s->option_2 = columns;
        s->input_mode = DATA_MODE;
        const int rc = ZBarcode_Encode(s, bytes.data(), static_cast<int>(bytes.size()));
        if (rc >= ZINT_ERROR || s->width != 17 * (columns + 2) + 35) {
            ZBarcode_Delete(s);
            continue;
        }
        const int rows = s->rows;

        // The predicted sequence: length descriptor, 924, five codewords per group, pads, checks.
        std::vector<int> cw{0, 924};
        for (int g = 0; g < groups; ++g) {
            std::uint64_t v = 0;
            for (int i = 0; i < 6; ++i) v = (v << 8) | bytes[6 * g + i];
            int digits[5];
            for (int i = 4; i >= 0; --i) {
                digits[i] = static_cast<int>(v % 900);
                v /= 900;
            }
            cw.insert(cw.end(), digits, digits + 5);
        }
        const int dataSlots = rows * columns - k;
        if (static_cast<int>(cw.size()) > dataSlots) {
            ZBarcode_Delete(s);
            continue;
        }
        cw.resize(dataSlots, 900);
        cw[0] = dataSlots;
        const std::vector<int> checks = checkCodewords(cw, k);
        cw.insert(cw.end(), checks.begin(), checks.end());

        for (int r = 0; r < rows; ++r) {
            const int cluster = r % 3, x = r / 3;
            const int leftIndicator[3] = {30 * x + (rows - 1) / 3, 30 * x + 3 * level + (rows - 1) % 3,
                                          30 * x + columns - 1};
            const int rightIndicator[3] = {30 * x + columns - 1, 30 * x + (rows - 1) / 3,
                                           30 * x + 3 * level + (rows - 1) % 3};
            for (int j = 0; j < columns + 2; ++j) {
                const int value = j == 0             ? leftIndicator[cluster]
                                  : j == columns + 1 ? rightIndicator[cluster]
                                                     : cw[r * columns + j - 1];
                int pattern = 0;
                for (int m = 0; m < 17; ++m) pattern = (pattern << 1) | moduleAt(s, r, 17 + 17 * j + m);
                int& slot = table[cluster][value];
                if (slot == -1) {
                    if (!patternValid(pattern, cluster)) {
                        std::fprintf(stderr, "invalid pattern %05X for codeword %d cluster %d\n", pattern,
                                     value, 3 * cluster);
                        return 1;
                    }
                    slot = pattern;
                    ++found;
                } else if (slot != pattern) {
                    std::fprintf(stderr, "codeword %d cluster %d seen as %05X and %05X\n", value, 3 * cluster,
                                 slot, pattern);
                    return 1;
                }
            }
        }
        ZBarcode_Delete(s);
    }
    if (found != 3 * kCodewords) {
        std::fprintf(stderr, "only %d of %d patterns found\n", found, 3 * kCodewords);
        return 1;
    }
    std::vector<bool> used(1 << 17, false);
    for (const auto& cluster : table)
        for (int p : cluster) {
            if (used[p]) {
                std::fprintf(stderr, "pattern %05X used twice\n", p);
                return 1;
            }
            used[p] = true;
        }

    std::printf(
        "// GENERATED FILE - do not edit.  PDF417 symbol-character patterns of ISO/IEC 15438,\n"
        "// read from libzint's module grids and checked by tools/gen_pdf417_patterns.cpp.\n"
        "// Regenerate from the repository root with:\n"
        "//   g++ -std=c++20 -O2 -o /tmp/gen_pdf417_patterns tools/gen_pdf417_patterns.cpp -lzint"
        " && /tmp/gen_pdf417_patterns > matrix/pdf417_patterns.cpp\n"
        "#include \"matrix/pdf417_patterns.h\"\n\nnamespace ludmark {\n\n"
        "// Table index 0, 1, 2 = clusters 0, 3, 6; entry 929 of each cluster is 0.\n"
        "const std::int32_t PDF417_BITS[3][930] = {\n");
    for (int c = 0; c < 3; ++c) {
        std::printf("    {  // cluster %d\n", 3 * c);
        for (int i = 0; i < kCodewords; ++i) {
            if (i % 8 == 0) std::printf("        ");
            std::printf("0x%05X,", table[c][i]);
            std::printf(i % 8 == 7 ? "\n" : " ");
        }
        std::printf("0\n    },\n");
    }
    std::printf("};\n\n}  // namespace ludmark\n");
    return 0;
}
