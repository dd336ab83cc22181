#include "symbology/linear/code128_retail.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "shell/text_buffer.h"
#include "shell/toolbox.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"
#include "symbology/core/glyph_string.h"
#include "symbology/linear/code128.h"
#include "symbology/linear/human_line.h"
#include "symbology/linear/linear_common.h"

namespace ludmark {

namespace {

constexpr std::int64_t kWorkLimit = 254;  // the Code 128 work buffer holds 254 characters
constexpr std::int64_t kRowUnit = 3527;   // µm of one repeated row at 100 %

std::int64_t clampedLen(std::int64_t len) {
    return std::clamp<std::int64_t>(len, 0, kMainCodeSize - 1);
}

// Set C carries digits only; anything else would pack into a wrong symbol.
// Refuses in result and answers false for other characters or too many digits.
bool digitsOk(BuildResult& result, std::string_view fallback) {
    const std::string name = typeNameAsChosen(fallback);
    const std::int64_t n = clampedLen(ds.len1);
    for (std::int64_t i = 0; i < n; ++i) {
        if (!isDigit(static_cast<unsigned char>(ds.chMainCode[i]))) {
            result.refuse(
                digitsOnlyRefusal(name, std::string_view(ds.chMainCode, static_cast<std::size_t>(n))));
            return false;
        }
    }
    if (n > kWorkLimit) {
        result.refuse(name + " takes at most " + formatInt(kWorkLimit) + " digits, not " + formatInt(n) +
                      ".");
        return false;
    }
    return true;
}

char msCheckDigit(const char* digits, std::int64_t len) {
    int sum = 0;
    for (std::int64_t i = 0; i < std::min<std::int64_t>(len, 19); ++i)
        sum += (i % 2 == 0 ? 3 : 1) * (digits[i] - '0');
    return static_cast<char>('0' + (10 - sum % 10) % 10);
}

// Appends a character at position len (len + 1), keeping the NUL after it.
void appendChar(char* text, std::int64_t& len, char c) {
    const std::int64_t n = clampedLen(len);
    if (n + 1 >= static_cast<std::int64_t>(kMainCodeSize)) return;
    text[n] = c;
    text[n + 1] = 0;
    len = n + 1;
}

// START C, the pairs, the check character and the stop, between `margin`
// three-module spaces on either side; then the rows up to the bar height and
// the human-readable line.
int emitSetC(GlyphWriter& out, int margin) {
    C_chars();
    OTE();
    for (int k = 0; k < margin; ++k) out.put('=');
    for (std::int64_t i = 0; i < ds.len1; ++i) C128(out, i);
    out.Maker2(code128Pattern(106));
    for (int k = 0; k < margin; ++k) out.put('=');
    out.Vector(kRowUnit);
    if (ds.human == 1) Humans1(out);
    return 0;
}

}  // namespace

int C_chars() {
    const std::int64_t n = clampedLen(ds.len1);
    std::string packed(1, static_cast<char>(kC128StartC));
    for (std::int64_t i = 0; i + 1 < n; i += 2)
        packed.push_back(
            static_cast<char>(10 * (ds.chMainCode[i] - '0') + (ds.chMainCode[i + 1] - '0') + 32));
    std::memcpy(ds.chMainCode, packed.data(), packed.size());
    ds.chMainCode[packed.size()] = 0;
    ds.len1 = static_cast<std::int64_t>(packed.size());
    return 0;
}

int MS_check() {
    appendChar(ds.chMainCode, ds.len1, msCheckDigit(ds.chMainCode, clampedLen(ds.len1)));
    return 0;
}

int MS_check2() {
    appendChar(ds.chMainCode2, ds.len11, msCheckDigit(ds.chMainCode2, clampedLen(ds.len11)));
    return 0;
}

int JCPenney(GlyphWriter& out, BuildResult& result) {
    if (!digitsOk(result, "JC Penney")) return 1;
    ds.len1 = clampedLen(ds.len1);
    if (ds.len1 > 0 && ds.len1 % 2 == 0) {  // the last digit gives way to the fixed 0
        ds.len1 -= 1;
        ds.chMainCode[ds.len1] = 0;
        if (ds.len11 > 0) {
            ds.len11 = clampedLen(ds.len11) - 1;
            ds.chMainCode2[ds.len11] = 0;
        }
    }
    appendChar(ds.chMainCode, ds.len1, '0');
    return emitSetC(out, 0);
}

int MSBel(GlyphWriter& out, BuildResult& result) {
    if (!digitsOk(result, "M&S BEL")) return 1;
    MS_check();
    return emitSetC(out, 0);
}

int MSShoe(GlyphWriter& out, BuildResult& result) {
    if (!digitsOk(result, ds.code == CodeType::kMsTopBottom ? "M&S Top Bottom" : "M&S Shoe")) return 1;
    return emitSetC(out, 3);
}

}  // namespace ludmark
