// The message and question windows and the windows' back end of the prompter:
// modal runs that end only when answered, borderless windows moved by their
// background, themed colours, and no modal run ever entered twice.
#include "theme/message_windows.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>

#include "tests/theme/theme_fixture.h"
#include "theme/qt_prompter.h"

namespace ludmark {
namespace {

// Runs `step` once the modal loop that follows has started.
void whenRunning(std::function<void()> step) {
    QTimer::singleShot(0, qApp, std::move(step));
}

QWidget* modal() {
    return QApplication::activeModalWidget();
}

// Collects Qt's warnings while it lives.
class Warnings {
   public:
    Warnings() { previous_ = qInstallMessageHandler(&Warnings::handle); }
    ~Warnings() { qInstallMessageHandler(previous_); }
    static std::string& text() {
        static std::string t;
        return t;
    }

   private:
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& msg) {
        if (type != QtDebugMsg && type != QtInfoMsg) text() += msg.toStdString() + "\n";
    }
    QtMessageHandler previous_ = nullptr;
};

class Messages : public test::ThemeFixture {};

TEST_F(Messages, AMessageReturnsOnlyAfterOk) {
    MessageBox box;
    box.Title()->setText("Alert");
    box.Message()->setText("Error creating file");
    bool seenOpen = false;
    whenRunning([&] {
        seenOpen = box.isVisible() && modal() == &box && box.running();
        QTest::mouseClick(box.button(0), Qt::LeftButton);
    });
    EXPECT_EQ(box.loadMessageWindow(), 0);
    EXPECT_TRUE(seenOpen);
    EXPECT_FALSE(box.isVisible());
    EXPECT_FALSE(box.running());
    EXPECT_TRUE(box.windowFlags() & Qt::FramelessWindowHint);
}

TEST_F(Messages, WhileAMessageIsUpOtherWindowsTakeNoInput) {
    QWidget other;
    auto* button = new QPushButton("Generate", &other);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    MessageBox box;
    QPoint centre, screenCentre;
    const QPoint onButton = button->geometry().center();
    whenRunning([&] {
        // Through the window system, where modality is enforced.
        QTest::mouseClick(other.windowHandle(), Qt::LeftButton, {}, onButton);
        centre = box.geometry().center();
        screenCentre = box.screen()->availableGeometry().center();
        box.okbutton();
    });
    box.loadMessageWindow();
    EXPECT_EQ(clicks, 0);
    EXPECT_LE((centre - screenCentre).manhattanLength(), 2);  // centred on the screen
    QTest::mouseClick(other.windowHandle(), Qt::LeftButton, {}, onButton);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Messages, AThemeChangeRecoloursAnOpenMessage) {
    MessageBox box;
    QColor before, after;
    whenRunning([&] {
        before = box.grab().toImage().pixelColor(6, 6);
        manager().setTheme("Light");
        after = box.grab().toImage().pixelColor(6, 6);
        box.okbutton();
    });
    box.loadMessageWindow();
    EXPECT_EQ(before, hex("2D2D30"));
    EXPECT_EQ(after, hex("ECECEC"));
    EXPECT_EQ(box.Title()->palette().color(QPalette::WindowText), hex("303030"));
}

TEST_F(Messages, DraggingTheBackgroundMovesTheWindow) {
    MessageBox box;
    box.move(100, 100);
    box.show();
    const QPoint start = box.pos();
    const QPoint grab(5, 5);
    const QPoint g = box.mapToGlobal(grab);
    QMouseEvent press(QEvent::MouseButtonPress, grab, g, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&box, &press);
    const QPoint to = g + QPoint(30, 20);
    QMouseEvent move(QEvent::MouseMove, box.mapFromGlobal(to), to, Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&box, &move);
    QMouseEvent up(QEvent::MouseButtonRelease, box.mapFromGlobal(to), to, Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(&box, &up);
    EXPECT_EQ(box.pos() - start, QPoint(30, 20));
    box.hide();
}

TEST_F(Messages, TheQuestionAnswersOneForOkAndReturnZeroForCancel) {
    struct Row {
        const char* name;
        std::function<void(AskerBox2&)> answer;
        int code;
    };
    const Row rows[] = {
        {"Return", [](AskerBox2& a) { QTest::keyClick(a.Answer(), Qt::Key_Return); }, 1},
        {"OK", [](AskerBox2& a) { QTest::mouseClick(a.okbut(), Qt::LeftButton); }, 1},
        {"Cancel", [](AskerBox2& a) { QTest::mouseClick(a.cancelbut(), Qt::LeftButton); }, 0},
        {"Escape", [](AskerBox2& a) { QTest::keyClick(a.Answer(), Qt::Key_Escape); }, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        AskerBox2 asker;
        whenRunning([&] { row.answer(asker); });
        EXPECT_EQ(asker.runModal(), row.code);
    }
}

class Prompter : public test::ThemeFixture {
   protected:
    QtPrompter prompter_;
};

TEST_F(Prompter, AMessageRaisedDuringAMessageRunsInASecondWindow) {
    Warnings warnings;
    Warnings::text().clear();
    QWidget* second = nullptr;
    std::string secondText;
    whenRunning([&] {
        whenRunning([&] {
            second = modal();
            secondText = static_cast<MessageBox*>(second)->Message()->text().toStdString();
            static_cast<MessageBox*>(second)->okbutton();
        });
        prompter_.showMessage("Alert", "second");  // from inside the first message's run
        prompter_.messageWindow().okbutton();
    });
    prompter_.showMessage("Alert", "first");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, &prompter_.messageWindow());
    EXPECT_EQ(secondText, "second");
    EXPECT_EQ(Warnings::text(), "");
}

TEST_F(Prompter, AlertsAnswerWithTheButtonPressed) {
    struct Row {
        const char* name;
        std::function<void(MessageBox&)> press;
        int want;
    };
    const Row rows[] = {
        {"first", [](MessageBox& b) { QTest::mouseClick(b.button(0), Qt::LeftButton); }, 0},
        {"second", [](MessageBox& b) { QTest::mouseClick(b.button(1), Qt::LeftButton); }, 1},
        {"Return", [](MessageBox& b) { QTest::keyClick(&b, Qt::Key_Return); }, 0},
        {"Escape", [](MessageBox& b) { QTest::keyClick(&b, Qt::Key_Escape); }, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string text, second;
        whenRunning([&] {
            MessageBox& box = prompter_.messageWindow();
            text = box.Message()->text().toStdString();
            second = box.button(1) ? box.button(1)->text().toStdString() : "";
            row.press(box);
        });
        EXPECT_EQ(prompter_.askAlert("Replace?", "A file of that name\rexists.", "Replace", "Cancel"),
                  row.want);
        EXPECT_EQ(text, "A file of that name\nexists.");
        EXPECT_EQ(second, "Cancel");
    }
}

TEST_F(Prompter, BlockingQuestionsReturnTheTypedAnswer) {
    whenRunning([&] {
        AskerBox2& a = prompter_.askerWindow();
        EXPECT_EQ(a.Answer()->text(), "Carton");
        a.Answer()->setText("Pallet");
        a.OKButtonClick();
    });
    const platform::QuestionResult r =
        prompter_.askQuestion({"Name this custom code type", "", "", "Carton"});
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.answer, "Pallet");

    whenRunning([&] { prompter_.askerWindow().CancelButtonClick(); });
    const platform::QuestionResult c = prompter_.askQuestion({"?", "", "", "x"});
    EXPECT_FALSE(c.ok);
    EXPECT_EQ(c.answer, "");
}

TEST_F(Prompter, OneSheetAtATime) {
    QWidget main;
    main.resize(215, 381);
    main.show();
    prompter_.setMainWindow(&main);
    std::vector<platform::QuestionResult> results;
    ASSERT_TRUE(prompter_.askQuestionLater({"What Colour do you want?", "Pantone", "C", "185"},
                                           [&](const platform::QuestionResult& r) { results.push_back(r); }));
    EXPECT_TRUE(prompter_.askerWindow().isVisible());
    EXPECT_EQ(prompter_.askerWindow().windowModality(), Qt::WindowModal);
    EXPECT_FALSE(prompter_.askQuestionLater(
        {"second", "", "", ""}, [&](const platform::QuestionResult& r) { results.push_back(r); }));
    prompter_.askerWindow().Answer()->setText("186");
    QTest::keyClick(prompter_.askerWindow().Answer(), Qt::Key_Return);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].ok);
    EXPECT_EQ(results[0].answer, "186");
    // Free again.
    EXPECT_TRUE(prompter_.askQuestionLater({"third", "", "", ""}, {}));
    prompter_.askerWindow().CancelButtonClick();
}

}  // namespace
}  // namespace ludmark
