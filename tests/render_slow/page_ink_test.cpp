// The page holds everything drawn on it: exports of the command line, in
// every vector dialect and in PDF, rendered by Ghostscript on a page grown by
// a margin, so that ink a layout program would cut off shows.  The worst cases
// of the option sweep (tools/sweep_page.py runs the whole of it), the text
// line under a box, the text size a page cannot hold, and the one-line text
// form of every Code 128 type.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/export_folder.h"
#include "tests/support/files.h"
#include "tests/support/page_box.h"

namespace ludmark::test {
namespace {

namespace fs = std::filesystem;

constexpr int kDpi = 300;
// 48 points are 200 pixels at 300 dpi: the box's lower left corner stands on
// a pixel corner.
constexpr double kMargin = 48.0;

struct Pgm {
    int width = 0, height = 0;
    std::string pixels;
    bool ink(int x, int y) const { return static_cast<unsigned char>(pixels[y * width + x]) < 250; }
};

std::optional<Pgm> readPgm(const fs::path& path) {
    const std::string data = slurpFile(path);
    // Ghostscript writes a comment line into the header.
    const std::string head = data.substr(0, 256);
    std::smatch m;
    static const std::regex header(
        R"(^P5(?:\s|#[^\n]*\n)+(\d+)(?:\s|#[^\n]*\n)+(\d+)(?:\s|#[^\n]*\n)+(\d+)\s)");
    if (!std::regex_search(head, m, header)) return std::nullopt;
    Pgm p{std::stoi(m[1]), std::stoi(m[2]), {}};
    p.pixels = data.substr(m[0].length());
    if (p.pixels.size() < static_cast<std::size_t>(p.width) * p.height) return std::nullopt;
    return p;
}

// How far ink stands outside the declared box, in points, on the side that
// stands out most; only pixels wholly outside count.
struct Outside {
    double left = 0, right = 0, bottom = 0, top = 0;
    double most() const { return std::max({left, right, bottom, top}); }
};

class PageInk : public ExportFolderTest {
   protected:
    PageInk() : ExportFolderTest("ludmark-page-ink-") {}

    int run(const std::string& cmd) { return std::system((cmd + " >/dev/null 2>&1").c_str()); }

    // Ghostscript with -dEPSCrop must take the file without a word.
    std::string epsCropErrors(const fs::path& file) {
        const fs::path err = dir_ / "gs-crop.txt";
        std::system(("gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=nullpage " +
                     shellQuote(file.string()) + " >" + shellQuote(err.string()) + " 2>&1")
                        .c_str());
        return slurpFile(err);
    }

