// The colour pop-ups show the colour in use: a library colour taken shows
// its library, a choice that was not taken (a colour the library does not
// have, a cancelled question) leaves the pop-up on the colour the design
// still has.
#include <gtest/gtest.h>

#include <QString>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "production/screen_mirror.h"
#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "tests/windows/windows_fixture.h"

namespace ludmark::windows::test {
namespace {

namespace fs = std::filesystem;

// Drives the colour pop-ups of the bars and the background through scripted choices and checks
// that title, colour name and design state agree afterwards. The fixture points LUDMARK_RESOURCES
// at a folder holding a one-colour library before the windows are shown, and restores the variable
// in TearDown. Each table row starts from reset design state, queues its reply in the prompter
// before each menu choice, and then compares what the pop-up shows with what ds holds.
class ColourChoice : public WindowsFixture {
   protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        // Copied into a string because the setenv below may invalidate the pointer getenv
        // returned. An empty optional means the variable was unset, so TearDown removes it instead
        // of setting it to an empty value.
        if (const char* old = std::getenv("LUDMARK_RESOURCES")) oldResources_ = std::string(old);
        ::setenv("LUDMARK_RESOURCES", (dataHome() / "resources").c_str(), 1);
        fs::create_directories(dataHome() / "resources" / "Colours");
        // The temporary stream closes at the end of this statement, so the library is complete on
        // disk before showWindows runs. Its fractions 0.1 and 0.4 come back in the rows as cyan 10
        // and black 40 percent.
        std::ofstream(dataHome() / "resources" / "Colours" / "Trumatch.lib")
            << "0.1 0.2 0.3 0.4 TRUMATCH 1-a \r";
        layout().showWindows();
    }
    void TearDown() override {
        if (oldResources_)
            ::setenv("LUDMARK_RESOURCES", oldResources_->c_str(), 1);
        else
            ::unsetenv("LUDMARK_RESOURCES");
        WindowsFixture::TearDown();
    }
    MainView& view() { return *layout().mainWindow().mainView(); }

    std::optional<std::string> oldResources_;
};

// Tags of the colour pop-ups' items: the menu (235 bars, 234 background)
// times 100 plus the item.
constexpr int kTrumatch = 10, kFocoltone = 6, kSpot = 11;

TEST_F(ColourChoice, ThePopUpShowsTheColourInUse) {
    enum class Reply { Answer, Cancel };
    struct Step {
        int item;
        Reply reply;
        const char* answer;
    };
    struct Row {
        int line;
        bool bars;
        std::vector<Step> steps;
        const char* shown;  // the pop-up's title after the last step
        const char* name;   // the colour's name below it
        int cyan, black;    // the colour in use (percent)
    } rows[] = {
        {__LINE__, true, {{kTrumatch, Reply::Answer, "1-a"}}, "TRUMATCH", "TRUMATCH 1-a ", 10, 40},
        {__LINE__, true, {{kTrumatch, Reply::Answer, "9-z"}}, "CMYK Colour", "CMYK Colour", 0, 100},
        {__LINE__, true, {{kTrumatch, Reply::Cancel, ""}}, "CMYK Colour", "CMYK Colour", 0, 100},
        {__LINE__, true, {{kSpot, Reply::Cancel, ""}}, "CMYK Colour", "CMYK Colour", 0, 100},
        {__LINE__, true, {{kSpot, Reply::Answer, ""}}, "CMYK Colour", "CMYK Colour", 0, 100},
        {__LINE__, true, {{kSpot, Reply::Answer, "Gold"}}, "Spot Colour", "Gold", 0, 100},
        {__LINE__,
         true,
         {{kTrumatch, Reply::Answer, "1-a"}, {kFocoltone, Reply::Cancel, ""}},
         "TRUMATCH",
         "TRUMATCH 1-a ",
         10,
         40},
        {__LINE__,
         true,
         {{kSpot, Reply::Answer, "Gold"}, {kTrumatch, Reply::Cancel, ""}},
         "Spot Colour",
         "Gold",
         0,
         100},
        {__LINE__, false, {{kTrumatch, Reply::Answer, "9-z"}}, "CMYK Colour", "CMYK Colour", 0, 0},
        {__LINE__, false, {{kTrumatch, Reply::Answer, "1-a"}}, "TRUMATCH", "TRUMATCH 1-a ", 10, 40},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        // The rows share one set of windows, so both pop-ups are brought back to the reset state;
        // otherwise a row would start from its predecessor's colour.
        resetDesignStateToStartValues();
        setColourItems(0);
        setColourItems(1);
        PanePopUp* popup = r.bars ? view().lines()->ColourPopup() : view().colour()->ColourPopup();
        TDWLabel* label = r.bars ? view().lines()->ColourLabel() : view().colour()->ColourLabel();
        ASSERT_EQ(popup->shownTitle(), QStringLiteral("CMYK Colour"));
        const int menu = r.bars ? 235 : 234;
        for (const Step& s : r.steps) {
            // The reply has to be waiting before chooseTag, which returns only after the choice
            // has been dealt with. Trumatch for the bars is tag 235 * 100 + 10 = 23510.
            if (s.reply == Reply::Answer)
                prompter_.answer(s.answer);
            else
                prompter_.cancel();
            ASSERT_TRUE(popup->chooseTag(menu * 100 + s.item));
        }
        EXPECT_EQ(popup->shownTitle(), QString::fromUtf8(r.shown));
        EXPECT_EQ(label->text(), QString::fromUtf8(r.name));
        EXPECT_EQ(r.bars ? ds.cyan2 : ds.cyan22, r.cyan);
        EXPECT_EQ(r.bars ? ds.black2 : ds.black22, r.black);
        // The flag is 1 for library colours as well as for named spot colours, so every title but
        // the plain CMYK one expects it.
        const bool spot = (r.bars ? ds.customColour : ds.customColour2) == 1;
        EXPECT_EQ(spot, std::string(r.shown) != "CMYK Colour");
    }
}

}  // namespace
}  // namespace ludmark::windows::test
