#!/usr/bin/python3
"""Redraws the built-in character outlines with few cubic segments.

Reads the stroke-built masters (tools/glyph_masters.inc, written by
tools/glyph_outlines.py) and writes render/builtin_outlines_data.inc.  Each
master contour is sampled densely and cut at its corners, at the ends of its
long straight runs and at its horizontal and vertical extremes; every piece
between two cuts becomes one line or one cubic segment whose end tangents
follow the master and whose handle lengths are fitted by least squares
(with the samples' parameters refined by Newton steps).  A piece that one
cubic cannot follow within the tolerance is cut again where it strays most.

What the masters fix, the result keeps: the contours and their order and
winding direction, and the extents: those of all the outer contour's points
(control points included, the extents the glyph is drawn to) and the visible
extents of each counter, to the unit.  The extremes become nodes with level
tangents and no control point leaves the box, so the ink reaches the extents
exactly.  The tolerance (0.2 % of the em) is about the ripple of the masters,
which were polygons of the pen strokes smoothed into short curves.

Python 3 standard library only.  Run from the repository root:
    /usr/bin/python3 tools/glyph_fit.py          writes the data file
    /usr/bin/python3 tools/glyph_fit.py --check  fails when it is not current
Prints per glyph the segments before and after and the largest distance
between the old and the new outline, in glyph units.
"""

import math
import re
import sys

MASTERS = 'tools/glyph_masters.inc'
OUTPUT = 'render/builtin_outlines_data.inc'

# Units per em of each set; every length below is a fraction of the em.
EM = {'Main': 7056.0, 'Squared': 841.0, 'Margin': 7056.0}
STEP = 0.001           # sample spacing
TOL = 0.002            # largest distance of a fitted piece from the master
LINE_TOL = 0.00007     # a piece this close to its chord is a straight line
LONG_LINE = 0.06       # a master line this long stays a line (shorter ones are curve samples)
CORNER_DEG = 30.0      # a turn of more than this at a master node is a corner ...
CORNER_SPAN = 0.0085   # ... when it also shows over this arc length either side
CHAIN_DEG = 8.0        # long lines meeting at a turn below this are one stroke
PROMINENCE = 0.0004    # an extreme must stand out this far within its run
MIN_GAP = 0.004        # no cut closer than this to another one

# --- reading the masters ----------------------------------------------------


def read_masters(path):
    src = open(path).read()
    arrays = {}
    for m in re.finditer(r'constexpr std::int32_t (k\w+)\[\] = \{(.*?)\};', src, re.S):
        toks = [t.strip() for t in m.group(2).split(',') if t.strip()]
        contours, cur, i = [], None, 0
        while i < len(toks):
            t = toks[i]
            if t == 'kM':
                cur = {'start': (int(toks[i + 1]), int(toks[i + 2])), 'segs': []}
                i += 3
            elif t == 'kL':
                cur['segs'].append(('L', (int(toks[i + 1]), int(toks[i + 2]))))
                i += 3
            elif t == 'kC':
                v = [int(x) for x in toks[i + 1:i + 7]]
                cur['segs'].append(('C', (v[0], v[1]), (v[2], v[3]), (v[4], v[5])))
                i += 7
            elif t == 'kZ':
                contours.append(cur)
                i += 1
            else:
                sys.exit('unknown token %s in %s' % (t, m.group(1)))
        arrays[m.group(1)] = contours
    table = re.findall(r'\{GlyphSet::(\w+), (\d+), (\d+), (k\w+), std::size\(\w+\)\}', src)
    return [(cset, int(byte), int(variant), name, arrays[name]) for cset, byte, variant, name in table]


# --- small geometry ---------------------------------------------------------


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1])


def add(a, b):
    return (a[0] + b[0], a[1] + b[1])


def mul(a, s):
    return (a[0] * s, a[1] * s)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1]


def length(a):
    return math.hypot(a[0], a[1])


