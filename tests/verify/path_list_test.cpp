// Path lists (the plug-ins' verification data files): an exported symbol
// turned into a list verifies as the EPS file does, in whole micrometres;
// strokes, light or transparent paths and malformed lines give their lines.
#include "verify/path_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "symbology/core/design_state.h"
#include "tests/support/verify_fixture.h"
#include "verify/eps_paths.h"
#include "verify/verifier_state.h"

namespace ludmark {
namespace {

namespace fs = std::filesystem;
using test::BarRect;
using test::PathListOptions;

constexpr std::string_view kPass = "Within readable specification - PASS\r\r";

std::string points5(double x0, double x1, const std::string& pointsLine) {
    auto p = [](double x, double y) { return formatFixed(x, 6) + " " + formatFixed(y, 6) + "\r"; };
    return pointsLine + "\r" + p(x0, 70) + p(x1, 70) + p(x1, 5) + p(x0, 5) + p(x0, 70);
}

class PathList : public test::PromptedDesignFixture {
   protected:
    void SetUp() override {
        PromptedDesignFixture::SetUp();
        eps_ = test::exportCode(dataHome() / "out", "EAN 13", "501234567890", test::vectorDialects()[3]);
        ASSERT_FALSE(eps_.empty());
        rects_ = test::barRects(test::slurpFile(eps_));
        ASSERT_EQ(rects_.size(), 30u);
    }
    std::string verify(const std::string& text) {
        const fs::path file = dataHome() / "list.txt";
        std::ofstream(file, std::ios::binary) << text;
        extractPathsFromVerFiles(file.c_str());
        return test::readVerifierLog();
    }
    std::string verify(const PathListOptions& options) { return verify(test::pathList(rects_, options)); }
    std::string eps_;
    std::vector<BarRect> rects_;
};

TEST_F(PathList, AnExportAsAPathListPassesInWholeMicrometres) {
    extractPathsFromEPS(eps_.c_str());
    const std::string fromEps = test::readVerifierLog();
    const std::int64_t margin = vs.barWidths[0];
    const std::int64_t epsLength = vs.smlen2;

    const std::string report = verify(PathListOptions{});
    EXPECT_NE(report.find(kPass), std::string::npos) << report;
    // The same symbol, read and measured alike ...
    EXPECT_EQ(report.substr(0, report.find("\rSymbol")), fromEps.substr(0, fromEps.find("\rSymbol")));
    // ... its length without the left margin, in whole micrometres ...
    EXPECT_EQ(vs.smlen2 % 100, 0);
    EXPECT_NEAR(static_cast<double>(vs.smlen2), static_cast<double>(epsLength - margin), 30 * 100.0);
    // ... and its cells in whole micrometres.
    const auto widths = test::tableCells(report, "Actual Measurements");
    const auto deviations = test::tableCells(report, "Bar/Space Deviances");
    ASSERT_EQ(widths.size(), 59u);
    ASSERT_EQ(deviations.size(), 59u);
    EXPECT_EQ(widths.at(1), " 330     ");
    for (const auto& [element, cell] : deviations) EXPECT_EQ(cell, " 0       ") << element;
    for (const auto& [element, cell] : widths) EXPECT_EQ(cell.find('.'), std::string::npos) << element;
}

// A quarter turn, a shift to negative coordinates, a missing path count, or
// paths that are no bars (white, curved, of three points, a light last path)
// change nothing in the report.
TEST_F(PathList, WhatDoesNotChangeTheReport) {
    const std::string upright = verify(PathListOptions{});
    ASSERT_NE(upright.find(kPass), std::string::npos) << upright;
    const std::string white =
        "30\r" + points5(1, 2, "points:5 filled not stroked: 0.000000 0.2 0.3 0.000000");
    const std::string curve =
        "31\rpoints:5 filled not stroked: 0 0 0 1 opacity:1.000000\r1 70 in: 2 3 out: 4 5\r2 70\r2 5\r1 5\r1 "
        "70\r";
    const std::string threePoints = "32\rpoints:3 filled not stroked: 0 0 0 1\r1 1\r2 2\r3 3\r";
    const std::string lightLast = "33\r" + points5(1, 2, "points:5 filled not stroked: 0 0 0 0.300000");
    EXPECT_EQ(verify(PathListOptions{.quarterTurn = true}), upright);
    EXPECT_EQ(verify(PathListOptions{.morePaths = {white, curve, threePoints, lightLast}}), upright);

    std::string noCount = test::pathList(rects_);
    noCount.erase(noCount.find("Paths:30\r"), 9);
    EXPECT_EQ(verify(noCount), upright);

    std::vector<BarRect> shifted = rects_;
    for (BarRect& b : shifted) b.x0 -= 500, b.x1 -= 500;
    EXPECT_EQ(verify(test::pathList(shifted)), upright);
    EXPECT_LT(vs.barWidths[0], 0);
}

TEST_F(PathList, FaultsGiveTheirLine) {
    const std::string black = "points:5 filled not stroked: 0.000000 0.000000 0.000000 1.000000";
    struct Row {
        int line;
        std::string text;
        std::string report;
    } rows[] = {
        {__LINE__, "Tidewell Barcode Verification\r" + test::pathList(rects_).substr(35),
         "File is not valid verification file"},
        {__LINE__, test::pathList(rects_, {.at = 0, .atPointsLine = "points:5 filled stroked: 0 0 0 1"}),
         "Paths Have Been Stroked (FAIL)\r"},
        {__LINE__, test::pathList(rects_, {.at = 7, .atPointsLine = black + " opacity:0.500000"}),
         "Insufficient Contrast (FAIL)"},
        {__LINE__, test::pathList(rects_, {.at = 7, .atPointsLine = black + " opacity:"}),
         "File is not valid verification file"},
        // One character after "opacity:" is as good as none.
        {__LINE__, test::pathList(rects_, {.at = 7, .atPointsLine = black + " opacity:1"}),
         "File is not valid verification file"},
        {__LINE__, test::pathList(rects_, {.at = 7, .atPointsLine = "points:5 filled not stroked:"}),
         "The pdf is not correctly formatted for verification"},
        // A light path that is not the last one.
        {__LINE__,
         test::pathList(rects_, {.at = 3, .atPointsLine = "points:5 filled not stroked: 0 0 0 0.5"}),
         "Insufficient Contrast (FAIL)"},
        // A fault with a text wins over a stroke.
        {__LINE__,
         test::pathList(rects_, {.pointsLine = "points:5 filled: 0 0 0 1",
                                 .at = 3,
                                 .atPointsLine = "points:5 filled: 0 0 0 1 opacity:0.1"}),
         "Insufficient Contrast (FAIL)"},
        // The file ends before the count of line 2.
        {__LINE__, "Tidewell Barcode Verification Data\rPaths:31" + test::pathList(rects_).substr(43),
         "Paths are not a valid barcode (FAIL)\r"},
        {__LINE__, test::pathList({rects_[0]}), "Paths are not a valid barcode (FAIL)\r"},
        {__LINE__, "Tidewell Barcode Verification Data\r", "Paths are not a valid barcode (FAIL)\r"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        EXPECT_EQ(verify(r.text), r.report);
    }
    extractPathsFromVerFiles((dataHome() / "missing.txt").c_str());
    EXPECT_EQ(test::readVerifierLog(), "File is not valid verification file");
}

TEST_F(PathList, TheListEndsAtItsEndMarks) {
    // After each end mark a stroked path follows that would fail the list.
    const std::string stroked = "31\r" + points5(1, 2, "points:5 filled stroked: 0 0 0 1");
    const std::string upright = verify(PathListOptions{});
    for (const std::string& end :
         {std::string("30    X\r"), std::string("30\rx\r"), std::string("30\rlabel: 3\r"),
          "30\r" + points5(1, 2, "points:5 not filled: 0 0 0 0")}) {
        SCOPED_TRACE(end);
        EXPECT_EQ(verify(PathListOptions{.trailer = end + stroked}), upright);
    }
    // Without an end mark the stroked path is read.
    EXPECT_EQ(verify(PathListOptions{.trailer = stroked}), "Paths Have Been Stroked (FAIL)\r");
}

TEST_F(PathList, AnExternalBoxGivesItsLine) {
    const std::string report =
        verify(PathListOptions{.at = 29, .afterPoints = "\r0 0\r100 0\r100 50\r0 50\r0 0\r"});
    EXPECT_NE(
        report.find(" mm\rExternal Box Width 35.278000 Height 17.639000 mm\rCode is Sized at 100.000000%"),
        std::string::npos)
        << report;
    EXPECT_NE(report.find(kPass), std::string::npos);
}

TEST_F(PathList, PatternFillsAreReportedAndTakeTheLastCyan) {
    const std::string cyan = "points:5 filled not stroked: 1.000000 0.000000 0.000000 0.000000";
    const std::string report = verify(PathListOptions{
        .pointsLine = cyan, .at = 5, .atPointsLine = "points:5 filled not stroked Pattern: x"});
    EXPECT_NE(
        report.find("Within readable specification - PASS\r\rPattern fill detected, we cannot verify the "
                    "barcode colour.\r\rActual Measurements"),
        std::string::npos)
        << report;
    EXPECT_EQ(vs.isPattern, 0);
    // Black bars leave no cyan: a pattern-filled bar then counts as light.
    EXPECT_EQ(verify(PathListOptions{.at = 5, .atPointsLine = "points:5 filled not stroked Pattern: x"}),
              "Insufficient Contrast (FAIL)");
}

}  // namespace
}  // namespace ludmark
