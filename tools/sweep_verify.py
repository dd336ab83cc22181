#!/usr/bin/env python3
"""Every linear code-type name the command line takes, made with data that holds a tab, a CR, an ESC, a
blank and each byte 0x80 to 0xFF (and a few ISO 8859-1 characters typed in UTF-8), then verified: an export
of a symbology the verifier reads must PASS with its own data, whatever bytes the data holds.

    tools/sweep_verify.py [--ludmark build/ludmark] [--seed N] [--jobs 4] [--save eps,pdf] [NAME ...]

A type's own datum (tools/sweep_types.py's data classes) is made first: when its export PASSes, the type is
one the verifier reads, and every datum the type takes must then PASS too (Code 128, Code 128 NC and Code 39
Full Ascii must also read as their symbols carry the bytes typed); a type whose own datum the verifier does
not read (Code 93, Telepen, postal codes ...) is only counted. A type that refuses a datum must do so with
exit status 1 and one "Alert:" line. A line per run that is not ok, then the counts:

    STATUS  NAME  SAVE  CASE  ->  WHAT VERIFY SAID

STATUS is PASS, REF (refused with one Alert line), UNREAD (a symbology the verifier does not read: "Code is
not recognised" or "Paths are not a barcode", exit 1) or FAIL. Exit status 1 when any line is FAIL.

    tools/sweep_verify.py --long [--ludmark build/ludmark] [--seed N] [--jobs 4] [--save eps,pdf] [NAME ...]

Long data, over every code-type name (all 122, the two-dimensional ones too): the longest datum of the type's
class the command line takes (a type of fixed length at that length; one of varying length searched up to the
2047 bytes --data holds), exported, verified whole, then cut short as a file can be damaged: its last K bars
taken away (K the end pattern's E bars and 1 to 25 more) and, for E of 1 to 5, the last E bars put back after
the cut at the distance they stood from the bar before them (a stop pattern moved left). A whole export PASSes
or is UNREAD (a symbology the verifier does not read, and then at every length); a cut is never PASS: it is
not recognised, or no barcode at all (NR). Every verify prints nothing on stderr. A line per run that is not
ok, a line per name, then the counts.

    tools/sweep_verify.py --sizes [--ludmark build/ludmark] [--seed N] [--jobs 4] [--save eps,pdf] [NAME ...]

Sizes with a fraction, over every code-type name (all 122): the type's own datum and its longest (found as
--long finds it; digits also tried ending in their GS1 check digit), each made at one size with a fraction
(1 to 6 decimals) drawn in each cell of 10-20-40-80-120-200-400-700-1000 %, with a bar height grown with the
size (33 mm at 100 %, at most 200; refused, the bars alone at that height), in each export word. Where the
verifier reads the type (its own datum at 100 % PASSes) every export written PASSes (in every mode a PASS
whose report says "The bars measure" another size than the one measured against is no PASS); where it does not, every
one is NR. A refusal of make (REF: one "Alert:" line, exit 1, e.g. a symbol wider than any page) is counted
by its kind. A line per run that is not ok, a line per name, then the counts.
"""
import argparse
import concurrent.futures
import os
import random
import shutil
import string
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sweep_types  # noqa: E402  (the 122 names and each type's data class)

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PASS = "Within readable specification - PASS"
# Said after the grade where the bars measure another size than the one they are measured against: a PASS
# of an export as written never says it.
OFF_SIZE = "The bars measure "


