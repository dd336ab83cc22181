// EAN-13, EAN-8, their add-ons and retail text rows, built through the
// dispatcher as the program builds them.  Bars are checked against zint's
// module grid (ISO/IEC 15420 as another implementation reads it) and by
// reading the rendered symbol back with zxing-cpp.
#include "symbology/linear/ean.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dispatch/dispatcher.h"
#include "platform/prompter.h"
#include "shell/text_buffer.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"
#include "symbology/core/encoders.h"
#include "symbology/core/glyph_string.h"
#include "symbology/linear/retail_layouts.h"
#include "tests/support/barcode_image.h"
#include "tests/support/design_fixture.h"
#include "tests/support/encoder_run.h"
#include "tests/support/glyph_reader.h"
#include "tests/support/zint_oracle.h"

namespace ludmark {
namespace {

// Ends each bar row. splitRows cuts the glyph string into bar rows and the text tail, and a symbol
// without a text row has this as its last glyph.
constexpr char kCR = 13;
// Module width handed to moduleString, in thousandths of a millimetre: 0.33 mm, the EAN module at
// 100 %.
constexpr std::int32_t kModule = 330;

using test::trimLight;

// zint's modules of one row, '1' dark and '0' light.
using test::zintModules;

// The symbol's modules split into the main symbol (first 95 / 67 modules
// from its first bar) and the add-on (from the first bar after those).
struct Parts {
    std::string main;
    std::string addOn;
};
// Light modules are trimmed first, so mainWidth counts from the first bar and not from the quiet
// zone. The remainder is trimmed again, which drops the gap before the add-on; two symbols with
// different gaps therefore still compare equal. With 95 + 7 + 20 modules the parts are 95 and 20
// long. A row no wider than mainWidth leaves addOn empty.
Parts splitModules(const std::string& modules, std::size_t mainWidth) {
    const std::string all = trimLight(modules);
    Parts p;
    p.main = all.substr(0, std::min(mainWidth, all.size()));
    if (all.size() > mainWidth) p.addOn = trimLight(all.substr(mainWidth));
    return p;
}

class EanTest : public test::PromptedDesignFixture {
   protected:
    // The symbol the tests build into, as the program builds a design.
    GlyphSymbol& symbol() { return *symbol_; }
    std::string glyphs() const { return std::string(symbol_->glyphs()); }

    // Both fields are written on each call, so a test that names no add-on passes an empty one
    // instead of inheriting that of an earlier build.
    static void setData(std::string_view data, std::string_view addOn = "") {
        test::setMainData(data);
        test::setAddOnData(addOn);
    }

    // Builds code/variation from data; expects success.
    test::GlyphRows build(std::int32_t code, std::int32_t variation, std::string_view data,
                          std::string_view addOn = "") {
        // Only the code, the variation and the typed data are set here. Other settings in ds, such
        // as Hei, human or flushBars, keep what the test gave them, so a test sets them before
        // calling build and after any reset.
        ds.code = code;
        ds.variation1 = variation;
        setData(data, addOn);
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        // A failed build therefore still returns its rows, and callers check the row count before
        // they index.
        EXPECT_EQ(LUDmark(symbol()), 0);
        return test::splitRows(glyphs());
    }

