/*
 * Turns the text in chMainCode into a row of Codabar bar and space glyphs, and supplies the check
 * digits, frames and text layouts of its library forms. Codabar() checks the data, lets a library
 * form append its check digit and then its start and stop characters, and draws the result one
 * character at a time with Cod(). The helpers hand the text on through chMainCode and len1, so
 * their order matters: digit, frame, glyphs, then the layout that removes the frame. Once the text
 * has been checked, both ways out put the typed text back.
 */
#include "symbology/linear/codabar.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "shell/text_buffer.h"
#include "shell/toolbox.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"
#include "symbology/core/encoders.h"
#include "symbology/core/glyph_string.h"
#include "symbology/linear/human_line.h"
#include "symbology/linear/linear_common.h"
#include "symbology/linear/msi_plessey.h"
#include "symbology/linear/patterns.h"

namespace ludmark {
namespace {

// Codabar characters and their seven elements ('1' wide).
constexpr std::string_view kCodabarChars = patterns::kCodabarChars;
constexpr const auto& kCodabarPatterns = patterns::kCodabar;

// The two tables are paired by position: an entry added to one needs its partner at the same index
// in the other. NUL and characters outside the table give null.
const char* codabarPattern(unsigned char c) {
    const auto pos = kCodabarChars.find(static_cast<char>(c));
    return c == 0 || pos == std::string_view::npos ? nullptr : kCodabarPatterns[pos].data();
}

// Capitals only: a lower-case 'a' does not count as a frame character.
constexpr bool isStartStop(unsigned char c) {
    return c == 'A' || c == 'B' || c == 'C' || c == 'D' || c == 'T' || c == 'N' || c == '*' || c == 'E';
}

// The library forms compute their check digit from digits and add the start
// and stop characters themselves.
bool libraryForm() {
    // kPlain belongs here only while nCheck is 0; otherwise its text is drawn as typed. Codabar()
    // repeats these tests to pick its steps, so both places must change together.
    return (ds.variation1 == CodabarVariation::kPlain && ds.nCheck == 0) ||
           ds.variation1 == CodabarVariation::kAmeritechMod10 || ds.variation1 == CodabarVariation::kMsiMod10;
}

int checkCodabarData(GlyphWriter& out, BuildResult& result, std::int64_t n) {
    const std::string_view typed(ds.chMainCode, static_cast<std::size_t>(n));
    const auto* text = reinterpret_cast<const unsigned char*>(ds.chMainCode);
    // A character the type cannot carry is named before any count is given.
    if (libraryForm()) {
        if (!allDigits(typed))
            return refuseData(out, result, digitsOnlyRefusal(typeNameAsChosen("Codabar"), typed));
    } else {
        for (std::size_t i = 0; i < typed.size(); ++i)
            if (!codabarPattern(text[i])) return refuseCharacter(out, result, "Codabar", typed, i);
    }
    if (n > kWorkBufferSize - 1) return refuseTooLong(out, result, "Codabar");
    if (libraryForm()) return 0;
    // A symbol without its start and stop characters, or with one inside,
    // cannot be read; the user types them in this form.
    bool framed = n >= 2 && isStartStop(text[0]) && isStartStop(text[n - 1]);
    // Looks only between the ends: "A12B" passes, "A1B2C" fails at index 2, and "AB" passes with
    // nothing inside.
    for (std::int64_t i = 1; framed && i + 1 < n; ++i) framed = !isStartStop(text[i]);
    if (!framed)
        return refuseData(out, result,
                          typeNameAsChosen("Codabar") +
                              " needs a start and a stop character (A, B, C or D) at its two ends only.");
    return 0;
}

// Frames the text with the two given characters.
void frame(char first, char last) {
    std::string t(1, first);
    t.append(ds.chMainCode, static_cast<std::size_t>(mainCodeLength()));
    t.push_back(last);
    setMainCode(t);
}

// The common steps of DynixRemodel and AmeritechRemodel.  Blanks go only
// before positions that exist, so a short text is never written twice.
void remodel(std::span<const std::int64_t> groupStarts) {
    const std::int64_t n = mainCodeLength();
    // Drops the two characters frame() added; a text shorter than two becomes empty.
    const std::string text = n >= 2 ? std::string(ds.chMainCode + 1, static_cast<std::size_t>(n - 2)) : "";
    std::string out;
    if (GetCustSpace() == 0) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            // With starts 1, 5 and 13, "12345674" becomes "1  2345  674"; it has no index 13, so
            // that start adds nothing.
            if (std::find(groupStarts.begin(), groupStarts.end(), static_cast<std::int64_t>(i)) !=
                groupStarts.end())
                out += "  ";
            out.push_back(text[i]);
        }
    } else {
        // Follow the blanks the user typed; characters beyond the typed
        // layout (the check digit) follow it.
        const std::string_view typed = textOf(ds.chMainCode2);
        // k counts the characters of text already placed and never passes its size, which the
        // append below relies on. Typed "12 345" with text "123456" gives "12 345", then the
        // remaining "6".
        std::size_t k = 0;
        for (char c : typed) {
            if (k >= text.size()) break;
            if (c == ' ')
                out.push_back(' ');
            else
                out.push_back(text[k++]);
        }
        out.append(text, k, std::string::npos);
    }
    setMainCode(out);
}

}  // namespace

// ---- Codabar ----

