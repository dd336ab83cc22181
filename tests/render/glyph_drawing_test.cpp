// Linear rows of the glyph string as bar rectangles: merging, magnification
// and width factors, bar-width reduction, guard-bar drops, grip outlines,
// the Type 3 path form and the markers.
#include "render/glyph_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "dispatch/dispatcher.h"
#include "render/colour_ops.h"
#include "render/render_state.h"
#include "render/sink.h"
#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "symbology/core/glyph_string.h"
#include "tests/support/glyph_reader.h"
#include "tests/support/render_fixture.h"
#include "tests/support/test_symbol.h"

namespace ludmark::test {
namespace {

struct Bar {
    double xL, xR, yT, yB;
};

// The filled rectangles of a drawing (paths closed by "f" or "closepath").
std::vector<Bar> bars(const std::string& doc) {
    const auto ls = crLines(doc);
    std::vector<Bar> out;
    for (std::size_t i = 0; i + 4 < ls.size(); ++i) {
        const bool move = ls[i].ends_with(" m") || ls[i].ends_with(" moveto");
        if (!move) continue;
        const bool filled = (i + 5 < ls.size() && ls[i + 5] == "f") || ls[i + 4].ends_with("closepath");
        if (!filled) continue;
        out.push_back(
            {numberAt(ls[i], 0), numberAt(ls[i + 1], 0), numberAt(ls[i], 1), numberAt(ls[i + 2], 1)});
    }
    return out;
}

class GlyphDrawing : public RenderFixture {
   protected:
    void glyphs(std::string_view g) {
        std::copy(g.begin(), g.end(), gSymbol.chNum);
        gSymbol.cu_len = static_cast<std::int64_t>(g.size());
    }
    std::string draw(std::int32_t ts = 10) {
        auto sink = OutputSink::memory();
        rs.filRef = sink.get();
        drawCodebars(gSymbol, ts, 0, 0, 0, 0, 64.0, 100.0, 0.0);
        rs.filRef = nullptr;
        return sink->bytes();
    }
};

constexpr double kPtPerUm = 72.0 / 25400.0;

TEST_F(GlyphDrawing, AdjacentBarGlyphsMakeOneRectangle) {
    ds.code = 6;
    ds.ill = 95;
    glyphs("\r\x82\x82\r");
    const auto b = bars(draw());
    ASSERT_EQ(b.size(), 1u);
    EXPECT_NEAR(b[0].xR - b[0].xL, 2032 * kPtPerUm, 1e-9);  // 5.76 points
    EXPECT_NEAR(b[0].xL, 1.0, 1e-12);                       // extraMargin 0 + 1
}

TEST_F(GlyphDrawing, MagnificationAndWidthFactor) {
    struct Row {
        int code;
        double siz, scale;
    };
    const Row rows[] = {{6, 100, 1}, {6, 200, 2}, {5, 200, 4}, {31, 200, 1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.code * 1000 + r.siz);
        ds.code = r.code;
        ds.Siz = r.siz;
        ds.ill = 95;
        glyphs(r.code == 31 ? "\x82\r" : "\r\x82\r");
        const auto b = bars(draw());
        ASSERT_EQ(b.size(), 1u);
        EXPECT_NEAR(b[0].xR - b[0].xL, 1016 * r.scale * kPtPerUm, 1e-9);
    }
}

// The glyph widths are micrometres at 100 % times the type's factor: 2 for
// the Code 128 family, 0.5 for the types written in the half-size glyphs.
TEST_F(GlyphDrawing, WidthFactorOfEveryCodeType) {
    const std::set<int> twice = {5, 7};
    const std::set<int> half = {19, 20, 21, 24, 28, 30, 31, 32, 35, 36, 39};
    for (int code = 0; code < 46; ++code) {
        SCOPED_TRACE(code);
        EXPECT_EQ(codeWidthFactor(code), twice.contains(code) ? 2.0 : half.contains(code) ? 0.5 : 1.0);
    }
}

TEST_F(GlyphDrawing, BarWidthReductionComesOffTheRightEdge) {
    setEan13("5012345678900");
    ds.ill = 95;
    const auto nominal = bars(draw());
    ds.BWidthRed = 20;
    const auto reduced = bars(draw());
    ASSERT_EQ(nominal.size(), 30u);
    ASSERT_EQ(reduced.size(), 30u);
    for (std::size_t i = 0; i < nominal.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(reduced[i].xL, nominal[i].xL);
        EXPECT_NEAR(nominal[i].xR - reduced[i].xR, 20 * kPtPerUm, 1e-9);
    }
    ds.BWidthRed = 5000;  // more than any bar: width 0, never negative
    for (const Bar& b : bars(draw())) EXPECT_DOUBLE_EQ(b.xR, b.xL);
}

TEST_F(GlyphDrawing, Ean13GuardBarsReachFurtherDown) {
    setEan13("5012345678900");
    ds.ill = 95;
    ds.flushBars = 1;
    auto b = bars(draw(10));
    ASSERT_EQ(b.size(), 30u);
    for (std::size_t n = 1; n <= 30; ++n) {
        SCOPED_TRACE(n);
        const bool guard = n == 1 || n == 2 || n == 15 || n == 16 || n == 29 || n == 30;
        EXPECT_DOUBLE_EQ(b[n - 1].yB, guard ? 5.0 : 10.0);
        EXPECT_NEAR(b[n - 1].yT, 26.26 * 2.8346456, 1e-9);
    }
    ds.flushBars = 0;
    for (const Bar& bar : bars(draw(10))) EXPECT_DOUBLE_EQ(bar.yB, 10.0);
}

// Codes 23 and 24 set their line at 20 points per 100 % though the item
// passes the text size of 10: the bars stop above that line, as for a larger
// custom size.
TEST_F(GlyphDrawing, Code23And24BarsStopAboveTheirLine) {
    struct Case {
        int line;
        std::int32_t code;
        double siz;
        std::int32_t human, ts;
        double bottom;
    };
    const Case cases[] = {
        {__LINE__, 24, 100, 1, 10, 20.0}, {__LINE__, 24, 50, 1, 5, 10.0},
        {__LINE__, 24, 100, 0, 10, 10.0},  // no line: the text size as given
        {__LINE__, 23, 100, 1, 10, 20.0}, {__LINE__, 19, 100, 1, 10, 10.0},  // a line of 10 points
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ds.code = c.code;
        ds.ill = 95;
        ds.Siz = c.siz;
        ds.human = c.human;
        glyphs("\r\x82\r1234");
        const auto b = bars(draw(c.ts));
        ASSERT_EQ(b.size(), 1u);
        EXPECT_DOUBLE_EQ(b[0].yB, c.bottom);
    }
}

TEST_F(GlyphDrawing, TextAboveLeavesTheTopBandFree) {
    ds.code = 6;  // Code 39
    ds.attTop = 1;
    ds.ill = 95;
    glyphs("\r\x82\r");
    const auto b = bars(draw(10));
    ASSERT_EQ(b.size(), 1u);
    EXPECT_NEAR(b[0].yT, 26.26 * 2.8346456 - 10, 1e-9);
    EXPECT_DOUBLE_EQ(b[0].yB, 0.0);  // T - drop with drop = T
}

TEST_F(GlyphDrawing, GripOutlineBeforeEachBar) {
    ds.code = 6;
    ds.ill = 95;
    ds.grip = 20;
    glyphs("\r\x82\r");
    const auto ls = crLines(draw());
    std::size_t at = 0;
    while (at < ls.size() && ls[at] != "%%Barcode: Barcode") ++at;
    ASSERT_LT(at + 16, ls.size());
    EXPECT_EQ(ls[at + 1], "0 0 0 0 K");
    EXPECT_EQ(ls[at + 2], "0 R");
    EXPECT_EQ(ls[at + 3], "0.0566 w");
    EXPECT_TRUE(ls[at + 4].ends_with("  m"));
    EXPECT_EQ(ls[at + 4].substr(0, ls[at + 4].find(' ')), "1.000000");  // six decimals on the first line
    EXPECT_EQ(ls[at + 9], "s");
    EXPECT_EQ(ls[at + 10], "0 0 0 1 k");
    EXPECT_EQ(ls[at + 11], "0 w");
    EXPECT_TRUE(ls[at + 12].ends_with("  m"));
    EXPECT_EQ(ls[at + 17], "f");
}

TEST_F(GlyphDrawing, Type3PathsAndPdfOperators) {
    ds.code = 6;
    glyphs("\r\x82\r");
    ds.ill = 2;
    auto ls = crLines(draw());
    std::size_t at = 0;
    while (at < ls.size() && !ls[at].ends_with(" moveto")) ++at;
    ASSERT_LT(at + 4, ls.size());
    EXPECT_TRUE(ls[at + 1].ends_with("  rlineto"));
    EXPECT_TRUE(ls[at + 4].ends_with("  rlineto closepath"));
    EXPECT_NE(ls[at + 5], "f");
    ds.ill = 1115;
    const std::string pdf = draw();
    EXPECT_NE(pdf.find("  l\rf\r"), std::string::npos);
    EXPECT_EQ(pdf.find(" L\r"), std::string::npos);
}

TEST_F(GlyphDrawing, MarkersFrameTheBars) {
    ds.code = 6;
    ds.ill = 95;
    glyphs("\r\x82\r");
    const std::string doc = draw();
    const std::size_t start = doc.find("%%Barcode: Start\r");
    const std::size_t barsAt = doc.find("%%Barcode: Barcode\r");
    const std::size_t end = doc.find("%%Barcode: End Data\r");
    ASSERT_NE(start, std::string::npos);
    EXPECT_LT(start, barsAt);
    EXPECT_LT(barsAt, end);
    EXPECT_EQ(doc.find("%%Barcode: Barcode\r", barsAt + 1), std::string::npos);
    // No complete row (no CR): nothing between the markers, nothing read past cu_len.
    glyphs("\x82\x82");
    const std::string empty = draw();
    EXPECT_NE(empty.find("%%Barcode: Barcode\r%%Barcode: End Data\r"), std::string::npos);
}

TEST_F(GlyphDrawing, PharmacodeLastBarOnATransparentItem) {
    ds.code = 12;
    ds.ill = 95;
    ds.transpar_ent = 1;
    glyphs("\x82;\x82\r\x82;\x82\r");
    gSymbol.glastbar = 2;
    std::string doc = draw();
    EXPECT_NE(doc.find("1 1 1 1 k\r"), std::string::npos);  // light background: full black in all four
    ds.black22 = 80;
    doc = draw();
    EXPECT_NE(doc.find("0 0 0 .80 k\r"), std::string::npos);
    EXPECT_EQ(ds.black2, 100);  // the bar colour is back at once
}

// A small EAN's glyph row holds whole EAN-8 characters between three guard
// glyphs: drawn, it is the EAN-8's 22 bars from the end of the seven-module
// light margin to the end of the right guard (67 modules), over the whole
// height, and it is measured as the 81 modules with both margins.
TEST_F(GlyphDrawing, SmallEanDrawsTheBarsOfItsCharacters) {
    ds.code = 9;
    ds.ill = 95;
    ds.Hei = 20;
    glyphs("\2011234\2015670\201\r");  // 129 (octal 201) 1234 129 5670 129 CR
    const auto b = bars(draw());
    ASSERT_EQ(b.size(), 22u);
    const double module = 330 * kPtPerUm;
    EXPECT_NEAR(b.front().xL, 1.0 + 7 * module, 1e-9);       // extraMargin 0 + 1, then the light margin
    EXPECT_NEAR(b.front().xR - b.front().xL, module, 1e-9);  // the guard's first bar
    EXPECT_NEAR(b.back().xR, 1.0 + (7 + 67) * module, 1e-9);
    for (const Bar& bar : b) {
        EXPECT_NEAR(bar.yT, 20 * 2.8346456, 1e-9);
        EXPECT_NEAR(bar.yB, 0.0, 1e-9);  // no text band: the row carries no text
    }
    EXPECT_EQ(GetCodeWidth(gSymbol), 81 * 330 + 330);
}

// Codablock F stacks its rows (here three, each framed by seven light
// modules) in the bar area, first row on top, in equal touching bands; every
// row's bars are its own glyph row at half its glyph widths (0.5 mm modules),
// and the symbol is measured as half its first row plus 2640 µm.
TEST_F(GlyphDrawing, CodablockDrawsEveryRowInItsOwnBand) {
    ds.code = 39;
    ds.ill = 95;
    ds.Hei = 20;
    setMainData("CODABLOCK EXPORT TEST");
    ASSERT_EQ(LUDmark(), 0);
    const GlyphRows rows = splitRows(currentGlyphs());
    ASSERT_EQ(rows.rows.size(), 3u);
    const auto b = bars(draw());
    const double top = 20 * 2.8346456, bottom = 10;  // the bars leave the text band, as every linear code's
    const double band = (top - bottom) / 3;
    std::size_t k = 0;
    for (std::size_t r = 0; r < rows.rows.size(); ++r) {
        SCOPED_TRACE(r);
        double u = 0;
        for (const std::int32_t run : widthRuns(rows.rows[r], 39)) {
            if (run > 0) {
                ASSERT_LT(k, b.size());
                EXPECT_NEAR(b[k].xL, 1.0 + u * 0.5 * kPtPerUm, 1e-9);
                EXPECT_NEAR(b[k].xR - b[k].xL, run * 0.5 * kPtPerUm, 1e-9);
                EXPECT_NEAR(b[k].yT, top - static_cast<double>(r) * band, 1e-9);
                EXPECT_NEAR(b[k].yB, top - static_cast<double>(r + 1) * band, 1e-9);
                ++k;
            }
            u += run < 0 ? -run : run;
        }
    }
    EXPECT_EQ(k, b.size());
    double first = 0;  // the first row after its first glyph, as the measure reads it
    for (const std::int32_t run : widthRuns(rows.rows[0].substr(1), 39)) first += run < 0 ? -run : run;
    EXPECT_EQ(GetCodeWidth(gSymbol), std::floor((first + 330) / 2) + 2640);
}

TEST_F(GlyphDrawing, LeftMarginAndPadding) {
    glyphs("\xa0\xa0\x82\r");
    EXPECT_EQ(getLeftMarginEPS(gSymbol), 2000);
    unsigned char p[kTextSize] = {};
    pstrSet(p, "-566");
    padToLen(p, 6);
    EXPECT_EQ(pstrView(p), "-00566");
    pstrSet(p, "1234567");
    padToLen(p, 6);
    EXPECT_EQ(pstrView(p), "1234567");
}

}  // namespace
}  // namespace ludmark::test
