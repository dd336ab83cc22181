// The settings file: every field survives a save and a load, the writer's
// bytes for a fixed design equal a hand-written file, the older binary layout
// loads, a file that is no whole record of valid values is never applied but
// told and kept, and a design that cannot be saved is told.
#include "production/settings_file.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/folders.h"
#include "platform/utf8.h"
#include "production/menu_dispatch.h"
#include "production/option_menus.h"
#include "shell/text_buffer.h"
#include "symbology/core/catalogue.h"
#include "symbology/core/design_state.h"
#include "test_paths.h"
#include "tests/support/design_fixture.h"
#include "tests/support/fake_field.h"
#include "tests/support/files.h"
#include "tests/support/service_helpers.h"

namespace ludmark {
namespace {

using test::slurpFile;

namespace fs = std::filesystem;

void spit(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// The fields of a text file, without their terminators.
std::vector<std::string> fieldsOf(const std::string& text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    for (std::size_t end; (end = text.find("<end>\n", at)) != std::string::npos; at = end + 6)
        out.push_back(text.substr(at, end - at));
    return out;
}

std::string joinFields(const std::vector<std::string>& fields) {
    std::string out;
    for (const auto& f : fields) out += f + "<end>\n";
    return out;
}

class SettingsFile : public test::PromptedDesignFixture {
   protected:
    std::string path(const char* name = "test.def") const { return (dataHome() / name).string(); }

    // Loads path as the "Default" record; returns GetTheDefault's result.
    int load(const std::string& p, std::int32_t mode = 0) {
        char name[256] = {};
        const int r = GetTheDefault(p.c_str(), name, mode);
        loadedName = name;
        return r;
    }

    // The EAN-13 start design with the values the golden file shows.
    void fixedDesign() {
        GetCodeText();
        ds.Siz = 100.5;
        ds.BWidthRed = -40;
        copyText(ds.chMainCode, "501234567890");
        ds.len1 = 12;
        copyText(ds.chAddCode, "12");
        ds.len2 = 2;
        ds.gBaseAdjust = -1.5;
        ds.hMode = 2;
        ds.iBrow = 1;
    }

    std::string loadedName;
};

struct IntField {
    const char* name;
    std::int32_t DesignState::*field;
    std::int32_t value;
};

// A value for every whole-number field, none of them its start value.
const IntField kIntFields[] = {
    {"code", &DesignState::code, 6},
    {"variation1", &DesignState::variation1, 10},
    {"non_drawn", &DesignState::non_drawn, 1},
    {"tool", &DesignState::tool, 3},
    {"purePost", &DesignState::purePost, 1},
    {"human", &DesignState::human, 0},
    {"showSpecs", &DesignState::showSpecs, 0},
    {"flushBars", &DesignState::flushBars, 0},
    {"Hgauge", &DesignState::Hgauge, 2},
    {"outToFile", &DesignState::outToFile, 2},
    {"chSpace", &DesignState::chSpace, 1},
    {"ratio", &DesignState::ratio, 3},
    {"BW", &DesignState::BW, 2},
    {"black2", &DesignState::black2, 10},
    {"yellow2", &DesignState::yellow2, 20},
    {"cyan2", &DesignState::cyan2, 30},
    {"magenta2", &DesignState::magenta2, 40},
    {"black22", &DesignState::black22, 15},
    {"yellow22", &DesignState::yellow22, 25},
    {"cyan22", &DesignState::cyan22, 35},
    {"magenta22", &DesignState::magenta22, 45},
    {"BWidthRed", &DesignState::BWidthRed, -40},
    {"showDia", &DesignState::showDia, 1},
    {"textAsFont", &DesignState::textAsFont, 1},
    {"cutMarks", &DesignState::cutMarks, 1},
    {"transpar_ent", &DesignState::transpar_ent, 1},
    {"non_light", &DesignState::non_light, 0},
    {"insetAmount", &DesignState::insetAmount, 7},
    {"grip", &DesignState::grip, 25},
    {"nCheck", &DesignState::nCheck, 1},
    {"customTeSize", &DesignState::customTeSize, 14},
    {"appID", &DesignState::appID, 1},
    {"ill", &DesignState::ill, 88},
    {"fileTyp", &DesignState::fileTyp, 0},
    {"AboveHu", &DesignState::AboveHu, 1},
    {"smallFirstChar", &DesignState::smallFirstChar, 1},
    {"lMode", &DesignState::lMode, 4},
    {"cLength", &DesignState::cLength, 80},
    {"drawExtraText", &DesignState::drawExtraText, 1},
    {"strip_extra", &DesignState::strip_extra, 2},
    {"extraMargin", &DesignState::extraMargin, 20},
    {"para", &DesignState::para, 1},
    {"end_bars", &DesignState::end_bars, 1},
    {"spec", &DesignState::spec, 2},
    {"features", &DesignState::features, 1},
    {"iLock", &DesignState::iLock, 1},
    {"iBrow", &DesignState::iBrow, 1},
    {"HaTex", &DesignState::HaTex, 2},
    {"extrablocks", &DesignState::extrablocks, 3},
    {"attTop", &DesignState::attTop, 1},
    {"overPrint", &DesignState::overPrint, 1},
};

TEST_F(SettingsFile, EveryFieldSurvivesASaveAndALoad) {
    for (const IntField& f : kIntFields) ds.*f.field = f.value;
    ds.Siz = 100.5;
    ds.Hei = 26.26;
    ds.cuHei = 12.35;
    ds.line = 3.0;
    ds.gBaseAdjust = -1.25;
    ds.gTrackAdjust = 0.5;
    copyText(ds.chMainCode, "ABC-123");
    ds.len1 = 7;
    copyText(ds.chAddCode, "12");
    ds.len2 = 2;
    pstrSet(ds.fontBelow, "Helvetica-Bold");
    SetAsDefault(path().c_str(), "Default", 0);

    resetDesignStateToStartValues();
    ResetBarcodeDefaults();
    ASSERT_EQ(load(path()), 1);
    EXPECT_EQ(loadedName, "Default");
    for (const IntField& f : kIntFields) EXPECT_EQ(ds.*f.field, f.value) << f.name;
    EXPECT_EQ(ds.Siz, 100.5);
    EXPECT_EQ(ds.Hei, 26.26);
    EXPECT_EQ(ds.cuHei, 12.35);
    EXPECT_EQ(ds.line, 3.0);
    EXPECT_EQ(ds.gline, 3.0);
    EXPECT_EQ(ds.gBaseAdjust, -1.25);
    EXPECT_EQ(ds.gTrackAdjust, 0.5);
    EXPECT_EQ(textOf(ds.chMainCode), "ABC-123");
    EXPECT_EQ(ds.len1, 7);
    EXPECT_EQ(textOf(ds.chAddCode), "12");
    EXPECT_EQ(ds.len2, 2);
    EXPECT_EQ(pstrView(ds.fontBelow), "Helvetica-Bold");
    EXPECT_EQ(textOf(ds.TeF), "Full Ascii C39");  // mode 0 names the type from the catalogue
}

TEST_F(SettingsFile, WriterBytesForAFixedDesignEqualTheHandWrittenFile) {
    fixedDesign();
    SetAsDefault(path().c_str(), "Default", 0);
    EXPECT_EQ(slurpFile(path()), slurpFile(fs::path(LUDMARK_TEST_DATA) / "production" / "ean13_default.def"));
    // Saving has two effects on the running design.
    EXPECT_EQ(ds.hMode, 0);
    ds.Siz = 5.0;
    SetAsDefault(path().c_str(), "Default", 0);
    EXPECT_EQ(ds.Siz, 100.0);
    EXPECT_EQ(fieldsOf(slurpFile(path()))[14], "100");
}

// A number with a fraction goes round load and save unchanged: the file holds
// 5.26 mm as 5 and 26, the design 5.2599999... (binary), and cutting the
// hundredths of that took one off at every save; the baseline and tracking
// adjustments (ten-thousandths) lost theirs the same way.
TEST_F(SettingsFile, NumbersWithFractionsComeBackAsTheyWereRead) {
    struct Field {
        int number;  // from 1, in file order
        const char* text;
    };
    struct Case {
        const char* what;
        std::vector<Field> fields;
    } cases[] = {
        // Siz 15 and 50, Hei 16 and 48, cuHei 45 and 49 (whole part, hundredths).
        {"height 5.26, found by fuzzing", {{16, "5"}, {48, "26"}}},
        {"12.35 each", {{15, "12"}, {50, "35"}, {16, "12"}, {48, "35"}, {45, "12"}, {49, "34"}}},
        {"small hundredths", {{15, "10"}, {50, "1"}, {16, "0"}, {48, "29"}, {45, "0"}, {49, "57"}}},
        {"largest", {{15, "9999"}, {50, "99"}, {16, "4999"}, {48, "99"}, {45, "1"}, {49, "13"}}},
        // The heights' millionths beyond their hundredths: Hei 67, cuHei 68.
        {"height 21.008", {{16, "21"}, {48, "0"}, {67, "8000"}}},
        {"entered height -3.457", {{45, "-3"}, {49, "-45"}, {68, "-7000"}}},
        {"largest heights", {{16, "4999"}, {48, "99"}, {67, "9999"}, {45, "0"}, {49, "0"}, {68, "1"}}},
        // The box line width: whole points 37, millionths 66.
        {"line 1.5", {{37, "1"}, {66, "500000"}}},
        {"line of the box preset", {{37, "13"}, {66, "606302"}}},
        {"line below nought", {{37, "-2"}, {66, "-250000"}}},
        {"largest line", {{37, "9999"}, {66, "999999"}}},
        // baseAdjust 52, trackAdjust 56 (ten-thousandths).
        {"baseline 19.6607, found by fuzzing", {{52, "196607"}}},
        {"adjustments", {{52, "-15001"}, {56, "3"}}},
        {"largest adjustments", {{52, "10000000"}, {56, "-9999999"}}},
    };
    const std::string golden = slurpFile(fs::path(LUDMARK_TEST_DATA) / "production" / "ean13_default.def");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto fields = fieldsOf(golden);
        for (const Field& f : c.fields) fields[f.number - 1] = f.text;
        spit(path(), joinFields(fields));
        for (int round = 1; round <= 2; ++round) {
            SCOPED_TRACE(round);
            resetDesignStateToStartValues();
            ResetBarcodeDefaults();
            ASSERT_EQ(load(path()), 1);
            SetAsDefault(path().c_str(), "Default", 0);
            const auto saved = fieldsOf(slurpFile(path()));
            ASSERT_EQ(saved.size(), static_cast<std::size_t>(kSettingsFieldCount));
            for (const Field& f : c.fields) EXPECT_EQ(saved[f.number - 1], f.text) << "field " << f.number;
        }
    }
}

TEST_F(SettingsFile, TextsCannotShiftTheFieldsAfterThem) {
    struct Case {
        const char* code;
        const char* written;  // field 31 as it stands in the file
    } cases[] = {
        {"", ""},                        // two terminators in a row
        {"AB\n<end>\nCD", "AB<end>CD"},  // a terminator inside the text
        {"X\nY", "XY"},
        {"A\rB<end>\rC", "AB<end>C"},  // no line-end character of any system
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        GetCodeText();
        copyText(ds.chMainCode, c.code);
        ds.len1 = static_cast<std::int64_t>(std::strlen(c.code));
        ds.nCheck = 1;
        SetAsDefault(path().c_str(), "Default", 0);
        const auto fields = fieldsOf(slurpFile(path()));
        ASSERT_EQ(fields.size(), static_cast<std::size_t>(kSettingsFieldCount));
        EXPECT_EQ(fields[30], c.written);
        ds.nCheck = 0;
        ASSERT_EQ(load(path()), 1);
        EXPECT_EQ(textOf(ds.chMainCode), c.written);
        EXPECT_EQ(ds.len1, static_cast<std::int64_t>(std::strlen(c.written)));
        EXPECT_EQ(ds.nCheck, 1);
    }
}

TEST_F(SettingsFile, TheWindowFieldsGiveAndShowTheTexts) {
    platform::ControlRegistry registry;
    ScopedServices scoped(test::servicesWith(&Services::controls, &registry));
    test::FakeField code("FROM-FIELD"), addOn("5");
    ASSERT_TRUE(registry.add(kItemCodeField, code));
    ASSERT_TRUE(registry.add(kItemAddOnField, addOn));
    GetCodeText();
    code.setText("FROM-FIELD");
    addOn.setText("5");
    copyText(ds.chMainCode, "FROM-DESIGN");
    SetAsDefault(path().c_str(), "Default", 0);
    const auto fields = fieldsOf(slurpFile(path()));
    EXPECT_EQ(fields[29], "10");
    EXPECT_EQ(fields[30], "FROM-FIELD");
    EXPECT_EQ(fields[39], "5");

    code.setText("");
    ASSERT_EQ(load(path()), 1);
    EXPECT_EQ(code.text(), "FROM-FIELD");
    EXPECT_EQ(textOf(ds.chMainCode), "FROM-FIELD");
}

TEST_F(SettingsFile, NameOnlyModeLeavesTheDesignAlone) {
    fixedDesign();
    SetAsDefault(path().c_str(), "My Type", 0);
    GetCodeText();
    ds.code = 6;
    EXPECT_EQ(load(path(), kReadNameOnly), 0);
    EXPECT_EQ(loadedName, "My Type");
    EXPECT_EQ(ds.code, 6);
    EXPECT_EQ(ds.BWidthRed, 0);
    // A custom code type (any other mode) is named by its record.
    EXPECT_EQ(load(path(), 1), 1);
    EXPECT_EQ(textOf(ds.TeF), "My Type");
    EXPECT_EQ(ds.BWidthRed, -40);
}

// The older layout: little-endian 32-bit fields and counted texts.
class OlderFile {
   public:
    OlderFile& num(std::int32_t v) {
        const auto u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i) bytes_ += static_cast<char>((u >> (8 * i)) & 0xFF);
        return *this;
    }
    OlderFile& counted(const std::string& raw) {
        num(static_cast<std::int32_t>(raw.size()));
        bytes_ += raw;
        return *this;
    }
    const std::string& bytes() const { return bytes_; }

