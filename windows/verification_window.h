// The verification window: verify an exported EPS file and read the report.
// Two pages: Verify (tab 0) with the Verify, Save and Close buttons, and
// Results (tab 1) with the report in a themed, read-only text field.  Closing
// only hides it; the last report stays in the results field.  Brought
// forward from the Verify menu, it shows the report the verifier's log
// holds whenever the log changed since the field was filled, so after a
// restart, or a `ludmark verify` while it stood open, the Results page has
// the last report the verifier wrote.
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
    // The Verify menu's command: the field takes the report the log holds
    // now, unless the log is as it was when the field was filled (a report
    // the window measured and could not keep then stays); then tab `tab` is
    // selected and the window comes to the front.
    void openWindow(int tab);
    // A run begins: the results tab, emptied until the run's report is
    // shown, so an older report is never taken for this one.  text and setAll
    // are not used.
    void loadResultsVerificationWindow(const QString& text, bool setAll);

    // Verify: asks for a file, verifies it as `ludmark verify` does and shows
    // the report on the results tab.  A report that could not be written is
    // shown all the same, and told with the command's alert ("The report
    // could not be written: PATH (reason)").  A file the command refuses gets
    // the command's alert, and the window stays as it was.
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
    // Shows text; log is what the log held when it was taken.
    void setReport(const QString& text, const QString& log);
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
    QString logText_;       // what the log held when the field was last filled
    bool logRead_ = false;  // the field was filled at least once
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
// that cannot be read gives the system's reason.  Its last line says what
// the next Verify does: write a new report in its place, or, where none can
// be kept (a folder at its name, a folder that takes no file), show the
// report measured and keep none.
QString lastVerifierReport();

}  // namespace ludmark::windows
