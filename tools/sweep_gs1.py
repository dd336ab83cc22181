#!/usr/bin/env python3
"""Sweeps random GS1 element strings through every GS1 symbology the program makes, each checked against
zint's encoding of the same element string (zint's GS1 mode, which puts FNC1 where the GS1 rules want it).

    tools/sweep_gs1.py [--ludmark build/ludmark] [--probe build/ludmark_probe] [--seed N] [--values 40]
                       [--jobs 8] [TARGET ...]

The element strings mix every class of element: fixed length with a predefined length (11-17, 20, 31xx-36xx,
41x), the same right after (01) or (02), fixed length without a predefined length ((402), (422), (7001), (8005),
(8006), (8018)), variable length, and each of them last.  Targets:

    gs1-128            exported as EPS and as PDF at 80, 100 or 200 %, rendered, read by ZXingReader: the bytes
                       (FNC1 as GS) and the symbology identifier must be what zint's symbol reads as; each export
                       must PASS `ludmark verify`, which must read the same bytes; and the symbol (ludmark_probe)
                       must take no more symbol characters than zint's
    gs1-datamatrix     the same
    databar-expanded   exported as glyph text: the module rows must be zint's; and exported as EPS and read: the
                       text must be what zint's symbol reads as
    expanded-stacked   the module rows (ludmark_probe, 2 to 8 segments a row) must be zint's
    composite-NAME     the element string as the composite component over a DataBar symbol (omni, stacked,
                       stackedomni, limited, expanded, expandedstacked), exported as glyph text (expandedstacked:
                       ludmark_probe): the module rows must be zint's
    gs1-qr             the module grid (ludmark_probe) rendered and read: as zint's symbol reads
    ai-lengths         every AI range of the AI table (symbology/linear/gs1_filter.cpp), at its length and one
                       character either side, as GS1 128: made exactly when zint makes it (SKIP where zint does
                       not know the AI); a refusal is one Alert line naming the element

A line per check:

    STATUS  TARGET  ELEMENTS  [note]

STATUS is ok, alt (the rows differ from zint's but the symbol reads as zint's: another valid encodation), sep (a
composite whose rows differ from zint's only in the separator over the last finder pattern of the linear symbol,
where zint 2.11 leaves out the alternation ISO/IEC 24724 asks for), DIFF, FAIL (not made, not read) or SKIP (zint
refuses the element string, e.g. too long for the symbology, or neither symbol is read; or a GS1-128
element string longer than the 48 data characters GS1 allows, which zint makes).
No reader takes composite components, so tools/gs1_component.py reads them: every component of ours must carry the
element string as typed, and one whose rows differ from zint's is alt when zint's carries the same element string
(FNC1 included) in no fewer rows.
The last lines count, per target, the strings checked and the element classes they held.
Exit status 1 when any line is DIFF or FAIL.  Needs ghostscript, poppler-utils, zxing-cpp-tools and zint.
"""
import argparse
import collections
import concurrent.futures
import os
import random
import re
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gs1_component  # noqa: E402
import sweep_types as st  # noqa: E402

# GS1 character set 82 without the brackets (they mark the AIs here) and '%' (zxing-cpp 1.4 drops what follows
# a doubled '%' in GS1 QR Code).
CSET82 = "!\"&'*+,-./0123456789:;<=>?ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz"
COUNTRIES = ["040", "250", "276", "380", "528", "826", "840"]


def digits(r, n):
    return st.digits(r, n)


def with_check(body):
    return body + st.gs1_check(body)


def date(r):
    return "%02d%02d%02d" % (r.randint(0, 99), r.randint(1, 12), r.randint(1, 28))


def text(r, lo, hi, alphabet=CSET82):
    return st.chars(r, alphabet, lo, hi)


# Element makers by class: (AI, data) pairs.
def predefined(r):
    kind = r.randrange(4)
    if kind == 0:
        return r.choice(["11", "12", "13", "15", "16", "17"]), date(r)
    if kind == 1:
        return "20", digits(r, 2)
    if kind == 2:
        return r.choice(["310", "320", "330", "340", "350", "360"]) + str(r.randint(0, 5)), digits(r, 6)
    return "41" + str(r.randint(0, 5)), with_check(digits(r, 12))


