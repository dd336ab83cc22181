// App: proofdesk's application object. It makes the window, starts it on the list
// of stored results, and keeps the window's background in step with the system's
// light or dark appearance.
#pragma once

#include <QPointer>
#include <memory>

#include "proofdesk/paths.h"
#include "proofdesk/window1.h"

namespace proofdesk {

class App {
   public:
    App(const Appearance& appearance, Locations locations, MessageSink showMessage);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // The window accessor: the open window, or a new one (made, shown, opened)
    // when none is open.
    Window1& window1();
    bool hasWindow() const { return !window_.isNull(); }

    // The application's Open event: shows the list of stored results.
    void Open();
    // The system switched between light and dark.
    void AppearanceChanged();

   private:
    class Watcher;
    const Appearance& appearance_;
    Locations locations_;
    MessageSink showMessage_;
    QPointer<Window1> window_;
    std::unique_ptr<Watcher> watcher_;
};

struct SettingsRead {
    LocationSettings settings;
    // Why the file was not read, for the user; empty when it was, or when there is none.
    std::string problem;
};

// The locations in the settings file (settingsFile(): keys database,
// applicationDataFolder, hostRoot, resourcesFolder).  Only a regular file is
// opened: a pipe there would hold the start for ever, and a folder or a device
// holds no settings.  Anything else is left as it is, the defaults hold, and
// problem says so.
SettingsRead readLocationSettings();

// The modal message box of the installer.
void showMessageBox(QWidget* parent, const QString& text);

}  // namespace proofdesk
