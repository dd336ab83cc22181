/*
 * Pins the start values of the global design state, the sizes and types of its fields, and the
 * bounded text and number helpers. The design state outlives each test, so the plain tests that
 * read its values call the reset first, while the StartUp tests rely on the set-up of their
 * fixture. The TextBuffer tests work on local buffers and do not depend on that state.
 */
#include "symbology/core/design_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <type_traits>

#include "shell/text_buffer.h"
#include "symbology/core/glyph_string.h"
#include "tests/support/design_fixture.h"
#include "tests/support/scoped_locale.h"
#include "tests/support/test_symbol.h"

namespace ludmark {
namespace {

TEST(DesignState, StartValues) {
    resetDesignStateToStartValues();
    EXPECT_DOUBLE_EQ(ds.Siz, 100.0);
    EXPECT_DOUBLE_EQ(ds.Hei, 26.26);
    EXPECT_EQ(ds.ratio, 5);
    EXPECT_EQ(ds.human, 1);
    EXPECT_EQ(ds.tool, 2);
    EXPECT_EQ(ds.ill, 95);
    EXPECT_EQ(ds.black2, 100);
    // Neither of the values the filter tests set for an entry field, 0 for the code field and 1
    // for the add-on field.
    EXPECT_EQ(ds.c_TE, -1);
    // Font names are Pascal strings with a length byte in front, hence pstrView. The code texts
    // further down are NUL-ended char arrays and are read with textOf.
    EXPECT_EQ(pstrView(ds.fontAbove), "LudmarkAB");
    EXPECT_EQ(pstrView(ds.fontBelow), "LudmarkAB");
    EXPECT_EQ(pstrView(ds.defFont), "LudmarkAB");
    EXPECT_EQ(pstrView(ds.gHelvetica), "Helvetica");
}

TEST(DesignState, OtherStartValues) {
    resetDesignStateToStartValues();
    // The switches and counters that do not start at 0.
    EXPECT_EQ(ds.flushBars, 1);
    EXPECT_EQ(ds.TEjust, 1);
    EXPECT_EQ(ds.non_light, 1);
    EXPECT_EQ(ds.outToFile, 1);
    EXPECT_EQ(ds.fileTyp, 1);
    EXPECT_EQ(ds.showSpecs, 1);
    EXPECT_EQ(ds.gMeasType, 2);
    EXPECT_EQ(ds.curIteTyp, 1);
    EXPECT_EQ(ds.numRepeat, 1);
    EXPECT_EQ(ds.inVer, 1);
    EXPECT_EQ(pstrView(ds.barFont), "LudmarkAB");
    // Everything else starts at 0 or empty.
    EXPECT_EQ(ds.code, 0);
    EXPECT_EQ(ds.variation1, 0);
    EXPECT_EQ(ds.nCheck, 0);
    EXPECT_EQ(ds.BW, 0);
    EXPECT_EQ(ds.len1, 0);
    EXPECT_EQ(textOf(ds.chMainCode), "");
    EXPECT_EQ(textOf(ds.TeF), "");
    EXPECT_EQ(pstrView(ds.customCol), "");
    EXPECT_EQ(ds.cyan2 + ds.magenta2 + ds.yellow2, 0);
    EXPECT_EQ(ds.black22, 0);
    EXPECT_EQ(ds.labelParts[0], nullptr);
}

TEST(DesignState, ResetUndoesChanges) {
    // Changes one field of each kind, a real, an integer, a NUL-ended text and a Pascal string, to
    // something other than its start value, so a reset that skipped a kind would show.
    ds.Siz = 12;
    ds.code = 37;
    copyText(ds.chMainCode, "abc");
    pstrSet(ds.fontBelow, "OCRB");
    resetDesignStateToStartValues();
    EXPECT_DOUBLE_EQ(ds.Siz, 100.0);
    EXPECT_EQ(ds.code, 0);
    EXPECT_EQ(textOf(ds.chMainCode), "");
    EXPECT_EQ(pstrView(ds.fontBelow), "LudmarkAB");
}

TEST(DesignState, BufferSizesAndWidths) {
    // sizeof gives the capacity only while these members are arrays. One byte goes to the closing
    // NUL, so 2048 bytes hold 2047 characters.
    EXPECT_EQ(sizeof ds.chMainCode, 2048u);
    EXPECT_EQ(sizeof ds.chMainCode2, 2048u);
    EXPECT_EQ(sizeof ds.chMainCode3, 2048u);
    EXPECT_EQ(sizeof ds.chMainCode4, 2048u);
    EXPECT_EQ(sizeof ds.chAddCode, 256u);
    EXPECT_EQ(sizeof ds.chAddCode2, 256u);
    EXPECT_EQ(sizeof ds.chHeadCode, 40u);
    EXPECT_EQ(sizeof ds.gfoldername, 1024u);
    // A Pascal string also spends a byte on its length, so 256 bytes leave room for 254
    // characters.
    EXPECT_EQ(sizeof ds.fontAbove, 256u);
    // The glyph buffer holds at least the classic 10240 bytes.
    EXPECT_GE(sizeof gSymbol.chNum, 10240u);
    // Lengths are 64-bit, reals double, barco 16-bit.
    EXPECT_TRUE((std::is_same_v<decltype(ds.len1), std::int64_t>));
    // The inner parentheses keep the preprocessor from splitting the macro argument at the comma
    // between the template arguments.
    EXPECT_TRUE((std::is_same_v<decltype(ds.len3), std::int64_t>));
    EXPECT_TRUE((std::is_same_v<decltype(gSymbol.cu_len), std::int64_t>));
    EXPECT_TRUE((std::is_same_v<decltype(gSymbol.gcent), std::int64_t>));
    EXPECT_TRUE((std::is_same_v<decltype(ds.spec), std::int32_t>));
    EXPECT_TRUE((std::is_same_v<decltype(ds.gTrackAdjust), double>));
    EXPECT_TRUE((std::is_same_v<decltype(ds.barco), std::int16_t>));
}

class StartUp : public test::DesignFixture {};

// No reset is called here: the values must already be in place when the fixture's set-up is done.
TEST_F(StartUp, FirstBuildSeesTheStartUpDesign) {
    // Start values, then the start-up reset: EAN-13 variation 0.
    EXPECT_EQ(ds.code, 0);
    EXPECT_DOUBLE_EQ(ds.Siz, 100.0);
    EXPECT_DOUBLE_EQ(ds.Hei, 26.26);
    EXPECT_EQ(ds.ratio, 5);
    EXPECT_EQ(ds.human, 1);
    EXPECT_EQ(ds.non_light, 1);
    EXPECT_EQ(pstrView(ds.fontAbove), "LudmarkAB");
    EXPECT_EQ(pstrView(ds.fontBelow), "LudmarkAB");
    EXPECT_EQ(pstrView(ds.defFont), "LudmarkAB");
    EXPECT_EQ(ds.cLength, 100);
    EXPECT_DOUBLE_EQ(ds.cuHei, 26.26);
}

TEST_F(StartUp, FixturePointsTheSupportFolderAtATemporaryFolder) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Must stop the test on null, because the next check builds a path from this pointer.
    ASSERT_NE(xdg, nullptr);
    EXPECT_EQ(std::filesystem::path(xdg), dataHome());
    EXPECT_TRUE(std::filesystem::is_directory(dataHome()));
}

TEST(TextBuffer, CopyAndAppendAreBounded) {
    char buf[6];
    EXPECT_TRUE(copyText(buf, "abc"));
    EXPECT_EQ(textOf(buf), "abc");
    // Six bytes hold five characters and the NUL. After "abc" only "de" still fits; the helper
    // keeps that part and reports the cut by returning false.
    EXPECT_FALSE(appendText(buf, "defg"));
    EXPECT_EQ(textOf(buf), "abcde");
    EXPECT_FALSE(copyText(buf, "0123456789"));
    EXPECT_EQ(textOf(buf), "01234");
}

TEST(TextBuffer, PStringKeepsLengthByteAndNul) {
    // Eight bytes are one length byte, six characters and the NUL. "abc" puts 3 in p[0] and the
    // NUL in p[4]; appending "defgh" then has room for "def" only.
    unsigned char p[8];
    EXPECT_TRUE(pstrSet(p, "abc"));
    EXPECT_EQ(p[0], 3);
    EXPECT_EQ(p[4], 0);
    EXPECT_FALSE(pstrAppend(p, "defgh"));
    EXPECT_EQ(pstrView(p), "abcdef");
}

TEST(TextBuffer, NumbersIgnoreTheLocale) {
    test::ScopedLocale comma(test::kCommaLocale);
    if (!comma.ok()) GTEST_SKIP() << test::kCommaLocale << " is not installed (scripts/setup.sh makes it)";
    char c[32];
    std::snprintf(c, sizeof c, "%.2f", 10.5);
    // Without this proof the checks below would also pass for helpers that follow the locale,
    // since a point would be printed anyway.
    ASSERT_STREQ(c, "10,50");  // the locale is in force
    EXPECT_EQ(formatFixed(10.5, 2), "10.50");
    EXPECT_EQ(formatFixed(-0.125, 3), "-0.125");
    EXPECT_EQ(formatGeneral(1234.5), "1234.5");
    EXPECT_EQ(formatInt(-1234567), "-1234567");
    double d = 0;
    // Leading blanks are skipped and the number ends at the first character that cannot belong to
    // it, so a unit typed after it does no harm.
    EXPECT_TRUE(parseDouble("  10.5mm", d));
    EXPECT_DOUBLE_EQ(d, 10.5);
    EXPECT_TRUE(parseDouble("10,5", d));
    EXPECT_DOUBLE_EQ(d, 10.0);  // the comma ends the number
    long long i = 0;
    EXPECT_TRUE(parseInt("+42", i));
    EXPECT_EQ(i, 42);
    // With no digit at all there is no number, and the result is false.
    EXPECT_FALSE(parseInt("x", i));
}

// 2 to the power 240 has 73 digits before the point, so the text with 15 decimals is 89 characters
// long. A small fixed buffer inside the formatter would cut it.
TEST(TextBuffer, FixedFormOfHugeNumbersIsWhole) {
    // Powers of two are exact doubles; their digits are plain arithmetic.
    EXPECT_EQ(formatFixed(std::ldexp(1.0, 240), 15),
              "1766847064778384329583297500742918515827483896875618958121606201292619776.000000000000000");
    const std::string big = formatFixed(-std::ldexp(1.0, 1023), 2);
    EXPECT_EQ(big.substr(0, 21), "-89884656743115795386");
    // One sign, 308 digits and the three characters of ".00" make 312.
    EXPECT_EQ(big.size(), 1u + 308u + 3u);
    EXPECT_EQ(big.substr(big.size() - 3), ".00");
}

}  // namespace
}  // namespace ludmark