   private:
    // One symbol serves all builds of a test, so a refused build that follows a good one also
    // shows that the old bars are gone.
    std::unique_ptr<GlyphSymbol> symbol_ = std::make_unique<GlyphSymbol>();
};

TEST_F(EanTest, Ean13MatchesTheStandardAndZint) {
    const auto rows = build(0, 0, "400638133393");
    // Weights 1 and 3 in turn give 20 + 3 * 23 = 89 for the twelve digits, and 1 fills that up to
    // 90.
    EXPECT_EQ(std::string_view(ds.chMainCode3), "4006381333931");  // check digit 1
    // The tests read index 1 because it is a pure bar row with or without an add-on; with one, row
    // 0 also holds the add-on digits as text.
    ASSERT_GE(rows.rows.size(), 2u);
    // One glyph stands for one bar or space: 6 glyphs of left quiet zone, 59 elements (3 + 24 + 5
    // + 24 + 3) and 2 glyphs on the right make 67. This counts glyphs, not modules; the same row
    // is 11 + 95 + 7 = 113 modules wide.
    EXPECT_EQ(rows.rows[1].size(), 67u);
    // ISO/IEC 15420 pattern of 4006381333931 (leading 4: sets A B A A B B).
    const std::string iso =
        "10100011010100111010111101111010001001011001101010100001010000101000010111010010000101100110101";
    const std::string ours = trimLight(test::moduleString(rows.rows[1], kModule, 0));
    EXPECT_EQ(ours, iso);
    EXPECT_EQ(ours, zintModules(BARCODE_EANX, "400638133393"));
    // Eleven light modules before the first bar, seven after the last.
    const std::string full = test::moduleString(rows.rows[1], kModule, 0);
    EXPECT_EQ(full.find('1'), 11u);
    EXPECT_EQ(full.size() - 1 - full.rfind('1'), 7u);
}

TEST_F(EanTest, RenderedEan13ReadsBack) {
    const auto rows = build(0, 0, "400638133393");
    const auto img = test::renderRuns(test::widthRuns(rows.rows[1], 0));
    const auto got = test::decode(img, ZXing::BarcodeFormat::EAN13);
    ASSERT_TRUE(got.ok) << got.error;
    EXPECT_EQ(got.text, "4006381333931");
    EXPECT_EQ(got.format, "EAN-13");
}

TEST_F(EanTest, LeadingZeroAndOtherNumbersAgainstZint) {
    struct Case {
        std::string_view data;
        std::string_view full;  // with the check digit, as a scanner reads it
    };
    // The first digit has no bars of its own: it selects the mix of sets A and B for the next six,
    // so these numbers start with 0, 5, 9 and 1. The first two have weighted sums of 110 and 90,
    // where the check digit must come out as 0 and not 10.
    const Case cases[] = {
        {"012345678905", "0123456789050"}, {"501234567890", "5012345678900"},
        {"978030640615", "9780306406157"}, {"123456789012", "1234567890128"},
        {"999999999999", "9999999999994"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.data));
        // ds is shared by all cases. Without the reset, values left by one build, such as
        // chMainCode3, could pass for results of the next.
        resetDesignStateToStartValues();
        const auto rows = build(0, 0, c.data);
        ASSERT_GE(rows.rows.size(), 2u);
        EXPECT_EQ(std::string_view(ds.chMainCode3), c.full);
        EXPECT_EQ(trimLight(test::moduleString(rows.rows[1], kModule, 0)), zintModules(BARCODE_EANX, c.data));
        const auto got =
            test::decode(test::renderRuns(test::widthRuns(rows.rows[1], 0)), ZXing::BarcodeFormat::EAN13);
        EXPECT_EQ(got.text, c.full) << got.error;
    }
}

// A thirteenth digit is the check digit as typed: the right one builds the
// symbol made without it, a wrong one is refused with the right one named.
TEST_F(EanTest, AThirteenthDigitIsTheTypedCheckDigit) {
    // Kept as a copy, since the next build overwrites the symbol. The at() call throws on a
    // missing row instead of reading past the end.
    const std::string withoutIt = build(0, 0, "501234567890").rows.at(1);
    EXPECT_EQ(build(0, 0, "5012345678900").rows.at(1), withoutIt);
    EXPECT_EQ(std::string_view(ds.chMainCode3), "5012345678900");
    EXPECT_TRUE(messages().empty());

    // build() expects success, so a refusal is set up by hand and LUDmark is called directly. The
    // weighted sum of 501234567890 is 90, which makes 0 the right check digit and the typed 9 a
    // wrong one.
    ds.code = 0;
    ds.variation1 = 0;
    setData("5012345678909", "");
    EXPECT_EQ(LUDmark(symbol()), 1);
    // The symbol held the good bars of the two builds above, so a length of 0 means they were
    // cleared and not merely left unchanged.
    EXPECT_EQ(symbol().cu_len, 0);
    EXPECT_EQ(messages(), std::vector<std::string>{
                              "The check digit of the EAN 13 code 5012345678909 is wrong: it should be 0."});
}

TEST_F(EanTest, TooFewDigitsAreRefusedWithTheLengthMessage) {
    ds.code = 0;
    setData("12345");
    EXPECT_EQ(LUDmark(symbol()), 1);
    EXPECT_EQ(symbol().cu_len, 0);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], "EAN 13 takes 12 digits, or 13 with the check digit, not 5.");
}

// The data has twelve characters, so its length is acceptable and only the letter can be the
// reason for the refusal.
TEST_F(EanTest, LettersAreRefusedNotSkipped) {
    ds.code = 0;
    setData("50123456789A");
    EXPECT_EQ(LUDmark(symbol()), 1);
    EXPECT_EQ(symbol().cu_len, 0);
    EXPECT_EQ(messages().size(), 1u);
}

