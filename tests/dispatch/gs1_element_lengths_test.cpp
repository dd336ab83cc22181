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
        EXPECT_EQ(gs1LengthRefusal("GS1", r.text, true), r.refusal);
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
        std::string bad, message, good;  // the message after "The TYPE element"
    };
    const Element elements[] = {
        {"(01)12345678901231(8005)23656", " (8005)23656 takes 6 digits, not 5.",
         "(01)12345678901231(8005)236561"},
        {"(01)12345678901231(10)" + k21, " (10)" + k21 + " takes at most 20 characters, not 21.",
         "(01)12345678901231(10)" + k21.substr(1)},
    };
    for (const Type& t : types) {
        for (const Element& e : elements) {
            SCOPED_TRACE(std::string(t.name) + ": " + e.bad);
            const std::size_t before = messages().size();
            EXPECT_EQ(build(t.code, t.variation, t.prefix + e.bad, t.option), 1);
            ASSERT_EQ(messages().size(), before + 1);
            // No type was chosen by name here: the message names the family.
            EXPECT_EQ(messages().back(),
                      "The " + std::string(codeType(t.code).family) + " element" + e.message);
            EXPECT_EQ(gSymbol.cu_len, 0);
            EXPECT_EQ(build(t.code, t.variation, t.prefix + e.good, t.option), 0)
                << testing::PrintToString(messages());
        }
    }
}

// The check digit of (00), (01) and (02) holds in the types the windows alone
// offer too: DataBar Expanded Stacked and the coupon form with a composite
// part after a '|' of their data, and the GS1 QR Code, Aztec and Code One.
TEST_F(Gs1ElementLengthBuild, EveryGs1TypeChecksTheCheckDigitBesideAComposite) {
    struct Type {
        const char* name;
        int code, variation;
        std::string data;  // '?' stands for the check digit
        std::string option;
    };
    const Type types[] = {
        {"DataBar Expanded Stacked", CodeType::kDataBar, DataBarVariation::kExpandedStacked,
         "(01)0950110102091?|(21)X", "4"},
        {"DataBar Expanded Stacked composite part", CodeType::kDataBar, DataBarVariation::kExpandedStacked,
         "(01)09501101020917|010950110102091?", "4"},
        {"DataBar coupon composite part", CodeType::kDataBar, DataBarVariation::kCoupon,
         "8110106141416543213500110000310123196000|(10)AB(01)0950110102091?", ""},
        {"GS1 QR Code", CodeType::kQrCode, kGs1MatrixVariation, "010950110102091?10AB", ""},
        {"GS1 Aztec", CodeType::kAztec, kGs1MatrixVariation, "(10)AB\\1010950110102091?", ""},
        {"GS1 Code One", CodeType::kCodeOne, kGs1MatrixVariation, "(01)0950110102091?\\1(10)AB", ""},
        // A QR Code whose data starts with FNC1, its elements typed without
        // brackets: the element first, after another and before one.
        {"QR Code FNC1 first", CodeType::kQrCode, 0, "\\1010950110102091?", ""},
        {"QR Code FNC1 after an element", CodeType::kQrCode, 0, "\\110AB12\\1010950110102091?", ""},
        {"QR Code FNC1 before an element", CodeType::kQrCode, 0, "\\1010950110102091?\\110AB12", ""},
        {"QR Code FNC1 after a fixed-length element", CodeType::kQrCode, 0, "\\111261231010950110102091?",
         ""},
    };
    for (const Type& t : types) {
        SCOPED_TRACE(t.name);
        std::string wrong = t.data, right = t.data;
        wrong[wrong.find('?')] = '0';
        right[right.find('?')] = '7';
        const std::size_t before = messages().size();
        EXPECT_EQ(build(t.code, t.variation, wrong, t.option), 1);
        ASSERT_EQ(messages().size(), before + 1);
        EXPECT_EQ(messages().back(), "The check digit of the " + std::string(codeType(t.code).family) +
                                         " element (01)09501101020910 is wrong: it should be 7.");
        EXPECT_EQ(gSymbol.cu_len, 0);
        EXPECT_EQ(build(t.code, t.variation, right, t.option), 0) << testing::PrintToString(messages());
    }
}