def unlisted_fixed(r):
    kind = r.randrange(6)
    if kind == 0:
        return "402", with_check(digits(r, 16))
    if kind == 1:
        return r.choice(["422", "424", "426"]), r.choice(COUNTRIES)
    if kind == 2:
        return "7001", digits(r, 13)
    if kind == 3:
        return "8005", digits(r, 6)
    if kind == 4:
        return "8006", with_check(digits(r, 13)) + "0102"
    return "8018", with_check(digits(r, 17))


def variable(r, short=False):
    top = 6 if short else 20
    kind = r.randrange(9)
    if kind == 0:
        return r.choice(["10", "21", "22"]), text(r, 1, top)
    if kind == 1:
        return r.choice(["30", "37"]), digits(r, r.randint(1, 8))
    if kind == 2:
        return r.choice(["240", "241", "250", "400", "401", "403"]), text(r, 1, top)
    if kind == 3:
        return "392" + str(r.randint(0, 9)), digits(r, r.randint(1, 15 if not short else 6))
    if kind == 4:
        return "420", text(r, 1, top)
    if kind == 5:
        return "421", r.choice(COUNTRIES) + text(r, 1, 9, "0123456789ABCDEFGHJKLMNPQRSTUVWXYZ")
    if kind == 6:
        return r.choice(["7002", "8002", "8004", "8020"]), text(r, 1, top)
    if kind == 7:
        if r.random() < 0.5:
            return "90", text(r, 1, top)
        number = r.choice(["", str(r.randint(1, 999)), "0" + digits(r, r.randint(0, 2))])
        return "90", number + r.choice("ABCDEFGHIJKLMNOPQRSTUVWXYZ") + text(r, 0, max(0, top - 4))
    return "9" + str(r.randint(1, 9)), text(r, 1, top)


def element_string(r, short=False):
    """(typed element string, classes it holds) with 1 to 5 elements."""
    elements = []
    if r.random() < 0.6:
        lead = r.choice(["01", "01", "02", "00"])
        elements.append((lead, with_check(digits(r, 17 if lead == "00" else 13)), "key"))
        if lead != "00" and r.random() < 0.7:
            ai, data = predefined(r)
            elements.append((ai, data, "fixed after (01)/(02)"))
    for _ in range(r.randint(0 if elements else 1, 3 if short else 4)):
        pick = r.randrange(3)
        if pick == 0:
            ai, data = predefined(r)
            elements.append((ai, data, "fixed"))
        elif pick == 1:
            ai, data = unlisted_fixed(r)
            elements.append((ai, data, "fixed, no predefined length"))
        else:
            ai, data = variable(r, short)
            elements.append((ai, data, "variable"))
    classes = [c for _, _, c in elements]
    classes.append("last: " + classes[-1])
    return "".join("(%s)%s" % (ai, data) for ai, data, _ in elements), classes


# ---- our symbols and zint's -------------------------------------------------------------------------------

def make(exe, tmp, type_name, data, save, extra=()):
    """The file one make command writes, or (None, what it said)."""
    folder = os.path.join(tmp, "out")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    p = st.run([exe, "make", "--reset", "--type", type_name, "--data", data, "--save", save, "--folder", folder]
               + list(extra), env=dict(os.environ, XDG_DATA_HOME=os.path.join(tmp, "data")))
    if p.returncode != 0 or not p.stdout.strip():
        return None, p.stderr.decode(errors="replace").strip().replace("\n", " ")[:120]
    return p.stdout.decode().strip().splitlines()[-1], ""


def glyph_rows(blob, nibbles=False):
    """Module rows of a glyph string: module glyphs (190 dark, ';' light) or, for a matrix, nibble glyphs."""
    rows = []
    for line in blob.split(b"\r"):
        if not line:
            continue
        if nibbles:
            band = ["", "", "", ""]
            for g in line:
                v = g - ord("e")
                for k in range(4):
                    band[k] += "1" if v & (8 >> k) else "0"
            rows += band
        elif all(g in (190, 59) for g in line):
            rows.append("".join("1" if g == 190 else "0" for g in line))
    return rows


