// Keystroke filters on fake fields: what a key sequence leaves in the field,
// how often it beeps, and which messages it shows.
#include "symbology/core/filters.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/controls.h"
#include "platform/prompter.h"
#include "platform/system_services.h"
#include "symbology/core/catalogue.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"
#include "tests/support/design_fixture.h"
#include "tests/support/fake_field.h"
#include "tests/support/service_helpers.h"

namespace ludmark {
namespace {

constexpr std::int32_t kCodeItem = 255002;
constexpr std::int32_t kAddOnItem = 255001;
constexpr std::int32_t kSerialItem = 255010;

enum class Where { Code, AddOn, Serial };

class BeepCounter final : public platform::SystemServices {
   public:
    void beep() override { ++beeps; }
    int beeps = 0;
};

class FilterTest : public test::DesignFixture {
   protected:
    void SetUp() override {
        test::DesignFixture::SetUp();
        registry_.add(kCodeItem, code_);
        registry_.add(kAddOnItem, addOn_);
        registry_.add(kSerialItem, serial_);
        services_.emplace(test::servicesWith([this](Services& s) {
            s.controls = &registry_;
            s.prompter = &prompter_;
            s.systemServices = &beeper_;
        }));
    }
    void TearDown() override {
        services_.reset();
        test::DesignFixture::TearDown();
    }

    // Sets the field variables the entry field sets before it calls the filter.
    static std::int32_t select(Where where) {
        switch (where) {
            case Where::Code:
                ds.background = 0;
                ds.c_TE = 0;
                return kCodeItem;
            case Where::AddOn:
                ds.background = 0;
                ds.c_TE = 1;
                return kAddOnItem;
            case Where::Serial:
                ds.background = 1;
                return kSerialItem;
        }
        return kCodeItem;
    }

    test::FakeField& field(Where where) {
        return where == Where::Code ? code_ : where == Where::AddOn ? addOn_ : serial_;
    }

    void type(std::int32_t item, std::string_view keys) {
        for (char k : keys) Filter(item, k);
    }

    void reset() {
        code_.setText("");
        addOn_.setText("");
        serial_.setText("");
        beeper_.beeps = 0;
        prompter_ = {};
    }

