// The batch run end to end: serial and import runs that build and export real
// EPS files into a temporary folder, with the main window's fields registered
// as the window would register them.
#include "production/batch_run.h"

#include <ZXing/BarcodeFormat.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/folders.h"
#include "platform/prompter.h"
#include "platform/utf8.h"
#include "production/import_run.h"
#include "production/make_event.h"
#include "production/script_names.h"
#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "symbology/core/label_store.h"
#include "tests/support/design_fixture.h"
#include "tests/support/fake_field.h"
#include "tests/support/files.h"
#include "tests/support/render_fixture.h"
#include "tests/support/service_helpers.h"

namespace ludmark {
namespace {

using test::slurpFile;

namespace fs = std::filesystem;
using platform::Pane;

using V = std::vector<std::string>;

// Records what the run shows on its gauge.
class RecordingGauge final : public ProgressGauge {
   public:
    void show(std::string_view title, std::int64_t maximum, std::int32_t mode) override {
        shown.push_back(std::string(title) + "/" + std::to_string(maximum) + "/" + std::to_string(mode));
    }
    void set(std::int64_t current, std::int64_t) override { positions.push_back(current); }
    void text(std::string_view t) override { texts.emplace_back(t); }
    void close() override { ++closed; }
    std::vector<std::string> shown, texts;
    std::vector<std::int64_t> positions;
    int closed = 0;
};

// Every file carries its creation date: the runs compared here read one fixed clock.
class BatchRun : public test::RenderFixture {
   protected:
    void SetUp() override {
        RenderFixture::SetUp();
        out_ = dataHome() / "out";
        fs::create_directories(out_);
        registry_.add(Pane::SerialScreen, "DataLengthField", length_);
        registry_.add(Pane::SerialScreen, "StartField", start_);
        registry_.add(Pane::SerialScreen, "EndField", finish_);
        registry_.add(Pane::SerialScreen, "StepField", step_);
        registry_.add(Pane::SerialScreen, "PrefixField", prefix_);
        registry_.add(Pane::ImportScreen, "DataLengthField", importLength_);
        registry_.add(Pane::ImportScreen, "FileNameField", importFile_);
        registry_.add(Pane::ImportScreen, "ItemsField", template_);
        registry_.add(Pane::ImportScreen, "StartAtField", startLine_);
        registry_.add(Pane::ImportScreen, "ItemForNameField", nameField_);
        registry_.add(Pane::ImportScreen, "GetHowManyField", count_);
        useGauge_.emplace(test::servicesWith(&Services::progressGauge, &gauge_));
        parseCodeType("EAN 13");
        ds.tool = 2, ds.ill = 95, ds.outToFile = 1, ds.purePost = 0;
        ds.showDia = 1;
        ds.fileDia = 3;
        copyText(ds.globFolS, out_.string() + "/");
    }
    void TearDown() override {
        useGauge_.reset();
        ps.externalImport = {};
        ps.impoFile[0] = 0;
        RenderFixture::TearDown();
    }
    RunReport run() {
        addNewCode();
        RunReport report;
        processBarcodes(&report);
        return report;
    }
    // The same with the design as the windows' Generate hands it over: in label item 0.
    RunReport runFromItem() {
        addNewCode();
        setItemData(0, 4);
        RunReport report;
        processBarcodes(&report);
        return report;
    }
    std::vector<std::string> names(const RunReport& r) const {
        std::vector<std::string> n;
        for (const auto& p : r.written) {
            EXPECT_EQ(fs::path(p).parent_path(), out_) << p;
            EXPECT_TRUE(fs::exists(p)) << p;
            n.push_back(fs::path(p).filename().string());
        }
        return n;
    }
    fs::path writeRecords(const std::string& bytes) {
        const fs::path p = dataHome() / "records.csv";
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    void importPage(const fs::path& file, const char* templ, const char* startLine, const char* nameField,
                    const char* count) {
        ds.background = 2;
        copyText(ps.impoFile, file.string());
        importLength_.setText("12");
        importFile_.setText("Set");
        template_.setText(templ);
        startLine_.setText(startLine);
        nameField_.setText(nameField);
        count_.setText(count);
    }

    // The texts of the messages shown since the first `from`.
    V messagesSince(std::size_t from) const {
        V texts;
        for (std::size_t i = from; i < prompter_.shown().size(); ++i)
            texts.push_back(prompter_.shown()[i].text);
        return texts;
    }

    fs::path out_;
    RecordingGauge gauge_;
    std::optional<ScopedServices> useGauge_;
    platform::ScriptedPrompter prompter_;
    ScopedServices usePrompter_{test::servicesWith(&Services::prompter, &prompter_)};
    platform::ControlRegistry registry_;
    ScopedServices useControls_{test::servicesWith(&Services::controls, &registry_)};
    test::FakeField length_, start_, finish_, step_, prefix_;
    test::FakeField importLength_, importFile_, template_, startLine_, nameField_, count_;
};

TEST_F(BatchRun, ASerialRunOfThreeCodesWritesThreeFiles) {
    ds.background = 1;
    prefix_.setText("5012345678");
    length_.setText("12");
    start_.setText("01");
    finish_.setText("03");
    step_.setText("1");
    const RunReport r = run();
    // Each file is named after the code type and the code: TeF then chMainCode.
    EXPECT_EQ(names(r), (V{"EAN-13501234567801.EPS", "EAN-13501234567802.EPS", "EAN-13501234567803.EPS"}));
    EXPECT_EQ(r.built, 3);
    EXPECT_EQ(r.exportFailures, 0);
    EXPECT_EQ(gauge_.shown, (V{"Making Serial codes/0/2"}));
    EXPECT_EQ(gauge_.texts, (V{"501234567801", "501234567802", "501234567803"}));
    EXPECT_EQ(gauge_.closed, 1);
    EXPECT_STREQ(ds.title, "");
    EXPECT_STREQ(ds.chMainCode2, "501234567803");  // the last code made stays

    // zxing-cpp reads the last file back: the data and its GS1 check digit.
    const test::RenderResult read = test::renderAndDecode(slurpFile(r.written.back()), "serial");
    ASSERT_TRUE(read.rendered) << read.stderrText;
    EXPECT_EQ(read.decoded, "5012345678030");
}

TEST_F(BatchRun, TheAddOnCounter) {
    ds.background = 1;
    prefix_.setText("501234567890");
    length_.setText("12");
    start_.setText("0|05");
    finish_.setText("20");
    step_.setText("5");
    const RunReport r = run();
    EXPECT_EQ(names(r), (V{"EAN-13501234567890-05.EPS", "EAN-13501234567890-10.EPS",
                           "EAN-13501234567890-15.EPS", "EAN-13501234567890-20.EPS"}));
}

TEST_F(BatchRun, AFailedSerialFieldBuildsOnceWithoutExport) {
    ds.background = 1;
    copyText(ds.chMainCode, "501234567890");
    copyText(ds.chMainCode2, "501234567890");
    length_.setText("");
    const RunReport r = run();
    EXPECT_TRUE(r.written.empty());
    ASSERT_EQ(prompter_.shown().size(), 1u);
    // Every empty field in one message, in the page's order.
    EXPECT_EQ(prompter_.shown()[0].text, "Please fill in the Start, End, Step and Length fields.");
}

// A serial run whose files are finished on writer threads tells, names and
// writes what a run without them does: a file from before the run replaced,
// a folder standing under a name told as a failure in its place, and the
// run's count of the codes it made by the files written.
TEST_F(BatchRun, WriterThreadsChangeNothingInASerialRun) {
    struct Outcome {
        V told;  // paths and messages, as the run tells them
        std::int32_t built = 0, exportFailures = 0;
        std::map<std::string, std::string> files;
    };
    const char* const kept = std::getenv("LUDMARK_EXPORT_WRITERS");
    const std::string keptValue = kept ? kept : "";
    std::vector<Outcome> outcomes;
    for (const char* writers : {"0", "3"}) {
        SCOPED_TRACE(writers);
        ::setenv("LUDMARK_EXPORT_WRITERS", writers, 1);
        fs::remove_all(out_);
        for (const char* taken :
             {"EAN-13501234500017.EPS", "EAN-13501234500033.EPS", "EAN-13501234500059.EPS"})
            fs::create_directories(out_ / taken);
        std::ofstream(out_ / "EAN-13501234500002.EPS") << "from an earlier day";
        ds.background = 1;
        prefix_.setText("5012345");
        length_.setText("12");
        start_.setText("00001");
        finish_.setText("00060");
        step_.setText("1");
        addNewCode();
        Outcome o;
        // The messages shown so far go before each path told, so the list keeps their order.
        std::size_t seen = prompter_.shown().size();
        const auto messages = [&] {
            for (; seen < prompter_.shown().size(); ++seen)
                o.told.push_back("Alert: " + prompter_.shown()[seen].text);
        };
        RunReport report;
        report.writeInParallel = true;
        report.onWritten = [&](const std::string& path) {
            messages();
            o.told.push_back(fs::path(path).filename());
        };
        processBarcodes(&report);
        messages();
        o.built = report.built;
        o.exportFailures = report.exportFailures;
        for (const auto& e : fs::directory_iterator(out_))
            o.files[e.path().filename()] = e.is_directory() ? "(folder)" : slurpFile(e.path());
        outcomes.push_back(std::move(o));
    }
    if (kept)
        ::setenv("LUDMARK_EXPORT_WRITERS", keptValue.c_str(), 1);
    else
        ::unsetenv("LUDMARK_EXPORT_WRITERS");
    const Outcome& alone = outcomes[0];
    EXPECT_EQ(alone.built, 60);
    EXPECT_EQ(alone.exportFailures, 3);
    ASSERT_EQ(alone.told.size(), 59u);
    EXPECT_EQ(alone.told[1], "EAN-13501234500002.EPS");
    // The failures are told once, after the files of the run: the first by
    // its file and why, with how many there were, in both runs; then what
    // the run made.
    EXPECT_EQ(alone.told[15], "EAN-13501234500016.EPS");
    EXPECT_EQ(alone.told[16], "EAN-13501234500018.EPS");
    EXPECT_EQ(alone.told[57], "Alert: Error creating file: " + (out_ / "EAN-13501234500017.EPS").string() +
                                  " (Is a directory); 3 codes were not written.");
    EXPECT_EQ(alone.told.back(), "Alert: The serial run: 57 codes made, 3 not written.");
    EXPECT_EQ(std::count_if(alone.told.begin(), alone.told.end(),
                            [](const std::string& t) { return t.starts_with("Alert: "); }),
              2);
    const Outcome& threaded = outcomes[1];
    EXPECT_EQ(threaded.told, alone.told);
    EXPECT_EQ(threaded.built, alone.built);
    EXPECT_EQ(threaded.exportFailures, alone.exportFailures);
    EXPECT_EQ(threaded.files.size(), alone.files.size());
    for (const auto& [name, bytes] : alone.files) {
        const auto same = threaded.files.find(name);
        EXPECT_TRUE(same != threaded.files.end() && same->second == bytes) << name;
    }
}

TEST_F(BatchRun, ImportCountsStartLinesAndNames) {
    const fs::path file = writeRecords(
        "501234567890,first\r\n400638133393,second\r\n978014300723,third\r\n"
        "501234567891,fourth\r\n501234567892,fifth\r\n");
    struct Row {
        int line;
        const char *templ, *start, *name, *count;
        V expected;
    } rows[] = {
        {__LINE__, "<<1>>", "1", "2", "3", {"first.EPS", "second.EPS", "third.EPS"}},
        {__LINE__,
         "<<1>>",
         "1",
         "2",
         "10",
         {"first.EPS", "second.EPS", "third.EPS", "fourth.EPS", "fifth.EPS"}},
        {__LINE__, "<<1>>", "3", "2", "2", {"third.EPS", "fourth.EPS"}},
        {__LINE__, "<<1>>", "9", "2", "2", {}},
        // Name field 0: named after the code type and the code.
        {__LINE__, "<<1>>", "5", "0", "1", {"EAN-13-501234567892.EPS"}},
        // A name-field number outside the record's 20 slots names the file as 0 does.
        {__LINE__, "<<1>>", "5", "25", "1", {"EAN-13-501234567892.EPS"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        for (const auto& e : fs::directory_iterator(out_)) fs::remove(e.path());
        importPage(file, r.templ, r.start, r.name, r.count);
        EXPECT_EQ(names(run()), r.expected);
        EXPECT_STREQ(ds.title, "");
        EXPECT_EQ(ps.vimportRef, nullptr);
    }
}

// The Import page's run (the windows' road): a line of more than 19 fields
// is one record, the fields past them are told once, and the gauge counts
// the records of the file, not the count asked for.
TEST_F(BatchRun, TheImportPageReadsALineAsOneRecordAndCountsTheFile) {
    std::string tail;
    for (int i = 2; i <= 25; ++i) tail += ",f" + std::to_string(i);
    const fs::path file =
        writeRecords("501234567890" + tail + "\r\n400638133393" + tail + "\r\n978014300723");
    importPage(file, "<<1>>", "1", "19", "999999999");
    const RunReport r = run();
    // The last line, of one field, has no name field: it is named after its code.
    EXPECT_EQ(names(r), (V{"f19.EPS", "f19-2.EPS", "EAN-13-978014300723.EPS"}));
    EXPECT_EQ(r.refused, 0);
    EXPECT_EQ(gauge_.shown, (V{"Importing codes/3/0"}));
    EXPECT_EQ(gauge_.positions, (std::vector<std::int64_t>{1, 2, 3, 3}));
    EXPECT_EQ(
        messagesSince(0),
        (V{"records.csv line 1: The line holds 25 fields; a record takes fields 1 to 19, so fields 20 to 25 "
           "were left out (and the fields past 19 of 1 more line)."}));
}

TEST_F(BatchRun, AnEmptyExpansionMakesNoCodeButMovesTheGauge) {
    const fs::path file = writeRecords("501234567890,a\r,b\r400638133393,c\r");
    importPage(file, "<<1>>", "1", "2", "3");
    const RunReport r = run();
    EXPECT_EQ(names(r), (V{"a.EPS", "c.EPS"}));
    EXPECT_EQ(gauge_.shown, (V{"Importing codes/3/0"}));
    EXPECT_EQ(gauge_.positions, (std::vector<std::int64_t>{1, 2, 3, 3}));
    // The record with a name but no code is told, not passed over.
    EXPECT_EQ(r.refused, 1);
    EXPECT_EQ(messagesSince(0), (V{"records.csv line 2: Field 1, the code data, is empty.",
                                   "records.csv: 2 codes made, 1 record refused."}));
}

// A record that holds something but no code data is refused by its line, as
// a record that cannot be carried whole is; a line that holds nothing at all
// (an empty line, the end of the file) is no record and is passed over.
TEST_F(BatchRun, RecordsWithoutCodeDataAreRefusedByLine) {
    struct Row {
        int line;
        std::string records;
        const char *templ, *name;
        V expected;
        V messages;
    } rows[] = {
        // Four records give two files, and the other two are named.
        {__LINE__,
         "501234567890,a\n,b\n   \t,c\n400638133393,d\n",
         "<<1>>",
         "2",
         {"a.EPS", "d.EPS"},
         {"records.csv line 2: Field 1, the code data, is empty.",
          "records.csv line 3: Field 1, the code data, is empty.",
          "records.csv: 2 codes made, 2 records refused."}},
        {__LINE__, "501234567890,a\n\n   \n400638133393,d", "<<1>>", "2", {"a.EPS", "d.EPS"}, {}},
        {__LINE__,
         "501234567890,a,\n,b,\n",
         "<<1>><<3>>",
         "2",
         {"a.EPS"},
         {"records.csv line 2: Fields 1 and 3, the code data, are empty.",
          "records.csv: 1 code made, 1 record refused."}},
        // Text of the template's own does not stand for the record's data.
        {__LINE__,
         "1,a\n,b\n",
         "50123456789<<1>>",
         "2",
         {"a.EPS"},
         {"records.csv line 2: Field 1, the code data, is empty.",
          "records.csv: 1 code made, 1 record refused."}},
        // With one of the code's fields filled, the record is made.
        {__LINE__, "5012345,67890,a\n,501234567890,b\n", "<<1>><<2>>", "3", {"a.EPS", "b.EPS"}, {}},
        // The name alone, with no name field: still a record with no code.
        {__LINE__,
         ",b\n",
         "<<1>>",
         "0",
         {},
         {"records.csv line 1: Field 1, the code data, is empty.",
          "records.csv: no code made, 1 record refused."}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        for (const auto& e : fs::directory_iterator(out_)) fs::remove(e.path());
        const std::size_t before = prompter_.shown().size();
        importPage(writeRecords(r.records), r.templ, "1", r.name, "9");
        const RunReport report = run();
        EXPECT_EQ(names(report), r.expected);
        // Each refused record is told, then the run's count.
        EXPECT_EQ(report.refused, static_cast<int>(r.messages.empty() ? 0 : r.messages.size() - 1));
        EXPECT_EQ(messagesSince(before), r.messages);
    }
}

// ASCII text as UTF-32LE code units, without a byte-order mark.
std::string utf32le(std::string_view ascii) {
    std::string out;
    for (const char c : ascii) out += std::string{c, '\0', '\0', '\0'};
    return out;
}

TEST_F(BatchRun, ByteOrderMarksAndEncodings) {
    struct Row {
        int line;
        std::string bytes;
        V expected;
        int refused;
        bool unreadable;
        const char* message;  // the start of the one message shown, or ""
    } rows[] = {
        {__LINE__,
         "\xEF\xBB\xBF"
         "501234567890,bom\r",
         {"bom.EPS"},
         0,
         false,
         ""},
        {__LINE__, "\xFF\xFE" + test::utf16le("501234567890,u\n"), {"u.EPS"}, 0, false, ""},
        {__LINE__, "\xFE\xFF" + test::utf16be("400638133393,x"), {"x.EPS"}, 0, false, ""},
        {__LINE__, "\xFE\xFF", {}, 1, false, "The import file "},
        {__LINE__, "", {}, 1, false, "The import file "},
        {__LINE__, std::string("\xFF\xFE\0\0", 4), {}, 0, true, "The import file "},
        // UTF-32LE has the mark of UTF-16LE followed by U+0000: what follows decides.
        {__LINE__,
         std::string("\xFF\xFE\0\0", 4) + utf32le("501234567890,w\n"),
         {},
         0,
         true,
         "The import file "},
        {__LINE__,
         "\xFF\xFE" + test::utf16le(std::string(1, '\0') + ",n\n501234567890,v\n"),
         {"v.EPS"},
         1,
         false,
         "records.csv line 1: Field 1 holds a NUL byte."},
        {__LINE__,
         "\xFF\xFE" + test::utf16le(std::string(1, '\0') + "501234567890,t\n"),
         {},
         1,
         false,
         "records.csv line 1: Field 1 holds a NUL byte."},
        // Broken UTF-16 after a good record: that record is made, the rest is not read.
        {__LINE__,
         "\xFF\xFE" + test::utf16le("501234567890,a\r") + std::string("\x00\xDC", 2),
         {"a.EPS"},
         0,
         true,
         "records.csv line 2: The file cannot be read on as UTF-16LE; the rest of the file is not read."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        for (const auto& e : fs::directory_iterator(out_)) fs::remove(e.path());
        const std::size_t before = prompter_.shown().size();
        importPage(writeRecords(r.bytes), "<<1>>", "1", "2", "5");
        const RunReport report = run();
        EXPECT_EQ(names(report), r.expected);
        EXPECT_EQ(report.refused, r.refused);
        EXPECT_EQ(report.inputUnreadable, r.unreadable);
        const V shown = messagesSince(before);
        if (*r.message == 0) {
            EXPECT_TRUE(shown.empty());
        } else {
            // A record refused from a file that was read is counted after the run.
            const bool counted = r.refused > 0 && std::string_view(r.message).starts_with("records.csv line");
            ASSERT_EQ(shown.size(), counted ? 2u : 1u);
            EXPECT_EQ(shown[0].rfind(r.message, 0), 0u) << shown[0];
            if (counted) {
                EXPECT_TRUE(shown[1].ends_with(", 1 record refused.")) << shown[1];
            }
        }
        EXPECT_EQ(ps.vimportRef, nullptr);
    }
}

// A record is made only from fields its slots hold whole; one that is not is
// refused with a message naming its line, and the run goes on.
TEST_F(BatchRun, RecordsThatCannotBeCarriedWholeAreRefusedByLine) {
    const std::string longField(256, '7');
    struct Row {
        int line;
        std::string records;
        const char *templ, *start, *name;
        V expected;
        V messages;
    } rows[] = {
        {__LINE__,
         "501234567890,a\r\n" + longField + ",b\r\n400638133393,c\r\n",
         "<<1>>",
         "1",
         "2",
         {"a.EPS", "c.EPS"},
         {"records.csv line 2: Field 1 is longer than 255 bytes.",
          "records.csv: 2 codes made, 1 record refused."}},
        // A long field that neither the code nor its name takes from is no matter.
        {__LINE__, "501234567890,a," + longField + "\n", "<<1>>", "1", "2", {"a.EPS"}, {}},
        {__LINE__,
         "501234567890," + longField + "\n400638133393,c\n",
         "<<1>>",
         "1",
         "2",
         {"c.EPS"},
         {"records.csv line 1: Field 2 is longer than 255 bytes.",
          "records.csv: 1 code made, 1 record refused."}},
        {__LINE__,
         std::string("5012345\0"
                     "67890,a\n400638133393,c\n",
                     30),
         "<<1>>",
         "1",
         "2",
         {"c.EPS"},
         {"records.csv line 1: Field 1 holds a NUL byte.", "records.csv: 1 code made, 1 record refused."}},
        // A slot the next record does not reach keeps its fault with its text.
        {__LINE__,
         "501234567890," + longField + "\n400638133393\n",
         "<<1>>",
         "1",
         "2",
         {},
         {"records.csv line 1: Field 2 is longer than 255 bytes.",
          "records.csv line 2: Field 2 is longer than 255 bytes.",
          "records.csv: no code made, 2 records refused."}},
        {__LINE__,
         "skip\n" + std::string(200, '1') + "," + std::string(100, '2') + "\n",
         "<<1>><<2>>",
         "2",
         "0",
         {},
         {"records.csv line 2: The code text is longer than 255 bytes.",
          "records.csv: no code made, 1 record refused."}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        for (const auto& e : fs::directory_iterator(out_)) fs::remove(e.path());
        const std::size_t before = prompter_.shown().size();
        importPage(writeRecords(r.records), r.templ, r.start, r.name, "5");
        const RunReport report = run();
        EXPECT_EQ(names(report), r.expected);
        // Each refused record is told, then the run's count.
        EXPECT_EQ(report.refused, static_cast<int>(r.messages.empty() ? 0 : r.messages.size() - 1));
        EXPECT_EQ(messagesSince(before), r.messages);
    }
}

TEST_F(BatchRun, ARecordWithNoEndWithinTheBoundEndsTheRun) {
    for (const char* start : {"1", "2"}) {
        SCOPED_TRACE(start);
        const std::size_t before = prompter_.shown().size();
        importPage(
            writeRecords("501234567890,a\n" + std::string(kImportRecordMax + 1, 'x') + "\n400638133393,c\n"),
            "<<1>>", start, "2", "5");
        const RunReport report = run();
        EXPECT_EQ(names(report), std::string(start) == "1" ? V{"a.EPS"} : V{});
        EXPECT_TRUE(report.inputUnreadable);
        EXPECT_EQ(
            messagesSince(before),
            V{"records.csv line 2: No record end within 65536 bytes; the rest of the file is not read."});
    }
}

// The caller hears of each file as soon as it stands whole, not when the run ends.
TEST_F(BatchRun, EachWrittenFileIsToldAsItIsWritten) {
    importPage(writeRecords("501234567890,a\n400638133393,b\n501234567890,a\n978014300723,c\n"), "<<1>>", "1",
               "2", "4");
    addNewCode();
    RunReport report;
    V told;
    report.onWritten = [&](const std::string& path) {
        EXPECT_GT(fs::file_size(path), 0u);
        std::size_t inFolder = 0;
        for (const auto& e : fs::directory_iterator(out_)) inFolder += e.is_regular_file();
        told.push_back(fs::path(path).filename().string());
        EXPECT_EQ(inFolder, told.size());
    };
    processBarcodes(&report);
    // Record 3 names a.EPS again: it gets a name of its own, and each file is told once.
    EXPECT_EQ(told, (V{"a.EPS", "b.EPS", "a-2.EPS", "c.EPS"}));
    EXPECT_EQ(names(report), told);
}

// A code whose save panel (or folder choice) the user cancelled is no file
// written: a run's count of codes made names only the files on disk, then the
// files that could not be written and the codes cancelled.  A folder choice
// cancelled where the export then writes into the working folder wrote its
// file and is no cancel.
TEST_F(BatchRun, ACancelledPanelIsCountedApartFromTheCodesMade) {
    const fs::path missing = out_ / "missing";
    const fs::path records = writeRecords("501234567890,a\n,b\n400638133393,c\n978014300723,d\n");
    struct Row {
        const char* name;
        std::function<void()> page;
        std::int32_t showDia, fileDia;
        std::function<void()> answers;
        V files;         // in out_, in the order written
        V messages;      // shown by the run
        fs::path cwd{};  // the working folder, where one is needed
    };
    const Row rows[] = {
        {"serial of 5: the 2nd cancelled, the 3rd into a missing folder",
         [&] {
             ds.background = 1;
             prefix_.setText("5012345678"), start_.setText("01"), finish_.setText("05");
             step_.setText("1"), length_.setText("12");
         },
         0,
         0,
         [&] {
             prompter_.answer((out_ / "one.EPS").string());
             prompter_.cancel();
             prompter_.answer((missing / "three.EPS").string());
             prompter_.answer((out_ / "four.EPS").string());
             prompter_.answer((out_ / "five.EPS").string());
         },
         {"one.EPS", "four.EPS", "five.EPS"},
         {"Error creating file: " + (missing / "three.EPS").string() + " (No such file or directory)",
          "The serial run: 3 codes made, 1 not written, 1 cancelled."}},
        {"import of 4: one record refused, one save panel cancelled",
         [&] { importPage(records, "<<1>>", "1", "2", "9"); },
         0,
         0,
         [&] {
             prompter_.cancel();
             prompter_.answer((out_ / "c.EPS").string());
             prompter_.answer((out_ / "d.EPS").string());
         },
         {"c.EPS", "d.EPS"},
         {"records.csv line 2: Field 1, the code data, is empty.",
          "records.csv: 2 codes made, 1 cancelled, 1 record refused."}},
        {"import of 4: the folder choice cancelled once, then made",
         [&] { importPage(records, "<<1>>", "1", "2", "9"); },
         1,
         3,
         [&] {
             ds.globFolS[0] = 0;
             prompter_.cancel();
             prompter_.answer(out_.string());
         },
         {"c.EPS", "d.EPS"},
         {"records.csv line 2: Field 1, the code data, is empty.",
          "records.csv: 2 codes made, 1 cancelled, 1 record refused."}},
        {"import of 4: no folder chosen writes into the working folder",
         [&] { importPage(records, "<<1>>", "1", "2", "9"); },
         1,
         0,
         [&] {
             ds.gfoldername[0] = 0;
             prompter_.cancel();
         },
         {},
         {"records.csv line 2: Field 1, the code data, is empty.",
          "records.csv: 3 codes made, 1 record refused."},
         dataHome() / "here"},
    };
    const fs::path keptCwd = fs::current_path();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        fs::remove_all(out_);
        fs::create_directories(out_);
        if (!r.cwd.empty()) {
            fs::create_directories(r.cwd);
            fs::current_path(r.cwd);
        }
        r.page();
        ds.showDia = r.showDia, ds.fileDia = r.fileDia;
        r.answers();
        const std::size_t before = prompter_.shown().size();
        addNewCode();
        RunReport report;
        processBarcodes(&report);
        fs::current_path(keptCwd);
        EXPECT_EQ(prompter_.repliesLeft(), 0u);
        V messages;
        for (std::size_t i = before; i < prompter_.shown().size(); ++i)
            if (prompter_.shown()[i].kind == platform::ScriptedPrompter::Kind::Message)
                messages.push_back(prompter_.shown()[i].text);
        EXPECT_EQ(messages, r.messages);
        V inOut;
        for (const auto& p : report.written)
            if (fs::path(p).parent_path() == out_) inOut.push_back(fs::path(p).filename().string());
        EXPECT_EQ(inOut, r.files);
        std::size_t onDisk = 0;
        for (const auto& e : fs::directory_iterator(out_)) onDisk += e.is_regular_file();
        EXPECT_EQ(onDisk, r.files.size());
        if (!r.cwd.empty()) {
            std::size_t here = 0;
            for (const auto& e : fs::directory_iterator(r.cwd)) here += e.is_regular_file();
            EXPECT_EQ(here, 3u);
        }
    }
}

TEST_F(BatchRun, ImportNamesStayInTheFolder) {
    importPage(writeRecords("501234567890,../../escape\r400638133393,a/b\\c\r"), "<<1>>", "1", "2", "2");
    const RunReport r = run();
    ASSERT_EQ(r.written.size(), 2u);
    for (const auto& p : r.written) EXPECT_EQ(fs::path(p).parent_path(), out_) << p;
}

// The invisible characters a single export leaves out of its file name
// (direction controls, isolates, zero width characters, line separators, C1
// controls) are left out of the names of the windows' runs alike: an
// import's stem is the one make gives the same data, or the record's name
// field; a serial run's the type and the data without a separator.
TEST_F(BatchRun, RunNamesLeaveOutInvisibleCharacters) {
    struct Row {
        int line;
        const char* type;
        std::int32_t human;       // 1: a 2-D code keeps its text line (and its text in the name)
        std::int32_t background;  // 0 one code, 1 serial, 2 import
        std::string text;         // the data, the serial prefix or the records
        const char* nameField;
        V expected;
    } rows[] = {
        {__LINE__, "QRCode", 1, 2, "A\u200bB\nC\ufeffD\n", "0", {"QRCode-AB.EPS", "QRCode-CD.EPS"}},
        {__LINE__,
         "QRCode",
         1,
         2,
         "\u2066Iso\u2069\nx\u2067\u2068y\n",
         "0",
         {"QRCode-Iso.EPS", "QRCode-xy.EPS"}},
        {__LINE__,
         "QRCode",
         1,
         2,
         "a\u202eb\u202a\u202b\u202c\u202dc\u200e\u200fd\n",
         "0",
         {"QRCode-abcd.EPS"}},
        {__LINE__,
         "QRCode",
         1,
         2,
         "e\u2060\u2061\u2062\u2063\u2064f\u200c\u200dg\u061ch\u0085i\u2028j\n",
         "0",
         {"QRCode-efghij.EPS"}},
        {__LINE__, "QRCode", 0, 2, "A\u202eB\n", "0", {"QRCode-AB.EPS"}},  // no text line: '-' for what stays
                                                                           // beyond ASCII
        {__LINE__, "QRCode", 1, 2, "x\u00e9\U0001F600\u200by\n", "0", {"QRCode-x\u00e9\U0001F600y.EPS"}},
        {__LINE__,
         "EAN 13",
         1,
         2,
         "501234567890,Na\u200bme\n501234567890,\u2066Iso\u2069\n400638133393,x\u0085y\u2028z\n",
         "2",
         {"Name.EPS", "Iso.EPS", "xyz.EPS"}},
        // A serial run's prefix: the names are those of the prefix without them.
        {__LINE__, "QRCode", 1, 1, "A\u200b", "", {"QRCodeA01-A01-.EPS", "QRCodeA02-A02-.EPS"}},
        {__LINE__, "QRCode", 1, 1, "A", "", {"QRCodeA01-A01-.EPS", "QRCodeA02-A02-.EPS"}},
        {__LINE__,
         "DataMatrix",
         1,
         1,
         "\u202eZ\u2069",
         "",
         {"DataMatrixZ01-Z01-.EPS", "DataMatrixZ02-Z02-.EPS"}},
        {__LINE__, "QRCode", 0, 1, "\u202eZ", "", {"QRCodeZ01.EPS", "QRCodeZ02.EPS"}},
        {__LINE__, "QRCode", 1, 0, "A\u200bB", "", {"QRCode-AB.EPS"}},  // one code, as before
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        for (const auto& e : fs::directory_iterator(out_)) fs::remove(e.path());
        parseCodeType(r.type);
        ds.human = r.human;
        ds.background = r.background;
        if (r.background == 2) {
            importPage(writeRecords(r.text), "<<1>>", "1", r.nameField, "10");
        } else if (r.background == 1) {
            prefix_.setText(r.text);
            // The prefix's characters (Length counts them, not bytes) and two digits.
            const auto characters = std::count_if(r.text.begin(), r.text.end(), [](char b) {
                return (static_cast<unsigned char>(b) & 0xC0) != 0x80;
            });
            length_.setText(std::to_string(characters + 2));
            start_.setText("01");
            finish_.setText("02");
            step_.setText("1");
        } else {
            copyText(ds.chMainCode, r.text);
            copyText(ds.chMainCode2, r.text);
            ds.len1 = ds.len11 = static_cast<std::int64_t>(r.text.size());
            ds.serPos[0] = 0;  // no serial value stands in for the data
            ds.chPrefix[0] = 0;
        }
        const std::size_t told = prompter_.shown().size();
        const V written = names(runFromItem());
        EXPECT_EQ(written, r.expected);
        EXPECT_EQ(messagesSince(told), V{});
        for (const std::string& name : written)
            for (std::size_t i = 0; i < name.size(); ++i)
                EXPECT_EQ(platform::formatCharacterLength(name, i), 0u) << name;
    }
    prefix_.setText("");
}

// A record typed with its type's check digit is named, titled and made as
// `make --data` makes it: the right digit taken off, the bars the same.
TEST_F(BatchRun, ARecordTypedWithItsCheckDigitIsMadeWithoutIt) {
    importPage(writeRecords("5012345678900\n501234567890\n5012345678901\n"), "<<1>>", "1", "0", "10");
    const RunReport r = runFromItem();
    ASSERT_EQ(names(r), (V{"EAN-13-501234567890.EPS", "EAN-13-501234567890-2.EPS"}));
    const std::string typed = slurpFile(r.written[0]), plain = slurpFile(r.written[1]);
    EXPECT_NE(typed.find("%%Title: 501234567890\r"), std::string::npos);
    EXPECT_NE(typed.find("data:\"501234567890\""), std::string::npos);
    EXPECT_TRUE(typed == plain);
    // A wrong one is refused by its line, as make --data refuses it.
    EXPECT_EQ(
        messagesSince(0),
        (V{"records.csv line 3: The check digit of the EAN 13 code 5012345678901 is wrong: it should be 0.",
           "records.csv: 2 codes made, 1 record refused."}));
}

TEST_F(BatchRun, ImportWithoutTheFieldsShowsItsMessage) {
    importPage(writeRecords("501234567890\r"), "<<1>>", "1", "2", "");
    const RunReport r = run();
    EXPECT_TRUE(r.written.empty());
    ASSERT_EQ(prompter_.shown().size(), 1u);
    EXPECT_EQ(prompter_.shown()[0].text, "Please set How Many to the number of records to make.");
}

TEST_F(BatchRun, SingleCodesAndPagesThatMakeNone) {
    copyText(ds.chMainCode, "501234567890");
    copyText(ds.chMainCode2, "501234567890");
    ds.len1 = ds.len11 = 12;
    ds.background = 0;
    ds.showDia = 0;  // built and previewed, not exported
    RunReport r = run();
    EXPECT_EQ(r.built, 1);
    EXPECT_TRUE(r.written.empty());

    ds.background = 3;  // the options page
    r = run();
    EXPECT_EQ(r.built, 0);

    ds.background = 0;
    ds.showDia = 1;
    copyText(ds.title, "left over");
    r = run();
    EXPECT_EQ(names(r), (V{"EAN-13-501234567890.EPS"}));
}

TEST_F(BatchRun, TheHeaderQuestionIsAskedOncePerRun) {
    ds.HaTex = 2;
    ds.background = 1;
    prefix_.setText("5012345678");
    length_.setText("12");
    start_.setText("01");
    finish_.setText("02");
    step_.setText("1");
    prompter_.answer("A header text longer than the 39 bytes it may hold");
    const RunReport r = run();
    EXPECT_EQ(r.written.size(), 2u);
    ASSERT_EQ(prompter_.shown().size(), 1u);
    EXPECT_EQ(prompter_.shown()[0].title, "Enter The Text Above The Barcode.");
    EXPECT_EQ(std::string(ds.chHeadCode),
              std::string("A header text longer than the 39 bytes it may hold").substr(0, 39));
    EXPECT_EQ(ds.len3, 39);
}

// A run that exports at once leaves the preview file as a code-by-code build
// would: holding the last code that was built, whatever came after it.
TEST_F(BatchRun, ThePreviewFileHoldsTheLastCodeBuilt) {
    const fs::path preview = platform::supportFolder() / ".tlsyng.xpf";
    struct Row {
        int line;
        const char* records;
        const char* count;
        std::string decoded;  // of the preview file; "" when there is none
    } rows[] = {
        {__LINE__, "501234567890,a\r400638133393,b\r", "2", "4006381333931"},
        // An empty last record makes no code, and a refused one builds nothing.
        {__LINE__, "400638133393,a\r501234567890,b\r,c\r", "3", "5012345678900"},
        {__LINE__, "501234567890,a\r40063813339X,b\r", "2", "5012345678900"},
        // Nothing built: no preview file.
        {__LINE__, ",a\r,b\r", "2", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        fs::remove(preview);
        importPage(writeRecords(r.records), "<<1>>", "1", "2", r.count);
        const RunReport report = run();
        if (r.decoded.empty()) {
            EXPECT_EQ(report.built, 0);
            EXPECT_FALSE(fs::exists(preview));
            continue;
        }
        ASSERT_TRUE(fs::exists(preview));
        const std::string bytes = slurpFile(preview.string());
        EXPECT_EQ(bytes.rfind("%PDF-1.3", 0), 0u);
        const test::RenderResult read = test::renderAndDecode(bytes, "preview");
        ASSERT_TRUE(read.rendered) << read.stderrText;
        EXPECT_EQ(read.decoded, r.decoded);
        // The run's own state is what the last record left.
        EXPECT_STREQ(ds.title, "");
        EXPECT_EQ(ds.showDia, 1);
    }

    // A serial run: the last number.
    fs::remove(preview);
    ds.background = 1;
    prefix_.setText("5012345678");
    length_.setText("12");
    start_.setText("01");
    finish_.setText("03");
    step_.setText("1");
    EXPECT_EQ(run().built, 3);
    const test::RenderResult read = test::renderAndDecode(slurpFile(preview.string()), "serial-preview");
    EXPECT_EQ(read.decoded, "5012345678030");
    EXPECT_STREQ(ds.chMainCode2, "501234567803");
}

// EAN 13 as the fixture starts it: no box, the automatic text size, its
// own height, no reduction.
void plainEan13() {
    parseCodeType("EAN 13");
    ds.line = ds.gline = 0.0;
    ds.customTeSize = 0;
    ds.Hei = ds.cuHei = 26.26;
    ds.BWidthRed = 0;
}

// The design of each row refused alike whatever the data: a text size its
// box cannot hold, a height the text leaves no bars, a reduction far wider
// than the narrowest bar.
struct RefusedDesign {
    const char* name;
    void (*set)();
    const char* told;  // how the refusal begins
};
const RefusedDesign kRefusedDesigns[] = {
    {"box, text size 14", [] { SetProperty("bOpt", "box,FSize=14"); },
     "The text does not stand clear at a text size of 14 points in "},
    {"height 3 mm", [] { ds.Hei = ds.cuHei = 3.0; }, "The bars have no height: "},
    {"reduction 999", [] { ds.BWidthRed = 999; }, "A bar-width reduction of 999 micrometres leaves no bar: "},
};

// A run of a design the build refuses whatever the data tells the refusal
// once, as Generate tells it (no record named), and ends at once: no code
// after it is built, the gauge closes where it stood, no count follows.
// Serial runs of 3 and 1,000 codes, import runs of 5 and 2,000 records.
TEST_F(BatchRun, ARefusalOfTheDesignIsToldOnceAndEndsTheRun) {
    std::string many;
    for (int i = 0; i < 2000; ++i) many += "50123456" + std::to_string(1000 + i) + "\r\n";
    const fs::path five =
        writeRecords("501234567890\n400638133393\n978014300723\n501234567891\n501234567892\n");
    const fs::path twoThousand = dataHome() / "many.csv";
    std::ofstream(twoThousand, std::ios::binary) << many;
    struct Run {
        const char* name;
        std::function<void()> page;
        const char* first;      // the first code the run builds
        const char* firstText;  // the gauge's text line of a serial run, else ""
    };
    const Run runs[] = {
        {"serial of 3",
         [&] {
             ds.background = 1;
             prefix_.setText("5012345678"), start_.setText("01"), finish_.setText("03");
             step_.setText("1"), length_.setText("12");
         },
         "501234567801", "501234567801"},
        {"serial of 1000",
         [&] {
             ds.background = 1;
             prefix_.setText("501234567"), start_.setText("000"), finish_.setText("999");
             step_.setText("1"), length_.setText("12");
         },
         "501234567000", "501234567000"},
        {"import of 5", [&] { importPage(five, "<<1>>", "1", "0", "10"); }, "501234567890", ""},
        {"import of 2000", [&] { importPage(twoThousand, "<<1>>", "1", "0", "9999"); }, "501234561000", ""},
    };
    for (const RefusedDesign& design : kRefusedDesigns) {
        for (const Run& r : runs) {
            SCOPED_TRACE(std::string(design.name) + ", " + r.name);
            plainEan13();
            design.set();
            // What Generate says of the design and the run's first code, on the data page.
            ds.background = 0;
            copyText(ds.chMainCode, r.first), copyText(ds.chMainCode2, r.first);
            std::size_t before = prompter_.shown().size();
            EXPECT_EQ(run().built, 0);
            const V generate = messagesSince(before);
            ASSERT_EQ(generate.size(), 1u);
            EXPECT_TRUE(generate[0].starts_with(design.told)) << generate[0];

            gauge_ = {};
            r.page();
            before = prompter_.shown().size();
            const RunReport report = run();
            EXPECT_EQ(messagesSince(before), generate);
            EXPECT_TRUE(report.written.empty());
            EXPECT_TRUE(fs::is_empty(out_));
            EXPECT_EQ(report.built, 0);
            EXPECT_EQ(report.refused, 1);  // the exit status of refused data
            EXPECT_EQ(gauge_.closed, 1);
            EXPECT_TRUE(gauge_.positions.empty());
            EXPECT_EQ(gauge_.texts, *r.firstText ? V{r.firstText} : V{});
            EXPECT_EQ(ps.vimportRef, nullptr);
            EXPECT_STREQ(ds.title, "");
        }
    }
}

// A design refused only for some records (a 4 mm height holds an EAN-13's
// bars but leaves an add-on's, which stand under its digits, none): the refusal is told once, the records
// like the one refused are not built, the others are made, and the count says so.  A record's own refusal
// before it keeps its line.  A type whose records carry no add-on of their own stops at the refusal.
TEST_F(BatchRun, AfterARefusalOfTheDesignARunMakesWhatItStillCan) {
    const auto fourMillimetres = [] { ds.Hei = ds.cuHei = 4.0; };
    struct Row {
        int line;
        const char* type;
        std::string records;
        std::function<void()> design;
        V files;
        V told;                               // "" stands for the refusal of the design
        std::vector<std::int64_t> positions;  // where the gauge moved
    } rows[] = {
        {__LINE__,
         "EAN 13",
         "400638133393|12345\n501234567890\n978014300723|54321\n501234567891\n",
         fourMillimetres,
         {"EAN-13-501234567890.EPS", "EAN-13-501234567891.EPS"},
         {"", "records.csv: 2 codes made; 2 records, from line 1 on, were not made for the design."},
         {2, 4}},
        {__LINE__,
         "EAN 13",
         "5012345678901\n501234567890|12\n400638133393|12\n",
         fourMillimetres,
         {},
         {"records.csv line 1: The check digit of the EAN 13 code 5012345678901 is wrong: it should be 0.",
          "",
          "records.csv: no code made, 1 record refused; 2 records, from line 2 on, were not made for the "
          "design."},
         {1}},
        // The refusal of the first record with an add-on is another (it names
        // the height the add-on needs): told too, each once.
        {__LINE__,
         "EAN 13",
         "501234567890|12345\n400638133393\n978014300723|54321\n",
         [] { ds.Hei = ds.cuHei = 3.0; },
         {},
         {"", ""},
         {}},
        {__LINE__,
         "Code 39",
         "A\xC3\x89\nAB\nCD\n",
         [] { ds.Hei = ds.cuHei = 3.0; },
         {},
         {"records.csv line 1: Code 39 cannot encode the character \"\xC3\x89\".", "",
          "records.csv: the run stopped at line 2 for the design; no code made, 1 record refused."},
         {1}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        for (const auto& e : fs::directory_iterator(out_)) fs::remove(e.path());
        plainEan13();
        parseCodeType(r.type);
        copyText(ds.typeChosen, r.type);
        r.design();
        importPage(writeRecords(r.records), "<<1>>", "1", "0", "10");
        gauge_ = {};
        const std::size_t before = prompter_.shown().size();
        const RunReport report = run();
        EXPECT_EQ(names(report), r.files);
        V told = messagesSince(before);
        // The refusal of the design, as one code of it alone tells it.
        for (std::string& t : told)
            if (!t.starts_with("records.csv")) t = "";
        EXPECT_EQ(told, r.told);
        EXPECT_EQ(report.built, static_cast<std::int32_t>(r.files.size()));
        // The gauge moves for the records before the refusal and the codes made after it.
        EXPECT_EQ(gauge_.positions, r.positions);
        ds.typeChosen[0] = 0;
    }
}

// A record without an add-on of its own takes the run's (the page's), never
// the last record's: its file is named and drawn without the add-on.
TEST_F(BatchRun, ARecordWithoutAnAddOnNeverTakesTheLastRecords) {
    struct Row {
        int line;
        const char* pageAddOn;
        V files;
    } rows[] = {
        {__LINE__,
         "",
         {"EAN-13-501234567890-12345.EPS", "EAN-13-400638133393.EPS", "EAN-13-978014300723-12.EPS"}},
        {__LINE__,
         "54",
         {"EAN-13-501234567890-12345.EPS", "EAN-13-400638133393-54.EPS", "EAN-13-978014300723-12.EPS"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        for (const auto& e : fs::directory_iterator(out_)) fs::remove(e.path());
        plainEan13();
        copyText(ds.chAddCode, r.pageAddOn), copyText(ds.chAddCode2, r.pageAddOn);
        ds.len2 = ds.len22 = static_cast<std::int64_t>(std::strlen(r.pageAddOn));
        importPage(writeRecords("501234567890|12345\n400638133393\n978014300723|12\n"), "<<1>>", "1", "0",
                   "10");
        const RunReport report = run();
        ASSERT_EQ(names(report), r.files);
        // zxing-cpp reads the middle one as its own number, with the page's add-on or none.
        const test::RenderResult read = test::renderAndDecode(slurpFile(report.written[1]), "middle");
        ASSERT_TRUE(read.rendered) << read.stderrText;
        EXPECT_EQ(read.decoded.substr(0, 13), "4006381333931");
        // The page's width: the add-on's, or none, never the first record's.
        const auto width = [](const std::string& path) {
            const std::string eps = slurpFile(path);
            const std::size_t at = eps.find("%%BoundingBox: 0 0 ") + 19;
            double w = 0;
            EXPECT_TRUE(parseDouble(std::string_view(eps).substr(at, eps.find(' ', at) - at), w));
            return w;
        };
        const double plain = width(report.written[1]), withFive = width(report.written[0]),
                     withTwo = width(report.written[2]);
        EXPECT_LT(plain, withFive);
        if (*r.pageAddOn) {
            EXPECT_DOUBLE_EQ(plain, withTwo);
        } else {
            EXPECT_LT(plain, withTwo);
        }
    }
}

}  // namespace
}  // namespace ludmark
