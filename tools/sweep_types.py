#!/usr/bin/env python3
"""Sweeps every code-type name the command line takes: random data of the type's data class,
exported as EPS and as PDF at random sizes, rendered (Ghostscript, pdftoppm) and read back.

    tools/sweep_types.py [--ludmark build/ludmark] [--seed N] [--values 3] [--jobs 8] [--wide] [NAME ...]
    tools/sweep_types.py --hostile [--ludmark build/ludmark] [--jobs 4] [NAME ...]

--wide draws the size from 30 to 300 %, a bar height from 0.5 to 100 mm (or the default), and gives the
retail types a 2- or 5-digit add-on now and then (what is read must then carry it too).

Each symbol is decoded with ZXingReader (zxing-cpp-tools); the same data is also encoded by the zint
command, and where zxing has no reader for the symbology the two symbols are compared by their bar
patterns (bars and spaces as narrow/wide, or the four-state heights of postal codes). A line per export:

    STATUS  NAME  SAVE  SIZE  DATA  ->  WHAT WAS READ  [note]

STATUS is ok, DIFF (read, but not as typed / not as zint reads it), FAIL (not read, or not written, or
refused without an "Alert:" line and exit status 1), REF (refused with a message, e.g. a size the symbol
cannot be built at) or SKIP (no data of its class accepted at the default size). Exit status 1 when any line is FAIL or DIFF.
--hostile types data no type should take as it stands into every name: a letter among a type's digits,
bytes 0x80 to 0xFF (alone, among the data, and starting a UTF-8 character they do not finish), control
characters (a line end after the data, ESC in front, a tab, a form feed alone), empty and unclosed
brackets, AIs that are not digits, AIs without data, a line separator, a right-to-left override and the
zero width characters (U+200B, U+200D, U+2060, U+2064, U+FEFF), and the data one and two characters longer
than the type takes (a fixed-length type refuses them with the count, or takes the one as its check digit).
Each export must then read back as typed (ZXingReader's bytes hold what was typed, check digits and
leading zeros aside, or equal zint's), or bars as zint's where zxing has no reader, or be refused with
one "Alert:" line and exit status 1 that names the type as given to --type and, for data with one
character the type may not take (a non-ASCII letter, U+2028, CR, a C1 control, a letter among digits, a
blank or hyphen in free text), quotes that character as messages show it ("é", "\\u{2028}", "\\x0D") or
gives the count the type takes. The rows also hold a blank and a hyphen among the data (the digit types
drop them) and data far too long. STATUS is then ok, REF, DIFF (read, but not as typed), FAIL (not
read, or a refusal without an alert), UNNAMED (a refusal that does not name the type as chosen, or not
the character), RAW (an alert or a file name holding an invisible format character as it stands, never
as its escape) or UNCHECKED (taken, and neither zxing nor zint can check it: zint refuses the data or
makes no such symbol).
Needs ghostscript, poppler-utils, zxing-cpp-tools and zint (scripts/setup.sh installs them).
"""
import argparse
import concurrent.futures
import os
import random
import re
import shutil
import string
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def readme_names():
    text = open(os.path.join(ROOT, "README.md"), encoding="utf-8").read()
    block = text.split("## Code-type names and export words", 1)[1].split("```", 2)[1]
    return [line for line in block.splitlines() if line.strip()]


def digits(r, n):
    return "".join(r.choice(string.digits) for _ in range(n))


def chars(r, alphabet, lo, hi):
    return "".join(r.choice(alphabet) for _ in range(r.randint(lo, hi)))


PRINTABLE = string.ascii_letters + string.digits + " !#$%&()*+,-./:;<=>?@[]^_`{}~"
C39 = string.ascii_uppercase + string.digits + "-. $/+%"
UPPER = string.ascii_uppercase + string.digits


def gs1_check(body):
    total = sum(int(c) * (3 if i % 2 == 0 else 1) for i, c in enumerate(reversed(body)))
    return str((10 - total % 10) % 10)


