// The preview box of the symbol and the output window's layout and texts.
#include "render/geometry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "render/block_text_lines.h"
#include "render/font_text.h"
#include "render/output_setup.h"
#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "symbology/core/glyph_string.h"
#include "tests/support/design_fixture.h"
#include "tests/support/service_helpers.h"
#include "tests/support/test_symbol.h"

namespace ludmark {
namespace {

constexpr unsigned char kOneModuleBar = 190;  // a 330 micrometre bar glyph

// A linear glyph string whose bar row measures 95 modules plus the 330 µm
// that every linear row is given: 31680 µm at 100 %.
void setLinearRow95() {
    std::string g(95, static_cast<char>(kOneModuleBar));
    g = g + "\r" + g + "\r";
    std::memcpy(gSymbol.chNum, g.data(), g.size());
    gSymbol.chNum[g.size()] = 0;
    gSymbol.cu_len = static_cast<std::int64_t>(g.size());
}

// A two-dimensional glyph string of n modules across: (n + 2) mm at 100 %.
void setMatrixRow(int n) {
    std::string g(static_cast<std::size_t>(n), '1');
    g += "\r";
    std::memcpy(gSymbol.chNum, g.data(), g.size());
    gSymbol.cu_len = static_cast<std::int64_t>(g.size());
}

class GeometryTest : public test::DesignFixture {
   protected:
    void SetUp() override {
        DesignFixture::SetUp();
        ds.code = 0;
        ds.Hei = 26.26;
        ds.line = ds.insetAmount = ds.extraMargin = 0;
        ds.gBaseAdjust = 0;
        ds.human = 1;
        ds.attTop = 0;
        ds.extrablocks = 0;
        ds.lMode = 0;
        ds.len2 = 0;
        ds.customTeSize = 0;
        ds.showSpecs = 0;
        ds.chHeadCode[0] = 0;
        setLinearRow95();
    }
};

TEST_F(GeometryTest, BarRowMeasuresThe95ModuleExample) {
    ASSERT_EQ(charToWidth(kOneModuleBar), 330);
}

// The worked example: an EAN-13 row of 31680 µm, 26.26 mm high.
TEST_F(GeometryTest, WorkedEan13Box) {
    struct Row {
        double siz;
        int pointW, pointH, metricW, metricH;
    } rows[] = {
        {100, 91, 74, 3210, 2625},
        {80, 73, 74, 2575, 2625},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.siz);
        ds.Siz = r.siz;
        Rect metric{}, point{};
        MeasureBarCodeBox(gSymbol, &metric, &point);
        EXPECT_EQ(point.top, 0);
        EXPECT_EQ(point.left, 0);
        EXPECT_EQ(point.right, r.pointW);
        EXPECT_EQ(point.bottom, r.pointH);
        EXPECT_EQ(metric.right, r.metricW);
        EXPECT_EQ(metric.bottom, r.metricH);
        EXPECT_EQ(ds.Siz, r.siz);  // the design is not changed
    }
}

TEST_F(GeometryTest, LinearWidthAndHeightSettings) {
    struct Row {
        const char* name;
        int code;
        std::int64_t len2;
        double line;
        int inset, margin;
        double baseAdjust;
        int pointW, pointH;
    } rows[] = {
        {"EAN-13", 0, 0, 0, 0, 0, 0, 91, 74},
        {"UPC-A without add-on is 4 wider", 10, 0, 0, 0, 0, 0, 95, 74},
        {"UPC-A with add-on", 10, 2, 0, 0, 0, 0, 91, 74},
        {"bearer line counts twice", 0, 0, 1.5, 0, 0, 0, 94, 74},
        {"inset and margin count twice", 0, 0, 0, 2, 3, 0, 101, 74},
        {"negative baseline makes it taller", 0, 0, 0, 0, 0, -3, 91, 77},
        // The bars stand at the page's foot whatever the text's offset.
        {"positive baseline keeps the height", 0, 0, 0, 0, 0, 3, 91, 74},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ds.code = r.code;
        ds.len2 = r.len2;
        ds.line = r.line;
        ds.insetAmount = r.inset;
        ds.extraMargin = r.margin;
        ds.gBaseAdjust = r.baseAdjust;
        const SymbolBoxes b = measureSymbolBoxes(gSymbol);
        EXPECT_EQ(b.point.width(), r.pointW);
        EXPECT_EQ(b.point.height(), r.pointH);
    }
}

TEST_F(GeometryTest, BarsOnlyHeightAddsTheLineFraction) {
    ds.lMode = 4;
    ds.gline = 1.5;  // half a point: 2540 * 0.5 / 72 = 17.6 hundredths
    EXPECT_EQ(measureSymbolBoxes(gSymbol).metric.height(), 2642);
    ds.gline = 2.0;
    EXPECT_EQ(measureSymbolBoxes(gSymbol).metric.height(), 2625);
}

TEST_F(GeometryTest, MatrixSymbolsAreSquareOrDataMatrixRectangles) {
    setMatrixRow(21);  // 23 mm: trunc(23000 / 25400 * 72) = 65 points
    ds.human = 0;
    struct Row {
        const char* name;
        int code;
        const char* size;
        int bottom;
    } rows[] = {
        {"QR Code", 40, "", 65},
        {"Data Matrix 16X48", 38, "16X48", 21},  // trunc(65 / 48 * 16)
        {"Data Matrix 24X24", 38, "24X24", 65},
        {"Data Matrix automatic", 38, "", 65},
        {"size without X", 38, "24", 65},
        {"no columns", 38, "8X0", 65},
        {"Aztec", 43, "", 65},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ds.code = r.code;
        copyText(ds.chAddCode, r.size);
        const SymbolBoxes b = measureSymbolBoxes(gSymbol);
        EXPECT_EQ(b.point.width(), 65);
        EXPECT_EQ(b.point.height(), r.bottom);
        EXPECT_EQ(b.metric.height(), r.bottom * 2540 / 72);
    }
}

TEST_F(GeometryTest, MatrixTextLinesAddHeightAndMayWiden) {
    setMatrixRow(21);
    ds.code = 40;
    copyText(ds.chMainCode, "A");
    copyText(ds.chMainCode2, "A");
    ds.len1 = ds.len11 = 1;
    ds.human = 1;
    // Each line adds the height its ink reaches, clear of the symbol: about
    // the text size (10 points here), never less than the letter's ink.
    const MatrixLineReach one = matrixLineReach(gSymbol, 0.0);
    EXPECT_GE(one.below, 7.0);
    EXPECT_LE(one.below, 11.0);
    EXPECT_GE(one.above, 10.0);
    EXPECT_LE(one.above, 14.0);
    EXPECT_EQ(measureSymbolBoxes(gSymbol).point.height(), 65 + static_cast<std::int64_t>(one.below));
    ds.attTop = 1;
    EXPECT_EQ(measureSymbolBoxes(gSymbol).point.height(),
              65 + static_cast<std::int64_t>(one.below + one.above));
    EXPECT_EQ(measureSymbolBoxes(gSymbol).point.width(), 65);  // "A" is narrower than the symbol

    // A line wider than the symbol breaks into rows within its width: the
    // box keeps the width and grows by a pitch a row past the first, below
    // and above.
    const std::string longText(60, 'W');
    copyText(ds.chMainCode, longText);
    copyText(ds.chMainCode2, longText);
    ds.len1 = ds.len11 = 60;
    const std::int32_t wide = getStringWidthEps(longText.c_str(), "LudmarkAB", 10);
    ASSERT_GT(wide, 65);
    const MatrixLineRows lines = matrixLineRows(gSymbol);
    ASSERT_GT(lines.rows.size(), 1u);
    EXPECT_EQ(measureSymbolBoxes(gSymbol).point.width(), 65);
    const MatrixLineReach rows = matrixLineReach(gSymbol, 0.0);
    const double morePitches = static_cast<double>(lines.rows.size() - 1) * lines.pitch;
    EXPECT_GE(rows.below, one.below + morePitches - 1.0);
    EXPECT_GE(rows.above, one.above + morePitches - 1.0);
    EXPECT_EQ(measureSymbolBoxes(gSymbol).point.height(),
              65 + static_cast<std::int64_t>(rows.below + rows.above));

    // A header line is centred over the symbol's own box: one wider than
    // the symbol leaves the box, and the symbol in it, where they are (the
    // page grows by the header's ink on both sides).
    copyText(ds.chMainCode, "A");
    copyText(ds.chMainCode2, "A");
    ds.len1 = ds.len11 = 1;
    copyText(ds.chHeadCode, std::string(30, 'W'));
    ds.len3 = 30;
    ds.HaTex = 2;
    ASSERT_GT(getStringWidthEps(ds.chHeadCode, "LudmarkAB", 10), 65);
    EXPECT_EQ(measureSymbolBoxes(gSymbol).point.width(), 65);
}

TEST_F(GeometryTest, ExtraBlocksAddTwoMillimetresEach) {
    setMatrixRow(21);
    ds.code = 40;
    ds.human = 0;
    ds.extrablocks = 1;
    EXPECT_EQ(measureSymbolBoxes(gSymbol).point.width(), 70);
    ds.extrablocks = 2;
    EXPECT_EQ(measureSymbolBoxes(gSymbol).point.width(), 76);
    EXPECT_EQ(measureSymbolBoxes(gSymbol).point.height(), 76);
}

TEST_F(GeometryTest, TextLineSymbolAndWindowMargins) {
    ds.Hei = 2.0;
    copyText(ds.chMainCode, "12345");
    ds.len1 = 5;
    Rect window{}, point{}, metric{};
    getWindowSize(gSymbol, &window, &point, &metric);
    // The page the export gives the line: its advance rounded up to whole
    // points (the digits' ink stays within it).
    const int w = getStringWidthEps("12345", "LudmarkAB", 10);
    EXPECT_EQ(point.top, 60);
    EXPECT_EQ(point.left, 200);
    EXPECT_EQ(point.bottom, 70);
    EXPECT_GE(point.right, w + 200);
    EXPECT_LE(point.right, w + 201);
    EXPECT_EQ(metric.bottom, 10);
    EXPECT_EQ(metric.right, point.right - 200);
    EXPECT_EQ(ds.customTeSize, 0);

    for (double hei : {2.01, 0.0}) {
        SCOPED_TRACE(hei);
        ds.Hei = hei;
        getWindowSize(gSymbol, &window, &point, &metric);
        EXPECT_EQ(point.top, 0);
        EXPECT_EQ(point.left, 0);
    }

    ds.Hei = 26.26;
    getWindowSize(gSymbol, &window, &point, &metric);
    EXPECT_EQ(window.bottom, point.bottom + 40);
    EXPECT_EQ(window.right, point.right);
    ds.showSpecs = 1;
    getWindowSize(gSymbol, &window, &point, &metric);
    EXPECT_EQ(window.bottom, point.bottom + 104);
    EXPECT_EQ(window.right, point.right + 64);
}

TEST_F(GeometryTest, TextSizeInMillimetres) {
    struct Row {
        int code;
        double siz;
        int custom;
        double mm;
    } rows[] = {
        {0, 100, 0, 10 * 25.4 / 72}, {0, 100, 12, 12 * 25.4 / 72}, {5, 100, 0, 20 * 25.4 / 72},
        {14, 100, 0, 5 * 25.4 / 72}, {0, 150, 0, 15 * 25.4 / 72},
    };
    ds.gMeasType = 3;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.code);
        ds.code = r.code;
        ds.Siz = r.siz;
        ds.customTeSize = r.custom;
        EXPECT_NEAR(GetBarcodeTextSize(), r.mm, 1e-9);
        EXPECT_EQ(ds.gMeasType, 3);
    }
}

