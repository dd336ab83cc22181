// The settings file: every field survives a save and a load, the writer's
// bytes for a fixed design equal a hand-written file, the older binary layout
// loads, and damaged files load with every value in its range.
#include "production/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/utf8.h"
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
            ASSERT_EQ(saved.size(), 65u);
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
        ASSERT_EQ(fields.size(), 65u);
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

TEST_F(SettingsFile, DamagedFilesLoadWithEveryValueInItsRange) {
    fixedDesign();
    SetAsDefault(path("good.def").c_str(), "Default", 0);
    const std::string good = slurpFile(path("good.def"));

    auto field = [&](std::size_t n, const std::string& v) {  // n counts from 1
        auto fields = fieldsOf(good);
        fields[n - 1] = v;
        return joinFields(fields);
    };
    std::string garbage;
    std::uint32_t x = 12345;
    for (int i = 0; i < 700; ++i) {
        x = x * 1103515245u + 12345u;
        garbage += static_cast<char>(x >> 24);
    }
    std::string hugeCount = OlderFile().counted("Name").num(3).num(0).num(0).num(0x7FFFFFFF).bytes();
    hugeCount += OlderFile().num(0x7FFFFF00).bytes() + "short";

    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"cut before the colours", good.substr(0, good.find("0<end>\n0<end>\n0<end>\n-40"))},
        {"cut after the code text", good.substr(0, good.find("501234567890") + 12)},
        {"binary garbage", garbage},
        {"counts past the end", hugeCount},
        {"code 99", field(3, "99")},
        {"variation 100000", field(4, "100000")},
        {"tool 9, dialect 7", joinFields([&] {
             auto f = fieldsOf(good);
             f[5] = "9";
             f[34] = "7";
             return f;
         }())},
        {"magnification 5 percent", field(15, "5")},
        {"height 0", joinFields([&] {
             auto f = fieldsOf(good);
             f[15] = "0";
             f[47] = "0";
             return f;
         }())},
        {"hundredths 900", field(50, "900")},
        {"cyan 150", field(20, "150")},
        {"number too large", field(22, "99999999999999999999")},
        {"font name of control bytes", field(42, "\x01\x02")},
        {"code text not UTF-8", field(31, "\xff\xfe")},
        {"code text with a surrogate", field(31, "\xed\xa0\x80")},
        {"code text in an overlong form", field(31, "\xc0\xaf")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetDesignStateToStartValues();
        ResetBarcodeDefaults();
        spit(path(), c.bytes);
        EXPECT_EQ(load(path()), 1);
        expectUsableDesign();
        // Text that is no well-formed UTF-8 never reaches the design.
        EXPECT_TRUE(platform::isValidUtf8(textOf(ds.chMainCode))) << textOf(ds.chMainCode);
    }

    // Values outside their range take the built-in defaults.
    struct Default {
        const char* what;
        std::string bytes;
        std::int32_t DesignState::*field;
        std::int32_t expected;
    } defaults[] = {
        {"code", field(3, "99"), &DesignState::code, 0},
        {"tool", field(6, "9"), &DesignState::tool, 2},
        {"dialect", field(35, "7"), &DesignState::ill, 95},
        {"cyan", field(20, "150"), &DesignState::cyan2, 0},
        {"reduction", field(22, "99999999999999999999"), &DesignState::BWidthRed, 0},
    };
    for (const Default& d : defaults) {
        SCOPED_TRACE(d.what);
        spit(path(), d.bytes);
        EXPECT_EQ(load(path()), 1);
        EXPECT_EQ(ds.*d.field, d.expected);
    }
    spit(path(), field(15, "5"));
    load(path());
    EXPECT_EQ(ds.Siz, 100.0);

    // A cut file: the fields it lacks take their built-in defaults, not zeros.
    spit(path(), good.substr(0, good.find("0<end>\n0<end>\n0<end>\n-40")));
    load(path());
    EXPECT_EQ(ds.tool, 2);
    EXPECT_EQ(ds.ill, 95);
    EXPECT_EQ(ds.black2, 100);
    EXPECT_EQ(ds.Siz, 100.0);
    EXPECT_EQ(ds.Hei, 26.26);
    EXPECT_EQ(ds.cuHei, 26.26);
    EXPECT_EQ(ds.cLength, 100);
    EXPECT_EQ(pstrView(ds.fontBelow), "LudmarkAB");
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
    fields[60] = "1";                      // iBrow
    spit(path(), joinFields(fields));
    ds.nCheck = 0;
    ds.iBrow = 0;
    ASSERT_EQ(load(path()), 1);
    EXPECT_EQ(std::strlen(ds.chMainCode), 2047u);
    EXPECT_EQ(ds.len1, 2047);
    EXPECT_EQ(ds.nCheck, 1);
    EXPECT_EQ(ds.iBrow, 1);
    EXPECT_EQ(ds.BWidthRed, -40);

    // The writer keeps a code text to what the reader takes.
    copyText(ds.chMainCode, std::string(2047, '8'));
    SetAsDefault(path().c_str(), "Default", 0);
    EXPECT_EQ(fieldsOf(slurpFile(path()))[29], "2047");
}

