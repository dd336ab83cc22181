// A text size set by hand (FSize=) is drawn at the size set wherever its
// line finds its place in the font drawn: each retail digit within the
// modules it stands under and apart from its neighbours, the line half a
// point clear of the bars, the frame's lines and the gauges.  Where it finds
// none the design is refused, naming the largest size at which it does (the
// smallest, for characters too small to stand apart), and that size, taken,
// builds.  Through the command line: each export is parted into its text and
// its marks (tests/support/text_marks.h), and no pixel of the text may stand
// on a mark; its glyphs are parted once more into every other glyph, and no
// pixel may be inked by two of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/export_folder.h"
#include "tests/support/text_marks.h"

namespace ludmark::test {
namespace {

namespace fs = std::filesystem;

class TextSize : public ExportFolderTest {
   protected:
    TextSize() : ExportFolderTest("ludmark-text-size-") {}

    // The export of `args` with `options` (none when empty) added after them,
    // as `save`; none when refused (the run is in last_).
    std::optional<fs::path> exportAs(std::vector<std::string> args, const std::string& options,
                                     const std::string& save) {
        if (!options.empty()) args.insert(args.end(), {"--options", options});
        args.insert(args.end(), {"--save", save});
        return make(args);
    }

    // The export stands clear: no pixel of its text on a mark, and (its PDF
    // twin) no pixel inked by two glyphs.
    void expectClear(const std::vector<std::string>& args, const std::string& options,
                     const std::string& save) {
        const std::optional<fs::path> file = exportAs(args, options, save);
        ASSERT_TRUE(file) << options << ": " << last_.err;
        const std::optional<TextOnMarks> marks = textOnMarks(*file, dir_);
        ASSERT_TRUE(marks);
        EXPECT_GT(marks->text, 200) << options;
        EXPECT_EQ(marks->onMarks, 0) << options << ": " << marks->onMarks << " of " << marks->text
                                     << " text pixels on marks";
        const std::optional<fs::path> pdf = save == "pdf" ? file : exportAs(args, options, "pdf");
        ASSERT_TRUE(pdf) << last_.err;
        const std::optional<GlyphsApart> glyphs = glyphsApart(*pdf, dir_);
        ASSERT_TRUE(glyphs);
        EXPECT_GE(glyphs->glyphs, 1);
        EXPECT_EQ(glyphs->shared, 0) << options << ": " << glyphs->shared << " pixels inked by two glyphs";
    }
};

// The options with the text size replaced (or added last, after the type's
// name: a type's own text size must not undo it).
std::string withTextSize(const std::string& options, int size) {
    const std::string kept = std::regex_replace(options, std::regex(R"((^|,)FSize=[0-9]+)"), "");
    const std::string rest = !kept.empty() && kept[0] == ',' ? kept.substr(1) : kept;
    return (rest.empty() ? "" : rest + ",") + "FSize=" + std::to_string(size);
}

struct Row {
    int line;
    std::vector<std::string> args;  // the type, data and size
    const char* options;
    const char* save;
    // For a design refused: the start of its message, up to the size it
    // names; "" for one written.
    const char* refused;
};

// The cases the issue found, each refused naming a size or now written
// clear, and the ways a line finds no place: characters that touch, a line
// no band under the bars holds, a type whose own text size the options
// replace.
const Row kRows[] = {
    {__LINE__,
     {"--type", "EAN 13", "--data", "501234567890"},
     "box,CutMarks,Line=1.5,Font=DejaVuSans,FSize=23",
     "pdf",
     "The text does not stand clear at a text size of 23 points in DejaVuSans: its characters would touch "
     "one "
     "another, so the text size can be at most "},
    {__LINE__,
     {"--type", "EAN 13", "--data", "501234567890"},
     "box,CutMarks,Line=1.5,Font=DejaVu Sans Mono Bold,FSize=14",
     "ps",
     "The text does not stand clear at a text size of 14 points in DejaVu Sans Mono Bold: its characters "
     "would "
     "touch one another, so the text size can be at most "},
    {__LINE__,
     {"--type", "EAN 13", "--data", "501234567890"},
     "box,CutMarks,Line=1.5,Font=Nimbus Sans,FSize=14",
     "pdf",
     "The text does not stand clear at a text size of 14 points in Nimbus Sans: its characters would touch "
     "one "
     "another, so the text size can be at most "},
    // In the type's own font the digits stood on the box's lower line, the
    // guard bars through them.
    {__LINE__, {"--type", "EAN 13", "--data", "501234567890"}, "box,CutMarks,Line=1.5,FSize=11", "pdf", ""},
    {__LINE__,
     {"--type", "UPC 12", "--data", "03600029145", "--size", "160"},
     "FSize=5,noMargins",
     "pdf",
     ""},
    {__LINE__, {"--type", "UPC E", "--data", "04210000526"}, "FSize=9,box", "ps", ""},
    {__LINE__, {"--type", "ISSN -NoText", "--data", "0317847"}, "thinParallels,FSize=11", "pdf", ""},
    {__LINE__,
     {"--type", "UPC A Old Style", "--data", "03600029145", "--size", "191"},
     "LineAboveHumans,FSize=11,Inset=12",
     "eps",
     ""},
    // H gauges beside the text stood on its outer characters.
    {__LINE__, {"--type", "MS 7A", "--data", "9638507"}, "Inset=13,Line=15.2,HGauges", "pdf", ""},
    // Digits that stand within their modules, too tall to stand clear of
    // the guard bars beside them.
    {__LINE__,
     {"--type", "EAN 13", "--data", "501234567890"},
     "Font=DejaVu Sans,FSize=11",
     "pdf",
     "The text does not stand clear at a text size of 11 points in DejaVu Sans: its line finds no room clear "
     "of the bars, so the text size can be at most "},
    // A line set as one text, wider than the bars with their light margins:
    // set by hand, it is not set smaller.  (Zerana's own size is 15.)
    {__LINE__,
     {"--type", "Zerana", "--data", "502914177763"},
     "Font=Courier,FSize=14",
     "pdf",
     "The text does not stand clear at a text size of 14 points in Courier: its line would be wider than the "
     "bars with their light margins, so the text size can be at most "},
    // The book numbers' header keeps the bar font's steps: in a text font
    // Courier's serifed "I" stood over the "S" after it, and OCR-B's and
    // DejaVu Sans Mono Bold's glyphs over their neighbours, at any text size.
    {__LINE__, {"--type", "ISBN -OCRB", "--data", "014300723"}, "Font=Courier,FSize=8", "pdf", ""},
    {__LINE__, {"--type", "ISBN-13", "--data", "978014300723"}, "box,Font=OCRB,FSize=5", "pdf", ""},
    {__LINE__,
     {"--type", "ISBN-13-10", "--data", "014300723"},
     "Font=DejaVu Sans Mono Bold,FSize=8",
     "pdf",
     ""},
    // The coupon's header line stood on the top line of a box or of bearer
    // bars at small text sizes.
    {__LINE__,
     {"--type", "GS1 Databar Coupon Code", "--data", "811029141777631706"},
     "box,FSize=5",
     "pdf",
     ""},
    {__LINE__,
     {"--type", "GS1 Databar Coupon Code", "--data", "811029141777631706"},
     "parallels,FSize=8",
     "eps",
     ""},
    // A line of a text font set wider than its bars stood on a box's side
    // line: the line moves out, which inside cut marks would cross the trim.
    {__LINE__,
     {"--type", "M&S HGBSL", "--data", "2914177", "--size", "117"},
     "box,Font=Courier,FSize=13",
     "ps",
     "The text does not fit the width: at a text size of 13 points its line takes 74.93 mm of the symbol's "
     "74.44 mm, so the text size can be at most "},
    {__LINE__,
     {"--type", "Wickes 8", "--data", "2914177", "--size", "156"},
     "box,CutMarks,Font=Nimbus Sans,FSize=17",
     "pdf",
     "The text does not stand clear at a text size of 17 points in Nimbus Sans: its line finds no room clear "
     "of the bars and the frame's lines, so the text size can be at most "},
    {__LINE__,
     {"--type", "ITF NC 2.2", "--data", "291417776317", "--size", "58"},
     "box,Font=Courier,FSize=17",
     "pdf",
     "The text does not fit the width: at a text size of 17 points its line takes 80.75 mm of the symbol's "
     "80.11 mm, so the text size can be at most "},
    // The light-margin indicators move in off the box's side lines, half a
    // point: they move no side line, and refuse no text size.
    {__LINE__, {"--type", "EAN 8", "--data", "2914177", "--size", "200"}, "box,CutMarks,FSize=12", "pdf", ""},
    // DataBar Expanded's line breaks between its elements, at a size set by
    // hand too: it is refused only where one element alone is wider than
    // the bars, naming the largest size at which every element fits.
    {__LINE__,
     {"--type", "DataBar Expanded", "--data", "(01)98898765432106(3202)012345(15)991231"},
     "box,FSize=12",
     "pdf",
     ""},
    {__LINE__,
     {"--type", "DataBar Expanded", "--data", "(01)09501101020917(10)AB12|(21)XYZ1234", "--size", "80"},
     "LineAboveHumans,parallels,Font=Helvetica,FSize=9",
     "eps",
     ""},
    {__LINE__,
     {"--type", "DataBar Expanded", "--data", "(01)98898765432106(3202)012345(15)991231"},
     "FSize=18",
     "pdf",
     "The text does not stand clear at a text size of 18 points in LudmarkAB: its line would be wider than "
     "the "
     "bars with their light margins, so the text size can be at most "},
    // Next's own text size (10 points) came after the options and undid the
    // size its refusal named.
    {__LINE__,
     {"--type", "Next", "--data", "1234567", "--size", "10"},
     "",
     "pdf",
     "The text does not fit the width: at a text size of 10 points its line takes 22.15 mm of the symbol's "
     "10.26 mm, so the text size can be at most "},
};

TEST_F(TextSize, ASizeSetByHandStandsClearOrIsRefusedNamingOneThatDoes) {
    // A row that fails is told and the next one tried.
    const auto check = [&](const Row& row) {
        const std::optional<fs::path> file = exportAs(row.args, row.options, row.save);
        if (!*row.refused) {
            ASSERT_TRUE(file) << last_.err;
            expectClear(row.args, row.options, row.save);
            return;
        }
        EXPECT_FALSE(file);
        EXPECT_EQ(last_.status, 1);
        ASSERT_TRUE(last_.err.starts_with(std::string("Alert: ") + row.refused)) << last_.err;
        std::smatch m;
        ASSERT_TRUE(std::regex_search(last_.err, m, std::regex(R"(can be at most ([0-9]+) points?\. )")))
            << last_.err;
        const int named = std::stoi(m[1]);
        // The size named builds and stands clear; one more does not build.
        expectClear(row.args, withTextSize(row.options, named), row.save);
        EXPECT_FALSE(exportAs(row.args, withTextSize(row.options, named + 1), row.save)) << named + 1;
        EXPECT_EQ(last_.status, 1) << last_.err;
    };
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.line);
        check(row);
    }
}

}  // namespace
}  // namespace ludmark::test
