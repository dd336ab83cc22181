// The shape and text writers, byte for byte where their form is fixed.
#include "render/primitives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "render/render_state.h"
#include "render/sink.h"
#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "tests/support/render_fixture.h"

namespace ludmark::test {
namespace {

// Runs each drawing routine against a memory sink and compares the operators it writes. capture
// points the global rs.filRef at a fresh sink, calls the routine and returns the bytes. The
// dialect comes from ds.ill, which a test sets before each group of captures, since the same call
// is spelled differently for each dialect. Settings in ds stay in force from one capture to the
// next within a test, so the order of assignments matters.
class Primitives : public RenderFixture {
   protected:
    template <class F>
    std::string capture(F&& f) {
        // A new sink for each call, so the expected strings hold the output of one routine only.
        // The pointer is cleared before the sink is destroyed.
        auto sink = OutputSink::memory();
        rs.filRef = sink.get();
        f();
        rs.filRef = nullptr;
        return sink->bytes();
    }
};

TEST_F(Primitives, FillPostBox) {
    ds.ill = 95;
    EXPECT_EQ(
        capture([] { FillPostBox(0, 10, 100, 0, 0); }),
        "0 w\r0.000000 10.000000 m\r0.000000 0.000000 L\r100.000000 0.000000 L\r100.000000 10.000000 L\r"
        "0.000000 10.000000 L\rf\r");
    // PDF has no L operator, so every corner must use the lower-case l; the path is otherwise the
    // same.
    ds.ill = 1115;
    EXPECT_EQ(
        capture([] { FillPostBox(0, 10, 100, 0, 0); }),
        "0 w\r0.000000 10.000000 m\r0.000000 0.000000 l\r100.000000 0.000000 l\r100.000000 10.000000 l\r"
        "0.000000 10.000000 l\rf\r");
}

TEST_F(Primitives, FilledBoxIsACompoundFrame) {
    ds.ill = 95;
    // With width 4 the sides straddle the given x values (10 gives 8 to 12, 110 gives 108 to 112),
    // while top and bottom stay within 20 to 70. The inner outline runs the opposite way round,
    // which keeps the middle open under the nonzero winding rule.
    EXPECT_EQ(capture([] { DrawPostBox(10, 20, 110, 70, 4); }),
              "0 w\r0 0 0 1 k\r*u\r"
              "8.000000 20.000000 m\r8.000000 70.000000 l\r112.000000 70.000000 l\r112.000000 20.000000 l\r"
              "8.000000 20.000000 l\rf\r"
              "12.000000 24.000000 m\r108.000000 24.000000 l\r108.000000 66.000000 l\r12.000000 66.000000 l\r"
              "12.000000 24.000000 l\rf\r*U\r");
    ds.ill = 1115;  // PDF: one path of two subpaths, no group operators
    const std::string pdf = capture([] { DrawPostBox(10, 20, 110, 70, 4); });
    EXPECT_EQ(pdf.find("*u"), std::string::npos);
    // Both outlines must share one fill: filled separately, the inner one would be painted too and
    // the frame would become a solid block.
    EXPECT_NE(pdf.find("8.000000 20.000000 l\rh\r12.000000 24.000000 m\r"), std::string::npos);
}

TEST_F(Primitives, StrokedBoxInTheOlderDialects) {
    // The stroke runs along the middle of the frame the filled form draws
    // (20 to 24 and 66 to 70 high): half its width each side of y 22 and 68,
    // so that it stands neither below 20 nor above 70.
    ds.ill = 88;
    // The x values stay at 10 and 110, as a stroke of width 4 reaches 8 and 112 by itself, like
    // the filled form. The closing move goes to the centre of the box, 60 and 45.
    EXPECT_EQ(capture([] { DrawPostBox(10, 20, 110, 70, 4); }),
              "0 0 0 1 K\r4 w\r10.000000 22.000000 m\r10.000000 68.000000 L\r110.000000 68.000000 L\r"
              "110.000000 22.000000 L\r10.000000 22.000000 L\rs\r60.000000 45.000000 m\rS\r\r");
}

TEST_F(Primitives, ParallelBearersAndTheTopBarOption) {
    ds.ill = 88;
    ds.para = 1;
    ds.end_bars = 0;
    EXPECT_EQ(capture([] { DrawPostPara(2, 3, 100, 70, 4); }),
              "0 0 0 1 K\r4 w\r2 3 m\r100 3 L\rS\r100 70 m\r2 70 L\rS\r\r");
    ds.end_bars = 1;  // the top-bar option: the top bar alone
    EXPECT_EQ(capture([] { DrawPostPara(2, 3, 100, 70, 4); }), "0 0 0 1 K\r4 w\r100 70 m\r2 70 L\rS\r\r");
    ds.ill = 95;
    // para and end_bars still hold 1 from above, so a single fill operator shows that the filled
    // form also draws one bar.
    const std::string filled = capture([] { DrawPostPara(2, 3, 100, 70, 4); });
    EXPECT_EQ(std::count(filled.begin(), filled.end(), 'f'), 1);
}

TEST_F(Primitives, CutMarkCorners) {
    ds.ill = 1;
    // Each mark is an elbow 10 units in from its corner, with both ends on the edges. The
    // right-hand marks are measured from 101, one beyond the given 100, hence 91; the upper ones
    // from 50 itself, hence 40.
    EXPECT_EQ(capture([] { DrawPostCutMarks(0, 0, 100, 50, 1); }),
              "0 0 0 1 K\r1 w\r"
              "0 10 m\r10 10 L\r10 0 L\rS\r"
              "0 40 m\r10 40 L\r10 50 L\rS\r"
              "101 10 m\r91 10 L\r91 0 L\rS\r"
              "101 40 m\r91 40 L\r91 50 L\rS\r");
}

TEST_F(Primitives, BackgroundColour) {
    ds.ill = 95;
    // Percentages become fractions with a leading zero where needed: 5 must give .05, as .5 would
    // be ten times the ink. A first argument of 3 sets the fill colour (k), 2 the stroke colour
    // (K).
    EXPECT_EQ(capture([] { doBackColour(3, 5, 50, 100, 0); }), ".05 .50 1 0 k\r");
    EXPECT_EQ(capture([] { doBackColour(2, 0, 0, 0, 0); }), "0 0 0 0 K\r0 R\r");
    ds.ill = 1;
    EXPECT_EQ(capture([] { doBackColour(2, 0, 0, 0, 0); }), "0 0 0 0 K\r");
    ds.ill = 2;
    EXPECT_EQ(capture([] { doBackColour(3, 0, 0, 0, 0); }), "");
}

TEST_F(Primitives, TextRunsAreEscaped) {
    ds.ill = 1;
    // The two numbers are the first and last character, both included, so 0 and 3 take all four.
    EXPECT_EQ(capture([] { DrawTextEPS("A(B)", 0, 3); }), "(A\\(B\\))t\rT\r");
    // Left unescaped, \b inside a PostScript string would be read as a backspace.
    EXPECT_EQ(capture([] { DrawTextEPS("a\\b", 0, 2); }), "(a\\\\b)t\rT\r");
    ds.ill = 88;
    EXPECT_EQ(capture([] { DrawTextEPS("xyz", 1, 2); }), "1 (yz)t\rT\r");
    ds.ill = 95;
    const std::string ai5 = capture([] { DrawTextEPS("1", 0, 0); });
    // Only the first 21 and last 16 characters are compared. The \\r in the ending is a backslash
    // and an r in the output, not a raw line end.
    EXPECT_EQ(ai5.substr(0, 21), "0 Ts\r100 Tz\r0 Tt\r0 TA");
    EXPECT_EQ(ai5.substr(ai5.size() - 16), "(1)Tx\r(\\r)TX\rTO\r");
}

TEST_F(Primitives, FontSelection) {
    unsigned char helvetica[kTextSize] = {};
    pstrSet(helvetica, "Helvetica");
    ds.ill = 88;
    // Sizes are given in units of 1/100000, so 1000000 is written as 10.0000.
    EXPECT_EQ(capture([&] { SetAnyEpsFontP(1000000, 1000000, helvetica, -1); }),
              "/_Helvetica 10.0000 10.0000 0 0 z\r");
    // 0.99999 is cut to four decimals, not rounded, which would give 1.0000.
    EXPECT_EQ(capture([&] { SetAnyEpsFontP(99999, 99999, helvetica, -1); }),
              "/_Helvetica 0.9999 0.9999 0 0 z\r");
    ds.ill = 95;
    EXPECT_EQ(capture([&] { SetAnyEpsFontP(1000000, 1000000, helvetica, -1); }),
              "0 To\r1 0 0 1 10 10 0 Tp\rTP\r0 Tr\r/_Helvetica 10.0000 Tf\rTO\r");
}

TEST_F(Primitives, ItemRectangleTurnsBottomUp) {
    Rect16 page{0, 0, 800, 600};
    Rect16 item{100, 20, 300, 220};
    Rect16 out{};
    CorrectItemRect(page, item, out);
    // Rect16 lists top, left, bottom, right. Heights are turned over against the page's 800: 800 -
    // 100 = 700 and 800 - 300 = 500, so top is now the larger value; left and right pass through
    // unchanged.
    EXPECT_EQ(out.top, 700);
    EXPECT_EQ(out.bottom, 500);
    EXPECT_EQ(out.left, 20);
    EXPECT_EQ(out.right, 220);
}

}  // namespace
}  // namespace ludmark::test
