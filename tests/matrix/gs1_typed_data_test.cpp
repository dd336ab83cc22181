// GS1 data on the command line, as a user types it, in every form that takes
// it alike: the composite part of every DataBar form is read with the same
// bracket and AI checks and refused in the same words; the 13-digit DataBar
// forms take a number typed with its right check digit (the file name and
// the symbol those of the number without it) and name the right one when it is
// wrong; a character is named as the data holds it ("\|" is a "|"); and the
// element (8010) keeps its own character set wherever its AI is known, with
// brackets or without.  Exports are rendered (Ghostscript, pdftoppm) and read
// with zxing-cpp where it reads the symbology.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/barcode_image.h"
#include "tests/support/cli_run.h"
#include "tests/support/composite_reader.h"
#include "tests/support/files.h"
#include "tests/support/raster_scan.h"

namespace ludmark {
namespace {

namespace fs = std::filesystem;

class Gs1TypedData : public ::testing::Test {
   protected:
    void SetUp() override {
        std::string templ = (fs::temp_directory_path() / "ludmark-gs1-typed-XXXXXX").string();
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        dir_ = templ;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // `ludmark make` of one datum into a fresh folder `sub`.
    test::CliRun make(const std::string& type, const std::string& data, const std::string& sub,
                      const std::string& save = "eps") {
        const fs::path out = dir_ / sub;
        fs::create_directories(out);
        return test::runLudmark(dir_, {"make", "--reset", "--type", type, "--data", data, "--save", save,
                                       "--folder", out.string()});
    }
    // The file a run wrote (its last line), without the line end.
    static fs::path written(const test::CliRun& run) {
        std::string path = run.out;
        while (!path.empty() && path.back() == '\n') path.pop_back();
        return path.substr(path.rfind('\n') == std::string::npos ? 0 : path.rfind('\n') + 1);
    }
    // What an export draws: its lines but the creation date (the runs are
    // seconds apart) and the title and options comments, which keep the
    // data as typed.
    static std::string drawing(const std::string& text) {
        std::string out;
        std::size_t at = 0;
        while (at < text.size()) {
            const std::size_t end = std::min(text.find_first_of("\r\n", at), text.size());
            const std::string line = text.substr(at, end - at);
            if (line.find("%%CreationDate") != 0 && line.find("%%Title") != 0 && line.find("%%Options") != 0)
                out += line + "\n";
            at = end + 1;
        }
        return out;
    }
    fs::path dir_;
};

// What zxing-cpp reads from an export: the symbology identifier and the bytes.
std::string readExport(const fs::path& file, ZXing::BarcodeFormat format) {
    const std::string document = test::slurpFile(file);
    std::string errors;
    const bool pdf = file.extension() == ".PDF";
    for (const int dpi : {300, 600}) {
        const test::GrayImage img =
            pdf ? test::rasterizePdf(document, dpi, errors) : test::rasterizeEps(document, dpi, errors);
        const test::Decoded d = test::decode(test::withMargin(img, 60), format);
        if (d.ok) return d.symbologyId + " " + std::string(d.bytes.begin(), d.bytes.end());
    }
    return "(unread)";
}

// Every DataBar form that takes a composite part reads it with the same
// checks, and refuses it in the same words but for the type's name.
TEST_F(Gs1TypedData, EveryDataBarFormChecksItsCompositePartAlike) {
    struct Form {
        std::string type, linear;
    };
    const Form forms[] = {
        {"Databar 14", "0950110102091"},
        {"DataBar 14 Truncated", "0950110102091"},
        {"DataBar Limited", "0950110102091"},
        {"DataBar 14 Stacked", "0950110102091"},
        {"Databar 14 Stacked Omnidirectional", "0950110102091"},
        {"DataBar Expanded", "(01)09501101020917"},
    };
    const std::string form = ": an AI is 2 to 4 digits in brackets, such as (01).";
    const std::string set82 =
        ": GS1 element strings hold the letters A to Z and a to z, the digits and ! \" % & ' * + , - . / : ; "
        "< = "
        "> ? _ only.";
    struct Row {
        std::string composite;
        std::string alert;  // TYPE for the type as chosen
    };
    const Row rows[] = {
        {"(10)AB)",
         "TYPE data has a \")\" that closes no AI: the brackets of an element string mark its AIs, "
         "never data."},
        {"()AB", "TYPE data has an empty AI \"()\"" + form},
        {"(01", "TYPE data has a \"(\" that no \")\" closes" + form},
        {"(1)AB", "The TYPE AI (1) is not one" + form},
        {"(pnam)12", "The TYPE AI (pnam) is not one" + form},
        {"(10)", "The TYPE element (10) has no data: an AI is followed by its data."},
        {"(10)(21)AB", "The TYPE element (10) has no data: an AI is followed by its data."},
        {"(10)A(B", "TYPE data has a \"(\" that no \")\" closes" + form},
        {"x(10)AB",
         "TYPE composite data starts with an AI, such as (01): \"x\" stands before its first AI (10)."},
        {"(10)A#", "TYPE cannot encode the character \"#\" in its composite data (after the '|')" + set82},
        // "\|" is a '|' of the data, named as that.
        {"(10)A\\|B", "TYPE cannot encode the character \"|\" in its composite data (after the '|')" + set82},
        {"(10)AB", ""},
    };
    for (const Form& f : forms) {
        for (const Row& r : rows) {
            SCOPED_TRACE(f.type + " " + f.linear + "|" + r.composite);
            const test::CliRun run = make(f.type, f.linear + "|" + r.composite, "out");
            if (r.alert.empty()) {
                EXPECT_EQ(run.status, 0) << run.err;
                EXPECT_EQ(run.err, "");
                continue;
            }
            std::string alert = r.alert;
            alert.replace(alert.find("TYPE"), 4, f.type);
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err, "Alert: " + alert + "\n");
            EXPECT_EQ(run.out, "");
        }
    }
}

// A '|' or '\' typed as "\|" or "\\" in DataBar data is the character the
// data holds, named so in the linear part as in GS1 128.
TEST_F(Gs1TypedData, AnEscapedBarIsNamedAsTheBar) {
    const std::string set82 =
        ": GS1 element strings hold the letters A to Z and a to z, the digits and ! \" % & ' * + , - . / : ; "
        "< = "
        "> ? _ only.";
    const struct {
        std::string type, data, shown;
    } rows[] = {
        {"DataBar Expanded", "(240)wT5\\|<M_(250)a:cFb+1", "|"},
        {"GS1 128", "(240)wT5\\|<M_(250)a:cFb+1", "|"},
        {"DataBar Expanded", "(240)wT5\\\\<M_(250)a:cFb+1", "\\"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.type + " " + r.data);
        const test::CliRun run = make(r.type, r.data, "out");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err,
                  "Alert: " + r.type + " cannot encode the character \"" + r.shown + "\"" + set82 + "\n");
    }
}

// The 13-digit DataBar forms: 14 digits end in the check digit; the right
// one gives the export made without it, byte for byte and by name; a wrong
// one is refused naming the right one; more digits with the count.
TEST_F(Gs1TypedData, ThirteenDigitDataBarFormsTakeTheirCheckDigitAsTyped) {
    struct Form {
        std::string type;
        bool read;  // zxing-cpp reads the form (not the stacked ones, nor Limited)
    };
    const Form forms[] = {{"Databar 14", true},
                          {"DataBar 14 Truncated", true},
                          {"DataBar Limited", false},
                          {"DataBar 14 Stacked", false},
                          {"Databar 14 Stacked Omnidirectional", false}};
    for (const Form& f : forms) {
        for (const std::string composite : {"", "|(10)AB"}) {
            SCOPED_TRACE(f.type + composite);
            const test::CliRun without = make(f.type, "0501234567890" + composite, "without");
            const test::CliRun with = make(f.type, "05012345678900" + composite, "with");
            ASSERT_EQ(without.status, 0) << without.err;
            ASSERT_EQ(with.status, 0) << with.err;
            EXPECT_EQ(with.err, "");
            EXPECT_EQ(written(with).filename(), written(without).filename());
            // (Compared whole, not printed: an export is thousands of lines.)
            EXPECT_TRUE(drawing(test::slurpFile(written(with))) ==
                        drawing(test::slurpFile(written(without))));
            if (f.read && composite.empty()) {
                EXPECT_EQ(readExport(written(with), ZXing::BarcodeFormat::DataBar), "]e0 05012345678900");
            }

            const test::CliRun wrong = make(f.type, "05012345678901" + composite, "wrong");
            EXPECT_EQ(wrong.status, 1);
            EXPECT_EQ(wrong.err, "Alert: The check digit of the " + f.type +
                                     " code 05012345678901 is wrong: it should be 0.\n");
            EXPECT_EQ(wrong.out, "");
            const test::CliRun longer = make(f.type, "050123456789000" + composite, "longer");
            EXPECT_EQ(longer.status, 1);
            EXPECT_EQ(longer.err,
                      "Alert: " + f.type + " takes 13 digits, or 14 with the check digit, not 15.\n");
        }
    }
}

// The module rows of a glyph-text export (--save textfileascii): the lines of
// module glyphs alone (190 dark, ';' light), as '1' and '0'.
std::vector<std::string> glyphTextRows(const std::string& text) {
    std::vector<std::string> rows;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find('\r', at), text.size());
        std::string row;
        for (std::size_t i = at; i < end; ++i) {
            const auto g = static_cast<unsigned char>(text[i]);
            if (g != 190 && g != ';') {
                row.clear();
                break;
            }
            row += g == 190 ? '1' : '0';
        }
        if (!row.empty()) rows.push_back(row);
        at = end + 1;
    }
    return rows;
}