   private:
    std::string bytes_;
};

TEST_F(SettingsFile, AnOlderBinaryFileLoads) {
    OlderFile f;
    f.counted(std::string("Old\0", 4)).num(3).num(0).num(0);
    f.num(2 + 16 * 1);                                   // tool 2, purePost 1
    f.num(1 + 16 * 1);                                   // human 1, showSpecs 1
    f.num(0).num(0).num(1).num(0).num(5);                // flushBars, Hgauge, outToFile, chSpace, ratio
    f.num(150).num(22).num(0);                           // Siz, Hei whole parts, BW
    f.num(0).num(0).num(100).num(0).num(-20);            // black, yellow, cyan, magenta, BWidthRed
    f.num(0).num(0).num(0).num(0).num(1).num(0).num(0);  // showDia .. grip
    f.counted(std::string("1234567\0", 8));
    f.num(0).num(0).num(0).num(95).num(1).num(2).num(0);  // nCheck .. AboveHu
    f.counted(std::string("\0", 1));
    f.counted(std::string("\x09Helvetica", 10));
    f.num(0).num(0).num(22).num(60).num(0);          // smallFirstChar, lMode, cuHei, cLength, drawExtraText
    f.num(50).num(50).num(25);                       // hundredths of Hei, cuHei, Siz
    f.num(0).num(5000).num(0).num(0).num(0).num(0);  // strip_extra .. gTrackAdjust
    f.num(0).num(0).num(0).num(0).num(1);            // hMode, spec, features, iLock, iBrow
    spit(path(), f.bytes());

    ds.HaTex = 1;  // the older layout has no HaTex .. overPrint: they keep their values
    ds.overPrint = 1;
    ASSERT_EQ(load(path()), 1);
    EXPECT_EQ(loadedName, "Old");
    EXPECT_EQ(ds.code, 3);
    EXPECT_EQ(ds.tool, 2);
    EXPECT_EQ(ds.purePost, 1);
    EXPECT_EQ(ds.human, 1);
    EXPECT_EQ(ds.showSpecs, 1);
    EXPECT_EQ(ds.cyan2, 100);
    EXPECT_EQ(ds.BWidthRed, -20);
    EXPECT_EQ(ds.Siz, 150.25);
    EXPECT_EQ(ds.Hei, 22.5);
    EXPECT_EQ(ds.line, 2.0);
    EXPECT_EQ(textOf(ds.chMainCode), "1234567");
    EXPECT_EQ(ds.len1, 7);
    EXPECT_EQ(ds.len2, 0);
    EXPECT_EQ(pstrView(ds.fontBelow), "Helvetica");
    EXPECT_EQ(ds.gBaseAdjust, 0.5);
    EXPECT_EQ(ds.iBrow, 1);
    EXPECT_EQ(ds.HaTex, 1);
    EXPECT_EQ(ds.overPrint, 1);
}

// Every value the design can use, checked against limits written here.
void expectUsableDesign() {
    EXPECT_GE(ds.code, 0);
    EXPECT_LE(ds.code, 45);
    EXPECT_GE(ds.variation1, 0);
    EXPECT_LE(ds.variation1, 257);
    const std::int32_t tools[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11};
    EXPECT_NE(std::find(std::begin(tools), std::end(tools), ds.tool), std::end(tools)) << ds.tool;
    const std::int32_t dialects[] = {0, 1, 2, 25, 88, 93, 95, 1115, 2048};
    EXPECT_NE(std::find(std::begin(dialects), std::end(dialects), ds.ill), std::end(dialects)) << ds.ill;
    EXPECT_GE(ds.Siz, 10.0);
    EXPECT_LE(ds.Siz, 10000.0);
    EXPECT_GT(ds.Hei, 0.0);
    EXPECT_LE(ds.Hei, 5000.0);
    EXPECT_GT(ds.cuHei, 0.0);
    for (std::int32_t c : {ds.black2, ds.cyan2, ds.magenta2, ds.yellow2}) {
        EXPECT_GE(c, 0);
        EXPECT_LE(c, 100);
    }
    EXPECT_GE(ds.BW, 0);
    EXPECT_LE(ds.BW, 5);
    EXPECT_GE(ds.ratio, -1);
    EXPECT_LE(ds.ratio, 5);
    EXPECT_EQ(ds.len1, static_cast<std::int64_t>(std::strlen(ds.chMainCode)));
    EXPECT_EQ(ds.len2, static_cast<std::int64_t>(std::strlen(ds.chAddCode)));
    EXPECT_FALSE(pstrView(ds.fontBelow).empty());
}

// The design as a record's bytes, and its name: what a load must leave alone.
std::string designSnapshot() {
    return settingsText(recordFromDesign("Snapshot", textOf(ds.chMainCode), textOf(ds.chAddCode))) + "|" +
           std::string(textOf(ds.TeF));
}

// A record that is not whole, or holds a value outside its range, is damage:
// one changed byte shifts every later field into the wrong one.  Nothing of
// it is applied, and the reason names the field.
TEST_F(SettingsFile, DamagedFilesAreNeverApplied) {
    fixedDesign();
    SetAsDefault(path("good.def").c_str(), "Default", 0);
    const std::string good = slurpFile(path("good.def"));

    // The record with fields replaced (numbered from 1).
    auto fields = [&](std::vector<std::pair<std::size_t, std::string>> changes) {
        auto f = fieldsOf(good);
        for (const auto& [n, v] : changes) f[n - 1] = v;
        return joinFields(f);
    };
    std::string garbage;
    std::uint32_t x = 12345;
    for (int i = 0; i < 700; ++i) {
        x = x * 1103515245u + 12345u;
        garbage += static_cast<char>(x >> 24);
    }
    std::string hugeCount = OlderFile().counted("Name").num(3).num(0).num(0).num(0x7FFFFFFF).bytes();
    hugeCount += OlderFile().num(0x7FFFFF00).bytes() + "short";
    std::string damagedByte = good;
    damagedByte.replace(damagedByte.find("\n5<end>\n") + 1, 7, std::string("5<e\0d>\n", 7));
    std::string nan, twentyDigits;
    for (int i = 0; i < 65; ++i) nan += "nan<end>\n", twentyDigits += "99999999999999999999<end>\n";
    std::vector<std::string> first67 = fieldsOf(good);
    first67.resize(67);
    const std::string fields67 = joinFields(first67);
    std::string terminators;
    for (int i = 0; i < 100000; ++i) terminators += "<end>\n";
    const std::string older = " is no design, neither of text fields nor of the older binary layout";
    const std::string outside = " holds a value outside its range";
    const std::string notText = " holds control bytes or bytes that are no UTF-8 text";

    struct Case {
        const char* what;
        std::string bytes;
        std::string reason;
    } cases[] = {
        // The ratio's "5<end>" with one byte changed: the magnification would be 26 %.
        {"a damaged byte", damagedByte, "the bar ratio (field 14) is not a whole number"},
        {"65 times nan", nan, "the length of the design's name (field 1) is not a whole number"},
        {"20-digit numbers", twentyDigits, "the length of the design's name (field 1) is not a whole number"},
        {"100,000 bare terminators", terminators,
         "the length of the design's name (field 1) is not a whole number"},
        {"cut before the colours", good.substr(0, good.find("0<end>\n0<end>\n0<end>\n-40")),
         "it ends after field 18 of 72"},
        {"cut after the code text", good.substr(0, good.find("501234567890") + 12),
         "it ends after field 30 of 72"},
        {"a field more", good + "0<end>\n", "more follows its 72 fields"},
        {"bytes after the last field", good + "\n", "more follows its 72 fields"},
        // 67 or 71 fields: no file was ever written so.
        {"one of the heights' fields", fields67, "it ends after field 67 of 72"},
        {"three of the background's inks", good.substr(0, good.size() - 7), "it ends after field 71 of 72"},
        {"background black 101", fields({{69, "101"}}),
         "the background black percentage (field 69)" + outside},
        {"binary garbage", garbage, "it" + older},
        {"counts past the end", hugeCount, "it" + older},
        {"code 99", fields({{3, "99"}}), "the code type (field 3)" + outside},
        {"variation 100000", fields({{4, "100000"}}), "the code type's variant (field 4)" + outside},
        {"tool 9, dialect 7", fields({{6, "9"}, {35, "7"}}), "the export kind (field 6)" + outside},
        {"magnification 5 percent", fields({{15, "5"}}), "the size (field 15)" + outside},
        {"magnification 10001 percent", fields({{15, "10001"}, {50, "0"}}), "the size (field 15)" + outside},
        {"hundredths 900", fields({{50, "900"}}), "the size (field 50)" + outside},
        {"hundredths against the sign", fields({{16, "26"}, {48, "-26"}}),
         "the bar height (field 48)" + outside},
        {"cyan 150", fields({{20, "150"}}), "the cyan percentage (field 20)" + outside},
        {"line fraction of a million", fields({{66, "1000000"}}), "the box line width (field 66)" + outside},
        {"line fraction against the sign", fields({{37, "2"}, {66, "-500000"}}),
         "the box line width (field 66)" + outside},
        {"line 10001 points", fields({{37, "10001"}}), "the box line width (field 37)" + outside},
        {"line 10000.5 points", fields({{37, "10000"}, {66, "500000"}}),
         "the box line width (field 37)" + outside},
        {"height millionths of ten thousand", fields({{67, "10000"}}), "the bar height (field 67)" + outside},
        {"height millionths against the sign", fields({{16, "21"}, {48, "0"}, {67, "-8000"}}),
         "the bar height (field 67)" + outside},
        {"height millionths against the hundredths", fields({{45, "0"}, {49, "-5"}, {68, "3"}}),
         "the bar height as entered (field 68)" + outside},
        {"height 5000.0001 mm", fields({{16, "5000"}, {48, "0"}, {67, "100"}}),
         "the bar height (field 16)" + outside},
        {"a blank in a number", fields({{22, " -40"}}),
         "the bar-width reduction (field 22) is not a whole number"},
        {"a fraction", fields({{15, "100.5"}}), "the size (field 15) is not a whole number"},
        {"number too large", fields({{22, "99999999999999999999"}}),
         "the bar-width reduction (field 22) is not a whole number"},
        {"an empty number", fields({{43, ""}}), "the smaller first digit (field 43) is not a whole number"},
        {"a byte lost from the code text", fields({{31, "50123456789"}}),
         "the length of the code data (field 30) does not match the code data (field 31)"},
        {"font length without the font", fields({{41, "0"}}),
         "the length of the font name (field 41) does not match the font name (field 42)"},
        {"font name of control bytes", fields({{41, "3"}, {42, "\x01\x02"}}),
         "the font name (field 42)" + notText},
        {"no font name", fields({{41, "0"}, {42, ""}}), "the font name (field 42) is empty"},
        {"code text not UTF-8", fields({{30, "2"}, {31, "\xff\xfe"}}), "the code data (field 31)" + notText},
        {"code text with a surrogate", fields({{30, "3"}, {31, "\xed\xa0\x80"}}),
         "the code data (field 31)" + notText},
        {"code text in an overlong form", fields({{30, "2"}, {31, "\xc0\xaf"}}),
         "the code data (field 31)" + notText},
        {"code text with a NUL",
         fields({{30, "3"},
                 {31, std::string("5\0"
                                  "1",
                                  3)}}),
         "the code data (field 31)" + notText},
        {"a name of 255 bytes", fields({{1, "255"}, {2, std::string(255, 'N')}}),
         "the design's name (field 2) holds a longer text than the program keeps"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fixedDesign();
        ds.code = 6;
        ds.Siz = 150.25;
        const std::string before = designSnapshot();
        spit(path(), c.bytes);
        EXPECT_EQ(load(path()), 0);
        EXPECT_EQ(designSnapshot(), before);
        char name[256] = "unchanged";
        EXPECT_EQ(GetTheDefault(path().c_str(), name, kReadNameOnly, sizeof name), 0);
        EXPECT_STREQ(name, "unchanged");
        std::string reason;
        EXPECT_EQ(settingsFileState(path(), &reason), SettingsFileState::Unreadable);
        EXPECT_EQ(reason, c.reason);
        SettingsRecord record;
        SettingsLayout layout = SettingsLayout::Text;
        EXPECT_FALSE(parseSettings(c.bytes, record, layout));
    }
}

// Values the windows and the catalogue give a design are written so that
// they read back: heights of 0 (numbers only) and below (the bars alone),
// lengths of three digits and a sign.  What no input gives (a colour of 999
// percent, control bytes in a text) is brought within its range as it is
// written, so the file still reads back whole.
TEST_F(SettingsFile, EveryDesignTheProgramGivesReadsBack) {
    struct Case {
        const char* what;
        void (*set)();
        void (*check)();
    } cases[] = {
        {"numbers only", [] { ds.Hei = 0.0; }, [] { EXPECT_EQ(ds.Hei, 0.0); }},
        {"the bars alone", [] { ds.Hei = ds.cuHei = -5.25; },
         [] {
             EXPECT_EQ(ds.Hei, -5.25);
             EXPECT_EQ(ds.cuHei, -5.25);
         }},
        {"three-digit lengths",
         [] {
             ds.line = 999.0;
             ds.extrablocks = 999;
             ds.grip = 999;
             ds.customTeSize = 999;
         },
         [] {
             EXPECT_EQ(ds.line, 999.0);
             EXPECT_EQ(ds.extrablocks, 999);
             EXPECT_EQ(ds.grip, 999);
             EXPECT_EQ(ds.customTeSize, 999);
         }},
        {"negative lengths",
         [] {
             ds.insetAmount = -99;
             ds.extraMargin = -99;
             ds.customTeSize = -99;
             ds.gBaseAdjust = -99.99;
             ds.gTrackAdjust = 999.99;
         },
         [] {
             EXPECT_EQ(ds.insetAmount, -99);
             EXPECT_EQ(ds.extraMargin, -99);
             EXPECT_EQ(ds.customTeSize, -99);
             EXPECT_EQ(ds.gBaseAdjust, -99.99);
             EXPECT_EQ(ds.gTrackAdjust, 999.99);
         }},
        {"colours past their range",
         [] {
             ds.black2 = 999;
             ds.cyan2 = -5;
         },
         [] {
             EXPECT_EQ(ds.black2, 100);
             EXPECT_EQ(ds.cyan2, 0);
         }},
        {"magnification past its range", [] { ds.Siz = 20000.0; }, [] { EXPECT_EQ(ds.Siz, 10000.0); }},
        {"control bytes and broken UTF-8 in the texts",
         [] {
             copyText(ds.chMainCode,
                      "A\tB\x1d"
                      "C\xff"
                      "D\xc3\xa9");
             copyText(ds.chAddCode,
                      "\x01"
                      "12");
         },
         [] {
             EXPECT_EQ(textOf(ds.chMainCode), "ABCD\xc3\xa9");
             EXPECT_EQ(textOf(ds.chAddCode), "12");
         }},
        {"no font name", [] { pstrSet(ds.fontBelow, ""); },
         [] { EXPECT_EQ(pstrView(ds.fontBelow), "LudmarkAB"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetDesignStateToStartValues();
        ResetBarcodeDefaults();
        c.set();
        SetAsDefault(path().c_str(), "Default", 0);
        std::string reason;
        EXPECT_EQ(settingsFileState(path(), &reason), SettingsFileState::Readable) << reason;
        resetDesignStateToStartValues();
        ResetBarcodeDefaults();
        ASSERT_EQ(load(path()), 1);
        c.check();
    }
}

// Every design the type menus give is saved as a file that reads back whole,
// and saved again it is the same file: a restart keeps the type.
TEST_F(SettingsFile, EveryDesignOfTheTypeMenusReadsBack) {
    for (const std::int32_t tag : symbologyMenuTags()) {
        SCOPED_TRACE(tag);
        resetDesignStateToStartValues();
        ResetBarcodeDefaults();
        doMenuTag(tag);
        copyText(ds.chMainCode, "12345");
        const std::int32_t code = ds.code, variation = ds.variation1, nCheck = ds.nCheck;
        SetAsDefault(path().c_str(), "Default", 0);
        const std::string first = slurpFile(path());
        std::string reason;
        ASSERT_EQ(settingsFileState(path(), &reason), SettingsFileState::Readable) << reason;

        resetDesignStateToStartValues();
        ResetBarcodeDefaults();
        ASSERT_EQ(load(path()), 1);
        EXPECT_EQ(ds.code, code);
        EXPECT_EQ(ds.variation1, variation);
        EXPECT_EQ(ds.nCheck, nCheck);
        SetAsDefault(path().c_str(), "Default", 0);
        EXPECT_EQ(slurpFile(path()), first);
    }
}

// DUN 16 comes back from a restart as DUN 16: its number, its name, its data
// length.  EAN-13 comes back under its catalogue name.
TEST_F(SettingsFile, ARestartKeepsTheTypeAndItsName) {
    struct Case {
        std::int32_t tag;
        std::int32_t code;
        const char* name;
        std::int64_t dataLength;
    } cases[] = {
        {23813, 23, "DUN 16", 15},
        {23801, 0, "EAN-UCC 13", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetDesignStateToStartValues();
        ResetBarcodeDefaults();
        doMenuTag(c.tag);
        ASSERT_TRUE(saveDefaultSettings());
        EXPECT_EQ(fieldsOf(slurpFile(settingsFilePath()))[2], std::to_string(c.code));

        resetDesignStateToStartValues();
        ResetBarcodeDefaults();
        startUpSettings(false);
        EXPECT_EQ(ds.code, c.code);
        EXPECT_EQ(textOf(ds.TeF), c.name);
        EXPECT_EQ(ds.gglen, c.dataLength);
    }
    EXPECT_TRUE(messages().empty());
}

TEST_F(SettingsFile, NoRecordChangesNothing) {
    GetCodeText();
    ds.code = 6;
    EXPECT_EQ(load(path("missing.def")), 0);
    spit(path(), "");
    EXPECT_EQ(load(path()), 0);
    spit(path(), "ab");
    EXPECT_EQ(load(path()), 0);
    EXPECT_EQ(ds.code, 6);
}

TEST_F(SettingsFile, ALongCodeTextNeitherCutsTheFileNorOverflows) {
    fixedDesign();
    SetAsDefault(path().c_str(), "Default", 0);
    auto fields = fieldsOf(slurpFile(path()));
    fields[29] = "40000";
    fields[30] = std::string(40000, '7');  // more than the old 32767-byte read held
    fields[31] = "1";                      // nCheck, after the long text
    spit(path(), joinFields(fields));
    // The fields after it are found, and the text is more than the design
    // holds: the record is not applied (and nothing overflows).
    std::string reason;
    EXPECT_EQ(settingsFileState(path(), &reason), SettingsFileState::Unreadable);
    EXPECT_EQ(reason, "the code data (field 31) holds a longer text than the program keeps");
    ds.nCheck = 0;
    EXPECT_EQ(load(path()), 0);
    EXPECT_EQ(textOf(ds.chMainCode), "501234567890");
    EXPECT_EQ(ds.nCheck, 0);
    fields[29] = "2047";
    fields[30] = std::string(2047, '7');
    spit(path(), joinFields(fields));
    ASSERT_EQ(load(path()), 1);
    EXPECT_EQ(std::strlen(ds.chMainCode), 2047u);
    EXPECT_EQ(ds.len1, 2047);
    EXPECT_EQ(ds.nCheck, 1);
    EXPECT_EQ(ds.BWidthRed, -40);

    // The writer keeps a code text to what the reader takes.
    copyText(ds.chMainCode, std::string(2047, '8'));
    SetAsDefault(path().c_str(), "Default", 0);
    EXPECT_EQ(fieldsOf(slurpFile(path()))[29], "2047");
    EXPECT_EQ(settingsFileState(path()), SettingsFileState::Readable);
}

TEST_F(SettingsFile, AFailedWriteKeepsTheOldFile) {
    fixedDesign();
    SetAsDefault(path().c_str(), "Default", 0);
    const std::string before = slurpFile(path());
    const std::string other = settingsText(recordFromDesign("Other", "999", ""));
    for (std::int64_t failAt : {1, 10, 65}) {
        SCOPED_TRACE(failAt);
        int error = 0;
        EXPECT_FALSE(writeSettingsFile(path(), other, failAt, &error));
        EXPECT_EQ(error, ENOSPC);
        EXPECT_EQ(slurpFile(path()), before);
    }
    std::size_t files = 0;
    for (const auto& e : fs::directory_iterator(dataHome())) files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u);  // no temporary file left behind
    EXPECT_TRUE(writeSettingsFile(path(), other));
    EXPECT_EQ(slurpFile(path()), other);
    // A folder that cannot be written: nothing, silently.
    SetAsDefault((dataHome() / "no-such-folder" / "x.def").string().c_str(), "Default", 0);
    EXPECT_FALSE(fs::exists(dataHome() / "no-such-folder"));
}

// Line ends changed by another system or an editor: the file reads as written.
TEST_F(SettingsFile, EveryLineEndReadsTheSameRecord) {
    fixedDesign();
    SetAsDefault(path("lf.def").c_str(), "Default", 0);
    const std::string lf = slurpFile(path("lf.def"));
    // Each field ends in ends[i % ends.size()].
    auto withEnds = [&](std::vector<std::string> ends) {
        std::string out;
        std::size_t i = 0;
        for (const auto& f : fieldsOf(lf)) out += f + "<end>" + ends[i++ % ends.size()];
        return out;
    };
    std::string noLastEnd = lf;
    noLastEnd.pop_back();
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {{"CR LF", withEnds({"\r\n"})},
                 {"CR", withEnds({"\r"})},
                 {"mixed", withEnds({"\n", "\r\n", "\r"})},
                 {"no line end after the last field", noLastEnd}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetDesignStateToStartValues();
        ResetBarcodeDefaults();
        spit(path(), c.bytes);
        EXPECT_EQ(settingsFileState(path()), SettingsFileState::Readable);
        ASSERT_EQ(load(path()), 1);
        EXPECT_EQ(loadedName, "Default");
        EXPECT_EQ(textOf(ds.chMainCode), "501234567890");
        EXPECT_EQ(textOf(ds.chAddCode), "12");
        EXPECT_EQ(ds.Siz, 100.5);
        EXPECT_EQ(ds.BWidthRed, -40);
        EXPECT_EQ(ds.iBrow, 1);
        // Written again, it is the file the design wrote at first.
        SetAsDefault(path("again.def").c_str(), "Default", 0);
        EXPECT_EQ(slurpFile(path("again.def")), lf);
    }

    // Field by field: a mix of ends, and "<end>" inside a text followed by
    // something other than a line end.
    const std::string text = "12<end>\r\n-40<end>\rA<end>B<end>\n7<end>";
    const char* cursor = text.data();
    const char* const end = text.data() + text.size();
    EXPECT_EQ(getnumstr(cursor, end), 12);
    EXPECT_EQ(getnumstr(cursor, end), -40);
    char field[16];
    getstrstr(cursor, end, field);
    EXPECT_STREQ(field, "A<end>B");
    EXPECT_EQ(getnumstr(cursor, end), 7);
    EXPECT_EQ(cursor, end);
}

// What the Line Width field takes is what the design keeps: its hundredths
// come back after a restart, shown as typed, and the box's preset keeps its
// whole fraction.  A file written before the fraction was kept
// (65 fields) still loads, with its whole line width.
TEST_F(SettingsFile, TheBoxLineWidthKeepsItsFraction) {
    struct Row {
        int line;
        double typed;
        double kept;
        const char* shown;
    } rows[] = {
        {__LINE__, 1.5, 1.5, "1.50"},      {__LINE__, 0.3, 0.3, "0.30"},
        {__LINE__, 2.07, 2.07, "2.07"},    {__LINE__, 999.99, 999.99, "999.99"},
        {__LINE__, 4.0, 4.0, "4.00"},      {__LINE__, 13.606302, 13.606302, "13.61"},
        {__LINE__, -0.25, -0.25, "-0.25"},
    };
    platform::ControlRegistry registry;
    ScopedServices scoped(test::servicesWith(&Services::controls, &registry));
    test::FakeField optionsField, linesField;
    ASSERT_TRUE(registry.add(255031, optionsField));
    ASSERT_TRUE(registry.add(255050, linesField));
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        fixedDesign();
        ds.line = ds.gline = r.typed;
        ASSERT_TRUE(saveDefaultSettings());
        resetDesignStateToStartValues();
        ResetBarcodeDefaults();
        ASSERT_TRUE(loadDefaultSettings());
        EXPECT_NEAR(ds.line, r.kept, 1e-9);
        EXPECT_EQ(ds.gline, ds.line);
        EXPECT_EQ(optionsField.text(), r.shown);
        EXPECT_EQ(linesField.text(), r.shown);
        // A second round changes nothing.
        const std::string first = slurpFile(settingsFilePath());
        ASSERT_TRUE(saveDefaultSettings());
        EXPECT_EQ(slurpFile(settingsFilePath()), first);
    }

    // An earlier file: the first 65 fields.
    fixedDesign();
    ds.line = 3.0;
    SetAsDefault(path().c_str(), "Default", 0);
    auto fields = fieldsOf(slurpFile(path()));
    ASSERT_EQ(fields.size(), static_cast<std::size_t>(kSettingsFieldCount));
    EXPECT_EQ(fields[36], "3");
    fields.resize(65);
    spit(path(), joinFields(fields));
    resetDesignStateToStartValues();
    ResetBarcodeDefaults();
    ASSERT_EQ(load(path()), 1);
    EXPECT_EQ(ds.line, 3.0);
    EXPECT_EQ(ds.Siz, 100.5);
    EXPECT_EQ(settingsFileState(path()), SettingsFileState::Readable);
}

// A height worked out from the size (26.26 mm at 80 % is 21.008 mm), from
// inches or from a percentage shows three decimals, and the design keeps
// them: after a restart the height is the very number it was, and its field
// shows it as before.  A file written before the heights kept their
// thousandths (66 fields) still loads, with heights of hundredths and the
// background inks the design has.
TEST_F(SettingsFile, TheHeightsKeepTheThousandthsTheirFieldShows) {
    struct Row {
        int line;
        double height;      // as the design holds it
        const char* shown;  // the height field after the restart
    } rows[] = {
        {__LINE__, heightToThousandths(26.26 * 80.0 / 100.0), "21.008"},
        {__LINE__, heightToThousandths(26.26 * 80.57 / 100.0), "21.158"},  // 21.157682
        {__LINE__, heightToThousandths(1.23 * 25.4), "31.242"},            // 1.23 inches
        {__LINE__, heightToThousandths(-0.0049), "-0.005"},
        {__LINE__, heightToThousandths(299.9996), "300.00"},
        {__LINE__, 26.26, "26.26"},
        {__LINE__, 4999.999, "4999.999"},
    };
    platform::ControlRegistry registry;
    ScopedServices scoped(test::servicesWith(&Services::controls, &registry));
    test::FakeField heightField;
    ASSERT_TRUE(registry.add(255004, heightField));
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        fixedDesign();
        ds.hMode = 0;
        ds.Hei = r.height;
        ds.cuHei = -r.height;
        ASSERT_TRUE(saveDefaultSettings());
        resetDesignStateToStartValues();
        ResetBarcodeDefaults();
        ASSERT_TRUE(loadDefaultSettings());
        EXPECT_EQ(ds.Hei, r.height);
        EXPECT_EQ(ds.cuHei, -r.height);
        EXPECT_EQ(heightField.text(), r.shown);
        const std::string first = slurpFile(settingsFilePath());
        ASSERT_TRUE(saveDefaultSettings());
        EXPECT_EQ(slurpFile(settingsFilePath()), first);
    }

    // An earlier file: the first 66 fields.
    fixedDesign();
    ds.hMode = 0;
    ds.Hei = 21.008;
    ds.line = 1.5;
    SetAsDefault(path().c_str(), "Default", 0);
    auto fields = fieldsOf(slurpFile(path()));
    ASSERT_EQ(fields.size(), static_cast<std::size_t>(kSettingsFieldCount));
    EXPECT_EQ(fields[15], "21");
    EXPECT_EQ(fields[47], "0");
    EXPECT_EQ(fields[66], "8000");
    fields.resize(66);
    spit(path(), joinFields(fields));
    resetDesignStateToStartValues();
    ResetBarcodeDefaults();
    ds.cyan22 = 30;  // the background's inks were not kept then: the design's stay
    ASSERT_EQ(load(path()), 1);
    EXPECT_EQ(ds.Hei, 21.0);
    EXPECT_EQ(ds.line, 1.5);
    EXPECT_EQ(ds.cyan22, 30);
    EXPECT_EQ(settingsFileState(path()), SettingsFileState::Readable);
}

// A settings file no record can come of is renamed aside, with a message
// naming both names, before the start-up design or a save could replace it.
TEST_F(SettingsFile, AFileThatCannotBeReadIsKeptAsideNeverOverwritten) {
    const std::string settings = settingsFilePath();
    fs::create_directories(fs::path(settings).parent_path());
    const std::string text = "Notes about barcodes\nnot a settings file\n";
    spit(settings, text);
    EXPECT_EQ(settingsFileState(settings), SettingsFileState::Unreadable);

    startUpSettings(false);
    const std::string aside = settings + ".unreadable";
    EXPECT_FALSE(fs::exists(settings));
    EXPECT_EQ(slurpFile(aside), text);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_NE(messages()[0].find("\"" + settings + "\""), std::string::npos) << messages()[0];
    EXPECT_NE(messages()[0].find("\"" + aside + "\""), std::string::npos) << messages()[0];
    expectUsableDesign();
    EXPECT_TRUE(saveDefaultSettings());  // what quitting the windows does
    EXPECT_EQ(settingsFileState(settings), SettingsFileState::Readable);
    EXPECT_EQ(slurpFile(aside), text);

    // A save meets another such file: kept under the next free name.
    spit(settings, "ab");
    EXPECT_TRUE(saveDefaultSettings());
    EXPECT_EQ(slurpFile(settings + ".unreadable-2"), "ab");
    EXPECT_EQ(slurpFile(aside), text);
    EXPECT_EQ(messages().size(), 2u);

    // Readable files, and no file, stay where they are without a word.
    fs::remove(settings);
    startUpSettings(false);
    fixedDesign();
    ASSERT_TRUE(saveDefaultSettings());
    const std::string good = slurpFile(settings);
    startUpSettings(false);
    EXPECT_EQ(slurpFile(settings), good);
    EXPECT_EQ(messages().size(), 2u);
}

// A design file kept elsewhere through a link stays the file that is saved:
// every save goes through the link (through a chain of them, relative or
// absolute), the link stays a link, and the file it leads to is replaced
// whole through a temporary file beside it.
TEST_F(SettingsFile, ASaveGoesThroughALinkToTheFileItLeadsTo) {
    const fs::path settings = settingsFilePath();
    fs::create_directories(settings.parent_path());
    const fs::path elsewhere = dataHome() / "synced";
    fs::create_directories(elsewhere / "deeper");
    const fs::path target = elsewhere / "deeper" / "mine.def";
    struct Row {
        int line;
        std::function<void()> link;  // makes settings lead to target
    } rows[] = {
        {__LINE__, [&] { fs::create_symlink(target, settings); }},
        {__LINE__, [&] { fs::create_symlink(fs::relative(target, settings.parent_path()), settings); }},
        {__LINE__,
         [&] {
             fs::create_symlink("deeper/mine.def", elsewhere / "hop");
             fs::create_symlink(elsewhere / "hop", settings);
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        fs::remove(settings);
        fs::remove(elsewhere / "hop");
        fs::remove(target);
        r.link();
        fixedDesign();
        ASSERT_TRUE(saveDefaultSettings());  // the first save makes the file the link leads to
        EXPECT_TRUE(fs::is_symlink(settings));
        ASSERT_TRUE(fs::is_regular_file(target));
        ds.Siz = 250.0;
        ASSERT_TRUE(saveDefaultSettings());
        EXPECT_TRUE(fs::is_symlink(settings));
        EXPECT_EQ(fieldsOf(slurpFile(target))[14], "250");
        ds.Siz = 100.0;
        ASSERT_TRUE(loadDefaultSettings());
        EXPECT_EQ(ds.Siz, 250.0);
        // Nothing is left beside either file.
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(target.parent_path()))
            names.push_back(e.path().filename());
        EXPECT_EQ(names, std::vector<std::string>{"mine.def"});
    }
    EXPECT_TRUE(messages().empty()) << messages().front();
}

// Behind a link, a file no record comes of is kept aside where it is, by its
// own name, and the link stays: the next save puts the design where the link
// leads.
TEST_F(SettingsFile, AnUnreadableFileBehindALinkIsKeptAsideAndTheLinkStays) {
    const fs::path settings = settingsFilePath();
    fs::create_directories(settings.parent_path());
    const fs::path target = dataHome() / "kept" / "mine.def";
    fs::create_directories(target.parent_path());
    spit(target, "not a design");
    fs::create_symlink(target, settings);

    startUpSettings(false);
    const fs::path aside = target.string() + ".unreadable";
    EXPECT_EQ(slurpFile(aside), "not a design");
    EXPECT_TRUE(fs::is_symlink(settings));
    EXPECT_FALSE(fs::exists(target));
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0],
              "The saved design \"" + settings.string() +
                  "\" cannot be read (it is no design, neither of text fields nor of the older "
                  "binary layout). It has been kept as \"" +
                  aside.string() + "\"; this run starts from the built-in defaults.");

    fixedDesign();
    ASSERT_TRUE(saveDefaultSettings());
    EXPECT_TRUE(fs::is_symlink(settings));
    EXPECT_EQ(settingsFileState(target), SettingsFileState::Readable);
    EXPECT_EQ(slurpFile(aside), "not a design");
    EXPECT_EQ(messages().size(), 1u);
}

// A link that leads to no file is told clearly, by its target, and nothing
// the user had is lost: a link to nothing gets its file at the next save, a
// link to a folder or a loop of links is kept aside as a link, and the
// folder and its files stay as they were.
TEST_F(SettingsFile, ALinkThatLeadsToNoFileIsToldAndKept) {
    const fs::path settings = settingsFilePath();
    fs::create_directories(settings.parent_path());
    const fs::path folder = dataHome() / "a folder";
    const fs::path missing = dataHome() / "gone" / "mine.def";
    struct Row {
        int line;
        fs::path to;         // the link's target
        std::string reason;  // why the saved design cannot be read
        bool keptAside;      // the link is set aside as the run starts
        bool saved;          // a save then succeeds, and where it goes
    } rows[] = {
        {__LINE__, dataHome() / "nothing.def",
         "it is a link to \"" + (dataHome() / "nothing.def").string() + "\", which does not exist", false,
         true},
        {__LINE__, missing, "it is a link to \"" + missing.string() + "\", which does not exist", false,
         false},
        {__LINE__, folder, "it is a link to the folder \"" + folder.string() + "\"", true, true},
        {__LINE__, settings, "it is a link that leads round in a loop", true, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        for (const auto& e : fs::directory_iterator(settings.parent_path())) fs::remove(e.path());
        fs::remove_all(folder);
        fs::create_directories(folder);
        spit(folder / "notes.txt", "mine");
        fs::create_symlink(r.to, settings);
        std::string reason;
        EXPECT_EQ(settingsFileState(settings, &reason), SettingsFileState::Unreadable);
        EXPECT_EQ(reason, r.reason);
        const std::size_t before = messages().size();
        EXPECT_FALSE(loadDefaultSettings());
        ASSERT_EQ(messages().size(), before + 1);
        EXPECT_EQ(messages().back(), "The saved design \"" + settings.string() + "\" cannot be read (" +
                                         r.reason + "); this run starts from the built-in defaults.");

        startUpSettings(false);
        const fs::path aside = settings.string() + ".unreadable";
        EXPECT_EQ(fs::is_symlink(aside), r.keptAside);
        EXPECT_EQ(fs::is_symlink(settings), !r.keptAside);
        if (r.keptAside) {
            EXPECT_EQ(fs::read_symlink(aside), r.to);
        }

        fixedDesign();
        EXPECT_EQ(saveDefaultSettings(), r.saved);
        if (r.saved) {
            EXPECT_EQ(settingsFileState(settings), SettingsFileState::Readable);
            if (!r.keptAside) {
                EXPECT_EQ(settingsFileState(r.to), SettingsFileState::Readable);
            }
        } else {
            EXPECT_EQ(messages().back(), "The design was not saved: \"" + settings.string() +
                                             "\" (a link to \"" + missing.string() +
                                             "\") cannot be written (No such file or directory).");
            EXPECT_TRUE(fs::is_symlink(settings));
        }
        EXPECT_EQ(slurpFile(folder / "notes.txt"), "mine");
    }
}

// What stands at a node, to tell that nothing touched it: its kind, inode,
// device numbers and, for a regular file, its bytes.
std::string nodeState(const fs::path& p) {
    struct stat st = {};
    if (::lstat(p.c_str(), &st) != 0) return "none";
    std::string out = std::to_string(st.st_mode) + " " + std::to_string(st.st_ino) + " " +
                      std::to_string(st.st_rdev) + " " + std::to_string(st.st_size);
    if (S_ISREG(st.st_mode)) out += " " + slurpFile(p);
    return out;
}

// A design that is a link: what it leads to is read, told and never harmed.
// Each row is run as the command line reads the design (it never saves),
// as the windows start (a design that cannot be read is set aside) and as
// they quit (the design is saved).  A link to anything but a regular file
// (a device, a pipe, a socket, a folder) is told by what it leads to, and
// that is never renamed, replaced or written: the link itself is set aside,
// once.  A link to nothing is told alike on the command line and at the
// start, and its target is made by the save the start announced.
TEST_F(SettingsFile, ADesignThatIsALinkNeverHarmsWhatItLeadsTo) {
    const fs::path settings = settingsFilePath();
    const fs::path aside = settings.string() + ".unreadable";
    const fs::path others = dataHome() / "others";
    enum class Start { Reads, SetsLinkAside, Tells };
    struct Row {
        int line;
        std::string name;                           // the target, in others
        std::function<bool(const fs::path&)> make;  // false: this system does not let it be made
        std::string reason;                         // "" when the design reads
        Start start;
    };
    int socketFd = -1;
    const auto fifo = [](const fs::path& p) { return ::mkfifo(p.c_str(), 0600) == 0; };
    // A private node with the numbers of the null device: a write that
    // reached it would go nowhere, and its numbers tell it was not replaced.
    const auto device = [](const fs::path& p) {
        return ::mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    };
    const auto socketAt = [&socketFd](const fs::path& p) {
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        if (p.string().size() >= sizeof address.sun_path) return false;
        std::strcpy(address.sun_path, p.c_str());
        socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        return socketFd >= 0 && ::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    };
    const auto folder = [](const fs::path& p) {
        fs::create_directory(p);
        spit(p / "notes.txt", "mine");
        return true;
    };
    const auto nothing = [](const fs::path&) { return true; };
    const auto design = [&](const fs::path& p) {
        fixedDesign();
        SetAsDefault(p.c_str(), "Default", 0);
        return fs::is_regular_file(p);
    };
    const auto to = [&](const std::string& name) { return (others / name).string(); };
    const Row rows[] = {
        {__LINE__, "mine.def", design, "", Start::Reads},
        {__LINE__, "gone.def", nothing, "it is a link to \"" + to("gone.def") + "\", which does not exist",
         Start::Tells},
        {__LINE__, "null", device, "it is a link to the device \"" + to("null") + "\"", Start::SetsLinkAside},
        {__LINE__, "pipe", fifo, "it is a link to the pipe \"" + to("pipe") + "\"", Start::SetsLinkAside},
        {__LINE__, "sock", socketAt, "it is a link to the socket \"" + to("sock") + "\"",
         Start::SetsLinkAside},
        {__LINE__, "folder", folder, "it is a link to the folder \"" + to("folder") + "\"",
         Start::SetsLinkAside},
        {__LINE__, "", nothing, "it is a link that leads round in a loop", Start::SetsLinkAside},
    };
    std::vector<std::string> notMade;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        fs::remove_all(settings.parent_path());
        fs::remove_all(others);
        fs::create_directories(settings.parent_path());
        fs::create_directories(others);
        const fs::path target = r.name.empty() ? settings : others / r.name;
        if (!r.make(target)) {
            notMade.push_back(r.name);
            if (socketFd >= 0) ::close(socketFd), socketFd = -1;
            continue;
        }
        fs::create_symlink(target, settings);
        const std::string before = nodeState(target);
        const std::string inFolder = r.name == "folder" ? slurpFile(target / "notes.txt") : "";
        const auto untouched = [&] {
            if (r.start == Start::SetsLinkAside && !r.name.empty()) {
                EXPECT_EQ(nodeState(target), before);
            }
            if (!inFolder.empty()) {
                EXPECT_EQ(slurpFile(target / "notes.txt"), inFolder);
                EXPECT_EQ(std::distance(fs::directory_iterator(target), fs::directory_iterator{}), 1);
            }
            // Nothing beside what the link leads to: no temporary file, nothing set aside.
            for (const auto& e : fs::directory_iterator(others)) EXPECT_EQ(e.path(), target);
        };
        const std::string told =
            "The saved design \"" + settings.string() + "\" cannot be read (" + r.reason + ")";

        // The command line: told on its own stream, nothing moved or made.
        resetDesignStateToStartValues();
        platform::ScriptedPrompter commandLine;
        EXPECT_EQ(loadDefaultSettings(&commandLine), r.reason.empty());
        if (r.reason.empty()) {
            EXPECT_TRUE(commandLine.shown().empty());
        } else {
            ASSERT_EQ(commandLine.shown().size(), 1u);
            EXPECT_EQ(commandLine.shown()[0].text, told + "; this run starts from the built-in defaults.");
        }
        EXPECT_TRUE(fs::is_symlink(settings));
        untouched();

        // The windows start.
        resetDesignStateToStartValues();
        const std::size_t shown = messages().size();
        startUpSettings(false);
        switch (r.start) {
            case Start::Reads:
                EXPECT_EQ(messages().size(), shown);
                EXPECT_EQ(ds.Siz, 100.5);
                EXPECT_TRUE(fs::is_symlink(settings));
                break;
            case Start::Tells:
                ASSERT_EQ(messages().size(), shown + 1);
                EXPECT_EQ(messages().back(), told +
                                                 "; this run starts from the built-in defaults, and the "
                                                 "design will be saved there.");
                EXPECT_TRUE(fs::is_symlink(settings));
                EXPECT_FALSE(fs::exists(fs::symlink_status(target)));
                break;
            case Start::SetsLinkAside:
                ASSERT_EQ(messages().size(), shown + 1);
                EXPECT_EQ(messages().back(), told + ". It has been kept as \"" + aside.string() +
                                                 "\"; this run starts from the built-in defaults.");
                EXPECT_FALSE(fs::exists(fs::symlink_status(settings)));
                EXPECT_TRUE(fs::is_symlink(aside));
                EXPECT_EQ(fs::read_symlink(aside), target);
                break;
        }
        untouched();

        // The quit, and a second run: the design is saved, nothing more is set aside.
        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE(run);
            ds.Siz = 250.0;
            EXPECT_TRUE(saveDefaultSettings());
            EXPECT_EQ(messages().size(), shown + (r.start == Start::Reads ? 0 : 1));
            EXPECT_EQ(settingsFileState(settings), SettingsFileState::Readable);
            EXPECT_FALSE(fs::exists(fs::symlink_status(settings.string() + ".unreadable-2")));
            if (r.start == Start::SetsLinkAside) {
                EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(settings)));
                EXPECT_EQ(fs::read_symlink(aside), target);
            } else {
                EXPECT_TRUE(fs::is_symlink(settings));
                EXPECT_EQ(fieldsOf(slurpFile(target))[14], "250");
            }
            untouched();
            ds.Siz = 100.0;
            startUpSettings(false);
            EXPECT_EQ(ds.Siz, 250.0);
        }
        if (socketFd >= 0) ::close(socketFd), socketFd = -1;
    }
    // The device row needs the right to make device nodes.
    if (!notMade.empty()) GTEST_SKIP() << "not made here: " << notMade.front();
}

