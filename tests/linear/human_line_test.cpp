// The human-readable line of the linear codes: what follows the last row of
// the glyph string, by code type and variation.
#include "symbology/linear/human_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "symbology/core/glyph_string.h"
#include "tests/support/design_fixture.h"
#include "tests/support/glyph_reader.h"
#include "tests/support/test_symbol.h"
#include "tests/support/zint_oracle.h"

namespace ludmark {
namespace {

using test::byteString;

// The line of the design appended to the test's symbol.
int humanLine() {
    // A new writer is built for each call, so it takes the design settings the test has just put
    // in ds; the line goes in at the symbol's current cu_len.
    GlyphWriter out(gSymbol, glyphDesignOf(ds));
    return Humans1(out);
}

// Puts one design in place and returns the line drawn for it. line() sets the code, variation1,
// the encoded data and the display copy; a test that depends on other settings (fontBelow, nCheck,
// variation, the add-on) must set them in ds before the call.
class HumanLine : public test::DesignFixture {
   protected:
    // data: chMainCode as the encoder left it; shown: the display copy.
    static std::string line(int code, int variation, const std::string& data, const std::string& shown) {
        ds.code = code;
        ds.variation1 = variation;
        copyText(ds.chMainCode, data);
        ds.len1 = static_cast<std::int64_t>(data.size());
        copyText(ds.chMainCode2, shown);
        ds.len11 = static_cast<std::int64_t>(shown.size());
        // The line is appended at cu_len, so starting from 0 leaves nothing but the line in the
        // returned glyphs.
        gSymbol.cu_len = 0;
        EXPECT_EQ(humanLine(), 0);
        return test::currentGlyphs();
    }
};

TEST_F(HumanLine, Code128BracketsFollowTheTextFont) {
    EXPECT_EQ(line(5, 0, "x", "(01)123"), ">01<123");  // the bar font draws brackets as '>' '<'
    EXPECT_EQ(line(7, 0, "x", "(01)123"), ">01<123");
    pstrSet(ds.fontBelow, "Helvetica");
    EXPECT_EQ(line(7, 0, "x", "(01)123"), "(01)123");
    // A CR from the data would end the line early; control bytes are not shown.
    EXPECT_EQ(line(5, 0, "x", byteString({'A', 13, 'B', 9, 'C'})), "ABC");
}

TEST_F(HumanLine, Itf) {
    struct Row {
        const char* name;
        int code, variation, nCheck, background, chSpace;
        std::string data, shown, addOn;
        std::string expected;
    };
    // In the common data, "123456" is what was typed. Its check digit is 5 (6*3 + 5 + 4*3 + 3 +
    // 2*3 + 1 = 45), and a leading 0 makes the count even, giving "01234565". The line drops that
    // 0 except in serial mode. A '?' in an expected string is a gap between digits.
    const std::vector<Row> rows = {
        {"typed digits and check", 4, 0, 0, 0, 0, "01234565", "123456", "", "1?2?3?4?5?6?5"},
        {"serial mode shows the encoded data", 4, 0, 0, 1, 0, "01234565", "123456", "", "0?1?2?3?4?5?6?5"},
        {"grouped with dashes", 4, 14, 1, 0, 0, "0123456789", "123456789", "", "123-456-789"},
        {"check digit hidden", 4, 4, 0, 0, 0, "01234565", "123456", "", "1?2?3?4?5?6"},
        {"check digit set apart", 4, 3, 0, 0, 0, "01234565", "123456", "", "123456 5"},
        {"bearer variation starts wide", 4, 1, 0, 0, 0, "01234565", "123456", "",
         byteString({129}) + "1?2?3?4?5?6?5"},
        {"extra gaps", 4, 0, 0, 0, 1, "01234565", "123456", "", "1?2?3???4?5?6?5"},
        {"variation 13 gaps", 4, 13, 0, 0, 0, "01234565", "123456", "", "1?23?4565"},
        {"code 24 without gaps", 24, 0, 0, 0, 0, "01234565", "123456", "", "1234565"},
        {"add-on marks", 4, 5, 0, 0, 0, "01234565", "123456", "123",
         byteString({246}) + "1234565" + byteString({247})},
        {"add-on of two: one mark", 4, 5, 0, 0, 0, "01234565", "123456", "12", byteString({246}) + "1234565"},
    };
    // Every setting is written for each row, zeros and empty add-ons included, because ds is
    // shared by the whole loop and a value from the row before would change the next line.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ds.nCheck = r.nCheck;
        ds.background = r.background;
        ds.chSpace = r.chSpace;
        copyText(ds.chAddCode, r.addOn);
        ds.len22 = static_cast<std::int64_t>(r.addOn.size());
        EXPECT_EQ(line(r.code, r.variation, r.data, r.shown), r.expected);
    }
    // Outside serial mode the data is left as the line shows it.
    ds.background = 0;
    ds.nCheck = 0;
    // The last row left an add-on of two; only its length is cleared here, the text stays in
    // chAddCode.
    ds.len22 = 0;
    line(4, 0, "01234565", "123456");
    // Drawing the line rewrites its input: "01234565" loses its leading 0 and len1 goes from 8 to
    // 7, so a repeated call needs the data filled in again.
    EXPECT_EQ(textOf(ds.chMainCode), "1234565");
    EXPECT_EQ(ds.len1, 7);
}

TEST_F(HumanLine, MsShoe) {
    // Second digit set: digit + 126.  Shown: characters 2-5, then 6 up to the
    // third from last.
    const std::string middle = byteString({'2' + 126, '3' + 126, '4' + 126, '5' + 126}) +
                               "==" + byteString({'6' + 126, '7' + 126, '8' + 126}) + "====";
    struct Row {
        int variation;
        char last;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {0, '2', "R======" + middle + "===R"}, {0, '1', "L======" + middle + "===L"},
        {1, '1', "===L===" + middle + "L==="}, {2, '1', "T======" + middle + "===T"},
        {3, '2', "===B===" + middle + "B==="}, {0, '5', "=======" + middle + "===="},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.expected);
        // This type's layout follows variation, which line() does not touch; it sets only
        // variation1, here to 0.
        ds.variation = r.variation;
        // Ten characters: 2 to 5 and 6 to 8 make up the middle, the 9 is not drawn, and the last
        // one picks R, L or no letter in the rows of variation 0.
        const std::string shown = std::string("123456789") + r.last;
        EXPECT_EQ(line(15, 0, shown, shown), r.expected);
    }
}

