// Every seam the windows take over from the headless program, installed as
// one record (app/services.h) for as long as this object lives: messages and panels, the
// keyboard and beep, the controls by item number, the clipboard, the progress
// gauge (through the delegate's outlet), what question answers set off
// (with the colour look-up of the user settings), Generate's batch runs, the
// verifier's window, and the main menu's model.
#pragma once

#include <memory>

#include "app/services.h"
#include "platform/controls.h"
#include "production/batch_run.h"
#include "production/custom_codes.h"
#include "theme/qt_prompter.h"
#include "verify/verification_run.h"
#include "windows/pane_mirror.h"
#include "windows/qt_clipboard.h"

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
    // The colour pages of the main window.
    void setColourBox(std::int32_t which) override { paneSetColourBox(which); }
    void setColourItems(std::int32_t which) override { paneSetColourItems(which); }
};

// A verification run brings the results of the verification window forward.
class WindowVerifierServices final : public VerifierServices {
   public:
    void showVerificationResults() override;
};

// Generate's batch runs (those of production/), and the coupon form of the
// delegate's CouponWin outlet.
class WindowBuildActions final : public BuildActions {
   public:
    explicit WindowBuildActions(AppDelegate& delegate) : delegate_(delegate) {}
    // The run, as the production actions run it; an export of one code made
    // without the preview (Show Dialogs off) tells the data page what it wrote.
    std::int32_t ProcessBarcodes() override;
    void GetAnyField(std::int32_t item, char* buffer, std::size_t capacity) override {
        production_.GetAnyField(item, buffer, capacity);
    }
    std::int64_t GetSerialText(char* start, char* finish, char* increment, char* current) override {
        return production_.GetSerialText(start, finish, increment, current);
    }
    std::int64_t GetImportText(char* itemText) override { return production_.GetImportText(itemText); }
    void GetImportFilename() override { production_.GetImportFilename(); }
    void DataBarCouponDialog() override;

   private:
    AppDelegate& delegate_;
    ProductionBuildActions production_;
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
    WindowBuildActions build_;
    WindowVerifierServices verifier_;
    PaneMirror mirror_;
    // Last member: installs the windows' services once the back ends above
    // exist, and puts back the record it replaced before they go.
    ScopedServices installed_;

    Services windowServices(AppDelegate& delegate);
};

}  // namespace ludmark::windows
