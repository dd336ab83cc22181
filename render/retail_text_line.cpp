#include "render/retail_text_line.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <vector>

#include "render/builtin_outlines.h"
#include "render/glyph_drawing.h"
#include "render/hand_size_check.h"
#include "render/placed_text.h"
#include "render/planned_text.h"
#include "render/render_state.h"
#include "shell/utilities.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"
#include "symbology/core/glyph_string.h"

namespace ludmark {

namespace {

std::int32_t upcCheckShift(char check) {
    switch (check) {
        case '1':
            return 116000;
        case '2':
        case '8':
            return 10000;
        case '4':
            return 14000;
        case '6':
            return -2000;
        default:
            return 0;
    }
}

std::int32_t heavyDigits(std::int32_t k) {
    if (ds.code != CodeType::kEan13) return 0;
    const std::int32_t v = ds.variation1;
    if (v == Ean13Variation::kCoty6Two && k >= 7 && k <= 12) return 1;
    if (v == Ean13Variation::kCoty5 && k >= 8 && k <= 12) return 1;
    if (v == Ean13Variation::kCoty6 && k >= 8 && k <= 13) return 1;
    return 0;
}

bool drawnInPerCharacterLine(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 174 && c <= 183) || c == '%' || c == '&' || c == '\'' ||
           c == '(' || (c >= 65 && c <= 96) || c == '>' || c == '<' || c == '-';
}

// Notes the middle of the cell from `from` to `to` (micrometres, the
// characters' shift added, `shift` 1/100000 point) of the line's last
// character, or none where the layout moves it out of its cell.
void noteCellMiddle(std::vector<std::optional<double>>& cells, std::size_t count, bool outOfCell, double from,
                    double to, std::int64_t shift) {
    cells.resize(count);
    if (!outOfCell)
        cells.back() =
            static_cast<double>(toUnits(from) + shift) / 100000.0 + (to - from) * kPointsPerMicrometre / 2.0;
}

// The per-character line laid out, every character planned where its
// writer would draw it.  inCells: every character advances by the bar
// font's cell (the seven modules of a digit), not by a font's own wider
// advance (OCR-A's), so that each stays under its own bars; cellMiddles,
// when given, then takes the middle of each character's cell, points (none
// where the layout moves it out of its cell: UPC's outer digits, EAN-13's
// small first digit, a hyphen).
std::vector<PlannedCharacter> layOutPerCharacterLine(
    CodebarsFrame& fr, bool inCells, std::vector<std::optional<double>>* cellMiddles = nullptr) {
    const double s = fr.s;
    const std::int32_t c = ds.code;
    const std::int32_t v = ds.variation1;
    const bool custom = ds.customTeSize != 0 && ds.strip_extra == 0;
    const std::int32_t baseSize = custom ? ds.customTeSize * 10 : trunc32(std::ceil(100.0 * s));
    std::int32_t n = baseSize;
    const bool ean13 = c == CodeType::kEan13;
    const bool upcA = c == CodeType::kUpcA;
    const bool gap = upcA && v == UpcAVariation::kGap;
    const bool ndcGrouped = upcA && v >= UpcAVariation::kNdc532 && v <= UpcAVariation::kNdc55;
    const bool philipMorris = ean13 && v == Ean13Variation::kPhilipMorris;
    const bool sixAndSeven = c == CodeType::kMc || (ean13 && v == Ean13Variation::kPeacocks);
    if (gap) n = trunc32(std::ceil(80.0 * s));
    if (philipMorris) n = trunc32(std::ceil(70.0 * s));
    setSize(n);
    if (custom && (codeType(c).addOnDigits || c == CodeType::kEan8)) rs.gCtexsize2 = s;
    // GAP's text-font digits step by their own share of the cell, at every
    // magnification (a fixed step piled them up from 160 %).
    if (gap) rs.gCtexsize2 = 0.825 * s;

    applyFontLift(fr);
    double Lb = fr.Lb;
    if (philipMorris) Lb += trunc64(0.3 * fr.ts);
    if (sixAndSeven) setSize(trunc32(90.0 * s));
    const double A = static_cast<double>(trunc64(2310.0 * rs.gCtexsizeX));

    // Under a line above the text, the box's or bearer's lower bar stands
    // over the digits: they keep to the foot of the item, as the plain text
    // line does, not lifted into that bar.
    const double under = aboveHumansMode() != 1 ? fr.lineOffset : 0.0;
    const std::int64_t y = trunc64((fr.baseLift + under + Lb + fr.yOrigin) * 100000.0);
    double x = sixAndSeven ? A + 990.0 * rs.gCtexsizeX : 0.0;
    const std::int64_t shift = characterShift(fr);
    const bool spaceAtFontScale = fr.barFont || optionKeyDown() != 0;

    std::vector<PlannedCharacter> line;
    line.reserve(24);
    const std::int64_t end = glyphEnd(fr.symbol);
    std::int32_t k = 0;
    for (std::int64_t i = textRowStart(fr.symbol); i < end; ++i) {
        const auto ch = static_cast<unsigned char>(fr.symbol.chNum[i]);
        if (ch == kRowEnd || ch == 0) break;
        if (!drawnInPerCharacterLine(ch)) {
            if (charToWidth(ch) < 0)
                x += spaceAdvance(ch) * (spaceAtFontScale ? rs.gCtexsizeX : rs.gCtexsize2);
            continue;  // neither drawn nor a space: passed over
        }
        ++k;
        std::int64_t xp = toUnits(x);
        if (ch == '-' && !ndcGrouped) xp += trunc64(0.15 * fr.ts * 100000.0);
        bool restore = false;
        if (ean13 && ds.smallFirstChar == 1 && k == 1) {
            setSize(trunc32(70.0 * s));
            xp += trunc64(3.239595058 * s * 100000.0);
            restore = true;
        }
        if (ean13 && v != Ean13Variation::kPeacocks && k >= 2 && k <= 7)
            xp += trunc64(s * (fr.barFont ? 140000.0 : 100000.0));
        if (upcA && !gap) {
            const bool small = k == 1 || (k == 12 && !ndcGrouped) ||
                               (k == 14 && (v == UpcAVariation::kNdc532 || v == UpcAVariation::kNdc442)) ||
                               (k == 13 && v == UpcAVariation::kNdc55);
            if (k == 1 && v >= UpcAVariation::kNdc532 && v <= UpcAVariation::kNdc55Alt)
                line.push_back(planCharacter(v == UpcAVariation::kNdc55Alt ? '^' : 'N', xp + shift,
                                             y + trunc64(0.7 * fr.ts * 100000.0), Writer::Glyph));
            if (small) setSize(trunc32(80.0 * s));
            if (k == 1) xp += trunc64(1.4 * s * 100000.0);
            if (k == 12 && !ndcGrouped) {
                if (ds.chAddCode[0] != 0)
                    xp += trunc64(1.4 * s * 100000.0);
                else
                    xp += trunc64((421000.0 + upcCheckShift(ds.chMainCode[12])) * s);
            }
            if (k == 13 && v == UpcAVariation::kNdc55) xp += trunc64(431000.0 * s);
            if (k == 1 || k == 12) restore = true;
        }
        rs.bol = heavyDigits(k);
        line.push_back(planCharacter(ch, xp + shift, y, Writer::Glyph));
        rs.bol = 0;
        fr.lastAdvance = line.back().plan.advance;
        if (restore) {
            // The UPC-A small digits return to the plain size; the small first
            // EAN-13 digit to the size of the line.
            setSize(upcA ? trunc32(100.0 * s) : baseSize);
        }
        [[maybe_unused]] const double from = x;
        if (fr.lastAdvance != 0 && (!inCells || ch == 'M'))  // the wide M's cell is its own
            x += fr.lastAdvance * rs.gCtexsizeX;
        else if (!fr.barFont)
            x += 2310.0 * rs.gCtexsize2;
        else
            x += A;
        // EAN-13's second to seventh digits are moved a point (the bar
        // font's 1.4) into their cells, which start where their modules do.
        if (cellMiddles) [[unlikely]]
            noteCellMiddle(*cellMiddles, line.size(),
                           ch == '-' || restore || (upcA && v == UpcAVariation::kNdc55 && k == 13), from, x,
                           shift);
    }
    return line;
}

// The light-margin marks of a retail line ("<" and ">" in the quiet zones)
// stand on the digits' baseline, each in its quiet zone: a digit of a font
// wider than the bar font's that would touch one moves the mark out, away
// from the digits, as far as the two must stand apart.  At a text size set
// by hand a mark is held as the characters are (`ofSideLines`): it stands
// half a point inside a box's or end bars' side lines, moved in off them
// (the lines stand at the quiet zone's edge, where the mark's tip points);
// one that the digits then push back onto a line finds no place at that
// size.
void keepMarksClear(std::vector<PlannedCharacter>& line, bool ofSideLines) {
    const auto move = [](PlannedCharacter& mark, double need) {
        const std::int64_t units = trunc64(std::ceil(std::abs(need) * 100000.0)) * (need < 0.0 ? -1 : 1);
        const double points = static_cast<double>(units) / 100000.0;
        mark.x += units;
        mark.plan.x += points;
        mark.plan.ox += units;
        mark.ink->minX += points;
        mark.ink->maxX += points;
    };
    // How far a mark must move right (positive) or left to stand a text
    // clearance inside the side lines.
    const auto offLines = [&](const platform::Bounds& m) {
        if (!ofSideLines || !rs.sideLinesInner) return 0.0;
        constexpr double kSlack = 1e-9;
        const double left = rs.sideLinesInner->first + kTextClearance - m.minX;
        const double right = rs.sideLinesInner->second - kTextClearance - m.maxX;
        if (left > kSlack) return left;
        if (right < -kSlack) return right;
        return 0.0;
    };
    for (PlannedCharacter& mark : line) {
        if ((mark.ch != '<' && mark.ch != '>') || !mark.ink) continue;
        if (const double need = offLines(*mark.ink); need != 0.0) move(mark, need);
        for (const PlannedCharacter& c : line) {
            if (&c == &mark || !c.ink || c.ch == '<' || c.ch == '>') continue;
            const platform::Bounds& a = *c.ink;
            const platform::Bounds& m = *mark.ink;
            if (a.maxY + kTextClearance <= m.minY || m.maxY + kTextClearance <= a.minY) continue;
            const bool right = m.minX + m.maxX > a.minX + a.maxX;
            const double need = right ? a.maxX + kTextClearance - m.minX : m.maxX + kTextClearance - a.minX;
            if (need <= 0.0) continue;
            move(mark, right ? need : -need);
        }
        if (offLines(*mark.ink) != 0.0) noteHandSizeFault(HandSizeFault::kOnMarks);
    }
}

// Glyphs that a bar reaching down beside them (a guard bar of a retail
// symbol) would touch, with the line moved up by dy, move sideways off it,
// where the room to the next glyph allows.
void moveOffBars(std::vector<PlannedCharacter>& line, const TextBand& band, double dy) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        PlannedCharacter& c = line[i];
        if (!c.ink) continue;
        for (const BarSpan& bar : *band.bars) {
            const platform::Bounds& ink = *c.ink;
            if (bar.bottom - band.barClear >= ink.maxY + dy) continue;  // over the glyph
            if (bar.left >= ink.maxX + kTextClearance || bar.right <= ink.minX - kTextClearance) continue;
            const bool barRight = bar.left + bar.right > ink.minX + ink.maxX;
            const double need =
                barRight ? bar.left - kTextClearance - ink.maxX : bar.right + kTextClearance - ink.minX;
            if (std::abs(need) > 0.4 * ink.width()) continue;  // a glyph under the bars: no move clears it
            // The neighbours keep as far apart as they stood, or a quarter point.
            bool room = true;
            for (std::size_t j = 0; j < line.size() && room; ++j) {
                if (j == i || !line[j].ink) continue;
                const platform::Bounds& o = *line[j].ink;
                if (o.maxY <= ink.minY || ink.maxY <= o.minY) continue;
                const double before = std::max(o.minX - ink.maxX, ink.minX - o.maxX);
                const double after = std::max(o.minX - ink.maxX - need, ink.minX + need - o.maxX);
                room = after >= std::min(before, 0.25);
            }
            if (room) movePlanned(c, trunc64(need * 100000.0) + (need < 0.0 ? -1 : 1));
        }
    }
}