def unit(a):
    d = length(a)
    return (a[0] / d, a[1] / d) if d > 0 else (0.0, 0.0)


def angle(a, b):
    """Turn in degrees from direction a to direction b."""
    return math.degrees(math.acos(max(-1.0, min(1.0, dot(unit(a), unit(b))))))


def bez(p, t):
    u = 1 - t
    return (u * u * u * p[0][0] + 3 * u * u * t * p[1][0] + 3 * u * t * t * p[2][0] + t * t * t * p[3][0],
            u * u * u * p[0][1] + 3 * u * u * t * p[1][1] + 3 * u * t * t * p[2][1] + t * t * t * p[3][1])


def bez1(p, t):
    u = 1 - t
    return (3 * (u * u * (p[1][0] - p[0][0]) + 2 * u * t * (p[2][0] - p[1][0]) + t * t * (p[3][0] - p[2][0])),
            3 * (u * u * (p[1][1] - p[0][1]) + 2 * u * t * (p[2][1] - p[1][1]) + t * t * (p[3][1] - p[2][1])))


def bez2(p, t):
    u = 1 - t
    return (6 * (u * (p[2][0] - 2 * p[1][0] + p[0][0]) + t * (p[3][0] - 2 * p[2][0] + p[1][0])),
            6 * (u * (p[2][1] - 2 * p[1][1] + p[0][1]) + t * (p[3][1] - 2 * p[2][1] + p[1][1])))


def seg_points(p0, seg):
    return [p0, seg[1], seg[1], seg[1]] if seg[0] == 'L' else [p0, seg[1], seg[2], seg[3]]


def start_tangent(p):
    for q in p[1:]:
        if q != p[0]:
            return unit(sub(q, p[0]))
    return (0.0, 0.0)


def end_tangent(p):
    for q in reversed(p[:-1]):
        if q != p[3]:
            return unit(sub(p[3], q))
    return (0.0, 0.0)


def axis_extremes(p, k):
    """Parameters in (0, 1) where coordinate k of the cubic p is level."""
    a = -p[0][k] + 3 * p[1][k] - 3 * p[2][k] + p[3][k]
    b = 2 * (p[0][k] - 2 * p[1][k] + p[2][k])
    c = p[1][k] - p[0][k]
    if abs(a) < 1e-12:
        roots = [-c / b] if abs(b) > 1e-12 else []
    else:
        d = b * b - 4 * a * c
        roots = [] if d < 0 else [(-b + math.sqrt(d)) / (2 * a), (-b - math.sqrt(d)) / (2 * a)]
    return [t for t in roots if 0 < t < 1]


def curve_box(start, segs):
    """Exact extents of a contour: x0, x1, y0, y1."""
    xs, ys = [start[0]], [start[1]]
    cur = start
    for seg in segs:
        p = seg_points(cur, seg)
        for k, vals in ((0, xs), (1, ys)):
            vals.append(p[3][k])
            if seg[0] == 'C':
                vals += [bez(p, t)[k] for t in axis_extremes(p, k)]
        cur = p[3]
    return min(xs), max(xs), min(ys), max(ys)


# --- the master as samples --------------------------------------------------


