// The barcode item around the symbol: background or transparency, overprint,
// retail guard lines, bearers, box, top bar, cut marks.
#include "render/item_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dispatch/dispatcher.h"
#include "render/eps_headers.h"
#include "render/ink_tracker.h"
#include "render/render_state.h"
#include "render/sink.h"
#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "symbology/core/glyph_string.h"
#include "symbology/core/label_store.h"
#include "tests/support/render_fixture.h"
#include "tests/support/test_symbol.h"

namespace ludmark::test {
namespace {

class ItemDrawing : public RenderFixture {
   protected:
    std::string draw() {
        auto sink = OutputSink::memory();
        rs.filRef = sink.get();
        Rect16 page{};
        EPSbcode(sink.get(), gSymbol, 0, page, 0, 0);
        rs.filRef = nullptr;
        return sink->bytes();
    }
    static std::size_t count(const std::string& s, std::string_view what) {
        std::size_t n = 0;
        for (auto at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
        return n;
    }
};

TEST_F(ItemDrawing, BackgroundOrTransparency) {
    setEan13("5012345678900");
    ds.ill = 95;
    rs.gCodeWidthBox = 108.5;
    std::string doc = draw();
    EXPECT_NE(doc.find("%%Barcode: Background\r0 0 0 0 k\r0 w\r0.000000 74.437793 m\r0.000000 0.000000 L\r"
                       "108.500000 0.000000 L\r108.500000 74.437793 L\r0.000000 74.437793 L\rf\r"),
              std::string::npos);
    EXPECT_LT(doc.find("%%Barcode: Background"), doc.find("%%Barcode: Start"));
    ds.transpar_ent = 1;
    doc = draw();
    EXPECT_NE(doc.find("%%Barcode: Transparent\r"), std::string::npos);
    EXPECT_EQ(doc.find("0 0 0 0 k"), std::string::npos);
    ds.ill = 1115;  // PDF: neither marker
    doc = draw();
    EXPECT_EQ(doc.find("%%Barcode: Transparent"), std::string::npos);
    ds.transpar_ent = 0;
    doc = draw();
    EXPECT_EQ(doc.find("%%Barcode: Background"), std::string::npos);
    EXPECT_NE(doc.find("0 0 0 0 k\r0 w\r"), std::string::npos);
}

TEST_F(ItemDrawing, OpaqueMatrixCodeHasNoBackground) {
    ds.code = 40;  // QR Code
    ds.ill = 95;
    std::string g = std::string(21, '1') + "\r";
    std::copy(g.begin(), g.end(), gSymbol.chNum);
    gSymbol.cu_len = static_cast<std::int64_t>(g.size());
    const std::string doc = draw();
    EXPECT_EQ(doc.find("%%Barcode: Background"), std::string::npos);
    EXPECT_EQ(doc.find("%%Barcode: Transparent"), std::string::npos);
    // The matrix block paints its own background around the modules; the
    // item adds no light-margin marks, which would sit in the quiet zone.
    ds.non_light = 1;
    const std::string withMarksAsked = draw();
    ds.non_light = 0;
    EXPECT_EQ(withMarksAsked, draw());
}

TEST_F(ItemDrawing, OverprintAndTheType3Glyph) {
    setEan13("5012345678900");
    ds.overPrint = 1;
    ds.ill = 88;
    std::string doc = draw();
    EXPECT_LT(doc.find("1 O\r"), doc.find("%%Barcode: Start"));
    EXPECT_EQ(doc.substr(doc.size() - 4), "0 O\r");
    ds.ill = 2;
    doc = draw();
    EXPECT_EQ(doc.find(" O\r"), std::string::npos);
    EXPECT_NE(doc.find("%%Barcode: Transparent\r/six {3237 0 -429 -353 3419 7409 Cache\r"),
              std::string::npos);
    EXPECT_EQ(doc.substr(doc.size() - 10), "Fill }def\r");
}

TEST_F(ItemDrawing, RetailGuardLines) {
    struct Row {
        int variation1;
        const char* data;
        std::string_view box;
    };
    const Row rows[] = {
        {1, "5012305678900",
         "0 w\r45.000000 -2.000000 m\r45.000000 0.000000 L\r90.000000 0.000000 L\r"},  // Littlewoods, 6th
                                                                                       // digit 0
        {1, "5012345678900", "0 w\r39.000000 -2.000000 m\r39.000000 0.000000 L\r90.000000 0.000000 L\r"},
        {3, "5012345678900",
         "0 w\r30.000000 -2.000000 m\r30.000000 0.000000 L\r82.000000 0.000000 L\r"},  // Debenhams
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.data);
        setEan13(r.data);
        ds.variation1 = r.variation1;
        ds.ill = 95;
        EXPECT_NE(draw().find(r.box), std::string::npos);
    }
}

TEST_F(ItemDrawing, BearerOptions) {
    setEan13("5012345678900");
    ds.ill = 88;  // stroked forms: count the strokes
    ds.line = 4;
    ds.gline = 4;
    ds.para = 1;
    ds.end_bars = 1;  // the top-bar option
    EXPECT_EQ(count(draw(), "S\r"), 1u);
    ds.end_bars = 0;  // parallel bearers
    EXPECT_EQ(count(draw(), "S\r"), 2u);
    ds.para = 0;
    ds.end_bars = 1;  // end bars
    EXPECT_EQ(count(draw(), "S\r"), 2u);
    ds.end_bars = 0;  // box
    const std::string box = draw();
    EXPECT_EQ(count(box, "s\r"), 1u);
    ds.line = 0;  // no line: nothing
    EXPECT_EQ(count(draw(), "S\r"), 0u);
}

TEST_F(ItemDrawing, PeacocksItfAlwaysGetsATopLine) {
    ds.code = 4;
    ds.variation1 = 6;
    ds.ill = 88;
    ds.line = 0;
    const std::string g = "\r\x82;\x82\r";
    std::copy(g.begin(), g.end(), gSymbol.chNum);
    gSymbol.cu_len = static_cast<std::int64_t>(g.size());
    const std::string doc = draw();
    EXPECT_NE(doc.find("2 w\r"), std::string::npos);
    EXPECT_EQ(ds.line, 0.0);  // left at 0 afterwards
}

TEST_F(ItemDrawing, CutMarksUseTheInsetTheBoxARoundedOne) {
    setEan13("5012345678900");
    ds.ill = 88;
    ds.line = 4;
    ds.gline = 4;
    ds.cutMarks = 1;
    ds.insetAmount = 15;
    const std::string doc = draw();
    // Box: i = 10, x0 = h + i = 12, its stroke's path half the line above
    // the inset (so its outer edge is on it); the entered inset is kept.
    EXPECT_NE(doc.find("4 w\r12.000000 12.000000 m\r"), std::string::npos);
    EXPECT_EQ(ds.insetAmount, 15);
    // Cut marks at the frame: right = trunc(W), top = trunc(H - 2 line - 2 inset).
    EXPECT_NE(doc.find("1 w\r0 10 m\r10 10 L\r10 0 L\rS\r"), std::string::npos);
}

TEST_F(ItemDrawing, SmallEanBracket) {
    setEan13("5012345678900");
    ds.code = 9;
    ds.ill = 1;
    const std::string doc = draw();
    // Its top line stands on the bars' tops (74.44 points), a whole point
    // up: at 75, not across them at 74; middle 37.
    EXPECT_NE(doc.find("1 w\r1 37 m\r1 75 L\rs\r1 75 m\r"), std::string::npos);
}

TEST_F(ItemDrawing, LightMarginMarksOnlyForTheTypesThatTakeThem) {
    for (int code : {0, 1, 2, 3, 10, 11, 16, 25, 26}) {
        SCOPED_TRACE(code);
        setEan13("5012345678900");
        ds.code = code;
        ds.ill = 95;
        ds.non_light = 0;
        const std::string without = draw();
        ds.non_light = 1;
        EXPECT_EQ(draw(), without);
    }
    setEan13("5012345678900");
    ds.code = 6;  // Code 39 takes them
    ds.ill = 95;
    ds.non_light = 0;
    const std::string without = draw();
    ds.non_light = 1;
    const std::string with = draw();
    EXPECT_GT(with.size(), without.size());
    EXPECT_EQ(with.substr(0, with.find("%%Barcode: End Data")),
              without.substr(0, without.find("%%Barcode: End Data")));
}

TEST_F(ItemDrawing, HGaugesAddTwoGaugesAndLeaveTheGlyphStepAtZero) {
    setEan13("5012345678900");
    ds.code = 4;  // ITF
    ds.variation1 = 0;
    ds.non_light = 0;
    ds.ill = 95;
    const std::string without = draw();
    ds.Hgauge = 1;
    ds.BWidthRed = 150;
    const std::string with = draw();
    EXPECT_GT(with.size(), without.size());
    EXPECT_EQ(ds.BW, 0);
    ds.Siz = 0.0;  // no division by zero
    draw();
    EXPECT_EQ(ds.BW, 0);
}

// Every point of the inked paths of a document (moves, lines and curve
// points; paths filled in white are left out) between the first and the last
// marker given.
std::vector<std::pair<double, double>> pathPoints(const std::string& doc, std::string_view from,
                                                  std::string_view to) {
    const std::size_t a = doc.find(from);
    const std::size_t b = doc.rfind(to);
    std::vector<std::pair<double, double>> out;
    if (a == std::string::npos || b == std::string::npos || b < a) return out;
    bool white = false;
    for (const std::string& l : crLines(doc.substr(a, b - a))) {
        if (l.ends_with(" k")) white = l == "0 0 0 0 k";
        std::vector<double> v;
        std::size_t at = 0;
        while (at < l.size()) {
            const std::size_t end = l.find(' ', at);
            const std::string word = l.substr(at, end == std::string::npos ? std::string::npos : end - at);
            char* stop = nullptr;
            const double d = std::strtod(word.c_str(), &stop);
            if (!word.empty() && stop && *stop == '\0') v.push_back(d);
            if (end == std::string::npos) break;
            at = end + 1;
        }
        const bool path = l.ends_with(" m") || l.ends_with(" L") || l.ends_with(" l") || l.ends_with(" c");
        if (!path || white) continue;
        for (std::size_t k = 0; k + 1 < v.size(); k += 2) out.emplace_back(v[k], v[k + 1]);
    }
    return out;
}

// With the box option (a 13.6-point line) the two-dimensional symbols and
// their text lines stand inside the box: no module and no glyph of the text
// reaches into the line that frames the page.
TEST_F(ItemDrawing, BoxFramesTwoDimensionalSymbolsAndTheirText) {
    struct Row {
        std::int32_t code;
        const char* data;
    };
    const Row rows[] = {{40, "https://example.org"}, {38, "LUDMARK42"},      {43, "LUDMARK42"}, {45, "12345"},
                        {44, "LUDMARK42"},           {42, "LUDMARK PDF417"}, {41, "LUDMARK"}};
    constexpr double kLine = 13.606302;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.code);
        addNewCode();
        ds.code = r.code;
        ds.variation1 = 0;
        ds.Siz = 100;
        ds.Hei = ds.cuHei = 20;
        ds.human = 1;
        ds.line = ds.gline = kLine;
        setMainData(r.data);
        setItemData(0, 2);
        ds.BW = 0;
        ASSERT_EQ(LUDmark(), 0);
        getItemData(0);
        ds.ill = 95;
        ds.tool = 0;
        const std::string doc = writeDocument();
        // Symbol and text: from the bars' marker up to the box ("0 w", its fill colour, "*u").
        const auto points = pathPoints(doc, "%%Barcode: Barcode\r", "0 w\r0 0 0 1 k\r*u\r");
        ASSERT_GT(points.size(), 20u);
        // The box's upright bars are centred half a line (whole points) in
        // from the page's sides, its level bars lie inside the page.
        const double side = 6 + kLine / 2;
        for (const auto& [x, y] : points) {
            ASSERT_GE(x, side);
            ASSERT_LE(x, rs.gCodeWidthBox - side);
            ASSERT_GE(y, kLine);
            ASSERT_LE(y, rs.gCodeHeightBox - kLine);
        }
    }
}

