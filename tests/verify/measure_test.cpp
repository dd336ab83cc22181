// Measurement and grading against a hand-made glyph string: the sizing,
// length and box lines, the ideal widths at the rounded magnification, and
// the tolerance of 1 micrometre (below it for the deviance line, within it
// for the grade).
#include "verify/measure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "symbology/core/glyph_string.h"
#include "tests/support/test_symbol.h"
#include "tests/support/verify_fixture.h"
#include "verify/verifier_state.h"

namespace ludmark {
namespace {

constexpr unsigned char kBar1 = 190, kBar2 = 196;  // bars of one and two 330 um modules
constexpr unsigned char kSpace1 = ';', kSpace2 = ':';

class Measure : public test::DesignFixture {
   protected:
    // Ideal: bar 1, space 1, bar 1, space 2, bar 2, space 1, bar 1 modules.
    void SetUp() override {
        DesignFixture::SetUp();
        setGlyphs(
            {kSpace1, kSpace1, kBar1, kSpace1, kBar1, kSpace2, kBar2, kSpace1, kBar1, kSpace1, kSpace1, 13});
    }
    void setGlyphs(const std::vector<unsigned char>& glyphs) { glyphs_ = glyphs; }
    // Measures elements against the glyph string at tscale; returns the report.
    std::string grade(const std::vector<std::int64_t>& widths, double tscale = 100.0) {
        test::loadElements(widths);  // (a new run: the glyph string is emptied)
        for (std::size_t i = 0; i < glyphs_.size(); ++i) gSymbol.chNum[i] = glyphs_[i];
        gSymbol.cu_len = static_cast<std::int64_t>(glyphs_.size());
        vs.tscale = tscale;
        return test::reportOf([] {
            MeasureCorrects(gSymbol);
            CheckInSpec();
        });
    }
    std::vector<unsigned char> glyphs_;
};

const std::vector<std::int64_t> kIdeal = {33000, 33000, 33000, 66000, 66000, 33000, 33000};

std::vector<std::int64_t> changed(std::size_t element, std::int64_t by) {
    auto w = kIdeal;
    w[element - 1] += by;
    return w;
}

TEST_F(Measure, OneMicrometreIsWithinTheTolerance) {
    struct Row {
        int line;
        std::vector<std::int64_t> widths;
        std::string report;
    } rows[] = {
        {__LINE__, kIdeal,
         "\rBWR Measured As   0 microns\rMax Bar Deviance Within Specification\rWithin readable "
         "specification - PASS\r\r"},
        {__LINE__, changed(5, 99),
         "\rBWR Measured As   0 microns\rMax Bar Deviance Within Specification\rWithin readable "
         "specification - PASS\r\r"},
        // Exactly 1 um: not below the tolerance, so the deviance lines; within it, so PASS.
        {__LINE__, changed(5, 100),
         "\rBWR Measured As   0 microns\rAverage Bar Deviance   0.25 microns\r\rMax Bar Deviance   1.00 "
         "microns\r"
         "Within readable specification - PASS\r\r"},
        {__LINE__, changed(5, 101),
         "\rBWR Measured As   0 microns\rAverage Bar Deviance   0.25 microns\r\rMax Bar Deviance   1.01 "
         "microns\r"
         "Out of readable specification - FAIL\r\r"},
        {__LINE__, changed(7, -101),
         "\rBWR Measured As   0 microns\rAverage Bar Deviance   0.25 microns\r\rMax Bar Deviance   1.01 "
         "microns\r"
         "Out of readable specification - FAIL\r\r"},
        // A space out of tolerance with every bar within.
        {__LINE__, changed(6, 150),
         "\rBWR Measured As   0 microns\rMax Bar Deviance Within Specification\rOut of readable "
         "specification - FAIL\r\r"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        EXPECT_EQ(grade(r.widths), r.report);
    }
    grade(changed(6, -50));
    EXPECT_EQ(vs.barDeviances[6], -50);
    EXPECT_EQ(vs.barDeviances[5], 0);
}

TEST_F(Measure, DeviationsAllowForTheMeasuredReduction) {
    // Bars 20 um narrower, spaces 20 um wider, as printed with that reduction.
    std::vector<std::int64_t> w = kIdeal;
    for (std::size_t i = 0; i < w.size(); ++i) w[i] += i % 2 == 0 ? -2000 : 2000;
    ds.BWidthRed = 20;
    EXPECT_EQ(grade(w),
              "\rBWR Measured As   20 microns\rMax Bar Deviance Within Specification"
              "\rWithin readable specification - PASS\r\r");
}

TEST_F(Measure, IdealWidthsUseTheMagnificationRoundedToAWholePercent) {
    struct Row {
        int line;
        double tscale;
        std::int64_t oneModule, twoModules;
    } rows[] = {
        {__LINE__, 100.0, 33000, 66000},  {__LINE__, 80.4, 26400, 52800}, {__LINE__, 80.5, 26730, 53460},
        {__LINE__, 200.0, 66000, 132000}, {__LINE__, 0.0, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        grade(kIdeal, r.tscale);
        EXPECT_EQ(vs.barCorrects[1], r.oneModule);
        EXPECT_EQ(vs.barCorrects[4], r.twoModules);
        EXPECT_EQ(vs.barCorrects[0], vs.barWidths[0]);
    }
}

TEST_F(Measure, AGlyphThatIsNoBarOrSpaceIsNoElement) {
    // The row end and a character of text (width 111) add nothing to the bar
    // they follow; a second row that holds no bar is not the one drawn.
    setGlyphs({kSpace1, kBar1, kSpace1, kBar1, '7', 13, kSpace1});
    grade({33000, 33000, 33000});
    EXPECT_EQ(vs.barCorrects[1], 33000);
    EXPECT_EQ(vs.barCorrects[3], 33000);
    // The second row is the one the drawing draws: the first may carry text
    // (an add-on's digits) where the second has bars.
    setGlyphs(
        {kSpace1, kBar1, kSpace1, kBar1, kSpace1, '1', 13, kSpace1, kBar1, kSpace1, kBar1, kSpace1, kBar1});
    grade({33000, 33000, 33000, 33000, 33000});
    EXPECT_EQ(vs.barCorrects[5], 33000);
    // Nothing rebuilt: every ideal width is 0 and the grade FAILs.
    setGlyphs({});
    EXPECT_TRUE(grade(kIdeal).ends_with("Out of readable specification - FAIL\r\r"));
    EXPECT_EQ(vs.barCorrects[1], 0);
}

TEST_F(Measure, LengthBoxAndSizingLines) {
    struct Row {
        int line;
        std::int32_t code;
        std::vector<std::int64_t> widths;
        std::int32_t ebox;
        std::string report;
        double tscale;
    } rows[] = {
        {__LINE__, 0, kIdeal, 0, "\rSymbol length 37.29000 mm\rCode is Sized at 100.000000%", 100.0},
        // The Code 128 family draws its modules twice as wide: 660 um at 100 %.
        {__LINE__, 5, kIdeal, 0, "\rSymbol length 37.29000 mm\rCode is Sized at 50.000000%", 50.0},
        {__LINE__,
         7,
         {66000, 66000, 66000},
         0,
         "\rSymbol length 37.29000 mm\rCode is Sized at 100.000000%",
         100.0},
        // Measured at 80.4 %, its file naming no size: measured against the
        // whole percent nearest, which the sizing line names.
        {__LINE__,
         3,
         {26532, 26532, 26532},
         0,
         "\rSymbol length 37.29000 mm\rCode is Sized at 80.000000%",
         80.4},
        {__LINE__,
         4,
         {101600, 101600, 101600},
         0,
         "\rSymbol length 37.29000 mm\rCode is Sized at 100.000000%",
         100.0},
        // Code 39: the narrow bar and space after the start's first wide space.
        {__LINE__,
         6,
         {50800, 101600, 50800, 50800},
         0,
         "\rSymbol length 37.29000 mm\rCode is Sized at 50.000000%",
         50.0},
        // No magnification for the codes no decoder takes, nor for a Codabar
        // whose module counts show no narrow bar and space.
        {__LINE__, 8, kIdeal, 0, "\rSymbol length 37.29000 mm", 7.0},
        {__LINE__, 37, kIdeal, 0, "\rSymbol length 37.29000 mm", 7.0},
        {__LINE__, 0, kIdeal, 1,
         "\rSymbol length 37.29000 mm\rExternal Box Width 35.278000 Height -17.639000 mm\rCode is Sized at "
         "100.000000%",
         100.0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        test::loadElements(r.widths);
        ds.code = r.code;
        vs.smlen2 = 3729000;
        vs.tscale = 7.0;
        vs.ebox = r.ebox;
        // A box of 100 x 50 points, its corners from the lower left.
        const std::int64_t xs[5] = {0, 100000000, 100000000, 0, 0};
        const std::int64_t ys[5] = {50000000, 50000000, 0, 0, 50000000};
        for (int k = 0; k < 5; ++k) vs.eboxl[k] = xs[k], vs.eboxt[k] = ys[k];
        EXPECT_EQ(test::reportOf([] { OutputSymbolLength(1); }), r.report);
        EXPECT_DOUBLE_EQ(vs.tscale, r.tscale);
    }
    vs.smlen2 = -50000;
    vs.ebox = 0;
    ds.code = 8;
    EXPECT_EQ(test::reportOf([] { OutputSymbolLength(1); }), "\rSymbol length -0.50000 mm");
}

// The sizing line names the size the widths are measured against; where the
// bars measure another, or the file's size cannot be read, a line after the
// grade says what they measure, what they were measured against and why.
TEST_F(Measure, ASizeTheBarsDoNotMeasureIsNamedWithWhy) {
    struct Row {
        int line;
        std::vector<std::int64_t> widths;  // the first bar, space and bar of an EAN-13
        double declaredScale;              // the file's size / 100 (0: none read)
        std::int16_t sizeNamed;
        const char* sizeText;  // the size field as written, when not read
        std::int16_t pluginmode;
        const char* sized;  // the sizing line's size
        const char* note;   // the line after the grade, or ""
    } rows[] = {
        // The file's size, measured by the bars to within a width unit each.
        {__LINE__, {33000, 33000, 33000}, 1.0, kSizeRead, "", 0, "100.000000", ""},
        {__LINE__, {33000, 33165, 33166}, 1.005, kSizeRead, "", 0, "100.500000", ""},
        {__LINE__,
         {33000, 33165, 33168},
         1.005,
         kSizeRead,
         "",
         0,
         "100.500000",
         "The bars measure 100.504545%; measured against 100.500000%, the size the file names.\r"},
        // The file names 150 %, its bars measure 100 %.
        {__LINE__,
         {33000, 33000, 33000},
         1.5,
         kSizeRead,
         "",
         0,
         "150.000000",
         "The bars measure 100.000000%; measured against 150.000000%, the size the file names.\r"},
        // A size that cannot be read: the whole percent nearest the bars.
        {__LINE__,
         {33000, 33165, 33165},
         0.0,
         kSizeNotRead,
         "1.005e2",
         0,
         "101.000000",
         "The bars measure 100.500000%; measured against 101.000000%, the whole percent nearest, as the "
         "file's size \"1.005e2\" cannot be read.\r"},
        {__LINE__,
         {33000, 33000, 33000},
         0.0,
         kSizeNotRead,
         "100,0",
         0,
         "100.000000",
         "The bars measure 100.000000%; measured against 100.000000%, the whole percent nearest, as the "
         "file's size \"100,0\" cannot be read.\r"},
        // No size named.
        {__LINE__, {33000, 33000, 33000}, 0.0, kNoSizeNamed, "", 0, "100.000000", ""},
        {__LINE__,
         {26532, 26532, 26532},
         0.0,
         kNoSizeNamed,
         "",
         0,
         "80.000000",
         "The bars measure 80.400000%; measured against 80.000000%, the whole percent nearest, as the file "
         "names no size.\r"},
        {__LINE__, {33000, 33000, 33000}, 0.0, kSizeRead, "", 0, "100.000000", ""},
        {__LINE__, {33000, 36300, 36300}, 0.0, kSizeRead, "", 0, "110.000000", ""},
        {__LINE__,
         {33000, 36000, 36300},
         0.0,
         kSizeRead,
         "",
         0,
         "110.000000",
         "The bars measure 109.545455%; measured against 110.000000%, the whole percent nearest, as the "
         "file names no type this program gives.\r"},
        // A path list reads whole micrometres: a micrometre off is no other size.
        {__LINE__, {33000, 33000, 33100}, 0.0, kNoSizeNamed, "", 1, "100.000000", ""},
        {__LINE__,
         {33000, 33000, 33300},
         0.0,
         kNoSizeNamed,
         "",
         1,
         "100.000000",
         "The bars measure 100.454545%; measured against 100.000000%, the whole percent nearest, as the file "
         "names no size.\r"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        test::loadElements(r.widths);
        ds.code = 0;
        vs.smlen2 = 3729000;
        vs.declaredScale = r.declaredScale;
        vs.sizeNamed = r.sizeNamed;
        copyText(vs.declaredSizeText, r.sizeText);
        vs.pluginmode = r.pluginmode;
        EXPECT_EQ(test::reportOf([] { OutputSymbolLength(1); }),
                  "\rSymbol length 37.29000 mm\rCode is Sized at " + std::string(r.sized) + "%");
        EXPECT_EQ(test::reportOf([] { OutputSizeNote(); }), r.note);
    }
    // No sizing line, no note.
    test::loadElements(kIdeal);
    ds.code = 37;
    vs.sizeNamed = kSizeNotRead;
    OutputSymbolLength(1);
    EXPECT_EQ(test::reportOf([] { OutputSizeNote(); }), "");
}

}  // namespace
}  // namespace ludmark