// The writer itself never replaces what is not a regular file, at the path
// or behind a link.
TEST_F(SettingsFile, TheWriterReplacesOnlyARegularFile) {
    const fs::path folder = dataHome() / "nodes";
    fs::create_directories(folder);
    const fs::path pipe = folder / "pipe", link = folder / "link.def";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    fs::create_symlink(pipe, link);
    for (const fs::path& p : {pipe, link}) {
        SCOPED_TRACE(p);
        int error = 0;
        EXPECT_FALSE(writeSettingsFile(p, "x<end>\n", 0, &error));
        EXPECT_NE(error, 0);
        SetAsDefault(p.c_str(), "Default", 0);
        EXPECT_EQ(fs::symlink_status(pipe).type(), fs::file_type::fifo);
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator{}), 2);
    }
}

// A pipe where the settings file belongs never stops a start.
TEST_F(SettingsFile, APipeInPlaceOfTheFileIsSetAside) {
    const std::string settings = settingsFilePath();
    fs::create_directories(fs::path(settings).parent_path());
    ASSERT_EQ(::mkfifo(settings.c_str(), 0600), 0);
    EXPECT_EQ(load(settings), 0);
    startUpSettings(false);
    EXPECT_EQ(fs::symlink_status(settings + ".unreadable").type(), fs::file_type::fifo);
    EXPECT_EQ(messages().size(), 1u);
}

