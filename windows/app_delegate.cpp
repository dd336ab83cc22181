/*
 * Carries menu choices, start-up steps and links to the windows, the menu dispatcher and the
 * desktop. The menu presenter reports a choice by one of two callbacks: barcodeDoMenu, which
 * splits the tag and runs doMenu_, or directMenuItem, which passes the tags it does not handle to
 * MenuAction. Links become a QUrl, go through open_, and a valid one that nothing takes is told to
 * the user through the prompter. The tick marks are worked out anew from ds and the theme manager,
 * not tracked. awakeFromNib comes before applicationDidFinishLaunching, whose test of ds.iBrow
 * relies on the settings being loaded.
 */
#include "windows/app_delegate.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMetaObject>
#include <algorithm>
#include <set>

#include "platform/prompter.h"
#include "platform/resources.h"
#include "production/barcode_menu.h"
#include "production/menu_dispatch.h"
#include "production/settings_file.h"
#include "shell/utilities.h"
#include "symbology/core/catalogue.h"
#include "symbology/core/design_state.h"
#include "theme/message_windows.h"
#include "theme/qt_prompter.h"
#include "theme/theme_manager.h"
#include "windows/app_settings.h"
#include "windows/entry_pane.h"
#include "windows/help_window.h"
#include "windows/main_view.h"
#include "windows/main_window.h"
#include "windows/pane_mirror.h"
#include "windows/progress_gauge.h"
#include "windows/splash_window.h"
#include "windows/verification_window.h"
#include "windows/window_kit.h"

