#!/usr/bin/env python3
"""Checks of sweep_page.py's --hand-sizes judgement on small documents written as the program writes its
exports (EPS, PostScript and PDF): glyphs that only touch are apart, glyphs that overlap are found and
named (any two, not only neighbours in the order drawn), a line drawn as one outline is counted and not
parted, text on a bar is found and text half a point off it is not, glyphs side by side under a quarter point
apart are found; and a refusal is judged by the size it names, every limit a refusal names taken; a cut mark
on a bar, near one or its trim line across a bar are found.  Needs Ghostscript.

    python3 tools/test_sweep_page.py
"""
import os
import re
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sweep_page  # noqa: E402

# The operators the program's prologue defines, for the PostScript forms.
PROLOGUE = (b"/k {setcmykcolor} def /m {moveto} def /l {lineto} def /L {lineto} def /c {curveto} def\n"
            b"/f {closepath fill} def /n {newpath} def /*u {} def /*U {} def\n"
            b"/K {setcmykcolor} def /w {setlinewidth} def /S {stroke} def\n")


def rect(x0, y0, x1, y1, decimals=6):
    v = lambda t: "%.*f" % (decimals, t)
    return ["%s %s m" % (v(x0), v(y0)), "%s %s l" % (v(x1), v(y0)), "%s %s l" % (v(x1), v(y1)),
            "%s %s l" % (v(x0), v(y1))]


def glyph(*boxes):
    """One glyph outline of one or more subpaths (a whole line when they stand apart)."""
    return [("glyph", boxes)]


def bar(*box):
    """A bar as the program writes bars: fifteen decimals."""
    return [("bar", box)]


def drawn(kind, drawing):
    """The drawing's lines: a glyph a compound path (*u ... *U) in PostScript, one fill of its subpaths in
    PDF, as the program writes them."""
    out = []
    for what, arg in drawing:
        if what == "bar":
            out += rect(*arg, decimals=15) + ["f"]
        elif kind == "pdf":
            out += ["0 0 0 1 k"] + [ln for b in arg for ln in rect(*b) + ["h"]][:-1] + ["f"]
        else:
            out += ["0 0 0 1 k", "*u"] + [ln for b in arg for ln in rect(*b) + ["f"]] + ["*U"]
    return out


def document(kind, drawing, width=60, height=40):
    body = "\n".join(drawn(kind, drawing)).encode() + b"\n"
    if kind == "pdf":
        stream = b"0 0 0 1 k\n" + body
        objs = [b"<< /Type /Catalog /Pages 2 0 R >>", b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %d %d] /Contents 4 0 R >>" % (width, height),
                b"<< /Length %d >>\nstream\n" % len(stream) + stream + b"endstream"]
        out, offsets = b"%PDF-1.3\n", []
        for i, o in enumerate(objs):
            offsets.append(len(out))
            out += b"%d 0 obj\n" % (i + 1) + o + b"\nendobj\n"
        xref = len(out)
        out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objs) + 1)
        out += b"".join(b"%010d 00000 n \n" % o for o in offsets)
        return out + b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objs) + 1, xref)
    head = b"%!PS-Adobe-3.0 EPSF-3.0\n" if kind == "eps" else b"%!PS-Adobe-3.0\n"
    return head + b"%%%%BoundingBox: 0 0 %d %d\n%%%%EndComments\n" % (width, height) + PROLOGUE + body + \
        b"showpage\n%%EOF\n"


def checked(kind, drawing):
    with tempfile.TemporaryDirectory(prefix="test-sweep-page-") as tmp:
        path = os.path.join(tmp, "doc." + ("pdf" if kind == "pdf" else "eps"))
        sweep_page.write(path, document(kind, drawing))
        got = sweep_page.render_checks([sweep_page.prepare_check(path, tmp, "d")], tmp, 300)[0]
        assert got.error is None, got.error
        return got


