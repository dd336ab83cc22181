/*
 * Fills the frame that the text writers share from one call's parameters and the design's global
 * state, and answers their common questions about frame lines, text size and the glyph row. Most
 * of these functions read the global design on each call, so the answers follow it if it changes
 * after the frame was made.
 */
#include "render/text_frame.h"

#include <algorithm>
#include <string>

#include "render/render_state.h"
#include "render/symbol_widths.h"
#include "shell/text_buffer.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"
#include "symbology/core/glyph_string.h"

namespace ludmark {

CodebarsFrame makeCodebarsFrame(const GlyphSymbol& symbol, std::int32_t ts, std::int32_t textOrigin,
                                std::int32_t xOrigin, std::int32_t item, std::int32_t yOrigin, double top,
                                double right, double lineOffset) {
    // The frame keeps a reference to the symbol, which must outlive it.
    CodebarsFrame fr{symbol};
    fr.ts = ts;
    fr.textOrigin = textOrigin;
    fr.xOrigin = xOrigin;
    fr.item = item;
    fr.yOrigin = yOrigin;
    fr.top = top;
    fr.right = right;
    fr.lineOffset = lineOffset;
    fr.s = ds.Siz / 100.0;
    fr.f = codeWidthFactor(ds.code);
    const std::string below = fontName(ds.fontBelow);
    fr.barFont = below == "LudmarkAB" || below == "LUDmark";
    fr.ocrb = below == "OCRB";
    fr.T = ts;
    return fr;
}

std::int64_t characterShift(const CodebarsFrame& fr) {
    // Origin 10, line offset 2.5 and no extra margin give 1350000.
    return trunc64((fr.xOrigin + fr.lineOffset + ds.extraMargin + 1.0) * 100000.0);
}

void applyFontLift(CodebarsFrame& fr) {
    // The flag keeps a second call from lifting the line twice; a text size of 12 adds 2, not 2.4.
    if (fr.barFont || fr.fontLiftApplied) return;
    fr.Lb += trunc64(0.2 * fr.ts);
    fr.fontLiftApplied = true;
}

bool frameLinesAcross() {
    // End bars still count as lines across when para is 1.
    return ds.line != 0.0 && !(ds.end_bars == 1 && ds.para != 1);
}

FrameLine frameLine(double line) {
    FrameLine l;
    // A line of 3 gives 1, and one of 0.8 gives 0.
    l.h = static_cast<double>(static_cast<std::int64_t>(line > 1 ? line / 2 : line));
    l.d = ds.code == CodeType::kMs7 && ds.variation1 == Ms7Variation::k7C ? 1.0 : 0.0;
    l.i = static_cast<double>(cutMarksInsetOf(ds));
    l.v = static_cast<std::int32_t>(line);
    return l;
}

std::optional<double> frameTopLineFoot(const CodebarsFrame& fr) {
    if (!frameLinesAcross()) return std::nullopt;
    const bool box = ds.para == 0 && ds.end_bars == 0;
    const double inset = box ? static_cast<double>(cutMarksInsetOf(ds)) : 0.0;
    const double pageTop = isMatrixCode(ds.code) ? rs.gCodeHeightBox : ds.Hei * kPointsPerMm + rs.gxyy;
    // The thicker of the two line widths decides how far down the foot lies.
    return pageTop + fr.yOrigin - (inset + std::max(ds.line, ds.gline));
}

bool textSizeSetByHand() {
    return ds.customTeSize != 0 && ds.customTeSize != ds.typeTextSize;
}

std::int64_t glyphEnd(const GlyphSymbol& symbol) {
    return static_cast<std::int64_t>(symbol.glyphs().size());
}

std::int64_t textRowStart(const GlyphSymbol& symbol) {
    const std::int64_t end = glyphEnd(symbol);
    // Without a row end the whole string is the text row; a row end in last place leaves it empty.
    std::int64_t start = 0;
    for (std::int64_t i = 0; i < end; ++i)
        if (symbol.chNum[i] == kRowEnd) start = i + 1;
    return start;
}

double spaceAdvance(unsigned char g) {
    double w = -static_cast<double>(charToWidth(g));
    // Widths of -2540 and -500 give 1270 and 500; a glyph that is no space comes out negative.
    if (w == 2540.0 || w == 1016.0) w /= 2.0;
    return w;
}

std::string fontName(const unsigned char* p) {
    return std::string(pstrView({p, kTextSize}));
}

}  // namespace ludmark