def cases(base):
    """(label, bytes typed) pairs: the type's own datum with each byte the sweep is about in it."""
    mid = len(base) // 2
    out = [("own datum", base),
           ("tab among", base[:mid] + b"\t" + base[mid:]),
           ("CR among", base[:mid] + b"\r" + base[mid:]),
           ("CR after", base + b"\r"),
           ("ESC in front", b"\x1b" + base),
           ("blank among", base[:mid] + b" " + base[mid:]),
           ("tab CR ESC blank", b"\t" + base[:mid] + b"\r \x1b" + base[mid:])]
    for b in range(0x80, 0x100):
        out.append(("byte %02X among" % b, base[:mid] + bytes([b]) + base[mid:]))
    for c in ("\u0080", "\u00a0", "\u00e9", "\u00ff"):
        out.append(("U+%04X among" % ord(c), base[:mid] + c.encode("utf-8") + base[mid:]))
    # Many bytes in one datum (a Code 128 symbol holds at most 254 characters, FNC4 one a byte).
    out.append(("every control 01-1F", bytes(range(1, 0x20))))
    out.append(("every byte 80-BF", bytes(range(0x80, 0xC0))))
    out.append(("every byte C0-FF", bytes(range(0xC0, 0x100))))
    out.append(("tab, e-acute, FF", b"A\t" + "\u00e9".encode("utf-8") + b"\xff-B"))
    return out


def code39_full_ascii(data):
    """The Code 39 characters full ASCII Code 39 draws for the bytes (ISO/IEC 16388), or None."""
    out = ""
    for c in data:
        if c == 0:
            out += "%U"
        elif c <= 26:
            out += "$" + chr(ord("A") + c - 1)
        elif c <= 31:
            out += "%" + chr(ord("A") + c - 27)
        elif c < 128 and (chr(c) in " -." or chr(c).isdigit() or chr(c).isupper()):
            out += chr(c)
        elif 33 <= c <= 44:
            out += "/" + chr(ord("A") + c - 33)
        elif c == ord("/"):
            out += "/O"
        elif c == ord(":"):
            out += "/Z"
        elif 59 <= c <= 63:
            out += "%" + chr(ord("F") + c - 59)
        elif c == ord("@"):
            out += "%V"
        elif 91 <= c <= 95:
            out += "%" + chr(ord("K") + c - 91)
        elif c == ord("`"):
            out += "%W"
        elif 97 <= c <= 122:
            out += "+" + chr(ord("A") + c - 97)
        elif 123 <= c <= 127:
            out += "%" + chr(ord("P") + c - 123)
        else:
            return None
    return out


def readable(data):
    """The data line of bytes as the report shows them: a control byte and 127-159 as \\xHH, 160 and more as
    the ISO 8859-1 character."""
    out = ""
    for b in data:
        out += "\\x%02X" % b if b < 32 or 127 <= b < 160 else chr(b)
    return out


def latin1(typed):
    """What Code 128 carries of typed bytes: a UTF-8 character of ISO 8859-1 as its byte, any other byte as
    it stands."""
    out, i = bytearray(), 0
    while i < len(typed):
        b = typed[i]
        if 0xC2 <= b <= 0xC3 and i + 1 < len(typed) and 0x80 <= typed[i + 1] <= 0xBF:
            out.append(((b & 0x1F) << 6) | (typed[i + 1] & 0x3F))
            i += 2
        else:
            out.append(b)
            i += 1
    return bytes(out)


def expected_line(name, typed):
    """The data line the export must read as, where it follows from the bytes alone; None elsewhere."""
    if name in ("Code 128", "Code 128 NC"):
        return readable(latin1(typed))
    if name == "Code 39 Full Ascii":
        return code39_full_ascii(typed)
    return None


def run(cmd, env):
    return subprocess.run(cmd, capture_output=True, env=env)


def one_run(exe, name, typed, save, folder, env):
    """(status, what verify said, its whole report) for one datum of one type."""
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    p = run([exe, "make", "--reset", "--type", name, "--data", typed.replace(b"\\", b"\\\\"), "--save", save,
             "--folder", folder], env)
    err = p.stderr.decode("utf-8", errors="backslashreplace").strip()
    if p.returncode != 0 or not p.stdout.strip():
        alert = p.returncode == 1 and err.startswith("Alert:") and "\n" not in err
        return ("REF" if alert else "FAIL"), "refused: " + err.replace("\n", " | ")[:160], ""
    written = p.stdout.decode("utf-8", errors="surrogateescape").strip().splitlines()[-1]
    v = run([exe, "verify", written], env)
    report = v.stdout.decode("utf-8", errors="backslashreplace")
    lines = report.splitlines()
    said = " | ".join(lines[:2])[:120]
    if v.returncode == 0 and PASS in report and OFF_SIZE not in report:
        return "PASS", said, report
    if v.returncode == 1 and (report.startswith("Code is not recognised\n") or
                              report.startswith("Paths are not a ")):
        return "UNREAD", said, report
    return "FAIL", "exit %d: %s %s" % (v.returncode, said, v.stderr.decode(errors="replace").strip()[:80]), report