// What stands at a path, to tell that a move kept it as it was: its kind, a
// regular file's size and (unless huge) its bytes, a folder's files.
std::string fingerprint(const fs::path& p) {
    const fs::file_type type = fs::symlink_status(p).type();
    std::string out = std::to_string(static_cast<int>(type));
    if (type == fs::file_type::regular) {
        const std::uintmax_t size = fs::file_size(p);
        out += " " + std::to_string(size);
        if (size <= 4 * kSettingsReadLimit) out += " " + slurpFile(p);
    } else if (type == fs::file_type::directory) {
        for (const auto& e : fs::directory_iterator(p))
            out += " " + e.path().filename().string() + "=" + slurpFile(e.path());
    }
    return out;
}

// Every kind of file at start-up that no record comes of is told (why, and
// where it is kept) and moved aside whole, never opened where opening can
// wait or read a huge file into memory; the run starts from the built-in
// defaults, and the quit saves the new design under the usual name while the
// kept file stays as it was.
TEST_F(SettingsFile, EveryUnreadableFileIsToldAtStartAndKept) {
    const std::string settings = settingsFilePath();
    const std::string aside = settings + ".unreadable";
    fs::create_directories(fs::path(settings).parent_path());
    fixedDesign();
    SetAsDefault(path("good.def").c_str(), "Default", 0);
    const std::string good = slurpFile(path("good.def"));
    std::string damaged = good;
    damaged.replace(damaged.find("\n5<end>\n") + 1, 7, std::string("5<e\0d>\n", 7));
    std::string nan;
    for (int i = 0; i < 65; ++i) nan += "nan<end>\n";
    std::string random;
    std::uint32_t x = 777;
    for (int i = 0; i < 4000; ++i) {
        x = x * 1664525u + 1013904223u;
        random += static_cast<char>(x >> 24);
    }
    auto file = [&](std::string bytes, std::uintmax_t size = 0) {
        return [bytes, size, &settings] {
            spit(settings, bytes);
            if (size > bytes.size()) fs::resize_file(settings, size);  // sparse
        };
    };
    const std::uintmax_t twoGigabytes = std::uintmax_t{2} << 30;
    const std::uintmax_t recordAndMegabyte = good.size() + kSettingsReadLimit;
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string reason;
    } cases[] = {
        {"a damaged byte", file(damaged), "the bar ratio (field 14) is not a whole number"},
        {"every value invalid", file(nan), "the length of the design's name (field 1) is not a whole number"},
        {"4 KB of NUL bytes", file(std::string(4096, '\0')), "it holds only NUL bytes"},
        {"a record's size of NUL bytes", file(std::string(300, '\0')), "it holds only NUL bytes"},
        {"random bytes", file(random),
         "it is no design, neither of text fields nor of the older binary layout"},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(settings.c_str(), 0600), 0); }, "it is a pipe"},
        {"a folder",
         [&] {
             fs::create_directory(settings);
             spit(fs::path(settings) / "notes.txt", "kept");
         },
         "it is a folder"},
        {"2 GB of NUL bytes, sparse", file("", twoGigabytes),
         "it holds " + std::to_string(twoGigabytes) + " bytes, more than any design"},
        {"a record followed by a megabyte", file(good + std::string(kSettingsReadLimit, 'x')),
         "it holds " + std::to_string(recordAndMegabyte) + " bytes, more than any design"},
    };
    std::size_t shown = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(settings);
        fs::remove_all(aside);
        c.make();
        const std::string before = fingerprint(settings);
        std::string reason;
        EXPECT_EQ(settingsFileState(settings, &reason), SettingsFileState::Unreadable);
        EXPECT_EQ(reason, c.reason);
        char name[256] = "unchanged";
        EXPECT_EQ(load(settings), 0);
        EXPECT_EQ(GetTheDefault(settings.c_str(), name, kReadNameOnly, sizeof name), 0);
        EXPECT_STREQ(name, "unchanged");

        fixedDesign();
        startUpSettings(false);
        EXPECT_FALSE(fs::exists(fs::symlink_status(settings)));
        EXPECT_EQ(fingerprint(aside), before);
        ASSERT_EQ(messages().size(), ++shown);
        EXPECT_EQ(messages().back(), "The saved design \"" + settings + "\" cannot be read (" + c.reason +
                                         "). It has been kept as \"" + aside +
                                         "\"; this run starts from the built-in defaults.");
        // The built-in design, not the one before nor what the file held.
        expectUsableDesign();
        EXPECT_EQ(ds.code, 0);
        EXPECT_EQ(ds.Siz, 100.0);
        EXPECT_EQ(ds.BWidthRed, 0);

        EXPECT_TRUE(saveDefaultSettings());  // the quit
        EXPECT_EQ(settingsFileState(settings), SettingsFileState::Readable);
        EXPECT_EQ(fingerprint(aside), before);
        EXPECT_EQ(messages().size(), shown);
    }
}

