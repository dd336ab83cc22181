// No frame, bearer bar or gauge covers the readable text or the header: each
// export is split into its text (the glyphs, compound paths with curves) and
// everything else, both rendered by Ghostscript, and the text's pixels that
// fall on a mark are counted.  And the one-line text form (a height of at most
// 2 mm) shows the readable data: its render equals that of the same text in
// Code 128's one-line form in the same font, which draws the typed text itself.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/support/document_lines.h"
#include "tests/support/export_folder.h"
#include "tests/support/files.h"

namespace ludmark::test {
namespace {

namespace fs = std::filesystem;
using Pgm = GreyPage;

// Two copies of an EPS export of the default dialect: one that paints only the
// text, one that paints everything else.  The glyphs are compound paths
// (*u ... *U) with curves; the frames' compound paths are straight.  A paint
// turned into newpath paints nothing.
struct SplitDoc {
    std::string text, marks;
};

SplitDoc splitText(const std::string& doc) {
    const std::vector<std::string> lines = linesOf(doc);
    std::set<std::size_t> textLines;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (trimmed(lines[i]) != "*u") continue;
        std::size_t j = i + 1;
        bool curves = false;
        for (; j < lines.size() && trimmed(lines[j]) != "*U"; ++j) {
            const std::string t = trimmed(lines[j]);
            curves = curves || (t.size() > 2 && t.compare(t.size() - 2, 2, " c") == 0);
        }
        if (curves)
            for (std::size_t k = i; k <= j && k < lines.size(); ++k) textLines.insert(k);
        i = j;
    }
    SplitDoc out;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const bool paint = isPaint(lines[k]);
        const bool text = textLines.count(k) != 0;
        out.text += paint && !text ? std::string("n\n") : lines[k];
        out.marks += paint && text ? std::string("n\n") : lines[k];
    }
    return out;
}

class FrameText : public ExportFolderTest {
   protected:
    FrameText() : ExportFolderTest("ludmark-frame-text-") {}

    std::optional<Pgm> render(const fs::path& eps) {
        const fs::path pgm = dir_ / (eps.filename().string() + ".pgm");
        const std::string cmd =
            "gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=pgmraw -r200 -sOutputFile=" +
            shellQuote(pgm.string()) + " " + shellQuote(eps.string()) + " >/dev/null 2>&1";
        if (std::system(cmd.c_str()) != 0) return std::nullopt;
        return readPgm(pgm);
    }

    // The text's pixels and those of them that stand on a mark.
    struct Cover {
        long text = 0, onMarks = 0;
    };
    std::optional<Cover> cover(const fs::path& eps) {
        const SplitDoc split = splitText(slurpFile(eps));
        const fs::path t = dir_ / ("t" + std::to_string(++runs_) + ".eps");
        const fs::path m = dir_ / ("m" + std::to_string(++runs_) + ".eps");
        writeFile(t, split.text);
        writeFile(m, split.marks);
        const std::optional<Pgm> a = render(t), b = render(m);
        if (!a || !b || a->width != b->width || a->height != b->height) return std::nullopt;
        Cover c;
        for (std::size_t i = 0; i < a->pixels.size(); ++i) {
            if (!a->ink(i)) continue;
            ++c.text;
            if (b->ink(i)) ++c.onMarks;
        }
        return c;
    }

    static void writeFile(const fs::path& p, const std::string& body) {
        FILE* f = std::fopen(p.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(body.data(), 1, body.size(), f);
        std::fclose(f);
    }
};

// Frames and gauges over the text or the header: the coupon's digits stood
// under a bearer bar or box and over its bars (the bars started where the
// digits had stood before the line moved them down); the other rows, the
// cases the issue of a box line through a header was seen in, stay clear.
TEST_F(FrameText, NoFrameOrGaugeCoversTheTextOrTheHeader) {
    struct Row {
        const char* type;
        const char* data;
        const char* options;
        const char* header;
    };
    const Row rows[] = {
        {"GS1 Databar Coupon Code", "811012345678901234", "parallels", ""},
        {"GS1 Databar Coupon Code", "811012345678901234", "box", "HEAD 7"},
        {"GS1 Databar Coupon Code", "811012345678901234", "box,Line=4", "HEAD 7"},
        {"GS1 Databar Coupon Code", "811012345678901234", "box,HGauges,LineAboveHumans,Line=4", ""},
        {"MSI NC", "470251", "box,HGauges,Line=4", "HEAD 7"},
        {"MS 7A", "9638507", "parallels", ""},
        {"EAN-UCC 13", "501234567890", "parallels", ""},
        {"QRCode", "HELLO QR", "parallels", ""},
        // A bearer bar's place cut to whole points: the upper one sat on the
        // header, the thin lower one half a point into the text's band.
        {"EAN 8", "5012345", "thinParallels", "HEAD 7"},
        {"EAN-UCC 13", "501234567890", "parallels,Line=4", "HEAD 7"},
        {"Code 128", ",iGp!", "thinParallels", ""},
        // A header wider than the symbol: the frame widens round it.
        {"Halfords", "12345", "box", "HEAD 7"},
        {"Halfords", "12345", "EndBars,Line=4", "HEAD 7"},
        // A matrix symbol under a header stood on its text line; its frame's
        // lower line, set above the text, covered it.
        {"QRCode", "HELLO QR", "noMargins", "HEAD 7"},
        {"Aztec", "HELLO", "box,LineAboveHumans", "Lot 42 / top"},
        {"Code One", "EQH52", "parallels,LineAboveHumans", "HEAD 7"},
        {"DataMatrix", "HELLO 7", "parallels,HGauges", ""},
        // A postal code's text under a line set above it; DUN 16's bars
        // made no room for its larger text under a line above it.
        {"Royal Mail", "LU8W2QX", "thinBox,LineAboveHumans", ""},
        {"DUN 16", "0029141777631", "thinBox,LineAboveHumans", ""},
        // The small EAN's bracket started at the page's top, on the header.
        {"Small EAN", "2914177", "box", "HEAD 7"},
        // A stray byte in a matrix symbol's text line: the font measured
        // none of its row, and the symbol stood on the row.
        {"CIPDatamaxtrix",
         "340091\x80"
         "8992166",
         "def", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.type) + " " + row.options + " header '" + row.header + "'");
        std::vector<std::string> args = {"--type",    row.type,    "--data", row.data,
                                         "--options", row.options, "--save", "eps"};
        if (*row.header) args.insert(args.end(), {"--header", row.header});
        const std::optional<fs::path> file = make(args);
        ASSERT_TRUE(file) << last_.err;
        const std::optional<Cover> c = cover(*file);
        ASSERT_TRUE(c);
        ASSERT_GT(c->text, 100);
        EXPECT_EQ(c->onMarks, 0) << c->onMarks << " of " << c->text << " text pixels on marks";
    }
}

