// Cut marks and frames against the bars, through the real tools: each export
// (EPS and PDF) is parted into its bars or modules, every mark painted beside
// them (frames, bearer and end bars, gauges, cut marks) and the cut marks
// alone, each rendered by Ghostscript at 1,200 dpi.  No mark stands on a bar
// (no line past a frame's inner edge), no cut mark comes within half a point
// of one, and the trim lines the cut marks stand on hold every bar of a
// symbol of rows or modules whole; what zxing-cpp reads reads as typed.
#include <ZXing/BarcodeFormat.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/support/barcode_image.h"
#include "tests/support/document_lines.h"
#include "tests/support/export_folder.h"
#include "tests/support/files.h"
#include "tests/support/raster_scan.h"
#include "tests/support/text_marks.h"

namespace ludmark::test {
namespace {

namespace fs = std::filesystem;

constexpr int kDpi = 1200;
constexpr double kPixel = 72.0 / kDpi;  // points

// An export parted as above: three copies of it, each painting only its
// part (every other paint an "n" padded to its length, so that a PDF keeps
// its offsets), the page's lower left corner and the trim lines the cut
// marks' arms stand on (when it has cut marks).
struct Parted {
    std::string bars, marks, cuts;
    double left = 0.0, bottom = 0.0;            // the page's corner, points
    std::optional<std::array<double, 4>> trim;  // left, bottom, right, top
};

std::string painting(const std::vector<std::string>& lines, const std::function<bool(std::size_t)>& keep) {
    std::string out;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        std::string line = lines[k];
        if (isPaint(line) && !keep(k)) {
            const std::size_t a = line.find_first_not_of(" \t");
            const std::size_t end = line.find_last_not_of("\r\n");
            line[a] = 'n';
            for (std::size_t i = a + 1; i <= end; ++i) line[i] = ' ';
        }
        out += line;
    }
    return out;
}

std::optional<Parted> parted(const std::string& doc, bool cutMarks) {
    const std::vector<std::string> lines = linesOf(doc);
    const std::vector<std::string> notText = linesOf(splitTextAndMarks(doc).marks);
    if (notText.size() != lines.size()) return std::nullopt;
    std::optional<std::size_t> barsFrom, barsTo;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (lines[k].rfind("%%Barcode: Barcode", 0) == 0) barsFrom = k;
        if (lines[k].rfind("%%Barcode: End Data", 0) == 0) barsTo = k;
    }
    if (!barsFrom || !barsTo) return std::nullopt;
    Parted p;
    p.bars = painting(lines, [&](std::size_t k) { return k > *barsFrom && k < *barsTo; });
    p.marks = painting(lines, [&](std::size_t k) { return k > *barsTo && isPaint(notText[k]); });
    // The cut marks are drawn last: the last four strokes, each of three
    // points, its corner the second.
    std::vector<std::size_t> strokes;
    for (std::size_t k = *barsTo; k < lines.size(); ++k)
        if (trimmed(lines[k]) == "S") strokes.push_back(k);
    static const std::regex point(R"(^(-?\d+) (-?\d+) [mLl]$)");
    if (cutMarks) {
        if (strokes.size() < 4) return std::nullopt;
        const std::set<std::size_t> cuts(strokes.end() - 4, strokes.end());
        p.cuts = painting(lines, [&](std::size_t k) { return cuts.count(k) > 0; });
        std::vector<std::pair<double, double>> corners;
        for (const std::size_t s : cuts) {
            std::vector<std::pair<double, double>> points;
            for (std::size_t k = s; k-- > 0 && !isPaint(lines[k]);) {
                std::smatch m;
                const std::string t = trimmed(lines[k]);
                if (std::regex_match(t, m, point))
                    points.insert(points.begin(), {std::stod(m[1]), std::stod(m[2])});
            }
            if (points.size() != 3) return std::nullopt;
            corners.push_back(points[1]);
        }
        p.trim =
            std::array<double, 4>{corners[0].first, corners[0].second, corners[2].first, corners[1].second};
    }
    static const std::regex box(R"((?:%%BoundingBox:|/MediaBox \[) *(-?[\d.]+) (-?[\d.]+))");
    std::smatch b;
    if (!std::regex_search(doc, b, box)) return std::nullopt;
    p.left = std::stod(b[1]);
    p.bottom = std::stod(b[2]);
    return p;
}

class CutMarks : public ExportFolderTest {
   protected:
    CutMarks() : ExportFolderTest("ludmark-cut-marks-") {}

