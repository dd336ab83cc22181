/*
 * Reads an export's PostScript or PDF drawing operators line by line into paths, decides which
 * paths are text and which are marks, and compares the two. The pixel checks write copies of the
 * document with some paints blanked, render them with Ghostscript and compare the pages pixel by
 * pixel. barsClearance renders nothing and works from the coordinates alone. What ties the steps
 * together is the line index: a path remembers the lines that paint it, and a copy keeps the lines
 * and their lengths, so an index taken in one holds in the other.
 */
#include "tests/support/text_marks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <set>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/document_lines.h"
#include "tests/support/files.h"

namespace ludmark::test {
namespace {

namespace fs = std::filesystem;

struct Point {
    double x = 0.0, y = 0.0;
};
using Subpath = std::vector<Point>;
struct PathBox {
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
};

// Splitting on whitespace drops the line ending too, so "f\r\n" gives the one token "f" and a
// blank line gives none.
std::vector<std::string> tokensOf(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string t; in >> t;) out.push_back(t);
    return out;
}

const std::set<std::string> kPaints = {"f", "F", "s", "S", "b", "B", "f*", "b*", "B*"};
// The paints in kPaints that draw a line along the path; the rest only fill.
const std::set<std::string> kStrokes = {"s", "S", "b", "B", "b*", "B*"};
const std::set<std::string> kPathOps = {"m", "l", "L", "c", "C", "v", "V", "y", "Y", "h", "H"};
const std::set<std::string> kColourOps = {"k", "K", "x", "X", "g", "G", "rg", "RG"};

// The light-margin marks' corners in glyph units ("<", ">" and their other
// forms), and the H gauge's levels: marks drawn as outlines.
constexpr std::array<std::array<Point, 6>, 4> kIndicators = {{
    {{{811, 1239}, {3735, 3361}, {818, 5477}, {821, 6132}, {4623, 3396}, {825, 591}}},
    {{{2271, 6090}, {2271, 5349}, {4197, 3344}, {2271, 1332}, {2271, 591}, {4908, 3344}}},
    {{{3807, 591}, {9, 3396}, {3811, 6132}, {3825, 5458}, {964, 3377}, {3802, 1306}}},
    {{{2662, 6121}, {0, 3360}, {2662, 591}, {2662, 1329}, {717, 3360}, {2662, 5383}}},
}};
// Heights as shares of the gauge's whole height, lowest first: 0, about 0.411, about 0.552 and 1.
constexpr std::array<double, 4> kGaugeLevels = {0.0, 2910.0 / 7077.0, 3910.0 / 7077.0, 1.0};

// Scales the first n points so that the box round them becomes the unit square, x and y each by
// its own factor. Position, size and stretch then no longer matter, while the order of the points
// still does. In the first indicator x runs from 811 to 4623, so 3735 becomes 2924 / 3812, about
// 0.767.
template <class Points>
std::optional<std::vector<Point>> normalised(const Points& points, std::size_t n) {
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (std::size_t i = 0; i < n; ++i) {
        x0 = std::min(x0, points[i].x);
        x1 = std::max(x1, points[i].x);
        y0 = std::min(y0, points[i].y);
        y1 = std::max(y1, points[i].y);
    }
    // A box without width or height would divide by zero below. With n at 0 the start values are
    // still crossed over, so that ends here too.
    if (!(x1 > x0) || !(y1 > y0)) return std::nullopt;
    std::vector<Point> out;
    for (std::size_t i = 0; i < n; ++i)
        out.push_back({(points[i].x - x0) / (x1 - x0), (points[i].y - y0) / (y1 - y0)});
    return out;
}

// Compares the outline corner by corner with each known shape, so it must start at the same corner
// and run the same way round. Each corner may be off by less than 0.02 of the shape's width or
// height.
bool isIndicator(const std::vector<Subpath>& paths) {
    // Seven ends are the six corners and one more point, which is not compared.
    if (paths.size() != 1 || paths[0].size() != 7) return false;
    const auto got = normalised(paths[0], 6);
    if (!got) return false;
    for (const auto& shape : kIndicators) {
        const auto want = normalised(shape, 6);
        bool same = want.has_value();
        for (std::size_t i = 0; same && i < 6; ++i)
            same = std::abs((*got)[i].x - (*want)[i].x) < 0.02 && std::abs((*got)[i].y - (*want)[i].y) < 0.02;
        if (same) return true;
    }
    return false;
}

// Knows a gauge by its heights alone: one outline of 13 points, every step upright or level, on
// exactly four levels in the right proportion. With the lowest at 100 and the highest at 200, the
// two between must lie near 141.1 and 155.2. The x values only have to keep the steps straight.
bool isGauge(const std::vector<Subpath>& paths) {
    if (paths.size() != 1 || paths[0].size() != 13) return false;
    const Subpath& p = paths[0];
    // Exact comparison is enough here, as equal numbers in the document parse to equal doubles.
    // The set also sorts the levels, which pairs them with kGaugeLevels in the loop below.
    std::set<double> ys;
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (i > 0 && p[i].x != p[i - 1].x && p[i].y != p[i - 1].y) return false;  // not upright or level
        ys.insert(p[i].y);
    }
    // Four different levels also mean that hi is above lo, so the division below is sound.
    if (ys.size() != 4) return false;
    const double lo = *ys.begin(), hi = *ys.rbegin();
    std::size_t k = 0;
    for (const double y : ys)
        if (std::abs((y - lo) / (hi - lo) - kGaugeLevels[k++]) >= 0.003) return false;
    return true;
}

