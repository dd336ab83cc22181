#include "symbology/linear/postal.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/diagnostics.h"
#include "shell/text_buffer.h"
#include "shell/toolbox.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"
#include "symbology/core/glyph_string.h"
#include "symbology/linear/human_line.h"
#include "symbology/linear/linear_common.h"

namespace ludmark {

namespace {

constexpr unsigned char kBlank = 129;
constexpr std::int64_t kFimRowUnit = 3527;  // µm of one repeated FIM row at 100 %

unsigned char barGlyph() {
    return static_cast<unsigned char>(140 + ds.BW);
}

constexpr std::string_view kRm4Table = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Royal Mail Mailsort / RM4SCC: each character is two ascenders chosen by its
// table row and two descenders chosen by its column, from these bar pairs.
constexpr int kPairs[6][2] = {{3, 4}, {2, 4}, {2, 3}, {1, 4}, {1, 3}, {1, 2}};

// USPS POSTNET digit table (DMM 708.4): 1 short, 3 tall bar.
constexpr std::string_view kPostnet[10] = {"33111", "11133", "11313", "11331", "13113",
                                           "13131", "13311", "31113", "31131", "31311"};

// USPS facing identification marks (DMM 708.9): nine bar positions 1/16 inch
// apart, '1' a bar; each position is drawn as the bar or a blank, then a gap.
constexpr std::string_view kFim[4] = {"110010011", "101101101", "110101011", "111010111"};

std::int64_t mainLen() {
    return std::clamp<std::int64_t>(ds.len1, 0, kMainCodeSize - 2);
}

// Index (0..35) of an RM4SCC character, -1 outside the table.
int tableIndex(std::int64_t i) {
    if (i < 0 || i >= static_cast<std::int64_t>(kMainCodeSize)) return -1;
    const auto pos = kRm4Table.find(ds.chMainCode[i]);
    return pos == std::string_view::npos ? -1 : static_cast<int>(pos);
}

// The 4-state bar pattern of an RM4SCC character ("1144" for "0").
std::string rm4Pattern(char c) {
    if (c == '(') return "3";
    if (c == ')') return "4";
    if (c == '-') c = 'X';
    const auto pos = kRm4Table.find(c);
    if (pos == std::string_view::npos) return {};
    const int row = static_cast<int>(pos) / 6;
    const int col = static_cast<int>(pos) % 6;
    int bars[4] = {1, 1, 1, 1};
    for (int b : kPairs[row]) bars[b - 1] += 2;  // ascender
    for (int b : kPairs[col]) bars[b - 1] += 1;  // descender
    std::string out;
    for (int b : bars) out.push_back(static_cast<char>('0' + b));
    return out;
}

// Where text holds a character not in `allowed`, or npos.
std::size_t firstNotIn(std::string_view text, std::string_view allowed) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (allowed.find(text[i]) == std::string_view::npos) return i;
    return std::string_view::npos;
}

// "TYPE takes ALLOWED only: "C" is not one." for the character at bad.
std::string takesOnly(std::string_view fallback, std::string_view allowed, std::string_view text,
                      std::size_t bad) {
    return typeNameAsChosen(fallback) + " takes " + std::string(allowed) +
           " only: " + platform::quotedCharacterAt(text, bad) + " is not one.";
}

}  // namespace

std::string fimRefusal(std::string_view text) {
    const std::string words = typeNameAsChosen("FIM") + " takes one of the letters A, B, C or D";
    for (std::size_t i = 0; i < text.size(); ++i)
        if (std::string_view("ABCDabcd").find(text[i]) == std::string_view::npos)
            return words + ": " + platform::quotedCharacterAt(text, i) + " is not one.";
    return words + ".";
}

int workOutRow(std::int64_t i) {
    const int idx = tableIndex(i);
    if (idx < 0) return 0;
    return (idx / 6 + 1) % 6;
}

int workOutCol(std::int64_t i) {
    const int idx = tableIndex(i);
    if (idx < 0) return 0;
    return (idx % 6 + 1) % 6;
}

void RMBuild(GlyphWriter& out, std::string_view pattern, int band) {
    for (char d : pattern) {
        bool bar = false;
        switch (band) {
            case 0:
                bar = d == '3' || d == '4';
                break;
            case 1:
                bar = d >= '1' && d <= '4';
                break;
            default:
                bar = d == '2' || d == '4';
                break;
        }
        out.put(bar ? barGlyph() : kBlank);
        out.put(kBlank);
    }
}