    platform::ControlRegistry registry_;
    test::FakeField code_, addOn_, serial_;
    platform::ScriptedPrompter prompter_;
    BeepCounter beeper_;
    std::optional<ScopedServices> services_;
};

TEST_F(FilterTest, Ean13CodeFieldGetsItsHyphen) {
    ds.code = 0;
    ds.variation1 = 0;
    const std::int32_t item = select(Where::Code);
    type(item, "501234567890");
    EXPECT_EQ(code_.text(), "5012345-67890");
    EXPECT_EQ(beeper_.beeps, 0);
    type(item, "1");
    EXPECT_EQ(code_.text(), "5012345-67890");
    EXPECT_EQ(beeper_.beeps, 1);
}

TEST_F(FilterTest, KeySequences) {
    struct Case {
        int line;
        std::int32_t code, variation;
        Where where;
        std::string_view keys, text;
        int beeps;
        std::int32_t gglen = 0;
    };
    const Case cases[] = {
        // EAN-13
        {__LINE__, 0, 0, Where::Code, "50A1\xC2\xA3|#", "501|#", 0},  // letters and '£' dropped silently
        {__LINE__, 0, 6, Where::Code, "1234567", "123456", 1},
        {__LINE__, 0, 12, Where::Code, "1234567890", "1234567-8", 2},
        {__LINE__, 0, 0, Where::Serial, "12345678", "1234567-8", 0},
        {__LINE__, 0, 0, Where::AddOn, "123456", "12345", 1},
        {__LINE__, 26, 0, Where::Code, "1234567", "1234567-", 0},
        // ISBN, ISMN
        {__LINE__, 1, 0, Where::Code, "0-12-345678", "0-12-345678", 0},
        {__LINE__, 1, 0, Where::Code, "0-12-3456789", "0-12-345678", 1},  // nine digits in
        {__LINE__, 1, 0, Where::Code, "0-12-3-", "0-12-3", 1},            // a third separator
        {__LINE__, 1, 0, Where::Code, "0 12 3X", "0 12 3", 0},
        {__LINE__, 1, 3, Where::Code, "978-0-306-406157", "978-0-306-40615", 1},
        {__LINE__, 1, 2, Where::Code, "M9790", "M9790", 0},  // ISMN: a letter first
        {__LINE__, 1, 2, Where::Code, "9M", "9", 0},
        {__LINE__, 1, 0, Where::Serial, "0123456789", "0-12345678", 1},
        {__LINE__, 1, 0, Where::AddOn, "123456", "12345", 1},
        // ISSN
        {__LINE__, 2, 0, Where::Code, "12345678901", "1234-567-89", 2},
        // EAN-8 forms
        {__LINE__, 3, 0, Where::Code, "12345678", "1234-567", 1},
        {__LINE__, 3, 1, Where::Code, "123456", "12345", 1},
        {__LINE__, 16, 0, Where::Serial, "1234567", "1234-567", 0},
        {__LINE__, 3, 0, Where::AddOn, "1", "", 1},
        // ITF forms
        {__LINE__, 4, 2, Where::Code, "MN", "MN", 0},
        {__LINE__, 4, 2, Where::Code, "M123456789", "M12345678", 1},  // the tenth character beeps
        {__LINE__, 4, 0, Where::Code, "1M2", "12", 0},
        {__LINE__, 4, 0, Where::Code, "12345 67", "1234 ", 0,
         4},  // fixed length: dropped, a blank still taken
        {__LINE__, 4, 0, Where::Code, std::string_view("123456789012345678901", 21), "12345678901234567890",
         1},
        {__LINE__, 4, 0, Where::Serial, "12345", "1234", 0, 4},
        {__LINE__, 4, 0, Where::AddOn, "1234", "1-2", 2},
        {__LINE__, 4, 6, Where::Code, "123456789", "12345678", 1},
        {__LINE__, 14, 0, Where::Code, "123456789", "12345678", 1},
        {__LINE__, 23, 0, Where::Code, "12-3", "12-3", 0},
        {__LINE__, 7, 11, Where::Code, "1 2", "1 2", 0},
        // Code 39 family
        {__LINE__, 6, 4, Where::Code, "PZN-12345678", "PZN-1234567",
         0},  // the eleventh character is the last
        {__LINE__, 6, 0, Where::Code, "Ab+", "A+", 0},
        {__LINE__, 6, 10, Where::Code, "Ab+", "Ab+", 0},
        {__LINE__, 6, 0, Where::Code, "ABCDE", "ABC", 0, 3},
        {__LINE__, 28, 0, Where::AddOn, "A", "", 1},
        // Codabar, Code 11, FIM, Plessey
        {__LINE__, 8, 0, Where::Code, "aAT1-", "AT1-", 0},
        {__LINE__, 8, 0, Where::Serial, "aAT", "AT", 0},
        {__LINE__, 8, 0, Where::AddOn, "A", "", 1},
        {__LINE__, 19, 0, Where::Code, "1-*A", "1-*", 0},
        {__LINE__, 32, 0, Where::Code, "EAB", "A", 1},
        {__LINE__, 20, 0, Where::Code, "0AFGa", "0AF", 0},
        // Digits only, with or without limits and hyphens
        {__LINE__, 5, 2, Where::Code, "1234567890123456789", "123456789012345678", 1},
        {__LINE__, 12, 0, Where::AddOn, "12345678", "1234567", 1},
        {__LINE__, 17, 2, Where::Code, "123456789012345678901", "12345678901234567890", 1},
        {__LINE__, 13, 0, Where::Code, "1234567890123456789012", "12-34567-89012345-6789", 3},
        {__LINE__, 15, 0, Where::Code, "123456789012", "12345678-90", 2},
        {__LINE__, 25, 0, Where::Code, "1234567890123", "123456-789012", 1},
        {__LINE__, 21, 0, Where::Code, "12A3", "123", 0},
        {__LINE__, 21, 0, Where::AddOn, "1", "", 1},
        // UPC
        {__LINE__, 10, 0, Where::Code, "0123456789012", "012345-67890", 2},
        {__LINE__, 11, 1, Where::Code, "042526123", "042526-1", 2},
        {__LINE__, 11, 0, Where::AddOn, "123", "12", 1},
        {__LINE__, 10, 0, Where::AddOn, "123456", "12345", 1},
        {__LINE__, 10, 3, Where::Code, "1-2-3-", "1-2-3", 1},
        {__LINE__, 10, 3, Where::Code, "12345678901", "1234567890", 1},
        {__LINE__, 10, 3, Where::Serial, "12", "1-2", 0},
        // Free text
        {__LINE__, 40, 0, Where::Code, "a\xA3", "a\xC2\xA3", 0},  // Mac Roman 163 is '£',
        {__LINE__, 43, 2, Where::Code, "1234", "123", 1},         // Aztec Runes: three digits
        {__LINE__, 40, 0, Where::AddOn, "Q2", "Q2", 0},
        {__LINE__, 37, 6, Where::AddOn, "4", "4", 0},
        {__LINE__, 37, 0, Where::AddOn, "4", "", 1},
        {__LINE__, 5, 0, Where::AddOn, "1", "", 1},
        {__LINE__, 5, 0, Where::Serial, "ab", "ab", 0},
        // Code types that take no key
        {__LINE__, 27, 0, Where::Code, "12", "", 0},
        {__LINE__, 34, 0, Where::Code, "12", "", 0},
        {__LINE__, 18, 0, Where::Serial, "12", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("line " + std::to_string(c.line));
        reset();
        ds.code = c.code;
        ds.variation1 = c.variation;
        ds.gglen = c.gglen;
        const std::int32_t item = select(c.where);
        type(item, c.keys);
        EXPECT_EQ(field(c.where).text(), c.text);
        EXPECT_EQ(beeper_.beeps, c.beeps);
        EXPECT_TRUE(prompter_.shown().empty());
    }
}

// The code field of DUN 16 takes what its build takes: its fifteen digits,
// and a sixteenth, the check digit typed after them, when the build adds
// one; the digits it drops would be refused or give another symbol.
TEST_F(FilterTest, DunSixteenTakesWhatItsBuildTakes) {
    struct Case {
        int line;
        std::int32_t nCheck;
        std::string_view keys, text;
    };
    const Case cases[] = {
        {__LINE__, 0, "123456789012345", "123456789012345"},
        {__LINE__, 0, "1234567890123452", "1234567890123452"},
        {__LINE__, 0, "12345678901234521", "1234567890123452"},
        {__LINE__, 0, "1234-5678 9012345-2", "1234-5678 9012345-2"},  // separators come on top
        {__LINE__, 1, "1234567890123452", "123456789012345"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("line " + std::to_string(c.line));
        reset();
        ds.code = CodeType::kDun16;
        ds.variation1 = 0;
        GetCodeText();  // the catalogue gives the type its data length
        ASSERT_EQ(ds.code, CodeType::kDun16);
        ASSERT_EQ(ds.gglen, 15);
        ds.nCheck = c.nCheck;
        type(select(Where::Code), c.keys);
        EXPECT_EQ(code_.text(), c.text);
        EXPECT_EQ(beeper_.beeps, 0);
    }
}

TEST_F(FilterTest, SelectionEmptiesTheWholeField) {
    ds.code = 0;
    const std::int32_t item = select(Where::Code);
    code_.setText("123456");
    code_.setSelection({1, 3});
    type(item, "7");
    EXPECT_EQ(code_.text(), "7");
    // Even a key the filter drops empties a field with a selection.
    code_.setSelection({0, 1});
    type(item, "A");
    EXPECT_EQ(code_.text(), "");
}

TEST_F(FilterTest, Ean13HalfordsSerialFieldIsRefusedWithAMessage) {
    ds.code = 0;
    ds.variation1 = 6;
    type(select(Where::Serial), "1");
    EXPECT_EQ(serial_.text(), "");
    EXPECT_EQ(beeper_.beeps, 1);
    ASSERT_EQ(prompter_.shown().size(), 1u);
    EXPECT_EQ(prompter_.shown()[0].text, "Not allowed in this code type Sorry");
    // A key outside the class stays silent.
    type(kSerialItem, "A");
    EXPECT_EQ(beeper_.beeps, 1);
    EXPECT_EQ(prompter_.shown().size(), 1u);
}

TEST_F(FilterTest, Code39RatioGoesIntoTheAddOnText) {
    ds.code = 6;
    ds.variation1 = 0;
    type(select(Where::AddOn), "2.5x10");
    EXPECT_EQ(addOn_.text(), "2.51");
    EXPECT_EQ(std::string_view(ds.chAddCode), "2.51");
    EXPECT_EQ(beeper_.beeps, 0);
}

TEST_F(FilterTest, WhSmithCharactersGoToTheAddOnField) {
    // Code 3 variation 4 shows two characters from the add-on field beside
    // the digits: while it holds fewer than two, any key goes there.
    ds.code = 3;
    ds.variation1 = 4;
    ds.background = 1;
    ds.c_TE = 1;
    type(kSerialItem, "AB1");
    EXPECT_EQ(addOn_.text(), "AB");
    EXPECT_EQ(serial_.text(), "1");  // the add-on field is full: the serial field's own rule
    EXPECT_EQ(beeper_.beeps, 0);
}

TEST_F(FilterTest, EveryByteIsSafeForEveryCodeType) {
    // High bytes (a typed '£' arrives as 194 or 163, possibly through a
    // signed char) never index past a table, whatever the code type.
    for (std::int32_t code = -1; code <= 46; ++code) {
        for (Where where : {Where::Code, Where::AddOn, Where::Serial}) {
            reset();
            ds.code = code;
            ds.variation1 = 0;
            const std::int32_t item = select(where);
            for (int key : {194, 163, -62, -1, 255, 128, 0, 9}) Filter(item, key);
            const std::string t = field(where).text();
            for (char ch : t) EXPECT_NE(ch, '\0');
        }
    }
}

}  // namespace
}  // namespace ludmark
