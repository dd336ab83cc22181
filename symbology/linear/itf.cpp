#include "symbology/linear/itf.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "shell/text_buffer.h"
#include "shell/toolbox.h"
#include "symbology/core/code_types.h"
#include "symbology/core/data_prep.h"
#include "symbology/core/design_state.h"
#include "symbology/core/encoders.h"
#include "symbology/core/glyph_string.h"
#include "symbology/linear/human_line.h"
#include "symbology/linear/linear_common.h"

namespace ludmark {

namespace {

constexpr std::int64_t kMainCap = static_cast<std::int64_t>(kMainCodeSize) - 1;
constexpr std::size_t kWorkSize = 255;  // the Next forms' copy of the text
constexpr unsigned char kQuiet = 160;   // 1 mm quiet-zone space
constexpr unsigned char kMargin = ')';  // 0.3 mm margin space
constexpr unsigned char kBearer = 140;  // vertical bearer bar
constexpr unsigned char kNarrowSpace = 128;

enum class Wide { TwoToOne, TwoPointTwo, ThreeToOne, TwoAndHalf };

// A ratio no setting gives (a damaged settings file) draws 2.5:1, the start
// value, rather than no wide elements at all (an unreadable symbol); -1
// ("auto") lets the magnification choose, as for the other two-width codes.
Wide wideRatio() {
    switch (ds.ratio) {
        case 0:
            return Wide::TwoToOne;
        case 2:
            return Wide::TwoPointTwo;
        case 3:
            return Wide::ThreeToOne;
        case 5:
            return Wide::TwoAndHalf;
        case -1:
            if (ds.Siz >= 100) return Wide::ThreeToOne;
            if (ds.Siz >= 75) return Wide::TwoAndHalf;
            if (ds.Siz >= 50) return Wide::TwoToOne;
            return Wide::TwoPointTwo;
        default:
            return Wide::TwoAndHalf;
    }
}

void put(GlyphWriter& out, unsigned char g) {
    out.put(g);
}
void putN(GlyphWriter& out, unsigned char g, int n) {
    for (int k = 0; k < n; ++k) out.put(g);
}
void narrowBar(GlyphWriter& out) {
    out.put(static_cast<unsigned char>(130 + ds.BW));
}

// Element k (1..5) of the character at pos: 'W', 'N', or 0 for no digit.
char elementOf(std::int32_t k, std::int64_t pos) {
    if (k < 1 || k > 5 || pos < 0 || pos >= kMainCap) return 0;
    const auto c = static_cast<unsigned char>(ds.chMainCode[pos]);
    if (!isDigit(c)) return 0;
    return kTwoOfFiveDigits[c - '0'][static_cast<std::size_t>(k - 1)];
}

void quietZone(GlyphWriter& out) {
    putN(out, kQuiet, ds.Hgauge != 0 ? 13 : 10);
    putN(out, kMargin, 3);
}

void startPattern(GlyphWriter& out) {
    narrowBar(out);
    put(out, kNarrowSpace);
    narrowBar(out);
    put(out, kNarrowSpace);
}

// The digit pairs: bars from the first digit, spaces from the second.
void digitPairs(GlyphWriter& out) {
    for (std::int64_t p = 0; p + 1 < ds.len1; p += 2) {
        for (std::int32_t k = 1; k <= 5; ++k) {
            chaM(out, k, p);
            chaS(out, k, p + 1);
        }
    }
}

// The texts as the build found them, put back when the data is refused.
struct SavedText {
    std::string main;
    std::int64_t len1;
    std::int64_t len11;

