// The ISBN number lines above the symbol: the fixed advances of letters,
// blanks and the narrow I, the undrawn last character, the two-line form
// ending with the EAN-13 check digit, the ISBN-13 line over the first bar;
// and how far each header lowers the bars.
#include "render/header_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/font_text.h"
#include "render/glyph_drawing.h"
#include "render/placed_text.h"
#include "render/render_state.h"
#include "render/sink.h"
#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "symbology/core/glyph_string.h"
#include "tests/support/render_fixture.h"
#include "tests/support/test_symbol.h"

namespace ludmark::test {
namespace {

constexpr double kUnitsPerMicron = 72.0 / 25400.0 * 100000.0;
constexpr std::int64_t kShift = 100000;  // extraMargin 0 + 1 point

std::int64_t units(double microns) {
    return static_cast<std::int64_t>(microns * kUnitsPerMicron);
}

class HeaderLines : public RenderFixture {
   protected:
    void SetUp() override {
        RenderFixture::SetUp();
        setEan13("9780306406157");  // chMainCode[12] is the EAN-13 check digit 7
        ds.code = 1;
        ds.ill = 95;
        ds.human = 0;
        ds.extraMargin = 0;
        ds.line = 0;
        ds.HaTex = 0;
        // "ISBN", in the bar font's letters, as the encoder writes it: ended
        // by a CR, len3 its index.
        copyText(ds.chHeadCode, "[_]^ 0-306-40615-2\r");
        ds.len3 = 18;
        setPlacementLog(&log);
        setStringLog(&strings);
    }
    void TearDown() override {
        setPlacementLog(nullptr);
        setStringLog(nullptr);
        RenderFixture::TearDown();
    }
    std::string draw(double top = 60.0) {
        log.clear();
        strings.clear();
        auto sink = OutputSink::memory();
        rs.filRef = sink.get();
        drawCodebars(gSymbol, 10, 0, 0, 0, 0, top, 120.0, 0.0);
        rs.filRef = nullptr;
        return sink->bytes();
    }
    std::vector<PlacedCharacter> lineAt(std::int64_t y) const {
        std::vector<PlacedCharacter> out;
        for (const auto& c : log)
            if (c.y == y) out.push_back(c);
        return out;
    }
    std::vector<PlacedCharacter> log;
    std::vector<PlacedString> strings;
};

std::string text(const std::vector<PlacedCharacter>& line) {
    std::string s;
    for (const auto& c : line) s += static_cast<char>(c.ch);
    return s;
}

// Expected x of each character from a start and the fixed advances: 2310,
// 2000 for '-' and blank, the narrow advance for 'I' and '[' (micrometres at
// the text scale).
std::vector<std::int64_t> expectedX(std::string_view line, double start, double scale, double narrow,
                                    double normal = 2310, double space = 2000) {
    std::vector<std::int64_t> xs;
    double x = start;
    for (const char ch : line) {
        xs.push_back(units(x) + kShift);
        x += (ch == '-' || ch == ' ' ? space : ch == 'I' || ch == '[' ? narrow : normal) * scale;
    }
    return xs;
}

TEST_F(HeaderLines, IsbnLineUsesTheFixedAdvancesAndLeavesOutTheClosingCr) {
    ds.variation1 = 0;
    draw();
    const auto line = lineAt(60 * 100000);        // at the top, less the line offset
    EXPECT_EQ(text(line), "[_]^ 0-306-40615-2");  // all but the closing CR
    // Size 80: scale 0.8; the line starts 3700 units in.
    const auto xs = expectedX("[_]^ 0-306-40615-2", 3700 * 0.8, 0.8, 1700);
    ASSERT_EQ(line.size(), xs.size());
    for (std::size_t k = 0; k < xs.size(); ++k) {
        EXPECT_NEAR(static_cast<double>(line[k].x), static_cast<double>(xs[k]), 1.0) << k;
        EXPECT_EQ(line[k].size, 80) << k;
    }
}

TEST_F(HeaderLines, IsbnTwoLineFormEndsWithTheEanCheckDigit) {
    ds.variation1 = 4;
    draw();
    // Size 60; the top first rises by 0.2 x text size, to 62.
    const auto first = lineAt(62 * 100000);
    const auto second = lineAt(56 * 100000);  // 0.6 x text size lower
    EXPECT_EQ(text(first), "[_]^-10: 0-306-40615-2");
    EXPECT_EQ(text(second), "[_]^-13: 978-0-306-40615-7");
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(first[0].x, units(static_cast<std::int64_t>((3700 + 4000) * 0.6)) + kShift);
    EXPECT_EQ(second[0].x, units(static_cast<std::int64_t>(3700 * 0.6)) + kShift);
}

TEST_F(HeaderLines, Isbn13LineStartsAboveTheFirstBar) {
    ds.variation1 = 5;
    draw();
    const auto line = lineAt((60 + 2) * 100000);
    EXPECT_EQ(text(line), "ISBN-13: 0-306-40615-2");
    ASSERT_FALSE(line.empty());
    // The fixture's symbol has 11 light modules before its first bar.
    EXPECT_EQ(line[0].x, units(11 * 330.0) + kShift);
    // Variant 5 advances: 2100, 1700 for '-' and blank, 1700 for 'I'.
    const auto xs = expectedX("ISBN-13: 0-306-40615-2", 11 * 330.0, 0.8, 1700, 2100, 1700);
    ASSERT_EQ(line.size(), xs.size());
    for (std::size_t k = 0; k < xs.size(); ++k)
        EXPECT_NEAR(static_cast<double>(line[k].x), static_cast<double>(xs[k]), 1.0) << k;
}

TEST_F(HeaderLines, CodesWithoutAHeaderDrawNothingBeforeTheStartMarker) {
    ds.code = 0;
    ds.variation1 = 0;
    const std::string doc = draw();
    const std::size_t start = doc.find("%%Barcode: Start");
    ASSERT_NE(start, std::string::npos);
    EXPECT_EQ(doc.substr(0, start).find(" m\r"), std::string::npos);
    for (const auto& c : log) EXPECT_LE(c.y, 10 * 100000);  // only the line below
}

TEST_F(HeaderLines, BuiltInHeaderAdvancesAndSquaredSetForAnotherFont) {
    ds.code = 14;
    ds.variation1 = 0;
    copyText(ds.chHeadCode, "AB-1");
    ds.len3 = 4;
    draw();
    // Size 100, 0.1 x text size lower than the top: trunc(59) points.
    const auto line = lineAt(59 * 100000);
    EXPECT_EQ(text(line), "AB-1");
    const auto xs = expectedX("AB-1", 3300, 1.0, 2310);
    ASSERT_EQ(line.size(), xs.size());
    for (std::size_t k = 0; k < xs.size(); ++k)
        EXPECT_NEAR(static_cast<double>(line[k].x), static_cast<double>(xs[k]), 1.0) << k;
}

TEST_F(HeaderLines, TypedHeaderIsRightAlignedToTheSymbolWidth) {
    ds.code = 0;
    ds.variation1 = 0;
    ds.HaTex = 2;
    ds.TEjust = -1;
    copyText(ds.chHeadCode, "LOT 42");
    ds.len3 = 6;
    draw();
    ASSERT_EQ(strings.size(), 1u);
    EXPECT_EQ(strings[0].text, "LOT 42");
    const auto wt = static_cast<std::int64_t>(MeasureFontOutlineString("LudmarkAB", "LOT 42", 6, 100.0));
    // Right edge 120; the 5 points make up for those drawFontOutlineString takes off.
    EXPECT_EQ(strings[0].x, static_cast<double>(static_cast<std::int64_t>(120.0 - wt)) + 5.0);
    EXPECT_DOUBLE_EQ(strings[0].y, 59.0);  // 0.1 x text size below the top
}

TEST_F(HeaderLines, CouponHeaderStandsAboveTheStackedRows) {
    ds.code = 37;
    ds.variation1 = 7;
    ds.human = 1;
    ds.Hei = 30;
    gSymbol.stackrows = 0;
    copyText(ds.chHeadCode, "COUPON");
    ds.len3 = 6;
    const std::string row = "\xBE;\xBE\r";
    const std::string g = row + row + row + row + row;
    std::copy(g.begin(), g.end(), gSymbol.chNum);
    gSymbol.cu_len = static_cast<std::int64_t>(g.size());
    const std::string doc = draw();
    ASSERT_EQ(strings.size(), 1u);
    EXPECT_EQ(strings[0].size, 100.0);
    // Size argument n = 100: 2.8346 x Hei less (n/10 + n/50) points.
    EXPECT_NEAR(strings[0].y, 2.8346 * 30 - 12, 1e-9);
    // Drawn after "Start" and before the bars.
    const std::size_t barcode = doc.find("%%Barcode: Barcode");
    EXPECT_LT(doc.find("%%Barcode: Start"), barcode);
    EXPECT_NE(doc.substr(0, barcode).find(" m\r", doc.find("%%Barcode: Start")), std::string::npos);
}

TEST_F(HeaderLines, TimesHeaderEndsEightPointsShortOfTheRightEdge) {
    ds.code = 0;
    ds.variation1 = 11;
    ds.drawExtraText = 1;
    copyText(ds.chHeadCode, "SAMPLE");
    ds.len3 = 6;
    draw();
    ASSERT_EQ(strings.size(), 2u);
    const double wt = getStringWidthEps("SAMPLE", "Times", 10);
    const double xr = static_cast<double>(static_cast<std::int64_t>(120.0 - wt - 6 - 2));
    EXPECT_EQ(strings[0].font, "Times-Roman");
    EXPECT_EQ(strings[0].size, 100.0);
    EXPECT_EQ(strings[0].x, xr);
    EXPECT_EQ(strings[1].text, "CODE    ");
    EXPECT_EQ(strings[1].size, 80.0);
    EXPECT_EQ(strings[1].x, xr + 1);
}

}  // namespace
}  // namespace ludmark::test
