// The headers and text lines of the layouts found drawn wrong, through the
// command line as a user exports them: a header typed is drawn in every
// layout, over a line of the type's own too (which keeps its face); every
// line is drawn once, its glyphs apart; a text size set by hand is taken (or
// refused naming one) by the layouts that set their digits at a size of
// their own; and every line stands half a point clear of the bars and the
// frame's lines at small sizes and large text sizes.  Each export is parted
// into its text and its marks (tests/support/text_marks.h) and rendered.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/document_lines.h"
#include "tests/support/export_folder.h"
#include "tests/support/files.h"
#include "tests/support/text_marks.h"

namespace ludmark::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kHeader = "Lot 42 / top";

// The box of one glyph outline of an export's text (a painted path of the
// text copy), points, from the numbers written for it (control points too).
struct GlyphBox {
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    double width() const { return maxX - minX; }
    double height() const { return maxY - minY; }
};

// The glyph outlines of a PDF export's text, in the order drawn.
std::vector<GlyphBox> glyphBoxes(const fs::path& pdf) {
    std::vector<GlyphBox> boxes;
    GlyphBox box;
    for (const std::string& raw : linesOf(splitTextAndMarks(slurpFile(pdf)).text)) {
        const std::string line = trimmed(raw);
        if (isPaint(line) || line == "n") {  // a mark's paint became "n" in the text copy
            if (line != "n" && box.maxX >= box.minX) boxes.push_back(box);
            box = GlyphBox{};
            continue;
        }
        std::istringstream words(line);
        std::vector<std::string> tokens;
        for (std::string w; words >> w;) tokens.push_back(w);
        if (tokens.empty()) continue;
        const std::string& op = tokens.back();
        if (op != "m" && op != "l" && op != "c" && op != "v" && op != "y") continue;
        for (std::size_t i = 0; i + 2 < tokens.size(); i += 2) {
            const double x = std::strtod(tokens[i].c_str(), nullptr);
            const double y = std::strtod(tokens[i + 1].c_str(), nullptr);
            box.minX = std::min(box.minX, x);
            box.maxX = std::max(box.maxX, x);
            box.minY = std::min(box.minY, y);
            box.maxY = std::max(box.maxY, y);
        }
    }
    return boxes;
}

// Whether every glyph box of `part` has one of the same size in `whole`, each
// taken once: the line of `part` drawn in `whole` whole and in its face,
// wherever it stands.
bool drawnWithin(const std::vector<GlyphBox>& part, std::vector<GlyphBox> whole) {
    for (const GlyphBox& g : part) {
        const auto same = std::find_if(whole.begin(), whole.end(), [&](const GlyphBox& w) {
            return std::abs(w.width() - g.width()) < 0.01 && std::abs(w.height() - g.height()) < 0.01;
        });
        if (same == whole.end()) return false;
        whole.erase(same);
    }
    return true;
}

// The bands of rows the text copy inks, from the top: each band's top and
// foot, points, rendered at dpi (blank rows part the bands).
std::vector<std::pair<double, double>> textInkBands(const fs::path& file, const fs::path& work,
                                                    int dpi = 1200) {
    const std::string doc = slurpFile(file);
    const bool pdf = doc.rfind("%PDF", 0) == 0;
    static int copies = 0;
    const fs::path t = work / ("bands" + std::to_string(++copies) + (pdf ? ".pdf" : ".eps"));
    const std::string text = splitTextAndMarks(doc).text;
    FILE* f = std::fopen(t.c_str(), "wb");
    if (!f) return {};
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    const std::optional<GreyPage> page = renderGrey(t, work, dpi);
    std::vector<std::pair<double, double>> bands;
    if (!page) return bands;
    bool in = false;
    for (int y = 0; y < page->height; ++y) {
        bool inked = false;
        for (int x = 0; x < page->width && !inked; ++x) inked = page->ink(x, y);
        if (inked && !in) bands.emplace_back(y * 72.0 / dpi, 0.0);
        if (inked) bands.back().second = (y + 1) * 72.0 / dpi;
        in = inked;
    }
    return bands;
}

