// Every refusal of typed data as the user reads it on the command line: one
// "Alert:" line naming the type as chosen (the name given to --type, never the
// family or the display name) and the character as typed ("é", "\u{2028}",
// "\x0D"), or the count the type takes in one wording.  Run as a user runs
// `ludmark make`, so the type name is the one the command line chose.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/cli_run.h"

namespace ludmark {
namespace {

namespace fs = std::filesystem;

class RefusalMessages : public ::testing::Test {
   protected:
    void SetUp() override {
        std::string templ = (fs::temp_directory_path() / "ludmark-refusals-XXXXXX").string();
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        dir_ = templ;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
};

TEST_F(RefusalMessages, NameTheTypeAsChosenAndTheCharacterAsTyped) {
    struct Row {
        int line;
        std::string type, data;
        std::vector<std::string> more;  // further arguments
        int status;
        std::string alert;  // the one line on stderr, without "Alert: " and its line end; empty: none
    } rows[] = {
        // A character beyond ASCII, a line separator, a control byte: the character as typed.
        {__LINE__, "Code 39", "AB\u00e9", {}, 1, "Code 39 cannot encode the character \"\u00e9\"."},
        {__LINE__,
         "Code 39",
         "AB\u2028",
         {},
         1,
         "Code 39 cannot encode the character \"\\u{2028}\" (line separator)."},
        {__LINE__,
         "Code 39",
         "AB\r",
         {},
         1,
         "Code 39 cannot encode the character \"\\x0D\" (carriage return)."},
        {__LINE__,
         "Code 39",
         "A\u009bB",
         {},
         1,
         "Code 39 cannot encode the character \"\\u{009B}\" (control character)."},
        {__LINE__, "Code 39", "ab", {}, 1, "Code 39 cannot encode the character \"a\"."},
        // The zero width characters, which show nothing where they stand, by
        // escape and name.
        {__LINE__,
         "Code 39",
         "A\u200bB",
         {},
         1,
         "Code 39 cannot encode the character \"\\u{200B}\" (zero width space)."},
        {__LINE__,
         "EAN 13",
         "\ufeff501234567890",
         {},
         1,
         "EAN 13 takes digits only: \"\\u{FEFF}\" (zero width no-break space) is not one."},
        {__LINE__,
         "Code 128",
         "A\u2060B",
         {},
         1,
         "Code 128 cannot encode the character \"\\u{2060}\" (word joiner) at place 2: it carries the "
         "characters of ISO 8859-1 only."},
        {__LINE__,
         "Code 93",
         "A\u200dB",
         {},
         1,
         "Code 93 cannot encode the character \"\\u{200D}\" (zero width joiner)."},
        {__LINE__, "Code 39", "A B", {}, 0, ""},
        {__LINE__, "Code 93", "AB\u00e9", {}, 1, "Code 93 cannot encode the character \"\u00e9\"."},
        {__LINE__, "Code 93 NC", "AB\t", {}, 1, "Code 93 NC cannot encode the character \"\\x09\" (tab)."},
        {__LINE__, "PLESSEY", "12\u00e9", {}, 1, "PLESSEY cannot encode the character \"\u00e9\"."},
        {__LINE__, "PLESSEY", "12G", {}, 1, "PLESSEY cannot encode the character \"G\"."},
        {__LINE__, "MSI", "12\u00e9", {}, 1, "MSI cannot encode the character \"\u00e9\"."},
        {__LINE__, "MSI", "12A", {}, 1, "MSI adds its check digit to digits only: \"A\" is not one."},
        {__LINE__, "Code 11", "*12\u00e9*", {}, 1, "Code 11 cannot encode the character \"\u00e9\"."},
        {__LINE__, "Telepen", "AB\u00e9", {}, 1, "Telepen cannot encode the character \"\u00e9\"."},
        {__LINE__,
         "Code 39 Full Ascii",
         "ab\u00e9",
         {},
         1,
         "Code 39 Full Ascii cannot encode the character \"\u00e9\"."},
        // The Code 39 forms by the name chosen, not the family's.
        {__LINE__, "PZN7", "PZN-12\u00e9", {}, 1, "PZN7 cannot encode the character \"\u00e9\"."},
        {__LINE__, "PZN7", "PZN-12", {}, 1, "PZN7 takes PZN- and 7 digits, not 2."},
        {__LINE__, "PZN8", "PZN-3221567", {}, 1, "PZN8 takes PZN- and 8 digits, not 7."},
        {__LINE__, "Code 32", "A1234", {}, 1, "Code 32 takes A followed by 8 digits, not 4."},
        {__LINE__, "PZN7", "PZN-12A4567", {}, 1, "PZN7 takes PZN- and 7 digits: \"A\" is not a digit."},
        {__LINE__,
         "Code 32",
         "B12345678",
         {},
         1,
         "Code 32 takes A followed by 8 digits: \"B\" stands where \"A\" goes."},
        {__LINE__, "DutchPharma", "123456789012", {}, 1, "DutchPharma takes 13 characters, not 12."},
        {__LINE__, "PortuPharma", "123456", {}, 1, "PortuPharma takes 7 characters, not 6."},
        // An add-on's character that is no digit, by name, for the type as chosen.
        {__LINE__,
         "EAN 13",
         "501234567890",
         {"--addon", "1\u20602"},
         1,
         "EAN 13 add-ons take digits only: \"\\u{2060}\" (word joiner) is not one."},
        {__LINE__,
         "UPC 12",
         "01234567890|12A45",
         {},
         1,
         "UPC 12 add-ons take digits only: \"A\" is not one."},
        {__LINE__,
         "ISBN-13",
         "978030640615",
         {"--addon", "\ufeff12"},
         1,
         "ISBN-13 add-ons take digits only: \"\\u{FEFF}\" (zero width no-break space) is not one."},
        // Longer data is never cut away unseen: refused with the count, a
        // blank counted as the character it is in Code 39.
        {__LINE__,
         "DutchPharma",
         "1234567890123456789012345678901234567890",
         {},
         1,
         "DutchPharma takes 13 characters, not 40."},
        {__LINE__, "DutchPharma", "880298 8522857", {}, 1, "DutchPharma takes 13 characters, not 14."},
        {__LINE__, "PortuPharma", "41723231", {}, 1, "PortuPharma takes 7 characters, not 8."},
        {__LINE__, "PZN7", "PZN-10820211", {}, 1, "PZN7 takes PZN- and 7 digits, not 8."},
        {__LINE__, "Code 32", "A253753131", {}, 1, "Code 32 takes A followed by 8 digits, not 9."},
        {__LINE__, "HIBC39", "A\u00e9", {}, 1, "HIBC39 cannot encode the character \"\u00e9\"."},
        {__LINE__,
         "LOGMARS",
         "A\u2028",
         {},
         1,
         "LOGMARS cannot encode the character \"\\u{2028}\" (line separator)."},
        {__LINE__, "CIP7", "12\r", {}, 1, "CIP7 cannot encode the character \"\\x0D\" (carriage return)."},
        // Words that once named nothing.
        {__LINE__, "2 OF 5 A", "12A4", {}, 1, "2 OF 5 A takes digits only: \"A\" is not one."},
        {__LINE__, "2 OF 5 B", "12\u00e9", {}, 1, "2 OF 5 B takes digits only: \"\u00e9\" is not one."},
        {__LINE__,
         "2 OF 5 Matrix",
         "1\r",
         {},
         1,
         "2 OF 5 Matrix takes digits only: \"\\x0D\" (carriage return) is not one."},
        {__LINE__, "Laetus", "(", {}, 1, "Laetus takes digits only: \"(\" is not one."},
        {__LINE__, "Laetus", "12345678", {}, 1, "Laetus takes at most 7 characters, not 8."},
        {__LINE__, "Laetus", "0", {}, 1, "Laetus takes a number from 1 to 16777214, not 0."},
        // Blanks alone are no number of a pharmacode, nor one of zeros.
        {__LINE__, "Laetus", "   ", {}, 1, "There is no data to encode"},
        {__LINE__, "Laetus Standard", " ", {}, 1, "There is no data to encode"},
        {__LINE__, "SICK", "  ", {}, 1, "There is no data to encode"},
        {__LINE__, "Laetus", "12 ", {}, 0, ""},
        {__LINE__, "SICK", "A", {}, 1, "SICK takes digits only: \"A\" is not one."},
        {__LINE__, "SICK", "40000", {}, 1, "SICK takes a number from 1 to 32767, not 40000."},
        {__LINE__, "FIM", "AB", {}, 1, "FIM takes at most 1 character, not 2."},
        {__LINE__,
         "FIM",
         "\u00e9",
         {},
         1,
         "FIM takes one of the letters A, B, C or D: \"\u00e9\" is not one."},
        {__LINE__, "FIM", "E", {}, 1, "FIM takes one of the letters A, B, C or D: \"E\" is not one."},
        // The counts a fixed-length type takes, in one wording.
        {__LINE__,
         "UPC E 8 Digit",
         "123456789",
         {},
         1,
         "UPC E 8 Digit takes 7 digits, or 8 with the check digit, not 9."},
        {__LINE__,
         "EAN 13",
         "50123456789012",
         {},
         1,
         "EAN 13 takes 12 digits, or 13 with the check digit, not 14."},
        {__LINE__, "EAN 8", "123456789", {}, 1, "EAN 8 takes 7 digits, or 8 with the check digit, not 9."},
        {__LINE__, "ITF 14", "150123456789071", {}, 1, "ITF 14 takes at most 14 digits, not 15."},
        // At the length a type takes, with the check digit typed or not: made.
        {__LINE__, "EAN 13", "5012345678900", {}, 0, ""},
        {__LINE__, "ISBN-13", "9780143007234", {}, 0, ""},
        {__LINE__, "EAN 8", "96385074", {}, 0, ""},
        {__LINE__, "ITF 14", "15012345678907", {}, 0, ""},
        {__LINE__, "Laetus", "1234567", {}, 0, ""},  // a pharmacode has no check digit
        {__LINE__,
         "UPC A",
         "1234567890123",
         {},
         1,
         "UPC A takes 11 digits, or 12 with the check digit, not 13."},
        {__LINE__,
         "ISBN-13",
         "97812345678901",
         {},
         1,
         "ISBN-13 takes 12 digits, or 13 with the check digit, not 14."},
        {__LINE__,
         "ISMN",
         "97900000000001",
         {},
         1,
         "ISMN takes 12 digits, or 13 with the check digit, not 14."},
        {__LINE__,
         "SSCC 18 As GS1 128",
         "0061414112345678901",
         {},
         1,
         "SSCC 18 As GS1 128 takes 17 digits, or 18 with the check digit, not 19."},
        {__LINE__, "M&S Shoe", "12345678901", {}, 1, "M&S Shoe takes 10 digits, not 11."},
        {__LINE__,
         "MotherCare 13",
         "12345678901234",
         {},
         1,
         "MotherCare 13 takes 12 digits, or 13 with the check digit, not 14."},
        {__LINE__,
         "MotherCare 13",
         "12345678901\u00e9",
         {},
         1,
         "MotherCare 13 takes digits only: \"\u00e9\" is not one."},
        // The digit types drop blanks and hyphens, the GS1-128 forms built from digits too.
        {__LINE__, "SSCC 18 As GS1 128", "0 0614141 123456789", {}, 0, ""},
        {__LINE__, "SSCC 18 As GS1 128", "0-0614141-123456789", {}, 0, ""},
        {__LINE__, "GS1 14 As GS1 128", "1 0614141 00001", {}, 0, ""},
        {__LINE__, "SSCC 14", "1-0614141-00001", {}, 0, ""},
        // DataBar names a character beyond ASCII, never counts its bytes as digits.
        {__LINE__,
         "Databar 14",
         "107868\u00e9331794",
         {},
         1,
         "Databar 14 takes digits only: \"\u00e9\" is not one."},
        {__LINE__,
         "DataBar 14 Truncated",
         "107868\u2028331794",
         {},
         1,
         "DataBar 14 Truncated takes digits only: \"\\u{2028}\" (line separator) is not one."},
        {__LINE__,
         "DataBar 14 Stacked",
         "10786833179\u00e9",
         {},
         1,
         "DataBar 14 Stacked takes digits only: \"\u00e9\" is not one."},
        {__LINE__,
         "Databar 14 Stacked Omnidirectional",
         "1078683317\u00e94",
         {},
         1,
         "Databar 14 Stacked Omnidirectional takes digits only: \"\u00e9\" is not one."},
        {__LINE__,
         "DataBar Limited",
         "107868\u00e9331794",
         {},
         1,
         "DataBar Limited takes digits only: \"\u00e9\" is not one."},
        // DataBar Expanded data starts with its first AI.
        {__LINE__,
         "DataBar Expanded",
         "x(01)09501101020917",
         {},
         1,
         "DataBar Expanded data starts with an AI, such as (01): \"x\" stands before its first AI (01)."},
        {__LINE__,
         "DataBar Expanded",
         "x0109501101020917",
         {},
         1,
         "DataBar Expanded data starts with an AI, such as (01): \"x\" starts none."},
        {__LINE__, "DataBar Expanded", "(01)09501101020917", {}, 0, ""},
        // Code 128 names a character beyond ISO 8859-1 and its place; GS1 128 any beyond ASCII.
        {__LINE__,
         "Code 128",
         "A\u20ac",
         {},
         1,
         "Code 128 cannot encode the character \"\u20ac\" at place 2: it carries the characters of ISO "
         "8859-1 "
         "only."},
        {__LINE__,
         "GS1 128",
         "(10)A\u00e9",
         {},
         1,
         "GS1 128 cannot encode the character \"\u00e9\": GS1 element strings hold ASCII characters only."},
        // A GS1 element names the type it is typed in.
        {__LINE__, "GS1 128", "(17)0106", {}, 1, "The GS1 128 element (17)0106 takes 6 digits, not 4."},
        {__LINE__,
         "EAN 128",
         "(pnam)12",
         {},
         1,
         "The EAN 128 AI (pnam) is not one: an AI is 2 to 4 digits in brackets, such as (01)."},
        {__LINE__,
         "Next",
         std::string(300, '1'),
         {},
         1,
         "Next takes at most 254 digits of this data, not 300."},
        {__LINE__,
         "GS1 DataMatrix",
         "(10)A\u0086",
         {},
         1,
         "GS1 DataMatrix cannot encode the character \"\\u{0086}\" (control character): GS1 element strings "
         "hold "
         "ASCII characters only."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        const fs::path out = dir_ / ("row" + std::to_string(r.line));
        fs::create_directories(out);
        std::vector<std::string> args = {"make", "--reset", "--type", r.type,     "--data",
                                         r.data, "--save",  "eps",    "--folder", out.string()};
        args.insert(args.end(), r.more.begin(), r.more.end());
        const test::CliRun run = test::runLudmark(dir_, args);
        EXPECT_EQ(run.status, r.status);
        EXPECT_EQ(run.err, r.alert.empty() ? std::string() : "Alert: " + r.alert + "\n");
        EXPECT_EQ(run.out.empty(), r.status != 0);
    }
}

// One character rule for the data of every GS1 type, typed or made by an
// escape of the type's table: GS1's character set 82 (brackets mark AIs), no
// blank, no control character, nothing beyond ASCII, and the data starts
// with its first AI.  Each refusal is one line naming the type as chosen and
// the character as typed, or the escape and the character it makes.
TEST_F(RefusalMessages, EveryGs1TypeKeepsOneCharacterRule) {
    const std::string set82 =
        ": GS1 element strings hold the letters A to Z and a to z, the digits and ! \" % & ' * + , - . / : ; "
        "< "
        "= > ? _ only.";
    const std::string control = ": GS1 element strings hold no control characters.";
    const std::string ascii = ": GS1 element strings hold ASCII characters only.";
    const std::string gtin = "(01)09501101020917";
    struct Row {
        int line;
        std::string type, data;
        std::string alert;  // without "Alert: "; empty: made
    } rows[] = {
        // What each type took before a character of its own: refused alike now.
        {__LINE__, "GS1 128", gtin + "(10)AB#CD", "GS1 128 cannot encode the character \"#\"" + set82},
        {__LINE__, "DataBar Expanded", gtin + "(10)AB#CD",
         "DataBar Expanded cannot encode the character \"#\"" + set82},
        {__LINE__, "DataBar Expanded", gtin + "(10)#",
         "DataBar Expanded cannot encode the character \"#\"" + set82},
        {__LINE__, "GS1 DataMatrix", gtin + "(10)A#",
         "GS1 DataMatrix cannot encode the character \"#\"" + set82},
        {__LINE__, "DataBar Expanded", gtin + "(10)AB CD",
         "DataBar Expanded cannot encode the character \" \"" + set82},
        {__LINE__, "GS1 128", gtin + "(10)AB CD", "GS1 128 cannot encode the character \" \"" + set82},
        {__LINE__, "EAN 128", "(10)A$B", "EAN 128 cannot encode the character \"$\"" + set82},
        {__LINE__, "GS1 128", "(10)A~B", "GS1 128 cannot encode the character \"~\"" + set82},
        {__LINE__, "GS1 DataMatrix", "(10)A@B", "GS1 DataMatrix cannot encode the character \"@\"" + set82},
        {__LINE__, "CIPDatamaxtrix", "(10)A\\|B", "CIPDatamaxtrix cannot encode the character \"|\"" + set82},
        {__LINE__, "GS1 128", "(10)A\\xB", "GS1 128 cannot encode the character \"\\\"" + set82},
        // Control bytes typed and made by escapes, in each type's table.
        {__LINE__, "GS1 128", "(10)A\tB", "GS1 128 cannot encode the character \"\\x09\" (tab)" + control},
        {__LINE__, "GS1 128", "(10)A\\d009B",
         "GS1 128 cannot encode \"\\d009\", the character \"\\x09\" (tab)" + control},
        {__LINE__, "GS1 128", "(10)A\\d000B",
         "GS1 128 cannot encode \"\\d000\", the character \"\\x00\"" + control},
        {__LINE__, "GS1 128", "(10)A\\d029B",
         "GS1 128 cannot encode \"\\d029\", the character \"\\x1D\"" + control},
        {__LINE__, "GS1 128", "(10)A\\d127B",
         "GS1 128 cannot encode \"\\d127\", the character \"\\x7F\" (delete)" + control},
        {__LINE__, "GS1 128", "(10)A\\d265B",
         "GS1 128 cannot encode \"\\d265\", the character \"\\x09\" (tab)" + control},
        {__LINE__, "GS1 128", "(10)A\\nB",
         "GS1 128 cannot encode \"\\n\", the character \"\\x0A\" (line feed)" + control},
        {__LINE__, "GS1 DataMatrix", "(10)A\\BB",
         "GS1 DataMatrix cannot encode \"\\B\", the character \"\\x02\"" + control},
        {__LINE__, "GS1 DataMatrix", "(10)A\\@",
         "GS1 DataMatrix cannot encode \"\\@\", the character \"\\x00\"" + control},
        {__LINE__, "CIPDatamaxtrix", "(10)A\\d013",
         "CIPDatamaxtrix cannot encode \"\\d013\", the character \"\\x0D\" (carriage return)" + control},
        {__LINE__, "DataBar Expanded", "(10)A\\d009",
         "DataBar Expanded cannot encode the character \"\\\"" + set82},
        // Escapes that make other characters GS1 data does not hold.
        {__LINE__, "GS1 128", "(10)A\\d035", "GS1 128 cannot encode \"\\d035\", the character \"#\"" + set82},
        {__LINE__, "GS1 128", "(10)A\\d032", "GS1 128 cannot encode \"\\d032\", the character \" \"" + set82},
        {__LINE__, "GS1 128", "(10)A\\d200",
         "GS1 128 cannot encode \"\\d200\", the character \"\\xC8\"" + ascii},
        {__LINE__, "GS1 DataMatrix", "(10)A\\d300",
         "GS1 DataMatrix cannot encode \"\\d300\", the character \"\\xFF\"" + ascii},
        {__LINE__, "GS1 128", "(10)A\\2B",
         "GS1 128 cannot encode \"\\2\" (FNC2): GS1 element strings take no function character but FNC1."},
        // Nothing beyond ASCII, by the character as typed.
        {__LINE__, "GS1 DataMatrix", "(10)AB\U0001F600",
         "GS1 DataMatrix cannot encode the character \"\U0001F600\"" + ascii},
        {__LINE__, "CIPDatamaxtrix", "(10)AB\u00e9",
         "CIPDatamaxtrix cannot encode the character \"\u00e9\"" + ascii},
        {__LINE__, "GS1 DataMatrix", "(10)AB\ufeff",
         "GS1 DataMatrix cannot encode the character \"\\u{FEFF}\" (zero width no-break space)" + ascii},
        {__LINE__, "GS1 DataMatrix", "(10)AB\xff",
         "GS1 DataMatrix cannot encode the character \"\\xFF\"" + ascii},
        {__LINE__, "DataBar Expanded", "(10)\U0001F600ABCDEFGH",
         "DataBar Expanded cannot encode the character \"\U0001F600\"" + ascii},
        {__LINE__, "GS1 128", "(10)A\u200bB",
         "GS1 128 cannot encode the character \"\\u{200B}\" (zero width space)" + ascii},
        // The composite part of a DataBar symbol, named as such.
        {__LINE__, "Databar 14", "0501234567890|(10)A B",
         "Databar 14 cannot encode the character \" \" in its composite data (after the '|')" + set82},
        {__LINE__, "DataBar Expanded", gtin + "|(10)A#B",
         "DataBar Expanded cannot encode the character \"#\" in its composite data (after the '|')" + set82},
        // A QR Code whose data starts with FNC1 is GS1 data, its elements typed without brackets.
        {__LINE__, "QRCode", "\\10109501101020917\\110A#",
         "QRCode cannot encode the character \"#\"" + set82},
        {__LINE__, "QRCode", "\\110A\\2", "QRCode cannot encode \"\\2\", the character \"\\x81\"" + ascii},
        // Brackets after its FNC1 mark AIs, as in every GS1 type.
        {__LINE__, "QRCode", "\\10109501101020917\\110AB(x)",
         "QRCode data starts with an AI, such as (01): \"0109501101020917\\110AB\" stands before its first "
         "AI (x)."},
        {__LINE__, "QRCode", "A#\\1\\2", ""},  // no GS1 data: \1 and \2 are bytes 134 and 129
        // The data starts with its first AI in every GS1 type.
        {__LINE__, "GS1 128", "x" + gtin,
         "GS1 128 data starts with an AI, such as (01): \"x\" stands before its first AI (01)."},
        {__LINE__, "GS1 DataMatrix", "x" + gtin,
         "GS1 DataMatrix data starts with an AI, such as (01): \"x\" stands before its first AI (01)."},
        {__LINE__, "CIPDatamaxtrix", "x" + gtin,
         "CIPDatamaxtrix data starts with an AI, such as (01): \"x\" stands before its first AI (01)."},
        {__LINE__, "Databar 14", "0501234567890|x(10)AB",
         "Databar 14 composite data starts with an AI, such as (01): \"x\" stands before its first AI (10)."},
        // The component/part identifier takes GS1's set 39, '#' too, where the symbol carries it.
        {__LINE__, "GS1 128", "(8010)AB#12-/X", ""},
        {__LINE__, "GS1 DataMatrix", "(8010)AB#12", ""},
        {__LINE__, "GS1 128", "(8010)ab",
         "GS1 128 cannot encode the character \"a\": the element (8010) holds the "
         "digits, the letters A to Z and # - / only."},
        {__LINE__, "DataBar Expanded", "(8010)AB#1",
         "DataBar Expanded cannot encode the character \"#\": a DataBar symbol carries no \"#\" (the element "
         "(8010) takes it in the other GS1 symbols)."},
        // A composite part of blanks names the blank; an empty one is none.
        {__LINE__, "Databar 14", "0501234567890|  ",
         "Databar 14 cannot encode the character \" \" in its composite data (after the '|')" + set82},
        {__LINE__, "Databar 14", "0501234567890|", ""},
        // Blanks alone are no data; what keeps to the rule is made, an FNC1 escape in front too.
        {__LINE__, "GS1 DataMatrix", "  ", "There is no data to encode"},
        {__LINE__, "GS1 128", "\\1" + gtin + "(10)AB-12", ""},
        {__LINE__, "GS1 128", gtin + "(10)!\"%&'*+,-./:;<=>?_az", ""},
        {__LINE__, "GS1 DataMatrix", gtin + "(10)AB\\d065", ""},
        {__LINE__, "DataBar Expanded", gtin + "(10)AB-12", ""},
        {__LINE__, "CIPDatamaxtrix", gtin + "(10)AB", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        const fs::path out = dir_ / ("gs1-" + std::to_string(r.line));
        fs::create_directories(out);
        const test::CliRun run = test::runLudmark(dir_, {"make", "--reset", "--type", r.type, "--data",
                                                         r.data, "--save", "eps", "--folder", out.string()});
        EXPECT_EQ(run.status, r.alert.empty() ? 0 : 1);
        EXPECT_EQ(run.err, r.alert.empty() ? std::string() : "Alert: " + r.alert + "\n");
        EXPECT_EQ(run.out.empty(), !r.alert.empty());
    }
}

// Data longer than the symbol holds is refused with the count typed and how
// many of its characters, from the first, the symbol holds; that count is
// exact: the data cut there builds, one character more is refused again.
// The room is the data's (characters, check characters and code-set
// changes differ in width), so the count is of this data.
TEST_F(RefusalMessages, TooLongDataIsToldWithHowMuchOfItFits) {
    const auto repeat = [](const std::string& unit, std::size_t n) {
        std::string out;
        for (std::size_t k = 0; k < n; ++k) out += unit;
        return out;
    };
    struct Row {
        int line;
        std::string type;
        std::string unit;  // one character of the data, repeated (an escape counts as one)
        std::size_t typed;
        std::size_t fits;
        std::string what;       // "digits", "characters" ...
        std::string oneMore{};  // the refusal one character more gets, when not the same words
        // The longest rows are wider than a page at 100 % (that refusal names
        // a size of its own, below): they are told at 20 %.
        std::string size = "20";
    } rows[] = {
        {__LINE__, "Code 39", "A", 2000, 1020, "characters"},
        {__LINE__, "Code 39 Full Ascii", "a", 2000, 510, "characters"},
        {__LINE__, "Code 39 Full Ascii", "A", 2000, 1020, "characters"},
        {__LINE__, "Code 93", "A", 2000, 1455, "characters"},
        {__LINE__, "Code 93", "1", 2000, 1697, "characters"},
        {__LINE__, "Code 11", "1", 2000, 1706, "characters"},
        {__LINE__, "2 OF 5 A", "1", 2000, 1022, "digits"},
        {__LINE__, "MSI", "1", 2000, 1278, "digits"},
        {__LINE__, "PLESSEY", "1", 2000, 1275, "characters"},
        {__LINE__, "Code 128", "A", 300, 253, "characters"},
        {__LINE__, "Code 128", "\\d065", 300, 253, "characters"},
        // GS1-128 holds 48 data characters, which its own refusal counts.
        // Nines are a valid element string at every count from two: (99)
        // and up to 90 characters, again and again.
        {__LINE__, "GS1 128", "9", 300, 48, "characters",
         "GS1 128 holds at most 48 data characters (the AIs, their data and the FNC1 between elements), not "
         "49."},
    };
    const fs::path out = dir_ / "long";
    fs::create_directories(out);
    const auto make = [&](const Row& r, const std::string& data) {
        return test::runLudmark(dir_, {"make", "--reset", "--type", r.type, "--data", data, "--size", r.size,
                                       "--save", "eps", "--folder", out.string()});
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        const std::string said = " takes at most " + std::to_string(r.fits) + " " + r.what + " of this data" +
                                 (r.type == "Code 128" ? " with its code-set changes" : "") + ", not ";
        const test::CliRun refused = make(r, repeat(r.unit, r.typed));
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(refused.err, "Alert: " + r.type + said + std::to_string(r.typed) + ".\n");
        const test::CliRun built = make(r, repeat(r.unit, r.fits));
        EXPECT_EQ(built.status, 0) << built.err;
        const test::CliRun oneMore = make(r, repeat(r.unit, r.fits + 1));
        EXPECT_EQ(oneMore.status, 1);
        EXPECT_EQ(
            oneMore.err,
            "Alert: " + (r.oneMore.empty() ? r.type + said + std::to_string(r.fits + 1) + "." : r.oneMore) +
                "\n");
    }
    // At 100 % the row that holds 636 characters is refused by the page,
    // naming the size that holds it (under 100 % the wide bars are narrower).
    const Row code39{__LINE__, "Code 39", "A", 636, 636, "characters", {}, "100"};
    const test::CliRun wide = make(code39, repeat("A", 636));
    EXPECT_EQ(wide.status, 1);
    EXPECT_NE(wide.err.find("Lower the size to at most 60 %"), std::string::npos) << wide.err;
    Row at60 = code39;
    at60.size = "60";
    EXPECT_EQ(make(at60, repeat("A", 636)).status, 0);
}

// Every count a refusal of data too long names is one the symbol holds at
// the size and height asked: the data cut there (each escape one character)
// builds and is written, and one character more is refused.  Where the page
// or the bars' room ends the count before the symbol does, the refusal says
// at what size.
TEST_F(RefusalMessages, ACountNamedBuildsAtTheSizeAsked) {
    std::string elements;  // GS1 DataMatrix: twenty elements of 90 letters, 1880 characters
    for (int k = 0; k < 20; ++k) elements += "(9" + std::to_string(k % 8 + 1) + ")" + std::string(90, 'a');
    const std::string composite = "0501234567890|(21)" + std::string(20, 'A') + "(91)" +
                                  std::string(90, 'A') + "(92)" + std::string(90, 'A');
    const std::string expanded = "(01)09501101020917(10)" + std::string(20, 'A') + "(21)" +
                                 std::string(20, 'B') + "(22)" + std::string(20, 'C');
    struct Row {
        int line;
        std::string type;
        std::vector<std::string> characters;  // the data typed, a character (or escape) each
        std::vector<std::string> more;        // further arguments
        std::size_t count;
        std::string said;  // the words between the count and ", not N."
    };
    const auto each = [](const std::string& text) {  // an ASCII text, a character each
        std::vector<std::string> out;
        for (char c : text) out.emplace_back(1, c);
        return out;
    };
    const auto units = [](const std::string& unit, std::size_t n) {
        return std::vector<std::string>(n, unit);
    };
    std::string mixed;  // lower and upper case and digits, 2040 characters
    for (int k = 0; k < 680; ++k) mixed += "aA1";
    const Row rows[] = {
        // The buffer once had no room for the check digit: "ITF takes digits only.".
        {__LINE__, "ITF", units("1", 2047), {}, 619, " digits of this data at 100 %"},
        {__LINE__, "ITF-UCC", units("1", 2045), {"--size", "20"}, 2039, " digits of this data"},
        {__LINE__, "ITF Industrial", units("1", 2047), {"--size", "20"}, 2039, " digits of this data"},
        // The bar row once named the count, which the page refused at 100 %.
        {__LINE__, "Code 39", units("A", 700), {}, 309, " characters of this data at 100 %"},
        {__LINE__, "Code 93", units("A", 2000), {}, 1122, " characters of this data at 100 %"},
        {__LINE__, "MSI", units("1", 2000), {}, 712, " digits of this data at 100 %"},
        {__LINE__, "PLESSEY", units("1", 2000), {}, 709, " characters of this data at 100 %"},
        {__LINE__, "2 OF 5 A", units("1", 2000), {}, 767, " digits of this data at 100 %"},
        {__LINE__, "Code 39 Full Ascii", units("a", 700), {}, 154, " characters of this data at 100 %"},
        {__LINE__, "LOGMARS", units("A", 700), {}, 308, " characters of this data at 100 %"},
        {__LINE__, "HIBC39", units("1", 400), {"--size", "300"}, 100, " characters of this data at 300 %"},
        // An escape is one character, of the data and of the symbol's 254.
        {__LINE__,
         "Code 128",
         units("\\|", 300),
         {},
         253,
         " characters of this data with its code-set changes"},
        {__LINE__,
         "Code 128 NC",
         units("\\|", 300),
         {},
         253,
         " characters of this data with its code-set changes"},
        // The two-dimensional types: how much of the data, not codewords or bits.
        {__LINE__, "DataMatrix", each(mixed), {}, 1558, " characters of this data"},
        {__LINE__,
         "QRCode",
         units("a", 2000),
         {"--addon", "H"},
         1273,
         " characters of this data at error correction level H"},
        {__LINE__, "Aztec", each(mixed), {}, 1158, " characters of this data"},
        {__LINE__, "Code One", each(mixed), {}, 1480, " characters of this data"},
        {__LINE__, "GS1 DataMatrix", each(elements), {}, 1592, " characters of this data"},
        // GS1 and composite data: the characters typed, brackets and the linear part among them; a
        // composite part whose rows the height does not hold at the size asked is counted so too.
        {__LINE__, "DataBar Expanded", each(expanded), {}, 55, " characters of this data"},
        {__LINE__,
         "Databar 14",
         each(composite),
         {},
         100,
         " characters of this data at 100 % and the height set"},
        {__LINE__, "Databar 14", each(composite), {"--height", "60"}, 216, " characters of this data"},
    };
    const fs::path out = dir_ / "counts";
    const auto make = [&](const Row& r, const std::vector<std::string>& chars, std::size_t n) {
        fs::remove_all(out);
        fs::create_directories(out);
        std::string data;
        for (std::size_t k = 0; k < n; ++k) data += chars[k];
        std::vector<std::string> args{"make", "--reset", "--type", r.type, "--data", data};
        args.insert(args.end(), r.more.begin(), r.more.end());
        for (const char* a : {"--save", "eps", "--folder"}) args.emplace_back(a);
        args.push_back(out.string());
        return test::runLudmark(dir_, args);
    };
    const auto written = [&] {
        return fs::exists(out) && fs::directory_iterator(out) != fs::directory_iterator();
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        const std::size_t typed = r.characters.size();
        const test::CliRun refused = make(r, r.characters, typed);
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(refused.err, "Alert: " + r.type + " takes at most " + std::to_string(r.count) + r.said +
                                   ", not " + std::to_string(typed) + ".\n");
        EXPECT_FALSE(written());
        const test::CliRun taken = make(r, r.characters, r.count);
        EXPECT_EQ(taken.status, 0) << taken.err;
        EXPECT_TRUE(written());
        const test::CliRun oneMore = make(r, r.characters, r.count + 1);
        EXPECT_EQ(oneMore.status, 1);
        EXPECT_FALSE(written());
    }
}

// Where no part of the data builds at the size asked (the bars have no
// height there, whatever the data), a refusal of data too long names the
// count that builds at the largest size that draws any of it, and that
// size; where the page alone is too wide for data the symbol holds, the
// refusal names the count that builds at the size asked beside the size
// that holds it all.  Each count named is written at its size, and one
// character more (two where the type takes an even count) is refused.
TEST_F(RefusalMessages, ACountNamedBuildsAtTheSizeItNames) {
    struct Row {
        int line;
        std::string type, unit;
        std::size_t typed;
        std::string size;
        std::size_t count;
        std::string countSize;  // where the count builds
        std::string alert;
        std::size_t step = 1;  // the next count the type takes
    };
    // The page refusal: its extent, the size that holds all the data, and how much of it builds at the size
    // asked.
    const auto tooWide = [](const std::string& type, const std::string& size, const std::string& page,
                            const std::string& lower, const std::string& count) {
        return "The " + type + " symbol is too wide: at " + size + " % its page is " + page +
               ", and a page is at most 14400 points (5.08 m). Lower the size to at most " + lower +
               " % or shorten the data to at most " + count + ".";
    };
    const Row rows[] = {
        {__LINE__, "Code 39", "A", 700, "400", 92, "327",
         "Code 39 takes at most 92 characters of this data at 327 %, not 700 (at 400 % none of it builds)."},
        {__LINE__, "Code 128", "a", 300, "400", 198, "344",
         "Code 128 takes at most 198 characters of this data with its code-set changes at 344 %, not 300 (at "
         "400 % none of it builds)."},
        {__LINE__, "Next", "1", 300, "400", 185, "327",
         "Next takes at most 185 digits of this data at 327 %, not 300 (at 400 % none of it builds)."},
        {__LINE__, "ITF NC 3.0", "1", 2000, "400", 166, "327",
         "ITF NC 3.0 takes at most 166 digits of this data at 327 %, not 2000 (at 400 % none of it builds).",
         2},
        {__LINE__, "Code 93", "A", 2000, "1000", 165, "659",
         "Code 93 takes at most 165 characters of this data at 659 %, not 2000 (at 1000 % none of it "
         "builds)."},
        {__LINE__, "Code 93", "A", 700, "200", 558, "200",
         tooWide("Code 93", "200", "18013 points (6.36 m)", "159", "558 characters")},
        {__LINE__, "ITF", "1", 699, "100", 619, "100",
         tooWide("ITF", "100", "16217 points (5.73 m)", "88", "619 digits"), 2},
        {__LINE__, "Code 39", "A", 400, "100", 309, "100",
         tooWide("Code 39", "100", "18574 points (6.56 m)", "85", "309 characters")},
        {__LINE__, "Royal Mail", "A", 700, "100", 498, "100",
         tooWide("Royal Mail", "100", "20217 points (7.14 m)", "71", "498 characters")},
        {__LINE__, "MSI", "1", 700, "200", 355, "200",
         tooWide("MSI", "200", "28298 points (9.99 m)", "101", "355 digits")},
    };
    const fs::path out = dir_ / "sized";
    const auto make = [&](const Row& r, std::size_t n, const std::string& size) {
        fs::remove_all(out);
        fs::create_directories(out);
        std::string data;
        for (std::size_t k = 0; k < n; ++k) data += r.unit;
        return test::runLudmark(dir_, {"make", "--reset", "--type", r.type, "--data", data, "--size", size,
                                       "--save", "eps", "--folder", out.string()});
    };
    const auto written = [&] {
        return fs::exists(out) && fs::directory_iterator(out) != fs::directory_iterator();
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        const test::CliRun refused = make(r, r.typed, r.size);
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(refused.err, "Alert: " + r.alert + "\n");
        EXPECT_FALSE(written());
        const test::CliRun taken = make(r, r.count, r.countSize);
        EXPECT_EQ(taken.status, 0) << taken.err;
        EXPECT_TRUE(written());
        const test::CliRun more = make(r, r.count + r.step, r.countSize);
        EXPECT_EQ(more.status, 1) << r.count + r.step;
        EXPECT_FALSE(written());
    }
}

}  // namespace
}  // namespace ludmark