    // The page of a document painting one part, rendered with its edges
    // smoothed (a pixel's grey its coverage).
    std::optional<GreyPage> render(const std::string& body, bool pdf) {
        const std::string tag = std::to_string(++renders_);
        const fs::path in = dir_ / ("part" + tag + (pdf ? ".pdf" : ".eps"));
        const fs::path out = dir_ / ("part" + tag + ".pgm");
        FILE* f = std::fopen(in.c_str(), "wb");
        if (!f) return std::nullopt;
        std::fwrite(body.data(), 1, body.size(), f);
        std::fclose(f);
        const std::string cmd = "gs -q -dSAFER -dBATCH -dNOPAUSE " + std::string(pdf ? "" : "-dEPSCrop ") +
                                "-sDEVICE=pgmraw -r" + std::to_string(kDpi) +
                                " -dGraphicsAlphaBits=4 -sOutputFile=" + shellQuote(out.string()) + " " +
                                shellQuote(in.string()) + " >/dev/null 2>&1";
        if (std::system(cmd.c_str()) != 0) return std::nullopt;
        return readPgm(out);
    }

    int renders_ = 0;
};

// Whether a pixel holds any ink (any part of it covered).
bool touched(const GreyPage& p, int x, int y) {
    return static_cast<unsigned char>(p.pixels[static_cast<std::size_t>(y) * p.width + x]) < 255;
}

// Each row: a type and its data, the options, the size, a header; what
// zxing-cpp reads from the PDF export (its text, "" where it reads none of
// these: zxing-cpp aborts on stacked DataBar images); whether the trim lines
// hold every bar whole (round a DataBar or 2-D symbol).  The first rows are the cut marks found on the bars
// of DataBar 14 Stacked: the lower row ran under the lower right mark's arm,
// the upper row's outer bars touched the upper arms.
TEST_F(CutMarks, NoMarkStandsOnABar) {
    struct Row {
        const char* type;
        const char* data;
        const char* options;
        const char* size;
        const char* header;
        const char* read;
        ZXing::BarcodeFormat format;
        bool whole;
    };
    using F = ZXing::BarcodeFormat;
    const Row rows[] = {
        {"DataBar 14 Stacked", "2914177763170", "CutMarks", "100", "", "", F::None, true},
        {"DataBar 14 Stacked", "2914177763170", "CutMarks", "31.8", "", "", F::None, true},
        {"DataBar 14 Stacked", "0501234567890|(10)ABC", "CutMarks", "31.8", "", "", F::None, true},
        {"Databar 14 Stacked Omnidirectional", "2914177763170", "CutMarks,HGauges", "63.7", "Lot 42 / top",
         "", F::None, true},
        {"DataBar 14 Stacked", "2914177763170", "box,CutMarks", "31.8", "", "", F::None, true},
        {"DataBar 14 Stacked", "2914177763170", "EndBars,Line=4,CutMarks", "400.5", "", "", F::None, true},
        {"Databar 14 Stacked Omnidirectional", "2914177763170", "parallels", "100", "", "", F::None, false},
        {"DataBar 14 Stacked", "2914177763170", "thinBox", "212.9", "", "", F::None, false},
        {"Databar 14", "2914177763170", "CutMarks", "100", "", "29141777631709", F::DataBar, true},
        {"DataBar Expanded", "(01)09501101020917(10)ABC", "CutMarks", "31.8", "", "(01)09501101020917(10)ABC",
         F::DataBarExpanded, true},
        {"DataBar Limited", "0501234567890", "CutMarks", "10", "", "", F::None, true},
        {"QRCode", "HELLO QR", "CutMarks", "10", "", "HELLO QR", F::QRCode, true},
        {"QRCode", "HELLO QR", "thinBox,CutMarks,HGauges", "100", "", "HELLO QR", F::QRCode, true},
        // No quiet zone of its own: its bars stood under a mark at 31.8 %.
        // One row of bars as tall as the symbol: a trim on its whole points
        // takes a sliver of each bar's top, as before.
        {"2 OF 5 B", "914", "CutMarks", "31.8", "", "", F::None, false},
    };
    const double room = 0.5;                               // points a cut mark keeps off a bar
    const int near = static_cast<int>(room / kPixel) - 1;  // pixels, less what an ink's edge may touch
    for (const Row& row : rows) {
        for (const char* save : {"eps", "pdf"}) {
            SCOPED_TRACE(std::string(row.type) + " " + row.options + " " + row.size + "% " + save);
            std::vector<std::string> args = {"--type",    row.type, "--data", row.data, "--options",
                                             row.options, "--size", row.size, "--save", save};
            if (*row.header) args.insert(args.end(), {"--header", row.header});
            const auto file = make(args);
            ASSERT_TRUE(file) << last_.err;
            const std::string doc = slurpFile(*file);
            const bool pdf = doc.rfind("%PDF", 0) == 0;
            const bool cutMarks = std::string(row.options).find("CutMarks") != std::string::npos;
            const auto parts = parted(doc, cutMarks);
            ASSERT_TRUE(parts);
            const auto bars = render(parts->bars, pdf), marks = render(parts->marks, pdf);
            ASSERT_TRUE(bars && marks);
            ASSERT_EQ(bars->width, marks->width);
            ASSERT_EQ(bars->height, marks->height);
            // No pixel more than half covered by a bar and by a mark (a
            // frame's line abuts the bars at most).
            long onBars = 0;
            for (std::size_t i = 0; i < bars->pixels.size(); ++i)
                if (bars->ink(i) && marks->ink(i)) ++onBars;
            EXPECT_EQ(onBars, 0);
            if (!cutMarks) continue;
            const auto cuts = render(parts->cuts, pdf);
            ASSERT_TRUE(cuts);
            ASSERT_EQ(cuts->width, bars->width);
            // Half a point between every cut mark and every bar: no bar
            // pixel within `near` pixels of a mark's, across, up or both.
            // And where the bars reach, points.
            std::vector<int> column(static_cast<std::size_t>(bars->width) + 1, 0);
            std::vector<std::vector<int>> sums(static_cast<std::size_t>(bars->height) + 1, column);
            int minX = bars->width, maxX = -1, minY = bars->height, maxY = -1;
            for (int y = 0; y < bars->height; ++y)
                for (int x = 0; x < bars->width; ++x) {
                    const int t = touched(*bars, x, y) ? 1 : 0;
                    sums[y + 1][x + 1] = sums[y][x + 1] + sums[y + 1][x] - sums[y][x] + t;
                    if (t) {
                        minX = std::min(minX, x), maxX = std::max(maxX, x);
                        minY = std::min(minY, y), maxY = std::max(maxY, y);
                    }
                }
            ASSERT_GE(maxX, 0);
            long nearBars = 0;
            for (int y = 0; y < cuts->height; ++y)
                for (int x = 0; x < cuts->width; ++x) {
                    if (!touched(*cuts, x, y)) continue;
                    const int x0 = std::max(0, x - near), x1 = std::min(bars->width, x + near + 1);
                    const int y0 = std::max(0, y - near), y1 = std::min(bars->height, y + near + 1);
                    if (sums[y1][x1] - sums[y0][x1] - sums[y1][x0] + sums[y0][x0] > 0) ++nearBars;
                }
            EXPECT_EQ(nearBars, 0) << "cut mark pixels within half a point of a bar";
            if (!row.whole) continue;
            // Inside the trim lines, to a pixel.
            const auto [left, bottom, right, top] = *parts->trim;
            const double barsLeft = parts->left + minX * kPixel,
                         barsRight = parts->left + (maxX + 1) * kPixel;
            const double barsBottom = parts->bottom + (bars->height - 1 - maxY) * kPixel;
            const double barsTop = parts->bottom + (bars->height - minY) * kPixel;
            EXPECT_GE(barsLeft, left - kPixel);
            EXPECT_GE(barsBottom, bottom - kPixel);
            EXPECT_LE(barsRight, right + kPixel);
            EXPECT_LE(barsTop, top + kPixel);
        }
        if (*row.read) {
            const auto pdf = make({"--type", row.type, "--data", row.data, "--options", row.options, "--size",
                                   row.size, "--save", "pdf"});
            ASSERT_TRUE(pdf) << last_.err;
            std::string errors;
            const GrayImage image = rasterizePdf(slurpFile(*pdf), kDpi, errors);
            const Decoded got = decode(withMargin(image, 60), row.format);
            EXPECT_TRUE(got.ok) << got.error << errors;
            EXPECT_EQ(std::string(got.bytes.begin(), got.bytes.end()), row.read);
        }
    }
}

