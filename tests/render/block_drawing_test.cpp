// Stacked, PDF417 and matrix symbols as rectangles: row heights and extents,
// every bar run of every row (the first included), matrix module size and placement, the background,
// and glyph strings without a bar row.
#include "render/block_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "render/eps_headers.h"
#include "render/glyph_drawing.h"
#include "render/render_state.h"
#include "render/sink.h"
#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "symbology/core/glyph_string.h"
#include "tests/support/render_fixture.h"
#include "tests/support/test_symbol.h"

namespace ludmark::test {
namespace {

struct Box {
    double xL, xR, yT, yB;
};

// Filled four-sided paths: a move line, four line lines, then "f".
std::vector<Box> boxes(const std::string& doc) {
    const auto ls = crLines(doc);
    std::vector<Box> out;
    for (std::size_t i = 0; i + 5 < ls.size(); ++i) {
        if (!ls[i].ends_with(" m") || ls[i + 5] != "f") continue;
        const double xs[2] = {numberAt(ls[i], 0), numberAt(ls[i + 2], 0)};
        const double ys[2] = {numberAt(ls[i], 1), numberAt(ls[i + 2], 1)};
        out.push_back(
            {std::min(xs[0], xs[1]), std::max(xs[0], xs[1]), std::max(ys[0], ys[1]), std::min(ys[0], ys[1])});
    }
    return out;
}

// What lies between "%%Barcode: Barcode" and "%%Barcode: End Data".
std::string between(const std::string& doc) {
    const std::size_t a = doc.find("%%Barcode: Barcode\r");
    const std::size_t b = doc.find("%%Barcode: End Data\r");
    if (a == std::string::npos || b == std::string::npos || b < a) return "<markers missing>";
    return doc.substr(a + 19, b - a - 19);
}

class BlockDrawing : public RenderFixture {
   protected:
    void SetUp() override {
        RenderFixture::SetUp();
        ds.ill = 95;
        ds.Siz = 100;
        ds.human = 0;
        ds.attTop = 0;
        ds.extraMargin = 0;
        ds.BWidthRed = 0;
        ds.transpar_ent = 0;
        rs.gOffset = 0.0;
    }
    void glyphs(std::string_view g) {
        std::copy(g.begin(), g.end(), gSymbol.chNum);
        gSymbol.cu_len = static_cast<std::int64_t>(g.size());
    }
    std::string draw(double top = 64.0, std::int32_t ts = 10) {
        auto sink = OutputSink::memory();
        rs.filRef = sink.get();
        drawCodebars(gSymbol, ts, 0, 0, 0, 0, top, 100.0, 0.0);
        rs.filRef = nullptr;
        return sink->bytes();
    }
};

constexpr double kEps = 1e-6;
const std::string kDarkLightDark = "\xBE;\xBE";  // 190 dark, ';' light, 190 dark

TEST_F(BlockDrawing, Pdf417RowsShareTheTruncatedHeight) {
    ds.code = 42;
    ds.Hei = 10;  // trunc(28.346) = 28 points, 10 rows of 2 points
    std::string g;
    for (int r = 0; r < 10; ++r) g += kDarkLightDark + "\r";
    glyphs(g);
    const auto b = boxes(draw());
    ASSERT_EQ(b.size(), 20u);
    for (int r = 0; r < 10; ++r) {
        SCOPED_TRACE(r);
        EXPECT_NEAR(b[2 * r].yT, 28.0 - 2.0 * r, kEps);
        EXPECT_NEAR(b[2 * r].yB, 26.0 - 2.0 * r, kEps);
    }
    EXPECT_NEAR(b.back().yB, 8.0, kEps);
    // 330 µm modules from the bars' shift of extraMargin + 1 points.
    EXPECT_NEAR(b[0].xL, 1.0, kEps);
    EXPECT_NEAR(b[0].xR, 1.0 + 330 * 72.0 / 25400.0, 1e-5);
}

// A row that starts with a dark module starts with a real bar (the left row
// address pattern): it is drawn like every other run.
TEST_F(BlockDrawing, MicroPdf417DrawsTheFirstRunOfEveryRow) {
    ds.code = 41;
    ds.Hei = 10;
    glyphs(kDarkLightDark + "\r" + kDarkLightDark + "\r");
    const auto b = boxes(draw());
    ASSERT_EQ(b.size(), 4u);
    for (int r = 0; r < 2; ++r) {
        SCOPED_TRACE(r);
        EXPECT_NEAR(b[2 * r].xL, 1.0, 1e-5);
        EXPECT_NEAR(b[2 * r + 1].xL, 1.0 + 660 * 72.0 / 25400.0, 1e-5);
    }
}

TEST_F(BlockDrawing, DegenerateGlyphStringsDrawNothingBetweenTheMarkers) {
    struct Case {
        const char* name;
        std::int32_t code;
        std::string glyphs;
        double hei;
    };
    const Case cases[] = {
        {"PDF417 message", 42, "Not enough rows and columns for the code", 10},
        {"PDF417 empty", 42, "", 10},
        {"PDF417 zero height", 42, kDarkLightDark + "\r", 0},
        {"MicroPDF417 message", 41, "Not enough rows and columns for error correction level", 10},
        {"DataBar empty", 37, "", 10},
        {"QR empty", 40, "", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ds.code = c.code;
        ds.variation1 = 0;
        ds.Hei = c.hei;
        ds.transpar_ent = 1;
        glyphs(c.glyphs);
        const std::string doc = draw();
        EXPECT_EQ(between(doc), "");
        EXPECT_NE(doc.find("%%Barcode: End Data\r"), std::string::npos);
    }
}

TEST_F(BlockDrawing, DataBarStackedRowsWithTextBelow) {
    // Worked example: Hei 30, text size 10, human 1 at 100 %:
    // A = 85.038, Z = 10, c = 47.519, m = 0.935.
    ds.code = 37;
    ds.variation1 = 2;
    ds.Hei = 30;
    ds.human = 1;
    glyphs(kDarkLightDark + "\r" + kDarkLightDark + "\r" + kDarkLightDark + "\r(01)00012345678905");
    const auto b = boxes(between(draw()));
    ASSERT_EQ(b.size(), 6u);  // both runs of every row, separator included
    const double tops[] = {85.038, 48.454, 46.584};
    const double bottoms[] = {48.454, 46.584, 10.0};
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        for (int k = 0; k < 2; ++k) {
            EXPECT_NEAR(b[2 * r + k].yT, tops[r], 1e-3);
            EXPECT_NEAR(b[2 * r + k].yB, bottoms[r], 1e-3);
        }
        EXPECT_NEAR(b[2 * r].xL, 1.0, 1e-5);  // the row's first bar
    }
}

TEST_F(BlockDrawing, ExpandedStackedGroupsOfDataAndSeparatorRows) {
    // Two data rows with three separator rows between them, Hei 30, text
    // size 10, human 1: A = 85.038, Z = 10, N = 5 - 3 x 1 = 2,
    // hx = (A - Z) / 2 - m, first row from b = A - hx + 1.5 m up to A.
    ds.code = 37;
    ds.variation1 = 6;
    ds.Hei = 30;
    ds.human = 1;
    gSymbol.stackrows = 0;
    std::string g;
    for (int r = 0; r < 5; ++r) g += kDarkLightDark + "\r";
    glyphs(g + "(01)00012345678905");
    const auto b = boxes(between(draw()));
    const double m = 0.9354330708661417, A = 2.8346 * 30, hx = (A - 10) / 2 - m, top = A - hx + 1.5 * m;
    ASSERT_EQ(b.size(), 5u * 2u);  // both runs of every row
    for (int k = 0; k < 2; ++k) {
        EXPECT_NEAR(b[k].yT, A, 1e-9);
        EXPECT_NEAR(b[k].yB, top, 1e-9);
        for (int j = 1; j <= 3; ++j) {
            EXPECT_NEAR(b[2 * j + k].yT, top - (j - 1) * m, 1e-9) << j;
            EXPECT_NEAR(b[2 * j + k].yB, top - j * m, 1e-9) << j;
        }
        const double t = top - 3 * m;
        EXPECT_NEAR(b[8 + k].yT, t, 1e-9);
        EXPECT_NEAR(b[8 + k].yB, t - hx + 1.5 * m, 1e-9);
    }
}

TEST_F(BlockDrawing, AStackWithACompositePartDrawsAlikeEveryTime) {
    // Expanded Stacked under a composite part of two rows: drawing the symbol
    // leaves it as it was, so the preview and an export of one build agree.
    ds.code = 37;
    ds.variation1 = 6;
    ds.Hei = 30;
    gSymbol.stackrows = 2;
    std::string g;
    for (int r = 0; r < 8; ++r) g += kDarkLightDark + "\r";
    glyphs(g);
    const GlyphSymbol before = gSymbol;
    const std::string first = draw();
    EXPECT_EQ(gSymbol.stackrows, 2);
    EXPECT_EQ(draw(), first);
    EXPECT_EQ(gSymbol.glyphs(), before.glyphs());
}

TEST_F(BlockDrawing, ExpandedStackedWithoutDataRowsDoesNotDivideByZero) {
    ds.code = 37;
    ds.variation1 = 6;
    ds.Hei = 20;
    gSymbol.stackrows = 2;  // a composite part claiming every row
    glyphs(kDarkLightDark + "\r" + kDarkLightDark + "\r" + kDarkLightDark + "\r");
    const std::string doc = draw();
    EXPECT_NE(doc.find("%%Barcode: End Data\r"), std::string::npos);
}

TEST_F(BlockDrawing, QrModulesSitOneModuleInsideTheBackground) {
    ds.code = 40;
    ds.Hei = 10;
    glyphs("t\r");  // one column of four dark modules
    const auto b = boxes(between(draw(20.0)));
    ASSERT_EQ(b.size(), 5u);  // background and four modules
    const double m = 2.83464;
    EXPECT_NEAR(b[0].xL, 0.0, kEps);
    EXPECT_NEAR(b[0].yT, 20.0, 1e-5);
    EXPECT_NEAR(b[0].xR, 3 * m, 1e-5);  // one column plus a module each side
    // Bit 8 (top) first... the modules are written bottom (bit 1) to top.
    const Box& top = b[4];
    EXPECT_NEAR(top.xL, m, 1e-5);
    EXPECT_NEAR(top.yT, 20.0 - m, 1e-5);
    EXPECT_NEAR(top.xR - top.xL, m, 1e-5);
    EXPECT_NEAR(top.yT - top.yB, m, 1e-5);
    EXPECT_NEAR(b[1].yT, 20.0 - 4 * m, 1e-5);
}

TEST_F(BlockDrawing, BarWidthReductionShrinksTheModuleSquare) {
    ds.code = 40;
    ds.BWidthRed = 100;
    ds.transpar_ent = 1;
    glyphs("f\r");  // bottom module only
    const auto b = boxes(between(draw(20.0)));
    ASSERT_EQ(b.size(), 1u);
    const double side =
        static_cast<double>(static_cast<std::int64_t>(900 * 72.0 / 25400.0 * 100000)) / 100000;
    EXPECT_NEAR(b[0].xR - b[0].xL, side, 1e-9);
    EXPECT_NEAR(b[0].yT - b[0].yB, side, 1e-9);
    EXPECT_NEAR(b[0].xL, 2.83464, 1e-5);  // anchored at the module's top left corner
}

TEST_F(BlockDrawing, NoMatrixBackgroundWhenTransparentOrType3) {
    ds.code = 40;
    glyphs("t\r");
    ds.transpar_ent = 1;
    EXPECT_EQ(boxes(between(draw())).size(), 4u);
    ds.transpar_ent = 0;
    ds.ill = 2;
    const std::string doc = draw();
    EXPECT_EQ(doc.find(" k\r"), std::string::npos);
    const auto after = crLines(between(doc));
    ASSERT_FALSE(after.empty());
    EXPECT_TRUE(after[0].ends_with(" moveto")) << after[0];
}

TEST_F(BlockDrawing, DataMatrixSizeTextSetsTheBackgroundHeight) {
    ds.code = 38;
    copyText(ds.chAddCode, "16X48");
    ds.extrablocks = 1;
    std::string g;
    for (int band = 0; band < 4; ++band) g += std::string(48, 'e') + "\r";
    glyphs(g);
    const auto b = boxes(between(draw(80.0)));
    ASSERT_EQ(b.size(), 1u);
    const double m = 2.83464;
    EXPECT_NEAR(b[0].yT - b[0].yB, (16 + 2 + 2) * m, 1e-4);
    EXPECT_NEAR(b[0].xR - b[0].xL, (48 + 2 + 2) * m, 1e-4);
}

// A size text naming more rows than any Data Matrix symbol has (found by the
// encoder fuzzer: the height overflowed at the largest size) leaves the
// background square.
TEST_F(BlockDrawing, DataMatrixSizeTextBeyondEverySymbolKeepsTheBackgroundSquare) {
    for (const char* size : {"145X48", "33333333333333X48", "99999999999999999999X48"}) {
        SCOPED_TRACE(size);
        ds.code = 38;
        copyText(ds.chAddCode, size);
        ds.extrablocks = 0;
        ds.Siz = 10000;  // the largest size: rows times the module overflowed here
        glyphs(std::string(48, 'e') + "\r");
        const auto b = boxes(between(draw()));
        ASSERT_EQ(b.size(), 1u);
        EXPECT_NEAR(b[0].yT - b[0].yB, b[0].xR - b[0].xL, 1e-6);
    }
}

TEST_F(BlockDrawing, MatrixStringWithoutCrTakesItsWholeLengthAsWidth) {
    ds.code = 40;
    glyphs("tttt");
    const auto b = boxes(between(draw(30.0)));
    ASSERT_EQ(b.size(), 5u);  // the background and one run of four modules a row
    EXPECT_NEAR(b[0].xR - b[0].xL, 6 * 2.83464, 1e-4);
    for (std::size_t r = 1; r < b.size(); ++r) EXPECT_NEAR(b[r].xR - b[r].xL, 4 * 2.83464, 1e-4) << r;
}

// Dark modules side by side are one rectangle, so no renderer paints a
// hairline between them; light modules split the runs.
TEST_F(BlockDrawing, MatrixRowsAreWrittenAsRunsOfDarkModules) {
    ds.code = 40;
    ds.Hei = 10;
    ds.transpar_ent = 1;  // no background rectangle
    glyphs("ttet\r");     // rows: columns 0, 1 and 3 dark in every module row
    const auto b = boxes(between(draw(20.0)));
    const double m = 2.83464;
    ASSERT_EQ(b.size(), 8u);  // two runs in each of four module rows
    for (std::size_t r = 0; r < b.size(); r += 2) {
        SCOPED_TRACE(r);
        EXPECT_NEAR(b[r].xL, m, 1e-4);
        EXPECT_NEAR(b[r].xR, 3 * m, 1e-4);
        EXPECT_NEAR(b[r + 1].xL, 4 * m, 1e-4);
        EXPECT_NEAR(b[r + 1].xR, 5 * m, 1e-4);
        EXPECT_NEAR(b[r].yT - b[r].yB, m, 1e-4);
    }
}

// In PDF the dark modules are the closed subpaths of one path filled once:
// module rows filled one by one abut, and smoothing renderers leave a light
// hairline between them.  The other dialects fill each run.
TEST_F(BlockDrawing, PdfMatrixModulesAreOnePathFilledOnce) {
    struct Case {
        int line;
        std::int32_t ill;
        const char* glyphs;
        std::size_t fills, closes;
    };
    const Case cases[] = {
        {__LINE__, 1115, "ttet\r", 1, 8},
        {__LINE__, 1115, "eeee\r", 0, 0},  // no dark module: no empty fill
        {__LINE__, 95, "ttet\r", 8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ds.code = 40;
        ds.ill = c.ill;
        ds.transpar_ent = 1;  // no background rectangle
        glyphs(c.glyphs);
        const auto ls = crLines(between(draw(20.0)));
        EXPECT_EQ(static_cast<std::size_t>(std::count(ls.begin(), ls.end(), "f")), c.fills);
        EXPECT_EQ(static_cast<std::size_t>(std::count(ls.begin(), ls.end(), "h")), c.closes);
        if (c.fills == 1) {
            ASSERT_FALSE(ls.empty());
            EXPECT_EQ(ls.back(), "f");
        }
    }
}

}  // namespace
}  // namespace ludmark::test