def sweep(args):
    name, exe, seed, saves = args
    r = random.Random("%s/%s/verify" % (seed, name))
    tmp = tempfile.mkdtemp(prefix="sweep-verify-")
    env = dict(os.environ, XDG_DATA_HOME=os.path.join(tmp, "data"))
    folder = os.path.join(tmp, "out")
    lines = []
    try:
        base = None
        for make in sweep_types.data_class(name)[0]:
            datum = make(r).encode("utf-8")
            status, said, _ = one_run(exe, name, datum, "eps", folder, env)
            if status in ("PASS", "UNREAD"):
                base = datum
                break
        if base is None:
            return [("FAIL", name, "eps", "own datum", "no datum of its class taken: " + said)]
        # Whether the verifier reads the type: its own datum PASSes.
        read = status == "PASS"
        for label, typed in cases(base):
            for save in saves:
                status, said, report = one_run(exe, name, typed, save, folder, env)
                if status == "UNREAD" and read:
                    status = "FAIL"
                if status == "PASS":
                    want = expected_line(name, typed)
                    if want is not None and ("\nCode reads " + want + "\n") not in report:
                        status, said = "FAIL", "reads other data than %r: %s" % (want, said)
                lines.append((status, name, save, label, said))
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    return lines


def long_datum(name, r, n):
    """A datum of the type's class with n characters where it takes n (a prefix or suffix around them)."""
    printable = sweep_types.PRINTABLE.replace("\\", "").replace("|", "")
    rand = lambda alphabet: "".join(r.choice(alphabet) for _ in range(n))
    if name in ("Code 128", "Code 128 NC", "QRCode", "Aztec", "DataMatrix"):
        return rand(printable)
    if name in ("Code 39", "Code 39 NC", "Code 39 SS", "Code 39 SS NC", "LOGMARS", "HIBC39", "Royal Mail", "KIX",
                "Code One"):
        return rand(sweep_types.UPPER)
    if name == "Code 39 Full Ascii":
        return rand(string.ascii_letters + string.digits + " -.")
    if name in ("Code 93", "Code 93 NC"):
        return rand(sweep_types.C39)
    if name == "Telepen":
        return rand(string.ascii_letters + string.digits + " -")
    if name == "Code 11":
        return "*" + rand(string.digits + "-") + "*"
    if name in ("PLESSEY", "PLESSEY NC"):
        return rand("0123456789ABCDEF")
    if name == "Codabar":
        # The name's form takes digits and adds its check digit, start and stop.
        return rand(string.digits)
    if name in ("GS1 128", "EAN 128", "DataBar Expanded", "GS1 DataMatrix"):
        body = "0" + sweep_types.digits(r, 12)
        return "(01)" + body + sweep_types.gs1_check(body) + "(91)" + rand(sweep_types.UPPER)
    return rand(string.digits)


def make_file(exe, name, typed, save, folder, env):
    """The file `make --reset` wrote, or None."""
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    p = run([exe, "make", "--reset", "--type", name, "--data", typed.replace(b"\\", b"\\\\"), "--save", save,
             "--folder", folder], env)
    if p.returncode != 0 or not p.stdout.strip():
        return None
    return p.stdout.decode("utf-8", errors="surrogateescape").strip().splitlines()[-1]


