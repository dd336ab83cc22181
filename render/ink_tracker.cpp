#include "render/ink_tracker.h"

#include <algorithm>
#include <cmath>

#include "shell/text_buffer.h"

namespace ludmark {

InkTracker::InkTracker() {
    points_.reserve(64);
    subpaths_.reserve(16);
}

void InkTracker::push(double x, double y) {
    points_.push_back({x, y});
}

void InkTracker::moveTo(double x, double y) {
    subpaths_.push_back({points_.size(), false, false});
    push(x, y);
}

void InkTracker::lineTo(double x, double y) {
    if (subpaths_.empty()) moveTo(x, y);
    push(x, y);
}

void InkTracker::curveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
    if (subpaths_.empty()) moveTo(x1, y1);
    push(x1, y1);
    push(x2, y2);
    push(x3, y3);
    subpaths_.back().curved = true;
}

void InkTracker::curveTo(double x2, double y2, double x3, double y3) {
    if (subpaths_.empty()) moveTo(x2, y2);
    push(x2, y2);
    push(x3, y3);
    subpaths_.back().curved = true;
}

void InkTracker::rectangle(double x, double y, double w, double h) {
    moveTo(x, y);
    lineTo(x + w, y);
    lineTo(x + w, y + h);
    lineTo(x, y + h);
    closePath();
}

void InkTracker::addFilledPoints(const ItemInk& extent) {
    if (!extent.any) return;
    // Marked curved: were it ever stroked, it would be as its points are,
    // grown by the half width each way.
    subpaths_.push_back({points_.size(), false, true});
    push(extent.minX, extent.minY);
    push(extent.maxX, extent.maxY);
}

void InkTracker::closePath() {
    if (!subpaths_.empty()) subpaths_.back().closed = true;
}

namespace {

void grow(ItemInk& ink, double x, double y) {
    if (!ink.any) {
        ink = {true, x, y, x, y};
        return;
    }
    ink.minX = std::min(ink.minX, x);
    ink.minY = std::min(ink.minY, y);
    ink.maxX = std::max(ink.maxX, x);
    ink.maxY = std::max(ink.maxY, y);
}

}  // namespace

void InkTracker::add(double x, double y) {
    grow(ink_, x, y);
    if (partStarted_) grow(part_, x, y);
}

void InkTracker::addSquare(const Point& p, double h) {
    add(p.x - h, p.y - h);
    add(p.x + h, p.y + h);
}

void InkTracker::finish() {
    if (compound_ == 0) {
        points_.clear();
        subpaths_.clear();
    }
}

void InkTracker::endCompound() {
    if (compound_ > 0 && --compound_ == 0) {
        points_.clear();
        subpaths_.clear();
    }
}

void InkTracker::fillBox(double x0, double y0, double x1, double y1) {
    if (compound_ != 0 || !points_.empty()) {
        // Other subpaths are painted with it: the whole path the long way.
        moveTo(x0, y0);
        lineTo(x1, y0);
        lineTo(x1, y1);
        lineTo(x0, y1);
        lineTo(x0, y0);
        fill();
        return;
    }
    if (whiteFill_) return;
    add(x0, y0);
    add(x1, y1);
}

void InkTracker::fill() {
    if (!whiteFill_)
        for (const Point& p : points_) add(p.x, p.y);
    finish();
}

void InkTracker::stroke(bool closeFirst) {
    if (closeFirst) closePath();
    if (!whiteStroke_) strokeAll();
    finish();
}

void InkTracker::fillStroke(bool closeFirst) {
    if (closeFirst) closePath();
    if (!whiteFill_)
        for (const Point& p : points_) add(p.x, p.y);
    if (!whiteStroke_) strokeAll();
    finish();
}

void InkTracker::endPath() {
    finish();
}

void InkTracker::strokeAll() {
    const double h = std::abs(lineWidth_) / 2.0;
    for (std::size_t i = 0; i < subpaths_.size(); ++i) strokeSubpath(i, h);
}

