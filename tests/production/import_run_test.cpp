// The import file reader and the template: records, fields, quotes, line ends
// and <<n>> references, read from small files written here.
#include "production/import_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "symbology/core/design_state.h"
#include "symbology/core/text_buffer.h"
#include "tests/support/design_fixture.h"

namespace ludmark {
namespace {

class ImportReader : public test::DesignFixture {
   protected:
    void TearDown() override {
        if (vimportRef) std::fclose(vimportRef);
        vimportRef = nullptr;
        DesignFixture::TearDown();
    }
    void open(const std::string& bytes) {
        const auto path = dataHome() / "records.txt";
        std::ofstream(path, std::ios::binary) << bytes;
        for (auto& slot : importItems) slot[0] = 0;
        vimportRef = std::fopen(path.c_str(), "rb");
        ASSERT_NE(vimportRef, nullptr);
    }
    // The fields of the next record (slots 1 .. n) and whether it was the last.
    std::vector<std::string> next(int n, bool* last = nullptr) {
        const int end = GetImportItems();
        if (last) *last = end == 1;
        std::vector<std::string> fields;
        for (int i = 1; i <= n; ++i) fields.emplace_back(importItems[i]);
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

TEST_F(ImportReader, LayoutsAndLineEnds) {
    // Mode 3 ends records at LF; the CR stays in the last field.
    ds.impoMode = 3;
    open("A1,B1\r\nA2,B2\r\n");
    EXPECT_EQ(next(2), (V{"A1", "B1\r"}));
    // LF-only lines in mode 0: the LF is ignored and the lines run together.
    ds.impoMode = 0;
    open("A1,B1\nA2,B2\n");
    EXPECT_EQ(next(3), (V{"A1", "B1A2", "B2"}));
    // Quotes: a separator inside them belongs to the field only in mode 4.
    ds.impoMode = 4;
    open("1,\"2,3\",4\r");
    EXPECT_EQ(next(3), (V{"1", "2,3", "4"}));
    ds.impoMode = 0;
    open("1,\"2,3\",4\r");
    EXPECT_EQ(next(4), (V{"1", "2", "3", "4"}));
    ds.impoMode = 1;
    open("a\tb,c\r");
    EXPECT_EQ(next(2), (V{"a", "b,c"}));
    ds.impoMode = 2;
    open("a;b,c\r");
    EXPECT_EQ(next(2), (V{"a", "b,c"}));
}

TEST_F(ImportReader, NineteenFieldsMakeARecord) {
    ds.impoMode = 0;
    std::string line;
    for (int i = 1; i <= 25; ++i) line += (i > 1 ? "," : "") + std::to_string(i);
    open(line + "\r");
    V first = next(19);
    EXPECT_EQ(first.front(), "1");
    EXPECT_EQ(first.back(), "19");
    EXPECT_EQ(importItems[20][0], 0);
    EXPECT_EQ(next(6), (V{"20", "21", "22", "23", "24", "25"}));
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
        {__LINE__, "<<010>>", "eight"},  // octal, as "%i" reads it
        {__LINE__, "<<0x3>>", "three"},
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

TEST(FgetsCR, ReadsOneLineWithoutItsEnd) {
    const auto path = std::filesystem::temp_directory_path() / "ludmark-fgetscr.txt";
    std::ofstream(path, std::ios::binary) << "first\rsecond\nthird";
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char buf[8] = {};
    EXPECT_STREQ(fgetsCR(buf, 7, f), "first");
    EXPECT_STREQ(fgetsCR(buf, 3, f), "sec");  // size bytes at most
    EXPECT_STREQ(fgetsCR(buf, 7, f), "ond");
    EXPECT_STREQ(fgetsCR(buf, 7, f), "third");
    std::fclose(f);
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace ludmark
