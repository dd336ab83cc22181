// The menu command dispatcher: every menu command and every pop-up choice of
// the main window ends in doMenu(item, menu id), which routes it by menu id.
// The symbology menus (238..246, 248..250, 253, 254) choose a code type and
// variant with their presets from the tables in menu_dispatch.cpp; the
// option, unit, colour and export menus are in option_menus.h.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace ludmark {

// Applies item of menu menuId to the design.  Always returns 0; problems are
// shown through Message.
std::int32_t doMenu(std::int32_t item, std::int32_t menuId);
// The same for a MenuItemTag (menu id x 100 + item).
std::int32_t doMenuTag(std::int32_t tag);
// True when the last doMenu was cancelled by the user and changed nothing: a
// coupon type chosen whose form was closed without a code.
bool menuCommandCancelled();

// True when doMenu gives menuId item `item` a meaning (a row of a symbology
// table, or an item an option menu acts on); the barcode-type menu may only
// carry such tags.
bool menuTagHasCommand(std::int32_t tag);
// The symbology menu ids.
std::span<const std::int32_t> symbologyMenuIds();
// Every tag (menu id x 100 + item) a symbology table gives a code type, in
// table order.
std::vector<std::int32_t> symbologyMenuTags();

}  // namespace ludmark
