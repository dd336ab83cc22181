// The page of every vector document is taken from the ink its marks tell as
// they are drawn, never from the written text.  So each mark must tell it
// exactly what it writes: for every code-type name, in every dialect that
// writes a page and under the frame, gauge, margin and font options, the ink
// the drawing told equals the ink a reader of the written file finds in its
// page content (strokes by their width, caps and joins; white paint left out).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/make_handler.h"
#include "platform/prompter.h"
#include "production/batch_run.h"
#include "render/ink_tracker.h"
#include "render/render_state.h"
#include "symbology/core/design_state.h"
#include "tests/support/every_type.h"
#include "tests/support/files.h"
#include "tests/support/render_fixture.h"
#include "tests/support/service_helpers.h"

namespace ludmark::test {
namespace {

namespace fs = std::filesystem;

// One export word of each dialect that writes a page (the PC forms write the
// same files, the PDF picture a PDF).
const char* const kSaves[] = {"eps", "eps1.1", "eps3", "eps5", "eps88", "ps", "pjl", "pdf"};

struct OptionSet {
    const char* options;
    const char* header;
};
// No option; a box with cut marks, gauges and light-margin marks; bearer
// bars with a thick line, a margin and a text font; end bars; a thin box
// under a line above the text in a font of its own, with a header; thin
// bearer bars with an inset and a lowered text line; no margins, a
// transparent ground and bars flush with the text; a box with cut marks
// round a header wider than most symbols (the box grows round it on both
// sides and the cut marks follow it out).
const OptionSet kOptionSets[] = {
    {"", ""},
    {"box,CutMarks,HGauges,LightInd", ""},
    {"parallels,Line=5,ExMarg=10,Font=Courier", ""},
    {"EndBars,Line=3,LightInd,HGauges", ""},
    {"thinBox,LineAboveHumans,FSize=14,Font=OCRB", "Lot 42 / top"},
    {"thinParallels,Inset=10,Baseline=-8", ""},
    {"noMargins,Trans,flushBars,Font=DejaVu Sans", ""},
    {"box,CutMarks,Line=1.5", "A header wider than the symbol"},
};

// The page content of a written document: a PDF's content stream, an EPS or
// PostScript file from the end of its setup on (the prolog defines
// procedures, it paints nothing).
std::string_view pageContent(std::string_view doc) {
    if (doc.rfind("%PDF", 0) == 0) {
        const std::size_t start = doc.find("stream\r\n");
        const std::size_t end = doc.find("endstream");
        if (start == std::string_view::npos || end == std::string_view::npos) return {};
        return doc.substr(start + 8, end - start - 8);
    }
    const std::size_t setup = doc.rfind("%%EndSetup\r");
    return setup == std::string_view::npos ? std::string_view() : doc.substr(setup);
}

class PageInkTold : public RenderFixture {
   protected:
    void SetUp() override {
        RenderFixture::SetUp();
        out_ = dataHome() / "told";
        fs::create_directories(out_);
    }

    // One export as the command line makes it; the file's text, or nothing
    // when the type refused the design.
    std::string make(const TypeDatum& t, const char* save, const OptionSet& set) {
        ResetBarcodeDefaults();
        if (*set.header) {
            ds.HaTex = 2;
            prompter_.answer(set.header);
        }
        RunReport report;
        report.writePreview = false;
        MakeRecord record{{"type", t.name}, {"pnam", t.data}, {"bSav", save}, {"bTat", out_.string()}};
        if (*set.options) record.push_back({"bOpt", set.options});
        handleMakeEvent(MakeEvent{{record}}, &report);
        if (report.written.size() != 1) return {};
        std::string doc = slurpFile(report.written[0]);
        fs::remove(report.written[0]);
        return doc;
    }

    platform::ScriptedPrompter prompter_;
    ScopedServices usePrompter_{servicesWith(&Services::prompter, &prompter_)};
    fs::path out_;
};

TEST_F(PageInkTold, EqualsTheInkOfTheWrittenContentInEveryTypeAndDialect) {
    int compared = 0;
    for (const OptionSet& set : kOptionSets) {
        for (const TypeDatum& t : kEveryType) {
            for (const char* save : kSaves) {
                SCOPED_TRACE(std::string(t.name) + " --data " + t.data + " --save " + save + " --options '" +
                             set.options + "' --header '" + set.header + "'");
                std::vector<ItemInk> told;
                rs.gPageInkLog = &told;
                const std::string doc = make(t, save, set);
                rs.gPageInkLog = nullptr;
                if (doc.empty()) continue;  // refused: the sweep of refusals is elsewhere
                ASSERT_EQ(told.size(), 1u);
                const ItemInk read = vectorPathInk(pageContent(doc));
                ASSERT_EQ(told[0].any, read.any);
                // Exactly: the page's numbers are rounded from these.
                EXPECT_EQ(told[0].minX, read.minX);
                EXPECT_EQ(told[0].minY, read.minY);
                EXPECT_EQ(told[0].maxX, read.maxX);
                EXPECT_EQ(told[0].maxY, read.maxY);
                ++compared;
            }
        }
    }
    // Most designs build: a refusal of them all would test nothing.
    EXPECT_GT(compared, 6000);
}

}  // namespace
}  // namespace ludmark::test
