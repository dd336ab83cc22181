#include "symbology/core/glyph_string.h"

#include <array>
#include <cmath>
#include <limits>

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

// Appends a copy of chNum[from, from + len); false when it would pass the
// row limit of the repeaters (nothing is then written).
bool copyRow(std::int64_t from, std::int64_t len) {
    if (len <= 0 || ds.cu_len + len > kRowLimit) return false;
    for (std::int64_t i = 0; i < len; ++i) glyphPut(ds.chNum[from + i]);
    return true;
}

// A copy of the first row (len bytes with its CR) that the drawing needs:
// bound by the buffer alone.  False (nothing written) when it does not fit.
bool copyFirstRow(std::int64_t len) {
    if (len <= 0 || ds.cu_len + len > static_cast<std::int64_t>(kGlyphCapacity)) return false;
    for (std::int64_t i = 0; i < len; ++i) glyphPut(ds.chNum[i]);
    return true;
}

unsigned char bwBar(int base) {
    return static_cast<unsigned char>(base + ds.BW);
}

// Index just after the first CR in chNum[0, cu_len), or -1 when there is none.
std::int64_t afterFirstCR() {
    for (std::int64_t i = 0; i < ds.cu_len; ++i)
        if (ds.chNum[i] == kCR) return i + 1;
    return -1;
}

// Shared by Vector2 and Vector4: the rows always pass the bar height, by
// less than one row, and at least one copy is made.
void repeatRows(std::int64_t unit, bool addOnRows) {
    const std::int64_t H = truncClamp(100000.0 * ds.Hei);
    const std::int64_t r = truncClamp(static_cast<double>(unit) * ds.Siz);
    glyphPut(kCR);
    std::int64_t from = 0;
    std::int64_t rows = 1;
    if (addOnRows) {
        // Row 1 carries the add-on digits as text; the add-on bars start in
        // row 2, which is the one repeated.
        const std::int64_t second = afterFirstCR();
        if (second > 0 && second < ds.cu_len) {
            from = second;
            rows = 2;
        }
    }
    const std::int64_t len = ds.cu_len - from;
    if (!copyRow(from, len)) return;
    ++rows;
    // rows * r is compared in double to stay clear of overflow.
    while (static_cast<double>(rows) * static_cast<double>(r) <= static_cast<double>(H) && copyRow(from, len))
        ++rows;
}

bool hasAddOn() {
    return ds.len2 == 2 || ds.len2 == 5;
}

enum class WideRatio { ThreeToOne, TwoAndHalf, TwoToOne, TwoPointTwo };

// The wide element of the two-width codes.  -1 ("auto") lets the
// magnification choose.  A ratio no setting gives (a damaged settings file)
// falls back to 2.5:1, the start value, rather than writing no wide elements
// at all, which would leave an unreadable symbol.
WideRatio wideRatio() {
    switch (ds.ratio) {
        case 3:
            return WideRatio::ThreeToOne;
        case 5:
            return WideRatio::TwoAndHalf;
        case 0:
            return WideRatio::TwoToOne;
        case 2:
            return WideRatio::TwoPointTwo;
        case -1:
            if (ds.Siz >= 100) return WideRatio::ThreeToOne;
            if (ds.Siz >= 75) return WideRatio::TwoAndHalf;
            if (ds.Siz >= 50) return WideRatio::TwoToOne;
            return WideRatio::TwoPointTwo;
        default:
            return WideRatio::TwoAndHalf;
    }
}

}  // namespace

bool glyphPut(unsigned char b) {
    if (ds.cu_len < 0 || ds.cu_len >= static_cast<std::int64_t>(kGlyphCapacity)) return false;
    ds.chNum[ds.cu_len++] = b;
    return true;
}

bool glyphAppend(std::string_view bytes) {
    for (char c : bytes)
        if (!glyphPut(static_cast<unsigned char>(c))) return false;
    return true;
}

std::int64_t glyphRoom() {
    const auto cap = static_cast<std::int64_t>(kGlyphCapacity);
    if (ds.cu_len < 0) return 0;
    return ds.cu_len >= cap ? 0 : cap - ds.cu_len;
}

std::int32_t charToWidth(std::int32_t glyph) {
    const unsigned b = static_cast<unsigned>(glyph) & 0xFFu;
    const std::int32_t w = kWidths[b];
    if (ds.code == CodeType::kLaetusPharmacode && ds.variation1 == LaetusVariation::kMini)
        return smallPharmaWidth(b, w);
    return w;
}

