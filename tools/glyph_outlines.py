#!/usr/bin/python3
"""Generates tools/glyph_masters.inc, the master outlines of the built-in
characters (main set, squared set, margin letters), from which
tools/glyph_fit.py redraws render/builtin_outlines_data.inc with few segments.

Each glyph is drawn here as pen strokes along a centre line (lines and cubic
curves) or as plain polygons; the strokes are united into filled shapes
(shapely, Debian package python3-shapely), fitted to the glyph's box, turned
clockwise (outer contour) and counter-clockwise (counters) and written back as
lines and smooth cubic curves in integer glyph units.

Run from the repository root:  /usr/bin/python3 tools/glyph_outlines.py
and then tools/glyph_fit.py.
The light "0", the hyphen and the light-margin chevrons are fixed outlines and
live in the C++ source itself.
"""

import math
import sys

from shapely.geometry import LineString, Polygon, MultiPolygon
from shapely.geometry.polygon import orient
from shapely.ops import unary_union

ROUND, FLAT, SQUARE = 1, 2, 3
JROUND, JMITRE = 1, 2


def bez(p0, p1, p2, p3, n=28):
    pts = []
    for i in range(1, n + 1):
        t = i / n
        u = 1 - t
        pts.append((u * u * u * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t * t * t * p3[0],
                    u * u * u * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t * t * t * p3[1]))
    return pts


def path(*items):
    """('M', x, y), ('L', x, y), ('C', x1, y1, x2, y2, x3, y3) -> point list."""
    pts = []
    for it in items:
        if it[0] == 'M':
            pts.append((it[1], it[2]))
        elif it[0] == 'L':
            pts.append((it[1], it[2]))
        elif it[0] == 'C':
            pts.extend(bez(pts[-1], (it[1], it[2]), (it[3], it[4]), (it[5], it[6])))
    return pts


def ellipse(cx, cy, rx, ry, n=96):
    return [(cx + rx * math.cos(2 * math.pi * i / n), cy + ry * math.sin(2 * math.pi * i / n)) for i in range(n + 1)]


def arc(cx, cy, rx, ry, a0, a1, n=40):
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]


def stroke(lines, w, cap=ROUND, join=JROUND):
    shapes = [LineString(p).buffer(w / 2, cap_style=cap, join_style=join, mitre_limit=4.0, resolution=24)
              for p in lines]
    return unary_union(shapes)


def poly(*pts):
    return Polygon(pts)


def fit(shape, box, uniform=False, centre_x=None):
    """Maps shape's bounds onto box (x0, x1, y0, y1).  uniform: scale by the
    height only and centre on centre_x."""
    minx, miny, maxx, maxy = shape.bounds
    x0, x1, y0, y1 = box
    sy = (y1 - y0) / (maxy - miny)
    if uniform:
        sx = sy
        w = (maxx - minx) * sx
        cx = centre_x if centre_x is not None else (x0 + x1) / 2
        ox = cx - w / 2
        if w > (x1 - x0):  # too wide: squeeze to the box rather than shrink the height
            sx = (x1 - x0) / (maxx - minx)
            w = x1 - x0
            ox = max(x0, min(x1 - w, cx - w / 2))
    else:
        sx = (x1 - x0) / (maxx - minx)
        ox = x0

    def tf(p):
        return (ox + (p[0] - minx) * sx, y0 + (p[1] - miny) * sy)
    return tf


def rings_of(shape):
    if isinstance(shape, MultiPolygon):
        sys.exit('glyph falls apart into %d pieces' % len(shape.geoms))
    shape = orient(shape, sign=-1.0)  # exterior clockwise, holes counter-clockwise
    return [list(shape.exterior.coords)[:-1]] + [list(h.coords)[:-1] for h in shape.interiors]


def norm(v):
    d = math.hypot(v[0], v[1])
    return (v[0] / d, v[1] / d) if d > 0 else (0.0, 0.0)


