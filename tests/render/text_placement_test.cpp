// Where the human-readable characters go: the EAN-13 digits under their
// symbol characters (ISO/IEC 15420 module positions), the add-on digits over
// the add-on bars with the light-margin mark, the small first digit, the UPC-A
// end digits, and the centred line under a matrix symbol.
#include "render/text_placement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dispatch/dispatcher.h"
#include "render/block_text_lines.h"
#include "render/eps_headers.h"
#include "render/font_text.h"
#include "render/glyph_drawing.h"
#include "render/placed_text.h"
#include "render/render_state.h"
#include "render/sink.h"
#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "symbology/core/glyph_string.h"
#include "tests/support/render_fixture.h"
#include "tests/support/test_symbol.h"

namespace ludmark::test {
namespace {

constexpr double kUnitsPerMicron = 72.0 / 25400.0 * 100000.0;
constexpr std::int64_t kShift = 100000;  // extraMargin 0 + 1 point, as the bars
constexpr double kModule = 330.0;        // µm

std::int64_t units(double microns) {
    return static_cast<std::int64_t>(microns * kUnitsPerMicron);
}

class TextPlacement : public RenderFixture {
   protected:
    void SetUp() override {
        RenderFixture::SetUp();
        ds.ill = 95;
        ds.Siz = 100;
        ds.Hei = 20;
        ds.human = 1;
        ds.attTop = 0;
        ds.extraMargin = 0;
        ds.line = 0;
        ds.gBaseAdjust = 0;
        ds.customTeSize = 0;
        ds.smallFirstChar = 0;
        ds.HaTex = 0;
        ds.non_light = 1;
        setPlacementLog(&log);
        setStringLog(&strings);
    }
    void TearDown() override {
        setPlacementLog(nullptr);
        setStringLog(nullptr);
        RenderFixture::TearDown();
    }
    // Builds the symbol with the encoders, as Generate does.
    void build(std::int32_t code, std::int32_t variation, std::string_view data, std::string_view addOn) {
        ds.code = code;
        ds.variation1 = variation;
        copyText(ds.chMainCode, data);
        ds.len1 = static_cast<std::int64_t>(data.size());
        copyText(ds.chMainCode2, data);
        ds.len11 = ds.len1;
        copyText(ds.chAddCode, addOn);
        ds.len2 = static_cast<std::int64_t>(addOn.size());
        ds.BW = 0;
        ASSERT_EQ(LUDmark(), 0);
    }
    void glyphs(std::string_view g) {
        std::copy(g.begin(), g.end(), gSymbol.chNum);
        gSymbol.cu_len = static_cast<std::int64_t>(g.size());
    }
    // ts: the text size the item passes (20 for codes 4 to 8, else 10).
    std::string draw(double top = 60.0, std::int32_t ts = 10) {
        log.clear();
        strings.clear();
        auto sink = OutputSink::memory();
        rs.filRef = sink.get();
        drawCodebars(gSymbol, ts, 0, 0, 0, 0, top, 120.0, 0.0);
        rs.filRef = nullptr;
        return sink->bytes();
    }
    std::vector<PlacedCharacter> log;
    std::vector<PlacedString> strings;
};

// Left edges (points) of the filled bar rectangles, in drawing order.
std::vector<double> barLefts(const std::string& doc) {
    std::vector<double> out;
    const std::vector<std::string> ls = crLines(doc);
    const std::size_t from = doc.find("%%Barcode: Barcode");
    std::size_t at = 0;
    for (std::size_t i = 0; i + 5 < ls.size(); ++i) {
        at += ls[i].size() + 1;
        if (at < from || !ls[i].ends_with(" m") || ls[i + 5] != "f") continue;
        double x = 0;
        parseDouble(ls[i].substr(0, ls[i].find(' ')), x);
        out.push_back(x);
    }
    return out;
}

TEST_F(TextPlacement, Ean13DigitsStandUnderTheirSymbolCharacters) {
    build(0, 0, "590123412345", "");
    draw();
    ASSERT_EQ(log.size(), 14u);
    std::string digits;
    for (const auto& c : log) digits += static_cast<char>(c.ch);
    EXPECT_EQ(digits, "5901234123457<");  // the text row ends with the light-margin mark
    // ISO/IEC 15420: 11 light modules, the 3-module guard, six 7-module left
    // characters, the 5-module centre guard, six right characters.
    constexpr double kQuiet = 11 * kModule;
    EXPECT_EQ(log[0].x, kShift);  // the first digit stands in the light margin
    for (int k = 2; k <= 13; ++k) {
        SCOPED_TRACE(k);
        const bool left = k <= 7;
        const int i = left ? k - 2 : k - 8;
        const double start = kQuiet + (left ? 3 : 50) * kModule + 7 * kModule * i;
        // Left digits move 1.4 points right in the bar font.
        const std::int64_t extra = left ? 140000 : 0;
        EXPECT_NEAR(static_cast<double>(log[k - 1].x), static_cast<double>(units(start) + extra + kShift),
                    1.0);
        EXPECT_EQ(log[k - 1].y, 0);
        EXPECT_EQ(log[k - 1].size, 100);
    }
}

TEST_F(TextPlacement, SmallFirstDigitIsSmallerAndFurtherRight) {
    build(0, 0, "590123412345", "");
    draw();
    const auto plain = log;
    ds.smallFirstChar = 1;
    draw();
    ASSERT_EQ(log.size(), plain.size());
    EXPECT_EQ(log[0].size, 70);
    EXPECT_EQ(log[0].x - plain[0].x, 323959);  // 3.24 points at 100 %
    EXPECT_EQ(log[1].size, 100);
    EXPECT_EQ(log[1].x, plain[1].x);
}

TEST_F(TextPlacement, AddOnDigitsStandOverTheAddOnBars) {
    build(0, 0, "590123412345", "12");
    const auto bars = barLefts(draw());
    ASSERT_GE(bars.size(), 31u);
    // Bar 31 is the first add-on bar (30 bars in an EAN-13); its left edge is
    // u0 at 100 % plus the one-point shift.
    const double u0 = std::round((bars[30] - 1.0) * 25400.0 / 72.0);  // whole micrometres
    std::vector<PlacedCharacter> addOn;
    for (const auto& c : log)
        if (c.y != 0) addOn.push_back(c);
    ASSERT_EQ(addOn.size(), 3u);
    const std::int64_t y = static_cast<std::int64_t>((60.0 + 0.15 * 10) * 100000);
    const double expectedX[3] = {u0 + 1320, u0 + 1320 + 2970, u0 + 1320 + 2 * 2970 - 660};
    const unsigned char expectedCh[3] = {'1', '2', '<'};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(addOn[k].ch, expectedCh[k]);
        EXPECT_EQ(addOn[k].x, units(expectedX[k]) + kShift);
        EXPECT_EQ(addOn[k].y, y);
    }
    ds.non_light = 0;
    draw();
    int marks = 0;
    for (const auto& c : log) marks += c.ch == '<' && c.y != 0;
    EXPECT_EQ(marks, 0);
}

TEST_F(TextPlacement, UpcaLastDigitMovesByItsCheckDigit) {
    // 01234567898 has the check digit 1, 01234567895 the check digit 0; the
    // two text rows have the same widths.  Without an add-on the 12th
    // character moves right by (421000 + d) x s hundred-thousandths of a
    // point, d 116000 for '1' and 0 for '0'; with one, by 1.4 points.
    build(10, 0, "01234567895", "");
    draw();
    ASSERT_EQ(log.size(), 12u);
    EXPECT_EQ(log[11].ch, '0');
    const auto checkZero = log;
    build(10, 0, "01234567898", "");
    draw();
    ASSERT_EQ(log.size(), 12u);
    EXPECT_EQ(log[11].ch, '1');
    EXPECT_EQ(log[11].x - checkZero[11].x, 116000);
    for (int k = 0; k < 11; ++k) EXPECT_EQ(log[k].x, checkZero[k].x) << k;
    // The first and last characters are small.
    EXPECT_EQ(log[0].size, 80);
    EXPECT_EQ(log[11].size, 80);
    for (int k = 1; k < 11; ++k) EXPECT_EQ(log[k].size, 100) << k;
    const auto checkOne = log;
    build(10, 0, "01234567898", "12");
    draw();
    std::vector<PlacedCharacter> line;  // the add-on digits stand higher
    for (const auto& c : log)
        if (c.y == 0) line.push_back(c);
    ASSERT_EQ(line.size(), 12u);
    EXPECT_EQ(line[11].x - checkOne[11].x, 140000 - (421000 + 116000));
}

TEST_F(TextPlacement, MatrixLineIsCentredInThePageBox) {
    build(40, 0, "12345", "");
    rs.gCodeWidthBox = 100.0;
    rs.gCodeHeightBox = 110.0;
    draw(100.0);
    ASSERT_EQ(log.size(), 5u);
    const double wt = getStringWidthEps("12345", "LudmarkAB", 10);
    const std::int64_t start = static_cast<std::int64_t>((100.0 - wt) / 2) * 100000;
    EXPECT_EQ(log[0].x, start);
    EXPECT_EQ(log[0].size, 100);
    EXPECT_EQ(log[0].y, 100000);  // trunc(100 / 100) points
    EXPECT_EQ(log[4].x - log[0].x, 4 * units(2310));
}

// In an installed text font the matrix line's characters advance by their
// own widths, so that the line is as wide as the box was measured for and
// stands centred in it; in the bar font they keep the fixed advance.
TEST_F(TextPlacement, MatrixLineInATextFontAdvancesByRealWidths) {
    build(40, 0, "W1i.MW", "");
    pstrSet(ds.fontBelow, "Helvetica");
    rs.gCodeWidthBox = 100.0;
    rs.gCodeHeightBox = 110.0;
    draw(100.0);
    ASSERT_EQ(log.size(), 6u);
    const platform::FontMatch helvetica = platform::fonts().findForDrawing("Helvetica");
    double wt = 0.0;
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        const char ch = "W1i.MW"[k];
        EXPECT_NEAR(static_cast<double>(log[k].x - log[0].x), wt * 100000.0, 2.0);
        wt += *platform::fonts().advanceWidth(helvetica, std::string_view(&ch, 1), 10.0);
    }
    EXPECT_NEAR(static_cast<double>(log[0].x) / 100000.0, std::trunc((100.0 - wt) / 2.0), 1e-9);
}

