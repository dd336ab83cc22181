// The program's own message and question windows: borderless, moved by
// dragging their background, and coloured by the theme's window background.
// MessageBox blocks the application until a button is pressed; AskerBox2 asks
// for a text, as a sheet on the main window or blocking.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPoint>
#include <QStringList>
#include <functional>
#include <vector>

#include "theme/theme_manager.h"

class QLineEdit;
class QPushButton;
class QHBoxLayout;
class QScrollArea;
class QTextDocument;

namespace ludmark {

// A message's text: plain text wrapped at word boundaries, and a word longer
// than a line (a long path) wrapped wherever it must, so no text is ever cut
// at the right-hand edge.  Its height follows its width.
class MessageText : public QLabel {
   public:
    explicit MessageText(QWidget* parent = nullptr);
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The width the text takes unwrapped: its longest line.
    int naturalWidth() const;
    // The width of its longest word: the least width at which it wraps only between words.
    int widestWord() const;

   protected:
    void paintEvent(QPaintEvent* event) override;

   private:
    // The text laid out `width` wide, in the label's font.
    void layOut(QTextDocument& document, int width) const;
};

// The dragging and border both windows share.
class ThemedPanel : public QDialog, public Themeable {
   public:
    explicit ThemedPanel(QWidget* parent);
    void loadThemeProperties() override;

   protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // The labels take the theme's title and text colours.
    void colourLabel(QLabel* label, bool title);

   private:
    bool dragging_ = false;
    QPoint grab_;  // the press point, from the window's top-left corner
};

class MessageBox : public ThemedPanel {
   public:
    explicit MessageBox(QWidget* parent = nullptr);

    QLabel* Title() const { return title_; }
    QLabel* Message() const { return message_; }
    // The buttons, left to right from the first (the default, Return) on;
    // at least one ("OK" when none is given).
    void setButtons(const QStringList& titles);
    QPushButton* button(int index) const;

    // Sizes the window to its texts: as wide as the widest word needs (no
    // less than the usual alert), no wider than the screen, where a longer
    // word wraps; as high as the wrapped text, no higher than the screen,
    // where the text scrolls.
    void fitToText();
    // The scrolling area that shows Message.
    QScrollArea* MessageArea() const { return messageArea_; }

    // Front, sized to its text (fitToText) and centred on the screen,
    // application-modal until a button is pressed; then closed.  Returns the
    // button's index.
    int loadMessageWindow();
    bool running() const { return running_; }
    // The OK button's action: ends the run and closes the window.
    void okbutton() { done(0); }
    void loadThemeProperties() override;

   protected:
    void reject() override;

   private:
    QLabel* title_;
    MessageText* message_;
    QScrollArea* messageArea_;
    QHBoxLayout* buttonRow_;
    std::vector<QPushButton*> buttons_;
    bool running_ = false;
};

class AskerBox2 : public ThemedPanel {
   public:
    explicit AskerBox2(QWidget* parent = nullptr);

    QLabel* Question() const { return question_; }
    QLabel* FirstHalf() const { return firstHalf_; }
    QLabel* SecondHalf() const { return secondHalf_; }
    QLineEdit* Answer() const { return answer_; }
    QLabel* Title() const { return title_; }
    QPushButton* okbut() const { return ok_; }
    QPushButton* cancelbut() const { return cancel_; }

    // End the question with 1 (OK, also Return) or 0 (Cancel, also Escape).
    void OKButtonClick() { done(1); }
    void CancelButtonClick() { done(0); }

    // As a sheet on the parent window (application-modal without one);
    // `completion` gets the return code when it ends.  Returns at once.
    void beginSheet(std::function<void(int)> completion);
    // Blocking, application-modal; the return code.
    int runModal();
    bool running() const { return running_; }
    void loadThemeProperties() override;

   private:
    void placeOnParent();

    QLabel* title_;
    QLabel* question_;
    QLabel* firstHalf_;
    QLineEdit* answer_;
    QLabel* secondHalf_;
    QPushButton* ok_;
    QPushButton* cancel_;
    bool running_ = false;
};

}  // namespace ludmark