// The EAN/UPC encoders and those built on EAN-13 refuse into the result and
// show nothing themselves: the build shows the message once, and the symbol
// stays empty.
TEST_F(EanTest, RefusalsComeBackInTheResultAndLeaveTheSymbolEmpty) {
    using C = CodeType;
    struct Case {
        const char* name;
        test::Encoder encoder;
        std::int32_t code, variation;
        std::string_view data, addOn;
        std::string message;
    };
    // Each row has a single thing wrong with it. In the UPC-E row 0 12345 67890 the manufacturer
    // number ends in 5, so just the last rule of the message could apply, and item number 67890 is
    // not within 00005 to 00009.
    const Case cases[] = {
        {"EAN-13 letter", EAN13, C::kEan13, 0, "50123456789A", "",
         "EAN 13 takes digits only: \"A\" is not one."},
        {"EAN-13 add-on letter", EAN13, C::kEan13, 0, "501234567890", "1A",
         "EAN 13 add-ons take digits only: \"A\" is not one."},
        {"EAN-8 letter", EAN8, C::kEan8, 0, "96385A7", "", "EAN 8 takes digits only: \"A\" is not one."},
        {"UPC-A short", UPCA, C::kUpcA, 0, "0123456789", "",
         "UPC-a takes 11 digits, or 12 with the check digit, not 10."},
        {"NDC letter", UPCA, C::kUpcA, UpcAVariation::kNdc532, "012345678A", "",
         "NDC UPC takes digits only: \"A\" is not one."},
        {"UPC-A add-on letter", UPCA, C::kUpcA, 0, "01234567890", "12A45",
         "UPC-a add-ons take digits only: \"A\" is not one."},
        {"UPC-E letter", UPCE, C::kUpcE, 0, "0421000052A", "", "UPC-e takes digits only: \"A\" is not one."},
        {"UPC-E not suppressible", UPCE, C::kUpcE, 0, "01234567890", "",
         "Not a valid UPC-e: 0 12345 67890 cannot be zero-suppressed: the manufacturer number must end in "
         "000, 100 or 200 with the item number starting 00, in 00 with 000, or in 0 with 0000, or the item "
         "number must be 00005 to 00009."},
        {"ISBN letter", ISBN, C::kBook, 0, "03064061A", "", "ISBN takes digits only: \"A\" is not one."},
        {"ISMN letter", ISBN, C::kBook, BookVariation::kIsmn, "97901234567A", "",
         "ISMN takes digits only: \"A\" is not one."},
        {"ISSN letter", ISSN, C::kIssn, 0, "031A456", "", "ISSN takes digits only: \"A\" is not one."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetDesignStateToStartValues();
        // Clears the messages of the previous case; the checks below need none after the direct
        // call and exactly one after the build.
        prompter_ = {};
        ds.code = c.code;
        ds.variation1 = c.variation;
        setData(c.data, c.addOn);
        // Called without the dispatcher, the encoder has to hand its refusal back in the result.
        // The prompter must stay empty here, or the build would show the same message twice.
        const test::EncoderRun run = test::runEncoder(c.encoder);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.told(), c.message + "\n");
        EXPECT_EQ(run.symbol->cu_len, 0);
        EXPECT_TRUE(messages().empty());

        // Through the build, into a symbol of the caller's: shown once.
        setData(c.data, c.addOn);
        auto symbol = std::make_unique<GlyphSymbol>();
        EXPECT_EQ(LUDmark(*symbol), 1);
        EXPECT_EQ(symbol->cu_len, 0);
        // The shown message lacks the newline that told() puts after each one. Comparing the whole
        // vector checks the wording and the count together.
        EXPECT_EQ(messages(), std::vector<std::string>{c.message});
    }
}

TEST_F(EanTest, Ean8MatchesZintAndReadsBack) {
    struct Case {
        std::int32_t code, variation;
        std::string_view data, zintData, full;
    };
    // In the second row five digits become 0012345, whose weighted sum 3 + 2 + 9 + 4 + 15 = 33
    // gives check digit 7. Code 16 must draw the same bars as code 3 for the same number.
    const Case cases[] = {
        {3, 0, "9638507", "9638507", "96385074"},
        {3, 1, "12345", "0012345", "00123457"},    // "WHS 6": two zeros in front
        {3, 2, "2345678", "2345678", "23456785"},  // "Wickes 8": wider quiet zones, same bars
        {16, 0, "9638507", "9638507", "96385074"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.data) + " code " + std::to_string(c.code) + "/" +
                     std::to_string(c.variation));
        resetDesignStateToStartValues();
        const auto rows = build(c.code, c.variation, c.data);
        ASSERT_GE(rows.rows.size(), 2u);
        EXPECT_EQ(std::string_view(ds.chMainCode3), c.full);
        const std::string ours = trimLight(test::moduleString(rows.rows[1], kModule, c.code));
        // Modules this time: 3 + 28 + 5 + 28 + 3. That an EAN-13 row has 67 glyphs is a
        // coincidence.
        EXPECT_EQ(ours.size(), 67u);
        EXPECT_EQ(ours, zintModules(BARCODE_EANX, c.zintData));
        const auto got =
            test::decode(test::renderRuns(test::widthRuns(rows.rows[1], c.code)), ZXing::BarcodeFormat::EAN8);
        EXPECT_EQ(got.text, c.full) << got.error;
    }
}

// The 67 modules of an EAN-8 are 43 bars and spaces at one glyph each; with two glyphs of quiet
// zone on either side the row has 47. The other two forms have six glyphs more around the same 43
// elements.
TEST_F(EanTest, Ean8RowLengths) {
    EXPECT_EQ(build(3, 0, "9638507").rows[0].size(), 47u);
    resetDesignStateToStartValues();
    EXPECT_EQ(build(3, 2, "2345678").rows[0].size(), 53u);
    resetDesignStateToStartValues();
    EXPECT_EQ(build(16, 0, "9638507").rows[0].size(), 53u);
}

