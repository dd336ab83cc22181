// The verification window: verify an exported EPS file and read the report.
// Two pages: Verify (tab 0) with the Verify, Save and Close buttons, and
// Results (tab 1) with the report in a themed, read-only text field.  Closing
// only hides it; the last report stays in the results field.  Opened from the
// Verify menu, it shows the report the verifier's log holds, so after a
// restart (or a `ludmark verify` meanwhile) the Results page has the last
// report the verifier wrote.
#pragma once

#include <QString>
#include <cstdint>

#include "theme/message_windows.h"

class QStackedWidget;

namespace ludmark {
class TDWButton;
class TDWLabel;
class TDWSegmentedControl;
class TDWTextScrollView;
}  // namespace ludmark

namespace ludmark::windows {

inline constexpr int kVerifyTab = 0;
inline constexpr int kResultsTab = 1;

class VerificationWindow final : public ThemedPanel {
   public:
    explicit VerificationWindow(QWidget* parent = nullptr);

    // Selects tab `tab` (0 Verify, 1 Results; any other: Verify) and re-reads the theme.  Returns 0.
    int loadVerifierWindow(int tab);
    // The Verify menu's command: a window that was closed (or never shown)
    // first takes the report the log holds now; then tab `tab` is selected and
    // the window comes to the front.  A window already open keeps what it shows.
    void openWindow(int tab);
    // A run begins: the results tab, emptied until the run's report is
    // shown, so an older report is never taken for this one.  text and setAll
    // are not used.
    void loadResultsVerificationWindow(const QString& text, bool setAll);

    // Verify: asks for a file, verifies it as `ludmark verify` does, shows the
    // report on the results tab (or, when the report could not be written, an
    // empty field and message 33).  A file the command refuses gets the
    // command's alert, and the window stays as it was.
    void VerifyBarcode();
    // Save: asks for a file and writes the shown report into it, as UTF-8.
    void SaveResults();
    void CloseWindow() { close(); }

    // The results field shows the verifier's last report (as the log holds it).
    void showReport();
    // The report as shown, line ends as the log has them (CR).
    const QString& shownReport() const { return shown_; }
    int selectedTab() const;
    TDWTextScrollView* TestResults() const { return TestResults_; }
    TDWSegmentedControl* tabs() const { return tabs_; }
    TDWButton* verifyButton() const { return verifyButton_; }
    TDWButton* closeButton() const { return closeButton_; }

   private:
    void setReport(const QString& text);
    // Courier 12 (a fixed-pitch font at 12 pixels where Courier is not
    // installed), left aligned, read-only, scrolling both ways.
    void styleReportView();

    TDWLabel* titleBar_;
    TDWSegmentedControl* tabs_;
    QStackedWidget* pages_;
    TDWTextScrollView* TestResults_;
    TDWButton* verifyButton_;
    TDWButton* saveButton_;
    TDWButton* closeButton_;
    QString shown_;
    bool placed_ = false;
};

// The most a log read for the window may hold: some hundred times the longest
// report (a Code 128 symbol of 254 characters reports in under 30 KB).
inline constexpr std::int64_t kLargestVerifierLog = 4 * 1024 * 1024;

// The text of the verifier's last report, its line ends as written (CR); ""
// when there is none (no log yet).  The data line of a report is UTF-8, its
// FNC1 and control bytes written readably; a log of earlier runs that is not
// UTF-8 (raw decoded bytes above 127) is read as Mac Roman, so it always
// shows.  A log that is no report is not read, and what stands there is said
// in its place: one that is not a regular file (a folder, a pipe, a device, a
// socket, a symbolic link, which the verifier never writes through) is left
// alone, never opened; one larger than kLargestVerifierLog is not shown; one
// that cannot be read gives the system's reason.
QString lastVerifierReport();

}  // namespace ludmark::windows
