#include "windows/application.h"

#include <QApplication>
#include <QTimer>
#include <QWindow>
#include <clocale>
#include <cstdio>

#include "windows/entry_keys.h"
#include "windows/window_layout.h"

namespace ludmark::windows {

namespace {

bool onScreen(QWidget& window) {
    const QWindow* handle = window.windowHandle();
    return window.isVisible() && handle && handle->isExposed();
}

}  // namespace

void initialiseApplication(QApplication& app) {
    QApplication::setApplicationName(QStringLiteral("ludmark"));
    QApplication::setOrganizationName(QStringLiteral("Tidewell-Group"));
    QApplication::setApplicationDisplayName(QStringLiteral("Ludmark"));
    // Qt set the user's locale for everything; numbers in files never follow it.
    std::setlocale(LC_NUMERIC, "C");
    app.setQuitOnLastWindowClosed(true);
    installCoreFieldRouter();  // the entry fields' keys go to the core
}

int runApplication(const AppOptions& options) {
    WindowLayout layout;
    AppDelegate& delegate = layout.delegate();
    StartUpSteps steps;
    delegate.awakeFromNib(steps);
    layout.showWindows();
    delegate.applicationDidFinishLaunching(steps);
    layout.showSplash();

    QTimer startCheck;
    int waited = 0;
    if (options.quitAfterStart) {
        QObject::connect(&startCheck, &QTimer::timeout, [&] {
            const bool helpDue = delegate.WebWin() && delegate.WebWin()->isVisible();
            if (onScreen(layout.mainWindow()) && (!helpDue || onScreen(layout.helpWindow()))) {
                QApplication::exit(0);
            } else if (++waited >= 200) {
                std::fputs("ludmark-app: the windows did not appear\n", stderr);
                QApplication::exit(3);
            }
        });
        startCheck.start(50);
    }
    return QApplication::exec();
}

}  // namespace ludmark::windows
