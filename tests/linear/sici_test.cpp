// SICI check character, SISAC number and APEX check letter, alone and through
// the Code 128 build (variations 13 and 4), read back with zxing-cpp.
#include "symbology/linear/sici.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "symbology/core/glyph_string.h"
#include "symbology/linear/code128.h"
#include "tests/support/barcode_image.h"
#include "tests/support/design_fixture.h"
#include "tests/support/encoder_run.h"
#include "tests/support/glyph_reader.h"

namespace ludmark {
namespace {

// Exercises three text conversions two ways: called directly on the shared design state ds, and
// inside a Code 128 build whose bars are decoded back to text. The fixture loads the input into
// ds, and the conversions leave their results there as a main text with length len1 and a display
// text with length len11. Since a conversion rewrites that state, the data is loaded afresh before
// each call. A build keeps its result in run_, so the printed line has to be read after the build
// it belongs to.
class Sici : public test::DesignFixture {
   protected:
    static void setData(const std::string& data) { test::setMainData(data); }
    // Takes exactly len1 characters, so anything a conversion leaves beyond that length does not
    // show here.
    static std::string main() { return std::string(ds.chMainCode, static_cast<std::size_t>(ds.len1)); }
    static std::string display() { return std::string(ds.chMainCode2, static_cast<std::size_t>(ds.len11)); }
    // Builds code type 5 with the variation; returns what zxing-cpp reads.
    std::string buildAndRead(int variation, const std::string& data) {
        ds.code = 5;
        ds.variation1 = variation;
        setData(data);
        run_ = test::runEncoder(OneTwoEight);
        // A non-fatal check, because the fatal GoogleTest assertions cannot be used in a function
        // that returns a value. The empty-rows test below therefore has to return by itself before
        // rows[0] is read.
        EXPECT_EQ(run_.status, 0);
        const test::GlyphRows rows = test::splitRows(run_.glyphs());
        EXPECT_FALSE(rows.rows.empty());
        if (rows.rows.empty()) return {};
        return test::decode(test::renderRuns(test::widthRuns(rows.rows[0], 5)), ZXing::BarcodeFormat::Code128)
            .text;
    }
    std::string textLine() const { return test::splitRows(run_.glyphs()).tail; }

