#include "theme/screen_place.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace ludmark {

namespace {

// The screen that holds most of the window `w` (the middle of its frame).
QScreen* screenOf(const QWidget& w) {
    if (QScreen* at = QGuiApplication::screenAt(w.frameGeometry().center())) return at;
    return w.screen();
}

class WholeOnShow final : public QObject {
   public:
    using QObject::QObject;

   protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched == parent()) {
            auto& window = *static_cast<QWidget*>(watched);
            placeWholeOnScreen(window, window.frameGeometry().topLeft());
        }
        return false;
    }
};

}  // namespace

QScreen* hostScreen(const QWidget& window) {
    if (const QWidget* parent = window.parentWidget())
        if (QScreen* s = screenOf(*parent->window())) return s;
    if (const QWidget* active = QApplication::activeWindow(); active && active != &window)
        if (QScreen* s = screenOf(*active)) return s;
    if (QScreen* own = window.screen()) return own;
    return QGuiApplication::primaryScreen();
}

QRect hostArea(const QWidget& window) {
    const QScreen* screen = hostScreen(window);
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

QRect wholeInside(QRect frame, const QRect& area) {
    if (frame.right() > area.right()) frame.moveRight(area.right());
    if (frame.left() < area.left()) frame.moveLeft(area.left());
    if (frame.bottom() > area.bottom()) frame.moveBottom(area.bottom());
    if (frame.top() < area.top()) frame.moveTop(area.top());
    return frame;
}

void placeWholeOnScreen(QWidget& window, QPoint topLeft) {
    // Before the window system has framed a new window its frame is its own
    // rectangle; move() places the frame's corner either way.
    const QRect frame(topLeft, window.frameGeometry().size());
    window.move(wholeInside(frame, hostArea(window)).topLeft());
}

void keepWholeOnScreen(QWidget& window) {
    constexpr const char* kKept = "ludmarkWholeOnShow";
    if (window.property(kKept).toBool()) return;
    window.setProperty(kKept, true);
    window.installEventFilter(new WholeOnShow(&window));
}

void centreOnHostScreen(QWidget& window) {
    const QRect area = hostArea(window);
    const QSize size = window.frameGeometry().size();
    placeWholeOnScreen(window, area.center() - QPoint(size.width() / 2, size.height() / 2));
}

}  // namespace ludmark