# Data classes: name -> (candidate data makers, zint barcode, zint options, how zxing names it)
# A maker returns the data typed; the sweep tries the makers in order until the program takes one.
def data_class(name):
    n = name
    if n in ("ISBN -OCRB", "ISBN-13-10", "ISBN -OCRA"):
        return [lambda r: digits(r, 9)], "ISBNX", [], "EAN"
    if n == "ISBN-13":
        return [lambda r: (lambda b: b + gs1_check(b))("978" + digits(r, 9))], "ISBNX", [], "EAN"
    if n == "ISMN":
        return [lambda r: "9790" + digits(r, 8)], "EANX", [], "EAN"
    if n.startswith("ISSN"):
        return [lambda r: digits(r, 7)], None, [], "EAN"
    if n == "UPC E":
        # UPC-A numbers that zero suppression shortens: 0 M1 M2 M3 0 0 0 0 P3 P4 P5, M3 one of 0, 1, 2.
        return [lambda r: "0" + digits(r, 2) + r.choice("012") + "0000" + digits(r, 3)], "UPCE", [], "UPC"
    if n == "UPC E 8 Digit":
        return [lambda r: "0" + digits(r, 6), lambda r: digits(r, 6)], "UPCE", [], "UPC"
    if n in ("UPC A Old Style", "GAP", "UPC A American", "UPC A", "UPC 12", "GS1 12", "UPCA-UPC12-UCC12"):
        return [lambda r: "0" + digits(r, 10), lambda r: digits(r, 11)], "UPCA", [], "UPC"
    if n == "WH Smith 6 digit":  # five digits behind "00", then the check digit
        return [lambda r: digits(r, 5)], None, [], "EAN"
    if n == "Halfords":  # the item code behind "5015025"
        return [lambda r: digits(r, 5)], None, [], "EAN"
    if n in ("Accessorize", "Accessorize12"):
        return [lambda r: digits(r, 10)], None, [], "ITF"
    if re.search(r"EAN.*8|GS1 8|Wickes 8|MS 7", n):
        return [lambda r: digits(r, 7), lambda r: digits(r, 6), lambda r: digits(r, 5)], "EANX", [], "EAN"
    if n in ("EAN-UCC 13", "EAN Presscode", "Halfords", "EAN 13 No Arrow", "Lwood", "Zerana", "Debenhams",
             "Philip Morris 13", "EAN 13", "GS1 13", "MotherCare 13", "MotherCare", "MC", "MCare", "Plus Code",
             "CIP13"):
        return [lambda r: "50" + digits(r, 10), lambda r: digits(r, 12), lambda r: digits(r, 13)], "EANX", [], "EAN"
    if n in ("ITF 14", "GS1 14", "DUN 16", "ITF-UCC") or n.startswith("ITF") or n in (
            "IKEA", "Next", "Accessorize", "Accessorize12"):
        return ([lambda r: digits(r, 13), lambda r: digits(r, 12), lambda r: digits(r, 11), lambda r: digits(r, 14),
                 lambda r: digits(r, 15), lambda r: digits(r, 6), lambda r: digits(r, 5), lambda r: digits(r, 8),
                 lambda r: digits(r, 9), lambda r: digits(r, 10), lambda r: digits(r, 7)], "C25INTER", [], "ITF")
    if n in ("Code 128", "Code 128 NC"):
        return [lambda r: chars(r, PRINTABLE.replace("\\", "").replace("|", ""), 1, 30)], "CODE128", [], "Code128"
    if n in ("Code 39", "Code 39 NC", "Code 39 SS", "Code 39 SS NC", "LOGMARS"):
        return [lambda r: chars(r, UPPER, 1, 20)], "CODE39", [], "Code39"
    if n == "Code 39 Full Ascii":
        return [lambda r: chars(r, string.ascii_letters + string.digits + " -.", 1, 20)], "EXCODE39", [], "Code39"
    if n == "Code 32":
        return [lambda r: "A" + digits(r, 8)], "CODE32", [], "Code39"
    if n in ("PZN7", "PZN8"):
        return [lambda r: "PZN-" + digits(r, 7 if n == "PZN7" else 8)], None, [], "Code39"
    if n == "DutchPharma":
        return [lambda r: digits(r, 13)], None, [], "Code39"
    if n == "Small EAN":
        return [lambda r: digits(r, 7)], None, [], "EAN"
    if n == "PortuPharma":  # seven characters exactly
        return [lambda r: digits(r, 7)], None, [], "Code39"
    if n == "CIP7":
        return [lambda r: digits(r, 6), lambda r: digits(r, 7), lambda r: digits(r, 8), lambda r: digits(r, 5)], None, [], "Code39"
    if n == "HIBC39":
        return [lambda r: chars(r, UPPER, 4, 15)], "HIBC_39", [], "Code39"
    if n in ("GS1 14 As GS1 128", "SSCC 14"):
        return [lambda r: digits(r, 13), lambda r: digits(r, 14)], None, [], "Code128"
    if n == "SSCC 18 As GS1 128":
        return [lambda r: digits(r, 17), lambda r: digits(r, 18)], None, [], "Code128"
    if n in ("EAN 128", "GS1 128"):
        def gs1(r):
            body = "0" + digits(r, 12)
            return "(01)" + body + gs1_check(body) + "(10)" + chars(r, UPPER, 1, 8)
        return [gs1], "GS1_128", ["--gs1parens"], "Code128"
    if n == "Codabar":
        return [lambda r: "A" + chars(r, string.digits + "-$:/.+", 1, 15) + "B",
                lambda r: chars(r, string.digits, 1, 15)], "CODABAR", [], "Codabar"
    if n == "SICK":  # one bar a bit of the number: no other program makes it
        return [lambda r: str(r.randint(1, 32767))], None, [], None
    if n in ("Laetus", "Laetus Standard"):
        return [lambda r: str(r.randint(3, 131070))], "PHARMA", [], None
    if n.startswith("M&S"):
        return [lambda r: digits(r, 7), lambda r: digits(r, 8), lambda r: digits(r, 6), lambda r: digits(r, 12),
                lambda r: digits(r, 10), lambda r: digits(r, 11), lambda r: digits(r, 13)], None, [], "Code128"
    if n == "Code 11":
        # The user types the start/stop character "*" and any check digits: zint is asked for none.
        return [lambda r: "*" + chars(r, string.digits + "-", 1, 15) + "*"], "CODE11", ["--vers=2"], None
    if n in ("PLESSEY NC", "PLESSEY"):
        # zint's Plessey always carries its CRC: it has no form of the symbol without one.
        return ([lambda r: chars(r, "0123456789ABCDEF", 1, 15), lambda r: digits(r, 8)],
                "PLESSEY" if n == "PLESSEY" else None, [], None)
    if n in ("2 OF 5 A", "2 OF 5 B", "2 OF 5 Matrix"):
        return [lambda r: digits(r, r.randint(1, 15))], {"2 OF 5 A": "C25IND", "2 OF 5 B": "C25IATA",
                                                          "2 OF 5 Matrix": "C25STANDARD"}[n], [], None
    if n in ("Code 93 NC", "Code 93"):
        return [lambda r: chars(r, C39, 1, 20)], "CODE93", [], "Code93"
    if n == "Royal Mail":
        return [lambda r: chars(r, UPPER, 3, 12)], "RM4SCC", [], None
    if n == "KIX":
        return [lambda r: chars(r, UPPER, 3, 12)], "KIX", [], None
    if n == "ZIP 4+":
        return [lambda r: digits(r, 5), lambda r: digits(r, 9), lambda r: digits(r, 11)], "POSTNET", [], None
    if n == "FIM":
        return [lambda r: r.choice("ABCD")], "FIM", [], None
    if n == "Belg MSI":  # two mod-10 check digits
        return [lambda r: digits(r, 6)], "MSI_PLESSEY", ["--vers=2"], None
    if n in ("MSI NC", "MSI"):  # MSI: one mod-10 check digit
        return [lambda r: digits(r, r.randint(1, 15))], "MSI_PLESSEY", [] if n == "MSI NC" else ["--vers=1"], None
    if n == "Telepen":
        return [lambda r: chars(r, string.ascii_letters + string.digits + " -", 1, 15)], "TELEPEN", [], None
    if n in ("Databar 14", "DataBar 14 Truncated"):
        return [lambda r: digits(r, 13)], "DBAR_OMN", [], "DataBar"
    if n == "DataBar Limited":
        return [lambda r: "0" + digits(r, 12)], "DBAR_LTD", [], None
    if n == "DataBar Expanded":
        def gs1(r):
            body = "0" + digits(r, 12)
            return "(01)" + body + gs1_check(body) + "(10)" + chars(r, UPPER, 1, 8)
        return [gs1, lambda r: digits(r, 13)], "DBAR_EXP", ["--gs1parens"], "DataBarExpanded"
    if n in ("DataBar 14 Stacked", "Databar 14 Stacked Omnidirectional"):
        return [lambda r: digits(r, 13)], {"DataBar 14 Stacked": "DBAR_STK"}.get(n, "DBAR_OMNSTK"), [], None
    if n == "GS1 Databar Coupon Code":
        return [lambda r: "8110" + digits(r, 14), lambda r: digits(r, 13)], None, [], None
    if n == "CIPDatamaxtrix":
        return [lambda r: "34009" + digits(r, 8), lambda r: digits(r, 7)], None, [], "DataMatrix"
    if n == "DataMatrix":
        return [lambda r: chars(r, PRINTABLE.replace("\\", "").replace("|", "").replace("~", ""), 1, 60)], "DATAMATRIX", [], "DataMatrix"
    if n == "GS1 DataMatrix":
        def gs1(r):
            body = "0" + digits(r, 12)
            return "(01)" + body + gs1_check(body) + "(10)" + chars(r, UPPER, 1, 8)
        return [gs1], "DATAMATRIX", ["--gs1", "--gs1parens"], "DataMatrix"
    if n == "QRCode":
        return [lambda r: chars(r, PRINTABLE.replace("\\", "").replace("|", ""), 1, 80)], "QRCODE", [], "QRCode"
    if n == "Aztec":
        return [lambda r: chars(r, PRINTABLE.replace("\\", "").replace("|", ""), 1, 60)], "AZTEC", [], "Aztec"
    if n == "Code One":
        return [lambda r: chars(r, UPPER, 1, 30)], "CODEONE", [], None
    return [lambda r: digits(r, 12)], None, [], None


