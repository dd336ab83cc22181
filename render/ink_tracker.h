// The ink of the marks a drawing paints, kept as the marks are written: each
// writer of a path, a colour or a line width tells the tracker the numbers it
// writes (as the file holds them: rounded to the decimals written), so the
// page that holds every mark is known when the drawing ends, without reading
// the written text back.
//
// A path is painted as PostScript and PDF paint it: a fill covers its points
// (a curve's control points with them, so the box may be a little larger than
// the ink, never smaller), a stroke covers each segment half its width either
// side, its caps and its joins; a path painted white is no ink (the white
// background and the counters of a glyph painted white over it), and a
// compound path is painted whole when it ends.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

namespace ludmark {

// Where ink lies, in points on the page.
struct ItemInk {
    bool any = false;
    double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
};

class InkTracker {
   public:
    InkTracker();

    // The current path.
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double x1, double y1, double x2, double y2, double x3, double y3);
    // The short curve forms (PDF "v" and "y"): two points written.
    void curveTo(double x2, double y2, double x3, double y3);
    void rectangle(double x, double y, double w, double h);
    void closePath();
    // Points of the current path that only a fill paints (the contours of a
    // glyph), given by their extent: a subpath of its two corners.
    void addFilledPoints(const ItemInk& extent);

    // A rectangle filled on its own (the path m l l l l f through its corners):
    // the same ink as building and filling that path, the short way.
    void fillBox(double x0, double y0, double x1, double y1);

    // Painting the current path; each ends it (unless a compound path is open).
    void fill();
    void stroke(bool closeFirst);
    void fillStroke(bool closeFirst);
    void endPath();

    // The graphics state the painting reads.
    void setLineWidth(double w) { lineWidth_ = w; }
    void setMiterLimit(double m) { miterLimit_ = std::max(1.0, m); }
    void setLineCap(int cap) { cap_ = cap; }
    void setLineJoin(int join) { join_ = join; }
    // Whether the fill (stroke) colour in force is white, which inks nothing.
    void setFillWhite(bool white) { whiteFill_ = white; }
    void setStrokeWhite(bool white) { whiteStroke_ = white; }

    // A compound path: its subpaths are kept until it ends.
    void beginCompound() { ++compound_; }
    void endCompound();

    // Everything painted so far.
    const ItemInk& ink() const { return ink_; }
    // The ink painted since the last startPart().
    void startPart() {
        part_ = ItemInk{};
        partStarted_ = true;
    }
    const ItemInk& partInk() const { return part_; }

   private:
    struct Point {
        double x = 0.0, y = 0.0;
    };
    struct Subpath {
        std::size_t first = 0;  // index into points_
        bool closed = false;
        bool curved = false;
    };

    void add(double x, double y);
    void addSquare(const Point& p, double h);
    void push(double x, double y);
    void finish();
    void strokeAll();
    void strokeSubpath(std::size_t index, double h);

    ItemInk ink_;
    ItemInk part_;
    std::vector<Point> points_;
    std::vector<Subpath> subpaths_;
    std::vector<Point> scratch_;
    double lineWidth_ = 1.0;
    double miterLimit_ = 10.0;
    int cap_ = 0;
    int join_ = 0;
    bool whiteFill_ = false;
    bool whiteStroke_ = false;
    int compound_ = 0;
    bool partStarted_ = false;
};

// The ink of written vector content, PDF or any EPS dialect's, read from its
// text: the operators above (m l L c C v V y Y re h; f F f* S s B b B* b* n N;
// w M J j; k K g G rg RG, x X for a custom colour, which always inks; *u *U).
// For tests and tools that check what a file holds; the writer itself never
// reads its text back.
ItemInk vectorPathInk(std::string_view content);

}  // namespace ludmark
