// Frames, gauges and cut marks against what they surround, through the real
// tools: the command line exports, Ghostscript or pdftoppm renders, zxing-cpp
// reads.  A box, end bars, bearer bars and the H gauges stand outside each
// symbology's quiet zone, so that a symbol read without them reads within
// them; the cut marks' trim lines hold everything drawn; a header wider than
// the symbol stands clear of the frame round it.
#include <ZXing/BarcodeFormat.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/support/barcode_image.h"
#include "tests/support/document_lines.h"
#include "tests/support/every_type.h"
#include "tests/support/export_folder.h"
#include "tests/support/files.h"

namespace ludmark::test {
namespace {

namespace fs = std::filesystem;
using Pgm = GreyPage;

constexpr int kDpi = 300;
constexpr double kPixel = 72.0 / kDpi;  // points

// An EPS export of the default dialect in its parts: the paints of the bars
// or modules (between "%%Barcode: Barcode" and "%%Barcode: End Data") and the
// groups painted after them (a path with its paint, a compound path whole):
// first the text, then the frames, gauges and marks.
struct Parts {
    std::vector<std::string> lines;
    std::set<std::size_t> bars;
    std::vector<std::vector<std::size_t>> after;
};

std::optional<Parts> partsOf(const std::string& doc) {
    Parts p;
    p.lines = linesOf(doc);
    auto first = [&](const char* tag) -> std::optional<std::size_t> {
        for (std::size_t k = 0; k < p.lines.size(); ++k)
            if (p.lines[k].rfind(tag, 0) == 0) return k;
        return std::nullopt;
    };
    const auto a = first("%%Barcode: Barcode"), b = first("%%Barcode: End Data"), t = first("%%Trailer");
    if (!a || !b || !t) return std::nullopt;
    for (std::size_t k = *a; k < *b; ++k)
        if (isPaint(p.lines[k])) p.bars.insert(k);
    std::vector<std::size_t> group;
    int depth = 0;
    for (std::size_t k = *b; k < *t; ++k) {
        const std::string s = trimmed(p.lines[k]);
        group.push_back(k);
        if (s == "*u") {
            ++depth;
        } else if (s == "*U") {
            depth = std::max(0, depth - 1);
            if (depth == 0) p.after.push_back(std::move(group)), group.clear();
        } else if (isPaint(p.lines[k]) && depth == 0) {
            p.after.push_back(std::move(group));
            group.clear();
        }
    }
    return p;
}

// The document with every paint but those of `keep` turned into a newpath.
std::string keeping(const Parts& p, const std::set<std::size_t>& keep) {
    std::string out;
    for (std::size_t k = 0; k < p.lines.size(); ++k)
        out += isPaint(p.lines[k]) && keep.count(k) == 0 ? std::string("n\r") : p.lines[k];
    return out;
}

// How far apart two renders' inks stand where they face each other, points:
// along each pixel row the bars' first and last ink against the nearest mark
// left and right of them, along each column above and below (infinite where
// no mark faces the bars).
struct Gaps {
    double left = std::numeric_limits<double>::infinity();
    double right = std::numeric_limits<double>::infinity();
    double above = std::numeric_limits<double>::infinity();
    double below = std::numeric_limits<double>::infinity();
    long onBars = 0;  // pixels more than half covered by both
};

Gaps gapsBetween(const Pgm& bars, const Pgm& marks) {
    Gaps g;
    for (int y = 0; y < bars.height; ++y) {
        int first = -1, last = -1;
        for (int x = 0; x < bars.width; ++x) {
            if (!bars.ink(x, y)) continue;
            if (first < 0) first = x;
            last = x;
            if (marks.ink(x, y)) ++g.onBars;
        }
        if (first < 0) continue;
        for (int x = first - 1; x >= 0; --x)
            if (marks.ink(x, y)) {
                g.left = std::min(g.left, (first - x - 1) * kPixel);
                break;
            }
        for (int x = last + 1; x < bars.width; ++x)
            if (marks.ink(x, y)) {
                g.right = std::min(g.right, (x - last - 1) * kPixel);
                break;
            }
    }
    for (int x = 0; x < bars.width; ++x) {
        int top = -1, bottom = -1;
        for (int y = 0; y < bars.height; ++y) {
            if (!bars.ink(x, y)) continue;
            if (top < 0) top = y;
            bottom = y;
        }
        if (top < 0) continue;
        for (int y = top - 1; y >= 0; --y)
            if (marks.ink(x, y)) {
                g.above = std::min(g.above, (top - y - 1) * kPixel);
                break;
            }
        for (int y = bottom + 1; y < bars.height; ++y)
            if (marks.ink(x, y)) {
                g.below = std::min(g.below, (y - bottom - 1) * kPixel);
                break;
            }
    }
    return g;
}

class FrameQuietZone : public ExportFolderTest {
   protected:
    FrameQuietZone() : ExportFolderTest("ludmark-frame-quiet-") {}

