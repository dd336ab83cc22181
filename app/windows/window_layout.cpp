#include "app/windows/window_layout.h"

#include <QGuiApplication>
#include <QScreen>

namespace ludmark::windows {

namespace {
constexpr int kSplashSeconds = 4;
}  // namespace

WindowLayout::WindowLayout()
    : delegate_(std::make_unique<AppDelegate>()),
      main_(std::make_unique<MainWindow>()),
      help_(std::make_unique<WebViewWindow>()),
      splash_(std::make_unique<SplashWindow>()),
      gauge_(std::make_unique<ProgressGauge>()),
      verifier_(std::make_unique<VerificationWindow>()) {
    AppDelegate& d = *delegate_;
    services_ = std::make_unique<WindowServices>(d, main_.get());

    d.setMainWin(main_.get());
    d.setMainWindow(main_.get());
    d.setWebWin(help_.get());
    d.setSplashWindow(splash_.get());
    d.setProgressGauge(gauge_.get());
    d.setVerifierWin(verifier_.get());
    d.setMessageWindow(&services_->prompter().messageWindow());
    d.setAskerWin(&services_->prompter().askerWindow());

    main_->setMainMenu(d.menus().topMenu());
    // The keys of the menu work from the main window too.
    for (std::int32_t tag : {kQuitTag, kManualTag})
        if (QAction* action = d.menus().actionForTag(tag)) main_->addAction(action);
    help_->setLinkOpener([&d](const QUrl& url) { d.openLink(url); });

    for (QWidget* window : std::initializer_list<QWidget*>{main_.get(), help_.get(), splash_.get(),
                                                           gauge_.get(), verifier_.get()})
        d.watchWindow(window);
}

// The services go first (they point at the windows), then the windows, then the delegate.
WindowLayout::~WindowLayout() {
    services_.reset();
    verifier_.reset();
    gauge_.reset();
    splash_.reset();
    help_.reset();
    main_.reset();
}

void WindowLayout::showWindows() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    main_->move(area.topLeft() + QPoint(40, 60));
    main_->show();
}

void WindowLayout::showSplash() {
    // At start the splash goes by itself; "About Ludmark" keeps it until a click.
    splash_->showSplash(kSplashSeconds * 1000);
}

}  // namespace ludmark::windows