def long_data(exe, name, r, folder, env):
    """(own datum, [long data], how they were found): the type's own datum (the longest of its class's makers
    the command line takes), then the longest datum of the class it takes and, for a type of varying length
    that takes more, one of some 300 characters (past the 255 bytes of a classic buffer)."""
    taken = []
    for make in sweep_types.data_class(name)[0]:
        datum = make(r).encode("utf-8")
        if make_file(exe, name, datum, "eps", folder, env):
            taken.append(datum)
    own = max(taken, key=len) if taken else None

    def takes(n):
        """(datum, count) of n or n + 1 characters the type takes (some take an even or an odd count
        only), or (None, n)."""
        for m in (n, n + 1):
            datum = long_datum(name, r, m)
            # Digits that end in their GS1 check digit too: a fixed-length type may take its number typed
            # with it.
            forms = [datum] + ([datum[:-1] + sweep_types.gs1_check(datum[:-1])] if datum.isdigit() else [])
            for form in forms:
                form = form.encode("utf-8")
                if len(form) <= 2047 and make_file(exe, name, form, "eps", folder, env):
                    return form, m
        return None, n

    if own is None:
        return None, [], "no datum of its class taken"
    grown = None
    for n in range(len(own) + 1, len(own) + 5):
        grown, n = takes(n)
        if grown:
            break
    if not grown:
        return own, [own], "fixed length"
    # Varying length: double up to the first length refused, then halve the gap to the longest taken.
    best, lo, hi = grown, n, None
    n = lo
    while hi is None:
        n = min(n * 2, 2047)
        got, m = takes(n)
        if got:
            best, lo = got, m
            if n >= 2047:
                break
        else:
            hi = n
    while hi is not None and hi - lo > 1:
        mid = (lo + hi) // 2
        got, m = takes(mid)
        if got:
            best, lo = got, m
        else:
            hi = mid
    data = [best]
    if len(best) > 310:
        middle, _ = takes(300)
        if middle:
            data.append(middle)
    return own, data, "varying length"


def bar_section(doc):
    """(start, end, operator, rectangles) of the bars between the markers: (x0, y0, x1, y1) each."""
    begin = doc.find(b"%%Barcode: Barcode\r")
    if begin < 0:
        return None
    begin += len(b"%%Barcode: Barcode\r")
    end = doc.find(b"%%Barcode: End Data\r", begin)
    if end < 0:
        return None
    lines = doc[begin:end].split(b"\r")
    rects, op = [], b"L"
    i = 0
    while i + 5 < len(lines) and lines[i].endswith(b"m"):
        m, c1, c2 = lines[i].split(), lines[i + 1].split(), lines[i + 2].split()
        try:
            rects.append((float(m[0]), float(m[1]), float(c1[0]), float(c2[1])))
        except (ValueError, IndexError):
            break
        op = c1[-1]
        i += 6
    return begin, end, op, rects


def with_rects(doc, section, rects):
    begin, end, op, _ = section
    out = []
    for x0, y0, x1, y1 in rects:
        corners = [(x0, y0, b"m"), (x1, y0, op), (x1, y1, op), (x0, y1, op), (x0, y0, op)]
        out += [b"%.15f %.15f %s" % (x, y, o) for x, y, o in corners] + [b"f"]
    return doc[:begin] + b"\r".join(out) + b"\r" + doc[end:]


def cut_rects(rects, removed, end_bars):
    """The bars without the last `removed`, and then the last `end_bars` put back after them."""
    kept = rects[:len(rects) - removed]
    if end_bars == 0 or not kept:
        return kept
    first = len(rects) - end_bars
    shift = kept[-1][2] - rects[first - 1][2]
    return kept + [(x0 + shift, y0, x1 + shift, y1) for x0, y0, x1, y1 in rects[first:]]


def verify(exe, path, env):
    """(status, what verify said): PASS, NR (exit 1, not recognised or no barcode) or OTHER."""
    v = run([exe, "verify", path], env)
    report = v.stdout.decode("utf-8", errors="backslashreplace")
    err = v.stderr.decode("utf-8", errors="backslashreplace").strip()
    said = " | ".join(report.splitlines()[:2])[:100]
    if err:
        return "STDERR", said + " stderr: " + err[:80]
    if v.returncode == 0 and PASS in report and OFF_SIZE not in report:
        return "PASS", said
    if v.returncode == 1 and (report.startswith("Code is not recognised\n") or report.startswith("Paths are not a ")):
        return "NR", said
    return "OTHER", "exit %d: %s" % (v.returncode, said)