def probe_rows(probe, args, nibbles=False):
    p = st.run([probe, "rows=all", "human=0"] + args)
    out = p.stdout.decode(errors="replace")
    if not out.startswith("result 0"):
        return None, out.splitlines()[0] if out else p.stderr.decode(errors="replace")[:120]
    blob = b"\r".join(bytes(int(v) for v in m.split()) for m in re.findall(r"^  bytes:(.*)$", out, re.M))
    return glyph_rows(blob, nibbles), ""


def zint_dump(sym, data, opts=()):
    p = st.run(["zint", "-b", sym, "--gs1parens", "--dump", "-d", data] + list(opts))
    if p.returncode not in (0, 2):
        return None, p.stderr.decode(errors="replace").strip()[:120]
    rows = []
    for line in p.stdout.decode().splitlines():
        hexes = line.replace(" ", "")
        if hexes:
            rows.append("".join(bin(int(h, 16))[2:].zfill(4) for h in hexes))
    return rows, ""


def normal(rows):
    """Rows without the light columns left of the symbol and the light modules right of each row."""
    rows = [r.rstrip("0") for r in rows if r.strip("0")]
    lead = min((len(r) - len(r.lstrip("0")) for r in rows), default=0)
    return [r[lead:] for r in rows]


def read_image(path, tmp, dpis=(300, 600, 1200)):
    """(identifier, bytes as hex, text) that ZXingReader reads from an export, or None."""
    for dpi in dpis:
        raw = os.path.join(tmp, "r.pgm")
        ok, _ = st.render(path, dpi, raw)
        if not ok:
            return None
        got = read_pgm_file(st.bordered(raw, os.path.join(tmp, "b.pgm")))
        if got:
            return got
    return None


def read_pgm_file(pgm):
    for mode in ([], ["-ispure"]):
        try:
            p = st.run(["ZXingReader", "-escape"] + mode + [pgm], timeout=30)
        except st.subprocess.TimeoutExpired:
            continue
        out = p.stdout.decode("utf-8", errors="replace")
        raw = re.search(r"^Bytes:\s*(.*)$", out, re.M)
        if raw:
            ident = re.search(r"^Identifier:\s*(\S*)", out, re.M)
            txt = re.search(r'^Text:\s*"(.*)"$', out, re.M)
            return (ident.group(1) if ident else "", raw.group(1).strip(), txt.group(1) if txt else "")
    return None


def read_grid(rows, tmp, scale=4, quiet=4):
    """What ZXingReader reads from a module grid drawn as an image."""
    w = len(rows[0]) + 2 * quiet
    lines = [b"\xff" * (w * scale)] * (quiet * scale)
    for r in rows:
        line = b"\xff" * (quiet * scale) + b"".join((b"\x00" if c == "1" else b"\xff") * scale for c in r)
        line += b"\xff" * (w * scale - len(line))
        lines += [line] * scale
    lines += [b"\xff" * (w * scale)] * (quiet * scale)
    pgm = os.path.join(tmp, "g.pgm")
    st.write_pgm(pgm, w * scale, len(lines), b"".join(lines))
    return read_pgm_file(pgm)


def zint_read(sym, data, tmp, opts=()):
    zf, err = st.zint_file(sym, ["--gs1parens"] + list(opts), data, tmp)
    if not zf:
        return None, err
    return read_image(zf, tmp), ""


# ---- the targets --------------------------------------------------------------------------------------------

COMPOSITES = {  # name: (code type name or None for the probe, variation, zint symbology, linear part maker)
    "omni": ("Databar 14", 0, "DBAR_OMN_CC", lambda r: "0" + digits(r, 12)),
    "stacked": ("DataBar 14 Stacked", 2, "DBAR_STK_CC", lambda r: "0" + digits(r, 12)),
    "stackedomni": ("Databar 14 Stacked Omnidirectional", 3, "DBAR_OMNSTK_CC", lambda r: "0" + digits(r, 12)),
    "limited": ("DataBar Limited", 4, "DBAR_LTD_CC", lambda r: r.choice("01") + digits(r, 12)),
    "expanded": ("DataBar Expanded", 5, "DBAR_EXP_CC",
                 lambda r: "(01)" + with_check("0" + digits(r, 12)) + r.choice(["", "(10)" + text(r, 1, 4)])),
    "expandedstacked": (None, 6, "DBAR_EXPSTK_CC",
                        lambda r: "(01)" + with_check("0" + digits(r, 12)) + r.choice(["", "(10)" + text(r, 1, 4)])),
}
TARGETS = ["gs1-128", "gs1-datamatrix", "databar-expanded", "expanded-stacked", "gs1-qr"] + \
          ["composite-" + n for n in COMPOSITES] + ["ai-lengths"]