    // The last build's symbol, status and messages.
    test::EncoderRun run_;
};

// Check characters worked by hand: values 0-9, A-Z 10-35, others 36, weights
// 3, 1, 3 ... from the right, 37 - (sum mod 37).
TEST_F(Sici, CheckCharacter) {
    struct Row {
        std::string sici;
        char check;
    };
    // The last two rows pin both ways to reach '#': a remainder of 0 gives 37 and a remainder of 1
    // gives 36. For 1:67 the weighted sum is 556 = 15 * 37 + 1.
    const std::vector<Row> rows = {
        {"0095-4403(199502)12:3;1-", 'F'}, {"0095-4403(199502/03)12:3;1-", '7'},
        {"0361-526X(199601)33:1;2-", '3'}, {"0095-4403(1995)1:59;1-", '#'},  // sum = 0 (mod 37)
        {"0095-4403(1995)1:67;1-", '#'},                                     // sum = 1 (mod 37)
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.sici);
        setData(r.sici);
        EXPECT_EQ(SICICheck(), 0);
        // The check character joins the display text alone; the main text must come through
        // unchanged.
        EXPECT_EQ(display(), r.sici + r.check);
        EXPECT_EQ(main(), r.sici);
    }
}

TEST_F(Sici, SisacNumber) {
    struct Row {
        const char* name;
        std::string sici;
        std::string sisac;
    };
    // Each expected number is split into one literal per part, which the compiler joins. The group
    // after the date follows the lengths of the two enumeration fields: 2 and 1 give 0769 whatever
    // the date form, 1 and 1 give 0005. From the tail "1-" only the 1 is kept, and an empty tail
    // adds nothing after the 0.
    const std::vector<Row> rows = {
        {"six-digit date, fields 2 and 1", "0095-4403(199502)12:3;1-",
         "00954403"
         "929199502"
         "0769"
         "12"
         "3"
         "0"
         "1"},
        {"second date", "0095-4403(199502/03)12:3;1-",
         "00954403"
         "930199502"
         "03"
         "0769"
         "12"
         "3"
         "0"
         "1"},
        {"year only, fields 1 and 1", "1234-5678(1996)1:1;1-",
         "12345678"
         "9011996"
         "0005"
         "1"
         "1"
         "0"
         "1"},
        {"ISSN check X", "0361-526X(199601)33:1;2-",
         "0361526X"
         "929199601"
         "0769"
         "33"
         "1"
         "0"
         "2"},
        {"no date", "0095-4403()1:1;1-",
         "00954403"
         "900"
         "0005"
         "1"
         "1"
         "0"
         "1"},
        {"five-character date", "0095-4403(19953)1:1;1-",
         "00954403"
         "90319953"
         "0005"
         "1"
         "1"
         "0"
         "1"},
        {"eight-character date", "0095-4403(19950201)123456:1234;9",
         "00954403"
         "94219950201"
         "4324"
         "123456"
         "1234"
         "0"
         "9"},
        {"empty tail", "0095-4403(1995)1:59;",
         "00954403"
         "9011995"
         "0170"
         "1"
         "59"
         "0"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        setData(r.sici);
        EXPECT_EQ(MakeSISAC(), 0);
        EXPECT_EQ(main(), r.sisac);
    }
}

TEST_F(Sici, UnconvertibleSici) {
    const std::vector<std::string> rows = {
        "0095-4403(1995021)12:3;1-",      // seven-character date
        "0095-4403(199502)12:3:4;1-",     // a third enumeration field
        "0095-4403(199502)12:12345;1-",   // second field of five
        "0095-4403(199502)1234567:1;1-",  // first field of seven
        "0095-4403(199502)12;1-",         // no second field
        "0095-4403 199502 12:3;1-",       // no chronology brackets
        "0095-4403(199502",
    };
    for (const std::string& sici : rows) {
        SCOPED_TRACE(sici);
        setData(sici);
        MakeSISAC();
        // Failure is recognised by this text, which replaces both the main and the display text.
        EXPECT_EQ(main(), "Format Not Supported");
        EXPECT_EQ(display(), "Format Not Supported");
    }
}

TEST_F(Sici, SisacSymbolAndSiciLine) {
    pstrSet(ds.fontBelow, "Helvetica");
    // The bars carry the SISAC number while the line below shows the SICI with its check character
    // F, so the two texts must not be swapped.
    EXPECT_EQ(buildAndRead(13, "0095-4403(199502)12:3;1-"), "00954403929199502076912301");
    EXPECT_EQ(textLine(), "0095-4403(199502)12:3;1-F");

    // A seven-character date does not stop the build: the status is still 0 and the message itself
    // is encoded in the bars.
    EXPECT_EQ(buildAndRead(13, "0095-4403(1995021)12:3;1-"), "Format Not Supported");
    EXPECT_EQ(textLine(), "Format Not Supported");
}

// APEX letters worked by hand: the character codes as two digits each,
// weights 22 down to 7 on the digits' codes, letter 22 - (sum mod 23).
TEST_F(Sici, ApexCheckLetter) {
    struct Row {
        std::string data;
        std::string result;
    };
    // For 12345678 the weighted sum is 12120, remainder 22, which leaves 0 and the letter B.
    // ABCDEFGH gives 12484, remainder 18, which leaves 4 and the letter G.
    const std::vector<Row> rows = {
        {"12345678", "12345678B"},
        {"ABCDEFGH", "ABCDEFGHG"},
        {"A1B2C3D4", "A1B2C3D4G"},
        {"12345678XYZ", "12345678B"},  // the letter replaces what follows the eighth character
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.data);
        setData(r.data);
        EXPECT_EQ(APEXCheck(), 0);
        // Read with textOf rather than main(), because len1 stays at 8 and would cut off the
        // letter in ninth place.
        EXPECT_EQ(textOf(ds.chMainCode), r.result);
        EXPECT_EQ(textOf(ds.chMainCode2), r.result);
        EXPECT_EQ(ds.len1, 8);
    }
    // Seven characters are one too few: the call reports 1 and leaves the data as it was.
    setData("1234567");
    EXPECT_EQ(APEXCheck(), 1);
    EXPECT_EQ(main(), "1234567");
}

TEST_F(Sici, ApexSymbol) {
    EXPECT_EQ(buildAndRead(4, "12345678XYZ"), "12345678B");
    EXPECT_EQ(textLine(), "12345678B");
}

}  // namespace
}  // namespace ludmark
