// Standard (Industrial), IATA and Matrix 2 of 5.  The glyph rows of "12"
// are checked glyph by glyph; longer data is compared element class by
// element class (narrow/wide) with zint's Industrial, IATA and Standard
// (Matrix) 2 of 5, which draw 3:1 where this program draws 2.5:1.
#include <gtest/gtest.h>
#include <zint.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dispatch/dispatcher.h"
#include "platform/prompter.h"
#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "symbology/core/encoders.h"
#include "symbology/core/glyph_string.h"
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

class TwoOfFiveTest : public test::PromptedDesignFixture {
   protected:
    void SetUp() override {
        test::PromptedDesignFixture::SetUp();
        ds.human = 0;
    }

    // Builds into a symbol of its own; glyphs() and firstRow() read it.
    int run(std::int32_t variation, std::string_view data) {
        ds.code = 21;
        ds.variation1 = variation;
        test::setMainData(data);
        symbol_ = std::make_unique<GlyphSymbol>();
        return LUDmark(*symbol_);
    }

    std::string glyphs() const { return std::string(symbol_->glyphs()); }
    std::string firstRow() const {
        const std::string g = glyphs();
        return g.substr(0, g.find('\r'));
    }

    std::unique_ptr<GlyphSymbol> symbol_ = std::make_unique<GlyphSymbol>();
};

TEST_F(TwoOfFiveTest, TwelveExactRows) {
    const std::string one = byteString({140, 128, 130, 128, 130, 128, 130, 128, 140, 128});
    const std::string two = byteString({130, 128, 140, 128, 130, 128, 130, 128, 140, 128});
    struct Case {
        std::int32_t variation;
        std::string row;
    };
    const Case cases[] = {
        {0,
         byteString({140, 128, 140, 128, 130, 128}) + one + two + byteString({140, 128, 130, 128, 140, 128})},
        {1, byteString({130, 128, 130, 128}) + one + two + byteString({140, 128, 130})},
        {2, byteString({140, 128, 130, 128, 130, 128}) + byteString({140, 128, 130, 128, 140, 128}) +
                byteString({130, 129, 130, 128, 140, 128}) + byteString({140, 128, 130, 128, 130})},
        {3, one + two},  // a stored variation outside 0..2: no start, no stop
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variation);
        resetDesignStateToStartValues();
        ds.human = 0;
        ASSERT_EQ(run(c.variation, "12"), 0);
        const std::string g = glyphs();
        EXPECT_EQ(g.substr(0, c.row.size() + 1), c.row + '\r');
    }
}

TEST_F(TwoOfFiveTest, ElementClassesMatchZint) {
    struct Case {
        std::int32_t variation;
        int symbology;
    };
    const Case cases[] = {{0, BARCODE_C25IND}, {1, BARCODE_C25IATA}, {2, BARCODE_C25STANDARD}};
    for (const auto& c : cases) {
        for (std::string_view data : {"1234567890", "0", "9876543210123"}) {
            SCOPED_TRACE(std::to_string(c.variation) + " " + std::string(data));
            resetDesignStateToStartValues();
            ds.human = 0;
            ASSERT_EQ(run(c.variation, data), 0);
            const std::string ours = classesOfRuns(test::widthRuns(firstRow(), 21));
            EXPECT_EQ(ours, classesOfRuns(zintRuns(c.symbology, data)));
            EXPECT_FALSE(ours.empty());
        }
    }
}

TEST_F(TwoOfFiveTest, StartAndStopCharactersInTheData) {
    // '-' draws the start bars and '*' the stop bars of the Standard form in
    // the middle of the symbol; the Matrix form draws nothing for them.
    ASSERT_EQ(run(0, "-*"), 0);
    const std::string start = byteString({140, 128, 140, 128, 130, 128});
    const std::string stop = byteString({140, 128, 130, 128, 140, 128});
    EXPECT_EQ(firstRow(), start + start + stop + stop);

    resetDesignStateToStartValues();
    ds.human = 0;
    ASSERT_EQ(run(2, "1-*"), 0);
    const std::string withMarks = glyphs();
    resetDesignStateToStartValues();
    ds.human = 0;
    ASSERT_EQ(run(2, "1"), 0);
    EXPECT_EQ(withMarks, glyphs());
}

TEST_F(TwoOfFiveTest, BarWidthStepOnEveryBar) {
    ds.BW = 2;
    ASSERT_EQ(run(1, "1"), 0);
    EXPECT_EQ(firstRow(), byteString({132, 128, 132, 128, 142, 128, 132, 128, 132, 128, 132, 128, 142, 128,
                                      142, 128, 132}));
}

TEST_F(TwoOfFiveTest, LettersAreRefused) {
    EXPECT_EQ(run(0, "12A4"), 1);
    EXPECT_EQ(symbol_->cu_len, 0);
    EXPECT_EQ(prompter_.shown().size(), 1u);

    // The encoder itself shows nothing: the refusal comes back in its result.
    prompter_ = {};
    const test::EncoderRun direct = test::runEncoder(C2of5);
    EXPECT_EQ(direct.status, 1);
    EXPECT_EQ(direct.told(), "2 of 5 takes digits only: \"A\" is not one.\n");
    EXPECT_EQ(direct.symbol->cu_len, 0);
    EXPECT_TRUE(prompter_.shown().empty());
}

// A bar row longer than the glyph string allows cannot be repeated to the
// bar height; such data is refused rather than built flat.
TEST_F(TwoOfFiveTest, DataTooLongForOneRowIsRefused) {
    // Told with how many of the digits fit: the digits cut there build.
    const std::size_t fits[] = {1022, 1023, 1704};
    for (std::int32_t variation : {0, 1, 2}) {
        SCOPED_TRACE(variation);
        prompter_ = {};
        EXPECT_EQ(run(variation, std::string(2000, '7')), 1);  // 12 000 glyphs or more
        EXPECT_EQ(symbol_->cu_len, 0);
        ASSERT_EQ(prompter_.shown().size(), 1u);
        const std::size_t n = fits[variation];
        EXPECT_EQ(prompter_.shown()[0].text,
                  "2 of 5 takes at most " + std::to_string(n) + " digits of this data, not 2000.");
        prompter_ = {};
        EXPECT_EQ(run(variation, std::string(n, '7')), 0);
        EXPECT_EQ(run(variation, std::string(n + 1, '7')), 1);
    }
}

}  // namespace
}  // namespace ludmark
