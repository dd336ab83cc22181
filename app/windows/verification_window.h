// The verification window as far as it goes for now: its two pages (Verify
// and Results) and the calls that bring it forward.  The results page shows
// the last report the verifier wrote; the verify page says how to verify a
// file until its own controls are built.
#pragma once

#include <QString>

#include "theme/message_windows.h"

class QStackedWidget;
class QTextBrowser;

namespace ludmark {
class TDWButton;
class TDWLabel;
class TDWSegmentedControl;
}  // namespace ludmark

namespace ludmark::windows {

inline constexpr int kVerifyTab = 0;
inline constexpr int kResultsTab = 1;

class VerificationWindow final : public ThemedPanel {
   public:
    explicit VerificationWindow(QWidget* parent = nullptr);

    // Selects tab `tab` (0 Verify, 1 Results; any other: Verify) and re-reads the theme.
    void loadVerifierWindow(int tab);
    // A run begins: the results tab, emptied until the run's report is
    // shown (showReport), so an older report is never taken for this one.
    // text and setAll are not used.
    void loadResultsVerificationWindow(const QString& text, bool setAll);
    // The results page shows the verifier's last report.
    void showReport();
    int selectedTab() const;
    QTextBrowser* results() const { return results_; }

   private:
    TDWLabel* titleBar_;
    TDWSegmentedControl* tabs_;
    QStackedWidget* pages_;
    QTextBrowser* results_;
    TDWButton* closeButton_;
    bool placed_ = false;
};

// The text of the verifier's last report, line ends as line feeds ("" when there is none).
QString lastVerifierReport();

}  // namespace ludmark::windows
