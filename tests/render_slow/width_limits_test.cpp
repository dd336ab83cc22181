// The width and height a 2-D or DataBar symbol's text and rows take, as they
// are laid out: a matrix text line wraps within the symbol (in the squared
// set where a header's font chose it, the extra margin right of the page's
// centre), a DataBar line is set smaller under the bars and the coupon's
// header widens the page.  So such a design is written on a page that holds
// all its ink, or refused naming a limit (a height, a size, a text size)
// that, taken, is written so.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "app/make_handler.h"
#include "platform/prompter.h"
#include "production/batch_run.h"
#include "render/ink_tracker.h"
#include "symbology/core/design_state.h"
#include "tests/support/every_type.h"
#include "tests/support/files.h"
#include "tests/support/limits_named.h"
#include "tests/support/page_box.h"
#include "tests/support/render_fixture.h"
#include "tests/support/service_helpers.h"

namespace ludmark::test {
namespace {

namespace fs = std::filesystem;

// The page content of an EPS file: from the end of its setup on.
std::string_view pageContent(std::string_view doc) {
    const std::size_t setup = doc.rfind("%%EndSetup\r");
    return setup == std::string_view::npos ? std::string_view() : doc.substr(setup);
}

// How far the file's ink stands outside the page it declares, points (0
// inside, as is what six decimals of the page's numbers leave); a negative
// value when the file has no page or no ink.
double inkOutside(const std::string& doc) {
    constexpr double kSlack = 0.001;
    const std::optional<Box> page = declaredBox(doc, false);
    const ItemInk ink = vectorPathInk(pageContent(doc));
    if (!page || !ink.any) return -1.0;
    const double out =
        std::max({page->llx - ink.minX, page->lly - ink.minY, ink.maxX - page->urx, ink.maxY - page->ury});
    return out > kSlack ? out : 0.0;
}

struct Design {
    std::string type;
    std::string data;
    std::string size;     // percent, "" for the type's own
    std::string height;   // millimetres, "" for the type's own
    std::string options;  // the --options list
    std::string header;   // the text above the barcode
};

// The design with the limit a refusal names taken: a height, else a size
// to lower to, else a text size to lower to or to raise to, each with what
// is named with it (a text size with the size it needs); none when it names
// none.
std::optional<Design> limitTaken(const std::string& message, Design d) {
    const std::vector<NamedWay> ways = waysNamed(message);
    for (const auto& [what, atLeast] :
         {std::pair{Limited::kHeight, true}, std::pair{Limited::kSize, false},
          std::pair{Limited::kTextSize, false}, std::pair{Limited::kTextSize, true}}) {
        for (const NamedWay& way : ways) {
            const bool named = std::any_of(way.limits.begin(), way.limits.end(), [&](const NamedLimit& l) {
                return l.what == what && l.atLeast == atLeast;
            });
            if (!named) continue;
            for (const NamedLimit& limit : way.limits) {
                if (limit.what == Limited::kHeight) {
                    d.height = limit.value;
                } else if (limit.what == Limited::kSize) {
                    d.size = limit.value;
                } else if (limit.what == Limited::kTextSize) {
                    // In place of a text size the options hold; first, where a
                    // type's own text size follows the options before its name.
                    const std::string kept =
                        std::regex_replace(d.options, std::regex(R"((^|,)FSize=[0-9]+)"), "");
                    d.options = "FSize=" + limit.value +
                                (kept.empty() ? "" : "," + (kept[0] == ',' ? kept.substr(1) : kept));
                }
            }
            return d;
        }
    }
    return std::nullopt;
}

class WidthLimits : public RenderFixture {
   protected:
    void SetUp() override {
        RenderFixture::SetUp();
        out_ = dataHome() / "limits";
        fs::create_directories(out_);
    }

    // One EPS export as the command line makes it: the file's text, or
    // nothing (then refusal_ holds the message shown).
    std::string make(const Design& d) {
        ResetBarcodeDefaults();
        const std::size_t before = prompter_.shown().size();
        if (!d.header.empty()) {
            ds.HaTex = 2;
            prompter_.answer(d.header);
        }
        RunReport report;
        report.writePreview = false;
        MakeRecord record{{"type", d.type}, {"pnam", d.data}, {"bSav", "eps"}, {"bTat", out_.string()}};
        if (!d.size.empty()) record.push_back({"Psiz", d.size});
        if (!d.height.empty()) record.push_back({"bHEI", d.height});
        if (!d.options.empty()) record.push_back({"bOpt", d.options});
        handleMakeEvent(MakeEvent{{record}}, &report);
        refusal_.clear();
        const auto& shown = prompter_.shown();
        for (std::size_t i = before; i < shown.size(); ++i)
            if (shown[i].kind == platform::ScriptedPrompter::Kind::Message) refusal_ = shown[i].text;
        if (report.written.size() != 1) return {};
        std::string doc = slurpFile(report.written[0]);
        fs::remove(report.written[0]);
        return doc;
    }