class GlyphsAndMarks(unittest.TestCase):
    # name, drawing, overlap expected, the glyphs named, text on marks expected, lines in one outline, and
    # (where given) glyphs side by side under a quarter point apart expected
    CASES = [
        ("glyphs that only touch", glyph((10, 5, 20, 15)) + glyph((20, 5, 30, 15)), False, [], False, 0),
        ("glyphs a twentieth of a point apart", glyph((10, 5, 20, 15)) + glyph((20.05, 5, 30, 15)),
         False, [], False, 0, True),
        ("glyphs a quarter point apart", glyph((10, 5, 20, 15)) + glyph((20.25, 5, 30, 15)),
         False, [], False, 0, False),
        ("a tenth of a point apart, one over the other", glyph((10, 5, 20, 15)) + glyph((20.1, 16, 30, 25)),
         False, [], False, 0, False),
        ("a line in one outline, its glyphs a tenth of a point apart",
         glyph((10, 5, 14, 15), (14.1, 5, 19, 15)), False, [], False, 1, True),
        ("neighbours overlapping by half a point", glyph((10, 5, 20, 15)) + glyph((19.5, 5, 29.5, 15)),
         True, [1, 2], False, 0),
        # The first and the third meet over a narrow second that meets neither: parting the glyphs into
        # even and odd ones would miss them.
        ("the first and the third over a narrow second",
         glyph((10, 5, 20, 15)) + glyph((21, 5, 22, 8)) + glyph((18, 12, 30, 18)), True, [1, 3], False, 0),
        ("a line in one outline, its glyphs apart",
         glyph((10, 5, 14, 15), (15, 5, 19, 15), (20, 5, 24, 15)), False, [], False, 1),
        ("a glyph with a hole", glyph((10, 5, 20, 15), (12, 7, 18, 13)), False, [], False, 0),
        ("a glyph on a bar", bar(8, 10, 9, 35) + glyph((7, 5, 17, 15)), False, [], True, 0),
        ("a glyph half a point off a bar", bar(8, 16, 9, 35) + glyph((7, 5, 17, 15.5)), False, [], False, 0),
    ]

    def test_each_document_form(self):
        for kind in ("eps", "ps", "pdf"):
            for name, drawing, overlap, meeting, on_marks, lines, *close in self.CASES:
                close = bool(close and close[0])
                with self.subTest(kind=kind, case=name):
                    got = checked(kind, drawing)
                    self.assertGreater(got.text, 0)
                    self.assertEqual(got.overlap > 0, overlap, got.note())
                    self.assertEqual(got.meeting, meeting, got.note())
                    self.assertEqual(got.on_marks > 0, on_marks, got.note())
                    self.assertEqual(got.lines, lines, got.note())
                    self.assertEqual(bool(got.close), close, got.note())
                    self.assertEqual(got.failure(), "+".join(s for s, b in (("ON", on_marks), ("OVER", overlap),
                                                                            ("CLOSE", close)) if b))


