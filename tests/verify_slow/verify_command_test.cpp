// `ludmark verify` run as a program on files that `ludmark make` wrote: a
// symbol with an add-on passes whatever add-on the saved design holds, our
// own PDF export reads as the EPS does, and a file cut short is refused as
// incomplete rather than measured.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "production/settings_file.h"
#include "symbology/core/design_state.h"
#include "test_paths.h"
#include "tests/support/cli_export_fixture.h"
#include "tests/support/files.h"
#include "tests/support/verify_fixture.h"

namespace ludmark {
namespace {

namespace fs = std::filesystem;
using test::CliRun;
using test::shellQuote;
using test::slurpFile;

constexpr std::string_view kPass = "Within readable specification - PASS\n";

class VerifyCommand : public test::CliExportFixture {
   protected:
    // The file `ludmark make --reset` wrote for this type, data and kind, its
    // bars reduced by `bwr` micrometres (this make stands for the fixture's).
    std::string make(const std::string& type, const std::string& data, const std::string& kind,
                     const std::string& size = "100", const std::string& bwr = "0") {
        return madeFile(run({"make", "--reset", "--type", type, "--data", data, "--size", size, "--bwr", bwr,
                             "--save", kind, "--folder", out().string()}));
    }
};

// Every retail symbol with an add-on, in EPS and in PDF, passes with the
// digits it was made from, from the defaults (--reset) and from a saved
// design that holds no add-on or another symbol's.
TEST_F(VerifyCommand, AddOnsPassWhateverTheSavedDesignHolds) {
    struct Row {
        const char *type, *data, *lines;
    } rows[] = {
        {"EAN 13", "501234567890|12", "Code is EAN-GS1 13\nCode reads 5012345678900 12\n"},
        {"UPC A", "01234567890|12345", "Code is UPCA\nCode reads 0012345678905 12345\n"},
        {"UPC E", "04210000526|12345", "Code is UPCe\nCode reads 04252614 12345\n"},
        {"ISBN-13", "978030640615|51299", "Code is ISBN\nCode reads 9780306406157 51299\n"},
        {"ISSN -OCRB", "1234567|05", "Code is ISSN\nCode reads 9771234567003 05\n"},
        {"Small EAN", "1278127", "Code is EAN8 or MS7\nCode reads 12781270\n"},
    };
    const std::string designs[] = {"", "98765"};
    for (const std::string& saved : designs) {
        // The saved design: an EAN-13 holding this add-on text.
        resetDesignStateToStartValues();
        ResetBarcodeDefaults();
        ds.code = 0;
        test::setMainData("400638133393");
        test::setAddOnData(saved);
        ASSERT_TRUE(saveDefaultSettings());
        for (const Row& r : rows) {
            for (const char* kind : {"eps", "pdf"}) {
                SCOPED_TRACE(std::string(r.type) + " " + r.data + " " + kind + ", saved add-on \"" + saved +
                             "\"");
                const std::string file = make(r.type, r.data, kind, "150", "20");
                ASSERT_FALSE(file.empty());
                for (const bool reset : {false, true}) {
                    const CliRun v = reset ? run({"verify", "--reset", file}) : run({"verify", file});
                    EXPECT_EQ(v.status, 0) << v.out << v.err;
                    EXPECT_TRUE(v.out.starts_with(r.lines)) << v.out;
                    EXPECT_NE(v.out.find(kPass), std::string::npos) << v.out;
                    EXPECT_EQ(v.err, "");
                }
            }
        }
    }
}

// A file cut short, its bars whole, is incomplete: exit 2, saying so, and the
// log keeps the report of the last run.  Cut inside the bars with its end
// kept, what is left is no symbol read here.
TEST_F(VerifyCommand, AFileCutShortIsIncomplete) {
    for (const char* kind : {"eps", "pdf"}) {
        SCOPED_TRACE(kind);
        const std::string file = make("EAN 13", "501234567890", kind);
        const std::string whole = slurpFile(file);
        const std::size_t end = whole.find("%%Barcode: End Data");
        ASSERT_NE(end, std::string::npos);
        ASSERT_EQ(run({"verify", "--reset", file}).status, 0);
        const std::string earlier = test::readVerifierLog();
        // Just after the bars, and just before the end marker.
        for (const std::size_t length : {end + 30, whole.rfind("%%EOF")}) {
            const std::string cut = write("cut.eps", whole.substr(0, length));
            const CliRun v = run({"verify", "--reset", cut});
            EXPECT_EQ(v.status, 2) << v.out;
            EXPECT_EQ(v.out, "");
            EXPECT_EQ(v.err, "Alert: The file is incomplete: it ends before its end marker \"%%EOF\": " +
                                 cut + "\n");
            EXPECT_EQ(test::readVerifierLog(), earlier);
        }
    }
    const std::string eps = slurpFile(make("EAN 13", "501234567890", "eps"));
    const auto whole = test::barRects(eps);
    ASSERT_EQ(whole.size(), 30u);
    for (const std::size_t bars : {17u, 22u}) {
        SCOPED_TRACE(bars);
        auto rects = whole;
        rects.resize(bars);
        const CliRun v = run({"verify", "--reset", write("short.eps", test::withBarRects(eps, rects))});
        EXPECT_EQ(v.status, 1);
        EXPECT_EQ(v.out, "Code is not recognised\nPaths are not a barcode\n");
    }
}

// An ITF 14 cut after its 14th or 29th bar, with the file's end marker put
// right after that bar, still reads as ITF (of 4 and 10 digits): it is not
// the ITF 14 its file was made as, and never passes.  So with a DUN 16 cut
// after its 39th bar (14 digits).
TEST_F(VerifyCommand, ACutFixedLengthItfIsNotRecognised) {
    const struct {
        const char *type, *data;
        std::size_t bars;
    } cuts[] = {
        {"ITF 14", "1234567890123", 14}, {"ITF 14", "1234567890123", 29}, {"DUN 16", "123456789012345", 39}};
    for (const auto& c : cuts) {
        for (const char* bwr : {"0", "200"}) {
            SCOPED_TRACE(std::string(c.type) + " cut after bar " + std::to_string(c.bars) + ", reduction " +
                         bwr);
            const std::string file = make(c.type, c.data, "eps", "100", bwr);
            ASSERT_FALSE(file.empty());
            const CliRun whole = run({"verify", file});
            EXPECT_EQ(whole.status, 0) << whole.out << whole.err;
            const std::string eps = slurpFile(file);
            std::size_t at = eps.find("%%Barcode: Barcode\r");
            ASSERT_NE(at, std::string::npos);
            for (std::size_t bar = 0; bar < c.bars; ++bar) {
                at = eps.find("\rf\r", at);
                ASSERT_NE(at, std::string::npos);
                at += 3;
            }
            const CliRun v = run({"verify", write("cut.eps", eps.substr(0, at) + "%%EOF\r")});
            EXPECT_EQ(v.status, 1) << v.out << v.err;
            EXPECT_EQ(v.out, "Code is not recognised\nPaths are not a barcode\n");
            EXPECT_EQ(v.err, "");
        }
    }
}

// A cut as a user makes it: an EAN-13 cut after its 17th
// bar with the end marker put back once read as the UPC-E its centre guard
// ends like, and passed.  The type its file names decides, in EPS and in
// PDF: the same UPC-E named as an EAN-13 is not recognised, named as a type
// this program does not give it reads by its patterns.
TEST_F(VerifyCommand, OnlyTheTypeTheFileNamesIsRead) {
    const struct {
        const char *data, *size, *bwr;
    } cuts[] = {{"653634450755", "100", "0"}, {"955833232310", "200", "0"}, {"961282747199", "80", "20"}};
    for (const auto& c : cuts) {
        SCOPED_TRACE(std::string(c.data) + " at " + c.size + " %, reduction " + c.bwr);
        const std::string file = make("EAN 13", c.data, "eps", c.size, c.bwr);
        ASSERT_FALSE(file.empty());
        const std::string eps = slurpFile(file);
        std::size_t at = eps.find("%%Barcode: Barcode\r");
        ASSERT_NE(at, std::string::npos);
        for (int bar = 0; bar < 17; ++bar) {
            at = eps.find("\rf\r", at);
            ASSERT_NE(at, std::string::npos);
            at += 3;
        }
        const CliRun v = run({"verify", write("cut.eps", eps.substr(0, at) + "%%EOF\r")});
        EXPECT_EQ(v.status, 1) << v.out << v.err;
        EXPECT_EQ(v.out, "Code is not recognised\nPaths are not a barcode\n");
        EXPECT_EQ(v.err, "");
    }
    for (const char* kind : {"eps", "pdf"}) {
        SCOPED_TRACE(kind);
        const std::string upce = slurpFile(make("UPC E", "04210000526", kind));
        const std::string named = "{type:\"UPC E\",";
        const std::size_t at = upce.find(named);
        ASSERT_NE(at, std::string::npos);
        const auto renamed = [&](const std::string& type) {
            std::string bytes = upce;
            bytes.replace(at, named.size(), "{type:\"" + type + "\",");
            return run({"verify", write(std::string("renamed.") + kind, bytes)});
        };
        CliRun v = renamed("UPC E");
        EXPECT_EQ(v.status, 0) << v.out << v.err;
        EXPECT_TRUE(v.out.starts_with("Code is UPCe\nCode reads 04252614\n")) << v.out;
        v = renamed("EAN 13");
        EXPECT_EQ(v.status, 1) << v.out << v.err;
        EXPECT_EQ(v.out, "Code is not recognised\nPaths are not a barcode\n");
        v = renamed("A Type Of My Own");
        EXPECT_EQ(v.status, 0) << v.out << v.err;
        EXPECT_TRUE(v.out.starts_with("Code is UPCe\nCode reads 04252614\n")) << v.out;
    }
}

// Data holding a tab, a CR, an ESC, a blank or bytes of 128 and more, in
// every linear family the verifier reads and that takes them, passes with
// the reading its symbol carries, in EPS and in PDF.  The file's options line
// writes those bytes as '-' (and the types of digits leave the blank out of
// their data): its data with a '-' must still tell the whole symbol.
TEST_F(VerifyCommand, ControlBytesBlanksAndBytesBeyondAsciiPassWithTheirOwnReading) {
    constexpr std::string_view k39 = "Code is 39\nCode reads ";
    constexpr std::string_view k128 = "Code is 128 or MS BEL or MS SHOE\nCode reads ";
    const struct {
        const char* name;
        std::string type, data;
        std::string lines;  // the type and data lines
    } rows[] = {
        {"full ASCII tab", "Code 39 Full Ascii", "A\tB", std::string(k39) + "A$IB\n"},
        {"full ASCII CR", "Code 39 Full Ascii", "A\rB", std::string(k39) + "A$MB\n"},
        {"full ASCII ESC", "Code 39 Full Ascii",
         "\x1b"
         "AB",
         std::string(k39) + "%AAB\n"},
        {"full ASCII blank", "Code 39 Full Ascii", "a b", std::string(k39) + "+A +B\n"},
        {"full ASCII all four", "Code 39 Full Ascii", "\tA\rb \x1b-", std::string(k39) + "$IA$M+B %A-\n"},
        {"full ASCII dashes and a tab", "Code 39 Full Ascii", "--\t--", std::string(k39) + "--$I--\n"},
        {"Code 39 blank", "Code 39", "A B", std::string(k39) + "A B\n"},
        {"Code 128 tab", "Code 128", "A\tB", std::string(k128) + "A\\x09B\n"},
        {"Code 128 CR", "Code 128", "A\rB", std::string(k128) + "A\\x0DB\n"},
        {"Code 128 ESC", "Code 128",
         "\x1b"
         "AB",
         std::string(k128) + "\\x1BAB\n"},
        {"Code 128 blank", "Code 128", "a b", std::string(k128) + "a b\n"},
        {"Code 128 byte 0x80", "Code 128",
         "A\x80"
         "B",
         std::string(k128) + "A\\x80B\n"},
        {"Code 128 byte 0x9F", "Code 128",
         "A\x9f"
         "B",
         std::string(k128) + "A\\x9FB\n"},
        {"Code 128 byte 0xA0", "Code 128",
         "A\xa0"
         "B",
         std::string(k128) + "A\xc2\xa0"
                             "B\n"},
        {"Code 128 byte 0xFF", "Code 128",
         "A\xff"
         "B",
         std::string(k128) + "A\xc3\xbf"
                             "B\n"},
        {"Code 128 e-acute in UTF-8", "Code 128",
         "A\xc3\xa9"
         "B",
         std::string(k128) + "A\xc3\xa9"
                             "B\n"},
        {"Code 128 bytes and a dash", "Code 128", "\t\xc3\xa9\x1b\xff-",
         std::string(k128) + "\\x09\xc3\xa9\\x1B\xc3\xbf-\n"},
        {"Code 128 tab escape beside a tab", "Code 128", "\\t\t", std::string(k128) + "\\x09\\x09\n"},
        {"Code 128 NC", "Code 128 NC", "A\tB\x80", std::string(k128) + "A\\x09B\\x80\n"},
        {"CIP13", "CIP13", "A\tB\xff", std::string(k128) + "A\\x09B\xc3\xbf\n"},
        {"EAN 13 blank", "EAN 13", "501234 567890", "Code is EAN-GS1 13\nCode reads 5012345678900\n"},
        {"ITF blank", "ITF", "1234 56789", "Code is ITF\nCode reads 1234567895\n"},
        {"Codabar blank", "Codabar", "12 34", "Code is Codabar\nCode reads A12346B\n"},
        // GS1 data holds no blank (the build refuses it by name): its hyphen, a character of GS1 data.
        {"EAN 128 hyphen", "EAN 128", "(10)12-34", "Code is EAN128\nCode reads 1012-34\n"},
    };
    for (const auto& r : rows) {
        for (const char* kind : {"eps", "pdf"}) {
            SCOPED_TRACE(std::string(r.name) + ", " + kind);
            const std::string file = make(r.type, r.data, kind);
            ASSERT_FALSE(file.empty());
            const CliRun v = run({"verify", file});
            EXPECT_EQ(v.status, 0) << v.out << v.err;
            EXPECT_TRUE(v.out.starts_with(r.lines)) << v.out;
            EXPECT_NE(v.out.find(kPass), std::string::npos) << v.out;
            EXPECT_EQ(v.err, "");
        }
    }
}

// Every export passes at the size it was made at, a fraction included (any
// number from 10 to 1000 %): the size its file names is the one it is
// measured against, and the one its report says it is sized at (a form whose
// 100 % draws another module than its symbology's in proportion: ITF Ethel
// Austin's, M&S BEL's and M&S Shoe's half).  Over the families the verifier
// reads, in EPS and PDF, with and without a bar-width reduction.
TEST_F(VerifyCommand, EveryExportPassesAtTheSizeItWasMadeAt) {
    struct Row {
        int line;
        const char *type, *data, *size, *kind, *bwr, *height;
        const char *lines, *sized;
    } rows[] = {
        {__LINE__, "EAN 13", "501234567890", "100.5", "eps", "0", "26.26",
         "Code is EAN-GS1 13\nCode reads 5012345678900\n", "100.500000"},
        {__LINE__, "EAN 13", "501234567890", "100.5", "pdf", "0", "26.26",
         "Code is EAN-GS1 13\nCode reads 5012345678900\n", "100.500000"},
        {__LINE__, "EAN 13", "501234567890", "100.1", "eps", "0", "26.26",
         "Code is EAN-GS1 13\nCode reads 5012345678900\n", "100.100000"},
        {__LINE__, "EAN 13", "501234567890|12345", "187.25", "eps", "20", "49",
         "Code is EAN-GS1 13\nCode reads 5012345678900 12345\n", "187.250000"},
        {__LINE__, "UPC A", "01234567890", "100.25", "pdf", "0", "26.26",
         "Code is UPCA\nCode reads 0012345678905\n", "100.250000"},
        {__LINE__, "UPC E", "04210000526|12", "80.75", "eps", "0", "21",
         "Code is UPCe\nCode reads 04252614 12\n", "80.750000"},
        {__LINE__, "EAN 8", "9638507", "10.5", "eps", "0", "3", "Code is EAN8 or MS7\nCode reads 96385074\n",
         "10.500000"},
        {__LINE__, "Small EAN", "1278127", "66.6", "pdf", "0", "5",
         "Code is EAN8 or MS7\nCode reads 12781270\n", "66.600000"},
        {__LINE__, "MS 7A", "1234567", "45.5", "eps", "0", "10", "Code is EAN8 or MS7\nCode reads 12345670\n",
         "45.500000"},
        {__LINE__, "ISBN -OCRB", "030640615|51299", "123.456", "eps", "0", "33",
         "Code is ISBN\nCode reads 9780306406157 51299\n", "123.456000"},
        {__LINE__, "ISSN -OCRB", "1234567|05", "95.5", "pdf", "0", "25",
         "Code is ISSN\nCode reads 9771234567003 05\n", "95.500000"},
        {__LINE__, "ITF 14", "1234567890123", "150.5", "eps", "0", "50",
         "Code is ITF\nCode reads 12345678901231\n", "150.500000"},
        {__LINE__, "ITF", "123456789", "33.333333", "pdf", "30", "12", "Code is ITF\nCode reads 1234567895\n",
         "33.333333"},
        {__LINE__, "ITF Ethel Austin", "1234567890", "100.5", "eps", "0", "15",
         "Code is ITF\nCode reads 1234567890\n", "50.250000"},
        {__LINE__, "Code 128", "Hello World 0123", "99.9", "pdf", "0", "33",
         "Code is 128 or MS BEL or MS SHOE\nCode reads Hello World 0123\n", "99.900000"},
        {__LINE__, "GS1 128", "(00)395011010013000013", "250.75", "eps", "50", "83",
         "Code is EAN128\nCode reads 00395011010013000013\n", "250.750000"},
        {__LINE__, "M&S BEL", "1234567890123", "45.5", "eps", "0", "15",
         "Code is 128 or MS BEL or MS SHOE\nCode reads 00000012345678901231\n", "22.750000"},
        {__LINE__, "M&S Shoe", "1234567890", "333.3", "pdf", "0", "50",
         "Code is 128 or MS BEL or MS SHOE\nCode reads 1234567890\n", "166.650000"},
        {__LINE__, "Code 39", "CODE-39 $/+%.", "99.9", "eps", "0", "33",
         "Code is 39\nCode reads CODE-39 $/+%.\n", "99.900000"},
        {__LINE__, "Codabar", "1234567890123", "987.654321", "pdf", "0", "200",
         "Code is Codabar\nCode reads A12345678901237B\n", "987.654321"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.line) + ": " + r.type + " at " + r.size + " % as " + r.kind);
        const CliRun m =
            run({"make", "--reset", "--type", r.type, "--data", r.data, "--size", r.size, "--bwr", r.bwr,
                 "--height", r.height, "--save", r.kind, "--folder", out().string()});
        ASSERT_EQ(m.status, 0) << m.err;
        const std::string file = m.out.substr(0, m.out.find('\n'));
        const CliRun v = run({"verify", file});
        EXPECT_EQ(v.status, 0) << v.out;
        EXPECT_TRUE(v.out.starts_with(r.lines)) << v.out;
        EXPECT_NE(v.out.find("\nCode is Sized at " + std::string(r.sized) + "%\n"), std::string::npos)
            << v.out;
        // The bars measure that size: no line says otherwise.
        EXPECT_EQ(v.out.find("The bars measure"), std::string::npos) << v.out;
        EXPECT_NE(v.out.find("\nBWR Measured As   " + std::string(r.bwr) + " microns\n"), std::string::npos)
            << v.out;
        EXPECT_NE(v.out.find(kPass), std::string::npos) << v.out;
        EXPECT_EQ(v.err, "");
        fs::remove(file);
    }
}

// A design saved at a size with a fraction makes exports that pass (make
// without --reset or --size, from the saved "Default").
TEST_F(VerifyCommand, ADesignSavedAtASizeWithAFractionMakesExportsThatPass) {
    resetDesignStateToStartValues();
    ResetBarcodeDefaults();
    ds.code = 0;
    ds.Siz = 100.5;
    test::setMainData("501234567890");
    ASSERT_TRUE(saveDefaultSettings());
    for (const char* kind : {"eps", "pdf"}) {
        SCOPED_TRACE(kind);
        const CliRun m = run({"make", "--data", "501234567890", "--save", kind, "--folder", out().string()});
        ASSERT_EQ(m.status, 0) << m.err;
        const std::string file = m.out.substr(0, m.out.find('\n'));
        EXPECT_NE(slurpFile(file).find("size:\"100.500000\""), std::string::npos);
        for (const bool reset : {false, true}) {
            const CliRun v = reset ? run({"verify", "--reset", file}) : run({"verify", file});
            EXPECT_EQ(v.status, 0) << v.out;
            EXPECT_TRUE(v.out.starts_with("Code is EAN-GS1 13\nCode reads 5012345678900\n")) << v.out;
            EXPECT_NE(v.out.find("\nCode is Sized at 100.500000%\n"), std::string::npos) << v.out;
            EXPECT_NE(v.out.find(kPass), std::string::npos) << v.out;
        }
    }
}

// Codabar's longest data: 252 to 254 digits make a symbol of 255 to 257
// characters with the check digit, the start and the stop the name's form
// adds, more than its plain form takes typed.  Each is read whole and passes,
// at 100 % and at a size with a fraction.  The same symbol with its check
// character's bars made another digit's is no such export: not recognised
// with its file's data line; where the file names no data, FAIL from 255
// characters on (its digits then build another check character than the one
// read, and no form takes them as they stand).
TEST_F(VerifyCommand, CodabarsLongestDataPasses) {
    for (const std::size_t n : {251u, 252u, 253u, 254u}) {
        std::string digits;
        for (std::size_t k = 0; k < n; ++k) digits += static_cast<char>('0' + (k * 7 + n) % 10);
        for (const auto& [size, sized] : {std::pair{"100", "100.000000"}, std::pair{"87.5", "87.500000"}}) {
            for (const char* kind : {"eps", "pdf"}) {
                SCOPED_TRACE(std::to_string(n) + " digits at " + size + " % as " + kind);
                const std::string file = make("Codabar", digits, kind, size);
                ASSERT_FALSE(file.empty());
                const CliRun v = run({"verify", file});
                EXPECT_EQ(v.status, 0) << v.out.substr(0, 600);
                EXPECT_TRUE(v.out.starts_with("Code is Codabar\nCode reads A" + digits))
                    << v.out.substr(0, 400);
                EXPECT_NE(v.out.find("\nCode is Sized at " + std::string(sized) + "%\n"), std::string::npos)
                    << v.out.substr(0, 600);
                EXPECT_NE(v.out.find(kPass), std::string::npos) << v.out.substr(0, 600);
                EXPECT_EQ(v.err, "");
                const std::string eps = slurpFile(file);
                fs::remove(file);
                if (std::string_view(kind) != "eps") continue;

                // The check character (four bars before the stop's four) drawn
                // as the first digit whose bars are others.
                std::vector<test::BarRect> rects = test::barRects(eps);
                ASSERT_EQ(rects.size(), (n + 3) * 4);
                const std::size_t check = rects.size() - 8;
                // Bar widths and the gaps between them, from the character's first bar.
                const auto shape = [&](std::size_t at) {
                    std::vector<long> s;
                    for (std::size_t k = 0; k < 4; ++k) {
                        s.push_back(std::lround((rects[at + k].x1 - rects[at + k].x0) * 1e4));
                        s.push_back(std::lround((rects[at + k].x0 - rects[at].x0) * 1e4));
                    }
                    return s;
                };
                std::size_t other = 4;
                while (other < check && shape(other) == shape(check)) other += 4;
                ASSERT_LT(other, check);
                const double shift = rects[check].x0 - rects[other].x0;
                for (std::size_t k = 0; k < 4; ++k) {
                    rects[check + k] = rects[other + k];
                    rects[check + k].x0 += shift;
                    rects[check + k].x1 += shift;
                }
                const std::string edited = test::withBarRects(eps, rects);
                CliRun e = run({"verify", write("edited.eps", edited)});
                EXPECT_EQ(e.status, 1);
                EXPECT_EQ(e.out, "Code is not recognised\nPaths are not a barcode\n");
                // Without its options comment the file names no size either:
                // measured at the whole percent read, so only at 100 %.
                if (std::string_view(size) != "100") continue;
                const std::size_t options = edited.find("%%Options:");
                ASSERT_NE(options, std::string::npos);
                e = run(
                    {"verify", write("unnamed.eps", std::string(edited).erase(
                                                        options, edited.find('\r', options) + 1 - options))});
                EXPECT_TRUE(e.out.starts_with("Code is Codabar\nCode reads A" + digits))
                    << e.out.substr(0, 400);
                if (n <= 251) {
                    // 254 characters: a symbol of the plain form, which takes
                    // its characters as typed, start, stop and last digit alike.
                    EXPECT_EQ(e.status, 0) << e.out.substr(0, 600);
                    continue;
                }
                EXPECT_EQ(e.status, 1) << e.out.substr(0, 600);
                EXPECT_NE(e.out.find("Out of readable specification - FAIL\n"), std::string::npos)
                    << e.out.substr(0, 600);
            }
        }
    }
}

}  // namespace
}  // namespace ludmark