    platform::ScriptedPrompter prompter_;
    ScopedServices usePrompter_{servicesWith(&Services::prompter, &prompter_)};
    fs::path out_;
    std::string refusal_;
};

// The designs that were refused though their text fits as it is laid out:
// each is written now, on a page that holds it, and the 2-D ones read.
TEST_F(WidthLimits, TextAsLaidOutIsWrittenOnAPageThatHoldsIt) {
    struct Row {
        const char* name;
        Design design;
        const char* reads;  // what zxing-cpp reads, nullptr: not read here
    };
    const std::string coupon = "(8110)10494773967794013104";
    const Row rows[] = {
        // The 7-point line wraps within the symbol and its margins.
        {"DataMatrix, an extra margin",
         {"DataMatrix", "Lud mark 2D #71", "", "", "ExMarg=10", ""},
         "Lud mark 2D #71"},
        // (Not read here: the reader seeks the symbol from the middle of a
        // page that is mostly margin.)
        {"DataMatrix, the largest extra margin",
         {"DataMatrix", "Lud mark 2D #71", "", "", "ExMarg=50", ""},
         nullptr},
        // The header's font sets the line in the squared set, which is wider.
        {"QR Code, a header in a text font",
         {"QRCode", "https://ex.invalid/q?7=ludmark", "", "", "Font=Courier", "AB"},
         "https://ex.invalid/q?7=ludmark"},
        {"QR Code, a header, a margin and a large text",
         {"QRCode", "https://ex.invalid/q?7=ludmark", "40", "", "Font=Courier,ExMarg=10,FSize=30", "AB"},
         "https://ex.invalid/q?7=ludmark"},
        {"Aztec, a header in a text font",
         {"Aztec", "Lud mark 2D #71", "", "", "Font=Courier", "AB"},
         "Lud mark 2D #71"},
        // At Aztec's own text size, 7 points, which the FSize=12 this row
        // gave never replaced while a type's own size undid the options'.
        // (At 11 to 14 points under this extra margin zxing-cpp finds no
        // symbol in the render, as it found none when the size was given
        // before the type.)
        {"Aztec, a header and an extra margin",
         {"Aztec", "Lud mark 2D #71", "", "", "ExMarg=20,FSize=7", "AB"},
         "Lud mark 2D #71"},
        // A large text at a small size: a few characters a row, the page as
        // tall as the rows.
        {"Aztec, a large text at a small size",
         {"Aztec", "Lud mark 2D #71", "25", "", "FSize=40", ""},
         nullptr},
        // The coupon's header is wider than its bars at every size: the page
        // grows by it, as it did at the smaller and larger sizes.
        {"coupon at 10 %", {"GS1 Databar Coupon Code", coupon, "10", "", "", ""}, nullptr},
        {"coupon at 52 %", {"GS1 Databar Coupon Code", coupon, "52", "", "", ""}, nullptr},
        {"coupon at 58 %", {"GS1 Databar Coupon Code", coupon, "58", "", "", ""}, nullptr},
        {"coupon at 73 %", {"GS1 Databar Coupon Code", coupon, "73", "", "", ""}, nullptr},
        {"coupon at 58 %, a margin", {"GS1 Databar Coupon Code", coupon, "58", "", "ExMarg=50", ""}, nullptr},
        // A DataBar line wider than its bars at the type's own text size is
        // set smaller under them (a size set by hand is drawn as set, or
        // refused where its line is wider than the bars).
        {"DataBar Limited, a large text",
         {"DataBar Limited", "0291417776317", "", "", "Font=DejaVu Sans", ""},
         nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string doc = make(r.design);
        ASSERT_FALSE(doc.empty()) << refusal_;
        EXPECT_EQ(inkOutside(doc), 0.0);
        if (!r.reads) continue;
        const RenderResult got = renderAndDecode(doc, "width-limits");
        EXPECT_TRUE(got.rendered);
        EXPECT_EQ(got.stderrText, "");
        EXPECT_EQ(got.decoded, r.reads);
    }
}

// Every 2-D and DataBar name at sizes from 10 % to 1000 %, under margins,
// insets, a text font and size, with and without a header: each design is
// written on a page that holds its ink, or refused naming a limit that, taken,
// is written so.
TEST_F(WidthLimits, EachRefusalNamesALimitThatBuilds) {
    const char* const sizes[] = {"10", "17", "25",  "33",  "40",  "52",  "58",  "66",  "73",
                                 "74", "85", "100", "150", "250", "400", "600", "800", "1000"};
    const char* const options[] = {
        "", "ExMarg=10", "ExMarg=50", "Inset=10", "Inset=50", "Line=5", "Font=Courier,FSize=14"};
    const char* const headers[] = {"", "HEAD 7"};
    const std::regex twoDOrDataBar(
        R"(data ?bar|^(CIPDatamaxtrix|DataMatrix|GS1 DataMatrix|QRCode|Aztec|Code One)$)", std::regex::icase);
    int names = 0, written = 0, refused = 0;
    for (const TypeDatum& t : kEveryType) {
        if (!std::regex_search(t.name, twoDOrDataBar)) continue;
        ++names;
        for (const char* size : sizes) {
            for (const char* opts : options) {
                for (const char* header : headers) {
                    const Design d{t.name, t.data, size, "", opts, header};
                    SCOPED_TRACE(std::string(t.name) + " --size " + size + " --options '" + opts +
                                 "' --header '" + header + "'");
                    const std::string doc = make(d);
                    if (!doc.empty()) {
                        EXPECT_EQ(inkOutside(doc), 0.0);
                        ++written;
                        continue;
                    }
                    ++refused;
                    const std::string message = refusal_;
                    const std::optional<Design> taken = limitTaken(message, d);
                    ASSERT_TRUE(taken) << "names no limit: " << message;
                    SCOPED_TRACE("taken after: " + message);
                    const std::string again = make(*taken);
                    ASSERT_FALSE(again.empty()) << "refused again: " << refusal_;
                    EXPECT_EQ(inkOutside(again), 0.0);
                }
            }
        }
    }
    EXPECT_EQ(names, 13);
    // Most designs are written: a refusal of them all would test nothing.
    EXPECT_GT(written, refused);
}

}  // namespace
}  // namespace ludmark::test