    fs::path write(const std::string& name, const std::string& body) {
        const fs::path p = dir_ / name;
        FILE* f = std::fopen(p.c_str(), "wb");
        if (f) {
            std::fwrite(body.data(), 1, body.size(), f);
            std::fclose(f);
        }
        return p;
    }

    // EPS files rendered by one Ghostscript run, their edges smoothed, or
    // PostScript's rule (every pixel a fill touches) when `smooth` is off.
    std::vector<Pgm> render(const std::vector<fs::path>& eps, bool smooth = true) {
        const std::string tag = std::to_string(++renders_);
        const fs::path out = dir_ / ("r" + tag + "-%d.pgm");
        std::string cmd = "gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=pgmraw -r" +
                          std::to_string(kDpi) + (smooth ? " -dGraphicsAlphaBits=4" : "") +
                          " -sOutputFile=" + shellQuote(out.string());
        for (const fs::path& p : eps) cmd += " " + shellQuote(p.string());
        cmd += " >/dev/null 2>&1";
        std::vector<Pgm> pages;
        if (std::system(cmd.c_str()) != 0) return pages;
        for (std::size_t k = 1; k <= eps.size(); ++k)
            if (const auto p = readPgm(dir_ / ("r" + tag + "-" + std::to_string(k) + ".pgm")))
                pages.push_back(*p);
        return pages;
    }

    // What zxing-cpp reads from a PDF export rendered by pdftoppm ("" when
    // nothing): its format and text.  `formats`: what to look for.
    std::string read(const fs::path& pdf, ZXing::BarcodeFormats formats = ZXing::BarcodeFormat::LinearCodes) {
        const fs::path stem = dir_ / ("p" + std::to_string(++renders_));
        const std::string cmd = "pdftoppm -r " + std::to_string(kDpi) + " -gray -singlefile " +
                                shellQuote(pdf.string()) + " " + shellQuote(stem.string()) +
                                " >/dev/null 2>&1";
        if (std::system(cmd.c_str()) != 0) return {};
        const auto page = readPgm(stem.string() + ".pgm");
        if (!page) return {};
        GrayImage image{page->width, page->height, {}};
        image.pixels.assign(page->pixels.begin(),
                            page->pixels.begin() + static_cast<long>(page->width) * page->height);
        const Decoded got = decode(withMargin(image, 40), formats);
        return got.ok ? got.format + " " + got.text : std::string();
    }

