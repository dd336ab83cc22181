// The bar glyph string writers: glyph widths, row repetition (Vector and the
// EAN/UPC repeaters) and the element writers Maker, Maker2, PadEnd.
#include "symbology/core/glyph_string.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "tests/support/design_fixture.h"
#include "tests/support/glyph_reader.h"
#include "tests/support/test_symbol.h"

namespace ludmark {
namespace {

using test::currentGlyphs;
using test::splitRows;

// The writer as an encoder is handed it: over the test's symbol with the
// design's values at the moment of the call.
GlyphWriter writer() {
    return GlyphWriter(gSymbol, glyphDesignOf(ds));
}
bool glyphPut(unsigned char b) {
    return writer().put(b);
}
bool glyphAppend(std::string_view bytes) {
    return writer().append(bytes);
}
std::int64_t glyphRoom() {
    return writer().room();
}
int Vector(std::int64_t unit) {
    return writer().Vector(unit);
}
void Vector2(std::int64_t unit) {
    writer().Vector2(unit);
}
void Vector3() {
    writer().Vector3();
}
void Vector4(std::int64_t unit) {
    writer().Vector4(unit);
}
int Maker(const unsigned char* pattern) {
    return writer().Maker(pattern);
}
int Maker2(const unsigned char* pattern) {
    return writer().Maker2(pattern);
}
int PadEnd(std::int32_t n) {
    return writer().PadEnd(n);
}

std::string bytes(std::initializer_list<int> list) {
    std::string s;
    for (int b : list) s.push_back(static_cast<char>(b));
    return s;
}

// A PString from text.
std::vector<unsigned char> pstr(std::string_view text) {
    std::vector<unsigned char> p(text.size() + 2, 0);
    p[0] = static_cast<unsigned char>(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) p[i + 1] = static_cast<unsigned char>(text[i]);
    return p;
}

class GlyphString : public test::DesignFixture {};

// ---------------------------------------------------------------------------
// Widths of the bar font.

TEST_F(GlyphString, CharToWidthTable) {
    struct Row {
        int glyph;
        int code;
        int variation;
        int width;
    };
    const Row rows[] = {
        // bars
        {130, 0, 0, 1016},
        {140, 0, 0, 2540},
        {150, 0, 0, 2235},
        {184, 0, 0, 1000},
        {190, 0, 0, 330},
        {238, 0, 0, 330},
        {196, 0, 0, 660},
        {202, 0, 0, 990},
        {254, 0, 0, 990},
        {208, 0, 0, 1320},
        {214, 0, 0, 300},
        {220, 0, 0, 630},
        {227, 0, 0, 690},
        {232, 0, 0, 1020},
        {20, 0, 0, 1000},
        // spaces
        {128, 0, 0, -1016},
        {' ', 0, 0, -1016},
        {129, 0, 0, -2540},
        {'}', 0, 0, -2235},
        {160, 0, 0, -1000},
        {'{', 0, 0, -1000},
        {161, 0, 0, -2000},
        {'|', 0, 0, -2000},
        {162, 0, 0, -3000},
        {'/', 0, 0, -3000},
        {163, 0, 0, -4000},
        {255, 0, 0, -4000},
        {';', 0, 0, -330},
        {':', 0, 0, -660},
        {'=', 0, 0, -990},
        {'?', 0, 0, -1320},
        {'.', 0, 0, -300},
        {')', 0, 0, -300},
        {'*', 0, 0, -630},
        {'+', 0, 0, -690},
        {',', 0, 0, -1020},
        // no bar, no space: text, markers, bytes below 20, raised bar glyphs
        {'0', 0, 0, 111},
        {'A', 0, 0, 111},
        {'<', 0, 0, 111},
        {'>', 0, 0, 111},
        {13, 0, 0, 111},
        {0, 0, 0, 111},
        {19, 0, 0, 111},
        {131, 0, 0, 111},
        {185, 0, 0, 111},
        {191, 0, 0, 111},
        {203, 0, 0, 111},
        {'e', 0, 0, 111},
        {'t', 0, 0, 111},
        {174, 0, 0, 111},
        // only the low 8 bits count
        {256 + 130, 0, 0, 1016},
        {-126, 0, 0, 1016},
        // small pharmacode: 0.35 mm modules
        {190, 17, 1, 350},
        {238, 17, 1, 350},
        {196, 17, 1, 650},
        {202, 17, 1, 1000},
        {254, 17, 1, 1000},
        {';', 17, 1, -350},
        {':', 17, 1, -650},
        {'=', 17, 1, -1000},
        {130, 17, 1, 1016},
        {'?', 17, 1, -1320},
        {208, 17, 1, 1320},
        // other pharmacode variations keep the 0.33 mm widths
        {190, 17, 0, 330},
        {';', 17, 2, -330},
        {196, 16, 1, 660},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "glyph " << r.glyph << " code " << r.code << "/" << r.variation);
        ds.code = r.code;
        ds.variation1 = r.variation;
        EXPECT_EQ(charToWidth(r.glyph), r.width);
    }
}

// ---------------------------------------------------------------------------
// Bounded writers.

TEST_F(GlyphString, GlyphPutStopsAtTheCapacity) {
    gSymbol.cu_len = static_cast<std::int64_t>(kGlyphCapacity) - 2;
    EXPECT_EQ(glyphRoom(), 2);
    EXPECT_TRUE(glyphPut('a'));
    EXPECT_FALSE(glyphAppend("bc"));  // 'b' fits, 'c' does not
    EXPECT_EQ(gSymbol.cu_len, static_cast<std::int64_t>(kGlyphCapacity));
    EXPECT_EQ(gSymbol.chNum[kGlyphCapacity - 1], 'b');
    EXPECT_FALSE(glyphPut('d'));
    EXPECT_EQ(glyphRoom(), 0);
    // Maker and friends never pass the end either.
    const auto p = pstr("1111");
    Maker(p.data());
    Maker2(p.data());
    PadEnd(10);
    EXPECT_EQ(gSymbol.cu_len, static_cast<std::int64_t>(kGlyphCapacity));
}

// ---------------------------------------------------------------------------
// Vector: rows repeated within the bar height.

TEST_F(GlyphString, VectorRowCounts) {
    struct Row {
        const char* name;
        double hei;
        double siz;
        std::int64_t unit;
        std::size_t rows;  // bar row + copies
    };
    const Row rows[] = {
        // count starts at 7.054 mm and passes 26.26 mm after the sixth copy
        {"26.26mm at 100%, unit 3527", 26.26, 100, 3527, 7},
        // two rows (14.11 mm) already pass 12 mm: only the copy the drawing reads
        {"12mm at 100%, unit 7055", 12, 100, 7055, 2},
        // rows of 1.7635 mm: 13 copies bring 15 row heights past 26.26 mm
        {"26.26mm at 50%, unit 3527", 26.26, 50, 3527, 14},
        // exactly two row heights: the count is not below the height, only
        // the copy the drawing reads
        {"7.054mm at 100%, unit 3527", 7.054, 100, 3527, 2},
        // large magnifications: the row is taller than the bar height, the
        // drawing still finds its second row (it once drew the text row)
        {"26.26mm at 188%, unit 7055", 26.26, 188, 7055, 2},
        {"26.26mm at 1000%, unit 3527", 26.26, 1000, 3527, 2},
        {"0.01mm at 1000%, unit 7055", 0.01, 1000, 7055, 2},
        // 33 mm, 7.055 mm rows: 2 rows 14.11, copies at 14.11, 21.165, 28.22 (> 33 after 3)
        {"33mm at 100%, unit 7055", 33, 100, 7055, 4},
    };
    const std::string bar = bytes({128, 128, 130, 128, 140, 129, 130, 128, 128});
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        gSymbol.cu_len = 0;
        ds.Hei = r.hei;
        ds.Siz = r.siz;
        glyphAppend(bar);
        EXPECT_EQ(Vector(r.unit), 0);
        const auto split = splitRows(currentGlyphs());
        ASSERT_EQ(split.rows.size(), r.rows);
        for (const auto& row : split.rows) EXPECT_EQ(row, bar);
        EXPECT_TRUE(split.tail.empty());  // every row ends with CR
    }
}

