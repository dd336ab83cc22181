// A header over a 2-D symbol leaves its text line alone: the line is drawn in
// the font and at the size set for it, glyph for glyph as without a header,
// and a text size refused without a header is refused with one.  Each case is
// exported with `ludmark make` as a user makes it, and the text line's glyphs
// are read from the file's own outlines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/cli_export_fixture.h"
#include "tests/support/files.h"
#include "tests/support/text_marks.h"

namespace ludmark::test {
namespace {

namespace fs = std::filesystem;

// A painted glyph's box, points, from its control points.
struct GlyphBox {
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    double width() const { return maxX - minX; }
    double height() const { return maxY - minY; }
};

// The glyphs an EPS document painting its text alone draws: every filled
// path, a compound path (*u ... *U) as one glyph.  Paths left unpainted ("n",
// the marks split off) are no glyph.
std::vector<GlyphBox> glyphBoxes(const std::string& eps) {
    std::string doc = eps;
    std::replace(doc.begin(), doc.end(), '\r', '\n');
    std::vector<GlyphBox> glyphs;
    GlyphBox current;
    bool any = false, compound = false;
    std::vector<double> numbers;
    const auto take = [&](std::size_t pairs) {
        for (std::size_t i = numbers.size() - 2 * std::min(pairs, numbers.size() / 2); i + 1 < numbers.size();
             i += 2) {
            current.minX = std::min(current.minX, numbers[i]);
            current.maxX = std::max(current.maxX, numbers[i]);
            current.minY = std::min(current.minY, numbers[i + 1]);
            current.maxY = std::max(current.maxY, numbers[i + 1]);
            any = true;
        }
    };
    const auto close = [&] {
        if (any) glyphs.push_back(current);
        current = GlyphBox{};
        any = false;
    };
    std::istringstream in(doc);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        numbers.clear();
        for (std::string w; words >> w;) {
            char* end = nullptr;
            const double v = std::strtod(w.c_str(), &end);
            if (end != w.c_str() && *end == 0) {
                numbers.push_back(v);
                continue;
            }
            if (w == "m" || w == "L" || w == "l")
                take(1);
            else if (w == "c" || w == "C")
                take(3);
            else if (w == "v" || w == "V" || w == "y" || w == "Y")
                take(2);
            else if (w == "*u") {
                close();
                compound = true;
            } else if (w == "*U") {
                compound = false;
                close();
            } else if (w == "f" || w == "F" || w == "b" || w == "B") {
                if (!compound) close();
            } else if (w == "n" || w == "N") {
                if (!compound) {
                    current = GlyphBox{};
                    any = false;
                }
            }
            numbers.clear();
        }
    }
    return glyphs;
}

// Whether every glyph of `line` stands in `drawn` at one offset, each of the
// same box: the same font, size and layout, wherever the page put it.
bool drawnAlike(const std::vector<GlyphBox>& line, const std::vector<GlyphBox>& drawn) {
    constexpr double kSame = 1e-4;
    if (line.empty()) return false;
    for (const GlyphBox& anchor : drawn) {
        const double dx = anchor.minX - line[0].minX, dy = anchor.minY - line[0].minY;
        const bool all = std::all_of(line.begin(), line.end(), [&](const GlyphBox& g) {
            return std::any_of(drawn.begin(), drawn.end(), [&](const GlyphBox& d) {
                return std::abs(d.minX - g.minX - dx) < kSame && std::abs(d.minY - g.minY - dy) < kSame &&
                       std::abs(d.width() - g.width()) < kSame && std::abs(d.height() - g.height()) < kSame;
            });
        });
        if (all) return true;
    }
    return false;
}

struct MatrixName {
    const char* type;
    const char* data;
};
constexpr MatrixName kNames[] = {
    {"DataMatrix", "ABC123"},      {"GS1 DataMatrix", "(01)02914177763171(10)Y"},
    {"CIPDatamaxtrix", "2914177"}, {"QRCode", "ABC123"},
    {"Aztec", "ABC123"},           {"Code One", "EQH52"},
};

constexpr const char* kHeader = "Lot 42 / top";

class MatrixLineHeaderTest : public CliExportFixture {
   protected:
    // The export of one case, with the header or without, in its own folder;
    // the run as it ended and the file written (empty where none was).
    struct Made {
        CliRun run;
        std::string document;
    };
    Made makeOne(const MatrixName& n, const std::string& options, bool header) {
        const fs::path folder = out() / (std::to_string(count_++));
        fs::create_directories(folder);
        std::vector<std::string> args{"make", "--reset", "--type", n.type,     "--data",
                                      n.data, "--save",  "eps",    "--folder", folder.string()};
        if (!options.empty()) args.insert(args.end(), {"--options", options});
        if (header) args.insert(args.end(), {"--header", kHeader});
        Made m{run(args), {}};
        for (const auto& e : fs::directory_iterator(folder)) m.document = slurpFile(e.path());
        return m;
    }

