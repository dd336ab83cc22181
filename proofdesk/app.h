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

// The settings file's locations ($XDG_CONFIG_HOME/proofdesk/proofdesk.conf, keys
// database, applicationDataFolder, hostRoot, resourcesFolder).
LocationSettings readLocationSettings();

// The modal message box of the installer.
void showMessageBox(QWidget* parent, const QString& text);

}  // namespace proofdesk
