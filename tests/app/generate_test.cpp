// Generate: the Generate button and Return in an entry field read the page
// into the design, make the label item and run the batch.
#include "app/generate.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/folders.h"
#include "platform/prompter.h"
#include "production/batch_run.h"
#include "production/import_run.h"
#include "production/production_state.h"
#include "production/script_names.h"
#include "render/build_cycle.h"
#include "render/export.h"
#include "render/file_names.h"
#include "render/render_state.h"
#include "shell/text_buffer.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"
#include "tests/support/fake_field.h"
#include "tests/support/fake_window.h"
#include "tests/support/files.h"
#include "tests/support/render_fixture.h"
#include "tests/support/service_helpers.h"
#include "tests/support/verify_fixture.h"

namespace ludmark {
namespace {

namespace fs = std::filesystem;

class Generate : public test::RenderFixture {
   protected:
    void SetUp() override {
        RenderFixture::SetUp();
        services_.emplace(test::servicesWith([this](Services& s) {
            s.outputWindow = &window_;
            s.controls = &registry_;
        }));
        test::designEan13Item("501234567890");
        ds.showDia = 0;
        for (auto n : {255002u, 255001u, 255010u, 255011u, 255012u}) registry_.add(n, fields_[n]);
        fields_[255002].setText("501234567890");
        fields_[255010].setText("1");
        fields_[255011].setText("9");
        fields_[255012].setText("1");
        out_ = dataHome() / "out";
        fs::create_directories(out_);
        ds.fileDia = 3;
        copyText(ds.globFolS, out_.string());
        ds.tool = 2;
        ds.ill = 1115;
        ds.appID = 0;
        ds.title[0] = 0;
        copyText(ds.TeF, "EAN 13");
    }
    void TearDown() override {
        services_.reset();
        RenderFixture::TearDown();
    }
    fs::path preview() const { return platform::supportFolder() / ".tlsyng.xpf"; }
    test::FakeWindow window_;
    platform::ControlRegistry registry_;
    std::map<unsigned, test::FakeField> fields_;
    std::optional<ScopedServices> services_;
    fs::path out_;
};

TEST_F(Generate, DataPageBuildsPreviewsAndEmptiesTheSerialFields) {
    ds.background = 0;
    doOKButton();
    EXPECT_EQ(window_.applied, 1);
    EXPECT_EQ(fields_[255010].text(), "");
    EXPECT_EQ(fields_[255011].text(), "");
    EXPECT_EQ(fields_[255012].text(), "");
    EXPECT_EQ(fields_[255002].text(), "501234567890");
    EXPECT_EQ(ds.proMode, 0);
    ASSERT_NE(ds.labelParts[0], nullptr);
    // The preview's title names no file: Export names it as make does.
    EXPECT_STREQ(ds.title, "");
    EXPECT_EQ(exportFileName(), "EAN-13-501234567890.PDF");
}

TEST_F(Generate, WithoutPreviewTheCodeIsExportedAtOnce) {
    ds.background = 0;
    ds.showDia = 1;
    doOKButton();
    EXPECT_EQ(window_.applied, 0);
    EXPECT_TRUE(fs::exists(preview()));  // left until the next preview
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(out_)) names.push_back(e.path().filename().string());
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].substr(names[0].size() - 4), ".PDF");
    EXPECT_EQ(test::slurpFile(out_ / names[0]).substr(0, 8), "%PDF-1.3");
}

TEST_F(Generate, SerialPageEmptiesTheCodeFieldAndStartsANewTextFile) {
    ds.background = 1;
    rs.sameFile = 1;
    doOKButton();
    EXPECT_EQ(fields_[255002].text(), "");
    EXPECT_EQ(fields_[255010].text(), "1");
    EXPECT_EQ(rs.sameFile, 0);
    EXPECT_EQ(ds.proMode, 1);
}