def run(cmd, **kw):
    return subprocess.run(cmd, capture_output=True, **kw)


def read_pgm(path):
    with open(path, "rb") as f:
        data = f.read()
    parts = re.match(rb"P5(?:\s+|#[^\n]*\n)+(\d+)(?:\s+|#[^\n]*\n)+(\d+)(?:\s+|#[^\n]*\n)+(\d+)\s", data)
    w, h = int(parts.group(1)), int(parts.group(2))
    return w, h, data[parts.end():parts.end() + w * h]


def write_pgm(path, w, h, pixels):
    with open(path, "wb") as f:
        f.write(b"P5\n%d %d\n255\n" % (w, h))
        f.write(pixels)


def bordered(src, dst, border=80):
    w, h, px = read_pgm(src)
    W = w + 2 * border
    rows = [b"\xff" * W] * border
    for y in range(h):
        rows.append(b"\xff" * border + px[y * w:(y + 1) * w] + b"\xff" * border)
    rows += [b"\xff" * W] * border
    write_pgm(dst, W, h + 2 * border, b"".join(rows))
    return dst


def render(path, dpi, out):
    if path.lower().endswith(".pdf"):
        r = run(["pdftoppm", "-r", str(dpi), "-gray", "-singlefile", path, out[:-4]])
    else:
        r = run(["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-sDEVICE=pgmraw", "-r%d" % dpi,
                 "-sOutputFile=" + out, path])
    return r.returncode == 0 and os.path.exists(out), r.stderr.decode(errors="replace")[:200]


