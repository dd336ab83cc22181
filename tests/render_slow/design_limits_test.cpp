// The limits a design is held to, through the command line and Ghostscript:
// cut marks stand clear of every character; a text size set by hand is
// refused naming the text size (or the size, or the height) that builds,
// and that limit, taken, is written clean; characters set by hand stand a
// quarter point apart; and no export declares a page past the 14,400 points
// a PDF reader takes.
#include <gtest/gtest.h>

#include <algorithm>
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
#include "tests/support/text_marks.h"

namespace ludmark::test {
namespace {

namespace fs = std::filesystem;

constexpr double kLargestPage = 14400.0;

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

class DesignLimits : public ExportFolderTest {
   protected:
    DesignLimits() : ExportFolderTest("ludmark-design-limits-") {}

    // The alert a refused export showed, without its "Alert: " and line end.
    std::string alert() const {
        const std::string& err = last_.err;
        const std::size_t at = err.rfind("Alert: ");
        if (at == std::string::npos) return err;
        const std::size_t end = err.find('\n', at);
        return err.substr(at + 7, end == std::string::npos ? std::string::npos : end - at - 7);
    }

    // The page the file declares, points (width, height).
    static std::optional<std::pair<double, double>> page(const fs::path& file) {
        const std::string doc = slurpFile(file);
        const std::optional<Box> b = declaredBox(doc, doc.starts_with("%PDF"));
        if (!b) return std::nullopt;
        return std::make_pair(b->urx - b->llx, b->ury - b->lly);
    }

    // The narrowest gap between two characters side by side in the file's
    // text, points: its text alone rendered by Ghostscript at 1200 dpi, cut
    // into the bands of rows its lines ink, and in each band the runs of
    // empty columns between inked ones measured.  Nothing where no text is
    // rendered.
    std::optional<double> narrowestGap(const fs::path& file) {
        const std::string doc = slurpFile(file);
        const TextAndMarks parted = splitTextAndMarks(doc);
        const fs::path text = dir_ / (file.stem().string() + "-text" + file.extension().string());
        writeFile(text, parted.text);
        constexpr int kDpi = 1200;
        const std::optional<GreyPage> g = renderGrey(text, dir_, kDpi);
        if (!g) return std::nullopt;
        std::optional<double> narrowest;
        int row = 0;
        while (row < g->height) {
            const auto inked = [&](int y) {
                for (int x = 0; x < g->width; ++x)
                    if (g->ink(x, y)) return true;
                return false;
            };
            while (row < g->height && !inked(row)) ++row;
            const int top = row;
            while (row < g->height && inked(row)) ++row;
            if (top == row) break;
            int run = -1;  // empty columns since the last inked one; -1 before the first
            for (int x = 0; x < g->width; ++x) {
                bool ink = false;
                for (int y = top; y < row && !ink; ++y) ink = g->ink(x, y);
                if (!ink) {
                    if (run >= 0) ++run;
                    continue;
                }
                if (run > 0) {
                    const double gap = run * 72.0 / kDpi;
                    narrowest = narrowest ? std::min(*narrowest, gap) : gap;
                }
                run = 0;
            }
        }
        return narrowest;
    }

