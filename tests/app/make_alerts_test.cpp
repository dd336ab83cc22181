// What `ludmark make` says when it refuses an argument, run as a program: one
// "Alert:" line naming the option as the user typed it (a key by its flag),
// and the exit status.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/barcode_image.h"
#include "tests/support/cli_run.h"
#include "tests/support/files.h"
#include "tests/support/raster_scan.h"

namespace ludmark {
namespace {

namespace fs = std::filesystem;

class MakeAlerts : public ::testing::Test {
   protected:
    void SetUp() override {
        std::string templ = (fs::temp_directory_path() / "ludmark-alerts-XXXXXX").string();
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        dir_ = templ;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
};

TEST_F(MakeAlerts, EachRefusalNamesWhatWasTyped) {
    const std::string tooLong(2048, '1'), longest(2047, '1');
    const auto overrides = [](int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += "\u202e";
        return s;
    };
    const auto escapedOverrides = [](int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += "\\u{202E}";
        return s;
    };
    struct Row {
        int line;
        std::vector<std::string> args;  // before those of an EAN 13 code
        int status;
        std::string err;  // the whole of stderr
    } rows[] = {
        // Data past 2047 bytes, by the option, its limit, the type and the count.
        {__LINE__,
         {"--data", tooLong},
         1,
         "Alert: --data takes at most 2047 bytes of EAN 13 data, not 2048\n"},
        {__LINE__,
         {"pnam=" + tooLong},
         1,
         "Alert: --data takes at most 2047 bytes of EAN 13 data, not 2048\n"},
        {__LINE__,
         {"--type", "QRCode", "--data", tooLong + "123"},
         1,
         "Alert: --data takes at most 2047 bytes of QRCode data, not 2051\n"},
        // The header line above the code: 39 bytes, named by its option.
        {__LINE__, {"--header", std::string(40, 'H')}, 1, "Alert: --header takes at most 39 bytes, not 40\n"},
        {__LINE__, {"--header", std::string(39, 'H')}, 0, ""},
        // Any other value past 2047 bytes, by the flag that gave it and the key it sets.
        {__LINE__,
         {"--prop", "COLR=" + tooLong},
         1,
         "Alert: The value of --colour (COLR) is longer than 2047 bytes\n"},
        {__LINE__,
         {"--color", tooLong},
         1,
         "Alert: The value of --colour (COLR) is longer than 2047 bytes\n"},
        {__LINE__,
         {"--options", tooLong},
         1,
         "Alert: The value of --options (bOpt) is longer than 2047 bytes\n"},
        {__LINE__,
         {"--folder", tooLong},
         1,
         "Alert: The value of --folder (bTat) is longer than 2047 bytes\n"},
        {__LINE__, {"--size", tooLong}, 1, "Alert: The value of --size (Psiz) is longer than 2047 bytes\n"},
        {__LINE__, {"PBTK=" + tooLong}, 1, "Alert: The value of --type (PBTK) is longer than 2047 bytes\n"},
        {__LINE__, {"abcd=" + tooLong}, 1, "Alert: The value of 'abcd' is longer than 2047 bytes\n"},
        {__LINE__, {"abcd=" + longest}, 0, ""},  // a key the event ignores, within the bound
        // An empty item of the option list is named as empty.
        {__LINE__,
         {"--options", ",,,"},
         1,
         "Alert: --options has an empty item in \",,,\"; leave out the extra comma.\n"},
        {__LINE__,
         {"--options", "box,,thinBox"},
         1,
         "Alert: --options has an empty item in \"box,,thinBox\"; leave out the extra comma.\n"},
        {__LINE__,
         {"--options", ",noHumans"},
         1,
         "Alert: --options has an empty item in \",noHumans\"; leave out the extra comma.\n"},
        {__LINE__, {"--options", "box,"}, 0, ""},
        // An item given twice must say the same both times.
        {__LINE__,
         {"--options", "ExMarg=1,ExMarg=2"},
         1,
         "Alert: --options gives ExMarg twice, as \"ExMarg=1\" and \"ExMarg=2\"; give it once.\n"},
        {__LINE__,
         {"--options", "FSize=9,box,FSize=12"},
         1,
         "Alert: --options gives FSize twice, as \"FSize=9\" and \"FSize=12\"; give it once.\n"},
        {__LINE__,
         {"--options", "Font=Courier,Font=Cour\tier"},
         1,
         "Alert: --options gives Font twice, as \"Font=Courier\" and \"Font=Cour\\x09ier\"; give it once.\n"},
        {__LINE__, {"--options", "ExMarg=1,ExMarg=1,box,box"}, 0, ""},
        // A long value is quoted cut where a character ends: stderr stays UTF-8.
        {__LINE__,
         {"--options", "Font=" + overrides(500)},
         1,
         "Alert: The option \"Font=" + escapedOverrides(11) + "...\" is longer than 254 bytes\n"},
        {__LINE__,
         {"--options", "Fnt=" + overrides(20)},
         1,
         "Alert: Unknown option \"Fnt=" + escapedOverrides(12) +
             "...\" (--options takes box, thinBox, noHumans, HGauges, parallels, thinParallels, flushBars, "
             "LineAboveHumans, EndBars, Trans, LightInd, noMargins, StripCodeType, StripFileType, CutMarks, "
             "OneLine, def, ExMarg=N, Inset=N, Font=NAME, FSize=N, Fold=PATH, Line=W, Baseline=D)\n"},
        {__LINE__,
         {"--type", "\xF0\x9F\x98\x80\xF0\x9F\x98"},
         1,
         "Alert: Unknown code type \"\xF0\x9F\x98\x80\\xF0\\x9F\\x98\" for --type. The names are listed in "
         "README.md under \"Code-type names and export words\"\n"},
        // Numbers are decimal: octal and hexadecimal forms are no numbers.
        {__LINE__, {"--options", "ExMarg=010,Inset=012,FSize=011"}, 0, ""},
        {__LINE__,
         {"--options", "ExMarg=0x10"},
         1,
         "Alert: --options ExMarg must be a whole number from 0 to 50 (points), not \"0x10\"\n"},
        {__LINE__,
         {"--options", "box,Inset=0x10"},
         1,
         "Alert: --options Inset must be a whole number from 0 to 50 (points), not \"0x10\"\n"},
        {__LINE__,
         {"--options", "FSize=0x10"},
         1,
         "Alert: --options FSize must be a whole number from 0 to 999 (points; 0 sizes the text from the "
         "magnification), not \"0x10\"\n"},
        {__LINE__,
         {"--options", "Line=0x10"},
         1,
         "Alert: --options Line must be a number from 0 to 100 (points), not \"0x10\"\n"},
        {__LINE__,
         {"--bwr", "0x10"},
         1,
         "Alert: --bwr (bBwr) must be a whole number from -999 to 999 (micrometres), not \"0x10\"\n"},
        {__LINE__,
         {"--import", "commas,in.csv,0,1,1,0,0x10"},
         1,
         "Alert: --import COUNT must be a whole number from 1 to 999999999 (records), not \"0x10\"\n"},
        {__LINE__, {"--options", "Line=2,Line=2.00"}, 0, ""},
        // One form for every number, whole or not: no exponent, '+', blank, "inf" or "nan".
        {__LINE__,
         {"--size", "1e2"},
         1,
         "Alert: --size (Psiz) must be a number from 10 to 1000 (magnification in percent), not \"1e2\"\n"},
        {__LINE__,
         {"--size", "+100"},
         1,
         "Alert: --size (Psiz) must be a number from 10 to 1000 (magnification in percent), not \"+100\"\n"},
        {__LINE__,
         {"--size", "100 "},
         1,
         "Alert: --size (Psiz) must be a number from 10 to 1000 (magnification in percent), not \"100 \"\n"},
        {__LINE__,
         {"--height", "2E1"},
         1,
         "Alert: --height (bHEI) must be a number from 0.01 to 200 (millimetres; negative for the bars "
         "alone), not \"2E1\"\n"},
        {__LINE__,
         {"--height", "-inf"},
         1,
         "Alert: --height (bHEI) must be a number from 0.01 to 200 (millimetres; negative for the bars "
         "alone), not \"-inf\"\n"},
        {__LINE__,
         {"--bwr", "1e1"},
         1,
         "Alert: --bwr (bBwr) must be a whole number from -999 to 999 (micrometres), not \"1e1\"\n"},
        {__LINE__,
         {"--options", "Line=1e1"},
         1,
         "Alert: --options Line must be a number from 0 to 100 (points), not \"1e1\"\n"},
        {__LINE__,
         {"--options", "Baseline=nan"},
         1,
         "Alert: --options Baseline must be a number from -100 to 100 (points), not \"nan\"\n"},
        {__LINE__,
         {"--options", "ExMarg=1e1"},
         1,
         "Alert: --options ExMarg must be a whole number from 0 to 50 (points), not \"1e1\"\n"},
        {__LINE__,
         {"--options", "Inset=+5"},
         1,
         "Alert: --options Inset must be a whole number from 0 to 50 (points), not \"+5\"\n"},
        {__LINE__,
         {"--options", "FSize= 9"},
         1,
         "Alert: --options FSize must be a whole number from 0 to 999 (points; 0 sizes the text from the "
         "magnification), not \" 9\"\n"},
        {__LINE__,
         {"--colour", "0 0 0 1e2"},
         1,
         "Alert: --colour (COLR) percentages must be a whole number from 0 to 100 (percent), not \"0 0 0 "
         "1e2\"; up to four: cyan, magenta, yellow, black\n"},
        {__LINE__,
         {"--import", "commas,in.csv,0,1,1e0,0,1"},
         1,
         "Alert: --import STARTLINE must be a whole number from 0 to 999999999 (line number), not \"1e0\"\n"},
        {__LINE__,
         {"--size", "100.5", "--height", "-20.", "--bwr", "-5", "--options", "Line=.5,Baseline=-1.25"},
         0,
         ""},
        {__LINE__,
         {"--options", "Fold=out,Fold=out"},
         1,
         "Alert: --options names the export folder twice (Fold=out, Fold=out); give one Fold=PATH\n"},
    };
    fs::create_directories(dir_ / "out");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        // The row's own value comes first: the first of a key wins.
        std::vector<std::string> args{"make", "--reset"};
        args.insert(args.end(), r.args.begin(), r.args.end());
        args.insert(args.end(), {"--type", "EAN 13", "--data", "501234567890", "--save", "eps"});
        const bool fold = std::any_of(r.args.begin(), r.args.end(), [](const std::string& a) {
            return a.find("Fold=") != std::string::npos;
        });
        if (!fold) args.insert(args.end(), {"--folder", "out"});
        const test::CliRun run = test::runLudmark(dir_, args);
        EXPECT_EQ(run.status, r.status) << run.err;
        EXPECT_EQ(run.err, r.err);
        EXPECT_EQ(run.out.empty(), r.status != 0) << run.out;
    }
}

// A refusal of the data names what was typed and the type as chosen: the
// first character the type cannot carry (a line end after the digits is no
// check digit), the type by the name given to --type with the count it
// takes, a UPC-E number as typed beside the UPC-A number it stands for, and
// the invisible characters that would break or turn the line as \u{...}.
TEST_F(MakeAlerts, DataRefusalsNameWhatWasTypedAndTheTypeChosen) {
    const std::string upcERules =
        " cannot be zero-suppressed: the manufacturer number must end in 000, 100 or 200 with the "
        "item number starting 00, in 00 with 000, or in 0 with 0000, or the item number must be 00005 to "
        "00009.";
    const std::string aiForm = ": an AI is 2 to 4 digits in brackets, such as (01).";
    struct Row {
        int line;
        std::string type, data;
        std::string alert;  // the whole of stderr, without "Alert: " and the line end
    } rows[] = {
        // A line end read as a check digit.
        {__LINE__, "EAN 13", "501234567890\r",
         "EAN 13 takes digits only: \"\\x0D\" (carriage return) is not one."},
        {__LINE__, "EAN 13", "501234567890\n", "EAN 13 takes digits only: \"\\x0A\" (line feed) is not one."},
        {__LINE__, "ISBN-13", "978030640615\r",
         "ISBN-13 takes digits only: \"\\x0D\" (carriage return) is not one."},
        {__LINE__, "ISMN", "979034560768\n", "ISMN takes digits only: \"\\x0A\" (line feed) is not one."},
        // A character among the digits named, not counted.
        {__LINE__, "EAN 13", "\x1b]0;x\a501234567890",
         "EAN 13 takes digits only: \"\\x1B\" (escape) is not one."},
        {__LINE__, "EAN 13",
         "5012\xff"
         "34567890",
         "EAN 13 takes digits only: \"\\xFF\" is not one."},
        {__LINE__, "UPC A", "0123456789\t5", "UPC A takes digits only: \"\\x09\" (tab) is not one."},
        {__LINE__, "UPC E 8 Digit", "0A12345", "UPC E 8 Digit takes digits only: \"A\" is not one."},
        {__LINE__, "Small EAN", "1A", "Small EAN takes digits only: \"A\" is not one."},
        {__LINE__, "Small EAN", "\xc3(", "Small EAN takes digits only: \"\\xC3\" is not one."},
        {__LINE__, "ISBN -OCRB", "12345678A", "ISBN -OCRB takes digits only: \"A\" is not one."},
        // The type as chosen, and the count it takes.
        {__LINE__, "WH Smith 6 digit", "1234567",
         "WH Smith 6 digit takes 5 digits, or 6 with the check digit, not 7."},
        {__LINE__, "UPC A", "012345678901234", "UPC A takes 11 digits, or 12 with the check digit, not 15."},
        {__LINE__, "Accessorize", "x", "Accessorize takes digits only: \"x\" is not one."},
        {__LINE__, "Accessorize", "\\||", "Accessorize takes digits only: \"|\" is not one."},
        {__LINE__, "UPC E 8 Digit", "01234567",
         "The check digit of the UPC E 8 Digit code 01234567 is wrong: it should be 5."},
        // The number system of the eight-digit UPC-E form once became 0.
        {__LINE__, "UPC E 8 Digit", "2123456",
         "Not a valid UPC-e: its number system (the first digit) is 2, and only numbers of number system 0 "
         "or 1 "
         "have a UPC-E form."},
        // UPC-E: what was typed, and the UPC-A number it stands for; ten digits
        // typed still leave the whole message in one alert.
        {__LINE__, "UPC E", "12345", "Not a valid UPC-e: 12345 (UPC-A 0 00000 12345)" + upcERules},
        {__LINE__, "UPC E", "01234567890", "Not a valid UPC-e: 0 12345 67890" + upcERules},
        {__LINE__, "UPC E", "1234567890", "Not a valid UPC-e: 1234567890 (UPC-A 0 12345 67890)" + upcERules},
        // GS1 element strings: brackets, AIs and characters the symbol cannot carry as typed.
        {__LINE__, "GS1 128", "()", "GS1 128 data has an empty AI \"()\"" + aiForm},
        {__LINE__, "EAN 128", "(", "EAN 128 data has a \"(\" that no \")\" closes" + aiForm},
        {__LINE__, "GS1 128", "(10)A)B",
         "GS1 128 data has a \")\" that closes no AI: the brackets of an element string mark its AIs, never "
         "data."},
        {__LINE__, "GS1 128", "(pnam)12", "The GS1 128 AI (pnam) is not one" + aiForm},
        {__LINE__, "DataBar Expanded", "(ab)12", "The DataBar Expanded AI (ab) is not one" + aiForm},
        {__LINE__, "GS1 DataMatrix", "(pnam)12", "The GS1 DataMatrix AI (pnam) is not one" + aiForm},
        {__LINE__, "GS1 128", "(10)AB(21)",
         "The GS1 128 element (21) has no data: an AI is followed by its data."},
        {__LINE__, "GS1 128", "\x1b",
         "GS1 128 cannot encode the character \"\\x1B\" (escape): GS1 element strings hold no control "
         "characters."},
        {__LINE__, "GS1 128", "\r",
         "GS1 128 cannot encode the character \"\\x0D\" (carriage return): GS1 element strings hold no "
         "control characters."},
        {__LINE__, "GS1 128", "(3922)9652847(8200)https://ex.org/hhcj5dicae6763h(400)Uw5D.gY*9f=Nw/&",
         "GS1 128 holds at most 48 data characters (the AIs, their data and the FNC1 between elements), not "
         "65."},
        // Line and paragraph separators and bidirectional controls as escapes.
        {__LINE__, "EAN 13", "50\u202e1234567890",
         "EAN 13 takes digits only: \"\\u{202E}\" (right-to-left override) is not one."},
        {__LINE__, "EAN 13", "50\u20281234567890",
         "EAN 13 takes digits only: \"\\u{2028}\" (line separator) is not one."},
        {__LINE__, "Code 128", "A\u2029B",
         "Code 128 cannot encode the character \"\\u{2029}\" (paragraph separator) at place 2: it carries "
         "the characters of ISO 8859-1 only."},
        // The noncharacters alike, which no font draws; the replacement character is one to show.
        {__LINE__, "EAN 13", "\ufffe501234567890",
         "EAN 13 takes digits only: \"\\u{FFFE}\" (noncharacter) is not one."},
        {__LINE__, "Code 128", "A\U0010ffffB",
         "Code 128 cannot encode the character \"\\u{10FFFF}\" (noncharacter) at place 2: it carries the "
         "characters of ISO 8859-1 only."},
        {__LINE__, "GS1 128", "(10)A\ufdd0",
         "GS1 128 cannot encode the character \"\\u{FDD0}\" (noncharacter): GS1 element strings hold ASCII "
         "characters only."},
        {__LINE__, "ITF 14", "1234\U0001ffff",
         "ITF 14 takes digits only: \"\\u{1FFFF}\" (noncharacter) is not one."},
        {__LINE__, "EAN 13", "50\ufffd1234567890", "EAN 13 takes digits only: \"\ufffd\" is not one."},
    };
    fs::create_directories(dir_ / "out");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        const test::CliRun run = test::runLudmark(dir_, {"make", "--reset", "--type", r.type, "--data",
                                                         r.data, "--save", "eps", "--folder", "out"});
        EXPECT_EQ(run.status, 1) << run.out;
        EXPECT_EQ(run.err, "Alert: " + r.alert + "\n");
        EXPECT_TRUE(fs::is_empty(dir_ / "out"));
    }
}

// The invisible characters that turn a line around stay out of the file name
// as control bytes do; the symbol keeps them.
TEST_F(MakeAlerts, FileNamesLeaveOutLineSeparatorsAndDirectionControls) {
    fs::create_directories(dir_ / "out");
    const test::CliRun run = test::runLudmark(dir_, {"make", "--reset", "--type", "DataMatrix", "--data",
                                                     "\u202e123\u2028\x01"
                                                     "4",
                                                     "--save", "eps", "--folder", "out"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_ / "out"))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"DataMatrix-1234.EPS"});
    const test::CliRun plain = test::runLudmark(dir_, {"make", "--reset", "--type", "Code 128", "--data",
                                                       "A\u200fB", "--save", "eps", "--folder", "out"});
    EXPECT_EQ(plain.status, 1);  // beyond ISO 8859-1: refused, named as an escape
    EXPECT_EQ(plain.err,
              "Alert: Code 128 cannot encode the character \"\\u{200F}\" (right-to-left mark) at place 2: it "
              "carries the characters of ISO 8859-1 only.\n");
}