// The retail layouts set each digit under the seven modules it stands for:
// at a text size set by hand their cells keep their width (bigger
// characters, unchanged spacing).
bool retailCells(std::int32_t code) {
    return codeType(code).addOnDigits || code == CodeType::kEan8;
}

// Whether the per-character line is drawn at the text size set (by the
// user or the code type): condensed spacing keeps the automatic one.  The
// layouts that set their digits at a size of their own (GAP's, Philip
// Morris's, MC's and Peacocks') take the size set as that size.
bool perCharacterLineAtSetSize() {
    return ds.customTeSize != 0 && ds.strip_extra == 0;
}

// The size (the SetDrawTxtSize argument) at which the automatic layout sets
// the digits of its line: GAP's, Philip Morris's, MC's and Peacocks' own,
// else the magnification's.
std::int32_t lineSizeOfLayout(double s) {
    const std::int32_t c = ds.code;
    const std::int32_t v = ds.variation1;
    if (c == CodeType::kUpcA && v == UpcAVariation::kGap) return trunc32(std::ceil(80.0 * s));
    if (c == CodeType::kEan13 && v == Ean13Variation::kPhilipMorris) return trunc32(std::ceil(70.0 * s));
    if (c == CodeType::kMc || (c == CodeType::kEan13 && v == Ean13Variation::kPeacocks))
        return trunc32(90.0 * s);
    return trunc32(std::ceil(100.0 * s));
}