def to_segments(ring, box, corner_deg=38.0):
    """Closed ring of integer points -> ops: smooth runs become cubic curves
    (tangents from the neighbours), sharp corners and straight runs stay lines.
    Control points are kept inside the box so the extents hold."""
    n = len(ring)
    x0, x1, y0, y1 = box
    corner = []
    for i in range(n):
        a, b, c = ring[i - 1], ring[i], ring[(i + 1) % n]
        d1 = norm((b[0] - a[0], b[1] - a[1]))
        d2 = norm((c[0] - b[0], c[1] - b[1]))
        cosang = max(-1.0, min(1.0, d1[0] * d2[0] + d1[1] * d2[1]))
        corner.append(math.degrees(math.acos(cosang)) > corner_deg)

    def tangent(i):
        a, c = ring[i - 1], ring[(i + 1) % n]
        return norm((c[0] - a[0], c[1] - a[1]))

    def clampx(v):
        return max(x0, min(x1, int(round(v))))

    def clampy(v):
        return max(y0, min(y1, int(round(v))))

    ops = [('M', ring[0])]
    for i in range(n):
        p, q = ring[i], ring[(i + 1) % n]
        seg = (q[0] - p[0], q[1] - p[1])
        ln = math.hypot(*seg)
        d = norm(seg)
        t0 = d if corner[i] else tangent(i)
        t1 = d if corner[(i + 1) % n] else tangent((i + 1) % n)
        c1 = (p[0] + t0[0] * ln / 3, p[1] + t0[1] * ln / 3)
        c2 = (q[0] - t1[0] * ln / 3, q[1] - t1[1] * ln / 3)

        def off(c):  # distance of a control point from the chord
            return abs((c[0] - p[0]) * d[1] - (c[1] - p[1]) * d[0])
        if ln < 1 or max(off(c1), off(c2)) < max(2.0, 0.012 * ln):
            ops.append(('L', q))
        else:
            ops.append(('C', (clampx(c1[0]), clampy(c1[1])), (clampx(c2[0]), clampy(c2[1])), q))
    return ops


def build(shape, box, tol, uniform=False, centre_x=None):
    tf = fit(shape, box, uniform, centre_x)
    out = []
    for ring in rings_of(shape):
        pts = [tf(p) for p in ring]
        pts = list(Polygon(pts).simplify(tol, preserve_topology=True).exterior.coords)[:-1] if len(pts) > 3 else pts
        ip = []
        for p in pts:
            q = (int(round(p[0])), int(round(p[1])))
            if not ip or ip[-1] != q:
                ip.append(q)
        if ip[0] == ip[-1]:
            ip.pop()
        # The simplification may have turned the ring; keep the orientation asked for.
        area = sum(ip[i][0] * ip[(i + 1) % len(ip)][1] - ip[(i + 1) % len(ip)][0] * ip[i][1] for i in range(len(ip)))
        want_cw = not out
        if (area < 0) != want_cw:
            ip.reverse()
        bx = box
        if uniform:
            xs = [p[0] for p in ip]
            bx = (min(xs), max(xs), box[2], box[3])
        out.append(to_segments(ip, bx))
    # Extents of the on-curve points of the outer contour (rounded fit) are the box.
    return out


GLYPHS = []


def add(cset, byte, variant, shape, box, contours, tol, uniform=False, centre_x=None):
    contours_ops = build(shape, box, tol, uniform, centre_x)
    if len(contours_ops) != contours:
        sys.exit('set %s byte %d variant %d: %d contours, want %d' % (cset, byte, variant, len(contours_ops), contours))
    GLYPHS.append((cset, byte, variant, contours_ops))


# --- main set digits (light and heavy) -----------------------------------
W, H = 2700, 4950


def digit_strokes(d):
    if d == 0:
        return [ellipse(W / 2, H / 2, W / 2, H / 2)]
    if d == 1:
        return [[(450, 3850), (1500, H), (1500, 0)]]
    if d == 2:
        return [path(('M', 120, 3800), ('C', 300, 4800, 1000, H, 1400, H), ('C', 2200, H, 2650, 4400, 2650, 3650),
                     ('C', 2650, 2900, 2000, 2450, 0, 0), ('L', W, 0))]
    if d == 3:
        return [path(('M', 150, H), ('L', 2500, H), ('L', 1100, 2950), ('C', 2100, 3050, W, 2450, W, 1450),
                     ('C', W, 400, 2000, 0, 1300, 0), ('C', 700, 0, 250, 250, 50, 750))]
    if d == 4:
        return [[(500, H), (0, 1450), (W, 1450)], [(2000, 3300), (2000, 0)]]
    if d == 5:
        return [path(('M', 2550, H), ('L', 250, H), ('L', 120, 2650), ('C', 500, 3000, 900, 3150, 1350, 3150),
                     ('C', 2200, 3150, W, 2600, W, 1550), ('C', W, 450, 2000, 0, 1300, 0),
                     ('C', 700, 0, 250, 250, 40, 700))]
    if d == 6:
        return [path(('M', 2400, 4750), ('C', 1300, 5300, 0, 4700, 0, 1700)), ellipse(W / 2, 1550, W / 2, 1550)]
    if d == 7:
        return [path(('M', 0, H), ('L', W, H), ('C', 1700, 3300, 1000, 1800, 900, 0))]
    if d == 8:
        return [ellipse(W / 2, 3750, 1120, 1200), ellipse(W / 2, 1350, W / 2, 1350)]
    if d == 9:
        return [path(('M', 300, 200), ('C', 1400, -350, W, 250, W, 3250)), ellipse(W / 2, H - 1550, W / 2, 1550)]