TEST_F(GlyphString, VectorSetsLastBarRun) {
    struct Row {
        const char* name;
        std::string row;
        std::int64_t glastbar;
    };
    const Row rows[] = {
        {"bar run of two glyphs before the quiet zone", bytes({128, 130, 128, 130, 130, 128, 128}), 3},
        {"row ends with a bar", bytes({128, 130, 128, 140}), 3},
        {"a single bar", bytes({128, 190, ';', ';'}), 1},
        {"bar at the start", bytes({130, 130, 128}), 0},
    };
    ds.Hei = 5;  // no copies needed
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        gSymbol.cu_len = 0;
        glyphAppend(r.row);
        Vector(3527);
        EXPECT_EQ(gSymbol.glastbar, r.glastbar);
    }
}

TEST_F(GlyphString, VectorForItf6DropsTheLastCR) {
    ds.code = 14;
    ds.Hei = 10;
    const std::string bar = bytes({160, 130, 128, 140, 160});
    glyphAppend(bar);
    Vector(1763);
    const std::string g = currentGlyphs();
    ASSERT_FALSE(g.empty());
    EXPECT_EQ(static_cast<unsigned char>(g.back()), 160);  // last copy's final glyph, no CR
    // 10 mm with rows of 1.763 mm: 2 rows 3.526, copies until the count passes 10 mm
    // (3.526, 5.289, 7.052, 8.815 -> 4 copies): 5 rows, the last without CR.
    const auto split = splitRows(g);
    EXPECT_EQ(split.rows.size(), 4u);
    EXPECT_EQ(split.tail, bar);
}

