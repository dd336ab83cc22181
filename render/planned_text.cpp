#include "render/planned_text.h"

#include "render/eps_headers.h"
#include "render/glyph_drawing.h"
#include "render/outline_paths.h"
#include "render/placed_text.h"
#include "render/render_state.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"

namespace ludmark {

// The band of the text under the bars.  With a box or bearer bars the
// frame's lower line stands under the text, below the line offset; under a
// line above the text it stands over the text, its lower edge at the room
// the bars leave (half a point lower for an odd line width of bearer bars).
// The Littlewoods and Debenhams lines lie under the digits, at the foot.
TextBand textBand(const CodebarsFrame& fr) {
    TextBand band(fr.bars);
    const bool lineAbove = aboveHumansMode() == 1;
    const bool frameLine = frameLinesAcross();
    const double under = lineAbove ? 0.0 : fr.lineOffset;
    band.floor = fr.yOrigin + pageBottom();
    if (frameLine && !lineAbove)
        band.floor = std::max(band.floor, fr.yOrigin + fr.lineOffset + kTextClearance);
    const bool lineUnder = ds.code == CodeType::kEan13 && (ds.variation1 == Ean13Variation::kLittlewoods ||
                                                           ds.variation1 == Ean13Variation::kDebenhams);
    if (lineUnder) band.floor = std::max(band.floor, fr.yOrigin + under + 1.0);
    if (frameLine && lineAbove) {
        band.ceiling = fr.yOrigin + fr.T + std::max(0.0, ds.gBaseAdjust) - 0.5 - kTextClearance;
        // MS 7C's bearer bar stands a point further down.
        if (const std::optional<LineBand> line = lineAboveTextBand(textRoomUnderBars(fr.symbol, fr.ts)))
            band.ceiling = std::min(band.ceiling, fr.yOrigin + line->foot - kTextClearance);
    }
    return band;
}

// The band of a text line over the bars (the text above the code): above
// the bars' tops, under a header's ink and under the top line of a box or of
// bearer bars, which stand in the page's top.
TextBand textBandAbove(const CodebarsFrame& fr) {
    static const std::vector<BarSpan> kNoBars;
    TextBand band(kNoBars);
    double barsTop = -kUnbounded;
    for (const BarSpan& b : fr.bars) barsTop = std::max(barsTop, b.top);
    if (!fr.bars.empty()) band.floor = barsTop + kTextClearance;
    double top = frameTopLineFoot(fr).value_or(ds.Hei * kPointsPerMm + rs.gxyy + fr.yOrigin);
    if (fr.headerInk) top = std::min(top, fr.headerInk->minY);
    band.ceiling = top - kTextClearance;
    return band;
}

std::optional<double> bandShift(const TextBand& band, std::span<const platform::Bounds> inks) {
    double lo = -kUnbounded, hi = kUnbounded;
    for (const platform::Bounds& b : inks) {
        lo = std::max(lo, band.floor - b.minY);
        hi = std::min(hi, band.topOver(b.minX, b.maxX) - b.maxY);
    }
    if (lo > hi + 1e-9) return std::nullopt;
    return std::clamp(0.0, lo, std::max(lo, hi));
}

SizeState sizeState() {
    return {ds.gCtexsize, rs.gCtexsize2, rs.gCtexsizeX, rs.globHeight, rs.gSizeNow};
}
void setSizeState(const SizeState& k) {
    ds.gCtexsize = k.gCtexsize;
    rs.gCtexsize2 = k.gCtexsize2;
    rs.gCtexsizeX = k.gCtexsizeX;
    rs.globHeight = k.globHeight;
    rs.gSizeNow = k.gSizeNow;
}
void setSize(std::int32_t n) {
    rs.gSizeNow = n;
    SetDrawTxtSize(n);
}

PlannedCharacter planCharacter(unsigned char ch, std::int64_t x, std::int64_t y, Writer writer) {
    PlannedCharacter c;
    c.ch = ch;
    c.x = x;
    c.y = y;
    c.size = sizeState();
    c.writer = writer;
    c.bol = rs.bol;
    c.plan = writer == Writer::Text ? textCharacterPlan(ch, x, y, false) : characterPlan(ch, x, y);
    c.ink = characterPlanInk(c.plan);
    return c;
}

void movePlanned(PlannedCharacter& c, std::int64_t dx) {
    const double points = static_cast<double>(dx) / 100000.0;
    c.x += dx;
    c.plan.x += points;
    c.plan.ox += dx;
    if (c.ink) {
        c.ink->minX += points;
        c.ink->maxX += points;
    }
}

PlannedCharacter resized(const PlannedCharacter& c, std::int32_t n) {
    const SizeState keep = sizeState();
    setSizeState(c.size);
    setSize(std::max<std::int32_t>(1, n));
    rs.bol = c.bol;
    PlannedCharacter r = planCharacter(c.ch, c.x, c.y, c.writer);
    rs.bol = 0;
    setSizeState(keep);
    if (c.ink && r.ink)
        movePlanned(r, trunc64((c.ink->minX + c.ink->maxX - r.ink->minX - r.ink->maxX) / 2.0 * 100000.0));
    return r;
}

PlannedCharacter rescaled(const PlannedCharacter& c, double scale) {
    return resized(c, trunc32(c.size.gSizeNow * scale));
}

std::optional<double> bandShift(const TextBand& band, const std::vector<PlannedCharacter>& line) {
    double lo = -kUnbounded, hi = kUnbounded;
    for (const PlannedCharacter& c : line) {
        if (!c.ink) continue;
        lo = std::max(lo, band.floor - c.ink->minY);
        hi = std::min(hi, band.topOver(c.ink->minX, c.ink->maxX) - c.ink->maxY);
    }
    if (lo > hi + 1e-9) return std::nullopt;
    return std::clamp(0.0, lo, std::max(lo, hi));
}

namespace {

// Draws a character laid out, moved up by dy (1/100000 point), in the sizes
// it was laid out in; the placement log sees it where it stands.
void drawPlanned(PlannedCharacter& c, std::int64_t dy) {
    releaseType3Bars();
    setSizeState(c.size);
    if (rs.gLog) rs.gLog->push_back({c.ch, c.x, c.y + dy, c.size.gSizeNow});
    c.plan.y += static_cast<double>(dy) / 100000.0;
    c.plan.oy += dy;
    drawCharacterPlan(c.plan);
}

}  // namespace

void drawLine(std::vector<PlannedCharacter>& line, std::int64_t dy) {
    for (PlannedCharacter& c : line) drawPlanned(c, dy);
    if (!rs.textInk) return;
    const double up = static_cast<double>(dy) / 100000.0;
    for (const PlannedCharacter& c : line)
        if (c.ink) rs.textInk->push_back({c.ink->minX, c.ink->minY + up, c.ink->maxX, c.ink->maxY + up});
}

TextState textState(const CodebarsFrame& fr) {
    return {fr.Lb, fr.fontLiftApplied, fr.lastAdvance};
}
void setTextState(CodebarsFrame& fr, const TextState& t) {
    fr.Lb = t.Lb;
    fr.fontLiftApplied = t.fontLiftApplied;
    fr.lastAdvance = t.lastAdvance;
}

int shrinkSteps() {
    return ds.customTeSize != 0 ? 0 : kShrinkSteps;
}
double shrinkScale(int step) {
    return 1.0 - 0.05 * step;
}

}  // namespace ludmark