    int renders_ = 0;
};

// The frame words of a set of options: the same export without them draws
// the same text.
std::vector<std::string> withoutFrames(const std::string& options) {
    static const std::set<std::string> frames = {"box",           "thinBox", "parallels",
                                                 "thinParallels", "EndBars", "HGauges"};
    std::vector<std::string> kept;
    std::size_t start = 0;
    while (start <= options.size()) {
        const std::size_t comma = std::min(options.find(',', start), options.size());
        const std::string word = options.substr(start, comma - start);
        if (!word.empty() && frames.count(word) == 0 && word.rfind("Line=", 0) != 0) kept.push_back(word);
        start = comma + 1;
    }
    return kept;
}

std::string joined(const std::vector<std::string>& words) {
    std::string s;
    for (const std::string& w : words) s += (s.empty() ? "" : ",") + w;
    return s;
}

// Every linear code-type name that zxing-cpp reads without a frame reads the
// same within a box, a thin box and end bars: their lines stood 0.1 to 2.5
// modules from the first bar of the types whose bars carry no quiet zone of
// their own (Codabar, ITF-6, M&S BEL, ...), and no reader found the symbol.
// ("EndBars" alone draws no line: its line width is 0.)
TEST_F(FrameQuietZone, EveryLinearTypeReadsInsideAFrameAsWithout) {
    // zxing-cpp 1.4 aborts on stacked DataBar images; the matrix symbols are
    // not linear.
    const std::set<std::string> skipped = {"DataBar 14 Stacked",
                                           "Databar 14 Stacked Omnidirectional",
                                           "GS1 Databar Coupon Code",
                                           "CIPDatamaxtrix",
                                           "DataMatrix",
                                           "GS1 DataMatrix",
                                           "QRCode",
                                           "Aztec",
                                           "Code One"};
    const char* const frames[] = {"box", "thinBox", "EndBars,Line=4"};
    int readable = 0;
    for (const TypeDatum& type : kEveryType) {
        if (skipped.count(type.name)) continue;
        SCOPED_TRACE(type.name);
        const auto plain = make({"--type", type.name, "--data", type.data, "--save", "pdf"});
        ASSERT_TRUE(plain) << last_.err;
        const std::string without = read(*plain);
        if (without.empty()) continue;  // no reader for this symbology
        ++readable;
        // Framed, the same symbology is looked for (and found faster).
        const ZXing::BarcodeFormat format =
            ZXing::BarcodeFormatFromString(without.substr(0, without.find(' ')));
        for (const char* frame : frames) {
            SCOPED_TRACE(frame);
            const auto framed =
                make({"--type", type.name, "--data", type.data, "--options", frame, "--save", "pdf"});
            ASSERT_TRUE(framed) << last_.err;
            EXPECT_EQ(read(*framed, format), without);
        }
    }
    // The EAN/UPC, ITF, Code 128, Code 39, Codabar, Code 93 and DataBar names.
    EXPECT_GE(readable, 90);
}

// No frame or gauge stands on a bar or module, nor in the quiet zone beside
// them: the quiet zone each row asks for is its symbology's published
// minimum at the type's default size, worked out by hand (modules times the
// narrowest bar, or millimetres).  The export is split into its bars and the
// marks painted after its text, each rendered; the gaps are measured to a
// pixel.
TEST_F(FrameQuietZone, NoFrameOrGaugeStandsInTheQuietZone) {
    struct Row {
        const char* type;
        const char* data;
        const char* options;
        double left, right;  // points the quiet zone asks for beside the bars
        double around;       // above and below a matrix symbol
    };
    constexpr double mm = 72.0 / 25.4;
    const Row rows[] = {
        // 10 modules of 1.016 mm, 0.508 mm or 0.66 mm.
        {"Codabar", "692536727376", "box", 10 * 1.016 * mm, 10 * 1.016 * mm, 0},
        {"Codabar", "692536727376", "thinBox", 10 * 1.016 * mm, 10 * 1.016 * mm, 0},
        {"Codabar", "692536727376", "HGauges", 10 * 1.016 * mm, 10 * 1.016 * mm, 0},
        {"ITF6 NoCheck", "291417", "box", 10 * 1.016 * mm, 10 * 1.016 * mm, 0},
        {"Code 11", "*914*", "HGauges", 10 * 0.508 * mm, 10 * 0.508 * mm, 0},
        {"Code 11", "*914*", "EndBars,Line=4", 10 * 0.508 * mm, 10 * 0.508 * mm, 0},
        {"2 OF 5 A", "914", "thinBox", 10 * 0.508 * mm, 10 * 0.508 * mm, 0},
        {"2 OF 5 B", "914", "box", 10 * 0.508 * mm, 10 * 0.508 * mm, 0},
        {"2 OF 5 Matrix", "914", "box", 10 * 0.508 * mm, 10 * 0.508 * mm, 0},
        {"Telepen", "iGp", "box", 10 * 0.5 * mm, 10 * 0.5 * mm, 0},
        {"M&S BEL", "2914177", "thinBox", 10 * 0.33 * mm, 10 * 0.33 * mm, 0},
        {"Code 128", ",iGp!", "HGauges", 10 * 0.66 * mm, 10 * 0.66 * mm, 0},
        // 12 modules (MSI and Plessey), 6 mm (pharmacode), 1/8 inch (USPS).
        {"MSI NC", "914", "box", 12 * 0.508 * mm, 12 * 0.508 * mm, 0},
        {"PLESSEY NC", "283", "HGauges", 12 * 0.508 * mm, 12 * 0.508 * mm, 0},
        {"Laetus Standard", "17614", "box", 6 * mm, 6 * mm, 0},
        {"SICK", "4403", "thinBox", 6 * mm, 6 * mm, 0},
        {"ZIP 4+", "29141", "box", 3.175 * mm, 3.175 * mm, 0},
        {"FIM", "B", "thinBox", 3.175 * mm, 3.175 * mm, 0},
        // EAN-13: 11 modules of 0.33 mm before, 7 after; its right gauge
        // stood on the last two guard bars.
        {"EAN 13", "501234567890", "HGauges", 11 * 0.33 * mm, 7 * 0.33 * mm, 0},
        {"EAN 13", "501234567890", "box,HGauges", 11 * 0.33 * mm, 7 * 0.33 * mm, 0},
        {"UPC E", "04210000526", "HGauges", 9 * 0.33 * mm, 7 * 0.33 * mm, 0},
        {"ITF 14", "1540014128876", "box,HGauges", 10 * 1.016 * mm, 10 * 1.016 * mm, 0},
        // Matrix symbols all round: Data Matrix's gauges stood on its finder
        // pattern, QR Code's box on its modules.
        {"DataMatrix", ",iGp!58[W", "HGauges", 1 * mm, 1 * mm, 0},
        {"DataMatrix", ",iGp!58[W", "box", 1 * mm, 1 * mm, 1 * mm},
        {"QRCode", "HELLO QR", "box", 4 * mm, 4 * mm, 4 * mm},
        {"QRCode", "HELLO QR", "parallels", 0, 0, 4 * mm},
        {"QRCode", "HELLO QR", "noHumans,thinBox", 4 * mm, 4 * mm, 4 * mm},
        {"Aztec", ",iGp!58[W", "box", 0, 0, 0},
        // Bearer bars stand above and below a linear symbol's bars.
        {"ITF 14", "1540014128876", "parallels", 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.type) + " " + row.options);
        const std::vector<std::string> plain = withoutFrames(row.options);
        std::vector<std::string> bare = plain;
        bare.push_back("noHumans");
        auto exportWith = [&](const std::string& options) {
            std::vector<std::string> args = {"--type", row.type, "--data", row.data, "--save", "eps"};
            if (!options.empty()) args.insert(args.end(), {"--options", options});
            const auto file = make(args);
            return file ? partsOf(slurpFile(*file)) : std::nullopt;
        };
        const auto framed = exportWith(row.options), unframed = exportWith(joined(plain)),
                   textless = exportWith(joined(bare));
        ASSERT_TRUE(framed && unframed && textless) << last_.err;
        // The text is painted first after the bars: as many groups as the
        // same export without the frame paints more than it does without
        // its text.
        const std::size_t text = unframed->after.size() - textless->after.size();
        ASSERT_LT(text, framed->after.size());
        std::set<std::size_t> marks;
        for (std::size_t g = text; g < framed->after.size(); ++g)
            marks.insert(framed->after[g].begin(), framed->after[g].end());
        const std::vector<Pgm> pages = render(
            {write("bars.eps", keeping(*framed, framed->bars)), write("marks.eps", keeping(*framed, marks))});
        ASSERT_EQ(pages.size(), 2u);
        ASSERT_EQ(pages[0].width, pages[1].width);
        ASSERT_EQ(pages[0].height, pages[1].height);
        const Gaps g = gapsBetween(pages[0], pages[1]);
        EXPECT_EQ(g.onBars, 0);
        // To a pixel either way.
        EXPECT_GE(g.left, row.left - kPixel);
        EXPECT_GE(g.right, row.right - kPixel);
        EXPECT_GE(g.above, row.around - kPixel);
        EXPECT_GE(g.below, row.around - kPixel);
    }
}

// The cut marks' trim lines (the lines their arms stand on) hold everything
// the item draws, to less than a point: they stand on whole points.  They
// frame the item's box, 10 points in from the page's left and lower edges,
// where nothing reaches past it; where a frame or the text does, they move
// out with it, each within a point of the edge.  A box round a text line
// wider than the symbol reached 130.7 points with its right marks at 121: a
// trim cut 9.7 points off the box and the '>'.
TEST_F(FrameQuietZone, CutMarksHoldEverythingDrawn) {
    struct Row {
        const char* type;
        const char* data;
        const char* options;
        const char* header;
        bool pushed;  // the drawing reaches past the item's box left and right
    };
    const Row rows[] = {
        {"EAN 13", "501234567890", "box,CutMarks,Line=1.5,FSize=11", "", true},
        {"EAN 13", "501234567890", "CutMarks", "", false},
        {"Code 128", ",iGp!", "thinBox,CutMarks", "A header wider than the symbol", true},
        {"UPC E", "04210000526", "box,CutMarks", "Lot 42 / top", true},
        {"QRCode", "HELLO QR", "box,CutMarks,HGauges", "", false},
        {"Codabar", "692536727376", "EndBars,Line=4,CutMarks", "", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.type) + " " + row.options + " '" + row.header + "'");
        std::vector<std::string> args = {"--type",    row.type,    "--data", row.data,
                                         "--options", row.options, "--save", "eps"};
        if (*row.header) args.insert(args.end(), {"--header", row.header});
        const auto file = make(args);
        ASSERT_TRUE(file) << last_.err;
        const std::string doc = slurpFile(*file);
        const auto parts = partsOf(doc);
        ASSERT_TRUE(parts);
        ASSERT_GE(parts->after.size(), 4u);
        // The four marks, drawn last: each a stroked path of three points,
        // its corner (the second) on both trim lines.
        static const std::regex point(R"(^(-?\d+) (-?\d+) [mL]\r?$)");
        std::vector<std::pair<double, double>> corners;
        std::set<std::size_t> markLines;
        for (std::size_t g = parts->after.size() - 4; g < parts->after.size(); ++g) {
            std::vector<std::pair<double, double>> points;
            for (std::size_t k : parts->after[g]) {
                markLines.insert(k);
                std::smatch m;
                const std::string line = trimmed(parts->lines[k]);
                if (std::regex_match(line, m, point)) points.emplace_back(std::stod(m[1]), std::stod(m[2]));
            }
            ASSERT_EQ(points.size(), 3u);
            corners.push_back(points[1]);
        }
        const double left = corners[0].first, bottom = corners[0].second, top = corners[1].second,
                     right = corners[2].first;
        EXPECT_EQ(corners[1].first, left);
        EXPECT_EQ(corners[2].second, bottom);
        EXPECT_EQ(corners[3].first, right);
        EXPECT_EQ(corners[3].second, top);
        // The ink of everything else, in PostScript's rule (every pixel a
        // fill touches), on the page the file declares.
        std::set<std::size_t> drawn;
        for (std::size_t k = 0; k < parts->lines.size(); ++k)
            if (isPaint(parts->lines[k]) && markLines.count(k) == 0) drawn.insert(k);
        const std::vector<Pgm> pages = render({write("drawn.eps", keeping(*parts, drawn))}, false);
        ASSERT_EQ(pages.size(), 1u);
        static const std::regex box(R"(%%BoundingBox: (-?[\d.]+) (-?[\d.]+) (-?[\d.]+) (-?[\d.]+))");
        std::smatch b;
        ASSERT_TRUE(std::regex_search(doc, b, box));
        // The render's pixels count from the page's lower left corner.
        const double llx = std::stod(b[1]), lly = std::stod(b[2]);
        const int height = pages[0].height;
        double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < pages[0].width; ++x) {
                if (!pages[0].ink(x, y)) continue;
                minX = std::min(minX, llx + x * kPixel);
                maxX = std::max(maxX, llx + (x + 1) * kPixel);
                minY = std::min(minY, lly + (height - 1 - y) * kPixel);
                maxY = std::max(maxY, lly + (height - y) * kPixel);
            }
        ASSERT_LT(minX, maxX);
        // Inside the trim but for less than a point (a touched pixel may
        // pass an edge by less than one more).
        EXPECT_LT(left, minX + 1 + kPixel) << "ink from " << minX;
        EXPECT_GT(right, maxX - 1 - kPixel) << "ink to " << maxX;
        EXPECT_LT(bottom, minY + 1 + kPixel) << "ink from " << minY;
        EXPECT_GT(top, maxY - 1 - kPixel) << "ink to " << maxY;
        if (row.pushed) {
            // On the edges it moved out to, to within a point.
            EXPECT_LT(right, maxX + 1 + kPixel) << "ink to " << maxX;
            EXPECT_GT(left, minX - 1 - kPixel) << "ink from " << minX;
        } else {
            // Nothing reaches past the item's box: the trim stays 10 points
            // in from the page's left and lower edges.
            EXPECT_EQ(left, 10);
            EXPECT_EQ(bottom, 10);
        }
    }
}

