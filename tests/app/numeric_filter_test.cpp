// The numeric field filter: which keys enter a field, how its text reads as a
// number, and what each page's fields store, with the main window's fields
// registered as fakes.
#include "app/numeric_filter.h"

#include <gtest/gtest.h>

#include <list>
#include <optional>
#include <string>
#include <vector>

#include "app/services.h"
#include "platform/controls.h"
#include "platform/system_services.h"
#include "production/answer_sheet.h"
#include "shell/text_buffer.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"
#include "symbology/core/label_store.h"
#include "tests/support/design_fixture.h"
#include "tests/support/fake_field.h"

namespace ludmark {
namespace {

using test::FakeField;

class BeepCounter final : public platform::SystemServices {
   public:
    int beeps = 0;
    void beep() override { ++beeps; }
};

// Records the colour wells the filter asks to be redrawn.
class ColourRecorder final : public AnswerActions {
   public:
    std::vector<int> boxes;
    void setColourBox(std::int32_t which) override { boxes.push_back(which); }
};

class NumericFilter : public test::DesignFixture {
   protected:
    void SetUp() override {
        DesignFixture::SetUp();
        for (std::uint32_t n : {255003u, 255004u, 255005u, 255030u, 255031u, 255032u, 255033u, 255035u,
                                255050u, 255220u, 255221u, 255227u, 255228u, 255313u, 255314u, 255315u})
            registry_.add(n, fields_.emplace_back());
        registry_.add(110, signPopup_);
        Services s = installedServices();
        s.controls = &registry_;
        s.systemServices = &beeper_;
        s.answerActions = &colours_;
        use_.emplace(s);
        addNewCode();
    }
    void TearDown() override {
        use_.reset();
        DesignFixture::TearDown();
    }
    FakeField& field(std::uint32_t n) { return *static_cast<FakeField*>(registry_.field(n)); }
    void type(std::uint32_t n, const std::string& keys) {
        for (char c : keys) Numeric3_Filter(static_cast<std::int32_t>(n), c);
    }
    std::string text(std::uint32_t n) { return field(n).text(); }

