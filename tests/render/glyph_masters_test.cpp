// The built-in character outlines against the stroke-built masters they are
// redrawn from (tools/glyph_masters.inc, refitted by tools/glyph_fit.py):
// each glyph keeps its contours, their winding and their extents, stays lean,
// and fills the same pixels as its master within a small bound when both are
// rasterised at 1000 pixels to the em.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <span>
#include <utility>
#include <vector>

#include "render/builtin_outlines.h"

namespace ludmark::test {
namespace {

// The masters, in the layout of the product's outline data.
namespace masters {
constexpr std::int32_t kM = kGlyphMove;
constexpr std::int32_t kL = kGlyphLine;
constexpr std::int32_t kC = kGlyphCurve;
constexpr std::int32_t kZ = kGlyphEnd;
struct GeneratedGlyph {
    GlyphSet set;
    int byte;
    int variant;
    const std::int32_t* ops;
    std::size_t size;
};
#include "tools/glyph_masters.inc"
}  // namespace masters

struct Point {
    double x, y;
};

struct Segment {
    bool curve;
    Point c1, c2, end;
};

struct Contour {
    Point start;
    std::vector<Segment> segs;
};

std::vector<Contour> parse(std::span<const std::int32_t> ops) {
    std::vector<Contour> out;
    auto pt = [&](std::size_t i) {
        return Point{static_cast<double>(ops[i]), static_cast<double>(ops[i + 1])};
    };
    for (std::size_t i = 0; i < ops.size();) {
        switch (ops[i]) {
            case kGlyphMove:
                out.push_back({pt(i + 1), {}});
                i += 3;
                break;
            case kGlyphLine:
                out.back().segs.push_back({false, {}, {}, pt(i + 1)});
                i += 3;
                break;
            case kGlyphCurve:
                out.back().segs.push_back({true, pt(i + 1), pt(i + 3), pt(i + 5)});
                i += 7;
                break;
            default:
                ++i;
                break;
        }
    }
    return out;
}

Point bezier(Point p0, const Segment& s, double t) {
    const double u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * p0.x + b * s.c1.x + c * s.c2.x + d * s.end.x,
            a * p0.y + b * s.c1.y + c * s.c2.y + d * s.end.y};
}

// The contour as a closed polygon, curves cut into pieces of under a tenth
// of a pixel's deviation at the scales used here.
std::vector<Point> flatten(const Contour& c) {
    std::vector<Point> pts{c.start};
    Point cur = c.start;
    for (const Segment& s : c.segs) {
        if (s.curve) {
            const double len = std::hypot(s.c1.x - cur.x, s.c1.y - cur.y) +
                               std::hypot(s.c2.x - s.c1.x, s.c2.y - s.c1.y) +
                               std::hypot(s.end.x - s.c2.x, s.end.y - s.c2.y);
            const int n = std::max(4, static_cast<int>(len / 8));
            for (int i = 1; i <= n; ++i) pts.push_back(bezier(cur, s, static_cast<double>(i) / n));
        } else {
            pts.push_back(s.end);
        }
        cur = s.end;
    }
    return pts;
}

double signedArea(const Contour& c) {
    const std::vector<Point> p = flatten(c);
    double a = 0;
    for (std::size_t i = 0; i + 1 < p.size(); ++i) a += p[i].x * p[i + 1].y - p[i + 1].x * p[i].y;
    return a / 2;
}

struct Box {
    double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
    void add(Point p) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
};

// Extents of the ink: the end points and every level point of the curves.
Box inkBox(const Contour& c) {
    Box b;
    b.add(c.start);
    Point cur = c.start;
    for (const Segment& s : c.segs) {
        b.add(s.end);
        if (s.curve) {
            for (int axis = 0; axis < 2; ++axis) {
                auto v = [&](Point p) { return axis == 0 ? p.x : p.y; };
                // Derivative / 3 = a t^2 + b t + c.
                const double a = -v(cur) + 3 * v(s.c1) - 3 * v(s.c2) + v(s.end);
                const double bb = 2 * (v(cur) - 2 * v(s.c1) + v(s.c2));
                const double cc = v(s.c1) - v(cur);
                std::vector<double> roots;
                if (std::abs(a) < 1e-12) {
                    if (std::abs(bb) > 1e-12) roots.push_back(-cc / bb);
                } else if (const double d = bb * bb - 4 * a * cc; d >= 0) {
                    roots.push_back((-bb + std::sqrt(d)) / (2 * a));
                    roots.push_back((-bb - std::sqrt(d)) / (2 * a));
                }
                for (double t : roots)
                    if (t > 0 && t < 1) b.add(bezier(cur, s, t));
            }
        }
        cur = s.end;
    }
    return b;
}

// Extents of every point, control points included.
Box pointBox(const Contour& c) {
    Box b;
    b.add(c.start);
    for (const Segment& s : c.segs) {
        if (s.curve) {
            b.add(s.c1);
            b.add(s.c2);
        }
        b.add(s.end);
    }
    return b;
}

// A glyph filled with the nonzero rule, sampled at pixel centres.
struct Raster {
    int w = 0, h = 0;
    std::vector<std::uint8_t> ink;
    bool at(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && ink[y * w + x]; }
};

Raster rasterise(const std::vector<Contour>& glyph, double scale, const Box& frame) {
    Raster r;
    r.w = static_cast<int>(std::ceil((frame.x1 - frame.x0) * scale)) + 8;
    r.h = static_cast<int>(std::ceil((frame.y1 - frame.y0) * scale)) + 8;
    r.ink.assign(static_cast<std::size_t>(r.w) * r.h, 0);
    std::vector<std::vector<std::pair<double, int>>> rows(r.h);  // crossing x, winding step
    for (const Contour& c : glyph) {
        std::vector<Point> p = flatten(c);
        for (Point& q : p) q = {(q.x - frame.x0) * scale + 4, (q.y - frame.y0) * scale + 4};
        for (std::size_t i = 0; i + 1 < p.size(); ++i) {
            const Point a = p[i], b = p[i + 1];
            if (a.y == b.y) continue;
            const int dir = b.y > a.y ? 1 : -1;
            const double lo = std::min(a.y, b.y), hi = std::max(a.y, b.y);
            // Rows whose centre y + 0.5 lies in [lo, hi).
            for (int y = static_cast<int>(std::ceil(lo - 0.5)); y + 0.5 < hi; ++y) {
                if (y < 0 || y >= r.h) continue;
                const double t = (y + 0.5 - a.y) / (b.y - a.y);
                rows[y].emplace_back(a.x + t * (b.x - a.x), dir);
            }
        }
    }
    for (int y = 0; y < r.h; ++y) {
        auto& row = rows[y];
        std::sort(row.begin(), row.end());
        int winding = 0;
        for (std::size_t i = 0; i + 1 < row.size(); ++i) {
            winding += row[i].second;
            if (winding == 0) continue;
            for (int x = std::max(0, static_cast<int>(std::ceil(row[i].first - 0.5)));
                 x + 0.5 < row[i + 1].first && x < r.w; ++x)
                r.ink[y * r.w + x] = 1;
        }
    }
    return r;
}

// Distance in pixels from (x, y) to the nearest pixel the other way round in
// the reference raster (0 when it cannot be found within limit).
int distanceToEdge(const Raster& ref, int x, int y, int limit) {
    const bool inside = ref.at(x, y);
    for (int d = 1; d <= limit; ++d)
        for (int i = -d; i <= d; ++i)
            if (ref.at(x + i, y - d) != inside || ref.at(x + i, y + d) != inside ||
                ref.at(x - d, y + i) != inside || ref.at(x + d, y + i) != inside)
                return d;
    return limit + 1;
}

double emOf(GlyphSet set) {
    return set == GlyphSet::Squared ? 841.0 : 7056.0;
}

// Every glyph drawn from the masters keeps what the masters fix: the
// contours in their order and winding, the outer contour's extents as drawn
// (every point, control points included) and the counters' visible extents,
// now with the ink reaching them; and it is drawn with few segments.
TEST(GlyphMasters, ContoursWindingAndExtentsKept) {
    for (const masters::GeneratedGlyph& g : masters::kGeneratedGlyphs) {
        SCOPED_TRACE(::testing::Message()
                     << "set " << static_cast<int>(g.set) << " byte " << g.byte << " variant " << g.variant);
        const auto oldGlyph = parse({g.ops, g.size});
        const auto newGlyph = parse(builtinGlyph(g.set, static_cast<unsigned char>(g.byte), g.variant));
        ASSERT_EQ(newGlyph.size(), oldGlyph.size());
        std::size_t segments = 0;
        for (std::size_t k = 0; k < oldGlyph.size(); ++k) {
            SCOPED_TRACE(::testing::Message() << "contour " << k);
            const Contour& o = oldGlyph[k];
            const Contour& n = newGlyph[k];
            segments += n.segs.size();
            ASSERT_FALSE(n.segs.empty());
            EXPECT_EQ(n.segs.back().end.x, n.start.x);
            EXPECT_EQ(n.segs.back().end.y, n.start.y);
            EXPECT_EQ(signedArea(n) < 0, signedArea(o) < 0);
            EXPECT_EQ(signedArea(n) < 0, k == 0) << "outer contour clockwise, counters counter-clockwise";
            const Box ink = inkBox(n);
            const Box pts = pointBox(n);
            const Box want = k == 0 ? pointBox(o) : inkBox(o);
            EXPECT_NEAR(ink.x0, want.x0, k == 0 ? 1e-9 : 0.5);
            EXPECT_NEAR(ink.x1, want.x1, k == 0 ? 1e-9 : 0.5);
            EXPECT_NEAR(ink.y0, want.y0, k == 0 ? 1e-9 : 0.5);
            EXPECT_NEAR(ink.y1, want.y1, k == 0 ? 1e-9 : 0.5);
            // No control point sticks out beyond the ink.
            EXPECT_EQ(pts.x0, ink.x0);
            EXPECT_EQ(pts.x1, ink.x1);
            EXPECT_EQ(pts.y0, ink.y0);
            EXPECT_EQ(pts.y1, ink.y1);
        }
        std::size_t oldSegments = 0;
        for (const Contour& o : oldGlyph) oldSegments += o.segs.size();
        EXPECT_LE(segments, std::max<std::size_t>(oldSegments, 20)) << "never more than the master";
        EXPECT_LE(segments, 30u);
    }
}

// At 1000 pixels to the em the redrawn glyph and its master differ in under
// 1.5 % of the master's ink (along an edge of some 5000 pixels, a mean shift
// of about a third of a pixel: the masters' own ripples), and no differing
// pixel lies more than 3 pixels (0.3 % of the em) from the master's edge.
TEST(GlyphMasters, SamePixelsAsTheMasters) {
    constexpr double kPixelsPerEm = 1000.0;
    constexpr int kMaxDistance = 3;
    for (const masters::GeneratedGlyph& g : masters::kGeneratedGlyphs) {
        SCOPED_TRACE(::testing::Message()
                     << "set " << static_cast<int>(g.set) << " byte " << g.byte << " variant " << g.variant);
        const auto oldGlyph = parse({g.ops, g.size});
        const auto newGlyph = parse(builtinGlyph(g.set, static_cast<unsigned char>(g.byte), g.variant));
        Box frame;
        for (const auto* glyph : {&oldGlyph, &newGlyph})
            for (const Contour& c : *glyph) {
                const Box b = pointBox(c);
                frame.add({b.x0, b.y0});
                frame.add({b.x1, b.y1});
            }
        const double scale = kPixelsPerEm / emOf(g.set);
        const Raster o = rasterise(oldGlyph, scale, frame);
        const Raster n = rasterise(newGlyph, scale, frame);
        long inkPixels = 0, differing = 0;
        int farthest = 0;
        for (int y = 0; y < o.h; ++y)
            for (int x = 0; x < o.w; ++x) {
                inkPixels += o.at(x, y);
                if (o.at(x, y) == n.at(x, y)) continue;
                ++differing;
                farthest = std::max(farthest, distanceToEdge(o, x, y, kMaxDistance + 1));
            }
        ASSERT_GT(inkPixels, 1000);
        EXPECT_LT(static_cast<double>(differing), 0.015 * static_cast<double>(inkPixels))
            << differing << " of " << inkPixels << " pixels differ";
        EXPECT_LE(farthest, kMaxDistance);
    }
}

}  // namespace
}  // namespace ludmark::test