// Variation 1 fills five digits up with zeros in front. Variation 2 does not fill up, so three
// digits are refused with the count as typed.
TEST_F(EanTest, ShortRetailEan8IsRefused) {
    ds.code = 3;
    ds.variation1 = 2;
    setData("234");
    EXPECT_EQ(LUDmark(symbol()), 1);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], "EAN 8 takes 7 digits, or 8 with the check digit, not 3.");
}

TEST_F(EanTest, AddOnsMatchZint) {
    for (std::string_view addOn : {"12", "53", "99", "00", "12345", "90000", "54321"}) {
        SCOPED_TRACE(std::string(addOn));
        resetDesignStateToStartValues();
        const auto rows = build(0, 0, "400638133393", addOn);
        ASSERT_GE(rows.rows.size(), 3u);
        // Row 1 carries the add-on digits as text; the bars start in row 2.
        EXPECT_EQ(rows.rows[0].size(), addOn.size() == 2 ? 76u : 85u);
        // A two-digit add-on has 3 + 4 + 2 + 4 = 13 bars and spaces, one of five digits 3 + 5 * 4
        // + 4 * 2 = 31. Both rows grow by three glyphs more than that, to 16 and 34.
        EXPECT_EQ(rows.rows[1].size(), 67u + (addOn.size() == 2 ? 16u : 34u));
        const auto ours = splitModules(test::moduleString(rows.rows[1], kModule, 0), 95);
        const auto ref = splitModules(zintModules(BARCODE_EANX, "400638133393+" + std::string(addOn)), 95);
        EXPECT_EQ(ours.main, ref.main);
        EXPECT_EQ(ours.addOn, ref.addOn);
        // Two missing add-ons would compare equal above, so the bars must also be shown to exist.
        EXPECT_FALSE(ours.addOn.empty());
    }
}

TEST_F(EanTest, AddOnParity) {
    // Set A digits start with a light module and have an odd count of dark
    // modules; set B an even count (ISO/IEC 15420).
    auto sets = [](const std::string& addOnModules, std::size_t digits) {
        std::string out;
        for (std::size_t k = 0; k < digits; ++k) {
            // The add-on opens with a guard of 4 modules, and each digit of 7 modules is followed
            // by a separator of 2. Digit k therefore starts at 4 + 9 * k; the fifth covers modules
            // 40 to 46, the last of the 47.
            const std::string d = addOnModules.substr(4 + 9 * k, 7);
            out += (std::count(d.begin(), d.end(), '1') % 2 == 1) ? 'A' : 'B';
        }
        return out;
    };
    struct Case {
        std::string_view addOn, sets;
    };
    // Two digits take their sets from the value modulo 4: 00 gives 0 and AA, 53 gives 1 and AB, 99
    // gives 3 and BB. For five digits it is 3 * (1 + 3 + 5) + 9 * (2 + 4) = 81, whose last digit 1
    // selects BABAA.
    const Case cases[] = {{"00", "AA"}, {"53", "AB"}, {"99", "BB"}, {"12345", "BABAA"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.addOn));
        resetDesignStateToStartValues();
        const auto rows = build(0, 0, "400638133393", c.addOn);
        const auto parts = splitModules(test::moduleString(rows.rows[1], kModule, 0), 95);
        EXPECT_EQ(sets(parts.addOn, c.addOn.size()), c.sets);
    }
}

TEST_F(EanTest, AddOnReadsBack) {
    const auto rows = build(0, 0, "501234567890", "12345");
    const auto img = test::renderRuns(test::widthRuns(rows.rows[1], 0));
    test::DecodeOptions opt;
    opt.eanAddOn = true;
    const auto got = test::decode(img, ZXing::BarcodeFormat::EAN13, opt);
    ASSERT_TRUE(got.ok) << got.error;
    EXPECT_EQ(got.text.substr(0, 13), "5012345678900");
    // The search starts behind the thirteen digits because the main number 5012345678900 contains
    // 12345 itself; from the start it would succeed without an add-on.
    EXPECT_NE(got.text.find("12345", 13), std::string::npos) << got.text;
}