// The check digit of an element (00), (01) or (02) is checked wherever the
// element stands: before a composite part's '|', in the composite part, typed
// without brackets or beside an FNC1 escape.  A wrong one is refused naming
// the right one and nothing is written (DataBar Expanded's first (01) would
// carry the right one in place of the one typed); the right one builds, and
// the symbol and its composite part read back as typed.
TEST_F(Gs1TypedData, ACheckDigitBesideOrInACompositePartIsRefusedNeverReplaced) {
    const std::string thirteenDigitForms[] = {"Databar 14", "DataBar 14 Truncated", "DataBar Limited",
                                              "DataBar 14 Stacked", "Databar 14 Stacked Omnidirectional"};
    struct Refused {
        std::string type, data, element, right;
    };
    std::vector<Refused> refused = {
        {"DataBar Expanded", "(01)09501101020910|(10)AB", "(01)09501101020910", "7"},
        {"DataBar Expanded", "(01)01325506123500|10AB", "(01)01325506123500", "3"},
        {"DataBar Expanded", "(00)095011010209100000|(10)AB", "(00)095011010209100000", "7"},
        {"DataBar Expanded", "(10)AB(01)09501101020910|(21)X", "(01)09501101020910", "7"},
        {"DataBar Expanded", "(02)09501101020910(37)5|(10)AB", "(02)09501101020910", "7"},
        {"DataBar Expanded", "010950110102091010AB", "(01)09501101020910", "7"},
        {"DataBar Expanded", "010950110102091010AB|(21)X", "(01)09501101020910", "7"},
        {"DataBar Expanded", "(01)09501101020917|(01)09501101020910", "(01)09501101020910", "7"},
        {"DataBar Expanded", "(01)09501101020917|1125010101095011010209102112", "(01)09501101020910", "7"},
        {"GS1 128", "(01)09501101020910\\1(10)AB", "(01)09501101020910", "7"},
        {"GS1 128", "0109501101020910", "(01)09501101020910", "7"},
        {"GS1 DataMatrix", "\\10109501101020910\\110AB", "(01)09501101020910", "7"},
    };
    for (const std::string& type : thirteenDigitForms) {
        refused.push_back({type, "0950110102091|(01)09501101020910", "(01)09501101020910", "7"});
        refused.push_back(
            {type, "0950110102091|(10)AB(00)095011010209100000", "(00)095011010209100000", "7"});
        refused.push_back({type, "0950110102091|0109501101020910", "(01)09501101020910", "7"});
    }
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.type + " " + r.data);
        const test::CliRun run = make(r.type, r.data, "refused");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "Alert: The check digit of the " + r.type + " element " + r.element +
                               " is wrong: it should be " + r.right + ".\n");
        EXPECT_EQ(run.out, "");
    }

    struct Built {
        std::string type, data;
        std::string read;       // zxing-cpp's reading of the export; empty: no reading
        std::string component;  // the composite part's element string, FNC1 as '#'
    };
    std::vector<Built> built = {
        {"DataBar Expanded", "(01)09501101020917(10)AB|(21)X", "]e0 (01)09501101020917(10)AB", "21X"},
        {"DataBar Expanded", "(10)AB(01)09501101020917|(21)X", "]e0 (10)AB(01)09501101020917", "21X"},
        {"DataBar Expanded", "010950110102091710AB|(00)095011010209100007", "]e0 (01)09501101020917(10)AB",
         "00095011010209100007"},
    };
    for (const std::string& type : thirteenDigitForms)
        built.push_back({type, "0950110102091|010950110102091710AB", "", "010950110102091710AB"});
    for (const Built& b : built) {
        SCOPED_TRACE(b.type + " " + b.data);
        const test::CliRun eps = make(b.type, b.data, "eps");
        ASSERT_EQ(eps.status, 0) << eps.err;
        EXPECT_EQ(eps.err, "");
        if (!b.read.empty()) {
            EXPECT_EQ(readExport(written(eps), ZXing::BarcodeFormat::DataBarExpanded), b.read);
        }
        const test::CliRun glyphs = make(b.type, b.data, "glyphs", "textfileascii");
        ASSERT_EQ(glyphs.status, 0) << glyphs.err;
        const test::ComponentReading component =
            test::readComponent(glyphTextRows(test::slurpFile(written(glyphs))));
        EXPECT_EQ(component.elements, b.component) << component.error;
    }
}