// A run that does not save the design (the command line's make and verify)
// says once that the saved design was not read, and why; the file stays
// where it is.  No file is no news.
TEST_F(SettingsFile, ARunToldTheSavedDesignWasNotRead) {
    const std::string settings = settingsFilePath();
    fs::create_directories(fs::path(settings).parent_path());
    EXPECT_FALSE(loadDefaultSettings());
    EXPECT_TRUE(messages().empty());

    fixedDesign();
    ASSERT_TRUE(saveDefaultSettings());
    std::string damaged = slurpFile(settings);
    damaged.replace(damaged.find("\n5<end>\n") + 1, 7, std::string("5<e\0d>\n", 7));
    spit(settings, damaged);
    resetDesignStateToStartValues();
    ResetBarcodeDefaults();
    const std::string before = designSnapshot();
    EXPECT_FALSE(loadDefaultSettings());
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0],
              "The saved design \"" + settings +
                  "\" cannot be read (the bar ratio (field 14) is not a whole number); this run starts from "
                  "the built-in defaults.");
    EXPECT_EQ(designSnapshot(), before);
    EXPECT_EQ(slurpFile(settings), damaged);

    // Told where the caller says.
    platform::ScriptedPrompter other;
    EXPECT_FALSE(loadDefaultSettings(&other));
    EXPECT_EQ(other.shown().size(), 1u);
    EXPECT_EQ(messages().size(), 1u);
}

