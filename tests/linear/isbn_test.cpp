// ISBN, ISMN and ISSN: the EAN-13 number formed from the identifier, read
// back with zxing-cpp, and the header line above the bars with its check
// character and hyphens.  Check characters are those of ISO 2108 (ISBN-10,
// mod 11), ISO 3297 (ISSN, mod 11) and the EAN mod 10; the hyphen positions
// follow the range table the program carries.
#include "symbology/linear/isbn.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dispatch/dispatcher.h"
#include "platform/prompter.h"
#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "symbology/core/glyph_string.h"
#include "tests/support/barcode_image.h"
#include "tests/support/design_fixture.h"
#include "tests/support/glyph_reader.h"

namespace ludmark {
namespace {

class IsbnTest : public test::PromptedDesignFixture {
   protected:
    // The symbol the tests build into, as the program builds a design.
    GlyphSymbol& symbol() { return *symbol_; }
    std::string glyphs() const { return std::string(symbol_->glyphs()); }

    // digits: the data as the field reader leaves it (separators dropped);
    // typed: the text as typed (separators kept).
    static void setData(std::string_view digits, std::string_view typed, std::string_view addOn = "") {
        copyText(ds.chMainCode, digits);
        copyText(ds.chMainCode2, typed);
        ds.len1 = static_cast<std::int64_t>(digits.size());
        ds.len11 = static_cast<std::int64_t>(typed.size());
        test::setAddOnData(addOn);
    }

    test::GlyphRows build(std::int32_t code, std::int32_t variation, std::string_view digits,
                          std::string_view typed = {}, std::string_view addOn = "") {
        ds.code = code;
        ds.variation1 = variation;
        setData(digits, typed.empty() ? digits : typed, addOn);
        EXPECT_EQ(LUDmark(symbol()), 0);
        return test::splitRows(glyphs());
    }

    static std::string header() { return std::string(textOf(ds.chHeadCode)); }

    static std::string scanned(const test::GlyphRows& rows, bool addOn = false) {
        if (rows.rows.size() < 2) return {};
        test::DecodeOptions opt;
        opt.eanAddOn = addOn;
        const auto got = test::decode(test::renderRuns(test::widthRuns(rows.rows[1], ds.code)),
                                      ZXing::BarcodeFormat::EAN13, opt);
        return got.ok ? got.text : "error: " + got.error;
    }

   private:
    std::unique_ptr<GlyphSymbol> symbol_ = std::make_unique<GlyphSymbol>();
};

TEST_F(IsbnTest, Isbn10BodyMakesTheBookland13AndItsHeader) {
    const auto rows = build(1, 0, "012345678");
    // ISBN 0-12-345678-9, in the bar font's letters.
    EXPECT_EQ(header(), "[_]^ 0-12-345678-9\r");
    EXPECT_EQ(ds.len3, 18);  // the index of the CR
    EXPECT_EQ(scanned(rows), "9780123456786");
}

TEST_F(IsbnTest, Isbn10CheckCharacters) {
    struct Case {
        std::int32_t variation;
        std::string_view body, header;
    };
    const Case cases[] = {
        {0, "080442957", "[_]^ 0-8044-2957-%\r"},  // check value 10: X
        {1, "030640615", "[_]^ 0-306-40615-2\r"},
        {4, "000000000", "[_]^ 0-00-000000-0\r"},  // check value 11: 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.body));
        resetDesignStateToStartValues();
        build(1, c.variation, c.body);
        EXPECT_EQ(header(), c.header);
    }
}

TEST_F(IsbnTest, Isbn13) {
    struct Case {
        std::int32_t variation;
        std::string_view digits, typed, header, ean;
    };
    const Case cases[] = {
        // Typed with separators: they stay, blanks become hyphens.
        {3, "978123456789", "978-1-23-456789", "[_]^ 978-1-23-456789-7\r", "9781234567897"},
        {3, "978123456789", "978 1 23 456789", "[_]^ 978-1-23-456789-7\r", "9781234567897"},
        // Typed as digits: hyphenated by the range table.
        {3, "978030640615", "978030640615", "[_]^ 978-0-306-40615-7\r", "9780306406157"},
        {5, "979100000000", "979100000000", "[_]^ 979-1-00-000000-8\r", "9791000000008"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed));
        resetDesignStateToStartValues();
        const auto rows = build(1, c.variation, c.digits, c.typed);
        EXPECT_EQ(header(), c.header);
        EXPECT_EQ(scanned(rows), c.ean);
    }
}

TEST_F(IsbnTest, WrongPrefixesAreRefused) {
    struct Case {
        std::int32_t variation;
        std::string_view digits, message;
    };
    const Case cases[] = {
        {3, "977123456789", "ISBN's must start with 978 or 979."},
        {2, "979112345678", "ISMN's must start with 9790."},
        {0, "01234567", "ISBN takes 9 digits, or 10 with the check digit, not 8."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.digits));
        resetDesignStateToStartValues();
        prompter_ = {};
        ds.code = 1;
        ds.variation1 = c.variation;
        setData(c.digits, c.digits);
        EXPECT_EQ(LUDmark(symbol()), 1);
        EXPECT_EQ(symbol().cu_len, 0);
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(messages()[0], c.message);
    }
}

