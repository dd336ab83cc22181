// The application delegate: the registry of the application's windows (ten
// weak outlets), the start-up sequence, quitting, the menu actions and the
// links to the help pages, the manual, the web and mail.
//
// Every part of the program that needs a window asks the delegate for its
// outlet.  Outlets never keep a window alive, and an outlet that is null
// makes every call through it do nothing (send()).
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "production/menu_model.h"
#include "theme/message_windows.h"
#include "windows/coupon_window.h"
#include "windows/help_window.h"
#include "windows/main_window.h"
#include "windows/menus.h"
#include "windows/output_window.h"
#include "windows/progress_gauge.h"
#include "windows/splash_window.h"
#include "windows/verification_window.h"

namespace ludmark::windows {

class AppDelegate;

// The steps of start-up, in the order the delegate takes them.  The defaults
// are the program's own; tests replace them to see the order.
class StartUpSteps {
   public:
    virtual ~StartUpSteps() = default;
    // The empty code and add-on, code type 0 with its defaults.
    virtual void resetBarcodeDefaults();
    // The barcode-type menu with its Custom submenu, hung in the main menu.
    virtual void installMenus(MenuBar& bar);
    // True when Shift, Control, Alt or Meta is held (never a lock key).
    virtual bool modifierHeld();
    // Deletes the settings file when reset, then the built-in defaults and the saved "Default".
    virtual void loadSettings(bool reset);
    // The help window at launch (only when the settings ask for it).
    virtual void showHelp(AppDelegate& delegate);
};

class AppDelegate final : public QObject {
   public:
    AppDelegate();
    ~AppDelegate() override;
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    // The delegate of this process (the last one made that still lives), or nullptr.
    static AppDelegate* shared();

    // --- The window registry ---------------------------------------------------
    OutputWindow* OutputWin() const { return OutputWin_; }
    void setOutputWin(OutputWindow* w) { OutputWin_ = w; }
    CouponCodeWindow* CouponWin() const { return CouponWin_; }
    void setCouponWin(CouponCodeWindow* w) { CouponWin_ = w; }
    VerificationWindow* verifierWin() const { return verifierWin_; }
    void setVerifierWin(VerificationWindow* w) { verifierWin_ = w; }
    WebViewWindow* WebWin() const { return WebWin_; }
    void setWebWin(WebViewWindow* w) { WebWin_ = w; }
    MessageBox* MessageWindow() const { return MessageWindow_; }
    void setMessageWindow(MessageBox* w) { MessageWindow_ = w; }
    ProgressGauge* progressGauge() const { return progressGauge_; }
    void setProgressGauge(ProgressGauge* w) { progressGauge_ = w; }
    MainWindow* MainWin() const { return MainWin_; }
    void setMainWin(MainWindow* w) { MainWin_ = w; }
    AskerBox2* AskerWin() const { return AskerWin_; }
    void setAskerWin(AskerBox2* w) { AskerWin_ = w; }
    SplashWindow* splashWindow() const { return splashWindow_; }
    void setSplashWindow(SplashWindow* w) { splashWindow_ = w; }
    QWidget* mainWindow() const { return mainWindow_; }
    void setMainWindow(QWidget* w);

    // Calls f with the outlet's window; nothing when the outlet is null.
    template <class W, class F>
    static void send(W* window, F&& f) {
        if (window) f(*window);
    }

    // Closing this window (and only this one) of those watched ends the
    // application; the layout watches every window it makes.
    void watchWindow(QWidget* window);

    // --- Start-up and quit ----------------------------------------------------
    // The first half, once the windows exist: reset, menus, the modifier
    // check, the defaults, the saved "Default" record.
    void awakeFromNib(StartUpSteps& steps);
    // The second half: the help window unless the settings switched it off.
    // (No event handlers are registered: the command line takes the events.)
    void applicationDidFinishLaunching(StartUpSteps& steps);
    // Saves the design as the "Default" record of the settings file (when the
    // application's event loop ends).
    void applicationWillTerminate();
    void windowWillClose(QWidget* window);
    // What ends the application (tests replace it); by default the event loop quits.
    void setTerminate(std::function<void()> terminate) { terminate_ = std::move(terminate); }
    void terminate();

