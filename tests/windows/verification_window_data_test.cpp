// The data line of the verification window's report reads as the command
// prints it: FNC1 and control bytes of the data in a readable form, never
// raw bytes that the field would show as other characters.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/cli_run.h"
#include "tests/support/verify_fixture.h"
#include "tests/windows/windows_fixture.h"
#include "windows/verification_window.h"

namespace ludmark::windows {
namespace {

class VerificationWindowData : public test::WindowsFixture {
   protected:
    VerificationWindow& window() { return layout().verificationWindow(); }
};

TEST_F(VerificationWindowData, TheDataLineShowsFnc1AndControlBytesReadably) {
    const struct {
        const char* type;
        const char* data;
        const char* line;  // the report's second line
    } rows[] = {
        {"GS1 128", "(10)AB12(21)12", "Code reads 10AB12<FNC1>2112"},
        {"Code 128", "A\\tB\\1C", "Code reads A\\x09B<FNC1>C"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.type);
        const std::string eps =
            ludmark::test::exportCode(dataHome() / "out", r.type, r.data, ludmark::test::vectorDialects()[3]);
        ASSERT_FALSE(eps.empty());
        delegate().loadVerificationWindow(kVerifyTab);
        prompter_.answer(eps);
        window().VerifyBarcode();
        const std::string shown = window().shownReport().toStdString();
        EXPECT_EQ(ludmark::test::reportLines(shown).at(1), r.line) << shown;
        EXPECT_NE(shown.find("PASS"), std::string::npos) << shown;
        // The command prints the same report, line ends as line feeds.
        const ludmark::test::CliRun printed = ludmark::test::runLudmark(dataHome(), {"verify", eps});
        EXPECT_EQ(printed.status, 0) << printed.err;
        std::string lines = shown;
        for (char& c : lines)
            if (c == '\r') c = '\n';
        EXPECT_EQ(printed.out, lines);
    }
}

}  // namespace
}  // namespace ludmark::windows