def zxing(png):
    for mode in ([], ["-ispure"]):
        try:
            r = run(["ZXingReader"] + mode + [png], timeout=30)
        except subprocess.TimeoutExpired:
            continue
        out = r.stdout.decode("utf-8", errors="replace")
        text = re.search(r'^Text:\s*"(.*)"$', out, re.M)
        fmt = re.search(r"^Format:\s*(\S+)", out, re.M)
        if text:
            return text.group(1), fmt.group(1) if fmt else ""
    return None, None


def read_back(path, tmp):
    for dpi in (300, 450, 200, 600, 1200):  # 1200: a 30 % symbol's modules are 0.1 mm
        raw = os.path.join(tmp, "r.pgm")
        ok, err = render(path, dpi, raw)
        if not ok:
            return None, None, "render error: " + err
        text, fmt = zxing(bordered(raw, os.path.join(tmp, "b.pgm")))
        if text is not None:
            return text, fmt, ""
    return None, None, ""


def runs(row):
    out, cur, n = [], row[0] < 128, 0
    for v in row:
        dark = v < 128
        if dark == cur:
            n += 1
        else:
            out.append((cur, n))
            cur, n = dark, 1
    out.append((cur, n))
    return out


def pattern(path, tmp):
    """The bar pattern of a rendered linear or four-state symbol: 'n'/'w' for narrow and wide bars and
    spaces (each against the narrowest of its kind), or the four states of postal bars."""
    raw = os.path.join(tmp, "p.pgm")
    ok, _ = render(path, 600, raw)
    if not ok:
        return None
    w, h, px = read_pgm(raw)
    cols = [0] * w
    for x in range(w):
        cols[x] = sum(1 for y in range(h) if px[y * w + x] < 128)
    # The row with the most transitions among the upper two thirds (text lies below).
    best, best_row = -1, None
    for y in range(0, max(1, h * 2 // 3), max(1, h // 60)):
        row = px[y * w:(y + 1) * w]
        t = sum(1 for x in range(1, w) if (row[x] < 128) != (row[x - 1] < 128))
        if t > best:
            best, best_row = t, row
    rs = runs(best_row)
    while rs and not rs[0][0]:
        rs.pop(0)
    while rs and not rs[-1][0]:
        rs.pop()
    if not rs:
        return None
    bars = [n for d, n in rs if d]
    spaces = [n for d, n in rs if not d] or [1]
    nb, ns = min(bars), min(spaces)
    linear = "".join(("B" if d else "S") + ("w" if n > 1.6 * (nb if d else ns) else "n") for d, n in rs)
    # Four-state view: each bar's top and bottom against the tallest bar.
    tops, bottoms = [], []
    x = 0
    while x < w:
        if cols[x]:
            ys = [y for y in range(h) if px[y * w + x] < 128]
            tops.append(ys[0])
            bottoms.append(ys[-1])
            while x < w and cols[x]:
                x += 1
        x += 1
    if tops:
        top, bottom = min(tops), max(bottoms)
        mid = (top + bottom) / 2
        states = "".join(("A" if t < mid - (bottom - top) * 0.2 else "-") + ("D" if b > mid + (bottom - top) * 0.2 else "-")
                         for t, b in zip(tops, bottoms))
    else:
        states = ""
    return linear, states


def zint_file(sym, opts, data, tmp):
    out = os.path.join(tmp, "zint.eps")
    r = run(["zint", "-b", sym, "--notext", "--filetype=EPS", "-o", out, "-d", data] + opts)
    if r.returncode not in (0, 2) or not os.path.exists(out):  # 2: a warning
        return None, r.stderr.decode(errors="replace").strip()[:120]
    return out, ""


def strip_gs1(text):
    return re.sub(r"[()\[\]\x1d]", "", text).replace("\\x1d", "").replace("<GS>", "")


def upce_expand(d):
    """The UPC-A number of UPC-E digits (number system, six digits), or None."""
    if len(d) < 7 or not d[:7].isdigit():
        return None
    ns, x = d[0], d[1:7]
    last = x[5]
    if last in "012":
        body = x[0:2] + last + "0000" + x[2:5]
    elif last == "3":
        body = x[0:3] + "00000" + x[3:5]
    elif last == "4":
        body = x[0:4] + "00000" + x[4]
    else:
        body = x[0:5] + "0000" + last
    return ns + body


def judge(name, data, got, zint_got):
    """ok when what was read carries what was typed (a check digit or leading zero may be added)."""
    if got is None:
        return "FAIL", "not read"
    base = data.split("|")[0]
    if name == "UPC E 8 Digit" and len(base) == 7 and upce_expand(base) == upce_expand(got):
        return "ok", "the same UPC-A number"  # zero suppression written in its shortest form
    typed = strip_gs1(data.split("|")[0])
    if typed.startswith("PZN"):  # the symbol carries "-" and the digits; "PZN" is only shown
        typed = typed[3:]
    read = strip_gs1(got)
    if "|" in data:  # zint is given the main code alone: what was read carries the add-on after a blank
        read = read.split(" ")[0]
    if zint_got is not None and strip_gs1(zint_got) == read:
        return "ok", "as zint"
    if typed and typed in read:
        return "ok", ""
    if typed.lstrip("0") and typed.lstrip("0") in read:
        return "ok", ""
    return "DIFF", "typed %r" % typed + ("" if zint_got is None else ", zint reads %r" % zint_got)


MATRIX_TYPES = ("QRCode", "Aztec", "Code One", "DataMatrix", "GS1 DataMatrix", "CIPDatamaxtrix")
ADDON_TYPES = ("EAN 13", "ISBN-13", "ISBN -OCRB", "ISSN -OCRB", "ISSN -OCRA", "UPC A", "UPC E", "GS1 13")


def sweep_type(args):
    name, exe, seed, values, wide = args
    r = random.Random("%s/%s" % (seed, name))
    makers, zsym, zopts, zformat = data_class(name)
    lines = []
    tmp = tempfile.mkdtemp(prefix="sweep-")
    try:
        for i in range(values):
            for save in ("eps", "pdf"):
                size = r.choice([50, 80, 100, 100, 150, 200, 300]) if i else 100
                extra, addon = [], ""
                if wide and i:
                    size = r.choice([30, 40, 50, 69, 80, 100, 150, 200, 260, 284, 300])
                    # Linear bars a millimetre or two tall are what was asked for, and too short for a
                    # reader; a 2-D symbol's height follows its rows whatever the height given.
                    height = r.choice([None, 0.5, 1.5, 3, 10, 25, 100] if name in MATRIX_TYPES else
                                      [None, 5, 10, 25, 100])
                    if height is not None:
                        extra = ["--height", str(height)]
                    if name in ADDON_TYPES and r.random() < 0.5:
                        addon = digits(r, r.choice([2, 5]))
                folder = os.path.join(tmp, "out")
                shutil.rmtree(folder, ignore_errors=True)
                os.makedirs(folder)
                written, data, refusal = None, None, ""
                for make in makers:
                    data = make(r)
                    typed = data.replace("\\", "\\\\") + ("|" + addon if addon else "")
                    p = run([exe, "make", "--reset", "--type", name, "--data", typed,
                             "--size", str(size), "--save", save, "--folder", folder] + extra,
                            env=dict(os.environ, XDG_DATA_HOME=os.path.join(tmp, "data")))
                    if p.returncode == 0 and p.stdout.strip():
                        written = p.stdout.decode().strip().splitlines()[-1]
                        break
                    refusal = p.stderr.decode(errors="replace").strip().replace("\n", " ")[:100]
                if not written:
                    if size != 100 or extra:
                        told = p.returncode == 1 and "Alert:" in refusal
                        lines.append(("REF" if told else "FAIL", name, save, size, data, "",
                                      " ".join(extra) + " refused: " + refusal))
                    else:
                        lines.append(("SKIP", name, save, size, data, "", "no data accepted: " + refusal))
                    continue
                if addon:
                    data = data + "|" + addon
                if extra:
                    size = "%s/h%s" % (size, extra[1])
                got, fmt, err = read_back(written, tmp)
                zint_got, note = None, ""
                if zsym:
                    zdata = data.split("|")[0]
                    if zsym == "CODABAR" and not data[0].isalpha():
                        zdata = "A" + data + "A"
                    if zsym == "CODE11":
                        zdata = data.strip("*")
                    if zsym == "CODE32":
                        zdata = data[1:]
                    if zsym == "UPCE" and len(zdata) == 11:  # the suppressed form zint takes
                        zdata = "0" + zdata[1:3] + zdata[8:11] + zdata[3]
                    zf, zerr = zint_file(zsym, zopts, zdata, tmp)
                    if zf:
                        zint_got, _, _ = read_back(zf, tmp)
                        if got is None or zformat is None:
                            ours, theirs = pattern(written, tmp), pattern(zf, tmp)
                            if ours and theirs:
                                same = ours[0] == theirs[0] or (ours[1] and ours[1] == theirs[1])
                                status = "ok" if same else "DIFF"
                                note = "bars as zint" if same else "bars differ from zint"
                                lines.append((status, name, save, size, data, got or "", note))
                                continue
                    else:
                        note = "zint: " + zerr
                if err:
                    lines.append(("FAIL", name, save, size, data, "", err))
                    continue
                if got is None and zformat is None and not zsym:
                    lines.append(("SKIP", name, save, size, data, "", "no reader, no zint form " + note))
                    continue
                status, why = judge(name, data, got, zint_got)
                lines.append((status, name, save, size, data, got or "", (why + " " + note).strip()))
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    return lines


GS1_TYPES = ("GS1 128", "EAN 128", "DataBar Expanded", "GS1 DataMatrix", "GS1 Databar Coupon Code")


def hostile_cases(name, r):
    """(label, bytes typed) pairs for one type: its own datum with something it cannot take as it stands."""
    base = data_class(name)[0][0](r).encode("utf-8")
    mid = len(base) // 2
    letter = base[:mid] + b"A" + base[mid + 1:] if base[mid:mid + 1].isdigit() else base[:mid] + b"7" + base[mid + 1:]
    return [
        ("letter among data", letter),
        ("1A", b"1A"),
        ("\\x80 among data", base[:mid] + b"\x80" + base[mid:]),
        ("\\xFF after data", base + b"\xff"),
        ("\\xC3(", b"\xc3("),
        ("e-acute among data", base[:mid] + "\u00e9".encode("utf-8") + base[mid:]),
        ("CR after data", base + b"\r"),
        ("LF after data", base + b"\n"),
        ("ESC in front", b"\x1b" + base),
        ("tab among data", base[:mid] + b"\t" + base[mid:]),
        ("FF alone", b"\x0c"),
        ("DEL among data", base[:mid] + b"\x7f" + base[mid:]),
        ("()", b"()"),
        ("(", b"("),
        (")", b")"),
        ("() before data", b"()" + base),
        ("(pnam)12", b"(pnam)12"),
        ("(ab)12", b"(ab)12"),
        ("(10) no data", b"(10)"),
        ("(10)AB(21)", b"(10)AB(21)"),
        ("U+2028 among data", base[:mid] + "\u2028".encode("utf-8") + base[mid:]),
        ("U+202E in front", "\u202e".encode("utf-8") + base),
        ("C1 U+009B among data", base[:mid] + "\u009b".encode("utf-8") + base[mid:]),
        ("C1 U+0086 after data", base + "\u0086".encode("utf-8")),
        ("U+200B among data", base[:mid] + "\u200b".encode("utf-8") + base[mid:]),
        ("U+FEFF in front", "\ufeff".encode("utf-8") + base),
        ("U+2060 after data", base + "\u2060".encode("utf-8")),
        ("U+200D among data", base[:mid] + "\u200d".encode("utf-8") + base[mid:]),
        ("U+2064 in front", "\u2064".encode("utf-8") + base),
        ("blank among data", base[:mid] + b" " + base[mid:]),
        ("hyphen among data", base[:mid] + b"-" + base[mid:]),
        ("too long", (base * (2000 // max(1, len(base)) + 1))[:2000]),
        # One character more than the type takes, and two: a fixed-length type refuses them with the count
        # (or takes the one as its check digit), never cuts them away unseen.
        ("one longer", base + base[-1:]),
        ("two longer", base + base[-1:] * 2),
        ("one digit longer", base + b"7"),
    ]


# What a refusal of a row must quote: the character as a message shows it (a count instead where the
# message counts), for the rows whose data holds one character the type may not take.
QUOTED = {
    "e-acute among data": ['"\u00e9"'],
    "U+2028 among data": ['"\\u{2028}"'],
    "CR after data": ['"\\x0D"'],
    "C1 U+009B among data": ['"\\u{009B}"'],
    "C1 U+0086 after data": ['"\\u{0086}"'],
    "U+200B among data": ['"\\u{200B}"'],
    "U+FEFF in front": ['"\\u{FEFF}"'],
    "U+2060 after data": ['"\\u{2060}"'],
    "U+200D among data": ['"\\u{200D}"'],
    "U+2064 in front": ['"\\u{2064}"'],
    "letter among data": ['"A"', '"7"'],
    "blank among data": ['" "', "a blank"],
    "hyphen among data": ['"-"'],
}

# The types whose data is free text: a blank or hyphen typed is data, never a separator dropped.
FREE_TEXT = {"Code 128", "Code 128 NC", "CIP13", "Code 39", "Code 39 NC", "Code 39 SS", "Code 39 SS NC", "LOGMARS",
             "Code 32", "PZN7", "PZN8", "CIP7", "HIBC39", "DutchPharma", "PortuPharma", "Code 39 Full Ascii",
             "EAN 128", "GS1 128", "Laetus", "Laetus Standard", "Code 11", "Code 93 NC", "Code 93", "Royal Mail",
             "KIX", "CIPDatamaxtrix", "DataMatrix", "GS1 DataMatrix", "QRCode", "Aztec", "Code One"}


def shown_character(c):
    """A character as a message quotes it: a control byte as \\xHH, a C1 control or line separator as \\u{HHHH}."""
    o = ord(c)
    if o < 32 or o == 127:
        return '"\\x%02X"' % o
    if is_format_character(c):
        return '"\\u{%04X}"' % o
    return '"%s"' % c


def is_format_character(c):
    """The invisible characters a message shows as \\u{HHHH} and a file name leaves out: C1 controls, line
    separators, direction controls and the zero width characters."""
    o = ord(c)
    return (0x80 <= o <= 0x9F or o in (0x061C, 0x2028, 0x2029, 0xFEFF) or 0x200B <= o <= 0x200F or
            0x202A <= o <= 0x202E or 0x2060 <= o <= 0x2064 or 0x2066 <= o <= 0x2069)


def raw_format_character(text):
    """A format character standing as it is in a text (an alert, a file name), or None."""
    return next((c for c in text if is_format_character(c)), None)


def named_refusal(name, label, err, typed=b""):
    """Why a refusal's one alert does not name the type as chosen and what it refuses, or None."""
    text = err[len("Alert: "):]
    if name not in text:
        return "does not name the type %r" % name
    wanted = QUOTED.get(label)
    if not wanted:
        return None
    rest = text.replace(name, "")
    if any(w in rest for w in wanted):
        return None
    # An earlier character of the data that the type cannot take either, named as typed.
    if any(shown_character(c) in rest for c in typed.decode("utf-8", errors="ignore")):
        return None
    if re.search(r"\d", rest) and re.search(r"takes|at most|exceeds|holds|fit|not \d", rest):
        return None  # the count the type takes
    if re.search(r'starts with an AI, such as \(01\): ".+" starts none', rest):
        return None  # GS1 data whose first element starts with no AI, quoted where it should start
    return "quotes none of %s and gives no count" % " ".join(wanted)


def read_bytes(path, tmp):
    """What ZXingReader reads as the symbol's bytes (and its format), or (None, None)."""
    for dpi in (300, 600, 1200):
        raw = os.path.join(tmp, "r.pgm")
        ok, _ = render(path, dpi, raw)
        if not ok:
            return None, None
        png = bordered(raw, os.path.join(tmp, "b.pgm"))
        for mode in ([], ["-ispure"]):
            try:
                p = run(["ZXingReader", "-bytes"] + mode + [png], timeout=30)
            except subprocess.TimeoutExpired:
                continue
            if p.returncode == 0 and p.stdout:
                return p.stdout, ""
    return None, None


def full_ascii(read):
    """Code 39 read without its full-ASCII table (as ZXingReader reads it), with the table: "+Z" is z."""
    table = {}
    for i, c in enumerate("ABCDEFGHIJKLMNOPQRSTUVWXYZ"):
        table["$" + c] = chr(1 + i)
        table["+" + c] = chr(ord("a") + i)
    for i, c in enumerate("ABCDE"):
        table["%" + c] = chr(27 + i)
    for i, c in enumerate("ABCDEFGHIJKLO"):
        table["/" + c] = chr(33 + i)
    table["/Z"] = ":"
    for i, c in enumerate("FGHIJ"):
        table["%" + c] = chr(59 + i)
    for i, c in enumerate("KLMNO"):
        table["%" + c] = chr(91 + i)
    for i, c in enumerate("PQRST"):
        table["%" + c] = chr(123 + i)
    table.update({"%U": "\x00", "%V": "@", "%W": "`", "%X": "\x7f", "%Y": "\x7f", "%Z": "\x7f"})
    text, out, i = read.decode("latin-1"), "", 0
    while i < len(text):
        pair = text[i:i + 2]
        if pair in table:
            out, i = out + table[pair], i + 2
        else:
            out, i = out + text[i], i + 1
    return out.encode("latin-1")


def typed_forms(name, typed):
    """The byte strings a symbol may hold for what was typed: as UTF-8 and, where every character is one,
    as ISO 8859-1 (the form Code 128 and the 2-D symbols without ECI carry); the brackets of GS1 data go."""
    forms = [typed]
    try:
        text = typed.decode("utf-8")
        if all(ord(c) < 256 for c in text):
            forms.append(text.encode("latin-1"))
    except UnicodeDecodeError:
        pass
    if name in GS1_TYPES:
        forms = [f.replace(b"(", b"").replace(b")", b"") for f in forms]
    if name not in FREE_TEXT:  # the blanks and hyphens of a digit type are separators, dropped
        forms += [f.replace(b" ", b"").replace(b"-", b"") for f in forms]
    elif name in GS1_TYPES:  # GS1 element strings hold no blanks: the element string drops them
        forms += [f.replace(b" ", b"") for f in forms]
    # An ISBN-10 or ISSN typed with its check digit is carried as EAN-13 (978 or 977 in front), whose own
    # check digit stands for it.
    checked = {"ISBN -OCRB": 10, "ISBN-13-10": 10, "ISBN -OCRA": 10}.get(name, 8 if name.startswith("ISSN") else 0)
    forms += [f[:checked - 1] for f in forms if checked and len(f) == checked and f[:checked - 1].isdigit()]
    return [f for f in forms if f]


def upc_a_of_upc_e(read):
    """The UPC-A number (11 digits, no check digit) that an 8-digit UPC-E read stands for, or None."""
    if len(read) != 8 or not read.isdigit():
        return None
    ns, d, last = read[:1], read[1:7], read[6:7]
    if last in b"012":
        body = d[:2] + last + b"0000" + d[2:5]
    elif last == b"3":
        body = d[:3] + b"00000" + d[3:5]
    elif last == b"4":
        body = d[:4] + b"00000" + d[4:5]
    else:
        body = d[:5] + b"0000" + last
    return ns + body


def sweep_hostile(args):
    name, exe, seed = args
    r = random.Random("%s/%s/hostile" % (seed, name))
    makers, zsym, zopts, zformat = data_class(name)
    lines = []
    tmp = tempfile.mkdtemp(prefix="sweep-hostile-")
    try:
        for label, typed in hostile_cases(name, r):
            folder = os.path.join(tmp, "out")
            shutil.rmtree(folder, ignore_errors=True)
            os.makedirs(folder)
            p = run([exe, "make", "--reset", "--type", name, "--data", typed, "--save", "eps", "--folder", folder],
                    env=dict(os.environ, XDG_DATA_HOME=os.path.join(tmp, "data")))
            err = p.stderr.decode(errors="replace").strip()
            shown = typed.decode("utf-8", errors="backslashreplace").encode("unicode_escape").decode()
            # No message shows a format character as it stands, and no file name holds one.
            raw = raw_format_character(err) or raw_format_character(p.stdout.decode(errors="replace"))
            if raw:
                lines.append(("RAW", name, label, shown, "", "U+%04X as it stands in %r" %
                              (ord(raw), (err + p.stdout.decode(errors="replace"))[:160])))
                continue
            if p.returncode != 0 or not p.stdout.strip():
                alert = p.returncode == 1 and err.startswith("Alert:") and "\n" not in err
                why = named_refusal(name, label, err, typed) if alert else None
                status = "UNNAMED" if why else "REF" if alert else "FAIL"
                lines.append((status, name, label, shown, "", (why + ": " if why else "") +
                              err.replace("\n", " | ")[:160]))
                continue
            written = p.stdout.decode(errors="replace").strip().splitlines()[-1]
            got, _ = read_bytes(written, tmp)
            if got is not None and name == "Code 39 Full Ascii":
                got = full_ascii(got)
            if got is not None and name in GS1_TYPES:  # a reader may show the AIs in brackets
                got = got.replace(b"(", b"").replace(b")", b"")
            if got is not None and name.startswith("UPC E"):  # a reader returns the UPC-E form; compare numbers
                upc_a = upc_a_of_upc_e(got.strip())
                typed_a = upc_a_of_upc_e(typed.replace(b" ", b"").replace(b"-", b"")[:7] + b"0") \
                    if name == "UPC E 8 Digit" else typed.replace(b" ", b"").replace(b"-", b"")[:11]
                if upc_a is not None and typed_a is not None and upc_a == typed_a[:11]:
                    got = typed
            if got is not None:
                if any(f in got or (f.lstrip(b"0") and f.lstrip(b"0") in got) for f in typed_forms(name, typed)):
                    lines.append(("ok", name, label, shown, repr(got)[:60], "read as typed"))
                else:
                    lines.append(("DIFF", name, label, shown, repr(got)[:60], "not what was typed"))
                continue
            if zsym:
                zf, zerr = zint_file(zsym, zopts, typed.decode("latin-1"), tmp)
                if zf:
                    ours, theirs = pattern(written, tmp), pattern(zf, tmp)
                    same = bool(ours and theirs and (ours[0] == theirs[0] or (ours[1] and ours[1] == theirs[1])))
                    lines.append(("ok" if same else "DIFF", name, label, shown, "",
                                  "bars as zint" if same else "bars differ from zint"))
                else:
                    lines.append(("UNCHECKED", name, label, shown, "", "taken; zint refuses it: " + zerr))
                continue
            lines.append(("UNCHECKED" if zformat is None else "FAIL", name, label, shown, "",
                          "taken; no reader and no zint form" if zformat is None else "taken, not read"))
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    return lines


def main_hostile(a, names):
    counts = {}
    bad = 0
    with concurrent.futures.ProcessPoolExecutor(a.jobs) as pool:
        for lines in pool.map(sweep_hostile, [(n, os.path.abspath(a.ludmark), a.seed) for n in names]):
            for status, name, label, shown, got, note in lines:
                counts[status] = counts.get(status, 0) + 1
                bad += status in ("FAIL", "DIFF", "UNNAMED", "RAW")
                print("%-9s  %-34s %-20s %-40s -> %-30s %s" % (status, name, label, shown[:40], got, note))
            sys.stdout.flush()
    print("%d types, %d runs: %s; %d lines not ok" % (
        len(names), sum(counts.values()), ", ".join("%s %d" % kv for kv in sorted(counts.items())), bad))
    return 1 if bad else 0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--ludmark", default=os.path.join(ROOT, "build", "ludmark"))
    ap.add_argument("--seed", default="1")
    ap.add_argument("--values", type=int, default=3)
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--wide", action="store_true")
    ap.add_argument("--hostile", action="store_true")
    ap.add_argument("names", nargs="*")
    a = ap.parse_args()
    names = a.names or readme_names()
    if a.hostile:
        return main_hostile(a, names)
    bad = 0
    with concurrent.futures.ProcessPoolExecutor(a.jobs) as pool:
        for lines in pool.map(sweep_type, [(n, os.path.abspath(a.ludmark), a.seed, a.values, a.wide) for n in names]):
            for status, name, save, size, data, got, note in lines:
                bad += status in ("FAIL", "DIFF")
                print("%-4s  %-34s %-4s %9s%%  %-40s -> %-40s %s" % (status, name, save, size, data, got, note))
            sys.stdout.flush()
    print("%d types, %d lines not ok" % (len(names), bad))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
