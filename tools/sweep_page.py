#!/usr/bin/env python3
"""Sweeps the drawing options against the page they are drawn on: every word of --options (and the
combinations that move lines into text) on several code types, in every EPS dialect and in PDF, each
file rendered on a page grown by a margin, and any ink outside the declared box reported.

    tools/sweep_page.py [--ludmark build/ludmark] [--jobs 4] [--dpi 300] [--margin 40] [--show]
    tools/sweep_page.py --all-types [--header TEXT] [--saves WORDS] [OPTIONS ...]   # every code-type name
    tools/sweep_page.py --text-line [NAME ...]     # every code-type name at --height 0.5
    tools/sweep_page.py --marks [SET ...]          # frames and gauges against the bars, every name
    tools/sweep_page.py --reads [SET ...]          # every linear name with a reader, read inside frames
    tools/sweep_page.py --cuts [--sizes 10,31.8,100] [SET ...]   # cut marks against what is drawn, every name
    tools/sweep_page.py --fonts [--types NAMES] [--saves eps,pdf] [FRAME ...]   # the text clear in every font
    tools/sweep_page.py --hand-sizes [--all-types | --types NAMES] [--text-sizes 1,5,auto] [--text-fonts own,OCRB]
                        [--data DATA] [--saves ps,pdf] [FRAME ...]   # text sizes set by hand, every name
    tools/sweep_page.py --pairwise SEED [--types NAMES] [--cases N] [--list]   # every pair of option values

An EPS or PostScript file is rendered with Ghostscript twice: with -dEPSCrop, which must give no error,
and without it, moved by the margin on a page that much larger than its %%BoundingBox, so that ink
outside the box shows. A PDF is rendered with Ghostscript with its MediaBox grown by the margin (after
pdftoppm has rendered it as it stands and qpdf --check has passed it). A line per export:

    STATUS  TYPE  SAVE  OPTIONS  [where the ink stands out, points: left right bottom top]

STATUS is ok, OUT (ink outside the box), ERR (an outside tool refused the file, or a page without
width), COVER (under a line above the text and a frame, the text line shows less than half the ink it
shows without the frame: the frame is drawn over it), REF (refused with an "Alert:" line and exit
status 1) or FAIL (refused without a message, or nothing written). Exit status 1 when any line is OUT,
ERR, COVER or FAIL.  A code-type name outside the built-in table takes the first datum of its class
that it builds.

Every export word that writes a page is swept by default (PDF and the PDF picture as PDF). --all-types
takes every code-type name of README.md, each with the first datum of its class that it builds;
--header adds the text above the barcode to every export.

--text-line builds every code-type name at a height of 0.5 mm (the one-line text form) in every export
word of --saves: each page must have width and hold its text, or the type be refused with a message; and
the EPS file must draw readable data: the same outlines as Code 128's one-line form (which draws the
text it is given) of the typed data or of the data in the file name, with or without a check digit, in
one of the program's text fonts, or of the whole number the verifier reads from the same data at the
type's height (a GS1 one with its AIs in brackets); a line drawn otherwise (another size, a bold or retail
face) is read with OCR (tesseract, `apt-get install tesseract-ocr`) against the same texts, and UNREAD
when neither matches.

--limits builds every 2-D and DataBar code-type name of README.md (every name with --all-types, or
--types) at each size of --sizes
(default 10 to 99 % by 1, then to 1000 % by 10) under each margin of LIMIT_MARGINS (with --all-types
also under noHumans, box and both, and the designs of LIMIT_CASES once each), with and without
--header's text (HEAD 7 when not given), as EPS (or --saves): each export must write a page that holds
its ink (the check above) and whose bars are each at least as tall as its narrowest bar is wide, or be
refused with an "Alert:" line that names a limit the user can type (a height, a size, a text size); the
limit is then taken and that export must write such a page (--no-page: the bars alone are checked, no page
rendered). STATUS is ok, REF (refused, and the limit it
names builds), FLOOR (written with a bar shorter than the narrowest bar is wide), LIMIT (a refusal that
names no limit, or one that, taken, is refused again or writes a page that fails), or OUT, ERR, FAIL as
above.

--frames builds every code-type name (or --types) under each frame set of FRAME_SETS (or the names
given), with and without a header, as EPS: the file is split into its text and the rest (split_marks),
both rendered, and the text's pixels on marks counted.  COVER when the frame puts more than --share of
them on marks beyond the same export without the frame's words.

--marks builds every code-type name (or --types) under each set of MARK_SETS (or the sets given) as EPS and
splits the file into the bars or modules (between "%%Barcode: Barcode" and "%%Barcode: End Data") and the
marks drawn after the text (frames, bearer bars, gauges, light-margin and cut marks: the groups painted after
as many groups as the same export without the set's words paints more than it does with noHumans).  Both are
rendered smoothed; ON when a pixel is more than half covered by a bar and by a mark.  The note gives the
smallest gap between the marks and the bars beside them, points.

--reads exports every code-type name whose symbology ZXingReader reads (linear ones; or --types) plainly and
under each set of READ_SETS (or the sets given) as EPS and reads each render: UNREAD when a frame makes a
symbol that reads without it unread, DIFF when it reads otherwise, NOREAD when it reads without no frame.

--cuts exports every code-type name (or --types) under each set of CUT_SETS (or the sets given), with and
without a header wider than most symbols, at each size of --sizes (default the type's own), as EPS, takes
the four cut marks (the last four paths), renders the bars and modules and the marks apart (smoothed) and
everything but the marks: BAR when a pixel is more than half covered by a mark and by a bar or module, NEAR
when a mark's ink comes within half a point of a bar or module (the file's numbers: each arm half a point
either side of its line, to half a point past the corner), CUT when a trim line (the line a mark's arms
stand on) crosses a bar or module of a DataBar, 2-D or postal symbol, ON when a trim line stands a point or
more inside the ink, or, where it moved out past the item's box, a point or more past the room a mark keeps
from the ink's edge.

--fonts builds every code-type name (or --types) under each of FONT_FRAMES (box, parallels,
LineAboveHumans, none; or the sets given) in each text font of TEXT_FONTS_SWEPT (the type's own,
Courier, OCRB, Arial, DejaVu Sans and a name no font has), with and without a header, as EPS and PDF
(or --saves): COVER when a single pixel of the text stands on a mark (a bar, a frame's line, a gauge,
a light-margin mark).  The text is every glyph outline, split_marks tells it from the marks by what only
the marks have (fifteen decimals, a line width set before them, a stroke, the gauge's and the light-margin
marks' shapes), in PostScript and PDF alike.

--hand-sizes builds every code-type name (or --types, each with the first datum of its class that it builds,
or --data) at each text size of HAND_SIZES set with FSize= (or --text-sizes; auto sets none), in each font of
HAND_FONTS (the type's own, Courier, OCRB, DejaVu Sans, DejaVu Sans Mono Bold, Nimbus Sans and a name no font
has; or --text-fonts, own for the type's own), under each of HAND_FRAMES (none, box, parallels,
LineAboveHumans, HGauges; or the sets given), as PostScript and PDF (or --saves).  A written file is split
into its text and its marks as --fonts splits it, and its glyph outlines (a compound path or a fill each) are
rendered in classes, no two glyphs whose boxes meet in one class, under the pixel-centre rule: a pixel inked
in two classes is two glyphs overlapping (glyphs that only touch share none).  A glyph outline whose subpaths
stand apart in two or more runs is a whole line a text font draws as one outline: its glyphs stand as the
font spaces them and are counted, not parted.  A line per export:

    STATUS  TYPE  SAVE  OPTIONS  note

STATUS is ok (written, no text pixel on a mark, no two glyphs overlapping), ON (text on a mark), OVER
(glyphs overlapping), ON+OVER, REF (refused naming "the text size can be at most N points", and FSize=N,
all else the same, is written and passes both checks), LIMIT (a refusal of the text size naming no size, a
size not below the one set, or one that, taken, is refused or fails a check), OTHER (any other refusal: a
height, bands that do not fit; listed by kind in the summary, not a failure) or ERR (no file and no single
alert, a crash, a render that fails).  The summary gives the exact counts and names the types behind each
fault; exit status 1 when any line is ON, OVER, LIMIT or ERR.

--pairwise SEED builds a covering set of cases (deterministic for the seed) in which every value of each of
nine dimensions meets every value of every other at least once: the code-type name (every name of README.md, or
--types), the data part (none, an add-on of 2 or of 5 digits, a composite part, a wrong check digit; only where
the name takes one), the frame (none, box, thinBox, box with Line=1.5, parallels, thinParallels, EndBars with a
line, HGauges, CutMarks, box with CutMarks, box with an Inset), the header (none, one line), the text size
(automatic, or set by hand in one of four bands from 1 to 40 points), the font (the type's own, Courier,
OCRB, DejaVu Sans, Nimbus Sans, one not installed), the size (five bands from 10 to 1000 %, drawn with up to
two decimals), the height (the type's own, short, tall) and the export word (EPS, PDF).  Each export is judged
whole.  A written file as --random-sizes judges it (TEXT: a text pixel on a mark; OVER: glyphs overlapping;
CLOSE: glyphs side by side under a quarter point apart at a size set by hand; PAGE: a page past 14400 points)
and by its drawing: FRAME (a bar or module past the inner edge of a frame's, bearer bar's, end bar's or
gauge's line), ADDON (an add-on digit under half a point from a bar or a line, or past a line; the light-
margin mark after the add-on on a line), NEAR (a glyph under half a point from a bar, a module or a line), OUT
(ink outside the page); SIZE (a text size set by hand writes the same drawing as the size a point below, while
the text line draws glyphs); READ (a data part read otherwise than typed, or not read where the same export
without its frame and header reads: the main data and the add-on by ZXingReader, a composite part from the
modules drawn by tools/gs1_component.py); CHECK (a wrong check digit written, or its refusal naming another
digit; each limit another refusal names must refuse it still, and is taken with the right digit).  A refusal
must name limits each of which, taken, builds clean (LIMIT), and at a text size set by hand a text size where
a smaller one builds clean (MISSED).  One line per fault: KIND, the case, the note and, after a '|', the
command that makes the export again; the summary counts the exports, those written, clean, refused (for a
wrong check digit, naming limits, those limits retaken and clean) and the faults by kind with the names behind
each.
Exit status 1 when any export has a fault or an error.
"""
import argparse
import concurrent.futures
import math
import os
import random
import re
import shlex
import shutil
import signal
import subprocess
import unicodedata
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tools"))
import gs1_component  # noqa: E402  (the element string of a composite part's rows)
import sweep_types  # noqa: E402  (the code-type names and their data classes)

TYPES = [
    ("EAN 13", "501234567890"),
    ("Code 128", "AB12345678"),
    ("ITF 14", "1501234567890"),
    ("UPC A", "01234567890"),
    ("Code 39", "CODE39"),
    ("EAN 8", "5012345"),
    ("QRCode", "HELLO QR"),
]

OPTIONS = [
    "", "box", "thinBox", "noHumans", "HGauges", "parallels", "thinParallels", "flushBars",
    "LineAboveHumans", "EndBars", "Trans", "LightInd", "noMargins", "StripCodeType", "StripFileType",
    "CutMarks", "OneLine", "def", "ExMarg=10", "ExMarg=50", "Inset=10", "Inset=50", "Font=Nimbus Roman",
    "Font=Courier", "FSize=4", "FSize=30", "FSize=120", "Line=0.5", "Line=5", "Line=25", "Baseline=8",
    "Baseline=-8", "Baseline=40", "Baseline=-40",
    "box,LineAboveHumans", "box,CutMarks,ExMarg=10", "box,Line=10", "parallels,Line=10",
    "parallels,LineAboveHumans", "EndBars,LineAboveHumans", "EndBars,Line=10", "box,HGauges",
    "box,LightInd", "box,Baseline=8", "box,Baseline=-8", "box,FSize=30", "box,Inset=10",
    "parallels,Baseline=-8", "HGauges,LightInd,box", "box,Font=Nimbus Roman", "LightInd,Baseline=-8",
    "box,thinBox,LineAboveHumans", "box,ExMarg=10", "box,ExMarg=50", "parallels,ExMarg=10",
    "EndBars,ExMarg=50", "box,LineAboveHumans,Baseline=8", "parallels,LineAboveHumans,Baseline=8",
]

# Every export word that writes a page: the EPS dialects, with and without a PC preview, PostScript,
# PJL, PDF and the PDF picture.
SAVES = ["eps", "eps1.1", "eps3", "eps5", "eps88", "epsPC", "eps1.1PC", "eps3PC", "eps5PC", "eps88PC", "ps",
         "pjl", "pdf", "pictfile"]


def run(cmd, **kw):
    return subprocess.run(cmd, capture_output=True, **kw)


def read_pgm(path):
    with open(path, "rb") as f:
        data = f.read()
    parts = re.match(rb"P5(?:\s+|#[^\n]*\n)+(\d+)(?:\s+|#[^\n]*\n)+(\d+)(?:\s+|#[^\n]*\n)+(\d+)\s", data)
    w, h = int(parts.group(1)), int(parts.group(2))
    return w, h, data[parts.end():parts.end() + w * h]


def ink_rows(w, h, px, paper=250):
    """Per pixel row (top first) the first and last ink column, or None."""
    out = []
    light = bytes(range(paper, 256))
    for y in range(h):
        row = px[y * w:(y + 1) * w]
        s = row.lstrip(light)
        if not s:
            out.append(None)
            continue
        out.append((w - len(s), len(row.rstrip(light)) - 1))
    return out


def ink_box(w, h, px):
    rows = ink_rows(w, h, px)
    ys = [y for y, r in enumerate(rows) if r]
    if not ys:
        return None
    return min(r[0] for r in rows if r), ys[0], max(r[1] for r in rows if r), ys[-1]


def outside(w, h, px, dpi, margin, box_w, box_h):
    """How far ink stands outside the box (which starts `margin` points in from the lower left
    of the rendered page), in points: left, right, bottom, top (0 inside). Only a pixel that lies
    wholly outside counts (a renderer inks every pixel an edge touches), so a figure may be short by up
    to a pixel, never long."""
    b = ink_box(w, h, px)
    if not b:
        return None, (0.0, 0.0, 0.0, 0.0)
    x0, ytop, x1, ybot = b
    k = 72.0 / dpi
    eps = 1e-6
    page_h = h * k  # the origin is the raster's lower left corner
    left = max(0.0, margin - (x0 + 1) * k + eps)
    right = max(0.0, x1 * k - (margin + box_w) + eps)
    bottom = max(0.0, margin - (page_h - ybot * k) + eps)
    top = max(0.0, (page_h - (ytop + 1) * k) - (margin + box_h) + eps)
    return b, tuple(v if v > 2 * eps else 0.0 for v in (left, right, bottom, top))


def eps_box(data):
    m = re.search(rb"%%BoundingBox:\s*(\S+)\s+(\S+)\s+(\S+)\s+(\S+)", data)
    return tuple(float(v) for v in m.groups()) if m else None


def pdf_box(data):
    m = re.search(rb"/MediaBox\s*\[\s*(\S+)\s+(\S+)\s+(\S+)\s+(\S+)\s*\]", data)
    return (tuple(float(v) for v in m.groups()), m) if m else (None, None)


def gs_grown(path, llx, lly, urx, ury, margin, dpi, out, pdf=False):
    wpt, hpt = urx - llx + 2 * margin, ury - lly + 2 * margin
    cmd = ["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pgmraw", "-r%d" % dpi,
           "-dDEVICEWIDTHPOINTS=%g" % wpt, "-dDEVICEHEIGHTPOINTS=%g" % hpt, "-dFIXEDMEDIA",
           "-sOutputFile=" + out]
    if pdf:
        cmd += [path]
    else:
        cmd += ["-c", "%g %g translate" % (margin - llx, margin - lly), "-f", path]
    r = run(cmd, timeout=120)
    return r.returncode == 0 and os.path.exists(out), r.stderr.decode(errors="replace").strip()[:200]


# The processor time one make may take, seconds: a design is built or refused well within it (a search for a
# limit ends within a bound of trials); past it the make is stopped and counted a TIME fault.
MAKE_CPU_SECONDS = 30


class PastTimeBound(Exception):
    """A make stopped past MAKE_CPU_SECONDS of processor time."""


def cpu_bound():
    import resource
    resource.setrlimit(resource.RLIMIT_CPU, (MAKE_CPU_SECONDS, MAKE_CPU_SECONDS + 5))


def make(ludmark, folder, args):
    env = dict(os.environ, XDG_DATA_HOME=folder)
    r = run([ludmark, "make", "--reset"] + args + ["--folder", folder], env=env, cwd=folder, timeout=120,
            preexec_fn=cpu_bound)
    if r.returncode in (-signal.SIGXCPU, -signal.SIGKILL):
        raise PastTimeBound()
    paths = [p for p in r.stdout.decode(errors="replace").splitlines() if p.strip()]
    return r.returncode, paths, r.stderr.decode(errors="replace").strip()


def check_file(path, tmp, dpi, margin):
    """(status, note, ink rows) of one written file."""
    data = open(path, "rb").read()
    pdf = data.startswith(b"%PDF")  # pdf, and the PDF picture
    if pdf:
        box, m = pdf_box(data)
        if not box:
            return "ERR", "no MediaBox", None
        q = run(["qpdf", "--check", path])
        if q.returncode != 0:
            return "ERR", "qpdf: " + q.stdout.decode(errors="replace").strip().splitlines()[-1][:120], None
        r = run(["pdftoppm", "-r", "72", "-gray", "-singlefile", path, os.path.join(tmp, "p")])
        if r.returncode != 0:
            return "ERR", "pdftoppm: " + r.stderr.decode(errors="replace")[:120], None
    else:
        box = eps_box(data)
        if not box:
            return "ERR", "no %%BoundingBox", None
        r = run(["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-sDEVICE=nullpage", path])
        err = (r.stdout + r.stderr).decode(errors="replace").strip()
        if r.returncode != 0 or err:
            return "ERR", "gs -dEPSCrop: " + err[:160].replace("\n", " | "), None
    llx, lly, urx, ury = box
    if urx - llx < 1.0 or ury - lly < 1.0:
        return "ERR", "page of %.2f x %.2f points" % (urx - llx, ury - lly), None
    out = os.path.join(tmp, "g.pgm")
    if pdf:
        grown = os.path.join(tmp, "grown.pdf")
        new = b"/MediaBox [%g %g %g %g]" % (llx - margin, lly - margin, urx + margin, ury + margin)
        open(grown, "wb").write(data[:m.start()] + new + data[m.end():])
        ok, err = gs_grown(grown, llx, lly, urx, ury, margin, dpi, out, pdf=True)
    else:
        ok, err = gs_grown(path, llx, lly, urx, ury, margin, dpi, out)
    if not ok:
        return "ERR", "gs: " + err, None
    w, h, px = read_pgm(out)
    b, sides = outside(w, h, px, dpi, margin, urx - llx, ury - lly)
    if b is None:
        return "ERR", "no ink", None
    if max(sides) > 0:
        return "OUT", "%.2f %.2f %.2f %.2f" % sides, (w, h, px)
    return "ok", "", (w, h, px)


def text_shown(with_text, without_text):
    """How many pixels the text line inks where the same drawing without it (noHumans) leaves paper;
    None when the pages cannot be compared."""
    if not with_text or not without_text:
        return None
    (w, h, a), (w2, h2, b) = with_text, without_text
    if (w, h) != (w2, h2):
        return None
    return sum(1 for i in range(len(a)) if a[i] < 128 and b[i] >= 128)


def one(job):
    ludmark, name, data, opts, save, dpi, margin, header = job
    with tempfile.TemporaryDirectory(prefix="sweep-page-") as tmp:
        args = ["--type", name, "--data", data]
        if header:
            args += ["--header", header]
        args += ["--save", save]
        if opts:
            args += ["--options", opts]
        rc, paths, err = make(ludmark, tmp, args)
        label = "%-9s %-7s %-6s %-28s" % ("", name, save, opts or "-")
        if rc == 1 and err.startswith("Alert: "):
            return "REF", label, err.splitlines()[0][:160]
        if rc != 0 or not paths or not os.path.exists(paths[0]):
            return "FAIL", label, "exit %d %s" % (rc, err[:160])
        status, note, img = check_file(paths[0], tmp, dpi, margin)
        frames = {"box", "thinBox", "parallels", "thinParallels", "EndBars"}
        words = opts.split(",")
        if img and "LineAboveHumans" in words and frames & set(words):
            # Does the line over the text hide it, wholly or in part?  The text must show at least half
            # the ink it shows in the same drawing without the frame (where the type shows a text line
            # at all: the stacked DataBar forms have none).
            plain = [w for w in words if w not in frames]
            framed = text_shown(img, drawn(ludmark, args[:-2], words + ["noHumans"], tmp, "bare", dpi, margin))
            free = text_shown(drawn(ludmark, args[:-2], plain, tmp, "plain", dpi, margin),
                              drawn(ludmark, args[:-2], plain + ["noHumans"], tmp, "plain-bare", dpi, margin))
            if framed is not None and free and framed < free / 2:
                hidden = "the line hides the text (%d of %d pixels show)" % (framed, free)
                if status == "OUT":
                    note += "; " + hidden
                else:
                    status, note = "COVER", hidden
        return status, label, note


