// The field operations by dialog item number, on fake controls registered the
// way the windows register theirs.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/controls.h"
#include "platform/system_services.h"
#include "shell/toolbox.h"
#include "tests/support/fake_field.h"

namespace ludmark {
namespace {

using platform::Pane;
using test::FakeField;

// Drives the numbered field calls against fake controls and checks what reaches the control or the
// caller's buffer. The fixture registers its fakes by pane and outlet name, so a number such as
// 255002 has to resolve through that registration to code_. A test prepares a fake directly and
// reads it by number, or writes by number and looks at the fake. GoogleTest builds a new fixture
// for each test, so no text or selection carries over. The tests outside the fixture cover the
// calls with nothing registered, menu titles and the beep.
class FieldShims : public ::testing::Test {
   protected:
    FieldShims() : scoped_(registry_) {
        registry_.add(Pane::EntryScreen, "CodeField", code_);
        registry_.add(Pane::EntryScreen, "AddOnField", addOn_);
        registry_.add(Pane::SerialScreen, "TypePopup", serialType_);
        registry_.add(Pane::EntryScreen, "BWRPopup", bwr_);
        registry_.add(Pane::EntryScreen, "WidthToggle", widthToggle_);
        registry_.add(Pane::CouponWin, "applicationIdentifier", couponFirst_);
        registry_.add(Pane::CouponWin, "dontMultiplyFlag", couponLast_);
    }

    // Must stay declared before scoped_, whose constructor takes it: members are built in
    // declaration order and destroyed in reverse.
    platform::ControlRegistry registry_;
    platform::ScopedControls scoped_;
    FakeField code_, addOn_, serialType_, bwr_, widthToggle_, couponFirst_, couponLast_;
};

TEST_F(FieldShims, SetTextIgnoresTheLength) {
    // A length of 0 beside three characters still has to store all of "abc".
    TESetText("abc", 0, 255002);
    EXPECT_EQ(code_.text(), "abc");
    TESetText("", 0, 255002);
    EXPECT_EQ(code_.text(), "");
    TESetText("4006381333931", 13, 255001);
    EXPECT_EQ(addOn_.text(), "4006381333931");
}

// The maximum leaves out the terminator: with 254, the NUL lands at index 254, so a caller needs
// max + 1 bytes.
TEST_F(FieldShims, GetWindowTextCopiesAtMostMaxBytes) {
    code_.setText(std::string(300, '7'));
    char buffer[256];
    std::memset(buffer, 'x', sizeof buffer);
    GetWindowText(255002, buffer, 254);
    EXPECT_EQ(std::strlen(buffer), 254u);
    EXPECT_EQ(buffer[254], '\0');
    EXPECT_EQ(buffer[255], 'x');  // nothing written past max + 1 bytes

    std::memset(buffer, 'x', sizeof buffer);
    TEGetText(buffer, 10, 255002);
    EXPECT_STREQ(buffer, "7777777777");
}

TEST_F(FieldShims, GetWindowTextNeverCutsACharacter) {
    code_.setText("ab\xC2\xA3");  // "ab£": the pound sign is two bytes
    char buffer[4];
    // The text is four bytes and the limit three, which would keep only the first byte of the
    // pound sign; the copy stops at two instead.
    GetWindowText(255002, buffer, 3);
    EXPECT_STREQ(buffer, "ab");
}

TEST_F(FieldShims, LengthIsInUtf8Bytes) {
    code_.setText("\xC2\xA3");
    EXPECT_EQ(TEGetLen(255002), 2);
    EXPECT_EQ(TEGetLen(255001), 0);
}

// Key codes are read as Mac Roman, except 194 (0xC2): Mac Roman has the not sign there, but the
// key has to enter a pound sign. Through a signed char the same byte arrives as -62 and must give
// the same result.
TEST_F(FieldShims, KeysEnterMacRomanCharacters) {
    struct Case {
        int key;
        const char* entered;
    };
    const Case cases[] = {
        {'7', "7"},
        {194, "\xC2\xA3"},                             // the lead byte of a typed pound sign enters "£"
        {static_cast<signed char>(0xC2), "\xC2\xA3"},  // the same byte through a signed char
        {0x8E, "\xC3\xA9"},                            // Mac Roman 0x8E: e acute
        {0xA5, "\xE2\x80\xA2"},                        // Mac Roman 0xA5: bullet
        {0xDB, "\xE2\x82\xAC"},                        // Mac Roman 0xDB: euro sign
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        code_.setText("");
        TEKey(c.key, 255002);
        EXPECT_EQ(code_.text(), c.entered);
    }
}

TEST_F(FieldShims, KeyReplacesTheSelection) {
    code_.setText("12345");
    // The end is exclusive: {1, 4} covers "234", so typing A leaves "1A5" with the caret after it,
    // at 2.
    code_.setSelection({1, 4});
    TEKey('A', 255002);
    EXPECT_EQ(code_.text(), "1A5");
    std::int32_t start = -1, end = -1;
    TEGetSelect(&start, &end, 255002);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 2);
}

// Codes 8 and 127 both delete backwards.
TEST_F(FieldShims, BackspaceDeletesTheSelectionOrOneCharacter) {
    code_.setText("12\xC2\xA3");
    TEKey(127, 255002);
    EXPECT_EQ(code_.text(), "12");  // the whole two-byte character went
    TEKey(8, 255002);
    EXPECT_EQ(code_.text(), "1");
    code_.setText("12345");
    code_.setSelection({0, 3});
    TEKey(8, 255002);
    EXPECT_EQ(code_.text(), "45");
    // An empty selection at the start has nothing before it to delete, so the text stays.
    code_.setSelection({0, 0});
    TEKey(8, 255002);
    EXPECT_EQ(code_.text(), "45");
}

TEST_F(FieldShims, ControlBytesAreNotEntered) {
    code_.setText("12");
    TEKey(13, 255002);
    TEKey(9, 255002);
    TEKey(0, 255002);
    EXPECT_EQ(code_.text(), "12");
}

TEST_F(FieldShims, SelectionIsReported) {
    code_.setText("abcdef");
    code_.setSelection({2, 5});
    std::int32_t start = 0, end = 0;
    TEGetSelect(&start, &end, 255002);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 5);
}

