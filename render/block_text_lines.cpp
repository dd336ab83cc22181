#include "render/block_text_lines.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/utf8.h"
#include "render/builtin_outlines.h"
#include "render/colour_ops.h"
#include "render/font_text.h"
#include "render/geometry.h"
#include "render/glyph_drawing.h"
#include "render/hand_size_check.h"
#include "render/header_lines.h"
#include "render/outline_paths.h"
#include "render/placed_text.h"
#include "render/planned_text.h"
#include "render/render_state.h"
#include "shell/text_buffer.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"
#include "symbology/linear/gs1_filter.h"

namespace ludmark {

namespace {

// DataBar Expanded and Expanded Stacked show their whole element string;
// the forms of 13 digits show their (01) and 14 digits.
bool wholeElementLine() {
    return ds.code == CodeType::kDataBar && (ds.variation1 == DataBarVariation::kExpanded ||
                                             ds.variation1 == DataBarVariation::kExpandedStacked);
}

// The text of a DataBar symbol's line: its text row, whole in the Expanded
// forms, else at most 18 characters.
std::string dataBarLineText(const GlyphSymbol& symbol) {
    const std::int64_t end = glyphEnd(symbol);
    const std::size_t most = wholeElementLine() ? std::string::npos : 18;
    std::string text;
    for (std::int64_t i = std::max<std::int64_t>(textRowStart(symbol), 0); i < end && text.size() < most;
         ++i) {
        const char ch = static_cast<char>(symbol.chNum[i]);
        if (ch == static_cast<char>(kRowEnd) || ch == 0) break;
        text += ch;
    }
    return text;
}

// How wide the bars of a DataBar symbol stand, points: not its light guard
// space after them.
double dataBarBarsWidth(const GlyphSymbol& symbol) {
    return (GetCodeWidth(symbol) - dataBarTrailingLight()) * 72.0 / 25400.0 * (ds.Siz / 100.0) *
           codeWidthFactor(ds.code);
}

// The element string parted where a row of the line may end: before each
// element, and after the '|' that closes the linear part.  Bracketed
// elements run to the next '('; elements typed without brackets are read by
// the GS1 AI table (a variable-length one to the end of its part).
std::vector<std::string> elementPieces(std::string_view text) {
    std::vector<std::string> pieces;
    std::size_t partStart = 0;
    while (partStart <= text.size()) {
        const std::size_t bar = text.find('|', partStart);
        const std::size_t partEnd = bar == std::string_view::npos ? text.size() : bar;
        const std::string_view part = text.substr(partStart, partEnd - partStart);
        for (std::size_t i = 0; i < part.size();) {
            const std::size_t bracket = part.find('(', i + 1);
            std::size_t next = bracket == std::string_view::npos ? part.size() : bracket;
            if (part[i] != '(') {
                const Gs1AiLength ai = gs1AiLength(part.substr(i));
                if (ai.aiDigits > 0 && ai.fixed)
                    next = std::min(next, i + static_cast<std::size_t>(ai.aiDigits + ai.length));
            }
            pieces.emplace_back(part.substr(i, next - i));
            i = next;
        }
        if (bar == std::string_view::npos) break;
        // The '|' stays with the linear part, closing its last row.
        if (pieces.empty()) pieces.emplace_back();
        pieces.back() += '|';
        partStart = bar + 1;
    }
    return pieces;
}

// Width of text in the line's font, points per point of size.
double widthPerPoint(const std::string& text, const std::string& font) {
    return getStringWidthEps(text.c_str(), font.c_str(), 1000) / 1000.0;
}

// The rows of the line at `points`, each as wide as `width` holds: as many
// whole pieces to a row as fit, a piece wider than that on a row of its own.
std::vector<std::string> breakIntoRows(const std::vector<std::string>& pieces, const std::string& font,
                                       double points, double width) {
    std::vector<std::string> rows;
    std::string row;
    for (const std::string& piece : pieces) {
        const std::string longer = row + piece;
        if (!row.empty() && widthPerPoint(longer, font) * points > width) {
            rows.push_back(row);
            row = piece;
        } else {
            row = longer;
        }
    }
    if (!row.empty() || rows.empty()) rows.push_back(row);
    return rows;
}

// The line as it is laid out: its rows from the top, the size they are set
// at, points, and the distance from one row's baseline to the next's.
struct DataBarLineLayout {
    std::vector<std::string> rows;
    double points = 0.0;
    double pitch = 0.0;
    bool tooWide = false;  // a row is wider than `width` at `points`
};

// The rows' ink one under the other, their baselines `pitch` apart, relative
// to the baseline of the last (lowest) row: its bounds.
std::optional<platform::Bounds> rowsInk(const std::vector<std::string>& rows, const std::string& font,
                                        double points, double pitch, double x, double y) {
    std::optional<platform::Bounds> all;
    const double count = static_cast<double>(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const double base = y + (count - 1.0 - static_cast<double>(r)) * pitch;
        const auto len = static_cast<std::int32_t>(rows[r].size());
        const std::optional<platform::Bounds> ink =
            fontStringInk(planFontOutlineString(font.c_str(), rows[r].c_str(), len, 10.0 * points, x, base));
        platform::widenBounds(all, ink);
    }
    return all;
}

// From one row's baseline to the next at `points`: 1.2 times the size, or
// more where the font's glyphs reach further up and down, so the rows' ink
// stands a glyph clearance apart.
double rowPitch(const std::vector<std::string>& rows, const std::string& font, double points) {
    double pitch = 1.2 * points;
    if (rows.size() < 2) return pitch;
    double top = -kUnbounded, bottom = kUnbounded;
    for (const std::string& row : rows) {
        const auto len = static_cast<std::int32_t>(row.size());
        if (const auto ink = fontStringInk(
                planFontOutlineString(font.c_str(), row.c_str(), len, 10.0 * points, 0.0, 0.0))) {
            top = std::max(top, ink->maxY);
            bottom = std::min(bottom, ink->minY);
        }
    }
    if (top > bottom) pitch = std::max(pitch, top - bottom + kGlyphClearance);
    return std::ceil(pitch * 100.0) / 100.0;
}

// Lays the line out for `width` points of room at `size`: one row in the
// forms of 13 digits; the Expanded forms' element string broken between its
// elements where it is wider.  A size set by hand is kept (tooWide where a
// row is still wider); the automatic size is set smaller where one element
// alone is wider than the room.
DataBarLineLayout layOutDataBarLine(const std::string& text, const std::string& font, double size,
                                    double width, bool keepSize) {
    DataBarLineLayout l;
    l.points = size;
    const double perPoint = widthPerPoint(text, font);
    if (!wholeElementLine() || perPoint * size <= width || perPoint <= 0.0) {
        l.rows = {text};
        l.tooWide = perPoint * size > width && perPoint > 0.0;
        if (l.tooWide && !keepSize) l.points = width / perPoint;
        l.pitch = rowPitch(l.rows, font, l.points);
        return l;
    }
    const std::vector<std::string> pieces = elementPieces(text);
    l.rows = breakIntoRows(pieces, font, size, width);
    double widest = 0.0;
    for (const std::string& row : l.rows) widest = std::max(widest, widthPerPoint(row, font));
    l.tooWide = widest * size > width;
    if (l.tooWide && !keepSize) {
        l.points = width / widest;
        l.rows = breakIntoRows(pieces, font, l.points, width);
    }
    l.pitch = rowPitch(l.rows, font, l.points);
    return l;
}

// The line's layout under the bars of the symbol at the frame's text size ts.
DataBarLineLayout dataBarLineLayout(const GlyphSymbol& symbol, double ts) {
    const std::string text = dataBarLineText(symbol);
    const std::string font = fontName(ds.fontBelow);
    const double size = ds.customTeSize != 0 ? ds.customTeSize : ts;
    return layOutDataBarLine(text, font, size, dataBarBarsWidth(symbol), textSizeSetByHand());
}

// The room the rows under the first take, points.
double lowerRowsRoom(const DataBarLineLayout& l) {
    return l.rows.size() > 1 ? static_cast<double>(l.rows.size() - 1) * l.pitch : 0.0;
}

}  // namespace

std::size_t dataBarLineRowCount(const GlyphSymbol& symbol, double ts) {
    if (!wholeElementLine() || ds.human != 1 || dataBarLineText(symbol).empty()) return 1;
    return dataBarLineLayout(symbol, ts).rows.size();
}

double dataBarLineRoom(const GlyphSymbol& symbol, double ts) {
    double room = ts;
    // Over a frame's lower line the line needs a point of text and a text
    // clearance on either side: at the smallest sizes the frame's text size
    // (a point) left it none, and the line stood on the frame's line and in
    // the rows.
    if (frameLinesAcross() && aboveHumansMode() != 1) room = std::max(ts, 1.0 + 2.0 * kTextClearance);
    const std::string text = dataBarLineText(symbol);
    if (text.empty()) return room;
    const DataBarLineLayout l = dataBarLineLayout(symbol, ts);
    // A text size set by hand is drawn as set: the rows stand higher to leave
    // its line (whose ink a text font keeps within its size) a text clearance
    // on either side, where it stands within the bars (one wider is refused
    // for its width).
    if (textSizeSetByHand() && !l.tooWide) room = std::max(room, ds.customTeSize + 2.0 * kTextClearance);
    // The rows of a line broken in several stand over the lowest.
    if (!l.tooWide || !textSizeSetByHand()) room += lowerRowsRoom(l);
    return room;
}

void drawDataBarLine(CodebarsFrame& fr) {
    const std::string text = dataBarLineText(fr.symbol);
    if (text.empty()) return;
    const std::string font = fontName(ds.fontBelow);
    // The line stands centred under the bars and never runs past them: a
    // line wider than the symbol (DataBar Limited, the stacked forms, a long
    // Expanded line at a large size) is set smaller, so the symbol's box,
    // which the page and the preview take, never cuts it.
    double left = fr.xOrigin + fr.lineOffset + ds.extraMargin + 1.0;  // the bars' shift
    // Centred under the bars: not under a light guard space after them.
    double right = left + dataBarBarsWidth(fr.symbol);
    if (ds.non_light == 1 && rs.gCodeWidthBox > 0.0) {
        // The light-margin marks stand on this line at the box's two edges
        // (the item drawing's step 11): the text keeps clear of them.
        const double h = ds.line > 1 ? std::trunc(ds.line / 2) : std::trunc(ds.line);
        const double inset = (ds.line != 0.0 || ds.para == 1 ? 2 * h : 0.0) + ds.insetAmount;
        const double mark = std::trunc(12.0 * fr.s);
        left = std::max(left, inset + mark / 2.0 + fr.s);
        right = std::min(right, rs.gCodeWidthBox - mark - inset);
    }
    const double room = std::max(right - left, 0.0);
    // A size set by hand is drawn as set, never smaller: the build refuses
    // one whose line (a row of it) is wider than the bars or finds no place
    // under them.
    const bool handSet = textSizeSetByHand();
    if (handSet) noteHandSetLine();
    // The rows as the room the bars leave them was laid out by; a row wider
    // than the room between the light-margin marks is set smaller still.
    const DataBarLineLayout laid = dataBarLineLayout(fr.symbol, fr.ts);
    const std::vector<std::string>& rows = laid.rows;
    double widestPerPoint = 0.0;
    for (const std::string& row : rows) widestPerPoint = std::max(widestPerPoint, widthPerPoint(row, font));
    const double size = laid.points;
    const bool tooWide = widestPerPoint * size > room && widestPerPoint > 0.0;
    // The type's own size is set smaller where it must; a build's check that
    // tries the sizes under one set by hand meets it among them and is told
    // that it is not drawn as set, so that no refusal names it.
    const bool ownSize = !handSet && ds.customTeSize != 0;
    if ((handSet || ownSize) && (tooWide || laid.tooWide)) noteHandSizeFault(HandSizeFault::kTooWide);
    double points = tooWide && !handSet ? room / widestPerPoint : size;
    // drawFontOutlineString sets its text 5 points left of x.  Under a line
    // above the text the frame's lower bar stands over the line: the text
    // keeps to the foot of the item, as the other types' lines do, not
    // lifted by the line into that bar.
    const double under = aboveHumansMode() != 1 ? fr.lineOffset : 0.0;
    auto rowX = [&](const std::string& row, double pts) {
        return left + (room - widthPerPoint(row, font) * pts) / 2.0;
    };
    auto pitchAt = [&](double pts) { return size > 0.0 ? laid.pitch * pts / size : laid.pitch; };
    auto inkAt = [&](double pts) {
        std::optional<platform::Bounds> all;
        const double pitch = pitchAt(pts);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const double base = under + static_cast<double>(rows.size() - 1 - r) * pitch;
            const std::optional<platform::Bounds> ink =
                rowsInk({rows[r]}, font, pts, 0.0, rowX(rows[r], pts) + 5.0, base);
            platform::widenBounds(all, ink);
        }
        return all;
    };
    // The line stands by its ink in the font drawn between the frame's line
    // (or the page's foot) and the rows, which stand on the room of the text
    // size over the line offset: a font that reaches below its baseline
    // moves up, one that reaches into the rows moves down, and a line taller
    // than that room is set smaller.
    double y = under;
    std::optional<platform::Bounds> ink = inkAt(points);
    if (ink && ds.attTop != 1) {
        // Under a line above the text the frame's lower line stands on the
        // room the rows leave the line (a size set by hand's too).
        fr.T = textRoomUnderBars(fr.symbol, fr.ts);
        TextBand band = textBand(fr);
        band.ceiling = std::min(
            band.ceiling, fr.yOrigin + dataBarLineRoom(fr.symbol, fr.ts) + fr.lineOffset - kTextClearance);
        const double height = band.ceiling - band.floor;
        if ((handSet || ownSize) && height < ink->maxY - ink->minY)
            noteHandSizeFault(HandSizeFault::kOnMarks);
        if (height > 0.0 && ink->maxY - ink->minY > height && !handSet) {
            points = std::max(0.1, std::floor(10.0 * points * height / (ink->maxY - ink->minY)) / 10.0);
            ink = inkAt(points);
            // A glyph's outline does not scale to the hundredth with the
            // size it is drawn at: a tenth of a point less until it fits.
            while (ink && ink->maxY - ink->minY > height && points > 0.1) {
                points = std::max(0.1, std::round(10.0 * points - 1.0) / 10.0);
                ink = inkAt(points);
            }
        }
        const std::optional<double> dy =
            ink ? bandShift(band, std::span<const platform::Bounds>(&*ink, 1)) : std::nullopt;
        if (dy)
            y += *dy;
        else if (handSet)
            noteHandSizeFault(HandSizeFault::kOnMarks);
        else if (ink)
            noteUnplacedLine();
    }
    const double pitch = pitchAt(points);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto len = static_cast<std::int32_t>(rows[r].size());
        const double base = y + static_cast<double>(rows.size() - 1 - r) * pitch;
        placeString(font.c_str(), rows[r].c_str(), len, 10.0 * points, rowX(rows[r], points) + 5.0, base);
    }
}