// The element (8010) holds GS1's character set 39 (its '#' too) in every GS1
// type but DataBar, with brackets or without: a GS1 QR Code typed after "\1"
// knows its AIs by the table.
TEST_F(Gs1TypedData, TheComponentElementKeepsItsSetWithOrWithoutBrackets) {
    const std::string set39 = ": the element (8010) holds the digits, the letters A to Z and # - / only.";
    const struct {
        std::string type, data;
        ZXing::BarcodeFormat format;
        std::string read;   // empty: refused
        std::string alert;  // without "Alert: "
    } rows[] = {
        {"QRCode", "\\1130904038010XDT5O9#B", ZXing::BarcodeFormat::QRCode, "]Q3 130904038010XDT5O9#B", ""},
        {"QRCode", "\\18010A#B\\121XY", ZXing::BarcodeFormat::QRCode,
         "]Q3 8010A#B\x1d"
         "21XY",
         ""},
        {"GS1 128", "(13)090403(8010)XDT5O9#B", ZXing::BarcodeFormat::Code128, "]C1 130904038010XDT5O9#B",
         ""},
        {"GS1 128", "130904038010XDT5O9#B", ZXing::BarcodeFormat::Code128, "]C1 130904038010XDT5O9#B", ""},
        {"GS1 DataMatrix", "(13)090403(8010)XDT5O9#B", ZXing::BarcodeFormat::DataMatrix,
         "]d2 130904038010XDT5O9#B", ""},
        {"QRCode", "\\1130904038010XDT5O9~B", {}, "", "QRCode cannot encode the character \"~\"" + set39},
        {"QRCode", "\\18010ab", {}, "", "QRCode cannot encode the character \"a\"" + set39},
        {"GS1 128", "8010ab", {}, "", "GS1 128 cannot encode the character \"a\"" + set39},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.type + " " + r.data);
        const test::CliRun run = make(r.type, r.data, "out", "pdf");
        if (r.read.empty()) {
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err, "Alert: " + r.alert + "\n");
            continue;
        }
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(readExport(written(run), r.format), r.read);
    }
}

