#!/usr/bin/env python3
"""Takes every limit a refusal names and builds it.  Over every code-type name of README.md, cells of a
frame, a header or none, a text size (automatic or set with FSize=), a font, a size (10 to 1000 %, fractions
too), a height and a data part (an add-on or a composite part where the type takes one), drawn at random
from a seed, are each exported once.  A written export is checked as tools/sweep_page.py --hand-sizes checks
it; a refused one must name only what its design draws and what the user can change, and every limit it
names (a height, a size, a text size, or two of them together), taken, must be written and pass the same
checks.

    tools/sweep_limits.py [--ludmark build/ludmark] [--seed 1] [--cells 8] [--jobs 3] [--dpi 300] [NAME ...]

The checks of a written export: no text pixel on a mark (ON), no two glyphs overlapping (OVER), glyphs side
by side a quarter point apart (CLOSE: pairs one of which follows the text size set by hand, or any pair at a
text size a refusal named), no page larger than a reader takes (PAGE), and at a text size set by hand, the
light-margin marks ("<", ">") half a point inside a box's side lines (IND).  A line per export that is not
clean:

    STATUS  NAME  SAVE  SIZE%  OPTIONS  [+header] [--height H]  DATA  note

STATUS is ok (written clean), REF (refused, and every limit it names builds clean), ON, OVER, CLOSE, PAGE,
IND (written with that fault), LIMIT (a refusal naming no limit, or a limit that, taken, is refused again or
written with a fault), WORDS (a refusal that names a frame, an inset, a line width, Baseline or a font the
design does not have or the user cannot lower) or ERR (no file and no single alert, a crash, a render that
fails).  The summary counts every status and names the types behind each fault; exit status 1 when any line
is a fault.
"""
import argparse
import concurrent.futures
import os
import random
import re
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tools"))
import sweep_page as sp  # noqa: E402  (exports, the limits a refusal names, the render checks)
import sweep_types  # noqa: E402  (the code-type names and their data classes)

FRAMES = ["", "box", "thinBox", "box,Line=1.5", "parallels", "thinParallels", "EndBars,Line=2", "HGauges",
          "CutMarks", "box,CutMarks", "Inset=20", "box,LineAboveHumans"]
FONTS = ["", "Courier", "OCRB", "DejaVu Sans", "Nimbus Sans", "NoSuchFont"]
HEIGHTS = [None, "8", "60"]
SAVES = ["eps", "pdf"]
FAULTS = ("ON", "OVER", "CLOSE", "PAGE", "IND", "LIMIT", "WORDS", "ERR")
# The option words that draw a frame's lines: a box, bearer bars, end bars with a line width.
FRAMED = re.compile(r"(?:^|,)(?:box|thinBox|parallels|thinParallels|Line=0*[1-9][0-9.]*|Line=0*\.[0-9]*[1-9])"
                    r"(?:,|$)")


def data_parts(name, datum):
    """The data of a name's cells: its datum, and an add-on or a composite part where the type takes one."""
    parts = [datum]
    if sweep_types.data_class(name)[3] in ("EAN", "UPC") and not re.search(r"8|UPC E|MS 7|Small|ISSN", name):
        parts += [datum + "|12", datum + "|52495"]
    if re.search(r"data ?bar", name, re.I) and "Coupon" not in name:
        parts += [datum + "|(10)AB12", datum + "|(91)" + "A" * 90 + "(92)" + "A" * 90]
    return parts


def cells_of(name, datum, seed, count):
    """count cells of one name, (data, options, header, size, height, save), drawn from the seed."""
    r = random.Random("%s|%s" % (seed, name))
    out = []
    for _ in range(count):
        words = [w for w in r.choice(FRAMES).split(",") if w]
        font = r.choice(FONTS)
        words += ["Font=" + font] if font else []
        text = r.choice([0, r.randint(1, 40)])
        words += ["FSize=%d" % text] if text else []
        out.append((r.choice(data_parts(name, datum)), ",".join(words), r.choice(["", sp.HEADER]),
                    sp.random_size(r), r.choice(HEIGHTS), r.choice(SAVES)))
    return out


def args_of(name, cell):
    data, options, header, size, height, save = cell
    args = ["--type", name, "--data", data, "--size", size, "--save", save]
    args += ["--height", height] if height else []
    args += ["--header", header] if header else []
    # The options last, where a type's own text size may follow them.
    return args + (["--options", options] if options else [])


def option_value(args, word):
    """The value of an option word (Inset, Baseline, Font) in an export's --options, or None."""
    if "--options" not in args:
        return None
    m = re.search(r"(?:^|,)%s=([^,]*)" % word, args[args.index("--options") + 1])
    return m.group(1) if m else None


