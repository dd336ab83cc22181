#!/usr/bin/env python3
"""Sweeps the data escapes the command line takes, over every code-type name.

    tools/sweep_escapes.py [--ludmark build/ludmark] [--seed N] [--values 20] [--jobs 8] [NAME ...]

Two parts:
- for the types with an escape table of their own (Code 128, Code 128 NC, QRCode, Aztec, DataMatrix), random
  data mixing plain characters with every escape of the table, exported as EPS and PDF, rendered and read back
  as bytes by zxing-cpp: the bytes read must be the bytes the escapes stand for;
- for every code-type name README lists (all of them unless NAME ... is given), each backslash probe of PROBES
  (every escape of every table, escapes out of their place or without their digits, a backslash before a
  character no table has, a last backslash) typed into a datum of the type (tools/sweep_types.py's data
  class; inside the last element of GS1 data, among the data elsewhere; the escapes that belong first also
  first): either refused with one "Alert:" line naming the type as chosen and exit status 1, or made and read
  back as what the type's table makes of it (resolve(): the table's bytes, FNC1 as GS, a backslash that
  starts no escape of the table as typed), by zxing-cpp, or bar for bar against zint's symbol of those bytes
  where zxing has no reader.

A line per export:

    STATUS  NAME  SAVE  TYPED  ->  BYTES READ  [note]

STATUS is ok (the bytes read are the bytes the escapes stand for), REF (refused with an "Alert:" line and
exit status 1: the data cannot be carried), DIFF (read, but other bytes: data other than typed), FAIL (not
read, not written, or a refusal without a message), UNNAMED (a refusal that does not name the type as given to
--type), UNCHECKED (made, and neither zxing nor zint can check it). Exit status 1 when any line is FAIL, DIFF
or UNNAMED; the last line counts the lines of each status.
"""
import argparse
import concurrent.futures
import os
import random
import shutil
import string
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sweep_types as st  # noqa: E402

PLAIN = string.ascii_letters + string.digits + " -.+/"

# Escapes every table has: the literal bar and backslash, line feed, carriage return, tab.
COMMON = [("\\|", b"|"), ("\\\\", b"\\"), ("\\n", b"\n"), ("\\r", b"\r"), ("\\t", b"\t")]


def byte_escape(r, lo=0, hi=255):
    n = r.randint(lo, hi)
    # \dNNN is the byte NNN modulo 256: now and then a number above 255.
    shown = n + 256 if r.random() < 0.1 else n
    return "\\d%03d" % shown, bytes([shown % 256])


def escapes_for(name):
    """The escapes of a type's table, each with the bytes a reader returns for it (None: no byte)."""
    if name in ("Code 128", "Code 128 NC"):
        table = COMMON + [("\\a", b""), ("\\b", b""), ("\\c", b"")]
        return table, lambda r: byte_escape(r, 1, 255), "Code128"
    if name in ("QRCode", "Aztec", "DataMatrix"):
        table = COMMON + [("\\1", bytes([134])), ("\\2", bytes([129])), ("\\3", bytes([128])),
                          ("\\4", bytes([133])), ("\\a", bytes([135])), ("\\b", bytes([136])),
                          ("\\c", bytes([137]))]
        if name == "DataMatrix":
            table += [("\\@", b"\x00")] + [("\\" + c, bytes([i + 1])) for i, c in enumerate(string.ascii_uppercase)]
        return table, lambda r: byte_escape(r, 1, 255), name
    return None, None, None


def typed_data(r, table, byte_maker, code128=False):
    typed, want = [], []
    # Code 128 after CODE A: typed characters 96 to 127 are the control characters 0 to 31 (an escaped bar or
    # backslash is the character itself)
    set_a = False
    for _ in range(r.randint(1, 6)):
        plain = "".join(r.choice(PLAIN) for _ in range(r.randint(0, 4)))
        typed.append(plain)
        want.append(bytes(c - 96 if set_a and c >= 96 else c for c in plain.encode()))
        esc, b = r.choice(table) if r.random() < 0.6 else byte_maker(r)
        typed.append(esc)
        if code128 and esc in ("\\a", "\\b", "\\c"):
            set_a = esc == "\\a"
        want.append(b)
    text = "".join(typed)
    if not text.strip() or text[0] in " -":  # blanks would be dropped from the front of some types
        text, want = "A" + text, [b"A"] + want
    return text, b"".join(want)


