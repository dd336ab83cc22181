/*
 * Saves the whole design under a user's name as a record in one folder and shows that folder as a
 * submenu from which a record can be applied again. The folder is the only store: the submenu is
 * rebuilt from it after each save attempt, and a menu item carries no path, only a tag and a
 * title. A choice therefore runs from tag to title to file, so titles, file names and the name
 * cleaning have to agree.
 */
#include "production/custom_codes.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/folders.h"
#include "platform/mac_roman.h"
#include "production/answer_sheet.h"
#include "production/barcode_menu.h"
#include "production/settings_file.h"
#include "render/build_cycle.h"
#include "symbology/core/design_state.h"
#include "symbology/core/label_store.h"

namespace ludmark {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kCustomNameMax = 254;

fs::path customFolder() {
    return platform::supportFolder() / kCustomFolderName;
}

// The submenu hanging under item 15100 of the main menu's barcode-type column.
Menu* customSubmenu() {
    Menu* top = mainMenu().columnMenu(kBarcodeMenuColumn);
    if (!top) return nullptr;
    MenuItem* holder = top->findTag(kCustomHolderTag);
    return holder ? holder->submenu.get() : nullptr;
}

// The title a listed file gets: its record name when that is a clean custom
// name, else the file's own name (so choosing it finds the file).
std::string listedTitle(const fs::path& file) {
    char name[kTextSize] = {};
    GetTheDefault(file.string().c_str(), name, kReadNameOnly, sizeof name);
    const std::string recordName = name;
    const std::optional<std::string> clean = cleanCustomCodeName(recordName);
    // A record name of "a/b" cleans to "a_b", differs from itself and is passed over for the
    // file's name.
    if (!recordName.empty() && clean && *clean == recordName) return recordName;
    return file.filename().string();
}

}  // namespace

// Works byte by byte, so "../a" first becomes ".._a" and then "___a"; bytes of 128 and above pass
// unchanged, which keeps UTF-8 letters whole. A name that is already clean comes back equal, and
// callers compare the two to test a name.
std::optional<std::string> cleanCustomCodeName(std::string_view name) {
    std::string clean;
    for (const char ch : name) {
        const auto b = static_cast<unsigned char>(ch);
        if (b == 0) break;  // the name ends at a NUL
        clean += (ch == '/' || ch == '\\' || b < 32 || b == 127) ? '_' : ch;
    }
    // A leading dot would hide the file (and "." or ".." would name a folder).
    for (char& ch : clean) {
        if (ch != '.') break;
        ch = '_';
    }
    clean.resize(platform::utf8PrefixLength(clean, kCustomNameMax));
    if (clean.empty()) return std::nullopt;
    return clean;
}

std::string customCodePath(std::string_view name) {
    const fs::path folder = customFolder();
    if (!platform::ensureFolder(folder)) return {};
    // The name must be clean here: joining an absolute path would replace the folder instead of
    // extending it.
    return (folder / std::string(name)).string();
}

std::shared_ptr<Menu> CreateCustomMenu() {
    auto menu = std::make_shared<Menu>();
    menu->title = kCustomFolderName;
    MenuItem save;
    save.title = "Save Custom Code";
    save.tag = kSaveCustomCodeTag;
    save.command = true;
    menu->items.push_back(save);
    MenuItem separator;
    separator.separator = true;
    menu->items.push_back(separator);

    const fs::path folder = customFolder();
    platform::ensureFolder(folder);
    std::vector<fs::path> files;
    std::error_code ec;
    // With the error code nothing throws: a folder that cannot be read ends the loop, and the menu
    // keeps its save command and whatever was found.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string fileName = it->path().filename().string();
        if (fileName.empty() || fileName[0] == '.') continue;
        // A separate error code, so that one entry whose type cannot be read does not end the
        // listing.
        std::error_code typeEc;
        if (it->is_directory(typeEc)) continue;
        files.push_back(it->path());
    }
    // Directory order is unspecified, so sorting comes before the cut. Tags follow position, so a
    // newly saved file can shift the tags of those after it.
    std::sort(files.begin(), files.end());
    if (files.size() > kMaxCustomCodes) files.resize(kMaxCustomCodes);
    std::int32_t tag = kFirstCustomCodeTag;
    for (const fs::path& file : files) {
        MenuItem item;
        item.title = listedTitle(file);
        item.tag = tag++;
        item.command = true;
        menu->items.push_back(std::move(item));
    }
    return menu;
}

std::int32_t SaveCustomCode() {
    LibAnswerS("Name this custom code type", "", "", "", 0, 0);
    return 0;
}

std::int32_t GetCustMenuItem(std::int32_t menuId, std::int32_t item, std::int32_t) {
    const Menu* custom = customSubmenu();
    if (!custom) return 0;
    // Menu 151 with item 3 gives 15103, the first custom code; the check below keeps 15101, the
    // save command, from being taken for a record.
    const MenuItem* chosen = custom->findTag(menuId * 100 + item);
    if (!chosen || chosen->tag < kFirstCustomCodeTag) return 0;
    // The title names the file; one that could leave the folder names none.
    const std::optional<std::string> clean = cleanCustomCodeName(chosen->title);
    if (!clean || *clean != chosen->title) return 0;
    const std::string path = (customFolder() / *clean).string();
    char name[kTextSize] = {};
    GetTheDefault(path.c_str(), name, 1, sizeof name);
    return 0;
}

bool saveCustomCodeNamed(std::string_view name) {
    const std::optional<std::string> clean = cleanCustomCodeName(name);
    if (!clean) return false;
    const std::string path = customCodePath(*clean);
    bool written = false;
    if (!path.empty()) {
        SetAsDefault(path.c_str(), clean->c_str(), 0);
        char check[kTextSize] = {};
        // Success is judged by reading the record's name back, not by the write call.
        written = GetTheDefault(path.c_str(), check, kReadNameOnly, sizeof check) == 0 && *clean == check;
    }
    refreshCustomMenu();  // rebuilt from the folder either way
    return written;
}

void refreshCustomMenu() {
    Menu* top = mainMenu().columnMenu(kBarcodeMenuColumn);
    if (!top) return;
    MenuItem* holder = top->findTag(kCustomHolderTag);
    if (!holder) return;
    // This replaces the old submenu, so raw pointers into it must not be kept across the call;
    // notify comes after, when the new one is in place.
    holder->submenu = CreateCustomMenu();
    mainMenu().notify();
}

void DesignAnswerActions::doUpdate() {
    // The qualifier is needed: a bare call would find this member again and recurse without end.
    ludmark::doUpdate();
}

void DesignAnswerActions::saveCustomCode(const std::string&, const std::string& name) {
    // The path is made again from the cleaned name, so it cannot leave "Custom".
    saveCustomCodeNamed(name);
}

void DesignAnswerActions::setItemDataSelItems(std::int32_t group) {
    ludmark::setItemDataSelItems(group);
}

}  // namespace ludmark
