#include "windows/application.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <clocale>
#include <cstdio>
#include <memory>

#include "theme/message_windows.h"
#include "windows/entry_keys.h"
#include "windows/window_layout.h"

namespace ludmark::windows {

namespace {

bool onScreen(QWidget& window) {
    const QWindow* handle = window.windowHandle();
    return window.isVisible() && handle && handle->isExposed();
}

bool isSet(const char* value) {
    return value && *value;
}

// The start-up check of --quit-after-start.  It runs from before the first
// window is made: an alert raised while the windows are made (a theme or a
// settings file that cannot be read) runs a modal loop of its own, in which
// only a timer started earlier still ticks.  It goes on ticking while the
// application quits, where saving the design can raise an alert too; each
// alert is printed with the moment it was raised.
class StartCheck {
   public:
    StartCheck() {
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        timer_.start(kTickMs);
        // Made before the windows, so told before they save anything at quit.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, &timer_, [this] { quitting_ = true; });
    }
    void watch(WindowLayout& layout, AppDelegate& delegate) {
        layout_ = &layout;
        delegate_ = &delegate;
    }

   private:
    static constexpr int kTickMs = 50;
    static constexpr int kTicksWithoutWindows = 200;  // ten seconds

    void tick() {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // Answered as Escape answers it: OK for a message, Cancel for a
            // question; nothing is changed on the user's behalf.
            std::fprintf(stderr, "ludmark-app: answered at %s: %s\n", quitting_ ? "quit" : "start",
                         describeModal(*modal).c_str());
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
            return;
        }
        if (quitting_) return;  // the quit is under way
        if (layout_) {
            const bool helpDue = delegate_->WebWin() && delegate_->WebWin()->isVisible();
            if (onScreen(layout_->mainWindow()) && (!helpDue || onScreen(layout_->helpWindow()))) {
                QApplication::exit(0);
                return;
            }
        }
        if (++waited_ >= kTicksWithoutWindows) {
            std::fputs("ludmark-app: the windows did not appear\n", stderr);
            QApplication::exit(3);
        }
    }

    QTimer timer_;
    WindowLayout* layout_ = nullptr;
    AppDelegate* delegate_ = nullptr;
    int waited_ = 0;
    bool quitting_ = false;
};

QString oneLine(QString text) {
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text.simplified();
}

}  // namespace

std::string missingDisplay(std::span<const std::string> args,
                           const std::function<const char*(const char*)>& env) {
    std::string platforms;
    bool displayArgument = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if ((a == "-platform" || a == "--platform") && hasValue) platforms = args[++i];
        if ((a == "-display" || a == "--display") && hasValue) {
            displayArgument = true;
            ++i;
        }
    }
    if (platforms.empty() && isSet(env("QT_QPA_PLATFORM"))) platforms = env("QT_QPA_PLATFORM");
    const bool x11 = displayArgument || isSet(env("DISPLAY"));
    const bool wayland = isSet(env("WAYLAND_DISPLAY"));
    if (platforms.empty()) {
        if (x11 || wayland) return {};
        return "The windows need a display, and there is none: neither DISPLAY nor WAYLAND_DISPLAY is set.";
    }
    // Qt tries the platforms of the list in turn: one that can start is enough.
    std::string needed;
    std::size_t from = 0;
    while (from <= platforms.size()) {
        std::size_t end = platforms.find(';', from);
        if (end == std::string::npos) end = platforms.size();
        std::string name = platforms.substr(from, end - from);
        name = name.substr(0, name.find(':'));  // "xcb:option=value"
        from = end + 1;
        if (name.empty()) continue;
        if (name == "xcb") {
            if (x11) return {};
            needed = "DISPLAY";
        } else if (name.rfind("wayland", 0) == 0) {
            if (wayland) return {};
            if (needed.empty()) needed = "WAYLAND_DISPLAY";
        } else {
            return {};  // offscreen, minimal, vnc, eglfs, ...: no display needed
        }
    }
    if (needed.empty()) needed = "DISPLAY";
    return "The windows need a display, and there is none: the platform \"" + platforms + "\" needs " +
           needed + ", which is not set.";
}

void initialiseApplication(QApplication& app) {
    QApplication::setApplicationName(QStringLiteral("ludmark"));
    QApplication::setOrganizationName(QStringLiteral("Tidewell-Group"));
    QApplication::setApplicationDisplayName(QStringLiteral("Ludmark"));
    // Qt set the user's locale for everything; numbers in files never follow it.
    std::setlocale(LC_NUMERIC, "C");
    app.setQuitOnLastWindowClosed(true);
    installCoreFieldRouter();  // the entry fields' keys go to the core
}

std::string describeModal(const QWidget& window) {
    QStringList parts;
    if (const auto* box = dynamic_cast<const MessageBox*>(&window)) {
        parts << box->Title()->text() << box->Message()->text();
    } else if (const auto* asker = dynamic_cast<const AskerBox2*>(&window)) {
        parts << asker->Title()->text() << asker->Question()->text();
    } else {
        parts << window.windowTitle();
    }
    parts.removeAll(QString());
    return oneLine(parts.join(QStringLiteral(": "))).toStdString();
}

int runApplication(const AppOptions& options) {
    std::unique_ptr<StartCheck> check;
    if (options.quitAfterStart) check = std::make_unique<StartCheck>();
    WindowLayout layout;
    AppDelegate& delegate = layout.delegate();
    if (check) check->watch(layout, delegate);
    StartUpSteps steps;
    delegate.awakeFromNib(steps);
    layout.showWindows();
    delegate.applicationDidFinishLaunching(steps);
    layout.showSplash();
    return QApplication::exec();
}

}  // namespace ludmark::windows
