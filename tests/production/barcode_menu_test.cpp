// The barcode-type menu: its text format, the shipped menu (every item a
// command that builds its code type), check marks, and the custom code types.
#include "production/barcode_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "dispatch/dispatcher.h"
#include "platform/prompter.h"
#include "production/custom_codes.h"
#include "production/menu_dispatch.h"
#include "production/menu_model.h"
#include "production/script_names.h"
#include "production/settings_file.h"
#include "shell/text_buffer.h"
#include "symbology/core/catalogue.h"
#include "symbology/core/design_state.h"
#include "symbology/core/glyph_string.h"
#include "tests/support/design_fixture.h"
#include "tests/support/service_helpers.h"
#include "tests/support/test_symbol.h"

namespace ludmark {
namespace {

namespace fs = std::filesystem;

// Every command item of a menu and its submenus, in order.
void collect(const Menu& menu, std::vector<const MenuItem*>& out) {
    for (const MenuItem& item : menu.items) {
        if (item.command) out.push_back(&item);
        if (item.submenu) collect(*item.submenu, out);
    }
}

std::string crlf(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\r\n";
    return out;
}

TEST(BarcodeMenuText, LinesAndFields) {
    struct Case {
        int line;
        std::string text;
        bool made;
        std::string title;
        std::int32_t tag;
        std::vector<std::pair<std::string, std::int32_t>> top;  // top-level items: title, tag
    } cases[] = {
        {__LINE__, crlf({"MENUTITLE \"Types\", 5"}), true, "Types", 5, {}},
        {__LINE__, crlf({"MENUTITLE \"Types\" 5"}), true, "Type", 5, {}},  // no comma: one character less
        {__LINE__,
         crlf({"// comment", "MENUTITLE \"T\", 1", "MENUITEM \"EAN-13\", 23801"}),
         true,
         "T",
         1,
         {{"EAN-13", 23801}}},
        {__LINE__,
         crlf({"MENUTITLE \"T\", 1", "MENUITEM \"EAN-13\",23801"}),
         true,
         "T",
         1,
         {{"EAN-13", 3801}}},
        {__LINE__, crlf({"MENUITEM \"EAN-13\", 23801", "MENUTITLE \"T\", 1"}), false, "", 0, {}},
        {__LINE__, crlf({"", "x", "MENUTITLE \"T\", 1"}), true, "T", 1, {}},  // short lines are passed over
        {__LINE__, crlf({"MENUTITLE \"T\", 1", "MENUEND", "MENUITEM \"Late\", 23801"}), true, "T", 1, {}},
        {__LINE__,
         crlf({"MENUTITLE \"T\", 1", "MENUITEM \"No comma\" 23801", "MENUITEM \"A\", 23802"}),
         true,
         "T",
         1,
         {{"A", 23802}}},
        {__LINE__,
         crlf({"MENUTITLE \"T\", 1", "", "\t", "MENUITEM \"A\", 23802", "NOTHING \"B\", 3"}),
         true,
         "T",
         1,
         {{"A", 23802}}},
        // LF line ends read the same way; the last line needs no line end.
        {__LINE__,
         "MENUTITLE \"T\", 1\nMENUITEM \"A\", 23802\nMENUITEM \"B\", 23803",
         true,
         "T",
         1,
         {{"A", 23802}, {"B", 23803}}},
        // A stray POPUPEND before any POPUP: the items that follow are dropped.
        {__LINE__, crlf({"MENUTITLE \"T\", 1", "POPUPEND", "MENUITEM \"Lost\", 23801"}), true, "T", 1, {}},
        {__LINE__,
         crlf({"MENUTITLE \"T\", 1", "MENUITEM \"A\", 23801", "MENUITEMSEPARATOR"}),
         true,
         "T",
         1,
         {{"A", 23801}, {"", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::optional<MenuItem> menu = parseBarcodeMenu(c.text);
        ASSERT_EQ(menu.has_value(), c.made);
        if (!menu) continue;
        EXPECT_EQ(menu->title, c.title);
        EXPECT_EQ(menu->tag, c.tag);
        ASSERT_TRUE(menu->submenu);
        std::vector<std::pair<std::string, std::int32_t>> top;
        for (const MenuItem& item : menu->submenu->items) top.emplace_back(item.title, item.tag);
        EXPECT_EQ(top, c.top);
    }
}

TEST(BarcodeMenuText, PopupsHaveOneLevel) {
    const std::string text =
        crlf({"MENUTITLE \"T\", 1", "POPUP \"One\", 23800", "MENUITEM \"A\", 23801", "POPUP \"Two\", 23900",
              "MENUITEM \"B\", 23901", "POPUPEND", "MENUITEM \"C\", 23902", "POPUPEND",
              "MENUITEM \"D\", 23903", "POPUPEND", "MENUITEM \"E\", 23904"});
    const auto menu = parseBarcodeMenu(text);
    ASSERT_TRUE(menu);
    const Menu& top = *menu->submenu;
    // Both POPUPs sit at the top; a POPUPEND does not return to the outer one.
    ASSERT_EQ(top.items.size(), 3u);
    EXPECT_EQ(top.items[0].title, "One");
    EXPECT_EQ(top.items[1].title, "Two");
    EXPECT_EQ(top.items[2].title, "D");
    ASSERT_EQ(top.items[0].submenu->items.size(), 1u);
    ASSERT_EQ(top.items[1].submenu->items.size(), 3u);  // B, C, and E after a stray POPUPEND
    EXPECT_EQ(top.items[1].submenu->items[1].title, "C");
    EXPECT_EQ(top.items[1].submenu->items[2].title, "E");
    EXPECT_FALSE(top.items[0].command);
    EXPECT_TRUE(top.items[2].command);

    EXPECT_EQ(strcmpg("POPUP ", "POPUP \"x\""), 0);
    EXPECT_EQ(strcmpg("POPUP ", "POPUPEND"), 1);
    EXPECT_EQ(getLineString("ab\r\ncd"), 2);
    EXPECT_EQ(getLineString("abc"), -1);
}

// Data each code type builds from; the key is the design doMenu leaves
// (variation1 or nCheck -1: any value not listed).
struct Example {
    int code, variation1, nCheck;
    const char* data;
};
const Example kExamples[] = {
    {0, 6, -1, "12345"},      // Halfords: the item code behind "5015025"
    {0, 12, -1, "12345678"},  // Peacocks: the code behind "4850"
    {0, -1, -1, "501234567890"},
    {1, 2, -1, "979060102303"},
    {1, 3, -1, "978030640615"},
    {1, 5, -1, "978030640615"},
    {1, -1, -1, "030640615"},
    {2, -1, -1, "0317847"},
    {3, 1, -1, "12345"},
    {3, -1, -1, "9638507"},
    // ITF: the data and a check digit come to an even count.
    {4, 6, -1, "01234567890123"},
    {4, 9, -1, "01234567890123"},
    {4, 7, -1, "1234567890"},
    {4, 8, -1, "1234567890"},
    {4, 16, -1, "12345678"},
    {4, -1, 1, "12345678901234"},
    {4, -1, -1, "1234567890123"},
    {5, 7, -1, "1234567890"},
    {5, -1, -1, "HELLO123"},
    {6, 2, -1, "123456"},
    {6, 3, -1, "A12345678"},
    {6, 4, -1, "PZN-1234567"},
    {6, 6, -1, "1234567890123"},
    {6, 7, -1, "1234567"},
    {6, 8, -1, "123456789"},
    {6, 9, -1, "A12345BCDEF"},
    {6, 12, -1, "123456"},
    {6, 13, -1, "123456"},
    {6, 14, -1, "PZN-12345678"},
    {6, -1, -1, "ABC123"},
    {7, 10, -1, "1234567890123"},
    {7, 11, -1, "1234567890123"},
    {7, 12, -1, "12345678901234567"},
    {7, -1, -1, "(01)09501101020917(10)AB12"},
    {8, 0, 0, "123456"},
    {8, 2, -1, "123456"},
    {8, 3, -1, "123456"},
    {8, -1, -1, "A123456B"},
    {9, -1, -1, "1234567"},
    {10, 3, -1, "0123456789"},  // NDC: ten digits
    {10, 4, -1, "0123456789"},
    {10, 5, -1, "0123456789"},
    {10, 6, -1, "0123456789"},
    {10, -1, -1, "01234567890"},
    {11, 1, -1, "0123456"},       // the UPC-E form typed, expanded by the build
    {11, -1, -1, "01234500006"},  // compresses to UPC-E 0123456
    {12, -1, -1, "1234"},
    {13, -1, -1, "1234567890123456789"},
    {14, -1, -1, "12345"},
    {15, -1, -1, "1234567890"},
    {16, -1, -1, "1234567"},
    {17, -1, -1, "1234567"},
    {19, -1, -1, "123-45"},
    {20, -1, -1, "12345"},
    {21, -1, -1, "123456"},
    {23, -1, -1, "123456789012345"},
    {24, -1, -1, "123456789012345"},
    {25, -1, -1, "501234567890"},
    {26, -1, -1, "501234567890"},
    {28, -1, -1, "CODE93"},
    {30, -1, -1, "SN34RD1A"},
    {31, -1, -1, "12345"},
    {32, -1, -1, "A"},
    {35, -1, -1, "123456"},
    {36, -1, -1, "123456"},
    {37, -1, -1, "0950110153000"},
    // DataBar Expanded takes an element string, its first AI too.
    {37, 5, -1, "(01)09501101530003"},
    {37, 6, -1, "(01)09501101530003"},
    {38, 2, -1, "(01)09501101020917"},  // GS1 data starts with its first AI
    {38, -1, -1, "LUDMARK42"},
    {40, 1, -1, "(01)09501101020917"},
    {40, -1, -1, "https://example.org"},
    {41, -1, -1, "LUDMARK42"},
    {42, -1, -1, "LUDMARK42"},
    {43, 1, -1, "(01)09501101020917"},
    {43, 2, -1, "25"},
    {43, -1, -1, "LUDMARK42"},
    {44, -1, -1, "LUDMARK42"},
    {45, -1, -1, "12345"},
};

const Example* exampleFor(int code, int variation1, int nCheck) {
    const Example* best = nullptr;
    int bestScore = -1;
    for (const Example& e : kExamples) {
        if (e.code != code) continue;
        if (e.variation1 != -1 && e.variation1 != variation1) continue;
        if (e.nCheck != -1 && e.nCheck != nCheck) continue;
        const int score = (e.variation1 != -1 ? 2 : 0) + (e.nCheck != -1 ? 1 : 0);
        if (score > bestScore) best = &e, bestScore = score;
    }
    return best;
}

class ShippedMenu : public test::PromptedDesignFixture {
   protected:
    void SetUp() override {
        PromptedDesignFixture::SetUp();
        useMenu_.emplace(test::servicesWith(&Services::mainMenu, &bar_));
    }
    void TearDown() override {
        useMenu_.reset();
        PromptedDesignFixture::TearDown();
    }
    MenuBar bar_;
    std::optional<ScopedServices> useMenu_;
};

TEST_F(ShippedMenu, EveryItemIsACommandThatBuildsItsCodeType) {
    const std::optional<MenuItem> menu = CreateBarcodeMenu();
    ASSERT_TRUE(menu);
    ASSERT_TRUE(menu->submenu);
    ASSERT_NE(menu->submenu->findTag(kCustomHolderTag), nullptr);
    const MenuItem* prefs = menu->submenu->findTag(kPreferencesTag);
    ASSERT_NE(prefs, nullptr);
    ASSERT_TRUE(prefs->submenu);

    std::vector<const MenuItem*> items;
    collect(*menu->submenu, items);
    std::set<std::int32_t> tags;
    std::set<std::pair<int, int>> types;
    for (const MenuItem* item : items) {
        SCOPED_TRACE(item->title + " " + std::to_string(item->tag));
        EXPECT_TRUE(tags.insert(item->tag).second) << "listed twice";
        EXPECT_TRUE(menuTagHasCommand(item->tag));
        const std::int32_t menuId = item->tag / 100;
        const auto symbology = symbologyMenuIds();
        if (std::find(symbology.begin(), symbology.end(), menuId) == symbology.end()) continue;

        resetDesignStateToStartValues();
        ResetBarcodeDefaults();
        doMenuTag(item->tag);
        types.insert({ds.code, ds.variation1});
        if (ds.code == 37 && ds.variation1 == 7) continue;  // the coupon form composes its data
        const Example* example = exampleFor(ds.code, ds.variation1, ds.nCheck);
        ASSERT_NE(example, nullptr) << "no example for code " << ds.code;
        copyText(ds.chMainCode, example->data);
        copyText(ds.chMainCode2, example->data);
        ds.len1 = ds.len11 = static_cast<std::int64_t>(std::strlen(example->data));
        ds.chAddCode[0] = 0;
        ds.len2 = 0;
        const std::size_t shown = messages().size();
        ds.BW = 0;
        EXPECT_EQ(LUDmark(), 0) << "code " << ds.code << "/" << ds.variation1 << " "
                                << (messages().size() > shown ? messages().back() : "");
        EXPECT_GT(gSymbol.cu_len, 0);
    }
    EXPECT_GE(types.size(), 140u);  // every distinct code type and variant of the menus
}

// A family submenu's tag is a whole menu id x 100: a title holding a comma
// would end there and take the rest of the line as its tag.
TEST_F(ShippedMenu, EveryFamilyIsWhole) {
    const std::optional<MenuItem> menu = CreateBarcodeMenu();
    ASSERT_TRUE(menu);
    for (const MenuItem& family : menu->submenu->items) {
        if (!family.submenu) continue;
        SCOPED_TRACE(family.title);
        EXPECT_GE(family.tag, 100);
        EXPECT_EQ(family.tag % 100, 0);
    }
}

TEST_F(ShippedMenu, InstallsIntoColumnFourWithCheckMarks) {
    ASSERT_TRUE(installBarcodeMenu(bar_));
    ASSERT_EQ(bar_.columns.size(), 5u);
    Menu* top = bar_.columnMenu(kBarcodeMenuColumn);
    ASSERT_NE(top, nullptr);
    const MenuItem* custom = top->findTag(kCustomHolderTag);
    ASSERT_NE(custom, nullptr);
    ASSERT_TRUE(custom->submenu);
    EXPECT_EQ(custom->submenu->items.front().tag, kSaveCustomCodeTag);

    int changes = 0;
    bar_.changed = [&] { ++changes; };
    EXPECT_EQ(SetMenuItemCheck(236, 3, 4, 1), 0);
    const MenuItem* appId = top->findTag(kPreferencesTag)->submenu->findTag(23603);
    ASSERT_NE(appId, nullptr);
    EXPECT_TRUE(appId->checked);
    SetMenuItemCheck(236, 3, 4, 0);
    EXPECT_FALSE(appId->checked);
    EXPECT_EQ(changes, 2);
    // Steps that find nothing do nothing.
    SetMenuItemCheck(236, 77, 4, 1);
    SetMenuItemCheck(237, 1, 4, 1);
    SetMenuItemCheck(236, 3, 9, 1);
    EXPECT_EQ(changes, 2);
}

class CustomCodes : public ShippedMenu {
   protected:
    void SetUp() override {
        ShippedMenu::SetUp();
        ASSERT_TRUE(installBarcodeMenu(bar_));
    }
    const Menu& custom() { return *bar_.columnMenu(kBarcodeMenuColumn)->findTag(kCustomHolderTag)->submenu; }
    std::vector<std::string> listed() {
        std::vector<std::string> out;
        for (const MenuItem& item : custom().items)
            if (item.tag >= kFirstCustomCodeTag) out.push_back(item.title);
        return out;
    }
    fs::path folder() const { return dataHome() / "com.Tidewell-Group.ludmark" / "Custom"; }
};

TEST_F(CustomCodes, SavedThroughTheQuestionAndChosenFromTheMenu) {
    DesignAnswerActions actions;
    {
        ScopedServices use(test::servicesWith(&Services::answerActions, &actions));
        doMenu(1, 239);  // Code 39
        ds.BWidthRed = 30;
        prompter_.answer("Shelf Labels");
        doMenu(1, 151);  // Save Custom Code
    }
    ASSERT_EQ(listed(), std::vector<std::string>{"Shelf Labels"});
    EXPECT_TRUE(fs::exists(folder() / "Shelf Labels"));

    doMenu(1, 238);
    EXPECT_EQ(ds.code, 0);
    ds.smallFirstChar = 1;
    doMenu(3, 151);  // the first custom type (tag 15103)
    EXPECT_EQ(ds.code, 6);
    EXPECT_EQ(ds.BWidthRed, 30);
    EXPECT_EQ(ds.smallFirstChar, 0);
    EXPECT_EQ(textOf(ds.TeF), "Shelf Labels");
}

TEST_F(CustomCodes, NamesStayInTheFolder) {
    struct Case {
        const char* typed;
        const char* file;  // nullptr: refused
    } cases[] = {
        {"a/b", "a_b"}, {"../../escape", "___.._escape"}, {".hidden", "_hidden"},
        {"..", "__"},   {"tab\there", "tab_here"},        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const bool saved = saveCustomCodeNamed(c.typed);
        EXPECT_EQ(saved, c.file != nullptr);
        if (c.file) {
            EXPECT_TRUE(fs::is_regular_file(folder() / c.file));
        }
    }
    // Nothing outside "Custom" but the settings folder's own files.
    for (const auto& e : fs::recursive_directory_iterator(dataHome())) {
        if (e.is_regular_file()) {
            EXPECT_EQ(e.path().parent_path(), folder()) << e.path();
        }
    }
    EXPECT_EQ(std::string(cleanCustomCodeName(std::string(300, 'x'))->size() <= 254 ? "ok" : "long"), "ok");
    EXPECT_EQ(*cleanCustomCodeName(std::string("nul\0after", 9)), "nul");
}

TEST_F(CustomCodes, ListingRules) {
    saveCustomCodeNamed("Beta");
    saveCustomCodeNamed("Alpha");
    saveCustomCodeNamed("Beta");  // replaced, listed once
    EXPECT_EQ(listed(), (std::vector<std::string>{"Alpha", "Beta"}));

    // A file renamed outside the program is listed under its record name.
    fs::rename(folder() / "Alpha", folder() / "Renamed");
    // A record whose name could leave the folder is listed under its file name.
    std::ofstream(folder() / "Odd") << settingsText(recordFromDesign("../x", "", ""));
    std::ofstream(folder() / ".dot") << settingsText(recordFromDesign("Dot", "", ""));
    refreshCustomMenu();
    EXPECT_EQ(listed(), (std::vector<std::string>{"Beta", "Odd", "Alpha"}));

    // Choosing the renamed one looks for a file of its record name: nothing changes.
    GetCodeText();
    ds.code = 6;
    GetCustMenuItem(151, 5, 0);
    EXPECT_EQ(ds.code, 6);

    // At most 97 types: tag 15200 would be another menu.
    for (int i = 0; i < 110; ++i) std::ofstream(folder() / ("T" + std::to_string(1000 + i))) << "";
    refreshCustomMenu();
    EXPECT_EQ(listed().size(), 97u);
    EXPECT_EQ(custom().items.back().tag, 15199);
}

}  // namespace
}  // namespace ludmark

namespace ludmark {
namespace {

// What tells one code type from another to the user: the code, its variant,
// the shoe label's form and whether a check character is added.
struct TypeKey {
    std::int32_t code, variation1, variation, nCheck;
    auto operator<=>(const TypeKey&) const = default;
};
TypeKey typeNow() {
    return {ds.code, ds.variation1, ds.variation, ds.nCheck};
}
std::string describe(const TypeKey& k) {
    return "code " + std::to_string(k.code) + " variant " + std::to_string(k.variation1) + " form " +
           std::to_string(k.variation) + " nCheck " + std::to_string(k.nCheck);
}

// The command line's names that are the same code type as a menu item with a
// check-digit choice the options page makes: they stay command-line only.
const std::set<std::string> kCommandLineOnly = {
    "CIP13",           // the menu's CIP13 with the check character the options page sets
    "ITF6 NoCheck",    // ITF-6 with the check digit off, as the options page sets it
    "CIPDatamaxtrix",  // CIP13 Data Matrix with its check character, as the options page sets it
};

TEST_F(ShippedMenu, EveryTypeOfTheCatalogueAndTheCommandLineIsOnTheMenu) {
    const std::optional<MenuItem> menu = CreateBarcodeMenu();
    ASSERT_TRUE(menu);
    std::vector<const MenuItem*> items;
    collect(*menu->submenu, items);
    std::map<TypeKey, std::string> onMenu;
    for (const MenuItem* item : items) {
        resetDesignStateToStartValues();
        ResetBarcodeDefaults();
        doMenuTag(item->tag);
        onMenu.emplace(typeNow(), item->title);
    }
    // Every row of the menu commands' tables (the catalogue's types as chosen).
    for (const std::int32_t tag : symbologyMenuTags()) {
        resetDesignStateToStartValues();
        ResetBarcodeDefaults();
        doMenuTag(tag);
        EXPECT_TRUE(onMenu.contains(typeNow()))
            << "tag " << tag << " (" << describe(typeNow()) << ", " << ds.TeF << ") has no menu item";
    }
    // Every name of the command line's --type.
    for (const ScriptCodeType& row : scriptCodeTypes()) {
        const std::string name = row.names[0];
        resetDesignStateToStartValues();
        ResetBarcodeDefaults();
        parseCodeType(name);
        if (kCommandLineOnly.contains(name)) {
            EXPECT_FALSE(onMenu.contains(typeNow()))
                << name << " is on the menu: no longer command-line only";
            continue;
        }
        EXPECT_TRUE(onMenu.contains(typeNow()))
            << "\"" << name << "\" (" << describe(typeNow()) << ") has no menu item";
    }
    // The types the issue named, by their titles.
    for (const char* title : {"Code 128 No Check", "Code 39 SS", "Code 39 SS No Check", "UPC-A Old Style",
                              "UPC-E 8 Digit", "Plessey Grouped Text", "Telepen Numeric B (15)"}) {
        EXPECT_TRUE(std::any_of(items.begin(), items.end(), [&](const MenuItem* i) {
            return i->title == title;
        })) << title;
    }
}

}  // namespace
}  // namespace ludmark