// The Littlewoods and Debenhams lines under some of their digits touch them
// by design; a frame adds nothing to that.  They rose with the box's lower
// line, which a line above the text leaves over the text, and crossed the
// digits.
TEST_F(FrameText, TheLineUnderTheDigitsStaysUnderThemInAFrame) {
    const char* const types[][2] = {{"Debenhams", "400638133393"}, {"Lwood", "501234567890"}};
    const char* const frames[] = {"thinBox,LineAboveHumans", "box,HGauges,LineAboveHumans,Line=4",
                                  "thinParallels,LineAboveHumans", "thinBox"};
    for (const auto& type : types) {
        const std::optional<fs::path> bare = make({"--type", type[0], "--data", type[1], "--save", "eps"});
        ASSERT_TRUE(bare) << last_.err;
        const std::optional<Cover> without = cover(*bare);
        ASSERT_TRUE(without);
        for (const char* frame : frames) {
            SCOPED_TRACE(std::string(type[0]) + " " + frame);
            const std::optional<fs::path> file =
                make({"--type", type[0], "--data", type[1], "--options", frame, "--save", "eps"});
            ASSERT_TRUE(file) << last_.err;
            const std::optional<Cover> with = cover(*file);
            ASSERT_TRUE(with);
            EXPECT_LE(with->onMarks, without->onMarks) << "without the frame: " << without->onMarks;
        }
    }
}

// The one-line form of the M&S types built on Code 128 drew the symbol
// characters of its set-C pairs; it shows the digits, as Code 128's own
// one-line form shows its data: the two renders are the same pixels.
TEST_F(FrameText, OneLineFormShowsTheReadableData) {
    struct Row {
        const char* type;
        const char* data;
        const char* shown;
    };
    const Row rows[] = {
        {"M&S Shoe", "4821736", "0004821736"},
        {"M&S Shoe O", "4821736", "0004821736"},
        {"M&S T&B", "4821736", "0004821736"},
        {"M&S T&B O", "4821736", "0004821736"},
        {"M&S BEL", "1234567890123456789", "12345678901234567890"},
        {"M&S HGBSL", "1234567890123456789", "12345678901234567890"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        const std::optional<fs::path> line =
            make({"--type", row.type, "--data", row.data, "--height", "0.5", "--save", "eps"});
        ASSERT_TRUE(line) << last_.err;
        const std::optional<fs::path> reference =
            make({"--type", "Code 128", "--data", row.shown, "--height", "0.5", "--options", "Font=LudmarkAB",
                  "--save", "eps"});
        ASSERT_TRUE(reference) << last_.err;
        const std::optional<Pgm> a = render(*line), b = render(*reference);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->width, b->width);
        EXPECT_EQ(a->height, b->height);
        EXPECT_TRUE(a->pixels == b->pixels);
    }
}

// Every DataBar form gives one answer at a height its rows cannot take: the
// stacked forms, which have no text line, were drawn as a strip of squeezed
// rows where the others were refused.
TEST_F(FrameText, EveryDataBarFormRefusesAHeightItsRowsCannotTake) {
    struct Row {
        const char* type;
        const char* data;
        const char* options;
    };
    const Row rows[] = {
        {"Databar 14", "2001234567890", "def"},
        {"Databar 14", "2001234567890", "noHumans"},
        {"DataBar 14 Truncated", "2001234567890", "noHumans"},
        {"DataBar Limited", "1001234567890", "noHumans"},
        {"DataBar Expanded", "(01)00123456789012", "noHumans"},
        {"DataBar 14 Stacked", "2001234567890", "def"},
        {"Databar 14 Stacked Omnidirectional", "2001234567890", "def"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.type) + " " + row.options);
        EXPECT_FALSE(make({"--type", row.type, "--data", row.data, "--height", "0.5", "--options",
                           row.options, "--save", "eps"}));
        EXPECT_EQ(last_.status, 1);
        EXPECT_EQ(last_.err.rfind("Alert: The bars do not fit the height", 0), 0u) << last_.err;
    }
    // At their defaults every form still builds.
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.type) + " at its default height");
        EXPECT_TRUE(make({"--type", row.type, "--data", row.data, "--save", "eps"})) << last_.err;
    }
}

}  // namespace
}  // namespace ludmark::test
