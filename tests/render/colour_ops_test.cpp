// Colour lines, font resource blocks, the symbol width and the title cleaning.
#include "render/colour_ops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "render/render_state.h"
#include "render/sink.h"
#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "symbology/core/glyph_string.h"
#include "tests/support/render_fixture.h"
#include "tests/support/test_symbol.h"

namespace ludmark::test {
namespace {

// Drives the colour, font block, width and text cleaning routines through the shared design state
// ds and compares their exact output. A test fills the ds fields that select a dialect (ds.ill) or
// a symbol type (ds.code), then calls the routine under test. Routines that write do so through
// the global rs.filRef, which capture points at a memory sink; widths are read from glyph rows
// placed in gSymbol. As ds and gSymbol keep their values between table rows, a loop must set again
// whatever an earlier row may have changed.
class ColourOps : public RenderFixture {
   protected:
    template <class F>
    std::string capture(F&& f) {
        auto sink = OutputSink::memory();
        rs.filRef = sink.get();
        f();
        // The sink is a local and dies when this function returns, so the global pointer is
        // cleared before that.
        rs.filRef = nullptr;
        return sink->bytes();
    }
    // Both fields are needed: the flag switches the named colour on, and the name alone has no
    // effect in the rows that leave the flag at 0.
    void spot(std::string_view name) {
        ds.customColour = 1;
        pstrSet(ds.customCol, name);
    }
};

TEST_F(ColourOps, ColourLines) {
    struct Row {
        int line;
        int ill, mode, c, m, y, k;
        const char* spotName;
        std::string want;
    };
    // Mode 3 expects the lower-case fill operators and mode 2 the upper-case stroke ones, while 0
    // expects the drawing's setup lines and 1 the header declarations. Percentages become
    // fractions with no leading zero, limited to 0 to 1: 5 gives .05, 150 gives 1 and -5 gives 0.
    // A name changes k to x only for some dialects; 1, 25 and 1115 drop it and keep the process
    // operator.
    const Row rows[] = {
        {__LINE__, 95, 3, 0, 0, 0, 100, nullptr, "0 0 0 1 k\r"},
        {__LINE__, 95, 3, 5, 50, 0, 100, nullptr, ".05 .50 0 1 k\r"},
        {__LINE__, 95, 2, 99, 1, 100, 150, nullptr, ".99 .01 1 1 K\r"},
        {__LINE__, 95, 3, -5, 0, 0, 100, nullptr, "0 0 0 1 k\r"},  // an edited settings file
        {__LINE__, 88, 3, 0, 20, 80, 5, "Gold", "0 .20 .80 .05 (Gold) 0 x\r"},
        {__LINE__, 88, 2, 0, 20, 80, 5, "Gold", "0 .20 .80 .05 (Gold) 0 X\r"},
        {__LINE__, 1, 3, 0, 20, 80, 5, "Gold", "0 .20 .80 .05 k\r"},
        {__LINE__, 1115, 2, 0, 20, 80, 5, "Gold", "0 .20 .80 .05 K\r"},
        {__LINE__, 25, 3, 0, 20, 80, 5, "Gold", "0 .20 .80 .05 k\r"},  // "ILYT": process operators
        {__LINE__, 95, 3, 0, 0, 0, 100, "A (b) \\c", "0 0 0 1 (A \\(b\\) \\\\c) 0 x\r"},
        {__LINE__, 2, 3, 0, 0, 0, 100, nullptr, ""},
        {__LINE__, 1, 0, 0, 0, 0, 100, nullptr, "u\r0 0 0 1 k\r0 G\r0 i 0 J 0 j\r1 w 4 M []0 d\r%%Note:\r"},
        {__LINE__, 88, 0, 0, 0, 0, 100, nullptr,
         "0 A\ru\r0 O 0 R\r0 0 0 1 k\r0 G\r0 i 0 J 0 j\r1 w 4 M []0 d\r%%Note:\r"},
        {__LINE__, 95, 0, 0, 0, 0, 100, nullptr,
         "0 A\ru\r0 O 0 R\r0 0 0 1 k\r0 G\r0 i 0 J 0 j\r1 w 4 M []0 d\r%AI3_Note:\r0 D\r"},
        {__LINE__, 1115, 0, 0, 0, 0, 100, nullptr, "0 0 0 1 k\r0 J 0 j 0.057 w 4 M []0 d\r"},
        {__LINE__, 88, 1, 0, 20, 80, 5, "Gold",
         "%%DocumentCustomColors: (Gold)\r%%CMYKCustomColor: 0 .20 .80 .05 (Gold)\r"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        ds.ill = r.ill;
        ds.cyan2 = r.c;
        ds.magenta2 = r.m;
        ds.yellow2 = r.y;
        ds.black2 = r.k;
        // Clears the flag a previous named row left set; otherwise a row without a name would
        // still be written with the old one.
        ds.customColour = 0;
        if (r.spotName) spot(r.spotName);
        EXPECT_EQ(capture([&] { doColour(r.mode); }), r.want);
    }
}

TEST_F(ColourOps, LongSpotNameIsWrittenWhole) {
    // 200 bytes: a length byte read as signed would make it negative.
    const std::string name(200, 'N');
    ds.ill = 95;
    spot(name);
    // Read as a signed byte, 200 would be -56. The process values are not set here, so 0 0 0 1 is
    // the fixture's black.
    EXPECT_EQ(capture([] { doColour(3); }), "0 0 0 1 (" + name + ") 0 x\r");
}

TEST_F(ColourOps, FontBlocksOfTheHelveticaAndTimesVariants) {
    struct Row {
        int ill, variation1;
        std::string want;
    };
    // The variation picks the font (6 Helvetica, 11 Times-Roman, 0 no block at all) and the
    // dialect picks the wording around it: TZ for 93 and 95, 0 Z for 88, plain Z for 1 and 25.
    const Row rows[] = {
        {95, 6,
         "%%IncludeFont: Helvetica\r[\rTE\r%AI3_BeginEncoding: _Helvetica Helvetica\r[/_Helvetica/Helvetica "
         "0 0 1 TZ\r"
         "%AI3_EndEncoding\r"},
        {93, 11,
         "%%IncludeFont: Times-Roman\r[\rTE\r%AI3_BeginEncoding: _Times-Roman Times-Roman\r"
         "[/_Times-Roman/Times-Roman 0 0 1 TZ\r%AI3_EndEncoding\r"},
        {88, 6, "%%BeginEncoding: _Helvetica Helvetica\r[\r]/_Helvetica/Helvetica 0 Z\r%%EndEncoding\r"},
        {1, 6, "%%BeginEncoding: _Helvetica Helvetica\r[\r]/_Helvetica/Helvetica Z\r%%EndEncoding\r"},
        {25, 6, "%%BeginEncoding: _Helvetica Helvetica\r[\r]/_Helvetica/Helvetica Z\r%%EndEncoding\r"},
        {95, 0, ""},
    };
    for (const Row& r : rows) {
        // Packs both keys into one number for the failure message: dialect 95 with variation 6
        // shows as 9506.
        SCOPED_TRACE(r.ill * 100 + r.variation1);
        ds.ill = r.ill;
        ds.code = 0;
        ds.variation1 = r.variation1;
        EXPECT_EQ(capture([] { fontDefinitions(); }), r.want);
    }
}

TEST_F(ColourOps, CodeWidthFromTheGlyphString) {
    struct Row {
        int line;
        int code, variation1;
        std::string glyphs;
        double want;
    };
    const std::string bars = "\xbe\xbe;\xca";  // 330 + 330 + 330 (space) + 990
    // Rows end with a CR, and most types measure the second one. Data Matrix counts the first: 12
    // glyphs plus 2 modules of quiet zone, at 1000 um each, make 14000. For type 5, 1980 + 330 =
    // 2310 doubles to 4620; for type 31 it halves to 1155.
    const Row rows[] = {
        {__LINE__, 38, 0, std::string(12, 'x') + "\rxx\r", 14000.0},  // Data Matrix: 12 glyphs in row 1
        {__LINE__, 0, 0, "ignored\r" + bars + "\r", 1980.0 + 330.0},
        {__LINE__, 4, 0, "\r" + bars + "\r", 1980.0},                // no extra 330 for ITF
        {__LINE__, 5, 0, "\r" + bars + "\r", (1980.0 + 330.0) * 2},  // Code 128 family
        {__LINE__, 31, 0, "\r" + bars + "\r", (1980.0 + 330.0) / 2},
        {__LINE__, 17, 1, "\r" + bars + "\r", (350.0 + 350 + 350 + 1000 + 330) * 1.5},  // 0.35 mm modules
        {__LINE__, 39, 0, "x" + bars + "\r", static_cast<double>((1980 + 330) / 2) + 2640.0},
        // DataBar: the widest bar row, whichever it is (a composite component
        // is narrower than DataBar Expanded, wider than DataBar); the text
        // row after the last CR does not count.
        {__LINE__, 37, 0, ";\xbe;\r;\xbe;\xbe;\r(01)", 5 * 330.0},
        {__LINE__, 37, 5, ";\xbe;\xbe;\xbe;\r;\xbe;\r", 7 * 330.0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        ds.code = r.code;
        ds.variation1 = r.variation1;
        std::copy(r.glyphs.begin(), r.glyphs.end(), gSymbol.chNum);
        // The copy adds no terminator and leaves the tail of a longer earlier string in place: the
        // first row has 16 bytes and the second 13, so only this length marks where the glyphs
        // end.
        gSymbol.cu_len = static_cast<std::int64_t>(r.glyphs.size());
        EXPECT_EQ(GetCodeWidth(gSymbol), r.want);
    }
}

// The width of a bar row of 1980 um for every code type drawn from its second
// row: 330 um more (not for ITF and DUN 16), times the type's factor.  The
// matrix codes, DataBar, the small EAN and Codablock F measure otherwise.
TEST_F(ColourOps, CodeWidthOfEveryLinearCodeType) {
    // These eight types are skipped, which leaves 38 of the 46 to check. A type in neither of the
    // next two sets is expected to have factor 1.
    const std::set<int> otherwise = {9, 37, 38, 39, 40, 43, 44, 45};
    const std::set<int> twice = {5, 7};
    const std::set<int> half = {19, 20, 21, 24, 28, 30, 31, 32, 35, 36};
    const std::string row = "\r\xbe\xbe;\xca\r";
    for (int code = 0; code < 46; ++code) {
        if (otherwise.contains(code)) continue;
        SCOPED_TRACE(code);
        ds.code = code;
        // Must be 0 here: with variation 1, type 17 uses wider modules and a factor of 1.5, as the
        // previous test shows.
        ds.variation1 = 0;
        ds.line = 0;
        std::copy(row.begin(), row.end(), gSymbol.chNum);
        gSymbol.cu_len = static_cast<std::int64_t>(row.size());
        // Types 4 and 23 go without the extra 330. Neither is in a factor set, so they expect 1980
        // exactly.
        const double sum = code == 4 || code == 23 ? 1980.0 : 2310.0;
        EXPECT_EQ(GetCodeWidth(gSymbol), sum * (twice.contains(code)  ? 2.0
                                                : half.contains(code) ? 0.5
                                                                      : 1.0));
    }
}

TEST_F(ColourOps, Trim32) {
    // The literal is split because a hex escape takes in every hex digit after it, so \x0b would
    // swallow the 12345. The first 8 bytes are kept; the tab, the vertical tab and both bytes of
    // the accented letter each become a dash.
    char text[16] =
        "5\t0\xc3\xa9\x0b"
        "12345";
    ds.len1 = 8;
    trim32(text, sizeof text);
    EXPECT_STREQ(text, "5-0---12");
    ds.len1 = 5000;  // longer than the buffer: cut at its end, never past it
    // Filled to the last byte with no terminator, so the result must give up the d to make room
    // for one.
    char small[4] = {'a', 'b', 'c', 'd'};
    trim32(small, sizeof small);
    EXPECT_STREQ(small, "abc");
}

}  // namespace
}  // namespace ludmark::test
