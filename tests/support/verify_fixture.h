// Shared pieces of the verifier tests: exports made through the make event
// and the export road, the bar rectangles of an exported EPS file read by a
// small reader of our own, a path-list writer, and the report's table read
// back cell by cell.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/design_fixture.h"
#include "tests/support/files.h"  // slurpFile

namespace ludmark::test {

// An export kind: the make event's save word, or (word empty) the kind set
// directly before a second export from the same label item.
struct Dialect {
    const char* name;
    const char* saveWord;  // "" : tool/ill/purePost below
    std::int32_t tool, ill, purePost;
};

// Every vector kind the program writes.
const std::vector<Dialect>& vectorDialects();

// Makes one code through the make event ('type', 'pnam', 'bSav', 'bTat') and
// returns the file written ("" when none).  With a dialect of its own kind, or
// a tweak, the code is exported again from the same label item after the
// tweak has changed the design (the item is stored anew first).
std::string exportCode(const std::filesystem::path& folder, std::string_view type, std::string_view data,
                       const Dialect& dialect, const std::function<void()>& tweak = {});

// The report of the last run ("" when there is none).
std::string readVerifierLog();

// One bar rectangle as drawn: "x0 y0 m", "x1 y0 L", "x1 y1 L", "x0 y1 L", "x0 y0 L", "f".
struct BarRect {
    double x0, y0, x1, y1;
};
// The rectangles between "%%Barcode: Barcode" and "%%Barcode: End Data".
std::vector<BarRect> barRects(std::string_view eps);
// The document with its bar section replaced by these rectangles (each line
// ended by CR, numbers with fifteen decimals).
std::string withBarRects(std::string_view eps, const std::vector<BarRect>& rects);

// A path list ("Tidewell Barcode Verification Data") of the rectangles, one
// path each, numbered from 0, with five corner points of six decimals; the
// count on line 2 includes morePaths.
struct PathListOptions {
    std::string pointsLine =
        "points:5 filled not stroked: 0.000000 0.000000 0.000000 1.000000 opacity:1.000000";
    std::int64_t at = -1;                // the path that gets atPointsLine / afterPoints
    std::string atPointsLine;            // (empty: pointsLine)
    std::string afterPoints;             // CR-ended lines after the points of path `at`
    std::vector<std::string> morePaths;  // whole paths after the bars (header, points line, points)
    std::string trailer;                 // lines after everything
    bool quarterTurn = false;            // every point (x, y) drawn as (-y, x)
};
std::string pathList(const std::vector<BarRect>& rects, const PathListOptions& options = {});

// The cells of the report's table that follows `title` ("Actual Measurements"
// or "Bar/Space Deviances"), by element number from 1; pads and headers skipped.
std::map<int, std::string> tableCells(std::string_view report, std::string_view title);

// Lines of a CR-ended report (the last piece without CR counts too).
std::vector<std::string> reportLines(std::string_view report);

// Element lists for the classifier and decoders, in width units (hundredths
// of a micrometre), bar first.
// From signed module runs (outer light runs dropped), `unit` units a module.
std::vector<std::int64_t> widthsOfRuns(const std::vector<int>& runs, std::int64_t unit = 33000);
// From narrow/wide classes ("nwnn..."): narrow `unit`, wide `unit` x ratio, rounded.
std::vector<std::int64_t> widthsOfClasses(std::string_view classes, double ratio, std::int64_t unit = 25400);
// Puts the elements into the verifier state as a reader leaves them (entry 0
// the position, two zero entries after the last) after a fresh run reset.
void loadElements(const std::vector<std::int64_t>& widths, std::int64_t position = 100000);
// Runs body with the report open (truncated) and returns what it wrote.
std::string reportOf(const std::function<void()>& body);

// A micrometre in points, as the writer's coordinates run.
inline constexpr double kPointsPerMicron = 1.0 / 352.777777;

}  // namespace ludmark::test
