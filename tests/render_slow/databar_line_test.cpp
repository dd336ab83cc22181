// The line under DataBar Expanded as exported: the whole element string, in
// rows broken between its elements where it is wider than the bars, in
// every frame and at every size.  Each export (EPS and PDF) is read back by
// zxing-cpp as the data it was made from; its text is parted from its other
// marks (tests/support/text_marks.h) and no pixel of it stands within a
// little under half a point of a bar, a frame's line, a gauge or a cut mark;
// and every mark drawn after the bars, the text's outlines among them, lies
// inside the page the file declares.
#include <ZXing/BarcodeFormat.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/barcode_image.h"
#include "tests/support/export_folder.h"
#include "tests/support/files.h"
#include "tests/support/page_box.h"
#include "tests/support/raster_scan.h"
#include "tests/support/text_marks.h"

namespace ludmark::test {
namespace {

namespace fs = std::filesystem;

class DataBarLine : public ExportFolderTest {
   protected:
    DataBarLine() : ExportFolderTest("ludmark-databar-line-") {}

    // What zxing-cpp reads as DataBar Expanded from the export rendered at
    // about 600 dpi at 100 % (fewer pixels a module at larger sizes) with a
    // quiet margin round it; "" when it reads nothing.
    static std::string readBack(const std::string& doc, double size) {
        std::string errors;
        const int dpi = static_cast<int>(std::clamp(60000.0 / size, 200.0, 1200.0));
        const GrayImage img =
            doc.starts_with("%PDF") ? rasterizePdf(doc, dpi, errors) : rasterizeEps(doc, dpi, errors);
        if (img.width == 0) return "";
        const Decoded d = decode(withMargin(img, 60), ZXing::BarcodeFormat::DataBarExpanded);
        return std::string(d.bytes.begin(), d.bytes.end());
    }
};

// The points of every path drawn after the bars (text outlines, frames,
// gauges, cut marks) that lie outside the declared page, by more than the
// file's own rounding.
long pointsOutsideThePage(const std::string& doc, const Box& page) {
    const std::size_t from = doc.find("%%Barcode: End Data");
    if (from == std::string::npos) return -1;
    long outside = 0;
    std::string rest = doc.substr(from);
    std::replace(rest.begin(), rest.end(), '\n', '\r');
    std::istringstream lines(rest);
    for (std::string line; std::getline(lines, line, '\r');) {
        std::istringstream words(line);
        std::vector<std::string> tokens;
        for (std::string w; words >> w;) tokens.push_back(w);
        if (tokens.size() < 3) continue;
        const std::string& op = tokens.back();
        if (op != "m" && op != "l" && op != "L" && op != "c" && op != "C") continue;
        for (std::size_t i = 0; i + 2 < tokens.size(); i += 2) {
            const double x = std::strtod(tokens[i].c_str(), nullptr);
            const double y = std::strtod(tokens[i + 1].c_str(), nullptr);
            if (x < page.llx - 1e-3 || x > page.urx + 1e-3 || y < page.lly - 1e-3 || y > page.ury + 1e-3)
                ++outside;
        }
    }
    return outside;
}

// Element strings short, long, just past one line, very long and with a
// composite part, by frames and sizes (a size set by hand among them): the
// symbol reads as its data, the text keeps clear of every mark and inside
// the page.
TEST_F(DataBarLine, EveryRowStandsClearInsideThePageAndTheSymbolReads) {
    struct Data {
        const char* data;
        const char* reads;  // the linear part as zxing-cpp gives it
    };
    const Data datas[] = {
        {"(21)A1B2C3", "(21)A1B2C3"},
        {"(01)09501101020917(10)AB12(21)XYZ", "(01)09501101020917(10)AB12(21)XYZ"},
        {"(01)98898765432106(3202)012345(15)991231", "(01)98898765432106(3202)012345(15)991231"},
        {"(01)09501101020917(17)201231(10)ABCDEFGHIJKLMNOPQRST",
         "(01)09501101020917(17)201231(10)ABCDEFGHIJKLMNOPQRST"},
        {"(01)09501101020917(10)AB12|(21)XYZ1234", "(01)09501101020917(10)AB12"},
    };
    struct Layout {
        const char* options;
        const char* size;
        const char* height;  // mm: the rows of a long line take the room of the size's text
    };
    const Layout layouts[] = {
        {"LightInd", "100", "30"},
        {"box", "31.8", "25"},
        {"parallels,LineAboveHumans", "100", "30"},
        {"box,HGauges,CutMarks", "250", "75"},
        {"EndBars,Line=4", "63.7", "25"},
        {"thinBox,FSize=9", "100", "30"},
        {"box,LineAboveHumans,Font=Courier", "150", "45"},
    };
    for (const Data& d : datas) {
        for (const Layout& l : layouts) {
            for (const char* save : {"eps", "pdf"}) {
                SCOPED_TRACE(std::string(d.data) + " " + l.options + " " + l.size + "% " + save);
                const std::optional<fs::path> file =
                    make({"--type", "DataBar Expanded", "--data", d.data, "--options", l.options, "--size",
                          l.size, "--height", l.height, "--save", save});
                ASSERT_TRUE(file) << last_.err;
                const std::string doc = slurpFile(*file);
                const std::optional<Box> page = declaredBox(doc, doc.starts_with("%PDF"));
                ASSERT_TRUE(page);
                EXPECT_EQ(pointsOutsideThePage(doc, *page), 0);
                const std::optional<long> near = textPixelsNearMarks(*file, dir_, 0.45);
                ASSERT_TRUE(near);
                EXPECT_EQ(*near, 0) << *near << " text pixels within 0.45 points of a mark";
                const std::string read = readBack(doc, std::stod(l.size));
                EXPECT_EQ(read.substr(0, std::string(d.reads).size()), d.reads);
            }
        }
    }
}

}  // namespace
}  // namespace ludmark::test