// The thin box (the thinBox option sets the line width to 1 point and leaves
// the box line as it was) and a label item read back with a stale box line:
// the box is drawn with the item's line width, a ring that many points wide,
// and the bars keep clear of it by that width.
TEST_F(ItemDrawing, BoxTakesTheItemsLineWidth) {
    struct Row {
        double line, staleGline;
    };
    for (const Row& r : {Row{1.0, 0.0}, Row{4.0, 13.606302}}) {
        SCOPED_TRACE(r.line);
        designEan13Item("501234567890");
        ds.line = r.line;
        setItemData(0, 2);
        ds.gline = r.staleGline;
        ds.ill = 1115;  // the filled box: outer rectangle, then inner
        ds.tool = 2;
        const std::string doc = writeDocument();
        const auto lines = crLines(doc);
        // The box: "0 w", its colour, then two closed rectangles of five points each.
        std::size_t at = 0;
        for (std::size_t k = 0; k + 13 < lines.size(); ++k)
            if (lines[k] == "0 w" && lines[k + 2].ends_with(" m") && lines[k + 7] == "h") at = k;
        ASSERT_GT(at, 0u) << "no box";
        const double outerLeft = numberAt(lines[at + 2], 0), outerBottom = numberAt(lines[at + 2], 1);
        const double innerLeft = numberAt(lines[at + 8], 0), innerBottom = numberAt(lines[at + 8], 1);
        EXPECT_NEAR(innerLeft - outerLeft, r.line, 1e-6);
        EXPECT_NEAR(innerBottom - outerBottom, r.line, 1e-6);
        // The first bar: the extra margin point, the whole points of the line, then 11 light modules.
        const std::size_t bars = doc.find("%%Barcode: Barcode\r");
        ASSERT_NE(bars, std::string::npos);
        const auto first = crLines(doc.substr(bars));
        ASSERT_GT(first.size(), 1u);
        EXPECT_NEAR(numberAt(first[1], 0), 1 + std::floor(r.line) + 11 * 330 * 72.0 / 25400.0, 1e-6);
    }
}

}  // namespace
}  // namespace ludmark::test