int Cod(GlyphWriter& out, std::int64_t i) {
    // A bad index or a character outside the table draws no elements, but the gap below still
    // follows.
    if (i >= 0 && i < static_cast<std::int64_t>(kMainCodeSize)) {
        if (const char* p = codabarPattern(static_cast<unsigned char>(ds.chMainCode[i]))) {
            for (int e = 0; e < 7; ++e) {
                const bool bar = e % 2 == 0;
                const bool wide = p[e] == '1';
                if (bar)
                    out.put(static_cast<unsigned char>((wide ? 140 : 130) + ds.BW));
                else
                    out.put(wide ? 129 : 128);
            }
        }
    }
    // The narrow space that parts two characters: eight glyphs for each drawn character, ten in
    // the Film form.
    out.put(128);
    if (ds.variation1 == CodabarVariation::kFilm) {
        out.put(129);
        out.put(';');
    }
    return 0;
}

// Doubles every second digit, starting with the first, and adds the digits of the product: 7 gives
// 14, counted as 4 + 1 = 5. "1234567" sums to 2+2+6+4+1+6+5 = 26, so the check digit is 4. pos
// advances on non-blanks only, so blanks do not shift the doubling.
int DynixCheckDigit() {
    const std::int64_t n = mainCodeLength();
    int sum = 0;
    int pos = 0;
    for (std::int64_t i = 0; i < n; ++i) {
        const int c = static_cast<unsigned char>(ds.chMainCode[i]);
        if (c == ' ') continue;
        const int v = c - '0';
        if (pos % 2 == 0) {
            const int twice = 2 * v;
            sum += twice % 10 + (v >= 5 ? 1 : 0);
        } else {
            sum += v;
        }
        ++pos;
    }
    // The inner + 10 keeps the remainder in 0 to 9 even for a negative sum, which characters below
    // '0' can cause; the outer % 10 turns 10 into 0.
    const int check = (10 - (sum % 10 + 10) % 10) % 10;
    const char digit[2] = {static_cast<char>('0' + check), 0};
    if (appendText(ds.chMainCode, digit)) ds.len1 = n + 1;
    return 0;
}

// On plain digits this gives the same result as DynixCheckDigit(), since twice - 9 is the digit
// sum of a two-digit product. The doubling follows the index i, however, so a blank would take a
// place and enter the sum.
int ameritechcalcheckMod10() {
    const std::int64_t n = mainCodeLength();
    int sum = 0;
    for (std::int64_t i = 0; i < n; ++i) {
        const int v = static_cast<unsigned char>(ds.chMainCode[i]) - '0';
        if (i % 2 == 0) {
            const int twice = 2 * v;
            sum += twice >= 10 ? twice - 9 : twice;
        } else {
            sum += v;
        }
    }
    const int check = (10 - (sum % 10 + 10) % 10) % 10;
    const char digit[2] = {static_cast<char>('0' + check), 0};
    if (appendText(ds.chMainCode, digit)) ds.len1 = n + 1;
    return 0;
}

int DynixModel() {
    frame('A', 'B');
    return 0;
}

int MSIModel() {
    frame('B', 'A');
    return 0;
}

int DynixRemodel() {
    static constexpr std::array<std::int64_t, 3> starts = {1, 5, 13};
    remodel(starts);
    return 0;
}

int AmeritechRemodel() {
    static constexpr std::array<std::int64_t, 3> starts = {1, 5, 10};
    remodel(starts);
    return 0;
}

int GetCustSpace() {
    const std::string_view typed = textOf(ds.chMainCode2);
    return static_cast<int>(std::count(typed.begin(), typed.end(), ' '));
}

int Codabar(GlyphWriter& out, BuildResult& result) {
    const std::int64_t n = mainCodeLength();
    if (checkCodabarData(out, result, n) != 0) return 1;
    const std::string saved(ds.chMainCode, static_cast<std::size_t>(n));

    // Dynix example: "1234567" gains the digit 4 and then the frame, giving "A12345674B". The
    // digit must come first, or A and B would enter the sum.
    if (ds.variation1 == CodabarVariation::kPlain && ds.nCheck == 0) {
        DynixCheckDigit();
        DynixModel();
    } else if (ds.variation1 == CodabarVariation::kAmeritechMod10) {
        ameritechcalcheckMod10();
        DynixModel();
    } else if (ds.variation1 == CodabarVariation::kMsiMod10) {
        MSICheckMod10(ds.chMainCode);
        MSIModel();
    }
    // Runs to len1 rather than n, because the check digit and frame have lengthened the text.
    for (std::int64_t i = 0; i < ds.len1; ++i) Cod(out, i);
    if (!rowFits(out, result, "Codabar")) {
        setMainCode(saved);
        return 1;
    }
    out.Vector(7055);

    // The layout can only be made after drawing, as it takes away the start and stop characters,
    // and must precede Humans1.
    if (ds.variation1 == CodabarVariation::kPlain && ds.nCheck == 0)
        DynixRemodel();
    else if (ds.variation1 == CodabarVariation::kAmeritechMod10 ||
             ds.variation1 == CodabarVariation::kMsiMod10)
        AmeritechRemodel();
    if (ds.human == 1) Humans1(out);

    // The typed text comes back, so a second build starts from it.
    setMainCode(saved);
    return 0;
}

}  // namespace ludmark
