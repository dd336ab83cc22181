// Taking stored reports apart: the list's read value and the result page's values
// and tables, from reports written in the verifier's line layout.
#include "proofdesk/report_text.h"

#include <gtest/gtest.h>

#include "proofdesk/display_text.h"
#include "proofdesk/tests/support/fixtures.h"

namespace proofdesk {
namespace {

using testing::codabarReport;
using testing::ean13PassReport;
using testing::failureReport;

TEST(ReadValue, TakesTheDataAfterCodeReads) {
    struct Case {
        const char* what;
        std::string results;
        std::string value;
    };
    const Case cases[] = {
        {"decoded report: type line, then data line", ean13PassReport(), " 5012345678900"},
        {"data line first", "Code reads 400638133393\rCode is UPCA\r", " 400638133393"},
        {"phrase in line 3 only", "Code is UPCe\r\rCode reads 01234565\r", ""},
        {"failure line", failureReport(), ""},
        {"empty text", "", ""},
        {"line feeds are no line ends: the whole text is line 1", "Code is 39\nCode reads ABC\nSymbol length",
         " ABC\nSymbol length"},
        {"letter case ignored", "Code is 39\rCODE READS X1\r", " X1"},
        {"up to the phrase's next occurrence", "Code reads A Code reads B\r", " A "},
        {"phrase ends line 1", "Code is 39 Code reads\rCode reads later\r", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(readValue(c.results), c.value);
    }
}

TEST(ResultDetail, Ean13ReportFillsEveryValue) {
    const std::optional<ResultDetail> d = parseResultDetail(ean13PassReport());
    ASSERT_TRUE(d);
    // In order: type, data, symbol length, size, bar width figure, deviance, grade. The first six
    // are what follows their phrase, leading blanks included; the grade is its line as it stands.
    const std::array<std::string, 7> expected = {
        " EAN-GS1 13",
        " 5012345678900",
        " 37.29000 mm",
        " 100.000000%",
        "   0 microns",
        " Within Specification",
        "Within readable specification - PASS",
    };
    EXPECT_EQ(d->values, expected);
    // Trimmed, then four blanks in front: the header keeps its own indent.
    const std::string header = "    S       B        S        B        S\r";
    // The 18 characters after the header are nine blanks, then " 330" and five more blanks. Blanks
    // inside the table must survive, since they hold the columns in place.
    EXPECT_EQ(d->measurements.substr(0, header.size() + 18), header + std::string(9, ' ') + " 330     ");
    // The measurements must stop before the heading of the deviation table.
    EXPECT_EQ(d->measurements.find("Bar/Space"), std::string::npos);
    EXPECT_EQ(d->measurements.back(), '0');  // the last width, " 330", trimmed
    EXPECT_EQ(d->deviances.substr(0, header.size()), header);
    EXPECT_EQ(d->deviances.back(), '0');
}

TEST(ResultDetail, ValuesComeFromFixedLines) {
    struct Case {
        const char* what;
        std::string results;
        std::array<std::string, 7> values;
        // A table that is not found still gives the four blanks of indent, never an empty string.
        std::string measurements;
        std::string deviances;
    };
    // Both tables in their shortest form. The row " 1 2" is trimmed to "1 2" and gets four blanks
    // in front, hence "    1 2" in the cases.
    const std::string tail =
        "\rActual Measurements = +- mic 0\r 1 2\r\rBar/Space Deviances = +- mic 0\r 3 4\r";
    const Case cases[] = {
        {"data line first, type line second",
         "Code reads 400638133393\rCode is UPCA\r\rSymbol length 31.35000 mm\rCode is Sized at 95.000000%"
         "\rBWR Measured As   10 microns\rMax Bar Deviance Within Specification\r"
         "Within readable specification - PASS\r\r" +
             tail,
         {" UPCA", " 400638133393", " 31.35000 mm", " 95.000000%", "   10 microns", " Within Specification",
          "Within readable specification - PASS"},
         "    1 2",
         "    3 4"},
        {"an extra line before the sizing line shifts the rest",
         "Code is ITF\rCode reads 12345670\r\rSymbol length 40.00000 mm\rExternal Box Width 41.000000 Height "
         "20.000000 mm\rCode is Sized at 100.000000%\rBWR Measured As   0 microns\r"
         "Max Bar Deviance Within Specification\rWithin readable specification - PASS\r\r" +
             tail,
         {" ITF", " 12345670", " 40.00000 mm", "", "", "", "Max Bar Deviance Within Specification"},
         "    1 2",
         "    3 4"},
        {"average deviance: line 8 is empty",
         "Code is 39\rCode reads ABC\r\rSymbol length 50.00000 mm\rCode is Sized at 100.000000%"
         "\rBWR Measured As   0 microns\rAverage Bar Deviance   1.05 microns\r\rMax Bar Deviance   -2.40 "
         "microns\rOut of readable specification - FAIL\r\r" +
             tail,
         {" 39", " ABC", " 50.00000 mm", " 100.000000%", "   0 microns", "   1.05 microns", ""},
         "    1 2",
         "    3 4"},
        {"the line after the grade on the size the bars measure moves none of the values",
         "Code is EAN-GS1 13\rCode reads 5012345678900\r\rSymbol length 35.33278 mm\rCode is Sized at "
         "150.000000%\rBWR Measured As   0 microns\rMax Bar Deviance Within Specification\r"
         "Within readable specification - PASS\r\rThe bars measure 100.000000%; measured against "
         "150.000000%, "
         "the size the file names.\r" +
             tail,
         {" EAN-GS1 13", " 5012345678900", " 35.33278 mm", " 150.000000%", "   0 microns",
          " Within Specification", "Within readable specification - PASS"},
         "    1 2",
         "    3 4"},
        {"Codabar has no sizing line",
         codabarReport(),
         {" Codabar", " A40156B", " 29.87000 mm", "", "", "", ""},
         "    ",
         "    "},
        {"fewer than eight lines",
         "Code is Codabar\rCode reads A1B\r",
         {" Codabar", " A1B", "", "", "", "", ""},
         "    ",
         "    "},
        {"a figure other than 0 after +- mic",
         "Code is 39\r\rActual Measurements = +- mic 1\r 1 2\r\rBar/Space Deviances = +- mic 1\r 3 4\r",
         {" 39", "", "", "", "", "", ""},
         "    ",
         "    "},
        {"no deviation table: the measurements run to the end",
         "Code is 39\r\rActual Measurements = +- mic 0\r 1 2\r 5 6\r\r",
         {" 39", "", "", "", "", "", ""},
         "    1 2\r 5 6",
         "    "},
        {"phrases in other letter case",
         "CODE IS 39\rcode reads x\r\rSYMBOL LENGTH 1.00000 mm\r",
         {" 39", " x", " 1.00000 mm", "", "", "", ""},
         "    ",
         "    "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<ResultDetail> d = parseResultDetail(c.results);
        // Stops here when nothing was parsed, as the checks below dereference the result.
        ASSERT_TRUE(d);
        EXPECT_EQ(d->values, c.values);
        EXPECT_EQ(d->measurements, c.measurements);
        EXPECT_EQ(d->deviances, c.deviances);
    }
}

// The page shows each value as a person writes it: no blanks before it, no
// padding zeros, a blank before a percent sign.  The data keeps every
// character of its own.
TEST(ResultDetail, ValuesAreShownAsAPersonWritesThem) {
    struct Case {
        const char* what;
        std::string results;
        std::array<std::string, 7> shown;
    };
    // The data loses only the one blank that parts it from its phrase: three blanks before "AB
    // 10.50 " become two, and both 10.50 and the blank at the end stay. In the other values all
    // leading blanks go, and a zero with a minus sign is shown as plain 0.
    const Case cases[] = {
        {"decoded EAN-13 that passed",
         ean13PassReport(),
         {"EAN-GS1 13", "5012345678900", "37.29 mm", "100 %", "0 microns", "Within Specification",
          "Within readable specification - PASS"}},
        {"deviances and a scale with decimals",
         "Code is 39\rCode reads ABC\r\rSymbol length 50.00000 mm\rCode is Sized at 95.500000%"
         "\rBWR Measured As   15 microns\rAverage Bar Deviance   -2.40 microns\r\r",
         {"39", "ABC", "50 mm", "95.5 %", "15 microns", "-2.4 microns", ""}},
        {"data that begins and ends with blanks of its own",
         "Code is 128 or MS BEL or MS SHOE\rCode reads   AB 10.50 \r\rSymbol length 0.35000 mm\r"
         "Code is Sized at 100.000001%\rBWR Measured As   -0 microns\rAverage Bar Deviance   -0.00 microns\r",
         {"128 or MS BEL or MS SHOE", "  AB 10.50 ", "0.35 mm", "100.000001 %", "0 microns", "0 microns",
          ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<ResultDetail> d = parseResultDetail(c.results);
        ASSERT_TRUE(d);
        EXPECT_EQ(shownValues(*d), c.shown);
    }
}

// The work is done on the text, not through a floating-point number, so a figure of any length
// keeps all its digits.
TEST(ResultDetail, NumbersLoseTheirPaddingZerosOnly) {
    struct Case {
        std::string text, tidy;
    };
    // Zeros go only from the end of a fraction, and the point goes with them when nothing is left:
    // "10.050 and 0.0" becomes "10.05 and 0". The percent sign gets its blank even where no zero
    // was dropped. Digits in a word such as EAN8 do not keep the number after it from being
    // tidied.
    const Case cases[] = {
        {"100.000000%", "100 %"},
        {"37.29000 mm", "37.29 mm"},
        {"10.050 and 0.0", "10.05 and 0"},
        {"-0.000 microns", "0 microns"},
        {"-12.500", "-12.5"},
        {"100%", "100 %"},
        {"1000", "1000"},  // zeros of a whole number stay
        {"EAN8 2.50", "EAN8 2.5"},
        {"A1.50 x.50 1.", "A1.50 x.50 1."},  // part of a word, no whole part, no fraction
        {"3.14159265358979323846264338327950288", "3.14159265358979323846264338327950288"},  // no rounding
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(tidyNumbers(c.text), c.tidy);
    }
}

TEST(ResultDetail, ReportsWithoutATypeOrDataLineDoNotOpen) {
    for (const std::string& results :
         {failureReport(), std::string("Paths are not a barcode"),
          std::string("Insufficient Contrast (FAIL)"), std::string(), std::string("\rCode is 39\r")}) {
        SCOPED_TRACE(results);
        EXPECT_FALSE(parseResultDetail(results));
    }
}

TEST(DisplayText, ShowsBytesThatAreNoUtf8AsLatin1) {
    struct Case {
        const char* what;
        std::string bytes;
        QString shown;
    };
    // The first text is written as two literals because a hex escape takes every hex digit that
    // follows: "\x9F" and "e" in one literal would be read as a single escape. Overlong forms and
    // encoded surrogates are not valid UTF-8, so their bytes are shown one by one. CR LF counts as
    // one line break, not two.
    const Case cases[] = {
        {"UTF-8",
         "Gr\xC3\xBC\xC3\x9F"
         "e \xE2\x82\xAC",
         QStringLiteral(u"Grüße €")},
        {"Latin-1 bytes", "Caf\xE9 \xFF", QStringLiteral(u"Café ÿ")},
        {"a cut-off sequence at the end", "A\xC3", QStringLiteral(u"AÃ")},
        {"overlong form of '/'", "\xC0\xAF", QStringLiteral(u"À¯")},
        {"surrogate encoded in UTF-8", "\xED\xA0\x80", QStringLiteral(u"í\u00A0\u0080")},
        {"four-byte character", "\xF0\x9F\x98\x80", QString::fromUtf8("\xF0\x9F\x98\x80")},
        {"CR, CR LF and LF all break lines", "a\rb\r\nc\nd", QStringLiteral("a\nb\nc\nd")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(displayText(c.bytes), c.shown);
    }
}

TEST(DisplayText, LongTextsAreCutWhereTheyAreShown) {
    const QString ellipsis(QChar(0x2026));
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");  // two UTF-16 units
    struct Case {
        const char* what;
        QString text;
        // True when the text was already shortened before it came here, so it needs the ellipsis
        // even if it now fits.
        bool cut;
        // Counted in UTF-16 units, without the ellipsis, which comes on top.
        qsizetype max;
        QString shown;
    };
    // In the last case the limit of 5 falls between the two units of the smile, so the cut moves
    // back to 4 and gives "abcd" with the ellipsis. With "abc" in front the smile ends exactly at
    // 5 and stays whole.
    const Case cases[] = {
        {"short", "abc", false, 5, "abc"},
        {"as long as the limit", "abcde", false, 5, "abcde"},
        {"longer", "abcdef", false, 5, "abcde" + ellipsis},
        {"cut before, short now", "abc", true, 5, "abc" + ellipsis},
        {"a character of two units within the limit", "abc" + smile, false, 5, "abc" + smile},
        {"no half of a character at the cut", "abcd" + smile + "x", false, 5, "abcd" + ellipsis},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(shownCut(c.text, c.cut, c.max), c.shown);
    }
}

// Units go in steps of 1000, not 1024, with at most one decimal, and a decimal of zero is left
// out.
TEST(DisplayText, SizesAsAPersonWritesThem) {
    struct Case {
        std::uint64_t bytes;
        const char* shown;
    };
    // 65536 is 65.536 thousand and shows as 65.5 KB. 999999 stays at 999.9 KB, where rounding to
    // the nearest would give 1000 KB. The largest 64-bit value checks that the units reach far
    // enough.
    const Case cases[] = {
        {0, "0 bytes"},          {1, "1 byte"},           {999, "999 bytes"},        {1000, "1 KB"},
        {65536, "65.5 KB"},      {999'999, "999.9 KB"},  // rounded down: never more than there is
        {200'000'000, "200 MB"}, {2'000'000'000, "2 GB"}, {2'147'483'647, "2.1 GB"}, {UINT64_MAX, "18.4 EB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(byteSize(c.bytes), c.shown);
    }
}

}  // namespace
}  // namespace proofdesk
