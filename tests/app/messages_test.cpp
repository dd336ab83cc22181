// Messages and questions through a scripted prompter: what the user is shown,
// and what each answer does to the design.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/prompter.h"
#include "production/answer_sheet.h"
#include "shell/text_buffer.h"
#include "shell/toolbox.h"
#include "symbology/core/design_state.h"
#include "tests/support/design_fixture.h"
#include "tests/support/service_helpers.h"

namespace ludmark {
namespace {

using platform::ScriptedPrompter;
using Kind = ScriptedPrompter::Kind;

// Records what the answers set off, and plays a colour library holding one name.
class RecordingActions : public AnswerActions {
   public:
    // Each override appends one line to calls, so a test can compare what was called, with which
    // arguments and in which order, in a single check.
    void doUpdate() override { calls.push_back("doUpdate"); }
    void saveCustomCode(const std::string& path, const std::string& name) override {
        // Only the name goes into calls. The path depends on the data folder of the run, so it is
        // kept apart in savedPath and checked against dataHome().
        calls.push_back("save " + name);
        savedPath = path;
    }
    bool searchLibrary(std::int32_t library, const std::string& name, std::int32_t& cyan,
                       std::int32_t& magenta, std::int32_t& yellow, std::int32_t& black) override {
        calls.push_back("search " + std::to_string(library) + " [" + name + "]");
        // The match is exact, blanks included: "Reflex Blue" alone misses, and so does "Warm Red "
        // with its trailing blank.
        if (name != libraryName) {
            // The refusal goes through the installed prompter, so a test finds its text in
            // prompter_.shown().
            Message(50);
            return false;
        }
        // The four percentages are written on a hit only. After a miss the caller's values are
        // untouched, which the not-found test relies on when it expects cyan22 to stay 5.
        cyan = 100, magenta = 72, yellow = 0, black = 6;
        return true;
    }
    void setColourBox(std::int32_t which) override { calls.push_back("box " + std::to_string(which)); }
    void setColourItems(std::int32_t which) override { calls.push_back("items " + std::to_string(which)); }
    void setItemDataSelItems(std::int32_t group) override {
        calls.push_back("store " + std::to_string(group));
    }

    std::string libraryName = "Reflex Blue S";
    std::vector<std::string> calls;
    std::string savedPath;
};

// Two service scopes are nested here: the prompter is in force from construction, the recording
// actions from SetUp to TearDown. A test scripts the answer first, then calls the function, then
// reads prompter_.shown(), actions_.calls and the design.
class Messages : public test::DesignFixture {
   protected:
    void SetUp() override {
        DesignFixture::SetUp();
        useActions_.emplace(test::servicesWith(&Services::answerActions, &actions_));
    }
    void TearDown() override {
        // Ends before the base TearDown, in the reverse order of SetUp, so the scopes unwind from
        // the innermost outwards.
        useActions_.reset();
        DesignFixture::TearDown();
    }

