// What a height or size refusal names, taken, builds: a linear, postal or
// DataBar design refused for its bars names the least height (and, where one
// holds, the largest size) that gives them their room, and each of those,
// typed with nothing else changed, is written, with every bar at least as
// tall as the narrowest bar is wide (shorter bars no reader crosses).  And
// the coupon's header, drawn in its own text size, stands clear of its bars
// at every size.  Through the command line, as a user types it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "render/ink_tracker.h"
#include "tests/support/export_folder.h"
#include "tests/support/files.h"
#include "tests/support/limits_named.h"
#include "tests/support/page_box.h"
#include "tests/support/text_marks.h"

namespace ludmark::test {
namespace {

namespace fs = std::filesystem;

// A rectangle written between the "%%Barcode: Barcode" and "%%Barcode: End
// Data" comments (a bar, a band, a row's bar or a module), points.
struct Rect {
    double left = 1e300, right = -1e300, bottom = 1e300, top = -1e300;
    double width() const { return right - left; }
    double height() const { return top - bottom; }
};

// The bar rectangles of an EPS file: each path of corners whose heights
// are written with fifteen decimals (a postal band's left and right with
// four), from its move on.
std::vector<Rect> barRects(const std::string& doc) {
    static const std::regex corner(R"(^(-?\d+\.\d+) (-?\d+\.\d{15}) +(\S+)$)");
    std::vector<Rect> rects;
    bool inBars = false;
    for (const std::string& raw : linesOf(doc)) {
        const std::string line = trimmed(raw);
        if (line == "%%Barcode: Barcode") inBars = true;
        if (line == "%%Barcode: End Data") inBars = false;
        std::smatch m;
        if (!inBars || !std::regex_match(line, m, corner)) continue;
        if (m[3] == "m" || rects.empty()) rects.emplace_back();
        Rect& r = rects.back();
        const double x = std::stod(m[1]), y = std::stod(m[2]);
        r.left = std::min(r.left, x);
        r.right = std::max(r.right, x);
        r.bottom = std::min(r.bottom, y);
        r.top = std::max(r.top, y);
    }
    return rects;
}

// The lowest bar and the narrowest, points.
struct BarFloor {
    double lowest = 1e300, narrowest = 1e300;
};
BarFloor barFloor(const std::string& doc) {
    BarFloor f;
    for (const Rect& r : barRects(doc)) {
        if (r.width() <= 0.0 || r.height() <= 0.0) continue;
        f.lowest = std::min(f.lowest, r.height());
        f.narrowest = std::min(f.narrowest, r.width());
    }
    return f;
}

// Each way out a refusal names, as the arguments that take it: the height
// (typed whole, or negative for the bars' own) or the size, or both where
// neither holds alone.
std::vector<std::vector<std::string>> limitsNamed(const std::string& alert) {
    std::vector<std::vector<std::string>> taken;
    for (const NamedWay& way : waysNamed(alert)) {
        std::vector<std::string> args;
        for (const NamedLimit& limit : way.limits) {
            if (limit.what == Limited::kHeight && limit.atLeast)
                args.insert(args.end(), {"--height", limit.value});
            else if (limit.what == Limited::kBarsHeight && limit.atLeast)
                args.insert(args.end(), {"--height", "-" + limit.value});
            else if (limit.what == Limited::kSize && !limit.atLeast)
                args.insert(args.end(), {"--size", limit.value});
            else
                args.clear();
            if (args.empty()) break;  // a way of another kind: not this test's
        }
        if (!args.empty()) taken.push_back(args);
    }
    return taken;
}

// args with each flag's value replaced, or the flag and value added.
std::vector<std::string> withArg(std::vector<std::string> args, const std::vector<std::string>& limit) {
    for (std::size_t i = 0; i + 1 < limit.size(); i += 2) {
        const auto at = std::find(args.begin(), args.end(), limit[i]);
        if (at != args.end())
            *(at + 1) = limit[i + 1];
        else
            args.insert(args.end(), {limit[i], limit[i + 1]});
    }
    return args;
}

class HeightLimits : public ExportFolderTest {
   protected:
    HeightLimits() : ExportFolderTest("ludmark-height-limits-") {}

    // An export that was written: every bar at least as tall as the
    // narrowest bar is wide.
    void expectBarsStandTheFloor(const fs::path& file) {
        const BarFloor f = barFloor(slurpFile(file));
        ASSERT_LT(f.narrowest, 1e300) << "no bar in " << file;
        EXPECT_GE(f.lowest, f.narrowest - 1e-6)
            << "a bar " << f.lowest << " points tall, the narrowest " << f.narrowest << " points wide";
    }