def number(text):
    try:
        return float(text)
    except (TypeError, ValueError):
        return 0.0


def words_fault(alert, args):
    """What a refusal names that its design does not draw or that the user cannot lower, or None."""
    options = args[args.index("--options") + 1] if "--options" in args else ""
    framed = FRAMED.search(options) is not None
    if "the frame's lines" in alert and not framed:
        return "names the frame's lines, and no frame is drawn"
    if "lower the inset" in alert and number(option_value(args, "Inset")) <= 0:
        return "asks to lower the inset, and none was set"
    if "lower the line width" in alert and not framed:
        return "asks to lower the line width, and no line is drawn"
    if "lower Baseline" in alert and number(option_value(args, "Baseline")) <= 0:
        return "asks to lower Baseline, which does not raise the text"
    if "choose another font" in alert and option_value(args, "Font") is None:
        return "asks to choose another font, and none was chosen"
    return None


def paths_painted(data):
    """(the subpaths of each path painted alone, outside a compound path), each as its points."""
    out, subpaths, compound = [], [], 0
    for line in re.split(rb"\r\n|\r|\n", data):
        tokens = line.split()
        if not tokens or tokens[0].startswith(b"%"):
            continue
        if line.strip() == b"*u":
            compound += 1
        elif line.strip() == b"*U":
            compound = max(0, compound - 1)
            subpaths = []
        elif tokens[-1] in sp.PATH_OPS:
            if tokens[-1] == b"m":
                subpaths.append([])
            if len(tokens) >= 3 and subpaths:
                subpaths[-1].append((float(tokens[-3]), float(tokens[-2])))
        elif line.strip() in sp.PAINTS:
            if compound == 0:
                out.append(subpaths)
            subpaths = [] if compound == 0 else subpaths
    return out


def indicator_fault(path, args):
    """At a text size set by hand: a light-margin mark within half a point of a box's side lines (the inner
    edges of the box's ring, a compound path of two rectangles), as a note, or None."""
    if sp.text_size_of(args) == 0:
        return None
    data = sp.as_eps(open(path, "rb").read())
    marks = []
    for subpaths in paths_painted(data):
        if sp.is_indicator(subpaths):
            xs, ys = [p[0] for p in subpaths[0]], [p[1] for p in subpaths[0]]
            marks.append((min(xs), min(ys), max(xs), max(ys)))
    if not marks:
        return None
    _, groups = sp.painted_groups(data)
    worst = None
    for g in groups:
        if not g.mark or len(g.parts) != 2:
            continue
        inner = min(g.parts, key=lambda b: b[2] - b[0])
        outer = max(g.parts, key=lambda b: b[2] - b[0])
        if not (outer[0] <= inner[0] and inner[2] <= outer[2]):
            continue
        for m in marks:
            if m[3] < inner[1] or m[1] > inner[3]:
                continue
            gap = min(m[0] - inner[0], inner[2] - m[2])
            worst = gap if worst is None else min(worst, gap)
    if worst is None or worst >= 0.5 - 0.001:
        return None
    return "a light-margin mark %.3f points inside a box's side line" % worst


def export(ludmark, tmp, args):
    return sp.hand_export(ludmark, tmp, args)


def close_that_counts(ludmark, tmp, path, args, named):
    """The pairs of glyphs under a quarter point apart of a written export that are its text size's matter:
    pairs one of which follows the text size set (drawn otherwise a point larger or smaller); none at the
    automatic size, nor at a type's own size unless a refusal named it (the user then types it).  Glyphs
    drawn at a size of their own (a header) are no matter of the size set."""
    parted = sp.glyph_groups(*sp.painted_groups(sp.as_eps(open(path, "rb").read())))
    close = sp.close_glyphs(parted[0]) if parted else []
    size = sp.text_size_of(args)
    if not close or not size:
        return []
    if not named:
        kind, plain, _ = export(ludmark, tmp, sp.without_text_size(args))
        if kind == "written" and sp.same_drawing(plain, path):
            return []  # the type's own size
    mine = sp.export_glyph_boxes(path)
    for near in (size + 1, size - 1):
        if not 1 <= near <= 999:
            continue
        kind, other, _ = export(ludmark, tmp, sp.with_size(args, near))
        theirs = sp.export_glyph_boxes(other) if kind == "written" else None
        if mine and theirs and len(mine) == len(theirs):
            dims = lambda b: (round(b[2] - b[0], 4), round(b[3] - b[1], 4))
            follows = {mine[i] for i in range(len(mine)) if dims(mine[i]) != dims(theirs[i])}
            return [c for c in close if c[3] in follows or c[4] in follows]
    return close