TEST_F(GlyphString, VectorForItf6AtLargeSizesKeepsTheRowsItsDrawingReads) {
    // The second row is drawn, the last (no CR) carries the text: three rows
    // at any magnification.
    ds.code = 14;
    ds.Hei = 10;
    const std::string bar = bytes({160, 130, 128, 140, 160});
    for (const double siz : {284.0, 400.0, 1000.0}) {
        SCOPED_TRACE(siz);
        gSymbol.cu_len = 0;
        ds.Siz = siz;
        glyphAppend(bar);
        Vector(1763);
        const auto split = splitRows(currentGlyphs());
        ASSERT_EQ(split.rows.size(), 2u);
        EXPECT_EQ(split.rows[1], bar);
        EXPECT_EQ(split.tail, bar);
    }
}

TEST_F(GlyphString, VectorCopiesARowLongerThanHalfTheRowLimit) {
    // A row that fits the row limit once (the encoders' check) but not twice
    // still gets the copy the drawing reads; no more.
    for (const double hei : {5.0, 200.0}) {
        SCOPED_TRACE(hei);
        gSymbol.cu_len = 0;
        ds.Hei = hei;
        const std::string bar(6000, static_cast<char>(130));
        glyphAppend(bar);
        Vector(3527);
        const auto split = splitRows(currentGlyphs());
        ASSERT_EQ(split.rows.size(), 2u);
        EXPECT_EQ(split.rows[1], bar);
    }
}

TEST_F(GlyphString, VectorNeverPassesTheRowLimit) {
    ds.Hei = 1000;
    const std::string bar(3000, static_cast<char>(130));
    glyphAppend(bar);
    Vector(3527);
    // 3001 bytes a row: a fourth row would pass 10240 bytes.
    EXPECT_EQ(gSymbol.cu_len, 3 * 3001);
    EXPECT_LE(gSymbol.cu_len, static_cast<std::int64_t>(kGlyphRowLimit));
}

TEST_F(GlyphString, VectorWithZeroSizeStaysBounded) {
    ds.Siz = 0;  // rows of no height: the count never grows, the row limit ends it
    glyphAppend(bytes({130, 128}));
    Vector(3527);
    EXPECT_LE(gSymbol.cu_len, static_cast<std::int64_t>(kGlyphRowLimit));
    EXPECT_GT(gSymbol.cu_len, 10000);
}

// ---------------------------------------------------------------------------
// EAN/UPC repetition: always past the bar height, at least one copy.

