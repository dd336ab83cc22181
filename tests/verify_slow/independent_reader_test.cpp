// What the verifier reads from an export is what an independent reader
// (Ghostscript renders the file, zxing-cpp decodes the image) reads from it.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/render_fixture.h"
#include "tests/support/verify_fixture.h"
#include "verify/eps_paths.h"

namespace ludmark {
namespace {

class IndependentReader : public test::PromptedDesignFixture {};

TEST_F(IndependentReader, TheVerifierReadsWhatAScannerReads) {
    struct Row {
        int line;
        const char *type, *data;
        void (*tweak)();
        std::string scanned;
    } rows[] = {
        {__LINE__, "EAN 13", "501234567890", nullptr, "5012345678900"},
        {__LINE__, "UPC A", "01234567890", nullptr, "012345678905"},
        {__LINE__, "ISBN -OCRB", "030640615", nullptr, "9780306406157"},
        {__LINE__, "EAN 8", "9638507", nullptr, "96385074"},
        {__LINE__, "ITF 14", "1234567890123", nullptr, "12345678901231"},
        {__LINE__, "Code 128", "HELLO", nullptr, "HELLO"},
        {__LINE__, "GS1 128", "(00)395011010013000013", nullptr, "00395011010013000013"},
        {__LINE__, "Code 39", "ABC", [] { ds.ratio = 0; }, "ABC"},
        {__LINE__, "Code 39", "ABC", nullptr, "ABC"},  // the type's own ratio, 2.5:1
        {__LINE__, "Code 39", "ABC", [] { ds.ratio = 3; }, "ABC"},
        {__LINE__, "UPC E", "04210000526", nullptr, "04252614"},
        // The scanner leaves out the start and stop characters the verifier reads.
        {__LINE__, "Codabar", "1234567890123", nullptr, "12345678901237"},
        {__LINE__, "Code 128", "0123456789", nullptr, "0123456789"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        const std::string file =
            test::exportCode(dataHome() / "out", r.type, r.data, test::vectorDialects()[3],
                             r.tweak ? std::function<void()>(r.tweak) : nullptr);
        ASSERT_FALSE(file.empty());
        const test::RenderResult scan = test::renderAndDecode(test::slurpFile(file), "verify");
        ASSERT_TRUE(scan.rendered) << scan.stderrText;
        EXPECT_EQ(scan.decoded, r.scanned);
        extractPathsFromEPS(file.c_str());
        const std::string report = test::readVerifierLog();
        const auto reads = report.find("Code reads ");
        ASSERT_NE(reads, std::string::npos) << report;
        // UPC-A is read as the EAN-13 it is, with its leading 0; Codabar with
        // its start and stop characters.
        const std::string verified = report.substr(reads + 11, report.find('\r', reads) - reads - 11);
        EXPECT_TRUE(verified == scan.decoded || verified == "0" + scan.decoded ||
                    verified == "A" + scan.decoded + "B")
            << verified;
        EXPECT_NE(report.find("Within readable specification - PASS\r\r"), std::string::npos);
    }
}

}  // namespace
}  // namespace ludmark
