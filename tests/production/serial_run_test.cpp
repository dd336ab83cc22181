// Serial runs of the windows' Serial page, through the production code the
// windows run, exporting EPS files: a run makes exactly the numbers typed, in
// the digits Length leaves between Prefix and Suffix (zeros in front), or it
// refuses before anything is made, naming the field that does not fit.  Each
// file made is rendered with Ghostscript and read back with zxing-cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/process_state.h"
#include "platform/controls.h"
#include "platform/prompter.h"
#include "production/batch_run.h"
#include "production/script_names.h"
#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "symbology/core/label_store.h"
#include "tests/support/fake_field.h"
#include "tests/support/files.h"
#include "tests/support/render_fixture.h"
#include "tests/support/service_helpers.h"

namespace ludmark {
namespace {

namespace fs = std::filesystem;
using platform::Pane;

struct SerialPage {
    std::string type = "Code 128";
    std::int32_t alphabet = 0;  // the Type pop-up: 0 Numeric, 2 Hexadecimal, 1 AlphaNumeric
    std::string prefix, suffix, length, start, end, step = "1";
};

struct RunOutcome {
    std::vector<std::string> files;  // in the order they were named
    std::vector<std::string> messages;
};

class SerialRun : public test::RenderFixture {
   protected:
    void SetUp() override {
        RenderFixture::SetUp();
        out_ = dataHome() / "out";
        registry_.add(Pane::SerialScreen, "DataLengthField", length_);
        registry_.add(Pane::SerialScreen, "StartField", start_);
        registry_.add(Pane::SerialScreen, "EndField", end_);
        registry_.add(Pane::SerialScreen, "StepField", step_);
        registry_.add(Pane::SerialScreen, "PrefixField", prefix_);
        registry_.add(Pane::SerialScreen, "SuffixField", suffix_);
    }

    // One run from the built-in design of the type, EPS files into a fresh
    // folder, as the windows' Generate hands it over.
    RunOutcome run(const SerialPage& page) {
        std::error_code ec;
        fs::remove_all(out_, ec);
        fs::create_directories(out_);
        resetProcessState();
        ResetBarcodeDefaults();
        parseCodeType(page.type);
        ds.tool = 2, ds.ill = 95, ds.outToFile = 1, ds.purePost = 0;
        ds.showDia = 1;
        ds.fileDia = 3;
        ds.alpha = page.alphabet;
        copyText(ds.globFolS, out_.string() + "/");
        ds.background = 1;
        prefix_.setText(page.prefix);
        suffix_.setText(page.suffix);
        length_.setText(page.length);
        start_.setText(page.start);
        end_.setText(page.end);
        step_.setText(page.step);
        const std::size_t told = prompter_.shown().size();
        addNewCode();
        setItemData(0, 4);
        RunReport report;
        processBarcodes(&report);
        RunOutcome outcome;
        for (const auto& e : fs::directory_iterator(out_))
            outcome.files.push_back(e.path().filename().string());
        std::sort(outcome.files.begin(), outcome.files.end());
        for (std::size_t i = told; i < prompter_.shown().size(); ++i)
            outcome.messages.push_back(prompter_.shown()[i].text);
        return outcome;
    }