// The same at a text size the user set by hand.
bool perCharacterLineAtHandSize() {
    return perCharacterLineAtSetSize() && textSizeSetByHand();
}

// Judges a retail line set by hand (`line`, laid out from `automatic`)
// for the build's check, by the ink any digit would take in each place:
// no two characters closer than a glyph clearance (the add-on's digits
// counted), each digit within its place (as wide as its seven modules,
// centred where the automatic size's digit stands), and the line in the
// band, moved up or down as one.  The light-margin marks move off the
// digits sideways as the line is drawn: they only need the band.
void judgeRetailLine(const CodebarsFrame& fr, const std::vector<std::optional<double>>& centres,
                     const std::vector<PlannedCharacter>& line, const TextBand& band) {
    const double place = 2310.0 * fr.s * kPointsPerMicrometre;
    std::vector<platform::Bounds> glyphs = rs.handSizeReport->addOnInk;
    std::vector<platform::Bounds> all;
    bool inPlace = true;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const PlannedCharacter& c = line[i];
        if (!c.ink) continue;
        const bool digit = isDigitGlyph(c.ch);
        const platform::Bounds ink = digit ? anyDigitInk(c, true) : *c.ink;
        all.push_back(ink);
        if (c.ch == '<' || c.ch == '>') continue;
        glyphs.push_back(ink);
        if (digit && centres[i]) {
            const double centre = *centres[i];
            inPlace =
                inPlace && ink.minX >= centre - place / 2.0 - 1e-6 && ink.maxX <= centre + place / 2.0 + 1e-6;
        }
    }
    if (!allApart(glyphs)) noteHandSizeFault(HandSizeFault::kOverlap, true);
    if (!inPlace) noteHandSizeFault(HandSizeFault::kOutOfPlace, true);
    if (!bandShift(band, std::span<const platform::Bounds>(all)))
        noteHandSizeFault(HandSizeFault::kOnMarks, true);
}