    SavedText() : main(textOf(ds.chMainCode)), len1(ds.len1), len11(ds.len11) {}
    void restore() const {
        copyText(ds.chMainCode, main);
        ds.len1 = len1;
        ds.len11 = len11;
    }
};

// The text to encode must be digits: a letter would silently drop its five
// bars or spaces and the symbol would read as other data.
bool encodableDigits(BuildResult& result, const SavedText& saved) {
    const std::int64_t n = std::clamp<std::int64_t>(ds.len1, 0, kMainCap);
    const bool digits = allDigits(std::string_view(ds.chMainCode, static_cast<std::size_t>(n)));
    if (n > 0 && n % 2 == 0 && digits) return true;
    saved.restore();
    // Digits left odd: the text had no room for the digit the build adds
    // (its check digit, or the zero in front of an odd count).
    if (n > 0 && digits) {
        result.tooLong = true;
        result.refuse(typeNameAsChosen("ITF") +
                      " data is too long: with what the build adds it takes more than " +
                      formatInt(kMainCap) + " digits.");
        return false;
    }
    result.refuse(digitsOnlyRefusal(typeNameAsChosen("ITF"),
                                    std::string_view(ds.chMainCode, static_cast<std::size_t>(n))));
    return false;
}

}  // namespace

int doWideRatioB(GlyphWriter& out) {
    switch (wideRatio()) {
        case Wide::TwoToOne:
            put(out, 130);
            narrowBar(out);
            break;
        case Wide::TwoPointTwo:
            put(out, static_cast<unsigned char>(150 + ds.BW));
            break;
        case Wide::ThreeToOne:
            put(out, 130);
            put(out, 130);
            narrowBar(out);
            break;
        case Wide::TwoAndHalf:
            put(out, static_cast<unsigned char>(140 + ds.BW));
            break;
    }
    return 0;
}

int doWideRatioS(GlyphWriter& out) {
    switch (wideRatio()) {
        case Wide::TwoToOne:
            putN(out, kNarrowSpace, 2);
            break;
        case Wide::TwoPointTwo:
            put(out, '}');
            break;
        case Wide::ThreeToOne:
            putN(out, kNarrowSpace, 3);
            break;
        case Wide::TwoAndHalf:
            put(out, 129);
            break;
    }
    return 0;
}

int chaM(GlyphWriter& out, std::int32_t k, std::int64_t pos) {
    const char e = elementOf(k, pos);
    if (e == 'W')
        doWideRatioB(out);
    else if (e == 'N')
        narrowBar(out);
    return 0;
}

int chaS(GlyphWriter& out, std::int32_t k, std::int64_t pos) {
    const char e = elementOf(k, pos);
    if (e == 'W')
        doWideRatioS(out);
    else if (e == 'N')
        put(out, kNarrowSpace);
    return 0;
}

int DoNextCode(char* text) {
    const std::int64_t len = std::clamp<std::int64_t>(ds.len1, 0, kMainCap - 1);
    std::memmove(text + 1, text, static_cast<std::size_t>(len));
    text[len + 1] = 0;
    const char first = text[0];
    const char* prefix = nullptr;
    switch (first) {
        case 'M':
            prefix = "23";
            break;
        case 'N':
            prefix = "24";
            break;
        case '1':
            prefix = "01";
            break;
        case '2':
            prefix = "02";
            break;
        case '9':
            prefix = "09";
            break;
        case '0':
            prefix = "00";
            break;
        case 'A':
            prefix = "11";
            break;
        case 'B':
            prefix = "12";
            break;
        case 'Z':
            prefix = "36";
            break;
        default:
            break;
    }
    if (prefix) {
        text[0] = prefix[0];
        text[1] = prefix[1];
    } else {
        text[1] = first;
    }
    ds.len1 = len + 1;
    ds.len11 += 1;
    return 0;
}

int Intwofive(GlyphWriter& out, BuildResult& result) {
    const std::int32_t v = ds.variation1;
    const SavedText saved;
    char work[kWorkSize] = {};
    if (v == ItfVariation::kNext || v == ItfVariation::kNext9) {
        if (ds.len1 > static_cast<std::int64_t>(kWorkSize) - 1) {
            result.tooLong = true;
            return result.refuse(typeNameAsChosen("ITF") + " takes at most " +
                                 formatInt(static_cast<std::int64_t>(kWorkSize) - 1) + " digits, not " +
                                 formatInt(ds.len1) + ".");
        }
        copyText(work, textOf(ds.chMainCode));
    }
    if (v == ItfVariation::kNext) DoNextCode(ds.chMainCode);
    if (v == ItfVariation::kNext9) {
        std::string nine = "9";
        nine += textOf(ds.chMainCode);
        copyText(ds.chMainCode, nine);
        ds.len1 += 1;
        ds.len11 += 1;
    }
    if ((v == ItfVariation::kAccessorize10 || v == ItfVariation::kAccessorize12) && ds.len1 < kMainCap - 3) {
        ds.chMainCode[ds.len1] = '0';
        ds.chMainCode[ds.len1 + 1] = 0;
        ds.len1 += 1;
        ds.len11 += 1;
    }
    if (ds.nCheck == 0) {
        Len();
        calcheck();
    } else {
        LenEven();
    }
    if (!encodableDigits(result, saved)) return 1;

    if (v == ItfVariation::kBearerBars) put(out, kBearer);
    quietZone(out);
    startPattern(out);
    digitPairs(out);
    doWideRatioB(out);
    put(out, kNarrowSpace);
    narrowBar(out);
    quietZone(out);
    if (v == ItfVariation::kBearerBars) put(out, kBearer);
    if (!rowFits(out, result, "ITF")) {
        saved.restore();
        return 1;
    }
    out.Vector(out.design().code == CodeType::kItfEthelAustin ? 3527 : 7055);

    if (v == ItfVariation::kNext) {
        copyText(ds.chMainCode, textOf(work));
        ds.len1 -= 1;
        ds.len11 -= 1;
    }
    if (v == ItfVariation::kAccessorize10 && ds.len1 >= 3) {
        ds.chMainCode[ds.len1 - 3] = 0;
        ds.len1 -= 2;
        ds.len11 -= 1;
    }
    // The forms that add a character to the encoded text (Accessorize12,
    // Next 9) leave the shown text as typed: its length must not claim the
    // terminator, or the line would lose the check digit after it.
    ds.len11 = std::min<std::int64_t>(ds.len11, static_cast<std::int64_t>(textOf(ds.chMainCode2).size()));
    if (ds.human == 1) Humans1(out);
    return 0;
}

int ITF6(GlyphWriter& out, BuildResult& result) {
    const SavedText saved;
    LenEven();
    if (!encodableDigits(result, saved)) return 1;
    std::string header(textOf(ds.chMainCode).substr(0, 6));
    copyText(ds.chHeadCode, header);
    ds.len3 = static_cast<std::int64_t>(header.size());

    putN(out, kQuiet, 2);
    startPattern(out);
    digitPairs(out);
    // The stop bar is 2.5:1 whatever the ratio setting.
    put(out, static_cast<unsigned char>(140 + ds.BW));
    put(out, kNarrowSpace);
    narrowBar(out);
    putN(out, kQuiet, 2);
    out.Vector(1763);
    if (ds.human == 1) Humans1(out);
    return 0;
}

}  // namespace ludmark