CUT_MORE = (1, 2, 3, 4, 5, 6, 7, 10, 15, 20, 25)


def sweep_long(args):
    name, exe, seed, saves = args
    r = random.Random("%s/%s/long" % (seed, name))
    tmp = tempfile.mkdtemp(prefix="sweep-verify-long-")
    env = dict(os.environ, XDG_DATA_HOME=os.path.join(tmp, "data"))
    folder = os.path.join(tmp, "out")
    result = {"name": name, "lines": [], "whole": {}, "cuts": {}, "lengths": [], "how": "", "read": False}

    def count(table, status):
        table[status] = table.get(status, 0) + 1

    try:
        own, data, how = long_data(exe, name, r, folder, env)
        result["how"] = how
        if own is None:
            result["lines"].append(("FAIL", name, "-", how))
            return result
        # Whether the verifier reads the type: its own datum PASSes.
        written = make_file(exe, name, own, "eps", folder, env)
        result["read"] = bool(written) and verify(exe, written, env)[0] == "PASS"
        for datum in data:
            result["lengths"].append(len(datum))
            for save in saves:
                written = make_file(exe, name, datum, save, folder, env)
                if not written:
                    result["lines"].append(("FAIL", name, save, "%d characters refused as %s" % (len(datum), save)))
                    continue
                status, said = verify(exe, written, env)
                count(result["whole"], status)
                if status != ("PASS" if result["read"] else "NR"):
                    result["lines"].append(("FAIL", name, save, "whole %d characters: %s %s" % (
                        len(datum), status, said)))
                doc = open(written, "rb").read()
                section = bar_section(doc)
                rects = section[3] if section else []
                if not rects:
                    count(result["cuts"], "no bars to cut")
                    continue
                cut_path = os.path.join(tmp, "cut." + save)
                for end_bars in range(0, 6):
                    for more in CUT_MORE:
                        removed = end_bars + more
                        if removed >= len(rects):
                            continue
                        with open(cut_path, "wb") as f:
                            f.write(with_rects(doc, section, cut_rects(rects, removed, end_bars)))
                        status, said = verify(exe, cut_path, env)
                        count(result["cuts"], status)
                        if status != "NR":
                            result["lines"].append(("FAIL", name, save, "%d characters less %d bars, %d put back: %s %s" % (
                                len(datum), removed, end_bars, status, said)))
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    return result


def main_long(a, saves):
    names = a.names or sweep_types.readme_names()
    whole, cuts, read, unread, failed = {}, {}, [], [], 0
    with concurrent.futures.ProcessPoolExecutor(a.jobs) as pool:
        for res in pool.map(sweep_long, [(n, os.path.abspath(a.ludmark), a.seed, saves) for n in names]):
            for status, name, save, said in res["lines"]:
                failed += 1
                print("%-6s  %-34s %-4s -> %s" % (status, name, save, said))
            for k, v in res["whole"].items():
                whole[k] = whole.get(k, 0) + v
            for k, v in res["cuts"].items():
                cuts[k] = cuts.get(k, 0) + v
            (read if res["read"] else unread).append(res["name"])
            print("%-34s %-4s %-10s characters (%s): whole %s; cuts %s" % (
                res["name"], "read" if res["read"] else "not", "/".join(map(str, res["lengths"])), res["how"],
                ", ".join("%s %d" % kv for kv in sorted(res["whole"].items())) or "-",
                ", ".join("%s %d" % kv for kv in sorted(res["cuts"].items())) or "-"))
            sys.stdout.flush()
    print("%d names: %d read by the verifier (own datum PASS), %d not read (%s)" % (len(names), len(read), len(unread),
                                                              ", ".join(sorted(unread))))
    print("whole exports: %s" % ", ".join("%s %d" % kv for kv in sorted(whole.items())))
    print("cut exports: %s" % ", ".join("%s %d" % kv for kv in sorted(cuts.items())))
    print("lines not ok: %d" % failed)
    return 1 if failed else 0


