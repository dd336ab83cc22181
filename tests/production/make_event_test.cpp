// The make event's properties and their parsers.
#include "production/make_event.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "production/import_run.h"
#include "production/make_limits.h"
#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "tests/support/design_fixture.h"

namespace ludmark {
namespace {

class MakeProperties : public test::DesignFixture {
   protected:
    void TearDown() override {
        ps.externalImport = {};
        DesignFixture::TearDown();
    }
    static void apply(MakeRecord record) { ConvertDescription(MakeEvent{{std::move(record)}}); }
};

TEST_F(MakeProperties, SizeHeightAndBarWidthReduction) {
    apply({{"Psiz", "150"}, {"bSav", "eps"}});
    EXPECT_DOUBLE_EQ(ds.Siz, 150.0);
    EXPECT_EQ(ds.cLength, 150);
    EXPECT_EQ(ds.tool, 2);
    EXPECT_EQ(ds.ill, 95);

    apply({{"Psiz", " 87.9"}});
    EXPECT_DOUBLE_EQ(ds.Siz, 87.9);
    EXPECT_EQ(ds.cLength, 87);
    apply({{"Psiz", "big"}});
    EXPECT_DOUBLE_EQ(ds.Siz, 0.0);

    ds.lMode = 0;
    apply({{"bHEI", "-20"}});
    EXPECT_DOUBLE_EQ(ds.Hei, 20.0);
    EXPECT_DOUBLE_EQ(ds.cuHei, 20.0);
    EXPECT_EQ(ds.lMode, 4);
    apply({{"bHEI", "-20"}});
    EXPECT_EQ(ds.lMode, 0);
    apply({{"bHEI", "250"}});
    EXPECT_DOUBLE_EQ(ds.Hei, 200.0);

    ds.BW = 3;
    apply({{"bBwr", "-30"}});
    EXPECT_EQ(ds.BWidthRed, -30);
    EXPECT_EQ(ds.BW, 0);
}

TEST_F(MakeProperties, CodeTextAndAddOn) {
    copyText(ds.chAddCode, "99");
    apply({{"pnam", "501234567890"}});
    EXPECT_STREQ(ds.chMainCode, "501234567890");
    EXPECT_STREQ(ds.chMainCode2, "501234567890");
    EXPECT_STREQ(ds.chAddCode, "99");  // no '|': the add-on stays
    apply({{"pnam", "501234567890|12"}});
    EXPECT_STREQ(ds.chMainCode, "501234567890");
    EXPECT_STREQ(ds.chAddCode, "12");
    EXPECT_STREQ(ds.chAddCode2, "12");
    EXPECT_EQ(ds.len2, 2);
    EXPECT_EQ(ds.len22, 2);
}

// The data ends at the first '|' that no backslash escapes; the data keeps
// its escapes for the build, the add-on text is taken as it stands.
TEST_F(MakeProperties, EscapedBarsStayInTheData) {
    struct Case {
        std::string_view typed, data;
        std::optional<std::string_view> addOn;
    };
    const Case cases[] = {
        {"A~B{\\|}", "A~B{\\|}", std::nullopt},
        {"A~B{|}", "A~B{", "}"},
        {"A\\\\|12", "A\\\\", "12"},        // \\ is a backslash: the bar after it splits
        {"A\\\\\\|B|C", "A\\\\\\|B", "C"},  // \\ then \|
        {"C:\\dir\\file", "C:\\dir\\file", std::nullopt},
        {"A\\d124|B", "A\\d124", "B"},  // a number escape is no bar
        {"|X", "", "X"},
        {"A\\", "A\\", std::nullopt},  // a last backslash escapes nothing
        {"x|y|z", "x", "y|z"},         // only the first bare bar splits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed));
        const DataParts parts = splitData(c.typed);
        EXPECT_EQ(parts.data, c.data);
        EXPECT_EQ(parts.addOn, c.addOn);
        copyText(ds.chAddCode, "99");
        apply({{"pnam", std::string(c.typed)}});
        EXPECT_EQ(textOf(ds.chMainCode), c.data);
        EXPECT_EQ(textOf(ds.chMainCode2), c.data);
        EXPECT_EQ(ds.len1, static_cast<std::int64_t>(c.data.size()));
        EXPECT_EQ(textOf(ds.chAddCode), c.addOn.value_or("99"));
    }
}

// 'padd' sets the add-on (or option) text by itself, a '|' and all, and
// leaves the data alone.
TEST_F(MakeProperties, TheAddOnKeySetsTheAddOnAsItStands) {
    copyText(ds.chMainCode, "501234567890");
    apply({{"padd", "1|2"}});
    EXPECT_EQ(textOf(ds.chMainCode), "501234567890");
    EXPECT_EQ(textOf(ds.chAddCode), "1|2");
    EXPECT_EQ(textOf(ds.chAddCode2), "1|2");
    EXPECT_EQ(ds.len2, 3);
    EXPECT_EQ(ds.len22, 3);
    apply({{"padd", ""}});
    EXPECT_EQ(textOf(ds.chAddCode), "");
    EXPECT_EQ(ds.len2, 0);
    apply({{"padd", std::string(300, '5')}});
    EXPECT_EQ(ds.len2, static_cast<std::int64_t>(kAddOnMax));
}

TEST_F(MakeProperties, TheFirstOccurrenceOfAKeyWins) {
    apply({{"type", "QRCode"}, {"type", "EAN 13"}});
    EXPECT_EQ(ds.code, 40);
    ConvertDescription(MakeEvent{{{{"Psiz", "120"}}, {{"Psiz", "80"}}}});
    EXPECT_DOUBLE_EQ(ds.Siz, 120.0);
}

TEST_F(MakeProperties, UnknownKeysAndOverlongValuesAreSkipped) {
    ds.Siz = 100.0;
    apply({{"zzzz", "1"}, {"Psiz", std::string(kPropertyValueMax + 1, '1')}});
    EXPECT_DOUBLE_EQ(ds.Siz, 100.0);
}

TEST_F(MakeProperties, ExportWords) {
    struct Row {
        int line;
        const char* word;
        int tool, outToFile, ill, purePost;
    } rows[] = {
        {__LINE__, "eps1.1PC", 3, 1, 1, 0},      {__LINE__, "eps88PC", 3, 1, 88, 0},
        {__LINE__, "epsPC", 3, 1, 95, 0},        {__LINE__, "eps3PC", 3, 1, 93, 0},
        {__LINE__, "eps5PC", 3, 1, 95, 0},       {__LINE__, "eps1.1", 2, 1, 1, 0},
        {__LINE__, "eps", 2, 1, 95, 0},          {__LINE__, "eps3", 2, 1, 93, 0},
        {__LINE__, "eps5", 2, 1, 95, 0},         {__LINE__, "eps88", 2, 1, 88, 0},
        {__LINE__, "ps", 2, 1, 95, 1},           {__LINE__, "pjl", 2, 1, 95, 2},
        {__LINE__, "pictclip", 0, 0, 77, 0},     {__LINE__, "pictfile", 0, 1, 77, 0},
        {__LINE__, "text", 1, 0, 0, 0},          {__LINE__, "textfile", 1, 1, 2048, 0},
        {__LINE__, "textfileascii", 1, 1, 0, 0}, {__LINE__, "pdf", 8, 1, 95, 0},
        {__LINE__, "EPS", 5, 5, 77, 0},  // not a word: only purePost is reset
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        ds.tool = 5, ds.outToFile = 5, ds.ill = 77, ds.purePost = 9;
        SetProperty("bSav", r.word);
        EXPECT_EQ(ds.tool, r.tool);
        EXPECT_EQ(ds.outToFile, r.outToFile);
        EXPECT_EQ(ds.ill, r.ill);
        EXPECT_EQ(ds.purePost, r.purePost);
    }
}

TEST_F(MakeProperties, OptionWords) {
    ds.human = 0, ds.line = 5.0, ds.para = 1, ds.textAsFont = 1, ds.non_drawn = 0;
    SetProperty("bOpt", "noHumans,ExMarg=12,Font=Courier");
    EXPECT_EQ(ds.human, 0);
    EXPECT_EQ(ds.extraMargin, 12);
    EXPECT_EQ(pstrView(ds.fontBelow), "Courier");
    EXPECT_EQ(ds.textAsFont, 1);
    EXPECT_DOUBLE_EQ(ds.line, 0.0);
    EXPECT_EQ(ds.para, 0);
    EXPECT_EQ(ds.non_drawn, 1);

    SetProperty("bOpt", "xxMarg 5");  // the first character is not compared
    EXPECT_EQ(ds.extraMargin, 5);
    SetProperty("bOpt", "ExMarg=012");  // decimal, never octal
    EXPECT_EQ(ds.extraMargin, 12);

    SetProperty("bOpt", "LineAboveHumans,EndBars,Trans,OneLine");
    EXPECT_EQ(ds.AboveHu, 1);
    EXPECT_EQ(ds.end_bars, 1);
    EXPECT_EQ(ds.transpar_ent, 1);
    EXPECT_EQ(ds.human, 4);
    EXPECT_DOUBLE_EQ(ds.line, 0.0);  // "LineAboveHumans" is not "Line"

    SetProperty("bOpt", "box");
    EXPECT_DOUBLE_EQ(ds.line, 13.606302);
    EXPECT_DOUBLE_EQ(ds.gline, 13.606302);
    SetProperty("bOpt", "parallels,HGauges,flushBars");
    EXPECT_EQ(ds.para, 1);
    EXPECT_DOUBLE_EQ(ds.line, 14.0);
    EXPECT_EQ(ds.Hgauge, 2);
    EXPECT_EQ(ds.flushBars, 0);

    ds.insetAmount = 2;
    SetProperty("bOpt", "CutMarks,FSize=9,Line=2.5,Baseline=-1.5,Inset=016");
    EXPECT_EQ(ds.cutMarks, 1);
    EXPECT_EQ(ds.customTeSize, 9);
    EXPECT_DOUBLE_EQ(ds.line, 2.5);
    EXPECT_DOUBLE_EQ(ds.gBaseAdjust, -1.5);
    EXPECT_EQ(ds.insetAmount, 16);

    SetProperty("bOpt", "Fold=/tmp/labels,def");
    EXPECT_STREQ(ds.globFolS, "/tmp/labels");
    EXPECT_EQ(ds.fileDia, 2);  // "def" comes later and is applied later

    ds.line = 3.0;
    ds.extraMargin = 4;
    SetProperty("bOpt", "\"noHumans");  // a quote only resets
    EXPECT_EQ(ds.human, 1);
    EXPECT_DOUBLE_EQ(ds.line, 0.0);
    EXPECT_EQ(ds.extraMargin, 0);
}

TEST_F(MakeProperties, Colours) {
    SetProperty("COLR", "0 0 0 100");
    EXPECT_EQ(ds.cyan2, 0);
    EXPECT_EQ(ds.black2, 100);
    EXPECT_EQ(ds.customColour, 0);

    SetProperty("COLR", "10 20 30 40");
    SetProperty("COLR", "Reflex Blue");
    EXPECT_EQ(ds.customColour, 1);
    EXPECT_EQ(pstrView(ds.customCol), "Reflex Blue");
    EXPECT_EQ(ds.cyan2, 10);  // a name alone keeps the process colours
    EXPECT_EQ(ds.black2, 40);

    SetProperty("COLR", "Gold:0 20 60 20");
    EXPECT_EQ(pstrView(ds.customCol), "Gold");
    EXPECT_EQ(ds.magenta2, 20);
    EXPECT_EQ(ds.yellow2, 60);

    SetProperty("COLR", "\"");
    EXPECT_EQ(ds.customColour, 0);
    EXPECT_EQ(pstrView(ds.customCol), "");
    EXPECT_EQ(ds.yellow2, 60);

    SetProperty("COLR", "50 60");  // fewer than four numbers: the rest stay
    EXPECT_EQ(ds.cyan2, 50);
    EXPECT_EQ(ds.magenta2, 60);
    EXPECT_EQ(ds.yellow2, 60);
    EXPECT_EQ(ds.black2, 20);
}

// A colour value written as numbers is numbers, whatever form they take: the
// number rule takes or refuses it, naming the option and the value, and it
// is never a spot colour of that name (black ink, and a name no library
// holds).  A value with anything else in a field stays a name.
TEST_F(MakeProperties, AColourWrittenAsNumbersIsNeverASpotColourName) {
    constexpr const char* kRefused =
        "--colour (COLR) percentages must be a whole number from 0 to 100 (percent)";
    const struct {
        int line;
        std::string value;
        bool numbers;  // judged as numbers (false: a spot colour's name)
        bool refused;
    } rows[] = {
        // The number rule's form, with blanks around and between.
        {__LINE__, "10 20 30 40", true, false},
        {__LINE__, " 10 20 30 40", true, false},
        {__LINE__, "10\t20  30 40 ", true, false},
        // Other forms of numbers: signs, exponents, points, inf and nan.
        {__LINE__, "+10 0 0 100", true, true},
        {__LINE__, "nan nan nan nan", true, true},
        {__LINE__, "NaN 0 0 100", true, true},
        {__LINE__, "-inf 0 0 100", true, true},
        {__LINE__, "Infinity 0 0", true, true},
        {__LINE__, "1e1 0 0 100", true, true},
        {__LINE__, ".5e2 0 0 100", true, true},
        {__LINE__, "-5 0 0 100", true, true},
        {__LINE__, "-0 0 0 100", true, false},
        {__LINE__, "+10", true, true},
        {__LINE__, "-.5 .5", true, true},
        {__LINE__, "+1 2 3 4 5", true, true},
        {__LINE__, "--10 0 0 0", true, true},
        // Digits of other scripts, with the signs, points and blanks typed beside them.
        {__LINE__, "\uFF11\uFF10 0 0 100", true, true},
        {__LINE__, "\u0661\u0660\u3000\u0660\u3000\u0660\u3000\u0661\u0660\u0660", true, true},
        {__LINE__, "\U0001D7CF\U0001D7CE 0 0 100", true, true},
        {__LINE__, "\uFF0B\uFF11 \u2212\uFF10\uFF0E\uFF15 1\uFF45\uFF11", true, true},
        {__LINE__, "0\u00A0\u0966 0 0", true, true},
        {__LINE__, "\uFF11\uFF10 Red", true, true},
        // Names, however many digits they hold.
        {__LINE__, "Reflex Blue", false, false},
        {__LINE__, "PANTONE 185 C", false, false},
        {__LINE__, "Warm Red 2X", false, false},
        {__LINE__, "e1 0 0 100", false, false},
        {__LINE__, "+10 0 0 100x", false, false},
        {__LINE__, "PANTONE \uFF11\uFF18\uFF15 C", false, false},
        {__LINE__, "\uFF45\uFF11 0 0 100", false, false},
        {__LINE__, "+\uFF11\uFF10x 0 0 100", false, false},
        {__LINE__, "\u00B9\u2070 0 0 100", false, false},  // superscripts are no decimal digits
        {__LINE__, "\uFF0B 0 0 100", false, false},
        {__LINE__, "- 0 0 100", false, false},
        {__LINE__, "nano 0 0 100", false, false},
        {__LINE__, "+10:0 0 0 100", false, false},
        {__LINE__, "+10 0:0 0 0 100", false, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.line);
        EXPECT_EQ(colourGivesPercentages(r.value), r.numbers);
        const std::string refusal = refusePropertyValue("COLR", r.value);
        if (r.refused) {
            EXPECT_EQ(refusal, std::string(kRefused) + ", not \"" + r.value +
                                   "\"; up to four: cyan, magenta, yellow, black")
                << refusal;
            continue;
        }
        EXPECT_EQ(refusal, "");
        ds.customColour = 1;
        pstrSet(ds.customCol, "Before");
        ds.cyan2 = ds.magenta2 = ds.yellow2 = 7;
        SetProperty("COLR", r.value);
        if (r.numbers) {
            EXPECT_EQ(ds.customColour, 0);
            EXPECT_EQ(pstrView(ds.customCol), "");
            EXPECT_NE(ds.cyan2, 7);
        } else {
            EXPECT_EQ(ds.customColour, 1);
            EXPECT_EQ(pstrView(ds.customCol), r.value.substr(0, r.value.find(':')));
        }
    }
}

TEST_F(MakeProperties, ImportWords) {
    SetProperty("bImp", "tabs,/data/list.txt,12,0,2,1,3");
    EXPECT_EQ(ds.impoMode, 1);
    EXPECT_EQ(ds.background, 2);
    EXPECT_STREQ(ps.externalImport.path, "/data/list.txt");
    EXPECT_EQ(ps.externalImport.dataLength, 12);
    EXPECT_EQ(ps.externalImport.startLine, 2);
    EXPECT_EQ(ps.externalImport.nameField, 1);
    EXPECT_EQ(ps.externalImport.countPlusOne, 4);

    ImportText it;
    ASSERT_EQ(GetImportText(it, nullptr), 0);
    EXPECT_EQ(it.recordCount, 3);  // the count asked for, not one more
    EXPECT_EQ(it.separator, '\t');
    EXPECT_STREQ(ps.impoFile, "/data/list.txt");

    SetProperty("bImp", "commas,/a,b/list.csv,13,0,1,2,016");  // a comma in the path; decimal
    EXPECT_EQ(ds.impoMode, 0);
    EXPECT_STREQ(ps.externalImport.path, "/a,b/list.csv");
    EXPECT_EQ(ps.externalImport.countPlusOne, 17);
    SetProperty("bImp", "merge,x.csv,1,0,1,0,1");
    EXPECT_EQ(ds.impoMode, 2);
    SetProperty("bImp", "basic,x.csv,1,0,1,0,1");
    EXPECT_EQ(ds.impoMode, 3);
    SetProperty("bImp", "quoted,x.csv,1,0,1,0,1");  // the layout whose quoted fields hold commas
    EXPECT_EQ(ds.impoMode, kQuotedImportMode);

    ds.background = 0;
    ds.impoMode = 4;
    SetProperty("bImp", "clip");
    SetProperty("bImp", "lines,x.csv,1,0,1,0,1");
    EXPECT_EQ(ds.background, 0);
    EXPECT_EQ(ds.impoMode, 4);
}

TEST_F(MakeProperties, ExportFolder) {
    SetProperty("bTat", "/tmp/out");
    EXPECT_STREQ(ds.globFolS, "/tmp/out");
    EXPECT_EQ(ds.fileDia, 3);
    SetProperty("bTat", ":Barcodes:Out");  // a colon path, relative
    EXPECT_EQ(textOf(ds.globFolS).find(':'), std::string_view::npos);
    EXPECT_NE(textOf(ds.globFolS).find("Barcodes/Out"), std::string_view::npos);
}

TEST(GetToChar, TakesTheFirstCharacterThenStopsAtTheSeparator) {
    unsigned char out[kTextSize] = {};
    EXPECT_EQ(GetToChar(out, "ab,cd", 0, ','), 2);
    EXPECT_EQ(pstrView(out), "ab");
    EXPECT_EQ(GetToChar(out, "a,,x", 2, ','), 4);  // an empty item joins the next one
    EXPECT_EQ(pstrView(out), ",x");
    EXPECT_EQ(GetToChar(out, "a>b", 0, ','), 1);
    EXPECT_EQ(compareNstr("ExMarg", "xxMarg 5", 6), 0);
    EXPECT_EQ(compareNstr("ExMarg", "ExMarh", 6), 1);
}

}  // namespace
}  // namespace ludmark
