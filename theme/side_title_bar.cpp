/*
 * Draws a narrow bar with an upward title and its own close and minimise buttons, and collapses or
 * expands the main view's window. Double clicks, counted from mouse releases, and tab button
 * presses both lead to ToggleWindow, which decides by the window's current width. Mouse moves keep
 * mouseInside_ up to date, and both buttons read it to show or hide their symbols. The main view
 * has to be set before awakeFromNib for the first tab to be selected.
 */
#include "theme/side_title_bar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>

#include "theme/theme_manager.h"

namespace ludmark {

namespace {

constexpr int kButtonSize = 14;

// The window's own close and minimise buttons, drawn by us (a frameless
// window has none): a coloured disc that shows its symbol while the mouse is
// over the bar's button area.
class WindowButton final : public QAbstractButton {
   public:
    // The bar is both the parent, which deletes the button, and the source of the hover state.
    // Without a focus policy of its own kind, a click would take the keyboard focus from the
    // window's contents.
    WindowButton(TidewellSideTitleBar& bar, QColor disc, bool close)
        : QAbstractButton(&bar), bar_(bar), disc_(disc), close_(close) {
        setFixedSize(kButtonSize, kButtonSize);
        setFocusPolicy(Qt::NoFocus);
        setToolTip(close ? QStringLiteral("Close") : QStringLiteral("Minimise"));
    }

   protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QPainterCanvas canvas(p);
        // One unit is left free on each side of the 14-unit square, so the disc is 12 across;
        // radii of half its size make the rounded rectangle a circle.
        const QRectF r(1, 1, kButtonSize - 2, kButtonSize - 2);
        canvas.fill(Path::roundedRect(r, r.width() / 2, r.height() / 2),
                    isDown() ? disc_.darker(130) : disc_);
        // The bar is asked, not the button, so both symbols appear together.
        if (!bar_.mouseInside()) return;
        const QColor mark(0, 0, 0, 150);
        // The centre is 7, so the cross runs from 4 to 10 and the minimise line from 3.5 to 10.5.
        const double c = kButtonSize / 2.0;
        Path symbol;
        if (close_)
            symbol.moveTo({c - 3, c - 3})
                .lineTo({c + 3, c + 3})
                .moveTo({c + 3, c - 3})
                .lineTo({c - 3, c + 3});
        else
            symbol.moveTo({c - 3.5, c}).lineTo({c + 3.5, c});
        canvas.stroke(symbol, mark, 1.5);
    }

   private:
    TidewellSideTitleBar& bar_;
    QColor disc_;
    bool close_;
};

}  // namespace

TidewellSideTitleBar::TidewellSideTitleBar(QWidget* parent) : QWidget(parent) {
    // Without tracking, moves would arrive only while a mouse button is held, and hovering would
    // go unnoticed.
    setMouseTracking(true);
}

void TidewellSideTitleBar::awakeFromNib() {
    addWindowButtons();
    if (mainView_) mainView_->selectTab(0);
}

void TidewellSideTitleBar::addWindowButtons() {
    // A second call must not create a second pair.
    if (closeButton_) return;
    // Their origins, 20 and 40 below the bar's top edge, are kept when the bar
    // is resized later.
    auto* close = new WindowButton(*this, QColor(0xEC, 0x5F, 0x56), true);
    // The offsets give the buttons' lower edges: this one spans y 6 to 20, the other 26 to 40.
    close->move(4, 20 - kButtonSize);
    QObject::connect(close, &QAbstractButton::clicked, this, [this] { closeWindow(); });
    auto* minimise = new WindowButton(*this, QColor(0xF4, 0xBF, 0x4F), false);
    minimise->move(4, 40 - kButtonSize);
    QObject::connect(minimise, &QAbstractButton::clicked, this, [this] { minimiseWindow(); });
    closeButton_ = close;
    minimiseButton_ = minimise;
    // A child added to a parent that is already visible stays hidden until it is shown.
    close->show();
    minimise->show();
}

void TidewellSideTitleBar::closeWindow() {
    // Sends the window a close event, which it may refuse.
    window()->close();
}

void TidewellSideTitleBar::minimiseWindow() {
    window()->showMinimized();
}

// Worked out from the width each time instead of from a stored flag, so it stays right when the
// window is resized by other means.
bool TidewellSideTitleBar::isClosed() const {
    const QWidget* w = window();
    if (w == this) return false;  // no window of its own to collapse
    return isCollapsedWidth(w->width());
}

