#include "windows/window_kit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace ludmark::windows {

QString qs(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

void centreOnScreen(QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    window.move(area.center() - QPoint(window.width() / 2, window.height() / 2));
}

}  // namespace ludmark::windows