def read_bytes(path, tmp):
    for dpi in (300, 450, 600):
        raw = os.path.join(tmp, "r.pgm")
        ok, err = st.render(path, dpi, raw)
        if not ok:
            return None, "render error: " + err
        png = st.bordered(raw, os.path.join(tmp, "b.pgm"))
        for mode in ([], ["-ispure"]):
            p = st.run(["ZXingReader", "-bytes"] + mode + [png])
            if p.returncode == 0 and p.stdout:
                return p.stdout, ""
    return None, ""


def sweep(args):
    name, exe, seed, values = args
    r = random.Random("%s/%s" % (seed, name))
    table, byte_maker, _ = escapes_for(name)
    lines = []
    tmp = tempfile.mkdtemp(prefix="escapes-")
    try:
        for i in range(values):
            text, want = typed_data(r, table, byte_maker, name.startswith("Code 128"))
            for save in ("eps", "pdf"):
                folder = os.path.join(tmp, "out")
                shutil.rmtree(folder, ignore_errors=True)
                os.makedirs(folder)
                p = st.run([exe, "make", "--reset", "--type", name, "--data", text, "--save", save, "--folder", folder],
                           env=dict(os.environ, XDG_DATA_HOME=os.path.join(tmp, "data")))
                err = p.stderr.decode(errors="replace").strip().replace("\n", " ")
                if p.returncode != 0 or not p.stdout.strip():
                    ok = p.returncode == 1 and "Alert:" in err
                    lines.append(("REF" if ok else "FAIL", name, save, text, "", err[:120]))
                    continue
                got, why = read_bytes(p.stdout.decode().strip().splitlines()[-1], tmp)
                if got is None:
                    lines.append(("FAIL", name, save, text, "", why or "not read"))
                elif got == want:
                    lines.append(("ok", name, save, text, got.hex(), ""))
                else:
                    lines.append(("DIFF", name, save, text, got.hex(), "wanted " + want.hex()))
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    return lines


# The escapes a type's data table holds (README, "What --data takes").
CODE128 = ("Code 128", "Code 128 NC", "CIP13")
MATRIX = ("QRCode", "Aztec", "Code One")
DATAMATRIX = ("DataMatrix",)
GS1_DATAMATRIX = ("GS1 DataMatrix", "CIPDatamaxtrix")
GS1_CODE128 = ("GS1 128", "EAN 128")

# Backslash probes: the escapes of every table, the same out of their place or without their digits, and
# backslashes before characters no table has.
PROBES = ["\\|", "\\\\", "\\n", "\\r", "\\t", "\\d065", "\\d300", "\\d12", "\\1", "\\2", "\\3", "\\4", "\\5",
          "\\6", "\\7", "\\7000003", "\\7zip", "\\70000", "\\a", "\\b", "\\c", "\\@", "\\A", "\\Z", "\\9",
          "\\x", "\\q", "\\2ABC", "\\29"]
# Probes that belong first in the data of some tables.
FIRST_PROBES = ["\\5", "\\6", "\\2ABC", "\\7000003", "\\1"]


def table_of(name):
    if name in CODE128 or name in GS1_CODE128:
        return "code128"
    if name in MATRIX:
        return "matrix"
    if name in DATAMATRIX:
        return "datamatrix"
    if name in GS1_DATAMATRIX:
        return "gs1datamatrix"
    return "common"


GS = b"\x1d"