// An add-on is 2 or 5 digits: one of another length was once left out of
// the symbol without a word; it is refused, and nothing is built.
TEST_F(EanTest, AnAddOnOfAnotherLengthIsRefused) {
    struct Row {
        std::int32_t code, variation;
        std::string_view data;
    };
    const Row types[] = {
        {CodeType::kEan13, 0, "501234567890"},
        {CodeType::kUpcA, 0, "01234567890"},
        {CodeType::kBook, BookVariation::kIsbn13, "978030640615"},
        {CodeType::kUpcE, 0, "01200000345"},
        {CodeType::kIssn, 0, "1079623"},
    };
    for (const Row& t : types) {
        for (const std::string_view addOn : {"1", "123", "1234", "123456"}) {
            SCOPED_TRACE(std::to_string(t.code) + " " + std::string(addOn));
            resetDesignStateToStartValues();
            prompter_ = platform::ScriptedPrompter{};
            ds.code = t.code;
            ds.variation1 = t.variation;
            setData(t.data, addOn);
            EXPECT_EQ(LUDmark(symbol()), 1);
            EXPECT_EQ(symbol().cu_len, 0);
            // The wording is the same for all five types, with the singular for one character.
            EXPECT_EQ(messages(),
                      std::vector<std::string>{"The add-on takes 2 or 5 digits, not \"" + std::string(addOn) +
                                               "\" (" + std::to_string(addOn.size()) +
                                               (addOn.size() == 1 ? " character)." : " characters).")});
        }
        // A character that is no digit is named before any count, whatever
        // the length (the bytes of U+2060 are no three characters).
        for (const std::string_view addOn : {"ABC", "1\u20602", "\ufeff12", "1\u2060"}) {
            SCOPED_TRACE(std::to_string(t.code) + " " + std::string(addOn));
            resetDesignStateToStartValues();
            prompter_ = platform::ScriptedPrompter{};
            ds.code = t.code;
            ds.variation1 = t.variation;
            setData(t.data, addOn);
            EXPECT_EQ(LUDmark(symbol()), 1);
            EXPECT_EQ(symbol().cu_len, 0);
            ASSERT_EQ(messages().size(), 1u);
            // The type's name is taken from the message itself, so the name is not checked here,
            // only what follows it. If the phrase is absent, find returns npos, name becomes the
            // whole message and the comparison below fails.
            const std::string name =
                messages()[0].substr(0, messages()[0].find(" add-ons take digits only: "));
            // The expected character is chosen by the first byte of the add-on, and both entries
            // that start with 1 expect the word joiner. A new entry that starts with 1 but has
            // another wrong character needs its own branch.
            EXPECT_EQ(messages()[0],
                      name + " add-ons take digits only: " +
                          (addOn[0] == 'A'   ? std::string("\"A\"")
                           : addOn[0] == '1' ? std::string("\"\\u{2060}\" (word joiner)")
                                             : std::string("\"\\u{FEFF}\" (zero width no-break space)")) +
                          " is not one.");
        }
        // 2 and 5 digits build, with the add-on's bars.
        resetDesignStateToStartValues();
        // Measured per type, because the main symbols differ in length. A two-digit add-on alone
        // has 13 bars and spaces, so a row that carries one must be more than ten glyphs longer.
        const std::size_t plain = build(t.code, t.variation, t.data).rows.at(1).size();
        for (const std::string_view addOn : {"12", "12345"}) {
            resetDesignStateToStartValues();
            const auto rows = build(t.code, t.variation, t.data, addOn);
            ASSERT_GE(rows.rows.size(), 2u);
            EXPECT_GT(rows.rows[1].size(), plain + 10);
        }
    }
}

TEST_F(EanTest, FullHeightAddOnFormsRepeatTheWholeRow) {
    ds.Hei = 10;
    const auto rows = build(0, 255, "501234567890", "12345");
    ASSERT_GE(rows.rows.size(), 2u);
    for (const auto& r : rows.rows) {
        // 67 glyphs of EAN-13 and 34 of the five-digit add-on. In the ordinary form row 0 would
        // differ, with 85 glyphs and the digits among them.
        EXPECT_EQ(r.size(), 101u);
        EXPECT_EQ(r.find_first_of("0123456789"), std::string::npos);
    }
}

// Plus and PIP show their add-on text as the header line, never as add-on
// bars; MC reads no add-on at all, so one typed for it is refused rather than
// left out of the symbol unseen.
TEST_F(EanTest, RetailTypesNeverCarryAnAddOn) {
    for (std::int32_t code : {26, 27}) {
        SCOPED_TRACE(code);
        resetDesignStateToStartValues();
        const auto rows = build(code, 0, "501234567890", "12");
        ASSERT_FALSE(rows.rows.empty());
        // 67 glyphs is the bare EAN-13 row; add-on bars would make it 83, and add-on digits set
        // beside the first row 76.
        EXPECT_EQ(rows.rows[0].size(), 67u);
    }
    resetDesignStateToStartValues();
    ds.code = 25;
    ds.variation1 = 0;
    setData("501234567890", "12");
    EXPECT_EQ(LUDmark(symbol()), 1);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0],
              "MC takes no add-on or option text, so \"12\" would be lost; a '|' of the data is "
              "written \\|.");
    resetDesignStateToStartValues();
    // The same number without the add-on builds, so the refusal above is due to the add-on alone.
    const auto rows = build(25, 0, "501234567890");
    ASSERT_FALSE(rows.rows.empty());
    EXPECT_EQ(rows.rows[0].size(), 67u);
}

TEST_F(EanTest, RowsAlwaysPassTheBarHeight) {
    // One row is 3.527 mm at 100 %: 26.26 mm needs eight rows, two at least.
    struct Case {
        double hei;
        std::size_t rows;
    };
    // The counts are the whole rows that fit into the height plus one, and at least two. 26.26 /
    // 3.527 is 7.4, which gives 8; 7.054 is exactly two rows and still gets a third, so the bars
    // pass the height and never just meet it.
    const Case cases[] = {{26.26, 8}, {1.0, 2}, {7.054, 3}, {3.527 * 4, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hei);
        resetDesignStateToStartValues();
        ds.Hei = c.hei;
        ds.human = 0;
        const auto rows = build(0, 0, "501234567890");
        EXPECT_EQ(rows.rows.size(), c.rows);
        EXPECT_TRUE(rows.tail.empty());
    }
}