// A path and its paint, or a compound path whole, as the document writes it.
struct PathRead {
    // Indexes into the lines given to pathsRead, from 0.
    std::vector<std::size_t> paints;  // the lines that paint it (none: a compound path never painted)
    // Each subpath's points: the end of each of its segments, and every
    // point its segments name (control points too).
    std::vector<Subpath> ends, points;
    std::size_t decimals = 0;  // the most decimals of a number in it
    bool stroked = false;
    double width = 0.0;  // the line width set when it was last painted (0: none set)
    bool afterWidth =
        false;  // a line width was set (not with the miter limit), and no colour followed a paint since
};

// The document's paths, in order: each closed by its paint, or a compound
// path's by its end; one the document leaves open is read where it was
// painted.
std::vector<PathRead> pathsRead(const std::vector<std::string>& lines) {
    // One pass over the lines. cur gathers the path being built, while the line width and the two
    // flags after it belong to the document and carry over from path to path.
    std::vector<PathRead> paths;
    PathRead cur;
    // How many "*u" groups are open. While it is above 0 a paint does not end the path, so all the
    // subpaths and paints of a group land in one PathRead.
    int compound = 0;
    double width = 0.0;
    bool afterWidth = false;
    bool paintedSinceWidth = false;
    // Takes the flag as it stands at the end of the path, then starts a fresh one.
    auto close = [&] {
        cur.afterWidth = afterWidth;
        paths.push_back(std::move(cur));
        cur = PathRead{};
    };
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const std::vector<std::string> tokens = tokensOf(lines[k]);
        if (tokens.empty() || tokens[0][0] == '%') continue;
        // Operators follow their operands, so the last token tells what the line does.
        const std::string& op = tokens.back();
        if (tokens.size() == 1 && op == "*u") {
            ++compound;
            continue;
        }
        if (tokens.size() == 1 && op == "*U") {
            // Held at 0, so an unmatched "*U" cannot make later paths look nested. A group with
            // nothing in it still adds an entry without paints or points, which both callers pass
            // over.
            compound = std::max(0, compound - 1);
            if (compound == 0) close();
            continue;
        }
        if (kPathOps.count(op)) {
            // Each move starts a subpath: a letter with a hole, such as "O", has two.
            if (op == "m") {
                cur.ends.emplace_back();
                cur.points.emplace_back();
            }
            // Counts the digits after the point, leaving out the operator: in "12.345" the point
            // is at 2 and the length is 6, so 6 - 2 - 1 = 3.
            for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
                const std::size_t dot = tokens[i].find('.');
                if (dot != std::string::npos)
                    cur.decimals = std::max(cur.decimals, tokens[i].size() - dot - 1);
            }
            const auto number = [&](std::size_t i) { return std::strtod(tokens[i].c_str(), nullptr); };
            // A segment needs a coordinate pair and its operator. A closing "h" has no numbers and
            // adds no point, and a segment before any move has no subpath to join.
            if (tokens.size() >= 3 && !cur.ends.empty()) {
                // The last pair is where the segment ends. For "1 2 3 4 5 6 c" ends gets (5, 6),
                // while points gets (1, 2), (3, 4) and (5, 6).
                cur.ends.back().push_back({number(tokens.size() - 3), number(tokens.size() - 2)});
                for (std::size_t i = 0; i + 2 < tokens.size(); i += 2)
                    cur.points.back().push_back({number(i), number(i + 1)});
            }
            continue;
        }
        if (tokens.size() == 1 && kPaints.count(op)) {
            cur.paints.push_back(k);
            // One stroking paint is enough to make a whole compound path stroked.
            cur.stroked = cur.stroked || kStrokes.count(op) != 0;
            // The width is taken at the paint, as a later "w" must not change a path already
            // drawn.
            cur.width = width;
            paintedSinceWidth = true;
            if (compound == 0) close();
            continue;
        }
        // Looks for "w" anywhere in the line, since a line may set several things at once, as in
        // "0 j 0.5 w 4 M". Its value is the token before it, hence the check that "w" does not
        // come first.
        const auto w = std::find(tokens.begin(), tokens.end(), "w");
        if (w != tokens.begin() && w != tokens.end()) width = std::strtod((w - 1)->c_str(), nullptr);
        // (The item's graphics state, set before anything is drawn, sets the
        // width with the miter limit: what follows it is no frame.)
        if (w != tokens.end() && std::find(tokens.begin(), tokens.end(), "M") == tokens.end()) {
            afterWidth = true;
            paintedSinceWidth = false;
        }
        // A colour ends the run only once something has been painted. After "0.5 w", a colour, a
        // path and "f", that path still counts as following the width; the next colour clears the
        // flag for the paths after it.
        if (kColourOps.count(op) && paintedSinceWidth) afterWidth = false;
    }
    // A path still open here is kept only if it was painted.
    if (!cur.paints.empty()) close();
    return paths;
}

}  // namespace