   private:
    int count_ = 0;
};

// Over the six 2-D names, in the type's own font, in Courier, at a text size
// set by hand in each: the line a header stands over is the line without it.
TEST_F(MatrixLineHeaderTest, HeaderLeavesTheTextLineAsSet) {
    const char* const fonts[] = {"", "FSize=9", "Font=Courier", "Font=Courier,FSize=12"};
    for (const MatrixName& n : kNames) {
        for (const char* options : fonts) {
            SCOPED_TRACE(std::string(n.type) + " [" + options + "]");
            const Made plain = makeOne(n, options, false);
            const Made headed = makeOne(n, options, true);
            ASSERT_EQ(plain.run.status, 0) << plain.run.err;
            ASSERT_EQ(headed.run.status, 0) << headed.run.err;
            const std::vector<GlyphBox> line = glyphBoxes(splitTextAndMarks(plain.document).text);
            const std::vector<GlyphBox> drawn = glyphBoxes(splitTextAndMarks(headed.document).text);
            ASSERT_FALSE(line.empty());
            // The header adds glyphs of its own; the line's are all there, alike.
            EXPECT_GT(drawn.size(), line.size());
            EXPECT_TRUE(drawnAlike(line, drawn));
        }
    }
}

// A text size refused without a header is refused with one, in the same words;
// one written without a header is written with it.
TEST_F(MatrixLineHeaderTest, HeaderRefusesWhatTheLineRefuses) {
    struct Case {
        MatrixName name;
        const char* options;
        bool refused;
    };
    const Case cases[] = {
        {{"QRCode", "https://ex.invalid/q?7=ludmark"}, "Font=Courier,FSize=10", true},
        {{"DataMatrix", "https://ex.invalid/q?7=ludmark"}, "Font=Courier,FSize=2", true},
        {{"Aztec", "https://ex.invalid/q?7=ludmark"}, "Font=Courier,FSize=10", true},
        {{"Code One", "https://ex.invalid/q?7=ludmark"}, "Font=Courier,FSize=10", true},
        {{"CIPDatamaxtrix", "2914177"}, "FSize=3", true},
        {{"GS1 DataMatrix", "(01)02914177763171(10)Y"}, "FSize=3", false},
        {{"CIPDatamaxtrix", "2914177"}, "Font=Courier,FSize=2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name.type) + " [" + c.options + "]");
        const Made plain = makeOne(c.name, c.options, false);
        const Made headed = makeOne(c.name, c.options, true);
        EXPECT_EQ(plain.run.status, c.refused ? 1 : 0) << plain.run.err;
        EXPECT_EQ(headed.run.status, plain.run.status) << headed.run.err;
        EXPECT_EQ(headed.run.err, plain.run.err);
        EXPECT_EQ(headed.document.empty(), c.refused);
        if (c.refused) {
            EXPECT_NE(plain.run.err.find("text size"), std::string::npos) << plain.run.err;
        }
    }
}

}  // namespace
}  // namespace ludmark::test
