// The vertical title bar along the main window's left edge: the window's close
// and minimise buttons at its top, the application's name written from bottom
// to top, and, while the window is collapsed to the bar, the tab buttons.  A
// double-click collapses the window to the bar or expands it again.
#pragma once

#include <QElapsedTimer>
#include <QPoint>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include "theme/canvas.h"

class QAbstractButton;

namespace ludmark {

// What the bar asks of the main window's tab host.
class SideBarHost {
   public:
    virtual ~SideBarHost() = default;
    virtual void selectTab(int index) = 0;
    virtual int SelectedTab() const = 0;
    virtual void collapseWindow() = 0;
    virtual void unCollapseWindow() = 0;
};

class TidewellSideTitleBar : public QWidget {
   public:
    // The collapsed window is exactly this wide.
    static constexpr double kCollapsedWidth = 22.0;
    static constexpr int kButtonArea = 40;  // the top strip that holds the window buttons
    static inline const QString kTitle = QStringLiteral("Ludmark 14");

    explicit TidewellSideTitleBar(QWidget* parent = nullptr);

    // Outlets the layout sets.
    void setMainView(SideBarHost* host) { mainView_ = host; }
    void setSidebarTabButtons(QWidget* buttons) { sidebarTabButtons_ = buttons; }
    SideBarHost* mainView() const { return mainView_; }
    QWidget* SidebarTabButtons() const { return sidebarTabButtons_; }

    // After the layout: the window buttons, then tab 0.
    void awakeFromNib();
    // The close button at the top, the minimise button below it, placed once.
    void addWindowButtons();
    QAbstractButton* closeButton() const { return closeButton_; }
    QAbstractButton* minimiseButton() const { return minimiseButton_; }
    void closeWindow();
    void minimiseWindow();

    bool mouseInside() const { return mouseInside_; }
    // A released click with its count: exactly 2 toggles the window.
    void clickReleased(int clickCount);
    void ToggleWindow();
    // The window is exactly kCollapsedWidth wide (a bar that is its own window is not).
    bool isClosed() const;
    static bool isCollapsedWidth(double width) { return width == kCollapsedWidth; }
    // A tab button (tag = tab index + 1) of the collapsed bar was pressed.
    void TabButtonPressed(int tag);

    // The bar on bounds, from the theme.
    static void drawBar(Canvas& canvas, const QRectF& bounds);

   protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

   private:
    void setMouseInside(bool inside);

    SideBarHost* mainView_ = nullptr;
    QPointer<QWidget> sidebarTabButtons_;
    QPointer<QAbstractButton> closeButton_;
    QPointer<QAbstractButton> minimiseButton_;
    bool mouseInside_ = false;
    // Click counting: Qt reports double clicks only.
    int clicks_ = 0;
    QElapsedTimer lastRelease_;
    QPoint lastReleasePos_;
};

}  // namespace ludmark
