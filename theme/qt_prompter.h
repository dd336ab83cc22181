// The windows' back end of the prompter seam: messages in the themed message
// window, questions in the themed question window (a sheet on the main
// window), the open and save panels.  A message raised while one is open runs
// in a second, temporary window: no window's modal run is ever re-entered.
// Also the system services of the windows (the beep, the modifier keys).
#pragma once

#include <QPointer>
#include <memory>

#include "platform/prompter.h"
#include "platform/system_services.h"
#include "theme/message_windows.h"

namespace ludmark {

// A file panel: the program's own (never the desktop's, which would keep the
// desktop's look whatever the theme), drawn in the theme in use and whole
// on the screen of its parent.
struct FilePanel {
    enum class Kind { Open, Folder, Save };
    Kind kind = Kind::Open;
    QWidget* parent = nullptr;
    QString caption;
    QString start;   // the folder, or the file proposed
    QString filter;  // "Themes (*.LMKTheme)"; empty for every file
};
// Runs the panel (application-modal); the path chosen, or empty on Cancel.
QString runFilePanel(const FilePanel& panel);

class QtPrompter final : public platform::Prompter {
   public:
    // mainWindow: the window questions hang from as sheets (may be null).
    explicit QtPrompter(QWidget* mainWindow = nullptr);
    ~QtPrompter() override;
    QtPrompter(const QtPrompter&) = delete;
    QtPrompter& operator=(const QtPrompter&) = delete;

    void setMainWindow(QWidget* mainWindow);
    // The one window of each kind (made on first use).
    MessageBox& messageWindow();
    AskerBox2& askerWindow();

    void showMessage(std::string_view title, std::string_view text) override;
    int askAlert(std::string_view message, std::string_view informative, std::string_view button1,
                 std::string_view button2) override;
    platform::QuestionResult askQuestion(const platform::Question& question) override;
    bool askQuestionLater(const platform::Question& question,
                          std::function<void(const platform::QuestionResult&)> done) override;
    std::string chooseOpenPath(std::string_view prompt, bool folders) override;
    // The save panel starts in the folder a file was last saved to (kept
    // with the user's settings), the proposed name filled in.
    std::string chooseSavePath(std::string_view prompt, std::string_view proposedName) override;
    // Where the save panel starts for a proposed name: a name alone goes
    // into the folder last saved to; a path stays as it is.
    static QString saveStart(std::string_view proposedName);

   private:
    int runMessage(const QString& title, const QString& text, const QStringList& buttons);

    QPointer<QWidget> mainWindow_;
    std::unique_ptr<MessageBox> message_;
    // A child of the main window when there is one (which then owns it).
    QPointer<AskerBox2> asker_;
};

class QtSystemServices final : public platform::SystemServices {
   public:
    unsigned modifiers() const override;
    void beep() override;
};

}  // namespace ludmark