class Sampled:
    """A closed master contour as dense samples: point, tangent, and for each
    master node the index of its sample."""

    def __init__(self, contour, step):
        self.pts, self.tan, self.node_at = [], [], []
        self.segs = []   # (kind, p (4 points), first sample index)
        cur = contour['start']
        for seg in contour['segs']:
            p = seg_points(cur, seg)
            self.node_at.append(len(self.pts))
            self.segs.append((seg[0], p, len(self.pts)))
            chord = length(sub(p[3], p[0])) + length(sub(p[1], p[0])) + length(sub(p[2], p[1])) + \
                length(sub(p[3], p[2]))
            n = max(1, int(math.ceil(chord / step)))
            for i in range(n):
                t = i / n
                self.pts.append(bez(p, t) if seg[0] == 'C' else add(p[0], mul(sub(p[3], p[0]), t)))
                d = bez1(p, t) if seg[0] == 'C' else sub(p[3], p[0])
                self.tan.append(unit(d) if length(d) > 1e-9 else start_tangent(p))
            cur = p[3]
        self.n = len(self.pts)
        # Arc length at every sample, for distances along the contour.
        self.arc = [0.0]
        for i in range(1, self.n + 1):
            self.arc.append(self.arc[-1] + length(sub(self.pts[i % self.n], self.pts[i - 1])))
        self.total = self.arc[-1]

    def along(self, i, j):
        """Arc length from sample i forward to sample j."""
        d = self.arc[j % self.n] - self.arc[i % self.n]
        return d if d >= 0 else d + self.total

    def span(self, i, j):
        """Samples from i forward to j, both included."""
        out = [self.pts[i % self.n]]
        k = i
        while k % self.n != j % self.n:
            k += 1
            out.append(self.pts[k % self.n])
        return out

    def at_arc(self, i, d):
        """Sample about d along the contour from i (d may be negative)."""
        k = i
        if d >= 0:
            while self.along(i, k) < d and self.along(i, k + 1) >= self.along(i, k):
                k += 1
        else:
            while self.along(k, i) < -d and self.along(k - 1, i) >= self.along(k, i):
                k -= 1
        return self.pts[k % self.n]


# --- cutting the contour ----------------------------------------------------


class Cut:
    def __init__(self, idx, tin, tout, kind, point=None):
        self.idx, self.tin, self.tout, self.kind = idx, tin, tout, kind
        self.point = point   # a moved (snapped) position, else the sample's