// A design that cannot be written is told at once, naming the file and why;
// the file saved before stays whole.
TEST_F(SettingsFile, ADesignThatCannotBeSavedIsTold) {
    const std::string settings = settingsFilePath();
    const fs::path support = fs::path(settings).parent_path();
    auto told = [&](const std::string& reason) {
        return "The design was not saved: \"" + settings + "\" cannot be written (" + reason + ").";
    };
    fixedDesign();
    ASSERT_TRUE(saveDefaultSettings());
    const std::string saved = slurpFile(settings);

    // A full device: the write fails at its first block, or in its middle.
    ds.code = 6;
    for (std::int64_t failAt : {1, 30}) {
        SCOPED_TRACE(failAt);
        EXPECT_FALSE(saveDefaultSettings(failAt));
        ASSERT_FALSE(messages().empty());
        EXPECT_EQ(messages().back(), told("No space left on device"));
        EXPECT_EQ(slurpFile(settings), saved);
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(support), fs::directory_iterator{}), 1);

    // The support folder is a file.
    fs::remove_all(support);
    spit(support, "not a folder");
    EXPECT_FALSE(saveDefaultSettings());
    EXPECT_EQ(messages().back(), told("Not a directory"));
    EXPECT_EQ(slurpFile(support), "not a folder");
    EXPECT_EQ(messages().size(), 3u);
}