// Setting by one number and reading by another (14 and 513, 1021 and 102) shows that both reach
// the same control.
TEST_F(FieldShims, AliasNumbersReachOneControl) {
    TESetPopup("Sequential", 0, 14);
    char title[256];
    TEGetPopup(title, 255, 513);
    EXPECT_STREQ(title, "Sequential");
    TESetPopup("BWR", 0, 1021);
    EXPECT_EQ(bwr_.title(), "BWR");
    TEGetPopup(title, 255, 102);
    EXPECT_STREQ(title, "BWR");
    TESetButton("Bars Only", 0, 1031);
    EXPECT_EQ(widthToggle_.title(), "Bars Only");
}

TEST_F(FieldShims, PopupTitleIsBoundedByTheCapacity) {
    serialType_.setTitle(std::string(300, 'T'));
    char title[16];
    std::memset(title, 'x', sizeof title);
    // Here the size counts the terminator, unlike the maximum of GetWindowText: 16 bytes hold 15
    // characters.
    TEGetPopup(title, sizeof title, 14);
    EXPECT_EQ(std::strlen(title), 15u);

    serialType_.setTitle("\xC2\xA3\xC2\xA3");
    char two[4];
    TEGetPopup(two, sizeof two, 14);
    EXPECT_STREQ(two, "\xC2\xA3");  // cut before the second pound sign, not inside it
}

// Coupon numbers run from 256001 to 256024, and both neighbours give nullptr. getField finds
// coupon controls too, but getFieldCoupon refuses the others, such as 255002.
TEST_F(FieldShims, CouponNumbersOnlyThroughTheCouponLookUp) {
    EXPECT_EQ(getFieldCoupon(255002), nullptr);
    EXPECT_EQ(getField(256001), &couponFirst_);
    EXPECT_EQ(getFieldCoupon(256001), &couponFirst_);
    EXPECT_EQ(getFieldCoupon(256024), &couponLast_);
    EXPECT_EQ(getFieldCoupon(256025), nullptr);
    EXPECT_EQ(getFieldCoupon(256000), nullptr);

    couponFirst_.setText("8110");
    char buffer[16];
    GetWindowTextC(256001, buffer, 15);
    EXPECT_STREQ(buffer, "8110");
    // The buffer still holds "8110", so an empty result shows that a refused number clears it.
    code_.setText("data");
    GetWindowTextC(255002, buffer, 15);
    EXPECT_STREQ(buffer, "");
}

// Reads by an unknown number must still overwrite their outputs, with an empty string or zeros, so
// that a caller never goes on with stale values.
TEST_F(FieldShims, UnknownNumbersDoNothing) {
    code_.setText("keep");
    for (const std::int32_t item : {0, 1, 255, 255006, 255999, 256025, -1}) {
        SCOPED_TRACE(item);
        EXPECT_EQ(getField(static_cast<std::uint32_t>(item)), nullptr);
        TESetText("x", 1, item);
        TEKey('x', item);
        TESetPopup("x", 0, item);
        TEActivateField(1, item);
        EXPECT_EQ(TEGetLen(item), 0);
        char buffer[8] = "stale";
        GetWindowText(item, buffer, 7);
        EXPECT_STREQ(buffer, "");
        std::int32_t start = 9, end = 9;
        TEGetSelect(&start, &end, item);
        EXPECT_EQ(start, 0);
        EXPECT_EQ(end, 0);
    }
    EXPECT_EQ(code_.text(), "keep");
}

// A window not built yet (an outlet nobody registered) gives no control either.
TEST_F(FieldShims, UnregisteredOutletGivesNoControl) {
    EXPECT_EQ(getField(255003), nullptr);
    TESetText("12", 2, 255003);
    EXPECT_EQ(TEGetLen(255003), 0);
}

// Without the fixture no registry is in scope here, so this also relies on scoped_ having
// withdrawn the one of an earlier test in the same process.
TEST(FieldShimsHeadless, NothingIsRegistered) {
    EXPECT_EQ(getField(255002), nullptr);
    TESetText("x", 1, 255002);
    TEKey('1', 255002);
    EXPECT_EQ(TEGetLen(255002), 0);
}

TEST(FieldShimsMenu, MenuWithArrayKeepsTheOrder) {
    const std::string titles[] = {"Auto", "10X10", "12X12"};
    EXPECT_EQ(menuWithArray(titles), (std::vector<std::string>{"Auto", "10X10", "12X12"}));
}

class CountingBeep : public platform::SystemServices {
   public:
    void beep() override { ++beeps; }
    int beeps = 0;
};

// The argument is no repeat count: 6 and then 1 make two beeps.
TEST(SysBeep, SoundsThroughTheSystemServices) {
    CountingBeep counter;
    platform::setSystemServices(&counter);
    SysBeep(6);
    SysBeep(1);
    // counter is a local, so the global pointer to it has to be cleared before the test returns.
    platform::setSystemServices(nullptr);
    EXPECT_EQ(counter.beeps, 2);
}

}  // namespace
}  // namespace ludmark
