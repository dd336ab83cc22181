// The main window: a borderless palette of 215 x 381 points that floats above
// other windows, with the side title bar down its left edge and the pane
// area beside it, moved by dragging its background.  Collapsed, only the 22
// points of the side title bar show.  The panes and their tabs go into
// paneArea(); the tab host they make takes over from the window as the side
// bar's host (setSideBarHost).
#pragma once

#include <QAbstractButton>
#include <QMenu>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include "theme/side_title_bar.h"
#include "theme/theme_manager.h"
#include "windows/main_view.h"

namespace ludmark::windows {

class MainWindow final : public QWidget, public Themeable, public SideBarHost {
   public:
    explicit MainWindow(QWidget* parent = nullptr);

    TidewellSideTitleBar* titleBar() const { return titleBar_; }
    // Where the panes go: everything right of the side title bar.
    QWidget* paneArea() const { return paneArea_; }
    // The side title bar's button that shows the main menu.
    QAbstractButton* menuButton() const { return menuButton_; }
    // The main menu the button and a right click show (not owned).
    void setMainMenu(QMenu* menu) { menu_ = menu; }
    QMenu* mainMenu() const { return menu_; }
    // Shows the main menu below the menu button.
    void popUpMainMenu();

    // The side title bar's host: this window until the panes' tab host takes over.
    void setSideBarHost(SideBarHost* host);

    // The tab host and the panes (set once by the window layout).  Setting the
    // tab host makes it the side bar's host, sets the pane outlets from it and
    // wires its Generate button.
    void setMainView(MainView* view);
    MainView* mainView() const { return MainView_; }
    EntryView* EntryScreen() const { return EntryScreen_; }
    OptionsView* OptionsScreen() const { return OptionsScreen_; }
    ColourView* ColourScreen() const { return ColourScreen_; }
    LinesView* LinesScreen() const { return LinesScreen_; }
    TextView* TextScreen() const { return TextScreen_; }
    SerialCodesView* SerialScreen() const { return SerialScreen_; }
    ImportCodesView* ImportScreen() const { return ImportScreen_; }

    // The Generate button of the single-code page: the data page's run.
    void GenerateClicked();
    // The numbers-only control's action on the window: nothing.
    void clickedNumbersOnly() {}

    // The window's own part of the side bar's host: the tabs belong to the panes.
    void selectTab(int index) override;
    int SelectedTab() const override { return selectedTab_; }
    // Width 22 and back to 215; the top-left corner stays.
    void collapseWindow() override;
    void unCollapseWindow() override;
    bool isCollapsed() const;

    void loadThemeProperties() override;

   protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // The side title bar moves the window too.
    bool eventFilter(QObject* watched, QEvent* event) override;

   private:
    TidewellSideTitleBar* titleBar_;
    QWidget* paneArea_;
    QAbstractButton* menuButton_;
    QPointer<QMenu> menu_;
    QPointer<MainView> MainView_;
    QPointer<EntryView> EntryScreen_;
    QPointer<OptionsView> OptionsScreen_;
    QPointer<ColourView> ColourScreen_;
    QPointer<LinesView> LinesScreen_;
    QPointer<TextView> TextScreen_;
    QPointer<SerialCodesView> SerialScreen_;
    QPointer<ImportCodesView> ImportScreen_;
    int selectedTab_ = 0;
    bool dragging_ = false;
    QPoint grab_;
};

}  // namespace ludmark::windows
