/*
 * Puts messages, questions and file panels before the user and hands the outcome back as UTF-8
 * text or small numbers. One message window and one question window are made on first use and
 * kept. When the kept one is busy, a blocking call runs in a temporary window, while
 * askQuestionLater refuses instead. File panels are built afresh for each call, and the save panel
 * shares one settings entry between saveStart, which reads it, and chooseSavePath, which writes
 * it.
 */
#include "theme/qt_prompter.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>

#include "platform/utf8.h"
#include "theme/canvas.h"
#include "theme/screen_place.h"
#include "theme/theme_manager.h"

namespace ludmark {

namespace {

// While the user is asked, the pointer is the normal one, even in the middle
// of a run that shows the busy cursor.
class NormalPointer {
   public:
    // Override cursors form a stack. An arrow is pushed only when there is one to cover, and set_
    // records that, so the destructor pops exactly what was pushed and the busy cursor returns.
    NormalPointer() : set_(QGuiApplication::overrideCursor() != nullptr) {
        if (set_) QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    }
    ~NormalPointer() {
        if (set_) QGuiApplication::restoreOverrideCursor();
    }
    // A copy would restore the cursor a second time and take away the caller's own.
    NormalPointer(const NormalPointer&) = delete;
    NormalPointer& operator=(const NormalPointer&) = delete;