// The retail line at a text size set by hand: laid out at the automatic
// size in its cells, each character then set at the size asked (UPC's
// smaller outer digits and EAN-13's small first digit in proportion).  A
// digit's ink is centred in its place, where the digits of the font drawn
// stand in that cell at the automatic size (the same place whatever the
// digit), so that it keeps to the modules it stands under whatever its
// font's advances; another character stays centred where it stood, and the
// light-margin marks keep their size.  The bars stand on the whole points
// of the line offset, the characters on its fraction: a line set by hand
// stands over the bars as they stand.  The line moves up or down as one
// into the band the bars and the frame leave, and is never set smaller: the
// build refuses a size at which it finds no place.
void drawRetailLineAtHandSize(CodebarsFrame& fr) {
    noteHandSetLine();
    const std::int32_t asked = ds.customTeSize;
    ds.customTeSize = 0;
    std::vector<std::optional<double>> cells;
    const std::vector<PlannedCharacter> automatic = layOutPerCharacterLine(fr, true, &cells);
    cells.resize(automatic.size());
    ds.customTeSize = asked;
    const std::int32_t base = lineSizeOfLayout(fr.s);
    const std::int32_t set = asked * 10;
    const double overBars = std::trunc(fr.lineOffset) - fr.lineOffset;
    std::vector<PlannedCharacter> line;
    std::vector<std::optional<double>> centres;
    line.reserve(automatic.size());
    centres.reserve(automatic.size());
    for (std::size_t i = 0; i < automatic.size(); ++i) {
        const PlannedCharacter& c = automatic[i];
        if (c.ch == '<' || c.ch == '>' || !c.ink) {
            line.push_back(c);
            centres.emplace_back();
            continue;
        }
        // The line's own size (UPC's digits return to it cut, not rounded up)
        // becomes the size set; a smaller one keeps its share of it.
        const std::int32_t own = c.size.gSizeNow;
        const bool lineSize = std::abs(own - base) <= 1;
        PlannedCharacter r = resized(c, lineSize ? set : trunc32(static_cast<double>(own) * set / base));
        const platform::Bounds stood = isDigitGlyph(c.ch) ? anyDigitInk(c, false) : *c.ink;
        const double centre =
            (isDigitGlyph(c.ch) && cells[i] ? *cells[i] : (stood.minX + stood.maxX) / 2.0) + overBars;
        if (r.ink) movePlanned(r, trunc64((centre - (r.ink->minX + r.ink->maxX) / 2.0) * 100000.0));
        line.push_back(std::move(r));
        centres.emplace_back(centre);
    }
    const TextBand band = textBand(fr);
    if (checkingHandSize()) judgeRetailLine(fr, centres, line, band);
    const std::optional<double> dy = bandShift(band, line);
    keepMarksClear(line, true);
    const std::int64_t move = dy ? trunc64(*dy * 100000.0) : 0;
    drawLine(line, move);
}

}  // namespace