// The automatic text size: 20 points at 100 % for ITF, Code 128, Code 39,
// GS1-128, Codabar and the pharmacodes, 5 for ITF-6, 10 for the rest.
TEST_F(GeometryTest, AutomaticTextSizeOfEveryCodeType) {
    const std::set<int> twenty = {4, 5, 6, 7, 8, 12, 17};
    for (int code = 0; code < 46; ++code) {
        SCOPED_TRACE(code);
        ds.code = code;
        ds.Siz = 150;
        EXPECT_EQ(automaticTextSize(), twenty.contains(code) ? 30 : code == 14 ? 7 : 15);
    }
}

// --- the output window ------------------------------------------------------

TEST_F(GeometryTest, OutputWindowGoesBesideTheMainWindow) {
    ds.showSpecs = 1;
    // A page of 91 x 74 points: 64 more each way for the measurements, 40 below.
    const PageSize b{91, 74};
    const Frame main{100, 100, 500, 400};
    // room = 1440 - 100 - 500 = 840 >= 155 + 60: to the right.
    OutputLayout l = layoutOutputWindow(b, main, 20, Frame{0, 0, 1440, 900});
    EXPECT_EQ(l.window, (Frame{640, 100 + (400 - 198) / 2.0, 155, 228}));
    // room = 800 - 100 - 500 = 200 < 215: to the left.
    l = layoutOutputWindow(b, main, 20, Frame{0, 0, 800, 900});
    EXPECT_EQ(l.window.x, 100 - 155 - 40);

    EXPECT_EQ(l.image, (Frame{32, 178 - 74 - 32 + 30, 91, 74}));
    EXPECT_EQ(l.topMeasure, (Frame{32, 188, 91, 10}));
    EXPECT_EQ(l.bottomMeasure, (Frame{32, 75, 91, 20}));
    EXPECT_EQ(l.leftMeasure, (Frame{0, 102, 32, 74}));
    EXPECT_EQ(l.rightMeasure, (Frame{123, 112, 32, 64}));

    EXPECT_TRUE(l.measurementsShown);

    ds.showSpecs = 0;
    l = layoutOutputWindow(b, main, 20, Frame{0, 0, 1440, 900});
    EXPECT_FALSE(l.measurementsShown);
    EXPECT_EQ(l.window.width, 91);
    EXPECT_EQ(l.image.x, 0);
    EXPECT_EQ(l.leftMeasure.width, 0);
    EXPECT_EQ(l.rightMeasure.width, 0);

    // A page of fractional points: the window rounds it up, the picture keeps it.
    ds.showSpecs = 1;
    l = layoutOutputWindow(PageSize{108.63937, 74.437793}, main, 20, Frame{0, 0, 1440, 900});
    EXPECT_EQ(l.window.width, 109 + 64);
    EXPECT_EQ(l.window.height, 75 + 64 + 40 + 20 + 30);
    EXPECT_EQ(l.image.width, 108.63937);
    EXPECT_EQ(l.image.height, 74.437793);
}