def drawn(ludmark, args, words, tmp, name, dpi, margin):
    """The rendered page of an export with the option words given, or None."""
    sub = os.path.join(tmp, name)
    os.mkdir(sub)
    rc, paths, _ = make(ludmark, sub, args + ["--options", ",".join(words)])
    if rc != 0 or not paths:
        return None
    return check_file(paths[0], sub, dpi, margin)[2]


def pick_datum(ludmark, name):
    """The first datum of the type's class that the type builds (a type may refuse its class's first
    form, as Codabar's library form refuses start and stop letters); the first one when none builds, so
    that the sweep shows the refusal."""
    makers = sweep_types.data_class(name)[0]
    with tempfile.TemporaryDirectory(prefix="sweep-page-") as tmp:
        for maker in makers:
            data = maker(random.Random(1))
            if make(ludmark, tmp, ["--type", name, "--data", data, "--save", "eps"])[0] == 0:
                return data
    return makers[0](random.Random(1))


def text_line_jobs(ludmark, names, saves, dpi, margin):
    r = random.Random(5)
    jobs = []
    for n in names:
        makers = sweep_types.data_class(n)[0]
        jobs.append((ludmark, n, makers, saves, dpi, margin, r.randrange(1 << 30)))
    return jobs


def one_text_line(job):
    ludmark, name, makers, saves, dpi, margin, seed = job
    results = []
    data = ""
    for save in saves:
        with tempfile.TemporaryDirectory(prefix="sweep-page-") as tmp:
            label = "%-9s %-28s %-6s" % ("", name, save)
            rc, paths, err = 1, [], ""
            for maker in makers:
                data = maker(random.Random(seed))
                rc, paths, err = make(ludmark, tmp, ["--type", name, "--data", data, "--height", "0.5",
                                                     "--save", save])
                if rc == 0:
                    break
            if rc == 1 and err.startswith("Alert: "):
                results.append(("REF", label, err.splitlines()[0][:160]))
                continue
            if rc != 0 or not paths:
                results.append(("FAIL", label, "exit %d %s" % (rc, err[:160])))
                continue
            status, note, img = check_file(paths[0], tmp, dpi, margin)
            if status == "ok" and save == "eps":
                shown, texts = readable_as(ludmark, name, data, paths[0], tmp)
                if shown is not None:
                    note = "shows %r" % shown
                else:
                    # Not the outlines of Code 128's one-line form in a font of the list (another size, a
                    # bold or retail face): read the render as a person would, with OCR.
                    chars = "".join(sorted(set("".join(texts))))
                    # A few resolutions: tesseract misreads a bold or squared face at one and not another.
                    reads = [ocr_line(paths[0], tmp, chars, r) for r in (600, 400, 300, 800)]
                    read = next((x for x in reads if x in texts), reads[0])
                    if read is not None and read in texts:
                        note = "reads %r (OCR)" % read
                    else:
                        status, note = "UNREAD", "OCR reads %r, none of %s" % (read, sorted(texts)[:4])
            results.append((status, label, note))
    return results


TEXT_FONTS = ["LudmarkAB", "Helvetica", "Helvetica-Bold", "OCRA", "OCRB"]


def drawing_of(path):
    """The drawn part of a default-dialect EPS file: its layer, comments left out."""
    data = open(path, "rb").read()
    body = data[data.find(b"%AI5_BeginLayer"):data.find(b"%%Trailer")]
    return [ln for ln in re.split(rb"[\r\n]+", body) if ln and not ln.startswith(b"%")]


def whole_reading(ludmark, name, data, tmp):
    """The data `ludmark verify` reads from an export of `data` at the type's default height, or None."""
    sub = tempfile.mkdtemp(dir=tmp)
    rc, paths, _ = make(ludmark, sub, ["--type", name, "--data", data, "--save", "eps"])
    if rc != 0 or not paths:
        return None
    r = run([ludmark, "verify", paths[0]], env=dict(os.environ, XDG_DATA_HOME=sub), cwd=sub, timeout=120)
    m = re.search(r"^Code reads (.*)$", r.stdout.decode(errors="replace"), re.M)
    return m.group(1) if m else None


def readable_as(ludmark, name, data, path, tmp):
    """The readable text the one-line export draws, or None: its outlines must be those Code 128's
    one-line form (which draws the text it is given) draws for the typed data, or for the data as the
    file name holds it, either with a check digit after it, in one of the program's text fonts."""
    drawn = drawing_of(path)
    stem = os.path.splitext(os.path.basename(path))[0]
    prefix = re.sub(r"[/:#]", "-", name).replace(" ", "-") + "-"
    texts = [data]
    if stem.startswith(prefix):
        texts.append(stem[len(prefix):])
    # What the verifier reads from the same data at the type's own height: the whole number a retail
    # form shows (its prefix, a leading 0, the check digit), a GS1 string with its AIs in brackets.
    reading = whole_reading(ludmark, name, data, tmp)
    if reading:
        texts.append(reading)
    # A check digit the build adds, which the name may leave out.
    texts += [t + d for t in list(texts) for d in "0123456789"]
    # A GS1 reading shows its AIs in brackets.
    if reading and re.fullmatch(r"0[01]\d+", reading) and re.search(r"GS1|SSCC|EAN 128", name):
        texts.append("(%s)%s" % (reading[:2], reading[2:]))
    for text in dict.fromkeys(texts):
        for font in TEXT_FONTS:
            sub = tempfile.mkdtemp(dir=tmp)
            rc, paths, _ = make(ludmark, sub, ["--type", "Code 128", "--data", text.replace("\\", "\\\\"),
                                               "--height", "0.5", "--options", "Font=" + font, "--save", "eps"])
            if rc == 0 and paths and drawing_of(paths[0]) == drawn:
                return text, set(texts)
    return None, set(texts)


def ocr_line(path, tmp, chars, dpi=600):
    """The one line of text tesseract reads from an EPS render (blanks left out), or None; it reads
    only the characters `chars`, those of the texts the line may show."""
    png = os.path.join(tmp, "ocr.png")
    box = eps_box(open(path, "rb").read())
    if not box:
        return None
    llx, lly, urx, ury = box
    pad = 6.0
    r = run(["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pnggray", "-r%d" % dpi,
             "-dDEVICEWIDTHPOINTS=%g" % (urx - llx + 2 * pad), "-dDEVICEHEIGHTPOINTS=%g" % (ury - lly + 2 * pad),
             "-dFIXEDMEDIA", "-sOutputFile=" + png, "-c", "%g %g translate" % (pad - llx, pad - lly), "-f", path])
    if r.returncode != 0:
        return None
    t = run(["tesseract", png, "-", "--psm", "7", "-c", "tessedit_char_whitelist=" + chars])
    if t.returncode != 0:
        return None
    return re.sub(r"\s+", "", t.stdout.decode(errors="replace"))


# The frames and lines drawn round a symbol, alone and with a line above the text, in --frames mode.
FRAME_SETS = [
    "parallels", "thinParallels", "box", "thinBox", "HGauges", "EndBars", "Line=4", "box,Line=4",
    "parallels,Line=4", "EndBars,Line=4", "box,HGauges", "box,HGauges,Line=4", "parallels,HGauges",
    "box,LineAboveHumans", "thinBox,LineAboveHumans", "parallels,LineAboveHumans",
    "thinParallels,LineAboveHumans", "EndBars,LineAboveHumans", "HGauges,LineAboveHumans",
    "box,HGauges,LineAboveHumans,Line=4",
]
FRAME_WORDS = {"box", "thinBox", "parallels", "thinParallels", "EndBars", "HGauges"}
HEADER = "HEAD 7"
# The largest page side a written export may declare, points (what PDF readers take).
LARGEST_PAGE = 14400.0


PAINTS = {b"f", b"F", b"s", b"S", b"b", b"B", b"f*", b"b*", b"B*"}
STROKES = {b"s", b"S", b"b", b"B", b"b*", b"B*"}
PATH_OPS = {b"m", b"l", b"L", b"c", b"C", b"v", b"V", b"y", b"Y", b"h", b"H"}
COLOUR_OPS = {b"k", b"K", b"x", b"X", b"g", b"G", b"rg", b"RG"}

# The light-margin marks drawn as built-in outlines (the corners of "<" and ">" and their other
# forms, in glyph units): marks, not text, though drawn as glyphs.
INDICATORS = [
    [(811, 1239), (3735, 3361), (818, 5477), (821, 6132), (4623, 3396), (825, 591)],
    [(2271, 6090), (2271, 5349), (4197, 3344), (2271, 1332), (2271, 591), (4908, 3344)],
    [(3807, 591), (9, 3396), (3811, 6132), (3825, 5458), (964, 3377), (3802, 1306)],
    [(2662, 6121), (0, 3360), (2662, 591), (2662, 1329), (717, 3360), (2662, 5383)],
]
# The H gauge's levels (glyph units of its 7077 height): foot, crossbar, top.
GAUGE_LEVELS = (0.0, 2910 / 7077, 3910 / 7077, 1.0)


def normalised(points):
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    w, h = max(xs) - min(xs), max(ys) - min(ys)
    if w <= 0 or h <= 0:
        return None
    return [((x - min(xs)) / w, (y - min(ys)) / h) for x, y in points]


def is_indicator(subpaths):
    if len(subpaths) != 1 or len(subpaths[0]) != 7:
        return False
    got = normalised(subpaths[0][:6])
    for shape in INDICATORS:
        want = normalised(shape)
        if got and all(abs(a[0] - b[0]) < 0.02 and abs(a[1] - b[1]) < 0.02 for a, b in zip(got, want)):
            return True
    return False


def is_gauge(subpaths):
    if len(subpaths) != 1 or len(subpaths[0]) != 13:
        return False
    pts = subpaths[0]
    if any(a[0] != b[0] and a[1] != b[1] for a, b in zip(pts, pts[1:])):
        return False  # an edge that is not upright or level
    ys = sorted(set(p[1] for p in pts))
    if len(ys) != 4 or ys[-1] <= ys[0]:
        return False
    return all(abs((y - ys[0]) / (ys[-1] - ys[0]) - want) < 0.003 for y, want in zip(ys, GAUGE_LEVELS))


CURVES = {b"c", b"C", b"v", b"V", b"y", b"Y"}


def curve_reach(start, pairs, op):
    """The points that bound a cubic curve from `start` through the points written with it (`op`: v takes
    the current point as its first control point, y its end as its second): its end and where it turns
    across or up, the ink's own extremes (its control points may stand past them)."""
    if op in (b"v", b"V"):
        pairs = [start] + pairs
    elif op in (b"y", b"Y"):
        pairs = pairs + pairs[-1:]
    if len(pairs) != 3:
        return pairs
    p = [start] + pairs

    def at(t, k):
        u = 1 - t
        return u * u * u * p[0][k] + 3 * u * u * t * p[1][k] + 3 * u * t * t * p[2][k] + t * t * t * p[3][k]

    turns = []
    for k in (0, 1):
        # The derivative's roots: a t^2 + b t + c = 0 over (0, 1).
        a = -p[0][k] + 3 * p[1][k] - 3 * p[2][k] + p[3][k]
        b = 2 * (p[0][k] - 2 * p[1][k] + p[2][k])
        c = p[1][k] - p[0][k]
        if abs(a) < 1e-12:
            roots = [-c / b] if abs(b) > 1e-12 else []
        else:
            d = b * b - 4 * a * c
            roots = [(-b + e * math.sqrt(d)) / (2 * a) for e in (1, -1)] if d >= 0 else []
        turns += [t for t in roots if 0 < t < 1]
    return [pairs[-1]] + [(at(t, 0), at(t, 1)) for t in turns]


class PaintGroup:
    """A painted path of an export, or a compound path (*u ... *U) whole: its paint lines, whether it is a
    mark, the box of every point its ink reaches (a curve's extremes, not its control points) and the boxes
    of its subpaths."""

    def __init__(self, paints, mark, points, parts):
        self.paints, self.mark, self.parts = paints, mark, parts
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        self.box = (min(xs), min(ys), max(xs), max(ys)) if points else None
        # Set by painted_groups: a bar or module (fifteen decimals), stroked, the line width, and whether it
        # is painted in paper white (the background), and the points of each subpath in order.
        self.bar = self.stroked = self.white = False
        self.width, self.subpaths = 0.0, []


def painted_groups(data):
    """(the lines of an EPS, PostScript or PDF export of this program with their line ends, its painted
    groups in the order drawn).  A group is told a mark by what only the marks have: bars and modules are
    written with fifteen decimals, frames and boxes follow a line-width setting (one set after a paint: the
    settings a drawing starts with stand before a header drawn first too), bearer and end bars, cut marks and
    brackets are stroked, the gauges and light-margin marks have shapes of their own, and the background is
    paper white; every other group is a glyph outline (the text line, the header, the add-on digits, font
    text and built-in characters alike)."""
    lines = re.split(rb"(\r\n|\r|\n)", data)
    groups = []
    group_paints, subpaths, decimals, stroked, points, parts = [], [], 0, False, [], []
    compound = 0
    # A line width was set after a paint (not the drawing's first settings, which stand before its first
    # glyph too) and no colour has followed a paint since.
    after_width = painted = False
    painted_since_width = False
    width, fill_white, stroke_white, white = 0.0, False, False, True

    def close_group():
        nonlocal group_paints, subpaths, decimals, stroked, points, parts, white
        if group_paints:
            mark = stroked or after_width or decimals >= 10 or white or is_gauge(subpaths) or is_indicator(subpaths)
            boxes = [(min(x for x, _ in q), min(y for _, y in q), max(x for x, _ in q), max(y for _, y in q))
                     for q in parts if q]
            g = PaintGroup(group_paints, mark, points, boxes)
            g.bar, g.stroked, g.white, g.width, g.subpaths = decimals >= 10, stroked, white, width, subpaths
            groups.append(g)
        group_paints, subpaths, decimals, stroked, points, parts = [], [], 0, False, [], []
        white = True

    for k in range(0, len(lines), 2):
        line = lines[k].strip()
        if not line or line.startswith(b"%"):
            continue
        tokens = line.split()
        op = tokens[-1]
        if line == b"*u":
            compound += 1
            continue
        if line == b"*U":
            compound = max(0, compound - 1)
            if compound == 0:
                close_group()
            continue
        if op in PATH_OPS:
            if op in (b"m",):
                subpaths.append([])
                parts.append([])
            nums = tokens[:-1]
            for t in nums:
                if b"." in t:
                    decimals = max(decimals, len(t) - t.index(b".") - 1)
            if len(nums) >= 2 and subpaths:
                try:
                    pairs = [(float(nums[i]), float(nums[i + 1])) for i in range(0, len(nums) - 1, 2)]
                    if op in CURVES and subpaths[-1]:
                        pairs = curve_reach(subpaths[-1][-1], pairs, op)
                    subpaths[-1].append((float(nums[-2]), float(nums[-1])))
                    points += pairs
                    parts[-1].extend(pairs)
                except ValueError:
                    pass
            continue
        if line in PAINTS:
            group_paints.append(k)
            stroked = stroked or line in STROKES
            # Ink unless every paint of the group is paper white (a fill, a stroke, or both).
            white = white and (line in STROKES or fill_white) and (line not in STROKES or stroke_white)
            painted_since_width = painted = True
            if compound == 0:
                close_group()
            continue
        if b"w" in tokens and b"M" not in tokens:  # (with the miter limit: the item's graphics state)
            after_width, painted_since_width = painted, False
            at = tokens.index(b"w")
            try:
                width = float(tokens[at - 1]) if at else width
            except ValueError:
                pass
        if op in COLOUR_OPS and painted_since_width:
            after_width = False
        if op in COLOUR_OPS:
            paper = paper_white(tokens)
            if op in (b"k", b"x", b"g", b"rg"):
                fill_white = paper
            else:
                stroke_white = paper
    close_group()
    return lines, groups


def paper_white(tokens):
    """Whether a colour setting (its tokens, the operator last) is paper white: CMYK all 0, a grey or RGB
    of 1, a custom colour (x, X: its CMYK, name and tint) of CMYK 0 or tint 1."""
    op, nums = tokens[-1], []
    for t in tokens[:-1]:
        try:
            nums.append(float(t))
        except ValueError:
            pass
    if op in (b"k", b"K"):
        return len(nums) >= 4 and all(v == 0 for v in nums[-4:])
    if op in (b"g", b"G"):
        return bool(nums) and nums[-1] == 1
    if op in (b"rg", b"RG"):
        return len(nums) >= 3 and all(v == 1 for v in nums[-3:])
    return len(nums) >= 5 and (nums[-1] == 1 or all(v == 0 for v in nums[-5:-1]))


def painting_only(lines, keep):
    """The document of `lines` with every paint but those of the line numbers `keep` made "n", padded to
    its length (a PDF keeps its offsets)."""
    out = list(lines)
    for k in range(0, len(lines), 2):
        if lines[k].strip() in PAINTS and k not in keep:
            out[k] = b"n" + b" " * (len(lines[k].strip()) - 1)
    return b"".join(out)


def split_marks(data):
    """Two copies of an EPS, PostScript or PDF export of this program: one that paints only its text
    (every glyph outline: the text line, the header, the add-on digits, font text and built-in characters
    alike), one that paints everything else (bars, frames and bearer bars, gauges, guard lines, cut
    marks, the light-margin marks, the background), each group told as painted_groups tells it.  A paint
    left out becomes "n" (a PDF keeps its length and so its offsets); a group whose paints all became "n"
    paints nothing."""
    lines, groups = painted_groups(data)
    text = {k for g in groups if not g.mark for k in g.paints}
    marks = {k for g in groups if g.mark for k in g.paints}
    return painting_only(lines, text), painting_only(lines, marks)


def hidden_text(path, tmp, dpi):
    """(text pixels, text pixels on a mark) of an EPS, PostScript or PDF export, or None.  Both copies
    go through one Ghostscript run, a page each."""
    data = open(path, "rb").read()
    pdf = data.startswith(b"%PDF")
    text, marks = split_marks(data)
    srcs = []
    for tag, body in (("t", text), ("m", marks)):
        src = os.path.join(tmp, tag + (".pdf" if pdf else ".eps"))
        open(src, "wb").write(body)
        srcs.append(src)
    out = os.path.join(tmp, "s%d.pgm")
    crop = [] if pdf else ["-dEPSCrop"]
    r = run(["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE"] + crop + ["-sDEVICE=pgmraw", "-r%d" % dpi,
             "-sOutputFile=" + out] + srcs, timeout=120)
    pages = [out % k for k in (1, 2)]
    if r.returncode != 0 or not all(os.path.exists(p) for p in pages):
        return None
    (w, h, t), (w2, h2, m) = [read_pgm(p) for p in pages]
    if (w, h) != (w2, h2):
        return None
    return dark_pixels(t, m, w, dpi)


DARK = bytes(1 if v < 128 else 0 for v in range(256))


# --near: text pixels within this many points of a mark count as on it (0: only those on one).
NEAR_POINTS = 0.0


def dark_pixels(text, marks, width=0, dpi=0):
    """(dark pixels of `text`, those of them dark in `marks` too), of two pages of one size; with
    NEAR_POINTS and the pages' width and resolution given, those within NEAR_POINTS of a dark pixel of
    `marks` (the marks grown by as many whole pixels, across, up and down)."""
    t, m = text.translate(DARK), marks.translate(DARK)
    tb, mb = int.from_bytes(t, "big"), int.from_bytes(m, "big")
    reach = int(NEAR_POINTS * dpi / 72.0) if width and dpi else 0
    if reach:
        whole = (1 << (8 * len(m))) - 1
        grown = mb
        for k in range(1, reach + 1):
            grown |= (mb << (8 * k)) | (mb >> (8 * k))
        mb = grown
        for k in range(1, reach + 1):
            mb |= (grown << (8 * width * k)) | (grown >> (8 * width * k))
        mb &= whole
    return t.count(1), (tb & mb).bit_count()


def frame_counts(job):
    """The text's pixels and those on marks of one export (or a refusal line)."""
    ludmark, name, data, words, header, dpi = job
    args = ["--type", name, "--data", data, "--save", "eps"]
    if header:
        args += ["--header", HEADER]
    if words:
        args += ["--options", ",".join(words)]
    with tempfile.TemporaryDirectory(prefix="sweep-frame-") as tmp:
        rc, paths, err = make(ludmark, tmp, args)
        if rc == 1 and err.startswith("Alert: "):
            return "REF", err.splitlines()[0][:160]
        if rc != 0 or not paths:
            return "FAIL", "exit %d %s" % (rc, err[:160])
        counts = hidden_text(paths[0], tmp, dpi)
        return ("ok", counts) if counts else ("ERR", "not rendered")