   private:
    bool set_;
};

}  // namespace

namespace {

// Passes the length along because a string_view need not end in a null character.
QString qs(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// A message's text with its invisible format characters shown as escapes: a
// quoted right-to-left override would turn the rest of the line around, a
// zero width space would show nothing.
QString shown(std::string_view s) {
    return qs(platform::formatCharactersShown(s));
}

void fill(AskerBox2& box, const platform::Question& q) {
    box.Title()->setText(QStringLiteral("Question"));
    box.Question()->setText(withLineFeeds(shown(q.question)));
    box.FirstHalf()->setText(qs(q.firstHalf));
    box.SecondHalf()->setText(qs(q.secondHalf));
    // The proposed answer goes in unescaped: it is read back as the result, and escapes would
    // become part of it.
    box.Answer()->setText(qs(q.answer));
}

}  // namespace

QtPrompter::QtPrompter(QWidget* mainWindow) : mainWindow_(mainWindow) {}

QtPrompter::~QtPrompter() {
    // The main window may have deleted its child already; the QPointer is then null and the delete
    // does nothing.
    delete asker_.data();
}

void QtPrompter::setMainWindow(QWidget* mainWindow) {
    mainWindow_ = mainWindow;
    // A running question stays under the old window, since deleting it would pull it away from its
    // own modal run. After the delete the QPointer is null, so askerWindow makes a new one.
    if (asker_ && !asker_->running()) delete asker_.data();  // remade under the new window
}

MessageBox& QtPrompter::messageWindow() {
    if (!message_) message_ = std::make_unique<MessageBox>();
    return *message_;
}

// The reference holds only until setMainWindow or the end of the main window deletes the box.
AskerBox2& QtPrompter::askerWindow() {
    if (!asker_) asker_ = new AskerBox2(mainWindow_.data());
    return *asker_;
}

int QtPrompter::runMessage(const QString& title, const QString& text, const QStringList& buttons) {
    const NormalPointer pointer;
    MessageBox* box = &messageWindow();
    std::unique_ptr<MessageBox> nested;
    // Events handled during a modal run can raise another message. Reusing the open window would
    // replace its text and buttons while the user reads them.
    if (box->running()) {
        nested = std::make_unique<MessageBox>();
        box = nested.get();
    }
    box->Title()->setText(title);
    box->Message()->setText(withLineFeeds(text));
    box->setButtons(buttons);
    return box->loadMessageWindow();
}

void QtPrompter::showMessage(std::string_view title, std::string_view text) {
    runMessage(shown(title), shown(text), {QStringLiteral("OK")});
}

int QtPrompter::askAlert(std::string_view message, std::string_view informative, std::string_view button1,
                         std::string_view button2) {
    QStringList buttons{qs(button1)};
    if (!button2.empty()) buttons << qs(button2);
    // Index 0 is the first button; every other result is reported as 1.
    return runMessage(shown(message), shown(informative), buttons) == 0 ? 0 : 1;
}

platform::QuestionResult QtPrompter::askQuestion(const platform::Question& question) {
    AskerBox2* box = &askerWindow();
    std::unique_ptr<AskerBox2> nested;
    // A sheet begun by askQuestionLater may still be up, and filling it again would overwrite what
    // the user is typing. The temporary box lives until the answer has been copied out.
    if (box->running() || box->isVisible()) {
        nested = std::make_unique<AskerBox2>();
        box = nested.get();
    }
    fill(*box, question);
    if (box->runModal() != 1) return {false, {}};
    return {true, box->Answer()->text().toStdString()};
}

// On false nothing has been asked and done is dropped uncalled. On true the call returns with the
// sheet still open, and done gets the result when it ends.
bool QtPrompter::askQuestionLater(const platform::Question& question,
                                  std::function<void(const platform::QuestionResult&)> done) {
    AskerBox2& box = askerWindow();
    if (box.running() || box.isVisible()) return false;  // one question at a time
    fill(box, question);
    // The callback is moved into the closure because the caller's copy is gone by then. The box is
    // held by reference, so it has to outlive its sheet.
    box.beginSheet([&box, done = std::move(done)](int code) {
        if (!done) return;
        if (code == 1)
            done({true, box.Answer()->text().toStdString()});
        else
            done({false, {}});
    });
    return true;
}

QString runFilePanel(const FilePanel& panel) {
    const NormalPointer pointer;
    // Made afresh for each question, under the application's palette of the
    // moment: a theme chosen since the last panel is the one it shows.
    QFileDialog dialog(panel.parent, panel.caption, panel.start, panel.filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    switch (panel.kind) {
        case FilePanel::Kind::Open:
            dialog.setFileMode(QFileDialog::ExistingFile);
            break;
        case FilePanel::Kind::Folder:
            dialog.setFileMode(QFileDialog::Directory);
            // Takes effect only in Directory mode, hence set together with it.
            dialog.setOption(QFileDialog::ShowDirsOnly);
            break;
        case FilePanel::Kind::Save:
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            // The file to save need not exist yet.
            dialog.setFileMode(QFileDialog::AnyFile);
            break;
    }
    // Has to come before exec, because the placing happens when the dialog is shown.
    keepWholeOnScreen(dialog);
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.selectedFiles().value(0);
}

std::string QtPrompter::chooseOpenPath(std::string_view prompt, bool folders) {
    const QString path = runFilePanel(
        {folders ? FilePanel::Kind::Folder : FilePanel::Kind::Open, mainWindow_.data(), qs(prompt), {}, {}});
    return path.toStdString();
}

namespace {

constexpr const char* kSaveFolderKey = "SaveFolder";

// The user's settings file, where the theme choice is kept too; "" when it
// must not be opened (see userDefaultsUsable).
QString userSettingsFile() {
    const std::filesystem::path& file = ThemeManager::sharedManager().environment().settingsFile;
    return userDefaultsUsable(file) ? QString::fromStdString(file.string()) : QString();
}

}  // namespace

// With "a.txt" and a remembered folder "/home/u/docs" the result is "/home/u/docs/a.txt". If the
// settings can't be used, nothing is remembered or the folder has gone, the bare name is returned
// and the panel picks the folder.
QString QtPrompter::saveStart(std::string_view proposedName) {
    const QString name = qs(proposedName);
    if (QFileInfo(name).isAbsolute()) return name;
    const QString settings = userSettingsFile();
    if (settings.isEmpty()) return name;
    const QString folder =
        QSettings(settings, QSettings::IniFormat).value(QLatin1String(kSaveFolderKey)).toString();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return name;
    return QDir(folder).filePath(name);
}

std::string QtPrompter::chooseSavePath(std::string_view prompt, std::string_view proposedName) {
    const QString path =
        runFilePanel({FilePanel::Kind::Save, mainWindow_.data(), qs(prompt), saveStart(proposedName), {}});
    // A cancelled panel leaves the remembered folder alone. The folder is stored once a path is
    // chosen, before anything is written to that path.
    if (const QString settings = userSettingsFile(); !path.isEmpty() && !settings.isEmpty())
        QSettings(settings, QSettings::IniFormat)
            .setValue(QLatin1String(kSaveFolderKey), QFileInfo(path).absolutePath());
    return path.toStdString();
}

unsigned QtSystemServices::modifiers() const {
    // Asks for the keys held at this moment, not those of the last event Qt handled, so it also
    // works in the middle of a long run.
    const Qt::KeyboardModifiers held = QGuiApplication::queryKeyboardModifiers();
    unsigned bits = 0;
    if (held & Qt::ShiftModifier) bits |= platform::kShift;
    if (held & Qt::ControlModifier) bits |= platform::kControl;
    if (held & Qt::AltModifier) bits |= platform::kAlt;
    if (held & Qt::MetaModifier) bits |= platform::kMeta;
    return bits;
}

void QtSystemServices::beep() {
    QApplication::beep();
}

}  // namespace ludmark