class Refusals(unittest.TestCase):
    WIDTH = ("The text does not fit the width: at a text size of 23 points its line takes 51.14 mm of the "
             "symbol's 47.93 mm, so the text size can be at most %d points. Lower the text size or raise "
             "the size.")

    SMALL = ("The text does not stand clear at a text size of 1 point in LudmarkAB: its characters would "
             "touch one another, so the text size can be no less than %d points. Raise the text size.")

    def judged(self, size, alert, retaken=None):
        """The status of a refusal of FSize=size whose size named, taken, gave `retaken`: (kind, what) or
        a Checked."""
        n = sweep_page.SIZE_NAMED.search(alert)
        args = ["--type", "EAN 13", "--data", "5", "--save", "ps", "--options", "FSize=%d" % size]
        row = {"label": "x", "kind": "refused", "got": alert, "told": "", "size": size,
               "retake": int(n.group(2)) if n else None, "least": bool(n) and n.group(1) == "no less than"}
        if n:
            row["taken"] = [(sweep_page.with_size(args, row["retake"]), "FSize=%d" % row["retake"])]
        checks = {}
        if isinstance(retaken, sweep_page.Checked):
            checks["taken.eps"] = retaken
            retaken = ("written", "taken.eps", "")
        retakes = {tuple(row["taken"][0][0]): retaken} if n else {}
        return sweep_page.hand_row(row, checks, retakes)[0]

    def test_statuses(self):
        clean, on = sweep_page.Checked(), sweep_page.Checked()
        on.on_marks = on.text = 10
        cases = [
            ("the named size builds clean", 23, self.WIDTH % 13, clean, "REF"),
            ("the named size writes text on a mark", 23, self.WIDTH % 13, on, "LIMIT"),
            ("the named size is refused again", 23, self.WIDTH % 13, ("refused", "The bars ...", ""), "LIMIT"),
            ("the named size is not below the one set", 23, self.WIDTH % 23, clean, "LIMIT"),
            ("no size named, the text size blamed", 23, "The text size is too large.", None, "LIMIT"),
            ("a refusal of the height", 23, "The bars have no height: at 100 % the text takes 27.66 mm of the "
             "26.26 mm height. Raise the height or lower the size.", None, "OTHER"),
            # Characters too small to stand apart name the least size above the one set.
            ("a size too small names one above it that builds", 1, self.SMALL % 2, clean, "REF"),
            ("a size too small names one that is not above it", 3, self.SMALL % 2, clean, "LIMIT"),
            # Without FSize= (the type's own size) any size named is below it.
            ("the type's own size, a size named", 0, self.WIDTH % 13, clean, "REF"),
        ]
        for name, size, alert, retaken, want in cases:
            with self.subTest(case=name):
                self.assertEqual(self.judged(size, alert, retaken), want)

    def test_the_size_named_is_set_and_all_else_kept(self):
        args = ["--type", "EAN 13", "--data", "5", "--save", "ps", "--options", "box,Font=Courier,FSize=23"]
        self.assertEqual(sweep_page.with_size(args, 13)[-1], "box,Font=Courier,FSize=13")
        self.assertEqual(sweep_page.with_size(args, 13)[:-1], args[:-1])
        self.assertEqual(sweep_page.with_size(args[:-1] + ["box"], 13)[-1], "box,FSize=13")
        self.assertEqual(sweep_page.with_size(args[:-2], 13)[-2:], ["--options", "FSize=13"])

    def test_every_limit_a_refusal_names_is_taken(self):
        args = ["--type", "EAN 13", "--data", "5", "--size", "46", "--save", "ps", "--options", "box,FSize=999"]
        cases = [
            ("No height up to 200 mm holds them at this size: lower the text size to at most 11 points.",
             [["--options", "box,FSize=11"]]),
            ("Raise the height to at least 30.5 mm or lower the size to at most 40 %.",
             [["--height", "30.5"], ["--size", "40"]]),
            ("Lower the text size to at most 28 points and raise the height to at least 29.3 mm (neither alone "
             "builds it).", [["--options", "box,FSize=28", "--height", "29.3"]]),
            ("Raise the height to at least 57.38 mm and the text size to at least 7 points (neither alone builds "
             "it).", [["--options", "box,FSize=7", "--height", "57.38"]]),
            ("Lower the text size to at most 8 points and raise the size to at least 80 % (neither alone builds "
             "it).", [["--options", "box,FSize=8", "--size", "80"]]),
            ("Lower the size to at most 270 % and raise the height to at least 56.11 mm (neither alone builds "
             "it) or shorten the data.", [["--size", "270", "--height", "56.11"]]),
            ("The text does not stand clear at any text size in LudmarkAB: its characters would touch one "
             "another. Raise the size to at least 131 %.", [["--size", "131"]]),
            ("The text does not stand clear at any text size in DejaVu Sans Mono Bold: its characters would touch "
             "one another. Raise the size to at least 150 % and the height to at least 29.46 mm (neither alone "
             "builds it).", [["--size", "150", "--height", "29.46"]]),
            ("The Zerana symbol is too wide: at 779 % its page is 15427 points (5.45 m), and a page is at most "
             "14400 points (5.08 m). Lower the text size to at most 101 points and raise the height to at least "
             "70.57 mm (neither alone builds it), or shorten the data.",
             [["--options", "box,FSize=101", "--height", "70.57"]]),
            ("The bars have no height: at 21.1 % the text takes 0.71 mm and the frame's lines 9.61 mm of the 8.2 mm "
             "height. Raise the text size to at least 7 points, the size to at least 27 % and the height to at "
             "least 12.21 mm (the three together).",
             [["--options", "box,FSize=7", "--size", "27", "--height", "12.21"]]),
            ("The text does not stand clear at any text size in DejaVu Sans: its characters would stand closer "
             "than a quarter point. Raise the text size to at least 23 points and the size to at least 53 % "
             "(neither alone builds it).", [["--options", "box,FSize=23", "--size", "53"]]),
            ("The text does not stand clear at any text size in DejaVu Sans. Raise the text size to at least 9 "
             "points.", [["--options", "box,FSize=9"]]),
            ("The text does not stand clear at any text size in Helvetica. No size or height builds it at any "
             "text size set in this font: leave the text size automatic or choose another font.",
             [["--options", "box"]]),
            ("The text size is too large.", []),
        ]
        for alert, wanted in cases:
            with self.subTest(alert=alert):
                taken = [again for again, _ in sweep_page.limit_taken(alert, args)]
                self.assertEqual(len(taken), len(wanted))
                for again, want in zip(taken, wanted):
                    for flag, value in zip(want[::2], want[1::2]):
                        self.assertEqual(again[again.index(flag) + 1], value)

    def test_kinds_leave_figures_and_quotes_out(self):
        a = "The bars do not fit the height: at 100 % they take 20.3 mm of the 26.26 mm height."
        b = "The bars do not fit the height: at 250.5 % they take 9 mm of the -3 mm height."
        self.assertEqual(sweep_page.refusal_kind(a), sweep_page.refusal_kind(b))
        self.assertEqual(sweep_page.refusal_kind('The font "A B" is odd'),
                         sweep_page.refusal_kind('The font "C" is odd'))


class NearMarks(unittest.TestCase):
    """--near: text within that many points of a mark counts as on it; farther text does not."""

    CASES = [
        ("a glyph a quarter point under a bar", bar(8, 15.75, 9, 35) + glyph((7, 5, 17, 15.5)), True),
        ("a glyph a point under a bar", bar(8, 16.5, 9, 35) + glyph((7, 5, 17, 15.5)), False),
        ("a glyph a quarter point beside a bar", bar(17.25, 5, 18, 35) + glyph((7, 5, 17, 15)), True),
    ]

    def test_near_at_a_fine_resolution(self):
        keep = sweep_page.NEAR_POINTS
        sweep_page.NEAR_POINTS = 0.45
        try:
            for kind in ("eps", "pdf"):
                for name, drawing, near in self.CASES:
                    with self.subTest(kind=kind, case=name):
                        with tempfile.TemporaryDirectory(prefix="test-sweep-page-") as tmp:
                            path = os.path.join(tmp, "doc." + ("pdf" if kind == "pdf" else "eps"))
                            sweep_page.write(path, document(kind, drawing))
                            got = sweep_page.render_checks([sweep_page.prepare_check(path, tmp, "d")], tmp, 600)[0]
                            self.assertIsNone(got.error)
                            self.assertEqual(got.on_marks > 0, near, got.note())
        finally:
            sweep_page.NEAR_POINTS = keep