    // The file rendered on a page kMargin larger each way than its box.
    std::optional<Outside> inkOutside(const fs::path& file, bool pdf, Box* boxOut = nullptr,
                                      std::optional<Pgm>* image = nullptr) {
        std::string doc = slurpFile(file);
        const std::optional<Box> box = declaredBox(doc, pdf);
        if (!box) return std::nullopt;
        if (boxOut) *boxOut = *box;
        const double w = box->urx - box->llx + 2 * kMargin, h = box->ury - box->lly + 2 * kMargin;
        fs::path input = file;
        std::string place;
        if (pdf) {
            // The PDF with its MediaBox grown by the margin (Ghostscript mends
            // the cross-reference table the longer box moves).
            std::smatch m;
            static const std::regex media(R"(/MediaBox\s*\[[^\]]*\])");
            std::regex_search(doc, m, media);
            char grown[160];
            std::snprintf(grown, sizeof grown, "/MediaBox [%g %g %g %g]", box->llx - kMargin,
                          box->lly - kMargin, box->urx + kMargin, box->ury + kMargin);
            doc = doc.substr(0, m.position(0)) + grown + doc.substr(m.position(0) + m.length(0));
            input = dir_ / "grown.pdf";
            std::ofstream(input, std::ios::binary) << doc;
        } else {
            char shift[80];
            std::snprintf(shift, sizeof shift, "-c \"%g %g translate\" -f ", kMargin - box->llx,
                          kMargin - box->lly);
            place = shift;
        }
        const fs::path pgm = dir_ / "grown.pgm";
        fs::remove(pgm);
        char page[160];
        std::snprintf(page, sizeof page, "-dDEVICEWIDTHPOINTS=%g -dDEVICEHEIGHTPOINTS=%g -dFIXEDMEDIA", w, h);
        if (run("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pgmraw -r" + std::to_string(kDpi) + " " + page +
                " -sOutputFile=" + shellQuote(pgm.string()) + " " + place + shellQuote(input.string())) != 0)
            return std::nullopt;
        std::optional<Pgm> img = readPgm(pgm);
        if (!img) return std::nullopt;
        const double k = 72.0 / kDpi;
        const double pageH = img->height * k;
        Outside o;
        bool any = false;
        for (int y = 0; y < img->height; ++y)
            for (int x = 0; x < img->width; ++x) {
                if (!img->ink(x, y)) continue;
                any = true;
                o.left = std::max(o.left, kMargin - (x + 1) * k);
                o.right = std::max(o.right, x * k - (kMargin + box->urx - box->llx));
                o.bottom = std::max(o.bottom, kMargin - (pageH - y * k));
                o.top = std::max(o.top, (pageH - (y + 1) * k) - (kMargin + box->ury - box->lly));
            }
        if (!any) return std::nullopt;
        if (image) *image = std::move(img);
        return o;
    }
};

std::string describe(const Outside& o) {
    return "left " + std::to_string(o.left) + " right " + std::to_string(o.right) + " bottom " +
           std::to_string(o.bottom) + " top " + std::to_string(o.top);
}

// Options that drew off the page: a box line that stood a fraction of its
// width outside, cut marks a point past the right edge, end bars above the
// top, a baseline offset that moved the box but not the drawing (or, in PDF,
// neither), a box drawn over the text line, and ITF digits in a text font
// under the page.
TEST_F(PageInk, EveryDialectKeepsTheLinesMarksAndTextOnThePage) {
    struct Row {
        const char* type;
        const char* data;
        const char* options;
    };
    const Row rows[] = {
        {"EAN 13", "501234567890", "box"},
        {"Code 128", "AB12345678", "box"},
        {"ITF 14", "1501234567890", "box,CutMarks,ExMarg=10"},
        {"Code 128", "AB12345678", "CutMarks"},
        {"EAN 13", "501234567890", "thinBox"},
        {"EAN 13", "501234567890", "Line=5"},
        {"Code 128", "AB12345678", "parallels"},
        {"EAN 13", "501234567890", "EndBars,Line=10"},
        {"Code 128", "AB12345678", "Baseline=8"},
        {"EAN 13", "501234567890", "box,Baseline=8"},
        {"Code 128", "AB12345678", "Baseline=-8"},
        {"ITF 14", "1501234567890", "Baseline=-8"},
        {"EAN 13", "501234567890", "parallels,Baseline=-8"},
        {"EAN 13", "501234567890", "box,LineAboveHumans"},
        {"UPC A", "01234567890", "parallels,LineAboveHumans"},
        // The ITF line sets a text font's digits below its baseline: a serif
        // or slab font's reach below it stayed under the page.
        {"ITF 14", "1501234567890", "Font=Nimbus Roman"},
        {"ITF 14", "1501234567890", "Font=Courier,Baseline=-8"},
        // A header line over the bars hung from the item's height, which
        // counts the lines and inset twice; cut marks from it too.
        {"ISBN-13", "9780306406157", "box"},
        {"ISBN-13", "9780306406157", "Line=25"},
        {"ISBN-13", "9780306406157", "CutMarks"},
        // A raised baseline lifted the header line with the text under the
        // bars, above the page's top.
        {"ISBN-13", "9780306406157", "Baseline=8"},
        {"ISBN-13", "9780306406157", "Baseline=40"},
        {"ISBN-13", "9780306406157", "box,Baseline=8"},
        // Types whose data the page sweep first left out.  MS 7C's frame
        // stood a point left of the page, its lower bearer bar a point under
        // it.
        {"Codabar", "123456", "box"},
        {"Codabar", "123456", "CutMarks"},
        {"MS 7C", "1234567", "box"},
        {"MS 7C", "1234567", "parallels"},
        {"MS 7C", "1234567", "EndBars"},
        // A frame reached out by half the extra margin, past the page.
        {"EAN 13", "501234567890", "box,ExMarg=10"},
        {"Code 128", "AB12345678", "box,ExMarg=50"},
        {"ITF 14", "1501234567890", "parallels,ExMarg=10"},
        {"MS 7C", "1234567", "box,ExMarg=50"},
    };
    for (const Row& r : rows)
        for (const char* save : {"eps", "eps1.1", "eps88", "ps", "pdf"}) {
            SCOPED_TRACE(std::string(r.type) + " --options " + r.options + " --save " + save);
            const auto file =
                make({"--type", r.type, "--data", r.data, "--options", r.options, "--save", save});
            ASSERT_TRUE(file) << last_.err;
            const bool pdf = std::string(save) == "pdf";
            if (pdf)
                EXPECT_EQ(run("qpdf --check " + shellQuote(file->string())), 0);
            else
                EXPECT_EQ(epsCropErrors(*file), "");
            const std::optional<Outside> out = inkOutside(*file, pdf);
            ASSERT_TRUE(out);
            EXPECT_LE(out->most(), 0.0) << describe(*out);
        }
}

// A box's lower bar stands over the text line when a line is asked above the
// text: the text stays under it, to be read, not drawn in the bar's black.
// The DataBar line was lifted by the line into the bar, and a raised
// baseline lifted the text into it.
TEST_F(PageInk, ALineAboveTheTextLeavesTheTextUnderTheBox) {
    struct Row {
        const char* type;
        const char* data;
        const char* options;
        int pixels;  // at least this much of the text shows
    };
    // Thirteen digits and a mark are thousands of pixels at 300 dpi; the
    // DataBar line at its 9 points over a thousand.
    const Row rows[] = {
        {"EAN 13", "501234567890", "box,LineAboveHumans", 3000},
        {"EAN 13", "501234567890", "parallels,LineAboveHumans", 3000},
        // Lifted into the bars' foot the digits lose some ink to the guard
        // bars; under the bar a quarter of it showed.
        {"EAN 13", "501234567890", "box,LineAboveHumans,Baseline=8", 2000},
        {"EAN 13", "501234567890", "thinBox,LineAboveHumans,Baseline=8", 2000},
        {"Code 128", "AB12345678", "box,LineAboveHumans,Baseline=8", 1500},
        {"Databar 14", "0501234567890", "box,LineAboveHumans", 1000},
        {"Databar 14", "0501234567890", "parallels,LineAboveHumans", 1000},
        {"Databar 14", "0501234567890", "box,LineAboveHumans,Baseline=8", 1000},
        {"DataBar Limited", "0501234567890", "box,LineAboveHumans", 1000},
        {"DataBar Expanded", "(01)05012345678900", "parallels,LineAboveHumans", 1000},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.type) + " --options " + r.options);
        const auto with = make({"--type", r.type, "--data", r.data, "--options", r.options, "--save", "pdf"});
        ASSERT_TRUE(with) << last_.err;
        const auto without = make({"--type", r.type, "--data", r.data, "--options",
                                   std::string(r.options) + ",noHumans", "--save", "pdf"});
        ASSERT_TRUE(without) << last_.err;
        std::optional<Pgm> a, b;
        const auto out = inkOutside(*with, true, nullptr, &a);
        ASSERT_TRUE(out);
        EXPECT_LE(out->most(), 0.0) << describe(*out);
        ASSERT_TRUE(inkOutside(*without, true, nullptr, &b));
        ASSERT_EQ(a->width, b->width);
        ASSERT_EQ(a->height, b->height);
        // The text shows as ink on paper the drawing without it leaves white.
        int shown = 0;
        for (int y = 0; y < a->height; ++y)
            for (int x = 0; x < a->width; ++x) shown += a->ink(x, y) && !b->ink(x, y);
        EXPECT_GT(shown, r.pixels);
    }
}

