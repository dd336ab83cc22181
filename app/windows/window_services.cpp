/*
 * Connects the program's global service hooks to objects owned by one WindowServices. The
 * constructor registers the address of each member and the destructor clears the hooks again, so a
 * hook is valid only while that object lives. The small adapter classes pass calls on: gauge calls
 * to the delegate's current gauge, the others to the program's free functions.
 */
#include "app/windows/window_services.h"

#include "app/windows/app_delegate.h"
#include "app/windows/app_settings.h"
#include "app/windows/progress_gauge.h"
#include "platform/clipboard.h"
#include "platform/prompter.h"
#include "platform/system_services.h"
#include "production/answer_sheet.h"
#include "production/colour_library.h"
#include "production/menu_model.h"
#include "production/settings_file.h"
#include "render/build_cycle.h"

namespace ludmark::windows {

// The outlet is asked for at each call and not kept, so the gauge used is the one the delegate
// holds at that moment.
void OutletGauge::show(std::string_view title, std::int64_t maximum, std::int32_t mode) {
    AppDelegate::send(delegate_.progressGauge(),
                      [&](windows::ProgressGauge& g) { g.showGauge(title, maximum, mode); });
}

// The maximum is dropped here; the gauge gets it from show.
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
    return searchLibraryWith(colourLookUpSettings(), library, cyan, magenta, yellow, black, name) == 1;
}

bool WindowVerifierServices::saveDefaultSettings() {
    // The leading :: is needed: the plain name would find this member and call itself without end.
    return ::ludmark::saveDefaultSettings();
}

void WindowVerifierServices::reloadDefaultSettings() {
    ::ludmark::loadDefaultSettings();
}

void WindowVerifierServices::showVerificationResults() {
    SetVerificationResult("", 1);
}

WindowServices::WindowServices(AppDelegate& delegate, QWidget* mainWindow)
    : prompter_(mainWindow), gauge_(delegate) {
    platform::setPrompter(&prompter_);
    platform::setSystemServices(&system_);
    platform::setControls(&controls_);
    platform::setClipboard(&clipboard_);
    setProgressGauge(&gauge_);
    setAnswerActions(&answers_);
    setBuildActions(&build_);
    setVerifierServices(&verifier_);
    setMainMenu(&delegate.mainMenu());
}

WindowServices::~WindowServices() {
    // Cleared in reverse order and before the members are destroyed, so no hook is left pointing
    // at a dead object. The menu belongs to the delegate, which must therefore outlive this
    // object.
    setMainMenu(nullptr);
    setVerifierServices(nullptr);
    setBuildActions(nullptr);
    setAnswerActions(nullptr);
    setProgressGauge(nullptr);
    platform::setClipboard(nullptr);
    platform::setControls(nullptr);
    platform::setSystemServices(nullptr);
    platform::setPrompter(nullptr);
}

}  // namespace ludmark::windows