// The GS1 forms encode the data with the FNC1 marks "\1"; the line under the
// symbol shows the data as given, and the box is measured for that line.
TEST_F(TextPlacement, Gs1MatrixLineShowsTheDataWithoutFnc1Marks) {
    struct Case {
        int line;
        std::int32_t code, variation;
        const char* data;
        const char* shown;
    };
    const Case cases[] = {
        {__LINE__, 38, 2, "(01)09501101020917(10)AB12", "(01)09501101020917(10)AB12"},
        {__LINE__, 38, 3, "3400912345676", "3400912345676"},  // carried as (01)03400912345676
        {__LINE__, 40, 1, "(01)09501101020917(21)XY", "(01)09501101020917(21)XY"},
        {__LINE__, 40, 0, "(01)2345", "(01)2345"},  // no GS1 form: the data as encoded
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        build(c.code, c.variation, c.data, "");
        EXPECT_EQ(matrixLineText(), c.shown);
        rs.gCodeWidthBox = 200.0;
        rs.gCodeHeightBox = 110.0;
        draw(100.0);
        std::string drawn;
        for (const auto& p : log) drawn += static_cast<char>(p.ch);
        EXPECT_EQ(drawn, c.shown);
    }
}

// Letters with descenders (OCR-B standing in for the bar font's missing lower
// case) are lifted so that they never go below the box; a line without them
// keeps its baseline of trunc(n / 100) points.
TEST_F(TextPlacement, MatrixLineDescendersStayInsideTheBox) {
    ds.Siz = 150;  // size 150: the baseline trunc(1.5) points up, descenders 1.2 points down
    for (const char* text : {"12345", "gjpqy"}) {
        SCOPED_TRACE(text);
        build(40, 0, text, "");
        rs.gCodeWidthBox = 100.0;
        rs.gCodeHeightBox = 110.0;
        draw(100.0);
        ASSERT_EQ(log.size(), 5u);
        const double y = static_cast<double>(log[0].y) / 100000.0;
        const double bottom =
            pathForString(text, platform::fonts().findForDrawing("LudmarkAB"), 15.0).tightBounds().minY;
        if (std::string_view(text) == "12345")
            EXPECT_EQ(y, 1.0);
        else
            EXPECT_GT(y, 1.0);
        EXPECT_GE(y + bottom, 0.0);
    }
}