def checked(ludmark, tmp, path, args, dpi, named=False):
    """(the faults of a written export joined by +, a note): "" when it is clean."""
    d = sp.cell_dpi(path, dpi)
    got = sp.render_checks([sp.prepare_check(path, tmp, "c%d-" % random.randrange(1 << 30))], tmp, d)[0]
    if got.error:
        return "ERR", got.error
    got.close = close_that_counts(ludmark, tmp, path, args, named)
    faults = [f for f in got.failure().split("+") if f]
    page = sp.page_of(path)
    if page and max(page) > sp.LARGEST_PAGE:
        faults.append("PAGE")
    note = got.note()
    ind = indicator_fault(path, args)
    if ind:
        faults.append("IND")
        note += "; " + ind
    return "+".join(faults), note


def name_results(job):
    """The lines of one code-type name's cells."""
    ludmark, name, datum, seed, count, dpi = job
    rows = []
    with tempfile.TemporaryDirectory(prefix="sweep-limits-") as tmp:
        for cell in cells_of(name, datum, seed, count):
            args = args_of(name, cell)
            data, options, header, size, height, save = cell
            label = "%-30s %-4s %7s%% %-34s %s%s %s" % (name, save, size, options or "-", "+header " if header else "",
                                                      "--height %s" % height if height else "", data[:24])
            kind, got, told = export(ludmark, tmp, args)
            if kind == "error":
                rows.append(("ERR", label, got))
                continue
            if kind == "written":
                faults, note = checked(ludmark, tmp, got, args, dpi)
                rows.append((faults or "ok", label, note + ("; told: " + told if told else "")))
                continue
            words = words_fault(got, args)
            if words:
                rows.append(("WORDS", label, "%s: %s" % (words, got)))
                continue
            taken = sp.limit_taken(got, args)
            if not taken:
                rows.append(("OTHER" if not re.search(r"[Rr]aise|[Ll]ower|at most|no less", got) else "LIMIT",
                             label, got))
                continue
            bad = None
            for again, note in taken:
                kind2, got2, _ = export(ludmark, tmp, again)
                if kind2 != "written":
                    bad = "%s is %s (%s) after: %s" % (note, "refused" if kind2 == "refused" else "an error", got2,
                                                       got)
                    break
                faults, check = checked(ludmark, tmp, got2, again, dpi, named="FSize=" in note)
                if faults:
                    bad = "%s is written %s (%s) after: %s" % (note, faults, check, got)
                    break
            if bad:
                rows.append(("LIMIT", label, bad))
            else:
                rows.append(("REF", label, "%s build clean after: %s" % (", ".join(n for _, n in taken), got)))
    return [(status, label, note, name) for status, label, note in rows]


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--ludmark", default=os.path.join(ROOT, "build", "ludmark"))
    ap.add_argument("--seed", default="1")
    ap.add_argument("--cells", type=int, default=8, help="cells of each name")
    ap.add_argument("--jobs", type=int, default=3)
    ap.add_argument("--dpi", type=int, default=300)
    ap.add_argument("--show", action="store_true", help="print the ok and REF lines too")
    ap.add_argument("names", nargs="*", help="code-type names (default: every name of README.md)")
    a = ap.parse_args()
    ludmark = os.path.abspath(a.ludmark)
    names = a.names or sweep_types.readme_names()
    rows = []
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        data = dict(pool.map(lambda n: (n, sp.pick_datum(ludmark, n)), names))
        print("# %d names x %d cells (seed %s): %d exports, and every limit their refusals name" % (
            len(names), a.cells, a.seed, len(names) * a.cells), flush=True)
        jobs = [(ludmark, n, data[n], a.seed, a.cells, a.dpi) for n in names]
        for found in pool.map(name_results, jobs):
            for status, label, note, name in found:
                rows.append((status, name))
                if a.show or status not in ("ok", "REF"):
                    print("%-8s %s  %s" % (status, label, note), flush=True)
    by = {}
    for status, name in rows:
        by.setdefault(status, []).append(name)
    for status in sorted(by):
        tally = {}
        for n in by[status]:
            tally[n] = tally.get(n, 0) + 1
        shown = "" if status in ("ok", "REF", "OTHER") else " [" + ", ".join("%s (%d)" % kv for kv in sorted(tally.items())) + "]"
        print("# %-10s %6d%s" % (status, len(by[status]), shown))
    faulty = [s for s in by if set(s.split("+")) & set(FAULTS)]
    return 1 if faulty else 0


if __name__ == "__main__":
    sys.exit(main())