    std::list<FakeField> fields_;
    FakeField signPopup_;
    BeepCounter beeper_;
    ColourRecorder colours_;
    platform::ControlRegistry registry_;
    std::optional<ScopedServices> use_;
};

TEST_F(NumericFilter, TextsReadAsWholeAndHundredths) {
    struct Row {
        const char* text;
        std::int32_t whole, hundredths;
    } rows[] = {
        {"1.237", 1, 24},
        {"-5.25", -5, -25},  // each side of nought alike
        {"-1.37", -1, -37},
        {"-0.25", 0, -25},
        {"-1.237", -1, -24},
        {"150", 150, 0},
        {"12.5", 12, 50},
        {"-", 0, 0},
        {"", 0, 0},
        {".", 0, 0},
        {"abc", 0, 0},
        {"7x", 7, 0},
        {"99999999999", 2147483647, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(numericFieldValue(r.text), r.whole + r.hundredths / 100.0);
        // Through a field: a backspace takes the last byte off, then the rest is read.
        field(255003).setText(std::string(r.text) + "9");
        std::int32_t whole = -1, hundredths = -1;
        GetFilteredNumbers(255003, 8, &whole, &hundredths);
        EXPECT_EQ(text(255003), r.text);
        EXPECT_EQ(whole, r.whole);
        EXPECT_EQ(hundredths, r.hundredths);
    }
}

TEST_F(NumericFilter, KeysThatMayEnterAField) {
    struct Row {
        int line;
        const char* before;
        std::size_t selStart, selEnd;
        char key;
        const char* after;
    } rows[] = {
        {__LINE__, "15", 2, 2, '0', "150"},
        {__LINE__, "150", 3, 3, '1', "150"},       // a fourth digit is refused
        {__LINE__, "150", 0, 3, '2', "2"},         // unless the whole text is selected
        {__LINE__, "150", 1, 3, '2', "150"},       // a part is not enough
        {__LINE__, "150", 3, 3, '.', "150."},      // a point may always go in once
        {__LINE__, "12.34", 5, 5, '5', "12.345"},  // six with a point
        {__LINE__, "12.345", 6, 6, '6', "12.345"},
        {__LINE__, "1.5", 3, 3, '.', "1.5"},  // never a second point
        {__LINE__, "150", 3, 3, 8, "15"},     // backspace at any length
        {__LINE__, "", 0, 0, '-', "-"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        FakeField& f = field(255313);
        f.setText(r.before);
        f.setSelection({r.selStart, r.selEnd});
        FilterFloatingNumbers(255313, r.key);
        EXPECT_EQ(f.text(), r.after);
    }
    EXPECT_EQ(beeper_.beeps, 0);  // refusals are silent
}

TEST_F(NumericFilter, WidthInPercentFollowsEveryKeyAndTheHeightWithIt) {
    ds.background = 0;
    struct Step {
        const char* key;
        double siz;
        const char* height;  // EAN-13: 26.26 mm at 100 %
    } steps[] = {{"1", 10, "2.626"}, {"5", 15, "3.939"}, {"0", 150, "39.390"}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.key);
        type(255003, s.key);
        EXPECT_DOUBLE_EQ(ds.Siz, s.siz);
        EXPECT_EQ(text(255004), s.height);
        EXPECT_EQ(ds.cLength, static_cast<std::int32_t>(s.siz));
        EXPECT_DOUBLE_EQ(ds.cuHei, ds.Hei);
    }
    EXPECT_EQ(text(255003), "150");
    type(255003, "5");
    EXPECT_EQ(text(255003), "150");
    EXPECT_DOUBLE_EQ(ds.Siz, 150);
    // The label item follows at once.
    ds.Siz = 0;
    getItemData(0);
    EXPECT_DOUBLE_EQ(ds.Siz, 150);
}

// A type without a default height (QR Code, PDF417) keeps its height in
// proportion to the size the user saw: each key derives the height from the
// 15 mm at 100 % the typing started from, never from the height of a
// half-typed number, and typing the size again keeps the same proportion.
TEST_F(NumericFilter, TypedWidthScalesAHeightWithoutDefaultOnce) {
    ds.background = 0;
    for (const std::int32_t code : {40, 42}) {
        SCOPED_TRACE(code);
        ds.code = code;
        ds.Siz = 100;
        ds.Hei = ds.cuHei = 15;
        ds.lMode = 0;
        ds.spec = 0;
        ds.hMode = 0;
        field(255003).setText("");
        struct Step {
            const char* key;
            double hei;
        } steps[] = {{"1", 1.5}, {"5", 2.25}, {"0", 22.5}};
        for (const Step& st : steps) {
            SCOPED_TRACE(st.key);
            type(255003, st.key);
            EXPECT_NEAR(ds.Hei, st.hei, 1e-9);
            EXPECT_DOUBLE_EQ(ds.cuHei, ds.Hei);
        }
        EXPECT_EQ(text(255004), "22.500");
        // Backspace and another size: still from 15 mm at 100 %.
        type(255003, "\b\b\b80");
        EXPECT_NEAR(ds.Hei, 12.0, 1e-9);
        // A height typed by hand is the new starting point.
        field(255004).setText("");
        type(255004, "24");
        field(255003).setText("");
        type(255003, "40");
        EXPECT_NEAR(ds.Hei, 24.0 * 40 / 80, 1e-9);
    }
}

TEST_F(NumericFilter, WidthAndHeightClamps) {
    ds.background = 0;
    struct Row {
        int line;
        std::uint32_t item;
        std::int32_t spec, hMode;
        const char* typed;
        double length, hei;  // -1: not checked
        const char* shown;
    } rows[] = {
        {__LINE__, 255003, 0, 0, "320", 300, -1, "300"},
        {__LINE__, 255003, 0, 0, "5", 10, -1, "5"},       // below 12 % the width is 10 %
        {__LINE__, 255003, 2, 0, "12.5", 297, -1, "12"},  // inches, as millimetres
        {__LINE__, 255003, 2, 0, "2", 50, -1, "2"},
        {__LINE__, 255004, 0, 0, "320", -1, 300, "300"},
        {__LINE__, 255004, 0, 2, "12.5", -1, 297, "12"},
        {__LINE__, 255004, 0, 2, "1", -1, 25.4, "1"},
        {__LINE__, 255004, 0, 0, "25.5", -1, 25.5, "25.5"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        ds.Siz = 100, ds.spec = r.spec, ds.hMode = r.hMode, ds.lMode = 0;
        field(r.item).setText("");
        type(r.item, r.typed);
        if (r.length >= 0) {
            EXPECT_EQ(ds.cLength, r.length);
        }
        if (r.hei >= 0) {
            EXPECT_NEAR(ds.Hei, r.hei, 1e-9);
        }
        EXPECT_EQ(text(r.item), r.shown);
    }
}

TEST_F(NumericFilter, HeightInPercentOfTheStandardHeight) {
    ds.background = 0;
    ds.hMode = 1;
    ds.Siz = 100;
    type(255004, "50");
    EXPECT_NEAR(ds.Hei, 26.26 * 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(ds.cuHei, ds.Hei);
}

TEST_F(NumericFilter, ReductionInGlyphSteps) {
    ds.background = 0;
    struct Row {
        int line;
        std::int32_t code, tool, nonDrawn;
        const char* typed;
        std::int32_t bw;
    } rows[] = {
        // A raster kind at 100 %: 50 micrometres a step.
        {__LINE__, CodeType::kCode39, 4, 0, "45", 0},
        {__LINE__, CodeType::kCode39, 4, 0, "150", 3},
        {__LINE__, CodeType::kCode39, 4, 0, "400", 5},
        {__LINE__, CodeType::kEan13, 4, 0, "400", 3},
        {__LINE__, CodeType::kCode39, 4, 0, "-80", 0},
        // Drawn vector bars take the reduction exactly.
        {__LINE__, CodeType::kCode39, 2, 0, "150", 0},
        {__LINE__, CodeType::kCode39, 2, 1, "150", 3},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        ds.code = r.code, ds.tool = r.tool, ds.non_drawn = r.nonDrawn, ds.Siz = 100;
        field(255005).setText("");
        type(255005, r.typed);
        EXPECT_EQ(ds.BW, r.bw);
    }
    EXPECT_EQ(ds.BWidthRed, 150);
}

TEST_F(NumericFilter, OptionAndTextFields) {
    ds.background = 3;
    type(255313, "75");
    EXPECT_EQ(ds.insetAmount, 50);
    EXPECT_EQ(text(255313), "75");
    type(255314, "60");
    EXPECT_EQ(ds.extraMargin, 50);
    type(255032, "-12");
    EXPECT_EQ(ds.grip, -12);
    type(255031, "2.5");
    EXPECT_DOUBLE_EQ(ds.line, 2.5);
    EXPECT_DOUBLE_EQ(ds.gline, 2.5);
    EXPECT_EQ(text(255050), "2.5");  // the two line fields show one text
    // The label item holds the width of the last key, not the one before.
    ds.line = 0;
    getItemData(0);
    EXPECT_DOUBLE_EQ(ds.line, 2.5);

    ds.background = 5;
    type(255035, "1.25");
    EXPECT_DOUBLE_EQ(ds.gTrackAdjust, 1.25);
    type(255030, "14");
    EXPECT_EQ(ds.customTeSize, 14);
    // The sign pop-up shows "-": the baseline is stored negated.
    signPopup_.setTitle("-");
    type(255033, "1.5");
    EXPECT_DOUBLE_EQ(ds.gBaseAdjust, -1.5);
    signPopup_.setTitle("+");
    type(255033, "2");
    EXPECT_DOUBLE_EQ(ds.gBaseAdjust, 1.52);
}

TEST_F(NumericFilter, ColourPercentagesDropOnlyTheirSidesSpotColour) {
    ds.background = 4;
    ds.customColour = 1, ds.customColour2 = 1;
    pstrSet(ds.customCol, "Reflex Blue");
    pstrSet(ds.customCol2, "Warm Red");
    type(255227, "59");
    EXPECT_EQ(ds.cyan2, 59);
    EXPECT_EQ(ds.customColour, 0);
    EXPECT_EQ(pstrView(ds.customCol), "");
    EXPECT_EQ(ds.customColour2, 1);
    EXPECT_EQ(pstrView(ds.customCol2), "Warm Red");
    EXPECT_EQ(colours_.boxes, (std::vector<int>{0, 0}));

    type(255221, "7");
    EXPECT_EQ(ds.black22, 7);
    EXPECT_EQ(ds.customColour2, 0);
    EXPECT_EQ(colours_.boxes.back(), 1);

    // A point beeps and stays out; a percentage is taken within 0 to 100, as
    // a saved design keeps it.
    type(255227, ".");
    EXPECT_EQ(beeper_.beeps, 1);
    EXPECT_EQ(text(255227), "59");
    field(255228).setText("");
    type(255228, "250");
    EXPECT_EQ(ds.cyan22, 100);
    EXPECT_EQ(text(255228), "250");  // shown so while it is typed
    numericValueCommitted(255228);   // left: shown as taken
    EXPECT_EQ(text(255228), "100");
    field(255220).setText("");
    type(255220, "-5");
    EXPECT_EQ(ds.black2, 0);

    // The line width beside them takes its fraction.
    field(255050).setText("");
    type(255050, "2.07");
    EXPECT_EQ(beeper_.beeps, 1);
    EXPECT_DOUBLE_EQ(ds.line, 2.07);
}

TEST_F(NumericFilter, KeysThatAreNotNumbersAndPagesThatTakeNone) {
    ds.background = 0;
    field(255003).setText("");
    type(255003, "x");
    EXPECT_EQ(beeper_.beeps, 1);
    EXPECT_EQ(text(255003), "");
    for (std::int32_t page : {1, 2}) {
        SCOPED_TRACE(page);
        ds.background = page;
        ds.Siz = 100;
        type(255003, "5");
        EXPECT_EQ(text(255003), "");
        EXPECT_DOUBLE_EQ(ds.Siz, 100);
    }
    EXPECT_EQ(beeper_.beeps, 1);  // dropped without a sound
}

TEST_F(NumericFilter, AFieldEditedWithoutAKeyIsReadAgain) {
    ds.background = 3;
    type(255313, "25");
    EXPECT_EQ(ds.insetAmount, 25);
    field(255313).setText("2");  // a deletion
    numericFieldEdited(255313);
    EXPECT_EQ(ds.insetAmount, 2);
    field(255313).setText("");
    numericFieldEdited(255313);
    EXPECT_EQ(ds.insetAmount, 0);

    ds.background = 0;
    type(255003, "150");
    field(255003).setText("15");
    numericFieldEdited(255003);
    EXPECT_DOUBLE_EQ(ds.Siz, 15);
    EXPECT_EQ(text(255003), "15");

    ds.background = 1;
    field(255003).setText("1");
    numericFieldEdited(255003);
    EXPECT_DOUBLE_EQ(ds.Siz, 15);
}

TEST(NumericFields, OnlyTheNumberFieldsGoToTheFilter) {
    for (std::int32_t n : {255003, 255005, 255030, 255033, 255050, 255220, 255228, 255313, 255315})
        EXPECT_TRUE(isNumericField(n)) << n;
    for (std::int32_t n : {255001, 255002, 255010, 255013, 255018, 255021, 255024, 255028})
        EXPECT_FALSE(isNumericField(n)) << n;
}

}  // namespace
}  // namespace ludmark
