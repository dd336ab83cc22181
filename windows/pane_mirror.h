// The design shown in the main window's panes: the full mirror after settings
// are loaded or a code type's presets applied, the export kind's title, the
// add-on area, the small toggles the menus and panes share, the colour
// pages' fields and hints.  Controls with an item number are reached through
// the field shims; the others through the delegate's MainWin outlet and the
// main window's pane outlets (nothing happens without them).
#pragma once

#include <QColor>
#include <cstdint>
#include <optional>
#include <string>

#include "production/screen_mirror.h"

namespace ludmark::windows {

class MainWindow;

// The windows' mirror, installed while it lives.
class PaneMirror final : public ScreenMirror {
   public:
    PaneMirror();
    ~PaneMirror() override;
    PaneMirror(const PaneMirror&) = delete;
    PaneMirror& operator=(const PaneMirror&) = delete;

    void screenLoadDefaults(std::int64_t mode) override;
    void TESet2DPopup(std::int32_t mode) override;
    void tabSelect(std::int32_t n) override;
};

// The check-box half of the full mirror; flips showDia once (only
// screenLoadDefaults, which flips it back, calls it).
void doCheckBoxes();
// The export pop-up's title, then the unit and toggle titles of the data page.
void SetMainScreenText();
// The title of the export kind of tool, ill, purePost and outToFile.
std::string exportKindTitle(std::int32_t tool, std::int32_t ill, std::int32_t purePost,
                            std::int32_t outToFile);
// The text page's Auto box: ticked exactly while the text size is automatic
// (customTeSize 0).  Everything that can change the size calls it after the
// change (the size field's keys and commits, the menus, the coupon form, the
// full mirror), so the box says what the design holds.
void showAutoTextSize();
// Flips showDia and sets the three show-dialogs boxes (on while showDia is 0).
void doShowDialogs();
// Flips transpar_ent and sets the two transparent boxes (on when 1).
void doTransparent();
// The bearer-bar boxes call it after a change; it does nothing.
void doLineFormat();
// Entry `index` (a signed 16-bit number) of string list `list` as the text,
// pop-up title or button title of control `item`.
void BuildStringItem(std::int32_t item, std::int32_t list, std::int32_t index);
void BuildStringItemPopup(std::int32_t item, std::int32_t list, std::int32_t index);
void BuildStringItemButton(std::int32_t item, std::int32_t list, std::int32_t index);

// The colour pages: the percentages and library-colour name of the bars (0)
// or the background (any other), and the colour well with the verifier hints.
std::int32_t paneSetColourItems(std::int32_t which);
void paneSetColourBox(std::int32_t which);

// The verifier hints: readable exactly when the larger of cyan and black is at
// least 60.  Their text colour: red when too light, else black on a light
// background (brightness at least 125) and white on a dark one.
bool barsReadable(std::int32_t cyan, std::int32_t black);
QColor hintColour(bool readable, std::optional<QColor> background);
// The theme's colour behind the hints: "Background" of "Window", else
// "001:Background Colour".
std::optional<QColor> hintBackground();

}  // namespace ludmark::windows
