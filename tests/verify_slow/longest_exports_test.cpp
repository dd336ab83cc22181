// Exports `ludmark make` writes at the edge of what it takes, read back by
// `ludmark verify`: every Code 39 form at the longest data make accepts at a
// small size (where a wide element is drawn narrower than at 100 %, so the
// symbol holds more characters), and Code 128 data whose FNC4 governs no data
// character (the last character, or two in a row, which latch) or that
// begins with FNC1 twice.  Each passes with its own data, as EPS and as PDF.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/cli_export_fixture.h"

namespace ludmark {
namespace {

namespace fs = std::filesystem;
using test::CliRun;

constexpr std::string_view kPass = "Within readable specification - PASS";

using LongestExports = test::CliExportFixture;

// Letters and digits in turn, n of them: every character a Code 39 form takes.
std::string code39Data(std::size_t n) {
    static constexpr std::string_view kCharacters = "A1B2C3D4E5F6G7H8I9J0KLMNOPQRSTUVWXYZ";
    std::string data;
    for (std::size_t k = 0; k < n; ++k) data += kCharacters[k % kCharacters.size()];
    return data;
}

TEST_F(LongestExports, EveryCode39FormAtTheLongestDataMakeTakesPassesVerification) {
    struct Row {
        const char* type;
        std::size_t longest;  // characters make takes at 20 %
    };
    const Row rows[] = {
        {"Code 39", 1020}, {"Code 39 NC", 1019}, {"Code 39 SS", 1020},         {"Code 39 SS NC", 1019},
        {"LOGMARS", 1019}, {"CIP7", 1020},       {"Code 39 Full Ascii", 1020},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.type);
        const std::string data = code39Data(r.longest);
        // One character more is refused: the row holds the longest data.
        const CliRun more = make(r.type, code39Data(r.longest + 1), "20", "eps");
        EXPECT_EQ(more.status, 1) << more.out;
        for (const char* kind : {"eps", "pdf"}) {
            SCOPED_TRACE(kind);
            const CliRun made = make(r.type, data, "20", kind);
            ASSERT_EQ(made.status, 0) << made.err;
            const std::string file = made.out.substr(0, made.out.find('\n'));
            const CliRun v = run({"verify", file});
            EXPECT_EQ(v.status, 0) << v.out;
            EXPECT_NE(v.out.find(kPass), std::string::npos) << v.out;
            EXPECT_NE(v.out.find("\nCode reads " + data), std::string::npos) << v.out.substr(0, 200);
            EXPECT_EQ(v.err, "");
            fs::remove(file);
        }
    }
}

// "\4" is the symbol value 101: CODE A in set B, FNC4 in set A.  Where no
// data character follows an FNC4 (the data ends, or a second FNC4 follows
// and the two latch), it carries no byte, nor does an FNC1 after the one that
// marks GS1-128; the data read is the rest, as zxing-cpp reads it from the
// rendered symbol.
TEST_F(LongestExports, Code128WithFunctionCharactersThatCarryNoBytePassesVerification) {
    struct Row {
        const char* data;
        std::string reads;  // the "Code reads" text
        std::string bytes;  // as zxing-cpp reads them
    };
    const Row rows[] = {
        {"\\4", "", ""},
        {"\\4\\4", "", ""},
        {"A\\4", "A", "A"},
        {"\\4A", "A", "A"},
        {"AB\\4\\4", "AB", "AB"},
        {"A\\4\\4\\4", "A", "A"},
        {"1234\\4\\4", "1234", "1234"},
        // One FNC4 before a character, then a latch at the end.
        {"AB\\4\\4CD\\4\\4",
         "AB\xC3\x83"
         "D",
         "AB\xC3"
         "D"},
        // A latch, then a character of 128 more.
        {"A\\4\\4\\4X", "A\xC3\x98", "A\xD8"},
        // "b" in set A is the control character 2: after FNC4, 130.
        {"a\\4\\4b", "a\\x82", "a\x82"},
        // FNC1 first marks GS1-128; a second one before any data carries nothing.
        {"\\1\\112", "12", "12"},
        {"\\1\\1\\1AB", "AB", "AB"},
    };
    for (const Row& r : rows) {
        for (const char* size : {"80", "200"}) {
            for (const char* kind : {"eps", "pdf"}) {
                SCOPED_TRACE(std::string(r.data) + " at " + size + " % as " + kind);
                const CliRun made = make("Code 128", r.data, size, kind);
                ASSERT_EQ(made.status, 0) << made.err;
                const std::string file = made.out.substr(0, made.out.find('\n'));
                const CliRun v = run({"verify", file});
                EXPECT_EQ(v.status, 0) << v.out;
                EXPECT_NE(v.out.find(kPass), std::string::npos) << v.out;
                EXPECT_NE(v.out.find("\nCode reads " + r.reads + "\n"), std::string::npos) << v.out;
                EXPECT_EQ(v.err, "");
                if (std::string_view(size) == "200" && std::string_view(kind) == "eps") {
                    ASSERT_NO_FATAL_FAILURE(
                        expectEpsReads(file, 300, ZXing::BarcodeFormat::Code128, r.bytes));
                }
                fs::remove(file);
            }
        }
    }
}

}  // namespace
}  // namespace ludmark