TEST_F(HumanLine, MsBelAddsItsCheckDigit) {
    // M&S mod 10, weight 3 on positions 0, 2, ... 18.
    EXPECT_EQ(line(13, 0, "x", "2000000000000000000"), "=20000000000000000004");
    // Ten ones of weight 3 and nine of weight 1 add up to 39, so the check digit is 1; above, 2*3
    // = 6 gives 4.
    EXPECT_EQ(line(13, 0, "x", "1111111111111111111"), "=11111111111111111111");
    // The check digit goes into the line only; the display copy keeps its 19 digits.
    EXPECT_EQ(ds.len11, 19);
}

TEST_F(HumanLine, DataBar) {
    EXPECT_EQ(line(37, 0, "0501234567890", "0501234567890"), "(01)05012345678900");
    EXPECT_EQ(textOf(ds.chMainCode), "05012345678900");
    // A composite's linear part only; short data right-aligned.
    EXPECT_EQ(line(37, 0, "0501234567890|10ABC", "0501234567890|(10)ABC"), "(01)05012345678900");
    // Padded to 0000000012345, the weighted sum is 5*3 + 4 + 3*3 + 2 + 1*3 = 33, hence the final
    // 7.
    EXPECT_EQ(line(37, 0, "12345", "12345"), "(01)00000000123457");
    // Expanded shows the element string as typed.
    EXPECT_EQ(line(37, 5, "0198898765432106", "(01)98898765432106"), "(01)98898765432106");
}

TEST_F(HumanLine, OtherCodes) {
    struct Row {
        const char* name;
        int code, variation;
        std::string data;  // chMainCode; len1 is its length unless `len` is set
        int len;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {"Code 39 with stars", 6, 1, "ABZ", -1, "*ABZ*"},
        {"Code 39 without stars", 6, 0, "ABZ", -1, "ABZ"},
        {"Code 39 stored check character", 6, 6, "ABZQ", 3, "*ABZQ*"},
        {"KIX shows one more", 30, 1, "ABC12", 4, "ABC12"},
        {"Belgian MSI", 35, 1, "12345678", -1, "1234-5678"},
        {"Plessey groups", 20, 1, "123456789", -1, "123 456 789"},
        {"Codabar", 8, 0, "A123B", -1, "A123B"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ds.code = r.code;
        ds.variation1 = r.variation;
        copyText(ds.chMainCode, r.data);
        // A length given in the row leaves a character stored just past len1, as the Q of "ABZQ"
        // with length 3, and the line still shows it. line() would count it in, so this loop fills
        // ds itself.
        ds.len1 = r.len >= 0 ? r.len : static_cast<std::int64_t>(r.data.size());
        gSymbol.cu_len = 0;
        humanLine();
        EXPECT_EQ(test::currentGlyphs(), r.expected);
    }
}

TEST_F(HumanLine, MsTopBottomShowsItsDigits) {
    // The encoded data here is three glyph bytes, so the digits can only come from the display
    // copy.
    EXPECT_EQ(line(34, 0, byteString({137, 44, 66}), "1234567890"), "1234567890");
}

TEST_F(HumanLine, AppendsAfterTheRows) {
    ds.code = 5;
    copyText(ds.chMainCode2, "AB");
    ds.len11 = 2;
    // One finished row, a glyph and the CR that ends it, stands in the symbol beforehand. line()
    // would reset cu_len and overwrite it, so the design is set by hand.
    gSymbol.chNum[0] = 190;
    gSymbol.chNum[1] = 13;
    gSymbol.cu_len = 2;
    humanLine();
    EXPECT_EQ(test::splitRows(test::currentGlyphs()).tail, "AB");
    EXPECT_EQ(gSymbol.cu_len, 4);
}

}  // namespace
}  // namespace ludmark
