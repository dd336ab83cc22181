#!/usr/bin/env python3
"""Sweeps every code-type name the command line takes with hostile data and checks what reaches stderr.

    tools/sweep_stderr.py [--ludmark build/ludmark] [--jobs 4] [--timeout 30] [--verbose] [NAME ...]

For each name (README.md, "Code-type names and export words", or those given) it runs

    ludmark make --reset --type NAME --data DATA --save eps --folder TMP

with data that encoders are likely to choke on: very long texts of digits, letters and GS1 element
strings, each control byte (1 to 31 and 127) among digits and behind a '|', bytes that are not UTF-8,
each invisible format character (C1 controls, line separators, direction controls, the zero width
characters) among digits, in GS1 data and in a composite part, a lone '|', brackets, '^', backslashes,
an empty text.

Every line on stderr must be one whole "Alert: TEXT" line: well-formed UTF-8, no control byte and no
invisible format character as it stands (messages show them as \\u{200B}), TEXT ending the way the
messages end (a full stop, or a closing quote or bracket after one). A run must end within the timeout
with exit status 0, 1 or 2, a refusal (status 1) must say why on stderr, and no file written may hold
a format character in its name.
A line per fault:

    KIND  NAME  DATA  status N  first offending stderr line

KIND is LINE (a stderr line that is not a well-formed alert), RAW (an alert holding a format character
as it stands), FILENAME (a file named with one), SILENT (status 1 without an alert), CRASH (killed by
a signal, or a status other than 0, 1, 2) or TIMEOUT. The summary gives the runs, the
faults by kind and by type. Exit status 1 when there is any fault.
"""
import argparse
import collections
import concurrent.futures
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def readme_names():
    text = open(os.path.join(ROOT, "README.md"), encoding="utf-8").read()
    block = text.split("## Code-type names and export words", 1)[1].split("```", 2)[1]
    return [line for line in block.splitlines() if line.strip()]


# The invisible characters every message shows as an escape and every file name leaves out.
FORMAT_CHARACTERS = ([chr(c) for c in range(0x80, 0xA0)] +
                     [chr(c) for c in (0x061C, 0x2028, 0x2029, 0xFEFF)] +
                     [chr(c) for c in range(0x200B, 0x2010)] + [chr(c) for c in range(0x202A, 0x202F)] +
                     [chr(c) for c in range(0x2060, 0x2065)] + [chr(c) for c in range(0x2066, 0x206A)])


def format_character_in(text):
    """The first format character of a text (bytes as UTF-8, malformed bytes ignored), or None."""
    decoded = text.decode("utf-8", errors="ignore") if isinstance(text, bytes) else text
    return next((c for c in decoded if c in FORMAT_CHARACTERS), None)