TEST_F(Generate, EanTextAboveAsksForTheHeader) {
    platform::ScriptedPrompter p;
    ScopedServices use(test::servicesWith(&Services::prompter, &p));
    ds.background = 0;
    ds.code = 0;
    ds.variation1 = 11;
    copyText(ds.chHeadCode, "OLD");
    p.answer("NEW");
    doOKButton();
    ASSERT_FALSE(p.shown().empty());
    EXPECT_EQ(p.shown()[0].kind, platform::ScriptedPrompter::Kind::Question);
    EXPECT_EQ(p.shown()[0].title, "Enter text for above?");
    EXPECT_EQ(p.shown()[0].text, "OLD");
}

TEST_F(Generate, EntryFieldEvents) {
    struct Actions : BuildActions {
        int imports = 0, coupons = 0, runs = 0;
        void GetImportFilename() override { ++imports; }
        void DataBarCouponDialog() override { ++coupons; }
        std::int32_t ProcessBarcodes() override {
            ++runs;
            return 0;
        }
    } actions;
    std::optional<ScopedServices> use(test::servicesWith(&Services::buildActions, &actions));
    EXPECT_TRUE(entryFieldClicked(255021));
    ds.code = 37;
    ds.variation1 = 7;
    EXPECT_TRUE(entryFieldClicked(255002));
    ds.variation1 = 1;
    EXPECT_FALSE(entryFieldClicked(255002));
    EXPECT_FALSE(entryFieldKey('a'));
    EXPECT_TRUE(entryFieldKey(13));
    use.reset();
    EXPECT_EQ(actions.imports, 1);
    EXPECT_EQ(actions.coupons, 1);
    EXPECT_EQ(actions.runs, 1);
}

// A run page as the windows use it: the production run's build actions and a
// scripted prompter, the page's fields registered, files written into out_.
class GenerateRunPage : public Generate {
   protected:
    void SetUp() override {
        Generate::SetUp();
        useActions_.emplace(test::servicesWith([this](Services& s) {
            s.buildActions = &actions_;
            s.prompter = &prompter_;
        }));
    }
    void TearDown() override {
        useActions_.reset();
        Generate::TearDown();
    }
    std::set<std::string> written() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(out_)) names.insert(e.path().filename().string());
        return names;
    }
    ProductionBuildActions actions_;
    platform::ScriptedPrompter prompter_;
    std::optional<ScopedServices> useActions_;
};

// The import page as the windows use it: the file chosen through the open
// panel, Generate with every field read by the production run.
class GenerateImport : public GenerateRunPage {
   protected:
    void SetUp() override {
        GenerateRunPage::SetUp();
        for (auto n : {255021u, 255024u, 255025u, 255026u, 255027u, 255028u}) registry_.add(n, fields_[n]);
        ds.background = 2;
        ds.showDia = 1;
        ds.impoMode = 0;  // commas
    }
    void TearDown() override {
        ps.impoFile[0] = 0;
        GenerateRunPage::TearDown();
    }
    // Chooses path through the open panel, as a click into the file field does.
    void choose(const fs::path& path) {
        prompter_.answer(path.string());
        ASSERT_TRUE(entryFieldClicked(255021));
    }
    void fill(const char* length, const char* items, const char* start, const char* name, const char* count) {
        fields_[255026].setText(length);
        fields_[255024].setText(items);
        fields_[255025].setText(start);
        fields_[255027].setText(name);
        fields_[255028].setText(count);
    }
    std::vector<std::string> messages() const {
        std::vector<std::string> texts;
        for (const auto& shown : prompter_.shown())
            if (shown.kind == platform::ScriptedPrompter::Kind::Message) texts.push_back(shown.text);
        return texts;
    }
};

