// The main menu on screen: tags reach the dispatcher split as it takes them,
// column 4 is the one barcode-type menu, check marks and the Custom submenu
// follow the model, and the application's own items do what they name.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <utility>

#include "production/custom_codes.h"
#include "production/menu_model.h"
#include "tests/windows/windows_fixture.h"
#include "theme/theme_manager.h"

namespace ludmark::windows::test {
namespace {

using Calls = std::vector<std::pair<std::int32_t, std::int32_t>>;  // (item, menu id)

// Every test runs the real menus against a recorder: the handler set here replaces dispatching
// with an append to calls_, so a test triggers actions and then compares the (item, menu id) pairs
// in the order they came.
class Menus : public WindowsFixture {
   protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        // The recorder goes in before awakeFromNib, so a dispatch made during start-up would be
        // recorded too. Tests that never clear calls_ therefore also require a start-up that
        // dispatches nothing.
        delegate().setMenuHandler(
            [this](std::int32_t item, std::int32_t menuId) { calls_.emplace_back(item, menuId); });
        StartUpSteps steps;
        delegate().awakeFromNib(steps);
    }

    // The first action titled `title` in menu or below it.
    static QAction* find(QMenu* menu, const QString& title) {
        // This ends the recursion: menu() is null for an action without a submenu, and that null
        // is passed straight down.
        if (!menu) return nullptr;
        for (QAction* a : menu->actions()) {
            if (a->text() == title) return a;
            // The search is depth first, so a match inside this submenu wins over a later sibling
            // with the same title.
            if (QAction* below = find(a->menu(), title)) return below;
        }
        return nullptr;
    }

    // GoogleTest builds a new fixture object for each test, so this starts empty and then grows
    // until a test clears it.
    Calls calls_;
};

TEST_F(Menus, TagsReachTheDispatcherSplit) {
    struct Case {
        std::int32_t tag;
        std::int32_t item, menuId;
    };
    // A tag is menu id * 100 + item: 15103 / 100 gives menu 151 and 15103 % 100 gives item 3,
    // while 99 stays below 100 and so has menu id 0.
    const Case cases[] = {
        {15101, 1, 151}, {15103, 3, 151}, {15100, 0, 151},    {23802, 2, 238},
        {99, 99, 0},     {0, 0, 0},       {-15101, -1, -151},  // truncating toward zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        calls_.clear();
        delegate().barcodeDoMenu(c.tag);
        ProcessMenu(c.tag);  // the pop-ups' road
        // Both calls must record the same pair, hence two equal entries per case.
        EXPECT_EQ(calls_, (Calls{{c.item, c.menuId}, {c.item, c.menuId}}));
    }
}

TEST_F(Menus, ChosenItemsCallTheDispatcher) {
    MenuPresenter& menus = delegate().menus();
    QAction* save = menus.actionForTag(15101);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->text(), QStringLiteral("Save Custom Code"));
    save->trigger();
    QAction* ean8 = find(menus.barcodeMenu(), QStringLiteral("EAN-8"));
    ASSERT_NE(ean8, nullptr);
    ean8->trigger();
    EXPECT_EQ(calls_, (Calls{{1, 151}, {2, 238}}));
}

TEST_F(Menus, ColumnFourIsTheOneBarcodeMenu) {
    MenuPresenter& menus = delegate().menus();
    const QList<QAction*> columns = menus.topMenu()->actions();
    // This must be an ASSERT, since columns[4] is read below and a shorter list would be indexed
    // past its end.
    ASSERT_GE(columns.size(), 6);
    QMenu* barcodes = menus.barcodeMenu();
    EXPECT_EQ(columns[4]->menu(), barcodes);
    EXPECT_EQ(barcodes->title(), QStringLiteral("Barcodes"));
    // The Custom submenu hangs under the item tagged 15100.
    QAction* holder = nullptr;
    for (QAction* a : barcodes->actions())
        if (a->data().toInt() == 15100) holder = a;
    ASSERT_NE(holder, nullptr);
    ASSERT_NE(holder->menu(), nullptr);
    EXPECT_EQ(holder->menu()->actions().front()->text(), QStringLiteral("Save Custom Code"));
    // The main window's menu button shows the same menus.
    EXPECT_EQ(layout().mainWindow().mainMenu(), menus.topMenu());

    QStringList titles;
    for (QAction* a : columns) titles << a->text();
    EXPECT_EQ(titles, (QStringList{"Ludmark", "Edit", "Verify", "Theme", "Barcodes", "Help"}));
}

TEST_F(Menus, CheckMarksFollowTheModel) {
    QAction* folder = delegate().menus().actionForTag(23601);
    ASSERT_NE(folder, nullptr);
    // Menu 236 and item 1 address the action tagged 23601, and the last argument turns the mark on
    // or off.
    SetMenuItemCheck(236, 1, 4, 1);
    EXPECT_TRUE(folder->isChecked());
    // A toggled action goes back to what the model says.
    folder->trigger();
    // Triggering a checkable action flips its own mark, and the recording handler changes nothing
    // in the model, so the mark must be back on. Looking the action up by tag again holds even if
    // a refresh replaced the QAction.
    EXPECT_TRUE(delegate().menus().actionForTag(23601)->isChecked());
    SetMenuItemCheck(236, 1, 4, 0);
    EXPECT_FALSE(delegate().menus().actionForTag(23601)->isChecked());
}

TEST_F(Menus, SavedCustomCodeAppearsInTheMenu) {
    // The pointer is taken before the save so that it can be compared with the menu afterwards.
    QMenu* barcodes = delegate().menus().barcodeMenu();
    ASSERT_TRUE(saveCustomCodeNamed("Pallet label"));
    EXPECT_EQ(delegate().menus().barcodeMenu(), barcodes) << "the column menu is refilled, never replaced";
    QAction* saved = delegate().menus().actionForTag(15103);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->text(), QStringLiteral("Pallet label"));
    // Only the trigger below may count, so anything recorded up to here is dropped.
    calls_.clear();
    saved->trigger();
    EXPECT_EQ(calls_, (Calls{{3, 151}}));
}

TEST_F(Menus, ApplicationItems) {
    MenuPresenter& menus = delegate().menus();
    menus.actionForTag(kQuitTag)->trigger();
    EXPECT_EQ(terminated_, 1);
    menus.actionForTag(kAboutTag)->trigger();
    EXPECT_TRUE(layout().splashWindow().isVisible());
    EXPECT_EQ(menus.actionForTag(kQuitTag)->shortcut(), QKeySequence(QKeySequence::Quit));

    QAction* light = find(menus.columnMenu(kThemeMenuColumn), QStringLiteral("Light"));
    ASSERT_NE(light, nullptr);
    light->trigger();
    EXPECT_EQ(ThemeManager::sharedManager().savedChoice(), std::optional<std::string>("res://Light"));
    // Nothing cleared calls_ in this test, so this covers Quit, About and Light together.
    EXPECT_TRUE(calls_.empty()) << "the application's own items never reach the dispatcher";
}

}  // namespace
}  // namespace ludmark::windows::test
