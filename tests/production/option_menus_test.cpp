// The option, unit, colour and export menus and the height, data-length and
// cut-mark services.
#include "production/option_menus.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "production/answer_sheet.h"
#include "production/barcode_menu.h"
#include "production/menu_dispatch.h"
#include "production/menu_model.h"
#include "production/screen_mirror.h"
#include "production/settings_file.h"
#include "shell/text_buffer.h"
#include "shell/toolbox.h"
#include "symbology/core/catalogue.h"
#include "symbology/core/design_state.h"
#include "tests/support/design_fixture.h"
#include "tests/support/fake_field.h"
#include "tests/support/service_helpers.h"

namespace ludmark {
namespace {

namespace fs = std::filesystem;

class RecordingMirror : public ScreenMirror {
   public:
    // Records the tab number without calling the base, so a test sees the request and no tab is
    // switched.
    void tabSelect(std::int32_t n) override { tabs.push_back(n); }
    std::vector<std::int32_t> tabs;
};

class RecordingColours : public AnswerActions {
   public:
    // Keeps the number of each colour box asked for, in call order. The colour values themselves
    // are read from ds.
    void setColourBox(std::int32_t which) override { boxes.push_back(which); }
    std::vector<std::int32_t> boxes;
};

class OptionMenus : public test::PromptedDesignFixture {
   protected:
    void SetUp() override {
        PromptedDesignFixture::SetUp();
        // Ties each dialog item number to the fake field that stands for it. Code under test looks
        // fields up by number, so a wrong number here would leave a fake empty instead of failing
        // in SetUp.
        for (auto [number, field] : {std::pair{255003, &size_},
                                     {255004, &height_},
                                     {255005, &reduction_},
                                     {255013, &serialLength_},
                                     {255026, &importLength_},
                                     {255030, &textSize_},
                                     {513, &alphabet_}})
            registry_.add(static_cast<platform::DialogItemNumber>(number), *field);
        // The menu bar is put into service before it is filled, and both come before GetCodeText,
        // so the code below runs with a complete menu.
        useMenu_.emplace(test::servicesWith(&Services::mainMenu, &bar_));
        installBarcodeMenu(bar_);
        useActions_.emplace(test::servicesWith([this](Services& s) {
            s.screenMirror = &mirror_;
            s.answerActions = &colours_;
        }));
        GetCodeText();
    }
    // The two scopes are released in the reverse of the order they were entered. scoped_ was
    // entered first, as a member, and goes last with the fixture itself.
    void TearDown() override {
        useActions_.reset();
        useMenu_.reset();
        PromptedDesignFixture::TearDown();
    }
    // Walks from the barcode column to the Preferences submenu and reads the mark of one item by
    // its tag, kMenuPreferences * 100 + item. The item must be one the menu holds, since the
    // lookups are dereferenced directly.
    bool checked(int item) {
        const Menu* prefs = bar_.columnMenu(kBarcodeMenuColumn)->findTag(kPreferencesTag)->submenu.get();
        return prefs->findTag(kMenuPreferences * 100 + item)->checked;
    }