TEST_F(SettingsFile, AFailedWriteKeepsTheOldFile) {
    fixedDesign();
    SetAsDefault(path().c_str(), "Default", 0);
    const std::string before = slurpFile(path());
    const std::string other = settingsText(recordFromDesign("Other", "999", ""));
    for (std::int64_t failAt : {1, 10, 65}) {
        SCOPED_TRACE(failAt);
        EXPECT_FALSE(writeSettingsFile(path(), other, failAt));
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

// Files no record can come of although the older layout could take their
// first bytes for one: NUL bytes (a small file, and a sparse one far larger
// than any record, which is never read into memory), and a larger file that
// begins as a record.  Each is kept aside with the message, never replaced.
TEST_F(SettingsFile, NulFilesAndOversizedFilesAreKeptAside) {
    const std::string settings = settingsFilePath();
    fs::create_directories(fs::path(settings).parent_path());
    fixedDesign();
    SetAsDefault(path("good.def").c_str(), "Default", 0);
    const std::string good = slurpFile(path("good.def"));
    const std::uintmax_t gigabyte = std::uintmax_t{1} << 30;
    struct Case {
        const char* what;
        std::string bytes;
        std::uintmax_t size;  // made sparse up to this size when larger than bytes
    } cases[] = {
        {"4 KB of NUL bytes", std::string(4096, '\0'), 4096},
        {"a record's size of NUL bytes", std::string(300, '\0'), 300},
        {"1 GB of NUL bytes, sparse", "", gigabyte},
        {"a record followed by a megabyte", good + std::string(kSettingsReadLimit, 'x'),
         good.size() + kSettingsReadLimit},
    };
    std::size_t shown = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(settings);
        fs::remove(settings + ".unreadable");
        spit(settings, c.bytes);
        fs::resize_file(settings, c.size);
        EXPECT_EQ(settingsFileState(settings), SettingsFileState::Unreadable);
        char name[256] = "unchanged";
        EXPECT_EQ(load(settings), 0);
        EXPECT_EQ(GetTheDefault(settings.c_str(), name, kReadNameOnly, sizeof name), 0);
        EXPECT_STREQ(name, "unchanged");

        startUpSettings(false);
        const std::string aside = settings + ".unreadable";
        EXPECT_FALSE(fs::exists(settings));
        ASSERT_TRUE(fs::exists(aside));
        EXPECT_EQ(fs::file_size(aside), c.size);
        if (c.size < gigabyte) {
            EXPECT_EQ(slurpFile(aside), c.bytes.substr(0, c.size));
        }
        ASSERT_EQ(messages().size(), ++shown);
        EXPECT_NE(messages().back().find("\"" + aside + "\""), std::string::npos) << messages().back();
        expectUsableDesign();
        EXPECT_TRUE(saveDefaultSettings());
        EXPECT_EQ(settingsFileState(settings), SettingsFileState::Readable);
        EXPECT_EQ(messages().size(), shown);
    }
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