int Vector(std::int64_t unit) {
    const std::int64_t H = truncClamp(100000.0 * ds.Hei);
    const std::int64_t h = truncClamp(static_cast<double>(unit) * ds.Siz);
    std::int64_t count = truncClamp(2.0 * static_cast<double>(unit) * ds.Siz);
    const std::int64_t n = ds.cu_len < 0 ? 0 : ds.cu_len;

    // glastbar: first glyph of the last bar of the row (trailing quiet-zone
    // spaces skipped).  Anything that is not a space counts as bar here.
    std::int64_t i = n - 1;
    while (i >= 0 && charToWidth(ds.chNum[i]) < 0) --i;
    while (i > 0 && charToWidth(ds.chNum[i - 1]) > 0) --i;
    ds.glastbar = i < 0 ? 0 : i;

    glyphPut(kCR);
    // The drawing reads the bars from the second row, and ITF-6 ends its last
    // row without CR (its text row follows it): those copies are made whatever
    // the magnification, within the buffer rather than the repeaters' limit.
    // A large magnification (a row taller than half the bar height) or a long
    // row must still leave a whole symbol, never one bar of the text row.
    const int required = ds.code == CodeType::kItf6 ? 2 : 1;
    for (int copies = 0; copies < required; ++copies) {
        if (!copyFirstRow(n + 1)) break;
        count += h;
    }
    while (count <= H && ds.cu_len < kRowLimit) {
        if (!copyRow(0, n + 1)) break;  // a copy that would not fit is not made
        count += h;
    }
    if (ds.code == CodeType::kItf6 && ds.cu_len > 0) --ds.cu_len;
    return 0;
}

void Vector2(std::int64_t unit) {
    repeatRows(unit, hasAddOn() && ds.variation1 < kAddOnTextBelowFrom);
}

void Vector4(std::int64_t unit) {
    repeatRows(unit, hasAddOn());
}

void Vector3() {
    const std::int64_t mainLen = ds.cu_len;
    for (int k = 0; k < 4; ++k) glyphPut(';');
    std::int64_t digits = ds.len2;
    if (digits < 0) digits = 0;
    if (digits > static_cast<std::int64_t>(kAddCodeSize) - 1)
        digits = static_cast<std::int64_t>(kAddCodeSize) - 1;
    for (std::int64_t k = 0; k < digits; ++k) {
        // Nine modules from digit to digit: the digit itself and two spaces.
        if (k > 0) glyphAppend(";;");
        glyphPut(static_cast<unsigned char>(ds.chAddCode[k]));
    }
    glyphPut(ds.non_light == 1 ? '<' : ';');
    glyphPut(kCR);
    for (std::int64_t k = 0; k < mainLen; ++k) glyphPut(ds.chNum[k]);
}

int Maker(const unsigned char* pattern) {
    if (pattern == nullptr) return 0;
    const int count = pattern[0];
    const WideRatio wide = wideRatio();
    for (int pos = 1; pos <= count; ++pos) {
        const bool bar = (pos % 2) == 1;
        const unsigned char flag = pattern[pos];
        if (flag == '0') {
            glyphPut(bar ? bwBar(130) : 128);
            continue;
        }
        if (flag != '1') continue;
        switch (wide) {
            case WideRatio::ThreeToOne:
                if (bar) {
                    glyphPut(130);
                    glyphPut(130);
                    glyphPut(bwBar(130));
                } else {
                    glyphPut(128);
                    glyphPut(128);
                    glyphPut(128);
                }
                break;
            case WideRatio::TwoAndHalf:
                glyphPut(bar ? bwBar(140) : 129);
                break;
            case WideRatio::TwoToOne:
                if (bar) {
                    glyphPut(130);
                    glyphPut(bwBar(130));
                } else {
                    glyphPut(128);
                    glyphPut(128);
                }
                break;
            case WideRatio::TwoPointTwo:
                glyphPut(bar ? bwBar(150) : '}');
                break;
        }
    }
    return 0;
}

int Maker2(const unsigned char* pattern) {
    if (pattern == nullptr) return 0;
    const int count = pattern[0];
    const bool smallModule =
        isOneOf(ds.code, {CodeType::kCode128, CodeType::kGs1128, CodeType::kMsBel, CodeType::kMsShoe});
    for (int pos = 1; pos <= count; ++pos) {
        const bool bar = (pos % 2) == 1;
        const int digit = pattern[pos] - '0';
        if (digit < 1 || digit > 4) continue;
        if (smallModule) {  // 0.33 mm modules
            if (bar) {
                static constexpr int kBars[5] = {0, 190, 196, 202, 208};
                if (digit == 3 && ds.BW == 0)
                    glyphPut(254);
                else
                    glyphPut(bwBar(kBars[digit]));
            } else {
                static constexpr unsigned char kSpaces[5] = {0, ';', ';', '=', '?'};
                glyphPut(kSpaces[digit]);
                if (digit == 2) glyphPut(';');
            }
        } else {  // 1 mm modules: n module glyphs, the last one carries BW
            if (bar) {
                for (int k = 1; k < digit; ++k) glyphPut(184);
                glyphPut(bwBar(184));
            } else {
                static constexpr unsigned char kSpaces[5] = {0, '{', '|', '/', 255};
                glyphPut(kSpaces[digit]);
            }
        }
    }
    return 0;
}

int PadEnd(std::int32_t n) {
    for (std::int32_t k = 0; k < n; ++k) glyphPut(128);
    return 0;
}

}  // namespace ludmark