    // Has to stay ahead of scoped_, whose initializer takes its address and which must be
    // destroyed before it.
    platform::ControlRegistry registry_;
    ScopedServices scoped_{test::servicesWith(&Services::controls, &registry_)};
    test::FakeField size_, height_, reduction_, serialLength_, importLength_, textSize_, alphabet_;
    MenuBar bar_;
    RecordingMirror mirror_;
    RecordingColours colours_;
    std::optional<ScopedServices> useMenu_;
    std::optional<ScopedServices> useActions_;
};

TEST_F(OptionMenus, SizeMenu) {
    // 38 mm is 1.496 inches, which the field shows as "1.50". Hei and cuHei are separate: cuHei
    // holds the height entered, Hei the one in effect.
    ds.cLength = 38;
    ds.cuHei = 20.0;
    doMenu(3, kMenuSize);  // inches: the size is still read as a percentage
    EXPECT_EQ(ds.lMode & 1, 0);
    EXPECT_EQ(ds.spec, 2);
    EXPECT_EQ(ds.Hei, 20.0);
    EXPECT_EQ(size_.text(), "1.50");
    // Bit 0 of lMode is set while the width is given as a length in mm. Inches leave it clear and
    // are told apart by spec 2.
    doMenu(2, kMenuSize);
    EXPECT_EQ(ds.lMode & 1, 1);
    EXPECT_EQ(ds.spec, 0);
    EXPECT_EQ(size_.text(), "38");
    // Text no unit would produce, so any rewrite of the field by item 4 would show.
    size_.setText("keep me");
    doMenu(4, kMenuSize);
    EXPECT_EQ(size_.text(), "keep me");
    doMenu(14, kMenuSize);  // 200 %
    EXPECT_EQ(ds.lMode & 1, 0);
    EXPECT_EQ(ds.Siz, 200.0);
    EXPECT_EQ(ds.Hei, 52.52);  // EAN-13's 26.26 mm doubled
    EXPECT_EQ(size_.text(), "200.00");
    EXPECT_EQ(height_.text(), "52.520");
    // The smallest preset used here: item 5 is 82 %, where item 14 above was 200 %.
    doMenu(5, kMenuSize);
    EXPECT_EQ(ds.Siz, 82.0);
}

// The width's units, switched back and forth after a length gave the size:
// % works the type's height out at that size, mm and inches put back the
// height entered.  The height field shows what the design holds after each.
TEST_F(OptionMenus, TheHeightFieldShowsTheHeightEachWidthUnitLeaves) {
    // EAN-13 at 80 % (21.008 mm high), then 40 mm long: 105 %.
    ds.lMode = 1;
    ds.Siz = 105.0;
    ds.cLength = 40;
    // 26.26 mm at 80 % is 21.008 mm. Both heights start equal, and only Hei is expected to move
    // when the percentage unit recalculates it.
    ds.Hei = ds.cuHei = 21.008;
    height_.setText("21.008");
    struct Step {
        // The source line of the step, passed to SCOPED_TRACE so that a failure names the step.
        // Items 1 and 2 occur more than once and could not be told apart by number.
        int line;
        std::int32_t item;
        double height;
        const char* field;
    } steps[] = {
        {__LINE__, 1, 27.573, "27.573"},  // %: 26.26 mm at 105 %
        {__LINE__, 2, 21.008, "21.008"},  // mm: the height entered
        {__LINE__, 1, 27.573, "27.573"},  // %
        {__LINE__, 3, 21.008, "21.008"},  // inches
        {__LINE__, 6, 23.634, "23.634"},  // the 90 % preset
        {__LINE__, 2, 21.008, "21.008"},  // mm
    };
    // The steps run on one state without a reset, so their order matters. After the 90 % preset
    // (26.26 * 0.9 = 23.634) the last step must still find 21.008, which shows that a preset
    // leaves cuHei alone.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.line);
        doMenu(s.item, kMenuSize);
        EXPECT_DOUBLE_EQ(ds.Hei, s.height);
        EXPECT_EQ(height_.text(), s.field);
    }
    // Inches of height: the field shows the height in inches.
    ds.hMode = 2;
    doMenu(2, kMenuSize);
    EXPECT_EQ(height_.text(), "0.83");
}

// The result is a base height times Siz / 100. The base is the type's default if it has one,
// otherwise cuHei: code 3 at 50 % gives 22 * 0.5 = 11, and code 18, without a default, gives 56 *
// 1.5 = 84.
TEST_F(OptionMenus, WorkOutHeightScalesTheDefaultOrTheEnteredHeight) {
    struct Case {
        int line;
        int code, variation1;
        double siz, cuHei, hei;
    } cases[] = {
        {__LINE__, 0, 0, 200, 0, 52.52},  {__LINE__, 0, 3, 100, 0, 15.0},  {__LINE__, 3, 0, 50, 0, 11.0},
        {__LINE__, 9, 0, 200, 0, 10.0},   {__LINE__, 24, 0, 100, 0, 30.0}, {__LINE__, 31, 0, 100, 0, 6.0},
        {__LINE__, 42, 0, 200, 40, 80.0},  // PDF417 has no default height: the entered one
        {__LINE__, 18, 0, 150, 56, 84.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ds.code = c.code;
        ds.variation1 = c.variation1;
        ds.Siz = c.siz;
        // Zero in the rows with a default height: a result that wrongly used the entered height
        // would come out as 0.
        ds.cuHei = c.cuHei;
        WorkOutHeight(1);
        EXPECT_DOUBLE_EQ(ds.Hei, c.hei);
        // Works only if each call starts from the default or cuHei. Scaling the previous Hei would
        // turn 52.52 into 105.04 on the second call.
        WorkOutHeight(1);  // a second time changes nothing
        EXPECT_DOUBLE_EQ(ds.Hei, c.hei);
    }
    // 200 % chosen twice from the menu is 200 %.
    doMenu(1, 250);  // Data Matrix
    // Read after the type is chosen, so it is the height in force for that type. Twice 200 % must
    // give double this value, not four times.
    const double entered = ds.cuHei;
    doMenu(14, kMenuSize);
    doMenu(14, kMenuSize);
    EXPECT_DOUBLE_EQ(ds.Hei, entered * 2);
}

// The default height (mm at 100 %) of every code type, at 150 %; a type
// without one scales the 40 mm entered.
TEST_F(OptionMenus, WorkOutHeightOfEveryCodeType) {
    // Codes that are absent have no default, among them 18, 19, 21, 38 and 40 to 45. They are
    // expected to give 40 * 1.5 = 60, while code 3 gives 22 * 1.5 = 33.
    const std::map<int, double> heights = {
        {0, 26.26}, {1, 26.26}, {2, 26.26},  {3, 22},     {4, 33},  {5, 33},  {6, 33},     {7, 33},
        {8, 33},    {9, 5},     {10, 26.26}, {11, 26.26}, {12, 33}, {13, 15}, {14, 10},    {15, 15},
        {16, 22},   {17, 33},   {20, 15},    {23, 33},    {24, 30}, {25, 12}, {26, 26.26}, {28, 22},
        {29, 33},   {30, 10},   {31, 6},     {32, 33},    {35, 15}, {36, 15}, {37, 15},
    };
    // Covers codes 0 to 45. A new code type has to raise this bound, and needs an entry above if
    // it has a default height.
    for (int code = 0; code < 46; ++code) {
        SCOPED_TRACE(code);
        ds.code = code;
        // Sub-types can have defaults of their own, so the loop keeps to the plain one.
        ds.variation1 = 0;
        ds.Siz = 150;
        ds.cuHei = 40;
        WorkOutHeight(1);
        const auto known = heights.find(code);
        EXPECT_DOUBLE_EQ(ds.Hei, (known != heights.end() ? known->second : 40.0) * 150 / 100);
    }
}

// The glyph step of an 80 um reduction at 10 % (divisor 5) is 16: capped at
// 5, and at 3 for the types with short glyph runs.
TEST_F(OptionMenus, GlyphStepCapOfEveryCodeType) {
    // The codes held to the lower cap of 3. Every other code from 0 to 45 is expected to reach 5.
    const std::set<int> shortRuns = {0, 1, 2, 3, 5, 7, 8, 10, 11, 13, 15};
    ds.tool = 1;
    ds.Siz = 10.0;
    for (int code = 0; code < 46; ++code) {
        SCOPED_TRACE(code);
        ds.code = code;
        // The step is worked out when the item is chosen, from the code set at that moment, so the
        // choice is repeated for each code.
        doMenu(6, kMenuBarWidth);
        EXPECT_EQ(ds.BW, shortRuns.contains(code) ? 3 : 5);
    }
}

TEST_F(OptionMenus, HeightUnitMenu) {
    // Without a default height the height follows the entered 40 mm, so all three units below can
    // be checked against one number.
    doMenu(6, 250);  // PDF417: no default height
    ds.cuHei = 40.0;
    doMenu(1, kMenuHeightUnit);
    // The mode numbers do not follow the item numbers: item 1 (percent) gives 1, item 3 (inches)
    // gives 2 and item 2 (mm) gives 0.
    EXPECT_EQ(ds.hMode, 1);
    EXPECT_EQ(height_.text(), "100");
    EXPECT_EQ(ds.Hei, 40.0);
    doMenu(3, kMenuHeightUnit);
    EXPECT_EQ(ds.hMode, 2);
    // 40 / 25.4 is 1.575, shown with two decimals.
    EXPECT_EQ(height_.text(), "1.57");
    doMenu(2, kMenuHeightUnit);
    EXPECT_EQ(ds.hMode, 0);
    EXPECT_EQ(height_.text(), "40.00");
}

TEST_F(OptionMenus, BarWidthReductionAndGlyphStep) {
    struct Case {
        int line;
        std::int32_t tool, nonDrawn, code;
        std::vector<std::int32_t> steps;  // BW after items 4 .. 8 (40, 50, 80, 20, 60 um) at 100 %
    } cases[] = {
        {__LINE__, 1, 0, 0, {0, 1, 1, 0, 1}},
        {__LINE__, 2, 0, 0, {0, 0, 0, 0, 0}},
        {__LINE__, 2, 1, 0, {0, 1, 1, 0, 1}},
        {__LINE__, 3, 0, 6, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ds.tool = c.tool;
        ds.non_drawn = c.nonDrawn;
        ds.code = c.code;
        ds.Siz = 100.0;
        std::vector<std::int32_t> steps;
        for (int item = 4; item <= 8; ++item) {
            doMenu(item, kMenuBarWidth);
            steps.push_back(ds.BW);
        }
        EXPECT_EQ(steps, c.steps);
        // The last item chosen is 60 um. The field shows it even for the tools whose step stays 0,
        // so the reduction and the step are independent results.
        EXPECT_EQ(reduction_.text(), "60");
    }
    // The caps: 5, and 3 for the types with short glyph runs; items 1 and 2
    // flip the sign and never touch the step.
    ds.tool = 1;
    ds.Siz = 10.0;  // divisor 5
    ds.code = 6;
    doMenu(6, kMenuBarWidth);
    EXPECT_EQ(ds.BW, 5);
    ds.code = 0;
    doMenu(6, kMenuBarWidth);
    EXPECT_EQ(ds.BW, 3);
    // Item 1 makes the reduction negative and item 2 makes it positive. Choosing item 1 again
    // leaves -80, so it sets a sign and does not toggle it.
    doMenu(1, kMenuBarWidth);
    EXPECT_EQ(ds.BWidthRed, -80);
    EXPECT_EQ(reduction_.text(), "-80");
    EXPECT_EQ(ds.BW, 3);
    doMenu(1, kMenuBarWidth);
    EXPECT_EQ(ds.BWidthRed, -80);
    doMenu(2, kMenuBarWidth);
    EXPECT_EQ(ds.BWidthRed, 80);
    // With a divisor of 0 the step must come out as 0 instead of being divided, and the 3 left
    // from before must be overwritten.
    ds.Siz = 1.0;  // divisor 0
    doMenu(7, kMenuBarWidth);
    EXPECT_EQ(ds.BW, 0);
}

TEST_F(OptionMenus, ExportKindMenu) {
    struct Case {
        int item;
        std::int32_t tool, ill, purePost, outToFile;
    } cases[] = {
        {1, 2, 95, 0, 1},     {2, 1, 0, 0, 0},      {12, 1, 0, 0, 1},    {3, 1, 2048, 0, 1},
        {6, 1, 2048, 0, 2},   {9, 2, 95, 1, 1},     {10, 2, 95, 2, 1},   {11, 2, 1115, 0, 1},
        {15, 2, 1115, 0, 1},  {7, 4, 1115, 0, 0},   {18, 5, 1115, 0, 0}, {19, 6, 1115, 0, 0},
        {20, 10, 1115, 0, 1}, {21, 11, 1115, 0, 1}, {5, 0, 1115, 0, 1},  {30, 2, 1115, 0, 1},
    };
    // tool and outToFile are not reset between rows, so each row has to set them itself. ill,
    // purePost and orient are put back each time.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // A row that expects 1115 leaves the dialect alone. The others replace it: items 1, 9 and
        // 10 with 95, items 3 and 6 with 2048, items 2 and 12 with 0.
        ds.ill = 1115;  // the kept dialect
        ds.purePost = 0;
        ds.orient = 90;
        doMenu(c.item, kMenuExportKind);
        EXPECT_EQ(ds.tool, c.tool);
        EXPECT_EQ(ds.ill, c.ill);
        EXPECT_EQ(ds.purePost, c.purePost);
        EXPECT_EQ(ds.outToFile, c.outToFile);
        // Each kind but the one with tool 0 (item 5) turns the design back to 0 degrees.
        EXPECT_EQ(ds.orient, c.tool == 0 ? 90 : 0);
    }
}

TEST_F(OptionMenus, PreferencesToggleWithTheirCheckMarks) {
    doMenu(3, kMenuPreferences);
    EXPECT_EQ(ds.appID, 1);
    EXPECT_TRUE(checked(3));
    doMenu(3, kMenuPreferences);
    EXPECT_FALSE(checked(3));
    doMenu(6, kMenuPreferences);
    EXPECT_EQ(ds.fileTyp, 0);
    EXPECT_TRUE(checked(6));
    doMenu(10, kMenuPreferences);
    EXPECT_TRUE(checked(10));
    // Items 12 and 13 are separate bits of barco, worth 1 and 2. Both on give 3, and switching
    // item 12 off leaves 2 with the mark of item 13 still set.
    doMenu(12, kMenuPreferences);
    doMenu(13, kMenuPreferences);
    EXPECT_EQ(ds.barco, 3);
    EXPECT_TRUE(checked(12));
    doMenu(12, kMenuPreferences);
    EXPECT_EQ(ds.barco, 2);
    EXPECT_FALSE(checked(12));
    EXPECT_TRUE(checked(13));

    doMenu(1, kMenuPreferences);
    EXPECT_EQ(ds.fileDia, 1);
    // With a place already chosen, item 4 clears it first, and a second choice then sets 2. Item 5
    // likewise turns that 2 back to 0 and does not ask for a folder.
    doMenu(4, kMenuPreferences);
    EXPECT_EQ(ds.fileDia, 0);
    doMenu(4, kMenuPreferences);
    EXPECT_EQ(ds.fileDia, 2);
    doMenu(5, kMenuPreferences);
    EXPECT_EQ(ds.fileDia, 0);
}

TEST_F(OptionMenus, AChosenFolderOrNone) {
    // Cancelled: no fixed place, so nothing is ever written to the root folder.
    prompter_.cancel();
    // fileDia is 0 here, so item 5 asks for a folder. Cancelling must leave the mode, the path and
    // the check mark as they were.
    doMenu(5, kMenuPreferences);
    EXPECT_EQ(ds.fileDia, 0);
    EXPECT_EQ(textOf(ds.globFolS), "");
    EXPECT_FALSE(checked(5));

    prompter_.answer("/tmp/barcodes");
    // Mode 3 and the path are set together, so the mode never points to a folder that was not
    // given.
    doMenu(5, kMenuPreferences);
    EXPECT_EQ(ds.fileDia, 3);
    EXPECT_EQ(textOf(ds.globFolS), "/tmp/barcodes");
    EXPECT_TRUE(checked(5));
}

TEST_F(OptionMenus, SaveAsDefaultFromThePreferences) {
    ds.BWidthRed = 25;
    doMenu(2, kMenuPreferences);
    ASSERT_TRUE(fs::exists(settingsFilePath()));
    // Clears the value in memory, so the 25 found afterwards must have come from the settings
    // file.
    ds.BWidthRed = 0;
    EXPECT_TRUE(loadDefaultSettings());
    EXPECT_EQ(ds.BWidthRed, 25);
}

TEST_F(OptionMenus, ColourPresetsAndLibraries) {
    ds.customColour = 1;
    pstrSet(ds.customCol, "Reflex Blue C");
    doMenu(2, kMenuCmykPresets);
    EXPECT_EQ(ds.cyan2, 100);
    EXPECT_EQ(ds.black2, 0);
    EXPECT_EQ(ds.customColour, 1);  // kept, with an empty name
    EXPECT_EQ(pstrView(ds.customCol), "");
    // One preset for the bars gives one request, for box 0.
    EXPECT_EQ(colours_.boxes, std::vector<std::int32_t>{0});
    doMenu(5, kMenuCmykPresets);
    EXPECT_EQ(ds.background, 4);
    EXPECT_EQ(mirror_.tabs, std::vector<std::int32_t>{3});

    // A library item asks for the colour; the answer comes later.
    prompter_.holdSheets(true);
    doMenu(3, kMenuBarColour);
    ASSERT_TRUE(prompter_.sheetUp());
    const auto& asked = prompter_.shown().back();
    EXPECT_EQ(asked.title, "What Colour do you want?");
    // The sheet offers the spot colour's name as a starting text, and the library's words travel
    // separately in more.
    EXPECT_EQ(asked.text, "Reflex Blue");
    EXPECT_EQ(asked.more, (std::vector<std::string>{"PANTONE", "CP"}));
    prompter_.cancel();
    // Delivers the cancelled answer. Until this call the sheet is still up and would run into the
    // steps below.
    prompter_.finishSheet();

    // Clearing the background's spot colour also clears the bars'.
    ds.customColour = ds.customColour2 = 1;
    pstrSet(ds.customCol, "A");
    pstrSet(ds.customCol2, "B");
    doMenu(12, kMenuBackgroundColour);
    EXPECT_EQ(ds.customColour, 0);
    EXPECT_EQ(ds.customColour2, 0);
    EXPECT_EQ(pstrView(ds.customCol), "");
    EXPECT_EQ(pstrView(ds.customCol2), "");
}

TEST_F(OptionMenus, TextAndLineMenus) {
    struct Case {
        int line, menu, item;
        std::int32_t DesignState::*field;
        std::int32_t expected;
    } cases[] = {
        {__LINE__, kMenuTextSize, 9, &DesignState::customTeSize, 127},
        {__LINE__, kMenuTextSize, 10, &DesignState::customTeSize, 127},  // kept
        {__LINE__, kMenuTextJust, 3, &DesignState::TEjust, -1},
        {__LINE__, kMenuTextJust, 4, &DesignState::TEjust, 3},
        {__LINE__, kMenuImportLayout, 5, &DesignState::impoMode, 4},
        {__LINE__, kMenuAlphabet, 3, &DesignState::alpha, 2},
        {__LINE__, kMenuDisplay, 6, &DesignState::showSpecs, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        doMenu(c.item, c.menu);
        EXPECT_EQ(ds.*c.field, c.expected);
    }
    EXPECT_EQ(textSize_.text(), "127");
    // Alphabet item 3 stores 2 in ds.alpha, and the name is shown as the control's title, not as
    // its text.
    EXPECT_EQ(alphabet_.title(), "Hexadecimal");
    doMenu(8, kMenuLineSize);
    EXPECT_EQ(ds.line, 255.0);
    EXPECT_EQ(ds.gline, 255.0);
    ds.gBaseAdjust = 1.5;
    // Item 2 makes the adjustment negative and item 1 positive, whatever the sign was before. The
    // second choice of item 2 would return 1.5 if it merely flipped the sign.
    doMenu(2, kMenuBaseline);
    EXPECT_EQ(ds.gBaseAdjust, -1.5);
    doMenu(2, kMenuBaseline);
    EXPECT_EQ(ds.gBaseAdjust, -1.5);
    doMenu(1, kMenuBaseline);
    EXPECT_EQ(ds.gBaseAdjust, 1.5);
}

TEST_F(OptionMenus, DataLengthAndCutMarks) {
    doMenu(13, 238);  // DUN 16: its own length is shown, not an ITF's
    // Called directly because the length is taken from the code type in ds. DUN 16 keeps code 23
    // and so shows 15, its digits without the check digit.
    SetCodeLen();
    EXPECT_EQ(serialLength_.text(), "15");
    EXPECT_EQ(importLength_.text(), "15");
    doMenu(2, 238);  // EAN-8
    // Seven data digits, the eighth being the check digit. No separate SetCodeLen call is needed
    // here, as choosing the row refreshes both fields.
    EXPECT_EQ(serialLength_.text(), "7");
    EXPECT_EQ(importLength_.text(), "7");
    ds.cutMarks = 1;
    // Turns the cutMarks switch into an inset of 10 or 0, and must be called after each change of
    // the switch.
    copeWithCutMarks();
    EXPECT_EQ(ds.insetAmount, 10);
    ds.cutMarks = 0;
    copeWithCutMarks();
    EXPECT_EQ(ds.insetAmount, 0);
}

}  // namespace
}  // namespace ludmark