// A path counts as a mark as soon as one sign fits: a stroke, a preceding line width, a number of
// ten or more decimals, or a known shape. What shows none of them is text. indicatorsAsText
// overrides the other signs, so an indicator goes with the text even when it is also stroked.
TextAndMarks splitTextAndMarks(const std::string& document, bool indicatorsAsText) {
    const std::vector<std::string> lines = linesOf(document);
    std::set<std::size_t> textPaints, markPaints;
    for (const PathRead& p : pathsRead(lines)) {
        // Without a paint line there is nothing to blank in either copy.
        if (p.paints.empty()) continue;
        const bool indicator = isIndicator(p.ends);
        const bool mark = !(indicator && indicatorsAsText) &&
                          (p.stroked || p.afterWidth || p.decimals >= 10 || isGauge(p.ends) || indicator);
        (mark ? markPaints : textPaints).insert(p.paints.begin(), p.paints.end());
    }

    // Rebuilds the document with the paints in `left` turned into "n", which ends a path without
    // painting it. "  f*\r\n" becomes "  n \r\n": indent, length and line ending stay. Lines are
    // joined with nothing between them, so they must still carry their endings.
    auto copyWithout = [&](const std::set<std::size_t>& left) {
        std::string out;
        for (std::size_t k = 0; k < lines.size(); ++k) {
            if (!left.count(k)) {
                out += lines[k];
                continue;
            }
            const std::string& line = lines[k];
            const std::size_t end = line.find_last_not_of("\r\n");
            // A paint line holds exactly one token, so both searches find a character.
            const std::size_t a = line.find_first_not_of(" \t");
            std::string padded = line;
            padded[a] = 'n';
            for (std::size_t i = a + 1; i <= end; ++i) padded[i] = ' ';
            out += padded;
        }
        return out;
    };
    // Crossed over on purpose: the text copy leaves out the marks' paints, and the marks copy the
    // text's.
    return {copyWithout(markPaints), copyWithout(textPaints)};
}

