/*
 * Builds a plain menu model and keeps a tree of Qt menus matched to it. The presenter's sync runs
 * at construction, whenever model_.changed is called and after an item is chosen; it pairs columns
 * by position, then update either refreshes actions in place or has fill rebuild a menu whose
 * shape differs. built_ records what each QMenu was made from, and must lose its record before
 * that menu is deleted. Choices leave through command_ or direct_, depending on the item.
 */
#include "windows/menus.h"

#include <QAction>
#include <QMenu>
#include <algorithm>
#include <string_view>

#include "windows/window_kit.h"

namespace ludmark::windows {

namespace {

MenuItem item(std::string title, std::int32_t tag) {
    MenuItem it;
    it.title = std::move(title);
    it.tag = tag;
    return it;
}

MenuItem separator() {
    MenuItem it;
    it.separator = true;
    return it;
}

MenuItem column(std::string title, std::vector<MenuItem> items) {
    MenuItem it;
    // Copied, not moved, because the same string is still needed for the submenu's title.
    it.title = title;
    it.submenu = std::make_shared<Menu>();
    it.submenu->title = std::move(title);
    it.submenu->items = std::move(items);
    return it;
}

// '&' marks a mnemonic in a Qt menu title; the model's titles are plain text.
QString menuText(const std::string& title) {
    QString text = qs(title);
    // A title such as "Cut & Paste" becomes "Cut && Paste", which Qt shows with a single
    // ampersand.
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return text;
}

}  // namespace

// The custom entry is skipped in the names and added once at the end. Without other themes it
// stands alone with no separator above it. Theme items share one tag, so they can be told apart
// only by title.
MenuBar mainMenuModel(const std::vector<std::string>& themeNames) {
    std::vector<MenuItem> themes;
    for (const std::string& name : themeNames)
        if (name != kCustomThemeTitle) themes.push_back(item(name, kThemeItemTag));
    if (!themes.empty()) themes.push_back(separator());
    themes.push_back(item(kCustomThemeTitle, kThemeItemTag));

    MenuBar bar;
    // Columns are looked up by position, as with kBarcodeMenuColumn, so their order matters.
    // Barcodes begins with an empty submenu rather than none.
    bar.columns = {
        column("Ludmark", {item("About Ludmark", kAboutTag), separator(), item("Quit Ludmark", kQuitTag)}),
        column("Edit", {item("Cut", kCutTag), item("Copy", kCopyTag), item("Paste", kPasteTag),
                        item("Select All", kSelectAllTag)}),
        column("Verify", {item("Verify a Barcode File...", kVerificationTag)}),
        column("Theme", std::move(themes)),
        column("Barcodes", {}),
        column("Help", {item("Ludmark Help", kHelpWindowTag), item("Ludmark Manual", kManualTag), separator(),
                        item("Support Page", kSupportPageTag), item("Home Page", kHomePageTag), separator(),
                        item("Mail Technical Support", kSupportMailTag), item("Mail Sales", kSalesMailTag)}),
    };
    return bar;
}

namespace {

// Searches depth first and returns the first match in menu order. An item that opens a submenu is
// searched but is never itself the result, even if its tag matches.
MenuItem* findTagBelow(Menu& menu, std::int32_t tag) {
    for (MenuItem& it : menu.items) {
        if (it.separator) continue;
        if (it.tag == tag && !it.submenu) return &it;
        if (it.submenu)
            if (MenuItem* below = findTagBelow(*it.submenu, tag)) return below;
    }
    return nullptr;
}

}  // namespace

// True means the model really changed; a missing column or item, or a mark already as wanted,
// gives false. It does not call bar.changed itself.
bool setItemCheck(MenuBar& bar, std::size_t column, std::int32_t tag, bool checked) {
    Menu* menu = bar.columnMenu(column);
    MenuItem* item = menu ? findTagBelow(*menu, tag) : nullptr;
    if (!item || item->checked == checked) return false;
    item->checked = checked;
    return true;
}

// Accepts only plain items exactly one submenu below the Barcodes column. Items directly in the
// column, in deeper submenus or in the three listed submenus do not count.
bool isCodeTypeItem(const MenuBar& bar, std::int32_t tag) {
    if (bar.columns.size() <= kBarcodeMenuColumn || !bar.columns[kBarcodeMenuColumn].submenu) return false;
    constexpr std::int32_t kNotTypes[] = {15100, 13400, 23600};  // Custom, Display, Preferences
    for (const MenuItem& sub : bar.columns[kBarcodeMenuColumn].submenu->items) {
        if (!sub.submenu ||
            std::find(std::begin(kNotTypes), std::end(kNotTypes), sub.tag) != std::end(kNotTypes))
            continue;
        for (const MenuItem& it : sub.submenu->items)
            if (!it.separator && !it.submenu && it.tag == tag) return true;
    }
    return false;
}

std::string currentThemeTitle(const std::optional<std::string>& savedChoice) {
    constexpr std::string_view kBuiltIn = "res://";
    if (!savedChoice || savedChoice->empty()) return "Dark";
    if (savedChoice->starts_with(kBuiltIn)) return savedChoice->substr(kBuiltIn.size());
    return kCustomThemeTitle;
}

MenuPresenter::MenuPresenter(MenuBar& model, CommandAction command, DirectAction direct)
    : model_(model), command_(std::move(command)), direct_(std::move(direct)), top_(new QMenu) {
    top_->setTitle(QStringLiteral("Menu"));
    // The model is held by reference and has one changed callback, so it must outlive the
    // presenter and can serve only one at a time.
    model_.changed = [this] { sync(); };
    sync();
}

MenuPresenter::~MenuPresenter() {
    // Cleared first, so a later change to the model cannot call into a destroyed presenter.
    model_.changed = nullptr;
    delete top_.data();
}

QMenu* MenuPresenter::columnMenu(std::size_t i) const {
    return i < columns_.size() ? columns_[i].data() : nullptr;
}

QAction* MenuPresenter::actionForTag(std::int32_t tag) const {
    for (const auto& [menu, built] : built_)
        for (const Entry& e : built.entries)
            if (!e.separator && !e.submenu && e.action && e.action->data().toInt() == tag) return e.action;
    return nullptr;
}

void MenuPresenter::setShortcut(std::int32_t tag, const QKeySequence& keys) {
    // Kept even when no action has this tag yet, so that applyState can set the keys on one built
    // later.
    shortcuts_[tag] = keys;
    if (QAction* action = actionForTag(tag)) {
        action->setShortcut(keys);
        // Application-wide, so the keys work without the menu being open or its window being
        // active.
        action->setShortcutContext(Qt::ApplicationShortcut);
    }
}

void MenuPresenter::sync() {
    if (!top_) return;
    // Must come first: it makes columns_ as long as the model's list, which lets one index serve
    // both below.
    syncColumns();
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        QMenu* menu = columns_[i];
        const MenuItem& col = model_.columns[i];
        menu->setTitle(menuText(col.title));
        menu->menuAction()->setEnabled(col.enabled);
        if (col.submenu)
            update(menu, *col.submenu);
        else
            empty(menu);
    }
}