def find_cuts(s, em, box):
    n_nodes = len(s.segs)
    cuts = {}
    # Corners: a turn at a master node that also shows over a short span.
    span = CORNER_SPAN * em
    for k in range(n_nodes):
        prev, cur = s.segs[k - 1], s.segs[k]
        tin, tout = end_tangent(prev[1]), start_tangent(cur[1])
        if angle(tin, tout) <= CORNER_DEG:
            continue
        i = cur[2]
        wide = angle(sub(s.pts[i], s.at_arc(i, -span)), sub(s.at_arc(i, span), s.pts[i]))
        if wide > CORNER_DEG * 0.8:
            cuts[i] = Cut(i, tin, tout, 'corner')
    # Long master lines stay lines; their ends are cuts, their direction the
    # tangent of a smooth neighbour.  A chain of long lines meeting at slight
    # turns is a curve drawn as a polygon (or one line when it is straight).
    def is_long(k):
        kind, p, _ = s.segs[k % n_nodes]
        return kind == 'L' and length(sub(p[3], p[0])) >= LONG_LINE * em

    def slight(k):   # the turn at node k between two long lines
        return is_long(k - 1) and is_long(k) and angle(end_tangent(s.segs[(k - 1) % n_nodes][1]),
                                                        start_tangent(s.segs[k % n_nodes][1])) < CHAIN_DEG
    lines = {}   # first sample of a line -> sample of its end
    k0 = 0
    while k0 < n_nodes and slight(k0):
        k0 += 1
    done = 0
    k = k0
    while done < n_nodes:
        if not is_long(k):
            k, done = k + 1, done + 1
            continue
        first = k
        while slight(k + 1) and done < n_nodes - 1:
            k, done = k + 1, done + 1
        last = k
        k, done = k + 1, done + 1
        a, b = s.segs[first % n_nodes][1][0], s.segs[last % n_nodes][1][3]
        inner = [s.segs[j % n_nodes][1][3] for j in range(first, last)]
        chord = sub(b, a)
        if any(abs((p[0] - a[0]) * chord[1] - (p[1] - a[1]) * chord[0]) / length(chord) > LINE_TOL * em
               for p in inner):
            continue
        d = unit(chord)
        i, j = s.segs[first % n_nodes][2], s.segs[(last + 1) % n_nodes][2]
        lines[i] = j
        if i in cuts:
            cuts[i].tout = d
        else:
            cuts[i] = Cut(i, d, d, 'line')
        if j in cuts:
            cuts[j].tin = d
        else:
            cuts[j] = Cut(j, d, d, 'line')
    # Extremes in x and y between those cuts (the middle of a level run).
    extremes = []
    for k in (0, 1):
        vals = [round(p[k], 6) for p in s.pts]   # level means level, not 1e-13 apart
        for i in range(s.n):
            v = vals[i]
            if vals[i - 1] == v:
                continue
            b = i
            while vals[(b + 1) % s.n] == v:
                b += 1
            before, after = vals[i - 1], vals[(b + 1) % s.n]
            if v > before and v > after:
                sign = 1
            elif v < before and v < after:
                sign = -1
            else:
                continue
            mid = (i + b) // 2 % s.n
            if any(j % s.n in cuts for j in range(i, b + 1)):
                continue   # a level stretch that ends in a cut: a line, already cut

            # Prominence within the run: how far it falls either way before a
            # cut or a higher point.
            def fall(direction, start, sign=sign, v=v):
                j, drop = start, 0.0
                while True:
                    j += direction
                    w = vals[j % s.n]
                    if sign * (w - v) > 1e-9:
                        return drop
                    drop = max(drop, sign * (v - w))
                    if (j % s.n) in cuts or j % s.n == start % s.n:
                        return drop
            if min(fall(-1, i), fall(1, b)) < PROMINENCE * em:
                continue
            extremes.append((mid, k, sign))
    # The extremes of the whole contour always become nodes, at the contour's
    # exact extents (unless a cut already stands there).
    target = {(0, -1): box[0], (0, 1): box[1], (1, -1): box[2], (1, 1): box[3]}
    global_idx = set()
    for k in (0, 1):
        for sign in (-1, 1):
            want = target[(k, sign)]
            if any(abs((c.point or s.pts[c.idx])[k] - want) < 0.5 for c in cuts.values()):
                continue
            # An extreme already found that reaches it (the middle of a level
            # stretch) serves; else the farthest sample.
            found = [e[0] for e in extremes if e[1] == k and e[2] == sign and abs(s.pts[e[0]][k] - want) < 0.5]
            if found:
                global_idx.add(found[0])
                continue
            best = max(range(s.n), key=lambda i, k=k, sign=sign: sign * s.pts[i][k])
            global_idx.add(best)
            extremes.append((best, k, sign))
    for i, k, sign in sorted(extremes, key=lambda e: (e[0] not in global_idx, e[0])):
        if i in cuts:
            continue
        near = [c for c in cuts if min(s.along(c, i), s.along(i, c)) < MIN_GAP * em]
        if near and i not in global_idx:
            continue
        # Travel direction along the level tangent.
        d = sub(s.pts[(i + 1) % s.n], s.pts[i - 1])
        t = (math.copysign(1.0, d[0]), 0.0) if k == 1 else (0.0, math.copysign(1.0, d[1]))
        point = list(s.pts[i])
        if i in global_idx:
            point[k] = target[(k, sign)]
        cuts[i] = Cut(i, t, t, 'extreme', tuple(point))
    return [cuts[i] for i in sorted(cuts)], lines


# --- fitting one piece ------------------------------------------------------