def resolve(name, typed):
    """The bytes a symbol of type `name` must carry for `typed` (str) by the type's table, FNC1 as GS, the
    brackets of GS1 data left out; None when the table makes what no reader returns as bytes (a Code 128
    function character, a Data Matrix macro or structured append)."""
    table = table_of(name)
    gs1 = name in GS1_CODE128 or name in GS1_DATAMATRIX or name.startswith(("DataBar", "Databar", "GS1 Databar"))
    if name == "CIPDatamaxtrix" and "(" not in typed:
        table, gs1 = "datamatrix", False  # data without AIs in brackets is plain Data Matrix data
    out, i = bytearray(), 0
    set_a = False  # Code 128 after CODE A: a typed character 96 to 127 is the control character 0 to 31
    while i < len(typed):
        c = typed[i]
        if c == "\\" and i + 1 < len(typed):
            e = typed[i + 1]
            if e in "|\\":
                out += e.encode()
                i += 2
                continue
            if table != "common":
                digits3 = typed[i + 2:i + 5]
                if e == "d" and len(digits3) == 3 and digits3.isdigit():
                    n = int(digits3)
                    out.append(min(n, 255) if table == "gs1datamatrix" else n % 256)
                    i += 5
                    continue
                if table in ("code128", "matrix", "datamatrix") and e in "nrt":
                    out += {"n": b"\n", "r": b"\r", "t": b"\t"}[e]
                    i += 2
                    continue
                if table == "code128":
                    if e in "abc":
                        set_a = e == "a"
                        i += 2
                        continue
                    if e == "1":
                        out += b"" if i == 0 else GS  # FNC1 first makes a GS1-128 symbol, no byte
                        i += 2
                        continue
                    if e in "234":
                        return None
                if table in ("matrix", "datamatrix") and e in "1234abc":
                    if table == "matrix" and name == "QRCode" and e == "1" and i == 0:
                        return None  # GS1 QR Code: its FNC1 is no byte
                    out.append({"1": 134, "2": 129, "3": 128, "4": 133, "a": 135, "b": 136, "c": 137}[e])
                    i += 2
                    continue
                if table in ("datamatrix", "gs1datamatrix"):
                    if "@" <= e <= "Z":
                        out.append(ord(e) - ord("@"))
                        i += 2
                        continue
                    if e == "7" and len(typed[i + 2:i + 8]) == 6 and typed[i + 2:i + 8].isdigit():
                        i += 8  # an ECI: no byte
                        continue
                    if e in "56" and i == 0 and table == "datamatrix":
                        return None  # a macro: its header and trailer are the reader's
                if table == "gs1datamatrix":
                    if e == "1":
                        out += GS
                        i += 2
                        continue
                    if e == "2" and i == 0 and len(typed) >= 5:
                        i += 5  # structured append: no data
                        continue
            out += b"\\"  # no escape of the table: the backslash as typed
            i += 1
            continue
        if gs1 and c in "()":
            i += 1
            continue
        if set_a and 96 <= ord(c) < 128:
            out.append(ord(c) - 96)
            i += 1
            continue
        out += c.encode("utf-8")
        i += 1
    return bytes(out)


def probe_cases(name, r):
    """(label, typed) pairs: each probe typed into a datum of the type."""
    base = st.data_class(name)[0][0](r)
    gs1 = name in GS1_CODE128 or name in GS1_DATAMATRIX or name.startswith(("DataBar Expanded", "GS1 Databar"))
    at = len(base) if gs1 else len(base) // 2
    cases = [("%s in the data" % p, base[:at] + p + base[at:]) for p in PROBES]
    cases.append(("last backslash", base + "\\"))
    cases += [("%s first" % p, p + base) for p in FIRST_PROBES]
    return cases


def read_any(path, tmp):
    """The bytes zxing reads (with its symbology identifier stripped), or None."""
    return read_bytes(path, tmp)[0]


def same_or_contains(name, want, got):
    """Whether the bytes read carry the bytes wanted: a check character, the start digits a reader adds, the
    GS a GS1 build puts between elements and the prefix of a pharmacy code aside."""
    if name in GS1_CODE128 or name in GS1_DATAMATRIX or name.startswith(("DataBar", "Databar", "GS1 Databar")):
        want, got = want.replace(GS, b""), got.replace(GS, b"").replace(b"(", b"").replace(b")", b"")
    # Code 128's FNC1 after one letter or two digits at the start marks an AIM application indicator
    # (ISO/IEC 15417): the symbol holds it as typed, and zxing reads the symbology identifier ]C2 and
    # leaves that FNC1 out of the bytes.
    if name.startswith("Code 128") and (len(want) > 1 and want[1:2] == GS and want[:1].isalpha() or
                                        len(want) > 2 and want[2:3] == GS and want[:2].isdigit()):
        k = want.index(GS)
        if want[:k] + want[k + 1:] == got:
            return True
    return want in got or (want.lstrip(b"0") and want.lstrip(b"0") in got)