DIGIT_BOX = (585, 3954, 537, 6126)
for d in range(1, 10):
    add('main', 48 + d, 0, stroke(digit_strokes(d), 620), DIGIT_BOX, 3 if d == 8 else 2 if d in (6, 9) else 1,
        5, uniform=True, centre_x=2270)
for d in range(10):
    add('main', 48 + d, 1, stroke(digit_strokes(d), 900), DIGIT_BOX, 3 if d == 8 else 2 if d in (0, 6, 9) else 1,
        5, uniform=True, centre_x=2270)


# --- heavy geometric digits (bytes 174..183) and the squared set -----------
GW, GH = 3000, 4600


def square_digit(d, W=GW, H=GH, open4=False):
    M = H / 2
    if d == 4 and open4:
        return [[(0, H), (0, H * 0.34), (W, H * 0.34)], [(W * 0.72, H * 0.62), (W * 0.72, 0)]]
    if d == 0:
        return [[(0, 0), (0, H), (W, H), (W, 0), (0, 0), (0, H)]]
    if d == 1:
        return [[(W / 2, 0), (W / 2, H)]]
    if d == 2:
        return [[(0, H), (W, H), (W, M), (0, M), (0, 0), (W, 0)]]
    if d == 3:
        return [[(0, H), (W, H), (W, 0), (0, 0)], [(W * 0.3, M), (W, M)]]
    if d == 4:
        return [[(W * 0.72, 0), (W * 0.72, H), (0, H * 0.34), (W, H * 0.34)]]
    if d == 5:
        return [[(W, H), (0, H), (0, M), (W, M), (W, 0), (0, 0)]]
    if d == 6:
        return [[(W, H), (0, H), (0, 0), (W, 0), (W, M), (0, M)]]
    if d == 7:
        return [[(0, H), (W, H), (W, 0)]]
    if d == 8:
        return [[(0, 0), (0, H), (W, H), (W, 0), (0, 0), (0, H)], [(0, M), (W, M)]]
    if d == 9:
        return [[(0, 0), (W, 0), (W, H), (0, H), (0, M), (W, M)]]


GEO_BOX = (381, 4198, 524, 6084)
for d in range(10):
    geo = stroke(square_digit(d), 1000, cap=SQUARE if d != 1 else FLAT, join=JMITRE)
    if d == 1:
        geo = Polygon([(0, 0), (0, GH + 1000), (1000, GH + 1000), (1000, 0)])
    add('main', 174 + d, 0, geo, GEO_BOX, 3 if d == 8 else 2 if d in (0, 4, 6, 9) else 1, 5,
        uniform=True, centre_x=2290)

SQ_BOX = (12, 622, -7, 877)
for d in range(1, 10):
    sq = stroke(square_digit(d, 480, 760, open4=True), 110)
    add('squared', 48 + d, 0, sq, SQ_BOX, 3 if d == 8 else 2 if d in (6, 9) else 1, 1, uniform=True, centre_x=317)

add('squared', ord('-'), 0, stroke([[(0, 0), (380, 0)]], 110), (54, 542, 253, 364), 1, 1)

# Squared letters: uniform rounded strokes of 110 units on squared forms.
add('squared', ord('B'), 0, stroke([[(0, 0), (0, 780), (480, 780), (560, 700), (560, 470), (480, 390), (0, 390)],
                                    [(480, 390), (600, 310), (600, 80), (520, 0), (0, 0)]], 110),
    (84, 651, 0, 889), 3, 1)