// A text size too large for the bars is refused alike with cut marks: the
// marks' trim lines once stood on an ink a few units in the last place
// inside their room, and moving them "past" it left them where they were,
// without end.  Each design is refused with the same words as without them.
TEST_F(CutMarks, ATextSizeTooLargeIsRefusedAsWithoutThem) {
    struct Row {
        const char* type;
        const char* options;  // without CutMarks
    } rows[] = {
        {"Code 128", "FSize=27"},
        {"Code 128", "FSize=16"},
        {"Telepen", "Font=NoSuchFont,FSize=27"},
        {"Telepen", "Font=Helvetica,FSize=27"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.type) + " " + r.options);
        const auto run = [&](const std::string& options) {
            return runLudmark(dir_, {"make", "--reset", "--type", r.type, "--data", "Lu-42 q", "--options",
                                     options, "--size", "18", "--save", "eps", "--folder", dir_.string()});
        };
        const CliRun plain = run(r.options);
        const CliRun marked = run(std::string("CutMarks,") + r.options);
        EXPECT_EQ(plain.status, 1);
        EXPECT_NE(plain.err.find("wider than the bars"), std::string::npos) << plain.err;
        EXPECT_EQ(marked.status, 1);
        EXPECT_EQ(marked.err, plain.err);
    }
}

}  // namespace
}  // namespace ludmark::test
