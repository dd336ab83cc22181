// Every code-type name at its defaults, in every export word that writes a
// page, holds its ink on the page it declares: Ghostscript's bounding-box
// device measures what each file paints on a page grown by a margin, and no
// mark may stand outside the EPS %%BoundingBox or the PDF MediaBox, where a
// layout program would cut it off.  Then the same for the marks that stood
// off the page: descenders and parentheses of the text line, retail guard
// lines under the digits, frames and cut marks of the postal codes and of
// the small EAN, end bars at whole points.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/every_type.h"
#include "tests/support/export_folder.h"
#include "tests/support/files.h"
#include "tests/support/page_box.h"

namespace ludmark::test {
namespace {

namespace fs = std::filesystem;

// Every export word that writes a page (the PDF picture is a PDF).
const char* const kSaves[] = {"eps",    "eps1.1", "eps3",    "eps5", "eps88", "epsPC", "eps1.1PC",
                              "eps3PC", "eps5PC", "eps88PC", "ps",   "pjl",   "pdf",   "pictfile"};

// Points of room around the page: far more than any mark ever stood out.
constexpr double kMargin = 400.0;
// What the bounding-box device's own resolution and six decimals of the
// page may differ by.
constexpr double kSlack = 0.02;

// What one file paints, against the page it declares.
struct PageInk {
    bool read = false;  // Ghostscript took the file and measured it
    std::string error;
    Box page;
    Box ink;  // on the page's own coordinates
    bool any = false;
    double outside() const {
        if (!any) return 0.0;
        return std::max(
            {page.llx - ink.llx, page.lly - ink.lly, ink.urx - page.urx, ink.ury - page.ury, 0.0});
    }
};

// The file painted on a page kMargin larger each way than its box by
// Ghostscript's bounding-box device (which leaves white paint out).
PageInk measure(const fs::path& file, const fs::path& work) {
    PageInk r;
    std::string doc = slurpFile(file);
    const bool pdf = doc.rfind("%PDF", 0) == 0;
    const std::optional<Box> box = declaredBox(doc, pdf);
    if (!box) {
        r.error = "no page box";
        return r;
    }
    r.page = *box;
    const double w = box->urx - box->llx + 2 * kMargin, h = box->ury - box->lly + 2 * kMargin;
    std::string input;
    if (pdf) {
        // The MediaBox grown by the margin: the device's origin is its lower
        // left corner (Ghostscript mends the cross-reference table the
        // longer box moves).
        static const std::regex media(R"(/MediaBox\s*\[[^\]]*\])");
        std::smatch m;
        std::regex_search(doc, m, media);
        char grown[200];
        std::snprintf(grown, sizeof grown, "/MediaBox [%.6f %.6f %.6f %.6f]", box->llx - kMargin,
                      box->lly - kMargin, box->urx + kMargin, box->ury + kMargin);
        doc = doc.substr(0, m.position(0)) + grown + doc.substr(m.position(0) + m.length(0));
        const fs::path copy = work / "grown.pdf";
        std::ofstream(copy, std::ios::binary) << doc;
        input = shellQuote(copy.string());
    } else {
        char shift[120];
        std::snprintf(shift, sizeof shift, "-c \"%.6f %.6f translate\" -f ", kMargin - box->llx,
                      kMargin - box->lly);
        input = std::string(shift) + shellQuote(file.string());
    }
    char page[160];
    std::snprintf(page, sizeof page, "-dDEVICEWIDTHPOINTS=%.6f -dDEVICEHEIGHTPOINTS=%.6f -dFIXEDMEDIA", w, h);
    const fs::path report = work / "bbox.txt";
    const int rc = std::system(("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox " + std::string(page) + " " +
                                input + " >" + shellQuote(report.string()) + " 2>&1")
                                   .c_str());
    const std::string text = slurpFile(report);
    if (rc != 0) {
        r.error = "gs: " + text.substr(0, 300);
        return r;
    }
    static const std::regex hires(R"(%%HiResBoundingBox:\s*(\S+)\s+(\S+)\s+(\S+)\s+(\S+))");
    std::smatch m;
    r.read = true;
    if (!std::regex_search(text, m, hires)) return r;  // nothing painted
    const double x0 = std::stod(m[1]), y0 = std::stod(m[2]), x1 = std::stod(m[3]), y1 = std::stod(m[4]);
    if (x1 <= x0 || y1 <= y0) return r;
    r.any = true;
    r.ink = {x0 - kMargin + box->llx, y0 - kMargin + box->lly, x1 - kMargin + box->llx,
             y1 - kMargin + box->lly};
    // Anything else Ghostscript says is an error in the file.
    const std::string rest = std::regex_replace(text, std::regex(R"(%%(HiRes)?BoundingBox:[^\n]*\n?)"), "");
    if (rest.find_first_not_of(" \r\n") != std::string::npos) r.error = "gs: " + rest.substr(0, 300);
    return r;
}

std::string describe(const PageInk& p) {
    char s[300];
    std::snprintf(s, sizeof s, "page [%g %g %g %g], ink [%g %g %g %g]", p.page.llx, p.page.lly, p.page.urx,
                  p.page.ury, p.ink.llx, p.ink.lly, p.ink.urx, p.ink.ury);
    return s;
}

class PageHoldsItsInk : public ExportFolderTest {
   protected:
    PageHoldsItsInk() : ExportFolderTest("ludmark-page-every-") {}