// Type 3 bars are only closed paths until the glyph's final "Fill"; the
// characters fill their own outlines (clearing the path), so the bars are
// filled once before the first character, and only when one follows.
TEST_F(TextPlacement, Type3BarsAreFilledBeforeTheDigits) {
    build(0, 0, "590123412345", "");
    ds.ill = 2;
    std::string doc = draw();
    const std::size_t end = doc.find("%%Barcode: End Data\r");
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(doc.substr(end + 20, 5), "Fill\r");
    EXPECT_EQ(doc.find("Fill\r", end + 25), std::string::npos);
    ds.human = 0;
    doc = draw();
    EXPECT_EQ(doc.find("Fill\r"), std::string::npos);
}

// The ink of a placed line string in points: drawFontOutlineString sets the
// text 5 points left of the x it is given.
platform::Bounds placedInk(const PlacedString& p) {
    const platform::FontMatch font = platform::fonts().findForDrawing(p.font);
    platform::Bounds b = pathForString(p.text, font, std::trunc(p.size) / 10.0).tightBounds();
    b.minX += p.x - 5.0;
    b.maxX += p.x - 5.0;
    return b;
}

// A bar row: `quiet` light modules of 1000 µm (glyph 160), `pairs` times a
// 330 µm bar and a 330 µm space, a last bar, `trail` light modules.
std::string barRow(int quiet, int pairs, int trail) {
    std::string row(static_cast<std::size_t>(quiet), '\xA0');
    for (int i = 0; i < pairs; ++i) row += "\xBE;";
    return row + "\xBE" + std::string(static_cast<std::size_t>(trail), '\xA0');
}

