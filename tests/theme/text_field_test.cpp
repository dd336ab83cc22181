// The digits-only field and its key monitor (which watches every window while
// a field is being edited and lives no longer than its field), and the
// pass-through formatter.
#include "theme/text_field.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "platform/system_services.h"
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
        platform::setSystemServices(&beeper_);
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
        platform::setSystemServices(nullptr);
        ThemeFixture::TearDown();
    }
    static void focus(QWidget* w) {
        w->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w->window()));
        w->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(w->hasFocus());
    }

    BeepCounter beeper_;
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

TEST_F(TextField, WhileANumericFieldIsEditedKeysInOtherWindowsAreFilteredToo) {
    focus(numeric_);
    // Another window comes to the front: the field stays the one being edited.
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(numeric_, &away);
    ASSERT_NE(TdwTextField::eventMonitor(), nullptr);
    QTest::keyClicks(otherEdit_, "a1");
    EXPECT_EQ(otherEdit_->text(), "1");
    EXPECT_EQ(beeper_.beeps, 1);

    // Once the field is left, letters pass everywhere again.
    focus(plain_);
    QTest::keyClick(plain_, Qt::Key_Return);
    EXPECT_EQ(TdwTextField::eventMonitor(), nullptr);
    QTest::keyClicks(otherEdit_, "b");
    EXPECT_EQ(otherEdit_->text(), "1b");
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