# The size cells of the grid, 10 to 1000 %: one size with a fraction drawn in each.
SIZE_CELLS = ((10, 20), (20, 40), (40, 80), (80, 120), (120, 200), (200, 400), (400, 700), (700, 1000))


def fractional_size(r, lo, hi):
    """A size from lo to hi with a fraction of 1 to 6 decimals (never a whole number)."""
    while True:
        places = r.randint(1, 6)
        size = round(r.uniform(lo, hi), places)
        if lo <= size <= hi and size != int(size):
            return "%.*f" % (places, size)


def make_sized(exe, name, typed, save, size, folder, env):
    """(file written or None, how it was made, the refusal): made at the size with a bar height grown with
    it (33 mm at 100 %, at most 200), then, refused, the bars alone at that height."""
    height = min(200.0, max(5.0, 33.0 * float(size) / 100.0))
    err = ""
    for h in ("%.2f" % height, "-%.2f" % height):
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        p = run([exe, "make", "--reset", "--type", name, "--data", typed.replace(b"\\", b"\\\\"), "--size", size,
                 "--height", h, "--save", save, "--folder", folder], env)
        if p.returncode == 0 and p.stdout.strip():
            return p.stdout.decode("utf-8", errors="surrogateescape").strip().splitlines()[-1], h, ""
        err = p.stderr.decode("utf-8", errors="backslashreplace").strip()
        if not (p.returncode == 1 and err.startswith("Alert:") and "\n" not in err):
            return None, h, "BAD " + err.replace("\n", " | ")[:160]
    return None, h, err[:160]


def sweep_sizes(args):
    """One name over the size grid: its own datum and its longest, at a size with a fraction in each cell, in
    each export word; every export written PASSes with its data where the verifier reads the type (its own
    datum at 100 % PASSes), and is never read (NR) where it does not."""
    name, exe, seed, saves = args
    r = random.Random("%s/%s/sizes" % (seed, name))
    tmp = tempfile.mkdtemp(prefix="sweep-verify-sizes-")
    env = dict(os.environ, XDG_DATA_HOME=os.path.join(tmp, "data"))
    folder = os.path.join(tmp, "out")
    result = {"name": name, "lines": [], "counts": {}, "lengths": [], "read": False, "sizes": [], "refusals": {}}

    def count(status):
        result["counts"][status] = result["counts"].get(status, 0) + 1

    try:
        own, data, how = long_data(exe, name, r, folder, env)
        if own is None:
            result["lines"].append(("FAIL", name, "-", "-", how))
            return result
        written = make_file(exe, name, own, "eps", folder, env)
        result["read"] = bool(written) and verify(exe, written, env)[0] == "PASS"
        want = "PASS" if result["read"] else "NR"
        lengths = [own] + [d for d in data[:1] if d != own]
        result["lengths"] = [len(d) for d in lengths]
        for lo, hi in SIZE_CELLS:
            size = fractional_size(r, lo, hi)
            result["sizes"].append(size)
            for datum in lengths:
                for save in saves:
                    written, height, refusal = make_sized(exe, name, datum, save, size, folder, env)
                    if not written:
                        status = "FAIL" if refusal.startswith("BAD ") else "REF"
                        count(status)
                        # The refusal's kind: its words up to the size it names.
                        kind = refusal.split(" at ", 1)[0].replace(name, "NAME")
                        result["refusals"][kind] = result["refusals"].get(kind, 0) + 1
                        if status == "FAIL":
                            result["lines"].append((status, name, save, size, "%d characters: %s" % (
                                len(datum), refusal)))
                        continue
                    status, said = verify(exe, written, env)
                    count(status)
                    if status != want:
                        result["lines"].append(("FAIL", name, save, size, "%d characters, height %s: %s %s" % (
                            len(datum), height, status, said)))
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    return result


