// Export file names and where they go.
#include "render/file_names.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/prompter.h"
#include "shell/text_buffer.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"
#include "symbology/core/label_store.h"
#include "tests/support/cli_run.h"
#include "tests/support/design_fixture.h"
#include "tests/support/service_helpers.h"

namespace ludmark {
namespace {

using platform::ScriptedPrompter;

class FileNames : public test::DesignFixture {
   protected:
    void SetUp() override {
        DesignFixture::SetUp();
        ds.title[0] = 0;
        ds.appID = 0;
        ds.tool = 2;
        ds.ill = 95;
        ds.nCheck = 0;
        ds.proMode = 0;
        ds.human = 1;
        ds.fileDia = 2;  // a fixed place unless a test asks for another
        ds.outToFile = 1;
        ds.showDia = 0;
        ds.chAddCode2[0] = 0;
        ds.len22 = 0;
    }
    void setCode(int code, std::string_view typeName, std::string_view data, std::string_view shown) {
        ds.code = code;
        copyText(ds.TeF, typeName);
        copyText(ds.chMainCode, data);
        ds.len1 = static_cast<std::int64_t>(data.size());
        copyText(ds.chMainCode2, shown);
        ds.len11 = static_cast<std::int64_t>(shown.size());
    }
    void setAddOn(std::string_view a) {
        copyText(ds.chAddCode2, a);
        ds.len22 = static_cast<std::int64_t>(a.size());
    }
    // The path NewFile leaves in its buffer (after the length byte).
    std::string newFile(std::int32_t* result = nullptr) {
        unsigned char buffer[kNewFileBufferSize];
        std::memset(buffer, 0xAA, sizeof buffer);
        const std::int32_t r = NewFile(buffer);
        if (result) *result = r;
        if (r == 0) return "<cancelled>";
        return reinterpret_cast<const char*>(buffer + 1);
    }
};

TEST_F(FileNames, NamesFromCodeTypeAndData) {
    struct Row {
        const char* name;
        int code, appID, tool, ill;
        const char* typeName;
        const char* data;
        const char* shown;
        const char* addOn;
        const char* title;
        const char* want;
    } rows[] = {
        {"EAN 13", 0, 0, 2, 95, "EAN-UCC 13", "5012345678900", "5012345678900", "", "",
         "EAN-UCC-13-5012345678900.EPS"},
        {"EAN 13 with add-on", 0, 0, 2, 95, "EAN-UCC 13", "5012345678900", "5012345678900", "12", "",
         "EAN-UCC-13-5012345678900-12.EPS"},
        {"add-on only for retail types", 6, 0, 2, 95, "Code 39", "ABC", "ABC", "12", "", "Code-39-ABC.EPS"},
        {"appID 1 with the preview's title", 0, 1, 2, 95, "EAN-UCC 13", "5012345678900", "5012345678900", "",
         "5012345678900", "5012345678900.EPS"},
        {"appID 1 without title", 6, 1, 2, 95, "Code 39", "ABC", "ABC", "", "", "ABC.EPS"},
        {"check digit the build added", 0, 0, 2, 95, "EAN 13", "5012345678900", "501234567890", "", "",
         "EAN-13-5012345678900.EPS"},
        {"backslash escape removed", 6, 0, 2, 95, "T", "AB\\1XY", "AB\\1XY", "", "", "T-ABXY.EPS"},
        // Only an escape and control bytes are dropped: different data never
        // share a name by a dropped character.
        {"a blank becomes '-'", 6, 0, 2, 95, "T", "AB CD", "AB CD", "", "", "T-AB-CD.EPS"},
        {"another blank, another name", 6, 0, 2, 95, "T", "AB XD", "AB XD", "", "", "T-AB-XD.EPS"},
        {"words", 5, 0, 2, 95, "Code 128", "The quick brown", "The quick brown", "", "",
         "Code-128-The-quick-brown.EPS"},
        {"bytes of 128 and more become '-'", 5, 0, 2, 95, "T", "M\xC3\xBCller", "M\xC3\xBCller", "", "",
         "T-M--ller.EPS"},
        {"control bytes dropped alone", 5, 0, 2, 95, "T",
         "A\tB\x01"
         "C",
         "A\tB\x01"
         "C",
         "", "", "T-ABC.EPS"},
        {"zero width characters dropped alone", 5, 0, 2, 95, "T", "A\u200bB\ufeffC\u2063",
         "A\u200bB\ufeffC\u2063", "", "", "T-ABC.EPS"},
        {"number escape keeps its digits", 5, 0, 2, 95, "T", "X\\d128Y", "X\\d128Y", "", "", "T-X128Y.EPS"},
        {"escaped backslash and bar dropped", 5, 0, 2, 95, "T", "a\\\\b\\|c", "a\\\\b\\|c", "", "",
         "T-abc.EPS"},
        {"PDF", 0, 0, 2, 1115, "EAN 13", "5012345678900", "5012345678900", "", "",
         "EAN-13-5012345678900.PDF"},
        {"text", 0, 0, 1, 95, "EAN 13", "5012345678900", "5012345678900", "", "", "EAN-13-5012345678900.TXT"},
        {"text into one file has no extension", 0, 0, 7, 95, "EAN 13", "1", "1", "", "", "EAN-13-1"},
        {"scripted pdf kind", 0, 0, 8, 95, "EAN 13", "1", "1", "", "", "EAN-13-1.PDF"},
        {"TIFF", 0, 0, 4, 95, "EAN 13", "1", "1", "", "", "EAN-13-1.TIF"},
        {"PNG", 0, 0, 10, 95, "EAN 13", "1", "1", "", "", "EAN-13-1.PNG"},
        {"title characters made safe", 6, 0, 2, 95, "T", "", "", "", "a b/c#d:e", "a-b-c-d-e.EPS"},
        // An import record's name with a composite part: a path with '|' could not be verified.
        {"no '|' in a name", 37, 0, 2, 95, "T", "", "", "", "0068230848951|(21)A", "0068230848951-(21)A.EPS"},
        {"data cannot climb out of the folder", 6, 0, 2, 95, "T", "../x", "../x", "", "", "T--.-x.EPS"},
        {"title cannot climb out of the folder", 6, 0, 7, 95, "T", "", "", "", "..", "-."},
    };
    ds.fileDia = 3;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        copyText(ds.globFolS, "/tmp/out/");
        setCode(r.code, r.typeName, r.data, r.shown);
        setAddOn(r.addOn);
        copyText(ds.title, r.title);
        ds.appID = r.appID;
        ds.tool = r.tool;
        ds.ill = r.ill;
        ds.human = 0;
        EXPECT_EQ(exportFileName(), r.want);
        EXPECT_EQ(newFile(), std::string("/tmp/out/") + r.want);
    }
}

TEST_F(FileNames, LongNamesAreCutTo100BeforeTheExtension) {
    const std::string data(130, '7');
    setCode(6, "T", data, data);
    ds.appID = 1;
    EXPECT_EQ(exportFileName(), std::string(100, '7') + ".EPS");
}

TEST_F(FileNames, DataBarNamesTheFirst13DigitsWithTheirCheckAndKeepsTheData) {
    setCode(37, "GS1 DataBar", "0123456789012345", "0123456789012345");
    ds.human = 0;
    // 0123456789012 -> GS1 mod-10 check digit 8.
    EXPECT_EQ(exportFileName(), "GS1-DataBar-01234567890128.EPS");
    EXPECT_STREQ(ds.chMainCode, "0123456789012345");
    EXPECT_STREQ(ds.chMainCode2, "0123456789012345");
    EXPECT_EQ(ds.len1, 16);
}

// The DataBar forms that carry 13 digits and a check digit are named by those
// 14 digits, their composite part (after '|') joined by '~'; Expanded and the
// coupon form are named by their whole data.
TEST_F(FileNames, DataBarNamesHoldWhatTellsTheCodesApart) {
    using V = DataBarVariation;
    struct Row {
        int line;
        std::int32_t variation;
        const char *data, *composite, *want;
    } rows[] = {
        {__LINE__, V::kOmnidirectional, "0068230848951", "", "T-00682308489512.EPS"},
        {__LINE__, V::kTruncated, "0068230848951", "", "T-00682308489512.EPS"},
        {__LINE__, V::kStacked, "0068230848951", "", "T-00682308489512.EPS"},
        {__LINE__, V::kStackedOmni, "0068230848951", "", "T-00682308489512.EPS"},
        {__LINE__, V::kLimited, "0068230848951", "", "T-00682308489512.EPS"},
        {__LINE__, V::kOmnidirectional, "123", "", "T-1236.EPS"},  // the check digit of 123
        {__LINE__, V::kOmnidirectional, "0068230848951", "(21)A", "T-00682308489512~(21)A.EPS"},
        {__LINE__, V::kOmnidirectional, "0068230848951", "(21)B", "T-00682308489512~(21)B.EPS"},
        {__LINE__, V::kLimited, "0068230848951", "(10)X1", "T-00682308489512~(10)X1.EPS"},
        {__LINE__, V::kStacked, "0068230848951", "(21)A", "T-00682308489512~(21)A.EPS"},
        {__LINE__, V::kExpanded, "(01)0068230848951", "", "T-(01)0068230848951.EPS"},
        {__LINE__, V::kExpanded, "(01)00682308489512(10)A", "", "T-(01)00682308489512(10)A.EPS"},
        {__LINE__, V::kExpanded, "(01)00682308489512(17)261231", "", "T-(01)00682308489512(17)261231.EPS"},
        {__LINE__, V::kExpanded, "(01)00682308489512", "(21)A", "T-(01)00682308489512~(21)A.EPS"},
        {__LINE__, V::kCoupon, "8110106141416543213500110000310123196000", "",
         "T-8110106141416543213500110000310123196000.EPS"},
        {__LINE__, V::kCoupon, "8110106141416543213500110000310123196001", "",
         "T-8110106141416543213500110000310123196001.EPS"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        test::setBarDesign(CodeType::kDataBar, r.variation, 0, r.data);
        test::setAddOnData(r.composite);
        copyText(ds.TeF, "T");
        EXPECT_EQ(exportFileName(), r.want);
    }
}

// The three Expanded codes of one run each get a name of their own, by their
// data (no numbered "-2"), and a later one never replaces an earlier one.
TEST_F(FileNames, ExpandedCodesOfOneRunGetNamesOfTheirOwn) {
    namespace fs = std::filesystem;
    const fs::path out = dataHome() / "out";
    fs::create_directories(out);
    ds.fileDia = 3;
    copyText(ds.globFolS, out.string());
    ExportRun run;
    std::vector<std::string> written;
    for (const char* data :
         {"(01)0068230848951", "(01)00682308489512(10)A", "(01)00682308489512(17)261231"}) {
        SCOPED_TRACE(data);
        test::setBarDesign(CodeType::kDataBar, DataBarVariation::kExpanded, 0, data);
        test::setAddOnData("");
        copyText(ds.TeF, "DataBar Expanded");
        const std::string path = newFile();
        EXPECT_EQ(path, (out / ("DataBar-Expanded-" + std::string(data) + ".EPS")).string());
        std::ofstream(path) << data;
        ExportRun::noteWritten(path);
        written.push_back(path);
    }
    for (const std::string& path : written) EXPECT_TRUE(fs::exists(path)) << path;
}

// A 2-D code with its text line keeps its code text, but a backslash escape
// is left out of its name as of every other name.
TEST_F(FileNames, MatrixNamesLeaveEscapesOut) {
    struct Row {
        int line;
        const char *data, *want;
    } rows[] = {
        {__LINE__, "A\\1B", "QR Code-AB.EPS"},
        {__LINE__, "\\1(01)00682308489512", "QR Code-(01)00682308489512.EPS"},
        {__LINE__, "x\\d065y", "QR Code-x065y.EPS"},  // the escape's letter goes, its digits stay
        {__LINE__, "a\\|b c", "QR Code-ab c.EPS"},    // blanks stay in matrix names
        {__LINE__, "ends\\", "QR Code-ends.EPS"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        setCode(40, "QR Code", r.data, r.data);
        addNewCode();
        setItemData(0, 2);
        ds.human = 1;
        EXPECT_EQ(exportFileName(), r.want);
    }
}

// Names as the command line writes them, for every DataBar form it names and
// for QR Code: what a user sees in the export folder.
TEST_F(FileNames, CommandLineNames) {
    namespace fs = std::filesystem;
    struct Row {
        int line;
        const char *type, *data, *want;
    } rows[] = {
        {__LINE__, "DataBar Expanded", "(01)0068230848951", "DataBar-Expanded-(01)0068230848951.EPS"},
        {__LINE__, "DataBar Expanded", "(01)00682308489512(10)A",
         "DataBar-Expanded-(01)00682308489512(10)A.EPS"},
        {__LINE__, "DataBar Expanded", "(01)00682308489512(17)261231",
         "DataBar-Expanded-(01)00682308489512(17)261231.EPS"},
        {__LINE__, "DataBar Expanded", "(01)00682308489512|(21)ABC",
         "DataBar-Expanded-(01)00682308489512~(21)ABC.EPS"},
        {__LINE__, "Databar 14", "0068230848951", "Databar-14-00682308489512.EPS"},
        {__LINE__, "Databar 14", "0068230848951|(21)ABC", "Databar-14-00682308489512~(21)ABC.EPS"},
        {__LINE__, "DataBar 14 Truncated", "0068230848951", "DataBar-14-Truncated-00682308489512.EPS"},
        {__LINE__, "DataBar 14 Stacked", "0068230848951|(21)A",
         "DataBar-14-Stacked-00682308489512~(21)A.EPS"},
        {__LINE__, "Databar 14 Stacked Omnidirectional", "0068230848951",
         "Databar-14-Stacked-Omnidirectional-00682308489512.EPS"},
        {__LINE__, "DataBar Limited", "0068230848951", "DataBar-Limited-00682308489512.EPS"},
        {__LINE__, "DataBar Limited", "0068230848951|(10)X1", "DataBar-Limited-00682308489512~(10)X1.EPS"},
        {__LINE__, "GS1 Databar Coupon Code", "8110106141416543213500110000310123196000",
         "GS1-Databar-Coupon-Code-8110106141416543213500110000310123196000.EPS"},
        {__LINE__, "QRCode", "A\\1B", "QRCode-AB.EPS"},
        {__LINE__, "QRCode", "\\1(01)00682308489512", "QRCode-(01)00682308489512.EPS"},
        // A 2-D name turns ':' and '#' into '-' as every name does, and keeps blanks and UTF-8.
        {__LINE__, "QRCode", "a:b#c/d", "QRCode-a-b-c-d.EPS"},
        {__LINE__, "QRCode", "a b\u00e9", "QRCode-a b\u00e9.EPS"},
        // C1 controls are left out of every name, as control bytes are.
        {__LINE__, "QRCode", "A\u009b2JB", "QRCode-A2JB.EPS"},
        {__LINE__, "DataMatrix", "A\u00862B", "DataMatrix-A2B.EPS"},
        {__LINE__, "CIPDatamaxtrix", "A\u0086B", "CIPDatamatrix-AB.EPS"},
        {__LINE__, "Aztec", "A\u0085B", "Aztec-AB.EPS"},
        {__LINE__, "Code One", "A\u0086B", "Code One-AB.EPS"},
        {__LINE__, "Code 128", "A\u009bB", "Code-128-AB.EPS"},
        // So are the zero width characters, which a name would hold unseen.
        {__LINE__, "QRCode", "A\u200bB", "QRCode-AB.EPS"},
        {__LINE__, "QRCode", "\ufeffA b", "QRCode-A b.EPS"},
        {__LINE__, "DataMatrix", "A\u2060\u2064B", "DataMatrix-AB.EPS"},
        {__LINE__, "Aztec", "A\u200cB\u200d", "Aztec-AB.EPS"},
        {__LINE__, "Code One", "A\u2062B", "Code One-AB.EPS"},
        {__LINE__, "GS1 DataMatrix", "(10)AB", "GS1 DataMatrix-(10)AB.EPS"},
        // And the noncharacters, which no font draws.
        {__LINE__, "QRCode", "A\ufffeB", "QRCode-AB.EPS"},
        {__LINE__, "DataMatrix", "\ufdd0A\uffffB\ufdef", "DataMatrix-AB.EPS"},
        {__LINE__, "Aztec", "A\U0010ffffB", "Aztec-AB.EPS"},
        {__LINE__, "Code One", "A\U0001fffeB", "Code One-AB.EPS"},
        {__LINE__, "QRCode", "A\ufffdB", "QRCode-A\ufffdB.EPS"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        const fs::path out = dataHome() / ("row" + std::to_string(r.line));
        fs::create_directories(out);
        const test::CliRun run =
            test::runLudmark(dataHome(), {"make", "--reset", "--type", r.type, "--data", r.data, "--save",
                                          "eps", "--folder", out.string()});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, (out / r.want).string() + "\n");
        EXPECT_TRUE(fs::exists(out / r.want));
    }
}

TEST_F(FileNames, UpcEShortFormGetsItsCheckDigit) {
    setCode(11, "UPC-E", "0123456", "0123456");
    ds.variation1 = 1;
    copyText(ds.chMainCode4, "0123456");
    EXPECT_EQ(exportFileName(), "UPC-E-01234565.EPS");  // UPC-A 012345000065
    EXPECT_STREQ(ds.chMainCode, "0123456");
    copyText(ds.chMainCode4, "01234565");
    EXPECT_EQ(exportFileName(), "UPC-E-01234565.EPS");
}

TEST_F(FileNames, MatrixCodesWithTextUseTheItemsCodeText) {
    setCode(40, "QR Code", "a/b", "a/b");
    addNewCode();
    setItemData(0, 2);
    ds.human = 1;
    EXPECT_EQ(exportFileName(), "QR Code-a-b.EPS");

    // A serial prefix and suffix, and an import name that tries to climb out.
    copyText(ds.chMainCode2, "../../x");
    copyText(ds.chPrefix, "P");
    copyText(ds.chSuffix, "S");
    setItemData(0, 2);
    const std::string name = exportFileName();
    EXPECT_EQ(name.find('/'), std::string::npos);
    EXPECT_EQ(name.find(".."), std::string::npos);
    EXPECT_EQ(name.find('\v'), std::string::npos);

    ds.appID = 1;
    copyText(ds.chMainCode2, std::string(400, 'q'));
    setItemData(0, 2);
    EXPECT_LE(exportFileName().size(), 255u + 4u);
}

TEST_F(FileNames, Destinations) {
    setCode(0, "EAN 13", "5012345678900", "5012345678900");
    ds.human = 0;
    // "Save to the Barcodes Folder": "Barcodes" in the home folder, made when
    // missing, wherever the program was started.
    const std::filesystem::path home = dataHome() / "home";
    std::filesystem::create_directories(home);
    std::optional<std::string> oldHome;
    if (const char* h = std::getenv("HOME")) oldHome = h;
    ::setenv("HOME", home.c_str(), 1);
    ds.globFolS[0] = 0;
    ds.fileDia = 1;
    EXPECT_EQ(newFile(), (home / "Barcodes/EAN-13-5012345678900.EPS").string());
    EXPECT_TRUE(std::filesystem::is_directory(home / "Barcodes"));
    EXPECT_EQ(newFile(), (home / "Barcodes/EAN-13-5012345678900.EPS").string());  // there already
    if (oldHome)
        ::setenv("HOME", oldHome->c_str(), 1);
    else
        ::unsetenv("HOME");
    // The default file goes into a chosen folder when there is one, else the
    // working folder.
    ds.fileDia = 2;
    for (int tool : {1, 2, 4, 7}) {
        ds.tool = tool;
        EXPECT_EQ(newFile(), "DefaultBarcode");
    }
    copyText(ds.globFolS, "/tmp/chosen");
    EXPECT_EQ(newFile(), "/tmp/chosen/DefaultBarcode");
    ds.tool = 2;
    ds.fileDia = 3;
    copyText(ds.globFolS, "/tmp/out");
    EXPECT_EQ(newFile(), "/tmp/out/EAN-13-5012345678900.EPS");
    EXPECT_STREQ(ds.globFolS, "/tmp/out/");
    EXPECT_EQ(newFile(), "/tmp/out/EAN-13-5012345678900.EPS");
    EXPECT_STREQ(ds.globFolS, "/tmp/out/");

    ds.fileDia = 0;
    ds.outToFile = 3;
    std::int32_t r = 0;
    EXPECT_EQ(newFile(&r), "");
    EXPECT_EQ(r, 1);
}

// Within one run a file the run wrote is never named again: the later code
// gets a numbered name.  Files are told apart by identity, not by spelling,
// and a file from before the run is not the run's.
TEST_F(FileNames, WithinOneRunAWrittenFileIsNeverNamedAgain) {
    namespace fs = std::filesystem;
    setCode(0, "EAN 13", "5012345678900", "5012345678900");
    ds.human = 0;
    const std::string out = (dataHome() / "out").string();
    fs::create_directories(out);
    auto write = [](const std::string& path) {
        std::ofstream(path) << "code";
        ExportRun::noteWritten(path);
    };
    ds.fileDia = 3;
    copyText(ds.globFolS, out);
    const std::string first = out + "/EAN-13-5012345678900.EPS";
    write(first);  // before any run
    {
        const ExportRun run;
        EXPECT_EQ(newFile(), first);  // from before the run: replaced as always
        write(first);
        EXPECT_EQ(newFile(), out + "/EAN-13-5012345678900-2.EPS");
        write(out + "/EAN-13-5012345678900-2.EPS");
        // The same folder spelled another way is the same folder.
        copyText(ds.globFolS, out + "/./");
        EXPECT_EQ(newFile(), out + "/./EAN-13-5012345678900-3.EPS");
        // A name without an extension is numbered at its end.
        ds.fileDia = 2;
        copyText(ds.globFolS, out);
        write(newFile());
        EXPECT_EQ(newFile(), out + "/DefaultBarcode-2");
    }
    // The run is over: the names are free again.
    ds.fileDia = 3;
    EXPECT_EQ(newFile(), first);
}

TEST_F(FileNames, ChosenFolderIsAskedForAndACancelNeverMeansTheRoot) {
    setCode(0, "EAN 13", "5012345678900", "5012345678900");
    ds.human = 0;
    ds.fileDia = 3;
    ds.globFolS[0] = 0;
    ScriptedPrompter p;
    ScopedServices use(test::servicesWith(&Services::prompter, &p));
    p.cancel();
    std::int32_t r = 1;
    EXPECT_EQ(newFile(&r), "<cancelled>");
    EXPECT_EQ(r, 0);
    EXPECT_EQ(ds.globFolS[0], 0);
    p.answer("/srv/codes");
    EXPECT_EQ(newFile(), "/srv/codes/EAN-13-5012345678900.EPS");
    ASSERT_EQ(p.shown().size(), 2u);
    EXPECT_EQ(p.shown()[1].kind, ScriptedPrompter::Kind::OpenPanel);
    EXPECT_EQ(p.shown()[1].title, "Which folder do you want to use?");
    EXPECT_EQ(p.shown()[1].more.at(0), "folder");
}

TEST_F(FileNames, SavePanelProposesTheName) {
    setCode(0, "EAN-UCC 13", "5012345678900", "5012345678900");
    ds.human = 0;
    ds.fileDia = 0;
    ScriptedPrompter p;
    ScopedServices use(test::servicesWith(&Services::prompter, &p));
    p.answer("/home/u/mine.eps");
    EXPECT_EQ(newFile(), "/home/u/mine.eps");
    ASSERT_EQ(p.shown().size(), 1u);
    EXPECT_EQ(p.shown()[0].kind, ScriptedPrompter::Kind::SavePanel);
    EXPECT_EQ(p.shown()[0].more.at(0), "EAN-UCC-13-5012345678900.EPS");
    p.cancel();
    EXPECT_EQ(newFile(), "<cancelled>");
}

TEST_F(FileNames, WithoutPreviewTheFolderIsAskedOnce) {
    setCode(0, "EAN 13", "5012345678900", "5012345678900");
    ds.human = 0;
    ds.fileDia = 0;
    ds.showDia = 1;
    ScriptedPrompter p;
    ScopedServices use(test::servicesWith(&Services::prompter, &p));
    p.answer("/srv/run");
    EXPECT_EQ(newFile(), "/srv/run/EAN-13-5012345678900.EPS");
    EXPECT_EQ(newFile(), "/srv/run/EAN-13-5012345678900.EPS");
    EXPECT_EQ(p.shown().size(), 1u);

    // No folder chosen: the bare name, relative to the working folder (never "/").
    ds.gfoldername[0] = 0;
    p.cancel();
    EXPECT_EQ(newFile(), "EAN-13-5012345678900.EPS");
}

}  // namespace
}  // namespace ludmark
