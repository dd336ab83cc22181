// Our own exports of every symbology the verifier reads, at the
// magnifications and bar-width reductions a user chooses, verify as PASS with
// the data they were made from; a symbology the verifier does not read is
// reported as not recognised, never as another; and an export edited by a
// few micrometres fails in exactly the elements that were changed.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "symbology/core/catalogue.h"
#include "symbology/core/code_types.h"
#include "symbology/core/design_state.h"
#include "tests/support/verify_fixture.h"
#include "verify/eps_paths.h"

namespace ludmark {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPass = "Within readable specification - PASS\r\r";
constexpr std::string_view kFail = "Out of readable specification - FAIL\r\r";
constexpr std::string_view kCode128Line = "Code is 128 or MS BEL or MS SHOE\rCode reads ";
constexpr std::int32_t kAsTheTypeSetsIt = -2;

struct Symbol {
    std::string type, data;
    std::string lines;                          // the type and data lines
    std::int32_t ratio = kAsTheTypeSetsIt;      // the wide-to-narrow ratio code
    std::int32_t variation = kAsTheTypeSetsIt;  // ds.variation1
    // The magnification read against the one exported: a form whose 100 %
    // draws another module than its symbology's nominal one reads in
    // proportion.
    double sized = 1.0;
};

class OwnExportsTable : public test::PromptedDesignFixture {
   protected:
    // The symbol exported (Illustrator 5 EPS) at this size and reduction; ""
    // when nothing was written.
    std::string exportSymbol(const Symbol& s, double size, std::int32_t reduction) {
        return test::exportCode(dataHome() / "out", s.type, s.data, test::vectorDialects()[3], [&] {
            // The bar height grows with the magnification, as the size menu
            // sets it.
            ds.Hei = ds.Hei * size / 100.0;
            ds.Siz = size;
            ds.BWidthRed = reduction;
            if (s.variation != kAsTheTypeSetsIt) ds.variation1 = s.variation;
            if (s.ratio != kAsTheTypeSetsIt) ds.ratio = s.ratio;
        });
    }
    // The report of the file, verified with the design it was made with.
    std::string verify(const std::string& file, std::int32_t reduction) {
        ds.BWidthRed = reduction;
        extractPathsFromEPS(file.c_str());
        return test::readVerifierLog();
    }
    // The report of the file verified from the built-in defaults with this
    // reduction and add-on text (as the command does with --reset, or with a
    // saved design that holds another symbol's add-on); the rebuild shows no
    // message.
    std::string verifyFromDefaults(const std::string& file, std::int32_t reduction, std::string_view addOn) {
        resetDesignStateToStartValues();
        ResetBarcodeDefaults();
        GetCodeText();
        test::setAddOnData(addOn);
        const std::size_t shown = messages().size();
        const std::string report = verify(file, reduction);
        EXPECT_EQ(messages().size(), shown) << messages().back();
        return report;
    }
    std::string verifyBytes(const std::string& bytes, std::int32_t reduction) {
        const fs::path file = dataHome() / "edited.eps";
        std::ofstream(file, std::ios::binary) << bytes;
        return verify(file.string(), reduction);
    }
};

std::string cycled(std::string_view alphabet, std::size_t n) {
    std::string out;
    for (std::size_t k = 0; k < n; ++k) out += alphabet[k % alphabet.size()];
    return out;
}

std::vector<Symbol> everySymbology() {
    std::vector<Symbol> symbols = {
        {"EAN 13", "501234567890", "Code is EAN-GS1 13\rCode reads 5012345678900\r"},
        // A leading 6: the left half's number sets ABBBAA.
        {"EAN 13", "690123456789", "Code is EAN-GS1 13\rCode reads 6901234567892\r"},
        // The digits 7 and 8 throughout: their elements are drawn 30 um off
        // the whole module.
        {"EAN 13", "787878787878", "Code is EAN-GS1 13\rCode reads 7878787878784\r"},
        {"EAN 8", "7878787", "Code is EAN8 or MS7\rCode reads 78787872\r"},
        {"UPC A", "78787878787", "Code is UPCA\rCode reads 0787878787874\r"},
        {"UPC E", "01200000787", "Code is UPCe\rCode reads 01278703\r"},
        {"EAN 13", "501234567890|12", "Code is EAN-GS1 13\rCode reads 5012345678900 12\r"},
        {"EAN 13", "501234567890|12345", "Code is EAN-GS1 13\rCode reads 5012345678900 12345\r"},
        {"EAN 13", "787878787878|78", "Code is EAN-GS1 13\rCode reads 7878787878784 78\r"},
        {"UPC A", "01234567890|12", "Code is UPCA\rCode reads 0012345678905 12\r"},
        {"UPC A", "01234567890|12345", "Code is UPCA\rCode reads 0012345678905 12345\r"},
        {"UPC E", "04210000526|12", "Code is UPCe\rCode reads 04252614 12\r"},
        {"UPC E", "11230000045|12345", "Code is UPCe\rCode reads 11234538 12345\r"},
        {"ISBN -OCRB", "030640615|12", "Code is ISBN\rCode reads 9780306406157 12\r"},
        {"ISBN -OCRB", "030640615|51299", "Code is ISBN\rCode reads 9780306406157 51299\r"},
        {"ISSN -OCRB", "1234567|05", "Code is ISSN\rCode reads 9771234567003 05\r"},
        {"ISSN Text Below Addon", "1234567|12345", "Code is ISSN\rCode reads 9771234567003 12345\r"},
        // A small EAN draws the digits 1, 2, 7 and 8 on whole modules.
        {"Small EAN", "9638507", "Code is EAN8 or MS7\rCode reads 96385074\r"},
        {"Small EAN", "1278127", "Code is EAN8 or MS7\rCode reads 12781270\r"},
        {"UPC A", "01234567890", "Code is UPCA\rCode reads 0012345678905\r"},
        {"UPC E", "04210000526", "Code is UPCe\rCode reads 04252614\r"},
        {"UPC E", "11230000045", "Code is UPCe\rCode reads 11234538\r"},
        {"EAN 8", "9638507", "Code is EAN8 or MS7\rCode reads 96385074\r"},
        {"ITF", "123456789", "Code is ITF\rCode reads 1234567895\r"},
        {"ITF 14", "1234567890123", "Code is ITF\rCode reads 12345678901231\r"},
        {"ITF", "123456789", "Code is ITF\rCode reads 1234567895\r", 0},
        {"ITF", "123456789", "Code is ITF\rCode reads 1234567895\r", 2},
        {"ITF", "123456789", "Code is ITF\rCode reads 1234567895\r", 3},
        {"ITF", "123456789", "Code is ITF\rCode reads 1234567895\r", -1},
        // The type's own ratio, then 2:1, 2.2:1, 2.5:1, 3:1 and the one the
        // magnification chooses.
        {"Code 39", "ABC", "Code is 39\rCode reads ABC\r"},
        {"Code 39", "ABC", "Code is 39\rCode reads ABC\r", 0},
        {"Code 39", "ABC", "Code is 39\rCode reads ABC\r", 2},
        {"Code 39", "ABC", "Code is 39\rCode reads ABC\r", 5},
        {"Code 39", "ABC", "Code is 39\rCode reads ABC\r", 3},
        {"Code 39", "ABC", "Code is 39\rCode reads ABC\r", -1},
        {"Code 39", "CODE-39 $/+%.", "Code is 39\rCode reads CODE-39 $/+%.\r", 5},
        {"GS1 128", "(00)395011010013000013", "Code is EAN128\rCode reads 00395011010013000013\r"},
        // FNC1 after a variable-length element string is data.
        {"GS1 128", "(10)AB12(21)12", "Code is EAN128\rCode reads 10AB12<FNC1>2112\r"},
        // Made without the symbol check character.
        {"Code 128 NC", "HELLO", std::string(kCode128Line) + "HELLO\r"},
        {"Code 128 NC", "0123456789", std::string(kCode128Line) + "0123456789\r"},
        // The library form adds its check digit and the start and stop characters.
        {"Codabar", "1234567890123", "Code is Codabar\rCode reads A12345678901237B\r"},
        {"Codabar", "0", "Code is Codabar\rCode reads A00B\r"},
        // The forms whose type fixes their length: ITF ones (their data
        // filled up with leading zeros, a check digit added or typed) ...
        {"GS1 14", "12345", "Code is ITF\rCode reads 00000000123457\r"},
        {"DUN 16", "123456789012345", "Code is ITF\rCode reads 1234567890123452\r"},
        {"IKEA", "12345678901234", "Code is ITF\rCode reads 12345678901234\r"},
        {"ITF ICELAND", "1234567890123", "Code is ITF\rCode reads 12345678901231\r"},
        {"ITF ICELAND 3551", "1234567890123", "Code is ITF\rCode reads 12345678901231\r"},
        {"Accessorize", "1234567890", "Code is ITF\rCode reads 123456789005\r"},
        {"Accessorize12", "1234567", "Code is ITF\rCode reads 000123456708\r"},
        {"ITF6 NoCheck", "123456", "Code is ITF\rCode reads 123456\r"},
        // Its 100 % draws half the module of ITF 14's.
        {"ITF Ethel Austin", "1234567890", "Code is ITF\rCode reads 1234567890\r", kAsTheTypeSetsIt,
         kAsTheTypeSetsIt, 0.5},
        // ... and the EAN, UPC and book forms of retailers and publishers.
        {"Debenhams", "501234567890|12", "Code is EAN-GS1 13\rCode reads 5012345678900 12\r"},
        {"Zerana", "501234567890", "Code is EAN-GS1 13\rCode reads 5012345678900\r"},
        {"Lwood", "501234567890", "Code is EAN-GS1 13\rCode reads 5012345678900\r"},
        {"EAN Presscode", "501234567890|12345", "Code is EAN-GS1 13\rCode reads 5012345678900 12345\r"},
        {"Halfords", "12345", "Code is EAN-GS1 13\rCode reads 5015025123455\r"},
        {"Philip Morris 13", "501234567890", "Code is EAN-GS1 13\rCode reads 5012345678900\r"},
        {"MotherCare", "501234567890", "Code is EAN-GS1 13\rCode reads 5012345678900\r"},
        {"Plus Code", "501234567890", "Code is EAN-GS1 13\rCode reads 5012345678900\r"},
        {"ISBN-13-10", "030640615|51299", "Code is ISBN\rCode reads 9780306406157 51299\r"},
        {"ISMN", "979012345678|12", "Code is ISMN\rCode reads 9790123456785 12\r"},
        {"ISSN -NoText", "1234567|12345", "Code is ISSN\rCode reads 9771234567003 12345\r"},
        {"WH Smith 6 digit", "12345", "Code is EAN8 or MS7\rCode reads 00123457\r"},
        {"Wickes 8", "9638507", "Code is EAN8 or MS7\rCode reads 96385074\r"},
        {"MS 7A", "1234567", "Code is EAN8 or MS7\rCode reads 12345670\r"},
        {"UPC A Old Style", "01234567890|12345", "Code is UPCA\rCode reads 0012345678905 12345\r"},
        {"GAP", "01234567890", "Code is UPCA\rCode reads 0012345678905\r"},
        {"UPC E 8 Digit", "0425261|12", "Code is UPCe\rCode reads 04252614 12\r"},
    };
    // Code 128 of 1 to 40 characters in set A, set B and (digits) set C.
    for (std::size_t n = 1; n <= 40; ++n) {
        const std::string a = cycled("HELLO WORLD-0123456789.$/+%", n);
        const std::string b = cycled("hello World 0123456789!", n);
        const std::string c = cycled("0123456789", n);
        symbols.push_back(
            {"Code 128", a, std::string(kCode128Line) + a + "\r", kAsTheTypeSetsIt, Code128Variation::kSetA});
        symbols.push_back(
            {"Code 128", b, std::string(kCode128Line) + b + "\r", kAsTheTypeSetsIt, Code128Variation::kSetB});
        symbols.push_back({"Code 128", c, std::string(kCode128Line) + c + "\r"});
    }
    return symbols;
}

TEST_F(OwnExportsTable, EverySymbologyPassesAtEverySizeAndReduction) {
    for (const Symbol& s : everySymbology()) {
        for (const double size : {80.0, 100.0, 150.0, 200.0}) {
            for (const std::int32_t reduction : {0, 20, 50}) {
                const std::string file = exportSymbol(s, size, reduction);
                const std::string where = s.type + " \"" + s.data + "\" ratio " + std::to_string(s.ratio) +
                                          " at " + std::to_string(size) + " %, reduction " +
                                          std::to_string(reduction) + " um";
                if (file.empty()) {
                    ADD_FAILURE() << where << ": nothing exported";
                    continue;
                }
                // With the design it was made with, and from the defaults with
                // and without the reduction, holding no add-on or another
                // symbol's: the symbol is rebuilt from what was read, the
                // reduction measured back from it.
                const std::pair<std::int32_t, const char*> designs[] = {
                    {reduction, nullptr}, {reduction, ""}, {0, "98765"}, {0, ""}};
                for (const auto& [design, addOn] : designs) {
                    const std::string report =
                        addOn == nullptr ? verify(file, design) : verifyFromDefaults(file, design, addOn);
                    if (!report.starts_with(s.lines) || report.find(kPass) == std::string::npos ||
                        report.find("\rBWR Measured As   " + std::to_string(reduction) + " microns\r") ==
                            std::string::npos)
                        ADD_FAILURE() << where << ", design " << design << " add-on \""
                                      << (addOn == nullptr ? "(as made)" : addOn) << "\":\n"
                                      << report.substr(0, 300);
                    // Sized at the magnification it was exported at.
                    const auto sized = report.find("\rCode is Sized at ");
                    if (sized == std::string::npos ||
                        std::fabs(std::stod(report.substr(sized + 18)) - size * s.sized) >= 0.5)
                        ADD_FAILURE()
                            << where << ": " << report.substr(sized == std::string::npos ? 0 : sized, 60);
                }
                fs::remove(file);
            }
        }
    }
}

// A symbol whose type fixes its length, cut after any of its bars (the
// file's end kept), never passes: cut where the rest ends like a stop
// pattern, an ITF 14 still reads as ITF of fewer digits, which its file's
// data tells apart.  A plain ITF is told apart the same way.  Cut exactly
// after the main symbol of one with an add-on, what is left is that whole
// main symbol, and reads as it: the file names no add-on to tell it by.
TEST_F(OwnExportsTable, ACutSymbolNeverPassesAsAShorterOne) {
    const struct {
        Symbol symbol;
        std::size_t mainBars;  // the bars of the main symbol of one with an add-on, else 0
    } symbols[] = {
        {{"ITF 14", "1234567890123", "Code is ITF\rCode reads 12345678901231\r"}, 0},
        {{"GS1 14", "12345", "Code is ITF\rCode reads 00000000123457\r"}, 0},
        {{"DUN 16", "123456789012345", "Code is ITF\rCode reads 1234567890123452\r"}, 0},
        {{"IKEA", "12345678901234", "Code is ITF\rCode reads 12345678901234\r"}, 0},
        {{"Accessorize", "1234567890", "Code is ITF\rCode reads 123456789005\r"}, 0},
        {{"ITF6 NoCheck", "123456", "Code is ITF\rCode reads 123456\r"}, 0},
        {{"ITF", "1234567890123456789", "Code is ITF\rCode reads 12345678901234567890\r"}, 0},
        {{"EAN 13", "501234567890", "Code is EAN-GS1 13\rCode reads 5012345678900\r"}, 0},
        {{"UPC A", "01234567890", "Code is UPCA\rCode reads 0012345678905\r"}, 0},
        {{"EAN 8", "9638507", "Code is EAN8 or MS7\rCode reads 96385074\r"}, 0},
        {{"Small EAN", "1278127", "Code is EAN8 or MS7\rCode reads 12781270\r"}, 0},
        {{"UPC E", "04210000526", "Code is UPCe\rCode reads 04252614\r"}, 0},
        {{"EAN 13", "501234567890|12345", "Code is EAN-GS1 13\rCode reads 5012345678900 12345\r"}, 30},
        {{"ISBN -OCRB", "030640615|51299", "Code is ISBN\rCode reads 9780306406157 51299\r"}, 30},
        {{"Debenhams", "501234567890|12", "Code is EAN-GS1 13\rCode reads 5012345678900 12\r"}, 30},
        {{"UPC E", "04210000526|12", "Code is UPCe\rCode reads 04252614 12\r"}, 17},
    };
    for (const auto& [s, mainBars] : symbols) {
        for (const double size : {80.0, 200.0}) {
            for (const std::int32_t reduction : {0, 50}) {
                SCOPED_TRACE(s.type + " \"" + s.data + "\" at " + std::to_string(size) + " %, reduction " +
                             std::to_string(reduction));
                const std::string eps = test::slurpFile(exportSymbol(s, size, reduction));
                const std::vector<test::BarRect> rects = test::barRects(eps);
                ASSERT_GT(rects.size(), 4u);
                const std::string whole = verifyBytes(eps, reduction);
                EXPECT_TRUE(whole.starts_with(s.lines)) << whole;
                EXPECT_NE(whole.find(kPass), std::string::npos) << whole;
                for (std::size_t bars = 2; bars < rects.size(); ++bars) {
                    const std::vector<test::BarRect> cut(rects.begin(), rects.begin() + bars);
                    const std::string report = verifyBytes(test::withBarRects(eps, cut), reduction);
                    if (bars == mainBars) {
                        EXPECT_TRUE(report.starts_with(s.lines.substr(0, s.lines.rfind(' ')) + "\r"))
                            << report;
                        continue;
                    }
                    EXPECT_EQ(report.find(kPass), std::string::npos) << bars << " bars:\n" << report;
                }
                // The cuts an ITF 14 was once taken for an ITF of 4 and of 10 digits at.
                if (s.type == "ITF 14") {
                    for (const std::size_t bars : {14u, 29u}) {
                        const std::vector<test::BarRect> cut(rects.begin(), rects.begin() + bars);
                        EXPECT_EQ(verifyBytes(test::withBarRects(eps, cut), reduction),
                                  "Code is not recognised\rPaths are not a barcode");
                    }
                }
            }
        }
    }
}

// Every linear code-type name the verifier reads, exported whole, passes;
// cut after any of its bars (the file's end kept), it never passes as
// another symbol.  A symbol whose type fixes its length can read, cut short,
// as one of another symbology (an EAN-13 cut after its 17th bar as a UPC-E):
// only the symbology its file names is read.  Where a symbol with an add-on
// is cut exactly after its main symbol, or a five-digit add-on after its
// second digit, what is left is a whole symbol of that type, with no add-on
// or one of two digits: the file names no add-on to tell it by.
TEST_F(OwnExportsTable, EveryLinearTypeCutAfterAnyBarNeverPassesAsAnother) {
    struct Row {
        std::string type, data;
        std::string symbology;  // the report's "Code is" line of the whole symbol
    };
    std::vector<Row> rows = {
        // EAN-13s once read, cut after 17 bars, as the UPC-E 15363446 and others.
        {"EAN 13", "653634450755", "EAN-GS1 13"},
        {"EAN 13", "955833232310", "EAN-GS1 13"},
        {"EAN 13", "961282747199", "EAN-GS1 13"},
        {"EAN 13", "501234567890|12", "EAN-GS1 13"},
        {"EAN 13", "501234567890|12345", "EAN-GS1 13"},
        {"UPC A", "01234567890|12345", "UPCA"},
        {"UPC E", "04210000526|12", "UPCe"},
        {"UPC E", "11230000045|12345", "UPCe"},
        {"ISBN -OCRB", "030640615|51299", "ISBN"},
        {"ISSN -OCRB", "4597571|96107", "ISSN"},
        {"Code 128", "Hello World 0123456789 and some more text", "128 or MS BEL or MS SHOE"},
        {"Code 39", "CODE-39 $/+%.", "39"},
        {"Codabar", "40156", "Codabar"},
        // One of every name, with data it takes.
        {"EAN-UCC 13", "509458073021", "EAN-GS1 13"},
        {"EAN Presscode", "505736819303", "EAN-GS1 13"},
        {"Halfords", "64262", "EAN-GS1 13"},
        {"EAN 13 No Arrow", "501299722003", "EAN-GS1 13"},
        {"Lwood", "503224538323", "EAN-GS1 13"},
        {"Zerana", "506405622415", "EAN-GS1 13"},
        {"Debenhams", "504990951454", "EAN-GS1 13"},
        {"Philip Morris 13", "507527720405", "EAN-GS1 13"},
        {"EAN 13", "506086569070", "EAN-GS1 13"},
        {"GS1 13", "502931375858", "EAN-GS1 13"},
        {"ISBN -OCRB", "471954061", "ISBN"},
        {"ISBN-13", "9783589525485", "ISBN"},
        {"ISBN-13-10", "145421247", "ISBN"},
        {"ISBN -OCRA", "201986039", "ISBN"},
        {"ISMN", "979054762007", "ISMN"},
        {"ISSN -OCRB", "5329261", "ISSN"},
        {"ISSN -NoText", "2652064", "ISSN"},
        {"ISSN -OCRA", "2792877", "ISSN"},
        {"ISSN Text Below Addon", "5744762", "ISSN"},
        {"EAN-UCC 8", "1682752", "EAN8 or MS7"},
        {"WH Smith 6 digit", "17488", "EAN8 or MS7"},
        {"EAN 8 No Arrows", "8515904", "EAN8 or MS7"},
        {"Wickes 8", "5847445", "EAN8 or MS7"},
        {"EAN 8", "2907845", "EAN8 or MS7"},
        {"GS1 8", "4748554", "EAN8 or MS7"},
        {"ITF", "5652755828235", "ITF"},
        {"ITF-UCC", "7416299864984", "ITF"},
        {"IKEA", "0329792320732", "ITF"},
        {"ITF NC HALLMARK", "919335056461", "ITF"},
        {"ITF ICELAND", "8508941488594", "ITF"},
        {"ITF ICELAND 3551", "5266985722969", "ITF"},
        {"ITF Industrial", "7329150615998", "ITF"},
        {"ITF NC", "994474605474", "ITF"},
        {"ITF NC 2.0", "884370374244", "ITF"},
        {"ITF NC 2.2", "480755920048", "ITF"},
        {"ITF NC 3.0", "347140694742", "ITF"},
        {"Next", "2787582698013", "ITF"},
        {"Accessorize", "4110561670", "ITF"},
        {"Accessorize12", "1139124722", "ITF"},
        {"ITF 14", "9262193081614", "ITF"},
        {"GS1 14", "0991692061597", "ITF"},
        {"Code 128", "T[Vhr}Lt,>_#L+*=", "128 or MS BEL or MS SHOE"},
        {"Code 128 NC", "Hi*EGK%r", "128 or MS BEL or MS SHOE"},
        {"CIP13", "503576220519", "128 or MS BEL or MS SHOE"},
        {"Code 39", "FH", "39"},
        {"Code 39 NC", "3PY34UG7B8YDJ1OHF", "39"},
        {"Code 39 SS", "NIYWPSVWYYIWS1X7", "39"},
        {"Code 39 SS NC", "NL", "39"},
        {"LOGMARS", "EGCCLMMC54WA1", "39"},
        {"Code 32", "A74965771", "39"},
        {"PZN7", "PZN-3221567", "39"},
        {"PZN8", "PZN-28414243", "39"},
        {"CIP7", "070555", "39"},
        {"HIBC39", "B34J", "39"},
        {"DutchPharma", "1547320309319", "39"},
        {"PortuPharma", "4172323", "39"},
        {"Code 39 Full Ascii", "3I", "39"},
        {"GS1 14 As GS1 128", "0707620088951", "EAN128"},
        {"SSCC 14", "1371703076004", "EAN128"},
        {"SSCC 18 As GS1 128", "67400328638315118", "EAN128"},
        {"EAN 128", "(01)09501101020917(10)IT", "EAN128"},
        {"GS1 128", "(01)08576968204733(10)IT", "EAN128"},
        {"Codabar", "1693", "Codabar"},
        {"Small EAN", "4073034", "EAN8 or MS7"},
        {"UPC A Old Style", "05116568042", "UPCA"},
        {"GAP", "09072006416", "UPCA"},
        {"UPC A American", "08251422475", "UPCA"},
        {"UPC A", "04018800102", "UPCA"},
        {"UPC 12", "05649038625", "UPCA"},
        {"GS1 12", "03550299214", "UPCA"},
        {"UPCA-UPC12-UCC12", "08922766155", "UPCA"},
        {"UPC E", "07310000962", "UPCe"},
        {"UPC E 8 Digit", "0702877", "UPCe"},
        {"M&S BEL", "0126030", "128 or MS BEL or MS SHOE"},
        {"M&S HGBSL", "0937567", "128 or MS BEL or MS SHOE"},
        {"ITF6 NoCheck", "083441", "ITF"},
        {"M&S Shoe", "0159964", "128 or MS BEL or MS SHOE"},
        {"M&S Shoe O", "0431014", "128 or MS BEL or MS SHOE"},
        {"M&S T&B", "5998378", "128 or MS BEL or MS SHOE"},
        {"M&S T&B O", "1135866", "128 or MS BEL or MS SHOE"},
        {"MS 7A", "0662839", "EAN8 or MS7"},
        {"MS 7B", "5651853", "EAN8 or MS7"},
        {"MS 7C", "1344491", "EAN8 or MS7"},
        {"DUN 16", "7103211525919", "ITF"},
        {"ITF Ethel Austin", "863175", "ITF"},
        {"MotherCare 13", "502102500487", "EAN-GS1 13"},
        {"MotherCare", "506810337078", "EAN-GS1 13"},
        {"MC", "501497800268", "EAN-GS1 13"},
        {"MCare", "506999030666", "EAN-GS1 13"},
        {"Plus Code", "506025243615", "EAN-GS1 13"},
    };
    std::size_t exports = 0, cuts = 0;
    for (const Row& r : rows) {
        const std::size_t bar = r.data.find('|');
        const std::size_t addOn = bar == std::string::npos ? 0 : r.data.size() - bar - 1;
        for (const auto& [size, reduction] : {std::pair{100.0, 0}, {200.0, 0}, {80.0, 20}}) {
            SCOPED_TRACE(r.type + " \"" + r.data + "\" at " + std::to_string(size) + " %, reduction " +
                         std::to_string(reduction));
            const std::string file = exportSymbol({r.type, r.data, ""}, size, reduction);
            ASSERT_FALSE(file.empty());
            const std::string eps = test::slurpFile(file);
            fs::remove(file);
            const std::vector<test::BarRect> rects = test::barRects(eps);
            ASSERT_GT(rects.size(), 3u);
            ++exports;
            const std::string whole = verifyBytes(eps, reduction);
            ASSERT_TRUE(whole.starts_with("Code is " + r.symbology + "\rCode reads ")) << whole;
            ASSERT_NE(whole.find(kPass), std::string::npos) << whole;
            const std::string reads = test::reportLines(whole).at(1);
            // The bars of the main symbol of one with an add-on.
            const std::size_t mainBars = addOn == 0 ? 0 : rects.size() - (addOn == 2 ? 7 : 16);
            for (std::size_t bars = 1; bars < rects.size(); ++bars) {
                ++cuts;
                const std::vector<test::BarRect> cut(rects.begin(), rects.begin() + bars);
                const std::string report = verifyBytes(test::withBarRects(eps, cut), reduction);
                if (report.find(kPass) == std::string::npos) continue;
                const std::string cutReads = test::reportLines(report).at(1);
                if (bars == mainBars) {
                    EXPECT_EQ(cutReads, reads.substr(0, reads.rfind(' '))) << bars << " bars";
                } else if (addOn == 5 && bars == mainBars + 7) {
                    EXPECT_EQ(cutReads, reads.substr(0, reads.size() - 3)) << bars << " bars";
                } else {
                    ADD_FAILURE() << bars << " of " << rects.size()
                                  << " bars pass: " << test::reportLines(report)[0] << ", " << cutReads;
                }
            }
        }
    }
    RecordProperty("exports", static_cast<int>(exports));
    RecordProperty("cuts", static_cast<int>(cuts));
}

// Full ASCII Code 39 with its mod 43 check character, as a design in the
// windows may make it, of data holding control bytes (which the file's
// options line writes as '-'): it passes with its own characters, the check
// character the sum of the drawn characters' values (ISO/IEC 16388), at every
// size and reduction, and without the check character too.
TEST_F(OwnExportsTable, FullAsciiWithControlBytesPassesWithAndWithoutItsCheckCharacter) {
    const struct {
        const char* name;
        std::string data, checked, plain;  // the data lines with and without the check character
    } rows[] = {
        {"tab", "A\tB", "A$IBZ", "A$IB"},
        {"CR and ESC", "\r\x1b", "$M%AR", "$M%A"},
        {"dashes and a tab", "--\t", "--$I0", "--$I"},
    };
    for (const auto& r : rows) {
        for (const std::int32_t check : {0, 1}) {
            for (const auto& [size, reduction] : {std::pair{100.0, 0}, {200.0, 0}, {80.0, 20}}) {
                SCOPED_TRACE(std::string(r.name) + (check == 0 ? " with" : " without") +
                             " its check character at " + std::to_string(size) + " %, reduction " +
                             std::to_string(reduction));
                const std::string file = test::exportCode(dataHome() / "out", "Code 39 Full Ascii", r.data,
                                                          test::vectorDialects()[3], [&] {
                                                              ds.nCheck = check;
                                                              ds.Siz = size;
                                                              ds.BWidthRed = reduction;
                                                          });
                ASSERT_FALSE(file.empty());
                const std::string report = verify(file, reduction);
                fs::remove(file);
                EXPECT_TRUE(
                    report.starts_with("Code is 39\rCode reads " + (check == 0 ? r.checked : r.plain) + "\r"))
                    << report;
                EXPECT_NE(report.find(kPass), std::string::npos) << report;
            }
        }
    }
}

// Code 93 is no symbology the verifier reads: it says so, whatever its length,
// size or reduction, and never takes it for another.
TEST_F(OwnExportsTable, CodeNinetyThreeIsNotRecognised) {
    for (const std::string data : {"A", "ABC", "CODE93", "HELLO WORLD 1234", "0123456789012345678901"}) {
        for (const double size : {80.0, 100.0, 150.0, 200.0}) {
            for (const std::int32_t reduction : {0, 20, 50}) {
                SCOPED_TRACE(data + " at " + std::to_string(size) + " %, " + std::to_string(reduction) +
                             " um");
                const std::string file = exportSymbol({"Code 93", data, ""}, size, reduction);
                ASSERT_FALSE(file.empty());
                EXPECT_EQ(verify(file, reduction), "Code is not recognised\rPaths are not a barcode");
                fs::remove(file);
            }
        }
    }
}

// One bar made 2 micrometres wider on its right: the bar and the space after
// it fail, nothing else; one micrometre is within the tolerance.
TEST_F(OwnExportsTable, AnEditedBarFailsInItsTwoCells) {
    const Symbol symbols[] = {
        {"UPC E", "04210000526", "Code is UPCe\rCode reads 04252614\r"},
        {"Code 39", "ABC", "Code is 39\rCode reads ABC\r", 5},
        {"Code 39", "ABC", "Code is 39\rCode reads ABC\r", 3},
        {"Code 128", "HELLO", std::string(kCode128Line) + "HELLO\r", kAsTheTypeSetsIt,
         Code128Variation::kSetA},
        {"ITF", "123456789", "Code is ITF\rCode reads 1234567895\r"},
        {"Codabar", "1234567890123", "Code is Codabar\rCode reads A12345678901237B\r"},
    };
    for (const Symbol& s : symbols) {
        for (const std::int32_t reduction : {0, 50}) {
            SCOPED_TRACE(s.type + " \"" + s.data + "\" ratio " + std::to_string(s.ratio) + ", reduction " +
                         std::to_string(reduction));
            const std::string eps = test::slurpFile(exportSymbol(s, 100.0, reduction));
            const std::vector<test::BarRect> rects = test::barRects(eps);
            ASSERT_GT(rects.size(), 6u);
            for (const double microns : {2.0, 1.0}) {
                auto edited = rects;
                edited[5].x1 += microns * test::kPointsPerMicron;
                const std::string report = verifyBytes(test::withBarRects(eps, edited), reduction);
                EXPECT_TRUE(report.starts_with(s.lines)) << report;
                EXPECT_NE(report.find(microns > 1.0 ? kFail : kPass), std::string::npos) << report;
                const auto cells = test::tableCells(report, "Bar/Space Deviances");
                ASSERT_FALSE(cells.empty()) << report;
                std::map<int, std::string> off;
                for (const auto& [element, cell] : cells)
                    if (cell != " 0.00    ") off[element] = cell;
                const std::string plus = microns > 1.0 ? " 2.00    " : " 1.00    ";
                const std::string minus = microns > 1.0 ? " -2.00   " : " -1.00   ";
                EXPECT_EQ(off, (std::map<int, std::string>{{11, plus}, {12, minus}}));
            }
        }
    }
}

// A bar of the add-on made 5 micrometres wider on its right fails in its
// own cell and the space after it, at every size and reduction, whether the
// add-on has two digits or five; the main symbol's cells stay 0.
TEST_F(OwnExportsTable, AWiderAddOnBarFailsInItsCells) {
    const struct {
        Symbol symbol;
        std::size_t mainBars;
    } symbols[] = {
        {{"EAN 13", "501234567890|12", "Code is EAN-GS1 13\rCode reads 5012345678900 12\r"}, 30},
        {{"EAN 13", "501234567890|12345", "Code is EAN-GS1 13\rCode reads 5012345678900 12345\r"}, 30},
        {{"UPC A", "01234567890|12345", "Code is UPCA\rCode reads 0012345678905 12345\r"}, 30},
        {{"UPC E", "04210000526|12", "Code is UPCe\rCode reads 04252614 12\r"}, 17},
        {{"UPC E", "11230000045|12345", "Code is UPCe\rCode reads 11234538 12345\r"}, 17},
        {{"ISBN -OCRB", "030640615|51299", "Code is ISBN\rCode reads 9780306406157 51299\r"}, 30},
        {{"ISSN -OCRB", "1234567|05", "Code is ISSN\rCode reads 9771234567003 05\r"}, 30},
    };
    for (const auto& [s, mainBars] : symbols) {
        for (const double size : {80.0, 200.0}) {
            for (const std::int32_t reduction : {0, 50}) {
                SCOPED_TRACE(s.type + " \"" + s.data + "\" at " + std::to_string(size) + " %, reduction " +
                             std::to_string(reduction));
                const std::string eps = test::slurpFile(exportSymbol(s, size, reduction));
                const std::vector<test::BarRect> rects = test::barRects(eps);
                ASSERT_GT(rects.size(), mainBars + 3);
                // The guard's first bar, the first digit's first bar and the add-on's last bar.
                for (const std::size_t bar : {mainBars, mainBars + 2, rects.size() - 1}) {
                    auto edited = rects;
                    edited[bar].x1 += 5.0 * test::kPointsPerMicron;
                    const std::string report = verifyBytes(test::withBarRects(eps, edited), reduction);
                    EXPECT_TRUE(report.starts_with(s.lines)) << report;
                    EXPECT_NE(report.find(kFail), std::string::npos) << report;
                    std::map<int, std::string> off;
                    for (const auto& [element, cell] : test::tableCells(report, "Bar/Space Deviances"))
                        if (cell != " 0.00    ") off[element] = cell;
                    const int element = 2 * static_cast<int>(bar) + 1;
                    std::map<int, std::string> expected{{element, " 5.00    "}};
                    // The last bar has no space after it.
                    if (bar + 1 < rects.size()) expected[element + 1] = " -5.00   ";
                    EXPECT_EQ(off, expected) << report;
                }
            }
        }
    }
}

// The two tables of a report list every bar and space of the symbol, in the
// order drawn: the measured table holds the drawn widths, the deviation table
// zeros; a bar edited at the symbol's end fails in the last two cells.
// Codabar writes a character and the gap after it a line.
TEST_F(OwnExportsTable, TheTablesListEveryBarAndSpace) {
    const Symbol symbols[] = {
        {"Codabar", "0", "Code is Codabar\rCode reads A00B\r"},
        {"Codabar", "1234567890123", "Code is Codabar\rCode reads A12345678901237B\r"},
        {"UPC E", "04210000526", "Code is UPCe\rCode reads 04252614\r"},
        {"UPC E", "01200000787", "Code is UPCe\rCode reads 01278703\r"},
        {"EAN 13", "501234567890", "Code is EAN-GS1 13\rCode reads 5012345678900\r"},
        {"EAN 13", "501234567890|12345", "Code is EAN-GS1 13\rCode reads 5012345678900 12345\r"},
        {"UPC A", "01234567890|12", "Code is UPCA\rCode reads 0012345678905 12\r"},
        {"UPC E", "04210000526|12", "Code is UPCe\rCode reads 04252614 12\r"},
        {"EAN 8", "9638507", "Code is EAN8 or MS7\rCode reads 96385074\r"},
        {"Small EAN", "1278127", "Code is EAN8 or MS7\rCode reads 12781270\r"},
        {"ITF", "123456789", "Code is ITF\rCode reads 1234567895\r"},
        {"Code 39", "ABC", "Code is 39\rCode reads ABC\r", 5},
        {"Code 128", "HELLO", std::string(kCode128Line) + "HELLO\r", kAsTheTypeSetsIt,
         Code128Variation::kSetA},
    };
    const std::string_view titles[] = {"Actual Measurements", "Bar/Space Deviances"};
    for (const Symbol& s : symbols) {
        for (const double size : {80.0, 100.0, 200.0}) {
            for (const std::int32_t reduction : {0, 50}) {
                SCOPED_TRACE(s.type + " \"" + s.data + "\" at " + std::to_string(size) + " %, reduction " +
                             std::to_string(reduction));
                const std::string file = exportSymbol(s, size, reduction);
                ASSERT_FALSE(file.empty());
                const std::string eps = test::slurpFile(file);
                fs::remove(file);
                const std::vector<test::BarRect> rects = test::barRects(eps);
                ASSERT_GT(rects.size(), 6u);
                // Element k from 1: bars at odd k, the spaces between them at even k.
                std::vector<double> drawn;
                for (std::size_t b = 0; b < rects.size(); ++b) {
                    if (b > 0) drawn.push_back((rects[b].x0 - rects[b - 1].x1) / test::kPointsPerMicron);
                    drawn.push_back((rects[b].x1 - rects[b].x0) / test::kPointsPerMicron);
                }
                const std::string clean = verifyBytes(eps, reduction);
                ASSERT_TRUE(clean.starts_with(s.lines)) << clean;
                EXPECT_NE(clean.find(kPass), std::string::npos) << clean;
                const auto widths = test::tableCells(clean, titles[0]);
                const auto deviances = test::tableCells(clean, titles[1]);
                ASSERT_EQ(widths.size(), drawn.size()) << clean;
                ASSERT_EQ(deviances.size(), drawn.size()) << clean;
                for (std::size_t k = 0; k < drawn.size(); ++k) {
                    const int element = static_cast<int>(k) + 1;
                    EXPECT_NEAR(std::stod(widths.at(element)), drawn[k], 0.02) << "element " << element;
                    EXPECT_EQ(deviances.at(element), " 0.00    ") << "element " << element;
                }
                if (s.type == "Codabar") {
                    // Every line after the header starts a character.
                    const auto lines = test::reportLines(clean);
                    for (const std::string_view title : titles) {
                        std::size_t i = 0;
                        while (i < lines.size() && !lines[i].starts_with(title)) ++i;
                        ASSERT_LT(i + 1, lines.size());
                        EXPECT_TRUE(lines[i + 1].starts_with("    B       S ")) << lines[i + 1];
                        std::size_t rows = 0;
                        for (i += 2; i < lines.size() && !lines[i].empty(); ++i) ++rows;
                        const std::size_t characters = s.lines.size() - s.lines.find("reads ") - 7;
                        EXPECT_EQ(rows, characters) << clean;
                    }
                }
                // The last bar 2 micrometres wider on its left: the space
                // before it and the bar fail.
                auto edited = rects;
                edited.back().x0 -= 2.0 * test::kPointsPerMicron;
                const std::string edit = verifyBytes(test::withBarRects(eps, edited), reduction);
                EXPECT_NE(edit.find(kFail), std::string::npos) << edit;
                std::map<int, std::string> off;
                for (const auto& [element, cell] : test::tableCells(edit, titles[1]))
                    if (cell != " 0.00    ") off[element] = cell;
                const int last = static_cast<int>(drawn.size());
                EXPECT_EQ(off, (std::map<int, std::string>{{last - 1, " -2.00   "}, {last, " 2.00    "}}));
            }
        }
    }
}

}  // namespace
}  // namespace ludmark