void InkTracker::strokeSubpath(std::size_t index, double h) {
    const Subpath& s = subpaths_[index];
    const std::size_t end = index + 1 < subpaths_.size() ? subpaths_[index + 1].first : points_.size();
    if (s.curved) {
        // A stroked curve stands within its control points grown by the half
        // width (and a miter no further than the limit).
        const double reach = h * std::max(1.0, join_ == 0 ? miterLimit_ : 1.0);
        for (std::size_t i = s.first; i < end; ++i) addSquare(points_[i], reach);
        return;
    }
    std::vector<Point>& pts = scratch_;
    pts.clear();
    for (std::size_t i = s.first; i < end; ++i) {
        const Point& p = points_[i];
        if (pts.empty() || p.x != pts.back().x || p.y != pts.back().y) pts.push_back(p);
    }
    if (s.closed && pts.size() > 1 && pts.front().x == pts.back().x && pts.front().y == pts.back().y)
        pts.pop_back();
    if (pts.size() == 1) {
        // A lone point inks only under a round or square cap.
        if (cap_ != 0) addSquare(pts[0], h);
        return;
    }
    const std::size_t n = pts.size();
    const std::size_t segments = s.closed ? n : n - 1;
    const auto dir = [&](std::size_t i) {
        const Point& a = pts[i % n];
        const Point& b = pts[(i + 1) % n];
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        return Point{(b.x - a.x) / len, (b.y - a.y) / len};
    };
    for (std::size_t i = 0; i < segments; ++i) {
        const Point a = pts[i];
        const Point b = pts[(i + 1) % n];
        const Point d = dir(i);
        const Point nrm{-d.y * h, d.x * h};
        Point a0 = a, b0 = b;
        if (!s.closed && cap_ == 2) {
            // A square cap runs on by the half width.
            if (i == 0) a0 = {a.x - d.x * h, a.y - d.y * h};
            if (i + 1 == segments) b0 = {b.x + d.x * h, b.y + d.y * h};
        }
        for (const Point& p : {a0, b0}) {
            add(p.x + nrm.x, p.y + nrm.y);
            add(p.x - nrm.x, p.y - nrm.y);
        }
        if (!s.closed && cap_ == 1) {
            if (i == 0) addSquare(a, h);
            if (i + 1 == segments) addSquare(b, h);
        }
    }
    // The joins: a round one stays within the half width of its point, a
    // miter reaches out to its tip while the limit allows it, a bevel stays
    // within the segments' corners.
    for (std::size_t v = s.closed ? 0 : 1; v < (s.closed ? n : n - 1); ++v) {
        const Point d1 = dir((v + n - 1) % n);
        const Point d2 = dir(v);
        if (join_ == 1) {
            addSquare(pts[v], h);
            continue;
        }
        if (join_ != 0) continue;
        const double cosTheta = std::clamp(-(d1.x * d2.x + d1.y * d2.y), -1.0, 1.0);
        const double sinHalf = std::sqrt((1.0 - cosTheta) / 2.0);
        if (sinHalf <= 0.0 || 1.0 / sinHalf > miterLimit_) continue;
        const Point out{d1.x - d2.x, d1.y - d2.y};
        const double len = std::hypot(out.x, out.y);
        if (len < 1e-12) continue;  // straight on: no corner
        const double reach = h / sinHalf;
        add(pts[v].x + out.x / len * reach, pts[v].y + out.y / len * reach);
    }
}

namespace {

bool isDelimiter(char c) {
    return c == ' ' || c == '\r' || c == '\n' || c == '\t' || c == '(' || c == ')' || c == '[' || c == ']' ||
           c == '{' || c == '}' || c == '/' || c == '%' || c == '<' || c == '>';
}

}  // namespace

