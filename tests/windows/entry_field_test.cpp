// The entry field: each key routed to the core by the field's number, clicks,
// leaving the field, pasting, the theme's text colour, and the field as a
// control of the registry.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/system_services.h"
#include "shell/toolbox.h"
#include "symbology/core/catalogue.h"
#include "symbology/core/design_state.h"
#include "tests/support/service_helpers.h"
#include "tests/theme/theme_fixture.h"
#include "theme/text_scroll_view.h"
#include "theme/text_view.h"
#include "windows/entry_keys.h"

namespace ludmark {
namespace {

// The core as the field sees it, logging every call.
class RecordingActions final : public EntryFieldActions {
   public:
    // One entry per call, in the order made. Tests compare the whole vector, so an extra, missing
    // or reordered call fails them.
    std::vector<std::string> calls;
    void doOKButton() override { calls.push_back("doOKButton"); }
    void Filter(std::int32_t item, int ch) override { log("Filter", item, ch); }
    void ProcessCodeLength(std::int32_t item) override {
        calls.push_back("ProcessCodeLength " + std::to_string(item));
    }
    void Numeric3_Filter(std::int32_t item, int ch) override { log("Numeric3_Filter", item, ch); }
    void numericFieldEdited(std::int32_t item) override {
        calls.push_back("numericFieldEdited " + std::to_string(item));
    }
    void numericValueCommitted(std::int32_t item) override {
        calls.push_back("numericValueCommitted " + std::to_string(item));
    }
    void setItemDataSelItems(std::int32_t group) override {
        calls.push_back("setItemDataSelItems " + std::to_string(group));
    }
    void doUpdate() override { calls.push_back("doUpdate"); }
    void GetCodeText() override { calls.push_back("GetCodeText"); }
    void DataBarCouponDialog() override { calls.push_back("DataBarCouponDialog"); }
    void GetImportFilename() override { calls.push_back("GetImportFilename"); }

   private:
    // Writes the key as a decimal number: '5' typed into field 255001 is logged as "Filter 255001
    // 53".
    void log(const char* what, std::int32_t item, int ch) {
        calls.push_back(std::string(what) + " " + std::to_string(item) + " " + std::to_string(ch));
    }
};

class BeepCounter final : public platform::SystemServices {
   public:
    int beeps = 0;
    void beep() override { ++beeps; }
};

// Builds entry fields in a window that need not be shown, with its own control registry and a beep
// counter in place of the real services. A test that calls record() sees the field's calls into
// the core as log entries; one that does not gets the core's own filters.
class EntryField : public test::ThemeFixture {
   protected:
    void SetUp() override {
        ThemeFixture::SetUp();
        // The design state is shared by all tests in the process, so values such as ds.background
        // left by an earlier test must not reach this one.
        resetDesignStateToStartValues();
        window_ = std::make_unique<QWidget>();
        window_->resize(300, 100);
    }
    // The window goes first and takes its fields along, so no field is left to call the recorder
    // when it is taken out. The recorder must be taken out because it is a member and dies with
    // the fixture.
    void TearDown() override {
        window_.reset();
        setEntryFieldActions(nullptr);
    }
    void record() { setEntryFieldActions(&core_); }

    // The field belongs to window_, which deletes it unless the test does so earlier. Mode, type
    // and number are set before awakeFromNib, so the field is fully described when it wakes.
    TDWTextScrollView& field(std::int32_t tag, int type = kFieldRouted, bool singleLine = true) {
        auto* f = new TDWTextScrollView(window_.get());
        f->setGeometry(10, 10, 200, 22);
        f->setSingleLineMode(singleLine);
        f->setFieldType(type);
        f->setFieldTag(tag);
        f->awakeFromNib();
        return *f;
    }
    // Sends the events straight to the text view, so neither focus nor a visible window is needed,
    // and the key has been handled when the call returns. The release is sent too, which lets the
    // tests show that one stroke acts once.
    static void key(TDWTextScrollView& f, int qtKey, const QString& text = {},
                    Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, qtKey, mods, text);
        QApplication::sendEvent(f.textView(), &press);
        QKeyEvent release(QEvent::KeyRelease, qtKey, mods, text);
        QApplication::sendEvent(f.textView(), &release);
    }
    // The key code comes from the character, while the text keeps the character itself with its
    // case: "x" is sent as Qt::Key_X with the text "x".
    static void type(TDWTextScrollView& f, const QString& text) {
        for (const QChar c : text) key(f, QKeySequence(c)[0].key(), QString(c));
    }
    static QString text(const TDWTextScrollView& f) { return f.stringValue(); }

