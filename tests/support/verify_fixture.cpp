/*
 * Makes exported barcode files for the verifier tests, takes their bar rectangles apart and writes
 * them back in other forms, and reads the verifier's reports. A test typically exports a code,
 * reads its bars, alters them, and hands the verifier either the rebuilt document or a path list.
 * Element lists can also go straight into the verifier state, with no file in between. The work
 * runs on the program's shared state (ds, rs, vs and the current symbol), so each export and each
 * element load begins with a reset.
 */
#include "tests/support/verify_fixture.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/make_handler.h"
#include "dispatch/dispatcher.h"
#include "production/make_event.h"
#include "render/export.h"
#include "render/render_state.h"
#include "shell/text_buffer.h"
#include "symbology/core/catalogue.h"
#include "symbology/core/design_state.h"
#include "symbology/core/label_store.h"
#include "tests/support/test_symbol.h"
#include "verify/verifier_log.h"
#include "verify/verifier_state.h"

namespace ludmark::test {

namespace fs = std::filesystem;

// The columns after the name are save word, tool, ill and purePost. A row with an empty save word
// can't be asked for through the make event, so exportCode sets its three numbers by hand.
const std::vector<Dialect>& vectorDialects() {
    static const std::vector<Dialect> kinds = {
        {"Illustrator 1.1", "eps1.1", 2, 1, 0}, {"Illustrator 88", "eps88", 2, 88, 0},
        {"Illustrator 3", "eps3", 2, 93, 0},    {"Illustrator 5", "eps5", 2, 95, 0},
        {"EPS for PC", "eps5PC", 3, 95, 0},     {"ILYT", "", 2, 25, 0},
        {"Type 3 font", "", 2, 2, 0},           {"plain PostScript", "ps", 2, 95, 1},
        {"PJL PostScript", "pjl", 2, 95, 2},    {"PDF 1.3", "", 2, 1115, 0},
        {"PDF (make kind)", "pdf", 8, 95, 0},
    };
    return kinds;
}

std::string exportCode(const fs::path& folder, std::string_view type, std::string_view data,
                       const Dialect& dialect, const std::function<void()>& tweak) {
    resetDesignStateToStartValues();
    ResetBarcodeDefaults();
    GetCodeText();
    // Only an untouched design in a kind with a save word is finished by the make event alone.
    // Otherwise the first export is a mere stepping stone: it is written as eps5 into the
    // subfolder "made", apart from the second export, which goes to the folder itself.
    const bool direct = dialect.saveWord[0] != 0 && !tweak;
    const fs::path made = direct ? folder : folder / "made";
    fs::create_directories(made);
    RunReport report;
    handleMakeEvent(MakeEvent{{{{"type", std::string(type)},
                                {"pnam", std::string(data)},
                                {"bSav", direct ? dialect.saveWord : "eps5"},
                                {"bTat", made.string()}}}},
                    &report);
    // Exactly one file must have been written; none or several give the empty string.
    if (report.written.size() != 1) return {};
    if (direct) return report.written[0];

    // The same label item exported again, after the tweak, in the kind asked
    // for.  As Generate does, the code is built first (the header measures
    // that build), then the texts come back from the item.
    getItemData(0);
    GetCodeActualText();
    if (tweak) tweak();
    // The tweaked design is stored before the build because getItemData(0) below loads item 0
    // again, and a tweak held only in the design state would not be in that item.
    setItemData(0, 4);
    ds.BW = 0;
    LUDmark();
    getItemData(0);
    // The kind is set after the last getItemData(0), so that loading the item can't replace it. A
    // tweaked export in a kind with a save word takes the first branch.
    if (dialect.saveWord[0] != 0) {
        parseFileType(dialect.saveWord);
    } else {
        ds.tool = dialect.tool;
        ds.ill = dialect.ill;
        ds.purePost = dialect.purePost;
    }
    ds.outToFile = 1;
    ds.fileDia = 3;
    copyText(ds.globFolS, folder.string());
    ds.showDia = 1;
    ds.appID = 1;
    rs.sameFile = 0;
    outer2(gSymbol);
    return lastExportedPath();
}

std::string readVerifierLog() {
    return slurpFile(verifierLogPath());
}

// Only CR separates lines, and empty lines are kept, since tableCells needs them to find a table's
// end. "a\r\rb" gives "a", "" and "b"; "a\r" gives just "a".
std::vector<std::string> reportLines(std::string_view report) {
    std::vector<std::string> lines;
    std::string cur;
    for (char c : report) {
        if (c == '\r') {
            lines.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) lines.push_back(cur);
    return lines;
}

namespace {

// `which` counts from 0: in "10.5 20 m", 1 gives 20. The classic locale keeps the decimal point a
// point whatever the global locale is.
double firstNumber(const std::string& line, int which) {
    std::istringstream in(line);
    in.imbue(std::locale::classic());
    double v = 0;
    for (int k = 0; k <= which; ++k) in >> v;
    return v;
}

std::string point(double x, double y) {
    return formatFixed(x, 15) + " " + formatFixed(y, 15);
}

}  // namespace

// Each rectangle takes six lines: x0 and y0 come from the first, x1 from the second, y1 from the
// third, and the other three are stepped over unread. Reading stops at the first group that is
// incomplete or doesn't start with a line ending in "m". Without the marker line the result is
// empty.
std::vector<BarRect> barRects(std::string_view eps) {
    const auto lines = reportLines(eps);
    std::vector<BarRect> rects;
    std::size_t i = 0;
    while (i < lines.size() && lines[i] != "%%Barcode: Barcode") ++i;
    for (++i; i + 5 < lines.size() && lines[i].ends_with("m"); i += 6)
        rects.push_back({firstNumber(lines[i], 0), firstNumber(lines[i], 1), firstNumber(lines[i + 1], 0),
                         firstNumber(lines[i + 2], 1)});
    return rects;
}

// The document must contain both marker lines. The cut runs from just after the first marker's CR
// to the start of the second, so both markers survive and the result can be read by barRects
// again.
std::string withBarRects(std::string_view eps, const std::vector<BarRect>& rects) {
    const std::string doc(eps);
    const std::size_t begin =
        doc.find("%%Barcode: Barcode\r") + std::string_view("%%Barcode: Barcode\r").size();
    const std::size_t end = doc.find("%%Barcode: End Data\r", begin);
    std::string bars;
    for (const BarRect& r : rects) {
        bars += point(r.x0, r.y0) + " m\r" + point(r.x1, r.y0) + " L\r" + point(r.x1, r.y1) + " L\r" +
                point(r.x0, r.y1) + " L\r" + point(r.x0, r.y0) + " L\rf\r";
    }
    return doc.substr(0, begin) + bars + doc.substr(end);
}

// The entries of morePaths are appended as they stand, so the caller must number them onwards from
// rects.size(). With `at` left at -1 no rectangle gets the special lines.
std::string pathList(const std::vector<BarRect>& rects, const PathListOptions& options) {
    const auto count = static_cast<long long>(rects.size() + options.morePaths.size());
    std::string out = "Tidewell Barcode Verification Data\rPaths:" + formatInt(count) + "\r";
    auto put = [&](double x, double y) {
        // The turned x is held aside because y must take the old x before x is overwritten: (3, 2)
        // becomes (-2, 3).
        if (options.quarterTurn) {
            const double turnedX = -y;
            y = x;
            x = turnedX;
        }
        out += formatFixed(x, 6) + " " + formatFixed(y, 6) + "\r";
    };
    for (std::size_t k = 0; k < rects.size(); ++k) {
        const BarRect& r = rects[k];
        const bool here = static_cast<std::int64_t>(k) == options.at;
        out += formatInt(static_cast<long long>(k)) + "\r";
        out += (here && !options.atPointsLine.empty() ? options.atPointsLine : options.pointsLine) + "\r";
        put(r.x0, r.y0);
        put(r.x1, r.y0);
        put(r.x1, r.y1);
        put(r.x0, r.y1);
        put(r.x0, r.y0);
        if (here) out += options.afterPoints;
    }
    for (const std::string& path : options.morePaths) out += path;
    return out + options.trailer;
}

// The title is matched as the start of a line, and an empty line ends the table. Numbering runs on
// from row to row, and blank cells take no number: two rows of 18 characters give cells 1 to 4, or
// 1 to 3 if one of them is blank.
std::map<int, std::string> tableCells(std::string_view report, std::string_view title) {
    std::map<int, std::string> cells;
    const auto lines = reportLines(report);
    std::size_t i = 0;
    while (i < lines.size() && !lines[i].starts_with(title)) ++i;
    if (i == lines.size()) return cells;
    ++i;
    // The column header is optional; left in, it would be cut into cells and shift every element
    // number.
    if (i < lines.size() && (lines[i].starts_with("    S ") || lines[i].starts_with("    B "))) ++i;
    int element = 0;
    for (; i < lines.size() && !lines[i].empty(); ++i) {
        for (std::size_t at = 0; at < lines[i].size(); at += 9) {
            const std::string cell = lines[i].substr(at, 9);
            if (cell.find_first_not_of(' ') == std::string::npos) continue;
            cells[++element] = cell;
        }
    }
    return cells;
}

// Runs of -10, 2, -1, 3, -10 at 33000 give 66000, 33000, 99000. If all runs are light, the list is
// empty.
std::vector<std::int64_t> widthsOfRuns(const std::vector<int>& runs, std::int64_t unit) {
    std::size_t first = 0, last = runs.size();
    while (first < last && runs[first] < 0) ++first;
    while (last > first && runs[last - 1] < 0) --last;
    std::vector<std::int64_t> widths;
    for (std::size_t i = first; i < last; ++i) widths.push_back(std::abs(runs[i]) * unit);
    return widths;
}

// Any character but 'w' counts as narrow. "nw" at ratio 2.5 and unit 25400 gives 25400 and 63500.
std::vector<std::int64_t> widthsOfClasses(std::string_view classes, double ratio, std::int64_t unit) {
    std::vector<std::int64_t> widths;
    for (char c : classes)
        widths.push_back(c == 'w' ? std::llround(static_cast<double>(unit) * ratio) : unit);
    return widths;
}

// With three widths, entries 1 to 3 hold them, 4 and 5 are zero, and current is 4, the first entry
// after the last element.
void loadElements(const std::vector<std::int64_t>& widths, std::int64_t position) {
    resetVerifierRun();
    vs.barWidths[0] = position;
    std::int64_t i = 1;
    for (std::int64_t w : widths) vs.barWidths[i++] = w;
    vs.barWidths[i] = vs.barWidths[i + 1] = 0;
    vs.current = static_cast<std::int16_t>(i);
}

// The log is closed before it is read back, so that everything written is in the file. A failed
// opening is recorded as a test failure, but body still runs.
std::string reportOf(const std::function<void()>& body) {
    EXPECT_TRUE(openVerifierLog());
    body();
    closeVerifierLog();
    return readVerifierLog();
}

}  // namespace ludmark::test
