#include "windows/verification_window.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QSaveFile>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextEdit>
#include <fstream>
#include <sstream>

#include "app/verify_handler.h"
#include "platform/folders.h"
#include "platform/mac_roman.h"
#include "platform/prompter.h"
#include "platform/utf8.h"
#include "shell/file_message.h"
#include "shell/toolbox.h"
#include "symbology/core/design_state.h"
#include "theme/button_cell.h"
#include "theme/segmented_control.h"
#include "theme/text_field_cell.h"
#include "theme/text_scroll_view.h"
#include "theme/text_view.h"
#include "verify/verifier_log.h"
#include "windows/layout_table.h"
#include "windows/window_kit.h"

namespace ludmark::windows {

namespace {
constexpr std::string_view kWindow = "VerificationWindow";
constexpr int kReportFontSize = 12;

QFont reportFont() {
    // Courier where it is installed; whatever it resolves to must be fixed
    // pitch, or the report's columns no longer line up.
    QFont font(QStringLiteral("Courier"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    if (!QFontInfo(font).fixedPitch()) font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(kReportFontSize);
    return font;
}
}  // namespace

QString lastVerifierReport() {
    std::ifstream in(verifierLogPath(), std::ios::binary);
    if (!in) return {};
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::string text = std::move(bytes).str();
    // A log of earlier runs may hold raw decoded bytes above 127: such a
    // report is shown through Mac Roman rather than as an empty field.
    if (!platform::isValidUtf8(text)) text = platform::macRomanToUtf8(text);
    return qs(text);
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
    tabs_->setWidth(kVerifyTab, 98);
    tabs_->setWidth(kResultsTab, 98);
    tabs_->setSelectedSegment(kVerifyTab);
    tabs_->setAction([this](int segment) { loadVerifierWindow(segment); });

    pages_ = new QStackedWidget(this);
    pages_->setGeometry(controlRect(kWindow, "page"));
    auto* verify = new QWidget(pages_);
    auto* hint = new TDWLabel(
        QStringLiteral("Verify reads the bars of an EPS file exported by this program, decodes them, "
                       "measures every bar and space against the ideal symbol and reports PASS or FAIL."
                       "\r\rThe report appears on the Results page; Save keeps it as a text file."),
        verify);
    hint->setGeometry(controlRect(kWindow, "hint"));
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    verifyButton_ = new TDWButton(QStringLiteral("Verify…"), verify);
    verifyButton_->setGeometry(controlRect(kWindow, "verifyButton"));
    verifyButton_->setKeyEquivalent(QStringLiteral("\r"));
    QObject::connect(verifyButton_, &QAbstractButton::clicked, this, [this] { VerifyBarcode(); });
    saveButton_ = new TDWButton(QStringLiteral("Save…"), verify);
    saveButton_->setGeometry(controlRect(kWindow, "saveButton"));
    QObject::connect(saveButton_, &QAbstractButton::clicked, this, [this] { SaveResults(); });
    pages_->addWidget(verify);

    TestResults_ = new TDWTextScrollView(pages_);
    TestResults_->awakeFromNib();
    styleReportView();
    pages_->addWidget(TestResults_);

    closeButton_ = new TDWButton(QStringLiteral("Close"), this);
    closeButton_->setGeometry(controlRect(kWindow, "closeButton"));
    QObject::connect(closeButton_, &QAbstractButton::clicked, this, [this] { CloseWindow(); });
    loadThemeProperties();
}

int VerificationWindow::selectedTab() const {
    return pages_->currentIndex();
}

int VerificationWindow::loadVerifierWindow(int tab) {
    const int shown = tab == kResultsTab ? kResultsTab : kVerifyTab;
    tabs_->setSelectedSegment(shown);
    pages_->setCurrentIndex(shown);
    ThemeManager::refreshViews(this);
    if (!placed_) {
        centreOnScreen(*this);
        placed_ = true;
    }
    return 0;
}

void VerificationWindow::loadResultsVerificationWindow(const QString&, bool) {
    loadVerifierWindow(kResultsTab);
    setReport({});
}

void VerificationWindow::setReport(const QString& text) {
    shown_ = text;
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    TestResults_->setStringValue(lines);
    // A report reads from its first line.
    if (TdwTextView* view = TestResults_->textView()) {
        view->moveCursor(QTextCursor::Start);
        view->verticalScrollBar()->setValue(0);
        view->horizontalScrollBar()->setValue(0);
    }
}

void VerificationWindow::showReport() {
    setReport(lastVerifierReport());
}

void VerificationWindow::styleReportView() {
    TdwTextView* view = TestResults_->textView();
    if (!view) return;
    // Every paragraph the report will hold starts at the left edge, as the
    // command line prints it: the field's own default centres its text.
    QTextOption left = view->document()->defaultTextOption();
    left.setAlignment(Qt::AlignLeft);
    view->document()->setDefaultTextOption(left);
    view->setAlignment(Qt::AlignLeft);
    const QFont fixed = reportFont();
    view->setFont(fixed);
    view->document()->setDefaultFont(fixed);
    view->setReadOnly(true);
    view->setLineWrapMode(QTextEdit::NoWrap);
    // A report is longer and wider than its field: it scrolls, and the mouse
    // selects in it as in any read-only text.
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void VerificationWindow::VerifyBarcode() {
    styleReportView();
    const std::string path =
        platform::prompter().chooseOpenPath("Please choose an eps file to verify", false);
    // A cancelled panel verifies nothing: the field shows the last report.
    if (!path.empty()) {
        // A file that is no verification (not there, of another program, cut
        // short) is told as the command tells it, and the last report stays.
        if (const std::string refusal = verificationRefusal(path); !refusal.empty()) {
            platform::prompter().showMessage("Alert", refusal);
            return;
        }
        ds.inVer = 1;
        // The report's folder, made before the run; not through GetLogLocation,
        // whose export kind (glyph text) would outlast the run in the design.
        platform::ensureFolder(platform::verifierFolder());
        clearLastReport();
        verifyFile(path);
        // A report that could not be written is told, and the field stays
        // empty: what the log file still holds is an earlier run's.
        if (lastReportFate() != ReportFate::kWritten) {
            loadVerifierWindow(kResultsTab);
            setReport({});
            Message(33);
            return;
        }
    }
    loadVerifierWindow(kResultsTab);
    showReport();
}

void VerificationWindow::SaveResults() {
    const std::string path = platform::prompter().chooseSavePath("Save", "Untitled.txt");
    if (path.empty()) return;
    QSaveFile file(QString::fromStdString(path));
    const QByteArray bytes = shown_.toUtf8();
    const bool written =
        file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    if (!written) MessageAboutFile(33, path, file.errorString().toStdString());
}

}  // namespace ludmark::windows
