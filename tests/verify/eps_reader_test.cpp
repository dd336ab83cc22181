// Reading bar rectangles back from EPS files: the line reader, the marker
// and path states, what ends a barcode, and what leaves only the failure line.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "tests/support/verify_fixture.h"
#include "verify/eps_paths.h"
#include "verify/verifier_state.h"

namespace ludmark {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kNotValid = "Paths are not a valid barcode (FAIL)\r";
constexpr std::int64_t kPoint = 35278;  // one point in width units

// x0 y0 m, x1 y0 L, x1 y1 L, x0 y1 L, x0 y0 L, f: one bar from x0 to x1.
std::string rect(double x0, double x1, double yTop = 70, double yBottom = 5, double yClose = 70) {
    auto p = [](double x, double y) { return formatFixed(x, 3) + " " + formatFixed(y, 3); };
    return p(x0, yTop) + " m\r" + p(x1, yTop) + " L\r" + p(x1, yBottom) + " L\r" + p(x0, yBottom) + " L\r" +
           p(x0, yClose) + " L\rf\r";
}

// Bars of 1 point with gaps of 1 point, the first at x = 10.
std::string bars(int count) {
    std::string out;
    for (int k = 0; k < count; ++k) out += rect(10 + 2 * k, 11 + 2 * k);
    return out;
}

std::string eps(const std::string& section, const std::string& afterMarker = "") {
    return "%!PS-Adobe-3.0 EPSF-3.0\r%%Barcode: Background\r0 0 0 0\r%%Barcode: Start\r%%Barcode: Barcode\r" +
           afterMarker + section + "%%Barcode: End Data\r0 0 0 1 k\r%%EOF\r";
}

class EpsReader : public test::PromptedDesignFixture {
   protected:
    std::string verify(const std::string& bytes) {
        const fs::path file = dataHome() / "in.eps";
        std::ofstream(file, std::ios::binary) << bytes;
        extractPathsFromEPS(file.c_str());
        return test::readVerifierLog();
    }
};

TEST_F(EpsReader, LinesEndAtCarriageReturnsAndAtByteFF) {
    struct Row {
        int line;
        std::string bytes;
        std::vector<std::string> lines;  // then the end
    } rows[] = {
        {__LINE__, "ab\rcd\r", {"ab", "cd"}},
        {__LINE__, "ab\r\ncd", {"ab", "cd"}},
        {__LINE__, "ab\ncd\n", {"abcd"}},
        {__LINE__, "\r\rx", {"", "", "x"}},
        {__LINE__,
         "ab\xff"
         "cd\r",
         {"ab"}},
        {__LINE__,
         "\xff"
         "ab",
         {}},
        {__LINE__, "", {}},
        {__LINE__, std::string(300, 'x'), {std::string(255, 'x'), std::string(45, 'x')}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        const fs::path file = dataHome() / "lines";
        std::ofstream(file, std::ios::binary) << r.bytes;
        std::FILE* f = std::fopen(file.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        char buffer[kLineBufferSize];
        std::int32_t end = 0;
        for (const std::string& want : r.lines) {
            EXPECT_EQ(std::string(fgetsEOL(buffer, 255, f, &end)), want);
            EXPECT_EQ(end, 0);
        }
        EXPECT_EQ(std::string(fgetsEOL(buffer, 255, f, &end)), "");
        EXPECT_EQ(end, 1);
        std::fclose(f);
    }
}

TEST_F(EpsReader, RectanglesBecomeBarsAndTheGapsSpaces) {
    // Two bars are no symbology the verifier reads.
    const std::string report = verify(eps(bars(2)));
    EXPECT_EQ(report, "Code is not recognised\rPaths are not a barcode");
    EXPECT_EQ(vs.current, 4);
    EXPECT_EQ(vs.barWidths[0], 352778);  // 10 points
    EXPECT_EQ(vs.barWidths[1], kPoint);
    EXPECT_EQ(vs.barWidths[2], kPoint);
    EXPECT_EQ(vs.barWidths[3], kPoint);
    EXPECT_EQ(vs.smlen2, vs.barWidths[0] + 3 * kPoint);  // the position counts too

    // Drawn from right to left: the same widths, entry 0 at the right edge.
    EXPECT_EQ(verify(eps(rect(13, 12) + rect(11, 10))), "Code is not recognised\rPaths are not a barcode");
    EXPECT_EQ(vs.current, 4);
    EXPECT_EQ(vs.barWidths[0], std::llround(13 * 35277.7777));
    EXPECT_EQ(vs.barWidths[1], kPoint);
    EXPECT_EQ(vs.barWidths[2], kPoint);

    // CR LF line ends read as CR alone.
    std::string crlf;
    for (char c : eps(bars(2))) crlf += c == '\r' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(verify(crlf), report);
}

TEST_F(EpsReader, WhatGivesOnlyTheFailureLine) {
    std::string lfOnly = eps(bars(3));
    for (char& c : lfOnly)
        if (c == '\r') c = '\n';
    struct Row {
        int line;
        std::string bytes;
        std::int16_t current;
        std::string where = "";  // the line naming a damaged bar before the failure line
    } rows[] = {
        {__LINE__, eps(bars(1)), 2},
        {__LINE__, "%!PS\r" + bars(3), 0},  // no bar section
        {__LINE__, "%!PS\r%%Barcode: Barcode \r" + bars(3) + "%%Barcode: End Data\r",
         0},                                                                         // marker with a blank
        {__LINE__, lfOnly, 0},                                                       // 255-byte lines
        {__LINE__, eps(bars(2)).substr(0, eps(bars(2)).find("11.000 5.000 L")), 0},  // ends inside a path
        {__LINE__, eps(bars(1) + "\xff" + bars(2)), 2},                              // 0xFF ends the file
        {__LINE__, eps(rect(10, 11, 70, 5, 69) + bars(3)), 0,
         "Bar 1 is not a rectangle\r"},  // y4 differs from y0
        {__LINE__, eps(bars(2) + rect(20, 21, 70, 5, 69) + rect(22, 23) + rect(24, 25)), 4,
         "Bar 3 is not a rectangle\r"},
        {__LINE__, eps("10.000 70.000 m\ru\r" + bars(3)), 0},  // "u" drops the path
        {__LINE__, eps("10 70 moveto\r1 0 rlineto\r0 -65 rlineto\r-1 0 rlineto closepath\rf\r"), 0},
        {__LINE__, eps("10 70 m\r11 70 l\r11 5 l\r10 5 l\r10 70 l\rf\r"), 0,
         "Bar 1, corner 2: \"11 70 l\" is not a corner\r"},
        // Beyond what a PostScript real holds; no number; not a fill.
        {__LINE__, eps("1e300 70 m\r" + bars(2)), 0,
         "Bar 1, corner 1: \"1e300\" is not a PostScript number\r"},
        {__LINE__, eps(bars(2) + "24 nan m\r25 70 L\r"), 4,
         "Bar 3, corner 1: \"nan\" is not a PostScript number\r"},
        {__LINE__, eps(rect(10, 11).substr(0, rect(10, 11).size() - 2) + "S\r" + bars(2)), 0,
         "Bar 1: \"S\" in place of the fill\r"},
        // Text of the file quoted as it stands in UTF-8: a character beyond
        // ASCII whole, an invisible one and a noncharacter as \u{...}, a byte
        // that starts no character and a control byte as \xHH.
        {__LINE__, eps("10 7\xC3\xA9 m\r" + bars(2)), 0,
         "Bar 1, corner 1: \"7\xC3\xA9\" is not a PostScript number\r"},
        {__LINE__, eps("10 70\xE2\x80\x8B m\r" + bars(2)), 0,
         "Bar 1, corner 1: \"70\\u{200B}\" is not a PostScript number\r"},
        {__LINE__, eps("10 70\xEF\xBF\xBF m\r" + bars(2)), 0,
         "Bar 1, corner 1: \"70\\u{FFFF}\" is not a PostScript number\r"},
        {__LINE__, eps("10 7\xE9 m\r" + bars(2)), 0,
         "Bar 1, corner 1: \"7\\xE9\" is not a PostScript number\r"},
        {__LINE__, eps("10 7\x1B m\r" + bars(2)), 0,
         "Bar 1, corner 1: \"7\\x1B\" is not a PostScript number\r"},
        // A long line is cut where a character ends, never inside one.
        {__LINE__, eps("10 70 m\r" + std::string(59, 'x') + "\xC3\xA9 L\r" + bars(2)), 0,
         "Bar 1, corner 2: \"" + std::string(59, 'x') + "\" is not two numbers and \"L\"\r"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        EXPECT_EQ(verify(r.bytes), r.where + std::string(kNotValid));
        EXPECT_EQ(vs.current, r.current);
    }
}

// The compound form "*U" (a colour line, possibly a stroked outline first)
// starts a path as the marker does.
TEST_F(EpsReader, CompoundPathsStartBars) {
    const std::string stroked =
        "*U\r0 0 0 1 k\r1 w\r10 70 m\r11 70 L\r11 5 L\r10 5 L\r10 70 L\rS\r1 O\r"
        "0 0 0 1 k\r0 0 0 1 k\r";
    struct Row {
        int line;
        std::string section;
        std::int16_t current;
    } rows[] = {
        {__LINE__, "*U\r0 0 0 1 k\r" + bars(2), 4},
        {__LINE__, stroked + bars(2), 4},
        {__LINE__, "*U\r0 0 0 1 k\rx\r" + bars(2), 4},  // a line without "m" is passed over
        {__LINE__, "*U\r" + bars(2), 0},                // no colour line: no path
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        const std::string report = verify(eps(r.section, "%%Note\r"));
        EXPECT_EQ(vs.current, r.current);
        EXPECT_EQ(report == kNotValid, r.current == 0) << report;
    }
}

// A file cut short, its bars whole, is no export to measure: every export
// ends in "%%EOF".  The bars themselves end at the first line that is no
// path, the End Data marker or not.
TEST_F(EpsReader, AFileCutShortIsNotRead) {
    const std::string whole = eps(bars(2));
    const std::string cut = whole.substr(0, whole.find("%%Barcode: End Data"));
    EXPECT_EQ(verify(cut), kNotValid);
    EXPECT_EQ(verify(whole.substr(0, whole.size() - 1)), verify(whole));
    EXPECT_EQ(verify(cut + "%%EOF\r"), verify(whole));
    EXPECT_EQ(vs.current, 4);
}

TEST_F(EpsReader, ElementListsBeyondTheArraysAreRefused) {
    // The most bars fill every entry but the two closing zeros; one more is refused.
    const int most = static_cast<int>((kWidthSlots - 2) / 2);
    EXPECT_NE(verify(eps(bars(most))), kNotValid);
    EXPECT_EQ(static_cast<std::size_t>(vs.current), kWidthSlots - 2);
    EXPECT_EQ(verify(eps(bars(most + 1))), kNotValid);
}

// Coordinates far off the page (as large as a PostScript real goes) give
// widths held at a bound, never an overflow.
TEST_F(EpsReader, HugeCoordinatesStayBounded) {
    const std::string section =
        "1e37 70 m\r2e37 70 L\r2e37 5 L\r1e37 5 L\r1e37 70 L\rf\r"
        "3e37 70 m\r4e37 70 L\r4e37 5 L\r3e37 5 L\r3e37 70 L\rf\r";
    EXPECT_FALSE(verify(eps(section)).empty());
    EXPECT_EQ(vs.current, 4);
    EXPECT_EQ(vs.barWidths[0], 1000000000000000);
    EXPECT_EQ(vs.barWidths[1], 1000000000000000);
}

TEST_F(EpsReader, EveryPathGivenLeavesAReport) {
    // An earlier report is never left standing ...
    verify(eps(bars(2)));
    extractPathsFromEPS((dataHome() / "missing.eps").c_str());
    EXPECT_EQ(test::readVerifierLog(), kNotValid);
    // ... except when there is no path at all (a cancelled choice).
    verify(eps(bars(2)));
    const std::string before = test::readVerifierLog();
    extractPathsFromEPS("");
    EXPECT_EQ(test::readVerifierLog(), before);
}

TEST_F(EpsReader, AnExportedEan13GivesItsThirtyBars) {
    const std::string file =
        test::exportCode(dataHome() / "out", "EAN 13", "501234567890", test::vectorDialects()[3]);
    ASSERT_FALSE(file.empty());
    const auto rects = test::barRects(test::slurpFile(file));
    ASSERT_EQ(rects.size(), 30u);
    extractPathsFromEPS(file.c_str());
    EXPECT_EQ(vs.current, 60);
    // Entry 0 is the left margin: the first bar's left edge from the page origin.
    EXPECT_EQ(vs.barWidths[0], std::llround(rects[0].x0 * 35277.7777));
    std::int64_t sum = 0;
    for (int i = 0; i < 60; ++i) sum += vs.barWidths[i];
    EXPECT_EQ(vs.smlen2, sum);
}

}  // namespace
}  // namespace ludmark