    platform::ControlRegistry registry_;
    BeepCounter beeper_;
    // Declared after registry_ and beeper_ because the services point at both: members are built
    // in order and destroyed in reverse, so the pointers stay valid for as long as the services
    // are in place.
    ScopedServices scoped_{test::servicesWith([this](Services& s) {
        s.controls = &registry_;
        s.systemServices = &beeper_;
    })};
    RecordingActions core_;
    std::unique_ptr<QWidget> window_;
};

// Backspace and Delete both become 127, whatever text Qt gives them. Other keys go by their text,
// which is why the euro sign works even with Key_unknown. The result is 0 when there is no text or
// no Mac Roman form for it.
TEST(KeyBytes, QtKeysBecomeMacBytes) {
    struct Row {
        int key;
        const char* text;
        int want;
    };
    const Row rows[] = {
        {Qt::Key_Return, "\r", 13},
        {Qt::Key_Enter, "\r", 13},
        {Qt::Key_Backspace, "\b", 127},
        {Qt::Key_Delete, "\x7f", 127},
        {Qt::Key_7, "7", '7'},
        {Qt::Key_X, "x", 'x'},
        {Qt::Key_sterling, "\xC2\xA3", 163},      // "£": its Mac Roman byte, unsigned
        {Qt::Key_Eacute, "\xC3\xA9", 0x8E},       // "é"
        {Qt::Key_unknown, "\xE2\x82\xAC", 0xDB},  // "€"
        {Qt::Key_unknown, "\xE4\xB8\xAD", 0},     // no Mac Roman form
        {Qt::Key_Left, "", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(macKeyByte(row.key, QString::fromUtf8(row.text)), row.want);
    }
}

// Each row types one key into a fresh field and checks everything the key may touch: the calls,
// the text, ds.background, ds.c_TE and the beeps. Where a filter call is logged the text stays
// empty, because entering the character is the filter's work and the recorder merely logs. Rows
// without such a call show fields that decide by themselves: 255012 takes "7" but refuses "x" with
// a beep.
TEST_F(EntryField, EachFieldNumberRoutesItsKeys) {
    record();
    struct Row {
        std::int32_t tag;
        const char* key;
        std::vector<std::string> calls;
        const char* text;
        int background, cTE, beeps;
    };
    // No row expects a key to write 9 or 7, so finding them afterwards proves that the key left
    // the value alone.
    const int none = 9, keep = 7;  // the values set before each key, to see what changed
    const Row rows[] = {
        {255001, "5", {"Filter 255001 53"}, "", 0, 1, 0},
        {255002, "5", {"Filter 255002 53"}, "", 0, 0, 0},
        {255010, "5", {"Filter 255010 53"}, "", 1, keep, 0},
        {255011, "A", {"Filter 255011 65"}, "", 1, keep, 0},
        {255016, "-", {"Filter 255016 45"}, "", 1, keep, 0},
        {255017, "5", {"Filter 255017 53"}, "", 1, keep, 0},
        {255012, "7", {}, "7", none, keep, 0},
        {255012, "x", {}, "", none, keep, 1},
        {255018, "3", {}, "3", none, keep, 0},
        {255013, "8", {"ProcessCodeLength 255013"}, "8", none, keep, 0},
        {255013, "x", {}, "", none, keep, 1},
        {255021, "5", {}, "", none, keep, 0},
        {255024, "x", {}, "x", 2, keep, 0},
        {255025, "4", {}, "4", 2, keep, 0},
        {255027, "x", {}, "", 2, keep, 1},
        {255028, "9", {}, "9", 2, keep, 0},
        {255026, "6", {"ProcessCodeLength 255026"}, "6", 2, keep, 0},
        {255030, "5", {"Numeric3_Filter 255030 53"}, "", none, keep, 0},
        {255003, ".", {"Numeric3_Filter 255003 46"}, "", none, keep, 0},
        {255228, "x", {"Numeric3_Filter 255228 120"}, "", none, keep, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.tag) + " key " + row.key);
        TDWTextScrollView& f = field(row.tag);
        // Cleared after the field is made, so that whatever its creation caused is not counted as
        // the key's doing.
        core_.calls.clear();
        beeper_.beeps = 0;
        ds.background = none;
        ds.c_TE = keep;
        type(f, QString::fromUtf8(row.key));
        EXPECT_EQ(core_.calls, row.calls);
        EXPECT_EQ(text(f), QString::fromUtf8(row.text));
        EXPECT_EQ(ds.background, row.background);
        EXPECT_EQ(ds.c_TE, row.cTE);
        EXPECT_EQ(beeper_.beeps, row.beeps);
        // Some numbers come up in two rows, 255012 for one. Deleting the field now keeps two
        // fields with the same number from existing at once; Qt also takes it off the window's
        // list of children.
        delete &f;
    }
}

TEST_F(EntryField, SerialStepTakesSevenAndRefusesXWithOneBeep) {
    record();
    TDWTextScrollView& step = field(255012);
    type(step, "7");
    EXPECT_EQ(text(step), "7");
    type(step, "x");
    EXPECT_EQ(text(step), "7");
    EXPECT_EQ(beeper_.beeps, 1);
}

// Return acts the same in a routed field, a limited one and one of type 2: one doOKButton for the
// press and none for the release, with the text untouched.
TEST_F(EntryField, ReturnGeneratesOnceAndEntersNothing) {
    record();
    for (int type : {kFieldRouted, kFieldLimited, 2}) {
        SCOPED_TRACE(type);
        TDWTextScrollView& code = field(255002, type);
        code.setStringValue("123");
        core_.calls.clear();
        key(code, Qt::Key_Return, "\r");
        EXPECT_EQ(core_.calls, std::vector<std::string>{"doOKButton"});
        EXPECT_EQ(text(code), "123");
        delete &code;
    }
}

// A plain field never generates, whatever its line mode. With several lines Return enters a line
// break, which reads back as "\n" although the key carried "\r"; with one line it is dropped.
TEST_F(EntryField, PlainFieldsTakeReturnAsTextUnlessOneLine) {
    record();
    TDWTextScrollView& multi = field(0, kFieldPlain, false);
    type(multi, "ab");
    key(multi, Qt::Key_Return, "\r");
    type(multi, "c");
    EXPECT_EQ(text(multi), "ab\nc");
    TDWTextScrollView& single = field(0, kFieldPlain, true);
    type(single, "ab");
    key(single, Qt::Key_Return, "\r");
    EXPECT_EQ(text(single), "ab");
    EXPECT_TRUE(core_.calls.empty());
}

// The sign is two bytes in UTF-8 but must arrive as one call with one Mac byte. That byte is 163;
// passed on as a signed char it would turn into 163 - 256 = -93.
TEST_F(EntryField, ThePoundSignReachesTheFilterAsItsMacByte) {
    record();
    TDWTextScrollView& code = field(255002);
    key(code, Qt::Key_sterling, QString::fromUtf8("\xC2\xA3"));
    EXPECT_EQ(core_.calls, std::vector<std::string>{"Filter 255002 163"});
}

// A deletion changes the text in the field itself and does not go through Numeric3_Filter. What
// follows depends on the number: 255030 updates the text size in ds and asks for a redraw, 255313
// reports an edit, and 255002 reports nothing.
TEST_F(EntryField, DeletingInANumericFieldReadsItAgain) {
    record();
    TDWTextScrollView& size = field(255030);
    size.setStringValue("8");
    // Set to 8 so that the 0 expected below can only come from the deletion, which empties the
    // field.
    ds.customTeSize = 8;
    key(size, Qt::Key_Backspace, "\b");
    EXPECT_EQ(text(size), "");
    EXPECT_EQ(ds.customTeSize, 0);
    EXPECT_EQ(core_.calls, (std::vector<std::string>{"setItemDataSelItems 40", "doUpdate"}));

    TDWTextScrollView& inset = field(255313);
    inset.setStringValue("8");
    core_.calls.clear();
    // Here the 8 has to survive, since this field's text has nothing to do with customTeSize.
    ds.customTeSize = 8;
    key(inset, Qt::Key_Backspace, "\b");
    EXPECT_EQ(text(inset), "");
    EXPECT_EQ(ds.customTeSize, 8);
    // Any other numeric field is read again after the deletion.
    EXPECT_EQ(core_.calls, std::vector<std::string>{"numericFieldEdited 255313"});

    // The code field's deletion is the code type's concern, not the numeric filter's.
    TDWTextScrollView& code = field(255002);
    code.setStringValue("12");
    core_.calls.clear();
    key(code, Qt::Key_Backspace, "\b");
    EXPECT_EQ(text(code), "1");
    EXPECT_TRUE(core_.calls.empty());
}

TEST_F(EntryField, LimitedFieldsStopAtMaxLength) {
    record();
    TDWTextScrollView& f = field(0, kFieldLimited);
    // The limit counts what the text would be after the key. At "abcd" a fifth character is
    // refused with a beep and the old text stays.
    f.textView()->setMaxLength(4);
    type(f, "abcd");
    type(f, "e");
    EXPECT_EQ(text(f), "abcd");
    EXPECT_EQ(beeper_.beeps, 1);
    // Two of the four selected: the key replaces them.
    QTextCursor c = f.textView()->textCursor();
    // Positions 1 to 3 cover "bc". The key makes 4 - 2 + 1 = 3 characters, which is within the
    // limit, so the full field still takes it and the beep count stays at 1.
    c.setPosition(1);
    c.setPosition(3, QTextCursor::KeepAnchor);
    f.textView()->setTextCursor(c);
    type(f, "Z");
    EXPECT_EQ(text(f), "aZd");
    EXPECT_EQ(beeper_.beeps, 1);

    // Without a call to setMaxLength a limited field takes more than four characters.
    TDWTextScrollView& unlimited = field(0, kFieldLimited);
    type(unlimited, "abcdefgh");
    EXPECT_EQ(text(unlimited), "abcdefgh");
}

// In a field of type 2 the number 255002 does not lead to Filter: both the letter and the digit
// are dropped. The final log holds just doOKButton, so neither typing nor the deletion called the
// core.
TEST_F(EntryField, OtherFieldTypesTakeOnlyReturnAndDelete) {
    record();
    TDWTextScrollView& f = field(255002, 2);
    f.setStringValue("12");
    type(f, "x9");
    EXPECT_EQ(text(f), "12");
    key(f, Qt::Key_Backspace, "\b");
    EXPECT_EQ(text(f), "1");
    key(f, Qt::Key_Return, "\r");
    EXPECT_EQ(core_.calls, std::vector<std::string>{"doOKButton"});
}

// These keys carry no text and so have no Mac byte to route. They still do their normal work in
// the text view, which the caret at position 0 after Home shows.
TEST_F(EntryField, NavigationAndModifierKeysAreNotRouted) {
    record();
    TDWTextScrollView& f = field(255003);
    f.setStringValue("12");
    key(f, Qt::Key_Left);
    key(f, Qt::Key_Shift);
    key(f, Qt::Key_Home);
    EXPECT_TRUE(core_.calls.empty());
    EXPECT_EQ(beeper_.beeps, 0);
    EXPECT_EQ(f.textView()->textCursor().position(), 0);
}

TEST_F(EntryField, TheFirstCharacterOfAnEmptiedFieldTakesTheThemesColour) {
    record();
    TDWTextScrollView& f = field(255024);
    manager().setTheme("Light");
    type(f, "q");
    QTextCursor at(f.textView()->document());
    // A cursor's character format is that of the character before it, so position 1 reads the "q".
    // Position 0 would not show what the typed character was given.
    at.setPosition(1);
    EXPECT_EQ(at.charFormat().foreground().color(), hex("1A1A1A"));
    EXPECT_EQ(f.textView()->palette().color(QPalette::Text), hex("1A1A1A"));
    EXPECT_EQ(f.textView()->palette().color(QPalette::Highlight), hex("B3D4FF"));
}

// The field's number decides what a click does. Code type 37 with variation 7 is the coupon, whose
// code field first has its text read and then opens the form; 255021 opens the file chooser;
// 255003 has its whole text selected.
TEST_F(EntryField, ClicksOpenTheCouponFormOrTheFileChooserOrSelectAll) {
    record();
    window_->show();
    TDWTextScrollView& code = field(255002);
    code.show();
    code.setStringValue("1234");
    QTextCursor c = code.textView()->textCursor();
    c.setPosition(2);
    code.textView()->setTextCursor(c);
    ds.code = 37;
    ds.variation1 = 7;
    // The click goes to the viewport because a Qt scroll area receives its mouse events there.
    QTest::mouseClick(code.textView()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(core_.calls, (std::vector<std::string>{"GetCodeText", "DataBarCouponDialog"}));
    EXPECT_EQ(code.textView()->textCursor().position(), 2);  // the caret stayed

    core_.calls.clear();
    TDWTextScrollView& file = field(255021);
    file.show();
    QTest::mouseClick(file.textView()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(core_.calls, std::vector<std::string>{"GetImportFilename"});
    EXPECT_EQ(file.textView()->focusPolicy(), Qt::NoFocus);

    core_.calls.clear();
    TDWTextScrollView& width = field(255003);
    width.show();
    width.setStringValue("100");
    QTest::mouseClick(width.textView()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    // Nothing is selected yet at this point. A selection made during the click could be undone by
    // the text view's own caret placement.
    EXPECT_FALSE(width.textView()->textCursor().hasSelection());
    QApplication::processEvents();  // the selection comes after the click's event
    EXPECT_EQ(width.textView()->textCursor().selectedText(), "100");
    EXPECT_TRUE(core_.calls.empty());
}

TEST_F(EntryField, LeavingAnEmptyFieldPutsTheDefaultTextBack) {
    record();
    TDWTextScrollView& size = field(255030);
    size.textView()->setDefaultText("Auto");
    // Starts at 12 so that the 0 below shows that leaving the field reset the size along with the
    // text.
    ds.customTeSize = 12;
    size.setStringValue("");

    // The window going inactive (a message opening) is no exit.
    QFocusEvent inactive(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(size.textView(), &inactive);
    EXPECT_EQ(text(size), "");
    EXPECT_TRUE(core_.calls.empty());

    QFocusEvent tab(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(size.textView(), &tab);
    EXPECT_EQ(text(size), "Auto");
    EXPECT_EQ(ds.customTeSize, 0);
    EXPECT_EQ(core_.calls, (std::vector<std::string>{"setItemDataSelItems 40", "doUpdate"}));
    // The default text comes back with the caret at its start and nothing selected.
    EXPECT_EQ(size.selectedRange(), (std::pair<int, int>(0, 0)));

    TDWTextScrollView& other = field(255004);
    // This field was given no default text, so leaving it empty keeps it empty.
    other.setStringValue("");
    QApplication::sendEvent(other.textView(), &tab);
    EXPECT_EQ(text(other), "");
}

// A number typed key by key is committed (built again, its refusal told)
// once its field is left by a real focus move, and only then: once, after the
// move, and before any later key reaches a field.  Generate (Return) builds
// and tells by itself.
TEST_F(EntryField, ANumberTypedIsCommittedWhenItsFieldIsLeft) {
    record();
    TDWTextScrollView& width = field(255003);
    TDWTextScrollView& height = field(255004);
    // A commit depends on this watch, so both fields get it before anything is typed.
    watchFieldExit(*width.textView());
    watchFieldExit(*height.textView());
    // Sends just the focus-out event with the given reason. No focus really moves, so the commit
    // is driven by the event and its reason alone.
    const auto leave = [](TDWTextScrollView& f, Qt::FocusReason reason) {
        QFocusEvent out(QEvent::FocusOut, reason);
        QApplication::sendEvent(f.textView(), &out);
    };
    using Calls = std::vector<std::string>;

    leave(width, Qt::TabFocusReason);  // nothing typed
    QApplication::processEvents();
    EXPECT_TRUE(core_.calls.empty());

    type(width, "1");
    leave(width, Qt::ActiveWindowFocusReason);  // a message opening: no exit
    leave(width, Qt::PopupFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(core_.calls, Calls{"Numeric3_Filter 255003 49"});
    core_.calls.clear();
    leave(width, Qt::TabFocusReason);
    EXPECT_TRUE(core_.calls.empty());  // once the focus has moved
    QApplication::processEvents();
    EXPECT_EQ(core_.calls, Calls{"numericValueCommitted 255003"});
    leave(width, Qt::MouseFocusReason);  // left again, nothing typed since
    QApplication::processEvents();
    EXPECT_EQ(core_.calls.size(), 1u);

    // The next field's first key comes after the commit.
    core_.calls.clear();
    // No events are processed between leaving width and typing into height, yet the commit is
    // logged between the two keys, 50 for "2" and 53 for "5". A waiting commit is therefore
    // carried out before the next key is handled, not just when the event loop gets to it.
    type(width, "2");
    leave(width, Qt::MouseFocusReason);
    type(height, "5");
    QApplication::processEvents();
    EXPECT_EQ(core_.calls, (Calls{"Numeric3_Filter 255003 50", "numericValueCommitted 255003",
                                  "Numeric3_Filter 255004 53"}));

    // A deletion is typing too; Return is Generate, and finishes the value.
    core_.calls.clear();
    height.setStringValue("12");
    key(height, Qt::Key_Backspace, "\b");
    leave(height, Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(core_.calls, (Calls{"numericFieldEdited 255004", "numericValueCommitted 255004"}));
    core_.calls.clear();
    type(height, "7");
    key(height, Qt::Key_Return, "\r");
    leave(height, Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(core_.calls,
              (Calls{"Numeric3_Filter 255004 55", "doOKButton", "numericValueCommitted 255004"}));
}

class Paste : public EntryField {
   protected:
    // Replaces the system clipboard's content and calls the view's paste directly, so no key event
    // takes part and what is logged comes from the pasted text.
    void paste(TDWTextScrollView& f, const QString& t) {
        QApplication::clipboard()->setText(t);
        f.textView()->paste();
    }
};

// Both fields are in single-line mode, which field() sets by default. The line feed becomes a
// blank instead of being dropped, so the words on either side stay apart.
TEST_F(Paste, OneLineFieldsTurnLineFeedsIntoBlanks) {
    record();
    TDWTextScrollView& f = field(0, kFieldLimited);
    paste(f, "ab\ncd");
    EXPECT_EQ(text(f), "ab cd");
    TDWTextScrollView& plain = field(0, kFieldPlain);
    paste(plain, "ab\ncd");
    EXPECT_EQ(text(plain), "ab cd");
}

TEST_F(Paste, IsFilteredAndLimitedLikeTyping) {
    record();
    TDWTextScrollView& step = field(255012);
    // Each character passes the same test as a typed one: 1, 2 and 3 are entered while x and y are
    // refused.
    paste(step, "12x3y");
    EXPECT_EQ(text(step), "123");
    EXPECT_EQ(beeper_.beeps, 1);  // one beep for the whole paste

    beeper_.beeps = 0;
    TDWTextScrollView& code = field(255002);
    // Set to another page so that the 0 below shows that pasting into the code field switches the
    // page as typing does.
    ds.background = 2;
    // The "4" and the "0" reach the filter as 52 and 48. The carriage return between them is left
    // out, as typed it would have started Generate.
    paste(code, "4\r0");
    EXPECT_EQ(core_.calls,
              (std::vector<std::string>{"Filter 255002 52", "Filter 255002 48"}));  // no Generate
    EXPECT_EQ(ds.background, 0);

    TDWTextScrollView& limited = field(0, kFieldLimited);
    limited.textView()->setMaxLength(4);
    // The part that fits is kept, the first four of eight characters, and the four lost ones cost
    // one beep together.
    paste(limited, "abcdefgh");
    EXPECT_EQ(text(limited), "abcd");
    EXPECT_EQ(beeper_.beeps, 1);
}

TEST_F(Paste, AHugePasteIsCut) {
    record();
    TDWTextScrollView& items = field(255024);
    // The limit is in bytes. A "7" is one byte in UTF-8, so the number of characters left can be
    // compared with it directly.
    paste(items, QString(100000, QLatin1Char('7')));
    EXPECT_EQ(text(items).size(), kPasteLimitBytes);
    EXPECT_EQ(beeper_.beeps, 1);
}

TEST_F(Paste, NoTextNoChange) {
    record();
    TDWTextScrollView& f = field(255024);
    f.setStringValue("x");
    auto* data = new QMimeData;
    // An image alone, with no text beside it, must leave the "x" as it is. The length 4 is given
    // outright, and the clipboard takes ownership of the data object.
    data->setData("image/png", QByteArray("\x89PNG", 4));
    QApplication::clipboard()->setMimeData(data);
    f.textView()->paste();
    EXPECT_EQ(text(f), "x");
}

TEST_F(Paste, ComposedCharactersAreTypedNotInserted) {
    record();
    TDWTextScrollView& step = field(255012);
    QInputMethodEvent composed;
    // The literal is split because a hex escape takes in every hex digit that follows, so an
    // unbroken "\xA99" would swallow the 9. The é is refused with the one beep and the 9 is
    // entered.
    composed.setCommitString(
        QString::fromUtf8("\xC3\xA9"
                          "9"));  // "é9" from an input method
    QApplication::sendEvent(step.textView(), &composed);
    EXPECT_EQ(text(step), "9");
    EXPECT_EQ(beeper_.beeps, 1);

    // In a routed field composed text goes to the core's filter as well, as the same Mac byte a
    // key press would give.
    TDWTextScrollView& code = field(255002);
    QInputMethodEvent pound;
    pound.setCommitString(QString::fromUtf8("\xC2\xA3"));
    QApplication::sendEvent(code.textView(), &pound);
    EXPECT_EQ(core_.calls, std::vector<std::string>{"Filter 255002 163"});
}

// With the core's own filters: the code type's filter decides.
TEST_F(EntryField, TheCoresFiltersEnterThroughTheRegistry) {
    ResetBarcodeDefaults();  // EAN-13
    TDWTextScrollView& code = field(255002);
    type(code, "40x0");
    EXPECT_EQ(text(code), "400");
    TDWTextScrollView& size = field(255030);
    ds.background = 5;  // the text page, where the size field is
    type(size, "12a");
    EXPECT_EQ(text(size), "12");
    // The counter was not reset between the two fields, so this is the total for both refused
    // letters, the x and the a.
    EXPECT_EQ(beeper_.beeps, 1);
}

TEST_F(EntryField, TheCoresFieldOperationsReachTheField) {
    TDWTextScrollView& code = field(255002);
    TESetText("5012345678900", 13, 255002);
    EXPECT_EQ(text(code), "5012345678900");
    char buffer[32];
    // The limit of 31 leaves room in the 32 bytes for the terminating zero.
    GetWindowText(255002, buffer, 31);
    EXPECT_STREQ(buffer, "5012345678900");
    EXPECT_EQ(TEGetLen(255002), 13);

    // Ranges are UTF-8 bytes: "£" is two.
    code.setStringValue(
        QString::fromUtf8("\xC2\xA3"
                          "12"));
    // The -1 values cannot be real positions, so they show whether the call wrote anything. "£12"
    // is 2 + 1 + 1 = 4 bytes, and the caret stands at its end after the text is set.
    std::int32_t start = -1, end = -1;
    TEGetSelect(&start, &end, 255002);
    EXPECT_EQ(start, 4);
    EXPECT_EQ(end, 4);
    // Bytes 2 to 3 are the "1", which the text view's own cursor counts as characters 1 to 2.
    code.control().setSelection({2, 3});
    EXPECT_EQ(code.textView()->textCursor().selectedText(), "1");
    // The key replaces the selected "1" and leaves the caret behind the 9, so the 127 that follows
    // deletes that 9 and not the 2.
    TEKey('9', 255002);
    EXPECT_EQ(text(code), QString::fromUtf8("\xC2\xA3"
                                            "92"));
    TEKey(127, 255002);
    EXPECT_EQ(text(code), QString::fromUtf8("\xC2\xA3"
                                            "2"));
}

// A field enters the registry by itself when it is made and leaves it when it is destroyed. The
// registry must not keep a pointer to it, because the core looks fields up by number at any time.
TEST_F(EntryField, AFieldLeavesTheRegistryWithItsWindow) {
    field(255002);
    EXPECT_NE(registry_.field(255002), nullptr);
    window_.reset();
    EXPECT_EQ(registry_.field(255002), nullptr);
    TESetText("x", 1, 255002);  // nothing to reach, nothing breaks
}

}  // namespace
}  // namespace ludmark
