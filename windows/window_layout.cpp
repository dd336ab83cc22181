#include "windows/window_layout.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/fonts.h"
#include "theme/screen_place.h"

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
    output_ = std::make_unique<OutputWindow>();
    coupon_ = std::make_unique<CouponCodeWindow>();
    // The output window is the build's while it lives.
    Services withOutput = installedServices();
    withOutput.outputWindow = &output_->seam();
    outputSeam_ = std::make_unique<ScopedServices>(withOutput);

    d.setMainWin(main_.get());
    // The palette stays above the other windows: they open clear of it.
    setWindowKeptClear(main_.get());
    d.setMainWindow(main_.get());
    d.setWebWin(help_.get());
    d.setSplashWindow(splash_.get());
    d.setProgressGauge(gauge_.get());
    d.setVerifierWin(verifier_.get());
    d.setOutputWin(output_.get());
    d.setCouponWin(coupon_.get());
    d.setMessageWindow(&services_->prompter().messageWindow());
    d.setAskerWin(&services_->prompter().askerWindow());

    // The panes, once the services are in: their controls register by item number.
    auto* view =
        new MainView(main_->paneArea(), *main_, *main_->titleBar(), platform::fonts().installedFontNames());
    main_->setMainView(view);
    view->entry()->BarcodeTypePopup()->setMenu(d.menus().barcodeMenu());
    view->selectTab(0);

    main_->setMainMenu(d.menus().topMenu());
    // The keys of the menu work from the main window too.
    for (std::int32_t tag : {kQuitTag, kManualTag})
        if (QAction* action = d.menus().actionForTag(tag)) main_->addAction(action);
    help_->setLinkOpener([&d](const QUrl& url) { d.openLink(url); });

    for (QWidget* window :
         std::initializer_list<QWidget*>{main_.get(), help_.get(), splash_.get(), gauge_.get(),
                                         verifier_.get(), output_.get(), coupon_.get()})
        d.watchWindow(window);
}

// The windows made over the services go first, then the services (they point at the
// windows), then the other windows, then the delegate.
WindowLayout::~WindowLayout() {
    outputSeam_.reset();
    coupon_.reset();
    output_.reset();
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
    placeWholeOnScreen(*main_, area.topLeft() + QPoint(40, 60));
    main_->show();
}

void WindowLayout::showSplash() {
    // At start the splash goes by itself; "About Ludmark" keeps it until a click.
    splash_->showSplash(kSplashSeconds * 1000);
}

}  // namespace ludmark::windows
