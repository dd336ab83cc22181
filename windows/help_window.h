// The help window: the built-in help pages (our own HTML in the resources
// folder "help/") in a text browser, with a check box that decides whether the
// window opens at every start.  Links between help pages stay in the window;
// web and mail links go to the user's browser and mail program.
#pragma once

#include <QColor>
#include <QUrl>
#include <functional>

#include "theme/message_windows.h"

class QTextBrowser;

namespace ludmark {
class TDWButton;
class TDWCheckBox;
class TDWLabel;
}  // namespace ludmark

namespace ludmark::windows {

class WebViewWindow final : public ThemedPanel {
   public:
    explicit WebViewWindow(QWidget* parent = nullptr);

    QTextBrowser* webView() const { return webView_; }
    // The show-at-start check box: on means the window opens at start.
    TDWCheckBox* textField() const { return textField_; }
    TDWLabel* titleBar() const { return titleBar_; }
    TDWButton* closeButton() const { return closeButton_; }

    // Where web and mail links go (not set: nowhere).
    void setLinkOpener(std::function<void(const QUrl&)> opener) { openLink_ = std::move(opener); }

    // Key window, in front.
    void showWindow();
    // Turns the show-at-start box on.
    void changeState();
    // The close button.
    void buttonPressed();
    // The box was clicked: iBrow follows it and the settings are saved at once.
    void checkPressed();
    // Shows the page, then sets the box from iBrow (on when iBrow is 0).
    void loadWebPage(const QUrl& url);
    // A link of the page was followed.
    void followLink(const QUrl& link);
    // The window background, and the page in the theme's field colours: its
    // text, links and edge readable against what lies behind them, its scroll
    // bars drawn over the page's colour (see themeScrollBarStyle).
    void loadThemeProperties() override;
    // The colour links are drawn in on the current page.
    QColor linkColour() const { return linkColour_; }

   private:
    QTextBrowser* webView_ = nullptr;
    TDWCheckBox* textField_;
    TDWLabel* titleBar_;
    TDWButton* closeButton_;
    std::function<void(const QUrl&)> openLink_;
    QColor linkColour_;
    bool placed_ = false;
};

}  // namespace ludmark::windows