// The text line drawn as one string stands where its justification puts it
// relative to the bars as drawn, whatever light margins the row has and
// whatever the code type's width factor: centred under the bars, or from the
// first bar's left edge, or to the last bar's right edge.
TEST_F(TextPlacement, TextLineStandsUnderTheBarsAsJustified) {
    struct Case {
        int line;
        std::int32_t code;
        std::int32_t TEjust;
        const char* font;
        int quiet, trail;  // light modules of 1000 µm before and after the bars
        const char* text;
    };
    const Case cases[] = {
        {__LINE__, 6, 1, "LudmarkAB", 10, 5, "ABC123"},  // light margins of unequal width
        {__LINE__, 6, 0, "LudmarkAB", 10, 5, "ABC123"},
        {__LINE__, 6, -1, "LudmarkAB", 10, 5, "ABC123"},
        {__LINE__, 5, 1, "Helvetica", 7, 7, "HELLO"},  // width factor 2
        {__LINE__, 5, -1, "Helvetica", 7, 7, "HELLO"},
        {__LINE__, 19, 1, "LudmarkAB", 0, 0, "123-45"},  // width factor 0.5, no light margins
        {__LINE__, 28, 0, "LudmarkAB", 10, 10, "CODE93"},
    };
    constexpr int kPairs = 150;  // wider than any of the lines
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string row = barRow(c.quiet, kPairs, c.trail);
        glyphs(row + "\r" + row + "\r" + c.text);
        ds.code = c.code;
        ds.variation1 = 0;
        ds.TEjust = c.TEjust;
        pstrSet(ds.fontBelow, c.font);
        draw(60.0, c.code >= 4 && c.code <= 8 ? 20 : 10);
        ASSERT_EQ(strings.size(), 1u);
        EXPECT_EQ(strings[0].text, c.text);
        const double f = codeWidthFactor(c.code);
        const double left = 1.0 + c.quiet * 1000.0 * f * 72.0 / 25400.0;  // the bars' one-point shift
        const double right = left + (2 * kPairs + 1) * 330.0 * f * 72.0 / 25400.0;
        const platform::Bounds ink = placedInk(strings[0]);
        ASSERT_GT(ink.width(), 10.0);
        if (c.TEjust == 0)
            EXPECT_NEAR(ink.minX, left, 0.01);
        else if (c.TEjust == -1)
            EXPECT_NEAR(ink.maxX, right, 0.01);
        else
            EXPECT_NEAR((ink.minX + ink.maxX) / 2.0, (left + right) / 2.0, 0.01);
    }
}

