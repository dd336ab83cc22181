// The main window's tab host: the page title, the row of main tabs (while the
// window is open) or the side bar's tab buttons (while it is folded), the
// five pages and, on the data page, the sub-tabs of the single code, serial
// and import runs.  Selecting a page tells the core which page is in use
// (ds.background) and so which run Generate makes.
#pragma once

#include <QStackedWidget>
#include <QString>
#include <QWidget>
#include <string>
#include <vector>

#include "theme/segmented_control.h"
#include "theme/side_title_bar.h"
#include "windows/batch_panes.h"
#include "windows/colour_panes.h"
#include "windows/entry_pane.h"
#include "windows/options_pane.h"
#include "windows/text_pane.h"

namespace ludmark::windows {

// The page title and background of main tab `tab` with the data page's sub-tab `subTab`.
struct PageChoice {
    const char* title;
    int background;
};
PageChoice pageForTab(int tab, int subTab);
// The data page's title by its sub-tab.
const char* dataPageTitle(int subTab);

class MainView final : public QWidget, public SideBarHost {
   public:
    // frame: what folds and opens the window; bar: the side title bar whose
    // tab buttons show while the window is folded; fonts: for the text page.
    MainView(QWidget* parent, SideBarHost& frame, TidewellSideTitleBar& bar,
             const std::vector<std::string>& fonts);

    TDWLabel* TitleLabel() const { return TitleLabel_; }
    QStackedWidget* MainTabs() const { return MainTabs_; }
    TDWSegmentedControl* MainTabsSegmentedControl() const { return MainTabsSegmentedControl_; }
    QWidget* SidebarTabs() const { return SidebarTabs_; }
    TDWSegmentedControl* BarcodeOptionsTabs() const { return BarcodeOptionsTabs_; }
    QStackedWidget* InspectorTabs() const { return InspectorTabs_; }
    int selectedtab() const { return selectedtab_; }

    EntryView* entry() const { return entry_; }
    SerialCodesView* serial() const { return serial_; }
    ImportCodesView* import() const { return import_; }
    OptionsView* options() const { return options_; }
    ColourView* colour() const { return colour_; }
    LinesView* lines() const { return lines_; }
    TextView* text() const { return text_; }

    void selectTab(int index) override;
    int SelectedTab() const override;
    void collapseWindow() override;
    void unCollapseWindow() override;
    // The actions of the main tabs and the data page's sub-tabs.
    void TabButtonPressed(int segment);
    void InspectorTabChanged(int segment);

   private:
    SideBarHost& frame_;
    TDWLabel* TitleLabel_;
    QStackedWidget* MainTabs_;
    TDWSegmentedControl* MainTabsSegmentedControl_;
    QWidget* SidebarTabs_;
    TDWSegmentedControl* BarcodeOptionsTabs_;
    QStackedWidget* InspectorTabs_;
    int selectedtab_ = 0;

    EntryView* entry_;
    SerialCodesView* serial_;
    ImportCodesView* import_;
    OptionsView* options_;
    ColourView* colour_;
    LinesView* lines_;
    TextView* text_;
};

}  // namespace ludmark::windows