TEST_F(IsbnTest, Ismn) {
    // The fifth digit 1 gives a four-digit publisher.
    auto rows = build(1, 2, "979012345678");
    EXPECT_EQ(header(), "[_`^ 979-0-1234-5678-5\r");
    EXPECT_EQ(ds.len3, 22);
    EXPECT_EQ(scanned(rows), "9790123456785");

    resetDesignStateToStartValues();
    rows = build(1, 2, "979012345678", "979-0-1234-5678");
    EXPECT_EQ(header(), "[_`^ 979-0-1234-5678-5\r");

    // Publisher lengths by the fifth digit: 0 three, 5 five, 9 seven.
    struct Case {
        std::string_view digits, prefix;
    };
    const Case cases[] = {
        {"979000012345", "[_`^ 979-0-000-12345-"},
        {"979050012345", "[_`^ 979-0-50012-345-"},
        {"979080012345", "[_`^ 979-0-800123-45-"},
        {"979090012345", "[_`^ 979-0-9001234-5-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.digits));
        resetDesignStateToStartValues();
        build(1, 2, c.digits);
        EXPECT_EQ(header().substr(0, c.prefix.size()), c.prefix);
    }
}

TEST_F(IsbnTest, Issn) {
    struct Case {
        std::string_view typed, header, ean;
    };
    const Case cases[] = {
        {"0317847", "[__^ 0317-8471\r", "9770317847001"},
        {"03178471", "[__^ 0317-8471\r", "9770317847001"},   // the eighth digit (the check) is ignored
        {"031784715", "[__^ 0317-8471\r", "9770317847155"},  // eighth and ninth: the sequence digits
        {"0000006", "[__^ 0000-006%\r", "9770000006005"},    // check value X
        {"1234567", "[__^ 1234-5679\r", "9771234567003"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed));
        resetDesignStateToStartValues();
        const auto rows = build(2, 0, c.typed);
        EXPECT_EQ(header(), c.header);
        EXPECT_EQ(ds.len3, 15);  // the length, CR included
        EXPECT_EQ(scanned(rows), c.ean);
    }
}