namespace {

// A path and its paint, or a compound path whole, as numbers.
struct PaintedPath {
    std::vector<PathBox> parts;  // a box round each subpath's points
    std::size_t decimals = 0;
    bool stroked = false;
    bool text = false;
    bool rects = true;   // every subpath a rectangle, upright
    double width = 0.0;  // the line width a stroke is drawn at
};

// Four corners, or five when the outline is drawn back to its start, with every step changing only
// x or only y.
bool isRect(const Subpath& p) {
    if (p.size() < 4 || p.size() > 5) return false;
    for (std::size_t i = 1; i < p.size(); ++i)
        if (p[i].x != p[i - 1].x && p[i].y != p[i - 1].y) return false;
    return true;
}

}  // namespace

// Makes a box for every subpath, then measures in two passes: first the bars and the text, then
// the frames, which are looked for only among the paths after the last bar. A distance keeps its
// 1e300 start when there is nothing to measure it against.
BarsClearance barsClearance(const std::string& document) {
    const std::vector<std::string> lines = linesOf(document);
    // A paint the marks' copy leaves out is the text's.
    const std::vector<std::string> marks = linesOf(splitTextAndMarks(document).marks);
    std::vector<PaintedPath> paths;
    for (const PathRead& read : pathsRead(lines)) {
        PaintedPath p;
        p.decimals = read.decimals;
        p.stroked = read.stroked;
        // Looks up the path's last paint line in the marks copy. This works because both documents
        // have the same lines at the same indexes.
        p.text = !read.paints.empty() && read.paints.back() < marks.size() &&
                 trimmed(marks[read.paints.back()]) == "n";
        p.width = read.width;
        for (const Subpath& points : read.points) {
            if (points.empty()) continue;
            PathBox b{points[0].x, points[0].y, points[0].x, points[0].y};
            for (const Point& q : points)
                b = {std::min(b.x0, q.x), std::min(b.y0, q.y), std::max(b.x1, q.x), std::max(b.y1, q.y)};
            p.parts.push_back(b);
            // One subpath that is no rectangle rules out the whole path as a frame.
            p.rects = p.rects && isRect(points);
        }
        if (!p.parts.empty()) paths.push_back(p);
    }

    BarsClearance c;
    std::vector<PathBox> bars;
    // Index into paths, not into bars, since one path may hold many bars.
    std::size_t lastBar = 0;
    for (std::size_t i = 0; i < paths.size(); ++i)
        if (!paths[i].text && paths[i].decimals >= 15) {
            for (const PathBox& b : paths[i].parts) bars.push_back(b);
            lastBar = i;
        }
    c.bars = static_cast<long>(bars.size());
    // The larger of the gaps across and up, 0 when the boxes touch or overlap. Boxes 3 apart
    // across and 4 apart up are 4 apart here, not 5.
    const auto distance = [](const PathBox& a, const PathBox& b) {
        return std::max({0.0, a.x0 - b.x1, b.x0 - a.x1, a.y0 - b.y1, b.y0 - a.y1});
    };
    std::vector<PathBox> glyphs;
    for (const PaintedPath& p : paths) {
        if (!p.text) continue;
        // One box round all the subpaths of the glyph, or of the string when its outlines are
        // painted as one path.
        PathBox t = p.parts.back();
        for (const PathBox& q : p.parts)
            t = {std::min(t.x0, q.x0), std::min(t.y0, q.y0), std::max(t.x1, q.x1), std::max(t.y1, q.y1)};
        glyphs.push_back(t);
        for (const PathBox& b : bars) c.textGap = std::min(c.textGap, distance(t, b));
    }
    // Leeway for rounding, in points: a bar that merely meets a frame's edge does not count as
    // reaching into it.
    constexpr double kEps = 1e-6;
    // Without bars nothing is measured against a frame, and frameGap keeps its start value.
    for (std::size_t i = lastBar + 1; i < paths.size() && !bars.empty(); ++i) {
        const PaintedPath& p = paths[i];
        if (p.text || !p.rects) continue;  // (a gauge's or a light-margin mark's outline: rendered)
        // Two filled rectangles in one path, the first round the second, are a frame with its
        // opening. Painted together they leave only the band between them.
        const bool ring = p.parts.size() == 2 && !p.stroked && p.parts[0].x0 <= p.parts[1].x0 &&
                          p.parts[0].y0 <= p.parts[1].y0 && p.parts[0].x1 >= p.parts[1].x1 &&
                          p.parts[0].y1 >= p.parts[1].y1;
        if (ring) {
            // A box's or thin box's lines: what stands inside keeps inside
            // its inner edges.
            const PathBox& outer = p.parts[0];
            const PathBox& inner = p.parts[1];
            for (const PathBox& b : bars) {
                // A bar clear of the outer edge has nothing to do with this frame.
                if (distance(b, outer) > 0.0) continue;
                // The furthest that the bar passes any of the four inner edges. With the inner
                // left edge at 10 and a bar starting at 9.5, that is 0.5 less kEps. A bar wholly
                // inside gives negative numbers, which leave the maximum alone.
                c.intoFrame = std::max({c.intoFrame, inner.x0 - b.x0 - kEps, b.x1 - inner.x1 - kEps,
                                        inner.y0 - b.y0 - kEps, b.y1 - inner.y1 - kEps});
            }
            // Only text that meets the frame's box is measured, to the nearest inner edge. A glyph
            // that crosses that edge gives 0.
            for (const PathBox& t : glyphs)
                if (distance(t, outer) == 0.0)
                    c.frameGap =
                        std::min({c.frameGap, std::max(0.0, t.x0 - inner.x0), std::max(0.0, inner.x1 - t.x1),
                                  std::max(0.0, t.y0 - inner.y0), std::max(0.0, inner.y1 - t.y1)});
            continue;
        }
        // Bearer bars, end bars, a stroked frame's lines (half the line width
        // either side of the path).
        const double half = p.stroked ? p.width / 2.0 : 0.0;
        for (const PathBox& raw : p.parts) {
            const PathBox q{raw.x0 - half, raw.y0 - half, raw.x1 + half, raw.y1 + half};
            for (const PathBox& b : bars) {
                // How far the two boxes overlap each way; zero or less means they are apart. The
                // smaller overlap is the depth: a bar 1 wide that runs 0.3 up into a bearer bar
                // overlaps 1 across and 0.3 up, so it counts 0.3.
                const double across = std::min(b.x1, q.x1) - std::max(b.x0, q.x0);
                const double up = std::min(b.y1, q.y1) - std::max(b.y0, q.y0);
                if (across > kEps && up > kEps) c.intoFrame = std::max(c.intoFrame, std::min(across, up));
            }
            for (const PathBox& t : glyphs) c.frameGap = std::min(c.frameGap, distance(t, q));
        }
    }
    return c;
}

