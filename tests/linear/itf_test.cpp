// Interleaved 2 of 5 (ISO/IEC 16390) and ITF-6, built through the dispatcher.
// Element classes (narrow/wide) are compared with zint's Interleaved 2 of 5,
// which draws 3:1 where this program draws 2.5:1 by default; symbols of six
// digits and more are read back with zxing-cpp.
#include <gtest/gtest.h>
#include <zint.h>

#include <cstdlib>
#include <memory>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include "dispatch/dispatcher.h"
#include "platform/prompter.h"
#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "symbology/core/encoders.h"
#include "symbology/core/glyph_string.h"
#include "tests/support/barcode_image.h"
#include "tests/support/design_fixture.h"
#include "tests/support/encoder_run.h"
#include "tests/support/glyph_reader.h"
#include "tests/support/zint_oracle.h"

namespace ludmark {
namespace {

using test::byteString;
using test::zintRuns;

// Bars and spaces as 'n' / 'w', the leading and trailing spaces left out.
std::string classesOfRuns(std::vector<std::int32_t> runs) {
    return test::narrowWideClasses(std::move(runs), 15);
}

class ItfTest : public test::PromptedDesignFixture {
   protected:
    void SetUp() override {
        test::PromptedDesignFixture::SetUp();
        ds.human = 0;  // the text line is another unit's; these tests read the bars and data
    }

    static void setData(std::string_view data) { test::setMainData(data); }

    // Builds into a symbol of its own; glyphs() and firstRow() read it.
    int run(std::int32_t code, std::int32_t variation, std::int32_t nCheck, std::string_view data) {
        ds.code = code;
        ds.variation1 = variation;
        ds.nCheck = nCheck;
        setData(data);
        symbol_ = std::make_unique<GlyphSymbol>();
        return LUDmark(*symbol_);
    }

    std::string glyphs() const { return std::string(symbol_->glyphs()); }
    std::string firstRow() const {
        const std::string g = glyphs();
        return g.substr(0, g.find('\r'));
    }

    static test::Decoded scan(const std::string& row, std::int32_t code = 4) {
        return test::decode(test::renderRuns(test::widthRuns(row, code)), ZXing::BarcodeFormat::ITF);
    }

    std::unique_ptr<GlyphSymbol> symbol_ = std::make_unique<GlyphSymbol>();
};

TEST_F(ItfTest, TwoDigitsExactRow) {
    ASSERT_EQ(run(4, 0, 1, "12"), 0);
    const std::string quiet = std::string(10, char(160)) + std::string(3, ')');
    const std::string expected =
        quiet + byteString({130, 128, 130, 128}) +
        byteString({140, 128, 130, 129, 130, 128, 130, 128, 140, 129}) +  // bars "1", spaces "2"
        byteString({140, 128, 130}) + quiet;
    EXPECT_EQ(firstRow(), expected);
}

TEST_F(ItfTest, CheckDigitAndReadBack) {
    struct Case {
        std::int32_t code, variation, nCheck;
        std::string_view typed, encoded;
    };
    const Case cases[] = {
        {4, 0, 0, "1234567", "12345670"},
        {4, 0, 1, "12345670", "12345670"},
        {24, 0, 0, "123456789012", "01234567890128"},  // a leading 0 makes the count even
        {4, 15, 0, "1234567890123", "12345678901231"},
        {23, 0, 1, "12345", "012345"},  // no length test for DUN 16: a leading 0
        {24, 0, 0, "12345", "123457"},
        {4, 16, 0, "123", "091237"},              // Next 9: "9" in front, then the leading 0
        {4, 2, 0, "M1234567", "2312345671"},      // Next: M becomes 23
        {4, 8, 0, "1234567890", "123456789005"},  // Accessorize12: "0" appended
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " code " + std::to_string(c.code) + "/" +
                     std::to_string(c.variation));
        resetDesignStateToStartValues();
        ds.human = 0;
        ASSERT_EQ(run(c.code, c.variation, c.nCheck, c.typed), 0);
        const std::string row = firstRow();
        EXPECT_EQ(classesOfRuns(test::widthRuns(row, 4)),
                  classesOfRuns(zintRuns(BARCODE_C25INTER, c.encoded)));
        const auto got = scan(row);
        ASSERT_TRUE(got.ok) << got.error;
        EXPECT_EQ(got.text, c.encoded);
    }
}

TEST_F(ItfTest, TextsAfterTheBuild) {
    ASSERT_EQ(run(4, 0, 0, "123"), 0);
    EXPECT_EQ(std::string_view(ds.chMainCode), "1236");  // 3 x 3 + 2 + 3 x 1 = 14

    resetDesignStateToStartValues();
    ds.human = 0;
    ASSERT_EQ(run(4, 2, 0, "M1234567"), 0);  // Next: the typed text comes back
    EXPECT_EQ(std::string_view(ds.chMainCode), "M1234567");
    EXPECT_EQ(ds.len1, 9);

    resetDesignStateToStartValues();
    ds.human = 0;
    ASSERT_EQ(run(4, 16, 0, "123"), 0);  // Next 9 keeps the built text
    EXPECT_EQ(std::string_view(ds.chMainCode), "091237");

    resetDesignStateToStartValues();
    ds.human = 0;
    ASSERT_EQ(run(4, 7, 0, "1234567890"), 0);  // Accessorize10: cut after the bars
    EXPECT_EQ(std::string_view(ds.chMainCode), "123456789");
    EXPECT_EQ(ds.len1, 10);
    EXPECT_EQ(ds.len11, 10);
}

TEST_F(ItfTest, HumanReadableLineShowsTheTypedTextAndTheCheckDigit) {
    // The line shows the typed characters, followed by the check digit when
    // one was added and the form keeps it (Next and Accessorize10 do not).
    struct Case {
        std::int32_t variation;
        std::string_view typed, shown;
    };
    const Case cases[] = {
        {0, "1234567", "12345670"},       {2, "M1234567", "M1234567"}, {7, "1234567890", "1234567890"},
        {8, "1234567890", "12345678905"}, {16, "123", "1237"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed));
        resetDesignStateToStartValues();
        ds.human = 1;
        ASSERT_EQ(run(4, c.variation, 0, c.typed), 0);
        std::string shown;
        for (char ch : test::splitRows(glyphs()).tail)
            if (isAlnum(static_cast<unsigned char>(ch))) shown += ch;
        EXPECT_EQ(shown, c.shown);
    }
}