TEST_F(GlyphString, Vector2RowCountsWithoutAddOn) {
    struct Row {
        const char* name;
        double hei;
        double siz;
        std::size_t rows;
    };
    const Row rows[] = {
        // 10-point rows: 8 x 3.527 = 28.216 mm is the first count past 26.26 mm
        {"26.26mm at 100%", 26.26, 100, 8},
        // the first copy is always made
        {"5mm at 100%", 5, 100, 2},
        {"7.054mm exactly two rows", 7.054, 100, 3},
        // 80 % (rows 2.8216 mm), 15 mm: 6 rows = 16.93 mm
        {"15mm at 80%", 15, 80, 6},
    };
    const std::string bar = bytes({'?', '=', ';', 190, ';', 190, 196, ';', '?', '='});
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        gSymbol.cu_len = 0;
        ds.Hei = r.hei;
        ds.Siz = r.siz;
        glyphAppend(bar);
        Vector2(3527);
        const auto split = splitRows(currentGlyphs());
        ASSERT_EQ(split.rows.size(), r.rows);
        for (const auto& row : split.rows) EXPECT_EQ(row, bar);
        EXPECT_TRUE(split.tail.empty());
    }
}

// A stand-in main row of 67 glyphs (quiet zones, guards and digits).
std::string mainRow67() {
    std::string row = bytes({'?', '=', ';', ';', ';', ';', 190, ';', 190});
    while (row.size() < 62) row += bytes({196, ';', 190, ':'});
    row.resize(62);
    row += bytes({190, ';', 190, '?', '='});
    return row;
}

TEST_F(GlyphString, Vector3BeginsTheAddOnRows) {
    struct Row {
        const char* name;
        const char* addOn;
        int nonLight;
        std::string textRowEnd;  // row 1 after the main row
    };
    const Row rows[] = {
        {"two digits", "12", 1, bytes({';', ';', ';', ';', '1', ';', ';', '2', '<'})},
        {"five digits", "12345", 1,
         bytes({';', ';', ';', ';', '1', ';', ';', '2', ';', ';', '3', ';', ';', '4', ';', ';', '5', '<'})},
        {"no light-margin indicator", "53", 0, bytes({';', ';', ';', ';', '5', ';', ';', '3', ';'})},
    };
    const std::string main = mainRow67();
    ASSERT_EQ(main.size(), 67u);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        gSymbol.cu_len = 0;
        ds.non_light = r.nonLight;
        copyText(ds.chAddCode, r.addOn);
        ds.len2 = static_cast<std::int64_t>(std::string_view(r.addOn).size());
        glyphAppend(main);
        Vector3();
        const auto split = splitRows(currentGlyphs());
        ASSERT_EQ(split.rows.size(), 1u);
        EXPECT_EQ(split.rows[0], main + r.textRowEnd);
        EXPECT_EQ(split.tail, main);  // row 2 begins with the main symbol
    }
    // Row 1 holds 76 glyphs with two digits and 85 with five.
    EXPECT_EQ(main.size() + rows[0].textRowEnd.size(), 76u);
    EXPECT_EQ(main.size() + rows[1].textRowEnd.size(), 85u);
}

TEST_F(GlyphString, Vector2RepeatsTheAddOnRow) {
    struct Row {
        const char* name;
        double hei;
        std::size_t rows;
    };
    const Row rows[] = {
        {"26.26mm: eight rows, add-on in rows 2 to 8", 26.26, 8},
        // under three row heights the add-on still takes rows 2 and 3
        {"8mm: three rows", 8, 3},
    };
    const std::string main = mainRow67();
    const std::string addOn(16, static_cast<char>(190));  // stands for CalcAdd2's 16 glyphs
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        gSymbol.cu_len = 0;
        ds.Hei = r.hei;
        ds.variation1 = 0;
        copyText(ds.chAddCode, "12");
        ds.len2 = 2;
        glyphAppend(main);
        Vector3();
        glyphAppend(addOn);
        Vector2(3527);
        const std::string g = currentGlyphs();
        // Row 2 is glyphs 77 to 159, its CR at 160.
        EXPECT_EQ(g[76], '\r');
        EXPECT_EQ(g[160], '\r');
        const auto split = splitRows(g);
        ASSERT_EQ(split.rows.size(), r.rows);
        EXPECT_EQ(split.rows[0].size(), 76u);
        for (std::size_t i = 1; i < split.rows.size(); ++i) EXPECT_EQ(split.rows[i], main + addOn);
        EXPECT_TRUE(split.tail.empty());
    }
}

