// The digits-only field and its key monitor (which judges the keys of the
// edited field's own window only and lives no longer than its field or that
// window), and the pass-through formatter.
#include "theme/text_field.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QWindow>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/system_services.h"
#include "tests/support/service_helpers.h"
#include "tests/theme/theme_fixture.h"

namespace ludmark {
namespace {

class BeepCounter final : public platform::SystemServices {
   public:
    int beeps = 0;
    void beep() override { ++beeps; }
};

class TextField : public test::ThemeFixture {
   protected:
    void SetUp() override {
        ThemeFixture::SetUp();
        useBeeper_.emplace(test::servicesWith(&Services::systemServices, &beeper_));
        window_.resize(240, 80);
        numeric_ = new TdwTextField(&window_);
        numeric_->setGeometry(10, 10, 200, 22);
        numeric_->setNumeric(true);
        plain_ = new TdwTextField(&window_);
        plain_->setGeometry(10, 40, 200, 22);
        window_.show();
        other_.resize(200, 40);
        otherEdit_ = new QLineEdit(&other_);
        other_.show();
    }
    void TearDown() override {
        useBeeper_.reset();
        ThemeFixture::TearDown();
    }
    static void focus(QWidget* w) {
        w->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w->window()));
        w->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(w->hasFocus());
    }

    BeepCounter beeper_;
    std::optional<ScopedServices> useBeeper_;
    QWidget window_;
    TdwTextField* numeric_ = nullptr;
    TdwTextField* plain_ = nullptr;
    QWidget other_;
    QLineEdit* otherEdit_ = nullptr;
};