// The labels say what the symbol's files measure: the page's width and
// height (a file's BoundingBox or MediaBox), in millimetres or inches.
TEST_F(GeometryTest, OutputWindowTexts) {
    struct Row {
        const char* name;
        int code, hMode;
        double hei;
        double pageW, pageH;
        const char* width;
        const char* height;
        bool right;
    } rows[] = {
        // EAN-13 at 100 % and 26.26 mm: 38.33 mm wide, the height as set.
        {"EAN-13", 0, 0, 26.26, 108.63937, 74.437793, "38.3mm", "26.26\rmm", true},
        {"inches", 0, 2, 26.26, 108.63937, 74.437793, "1.5in", "1.03\rin", true},
        // QR Code "Hello QR" at 150 %, its text line off and on.
        {"QR Code", 40, 0, 26.26, 97.795276, 97.795276, "34.5mm", "34.50\rmm", false},
        {"QR Code with its text line", 40, 0, 26.26, 97.795276, 104.795276, "34.5mm", "36.97\rmm", false},
        {"Micro QR has no bar height either", 45, 0, 26.26, 48.18898, 48.18898, "17.0mm", "17.00\rmm", false},
        // Numbers only: the digits at 10 points, no bars.
        {"a line of text", 0, 0, 0.5, 78, 10, "27.5mm", "3.53\rmm", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ds.code = r.code;
        ds.hMode = r.hMode;
        ds.Hei = r.hei;
        const OutputLayout l = layoutOutputWindow(PageSize{r.pageW, r.pageH}, {}, 0, {});
        EXPECT_EQ(l.widthText, r.width);
        EXPECT_EQ(l.heightText, r.height);
        EXPECT_EQ(l.rightMeasureShown, r.right);
    }
    // The bar height is the height less the text (10 pt = 3.53 mm at 100 %).
    ds.code = 0;
    ds.hMode = 0;
    ds.Hei = 26.26;
    EXPECT_EQ(layoutOutputWindow(PageSize{91, 74}, {}, 0, {}).barHeightText, "22.7\rmm");
    ds.lMode = 4;
    ds.cuHei = 20;
    EXPECT_EQ(layoutOutputWindow(PageSize{91, 74}, {}, 0, {}).barHeightText, "20.0\rmm");
}

TEST_F(GeometryTest, TitleLine) {
    copyText(ds.TeF, "EAN 13");
    copyText(ds.chMainCode2, "5012345678900");
    ds.len1 = 13;
    const PageSize b{91, 74};
    ds.appID = 0;
    EXPECT_EQ(layoutOutputWindow(b, {}, 0, {}).title, "EAN 13-5012345678900");
    ds.appID = 1;
    EXPECT_EQ(layoutOutputWindow(b, {}, 0, {}).title, "5012345678900");

    copyText(ds.chMainCode2, "caf\xC3\xA9");
    EXPECT_EQ(layoutOutputWindow(b, {}, 0, {}).title, "caf--");

    const std::string longData(300, '7');
    copyText(ds.chMainCode2, longData);
    ds.len1 = 300;
    ds.appID = 0;
    const std::string t = layoutOutputWindow(b, {}, 0, {}).title;
    EXPECT_EQ(t.size(), 200u);
    EXPECT_EQ(t.substr(0, 7), "EAN 13-");
}

// The title line is the window's: the file-name stem a run set stays, and an
// export from the window is named as every export of the design.
TEST_F(GeometryTest, SetupOutputWindowShowsTheTitleAndLeavesTheFileNameStem) {
    struct Window : OutputWindow {
        OutputLayout applied;
        int calls = 0;
        void apply(const OutputLayout& l) override {
            applied = l;
            ++calls;
        }
    } window;
    copyText(ds.TeF, "EAN 13");
    copyText(ds.chMainCode2, "50123\xC3\xA9");
    ds.len1 = 7;
    for (const char* stem : {"", "EAN 13501234567801"}) {
        SCOPED_TRACE(stem);
        copyText(ds.chMainCode2, "50123\xC3\xA9");
        copyText(ds.title, stem);
        window.calls = 0;
        {
            ScopedServices use(test::servicesWith(&Services::outputWindow, &window));
            setupOutputWindow(gSymbol);
        }
        EXPECT_EQ(window.calls, 1);
        EXPECT_EQ(window.applied.title, "EAN 13-50123--");
        EXPECT_STREQ(ds.chMainCode2, "50123--");
        EXPECT_STREQ(ds.title, stem);
    }
}

}  // namespace
}  // namespace ludmark
