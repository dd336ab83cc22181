#include "production/barcode_menu.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/mac_roman.h"
#include "production/custom_codes.h"
#include "shell/text_buffer.h"
#include "shell/utilities.h"

namespace ludmark {

namespace {

constexpr std::size_t kTitleMax = 254;
constexpr std::int32_t kNumberMax = 999999999;

std::string cutTitle(std::string_view title) {
    return std::string(title.substr(0, platform::utf8PrefixLength(title, kTitleMax)));
}

// Decimal digits after leading blanks; reading stops at the first non-digit.
std::int32_t readNumber(std::string_view text, std::size_t at) {
    while (at < text.size() && text[at] == ' ') ++at;
    std::int32_t v = 0;
    for (; at < text.size() && isDigit(text[at]); ++at) v = v < kNumberMax ? v * 10 + (text[at] - '0') : v;
    return v;
}

// MENUTITLE "title", id: the title ends three characters before the first
// blank after the opening quote (the closing quote and the comma), the id
// follows that blank.
bool parseTitleLine(std::string_view line, std::string& title, std::int32_t& id) {
    const auto quote = line.find('"');
    if (quote == std::string_view::npos) return false;
    const auto blank = line.find(' ', quote + 1);
    if (blank == std::string_view::npos) return false;
    const std::size_t first = quote + 1;
    const std::size_t last = blank >= first + 2 ? blank - 2 : first;  // one past the title
    title = cutTitle(line.substr(first, last - first));
    id = readNumber(line, blank + 1);
    return true;
}

// POPUP / MENUITEM "title", tag: the title ends two characters before the
// first comma after the opening quote; the number starts two characters
// after the comma.  False when there is no such comma.
bool parseItemLine(std::string_view line, std::string& title, std::int32_t& tag) {
    const auto quote = line.find('"');
    if (quote == std::string_view::npos) return false;
    const auto comma = line.find(',', quote + 1);
    if (comma == std::string_view::npos) return false;
    const std::size_t first = quote + 1;
    const std::size_t last = comma >= first + 1 ? comma - 1 : first;
    title = cutTitle(line.substr(first, last - first));
    tag = readNumber(line, comma + 2);
    return true;
}

MenuItem commandItem(std::string title, std::int32_t tag) {
    MenuItem item;
    item.title = std::move(title);
    item.tag = tag;
    item.command = true;
    return item;
}

MenuItem separatorItem() {
    MenuItem item;
    item.separator = true;
    return item;
}

}  // namespace

std::int32_t strcmpg(std::string_view keyword, std::string_view text) {
    return text.substr(0, keyword.size()) == keyword ? 0 : 1;
}

std::int32_t getLineString(std::string_view text) {
    const auto lf = text.find('\n');
    if (lf == std::string_view::npos) return -1;
    return static_cast<std::int32_t>(lf) - 1;
}

std::optional<MenuItem> parseBarcodeMenu(std::string_view text) {
    std::optional<MenuItem> titleItem;
    std::shared_ptr<Menu> top;
    std::shared_ptr<Menu> current;  // the submenu of the last POPUP
    int depth = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::string_view rest = text.substr(pos);
        const auto lf = rest.find('\n');
        std::string_view line;
        if (lf == std::string_view::npos) {
            line = rest;  // the last line, without a line end
            pos = text.size();
        } else {
            pos += lf + 1;
            // Fewer than two characters before the character that precedes
            // the LF (the CR of a CR LF end): the line is passed over.
            if (lf <= 2) continue;
            line = rest.substr(0, lf);
        }
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.size() < 2 || strcmpg("//", line) == 0) continue;

        if (!titleItem) {
            std::string title;
            std::int32_t id = 0;
            if (strcmpg("MENUTITLE ", line) != 0 || !parseTitleLine(line, title, id)) return std::nullopt;
            top = std::make_shared<Menu>();
            top->title = title;
            titleItem = MenuItem{};
            titleItem->title = std::move(title);
            titleItem->tag = id;
            titleItem->submenu = top;
            continue;
        }
        std::string title;
        std::int32_t tag = 0;
        if (strcmpg("POPUP ", line) == 0) {
            if (!parseItemLine(line, title, tag)) continue;
            ++depth;
            current = std::make_shared<Menu>();
            current->title = title;
            MenuItem holder;
            holder.title = std::move(title);
            holder.tag = tag;
            holder.submenu = current;
            top->items.push_back(std::move(holder));
        } else if (strcmpg("MENUITEM ", line) == 0 || strcmpg("MENUITEMSEPARATOR", line) == 0) {
            MenuItem item;
            if (strcmpg("MENUITEM ", line) == 0) {
                if (!parseItemLine(line, title, tag)) continue;
                item = commandItem(std::move(title), tag);
            } else {
                item = separatorItem();
            }
            // Inside a POPUP (depth not 0) into its submenu, dropped when none
            // was made yet; at the top level into the top menu.
            if (depth == 0)
                top->items.push_back(std::move(item));
            else if (current)
                current->items.push_back(std::move(item));
        } else if (strcmpg("POPUPEND", line) == 0) {
            --depth;
        } else if (strcmpg("MENUEND", line) == 0) {
            break;
        }
    }
    return titleItem;
}

std::optional<MenuItem> CreateBarcodeMenu() {
    std::vector<char> buffer(kResourceFileSize, '\0');
    GetResourceFile(kBarcodeMenuResource, buffer.data(), buffer.size());
    return parseBarcodeMenu(textOf(buffer));
}

bool installBarcodeMenu(MenuBar& bar) {
    std::optional<MenuItem> menu = CreateBarcodeMenu();
    if (!menu) return false;
    if (MenuItem* holder = menu->submenu->findTag(kCustomHolderTag)) holder->submenu = CreateCustomMenu();
    if (bar.columns.size() <= kBarcodeMenuColumn) bar.columns.resize(kBarcodeMenuColumn + 1);
    bar.columns[kBarcodeMenuColumn] = std::move(*menu);
    bar.notify();
    return true;
}

}  // namespace ludmark