def main_sizes(a, saves):
    names = a.names or sweep_types.readme_names()
    counts, read, unread, failed, runs, refusals = {}, [], [], 0, 0, {}
    with concurrent.futures.ProcessPoolExecutor(a.jobs) as pool:
        for res in pool.map(sweep_sizes, [(n, os.path.abspath(a.ludmark), a.seed, saves) for n in names]):
            for status, name, save, size, said in res["lines"]:
                failed += 1
                print("%-6s  %-34s %-4s %-12s -> %s" % (status, name, save, size, said))
            for k, v in res["counts"].items():
                counts[k] = counts.get(k, 0) + v
                runs += v
            for k, v in res["refusals"].items():
                refusals[k] = refusals.get(k, 0) + v
            (read if res["read"] else unread).append(res["name"])
            print("%-34s %-4s %-10s characters at %s %%: %s" % (
                res["name"], "read" if res["read"] else "not", "/".join(map(str, res["lengths"])),
                " ".join(res["sizes"]), ", ".join("%s %d" % kv for kv in sorted(res["counts"].items())) or "-"))
            sys.stdout.flush()
    print("%d names x %d sizes x 2 lengths x %d export words: %d runs: %s" % (
        len(names), len(SIZE_CELLS), len(saves), runs, ", ".join("%s %d" % kv for kv in sorted(counts.items()))))
    print("%d names read by the verifier (own datum PASS), %d not read (%s)" % (len(read), len(unread),
                                                                                ", ".join(sorted(unread))))
    for kind, n in sorted(refusals.items(), key=lambda kv: -kv[1]):
        print("refused %4d: %s ..." % (n, kind))
    print("lines not ok: %d" % failed)
    return 1 if failed else 0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--ludmark", default=os.path.join(ROOT, "build", "ludmark"))
    ap.add_argument("--seed", default="1")
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--save", default="eps", help="comma-separated export words, e.g. eps,pdf")
    ap.add_argument("--all", action="store_true", help="print every line, not only those that are not ok")
    ap.add_argument("--long", action="store_true", help="the longest data of every name, whole and cut")
    ap.add_argument("--sizes", action="store_true",
                    help="every name, its own and its longest datum, at a size with a fraction in each cell of 10-1000 %%")
    ap.add_argument("names", nargs="*")
    a = ap.parse_args()
    if a.long:
        return main_long(a, a.save.split(","))
    if a.sizes:
        return main_sizes(a, a.save.split(","))
    names = a.names or [n for n in sweep_types.readme_names() if n not in sweep_types.MATRIX_TYPES]
    saves = a.save.split(",")
    counts, per_type = {}, {}
    with concurrent.futures.ProcessPoolExecutor(a.jobs) as pool:
        for lines in pool.map(sweep, [(n, os.path.abspath(a.ludmark), a.seed, saves) for n in names]):
            for status, name, save, label, said in lines:
                counts[status] = counts.get(status, 0) + 1
                per_type.setdefault(name, {}).setdefault(status, 0)
                per_type[name][status] += 1
                if a.all or status == "FAIL":
                    print("%-6s  %-34s %-4s %-18s -> %s" % (status, name, save, label, said))
            sys.stdout.flush()
    read = sorted(n for n, c in per_type.items() if c.get("PASS"))
    print("%d linear names (%d read by the verifier), %d runs: %s" % (
        len(names), len(read), sum(counts.values()), ", ".join("%s %d" % kv for kv in sorted(counts.items()))))
    takes = [n for n in read if per_type[n].get("PASS", 0) > 1]
    print("read names that take more than their own datum: %s" % ", ".join(
        "%s (%d PASS, %d REF)" % (n, per_type[n].get("PASS", 0), per_type[n].get("REF", 0)) for n in takes))
    return 1 if counts.get("FAIL") else 0


if __name__ == "__main__":
    sys.exit(main())
