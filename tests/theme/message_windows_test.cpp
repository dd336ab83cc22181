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
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "shell/string_table.h"
#include "shell/toolbox.h"
#include "tests/support/service_helpers.h"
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

// The height of text laid out as a message lays it out `width` wide (words
// kept whole where they fit), or -1 when a line comes out wider than width.
double wrappedHeight(const QString& text, const QFont& font, double width) {
    double height = 0;
    for (const QString& paragraph : QString(text).split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            if (line.naturalTextWidth() > width + 0.5) return -1;
            height += line.height();
        }
        layout.endLayout();
    }
    return height;
}

// What of a message shown does not show whole: its title cut, its text wider
// than its area, its area over the title or the buttons or off the window,
// the window off the screen, or a text taller than its area that cannot be
// scrolled to its end.
std::vector<std::string> messageFaults(MessageBox& box) {
    std::vector<std::string> faults;
    const QRect screen = box.screen()->availableGeometry();
    if (!screen.contains(box.frameGeometry())) faults.push_back("the window leaves the screen");
    const QLabel* title = box.Title();
    if (QFontMetricsF(title->font()).horizontalAdvance(title->text()) > title->width())
        faults.push_back("the title is cut");
    const QScrollArea* area = box.MessageArea();
    const QWidget* viewport = area->viewport();
    const QRect shown(viewport->mapTo(&box, QPoint(0, 0)), viewport->size());
    if (!box.rect().contains(shown)) faults.push_back("the text area leaves the window");
    if (shown.top() < title->geometry().bottom()) faults.push_back("the text area covers the title");
    if (shown.bottom() >= box.button(0)->geometry().top())
        faults.push_back("the text area covers the buttons");
    const QLabel* text = box.Message();
    if (text->width() > viewport->width()) faults.push_back("the text is wider than its area");
    const double height = wrappedHeight(text->text(), text->font(), text->width());
    if (height < 0) faults.push_back("a line is wider than the text area");
    if (height > text->height()) faults.push_back("the text is taller than its label");
    const int hidden = text->height() - viewport->height();
    if (hidden > 0 && area->verticalScrollBar()->maximum() < hidden)
        faults.push_back("the end cannot be scrolled to");
    return faults;
}

// Every message the program has, a file's long path and the settings file
// set aside show whole in both themes: the window grows to the text (a path
// wraps), stays on the screen, and scrolls only a text taller than the screen.
TEST_F(Prompter, EveryMessageShowsWholeInBothThemes) {
    const QString deep = QStringLiteral("/home/someone/") + QString("a-folder-with-a-long-name/").repeated(8);
    std::vector<QString> texts;
    for (int i = 0; i < 200; ++i)
        if (const std::string_view t = en_indstr(136, i); !t.empty())
            texts.push_back(QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size())));
    ASSERT_GT(texts.size(), 40u);
    texts.push_back("Error creating file: " + deep + "EAN-13501234500017.EPS (Permission denied)");
    texts.push_back("Error creating file: /out/" + QString(300, QLatin1Char('A')) +
                    ".EPS (File name too long)");
    texts.push_back("The settings file \"" + deep + "ludmark6e.def\" cannot be read. It has been kept as \"" +
                    deep + "ludmark6e.def.unreadable\"; the settings start again from their defaults.");
    for (const char* theme : {"Dark", "Light"}) {
        SCOPED_TRACE(theme);
        manager().setTheme(theme);
        for (const QString& text : texts) {
            SCOPED_TRACE(text.toStdString());
            std::vector<std::string> faults;
            bool scrolls = true;
            whenRunning([&] {
                auto* box = static_cast<MessageBox*>(modal());
                faults = messageFaults(*box);
                scrolls = box->Message()->height() > box->MessageArea()->viewport()->height();
                box->okbutton();
            });
            prompter_.showMessage("Alert", text.toStdString());
            for (const std::string& f : faults) ADD_FAILURE() << f;
            EXPECT_FALSE(scrolls) << "a message that fits the screen scrolls";
        }
    }
}

