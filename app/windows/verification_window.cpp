/*
 * A window of two pages under a pair of tabs, fed by the verifier's log file. A tab click goes
 * through loadVerifierWindow, which sets tab and page together and, for the results, has
 * showReport read the log back through lastVerifierReport. When a run begins,
 * loadResultsVerificationWindow empties the results page, and showReport has to follow to fill it.
 */
#include "app/windows/verification_window.h"

#include <QStackedWidget>
#include <QTextBrowser>
#include <fstream>
#include <sstream>

#include "app/windows/layout_table.h"
#include "app/windows/window_kit.h"
#include "platform/folders.h"
#include "platform/mac_roman.h"
#include "platform/utf8.h"
#include "theme/button_cell.h"
#include "theme/segmented_control.h"
#include "theme/text_field_cell.h"

namespace ludmark::windows {

namespace {
constexpr std::string_view kWindow = "VerificationWindow";
}  // namespace

// Reads the log anew on each call. A log that cannot be opened and an empty one both give an empty
// string, which showReport turns into its placeholder.
QString lastVerifierReport() {
    std::ifstream in(platform::verifierFolder() / "NewVerifierLog", std::ios::binary);
    if (!in) return {};
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::string text = std::move(bytes).str();
    // The report is written in the glyph strings' encoding; a file that is
    // valid UTF-8 is shown as such.
    if (!platform::isValidUtf8(text)) text = platform::macRomanToUtf8(text);
    QString shown = qs(text);
    // The pairs go first: with lone CRs replaced before them, "A\r\nB" would get two line feeds
    // and show an empty line.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

VerificationWindow::VerificationWindow(QWidget* parent) : ThemedPanel(parent) {
    setObjectName(QStringLiteral("VerificationWindow"));
    setWindowTitle(QStringLiteral("Barcode Verification"));
    setFixedSize(windowSize(kWindow));

    titleBar_ = new TDWLabel(QStringLiteral("Barcode Verification"), this);
    titleBar_->setGeometry(controlRect(kWindow, "titleBar"));
    QFont bold = titleBar_->font();
    bold.setBold(true);
    titleBar_->setFont(bold);

    tabs_ = new TDWSegmentedControl(this);
    tabs_->setGeometry(controlRect(kWindow, "tabs"));
    tabs_->setSegmentCount(2);
    tabs_->setLabel(kVerifyTab, QStringLiteral("Verify"));
    tabs_->setLabel(kResultsTab, QStringLiteral("Results"));
    // Two segments of 98 points make 196, within the 200 points the layout table gives the tabs.
    tabs_->setWidth(kVerifyTab, 98);
    tabs_->setWidth(kResultsTab, 98);
    tabs_->setSelectedSegment(kVerifyTab);
    // The action reaches pages_ and results_, which are not made yet, so it must not run before
    // the constructor has created them.
    tabs_->setAction([this](int segment) { loadVerifierWindow(segment); });

    pages_ = new QStackedWidget(this);
    pages_->setGeometry(controlRect(kWindow, "page"));
    auto* verify = new TDWLabel(
        QStringLiteral("Verify an exported EPS file, or a plug-in's path list, from a terminal:\r\r"
                       "    ludmark verify PATH\r\r"
                       "The report appears on the Results page."),
        pages_);
    verify->setWordWrap(true);
    verify->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    verify->setContentsMargins(12, 12, 12, 12);
    // The stack numbers pages in the order they are added: this one must come first to be
    // kVerifyTab (0), the results second to be kResultsTab (1).
    pages_->addWidget(verify);
    results_ = new QTextBrowser(pages_);
    results_->setLineWrapMode(QTextEdit::NoWrap);
    QFont mono(QStringLiteral("Monospace"));
    mono.setStyleHint(QFont::Monospace);
    results_->setFont(mono);
    pages_->addWidget(results_);

    closeButton_ = new TDWButton(QStringLiteral("Close"), this);
    closeButton_->setGeometry(controlRect(kWindow, "closeButton"));
    QObject::connect(closeButton_, &QAbstractButton::clicked, this, [this] { close(); });
    loadThemeProperties();
}

int VerificationWindow::selectedTab() const {
    return pages_->currentIndex();
}

void VerificationWindow::loadVerifierWindow(int tab) {
    const int shown = tab == kResultsTab ? kResultsTab : kVerifyTab;
    tabs_->setSelectedSegment(shown);
    pages_->setCurrentIndex(shown);
    if (shown == kResultsTab) showReport();
    ThemeManager::refreshViews(this);
    // Centred on the first call only, so a window the user has moved stays where it was put.
    if (!placed_) {
        centreOnScreen(*this);
        placed_ = true;
    }
}

void VerificationWindow::loadResultsVerificationWindow(const QString&, bool) {
    // Sets tab and page directly, since the results branch of loadVerifierWindow would load the
    // log of the run before.
    tabs_->setSelectedSegment(kResultsTab);
    pages_->setCurrentIndex(kResultsTab);
    results_->clear();
}

void VerificationWindow::showReport() {
    const QString report = lastVerifierReport();
    results_->setPlainText(report.isEmpty() ? QStringLiteral("No verification has been run yet.") : report);
}

}  // namespace ludmark::windows