// Every GS1 type, those the windows alone offer too (GS1 QR Code, Aztec and
// Code One), keeps the one character rule before it builds anything: the
// same data is refused in each with the same reason, an escape by the
// character its own table makes of it.
TEST_F(Gs1ElementLengthBuild, EveryGs1TypeKeepsOneCharacterRule) {
    const std::string set82 =
        ": GS1 element strings hold the letters A to Z and a to z, the digits and ! \" % & ' * + , - . / : ; "
        "< "
        "= > ? _ only.";
    const std::string control = ": GS1 element strings hold no control characters.";
    const std::string ascii = ": GS1 element strings hold ASCII characters only.";
    const std::string composite = " in its composite data (after the '|')";
    struct Type {
        const char* name;
        int code, variation;
        std::string prefix;  // a linear part before a composite part
        std::string part;    // the part named in the refusal
        std::string tab;     // what "\t" is refused as in this type's table
    };
    const std::string tabByTable = "\"\\t\", the character \"\\x09\" (tab)" + control;
    const std::string backslash = "the character \"\\\"" + set82;
    const Type types[] = {
        {"GS1 128", CodeType::kGs1128, Gs1128Variation::kPlain, "", "", tabByTable},
        {"DataBar Expanded", CodeType::kDataBar, DataBarVariation::kExpanded, "", "", backslash},
        {"DataBar composite part", CodeType::kDataBar, DataBarVariation::kOmnidirectional, "0123456789012|",
         composite, backslash},
        {"GS1 DataMatrix", CodeType::kDataMatrix, DataMatrixVariation::kGs1, "", "", backslash},
        {"CIP DataMatrix with AIs", CodeType::kDataMatrix, DataMatrixVariation::kCip13, "", "", backslash},
        {"GS1 QR Code", CodeType::kQrCode, kGs1MatrixVariation, "", "", tabByTable},
        {"GS1 Aztec", CodeType::kAztec, kGs1MatrixVariation, "", "", tabByTable},
        {"GS1 Code One", CodeType::kCodeOne, kGs1MatrixVariation, "", "", tabByTable},
    };
    struct Data {
        std::string data, refused;  // refused: after "FAMILY cannot encode "
    };
    for (const Type& t : types) {
        // The backslash of a type without "\t" comes before the part's reason.
        const std::string tab = t.tab == backslash ? "the character \"\\\"" + t.part + set82
                                                   : t.tab.substr(0, t.tab.find(':')) + t.part + control;
        const Data data[] = {
            {"(10)A#B", "the character \"#\"" + t.part + set82},
            {"(10)A B", "the character \" \"" + t.part + set82},
            {"(10)A\tB", "the character \"\\x09\" (tab)" + t.part + control},
            {"(10)A\u00e9", "the character \"\u00e9\"" + t.part + ascii},
            {"(10)A\\tB", tab},
        };
        for (const Data& d : data) {
            SCOPED_TRACE(std::string(t.name) + ": " + d.data);
            const std::size_t before = messages().size();
            EXPECT_EQ(build(t.code, t.variation, t.prefix + d.data), 1);
            ASSERT_EQ(messages().size(), before + 1);
            EXPECT_EQ(messages().back(),
                      std::string(codeType(t.code).family) + " cannot encode " + d.refused);
            EXPECT_EQ(gSymbol.cu_len, 0);
        }
        SCOPED_TRACE(t.name);
        EXPECT_EQ(build(t.code, t.variation, t.prefix + "x(10)AB"), 1);
        EXPECT_EQ(messages().back(),
                  std::string(codeType(t.code).family) + (t.part.empty() ? "" : " composite") +
                      " data starts with an AI, such as (01): \"x\" stands before its first "
                      "AI (10).");
        EXPECT_EQ(build(t.code, t.variation, t.prefix + "(10)AB-12(21)x/y"), 0)
            << testing::PrintToString(messages());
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
        {"GS1 128", "(8005)23656", "The GS1 128 element (8005)23656 takes 6 digits, not 5."},
        {"GS1 128", "(422)1234", "The GS1 128 element (422)1234 takes 3 digits, not 4."},
        {"GS1 128", "(402)1234567890123456",
         "The GS1 128 element (402)1234567890123456 takes 17 digits, not 16."},
        {"GS1 128", "(10)" + k21, "The GS1 128 element (10)" + k21 + " takes at most 20 characters, not 21."},
        {"EAN 128", "(21)" + k21 + "(17)260101",
         "The EAN 128 element (21)" + k21 + " takes at most 20 characters, not 21."},
        {"DataBar Expanded", "(01)12345678901231(422)1234",
         "The DataBar Expanded element (422)1234 takes 3 digits, not 4."},
        {"Databar 14", "0123456789012|(8005)23656",
         "The Databar 14 element (8005)23656 takes 6 digits, not 5."},
        {"GS1 DataMatrix", "(21)" + k21,
         "The GS1 DataMatrix element (21)" + k21 + " takes at most 20 characters, not 21."},
        {"CIPDatamaxtrix", "(01)03400912345676(8005)23656",
         "The CIPDatamaxtrix element (8005)23656 takes 6 digits, not 5."},
        {"GS1 Databar Coupon Code", "(8005)23656",
         "The GS1 Databar Coupon Code element (8005)23656 takes 6 digits, not 5."},
        // GS1-128 built from digits: the type as chosen, and the first
        // character typed that is no digit.
        {"GS1 14 As GS1 128", "\\1AB\\1CD", "GS1 14 As GS1 128 takes digits only: \"\\\" is not one."},
        {"SSCC 14", "1234A", "SSCC 14 takes digits only: \"A\" is not one."},
        {"SSCC 18 As GS1 128", "12345678901234/67",
         "SSCC 18 As GS1 128 takes digits only: \"/\" is not one."},
        {"GS1 14 As GS1 128", "12\t3", "GS1 14 As GS1 128 takes digits only: \"\\x09\" (tab) is not one."},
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

// An element string as the build reads it: brackets mark AIs of 2 to 4
// digits, each with data; a bracket that marks none, and a control character,
// would be dropped or read as something else, so they are refused by name.
TEST(Gs1ElementLengths, BracketsAndAisAreReadAsTyped) {
    const std::string form = ": an AI is 2 to 4 digits in brackets, such as (01).";
    struct Row {
        const char* name;
        std::string text;
        std::string refusal;  // empty: taken
    };
    const std::vector<Row> rows = {
        {"one element", "(10)AB", ""},
        {"two elements", "(01)12345678901231(10)AB", ""},
        {"four-digit AI", "(8005)123456", ""},
        {"no brackets", "0112345678901231", ""},
        {"a composite part after '|'", "(01)12345678901231|(10)AB", ""},
        {"an escaped bar is data", "(10)A\\|B", ""},
        {"empty AI", "()", "GS1 128 data has an empty AI \"()\"" + form},
        {"empty AI before data", "()12", "GS1 128 data has an empty AI \"()\"" + form},
        {"unclosed", "(", "GS1 128 data has a \"(\" that no \")\" closes" + form},
        {"unclosed after an element", "(10)AB(21", "GS1 128 data has a \"(\" that no \")\" closes" + form},
        {"closing alone", ")",
         "GS1 128 data has a \")\" that closes no AI: the brackets of an element string mark its AIs, never "
         "data."},
        {"letters", "(pnam)12", "The GS1 128 AI (pnam) is not one" + form},
        {"two letters", "(ab)12", "The GS1 128 AI (ab) is not one" + form},
        {"one digit", "(1)12", "The GS1 128 AI (1) is not one" + form},
        {"five digits", "(12345)12", "The GS1 128 AI (12345) is not one" + form},
        {"a blank in it", "( 10)12", "The GS1 128 AI ( 10) is not one" + form},
        {"a byte that starts no character",
         "(\xff"
         "1)12",
         "The GS1 128 AI (\\xFF1) is not one" + form},
        {"a letter beyond ASCII in it", "(1\u00e92)12", "The GS1 128 AI (1\u00e92) is not one" + form},
        {"no data, last", "(10)", "The GS1 128 element (10) has no data: an AI is followed by its data."},
        {"no data, between", "(10)(21)AB",
         "The GS1 128 element (10) has no data: an AI is followed by its data."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(gs1SyntaxRefusal("GS1 128", r.text), r.refusal);
    }
}

// The character rule of GS1 data reads each type's escapes as its build does:
// a control byte typed or made by an escape, a byte beyond ASCII, a character
// outside GS1's set, each named with the escape that made it; FNC1 and the
// escapes that make no data pass.
TEST(Gs1ElementLengths, OneCharacterRuleReadsEachTypesEscapes) {
    using E = Gs1Escapes;
    const std::string set82 =
        ": GS1 element strings hold the letters A to Z and a to z, the digits and ! \" % & ' * + , - . / : ; "
        "< "
        "= > ? _ only.";
    const std::string control = ": GS1 element strings hold no control characters.";
    const std::string ascii = ": GS1 element strings hold ASCII characters only.";
    struct Row {
        const char* name;
        E escapes;
        std::string text;
        std::string refusal;  // empty: taken
    };
    const std::vector<Row> rows = {
        {"escape alone", E::kCode128, "\x1b",
         "GS1 128 cannot encode the character \"\\x1B\" (escape): GS1 element strings hold no control "
         "characters."},
        {"form feed in data", E::kCode128, "(10)A\fB",
         "GS1 128 cannot encode the character \"\\x0C\": GS1 element strings hold no control characters."},
        {"line separator", E::kCode128, "(10)A\u2028",
         "GS1 128 cannot encode the character \"\\u{2028}\" (line separator): GS1 element strings hold ASCII "
         "characters only."},
        {"every character of set 82 but the brackets", E::kCode128,
         "(10)!\"%&'*+,-./0123456789:;<=>?ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz", ""},
        {"FNC1 and the code sets make no data", E::kCode128, "(10)A\\1(21)\\a\\b\\cB", ""},
        {"a byte escape of a set-82 character", E::kCode128, "(10)\\d065\\d047", ""},
        {"the first ASCII character outside set 82", E::kCode128, "(10)A\\d036",
         "GS1 128 cannot encode \"\\d036\", the character \"$\"" + set82},
        {"FNC3", E::kCode128, "(10)A\\3",
         "GS1 128 cannot encode \"\\3\" (FNC3): GS1 element strings take no function character but FNC1."},
        {"FNC4", E::kCode128, "(10)A\\4B",
         "GS1 128 cannot encode \"\\4\" (FNC4): GS1 element strings take no function character but FNC1."},
        {"a last backslash", E::kCode128, "(10)A\\", "GS1 128 cannot encode the character \"\\\"" + set82},
        {"\\d without three digits", E::kCode128, "(10)A\\d12",
         "GS1 128 cannot encode the character \"\\\"" + set82},
        // Data Matrix: \@ to \Z are the bytes 0 to 26, \dNNN stops at 255;
        // structured append and an ECI take bytes that are no data.
        {"Data Matrix control letter", E::kDataMatrix, "(10)A\\ZB",
         "GS1 128 cannot encode \"\\Z\", the character \"\\x1A\"" + control},
        {"Data Matrix byte above 255", E::kDataMatrix, "(10)A\\d999",
         "GS1 128 cannot encode \"\\d999\", the character \"\\xFF\"" + ascii},
        {"Data Matrix structured append", E::kDataMatrix, "\\2\x01\x02\x03(10)AB", ""},
        {"Data Matrix ECI", E::kDataMatrix, "\\7000003(10)AB", ""},
        {"Data Matrix: \\t is no escape", E::kDataMatrix, "(10)A\\tB",
         "GS1 128 cannot encode the character \"\\\"" + set82},
        // QR Code, Aztec, Code One: the one-character escapes are bytes above ASCII.
        {"QR Code FNC1", E::kMatrix, "(10)A\\1(21)B", ""},
        {"QR Code \\2", E::kMatrix, "(10)A\\2",
         "GS1 128 cannot encode \"\\2\", the character \"\\x81\"" + ascii},
        {"QR Code \\c", E::kMatrix, "(10)A\\c",
         "GS1 128 cannot encode \"\\c\", the character \"\\x89\"" + ascii},
        {"QR Code \\r", E::kMatrix, "(10)A\\r",
         "GS1 128 cannot encode \"\\r\", the character \"\\x0D\" (carriage return)" + control},
        // DataBar: no escapes; a '|' starts the composite part, named so.
        {"DataBar backslash", E::kNone, "(10)A\\1", "GS1 128 cannot encode the character \"\\\"" + set82},
        {"DataBar composite part", E::kNone, "(01)09501101020917|(10)A~",
         "GS1 128 cannot encode the character \"~\" in its composite data (after the '|')" + set82},
        {"a bar elsewhere is a character", E::kCode128, "(10)A|B",
         "GS1 128 cannot encode the character \"|\"" + set82},
        // The element read decides the set: (8010) takes '#', and the
        // element after it set 82 again.
        {"8010 takes set 39", E::kCode128, "(8010)A#-/9", ""},
        {"8010 takes no lower case", E::kCode128, "(8010)Ab",
         "GS1 128 cannot encode the character \"b\": the element (8010) holds the digits, the letters A to Z "
         "and # - / only."},
        {"the element after 8010", E::kCode128, "(8010)A#(21)A#",
         "GS1 128 cannot encode the character \"#\"" + set82},
        {"8010 in DataBar", E::kNone, "(8010)A#",
         "GS1 128 cannot encode the character \"#\": a DataBar symbol carries no \"#\" (the element (8010) "
         "takes it in the other GS1 symbols)."},
        {"8010 after an FNC1 without brackets", E::kCode128, "(8010)A\\1#",
         "GS1 128 cannot encode the character \"#\"" + set82},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(gs1TypedCharacterRefusal("GS1 128", r.text, r.escapes), r.refusal);
    }
}

// The digit types name the first character that is no digit, whatever the
// length: a line end after the digits is no check digit.
TEST(Gs1ElementLengths, DigitTypesNameTheFirstCharacterThatIsNoDigit) {
    using C = CodeType;
    struct Row {
        const char* name;
        std::int32_t code, variation;
        std::string data;
        std::string refusal;  // empty: taken
    };
    const std::vector<Row> rows = {
        {"EAN 13 digits", C::kEan13, 0, "5012345678900", ""},
        {"EAN 13 CR", C::kEan13, 0, "501234567890\r",
         "T takes digits only: \"\\x0D\" (carriage return) is not one."},
        {"EAN 13 byte", C::kEan13, 0, "5012\xff", "T takes digits only: \"\\xFF\" is not one."},
        {"UPC-E letter", C::kUpcE, 1, "A123456", "T takes digits only: \"A\" is not one."},
        {"Small EAN", C::kSmallEan, 0, "1A", "T takes digits only: \"A\" is not one."},
        {"ISBN-10 X check", C::kBook, 0, "123456789X", ""},
        {"ISBN-10 X early", C::kBook, 0, "12345X", "T takes digits only: \"X\" is not one."},
        {"ISBN-13 no X", C::kBook, 3, "978123456789X", "T takes digits only: \"X\" is not one."},
        {"ISBN hyphens", C::kBook, 3, "978-1-23456-789-7", ""},
        {"ISSN X check", C::kIssn, 0, "1234567x", ""},
        {"ITF literal bar", C::kItf, 7, "12\\|3", "T takes digits only: \"|\" is not one."},
        {"SSCC letter", C::kGs1128, 12, "1234A", "T takes digits only: \"A\" is not one."},
        {"GS1 128 takes letters", C::kGs1128, 0, "(10)A", ""},
        {"Code 128 takes anything", C::kCode128, 0, "\r\xff", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(typedCharacterRefusal("T", r.code, r.variation, r.data), r.refusal);
    }
}

}  // namespace
}  // namespace ludmark