// Surplus menus come off the end. If a middle column leaves the model, the menus after it are
// retitled and refilled rather than moved.
void MenuPresenter::syncColumns() {
    const std::size_t wanted = model_.columns.size();
    while (columns_.size() > wanted) {
        QMenu* gone = columns_.back();
        columns_.pop_back();
        top_->removeAction(gone->menuAction());
        forget(gone);
        // Deleted later because sync can be running from an action inside this very menu.
        gone->deleteLater();
    }
    while (columns_.size() < wanted) {
        auto* menu = new QMenu(top_);
        top_->addMenu(menu);
        columns_.emplace_back(menu);
    }
}

// Compares the source menu, the item count, the separators and the submenu pointers. Ticks and
// enabled flags are left out, since applyState renews them without a rebuild.
bool MenuPresenter::sameShape(const Built& built, const Menu& source) const {
    if (built.source != &source || built.entries.size() != source.items.size()) return false;
    for (std::size_t i = 0; i < source.items.size(); ++i) {
        const MenuItem& it = source.items[i];
        const Entry& e = built.entries[i];
        if (e.separator != it.separator || e.source != it.submenu.get()) return false;
    }
    return true;
}

void MenuPresenter::update(QMenu* menu, const Menu& source) {
    const auto found = built_.find(menu);
    if (found == built_.end() || !sameShape(found->second, source)) {
        fill(menu, source);
        return;
    }
    // A copy, because the recursive update may call fill, which changes built_ while this loop is
    // still running.
    const std::vector<Entry> entries = found->second.entries;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const MenuItem& it = source.items[i];
        if (it.separator) continue;
        applyState(entries[i].action, it);
        // The submenu can be dereferenced: sameShape has matched its pointer with the one recorded
        // when the entry was built.
        if (entries[i].submenu) update(entries[i].submenu, *it.submenu);
    }
}