    // One export into a folder of its own, checked against its page.
    void exportAndCheck(std::vector<std::string> args) {
        const std::optional<fs::path> file = make(std::move(args));
        ASSERT_EQ(last_.status, 0) << last_.err;
        ASSERT_TRUE(file) << last_.out;
        const PageInk ink = measure(file->string(), file->parent_path());
        ASSERT_TRUE(ink.read) << ink.error;
        EXPECT_EQ(ink.error, "");
        EXPECT_TRUE(ink.any) << "nothing painted";
        EXPECT_LE(ink.outside(), kSlack) << describe(ink);
        EXPECT_GE(ink.page.urx - ink.page.llx, 1.0);
        EXPECT_GE(ink.page.ury - ink.page.lly, 1.0);
    }
};

class EveryTypeAtItsDefaults : public PageHoldsItsInk, public ::testing::WithParamInterface<TypeDatum> {};

TEST_P(EveryTypeAtItsDefaults, HoldsItsInkInEveryExportWord) {
    const TypeDatum& t = GetParam();
    for (const char* save : kSaves) {
        SCOPED_TRACE(std::string(t.name) + " " + t.data + " --save " + save);
        exportAndCheck({"--type", t.name, "--data", t.data, "--save", save});
    }
}

std::string testName(const ::testing::TestParamInfo<TypeDatum>& info) {
    std::string name = std::to_string(info.index) + "_";
    for (const char* c = info.param.name; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(AllCodeTypes, EveryTypeAtItsDefaults, ::testing::ValuesIn(kEveryType), testName);

TEST(EveryTypeTable, NamesEveryCodeTypeOnce) {
    // The list the command line and README.md give: 122 names.
    std::vector<std::string> names;
    for (const TypeDatum& t : kEveryType) names.emplace_back(t.name);
    EXPECT_EQ(names.size(), 122u);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
}

// The marks that stood off the page, in the dialects that fill their frames
// and those that stroke them, and in PDF.
TEST_F(PageHoldsItsInk, MarksThatStoodOffThePageStayOnIt) {
    struct Row {
        const char* type;
        const char* data;
        const char* options;
        const char* header = nullptr;
    };
    const Row rows[] = {
        // The text line's descenders and parentheses, in the bar font and a
        // text font, small and large.
        {"Code 128", "Lud-7 xq+", "FSize=24"},
        {"Code 128", "Lud-7 xq+", "FSize=32,ExMarg=48"},
        {"GS1 14 As GS1 128", "1540014128876", ""},
        {"SSCC 18 As GS1 128", "1234567890123", "LineAboveHumans"},
        {"GS1 128", "(01)05012345678900", "LineAboveHumans"},
        // The retail guard line under the digits.
        {"Debenhams", "400638133393", ""},
        // The small EAN's bracket and frames.
        {"Small EAN", "9638507", "box"},
        {"Small EAN", "9638507", "Trans,box"},
        {"Small EAN", "9638507", "CutMarks"},
        {"Small EAN", "9638507", "parallels"},
        // Postal bands under a frame hung from the item's height.
        {"ZIP 4+", "123456789", "box"},
        {"Royal Mail", "H1Z9IPF", "CutMarks"},
        // End bars set at whole points cut toward the page's edge.
        {"Codabar", "40156", "box,EndBars"},
        {"Codabar", "40156", "parallels,EndBars"},
        // A header wider than the symbol.
        {"DataBar 14 Stacked", "2001234567890", "thinBox", "Lot 42 / top"},
        {"Code One", "CODEONE7TEST", "flushBars,Trans,noHumans", "Lot 42 / top"},
        // A box line of a point and a half with cut marks.
        {"EAN 13", "501234567890", "CutMarks,Line=1.5"},
    };
    for (const Row& r : rows)
        for (const char* save : {"eps", "eps1.1", "eps88", "ps", "pdf"}) {
            SCOPED_TRACE(std::string(r.type) + " --options " + r.options + " --save " + save);
            std::vector<std::string> args = {"--type", r.type, "--data", r.data, "--save", save};
            if (*r.options) args.insert(args.end(), {"--options", r.options});
            if (r.header) args.insert(args.end(), {"--header", r.header});
            exportAndCheck(args);
        }
}

// A text size no page can hold is refused with cut marks too, naming the
// largest that fits (the cut marks' strokes, measured half their width
// beyond their ends, counted as ink off the page at every size, so no size
// was refused); that size exports on a page that holds its ink.  The first
// row is the windows' case: Cut Marks, a box line of 1.5 points, a text
// size of 14.
TEST_F(PageHoldsItsInk, ATextSizeNoPageHoldsIsRefusedNamingTheLargestThatFits) {
    struct Row {
        std::vector<std::string> args;
        const char* options;
        const char* asked;
        const char* largest;
        const char* alert;
    };
    const Row rows[] = {
        {{"--type", "EAN 13", "--data", "501234567890", "--save", "eps"},
         "CutMarks,Line=1.5,FSize=",
         "14",
         "11",
         "The text does not stand clear at a text size of 14 points in LudmarkAB: its characters would touch "
         "one another, so the text size can be at most 11 points. Lower the text size or raise the size."},
        // The bars leave a set text size its room under a line above the
        // text too: a height that holds 128 points of text.
        {{"--type", "ISBN-13", "--data", "978030640615", "--size", "351", "--height", "80", "--save",
          "eps88"},
         "Line=5.8,LineAboveHumans,CutMarks,FSize=",
         "128",
         "47",
         "The text does not stand clear at a text size of 128 points in LudmarkAB: its characters would "
         "touch "
         "one another, so the text size can be at most 47 points. Lower the text size or raise the size."},
        {{"--type", "MS 7B", "--data", "9638507", "--save", "ps"},
         "CutMarks,Font=Helvetica,Baseline=27,FSize=",
         "24",
         "11",
         "The text does not fit the width: at a text size of 24 points its line takes 72.07 mm of the "
         "symbol's "
         "38.22 mm, so the text size can be at most 11 points. Lower the text size or raise the size."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.args[1]);
        std::vector<std::string> args = r.args;
        args.insert(args.end(), {"--options", std::string(r.options) + r.asked});
        const fs::path folder = dir_ / ("refused-" + std::to_string(++runs_));
        fs::create_directories(folder);
        args.insert(args.begin(), {"make", "--reset"});
        args.insert(args.end(), {"--folder", folder.string()});
        const CliRun run = runLudmark(folder, args);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, std::string("Alert: ") + r.alert + "\n");
        EXPECT_EQ(run.out, "");
        std::vector<std::string> fits = r.args;
        fits.insert(fits.end(), {"--options", std::string(r.options) + r.largest});
        exportAndCheck(fits);
    }
}

}  // namespace
}  // namespace ludmark::test
