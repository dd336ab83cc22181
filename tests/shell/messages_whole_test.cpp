// A message reaches the user whole, however long it is: the refusals that
// name a number last, and texts far longer than any buffer a message once
// went through, with characters beyond ASCII standing across each old limit.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/prompter.h"
#include "platform/utf8.h"
#include "shell/file_message.h"
#include "shell/toolbox.h"
#include "tests/support/service_helpers.h"

namespace ludmark {
namespace {

// The byte counts a message was once cut to: a message list entry, a
// PString, the alert line those made on the command line, a path buffer.
constexpr std::size_t kOldCuts[] = {74, 254, 255, 261, 511, 512, 1023, 1024};

// 2,000 bytes and more in which a character of two, three or four bytes (é,
// €, an emoji) stands across each old cut, ending in words that name a number.
std::string acrossEveryOldLimit() {
    struct Across {
        std::size_t at;  // the character's first byte
        const char* character;
    };
    static constexpr Across kAcross[] = {
        {73, "\xC3\xA9"},          {253, "\xE2\x82\xAC"},  {260, "\xC3\xA9"},
        {510, "\xF0\x9F\x98\x80"}, {1022, "\xE2\x82\xAC"},
    };
    std::string text = "Lower the text size";
    for (const Across& a : kAcross) {
        while (text.size() < a.at) text += text.size() % 7 == 0 ? ' ' : 'w';
        text += a.character;
    }
    while (text.size() < 1990) text += text.size() % 5 == 0 ? ' ' : 'x';
    return text + " \xC3\xA9 and raise the size to at least 120 % (neither alone builds it).";
}

TEST(MessagesWhole, TheLongTextHasACharacterAcrossEveryOldCut) {
    const std::string text = acrossEveryOldLimit();
    EXPECT_GT(text.size(), 2000u);
    for (const std::size_t cut : kOldCuts)
        EXPECT_EQ(static_cast<unsigned char>(text[cut]) & 0xC0, 0x80) << cut;
}

struct LongMessage {
    const char* kind;
    std::string text;
    const char* lastWords;
};

std::vector<LongMessage> longMessages() {
    return {
        {"a text-size refusal",
         "The text does not stand clear at a text size of 3 points in NoSuchFont: the header \"Lot 42 / "
         "top\" and the text above the bars overlap the parallels. Lower the text size to at most 2 points "
         "and raise the size to at least 120 % (neither alone builds it).",
         "raise the size to at least 120 % (neither alone builds it)."},
        {"a height refusal",
         "The ISBN symbol is too short for its text at a size of 16.3 % with a box and a text size of 1 "
         "point in Nimbus Sans: the bars would be 0.2 mm high. Raise the text size to at least 4 points "
         "and the height to at least 11.25 mm (neither alone builds it).",
         "and the height to at least 11.25 mm (neither alone builds it)."},
        {"characters beyond ASCII across every old limit", acrossEveryOldLimit(),
         "at least 120 % (neither alone builds it)."},
    };
}

TEST(MessagesWhole, ShowTextHandsEveryMessageOnWhole) {
    for (const LongMessage& m : longMessages()) {
        SCOPED_TRACE(m.kind);
        ASSERT_TRUE(platform::isValidUtf8(m.text));
        platform::ScriptedPrompter scripted;
        const ScopedServices use(test::servicesWith(&Services::prompter, &scripted));
        showText(m.text);
        ASSERT_EQ(scripted.shown().size(), 1u);
        EXPECT_EQ(scripted.shown()[0].title, "Alert");
        EXPECT_EQ(scripted.shown()[0].text, m.text);
    }
}

TEST(MessagesWhole, TheCommandLinePrintsEveryMessageWholeOnOneLine) {
    for (const LongMessage& m : longMessages()) {
        SCOPED_TRACE(m.kind);
        std::ostringstream out;
        platform::HeadlessPrompter headless(out);
        const ScopedServices use(test::servicesWith(&Services::prompter, &headless));
        showText(m.text);
        const std::string printed = out.str();
        EXPECT_EQ(printed, "Alert: " + m.text + "\n");
        EXPECT_TRUE(printed.ends_with(std::string(m.lastWords) + "\n")) << printed;
        EXPECT_TRUE(platform::isValidUtf8(printed));
    }
}

// A text stops at a NUL (a C buffer's end), and only there.
TEST(MessagesWhole, AMessageStopsAtANulAndNowhereElse) {
    const std::string longer = acrossEveryOldLimit();
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {longer + std::string(1, '\0') + "left over", longer},
        {std::string("\0hidden", 7), ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        platform::ScriptedPrompter scripted;
        const ScopedServices use(test::servicesWith(&Services::prompter, &scripted));
        showText(c.text);
        ASSERT_EQ(scripted.shown().size(), 1u);
        EXPECT_EQ(scripted.shown()[0].text, c.shown);
    }
}

// A file's message names a path of any length whole, with the system's reason after it.
TEST(MessagesWhole, AFileMessageNamesALongPathWhole) {
    const std::string path = "/home/someone/" + acrossEveryOldLimit() + "/EAN-13-501234500017.EPS";
    platform::ScriptedPrompter scripted;
    const ScopedServices use(test::servicesWith(&Services::prompter, &scripted));
    MessageAboutFile(33, path, "Permission denied");
    ASSERT_EQ(scripted.shown().size(), 1u);
    const std::string& text = scripted.shown()[0].text;
    EXPECT_TRUE(text.ends_with(path + " (Permission denied)")) << text;
    EXPECT_TRUE(platform::isValidUtf8(text));
}

}  // namespace
}  // namespace ludmark