def fit_cubic(q, t0, t1, tol):
    """One cubic from q[0] to q[-1] leaving along t0 and arriving along t1.
    Returns the control points and the largest distance of q from it."""
    p0, p3 = q[0], q[-1]
    chord = length(sub(p3, p0))
    # Chord-length parameters.
    u = [0.0]
    for i in range(1, len(q)):
        u.append(u[-1] + length(sub(q[i], q[i - 1])))
    u = [x / u[-1] for x in u] if u[-1] > 0 else [i / (len(q) - 1) for i in range(len(q))]
    best = None
    for _ in range(12):
        c00 = c01 = c11 = x0 = x1 = 0.0
        for uk, qk in zip(u, q):
            b0, b1, b2, b3 = (1 - uk) ** 3, 3 * uk * (1 - uk) ** 2, 3 * uk * uk * (1 - uk), uk ** 3
            a1, a2 = mul(t0, b1), mul(t1, -b2)
            c00 += dot(a1, a1)
            c01 += dot(a1, a2)
            c11 += dot(a2, a2)
            rest = sub(qk, add(mul(p0, b0 + b1), mul(p3, b2 + b3)))
            x0 += dot(a1, rest)
            x1 += dot(a2, rest)
        det = c00 * c11 - c01 * c01
        al = ar = chord / 3
        if abs(det) > 1e-9:
            al, ar = (x0 * c11 - x1 * c01) / det, (c00 * x1 - c01 * x0) / det
        if al < chord * 0.02 or ar < chord * 0.02 or al > chord * 1.5 or ar > chord * 1.5:
            al = ar = chord / 3
        p = [p0, add(p0, mul(t0, al)), sub(p3, mul(t1, ar)), p3]
        err, worst = 0.0, 0
        for k, (uk, qk) in enumerate(zip(u, q)):
            e = length(sub(bez(p, uk), qk))
            if e > err:
                err, worst = e, k
        if best is None or err < best[1]:
            best = (p, err, worst)
        if err < tol * 0.25:
            break
        # Newton steps toward the nearest point of the curve.
        nu = []
        for uk, qk in zip(u, q):
            d = sub(bez(p, uk), qk)
            d1, d2 = bez1(p, uk), bez2(p, uk)
            den = dot(d1, d1) + dot(d, d2)
            nu.append(min(1.0, max(0.0, uk - dot(d, d1) / den)) if abs(den) > 1e-12 else uk)
        nu[0], nu[-1] = 0.0, 1.0
        u = nu
    return best


def fit_piece(s, a, b, em, out):
    """Appends to out the segments from cut a to cut b: a line when the
    master runs straight, else as few cubics as follow it within the
    tolerance, each reaching as far as one cubic can."""
    pa = a.point or s.pts[a.idx]
    pb = b.point or s.pts[b.idx]
    q = s.span(a.idx, b.idx)
    q[0], q[-1] = pa, pb
    chord = sub(pb, pa)
    if length(chord) > 0:
        off = max(abs((p[0] - pa[0]) * chord[1] - (p[1] - pa[1]) * chord[0]) / length(chord) for p in q)
        if off <= LINE_TOL * em:
            out.append(('L', pb))
            return
    tol = TOL * em
    first, tin = 0, a.tout
    while True:
        p, err, _ = fit_cubic(q[first:], tin, b.tin, tol)
        if err <= tol or len(q) - first < 8:
            out.append(('C', p[1], p[2], pb))
            return
        # The farthest sample one cubic still reaches (a binary search: a
        # shorter stretch of a smooth master never fits worse).
        lo, hi, best = first + 3, len(q) - 4, None
        while lo <= hi:
            mid = (lo + hi) // 2
            t = s.tan[(a.idx + mid) % s.n]
            p, err, _ = fit_cubic(q[first:mid + 1], tin, t, tol)
            if err <= tol:
                best, lo = (mid, p, t), mid + 1
            else:
                hi = mid - 1
        if best is None:
            mid = (first + len(q)) // 2
            t = s.tan[(a.idx + mid) % s.n]
            p, _, _ = fit_cubic(q[first:mid + 1], tin, t, tol)
            best = (mid, p, t)
        mid, p, t = best
        # A last stretch much shorter than this one: two even halves instead.
        rest = len(q) - 1 - mid
        if rest < (mid - first) / 3:
            half = (first + len(q) - 1) // 2
            th = s.tan[(a.idx + half) % s.n]
            p1, e1, _ = fit_cubic(q[first:half + 1], tin, th, tol)
            p2, e2, _ = fit_cubic(q[half:], th, b.tin, tol)
            if e1 <= tol and e2 <= tol:
                out.append(('C', p1[1], p1[2], q[half]))
                out.append(('C', p2[1], p2[2], pb))
                return
        out.append(('C', p[1], p[2], q[mid]))
        first, tin = mid, t