void drawPerCharacterLine(CodebarsFrame& fr) {
    const bool handSet = perCharacterLineAtHandSize();
    if (handSet && retailCells(ds.code)) {
        drawRetailLineAtHandSize(fr);
        return;
    }
    if (handSet) noteHandSetLine();
    const TextState before = textState(fr);
    std::vector<PlannedCharacter> line = layOutPerCharacterLine(fr, false);
    const SizeState after = sizeState();  // as the line leaves the sizes
    std::int64_t move = 0;
    // A line set by hand stands clear of the bars whatever asks the bars to
    // leave room above them.
    if (ds.attTop != 1 || handSet) {
        const TextBand band = textBand(fr);
        // As laid out; then every character in its cell, a glyph moved off
        // a guard bar; then smaller.
        std::optional<double> dy = bandShift(band, line);
        if (!dy) {
            // The band under the plain bars alone, the bars that reach
            // lowest left out: where the line stands before a glyph moves
            // off them.
            std::vector<BarSpan> plainBars;
            double highest = -kUnbounded;
            for (const BarSpan& b : *band.bars) highest = std::max(highest, b.bottom);
            for (const BarSpan& b : *band.bars)
                if (b.bottom >= highest - 1e-6) plainBars.push_back(b);
            TextBand plain(plainBars);
            plain.floor = band.floor;
            plain.ceiling = band.ceiling;
            plain.barClear = band.barClear;
            const TextState laidOut = textState(fr);
            setTextState(fr, before);
            const std::vector<PlannedCharacter> cells = layOutPerCharacterLine(fr, true);
            // A line at a size of its layout's own (the size set left
            // unused) gives way as the automatic size does.
            const int steps =
                ds.customTeSize != 0 && !perCharacterLineAtSetSize() ? kShrinkSteps : shrinkSteps();
            for (int step = 0; !dy && step <= steps; ++step) {
                std::vector<PlannedCharacter> tried;
                for (const PlannedCharacter& c : cells)
                    tried.push_back(step == 0 ? c : rescaled(c, shrinkScale(step)));
                dy = bandShift(band, tried);
                if (!dy) {
                    if (const auto under = bandShift(plain, tried)) {
                        moveOffBars(tried, band, *under);
                        dy = bandShift(band, tried);
                    }
                }
                if (dy) line = std::move(tried);
            }
            if (!dy) setTextState(fr, laidOut);
        }
        if (handSet && checkingHandSize()) {
            // Judged by the ink any digit would take in each place.
            const std::vector<platform::Bounds> inks = inksOfAnyDigits(line, false);
            std::vector<platform::Bounds> glyphs = rs.handSizeReport->addOnInk;
            for (std::size_t i = 0, k = 0; i < line.size(); ++i) {
                if (!line[i].ink) continue;
                if (line[i].ch != '<' && line[i].ch != '>') glyphs.push_back(inks[k]);
                ++k;
            }
            const bool anyNumber = onlyDigits(line);
            if (!allApart(glyphs)) noteHandSizeFault(HandSizeFault::kOverlap, anyNumber);
            if (!dy || !bandShift(band, std::span<const platform::Bounds>(inks)))
                noteHandSizeFault(HandSizeFault::kOnMarks, anyNumber);
        }
        if (dy)
            move = trunc64(*dy * 100000.0);
        else if (!handSet)
            noteUnplacedLine();
        keepMarksClear(line, handSet);
    }
    drawLine(line, move);
    setSizeState(after);
}