    fs::path out_;
    platform::ScriptedPrompter prompter_;
    ScopedServices usePrompter_{test::servicesWith(&Services::prompter, &prompter_)};
    platform::ControlRegistry registry_;
    ScopedServices useControls_{test::servicesWith(&Services::controls, &registry_)};
    test::FakeField length_, start_, end_, step_, prefix_, suffix_;
};

// Numbers that fit are made, each padded to the room; a number that needs
// more digits than Length leaves is refused before the first file, the first
// wrong field in the page's order named, with the Length that holds them all.
TEST_F(SerialRun, MakesTheNumbersTypedOrRefusesBeforeItStarts) {
    using V = std::vector<std::string>;
    struct Row {
        int line;
        SerialPage page;
        V codes;              // what each file carries, in order (none when refused)
        std::string refusal;  // the one message, when refused
    } rows[] = {
        // Length 8 leaves LOT- and -X two digits: three-digit numbers are refused, never cut.
        {__LINE__,
         {"Code 128", 0, "LOT-", "-X", "8", "150", "160"},
         {},
         "Start 150 has 3 digits; Length 8 leaves 2 between Prefix and Suffix. Please set Length to at least "
         "9."},
        {__LINE__,
         {"Code 128", 0, "LOT-", "-X", "8", "95", "100"},
         {},
         "End 100 has 3 digits; Length 8 leaves 2 between Prefix and Suffix. Please set Length to at least "
         "9."},
        {__LINE__,
         {"Code 128", 2, "LOT-", "-X", "8", "FE", "102"},
         {},
         "End 102 has 3 digits; Length 8 leaves 2 between Prefix and Suffix. Please set Length to at least "
         "9."},
        {__LINE__,
         {"Code 128", 0, "LOT-", "-X", "8", "10", "20", "100"},
         {},
         "Step 100 has 3 digits; Length 8 leaves 2 between Prefix and Suffix. Please set Length to at least "
         "9."},
        {__LINE__,
         {"Code 128", 0, "", "", "3", "1", "1000"},
         {},
         "End 1000 has 4 digits; Length 3 leaves 3 between Prefix and Suffix. Please set Length to at least "
         "4."},
        // The first wrong field in the page's order: End, before Step's letter.
        {__LINE__,
         {"Code 128", 0, "LOT-", "-X", "8", "5", "160", "x"},
         {},
         "End 160 has 3 digits; Length 8 leaves 2 between Prefix and Suffix. Please set Length to at least "
         "9."},
        {__LINE__,
         {"Code 128", 1, "LOT-", "-X", "8", "ABC", "~~~"},
         {},
         "Start ABC has 3 digits; Length 8 leaves 2 between Prefix and Suffix. Please set Length to at least "
         "9."},
        // With room for them, the same numbers are made.
        {__LINE__,
         {"Code 128", 0, "LOT-", "-X", "9", "150", "152"},
         {"LOT-150-X", "LOT-151-X", "LOT-152-X"},
         ""},
        {__LINE__,
         {"Code 128", 0, "LOT-", "-X", "8", "95", "99", "2"},
         {"LOT-95-X", "LOT-97-X", "LOT-99-X"},
         ""},
        {__LINE__,
         {"Code 128", 2, "LOT-", "-X", "9", "FE", "101"},
         {"LOT-0FE-X", "LOT-0FF-X", "LOT-100-X", "LOT-101-X"},
         ""},
        {__LINE__, {"Code 128", 2, "LOT-", "-X", "8", "fe", "ff"}, {"LOT-FE-X", "LOT-FF-X"}, ""},
        // Shorter numbers keep their zeros in front, as always.
        {__LINE__,
         {"Code 128", 0, "LOT-", "-X", "10", "7", "9"},
         {"LOT-0007-X", "LOT-0008-X", "LOT-0009-X"},
         ""},
        {__LINE__,
         {"Code 128", 0, "", "", "4", "0098", "0101", "0001"},
         {"0098", "0099", "0100", "0101"},
         ""},
        // Zeros typed in front beyond the room are the same number without them.
        {__LINE__, {"Code 128", 0, "LOT-", "-X", "8", "0098", "00099", "0001"}, {"LOT-98-X", "LOT-99-X"}, ""},
        // The counter still ends where its digits overflow.
        {__LINE__, {"Code 128", 0, "", "", "3", "998", "999"}, {"998", "999"}, ""},
        // Length counts characters: -ü is two of them, not three bytes.
        {__LINE__,
         {"Code 128", 0, "LOT-", "-\xC3\xBC", "6", "5", "6"},
         {},
         "Please set Length to more than 6, the characters of Prefix and Suffix together."},
        {__LINE__,
         {"Code 128", 0, "LOT-", "-\xC3\xBC", "7", "5", "6"},
         {"LOT-5-\xC3\xBC", "LOT-6-\xC3\xBC"},
         ""},
        {__LINE__,
         {"QRCode", 0, "\xC3\xA9t\xC3\xA9", "", "5", "8", "10"},
         {"\xC3\xA9t\xC3\xA9"
          "08",
          "\xC3\xA9t\xC3\xA9"
          "09",
          "\xC3\xA9t\xC3\xA9"
          "10"},
         ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        const RunOutcome got = run(r.page);
        if (!r.refusal.empty()) {
            EXPECT_TRUE(got.files.empty()) << got.files.front();
            ASSERT_EQ(got.messages.size(), 1u);
            EXPECT_EQ(got.messages[0], r.refusal);
            continue;
        }
        for (const std::string& m : got.messages) ADD_FAILURE() << m;
        ASSERT_EQ(got.files.size(), r.codes.size());
        // Every file carries its number, as a scanner reads it.
        std::vector<std::string> read;
        for (const std::string& file : got.files) {
            const test::RenderResult decoded =
                test::renderAndDecode(test::slurpFile(out_ / file), r.page.type + " " + file);
            EXPECT_TRUE(decoded.rendered) << decoded.stderrText;
            read.push_back(decoded.decoded);
        }
        std::sort(read.begin(), read.end());
        EXPECT_EQ(read, r.codes);
    }
}

}  // namespace
}  // namespace ludmark