// A text size the symbol cannot hold (its digits, each kept under its
// modules, would touch one another, and its line would pass the page) is
// refused, naming the largest size that fits; that size builds and stays on
// the page, one more does not.
TEST_F(PageInk, ATextSizeWiderThanThePageIsRefusedNamingTheLargestThatFits) {
    EXPECT_FALSE(
        make({"--type", "EAN 13", "--data", "501234567890", "--options", "FSize=30", "--save", "eps"}));
    EXPECT_EQ(last_.status, 1);
    EXPECT_EQ(
        last_.err,
        "Alert: The text does not stand clear at a text size of 30 points in LudmarkAB: its characters "
        "would touch one another, so the text size can be at most 11 points. Lower the text size or raise "
        "the size.\n");
    EXPECT_EQ(last_.out, "");
    EXPECT_FALSE(
        make({"--type", "EAN 13", "--data", "501234567890", "--options", "FSize=12", "--save", "pdf"}));
    for (const char* save : {"eps", "pdf"}) {
        const auto file =
            make({"--type", "EAN 13", "--data", "501234567890", "--options", "FSize=11", "--save", save});
        ASSERT_TRUE(file) << last_.err;
        const auto out = inkOutside(*file, std::string(save) == "pdf");
        ASSERT_TRUE(out);
        EXPECT_LE(out->most(), 0.0) << describe(*out);
    }
    // A larger symbol holds a larger text.
    EXPECT_TRUE(make({"--type", "EAN 13", "--data", "501234567890", "--size", "200", "--options", "FSize=20",
                      "--save", "eps"}))
        << last_.err;
}

