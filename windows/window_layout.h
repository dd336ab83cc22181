// The application's window layout, built in code: the delegate, every window
// of its registry (main window, help, splash, progress gauge, verification,
// output, coupon form, and the prompter's message and question windows), the outlets set once,
// and the services the windows install.  It owns the windows; the outlets
// only point at them.
//
// Panes and windows still to come are added here: made, placed from
// layout_table.h, registered with the delegate (an outlet) and watched
// (watchWindow), and their controls registered by item number.
#pragma once

#include <memory>

#include "windows/app_delegate.h"
#include "windows/coupon_window.h"
#include "windows/help_window.h"
#include "windows/main_window.h"
#include "windows/output_window.h"
#include "windows/progress_gauge.h"
#include "windows/splash_window.h"
#include "windows/verification_window.h"
#include "windows/window_services.h"

namespace ludmark::windows {

class WindowLayout {
   public:
    WindowLayout();
    ~WindowLayout();
    WindowLayout(const WindowLayout&) = delete;
    WindowLayout& operator=(const WindowLayout&) = delete;

    AppDelegate& delegate() { return *delegate_; }
    MainWindow& mainWindow() { return *main_; }
    WebViewWindow& helpWindow() { return *help_; }
    SplashWindow& splashWindow() { return *splash_; }
    ProgressGauge& gauge() { return *gauge_; }
    VerificationWindow& verificationWindow() { return *verifier_; }
    OutputWindow& outputWindow() { return *output_; }
    CouponCodeWindow& couponWindow() { return *coupon_; }
    WindowServices& services() { return *services_; }

    // What the layout shows when it is loaded: the main window, at the top
    // left of the screen.
    void showWindows();
    // The splash window for a few seconds, above the others (shown last, so
    // that it is in front even without a window manager).
    void showSplash();

   private:
    std::unique_ptr<AppDelegate> delegate_;
    std::unique_ptr<MainWindow> main_;
    std::unique_ptr<WebViewWindow> help_;
    std::unique_ptr<SplashWindow> splash_;
    std::unique_ptr<ProgressGauge> gauge_;
    std::unique_ptr<VerificationWindow> verifier_;
    std::unique_ptr<WindowServices> services_;
    // Made once the services are in place: their controls register with the windows' registry.
    std::unique_ptr<OutputWindow> output_;
    std::unique_ptr<CouponCodeWindow> coupon_;
    std::unique_ptr<ScopedServices> outputSeam_;
};

}  // namespace ludmark::windows