    // The export of args, or its refusal's every limit taken in turn: each
    // written, standing the floor.  Answers the refusal ("" when written).
    std::string expectWrittenOrALimitThatBuilds(const std::vector<std::string>& args) {
        if (const std::optional<fs::path> file = make(args)) {
            expectBarsStandTheFloor(*file);
            return "";
        }
        EXPECT_EQ(last_.status, 1);
        const std::string alert = last_.err;
        EXPECT_TRUE(alert.starts_with("Alert: ") && alert.find('\n') + 1 == alert.size()) << alert;
        const std::vector<std::vector<std::string>> limits = limitsNamed(alert);
        EXPECT_FALSE(limits.empty()) << "names no limit: " << alert;
        for (const std::vector<std::string>& limit : limits) {
            std::string taking;
            for (const std::string& word : limit) taking += word + " ";
            SCOPED_TRACE(taking + "after " + alert);
            const std::optional<fs::path> file = make(withArg(args, limit));
            EXPECT_TRUE(file) << "refused again: " << last_.err;
            if (file) expectBarsStandTheFloor(*file);
        }
        return alert;
    }
};

TEST_F(HeightLimits, EachRefusalNamesALimitThatBuilds) {
    struct Row {
        int line;
        std::vector<std::string> args;
        const char* names;     // a part of the message, "" for any
        const char* notNamed;  // what the message must not say, "" for nothing
        bool refused;          // refused as the design stands
    };
    const Row rows[] = {
        // Bars 0.03 mm tall under the room of a text line that is not
        // drawn: no reader crosses them.
        {__LINE__,
         {"--type", "CIP7", "--data", "858900", "--size", "850", "--height", "60", "--options",
          "noHumans,noMargins"},
         "The bars are too short to read",
         "the text takes",
         true},
        {__LINE__,
         {"--type", "CIP7", "--data", "858900", "--size", "853", "--height", "60", "--options",
          "noHumans,noMargins"},
         "The bars are too short to read",
         "the text takes",
         true},
        {__LINE__,
         {"--type", "CIP7", "--data", "858900", "--size", "855", "--height", "60", "--options",
          "noHumans,noMargins"},
         "The bars have no height",
         "the text takes",
         true},
        // No text is drawn: the room kept for it is named so, not as text.
        {__LINE__,
         {"--type", "ITF", "--data", "52305483213", "--size", "649", "--options", "noHumans"},
         "the text line's room",
         "the text takes",
         true},
        // The box's lines take their part of the height, and are named.
        {__LINE__,
         {"--type", "Royal Mail", "--data", "BN6HOWN", "--options", "box"},
         "the frame's lines 9.61 mm",
         "",
         true},
        // Postal bands at the extreme sizes, with a header and a frame.
        {__LINE__, {"--type", "Royal Mail", "--data", "BN6HOWN", "--size", "1000"}, "", "", true},
        {__LINE__, {"--type", "KIX", "--data", "1234AB56", "--size", "1000"}, "", "", true},
        {__LINE__, {"--type", "ZIP 4+", "--data", "123456789", "--size", "1000"}, "", "", true},
        {__LINE__,
         {"--type", "ZIP 4+", "--data", "123456789", "--size", "1000", "--header", "HEAD 7"},
         "the header line",
         "",
         true},
        {__LINE__,
         {"--type", "KIX", "--data", "1234AB56", "--size", "1000", "--options", "box,Inset=20"},
         "the frame's lines and the inset",
         "",
         true},
        {__LINE__, {"--type", "Royal Mail", "--data", "BN6HOWN", "--size", "10"}, "", "", false},
        {__LINE__,
         {"--type", "KIX", "--data", "1234AB56", "--size", "10", "--options", "box"},
         "",
         "",
         false},
        // Linear types at the smallest and largest sizes.
        {__LINE__,
         {"--type", "EAN 13", "--data", "501234567890", "--size", "10", "--options", "Inset=50"},
         "the inset 35.28 mm",
         "",
         true},
        {__LINE__,
         {"--type", "Code 128", "--data", "Ab-1234xyz", "--size", "1000", "--header", "HEAD 7"},
         "the header line",
         "",
         true},
        {__LINE__, {"--type", "Codabar", "--data", "1234567890", "--size", "1000"}, "", "", true},
        {__LINE__,
         {"--type", "Laetus", "--data", "1234", "--size", "1000", "--options", "box"},
         "",
         "",
         true},
        // A header's ink, reaching lower than its line's room, lowers the
        // bars under it: the height named holds them too.
        {__LINE__,
         {"--type", "EAN-UCC 13", "--data", "501234567890", "--size", "30", "--header", "HEAD 7", "--options",
          "Inset=50"},
         "the header line",
         "",
         true},
        // Bars that take the whole height, shorter than they are wide.
        {__LINE__,
         {"--type", "Small EAN", "--data", "1234567", "--size", "1000", "--height", "2.5"},
         "they are 2.5 mm tall",
         "",
         true},
        // Bars alone: the height named is the bars' own.
        {__LINE__,
         {"--type", "Code 128", "--data", "Ab-1234xyz", "--size", "1000", "--height", "-3"},
         "bars' own height",
         "",
         true},
        // A header line, the inset and the text line the largest height
        // cannot hold at this size, nor a smaller size at this height: both
        // are named, to be taken together.
        {__LINE__,
         {"--type", "ITF", "--data", "52305483213", "--size", "1000", "--header", "HEAD 7", "--options",
          "Inset=50"},
         "(neither alone holds them)",
         "",
         true},
        // A header line with a line above the text and its frame.
        {__LINE__,
         {"--type", "EAN 13", "--data", "501234567890|12", "--size", "1000", "--header", "HEAD 7",
          "--options", "parallels,LineAboveHumans"},
         "",
         "",
         true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        std::vector<std::string> args = r.args;
        args.insert(args.end(), {"--save", "eps"});
        const std::string alert = expectWrittenOrALimitThatBuilds(args);
        EXPECT_EQ(!alert.empty(), r.refused) << alert;
        if (alert.empty()) continue;
        EXPECT_NE(alert.find(r.names), std::string::npos) << alert;
        if (*r.notNamed) {
            EXPECT_EQ(alert.find(r.notNamed), std::string::npos) << alert;
        }
    }
}

// The coupon's header is drawn in its own 10-point size over bars that
// grow with the size: at every size its ink stands half a point clear of
// the bars' top and on the page, and no pixel of it on a bar.  (A size
// whose rows need more than the start height takes the height its refusal
// names.)
TEST_F(HeightLimits, CouponHeaderStandsClearOfItsBarsAtEverySize) {
    const std::string data = "8110106141416543213500110000310123196000";
    for (const char* size : {"10", "25", "40", "52", "58", "73", "100", "150", "300", "600", "1000"}) {
        SCOPED_TRACE(std::string("--size ") + size);
        std::vector<std::string> args = {
            "--type", "GS1 Databar Coupon Code", "--data", data, "--size", size, "--save", "eps"};
        std::optional<fs::path> file = make(args);
        if (!file) {
            const std::vector<std::vector<std::string>> limits = limitsNamed(last_.err);
            ASSERT_FALSE(limits.empty()) << last_.err;
            ASSERT_EQ(limits[0][0], "--height") << last_.err;
            file = make(withArg(args, limits[0]));
            ASSERT_TRUE(file) << last_.err;
        }
        const std::string doc = slurpFile(*file);
        const TextAndMarks parted = splitTextAndMarks(doc);
        const ItemInk header = vectorPathInk(parted.text.substr(parted.text.rfind("%%EndSetup")));
        ASSERT_TRUE(header.any);
        double barsTop = -1e300;
        for (const Rect& bar : barRects(doc)) barsTop = std::max(barsTop, bar.top);
        EXPECT_GE(header.minY, barsTop + 0.5 - 1e-6)
            << "the header's ink reaches " << header.minY << ", the bars stand up to " << barsTop;
        const std::optional<Box> page = declaredBox(doc, false);
        ASSERT_TRUE(page);
        EXPECT_LE(header.maxY, page->ury + 1e-3);
        EXPECT_GE(header.minX, page->llx - 1e-3);
        EXPECT_LE(header.maxX, page->urx + 1e-3);
        const std::optional<TextOnMarks> rendered = textOnMarks(*file, dir_);
        ASSERT_TRUE(rendered);
        EXPECT_GT(rendered->text, 100);
        EXPECT_EQ(rendered->onMarks, 0)
            << rendered->onMarks << " of " << rendered->text << " header pixels on bars";
    }
}

}  // namespace
}  // namespace ludmark::test