# --- a whole contour --------------------------------------------------------


def point_box(contour):
    pts = [contour['start']] + [p for seg in contour['segs'] for p in seg[1:]]
    return min(p[0] for p in pts), max(p[0] for p in pts), min(p[1] for p in pts), max(p[1] for p in pts)


def target_box(contour, outer):
    """The extents a redrawn contour keeps: for the outer contour those of all
    the master's points, control points included (the extents the glyph is
    drawn to); for a counter its visible extents to the unit."""
    if outer:
        return point_box(contour)
    return tuple(int(round(v)) for v in curve_box(contour['start'], contour['segs']))


def fit_contour(contour, em, outer):
    box = target_box(contour, outer)
    s = Sampled(contour, STEP * em)
    cuts, lines = find_cuts(s, em, box)
    segs = []
    for i, a in enumerate(cuts):
        b = cuts[(i + 1) % len(cuts)]
        if lines.get(a.idx) == b.idx:
            segs.append(('L', b.point or s.pts[b.idx]))
        else:
            fit_piece(s, a, b, em, segs)
    start = cuts[0].point or s.pts[cuts[0].idx]
    return to_integers(start, segs, box)


def to_integers(start, segs, box):
    x0, x1, y0, y1 = box

    def node(p):
        return (int(round(p[0])), int(round(p[1])))

    def ctrl(p):
        return (max(x0, min(x1, int(round(p[0])))), max(y0, min(y1, int(round(p[1])))))
    s0 = node(start)
    out = []
    cur = s0
    for seg in segs:
        end = node(seg[-1])
        if seg[0] == 'L':
            if end != cur:
                out.append(('L', end))
        else:
            c1, c2 = ctrl(seg[1]), ctrl(seg[2])
            if end == cur and c1 == cur and c2 == cur:
                continue
            out.append(('C', c1, c2, end))
        cur = end
    return {'start': s0, 'segs': out}


# --- checking ---------------------------------------------------------------


def polyline(contour, step):
    pts = [contour['start']]
    cur = contour['start']
    for seg in contour['segs']:
        p = seg_points(cur, seg)
        n = 1 if seg[0] == 'L' else max(2, int(math.ceil(length(sub(p[3], p[0])) / step)) * 2)
        pts += [bez(p, i / n) if seg[0] == 'C' else add(p[0], mul(sub(p[3], p[0]), i / n)) for i in range(1, n + 1)]
        cur = p[3]
    return pts


def seg_dist(p, a, b):
    ab = sub(b, a)
    L2 = dot(ab, ab)
    t = 0.0 if L2 == 0 else max(0.0, min(1.0, dot(sub(p, a), ab) / L2))
    return length(sub(p, add(a, mul(ab, t))))


def distance(c1, c2, step):
    """Largest distance of a point of outline c1 from outline c2."""
    poly = polyline(c2, step)
    cell = step * 20
    grid = {}
    for i in range(len(poly) - 1):
        a, b = poly[i], poly[i + 1]
        for gx in range(int(math.floor(min(a[0], b[0]) / cell)), int(math.floor(max(a[0], b[0]) / cell)) + 1):
            for gy in range(int(math.floor(min(a[1], b[1]) / cell)), int(math.floor(max(a[1], b[1]) / cell)) + 1):
                grid.setdefault((gx, gy), []).append(i)
    worst = 0.0
    for p in polyline(c1, step):
        gx, gy = int(math.floor(p[0] / cell)), int(math.floor(p[1] / cell))
        r, best = 0, None
        while best is None or best > (r - 1) * cell:
            for x in range(gx - r, gx + r + 1):
                for y in range(gy - r, gy + r + 1):
                    if max(abs(x - gx), abs(y - gy)) != r:
                        continue
                    for i in grid.get((x, y), ()):
                        d = seg_dist(p, poly[i], poly[i + 1])
                        if best is None or d < best:
                            best = d
            r += 1
        worst = max(worst, best)
    return worst


