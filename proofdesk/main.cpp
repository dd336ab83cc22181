// proofdesk: lists the verification results that the host plug-ins store, shows
// one in full, and installs the plug-ins into their host applications.
#include <QApplication>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <string_view>

#include "proofdesk/app.h"
#include "proofdesk/appearance.h"

namespace {

constexpr const char* kUsage =
    "usage: proofdesk [--quit-after-start]\n"
    "  Opens the verification-results window.\n"
    "  --quit-after-start  quit as soon as the window is on screen (exit 0), or\n"
    "                      after 10 seconds without it (exit 3); a start-up check.\n"
    "Environment: PROOFDESK_DB (results database), PROOFDESK_APPDATA, PROOFDESK_HOST_ROOT,\n"
    "PROOFDESK_RESOURCES (installer folders); the same as settings in\n"
    "$XDG_CONFIG_HOME/proofdesk/proofdesk.conf (database, applicationDataFolder, hostRoot,\n"
    "resourcesFolder).\n";

}  // namespace

int main(int argc, char* argv[]) {
    // Help needs no display: told before the application connects to one.
    // Other options wait for the toolkit, which takes its own (-platform,
    // --style, ...) out of the list first.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("proofdesk"));
    QApplication::setOrganizationName(QStringLiteral("proofdesk"));

    bool quitAfterStart = false;
    const QStringList args = QApplication::arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--quit-after-start")) {
            quitAfterStart = true;
        } else {
            std::fprintf(stderr, "proofdesk: unknown option \"%s\"\n%s", qPrintable(args[i]), kUsage);
            return 2;
        }
    }

    const proofdesk::Locations locations = proofdesk::resolveLocations(
        proofdesk::readLocationSettings(), QApplication::applicationDirPath().toStdString());
    proofdesk::SystemAppearance appearance;
    proofdesk::App app(appearance, locations, proofdesk::showMessageBox);
    app.Open();

    QTimer startCheck;
    int waited = 0;
    if (quitAfterStart) {
        QObject::connect(&startCheck, &QTimer::timeout, [&] {
            QWindow* handle = app.hasWindow() ? app.window1().windowHandle() : nullptr;
            if (handle && handle->isExposed()) {
                QApplication::exit(0);
            } else if (++waited >= 200) {
                std::fputs("proofdesk: the window did not appear\n", stderr);
                QApplication::exit(3);
            }
        });
        startCheck.start(50);
    }
    return QApplication::exec();
}
