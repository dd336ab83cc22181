/*
 * Builds operator lines for the dialect in ds.ill as strings and hands them to emit. The path
 * writers send the same points, widths and paint operators to the ink tracker in rs.ink when one
 * is set, so any change to a written path needs the same change in its InkPath calls. Frames and
 * bearer bars come either as filled outlines in colour 3 or as strokes in colour 2, as filledForm
 * decides. The text writers work as a sequence, font, position, run, and tell the tracker nothing.
 */
#include "render/primitives.h"

#include <string_view>

#include "render/colour_ops.h"
#include "render/ink_tracker.h"
#include "render/line_text.h"
#include "render/render_state.h"
#include "render/sink.h"
#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "symbology/core/export_kinds.h"

namespace ludmark {

namespace {

// Dialects 93, 95, PDF and "ILYT" fill their frames; 1, 2 and 88 stroke them.
bool filledForm() {
    return ds.ill == VectorDialect::kIllustrator3 || ds.ill == VectorDialect::kIllustrator5 ||
           ds.ill == VectorDialect::kPdf || ds.ill == VectorDialect::kIlyt;
}

// PDF knows only the lower-case operator; the filled forms write "l" in their other dialects too
// and so do not call this.
std::string lineOp() {
    return isPdf() ? "l" : "L";
}

std::string f6(double v) {
    return formatFixed(v, 6);
}
std::string i32(double v) {
    return formatInt(static_cast<long long>(v));
}  // truncates toward zero

std::string pt(double x, double y, std::string_view op) {
    return f6(x) + " " + f6(y) + " " + std::string(op) + "\r";
}
// Coordinates lose their fraction toward zero: 12.9 is written as 12 and -0.5 as 0. A caller pairs
// this with wholePoints() so that the tracker drops the same fraction.
std::string ipt(double x, double y, std::string_view op) {
    return i32(x) + " " + i32(y) + " " + std::string(op) + "\r";
}

// The width is cut to whole points even beside six-decimal coordinates: 1.8 is written as 1.
std::string widthLine(double w) {
    return i32(w) + " w\r";
}

// The numbers as the file holds them: six decimals (pt), whole points (ipt).
double v6(double v) {
    return fixedValue(v, 6);
}
// Must stay the same cast as i32, or the tracker would measure other points than the file holds.
double vi(double v) {
    return static_cast<double>(static_cast<long long>(v));
}

// What the lines written tell the ink tracker, when one is set: a path of
// points moved to and lined to as pt() or ipt() writes them.
struct InkPath {
    // Read once, when the path is made; with no tracker set each call below does nothing.
    InkTracker* ink = rs.ink;
    bool whole = false;  // ipt: whole points
    InkPath& width(double w) {
        // Goes through vi whatever `whole` says, because widthLine truncates in both forms.
        if (ink) ink->setLineWidth(vi(w));
        return *this;
    }
    InkPath& move(double x, double y) {
        if (ink) whole ? ink->moveTo(vi(x), vi(y)) : ink->moveTo(v6(x), v6(y));
        return *this;
    }
    InkPath& line(double x, double y) {
        if (ink) whole ? ink->lineTo(vi(x), vi(y)) : ink->lineTo(v6(x), v6(y));
        return *this;
    }
    // m l l l l through the corners of a box, from (x0, y0) by way of (xa, ya), (x1, y1), (xb, yb).
    InkPath& loop(double x0, double y0, double xa, double ya, double x1, double y1, double xb, double yb) {
        // Returns to the start with a fifth point instead of a closePath, just as the written
        // boxes do.
        return move(x0, y0).line(xa, ya).line(x1, y1).line(xb, yb).line(x0, y0);
    }
    void fill() {
        if (ink) ink->fill();
    }
    void close() {
        if (ink) ink->closePath();
    }
    // closeFirst stands for the operator "s", which closes the path before stroking; false stands
    // for "S".
    void stroke(bool closeFirst) {
        if (ink) ink->stroke(closeFirst);
    }
    void beginCompound() {
        if (ink) ink->beginCompound();
    }
    void endCompound() {
        if (ink) ink->endCompound();
    }
};

InkPath wholePoints() {
    InkPath p;
    p.whole = true;
    return p;
}

}  // namespace

void pfill() {
    if (rs.ink) rs.ink->fill();
    emit("f\r");
}

// Works on the digits, so no rounding comes in. Padding to six leaves at least one digit before
// the point: 123 becomes 000123 and gives 0.0012, while -1234567 gives -12.3456.
std::string pointsFour(std::int64_t v) {
    std::string digits = formatInt(v < 0 ? -v : v);
    while (digits.size() < 6) digits.insert(0, "0");
    std::string s = v < 0 ? "-" : "";
    s += digits.substr(0, digits.size() - 5);
    s += ".";
    s += digits.substr(digits.size() - 5, 4);
    return s;
}

double pointsFourValue(std::int64_t v) {
    // The digits pointsFour keeps, the fifth decimal dropped, as a reader takes them.
    const std::int64_t kept = (v < 0 ? -v : v) / 10;
    const double magnitude = static_cast<double>(kept) / 10000.0;
    return v < 0 ? -magnitude : magnitude;
}

// Type 3 leaves before the tracker is told, so its notion of white stays as it was.
int doBackColour(std::int32_t mode, std::int32_t c, std::int32_t m, std::int32_t y, std::int32_t k) {
    if (isType3()) return 0;
    std::string s = colourValue(c) + colourValue(m) + colourValue(y) + colourValue(k);
    if (InkTracker* ink = rs.ink) {
        // The four values are amounts of ink, so white means that none of them is above zero.
        const bool white = c <= 0 && m <= 0 && y <= 0 && k <= 0;
        mode == 3 ? ink->setFillWhite(white) : ink->setStrokeWhite(white);
    }
    // Any mode other than 3 is written as a stroke colour.
    if (mode == 3) {
        s += "k\r";
    } else {
        s += "K\r";
        if (ds.ill == VectorDialect::kIllustrator88 || ds.ill == VectorDialect::kIllustrator3 ||
            ds.ill == VectorDialect::kIllustrator5)
            s += "0 R\r";
    }
    emit(s);
    return 0;
}

// The width is written but does not widen the box: a fill covers just the area inside its path.
int FillPostBox(double x0, double y0, double x1, double y1, double w) {
    const std::string L = lineOp();
    std::string s = widthLine(w);
    s += pt(x0, y0, "m");
    s += pt(x0, y1, L);
    s += pt(x1, y1, L);
    s += pt(x1, y0, L);
    s += pt(x0, y0, L);
    s += "f\r";
    InkPath().width(w).loop(x0, y0, x0, y1, x1, y1, x1, y0).fill();
    emit(s);
    return 0;
}

int DrawPostBox(double x0, double y0, double x1, double y1, double w) {
    if (filledForm()) {
        // Only the sides move outward; y0 and y1 are already the outer edges. With x 10 to 110, y
        // 0 to 50 and w = 4, the outer box is 8 to 112 by 0 to 50 and the inner one 12 to 108 by 4
        // to 46.
        x0 -= w / 2;
        x1 += w / 2;
        InkPath ink;
        ink.width(0);
        emit("0 w\r");
        // Colour and width go out before the path text collected in s, since they may not stand
        // between a path's points and its paint operator.
        doColour(3);
        std::string s;
        if (!isPdf()) s += "*u\r", ink.beginCompound();
        s += pt(x0, y0, "m") + pt(x0, y1, "l") + pt(x1, y1, "l") + pt(x1, y0, "l") + pt(x0, y0, "l");
        ink.loop(x0, y0, x0, y1, x1, y1, x1, y0);
        // In PDF the outer box is only closed here, so that the one "f" below paints both boxes
        // together. The other dialects fill each box and join them between *u and *U.
        s += isPdf() ? "h\r" : "f\r";
        isPdf() ? ink.close() : ink.fill();
        y0 += w;
        x0 += w;
        x1 -= w;
        y1 -= w;
        // Runs round the opposite way to the outer box, so that the winding numbers cancel inside
        // and the middle stays open.
        s += pt(x0, y0, "m") + pt(x1, y0, "l") + pt(x1, y1, "l") + pt(x0, y1, "l") + pt(x0, y0, "l");
        s += "f\r";
        ink.loop(x0, y0, x1, y0, x1, y1, x0, y1).fill();
        if (!isPdf()) s += "*U\r", ink.endCompound();
        emit(s);
        return 0;
    }
    // A stroke stands half its width each side of its path: the path runs
    // along the middle of the frame the filled form draws, so that both
    // forms cover the same ground and neither leaves the page.
    y0 += w / 2;
    y1 -= w / 2;
    doColour(2);
    const std::string L = lineOp();
    std::string s = widthLine(w);
    s += pt(x0, y0, "m") + pt(x0, y1, L) + pt(x1, y1, L) + pt(x1, y0, L) + pt(x0, y0, L);
    s += "s\r";
    // The lone point lies in the box's middle, where it cannot widen the bounds.
    s += pt(x0 + (x1 - x0) / 2, y0 + (y1 - y0) / 2, "m");
    s += "S\r\r";
    InkPath ink;
    ink.width(w).loop(x0, y0, x0, y1, x1, y1, x1, y0).stroke(true);
    ink.move(x0 + (x1 - x0) / 2, y0 + (y1 - y0) / 2).stroke(false);
    emit(s);
    return 0;
}

int DrawPostPara(double x0, double y0, double x1, double y1, double w) {
    const bool bottom = !(ds.para == 1 && ds.end_bars == 1);
    if (filledForm()) {
        // y0 and y1 are the middles of the bars: with w = 4, y0 = 10 and y1 = 60 the bars cover 8
        // to 12 and 58 to 62. The ends also go half a width outward.
        y0 -= w / 2;
        x0 -= w / 2;
        x1 += w / 2;
        y1 += w / 2;
        InkPath ink;
        ink.width(0);
        emit("0 w\r");
        doColour(3);
        std::string s;
        if (bottom) {
            s += pt(x0, y0, "m") + pt(x0, y0 + w, "l") + pt(x1, y0 + w, "l") + pt(x1, y0, "l") +
                 pt(x0, y0, "l");
            s += "f\r";
            ink.loop(x0, y0, x0, y0 + w, x1, y0 + w, x1, y0).fill();
        }
        s += pt(x0, y1, "m") + pt(x1, y1, "l") + pt(x1, y1 - w, "l") + pt(x0, y1 - w, "l") + pt(x0, y1, "l");
        s += "f\r";
        ink.loop(x0, y1, x1, y1, x1, y1 - w, x0, y1 - w).fill();
        emit(s);
        return 0;
    }
    doColour(2);
    const std::string L = lineOp();
    std::string s = widthLine(w);
    InkPath ink = wholePoints();
    ink.width(w);
    if (bottom) {
        s += ipt(x0, y0, "m") + ipt(x1, y0, L) + "S\r";
        ink.move(x0, y0).line(x1, y0).stroke(false);
    }
    s += ipt(x1, y1, "m") + ipt(x0, y1, L) + "S\r";
    ink.move(x1, y1).line(x0, y1).stroke(false);
    s += "\r";
    emit(s);
    return 0;
}

int DrawPostTopLine(std::int32_t x0, std::int32_t, std::int32_t x1, std::int32_t y1, std::int32_t w) {
    if (filledForm()) {
        x0 -= w / 2;
        x1 += w / 2;
        // w / 2 is an integer division: y1 = 50 with w = 3 puts the top at 53, and the bar covers
        // 50 to 53.
        y1 += w / 2 + 2;
        InkPath ink;
        ink.width(0);
        emit("0 w\r");
        doColour(3);
        std::string s =
            pt(x0, y1, "m") + pt(x1, y1, "l") + pt(x1, y1 - w, "l") + pt(x0, y1 - w, "l") + pt(x0, y1, "l");
        s += "f\r";
        ink.loop(x0, y1, x1, y1, x1, y1 - w, x0, y1 - w).fill();
        emit(s);
        return 0;
    }
    doColour(2);
    std::string s = widthLine(w);
    s += ipt(x1, y1, "m") + ipt(x0, y1, lineOp()) + "S\r\r";
    wholePoints().width(w).move(x1, y1).line(x0, y1).stroke(false);
    emit(s);
    return 0;
}

// Strokes in every dialect, with no filled form, and takes the width as its first argument.
int DrawPostEnd(std::int32_t w, double x0, double y0, double x1, double y1) {
    doColour(2);
    const std::string L = lineOp();
    std::string s = widthLine(w);
    s += ipt(x0, y0, "m") + ipt(x0, y1, L) + "S\r";
    s += ipt(x1, y0, "m") + ipt(x1, y1, L) + "S\r";
    s += "\r";
    InkPath ink = wholePoints();
    ink.width(w).move(x0, y0).line(x0, y1).stroke(false);
    ink.move(x1, y0).line(x1, y1).stroke(false);
    emit(s);
    return 0;
}

// The sides run between y1 and y0 and the crossbar lies at y0, leaving the y1 end open. Each piece
// is a path of two points, so the closing "s" only runs back over the same line.
int DrawPostSmallItem(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::int32_t w) {
    doColour(2);
    const std::string L = lineOp();
    std::string s = widthLine(w);
    s += ipt(x0, y1, "m") + ipt(x0, y0, L) + "s\r";
    s += ipt(x0, y0, "m") + ipt(x1, y0, L) + "s\r";
    s += ipt(x1, y0, "m") + ipt(x1, y1, L) + "s\r";
    // A lone point stroked inks nothing under a butt cap, but a bounding-box
    // reader counts it: it stands at the bracket's middle, on the page.
    s += ipt(x0 + (x1 - x0) / 2, y1 + (y0 - y1) / 2, "m") + "S\r\r";
    InkPath ink = wholePoints();
    ink.width(w).move(x0, y1).line(x0, y0).stroke(true);
    ink.move(x0, y0).line(x1, y0).stroke(true);
    ink.move(x1, y0).line(x1, y1).stroke(true);
    ink.move(x0 + (x1 - x0) / 2, y1 + (y0 - y1) / 2).stroke(false);
    emit(s);
    return 0;
}

int DrawPostCutMarks(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::int32_t w) {
    doColour(2);
    const std::string L = lineOp();
    std::string s = widthLine(w);
    s += ipt(x0, y0 + 10, "m") + ipt(x0 + 10, y0 + 10, L) + ipt(x0 + 10, y0, L) + "S\r";
    s += ipt(x0, y1 - 10, "m") + ipt(x0 + 10, y1 - 10, L) + ipt(x0 + 10, y1, L) + "S\r";
    // The right-hand marks stand one point further right: x1 = 200 gives an arm from 201 to 191,
    // still ten points long.
    s += ipt(x1 + 1, y0 + 10, "m") + ipt(x1 - 9, y0 + 10, L) + ipt(x1 - 9, y0, L) + "S\r";
    s += ipt(x1 + 1, y1 - 10, "m") + ipt(x1 - 9, y1 - 10, L) + ipt(x1 - 9, y1, L) + "S\r";
    InkPath ink = wholePoints();
    ink.width(w).move(x0, y0 + 10).line(x0 + 10, y0 + 10).line(x0 + 10, y0).stroke(false);
    ink.move(x0, y1 - 10).line(x0 + 10, y1 - 10).line(x0 + 10, y1).stroke(false);
    ink.move(x1 + 1, y0 + 10).line(x1 - 9, y0 + 10).line(x1 - 9, y0).stroke(false);
    ink.move(x1 + 1, y1 - 10).line(x1 - 9, y1 - 10).line(x1 - 9, y1).stroke(false);
    emit(s);
    return 0;
}

// Only page.bottom is used, so the page's top is taken as 0. With a bottom of 800, an item from
// 100 to 150 becomes top 700 and bottom 650. result may be the same object as item, as each field
// is read before it is overwritten.
int CorrectItemRect(const Rect16& page, const Rect16& item, Rect16& result) {
    result.left = item.left;
    result.right = item.right;
    result.top = static_cast<std::int16_t>(page.bottom - item.top);
    result.bottom = static_cast<std::int16_t>(page.bottom - item.bottom);
    return 0;
}

int TextPosition(std::int32_t x, std::int32_t y) {
    if (isPdf()) {
        // PDF has no Illustrator text objects: a text matrix inside BT ... ET.
        emit("1 0 0 1 " + formatInt(x) + " " + formatInt(y) + " Tm\r");
        return 0;
    }
    if (ds.ill <= VectorDialect::kTextSplit)
        emit("[1 0 0 1 " + formatInt(x) + " " + formatInt(y) + "]e\r");
    else
        emit("0 To\r1 0 0 1 " + formatInt(x) + " " + formatInt(y) + " 0 Tp\rTP\r0 Tr\r");
    return 0;
}

// In PDF this opens the BT that DrawTextEPS ends with ET, so the two must be called as a pair,
// with TextPosition between them. The size goes through pointsFour: 1200000 is written as 12.0000.
int SetAnyEpsFontP(std::int64_t sx, std::int64_t sy, const unsigned char* font, std::int32_t) {
    if (isPdf()) {
        // The page resources name the font /F1 (see the PDF page object).
        emit("BT\r/F1 " + pointsFour(sx) + " Tf\r");
        return 0;
    }
    // Above the split the font is set inside a text object of its own, opened here and ended by
    // the TO below. The run itself therefore needs another TextPosition before DrawTextEPS.
    if (ds.ill > VectorDialect::kTextSplit) TextPosition(10, 10);
    unsigned char ps[kTextSize] = {};
    // A font that is not null must have kTextSize readable bytes behind it; a null one gives an
    // empty name and skips the lookup.
    std::string_view name = font ? pstrView({font, kTextSize}) : std::string_view();
    pstrSet(ps, name);
    if (font) GetPrinterFontName(font, ps, 0);
    std::string s = "/_";
    s += pstrView(ps);
    s += " " + pointsFour(sx);
    if (ds.ill <= VectorDialect::kTextSplit)
        s += " " + pointsFour(sy) + " 0 0 z\r";
    else
        s += " Tf\rTO\r";
    emit(s);
    return 0;
}

// Both ends are included: first = 2 and last = 5 write four bytes. A null text or a reversed range
// writes an empty string, yet the closing operators still follow, so the text object does not stay
// open.
int DrawTextEPS(const char* text, std::int64_t first, std::int64_t last) {
    std::string s;
    if (isPdf()) {
        s += "(";
        if (text && first >= 0 && last >= first)
            s += psEscape(std::string_view(text + first, static_cast<std::size_t>(last - first + 1)));
        s += ") Tj\rET\r";
        emit(s);
        return 0;
    }
    if (ds.ill > VectorDialect::kTextSplit)
        s += "0 Ts\r100 Tz\r0 Tt\r0 TA\r0 0 5 TC\r100 100 200 TW\r0 0 0 Ti\r0 Ta\r0 0 2 2 3 Th\r0 Tq\r0 0 "
             "Tl\r0 Tc\r0 Tw\r";
    if (ds.ill == VectorDialect::kIllustrator88) s += formatInt(last - first) + " ";
    s += "(";
    if (text && first >= 0 && last >= first)
        s += psEscape(std::string_view(text + first, static_cast<std::size_t>(last - first + 1)));
    s += ")";
    // The doubled backslash puts the two characters \r into the string operand, whereas the other
    // returns here are real line ends.
    if (ds.ill <= VectorDialect::kTextSplit)
        s += "t\rT\r";
    else
        s += "Tx\r(\\r)TX\rTO\r";
    emit(s);
    return 0;
}

}  // namespace ludmark
