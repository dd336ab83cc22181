// ludmark-app: the desktop application.  `ludmark` with no arguments starts it.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "windows/application.h"

namespace {

constexpr const char* kUsage =
    "usage: ludmark-app [--quit-after-start]\n"
    "  Opens the Ludmark windows (ludmark with no arguments does the same).\n"
    "  --quit-after-start  quit as soon as the windows are on screen (exit 0), or\n"
    "                      after 10 seconds without them (exit 3); a start-up check.\n"
    "                      An alert shown meanwhile, or as it quits, is answered as\n"
    "                      Escape answers it (OK, or Cancel for a question) and\n"
    "                      printed on stderr, saying whether at start or at quit.\n"
    "Hold Shift, Control, Alt or Meta while it starts to begin from the built-in\n"
    "settings (the saved ones are deleted).\n"
    "The windows need a display (DISPLAY or WAYLAND_DISPLAY); without one the\n"
    "program says so and exits with status 2.  ludmark make and ludmark verify\n"
    "need none.\n";

constexpr const char* kHeadless = "ludmark make and ludmark verify work without one (see ludmark --help).";

// While Qt opens its platform: a display that is named but cannot be reached
// (or a platform Qt does not have) ends Qt with a fatal message, then a
// signal.  Said plainly and ended with status 2 instead.
QtMessageHandler qtHandler = nullptr;

// Messages other than fatal ones go on to the handler that was installed before, if qtHandler
// holds one.
void platformStartMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        if (qtHandler) qtHandler(type, context, message);
        return;
    }
    // An empty QT_QPA_PLATFORM counts as unset, so the message then names DISPLAY instead.
    if (const char* platform = std::getenv("QT_QPA_PLATFORM"); platform && *platform) {
        std::fprintf(stderr, "Alert: The windows could not start on the platform \"%s\". %s\n", platform,
                     kHeadless);
    } else {
        const char* display = std::getenv("DISPLAY");
        std::fprintf(stderr, "Alert: The windows could not open the display \"%s\". %s\n",
                     display ? display : "", kHeadless);
    }
    // _Exit runs no exit handlers or destructors and need not flush streams, so the text is
    // flushed first. Ending here also keeps control from going back to Qt, which aborts after a
    // fatal message.
    std::fflush(stderr);
    std::_Exit(2);
}

}  // namespace

int main(int argc, char* argv[]) {
    // With argc at 0 both ends of the range are argv and the list is empty; otherwise the program
    // name is skipped.
    const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
    // Asked before any window exists: help needs no display.
    for (const std::string& w : words)
        if (w == "--help" || w == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
    // Runs before QApplication is constructed, because that is where an unusable display would end
    // the program. An empty result means nothing is missing.
    const std::string missing = ludmark::windows::missingDisplay(
        words, [](const char* name) -> const char* { return std::getenv(name); });
    if (!missing.empty()) {
        std::fprintf(stderr, "Alert: %s %s\n", missing.c_str(), kHeadless);
        return 2;
    }

    // The handler covers the construction of QApplication alone. Putting the old one back straight
    // after keeps a later fatal message from being reported as a display failure with status 2.
    qtHandler = qInstallMessageHandler(platformStartMessages);
    QApplication app(argc, argv);
    qInstallMessageHandler(qtHandler);
    ludmark::windows::initialiseApplication(app);

    ludmark::windows::AppOptions options;
    // Read from Qt rather than from words: the constructor has by now taken out the options Qt
    // handles itself, such as -platform, which would otherwise be refused as unknown.
    const QStringList args = QApplication::arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--quit-after-start")) {
            options.quitAfterStart = true;
        } else {
            std::fprintf(stderr, "ludmark-app: unknown option \"%s\"\n%s", qPrintable(args[i]), kUsage);
            return 2;
        }
    }
    return ludmark::windows::runApplication(options);
}
