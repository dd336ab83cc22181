// Small helpers the application's windows share.
#pragma once

#include <QString>
#include <string_view>

class QWidget;

namespace ludmark::windows {

// UTF-8 text as a QString.
QString qs(std::string_view utf8);
// Places the window in the middle of its screen's available area.
void centreOnScreen(QWidget& window);
// The application's palette from the theme in use: what the themed controls
// do not draw themselves (pop-up menus, pop-up lists, scroll bars, tool tips)
// takes the theme's window, text and selection colours; where the theme has
// none, the platform's colours stand.  Called whenever the theme changes.
void applyThemePalette();

}  // namespace ludmark::windows