namespace {

// How the text line of a matrix symbol is measured: as drawMatrixLine sets it.
struct MatrixLineMeasure {
    std::int32_t n = 100;           // SetDrawTxtSize argument
    std::int32_t measureSize = 10;  // size for the width of the program's fonts
    std::string font;
    bool textFont = false;  // an installed text font: its own advances
    bool squared = false;   // the squared set (a header chose it)
    platform::FontMatch match;
    double sizePt = 10.0;
};

MatrixLineMeasure matrixLineMeasure(bool squared) {
    MatrixLineMeasure m;
    const double s = ds.Siz / 100.0;
    m.n = ds.customTeSize >= 1 ? ds.customTeSize * 10 : trunc32(100.0 * s);
    m.measureSize = ds.customTeSize >= 1 ? ds.customTeSize : trunc32(10.0 * s);
    m.font = fontName(ds.fontBelow);
    // Characters of an installed text font (not the bar font, not the squared
    // set) advance by their own widths, so the line is as wide as it was
    // measured and centred: a fixed 2310 µm a character would run it past the
    // box in a narrower font.
    const std::string_view barFontName = pstrView(ds.barFont);
    m.textFont = !squared && m.font != barFontName && m.font != "LudmarkAB" && m.font != "LUDmark" &&
                 !codeType(ds.code).builtinText;
    m.squared = squared;
    m.match = platform::fonts().findForDrawing(m.font);
    m.sizePt = m.n / 10.0;  // 10 x gCtexsizeX once SetDrawTxtSize(n) is in force
    return m;
}

// One character of a row: a character beyond ASCII (U+00A0 and up) is drawn
// as itself, `text` its UTF-8; any other byte stands alone, as it always has.
// A row of well-formed UTF-8 is read as UTF-8, as the symbol carries it; in
// any other row (a byte typed as "\\d233") each byte is one ISO 8859-1
// character, as the symbol carries such data.
struct RowCharacter {
    std::string_view bytes;
    char32_t character = 0;
    std::string text;
    bool wide() const { return character >= 0xA0; }
};
RowCharacter rowCharacterAt(std::string_view row, std::size_t i, bool utf8) {
    RowCharacter c{row.substr(i, 1), static_cast<unsigned char>(row[i]), std::string(row.substr(i, 1))};
    if (c.character < 0xA0) return c;
    if (!utf8) {
        c.text.clear();
        platform::appendUtf8(c.text, c.character);
        return c;
    }
    char32_t cp = 0;
    const std::size_t n = platform::decodeUtf8(row, i, cp);
    if (n > 1 && cp >= 0xA0) return {row.substr(i, n), cp, std::string(row.substr(i, n))};
    c.character = 0;  // a byte of a character below U+00A0
    return c;
}
// The characters of a row that show: an invisible one (a C1 control, a
// separator, a direction control, a zero-width character, a noncharacter)
// shows nothing and takes no room, as a control character.
std::vector<RowCharacter> rowCharacters(std::string_view row) {
    std::vector<RowCharacter> out;
    const bool utf8 = platform::isValidUtf8(row);
    for (std::size_t i = 0; i < row.size();) {
        if (const std::size_t invisible = utf8 ? platform::formatCharacterLength(row, i) : 0; invisible > 0) {
            i += invisible;
            continue;
        }
        out.push_back(rowCharacterAt(row, i, utf8));
        i += out.back().bytes.size();
    }
    return out;
}

// Micrometres a text-font character advances, 0 when the font has no width for it.
double textFontAdvance(const MatrixLineMeasure& m, std::string_view character) {
    const auto w = platform::fonts().advanceWidth(m.match, character, m.sizePt);
    return w && std::isfinite(*w) ? *w * kMicronsPerPoint : 0.0;
}

// The writer of a row's character: its byte, or the character beyond ASCII.
CharacterPlan rowCharacterPlan(const RowCharacter& c, std::int64_t x, std::int64_t y, bool squared,
                               bool ownAdvances) {
    if (!c.wide())
        return textCharacterPlan(static_cast<unsigned char>(c.bytes[0]), x, y, squared, ownAdvances);
    return wideTextCharacterPlan(c.character, x, y, squared, ownAdvances);
}

// Micrometres a character advances when its font gives no width: the
// character writers' own 2310 µm at the line's size.
double fallbackAdvance(const MatrixLineMeasure& m) {
    return 2310.0 * m.n / 100.0;
}

// The width of a row in points as the line has always been centred by: a
// text font's advances, else the font's measure of the row (whole points).
double measuredWidth(const MatrixLineMeasure& m, std::string_view row) {
    if (m.textFont) {
        double w = 0.0;
        for (const RowCharacter& c : rowCharacters(row)) {
            const double own = textFontAdvance(m, c.text);
            w += own > 0.0 ? own : fallbackAdvance(m);
        }
        return w / kMicronsPerPoint;
    }
    const auto w = fontAdvanceWidth(platform::fonts(), m.match, row, static_cast<double>(m.measureSize));
    if (w && std::isfinite(*w) && (*w > 0.0 || row.empty()))
        return static_cast<double>(static_cast<std::int32_t>(*w));
    return static_cast<double>(rowCharacters(row).size()) * fallbackAdvance(m) / kMicronsPerPoint;
}

// The width the character writers give the row, points: the program's
// fonts advance every byte by one cell (2310 µm, the squared set 2910 µm),
// whatever the font measures for a byte beyond ASCII.
double drawnWidth(const MatrixLineMeasure& m, std::string_view row) {
    if (m.textFont || m.match.source != platform::FontSource::BuiltIn) return measuredWidth(m, row);
    const double cell = (m.squared ? 2910.0 : 2310.0) * m.n / 100.0;
    return static_cast<double>(rowCharacters(row).size()) * cell / kMicronsPerPoint;
}

// A row must fit by the wider of the two; it is centred by its measure
// unless the writers draw it wider by more than a point.
double fitWidth(const MatrixLineMeasure& m, std::string_view row) {
    return std::max(measuredWidth(m, row), drawnWidth(m, row));
}
double centreWidth(const MatrixLineMeasure& m, std::string_view row) {
    const double measured = measuredWidth(m, row);
    const double drawn = drawnWidth(m, row);
    return drawn > measured + 1.0 ? drawn : measured;
}

// The ink of a row of a matrix symbol's line relative to its baseline,
// points, as drawMatrixLine's character writers draw it: every character
// planned where it goes, in the set, font and size it is drawn in (the
// squared set under a header, OCR-B standing in for the bar font's missing
// letters, a text font's own glyphs lifted as the writers lift them).
struct InkSpan {
    double bottom = 0.0, top = 0.0;
};
InkSpan matrixRowInk(const MatrixLineMeasure& m, std::string_view row) {
    InkSpan ink;
    const SizeState keep = sizeState();
    if (m.squared)
        SetDrawTxtSize2(m.n);
    else
        SetDrawTxtSize(m.n);
    rs.gSizeNow = m.n;
    bool any = false;
    double u = 0.0;
    for (const RowCharacter& c : rowCharacters(row)) {
        const CharacterPlan plan = rowCharacterPlan(c, toUnits(u), 0, m.squared, m.textFont);
        if (const auto b = characterPlanInk(plan)) {
            ink.bottom = any ? std::min(ink.bottom, b->minY) : b->minY;
            ink.top = any ? std::max(ink.top, b->maxY) : b->maxY;
            any = true;
        }
        const double own = m.textFont ? textFontAdvance(m, c.text) : 0.0;
        u += own > 0.0 ? own : (plan.advance != 0 ? plan.advance : 2310) * rs.gCtexsizeX;
    }
    setSizeState(keep);
    return ink;
}

// The bytes of the character that starts at text[i]: a UTF-8 lead byte with
// its continuation bytes, else the byte alone.
std::size_t characterLength(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t n = 1;
    if (lead >= 0xC0)
        while (i + n < text.size() && n < 4 && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
    return n;
}

}  // namespace

double matrixLineWrapWidth(const GlyphSymbol& built) {
    const double symbol = GetCodeWidth(built) / 25400.0 * 72.0 * ds.Siz / 100.0 + 2.0 * ds.extraMargin;
    return std::max(symbol - (ds.line != 0.0 ? 2.0 : 0.0), 1.0);
}

MatrixLineRows matrixLineRows(const GlyphSymbol& symbol, bool squared) {
    MatrixLineRows out;
    const std::string text = matrixLineText();
    const MatrixLineMeasure m = matrixLineMeasure(squared);
    out.pitch = std::ceil(1.2 * m.sizePt);
    if (text.empty()) return out;
    const double limit = matrixLineWrapWidth(symbol);
    const std::string_view all = text;
    std::size_t rowStart = 0;
    double rowW = 0.0;
    for (std::size_t i = 0; i < all.size();) {
        const std::size_t n = characterLength(all, i);
        const double w = fitWidth(m, all.substr(rowStart, i + n - rowStart));
        if (w > limit && i > rowStart) {  // the character opens the next row
            out.rows.emplace_back(all.substr(rowStart, i - rowStart));
            out.widest = std::max(out.widest, rowW);
            rowStart = i;
            rowW = fitWidth(m, all.substr(i, n));
        } else {
            rowW = w;
        }
        i += n;
    }
    out.rows.emplace_back(all.substr(rowStart));
    out.widest = std::max(out.widest, rowW);
    // Rows stand a glyph clearance apart by their ink: the squared set, and a
    // font whose glyphs reach far above or below the size, need more than
    // the size's pitch.
    if (out.rows.size() > 1) {
        double top = -kUnbounded, bottom = kUnbounded;
        for (const std::string& row : out.rows) {
            const InkSpan ink = matrixRowInk(m, row);
            if (ink.top <= ink.bottom) continue;  // nothing inked
            top = std::max(top, ink.top);
            bottom = std::min(bottom, ink.bottom);
        }
        if (top > bottom) out.pitch = std::max(out.pitch, std::ceil(top - bottom + kGlyphClearance));
    }
    return out;
}

namespace {

// The baseline of the first (top) row of the line below a matrix symbol,
// whole points: the line stands above the line offset, as the text of linear
// codes does, not in the bottom bar of a box, and its rows above that.
// Descenders (the OCR-B letters that stand in for the bar font's missing
// lower case, or a text font's) never go below the box's inner edge.
std::int64_t belowFirstBaseline(const MatrixLineRows& lines, const MatrixLineMeasure& m, double lineOffset) {
    const std::int64_t count = static_cast<std::int64_t>(lines.rows.size());
    const std::int64_t pitch = static_cast<std::int64_t>(lines.pitch);
    std::int64_t firstPts = trunc64(m.n / 100.0 + lineOffset) + (count - 1) * pitch;
    const double lastPts = static_cast<double>(firstPts - (count - 1) * pitch);
    const double bottom = lastPts + matrixRowInk(m, lines.rows.back()).bottom;
    // Over a box's or bearer bar's line the ink keeps clear of it.
    const double floor = lineOffset + (ds.line != 0.0 ? kTextClearance : 0.0);
    if (bottom < floor) firstPts += static_cast<std::int64_t>(std::ceil(floor - bottom));
    return firstPts;
}

// The baseline of the first row of the line above a matrix symbol, whole
// points from the page's bottom: the size and the line offset below the top.
std::int64_t aboveFirstBaseline(const MatrixLineMeasure& m, double pageTop, double lineOffset) {
    return trunc64(pageTop - m.n / 10 - lineOffset);
}

// The first and the last module row of the matrix symbol's glyph string, from
// the top, that hold a dark module, as drawMatrixBlock draws them (each
// glyph a column of four modules, its lowest bit the lowest); -1 for none.
struct DarkRows {
    std::int64_t first = -1, last = -1;
};
DarkRows darkRows(const GlyphSymbol& symbol) {
    DarkRows d;
    const std::string_view g = symbol.glyphs();
    std::int64_t line = 0;
    for (const char raw : g) {
        const auto c = static_cast<unsigned char>(raw);
        if (c == kRowEnd) {
            ++line;
            continue;
        }
        const int v = c - 'e';
        if (v <= 0 || v > 15) continue;
        for (int j = 0; j < 4; ++j) {
            if ((v & (1 << j)) == 0) continue;
            const std::int64_t row = 4 * line + 3 - j;
            d.first = d.first < 0 ? row : std::min(d.first, row);
            d.last = std::max(d.last, row);
        }
    }
    return d;
}

// How far over the page's foot the symbol's light module stands where its
// text line lifts it by nothing, points, as the item and drawMatrixBlock lay
// it out: the item's height, less the line offset's whole points the symbol
// hangs by and its rows with a light module over and under them.  (The
// room a frame keeps for the quiet zone lifts it further.)
double lightFoot(const GlyphSymbol& symbol, double lineOffset) {
    const MatrixGrid grid = matrixGrid(symbol);
    if (grid.rows <= 0) return lineOffset;
    const double hang = static_cast<double>(static_cast<std::int64_t>(lineOffset));
    return matrixHeightForWidth(symbol, itemWidth(symbol)) - hang -
           static_cast<double>(grid.rows + 2) * drawnMatrixModulePoints();
}

}  // namespace

MatrixLineReach matrixLineReach(const GlyphSymbol& symbol, double lineOffset, bool squared) {
    MatrixLineReach reach;
    const MatrixLineMeasure m = matrixLineMeasure(squared);
    const MatrixLineRows lines = matrixLineRows(symbol, squared);
    if (lines.rows.empty()) return reach;
    // Below: from the inner bottom edge (the line offset) up to the highest ink.
    const double first = static_cast<double>(belowFirstBaseline(lines, m, lineOffset));
    double top = lineOffset;
    // Above: from the page's top down to the lowest ink.  The first baseline
    // is whole points, less than a point below where the size puts it.
    const double firstDepth = m.n / 10 + lineOffset + 1.0;
    double depth = 0.0;
    for (std::size_t r = 0; r < lines.rows.size(); ++r) {
        const InkSpan ink = matrixRowInk(m, lines.rows[r]);
        const double down = static_cast<double>(r) * lines.pitch;
        top = std::max(top, first - down + ink.top);
        depth = std::max(depth, firstDepth + down - ink.bottom);
    }
    // The symbol hangs from the page's top by the line offset's whole points.
    const double hang = static_cast<double>(static_cast<std::int64_t>(lineOffset));
    reach.below = std::ceil(top - lineOffset);
    reach.above = std::ceil(std::max(0.0, depth - hang));
    // A line stands half a point clear of the modules: the light module
    // between them (with the light rows a symbol's first and last glyph rows
    // hold) is narrower than that at small sizes.  (The numbers a file holds
    // round to a millionth of a point.)
    const double module = drawnMatrixModulePoints();
    if (module >= kTextClearance) return reach;
    const DarkRows dark = darkRows(symbol);
    const MatrixGrid grid = matrixGrid(symbol);
    if (dark.last >= 0 && grid.rows > 0) {
        const double under = module * static_cast<double>(grid.rows - dark.last);
        const double over = module * static_cast<double>(dark.first + 1);
        reach.below = std::max(
            reach.below, std::ceil(top + kTextClearance + 2e-6 - under - lightFoot(symbol, lineOffset)));
        reach.above = std::max(reach.above, std::ceil(depth + kTextClearance + 2e-6 - over - hang));
    }
    return reach;
}

void drawMatrixLine(CodebarsFrame& fr, bool above) {
    const MatrixLineMeasure m = matrixLineMeasure(fr.squaredSet);
    const std::int32_t n = m.n;
    if (fr.squaredSet)
        SetDrawTxtSize2(n);
    else
        SetDrawTxtSize(n);
    rs.gSizeNow = n;
    const MatrixLineRows lines = matrixLineRows(fr.symbol, fr.squaredSet);
    if (lines.rows.empty()) return;
    const std::int64_t count = static_cast<std::int64_t>(lines.rows.size());
    const std::int64_t pitch = static_cast<std::int64_t>(lines.pitch);
    // The line above the symbol starts at the top and runs down.
    const std::int64_t firstPts =
        above ? aboveFirstBaseline(m, rs.gCodeHeightBox - matrixHeaderRoom(fr.symbol), fr.lineOffset)
              : belowFirstBaseline(lines, m, fr.lineOffset);
    for (std::int64_t r = 0; r < count; ++r) {
        const std::string& row = lines.rows[static_cast<std::size_t>(r)];
        const double Wt = centreWidth(m, row);
        // Centred in the page box, which holds the line offset (a box or
        // bearer line and the inset) on either side: shifted by it, the line
        // would run under the right-hand bar of a box.
        const double xc = static_cast<double>(trunc64((rs.gCodeWidthBox - Wt) / 2.0 * fr.f));
        const std::int64_t base = trunc64((xc + fr.xOrigin + ds.extraMargin) * 100000.0);
        const std::int64_t y = (firstPts - r * pitch) * 100000;
        double u = 0.0;
        for (const RowCharacter& c : rowCharacters(row)) {
            fr.lastAdvance =
                !c.wide()
                    ? placeTextCharacter(static_cast<unsigned char>(c.bytes[0]), toUnits(u) + base, y, n,
                                         fr.squaredSet, m.textFont)
                    : placeWideTextCharacter(c.character, toUnits(u) + base, y, n, fr.squaredSet, m.textFont);
            const double own = m.textFont ? textFontAdvance(m, c.text) : 0.0;
            u += own > 0.0 ? own : (fr.lastAdvance != 0 ? fr.lastAdvance : 2310) * rs.gCtexsizeX;
        }
    }
}

bool gs1MatrixForm() {
    const std::int32_t v = ds.variation1;
    // CIPDatamaxtrix writes a CIP code or an element string as GS1 data
    // (the FNC1 mark in front), anything else as plain Data Matrix data.
    if (ds.code == CodeType::kDataMatrix)
        return v == DataMatrixVariation::kGs1 ||
               (v == DataMatrixVariation::kCip13 && textOf(ds.chMainCode).starts_with("\\1"));
    return isOneOf(ds.code, {CodeType::kQrCode, CodeType::kAztec, CodeType::kCodeOne}) &&
           v == kGs1MatrixVariation;
}

std::string matrixLineText() {
    if (!gs1MatrixForm()) {
        const std::int64_t len =
            std::clamp<std::int64_t>(ds.len1, 0, static_cast<std::int64_t>(kMainCodeSize) - 1);
        return std::string(textOf(ds.chMainCode).substr(0, static_cast<std::size_t>(len)));
    }
    // The GS1 forms encode chMainCode with the FNC1 marks "\1" the build put
    // in; the line shows the data as it was given, without them.
    const std::int64_t len =
        std::clamp<std::int64_t>(ds.len11, 0, static_cast<std::int64_t>(kMainCodeSize) - 1);
    const std::string_view given = textOf(ds.chMainCode2).substr(0, static_cast<std::size_t>(len));
    std::string shown;
    for (std::size_t i = 0; i < given.size(); ++i) {
        if (given[i] == '\\' && i + 1 < given.size() && given[i + 1] == '1') {
            ++i;
            continue;
        }
        shown += given[i];
    }
    return shown;
}

}  // namespace ludmark