def hostile_data():
    """(label, bytes) pairs; the label is how a fault line shows the data."""
    rows = []

    def add(label, data):
        rows.append((label, data if isinstance(data, bytes) else data.encode("utf-8")))

    add("empty", "")
    for n in (1, 7, 8, 11, 12, 13, 14, 17, 18, 20, 48, 100, 400, 2040, 3000):
        add("digits*%d" % n, "1234567890" * (n // 10) + "1234567890"[: n % 10])
    for n in (50, 300, 2000, 3000):
        add("letters*%d" % n, ("ABCDEFGHIJKLMNOPQRSTUVWXYZ" * (n // 26 + 1))[:n])
        add("lower*%d" % n, ("abcdefghijklmnopqrstuvwxyz" * (n // 26 + 1))[:n])
    add("(99)A*200", "(99)" + "A" * 200)
    add("(99)1*400", "(99)" + "1" * 400)
    add("(01)(21)A*80", "(01)12345678901231(21)" + "A" * 80)
    add("91z*80", "91" + "z" * 80)
    add("gs1 composite long", "0501234567890|(21)" + "A" * 300)
    add("gs1 composite $", "5012345678900|$")
    add("add-on 230", "12|" + "a" * 230)
    add("gs1 composite lf", "5012345678900|(10)A\nB")
    add("gs1 composite bytes", b"5012345678900|(10)\xff\xfe")
    add("13 nines", "9999999999999")
    add("14 digits|", "50123456789012|(10)AB")
    for b in list(range(1, 32)) + [127]:
        add("ctl \\x%02X" % b, b"1234" + bytes([b]) + b"5678")
        add("ctl \\x%02X lead" % b, bytes([b]) + b"12345678901")
        add("ctl \\x%02X after |" % b, b"5012345678900|" + bytes([b]))
    add("LF", "A\nB")
    add("(99) LF", "(99)A\nB")
    for label, raw in (
        ("\\xFF", b"\xff"),
        ("\\xC3", b"12\xc3"),
        ("\\x80 digits", b"1234\x805678"),
        ("\\xFE\\xFF", b"\xfe\xff123"),
        ("\\xED\\xA0\\x80 surrogate", b"12\xed\xa0\x8034"),
        ("\\xC0\\xAF overlong", b"12\xc0\xaf34"),
        ("(10)\\xFF", b"(10)\xff"),
        ("(01)\\xC3", b"(01)\xc3"),
        ("(21)\\xE9 latin1", b"(21)AB\xe9"),
        ("composite \\xC3\\xA9", "5012345678900|(10)\u00e9".encode("utf-8")),
        ("latin1 word", "Gr\u00fc\u00dfe".encode("latin-1")),
    ):
        add(label, raw)
    for c in FORMAT_CHARACTERS:
        if 0x80 <= ord(c) <= 0x9F and ord(c) not in (0x85, 0x9B):
            continue  # the C1 controls alike: next line and the control sequence introducer stand for them
        add("U+%04X digits" % ord(c), "123456" + c + "789012")
        add("U+%04X lead" % ord(c), c + "A1234")
        add("(10)U+%04X" % ord(c), "(01)09501101020917(10)A" + c + "B")
        add("composite U+%04X" % ord(c), "5012345678900|(10)A" + c)
    add("utf8 e-acute", "12\u00e934")
    add("utf8 euro", "\u20ac100")
    add("utf8 emoji", "\U0001F600")
    add("cjk*200", "\u6f22" * 200)
    for text in ("|", "||", "|1", "1|", "123|", "|12345", "12|34|56", "(", ")", "()", "((", "(01", "(01)",
                 "(0)1", "(01)1", "[]", "[01]12345678901231", "^", "1^2", "#", "\\", "\\\\", "\\|", "\\d999",
                 "\\d", "\\7", "\\1", "\\2", "\\5", "\\@", "~", "\"", "'", " ", "   ", "*", "**", "-", "+",
                 "%", "$", "A", "0", "00000000000000", "*123-45*"):
        add(repr(text), text)
    return rows


ALERT = re.compile(rb"^Alert: [^\x00-\x1f\x7f]+$")
ENDINGS = (".", ".\"", ".'", ".)", ".]", "\"", "'", ")", "]", "?", "!")


def line_fault(line):
    """Why one stderr line (without its line end) is not a well-formed alert, or None."""
    if not ALERT.match(line):
        return "not one Alert line"
    try:
        text = line.decode("utf-8")
    except UnicodeDecodeError:
        return "not UTF-8"
    if not text.rstrip().endswith(ENDINGS):
        return "no full stop"
    if text != text.rstrip():
        return "trailing blank"
    return None


def run_one(ludmark, name, label, data, timeout):
    with tempfile.TemporaryDirectory(prefix="sweep-stderr-") as tmp:
        env = dict(os.environ, HOME=tmp, XDG_CONFIG_HOME=tmp, XDG_DATA_HOME=tmp, LC_ALL="C.UTF-8")
        env.pop("LUDMARK_DIAGNOSTICS", None)
        args = [ludmark, "make", "--reset", "--type", name, "--data", data, "--save", "eps", "--folder", tmp]
        try:
            p = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, cwd=tmp, env=env,
                               timeout=timeout)
        except subprocess.TimeoutExpired:
            return [("TIMEOUT", name, label, None, "")]
        written = [os.path.basename(f) for f in os.listdir(tmp) if f.upper().endswith(".EPS")]
    faults = []
    for f in written:
        if format_character_in(f):
            faults.append(("FILENAME", name, label, p.returncode,
                           "U+%04X in the file name %r" % (ord(format_character_in(f)), f)))
    if p.returncode < 0 or p.returncode not in (0, 1, 2):
        faults.append(("CRASH", name, label, p.returncode, p.stderr[-200:].decode("utf-8", "replace")))
    raw = p.stderr
    lines = raw.split(b"\n")
    if lines and lines[-1] == b"":
        lines.pop()
    elif lines:
        faults.append(("LINE", name, label, p.returncode, "stderr does not end in a line end"))
    for line in lines:
        why = line_fault(line)
        if why:
            faults.append(("LINE", name, label, p.returncode, "%s: %r" % (why, line[:160])))
            break
        if format_character_in(line):
            faults.append(("RAW", name, label, p.returncode, "U+%04X as it stands: %r" %
                           (ord(format_character_in(line)), line[:160])))
            break
    if p.returncode == 1 and not any(line.startswith(b"Alert: ") for line in lines):
        faults.append(("SILENT", name, label, p.returncode, "refused without an alert"))
    return faults


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--ludmark", default=os.path.join(ROOT, "build", "ludmark"))
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--timeout", type=float, default=30)
    ap.add_argument("--verbose", action="store_true", help="print every run, not only the faults")
    ap.add_argument("names", nargs="*")
    a = ap.parse_args()
    names = a.names or readme_names()
    data = hostile_data()
    runs = [(name, label, raw) for name in names for label, raw in data]
    faults = []
    by_kind = collections.Counter()
    by_type = collections.Counter()
    with concurrent.futures.ThreadPoolExecutor(max_workers=a.jobs) as pool:
        futures = {pool.submit(run_one, a.ludmark, n, l, d, a.timeout): (n, l) for n, l, d in runs}
        for f in concurrent.futures.as_completed(futures):
            found = f.result()
            if a.verbose and not found:
                print("ok      %s  %s" % futures[f], flush=True)
            for kind, name, label, status, what in found:
                faults.append((kind, name, label))
                by_kind[kind] += 1
                by_type[name] += 1
                print("%-7s %s  %s  status %s  %s" % (kind, name, label, status, what), flush=True)
    print("%d runs (%d names x %d data), %d faults%s" %
          (len(runs), len(names), len(data), len(faults),
           "" if not faults else ": " + ", ".join("%s %d" % kv for kv in sorted(by_kind.items()))))
    for name, count in by_type.most_common():
        print("  %4d  %s" % (count, name))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