TEST_F(ItfTest, DigitCountsAreRefusedWithTheirMessage) {
    struct Case {
        std::int32_t variation, nCheck;
        std::string_view data;
        std::string message;
    };
    const std::string m29 = "ITF requires an even number of digits altogether";
    const std::string m67 = "Peacocks ITF must start with 0 and have an even number of digits.";
    const Case cases[] = {
        {0, 0, "1234", m29 + ": the 4 digits typed and the check digit it adds make 5."},
        {0, 1, "123", m29 + ", not 3."},
        {2, 0, "M12345678", m29 + ", not 9."},
        {7, 0, "123456789", "ITF takes 10 digits, not 9."},
        {6, 1, "123456", m67},
        {6, 0, "1234567", m67},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.data));
        resetDesignStateToStartValues();
        prompter_ = {};
        EXPECT_EQ(run(4, c.variation, c.nCheck, c.data), 1);
        EXPECT_EQ(symbol_->cu_len, 0);
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(messages()[0], c.message);
    }
    resetDesignStateToStartValues();
    EXPECT_EQ(run(4, 6, 0, "0123456"), 0);  // Peacocks: leading 0, odd with the check digit
}

// DUN-16 is built as plain ITF: the bars and the human-readable line are
// those of code type 4 for the same digits, and the design keeps its type.
TEST_F(ItfTest, Dun16BuildsAsPlainItf) {
    for (std::string_view data : {"1234567", "12345678901231"}) {
        SCOPED_TRACE(std::string(data));
        resetDesignStateToStartValues();
        ds.human = 1;
        ASSERT_EQ(run(4, 0, data.size() % 2 == 0 ? 1 : 0, data), 0);
        const std::string itf = glyphs();
        resetDesignStateToStartValues();
        ds.human = 1;
        ASSERT_EQ(run(23, 0, data.size() % 2 == 0 ? 1 : 0, data), 0);
        EXPECT_EQ(glyphs(), itf);
        EXPECT_FALSE(test::splitRows(itf).tail.empty());
        EXPECT_EQ(ds.code, 23);
    }
}

