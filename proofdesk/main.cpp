// proofdesk: lists the verification results that the host plug-ins store, shows
// one in full, and installs the plug-ins into their host applications.
#include <QApplication>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <string>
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
    "resourcesFolder).\n"
    "The windows need a display (DISPLAY or WAYLAND_DISPLAY); without one proofdesk says so\n"
    "and exits with status 2.\n";

// Exit status when the windows cannot open for want of a display.
constexpr int kNoDisplay = 2;

bool setInEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// Whether the toolkit has a way to show windows: a display server named in
// the environment, or a platform chosen by -platform or QT_QPA_PLATFORM
// (offscreen, for one).
bool displayNamed(int argc, char* argv[]) {
    if (setInEnvironment("DISPLAY") || setInEnvironment("WAYLAND_DISPLAY") ||
        setInEnvironment("QT_QPA_PLATFORM"))
        return true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-platform" || arg == "--platform" || arg.starts_with("-platform=") ||
            arg.starts_with("--platform="))
            return true;
    }
    return false;
}

void tellNoDisplay(const char* why) {
    std::fprintf(stderr, "proofdesk: the windows need a display, and %s.\n%s", why, kUsage);
}

// While the application connects to its display, a failure is the toolkit's
// fatal error (it would abort): told in our words, with a plain exit status.
// Other messages go on to the toolkit's own handler.
QtMessageHandler toolkitHandler = nullptr;
void startupMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        const std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
        const std::string why = display.empty() ? std::string("none could be opened")
                                                : "the display \"" + display + "\" could not be opened";
        tellNoDisplay(why.c_str());
        std::fflush(stderr);
        std::_Exit(kNoDisplay);
    }
    if (toolkitHandler) toolkitHandler(type, context, text);
}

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
    if (!displayNamed(argc, argv)) {
        tellNoDisplay("none is named (DISPLAY and WAYLAND_DISPLAY are not set)");
        return kNoDisplay;
    }
    toolkitHandler = qInstallMessageHandler(startupMessage);
    QApplication qapp(argc, argv);
    qInstallMessageHandler(toolkitHandler);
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

    const proofdesk::SettingsRead settings = proofdesk::readLocationSettings();
    const proofdesk::Locations locations =
        proofdesk::resolveLocations(settings.settings, QApplication::applicationDirPath().toStdString());
    proofdesk::SystemAppearance appearance;
    proofdesk::App app(appearance, locations, proofdesk::showMessageBox);
    app.Open();
    // A settings file that could not be read is told once: on the terminal,
    // and over the window once it is up (not in a start-up check, which no
    // one is there to answer).
    if (!settings.problem.empty()) {
        std::fprintf(stderr, "proofdesk: %s\n", settings.problem.c_str());
        if (!quitAfterStart) {
            QTimer::singleShot(0, &qapp, [&app, &settings] {
                proofdesk::showMessageBox(&app.window1(), QString::fromStdString(settings.problem));
            });
        }
    }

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
