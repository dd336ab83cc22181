/*
 * Stateless integer arithmetic for PDF417-family codewords: gf929Checks divides by the
 * coefficients gf929Generator makes, so both need the same k.
 */
#include "matrix/pdf417_codewords.h"

namespace ludmark {

namespace {
constexpr std::int32_t kGF = 929;
}  // namespace

void base900Group(const std::uint8_t* six, std::int32_t* five) {
    std::uint64_t v = 0;
    for (int k = 0; k < 6; ++k) v = (v << 8) | six[k];
    // Five digits are enough because 900^5 exceeds 2^48; the bytes 0 0 0 0 4 0 (1024) give 0 0 0 1
    // 124.
    for (int k = 4; k >= 0; --k) {
        five[k] = static_cast<std::int32_t>(v % 900);
        v /= 900;
    }
}

void gf929Generator(int k, std::int32_t* coefficients) {
    if (k < 1 || k > kPdfMaxChecks) return;
    std::int32_t g[kPdfMaxChecks + 1] = {1};  // lowest order first
    std::int32_t root = 1;
    for (int i = 1; i <= k; ++i) {
        root = root * 3 % kGF;
        // g *= (x - root)
        for (int j = i; j >= 0; --j) {
            // Running j downwards keeps g[j - 1] at its old value; k = 2 ends as 917, 27 for x^2 -
            // 12x + 27.
            const std::int32_t lower = j > 0 ? g[j - 1] : 0;
            g[j] = (lower + (kGF - root) * g[j]) % kGF;
        }
    }
    for (int j = 0; j < k; ++j) coefficients[j] = g[k - 1 - j];
}

void gf929Checks(const std::int32_t* codewords, int n, const std::int32_t* g, int k, std::int32_t* checks) {
    if (k < 1 || k > kPdfMaxChecks) return;
    // reg[j]: coefficient of x^j of the running remainder; g[k - 1 - j] that of the generator.
    std::int32_t reg[kPdfMaxChecks] = {};
    for (int i = 0; i < n; ++i) {
        const std::int32_t t = (codewords[i] + reg[k - 1]) % kGF;
        for (int j = k - 1; j > 0; --j) reg[j] = (reg[j - 1] + kGF - t * g[k - 1 - j] % kGF) % kGF;
        reg[0] = (kGF - t * g[k - 1] % kGF) % kGF;
    }
    // Negating the remainder makes data followed by checks divisible by the generator.
    for (int j = k - 1; j >= 0; --j) checks[k - 1 - j] = reg[j] == 0 ? 0 : kGF - reg[j];
}

}  // namespace ludmark