// How far under the page's top the text's highest ink and the marks'
// highest ink stand, points, rendered at dpi.
std::optional<std::pair<double, double>> inkTops(const fs::path& file, const fs::path& work, int dpi = 600) {
    const std::string doc = slurpFile(file);
    const bool pdf = doc.rfind("%PDF", 0) == 0;
    const TextAndMarks split = splitTextAndMarks(doc);
    static int copies = 0;
    double tops[2] = {-1.0, -1.0};
    int k = 0;
    for (const std::string* body : {&split.text, &split.marks}) {
        const fs::path part = work / ("tops" + std::to_string(++copies) + (pdf ? ".pdf" : ".eps"));
        FILE* f = std::fopen(part.c_str(), "wb");
        if (!f) return std::nullopt;
        std::fwrite(body->data(), 1, body->size(), f);
        std::fclose(f);
        const std::optional<GreyPage> page = renderGrey(part, work, dpi);
        if (!page) return std::nullopt;
        for (int y = 0; y < page->height && tops[k] < 0.0; ++y)
            for (int x = 0; x < page->width; ++x)
                if (page->ink(x, y)) {
                    tops[k] = y * 72.0 / dpi;
                    break;
                }
        ++k;
    }
    if (tops[0] < 0.0 || tops[1] < 0.0) return std::nullopt;
    return std::pair{tops[0], tops[1]};
}

class TextLayout : public ExportFolderTest {
   protected:
    TextLayout() : ExportFolderTest("ludmark-text-layout-") {}

    std::optional<fs::path> exportOf(std::vector<std::string> args, const std::string& save,
                                     const std::string& header = "") {
        args.insert(args.end(), {"--save", save});
        if (!header.empty()) args.insert(args.end(), {"--header", header});
        return make(args);
    }

    // No pixel of the text on a mark, none inked by two glyphs (the PDF).
    void expectApart(const fs::path& pdf) {
        const std::optional<TextOnMarks> marks = textOnMarks(pdf, dir_);
        ASSERT_TRUE(marks);
        EXPECT_GT(marks->text, 100);
        EXPECT_EQ(marks->onMarks, 0) << marks->onMarks << " of " << marks->text << " text pixels on marks";
        const std::optional<GlyphsApart> glyphs = glyphsApart(pdf, dir_);
        ASSERT_TRUE(glyphs);
        EXPECT_EQ(glyphs->shared, 0) << glyphs->shared << " pixels inked by two glyphs";
    }
};

// A header typed is drawn in every layout with a header line of its own
// (over that line, which keeps its face: every glyph of it as without the
// header) and in those whose build writes its own header line where the
// typed one is kept: the coupon's line was drawn twice and the header not at
// all; the ISSN line was drawn in a sans face, its letter codes as "[__^".
TEST_F(TextLayout, HeaderTypedOverEveryOwnLine) {
    struct Row {
        int line;
        const char* type;
        const char* data;
    };
    const Row rows[] = {
        {__LINE__, "GS1 Databar Coupon Code", "811012345678901234"},
        {__LINE__, "ISSN -OCRA", "0317847"},
        {__LINE__, "ISSN -OCRB", "0317847"},
        {__LINE__, "ISSN -NoText", "0317847"},
        {__LINE__, "ISSN Text Below Addon", "0317847"},
        {__LINE__, "ISBN-13", "9782914177764"},
        {__LINE__, "ISBN-13-10", "291417776"},
        {__LINE__, "ISBN -OCRA", "291417776"},
        {__LINE__, "ISMN", "979029141777"},
        {__LINE__, "Plus Code", "502914177763"},
        {__LINE__, "ITF6 NoCheck", "291417"},
        {__LINE__, "Halfords", "29141"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.type) + " (line " + std::to_string(row.line) + ")");
        const std::vector<std::string> args{"--type", row.type, "--data", row.data};
        const std::optional<fs::path> plain = exportOf(args, "pdf");
        ASSERT_TRUE(plain) << last_.err;
        const std::optional<fs::path> headed = exportOf(args, "pdf", kHeader);
        ASSERT_TRUE(headed) << last_.err;
        const std::optional<fs::path> other = exportOf(args, "pdf", "ZZ 7");
        ASSERT_TRUE(other) << last_.err;
        // The text typed is what is drawn.
        EXPECT_FALSE(drawnWithin(glyphBoxes(*headed), glyphBoxes(*other)));
        // The type's own lines, whole and in their face, and more.
        const std::vector<GlyphBox> own = glyphBoxes(*plain), all = glyphBoxes(*headed);
        EXPECT_GT(all.size(), own.size());
        EXPECT_TRUE(drawnWithin(own, all));
        expectApart(*headed);
        const std::optional<long> near = textNearMarks(*headed, dir_, 0.45);
        ASSERT_TRUE(near);
        EXPECT_EQ(*near, 0) << *near << " text pixels within 0.45 pt of a mark";
    }
}

