/*
 * Decides whether the option text typed for a code type is one of that type's choices.
 * optionTextRefusal picks a test by code type, and only for DataBar looks at the variation too.
 * Each test is a plain yes or no on the text, and a no goes to refusal, which builds the message
 * around the choices worded at that case. An empty result means there is no objection, so a type
 * without a case passes too.
 */
#include "dispatch/option_text.h"

#include <algorithm>
#include <array>

#include "matrix/datamatrix.h"
#include "platform/utf8.h"
#include "shell/text_buffer.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"

namespace ludmark {

namespace {

// Empty text counts as no number, so smallNumber gives -1 for it instead of 0.
bool allDigits(std::string_view t) {
    return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The whole number of a digit text (at most four digits), -1 otherwise.
int smallNumber(std::string_view t) {
    // Four digits keep v at 9999 or less, so the sum cannot overflow. The -1 lies below each range
    // tested here, so callers need no separate failure check.
    if (!allDigits(t) || t.size() > 4) return -1;
    int v = 0;
    for (char c : t) v = v * 10 + (c - '0');
    return v;
}

std::string_view trimmed(std::string_view t) {
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    return t;
}

// The message names the text (its first 24 bytes, never part of a
// character), the type as chosen (else `type`) and the type's choices.
std::string refusal(std::string_view fallback, std::string_view text, std::string_view choices) {
    const std::string type = typeNameAsChosen(fallback);
    constexpr std::size_t kShown = 24;
    std::string shown(text.substr(0, platform::utf8PrefixLength(text, kShown)));
    // A shorter copy means the text was cut: 30 ASCII characters show as 24 and the dots.
    if (shown.size() < text.size()) shown += "...";
    return "\"" + shown + "\" is no option of " + type + ": " + std::string(choices) + ".";
}

bool code39Ratio(std::string_view t) {
    // Spellings are compared, not values: "2.20" or " 2" is refused.
    constexpr std::array<std::string_view, 6> kRatios = {"2", "2.0", "2.2", "2.5", "3", "3.0"};
    return std::find(kRatios.begin(), kRatios.end(), t) != kRatios.end();
}

bool telepenMode(std::string_view t) {
    return t.size() == 1 && std::string_view("24567").find(t[0]) != std::string_view::npos;
}

bool dataMatrixSize(std::string_view t) {
    std::string name;
    // Blanks go wherever they stand, so "10 x 10" is looked up as "10X10".
    for (char c : t)
        if (c != ' ') name += static_cast<char>(toUpper(static_cast<unsigned char>(c)));
    if (name == "AUTO") return true;
    const auto names = dataMatrixSizeNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool qrLevel(std::string_view t) {
    // The level must be a capital: "m5" is refused.
    if (t.empty() || std::string_view("LMQH").find(t[0]) == std::string_view::npos) return false;
    if (t.size() == 1) return true;
    const int version = smallNumber(t.substr(1));
    // "M5" passes and "M41" is out of range. "M05" also reads as 5, so the test of t[1] is what
    // refuses a leading zero.
    return version >= 1 && version <= 40 && t[1] != '0';
}

bool segmentsPerRow(std::string_view t) {
    // Blanks around the number are allowed here: " 4 " passes, while 5 is odd and 24 too large.
    // Blanks alone give -1.
    const int n = smallNumber(trimmed(t));
    return n >= 2 && n <= 22 && n % 2 == 0;
}

}  // namespace

std::string optionTextRefusal(std::int32_t code, std::int32_t variation, std::string_view text) {
    if (text.empty()) return {};
    switch (code) {
        case CodeType::kCode39:
            if (code39Ratio(text)) return {};
            return refusal("Code 39", text, "the option text is the wide-to-narrow ratio 2, 2.2, 2.5 or 3");
        case CodeType::kSickPharmacode: {
            // "015" reads as 15 and passes; "3.5" is no whole number and gives -1.
            const int bars = smallNumber(text);
            if (bars >= 1 && bars <= 15) return {};
            return refusal("SICK", text, "the option text is the bar count, a whole number from 1 to 15");
        }
        case CodeType::kTelepen:
            if (telepenMode(text)) return {};
            return refusal("Telepen", text,
                           "the option text is the mode 2 (numeric A), 4 or 5 (numeric B), 6 (numeric with "
                           "mod 11) or 7 (numeric with prefix); without one the data is full ASCII");
        case CodeType::kDataMatrix:
            if (dataMatrixSize(text)) return {};
            return refusal(
                "DataMatrix", text,
                "the option text is a size: 10X10 to 26X26 (even), 32X32 to 52X52 (by 4), 64X64 to "
                "96X96 (by 8), 104X104, 120X120, 132X132, 144X144, 8X18, 8X32, 12X26, 12X36, 16X36, "
                "16X48, or Auto");
        case CodeType::kQrCode:
            if (qrLevel(text)) return {};
            return refusal("QRCode", text,
                           "the option text is the error-correction level L, M, Q or H, optionally followed "
                           "by the least version from 1 to 40 (\"M5\")");
        case CodeType::kDataBar:
            // The other DataBar variations have no segment count to choose, so their text passes
            // unread.
            if (variation != DataBarVariation::kExpandedStacked && variation != DataBarVariation::kCoupon)
                return {};
            if (segmentsPerRow(text)) return {};
            return refusal(
                variation == DataBarVariation::kCoupon ? "the DataBar coupon" : "DataBar Expanded Stacked",
                text, "the option text is the segments a row, an even number from 2 to 22");
        default:
            return {};
    }
}

}  // namespace ludmark
