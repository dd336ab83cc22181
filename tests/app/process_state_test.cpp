// One reset puts every state record of the process back: what one design, run
// or export left must not reach the next one in the same process.
#include "app/process_state.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "production/production_state.h"
#include "render/build_cycle.h"
#include "render/render_state.h"
#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "symbology/core/label_store.h"
#include "tests/support/design_fixture.h"
#include "verify/verifier_state.h"

namespace ludmark {
namespace {

using ProcessState = test::DesignFixture;

TEST_F(ProcessState, ResetPutsEveryRecordBack) {
    const auto file = (dataHome() / "records.csv").string();
    std::FILE* made = std::fopen(file.c_str(), "wb");
    ASSERT_NE(made, nullptr);
    std::fputs("1,2\r", made);
    std::fclose(made);

    // What a build, an export, an import run and a verification leave behind.
    ds.code = 5;
    ds.Siz = 250;
    copyText(ds.chMainCode, "LEFT OVER");
    ASSERT_EQ(addNewCode(), 0);
    ASSERT_NE(ds.labelParts[0], nullptr);
    designSymbol().cu_len = 12;
    designSymbol().stackrows = 2;
    rs.gxyy = 1.5;
    rs.multi_line = 2;
    rs.sameFile = 1;
    copyText(rs.theFileName2, "/tmp/old.txt");
    rs.fontName[0][0] = 3;
    ps.globlen = 7;
    copyText(ps.impoFile, file);
    copyText(ps.importItems[1], "field");
    ps.externalImport.countPlusOne = 4;
    ps.vimportRef = std::fopen(file.c_str(), "rb");  // closed by the reset (a leak check sees it)
    ps.vimpoRef2 = std::fopen(file.c_str(), "rb");
    vs.numwidths = 3;
    vs.barWidths[10] = 99;
    vs.tscale = 80.0;
    vs.logRef = std::fopen((dataHome() / "report.txt").string().c_str(), "wb");

    resetProcessState();

    // The start values the program begins with.
    EXPECT_EQ(ds.code, 0);
    EXPECT_EQ(ds.Siz, 100.0);
    EXPECT_EQ(ds.chMainCode[0], 0);
    for (const LabelItem* it : ds.labelParts) EXPECT_EQ(it, nullptr);
    EXPECT_EQ(ds.labelBack.field[kSheetLabelWidth], 0);
    EXPECT_EQ(labelLastIndex(), 0);
    EXPECT_EQ(designSymbol().cu_len, 0);  // the design's last build goes with it
    EXPECT_EQ(designSymbol().stackrows, 0);
    EXPECT_EQ(rs.gxyy, 0.0);
    EXPECT_EQ(rs.multi_line, 0);
    EXPECT_EQ(rs.sameFile, 0);
    EXPECT_EQ(rs.theFileName2[0], 0);
    EXPECT_EQ(rs.fontName[0][0], 0);
    EXPECT_EQ(ps.globlen, 0);
    EXPECT_EQ(ps.impoFile[0], 0);
    EXPECT_EQ(ps.importItems[1][0], 0);
    EXPECT_EQ(ps.externalImport.countPlusOne, 0);
    EXPECT_EQ(ps.vimportRef, nullptr);
    EXPECT_EQ(ps.vimpoRef2, nullptr);
    EXPECT_EQ(vs.numwidths, -1);
    EXPECT_EQ(vs.barWidths[10], 0);
    EXPECT_EQ(vs.tscale, 0.0);
    EXPECT_EQ(vs.logRef, nullptr);
}

}  // namespace
}  // namespace ludmark
