// Header comments and the symbol box.
#include "render/eps_headers.h"

#include <gtest/gtest.h>

#include <string>

#include "render/block_text_lines.h"
#include "render/font_text.h"
#include "render/render_state.h"
#include "render/sink.h"
#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "symbology/core/glyph_string.h"
#include "tests/support/render_fixture.h"
#include "tests/support/test_symbol.h"

namespace ludmark::test {
namespace {

class EpsHeaders : public RenderFixture {
   protected:
    std::string header() {
        auto sink = OutputSink::memory();
        rs.filRef = sink.get();
        writeHeader(0, 0, sink.get(), gSymbol);
        // Without a drawing the page is the laid-out one.
        settlePage(ItemInk{});
        rs.filRef = nullptr;
        return sink->bytes();
    }
    void matrixGlyphs(int perRow) {
        const std::string g = std::string(static_cast<std::size_t>(perRow), '1') + "\r";
        std::copy(g.begin(), g.end(), gSymbol.chNum);
        gSymbol.cu_len = static_cast<std::int64_t>(g.size());
    }
};

TEST_F(EpsHeaders, Illustrator5HeaderInOrder) {
    setEan13("5012345678900");
    ds.ill = 95;
    ds.textAsFont = 1;
    ds.customColour = 1;
    pstrSet(ds.customCol, "Gold");
    const std::string h = header();
    EXPECT_EQ(h,
              "%!PS-Adobe-3.0 EPSF-3.0\r%%Creator: LUDmark 5.0 ZRT\r%%Title: 5012345678900\r"
              "%%Options: {type:\"EAN "
              "13\",size:\"100.000000\",height:\"26.260000\",bwr:\"0\",data:\"5012345678900\","
              "colour:\"0 0 0 100\",spotname:\"Gold\"}\r"
              "%%CreationDate: Mon Dec 14 05:00:00 2026\n\r"
              "%%DocumentSuppliedResources: procset Adobe_level2_AI5 1.0 0\r"
              "%%+ procset Adobe_IllustratorA_AI5 1.0 0\r%%+ procset Adobe_typography_AI5 1.0 0\r"
              "%%BoundingBox: 0 0 108.639370 74.437793\r%%TemplateBox: 0 0 612 864\r%%TileBox: 0 0 612 864\r"
              "%%DocumentCustomColors: (Gold)\r%%CMYKCustomColor: 0 0 0 1 (Gold)\r");
}

TEST_F(EpsHeaders, Type3AndPdfHeaders) {
    setEan13("5012345678900");
    ds.ill = 2;
    std::string h = header();
    EXPECT_EQ(h.substr(0, 58), "%!PS-Adobe-2.0\r%%Title: LUDmark 5.0 ZRT\r%%FontName: TEST\r%");
    EXPECT_EQ(h.find("%%Creator"), std::string::npos);
    EXPECT_NE(h.find("\n\r% "), std::string::npos);  // the date, then the "% " comment line
    ds.ill = 1115;
    h = header();
    EXPECT_EQ(h.substr(0, 20), "%PDF-1.3%%Options: {");
    EXPECT_EQ(h.find("%%Creator"), std::string::npos);
    EXPECT_EQ(h.find("%%CreationDate"), std::string::npos);
    EXPECT_EQ(h.find("BoundingBox"), std::string::npos);
}

TEST_F(EpsHeaders, Illustrator88ProcSets) {
    setEan13("5012345678900");
    ds.ill = 88;
    const std::string h = header();
    std::size_t lines = 0;
    for (auto at = h.find("%%Document"); at != std::string::npos; at = h.find("%%Document", at + 1)) ++lines;
    EXPECT_EQ(lines, 12u);
    EXPECT_NE(h.find("%%DocumentProcSets: Adobe_packedarray 1.0 0\r%%DocumentSuppliedProcSets: "
                     "Adobe_packedarray 1.0 0\r"),
              std::string::npos);
    EXPECT_NE(h.find("%%DocumentSuppliedProcSets: Adobe_Illustrator88 1.19 0\r%%BoundingBox"),
              std::string::npos);
}

TEST_F(EpsHeaders, BaselineAdjustOpensTheBoxLines) {
    setEan13("5012345678900");
    ds.ill = 95;
    ds.gBaseAdjust = -6.0;
    const std::string h = header();
    EXPECT_NE(h.find("%%BoundingBox: 0 -6 "), std::string::npos);
    EXPECT_NE(h.find("%%TemplateBox: 0 -6 612 864\r%%TileBox: 0 -6 612 864\r"), std::string::npos);
}

TEST_F(EpsHeaders, MatrixBoxes) {
    ds.ill = 95;
    ds.code = 38;  // Data Matrix
    ds.human = 0;
    matrixGlyphs(16);  // 18 modules of 1 mm with the quiet zone
    copyText(ds.chAddCode, "8X18");
    header();
    const double w = 18000.0 / 25400.0 * 72.0;
    EXPECT_NEAR(rs.gCodeWidthBox, w, 1e-9);
    EXPECT_NEAR(rs.gCodeHeightBox, w / 18.0 * 9.0, 1e-9);
    // No column count, or counts no symbol has: square (no division by zero, no overflow).
    for (const char* size : {"8X0", "9223372036854775807X18", "8X9223372036854775807", "145X18"}) {
        SCOPED_TRACE(size);
        copyText(ds.chAddCode, size);
        header();
        EXPECT_NEAR(rs.gCodeHeightBox, w, 1e-9);
    }
    copyText(ds.chAddCode, "");
    copyText(ds.chMainCode, "0123");
    ds.len1 = 4;
    ds.human = 1;
    ds.extrablocks = 1;
    header();
    const double grow = 2000.0 / 25400.0 * 72.0;
    const double below = matrixLineReach(gSymbol, 0.0).below;
    EXPECT_GE(below, 7.0);  // the digits' ink at 10 points
    EXPECT_NEAR(rs.gCodeHeightBox, w + below + grow, 1e-9);
    EXPECT_NEAR(rs.gCodeWidthBox, w + grow, 1e-9);
}

// A text line wider than its symbol breaks into rows within the symbol's
// width: the box keeps the symbol's width and grows a pitch for each row past
// the first; only a character wider than the symbol widens it, to itself.
TEST_F(EpsHeaders, WideTextBreaksIntoRowsInATwoDimensionalBox) {
    ds.ill = 95;
    ds.code = 40;
    ds.human = 1;
    pstrSet(ds.fontBelow, "Helvetica");
    matrixGlyphs(1);  // 3 mm: narrower than the text
    copyText(ds.chMainCode, "ABCDEFGHIJ");
    copyText(ds.chMainCode2, "ABCDEFGHIJ");
    ds.len1 = 10;
    ds.len11 = 10;
    header();
    const double w = 3000.0 / 25400.0 * 72.0;
    // The width the font service measures for the text line.
    const double text = getStringWidthEps("ABCDEFGHIJ", "Helvetica", 10);
    ASSERT_GT(text, w);
    const MatrixLineRows lines = matrixLineRows(gSymbol);
    ASSERT_GT(lines.rows.size(), 1u);
    EXPECT_LE(lines.widest, w);
    EXPECT_NEAR(rs.gCodeWidthBox, w, 1e-9);
    EXPECT_EQ(rs.gOffset, 0.0);
    // Every row of the line is under the symbol: the box grows by what they reach.
    const MatrixLineReach reach = matrixLineReach(gSymbol, 0.0);
    EXPECT_GE(reach.below, static_cast<double>(lines.rows.size() - 1) * lines.pitch + 7.0);
    EXPECT_NEAR(rs.gCodeHeightBox, w + reach.below, 1e-9);

    ds.customTeSize = 24;  // every letter wider than the symbol: one a row
    header();
    const MatrixLineRows big = matrixLineRows(gSymbol);
    EXPECT_EQ(big.rows.size(), 10u);
    ASSERT_GT(big.widest, w);
    EXPECT_NEAR(rs.gCodeWidthBox, big.widest, 1e-9);
    EXPECT_NEAR(rs.gOffset, (big.widest - w) / 2, 1e-9);
}

}  // namespace
}  // namespace ludmark::test
