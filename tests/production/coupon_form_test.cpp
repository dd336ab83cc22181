// The GS1 DataBar coupon form's logic: typing limits, the enable rule, the
// AI 8110 data string section by section at its boundaries, the refusals and
// their messages; and a whole coupon built as DataBar Expanded Stacked,
// compared module by module with zint (zxing-cpp 1.4 aborts on stacked DataBar).
#include "production/coupon_form.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/generate.h"
#include "dispatch/dispatcher.h"
#include "platform/controls.h"
#include "platform/prompter.h"
#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "tests/support/design_fixture.h"
#include "tests/support/fake_field.h"
#include "tests/support/service_helpers.h"
#include "tests/support/test_symbol.h"
#include "tests/support/zint_oracle.h"

namespace ludmark {
namespace {

// The required part of a coupon: AI 8110, a 7-digit company prefix, offer
// code, save value 25, purchase requirement 1, requirement code 0, family 001.
CouponFields required() {
    // Fields that are not set here are the optional ones, and unfilled they add nothing: processed
    // as it stands, this coupon gives exactly kRequired, 27 characters, with no notices.
    CouponFields f;
    f.set(256001, "8110");
    f.set(256002, "0614141");
    f.set(256003, "123456");
    f.set(256004, "25");
    f.set(256005, "1");
    f.set(256006, "0 - Number of units");
    f.set(256007, "001");
    // This placeholder has small letters while the loop below uses "Choose An Option"; both
    // spellings leave their optional section out of the string.
    f.set(256008, "Choose an option");
    for (std::uint32_t item : {256010u, 256014u, 256021u, 256022u, 256023u, 256024u})
        f.set(item, "Choose An Option");
    return f;
}
// "8110" "1" "0614141" "123456" "2" "25" "1" "1" "0" "001"
const std::string kRequired = "811010614141123456225110001";

// Section 1 filled: rules code 1, requirement 3 (code 2), family 002, and the given second prefix.
void section1(CouponFields& f, std::string prefix) {
    // Only the leading digit of a pop-up's text goes into the data. With no prefix the section
    // becomes "1" "1" "1" "3" "2" "002" "9": section number, rules code, length of the
    // requirement, requirement, its code, family, and 9 where no second prefix is encoded. A
    // 7-digit prefix replaces that 9 with the length digit 1 and the prefix itself.
    f.set(256008, "1 - Any one");
    f.set(256009, "3");
    f.set(256010, "2 - Cash value");
    f.set(256011, "002");
    f.set(256012, std::move(prefix));
}

// The four leading digits follow the section number, which gives "9" "1" "2" "0" "1", the "91201"
// that the rows below expect.
void section9(CouponFields& f) {
    f.set(256021, "1 - Percent off");
    f.set(256022, "2 - Qualifying item");
    f.set(256023, "0 - Not a store coupon");
    f.set(256024, "1 - Do not multiply");
}

// The title of the notices about a single field. The notices about the coupon as a whole carry
// kCouponTitle instead.
constexpr const char* kAlert = "Alert";

TEST(CouponForm, DataStrings) {
    // Each row changes a complete coupon through fill, then states the whole resulting string and
    // the notices in their order. The line number names the failing row in the trace.
    struct Row {
        int line;
        std::function<void(CouponFields&)> fill;
        // When a required field is refused, the string stops before that field and has no leading
        // 8: a short offer code leaves "110" "1" "0614141". When an optional part is refused, the
        // rest of the coupon is still encoded in full.
        std::string data;
        std::vector<std::string> messages;
    } rows[] = {
        {__LINE__, [](CouponFields&) {}, kRequired, {}},
        // Company prefix: length digit = length - 6.
        {__LINE__, [](CouponFields& f) { f.set(256002, "061414"); }, "81100061414123456225110001", {}},
        {__LINE__,
         [](CouponFields& f) { f.set(256002, "061414123456"); },
         "81106061414123456123456225110001",
         {}},
        {__LINE__,
         [](CouponFields& f) { f.set(256002, "06141"); },
         "110",
         {"Your Company Prefix is too short (needs 7 digits) and cannot be encoded"}},
        {__LINE__,
         [](CouponFields& f) { f.set(256002, "0614141234567"); },
         "110",
         {"Your Company Prefix is too long (12 digits at most) and cannot be encoded"}},
        {__LINE__,
         [](CouponFields& f) { f.set(256003, "12345"); },
         "11010614141",
         {"Your Offer Code is too short (needs 6 digits) and cannot be encoded"}},
        {__LINE__,
         [](CouponFields& f) { f.set(256004, "1234567890"); },
         "11010614141123456",
         {"Your Save Value is too long and cannot be encoded"}},
        // Section 1 and its second company prefix.
        {__LINE__, [](CouponFields& f) { section1(f, ""); }, kRequired + "111320029", {}},
        {__LINE__, [](CouponFields& f) { section1(f, "7"); }, kRequired + "111320029", {}},
        {__LINE__,
         [](CouponFields& f) { section1(f, "0614"); },
         kRequired + "111320029",
         {"Your 2nd Company Prefix is too short (needs 6 digits) ignoring"}},
        {__LINE__,
         [](CouponFields& f) { section1(f, "0614141"); },
         kRequired + "11132002"
                     "10614141",
         {}},
        {__LINE__,
         [](CouponFields& f) { section1(f, "0614141234567"); },
         kRequired + "111320029",
         {"Your 2nd Company Prefix is too long (12 digits at most) ignoring"}},
        {__LINE__,
         [](CouponFields& f) { section1(f, ""), f.set(256010, "Choose An Option"); },
         kRequired,
         {}},
        // Section 2 with a third prefix of 2 digits.
        {__LINE__,
         [](CouponFields& f) {
             // The section reads "2" "2" "45" "3" "003" "9": the value 45 has two digits, hence
             // the second 2, and the final 9 stands in place of the third prefix that was too
             // short.
             f.set(256013, "45"), f.set(256014, "3 - Units"), f.set(256015, "003"), f.set(256016, "12");
         },
         kRequired + "22453003"
                     "9",
         {"Your 3rd Company Prefix is too short (needs 6 digits) ignoring"}},
        // Dates: exactly 6 digits.
        {__LINE__,
         [](CouponFields& f) { f.set(256017, "261231"), f.set(256018, "260101"); },
         kRequired + "3261231"
                     "4260101",
         {}},
        {__LINE__, [](CouponFields& f) { f.set(256017, "26123"); }, kRequired, {}},
        // Serial number: length digit = length - 6, from 6 to 15 digits.
        {__LINE__, [](CouponFields& f) { f.set(256019, "123456"); }, kRequired + "50123456", {}},
        {__LINE__,
         [](CouponFields& f) { f.set(256019, "123456789012345"); },
         kRequired + "59123456789012345",
         {}},
        {__LINE__,
         [](CouponFields& f) { f.set(256019, "12345"); },
         kRequired,
         {"Your Serial Number is too short (needs 6 digits) ignoring"}},
        {__LINE__,
         [](CouponFields& f) { f.set(256019, "1234567890123456"); },
         kRequired,
         {"Your Serial Number is too long (15 digits at most) ignoring"}},
        // Retailer company prefix: 7 to 12 digits.
        {__LINE__, [](CouponFields& f) { f.set(256020, "0614141"); }, kRequired + "610614141", {}},
        {__LINE__, [](CouponFields& f) { f.set(256020, "061414"); }, kRequired, {}},
        {__LINE__,
         [](CouponFields& f) { f.set(256020, "0614141234567"); },
         kRequired,
         {"Your Retailer Company Prefix is too long (12 digits at most) ignoring"}},
        // Section 9 needs all four choices.
        {__LINE__, section9, kRequired + "91201", {}},
        {__LINE__, [](CouponFields& f) { section9(f), f.set(256023, "Choose An Option"); }, kRequired, {}},
        // Sections come in their order: 1, 2, 3, 4, 5, 6, 9.
        {__LINE__,
         [](CouponFields& f) {
             // The fields are filled out of order on purpose, so that the expected string shows
             // the order comes from the processing and not from the calls to set.
             section9(f), section1(f, ""), f.set(256019, "123456"), f.set(256017, "261231");
         },
         kRequired + "111320029"
                     "3261231"
                     "50123456"
                     "91201",
         {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        // A fresh coupon for each row, so that no field set by one row reaches the next.
        CouponFields f = required();
        r.fill(f);
        const CouponData got = ProcessCouponCode(f);
        EXPECT_EQ(got.data, r.data);
        std::vector<CouponNotice> expected;
        for (const std::string& m : r.messages) expected.push_back({kAlert, m});
        // The complete lists are compared, so a row without messages also proves that no notice
        // was raised. This matters for the parts that are dropped silently, such as a retailer
        // prefix of 6 digits.
        EXPECT_EQ(got.notices, expected);
    }
}

// Sections are added while the string holds at most 70 characters; past 70
// the coupon is refused with the alert.
TEST(CouponForm, SeventyCharacters) {
    // 12-digit prefix: 32 characters of required part.
    CouponFields f = required();
    f.set(256002, "061414123456");
    f.set(256004, "12345");
    f.set(256005, "12345");       // 4+1+12+6+1+5+1+5+1+3 = 39
    section1(f, "061414123456");  // + 1+1+1+1+1+3+1+12 = 21 -> 60
    f.set(256017, "261231");      // + 7 -> 67
    f.set(256019, "123");         // too short: left out, with its message -> 67
    // The length is tested before a section is added, not after: at 67 this section is still
    // taken, as "6" "1" "0614141", and carries the string past the limit.
    f.set(256020, "0614141");     // + 9 -> 76: over
    f.set(256016, "0614");        // section 2 is not filled: its prefix is never looked at
    const CouponData over = ProcessCouponCode(f);
    // Past the limit nothing of the string is handed back, unlike a refused required field, which
    // leaves the part built so far.
    EXPECT_EQ(over.data, "");
    EXPECT_EQ(over.notices,
              (std::vector<CouponNotice>{
                  {kAlert, "Your Serial Number is too short (needs 6 digits) ignoring"},
                  {std::string(kCouponTitle), "Your data is over 70 digits and cannot be encoded"}}));

    f.set(256020, "");
    f.set(256018, "");
    // Without the retailer prefix the string ends at 67. The serial number is still too short, so
    // it adds no characters here either.
    const CouponData at67 = ProcessCouponCode(f);
    EXPECT_EQ(at67.data.size(), 67u);
    // Exactly 70 still takes a section after it (and is then over).
    f.set(256019, "");
    // With the date gone too, the string is back at the 60 characters of the required part and
    // section 1.
    f.set(256017, "");
    // The 8 characters are "2" "1" "1" "1" "003" "9". The empty prefix set below still costs the
    // single 9.
    f.set(256013, "1"), f.set(256014, "1 - Units"), f.set(256015, "003");  // section 2: + 8 -> 68
    f.set(256016, "");
    EXPECT_EQ(ProcessCouponCode(f).data.size(), 68u);
    // Two more digits in the value make two more characters, while its length digit stays one
    // character wide: 68 becomes 70.
    f.set(256013, "123");  // + 10 -> 70
    EXPECT_EQ(ProcessCouponCode(f).data.size(), 70u);
    // This tells "at most 70" from "less than 70" as the condition for taking a section: if
    // section 9 were skipped at 70, the string would stay valid and the next check would fail.
    section9(f);  // considered at 70: + 5 -> 75, refused
    EXPECT_EQ(ProcessCouponCode(f).data, "");
}

// The lengths sit on both sides of each step: 39 and 40 for the change from 8 to 10 segments, 59
// and 60 for the change from 10 to 12.
TEST(CouponForm, SegmentsPerRow) {
    struct Row {
        std::size_t length;
        const char* segments;
    } rows[] = {{16, "8"}, {39, "8"}, {40, "10"}, {59, "10"}, {60, "12"}, {70, "12"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.length);
        EXPECT_EQ(couponSegments(r.length), r.segments);
    }
}

TEST(CouponForm, CreateNeedsMoreThanFifteenCharacters) {
    const CouponCreation ok = couponCreate(required());
    EXPECT_TRUE(ok.accepted);
    EXPECT_EQ(ok.data, kRequired);
    // The required part alone has 27 characters, which is below 40.
    EXPECT_EQ(ok.segments, "8");
    ASSERT_FALSE(ok.notices.empty());
    // This notice comes first and is given for an accepted coupon too, so a caller cannot take the
    // presence of notices as a refusal; accepted tells that.
    EXPECT_EQ(ok.notices[0],
              (CouponNotice{
                  std::string(kCouponTitle),
                  "Required sections complete. Any part completed optional sections will not be encoded"}));
    CouponFields f = required();
    // The short offer code leaves "11010614141", 11 characters, which is not more than 15. The two
    // notices are the general one and the one about the offer code.
    f.set(256003, "1");
    const CouponCreation refused = couponCreate(f);
    EXPECT_FALSE(refused.accepted);
    EXPECT_EQ(refused.notices.size(), 2u);
}

TEST(CouponForm, EnableRule) {
    struct Row {
        int line;
        // Item 0 means that no field is changed, which checks the complete coupon itself.
        std::uint32_t item;
        const char* text;
        bool enabled;
    } rows[] = {
        {__LINE__, 0, "", true},
        {__LINE__, 256001, "811", false},
        {__LINE__, 256002, "06141", false},
        {__LINE__, 256002, "061414", true},
        {__LINE__, 256003, "12345", false},
        {__LINE__, 256004, "5", false},  // a save value of at least 2 characters
        {__LINE__, 256005, "", false},
        {__LINE__, 256006, "", false},
        {__LINE__, 256006, "Choose An Option", false},
        {__LINE__, 256007, "01", false},
        {__LINE__, 256009, "", true},  // optional sections do not count
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        CouponFields f = required();
        if (r.item) f.set(r.item, r.text);
        // The rule looks at the fields only and raises no notices. Its minimum for the company
        // prefix is 6 characters, the same length that DataStrings shows being encoded with length
        // digit 0.
        EXPECT_EQ(couponCreateEnabled(f), r.enabled);
    }
}

TEST(CouponForm, TypingLimits) {
    struct Row {
        int line;
        std::uint32_t item;
        const char* typed;
        const char* kept;
        // The beep is expected only where text was cut; typing exactly up to the limit is silent.
        bool beep;
    } rows[] = {
        {__LINE__, 256003, "1234567", "123456", true},
        {__LINE__, 256003, "123456", "123456", false},
        {__LINE__, 256001, "811012345", "811012345", false},  // no limit
        {__LINE__, 256019, "1234567890123456", "123456789012345", true},
        {__LINE__, 256002, "0614141234567", "061414123456", true},
        {__LINE__, 256007, "\u00C4\u00C4\u00C4", "\u00C4\u00C4\u00C4", false},  // characters, not bytes
        {__LINE__, 256007, "\u00C4\u00C4\u00C4\u00C4", "\u00C4\u00C4\u00C4", true},
        {__LINE__, 256006, "0 - Number of units", "0 - Number of units", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        const CouponTyping t = couponLimitTyping(r.item, r.typed);
        EXPECT_EQ(t.text, r.kept);
        EXPECT_EQ(t.beep, r.beep);
    }
}

// --- Through the form's controls ---------------------------------------------------

class CouponWindow : public test::PromptedDesignFixture {
   protected:
    // The base fixture is set up first, then the controls service is pointed at this fixture's
    // registry, and last the fake fields are registered and filled from required(), so each test
    // starts with a complete coupon on screen.
    void SetUp() override {
        PromptedDesignFixture::SetUp();
        scoped_.emplace(test::servicesWith(&Services::controls, &registry_));
        const CouponFields f = required();
        for (std::uint32_t item = kCouponFirstItem; item <= kCouponLastItem; ++item) {
            registry_.add(item, fields_[item - kCouponFirstItem]);
            const platform::ItemEntry* e = platform::itemEntry(item);
            // A pop-up holds its choice as its title, other controls hold text. An item without an
            // entry is filled as text.
            if (e && e->kind == platform::ControlKind::PopUp)
                fields_[item - kCouponFirstItem].setTitle(f[item]);
            else
                fields_[item - kCouponFirstItem].setText(f[item]);
        }
    }
    void TearDown() override {
        // The services are put back before the base fixture is torn down, in the reverse order of
        // SetUp.
        scoped_.reset();
        PromptedDesignFixture::TearDown();
    }
    // The item must lie between kCouponFirstItem and kCouponLastItem; the index is not checked.
    test::FakeField& field(std::uint32_t item) { return fields_[item - kCouponFirstItem]; }

    platform::ControlRegistry registry_;
    // Optional so that SetUp can start the replacement and TearDown can end it. It is declared
    // after registry_, whose address it was given, so it would also be destroyed first.
    std::optional<ScopedServices> scoped_;
    test::FakeField fields_[24];
};

TEST_F(CouponWindow, TypingPastTheLimitIsCutWithABeep) {
    EXPECT_EQ(readCouponFields()[256006], "0 - Number of units");
    field(256003).setText("1234567");
    // The test calls the handler itself after setting the text. True means the text was over the
    // limit, and the handler has then written the shortened text back into the field.
    EXPECT_TRUE(couponTextDidChange(256003));
    EXPECT_EQ(field(256003).text(), "123456");
    field(256007).setText("01");
    EXPECT_FALSE(couponTextDidChange(256007));
}

TEST_F(CouponWindow, CreateShowsItsAlertsAndRefusesShortData) {
    field(256002).setText("0614");
    // Four digits are too few for the prefix, so the data is just "110" and creation is refused.
    // The alerts appear in the order of the notices, the general one before the reason.
    EXPECT_FALSE(CreateCodeButton());
    EXPECT_EQ(messages(),
              (std::vector<std::string>{
                  "Required sections complete. Any part completed optional sections will not be encoded",
                  "Your Company Prefix is too short (needs 7 digits) and cannot be encoded"}));
    EXPECT_EQ(prompter_.shown()[0].title, kCouponTitle);
    EXPECT_EQ(prompter_.shown()[1].title, "Alert");
}

// --- A whole coupon as a symbol -------------------------------------------------------

// A coupon of five optional sections (all seven would pass 70 characters),
// valid by the North American coupon rules.
CouponFields fullCoupon() {
    // The length adds up to 27 + 9 + 7 + 8 + 9 + 5 = 65. Section 2 takes at least 8 more and the
    // other date 7, which would go past 70.
    CouponFields f = required();
    section1(f, "");
    f.set(256017, "261231");
    f.set(256019, "123456");
    f.set(256020, "0614141");
    section9(f);
    return f;
}

TEST_F(CouponWindow, FullCouponBuildsTheStackedSymbolZintBuilds) {
    const CouponCreation c = couponCreate(fullCoupon());
    ASSERT_TRUE(c.accepted);
    EXPECT_EQ(c.data, kRequired +
                          "111320029"
                          "3261231"
                          "50123456"
                          "610614141"
                          "91201");
    EXPECT_EQ(c.segments, "12");  // 65 characters

    ds.code = 37;
    ds.variation1 = 7;
    ds.human = 0;
    test::setMainData(c.data);
    // The segment count travels as text, and len2 must hold the length of that text, here 2 for
    // "12".
    copyText(ds.chAddCode, c.segments);
    ds.len2 = static_cast<std::int64_t>(c.segments.size());
    // A failed build prints the messages that were shown, and stops the test before the modules
    // are read.
    ASSERT_EQ(LUDmark(), 0) << ::testing::PrintToString(messages());
    const std::vector<std::string> ours = test::currentModuleRows();
    // Zint takes the application identifier in square brackets, so the leading "8110" is cut from
    // the data and given as "[8110]". Its option2 counts columns of two segments each, so 6
    // matches the 12 segments used above.
    const std::vector<std::string> theirs =
        test::zintRows(BARCODE_DBAR_EXPSTK, "[8110]" + c.data.substr(4),
                       {.option2 = 6, .inputMode = UNICODE_MODE, .mustEncode = true});
    // Must come before theirs[0] is read, since an empty result has no first row.
    ASSERT_FALSE(theirs.empty());
    const std::size_t width = theirs[0].size();
    // Both sides are brought to the width of zint's first row, so that a difference in trailing
    // light modules does not count as a mismatch.
    EXPECT_EQ(test::padRows(ours, width), test::padRows(theirs, width));
}

}  // namespace
}  // namespace ludmark