def frame_results(pool, ludmark, names, sets, dpi, share):
    """Does a frame or gauge cover the text line or the header?  The text's pixels that fall on a mark
    (bars, frame, gauges) are counted in the export with the frame and in the same export without it
    (the frame's words left out): the frame may not put more than `share` of the text on marks beyond
    what lies on them without it."""
    data = dict(pool.map(lambda n: (n, pick_datum(ludmark, n)), names))

    def plain(frame):
        return tuple(w for w in frame.split(",") if w not in FRAME_WORDS and not w.startswith("Line="))

    free_keys = sorted({(n, plain(f), hd) for n in names for f in sets for hd in (False, True)})
    free = dict(zip(free_keys, pool.map(frame_counts, [(ludmark, n, data[n], list(p), hd, dpi)
                                                        for n, p, hd in free_keys])))
    keys = [(n, f, hd) for n in names for f in sets for hd in (False, True)]
    framed = pool.map(frame_counts, [(ludmark, n, data[n], f.split(","), hd, dpi) for n, f, hd in keys])
    for (n, f, hd), (status, got) in zip(keys, framed):
        label = "%-9s %-28s %-40s" % ("", n, f + (" +header" if hd else ""))
        if status != "ok":
            yield status, label, got
            continue
        total, hidden = got
        if not total:
            yield "ok", label, "no text"
            continue
        fs, fc = free[(n, plain(f), hd)]
        base = fc[1] / fc[0] if fs == "ok" and fc[0] else 0.0
        note = "%d of %d text pixels on marks (%s without the frame)" % (
            hidden, total, "%d of %d" % (fc[1], fc[0]) if fs == "ok" else fs)
        yield ("COVER" if hidden / total > base + share else "ok"), label, note


# The frames and gauges set against the bars (--marks) and read through (--reads).  "EndBars" alone draws
# no line (its line width is 0): with a line it draws the end bars.
MARK_SETS = ["box", "thinBox", "EndBars", "EndBars,Line=4", "parallels", "HGauges", "box,HGauges", "Line=4"]
READ_SETS = ["box", "thinBox", "EndBars", "EndBars,Line=4", "HGauges"]


def paint_groups(lines, start, end):
    """The painted groups of lines[start:end] (lists of line indices): a path and its paint, or a compound
    path (*u ... *U) whole."""
    out, cur, depth = [], [], 0
    for k in range(start, end):
        s = lines[k].strip()
        cur.append(k)
        if s == b"*u":
            depth += 1
        elif s == b"*U":
            depth = max(0, depth - 1)
            if depth == 0:
                out.append(cur)
                cur = []
        elif s in PAINTS and depth == 0:
            out.append(cur)
            cur = []
    return out


def drawing_parts(data):
    """(lines, the paints of the bars, the groups painted after them) of a default-dialect EPS file."""
    lines = re.split(rb"\r\n|\r|\n", data)
    first = lambda tag: next((k for k, ln in enumerate(lines) if ln.startswith(tag)), None)
    a, b, t = first(b"%%Barcode: Barcode"), first(b"%%Barcode: End Data"), first(b"%%Trailer")
    if a is None or b is None or t is None:
        return None
    bars = {k for k in range(a, b) if lines[k].strip() in PAINTS}
    return lines, bars, paint_groups(lines, b, t)


def only(lines, keep):
    """The file with every paint but those of `keep` made a newpath."""
    return b"\n".join(b"n" if ln.strip() in PAINTS and k not in keep else ln for k, ln in enumerate(lines))


def smoothed_pages(srcs, tmp, dpi):
    """The renders of EPS files (one Ghostscript run, smoothed edges), or None."""
    out = os.path.join(tmp, "o%d.pgm")
    r = run(["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-sDEVICE=pgmraw", "-r%d" % dpi,
             "-dGraphicsAlphaBits=4", "-sOutputFile=" + out] + srcs, timeout=120)
    pages = [out % (k + 1) for k in range(len(srcs))]
    if r.returncode != 0 or not all(os.path.exists(p) for p in pages):
        return None
    return [read_pgm(p) for p in pages]


def exported(ludmark, tmp, tag, args):
    sub = os.path.join(tmp, tag)
    os.mkdir(sub)
    rc, paths, err = make(ludmark, sub, args)
    if rc == 1 and err.startswith("Alert: "):
        return "REF", err.splitlines()[0][:160]
    if rc != 0 or not paths:
        return "FAIL", "exit %d %s" % (rc, err[:160])
    return "ok", open(paths[0], "rb").read()


def frame_free(words):
    return [w for w in words if w not in FRAME_WORDS and not w.startswith("Line=")]


def marks_on_bars(job):
    """(status, note) of one export under a frame or gauge set: ON when a mark covers a bar."""
    ludmark, name, data, words, header, dpi = job
    base = ["--type", name, "--data", data, "--save", "eps"] + (["--header", header] if header else [])
    with tempfile.TemporaryDirectory(prefix="sweep-marks-") as tmp:
        plain = frame_free(words)
        got = {}
        for tag, w in (("set", words), ("plain", plain), ("bare", plain + ["noHumans"])):
            status, body = exported(ludmark, tmp, tag, base + (["--options", ",".join(w)] if w else []))
            if status != "ok":
                return status, body
            got[tag] = drawing_parts(body)
            if got[tag] is None:
                return "ERR", "no %%Barcode markers (%s)" % tag
        lines, bars, after = got["set"]
        text = len(got["plain"][2]) - len(got["bare"][2])
        if text < 0 or len(after) < text:
            return "ERR", "the text is not told apart (%d groups)" % text
        points = lambda ls, g: sum(1 for k in g if len(ls[k].split()) >= 3)
        if any(points(lines, after[k]) != points(got["plain"][0], got["plain"][2][k]) for k in range(text)):
            return "ERR", "the text differs from the export without the set"
        marks = {k for g in after[text:] for k in g}
        if not marks:
            return "ok", "no marks"
        srcs = []
        for tag, keep in (("b", bars), ("m", marks)):
            src = os.path.join(tmp, tag + ".eps")
            open(src, "wb").write(only(lines, keep))
            srcs.append(src)
        pages = smoothed_pages(srcs, tmp, dpi)
        if not pages or pages[0][:2] != pages[1][:2]:
            return "ERR", "not rendered"
        (w, h, b), (_, _, m) = pages
        on = sum(1 for i in range(w * h) if b[i] < 128 and m[i] < 128)
        gap = side_gap(w, h, b, m) * 72.0 / dpi
        note = "%d pixels of marks on bars; %s" % (on, "nothing beside the bars" if gap == float("inf")
                                                     else "%.2f pt between the bars and a mark beside them" % gap)
        return ("ON" if on else "ok"), note


def side_gap(w, h, bars, marks):
    """The fewest pixels between a bar and a mark beside it on one row (inf when no row has both)."""
    best = float("inf")
    for y in range(h):
        row_b = bars[y * w:(y + 1) * w]
        cols = [x for x in range(w) if row_b[x] < 128]
        if not cols:
            continue
        row_m = marks[y * w:(y + 1) * w]
        left = [x for x in range(cols[0]) if row_m[x] < 128]
        right = [x for x in range(cols[-1] + 1, w) if row_m[x] < 128]
        if left:
            best = min(best, cols[0] - left[-1] - 1)
        if right:
            best = min(best, right[0] - cols[-1] - 1)
    return best


def marks_results(pool, ludmark, names, sets, dpi, header):
    data = dict(pool.map(lambda n: (n, pick_datum(ludmark, n)), names))
    keys = [(n, f) for n in names for f in sets]
    found = pool.map(marks_on_bars, [(ludmark, n, data[n], f.split(","), header, dpi) for n, f in keys])
    for (n, f), (status, note) in zip(keys, found):
        yield status, "%-9s %-36s %-20s" % ("", n, f + (" +header" if header else "")), note


def readable_names(names):
    """The names whose symbology ZXingReader reads, the two-dimensional ones left out."""
    two_d = {"DataMatrix", "QRCode", "Aztec"}
    return [n for n in names if sweep_types.data_class(n)[3] not in (None, *two_d)]


def read_under(job):
    ludmark, name, data, sets = job
    results = []
    with tempfile.TemporaryDirectory(prefix="sweep-reads-") as tmp:
        readings = {}
        for words in [""] + sets:
            sub = os.path.join(tmp, "s%d" % len(readings))
            os.mkdir(sub)
            args = ["--type", name, "--data", data, "--save", "eps"] + (["--options", words] if words else [])
            rc, paths, err = make(ludmark, sub, args)
            if rc != 0 or not paths:
                readings[words] = ("REF" if rc == 1 else "FAIL", err.splitlines()[0][:160] if err else "exit %d" % rc)
                continue
            text, fmt, note = sweep_types.read_back(paths[0], sub)
            readings[words] = ("read", "%s %s" % (fmt, text)) if text is not None else ("none", note)
        plain = readings[""]
        for words in sets:
            label = "%-9s %-36s %-20s" % ("", name, words)
            got = readings[words]
            if plain[0] != "read":
                results.append(("NOREAD", label, "without a frame: %s" % plain[1]))
            elif got[0] in ("REF", "FAIL"):
                results.append((got[0], label, got[1]))
            elif got[0] != "read":
                results.append(("UNREAD", label, "reads %s without it" % plain[1]))
            elif got[1] != plain[1]:
                results.append(("DIFF", label, "%s, without it %s" % (got[1], plain[1])))
            else:
                results.append(("ok", label, got[1]))
    return results


def read_results(pool, ludmark, names, sets):
    names = readable_names(names)
    data = dict(pool.map(lambda n: (n, pick_datum(ludmark, n)), names))
    for rs in pool.map(read_under, [(ludmark, n, data[n], sets) for n in names]):
        yield from rs


# The sets the cut marks are swept under (--cuts), each with and without a header wider than most symbols.
CUT_SETS = ["CutMarks", "box,CutMarks", "box,CutMarks,Line=1.5,FSize=11", "thinBox,CutMarks,HGauges",
            "EndBars,Line=4,CutMarks", "parallels,CutMarks"]
CUT_HEADER = "A header wider than the symbol"
MARK_POINT = re.compile(rb"^(-?\d+) (-?\d+) [mL]$")
PATH_POINT = re.compile(rb"^(-?[\d.]+) (-?[\d.]+) +[mLl]$")
# The room a cut mark keeps from a bar or module: half a point past its ink (its point-wide line).
CUT_ROOM = 0.5
# The symbols whose bars and modules the trim lines hold whole: DataBar rows, 2-D modules, postal bands (a
# trim on the whole point takes a share of a row, a module or a band; one row of bars as tall as the symbol
# keeps up to a point past its top trim line, a sliver of each bar).
HELD_WHOLE = {"DBAR_OMN", "DBAR_LTD", "DBAR_EXP", "DBAR_STK", "DBAR_OMNSTK", "RM4SCC", "KIX", "POSTNET",
              "DATAMATRIX", "QRCODE", "AZTEC", "CODEONE"}


def held_whole(name):
    kind = sweep_types.data_class(name)
    return kind[1] in HELD_WHOLE or kind[3] == "DataMatrix" or re.search(r"data ?bar", name, re.I) is not None


def bar_boxes(lines, start, end):
    """The boxes (x0, y0, x1, y1) of the bars and modules painted between lines start and end, each a path
    of corner points and its fill, the white ground left out: the file's own numbers."""
    boxes, points, white = [], [], False
    for ln in lines[start:end]:
        s = ln.strip()
        words = s.split()
        if len(words) == 5 and words[4] == b"k":
            white = all(float(v) == 0 for v in words[:4])
        m = PATH_POINT.match(s)
        if m:
            points.append((float(m.group(1)), float(m.group(2))))
        elif s in PAINTS or s == b"h":
            if points and not white:
                xs, ys = [p[0] for p in points], [p[1] for p in points]
                boxes.append((min(xs), min(ys), max(xs), max(ys)))
            points = []
    return boxes


def mark_boxes(paths):
    """The ink of the cut marks, each drawn from its arm's end to the corner and on along the other arm by a
    point-wide line: each arm a box half a point either side of its line, reaching half a point past the
    corner (the mitred join), points."""
    out = []
    for (x0, y0), (x1, y1), (x2, y2) in paths:
        h = 0.5
        out.append((min(x0, x1) - h, y1 - h, max(x0, x1) + h, y1 + h))
        out.append((x1 - h, min(y1, y2) - h, x1 + h, max(y1, y2) + h))
    return out


def box_gap(a, b):
    """How far apart two boxes stand, points (0 where they meet)."""
    dx = max(a[0] - b[2], b[0] - a[2], 0.0)
    dy = max(a[1] - b[3], b[1] - a[3], 0.0)
    return (dx * dx + dy * dy) ** 0.5


def cut_judgement(body, tmp, dpi, whole):
    """(status, note) of an EPS file with cut marks (its four last paths), rendered at dpi: BAR when a mark
    covers a bar or module (a pixel more than half covered by both), NEAR when a mark comes within half a
    point of one (the file's numbers), CUT when `whole` and a trim line (the line a mark's arms stand on)
    crosses one, ON when a trim line stands a point or more inside what else is drawn, or, where it moved
    out past the item's box (10 points in from the page's left and lower edges), a point or more past the
    room a mark keeps from the edge it moved out to."""
    parts = drawing_parts(body)
    if parts is None:
        return "ERR", "no %%Barcode markers"
    lines, bar_paints, after = parts
    if len(after) < 4:
        return "ERR", "no cut marks"
    paths = []
    for g in after[-4:]:
        pts = [MARK_POINT.match(lines[k].strip()) for k in g]
        pts = [(int(m.group(1)), int(m.group(2))) for m in pts if m]
        if len(pts) != 3:
            return "ERR", "a cut mark of %d points" % len(pts)
        paths.append(pts)
    corners = [p[1] for p in paths]
    left, bottom, top, right = corners[0][0], corners[0][1], corners[1][1], corners[2][0]
    marks = {k for g in after[-4:] for k in g}
    first = lambda tag: next(k for k, ln in enumerate(lines) if ln.startswith(tag))
    bars = bar_boxes(lines, first(b"%%Barcode: Barcode"), first(b"%%Barcode: End Data"))
    note = "trim %d %d %d %d" % (left, bottom, right, top)
    if bars:
        srcs = []
        for tag, keep in (("bars", bar_paints), ("marks", marks)):
            srcs.append(os.path.join(tmp, tag + ".eps"))
            write(srcs[-1], only(lines, keep))
        pages = smoothed_pages(srcs, tmp, dpi)
        if not pages or pages[0][:2] != pages[1][:2]:
            return "ERR", "not rendered"
        (w, h, b), (_, _, m) = pages
        on = sum(1 for i in range(w * h) if b[i] < 128 and m[i] < 128)
        gap = min(box_gap(x, y) for x in bars for y in mark_boxes(paths))
        reach = (min(x[0] for x in bars), min(x[1] for x in bars), max(x[2] for x in bars),
                 max(x[3] for x in bars))
        note += ", bars %.2f %.2f %.2f %.2f, %.2f pt from a mark" % (reach + (gap,))
        if on:
            return "BAR", note + ", %d pixels of marks on bars" % on
        if gap < CUT_ROOM - 1e-6:
            return "NEAR", note
        if whole and (reach[0] < left - 1e-6 or reach[1] < bottom - 1e-6 or reach[2] > right + 1e-6 or
                      reach[3] > top + 1e-6):
            return "CUT", note
    keep = {k for k, ln in enumerate(lines) if ln.strip() in PAINTS and k not in marks}
    src = os.path.join(tmp, "drawn.eps")
    write(src, only(lines, keep))
    out = os.path.join(tmp, "d.pgm")
    r = run(["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-sDEVICE=pgmraw", "-r%d" % dpi,
             "-sOutputFile=" + out, src], timeout=120)
    if r.returncode != 0 or not os.path.exists(out):
        return "ERR", "not rendered"
    w, h, px = read_pgm(out)
    box = ink_box(w, h, px)
    if box is None:
        return "ERR", "nothing drawn"
    llx, lly = eps_box(body)[:2]
    unit = 72.0 / dpi
    x0, y0, x1, y1 = box  # pixels: first and last ink column and row, rows from the top
    ink = (llx + x0 * unit, lly + (h - 1 - y1) * unit, llx + (x1 + 1) * unit, lly + (h - y0) * unit)
    slack = 1 + unit
    note += ", ink %.2f %.2f %.2f %.2f" % ink
    inside = left >= ink[0] + slack or bottom >= ink[1] + slack or right <= ink[2] - slack or \
        top <= ink[3] - slack
    # A line that moved out for a character or a bar stands on the whole point past the room its mark keeps.
    far = slack + 2 * CUT_ROOM
    clear = (left < 10 and left <= ink[0] - far) or (bottom < 10 and bottom <= ink[1] - far)
    return ("ON" if inside or clear else "ok"), note


def trims_and_ink(job):
    """(status, note) of one export with cut marks, judged by cut_judgement."""
    ludmark, name, data, words, header, size, dpi = job
    args = ["--type", name, "--data", data, "--save", "eps", "--options", words] + (
        ["--header", header] if header else []) + (["--size", "%g" % size] if size else [])
    with tempfile.TemporaryDirectory(prefix="sweep-cuts-") as tmp:
        status, body = exported(ludmark, tmp, "set", args)
        if status != "ok":
            return status, body
        return cut_judgement(body, tmp, dpi, held_whole(name))


def cut_results(pool, ludmark, names, sets, dpi, sizes=None):
    data = dict(pool.map(lambda n: (n, pick_datum(ludmark, n)), names))
    keys = [(n, f, hd, z) for n in names for f in sets for hd in ("", CUT_HEADER) for z in sizes or [None]]
    found = pool.map(trims_and_ink, [(ludmark, n, data[n], f, hd, z, dpi) for n, f, hd, z in keys])
    for (n, f, hd, z), (status, note) in zip(keys, found):
        size = "%g %%" % z if z else ""
        yield status, "%-9s %-36s %-34s %-8s" % ("", n, f + (" +header" if hd else ""), size), note

# --fonts: the frames, the text fonts (the type's own font first, a name no font has last) and the header
# under which no glyph of the text may stand on a mark.
FONT_FRAMES = ["box", "parallels", "LineAboveHumans", ""]
TEXT_FONTS_SWEPT = ["", "Courier", "OCRB", "Arial", "DejaVu Sans", "NoSuchFont"]
FONT_SAVES = ["eps", "pdf"]


def font_name_results(job):
    """The --fonts lines of one code-type name: every export of its frames, fonts, header or none and
    export words, each ok when no pixel of its text stands on a mark.  The copies of all its documents
    are rendered by one Ghostscript run per kind of document."""
    ludmark, name, data, frames, saves, dpi = job
    results, pending = [], []
    with tempfile.TemporaryDirectory(prefix="sweep-font-") as tmp:
        for frame in frames:
            for font in TEXT_FONTS_SWEPT:
                for header in (False, True):
                    for save in saves:
                        words = [w for w in frame.split(",") if w] + (["Font=" + font] if font else [])
                        args = ["--type", name, "--data", data, "--save", save]
                        if header:
                            args += ["--header", HEADER]
                        if words:
                            args += ["--options", ",".join(words)]
                        label = "%-9s %-26s %-5s %-34s" % ("", name, save, ",".join(words or ["-"]) +
                                                           (" +header" if header else ""))
                        sub = os.path.join(tmp, str(len(results)))
                        os.mkdir(sub)
                        rc, paths, err = make(ludmark, sub, args)
                        if rc == 1 and err.startswith("Alert: "):
                            results.append(["REF", label, err.splitlines()[0][:160]])
                        elif rc != 0 or not paths:
                            results.append(["FAIL", label, "exit %d %s" % (rc, err[:160])])
                        else:
                            results.append(["ERR", label, "not rendered"])
                            pending.append((len(results) - 1, paths[0]))
        for pdf in (False, True):
            batch = [(i, p) for i, p in pending if open(p, "rb").read(4).startswith(b"%PDF") == pdf]
            srcs = []
            for i, path in batch:
                text, marks = split_marks(open(path, "rb").read())
                for tag, body in (("t", text), ("m", marks)):
                    src = os.path.join(tmp, "%d%s.%s" % (i, tag, "pdf" if pdf else "eps"))
                    open(src, "wb").write(body)
                    srcs.append(src)
            if not srcs:
                continue
            out = os.path.join(tmp, ("p" if pdf else "e") + "%d.pgm")
            crop = [] if pdf else ["-dEPSCrop"]
            run(["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE"] + crop + ["-sDEVICE=pgmraw", "-r%d" % dpi,
                 "-sOutputFile=" + out] + srcs, timeout=600)
            for k, (i, _) in enumerate(batch):
                pages = [out % (2 * k + 1), out % (2 * k + 2)]
                if not all(os.path.exists(p) for p in pages):
                    continue
                (w, h, t), (w2, h2, m) = [read_pgm(p) for p in pages]
                if (w, h) != (w2, h2):
                    continue
                total, hidden = dark_pixels(t, m, w, dpi)
                if hidden:
                    results[i][0], results[i][2] = "COVER", "%d of %d text pixels on marks" % (hidden, total)
                else:
                    results[i][0], results[i][2] = "ok", "%d text pixels" % total
    return [tuple(r) for r in results]


# --hand-sizes: the text sizes set by hand, the fonts (the type's own first, a name no font has last),
# the frames and the export words every code-type name is built under.
HAND_SIZES = [1, 5, 8, 11, 14, 18, 23, 28]
HAND_FONTS = ["", "Courier", "OCRB", "DejaVu Sans", "DejaVu Sans Mono Bold", "Nimbus Sans", "NoSuchFont"]
HAND_FRAMES = ["", "box", "parallels", "LineAboveHumans", "HGauges"]
HAND_SAVES = ["ps", "pdf"]
# A size too large names the largest that builds, one too small (characters that cannot stand apart) the
# least.
SIZE_NAMED = re.compile(r"the text size can be (at most|no less than) (\d+) points?")
# Told on stderr of an export that is still written: not a refusal.
PAST_BOUND = "ran on past "
FONT_NOTICE = re.compile(r"^Alert: The font .* is not installed\. Its text is drawn in ")
TRANSFORMS = {b"cm", b"concat", b"translate", b"scale", b"rotate", b"setmatrix"}
HAND_FAILURES = ("ON", "OVER", "ON+OVER", "LIMIT", "ERR")


