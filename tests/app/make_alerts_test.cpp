// What `ludmark make` says when it refuses an argument, run as a program: one
// "Alert:" line naming the option as the user typed it (a key by its flag),
// and the exit status.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/cli_run.h"
#include "tests/support/files.h"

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
    struct Row {
        int line;
        std::vector<std::string> args;  // before those of an EAN 13 code
        int status;
        std::string err;  // the whole of stderr
    } rows[] = {
        // A value past 2047 bytes, by the flag that gave it and the key it sets.
        {__LINE__, {"--data", tooLong}, 1, "Alert: The value of --data (pnam) is longer than 2047 bytes\n"},
        {__LINE__, {"pnam=" + tooLong}, 1, "Alert: The value of --data (pnam) is longer than 2047 bytes\n"},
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
        {__LINE__, {"--options", "Line=2,Line=2.00"}, 0, ""},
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

}  // namespace
}  // namespace ludmark
