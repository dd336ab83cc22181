// Laetus pharmacode (code type 17) and the SICK code (code type 12): narrow
// and wide bars with equal spaces.  Laetus bars are compared with zint's
// PHARMA (1-module narrow, 3-module wide bars, 2-module spaces, as the
// 1 / 3 / 2 mm glyphs here); the rest with the worked values of the layout.
#include "symbology/linear/pharmacode.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dispatch/dispatcher.h"
#include "platform/prompter.h"
#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "symbology/core/glyph_string.h"
#include "tests/support/design_fixture.h"
#include "tests/support/encoder_run.h"
#include "tests/support/glyph_reader.h"
#include "tests/support/zint_oracle.h"

namespace ludmark {
namespace {

using test::trimLight;

std::string zintPharma(const std::string& value) {
    return test::zintRow(BARCODE_PHARMA, value, 0);
}

// Each test describes a design in the shared ds, builds it and reads the bars and text line back
// from the finished glyphs. Fields that setDesign does not touch, such as human or the ink values,
// carry over from one build to the next within a test.
class Pharmacode : public test::PromptedDesignFixture {
   protected:
    static void setDesign(int code, int variation, std::string_view data, std::string_view addOn) {
        ds.code = code;
        ds.variation1 = variation;
        test::setMainData(data);
        test::setAddOnData(addOn);
    }
    // Builds into a symbol of its own; the readers below read it.
    int build(int code, int variation, std::string_view data, std::string_view addOn = "") {
        setDesign(code, variation, data, addOn);
        // A new symbol for each build keeps glyphs of an earlier build out of the result, which
        // matters when a refusal must leave cu_len at 0.
        symbol_ = std::make_unique<GlyphSymbol>();
        return LUDmark(*symbol_);
    }
    std::string glyphs() const { return std::string(symbol_->glyphs()); }
    // at(0) throws when there are no rows, so this is for builds that succeeded.
    std::string firstRow() const { return test::splitRows(glyphs()).rows.at(0); }
    // Bars of the first row as 'N' / 'W', read from their widths.
    std::string bars(int narrowUm, int wideUm) const {
        std::string out;
        // Widths depend on the code type and variation, which are read from ds here, so the bars
        // must be read before the next design is set. Bars are positive runs and spaces negative
        // ones. A bar of neither expected width becomes '?', so it fails the comparison instead of
        // dropping out unseen.
        for (std::int32_t w : test::widthRuns(firstRow(), ds.code, ds.variation1)) {
            if (w == narrowUm)
                out += 'N';
            else if (w == wideUm)
                out += 'W';
            else if (w > 0)
                out += '?';
        }
        return out;
    }
    std::string lineDigits() const {
        std::string d;
        // Only digits are kept, since the tail can also hold characters that are not part of the
        // number.
        for (char c : test::splitRows(glyphs()).tail)
            if (c >= '0' && c <= '9') d += c;
        return d;
    }