ItemInk vectorPathInk(std::string_view content) {
    InkTracker tracker;
    // Operands; a string, name or array stands as NaN.
    std::vector<double> operands;
    const double kNotANumber = std::nan("");
    const auto all = [&](std::size_t count, double value) {
        if (operands.size() < count) return false;
        return std::all_of(operands.end() - static_cast<std::ptrdiff_t>(count), operands.end(),
                           [&](double v) { return v == value; });
    };
    const auto at = [&](std::size_t fromEnd) { return operands[operands.size() - fromEnd]; };
    std::size_t pos = 0;
    while (pos < content.size()) {
        const char c = content[pos];
        if (c == ' ' || c == '\r' || c == '\n' || c == '\t') {
            ++pos;
            continue;
        }
        if (c == '%') {
            while (pos < content.size() && content[pos] != '\r' && content[pos] != '\n') ++pos;
            continue;
        }
        if (c == '(') {
            // A string, its escapes and balanced parentheses with it.
            int depth = 0;
            for (; pos < content.size(); ++pos) {
                if (content[pos] == '\\') {
                    ++pos;
                } else if (content[pos] == '(') {
                    ++depth;
                } else if (content[pos] == ')' && --depth == 0) {
                    ++pos;
                    break;
                }
            }
            operands.push_back(kNotANumber);
            continue;
        }
        if (c == '/' || c == '[' || c == ']' || c == '{' || c == '}' || c == ')' || c == '<' || c == '>') {
            ++pos;
            if (c == '/')
                while (pos < content.size() && !isDelimiter(content[pos])) ++pos;
            operands.push_back(kNotANumber);
            continue;
        }
        std::size_t end = pos;
        while (end < content.size() && !isDelimiter(content[end])) ++end;
        const std::string_view word = content.substr(pos, end - pos);
        pos = end;
        double v = 0.0;
        if (parseDouble(word, v)) {
            operands.push_back(v);
            continue;
        }
        const std::size_t n = operands.size();
        if (word == "m" && n >= 2) {
            tracker.moveTo(at(2), at(1));
        } else if ((word == "l" || word == "L") && n >= 2) {
            tracker.lineTo(at(2), at(1));
        } else if ((word == "c" || word == "C") && n >= 6) {
            tracker.curveTo(at(6), at(5), at(4), at(3), at(2), at(1));
        } else if ((word == "v" || word == "V" || word == "y" || word == "Y") && n >= 4) {
            tracker.curveTo(at(4), at(3), at(2), at(1));
        } else if (word == "re" && n >= 4) {
            tracker.rectangle(at(4), at(3), at(2), at(1));
        } else if (word == "h") {
            tracker.closePath();
        } else if (word == "w" && n >= 1) {
            tracker.setLineWidth(at(1));
        } else if (word == "M" && n >= 1) {
            tracker.setMiterLimit(at(1));
        } else if (word == "J" && n >= 1) {
            tracker.setLineCap(static_cast<int>(at(1)));
        } else if (word == "j" && n >= 1) {
            tracker.setLineJoin(static_cast<int>(at(1)));
        } else if (word == "k") {
            tracker.setFillWhite(all(4, 0.0));
        } else if (word == "K") {
            tracker.setStrokeWhite(all(4, 0.0));
        } else if (word == "g") {
            tracker.setFillWhite(all(1, 1.0));
        } else if (word == "G") {
            tracker.setStrokeWhite(all(1, 1.0));
        } else if (word == "rg") {
            tracker.setFillWhite(all(3, 1.0));
        } else if (word == "RG") {
            tracker.setStrokeWhite(all(3, 1.0));
        } else if (word == "x") {
            // A custom colour inks its plate, whatever its process values.
            tracker.setFillWhite(false);
        } else if (word == "X") {
            tracker.setStrokeWhite(false);
        } else if (word == "f" || word == "F" || word == "f*") {
            tracker.fill();
        } else if (word == "S" || word == "s") {
            tracker.stroke(word == "s");
        } else if (word == "B" || word == "b" || word == "B*" || word == "b*") {
            tracker.fillStroke(word == "b" || word == "b*");
        } else if (word == "n" || word == "N") {
            tracker.endPath();
        } else if (word == "*u") {
            tracker.beginCompound();
        } else if (word == "*U") {
            tracker.endCompound();
        }
        operands.clear();
    }
    return tracker.ink();
}

}  // namespace ludmark