def probe_sweep(args):
    name, exe, seed = args
    r = random.Random("%s/%s/probes" % (seed, name))
    _, zsym, zopts, zformat = st.data_class(name)
    lines = []
    tmp = tempfile.mkdtemp(prefix="escape-probes-")
    try:
        for label, typed in probe_cases(name, r):
            folder = os.path.join(tmp, "out")
            shutil.rmtree(folder, ignore_errors=True)
            os.makedirs(folder)
            p = st.run([exe, "make", "--reset", "--type", name, "--data", typed, "--save", "eps", "--folder", folder],
                       env=dict(os.environ, XDG_DATA_HOME=os.path.join(tmp, "data")))
            err = p.stderr.decode(errors="replace").strip()
            if p.returncode != 0 or not p.stdout.strip():
                alert = p.returncode == 1 and err.startswith("Alert:") and "\n" not in err
                status = "FAIL" if not alert else "REF" if name in err else "UNNAMED"
                lines.append((status, name, label, typed, "", err.replace("\n", " | ")[:140]))
                continue
            want = resolve(name, typed)
            if name == "QRCode" and typed.startswith("\\1"):
                want = None  # a GS1 QR Code: checked by tools/sweep_gs1.py
            written = p.stdout.decode(errors="replace").strip().splitlines()[-1]
            got = read_any(written, tmp) if zformat else None
            if got is not None and name == "Code 39 Full Ascii":
                got = st.full_ascii(got)
            if got is not None and want is not None:
                ok = same_or_contains(name, want, got)
                lines.append(("ok" if ok else "DIFF", name, label, typed, got.hex()[:40],
                              "" if ok else "wanted %s" % want.hex()))
                continue
            if want is not None and zsym and b"\x00" not in want:
                zf, zerr = st.zint_file(zsym, zopts, want.decode("latin-1"), tmp)
                if zf:
                    ours, theirs = st.pattern(written, tmp), st.pattern(zf, tmp)
                    same = bool(ours and theirs and (ours[0] == theirs[0] or (ours[1] and ours[1] == theirs[1])))
                    lines.append(("ok" if same else "DIFF", name, label, typed, "",
                                  "bars as zint's of %s" % want.hex() if same else "bars differ from zint's of %s"
                                  % want.hex()))
                    continue
            lines.append(("UNCHECKED" if got is None else "ok", name, label, typed, got.hex()[:40] if got else "",
                          "made; no reader and no zint form" if got is None else "read; no byte model"))
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    return lines


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--ludmark", default=os.path.join(st.ROOT, "build", "ludmark"))
    ap.add_argument("--seed", default="1")
    ap.add_argument("--values", type=int, default=20)
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("names", nargs="*")
    a = ap.parse_args()
    names = a.names or st.readme_names()
    tables = [n for n in names if n in ("Code 128", "Code 128 NC", "QRCode", "Aztec", "DataMatrix")]
    bad = 0
    counts = {}
    with concurrent.futures.ProcessPoolExecutor(a.jobs) as pool:
        for lines in pool.map(sweep, [(n, os.path.abspath(a.ludmark), a.seed, a.values) for n in tables]):
            for status, name, save, text, got, note in lines:
                bad += status in ("FAIL", "DIFF")
                counts[status] = counts.get(status, 0) + 1
                print("%-4s  %-12s %-4s %-40s -> %-30s %s" % (status, name, save, text, got, note))
            sys.stdout.flush()
        for lines in pool.map(probe_sweep, [(n, os.path.abspath(a.ludmark), a.seed) for n in names]):
            for status, name, label, typed, got, note in lines:
                bad += status in ("FAIL", "DIFF", "UNNAMED")
                counts[status] = counts.get(status, 0) + 1
                print("%-9s  %-34s %-22s %-40s -> %-30s %s" % (status, name, label, typed[:40], got, note))
            sys.stdout.flush()
    print("%d types, %d lines (%s); %d lines not ok" % (
        len(names), sum(counts.values()), ", ".join("%s %d" % kv for kv in sorted(counts.items())), bad))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
