/*
 * Keeps at most one window, reached through window1(), which makes it on first use and again after
 * it was closed. A palette change runs from the event filter through AppearanceChanged() to the
 * window's background. The filter hangs on qApp, so the QApplication must exist before an App is
 * made.
 */
#include "proofdesk/app.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QSettings>
#include <filesystem>
#include <system_error>

#include "proofdesk/appearance.h"
#include "proofdesk/segmented_control.h"

namespace proofdesk {

// Hears the application's palette change, which is how a switch between light
// and dark reaches a Qt program.
class App::Watcher : public QObject {
   public:
    explicit Watcher(App& app) : app_(app) { qApp->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange) app_.AppearanceChanged();
        // False lets the event go on to its usual receivers.
        return false;
    }

   private:
    App& app_;
};

App::App(const Appearance& appearance, Locations locations, MessageSink showMessage)
    : appearance_(appearance),
      locations_(std::move(locations)),
      showMessage_(std::move(showMessage)),
      watcher_(std::make_unique<Watcher>(*this)) {}

App::~App() {
    // The filter goes first, so no palette change can call window1() while the window is being
    // deleted.
    watcher_.reset();
    delete window_.data();
}

Window1& App::window1() {
    if (window_.isNull()) {
        window_ = new Window1(appearance_, locations_, showMessage_);
        // Closing deletes the window, which turns window_ null; the destructor's delete then does
        // nothing.
        window_->setAttribute(Qt::WA_DeleteOnClose);
        window_->show();
        window_->Open();
    }
    return *window_;
}

void App::Open() {
    Window1& w = window1();
    // Segment 0 starts out selected, so it is cleared before segment 1 is set; page 1 holds
    // Listbox1.
    w.MainTabs->setSelected(0, false);
    w.MainTabs->setSelected(1, true);
    w.setPage(1);
}

void App::AppearanceChanged() {
    Window1& w = window1();
    w.setBackgroundColour(appearance_.isDarkMode() ? appearance_.fillColor() : QColor(Qt::white));
}

SettingsRead readLocationSettings() {
    const std::filesystem::path file = settingsFile();
    std::error_code ec;
    const std::filesystem::file_type type = std::filesystem::status(file, ec).type();
    if (type == std::filesystem::file_type::not_found) return {};
    // A failed status() also lands here, as its type is not regular either.
    if (type != std::filesystem::file_type::regular) {
        return {{},
                "The settings file \"" + file.string() +
                    "\" is not a regular file. It is left as it is; the default locations are used."};
    }
    QSettings s(QString::fromStdString(file.string()), QSettings::IniFormat);
    // A missing key reads as an empty string.
    const auto text = [&s](const char* key) { return s.value(QLatin1String(key)).toString().toStdString(); };
    return {{text("database"), text("applicationDataFolder"), text("hostRoot"), text("resourcesFolder")}, {}};
}

void showMessageBox(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok, parent);
    box.exec();
}

}  // namespace proofdesk
