#include "symbology/core/glyph_string.h"

#include <array>
#include <cmath>
#include <limits>
#include <memory>

#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"

namespace ludmark {

namespace {

constexpr unsigned char kCR = 13;
constexpr std::int32_t kNoBar = 111;  // width answered for bytes that are no bar or space

// Nominal widths of the bar font "LudmarkAB" in micrometres at 100 %.
constexpr std::array<std::int32_t, 256> makeWidthTable() {
    std::array<std::int32_t, 256> w{};
    for (auto& v : w) v = kNoBar;
    // Bars.
    w[130] = 1016;
    w[140] = 2540;
    w[150] = 2235;
    w[184] = 1000;
    w[190] = 330;
    w[238] = 330;
    w[196] = 660;
    w[202] = 990;
    w[254] = 990;
    w[208] = 1320;
    w[214] = 300;
    w[220] = 630;
    w[227] = 690;
    w[232] = 1020;
    w[20] = 1000;
    // Spaces.
    w[128] = -1016;
    w[' '] = -1016;
    w[129] = -2540;
    w['}'] = -2235;
    w[160] = -1000;
    w['{'] = -1000;
    w[161] = -2000;
    w['|'] = -2000;
    w[162] = -3000;
    w['/'] = -3000;
    w[163] = -4000;
    w[255] = -4000;
    w[';'] = -330;
    w[':'] = -660;
    w['='] = -990;
    w['?'] = -1320;
    w['.'] = -300;
    w[')'] = -300;
    w['*'] = -630;
    w['+'] = -690;
    w[','] = -1020;
    return w;
}
constexpr auto kWidths = makeWidthTable();

// The small pharmacode (code 17 variation 1) prints 0.35 mm modules.
constexpr std::int32_t smallPharmaWidth(unsigned b, std::int32_t normal) {
    switch (b) {
        case 190:
        case 238:
            return 350;
        case 196:
            return 650;
        case 202:
        case 254:
            return 1000;
        case ';':
            return -350;
        case ':':
            return -650;
        case '=':
            return -1000;
        default:
            return normal;
    }
}

// Truncates toward zero, clamped to the 64-bit range (a silly height or size
// must not become undefined behaviour).
std::int64_t truncClamp(double v) {
    if (std::isnan(v)) return 0;
    constexpr double lim = 9.0e18;
    if (v >= lim) return static_cast<std::int64_t>(lim);
    if (v <= -lim) return -static_cast<std::int64_t>(lim);
    return static_cast<std::int64_t>(v);
}

constexpr std::int64_t kRowLimit = static_cast<std::int64_t>(kGlyphRowLimit);

enum class WideRatio { ThreeToOne, TwoAndHalf, TwoToOne, TwoPointTwo };

// The wide element of the two-width codes.  -1 ("auto") lets the
// magnification choose.  A ratio no setting gives (a damaged settings file)
// falls back to 2.5:1, the start value, rather than writing no wide elements
// at all, which would leave an unreadable symbol.
WideRatio wideRatio(std::int32_t ratio, double Siz) {
    switch (ratio) {
        case 3:
            return WideRatio::ThreeToOne;
        case 5:
            return WideRatio::TwoAndHalf;
        case 0:
            return WideRatio::TwoToOne;
        case 2:
            return WideRatio::TwoPointTwo;
        case -1:
            if (Siz >= 100) return WideRatio::ThreeToOne;
            if (Siz >= 75) return WideRatio::TwoAndHalf;
            if (Siz >= 50) return WideRatio::TwoToOne;
            return WideRatio::TwoPointTwo;
        default:
            return WideRatio::TwoAndHalf;
    }
}

}  // namespace

GlyphDesign glyphDesignOf(const DesignState& d) {
    GlyphDesign g;
    g.code = d.code;
    g.variation1 = d.variation1;
    g.ratio = d.ratio;
    g.Siz = d.Siz;
    g.Hei = d.Hei;
    g.BW = d.BW;
    g.len2 = d.len2;
    g.chAddCode = d.chAddCode;
    g.non_light = d.non_light;
    return g;
}

std::int32_t glyphWidth(std::int32_t glyph, std::int32_t code, std::int32_t variation1) {
    const unsigned b = static_cast<unsigned>(glyph) & 0xFFu;
    const std::int32_t w = kWidths[b];
    if (code == CodeType::kLaetusPharmacode && variation1 == LaetusVariation::kMini)
        return smallPharmaWidth(b, w);
    return w;
}

// Appends a copy of chNum[from, from + len); false when it would pass the
// row limit of the repeaters (nothing is then written).
bool GlyphWriter::copyRow(std::int64_t from, std::int64_t len) {
    if (len <= 0 || sym_.cu_len + len > kRowLimit) return false;
    for (std::int64_t i = 0; i < len; ++i) put(sym_.chNum[from + i]);
    return true;
}

// A copy of the first row (len bytes with its CR) that the drawing needs:
// bound by the buffer alone.  False (nothing written) when it does not fit.
bool GlyphWriter::copyFirstRow(std::int64_t len) {
    if (len <= 0 || sym_.cu_len + len > static_cast<std::int64_t>(kGlyphCapacity)) return false;
    for (std::int64_t i = 0; i < len; ++i) put(sym_.chNum[i]);
    return true;
}

unsigned char GlyphWriter::bwBar(int base) const {
    return static_cast<unsigned char>(base + d_.BW);
}

// Index just after the first CR in chNum[0, cu_len), or -1 when there is none.
std::int64_t GlyphWriter::afterFirstCR() const {
    for (std::int64_t i = 0; i < sym_.cu_len; ++i)
        if (sym_.chNum[i] == kCR) return i + 1;
    return -1;
}

// Shared by vector2 and vector4: the rows always pass the bar height, by
// less than one row, and at least one copy is made.
void GlyphWriter::repeatRows(std::int64_t unit, bool addOnRows) {
    const std::int64_t H = truncClamp(100000.0 * d_.Hei);
    const std::int64_t r = truncClamp(static_cast<double>(unit) * d_.Siz);
    put(kCR);
    std::int64_t from = 0;
    std::int64_t rows = 1;
    if (addOnRows) {
        // Row 1 carries the add-on digits as text; the add-on bars start in
        // row 2, which is the one repeated.
        const std::int64_t second = afterFirstCR();
        if (second > 0 && second < sym_.cu_len) {
            from = second;
            rows = 2;
        }
    }
    const std::int64_t len = sym_.cu_len - from;
    if (!copyRow(from, len)) return;
    ++rows;
    // rows * r is compared in double to stay clear of overflow.
    while (static_cast<double>(rows) * static_cast<double>(r) <= static_cast<double>(H) && copyRow(from, len))
        ++rows;
}

bool GlyphWriter::hasAddOn() const {
    return d_.len2 == 2 || d_.len2 == 5;
}

bool GlyphWriter::append(std::string_view bytes) {
    for (char c : bytes)
        if (!put(static_cast<unsigned char>(c))) return false;
    return true;
}

std::int64_t GlyphWriter::room() const {
    const auto cap = static_cast<std::int64_t>(kGlyphCapacity);
    if (sym_.cu_len < 0) return 0;
    return sym_.cu_len >= cap ? 0 : cap - sym_.cu_len;
}

int GlyphWriter::Vector(std::int64_t unit) {
    const std::int64_t H = truncClamp(100000.0 * d_.Hei);
    const std::int64_t h = truncClamp(static_cast<double>(unit) * d_.Siz);
    std::int64_t count = truncClamp(2.0 * static_cast<double>(unit) * d_.Siz);
    const std::int64_t n = sym_.cu_len < 0 ? 0 : sym_.cu_len;

    // glastbar: first glyph of the last bar of the row (trailing quiet-zone
    // spaces skipped).  Anything that is not a space counts as bar here.
    std::int64_t i = n - 1;
    while (i >= 0 && width(sym_.chNum[i]) < 0) --i;
    while (i > 0 && width(sym_.chNum[i - 1]) > 0) --i;
    sym_.glastbar = i < 0 ? 0 : i;

    put(kCR);
    // The drawing reads the bars from the second row, and ITF-6 ends its last
    // row without CR (its text row follows it): those copies are made whatever
    // the magnification, within the buffer rather than the repeaters' limit.
    // A large magnification (a row taller than half the bar height) or a long
    // row must still leave a whole symbol, never one bar of the text row.
    const int required = d_.code == CodeType::kItf6 ? 2 : 1;
    for (int copies = 0; copies < required; ++copies) {
        if (!copyFirstRow(n + 1)) break;
        count += h;
    }
    while (count <= H && sym_.cu_len < kRowLimit) {
        if (!copyRow(0, n + 1)) break;  // a copy that would not fit is not made
        count += h;
    }
    if (d_.code == CodeType::kItf6 && sym_.cu_len > 0) --sym_.cu_len;
    return 0;
}

void GlyphWriter::Vector2(std::int64_t unit) {
    repeatRows(unit, hasAddOn() && d_.variation1 < kAddOnTextBelowFrom);
}

void GlyphWriter::Vector4(std::int64_t unit) {
    repeatRows(unit, hasAddOn());
}

void GlyphWriter::Vector3() {
    const std::int64_t mainLen = sym_.cu_len;
    for (int k = 0; k < 4; ++k) put(';');
    std::int64_t digits = d_.len2;
    if (digits < 0) digits = 0;
    if (digits > static_cast<std::int64_t>(kAddCodeSize) - 1)
        digits = static_cast<std::int64_t>(kAddCodeSize) - 1;
    for (std::int64_t k = 0; k < digits; ++k) {
        // Nine modules from digit to digit: the digit itself and two spaces.
        if (k > 0) append(";;");
        put(static_cast<unsigned char>((d_.chAddCode ? d_.chAddCode[k] : 0)));
    }
    put(d_.non_light == 1 ? '<' : ';');
    put(kCR);
    for (std::int64_t k = 0; k < mainLen; ++k) put(sym_.chNum[k]);
}

int GlyphWriter::Maker(const unsigned char* pattern) {
    if (pattern == nullptr) return 0;
    const int count = pattern[0];
    const WideRatio wide = wideRatio(d_.ratio, d_.Siz);
    for (int pos = 1; pos <= count; ++pos) {
        const bool bar = (pos % 2) == 1;
        const unsigned char flag = pattern[pos];
        if (flag == '0') {
            put(bar ? bwBar(130) : 128);
            continue;
        }
        if (flag != '1') continue;
        switch (wide) {
            case WideRatio::ThreeToOne:
                if (bar) {
                    put(130);
                    put(130);
                    put(bwBar(130));
                } else {
                    put(128);
                    put(128);
                    put(128);
                }
                break;
            case WideRatio::TwoAndHalf:
                put(bar ? bwBar(140) : 129);
                break;
            case WideRatio::TwoToOne:
                if (bar) {
                    put(130);
                    put(bwBar(130));
                } else {
                    put(128);
                    put(128);
                }
                break;
            case WideRatio::TwoPointTwo:
                put(bar ? bwBar(150) : '}');
                break;
        }
    }
    return 0;
}

int GlyphWriter::Maker2(const unsigned char* pattern) {
    if (pattern == nullptr) return 0;
    const int count = pattern[0];
    const bool smallModule =
        isOneOf(d_.code, {CodeType::kCode128, CodeType::kGs1128, CodeType::kMsBel, CodeType::kMsShoe});
    for (int pos = 1; pos <= count; ++pos) {
        const bool bar = (pos % 2) == 1;
        const int digit = pattern[pos] - '0';
        if (digit < 1 || digit > 4) continue;
        if (smallModule) {  // 0.33 mm modules
            if (bar) {
                static constexpr int kBars[5] = {0, 190, 196, 202, 208};
                if (digit == 3 && d_.BW == 0)
                    put(254);
                else
                    put(bwBar(kBars[digit]));
            } else {
                static constexpr unsigned char kSpaces[5] = {0, ';', ';', '=', '?'};
                put(kSpaces[digit]);
                if (digit == 2) put(';');
            }
        } else {  // 1 mm modules: n module glyphs, the last one carries BW
            if (bar) {
                for (int k = 1; k < digit; ++k) put(184);
                put(bwBar(184));
            } else {
                static constexpr unsigned char kSpaces[5] = {0, '{', '|', '/', 255};
                put(kSpaces[digit]);
            }
        }
    }
    return 0;
}

int GlyphWriter::PadEnd(std::int32_t n) {
    for (std::int32_t k = 0; k < n; ++k) put(128);
    return 0;
}

std::int32_t charToWidth(std::int32_t glyph) {
    return glyphWidth(glyph, ds.code, ds.variation1);
}

}  // namespace ludmark
