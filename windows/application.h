// The desktop application's start: the Qt application object set up the way
// the program needs it, the window layout, the start-up sequence and the
// event loop.
#pragma once

class QApplication;

namespace ludmark::windows {

struct AppOptions {
    // Quit as soon as the windows are on screen (exit 0), or after ten seconds
    // without them (exit 3): a start-up check.
    bool quitAfterStart = false;
};

// Right after the QApplication is made: the names the settings are kept
// under, numbers in the C locale whatever the user's (Qt has just set the
// user's), the application ends when its last window closes, and the entry
// fields route their keys to the core.
void initialiseApplication(QApplication& app);

// Loads the layout, runs start-up, shows the windows and runs the event loop
// until the application quits (which saves the settings).  Returns the exit status.
int runApplication(const AppOptions& options);

}  // namespace ludmark::windows
