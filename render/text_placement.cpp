#include "render/text_placement.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/utf8.h"
#include "render/block_text_lines.h"
#include "render/colour_ops.h"
#include "render/eps_headers.h"
#include "render/font_text.h"
#include "render/glyph_drawing.h"
#include "render/hand_size_check.h"
#include "render/outline_paths.h"
#include "render/placed_text.h"
#include "render/planned_text.h"
#include "render/primitives.h"
#include "render/render_state.h"
#include "render/retail_text_line.h"
#include "shell/text_buffer.h"
#include "shell/toolbox.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"
#include "symbology/core/glyph_string.h"

namespace ludmark {

namespace {

constexpr std::size_t kLineCapacity = 255;

bool inCollectedSet(unsigned char c) {
    return c == ' ' || c == '#' || c == '$' || (c >= '%' && c <= '9') || c == ':' || c == ';' || c == '<' ||
           c == '>' || (c >= 'A' && c <= 'z');
}

double textAboveBaseline(const CodebarsFrame& fr) {
    return static_cast<double>(trunc64(GetTextPosAboveCode(trunc32(ds.line + fr.lineOffset), trunc32(fr.T))));
}

struct CollectedLine {
    std::string text;
    double W = 0.0;
};

double characterWidth(const CodebarsFrame& fr, unsigned char ch, bool alreadyCollected, double A) {
    const std::int32_t c = ds.code;
    if (ds.gTrackAdjust != 0.0 && ds.strip_extra == 2 && alreadyCollected) {
        const char one[2] = {static_cast<char>(ch), 0};
        return MeasureTextInEPS(one, 1, ds.fontBelow, ds.gCtexsize) + ds.gTrackAdjust * kUnitsPerMicron;
    }
    if (fr.lastAdvance != 0) return fr.lastAdvance * rs.gCtexsizeX;
    if (ch == '(' || ch == ')') return fr.ocrb ? A : 1320.0 * rs.gCtexsizeX;
    const bool retailLine = isOneOf(c, {CodeType::kEan13, CodeType::kBook, CodeType::kIssn, CodeType::kEan8,
                                        CodeType::kUpcA, CodeType::kUpcE, CodeType::kMc});
    if (!fr.barFont && !retailLine) {
        const char one[2] = {static_cast<char>(ch), 0};
        return MeasureTextInEPS(one, 1, ds.fontBelow, ds.gCtexsize);
    }
    return A;
}

// The character a byte of the text row shows.  The Code 128 family writes
// the display copy one byte per character, '(' and ')' as the bar font's
// '>' and '<' when the text is in the bar font; the line shows the
// brackets the data holds (its own '<' and '>' stay as they are).
unsigned char shownCharacter(const CodebarsFrame& fr, unsigned char ch, std::int64_t position) {
    const bool code128 = ds.code == CodeType::kCode128 || ds.code == CodeType::kGs1128;
    if (!fr.barFont || !code128 || (ch != '>' && ch != '<')) return ch;
    const std::int64_t shown =
        std::clamp<std::int64_t>(ds.len11, 0, static_cast<std::int64_t>(kMainCodeSize) - 1);
    if (position >= shown) return ch;
    const char typed = ds.chMainCode2[position];
    if (ch == '>' && typed == '(') return '(';
    if (ch == '<' && typed == ')') return ')';
    return ch;
}

// The length of the UTF-8 character at place i of the symbol's glyphs (before
// end) that shows on the line: a well-formed character of U+00A0 and up;
// 0 for anything else (ASCII, a control character, a bar-font glyph byte).
std::size_t shownUtf8Length(const GlyphSymbol& symbol, std::int64_t i, std::int64_t end) {
    if (symbol.chNum[i] < 0xC2 || i >= end) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(symbol.chNum + i),
                                static_cast<std::size_t>(end - i));
    char32_t cp = 0;
    const std::size_t n = platform::decodeUtf8(rest, 0, cp);
    return n > 1 && cp >= 0xA0 ? n : 0;
}

CollectedLine collectLine(const CodebarsFrame& fr, double A) {
    CollectedLine line;
    if (ds.proMode == 2 && ds.sepImp == 1) {
        line.text = std::string(textOf(ds.sepText).substr(0, kLineCapacity));
        return line;
    }
    if (ds.code == CodeType::kEan13) line.W = -1320.0 * rs.gCtexsizeX;
    const std::int64_t end = glyphEnd(fr.symbol);
    const std::int64_t start = textRowStart(fr.symbol);
    for (std::int64_t i = start; i < end && line.text.size() < kLineCapacity; ++i) {
        const auto ch = shownCharacter(fr, static_cast<unsigned char>(fr.symbol.chNum[i]), i - start);
        if (ch == 0) break;
        // A character beyond ASCII that the row holds as UTF-8 (the display
        // copy of data that carries one) shows as itself; the other bytes
        // from 127 up are the bar font's own glyphs.
        if (const std::size_t n = shownUtf8Length(fr.symbol, i, end); n > 0) {
            const std::string character(reinterpret_cast<const char*>(fr.symbol.chNum + i), n);
            line.W += fr.barFont ? A
                                 : MeasureTextInEPS(character.c_str(), static_cast<std::int32_t>(n),
                                                    ds.fontBelow, ds.gCtexsize);
            line.text += character;
            i += static_cast<std::int64_t>(n) - 1;
            continue;
        }
        if (ch == 9 || ch == 10 || ch == kRowEnd || ch >= 127) continue;
        if (inCollectedSet(ch)) {
            line.W += characterWidth(fr, ch, !line.text.empty(), A);
            line.text += static_cast<char>(ch);
            continue;
        }
        if (ds.strip_extra != 0 && ds.strip_extra != 1 && ds.strip_extra != 2) continue;
        if (ch == '?' && (ds.strip_extra == 1 || ds.strip_extra == 2)) continue;
        line.text += static_cast<char>(ch);
        const std::int32_t w = charToWidth(ch);
        if (w < 0)
            line.W += spaceAdvance(ch) * rs.gCtexsizeX;
        else
            line.W -= w * rs.gCtexsizeX;
    }
    if (ds.code == CodeType::kCode128 && ds.variation1 == Code128Variation::kSici &&
        line.text.size() < kLineCapacity)
        line.text += '=';
    return line;
}

// Where the bars of the rows before the text row stand, in points, placed as
// drawLinearRows places them: from the left edge of the first bar to the
// right edge of the last, and the rows' whole width with their light margins.
struct BarRowExtent {
    double barsLeft = 0.0, barsRight = 0.0;  // the dark part
    double rowLeft = 0.0, rowRight = 0.0;    // with the light margins
    bool bars = false;
};

BarRowExtent barRowExtent(const CodebarsFrame& fr) {
    BarRowExtent e;
    const double toPoints = fr.s * fr.f * 72.0 / 25400.0;
    const double origin = fr.xOrigin + static_cast<double>(trunc64(fr.lineOffset)) + ds.extraMargin + 1.0;
    const std::int64_t textStart = textRowStart(fr.symbol);
    double first = 0.0, last = 0.0, widest = 0.0, u = 0.0;
    for (std::int64_t i = 0; i < textStart; ++i) {
        if (fr.symbol.chNum[i] == kRowEnd) {
            widest = std::max(widest, u);
            u = 0.0;
            continue;
        }
        const std::int32_t w = charToWidth(fr.symbol.chNum[i]);
        if (w > 0) {
            first = e.bars ? std::min(first, u) : u;
            last = e.bars ? std::max(last, u + w) : u + w;
            e.bars = true;
            u += w;
        } else {
            u -= w;
        }
    }
    widest = std::max(widest, u);
    e.rowLeft = origin;
    e.rowRight = origin + widest * toPoints;
    e.barsLeft = origin + first * toPoints;
    e.barsRight = origin + last * toPoints;
    return e;
}

// The EAN-13 text line is made of the digits and the bar font's space glyphs
// that set them apart.  Those bytes are characters in a text font, so they
// never show as such: a run of space glyphs at least half a character's
// advance (2310 µm) wide, which parts groups of digits, shows as one blank;
// a narrower one, which only spaces the bar font's digits, as nothing.
std::string lineShown(const std::string& text) {
    if (ds.code != CodeType::kEan13) return text;
    std::string shown;
    double gap = 0.0;
    for (const char raw : text) {
        const auto ch = static_cast<unsigned char>(raw);
        const std::int32_t w = charToWidth(ch);
        if (ch == ' ' || w < 0) {
            gap += ch == ' ' ? 2310.0 : spaceAdvance(ch);
            continue;
        }
        if (gap >= 2310.0 / 2.0 && !shown.empty()) shown += ' ';
        gap = 0.0;
        shown += raw;
    }
    return shown;
}

// The text line as one font outline string.  Its ink (the outline's tight
// bounds, the characters at their real widths) stands centred under the
// bars, or from the first bar's left edge (TEjust 0) or to the last bar's
// right edge (TEjust -1); a line wider than the symbol with its light
// margins is set smaller so that it fits them, and the symbol's box never
// cuts it.
void placeLineString(const CodebarsFrame& fr, const std::string& collected, std::int64_t y, bool handSet) {
    if (handSet) noteHandSetLine();
    const std::string text = lineShown(collected);
    const std::string font = fontName(ds.fontBelow);
    const auto len = static_cast<std::int32_t>(text.size());
    // The baseline of the text size the line was given, whatever size it
    // is then drawn at.
    const std::int64_t yPts = (y - trunc64(0.1 * ds.gCtexsize * 100000.0)) / 100000;
    double size = std::trunc(100.0 * ds.gCtexsize);  // tenths of a point
    const platform::FontMatch match = platform::fonts().findForDrawing(font);
    auto inkAt = [&](double tenths) { return pathForString(text, match, tenths / 10.0).tightBounds(); };
    platform::Bounds ink = inkAt(size);
    if (!(ink.width() > 0.0)) return;  // blanks only, or no outlines: nothing to draw

    BarRowExtent e = barRowExtent(fr);
    if (!e.bars) {
        e.barsLeft = e.rowLeft = fr.xOrigin + fr.lineOffset + ds.extraMargin + 1.0;
        e.barsRight = e.rowRight = e.rowLeft + fr.right * fr.s;
    }
    // A box's or end bars' side lines stand by the row's ends: the line
    // keeps a text clearance inside them.
    if (rs.sideLinesInner && !handSet) {
        e.rowLeft = std::max(e.rowLeft, rs.sideLinesInner->first + kTextClearance);
        e.rowRight = std::min(e.rowRight, rs.sideLinesInner->second - kTextClearance);
    }
    const double room = e.rowRight - e.rowLeft;
    if (ink.width() > room && room > 0.0) {
        if (handSet) {
            noteHandSizeFault(HandSizeFault::kTooWide);
        } else {
            size = std::max(1.0, std::floor(size * room / ink.width()));
            ink = inkAt(size);
        }
    }
    // Where the ink starts.
    auto leftOf = [&](const platform::Bounds& b) {
        double left = 0.0;
        if (ds.TEjust == 0)
            left = e.barsLeft;
        else if (ds.TEjust == -1)
            left = e.barsRight - b.width();
        else
            left = (e.barsLeft + e.barsRight - b.width()) / 2.0;
        return std::max(e.rowLeft, std::min(left, e.rowRight - b.width()));
    };
    double left = leftOf(ink);
    // The line stands in the band the bars and the frame leave free under
    // the bars, by its ink in the font drawn: ink that would reach into the
    // bars (the bar font's digits are 0.87 of the size tall over a lift of 2
    // points per 100 %) moves down, ink that would reach into a frame's line
    // or off the page's foot moves up, and a line taller than the band is set
    // smaller.
    double yDraw = static_cast<double>(yPts);
    if (ds.attTop != 1 || handSet) {
        TextBand band = ds.attTop == 1 ? textBandAbove(fr) : textBand(fr);
        if (codeType(ds.code).shape == SymbolShape::kPostalBands) {
            // A postal line that reaches into the bands hung over it is
            // refused by the build, naming the room it has: here it only
            // keeps off a frame's line.
            static const std::vector<BarSpan> kNoBars;
            TextBand open(kNoBars);
            open.floor = band.floor;
            open.ceiling = band.ceiling;
            band = open;
        }
        band.barClear = std::max(kTextClearance, 0.05 * fr.T);  // a point clear of the bars at 20 points
        // What drawFontOutlineString adds to y: gBaseAdjust, and 2 (3 for
        // Helvetica) points per 100 %.
        const double k = font.substr(0, 9) == "Helvetica" ? 3.0 : 2.0;
        const double e7 = len == 1 && text[0] == '7' ? std::trunc(0.25 * ds.Siz / 100.0) : 0.0;
        const double lift = ds.gBaseAdjust + e7 + k * ds.Siz / 100.0;
        const double height = band.topOver(left, left + ink.width()) - band.floor;
        if (height > 0.0 && ink.maxY - ink.minY > height && !handSet) {
            size = std::max(1.0, std::floor(size * height / (ink.maxY - ink.minY)));
            ink = inkAt(size);
            left = leftOf(ink);
        }
        const platform::Bounds drawn{left, yDraw + lift + ink.minY, left + ink.width(),
                                     yDraw + lift + ink.maxY};
        if (const auto dy = bandShift(band, std::span<const platform::Bounds>(&drawn, 1)))
            yDraw += *dy;
        else if (handSet)
            noteHandSizeFault(HandSizeFault::kOnMarks);
        else
            noteUnplacedLine();
    }
    // drawFontOutlineString sets its text 5 points left of x.
    placeString(font.c_str(), text.c_str(), len, size, left - ink.minX + 5.0, yDraw);
}

// How far (1/100000 point) the ITF line laid out must move so that its ink
// stands under the bars as TEjust says: centred, from the first bar's left
// edge or to the last bar's right edge.
std::int64_t itfLineShift(const CodebarsFrame& fr, const std::vector<PlannedCharacter>& line) {
    bool any = false;
    double inkLeft = 0.0, inkRight = 0.0;
    for (const PlannedCharacter& c : line) {
        if (!c.ink || !(c.ink->width() > 0.0)) continue;
        inkLeft = any ? std::min(inkLeft, c.ink->minX) : c.ink->minX;
        inkRight = any ? std::max(inkRight, c.ink->maxX) : c.ink->maxX;
        any = true;
    }
    const BarRowExtent e = barRowExtent(fr);
    if (!any || !e.bars) return 0;
    double move = 0.0;
    if (ds.TEjust == 0)
        move = e.barsLeft - inkLeft;
    else if (ds.TEjust == -1)
        move = e.barsRight - inkRight;
    else
        move = (e.barsLeft + e.barsRight) / 2.0 - (inkLeft + inkRight) / 2.0;
    return trunc64(move * 100000.0);
}

// Where the text line under the bars starts, micrometres from the line
// offset, for a line `W` micrometres wide, as TEjust says.
double lineStart(const CodebarsFrame& fr, double W) {
    const double R = static_cast<double>(trunc64(fr.right * kMicronsPerPoint));
    const double M = getLeftMarginEPS(fr.symbol) * fr.f * fr.s;
    const double lineUm = ds.line * kMicronsPerPoint;
    const double halfInset = static_cast<double>(ds.insetAmount / 2) * kMicronsPerPoint;
    if (ds.TEjust == 0) return static_cast<double>(trunc64(M + lineUm));
    if (ds.TEjust == -1) return static_cast<double>(trunc64(R - W - (M + lineUm)));
    return static_cast<double>(trunc64((R * fr.s - W) / 2.0 + halfInset));
}

// The ITF line at text size n: its characters laid out one by one from the
// start the collected line's width gives, then the whole line moved so that
// its ink stands under the bars as justified (the layout centres the
// characters' advances in the symbol's width, which leaves the ink 2 points
// per 100 % left of the bars' centre).
std::vector<PlannedCharacter> layOutItfLine(CodebarsFrame& fr, std::int32_t n, std::int64_t y) {
    setSize(n);
    const double A = static_cast<double>(trunc64(2310.0 * rs.gCtexsizeX));
    const CollectedLine collected = collectLine(fr, A);
    const std::int64_t start = toUnits(lineStart(fr, collected.W)) + trunc64(fr.lineOffset * 100000.0);
    const std::int64_t xo = static_cast<std::int64_t>(fr.xOrigin) * 100000;
    auto layOut = [&](std::int64_t from) {
        std::vector<PlannedCharacter> line;
        std::int64_t X = from;
        bool seen = false;
        for (const char raw : collected.text) {
            const auto ch = static_cast<unsigned char>(raw);
            if (inCollectedSet(ch)) {
                line.push_back(planCharacter(ch, X + xo, y, Writer::Text));
                fr.lastAdvance = line.back().plan.advance;
                X += toUnits(characterWidth(fr, ch, seen, A));
                seen = true;
            } else if (charToWidth(ch) < 0) {
                X += toUnits(spaceAdvance(ch) * rs.gCtexsizeX);
            }
        }
        return line;
    };
    std::vector<PlannedCharacter> line = layOut(start);
    const std::int64_t shift = itfLineShift(fr, line);
    return shift != 0 ? layOut(start + shift) : line;
}

// The ITF line stands in the band under the bars: a text font's characters
// are set 1.5 of the text scale below the baseline (where the bar font's
// digits stand), which in a font that reaches below its baseline (a serif or
// a slab font) put them into a box's lower line or below the page's foot;
// the line moves as far as its ink must, and is set smaller where it stands
// in no place.
void drawItfLine(CodebarsFrame& fr, std::int32_t n, std::int64_t y) {
    // A size set by hand is drawn as set: over the bars (the text above
    // the code) too, its line stands clear of them.
    const bool handSet = textSizeSetByHand();
    if (handSet) noteHandSetLine();
    const TextState before = textState(fr);
    std::vector<PlannedCharacter> line = layOutItfLine(fr, n, y);
    std::int64_t move = 0;
    if (ds.attTop != 1 || handSet) {
        const TextBand band = ds.attTop == 1 ? textBandAbove(fr) : textBand(fr);
        std::optional<double> dy = bandShift(band, line);
        if (handSet && checkingHandSize()) {
            // Judged by the ink any digit would take in each place.
            const std::vector<platform::Bounds> inks = inksOfAnyDigits(line, false);
            const bool anyNumber = onlyDigits(line);
            if (!allApart(inks)) noteHandSizeFault(HandSizeFault::kOverlap, anyNumber);
            if (!dy || !bandShift(band, std::span<const platform::Bounds>(inks)))
                noteHandSizeFault(HandSizeFault::kOnMarks, anyNumber);
        }
        TextState chosen = textState(fr);
        for (int step = 1; !dy && step <= shrinkSteps(); ++step) {
            setTextState(fr, before);
            std::vector<PlannedCharacter> tried =
                layOutItfLine(fr, std::max<std::int32_t>(1, trunc32(n * shrinkScale(step))), y);
            if ((dy = bandShift(band, tried))) {
                line = std::move(tried);
                chosen = textState(fr);
            }
        }
        setTextState(fr, chosen);
        if (dy)
            move = trunc64(*dy * 100000.0);
        else if (!handSet)
            noteUnplacedLine();
    }
    drawLine(line, move);
}

void drawTextLineBelow(CodebarsFrame& fr) {
    const double s = fr.s;
    // DUN 16 (code 23) is built as ITF (code 4) and its text row is laid out
    // for the ITF line (digits parted by space glyphs): it takes that line.
    const std::int32_t c = ds.code == CodeType::kDun16 ? CodeType::kItf : ds.code;
    const bool code4Tracked = c == CodeType::kItf && ds.variation1 == ItfVariation::kIkea;
    if (code4Tracked) {
        ds.gTrackAdjust = 2.0;
        ds.strip_extra ^= 2;
    }
    std::int32_t n = 0;
    if (ds.customTeSize != 0)
        n = ds.customTeSize * 10;
    else if (isOneOf(c, {CodeType::kItf, CodeType::kCode128, CodeType::kCode39, CodeType::kGs1128,
                         CodeType::kCodabar, CodeType::kLaetusPharmacode, CodeType::kItfEthelAustin,
                         CodeType::kRoyalMail}))
        n = trunc32(200.0 * s);
    else
        n = trunc32(100.0 * s);
    setSize(n);
    if (c != CodeType::kItf) fr.Lb = static_cast<double>(trunc64(0.1 * fr.ts));
    const double A = static_cast<double>(trunc64(2310.0 * rs.gCtexsizeX));

    CollectedLine line = collectLine(fr, A);
    const bool msBoc = c == CodeType::kCode128 && (ds.variation1 == Code128Variation::kMsBocLong ||
                                                   ds.variation1 == Code128Variation::kMsBocShort);
    if (msBoc) line.W = 68086.0;

    const double x = lineStart(fr, line.W);

    double baseline = 0.0;
    if (ds.attTop == 1)
        baseline = textAboveBaseline(fr);
    else if (aboveHumansMode() != 1)
        baseline = fr.lineOffset + fr.Lb + fr.yOrigin;
    else
        baseline = fr.Lb + fr.yOrigin;
    const std::int64_t y = trunc64(baseline * 100000.0);

    if (c == CodeType::kItf) {
        drawItfLine(fr, n, y);
    } else if (msBoc) {
        DrawMS128Text(line.text.c_str(), static_cast<std::int32_t>(line.text.size()), 1,
                      toUnits(x) + static_cast<std::int64_t>(fr.xOrigin) * 100000, y, s);
    } else if (!line.text.empty()) {
        placeLineString(fr, line.text, y, textSizeSetByHand());
    }
    if (code4Tracked) {
        ds.gTrackAdjust = 0.0;
        ds.strip_extra ^= 2;
    }
}

// The text the line of the design just built shows, as far as characters
// beyond ASCII go: a text-line symbol's, a matrix symbol's line, and the
// characters the text row of a collected line holds as UTF-8.
std::string shownText(const GlyphSymbol& symbol) {
    if (isTextLineSymbol()) return textLineShown();
    if (ds.human != 1) return {};
    if (isMatrixCode(ds.code)) return matrixLineText();
    const bool collected = codeType(ds.code).humanLine == HumanLine::kCollected &&
                           ds.code != CodeType::kItf && ds.code != CodeType::kDun16;
    if (!collected) return {};
    std::string text;
    const std::int64_t end = glyphEnd(symbol);
    for (std::int64_t i = std::max<std::int64_t>(textRowStart(symbol), 0); i < end;) {
        const std::size_t n = shownUtf8Length(symbol, i, end);
        if (n > 0) text.append(reinterpret_cast<const char*>(symbol.chNum + i), n);
        i += n > 0 ? static_cast<std::int64_t>(n) : 1;
    }
    return text;
}

}  // namespace

