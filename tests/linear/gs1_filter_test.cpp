// The GS1 application-identifier filter: bracketed element strings to the
// encoders' form, separators after the elements without a predefined length,
// check digits of AI 00/01/02 completed for GS1-128.
#include "symbology/linear/gs1_filter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "tests/support/design_fixture.h"

namespace ludmark {
namespace {

class Gs1Filter : public test::DesignFixture {
   protected:
    static std::string filter(int code, const std::string& text, std::int64_t start, const char* separator) {
        ds.code = code;
        copyText(ds.chMainCode, text);
        ds.len1 = static_cast<std::int64_t>(text.size());
        EXPECT_EQ(EAN_APP_ID_FILTER(start, separator), 0);
        EXPECT_EQ(ds.len1, static_cast<std::int64_t>(std::strlen(ds.chMainCode)));
        return std::string(ds.chMainCode, static_cast<std::size_t>(ds.len1));
    }
};

TEST_F(Gs1Filter, ElementStrings) {
    struct Row {
        const char* name;
        int code;
        std::string text;
        std::int64_t start;
        const char* separator;
        std::string expected;
    };
    // "SF" stands for the start character and FNC1 the Code 128 encoder keeps
    // in front (start 2).
    const std::vector<Row> rows = {
        {"separator after variable element only", 7, "SF(01)12345678901231(10)ABC(21)XYZ", 2, "#",
         "SF0112345678901231"
         "10ABC#21XYZ"},
        {"check digit completed", 7, "SF(01)1234567890123", 2, "#", "SF0112345678901231"},
        {"check digit completed before next element", 7, "SF(01)1234567890123(10)A", 2, "#",
         "SF0112345678901231"
         "10A"},
        {"SSCC check digit completed", 7, "SF(00)12345678901234567", 2, "#", "SF00123456789012345675"},
        {"DataBar Expanded completes a last (01)", 37, "(01)1234567890123", 0, "#", "0112345678901231"},
        {"DataBar Expanded completes a last (00)", 37, "(10)A(00)12345678901234567", 0, "#",
         "10A#00123456789012345675"},
        {"no separator at the end", 7, "SF(10)ABC", 2, "#", "SF10ABC"},
        {"fixed elements need no separator", 7, "SF(11)991231(3103)000123(10)X", 2, "#",
         "SF11991231"
         "3103000123"
         "10X"},
        {"AI missing from the table is variable", 7, "SF(12)345(10)ABC(21)X", 2, "#", "SF12345#10ABC#21X"},
        {"AI 243 is variable", 7, "SF(243)X(10)AB", 2, "#", "SF243X#10AB"},
        {"variable element past the table length", 7, "SF(420)123456789012(10)A", 2, "#",
         "SF420123456789012#10A"},
        {"DataBar composite part", 37, "1234567890123|(10)ABC(21)X", 14, "#", "1234567890123|10ABC#21X"},
        {"DataBar Expanded from the start", 37, "(01)98898765432106(3202)012345(15)991231", 0, "#",
         "0198898765432106"
         "3202012345"
         "15991231"},
        {"FNC1 escape as prefix and separator", 38, "\\1(01)12345678901231(10)AB(21)C", 1, "\\1",
         "\\10112345678901231"
         "10AB\\121C"},
        {"unbracketed fixed element keeps its length", 7,
         "SF0112345678901231"
         "10ABC",
         2, "#",
         "SF0112345678901231"
         "10ABC"},
        {"unbracketed check digit completed", 7, "SF011234567890123", 2, "#", "SF0112345678901231"},
        // A fixed element after (01) or (02) once took the next element's
        // bracket and left its last digit to a separator of its own.
        {"fixed element after (01)", 7, "SF(01)12345678901231(17)010609(10)D", 2, "#",
         "SF0112345678901231"
         "17010609"
         "10D"},
        {"fixed element after (02)", 7, "SF(02)12345678901231(11)010609(37)12", 2, "#",
         "SF0212345678901231"
         "11010609"
         "3712"},
        {"fixed element after a completed (01)", 7, "SF(01)1234567890123(15)991231(21)A", 2, "#",
         "SF0112345678901231"
         "15991231"
         "21A"},
        // Fixed length alone is not enough: readers know only the predefined
        // lengths, so every other element is ended by FNC1.
        {"fixed elements without a predefined length", 7, "SF(422)040(7001)1234567890123(8005)123456(10)A", 2,
         "#",
         "SF422040#70011234567890123#8005123456#"
         "10A"},
        {"AI 41x has a predefined length, 402 none", 7, "SF(410)1234567890128(402)12345678901234560(21)Q", 2,
         "#",
         "SF4101234567890128"
         "40212345678901234560#21Q"},
        {"predefined AI typed at another length", 7, "SF(17)0106(10)D", 2, "#", "SF170106#10D"},
        {"DataBar Expanded completes (01) before another element", 37, "(01)1234567890123(10)A", 0, "#",
         "0112345678901231"
         "10A"},
        {"a bracket with nothing after it", 7, "SF(10)AB(", 2, "#", "SF10AB"},
        {"FNC1 typed after an element is not doubled", 7, "SF(10)AB\x86(21)X", 2, "\xC4",
         "SF10AB\x86"
         "21X"},
        // The element string as a Code 128 reader gives it back: no brackets,
        // an FNC1 byte after each element that needs one.  Each FNC1 ends its
        // element, wherever the table would end it, and none is added.
        {"read back: FNC1 inside a variable element's room", 7,
         "SF3712\x86"
         "17260101",
         2, "\xC4",
         "SF3712\x86"
         "17260101"},
        {"read back: FNC1 after a fixed element", 7,
         "SF422124\x86"
         "8005123456\x86"
         "10A",
         2, "\xC4",
         "SF422124\x86"
         "8005123456\x86"
         "10A"},
        {"read back: FNC1 after a full variable element", 7,
         "SF3712345678\x86"
         "10A",
         2, "\xC4",
         "SF3712345678\x86"
         "10A"},
        {"separator typed after an element is not doubled", 38, "\\1(10)AB\\1(21)X", 1, "\\1",
         "\\110AB\\121X"},
        // The composite part after '|' starts its own element string.
        {"DataBar linear part ending in a variable element", 37, "(01)12345678901231(10)AB|(21)X(11)991231",
         0, "#",
         "0112345678901231"
         "10AB|21X#11991231"},
        {"FNC1 escape before unbracketed data", 38, "\\10112345678901231(10)A(21)B", 1, "\\1",
         "\\10112345678901231"
         "10A\\121B"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(filter(r.code, r.text, r.start, r.separator), r.expected);
    }
}

// An FNC1 escape typed in unbracketed data of the two-dimensional types ends
// the element before it wherever it stands, at the element's greatest length
// too: the filter never adds a second one, nor one inside the escape.
TEST_F(Gs1Filter, TypedFnc1EscapeEndsAnElementWithoutBrackets) {
    const std::string nineteen = "ABCDEFGHIJKLMNOPQRS";
    const struct {
        const char* name;
        std::string text, expected;
    } rows[] = {
        {"short of its greatest length", "\\110AB\\117250101(10)X", "\\110AB\\11725010110X"},
        {"one short of it", "\\110" + nineteen + "\\117250101", "\\110" + nineteen + "\\117250101"},
        {"at it", "\\110" + nineteen + "T\\117250101", "\\110" + nineteen + "T\\117250101"},
        {"at it, the next element unmarked", "\\110" + nineteen + "T17250101",
         "\\110" + nineteen + "T\\117250101"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(filter(38, r.text, 1, "\\1"), r.expected);
    }
}

// Data typed without brackets read into its elements as the build reads
// them: its bracketed twin, or where an element should start and no AI does.
TEST(Gs1BareReading, ElementsAsTheBuildReadsThem) {
    const struct {
        const char* name;
        std::string text, fnc1, bracketed;
        std::size_t noAi = std::string::npos;
        bool codeSets = false;
    } rows[] = {
        {"fixed then variable", "01095011010209171725010110AB12", "", "(01)09501101020917(17)250101(10)AB12"},
        {"variable at its greatest, then an AI", "10ABCDEFGHIJKLMNOPQRST17250101", "",
         "(10)ABCDEFGHIJKLMNOPQRST(17)250101"},
        {"variable beyond it: the rest is its data", "10ABCDEFGHIJKLMNOPQRSTU", "",
         "(10)ABCDEFGHIJKLMNOPQRSTU"},
        {"fixed cut short", "1706", "", "(17)06"},
        {"fixed, a character too many", "0109501101020917X", "", "(01)09501101020917X"},
        {"fixed, digits of no AI after it", "01095011010209172612", "", "(01)095011010209172612"},
        {"AI without data", "22", "", "(22)"},
        {"one digit", "4", "", "", 0},
        {"letters", "XYZ", "", "", 0},
        {"FNC1 ends a variable element", "10AB\\117250101", "\\1", "(10)AB\\1(17)250101"},
        {"no AI after an FNC1", "10AB\\1XY", "\\1", "(10)AB\\1", 6},
        {"a short fixed element before an FNC1", "1706\\110A", "\\1", "(17)06\\1(10)A"},
        {"four-digit AI", "3103000123800500012310X", "", "(3103)000123(8005)000123(10)X"},
        {"AI known to the build's table alone", "8100712345", "", "(8100)712345"},
        // Code 128's code sets take no room in an element.
        {"code sets among the elements", "1012\\b\\117\\c260101", "\\1", "(10)12\\1(17)260101",
         std::string::npos, true},
        {"a code set inside a fixed element", "17\\c2601011099", "\\1", "(17)260101(10)99", std::string::npos,
         true},
        {"elsewhere a backslash letter is data", "17\\c2601011099", "\\1", "(17)\\c2601(01)1099",
         std::string::npos},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const Gs1BareReading reading = gs1ReadBare(r.text, r.fnc1, r.codeSets);
        EXPECT_EQ(reading.noAi, r.noAi);
        if (r.noAi == std::string::npos || r.noAi != 0) {
            EXPECT_EQ(reading.bracketed, r.bracketed);
        }
    }
}

TEST_F(Gs1Filter, Gs1128KeepsTheCompletedTextForTheLine) {
    filter(7, "SF(01)1234567890123(10)AB", 2, "#");
    EXPECT_EQ(textOf(ds.chMainCode2), "(01)12345678901231(10)AB");
    EXPECT_EQ(ds.len11, 24);
    EXPECT_EQ(textOf(ds.chMainCode3), "(01)12345678901231(10)AB");
    EXPECT_EQ(textOf(ds.chMainCode4), "(01)12345678901231(10)AB");

    // Without AI 00/01/02 the copies are left alone.
    copyText(ds.chMainCode4, "");
    filter(7, "SF(10)AB", 2, "#");
    EXPECT_EQ(textOf(ds.chMainCode4), "");
    // DataBar data never writes them.
    filter(37, "(01)12345678901231", 0, "#");
    EXPECT_EQ(textOf(ds.chMainCode4), "");
}

// The DataBar Expanded line shows the element string as typed: with a check
// digit the build added, that one too; a display copy that is not the data
// as typed is left alone.
TEST_F(Gs1Filter, DataBarLineShowsTheCompletedCheckDigit) {
    copyText(ds.chMainCode2, "(10)AB(01)1234567890123");
    filter(37, "(10)AB(01)1234567890123", 0, "#");
    EXPECT_EQ(textOf(ds.chMainCode2), "(10)AB(01)12345678901231");
    EXPECT_EQ(ds.len11, 24);

    copyText(ds.chMainCode2, "shown otherwise");
    filter(37, "(01)1234567890123", 0, "#");
    EXPECT_EQ(textOf(ds.chMainCode2), "shown otherwise");
}

TEST_F(Gs1Filter, DegenerateInput) {
    EXPECT_EQ(filter(7, "SF", 2, "#"), "SF");
    EXPECT_EQ(filter(7, "SF(", 2, "#"), "SF");
    EXPECT_EQ(filter(7, "SF(01", 2, "#"), "SF01");
    EXPECT_EQ(filter(7, "SF(01)", 2, "#"), "SF01");
    EXPECT_EQ(filter(37, "", 0, "#"), "");
    EXPECT_EQ(filter(37, "AB", 5, "#"), "AB");  // start past the end
}

TEST_F(Gs1Filter, Calcheck2) {
    // Check digits by the GS1 mod-10 rule, worked by hand.
    EXPECT_EQ(calcheck2("12345678901231", 14), '1');
    EXPECT_EQ(calcheck2("123456789012345675", 18), '5');
    EXPECT_EQ(calcheck2("05012345678900", 14), '0');
}

}  // namespace
}  // namespace ludmark
