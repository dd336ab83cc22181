// The refusals of a size a symbol cannot be drawn at, as the command line
// prints them: one "Alert:" line each, every length of a sentence in one
// unit (the millimetres of the height it is set against; the too-wide
// symbol's points glossed in metres), each part of the height named, the
// limits that build named as numbers, exit status 1 and no file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/cli_run.h"

namespace ludmark::test {
namespace {

namespace fs = std::filesystem;

std::string longCode128() {
    std::string d;
    for (int k = 0; k < 20; ++k) d += "ABCDEFGHIJ";
    return d;
}

TEST(SizeMessages, EachRefusalNamesItsLengthsInOneUnit) {
    struct Row {
        int line;
        std::vector<std::string> args;
        const char* alert;
    };
    const Row rows[] = {
        // The text line grows with the size: at 1000 % it takes 200 points.
        // The bars need as much height again as their narrowest bar is wide.
        {__LINE__,
         {"--type", "Code 128", "--data", "Ab-1234xyz", "--size", "1000", "--save", "eps"},
         "The bars have no height: at 1000 % the text takes 70.56 mm of the 26.26 mm height. Raise the "
         "height to at least 77.16 mm (a negative height counts the bars alone) or lower the size to at "
         "most 344 %."},
        // A line above the text lifts the bars by its width: a frame's line
        // of 28 points leaves them none (they were drawn upside down under
        // the header and the frame), and no size gives them room under it.
        {__LINE__,
         {"--type", "Code 128", "--data", "Lud-7 xq+", "--options", "Line=28,LineAboveHumans", "--header",
          "ABC", "--save", "eps"},
         "The bars have no height: at 100 % the text and the 28-point line above it take 16.94 mm, the "
         "header line 8.47 mm and the frame's lines 9.88 mm of the 26.26 mm height. Raise the height to at "
         "least 35.94 mm (a negative height counts the bars alone), lower the size to at most 44 % or lower "
         "the line width."},
        // Postal bands hang from the top, their text line stands at the foot.
        {__LINE__,
         {"--type", "Royal Mail", "--data", "H1Z9IPF", "--size", "200", "--save", "pdf"},
         "The bars do not fit the height: at 200 % they take 21.17 mm and the text line 14.2 mm of the "
         "26.26 mm height. Raise the height to at least 35.64 mm or lower the size to at most 149 %."},
        {__LINE__,
         {"--type", "ZIP 4+", "--data", "123456789", "--size", "300", "--header", "HELLO", "--save", "pdf"},
         "The bars do not fit the height: at 300 % they take 21.17 mm and the header line 9.68 mm of the "
         "26.26 mm height. Raise the height to at least 30.7 mm or lower the size to at most 259 %."},
        // A box's lines take the height above the bands and under the text
        // line (told with the half point it keeps from the bands).
        {__LINE__,
         {"--type", "Royal Mail", "--data", "BN6HOWN", "--options", "box", "--save", "eps"},
         "The bars do not fit the height: at 100 % they take 10.59 mm, the text line 7.15 mm and the "
         "frame's lines 9.61 mm of the 26.26 mm height. Raise the height to at least 27.38 mm or lower the "
         "size to at most 99 %."},
        // DataBar keeps the height its rows need (five modules each), and
        // names the least height that gives them that.
        {__LINE__,
         {"--type", "Databar 14", "--data", "0501234567890", "--height", "2", "--save", "eps"},
         "The bars do not fit the height: at 100 % a row of bars has 0 mm of the 2 mm height, and a DataBar "
         "row needs at least 1.66 mm (five modules). Raise the height to at least 5.18 mm or lower the size "
         "to "
         "at most 39 %."},
        // An inset that leaves the stacked rows no height drew an empty page.
        {__LINE__,
         {"--type", "DataBar 14 Stacked", "--data", "0501234567890", "--options", "Inset=40", "--save",
          "pdf"},
         "The bars do not fit the height: at 100 % a row of bars has 0 mm of the 26.26 mm height, and a "
         "DataBar row needs at least 1.66 mm (five modules). Raise the height to at least 32.18 mm."},
        {__LINE__,
         {"--type", "EAN 13", "--data", "501234567890|12", "--size", "300", "--height", "20", "--save",
          "eps"},
         "The add-on cannot be read: at 300 % its digits leave its bars 0 mm beside the main bars, and a "
         "reader needs 0.91 mm (the narrowest bar) to cross both. Raise the height to at least 22.07 mm (a "
         "negative height counts the bars alone) or lower the size to at most 279 %."},
        {__LINE__,
         {"--type", "EAN 13", "--data", "501234567890", "--options", "FSize=30", "--save", "pdf"},
         "The text does not stand clear at a text size of 30 points in LudmarkAB: its characters would touch "
         "one another, so the text size can be at most 11 points. Lower the text size or raise the size."},
        {__LINE__,
         {"--type", "Code 128", "--data", longCode128(), "--size", "1000", "--height", "-20", "--save",
          "eps"},
         "The Code 128 symbol is too wide: at 1000 % its page is 42097 points (14.86 m), and a page is at "
         "most 14400 points (5.08 m). Lower the size to at most 342 % or shorten the data to at most 65 "
         "characters."},
        // A text line the baseline offset raised names it.
        {__LINE__,
         {"--type", "Code 39", "--data", "K7-Q2.X", "--options", "Baseline=75", "--save", "eps"},
         "The bars have no height: at 100 % the text, raised 75 points by Baseline, takes 26.46 mm of the "
         "26.26 mm height. Lower Baseline or raise the height to at least 27.48 mm (a negative height "
         "counts the bars alone)."},
        {__LINE__,
         {"--type", "Code 128", "--data", "ABC", "--bwr", "999", "--save", "eps"},
         "A bar-width reduction of 999 micrometres leaves no bar: at 100 % the narrowest bar is 660 "
         "micrometres "
         "wide, so the reduction can be at most 659 micrometres."},
        // Bars a few hundredths of a millimetre tall, under the room of a
        // text line that is not drawn: named as that room, not as text.
        {__LINE__,
         {"--type", "CIP7", "--data", "858900", "--size", "853", "--height", "60", "--options",
          "noHumans,noMargins", "--save", "eps"},
         "The bars are too short to read: at 853 % the text line's room (kept without the text) takes 59.98 "
         "mm of the 60 mm height, leaving them 0.02 mm; they need 8.67 mm (the narrowest bar). Raise the "
         "height to at least 68.64 mm (a negative height counts the bars alone) or lower the size to at most "
         "744 %."},
        {__LINE__,
         {"--type", "ITF", "--data", "52305483213", "--size", "649", "--options", "noHumans", "--save",
          "eps"},
         "The bars have no height: at 649 % the text line's room (kept without the text) takes 45.51 mm of "
         "the 26.26 mm height. Raise the height to at least 52.11 mm (a negative height counts the bars "
         "alone) or lower the size to at most 327 %."},
        // Bars alone: the height named is the bars' own.
        {__LINE__,
         {"--type", "Code 128", "--data", "Ab-1234xyz", "--size", "1000", "--height", "-3", "--save", "eps"},
         "The bars are too short to read: at 1000 % the text takes 70.56 mm of the 73.56 mm height, leaving "
         "them 3 mm; they need 6.61 mm (the narrowest bar). Raise the bars' own height to at least 6.61 mm "
         "(a negative height) or lower the size to at most 454 %."},
        // No height the design takes holds the bands under this frame at
        // this size: the size is named alone.  The bands stand inside the
        // frame's lower line and the inset as well as its upper one.
        {__LINE__,
         {"--type", "KIX", "--data", "1234AB56", "--size", "1000", "--options", "box,Inset=20", "--save",
          "eps"},
         "The bars do not fit the height: at 1000 % they take 105.84 mm, the text line 71.1 mm and the "
         "frame's "
         "lines and the inset 23.72 mm of the 26.26 mm height. No height up to 200 mm holds them at this "
         "size: lower the size to at most 15 %."},
        // Neither the largest height holds the header line, the inset and
        // the text line at this size, nor a smaller size at this height.
        {__LINE__,
         {"--type", "ITF", "--data", "52305483213", "--size", "1000", "--header", "HEAD 7", "--options",
          "Inset=50", "--save", "eps"},
         "The bars have no height: at 1000 % the text takes 70.56 mm, the header line 84.67 mm and the inset "
         "35.28 mm of the 26.26 mm height. Raise the height to at least 199.88 mm and lower the size to at "
         "most 999 % (neither alone holds them)."},
    };
    const fs::path root = fs::temp_directory_path() / ("ludmark-size-messages-" + std::to_string(::getpid()));
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        const fs::path folder = root / std::to_string(r.line);
        fs::create_directories(folder);
        std::vector<std::string> args = {"make", "--reset"};
        args.insert(args.end(), r.args.begin(), r.args.end());
        args.insert(args.end(), {"--folder", folder.string()});
        const CliRun run = runLudmark(folder, args);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, std::string("Alert: ") + r.alert + "\n");
        EXPECT_EQ(run.out, "");
        for (const auto& e : fs::directory_iterator(folder)) {
            const std::string ext = e.path().extension().string();
            EXPECT_TRUE(ext != ".EPS" && ext != ".PDF") << e.path();
        }
    }
    std::error_code ec;
    fs::remove_all(root, ec);
}

}  // namespace
}  // namespace ludmark::test
