// Every seam the windows take over from the headless program, installed in
// one place for as long as this object lives: messages and panels, the
// keyboard and beep, the controls by item number, the clipboard, the progress
// gauge (through the delegate's outlet), what question answers set off
// (with the colour look-up of the user settings), Generate's batch runs, the
// verifier's window, and the main menu's model.
#pragma once

#include <memory>

#include "app/windows/qt_clipboard.h"
#include "platform/controls.h"
#include "production/batch_run.h"
#include "production/custom_codes.h"
#include "theme/qt_prompter.h"
#include "verify/verification_run.h"

namespace ludmark::windows {

class AppDelegate;

// The gauge calls of the runs, sent to the delegate's progressGauge outlet.
class OutletGauge final : public ludmark::ProgressGauge {
   public:
    explicit OutletGauge(AppDelegate& delegate) : delegate_(delegate) {}
    void show(std::string_view title, std::int64_t maximum, std::int32_t mode) override;
    void set(std::int64_t current, std::int64_t maximum) override;
    void text(std::string_view text) override;
    void close() override;

   private:
    AppDelegate& delegate_;
};

// The answers of the question sheets, with the colour look-up of the user settings.
class WindowAnswerActions final : public DesignAnswerActions {
   public:
    bool searchLibrary(std::int32_t library, const std::string& name, std::int32_t& cyan,
                       std::int32_t& magenta, std::int32_t& yellow, std::int32_t& black) override;
};

// A verification run keeps the design through the settings file, and brings
// the results of the verification window forward.
class WindowVerifierServices final : public VerifierServices {
   public:
    bool saveDefaultSettings() override;
    void reloadDefaultSettings() override;
    void showVerificationResults() override;
};

class WindowServices {
   public:
    // mainWindow: the window questions hang from.
    WindowServices(AppDelegate& delegate, QWidget* mainWindow);
    ~WindowServices();
    WindowServices(const WindowServices&) = delete;
    WindowServices& operator=(const WindowServices&) = delete;

    QtPrompter& prompter() { return prompter_; }
    platform::ControlRegistry& controls() { return controls_; }

   private:
    QtPrompter prompter_;
    QtSystemServices system_;
    platform::ControlRegistry controls_;
    QtClipboard clipboard_;
    OutletGauge gauge_;
    WindowAnswerActions answers_;
    ProductionBuildActions build_;
    WindowVerifierServices verifier_;
};

}  // namespace ludmark::windows
