#include "render/colour_ops.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "platform/fonts.h"
#include "render/block_drawing.h"
#include "render/font_text.h"
#include "render/glyph_drawing.h"
#include "render/ink_tracker.h"
#include "render/render_state.h"
#include "render/sink.h"
#include "shell/text_buffer.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"
#include "symbology/core/export_kinds.h"
#include "symbology/core/glyph_string.h"

namespace ludmark {

namespace {

constexpr unsigned char kCR = 13;

std::string_view spotName() {
    // The length byte is read unsigned: a name of 128 bytes or more must not
    // turn into a negative count.
    return pstrView(ds.customCol);
}

// A name inside a comment line: a line end in it would start a line of
// program text, so control bytes become '-'.
std::string commentText(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 32) c = '-';
    return out;
}

std::string postScriptNameOf(std::string_view family) {
    unsigned char name[kTextSize] = {};
    unsigned char out[kTextSize] = {};
    pstrSet(name, family);
    pstrSet(out, family);  // unknown fonts keep the name they were asked by
    GetPrinterFontName(name, out, 0);
    return std::string(pstrView(out));
}

}  // namespace

bool spotNameHasPlate() {
    // As the prologs' _spotok reads the name: "None" would expose no plate,
    // "All" every one, and an empty name none; they paint in process values.
    const std::string_view name = spotName();
    return !name.empty() && name != "All" && name != "None";
}

bool isPdf() {
    return ds.ill == VectorDialect::kPdf;
}
bool isType3() {
    return ds.ill == VectorDialect::kType3;
}

std::string colourValue(std::int32_t percent) {
    if (percent <= 0) return "0 ";
    if (percent >= 100) return "1 ";
    std::string s = ".";
    if (percent < 10) s += '0';
    s += formatInt(percent);
    s += ' ';
    return s;
}

