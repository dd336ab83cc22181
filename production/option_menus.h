// The option, unit, colour and export menus that doMenu routes away from the
// symbology menus, and the three services the main window calls directly:
// WorkOutHeight, SetCodeLen and copeWithCutMarks.  Each handler writes the
// design, mirrors it into the window's fields, stores it into the label item
// and, for most, rebuilds the preview.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace ludmark {

// Menu ids of this file.
inline constexpr std::int32_t kMenuAlphabet = 132;
inline constexpr std::int32_t kMenuExportKind = 133;
inline constexpr std::int32_t kMenuDisplay = 134;
inline constexpr std::int32_t kMenuTextJust = 135;
inline constexpr std::int32_t kMenuImportLayout = 137;
inline constexpr std::int32_t kMenuBarWidth = 140;
inline constexpr std::int32_t kMenuLineSize = 147;
inline constexpr std::int32_t kMenuTextSize = 148;
inline constexpr std::int32_t kMenuBaseline = 154;
inline constexpr std::int32_t kMenuBackgroundColour = 234;
inline constexpr std::int32_t kMenuBarColour = 235;
inline constexpr std::int32_t kMenuPreferences = 236;
inline constexpr std::int32_t kMenuCmykPresets = 237;
inline constexpr std::int32_t kMenuSize = 251;
inline constexpr std::int32_t kMenuHeightUnit = 252;

// A height in millimetres to the thousandth: what a height worked out from a
// size, a percentage or inches is kept as, the very number the height field
// shows of it (three decimals) and the settings file keeps.
double heightToThousandths(double millimetres);
// The height field's text (255004) for the design's height: millimetres with
// two decimals, three when the height has thousandths; inches (hMode 2) with two.
std::string heightFieldText();
// The width field's text (255003): the size in percent, or the length (the
// whole millimetres it is kept as) in millimetres or inches, with two decimals.
std::string widthFieldText();

// Sets Hei to the current type's default bar height times Siz / 100 (a type
// without a default scales the height as entered, cuHei), to the thousandth;
// with quiet 0 also shows it in field 255004, stores and rebuilds.  Returns 0.
std::int32_t WorkOutHeight(std::int32_t quiet);
// WorkOutHeight for a size just changed from fromSize to Siz: a type without
// a default height keeps its height in proportion to the size and height the
// user saw before the size began to change, so a size typed key by key
// scales the height once, never from the height of a half-typed number.
std::int32_t WorkOutHeightForSize(double fromSize, std::int32_t quiet);
// Shows the current type's data length in the fields 255013 and 255026.
void SetCodeLen();
// insetAmount 10 with cut marks, else 0.  Returns 0.
std::int32_t copeWithCutMarks();
// The spot-colour library menus: 234 background, 235 bars.
void colourMenu(std::int32_t item, std::int32_t menuId);
void doTextJustMenu(std::int32_t item);
void doLineSizeMenu(std::int32_t item);
void doTextSizeMenu(std::int32_t item);

// Runs item of one of the menus of this file.  False for a menu id that is
// not one of them.
bool doOptionMenu(std::int32_t item, std::int32_t menuId);
// True when item of menuId does something (the barcode-type menu checks its tags).
bool optionMenuItemActs(std::int32_t item, std::int32_t menuId);
// The option menus' ids.
std::span<const std::int32_t> optionMenuIds();

}  // namespace ludmark
