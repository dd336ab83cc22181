// FNC4 typed as "\4" in every form of Code 128 the command line names: the
// export, rendered by Ghostscript (EPS) and pdftoppm (PDF), reads in zxing-cpp
// as the character after FNC4 plus 128, and `ludmark verify` reads the same
// and passes it.  FNC1 after the FNC1 that marks GS1-128 is data the verifier
// shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/cli_export_fixture.h"

namespace ludmark {
namespace {

namespace fs = std::filesystem;
using test::CliRun;

constexpr std::string_view kPass = "Within readable specification - PASS";

class Code128Fnc4 : public test::CliExportFixture {
   protected:
    // Expects zxing-cpp to read `bytes` from the PDF file rendered at dpi.
    static void expectPdfReads(const std::string& file, int dpi, const std::string& bytes) {
        std::string errors;
        const test::GrayImage img = test::rasterizePdf(test::slurpFile(file), dpi, errors);
        ASSERT_GT(img.width, 0) << errors;
        const test::Decoded d = test::decode(test::withMargin(img, 100), ZXing::BarcodeFormat::Code128);
        ASSERT_TRUE(d.ok) << d.error;
        EXPECT_EQ(std::string(d.bytes.begin(), d.bytes.end()), bytes);
    }
};

TEST_F(Code128Fnc4, WhatAReaderReadsIsWhatVerifyReadsAndPasses) {
    struct Row {
        const char* type;
        std::string data;
        std::string reads;  // the verifier's "Code reads" text (ISO 8859-1 as UTF-8)
        std::string bytes;  // as zxing-cpp reads them
    };
    const Row rows[] = {
        {"Code 128", "abc\\4hello world",
         "abc\xC3\xA8"
         "ello world",
         "abc\xE8"
         "ello world"},
        {"Code 128", "\\4hello",
         "\xC3\xA8"
         "ello",
         "\xE8"
         "ello"},
        // After set C.
        {"Code 128", "1234\\4abcd",
         "1234\xC3\xA1"
         "bcd",
         "1234\xE1"
         "bcd"},
        {"Code 128", "Lot 7\\4xyz 12",
         "Lot 7\xC3\xB8"
         "yz 12",
         "Lot 7\xF8"
         "yz 12"},
        // A character beyond ASCII after FNC4 reads as itself; the options
        // comment writes it as dashes, which verify puts back.
        {"Code 128", "ab\\4\xC3\xA9", "ab\xC3\xA9", "ab\xE9"},
        {"Code 128", "7\xC3\xBC\\4\xC3\xA9\\4ef",
         "7\xC3\xBC\xC3\xA9\xC3\xA5"
         "f",
         "7\xFC\xE9\xE5"
         "f"},
        // Two in a row latch until the next two.
        {"Code 128", "A\\4\\4BC\\4\\4D",
         "A\xC3\x82\xC3\x83"
         "D",
         "A\xC2\xC3"
         "D"},
        {"Code 128 NC", "ab\\4c", "ab\xC3\xA3", "ab\xE3"},
        {"CIP13", "12345\\4x", "12345\xC3\xB8", "12345\xF8"},
        // FNC1 between FNC4 and its character, and a control character after FNC4.
        {"Code 128", "AB\\4\\1C\\4\\n", "AB<FNC1>\xC3\x83\\x8A", "AB\x1D\xC3\x8A"},
        // The second FNC1 is data, which a reader passes on as GS (zxing-cpp
        // 1.4 drops an FNC1 before any other data).
        {"Code 128", "\\1\\1AB", "<FNC1>AB", "AB"},
    };
    for (const Row& r : rows) {
        for (const char* kind : {"eps", "pdf"}) {
            SCOPED_TRACE(std::string(r.type) + " " + r.data + " as " + kind);
            const std::string file = madeFile(r.type, r.data, "100", kind);
            ASSERT_FALSE(file.empty());
            const CliRun v = run({"verify", file});
            EXPECT_EQ(v.status, 0) << v.out;
            EXPECT_NE(v.out.find("\nCode reads " + r.reads + "\n"), std::string::npos) << v.out;
            EXPECT_NE(v.out.find(kPass), std::string::npos) << v.out;
            EXPECT_EQ(v.err, "");
            if (std::string_view(kind) == "eps")
                ASSERT_NO_FATAL_FAILURE(expectEpsReads(file, 300, ZXing::BarcodeFormat::Code128, r.bytes));
            else
                ASSERT_NO_FATAL_FAILURE(expectPdfReads(file, 300, r.bytes));
            fs::remove(file);
        }
    }
}

}  // namespace
}  // namespace ludmark