def ai_table():
    """The AI ranges of our AI table: (low, high, fixed, numeric, length, last digit at most)."""
    src = open(os.path.join(st.ROOT, "symbology", "linear", "gs1_filter.cpp")).read()
    return [(lo, hi, f == "F", n == "N", int(length), last or "9") for lo, hi, f, n, length, last in
            re.findall(r'\{"(\d+)", "(\d+)", ([FV]), ([NX]), (\d+)(?:, \'(\d)\')?\}', src)]


def ai_lengths(exe, tmp):
    """Each AI range at its length and one either side: made by ours exactly when by zint."""
    lines = []
    for lo, hi, fixed, numeric, length, last in ai_table():
        ais = sorted({lo, hi[:-1] + min(hi[-1], last)})
        for ai in ais:
            if ai in ("00", "01", "02"):
                continue  # their check digit: the typed-check tests
            for n in ([length - 1, length, length + 1] if fixed else [length, length + 1]):
                if n < 1:
                    continue
                elements = "(%s)%s" % (ai, ("1234567890" * 10)[:n])
                z = st.run(["zint", "-b", "GS1_128", "--gs1parens", "--dump", "-d", elements])
                zerr = z.stderr.decode(errors="replace").strip()
                if "Invalid AI" in zerr:
                    lines.append(("SKIP", "ai-lengths", elements, "zint: " + zerr[:60]))
                    continue
                theirs = z.returncode in (0, 2) and "Error" not in zerr
                path, said = make(exe, tmp, "GS1 128", elements, "eps")
                if path is None and "holds at most 48 data characters" in said:
                    lines.append(("SKIP", "ai-lengths", elements, "over GS1-128's 48 data characters"))
                    continue
                ours = path is not None
                ok = ours == theirs and (ours or (said.startswith("Alert: The GS1 128 element (%s)" % ai)
                                                  and said.count("Alert:") == 1))
                lines.append(("ok" if ok else "DIFF", "ai-lengths", elements,
                              "%s; zint %s" % ("made" if ours else said, "made" if theirs else zerr[:60])))
    return lines


def verify_line(exe, tmp, path, want_hex):
    """`ludmark verify` of one export: (ok, note).  It must PASS, exit 0 and read the bytes of want_hex (FNC1,
    read as GS, shows as <FNC1> in its "Code reads" line)."""
    p = st.run([exe, "verify", path], env=dict(os.environ, XDG_DATA_HOME=os.path.join(tmp, "data")))
    out = p.stdout
    reads = re.search(rb"^Code reads (.*)$", out, re.M)
    want = bytes(int(h, 16) for h in want_hex.split()).replace(b"\x1d", b"<FNC1>")
    passed = b"Within readable specification - PASS" in out and p.returncode == 0
    if passed and reads and reads.group(1) == want:
        return True, ""
    grade = re.search(rb"^(Max Bar Deviance.*|.* - (PASS|FAIL))$", out, re.M)
    return False, "verify exit %d, reads %r, %s" % (p.returncode, reads.group(1) if reads else None,
                                                    grade.group(1).decode(errors="replace") if grade else "no grade")


def code128_characters(rows):
    """Symbol characters of a Code 128 row (start, data and check; the stop is 13 modules)."""
    width = len(normal(rows)[0]) if rows else 0
    return (width - 13) // 11 if width > 13 and (width - 13) % 11 == 0 else None