// The indicators count as marks here, not as text.
std::optional<long> textNearMarks(const fs::path& path, const fs::path& work, double points, int dpi) {
    return textPixelsNearMarks(path, work, points, false, dpi);
}

// Goes by the file's first bytes, not its extension. Anything but a PDF is cropped to its bounding
// box, so the page is the size of the drawing and not of a sheet.
std::optional<GreyPage> renderGrey(const fs::path& path, const fs::path& work, int dpi) {
    const bool pdf = slurpFile(path).rfind("%PDF", 0) == 0;
    // Numbers the output files, so that later renders into the same folder do not overwrite
    // earlier ones.
    static int renders = 0;
    const fs::path out = work / ("grey" + std::to_string(++renders) + ".pgm");
    // The command goes through the shell, so both paths are quoted. Ghostscript's own output is
    // dropped and only its exit status is used.
    const std::string cmd = "gs -q -dSAFER -dBATCH -dNOPAUSE " + std::string(pdf ? "" : "-dEPSCrop ") +
                            "-sDEVICE=pgmraw -r" + std::to_string(dpi) + " -dFirstPage=1 -dLastPage=1 " +
                            "-sOutputFile=" + shellQuote(out.string()) + " " + shellQuote(path.string()) +
                            " >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) return std::nullopt;
    return readPgm(out);
}