bool shownCharactersDrawn(const GlyphSymbol& symbol) {
    const std::string text = shownText(symbol);
    const std::string font = fontName(ds.fontBelow);
    const auto at = characterNoFontHas(text, font);
    if (!at) return true;
    if (!rs.quietBuildRefusals)
        showText(characterNoFontHasMessage("The text line", text, *at, font,
                                           "or leave it out of the data. The noHumans option leaves the "
                                           "text line out."));
    return false;
}

double GetTextPosAboveCode(std::int32_t a, std::int32_t b) {
    const double v = ds.Hei * kPointsPerMm - a - b;
    const std::string below = fontName(ds.fontBelow);
    const bool barFont = below == fontName(ds.barFont) || below == "LUDmark";
    if (ds.textAsFont == 1 && barFont) return v + 0.2 * b;
    if (barFont || codeType(ds.code).builtinText) return v;
    return v + 0.2 * b;
}

int DrawMS128Text(const char* text, std::int32_t length, std::int32_t mode, std::int64_t x, std::int64_t y,
                  double s) {
    if (mode != 1 || !text || length <= 0) return 0;
    releaseType3Bars();
    const std::string line(text, static_cast<std::size_t>(std::min<std::int32_t>(length, kLineCapacity)));
    auto part = [&](std::size_t from, std::size_t to) {
        return from < line.size() ? line.substr(from, to - from + 1) : std::string();
    };
    const std::string font = fontName(ds.fontBelow);
    const double X = static_cast<double>(x / 100000);
    const double Y = static_cast<double>(y / 100000);
    auto draw = [&](const std::string& t, double at) {
        if (!t.empty())
            placeString(font.c_str(), t.c_str(), static_cast<std::int32_t>(t.size()), 100.0 * ds.gCtexsize,
                        at, Y);
    };
    doColour(3);
    setSize(trunc32(100.0 * s));
    draw(part(0, 0), X);
    setSize(trunc32(180.0 * s));
    doColour(3);
    FillPostBox(X + 24, Y + trunc64(15.0 * s), X + trunc64(40.0 * s + 25.0), Y - 2, 0);
    pcolourwhite();
    draw(part(2, 4), X + 24);
    doColour(3);
    setSize(trunc32(180.0 * s));
    draw(part(6, 12), X + 72);
    setSize(trunc32(100.0 * s));
    draw(part(14, 16), X + 152);
    return 0;
}

void drawLinearText(CodebarsFrame& fr) {
    if (codeType(ds.code).addOnDigits && fr.addOnStart >= 0 && ds.len2 > 0) drawAddOnDigits(fr);
    if (ds.human != 1) return;
    const bool textLine = codeType(ds.code).humanLine == HumanLine::kCollected ||
                          (ds.code == CodeType::kEan13 && ds.flushBars == 0 && ds.strip_extra == 1);
    if (textLine)
        drawTextLineBelow(fr);
    else
        drawPerCharacterLine(fr);
}

}  // namespace ludmark