TEST_F(EanTest, ThreeModuleBarsFollowTheBarWidthStep) {
    build(0, 0, "400638133393");
    // The number has three-module bars, for instance in its second 0, which is drawn in set B as
    // 0100111. With the start values such a bar is glyph 254.
    EXPECT_NE(glyphs().find(char(254)), std::string::npos);
    resetDesignStateToStartValues();
    ds.BW = 2;
    build(0, 0, "400638133393");
    const std::string g = glyphs();
    EXPECT_EQ(g.find(char(254)), std::string::npos);
    // The absence of 254 would also hold for a symbol without bars, so the glyph that replaces it
    // has to be found too.
    EXPECT_NE(g.find(char(204)), std::string::npos);
}

// ---- human-readable rows ----

std::string semis(int n) {
    return std::string(static_cast<std::size_t>(n), ';');
}
// In the EAN-8 rows this takes the place of the '>' and '<' marks when non_light is 0.
const std::string kSpaceChar = "?:;";

TEST_F(EanTest, RetailTextRows) {
    struct Case {
        const char* name;
        std::int32_t code, variation;
        std::string_view data, addOn;
        std::int32_t stripExtra, nonLight;
        std::string text;
    };
    // The second digit set lies 126 above ASCII, so '6' (54) becomes 180. The leading 9 of
    // 96385074 is left out, as MS 7B prints only the other seven digits, split four and three.
    const std::string second = [] {  // digits 6385 074 in the second digit set
        std::string s;
        for (char c : std::string("6385074")) s += static_cast<char>(c + 126);
        return s;
    }();
    // Some forms print other digits than those typed. Debenhams drops the 501 of 5012345678900,
    // Peacocks puts 4850 before the eight digits and appends check digit 1, and WHS 6 leaves out
    // the two zeros it filled in. An add-on puts "?=?=" where the '<' mark would stand.
    const Case cases[] = {
        {"EAN-13", 0, 0, "501234567890", "", 0, 1,
         "5" + semis(7) + "012345" + semis(5) + "678900" + semis(3) + "<"},
        {"EAN-13 condensed", 0, 0, "501234567890", "", 1, 1, "5012345678900<"},
        {"EAN-13 tracking, no mark", 0, 0, "501234567890", "", 2, 0, "5012345678900"},
        {"Debenhams", 0, 3, "501234567890", "", 0, 1,
         "2" + semis(5) + "3456" + semis(5) + "789" + semis(5) + "00"},
        {"Peacocks EAN 13", 0, 12, "12345678", "", 0, 1,
         semis(7) + "485012" + semis(5) + "3456781" + semis(3)},
        {"Philip Morris 13", 0, 13, "501234567890", "", 0, 1,
         semis(16) + "==" + semis(4) + "5012345" + semis(9) + "===" + semis(2) + "678900" + semis(3)},
        {"MotherCare", 25, 0, "501234567890", "", 0, 1,
         semis(7) + "501234" + semis(5) + "5678900" + semis(3)},
        {"EAN-13 with add-on", 0, 0, "501234567890", "12", 0, 1,
         "5" + semis(7) + "012345" + semis(5) + "678900" + semis(3) + "?=?="},
        {"Zerana 13", 0, 2, "501234567890", "", 0, 1,
         kSpaceChar + semis(4) + "5" + semis(6) + "012345" + semis(4) + ";" + "678900" + semis(3) + "<"},
        {"Zerana 13 condensed", 0, 2, "501234567890", "", 1, 0,
         kSpaceChar + semis(4) + "5" + "01;23;45" + ";" + "6;78;90;0"},
        {"EAN-8", 3, 0, "9638507", "", 0, 1, ">" + semis(4) + "9638" + semis(4) + "5074" + semis(3) + "<"},
        {"EAN-8 without marks", 3, 0, "9638507", "", 0, 0,
         kSpaceChar + semis(4) + "9638" + semis(4) + "5074" + semis(3) + kSpaceChar},
        {"WHS 6", 3, 1, "12345", "", 0, 1,
         ">" + semis(3) + kSpaceChar + semis(3) + "12" + "3457" + semis(3) + "<"},
        {"ASDA 8", 3, 4, "9638507", "AB", 0, 1, "A" + semis(3) + "9638" + semis(4) + "5074" + semis(3) + "B"},
        {"Woolworth 8", 3, 3, "9638507", "", 0, 1,
         "W" + semis(3) + "9638" + semis(4) + "5074" + semis(3) + "W"},
        {"MS 7A", 16, 0, "9638507", "", 0, 1,
         "`" + semis(2) + semis(2) + semis(4) + "6385" + semis(5) + "074" + semis(3) + semis(5) + semis(3) +
             "_"},
        {"MS 7B", 16, 1, "9638507", "", 0, 1,
         "M" + semis(2) + semis(4) + second.substr(0, 4) + semis(5) + second.substr(4) + semis(3) + semis(5) +
             semis(2) + "S"},
        {"MS 8A", 16, 5, "9638507", "", 0, 1,
         "`" + semis(2) + semis(2) + semis(3) + "9638" + semis(4) + "5074" + semis(3) + ";" + semis(2) + "_"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetDesignStateToStartValues();
        // Set after the reset, which would undo them; build leaves both fields alone.
        ds.strip_extra = c.stripExtra;
        ds.non_light = c.nonLight;
        const auto rows = build(c.code, c.variation, c.data, c.addOn);
        EXPECT_EQ(rows.tail, c.text);
    }
}

TEST_F(EanTest, ExtraGuardRowCarriesTheAddOnBars) {
    const auto rows = build(0, 2, "501234567890", "12345");
    ASSERT_GE(rows.rows.size(), 4u);
    EXPECT_EQ(rows.tail, "5" + semis(8) + "012345" + semis(4) + "678900" + semis(3) + "?=");
    const std::string bars = test::moduleString(rows.rows[1], kModule, 0);
    const std::string guards = test::moduleString(rows.rows.back(), kModule, 0);
    // Quiet zone 11, symbol 95, gap 7, then the 47 modules of the add-on.
    ASSERT_EQ(guards.size(), 11u + 95u + 7u + 47u);
    // The row is not trimmed here, so positions count from the left quiet zone and the add-on
    // starts at 11 + 95 + 7 = 113. The guard row has to repeat its bars exactly as the bar rows
    // have them.
    EXPECT_EQ(guards.substr(113), bars.substr(113, 47));
    EXPECT_EQ(guards.substr(11, 3), "101");
}

TEST_F(EanTest, NoTextRowWithoutHumanReadable) {
    for (std::int32_t human : {0, 4}) {
        SCOPED_TRACE(human);
        resetDesignStateToStartValues();
        ds.human = human;
        build(0, 0, "501234567890");
        const std::string g = glyphs();
        // back() on an empty string is undefined, so the test stops here if nothing was built.
        ASSERT_FALSE(g.empty());
        EXPECT_EQ(g.back(), kCR);
    }
}

TEST_F(EanTest, LongGuardMarksReplaceOnlyGuardBars) {
    auto marks = [](const std::string& row) {
        std::vector<std::size_t> at;
        for (std::size_t i = 0; i < row.size(); ++i)
            if (static_cast<unsigned char>(row[i]) == 238) at.push_back(i);
        return at;
    };
    // The elements follow six glyphs of quiet zone, so the symbol runs from 6 to 64: left guard
    // bars at 6 and 8, centre at 34 and 36, right at 62 and 64. In the EAN-8 row below it starts
    // at 2 and ends at 44.
    const std::vector<std::size_t> six = {6, 8, 34, 36, 62, 64};
    auto rows = build(0, 0, "501234567890");
    const std::string last = rows.rows.back();
    EXPECT_EQ(marks(last), six);
    // The marked row keeps its width and pattern.
    EXPECT_EQ(test::moduleString(last, kModule, 0), test::moduleString(rows.rows[1], kModule, 0));
    EXPECT_TRUE(marks(rows.rows[1]).empty());

    resetDesignStateToStartValues();
    ds.flushBars = 0;
    rows = build(0, 0, "501234567890");
    EXPECT_TRUE(marks(rows.rows.back()).empty());

    resetDesignStateToStartValues();
    ds.flushBars = 0;
    rows = build(0, 0, "501234567890", "12");
    EXPECT_EQ(marks(rows.rows.back()), six);  // an add-on marks the guards anyway

    resetDesignStateToStartValues();
    rows = build(3, 0, "9638507");
    EXPECT_EQ(marks(rows.rows.back()), (std::vector<std::size_t>{2, 4, 22, 24, 42, 44}));
}

TEST_F(EanTest, ExtraGuardRowHasBarsOnlyAtTheGuards) {
    const auto rows = build(0, 2, "501234567890");
    ASSERT_GE(rows.rows.size(), 3u);
    const std::string bars = test::moduleString(rows.rows[1], kModule, 0);
    const std::string guards = test::moduleString(rows.rows.back(), kModule, 0);
    ASSERT_GE(bars.size(), 11u + 95u);
    // Same left quiet zone; the row ends with the right guard.
    std::string expected(11 + 95, '0');
    // Only the outer guards stay dark. The centre guard bars, at modules 46 and 48, are light in
    // this row, and the comparison of the full string also shows that no quiet zone follows the
    // right guard.
    for (std::size_t m : {0u, 2u, 92u, 94u}) expected[11 + m] = '1';
    EXPECT_EQ(guards, expected);
}

// UPC-A is the EAN-13 row of "0" and the eleven digits; its layout is built
// here directly from such a row, as the UPC-A encoder leaves it.
test::GlyphRows upcaRows(std::int32_t variation, std::string_view eanDigits) {
    ds.code = 10;
    ds.variation1 = variation;
    test::setMainData(eanDigits);
    // Both add-on lengths are zeroed because this path skips setData, and an add-on left in ds
    // would change the rows.
    ds.len2 = ds.len22 = 0;
    const auto run = test::runEncoder([](GlyphWriter& out, BuildResult&) {
        // The bars are written before the text, as Humans22 adds its row after them. The 3527
        // corresponds to the 3.527 mm of one row at 100 %.
        EAN(out);
        out.Vector2(3527);
        Humans22(out);
        return 0;
    });
    return test::splitRows(run.glyphs());
}

TEST_F(EanTest, UpcaTextRows) {
    struct Case {
        const char* name;
        std::int32_t variation;
        std::string_view digits;
        std::string text;
    };
    // The first 0 belongs to the EAN-13 form and is not printed. In 031234567890 the 3 and the
    // check digit 6 stand outside, and the ten digits between them are grouped by variation:
    // 12345-678-90, 1234-5678-90 or 12345-67890.
    const Case cases[] = {
        {"UPC-A", 0, "001234567890",
         "0" + semis(8) + kSpaceChar + "12345" + semis(4) + "67890" + kSpaceChar + semis(3) + "5"},
        {"NDC 5-3-2", 3, "031234567890",
         "3" + semis(5) + kSpaceChar + "12345-" + "678-90" + kSpaceChar + "6"},
        {"NDC 4-4-2", 4, "031234567890",
         "3" + semis(5) + kSpaceChar + "1234-5" + "678-90" + kSpaceChar + "6"},
        {"NDC 5-5", 5, "031234567890",
         "3" + semis(6) + kSpaceChar + "12345-" + "67890" + kSpaceChar + semis(3) + "6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetDesignStateToStartValues();
        const auto rows = upcaRows(c.variation, c.digits);
        EXPECT_EQ(rows.tail, c.text);
    }
}

TEST_F(EanTest, UpcaGuardRowHoldsGuardsAndOuterDigitsWhateverFlushBars) {
    for (std::int32_t flush : {0, 1}) {
        SCOPED_TRACE(flush);
        resetDesignStateToStartValues();
        ds.flushBars = flush;
        const auto rows = upcaRows(0, "001234567890");
        ASSERT_GE(rows.rows.size(), 3u);
        const std::string bars = test::moduleString(rows.rows[1], kModule, 10);
        const std::string guards = test::moduleString(rows.rows.back(), kModule, 10);
        std::string expected(11 + 95, '0');
        // Copies the modules from..to, both included, out of the bar row; the 11 skips the quiet
        // zone. Modules 3 to 9 are the first drawn digit, 85 to 91 the check digit and 92 to 94
        // the right guard, while the centre guard stays light.
        auto keep = [&](std::size_t from, std::size_t to) {
            for (std::size_t m = from; m <= to; ++m) expected[11 + m] = bars[11 + m];
        };
        keep(0, 9);    // left guard and the number system digit
        keep(85, 94);  // the check digit and the right guard
        EXPECT_EQ(guards, expected);
        // The bar rows read as the UPC-A of 012345678905.
        const auto got =
            test::decode(test::renderRuns(test::widthRuns(rows.rows[1], 10)), ZXing::BarcodeFormat::UPCA);
        // Drawn as an EAN-13 with a leading 0, the symbol is reported in the UPC-A format with
        // twelve digits and without that 0.
        EXPECT_EQ(got.text, "012345678905") << got.error;
    }
}

// A UPC-E bar row as its encoder lays it out: guards at 2-4 and 29-34.
std::string upceBarRow() {
    std::string row = "?=";
    row += char(190);
    row += ';';
    row += char(190);
    // Glyphs 5 to 28, four elements for each of the six digits. They are filled alike, as the test
    // looks only at the guards; the ';' after them is the light start of the right guard.
    row += std::string(24, ';');
    row += ";";
    row += char(190);
    row += ';';
    row += char(190);
    row += ';';
    row += char(190);
    row += "?=";
    row += kCR;
    return row;
}

TEST_F(EanTest, UpceTextRowAndGuards) {
    ds.code = 11;
    copyText(ds.chMainCode, "04252614");
    ds.len1 = 8;
    const auto run = test::runEncoder([](GlyphWriter& out, BuildResult&) {
        // The row has to be in the symbol before Humans4 runs, because Humans4 changes the guard
        // bars of the row already written, from glyph 190 to 238, and then adds the text.
        out.append(upceBarRow());
        Humans4(out);
        return 0;
    });
    const auto rows = test::splitRows(run.glyphs());
    ASSERT_EQ(rows.rows.size(), 1u);
    for (std::size_t at : {2u, 4u, 30u, 32u, 34u})
        EXPECT_EQ(static_cast<unsigned char>(rows.rows[0][at]), 238) << at;
    // 04252614 is printed as number system 0, the six digits 425261 and check digit 4.
    EXPECT_EQ(rows.tail, "0" + semis(4) + "425261" + semis(6) + "4");
}

}  // namespace
}  // namespace ludmark
