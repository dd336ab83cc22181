// Postal bands and matrix symbols in frames, through the command line as a
// user exports them: the bands stand inside a frame's inner edges and their
// text line half a point under them, or the design is refused naming a
// height or size that builds (a header never turns a refusal into a file,
// and the limit a refusal names is where the build itself starts to refuse);
// a matrix symbol's header and text line stand half a point clear of its
// modules at the smallest sizes.  Each export is measured from the numbers
// it holds (tests/support/text_marks.h: the bars against the glyphs' boxes
// and the frame's lines) and, parted into its text and its marks, rendered
// at 1,200 dpi.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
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

constexpr const char* kHeader = "Lot 42 / top";

// Each limit a refusal names, as the arguments that take it.
std::vector<std::vector<std::string>> limitsNamed(const std::string& alert) {
    std::vector<std::vector<std::string>> taken;
    std::smatch m;
    if (std::regex_search(alert, m, std::regex(R"((?:[Rr]aise|and) the height to at least ([0-9.]+) mm)")))
        taken.push_back({"--height", m[1]});
    if (std::regex_search(alert, m, std::regex(R"([Ll]ower the size to at most ([0-9.]+) %)")))
        taken.push_back({"--size", m[1]});
    if (std::regex_search(alert, m, std::regex(R"([Rr]aise the size to at least ([0-9.]+) %)")))
        taken.push_back({"--size", m[1]});
    if (std::regex_search(alert, m, std::regex(R"([Ll]ower the text size to at most ([0-9]+) points? and)")))
        taken.push_back({"FSize", m[1]});
    if (taken.size() == 2 && alert.find("(neither alone") != std::string::npos)
        taken = {{taken[0][0], taken[0][1], taken[1][0], taken[1][1]}};
    return taken;
}

// args with each flag's value replaced, or the flag and value added.
std::vector<std::string> withArg(std::vector<std::string> args, const std::vector<std::string>& limit) {
    for (std::size_t i = 0; i + 1 < limit.size(); i += 2) {
        if (limit[i] == "FSize") {  // a text size: in the options' FSize=
            const auto options = std::find(args.begin(), args.end(), "--options");
            if (options != args.end())
                *(options + 1) =
                    std::regex_replace(*(options + 1), std::regex("FSize=[0-9]+"), "FSize=" + limit[i + 1]);
            continue;
        }
        const auto at = std::find(args.begin(), args.end(), limit[i]);
        if (at != args.end())
            *(at + 1) = limit[i + 1];
        else
            args.insert(args.end(), {limit[i], limit[i + 1]});
    }
    return args;
}

std::string joined(const std::vector<std::string>& args) {
    std::string s;
    for (const std::string& a : args) s += (s.empty() ? "" : " ") + a;
    return s;
}

class FramedClearance : public ExportFolderTest {
   protected:
    FramedClearance() : ExportFolderTest("ludmark-framed-clearance-") {}

    // A written export: its bars inside the frame's inner edges, every
    // glyph's box half a point from them and from the frame's lines, and (on
    // a page that renders at 1,200 dpi in some 12 million pixels) no text
    // pixel within 0.45 pt of a mark.
    void expectClear(const fs::path& file) {
        const std::string doc = slurpFile(file);
        const BarsClearance c = barsClearance(doc);
        ASSERT_GT(c.bars, 0) << "no bars in " << file;
        EXPECT_EQ(c.intoFrame, 0.0) << "a bar reaches " << c.intoFrame << " pt into the frame's line";
        EXPECT_GE(c.textGap, 0.5 - 1e-6) << "a glyph stands " << c.textGap << " pt from the bars";
        EXPECT_GE(c.frameGap, 0.5 - 1e-6) << "a glyph stands " << c.frameGap << " pt from the frame";
        const std::optional<Box> page = declaredBox(doc, doc.rfind("%PDF", 0) == 0);
        ASSERT_TRUE(page);
        constexpr double kPixelsPerPoint = 1200.0 / 72.0;
        if ((page->urx - page->llx) * (page->ury - page->lly) * kPixelsPerPoint * kPixelsPerPoint > 1.2e7)
            return;
        const std::optional<long> near = textNearMarks(file, dir_, 0.45);
        ASSERT_TRUE(near);
        EXPECT_EQ(*near, 0) << *near << " text pixels within 0.45 pt of a mark";
    }