// Below 2 mm of bar height a linear code is set as one line of its readable
// text.  Every type on Code 128's path (and GS1-128's GTIN and SSCC forms)
// showed its symbol characters in a page of no width, which Ghostscript
// refused; each shows its readable text now (check digits and application
// identifiers as its text line shows them), on a page that holds it.  The
// line is drawn as outlines: as font text in the bar font, which no reader
// has, a stand-in's descenders and wider advances left the page.
TEST_F(PageInk, TheTextLineFormShowsTheReadableTextOnAPageThatHoldsIt) {
    struct Row {
        const char* type;
        const char* data;
        const char* options = nullptr;
    };
    const Row rows[] = {
        {"Code 128", "12345678"},
        {"Code 128", "Ab-1234xyz"},
        {"Code 128 NC", "Ab-12"},
        {"CIP13", "3400930000001"},
        {"SSCC 14", "1234567890123"},
        {"SSCC 18 As GS1 128", "1234567890123"},
        {"Code 39", "CODE39"},
        {"GS1 128", "(01)05012345678900"},
        {"EAN 13", "501234567890"},
        // Lines in the bar font with letters, descenders and its wider
        // special glyphs.
        {"Code 39 SS NC", "QJPY-9"},
        {"Code 39 Full Ascii", "gjpqy"},
        {"LOGMARS", "WQ-17"},
        {"M&S BEL", "1234567"},
        {"M&S T&B", "1234567"},
        {"M&S HGBSL", "1234567"},
        {"Code 93", "QJPY-93"},
        {"Telepen", "gjpqy"},
        // The retail lines keep the bar font's own glyphs; a text font has
        // none of them and shows the data as typed.
        {"M&S BEL", "1234567", "Font=Courier"},
        {"M&S T&B", "1234567", "Font=OCRB"},
    };
    for (const Row& r : rows)
        for (const char* save : {"eps", "eps1.1", "eps3", "eps88", "ps", "pdf"}) {
            SCOPED_TRACE(std::string(r.type) + " " + r.data + " " + save);
            const bool pdf = std::string(save) == "pdf";
            std::vector<std::string> args = {"--type",   r.type, "--data", r.data,
                                             "--height", "0.5",  "--save", save};
            if (r.options) args.insert(args.end(), {"--options", r.options});
            const auto file = make(args);
            ASSERT_TRUE(file) << last_.err;
            if (pdf) {
                EXPECT_EQ(run("qpdf --check " + shellQuote(file->string())), 0);
            } else if (std::string(save) != "ps") {
                EXPECT_EQ(epsCropErrors(*file), "");
            }
            Box box;
            const auto out = inkOutside(*file, pdf, &box);
            ASSERT_TRUE(out) << "no ink";
            EXPECT_GE(box.urx - box.llx, 10.0);
            EXPECT_GE(box.ury - box.lly, 10.0);
            EXPECT_LE(out->most(), 0.0) << describe(*out);
        }
}

}  // namespace
}  // namespace ludmark::test
