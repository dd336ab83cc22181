/*
 * Computes window positions that keep a frame on its host screen and, for centred windows, off one
 * registered window. The geometry is worked out on plain rectangles; only placeWholeOnScreen and
 * centreOnHostScreen move anything. The registered window is shared state that setWindowKeptClear
 * must set before centring can take account of it.
 */
#include "theme/screen_place.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <array>

namespace ludmark {

namespace {

// The QPointer turns null when the window is destroyed, so nobody has to unregister it.
QPointer<QWidget>& keptClear() {
    static QPointer<QWidget> window;
    return window;
}

// The area of a and b in common.
qint64 overlap(const QRect& a, const QRect& b) {
    const QRect common = a.intersected(b);
    return common.isEmpty() ? 0 : qint64{common.width()} * common.height();
}

// The screen that holds most of the window `w` (the middle of its frame).
QScreen* screenOf(const QWidget& w) {
    // screenAt gives null when the middle of the frame lies off every screen.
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
        // The event goes on to the window; the filter only moves it beforehand.
        return false;
    }
};

}  // namespace

// The result is null only when there is no screen at all, which hostArea answers with a fixed
// rectangle.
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

// Left and top are corrected last, so they win for a frame larger than the area. With an area 1000
// wide from 0, a frame 1200 wide is first moved to -200 and then to 0, keeping its top left corner
// in sight.
QRect wholeInside(QRect frame, const QRect& area) {
    if (frame.right() > area.right()) frame.moveRight(area.right());
    if (frame.left() < area.left()) frame.moveLeft(area.left());
    if (frame.bottom() > area.bottom()) frame.moveBottom(area.bottom());
    if (frame.top() < area.top()) frame.moveTop(area.top());
    return frame;
}

QRect clearOf(QRect frame, const QRect& area, const QRect& keepClear) {
    if (keepClear.isEmpty() || !frame.intersects(keepClear)) return frame;
    // Beside, above or below what is kept clear, as near the frame's place
    // as the area lets it be.
    QRect right = frame, left = frame, below = frame, above = frame;
    // QRect's right() and bottom() are the last pixels inside, so the neighbour starts one further
    // on.
    right.moveLeft(keepClear.right() + 1);
    left.moveRight(keepClear.left() - 1);
    below.moveTop(keepClear.bottom() + 1);
    above.moveBottom(keepClear.top() - 1);
    const std::array<QRect, 4> candidates = {right, left, below, above};
    QRect best = frame;
    qint64 bestCover = overlap(frame, keepClear);
    qint64 bestMove = 0;
    for (QRect c : candidates) {
        c = wholeInside(c, area);
        const qint64 cover = overlap(c, keepClear);
        const QPoint d = c.topLeft() - frame.topLeft();
        const qint64 move = qint64{d.x()} * d.x() + qint64{d.y()} * d.y();
        // Less cover wins, then the shorter move. Take an area of 1000 by 800, a 400 by 200 frame
        // at (300, 300) and 200 by 100 kept clear at (350, 350). Right is clear with a squared
        // move of 62500; left is pushed back to x 0 and covers 5000; below is clear at 22500 and
        // wins; above ties and does not replace it. If no candidate covers less, the frame stays
        // put.
        if (cover < bestCover ||
            (cover == bestCover && cover < overlap(frame, keepClear) && move < bestMove)) {
            best = c;
            bestCover = cover;
            bestMove = move;
        }
    }
    return best;
}

void setWindowKeptClear(QWidget* window) {
    keptClear() = window;
}

// The empty rectangle means nothing to avoid, which clearOf takes as leave to return the frame
// unchanged.
QRect keptClearFrame(const QWidget& window) {
    const QWidget* palette = keptClear();
    if (!palette || palette == &window || !palette->isVisible()) return {};
    if (screenOf(*palette) != hostScreen(window)) return {};
    return palette->frameGeometry();
}

void placeWholeOnScreen(QWidget& window, QPoint topLeft) {
    // Before the window system has framed a new window its frame is its own
    // rectangle; move() places the frame's corner either way.
    const QRect frame(topLeft, window.frameGeometry().size());
    window.move(wholeInside(frame, hostArea(window)).topLeft());
}

void keepWholeOnScreen(QWidget& window) {
    constexpr const char* kKept = "ludmarkWholeOnShow";
    // The property keeps a second call from installing a second filter. The filter is a child of
    // the window and goes with it.
    if (window.property(kKept).toBool()) return;
    window.setProperty(kKept, true);
    window.installEventFilter(new WholeOnShow(&window));
}

void centreOnHostScreen(QWidget& window) {
    const QRect area = hostArea(window);
    const QSize size = window.frameGeometry().size();
    const QRect centred =
        wholeInside(QRect(area.center() - QPoint(size.width() / 2, size.height() / 2), size), area);
    // clearOf puts its candidates back inside the area, so stepping aside does not push the window
    // off the screen.
    window.move(clearOf(centred, area, keptClearFrame(window)).topLeft());
}

}  // namespace ludmark
