// GS1 elements held to the lengths of the GS1 AI table: an element of a
// fixed-length AI at another length, or of a variable AI beyond its greatest
// length, is refused in every GS1 type with one message naming the element
// and its length; an AI the table does not know is taken as it stands.  And
// the refusal of GS1-128 forms built from digits says what was typed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dispatch/dispatcher.h"
#include "dispatch/typed_check.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"
#include "symbology/linear/gs1_filter.h"
#include "tests/support/cli_run.h"
#include "tests/support/design_fixture.h"
#include "tests/support/test_symbol.h"

namespace ludmark {
namespace {

namespace fs = std::filesystem;

const std::string k21 = "ABCDEFGHIJKLMNOPQRSTU";  // one character more than (10), (21) take

TEST(Gs1ElementLengths, RefusalsNameTheElementAndItsLength) {
    struct Row {
        const char* name;
        std::string text;
        std::string refusal;  // empty: taken
    };
    const std::vector<Row> rows = {
        // Fixed length, no predefined length: exactly that many.
        {"(8005) short", "(8005)23656", "The GS1 element (8005)23656 takes 6 digits, not 5."},
        {"(8005) long", "(8005)2365612", "The GS1 element (8005)2365612 takes 6 digits, not 7."},
        {"(8005) exact", "(8005)236561", ""},
        {"(422) long", "(422)1234", "The GS1 element (422)1234 takes 3 digits, not 4."},
        {"(402) short", "(402)1234567890123456",
         "The GS1 element (402)1234567890123456 takes 17 digits, not 16."},
        {"(4321) one digit", "(4321)12", "The GS1 element (4321)12 takes 1 digit, not 2."},
        {"(8006) exact", "(8006)123456789012310102", ""},
        {"numeric fixed with a letter", "(8005)12345A",
         "The GS1 element (8005)12345A takes 6 digits and nothing else."},
        {"(4307) two characters", "(4307)ABC", "The GS1 element (4307)ABC takes 2 characters, not 3."},
        {"(4307) letters exact", "(4307)FR", ""},
        // Variable length: at most that many.
        {"(10) over 20", "(10)" + k21,
         "The GS1 element (10)" + k21 + " takes at most 20 characters, not 21."},
        {"(21) over 20", "(21)" + k21,
         "The GS1 element (21)" + k21 + " takes at most 20 characters, not 21."},
        {"(10) at 20", "(10)" + k21.substr(1), ""},
        {"(37) over 8", "(37)123456789", "The GS1 element (37)123456789 takes at most 8 digits, not 9."},
        {"(392x) over 15", "(3921)1234567890123456",
         "The GS1 element (3921)1234567890123456 takes at most 15 digits, not 16."},
        {"(99) at 90", "(99)" + std::string(90, 'X'), ""},
        {"(90) over 30", "(90)" + std::string(31, 'X'),
         "The GS1 element (90)" + std::string(31, 'X') + " takes at most 30 characters, not 31."},
        // Blanks are no part of an element (GS1-128 drops them).
        {"blanks not counted", "(10)" + k21.substr(1, 10) + " " + k21.substr(11), ""},
        // The first element that breaks the table is named, wherever it stands.
        {"second element", "(01)12345678901231(422)1234(10)A",
         "The GS1 element (422)1234 takes 3 digits, not 4."},
        {"before a composite part", "(8005)12|(10)A", "The GS1 element (8005)12 takes 6 digits, not 2."},
        // The predefined lengths keep their own message.
        {"predefined", "(17)0106", "The GS1 element (17)0106 takes 6 digits, not 4."},
        {"(235) over 28", "(235)" + std::string(40, 'X'),
         "The GS1 element (235)" + std::string(40, 'X') + " takes at most 28 characters, not 40."},
        // AIs the table does not know are taken as they stand.
        {"AI not in the table", "(7999)" + std::string(40, 'X'), ""},
        {"three digits of a four-digit AI", "(800)1", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(gs1LengthRefusal(r.text, true), r.refusal);
    }
}

TEST(Gs1ElementLengths, TableLookUp) {
    struct Row {
        const char* text;
        Gs1AiLength want;
    };
    const Row rows[] = {
        {"00", {2, 18, true, true}},
        {"0112345678901231", {2, 14, true, true}},
        {"10ABC", {2, 20, false, false}},
        {"3103000123", {4, 6, true, true}},
        {"3925123", {4, 15, false, true}},
        {"8005123456", {4, 6, true, true}},
        {"7040", {4, 4, true, false}},
        {"712ABC", {3, 20, false, false}},
        {"99", {2, 90, false, false}},
        {"3106", {}},
        {"3943", {4, 4, true, true}},
        {"3944", {}},
        {"7999", {}},
        {"23", {}},
        {"", {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        const Gs1AiLength got = gs1AiLength(r.text);
        EXPECT_EQ(got.aiDigits, r.want.aiDigits);
        EXPECT_EQ(got.length, r.want.length);
        EXPECT_EQ(got.fixed, r.want.fixed);
        EXPECT_EQ(got.numeric, r.want.numeric);
    }
}

class Gs1ElementLengthBuild : public test::PromptedDesignFixture {
   protected:
    int build(int code, int variation, const std::string& data, const std::string& option = {}) {
        gSymbol.cu_len = 0;
        ds.code = code;
        ds.variation1 = variation;
        test::setMainData(data);
        test::setAddOnData(option);
        return LUDmark();
    }
};

// Every GS1 type refuses the element before it builds anything, and builds
// the element at its length.
TEST_F(Gs1ElementLengthBuild, EveryGs1TypeRefusesAnElementOfTheWrongLength) {
    struct Type {
        const char* name;
        int code, variation;
        std::string prefix;  // a linear part before a composite part
        std::string option;
    };
    const Type types[] = {
        {"GS1 128", CodeType::kGs1128, Gs1128Variation::kPlain, "", ""},
        {"DataBar Expanded", CodeType::kDataBar, DataBarVariation::kExpanded, "", ""},
        {"DataBar Expanded Stacked", CodeType::kDataBar, DataBarVariation::kExpandedStacked, "", "4"},
        {"DataBar composite part", CodeType::kDataBar, DataBarVariation::kOmnidirectional, "0123456789012|",
         ""},
        {"DataBar Expanded composite part", CodeType::kDataBar, DataBarVariation::kExpanded,
         "(01)12345678901231|", ""},
        {"GS1 DataMatrix", CodeType::kDataMatrix, DataMatrixVariation::kGs1, "", ""},
        {"CIP DataMatrix with AIs", CodeType::kDataMatrix, DataMatrixVariation::kCip13, "", ""},
        {"GS1 QR Code", CodeType::kQrCode, kGs1MatrixVariation, "", ""},
        {"GS1 Aztec", CodeType::kAztec, kGs1MatrixVariation, "", ""},
    };
    struct Element {
        std::string bad, message, good;
    };
    const Element elements[] = {
        {"(01)12345678901231(8005)23656", "The GS1 element (8005)23656 takes 6 digits, not 5.",
         "(01)12345678901231(8005)236561"},
        {"(01)12345678901231(10)" + k21,
         "The GS1 element (10)" + k21 + " takes at most 20 characters, not 21.",
         "(01)12345678901231(10)" + k21.substr(1)},
    };
    for (const Type& t : types) {
        for (const Element& e : elements) {
            SCOPED_TRACE(std::string(t.name) + ": " + e.bad);
            const std::size_t before = messages().size();
            EXPECT_EQ(build(t.code, t.variation, t.prefix + e.bad, t.option), 1);
            ASSERT_EQ(messages().size(), before + 1);
            EXPECT_EQ(messages().back(), e.message);
            EXPECT_EQ(gSymbol.cu_len, 0);
            EXPECT_EQ(build(t.code, t.variation, t.prefix + e.good, t.option), 0)
                << testing::PrintToString(messages());
        }
    }
}

// The command line: exit status 1, one Alert line on stderr, nothing on
// stdout and no file.
TEST_F(Gs1ElementLengthBuild, CommandLineRefusals) {
    struct Row {
        const char* type;
        std::string data;
        std::string alert;
    };
    const std::vector<Row> rows = {
        {"GS1 128", "(8005)23656", "The GS1 element (8005)23656 takes 6 digits, not 5."},
        {"GS1 128", "(422)1234", "The GS1 element (422)1234 takes 3 digits, not 4."},
        {"GS1 128", "(402)1234567890123456",
         "The GS1 element (402)1234567890123456 takes 17 digits, not 16."},
        {"GS1 128", "(10)" + k21, "The GS1 element (10)" + k21 + " takes at most 20 characters, not 21."},
        {"EAN 128", "(21)" + k21 + "(17)260101",
         "The GS1 element (21)" + k21 + " takes at most 20 characters, not 21."},
        {"DataBar Expanded", "(01)12345678901231(422)1234",
         "The GS1 element (422)1234 takes 3 digits, not 4."},
        {"Databar 14", "0123456789012|(8005)23656", "The GS1 element (8005)23656 takes 6 digits, not 5."},
        {"GS1 DataMatrix", "(21)" + k21,
         "The GS1 element (21)" + k21 + " takes at most 20 characters, not 21."},
        {"CIPDatamaxtrix", "(01)03400912345676(8005)23656",
         "The GS1 element (8005)23656 takes 6 digits, not 5."},
        {"GS1 Databar Coupon Code", "(8005)23656", "The GS1 element (8005)23656 takes 6 digits, not 5."},
        // GS1-128 built from digits: what was typed, and why this type takes
        // it not.
        {"GS1 14 As GS1 128", "\\1AB\\1CD",
         "\"\\1AB\\1CD\" is not allowed in this code type: GS1 14 As GS1 128 takes digits only."},
        {"SSCC 14", "1234A", "\"1234A\" is not allowed in this code type: SSCC 14 takes digits only."},
        {"SSCC 18 As GS1 128", "12345678901234-67",
         "\"12345678901234-67\" is not allowed in this code type: SSCC 18 As GS1 128 takes digits only."},
        {"GS1 14 As GS1 128", "12\t3",
         "\"12\\x093\" is not allowed in this code type: GS1 14 As GS1 128 takes digits only."},
    };
    const fs::path out = dataHome() / "out";
    fs::create_directories(out);
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.type) + " " + r.data);
        const test::CliRun run =
            test::runLudmark(dataHome(), {"make", "--reset", "--type", r.type, "--data", r.data, "--save",
                                          "eps", "--folder", out.string()});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "Alert: " + r.alert + "\n");
        EXPECT_TRUE(fs::is_empty(out));
    }
}

}  // namespace
}  // namespace ludmark