// A support folder the user may not write into.  The superuser writes
// anywhere, so the save runs in a child process as an ordinary user.
TEST_F(SettingsFile, ADesignThatCannotBeSavedInAReadOnlyFolderIsTold) {
    const std::string settings = settingsFilePath();
    const fs::path support = fs::path(settings).parent_path();
    fs::create_directories(support);
    fs::permissions(dataHome(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    fs::permissions(support, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                 fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(3);
            const bool saved = saveDefaultSettings();
            for (const std::string& m : messages()) std::fprintf(stderr, "[%s]\n", m.c_str());
            std::_Exit(saved ? 1 : 0);
        },
        testing::ExitedWithCode(0),
        R"(\[The design was not saved: "[^"]*/ludmark6e\.def" cannot be written \(Permission denied\)\.\])");
    EXPECT_FALSE(fs::exists(settings));
}

TEST_F(SettingsFile, FieldReaders) {
    const std::string text = "12<end>\n-40<end>\nABCDEF<end>\n7";
    const char* cursor = text.data();
    const char* const end = text.data() + text.size();
    EXPECT_EQ(getnumstr(cursor, end), 12);
    EXPECT_EQ(getnumstr(cursor, end), -40);
    char small[4];
    getstrstr(cursor, end, small);
    EXPECT_STREQ(small, "ABC");  // cut to the destination
    const char* before = cursor;
    EXPECT_EQ(getnumstr(cursor, end), 0);  // "7" has no terminator
    EXPECT_EQ(cursor, before);
    getstrstr(cursor, end, small);
    EXPECT_STREQ(small, "");

    const unsigned char bytes[] = {0xD8, 0xFF, 0xFF, 0xFF, 0x01, 0x02};
    const unsigned char* at = bytes;
    std::int32_t v = 0;
    EXPECT_TRUE(bsread2(at, bytes + sizeof bytes, v));
    EXPECT_EQ(v, -40);
    EXPECT_FALSE(bsread2(at, bytes + sizeof bytes, v));
    EXPECT_EQ(v, 0);
}

TEST_F(SettingsFile, TheDefaultRecordServices) {
    EXPECT_FALSE(loadDefaultSettings());  // no file yet: nothing changes
    fixedDesign();
    {
        DefaultSettingsGuard guard;  // what a verification run does around itself
        ASSERT_TRUE(guard.saved());
        EXPECT_TRUE(fs::exists(settingsFilePath()));
        ds.code = 6;
        ds.BWidthRed = 10;
        copyText(ds.chMainCode, "RUN");
    }
    EXPECT_EQ(ds.code, 0);
    EXPECT_EQ(ds.BWidthRed, -40);
    EXPECT_EQ(textOf(ds.chMainCode), "501234567890");
    EXPECT_EQ(fieldsOf(slurpFile(settingsFilePath()))[1], "Default");

    ds.BWidthRed = 10;
    startUpSettings(false);
    EXPECT_EQ(ds.BWidthRed, -40);
    startUpSettings(true);  // a modifier held at launch: the file goes, the built-in design stays
    EXPECT_FALSE(fs::exists(settingsFilePath()));
    EXPECT_EQ(ds.BWidthRed, 0);
}

}  // namespace
}  // namespace ludmark
