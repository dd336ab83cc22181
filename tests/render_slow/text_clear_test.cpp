// The readable text stands clear of every mark in the font it is drawn in:
// each export (EPS and PDF) is parted into its text and its other marks
// (tests/support/text_marks.h), both rendered by Ghostscript, and no pixel
// of the text may stand on a bar, a frame's line, a gauge or a light-margin
// mark; and the symbol, its text moved or set smaller, still reads back with
// zxing-cpp as the data it was made from.
#include <ZXing/BarcodeFormat.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/barcode_image.h"
#include "tests/support/export_folder.h"
#include "tests/support/text_marks.h"

namespace ludmark::test {
namespace {

namespace fs = std::filesystem;

class TextClear : public ExportFolderTest {
   protected:
    TextClear() : ExportFolderTest("ludmark-text-clear-") {}

    // What zxing-cpp reads from the export rendered at 300 dpi with a quiet
    // margin round it; "" when it reads nothing.
    std::string readBack(const fs::path& file) {
        const std::optional<GreyPage> page = renderGrey(file, dir_, 300);
        if (!page) return "";
        GrayImage img;
        img.width = page->width;
        img.height = page->height;
        img.pixels.assign(page->pixels.begin(), page->pixels.end());
        return decode(withMargin(img, 60), ZXing::BarcodeFormat::None).text;
    }
};

struct Row {
    const char* why;
    const char* type;
    const char* data;
    const char* options;
    const char* header;  // "" for none
    const char* size;    // "" for the default
    const char* reads;   // what zxing-cpp reads; "" where it has no reader for the symbology
};

// The cases the issue found, and the fonts and frames that move the text
// most: a font that reaches below its baseline over a box's lower line, a
// font wider than the bar font's cells between guard bars, a text size set
// larger than the room the bars leave under a line above the text, a
// header in the squared set over the bars, a name no font has (drawn in the
// substitute, placed by the substitute's ink).
const Row kRows[] = {
    {"ITF foot under the box's lower bar in Courier", "ITF 14", "1540014128876", "box,Font=Courier", "", "",
     "15400141288763"},
    {"... and in OCR-B", "ITF 14", "1540014128876", "box,Font=OCRB", "", "", "15400141288763"},
    {"... and in Arial", "ITF 14", "1540014128876", "box,Font=Arial", "", "", "15400141288763"},
    {"DUN 16's digits in DejaVu Sans", "DUN 16", "1540014128876", "box,Font=DejaVu Sans", "", "",
     "0015400141288763"},
    // (At 10 points the line finds no room half a point clear of both bars: refused, naming 9.)
    {"a missing font drawn in Helvetica sat on the lower bearer bar", "EAN-UCC 13", "400638133393",
     "FSize=9,parallels,Font=NoSuchFont", "", "88", "4006381333931"},
    {"the digits' tops under the bars in Nimbus Sans", "MS 7A", "9638507", "Font=Nimbus Sans", "", "",
     "96385074"},
    {"OCR-A's wide advances ran the digits under the guard bars", "UPC E 8 Digit", "0425261", "Font=OCRA", "",
     "", "04252614"},
    {"a larger text size under a line above the text", "ITF 14", "1540014128876", "FSize=28,LineAboveHumans",
     "", "", "15400141288763"},
    // A box still stands in the EAN symbols' quiet zone, where no reader
    // finds them (the frames' own item): these two are not read back.
    {"an OCR-B digit beside a guard bar", "EAN 13", "502914177763", "box,Font=OCRB", "", "", ""},
    {"the ISSN header in the squared set over the bars", "ISSN -OCRB", "2914177", "box,Font=Courier", "", "",
     ""},
    {"a text font under a line above the text, with a header", "EAN 13", "502914177763",
     "parallels,LineAboveHumans,Font=DejaVu Sans", "HEAD 7", "", "5029141777638"},
    {"Code 128's line in a font with descenders between bearer bars", "Code 128", "Lud-7 xq+",
     "parallels,Font=Courier", "HEAD 7", "", "Lud-7 xq+"},
    {"UPC-A in OCR-A in a box", "UPC A", "01234567890", "box,Font=OCRA", "", "", "012345678905"},
};

TEST_F(TextClear, NoGlyphPixelStandsOnAMark) {
    for (const Row& row : kRows) {
        for (const char* save : {"eps", "pdf"}) {
            SCOPED_TRACE(std::string(row.why) + ": " + row.type + " " + row.options + " header '" +
                         row.header + "' as " + save);
            std::vector<std::string> args = {"--type",    row.type,    "--data", row.data,
                                             "--options", row.options, "--save", save};
            if (*row.header) args.insert(args.end(), {"--header", row.header});
            if (*row.size) args.insert(args.end(), {"--size", row.size});
            const std::optional<fs::path> file = make(args);
            ASSERT_TRUE(file) << last_.err;
            const std::optional<TextOnMarks> c = textOnMarks(*file, dir_);
            ASSERT_TRUE(c);
            EXPECT_GT(c->text, 500);
            EXPECT_EQ(c->onMarks, 0) << c->onMarks << " of " << c->text << " text pixels on marks";
            if (*row.reads) {
                EXPECT_EQ(readBack(*file), row.reads);
            }
        }
    }
}

}  // namespace
}  // namespace ludmark::test
