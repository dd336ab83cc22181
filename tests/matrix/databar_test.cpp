// GS1 DataBar, Truncated, Stacked and Stacked Omnidirectional, with and
// without composite components: module rows against libzint for the same
// data, read-back of the one-row symbol with zxing-cpp, the width routine
// against a plain enumeration of its contract, the row writer and the driver.
#include "matrix/databar.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "dispatch/dispatcher.h"
#include "platform/prompter.h"
#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "symbology/core/encoders.h"
#include "symbology/core/glyph_string.h"
#include "tests/matrix/databar_driver.h"
#include "tests/support/barcode_image.h"
#include "tests/support/composite_reader.h"
#include "tests/support/design_fixture.h"
#include "tests/support/glyph_reader.h"
#include "tests/support/recorded_notes.h"
#include "tests/support/test_symbol.h"
#include "tests/support/zint_oracle.h"

namespace ludmark {
namespace {

using Rows = std::vector<std::string>;

using test::padRows;

// zint's module rows ('1' dark) for data, with `primary` for composites.
Rows zintRows(int symbology, const std::string& data, const std::string& primary = {}, int* rcOut = nullptr) {
    return test::zintRows(
        symbology, data,
        {.inputMode = UNICODE_MODE, .primary = primary, .mustEncode = rcOut == nullptr, .status = rcOut});
}

// Our rows as module strings; every row must hold only module glyphs.
Rows ourRows() {
    return test::currentModuleRows();
}

class DataBarTest : public test::PromptedDesignFixture {
   protected:
    test::RecordedNotes notes_;  // what the encoders note for a developer
    void SetUp() override {
        PromptedDesignFixture::SetUp();
        ds.code = 37;
        ds.human = 0;
    }
    // Builds `text` (linear part, then '|' and element-string data) as `type`.
    int build(const std::string& text, int type) {
        copyText(ds.chMainCode, text);
        ds.len1 = static_cast<std::int64_t>(text.size());
        ds.variation1 = type - 1;
        return test::runDataBarDriver(type);
    }
};

std::string randomDigits(std::mt19937& rng, int n) {
    std::string s;
    std::uniform_int_distribution<int> d(0, 9);
    for (int i = 0; i < n; ++i) s += static_cast<char>('0' + d(rng));
    return s;
}

// ---- width routine ---------------------------------------------------------------

// All tuples of the contract, in lexicographic order.
std::vector<std::vector<int>> enumerate(int n, int elements, int maxWidth, bool noNarrow) {
    std::vector<std::vector<int>> out;
    std::vector<int> t(static_cast<std::size_t>(elements), 1);
    auto rec = [&](auto&& self, int i, int left) -> void {
        if (i == elements - 1) {
            if (left < 1 || left > maxWidth) return;
            t[static_cast<std::size_t>(i)] = left;
            if (noNarrow || std::find(t.begin(), t.end(), 1) != t.end()) out.push_back(t);
            return;
        }
        for (int w = 1; w <= maxWidth && w < left; ++w) {
            t[static_cast<std::size_t>(i)] = w;
            self(self, i + 1, left - w);
        }
    };
    rec(rec, 0, n);
    return out;
}

TEST(DataBarWidths, PublishedCases) {
    auto w = getRSSwidths(0, 12, 4, 8, 1);
    EXPECT_EQ(std::vector<int>(w.begin(), w.begin() + 4), (std::vector<int>{1, 1, 2, 8}));
    w = getRSSwidths(160, 12, 4, 8, 1);
    EXPECT_EQ(std::vector<int>(w.begin(), w.begin() + 4), (std::vector<int>{8, 2, 1, 1}));
    EXPECT_EQ(enumerate(12, 4, 8, true).size(), 161u);
    EXPECT_EQ(enumerate(12, 4, 8, false).size(), 126u);
    w = getRSSwidths(125, 12, 4, 8, 0);
    EXPECT_EQ(std::vector<int>(w.begin(), w.begin() + 4), (std::vector<int>{8, 2, 1, 1}));
    EXPECT_EQ(combins(12, 4), 495);
    EXPECT_EQ(combins(7, 0), 1);
    EXPECT_EQ(combins(17, 8), 24310);
}

// Every value of every odd/even set of the DataBar character tables
// (ISO/IEC 24724 Tables 2 and 3) gives the tuple of that index.
TEST(DataBarWidths, MatchEnumerationForDataBarSets) {
    struct Set {
        int n, maxWidth;
        bool noNarrow;
    };
    const Set sets[] = {
        {12, 8, true}, {4, 1, false},  {10, 6, true}, {6, 3, false},  {8, 4, true},  {8, 5, false},
        {6, 3, true},  {10, 6, false}, {4, 1, true},  {12, 8, false}, {10, 7, true}, {5, 2, false},
        {8, 5, true},  {7, 4, false},  {6, 3, true},  {9, 6, false},  {4, 1, true},  {11, 8, false},
    };
    for (const auto& set : sets) {
        SCOPED_TRACE(testing::Message()
                     << "n " << set.n << " max " << set.maxWidth << " noNarrow " << set.noNarrow);
        const auto all = enumerate(set.n, 4, set.maxWidth, set.noNarrow);
        for (std::size_t v = 0; v < all.size(); ++v) {
            const auto w = getRSSwidths(static_cast<int>(v), set.n, 4, set.maxWidth, set.noNarrow ? 1 : 0);
            ASSERT_EQ(std::vector<int>(w.begin(), w.begin() + 4), all[v]) << "value " << v;
        }
    }
}

// ---- row writer ------------------------------------------------------------------

TEST_F(DataBarTest, GuardedRowStartsAndEndsWithGuards) {
    std::uint8_t e[42];
    for (int i = 0; i < 42; ++i) e[i] = static_cast<std::uint8_t>(1 + i % 3);
    RowPrint row;
    row.elmCnt = 42;
    row.guards = 1;
    row.whtFirst = 1;
    row.elmnts = e;
    DataBarParams params;
    gSymbol.cu_len = 0;
    GlyphWriter out(gSymbol, glyphDesignOf(ds));
    printElmnts(out, params, row);
    const std::string g = test::currentGlyphs();
    ASSERT_GE(g.size(), 6u);
    EXPECT_EQ(g.substr(0, 3), std::string(";\xBE;"));  // light guard, dark guard, element 0 light
    EXPECT_EQ(g.substr(g.size() - 3), std::string(";\xBE\r"));
    EXPECT_EQ(static_cast<unsigned char>(g[g.size() - 4]), 190);  // element 41 is dark
    std::size_t modules = 4;
    for (const auto w : e) modules += w;
    EXPECT_EQ(g.size(), modules + 1);
}

TEST_F(DataBarTest, ReversedRowIsMirror) {
    std::uint8_t e[21];
    for (int i = 0; i < 21; ++i) e[i] = static_cast<std::uint8_t>(1 + (i * 7) % 5);
    RowPrint row;
    row.elmCnt = 21;
    row.guards = 1;
    row.whtFirst = 0;
    row.elmnts = e;
    DataBarParams params;
    gSymbol.cu_len = 0;
    GlyphWriter out(gSymbol, glyphDesignOf(ds));
    printElmnts(out, params, row);
    std::string plain = test::currentGlyphs();
    gSymbol.cu_len = 0;
    row.reverse = 1;
    printElmnts(out, params, row);
    std::string mirrored = test::currentGlyphs();
    ASSERT_EQ(plain.back(), '\r');
    plain.pop_back();
    mirrored.pop_back();
    std::reverse(plain.begin(), plain.end());
    EXPECT_EQ(mirrored, plain);
}

// ---- DataBar against zint -----------------------------------------------------------

TEST_F(DataBarTest, OmnidirectionalMatchesZintAndDecodes) {
    ASSERT_EQ(build("0501234567890", 1), 0);
    const Rows ours = ourRows();
    ASSERT_EQ(ours.size(), 1u);
    EXPECT_EQ(ours, zintRows(BARCODE_DBAR_OMN, "0501234567890"));

    test::ModuleMatrix m(30, std::vector<bool>());
    for (auto& r : m)
        for (const char c : ours[0]) r.push_back(c == '1');
    const auto got = test::decode(test::renderModules(m, 3, 10), ZXing::BarcodeFormat::DataBar);
    ASSERT_TRUE(got.ok) << got.error;
    EXPECT_EQ(got.text, "05012345678900");
}

TEST_F(DataBarTest, TruncatedIsSameRows) {
    ASSERT_EQ(build("0501234567890", 1), 0);
    const Rows omni = ourRows();
    ASSERT_EQ(build("0501234567890", 2), 0);
    EXPECT_EQ(ourRows(), omni);
}

TEST_F(DataBarTest, RandomValuesMatchZintInEveryForm) {
    std::mt19937 rng(24724);
    std::vector<std::string> values = {"0", "0000000000000", "9999999999999", "1", "4537076", "4537077"};
    for (int i = 0; i < 2000; ++i) values.push_back(randomDigits(rng, 13));
    for (const auto& v : values) {
        SCOPED_TRACE(v);
        std::string z(13 - v.size(), '0');
        z += v;
        ASSERT_EQ(build(v, 1), 0);
        EXPECT_EQ(ourRows(), zintRows(BARCODE_DBAR_OMN, z));
        ASSERT_EQ(build(v, 3), 0);
        EXPECT_EQ(ourRows(), zintRows(BARCODE_DBAR_STK, z));
        ASSERT_EQ(build(v, 4), 0);
        EXPECT_EQ(ourRows(), zintRows(BARCODE_DBAR_OMNSTK, z));
    }
}

TEST_F(DataBarTest, StackedShapes) {
    ASSERT_EQ(build("0501234567890", 3), 0);
    Rows r = ourRows();
    ASSERT_EQ(r.size(), 3u);
    for (const auto& row : r) EXPECT_EQ(row.size(), 50u);
    ASSERT_EQ(build("0501234567890", 4), 0);
    r = ourRows();
    ASSERT_EQ(r.size(), 5u);
    for (const auto& row : r) EXPECT_EQ(row.size(), 50u);
    EXPECT_EQ(
        r[2], "00000" + [] {
            std::string s;
            for (int i = 0; i < 41; ++i) s += i % 2 == 0 ? '1' : '0';
            return s;
        }() + "0000");
}

TEST_F(DataBarTest, FourteenCharactersAreRefusedWithMessage71) {
    EXPECT_EQ(build("05012345678901", 1), 1);
    EXPECT_EQ(gSymbol.errFlag, 1);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(
        messages()[0],
        "Primary data exceeds 13 digits: GS1 DataBar takes at most 13 digits before any '|' (its check digit "
        "is worked out), not 14.");
    EXPECT_TRUE(ourRows().empty());
    EXPECT_EQ(build("0501234567890|1012", 3), 0);
    EXPECT_EQ(build("05012345678901|1012", 3), 1);
}

// A letter in the item number must not cut it short and encode another
// number: every form refuses it with a message and writes nothing.
TEST_F(DataBarTest, NonDigitItemNumberIsRefused) {
    for (int type : {1, 2, 3, 4}) {
        SCOPED_TRACE(type);
        const std::size_t before = messages().size();
        EXPECT_EQ(build("05012345A7890", type), 1);
        EXPECT_EQ(gSymbol.errFlag, 1);
        EXPECT_EQ(messages().size(), before + 1);
        EXPECT_TRUE(ourRows().empty());
        EXPECT_EQ(build("0501 34567890|1012", type), 1);
        EXPECT_TRUE(ourRows().empty());
    }
}

// ---- composites ----------------------------------------------------------------------

// zint aligns the 4-column component at its column 0, where our rows start
// with one light module: compare ours from its second module on.
Rows withoutFirstModule(Rows rows) {
    for (auto& r : rows) r.erase(0, 1);
    return rows;
}

// AI 21 data start with encodation method "0" in every encoder: the rows
// must be zint's, module for module.
TEST_F(DataBarTest, NumericCompositeMatchesZint) {
    ASSERT_EQ(build("0501234567890|2112345678", 1), 0);
    const Rows ours = ourRows();
    const Rows zint = zintRows(BARCODE_DBAR_OMN_CC, "[21]12345678", "0501234567890");
    ASSERT_EQ(ours.size(), zint.size());
    for (const auto& r : ours) EXPECT_EQ(r.size(), 101u);
    EXPECT_EQ(withoutFirstModule(ours), zint);
}

// Data that begin with AI 10 take method "10" with the no-date mark ("1011",
// 4 bits where method "0" and the AI take 8), as zint does: the rows are
// zint's and the component reads back as typed.
TEST_F(DataBarTest, Ai10CompositeTakesTheDateMethodWithoutDate) {
    ASSERT_EQ(build("0501234567890|1012345678", 1), 0);
    const Rows ours = ourRows();
    ASSERT_EQ(ours.size(), 5u);  // CC-A of 3 rows, separator, linear row
    EXPECT_EQ(withoutFirstModule(ours), zintRows(BARCODE_DBAR_OMN_CC, "[10]12345678", "0501234567890"));
    const auto got = test::readComponent(ours);
    EXPECT_EQ(got.elements, "1012345678") << got.error;
    EXPECT_EQ(got.bits.substr(0, 4), "1011");
}

TEST_F(DataBarTest, CompositeThroughTheDispatcher) {
    copyText(ds.chMainCode, "0501234567890|(21)12345678");
    ds.len1 = static_cast<std::int64_t>(std::strlen(ds.chMainCode));
    ds.variation1 = 0;
    ASSERT_EQ(LUDmark(), 0);
    EXPECT_EQ(withoutFirstModule(ourRows()), zintRows(BARCODE_DBAR_OMN_CC, "[21]12345678", "0501234567890"));
}

TEST_F(DataBarTest, NumericCompositesOfManySizesMatchZint) {
    std::mt19937 rng(24723);
    // AI 21 (up to 20 digits) and AI 91 (up to 90): CC-A and CC-B sizes.
    const int lengths[] = {1, 2, 5, 8, 13, 20, 21, 27, 40, 56, 57, 70, 90, 110};
    for (const int n : lengths) {
        const std::string primary = randomDigits(rng, 13);
        std::string ours = "21", zint = "[21]";
        const std::string a = randomDigits(rng, std::min(n, 20));
        ours += a;
        zint += a;
        if (n > 20) {
            const std::string b = randomDigits(rng, n - 20);
            ours += "#91" + b;
            zint += "[91]" + b;
        }
        SCOPED_TRACE(primary + "|" + zint);
        struct Form {
            int type, symbology;
        };
        for (const Form f :
             {Form{1, BARCODE_DBAR_OMN_CC}, Form{3, BARCODE_DBAR_STK_CC}, Form{4, BARCODE_DBAR_OMNSTK_CC}}) {
            SCOPED_TRACE(f.type);
            int rc = 0;
            const Rows z = zintRows(f.symbology, zint, primary, &rc);
            if (rc >= ZINT_ERROR) {  // too much for the 2-column component
                notes_.take();
                EXPECT_EQ(build(primary + "|" + ours, f.type), 1);
                EXPECT_EQ(notes_.take(), "data error\n");
                continue;
            }
            ASSERT_EQ(build(primary + "|" + ours, f.type), 0);
            if (f.type == 1)
                EXPECT_EQ(withoutFirstModule(ourRows()), z);
            else
                EXPECT_EQ(padRows(ourRows(), 57), padRows(z, 57));
        }
    }
}

TEST_F(DataBarTest, StackedCompositeShape) {
    ASSERT_EQ(build("0501234567890|1012345678", 3), 0);
    const Rows r = ourRows();
    ASSERT_GE(r.size(), 4u);
    const std::size_t k = r.size() - 4;  // CC rows, then separator, top, separator, bottom
    for (std::size_t i = 0; i < k; ++i) EXPECT_EQ(r[i].size(), 57u);
    for (std::size_t i = k; i < r.size(); ++i) EXPECT_EQ(r[i].size(), 50u);
}

TEST_F(DataBarTest, EmptyCompositeStillLinks) {
    ASSERT_EQ(build("0501234567890|", 1), 0);
    const Rows empty = ourRows();
    ASSERT_EQ(build("0501234567890|1012", 1), 0);
    const Rows linked = ourRows();
    ASSERT_EQ(build("0501234567890", 1), 0);
    const Rows plain = ourRows();
    EXPECT_EQ(empty.back(), linked.back());
    EXPECT_NE(empty.back().substr(5), plain.back());
}

TEST_F(DataBarTest, RefusedCompositeKeepsLinearRows) {
    notes_.take();
    EXPECT_EQ(build("0501234567890|10A$B", 1), 1);
    const std::string out = notes_.take();
    EXPECT_NE(out.find("illegal character in 2D data = '$'\n"), std::string::npos);
    EXPECT_EQ(gSymbol.errFlag, 1);
    const Rows r = ourRows();
    ASSERT_EQ(r.size(), 2u);  // separator and linear row
    EXPECT_EQ(r[1].substr(1), zintRows(BARCODE_DBAR_OMN_CC, "[10]12", "0501234567890").back());
}

// ---- driver ----------------------------------------------------------------------

TEST_F(DataBarTest, CompletedCodeTextWithoutHumanLine) {
    ASSERT_EQ(build("0501234567890", 1), 0);
    EXPECT_STREQ(ds.chMainCode, "05012345678900");
    EXPECT_EQ(ds.len1, 14);
    EXPECT_EQ(ds.len11, 14);
    EXPECT_STREQ(ds.chMainCode2, "05012345678900");
    // Short data are right-aligned first, as the symbol carries them.
    ASSERT_EQ(build("12|1012", 1), 0);
    EXPECT_STREQ(ds.chMainCode, "00000000000123");
}

TEST_F(DataBarTest, CouponHeader) {
    ds.human = 1;
    ds.variation1 = 7;
    copyText(ds.chMainCode, "811010614141012345");
    ds.len1 = 18;
    test::runDataBarDriver(6);
    EXPECT_STREQ(ds.chHeadCode, "0614141-012345");
    EXPECT_EQ(ds.len3, 14);
}

}  // namespace
}  // namespace ludmark
