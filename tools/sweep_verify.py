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
"""
import argparse
import concurrent.futures
import os
import random
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sweep_types  # noqa: E402  (the 122 names and each type's data class)

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PASS = "Within readable specification - PASS"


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
    if v.returncode == 0 and PASS in report:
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


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--ludmark", default=os.path.join(ROOT, "build", "ludmark"))
    ap.add_argument("--seed", default="1")
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--save", default="eps", help="comma-separated export words, e.g. eps,pdf")
    ap.add_argument("--all", action="store_true", help="print every line, not only those that are not ok")
    ap.add_argument("names", nargs="*")
    a = ap.parse_args()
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