// A Data Matrix size too small for the data is given up with one warning an
// export, whatever its kind and whether the code is one of a run: the writer
// that builds the code again for its file tells it no second time.  The
// symbol written is the one the data needs, and reads back as typed.
TEST_F(MakeAlerts, ADataMatrixSizeGivenUpIsToldOnceAnExport) {
    const std::string data = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const std::string warning =
        "Code format too small resizing: the size asked for cannot hold the data, so the smallest that can "
        "is "
        "used.";
    std::ofstream(dir_ / "records.csv") << data << "\n" << data << "\n";
    struct Row {
        int line;
        std::vector<std::string> args;
        std::string err;  // the whole of stderr
    } rows[] = {
        {__LINE__, {"--data", data + "|10X10", "--save", "eps"}, "Alert: " + warning + "\n"},
        {__LINE__, {"--data", data + "|10X10", "--save", "pdf"}, "Alert: " + warning + "\n"},
        {__LINE__, {"--data", data, "--addon", "12X12", "--save", "eps88"}, "Alert: " + warning + "\n"},
        {__LINE__, {"--data", data + "|8X18", "--save", "pictfile"}, "Alert: " + warning + "\n"},
        // A run tells it by the line of the record that gave the size up (the design keeps it given up).
        {__LINE__,
         {"--addon", "10X10", "--import", "commas,records.csv,0,1,1,0,2", "--template", "<<1>>", "--save",
          "eps"},
         "Alert: records.csv line 1: " + warning + "\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        fs::remove_all(dir_ / "out");
        fs::create_directories(dir_ / "out");
        std::vector<std::string> args{"make", "--reset", "--type", "DataMatrix", "--folder", "out"};
        args.insert(args.end(), r.args.begin(), r.args.end());
        const test::CliRun run = test::runLudmark(dir_, args);
        EXPECT_EQ(run.status, 0) << run.err;
        // (A run's progress lines aside.)
        std::string err;
        for (std::size_t at = 0; at < run.err.size();) {
            const std::size_t end = run.err.find('\n', at);
            const std::string line = run.err.substr(at, end - at + 1);
            if (line.find("Importing codes") == std::string::npos) err += line;
            at = end == std::string::npos ? run.err.size() : end + 1;
        }
        EXPECT_EQ(err, r.err);
        EXPECT_FALSE(fs::is_empty(dir_ / "out"));
        for (const auto& entry : fs::directory_iterator(dir_ / "out")) {
            const std::string document = test::slurpFile(entry.path());
            std::string errors;
            const bool pdf = document.starts_with("%PDF");
            const test::GrayImage img =
                pdf ? test::rasterizePdf(document, 300, errors) : test::rasterizeEps(document, 300, errors);
            const test::Decoded d = test::decode(test::withMargin(img, 40), ZXing::BarcodeFormat::DataMatrix);
            EXPECT_EQ(d.text, data) << entry.path() << " " << d.error;
        }
    }
}

}  // namespace
}  // namespace ludmark