class CoveringSet(unittest.TestCase):
    """--pairwise: every two values of two dimensions meet in a case where they may, never where they may not;
    one seed gives one set."""

    CASES = [
        # name, values of each dimension, the pairs that may not meet ((i, a, j, b), i < j)
        ("two dimensions", [3, 4], set()),
        ("three of two values", [2, 2, 2], set()),
        ("one wide dimension", [12, 3, 5, 2], set()),
        ("a value that meets only some", [6, 4, 3, 2], {(0, a, 1, b) for a in range(1, 6) for b in (2, 3)} |
         {(0, 0, 1, 1)}),
    ]

    def test_every_pair_where_it_may_meet(self):
        for name, sizes, barred in self.CASES:
            allowed = lambda i, a, j, b: (i, a, j, b) not in barred
            with self.subTest(case=name):
                cases = sweep_page.covering_set(sizes, allowed, "7")
                met = {(i, c[i], j, c[j]) for c in cases for i in range(len(sizes)) for j in range(i + 1, len(sizes))}
                want = {(i, a, j, b) for i in range(len(sizes)) for j in range(i + 1, len(sizes))
                        for a in range(sizes[i]) for b in range(sizes[j]) if allowed(i, a, j, b)}
                self.assertEqual(met - want, set(), "pairs that may not meet")
                self.assertEqual(want - met, set(), "pairs not met")
                self.assertEqual(cases, sweep_page.covering_set(sizes, allowed, "7"))

    def test_the_sweep_dimensions(self):
        names = ["EAN 13", "Code 128", "Databar 14", "UPC E 8 Digit"]
        data = {n: ("1", sweep_page.sweep_types.data_class(n)[0][0](sweep_page.random.Random(3))) for n in names}
        sweep_page.BEYOND_ASCII_NAMES.add("Code 128")
        self.addCleanup(sweep_page.BEYOND_ASCII_NAMES.clear)
        cases = sweep_page.pair_cases("5", names, data)
        parts = {(c["name"], c["part"]) for c in cases}
        want = {(n, p) for n in names for p in sweep_page.PAIR_PARTS if sweep_page.part_meant(n, p)}
        self.assertEqual(parts, want)
        self.assertEqual(len({c["frame"] for c in cases}), len(sweep_page.PAIR_FRAMES))
        self.assertEqual([c["args"] for c in cases], [c["args"] for c in sweep_page.pair_cases("5", names, data)])
        self.assertNotEqual([c["args"] for c in cases], [c["args"] for c in sweep_page.pair_cases("6", names, data)])
        for c in cases:
            with self.subTest(case=c["label"]):
                typed = c["args"][c["args"].index("--data") + 1]
                self.assertEqual("|" in typed, bool(c["addon"] or c["composite"]))
                self.assertTrue(10 <= float(c["size"]) <= 1000)
                if c["part"] == "wrong check digit":
                    differ = [k for k in range(len(c["main"])) if c["main"][k] != c["right"][k]]
                    self.assertEqual(len(c["main"]), len(c["right"]))
                    self.assertEqual(len(differ), 1)
                    self.assertEqual(c["right"][differ[0]], c["right_digit"])

    def test_check_digits(self):
        # What the program names as the right digit for these bodies.
        cases = [("EAN 13", "502914177763", "8"), ("UPC A", "02914177763", "3"), ("EAN 8", "2914177", "7"),
                 ("ISBN -OCRB", "291417776", "3"), ("ISSN -OCRA", "2914177", "X"), ("UPC E 8 Digit", "0291417", "6"),
                 ("WH Smith 6 digit", "29141", "5"), ("Halfords", "29141", "3"), ("Databar 14", "2914177763170", "9"),
                 ("UPC E", "02900000417", "7"), ("ISBN-13", "9782914177764", "4")]
        for name, body, right in cases:
            with self.subTest(name=name):
                self.assertEqual(sweep_page.check_digit(name, body)[1], right)
        # A GS1 type's element strings, from its first datum's (01) digits or from its digits.
        cases = [("(01)09501101020917(10)AB", "(01){b}{c}", ("(01)0950110102091", "", "7")),
                 ("(01)09501101020917(10)AB", "(10)AB12(01){b}{c}", ("(10)AB12(01)0950110102091", "", "7")),
                 ("(01)09501101020917(10)AB", "(02){b}{c}(37)12", ("(02)0950110102091", "(37)12", "7")),
                 ("(01)09501101020917(10)AB", "(00){s}{c}", ("(00)09501101020910000", "", "7")),
                 ("9501101020917", "(01){b}{c}(10)AB12", ("(01)0950110102091", "(10)AB12", "7"))]
        for body, layout, want in cases:
            with self.subTest(layout=layout):
                self.assertEqual(sweep_page.gs1_check_layout(body, layout), want)