TEST_F(GlyphString, Vector2FromVariation255RepeatsTheFirstRow) {
    // The add-on stands in row 1 at the full bar height: no text row.
    ds.variation1 = 255;
    copyText(ds.chAddCode, "12345");
    ds.len2 = 5;
    const std::string row = mainRow67() + std::string(34, static_cast<char>(190));
    glyphAppend(row);
    Vector2(3527);
    const auto split = splitRows(currentGlyphs());
    ASSERT_EQ(split.rows.size(), 8u);
    for (const auto& r : split.rows) EXPECT_EQ(r.size(), 101u);
}

TEST_F(GlyphString, Vector4RepeatsTheUpcEAddOnRow) {
    // UPC-E: row 1 is 37 main glyphs, the gap and the digits; row 2 the main
    // row and the add-on.  Vector4 repeats row 2 whatever the variation.
    ds.variation1 = 300;
    ds.len2 = 2;
    ds.Hei = 22;
    const std::string main(37, static_cast<char>(190));
    const std::string row1 = main + bytes({';', ';', ';', ';', '1', ';', ';', '2', '<'});
    const std::string row2 = main + bytes({';', ';', ';'}) + std::string(16, static_cast<char>(196));
    glyphAppend(row1 + "\r" + row2);
    Vector4(3527);
    const auto split = splitRows(currentGlyphs());
    // 22 mm with 3.527 mm rows: 7 rows (24.689 mm) is the first count past it.
    ASSERT_EQ(split.rows.size(), 7u);
    EXPECT_EQ(split.rows[0], row1);
    for (std::size_t i = 1; i < split.rows.size(); ++i) EXPECT_EQ(split.rows[i], row2);
}

TEST_F(GlyphString, Vector4WithoutAddOnRepeatsTheFirstRow) {
    ds.len2 = 0;
    ds.Hei = 22;
    const std::string row(37, static_cast<char>(190));
    glyphAppend(row);
    Vector4(3527);
    const auto split = splitRows(currentGlyphs());
    ASSERT_EQ(split.rows.size(), 7u);
    for (const auto& r : split.rows) EXPECT_EQ(r, row);
}

// ---------------------------------------------------------------------------
// Maker: narrow/wide flags.

TEST_F(GlyphString, MakerWideElements) {
    struct Row {
        const char* name;
        int ratio;
        double siz;
        int bw;
        const char* flags;
        std::string glyphs;
    };
    const Row rows[] = {
        {"2.5:1", 5, 100, 0, "0110001000", bytes({130, 129, 140, 128, 130, 128, 140, 128, 130, 128})},
        {"auto below 50 % is 2.2:1", -1, 40, 0, "11", bytes({150, '}'})},
        {"3:1", 3, 100, 0, "11", bytes({130, 130, 130, 128, 128, 128})},
        {"3:1 with BW on the last glyph only", 3, 100, 2, "110", bytes({130, 130, 132, 128, 128, 128, 132})},
        {"2:1", 0, 100, 0, "11", bytes({130, 130, 128, 128})},
        {"2:1 with BW", 0, 100, 1, "11", bytes({130, 131, 128, 128})},
        {"2.2:1", 2, 100, 0, "1101", bytes({150, '}', 130, '}'})},
        {"2.5:1 with BW", 5, 100, 3, "1010", bytes({143, 128, 143, 128})},
        {"auto at 100 % is 3:1", -1, 100, 0, "1", bytes({130, 130, 130})},
        {"auto at 75 % is 2.5:1", -1, 75, 0, "1", bytes({140})},
        {"auto at 50 % is 2:1", -1, 50, 0, "1", bytes({130, 130})},
        {"other flag bytes write nothing", 5, 100, 0, "0x1", bytes({130, 140})},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        gSymbol.cu_len = 0;
        ds.ratio = r.ratio;
        ds.Siz = r.siz;
        ds.BW = r.bw;
        const auto p = pstr(r.flags);
        EXPECT_EQ(Maker(p.data()), 0);
        EXPECT_EQ(currentGlyphs(), r.glyphs);
    }
}