// Spreadsheets save "Unicode text" as UTF-16LE with its mark and tabs: Generate
// reads it as the command line does, and each code reads back as its record.
TEST_F(GenerateImport, AUtf16FileChosenInTheWindowsMakesItsCodes) {
    ds.impoMode = 1;  // tabs
    const fs::path records = dataHome() / "Unicode Text.txt";
    std::ofstream(records, std::ios::binary)
        << "\xFF\xFE" + test::utf16le("501234567890\tfirst\r\n400638133393\tsecond\r\n");
    choose(records);
    EXPECT_EQ(fields_[255021].text(), "Unicode Text.txt");
    fill("12", "<<1>>", "1", "2", "10");
    // With the preview shown and without it.
    for (const std::int32_t showDialogs : {1, 0}) {
        SCOPED_TRACE(showDialogs);
        for (const auto& e : fs::directory_iterator(out_)) fs::remove(e.path());
        ds.showDia = showDialogs;
        doOKButton();
        ASSERT_TRUE(messages().empty()) << messages().front();
        EXPECT_EQ(written(), (std::set<std::string>{"first.PDF", "second.PDF"}));
        const test::RenderResult read = test::renderAndDecode(test::slurpFile(out_ / "second.PDF"), "import");
        ASSERT_TRUE(read.rendered) << read.stderrText;
        EXPECT_EQ(read.decoded, "4006381333931");
    }
}