def check_read(target, exe, tmp, elements, type_name, zsym, zopts, size=None, verify=False):
    """The export read back against zint's symbol read back, for each save kind; with verify, each export must
    also PASS `ludmark verify` with the bytes zint's symbol reads as."""
    lines = []
    want, err = zint_read(zsym, elements, tmp, zopts)
    if want is None:
        return [("SKIP", target, elements, "zint: " + (err or "not read"))]
    extra = ["--size", str(size)] if size else []
    at = " at %d %%" % size if size else ""
    for save in ("eps", "pdf"):
        path, said = make(exe, tmp, type_name, elements, save, extra)
        if not path and "holds at most 48 data characters" in said:
            # GS1 allows a GS1-128 symbol 48 data characters; zint makes longer ones.
            return [("SKIP", target, elements, "over GS1-128's 48 data characters: " + said[7:60])]
        if not path:
            lines.append(("FAIL", target, elements, save + at + " not made: " + said))
            continue
        got = read_image(path, tmp)
        if got is None:
            lines.append(("FAIL", target, elements, save + at + " not read"))
        elif got[:2] != want[:2]:
            lines.append(("DIFF", target, elements, "%s read %s %s, zint %s %s" % (save, got[0], got[1], *want[:2])))
        else:
            lines.append(("ok", target, elements, save + at))
        if verify:
            ok, note = verify_line(exe, tmp, path, want[1])
            lines.append(("ok" if ok else "FAIL", target, elements, save + at + " verify" + (" " + note if note else "")))
    return lines


def compare_characters(target, probe, elements):
    """(line, ours, zint's): the symbol characters of our GS1-128 symbol against zint's."""
    p = st.run([probe, "rows=all", "human=0", "code=7", "var=0", "data=" + elements])
    probe_out = p.stdout.decode(errors="replace")
    ours_rows = re.findall(r"^  modules: ([01]+)$", probe_out, re.M)[:1]
    said = "" if ours_rows else (probe_out.splitlines() or [""])[0]
    theirs_rows, err = zint_dump("GS1_128", elements)
    ours, theirs = code128_characters(ours_rows), code128_characters(theirs_rows)
    if ours is None or theirs is None:
        return ("FAIL", target, elements, "characters not counted: %s %s" % (said, err)), None, None
    same = normal(ours_rows) == normal(theirs_rows)
    status = "ok" if ours <= theirs else "DIFF"
    return (status, target, elements, "%d symbol characters, zint %d%s" % (
        ours, theirs, ", zint's modules" if same else "")), ours, theirs


def row_reads(ours, theirs, tmp):
    """What ZXingReader reads from one-row DataBar Expanded module rows, ours and zint's (made tall)."""
    width = max(len(r) for r in ours + theirs)
    tall = lambda rows: [r.ljust(width, "0") for r in normal(rows)] * 30
    return tuple((read_grid(tall(rows), tmp, scale=3, quiet=10) or (None, None, None))[2] for rows in (ours, theirs))


def same_or_alt(ours, theirs, read_both):
    """ok when the rows are zint's; alt when they differ but read_both() finds them read alike."""
    if normal(ours) == normal(theirs):
        return "ok", ""
    reads = read_both()
    if reads and reads[0] is not None and reads[0] == reads[1]:
        return "alt", "reads as zint's"
    return "DIFF", "rows differ" + ("" if not reads else ": read %r, zint %r" % reads)


def last_finder_separator_only(ours, theirs):
    """Whether the rows differ only in the separator row right over the last linear row, and there only over
    the last finder pattern (its last 20 modules): ISO/IEC 24724 alternates the separator over every finder
    pattern, zint 2.11 leaves it plain over a finder that ends the row."""
    a, b = normal(ours), normal(theirs)
    if len(a) != len(b) or len(a) < 2:
        return False
    differ = [i for i in range(len(a)) if a[i] != b[i]]
    if differ != [len(a) - 2]:
        return False
    end = len(a[-1])  # the linear row sets the width; the separator row lies over it
    x, y = a[-2].ljust(end, "0")[:end], b[-2].ljust(end, "0")[:end]
    return x[:end - 20] == y[:end - 20]


def expanded_alike(elements, probe, tmp):
    """For rows that differ from zint's: the element string as one-row DataBar Expanded, ours and zint's,
    read by ZXingReader (the same compaction, so another encodation shows there too), or None."""
    ours, _ = probe_rows(probe, ["code=37", "var=5", "data=" + elements])
    theirs, _ = zint_dump("DBAR_EXP", elements)
    if not ours or not theirs or normal(ours) == normal(theirs):
        return None
    return row_reads(ours, theirs, tmp)


