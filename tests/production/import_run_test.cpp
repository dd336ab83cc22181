// The import file reader and the template: records, fields, quotes, line ends
// and <<n>> references, read from small files written here.
#include "production/import_run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "tests/support/design_fixture.h"

namespace ludmark {
namespace {

class ImportReader : public test::DesignFixture {
   protected:
    void TearDown() override {
        if (ps.vimportRef) std::fclose(ps.vimportRef);
        ps.vimportRef = nullptr;
        DesignFixture::TearDown();
    }
    void open(const std::string& bytes) {
        const auto path = dataHome() / "records.txt";
        std::ofstream(path, std::ios::binary) << bytes;
        for (auto& slot : ps.importItems) slot[0] = 0;
        ps.vimportRef = std::fopen(path.c_str(), "rb");
        ASSERT_NE(ps.vimportRef, nullptr);
    }
    // The fields of the next record (slots 1 .. n) and whether it was the last.
    std::vector<std::string> next(int n, bool* last = nullptr) {
        const int end = GetImportItems();
        if (last) *last = end == 1;
        std::vector<std::string> fields;
        for (int i = 1; i <= n; ++i) fields.emplace_back(ps.importItems[i]);
        return fields;
    }
    std::string expand(const std::string& templ, bool* fits = nullptr) {
        unsigned char p[kTextSize] = {};
        pstrSet(p, templ);
        char out[kImportBuiltMax + 1] = {};
        const bool ok = GetImportBuilt(out, sizeof out, p);
        if (fits) *fits = ok;
        return out;
    }
};

using V = std::vector<std::string>;

TEST_F(ImportReader, CommasWithCrLfLinesAndATemplate) {
    ds.impoMode = 0;
    open("A1,B1\r\nA2,B2\r\n");
    bool last = false;
    next(2, &last);
    EXPECT_FALSE(last);
    EXPECT_EQ(expand("<<2>>-<<1>>"), "B1-A1");
    next(2);
    EXPECT_EQ(expand("<<2>>-<<1>>"), "B2-A2");
    next(2, &last);
    EXPECT_TRUE(last);  // the empty record at the end of the file
    EXPECT_EQ(expand("<<2>>-<<1>>"), "-");
}

TEST_F(ImportReader, EveryLayoutTakesCrLfAndCrLfLineEnds) {
    struct Row {
        int line;
        int mode;
        const char* bytes;
    } rows[] = {
        {__LINE__, 0, "A1,B1\rA2,B2\r"},     {__LINE__, 0, "A1,B1\nA2,B2\n"},
        {__LINE__, 0, "A1,B1\r\nA2,B2\r\n"}, {__LINE__, 0, "A1,B1\nA2,B2\r\n"},
        {__LINE__, 1, "A1\tB1\nA2\tB2"},     {__LINE__, 1, "A1\tB1\r\nA2\tB2\r"},
        {__LINE__, 2, "A1;B1\nA2;B2\n"},     {__LINE__, 2, "A1;B1\rA2;B2\r\n"},
        {__LINE__, 3, "A1,B1\r\nA2,B2\r\n"}, {__LINE__, 3, "A1,B1\rA2,B2\n"},
        {__LINE__, 4, "A1,\"B1\"\nA2,B2\r"}, {__LINE__, 4, "\"A1\",B1\r\nA2,B2\r\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        ds.impoMode = r.mode;
        open(r.bytes);
        bool last = true;
        EXPECT_EQ(next(2, &last), (V{"A1", "B1"}));
        EXPECT_FALSE(last);
        EXPECT_EQ(next(2), (V{"A2", "B2"}));
    }
    // A blank line is an empty record; CR LF is one line end, LF CR two.
    ds.impoMode = 0;
    open("a\r\n\r\nb\n\rc");
    EXPECT_EQ(next(1), V{"a"});
    EXPECT_EQ(next(1), V{""});
    EXPECT_EQ(next(1), V{"b"});
    EXPECT_EQ(next(1), V{""});
    bool last = false;
    EXPECT_EQ(next(1, &last), V{"c"});
    EXPECT_TRUE(last);
}

// The quoted layout reads CSV quoting: a field that starts with a quote runs
// to its closing quote, separators and all, and "" in it is one quote; a
// quote anywhere else is data.  So do the tab and semicolon layouts; the
// comma layouts take each quote as data.
// A record is one line in every layout: a quote its line leaves open marks
// the field, and the next line is the next record.
TEST_F(ImportReader, QuotesAreHonouredInTheQuotedTabAndSemicolonLayoutsAndDataInTheCommaOnes) {
    constexpr int kPlain = 0, kTabs = 1, kSemicolons = 2, kQuoted = kQuotedImportMode;
    struct Row {
        int line;
        int mode;
        std::string bytes;
        std::vector<V> records;  // the fields of each record, in order
        int faultField;          // the field of the first record that is marked, 0 none
        FieldFault fault;
    } rows[] = {
        // Commas inside quotes.
        {__LINE__, kQuoted, "1,\"2,3\",4\r", {{"1", "2,3", "4"}}, 0, FieldFault::none},
        {__LINE__, kPlain, "1,\"2,3\",4\r", {{"1", "\"2", "3\"", "4"}}, 0, FieldFault::none},
        {__LINE__, kQuoted, "\"Smith, John\",x\r", {{"Smith, John", "x"}}, 0, FieldFault::none},
        {__LINE__, kPlain, "\"Smith, John\",x\r", {{"\"Smith", " John\"", "x"}}, 0, FieldFault::none},
        // Doubled quotes, and an empty quoted field.
        {__LINE__,
         kQuoted,
         "\"say \"\"hi\"\"\",\"\"\"\",\"\",e\r",
         {{"say \"hi\"", "\"", "", "e"}},
         0,
         FieldFault::none},
        {__LINE__,
         kPlain,
         "\"say \"\"hi\"\"\",\"\",e\r",
         {{"\"say \"\"hi\"\"\"", "\"\"", "e"}},
         0,
         FieldFault::none},
        // A quote that does not open the field is data.
        {__LINE__, kQuoted, "12\" disk,a\"b\r", {{"12\" disk", "a\"b"}}, 0, FieldFault::none},
        {__LINE__, kQuoted, " \"a,b\"\r", {{" \"a", "b\""}}, 0, FieldFault::none},
        // Every line end, after a quoted field too.
        {__LINE__, kQuoted, "\"a,b\",c\nd,\"e\"\n", {{"a,b", "c"}, {"d", "e"}}, 0, FieldFault::none},
        {__LINE__, kQuoted, "\"a,b\",c\r\nd,\"e\"\r\n", {{"a,b", "c"}, {"d", "e"}}, 0, FieldFault::none},
        {__LINE__, kQuoted, "\"a,b\",c\rd,\"e\"\r", {{"a,b", "c"}, {"d", "e"}}, 0, FieldFault::none},
        {__LINE__,
         kPlain,
         "\"a,b\",c\r\nd,\"e\"\n",
         {{"\"a", "b\"", "c"}, {"d", "\"e\""}},
         0,
         FieldFault::none},
        // A lone quote: left open by its line in the quoted layout, data in the others.
        {__LINE__, kQuoted, "\"abc,d\nnext,x\n", {{"abc,d"}, {"next", "x"}}, 1, FieldFault::openQuote},
        {__LINE__, kQuoted, "a,\"bc", {{"a", "bc"}}, 2, FieldFault::openQuote},
        {__LINE__, kQuoted, "\"a\"\"\r\n", {{"a\""}}, 1, FieldFault::openQuote},
        // An open quote outweighs what else the field held: its line's other fields are lost in it.
        {__LINE__,
         kQuoted,
         "\"" + std::string(300, 'x') + ",b\n",
         {{std::string(255, 'x')}},
         1,
         FieldFault::openQuote},
        {__LINE__, kPlain, "\"abc,d\nnext,x\n", {{"\"abc", "d"}, {"next", "x"}}, 0, FieldFault::none},
        // Text after the closing quote.
        {__LINE__, kQuoted, "\"ab\"c,d\r", {{"abc", "d"}}, 1, FieldFault::textAfterQuote},
        // The tab and semicolon layouts read quotes as the quoted one does, as
        // spreadsheets write them; a quote inside a field stays data there too.
        {__LINE__, kTabs, "\"a\tb\"\tc,d\r", {{"a\tb", "c,d"}}, 0, FieldFault::none},
        {__LINE__,
         kTabs,
         "\"Smith, John\"\t12\" pipe\r",
         {{"Smith, John", "12\" pipe"}},
         0,
         FieldFault::none},
        {__LINE__, kSemicolons, "\"a;b\";c,e;\"\"\"d\"\r", {{"a;b", "c,e", "\"d"}}, 0, FieldFault::none},
        {__LINE__, kTabs, "\"ab\tc\n", {{"ab\tc"}}, 1, FieldFault::openQuote},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        ds.impoMode = r.mode;
        open(r.bytes);
        for (std::size_t i = 0; i < r.records.size(); ++i) {
            SCOPED_TRACE(i + 1);
            ImportReading reading;
            readImportItems(reading);
            V fields;
            for (std::size_t f = 1; f <= r.records[i].size(); ++f) fields.emplace_back(ps.importItems[f]);
            EXPECT_EQ(fields, r.records[i]);
            EXPECT_EQ(reading.fieldsRead, static_cast<std::int32_t>(r.records[i].size()));
            for (std::int32_t f = 1; f <= reading.fieldsRead; ++f)
                EXPECT_EQ(reading.fault[f], i == 0 && f == r.faultField ? r.fault : FieldFault::none) << f;
        }
    }
}

TEST_F(ImportReader, SeparatorsOfTheOtherLayoutsAreData) {
    ds.impoMode = 1;
    open("a\tb,c\r");
    EXPECT_EQ(next(2), (V{"a", "b,c"}));
    ds.impoMode = 2;
    open("a;b,c\r");
    EXPECT_EQ(next(2), (V{"a", "b,c"}));
}

// A line is one record however many fields it holds: its first 19 fill the
// slots and the rest is counted and passed over, never read as the next
// record, in every layout, with quoted separators, with any line end and
// on a last line without one.
TEST_F(ImportReader, ALineIsOneRecordWhateverItsFieldCount) {
    // n fields "L<line>F<field>" joined by sep, field 2 quoted around a separator.
    const auto line = [](int number, int n, char sep, bool quoteField2) {
        std::string text;
        for (int i = 1; i <= n; ++i) {
            if (i > 1) text += sep;
            const std::string field = "L" + std::to_string(number) + "F" + std::to_string(i);
            text += i == 2 && quoteField2 ? "\"" + field + sep + "x\"" : field;
        }
        return text;
    };
    struct Row {
        int line;
        int mode;
        char sep;
        bool quotes;
        int fields;
        const char* end;  // between the two lines; the second has none
    } rows[] = {
        {__LINE__, 0, ',', false, 1, "\r\n"},  {__LINE__, 0, ',', false, 19, "\r"},
        {__LINE__, 0, ',', false, 20, "\n"},   {__LINE__, 0, ',', false, 25, "\r\n"},
        {__LINE__, 3, ',', false, 25, "\n"},   {__LINE__, 0, ',', false, 300, "\r"},
        {__LINE__, 4, ',', true, 19, "\r\n"},  {__LINE__, 4, ',', true, 20, "\n"},
        {__LINE__, 4, ',', true, 300, "\r"},   {__LINE__, 1, '\t', true, 20, "\r\n"},
        {__LINE__, 1, '\t', true, 25, "\n"},   {__LINE__, 2, ';', true, 20, "\r"},
        {__LINE__, 2, ';', true, 300, "\r\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        ds.impoMode = r.mode;
        open(line(1, r.fields, r.sep, r.quotes) + r.end + line(2, r.fields, r.sep, r.quotes));
        ImportReading reading;
        for (int number = 1; number <= 2; ++number) {
            SCOPED_TRACE(number);
            const int last = readImportItems(reading);
            EXPECT_EQ(last, number == 2 ? 1 : 0);
            EXPECT_EQ(reading.recordLine, number);
            const std::string first = "L" + std::to_string(number) + "F";
            EXPECT_EQ(ps.importItems[1], first + "1");
            if (r.fields >= 2) {
                EXPECT_EQ(ps.importItems[2], first + "2" + (r.quotes ? std::string(1, r.sep) + "x" : ""));
            }
            const int filled = std::min(r.fields, kImportFieldsRead);
            EXPECT_EQ(reading.fieldsRead, filled);
            EXPECT_EQ(ps.importItems[filled], first + std::to_string(filled));
            EXPECT_EQ(ps.importItems[20][0], 0);  // slot 20 is never filled from a line
            EXPECT_EQ(reading.fieldsInLine, r.fields);
            EXPECT_EQ(reading.leftOutHeld, r.fields > kImportFieldsRead);
        }
        EXPECT_EQ(readImportItems(reading), 1);  // nothing more: no record from a line's tail
        EXPECT_EQ(ps.importItems[1][0], 0);
    }
}

// Fields past the 19th that hold nothing (a spreadsheet's empty columns) are
// no loss; a quote the tail leaves open still ends with its line.
TEST_F(ImportReader, EmptyFieldsPastTheNineteenthLoseNothing) {
    ds.impoMode = 4;
    std::string nineteen;
    for (int i = 1; i <= 19; ++i) nineteen += (i > 1 ? "," : "") + std::to_string(i);
    open(nineteen + ",,  ,\r\n" + nineteen + ",\"open,\r\nnext\r\n");
    ImportReading reading;
    ASSERT_EQ(readImportItems(reading), 0);
    EXPECT_EQ(reading.fieldsInLine, 22);
    EXPECT_FALSE(reading.leftOutHeld);
    ASSERT_EQ(readImportItems(reading), 0);
    EXPECT_EQ(reading.fieldsInLine, 20);
    EXPECT_TRUE(reading.leftOutHeld);
    EXPECT_EQ(ps.importItems[19], std::string("19"));
    ASSERT_EQ(readImportItems(reading), 0);
    EXPECT_EQ(reading.recordLine, 3);
    EXPECT_EQ(ps.importItems[1], std::string("next"));
}

TEST_F(ImportReader, SlotsARecordDoesNotReachKeepTheirText) {
    ds.impoMode = 0;
    open("a,b,c\rd\rlast");
    next(3);
    EXPECT_EQ(next(3), (V{"d", "b", "c"}));
    bool last = false;
    EXPECT_EQ(next(3, &last), (V{"last", "", ""}));  // at the end of the file they are emptied
    EXPECT_TRUE(last);
}

TEST_F(ImportReader, LongFieldsAreCutNeverOverrun) {
    ds.impoMode = 0;
    open(std::string(1000, 'x') + ",y\r");
    const V got = next(2);
    EXPECT_EQ(got[0], std::string(kImportFieldSize - 1, 'x'));
    EXPECT_EQ(got[1], "y");
}

// What a slot could not hold is told with the slot, so a record that uses it
// can be refused; the fault stays with a slot that later records do not reach.
TEST_F(ImportReader, EachSlotKnowsWhetherItHoldsItsFieldWhole) {
    ds.impoMode = 0;
    const std::string full(255, 'f');
    open(full + "," + full + "g,a" + std::string(1, '\0') + "b,q\"\"\"\r" + "next\r");
    ImportReading reading;
    ASSERT_EQ(readImportItems(reading), 0);
    EXPECT_EQ(reading.recordLine, 1);
    EXPECT_EQ(reading.fault[1], FieldFault::none);  // exactly 255 bytes fit
    EXPECT_EQ(reading.fault[2], FieldFault::tooLong);
    EXPECT_EQ(ps.importItems[2], full);
    EXPECT_EQ(reading.fault[3], FieldFault::nulByte);
    EXPECT_STREQ(ps.importItems[3], "ab");
    EXPECT_EQ(reading.fault[4], FieldFault::none);  // the comma layout keeps its quotes as data
    EXPECT_STREQ(ps.importItems[4], "q\"\"\"");
    ASSERT_EQ(readImportItems(reading), 0);
    EXPECT_EQ(reading.recordLine, 2);
    EXPECT_EQ(reading.fault[1], FieldFault::none);
    EXPECT_EQ(reading.fault[2], FieldFault::tooLong);  // not reached: kept with its text
    EXPECT_EQ(readImportItems(reading), 1);
    EXPECT_EQ(reading.fault[2], FieldFault::none);  // emptied at the end of the file
    EXPECT_FALSE(reading.overrun);
}

TEST_F(ImportReader, RecordsAreBoundedAndLinesCounted) {
    ds.impoMode = 0;
    // 25 fields on line 2: one record; line 3 follows.
    std::string line;
    for (int i = 1; i <= 25; ++i) line += (i > 1 ? "," : "") + std::to_string(i);
    open("first\r\n" + line + "\nthird\r");
    ImportReading reading;
    std::vector<std::int64_t> lines;
    for (int i = 0; i < 3; ++i) {
        readImportItems(reading);
        lines.push_back(reading.recordLine);
    }
    EXPECT_EQ(lines, (std::vector<std::int64_t>{1, 2, 3}));

    // A record may take kImportRecordMax bytes, not one more.
    struct Row {
        int line;
        std::string bytes;
        bool overrun;
    } rows[] = {
        {__LINE__, std::string(kImportRecordMax, 'z') + "\r\nok\r", false},
        {__LINE__, std::string(kImportRecordMax + 1, 'z') + "\rok\r", true},
        {__LINE__, std::string(kImportRecordMax + 1, '\0'), true},
        {__LINE__, std::string(5000, ',') + "\r", false},  // one record of 5001 fields
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        open(r.bytes);
        ImportReading bounded;
        int last = 0;
        for (int i = 0; i < 1000 && last == 0 && !bounded.overrun; ++i) last = readImportItems(bounded);
        EXPECT_EQ(bounded.overrun, r.overrun);
        EXPECT_EQ(last, 1);
    }
}

TEST_F(ImportReader, TemplateReferences) {
    ds.impoMode = 0;
    open("one,  ,three,4,5,6,7,eight\r");
    next(8);
    struct Row {
        int line;
        const char* templ;
        const char* expected;
    } rows[] = {
        {__LINE__, "<<0>>", "one"},
        {__LINE__, "<<1>>", "one"},
        {__LINE__, "<<08>>", "eight"},     // decimal, leading zero and all
        {__LINE__, "<<010>>", ""},         // field 10, which this record leaves empty: never octal 8
        {__LINE__, "<<0x3>>", "one"},      // never hexadecimal: "0", then "x" ends the number
        {__LINE__, "[<<2>>]", "[]"},       // blanks add nothing
        {__LINE__, "<<21>>|<<-5>>", "|"},  // outside the record: nothing
        {__LINE__, "x<<3", "xthree"},      // no ">>": the rest is the reference
        {__LINE__, "<< 3>>/<<>>", "three/one"},
        {__LINE__, "plain", "plain"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        EXPECT_EQ(expand(r.templ), r.expected);
    }
}

// A field number alone in Items stands for that field; anything else is a
// template as it stands.
TEST_F(ImportReader, ABareFieldNumberIsThatField) {
    ds.impoMode = 0;
    open("one,two,three,4,5,6,7,eight,9,10,11,12,13,14,15,16,17,18,19\r");
    next(19);
    struct Row {
        int line;
        const char* items;
        const char* templ;
        const char* expected;
    } rows[] = {
        {__LINE__, "1", "<<1>>", "one"},
        {__LINE__, " 3\t", "<<3>>", "three"},
        {__LINE__, "08", "<<8>>", "eight"},
        {__LINE__, "19", "<<19>>", "19"},
        {__LINE__, "20", "<<20>>", ""},  // a slot no field reaches
        {__LINE__, "21", "21", "21"},    // no slot of a record
        {__LINE__, "0", "0", "0"},
        {__LINE__, "100", "100", "100"},
        {__LINE__, "1a", "1a", "1a"},
        {__LINE__, "1 2", "1 2", "1 2"},
        {__LINE__, "", "", ""},
        {__LINE__, "<<2>>-1", "<<2>>-1", "two-1"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        const std::string templ = importTemplateFor(r.items);
        EXPECT_EQ(templ, r.templ);
        EXPECT_EQ(expand(templ.c_str()), r.expected);
    }
}

TEST_F(ImportReader, AnExpansionLongerThan255BytesIsReported) {
    ds.impoMode = 0;
    open(std::string(200, 'a') + "\r");
    next(1);
    bool fits = true;
    const std::string got = expand("<<1>><<1>>", &fits);
    EXPECT_FALSE(fits);
    EXPECT_EQ(got.size(), 255u);
    expand("<<1>>", &fits);
    EXPECT_TRUE(fits);
}

TEST_F(ImportReader, TheTemplateTellsWhichSlotsItUses) {
    ds.impoMode = 0;
    open("a,b,c\r");
    next(3);
    unsigned char p[kTextSize] = {};
    pstrSet(p, "<<3>>-<<0>><<25>>x");
    char out[kImportBuiltMax + 1] = {};
    std::uint32_t used = 0;
    EXPECT_TRUE(buildImportText(out, sizeof out, p, &used));
    EXPECT_STREQ(out, "c-ax");
    EXPECT_EQ(used, (1u << 1) | (1u << 3));
}

// What the run reads from a file by its first bytes: a UTF-8 mark is
// skipped, UTF-16 with its mark comes out as UTF-8, any other first bytes are
// text as they stand, and what cannot be read says why.
TEST_F(ImportReader, TheFirstBytesDecideHowTheFileIsRead) {
    using O = ImportSource::Outcome;
    struct Row {
        int line;
        std::string bytes;
        O outcome;
        const char* encoding;
        std::string text;  // everything read, or the start of the problem
    } rows[] = {
        {__LINE__, "a,b\r\n", O::opened, "", "a,b\r\n"},
        {__LINE__,
         "\xEF\xBB\xBF"
         "a,b\n",
         O::opened, "", "a,b\n"},
        {__LINE__, "\xEF\xBBx", O::opened, "", "\xEF\xBBx"},  // no mark: text as it stands
        {__LINE__,
         "\xFF"
         "abc",
         O::opened, "",
         "\xFF"
         "abc"},
        {__LINE__, "\xFE", O::opened, "", "\xFE"},
        // UTF-16: "aé€" and U+1F600 as a surrogate pair, then CR LF.
        {__LINE__,
         std::string("\xFF\xFE"
                     "a\0\xE9\0\xAC\x20\x3D\xD8\x00\xDE\r\0\n\0",
                     16),
         O::opened, "UTF-16LE", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\r\n"},
        {__LINE__, std::string("\xFE\xFF\0a\0,\0b", 8), O::opened, "UTF-16BE", "a,b"},
        {__LINE__, "", O::empty, "", "The import file "},
        {__LINE__, "\xEF\xBB\xBF", O::empty, "", "The import file "},
        {__LINE__, "\xFF\xFE", O::empty, "", "The import file "},
        {__LINE__, std::string("\xFF\xFE\0\0a\0\0\0", 8), O::refused, "", "The import file "},
    };
    const auto path = dataHome() / "source.txt";
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << r.bytes;
        const ImportSource source = openImportSource(path.c_str());
        EXPECT_EQ(source.outcome, r.outcome);
        EXPECT_EQ(source.encoding, r.encoding);
        if (source.file == nullptr) {
            EXPECT_EQ(source.problem.rfind(r.text + path.string(), 0), 0u) << source.problem;
            continue;
        }
        std::string text;
        for (int c; (c = std::fgetc(source.file)) != EOF;) text += static_cast<char>(c);
        EXPECT_FALSE(std::ferror(source.file));
        std::fclose(source.file);
        EXPECT_EQ(text, r.text);
    }
    // UTF-32 is named in its refusal.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string("\0\0\xFE\xFF\0\0\0a", 8);
    EXPECT_NE(openImportSource(path.c_str()).problem.find("UTF-32 (big-endian)"), std::string::npos);
}

TEST_F(ImportReader, BrokenUtf16IsAReadErrorWhereItBreaks) {
    const auto path = dataHome() / "broken.txt";
    for (const std::string& bytes : {std::string("\xFF\xFE"
                                                 "a\0\x00\xDC",
                                                 6),  // a lone low surrogate
                                     std::string("\xFF\xFE"
                                                 "a\0\x3D\xD8"
                                                 "b\0",
                                                 8),  // no low half
                                     std::string("\xFF\xFE"
                                                 "a\0b",
                                                 5)}) {  // an odd last byte
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        const ImportSource source = openImportSource(path.c_str());
        ASSERT_NE(source.file, nullptr);
        EXPECT_EQ(std::fgetc(source.file), 'a');
        EXPECT_EQ(std::fgetc(source.file), EOF);
        EXPECT_TRUE(std::ferror(source.file));
        std::fclose(source.file);
    }
}

TEST_F(ImportReader, OnlyRegularFilesAreOpened) {
    const auto fifo = dataHome() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Row {
        int line;
        std::string path;
        const char* problem;
    } rows[] = {
        {__LINE__, fifo.string(), "is not a regular file"},  // opening one would wait for a writer
        {__LINE__, "/dev/zero", "is not a regular file"},    // would never end
        {__LINE__, dataHome().string(), "is not a regular file"},
        {__LINE__, (dataHome() / "absent").string(), "cannot be opened: No such file or directory"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        std::string problem;
        EXPECT_EQ(openRegularFile(r.path.c_str(), problem), nullptr);
        EXPECT_EQ(problem, "The import file " + r.path + " " + r.problem);
    }
}

TEST(FgetsCR, ReadsOneLineWithoutItsEnd) {
    const auto path = std::filesystem::temp_directory_path() / "ludmark-fgetscr.txt";
    std::ofstream(path, std::ios::binary) << "first\rsecond\nthird\r\nfourth";
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char buf[8] = {};
    EXPECT_STREQ(fgetsCR(buf, 7, f), "first");
    EXPECT_STREQ(fgetsCR(buf, 3, f), "sec");  // size bytes at most
    EXPECT_STREQ(fgetsCR(buf, 7, f), "ond");
    EXPECT_STREQ(fgetsCR(buf, 7, f), "third");
    EXPECT_STREQ(fgetsCR(buf, 7, f), "fourth");  // CR LF is one line end
    std::fclose(f);
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace ludmark