def frame_doc(kind, marks, page=(0, 0, 100, 60)):
    """A document of marks as the program writes them: bars (fifteen decimals), glyphs (compound paths), and
    frame lines after a line width (filled rectangles, a ring of two, or stroked paths), on a white
    background."""
    out = ["0 0 0 0 k", "0 w"] + rect(*page) + ["f"]
    for what, arg in marks:
        if what == "bar":
            out += ["0 0 0 1 k"] + rect(*arg, decimals=15) + ["f"]
        elif what == "glyph":
            out += drawn(kind, [("glyph", [arg])])
        elif what == "bowl":
            # A glyph whose foot is a curve: its sides' feet at y0, the curve's control points at c (its ink
            # reaches a quarter of the way from y0 to c and no farther).
            x0, y0, x1, y1, c = arg
            path = ["%g %g m" % (x0, y1), "%g %g l" % (x0, y0),
                    "%g %g %g %g %g %g c" % (x0 + (x1 - x0) / 3, c, x1 - (x1 - x0) / 3, c, x1, y0),
                    "%g %g l" % (x1, y1)]
            out += ["0 0 0 1 k"] + (path + ["f"] if kind == "pdf" else ["*u"] + path + ["f", "*U"])
        elif what == "ring":
            body = rect(*arg[0]) + rect(*arg[1])
            out += ["0 w", "0 0 0 1 k"] + (["*u"] + rect(*arg[0]) + ["f"] + rect(*arg[1]) + ["f", "*U"]
                                           if kind != "pdf" else body + ["f"])
        elif what == "fill":
            out += ["0 w", "0 0 0 1 k"] + rect(*arg) + ["f"]
        elif what == "stroke":
            points, width = arg
            out += ["0 0 0 1 K", "%g w" % width, "%g %g m" % points[0]] + ["%g %g l" % p for p in points[1:]] + ["S"]
    return document(kind, [], page[2], page[3]).replace(b"showpage", "\n".join(out).encode() + b"\nshowpage") \
        if kind != "pdf" else pdf_doc(out, page)


def pdf_doc(lines, page):
    stream = "\n".join(lines).encode() + b"\n"
    objs = [b"<< /Type /Catalog /Pages 2 0 R >>", b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            b"<< /Type /Page /Parent 2 0 R /MediaBox [%d %d %d %d] /Contents 4 0 R >>" % page,
            b"<< /Length %d >>\nstream\n" % len(stream) + stream + b"endstream"]
    out, offsets = b"%PDF-1.3\n", []
    for i, o in enumerate(objs):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % (i + 1) + o + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objs) + 1) + b"".join(b"%010d 00000 n \n" % o for o in offsets)
    return out + b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objs) + 1, xref)


def geometry(kind, marks, addon="", own=frozenset()):
    """The kinds of fault geometry_faults finds in a document of `marks`, its lines all the frame's (or those of
    `own`, a document of the design without its frame, the design's)."""
    with tempfile.TemporaryDirectory(prefix="test-sweep-page-") as tmp:
        path = os.path.join(tmp, "doc." + ("pdf" if kind == "pdf" else "eps"))
        if own:
            sweep_page.write(path, frame_doc(kind, own))
            own = sweep_page.design_lines(sweep_page.Drawn(path))
        sweep_page.write(path, frame_doc(kind, marks))
        return [k for k, _ in sweep_page.geometry_faults(path, addon, set(own))]


# A main symbol of three bars and a two-digit add-on of seven bars after a wide space.
MAIN = [("bar", (10, 12, 11, 50)), ("bar", (12, 12, 14, 50)), ("bar", (16, 12, 17, 50))]
ADDON = [("bar", (28 + 2 * k, 12, 29 + 2 * k, 44)) for k in range(7)]