def component_line(target, shown, elements, ours, theirs):
    """A composite's line: our component must carry the element string as typed; rows that differ from zint's
    are sep (only the separator over the last finder), alt (zint's component carries the same element string in
    as many rows or more) or DIFF."""
    typed = re.sub(r"[()]", "", elements)
    try:
        got_cws, got = gs1_component.component(ours)
    except ValueError as e:
        return ("DIFF", target, shown, "our component not read: %s" % e)
    if got.replace("#", "") != typed:
        return ("DIFF", target, shown, "our component carries %s" % got)
    if normal(ours) == normal(theirs):
        return ("ok", target, shown, "")
    if last_finder_separator_only(ours, theirs):
        return ("sep", target, shown, "only the separator row over the linear symbol's last finder differs")
    try:
        want_cws, want = gs1_component.component(theirs)
    except ValueError as e:
        return ("DIFF", target, shown, "rows differ; zint's component not read: %s" % e)
    if got_cws == want_cws:
        return ("DIFF", target, shown, "the component is zint's, the rows under it differ")
    if got != want:
        return ("DIFF", target, shown, "our component carries %s, zint's %s" % (got, want))
    if len(got_cws) > len(want_cws):
        return ("DIFF", target, shown, "%d codewords in our component, %d in zint's" % (len(got_cws), len(want_cws)))
    return ("alt", target, shown, "the same element string in another encodation")


