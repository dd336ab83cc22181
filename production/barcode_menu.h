// The barcode-type menu, built from the bundle text resource "barcodemenu":
// lines MENUTITLE "title", id / POPUP "title", id / MENUITEM "title", tag /
// MENUITEMSEPARATOR / POPUPEND / MENUEND, "//" comments, CR LF (or LF) line
// ends.  The item tagged 15100 holds the custom-code submenu, the POPUP
// tagged 23600 the preferences whose check marks SetMenuItemCheck sets.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "production/menu_model.h"

namespace ludmark {

inline constexpr const char* kBarcodeMenuResource = "barcodemenu";
inline constexpr std::int32_t kCustomHolderTag = 15100;
inline constexpr std::int32_t kPreferencesTag = 23600;

// The title item of the menu made from text (its submenu is the whole
// barcode-type menu); nothing when the first line that is not a comment is
// not a MENUTITLE line.
std::optional<MenuItem> parseBarcodeMenu(std::string_view text);
// parseBarcodeMenu of the resource (read into a buffer of 32767 bytes);
// nothing when the resource is missing or yields no title.
std::optional<MenuItem> CreateBarcodeMenu();
// Builds the barcode-type menu and the custom-code submenu, hangs the latter
// under the item tagged 15100 and puts the menu into the bar's column 4
// (adding empty columns before it when the bar has fewer).  False when the
// resource gave no menu (the bar is then unchanged).
bool installBarcodeMenu(MenuBar& bar);

// 0 when text begins with keyword (or equals it), else 1.
std::int32_t strcmpg(std::string_view keyword, std::string_view text);
// The offset of the character before the first LF in text; -1 when text
// holds no LF (or begins with it).
std::int32_t getLineString(std::string_view text);

}  // namespace ludmark
