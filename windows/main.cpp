// ludmark-app: the desktop application.  `ludmark` with no arguments starts it.
#include <QApplication>
#include <cstdio>

#include "windows/application.h"

namespace {

constexpr const char* kUsage =
    "usage: ludmark-app [--quit-after-start]\n"
    "  Opens the Ludmark windows (ludmark with no arguments does the same).\n"
    "  --quit-after-start  quit as soon as the windows are on screen (exit 0), or\n"
    "                      after 10 seconds without them (exit 3); a start-up check.\n"
    "Hold Shift, Control, Alt or Meta while it starts to begin from the built-in\n"
    "settings (the saved ones are deleted).\n";

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    ludmark::windows::initialiseApplication(app);

    ludmark::windows::AppOptions options;
    const QStringList args = QApplication::arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--quit-after-start")) {
            options.quitAfterStart = true;
        } else if (args[i] == QLatin1String("--help") || args[i] == QLatin1String("-h")) {
            std::fputs(kUsage, stdout);
            return 0;
        } else {
            std::fprintf(stderr, "ludmark-app: unknown option \"%s\"\n%s", qPrintable(args[i]), kUsage);
            return 2;
        }
    }
    return ludmark::windows::runApplication(options);
}