class Geometry(unittest.TestCase):
    """--pairwise's judgements of the drawing: bars inside the frame's lines, the add-on's digits half a point
    from frames and bars, the text half a point from every mark, the ink on the page."""

    CASES = [
        # name, marks, add-on digits typed, the faults
        ("bars inside a box", MAIN + [("ring", ((0, 0, 60, 60), (2, 2, 58, 58)))], "", []),
        ("a bar through a box's lower line", MAIN + [("bar", (18, 1, 19, 50)),
                                                    ("ring", ((0, 0, 60, 60), (2, 2, 58, 58)))], "", ["FRAME"]),
        ("a bar past a box's lower line", MAIN + [("bar", (18, 12, 19, 50)),
                                                 ("ring", ((0, 16, 60, 60), (2, 18, 58, 58)))], "", ["FRAME"]),
        ("bars mostly under a box's lower line", [("bar", (10, 2, 11, 30)), ("bar", (12, 2, 14, 30)),
                                                 ("ring", ((0, 20, 60, 60), (2, 22, 58, 58)))], "", ["FRAME"]),
        # A small EAN's bracket round its bars, under bearer bars as wide as a header wider than the symbol.
        ("a bracket round the bars between wide bearer bars",
         [("bar", (16.5, 12, 30.85, 46)), ("fill", (0, 0, 95, 12)), ("fill", (0, 48, 95, 60)),
          ("stroke", (((15, 30), (15, 47), (32, 47), (32, 30)), 1))], "", []),
        ("bars standing on bearer bars", MAIN + [("fill", (0, 10, 60, 12)), ("fill", (0, 50, 60, 52))], "", []),
        ("a bar into an end bar", MAIN + [("stroke", (((10.5, 12), (10.5, 50)), 1.2))], "", ["FRAME"]),
        ("an end bar beside the bars", MAIN + [("stroke", (((4, 12), (4, 50)), 2))], "", []),
        ("a glyph a point under the bars", MAIN + [("glyph", (10, 5, 14, 11))], "", []),
        ("a glyph a quarter point under a bar", MAIN + [("glyph", (10, 5, 14, 11.75))], "", ["NEAR"]),
        ("a glyph a third of a point inside a box's line",
         MAIN + [("glyph", (20, 2.33, 24, 8)), ("ring", ((0, 0, 60, 60), (2, 2, 58, 58)))], "", ["NEAR"]),
        # A curve's control points stand past its ink: the ink half a point clear is clear.
        ("a glyph's curved foot half a point over a box's line, its control points nearer",
         MAIN + [("bowl", (20, 2.64, 24, 8, 2.46)), ("ring", ((0, 0, 60, 60), (2, 2, 58, 58)))], "", []),
        ("a glyph's curved foot dipping near a box's line between its ends",
         MAIN + [("bowl", (20, 2.64, 24, 8, 2.0)), ("ring", ((0, 0, 60, 60), (2, 2, 58, 58)))], "", ["NEAR"]),
        ("add-on digits over their bars", MAIN + ADDON + [("glyph", (28, 45, 32, 50)), ("glyph", (36, 45, 40, 50))],
         "12", []),
        ("an add-on digit a fifth of a point over a bar", MAIN + ADDON + [
            ("glyph", (28, 44.2, 32, 49)), ("glyph", (36, 45, 40, 50))], "12", ["ADDON", "NEAR"]),
        ("add-on digits over a box's top line", MAIN + ADDON + [
            ("ring", ((0, 0, 60, 53), (2, 2, 58, 51))), ("glyph", (28, 54, 32, 58)), ("glyph", (36, 54, 40, 58))],
         "12", ["ADDON"]),
        ("a header over the add-on does not stand for its digits", MAIN + ADDON + [
            ("glyph", (28, 45, 32, 50)), ("glyph", (36, 45, 40, 50)), ("glyph", (30, 55, 34, 58.5))], "12", []),
        ("no add-on drawn", MAIN + [("glyph", (28, 45, 32, 50))], "12", ["ADDON"]),
        # Cut marks trim on the whole point inside the edge: a trim may cut up to a point of what is drawn.
        ("a cut mark's corner over the bars' corner", MAIN + [("stroke", (((16.5, 40), (16.5, 50.5), (26, 50.5)), 1))],
         "", []),
        ("a stroke's butt end on the page's edge", MAIN + [("stroke", (((1, 0), (1, 60)), 2))], "", []),
        ("a line past the page", MAIN + [("fill", (-2, 0, 1, 60))], "", ["OUT"]),
    ]

    def test_each_document_form(self):
        for kind in ("eps", "pdf"):
            for name, marks, addon, want in self.CASES:
                with self.subTest(kind=kind, case=name):
                    self.assertEqual(geometry(kind, marks, addon), want)

    def test_the_designs_own_lines_are_no_frame(self):
        # A level stroke across the bars' top half that the design draws without its frame too (a bracket), and
        # then a frame: the bars stand past the stroke's "inner" edge, which is no frame line.
        bracket = [("stroke", (((9, 30), (9, 52), (18, 52), (18, 30)), 1)), ("stroke", (((9, 31), (18, 31)), 1))]
        framed = MAIN + bracket + [("ring", ((0, 0, 60, 60), (2, 2, 58, 58)))]
        for kind in ("eps", "pdf"):
            with self.subTest(kind=kind):
                self.assertEqual(geometry(kind, framed), ["FRAME"])
                self.assertEqual(geometry(kind, framed, own=MAIN + bracket), [])
                # Without the frame the bars are taller, and the bracket round their upper half stands higher.
                taller = [("bar", (10, 12, 11, 56)), ("bar", (12, 12, 14, 56)), ("bar", (16, 12, 17, 56))]
                higher = [("stroke", (((9, 34), (9, 58), (18, 58), (18, 34)), 1)),
                          ("stroke", (((9, 35), (18, 35)), 1))]
                self.assertEqual(geometry(kind, framed, own=taller + higher), [])

    def test_a_header_drawn_first_and_the_background(self):
        # The drawing's first settings (a line width among them) stand before a header drawn first: its glyphs
        # are text; the paper-white background is no text.
        white = b"0 0 0 0 k\n0 w\n" + "\n".join(rect(0, 0, 60, 40)).encode() + b"\nf\n"
        cases = [("a header drawn first", b"", [False, True]),
                 ("the background drawn first", white, [True, False, True])]
        for name, before, want in cases:
            with self.subTest(case=name):
                data = document("eps", glyph((10, 52, 14, 58)) + bar(10, 12, 11, 50))
                data = data.replace(PROLOGUE, PROLOGUE + b"1 w 4 M\n" + before)
                _, groups = sweep_page.painted_groups(data)
                self.assertEqual([g.mark for g in groups], want)