    std::unique_ptr<GlyphSymbol> symbol_ = std::make_unique<GlyphSymbol>();
};

TEST_F(Pharmacode, LaetusBarsEqualZintPharma) {
    // The values stay within 3 to 131070, the range zint's PHARMA accepts; 1 and 2 are checked
    // against written bar sequences instead.
    for (const char* value : {"3", "4", "100", "1234", "65535", "131070"}) {
        SCOPED_TRACE(value);
        ASSERT_EQ(build(17, 0, value), 0);
        // With 1000 um as the module, bars of 1 and 3 mm and spaces of 2 mm become 1, 3 and 2
        // modules. The row closes with a space after its last bar, which trimLight keeps out of
        // the comparison.
        EXPECT_EQ(trimLight(test::moduleString(firstRow(), 1000, 17)), zintPharma(value));
    }
}

TEST_F(Pharmacode, LaetusBarSequences) {
    struct Row {
        const char* name;
        int variation;
        std::string data;
        std::string addOn;
        std::string bars;
        std::string line;  // digits of the human-readable line
    };
    // Counting places from 0 at the right, a narrow bar adds 2^i and a wide one 2 x 2^i. For 12,
    // WNW is 8 + 2 + 2. A leading zero adds no bar, since it does not change the number. With an
    // add-on, the bars of the second number follow those of the first: 3 is NN and 100 is WNNWNW,
    // while the text line shows the first number alone.
    const Row rows[] = {
        {"1234", 0, "1234", "", "NNWWNWNNWW", "1234"},
        {"3: two narrow", 0, "3", "", "NN", "3"},
        {"4", 0, "4", "", "NW", "4"},
        {"5", 0, "5", "", "WN", "5"},
        {"7: three narrow", 0, "7", "", "NNN", "7"},
        {"1: one narrow", 0, "1", "", "N", "1"},
        {"2: one wide", 0, "2", "", "W", "2"},
        {"16 wide bars", 0, "131070", "", std::string(16, 'W'), "131070"},
        {"leading zero", 0, "0123", "", "WWWWNN", "0123"},
        {"first number only", 0, "12 34", "", "WNW", "12"},
        {"trailing blank", 0, "12 ", "", "WNW", "12"},
        {"bar input 1101 is 28", 2, "1101", "", "WWNW", "28"},
        {"add-on 100 after 3", 0, "3", "100", "NNWNNWNW", "3"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ds.human = 1;
        ASSERT_EQ(build(17, r.variation, r.data, r.addOn), 0);
        EXPECT_EQ(bars(1000, 3000), r.bars);
        EXPECT_EQ(lineDigits(), r.line);
    }
    // No row above may prompt, not even "12 34", whose second number is left out of the bars.
    EXPECT_TRUE(messages().empty());
}

TEST_F(Pharmacode, LaetusMiniAndStandardWidths) {
    ASSERT_EQ(build(17, 1, "1234"), 0);
    EXPECT_EQ(bars(350, 1000), "NNWWNWNNWW");
    for (std::int32_t w : test::widthRuns(firstRow(), 17, 1))
        if (w < 0) {
            EXPECT_EQ(w, -650);
        }
    ASSERT_EQ(build(17, 0, "1234"), 0);
    const auto runs = test::widthRuns(firstRow(), 17, 0);
    for (std::int32_t w : runs)
        if (w < 0) {
            EXPECT_EQ(w, -2000);
        }
    EXPECT_LT(runs.back(), 0) << "every bar is followed by its space";
}

TEST_F(Pharmacode, StrongBackgroundWidensTheLastGap) {
    struct Row {
        int variation;
        std::vector<std::int32_t> runs;
    };
    const Row rows[] = {
        {0, {1000, -3000, 1000, -2000}},
        {1, {350, -1000, 350, -650}},
        {2, {1000, -990, 1000, -2000}},  // bar input "00" is the value 3
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.variation);
        ds.transpar_ent = 1;
        ds.cyan22 = 70;
        // Two narrow bars have a single gap between them, so the first space of the row is also
        // the last gap. Variation 2 takes bar input, hence "00" for the same two bars.
        ASSERT_EQ(build(17, r.variation, r.variation == 2 ? "00" : "3"), 0);
        EXPECT_EQ(test::widthRuns(firstRow(), 17, r.variation), r.runs);
    }
    // Two inks of 50 leave the gap at 2000 although they add up to more than the 70 of cyan that
    // changed it above, so the inks are not simply summed.
    ds.transpar_ent = 1;
    ds.cyan22 = 50;
    ds.magenta22 = 50;
    ASSERT_EQ(build(17, 0, "3"), 0);
    EXPECT_EQ(test::widthRuns(firstRow(), 17, 0), (std::vector<std::int32_t>{1000, -2000, 1000, -2000}));
}

TEST_F(Pharmacode, SickBits) {
    struct Row {
        std::string data;
        std::string addOn;
        std::string bars;
    };
    // SICK is plain binary with the highest bit first, wide for 1 and narrow for 0: 5 is 101, so
    // WNW. Without an add-on the first bar is the highest set bit; with an add-on of 4 the number
    // is padded to 0101, so NWNW.
    const Row rows[] = {
        {"5", "", "WNW"},
        {"4", "", "WNN"},
        {"8", "", "WNNN"},
        {"1", "", "W"},
        {"32767", "", std::string(15, 'W')},
        {"5", "4", "NWNW"},  // the add-on fixes the bar count
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.data + "/" + r.addOn);
        ds.human = 1;
        ASSERT_EQ(build(12, 0, r.data, r.addOn), 0);
        EXPECT_EQ(bars(1000, 3000), r.bars);
        EXPECT_EQ(std::string(ds.chMainCode), r.data) << "the text comes back";
        EXPECT_EQ(lineDigits(), r.data);
    }
}

TEST_F(Pharmacode, Refusals) {
    struct Row {
        const char* name;
        int code, variation;
        std::string data;
        std::string addOn;
        std::string message;
    };
    // The limits follow from the bar counts: 23 wide Laetus bars make 2 x (2^23 - 1) = 16777214,
    // and 15 SICK bits make 32767. SICK 9 is 1001 and needs four bars, so an add-on of 3 is
    // refused.
    const Row rows[] = {
        {"Laetus 0", 17, 0, "0", "", "Laetus takes a number from 1 to 16777214, not 0."},
        {"Laetus too large", 17, 0, "16777215", "",
         "Laetus takes a number from 1 to 16777214, not 16777215."},
        {"Laetus not a number", 17, 0, "12a", "", "Laetus takes digits only: \"a\" is not one."},
        {"Laetus bad add-on", 17, 0, "12", "x",
         "Laetus takes a number from 1 to 16777214 as its second code (after the '|'), not \"x\"."},
        {"bar input letters", 17, 2, "10a1", "", "Laetus takes digits only: \"a\" is not one."},
        {"SICK 0", 12, 0, "0", "", "SICK takes a number from 1 to 32767, not 0."},
        {"SICK 32768", 12, 0, "32768", "", "SICK takes a number from 1 to 32767, not 32768."},
        {"SICK too few bars", 12, 0, "9", "3", "The SICK code 9 needs more than 3 bars."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A fresh prompter per row, so that messages() holds only what this build showed.
        prompter_ = platform::ScriptedPrompter{};
        EXPECT_EQ(build(r.code, r.variation, r.data, r.addOn), 1);
        EXPECT_EQ(messages(), std::vector<std::string>{r.message});
        EXPECT_EQ(symbol_->cu_len, 0);

        // The encoder itself shows nothing: the refusal comes back in its result.
        prompter_ = platform::ScriptedPrompter{};
        setDesign(r.code, r.variation, r.data, r.addOn);
        const test::EncoderRun run = test::runEncoder(r.code == 17 ? onLaetus : onSick);
        EXPECT_EQ(run.status, 1);
        EXPECT_FALSE(run.result.built());
        EXPECT_EQ(run.told(), r.message + "\n");
        EXPECT_EQ(run.symbol->cu_len, 0) << "a refused build leaves no bars";
        EXPECT_TRUE(prompter_.shown().empty());
    }
}

TEST(PharmacodeHelpers, DecodeAndPower) {
    // From the right, 1101 adds 2 (wide), 2 (narrow), 8 (wide) and 16 (wide), which makes 28.
    EXPECT_EQ(pharmacodedecode("1101"), 28u);
    EXPECT_EQ(pharmacodedecode("0"), 1u);
    // Zeros in front count here, because each one is a narrow bar: "0" is 1, but "00" is 2 + 1 =
    // 3.
    EXPECT_EQ(pharmacodedecode("00"), 3u);
    EXPECT_EQ(power(2, 10), 1024);
    EXPECT_EQ(power(7, 0), 1);
    // A negative exponent gives 1, as 0 does, and not a fraction.
    EXPECT_EQ(power(7, -3), 1);
}

}  // namespace
}  // namespace ludmark