// A header stands clear of the frame round it and of the bars: a frame grows
// round a header wider than the symbol.  The box's side covered the "L" of
// a header centred over a UPC-E and "Lo" over a stacked DataBar.
TEST_F(FrameQuietZone, AHeaderStandsClearOfItsFrame) {
    struct Row {
        const char* type;
        const char* data;
        const char* options;
        const char* header;
        const char* height = nullptr;  // millimetres; the type's own when none
    };
    const Row rows[] = {
        {"UPC E", "04210000526", "box", "Lot 42 / top"},
        {"DataBar 14 Stacked", "2914177763170", "box", "Lot 42 / top"},
        {"UPC E", "04210000526", "thinBox", "Lot 42 / top"},
        {"UPC E", "04210000526", "EndBars,Line=4", "Lot 42 / top"},
        {"Code 128", "Lud-7 xq+", "Line=4,LineAboveHumans", "ABC"},
        // Thick lines above the text: the header inside the box, over the
        // bars, which stand on the lower line (at 26.26 mm a line of 28
        // points leaves them no height and is refused).
        {"Code 128", "Lud-7 xq+", "Line=12,LineAboveHumans", "ABC"},
        {"Code 128", "Lud-7 xq+", "Line=28,LineAboveHumans", "ABC", "50"},
        {"Code 128", "Lud-7 xq+", "Line=28", "ABC", "50"},
        {"EAN 8", "5012345", "box,HGauges", "A header wider than the symbol"},
        {"QRCode", "HELLO QR", "box", "A header wider than the symbol"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.type) + " " + row.options + " '" + row.header + "'");
        std::vector<std::string> args = {"--type",    row.type,   "--data",   row.data, "--options",
                                         row.options, "--header", row.header, "--save", "eps"};
        if (row.height) args.insert(args.end(), {"--height", row.height});
        const auto file = make(args);
        ASSERT_TRUE(file) << last_.err;
        const auto parts = partsOf(slurpFile(*file));
        ASSERT_TRUE(parts);
        // The header: the paints before the bars (a white background paints
        // no ink); everything else: the bars and what is painted after them.
        std::set<std::size_t> header, rest;
        const std::size_t barsStart = parts->bars.empty() ? parts->lines.size() : *parts->bars.begin();
        for (std::size_t k = 0; k < parts->lines.size(); ++k)
            if (isPaint(parts->lines[k])) (k < barsStart ? header : rest).insert(k);
        // The bars and the text under them are not the frame: only what the
        // frame adds (the export without its words draws the same header).
        const std::vector<Pgm> pages =
            render({write("head.eps", keeping(*parts, header)), write("rest.eps", keeping(*parts, rest))});
        ASSERT_EQ(pages.size(), 2u);
        long headPixels = 0, covered = 0;
        for (int y = 0; y < pages[0].height; ++y)
            for (int x = 0; x < pages[0].width; ++x) {
                if (!pages[0].ink(x, y)) continue;
                ++headPixels;
                if (pages[1].ink(x, y)) ++covered;
            }
        EXPECT_GT(headPixels, 100);
        EXPECT_EQ(covered, 0) << covered << " of the header's " << headPixels << " pixels under a mark";
    }
}

}  // namespace
}  // namespace ludmark::test
