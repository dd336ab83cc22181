#include "windows/app_delegate.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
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
#include "theme/theme_manager.h"
#include "windows/app_settings.h"
#include "windows/help_window.h"
#include "windows/main_window.h"
#include "windows/progress_gauge.h"
#include "windows/splash_window.h"
#include "windows/verification_window.h"
#include "windows/window_kit.h"

namespace ludmark::windows {

namespace {

AppDelegate* current = nullptr;

void tellMissing(std::string_view what, std::string_view file) {
    std::string text(what);
    text += " is missing: ";
    text += file;
    text += " is not in the resources folder (set LUDMARK_RESOURCES to the folder that holds it).";
    platform::prompter().showMessage("Alert", text);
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
      doMenu_([](std::int32_t item, std::int32_t menuId) { doMenu(item, menuId); }),
      chooseThemeFile_([this] {
          return QFileDialog::getOpenFileName(MainWin_.data(), QStringLiteral("Choose a Theme File"),
                                              QString(), QStringLiteral("Themes (*.LMKTheme)"));
      }),
      open_([](const QUrl& url) { return QDesktopServices::openUrl(url); }),
      previous_(current) {
    menus_ = std::make_unique<MenuPresenter>(
        mainMenu_, [this](std::int32_t tag) { barcodeDoMenu(tag); },
        [this](const MenuItem& item) { directMenuItem(item); });
    menus_->setShortcut(kQuitTag, QKeySequence(QKeySequence::Quit));
    menus_->setShortcut(kManualTag, QKeySequence(QKeySequence::HelpContents));
    // However the application ends (Quit, the main window closed, the last
    // window closed), the event loop's end saves the settings.
    if (QCoreApplication* app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, this, [this] { applicationWillTerminate(); });
    current = this;
}

AppDelegate::~AppDelegate() {
    if (current == this) current = previous_;
}

AppDelegate* AppDelegate::shared() {
    return current;
}

void AppDelegate::setMainWindow(QWidget* w) {
    mainWindow_ = w;
}

void AppDelegate::watchWindow(QWidget* window) {
    if (window) window->installEventFilter(this);
}

bool AppDelegate::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Close && watched->isWidgetType())
        windowWillClose(static_cast<QWidget*>(watched));
    return QObject::eventFilter(watched, event);
}

void AppDelegate::awakeFromNib(StartUpSteps& steps) {
    steps.resetBarcodeDefaults();
    steps.installMenus(mainMenu_);
    // Read before the settings: a held key deletes them so the start is clean.
    const bool reset = steps.modifierHeld();
    steps.loadSettings(reset);
}

void AppDelegate::applicationDidFinishLaunching(StartUpSteps& steps) {
    if (ds.iBrow == 0) steps.showHelp(*this);
}

void AppDelegate::applicationWillTerminate() {
    saveDefaultSettings();
}

void AppDelegate::windowWillClose(QWidget* window) {
    if (window && window == mainWindow_) terminate();
}

void AppDelegate::terminate() {
    if (terminate_) terminate_();
}

// --- Menus ------------------------------------------------------------------------------

void AppDelegate::barcodeDoMenu(std::int32_t tag) {
    const MenuSplit split = splitMenuTag(tag);
    if (doMenu_) doMenu_(split.item, split.menuId);
}

void AppDelegate::MenuAction(std::int32_t tag) {
    switch (tag) {
        case kManualTag:
            launchPreview(QString(), 0);
            break;
        case kHelpWindowTag:
            loadWebWindow();
            break;
        case kSupportPageTag:
            launchWeb(linkSettings().supportPage, 1);
            break;
        case kHomePageTag:
            launchWeb(linkSettings().homePage, 1);
            break;
        case kSupportMailTag:
            launchMail(linkSettings().supportMail);
            break;
        case kSalesMailTag:
            launchMail(linkSettings().salesMail);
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
        if (path.isEmpty()) return;  // cancelled: the theme stays
        themes.LoadThemeFromURL(path.toStdString());
        return;
    }
    themes.setTheme(title.toStdString());
}

void AppDelegate::directMenuItem(const MenuItem& item) {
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
            MenuAction(item.tag);
            break;
    }
}

// --- Windows and links ------------------------------------------------------------------

void AppDelegate::loadWebWindow() {
    const std::optional<QString> page = helpPagePath();
    if (!page) {
        tellMissing("The help page", "help/index.html");
        return;
    }
    send(WebWin_.data(), [&](WebViewWindow& help) {
        help.loadWebPage(QUrl::fromLocalFile(*page));
        help.showWindow();
    });
}

void AppDelegate::loadVerificationWindow(int tab) {
    send(verifierWin_.data(), [&](VerificationWindow& verifier) {
        verifier.loadVerifierWindow(tab);
        verifier.show();
        verifier.raise();
        verifier.activateWindow();
    });
}

void AppDelegate::setVerificationResult(const QString& text, int flag) {
    send(verifierWin_.data(),
         [&](VerificationWindow& verifier) { verifier.loadResultsVerificationWindow(text, flag != 0); });
}

bool AppDelegate::openUrl(const QUrl& url) {
    return url.isValid() && open_ && open_(url);
}

void AppDelegate::launchWeb(const QString& url, int flag) {
    if (flag != 0) {
        openUrl(webUrl(url));  // a link that cannot be opened fails silently
        return;
    }
    if (const std::optional<QString> page = helpPagePath())
        openUrl(QUrl::fromLocalFile(*page));
    else
        tellMissing("The help page", "help/index.html");
}

void AppDelegate::launchPreview(const QString& path, int flag) {
    if (flag != 0) {
        if (!path.isEmpty()) openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
        return;
    }
    const std::optional<QString> manual = manualPath();
    if (!manual) {
        tellMissing("The user manual", "LudmarkManual.pdf");
        return;
    }
    // Without a program for PDF files nothing would open: say where the manual is.
    if (!openUrl(QUrl::fromLocalFile(*manual)))
        platform::prompter().showMessage(
            "Alert", "No program to show PDF files was found. The user manual is " +
                         QDir::toNativeSeparators(*manual).toStdString() + "; open it with a PDF viewer.");
}

void AppDelegate::launchMail(const QString& url) {
    openUrl(mailUrl(url));
}

void AppDelegate::openLink(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
        scheme == QLatin1String("mailto"))
        openUrl(url);
}

// --- Free functions ---------------------------------------------------------------------

std::int32_t ProcessMenu(std::int32_t tag) {
    if (AppDelegate* delegate = AppDelegate::shared()) {
        delegate->barcodeDoMenu(tag);
    } else {
        const MenuSplit split = splitMenuTag(tag);
        doMenu(split.item, split.menuId);
    }
    return 0;
}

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

std::vector<std::string> builtInThemeNames() {
    std::set<std::string> names;
    for (const std::filesystem::path& folder : ThemeManager::sharedManager().environment().themeFolders) {
        const QDir dir(QString::fromStdString(folder.string()));
        for (const QFileInfo& file : dir.entryInfoList({QStringLiteral("*.LMKTheme")}, QDir::Files)) {
            const std::string name = file.completeBaseName().toStdString();
            if (isPlainThemeName(name)) names.insert(name);
        }
    }
    return {names.begin(), names.end()};
}

}  // namespace ludmark::windows
