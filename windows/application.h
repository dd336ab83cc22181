// The desktop application's start: the Qt application object set up the way
// the program needs it, the window layout, the start-up sequence and the
// event loop.
#pragma once

#include <functional>
#include <span>
#include <string>

class QApplication;
class QWidget;

namespace ludmark::windows {

struct AppOptions {
    // Quit as soon as the windows are on screen (exit 0), or after ten seconds
    // without them (exit 3): a start-up check.  An alert or question that comes
    // up meanwhile is answered as Escape answers it and printed on stderr, so
    // the check always ends.
    bool quitAfterStart = false;
};

// Why the windows cannot open, or "" when they can.  Decided before Qt starts
// (which, without a display, ends the process with a signal): the platform Qt
// would use is the one an argument "-platform NAME" names, else the ones
// QT_QPA_PLATFORM lists (";" between them), else the desktop's; X11 ("xcb")
// needs DISPLAY (or an argument "-display"), Wayland needs WAYLAND_DISPLAY,
// the desktop's either of them; any other platform (offscreen, vnc, ...)
// needs no display.  env reads an environment variable (nullptr: not set).
std::string missingDisplay(std::span<const std::string> args,
                           const std::function<const char*(const char*)>& env);

// Right after the QApplication is made: the names the settings are kept
// under, numbers in the C locale whatever the user's (Qt has just set the
// user's), the application ends when its last window closes, and the entry
// fields route their keys to the core.
void initialiseApplication(QApplication& app);

// Loads the layout, runs start-up, shows the windows and runs the event loop
// until the application quits (which saves the settings).  Returns the exit status.
int runApplication(const AppOptions& options);

// A modal window's texts on one line (title, then message or question), as
// the start-up check prints an alert it answers.
std::string describeModal(const QWidget& window);

}  // namespace ludmark::windows
