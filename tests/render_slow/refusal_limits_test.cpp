// A refusal names limits that build and only what the design draws, through
// the command line as a user meets it: each limit a refusal names (a size,
// a height, a text size), taken, is written clean as EPS and as PDF (qpdf
// takes it; rendered by Ghostscript, no text within half a point of a mark,
// a light-margin mark at a text size set by hand counted as text; the
// glyphs, as written, a quarter point apart), and the message names no
// frame, inset or line the design does not have.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/document_lines.h"
#include "tests/support/export_folder.h"
#include "tests/support/files.h"
#include "tests/support/limits_named.h"
#include "tests/support/text_marks.h"

namespace ludmark::test {
namespace {

namespace fs = std::filesystem;

// The box of one glyph as written, points.
struct Box {
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    void take(double x, double y) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
};

// The glyphs of an export's text as written: each painted outline of the
// text copy, or, of an outline that holds a line (its subpaths in runs
// apart across the line), each run.  Control points count, so each box
// holds its glyph's ink.
std::vector<Box> glyphBoxes(const std::string& document) {
    std::vector<Box> glyphs;
    std::vector<Box> subpaths;
    const auto close = [&] {
        std::sort(subpaths.begin(), subpaths.end(),
                  [](const Box& a, const Box& b) { return a.minX < b.minX; });
        std::vector<Box> runs;
        for (const Box& s : subpaths) {
            if (!runs.empty() && s.minX <= runs.back().maxX) {
                runs.back().take(s.minX, s.minY);
                runs.back().take(s.maxX, s.maxY);
            } else {
                runs.push_back(s);
            }
        }
        glyphs.insert(glyphs.end(), runs.begin(), runs.end());
        subpaths.clear();
    };
    int compound = 0;
    for (const std::string& raw : linesOf(splitTextAndMarks(document).text)) {
        const std::string line = trimmed(raw);
        if (line == "*u") ++compound;
        if (line == "*U" && --compound == 0) close();
        if (line == "n") subpaths.clear();  // a mark's paint in the text copy
        if (isPaint(line) && compound == 0) close();
        std::istringstream words(line);
        std::vector<std::string> tokens;
        for (std::string w; words >> w;) tokens.push_back(w);
        if (tokens.empty()) continue;
        const std::string& op = tokens.back();
        if (op == "m") subpaths.emplace_back();
        if (op != "m" && op != "l" && op != "c" && op != "v" && op != "y") continue;
        if (subpaths.empty()) subpaths.emplace_back();
        for (std::size_t i = 0; i + 2 < tokens.size(); i += 2)
            subpaths.back().take(std::strtod(tokens[i].c_str(), nullptr),
                                 std::strtod(tokens[i + 1].c_str(), nullptr));
    }
    return glyphs;
}

// The narrowest gap between two glyphs side by side (their boxes sharing
// some height) that stand apart, points; nothing where none do.
std::optional<double> narrowestGap(const std::vector<Box>& glyphs) {
    std::optional<double> narrowest;
    for (std::size_t i = 0; i < glyphs.size(); ++i)
        for (std::size_t j = i + 1; j < glyphs.size(); ++j) {
            const Box& a = glyphs[i];
            const Box& b = glyphs[j];
            if (std::min(a.maxY, b.maxY) - std::max(a.minY, b.minY) <= 0.005) continue;
            const double gap = std::max(b.minX - a.maxX, a.minX - b.maxX);
            if (gap > 0.005) narrowest = narrowest ? std::min(*narrowest, gap) : gap;
        }
    return narrowest;
}

class RefusalLimits : public ExportFolderTest {
   protected:
    RefusalLimits() : ExportFolderTest("ludmark-refusal-limits-") {}

    std::string alert() const {
        const std::string& err = last_.err;
        const std::size_t at = err.rfind("Alert: ");
        if (at == std::string::npos) return err;
        const std::size_t end = err.find('\n', at);
        return err.substr(at + 7, end == std::string::npos ? std::string::npos : end - at - 7);
    }