TEST_F(ItfTest, WideElementsFollowTheRatio) {
    struct Case {
        std::int32_t ratio;
        std::string wideBar, wideSpace;
    };
    const Case cases[] = {
        {0, byteString({130, 130}), byteString({128, 128})},
        {2, byteString({150}), "}"},
        {3, byteString({130, 130, 130}), byteString({128, 128, 128})},
        {5, byteString({140}), byteString({129})},
        {9, byteString({140}), byteString({129})},  // a ratio no setting gives: 2.5:1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ratio);
        resetDesignStateToStartValues();
        ds.human = 0;
        ds.ratio = c.ratio;
        ASSERT_EQ(run(4, 0, 1, "10"), 0);
        // "1" bars: wide narrow narrow narrow wide; "0" spaces: narrow narrow wide wide narrow.
        const std::string nb = byteString({130}), ns = byteString({128});
        const std::string digits =
            c.wideBar + ns + nb + ns + nb + c.wideSpace + nb + c.wideSpace + c.wideBar + ns;
        EXPECT_NE(firstRow().find(nb + ns + nb + ns + digits + c.wideBar + ns + nb), std::string::npos);
    }
    resetDesignStateToStartValues();
    ds.human = 0;
    ds.ratio = 3;
    ASSERT_EQ(run(4, 0, 0, "1234567"), 0);
    EXPECT_EQ(scan(firstRow()).text, "12345670");
}

TEST_F(ItfTest, BearersAndGaugeMargins) {
    ASSERT_EQ(run(4, 1, 1, "12"), 0);
    const std::string bearer = firstRow();
    EXPECT_EQ(static_cast<unsigned char>(bearer.front()), 140);
    EXPECT_EQ(static_cast<unsigned char>(bearer.back()), 140);

    auto total = [](const std::string& row) {
        const auto runs = test::widthRuns(row, 4);
        return std::accumulate(runs.begin(), runs.end(), 0, [](int a, int r) { return a + std::abs(r); });
    };
    resetDesignStateToStartValues();
    ds.human = 0;
    ASSERT_EQ(run(4, 0, 1, "12"), 0);
    const int plain = total(firstRow());
    resetDesignStateToStartValues();
    ds.human = 0;
    ds.Hgauge = 1;
    ASSERT_EQ(run(4, 0, 1, "12"), 0);
    EXPECT_EQ(total(firstRow()) - plain, 6000);  // 3 mm more quiet zone on each side
}

TEST_F(ItfTest, Itf6) {
    ds.ratio = 0;  // the stop bar stays 2.5:1 whatever the ratio
    ASSERT_EQ(run(14, 0, 1, "12345"), 0);
    EXPECT_EQ(std::string_view(ds.chHeadCode), "012345");
    EXPECT_EQ(ds.len3, 6);
    const std::string row = firstRow();
    EXPECT_EQ(row.substr(row.size() - 5), byteString({140, 128, 130, 160, 160}));
    const auto got = scan(row, 14);
    ASSERT_TRUE(got.ok) << got.error;
    EXPECT_EQ(got.text, "012345");
    // ITF-6 ends without the final CR.
    EXPECT_NE(symbol_->chNum[symbol_->cu_len - 1], 13);
}

TEST_F(ItfTest, LettersAndOverlongNextTextsAreRefused) {
    EXPECT_EQ(run(24, 0, 1, "12A4"), 1);
    EXPECT_EQ(symbol_->cu_len, 0);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(std::string_view(ds.chMainCode), "12A4");  // the data is left as it was typed

    // The encoder itself shows nothing: the refusal comes back in its result.
    prompter_ = {};
    const test::EncoderRun letters = test::runEncoder(Intwofive);
    EXPECT_EQ(letters.status, 1);
    EXPECT_EQ(letters.told(), "ITF takes digits only: \"A\" is not one.\n");
    EXPECT_EQ(letters.symbol->cu_len, 0);
    EXPECT_TRUE(prompter_.shown().empty());

    resetDesignStateToStartValues();
    prompter_ = {};
    EXPECT_EQ(run(4, 2, 1, "M" + std::string(300, '1')), 1);
    EXPECT_EQ(symbol_->cu_len, 0);
    EXPECT_EQ(messages().size(), 1u);
}

// A symbol whose bar row does not fit the glyph string would be built flat
// (one row, no height) and reported as made; it is refused instead.
TEST_F(ItfTest, DataTooLongForOneRowIsRefused) {
    const std::string data(2046, '1');  // about 10 300 glyphs in the bar row
    EXPECT_EQ(run(4, 0, 1, data), 1);
    EXPECT_EQ(symbol_->cu_len, 0);
    ASSERT_EQ(messages().size(), 1u);
    // How many of the digits fit, in pairs (no check digit is added here).
    EXPECT_EQ(messages()[0], "ITF takes at most 2040 digits of this data, not 2046.");
    EXPECT_EQ(std::string_view(ds.chMainCode), data);  // nothing of the typed data is lost
}

}  // namespace
}  // namespace ludmark