def signed_area(contour):
    pts = polyline(contour, 20.0)
    return sum(pts[i][0] * pts[i + 1][1] - pts[i + 1][0] * pts[i][1] for i in range(len(pts) - 1)) / 2


# --- writing ----------------------------------------------------------------


def emit(glyphs):
    out = ['// Generated by tools/glyph_fit.py from tools/glyph_masters.inc: outlines of',
           '// the built-in characters (integer glyph units, y up; outer contour',
           '// clockwise, counters counter-clockwise).  Do not edit by hand; change the',
           '// masters or the fitting and run it again.',
           '']
    for cset, byte, variant, name, contours in glyphs:
        vals = []
        for c in contours:
            vals += ['M', c['start'][0], c['start'][1]]
            for seg in c['segs']:
                if seg[0] == 'L':
                    vals += ['L', seg[1][0], seg[1][1]]
                else:
                    vals += ['C', seg[1][0], seg[1][1], seg[2][0], seg[2][1], seg[3][0], seg[3][1]]
            vals += ['Z']
        text = ', '.join(str(v) if not isinstance(v, str) else 'k' + v for v in vals)
        lines, line = [], ''
        for tok in text.split(', '):
            if len(line) + len(tok) > 108:
                lines.append(line.rstrip())
                line = ''
            line += tok + ', '
        lines.append(line.rstrip().rstrip(','))
        out.append('constexpr std::int32_t %s[] = {' % name)
        out += ['    ' + ln for ln in lines]
        out.append('};')
    out.append('')
    out.append('constexpr GeneratedGlyph kGeneratedGlyphs[] = {')
    for cset, byte, variant, name, _ in glyphs:
        out.append('    {GlyphSet::%s, %d, %d, %s, std::size(%s)},' % (cset, byte, variant, name, name))
    out.append('};')
    return '\n'.join(out) + '\n'


def main():
    check = '--check' in sys.argv[1:]
    masters = read_masters(MASTERS)
    result = []
    failed = False
    for cset, byte, variant, name, contours in masters:
        em = EM[cset]
        fitted = [fit_contour(c, em, i == 0) for i, c in enumerate(contours)]
        before = sum(len(c['segs']) for c in contours)
        after = sum(len(c['segs']) for c in fitted)
        dev = 0.0
        for i, (old, new) in enumerate(zip(contours, fitted)):
            step = STEP * em
            dev = max(dev, distance(old, new, step), distance(new, old, step))
            if (signed_area(old) < 0) != (signed_area(new) < 0):
                print('%s: a contour turned round' % name)
                failed = True
            ob = target_box(old, i == 0)
            nb = curve_box(new['start'], new['segs'])
            if any(abs(a - b) > 1e-9 for a, b in zip(ob, nb)) or point_box(new) != ob:
                print('%s: extents %s, master %s' % (name, nb, ob))
                failed = True
        print('%-16s %4d -> %3d segments, largest distance %.2f units (%.3f %% of the em)'
              % (name, before, after, dev, 100 * dev / em))
        result.append((cset, byte, variant, name, fitted))
    if failed:
        sys.exit('the fitted outlines lost a property of the masters')
    data = emit(result)
    if check:
        if open(OUTPUT).read() != data:
            sys.exit('%s is not what %s makes of %s' % (OUTPUT, sys.argv[0], MASTERS))
        return
    with open(OUTPUT, 'w') as f:
        f.write(data)


if __name__ == '__main__':
    main()