class HeadersCharactersAndTime(unittest.TestCase):
    """--pairwise's three further judges: a header's centre over the bars' (with an add-on, over the main bars or
    all of them), the glyphs of data past ASCII against its ASCII twin's, and a make past its processor time."""

    def offset(self, kind, marks, addon=""):
        with tempfile.TemporaryDirectory(prefix="test-sweep-page-") as tmp:
            path = os.path.join(tmp, "doc." + ("pdf" if kind == "pdf" else "eps"))
            sweep_page.write(path, frame_doc(kind, marks))
            return sweep_page.header_offset(path, addon)

    def test_header_offsets(self):
        # MAIN spans 10-17 (centre 13.5); MAIN + ADDON spans 10-41 (centre 25.5).
        cases = [
            ("a header over the bars", MAIN + [("glyph", (9, 54, 12, 58)), ("glyph", (14, 54, 18, 58))], "", 0.0),
            ("a header beside the bars", MAIN + [("glyph", (40, 54, 44, 58)), ("glyph", (46, 54, 50, 58))], "", 31.5),
            # The topmost line alone is the header: a line of the design's own under it is not.
            ("a header over a line of the design's own",
             MAIN + [("glyph", (9, 54, 18, 58)), ("glyph", (30, 51, 40, 53))], "", 0.0),
            ("a descender in the header", MAIN + [("glyph", (9, 52.5, 12, 58)), ("glyph", (14, 54, 18, 58))], "", 0.0),
            # The bars under a small header stand lower than the guard bars beside it, which rise past its foot.
            ("a header over bars lowered under it",
             [("bar", (6, 12, 7, 56)), ("bar", (10, 12, 11, 50)), ("bar", (12, 12, 14, 50)),
              ("bar", (16, 12, 17, 50)), ("bar", (20, 12, 21, 56)), ("glyph", (10, 51, 13, 57)),
              ("glyph", (14, 51, 17, 57))], "", 0.0),
            # A descender reaches past the tallest bar's top, over a bar standing lower under it.
            ("a descender beside the bars' tops",
             [("bar", (10, 12, 11, 50)), ("bar", (12, 12, 14, 50)), ("bar", (16, 12, 17, 45)),
              ("glyph", (9, 54, 12, 58)), ("glyph", (15, 46, 18, 58))], "", 0.0),
            ("over the main bars beside an add-on", MAIN + ADDON + [("glyph", (9, 54, 18, 58))], "12", 0.0),
            ("over all the bars with an add-on", MAIN + ADDON + [("glyph", (20, 54, 31, 58))], "12", 0.0),
            # A small header over the main bars, level with the add-on's digits over the add-on's bars.
            ("level with the add-on's digits",
             MAIN + ADDON + [("glyph", (11, 54, 16, 58)), ("glyph", (30, 54.2, 33, 57)), ("glyph", (36, 54.2, 39, 57))],
             "12", 0.0),
            ("no glyph over the bars", MAIN + [("glyph", (10, 2, 14, 8))], "", None),
        ]
        for kind in ("eps", "pdf"):
            for name, marks, addon, want in cases:
                with self.subTest(kind=kind, case=name):
                    got = self.offset(kind, marks, addon)
                    if want is None:
                        self.assertIsNone(got)
                    else:
                        self.assertAlmostEqual(got[0], want, places=3)

    def test_ascii_twins(self):
        for typed, twin, past in [("Gr\u00fc\u00dfe", "Gruse", ["\u00fc", "\u00df"]),
                                  ("caf\\d233 cr\u00e8me", "cafe creme", ["\u00e9", "\u00e8"]),
                                  ("Lot 12/\u00d8\u00c5", "Lot 12/OA", ["\u00d8", "\u00c5"]),
                                  ("\u00c6r\u00f8 7", "Aro 7", ["\u00c6", "\u00f8"]),
                                  ("AB12", "AB12", [])]:
            with self.subTest(typed=typed):
                self.assertEqual(sweep_page.ascii_twin(typed), twin)
                self.assertEqual(sweep_page.past_ascii(typed), past)

    def test_a_make_past_its_time_is_stopped_and_told(self):
        with tempfile.TemporaryDirectory(prefix="test-sweep-page-") as tmp:
            spin = os.path.join(tmp, "spin")
            with open(spin, "w") as f:
                f.write("#!/bin/sh\nwhile :; do :; done\n")
            os.chmod(spin, 0o755)
            keep = sweep_page.MAKE_CPU_SECONDS
            sweep_page.MAKE_CPU_SECONDS = 1
            try:
                kind, note, _ = sweep_page.hand_export(spin, tmp, ["--type", "EAN 13"])
            finally:
                sweep_page.MAKE_CPU_SECONDS = keep
            self.assertEqual(kind, "error")
            self.assertTrue(note.startswith(sweep_page.PAST_BOUND), note)


