// Outline path operators, the built-in character outlines (shape facts of
// every glyph, dialect bracketing, the getCharacterOut routes) and an EAN-13
// with built-in digits rendered by Ghostscript and read back by zxing-cpp.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/prompter.h"
#include "render/builtin_outlines.h"
#include "render/outline_paths.h"
#include "render/primitives.h"
#include "render/render_state.h"
#include "render/sink.h"
#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "symbology/core/glyph_string.h"
#include "test_paths.h"
#include "tests/support/barcode_image.h"
#include "tests/support/raster_files.h"
#include "tests/support/render_fixture.h"
#include "tests/support/service_helpers.h"
#include "tests/support/test_symbol.h"

namespace ludmark::test {
namespace {

namespace fs = std::filesystem;

// Fixture for the operator and glyph tests. It routes prompts to a scripted prompter while a test
// runs and collects what the drawing calls write to rs.filRef, so each expectation compares plain
// operator text.
class Outlines : public RenderFixture {
   protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // The override goes in after the base set-up and TearDown takes it out before the base
        // tear-down, so the two nest. Keep that order when adding set-up steps.
        scripted_.emplace(test::servicesWith(&Services::prompter, &prompter_));
        rs.tabov = 0;
        rs.bol = 0;
    }
    void TearDown() override {
        scripted_.reset();
        RenderFixture::TearDown();
    }
    // Runs f with rs.filRef pointing at a memory sink and returns the bytes written. The pointer
    // is cleared before the sink dies. Captures do not nest, since an inner one leaves rs.filRef
    // null for the rest of the outer one.
    template <class F>
    std::string capture(F&& f) {
        auto sink = OutputSink::memory();
        rs.filRef = sink.get();
        f();
        rs.filRef = nullptr;
        return sink->bytes();
    }
    // Declared before scripted_, which holds services pointing at it: members are destroyed in
    // reverse order, so the override goes first.
    platform::ScriptedPrompter prompter_;
    std::optional<ScopedServices> scripted_;
};

// Each row gives a drawing and the exact text it writes. Rows share rs and ds, so a row that
// depends on the scale or the dialect sets it itself. The rows for pmoveton, plineton and
// pcurveton run while globHeight is still 0.00001, yet 1.25 + 0.5 comes out as 1.75: these
// operators take points and ignore the scale.
TEST_F(Outlines, ScaledAndPointOperators) {
    struct Row {
        int line;
        std::function<void()> draw;
        std::string want;
    };
    const Row rows[] = {
        // 7056 glyph units are one em of a 10 pt text.
        {__LINE__,
         [] {
             // The scale becomes 100 / 70560, so 7056 units give 10 points.
             SetDrawTxtSize(100);
             pmoveto(7056, 0, 0, 0);
         },
         "10.000000 0.000000 m\r"},
        // 841 units to the em in the squared set; the origin is added after scaling.
        {__LINE__,
         [] {
             // The scale is 100 / 8410, so 841 units give 10 points. The origin counts
             // hundred-thousandths of a point: 100000 adds 1 to x and makes it 11.
             SetDrawTxtSize2(100);
             plineto(841, 841, 100000, 0);
         },
         "11.000000 10.000000 l\r"},
        // Products of 12.9 and -12.9 hundred-thousandths are cut toward zero.
        {__LINE__,
         [] {
             // One unit is 0.000129 points, or 12.9 hundred-thousandths. Rounding would write
             // 0.000130 and flooring would turn the negative value into -0.000130, so this row
             // tells truncation from both.
             rs.globHeight = 0.000129;
             pmoveto(1, -1, 0, 0);
         },
         "0.000120 -0.000120 m\r"},
        {__LINE__,
         [] {
             // One unit is now a single hundred-thousandth of a point, so the six coordinates show
             // in the last digits: x is 1 + 0.00001 and y is -1 + 0.00002. A swapped pair or a
             // missed origin would be visible.
             rs.globHeight = 0.00001;
             pcurveto(1, 2, 3, 4, 5, 6, 100000, -100000);
         },
         "1.000010 -0.999980 1.000030 -0.999960 1.000050 -0.999940 c\r"},
        {__LINE__, [] { pmoveton(1.25, -2.5, 0.5, 0.25); }, "1.750000 -2.250000 m\r"},
        {__LINE__, [] { plineton(0.0000004, 0.0000006, 0, 0); }, "0.000000 0.000001 l\r"},
        {__LINE__, [] { pcurveton(1, 2, 3, 4, 5, 6, 10, 20); },
         "11.000000 22.000000 13.000000 24.000000 15.000000 26.000000 c\r"},
        {__LINE__, [] { pfill(); }, "f\r"},
        {__LINE__, [] { pcolourwhite(); }, "0 0 0 0 k\r"},
        {__LINE__,
         [] {
             // ds.ill selects the dialect. The same position, 1 and -1 points, is written as a
             // bracketed matrix here, as a To/Tp/TP/Tr sequence for 95 and as a lone Tm for 1115.
             ds.ill = 88;
             TextPositionAccurate(100000, -100000);
         },
         "[1 0 0 1 1.000000 -1.000000]e\r"},
        {__LINE__,
         [] {
             ds.ill = 95;
             TextPositionAccurate(100000, -100000);
         },
         "0 To\r1 0 0 1 1.000000 -1.000000 0 Tp\rTP\r0 Tr\r"},
        {__LINE__,
         [] {
             ds.ill = 1115;
             TextPositionAccurate(100000, -100000);
         },
         "1 0 0 1 1.000000 -1.000000 Tm\r"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        EXPECT_EQ(capture(r.draw), r.want);
    }
}

// The size counts tenths of a point: 150 is a 15 point text. The three size fields hold it divided
// by 100, while globHeight is the factor from glyph units to points and depends on which of the
// two sets is chosen.
TEST_F(Outlines, SizeSetsTheScale) {
    SetDrawTxtSize(150);
    EXPECT_DOUBLE_EQ(ds.gCtexsize, 1.5);
    EXPECT_DOUBLE_EQ(rs.gCtexsizeX, 1.5);
    EXPECT_DOUBLE_EQ(rs.gCtexsize2, 1.5);
    EXPECT_DOUBLE_EQ(rs.globHeight, 150.0 / 70560.0);
    SetDrawTxtSize2(150);
    EXPECT_DOUBLE_EQ(rs.globHeight, 150.0 / 8410.0);
    // No size: every point collapses onto the origin.
    rs.globHeight = 0;
    EXPECT_EQ(capture([] { pmoveto(5000, 5000, 200000, 300000); }), "2.000000 3.000000 m\r");
}

// --- shape facts of every built-in glyph ---------------------------------

struct GlyphFacts {
    // With byte and variant this is the key passed to builtinGlyph; the same byte has different
    // outlines in different sets.
    GlyphSet set;
    int byte;
    // Picks between designs of one byte: light or heavier for the Main digits, wide or narrow for
    // '<' and '>'.
    int variant;
    int contours;
    // Extents in glyph units over all points, curve control points included, so they can reach
    // beyond the visible ink.
    int x0, x1, y0, y1;
    int slack;  // 0: the extents hold exactly; else "about", within this many units
};

// Shapes, contour counts and extents as the character set is designed.
const GlyphFacts kFacts[] = {
    {GlyphSet::Main, '%', 0, 1, 456, 4243, 532, 6105, 0},
    {GlyphSet::Main, '(', 0, 1, 456, 4243, 532, 6105, 0},
    {GlyphSet::Main, '&', 0, 1, 899, 4368, 602, 5697, 0},
    {GlyphSet::Main, '\'', 0, 1, 204, 4571, 532, 5594, 0},
    {GlyphSet::Main, '-', 0, 1, 544, 3392, 2528, 3110, 0},
    {GlyphSet::Main, '<', 0, 1, 811, 4623, 591, 6132, 0},
    {GlyphSet::Main, '<', 1, 1, 2271, 4908, 591, 6090, 0},
    {GlyphSet::Main, '>', 0, 1, 9, 3825, 591, 6132, 0},
    {GlyphSet::Main, '>', 1, 1, 0, 2662, 591, 6121, 0},
    {GlyphSet::Main, 'B', 0, 3, 495, 4539, 533, 5346, 0},
    {GlyphSet::Main, 'L', 0, 1, 290, 3960, 533, 5346, 0},
    {GlyphSet::Main, 'M', 0, 1, 248, 6050, 532, 5923, 0},
    {GlyphSet::Main, 'N', 0, 1, 645, 4049, 621, 5988, 0},
    {GlyphSet::Main, '^', 0, 1, 645, 4049, 621, 5988, 0},
    {GlyphSet::Main, 'R', 0, 2, 331, 4551, 574, 5387, 0},
    {GlyphSet::Main, 'S', 0, 1, 3, 4129, 562, 6094, 0},
    {GlyphSet::Main, 'T', 0, 1, 98, 4883, 533, 5346, 0},
    {GlyphSet::Main, 'W', 0, 1, 934, 4732, 540, 6098, 0},
    {GlyphSet::Main, '[', 0, 1, 852, 3591, 634, 5972, 0},
    {GlyphSet::Main, '\\', 0, 1, 406, 4244, 511, 5941, 0},
    {GlyphSet::Main, '`', 0, 1, 406, 4244, 511, 5941, 0},
    {GlyphSet::Main, ']', 0, 3, 435, 4319, 595, 5932, 0},
    {GlyphSet::Main, '_', 0, 1, 590, 4000, 556, 6126, 0},
    {GlyphSet::Squared, '-', 0, 1, 54, 542, 253, 364, 0},
    {GlyphSet::Squared, 'B', 0, 3, 84, 651, 0, 889, 0},
    {GlyphSet::Squared, 'I', 0, 1, 52, 618, 0, 898, 0},
    {GlyphSet::Squared, 'N', 0, 1, 55, 613, -8, 918, 0},
    {GlyphSet::Squared, 'S', 0, 1, 72, 639, -2, 866, 0},
    {GlyphSet::Squared, 'X', 0, 1, 67, 650, -7, 872, 0},
    {GlyphSet::Margin, 'P', 0, 2, 39, 4488, 522, 6125, 0},
    {GlyphSet::Margin, 'S', 0, 1, 82, 3886, 533, 6368, 0},
};

// Contours of a digit are its outline plus its holes: 8 has two holes, 0, 6 and 9 have one. The 4
// counts as one contour because these designs leave it open.
int digitContours(int d) {
    return d == 8 ? 3 : (d == 0 || d == 6 || d == 9) ? 2 : 1;
}

// A glyph's operators split into contours. Entry k of areas belongs to entry k of contours;
// closedOnStart turns false for good once any contour ends away from its first point.
struct Parsed {
    std::vector<std::vector<std::pair<long, long>>> contours;  // all points, control points included
    std::vector<double> areas;                                 // signed (y up): < 0 clockwise
    bool closedOnStart = true;
};

// Walks the flat operator list by operand count: a move or line takes three entries, a curve
// seven, and any other value ends the contour and takes one. Only that end stores a contour, so
// points after the last end are not reported.
Parsed parse(std::span<const std::int32_t> ops) {
    Parsed p;
    std::vector<std::pair<long, long>> cur;
    std::vector<std::pair<long, long>> onCurve;
    for (std::size_t i = 0; i < ops.size();) {
        if (ops[i] == kGlyphMove || ops[i] == kGlyphLine) {
            cur.emplace_back(ops[i + 1], ops[i + 2]);
            onCurve.emplace_back(ops[i + 1], ops[i + 2]);
            i += 3;
        } else if (ops[i] == kGlyphCurve) {
            for (int k = 0; k < 3; ++k) cur.emplace_back(ops[i + 1 + 2 * k], ops[i + 2 + 2 * k]);
            // Only the curve's end point counts for the area and the closing test; the control
            // points serve the extents alone.
            onCurve.emplace_back(ops[i + 5], ops[i + 6]);
            i += 7;
        } else {
            // Shoelace sum over the on-curve points, with curves taken as their chords, which is
            // enough for the sign. The square (0,0), (0,1), (1,1), (1,0), (0,0) sums to -2, so its
            // area is -1: clockwise with y up. The wrap from last to first adds nothing when the
            // contour is closed.
            double a = 0;
            for (std::size_t k = 0; k < onCurve.size(); ++k) {
                const auto& [x0, y0] = onCurve[k];
                const auto& [x1, y1] = onCurve[(k + 1) % onCurve.size()];
                a += static_cast<double>(x0) * y1 - static_cast<double>(x1) * y0;
            }
            if (onCurve.empty() || onCurve.front() != onCurve.back()) p.closedOnStart = false;
            p.areas.push_back(a / 2);
            p.contours.push_back(cur);
            cur.clear();
            onCurve.clear();
            ++i;
        }
    }
    return p;
}

// Compares one glyph with its facts. A failed ASSERT leaves only this function, so the caller's
// loop goes on to the next glyph; the two ASSERTs also make sure that areas[0] exists before it is
// read.
void checkGlyph(const GlyphFacts& f) {
    const auto ops = builtinGlyph(f.set, static_cast<unsigned char>(f.byte), f.variant);
    ASSERT_FALSE(ops.empty());
    const Parsed p = parse(ops);
    ASSERT_EQ(static_cast<int>(p.contours.size()), f.contours);
    EXPECT_TRUE(p.closedOnStart);
    long x0 = 1L << 30, x1 = -(1L << 30), y0 = 1L << 30, y1 = -(1L << 30);
    for (const auto& c : p.contours)
        for (const auto& [x, y] : c) {
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    if (f.slack == 0) {
        EXPECT_EQ(x0, f.x0);
        EXPECT_EQ(x1, f.x1);
        EXPECT_EQ(y0, f.y0);
        EXPECT_EQ(y1, f.y1);
    } else {
        // With slack the test is one-sided: the glyph must lie inside the widened box but need not
        // fill it. One box can therefore serve all ten digits, also the narrow ones.
        EXPECT_GE(x0, f.x0 - f.slack);
        EXPECT_LE(x1, f.x1 + f.slack);
        EXPECT_GE(y0, f.y0 - f.slack);
        EXPECT_LE(y1, f.y1 + f.slack);
    }
    // The outer contour runs clockwise, the counters counter-clockwise.  The
    // narrow indicator shapes are fixed outlines of one contour drawn the
    // other way round; a single contour fills the same either way.
    const bool fixedCounterClockwise =
        f.set == GlyphSet::Main && (f.byte == '<' || f.byte == '>') && f.variant == 1;
    if (fixedCounterClockwise) {
        EXPECT_GT(p.areas[0], 0);
    } else {
        EXPECT_LT(p.areas[0], 0);
    }
    // Counters are known by position, so a glyph's outer contour has to come first in its operator
    // list.
    for (std::size_t k = 1; k < p.areas.size(); ++k) EXPECT_GT(p.areas[k], 0) << "counter " << k;
}

// Adds the digits to the table in a loop, four entries for each: two Main variants, the geometric
// design and the squared one.
TEST_F(Outlines, EveryBuiltInGlyphHasItsShapeFacts) {
    std::vector<GlyphFacts> all(std::begin(kFacts), std::end(kFacts));
    for (int d = 0; d <= 9; ++d) {
        for (int heavy = 0; heavy <= 1; ++heavy)  // light and heavier digit designs
            all.push_back({GlyphSet::Main, '0' + d, heavy, digitContours(d), 585, 3954, 537, 6126, 60});
        // The heavy geometric digits (digit + 126): 4 is closed here.
        const int geo = d == 8 ? 3 : (d == 0 || d == 4 || d == 6 || d == 9) ? 2 : 1;
        // '0' is 48, so the geometric digits start at byte 48 + 126 = 174.
        all.push_back({GlyphSet::Main, 174 + d, 0, geo, 381, 4198, 524, 6084, 1});
        all.push_back({GlyphSet::Squared, '0' + d, 0, digitContours(d), 12, 622, -7, 877, 1});
    }
    for (const GlyphFacts& f : all) {
        SCOPED_TRACE(::testing::Message()
                     << "set " << static_cast<int>(f.set) << " byte " << f.byte << " variant " << f.variant);
        checkGlyph(f);
    }
    // The one of the geometric digits is a plain upright bar.
    const Parsed one = parse(builtinGlyph(GlyphSet::Main, 175, 0));
    // Four corners and the return to the first one make five points; a single curve would add
    // three more.
    EXPECT_EQ(one.contours[0].size(), 5u);
    // Bytes without an outline.
    EXPECT_TRUE(builtinGlyph(GlyphSet::Main, 'A', 0).empty());
    EXPECT_TRUE(builtinGlyph(GlyphSet::Squared, 'A', 0).empty());
    EXPECT_TRUE(builtinGlyph(GlyphSet::Margin, 'Q', 0).empty());
}

// --- writing a glyph in each dialect --------------------------------------

TEST_F(Outlines, GlyphBracketsByDialect) {
    // The wanted text is a skeleton: K and W are the black and white colour settings, P a run of
    // path points, and the other marks are operators. An 8 has three contours, so it shows how a
    // dialect keeps holes open: *u and *U around the fills, white fills over the black shape, or h
    // between contours with one f at the end.
    struct Row {
        int line;
        int ill;
        unsigned char byte;
        std::string want;
    };
    const Row rows[] = {
        {__LINE__, 95, '8', "K *u P f P f P f *U"},
        {__LINE__, 93, '8', "K *u P f P f P f *U"},
        {__LINE__, 88, '8', "K P f W P f P f"},  // white once: it stays in force
        {__LINE__, 1, '8', "K P f W P f P f"},
        {__LINE__, 25, '8', "K *u P f W P f P f *U"},  // "ILYT": both
        {__LINE__, 1115, '8', "K P h P h P f"},
        {__LINE__, 95, '1', "K P f"},
        {__LINE__, 88, '1', "K P f"},
        {__LINE__, 1115, '0', "K P h P f"},
        {__LINE__, 88, 'B', "K P f W P f W P f"},
        {__LINE__, 95, 0xC8, ""},  // no outline: not even a colour
        // No glyph in the set: OCR-B stands in, a letter with its counter.
        {__LINE__, 95, 'A', "K *u P f P f *U"},
        {__LINE__, 88, 'A', "K P f W P f"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        ds.ill = r.ill;
        SetDrawTxtSize(100);
        const std::string out = capture([&] { getCharacterOut(&r.byte, 0, 0); });
        EXPECT_EQ(pathSkeleton(out, true), r.want);
    }
}

TEST_F(Outlines, HyphenAndGaugeAsDrawn) {
    ds.ill = 95;
    // A line could raise the characters, as BaselineAndRaise shows; without one the y values are
    // the glyph's own.
    ds.line = 0;
    SetDrawTxtSize(70560);  // one glyph unit is one point
    // The origin moves 48505 x 705.6 hundred-thousandths of a point left.
    const unsigned char hyphen = '-';
    // The origin is 48505 x 705.6 = 34225128, which cancels the shift exactly. The corners
    // therefore appear at the glyph's own coordinates, the same 544 to 3392 and 2528 to 3110 as in
    // kFacts.
    EXPECT_EQ(capture([&] { getCharacterOut(&hyphen, 34225128, 0); }),
              "0 0 0 1 k\r544.000000 3110.000000 m\r3392.000000 3110.000000 l\r3392.000000 2528.000000 l\r"
              "544.000000 2528.000000 l\r544.000000 3110.000000 l\rf\r");

    rs.globHeight = 0.00001;  // one unit is 1/100000 pt
    // Returns the x of each move and line point in glyph units, undoing the scale by multiplying
    // with 100000. The checks below index these points, so they depend on the order in which
    // drawHGauge draws its corners.
    auto stemsAt = [&](int n) {
        const std::string out = capture([&] { drawHGauge(n, 0, 0); });
        std::vector<double> xs;
        for (const std::string& l : crLines(out, true)) {
            if (l.back() != 'm' && l.back() != 'l') continue;
            double x = 0;
            parseDouble(l.substr(0, l.find(' ')), x);
            xs.push_back(x * 100000);
        }
        return xs;
    };
    const auto n0 = stemsAt(0);
    ASSERT_EQ(n0.size(), 13u);
    EXPECT_NEAR(n0[2] - n0[1], 100, 1e-6);    // the gap between the stems
    EXPECT_NEAR(n0[4] - n0[10], 1900, 1e-6);  // the outer width
    const auto n9 = stemsAt(9);
    // From n = 0 to 9 the gap grows from 100 to 1000 and the outer width from 1900 to 2800: 900
    // units in both, so the stems keep their thickness.
    EXPECT_NEAR(n9[2] - n9[1], 1000, 1e-6);
    EXPECT_NEAR(n9[4] - n9[10], 2800, 1e-6);
    const std::string gauge = capture([] { drawHGauge(0, 0, 0); });
    EXPECT_EQ(pathSkeleton(gauge, true), "K P f");
}

// The y of the first point a drawing writes, in points.
double firstY(const std::string& out) {
    for (const std::string& l : crLines(out, true)) {
        if (l.size() > 2 && l.substr(l.size() - 2) == " m") {
            const auto a = l.find(' ');
            double y = 0;
            parseDouble(l.substr(a + 1, l.rfind(' ') - a - 1), y);
            return y;
        }
    }
    // No move was written. The value is far from any real y, so a comparison with a drawn glyph
    // fails.
    return 1e9;
}

// getCharacterOut returns the advance of the character, and 0 leaves it to the caller. The test
// changes ds.fontBelow and ds.code step by step, and each block builds on the settings before it.
TEST_F(Outlines, CharacterRoutesAndAdvances) {
    ds.ill = 95;
    SetDrawTxtSize(100);
    const unsigned char M = 'M', A = 'A', paren = '(', five = '5', lt = '<';
    pstrSet(ds.fontBelow, "LudmarkAB");
    // A letter the bar font has no glyph for comes from OCR-B, at the caller's advance.
    EXPECT_EQ(pathSkeleton(capture([&] { EXPECT_EQ(getCharacterOut(&A, 0, 0), 0); }), true),
              "K *u P f P f *U");
    // Outside capture rs.filRef is null; only the returned advance is of interest here.
    EXPECT_EQ(getCharacterOut(&M, 0, 0), 3122);
    EXPECT_EQ(getCharacterOut(&paren, 0, 0), 0);  // the bar font's X
    pstrSet(ds.fontBelow, "Helvetica");
    EXPECT_EQ(getCharacterOut(&M, 0, 0), 3122);
    EXPECT_EQ(getCharacterOut(&paren, 0, 0), 1320);
    pstrSet(ds.fontBelow, "OCRA");
    EXPECT_EQ(getCharacterOut(&paren, 0, 0), 1320);
    EXPECT_EQ(getCharacterOut(&A, 0, 0), 2722);
    pstrSet(ds.fontBelow, "OCRB");
    EXPECT_EQ(getCharacterOut(&paren, 0, 0), 0);
    EXPECT_EQ(getCharacterOut2(&A, 0, 0), 2910);
    EXPECT_EQ(getCharacterOutPeacock(&A, 0, 0), 2910);

    // Helvetica from the installed font: lift 3 points for code 0, 4 for code 12.
    pstrSet(ds.fontBelow, "Helvetica");
    ds.code = 0;
    const double y0 = firstY(capture([&] { getCharacterOut(&A, 0, 0); }));
    ds.code = 12;
    const double y12 = firstY(capture([&] { getCharacterOut(&A, 0, 0); }));
    EXPECT_NEAR(y12 - y0, 1.0, 1e-6);

    // Codes 16 and 25 always draw the built-in characters.
    for (int code : {16, 25}) {
        SCOPED_TRACE(code);
        ds.code = code;
        pstrSet(ds.fontBelow, "Helvetica");
        const std::string inFont = capture([&] { getCharacterOut(&five, 0, 0); });
        pstrSet(ds.fontBelow, "LudmarkAB");
        // The whole output is compared, not just its skeleton, so the font must not change the
        // position either.
        EXPECT_EQ(inFont, capture([&] { getCharacterOut(&five, 0, 0); }));
    }

    // The indicators are built in, one point x Siz/100 lower under another font.
    ds.code = 0;
    // Twice the normal size makes the one point shift two points, which shows that it follows Siz.
    ds.Siz = 200;
    pstrSet(ds.fontBelow, "LudmarkAB");
    const double yBar = firstY(capture([&] { getCharacterOut(&lt, 0, 0); }));
    pstrSet(ds.fontBelow, "Helvetica");
    const std::string underFont = capture([&] { getCharacterOut(&lt, 0, 0); });
    EXPECT_NEAR(yBar - firstY(underFont), 2.0, 1e-6);
    EXPECT_EQ(pathSkeleton(underFont, true), "K P f");
}

TEST_F(Outlines, BaselineAndRaise) {
    ds.ill = 95;
    SetDrawTxtSize(100);
    const unsigned char five = '5', P = 'P', gt = '>';
    auto yOf = [&](auto draw) { return firstY(capture(draw)); };
    const double main0 = yOf([&] { getCharacterOut(&five, 0, 0); });
    const double ind0 = yOf([&] { getCharacterOut(&gt, 0, 0); });
    const double sq0 = yOf([&] { getCharacterOut2(&five, 0, 0); });
    const double pea0 = yOf([&] { getCharacterOutPeacock(&P, 0, 0); });
    // A negative adjustment moves the text down: three of the routes drop by 2 points, while
    // getCharacterOutPeacock ignores it.
    ds.gBaseAdjust = -2.0;
    EXPECT_NEAR(main0 - yOf([&] { getCharacterOut(&five, 0, 0); }), 2.0, 1e-6);
    EXPECT_NEAR(ind0 - yOf([&] { getCharacterOut(&gt, 0, 0); }), 2.0, 1e-6);
    EXPECT_NEAR(sq0 - yOf([&] { getCharacterOut2(&five, 0, 0); }), 2.0, 1e-6);
    EXPECT_NEAR(pea0, yOf([&] { getCharacterOutPeacock(&P, 0, 0); }), 1e-9);
    ds.gBaseAdjust = 0;
    // A bearer line lifts the characters by gCtexsize/2 x 83720 unless a line
    // is drawn above the text; without a line nothing moves.
    ds.AboveHu = 1;
    EXPECT_DOUBLE_EQ(main0, yOf([&] { getCharacterOut(&five, 0, 0); }));
    ds.line = 2;
    EXPECT_DOUBLE_EQ(main0, yOf([&] { getCharacterOut(&five, 0, 0); }));
    ds.AboveHu = 0;
    // At size 100 gCtexsize is 1, so the lift is 0.5 x 83720 = 41860 hundred-thousandths, or
    // 0.4186 points. It needs both ds.line set and ds.AboveHu clear; the checks before cover the
    // other cases.
    EXPECT_NEAR(yOf([&] { getCharacterOut(&five, 0, 0); }) - main0, 0.4186, 1e-5);
}

// --- an EAN-13 with built-in digits through Ghostscript ---------------------

// The operators of the page below, as the Illustrator 5 dialect uses them.
constexpr const char* kTinyProlog =
    "/inCompound false def\n/k {setcmykcolor} bind def\n/m {moveto} bind def\n/l {lineto} bind def\n"
    "/c {curveto} bind def\n/f {closepath inCompound not {fill} if} bind def\n"
    "/*u {/inCompound true def} bind def\n/*U {fill /inCompound false def} bind def\n";

// Draws bars and digits into a small EPS page, renders it and decodes the image, once for each
// value of rs.bol. This shows that the outlines are valid PostScript and leave the bars readable.
TEST_F(Outlines, Ean13WithBuiltInDigitsRendersAndDecodes) {
    if (std::system("gs --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "Ghostscript is not installed";
    const std::string digits = "5012345678900";
    setEan13(digits);
    for (int heavy = 0; heavy <= 1; ++heavy) {
        SCOPED_TRACE(heavy);
        ds.ill = 95;
        rs.bol = heavy;
        const double um = 72.0 / 25400.0;  // points per micrometre
        const double barBottom = 14, barTop = 80;
        std::string page;
        const std::string body = capture([&] {
            emit("0 0 0 1 k\r");
            double x = 0;
            // Character 13 ends the pattern before cu_len does. Each other character gives a width
            // in micrometres: a positive one is drawn as a bar, a negative one only moves x on as
            // a space.
            for (std::int64_t i = 0; i < gSymbol.cu_len && gSymbol.chNum[i] != 13; ++i) {
                const double w = charToWidth(gSymbol.chNum[i]);
                if (w > 0) {
                    const double x1 = x + w * um;
                    emit(formatFixed(x, 4) + " " + formatFixed(barBottom, 4) + " m\r" + formatFixed(x1, 4) +
                         " " + formatFixed(barBottom, 4) + " l\r" + formatFixed(x1, 4) + " " +
                         formatFixed(barTop, 4) + " l\r" + formatFixed(x, 4) + " " + formatFixed(barTop, 4) +
                         " l\rf\r");
                }
                x += std::abs(w) * um;
            }
            // Digits at 10 pt under their seven-module groups (ISO/IEC 15420
            // layout: first digit in the left quiet zone).
            SetDrawTxtSize(100);
            const double module = 330 * um;
            for (int i = 0; i < 13; ++i) {
                // Positions count modules from the left edge: 11 of quiet zone, 3 of guard, 7 a
                // digit, and 5 of centre guard from the seventh digit after the first. Digit 1
                // starts at 14, digit 6 at 49 and digit 7 at 61.
                double mx = i == 0 ? 4 : 11 + 3 + 7 * (i - 1) + (i > 6 ? 5 : 0);
                // Modules become points, one point of indent is added, and the result is turned
                // into the hundred-thousandths that getCharacterOut takes. For i = 0 this is 4 x
                // 0.9354 + 1, about 4.74 points.
                const auto ox = static_cast<std::int64_t>((mx * module + 1.0) * 100000);
                getCharacterOut(reinterpret_cast<const unsigned char*>(&digits[i]), ox, 200000);
            }
        });
        const double width = (11 + 95 + 7) * 330 * um;
        // The box is in whole points, so the width of 105.7 is cut and one added: 106. The prolog
        // must come before the body, which uses its operators. Between *u and *U its f only closes
        // the path and *U fills all contours at once, so the opposite direction of the counters
        // keeps them open.
        page = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 " + formatInt(static_cast<long long>(width) + 1) +
               " 84\n" + kTinyProlog + body + "\nshowpage\n";
        const fs::path dir = fs::path(LUDMARK_BINARY).parent_path() / "test-output";
        fs::create_directories(dir);
        const std::string stem = heavy ? "ean13_builtin_digits_heavy" : "ean13_builtin_digits";
        const fs::path eps = dir / (stem + ".eps"), png = dir / (stem + ".png"), err = dir / (stem + ".err");
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before Ghostscript reads it.
        std::ofstream(eps, std::ios::binary) << page;
        const std::string cmd =
            "gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=pnggray -r300 -sOutputFile='" + png.string() +
            "' '" + eps.string() + "' >/dev/null 2>'" + err.string() + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        // Ghostscript's error stream goes to this file; a message there fails the test even when
        // the exit code is 0.
        EXPECT_EQ(fs::file_size(err), 0u);
        const GrayImage img = readPng(png).gray;
        ASSERT_FALSE(img.pixels.empty());
        // The digits are ink: the strip under the bars holds dark pixels.
        int dark = 0;
        // At 300 dpi the rows from 60 to 10 above the bottom cover 14.4 down to 2.4 points. The
        // bars end at 14 points, so only the top two rows can touch them and the rest of the ink
        // is from the digits.
        for (int yy = img.height - 60; yy < img.height - 10; ++yy)
            for (int xx = 0; xx < img.width; ++xx)
                dark += img.pixels[static_cast<std::size_t>(yy) * img.width + xx] < 128;
        EXPECT_GT(dark, 2000);
        const Decoded got = decode(img, ZXing::BarcodeFormat::EAN13);
        EXPECT_TRUE(got.ok) << got.error;
        EXPECT_EQ(got.text, digits);
    }
}

}  // namespace
}  // namespace ludmark::test