namespace {

// The text and the marks of the export at `path` (splitTextAndMarks), each
// written into `work` and rendered at dpi; nothing when a copy is not
// written, Ghostscript fails or the two pages differ in size.
struct RenderedParts {
    GreyPage text, marks;
};
std::optional<RenderedParts> renderedParts(const fs::path& path, const fs::path& work, bool indicatorsAsText,
                                           int dpi) {
    const std::string doc = slurpFile(path);
    const bool pdf = doc.rfind("%PDF", 0) == 0;
    const TextAndMarks split = splitTextAndMarks(doc, indicatorsAsText);
    // The two copies share a number, and each call takes a new one.
    static int copies = 0;
    const std::string stem = "parts" + std::to_string(++copies);
    const fs::path t = work / (stem + "-text" + (pdf ? ".pdf" : ".eps"));
    const fs::path m = work / (stem + "-marks" + (pdf ? ".pdf" : ".eps"));
    for (const auto& [file, body] : {std::pair{t, split.text}, std::pair{m, split.marks}}) {
        // Binary mode, so that no line ending is changed and the lengths kept by the split still
        // hold on disk.
        FILE* f = std::fopen(file.c_str(), "wb");
        if (!f) return std::nullopt;
        std::fwrite(body.data(), 1, body.size(), f);
        std::fclose(f);
    }
    std::optional<GreyPage> text = renderGrey(t, work, dpi), marks = renderGrey(m, work, dpi);
    // The callers compare the pages by pixel index, which means the same place only when both have
    // the same size.
    if (!text || !marks || text->width != marks->width || text->height != marks->height) return std::nullopt;
    return RenderedParts{std::move(*text), std::move(*marks)};
}

}  // namespace

std::optional<TextOnMarks> textOnMarks(const fs::path& path, const fs::path& work, int dpi) {
    const std::optional<RenderedParts> parts = renderedParts(path, work, false, dpi);
    if (!parts) return std::nullopt;
    const GreyPage& a = parts->text;
    const GreyPage& b = parts->marks;
    TextOnMarks c;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        // The cast matters where char is signed: white, 255, would read as -1 and count as dark.
        // Dark is anything below 128.
        if (static_cast<unsigned char>(a.pixels[i]) >= 128) continue;
        ++c.text;
        if (static_cast<unsigned char>(b.pixels[i]) < 128) ++c.onMarks;
    }
    return c;
}

