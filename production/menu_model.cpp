/*
 * Finds menu items by tag in the program's own menu tree and sets their check marks. A lookup goes
 * from the bar's column to a submenu and then to an item; only when the item is found is the mark
 * written and notify called.
 */
#include "production/menu_model.h"

#include "production/services.h"

namespace ludmark {

namespace {
MenuBar headlessBar;
}  // namespace

MenuItem* Menu::findTag(std::int32_t tag) {
    for (MenuItem& item : items)
        if (!item.separator && item.tag == tag) return &item;
    return nullptr;
}

const MenuItem* Menu::findTag(std::int32_t tag) const {
    for (const MenuItem& item : items)
        if (!item.separator && item.tag == tag) return &item;
    return nullptr;
}

Menu* MenuBar::columnMenu(std::size_t i) {
    return i < columns.size() ? columns[i].submenu.get() : nullptr;
}

MenuBar& mainMenu() {
    MenuBar* installed = productionServices().mainMenu;
    return installed ? *installed : headlessBar;
}

std::int32_t SetMenuItemCheck(std::int32_t menuId, std::int32_t item, std::int32_t column,
                              std::int32_t state) {
    if (column < 0) return 0;
    MenuBar& bar = mainMenu();
    Menu* top = bar.columnMenu(static_cast<std::size_t>(column));
    if (!top) return 0;
    // For menu 236, item 3, the holder is tag 23600 in the column and the target is 23603 one
    // level down; findTag does not descend by itself.
    MenuItem* holder = top->findTag(menuId * 100);
    if (!holder || !holder->submenu) return 0;
    MenuItem* target = holder->submenu->findTag(menuId * 100 + item);
    if (!target) return 0;
    target->checked = state != 0;
    bar.notify();
    return 0;
}

}  // namespace ludmark