TEST_F(TextField, ANumericFieldTakesDigitsAndRefusesLettersWithABeep) {
    focus(numeric_);
    ASSERT_EQ(TdwTextField::eventMonitorField(), numeric_);
    QTest::keyClicks(numeric_, "5x7");
    EXPECT_EQ(numeric_->text(), "57");
    EXPECT_EQ(beeper_.beeps, 1);

    // Arrows move the caret, Delete and Backspace delete.
    QTest::keyClick(numeric_, Qt::Key_Left);
    EXPECT_EQ(numeric_->cursorPosition(), 1);
    QTest::keyClick(numeric_, Qt::Key_Backspace);
    EXPECT_EQ(numeric_->text(), "7");
    // With exactly one modifier a key passes: the shifted character is entered, Ctrl+A selects all.
    QTest::keyClick(numeric_, Qt::Key_End);
    QTest::keyClick(numeric_, '%', Qt::ShiftModifier);
    EXPECT_EQ(numeric_->text(), "7%");
    QTest::keyClick(numeric_, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(numeric_->selectedText(), "7%");
    // Two modifiers held: judged like the key alone.
    QTest::keyClick(numeric_, 'q', Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(beeper_.beeps, 2);
    EXPECT_EQ(numeric_->text(), "7%");
}

TEST_F(TextField, TabMovesOnAndReturnEndsTheEditKeepingTheField) {
    focus(numeric_);
    QTest::keyClicks(numeric_, "12");
    QTest::keyClick(numeric_, Qt::Key_Return);
    EXPECT_EQ(TdwTextField::eventMonitor(), nullptr);  // the edit ended
    EXPECT_EQ(numeric_->text(), "12");
    // The next key starts a new edit, as digit-only as the first.
    QTest::keyClick(numeric_, 'z');
    EXPECT_EQ(numeric_->text(), "12");
    EXPECT_EQ(beeper_.beeps, 1);
    EXPECT_EQ(TdwTextField::eventMonitorField(), numeric_);

    QTest::keyClick(numeric_, Qt::Key_Tab);
    EXPECT_TRUE(plain_->hasFocus());
    EXPECT_EQ(TdwTextField::eventMonitorField(), plain_);
    QTest::keyClicks(plain_, "ab");
    EXPECT_EQ(plain_->text(), "ab");  // a plain field takes everything
}

// Keys reach a widget either straight (as the window flow tests type them
// into the focus widget) or through its window, as a person's keys do.
enum class Route { FocusWidget, Window };

void typeInto(QWidget& window, Route route, const QString& text) {
    for (const QChar c : text) {
        const char ascii = c.toLatin1();
        if (route == Route::Window)
            QTest::keyClick(window.windowHandle(), ascii);
        else
            QTest::keyClick(QApplication::focusWidget(), ascii);
    }
}

void pressEscape(QWidget& window, Route route) {
    if (route == Route::Window)
        QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
    else
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
}

TEST_F(TextField, KeysForAnotherWindowPassWholeWhileTheFieldsOwnWindowStaysFiltered) {
    for (const Route route : {Route::FocusWidget, Route::Window}) {
        SCOPED_TRACE(route == Route::Window ? "through the window" : "into the focus widget");
        beeper_.beeps = 0;
        numeric_->clear();
        focus(numeric_);

        // A question comes to the front while the numeric field is being edited.
        QDialog question;
        auto* answer = new QLineEdit(&question);
        question.show();
        focus(answer);
        ASSERT_EQ(TdwTextField::eventMonitorField(), numeric_);  // still its field's edit
        typeInto(question, route, "Pallet");
        EXPECT_EQ(answer->text(), "Pallet");
        EXPECT_EQ(beeper_.beeps, 0);
        pressEscape(question, route);
        EXPECT_FALSE(question.isVisible()) << "Escape never reached the question";
        EXPECT_EQ(question.result(), QDialog::Rejected);

        // Back in the field's own window the digits-only filter still holds.
        focus(numeric_);
        typeInto(window_, route, "a1");
        EXPECT_EQ(numeric_->text(), "1");
        EXPECT_EQ(beeper_.beeps, 1);
    }
}

TEST_F(TextField, AFieldOfAnotherWindowTakesTheEditOverAndAClosedWindowEndsIt) {
    focus(plain_);
    ASSERT_EQ(TdwTextField::eventMonitorField(), plain_);
    QWidget form;
    form.resize(200, 40);
    auto* digits = new TdwTextField(&form);
    digits->setGeometry(10, 10, 150, 22);
    digits->setNumeric(true);
    form.show();
    focus(digits);
    // The new window's digits-only field is filtered, not left to the plain field's monitor.
    EXPECT_EQ(TdwTextField::eventMonitorField(), digits);
    typeInto(form, Route::Window, "a1");
    EXPECT_EQ(digits->text(), "1");
    EXPECT_EQ(beeper_.beeps, 1);

    // Closing the window ends its field's edit: nothing watches the keys any more.
    form.close();
    EXPECT_EQ(TdwTextField::eventMonitor(), nullptr);
    focus(otherEdit_);
    typeInto(other_, Route::Window, "x");
    EXPECT_EQ(otherEdit_->text(), "x");
    EXPECT_EQ(beeper_.beeps, 1);
}

TEST_F(TextField, FocusMovingBetweenFieldsLeavesOneMonitorForTheNewField) {
    focus(numeric_);
    focus(plain_);
    EXPECT_NE(TdwTextField::eventMonitor(), nullptr);
    EXPECT_EQ(TdwTextField::eventMonitorField(), plain_);
    // Only the plain field's monitor is left: letters pass, even into the numeric field's window.
    QTest::keyClicks(otherEdit_, "x");
    EXPECT_EQ(otherEdit_->text(), "x");
    EXPECT_EQ(beeper_.beeps, 0);
    // Ending the edit in the new field removes the only monitor.
    QTest::keyClick(plain_, Qt::Key_Return);
    EXPECT_EQ(TdwTextField::eventMonitor(), nullptr);
}

TEST_F(TextField, TheMonitorGoesWithTheFieldThatInstalledIt) {
    focus(numeric_);
    ASSERT_NE(TdwTextField::eventMonitor(), nullptr);
    delete numeric_;
    numeric_ = nullptr;
    EXPECT_EQ(TdwTextField::eventMonitor(), nullptr);
    QTest::keyClicks(otherEdit_, "x");  // nothing left to watch or to crash
    EXPECT_EQ(otherEdit_->text(), "x");
    EXPECT_EQ(beeper_.beeps, 0);
}

TEST_F(TextField, ItsTextTakesTheThemesColour) {
    manager().setTheme("Light");
    plain_->loadThemeProperties();
    EXPECT_EQ(plain_->palette().color(QPalette::Text),
              manager().themeColorNamed("002:Text Colour", "Text Field").value());
    manager().setTheme("Dark");  // the theme manager's refresh reaches the field
    EXPECT_EQ(plain_->palette().color(QPalette::Text),
              manager().themeColorNamed("002:Text Colour", "Text Field").value());
}

TEST_F(TextField, TheCoreReadsAndWritesItInUtf8) {
    plain_->setText(QString::fromUtf8("£12"));
    platform::Control& c = plain_->control();
    EXPECT_EQ(c.text(), "£12");
    c.setSelection({2, 3});  // the "1" after the two bytes of "£"
    EXPECT_EQ(plain_->selectedText(), "1");
    c.replaceSelection("9");
    EXPECT_EQ(c.text(), "£92");
    const platform::TextRange at = c.selection();
    EXPECT_EQ(at.start, 3u);
    EXPECT_EQ(at.end, 3u);
}

// --- The formatter ---------------------------------------------------------------------

TEST(TextFieldFormatter, RefusesATypedLowerCaseAAloneAndLogsIt) {
    std::vector<std::string> log;
    TdwTextFieldFormatter f;
    f.setLog([&](const char* line) { log.emplace_back(line); });
    struct Row {
        const char* proposed;
        int proposedStart;
        const char* original;
        int originalStart;
        bool valid;
    } rows[] = {
        {"xa", 2, "x", 1, false},   // typing "a"
        {"xb", 2, "x", 1, true},    // "b"
        {"xA", 2, "x", 1, true},    // "A"
        {"xab", 3, "x", 1, true},   // a paste of "ab"
        {"x", 1, "xa", 2, true},    // a deletion
        {"a", 1, "xyz", 0, false},  // "a" replacing the whole selection "xyz"
        {"", 0, "a", 1, true},      // deleting an "a"
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.proposed);
        log.clear();
        EXPECT_EQ(
            f.isPartialStringValid(row.proposed, row.proposedStart, row.original, row.originalStart, nullptr),
            row.valid);
        EXPECT_EQ(log, row.valid ? std::vector<std::string>{} : std::vector<std::string>{"not valid"});
    }
    QString object;
    EXPECT_TRUE(f.getObjectValue(&object, "Carton", nullptr));
    EXPECT_EQ(object, "Carton");
    EXPECT_EQ(f.stringForObjectValue(QString("Carton")), QString("Carton"));
    EXPECT_EQ(f.stringForObjectValue(std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace ludmark