// Widens every mark pixel into a square, then counts the text pixels that fall on the result.
std::optional<long> textPixelsNearMarks(const fs::path& path, const fs::path& work, double points,
                                        bool indicatorsAsText, int dpi) {
    const std::optional<RenderedParts> parts = renderedParts(path, work, indicatorsAsText, dpi);
    if (!parts) return std::nullopt;
    const GreyPage& text = parts->text;
    const GreyPage& marks = parts->marks;
    // Rounded down to whole pixels: 0.45 points at 1200 dpi is 7.5 pixels, so the reach is 7 and
    // the square is 15 pixels wide.
    const int reach = static_cast<int>(points * dpi / 72.0);
    const int w = marks.width, h = marks.height;
    if (w <= 0 || h <= 0) return 0;  // no page: no pixel near a mark
    // Rows follow one another, and the sum is done in size_t, as w times h can pass the range of
    // int on a large page.
    const auto at = [w](int x, int y) {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x;
    };
    // Grown across, then up and down.
    std::vector<char> across(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0),
        grown(across.size(), 0);
    // Clamped to the row, or a mark at the right edge would spill into the start of the next one.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (marks.ink(x, y))
                for (int dx = std::max(0, x - reach); dx <= std::min(w - 1, x + reach); ++dx)
                    across[at(dx, y)] = 1;
    // Reads the first pass and writes into a second buffer. Growing in place would let new pixels
    // grow again and carry the marks down the page.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (across[at(x, y)])
                for (int dy = std::max(0, y - reach); dy <= std::min(h - 1, y + reach); ++dy)
                    grown[at(x, dy)] = 1;
    long near = 0;
    // Each text pixel counts once, however many marks are near it.
    for (std::size_t i = 0; i < grown.size(); ++i)
        if (grown[i] && text.ink(i)) ++near;
    return near;
}

std::optional<GlyphsApart> glyphsApart(const fs::path& pdf, const fs::path& work, int dpi) {
    const std::string doc = slurpFile(pdf);
    if (doc.rfind("%PDF", 0) != 0) return std::nullopt;
    // The marks' paints are already "n" here, so the paints found below are the glyphs'.
    const std::vector<std::string> lines = linesOf(splitTextAndMarks(doc).text);
    std::vector<std::size_t> paints;
    for (std::size_t k = 0; k < lines.size(); ++k)
        if (isPaint(lines[k])) paints.push_back(k);
    static int parts = 0;
    const std::string stem = "glyphs" + std::to_string(++parts);
    std::optional<GreyPage> pages[2];
    // Copy 0 keeps glyphs 0, 2, 4 and so on, copy 1 keeps 1, 3, 5. Neighbours never share a copy,
    // so a pixel dark in both copies is inked by two different glyphs.
    for (std::size_t parity = 0; parity < 2; ++parity) {
        // The other glyphs' paints become "n", padded to their length, so
        // that the document keeps its offsets.
        std::string out;
        for (std::size_t k = 0, j = 0; k < lines.size(); ++k) {
            std::string line = lines[k];
            // paints is in ascending order, so j walks along with k. It moves on at every paint
            // line, blanked or not, which keeps the parity right.
            if (j < paints.size() && paints[j] == k) {
                if (j % 2 != parity) {
                    const std::size_t a = line.find_first_not_of(" \t");
                    const std::size_t end = line.find_last_not_of("\r\n");
                    line[a] = 'n';
                    for (std::size_t i = a + 1; i <= end; ++i) line[i] = ' ';
                }
                ++j;
            }
            out += line;
        }
        const fs::path file = work / (stem + "-" + std::to_string(parity) + ".pdf");
        FILE* f = std::fopen(file.c_str(), "wb");
        if (!f) return std::nullopt;
        std::fwrite(out.data(), 1, out.size(), f);
        std::fclose(f);
        pages[parity] = renderGrey(file, work, dpi);
        if (!pages[parity]) return std::nullopt;
    }
    if (pages[0]->width != pages[1]->width || pages[0]->height != pages[1]->height) return std::nullopt;
    GlyphsApart g;
    g.glyphs = static_cast<long>(paints.size());
    // With a single glyph the second copy has no text, so nothing is shared.
    for (std::size_t i = 0; i < pages[0]->pixels.size(); ++i)
        if (pages[0]->ink(i) && pages[1]->ink(i)) ++g.shared;
    return g;
}

}  // namespace ludmark::test