// GS1 data typed without brackets is read into its elements as the build
// reads them, and keeps the one set of element rules the bracketed form
// has: every GS1 type builds it into the bars of its bracketed twin, and
// refuses each fault of it in the twin's words.
TEST_F(Gs1TypedData, DataWithoutBracketsKeepsTheBracketedFormsRules) {
    const auto noHumans = [&](const std::string& type, const std::string& data, const std::string& sub,
                              const std::string& save) {
        const fs::path out = dir_ / sub;
        fs::create_directories(out);
        return test::runLudmark(dir_, {"make", "--reset", "--type", type, "--data", data, "--options",
                                       "noHumans", "--save", save, "--folder", out.string()});
    };
    const std::string gtin = "0950110102091";  // a 13-digit DataBar number
    const std::string twenty = "ABCDEFGHIJKLMNOPQRST";
    const auto format = [](const std::string& type) {
        if (type == "GS1 DataMatrix") return ZXing::BarcodeFormat::DataMatrix;
        if (type == "QRCode") return ZXing::BarcodeFormat::QRCode;
        return ZXing::BarcodeFormat::Code128;
    };
    struct Built {
        std::string type, bare, bracketed;
        std::string read;       // zxing-cpp's reading (GS as \x1d); empty: the component is read
        std::string component;  // the composite part's element string, FNC1 as '#'
    };
    const std::vector<Built> built = {
        {"GS1 128", "01095011010209171725010110AB12", "(01)09501101020917(17)250101(10)AB12",
         "]C1 01095011010209171725010110AB12", ""},
        {"EAN 128", "10" + twenty + "17250101", "(10)" + twenty + "(17)250101",
         "]C1 10" + twenty + "\x1d" + "17250101", ""},
        // The check digit completed in front of an FNC1 typed after the element.
        {"GS1 128", "010950110102091\\110AB", "(01)0950110102091\\1(10)AB",
         "]C1 0109501101020917\x1d"
         "10AB",
         ""},
        {"GS1 DataMatrix", "010950110102091710AB\\117250101", "(01)09501101020917(10)AB(17)250101",
         "]d2 010950110102091710AB\x1d"
         "17250101",
         ""},
        {"GS1 DataMatrix", "10" + twenty + "17250101", "(10)" + twenty + "(17)250101",
         "]d2 10" + twenty + "\x1d" + "17250101", ""},
        {"QRCode", "\\110" + twenty + "17250101", "\\1(10)" + twenty + "(17)250101",
         "]Q3 10" + twenty + "\x1d" + "17250101", ""},
        {"QRCode", "\\1010950110102091710AB\\117250101", "\\1(01)09501101020917(10)AB(17)250101",
         "]Q3 010950110102091710AB\x1d"
         "17250101",
         ""},
        {"DataBar Expanded", "01095011010209171725010110AB12", "(01)09501101020917(17)250101(10)AB12", "",
         ""},
        {"DataBar Expanded", "0109501101020917|1725010110AB", "(01)09501101020917|(17)250101(10)AB", "",
         "1725010110AB"},
        {"Databar 14", gtin + "|10" + twenty + "17250101", gtin + "|(10)" + twenty + "(17)250101", "",
         "10" + twenty + "#17250101"},
        {"DataBar Limited", gtin + "|1725010110AB", gtin + "|(17)250101(10)AB", "", "1725010110AB"},
        {"GS1 Databar Coupon Code", "8110106141416543213500110000310123196000",
         "(8110)106141416543213500110000310123196000", "", ""},
    };
    for (const Built& b : built) {
        SCOPED_TRACE(b.type + " " + b.bare);
        const test::CliRun bare = noHumans(b.type, b.bare, "bare", "eps");
        const test::CliRun twin = noHumans(b.type, b.bracketed, "twin", "eps");
        ASSERT_EQ(bare.status, 0) << bare.err;
        ASSERT_EQ(twin.status, 0) << twin.err;
        EXPECT_EQ(drawing(test::slurpFile(written(bare))), drawing(test::slurpFile(written(twin))));
        if (!b.read.empty()) {
            EXPECT_EQ(readExport(written(bare), format(b.type)), b.read);
        }
        if (!b.component.empty()) {
            const test::CliRun glyphs = noHumans(b.type, b.bare, "glyphs", "textfileascii");
            ASSERT_EQ(glyphs.status, 0) << glyphs.err;
            const test::ComponentReading component =
                test::readComponent(glyphTextRows(test::slurpFile(written(glyphs))));
            EXPECT_EQ(component.elements, b.component) << component.error;
        }
    }

    // Each fault, typed without brackets and with them: one refusal.
    struct Fault {
        const char* what;
        std::string bare, bracketed;
    };
    const std::vector<Fault> faults = {
        {"short fixed length", "1706", "(17)06"},
        {"fixed length without a predefined one", "800523656", "(8005)23656"},
        {"AI with no data",
         "0109501101020917"
         "22",
         "(01)09501101020917(22)"},
        {"wrong check digit", "0109501101020918", "(01)09501101020918"},
        {"variable beyond its greatest length", "10" + twenty + "U", "(10)" + twenty + "U"},
        {"a character too many after a fixed element", "0109501101020917X", "(01)09501101020917X"},
        {"bad character", "10AB~C", "(10)AB~C"},
    };
    struct Road {
        std::string type, before;  // `before`: what stands in front of the element string
        bool composite = false;
    };
    const std::vector<Road> roads = {
        {"GS1 128", ""},
        {"EAN 128", ""},
        {"DataBar Expanded", ""},
        {"GS1 DataMatrix", ""},
        {"QRCode", "\\1"},
        {"DataBar Expanded", "(01)09501101020917|", true},
        {"Databar 14", gtin + "|", true},
        {"DataBar Limited", gtin + "|", true},
        {"DataBar 14 Stacked", gtin + "|", true},
    };
    for (const Road& road : roads) {
        for (const Fault& f : faults) {
            SCOPED_TRACE(road.type + " " + road.before + ": " + f.what);
            const test::CliRun bare = make(road.type, road.before + f.bare, "refused");
            const test::CliRun twin = make(road.type, road.before + f.bracketed, "refused");
            EXPECT_EQ(bare.status, 1);
            EXPECT_EQ(bare.out, "");
            EXPECT_NE(bare.err, "");
            EXPECT_EQ(bare.err, twin.err);
        }
        // No AI at all: at the start, and after an FNC1 where the type has one.
        SCOPED_TRACE(road.type + " " + road.before);
        const std::string named = road.type + (road.composite ? " composite" : "");
        for (const std::string& data : {std::string("4"), std::string("1"), std::string("2612")}) {
            const test::CliRun run = make(road.type, road.before + data, "refused");
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err, "Alert: " + named + " data starts with an AI, such as (01): \"" + data +
                                   "\" starts none.\n");
        }
        if (road.type == "GS1 128" || road.type == "GS1 DataMatrix" || road.type == "QRCode") {
            const test::CliRun run = make(road.type, road.before + "0109501101020917\\1XY", "refused");
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err, "Alert: " + road.type +
                                   " data starts each element after an FNC1 with an AI, such as (01): \"X\" "
                                   "starts none.\n");
        }
    }
}