// Every empty field of the page is named in one message, shown once per Generate.
TEST_F(GenerateImport, MissingFieldsAreToldOnceAndTogether) {
    const fs::path records = dataHome() / "records.csv";
    std::ofstream(records, std::ios::binary) << "501234567890,first\r\n";
    choose(records);
    struct Row {
        int line;
        const char *length, *items, *start, *name, *count;
        std::vector<std::string> expected;
    } rows[] = {
        {__LINE__,
         "",
         "<<1>>",
         "1",
         "",
         "",
         {"Please fill in the Length, Name From and How Many fields: 0 in Name From names each file by its "
          "code."}},
        {__LINE__,
         "",
         "",
         "",
         "2",
         "1",
         {"Please fill in the Items, Start At and Length fields: Items takes a template such as <<1>> (field "
          "1 "
          "of each record)."}},
        {__LINE__,
         "12",
         "",
         "1",
         "2",
         "1",
         {"Please set Items to a template such as <<1>> (field 1 of each record)."}},
        {__LINE__,
         "12",
         "<<1>>",
         "",
         "2",
         "1",
         {"Please fill in the Start At field with the line to start at."}},
        // A count of none is told too, not passed over.
        {__LINE__, "12", "<<1>>", "1", "2", "0", {"Please set How Many to the number of records to make."}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        const std::size_t before = prompter_.shown().size();
        fill(r.length, r.items, r.start, r.name, r.count);
        doOKButton();
        std::vector<std::string> shown;
        for (std::size_t i = before; i < prompter_.shown().size(); ++i)
            shown.push_back(prompter_.shown()[i].text);
        EXPECT_EQ(shown, r.expected);
        EXPECT_TRUE(written().empty());
    }
}

// The serial page as the windows use it: Generate reads the page, then the
// serial run reads it again; a field that is missing or wrong is told once.
class GenerateSerial : public GenerateRunPage {
   protected:
    void SetUp() override {
        GenerateRunPage::SetUp();
        for (auto n : {255013u, 255016u, 255017u, 255018u}) registry_.add(n, fields_[n]);
        ds.background = 1;
        ds.showDia = 1;
    }
};

// The data page with a text in the add-on field that the code type does not
// read: Generate says so and makes nothing, rather than leave it out.
TEST_F(GenerateSerial, TheDataPageRefusesAnAddOnTheTypeDoesNotRead) {
    ds.background = 0;
    ds.code = CodeType::kCode128;
    ds.variation1 = 0;
    copyText(ds.TeF, "Code 128");  // the type menu names the type it chooses
    fields_[255002].setText("ABC");
    fields_[255001].setText("12");
    doOKButton();
    ASSERT_EQ(prompter_.shown().size(), 1u);
    EXPECT_EQ(
        prompter_.shown()[0].text,
        "Code 128 takes no add-on or option text, so \"12\" would be lost; a '|' of the data is written "
        "\\|.");
    EXPECT_TRUE(written().empty());
    // Emptied, the field lets the code be made.
    fields_[255001].setText("");
    doOKButton();
    EXPECT_EQ(prompter_.shown().size(), 1u);
    EXPECT_EQ(written().size(), 1u);
}

// A DataBar composite part typed after the data's '|', or into the add-on
// field, is named with the data in the file's options line, as
// `make --data` and an import record of the same text name it.
TEST_F(GenerateSerial, TheDataPageNamesADataBarCompositePartWithItsData) {
    const std::string whole = "53080539723641|(02)41938864237485(21)X";
    for (const bool inAddOnField : {false, true}) {
        SCOPED_TRACE(inAddOnField);
        for (const auto& e : fs::directory_iterator(out_)) fs::remove(e.path());
        ds.background = 0;
        parseCodeType("Databar 14");
        ds.tool = 2;
        ds.ill = 1115;  // PDF
        fields_[255002].setText(inAddOnField ? "53080539723641" : whole);
        fields_[255001].setText(inAddOnField ? "(02)41938864237485(21)X" : "");
        doOKButton();
        EXPECT_TRUE(prompter_.shown().empty());
        const std::set<std::string> names = written();
        ASSERT_EQ(names.size(), 1u);
        EXPECT_EQ(*names.begin(), "Databar-14-53080539723641~(02)41938864237485(21)X.PDF");
        const std::string pdf = test::slurpFile(out_ / *names.begin());
        EXPECT_NE(pdf.find("data:\"" + whole + "\",colour:"), std::string::npos);
    }
}

// A serial run of DataBar with a composite part in the add-on field names it
// after each number in the files' options lines, as make names each number
// with it.
TEST_F(GenerateSerial, ASerialRunNamesEachNumbersCompositePart) {
    parseCodeType("Databar 14");
    ds.tool = 2;
    ds.ill = 1115;  // PDF
    fields_[255013].setText("13");
    fields_[255010].setText("0501234567890");
    fields_[255011].setText("0501234567891");
    fields_[255012].setText("1");
    fields_[255001].setText("(21)X7");
    doOKButton();
    EXPECT_TRUE(prompter_.shown().empty());
    const std::set<std::string> names = written();
    ASSERT_EQ(names.size(), 2u);
    std::set<std::string> named;
    for (const std::string& name : names) {
        const std::string pdf = test::slurpFile(out_ / name);
        const std::size_t from = pdf.find("data:\"") + 6;
        named.insert(pdf.substr(from, pdf.find("\",colour:") - from));
    }
    EXPECT_EQ(named, (std::set<std::string>{"0501234567890|(21)X7", "0501234567891|(21)X7"}));
}

// Generate on the data page refuses what the command line refuses, with the
// same messages: no data, an add-on of another length, a bar-width reduction
// that leaves no bar, a size at which the add-on stands beside no main bar.
TEST_F(GenerateSerial, TheDataPageRefusesWhatTheBuildCannotMakeWhole) {
    ds.background = 0;
    ds.code = CodeType::kEan13;
    ds.variation1 = 0;
    struct Row {
        const char *data, *addOn;
        std::int32_t reduction;
        double size;
        std::string_view message;  // its start
    } rows[] = {
        {"", "", 0, 100, "There is no data to encode"},
        {"", "12", 0, 100, "There is no data to encode"},
        {"501234567890", "123", 0, 100, "The add-on takes 2 or 5 digits, not \"123\" (3 characters)."},
        {"501234567890", "", 330, 100, "A bar-width reduction of 330 micrometres leaves no bar: at 100 %"},
        {"501234567890", "12", 0, 400, "The add-on cannot be read: at 400 %"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.message);
        prompter_ = platform::ScriptedPrompter{};
        fields_[255002].setText(r.data);
        fields_[255001].setText(r.addOn);
        ds.BWidthRed = r.reduction;
        ds.Siz = r.size;
        doOKButton();
        ASSERT_EQ(prompter_.shown().size(), 1u);
        EXPECT_TRUE(prompter_.shown()[0].text.starts_with(r.message)) << prompter_.shown()[0].text;
        EXPECT_TRUE(written().empty());
    }
    // Whole again, the code is made.
    prompter_ = platform::ScriptedPrompter{};
    fields_[255002].setText("501234567890");
    fields_[255001].setText("12");
    ds.BWidthRed = 30;
    ds.Siz = 100;
    doOKButton();
    EXPECT_TRUE(prompter_.shown().empty());
    EXPECT_EQ(written().size(), 1u);
}

// A serial run whose start counts an add-on after a '|' (the prefix field
// holds the data): a type that reads no add-on refuses the run once, not
// once a code, and makes nothing.
TEST_F(GenerateSerial, ACountedAddOnIsRefusedOnceWhereTheTypeReadsNone) {
    fields_[255016].setText("ABC");
    fields_[255013].setText("12");
    fields_[255010].setText("501234567890|10");
    fields_[255011].setText("12");
    fields_[255012].setText("1");
    ds.code = CodeType::kCode128;
    ds.variation1 = 0;
    copyText(ds.TeF, "Code 128");
    doOKButton();
    ASSERT_EQ(prompter_.shown().size(), 1u);
    EXPECT_EQ(
        prompter_.shown()[0].text,
        "Code 128 takes no add-on or option text, so \"10\" would be lost; a '|' of the data is written "
        "\\|.");
    EXPECT_TRUE(written().empty());
}

TEST_F(GenerateSerial, AWrongFieldIsToldOnce) {
    struct Row {
        int line;
        const char *length, *start, *finish, *increment;
    } rows[] = {
        {__LINE__, "", "501234567890", "501234567892", "1"},    // no length
        {__LINE__, "0", "501234567890", "501234567892", "1"},   // a length of none
        {__LINE__, "12", "", "501234567892", "1"},              // no start
        {__LINE__, "12", "501234567890", "", "1"},              // no finish
        {__LINE__, "12", "501234567890", "501234567892", "0"},  // a step that never reaches the finish
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        const std::size_t before = prompter_.shown().size();
        fields_[255013].setText(r.length);
        fields_[255010].setText(r.start);
        fields_[255011].setText(r.finish);
        fields_[255012].setText(r.increment);
        doOKButton();
        std::vector<std::string> shown;
        for (std::size_t i = before; i < prompter_.shown().size(); ++i)
            shown.push_back(prompter_.shown()[i].text);
        EXPECT_EQ(shown.size(), 1u) << ::testing::PrintToString(shown);
        EXPECT_TRUE(written().empty());
    }
    // A page that is whole makes its codes without a word.
    const std::size_t before = prompter_.shown().size();
    fields_[255013].setText("12");
    fields_[255010].setText("501234567890");
    fields_[255011].setText("501234567892");
    fields_[255012].setText("1");
    doOKButton();
    EXPECT_EQ(prompter_.shown().size(), before);
    EXPECT_EQ(written().size(), 3u);
}

// The file field names the file chosen; a cancelled choice empties it, so
// Generate asks for a file rather than reading none.
TEST_F(GenerateImport, TheFileFieldNamesTheChosenFile) {
    const fs::path records = dataHome() / "my records.csv";
    std::ofstream(records, std::ios::binary) << "501234567890,first\r\n";
    choose(records);
    EXPECT_EQ(fields_[255021].text(), "my records.csv");
    EXPECT_EQ(textOf(ps.impoFile), records.string());
    prompter_.cancel();
    ASSERT_TRUE(entryFieldClicked(255021));
    EXPECT_EQ(fields_[255021].text(), "");
    EXPECT_EQ(ps.impoFile[0], 0);
    fill("12", "<<1>>", "1", "2", "1");
    doOKButton();
    EXPECT_EQ(messages(),
              std::vector<std::string>{"Please choose the file to import: click the File field."});
    EXPECT_TRUE(written().empty());
}

}  // namespace
}  // namespace ludmark