class CompositeRows(unittest.TestCase):
    """The composite part read back from the modules drawn: zint's rows of a DataBar composite, drawn as bars,
    give the element string typed."""

    def test_rows_drawn_read_back(self):
        for linear, part in (("0501234567890", "(10)AB12"), ("0501234567890", "(17)261231(10)L4")):
            with self.subTest(part=part):
                dump = sweep_page.run(["zint", "-b", "DBAR_OMN_CC", "--gs1parens", "--primary=" + linear, "--dump",
                                       "-d", part]).stdout.decode().splitlines()
                grid = ["".join(bin(int(h, 16))[2:].zfill(4) for h in ln.replace(" ", "")) for ln in dump if ln.strip()]
                self.assertGreater(len(grid), 2)
                bars, unit = [], 0.935
                for k, row in enumerate(grid):
                    top = 60 - 2 * k
                    bars += [(5 + m.start() * unit, top - 2, 5 + m.end() * unit, top) for m in re.finditer("1+", row)]
                got = sweep_page.gs1_component.component(sweep_page.module_rows(bars))[1].replace("#", "")
                self.assertEqual(got, part.replace("(", "").replace(")", ""))


class Readings(unittest.TestCase):
    def test_upc_e_reads_its_upc_a_number(self):
        cases = [("UPC E", "02900000417", "02941707", True), ("UPC E", "02900000418", "02941707", False),
                 ("UPC E", "07200000996", "07299603 43760", True),
                 ("UPC E 8 Digit", "0291417", "02914176", True), ("EAN 13", "502914177763", "5029141777638", True),
                 ("EAN 13", "502914177763", "5029141777645", False),
                 # Code 39 read without its full-ASCII table, Code 32 in base 32 ('A' only shown).
                 ("Code 39 Full Ascii", "iGp-5", "+IG+P-5", True), ("Code 32", "A29141777", "8PXCPL", True),
                 ("Code 32", "A29141778", "8PXCPL", False)]
        for name, typed, read, want in cases:
            with self.subTest(name=name, read=read):
                self.assertEqual(sweep_page.read_as_typed(name, typed, read), want)


class CutMarkJudgement(unittest.TestCase):
    """--cuts: the cut marks (the four last paths, their corners on the trim lines at 10, 10, 40 and 40)
    against the bars painted between the %%Barcode markers: a mark on a bar, a mark within half a point of
    one, a trim line across a bar of a symbol held whole."""

    MARKS = ["0 0 0 1 K", "1 w", "0 10 m", "10 10 L", "10 0 L", "S", "0 40 m", "10 40 L", "10 50 L", "S",
             "50 10 m", "40 10 L", "40 0 L", "S", "50 40 m", "40 40 L", "40 50 L", "S"]

    def judged(self, bars, whole):
        body = "\n".join(["%%Barcode: Barcode", "0 0 0 0 k"] + rect(0, 0, 50, 50) + ["f", "0 0 0 1 k"] +
                         [ln for b in bars for ln in rect(*b, decimals=15) + ["f"]] +
                         ["%%Barcode: End Data"] + self.MARKS + ["%%Trailer"])
        doc = b"%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 50 50\n%%EndComments\n" + PROLOGUE + \
            b"/K {setcmykcolor} def /w {setlinewidth} def /S {stroke} def\n" + body.encode() + \
            b"\nshowpage\n%%EOF\n"
        with tempfile.TemporaryDirectory(prefix="test-sweep-page-") as tmp:
            return sweep_page.cut_judgement(doc, tmp, 300, whole)

    def test_statuses(self):
        cases = [
            ("bars well inside", [(11.2, 11.2, 38.8, 38.8)], True, "ok"),
            ("a bar under the upper right corner", [(11.2, 11.2, 38.8, 38.8), (38, 11.2, 40.2, 40.2)], True,
             "BAR"),
            ("a bar a quarter point from the upper right corner", [(11.2, 11.2, 39.3, 39.3)], True, "NEAR"),
            ("a bar past the top trim line, clear of the marks", [(15, 11.2, 30, 40.3)], True, "CUT"),
            ("a row of bars keeps its sliver past the top trim line", [(15, 11.2, 30, 40.3)], False, "ok"),
        ]
        for name, bars, whole, want in cases:
            with self.subTest(case=name):
                status, note = self.judged(bars, whole)
                self.assertEqual(status, want, note)


if __name__ == "__main__":
    unittest.main()
