// Small helpers the application's windows share.
#pragma once

#include <QString>
#include <functional>
#include <string_view>

class QWidget;

namespace ludmark::windows {

// UTF-8 text as a QString.
QString qs(std::string_view utf8);
// Places the window in the middle of the available area of the screen it
// belongs on (its parent's, or the active window's), whole on it.
void centreOnScreen(QWidget& window);
// Shows the window in front of the others and makes it the active one, as a
// menu item that opens it does: a minimised window is restored first (a
// maximised or full-screen one stays so).
void bringToFront(QWidget& window);
// Escape anywhere in the window does what its Cancel button does, whatever
// control holds the keyboard (a numeric field's key filter never sees it).
void cancelOnEscape(QWidget& window, std::function<void()> cancel);
// The application's palette from the theme in use: what the themed controls
// do not draw themselves (pop-up menus, pop-up lists, scroll bars, tool tips)
// takes the theme's window, text and selection colours; where the theme has
// none, the platform's colours stand.  Called whenever the theme changes.
void applyThemePalette();

// While it lives, the pointer is the busy cursor: around a build, an export
// or a run the user set off, which can take seconds.  Questions asked in
// between show the normal pointer again (QtPrompter).
class BusyCursor {
   public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

   private:
    bool set_ = false;
};

}  // namespace ludmark::windows