    ScriptedPrompter prompter_;
    // Must stay declared after prompter_: members are built in order and destroyed in reverse, so
    // the services never point at a prompter that is not alive.
    ScopedServices scoped_{test::servicesWith(&Services::prompter, &prompter_)};
    RecordingActions actions_;
    // Optional because this scope has to start inside SetUp, after the base fixture's own, and not
    // when the members are built.
    std::optional<ScopedServices> useActions_;
};

TEST_F(Messages, MessageShowsTheListTextTitledAlert) {
    EXPECT_EQ(Message(29), 0);
    EXPECT_EQ(Message(1), 0);  // no such message: an empty text, still titled "Alert"
    ASSERT_EQ(prompter_.shown().size(), 2u);
    EXPECT_EQ(prompter_.shown()[0].kind, Kind::Message);
    EXPECT_EQ(prompter_.shown()[0].title, "Alert");
    EXPECT_EQ(prompter_.shown()[0].text, "ITF requires an even number of digits altogether");
    EXPECT_EQ(prompter_.shown()[1].title, "Alert");
    EXPECT_EQ(prompter_.shown()[1].text, "");
}

TEST_F(Messages, MessageOldReadsToTheNulNotTheLengthByte) {
    unsigned char text[256] = {};
    // The text fills bytes 1 to 23 and the zeroed array supplies the NUL at byte 24, well before
    // the 40 bytes claimed here.
    text[0] = 40;  // says 40 bytes; the text is shorter
    std::memcpy(text + 1, "EAN 13 needs 12 digits.", 23);
    EXPECT_EQ(MessageOld(text), 0);
    // Now the length byte is too small: were it obeyed, only "EAN" would be shown.
    text[0] = 3;
    MessageOld(text);
    ASSERT_EQ(prompter_.shown().size(), 2u);
    EXPECT_EQ(prompter_.shown()[0].text, "EAN 13 needs 12 digits.");
    EXPECT_EQ(prompter_.shown()[1].text, "EAN 13 needs 12 digits.");
    EXPECT_EQ(prompter_.shown()[1].title, "Alert");
}

TEST_F(Messages, MessageOldStopsAtTheEndOfAPString) {
    // Larger than the 256 bytes of a full PString, so reading a little too far stays inside the
    // array and shows up as more than 255 letters.
    unsigned char text[300];
    std::memset(text, 'A', sizeof text);  // no NUL anywhere
    text[0] = 255;
    MessageOld(text);
    ASSERT_EQ(prompter_.shown().size(), 1u);
    EXPECT_EQ(prompter_.shown()[0].text, std::string(255, 'A'));
}

// A long message built from data (a refused character, a type name) is shown
// whole: a PString's length is no limit of a message.
TEST_F(Messages, ShowTextShowsLongTextsWhole) {
    // The rows put these characters around byte 254: after 253 letters the two-byte one takes
    // bytes 254 and 255 and straddles the limit, after 252 it ends exactly on it, and the
    // three-byte one after 252 takes bytes 253 to 255.
    const std::string e = "\xC3\xA9";         // two bytes
    const std::string euro = "\xE2\x82\xAC";  // three bytes
    struct Row {
        int line;
        std::string text;
        std::string shown;
    };
    // Past the 254 bytes a PString holds, with a character across that limit, the text is shown whole.
    const Row rows[] = {
        {__LINE__, "short", "short"},
        {__LINE__, std::string(254, 'a') + "b", std::string(254, 'a') + "b"},
        {__LINE__, std::string(253, 'a') + e, std::string(253, 'a') + e},
        {__LINE__, std::string(252, 'a') + e, std::string(252, 'a') + e},
        {__LINE__, std::string(252, 'a') + euro, std::string(252, 'a') + euro},
        {__LINE__, std::string(3000, 'a') + euro + ".", std::string(3000, 'a') + euro + "."},
        {__LINE__, std::string("before\0after", 12), "before"},  // the text ends at a NUL, as in MessageOld
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        // The rows share one prompter whose list keeps growing, so the check is for one more entry
        // than before the call.
        const std::size_t before = prompter_.shown().size();
        showText(r.text);
        ASSERT_EQ(prompter_.shown().size(), before + 1);
        EXPECT_EQ(prompter_.shown().back().title, "Alert");
        EXPECT_EQ(prompter_.shown().back().text, r.shown);
    }
}

TEST_F(Messages, AskerBoxShowsListEntriesAndReturnsTheButton) {
    prompter_.pressButton(0);
    // The result is the button's index counted from 0, in the order of the labels: 0 is "Yes" and
    // 1 is "No".
    EXPECT_EQ(AskerBox(142, 28, 29, 30), 0);
    prompter_.pressButton(1);
    EXPECT_EQ(AskerBox(142, 28, 29, 30), 1);
    ASSERT_EQ(prompter_.shown().size(), 2u);
    const auto& alert = prompter_.shown()[0];
    EXPECT_EQ(alert.kind, Kind::Alert);
    EXPECT_EQ(alert.title, "Alert");
    EXPECT_EQ(alert.text, "Save All Codes To Single File");
    EXPECT_EQ(alert.more, (std::vector<std::string>{"Yes", "No"}));
}

TEST_F(Messages, AnswerBoxOkTakesTheFieldAndRefreshes) {
    char answer[kHeadCodeSize] = "old";
    prompter_.answer("SELL BY");
    AnswerBox("Enter text for above?", answer, "", "");
    EXPECT_STREQ(answer, "SELL BY");
    EXPECT_EQ(actions_.calls, (std::vector<std::string>{"doUpdate"}));
    ASSERT_EQ(prompter_.shown().size(), 1u);
    EXPECT_EQ(prompter_.shown()[0].text, "old");  // the field starts with the current answer

    // An empty answer given with OK is still an answer: the buffer is emptied as on cancel, but
    // doUpdate runs a second time.
    prompter_.answer("");
    AnswerBox("Enter text for above?", answer, "", "");
    EXPECT_STREQ(answer, "");
    EXPECT_EQ(actions_.calls.size(), 2u);
}

TEST_F(Messages, AnswerBoxCancelEmptiesTheAnswer) {
    char answer[kHeadCodeSize] = "old";
    prompter_.cancel();
    AnswerBox("Enter text for above?", answer, "", "");
    EXPECT_STREQ(answer, "");
    // Cancel changes the buffer yet sets off no refresh, which is what tells it apart from an
    // empty OK.
    EXPECT_TRUE(actions_.calls.empty());
}

TEST_F(Messages, AnswerBoxCutsALongAnswerToTheBuffer) {
    char answer[kHeadCodeSize] = "";
    prompter_.answer(std::string(100, 'H'));
    // The buffer's size is passed along; of the 100 letters 39 are kept, leaving the last byte for
    // the NUL.
    AnswerBox("Enter text for above?", answer, "", "", sizeof answer);
    EXPECT_EQ(std::string(answer), std::string(kHeadCodeSize - 1, 'H'));
}

TEST_F(Messages, HeaderQuestionReturnsBeforeTheAnswer) {
    copyText(ds.chHeadCode, "OLD");
    // len3 holds the header's length and has to change together with chHeadCode, so the tests set
    // and check both.
    ds.len3 = 3;
    prompter_.holdSheets(true);
    // The fifth argument picks what the answer is for. In these tests 1000 is the header, 0 a
    // custom code's name, 1 and 2 a colour library, and 11 a spot colour taken by name.
    LibAnswerS("Enter text for above?", ds.chHeadCode, "", "", 1000, 0);
    EXPECT_TRUE(prompter_.sheetUp());
    EXPECT_STREQ(ds.chHeadCode, "OLD");  // the code was made with the old header

    prompter_.answer("NEW HEADER");
    // Only finishing the held sheet applies the answer: the header, its length and the refresh all
    // change here, after LibAnswerS has long returned.
    ASSERT_TRUE(prompter_.finishSheet());
    EXPECT_STREQ(ds.chHeadCode, "NEW HEADER");
    EXPECT_EQ(ds.len3, 10);
    EXPECT_EQ(actions_.calls, (std::vector<std::string>{"doUpdate"}));
}

TEST_F(Messages, HeaderQuestionCancelEmptiesTheHeader) {
    copyText(ds.chHeadCode, "OLD");
    ds.len3 = 3;
    prompter_.cancel();
    LibAnswerS("Enter text for above?", ds.chHeadCode, "", "", 1000, 0);
    EXPECT_STREQ(ds.chHeadCode, "");
    EXPECT_EQ(ds.len3, 0);
}

// The sheet takes up to 254 bytes; the header holds 39 of them.
TEST_F(Messages, LongHeaderAnswerIsCutToTheHeader) {
    prompter_.answer(std::string(200, 'x'));
    LibAnswerS("Enter text for above?", ds.chHeadCode, "", "", 1000, 0);
    EXPECT_EQ(std::string(ds.chHeadCode), std::string(kHeadCodeSize - 1, 'x'));
    EXPECT_EQ(ds.len3, static_cast<std::int64_t>(kHeadCodeSize - 1));
}

TEST_F(Messages, OnlyOneQuestionAtATime) {
    prompter_.holdSheets(true);
    char answer[kHeadCodeSize] = "";
    LibAnswerS("first?", answer, "", "", 1000, 0);
    // Asked while the first sheet is still up, this question is dropped, not queued: nothing more
    // is shown, and the second finishSheet below finds no sheet.
    LibAnswerS("second?", answer, "", "", 1000, 0);
    EXPECT_EQ(prompter_.shown().size(), 1u);
    prompter_.answer("A");
    EXPECT_TRUE(prompter_.finishSheet());
    EXPECT_FALSE(prompter_.finishSheet());
    // With 1000 the answer lands in the design's header, although a local buffer was passed.
    EXPECT_STREQ(ds.chHeadCode, "A");
}

TEST_F(Messages, LibraryColourNamesTheBarSpotColour) {
    prompter_.answer("Reflex Blue");
    char answer[256] = "";
    // The two halves go around the answer. The library is searched for "Reflex Blue" + " " + "S",
    // while the stored name also gets the first half in front: "PANTONE Reflex Blue S". The last
    // argument picks the spot colour: 235 sets customCol and cyan2, 234 customCol2 and cyan22.
    LibAnswerS("What Colour do you want?", answer, "PANTONE", "S", 1, 235);
    EXPECT_EQ(pstrView(ds.customCol), "PANTONE Reflex Blue S");
    EXPECT_EQ(ds.customColour, 1);
    EXPECT_EQ(ds.cyan2, 100);
    EXPECT_EQ(ds.magenta2, 72);
    EXPECT_EQ(ds.yellow2, 0);
    EXPECT_EQ(ds.black2, 6);
    EXPECT_EQ(actions_.calls, (std::vector<std::string>{"search 1 [Reflex Blue S]", "box 0", "items 0",
                                                        "store 0", "doUpdate"}));
}

TEST_F(Messages, LibraryColourNotFoundClearsTheSpotName) {
    pstrSet(ds.customCol2, "OLD NAME");
    ds.customColour2 = 1;
    ds.cyan22 = 5;
    prompter_.answer("Nonesuch");
    char answer[256] = "";
    LibAnswerS("What Colour do you want?", answer, "PANTONE", "S", 1, 234);
    EXPECT_EQ(pstrView(ds.customCol2), "");
    EXPECT_EQ(ds.customColour2, 0);
    EXPECT_EQ(ds.cyan22, 5);  // percentages kept
    ASSERT_FALSE(prompter_.shown().empty());
    EXPECT_EQ(prompter_.shown().back().text, "No such colour in library");
    // Entry 0 is the search. The second spot colour is box 1, where 235 gives box 0.
    EXPECT_EQ(actions_.calls[1], "box 1");
}

TEST_F(Messages, LibraryLookUpKeepsTheBlankWithoutASecondHalf) {
    prompter_.answer("Warm Red");
    char answer[256] = "";
    LibAnswerS("What Colour do you want?", answer, "", "", 2, 235);
    ASSERT_FALSE(actions_.calls.empty());
    // The blank that joins answer and second half is added even when that half is empty. Library 2
    // also searches with an empty first half, which library 1 refuses in the next test.
    EXPECT_EQ(actions_.calls[0], "search 2 [Warm Red ]");
}

TEST_F(Messages, FirstLibraryNeedsItsFirstHalf) {
    prompter_.answer("Reflex Blue");
    char answer[256] = "";
    LibAnswerS("What Colour do you want?", answer, "", "S", 1, 235);
    EXPECT_TRUE(actions_.calls.empty());
}

TEST_F(Messages, SpotColourByNameKeepsThePercentages) {
    ds.cyan2 = 12;
    prompter_.answer("Brand Green");
    char answer[256] = "";
    // The first half only has to be non-empty here: it does not become part of the name, which is
    // stored as typed.
    LibAnswerS("What Colour do you want?", answer, "Spot Colour", "", 11, 235);
    EXPECT_EQ(pstrView(ds.customCol), "Brand Green");
    EXPECT_EQ(ds.customColour, 1);
    EXPECT_EQ(ds.cyan2, 12);
    // Nothing looked up; the pop-up and the name show the colour in use.
    EXPECT_EQ(actions_.calls, (std::vector<std::string>{"box 0", "items 0"}));

    prompter_.answer("Other");
    LibAnswerS("What Colour do you want?", answer, "", "", 11, 235);  // empty first half: nothing
    EXPECT_EQ(pstrView(ds.customCol), "Brand Green");
}

TEST_F(Messages, EmptyAnswerDoesNothing) {
    pstrSet(ds.customCol, "KEEP");
    prompter_.answer("");
    char answer[256] = "";
    LibAnswerS("What Colour do you want?", answer, "PANTONE", "S", 1, 235);
    EXPECT_EQ(pstrView(ds.customCol), "KEEP");
    // Nothing looked up: the pop-up only shows the colour in use again.
    EXPECT_EQ(actions_.calls, (std::vector<std::string>{"box 0", "items 0"}));
}

TEST_F(Messages, CustomCodeIsSavedInTheCustomFolder) {
    prompter_.answer("Pallet");
    char answer[256] = "";
    LibAnswerS("Name this custom code type", answer, "", "", 0, 0);
    const auto folder = dataHome() / "com.Tidewell-Group.ludmark" / "Custom";
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(actions_.calls, (std::vector<std::string>{"save Pallet"}));
    EXPECT_EQ(actions_.savedPath, (folder / "Pallet").string());
}

TEST_F(Messages, CustomCodeNameCannotLeaveItsFolder) {
    prompter_.answer("../../evil");
    char answer[256] = "";
    LibAnswerS("Name this custom code type", answer, "", "", 0, 0);
    const auto folder = dataHome() / "com.Tidewell-Group.ludmark" / "Custom";
    ASSERT_EQ(actions_.calls.size(), 1u);
    // Only the folder is checked, not the file name that is left once the "../" parts are dealt
    // with.
    EXPECT_EQ(std::filesystem::path(actions_.savedPath).parent_path(), folder);

    prompter_.answer("..");
    LibAnswerS("Name this custom code type", answer, "", "", 0, 0);
    EXPECT_EQ(actions_.calls.size(), 1u);  // nothing saved under ".."
}

TEST(HeadlessMessages, PrintAlertAndAnswerFromPresets) {
    std::ostringstream out;
    platform::HeadlessPrompter headless(out);
    ScopedServices scoped(test::servicesWith(&Services::prompter, &headless));
    EXPECT_EQ(Message(65), 0);
    EXPECT_EQ(out.str(), "Alert: Not a valid UPC-e\n");

    EXPECT_EQ(AskerBox(142, 28, 29, 30), 1);  // no preset: the safe second button
    // A preset is found by the question's text and names the button by its label, so "Yes" comes
    // back as index 0.
    headless.preset("Save All Codes To Single File", "Yes");
    EXPECT_EQ(AskerBox(142, 28, 29, 30), 0);

    char answer[kHeadCodeSize] = "old";
    AnswerBox("Enter text for above?", answer, "", "");
    EXPECT_STREQ(answer, "");  // no preset: cancelled
    headless.preset("Enter text for above?", "BEST BEFORE");
    AnswerBox("Enter text for above?", answer, "", "");
    EXPECT_STREQ(answer, "BEST BEFORE");
}

}  // namespace
}  // namespace ludmark