    // Whether qpdf takes the PDF file.
    static bool qpdfTakes(const fs::path& file) {
        return std::system(("qpdf --check " + shellQuote(file.string()) + " >/dev/null 2>&1").c_str()) == 0;
    }
};

std::vector<std::string> designArgs(const char* type, const char* data, const char* options,
                                    const char* header, const char* size, const char* save) {
    std::vector<std::string> args = {"--type", type, "--data", data, "--save", save};
    if (*options) args.insert(args.end(), {"--options", options});
    if (*header) args.insert(args.end(), {"--header", header});
    if (*size) args.insert(args.end(), {"--size", size});
    return args;
}

// The cut marks the issue found across text, and others at sizes with a
// fraction and text sizes set by hand: a mark's corner stood inside the
// corner of a digit, a text line's end or a header's first letter that
// reached within a point past the item's box.
TEST_F(DesignLimits, CutMarksStandClearOfEveryCharacter) {
    struct Row {
        const char* why;
        const char* type;
        const char* data;
        const char* options;
        const char* header;
        const char* size;
    };
    const Row rows[] = {
        {"the size a refusal of 32 named", "MS 7B", "9638507", "CutMarks,FSize=12", "", "108"},
        {"a header's first letter past the box", "Databar 14 Stacked Omnidirectional", "2001234567890",
         "CutMarks,Inset=5", "Lot 42 / top", ""},
        {"OCR-A's outer digits past the box", "UPC 12", "03600029145", "Font=OCRA,CutMarks", "", ""},
        {"... at a size with a fraction and a text size set", "UPC A", "03600029145",
         "Font=OCRA,CutMarks,FSize=14", "", "250.5"},
        {"a text line wider than the bars under a header", "Code 128", "Lud-7 xq+",
         "CutMarks,Font=Courier,FSize=20", "Lot 42 / top", "100.5"},
        {"a small symbol", "EAN 13", "501234567890", "CutMarks,FSize=4", "HEAD 7", "37.5"},
        {"in a box", "MS 7B", "9638507", "box,CutMarks,FSize=11", "", "108"},
    };
    for (const Row& r : rows) {
        for (const char* save : {"eps", "eps88PC", "pdf"}) {
            SCOPED_TRACE(std::string(r.why) + ": " + r.type + " --options " + r.options + " --size '" +
                         r.size + "' --header '" + r.header + "' --save " + save);
            const std::optional<fs::path> file =
                make(designArgs(r.type, r.data, r.options, r.header, r.size, save));
            ASSERT_TRUE(file) << last_.err;
            const std::optional<TextOnMarks> c = textOnMarks(*file, dir_);
            ASSERT_TRUE(c);
            EXPECT_GT(c->text, 300);
            EXPECT_EQ(c->onMarks, 0) << c->onMarks << " of " << c->text << " text pixels on marks";
        }
    }
}

// A refusal where the text size set is the cause names the largest text
// size that builds (or, where none does alone, what goes with it), and that
// limit, taken, is written with no character on a mark and no page past the
// largest.
TEST_F(DesignLimits, ARefusalOfAHandSetTextSizeNamesTheLimitThatBuilds) {
    const std::string url = "https://ex.invalid/q?7=ludmark/0123456789";
    struct Row {
        const char* why;
        std::vector<std::string> args;
        const char* told;  // a part of the alert
    };
    const Row rows[] = {
        {"bars with no height under a 999-point line named only a height",
         {"--type", "EAN 13", "--data", "501234567890", "--options", "FSize=999"},
         "No height up to 200 mm holds them at this size: lower the text size to at most 11 points."},
        {"as a 40-point line already did",
         {"--type", "EAN 13", "--data", "501234567890", "--options", "FSize=40"},
         "so the text size can be at most 11 points."},
        {"a matrix symbol's rows of 999-point text were too tall, no text size named",
         {"--type", "QRCode", "--data", url, "--options", "FSize=999"},
         "The QRCode symbol is too tall: at 100 % its page is 49012 points (17.3 m), and a page is at most "
         "14400 points (5.08 m). Lower the text size to at most 291 points or shorten the data."},
        {"a DataMatrix page of 23,748 points was written",
         {"--type", "DataMatrix", "--data", "LUDMARK2DLUDMARK2DLU", "--options", "FSize=999"},
         "Lower the text size to at most 604 points or shorten the data."},
        {"a line of text 105,465 points wide was written",
         {"--type", "Code 128", "--data", "ABCDEFGHIJKLMNOP", "--height", "1", "--size", "1000", "--options",
          "FSize=999"},
         "Lower the text size to at most 136 points, lower the size to at most 136 % or shorten the data to "
         "at "
         "most 2 characters."},
        {"a text size too large for any height the frame and header leave",
         {"--type", "EAN-UCC 13", "--data", "502914177763", "--size", "215.9", "--header", "HEAD 7",
          "--options", "parallels,Font=Times-Bold,FSize=200"},
         "Lower the text size to at most 28 points and raise the height to at least 29.3 mm (neither alone "
         "builds it)."},
        {"a font that is not installed is named as laid out",
         {"--type", "EAN 13", "--data", "501234567890", "--options", "FSize=30,Font=NoSuchFont"},
         "at a text size of 30 points in Helvetica (NoSuchFont is not installed): its characters would touch "
         "one "
         "another, so the text size can be at most 11 points."},
        {"a size named where the wide bars, drawn narrower at it, leave the line wider than the bars",
         {"--type", "Code 39 SS NC", "--data", "EQH52", "--size", "245.07", "--header", "HEAD 7", "--options",
          "box,CutMarks,FSize=21"},
         "Raise the height to at least 57.18 mm"},
        {"a text size too small for its characters at any size, the next sizes without room at this one: "
         "none named",
         {"--type", "GS1 128", "--data", "(01)02914177763171(10)Y", "--size", "21.35", "--options",
          "parallels,FSize=2"},
         "Raise the text size to at least 4 points and the size to at least 25 % (neither alone builds it), "
         "lower "
         "the line width or choose another font."},
        {"a size named where the postal line stood 0.05 points under the bands",
         {"--type", "KIX", "--data", "EQH52", "--size", "564.1", "--options", "FSize=26"},
         "Raise the height to at least 73.03 mm or lower the size to at most 159 %."},
    };
    const std::regex limits[] = {
        std::regex(R"(([Ll]ower the text size to at most|the text size can be at most) ([0-9]+) points?)"),
        std::regex(R"(([Ll]ower the size to at most) ([0-9.]+) %)"),
        std::regex(R"(([Rr]aise the text size to at least) ([0-9]+) points?)"),
    };
    for (const Row& r : rows) {
        for (const char* save : {"eps", "pdf"}) {
            SCOPED_TRACE(r.why + std::string(" as ") + save);
            std::vector<std::string> args = r.args;
            args.insert(args.end(), {"--save", save});
            ASSERT_FALSE(make(args));
            EXPECT_EQ(last_.status, 1);
            EXPECT_NE(alert().find(r.told), std::string::npos) << alert();
            int taken = 0;
            for (const std::regex& limit : limits) {
                std::smatch m;
                const std::string told = alert();
                if (!std::regex_search(told, m, limit)) continue;
                ++taken;
                std::vector<std::string> again = args;
                if (m[1].str().find("text size") != std::string::npos) {
                    auto opts = std::find(again.begin(), again.end(), "--options");
                    *(opts + 1) =
                        std::regex_replace(*(opts + 1), std::regex("FSize=[0-9]+"), "FSize=" + m[2].str());
                } else {
                    auto size = std::find(again.begin(), again.end(), "--size");
                    *(size + 1) = m[2].str();
                }
                // A size or a height named with the text size goes with it.
                std::smatch z;
                if (std::regex_search(told, z, std::regex(R"(and the size to at least ([0-9.]+) %)")))
                    *(std::find(again.begin(), again.end(), "--size") + 1) = z[1].str();
                std::smatch h;
                if (std::regex_search(told, h, std::regex(R"(raise the height to at least ([0-9.]+) mm)")))
                    again.insert(again.end(), {"--height", h[1].str()});
                SCOPED_TRACE("taken: " + m[0].str());
                const std::optional<fs::path> file = make(again);
                ASSERT_TRUE(file) << last_.err;
                const auto p = page(*file);
                ASSERT_TRUE(p);
                EXPECT_LE(std::max(p->first, p->second), kLargestPage);
                if (p->first * p->second < 4e6) {  // a page Ghostscript renders in a moment
                    const std::optional<TextOnMarks> c = textOnMarks(*file, dir_);
                    ASSERT_TRUE(c);
                    EXPECT_EQ(c->onMarks, 0);
                }
                if (std::string(save) == "pdf") {
                    EXPECT_TRUE(qpdfTakes(*file));
                }
            }
            // A height named alone is taken alone.
            std::smatch h;
            const std::string told = alert();
            if (taken == 0 &&
                std::regex_search(told, h, std::regex(R"(Raise the height to at least ([0-9.]+) mm)"))) {
                ++taken;
                std::vector<std::string> again = args;
                again.insert(again.end(), {"--height", h[1].str()});
                SCOPED_TRACE("taken: " + h[0].str());
                const std::optional<fs::path> file = make(again);
                ASSERT_TRUE(file) << last_.err;
                const std::optional<TextOnMarks> c = textOnMarks(*file, dir_);
                ASSERT_TRUE(c);
                EXPECT_EQ(c->onMarks, 0);
                if (std::string(save) == "pdf") {
                    EXPECT_TRUE(qpdfTakes(*file));
                }
            }
            EXPECT_GT(taken, 0) << "no limit taken from: " << alert();
        }
    }
}

// A text size set so small that its characters stand closer than a quarter
// point (0.05 to 0.22 points at 1 to 3 points in a text font) is refused
// naming the least size above it that builds, and that size, taken, sets
// them a quarter point apart.
TEST_F(DesignLimits, CharactersSetByHandStandAQuarterPointApart) {
    struct Row {
        const char* type;
        const char* data;
        const char* options;  // FSize= follows
        const char* size;
    };
    const Row rows[] = {
        {"DataBar Expanded", "(01)04006381333931(10)Q7X", "EndBars,Font=Times-Bold", "117"},
        {"Code 128", "Lud-7 xq+", "Font=Helvetica", ""},
        {"Code 39", "CODE39", "", ""},
        {"Zerana", "123456", "", ""},
        {"QRCode", "HELLO QR", "Font=Courier", ""},
    };
    constexpr double kPixel = 72.0 / 1200.0;
    for (const Row& r : rows) {
        for (const int set : {1, 2, 3}) {
            const std::string options =
                std::string(r.options) + (*r.options ? "," : "") + "FSize=" + std::to_string(set);
            SCOPED_TRACE(std::string(r.type) + " --options " + options);
            std::optional<fs::path> file =
                make(designArgs(r.type, r.data, options.c_str(), "", r.size, "pdf"));
            if (!file) {
                std::smatch m;
                const std::string told = alert();
                ASSERT_TRUE(std::regex_search(
                    told, m, std::regex(R"(the text size can be no less than ([0-9]+) points)")))
                    << told;
                EXPECT_NE(told.find("closer than a quarter point"), std::string::npos) << told;
                const int least = std::stoi(m[1]);
                EXPECT_GT(least, set);
                const std::string raised =
                    std::string(r.options) + (*r.options ? "," : "") + "FSize=" + std::to_string(least);
                file = make(designArgs(r.type, r.data, raised.c_str(), "", r.size, "pdf"));
                ASSERT_TRUE(file) << last_.err;
            }
            const std::optional<double> gap = narrowestGap(*file);
            ASSERT_TRUE(gap);
            // The gap's columns hold no ink: it is at least the quarter point
            // less the pixel an edge may ink on either side.
            EXPECT_GE(*gap, 0.25 - 2 * kPixel);
        }
    }
}

// Every page stays within what a PDF reader takes: the longest data of the
// types whose symbols grow most, at 1000 %, is refused naming a size at
// which it is written on such a page, which qpdf takes.
TEST_F(DesignLimits, NoPageIsLargerThanAReaderTakes) {
    const std::string letters = [] {
        std::string d;
        for (int k = 0; k < 100; ++k) d += "ABCDEFGHIJ";
        return d;
    }();
    struct Row {
        const char* type;
        std::string data;
        const char* options;
        const char* height;  // the bars' own under a negative height, "" for the type's
    };
    const Row rows[] = {
        {"Code 128", letters.substr(0, 200), "", "-20"},
        {"Code 128", letters.substr(0, 200), "CutMarks,HGauges", "-20"},
        {"QRCode", letters, "", ""},
        {"DataMatrix", letters.substr(0, 600), "box", ""},
        {"Aztec", letters.substr(0, 1000), "", ""},
        {"Code One", letters.substr(0, 1000), "", ""},
        {"Code 39", letters.substr(0, 120), "", "-20"},
    };
    for (const Row& r : rows) {
        for (const char* save : {"eps", "pdf"}) {
            SCOPED_TRACE(std::string(r.type) + " of " + std::to_string(r.data.size()) +
                         " characters --options '" + r.options + "' --save " + save);
            std::vector<std::string> args = designArgs(r.type, r.data.c_str(), r.options, "", "1000", save);
            if (*r.height) args.insert(args.end(), {"--height", r.height});
            if (const std::optional<fs::path> file = make(args)) {
                const auto p = page(*file);
                ASSERT_TRUE(p);
                EXPECT_LE(std::max(p->first, p->second), kLargestPage);
                continue;
            }
            std::smatch m;
            const std::string told = alert();
            ASSERT_TRUE(std::regex_search(
                told, m,
                std::regex(
                    R"(page is at most 14400 points \(5\.08 m\)\. Lower the size to at most ([0-9.]+) %)")))
                << told;
            *(std::find(args.begin(), args.end(), "--size") + 1) = m[1].str();
            const std::optional<fs::path> file = make(args);
            ASSERT_TRUE(file) << last_.err;
            const auto p = page(*file);
            ASSERT_TRUE(p);
            EXPECT_LE(std::max(p->first, p->second), kLargestPage);
            if (std::string(save) == "pdf") {
                EXPECT_TRUE(qpdfTakes(*file));
            }
        }
    }
}

}  // namespace
}  // namespace ludmark::test
