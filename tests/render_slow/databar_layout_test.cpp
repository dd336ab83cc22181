// Where the DataBar kinds stand on the page as exported: the text line under a
// stacked omnidirectional symbol keeps clear of its rows, and DataBar Limited
// keeps its right guard space between its last bar and a box.  Each export is
// rendered (Ghostscript for EPS, pdftoppm for PDF) and measured in pixels;
// the bars are compared with zint's modules for the same data.
#include <gtest/gtest.h>
#include <zint.h>

#include <string>
#include <vector>

#include "dispatch/dispatcher.h"
#include "render/render_state.h"
#include "symbology/core/design_state.h"
#include "symbology/core/label_store.h"
#include "tests/support/raster_scan.h"
#include "tests/support/render_fixture.h"
#include "tests/support/test_symbol.h"
#include "tests/support/zint_oracle.h"

namespace ludmark::test {
namespace {

constexpr double kModuleUm = 330.0;  // the DataBar module at 100 %

class DataBarLayout : public RenderFixture {
   protected:
    // A DataBar design stored in label item 0 and built, as Generate leaves it.
    void design(std::int32_t variation, double hei, double siz, bool human, double line) {
        addNewCode();
        ds.line = ds.gline = line;
        ds.code = 37;
        ds.variation1 = variation;
        ds.Siz = siz;
        ds.Hei = hei;
        ds.cuHei = hei;
        ds.human = human ? 1 : 0;
        ds.customTeSize = 0;
        ds.BWidthRed = 0;
        ds.non_light = 0;
        setMainData("0501234567890");
        setAddOnData("");
        setItemData(0, 2);
        ds.BW = 0;
        ASSERT_EQ(LUDmark(), 0);
        getItemData(0);
    }

    GrayImage render(bool pdf, int dpi) {
        ds.ill = pdf ? 1115 : 95;
        ds.tool = pdf ? 2 : 0;
        std::string errors;
        const std::string doc = writeDocument();
        const GrayImage img = pdf ? rasterizePdf(doc, dpi, errors) : rasterizeEps(doc, dpi, errors);
        EXPECT_EQ(errors, "");
        return img;
    }
};

bool paperRow(const GrayImage& img, int y) {
    for (int x = 0; x < img.width; ++x)
        if (isInk(img, x, y)) return false;
    return true;
}

// The modules of pixel row y read at `columns` centres from box.left.
std::string modulesAt(const GrayImage& img, const InkBox& box, int columns, double ppm, int y) {
    std::string row;
    for (int c = 0; c < columns; ++c)
        row += isInk(img, static_cast<int>(box.left + (c + 0.5) * ppm), y) ? '1' : '0';
    return row;
}

// Stacked omnidirectional with its text line: the symbol's ink ends, a band
// of paper follows, and only then comes the text, at every height and size
// where the rows fit (a separator lowered by half the text size once ran
// through the line at a small height or a large size).  Above the paper band
// the rows are zint's, and the two data rows are equally tall.
TEST_F(DataBarLayout, StackedOmnidirectionalTextLineStandsClearOfTheRows) {
    struct Case {
        int line;
        double hei, siz;
    };
    const Case cases[] = {
        {__LINE__, 25, 100},  // the built-in height
        {__LINE__, 10, 100},
        {__LINE__, 6, 100},
        {__LINE__, 12, 200},
    };
    const std::vector<std::string> zint =
        zintRows(BARCODE_DBAR_OMNSTK, "0501234567890", {.mustEncode = true});
    const InkColumns cols = inkColumns(zint);
    std::vector<std::string> expected;
    for (std::string r : zint) {
        r.resize(static_cast<std::size_t>(cols.last + 1), '0');
        expected.push_back(r.substr(static_cast<std::size_t>(cols.first)));
    }
    expected = withoutRepeats(expected);
    for (const Case& c : cases) {
        for (const bool pdf : {false, true}) {
            SCOPED_TRACE("line " + std::to_string(c.line) + (pdf ? " PDF" : " EPS"));
            design(3, c.hei, c.siz, true, 0.0);
            const GrayImage img = render(pdf, 1200);
            const InkBox all = inkBox(img);
            ASSERT_FALSE(all.empty());
            int symbolBottom = all.top;
            while (symbolBottom <= all.bottom && !paperRow(img, symbolBottom)) ++symbolBottom;
            int textTop = symbolBottom;
            while (textTop <= all.bottom && paperRow(img, textTop)) ++textTop;
            ASSERT_LE(textTop, all.bottom) << "no paper between the rows and the text line";
            EXPECT_GE(textTop - symbolBottom, 2);

            InkBox symbol = all;
            symbol.bottom = symbolBottom - 1;
            const double ppm = (symbol.right - symbol.left + 1) / static_cast<double>(cols.count());
            EXPECT_EQ(sampledRows(img, symbol, cols.count(), ppm), expected);

            // The first and the last stretch of equal pixel rows are the data rows.
            std::vector<int> stretches;
            std::string previous;
            for (int y = symbol.top; y <= symbol.bottom; ++y) {
                const std::string row = modulesAt(img, symbol, cols.count(), ppm, y);
                if (row != previous || stretches.empty())
                    stretches.push_back(1);
                else
                    ++stretches.back();
                previous = row;
            }
            ASSERT_GE(stretches.size(), 5u);
            EXPECT_NEAR(stretches.front(), stretches.back(), 3);
        }
    }
}

// DataBar Limited in a box, thick and thin, at 100 % and 300 %: along a scan
// line through the bars, the paper between the box's inner edge and the bars
// is at least the left guard's module on the left and its closing space of
// five modules on the right; between them the modules are zint's.
TEST_F(DataBarLayout, LimitedKeepsItsGuardSpacesInsideABox) {
    struct Case {
        int line;
        double boxLine, siz;
    };
    const Case cases[] = {
        {__LINE__, 13.606302, 100},
        {__LINE__, 13.606302, 300},
        {__LINE__, 1.0, 100},
        {__LINE__, 1.0, 300},
    };
    const std::string modules =
        trimLight(zintRow(BARCODE_DBAR_LTD, "0501234567890", -1, {.mustEncode = true}));
    ASSERT_FALSE(modules.empty());
    constexpr int kDpi = 600;
    for (const Case& c : cases) {
        for (const bool pdf : {false, true}) {
            SCOPED_TRACE("line " + std::to_string(c.line) + (pdf ? " PDF" : " EPS"));
            design(4, 20, c.siz, false, c.boxLine);
            const GrayImage img = render(pdf, kDpi);
            ASSERT_GT(img.width, 0);
            const double ppm = kModuleUm * c.siz / 100.0 * kDpi / 25400.0;
            const std::vector<int> runs = scanLine(img, img.height / 2);
            // Box line, paper, the symbol's runs, paper, box line.
            ASSERT_GE(runs.size(), 5u);
            ASSERT_GT(runs.front(), 0);
            ASSERT_GT(runs.back(), 0);
            const int leftSpace = -runs[1];
            const int rightSpace = -runs[runs.size() - 2];
            EXPECT_GE(leftSpace, ppm - 1.0);
            EXPECT_GE(rightSpace, 5.0 * ppm - 1.0);
            const std::vector<int> bars(runs.begin() + 2, runs.end() - 2);
            EXPECT_EQ(modulesOfRuns(bars, ppm), modules);
        }
    }
}

}  // namespace
}  // namespace ludmark::test