TEST_F(GlyphString, MakerWithUnknownRatioStillMakesWideElements) {
    // A ratio that no setting gives (a damaged settings file) must not make an
    // all-narrow, unreadable symbol: it writes 2.5:1, the start value.
    ds.ratio = 7;
    const auto p = pstr("1100");
    Maker(p.data());
    EXPECT_EQ(currentGlyphs(), bytes({140, 129, 130, 128}));
}

// ---------------------------------------------------------------------------
// Maker2: module counts.

TEST_F(GlyphString, Maker2ModuleGlyphs) {
    struct Row {
        const char* name;
        int code;
        int bw;
        const char* digits;
        std::string glyphs;
    };
    const Row rows[] = {
        {"Code 128 with BW 2", 5, 2, "212222", bytes({198, ';', 198, ';', ';', 198, ';', ';'})},
        {"three-module bar, BW 0", 5, 0, "3", bytes({254})},
        {"three-module bar, BW 1", 5, 1, "3", bytes({203})},
        {"0.33 mm spaces", 7, 0, "11121314", bytes({190, ';', 190, ';', ';', 190, '=', 190, '?'})},
        {"four-module bar", 13, 1, "4", bytes({209})},
        {"M&S shoe is 0.33 mm", 15, 0, "22", bytes({196, ';', ';'})},
        {"Code 93 with BW 1", 28, 1, "2", bytes({184, 185})},
        {"1 mm modules", 28, 0, "1234", bytes({184, '|', 184, 184, 184, 255})},
        {"1 mm spaces", 36, 0, "1112131", bytes({184, '{', 184, '|', 184, '/', 184})},
        {"four-module bar, BW 2", 39, 2, "4", bytes({184, 184, 184, 186})},
        {"other bytes write nothing", 5, 0, "15a1", bytes({190, ';'})},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        gSymbol.cu_len = 0;
        ds.code = r.code;
        ds.BW = r.bw;
        const auto p = pstr(r.digits);
        EXPECT_EQ(Maker2(p.data()), 0);
        EXPECT_EQ(currentGlyphs(), r.glyphs);
    }
}

TEST_F(GlyphString, PadEndWritesNarrowSpaces) {
    EXPECT_EQ(PadEnd(3), 0);
    EXPECT_EQ(currentGlyphs(), bytes({128, 128, 128}));
    PadEnd(0);
    PadEnd(-5);
    EXPECT_EQ(gSymbol.cu_len, 3);
}

// ---------------------------------------------------------------------------
// The test readers themselves, on strings typed by hand.

TEST_F(GlyphString, ReaderRunsAndModules) {
    // 190 190 = one two-module bar; ';' ':' = three-module space.
    const std::string row = bytes({';', 190, 190, ';', ':', 196, '<', '?'});
    EXPECT_EQ(test::widthRuns(row, 5), (std::vector<std::int32_t>{-330, 660, -990, 660, -1320}));
    EXPECT_EQ(test::moduleRuns(row, 330, 5), (std::vector<int>{-1, 2, -3, 2, -4}));
    EXPECT_EQ(test::moduleString(row, 330, 5), "011000110000");
    EXPECT_EQ(test::runDigits(row, 330, 5), "12324");
    // 'e' + 9 = 'n': column 1 dark in rows 0 and 3; 't': all dark.
    const auto m = test::nibbleMatrix("nte\r", 3);
    EXPECT_EQ(test::matrixText(m), "110\n010\n010\n");
    const auto mm = test::moduleMatrix(bytes({190, ';', 238, 13, ';', ';', 190, 13}));
    EXPECT_EQ(test::matrixText(mm), "101\n001\n");
}

}  // namespace
}  // namespace ludmark