def glyph_groups(lines, groups):
    """(the glyph outlines of an export's text: the groups painted_groups does not tell marks, for each
    whether it holds several glyphs), or None when a transformation stands among the paths (their boxes
    could not then be set side by side).  A text font's line drawn as one outline holds several glyphs:
    its subpaths stand apart in two or more runs across the line; they stand as the font spaces them and
    cannot be parted."""
    drawn = [k for k in range(0, len(lines), 2) if lines[k].split() and lines[k].split()[-1] in PATH_OPS]
    if drawn and any(lines[k].split() and lines[k].split()[-1] in TRANSFORMS
                     for k in range(drawn[0], drawn[-1], 2)):
        return None
    glyphs = [g for g in groups if not g.mark and g.box]
    several = []
    for g in glyphs:
        runs, end = 0, None
        for x0, _, x1, _ in sorted(g.parts):
            if end is None or x0 > end:
                runs += 1
                end = x1
            else:
                end = max(end, x1)
        several.append(runs > 1)
    return glyphs, several


# Glyphs side by side stand at least a quarter point apart (README): a pair closer is CLOSE.
GLYPH_GAP = 0.25


def glyph_boxes(glyphs):
    """The box of every glyph of the text: a glyph outline's, or, of a line a font draws as one outline, each
    run of its subpaths that stand across the line apart from the next (a glyph, or glyphs the font sets
    into each other's width)."""
    boxes = []
    for g in glyphs:
        runs = []
        for x0, y0, x1, y1 in sorted(g.parts):
            if runs and x0 <= runs[-1][2]:
                r = runs[-1]
                runs[-1] = (r[0], min(r[1], y0), max(r[2], x1), max(r[3], y1))
            else:
                runs.append((x0, y0, x1, y1))
        boxes += runs if len(runs) > 1 else [g.box]
    return boxes


def close_glyphs(glyphs, slack=0.005):
    """(gap, x, y) of every two glyphs that stand side by side (their boxes share some height) apart by less
    than GLYPH_GAP (and more than nothing: glyphs that meet are the overlap check's), x and y the middle of
    the gap.  A glyph's parts the dialect paints one by one (the dot of an i, a counter) stand one above the
    other or inside each other, never side by side."""
    boxes = sorted(glyph_boxes(glyphs))
    found = []
    for i, a in enumerate(boxes):
        for b in boxes[i + 1:]:
            if b[0] >= a[2] + GLYPH_GAP:
                break
            if min(a[3], b[3]) - max(a[1], b[1]) <= slack:
                continue  # one above the other
            gap = max(b[0] - a[2], a[0] - b[2])
            if slack < gap < GLYPH_GAP - slack:
                found.append((gap, (min(a[2], b[2]) + max(a[0], b[0])) / 2, (max(a[1], b[1]) + min(a[3], b[3])) / 2,
                              a, b))
    return found


def export_glyph_boxes(path):
    """glyph_boxes of a written export, in the order drawn (None where a transformation stands among its
    paths)."""
    lines, groups = painted_groups(as_eps(open(path, "rb").read()))
    parted = glyph_groups(lines, groups)
    return glyph_boxes(parted[0]) if parted else None


def glyph_classes(boxes):
    """A class for each box, so that no two boxes that meet share one (taken across the page, each box
    takes the first class no box it meets holds).  Outlines whose boxes do not meet cannot ink one pixel
    under the pixel-centre rule, so rendering each class apart and counting the pixels inked in two
    classes finds every pair of glyphs that overlap."""
    order = sorted(range(len(boxes)), key=lambda i: boxes[i])
    classes = [0] * len(boxes)
    for n, i in enumerate(order):
        a = boxes[i]
        taken = {classes[j] for j in order[:n]
                 if boxes[j][0] <= a[2] and a[0] <= boxes[j][2] and boxes[j][1] <= a[3] and a[1] <= boxes[j][3]}
        classes[i] = min(set(range(len(taken) + 1)) - taken)
    return classes


def as_eps(data):
    """A PostScript export read as the EPS it also is (the same drawing under a %%BoundingBox), so that
    Ghostscript crops it to its box; other documents as they are."""
    first = re.match(rb"%!PS-Adobe-3\.0(?=[\r\n])", data)
    return data[:first.end()] + b" EPSF-3.0" + data[first.end():] if first else data


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def bits(page):
    return int.from_bytes(page.translate(DARK), "big")


class Checked:
    """What the renders of one written export show: its text's dark pixels, those on a mark, the pixels
    two glyphs ink, the glyphs that meet there (numbered in the order drawn, from 1), and the glyph
    outlines that hold a whole line."""

    def __init__(self):
        self.text = self.on_marks = self.overlap = 0
        self.meeting, self.lines = [], 0
        self.error = None
        self.close = []  # (gap, x, y) of glyphs side by side under a quarter point apart

    def failure(self):
        on = "ON" if self.on_marks else ""
        over = "OVER" if self.overlap else ""
        close = "CLOSE" if self.close else ""
        return "+".join(s for s in (on, over, close) if s)

    def note(self):
        parts = ["%d of %d text pixels on marks" % (self.on_marks, self.text) if self.on_marks else
                 "%d text pixels" % self.text]
        if self.overlap:
            parts.append("%d pixels inked by two glyphs (glyphs %s)" % (
                self.overlap, ", ".join(str(i) for i in self.meeting) or "?"))
        if self.lines:
            parts.append("%d line%s drawn as one outline" % (self.lines, "" if self.lines == 1 else "s"))
        if self.close:
            gap, x, y = min(self.close)[:3]
            parts.append("%d pairs of glyphs side by side under a quarter point apart (%.3f at %.1f %.1f)" % (
                len(self.close), gap, x, y))
        return "; ".join(parts)


def prepare_check(path, tmp, tag):
    """The copies of one written export to render, as (a Checked, the text and marks copies, the glyph
    class copies, what the overlap is read back with)."""
    got = Checked()
    with open(path, "rb") as f:
        data = as_eps(f.read())
    pdf = data.startswith(b"%PDF")
    ext = ".pdf" if pdf else ".eps"
    lines, groups = painted_groups(data)
    parted = glyph_groups(lines, groups)
    if parted is None:
        got.error = "a transformation among the paths"
        return got, [], [], None
    glyphs, several = parted
    got.lines = sum(several)
    got.close = close_glyphs(glyphs)
    text = {k for g in groups if not g.mark for k in g.paints}
    marks = {k for g in groups if g.mark for k in g.paints}
    plain = []
    for name, keep in (("t", text), ("m", marks)):
        src = os.path.join(tmp, "%s%s%s" % (tag, name, ext))
        write(src, painting_only(lines, keep))
        plain.append(src)
    boxes = [g.box for g in glyphs]
    classes = glyph_classes(boxes)
    parted_srcs = []
    if len(set(classes)) > 1:
        for c in sorted(set(classes)):
            src = os.path.join(tmp, "%sc%d%s" % (tag, c, ext))
            keep = {k for g, cl in zip(glyphs, classes) if cl == c for k in g.paints}
            write(src, painting_only(lines, keep))
            parted_srcs.append(src)
    box = pdf_box(data)[0] if pdf else eps_box(data)
    return got, plain, parted_srcs, (boxes, box)


def finish_check(got, plain_pages, class_pages, where, dpi):
    """Fills `got` from the rendered pages of prepare_check's copies."""
    (w, h, t), (w2, h2, m) = plain_pages
    if (w, h) != (w2, h2):
        got.error = "the text and the marks render at different sizes"
        return got
    got.text, got.on_marks = dark_pixels(t, m, w, dpi)
    if not class_pages:
        return got
    if any(p[:2] != (w, h) for p in class_pages):
        got.error = "the glyph classes render at different sizes"
        return got
    seen = twice = 0
    for _, _, px in class_pages:
        b = bits(px)
        twice |= seen & b
        seen |= b
    got.overlap = twice.bit_count()
    if got.overlap:
        got.meeting = glyphs_at(twice.to_bytes(w * h, "big"), w, h, where, dpi)
    return got


def glyphs_at(twice, w, h, where, dpi, most=2000):
    """The glyphs (numbered from 1 in the order drawn) whose boxes hold a pixel of `twice` (a byte per
    pixel, 1 where two glyphs ink it, the top row first), to a pixel's slack; at most `most` pixels are
    looked at."""
    boxes, page = where
    if not page:
        return []
    llx, lly = page[0], page[1]
    unit = 72.0 / dpi
    found = set()
    k = twice.find(1)
    while k >= 0 and most:
        most -= 1
        row, col = divmod(k, w)
        x, y = llx + (col + 0.5) * unit, lly + (h - row - 0.5) * unit
        found.update(i + 1 for i, b in enumerate(boxes)
                     if b[0] - unit <= x <= b[2] + unit and b[1] - unit <= y <= b[3] + unit)
        k = twice.find(1, k + 1)
    return sorted(found)


def render_checks(prepared, tmp, dpi):
    """Renders every copy of the prepared exports of one kind (PostScript or PDF) in one Ghostscript run:
    the text and marks copies as Ghostscript fills by default, then the glyph classes under the
    pixel-centre rule (no fill adjustment), so that glyphs that only touch share no pixel.  An export
    whose pages are missing (Ghostscript stopped at an error) is rendered alone, to name it."""
    plain = [s for _, p, _, _ in prepared for s in p]
    parted = [s for _, _, c, _ in prepared for s in c]
    pages = gs_pages(plain, parted, tmp, "all", dpi)
    done, k, j = [], 0, len(plain)
    for got, p, c, where in prepared:
        if got.error:
            done.append(got)
            continue
        mine = pages[k:k + len(p)] + pages[j:j + len(c)] if pages else []
        k, j = k + len(p), j + len(c)
        if len(mine) != len(p) + len(c) or not all(mine):
            mine = gs_pages(p, c, tmp, "one", dpi)
            if not mine or not all(mine):
                got.error = got.error or "Ghostscript renders no page"
                done.append(got)
                continue
        done.append(finish_check(got, mine[:len(p)], mine[len(p):], where, dpi))
    return done


def gs_pages(plain, parted, tmp, tag, dpi):
    """The pages of one Ghostscript run (None where one is missing), or [] when nothing is rendered."""
    if not plain and not parted:
        return []
    srcs = plain + parted
    crop = [] if srcs[0].endswith(".pdf") else ["-dEPSCrop"]
    out = os.path.join(tmp, tag + "%d.pgm")
    cmd = ["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE"] + crop + ["-sDEVICE=pgmraw", "-r%d" % dpi,
                                                                     "-sOutputFile=" + out] + plain
    if parted:
        cmd += ["-c", "0 0 .setfilladjust2", "-f"] + parted
    for n in range(len(srcs)):
        if os.path.exists(out % (n + 1)):
            os.remove(out % (n + 1))
    try:
        run(cmd, timeout=1200)
    except subprocess.TimeoutExpired:
        pass  # the pages it wrote are read; the missing ones are rendered alone
    pages = []
    for n in range(len(srcs)):
        p = out % (n + 1)
        pages.append(read_pgm(p) if os.path.exists(p) else None)
        if os.path.exists(p):
            os.remove(p)
    return pages


def refusal_kind(alert):
    """A refusal's message with its figures and quoted text left out, to count refusals by kind."""
    return re.sub(r"-?\d+(\.\d+)?", "N", re.sub(r'"[^"]*"', '"..."', alert))


def with_size(args, size):
    """The export's arguments with FSize= in its options set to `size` (added last where it was not set),
    everything else the same."""
    out = list(args)
    if "--options" not in out:
        out += ["--options", ""]
    i = out.index("--options")
    words = [w for w in out[i + 1].split(",") if w]
    if not any(w.startswith("FSize=") for w in words):
        words.append("FSize=")
    out[i + 1] = ",".join("FSize=%d" % size if w.startswith("FSize=") else w for w in words)
    return out


def hand_export(ludmark, tmp, args):
    """(kind, a written file or the refusal's message, what else stderr told) of one export: "written"
    (exit 0 and a file), "refused" (exit 1 and one "Alert:" line besides a font notice) or "error"."""
    sub = tempfile.mkdtemp(dir=tmp)
    try:
        rc, paths, err = make(ludmark, sub, args)
    except subprocess.TimeoutExpired:
        return "error", "no answer in 120 s", ""
    except PastTimeBound:
        return "error", "%s%d s of processor time" % (PAST_BOUND, MAKE_CPU_SECONDS), ""
    alerts = [ln for ln in err.splitlines() if ln.startswith("Alert: ") and not FONT_NOTICE.match(ln)]
    other = [ln for ln in err.splitlines() if ln.strip() and not ln.startswith("Alert: ")]
    if rc == 0 and paths and os.path.exists(paths[0]):
        return "written", paths[0], " | ".join(alerts + other)
    if rc == 1 and len(alerts) == 1 and not other and not paths:
        return "refused", alerts[0][len("Alert: "):], ""
    return "error", "exit %d, %d alert(s): %s" % (rc, len(alerts), err.replace("\n", " | ")[:200]), ""


def hand_name_results(job):
    """The --hand-sizes lines of one code-type name in one font: every text size under every frame in
    every export word, each written one checked for text on marks and glyphs overlapping, each refusal of
    the text size retaken at the size it names."""
    ludmark, name, data, font, sizes, frames, saves, dpi = job[:8]
    # --sizes, --header and --sample: the magnifications (None: the type's own), whether the header is
    # typed, and how many of the combinations to take (0: all), drawn by the name and font.
    mags, headers, sample = job[8:] if len(job) > 8 else ([None], [None], 0)
    combos = [(f, n, s, m, hd) for f in frames for n in sizes for s in saves for m in mags for hd in headers]
    if sample and sample < len(combos):
        combos = random.Random("%s|%s" % (name, font)).sample(combos, sample)
    rows, retakes = [], {}
    with tempfile.TemporaryDirectory(prefix="sweep-hand-") as tmp:
        for frame, size, save, mag, header in combos:
            words = [w for w in frame.split(",") if w] + (["Font=" + font] if font else [])
            # Size 0: no FSize= word, the size the type sets itself.
            words += ["FSize=%d" % size] if size else []
            args = ["--type", name, "--data", data, "--save", save]
            args += ["--options", ",".join(words)] if words else []
            args += ["--size", str(mag)] if mag else []
            args += ["--header", header] if header else []
            label = "%-9s %-28s %-4s %s" % ("", name, save, ",".join(words) or "-")
            label += (" %s%%" % mag if mag else "") + (" +header" if header else "")
            kind, got, told = hand_export(ludmark, tmp, args)
            row = {"label": label, "kind": kind, "got": got, "told": told, "size": size, "retake": None}
            named = SIZE_NAMED.search(got) if kind == "refused" else None
            if named:
                n = int(named.group(2))
                row["retake"] = n
                row["least"] = named.group(1) == "no less than"
                row["taken"] = [(with_size(args, n), "FSize=%d" % n)]
                if 1 <= n and n != size:
                    retaken(ludmark, tmp, retakes, row["taken"])
            rows.append(row)
        written = [r["got"] for r in rows if r["kind"] == "written"]
        checks = written_checks(written + taken_written(retakes), tmp, dpi)
        return [hand_row(r, checks, retakes) + (name, whole_lines(r, checks)) for r in rows]


def whole_lines(r, checks):
    """How many lines a written export draws as one outline each (0 for any other)."""
    got = checks.get(r["got"]) if r["kind"] == "written" else None
    return got.lines if got else 0


def without_close(check):
    """A check's failure without CLOSE: --hand-sizes without --random-sizes tells glyphs under a quarter point
    apart in its notes, but cannot tell those at the size set from those at a size of their own."""
    return "+".join(p for p in check.failure().split("+") if p and p != "CLOSE")


def retaken(ludmark, tmp, retakes, taken):
    """Exports each limit a refusal named, taken (limit_taken's pairs of arguments and note), once for
    every list of arguments: retakes maps the arguments (a tuple) to hand_export's answer."""
    for again, _ in taken:
        if tuple(again) not in retakes:
            retakes[tuple(again)] = hand_export(ludmark, tmp, again)


def taken_written(retakes):
    """The files the limits taken wrote."""
    return [v[1] for v in retakes.values() if v[0] == "written"]


def written_checks(paths, tmp, dpi, scaled=False):
    """{path: its Checked} of written exports, rendered at `dpi` (scaled: lower where the page would take
    more than CELL_PIXELS pixels; the check then holds the resolution and the page), PostScript and PDF in
    a Ghostscript run each per resolution."""
    at = {}
    for path in paths:
        at.setdefault((cell_dpi(path, dpi) if scaled else dpi, path.upper().endswith(".PDF")), []).append(path)
    checks = {}
    for (d, _), batch in sorted(at.items()):
        prepared = [prepare_check(p, tmp, "x%d-%d-" % (d, i)) for i, p in enumerate(batch)]
        for p, got in zip(batch, render_checks(prepared, tmp, d)):
            got.dpi = d
            got.page = page_of(p)
            checks[p] = got
    return checks


def retake_fault(retake, checks, what, alert, failure, describe):
    """What is wrong with a limit a refusal named (`what`, as "FSize=12"), taken: refused, failed, not
    rendered or written with a fault (`failure` of its check, told by `describe`); None when it builds
    clean."""
    kind, got, _ = retake
    if kind != "written":
        return "%s %s (%s) after: %s" % (what, "is refused" if kind == "refused" else "fails", got, alert)
    check = checks.get(got)
    if check is None or check.error:
        return "%s is not rendered (%s) after: %s" % (what, check.error if check else "?", alert)
    if failure(check):
        return "%s is written %s (%s) after: %s" % (what, failure(check), describe(check), alert)
    return None


def limits_fault(taken, retakes, checks, alert, failure, describe):
    """The first fault of the limits a refusal named (limit_taken's pairs), each taken and exported by
    retaken: refused, failed, not rendered or written with a fault; None when each builds clean."""
    for again, note in taken:
        bad = retake_fault(retakes[tuple(again)], checks, note, alert, failure, describe)
        if bad:
            return bad
    return None


def hand_row(r, checks, retakes):
    """(status, label, note) of one export of hand_name_results."""
    if r["kind"] == "error":
        return "ERR", r["label"], r["got"]
    if r["kind"] == "written":
        got = checks.get(r["got"])
        if got is None or got.error:
            return "ERR", r["label"], got.error if got else "not rendered"
        return without_close(got) or "ok", r["label"], got.note() + ("; told: " + r["told"] if r["told"] else "")
    alert = r["got"]
    n = r["retake"]
    if n is None:
        if re.search(r"text size", alert, re.I):
            return "LIMIT", r["label"], "names no text size: " + alert
        return "OTHER", r["label"], alert
    if r.get("least"):
        if n < 1 or (r["size"] and n <= r["size"]):
            return "LIMIT", r["label"], "names %d points, not a size above the one set: %s" % (n, alert)
    elif n < 1 or (r["size"] and n >= r["size"]):
        return "LIMIT", r["label"], "names %d points, not a size below the one set: %s" % (n, alert)
    bad = limits_fault(r["taken"], retakes, checks, alert, without_close, lambda c: c.note())
    if bad:
        return "LIMIT", r["label"], bad
    retake = retakes[tuple(r["taken"][0][0])]
    return "REF", r["label"], "FSize=%d builds clean (%s) after: %s" % (n, checks[retake[1]].note(), alert)


def hand_size_summary(rows, names, fonts, frames, saves, sizes):
    """The closing lines of --hand-sizes: exact counts of every outcome, the names behind each fault and
    every other refusal by kind."""
    out = ["# hand-set text sizes: %d names x %d sizes x %d fonts x %d frames x %d saves = %d exports"
           % (len(names), len(sizes), len(fonts), len(frames), len(saves), len(rows))]
    by = {}
    for status, _, note, name, _ in rows:
        by.setdefault(status, []).append((name, note))

    def named(*statuses):
        tally = {}
        for status in statuses:
            for n, _ in by.get(status, []):
                tally[n] = tally.get(n, 0) + 1
        return "".join("\n#     %s (%d)" % kv for kv in sorted(tally.items()))

    count = lambda *statuses: sum(len(by.get(st, [])) for st in statuses)
    out.append("# written: %d, clean: %d" % (count("ok", "ON", "OVER", "ON+OVER"), count("ok")))
    out.append("# written with text on marks: %d%s" % (count("ON", "ON+OVER"), named("ON", "ON+OVER")))
    out.append("# written with glyphs overlapping: %d%s" % (count("OVER", "ON+OVER"), named("OVER", "ON+OVER")))
    out.append("# written with a line drawn as one outline of its font, its glyphs as the font spaces them (not "
               "parted, only held off the marks): %d lines in %d exports" % (
                   sum(r[4] for r in rows), sum(1 for r in rows if r[4])))
    out.append("# written with a message besides the font notice: %d" % sum(1 for r in rows if "; told: " in r[2]))
    out.append("# refused naming a size that builds clean: %d" % count("REF"))
    out.append("# refused naming a size that does not build clean, or naming none (failures): %d%s" % (
        count("LIMIT"), named("LIMIT")))
    kinds = {}
    for name, note in by.get("OTHER", []):
        kinds.setdefault(refusal_kind(note), []).append(name)
    out.append("# other refusals: %d" % len(by.get("OTHER", [])))
    for kind, who in sorted(kinds.items(), key=lambda kv: -len(kv[1])):
        out.append("#   %6d  %s  [%s]" % (len(who), kind, ", ".join(sorted(set(who)))))
    out.append("# errors: %d%s" % (count("ERR"), named("ERR")))
    return out