def sweep(args):
    target, exe, probe, seed, values = args
    r = random.Random("%s/%s" % (seed, target))
    lines, classes = [], collections.Counter()
    counts = collections.Counter()  # gs1-128: symbol characters, ours and zint's
    tmp = tempfile.mkdtemp(prefix="gs1-")
    try:
        for _ in range(values):
            short = target.startswith("composite") or target in ("gs1-128", "databar-expanded",
                                                                  "expanded-stacked")
            if target == "ai-lengths":
                lines += ai_lengths(exe, tmp)
                break
            elements, held = element_string(r, short)
            if target == "gs1-128":
                out = check_read(target, exe, tmp, elements, "GS1 128", "GS1_128", [], r.choice([80, 100, 200]),
                                 verify=True)
                if out[0][0] != "SKIP":
                    line, ours, theirs = compare_characters(target, probe, elements)
                    out.append(line)
                    if ours is not None:
                        counts["strings"] += 1
                        counts["ours"] += ours
                        counts["zint"] += theirs
                        counts["fewer" if ours < theirs else "same" if ours == theirs else "more"] += 1
                        counts["zint's modules"] += "zint's modules" in line[3]
            elif target == "gs1-datamatrix":
                out = check_read(target, exe, tmp, elements, "GS1 DataMatrix", "DATAMATRIX", ["--gs1"])
            elif target == "gs1-qr":
                want, err = zint_read("QRCODE", elements, tmp, ["--gs1"])
                rows, said = probe_rows(probe, ["code=40", "var=1", "data=" + elements], nibbles=True)
                if want is None:
                    out = [("SKIP", target, elements, "zint: " + (err or "not read"))]
                elif rows is None:
                    out = [("FAIL", target, elements, "not made: " + said)]
                else:
                    got = read_grid(rows, tmp)
                    ok = got is not None and got[:2] == want[:2]
                    out = [("ok" if ok else "DIFF", target, elements, "" if ok else "read %r, zint %r" % (got, want))]
            elif target == "databar-expanded":
                theirs, err = zint_dump("DBAR_EXP", elements)
                if theirs is None:
                    out = [("SKIP", target, elements, "zint: " + err)]
                else:
                    path, said = make(exe, tmp, "DataBar Expanded", elements, "textfileascii", ["--options", "noHumans"])
                    if not path:
                        out = [("FAIL", target, elements, "not made: " + said)]
                    else:
                        ours = glyph_rows(open(path, "rb").read())
                        status, note = same_or_alt(ours, theirs, lambda: row_reads(ours, theirs, tmp))
                        out = [(status, target, elements, "glyph rows " + note)]
                        eps, said = make(exe, tmp, "DataBar Expanded", elements, "eps")
                        got = read_image(eps, tmp) if eps else None
                        zf, _ = st.zint_file("DBAR_EXP", ["--gs1parens"], elements, tmp)
                        want = read_image(zf, tmp) if zf else None
                        if got is None and want is None:
                            out.append(("SKIP", target, elements, "eps read: ZXingReader reads neither symbol"))
                        else:
                            ok = got is not None and want is not None and got[2] == want[2]
                            out.append(("ok" if ok else "DIFF", target, elements,
                                        "eps read" + ("" if ok else " %r, zint %r" % (got, want))))
            elif target == "expanded-stacked":
                segments = r.choice([2, 4, 6, 8])
                theirs, err = zint_dump("DBAR_EXPSTK", elements, ["--cols=%d" % (segments // 2)])
                ours, said = probe_rows(probe, ["code=37", "var=6", "add=%d" % segments, "data=" + elements])
                if theirs is None:
                    out = [("SKIP", target, elements, "zint: " + err)]
                elif ours is None:
                    out = [("FAIL", target, elements, "not made: " + said)]
                else:
                    status, note = same_or_alt(ours, theirs, lambda: expanded_alike(elements, probe, tmp))
                    out = [(status, target, elements, "%d segments %s" % (segments, note))]
            else:
                name = target.split("-", 1)[1]
                type_name, variation, zsym, linear_maker = COMPOSITES[name]
                linear = linear_maker(r)
                zopts = ["--primary=" + linear] + ([] if type_name else ["--cols=2"])
                theirs, err = zint_dump(zsym, elements, zopts)
                if theirs is None:
                    out = [("SKIP", target, linear + "|" + elements, "zint: " + err)]
                else:
                    if type_name:
                        path, said = make(exe, tmp, type_name, linear + "|" + elements, "textfileascii",
                                          ["--options", "noHumans"])
                        ours = glyph_rows(open(path, "rb").read()) if path else None
                    else:
                        ours, said = probe_rows(probe, ["code=37", "var=%d" % variation, "add=4",
                                                        "data=" + linear + "|" + elements])
                    if ours is None:
                        out = [("FAIL", target, linear + "|" + elements, "not made: " + said)]
                    else:
                        out = [component_line(target, linear + "|" + elements, elements, ours, theirs)]
            lines += out
            if all(s in ("ok", "alt") for s, *_ in out):
                classes.update(set(held))
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    return target, lines, classes, counts


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--ludmark", default=os.path.join(st.ROOT, "build", "ludmark"))
    ap.add_argument("--probe", default=os.path.join(st.ROOT, "build", "ludmark_probe"))
    ap.add_argument("--seed", default="1")
    ap.add_argument("--values", type=int, default=40)
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("targets", nargs="*")
    a = ap.parse_args()
    targets = a.targets or TARGETS
    bad = 0
    summary = []
    with concurrent.futures.ProcessPoolExecutor(a.jobs) as pool:
        jobs = [(t, os.path.abspath(a.ludmark), os.path.abspath(a.probe), a.seed, a.values) for t in targets]
        for target, lines, classes, chars in pool.map(sweep, jobs):
            counts = collections.Counter(s for s, *_ in lines)
            for status, tgt, elements, note in lines:
                bad += status in ("FAIL", "DIFF")
                print("%-4s  %-26s %-60s %s" % (status, tgt, elements, note))
            sys.stdout.flush()
            summary.append("%-26s %s; element strings read right held: %s" % (
                target, ", ".join("%d %s" % (n, s) for s, n in sorted(counts.items())),
                ", ".join("%d %s" % (n, c) for c, n in sorted(classes.items()))))
            if chars:
                summary.append("%-26s symbol characters of %d symbols: ours %d, zint %d; fewer %d, as many %d, "
                               "more %d; zint's very modules %d" % (
                                   target, chars["strings"], chars["ours"], chars["zint"], chars["fewer"],
                                   chars["same"], chars["more"], chars["zint's modules"]))
    print("\n".join(summary))
    print("%d targets, %d lines not ok" % (len(targets), bad))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
