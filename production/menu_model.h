// The menus this program builds for itself (the barcode-type menu and its
// custom-code submenu) as a plain tree that the windows show: titles, tags,
// separators, check marks.  A command item's choice is doMenuTag(tag).  The
// main menu bar is a row of such items; the barcode-type menu sits at column
// kBarcodeMenuColumn.  Nothing here knows about a widget toolkit.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ludmark {

struct Menu;

struct MenuItem {
    std::string title;
    std::int32_t tag = 0;  // MenuItemTag: menu id x 100 + item (0: none)
    bool separator = false;
    bool command = false;  // chosen, it calls doMenuTag(tag)
    bool checked = false;
    bool enabled = true;
    std::shared_ptr<Menu> submenu;  // nullptr: no submenu
};

struct Menu {
    std::string title;
    std::vector<MenuItem> items;

    // The first item (direct children only) with this tag; nullptr when none.
    MenuItem* findTag(std::int32_t tag);
    const MenuItem* findTag(std::int32_t tag) const;
};

// The column of the main menu bar that holds the barcode-type menu.
inline constexpr std::size_t kBarcodeMenuColumn = 4;

// The main menu bar: its columns, each an item with a submenu.  `changed`
// (when set) runs after every change made through this program's services,
// so the windows can show the new state.
struct MenuBar {
    std::vector<MenuItem> columns;
    std::function<void()> changed;

    // The submenu of column i; nullptr when there is none.
    Menu* columnMenu(std::size_t i);
    void notify() const {
        if (changed) changed();
    }
};

// The menu bar in use: the one installed (ProductionServices::mainMenu,
// production/services.h), else an empty default.
MenuBar& mainMenu();

// Sets the check mark of the item tagged menuId x 100 + item inside the
// submenu tagged menuId x 100 of the main menu's column.  Nothing happens
// when any step finds nothing.  Returns 0.
std::int32_t SetMenuItemCheck(std::int32_t menuId, std::int32_t item, std::int32_t column,
                              std::int32_t state);

}  // namespace ludmark