// The layouts that set their digits at a size of their own take a text size
// set by hand (a smaller one draws smaller digits), or refuse it naming the
// largest that builds, which, taken, is written clear.  GAP's text-font
// digits step with the magnification.
TEST_F(TextLayout, OwnSizedLayoutsTakeTheSizeSet) {
    struct Row {
        int line;
        const char* type;
        const char* data;
    };
    const Row rows[] = {
        {__LINE__, "GAP", "03600029145"},         {__LINE__, "Philip Morris 13", "502914177763"},
        {__LINE__, "ITF Ethel Austin", "291417"}, {__LINE__, "MotherCare 13", "502914177763"},
        {__LINE__, "MotherCare", "502914177763"}, {__LINE__, "MC", "502914177763"},
        {__LINE__, "MCare", "502914177763"},
    };
    // (Under a line above the text, the line of so large a size leaves the
    // rows no height: that refusal names the same text size.)
    const std::regex named(R"((?:the text size can be|lower the text size to) at most (\d+) points?)");
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.type) + " (line " + std::to_string(row.line) + ")");
        const std::vector<std::string> args{"--type", row.type, "--data", row.data};
        std::vector<GlyphBox> sizes[2];
        for (int k = 0; k < 2; ++k) {
            const std::string size = k == 0 ? "6" : "9";
            std::vector<std::string> a = args;
            a.insert(a.end(), {"--options", "FSize=" + size});
            const std::optional<fs::path> pdf = exportOf(a, "pdf");
            ASSERT_TRUE(pdf) << "FSize=" << size << ": " << last_.err;
            expectApart(*pdf);
            sizes[k] = glyphBoxes(*pdf);
        }
        ASSERT_FALSE(sizes[0].empty());
        ASSERT_EQ(sizes[0].size(), sizes[1].size());
        double small = 0.0, large = 0.0;
        for (std::size_t i = 0; i < sizes[0].size(); ++i) {
            small += sizes[0][i].height();
            large += sizes[1][i].height();
        }
        EXPECT_NEAR(large / small, 9.0 / 6.0, 0.05);
        // A size too large is refused naming one that builds clear.
        std::vector<std::string> a = args;
        a.insert(a.end(), {"--options", "FSize=40"});
        const std::optional<fs::path> refused = exportOf(a, "pdf");
        if (refused) continue;
        std::smatch m;
        ASSERT_TRUE(std::regex_search(last_.err, m, named)) << last_.err;
        std::vector<std::string> taken = args;
        taken.insert(taken.end(), {"--options", "FSize=" + m[1].str()});
        const std::optional<fs::path> pdf = exportOf(taken, "pdf");
        ASSERT_TRUE(pdf) << last_.err;
        expectApart(*pdf);
    }
    const std::optional<fs::path> gap = exportOf(
        {"--type", "GAP", "--data", "03600029145", "--options", "Font=Courier", "--size", "228"}, "pdf");
    ASSERT_TRUE(gap) << last_.err;
    expectApart(*gap);
}

