// Every PostScript dialect, as EPS, plain PostScript and a PJL job, and the
// PDF dialect: an exported EAN-13 renders in Ghostscript without a word on
// stderr, and zxing-cpp reads the rendered page back to the data.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <string>

#include "dispatch/dispatcher.h"
#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "symbology/core/label_store.h"
#include "tests/support/render_fixture.h"

namespace ludmark::test {
namespace {

class GhostscriptRender : public RenderFixture {};

struct DialectCase {
    int ill;
    const char* name;
};
constexpr DialectCase kDialects[] = {
    {1, "ai11"}, {88, "ai88"}, {93, "ai3"}, {95, "ai5"}, {25, "ilyt"}, {2, "type3"}, {1115, "pdf"},
};

TEST_F(GhostscriptRender, EveryDialectAndWrapperDecodes) {
    for (const DialectCase& d : kDialects) {
        for (int purePost = 0; purePost <= 2; ++purePost) {
            if (d.ill == 1115 && purePost > 0) continue;  // PDF is never wrapped
            const std::string tag = std::string(d.name) + "-pp" + std::to_string(purePost);
            SCOPED_TRACE(tag);
            designEan13Item("501234567890");
            ds.ill = d.ill;
            ds.purePost = purePost;
            const std::string doc = writeDocument();
            const RenderResult r = renderAndDecode(doc, tag);
            EXPECT_TRUE(r.rendered);
            EXPECT_EQ(r.stderrText, "");
            EXPECT_EQ(r.decoded, "5012345678900");
        }
    }
}

TEST_F(GhostscriptRender, PdfPassesQpdfCheck) {
    designEan13Item("501234567890");
    ds.ill = 1115;
    const std::string doc = writeDocument();
    const auto path = std::filesystem::temp_directory_path() / ("ludmark-qpdf-" + std::to_string(::getpid()) + ".pdf");
    std::ofstream(path, std::ios::binary) << doc;
    const int rc = std::system(("qpdf --check '" + path.string() + "' >/dev/null 2>&1").c_str());
    std::filesystem::remove(path);
    EXPECT_EQ(rc, 0);
}

TEST_F(GhostscriptRender, ColoursBearersAndMarksStillRender) {
    // A spot colour, a box bearer, overprint, bar-width reduction, grip and
    // cut marks all use operators of the prologs.
    for (int ill : {1, 88, 93, 95, 25}) {
        SCOPED_TRACE(ill);
        designEan13Item("501234567890");
        ds.customColour = 1;
        ds.customCol[0] = 11;
        std::copy_n("PANTONE (1)", 11, ds.customCol + 1);
        ds.line = 4.0;
        ds.gline = 4.0;
        ds.overPrint = 1;
        ds.BWidthRed = 20;
        ds.grip = 20;
        ds.cutMarks = 1;
        ds.insetAmount = 15;
        setItemData(0, 2);
        ds.ill = ill;
        const std::string doc = writeDocument();
        const RenderResult r = renderAndDecode(doc, "options-" + std::to_string(ill));
        EXPECT_TRUE(r.rendered);
        EXPECT_EQ(r.stderrText, "");
        EXPECT_EQ(r.decoded, "5012345678900");
    }
}

TEST_F(GhostscriptRender, OutlineMarksAndGaugesRenderInEveryDialect) {
    // Code 39 with light-margin marks and H gauges: curves, compound paths and
    // white counters of the outline glyphs.
    for (const DialectCase& d : kDialects) {
        SCOPED_TRACE(d.name);
        ds.code = 6;
        ds.variation1 = 0;
        ds.nCheck = 1;
        copyText(ds.chMainCode, "ABC123");
        copyText(ds.chMainCode2, "ABC123");
        ds.len1 = ds.len11 = 6;
        ds.non_light = 1;
        ds.Hgauge = 1;
        addNewCode();
        setItemData(0, 2);
        ds.BW = 0;
        LUDmark();
        getItemData(0);
        ds.ill = d.ill;
        const RenderResult r = renderAndDecode(writeDocument(), std::string("marks-") + d.name);
        EXPECT_TRUE(r.rendered);
        EXPECT_EQ(r.stderrText, "");
        EXPECT_NE(r.decoded.find("ABC123"), std::string::npos) << r.decoded;
    }
}

TEST_F(GhostscriptRender, TextLineSymbolRendersInEveryDialect) {
    // A bar height of 2 mm sets the code as one line of text: the text
    // operators of every dialect must be defined.
    for (const DialectCase& d : kDialects) {
        SCOPED_TRACE(d.name);
        designEan13Item("501234567890");
        ds.Hei = 2.0;
        ds.cuHei = 2.0;
        setItemData(0, 2);
        ds.ill = d.ill;
        const RenderResult r = renderAndDecode(writeDocument(), std::string("textline-") + d.name);
        EXPECT_TRUE(r.rendered);
        EXPECT_EQ(r.stderrText, "");
    }
}

}  // namespace
}  // namespace ludmark::test