# --limits: the option sets each size is built under, and the sizes.  Every name is built under
# the margins and insets; with --all-types also without its text, in a box, and both.
LIMIT_MARGINS = ["", "ExMarg=10", "ExMarg=50", "Inset=10", "Inset=50"]
LIMIT_TEXT_AND_FRAMES = ["noHumans", "box", "noHumans,box"]
LIMIT_SIZES = list(range(10, 100)) + list(range(100, 1001, 10))
TWO_D = ("CIPDatamaxtrix", "DataMatrix", "GS1 DataMatrix", "QRCode", "Aztec", "Code One")
# Designs of their own, each built once as given (with --all-types), by their data: (name, data,
# further arguments).  Bars a few hundredths of a millimetre tall under a line of text that is not
# drawn; a text line that is not drawn; a box round postal bands.
LIMIT_CASES = [("CIP7", "858900", ["--size", str(s), "--height", "60", "--options", "noHumans,noMargins"])
               for s in range(850, 856)] + [
    ("ITF", "52305483213", ["--size", "649", "--options", "noHumans"]),
    ("Royal Mail", "BN6HOWN", ["--options", "box"]),
]


def parse_sizes(text):
    """The sizes of --sizes: comma-separated sizes or FROM-TO[:STEP] ranges, percent (a size alone may have
    a fraction)."""
    sizes = []
    for part in text.split(","):
        if "." in part:
            sizes.append(float(part))
            continue
        span, _, step = part.partition(":")
        lo, _, hi = span.partition("-")
        sizes += list(range(int(lo), int(hi or lo) + 1, int(step or 1)))
    return sizes


def two_d_or_databar(name):
    return name in TWO_D or re.search(r"data ?bar", name, re.I) is not None


def with_arg(args, flag, value):
    """args with flag's value replaced (or added before --save)."""
    out = list(args)
    if flag in out:
        out[out.index(flag) + 1] = value
    else:
        i = out.index("--save")
        out[i:i] = [flag, value]
    return out


def limit_taken(alert, args):
    """The export's arguments with each limit its refusal names taken, one at a time, and the limit as a
    note; empty when the line names none (a height or a size the user can type, or a text size)."""
    taken = []
    t = re.search(r"[Rr]aise the text size to at least (\d+) points?, the size to at least ([\d.]+) % and the "
                  r"(height|bars' own height) to at least ([\d.]+) mm", alert)
    if t:  # a larger text size, a size and a height, the three together
        height = ("-" if t.group(3) != "height" else "") + t.group(4)
        again, _ = text_size_taken("the text size can be no less than %s points" % t.group(1), args)[0]
        return [(with_arg(with_arg(again, "--size", t.group(2)), "--height", height),
                 "--size %s --height %s FSize=%s" % (t.group(2), height, t.group(1)))]
    m = re.search(r"[Rr]aise the (height|bars' own height) to at least ([\d.]+) mm and lower the size to at most "
                  r"([\d.]+) %", alert)
    if m:  # a height and a size, together (and a text size apart)
        height = ("-" if m.group(1) != "height" else "") + m.group(2)
        return [(with_arg(with_arg(args, "--height", height), "--size", m.group(3)),
                 "--height %s --size %s" % (height, m.group(3)))] + text_size_taken(alert, args)
    m = re.search(r"[Rr]aise the (height|bars' own height) to at least ([\d.]+) mm and the text size to at least "
                  r"(\d+) points?", alert)
    n = re.search(r"[Ll]ower the text size to at most (\d+) points? and raise the (height|bars' own height) to at "
                  r"least ([\d.]+) mm", alert)
    j = re.search(r"(?:[Ll]ower the size to at most|[Rr]aise the size to at least) ([\d.]+) % and (?:raise )?the "
                  r"(height|bars' own height) to at least ([\d.]+) mm", alert)
    if j:  # a size and a height, together (and a text size apart)
        height = ("-" if j.group(2) != "height" else "") + j.group(3)
        return [(with_arg(with_arg(args, "--height", height), "--size", j.group(1)),
                 "--size %s --height %s" % (j.group(1), height))] + text_size_taken(alert, args)
    k = re.search(r"[Ll]ower the text size to at most (\d+) points? and raise the size to at least ([\d.]+) %", alert)
    if k:  # a size and a text size, together
        again, _ = text_size_taken("the text size can be at most %s points" % k.group(1), args)[0]
        return [(with_arg(again, "--size", k.group(2)), "--size %s FSize=%s" % (k.group(2), k.group(1)))]
    k = re.search(r"[Rr]aise the text size to at least (\d+) points? and the size to at least ([\d.]+) %", alert)
    if k:  # a larger text size at a larger size, together
        again, _ = text_size_taken("the text size can be no less than %s points" % k.group(1), args)[0]
        return [(with_arg(again, "--size", k.group(2)), "--size %s FSize=%s" % (k.group(2), k.group(1)))]
    if m or n:  # a height and a text size, together
        kind, height, text = (m.group(1), m.group(2), m.group(3)) if m else (n.group(2), n.group(3), n.group(1))
        height = ("-" if kind != "height" else "") + height
        again, _ = text_size_taken("the text size can be at most %s points" % text, args)[0]
        return [(with_arg(again, "--height", height), "--height %s FSize=%s" % (height, text))]
    m = re.search(r"[Rr]aise the height to at least ([\d.]+) mm", alert)
    if m:
        taken.append((with_arg(args, "--height", m.group(1)), "--height " + m.group(1)))
    m = re.search(r"[Rr]aise the bars' own height to at least ([\d.]+) mm", alert)
    if m:
        taken.append((with_arg(args, "--height", "-" + m.group(1)), "--height -" + m.group(1)))
    m = re.search(r"[Ll]ower the size to at most ([\d.]+) %", alert)
    if m:
        taken.append((with_arg(args, "--size", m.group(1)), "--size " + m.group(1)))
    m = re.search(r"[Rr]aise the size to at least ([\d.]+) %", alert)
    if m:
        taken.append((with_arg(args, "--size", m.group(1)), "--size " + m.group(1)))
    if re.search(r"leave the text size automatic", alert):
        taken.append((without_size(args), "FSize= left out"))
    return taken + text_size_taken(alert, args)


def without_size(args):
    """The export's arguments with FSize= left out of its options, everything else the same."""
    out = list(args)
    if "--options" in out:
        i = out.index("--options")
        out[i + 1] = ",".join(w for w in out[i + 1].split(",") if w and not w.startswith("FSize="))
    return out


def text_size_taken(alert, args):
    """The export's arguments with the text size a refusal names taken, and the note, in a list; empty where
    it names none ("the text size can be at most N points", "lower the text size to at most N points",
    "raise the text size to at least N points" alone)."""
    m = re.search(r"the text size can be (?:at most|no less than) (\d+) points?", alert) or \
        re.search(r"[Ll]ower the text size to at most (\d+) points?", alert) or \
        re.search(r"[Rr]aise the text size to at least (\d+) points?\b(?! and|,)", alert)
    if not m:
        return []
    # In place of the text size the options hold (they stand after the type's name, where a type's own
    # text size does not follow them), every other option kept where it is.
    return [(with_size(args, int(m.group(1))), "FSize=" + m.group(1))]


def bar_rectangles(path):
    """The rectangles written between "%%Barcode: Barcode" and "%%Barcode: End Data" (the bars, bands,
    rows or modules; fifteen decimals, EPS and PDF alike) as (width, height), points."""
    text = open(path, "rb").read().decode("latin-1").replace("\r", "\n")
    rects = []
    for part in text.split("%%Barcode: Barcode")[1:]:
        xs, ys = [], []
        for line in part.split("%%Barcode: End Data")[0].split("\n"):
            w = line.split()
            if len(w) < 3 or not re.fullmatch(r"-?\d+\.\d{15}", w[1]):
                continue
            if w[-1] in ("m", "moveto") and xs:
                rects.append((max(xs) - min(xs), max(ys) - min(ys)))
                xs, ys = [], []
            xs.append(float(w[0]))
            ys.append(float(w[1]))
        if xs:
            rects.append((max(xs) - min(xs), max(ys) - min(ys)))
    return rects


def under_floor(path):
    """A note when a bar of the file is shorter than the narrowest bar is wide (no scan line a reader
    takes crosses it), else None."""
    rects = [r for r in bar_rectangles(path) if r[0] > 0 and r[1] > 0]
    if not rects:
        return None
    narrowest = min(w for w, _ in rects)
    lowest = min(h for _, h in rects)
    if lowest < narrowest - 0.001:
        return "a bar %.4f mm tall, the narrowest %.4f mm wide" % (lowest / 72 * 25.4, narrowest / 72 * 25.4)
    return None


# --no-page: the written exports' bars and the limits are checked, their pages are not rendered.
LIMIT_PAGES = True


def limit_written(path, tmp, dpi, pad):
    """(status, note) of a written export: its page is no larger than a reader takes (PAGE), holds its ink
    and its bars stand the floor."""
    size = page_of(path)
    if size and max(size) > LARGEST_PAGE:
        return "PAGE", "a page of %.0f x %.0f points" % size
    status, note = "ok", ""
    if LIMIT_PAGES:
        status, note, _ = check_file(path, tmp, dpi, pad)
    if status == "ok":
        low = under_floor(path)
        if low:
            return "FLOOR", low
    return status, note


def limit_one(job):
    ludmark, name, data, extra, label, save, dpi, pad = job
    args = ["--type", name, "--data", data] + extra + ["--save", save]
    if "--options" in args:  # the options last, where a type's own text size may follow them
        i = args.index("--options")
        args = args[:i] + args[i + 2:] + args[i:i + 2]
    label = "%-9s %-34s %s %-6s" % ("", name, label, save)
    with tempfile.TemporaryDirectory(prefix="sweep-limit-") as tmp:
        rc, paths, err = make(ludmark, tmp, args)
        if rc == 0 and paths and os.path.exists(paths[0]):
            status, note = limit_written(paths[0], tmp, dpi, pad)
            return status, label, note
        if rc != 1 or not err.startswith("Alert: "):
            return "FAIL", label, "exit %d %s" % (rc, err[:160])
        alert = err.splitlines()[0][len("Alert: "):]
        retakes = limit_taken(alert, args)
        if not retakes:
            return "LIMIT", label, "names no limit: " + alert[:200]
        for n, (again, note) in enumerate(retakes):
            sub = os.path.join(tmp, "taken%d" % n)
            os.mkdir(sub)
            rc2, paths2, err2 = make(ludmark, sub, again)
            if rc2 != 0 or not paths2 or not os.path.exists(paths2[0]):
                return "LIMIT", label, "%s refused again (%s) after: %s" % (note, err2.strip()[:160], alert[:160])
            status, check = limit_written(paths2[0], sub, dpi, pad)
            if status != "ok":
                return "LIMIT", label, "%s writes %s %s after: %s" % (note, status, check, alert[:120])
        return "REF", label, "%s build after: %s" % (", ".join(n for _, n in retakes), alert[:160])


def longest_data(ludmark, names, pool):
    """{name: the longest datum of its class the command line takes at the type's own size}, found as
    sweep_verify.py --long finds it."""
    import sweep_verify  # noqa: E402  (the longest data of a class)

    def one(name):
        tmp = tempfile.mkdtemp(prefix="sweep-longest-")
        try:
            env = dict(os.environ, XDG_DATA_HOME=os.path.join(tmp, "data"))
            _, data, _ = sweep_verify.long_data(ludmark, name, random.Random("longest/" + name),
                                                os.path.join(tmp, "out"), env)
            return name, data[0].decode("utf-8").replace("\\", "\\\\") if data else pick_datum(ludmark, name)
        finally:
            shutil.rmtree(tmp, ignore_errors=True)

    found = dict(pool.map(one, names))
    for n in names:
        print("# longest %-34s %d characters" % (n, len(found[n])), flush=True)
    return found


def limit_jobs(ludmark, names, sizes, saves, header, dpi, margin, sets, cases, longest=None):
    data = longest or {n: pick_datum(ludmark, n) for n in names}
    jobs = []
    for n in names:
        for size in sizes:
            for opts in sets:
                for h in ("", header):
                    extra = ["--size", str(size)] + (["--header", h] if h else []) + (["--options", opts] if opts else [])
                    label = "%4d%% %-12s %-7s" % (size, opts or "-", "+header" if h else "")
                    jobs += [(ludmark, n, data[n], extra, label, save, dpi, margin) for save in saves]
    for n, d, extra in cases:
        jobs += [(ludmark, n, d, extra, " ".join(extra), save, dpi, margin) for save in saves]
    return jobs


def hand_sizes_main(a, ludmark):
    names = a.types.split(",") if a.types else sweep_types.readme_names()
    sizes = [0 if v == "auto" else int(v) for v in a.text_sizes.split(",")] if a.text_sizes else HAND_SIZES
    fonts = [("" if f == "own" else f) for f in a.text_fonts.split(",")] if a.text_fonts else HAND_FONTS
    frames = a.names or HAND_FRAMES
    saves = a.saves.split(",") if a.saves else HAND_SAVES
    rows = []
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        data = dict(pool.map(lambda n: (n, a.data or pick_datum(ludmark, n)), names))
        mags = parse_sizes(a.sizes) if a.sizes else [None]
        headers = [None, a.header] if a.header else [None]
        print("# %d names x %d sizes x %d fonts x %d frames x %d saves: %d exports" % (
            len(names), len(sizes), len(fonts), len(frames), len(saves),
            len(names) * len(sizes) * len(fonts) * len(frames) * len(saves)), flush=True)
        if a.sizes or a.header or a.sample:
            print("# x %d magnifications x %d header forms%s" % (
                len(mags), 2 if a.header else 1,
                ", %d drawn of them per name and font" % a.sample if a.sample else ""), flush=True)
        jobs = [(ludmark, n, data[n], f, sizes, frames, saves, a.dpi, mags, headers, a.sample)
                for n in names for f in fonts]
        for found in pool.map(hand_name_results, jobs):
            for status, label, note, name, lines in found:
                rows.append((status, label, note, name, lines))
                if status != "ok" or a.show:
                    print("%-8s%s %s" % (status, label[8:], note), flush=True)
    for line in hand_size_summary(rows, names, fonts, frames, saves, sizes):
        print(line)
    return 1 if any(r[0] in HAND_FAILURES for r in rows) else 0


# --hand-sizes --random-sizes: the frames swept (cut marks among them), the text sizes (1 to 28 points and a
# few huge ones), the most pixels a page is rendered with (a larger page is rendered at a lower resolution,
# its note says which).
CELL_FRAMES = ["", "box", "parallels", "LineAboveHumans", "HGauges", "CutMarks", "box,CutMarks",
               "HGauges,CutMarks"]
CELL_TEXT_SIZES = list(range(1, 29)) + [60, 200, 999]
CELL_PIXELS = 40_000_000


def random_size(r):
    """A size from 10 to 1000 %, with no, one or two decimals."""
    v = round(r.uniform(10.0, 1000.0), r.choice([0, 1, 2]))
    v = min(1000.0, max(10.0, v))
    return ("%d" % v) if v == int(v) else ("%g" % v)


def cell_dpi(path, dpi):
    """The resolution a written export is rendered at: `dpi`, or less where its page would take more than
    CELL_PIXELS pixels."""
    data = open(path, "rb").read(1 << 16)
    box = pdf_box(data)[0] if data.startswith(b"%PDF") else eps_box(as_eps(data))
    if not box:
        return dpi
    w, h = (box[2] - box[0]) * dpi / 72.0, (box[3] - box[1]) * dpi / 72.0
    if w * h <= CELL_PIXELS:
        return dpi
    return max(10, int(dpi * (CELL_PIXELS / (w * h)) ** 0.5))


def page_of(path):
    """The page an export declares, points (width, height), or None."""
    data = open(path, "rb").read()
    box = pdf_box(data)[0] if data.startswith(b"%PDF") else eps_box(as_eps(data))
    return (box[2] - box[0], box[3] - box[1]) if box else None


def hand_cell_results(job):
    """The --hand-sizes --random-sizes lines of one code-type name in one font: each cell (a frame, a header
    or none, a size drawn at random) at each text size of its sample, in an export word drawn at random.  A
    written file is checked as --hand-sizes checks it (and for glyphs side by side under a quarter point
    apart, and its page); a refusal must name a limit (a text size, a size, a height), and each it names,
    taken, must be written and pass those checks."""
    ludmark, name, data, font, cells, dpi = job
    rows, retakes = [], {}
    with tempfile.TemporaryDirectory(prefix="sweep-cell-") as tmp:
        for frame, header, size, text_size, save in cells:
            words = [w for w in frame.split(",") if w] + (["Font=" + font] if font else [])
            words += ["FSize=%d" % text_size] if text_size else []
            args = ["--type", name, "--data", data, "--size", size, "--save", save]
            args += ["--header", header] if header else []
            args += ["--options", ",".join(words)] if words else []
            label = "%-9s %-28s %-4s %7s%% %-2s %s" % ("", name, save, size, "H" if header else "-",
                                                      ",".join(words) or "-")
            kind, got, told = hand_export(ludmark, tmp, args)
            row = {"label": label, "kind": kind, "got": got, "told": told, "taken": [], "args": args,
                   "text_size": text_size}
            if kind == "refused":
                row["taken"] = limit_taken(got, args)
                retaken(ludmark, tmp, retakes, row["taken"])
                row["smaller"] = smaller_sizes(ludmark, tmp, args, got, text_size, row["taken"])
            rows.append(row)
        written = [r["got"] for r in rows if r["kind"] == "written"]
        written += taken_written(retakes)
        written += [v[1] for r in rows for _, v in r.get("smaller", []) if v[0] == "written"]
        checks = written_checks(written, tmp, dpi, scaled=True)
        for path, check in checks.items():
            if not check.error:
                check.near = text_near_marks(Drawn(path))
        exports = [(r["got"], r["args"]) for r in rows if r["kind"] == "written"]
        exports += [(v[1], list(k)) for k, v in retakes.items() if v[0] == "written"]
        own_size_glyphs(ludmark, tmp, checks, exports)
        return [cell_row(r, checks, retakes, dpi) + (name,) for r in rows]