std::string psEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 4);
    for (char c : text) {
        if (c == '(' || c == ')' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

int doColour(std::int32_t mode) {
    if (isType3()) return 0;
    std::string s;
    if (mode == 0 && !isPdf()) {
        if (ds.ill >= VectorDialect::kIllustrator88) s += "0 A\r";
        s += "u\r";
        if (ds.ill >= VectorDialect::kIllustrator88) s += "0 O 0 R\r";
    } else if (mode == 1) {
        s += "%%DocumentCustomColors: (";
        s += commentText(spotName());
        s += ")\r%%CMYKCustomColor: ";
    }
    s += colourValue(ds.cyan2);
    s += colourValue(ds.magenta2);
    s += colourValue(ds.yellow2);
    s += colourValue(ds.black2);
    // "ILYT" (25) takes the process operators: its reader has no custom colours.
    const bool process = ds.customColour == 0 || ds.ill == VectorDialect::kIllustrator1 || isPdf() ||
                         ds.ill < VectorDialect::kIllustrator88;
    if (mode == 1) {
        s += "(";
        s += commentText(spotName());
        s += ")\r";
    } else if (mode == 2) {
        s += process ? std::string("K\r") : "(" + psEscape(spotName()) + ") 0 X\r";
    } else {
        s += process ? std::string("k\r") : "(" + psEscape(spotName()) + ") 0 x\r";
    }
    if (InkTracker* ink = rs.ink; ink && mode != 1) {
        // A process colour of no ink is white; a custom colour inks its plate.
        const bool white = process && ds.cyan2 <= 0 && ds.magenta2 <= 0 && ds.yellow2 <= 0 && ds.black2 <= 0;
        if (mode == 2)
            ink->setStrokeWhite(white);
        else
            ink->setFillWhite(white);
        if (mode == 0) {
            ink->setLineCap(0);
            ink->setLineJoin(0);
            ink->setLineWidth(isPdf() ? 0.057 : 1.0);
            ink->setMiterLimit(4.0);
            if (!isPdf()) ink->setStrokeWhite(false);  // "0 G"
        }
    }
    if (mode == 0) {
        if (isPdf()) {
            s += "0 J 0 j 0.057 w 4 M []0 d\r";
        } else {
            s += "0 G\r0 i 0 J 0 j\r1 w 4 M []0 d\r";
            if (ds.ill <= VectorDialect::kIllustrator88)
                s += "%%Note:\r";
            else if (ds.ill == VectorDialect::kIllustrator3 || ds.ill == VectorDialect::kIllustrator5)
                s += "%AI3_Note:\r0 D\r";
        }
    }
    emit(s);
    return 0;
}

int includeFont(const unsigned char* font, std::int32_t flag) {
    std::string s = "%%IncludeFont: ";
    s += postScriptNameOf(pstrView({font, kTextSize}));
    s += "\r";
    if (flag == 1) s += "[\rTE\r";
    emit(s);
    return 0;
}

int includeFontEncoding(const unsigned char* font) {
    const std::string p = postScriptNameOf(pstrView({font, kTextSize}));
    const bool ai3 = ds.ill > VectorDialect::kTextSplit;
    std::string s = "%";
    s += ai3 ? "AI3_" : "%";
    s += "BeginEncoding: _" + p + " " + p + "\r[";
    if (ds.ill < VectorDialect::kTextSplit) s += "\r]";
    s += "/_" + p + "/" + p + " ";
    if (ds.ill == VectorDialect::kIllustrator88)
        s += "0 ";
    else if (ai3)
        s += "0 0 1 T";
    s += "Z\r%";
    s += ai3 ? "AI3_" : "%";
    s += "EndEncoding\r";
    emit(s);
    return 0;
}

int fontDefinitions() {
    unsigned char helvetica[kTextSize] = {};
    unsigned char times[kTextSize] = {};
    pstrSet(helvetica, "Helvetica");
    pstrSet(times, "Times");
    const bool halfords = ds.code == CodeType::kEan13 && ds.variation1 == Ean13Variation::kHalfords;
    const bool textAbove = ds.code == CodeType::kEan13 && ds.variation1 == Ean13Variation::kTextAbove;
    if (ds.ill > VectorDialect::kTextSplit) {
        if (halfords) includeFont(helvetica, 1);
        if (textAbove) includeFont(times, 1);
    }
    if (halfords) includeFontEncoding(helvetica);
    if (textAbove) includeFontEncoding(times);
    return 0;
}

void GetPrinterFontName(const unsigned char* name, unsigned char* out, std::int32_t) {
    if (!name || !out) return;
    if (auto ps = platform::fonts().postScriptName(pstrView({name, kTextSize})))
        pstrSet({out, kTextSize}, *ps);
}

std::int32_t MeasureTextInEPS(const char* text, std::int32_t n, const unsigned char* font, double size) {
    std::string copy =
        text && n > 0 ? std::string(text, static_cast<std::size_t>(std::min(n, 255))) : std::string();
    copy = copy.substr(0, copy.find('\0'));
    const std::string fontName(font ? pstrView({font, kTextSize}) : std::string_view());
    const double w = getStringWidthEps(copy.c_str(), fontName.c_str(), 720);
    return static_cast<std::int32_t>(1.35 * (w / 254.0) * (1000.0 * size));
}

namespace {

// The width of the widest CR-ended row of a DataBar glyph string: a composite
// component and its linear symbol differ in width (DataBar Expanded is wider
// than its component, DataBar narrower), and the box must hold the wider.
// What follows the last CR is the text row, not a bar row.
double widestModuleRow(const GlyphSymbol& symbol, std::int64_t n) {
    double widest = 0.0;
    double row = 0.0;
    for (std::int64_t i = 0; i < n; ++i) {
        if (symbol.chNum[i] == kCR) {
            widest = std::max(widest, row);
            row = 0.0;
            continue;
        }
        const std::int32_t w = charToWidth(symbol.chNum[i]);
        row += w < 0 ? -w : w;
    }
    return widest;
}

}  // namespace

double dataBarTrailingLight() {
    if (codeType(ds.code).shape != SymbolShape::kDataBar || ds.variation1 != DataBarVariation::kLimited)
        return 0.0;
    // DataBar Limited ends on its right guard's bar, whose guard closes with a
    // space of five modules (ISO/IEC 24724:2011, 79 modules in all; its left
    // guard opens with its own space): without it a box's line or whatever
    // stands beside the page touches the last bar and a reader finds no guard.
    // The rows are written one glyph a module, ';' the light one.
    constexpr int kGuardSpaceModules = 5;
    return kGuardSpaceModules * std::abs(charToWidth(static_cast<unsigned char>(';')));
}

double GetCodeWidth(const GlyphSymbol& symbol) {
    const auto n = static_cast<std::int64_t>(symbol.glyphs().size());
    if (isMatrixCode(ds.code)) {
        double sum = 2000.0;
        for (std::int64_t i = 0; i < n && symbol.chNum[i] != kCR; ++i) sum += 1000.0;
        return sum;
    }
    const SymbolShape shape = codeType(ds.code).shape;
    if (shape == SymbolShape::kDataBar) return widestModuleRow(symbol, n) + dataBarTrailingLight();
    if (shape == SymbolShape::kSmallEan) {
        // A small EAN is as wide as the bar row its glyphs stand for.
        double sum = 330.0;
        for (const char g : smallEanBarRow(symbol)) {
            const std::int32_t w = charToWidth(static_cast<unsigned char>(g));
            if (static_cast<unsigned char>(g) != kCR) sum += w < 0 ? -w : w;
        }
        return sum;
    }
    const bool stacked = shape == SymbolShape::kStackedRows;
    std::int64_t i = 0;
    if (stacked) {
        i = 1;
    } else {
        while (i < n && symbol.chNum[i] != kCR) ++i;
        ++i;  // the byte after the first CR
    }
    double sum = 0.0;
    for (; i < n && symbol.chNum[i] != kCR; ++i) {
        const std::int32_t w = charToWidth(symbol.chNum[i]);
        sum += w < 0 ? -w : w;
    }
    if (!isOneOf(ds.code, {CodeType::kItf, CodeType::kDun16})) sum += 330.0;
    sum += 2 * pdf417LineMargin();
    // Codablock F halves its glyph row below rather than by the factor.
    double f = stacked ? 1.0 : codeWidthFactor(ds.code);
    if (ds.code == CodeType::kLaetusPharmacode && ds.variation1 == LaetusVariation::kMini) f = 1.5;
    double result = static_cast<double>(static_cast<std::int64_t>(sum * f));
    if (stacked) result = static_cast<double>(static_cast<std::int64_t>(result) / 2) + 2640.0 * f;
    return result;
}

char* trim32(char* text, std::size_t capacity) {
    if (!text || capacity == 0) return text;
    std::int64_t end = ds.len1 < 0 ? 0 : ds.len1;
    if (end > static_cast<std::int64_t>(capacity) - 1) end = static_cast<std::int64_t>(capacity) - 1;
    text[end] = '\0';
    for (std::int64_t i = 0; i < end && text[i] != '\0'; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 32 || c > 127) text[i] = '-';
    }
    return text;
}

}  // namespace ludmark