    // --- Menus -------------------------------------------------------------------
    MenuBar& mainMenu() { return mainMenu_; }
    MenuPresenter& menus() { return *menus_; }
    // The action of every menu command and pop-up item: doMenu(item, menu id) of its tag.
    void barcodeDoMenu(std::int32_t tag);
    // What barcodeDoMenu calls (tests replace it); by default doMenu.
    void setMenuHandler(std::function<void(std::int32_t item, std::int32_t menuId)> handler) {
        doMenu_ = std::move(handler);
    }
    // The application's own items: manual, help, web pages, mail, verification.
    void MenuAction(std::int32_t tag);
    // The standard Help command: the manual.
    void showHelp();
    // "Custom": a theme file chosen in an open panel; any other title: that built-in theme.
    void ThemeMenuAction(const QString& title);
    // The open panel of ThemeMenuAction (tests replace it); "" when cancelled.
    void setThemeFileChooser(std::function<QString()> chooser) { chooseThemeFile_ = std::move(chooser); }
    // Any item of the main menu that is not a menu command.
    void directMenuItem(const MenuItem& item);
    // Ticks the current choices that no menu command ticks itself: the
    // export destination of the preferences (ds.fileDia) and the theme.
    void showChoiceTicks();

    // --- Windows and links -------------------------------------------------------
    // The built-in help page in the help window, brought to the front.
    void loadWebWindow();
    // The verification window on tab `tab`, brought to the front.
    void loadVerificationWindow(int tab);
    // The results of the verification window forward.
    void setVerificationResult(const QString& text, int flag);
    // Opens a URL in the user's browser, mail program or viewer and says
    // whether one took it (tests replace it).  Never through a shell.  Where
    // nothing takes a link, the user is told what was to open and where it is.
    void setUrlOpener(std::function<bool(const QUrl&)> opener) { open_ = std::move(opener); }
    // flag not 0: the web address (http or https only); 0: the built-in help page.
    void launchWeb(const QString& url, int flag);
    // flag not 0: the file at path; 0: the user manual.
    void launchPreview(const QString& path, int flag);
    // A mail to the address (a "mailto:" URL or a bare address).
    void launchMail(const QString& url);
    // A link of a help page that leaves it: http, https and mailto open, nothing else.
    void openLink(const QUrl& url);

   private:
    bool openUrl(const QUrl& url);
    // Opens url; when nothing could open it, tells the user nothingOpened.
    // An invalid url opens nothing and tells nothing.
    void openOrTell(const QUrl& url, const std::string& nothingOpened);
    // The Help menu's pages and mail: an address of the settings (under key)
    // that is no web or mail address is told, and so is a missing program.
    void openWebPage(std::string_view what, const QString& address, std::string_view key);
    void openMail(std::string_view what, const QString& address, std::string_view key);
    bool eventFilter(QObject* watched, QEvent* event) override;

    QPointer<OutputWindow> OutputWin_;
    QPointer<CouponCodeWindow> CouponWin_;
    QPointer<VerificationWindow> verifierWin_;
    QPointer<WebViewWindow> WebWin_;
    QPointer<MessageBox> MessageWindow_;
    QPointer<ProgressGauge> progressGauge_;
    QPointer<MainWindow> MainWin_;
    QPointer<AskerBox2> AskerWin_;
    QPointer<SplashWindow> splashWindow_;
    QPointer<QWidget> mainWindow_;

    MenuBar mainMenu_;
    std::unique_ptr<MenuPresenter> menus_;
    std::function<void()> terminate_;
    std::function<void(std::int32_t, std::int32_t)> doMenu_;
    std::function<QString()> chooseThemeFile_;
    std::function<bool(const QUrl&)> open_;
    AppDelegate* previous_ = nullptr;
};

// The pop-ups' path to the menu dispatcher: the delegate's barcodeDoMenu, or
// doMenu of the split tag when there is no delegate.  Returns 0.
std::int32_t ProcessMenu(std::int32_t tag);
// The verifier's call: the results of the verification window forward.
void SetVerificationResult(const char* text, std::int32_t flag);
// The link functions, through the delegate (nothing without one).
void launchWeb(const char* url, std::int32_t flag);
void launchPreview(const char* path, std::int32_t flag);
void launchMail(const char* url);

// The file of the built-in help page and of the user manual; nothing when missing.
std::optional<QString> helpPagePath();
std::optional<QString> manualPath();
// The names of the built-in themes, sorted.
std::vector<std::string> builtInThemeNames();

}  // namespace ludmark::windows
