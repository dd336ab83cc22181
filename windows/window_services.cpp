/*
 * Connects the program's service interfaces to the application's windows. WindowServices owns the
 * back ends and installs a service set that points at them. Gauge calls and the coupon command go
 * through the delegate's outlets, looked up at each call, while a build command runs
 * processBarcodes and may then report the written file on the data page.
 */
#include "windows/window_services.h"

#include "platform/clipboard.h"
#include "platform/prompter.h"
#include "platform/system_services.h"
#include "production/answer_sheet.h"
#include "production/batch_run.h"
#include "production/colour_library.h"
#include "production/menu_model.h"
#include "render/build_cycle.h"
#include "symbology/core/design_state.h"
#include "windows/app_delegate.h"
#include "windows/app_settings.h"
#include "windows/entry_pane.h"
#include "windows/progress_gauge.h"

namespace ludmark::windows {

void OutletGauge::show(std::string_view title, std::int64_t maximum, std::int32_t mode) {
    AppDelegate::send(delegate_.progressGauge(),
                      [&](windows::ProgressGauge& g) { g.showGauge(title, maximum, mode); });
}

// The second argument is not passed on; the gauge gets its maximum from show.
void OutletGauge::set(std::int64_t current, std::int64_t) {
    AppDelegate::send(delegate_.progressGauge(), [&](windows::ProgressGauge& g) { g.setGauge(current); });
}

void OutletGauge::text(std::string_view text) {
    AppDelegate::send(delegate_.progressGauge(), [&](windows::ProgressGauge& g) { g.setGaugeText(text); });
}

void OutletGauge::close() {
    AppDelegate::send(delegate_.progressGauge(), [](windows::ProgressGauge& g) { g.closeGauge(); });
}

bool WindowAnswerActions::searchLibrary(std::int32_t library, const std::string& name, std::int32_t& cyan,
                                        std::int32_t& magenta, std::int32_t& yellow, std::int32_t& black) {
    // Only a result of exactly 1 counts as found; the four colour parts come back through the
    // references.
    return searchLibraryWith(colourLookUpSettings(), library, cyan, magenta, yellow, black, name) == 1;
}

void WindowVerifierServices::showVerificationResults() {
    SetVerificationResult("", 1);
}

std::int32_t WindowBuildActions::ProcessBarcodes() {
    // For example, background 0 with showDia 1 takes the reporting path; background 1 or showDia 0
    // runs without a report.
    const bool exportsAtOnce = ds.background == 0 && ds.showDia == 1;
    RunReport report;  // what a run wrote is kept only where the page tells it
    if (!exportsAtOnce) {
        processBarcodes(nullptr);
        return 0;
    }
    // Constructed before the run and handed over after it, so keep this order.
    const FailedWrites failed;
    processBarcodes(&report);
    // Of several written files only the last is passed on, and an empty string when none was
    // written.
    showWrittenOnDataPage(report.written.empty() ? std::string() : report.written.back(), failed);
    return 0;
}

void WindowBuildActions::DataBarCouponDialog() {
    AppDelegate::send(delegate_.CouponWin(), [](CouponCodeWindow& form) { form.loadCouponCodeWindow(); });
}

// installed_ holds pointers to this object's own members, so they must stay alive while the set is
// in use.
WindowServices::WindowServices(AppDelegate& delegate, QWidget* mainWindow)
    : prompter_(mainWindow), gauge_(delegate), build_(delegate), installed_(windowServices(delegate)) {}

WindowServices::~WindowServices() = default;

// The services installed now with the windows' back ends in place of the
// headless ones; fonts, the output window, the export and the screen mirror
// stay as they are.
Services WindowServices::windowServices(AppDelegate& delegate) {
    // Starting from a copy keeps every service not assigned below. WindowLayout later copies the
    // installed set the same way to add its output window.
    Services s = installedServices();
    s.prompter = &prompter_;
    s.systemServices = &system_;
    s.controls = &controls_;
    s.clipboard = &clipboard_;
    s.progressGauge = &gauge_;
    s.answerActions = &answers_;
    s.buildActions = &build_;
    s.verifierServices = &verifier_;
    s.mainMenu = &delegate.mainMenu();
    s.screenMirror = &mirror_;
    return s;
}

}  // namespace ludmark::windows
