// MicroPDF417 in 4 columns: the module grid against libzint for byte data of
// every length that both lay out in the same number of rows, the row counts
// of the size table, and the refusals (empty, more than 148 bytes).
#include <gtest/gtest.h>
#include <zint.h>

#include <cstring>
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
#include "tests/support/design_fixture.h"
#include "tests/support/glyph_reader.h"
#include "tests/support/recorded_notes.h"
#include "tests/support/test_symbol.h"
#include "tests/support/zint_oracle.h"

namespace ludmark {
namespace {

using Rows = std::vector<std::string>;

// zint's 4-column MicroPDF417 of raw bytes ('1' dark).
Rows zintMicroPdf(const std::string& data) {
    return test::zintRows(BARCODE_MICROPDF417, data, {.option2 = 4, .mustEncode = true});
}

// Our rows; every glyph must be a module glyph.
Rows ourRows() {
    return test::currentModuleRows();
}

// Bytes above 127 make zint take byte compaction throughout, as we do.
std::string highBytes(std::size_t n, unsigned seed) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += static_cast<char>(0x80 + (i * 37 + seed * 11) % 127);
    return s;
}

class MicroPdf417Test : public test::PromptedDesignFixture {
   protected:
    test::RecordedNotes notes_;  // what the encoders note for a developer
    void SetUp() override {
        PromptedDesignFixture::SetUp();
        ds.code = 41;
        ds.variation1 = 0;
        ds.human = 0;
    }
    int build(const std::string& text) {
        copyText(ds.chMainCode, text);
        ds.len1 = static_cast<std::int64_t>(text.size());
        return test::runDataBarDriver(kMicroPdf417);
    }
};

TEST_F(MicroPdf417Test, GridsMatchZintWhereTheSizesAgree) {
    int compared = 0;
    for (std::size_t n = 1; n <= 148; ++n) {
        for (unsigned seed = 0; seed < 2; ++seed) {
            const std::string data = highBytes(n, seed);
            SCOPED_TRACE("bytes " + std::to_string(n));
            ASSERT_EQ(build(data), 0);
            const Rows ours = ourRows();
            const Rows z = zintMicroPdf(data);
            // zint also has the 4-, 6- and 8-row sizes and counts capacity in
            // codewords: compare where both chose the same size.
            if (z.size() != ours.size()) continue;
            // Ours carries one light module at each end of every row.
            Rows inner;
            for (const auto& r : ours) {
                ASSERT_EQ(r.size(), 101u);
                EXPECT_EQ(r.front(), '0');
                EXPECT_EQ(r.back(), '0');
                inner.push_back(r.substr(1, 99));
            }
            EXPECT_EQ(inner, z);
            ++compared;
        }
    }
    EXPECT_GT(compared, 200);
}

TEST_F(MicroPdf417Test, RowCountsOfTheSizeTable) {
    struct Case {
        std::size_t bytes;
        std::size_t rows;
    };
    const Case cases[] = {{1, 10},   {26, 10},  {27, 12},  {33, 12}, {34, 15}, {44, 15},
                          {45, 20},  {62, 20},  {63, 26},  {84, 26}, {85, 32}, {105, 32},
                          {106, 38}, {127, 38}, {128, 44}, {148, 44}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        ASSERT_EQ(build(std::string(c.bytes, 'a')), 0);
        const Rows ours = ourRows();
        EXPECT_EQ(ours.size(), c.rows);
        for (const auto& r : ours) EXPECT_EQ(r.size(), 101u);
    }
}

TEST_F(MicroPdf417Test, TooMuchDataIsRefused) {
    notes_.take();
    EXPECT_EQ(build(std::string(149, 'a')), 1);
    EXPECT_EQ(notes_.take(), "data error\n");
    EXPECT_EQ(gSymbol.errFlag, 1);
    EXPECT_TRUE(ourRows().empty());
    EXPECT_EQ(messages().size(), 1u);
}

TEST_F(MicroPdf417Test, EmptyDataIsRefusedWithAMessage) {
    EXPECT_EQ(build(""), 1);
    EXPECT_EQ(gSymbol.errFlag, 1);
    EXPECT_TRUE(ourRows().empty());
    EXPECT_EQ(messages().size(), 1u);
}

TEST_F(MicroPdf417Test, BarIsData) {
    // '|' separates composite data only in DataBar: here it is a byte like any other.
    const std::string data = highBytes(10, 3) + "|" + highBytes(15, 4);
    ASSERT_EQ(build(data), 0);
    Rows inner;
    for (const auto& r : ourRows()) inner.push_back(r.substr(1, 99));
    EXPECT_EQ(inner, zintMicroPdf(data));
}

TEST_F(MicroPdf417Test, ThroughTheDispatcher) {
    copyText(ds.chMainCode, "MicroPDF417 through the build");
    ds.len1 = static_cast<std::int64_t>(std::strlen(ds.chMainCode));
    EXPECT_EQ(LUDmark(), 0);
    EXPECT_EQ(ourRows().size(), 12u);
}

}  // namespace
}  // namespace ludmark