TEST_F(IsbnTest, RangeTable) {
    // ISBN-10 bodies at the edges of the table's rows; the header up to the
    // hyphen before the check character.
    struct Case {
        std::string_view body, hyphenated;
    };
    const Case cases[] = {
        {"019999999", "0-19-999999"}, {"020000000", "0-200-00000"}, {"084999999", "0-8499-9999"},
        {"089999999", "0-89999-999"}, {"094999999", "0-949999-99"}, {"095000000", "0-9500000-0"},
        {"109990000", "1-09-990000"}, {"110000000", "1-100-00000"}, {"186970000", "1-86970-000"},
        {"186980000", "1-869800-00"}, {"199900000", "1-9990000-0"}, {"283999999", "2-8399-9999"},
        {"500000000", "5-00-000000"}, {"720000000", "7-200-00000"}, {"790000000", "7-900000-00"},
        {"795000000", "7-9500000-0"}, {"889500000", "88-95000-00"}, {"889400000", "88-940000-0"},
        {"888500000", "88-85000-00"}, {"888400000", "88-8400-000"}, {"882000000", "88-200-0000"},
        {"881000000", "88-10-00000"}, {"800000000", "8-00-000000"}, {"901999999", "90-19-99999"},
        {"908100000", "90-810000-0"}, {"908200000", "9-08-200000"}, {"919700000", "91-970000-0"},
        {"919500000", "91-9500-000"}, {"919400000", "91-94000-00"}, {"918500000", "91-85000-00"},
        {"915000000", "91-500-0000"}, {"912000000", "91-20-00000"}, {"911000000", "91-1-000000"},
        {"965950000", "965-95000-0"}, {"965960000", "9-659-60000"}, {"981400000", "981-4000-00"},
        {"981410000", "9-81-410000"}, {"996495000", "9964-950-00"}, {"996470000", "9964-70-000"},
        {"996400000", "9964-0-0000"}, {"997699900", "9976-9990-0"}, {"997690000", "9976-900-00"},
        {"997660000", "9976-60-000"}, {"997650000", "9976-5-0000"}, {"998299000", "9982-9900-0"},
        {"998280000", "9982-800-00"}, {"998270000", "9982-70-000"}, {"970000000", "9-70-000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.body));
        resetDesignStateToStartValues();
        build(1, 0, c.body);
        const std::string h = header();
        ASSERT_GE(h.size(), 8u);
        EXPECT_EQ(h.substr(5, h.rfind('-') - 5), c.hyphenated);
    }
}

TEST_F(IsbnTest, HeaderLettersFollowTheHeaderFont) {
    // The text font is not the bar font: the header takes the text font and
    // plain letters.
    pstrSet(ds.fontBelow, "OCRB");
    build(1, 0, "080442957");
    EXPECT_EQ(pstrView(ds.fontAbove), "OCRB");
    EXPECT_EQ(header(), "ISBN 0-8044-2957-X\r");

    // "ISBN-13 OCRA" keeps its header font.
    resetDesignStateToStartValues();
    pstrSet(ds.fontAbove, "OCRA");
    build(1, 5, "978030640615");
    EXPECT_EQ(pstrView(ds.fontAbove), "OCRA");
    EXPECT_EQ(header(), "ISBN 978-0-306-40615-7\r");

    resetDesignStateToStartValues();
    pstrSet(ds.fontBelow, "OCRB");
    build(1, 2, "979012345678");
    EXPECT_EQ(header(), "ISMN 979-0-1234-5678-5\r");

    resetDesignStateToStartValues();
    pstrSet(ds.fontBelow, "OCRB");
    build(2, 0, "0000006");
    EXPECT_EQ(header(), "ISSN 0000-006X\r");
}

TEST_F(IsbnTest, AddOnReadsBack) {
    const auto rows = build(1, 0, "012345678", {}, "12345");
    const std::string got = scanned(rows, true);
    EXPECT_EQ(got.substr(0, 13), "9780123456786");
    EXPECT_NE(got.find("12345", 13), std::string::npos) << got;
}

TEST_F(IsbnTest, LongTypedTextKeepsTheHeaderInItsBuffer) {
    const std::string typed = "978 - - - 1 - 2 - 3 - 4 - 5 - 6 - 7 - 8 - 9 - - - - - - - - - - - - - -";
    build(1, 3, "978123456789", typed);
    const std::string h = header();
    EXPECT_LT(h.size(), sizeof ds.chHeadCode);
    EXPECT_EQ(h.back(), '\r');
    EXPECT_EQ(ds.len3, static_cast<std::int64_t>(h.size()) - 1);
}

TEST_F(IsbnTest, LettersAreRefused) {
    ds.code = 1;
    ds.variation1 = 0;
    setData("01234567A", "01234567A");
    EXPECT_EQ(LUDmark(symbol()), 1);
    EXPECT_EQ(symbol().cu_len, 0);
    EXPECT_EQ(messages().size(), 1u);
}

}  // namespace
}  // namespace ludmark
