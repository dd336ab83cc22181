// Code 128 and GS1 data exported by `ludmark make` as a user types it, then
// measured or read as a printer would print it: every GS1-128 export, typed
// with brackets, with FNC1 escapes or as Code 128 data after FNC1, passes
// `ludmark verify` at 80, 100 and 200 % with the bytes it was made from, and
// so do Code 128 exports that hold FNC4, FNC2, FNC3 and SHIFT characters,
// code sets chosen by escapes or a leading FNC1 before other data, and the
// GS1-128 artwork of the previous release (tests/data/verify); a
// DataBar Expanded export carries the check digit of an (01) typed without
// it, rendered by Ghostscript and read by zxing-cpp.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "test_paths.h"
#include "tests/support/cli_export_fixture.h"

namespace ludmark {
namespace {

namespace fs = std::filesystem;
using test::CliRun;

constexpr std::string_view kPass = "Within readable specification - PASS";

using Code128Exports = test::CliExportFixture;

TEST_F(Code128Exports, EveryGs1128ExportPassesVerification) {
    struct Row {
        const char* name;
        const char* typed;    // as an element string
        const char* escaped;  // FNC1 escapes where the separators go
        std::string reads;    // the verifier's "Code reads" text: FNC1 as <FNC1>
    };
    const std::string fnc1 = "<FNC1>";
    const Row rows[] = {
        {"FNC1 between digit runs", "(37)12(17)260101", "3712\\117260101", "3712" + fnc1 + "17260101"},
        {"variable, then a date", "(10)12(17)260101", "1012\\117260101", "1012" + fnc1 + "17260101"},
        {"key, count, date, serial", "(01)64199478233435(37)88(17)520307(21)51GEA1B6",
         "01641994782334353788\\1175203072151GEA1B6",
         "01641994782334353788" + fnc1 + "1752030721" + "51GEA1B6"},
        {"odd count before a measure", "(01)10672067728394(37)044(3103)302868",
         "011067206772839437044\\13103302868", "011067206772839437044" + fnc1 + "3103302868"},
        {"letters, digits, date", "(21)ABC(30)12345678(11)991231", "21ABC\\13012345678\\111991231",
         "21ABC" + fnc1 + "3012345678" + fnc1 + "11991231"},
        {"fixed without a predefined length", "(422)040(8005)123456(7001)1234567890123",
         "422040\\18005123456\\170011234567890123",
         "422040" + fnc1 + "8005123456" + fnc1 + "70011234567890123"},
        {"short variable elements", "(10)1(21)2(240)3", "101\\1212\\12403",
         "101" + fnc1 + "212" + fnc1 + "2403"},
        {"predefined lengths only", "(01)12345678901231(3103)000123(15)991231(20)07",
         "0112345678901231310300012315991231"
         "2007",
         "0112345678901231310300012315991231"
         "2007"},
    };
    for (const Row& r : rows) {
        for (const char* size : {"80", "100", "200"}) {
            const struct {
                const char* type;
                std::string data;
            } forms[] = {
                {"GS1 128", r.typed}, {"GS1 128", r.escaped}, {"Code 128", std::string("\\1") + r.escaped}};
            for (const auto& f : forms) {
                SCOPED_TRACE(std::string(r.name) + ": " + f.type + " " + f.data + " at " + size + " %");
                const std::string file = madeFile(f.type, f.data, size, "eps");
                ASSERT_FALSE(file.empty());
                const CliRun v = run({"verify", file});
                EXPECT_EQ(v.status, 0) << v.out;
                EXPECT_NE(v.out.find("Code is EAN128\nCode reads " + r.reads + "\n"), std::string::npos)
                    << v.out;
                EXPECT_NE(v.out.find(kPass), std::string::npos) << v.out;
                EXPECT_EQ(v.err, "");
                fs::remove(file);
            }
        }
    }
}

// The verifier reads FNC4 as the byte of 128 more, FNC2 and FNC3 as no data,
// a SHIFT character in the other set, and rebuilds the same symbol from it.
TEST_F(Code128Exports, Code128ExportsWithFunctionCharactersPassVerification) {
    struct Row {
        const char* data;
        std::string reads;  // the "Code reads" text: ISO 8859-1 bytes as UTF-8, controls as \xHH
    };
    const Row rows[] = {
        {"Gr\xC3\xBC\xC3\x9F"
         "e",
         "Gr\xC3\xBC\xC3\x9F"
         "e"},
        {"123\\d200456",
         "123\xC3\x88"
         "456"},
        {"\xC3\xA9"
         "1234\xC3\xA9",
         "\xC3\xA9"
         "1234\xC3\xA9"},
        {"\\d134\\d006", "\\x86\\x06"},
        {"\xC3\xBF\xC3\xBF\xC3\xBF\xC3\xBF", "\xC3\xBF\xC3\xBF\xC3\xBF\xC3\xBF"},
        {"A\\2B", "AB"},
        {"A\\3B", "AB"},
        {"ab\\tcd", "ab\\x09cd"},
        {"\\d000A", "\\x00A"},
        {"1234\\n5678", "1234\\x0A5678"},
    };
    for (const Row& r : rows) {
        for (const char* size : {"80", "200"}) {
            SCOPED_TRACE(std::string(r.data) + " at " + size + " %");
            const std::string file = madeFile("Code 128", r.data, size, "eps");
            ASSERT_FALSE(file.empty());
            const CliRun v = run({"verify", file});
            EXPECT_EQ(v.status, 0) << v.out;
            EXPECT_NE(v.out.find("\nCode reads " + r.reads + "\n"), std::string::npos) << v.out;
            EXPECT_NE(v.out.find(kPass), std::string::npos) << v.out;
            fs::remove(file);
        }
    }
}

// Code 128 data whose code sets the escapes chose (GS1-128 element strings
// too), or which a leading FNC1 puts before data that is no element string:
// the data read carry neither, and each export still passes `ludmark verify`
// at every size with its own data line (no escapes in it, FNC1 first as
// "EAN128"), with nothing on stderr; zxing-cpp reads the bytes from the
// rendered symbol.
TEST_F(Code128Exports, CodeSetsAndLeadingFnc1AsTypedPassVerification) {
    const std::string fnc1 = "<FNC1>";
    struct Row {
        const char* data;
        const char* code;   // the report's type line
        std::string reads;  // the data line
        std::string bytes;  // as zxing-cpp reads them: FNC1 as GS, ISO 8859-1 bytes as they are
        const char* type = "Code 128";
    };
    const Row rows[] = {
        {"x\\aAB", "128 or MS BEL or MS SHOE", "xAB", "xAB"},
        {"\\b\\c1234", "128 or MS BEL or MS SHOE", "1234", "1234"},
        {"1234\\aAB", "128 or MS BEL or MS SHOE", "1234AB", "1234AB"},
        {"\\b12345678\\c90", "128 or MS BEL or MS SHOE", "1234567890", "1234567890"},
        {"\\c12\\bAB\\c3456\\1789012", "128 or MS BEL or MS SHOE", "12AB3456" + fnc1 + "789012",
         "12AB3456\x1D"
         "789012"},
        {"1234\\bA\\c56\\c78\\1\\c90", "128 or MS BEL or MS SHOE", "1234A5678" + fnc1 + "90",
         "1234A5678\x1D"
         "90"},
        {"\\aAB\\d001\\d097CD", "128 or MS BEL or MS SHOE", "AB\\x01aCD",
         "AB\x01"
         "aCD"},
        // The byte 134 is data, FNC1 is none: two symbols, two data lines.
        {"a\\d134b", "128 or MS BEL or MS SHOE", "a\\x86b",
         "a\x86"
         "b"},
        // (zxing-cpp gives this FNC1 no byte.)
        {"a\\1b", "128 or MS BEL or MS SHOE", "a" + fnc1 + "b", "ab"},
        // Brackets met in set C are Code 128 data like any other character.
        {"A\\c(B", "128 or MS BEL or MS SHOE", "A(B", "A(B"},
        {"\\c12(34)", "128 or MS BEL or MS SHOE", "12(34)", "12(34)"},
        // FNC4 in set A and in set B.
        {"\\a\\d200\\d129X\\d250", "128 or MS BEL or MS SHOE", "\xC3\x88\\x81X\xC3\xBA", "\xC8\x81X\xFA"},
        {"\\b\xC3\xA9\\c1234", "128 or MS BEL or MS SHOE",
         "\xC3\xA9"
         "1234",
         "\xE9"
         "1234"},
        // FNC1 first, before data that is no element string.
        {"\\142212310AB", "EAN128", "42212310AB", "42212310AB"},
        {"\\1(01)12345678901231", "EAN128", "(01)12345678901231", "(01)12345678901231"},
        {"\\1991234\\1\\a56", "EAN128", "991234" + fnc1 + "56",
         "991234\x1D"
         "56"},
        {"\\1\xC3\x84"
         "116",
         "EAN128",
         "\xC3\x84"
         "116",
         "\xC4"
         "116"},
        // GS1-128 typed with set escapes.
        {"(10)AB\\c(17)260101", "EAN128", "10AB" + fnc1 + "17260101",
         "10AB\x1D"
         "17260101",
         "GS1 128"},
        {"1012\\b\\117\\c260101", "EAN128", "1012" + fnc1 + "17260101",
         "1012\x1D"
         "17260101",
         "GS1 128"},
    };
    for (const Row& r : rows) {
        for (const char* size : {"80", "100", "200"}) {
            for (const char* kind : {"eps", "pdf"}) {
                SCOPED_TRACE(std::string(r.type) + " " + r.data + " at " + size + " % as " + kind);
                const std::string file = madeFile(r.type, r.data, size, kind);
                ASSERT_FALSE(file.empty());
                const CliRun v = run({"verify", file});
                EXPECT_EQ(v.status, 0) << v.out;
                EXPECT_NE(v.out.find(std::string("Code is ") + r.code + "\nCode reads " + r.reads + "\n"),
                          std::string::npos)
                    << v.out;
                EXPECT_NE(v.out.find(kPass), std::string::npos) << v.out;
                EXPECT_EQ(v.err, "");
                if (std::string_view(size) == "100" && std::string_view(kind) == "eps") {
                    ASSERT_NO_FATAL_FAILURE(
                        expectEpsReads(file, 600, ZXing::BarcodeFormat::Code128, r.bytes));
                }
                fs::remove(file);
            }
        }
    }
}

// GS1-128 artwork of the previous release, which left set C before every
// FNC1 separator and came back after it: the build now keeps set C there,
// and the stored files still pass with their data lines.
TEST_F(Code128Exports, Gs1128ExportsOfThePreviousReleasePassVerification) {
    const std::string fnc1 = "<FNC1>";
    const struct {
        const char* file;
        std::string reads;
    } rows[] = {
        {"gs1-128_previous_release_10-12_17-260101.eps", "1012" + fnc1 + "17260101"},
        {"gs1-128_previous_release_10-12_17-260101_200.pdf", "1012" + fnc1 + "17260101"},
        {"gs1-128_previous_release_422-040_8005_7001_80.pdf",
         "422040" + fnc1 + "8005123456" + fnc1 + "70011234567890123"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.file);
        const fs::path copy = out() / r.file;
        fs::copy_file(fs::path(LUDMARK_TEST_DATA) / "verify" / r.file, copy);
        const CliRun v = run({"verify", copy.string()});
        EXPECT_EQ(v.status, 0) << v.out;
        EXPECT_NE(v.out.find("Code is EAN128\nCode reads " + r.reads + "\n"), std::string::npos) << v.out;
        EXPECT_NE(v.out.find(kPass), std::string::npos) << v.out;
        EXPECT_EQ(v.err, "");
    }
}

// (zxing-cpp reads no DataBar Expanded symbol of one (01) element alone,
// ours or zint's: that one is compared with zint's modules in the matrix
// tests.)
TEST_F(Code128Exports, DataBarExpandedCompletesTheCheckDigitOfALastKey) {
    struct Row {
        const char* typed;
        const char* read;  // as zxing-cpp gives a DataBar Expanded symbol back, AIs in brackets
    };
    const Row rows[] = {
        {"(10)AB(01)0068230848951", "(10)AB(01)00682308489512"},
        {"(10)AB(00)12345678901234567", "(10)AB(00)123456789012345675"},
        {"(01)0068230848951(10)AB", "(01)00682308489512(10)AB"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.typed);
        const std::string file = madeFile("DataBar Expanded", r.typed, "100", "eps");
        ASSERT_FALSE(file.empty());
        ASSERT_NO_FATAL_FAILURE(expectEpsReads(file, 600, ZXing::BarcodeFormat::DataBarExpanded, r.read));
        fs::remove(file);
    }
}

}  // namespace
}  // namespace ludmark