    // The export of args as EPS and as PDF, each written and clear, or both
    // refused with one alert whose every limit, taken, is written and clear.
    // Answers the refusal ("" when written).
    std::string expectClearOrALimitThatBuilds(const std::vector<std::string>& args) {
        std::string alert;
        int written = 0;
        for (const char* save : {"eps", "pdf"}) {
            SCOPED_TRACE(save);
            std::vector<std::string> a = args;
            a.insert(a.end(), {"--save", save});
            if (const std::optional<fs::path> file = make(a)) {
                ++written;
                expectClear(*file);
                continue;
            }
            EXPECT_EQ(last_.status, 1);
            alert = last_.err;
            EXPECT_TRUE(alert.starts_with("Alert: ") && alert.find('\n') + 1 == alert.size()) << alert;
            const std::vector<std::vector<std::string>> limits = limitsNamed(alert);
            EXPECT_FALSE(limits.empty()) << "names no limit: " << alert;
            for (const std::vector<std::string>& limit : limits) {
                SCOPED_TRACE(joined(limit) + " after " + alert);
                const std::optional<fs::path> file = make(withArg(a, limit));
                EXPECT_TRUE(file) << "refused again: " << last_.err;
                if (file) expectClear(*file);
            }
        }
        EXPECT_TRUE(written == 0 || alert.empty()) << "written as one kind, refused as the other: " << alert;
        return alert;
    }
};