add('squared', ord('I'), 0, stroke([[(0, 0), (560, 0)], [(0, 780), (560, 780)], [(280, 0), (280, 780)]], 110),
    (52, 618, 0, 898), 1, 1)
add('squared', ord('N'), 0, stroke([[(0, 0), (0, 800), (560, 0), (560, 800)]], 110), (55, 613, -8, 918), 1, 1)
add('squared', ord('S'), 0, stroke([[(560, 760), (0, 760), (0, 470), (560, 290), (560, 0), (0, 0)]], 110),
    (72, 639, -2, 866), 1, 1)
add('squared', ord('X'), 0, stroke([[(0, 0), (560, 780)], [(0, 780), (560, 0)]], 110), (67, 650, -7, 872), 1, 1)


# --- main set letters ------------------------------------------------------
def s_curve(Wd, Hd):
    return path(('M', Wd * 0.93, Hd * 0.86), ('C', Wd * 0.75, Hd * 1.02, Wd * 0.25, Hd * 1.05, Wd * 0.05, Hd * 0.82),
                ('C', -Wd * 0.12, Hd * 0.58, Wd * 0.2, Hd * 0.5, Wd * 0.5, Hd * 0.47),
                ('C', Wd * 0.85, Hd * 0.43, Wd * 1.1, Hd * 0.33, Wd * 0.97, Hd * 0.15),
                ('C', Wd * 0.8, -Hd * 0.06, Wd * 0.2, -Hd * 0.04, Wd * 0.02, Hd * 0.15))


def b_strokes(Wd, Hd):
    m = Hd * 0.53
    return [path(('M', 0, 0), ('L', 0, Hd), ('L', Wd * 0.55, Hd), ('C', Wd * 0.9, Hd, Wd * 0.92, m, Wd * 0.55, m),
                 ('L', 0, m)),
            path(('M', Wd * 0.55, m), ('C', Wd * 1.02, m, Wd * 1.02, 0, Wd * 0.58, 0), ('L', 0, 0))]


def m_strokes(Wd, Hd, mid=0.25):
    return [[(0, 0), (0, Hd), (Wd / 2, Hd * mid), (Wd, Hd), (Wd, 0)]]


add('main', ord('%'), 0, stroke([[(0, 0), (3000, 4800)], [(0, 4800), (3000, 0)]], 560, cap=FLAT),
    (456, 4243, 532, 6105), 1, 5)
add('main', ord('('), 0, stroke([[(0, 0), (3000, 4800)], [(0, 4800), (3000, 0)]], 560, cap=FLAT),
    (456, 4243, 532, 6105), 1, 5)
add('main', ord('&'), 0, stroke([s_curve(2900, 4500)], 560), (899, 4368, 602, 5697), 1, 5)
add('main', ord("'"), 0, stroke(m_strokes(3800, 4500), 560, cap=FLAT, join=JMITRE), (204, 4571, 532, 5594), 1, 5)
add('main', ord('B'), 0, stroke(b_strokes(3100, 3900), 950, cap=SQUARE, join=JMITRE), (495, 4539, 533, 5346), 3, 5)
add('main', ord('L'), 0, stroke([[(0, 3900), (0, 0), (2700, 0)]], 950, cap=FLAT, join=JMITRE),
    (290, 3960, 533, 5346), 1, 5)
add('main', ord('M'), 0, stroke(m_strokes(4800, 4400, 0.22), 980, cap=FLAT, join=JMITRE), (248, 6050, 532, 5923), 1, 5)
for b in (ord('N'), ord('^')):
    add('main', b, 0, stroke([[(0, 0), (0, 4700), (2700, 0), (2700, 4700)]], 700, cap=FLAT, join=JMITRE),
        (645, 4049, 621, 5988), 1, 5)
add('main', ord('R'), 0,
    stroke([path(('M', 0, 0), ('L', 0, 3900), ('L', 1900, 3900), ('C', 3000, 3900, 3000, 1900, 1900, 1900),
                 ('L', 0, 1900)), [(1500, 1900), (3150, 0)]], 950, cap=FLAT, join=JMITRE),
    (331, 4551, 574, 5387), 2, 5)