// Lines drawn once, whole, their glyphs apart: a matrix symbol's line in a
// text font stands on one baseline by the font's own advances (its '7' and
// 'S' were moved as if they stood in the bar font's cells), and its rows
// under a header in the squared set stand apart by their ink.
TEST_F(TextLayout, MatrixLinesApart) {
    const std::optional<fs::path> codeOne = exportOf(
        {"--type", "Code One", "--data", "CODEONE7TEST", "--options", "Font=Helvetica", "--size", "285"},
        "pdf");
    ASSERT_TRUE(codeOne) << last_.err;
    expectApart(*codeOne);
    const std::vector<GlyphBox> glyphs = glyphBoxes(*codeOne);
    ASSERT_EQ(glyphs.size(), 12u);
    for (std::size_t i = 1; i < glyphs.size(); ++i) {
        SCOPED_TRACE("glyph " + std::to_string(i));
        EXPECT_GT(glyphs[i].minX, glyphs[i - 1].maxX);
        // Capitals and digits: their tops within the font's overshoot.
        EXPECT_NEAR(glyphs[i].maxY, glyphs[0].maxY, 0.6);
    }
    const std::optional<fs::path> qr =
        exportOf({"--type", "QRCode", "--data", "https://ex.invalid/q?7=ludmark", "--options",
                  "Font=OCRB,FSize=40", "--size", "232"},
                 "pdf", kHeader);
    ASSERT_TRUE(qr) << last_.err;
    expectApart(*qr);
}