// The sidebar's tab buttons are shown with the collapsed window and hidden with the open one.
void TidewellSideTitleBar::ToggleWindow() {
    if (!mainView_) return;
    if (isClosed()) {
        mainView_->unCollapseWindow();
        if (sidebarTabButtons_) sidebarTabButtons_->hide();
    } else {
        mainView_->collapseWindow();
        if (sidebarTabButtons_) sidebarTabButtons_->show();
    }
}

void TidewellSideTitleBar::TabButtonPressed(int tag) {
    if (!mainView_ || tag < 1) return;  // tags count tabs from 1
    // Tag 1 selects tab 0; a tag below 1 has been turned away above.
    mainView_->selectTab(tag - 1);
    if (mainView_->SelectedTab() == tag - 1)
        ToggleWindow();
    else if (isClosed())
        ToggleWindow();
}

void TidewellSideTitleBar::clickReleased(int clickCount) {
    // Exactly 2, so a third quick click does not toggle the window back.
    if (clickCount == 2) ToggleWindow();
}

void TidewellSideTitleBar::mousePressEvent(QMouseEvent* event) {
    // Accepting the press keeps it from going on to the parent, so the release comes to the bar.
    event->accept();
}

// Counts clicks by the time and distance between releases. The timer restarts at each one, so with
// an interval of 400 ms releases at 0, 300 and 600 ms count as 1, 2 and 3.
void TidewellSideTitleBar::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    const QPoint pos = event->position().toPoint();
    const bool sameSpot = (pos - lastReleasePos_).manhattanLength() <= QApplication::startDragDistance();
    // The timer is not valid before the first release, which therefore counts as 1.
    if (lastRelease_.isValid() && sameSpot &&
        lastRelease_.elapsed() <= QGuiApplication::styleHints()->mouseDoubleClickInterval())
        ++clicks_;
    else
        clicks_ = 1;
    lastRelease_.restart();
    lastReleasePos_ = pos;
    clickReleased(clicks_);
}

void TidewellSideTitleBar::mouseMoveEvent(QMouseEvent* event) {
    QWidget::mouseMoveEvent(event);
    const QPointF p = event->position();
    // The area is the full width of the bar's top part. Both ends are checked because a drag keeps
    // sending moves from outside the bar.
    setMouseInside(p.y() >= 0 && p.y() < kButtonArea && p.x() >= 0 && p.x() < width());
}

void TidewellSideTitleBar::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    // No move is delivered once the pointer has left, so the symbols would otherwise stay visible.
    setMouseInside(false);
}

void TidewellSideTitleBar::setMouseInside(bool inside) {
    // Moves come often; the buttons are repainted only when the state changes.
    if (inside == mouseInside_) return;
    mouseInside_ = inside;
    if (closeButton_) closeButton_->update();
    if (minimiseButton_) minimiseButton_->update();
}

void TidewellSideTitleBar::drawBar(Canvas& canvas, const QRectF& bounds) {
    const ThemeManager& tm = ThemeManager::sharedManager();
    const std::optional<QColor> colour = tm.themeColorNamed("001:Background Colour", "Window");
    QImage tile;
    if (tm.stringValueForKey("004:Background Style", "Window") == std::optional<std::string>("Textured")) {
        if (const auto image = tm.stringValueForKey("005:Background Image", "Window"))
            tile = tm.imageNamed(*image);
    }
    // An image that cannot be loaded, or any style but "Textured", uses the colour.
    auto fillBody = [&](const Path& path) {
        if (!tile.isNull())
            canvas.fillPattern(path, tile);
        else if (colour)
            canvas.fill(path, *colour);
    };
    const double w = bounds.width(), h = bounds.height();
    fillBody(Path::roundedRect(bounds, 5, 5));
    // Covers the rounded corners on the right, so that side is square where it meets the window
    // and only the left corners are round.
    fillBody(Path::rect(QRectF(bounds.x() + w - 10, bounds.y(), 10, h)));
    canvas.stroke(Path().moveTo({bounds.right(), bounds.top()}).lineTo({bounds.right(), bounds.bottom()}),
                  QColor::fromRgbF(0, 0, 0, 0.5f), 1);

    const QFont font = ThemeManager::themeFont(tm.stringValueForKey("002:Text Font", "Window"), 12, true);
    const QColor title = tm.themeColorNamed("003:Title Colour", "Window")
                             .value_or(QApplication::palette().color(QPalette::WindowText));
    canvas.save();
    // Written upward: the baseline starts 18 right of the left edge and 10 above the bottom.
    canvas.translate(bounds.x() + 18, bounds.y() + h - 10);
    canvas.rotate(-90);
    canvas.drawTextAt({0, 0}, kTitle, font, title);
    canvas.restore();
}

void TidewellSideTitleBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QPainterCanvas canvas(painter);
    drawBar(canvas, QRectF(rect()));
}

}  // namespace ludmark