add('main', ord('S'), 0, stroke([s_curve(3100, 4600)], 950), (3, 4129, 562, 6094), 1, 5)
add('main', ord('T'), 0, stroke([[(0, 3900), (3900, 3900)], [(1950, 3900), (1950, 0)]], 950, cap=FLAT, join=JMITRE),
    (98, 4883, 533, 5346), 1, 5)
add('main', ord('W'), 0, stroke([[(0, 4800), (850, 0), (1900, 3200), (2950, 0), (3800, 4800)]], 620, cap=FLAT),
    (934, 4732, 540, 6098), 1, 5)
add('main', ord('['), 0, stroke([[(0, 0), (2000, 0)], [(0, 4600), (2000, 4600)], [(1000, 0), (1000, 4600)]], 740,
                                cap=FLAT, join=JMITRE), (852, 3591, 634, 5972), 1, 5)
for b in (ord('\\'), ord('`')):
    add('main', b, 0, stroke(m_strokes(3100, 4700, 0.3), 740, cap=FLAT, join=JMITRE), (406, 4244, 511, 5941), 1, 5)
add('main', ord(']'), 0, stroke(b_strokes(3100, 4600), 740, cap=SQUARE, join=JMITRE), (435, 4319, 595, 5932), 3, 5)
add('main', ord('_'), 0, stroke([s_curve(2800, 4800)], 740), (590, 4000, 556, 6126), 1, 5)


# --- margin letters: serif P and S -----------------------------------------
p_serif = unary_union([
    stroke([path(('M', 800, 0), ('L', 800, 4900), ('L', 2500, 4900), ('C', 4300, 4900, 4300, 2300, 2500, 2300),
                 ('L', 800, 2300))], 700, cap=FLAT, join=JMITRE),
    Polygon([(0, -350), (2000, -350), (2000, 0), (0, 0)]),
    Polygon([(0, 4900), (1000, 4900), (1000, 5250), (0, 5250)]),
])
add('peacock', ord('P'), 0, p_serif, (39, 4488, 522, 6125), 2, 5)
s_serif = unary_union([
    stroke([s_curve(3000, 5000)], 600),
    Polygon([(2560, 4250), (2960, 4250), (2960, 5600), (2560, 5600)]),
    Polygon([(-300, -500), (100, -500), (100, 900), (-300, 900)]),
])
add('peacock', ord('S'), 0, s_serif, (82, 3886, 533, 6368), 1, 5)


def emit():
    out = ['// Generated by tools/glyph_outlines.py: the master outlines of the built-in',
           '// characters, drawn from pen strokes (integer glyph units, y up; outer contour',
           '// clockwise, counters counter-clockwise).  tools/glyph_fit.py redraws them',
           '// with few segments into render/builtin_outlines_data.inc; the tests compare',
           '// the two.  Do not edit by hand; change the generator and run it again.',
           '']
    names = []
    for cset, byte, variant, contours in GLYPHS:
        name = 'k%s_%d_%d' % (cset.capitalize(), byte, variant)
        names.append((cset, byte, variant, name))
        vals = []
        for ops in contours:
            for op in ops:
                if op[0] == 'M':
                    vals += ['M', op[1][0], op[1][1]]
                elif op[0] == 'L':
                    vals += ['L', op[1][0], op[1][1]]
                else:
                    vals += ['C', op[1][0], op[1][1], op[2][0], op[2][1], op[3][0], op[3][1]]
            vals += ['Z']
        text = ', '.join(str(v) if not isinstance(v, str) else 'k' + v for v in vals)
        lines = []
        line = ''
        for tok in text.split(', '):
            if len(line) + len(tok) > 108:
                lines.append(line.rstrip())
                line = ''
            line += tok + ', '
        lines.append(line.rstrip().rstrip(','))
        out.append('constexpr std::int32_t %s[] = {' % name)
        out += ['    ' + l for l in lines]
        out.append('};')
    out.append('')
    out.append('constexpr GeneratedGlyph kGeneratedGlyphs[] = {')
    for cset, byte, variant, name in names:
        out.append('    {GlyphSet::%s, %d, %d, %s, std::size(%s)},' % (
            {'main': 'Main', 'squared': 'Squared', 'peacock': 'Margin'}[cset], byte, variant, name, name))
    out.append('};')
    return '\n'.join(out) + '\n'


if __name__ == '__main__':
    data = emit()
    with open('tools/glyph_masters.inc', 'w') as f:
        f.write(data)
    print('%d glyphs' % len(GLYPHS))