// Every line half a point clear of the frame's lines and of the bars at
// small sizes and large text sizes: the header hangs lower under a box's or
// bearer bar's top line, a small EAN's bracket and a DataBar's rows stand
// under the header's ink.
TEST_F(TextLayout, LinesHalfAPointClear) {
    struct Row {
        int line;
        std::vector<std::string> args;
        const char* header = kHeader;
    };
    const Row rows[] = {
        {__LINE__, {"--type", "EAN 8", "--data", "9638507", "--options", "box", "--size", "75"}},
        {__LINE__,
         {"--type", "Small EAN", "--data", "2914177", "--options", "thinBox,Font=Courier,FSize=40", "--size",
          "60"}},
        {__LINE__,
         {"--type", "Code One", "--data", "CODEONE7TEST", "--options", "parallels,FSize=38", "--size", "53"}},
        {__LINE__,
         {"--type", "DataBar 14 Stacked", "--data", "2001234567890", "--options",
          "thinBox,Font=Nimbus Sans,FSize=30", "--size", "89"}},
        // (A DataBar line is drawn at the size set: 6 points stand within
        // these bars.)
        {__LINE__,
         {"--type", "DataBar Limited", "--data", "0291417776317", "--options",
          "thinBox,Font=Nimbus Sans,FSize=6", "--size", "89"}},
        {__LINE__,
         {"--type", "KIX", "--data", "EQH52", "--options", "thinBox,Font=Nimbus Sans,FSize=30", "--size",
          "89"}},
        {__LINE__,
         {"--type", "Royal Mail", "--data", "EQH52", "--options", "thinBox,Font=Nimbus Sans,FSize=30",
          "--size", "89"}},
        // Under 20 % the frame's text size is a point: a DataBar line still
        // finds room between the frame's lower line and the rows.
        {__LINE__,
         {"--type", "Databar 14", "--data", "2001234567890", "--options", "parallels", "--size", "14"}},
        {__LINE__,
         {"--type", "DataBar Limited", "--data", "0291417776317", "--options", "box,Font=OCRB", "--size",
          "15"}},
        // A type's own text size (Zerana's 15 points) and the automatic one
        // set as one line wider than the bars: in a box at small sizes it
        // reached within half a point of a side line; it is set smaller.
        {__LINE__, {"--type", "Zerana", "--data", "501234567890", "--options", "box", "--size", "40"}, ""},
        {__LINE__, {"--type", "Debenhams", "--data", "502914177763", "--options", "box", "--size", "30"}, ""},
        // The end bars stand at their places in whole points: the left one
        // raised, the right one cut, each stood up to a point nearer the
        // text than laid out (Halfords' own header line, the coupon's).
        {__LINE__, {"--type", "Halfords", "--data", "29141", "--options", "box,EndBars", "--size", "20"}, ""},
        {__LINE__,
         {"--type", "GS1 Databar Coupon Code", "--data", "811029141777631706", "--options", "box,EndBars",
          "--size", "40"},
         ""},
        // ... and so does the right end bar beside an add-on's digits at a
        // text size set by hand (0.26 points).
        {__LINE__,
         {"--type", "Philip Morris 13", "--data", "500998002979|61695", "--options",
          "EndBars,Line=2,Font=Courier,FSize=6", "--size", "64", "--height", "9"}},
        // A round glyph's foot stands half a point over a box's or bearer
        // bar's lower line by its curve, not by its control points.
        {__LINE__,
         {"--type", "Telepen", "--data", "CViabJjABU6", "--options", "box,Font=Courier,FSize=11", "--size",
          "22", "--height", "56"},
         "Batch 7/15 x"},
        {__LINE__,
         {"--type", "Code 32", "--data", "A60392928", "--options", "parallels,FSize=10", "--size", "20.9"},
         ""},
        // A header wider than the symbol keeps half a point inside a box's
        // right line: the header laid out again for the DataBar rows' room
        // (at the page's origin) left the frame another header's ink.
        {__LINE__,
         {"--type", "DataBar Limited", "--data", "0398259791907", "--options", "box"},
         "Lot 42 / top"},
        {__LINE__,
         {"--type", "DataBar Limited", "--data", "0398259791907", "--options", "box,Line=1.5"},
         "Lot 42 / top"},
        // No light margin keeps a header off a box's left line.
        {__LINE__,
         {"--type", "Databar 14 Stacked Omnidirectional", "--data", "2001234567890", "--options",
          "box,CutMarks,FSize=5", "--size", "115"},
         "HEAD 7"},
        // At large sizes a header leaves a small EAN's bars under the page's
        // middle: the bracket's legs stay under its line.
        {__LINE__, {"--type", "Small EAN", "--data", "2914177", "--options", "box", "--size", "369"}},
        // The H gauges keep clear of the text: a coupon's line reaching past
        // its bars under a header, a matrix symbol's text line under a small
        // symbol (the cut marks' inset lifting the symbol) or in a large font.
        {__LINE__,
         {"--type", "GS1 Databar Coupon Code", "--data", "811029141777631706", "--options",
          "HGauges,FSize=23", "--size", "312"},
         "HEAD 7"},
        {__LINE__,
         {"--type", "CIPDatamaxtrix", "--data", "2914177", "--options",
          "HGauges,CutMarks,Font=DejaVu Sans Mono Bold,FSize=22", "--size", "13"},
         "HEAD 7"},
        {__LINE__,
         {"--type", "Code One", "--data", "EQH52", "--options", "HGauges,CutMarks,Font=DejaVu Sans,FSize=200",
          "--size", "136"},
         "HEAD 7"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("line " + std::to_string(row.line));
        for (const char* save : {"eps", "pdf"}) {
            SCOPED_TRACE(save);
            const std::optional<fs::path> file = exportOf(row.args, save, row.header);
            ASSERT_TRUE(file) << last_.err;
            const std::optional<long> near = textNearMarks(*file, dir_, 0.45);
            ASSERT_TRUE(near);
            EXPECT_EQ(*near, 0) << *near << " text pixels within 0.45 pt of a mark";
        }
    }
}

// Under 60 % the room under the bars is a point or a few, and the half-point
// clearances take most of it: the automatic size gives way, to a tenth; a
// line that finds no place clear of the bars and the frame's lines even so
// is refused, naming the least size at which it does.  At that size, and
// where a line finds its place, it stands half a point clear.
TEST_F(TextLayout, AtTheSmallestSizesALineStandsClearOrTheSizeIsRefused) {
    struct Row {
        int line;
        std::vector<std::string> args;
        bool refused;
    };
    const Row rows[] = {
        {__LINE__, {"--type", "EAN 13", "--data", "501234567890", "--size", "16"}, false},
        {__LINE__, {"--type", "EAN 13", "--data", "501234567890", "--size", "12"}, false},
        {__LINE__, {"--type", "M&S HGBSL", "--data", "2914177", "--size", "15"}, false},
        {__LINE__, {"--type", "EAN 13", "--data", "501234567890", "--options", "box", "--size", "28"}, true},
        {__LINE__,
         {"--type", "Wickes 8", "--data", "2914177", "--options", "box,CutMarks", "--size", "15"},
         true},
        {__LINE__, {"--type", "Lwood", "--data", "2914177", "--size", "10"}, true},
        {__LINE__,
         {"--type", "Databar 14", "--data", "2001234567890", "--options", "box", "--size", "16"},
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("line " + std::to_string(row.line));
        std::optional<fs::path> file = exportOf(row.args, "pdf");
        EXPECT_EQ(!file, row.refused) << last_.err;
        if (!file) {
            std::smatch m;
            ASSERT_TRUE(
                std::regex_search(last_.err, m, std::regex(R"(Raise the size to at least ([0-9]+) %)")))
                << last_.err;
            std::vector<std::string> args = row.args;
            *(std::find(args.begin(), args.end(), "--size") + 1) = m[1];
            file = exportOf(args, "pdf");
            ASSERT_TRUE(file) << last_.err;
        }
        const std::optional<long> near = textNearMarks(*file, dir_, 0.45);
        ASSERT_TRUE(near);
        EXPECT_EQ(*near, 0) << *near << " text pixels within 0.45 pt of a mark";
    }
}

// ISBN-13-10's two header lines stepped 0.6 of the text size, whole points:
// under 30 % the lower line stood over the upper one, up to 60 % closer than
// a quarter point.  They stand a quarter point apart at every size, the
// bars half a point under them.
TEST_F(TextLayout, TwoBookNumberLinesStandApartAtSmallSizes) {
    for (const char* size : {"10", "16", "19", "25", "29", "35", "49", "59", "100"}) {
        SCOPED_TRACE(std::string("size ") + size);
        const std::optional<fs::path> file =
            exportOf({"--type", "ISBN-13-10", "--data", "291417776", "--size", size}, "pdf");
        ASSERT_TRUE(file) << last_.err;
        const std::vector<std::pair<double, double>> bands = textInkBands(*file, dir_);
        // The two header lines and the digits under the bars; Ghostscript's
        // fill inks a pixel an edge only touches, a pixel's slack each side.
        ASSERT_EQ(bands.size(), 3u);
        EXPECT_GE(bands[1].first - bands[0].second, 0.25 - 2 * 72.0 / 1200);
        const std::optional<long> near = textNearMarks(*file, dir_, 0.45);
        ASSERT_TRUE(near);
        EXPECT_EQ(*near, 0) << *near << " text pixels within 0.45 pt of a mark";
    }
}

// The add-on's digits stand over the add-on's bars, inside every frame and
// inset as the bars do, half a point clear of the bars, the frame's lines and
// a header: the frame's top line ran through them (the digits hung from an
// item top that counts the frame's lines twice), a thick one covered them
// but for their feet, an inset left them far over their bars, and a text
// font's digits at the automatic size stood on the add-on's bars.
TEST_F(TextLayout, AddOnDigitsClearInEveryFrame) {
    struct Row {
        int line;
        std::vector<std::string> args;
        const char* header = "";
        bool textOnTop = false;  // a header line over the bars, no frame over it
    };
    const Row rows[] = {
        {__LINE__, {"--type", "EAN 13", "--data", "501234567890|12345", "--options", "thinBox"}},
        {__LINE__, {"--type", "UPC A", "--data", "03600029145|12", "--options", "thinBox"}},
        {__LINE__, {"--type", "UPC A", "--data", "03600029145|12", "--options", "thinParallels"}},
        {__LINE__, {"--type", "ISBN -OCRB", "--data", "385178273|52495", "--options", "box"}},
        {__LINE__, {"--type", "ISSN -OCRB", "--data", "031784700|05", "--options", "parallels"}},
        {__LINE__,
         {"--type", "GS1 12", "--data", "746542988528|62", "--size", "254.5", "--options",
          "LineAboveHumans,thinBox"}},
        {__LINE__,
         {"--type", "ISBN -OCRA", "--data", "385178273|52495", "--size", "50", "--options",
          "FSize=4,Font=Times-Bold"},
         "",
         true},
        {__LINE__,
         {"--type", "EAN 13 No Arrow", "--data", "453044488689|46453", "--size", "299", "--options",
          "FSize=17,Font=Nimbus Sans"}},
        {__LINE__,
         {"--type", "EAN 13", "--data", "501234567890|12345", "--options", "box,Line=1.5"},
         kHeader},
        {__LINE__, {"--type", "EAN 13", "--data", "501234567890|12", "--options", "Inset=20"}, kHeader, true},
        {__LINE__,
         {"--type", "UPC E", "--data", "02900000417|12", "--size", "60", "--options", "box,CutMarks"}},
        {__LINE__, {"--type", "ISSN Text Below Addon", "--data", "2914177|12345", "--options", "parallels"}},
        {__LINE__,
         {"--type", "ISMN", "--data", "979029141777|12345", "--options", "EndBars,Line=4,FSize=8"},
         "",
         true},
        {__LINE__,
         {"--type", "GS1 13", "--data", "502914177763|12345", "--size", "75.5", "--options", "HGauges"}},
        {__LINE__, {"--type", "UPC A", "--data", "03600029145|12345", "--size", "35", "--options", "box"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("line " + std::to_string(row.line));
        for (const char* save : {"eps", "pdf"}) {
            SCOPED_TRACE(save);
            const std::optional<fs::path> file = exportOf(row.args, save, row.header);
            ASSERT_TRUE(file) << last_.err;
            const std::optional<long> near = textNearMarks(*file, dir_, 0.45);
            ASSERT_TRUE(near);
            EXPECT_EQ(*near, 0) << *near << " text pixels within 0.45 pt of a mark";
            // Nothing of the text stands over the frame or the bars.
            if (row.textOnTop) continue;
            const std::optional<std::pair<double, double>> tops = inkTops(*file, dir_);
            ASSERT_TRUE(tops);
            EXPECT_GE(tops->first, tops->second) << "the text stands over the marks";
        }
    }
}

// A text size set by hand is drawn as set under a DataBar symbol: its rows
// stand higher to leave the line room (every size drew the line the
// automatic size draws), and a size whose line would be wider than the bars
// is refused, naming the largest that builds, which, taken, is drawn at
// that size, clear of the rows and the frame's lines.
TEST_F(TextLayout, DataBarLinesTakeTheSizeSet) {
    struct Row {
        int line;
        const char* type;
        const char* data;
        const char* size;
        const char* frame;
    };
    const Row rows[] = {
        {__LINE__, "Databar 14", "2001234567890", "100", ""},
        {__LINE__, "DataBar 14 Truncated", "2001234567890", "51", "box"},
        {__LINE__, "DataBar Limited", "0291417776317", "150", "LineAboveHumans,thinBox"},
        {__LINE__, "DataBar Expanded", "(01)02914177763171(10)AB12", "100", "parallels"},
        {__LINE__, "Databar 14", "0291417776317|(10)AB12", "150", "CutMarks"},
    };
    // (Under a line above the text, the line of so large a size leaves the
    // rows no height: that refusal names the same text size.)
    const std::regex named(R"((?:the text size can be|lower the text size to) at most (\d+) points?)");
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.type) + " (line " + std::to_string(row.line) + ")");
        const auto args = [&](const std::string& size) {
            const std::string words = std::string(row.frame) + (*row.frame ? "," : "") + "FSize=" + size;
            return std::vector<std::string>{"--type", row.type, "--data",    row.data,
                                            "--size", row.size, "--options", words};
        };
        // Too large for the width: refused, naming a size that builds.
        ASSERT_FALSE(exportOf(args("999"), "pdf"));
        std::smatch m;
        ASSERT_TRUE(std::regex_search(last_.err, m, named)) << last_.err;
        const std::string largest = m[1].str();
        ASSERT_GT(std::stoi(largest), 2);
        // Two sizes that build draw two heights.
        double heights[2] = {0.0, 0.0};
        for (int k = 0; k < 2; ++k) {
            const std::string size = k == 0 ? "2" : largest;
            SCOPED_TRACE("FSize=" + size);
            for (const char* save : {"eps", "pdf"}) {
                const std::optional<fs::path> file = exportOf(args(size), save);
                ASSERT_TRUE(file) << last_.err;
                const std::optional<long> near = textNearMarks(*file, dir_, 0.45);
                ASSERT_TRUE(near);
                EXPECT_EQ(*near, 0) << *near << " text pixels within 0.45 pt of a mark";
                if (std::string(save) != "pdf") continue;
                const std::vector<GlyphBox> line = glyphBoxes(*file);
                // The line, one outline a row: DataBar Expanded's breaks into
                // rows between its elements where it is wider than the bars.
                ASSERT_EQ(line.size(), std::string(row.type) == "DataBar Expanded" && k == 1 ? 2u : 1u);
                heights[k] = line[0].height();
            }
        }
        EXPECT_NEAR(heights[1] / heights[0], std::stod(largest) / 2.0, 0.01);
    }
}

}  // namespace
}  // namespace ludmark::test