// The x extent (points) of the path points written between two markers of a
// drawing: the bars between "%%Barcode: Barcode" and "%%Barcode: End Data",
// the characters after it.
std::pair<double, double> pathExtent(const std::string& doc, std::string_view from, std::string_view to) {
    const std::size_t a = doc.find(from);
    const std::size_t b = to.empty() ? doc.size() : doc.find(to, a);
    double lo = 1e9, hi = -1e9;
    for (const std::string& l : crLines(doc.substr(a, b - a))) {
        std::vector<std::string> words;
        std::size_t at = 0;
        while (at < l.size()) {
            const std::size_t next = l.find(' ', at);
            words.push_back(l.substr(at, next == std::string::npos ? std::string::npos : next - at));
            if (next == std::string::npos) break;
            at = next + 1;
        }
        if (words.size() < 3) continue;
        const std::string& op = words.back();
        if (op != "m" && op != "l" && op != "L" && op != "c" && op != "C") continue;
        for (std::size_t i = 0; i + 1 < words.size(); i += 2) {
            double x = 0;
            if (!parseDouble(words[i], x)) continue;
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
    }
    return {lo, hi};
}

// The ITF line is laid out character by character; its ink stands under the
// bars as justified, as the string lines do.  DUN 16 (code 23), built as
// ITF, takes the same line at the same size.
TEST_F(TextPlacement, ItfLineStandsUnderTheBarsAsJustified) {
    struct Case {
        int line;
        std::int32_t code, just;
        const char* data;  // with its check digit
    };
    const Case cases[] = {
        {__LINE__, 4, 1, "12345678901231"},
        {__LINE__, 4, 0, "12345678901231"},
        {__LINE__, 4, -1, "12345678901231"},
        {__LINE__, 23, 1, "1234567890123452"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ds.nCheck = 1;  // no check digit: the digits as they stand
        ds.ratio = 5;
        ds.chSpace = 0;
        build(c.code, 0, c.data, "");
        ds.TEjust = c.just;
        const std::string doc = draw(60.0, 20);
        ASSERT_EQ(log.size(), std::string_view(c.data).size());
        for (const PlacedCharacter& p : log) EXPECT_EQ(p.size, 200);  // trunc(200 x s)
        const auto bars = pathExtent(doc, "%%Barcode: Barcode", "%%Barcode: End Data");
        const auto ink = pathExtent(doc, "%%Barcode: End Data", "");
        ASSERT_LT(bars.first, bars.second);
        if (c.just == 0)
            EXPECT_NEAR(ink.first, bars.first, 0.05);
        else if (c.just == -1)
            EXPECT_NEAR(ink.second, bars.second, 0.05);
        else
            EXPECT_NEAR((ink.first + ink.second) / 2.0, (bars.first + bars.second) / 2.0, 0.05);
    }
}

// A line wider than the symbol and its light margins is set smaller, on the
// same baseline, so that the box never cuts it.
TEST_F(TextPlacement, TextLineWiderThanTheSymbolIsSetSmaller) {
    const std::string row = barRow(10, 20, 10);
    glyphs(row + "\r" + row + "\r" + "(01)09501101020917(10)AB12");
    ds.code = 7;
    ds.variation1 = 0;
    pstrSet(ds.fontBelow, "Helvetica");
    ds.TEjust = 1;
    draw(60.0, 20);
    ASSERT_EQ(strings.size(), 1u);
    EXPECT_LT(strings[0].size, 200.0);  // codes 4 to 8: trunc(200 x s) unless it must shrink
    const double f = codeWidthFactor(7);
    const platform::Bounds ink = placedInk(strings[0]);
    EXPECT_GE(ink.minX, 1.0 - 1e-6);
    EXPECT_LE(ink.maxX, 1.0 + (20.0 * 1000.0 + 41 * 330.0) * f * 72.0 / 25400.0 + 1e-6);
    const double y = strings[0].y;
    // The baseline is that of the size the line was given.
    glyphs(row + "\r" + row + "\r" + "AB12");
    draw(60.0, 20);
    ASSERT_EQ(strings.size(), 1u);
    EXPECT_EQ(strings[0].size, 200.0);
    EXPECT_EQ(strings[0].y, y);
}

// The line stands in the band the bars leave free under them, a point clear
// of them at 20 points: the bar font's digits (0.87 of the size tall on a
// lift of 2 points) move down, within the box; a line that fits keeps the
// baseline it is given.
TEST_F(TextPlacement, TextLineKeepsClearOfTheBars) {
    struct Case {
        int line;
        std::int32_t code, ts;
        const char* font;
        const char* text;
        bool moves;
    };
    const Case cases[] = {
        {__LINE__, 6, 20, "LudmarkAB", "CODE39", true},
        {__LINE__, 19, 10, "LudmarkAB", "123-45", true},
        {__LINE__, 5, 20, "Helvetica", "HELLO12", false},
        {__LINE__, 30, 10, "LudmarkAB", "SN34RD", false},  // postal bars hang from the top: the line stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string row = barRow(10, 100, 10);
        glyphs(row + "\r" + row + "\r" + c.text);
        ds.code = c.code;
        ds.variation1 = 0;
        pstrSet(ds.fontBelow, c.font);
        draw(60.0, c.ts);
        ASSERT_EQ(strings.size(), 1u);
        const platform::FontMatch font = platform::fonts().findForDrawing(c.font);
        const platform::Bounds ink = pathForString(c.text, font, strings[0].size / 10.0).tightBounds();
        const double k = std::string_view(c.font) == "Helvetica" ? 3.0 : 2.0;  // the string writer's lift
        const double y = strings[0].y + k;
        EXPECT_GE(y + ink.minY, -1e-9);
        if (c.code == 30) {
            EXPECT_EQ(strings[0].size, 200.0);  // trunc(200 x s), not made smaller
        } else {
            EXPECT_LE(y + ink.maxY, 0.95 * c.ts + 1e-9);
        }
        // The baseline as given: trunc(0.1 x ts) less a tenth of the text
        // scale, cut to whole points.
        const double given = std::trunc(std::trunc(0.1 * c.ts) - 0.1 * strings[0].size / 100.0);
        if (c.moves)
            EXPECT_LT(strings[0].y, given);
        else
            EXPECT_EQ(strings[0].y, given);
    }
}

// The EAN-13 text line (flushBars 0, strip_extra 1) is digits spaced by the
// bar font's space glyphs: in a text font those never show as characters; a
// run of them that parts groups of digits is one blank.
TEST_F(TextPlacement, Ean13TextLineShowsSpaceGlyphsAsBlanks) {
    const std::string row = barRow(11, 40, 7);
    // ';' is one module (330 µm), ':' two, '?' four: 1650 µm between groups.
    glyphs(row + "\r" + row + "\r" + "?:;5;;;;;0123;45;;;;;678900;;;<");
    ds.code = 0;
    ds.variation1 = 2;
    ds.flushBars = 0;
    ds.strip_extra = 1;
    ds.customTeSize = 15;
    for (const char* font : {"Helvetica-Bold", "LudmarkAB"}) {
        SCOPED_TRACE(font);
        pstrSet(ds.fontBelow, font);
        draw();
        ASSERT_EQ(strings.size(), 1u);
        EXPECT_EQ(strings[0].text, "5 012345 678900<");
    }
}

TEST_F(TextPlacement, DataBarLineShowsAtMostEighteenCharacters) {
    ds.code = 37;
    ds.variation1 = 0;
    ds.Hei = 10;
    ds.customTeSize = 6;  // 18 characters of 6 points fit under 96 modules
    ds.non_light = 0;
    std::string row;
    for (int i = 0; i < 48; ++i) row += "\xBE;";
    glyphs(row + "\r" + row + "\r(01)00012345678905XY");
    draw();
    ASSERT_EQ(strings.size(), 1u);
    EXPECT_EQ(strings[0].text, "(01)00012345678905");
    EXPECT_EQ(strings[0].size, 60.0);  // 10 x the text size
    EXPECT_EQ(strings[0].y, 0.0);      // the line offset
}

TEST_F(TextPlacement, Code128TwoSizeLineHasWhiteCharactersInABlackBox) {
    ds.code = 5;
    ds.variation1 = 2;
    glyphs("\xBE;\xBE\r\xBE;\xBE\r(00)12345678901234567");
    const std::string doc = draw();
    ASSERT_EQ(strings.size(), 4u);
    EXPECT_EQ(strings[0].text, "(");
    EXPECT_EQ(strings[1].text, "0)1");
    EXPECT_EQ(strings[2].text, "3456789");
    EXPECT_EQ(strings[3].text, "123");
    EXPECT_EQ(strings[0].size, 100.0);
    EXPECT_EQ(strings[1].size, 180.0);
    EXPECT_EQ(strings[2].size, 180.0);
    EXPECT_EQ(strings[3].size, 100.0);
    EXPECT_EQ(strings[1].x - strings[0].x, 24.0);
    EXPECT_EQ(strings[2].x - strings[0].x, 72.0);
    EXPECT_EQ(strings[3].x - strings[0].x, 152.0);
    // The box, then white for the characters inside it, then the bar colour.
    const std::size_t white = doc.find("0 0 0 0 k\r", doc.find("%%Barcode: End Data"));
    ASSERT_NE(white, std::string::npos);
    EXPECT_NE(doc.find("0 0 0 1 k\r", white), std::string::npos);
}

}  // namespace
}  // namespace ludmark::test
