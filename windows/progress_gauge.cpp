#include "windows/progress_gauge.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QProgressBar>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <limits>

#include "theme/text_field_cell.h"
#include "windows/layout_table.h"
#include "windows/window_kit.h"

namespace ludmark::windows {

namespace {

constexpr std::string_view kWindow = "ProgressGauge";
constexpr int kMapWaitMs = 5000;
constexpr int kWakeMs = 20;

}  // namespace

void GaugeModel::show(std::string_view newTitle, std::int64_t newMaximum, std::int32_t mode) {
    title = std::string(newTitle);
    switch (mode) {
        case 0:
            bar = Bar::Determinate;
            maximum = newMaximum;
            barShown = true;
            break;
        case 1:
            bar = Bar::Indeterminate;
            barShown = true;
            break;
        case 2:
            barShown = false;
            break;
        default:
            break;
    }
    visible = true;
}

ProgressGauge::ProgressGauge(QWidget* parent) : ThemedPanel(parent) {
    setObjectName(QStringLiteral("ProgressGauge"));
    setWindowTitle(QStringLiteral("Progress"));
    setFixedSize(windowSize(kWindow));
    title_ = new TDWLabel(QString(), this);
    title_->setGeometry(controlRect(kWindow, "ProgressLabel"));
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    bar_ = new QProgressBar(this);
    bar_->setGeometry(controlRect(kWindow, "ProgressBar"));
    bar_->setTextVisible(false);
    text_ = new TDWLabel(QString(), this);
    text_->setGeometry(controlRect(kWindow, "progressAsText"));
    text_->hide();
    loadThemeProperties();
}

void ProgressGauge::showGauge(std::string_view title, std::int64_t maximum, std::int32_t mode) {
    model_.show(title, maximum, mode);
    present();
    raise();
    activateWindow();
}

void ProgressGauge::setGauge(std::int64_t current) {
    model_.set(current);
    present();
}

void ProgressGauge::setGaugeText(std::string_view text) {
    model_.setText(text);
    present();
}

void ProgressGauge::closeGauge() {
    model_.close();
    present();
}

void ProgressGauge::present() {
    title_->setText(qs(model_.title));
    text_->setText(qs(model_.text));
    bar_->setVisible(model_.barShown);
    text_->setVisible(!model_.barShown);
    if (model_.bar == GaugeModel::Bar::Indeterminate) {
        bar_->setRange(0, 0);
    } else {
        // The widget holds an int and ignores a value outside its range: a
        // large run is shown scaled, a value past either end at that end.
        std::int64_t maximum = std::max<std::int64_t>(model_.maximum, 1);
        std::int64_t value = std::clamp<std::int64_t>(model_.value, 0, maximum);
        constexpr std::int64_t kLargest = std::numeric_limits<int>::max();
        if (maximum > kLargest) {
            const std::int64_t divisor = maximum / kLargest + 1;
            maximum /= divisor;
            value /= divisor;
        }
        bar_->setRange(0, static_cast<int>(maximum));
        bar_->setValue(static_cast<int>(value));
    }
    if (!model_.visible) {
        hide();
        return;
    }
    // The run holds the event loop: let the window system's answers through,
    // but keep the user's clicks and keys queued until the run ends.
    constexpr QEventLoop::ProcessEventsFlags kRunEvents =
        QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers;
    if (!isVisible()) {
        centreOnScreen(*this);
        QWidget::show();
        // A window manager maps the window in its own time, and a window
        // not yet on screen draws nothing: a run of short codes would end
        // before it is seen.  The run waits for it (a bounded while, should
        // the window never be mapped).
        QDeadlineTimer deadline(kMapWaitMs);
        QTimer wake;  // ends each wait below, whatever else arrives
        wake.start(kWakeMs);
        while (!onScreen() && !deadline.hasExpired())
            QCoreApplication::processEvents(kRunEvents | QEventLoop::WaitForMoreEvents);
    }
    repaint();
    QCoreApplication::processEvents(kRunEvents);
}

bool ProgressGauge::onScreen() const {
    const QWindow* window = windowHandle();
    return window && window->isExposed();
}

}  // namespace ludmark::windows
