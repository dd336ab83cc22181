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

// "\4" is FNC4 in the set in force.  Where no data character follows an FNC4
// (the data ends, or FNC4s follow to the end) it carries no byte; two in a
// row latch, so the characters after them read as their bytes plus 128 until
// the next two.  An FNC1 after the one that marks GS1-128 is data (a reader
// passes it on as GS; zxing-cpp 1.4 drops one before any other data).  The
// data read is what zxing-cpp reads from the rendered symbol.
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
        {"\\4A", "\xC3\x81", "\xC1"},
        {"AB\\4\\4", "AB", "AB"},
        {"A\\4\\4\\4", "A", "A"},
        {"1234\\4\\4", "1234", "1234"},
        // A latch over two characters, then a latch undone at the end.
        {"AB\\4\\4CD\\4\\4", "AB\xC3\x83\xC3\x84", "AB\xC3\xC4"},
        // A latch, then one FNC4 more: the next character as it is.
        {"A\\4\\4\\4X", "AX", "AX"},
        {"a\\4\\4b", "a\xC3\xA2", "a\xE2"},
        // FNC1 first marks GS1-128; a second one before any data is data.
        {"\\1\\112", "<FNC1>12", "12"},
        {"\\1\\1\\1AB", "<FNC1><FNC1>AB", "AB"},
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