namespace {

// The whole points the item's top, which the drawing hangs the bars and the
// add-on's digits from, counts over the page's for the frame's lines and the
// inset (measureItem counts them twice): the bars stand the line offset
// under the page's top, and the digits over them stand as low again.
double itemTopOverPage() {
    const double page = ds.Hei * kPointsPerMm;
    return static_cast<double>(trunc64(page + 2 * ds.line + 2 * ds.insetAmount)) -
           static_cast<double>(trunc64(page));
}

// Where the add-on's digits (and its light-margin mark) may stand over its
// bars: above the bars under them, under the frame's top line and under a
// header's ink over them, each a text clearance away.
TextBand addOnBandAbove(const CodebarsFrame& fr, const platform::Bounds& ink) {
    static const std::vector<BarSpan> kNoBars;
    TextBand band(kNoBars);
    const auto across = [&](double left, double right) {
        return left < ink.maxX + kTextClearance && right > ink.minX - kTextClearance;
    };
    for (const BarSpan& b : fr.bars)
        if (across(b.left, b.right)) band.floor = std::max(band.floor, b.top + kTextClearance);
    if (const std::optional<double> foot = frameTopLineFoot(fr)) band.ceiling = *foot - kTextClearance;
    if (fr.headerInk && across(fr.headerInk->minX, fr.headerInk->maxX))
        band.ceiling = std::min(band.ceiling, fr.headerInk->minY - kTextClearance);
    return band;
}

platform::Bounds unitedInk(const std::vector<platform::Bounds>& inks) {
    platform::Bounds all = inks.front();
    for (const platform::Bounds& b : inks) {
        all.minX = std::min(all.minX, b.minX);
        all.minY = std::min(all.minY, b.minY);
        all.maxX = std::max(all.maxX, b.maxX);
        all.maxY = std::max(all.maxY, b.maxY);
    }
    return all;
}

}  // namespace