def smaller_sizes(ludmark, tmp, args, alert, text_size, taken):
    """A refusal at a text size set by hand that names no text size: the exports at the next smaller size and
    at half the size, as (text size, hand_export's answer), to find whether a smaller one builds (the type's
    own size, refused alike without FSize=, is no size set by hand); [] where none is asked."""
    if text_size > 1 and not any(n.startswith("FSize=") for _, n in taken):
        plain = hand_export(ludmark, tmp, without_text_size(args))
        if not (plain[0] == "refused" and plain[1] == alert):
            return [(t, hand_export(ludmark, tmp, with_size(args, t)))
                    for t in sorted({text_size - 1, text_size // 2}) if t >= 1]
    return []


def missed_size(smaller, checks, failure):
    """The first text size of smaller_sizes that builds clean (`failure` of its check empty), or None."""
    for t, (kind, got, _) in smaller:
        check = checks.get(got) if kind == "written" else None
        if check and not check.error and not failure(check):
            return t
    return None


def own_size_glyphs(ludmark, tmp, checks, exports):
    """Sets apart, in the checks of written exports ((path, arguments) each), the glyphs side by side under a
    quarter point apart that are no matter of the text size set.  A text size set that is the type's own is
    drawn as the type draws it, not held to the quarter point: the same drawing as without FSize= (own_size).
    Glyphs drawn at a size of their own (a header at the automatic size) keep their extent at another text
    size set: only a pair one of which follows the size set is its matter (own_glyphs counts the others)."""
    for path, args in exports:
        check = checks.get(path)
        size = text_size_of(args)
        if not (check and check.close and size):
            continue
        kind, plain, _ = hand_export(ludmark, tmp, without_text_size(args))
        if kind == "written" and same_drawing(plain, path):
            check.own_size = True
            continue
        plain = plain if kind == "written" else None
        kind, other = None, None
        for near in (size + 1, size - 1):
            if 1 <= near <= 999 and kind != "written":
                kind, other, _ = hand_export(ludmark, tmp, with_size(args, near))
        if kind != "written" and plain:  # the automatic size, where no size beside it is written
            kind, other = "written", plain
        mine = export_glyph_boxes(path)
        theirs = export_glyph_boxes(other) if kind == "written" else None
        follows = None
        if mine and theirs and len(mine) == len(theirs):
            dims = lambda b: (round(b[2] - b[0], 4), round(b[3] - b[1], 4))
            follows = {mine[i] for i in range(len(mine)) if dims(mine[i]) != dims(theirs[i])}
        elif mine and kind != "written":
            # No size beside it writes (the automatic design refused, the sizes above the largest too):
            # the glyphs the same export without its text line draws alike (a header's) keep their
            # own size.
            kind, bare, _ = hand_export(ludmark, tmp, with_word(args, "noHumans"))
            if kind == "written":
                at = lambda b: tuple(round(v, 3) for v in b)
                drawn = {at(b) for b in export_glyph_boxes(bare)}
                follows = {b for b in mine if at(b) not in drawn}
        if follows is not None:
            kept = [c for c in check.close if c[3] in follows or c[4] in follows]
            check.own_glyphs = len(check.close) - len(kept)
            check.close = kept


def text_size_of(args):
    """The text size an export's FSize= sets, or 0."""
    if "--options" not in args:
        return 0
    m = re.search(r"(?:^|,)FSize=(\d+)", args[args.index("--options") + 1])
    return int(m.group(1)) if m else 0


def with_word(args, word):
    """The export's arguments with one more word of --options."""
    out = list(args)
    if "--options" in out:
        i = out.index("--options")
        out[i + 1] = out[i + 1] + "," + word
    else:
        out += ["--options", word]
    return out


def without_text_size(args):
    """The export's arguments with no FSize= word."""
    out = list(args)
    i = out.index("--options")
    words = [w for w in out[i + 1].split(",") if w and not w.startswith("FSize=")]
    if words:
        out[i + 1] = ",".join(words)
    else:
        del out[i:i + 2]
    return out


def same_drawing(a, b):
    """Whether two exports hold the same document but for their creation dates."""
    strip = lambda data: re.sub(rb"(%%CreationDate:|/CreationDate)[^\r\n]*", b"", data)
    return strip(open(a, "rb").read()) == strip(open(b, "rb").read())


def cell_failure(check):
    """The failure of a rendered export (ON, OVER, CLOSE and PAGE joined by +), or "".  Glyphs under a
    quarter point apart at the type's own text size are no failure (OWN, told in the summary)."""
    failure = check.failure()
    if getattr(check, "own_size", False):
        failure = "+".join(p for p in failure.split("+") if p != "CLOSE")
    parts = [failure] if failure else []
    if check.page and max(check.page) > LARGEST_PAGE:
        parts.append("PAGE")
    if getattr(check, "near", None):
        parts.append("NEAR")
    return "+".join(parts)


def cell_note(check, dpi):
    note = check.note()
    if check.dpi != dpi:
        note += "; rendered at %d dpi" % check.dpi
    if check.page and max(check.page) > LARGEST_PAGE:
        note += "; page %.0f x %.0f points" % check.page
    if getattr(check, "near", None):
        note += "; " + check.near[1]
    return note


def cell_row(r, checks, retakes, dpi):
    """(status, label, note) of one export of hand_cell_results."""
    if r["kind"] == "error":
        return "ERR", r["label"], r["got"]
    if r["kind"] == "written":
        got = checks.get(r["got"])
        if got is None or got.error:
            return "ERR", r["label"], got.error if got else "not rendered"
        own = " (the type's own text size)" if getattr(got, "own_size", False) else ""
        if getattr(got, "own_glyphs", 0):
            own += " (%d pairs under a quarter point apart drawn at a size of their own)" % got.own_glyphs
        return cell_failure(got) or "ok", r["label"], cell_note(got, dpi) + own + (
            "; told: " + r["told"] if r["told"] else "")
    alert = r["got"]
    t = missed_size(r.get("smaller", []), checks, cell_failure)
    if t is not None:
        return "MISSED", r["label"], "names no text size, and FSize=%d builds clean: %s" % (t, alert)
    if not r["taken"]:
        return "LIMIT", r["label"], "names no limit: " + alert
    bad = limits_fault(r["taken"], retakes, checks, alert, cell_failure, lambda c: cell_note(c, dpi))
    if bad:
        return "LIMIT", r["label"], bad
    return "REF", r["label"], "%s build clean after: %s" % (", ".join(n for _, n in r["taken"]), alert)


def hand_cells_main(a, ludmark):
    names = a.types.split(",") if a.types else sweep_types.readme_names()
    sizes = [0 if v == "auto" else int(v) for v in a.text_sizes.split(",")] if a.text_sizes else CELL_TEXT_SIZES
    fonts = [("" if f == "own" else f) for f in a.text_fonts.split(",")] if a.text_fonts else HAND_FONTS
    frames = a.names or CELL_FRAMES
    saves = a.saves.split(",") if a.saves else HAND_SAVES
    headers = ["", a.header or HEADER]
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        data = dict(pool.map(lambda n: (n, a.data or pick_datum(ludmark, n)), names))
        jobs = []
        for n in names:
            for f in fonts:
                r = random.Random("%s|%s|%s" % (a.random_sizes, n, f))
                cells = []
                for frame in frames:
                    for header in headers:
                        size = random_size(r)
                        if a.sample:
                            cells += [(frame, header, size, t, r.choice(saves))
                                      for t in r.sample(sizes, min(a.sample, len(sizes)))]
                        else:
                            cells += [(frame, header, size, t, sv) for t in sizes for sv in saves]
                jobs.append((ludmark, n, data[n], f, cells, a.dpi))
        print("# %d names x %d fonts x %d frames x 2 headers x %s text sizes, sizes drawn at random (seed %s): "
              "%d exports" % (len(names), len(fonts), len(frames), a.sample or len(sizes), a.random_sizes,
                              sum(len(j[4]) for j in jobs)), flush=True)
        rows = []
        for found in pool.map(hand_cell_results, jobs):
            for status, label, note, name in found:
                rows.append((status, label, note, name))
                if status != "ok" or a.show:
                    print("%-8s%s %s" % (status, label[8:], note), flush=True)
    by = {}
    for status, _, note, name in rows:
        by.setdefault(status, []).append(name)
    failures = [st for st in by
                if st in ("LIMIT", "ERR", "MISSED") or set(st.split("+")) & {"ON", "OVER", "CLOSE", "PAGE", "NEAR"}]
    print("# written: %d, clean: %d, rendered below %d dpi: %d" % (
        sum(len(v) for st, v in by.items() if st not in ("REF", "LIMIT", "ERR", "MISSED")), len(by.get("ok", [])), a.dpi,
        sum(1 for r in rows if "rendered at" in r[2])))
    for st in sorted(by):
        names_by = {}
        for n in by[st]:
            names_by[n] = names_by.get(n, 0) + 1
        shown = "" if st in ("ok", "REF") else " [" + ", ".join("%s (%d)" % kv for kv in sorted(names_by.items())) + "]"
        print("# %-16s %6d%s" % (st, len(by[st]), shown))
    return 1 if failures else 0


# --pairwise SEED: the dimensions of a case.  The covering set meets every value of each dimension with every
# value of every other in at least one case: the code-type name, the data part, the frame, the header, the text
# size (automatic, or set by hand within one of the bands), the font (the type's own, four installed, one no font
# has), the size (a band of percent, drawn with up to two decimals), the bar height and the export word.
PAIR_PARTS = ["none", "add-on 2", "add-on 5", "composite", "wrong check digit", "beyond ASCII"]
# Data beyond ASCII, each with two characters or more past it (typed or as an escape), for the names that build
# it with a text line (BEYOND_ASCII_NAMES, found by trying them).
PAIR_BEYOND_ASCII = ["Grüße", "café crème", "Lot 12/ØÅ", "caf\\d233 \\d252ber", "Ærø 7"]
BEYOND_ASCII_NAMES = set()
# EndBars alone draws nothing (its line width is 0): it is swept with a line; Inset with the box it sets off.
PAIR_FRAMES = ["", "box", "thinBox", "box,Line=1.5", "parallels", "thinParallels", "EndBars,Line=2", "HGauges",
               "CutMarks", "box,CutMarks", "box,Inset=N"]
PAIR_HEADERS = [False, True]
PAIR_TEXT_SIZES = [None, (1, 5), (6, 12), (13, 24), (25, 40)]
PAIR_FONTS = ["", "Courier", "OCRB", "DejaVu Sans", "Nimbus Sans", "NoSuchFont"]
PAIR_SIZES = [(10, 25), (25, 60), (60, 150), (150, 400), (400, 1000)]
PAIR_HEIGHTS = [None, (3, 12), (40, 150)]
PAIR_SAVES = ["eps", "pdf"]
PAIR_HEADER_TEXTS = ["Lot 42 / top", "HEAD 7", "Batch 7/15 x"]
PAIR_COMPOSITES = ["(10)AB12", "(21)X7", "(17)261231(10)L4"]
PAIR_INSETS = [0, 5, 12, 20]

EAN13_FORMS = ("EAN-UCC 13", "EAN Presscode", "Halfords", "EAN 13 No Arrow", "Lwood", "Zerana", "Debenhams",
               "Philip Morris 13", "EAN 13", "GS1 13")
UPCA_FORMS = ("UPC A Old Style", "GAP", "UPC A American", "UPC A", "UPC 12", "GS1 12", "UPCA-UPC12-UCC12")
BOOK_FORMS = ("ISBN -OCRB", "ISBN-13", "ISBN-13-10", "ISBN -OCRA", "ISMN", "ISSN -OCRB", "ISSN -NoText",
              "ISSN -OCRA", "ISSN Text Below Addon")
# The names that take an EAN/UPC add-on of 2 or 5 digits after '|', and those that take a composite part.
ADDON_NAMES = EAN13_FORMS + BOOK_FORMS + UPCA_FORMS + ("UPC E", "UPC E 8 Digit")
COMPOSITE_NAMES = ("Databar 14", "DataBar 14 Truncated", "DataBar Limited", "DataBar Expanded", "DataBar 14 Stacked",
                   "Databar 14 Stacked Omnidirectional")
# The names that take a check digit as typed and refuse a wrong one: the GS1 types in their element (01), and the
# fixed-length numbers by how their check digit is worked out.
GS1_ELEMENT_NAMES = ("GS1 128", "EAN 128", "DataBar Expanded", "GS1 DataMatrix", "CIPDatamaxtrix")
MOD10_NAMES = (tuple(n for n in EAN13_FORMS if n != "Halfords") + UPCA_FORMS + (
    "ISMN", "EAN-UCC 8", "EAN 8 No Arrows", "Wickes 8", "EAN 8", "GS1 8", "UPC E", "MotherCare 13", "MotherCare",
    "MC", "MCare", "Plus Code", "Small EAN", "MS 7A", "MS 7B", "MS 7C", "ITF 14", "GS1 14", "ITF ICELAND",
    "ITF ICELAND 3551", "GS1 14 As GS1 128", "SSCC 14", "SSCC 18 As GS1 128") +
               tuple(n for n in COMPOSITE_NAMES if n != "DataBar Expanded"))
CHECK_NAMES = MOD10_NAMES + GS1_ELEMENT_NAMES + (
    "Halfords", "WH Smith 6 digit", "UPC E 8 Digit", "ISBN-13", "ISBN -OCRB", "ISBN-13-10", "ISBN -OCRA",
    "ISSN -OCRB", "ISSN -NoText", "ISSN -OCRA", "ISSN Text Below Addon")


def part_meant(name, part):
    """Whether a data part means something for a code-type name (none always does)."""
    return {"none": True, "add-on 2": name in ADDON_NAMES, "add-on 5": name in ADDON_NAMES,
            "composite": name in COMPOSITE_NAMES, "wrong check digit": name in CHECK_NAMES,
            "beyond ASCII": name in BEYOND_ASCII_NAMES}[part]


def mod11_digit(digits, top):
    """The mod-11 check digit of ISBN-10 (top 10) and ISSN (top 8): X for 10."""
    v = (11 - sum((top - i) * int(d) for i, d in enumerate(digits)) % 11) % 11
    return "X" if v == 10 else str(v)


# The element strings a GS1 type's wrong check digit is swept in (the element first, alone, last, and (00) and
# (02)): {b} stands for the thirteen digits before an (01) or (02)'s check digit, {s} for the seventeen of an
# (00)'s, {c} for the check digit.
GS1_CHECK_LAYOUTS = ["(01){b}{c}", "(01){b}{c}(10)AB12", "(10)AB12(01){b}{c}", "(00){s}{c}", "(02){b}{c}(37)12"]


def gs1_check_layout(body, layout):
    """(the element string before the check digit, after it, the right check digit) of a layout of
    GS1_CHECK_LAYOUTS, its digits from a body (the first datum of the type's class: its (01) element's
    digits, or its digits)."""
    digits = re.match(r"\(01\)(\d{13})", body)
    digits = digits.group(1) if digits else ("0" + re.sub(r"\D", "", body) + "0" * 13)[:13]
    number = digits + "0000" if "{s}" in layout else digits
    head, tail = layout.format(b=digits, s=number, c="\0").split("\0")
    return head, tail, sweep_types.gs1_check(number)


def check_digit(name, body):
    """(the data typed before the check digit, the right check digit) of a name of CHECK_NAMES other than the
    GS1 types (gs1_check_layout) for the body its class makes first."""
    if name == "ISBN-13":
        return body[:12], sweep_types.gs1_check(body[:12])
    if name == "Halfords":
        return body, sweep_types.gs1_check("5015025" + body)
    if name == "WH Smith 6 digit":
        return body, sweep_types.gs1_check("00" + body)
    if name == "UPC E 8 Digit":
        return body, sweep_types.gs1_check(sweep_types.upce_expand(body))
    if name in ("ISBN -OCRB", "ISBN-13-10", "ISBN -OCRA"):
        return body, mod11_digit(body, 10)
    if name.startswith("ISSN"):
        return body, mod11_digit(body, 8)
    return body, sweep_types.gs1_check(body)


def covering_set(sizes, allowed, seed, tries=6):
    """A covering set over dimensions of `sizes` values each, as lists of value indices: every two values of
    two dimensions that `allowed(i, a, j, b)` (i < j) lets meet stand together in at least one case, and
    no case holds two that it does not.  Greedy: each case starts from a pair not yet covered whose value
    meets the most such pairs, and gives every other dimension, in an order drawn, the value that covers
    the most pairs not yet covered (ties drawn); of `tries` cases so built, the one that covers the most is
    taken.  The same seed gives the same set."""
    r = random.Random("covering/%s" % seed)
    dims = range(len(sizes))
    left = {(i, a, j, b) for i in dims for j in dims if i < j for a in range(sizes[i]) for b in range(sizes[j])
            if allowed(i, a, j, b)}
    count = {}
    for i, a, j, b in left:
        count[(i, a)] = count.get((i, a), 0) + 1
        count[(j, b)] = count.get((j, b), 0) + 1

    def key(i, a, j, b):
        return (i, a, j, b) if i < j else (j, b, i, a)

    def fits(case, j, b):
        return all(allowed(*key(i, a, j, b)) for i, a in case.items())

    def build():
        most = max(count.values())
        i, a = r.choice(sorted(k for k, v in count.items() if v == most))
        j, b = r.choice(sorted((p[2], p[3]) if (p[0], p[1]) == (i, a) else (p[0], p[1]) for p in left
                               if (p[0], p[1]) == (i, a) or (p[2], p[3]) == (i, a)))
        case = {i: a, j: b}
        rest = [d for d in dims if d not in case]
        r.shuffle(rest)
        for d in rest:
            best, chosen = -1, []
            for v in range(sizes[d]):
                if not fits(case, d, v):
                    continue
                gain = sum(1 for e, w in case.items() if key(e, w, d, v) in left)
                if gain > best:
                    best, chosen = gain, [v]
                elif gain == best:
                    chosen.append(v)
            case[d] = r.choice(chosen)
        return [case[d] for d in dims]

    def covers(case):
        return {key(i, case[i], j, case[j]) for i in dims for j in dims if i < j} & left

    cases = []
    while left:
        gained = max((build() for _ in range(tries)), key=lambda c: len(covers(c)))
        for i, a, j, b in covers(gained):
            left.discard((i, a, j, b))
            for k in ((i, a), (j, b)):
                count[k] -= 1
                if not count[k]:
                    del count[k]
        cases.append(gained)
    return cases


def pair_dimensions(names):
    """The values of each dimension of --pairwise, in order, and which pairs may meet."""
    parts = [p for p in PAIR_PARTS if any(part_meant(n, p) for n in names)]
    dims = [names, parts, PAIR_FRAMES, PAIR_HEADERS, PAIR_TEXT_SIZES, PAIR_FONTS, PAIR_SIZES, PAIR_HEIGHTS,
            PAIR_SAVES]

    def allowed(i, a, j, b):
        return not (i == 0 and j == 1) or part_meant(names[a], parts[b])

    return dims, allowed


def drawn_in(r, band, decimals=(0, 1, 2)):
    """A number drawn within a band (lo, hi), with no, one or two decimals, as typed."""
    v = min(band[1], max(band[0], round(r.uniform(*band), r.choice(decimals))))
    return ("%d" % v) if v == int(v) else ("%g" % v)


def pair_cases(seed, names, data):
    """The cases of the covering set for `seed` over `names` (data: each name's datum, and the first its
    class makes), each a dict: what it sets (name, part, frame, header, text size, font, size, height, save),
    the data typed (main, add-on, composite), the arguments and, for a wrong check digit, the right one."""
    dims, allowed = pair_dimensions(names)
    out = []
    for k, idx in enumerate(covering_set([len(d) for d in dims], allowed, seed)):
        name, part, frame, header, text, font, size, height, save = [d[v] for d, v in zip(dims, idx)]
        r = random.Random("pairwise/%s/%d" % (seed, k))
        datum, first = data[name]
        case = {"name": name, "part": part, "main": datum, "addon": "", "composite": "", "right": None}
        if part in ("add-on 2", "add-on 5"):
            case["addon"] = sweep_types.digits(r, 2 if part == "add-on 2" else 5)
        elif part == "composite":
            case["composite"] = r.choice(PAIR_COMPOSITES)
        elif part == "beyond ASCII":
            case["main"] = r.choice(PAIR_BEYOND_ASCII)
        elif part == "wrong check digit":
            if name in GS1_ELEMENT_NAMES:
                body, rest, right = gs1_check_layout(first, r.choice(GS1_CHECK_LAYOUTS))
            else:
                (body, right), rest = check_digit(name, first), ""
            wrong = r.choice([d for d in "0123456789" if d != right])
            case["main"], case["right"], case["right_digit"] = body + wrong + rest, body + right + rest, right
            if name in COMPOSITE_NAMES and r.random() < 0.5:
                case["composite"] = r.choice(PAIR_COMPOSITES)
        tail = "|" + (case["addon"] or case["composite"]) if case["addon"] or case["composite"] else ""
        words = [w for w in frame.replace("Inset=N", "Inset=%d" % r.choice(PAIR_INSETS)).split(",") if w]
        words += ["Font=" + font] if font else []
        text_size = r.randint(*text) if text else 0
        words += ["FSize=%d" % text_size] if text_size else []
        case.update(frame=frame, text_size=text_size, save=save, size=drawn_in(r, size),
                    height=drawn_in(r, height, (0, 1)) if height else "",
                    header=r.choice(PAIR_HEADER_TEXTS) if header else "")
        args = ["--type", name, "--data", case["main"] + tail, "--size", case["size"]]
        args += ["--height", case["height"]] if case["height"] else []
        args += ["--header", case["header"]] if case["header"] else []
        args += ["--save", save] + (["--options", ",".join(words)] if words else [])
        case["args"] = args
        if case["right"]:
            case["right_args"] = with_data(args, case["right"] + tail)
        case["label"] = "%-28s %-3s %7s%% %-5s %-2s %-44s %s" % (
            name, save, case["size"], case["height"] or "-", "H" if header else "-", ",".join(words) or "-",
            part if part == "none" else "%s %s" % (part, case["main"] + tail))
        out.append(case)
    return out


def with_data(args, data):
    out = list(args)
    out[out.index("--data") + 1] = data
    return out


def command_line(args):
    """The command that makes an export again, for a line of the findings."""
    return "ludmark make --reset " + " ".join(shlex.quote(a) for a in args) + " --folder O"


# Two lines, glyphs and bars stand apart by at least this (README: half a point), to this slack.
CLEAR = 0.5
SLACK = 0.02


def rect_of(points):
    """The rectangle (x0, y0, x1, y1) a subpath of axis-aligned corners outlines, or None."""
    pts = list(dict.fromkeys(points))
    xs, ys = sorted({p[0] for p in pts}), sorted({p[1] for p in pts})
    if len(pts) != 4 or len(xs) != 2 or len(ys) != 2:
        return None
    return xs[0], ys[0], xs[1], ys[1]


def box_of(points):
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return min(xs), min(ys), max(xs), max(ys)


def ink_rects(group):
    """The ink of a mark as rectangles: a stroked line each segment grown by half the line width across it,
    and along it where it meets the next (the program strokes with butt caps), a filled ring (a rectangle
    inside another, as a box draws its lines) its four sides, a filled rectangle itself, any other shape its
    box."""
    paths = [p for p in group.subpaths if p]
    if group.stroked:
        half, out = group.width / 2, []
        for p in paths:
            closed = len(p) > 2 and p[0] == p[-1]
            for k, (a, b) in enumerate(zip(p, p[1:])):
                first, last = k == 0 and not closed, k == len(p) - 2 and not closed
                if a[1] == b[1]:  # level: across is up and down
                    lo, hi = (a, b) if a[0] <= b[0] else (b, a)
                    start = lo is a and first or lo is b and last
                    end = hi is a and first or hi is b and last
                    out.append((lo[0] - (0 if start else half), a[1] - half, hi[0] + (0 if end else half),
                                a[1] + half))
                elif a[0] == b[0]:
                    lo, hi = (a, b) if a[1] <= b[1] else (b, a)
                    start = lo is a and first or lo is b and last
                    end = hi is a and first or hi is b and last
                    out.append((a[0] - half, lo[1] - (0 if start else half), a[0] + half,
                                hi[1] + (0 if end else half)))
                else:
                    out.append((min(a[0], b[0]) - half, min(a[1], b[1]) - half, max(a[0], b[0]) + half,
                                max(a[1], b[1]) + half))
        return out
    rects = [rect_of(p) for p in paths]
    if len(rects) == 2 and all(rects):
        o, i = sorted(rects, key=lambda q: (q[2] - q[0]) * (q[3] - q[1]), reverse=True)
        if o[0] <= i[0] and o[1] <= i[1] and i[2] <= o[2] and i[3] <= o[3]:
            sides = [(o[0], o[1], o[2], i[1]), (o[0], i[3], o[2], o[3]), (o[0], i[1], i[0], i[3]),
                     (i[2], i[1], o[2], i[3])]
            return [q for q in sides if q[2] - q[0] > 1e-6 and q[3] - q[1] > 1e-6]
    return [q or box_of(p) for q, p in zip(rects, paths)]


class Drawn:
    """The geometry of a written export, as drawn: its bars and modules (rectangles), its glyphs (boxes), the
    light-margin marks (boxes), the rectangles of every other mark's ink (frames, bearer bars, end bars,
    gauges, cut marks, a bracket: the lines; those but the cut marks, whose trim may cut up to a point of
    what is drawn, are the frame lines), and its page (x0, y0, x1, y1); paper-white paints are left out."""

    def __init__(self, path):
        with open(path, "rb") as f:
            data = as_eps(f.read())
        _, groups = painted_groups(data)
        inked = [g for g in groups if not g.white and g.box]
        self.bars = [q for g in inked if g.bar for q in g.parts]
        self.glyphs = glyph_boxes([g for g in inked if not g.mark])
        marks = [g for g in inked if g.mark and not g.bar]
        self.indicators = [g.box for g in marks if is_indicator(g.subpaths)]
        self.lines = [q for g in marks if not is_indicator(g.subpaths) for q in ink_rects(g)]
        self.frame_lines = [q for g in marks if not is_indicator(g.subpaths) and not is_cut_mark(g)
                            for q in ink_rects(g)]
        self.page = pdf_box(data)[0] if data.startswith(b"%PDF") else eps_box(data)


def is_cut_mark(group):
    """Whether a mark is a cut mark: stroked arms at a right angle (a path of three points)."""
    paths = [p for p in group.subpaths if p]
    return group.stroked and bool(paths) and all(
        len(p) == 3 and (p[0][0] == p[1][0]) != (p[0][1] == p[1][1]) and (p[1][0] == p[2][0]) != (p[1][1] == p[2][1])
        and (p[0][0] == p[1][0]) != (p[1][0] == p[2][0]) for p in paths)


def design_lines(drawn):
    """The lines of a drawing, each by where it stands across the bars: whether it is level, its left and right
    edges from the bars' left edge and, level, its thickness, to a hundredth of a point (its height and length
    follow the bars' height, which a frame shortens).  To tell the lines of the design itself (a small EAN's
    bracket) in the same export with a frame, whose lines stand off the bars."""
    return {line_place(drawn, q) for q in drawn.frame_lines} if drawn.bars else set()


def line_place(drawn, q):
    x0 = min(b[0] for b in drawn.bars)
    level = q[2] - q[0] >= q[3] - q[1]
    return level, round(q[0] - x0, 2), round(q[2] - x0, 2), round(q[3] - q[1], 2) if level else None


def box_gap(a, b):
    """The distance between two boxes (0 where they meet)."""
    dx = max(0.0, b[0] - a[2], a[0] - b[2])
    dy = max(0.0, b[1] - a[3], a[1] - b[3])
    return (dx * dx + dy * dy) ** 0.5


def beside(a, b, axis):
    """How far two boxes share their extent across `axis` (0: x, 1: y)."""
    return min(a[axis + 2], b[axis + 2]) - max(a[axis], b[axis])


def line_side(line, centre):
    """Where a line stands of a point: 'below', 'above', 'left' or 'right' (a line wider than tall is level)."""
    if line[2] - line[0] >= line[3] - line[1]:
        return "below" if (line[1] + line[3]) / 2 < centre[1] else "above"
    return "left" if (line[0] + line[2]) / 2 < centre[0] else "right"


def inside_of(item, line, side):
    """How far a box stands inside a line's inner edge (negative: past it), where the two share an extent along
    the line; else None."""
    axis = 0 if side in ("below", "above") else 1
    if beside(item, line, axis) <= SLACK:
        return None
    return {"below": item[1] - line[3], "above": line[1] - item[3], "left": item[0] - line[2],
            "right": line[0] - item[2]}[side]


def frame_centre(drawn, lines):
    """The middle of the lines drawn round the symbol, the side of each line toward it being its inner one: across,
    of the upright lines (a box's sides, end bars, gauges, cut marks' arms, a bracket's sides) where they stand
    on both sides of it; up, of the level ones (a box's, bearer bars', cut marks' arms) alike; else the middle
    of the bars (which a postal symbol's may mostly stand past)."""
    def middle(boxes, k):
        return (min(q[k] for q in boxes) + max(q[k + 2] for q in boxes)) / 2

    centre = []
    for k, level in ((0, False), (1, True)):
        these = [q for q in lines if (q[2] - q[0] >= q[3] - q[1]) == level]
        at = middle(these, k) if these else None
        if at is None or not (any((q[k] + q[k + 2]) / 2 < at for q in these) and
                              any((q[k] + q[k + 2]) / 2 > at for q in these)):
            at = middle(drawn.bars, k) if drawn.bars else 0.0
        centre.append(at)
    return tuple(centre)


def bars_past_lines(drawn, lines):
    """(how far, a note) of the bar that stands farthest past a line's inner edge (a frame's, a bearer bar's,
    an end bar's, a gauge's, a cut mark's), the side of the line toward the frame's middle being its inner one;
    None when every bar stands inside.  `lines`: the frame's lines."""
    if not drawn.bars or not lines:
        return None
    centre = frame_centre(drawn, lines)
    worst = None
    for line in lines:
        side = line_side(line, centre)
        for bar in drawn.bars:
            inside = inside_of(bar, line, side)
            if inside is not None and inside < -SLACK and (worst is None or -inside > worst[0]):
                worst = (-inside, "a bar at %.2f %.2f stands %.2f pt past the %s line's inner edge (%.2f %.2f %.2f "
                         "%.2f)" % (bar[0], bar[1], -inside, side, *line))
    return worst


def addon_bars(bars):
    """The bars of an add-on (those after the widest space between bars), or []."""
    order = sorted(bars)
    end, widest, at = None, 0.0, None
    for k, q in enumerate(order):
        if end is not None and q[0] - end > widest:
            widest, at = q[0] - end, k
        end = q[2] if end is None else max(end, q[2])
    narrowest = min(q[2] - q[0] for q in bars)
    if at is None or widest < 5 * narrowest or len(order) - at < 5:
        return []
    return order[at:]


def addon_clearance(drawn, count):
    """(how far it falls short, a note) of the add-on's `count` digits (of the glyphs over its bars, the nearest
    to them: a header stands farther) from every bar and line, and of the light-margin mark after it from the
    lines: the one that falls farthest short of what it needs (half a point for a digit, clear of the line
    for the mark); None when the add-on is not found, () when it holds no digit."""
    bars = addon_bars(drawn.bars)
    if not bars:
        return None
    span = box_of([(q[0], q[1]) for q in bars] + [(q[2], q[3]) for q in bars])
    over = [g for g in drawn.glyphs if span[0] <= (g[0] + g[2]) / 2 <= span[2]]
    digits = sorted(over, key=lambda g: box_gap(g, span))[:count]
    marks = [m for m in drawn.indicators if m[0] >= span[0]]
    if not digits:
        return ()
    centre = frame_centre(drawn, drawn.lines)
    found = []
    # A digit stands half a point clear; the light-margin mark (a mark itself) off the lines.
    for item, what, need in [(g, "digit", CLEAR) for g in digits] + [(m, "light-margin mark", 0.0) for m in marks]:
        for line in drawn.lines:
            side = line_side(line, centre)
            inside = inside_of(item, line, side)
            gap = inside if inside is not None else box_gap(item, line)
            found.append((need - gap, "the add-on's %s at %.2f %.2f stands %.2f pt from the %s line" % (
                what, item[0], item[1], gap, side)))
        if what == "digit":
            for bar in drawn.bars:
                gap = box_gap(item, bar)
                found.append((need - gap, "the add-on's digit at %.2f %.2f stands %.2f pt from a bar" % (
                    item[0], item[1], gap)))
    return max(found) if found else (0.0, "")


def text_near_marks(drawn):
    """(the least clearance, a note) of a glyph (the text line's, the header's, the add-on's) under half a point
    from a bar, a module or a line, or None."""
    worst = None
    for what, boxes in (("a bar", drawn.bars), ("a line", drawn.lines)):
        for g in drawn.glyphs:
            reach = (g[0] - CLEAR, g[1] - CLEAR, g[2] + CLEAR, g[3] + CLEAR)
            for q in boxes:
                if q[0] >= reach[2] or q[2] <= reach[0] or q[1] >= reach[3] or q[3] <= reach[1]:
                    continue
                gap = box_gap(g, q)
                if gap < CLEAR - SLACK and (worst is None or gap < worst[0]):
                    worst = (gap, "a glyph at %.2f %.2f %.2f %.2f stands %.2f pt from %s" % (*g, gap, what))
    return worst


def ink_past_page(drawn):
    """(how far, where) of the ink that stands farthest outside the page, or None."""
    if not drawn.page:
        return None
    x0, y0, x1, y1 = drawn.page
    worst = None
    for what, boxes in (("a bar", drawn.bars), ("a glyph", drawn.glyphs), ("a line", drawn.lines)):
        for q in boxes:
            out = max(x0 - q[0], y0 - q[1], q[2] - x1, q[3] - y1)
            if out > SLACK and (worst is None or out > worst[0]):
                worst = (out, "%s at %.2f %.2f stands %.2f pt outside the page" % (what, q[0], q[1], out))
    return worst


def geometry_faults(path, addon, own):
    """The faults the geometry of a written export shows: FRAME (a bar past the inner edge of a line the frame
    draws: not one of `own`, the design's own lines (design_lines), and none where it is None: no frame),
    ADDON (with an add-on, its digits typed: a digit under half a point from a bar or a line, the add-on not
    found), NEAR (a glyph under half a point from a bar or a line), OUT (ink outside the page), as (kind,
    note) pairs."""
    drawn = Drawn(path)
    found = []
    frame = [] if own is None else [q for q in drawn.frame_lines if q not in own_lines(drawn, own)]
    past = bars_past_lines(drawn, frame)
    if past:
        found.append(("FRAME", past[1]))
    if addon:
        clear = addon_clearance(drawn, len(addon))
        if clear is None:
            found.append(("ADDON", "no add-on bars found"))
        elif clear == ():
            found.append(("ADDON", "no add-on digits found over the add-on bars"))
        elif clear[0] > SLACK:
            found.append(("ADDON", clear[1]))
    near = text_near_marks(drawn)
    if near:
        found.append(("NEAR", near[1]))
    out = ink_past_page(drawn)
    if out:
        found.append(("OUT", out[1]))
    return found


# How far a header's ink centre may stand from the bars' centre: points (its place is cut to whole points,
# and a header wider than a box moves up to a text clearance clear of its left line), and a share of the
# bars' width (none: the header's ink is centred over the bars themselves).
HEADER_SLACK = 1.5
HEADER_SHARE = 0.0


def header_offset(path, addon):
    """(how far the header (the topmost line of glyphs standing over the bars under them) stands from the bars'
    centre, the bars' width), points: with an add-on, the nearer of the centres of all the bars and of the bars
    before the add-on. None where there are no bars or no glyph over them."""
    drawn = Drawn(path)
    if not drawn.bars:
        return None
    # A glyph stands over the bars where it stands over those under it: the bars under a header stand
    # lower than those beside it, and a descender reaches down beside the bars' tops.
    def over_bars(g):
        under = [q[3] for q in drawn.bars if q[0] < g[2] and q[2] > g[0]]
        return g[1] >= (max(under) if under else max(q[3] for q in drawn.bars)) - 0.01
    over = [g for g in drawn.glyphs if over_bars(g)]
    if not over:
        return None
    t = max(over, key=lambda g: g[3])
    band = [g for g in over if g[1] < t[3] and g[3] > t[1]]
    mid = lambda bars: (min(q[0] for q in bars) + max(q[2] for q in bars)) / 2
    spans = [drawn.bars]
    bands = [band]
    extra = addon_bars(drawn.bars) if addon else []
    if extra:
        spans.append([q for q in drawn.bars if q not in extra])
        # The add-on's digits over its bars may stand level with a small header: the header alone is the line
        # without them.
        left = min(q[0] for q in extra)
        alone = [g for g in band if g[0] < left]
        if alone and len(alone) < len(band):
            bands.append(alone)
    centres = [(min(g[0] for g in b) + max(g[2] for g in b)) / 2 for b in bands]
    return (min(abs(c - mid(b)) for c in centres for b in spans),
            max(q[2] for q in drawn.bars) - min(q[0] for q in drawn.bars))


# The letters past ASCII in PAIR_BEYOND_ASCII with no decomposition to an ASCII letter.
ASCII_BASES = {"ß": "s", "Ø": "O", "ø": "o", "Æ": "A", "æ": "a"}


def ascii_twin(text):
    """The data with each character past ASCII (typed, or as a \\dNNN escape) as the ASCII letter it is built
    on: the same count of characters, drawn as widely."""
    text = re.sub(r"\\d(\d{3})", lambda m: chr(int(m.group(1))), text)
    base = lambda c: ASCII_BASES.get(c) or unicodedata.normalize("NFD", c)[0]
    return "".join(c if ord(c) < 128 else (base(c) if ord(base(c)) < 128 else "x") for c in text)


def past_ascii(text):
    """The characters past ASCII of typed data (its \\dNNN escapes resolved)."""
    return [c for c in re.sub(r"\\d(\d{3})", lambda m: chr(int(m.group(1))), text) if ord(c) >= 128]


def beyond_ascii_glyphs(ludmark, tmp, args, path, main):
    """A CHARS fault note where a written export with data past ASCII draws fewer glyphs than the same export
    with its ASCII twin (a character the bars carry left out of the text line), else ""."""
    kind, twin, _ = hand_export(ludmark, tmp, with_data(args, ascii_twin(main)))
    if kind != "written":
        return ""
    got, want = len(Drawn(path).glyphs), len(Drawn(twin).glyphs)
    if got >= want:
        return ""
    return "%d glyphs drawn for %r, %d for %r" % (got, main, want, ascii_twin(main))


def beyond_ascii_names(ludmark, names, pool):
    """The names that write data past ASCII with glyphs of a text line (those written with it draw glyphs
    that noHumans leaves out)."""
    def one(name):
        with tempfile.TemporaryDirectory(prefix="sweep-pair-") as tmp:
            args = ["--type", name, "--data", "Gr\u00fc\u00dfe", "--save", "eps"]
            kind, path, _ = hand_export(ludmark, tmp, args)
            if kind != "written":
                return None
            bare = hand_export(ludmark, tmp, with_word(args, "noHumans"))
            return name if bare[0] == "written" and len(Drawn(bare[1]).glyphs) < len(Drawn(path).glyphs) else None
    return {n for n in pool.map(one, names) if n}


def own_lines(drawn, own):
    """The lines of a drawing that stand where the same design without its frame draws lines (`own`, as
    design_lines gives them)."""
    if not drawn.bars or not own:
        return set()
    return {q for q in drawn.frame_lines if line_place(drawn, q) in own}


def pair_failure(check):
    """The faults of a rendered and measured export, by kind joined with '+' (TEXT: text on a mark), or "".
    Glyphs under a quarter point apart are a fault of a text size set by hand alone (the automatic size
    sets a text font's line as the font spaces it)."""
    kinds = ["TEXT" if k == "ON" else k for k in cell_failure(check).split("+")
             if k and not (k == "CLOSE" and getattr(check, "automatic", False))]
    kinds += [k for k, _ in getattr(check, "geometry", [])]
    return "+".join(dict.fromkeys(kinds))


def pair_note(check, dpi):
    return "; ".join([cell_note(check, dpi)] + [n for _, n in getattr(check, "geometry", [])])


def read_render(path, tmp, dpi):
    """What ZXingReader reads from an export rendered at `dpi` (a border of paper round it): a list of
    (text, format, add-on), or None when the render fails."""
    raw = os.path.join(tmp, "read.pgm")
    ok, _ = sweep_types.render(path, dpi, raw)
    if not ok:
        return None
    pgm = sweep_types.bordered(raw, os.path.join(tmp, "read-b.pgm"))
    found = []
    for mode in ([], ["-ispure"]):
        try:
            r = run(["ZXingReader", "-norotate"] + mode + [pgm], timeout=60)
        except subprocess.TimeoutExpired:
            continue
        for line in r.stdout.decode("utf-8", errors="replace").splitlines():
            field, _, value = line.partition(":")
            value = value.strip()
            if field == "Text" and value.startswith('"') and value.endswith('"'):
                found.append([value[1:-1], "", ""])
            elif field == "Format" and found:
                found[-1][1] = value
            elif field == "Add-On" and found:
                found[-1][2] = value
        if found:
            break
    return [tuple(f) for f in found]


def read_dpi(path):
    """A resolution that gives the narrowest bar or module about four pixels (150 to 1200 dpi), lower where
    the page would take more than CELL_PIXELS pixels."""
    bars = Drawn(path).bars
    narrowest = min((q[2] - q[0] for q in bars if q[2] > q[0]), default=1.0)
    return cell_dpi(path, max(150, min(1200, int(72 * 4 / narrowest))))


def data_parts_read(case, path, tmp):
    """(the parts read as typed, those not read, those read otherwise with what was read) of a written
    export: the main data and the add-on by ZXingReader where it reads the symbology, the composite part by
    its module rows (gs1_component)."""
    name = case["name"]
    good, unread, wrong = [], [], []
    if sweep_types.data_class(name)[3]:
        reads = []
        d = read_dpi(path)
        # zxing-cpp misses a long symbol at one resolution and reads it at another: three are tried, and a
        # coarse one, where it finds a symbol some thousands of pixels long (800 % and more) only scaled down;
        # the first reading that holds an add-on where one is typed, else the first reading.
        for dpi in dict.fromkeys((d, max(72, d // 2), min(1200, 2 * d), 50)):
            got = read_render(path, tmp, dpi) or []
            reads = reads or got
            if got and (not case["addon"] or any(a for _, _, a in got)):
                reads = got
                break
        main = [t for t, _, _ in reads if read_as_typed(name, case["main"], t)]
        if not reads:
            unread.append("main")
        elif not main:
            wrong.append(("main", "read %r, typed %r" % (reads[0][0], case["main"])))
        else:
            good.append("main")
        if case["addon"]:
            addons = [a for _, _, a in reads if a]
            if case["addon"] in addons:
                good.append("add-on")
            elif addons:
                wrong.append(("add-on", "read %r, typed %r" % (addons[0], case["addon"])))
            else:
                unread.append("add-on")
    if case["composite"]:
        want = re.sub(r"[()]", "", case["composite"])
        try:
            got = gs1_component.component(module_rows(Drawn(path).bars))[1].replace("#", "")
        except (ValueError, KeyError, IndexError) as e:
            got = None
            wrong.append(("composite", "its rows are not read (%s)" % e))
        if got is not None:
            (good.append("composite") if got == want else
             wrong.append(("composite", "carries %r, typed %r" % (got, case["composite"]))))
    return good, unread, wrong


def read_as_typed(name, typed, read):
    """Whether a reading carries the data typed (check digits and leading zeros aside; a UPC-E reading the
    UPC-A number typed; an add-on read after a blank left out)."""
    typed = re.sub(r"\\d(\d{3})", lambda m: chr(int(m.group(1))), typed)  # a byte typed as an escape
    if name in ADDON_NAMES:
        read = read.split(" ")[0]
    if name in ("UPC E", "UPC E 8 Digit") and re.fullmatch(r"\d{8}", read):
        whole = sweep_types.upce_expand(read[:7])
        return whole in (typed[:11], sweep_types.upce_expand(typed[:7]) if len(typed) in (7, 8) else None)
    if name == "Code 39 Full Ascii":  # read without its full-ASCII table
        read = sweep_types.full_ascii(read.encode("latin-1", errors="replace")).decode("latin-1")
    if name == "Code 32":  # the digits in base 32, the letter 'A' only shown
        digits = "0123456789BCDFGHJKLMNPQRSTUVWXYZ"
        if read and all(c in digits for c in read):
            value = 0
            for c in read:
                value = value * 32 + digits.index(c)
            read = "%09d" % value
            typed = typed[1:] if typed.startswith("A") else typed
    return sweep_types.judge(name, typed, read, None)[0] == "ok"


def module_rows(bars):
    """The module rows ('1' dark), top first, of bars and modules drawn on one module grid: each band between
    two of their edges, one row for each run of bands alike."""
    if not bars:
        return []
    unit = min(q[2] - q[0] for q in bars)
    left = min(q[0] for q in bars)
    cols = int(round((max(q[2] for q in bars) - left) / unit))
    levels = sorted({round(v, 4) for q in bars for v in (q[1], q[3])}, reverse=True)
    rows = []
    for top, bottom in zip(levels, levels[1:]):
        mid = (top + bottom) / 2
        row = ["0"] * cols
        for q in bars:
            if q[1] < mid < q[3]:
                for c in range(int(round((q[0] - left) / unit)), int(round((q[2] - left) / unit))):
                    row[min(c, cols - 1)] = "1"
        line = "".join(row)
        if "1" in line and (not rows or rows[-1] != line):
            rows.append(line)
    return rows


def without_frame(args, header=False):
    """The export's arguments without its frame (the words of FRAME_WORDS, CutMarks, Line= and Inset=) and, but
    with `header`, its header."""
    out = list(args)
    if "--header" in out and not header:
        i = out.index("--header")
        del out[i:i + 2]
    if "--options" in out:
        i = out.index("--options")
        words = [w for w in out[i + 1].split(",") if w not in FRAME_WORDS | {"CutMarks"}
                 and not w.startswith(("Line=", "Inset="))]
        if words:
            out[i + 1] = ",".join(words)
        else:
            del out[i:i + 2]
    return out


def frame_free_lines(ludmark, tmp, args):
    """The lines the same export draws without its frame (design_lines), None where it has no frame, an empty
    set where that export is not written."""
    bare = without_frame(args, header=True)
    if bare == args:
        return None
    kind, path, _ = hand_export(ludmark, tmp, bare)
    return design_lines(Drawn(path)) if kind == "written" else set()


def text_line_follows(ludmark, tmp, args, path):
    """Whether an export draws glyphs that its text line puts there (the same export with noHumans draws
    fewer), so that a text size set must show in them."""
    kind, bare, _ = hand_export(ludmark, tmp, with_word(args, "noHumans"))
    if kind != "written":
        return True
    count = lambda p: len(Drawn(p).glyphs)
    return count(bare) < count(path)


def pair_case_result(job):
    """The judgement of one case of the covering set: a dict with its status ("ok", "REF", "ERR" or the fault
    kinds joined with '+'), its faults ((kind, note) each), its note, whether it was written, refused, and a
    refusal's limits taken built clean, and the data parts not read where the same export without its frame
    and header is not read either."""
    ludmark, case, dpi = job
    res = {"name": case["name"], "label": case["label"], "command": command_line(case["args"]), "faults": [],
           "note": "", "written": False, "refused": False, "limits_clean": None, "unread": [], "check_refused": False}
    args = case["args"]
    with tempfile.TemporaryDirectory(prefix="sweep-pair-") as tmp:
        kind, got, told = hand_export(ludmark, tmp, args)
        res["told"] = told
        retakes, taken, smaller = {}, [], []
        if kind == "error":
            if got.startswith(PAST_BOUND):
                res["faults"].append(("TIME", got))
                res["status"], res["note"] = "TIME", got
            else:
                res["status"], res["note"] = "ERR", got
            return res
        if kind == "written":
            res["written"] = True
            if case["right"]:
                res["faults"].append(("CHECK", "written with the wrong check digit %s (the right one %s): %s" % (
                    case["main"], case["right"], got)))
        else:
            res["refused"] = True
            res["note"] = got
            if case["part"] == "beyond ASCII" and any(c in got for c in past_ascii(case["main"])):
                res["char_refused"] = True  # a character no font of the line has, named
            elif case["right"] and re.search(r"check digit", got):
                right = case["right_digit"]
                res["check_refused"] = True
                if "should be %s" % right not in got:
                    res["faults"].append(("CHECK", "names another digit than %s: %s" % (right, got)))
            else:
                taken = limit_taken(got, args)
                if not taken:
                    res["faults"].append(("LIMIT", "names no limit: " + got))
                if case["right"]:
                    # Each limit taken with the wrong check digit is refused still; with the right one it builds.
                    for again, note in taken:
                        wrong = hand_export(ludmark, tmp, again)
                        if wrong[0] == "written":
                            res["faults"].append(("CHECK", "written with the wrong check digit once %s is taken "
                                                           "after: %s" % (note, got)))
                    taken = [(with_data(again, case["right_args"][case["right_args"].index("--data") + 1]), note)
                             for again, note in taken]
                retaken(ludmark, tmp, retakes, taken)
                smaller = smaller_sizes(ludmark, tmp, args, got, case["text_size"], taken)
        written = ([got] if kind == "written" else []) + taken_written(retakes)
        written += [v[1] for _, v in smaller if v[0] == "written"]
        checks = written_checks(written, tmp, dpi, scaled=True)
        exports = [(got, args)] if kind == "written" else []
        exports += [(v[1], list(k)) for k, v in retakes.items() if v[0] == "written"]
        own_size_glyphs(ludmark, tmp, checks, exports)
        for path, again in exports:
            if path in checks:
                checks[path].automatic = not text_size_of(again)
        exports += [(v[1], with_size(args, t)) for t, v in smaller if v[0] == "written"]
        for path, again in exports:
            if path in checks and not checks[path].error:
                checks[path].geometry = geometry_faults(path, case["addon"], frame_free_lines(ludmark, tmp, again))
        if kind == "written":
            check = checks.get(got)
            if check is None or check.error:
                res["status"], res["note"] = "ERR", check.error if check else "not rendered"
                return res
            res["note"] = pair_note(check, dpi)
            for k in pair_failure(check).split("+"):
                if k:
                    res["faults"].append((k, res["note"]))
            if case["text_size"]:
                other = case["text_size"] - 1 if case["text_size"] > 1 else 2
                again = hand_export(ludmark, tmp, with_size(args, other))
                if again[0] == "written" and same_drawing(again[1], got) and \
                        text_line_follows(ludmark, tmp, args, got):
                    res["faults"].append(("SIZE", "FSize=%d and FSize=%d write the same drawing" % (
                        case["text_size"], other)))
            if case["header"]:
                off = header_offset(got, case["addon"])
                res["header_judged"] = off is not None
                if off is not None and off[0] > HEADER_SLACK + HEADER_SHARE * off[1]:
                    res["faults"].append(("HEADER", "the header stands %.2f pt off the centre of bars %.2f pt wide" %
                                          off))
            if case["part"] == "beyond ASCII":
                short = beyond_ascii_glyphs(ludmark, tmp, args, got, case["main"])
                res["chars_judged"] = True
                if short:
                    res["faults"].append(("CHARS", short))
            if not case["right"]:
                good, unread, wrong = data_parts_read(case, got, tmp)
                for part, note in wrong:
                    res["faults"].append(("READ", "the %s %s" % (part, note)))
                if unread:
                    # A symbol that reads without its frame and header reads within them: the bars as tall.
                    bare = without_frame(args)
                    bars = Drawn(got).bars
                    if bars and case["name"] not in TWO_D:
                        tall = max(q[3] - q[1] for q in bars) / 72 * 25.4
                        bare = with_arg(bare, "--height", "-%.2f" % tall)
                    kind2, plain, _ = hand_export(ludmark, tmp, bare) if bare != args else (kind, got, "")
                    base = data_parts_read(case, plain, tmp)[0] if kind2 == "written" and bare != args else []
                    for part in unread:
                        if part in base:
                            res["faults"].append(("READ", "the %s is not read, and is without the frame and the "
                                                          "header" % part))
                        else:
                            res["unread"].append(part)
        elif res["refused"] and not res["check_refused"] and taken:
            t = missed_size(smaller, checks, pair_failure)
            if t is not None:
                res["faults"].append(("MISSED", "names no text size, and FSize=%d builds clean: %s" % (t, got)))
            bad = limits_fault(taken, retakes, checks, got, pair_failure, lambda c: pair_note(c, dpi))
            if bad:
                res["faults"].append(("LIMIT", bad))
            res["limits_clean"] = not bad
            if not bad:
                res["note"] = "%s build clean after: %s" % (", ".join(n for _, n in taken), got)
    kinds = list(dict.fromkeys(k for k, _ in res["faults"]))
    res["status"] = "+".join(kinds) if kinds else ("ok" if kind == "written" else "REF")
    return res


def pairwise_main(a, ludmark):
    names = a.types.split(",") if a.types else sweep_types.readme_names()
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        def datum(n):
            # The first datum of the name's class, drawn by the seed, that the type builds (the first drawn when
            # none does, so that the sweep shows the refusal), and the first the class makes.
            makers = sweep_types.data_class(n)[0]
            drawn = lambda m: m(random.Random("pairwise/%s/%s" % (a.pairwise, n)))
            found = a.data
            with tempfile.TemporaryDirectory(prefix="sweep-pair-") as tmp:
                for m in makers if not found else []:
                    if make(ludmark, tmp, ["--type", n, "--data", drawn(m), "--save", "eps"])[0] == 0:
                        found = drawn(m)
                        break
            return n, (found or drawn(makers[0]), drawn(makers[0]))
        data = dict(pool.map(datum, names))
        BEYOND_ASCII_NAMES.update(beyond_ascii_names(ludmark, names, pool))
        cases = pair_cases(a.pairwise, names, data)
        dims = pair_dimensions(names)[0]
        print("# pairwise, seed %s: %d cases cover every pair of values of %d dimensions (%s values)" % (
            a.pairwise, len(cases), len(dims), " x ".join(str(len(d)) for d in dims)), flush=True)
        if a.cases:
            cases = cases[:a.cases]
            print("# the first %d cases" % len(cases), flush=True)
        if a.list:
            for c in cases:
                print("%s  %s" % (c["label"], command_line(c["args"])))
            return 0
        results = []
        for res in pool.map(pair_case_result, [(ludmark, c, a.dpi) for c in cases]):
            results.append(res)
            if res["status"] not in ("ok", "REF") or a.show:
                for kind, note in res["faults"] or [(res["status"], res["note"])]:
                    print("%-7s %s  %s  | %s" % (kind, res["label"], note, res["command"]), flush=True)
    for line in pairwise_summary(results):
        print(line)
    return 1 if any(r["faults"] or r["status"] == "ERR" for r in results) else 0


def pairwise_summary(results):
    """The closing lines of --pairwise: the exports, those written, clean, refused, the limits retaken and
    clean, the faults by kind (and the names behind each), the parts not read."""
    count = lambda f: sum(1 for r in results if f(r))
    out = ["# exports: %d; written: %d, clean: %d; refused: %d (a wrong check digit: %d; naming limits: %d, each "
           "retaken and clean: %d); errors: %d" % (
               len(results), count(lambda r: r["written"]), count(lambda r: r["written"] and not r["faults"]),
               count(lambda r: r["refused"]), count(lambda r: r["check_refused"]),
               count(lambda r: r["limits_clean"] is not None), count(lambda r: r["limits_clean"]),
               count(lambda r: r["status"] == "ERR"))]
    out.append("# headers judged over the bars: %d, within %.1f pt and %d %% of their width of their centre: %d; "
               "data past ASCII judged: %d, "
               "every character drawn: %d, a character named as no font's: %d; makes past %d s of processor time: %d" % (
                   count(lambda r: r.get("header_judged")), HEADER_SLACK, round(100 * HEADER_SHARE),
                   count(lambda r: r.get("header_judged") and not any(k == "HEADER" for k, _ in r["faults"])),
                   count(lambda r: r.get("chars_judged")),
                   count(lambda r: r.get("chars_judged") and not any(k == "CHARS" for k, _ in r["faults"])),
                   count(lambda r: r.get("char_refused")), MAKE_CPU_SECONDS,
                   count(lambda r: r["status"] == "TIME")))
    kinds = {}
    for r in results:
        for kind in dict.fromkeys(k for k, _ in r["faults"]):
            kinds.setdefault(kind, []).append(r["name"])
    out.append("# faults: %d exports, %s" % (count(lambda r: r["faults"]), ", ".join(
        "%s %d" % (k, len(v)) for k, v in sorted(kinds.items())) or "none"))
    for kind, who in sorted(kinds.items()):
        tally = {}
        for n in who:
            tally[n] = tally.get(n, 0) + 1
        out.append("#   %-6s %s" % (kind, ", ".join("%s (%d)" % kv for kv in sorted(tally.items()))))
    unread = {}
    for r in results:
        for part in r["unread"]:
            unread[part] = unread.get(part, 0) + 1
    out.append("# not read, as the same export without its frame and header is not: %s" % (
        ", ".join("%s %d" % kv for kv in sorted(unread.items())) or "none"))
    out.append("# written with a message besides the font notice: %d" % count(lambda r: r.get("told")))
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--ludmark", default=os.path.join(ROOT, "build", "ludmark"))
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--dpi", type=int, default=300)
    ap.add_argument("--margin", type=float, default=240.0, help="points; a whole number of pixels")
    ap.add_argument("--show", action="store_true", help="print the ok lines too")
    ap.add_argument("--text-line", action="store_true")
    ap.add_argument("--frames", action="store_true", help="every code-type name (or --types) under each frame "
                    "set, with and without a header: the text and header must show as without the frame")
    ap.add_argument("--marks", action="store_true", help="every code-type name (or --types) under each set of "
                    "MARK_SETS (or the sets given): no frame or gauge on a bar or module")
    ap.add_argument("--reads", action="store_true", help="every code-type name ZXingReader reads (or --types) "
                    "under each set of READ_SETS (or the sets given): read as without the frame")
    ap.add_argument("--cuts", action="store_true", help="every code-type name (or --types) under each set of "
                    "CUT_SETS (or the sets given), with and without a header, at each size of --sizes: no "
                    "mark within half a point of a bar or module, the cut marks' trim lines hold everything "
                    "drawn to within a point (a DataBar, 2-D or postal symbol's bars whole)")
    ap.add_argument("--fonts", action="store_true", help="every code-type name (or --types) under each of "
                    + ", ".join(f or "no frame" for f in FONT_FRAMES) + " (or the sets given), in each text font of "
                    + ", ".join(f or "the type's own" for f in TEXT_FONTS_SWEPT) + ", with and without a header, "
                    "as EPS and PDF (or --saves): no pixel of the text may stand on a mark")
    ap.add_argument("--share", type=float, default=0.01, help="--frames: the share of the text's pixels a "
                    "frame may put on marks beyond those on marks without it")
    ap.add_argument("--types", help="comma-separated code-type names (default: a linear and 2-D mix); any name "
                    "of README.md takes data of its class")
    ap.add_argument("--saves", help="comma-separated export words (default: " + ",".join(SAVES) + ")")
    ap.add_argument("--header", help="the text above the barcode, for every export")
    ap.add_argument("--all-types", action="store_true", help="every code-type name of README.md")
    ap.add_argument("--limits", action="store_true", help="every 2-D and DataBar name (or --types) at every "
                    "size of --sizes, margin and header: each export holds its ink or names a limit that builds")
    ap.add_argument("--sizes", help="--limits, --hand-sizes, --cuts: comma-separated sizes or FROM-TO[:STEP] "
                    "ranges, percent (--hand-sizes, --cuts: each export at each, by --size)")
    ap.add_argument("--longest", action="store_true", help="--limits: each name with the longest datum of its "
                    "class it takes (as sweep_verify.py --long finds it) in place of its first")
    ap.add_argument("--hand-sizes", action="store_true", help="every code-type name (or --types) at each text "
                    "size of --text-sizes set with FSize=, in each font of --text-fonts, under each of " +
                    ", ".join(f or "no frame" for f in HAND_FRAMES) + " (or the sets given), as " +
                    " and ".join(HAND_SAVES) + " (or --saves): each written file has no text pixel on a mark "
                    "and no two glyphs overlapping, each refusal of the text size names a size that, taken, "
                    "does")
    ap.add_argument("--text-sizes", help="--hand-sizes: comma-separated text sizes, points, auto for none set "
                    "(default: " + ",".join(str(n) for n in HAND_SIZES) + ")")
    ap.add_argument("--text-fonts", help="--hand-sizes: comma-separated font names, own for the type's own "
                    "(default: " + ",".join(f or "own" for f in HAND_FONTS) + ")")
    ap.add_argument("--data", help="--hand-sizes: the data of every export, in place of the first datum of "
                    "each type's class that it builds")
    ap.add_argument("--no-page", action="store_true", help="--limits: the bars and the limits only, no page "
                    "rendered")
    ap.add_argument("--near", type=float, default=0.0, help="--frames, --fonts, --hand-sizes: a text pixel "
                    "within this many points of a mark counts as on it (at --dpi, by whole pixels)")
    ap.add_argument("--random-sizes", metavar="SEED", help="--hand-sizes: each name, font, frame (cut marks among "
                    "them) and header or none at a size drawn from 10 to 1000 %% (fractions too); every refusal "
                    "must name a limit that, taken, builds clean; a glyph of a written file under half a "
                    "point from a bar, a module or a line is NEAR, as --pairwise judges it")
    ap.add_argument("--sample", type=int, default=0, help="--hand-sizes: take this many of each name and font's "
                    "combinations of frames, text sizes, --sizes (magnifications), header and saves, drawn "
                    "by the name and font; with --random-sizes this many text sizes of --text-sizes drawn for "
                    "each cell, each in one export word drawn from --saves (0: all)")
    ap.add_argument("--pairwise", metavar="SEED", help="a covering set of cases, drawn by SEED, in which every "
                    "value of each dimension (code-type name, data part, frame, header, text size, font, size, "
                    "height, export word) meets every value of every other: each export judged whole")
    ap.add_argument("--cases", type=int, default=0, help="--pairwise: the first N cases of the set only (0: all)")
    ap.add_argument("--list", action="store_true", help="--pairwise: print the cases and their commands, make "
                    "none")
    ap.add_argument("names", nargs="*")
    a = ap.parse_args()
    global NEAR_POINTS
    NEAR_POINTS = a.near
    ludmark = os.path.abspath(a.ludmark)
    if a.pairwise is not None:
        return pairwise_main(a, ludmark)
    if a.hand_sizes and a.random_sizes is not None:
        return hand_cells_main(a, ludmark)
    if a.hand_sizes:
        return hand_sizes_main(a, ludmark)

    counts = {}
    bad = 0
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        saves = a.saves.split(",") if a.saves else SAVES
        if a.fonts:
            names = a.types.split(",") if a.types else sweep_types.readme_names()
            data = dict(pool.map(lambda n: (n, pick_datum(ludmark, n)), names))
            saves = a.saves.split(",") if a.saves else FONT_SAVES
            jobs = [(ludmark, n, data[n], a.names or FONT_FRAMES, saves, a.dpi) for n in names]
            results = (x for rs in pool.map(font_name_results, jobs) for x in rs)
        elif a.limits:
            names = a.types.split(",") if a.types else [n for n in sweep_types.readme_names()
                                                        if a.all_types or two_d_or_databar(n)]
            sizes = parse_sizes(a.sizes) if a.sizes else LIMIT_SIZES
            saves = a.saves.split(",") if a.saves else ["eps"]
            global LIMIT_PAGES
            LIMIT_PAGES = not a.no_page
            sets = LIMIT_MARGINS + (LIMIT_TEXT_AND_FRAMES if a.all_types else [])
            cases = LIMIT_CASES if a.all_types and not a.types else []
            longest = longest_data(ludmark, names, pool) if a.longest else None
            jobs = limit_jobs(ludmark, names, sizes, saves, a.header or HEADER, a.dpi, a.margin, sets, cases,
                              longest)
            print("# %d names, %d sizes, %d option sets, with and without a header, %d cases, %d saves: %d exports"
                  % (len(names), len(sizes), len(sets), len(cases), len(saves), len(jobs)), flush=True)
            results = pool.map(limit_one, jobs)
        elif a.frames:
            names = a.types.split(",") if a.types else sweep_types.readme_names()
            results = frame_results(pool, ludmark, names, a.names or FRAME_SETS, a.dpi, a.share)
        elif a.marks:
            names = a.types.split(",") if a.types else sweep_types.readme_names()
            results = marks_results(pool, ludmark, names, a.names or MARK_SETS, a.dpi, a.header)
        elif a.cuts:
            names = a.types.split(",") if a.types else sweep_types.readme_names()
            sizes = parse_sizes(a.sizes) if a.sizes else None
            results = cut_results(pool, ludmark, names, a.names or CUT_SETS, a.dpi, sizes)
        elif a.reads:
            names = a.types.split(",") if a.types else sweep_types.readme_names()
            results = read_results(pool, ludmark, names, a.names or READ_SETS)
        elif a.text_line:
            names = a.names or sweep_types.readme_names()
            jobs = text_line_jobs(ludmark, names, saves, a.dpi, a.margin)
            results = (x for rs in pool.map(one_text_line, jobs) for x in rs)
        else:
            types = TYPES
            if a.all_types:
                a.types = ",".join(sweep_types.readme_names())
            if a.types:
                # A name of the table keeps its data; any other code-type name takes data of its class.
                known = dict(TYPES)
                types = [(n, known.get(n) or pick_datum(ludmark, n)) for n in a.types.split(",")]
            opts = a.names or OPTIONS
            jobs = [(ludmark, n, d, o, s, a.dpi, a.margin, a.header) for n, d in types for o in opts for s in saves]
            results = pool.map(one, jobs)
        for status, label, note in results:
            counts[status] = counts.get(status, 0) + 1
            if status in ("OUT", "ERR", "COVER", "FAIL", "UNREAD", "ON", "DIFF", "LIMIT", "FLOOR", "BAR", "NEAR",
                          "CUT"):
                bad += 1
            if status != "ok" or a.show:
                print("%-5s%s %s" % (status, label[5:], note), flush=True)
    print("# " + ", ".join("%s %d" % kv for kv in sorted(counts.items())))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
