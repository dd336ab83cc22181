// Serial numbers: fixed-length texts, the counter in bases 10, 16 and 94, and
// the checks of the serial fields (with fields registered as the window would).
#include "production/serial.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/prompter.h"
#include "production/production_state.h"
#include "symbology/core/design_state.h"
#include "tests/support/design_fixture.h"
#include "tests/support/fake_field.h"
#include "tests/support/service_helpers.h"

namespace ludmark {
namespace {

using platform::Pane;

// Checks serial numbering from its small parts up to the whole: bringing a text to a length,
// stepping the counter, copying a field's text, reading a decimal number, and last GetSerialText,
// which takes the page's fields and gives back the length with the start, finish, step and current
// texts. The texts live in caller-owned buffers of kSerialBufferSize, and an empty current text is
// how the counter says the run is over. The field tests steer GetSerialText through ds.alpha and
// ds.chPrefix as well as through the fields, so both must be set before it is called.
TEST(SetToLength, PadsOnTheLeftOrCuts) {
    struct Row {
        int line;
        const char* text;
        int wanted;
        const char* expected;
    } rows[] = {
        {__LINE__, "7", 6, "000007"},  {__LINE__, "123456789", 4, "1234"},
        {__LINE__, "0042", 4, "0042"}, {__LINE__, "", 3, "000"},
        {__LINE__, "12", 0, ""},       {__LINE__, "5", 1000, nullptr},  // bounded by the buffer
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        char buf[kSerialBufferSize] = {};
        std::strcpy(buf, r.text);
        // The buffer is rewritten in place. Zeros go in front, so "7" at 6 becomes "000007", but a
        // cut keeps the front: "123456789" at 4 becomes "1234", not "6789".
        SetToLength(buf, static_cast<std::int64_t>(std::strlen(buf)), r.wanted);
        if (r.expected) {
            EXPECT_STREQ(buf, r.expected);
        } else {
            // Asked for 1000 characters, the text stops one short of the buffer to leave room for
            // the terminator, and the digit still ends up last, behind the zeros.
            EXPECT_EQ(std::strlen(buf), kSerialBufferSize - 1);
            EXPECT_EQ(buf[kSerialBufferSize - 2], '5');
        }
    }
}

// Runs the counter from start until it empties; the numbers made, in order.
std::vector<std::string> count(std::string start, std::string finish, std::string increment, int alphabet) {
    char cur[kSerialBufferSize] = {}, fin[kSerialBufferSize] = {}, inc[kSerialBufferSize] = {},
         st[kSerialBufferSize] = {};
    std::strcpy(cur, start.c_str());
    // The start is kept in a buffer of its own, because SerialNo overwrites cur with each new
    // number.
    std::strcpy(st, start.c_str());
    std::strcpy(fin, finish.c_str());
    std::strcpy(inc, increment.c_str());
    std::vector<std::string> made;
    // SerialNo takes the index of the last digit, not the length: 3 for "0001". Finish and
    // increment are passed at the same width as start.
    const int last = static_cast<int>(start.size()) - 1;
    // The cap ends the loop should the counter never empty. It has to stay above the longest run
    // made here, the 8836 numbers of the base 94 test.
    while (cur[0] != 0 && made.size() < 10000) {
        // Stored before the step, so the start itself is the first number made.
        made.emplace_back(cur);
        SerialNo(st, fin, inc, last, alphabet, cur);
    }
    EXPECT_EQ(std::string(fin), finish);  // finish and increment come back as characters
    EXPECT_EQ(std::string(inc), increment);
    return made;
}

TEST(SerialNo, CountsInEachAlphabet) {
    using V = std::vector<std::string>;
    EXPECT_EQ(count("0001", "0003", "0001", 0), (V{"0001", "0002", "0003"}));
    EXPECT_EQ(count("0098", "0101", "0001", 0), (V{"0098", "0099", "0100", "0101"}));
    // The step after 999 overflows three digits, before the finish value.
    EXPECT_EQ(count("998", "999", "001", 0), (V{"998", "999"}));
    // Alphabet 2 counts in base 16: 00FF plus 1 carries into the third digit and gives 0100.
    EXPECT_EQ(count("00FE", "0101", "0001", 2), (V{"00FE", "00FF", "0100", "0101"}));
    // Finish smaller than start: only the start.
    EXPECT_EQ(count("0050", "0010", "0001", 0), (V{"0050"}));
    // A finish that the step lands on exactly is still made.
    EXPECT_EQ(count("0005", "0020", "0005", 0), (V{"0005", "0010", "0015", "0020"}));
}

TEST(SerialNo, Base94StepsThroughThePrintableCharacters) {
    // The step is decimal here too: "01" moves on by one character, although '0' and '1' are
    // themselves characters of this alphabet.
    const std::vector<std::string> made = count("!!", "~~", "01", 1);
    // Two places of 94 characters each, from '!' to '~', give 8836 numbers when both ends are
    // included.
    ASSERT_EQ(made.size(), 94u * 94u);
    EXPECT_EQ(made[1], "!\"");
    // The last place has run through its 94 characters at index 93, so the carry shows at index
    // 94.
    EXPECT_EQ(made[93], "!~");
    EXPECT_EQ(made[94], "\"!");  // '~' wraps to '!' and carries
    EXPECT_EQ(made.back(), "~~");
}

TEST(SerialNo, ShortTextsEndTheRunInsteadOfReadingPastThem) {
    char cur[kSerialBufferSize] = "12", fin[kSerialBufferSize] = "99", inc[kSerialBufferSize] = "1";
    // Index 1 is the last digit of "12" and "99" but the terminator of the one-character step, so
    // the run ends with an empty text. Start and current share one buffer in this call.
    SerialNo(cur, fin, inc, 1, 0, cur);
    EXPECT_EQ(cur[0], 0);
}

TEST(GetAnyField, DropsDashesExceptForFreeTextTypes) {
    char out[kSerialBufferSize];
    ds.code = 0;
    GetAnyField("12-34", 5, out);
    EXPECT_STREQ(out, "1234");
    // The length left after the dash is dropped, 4 of the 5 characters, is handed on in
    // ps.globlen.
    EXPECT_EQ(ps.globlen, 4);
    for (int code : {5, 6, 7, 17, 19, 28}) {
        ds.code = code;
        GetAnyField("12-34", 5, out);
        EXPECT_STREQ(out, "12-34") << code;
    }
    ds.code = 0;
    // 600 characters are more than the buffer takes, so the copy is cut to leave room for the
    // terminator.
    const std::string longText(600, '7');
    GetAnyField(longText.c_str(), 600, out);
    EXPECT_EQ(std::strlen(out), kSerialBufferSize - 1);
}

TEST(ScanWholeNumber, ReadsDecimalDigitsOnly) {
    // A number typed is read as a person writes it: never octal, never hexadecimal.
    const struct {
        const char* text;
        std::int64_t value;
        bool found;
    } rows[] = {
        {"012", 12, true},
        {"010", 10, true},
        {"08", 8, true},
        {"0x1A", 0, true},
        {"0X10", 0, true},
        {"  -7", -7, true},
        {"+0", 0, true},
        {"12abc", 12, true},
        {"abc", 0, false},
        {"", 0, false},
        {"-", 0, false},
        {"x10", 0, false},
        {"99999999999999999999999", INT64_MAX, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        // Starts as the opposite of what is expected, so the check fails unless scanWholeNumber
        // writes the flag. The flag matters because 0 alone is ambiguous: "0x1A" reads 0 and stops
        // at the x, while "abc" holds no number.
        bool found = !r.found;
        EXPECT_EQ(scanWholeNumber(r.text, &found), r.value);
        EXPECT_EQ(found, r.found);
    }
}

// Stands in for the serial page: fake fields are registered under the page's names, fill types
// into four of them, and read runs GetSerialText and gathers its results.
class SerialFields : public test::DesignFixture {
   protected:
    void SetUp() override {
        DesignFixture::SetUp();
        registry_.add(Pane::SerialScreen, "DataLengthField", length_);
        registry_.add(Pane::SerialScreen, "StartField", start_);
        registry_.add(Pane::SerialScreen, "EndField", finish_);
        registry_.add(Pane::SerialScreen, "StepField", step_);
        registry_.add(Pane::SerialScreen, "RepeatField", repeat_);
    }
    void fill(const char* length, const char* start, const char* finish, const char* step) {
        length_.setText(length);
        start_.setText(start);
        finish_.setText(finish);
        step_.setText(step);
    }
    struct Result {
        int rc;
        std::int32_t length;
        std::string start, finish, increment, current;
        std::vector<std::string> messages;
    };
    Result read() {
        // A new prompter for each read keeps messages of earlier calls out of the result.
        platform::ScriptedPrompter prompter;
        ScopedServices usePrompter(test::servicesWith(&Services::prompter, &prompter));
        Result r{};
        char s[kSerialBufferSize] = {}, f[kSerialBufferSize] = {}, i[kSerialBufferSize] = {},
             c[kSerialBufferSize] = {};
        // Returns 0 when the fields are accepted and 1 when they are refused with a message.
        r.rc = GetSerialText(&r.length, s, f, i, c);
        r.start = s, r.finish = f, r.increment = i, r.current = c;
        for (const auto& shown : prompter.shown()) r.messages.push_back(shown.text);
        return r;
    }

    // Declared before useControls_, which takes its address, so the registry is built first and
    // destroyed after it.
    platform::ControlRegistry registry_;
    ScopedServices useControls_{test::servicesWith(&Services::controls, &registry_)};
    test::FakeField length_, start_, finish_, step_, repeat_;
};

// One sentence a message, the fields named as the page labels them: every
// empty field at once, else the first wrong value with what it should be.
TEST_F(SerialFields, EmptyAndWrongFieldsAreToldInOneSentence) {
    struct Row {
        int line;
        std::int32_t alpha;
        const char *prefix, *length, *start, *finish, *step, *message;
    } rows[] = {
        {__LINE__, 0, "", "", "1", "9", "1", "Please fill in the Length field."},
        {__LINE__, 0, "", "4", "", "9", "1", "Please fill in the Start field."},
        {__LINE__, 0, "", "4", "1", "", "1", "Please fill in the End field."},
        {__LINE__, 0, "", "4", "1", "9", "", "Please fill in the Step field."},
        {__LINE__, 0, "", "", "", "9", "", "Please fill in the Start, Step and Length fields."},
        {__LINE__, 0, "", "4", "", "", "1", "Please fill in the Start and End fields."},
        {__LINE__, 0, "", "", "", "", "", "Please fill in the Start, End, Step and Length fields."},
        // Wrong values: refused rather than run outside the buffers or forever.
        {__LINE__, 0, "", "0", "1", "9", "1", "Please set Length to a number greater than 0."},
        {__LINE__, 0, "", "-4", "1", "9", "1", "Please set Length to a number greater than 0."},
        {__LINE__, 0, "", "ten", "1", "9", "1", "Please set Length to a number greater than 0."},
        {__LINE__, 0, "AB", "2", "1", "9", "1",
         "Please set Length to more than 2, the characters of Prefix and Suffix together."},
        {__LINE__, 0, "AB", "300", "1", "9", "1",
         "Please set Length to at most 256: the number between Prefix and Suffix holds at most 254 digits."},
        {__LINE__, 0, "", "4", "1", "9", "0", "Please set Step to a number greater than 0."},
        {__LINE__, 0, "", "4", "1x", "9", "1", "Start \"1x\" is not a Numeric number (0 to 9)."},
        {__LINE__, 0, "", "4", "1", "9 9", "1", "End \"9 9\" is not a Numeric number (0 to 9)."},
        {__LINE__, 0, "", "4", "1", "9", "1.5", "Step \"1.5\" is not a Numeric number (0 to 9)."},
        // The step is decimal whatever the type; start and end follow the type.
        {__LINE__, 2, "", "4", "0G", "FF", "1",
         "Start \"0G\" is not a Hexadecimal number (0 to 9 and A to F)."},
        {__LINE__, 2, "", "4", "0A", "FF", "A", "Step \"A\" is not a Numeric number (0 to 9)."},
        {__LINE__, 1, "", "2", "!!", "~ ", "1",
         "End \"~ \" is not an AlphaNumeric number (the characters ! to ~)."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        ds.alpha = r.alpha;
        // Set for every row, the empty prefix too, or the "AB" of one row would still shorten the
        // room in the next. With "AB", a Length of 256 leaves the 254 digits the message names.
        std::strcpy(ds.chPrefix, r.prefix);
        fill(r.length, r.start, r.finish, r.step);
        const Result got = read();
        EXPECT_EQ(got.rc, 1);
        // Exactly one message even where several fields are wrong; the assertion also guards the
        // index below.
        ASSERT_EQ(got.messages.size(), 1u);
        EXPECT_EQ(got.messages[0], r.message);
    }
}

TEST_F(SerialFields, NumbersAreBroughtToTheDigitsLeftByPrefixAndSuffix) {
    std::strcpy(ds.chPrefix, "AB");
    // Length 8 less the two characters of "AB" leaves 6 digits, so 7 becomes "000007". The length
    // handed back is still the full 8.
    fill("8", "7", "12", "1");
    Result got = read();
    ASSERT_EQ(got.rc, 0);
    EXPECT_EQ(got.length, 8);
    EXPECT_EQ(got.start, "000007");
    EXPECT_EQ(got.current, "000007");
    EXPECT_EQ(got.finish, "000012");
    EXPECT_EQ(got.increment, "000001");

    // Without a prefix the whole Length goes to the number, here 12 digits.
    ds.chPrefix[0] = 0;
    fill("012", "12-34", "99999", "1");  // 012 is decimal 12, never octal 10; the dash is dropped
    got = read();
    ASSERT_EQ(got.rc, 0);
    EXPECT_EQ(got.length, 12);
    EXPECT_EQ(got.start, "000000001234");

    ds.alpha = 2;
    fill("4", "00fe", "0101", "1");  // lower-case hexadecimal is taken as upper-case
    got = read();
    ASSERT_EQ(got.rc, 0);
    EXPECT_EQ(got.start, "00FE");
}

TEST_F(SerialFields, TheAddOnCounterKeepsItsTexts) {
    // The prefix already fills all 12 characters of Length, which is refused for a plain number.
    // The bar in the start text makes it an add-on counter: it is accepted, and "20" and "5" come
    // back without zeros in front.
    std::strcpy(ds.chPrefix, "501234567890");
    fill("12", "0|05", "20", "5");
    const Result got = read();
    ASSERT_EQ(got.rc, 0);
    EXPECT_EQ(got.start, "0|05");
    EXPECT_EQ(got.finish, "20");
    EXPECT_EQ(got.increment, "5");
}

}  // namespace
}  // namespace ludmark