namespace ludmark::windows {

namespace {

// The newest delegate, not owned. Each delegate keeps the one before it in previous_, so with A
// made and then B this is B, and destroying B puts A back.
AppDelegate* current = nullptr;

void tellMissing(std::string_view what, std::string_view file) {
    std::string text(what);
    text += " is missing: ";
    text += file;
    text += " is not in the resources folder (set LUDMARK_RESOURCES to the folder that holds it).";
    platform::prompter().showMessage("Alert", text);
}

void tell(const std::string& text) {
    platform::prompter().showMessage("Alert", text);
}

// What a person reads when nothing could open a link: what was to open, that
// no program for it was found, and where it is, to open by hand.
std::string noBrowser(std::string_view what, const QString& address) {
    return "No web browser was found. " + std::string(what) + " is " + address.toStdString() +
           "; open it in a web browser.";
}

// The callers pass the path of a mailto URL, so the person reads the plain address without the
// scheme in front.
std::string noMailProgram(std::string_view what, const QString& address) {
    return "No mail program was found. " + std::string(what) + " is " + address.toStdString() +
           "; write to it from a mail program.";
}

// An address of the settings that is not one the item can open.
std::string badAddress(std::string_view what, const QString& address, std::string_view key,
                       std::string_view kind) {
    return std::string(what) + " in the settings, \"" + address.trimmed().toStdString() + "\", is not " +
           std::string(kind) + ": set " + std::string(key) + " in " +
           QDir::toNativeSeparators(userDefaultsPath()).toStdString() + ".";
}

}  // namespace

// --- Start-up steps -----------------------------------------------------------------

void StartUpSteps::resetBarcodeDefaults() {
    ResetBarcodeDefaults();
}

void StartUpSteps::installMenus(MenuBar& bar) {
    installBarcodeMenu(bar);
}

bool StartUpSteps::modifierHeld() {
    return optionKeyDown() != 0;
}

void StartUpSteps::loadSettings(bool reset) {
    startUpSettings(reset);
}

void StartUpSteps::showHelp(AppDelegate& delegate) {
    delegate.loadWebWindow();
}

// --- The delegate -----------------------------------------------------------------------

AppDelegate::AppDelegate()
    : mainMenu_(mainMenuModel(builtInThemeNames())),
      terminate_([] { QCoreApplication::quit(); }),
      doMenu_([this](std::int32_t item, std::int32_t menuId) {
          // The handler may change ds.fileDia, so the ticks are worked out again after it has run.
          // A handler set by setMenuHandler replaces both calls.
          doMenu(item, menuId);
          showChoiceTicks();
      }),
      chooseThemeFile_([this] {
          // MainWin_ is read when the panel opens, not here: the delegate is made before a main
          // window can be registered with it.
          return runFilePanel({FilePanel::Kind::Open, MainWin_.data(), QStringLiteral("Choose a Theme File"),
                               QString(), QStringLiteral("Themes (*.LMKTheme)")});
      }),
      open_([](const QUrl& url) { return QDesktopServices::openUrl(url); }),
      previous_(current) {
    // Built in the body because its callbacks use this object; the first takes the tag of a menu
    // command, the second any other item.
    menus_ = std::make_unique<MenuPresenter>(
        mainMenu_, [this](std::int32_t tag) { barcodeDoMenu(tag); },
        [this](const MenuItem& item) { directMenuItem(item); });
    // A code type chosen from the menu is shown on the pop-up by its item's own
    // title; one whose choice was cancelled (the coupon form) left the type as it was.
    menus_->setCommandDone([this](const MenuItem& item) {
        // Runs after a command has finished, so the cancelled state is that of this command. Each
        // link from window to entry pane is tested, as a menu may be used before they exist.
        if (!MainWin_ || !isCodeTypeItem(mainMenu_, item.tag) || menuCommandCancelled()) return;
        if (MainView* view = MainWin_->mainView())
            if (EntryView* entry = view->entry()) entry->BarcodeTypePopup()->showChosenType(qs(item.title));
    });
    menus_->setShortcut(kQuitTag, QKeySequence(QKeySequence::Quit));
    menus_->setShortcut(kManualTag, QKeySequence(QKeySequence::HelpContents));
    // However the application ends (Quit, the main window closed, the last
    // window closed), the event loop's end saves the settings.
    if (QCoreApplication* app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, this, [this] { applicationWillTerminate(); });
    // previous_ took the old value in the initialiser list; setting current any earlier would make
    // the delegate its own predecessor.
    current = this;
    showChoiceTicks();
}

AppDelegate::~AppDelegate() {
    // A delegate that is no longer the newest leaves current alone, so destroying it does not take
    // shared() away from a later one.
    if (current == this) current = previous_;
}

AppDelegate* AppDelegate::shared() {
    return current;
}

void AppDelegate::setMainWindow(QWidget* w) {
    mainWindow_ = w;
}

void AppDelegate::watchWindow(QWidget* window) {
    // Qt keeps one entry per filter object, so watching the same window twice does not report its
    // closing twice.
    if (window) window->installEventFilter(this);
}

bool AppDelegate::eventFilter(QObject* watched, QEvent* event) {
    // The type test makes the cast below valid. The filter sees the close event before the window
    // does and does not consume it, so the window still handles its own closing.
    if (event->type() == QEvent::Close && watched->isWidgetType())
        windowWillClose(static_cast<QWidget*>(watched));
    return QObject::eventFilter(watched, event);
}

// The order matters: the built-in barcode defaults are set first so that the settings loaded
// afterwards can replace them, and the menus exist before the ticks are set.
void AppDelegate::awakeFromNib(StartUpSteps& steps) {
    steps.resetBarcodeDefaults();
    steps.installMenus(mainMenu_);
    // Read before the settings: a held key deletes them so the start is clean.
    const bool reset = steps.modifierHeld();
    steps.loadSettings(reset);
    // The constructor set the ticks from the values before loading; the settings may have changed
    // the export destination or the theme since.
    showChoiceTicks();
}

void AppDelegate::applicationDidFinishLaunching(StartUpSteps& steps) {
    // Zero asks for the help window at launch; any other value leaves it closed.
    if (ds.iBrow == 0) steps.showHelp(*this);
}

void AppDelegate::applicationWillTerminate() {
    saveDefaultSettings();
}

void AppDelegate::windowWillClose(QWidget* window) {
    // mainWindow_ turns null when its window is destroyed, so without the first test a null
    // argument would then match it and quit the application.
    if (window && window == mainWindow_) terminate();
}

void AppDelegate::terminate() {
    // An empty function given to setTerminate makes quitting do nothing instead of throwing.
    if (terminate_) terminate_();
}

// --- Menus ------------------------------------------------------------------------------

void AppDelegate::barcodeDoMenu(std::int32_t tag) {
    // A tag carries both the item and its menu id; the handler takes them apart, so they are split
    // here.
    const MenuSplit split = splitMenuTag(tag);
    if (doMenu_) doMenu_(split.item, split.menuId);
    // A code type's presets, a custom code type or a text size from a menu.
    showAutoTextSize();
}

void AppDelegate::MenuAction(std::int32_t tag) {
    switch (tag) {
        case kManualTag:
            // With flag 0 the path is ignored and the manual is opened.
            launchPreview(QString(), 0);
            break;
        case kHelpWindowTag:
            loadWebWindow();
            break;
        case kSupportPageTag:
            openWebPage("The support page", linkSettings().supportPage, "SupportPage");
            break;
        case kHomePageTag:
            openWebPage("The home page", linkSettings().homePage, "HomePage");
            break;
        case kSupportMailTag:
            openMail("The technical-support address", linkSettings().supportMail, "SupportMail");
            break;
        case kSalesMailTag:
            openMail("The sales address", linkSettings().salesMail, "SalesMail");
            break;
        case kVerificationTag:
            loadVerificationWindow(0);
            break;
        default:
            break;  // not one of ours: nothing
    }
}

void AppDelegate::showHelp() {
    MenuAction(kManualTag);
}

void AppDelegate::ThemeMenuAction(const QString& title) {
    ThemeManager& themes = ThemeManager::sharedManager();
    if (title == QLatin1String(kCustomThemeTitle)) {
        const QString path = chooseThemeFile_ ? chooseThemeFile_() : QString();
        // Returning here also leaves the ticks as they were, which still match the theme in use.
        if (path.isEmpty()) return;  // cancelled: the theme stays
        themes.LoadThemeFromURL(path.toStdString());
    } else {
        themes.setTheme(title.toStdString());
    }
    showChoiceTicks();
}

// Compares every tick with the state it stands for and touches only those that differ. The menu's
// listeners are notified once at the end, and not at all when nothing changed.
void AppDelegate::showChoiceTicks() {
    bool changed = false;
    // The export destination: at most one of the three places is ticked.
    const std::pair<std::int32_t, std::int32_t> places[] = {
        {kBarcodesFolderTag, 1}, {kDefaultBarcodeTag, 2}, {kChosenFolderTag, 3}};
    // The result is gathered with |= and not ||, which would stop calling setItemCheck after the
    // first change. When fileDia goes from 1 to 3, the first place must lose its tick and the
    // third must still gain one. A value outside 1 to 3 leaves all three without a tick.
    for (const auto& [tag, fileDia] : places)
        changed |= setItemCheck(mainMenu_, kBarcodeMenuColumn, tag, ds.fileDia == fileDia);
    const std::string theme = currentThemeTitle(ThemeManager::sharedManager().savedChoice());
    // The theme items share one tag, so the title tells them apart; separators and items with
    // other tags are left alone.
    if (Menu* menu = mainMenu_.columnMenu(kThemeMenuColumn))
        for (MenuItem& item : menu->items)
            if (!item.separator && item.tag == kThemeItemTag && item.checked != (item.title == theme)) {
                item.checked = item.title == theme;
                changed = true;
            }
    if (changed) mainMenu_.notify();
}

void AppDelegate::directMenuItem(const MenuItem& item) {
    // The slot is called by name on whichever widget has the focus, so text fields need no common
    // base class. A widget without such a slot makes the call fail, and the result is ignored.
    const auto editAction = [](const char* slot) {
        if (QWidget* focus = QApplication::focusWidget()) QMetaObject::invokeMethod(focus, slot);
    };
    switch (item.tag) {
        case kAboutTag:
            send(splashWindow_.data(), [](SplashWindow& splash) { splash.showSplash(); });
            break;
        case kQuitTag:
            terminate();
            break;
        case kCutTag:
            editAction("cut");
            break;
        case kCopyTag:
            editAction("copy");
            break;
        case kPasteTag:
            editAction("paste");
            break;
        case kSelectAllTag:
            editAction("selectAll");
            break;
        case kThemeItemTag:
            ThemeMenuAction(qs(item.title));
            break;
        default:
            // Tags not listed above are the help, link and verification items; MenuAction ignores
            // those it does not know.
            MenuAction(item.tag);
            break;
    }
}

// --- Windows and links ------------------------------------------------------------------

void AppDelegate::loadWebWindow() {
    const std::optional<QString> page = helpPagePath();
    // Checked before the outlet, so a missing page is told even when no help window is registered.
    if (!page) {
        tellMissing("The help page", "help/index.html");
        return;
    }
    send(WebWin_.data(), [&](WebViewWindow& help) {
        // The page is loaded before the window is shown, so it comes up with the help page already
        // requested.
        help.loadWebPage(QUrl::fromLocalFile(*page));
        help.showWindow();
    });
}

void AppDelegate::loadVerificationWindow(int tab) {
    send(verifierWin_.data(), [&](VerificationWindow& verifier) { verifier.openWindow(tab); });
}

void AppDelegate::setVerificationResult(const QString& text, int flag) {
    send(verifierWin_.data(),
         [&](VerificationWindow& verifier) { verifier.loadResultsVerificationWindow(text, flag != 0); });
}

bool AppDelegate::openUrl(const QUrl& url) {
    // False has three causes: an invalid URL, no opener set, or an opener that found no program.
    return url.isValid() && open_ && open_(url);
}

void AppDelegate::openOrTell(const QUrl& url, const std::string& nothingOpened) {
    // An invalid URL is passed over in silence, so a caller that wants a refused address told must
    // test it first, as openWebPage and openMail do.
    if (url.isValid() && !openUrl(url)) tell(nothingOpened);
}

void AppDelegate::openWebPage(std::string_view what, const QString& address, std::string_view key) {
    const QUrl url = webUrl(address);
    // The settings are the user's to correct, so a refused address is told with its key;
    // launchWeb, given the same address, stays silent.
    if (!url.isValid()) {
        tell(badAddress(what, address, key, "a web address (http or https)"));
        return;
    }
    openOrTell(url, noBrowser(what, url.toString()));
}

void AppDelegate::openMail(std::string_view what, const QString& address, std::string_view key) {
    const QUrl url = mailUrl(address);
    if (!url.isValid()) {
        tell(badAddress(what, address, key, "a mail address"));
        return;
    }
    // The path of a mailto URL is the bare address, even when the setting was written with
    // "mailto:".
    openOrTell(url, noMailProgram(what, url.path()));
}

void AppDelegate::launchWeb(const QString& url, int flag) {
    if (flag != 0) {
        const QUrl page = webUrl(url);  // anything but http and https opens nothing
        // For a refused address the message is still built, from an empty URL, but openOrTell does
        // not show it.
        openOrTell(page, noBrowser("The page", page.toString()));
        return;
    }
    if (const std::optional<QString> page = helpPagePath())
        openOrTell(QUrl::fromLocalFile(*page), noBrowser("The help page", QDir::toNativeSeparators(*page)));
    else
        tellMissing("The help page", "help/index.html");
}

void AppDelegate::launchPreview(const QString& path, int flag) {
    if (flag != 0) {
        if (path.isEmpty()) return;
        // A relative path is resolved against the current directory, as both the file URL and the
        // message need the full location.
        const QString file = QFileInfo(path).absoluteFilePath();
        openOrTell(QUrl::fromLocalFile(file), "No program to open this file was found. The file is " +
                                                  QDir::toNativeSeparators(file).toStdString() + ".");
        return;
    }
    const std::optional<QString> manual = manualPath();
    if (!manual) {
        tellMissing("The user manual", "LudmarkManual.pdf");
        return;
    }
    // Without a program for PDF files nothing would open: say where the manual is.
    openOrTell(QUrl::fromLocalFile(*manual), "No program to show PDF files was found. The user manual is " +
                                                 QDir::toNativeSeparators(*manual).toStdString() +
                                                 "; open it with a PDF viewer.");
}

void AppDelegate::launchMail(const QString& url) {
    const QUrl mail = mailUrl(url);
    // An address mailUrl refuses gives an invalid URL, and then nothing opens and nothing is told.
    openOrTell(mail, noMailProgram("The address", mail.path()));
}

void AppDelegate::openLink(const QUrl& url) {
    // The URL is passed on as it came, so a mailto link keeps a query such as a subject, which
    // launchMail would refuse. Other schemes, "file" for one, are dropped without a message.
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        openOrTell(url, noBrowser("The link", url.toString()));
    else if (scheme == QLatin1String("mailto"))
        openOrTell(url, noMailProgram("The address", url.path()));
}

// --- Free functions ---------------------------------------------------------------------

std::int32_t ProcessMenu(std::int32_t tag) {
    if (AppDelegate* delegate = AppDelegate::shared()) {
        delegate->barcodeDoMenu(tag);
    } else {
        // Without a delegate the command still runs, but neither the ticks nor the automatic text
        // size are brought up to date.
        const MenuSplit split = splitMenuTag(tag);
        doMenu(split.item, split.menuId);
    }
    return 0;
}

// The text is read as UTF-8, and a null pointer counts as empty text because the results window
// takes a QString.
void SetVerificationResult(const char* text, std::int32_t flag) {
    if (AppDelegate* delegate = AppDelegate::shared())
        delegate->setVerificationResult(QString::fromUtf8(text ? text : ""), flag);
}

void launchWeb(const char* url, std::int32_t flag) {
    if (AppDelegate* delegate = AppDelegate::shared())
        delegate->launchWeb(QString::fromUtf8(url ? url : ""), flag);
}

void launchPreview(const char* path, std::int32_t flag) {
    if (AppDelegate* delegate = AppDelegate::shared())
        delegate->launchPreview(QString::fromUtf8(path ? path : ""), flag);
}

void launchMail(const char* url) {
    if (AppDelegate* delegate = AppDelegate::shared())
        delegate->launchMail(QString::fromUtf8(url ? url : ""));
}

std::optional<QString> helpPagePath() {
    if (const auto path = platform::resourcePathIn("help", "index.html"))
        return QString::fromStdString(path->string());
    return std::nullopt;
}

std::optional<QString> manualPath() {
    if (const auto path = platform::resourcePath("LudmarkManual", "pdf"))
        return QString::fromStdString(path->string());
    return std::nullopt;
}

// The set sorts the names and merges a theme found in several folders: two files called
// Dark.LMKTheme give one "Dark". The delegate's constructor builds the theme menu from this list,
// so a file added later does not appear in that menu.
std::vector<std::string> builtInThemeNames() {
    std::set<std::string> names;
    for (const std::filesystem::path& folder : ThemeManager::sharedManager().environment().themeFolders) {
        const QDir dir(QString::fromStdString(folder.string()));
        for (const QFileInfo& file : dir.entryInfoList({QStringLiteral("*.LMKTheme")}, QDir::Files)) {
            // Only the last suffix is cut, so Blue.v2.LMKTheme gives "Blue.v2"; names that
            // isPlainThemeName refuses are left out of the menu.
            const std::string name = file.completeBaseName().toStdString();
            if (isPlainThemeName(name)) names.insert(name);
        }
    }
    return {names.begin(), names.end()};
}

}  // namespace ludmark::windows