// Postal names (and FIM, the USPS mark) under every frame, with and without
// a header, at sizes with fractions from 10 to 1000 % and at heights set.
TEST_F(FramedClearance, PostalBandsStandInsideTheFrameAndClearOfTheirLine) {
    enum Expect { kAny, kWritten, kRefused };
    struct Row {
        int line;
        std::vector<std::string> args;
        Expect expect = kAny;
    };
    const Row rows[] = {
        // The bands ran 3.6 pt into a box's lower line at 250 %, 11.6 at
        // 299 %, 12 into a bearer bar.
        {__LINE__,
         {"--type", "ZIP 4+", "--data", "553021234", "--options", "box", "--size", "250"},
         kRefused},
        {__LINE__,
         {"--type", "ZIP 4+", "--data", "553021234", "--options", "box", "--size", "299"},
         kRefused},
        {__LINE__,
         {"--type", "ZIP 4+", "--data", "553021234", "--options", "parallels", "--size", "299"},
         kRefused},
        {__LINE__, {"--type", "ZIP 4+", "--data", "553021234", "--options", "box,Inset=20"}, kRefused},
        {__LINE__, {"--type", "ZIP 4+", "--data", "553021234", "--options", "box", "--header", kHeader}},
        {__LINE__, {"--type", "ZIP 4+", "--data", "553021234", "--options", "thinBox", "--size", "198.83"}},
        {__LINE__,
         {"--type", "ZIP 4+", "--data", "553021234", "--options", "thinParallels", "--size", "770"},
         kRefused},
        // A header once turned the refusal into a file with the bands under
        // the frame's line and the header on the text line.
        {__LINE__, {"--type", "KIX", "--data", "LU8W2QX", "--options", "box,Inset=20"}, kRefused},
        {__LINE__,
         {"--type", "KIX", "--data", "LU8W2QX", "--options", "box,Inset=20", "--header", kHeader},
         kRefused},
        {__LINE__,
         {"--type", "Royal Mail", "--data", "LU8W2QX", "--options", "box,Inset=20", "--header", kHeader},
         kRefused},
        // The text line 0.06 pt and 0.42 pt from the bands.
        {__LINE__, {"--type", "Royal Mail", "--data", "TOOF", "--size", "158.5"}, kRefused},
        {__LINE__, {"--type", "Royal Mail", "--data", "TOOF", "--size", "156"}, kRefused},
        {__LINE__, {"--type", "Royal Mail", "--data", "TOOF", "--size", "155"}, kWritten},
        {__LINE__,
         {"--type", "Royal Mail", "--data", "TOOF", "--size", "282", "--height", "48.34"},
         kRefused},
        // Every frame, a header, fractions.
        {__LINE__, {"--type", "Royal Mail", "--data", "TOOF", "--options", "thinBox", "--size", "137.97"}},
        {__LINE__,
         {"--type", "Royal Mail", "--data", "LU8W2QX", "--options", "box,Line=1.5", "--size", "479",
          "--height", "83.08"}},
        {__LINE__,
         {"--type", "Royal Mail", "--data", "TOOF", "--options", "box,CutMarks", "--size", "294.2",
          "--header", kHeader}},
        {__LINE__,
         {"--type", "Royal Mail", "--data", "LU8W2QX", "--options", "CutMarks", "--size", "585.4", "--header",
          kHeader}},
        {__LINE__,
         {"--type", "KIX", "--data", "LU8W2QX", "--options", "noHumans,box", "--size", "174.06", "--header",
          kHeader}},
        {__LINE__, {"--type", "KIX", "--data", "LU8W2QX", "--options", "parallels", "--size", "284.3"}},
        {__LINE__, {"--type", "KIX", "--data", "LU8W2QX", "--options", "EndBars,Line=4", "--size", "64.5"}},
        {__LINE__, {"--type", "KIX", "--data", "LU8W2QX", "--options", "HGauges", "--size", "10.5"}},
        {__LINE__,
         {"--type", "Royal Mail", "--data", "TOOF", "--options", "box", "--size", "921.1", "--height",
          "25.24", "--header", kHeader}},
        // A header wider than the symbol stood 0.26 pt from a box's right line.
        {__LINE__,
         {"--type", "Royal Mail", "--data", "TOOF", "--options", "box,Line=1.5", "--size", "58.2", "--header",
          kHeader}},
        {__LINE__, {"--type", "FIM", "--data", "B", "--options", "box,Line=1.5", "--size", "22.2"}},
        {__LINE__, {"--type", "FIM", "--data", "B", "--options", "parallels", "--size", "89.12"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("line " + std::to_string(row.line));
        const std::string alert = expectClearOrALimitThatBuilds(row.args);
        if (row.expect != kAny) {
            EXPECT_EQ(!alert.empty(), row.expect == kRefused) << alert;
        }
    }
}

// The limit a postal refusal names is where the build starts to refuse:
// the height named builds and a hundredth of a millimetre less is refused;
// the size named builds and a whole size more is refused.
TEST_F(FramedClearance, APostalRefusalNamesTheLimitTheBuildKeeps) {
    const std::vector<std::string> rows[] = {
        {"--type", "Royal Mail", "--data", "TOOF", "--size", "282"},
        {"--type", "Royal Mail", "--data", "TOOF", "--size", "158.5"},
        {"--type", "ZIP 4+", "--data", "553021234", "--options", "box", "--size", "250"},
        {"--type", "KIX", "--data", "LU8W2QX", "--options", "parallels", "--size", "200"},
    };
    const std::regex height(R"(raise the height to at least ([0-9.]+) mm)", std::regex::icase);
    const std::regex size(R"(lower the size to at most ([0-9]+) %)", std::regex::icase);
    for (std::vector<std::string> args : rows) {
        SCOPED_TRACE(joined(args));
        args.insert(args.end(), {"--save", "eps"});
        ASSERT_FALSE(make(args));
        const std::string alert = last_.err;
        std::smatch h, s;
        ASSERT_TRUE(std::regex_search(alert, h, height)) << alert;
        ASSERT_TRUE(std::regex_search(alert, s, size)) << alert;
        const double named = std::stod(h[1]);
        EXPECT_TRUE(make(withArg(args, {"--height", h[1]}))) << last_.err;
        char less[32];
        std::snprintf(less, sizeof less, "%.2f", named - 0.01);
        EXPECT_FALSE(make(withArg(args, {"--height", less}))) << "--height " << less << " is written";
        EXPECT_TRUE(make(withArg(args, {"--size", s[1]}))) << last_.err;
        const std::string more = std::to_string(std::stoi(s[1]) + 1);
        EXPECT_FALSE(make(withArg(args, {"--size", more}))) << "--size " << more << " is written";
    }
}

// A matrix symbol's header and text line stand half a point clear of its
// modules (and its light module, painted over what it covers) and of the
// frame's lines at the smallest sizes, in every frame: the header was drawn
// across the top rows of a symbol at 19 % under a box's line, the line
// 0.44 pt under it at 10 %.
TEST_F(FramedClearance, MatrixLinesStandClearAtSmallSizes) {
    struct Row {
        int line;
        std::vector<std::string> args;
    };
    const Row rows[] = {
        {__LINE__,
         {"--type", "Aztec", "--data", "Aztec test 7/15", "--options", "box,Line=1.5", "--size", "19",
          "--header", kHeader}},
        {__LINE__,
         {"--type", "Aztec", "--data", "Aztec test 7/15", "--options", "thinBox", "--size", "19", "--header",
          kHeader}},
        {__LINE__,
         {"--type", "GS1 DataMatrix", "--data", "(01)04006381333931(10)QX7", "--options", "box,Line=1.5",
          "--size", "19", "--header", kHeader}},
        {__LINE__,
         {"--type", "DataMatrix", "--data", "ABC123", "--options", "box,Line=1.5", "--size", "15.5",
          "--header", kHeader}},
        {__LINE__,
         {"--type", "Code One", "--data", "CODEONE7TEST", "--options", "box,Line=1.5", "--size", "17",
          "--header", kHeader}},
        {__LINE__, {"--type", "CIPDatamaxtrix", "--data", "1234567", "--size", "10"}},
        {__LINE__, {"--type", "DataMatrix", "--data", "ABC123", "--options", "parallels", "--size", "12"}},
        {__LINE__, {"--type", "Aztec", "--data", "ABC123", "--options", "parallels", "--size", "12"}},
        {__LINE__, {"--type", "Code One", "--data", "ABC123", "--options", "parallels", "--size", "14.25"}},
        {__LINE__,
         {"--type", "QRCode", "--data", "https://ex.invalid/q?7", "--options", "box,CutMarks", "--size",
          "10.5", "--header", kHeader}},
        {__LINE__,
         {"--type", "QRCode", "--data", "https://ex.invalid/q?7", "--options", "HGauges", "--size", "23.7",
          "--header", kHeader}},
        // A header wider than the symbol stood 0.26 pt from a box's right
        // line, or on the right end bar.
        {__LINE__,
         {"--type", "QRCode", "--data", "https://ex.invalid/q?7", "--options", "box,Line=1.5", "--size",
          "10.49", "--header", kHeader}},
        {__LINE__,
         {"--type", "QRCode", "--data", "https://ex.invalid/q?7", "--options", "EndBars,Line=4", "--size",
          "28.6", "--header", kHeader}},
        {__LINE__,
         {"--type", "Aztec", "--data", "Aztec test 7/15", "--options", "box", "--size", "250", "--header",
          kHeader}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("line " + std::to_string(row.line));
        expectClearOrALimitThatBuilds(row.args);
    }
}

// Under a line above the text a box's lower line or the lower bearer bar
// stands over the text, and every bar stands on it: the guard bars of the
// retail layouts ran into it by half the text size (5 pt at 100 %, 1 pt at
// 22.1 %), DataBar rows by up to 25 pt, every bar half a point into a thin
// bearer bar and 20 pt into one an inset raised; MS 7C's text stood 0.38 pt
// under its lower bar.  A header's ink keeps half a point over the line (it
// stood on it at the height a refusal named), and a header never turns a
// refusal into a file.
TEST_F(FramedClearance, UnderALineAboveTheTextTheBarsStandOnTheFramesLowerLine) {
    enum Expect { kAny, kWritten, kRefused };
    struct Row {
        int line;
        std::vector<std::string> args;
        Expect expect = kAny;
    };
    const Row rows[] = {
        {__LINE__,
         {"--type", "EAN 13", "--data", "501234567890", "--options", "box,LineAboveHumans"},
         kWritten},
        {__LINE__,
         {"--type", "UPC A", "--data", "03600029145", "--options", "thinBox,LineAboveHumans", "--size",
          "250"},
         kWritten},
        {__LINE__,
         {"--type", "EAN 8", "--data", "9638507", "--options", "thinParallels,LineAboveHumans", "--size",
          "35.5"},
         kWritten},
        {__LINE__,
         {"--type", "MS 7A", "--data", "0255940", "--options", "box,LineAboveHumans", "--size", "22.1"},
         kWritten},
        {__LINE__,
         {"--type", "MS 7B", "--data", "0255940", "--options", "parallels,LineAboveHumans,Line=5"},
         kWritten},
        {__LINE__,
         {"--type", "MS 7C", "--data", "2914177", "--options", "parallels,LineAboveHumans"},
         kWritten},
        {__LINE__,
         {"--type", "Code 128", "--data", "ABC123", "--options", "thinParallels,LineAboveHumans"},
         kWritten},
        {__LINE__,
         {"--type", "Code 128", "--data", "ABC123", "--options",
          "parallels,CutMarks,Inset=20,LineAboveHumans"}},
        {__LINE__,
         {"--type", "Databar 14", "--data", "2001234567890", "--options", "box,LineAboveHumans", "--size",
          "22.1"},
         kWritten},
        {__LINE__,
         {"--type", "Databar 14 Stacked Omnidirectional", "--data", "2001234567890", "--options",
          "parallels,LineAboveHumans"},
         kWritten},
        {__LINE__,
         {"--type", "DataBar 14 Stacked", "--data", "2001234567890", "--options", "box,LineAboveHumans",
          "--size", "250"}},
        {__LINE__,
         {"--type", "EAN 13", "--data", "501234567890", "--options", "EndBars,LineAboveHumans", "--size",
          "22.1"},
         kWritten},
        {__LINE__,
         {"--type", "UPC E", "--data", "02900000417", "--options", "parallels,LineAboveHumans", "--size",
          "250"},
         kWritten},
        // With a header: its ink stood on the lower line at the height the
        // refusal at 8 mm named.  (Its text line runs off the page at this
        // size, as without the header: a header standing past the page let
        // it through.)
        {__LINE__,
         {"--type", "MS 7A", "--data", "0255940", "--size", "22.1", "--header", kHeader, "--options",
          "box,LineAboveHumans,Font=OCRB,FSize=5"},
         kRefused},
        {__LINE__,
         {"--type", "MS 7A", "--data", "0255940", "--size", "22.1", "--height", "12.99", "--header", kHeader,
          "--options", "box,LineAboveHumans,Font=OCRB,FSize=5"},
         kRefused},
        {__LINE__,
         {"--type", "MS 7A", "--data", "0255940", "--size", "22.1", "--height", "8", "--header", kHeader,
          "--options", "box,LineAboveHumans"},
         kRefused},
        {__LINE__,
         {"--type", "EAN 13", "--data", "501234567890", "--size", "22.1", "--height", "8", "--header",
          kHeader, "--options", "thinParallels,LineAboveHumans"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("line " + std::to_string(row.line));
        const std::string alert = expectClearOrALimitThatBuilds(row.args);
        if (row.expect != kAny) {
            EXPECT_EQ(!alert.empty(), row.expect == kRefused) << alert;
        }
    }
}

}  // namespace
}  // namespace ludmark::test
