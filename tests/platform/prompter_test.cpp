// The prompter seam: the headless back end of the command line and the
// scripted one of the tests.
#include "platform/prompter.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/service_helpers.h"

namespace ludmark::platform {
namespace {

TEST(HeadlessPrompter, PrintsMessagesAsAlerts) {
    std::ostringstream out;
    HeadlessPrompter headless(out);
    headless.showMessage("Alert", "Not a valid UPC-e");
    headless.showMessage("Alert", "");
    EXPECT_EQ(out.str(), "Alert: Not a valid UPC-e\nAlert: \n");
}

// A message that quotes what was typed stays one readable line: control bytes,
// C1 controls and bytes that start no UTF-8 character are written as \xHH;
// whole characters beyond ASCII stay as they are.
TEST(HeadlessPrompter, AMessageStaysOneReadableLine) {
    const struct {
        const char* text;
        const char* printed;
    } cases[] = {
        {"A\nB", "A\\x0AB"},
        {"\vEAN 13", "\\x0BEAN 13"},
        {"x\x7F", "x\\x7F"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {"\xFF\xC3", "\\xFF\\xC3"},
        {"\xC2\x85", "\\xC2\\x85"},
        {"\xE2\x82\xAC 5", "\xE2\x82\xAC 5"},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        HeadlessPrompter headless(out);
        headless.showMessage("Alert", c.text);
        EXPECT_EQ(out.str(), std::string("Alert: ") + c.printed + "\n") << c.text;
    }
}

TEST(HeadlessPrompter, QuestionsTakePresetsOrCancel) {
    std::ostringstream out;
    HeadlessPrompter headless(out);
    EXPECT_FALSE(headless.askQuestion({"Enter text for above?", "", "", "old"}).ok);
    headless.preset("Enter text for above?", "SELL BY");
    const QuestionResult r = headless.askQuestion({"Enter text for above?", "", "", "old"});
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.answer, "SELL BY");
    EXPECT_FALSE(headless.askQuestion({"Another question?", "", "", ""}).ok);

    bool ran = false;
    EXPECT_TRUE(
        headless.askQuestionLater({"Enter text for above?", "", "", ""}, [&](const QuestionResult& q) {
            ran = true;
            EXPECT_EQ(q.answer, "SELL BY");
        }));
    EXPECT_TRUE(ran);  // no user to wait for
    EXPECT_TRUE(out.str().empty());
}

TEST(HeadlessPrompter, AlertsTakeTheDefaultOnlyWhenChosen) {
    std::ostringstream out;
    HeadlessPrompter headless(out);
    EXPECT_EQ(headless.askAlert("Alert", "Save All Codes To Single File", "Yes", "No"), 1);
    headless.preset("Save All Codes To Single File", "No");
    EXPECT_EQ(headless.askAlert("Alert", "Save All Codes To Single File", "Yes", "No"), 1);
    headless.preset("Save All Codes To Single File", "Yes");
    EXPECT_EQ(headless.askAlert("Alert", "Save All Codes To Single File", "Yes", "No"), 0);
}

TEST(ScriptedPrompter, RecordsAndAnswersInOrder) {
    ScriptedPrompter p;
    p.answer("one");
    p.cancel();
    p.showMessage("Alert", "hello");
    EXPECT_EQ(p.askQuestion({"Q1", "a", "b", "pre"}).answer, "one");
    EXPECT_FALSE(p.askQuestion({"Q2", "", "", ""}).ok);
    EXPECT_FALSE(p.askQuestion({"Q3", "", "", ""}).ok);  // script used up: cancelled
    ASSERT_EQ(p.shown().size(), 4u);
    EXPECT_EQ(p.shown()[0].kind, ScriptedPrompter::Kind::Message);
    EXPECT_EQ(p.shown()[1].title, "Q1");
    EXPECT_EQ(p.shown()[1].text, "pre");
    EXPECT_EQ(p.shown()[1].more, (std::vector<std::string>{"a", "b"}));
}

TEST(ScriptedPrompter, HeldSheetEndsLater) {
    ScriptedPrompter p;
    p.holdSheets(true);
    std::string got = "none";
    EXPECT_TRUE(p.askQuestionLater({"Q", "", "", ""},
                                   [&](const QuestionResult& r) { got = r.ok ? r.answer : "cancel"; }));
    EXPECT_FALSE(p.askQuestionLater({"Q2", "", "", ""}, [&](const QuestionResult&) { got = "second"; }));
    EXPECT_EQ(got, "none");
    p.answer("late");
    EXPECT_TRUE(p.finishSheet());
    EXPECT_EQ(got, "late");
    EXPECT_FALSE(p.sheetUp());
}

TEST(PrompterSeam, InstalledBackEndIsUsedThenRestored) {
    ScriptedPrompter p;
    Prompter* before = &prompter();
    {
        ScopedServices scoped(test::servicesWith(&Services::prompter, &p));
        EXPECT_EQ(&prompter(), &p);
    }
    EXPECT_EQ(&prompter(), before);
}

// A silenced stretch shows and asks nothing (OK for an alert, cancel for the
// rest), nests, and leaves the installed back end as it found it.
TEST(PrompterSeam, ASilencedStretchShowsNothingAndPutsTheBackEndBack) {
    ScriptedPrompter p;
    ScopedServices scoped(test::servicesWith(&Services::prompter, &p));
    {
        const SilencedPrompter outer;
        prompter().showMessage("Alert", "told to no one");
        {
            const SilencedPrompter inner;
            EXPECT_EQ(prompter().askAlert("Replace?", "", "OK", "Cancel"), 0);
        }
        EXPECT_FALSE(prompter().askQuestion({"Header?", "", "", "x"}).ok);
        EXPECT_EQ(prompter().chooseOpenPath("Open", false), "");
        EXPECT_NE(&prompter(), &p);
    }
    EXPECT_EQ(&prompter(), &p);
    prompter().showMessage("Alert", "told");
    ASSERT_EQ(p.shown().size(), 1u);
    EXPECT_EQ(p.shown()[0].text, "told");
}

}  // namespace
}  // namespace ludmark::platform