// The theme's start-up alerts once came in a platform box whose title bar the
// window manager cut ("Error Lo…").  They show in the message window: the
// title a whole line of it, a long path wrapped, answered with Return typed
// where the keyboard focus is.
TEST_F(Prompter, TheThemesAlertsShowWholeInTheMessageWindow) {
    const std::string deep = "/home/someone/" + std::string(8 * 26, 'x') + "/Mine.LMKTheme";
    const std::string notATheme = (folder() / "not-a-theme.LMKTheme").string();
    std::ofstream(notATheme) << "not a property list";
    for (const std::string& saved : {std::string("res://Nope"), deep, notATheme}) {
        SCOPED_TRACE(saved);
        {
            QSettings s(QString::fromStdString(settingsFile().string()), QSettings::IniFormat);
            s.setValue("Theme", QString::fromStdString(saved));
        }
        ThemeEnvironment env = defaultThemeEnvironment();
        env.themeFolders = environment().themeFolders;
        env.settingsFile = settingsFile();
        std::vector<std::string> faults;
        QString title, text;
        bool frameless = false;
        whenRunning([&] {
            auto* box = dynamic_cast<MessageBox*>(modal());
            if (!box) return;
            faults = messageFaults(*box);
            title = box->Title()->text();
            text = box->Message()->text();
            frameless = box->windowFlags() & Qt::FramelessWindowHint;
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus && box->isAncestorOf(focus) ? focus : box, Qt::Key_Return);
        });
        ThemeManager::resetShared(std::move(env));
        for (const std::string& f : faults) ADD_FAILURE() << f;
        EXPECT_EQ(title, "Error Loading Theme");
        EXPECT_TRUE(frameless);
        EXPECT_TRUE(text.endsWith("\nDefault theme will be loaded instead.")) << text.toStdString();
        EXPECT_EQ(modal(), nullptr);
    }
}

// A text taller than the screen: the window stays on it, and the text scrolls to its last line.
TEST_F(Prompter, AMessageTallerThanTheScreenScrolls) {
    QString text;
    for (int i = 1; i <= 200; ++i) text += QStringLiteral("Line %1 of a long report\r").arg(i);
    std::vector<std::string> faults;
    int maximum = 0;
    whenRunning([&] {
        auto* box = static_cast<MessageBox*>(modal());
        faults = messageFaults(*box);
        maximum = box->MessageArea()->verticalScrollBar()->maximum();
        box->okbutton();
    });
    prompter_.showMessage("Alert", text.toStdString());
    for (const std::string& f : faults) ADD_FAILURE() << f;
    EXPECT_GT(maximum, 0);
}

// Its scroll handle stands out from the window by 3:1 in both themes (the
// platform's own was shaded from the window colour).
TEST_F(Prompter, TheScrollHandleOfALongMessageStandsOut) {
    QString text;
    for (int i = 1; i <= 200; ++i) text += QStringLiteral("Line %1 of a long report\r").arg(i);
    for (const char* theme : {"Dark", "Light"}) {
        SCOPED_TRACE(theme);
        manager().setTheme(theme);
        QColor handle, groove;
        whenRunning([&] {
            auto* box = static_cast<MessageBox*>(modal());
            const QImage bar = box->MessageArea()->verticalScrollBar()->grab().toImage();
            handle = bar.pixelColor(bar.width() / 2, 12);
            groove = bar.pixelColor(bar.width() / 2, bar.height() - 3);
            box->okbutton();
        });
        prompter_.showMessage("Alert", text.toStdString());
        EXPECT_EQ(groove, manager().themeColorNamed("001:Background Colour", "Window"));
        const auto rgba = [](QColor c) {
            return Rgba{static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                        static_cast<std::uint8_t>(c.blue()), 255};
        };
        EXPECT_GE(contrastRatio(rgba(handle), rgba(groove)), kControlContrast)
            << handle.name().toStdString() << " on " << groove.name().toStdString();
    }
}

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

// A message quoting typed data shows its invisible format characters as
// escapes (a right-to-left override would turn the rest of the line around)
// and keeps its own line ends.
// A refusal of any length reaches the message window whole through the
// road every refusal takes (showText): wrapped, its last words there and its
// characters beyond ASCII whole, however they fall on the old 254-byte cut.
TEST_F(Prompter, ALongRefusalShowsWholeInTheMessageWindow) {
    std::string text = "The text does not stand clear at a text size of 3 points in \u00c9t\u00e9\u20ac: ";
    while (text.size() < 2000) text += "\u00e9t\u00e9 \u20ac\U0001F600 words ";
    text +=
        "Lower the text size to at most 2 points and raise the size to at least 120 % (neither alone builds "
        "it).";
    const ScopedServices use(test::servicesWith(&Services::prompter, &prompter_));
    std::vector<std::string> faults;
    std::string shown;
    whenRunning([&] {
        auto* box = static_cast<MessageBox*>(modal());
        faults = messageFaults(*box);
        shown = box->Message()->text().toStdString();
        box->okbutton();
    });
    showText(text);
    for (const std::string& f : faults) ADD_FAILURE() << f;
    EXPECT_EQ(shown, text);
}

TEST_F(Prompter, MessagesShowFormatCharactersAsEscapes) {
    std::string title, text;
    whenRunning([&] {
        MessageBox& box = prompter_.messageWindow();
        title = box.Title()->text().toStdString();
        text = box.Message()->text().toStdString();
        QTest::keyClick(&box, Qt::Key_Return);
    });
    prompter_.showMessage("Serial \u202e run", "The data \"A\u200bB\u202e1\" is refused.\rRecord\t2\ufeff.");
    EXPECT_EQ(title, "Serial \\u{202E} run");
    EXPECT_EQ(text, "The data \"A\\u{200B}B\\u{202E}1\" is refused.\nRecord\t2\\u{FEFF}.");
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