void drawAddOnDigits(CodebarsFrame& fr) {
    const double s = fr.s;
    setSize(trunc32(std::ceil(100.0 * s)));
    const std::int32_t c = ds.code;
    const bool below = ds.variation1 >= kAddOnTextBelowFrom;
    std::int64_t y = 0;
    if (!below) {
        const double top = fr.top - itemTopOverPage();
        if (c == CodeType::kBook || (c == CodeType::kIssn && ds.variation1 != IssnVariation::kNoText))
            y = trunc64(0.3 * fr.ts + top + fr.ts / 2 - fr.addOnTopDrop - fr.lineOffset) * 100000;
        else
            y = trunc64((top + 0.15 * fr.ts - fr.lineOffset) * 100000.0);
    } else {
        applyFontLift(fr);
        y = trunc64((fr.lineOffset + fr.Lb + fr.yOrigin) * 100000.0);
    }
    const std::int64_t shift = characterShift(fr);
    double u = static_cast<double>(fr.addOnStart) + 1320.0;
    const std::int64_t n = std::clamp<std::int64_t>(ds.len2, 0, static_cast<std::int64_t>(kAddCodeSize) - 1);
    // The digits laid out, then the mark after them.
    std::vector<PlannedCharacter> line;
    for (std::int64_t i = 0; i < n; ++i) {
        const auto ch = static_cast<unsigned char>(ds.chAddCode[i]);
        if (ch == kRowEnd || ch == 0) break;
        const std::int64_t x = toUnits(static_cast<double>(trunc64(u * s))) + shift;
        line.push_back(planCharacter(ch, x, y, Writer::Glyph));
        u += 2970.0;
    }
    if (ds.non_light == 1)
        line.push_back(planCharacter('<', toUnits(static_cast<double>(trunc64((u - 660.0) * s))) + shift, y,
                                     Writer::Glyph));
    // The line stands by the ink any digit would take in each place, so that
    // every number stands alike: half a point clear of the bars and of the
    // frame's and a header's lines, moved up or down as one as far as it must
    // (the digits' own place is kept where it is clear), and set smaller,
    // each where it stood, where the room between them is too small for it.
    std::vector<PlannedCharacter> tried = line;
    std::optional<double> dy;
    for (int step = 0; step <= kShrinkSteps; ++step) {
        if (step > 0)
            for (std::size_t i = 0; i < line.size(); ++i) tried[i] = rescaled(line[i], shrinkScale(step));
        const std::vector<platform::Bounds> inks = inksOfAnyDigits(tried, false);
        if (inks.empty()) break;
        const TextBand band = below ? textBand(fr) : addOnBandAbove(fr, unitedInk(inks));
        dy = bandShift(band, std::span<const platform::Bounds>(inks));
        if (dy) break;
    }
    if (!dy) {
        // No place at a tenth of the size either: drawn as laid out, and the
        // build refuses it.
        tried = line;
        noteUnplacedAddOn();
        if (textSizeSetByHand()) noteHandSizeFault(HandSizeFault::kOnMarks);
    }
    const std::int64_t move = dy ? trunc64(*dy * 100000.0) : 0;
    keepMarksClear(tried, textSizeSetByHand());
    for (PlannedCharacter& p : tried) {
        setSizeState(p.size);
        // A line set by hand keeps clear of these digits too (below the add-on,
        // they share its baseline).
        if (checkingHandSize() && p.ch != '<')
            if (p.ink) {
                const double up = static_cast<double>(move) / 100000.0;
                rs.handSizeReport->addOnInk.push_back(
                    {p.ink->minX, p.ink->minY + up, p.ink->maxX, p.ink->maxY + up});
            }
        placeCharacter(p.ch, p.x, p.y + move, p.size.gSizeNow, false);
    }
}

}  // namespace ludmark