void MenuPresenter::fill(QMenu* menu, const Menu& source) {
    empty(menu);
    // Collected locally and stored at the end, since filling a submenu adds its own record to
    // built_ in the meantime.
    Built built;
    built.source = &source;
    for (const MenuItem& it : source.items) {
        Entry e;
        if (it.separator) {
            e.action = menu->addSeparator();
            e.separator = true;
        } else if (it.submenu) {
            auto* sub = new QMenu(menuText(it.title), menu);
            menu->addMenu(sub);
            fill(sub, *it.submenu);
            e.action = sub->menuAction();
            e.submenu = sub;
            e.source = it.submenu.get();
            applyState(e.action, it);
        } else {
            QAction* action = menu->addAction(menuText(it.title));
            // The lambda keeps its own copy: the model's item may be gone when it runs.
            QObject::connect(action, &QAction::triggered, this, [this, it] {
                // Commands are sent by tag and then reported to commandDone_ if it is set; other
                // items are handed over whole.
                if (it.command) {
                    command_(it.tag);
                    if (commandDone_) commandDone_(it);
                } else
                    direct_(it);
                sync();  // a toggled check mark goes back to what the model says
            });
            e.action = action;
            applyState(action, it);
        }
        built.entries.push_back(e);
    }
    built_[menu] = std::move(built);
}

void MenuPresenter::empty(QMenu* menu) {
    const auto found = built_.find(menu);
    if (found != built_.end()) {
        for (const Entry& e : found->second.entries)
            if (e.submenu) {
                forget(e.submenu);
                e.submenu->deleteLater();
            }
        built_.erase(found);
    }
    // Later, not now: the action being chosen may be the one that set this off.
    for (QAction* action : menu->actions()) {
        // actions() returns a separate list, so removing from the menu does not disturb the loop.
        menu->removeAction(action);
        // A submenu's action belongs to the submenu and goes with it, so only actions owned by
        // this menu are deleted here.
        if (action->parent() == menu) action->deleteLater();
    }
}

// Drops records, not widgets; the caller deletes the top menu and its child menus go with it. The
// entries are copied and the record erased before recursing, so no iterator is held while built_
// changes.
void MenuPresenter::forget(QMenu* menu) {
    const auto found = built_.find(menu);
    if (found == built_.end()) return;
    const std::vector<Entry> entries = found->second.entries;
    built_.erase(found);
    for (const Entry& e : entries)
        if (e.submenu) forget(e.submenu);
}

void MenuPresenter::applyState(QAction* action, const MenuItem& item) {
    action->setText(menuText(item.title));
    action->setData(item.tag);
    action->setEnabled(item.enabled);
    // Only a ticked item is checkable, so clicking an unticked one cannot put a tick beside it.
    action->setCheckable(item.checked);
    action->setChecked(item.checked);
    // Puts remembered keys back after a rebuild, on plain items only.
    if (const auto key = shortcuts_.find(item.tag); key != shortcuts_.end() && !item.submenu) {
        action->setShortcut(key->second);
        action->setShortcutContext(Qt::ApplicationShortcut);
    }
}

}  // namespace ludmark::windows
