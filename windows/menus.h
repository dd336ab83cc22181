// The main menu on screen: Qt menus built from the menu-bar model
// (production/menu_model.h), kept in line with it whenever it changes (check
// marks, a rebuilt Custom submenu).  The palette window has no menu bar of its
// own: the top menu holds the columns in their order, as submenus, and the
// side title bar's menu button and a right click show it.  The column menus
// are made once and refilled, so the barcode-type menu (column 4) is one object
// for the menu and the code-type pop-up alike.
#pragma once

#include <QKeySequence>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "production/menu_model.h"

class QAction;

namespace ludmark::windows {

// The tags of the application's own menu items.  Menu 100's tags are those of
// the delegate's MenuAction; the rest of 100xx are ours, never doMenu's.
enum AppMenuTag : std::int32_t {
    kManualTag = 10001,
    kHelpWindowTag = 10002,
    kSupportPageTag = 10004,
    kHomePageTag = 10005,
    kSupportMailTag = 10010,
    kSalesMailTag = 10011,
    kAboutTag = 10090,
    kQuitTag = 10091,
    kCutTag = 10092,
    kCopyTag = 10093,
    kPasteTag = 10094,
    kSelectAllTag = 10095,
    kThemeItemTag = 10099,  // every item of the Theme menu: its title says which
    kVerificationTag = 16301,
};

// The preferences' export destinations (ds.fileDia 1, 2 and 3).
enum DestinationTag : std::int32_t {
    kBarcodesFolderTag = 23601,
    kDefaultBarcodeTag = 23604,
    kChosenFolderTag = 23605,
};

inline constexpr const char* kCustomThemeTitle = "Custom";
inline constexpr std::size_t kThemeMenuColumn = 3;

// The main menu's columns before the barcode-type menu is installed: the
// application, Edit, Verify, Theme (the built-in themes by name, then
// "Custom"), an empty "Barcodes" column 4, and Help.  Their items are not
// menu commands: choosing one calls the delegate.
MenuBar mainMenuModel(const std::vector<std::string>& themeNames);

// Sets the check mark of the first item tagged `tag` anywhere under column
// `column`; true when it changed.  Tells no one: the caller notifies.
bool setItemCheck(MenuBar& bar, std::size_t column, std::int32_t tag, bool checked);

// True when `tag` is an item of a code-type submenu of the barcode-type menu
// (not of Custom, Display or Preferences).
bool isCodeTypeItem(const MenuBar& bar, std::int32_t tag);

// The Theme menu's title of the saved theme choice: "res://Name" is Name, a
// file is "Custom", nothing saved is the default, "Dark".
std::string currentThemeTitle(const std::optional<std::string>& savedChoice);

// A MenuItemTag split as doMenu takes it: item = tag % 100, menu id = tag /
// 100, both truncating toward zero.
struct MenuSplit {
    std::int32_t item;
    std::int32_t menuId;
    bool operator==(const MenuSplit&) const = default;
};
constexpr MenuSplit splitMenuTag(std::int32_t tag) {
    return {tag % 100, tag / 100};
}

class MenuPresenter final : public QObject {
   public:
    // command: a menu command's tag (doMenu's items); direct: any other item.
    using CommandAction = std::function<void(std::int32_t tag)>;
    using DirectAction = std::function<void(const MenuItem& item)>;

    // Shows model (not owned; it must outlive this) and follows its changes.
    MenuPresenter(MenuBar& model, CommandAction command, DirectAction direct);
    ~MenuPresenter() override;
    MenuPresenter(const MenuPresenter&) = delete;
    MenuPresenter& operator=(const MenuPresenter&) = delete;

    // The menu of all columns, in order.
    QMenu* topMenu() const { return top_; }
    // The menu of column i (nullptr past the last); column 4 is the barcode-type menu.
    QMenu* columnMenu(std::size_t i) const;
    QMenu* barcodeMenu() const { return columnMenu(kBarcodeMenuColumn); }
    // The action of the first item with this tag anywhere in the menus; nullptr when none.
    QAction* actionForTag(std::int32_t tag) const;
    // The key that chooses the item with this tag, from any window of the application.
    void setShortcut(std::int32_t tag, const QKeySequence& keys);
    // Called with a menu command's item once its command has run.
    void setCommandDone(std::function<void(const MenuItem& item)> done) { commandDone_ = std::move(done); }

    // Brings the Qt menus in line with the model: titles, check marks and
    // enabled states in place; a menu whose items changed is filled again.
    void sync();

   private:
    struct Entry {
        QAction* action = nullptr;
        QMenu* submenu = nullptr;
        const Menu* source = nullptr;  // the model submenu it shows
        bool separator = false;
    };
    struct Built {
        const Menu* source = nullptr;
        std::vector<Entry> entries;
    };

    void syncColumns();
    void update(QMenu* menu, const Menu& source);
    void fill(QMenu* menu, const Menu& source);
    void empty(QMenu* menu);
    void forget(QMenu* menu);
    void applyState(QAction* action, const MenuItem& item);
    bool sameShape(const Built& built, const Menu& source) const;

    MenuBar& model_;
    CommandAction command_;
    DirectAction direct_;
    std::function<void(const MenuItem&)> commandDone_;
    QPointer<QMenu> top_;
    std::vector<QPointer<QMenu>> columns_;
    std::map<QMenu*, Built> built_;
    std::map<std::int32_t, QKeySequence> shortcuts_;
};

}  // namespace ludmark::windows