void RM4(GlyphWriter& out, std::int64_t i, int band) {
    if (i < 0 || i >= static_cast<std::int64_t>(kMainCodeSize)) return;
    RMBuild(out, rm4Pattern(ds.chMainCode[i]), band);
}

void ZIP4(GlyphWriter& out, std::int64_t i, int band) {
    if (i < 0 || i >= static_cast<std::int64_t>(kMainCodeSize)) return;
    const char c = ds.chMainCode[i];
    if (isDigit(static_cast<unsigned char>(c))) RMBuild(out, kPostnet[c - '0'], band);
}

bool FIMBuild(GlyphWriter& out, char letter) {
    if (letter < 'A' || letter > 'D') return false;
    const std::string_view bits = kFim[letter - 'A'];
    for (std::size_t k = 0; k < bits.size(); ++k) {
        out.put(bits[k] == '1' ? barGlyph() : kBlank);
        if (k + 1 < bits.size()) out.put(kBlank);
    }
    return true;
}

int RoyalMail(GlyphWriter& out, BuildResult& result) {
    const bool kix = ds.variation1 == PostalVariation::kKix;
    std::int64_t n = mainLen();
    for (std::int64_t i = 0; i < n; ++i)
        ds.chMainCode[i] = static_cast<char>(toUpper(static_cast<unsigned char>(ds.chMainCode[i])));
    // A character without bars would leave the symbol saying less than the
    // line under it (and, for RM4SCC, a wrong check character).
    const std::string_view upper(ds.chMainCode, static_cast<std::size_t>(n));
    if (const std::size_t bad = firstNotIn(upper, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ()-");
        bad != std::string_view::npos) {
        return result.refuse(
            takesOnly(kix ? "KIX" : "Royal Mail", "the letters A to Z and the digits 0 to 9", upper, bad));
    }
    ds.len1 = n;
    std::int64_t last = n;  // the bars cover the characters 0 .. last
    if (!kix) {
        int rows = 0;
        int cols = 0;
        for (std::int64_t i = 0; i < n; ++i) {
            rows += workOutRow(i) == 0 ? 6 : workOutRow(i);
            cols += workOutCol(i) == 0 ? 6 : workOutCol(i);
        }
        const int row = rows % 6 == 0 ? 6 : rows % 6;
        const int col = cols % 6 == 0 ? 6 : cols % 6;
        ds.chMainCode[n] = kRm4Table[static_cast<std::size_t>((row - 1) * 6 + col - 1)];
        ds.chMainCode[n + 1] = 0;  // encoded, but not counted in len1: the line leaves it out
    } else {
        ds.len1 = n - 1;
        last = n - 1;
    }
    for (int band = 0; band < 3; ++band) {
        for (int k = 0; k < 3; ++k) out.put(kBlank);
        if (!kix) RMBuild(out, "3", band);
        for (std::int64_t i = 0; i <= last; ++i) RM4(out, i, band);
        if (!kix) RMBuild(out, "4", band);
        out.put(13);
    }
    if (ds.human == 1) Humans1(out);
    return 0;
}

int Postnet(GlyphWriter& out, BuildResult& result) {
    const std::int64_t n = mainLen();
    const std::string_view typed(ds.chMainCode, static_cast<std::size_t>(n));
    if (const std::size_t bad = firstNotIn(typed, "0123456789"); bad != std::string_view::npos)
        return result.refuse(takesOnly("POSTNET", "digits", typed, bad));
    ds.len1 = n;
    int sum = 0;
    for (std::int64_t i = 0; i < n; ++i) sum += ds.chMainCode[i] - '0';
    ds.chMainCode[n] = static_cast<char>('0' + (10 - sum % 10) % 10);
    ds.chMainCode[n + 1] = 0;
    for (int band = 0; band < 2; ++band) {
        RMBuild(out, "3", band);  // frame bar
        for (std::int64_t i = 0; i <= n; ++i) ZIP4(out, i, band);
        RMBuild(out, "3", band);
        out.put(13);
    }
    return 0;
}

int FIM(GlyphWriter& out, BuildResult& result) {
    const char letter = static_cast<char>(toUpper(static_cast<unsigned char>(ds.chMainCode[0])));
    if (!FIMBuild(out, letter)) return result.refuse(fimRefusal(textOf(ds.chMainCode)));
    out.Vector(kFimRowUnit);
    return 0;
}

}  // namespace ludmark
