#include "symbology/linear/human_line.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "shell/text_buffer.h"
#include "symbology/core/code_types.h"
#include "symbology/core/data_prep.h"
#include "symbology/core/design_state.h"
#include "symbology/core/glyph_string.h"
#include "symbology/linear/code128_retail.h"

namespace ludmark {

namespace {

// Spacing glyphs of the bar font used between the characters of the line.
constexpr unsigned char kGap1320 = '?';
constexpr unsigned char kGap990 = '=';
constexpr unsigned char kWideGap = 129;

// The line is everything after the last CR, so a CR (or NUL) in the data must
// never reach it; no control character is a character to show.
void put(GlyphWriter& out, unsigned char c) {
    if (c < 32) return;
    out.put(c);
}

std::string_view mainView() {
    return std::string_view(
        ds.chMainCode, static_cast<std::size_t>(std::clamp<std::int64_t>(ds.len1, 0, kMainCodeSize - 1)));
}

std::string_view displayView() {
    return std::string_view(
        ds.chMainCode2, static_cast<std::size_t>(std::clamp<std::int64_t>(ds.len11, 0, kMainCodeSize - 1)));
}

std::string_view addOnView() {
    return std::string_view(
        ds.chAddCode, static_cast<std::size_t>(std::clamp<std::int64_t>(ds.len22, 0, kAddCodeSize - 1)));
}

bool textFontIsBarFont() {
    return pstrView(ds.fontBelow) == pstrView(ds.barFont);
}

// The second digit set of the bar font (174..183) for a digit; other
// characters as they are.
unsigned char secondSet(char c) {
    const auto u = static_cast<unsigned char>(c);
    return isDigit(u) ? static_cast<unsigned char>(u + 126) : u;
}

void code128Line(GlyphWriter& out) {
    const bool barFont = textFontIsBarFont();
    for (char c : displayView()) {
        if (barFont && c == '(')
            c = '>';
        else if (barFont && c == ')')
            c = '<';
        put(out, static_cast<unsigned char>(c));
    }
}

// The display copy with its M&S check digit, which the copy keeps only while
// the line is written.
void msBelLine(GlyphWriter& out) {
    const std::int64_t len = std::clamp<std::int64_t>(ds.len11, 0, kMainCodeSize - 1);
    ds.len11 = len;
    MS_check2();
    put(out, kGap990);
    for (char c : displayView()) put(out, static_cast<unsigned char>(c));
    ds.len11 = len;
    ds.chMainCode2[len] = 0;
}

void msShoeLine(GlyphWriter& out) {
    const std::string_view shown = displayView();
    if (shown.empty()) return;
    const char last = shown.back();
    const int variation = ds.variation;
    unsigned char size = kGap990;
    const bool topBottom = variation >= MsShoeForm::kTopBottom;
    if (last == '1') size = topBottom ? 'T' : 'L';
    if (last == '2') size = topBottom ? 'B' : 'R';
    const bool outer = variation == MsShoeForm::kShoe || variation == MsShoeForm::kTopBottom;
    const bool inner = variation == MsShoeForm::kShoeInner || variation == MsShoeForm::kTopBottomInner;
    auto gaps = [&out](int n) {
        for (int k = 0; k < n; ++k) put(out, kGap990);
    };
    if (outer) put(out, size);
    gaps(3);
    if (inner) put(out, size);
    gaps(3);
    for (std::size_t i = 1; i <= 4 && i < shown.size(); ++i) put(out, secondSet(shown[i]));
    gaps(2);
    for (std::size_t i = 5; i + 2 < shown.size(); ++i) put(out, secondSet(shown[i]));
    gaps(4);
    if (inner) put(out, size);
    gaps(3);
    if (outer) put(out, size);
}

// ITF marks for the add-on digits: 244 + digit.
void itfMark(GlyphWriter& out, std::string_view addOn, std::size_t index) {
    if (index < addOn.size() && isDigit(static_cast<unsigned char>(addOn[index])))
        put(out, static_cast<unsigned char>(244 + (addOn[index] - '0')));
}

void itfLine(GlyphWriter& out) {
    const int variation = ds.variation1;
    if (ds.len1 > 0 && ds.background != 1) {
        // Outside the serial make mode the line shows the data as typed (without
        // a leading '0' the encoder added) and, when one was added, the check digit.
        const char check = mainView().empty() ? '0' : mainView().back();
        std::string typed(displayView());
        if (ds.nCheck == 0) typed += check;
        copyText(ds.chMainCode, typed);
        ds.len1 = static_cast<std::int64_t>(textOf(ds.chMainCode).size());
    }
    const std::string_view data = mainView();
    const std::string_view addOn = addOnView();
    if (variation == ItfVariation::kBearerBars) put(out, kWideGap);
    itfMark(out, addOn, 1);

    // Counted on the text as it is held: in serial mode len1 is the encoder's.
    const std::int64_t last =
        static_cast<std::int64_t>(data.size()) -
        ((variation == ItfVariation::kSpace || variation == ItfVariation::kCheck) ? 2 : 1);
    const bool plainGaps = !(ds.code == CodeType::kItfEthelAustin || variation == ItfVariation::kSpace ||
                             variation == ItfVariation::k3551 || variation == ItfVariation::k12551);
    for (std::int64_t i = 0; i <= last; ++i) {
        put(out, static_cast<unsigned char>(data[static_cast<std::size_t>(i)]));
        if (variation == ItfVariation::kIkea) {
            if (i == 2 || i == 5) put(out, '-');
            continue;
        }
        const bool group = i == 2 || i == 7 || i == 12;
        if (variation == ItfVariation::k12551) {
            if (i == 0 || group) put(out, kGap1320);
            continue;
        }
        if (plainGaps && i < last) put(out, kGap1320);
        if (ds.chSpace == 1 && group) {
            put(out, kGap1320);
            put(out, kGap1320);
        }
    }
    if (variation == ItfVariation::kSpace && !data.empty()) {
        put(out, ' ');
        put(out, static_cast<unsigned char>(data.back()));
    }
    // The third add-on character only when there is one.
    itfMark(out, addOn, 2);
}

void dataBarLine(GlyphWriter& out) {
    if (ds.variation1 >= DataBarVariation::kExpanded) {
        // Expanded: the element string as typed (a 13-digit cut would print a
        // wrong GTIN).
        for (char c : displayView()) put(out, static_cast<unsigned char>(c));
        return;
    }
    std::string linear(mainView().substr(0, mainView().find('|')));
    if (linear.size() < 13) linear.insert(0, 13 - linear.size(), '0');  // right-aligned GTIN
    linear.resize(13);
    copyText(ds.chMainCode, linear);
    copyText(ds.chMainCode2, linear);
    ds.len1 = 13;
    ds.len11 = 13;
    calcheck();
    for (char c : std::string_view("(01)")) put(out, static_cast<unsigned char>(c));
    for (char c : mainView().substr(0, 14)) put(out, static_cast<unsigned char>(c));
}

void generalLine(GlyphWriter& out) {
    const int code = ds.code;
    const int variation = ds.variation1;
    using C = CodeType;
    const bool starred = code == C::kCode39 && (variation == Code39Variation::kStarred ||
                                                variation == Code39Variation::kDutchPharmaceutical ||
                                                variation == Code39Variation::kPortuguesePharmaceutical);
    std::int64_t n = ds.len1;
    if (code == C::kRoyalMail && variation == PostalVariation::kKix)
        n += 1;  // its encoder lowered len1 by one
    n = std::clamp<std::int64_t>(n, 0, kMainCodeSize - 1);
    if (starred) put(out, '*');
    for (std::int64_t i = 0; i < n; ++i) {
        put(out, static_cast<unsigned char>(ds.chMainCode[i]));
        if (code == C::kMsi && variation == MsiVariation::kBelgian && i == 3) put(out, '-');
        if (code == C::kPlessey && variation == PlesseyVariation::kGroupedText && (i == 2 || i == 5))
            put(out, ' ');
    }
    if (code == C::kCode39 && variation == Code39Variation::kDutchPharmaceutical)
        put(out, static_cast<unsigned char>(ds.chMainCode[n]));
    if (starred) put(out, '*');
}

}  // namespace

int Humans1(GlyphWriter& out) {
    switch (ds.code) {
        case CodeType::kCode128:
        case CodeType::kGs1128:
            code128Line(out);
            break;
        case CodeType::kMsBel:
            msBelLine(out);
            break;
        case CodeType::kMsShoe:
            msShoeLine(out);
            break;
        case CodeType::kItf:
        case CodeType::kItfEthelAustin:
            itfLine(out);
            break;
        case CodeType::kDataBar:
            dataBarLine(out);
            break;
        case CodeType::kMsTopBottom:
            // M&S Top Bottom: its data text holds packed set-C bytes by now, so
            // the digits come from the display copy.
            for (char c : displayView()) put(out, static_cast<unsigned char>(c));
            break;
        default:
            generalLine(out);
            break;
    }
    return 0;
}

}  // namespace ludmark
