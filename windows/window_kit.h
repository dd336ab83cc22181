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

}  // namespace ludmark::windows