namespace ludmark::test {
namespace {

// What the item's ink measure reads from PDF and EPS paths: filled and
// stroked paths in any colour but white, a stroke as wide as its width, its
// caps and its joins draw it.
TEST(VectorPathInk, ReadsTheBoundsOfWhatIsInked) {
    struct Row {
        const char* name;
        const char* content;
        bool any;
        double minX, minY, maxX, maxY;
    };
    const Row rows[] = {
        {"filled path", "0 0 0 1 k\r1 2 m\r3 4 l\r5 2 l\rf\r", true, 1, 2, 5, 4},
        // A butt cap ends where the path does; a square or round one half
        // the width further.
        {"stroke grows by half its width", "2 w\r0 0 0 1 K\r10 10 m\r20 10 l\rS\r", true, 10, 9, 20, 11},
        {"square cap", "2 w\r2 J\r0 0 0 1 K\r10 10 m\r20 10 l\rS\r", true, 9, 9, 21, 11},
        {"round cap", "2 w\r1 J\r0 0 0 1 K\r10 10 m\r20 10 l\rS\r", true, 9, 9, 21, 11},
        // A right-angled miter reaches the corner of both strokes.
        {"miter join", "2 w\r0 0 0 1 K\r0 0 m\r10 0 l\r10 10 l\rS\r", true, 0, -1, 11, 10},
        {"bevel join", "2 w\r2 j\r0 0 0 1 K\r0 0 m\r10 0 l\r10 10 l\rS\r", true, 0, -1, 11, 10},
        // A closed line back over itself has no corner beyond its width.
        {"closed there and back", "1 w\r0 0 0 1 K\r1 37 m\r1 74 L\rs\r", true, 0.5, 37, 1.5, 74},
        {"a lone point under a butt cap", "1 w\r0 0 0 1 K\r38 -18 m\rS\r", false, 0, 0, 0, 0},
        // The EPS dialects' operators: L, a custom colour, a compound path.
        {"custom colour and L", "0 0 0 0 k\r0 0 0 1 (Gold Ink) 0 x\r1 2 m\r3 4 L\r5 2 L\rf\r", true, 1, 2, 5,
         4},
        {"compound path", "*u\r0 0 m\r0 9 l\r9 9 l\rf\r2 2 m\r3 3 l\rf\r*U\r", true, 0, 0, 9, 9},
        {"white background left out", "0 0 0 0 k\r-5 -5 m\r100 100 l\rf\r0 0 0 1 k\r5 5 m\r6 6 l\rf\r", true,
         5, 5, 6, 6},
        {"curve counts its control points", "0 0 0 1 k\r0 0 m\r1 5 2 -3 3 0 c\rf\r", true, 0, -3, 3, 5},
        {"rectangle", "0 0 0 1 k\r1 1 10 5 re\rf\r", true, 1, 1, 11, 6},
        {"path ended unpainted", "0 0 0 1 k\r50 50 m\r60 60 l\rn\r", false, 0, 0, 0, 0},
        {"comments and text carry no path", "%%Barcode: Start\r(1 2 m) Tj\r/F1 10 Tf\r", false, 0, 0, 0, 0},
        {"grey white and black", "1 g\r0 0 m\r9 9 l\rf\r0 g\r2 3 m\r4 5 l\rf\r", true, 2, 3, 4, 5},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const ItemInk ink = vectorPathInk(r.content);
        EXPECT_EQ(ink.any, r.any);
        if (!r.any) continue;
        EXPECT_DOUBLE_EQ(ink.minX, r.minX);
        EXPECT_DOUBLE_EQ(ink.minY, r.minY);
        EXPECT_DOUBLE_EQ(ink.maxX, r.maxX);
        EXPECT_DOUBLE_EQ(ink.maxY, r.maxY);
    }
}

// The short ways the drawing tells the tracker of a bar and of a glyph's
// contours give the ink the whole path gives, white paint and open paths
// and compound paths included.
TEST(InkTracker, ShortFormsTellWhatTheWholePathTells) {
    const auto box = [](InkTracker& t, double x0, double y0, double x1, double y1) {
        t.moveTo(x0, y0);
        t.lineTo(x1, y0);
        t.lineTo(x1, y1);
        t.lineTo(x0, y1);
        t.lineTo(x0, y0);
    };
    const auto same = [](const ItemInk& a, const ItemInk& b) {
        return a.any == b.any && a.minX == b.minX && a.minY == b.minY && a.maxX == b.maxX && a.maxY == b.maxY;
    };
    for (int state = 0; state < 4; ++state) {
        SCOPED_TRACE(state);  // 0 plain, 1 white, 2 a path left open, 3 in a compound path
        InkTracker whole, shortWay;
        for (InkTracker* t : {&whole, &shortWay}) {
            t->setFillWhite(state == 1);
            if (state == 2) box(*t, -5, -5, -4, -4);
            if (state == 3) t->beginCompound();
        }
        box(whole, 3, 7, 10, 2);
        whole.fill();
        shortWay.fillBox(3, 7, 10, 2);
        EXPECT_TRUE(same(whole.ink(), shortWay.ink()));
        // A contour given by its extent, then filled with the next one.
        whole.moveTo(20, 1);
        whole.curveTo(21, 8, 25, -2, 26, 3);
        whole.lineTo(20, 1);
        shortWay.addFilledPoints({true, 20, -2, 26, 8});
        for (InkTracker* t : {&whole, &shortWay}) {
            t->closePath();
            t->fill();
            if (state == 3) t->endCompound();
        }
        EXPECT_TRUE(same(whole.ink(), shortWay.ink()));
    }
}

// A box of any width stands on the page, a thick one on its edges; the
// measure leaves the design and the drawing state as they were.
TEST_F(ItemDrawing, TheBoxFrameStandsOnThePageEdges) {
    for (const double line : {13.606302, 1.0, 2.5, 14.0}) {
        SCOPED_TRACE(line);
        setEan13("5012345678900");
        ds.ill = 95;
        ds.line = ds.gline = line;
        const PageSize page = vectorPageSize(gSymbol);
        const ItemInk ink = measureItemInk(gSymbol);
        ASSERT_TRUE(ink.any);
        EXPECT_GE(ink.minX, -1e-6);
        EXPECT_LE(ink.maxX, page.width + 1e-6);
        if (line > 1.0) {  // a line of a point or less stands its width in
            EXPECT_NEAR(ink.minX, 0.0, 1e-6);
            EXPECT_NEAR(ink.maxX, page.width, 1e-6);
        }
        EXPECT_GE(ink.minY, -1e-6);
        EXPECT_LE(ink.maxY, page.height + 1e-6);
        EXPECT_EQ(ds.ill, 95);
        EXPECT_EQ(ds.line, line);
        EXPECT_EQ(rs.filRef, nullptr);
    }
}

}  // namespace
}  // namespace ludmark::test
