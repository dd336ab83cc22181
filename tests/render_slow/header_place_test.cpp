// Where a typed header stands: over the bars at every size, centred (or
// flush with the symbol's left or right edge), in EPS and PDF, under no
// frame, a box and bearer bars; the page no wider than the symbol and the
// header need.  And a header never turns a design the text's width refuses
// into a file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "render/render_state.h"
#include "shell/text_buffer.h"
#include "symbology/core/design_state.h"
#include "symbology/core/label_store.h"
#include "tests/support/document_lines.h"
#include "tests/support/export_folder.h"
#include "tests/support/files.h"
#include "tests/support/render_fixture.h"
#include "tests/support/text_marks.h"

namespace ludmark::test {
namespace {

struct Span {
    double left = 1e300, right = -1e300;
    bool empty() const { return left > right; }
    double centre() const { return (left + right) / 2.0; }
    double width() const { return right - left; }
    void add(double x) {
        left = std::min(left, x);
        right = std::max(right, x);
    }
};

// What an export holds across, points, from the numbers it writes: the
// header's glyphs (the text painted before the symbol starts), the bars
// and modules (the paths written with fifteen decimals) and the page.
struct Across {
    Span header, bars;
    double pageLeft = 0.0, pageRight = 0.0;
    double page() const { return pageRight - pageLeft; }
};

Across acrossOf(const std::string& doc) {
    Across a;
    const std::vector<std::string> lines = linesOf(doc);
    // A paint the marks' copy leaves out paints text.
    const std::vector<std::string> marks = linesOf(splitTextAndMarks(doc).marks);
    bool beforeSymbol = true;
    std::vector<double> xs;
    bool fifteen = false;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const std::string line = trimmed(lines[k]);
        if (line.rfind("%%Barcode: Start", 0) == 0) beforeSymbol = false;
        if (line.empty() || line[0] == '%') continue;
        if (line == "n" || line == "N") {  // a path painted with nothing (a clip)
            xs.clear();
            fifteen = false;
            continue;
        }
        if (isPaint(lines[k])) {
            const bool text = k < marks.size() && trimmed(marks[k]) == "n";
            if (text && beforeSymbol)
                for (const double x : xs) a.header.add(x);
            if (!text && fifteen)
                for (const double x : xs) a.bars.add(x);
            xs.clear();
            fifteen = false;
            continue;
        }
        const char op = line.back();
        if (op != 'm' && op != 'l' && op != 'L' && op != 'c' && op != 'C') continue;
        std::vector<std::string> words;
        for (std::size_t at = 0; at < line.size();) {
            const std::size_t end = std::min(line.find(' ', at), line.size());
            if (end > at) words.push_back(line.substr(at, end - at));
            at = end + 1;
        }
        // (Only a path's numbers: the prolog's lines end in these letters too.)
        const bool numbers =
            words.size() >= 3 && std::all_of(words.begin(), words.end() - 1, [](const std::string& w) {
                char* end = nullptr;
                std::strtod(w.c_str(), &end);
                return *end == '\0';
            });
        if (!numbers) continue;
        for (std::size_t i = 0; i + 1 < words.size(); ++i) {
            if (i % 2 == 0) xs.push_back(std::strtod(words[i].c_str(), nullptr));
            const std::size_t dot = words[i].find('.');
            fifteen = fifteen || (dot != std::string::npos && words[i].size() - dot - 1 >= 15);
        }
    }
    std::smatch m;
    static const std::regex box(R"((?:%%BoundingBox: |/MediaBox \[)(\S+) \S+ (\S+) )");
    if (std::regex_search(doc, m, box)) {
        a.pageLeft = std::stod(m[1]);
        a.pageRight = std::stod(m[2]);
    }
    return a;
}

// How far the header's ink's centre may stand from the bars': the whole
// point the layout cuts its place to.
constexpr double kCentreSlack = 1.0 + 1e-6;

class HeaderPlace : public ExportFolderTest {
   protected:
    HeaderPlace() : ExportFolderTest("ludmark-header-place-") {}
};

// A header stood at the page's top right at small sizes (its place taken
// from the symbol's width at 100 %), beside the bars, and past the page's
// left edge at large ones; the page grew for it.
TEST_F(HeaderPlace, ATypedHeaderStandsCentredOverTheBarsAtEverySize) {
    struct Type {
        const char* name;
        const char* data;
    };
    const Type types[] = {{"Code 128", "LOT42-A7"},
                          {"EAN 13", "400638133393"},
                          {"Databar 14", "0950110153000"},
                          {"QRCode", "LOT 42"},
                          {"Royal Mail", "LU42TOP"}};
    const char* const frames[] = {"", "box", "parallels", "box,Inset=12", "Inset=20"};
    const char* const header = "Lot 42 / top";
    int placed = 0;
    for (const Type& t : types) {
        for (const char* size : {"10", "30", "50", "100", "150", "300", "1000"}) {
            for (const char* frame : frames) {
                for (const char* save : {"eps", "pdf"}) {
                    SCOPED_TRACE(std::string(t.name) + " at " + size + " % '" + frame + "' " + save);
                    std::vector<std::string> args = {"--type", t.name, "--data", t.data,
                                                     "--size", size,   "--save", save};
                    if (*frame) args.insert(args.end(), {"--options", frame});
                    const std::optional<std::filesystem::path> bare = make(args);
                    args.insert(args.end(), {"--header", header});
                    const std::optional<std::filesystem::path> file = make(args);
                    // (A size at which the header, the text or the frame
                    // leave the bars no room is refused.)
                    if (!bare || !file) continue;
                    const Across with = acrossOf(slurpFile(*file));
                    const Across without = acrossOf(slurpFile(*bare));
                    ASSERT_FALSE(with.header.empty());
                    ASSERT_FALSE(with.bars.empty());
                    EXPECT_NEAR(with.header.centre(), with.bars.centre(), kCentreSlack)
                        << "header " << with.header.left << " to " << with.header.right << ", bars "
                        << with.bars.left << " to " << with.bars.right;
                    EXPECT_GE(with.header.left, with.pageLeft - 1e-6);
                    EXPECT_LE(with.header.right, with.pageRight + 1e-6);
                    // A header narrower than the symbol's page leaves it no
                    // wider than without the header.
                    if (with.header.width() + 2.0 < without.page()) {
                        EXPECT_LE(with.page(), without.page() + 0.01);
                    }
                    ++placed;
                }
            }
        }
    }
    // (Most of the table is written: the header stands over the bars.)
    EXPECT_GT(placed, 180);
}

// Where a symbol's light margins differ either side, its width's centre is
// not its bars': the header leaned off them by half the difference, more as
// the size grew (4 pt over SICK at 100 %, 31 pt at 600 %).  A text line set
// wider than a small matrix symbol widens its page: the header stood beside
// the symbol.  And over a wide symbol the header's glyphs' side bearings,
// set at the symbol's size, left its ink points off.  Its ink now stands
// centred over the bars within the whole point its place is cut to.
TEST_F(HeaderPlace, ItsInkStandsCentredOverTheBarsWhateverStandsBesideThem) {
    struct Row {
        const char* name;
        const char* data;
        const char* options;
        const char* header;
    };
    const Row rows[] = {
        {"SICK", "4403", "", "Lot 42 / top"},
        {"Wickes 8", "2914177", "", "Lot 42 / top"},
        {"Code 11", "*914*", "", "Lot 42 / top"},
        {"Codabar", "914", "box", "Lot 42 / top"},
        {"MSI", "914", "", "Lot 42 / top"},
        {"UPC A Old Style", "02914177763", "", "Lot 42 / top"},
        {"Laetus", "17614", "", "Lot 42 / top"},
        {"2 OF 5 Matrix", "914", "parallels", "Lot 42 / top"},
        {"DataBar Limited", "0291417776317", "", "Lot 42 / top"},
        {"Small EAN", "2914177", "", "Lot 42 / top"},
        {"DataMatrix", ",iGp!58[W", "", "Lot 42 / top"},
        {"DataMatrix", "*A(nL4?k*,[`%=}=8sbSX91", "Font=DejaVu Sans,FSize=31", "HEAD 7"},
        {"GS1 DataMatrix", "(01)02914177763171(10)Y", "FSize=23", "HEAD 7"},
    };
    int placed = 0;
    for (const Row& r : rows) {
        for (const char* size : {"10", "13", "30", "100", "257", "600"}) {
            for (const char* save : {"eps", "pdf"}) {
                SCOPED_TRACE(std::string(r.name) + " at " + size + " % '" + r.options + "' " + save);
                std::vector<std::string> args = {"--type", r.name,   "--data", r.data,     "--size",
                                                 size,     "--save", save,     "--header", r.header};
                if (*r.options) args.insert(args.end(), {"--options", r.options});
                // (A tall text line over a small symbol wants a taller page.)
                if (std::string_view(r.options).find("FSize") != std::string_view::npos)
                    args.insert(args.end(), {"--height", "104"});
                const std::optional<std::filesystem::path> file = make(args);
                if (!file) continue;
                const Across a = acrossOf(slurpFile(*file));
                ASSERT_FALSE(a.header.empty());
                ASSERT_FALSE(a.bars.empty());
                EXPECT_NEAR(a.header.centre(), a.bars.centre(), kCentreSlack)
                    << "header " << a.header.left << " to " << a.header.right << ", bars " << a.bars.left
                    << " to " << a.bars.right;
                EXPECT_GE(a.header.left, a.pageLeft - 1e-6);
                EXPECT_LE(a.header.right, a.pageRight + 1e-6);
                ++placed;
            }
        }
    }
    EXPECT_GT(placed, 120);
}

// A line under the bars too wide for the symbol is refused with a header as
// without one: the page a header widens is not the symbol's width.
TEST_F(HeaderPlace, AHeaderDoesNotLetATextLineRunPastTheSymbol) {
    for (const char* header : {"", "Lot 42 / top", "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"}) {
        SCOPED_TRACE(std::string("header '") + header + "'");
        for (const char* size : {"22", "22.1", "23", "25"}) {
            SCOPED_TRACE(size);
            std::vector<std::string> args = {"--type", "Next", "--data", "1540014128876",
                                             "--size", size,   "--save", "eps"};
            if (*header) args.insert(args.end(), {"--header", header});
            EXPECT_FALSE(make(args));
            EXPECT_NE(last_.err.find("The text does not fit the width: at a text size of 10 points"),
                      std::string::npos)
                << last_.err;
        }
    }
}

// A refusal names what the room over the bars holds: the type's own line
// by its name, the header only where one is typed (it named the ISBN
// number line "the header line").
TEST_F(HeaderPlace, ARefusalNamesTheLineOverTheBarsByWhatItIs) {
    struct Row {
        const char* type;
        const char* data;
        const char* own;  // what the room is named without a header
    };
    const Row rows[] = {
        {"ISBN -OCRB", "030640615", "the ISBN line"},
        {"ISBN -OCRA", "030640615", "the ISBN line"},
        {"ISBN-13", "9780306406157", "the ISBN line"},
        {"ISBN-13-10", "030640615", "the ISBN line"},
        {"ISMN", "979012345678", "the ISMN line"},
        {"ISSN -OCRB", "0317847", "the ISSN line"},
        {"ISSN -OCRA", "0317847", "the ISSN line"},
        {"ITF6 NoCheck", "12345", "the line above the bars"},
        {"Plus Code", "501234567890", "the line above the bars"},
        {"Halfords", "12345", "the line above the bars"},
        {"EAN 13", "400638133393", ""},  // no line of its own
    };
    for (const Row& r : rows) {
        for (const bool typed : {false, true}) {
            SCOPED_TRACE(std::string(r.type) + (typed ? " with a header" : ""));
            std::vector<std::string> args = {"--type", r.type, "--data", r.data, "--options", "box",
                                             "--size", "20",   "--save", "pdf",  "--height",  "3"};
            if (typed) args.insert(args.end(), {"--header", "Lot 42"});
            EXPECT_FALSE(make(args));
            const std::string& told = last_.err;
            ASSERT_NE(told.find("The bars have no height: at 20 % the text takes "), std::string::npos)
                << told;
            const std::string room = !typed   ? r.own
                                     : *r.own ? std::string("the header over ") + r.own
                                              : std::string("the header line");
            if (room.empty()) {
                EXPECT_EQ(told.find("header"), std::string::npos) << told;
                EXPECT_EQ(told.find("line above the bars"), std::string::npos) << told;
            } else {
                EXPECT_NE(told.find(", " + room + " "), std::string::npos) << told;
            }
            if (!typed) {
                EXPECT_EQ(told.find("header"), std::string::npos) << told;
            }
        }
    }
}

// Flush left or right, the header stands at the symbol's edge as drawn at
// the size asked (the page's, no frame round it), give or take the point
// the page keeps either side, the whole points the layout cuts its place to
// and its glyphs' side bearings; centred, over the bars.  It stood where
// the symbol's edge is at 100 %.
class HeaderJustification : public RenderFixture {};

TEST_F(HeaderJustification, TheHeaderStandsAtTheSymbolsEdgeAtEverySize) {
    for (const int just : {0, 1, -1}) {
        SCOPED_TRACE("justification " + std::to_string(just));
        for (const double size : {20.0, 30.0, 50.0, 100.0, 150.0, 300.0, 800.0}) {
            SCOPED_TRACE(size);
            designEan13Item("400638133393");
            ds.Siz = size;
            ds.HaTex = 2;
            ds.TEjust = just;
            copyText(ds.chHeadCode, "LOT 42");
            ds.len3 = 6;
            setItemData(0, 2);
            const Across a = acrossOf(writeDocument());
            ASSERT_FALSE(a.header.empty());
            ASSERT_FALSE(a.bars.empty());
            const double slack = 3.0 + 0.01 * a.bars.width();
            if (just == 0) {
                EXPECT_NEAR(a.header.left, a.pageLeft, slack);
            } else if (just == -1) {
                EXPECT_NEAR(a.header.right, a.pageRight, slack);
            } else {
                EXPECT_NEAR(a.header.centre(), a.bars.centre(), kCentreSlack);
            }
        }
    }
}

}  // namespace
}  // namespace ludmark::test