    // The export written clean: qpdf takes a PDF; no pixel of its text (a
    // light-margin mark at a text size set by hand among it) within a little
    // under half a point of a mark; at a text size set by hand its glyphs a
    // quarter point apart.
    void expectClean(const fs::path& file, bool handSet) {
        const std::string doc = slurpFile(file);
        if (doc.starts_with("%PDF")) {
            EXPECT_EQ(std::system(("qpdf --check " + shellQuote(file.string()) + " >/dev/null 2>&1").c_str()),
                      0);
        }
        const std::optional<long> near = textPixelsNearMarks(file, dir_, 0.45, handSet);
        ASSERT_TRUE(near);
        EXPECT_EQ(*near, 0) << *near << " text pixels within 0.45 points of a mark";
        const std::vector<Box> glyphs = glyphBoxes(doc);
        EXPECT_FALSE(glyphs.empty());
        // (The automatic size sets the glyphs as the size scales them.)
        if (const std::optional<double> gap = narrowestGap(glyphs); gap && handSet) {
            EXPECT_GE(*gap, 0.25 - 1e-6) << "glyphs " << *gap << " points apart";
        }
    }
};

std::vector<std::string> with(std::vector<std::string> args, const std::string& flag,
                              const std::string& value) {
    const auto at = std::find(args.begin(), args.end(), flag);
    if (at != args.end())
        *(at + 1) = value;
    else
        args.insert(args.end(), {flag, value});
    return args;
}

std::vector<std::string> withTextSize(std::vector<std::string> args, const std::string& size) {
    const auto opts = std::find(args.begin(), args.end(), "--options");
    *(opts + 1) = std::regex_replace(*(opts + 1), std::regex("FSize=[0-9]+"), "FSize=" + size);
    return args;
}

// Every way out a refusal names with a number, each taken alone (the two of
// a "neither alone" way together): the arguments to export, and what was
// taken.
std::vector<std::pair<std::vector<std::string>, std::string>> limitsTaken(
    const std::string& told, const std::vector<std::string>& args) {
    std::vector<std::pair<std::vector<std::string>, std::string>> taken;
    for (const NamedWay& way : waysNamed(told)) {
        std::vector<std::string> again = args;
        for (const NamedLimit& limit : way.limits) {
            if (limit.what == Limited::kTextSize)
                again = withTextSize(again, limit.value);
            else if (limit.what == Limited::kSize)
                again = with(again, "--size", limit.value);
            else
                again =
                    with(again, "--height", (limit.what == Limited::kBarsHeight ? "-" : "") + limit.value);
        }
        taken.emplace_back(again, way.words);
    }
    if (told.find("leave the text size automatic") != std::string::npos) {
        std::vector<std::string> automatic = args;
        const auto opts = std::find(automatic.begin(), automatic.end(), "--options");
        *(opts + 1) = std::regex_replace(*(opts + 1), std::regex(",?FSize=[0-9]+"), "");
        taken.emplace_back(automatic, "FSize= left out");
    }
    return taken;
}

// The refusals found naming a limit that did not build, or naming what the
// design does not draw: each is refused with the words it must (and without
// those it must not), and every limit it names builds clean.
TEST_F(RefusalLimits, EveryLimitNamedBuildsCleanAndTheWordsNameWhatIsDrawn) {
    const std::string composite = "0501234567890|(91)" + std::string(90, 'A') + "(92)" + std::string(90, 'A');
    struct Row {
        const char* why;
        std::vector<std::string> args;
        const char* told;     // a part of the alert
        const char* notTold;  // words it must not hold ("" for none)
        bool handSet;
    };
    const Row rows[] = {
        {"a text size no size builds: a smaller one at the size it needs",
         {"--type", "EAN-UCC 8", "--data", "9638507", "--size", "17", "--options",
          "box,Font=DejaVu Sans,FSize=23"},
         "Lower the text size to at most 6 points and raise the size to at least 69 % (neither alone builds "
         "it)",
         "",
         true},
        {"the text size named, the type's own, set its glyphs 0.119 points apart",
         {"--type", "QRCode", "--data", "https://ex.invalid/q?7=ludmark", "--size", "591.7", "--options",
          "CutMarks,Font=Courier,FSize=9"},
         "closer than a quarter point, so the text size can be no less than",
         "at most 7 points",
         true},
        {"each height taken asked for 0.01 mm more: the search left the composite part out",
         {"--type", "Databar 14", "--data", composite},
         "Raise the height to at least 49.39 mm or lower the size to at most 53 %",
         "",
         false},
        {"no frame, and the frame's lines were named",
         {"--type", "EAN 13", "--data", "501234567890", "--options", "FSize=12"},
         "its line finds no room clear of the bars, so the text size can be at most 11 points",
         "frame",
         true},
        {"the height named left the text line no room at that size, and was refused again",
         {"--type", "Code 93 NC", "--data", "-EQH5", "--size", "12", "--height", "8", "--options", "box"},
         "Raise the size to at least 20 % and the height to at least 10.41 mm (neither alone builds it).",
         "",
         false},
        {"a height and a size named together left a text size too small for its glyphs at any size",
         {"--type", "DataBar Expanded", "--data", "(01)02914177763171(10)Y", "--size", "692.98", "--height",
          "8", "--header", "HEAD 7", "--options", "parallels,Font=NoSuchFont,FSize=2"},
         "Raise the height to at least 74.87 mm and the text size to at least 4 points (neither alone builds "
         "it).",
         "lower the size",
         true},
        // The right end bar stands on its place cut to whole points, up to a
        // point nearer the text than the frame's width tells.
        {"the size named set a glyph 0.12 points from the right end bar",
         {"--type", "MS 7B", "--data", "0255940", "--size", "17.2", "--height", "54.1", "--options",
          "EndBars,Line=2,Font=Nimbus Sans,FSize=35"},
         "Lower the text size to at most 4 points and raise the size to at least 37 % (neither alone builds "
         "it)",
         "",
         true},
        {"a text size set by hand was written 0.33 points from the right end bar",
         {"--type", "M&S Shoe O", "--data", "0883838", "--size", "68.4", "--options",
          "EndBars,Line=2,Font=Nimbus Sans,FSize=10"},
         "so the text size can be at most 9 points",
         "",
         true},
        {"no height held a text size whose characters stand apart only larger, at a larger size",
         {"--type", "Code 93 NC", "--data", "ZRRQDZHWUKW2JU8L", "--size", "21.1", "--height", "8.2",
          "--options", "box,Font=Courier,FSize=1"},
         "Raise the text size to at least 7 points, the size to at least 26 % and the height to at least "
         "12.2 mm (the three together).",
         "No height",
         true},
        {"a text size whose characters stand apart only larger, with the height its line takes",
         {"--type", "Code 128", "--data", "k/", "--size", "352", "--height", "20", "--options",
          "Font=DejaVu Sans,FSize=12"},
         "Raise the height to at least 32.67 mm and the text size to at least 86 points (neither alone "
         "builds "
         "it).",
         "No height",
         true},
        {"a text size whose characters stand apart only larger, with the size its line takes",
         {"--type", "KIX", "--data", "XQ6JW7ZM4B4", "--size", "19.6", "--options",
          "thinBox,Font=DejaVu Sans,FSize=5"},
         "Raise the text size to at least 23 points and the size to at least 53 % (neither alone builds it), "
         "lower the line width or choose another font.",
         "",
         true},
        {"two characters a fixed share of an em apart: the text size far above the one set",
         {"--type", "Code 39 NC", "--data", "5ELPCCJRAR", "--size", "149", "--height", "53.2", "--options",
          "HGauges,Font=DejaVu Sans,FSize=8"},
         "so the text size can be no less than 103 points",
         "choose another font",
         true},
        {"no text size, size or height builds it in this font: said so, with the automatic size that does",
         {"--type", "Code 128", "--data", "^vTz)R`#=WZoqR`5K/kKY@9T1v{UCw", "--size", "21.37", "--height",
          "3.2", "--options", "Font=NoSuchFont,FSize=15"},
         "No height up to 200 mm holds them at this size: leave the text size automatic.",
         "nor does a smaller size",
         false},
        {"a larger text size named that left the add-on's digits no room over its bars",
         {"--type", "Debenhams", "--data", "500519905965|66", "--size", "13", "--height", "56.8", "--options",
          "box,Inset=0,Font=OCRB,FSize=8"},
         "Lower the text size to at most 3 points and raise the size to at least 40 % (neither alone builds "
         "it).",
         "no less than",
         true},
        {"the text size and size named set the add-on's '>' on the lower right cut mark",
         {"--type", "EAN Presscode", "--data", "400638133393|22", "--size", "10.45", "--height", "9.5",
          "--options", "CutMarks,FSize=27"},
         "Lower the text size to at most 1 point and raise the size to at least 12 % (neither alone builds "
         "it)",
         "",
         true},
        // A text size typed equal to the type's own is one set by hand: it
        // was drawn as the automatic size (a 2.38-point line for 9 points),
        // and the largest size a refusal named for a larger one was refused
        // again for the add-on's digits.
        {"the type's own text size typed was drawn as the automatic one",
         {"--type", "Databar 14", "--data", "2001234567890", "--size", "40", "--options", "FSize=9"},
         "so the text size can be at most 3 points",
         "",
         true},
        {"the type's own text size typed was drawn as the automatic one",
         {"--type", "Zerana", "--data", "400638133393", "--size", "60", "--options", "FSize=15"},
         "so the text size can be at most 9 points",
         "",
         true},
        {"the type's own text size named left the add-on's digits no room",
         {"--type", "Debenhams", "--data", "400638133393|57", "--size", "13.40", "--options",
          "thinParallels,Font=Courier,FSize=28"},
         "Lower the text size to at most 5 points and raise the size to at least 40 % (neither alone builds "
         "it)",
         "at most 15 points",
         true},
        // The slowest refusals two page sweeps found: the searches for the
        // limits they name answer at once, and the limits build as before.
        {"a height refusal in a box at 12.9 %: a larger size with the height it needs",
         {"--type", "ISBN-13-10", "--data", "030640615|77", "--options", "box,Font=NoSuchFont,FSize=26",
          "--size", "12.9", "--height", "9.0"},
         "Raise the size to at least 272 % and the height to at least 44.71 mm (neither alone builds it).",
         "",
         true},
        {"a height refusal under a header over the ISBN lines",
         {"--type", "ISBN-13-10", "--data", "030640615", "--options", "box,Font=DejaVu Sans,FSize=13",
          "--size", "17.1", "--height", "12.9", "--header", "Lot 42 / top"},
         "Raise the size to at least 121 % and the height to at least 26.41 mm (neither alone builds it).",
         "",
         true},
        {"a height refusal whose way out is a smaller text size at a larger size",
         {"--type", "Zerana", "--data", "508541639540|33777", "--size", "12", "--height", "6", "--header",
          "Batch 7/15 x", "--options", "thinBox,Font=Courier,FSize=22"},
         "Lower the text size to at most 5 points and raise the size to at least 30 % (neither alone builds "
         "it).",
         "",
         true},
        {"a DataBar line wider than its bars in the font drawn for one not installed",
         {"--type", "DataBar Limited", "--data", "0414436120406|(21)X7", "--size", "14", "--height", "75",
          "--header", "Lot 42 / top", "--options", "HGauges,Font=NoSuchFont,FSize=39"},
         "Lower the text size to at most 4 points and raise the size to at least 56 % (neither alone builds "
         "it).",
         "",
         true},
        {"Inset=0, and the inset was to be lowered; no frame, and its lines were named",
         {"--type", "Lwood", "--data", "400638133393", "--size", "21.2", "--options", "Inset=0"},
         "no room clear of the bars and the line under it, even set at a tenth of its size. Raise the size "
         "to at "
         "least 22 %.",
         "inset",
         false},
    };
    for (const Row& r : rows) {
        for (const char* save : {"eps", "pdf"}) {
            SCOPED_TRACE(std::string(r.why) + " as " + save);
            const std::vector<std::string> args = with(r.args, "--save", save);
            ASSERT_FALSE(make(args));
            EXPECT_EQ(last_.status, 1);
            const std::string told = alert();
            EXPECT_NE(told.find(r.told), std::string::npos) << told;
            if (*r.notTold) {
                EXPECT_EQ(told.find(r.notTold), std::string::npos) << told;
            }
            const auto taken = limitsTaken(told, args);
            EXPECT_FALSE(taken.empty()) << told;
            for (const auto& [again, what] : taken) {
                SCOPED_TRACE("taken: " + what);
                const std::optional<fs::path> file = make(again);
                ASSERT_TRUE(file) << last_.err;
                expectClean(*file, r.handSet);
            }
        }
    }
}

// At a text size set by hand a light-margin mark is held as a character:
// half a point inside a box's side lines at every size (the box's line
// stood 0.01 to 0.5 points from the '<' at 150 to 210 %), inside cut marks
// too, where the line cannot move out.
TEST_F(RefusalLimits, ALightMarginMarkAtAHandSetSizeStandsClearOfTheBox) {
    struct Row {
        const char* size;
        const char* options;
    };
    const Row rows[] = {
        {"150", "box,FSize=10"},
        {"150", "box,CutMarks,FSize=12"},
        {"202", "box,Font=DejaVu Sans,FSize=23"},
        {"202", "box,CutMarks,FSize=12"},
        {"210", "box,Font=DejaVu Sans,FSize=23"},
        {"210", "EndBars,Line=3,FSize=14"},
        {"230", "box,Font=DejaVu Sans,FSize=23"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string("--size ") + r.size + " --options " + r.options);
        const std::optional<fs::path> file = make({"--type", "EAN 8", "--data", "9638507", "--size", r.size,
                                                   "--options", r.options, "--save", "pdf"});
        ASSERT_TRUE(file) << last_.err;
        expectClean(*file, true);
    }
}

// A DataBar composite part too tall for the height is the record's
// refusal: an import run tells it for that record and makes the others.
TEST_F(RefusalLimits, ACompositeTooTallForTheHeightRefusesItsRecordOnly) {
    const fs::path csv = dir_ / "parts.csv";
    std::ofstream(csv) << "0501234567890|(91)" << std::string(90, 'A') << "(92)" << std::string(90, 'A')
                       << "\n0501234567890|(10)AB\n";
    make({"--type", "Databar 14", "--import", "commas," + csv.string() + ",0,1,1,0,2", "--template", "<<1>>",
          "--save", "eps"});
    EXPECT_EQ(last_.status, 1);
    EXPECT_NE(last_.err.find("parts.csv line 1: The bars do not fit the height"), std::string::npos)
        << last_.err;
    EXPECT_NE(last_.err.find("1 code made, 1 record refused"), std::string::npos) << last_.err;
    EXPECT_NE(last_.out.find("(10)AB.EPS"), std::string::npos) << last_.out;
}

}  // namespace
}  // namespace ludmark::test
