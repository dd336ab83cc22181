/*
 * Runs the floating palette: builds the bar, pane area and menu button, paints the pane background
 * and moves the window with the mouse. Drags begin in the window's own mouse handlers or, over the
 * bar, in eventFilter, and both paths share dragging_ and grab_. The window is the bar's host
 * until setMainView gives that role to the tab host, which also connects the entry page's Generate
 * to GenerateClicked.
 */
#include "windows/main_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "app/generate.h"
#include "symbology/core/design_state.h"
#include "theme/canvas.h"
#include "windows/layout_table.h"
#include "windows/window_kit.h"

namespace ludmark::windows {

namespace {

constexpr std::string_view kWindow = "MainWindow";

// The side title bar's menu button: a grey disc like the window buttons
// above it, with three lines while the mouse is over the bar's top.
class MenuButton final : public QAbstractButton {
   public:
    explicit MenuButton(QWidget* parent) : QAbstractButton(parent) {
        // A click on the button leaves the keyboard focus in the field being edited.
        setFocusPolicy(Qt::NoFocus);
        setToolTip(QStringLiteral("Menu"));
        setAccessibleName(QStringLiteral("Menu"));
    }

   protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QPainterCanvas canvas(p);
        // Drawn one point inside the edges, which leaves room for the disc's smoothed rim.
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
        const QColor disc = isDown() ? QColor(0x80, 0x80, 0x80) : QColor(0xA8, 0xA8, 0xA8);
        canvas.fill(Path::roundedRect(r, r.width() / 2, r.height() / 2), disc);
        // The width gives the centre in both directions, so the button has to be square. At 16
        // wide, c is 8 and the lines run from 5 to 11 at heights 5.5, 8 and 10.5.
        const double c = width() / 2.0;
        Path lines;
        for (double dy : {-2.5, 0.0, 2.5}) lines.moveTo({c - 3, c + dy}).lineTo({c + 3, c + dy});
        canvas.stroke(lines, QColor(0, 0, 0, 170), 1.2);
    }
};

}  // namespace

MainWindow::MainWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Ludmark"));
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(windowSize(kWindow));
    applyThemePalette();

    titleBar_ = new TidewellSideTitleBar(this);
    titleBar_->setGeometry(controlRect(kWindow, "titleBar"));
    titleBar_->installEventFilter(this);
    paneArea_ = new QWidget(this);
    paneArea_->setObjectName(QStringLiteral("paneArea"));
    paneArea_->setGeometry(controlRect(kWindow, "paneArea"));

    auto* button = new MenuButton(titleBar_);
    button->setGeometry(controlRect(kWindow, "menuButton"));
    QObject::connect(button, &QAbstractButton::clicked, this, [this] { popUpMainMenu(); });
    menuButton_ = button;

    // The bar is given its host before awakeFromNib runs.
    titleBar_->setMainView(this);
    titleBar_->awakeFromNib();
    loadThemeProperties();
}

void MainWindow::setSideBarHost(SideBarHost* host) {
    // A null host hands the bar back to this window, so it is not left pointing at a former one.
    titleBar_->setMainView(host ? host : this);
}

// A null view clears the pane outlets and, through setSideBarHost, makes the window the host
// again.
void MainWindow::setMainView(MainView* view) {
    MainView_ = view;
    EntryScreen_ = view ? view->entry() : nullptr;
    OptionsScreen_ = view ? view->options() : nullptr;
    ColourScreen_ = view ? view->colour() : nullptr;
    LinesScreen_ = view ? view->lines() : nullptr;
    TextScreen_ = view ? view->text() : nullptr;
    SerialScreen_ = view ? view->serial() : nullptr;
    ImportScreen_ = view ? view->import() : nullptr;
    setSideBarHost(view);
    // The callback holds a plain pointer to this window, so the window must outlive any use of it
    // by the entry page.
    if (view) view->entry()->setGenerate([this] { GenerateClicked(); });
}

void MainWindow::GenerateClicked() {
    // Set before the run because the page in use decides what is made; a value of 1 or 2 left by
    // an earlier tab choice would otherwise still stand. The busy object lives until the function
    // returns and so spans the run.
    ds.background = 0;
    const BusyCursor busy;
    doOKButton();
}

void MainWindow::popUpMainMenu() {
    if (!menu_) return;
    // The menu opens from the button's top right corner, and popup returns without waiting for a
    // choice.
    menu_->popup(menuButton_->mapToGlobal(QPoint(menuButton_->width(), 0)));
}

void MainWindow::selectTab(int index) {
    selectedTab_ = index;
}

void MainWindow::collapseWindow() {
    setFixedSize(kCollapsedWidth, kMainHeight);
}

void MainWindow::unCollapseWindow() {
    setFixedSize(kMainWidth, kMainHeight);
}

bool MainWindow::isCollapsed() const {
    // The width is the only record of the folded state, so the two widths must stay different.
    return width() == kCollapsedWidth;
}

void MainWindow::loadThemeProperties() {
    applyThemePalette();  // the pop-up menus and lists follow the theme at once
    update();
}

void MainWindow::paintEvent(QPaintEvent*) {
    // The pane area's themed background within rounded corners; the side
    // title bar draws itself.
    const std::optional<QBrush> brush = ThemeManager::sharedManager().windowBackground();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath area;
    // The two shapes overlap, and the default odd-even rule would leave the overlap unpainted.
    area.setFillRule(Qt::WindingFill);
    const QRectF r(paneArea_->geometry());
    area.addRoundedRect(r, 5, 5);
    // The right edge is pulled in to leave a strip 10 wide: for a width of 193 it moves by -183.
    area.addRect(r.adjusted(0, 0, -r.width() + 10, 0));  // square where it meets the bar
    p.fillPath(area, brush.value_or(palette().window()));
}

void MainWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    dragging_ = true;
    // The mouse's offset from the window's corner: a press at (500, 300) on a window at (450, 280)
    // gives (50, 20), and moving to (510, 300) puts the window at (460, 280).
    grab_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
    event->accept();
}

void MainWindow::mouseMoveEvent(QMouseEvent* event) {
    // The button is checked as well as the flag, so a release that never arrived does not leave
    // the window following the mouse.
    if (!dragging_ || !(event->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(event);
    move(event->globalPosition().toPoint() - grab_);
    event->accept();
}

void MainWindow::mouseReleaseEvent(QMouseEvent* event) {
    dragging_ = false;
    QWidget::mouseReleaseEvent(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // Sees only events sent to the bar itself. A left press on the menu button is accepted by the
    // button and starts no drag.
    if (watched != titleBar_) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                dragging_ = true;
                grab_ = mouse->globalPosition().toPoint() - frameGeometry().topLeft();
            }
            break;
        }
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (dragging_ && (mouse->buttons() & Qt::LeftButton))
                move(mouse->globalPosition().toPoint() - grab_);
            break;
        }
        case QEvent::MouseButtonRelease:
            dragging_ = false;
            break;
        default:
            break;
    }
    return false;  // the bar sees every event too (double clicks collapse the window)
}

void MainWindow::contextMenuEvent(QContextMenuEvent* event) {
    if (!menu_) return QWidget::contextMenuEvent(event);
    menu_->popup(event->globalPos());
    event->accept();
}

}  // namespace ludmark::windows