// An import run holds each record typed without brackets to the same rules,
// naming its line.
TEST_F(Gs1TypedData, AnImportRunHoldsDataWithoutBracketsToTheElementRules) {
    {
        std::ofstream csv(dir_ / "in.csv", std::ios::binary);
        csv << "01095011010209171725010110AB\n1706\n0109501101020918\n4\n010950110102091710AB\\1XY\n";
    }
    const fs::path out = dir_ / "import";
    fs::create_directories(out);
    const test::CliRun run =
        test::runLudmark(dir_, {"make", "--reset", "--type", "GS1 128", "--import", "commas,in.csv,0,1,1,0,5",
                                "--template", "1", "--save", "eps", "--folder", out.string()});
    for (const std::string& line : {
             std::string("Alert: in.csv line 2: The GS1 128 element (17)06 takes 6 digits, not 2.\n"),
             std::string("Alert: in.csv line 3: The check digit of the GS1 128 element (01)09501101020918 is "
                         "wrong: it should be 7.\n"),
             std::string("Alert: in.csv line 4: GS1 128 data starts with an AI, such as (01): \"4\" starts "
                         "none.\n"),
             std::string("Alert: in.csv line 5: GS1 128 data starts each element after an FNC1 with an AI, "
                         "such as (01): \"X\" starts none.\n"),
             std::string("Alert: in.csv: 1 code made, 4 records refused.\n"),
         })
        EXPECT_NE(run.err.find(line), std::string::npos) << line << run.err;
    std::vector<fs::path> made;
    for (const auto& entry : fs::directory_iterator(out)) made.push_back(entry.path());
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(readExport(made[0], ZXing::BarcodeFormat::Code128), "]C1 01095011010209171725010110AB");
}

}  // namespace
}  // namespace ludmark
