// GS1 DataBar Limited, Expanded and Expanded Stacked: module rows against
// libzint for the same data (many values, every method family, one row and
// stacked, with composites), read-back of one-row Expanded with zxing-cpp, and
// the refusals with their messages and diagnostics.
#include "matrix/databar_more.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "dispatch/dispatcher.h"
#include "matrix/databar.h"
#include "platform/prompter.h"
#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "symbology/core/encoders.h"
#include "symbology/core/glyph_string.h"
#include "tests/matrix/databar_driver.h"
#include "tests/support/barcode_image.h"
#include "tests/support/design_fixture.h"
#include "tests/support/glyph_reader.h"
#include "tests/support/recorded_notes.h"
#include "tests/support/test_symbol.h"
#include "tests/support/zint_oracle.h"

namespace ludmark {
namespace {

using Rows = std::vector<std::string>;

using test::padRows;

// zint's module rows ('1' dark); rc gets zint's result.
Rows zintRows(int symbology, const std::string& data, const std::string& primary = {}, int cols = 0,
              int* rc = nullptr) {
    return test::zintRows(symbology, data,
                          {.option2 = cols,
                           .inputMode = UNICODE_MODE,
                           .primary = primary,
                           .mustEncode = rc == nullptr,
                           .status = rc});
}

// Our rows as module strings; every row must hold only module glyphs.
Rows ourRows() {
    return test::currentModuleRows();
}

// Row-by-row comparison that names the first differing row and module.
::testing::AssertionResult sameRows(const Rows& ours, const Rows& theirs) {
    if (ours.size() != theirs.size())
        return ::testing::AssertionFailure() << ours.size() << " rows, expected " << theirs.size();
    for (std::size_t r = 0; r < ours.size(); ++r) {
        if (ours[r] == theirs[r]) continue;
        std::size_t x = 0;
        while (x < ours[r].size() && x < theirs[r].size() && ours[r][x] == theirs[r][x]) ++x;
        return ::testing::AssertionFailure() << "row " << r << " differs at module " << x << "\n ours   "
                                             << ours[r] << "\n theirs " << theirs[r];
    }
    return ::testing::AssertionSuccess();
}

std::string randomDigits(std::mt19937& rng, int n) {
    std::string s;
    std::uniform_int_distribution<int> d(0, 9);
    for (int i = 0; i < n; ++i) s += static_cast<char>('0' + d(rng));
    return s;
}

// A GTIN-14 starting with `first`, with its check digit (zint checks it).
std::string gtin14(std::mt19937& rng, char first) {
    std::string g = first + randomDigits(rng, 12);
    int sum = 0;
    for (int i = 0; i < 13; ++i) sum += (g[static_cast<std::size_t>(i)] - '0') * (i % 2 == 0 ? 3 : 1);
    return g + static_cast<char>('0' + (10 - sum % 10) % 10);
}

// A GS1 element string in both notations: ours (AIs bare, '#' after a
// variable-length field that is not last) and zint's ("[AI]data").
struct Gs1 {
    std::string ours, zint;
    void add(const std::string& ai, const std::string& data, bool variable) {
        if (variable) pendingHash = true;
        ours += ai + data;
        zint += "[" + ai + "]" + data;
    }
    void addVariable(const std::string& ai, const std::string& data) {
        if (pendingHash) ours += "#";
        pendingHash = false;
        add(ai, data, true);
    }
    void addFixed(const std::string& ai, const std::string& data) {
        if (pendingHash) ours += "#";
        pendingHash = false;
        add(ai, data, false);
    }
    bool pendingHash = false;
};

// GS1 data exercising each encodation family of DataBar Expanded.
Gs1 randomGs1(std::mt19937& rng) {
    static const char alnum[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ*,-./abcxyz!%&()+:;<=>?_ ";
    auto text = [&](int n, bool digitsOnly) {
        std::string s;
        for (int i = 0; i < n; ++i) {
            const int pick = static_cast<int>(rng() % (digitsOnly ? 10 : sizeof alnum - 1));
            s += alnum[pick];
        }
        return s;
    };
    Gs1 g;
    switch (rng() % 8) {
        case 0:  // 0100 / 0111000: weight in kg
            g.addFixed("01", gtin14(rng, '9'));
            g.addFixed("3103", randomDigits(rng, 6));
            break;
        case 1:  // 0101 / 0111001: weight in lb
            g.addFixed("01", gtin14(rng, '9'));
            g.addFixed(rng() % 2 ? "3202" : "3203", randomDigits(rng, 6));
            break;
        case 2:  // 0111000-0111111 with a date
            g.addFixed("01", gtin14(rng, '9'));
            g.addFixed(rng() % 2 ? "3102" : "3202", "0" + randomDigits(rng, 5));
            g.addFixed(std::string("1") + "1357"[rng() % 4], "2" + randomDigits(rng, 1) + "0" +
                                                                 std::to_string(1 + rng() % 9) + "1" +
                                                                 std::to_string(rng() % 9));
            break;
        case 3:  // 01100 / 01101: price, with a currency
            g.addFixed("01", gtin14(rng, '9'));
            if (rng() % 2) {
                g.addVariable(std::string("392") + static_cast<char>('0' + rng() % 4),
                              randomDigits(rng, 1 + rng() % 8));
            } else {
                g.addVariable(std::string("393") + static_cast<char>('0' + rng() % 4),
                              "978" + randomDigits(rng, 1 + rng() % 8));
            }
            break;
        case 4:  // 1: AI 01 and free data after it
            g.addFixed("01", gtin14(rng, static_cast<char>('0' + rng() % 10)));
            g.addVariable("10", text(1 + rng() % 12, false));
            break;
        case 5:  // 00: anything, numeric
            g.addVariable("21", text(1 + rng() % 20, true));
            break;
        case 6:  // 00: mixed text through every mode
            g.addVariable("90", text(1 + rng() % 25, false));
            if (rng() % 2) g.addVariable("91", text(1 + rng() % 20, rng() % 2 == 0));
            break;
        default:  // the longest symbols
            g.addVariable("91", text(10 + rng() % 30, true));
            g.addVariable("92", text(1 + rng() % 12, false));
            break;
    }
    return g;
}

// The human-readable form zxing-cpp gives: "[01]..." becomes "(01)...".
std::string hri(std::string zint) {
    std::replace(zint.begin(), zint.end(), '[', '(');
    std::replace(zint.begin(), zint.end(), ']', ')');
    return zint;
}

// zxing-cpp's reading of a one-row DataBar Expanded module string.
std::string decodeExpanded(const std::string& row) {
    test::ModuleMatrix m(30, std::vector<bool>());
    for (auto& r : m)
        for (const char c : row) r.push_back(c == '1');
    const auto got = test::decode(test::renderModules(m, 3, 10), ZXing::BarcodeFormat::DataBarExpanded);
    return got.ok ? got.text : "(unread) " + got.error;
}

class DataBarMoreTest : public test::PromptedDesignFixture {
   protected:
    test::RecordedNotes notes_;  // what the encoders note for a developer
    void SetUp() override {
        PromptedDesignFixture::SetUp();
        ds.code = 37;
        ds.human = 0;
    }
    // Builds `text` through the driver as symbol `type` with code variation
    // `variation` and option text `option` (Expanded Stacked segments).
    int build(const std::string& text, int type, int variation, const std::string& option = {}) {
        copyText(ds.chMainCode, text);
        ds.len1 = static_cast<std::int64_t>(text.size());
        copyText(ds.chAddCode, option);
        ds.len2 = static_cast<std::int64_t>(option.size());
        ds.variation1 = variation;
        return test::runDataBarDriver(type);
    }
    int limited(const std::string& text) { return build(text, kDataBarLimited, 4); }
    int expanded(const std::string& text) { return build(text, kDataBarExpanded, 5); }
    int stacked(const std::string& text, const std::string& option) {
        return build(text, kDataBarExpanded, 6, option);
    }
};

// ---- DataBar Limited -------------------------------------------------------------

// zint 2.11 adds the 5 light modules of the revised standard after the
// 74-module symbol: compare the symbol itself.
std::string limitedOfZint(const std::string& digits) {
    const Rows z = zintRows(BARCODE_DBAR_LTD, digits);
    return z.empty() ? std::string() : z[0].substr(0, 74);
}

TEST_F(DataBarMoreTest, LimitedMatchesZint) {
    ASSERT_EQ(limited("0501234567890"), 0);
    const Rows ours = ourRows();
    ASSERT_EQ(ours.size(), 1u);
    EXPECT_EQ(ours[0], limitedOfZint("0501234567890"));
}

TEST_F(DataBarMoreTest, LimitedManyValuesMatchZint) {
    // Every check character (89) and every character group turns up among these.
    std::mt19937 rng(24724);
    std::vector<std::string> values = {
        "0",       "0000000000000", "1",      "1999999999999", "2013570",
        "2013571", "183063",        "183064", "1000000000000", "0999999999999"};
    std::uniform_int_distribution<long long> v(0, 1999999999999LL);
    for (int i = 0; i < 3000; ++i) values.push_back(std::to_string(v(rng)));
    for (const auto& value : values) {
        SCOPED_TRACE(value);
        std::string z(13 - value.size(), '0');
        z += value;
        ASSERT_EQ(limited(value), 0);
        const Rows ours = ourRows();
        ASSERT_EQ(ours.size(), 1u);
        EXPECT_EQ(ours[0], limitedOfZint(z));
    }
}

TEST_F(DataBarMoreTest, LimitedRefusesTooLargeNumbers) {
    notes_.take();
    EXPECT_EQ(limited("2000000000000"), 1);
    EXPECT_EQ(notes_.take(), "error occurred, exiting.\n");
    EXPECT_EQ(gSymbol.errFlag, 1);
    EXPECT_TRUE(ourRows().empty());
    EXPECT_EQ(messages().size(), 1u);
    // The limit holds before the linkage value is added.
    EXPECT_EQ(limited("1999999999999|2112345"), 0);
    notes_.take();
    EXPECT_EQ(limited("2000000000000|2112345"), 1);
    notes_.take();
}

TEST_F(DataBarMoreTest, LimitedRefusesLongOrNonDigitData) {
    EXPECT_EQ(limited("05012345678901"), 1);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(
        messages()[0],
        "Primary data exceeds 13 digits: DataBar Limited takes at most 13 digits before any '|' (its check "
        "digit is worked out), not 14.");
    EXPECT_TRUE(ourRows().empty());
    EXPECT_EQ(limited("05012345A7890"), 1);
    EXPECT_EQ(messages().size(), 2u);
    EXPECT_TRUE(ourRows().empty());
}

TEST_F(DataBarMoreTest, LimitedRefusedCompositeKeepsTheLinearRow) {
    notes_.take();
    EXPECT_EQ(limited("0501234567890|21AB~"), 1);
    EXPECT_NE(notes_.take(), "");
    const Rows ours = ourRows();
    ASSERT_EQ(ours.size(), 2u);  // separator and linear row, no offset
    EXPECT_EQ(ours[0].size(), 74u);
    EXPECT_EQ(ours[1].size(), 74u);
    EXPECT_EQ(ours[0].substr(0, 4), "0000");
    EXPECT_EQ(ours[0].substr(70), "0000");
    // Between the ends the separator is the complement of the linear row.
    for (std::size_t x = 4; x < 70; ++x) EXPECT_NE(ours[0][x], ours[1][x]) << x;
}

TEST_F(DataBarMoreTest, LimitedCompositesMatchZint) {
    std::mt19937 rng(24723);
    // AI 21 data from 1 to 20 digits and AI 91 up to 90: CC-A (up to 8 rows,
    // 74 modules, no offset) and CC-B (more rows, 84 modules, linear row 10 in).
    const int lengths[] = {1, 3, 6, 10, 14, 20, 24, 30, 45, 60, 80, 110};
    for (const int n : lengths) {
        const std::string primary = "0" + randomDigits(rng, 12);
        Gs1 g;
        g.addVariable("21", randomDigits(rng, std::min(n, 20)));
        if (n > 20) g.addVariable("91", randomDigits(rng, n - 20));
        SCOPED_TRACE(primary + "|" + g.zint);
        int rc = 0;
        const Rows z = zintRows(BARCODE_DBAR_LTD_CC, g.zint, primary, 0, &rc);
        ASSERT_LT(rc, ZINT_ERROR);
        ASSERT_EQ(limited(primary + "|" + g.ours), 0);
        const Rows ours = ourRows();
        ASSERT_EQ(ours.size(), z.size());
        const int cc = static_cast<int>(ours.size()) - 2;
        const std::size_t width = cc > 8 ? 84 : 74;
        for (const auto& r : ours) EXPECT_EQ(r.size(), width);
        // zint lays a CC-B out from its column 0, where ours starts with a
        // light module: compare ours from its second module on.  A CC-A and
        // the linear row start together in both.
        Rows shifted = ours;
        if (cc > 8)
            for (auto& r : shifted) r.erase(0, 1);
        Rows zt = z;
        for (auto& r : zt) r.resize(std::min(r.size(), shifted[0].size()));
        EXPECT_TRUE(sameRows(padRows(shifted, width), padRows(zt, width)));
        EXPECT_EQ(ours.back().find_first_of('1'), cc > 8 ? 11u : 1u);
    }
}

// ---- DataBar Expanded, one row -----------------------------------------------------

TEST_F(DataBarMoreTest, ExpandedMatchesZintAndDecodes) {
    ASSERT_EQ(expanded("0198898765432106320201234515991231"), 0);
    const Rows ours = ourRows();
    ASSERT_EQ(ours.size(), 1u);
    EXPECT_EQ(ours, zintRows(BARCODE_DBAR_EXP, "[01]98898765432106[3202]012345[15]991231"));

    test::ModuleMatrix m(30, std::vector<bool>());
    for (auto& r : m)
        for (const char c : ours[0]) r.push_back(c == '1');
    const auto got = test::decode(test::renderModules(m, 3, 10), ZXing::BarcodeFormat::DataBarExpanded);
    ASSERT_TRUE(got.ok) << got.error;
    EXPECT_EQ(got.text, "(01)98898765432106(3202)012345(15)991231");
}

TEST_F(DataBarMoreTest, ThroughTheDispatcher) {
    struct Case {
        int variation;
        const char* text;
        int symbology;
        const char* zint;
        int cols;
    };
    const Case cases[] = {
        {4, "0501234567890", BARCODE_DBAR_LTD, "0501234567890", 0},
        {5, "(01)98898765432106(3202)012345(15)991231", BARCODE_DBAR_EXP,
         "[01]98898765432106[3202]012345[15]991231", 0},
        {5, "(01)00012345678905(10)ABC123(21)XYZ", BARCODE_DBAR_EXP, "[01]00012345678905[10]ABC123[21]XYZ",
         0},
        {6, "(01)00012345678905(10)ABC123(21)XYZ", BARCODE_DBAR_EXPSTK, "[01]00012345678905[10]ABC123[21]XYZ",
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        copyText(ds.chMainCode, c.text);
        ds.len1 = static_cast<std::int64_t>(std::strlen(c.text));
        ds.chAddCode[0] = 0;
        ds.len2 = 0;
        ds.variation1 = c.variation;
        ASSERT_EQ(LUDmark(), 0);
        Rows z = zintRows(c.symbology, c.zint, {}, c.cols);
        if (c.symbology == BARCODE_DBAR_LTD) z[0].resize(74);
        EXPECT_TRUE(sameRows(padRows(ourRows(), z[0].size()), padRows(z, z[0].size())));
    }
}

TEST_F(DataBarMoreTest, ExpandedManyValuesMatchZint) {
    std::mt19937 rng(24725);
    int compared = 0;
    int otherEncodation = 0;
    for (int i = 0; i < 1500; ++i) {
        const Gs1 g = randomGs1(rng);
        SCOPED_TRACE(g.zint);
        int rc = 0;
        const Rows z = zintRows(BARCODE_DBAR_EXP, g.zint, {}, 0, &rc);
        if (rc >= ZINT_ERROR) {  // more than 21 data characters (or data zint refuses)
            notes_.take();
            expanded(g.ours);
            notes_.take();
            continue;
        }
        ASSERT_EQ(expanded(g.ours), 0);
        const Rows ours = ourRows();
        ASSERT_EQ(ours.size(), 1u);
        if (ours != z) {
            // The compaction may pick another (equally valid) mode sequence
            // than zint: then a reader must still get the data back.
            ++otherEncodation;
            EXPECT_EQ(decodeExpanded(ours[0]), hri(g.zint));
            EXPECT_EQ(ours[0].size(), z[0].size());
        }
        ++compared;
    }
    EXPECT_LT(otherEncodation, compared / 50);
    EXPECT_GT(compared, 1000);
}

TEST_F(DataBarMoreTest, ExpandedOneRowWhateverTheLength) {
    Gs1 g;
    g.addVariable("91", std::string(60, '7'));
    ASSERT_EQ(expanded(g.ours), 0);
    EXPECT_EQ(ourRows().size(), 1u);
    EXPECT_EQ(ourRows(), zintRows(BARCODE_DBAR_EXP, g.zint));
}

TEST_F(DataBarMoreTest, ExpandedRefusesIllegalCharactersAndTooMuchData) {
    notes_.take();
    EXPECT_EQ(expanded("10AB~C"), 1);
    EXPECT_EQ(notes_.take(), "illegal character in RSS Expanded data = '~'\n");
    EXPECT_TRUE(ourRows().empty());
    notes_.take();
    EXPECT_EQ(expanded("10AB^C"), 1);
    EXPECT_EQ(notes_.take(), "illegal character in RSS Expanded data = '^'\n");
    EXPECT_TRUE(ourRows().empty());
    notes_.take();
    EXPECT_EQ(expanded("91" + std::string(80, 'z')), 1);
    const std::string out = notes_.take();
    EXPECT_NE(out.find("data error\n"), std::string::npos) << out;
    EXPECT_TRUE(ourRows().empty());
    EXPECT_EQ(messages().size(), 3u);
}

// ---- DataBar Expanded Stacked --------------------------------------------------------

TEST_F(DataBarMoreTest, StackedManyValuesMatchZint) {
    std::mt19937 rng(24726);
    int compared = 0;
    for (int i = 0; i < 600; ++i) {
        const Gs1 g = randomGs1(rng);
        const int segments = 2 * static_cast<int>(1 + rng() % 10);
        SCOPED_TRACE(g.zint + " segments " + std::to_string(segments));
        int rc = 0;
        const Rows z = zintRows(BARCODE_DBAR_EXPSTK, g.zint, {}, segments / 2, &rc);
        if (rc >= ZINT_ERROR) continue;
        // Only data whose characters agree with zint's (see the one-row test).
        ASSERT_EQ(expanded(g.ours), 0);
        if (ourRows() != zintRows(BARCODE_DBAR_EXP, g.zint)) continue;
        ASSERT_EQ(stacked(g.ours, std::to_string(segments)), 0);
        const Rows ours = ourRows();
        ASSERT_EQ(ours.size(), z.size());
        EXPECT_TRUE(sameRows(padRows(ours, z[0].size()), padRows(z, z[0].size())));
        ++compared;
    }
    EXPECT_GT(compared, 400);
}

// AI 91 with 66 digits: 21 data characters and the check character.
const std::string kLongest = "91" + std::string(66, '1');
const std::string kLongestZint = "[91]" + std::string(66, '1');

TEST_F(DataBarMoreTest, StackedTwentyTwoCharactersInFourAndTwoSegments) {
    ASSERT_EQ(expanded(kLongest), 0);
    ASSERT_EQ(ourRows(), zintRows(BARCODE_DBAR_EXP, kLongestZint));
    // The empty option gives 4 segments: 6 symbol rows, three separator rows
    // between each two.
    ASSERT_EQ(stacked(kLongest, ""), 0);
    Rows ours = ourRows();
    ASSERT_EQ(ours.size(), 6u + 5u * 3u);
    Rows z = zintRows(BARCODE_DBAR_EXPSTK, kLongestZint, {}, 2);
    EXPECT_TRUE(sameRows(padRows(ours, z[0].size()), padRows(z, z[0].size())));
    // The last row holds two characters, written forward one module in: a
    // light module, the guard (light, dark), the first character (light).
    EXPECT_EQ(ours.back().size(), 1u + 2u + 49u + 2u);
    EXPECT_EQ(ours.back().substr(0, 4), "0010");
    // 2 segments: 11 rows, none reversed.
    ASSERT_EQ(stacked(kLongest, "2"), 0);
    ours = ourRows();
    ASSERT_EQ(ours.size(), 11u + 10u * 3u);
    z = zintRows(BARCODE_DBAR_EXPSTK, kLongestZint, {}, 1);
    EXPECT_TRUE(sameRows(padRows(ours, z[0].size()), padRows(z, z[0].size())));
}

TEST_F(DataBarMoreTest, StackedSegmentOptionsWithoutNumberTakeFour) {
    ASSERT_EQ(stacked(kLongest, "4"), 0);
    const Rows four = ourRows();
    ASSERT_EQ(four.size(), 21u);
    for (const char* option : {"", "0", "-2", "x", "1"}) {
        SCOPED_TRACE(option);
        ASSERT_EQ(stacked(kLongest, option), 0);
        EXPECT_EQ(ourRows(), four);
    }
    // Leading blanks and a sign are part of the number.
    ASSERT_EQ(stacked(kLongest, " +6 rows"), 0);
    const Rows z = zintRows(BARCODE_DBAR_EXPSTK, kLongestZint, {}, 3);
    EXPECT_TRUE(sameRows(padRows(ourRows(), z[0].size()), padRows(z, z[0].size())));
}

TEST_F(DataBarMoreTest, StackedOddSegmentsRepeatAFinder) {
    // 3 segments: row 1 starts at character 3, the right character of pair
    // 1, so it begins with the finder of pair 1 that also ends row 0.
    ASSERT_EQ(stacked("91" + std::string(40, '3'), "3"), 0);
    const Rows ours = ourRows();
    ASSERT_GE(ours.size(), 5u);
    const std::string& row0 = ours[0];
    const std::string& row1 = ours[4];
    ASSERT_EQ(row0.size(), 2u + 49u + 32u + 2u);
    ASSERT_EQ(row1.size(), row0.size());
    EXPECT_EQ(row1.substr(2, 15), row0.substr(row0.size() - 2 - 15, 15));
    // Row 1's pair is the second: it is dark first, guard included.
    EXPECT_EQ(row1.substr(0, 2), "10");
}

TEST_F(DataBarMoreTest, NoTwentySecondDataCharacter) {
    // 21 data characters in rows of 3 would leave one character alone in the
    // last row; a 22nd data character does not exist, so the data are refused.
    notes_.take();
    EXPECT_EQ(stacked(kLongest, "3"), 1);
    EXPECT_EQ(notes_.take(), "data error\n");
    EXPECT_TRUE(ourRows().empty());
    EXPECT_EQ(messages().size(), 1u);
    ASSERT_EQ(stacked(kLongest, "4"), 0);
}

TEST_F(DataBarMoreTest, ExpandedRefusedCompositeKeepsTheLinearRows) {
    notes_.take();
    EXPECT_EQ(expanded("0198898765432106|21AB~"), 1);
    EXPECT_NE(notes_.take(), "");
    EXPECT_EQ(gSymbol.stackrows, 0);
    const Rows ours = ourRows();
    ASSERT_EQ(ours.size(), 2u);  // the separator before row 0, the row
    EXPECT_EQ(ours[0].size(), ours[1].size());
}

TEST_F(DataBarMoreTest, ExpandedEmptyDataIsRefused) {
    EXPECT_EQ(expanded(""), 1);
    EXPECT_TRUE(ourRows().empty());
    EXPECT_EQ(messages().size(), 1u);
}

TEST_F(DataBarMoreTest, StackedCompositeNeedsFourSegments) {
    ASSERT_EQ(stacked("0198898765432106|2112345", "2"), 1);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(
        messages()[0],
        "Composite must be at least 4 segments wide: DataBar Expanded takes 4 to 22 segments a row with a "
        "composite, not 2.");
    EXPECT_TRUE(ourRows().empty());
    EXPECT_EQ(gSymbol.stackrows, 0);
}

TEST_F(DataBarMoreTest, ExpandedCompositesMatchZint) {
    std::mt19937 rng(24727);
    const int lengths[] = {1, 5, 12, 20, 30, 50, 90};
    for (const int n : lengths) {
        Gs1 cc;
        cc.addVariable("21", randomDigits(rng, std::min(n, 20)));
        if (n > 20) cc.addVariable("91", randomDigits(rng, n - 20));
        const std::string gtin = gtin14(rng, '9');
        const std::string ours = "01" + gtin + "|" + cc.ours;
        const std::string zprimary = "[01]" + gtin;
        SCOPED_TRACE(zprimary + "|" + cc.zint);

        ASSERT_EQ(expanded(ours), 0);
        Rows z = zintRows(BARCODE_DBAR_EXP_CC, cc.zint, zprimary);
        Rows o = ourRows();
        EXPECT_GT(gSymbol.stackrows, 0);
        EXPECT_EQ(static_cast<std::size_t>(gSymbol.stackrows) + 2u, o.size());
        std::size_t w = std::max(z[0].size(), o[0].size());
        for (const auto& r : z) w = std::max(w, r.size());
        EXPECT_TRUE(sameRows(padRows(o, w), padRows(z, w)));

        for (const int segments : {4, 6, 8}) {
            SCOPED_TRACE(segments);
            ASSERT_EQ(stacked(ours, std::to_string(segments)), 0);
            z = zintRows(BARCODE_DBAR_EXPSTK_CC, cc.zint, zprimary, segments / 2);
            o = ourRows();
            for (const auto& r : z) w = std::max(w, r.size());
            for (const auto& r : o) w = std::max(w, r.size());
            EXPECT_TRUE(sameRows(padRows(o, w), padRows(z, w)));
        }
    }
}

TEST_F(DataBarMoreTest, CouponVariationIsStackedWithItsHeader) {
    ds.human = 1;
    copyText(ds.chMainCode, "8110106141410123451234");
    ds.len1 = static_cast<std::int64_t>(std::strlen(ds.chMainCode));
    ds.variation1 = 7;
    copyText(ds.chAddCode, "4");
    ASSERT_EQ(test::runDataBarDriver(kDataBarExpanded), 0);
    EXPECT_EQ(textOf(ds.chHeadCode), "0614141-012345");
    // The rows are those of Expanded Stacked for the same data.
    const auto split = test::splitRows(test::currentGlyphs());
    ASSERT_GT(split.rows.size(), 1u);
    const Rows z = zintRows(BARCODE_DBAR_EXPSTK, "[8110]106141410123451234", {}, 2);
    Rows o;
    for (const auto& r : split.rows) {
        std::string m;
        for (const unsigned char c : r) m += c == 190 ? '1' : '0';
        o.push_back(m);
    }
    std::size_t w = 0;
    for (const auto& r : z) w = std::max(w, r.size());
    EXPECT_EQ(padRows(o, w), padRows(z, w));
}

// ---- build result ----------------------------------------------------------------

// The driver shows nothing itself: a refusal comes back in its result, the
// failure flag is set on the writer's own symbol (gSymbol is not touched), and
// the symbol keeps what the refused build wrote (nothing, or the linear rows
// under a refused composite).
TEST_F(DataBarMoreTest, ARefusalComesBackInTheResultOnTheWritersSymbol) {
    const std::string kGs1Takes =
        ": GS1 element strings hold the letters A to Z and a to z, the digits and ! \" % & ' * + , - . / : ; "
        "< = > ? _ only.";
    const std::string kNoControl = ": GS1 element strings hold no control characters.";
    const std::string kAscii = ": GS1 element strings hold ASCII characters only.";
    struct Case {
        std::string text;
        int type, variation;
        std::string option, message;
        std::size_t rows;  // rows the refused build leaves
    };
    const Case cases[] = {
        {"05012345678901", kDataBar, 0, "",
         "Primary data exceeds 13 digits: GS1 DataBar takes at most 13 digits before any '|' (its check "
         "digit "
         "is worked out), not 14.",
         0},
        {"05012345A7890", kDataBarStacked, 2, "", "GS1 DataBar takes digits only: \"A\" is not one.", 0},
        {"0501234567890|10A$B", kDataBarStackedOmni, 3, "",
         "GS1 DataBar cannot encode the character \"$\" in its composite data (after the '|')" + kGs1Takes,
         6},
        // 338 digits fill the largest 4-column CC-B (1184 bits, 3.5 bits a digit).
        {"0501234567890|21" + std::string(400, '7'), kDataBar, 0, "",
         "The composite data (after the '|') is too long for GS1 DataBar: only the first 338 of its 402 "
         "characters fit (the brackets around the AIs not counted).",
         2},
        {"2000000000000", kDataBarLimited, 4, "",
         "DataBar Limited carries numbers up to 1999999999999 only (13 digits, the first 0 or 1).", 0},
        {"05012345678901", kDataBarLimited, 4, "",
         "Primary data exceeds 13 digits: DataBar Limited takes at most 13 digits before any '|' (its check "
         "digit is worked out), not 14.",
         0},
        {"050123\x01"
         "4567",
         kDataBarLimited, 4, "", "DataBar Limited takes digits only: \"\\x01\" is not one.", 0},
        {"", kDataBarExpanded, 5, "", "DataBar Expanded needs GS1 data: enter the element string to encode.",
         0},
        {"10AB~C", kDataBarExpanded, 5, "", "DataBar Expanded cannot encode the character \"~\"" + kGs1Takes,
         0},
        {"10AB^C", kDataBarExpanded, 5, "", "DataBar Expanded cannot encode the character \"^\"" + kGs1Takes,
         0},
        {"10A\nB", kDataBarExpanded, 5, "",
         "DataBar Expanded cannot encode the character \"\\x0A\" (line feed)" + kNoControl, 0},
        {"10A\xC3\xA9", kDataBarExpanded, 5, "",
         "DataBar Expanded cannot encode the character \"\xC3\xA9\"" + kAscii, 0},
        {"10A\xFF", kDataBarExpanded, 5, "",
         "DataBar Expanded cannot encode the character \"\\xFF\"" + kAscii, 0},
        // Lower case takes the 7- or 8-bit ISO/IEC 646 mode: 33 of them after the AI.
        {"91" + std::string(80, 'z'), kDataBarExpanded, 5, "",
         "Too much data for DataBar Expanded: only the first 35 of its 82 characters fit (the brackets "
         "around "
         "the AIs not counted).",
         0},
        // 252 bits: 5 (linkage, method 00, length bits), 21 7, latch 4, 30 A 180, FNC1 5, 22 7,
        // latch 4 leave 40 bits, six more A; the FNC1 ('#') is not counted.
        {"21" + std::string(30, 'A') + "#22" + std::string(30, 'A'), kDataBarExpanded, 5, "",
         "Too much data for DataBar Expanded: only the first 40 of its 64 characters fit (the brackets "
         "around "
         "the AIs not counted).",
         0},
        {"0198898765432106|2112345", kDataBarExpanded, 6, "2",
         "Composite must be at least 4 segments wide: DataBar Expanded takes 4 to 22 segments a row with a "
         "composite, not 2.",
         0},
        {std::string(149, 'a'), kMicroPdf417, 0, "",
         "Too much data for MicroPDF417: at most 148 bytes fit, not 149.", 0},
        {"", kMicroPdf417, 0, "", "MicroPDF417 needs data: enter the text to encode.", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        copyText(ds.chMainCode, c.text);
        ds.len1 = static_cast<std::int64_t>(c.text.size());
        copyText(ds.chAddCode, c.option);
        ds.len2 = static_cast<std::int64_t>(c.option.size());
        ds.variation1 = c.variation;
        gSymbol.cu_len = 0;
        gSymbol.errFlag = 0;
        auto symbol = std::make_unique<GlyphSymbol>();
        symbol->cu_len = 7;  // what an earlier build left
        GlyphWriter out(*symbol, glyphDesignOf(ds));
        BuildResult result;
        EXPECT_EQ(mainRSS14A(out, result, c.type), 1);
        EXPECT_EQ(symbol->errFlag, 1);
        EXPECT_FALSE(result.built());
        EXPECT_EQ(result.messages, std::vector<std::string>{c.message});
        EXPECT_EQ(test::splitRows(symbol->glyphs()).rows.size(), c.rows);
        EXPECT_EQ(gSymbol.errFlag, 0);
        EXPECT_EQ(gSymbol.cu_len, 0);
        EXPECT_TRUE(prompter_.shown().empty());
    }
}

// Expanded Stacked with a composite: the composite's row count goes onto the
// writer's symbol, whose errFlag stays clear and whose rows are those built
// into gSymbol for the same data.
TEST_F(DataBarMoreTest, StackRowsGoOntoTheWritersSymbol) {
    const std::string data = "0198898765432106|2112345";
    ASSERT_EQ(stacked(data, "4"), 0);
    const std::string inGlobal = test::currentGlyphs();
    const std::int32_t rows = gSymbol.stackrows;
    ASSERT_GT(rows, 0);
    copyText(ds.chMainCode, data);
    ds.len1 = static_cast<std::int64_t>(data.size());
    test::resetTestSymbol();
    auto symbol = std::make_unique<GlyphSymbol>();
    symbol->errFlag = 1;  // an earlier build's failure is not this one's
    GlyphWriter out(*symbol, glyphDesignOf(ds));
    BuildResult result;
    ASSERT_EQ(mainRSS14A(out, result, kDataBarExpanded), 0);
    EXPECT_TRUE(result.built());
    EXPECT_TRUE(result.messages.empty());
    EXPECT_EQ(symbol->errFlag, 0);
    EXPECT_EQ(symbol->stackrows, rows);
    EXPECT_EQ(std::string(symbol->glyphs()), inGlobal);
    EXPECT_EQ(gSymbol.stackrows, 0);
    EXPECT_EQ(gSymbol.cu_len, 0);
}

// Through the build into a symbol of the caller's: the refusal is shown once,
// after the build, and the caller's symbol carries the flag.
TEST_F(DataBarMoreTest, TheBuildShowsTheDriversRefusalOnce) {
    ds.code = 37;
    ds.variation1 = 0;
    test::setMainData("05012345A7890");
    auto symbol = std::make_unique<GlyphSymbol>();
    EXPECT_EQ(LUDmark(*symbol), 1);
    EXPECT_EQ(symbol->errFlag, 1);
    EXPECT_EQ(messages(), std::vector<std::string>{"GS1 DataBar takes digits only: \"A\" is not one."});
}

}  // namespace
}  // namespace ludmark
