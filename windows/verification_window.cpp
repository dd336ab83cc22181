#include "windows/verification_window.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QSaveFile>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextEdit>
#include <cerrno>
#include <cstring>
#include <string>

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

// What stands at the log's name, for a line that says why it is not read.
std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "no regular file";
}

// 5368709120 as "5,368,709,120".
std::string grouped(std::int64_t n) {
    std::string digits = std::to_string(n);
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3) digits.insert(at, ",");
    return digits;
}

// What the next Verify does with its report: a new report takes the log's
// name (the rename replaces whatever stands there but a folder) where the
// folder takes a new file; else the report is shown and not kept.
constexpr std::string_view kWritesANewReport = "Verify a file to write a new report.";
constexpr std::string_view kKeepsNoReport =
    "No new report can be kept there: Verify shows a file's report here, and Save keeps it as a text file.";

std::string_view nextReport(const std::string& path) {
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    struct stat st = {};
    const bool takesFiles =
        ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && ::access(folder.c_str(), W_OK | X_OK) == 0;
    return takesFiles ? kWritesANewReport : kKeepsNoReport;
}

// What the Results page shows in place of a log that is no report: three
// short lines (CR ends, as a report's), so the field needs no scrolling;
// the last says what Verify will do.
QString logNote(const std::string& path, const std::string& what, std::string_view next) {
    return qs("The verifier log \"" + platform::visibleText(path) + "\"\r" + what + ".\r" +
              std::string(next) + "\r");
}

QString notALogFile(const std::string& path, mode_t mode) {
    return logNote(path, "is " + kindOf(mode) + ", not a report: it is left alone",
                   S_ISDIR(mode) ? kKeepsNoReport : nextReport(path));
}

QString tooLarge(const std::string& path, std::int64_t size) {
    return logNote(path,
                   "holds " + grouped(size) + " bytes, more than any report (at most " +
                       grouped(kLargestVerifierLog) + "): it is not shown",
                   nextReport(path));
}

QString unreadable(const std::string& path, int error) {
    return logNote(path, "could not be read (" + std::string(std::strerror(error)) + ")", nextReport(path));
}

// A report's bytes as the field shows them: UTF-8 (its data line is written
// so), or, from a log of earlier runs with raw decoded bytes above 127, Mac
// Roman, so it always shows.
QString reportText(std::string text) {
    if (!platform::isValidUtf8(text)) text = platform::macRomanToUtf8(text);
    return qs(text);
}

}  // namespace

QString lastVerifierReport() {
    const std::string path = verifierLogPath();
    // Looked at before it is opened: opening a pipe or a device can wait
    // forever or act on the device; neither is ever opened.
    struct stat seen = {};
    if (::lstat(path.c_str(), &seen) != 0) return errno == ENOENT ? QString() : unreadable(path, errno);
    if (!S_ISREG(seen.st_mode)) return notALogFile(path, seen.st_mode);
    if (seen.st_size > kLargestVerifierLog) return tooLarge(path, seen.st_size);
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return unreadable(path, errno);
    // What was opened is asked again: something else put at the name since is
    // not read (the open does not wait for a pipe's writer: O_NONBLOCK).
    struct stat opened = {};
    if (::fstat(fd, &opened) != 0) {
        const int error = errno;
        ::close(fd);
        return unreadable(path, error);
    }
    if (!S_ISREG(opened.st_mode) || opened.st_size > kLargestVerifierLog) {
        ::close(fd);
        return S_ISREG(opened.st_mode) ? tooLarge(path, opened.st_size) : notALogFile(path, opened.st_mode);
    }
    std::string text;
    char chunk[65536];
    while (true) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            const int error = errno;
            ::close(fd);
            return unreadable(path, error);
        }
        if (got == 0) break;
        text.append(chunk, static_cast<std::size_t>(got));
        if (static_cast<std::int64_t>(text.size()) > kLargestVerifierLog) {  // it grew while read
            ::close(fd);
            return tooLarge(path, static_cast<std::int64_t>(text.size()));
        }
    }
    ::close(fd);
    return reportText(std::move(text));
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
        QStringLiteral("Verify reads the bars of an EPS, PostScript or PDF file exported by this program "
                       "(not a picture), decodes them, measures every bar and space against the ideal symbol "
                       "and reports PASS or FAIL."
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

void VerificationWindow::openWindow(int tab) {
    // The verifier's newest report, whoever wrote it since the field was
    // filled; a log as it was then leaves the field as it is (a report the
    // window measured and could not keep stays on show).
    if (const QString log = lastVerifierReport(); !logRead_ || log != logText_) setReport(log, log);
    loadVerifierWindow(tab);
    bringToFront(*this);
}

void VerificationWindow::loadResultsVerificationWindow(const QString&, bool) {
    loadVerifierWindow(kResultsTab);
    setReport({}, logText_);
}

void VerificationWindow::setReport(const QString& text, const QString& log) {
    logText_ = log;
    logRead_ = true;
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
    const QString log = lastVerifierReport();
    setReport(log, log);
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
        platform::prompter().chooseOpenPath("Please choose an EPS or PDF file to verify", false);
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
        // A report that could not be written is told as the command tells
        // it, naming the log and why; the field shows the report just
        // measured, never what the log still holds from an earlier run.
        if (lastReportFate() != ReportFate::kWritten) {
            loadVerifierWindow(kResultsTab);
            setReport(reportText(lastReportText()), lastVerifierReport());
            platform::prompter().showMessage("Alert", reportNotWrittenAlert());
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
