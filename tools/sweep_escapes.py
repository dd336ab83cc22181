#!/usr/bin/env python3
"""Sweeps the data escapes the command line takes: random data mixing plain characters with every
escape of a code type's table, exported as EPS and PDF, rendered and read back as bytes by zxing-cpp.

    tools/sweep_escapes.py [--ludmark build/ludmark] [--seed N] [--values 20] [--jobs 8] [NAME ...]

A line per export:

    STATUS  NAME  SAVE  TYPED  ->  BYTES READ  [note]

STATUS is ok (the bytes read are the bytes the escapes stand for), REF (refused with an "Alert:" line and
exit status 1: the data cannot be carried), DIFF (read, but other bytes), FAIL (not read, not written, or a
refusal without a message). Exit status 1 when any line is FAIL or DIFF.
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
    set_a = False  # Code 128 after CODE A: typed characters 96 to 127 are the control characters 0 to 31
    for _ in range(r.randint(1, 6)):
        plain = "".join(r.choice(PLAIN) for _ in range(r.randint(0, 4)))
        typed.append(plain)
        want.append(bytes(c - 96 if set_a and c >= 96 else c for c in plain.encode()))
        esc, b = r.choice(table) if r.random() < 0.6 else byte_maker(r)
        typed.append(esc)
        if code128 and esc in ("\\a", "\\b", "\\c"):
            set_a = esc == "\\a"
        if set_a and esc in ("\\|", "\\\\"):
            b = bytes(c - 96 if c >= 96 else c for c in b)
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


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--ludmark", default=os.path.join(st.ROOT, "build", "ludmark"))
    ap.add_argument("--seed", default="1")
    ap.add_argument("--values", type=int, default=20)
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("names", nargs="*")
    a = ap.parse_args()
    names = a.names or ["Code 128", "Code 128 NC", "QRCode", "Aztec", "DataMatrix"]
    bad = 0
    with concurrent.futures.ProcessPoolExecutor(a.jobs) as pool:
        for lines in pool.map(sweep, [(n, os.path.abspath(a.ludmark), a.seed, a.values) for n in names]):
            for status, name, save, text, got, note in lines:
                bad += status in ("FAIL", "DIFF")
                print("%-4s  %-12s %-4s %-40s -> %-30s %s" % (status, name, save, text, got, note))
            sys.stdout.flush()
    print("%d types, %d lines not ok" % (len(names), bad))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
