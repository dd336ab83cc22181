// Every PostScript dialect, as EPS, plain PostScript and a PJL job, and the
// PDF dialect: an exported EAN-13 renders in Ghostscript without a word on
// stderr, and zxing-cpp reads the rendered page back to the data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/make_handler.h"
#include "dispatch/dispatcher.h"
#include "platform/prompter.h"
#include "shell/text_buffer.h"
#include "symbology/core/catalogue.h"
#include "symbology/core/design_state.h"
#include "symbology/core/label_store.h"
#include "tests/render/pdf_check.h"
#include "tests/support/barcode_image.h"
#include "tests/support/raster_scan.h"
#include "tests/support/render_fixture.h"
#include "tests/support/service_helpers.h"
#include "tests/support/test_symbol.h"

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
    const auto path =
        std::filesystem::temp_directory_path() / ("ludmark-qpdf-" + std::to_string(::getpid()) + ".pdf");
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

// The box options as the make event takes them ("thinBox" sets only the
// line width, "box" the line and the box line): the exported page is framed
// by a line of ink all round, as wide as the option asks, and the code inside
// it still reads, text line and all.
TEST_F(GhostscriptRender, BoxOptionsFrameTheCodeAndItStillReads) {
    struct Row {
        const char* type;
        const char* data;
        const char* options;
        double line;
        ZXing::BarcodeFormat format;
        const char* decoded;
    };
    const Row rows[] = {
        {"EAN 13", "501234567890", "thinBox", 1.0, ZXing::BarcodeFormat::EAN13, "5012345678900"},
        {"EAN 13", "501234567890", "box", 13.606302, ZXing::BarcodeFormat::EAN13, "5012345678900"},
        {"QRCode", "https://example.org", "thinBox", 1.0, ZXing::BarcodeFormat::QRCode,
         "https://example.org"},
        {"QRCode", "https://example.org", "box", 13.606302, ZXing::BarcodeFormat::QRCode,
         "https://example.org"},
        {"DataMatrix", "LUDMARK42", "box", 13.606302, ZXing::BarcodeFormat::DataMatrix, "LUDMARK42"},
    };
    platform::ScriptedPrompter prompter;
    ScopedServices usePrompter(test::servicesWith(&Services::prompter, &prompter));
    const std::filesystem::path out = dataHome() / "boxes";
    std::filesystem::create_directories(out);
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.type) + " " + r.options);
        ResetBarcodeDefaults();
        RunReport report;
        handleMakeEvent(MakeEvent{{{{"type", r.type},
                                    {"pnam", r.data},
                                    {"bOpt", r.options},
                                    {"bSav", "eps"},
                                    {"bTat", out.string()}}}},
                        &report);
        ASSERT_EQ(report.written.size(), 1u);
        const std::string doc = slurpFile(report.written[0]);
        std::filesystem::remove(report.written[0]);
        std::string errors;
        constexpr int kDpi = 600;
        const GrayImage img = rasterizeEps(doc, kDpi, errors);
        EXPECT_EQ(errors, "");
        ASSERT_GT(img.width, 0);
        // Within a line and a point of each side of the page, a pixel row or
        // column of ink from end to end (the box's bars are centred on whole
        // points, so a thin box stands half a point in).
        const int band = static_cast<int>((r.line + 1.0) * kDpi / 72.0);
        auto bestColumn = [&](int from, int step) {
            int best = 0;
            for (int k = 0, x = from; k < band; ++k, x += step) {
                int n = 0;
                for (int y = 0; y < img.height; ++y) n += isInk(img, x, y) ? 1 : 0;
                best = std::max(best, n);
            }
            return best;
        };
        auto bestRow = [&](int from, int step) {
            int best = 0;
            for (int k = 0, y = from; k < band; ++k, y += step) {
                int n = 0;
                for (int x = 0; x < img.width; ++x) n += isInk(img, x, y) ? 1 : 0;
                best = std::max(best, n);
            }
            return best;
        };
        EXPECT_GE(bestColumn(0, 1), img.height * 95 / 100) << "left";
        EXPECT_GE(bestColumn(img.width - 1, -1), img.height * 95 / 100) << "right";
        EXPECT_GE(bestRow(0, 1), img.width * 95 / 100) << "top";
        EXPECT_GE(bestRow(img.height - 1, -1), img.width * 95 / 100) << "bottom";
        const Decoded got = decode(withMargin(img, 100), r.format);
        EXPECT_EQ(got.text, r.decoded) << got.error;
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
