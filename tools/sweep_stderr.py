#!/usr/bin/env python3
"""Sweeps every code-type name the command line takes with hostile data and checks what reaches stderr and
what the files written are named.

    tools/sweep_stderr.py [--ludmark build/ludmark] [--serial-test build/tests/test_production]
                          [--modes single,import,named,options,serial] [--jobs 4] [--timeout 30]
                          [--seed 1] [--verbose] [NAME ...]

For each name (README.md, "Code-type names and export words", or those given) it runs, by mode:

    single   ludmark make --reset --type NAME --data DATA --save eps --folder TMP, for each DATA below;
    import   one --import run (quoted CSV, template <<1>>) whose records are every DATA below;
    named    one --import run whose records are a datum the type takes with every DATA as the name
             field (NAMEFIELD 2);
    options  the type's datum with long or hostile option values: 500 right-to-left overrides as a
             font, emoji in an unknown option, invisible characters in --header, --addon, --colour,
             --size, --save, --folder and the --import path, octal and hexadecimal numbers;
    serial   the windows' Serial page (the production code the windows run, through the SerialSweep
             test of test_production) with every DATA of at most 100 bytes as prefix and suffix, and
             add-on counters holding invisible characters and emoji.
    counts   every DATA below and some longer ones (mixed letters and digits, text beyond ASCII, escapes,
             the longest digits), the long ones also at --size 20 and 300: every count a refusal of data
             too long names is taken again.  "takes at most N characters (digits) of this data" and
             "takes at most N characters, not M": the data cut to its first N characters (an escape of
             the type one, a composite part counted where the count typed is the whole data's) is built
             and written, and N + 1 of them is refused; "lower the size to at most N %": the data at
             --size N is built and written and at N + 1 refused; "--data takes at most N bytes": the
             data cut to N bytes is past that refusal and N + 1 bytes meet it.  Counts of a GS1 element
             (its AI's length) and GS1 128's data characters are told apart as not taken again.

The data are those encoders are likely to choke on: very long texts of digits, letters and GS1
element strings (2,048 bytes and more), each control byte (1 to 31 and 127) among digits and behind a
'|', bytes that are not UTF-8, each invisible format character (C1 controls, line separators, direction
controls and isolates, the zero width characters, noncharacters such as U+FFFE) among digits, in GS1 data
and in a composite part,
emoji, a lone '|', \\|, brackets, '^', backslashes, an empty text.

Every line on stderr must be one whole "Alert: TEXT" line: well-formed UTF-8, no control byte and no
invisible format character as it stands (messages show them as \\u{200B}), TEXT ending the way the
messages end (a full stop, or a closing quote or bracket after one: noted apart). A run must end within the timeout
with exit status 0, 1 or 2, and a refusal (status 1) must say why on stderr. No file written, by a
single export or a run, may hold a format character in its name, nor a trace of one: where data (a
record, a name field, a serial prefix) holds one, the file is named as the same data without them
names it (never with a '-' for it). A serial run's messages (shown in a window) must be well-formed
UTF-8; those that hold a format character as it stands are counted apart (WINRAW).
A line per fault:

    KIND  NAME  DATA  status N  first offending line

KIND is LINE (a stderr line that is not a well-formed alert: not one "Alert:" line, not UTF-8, a
trailing blank), RAW (an alert holding a format character
as it stands), FILENAME (a file named with one, or with bytes that are not UTF-8), TRACE (a file named
otherwise than the same data without the format characters names it), SILENT (status 1 without an
alert), CRASH (killed by a signal, or a status other than 0, 1, 2), TIMEOUT, or for serial runs
MESSAGE (a message that is not UTF-8), or for count runs COUNT (the count named, taken, is refused or
writes no file) and MOST (one more than the count named is built). The summary gives the runs by mode,
the faults by kind and by type, and the counts taken again by the words that named them. Alerts that end without a full stop are counted apart by wording (a Part words some so: "There
is no data to encode"), not as faults. Exit status 1 when there is any fault.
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
# The noncharacters: U+FDD0 to U+FDEF and the last two code points of every plane.
NONCHARACTERS = [chr(c) for c in range(0xFDD0, 0xFDF0)] + [chr(p + c) for p in range(0, 0x110000, 0x10000)
                                                           for c in (0xFFFE, 0xFFFF)]
FORMAT_CHARACTERS += NONCHARACTERS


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
        if c in NONCHARACTERS and ord(c) not in (0xFDD0, 0xFFFE, 0xFFFF, 0x10FFFF):
            continue  # the noncharacters alike: one of the block, the two of the first plane and the last one
        add("U+%04X digits" % ord(c), "123456" + c + "789012")
        add("U+%04X lead" % ord(c), c + "A1234")
        add("(10)U+%04X" % ord(c), "(01)09501101020917(10)A" + c + "B")
        add("composite U+%04X" % ord(c), "5012345678900|(10)A" + c)
    add("utf8 e-acute", "12\u00e934")
    add("utf8 euro", "\u20ac100")
    add("utf8 emoji", "\U0001F600")
    add("emoji among digits", "123\U0001F600\U0001F44D456")
    add("emoji*600", "\U0001F600" * 600)
    add("overrides*700", "\u202e" * 700)
    add("isolates*400", "\u2066\u2069" * 400)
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
    if text != text.rstrip():
        return "trailing blank"
    return None


def without_full_stop(line):
    """Whether an alert's text ends otherwise than the messages end (a full stop, or a closing quote or
    bracket after one): noted apart, for the messages a Part words so ("There is no data to encode")."""
    return not line.decode("utf-8", "replace").rstrip().endswith(ENDINGS)


def without_format_characters(data):
    """The bytes of data with every format character left out (other bytes, malformed ones too, kept)."""
    text = data.decode("utf-8", errors="surrogateescape")
    return "".join(c for c in text if c not in FORMAT_CHARACTERS).encode("utf-8", errors="surrogateescape")


def has_format_character(data):
    return without_format_characters(data) != data


def stderr_faults(err, status):
    """(kind, what) for what a run wrote on stderr: its first line that is no alert, or that holds a format
    character as it stands, and a refusal without an alert."""
    faults = []
    lines = err.split(b"\n")
    if lines and lines[-1] == b"":
        lines.pop()
    elif lines:
        faults.append(("LINE", "stderr does not end in a line end"))
    for line in lines:
        why = line_fault(line)
        if why:
            faults.append(("LINE", "%s: %r" % (why, line[:160])))
            break
        if format_character_in(line):
            faults.append(("RAW", "U+%04X as it stands: %r" % (ord(format_character_in(line)), line[:160])))
            break
    for line in lines:
        if line_fault(line) is None and without_full_stop(line):
            faults.append(("STOP", "no full stop: %r" % line[:160]))
            break
    if status == 1 and not any(line.startswith(b"Alert: ") for line in lines):
        faults.append(("SILENT", "refused without an alert"))
    if status < 0 or status not in (0, 1, 2):
        faults.append(("CRASH", err[-200:].decode("utf-8", "replace")))
    return faults


def name_faults(names):
    """(kind, what) for the file names a run wrote (bytes): a format character, or bytes that are no UTF-8."""
    faults = []
    for n in names:
        try:
            n.decode("utf-8")
        except UnicodeDecodeError:
            faults.append(("FILENAME", "bytes that are not UTF-8 in the file name %r" % n))
            continue
        if format_character_in(n):
            faults.append(("FILENAME", "U+%04X in the file name %r" % (ord(format_character_in(n)), n)))
    return faults


def make(ludmark, args, timeout, files=()):
    """One `ludmark make --reset ARGS` in a fresh folder holding files (name, bytes); (status, stdout lines,
    stderr, names written in "out") or None on a timeout.  ARGS may name "out" and the files."""
    with tempfile.TemporaryDirectory(prefix="sweep-stderr-") as tmp:
        os.mkdir(os.path.join(tmp, "out"))
        for fname, data in files:
            with open(os.path.join(tmp, fname), "wb") as f:
                f.write(data)
        env = dict(os.environ, HOME=tmp, XDG_CONFIG_HOME=tmp, XDG_DATA_HOME=tmp, LC_ALL="C.UTF-8")
        env.pop("LUDMARK_DIAGNOSTICS", None)
        try:
            p = subprocess.run([ludmark, "make", "--reset"] + args, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               cwd=tmp, env=env, timeout=timeout)
        except subprocess.TimeoutExpired:
            return None
        written = sorted(os.fsencode(f) for f in os.listdir(os.path.join(tmp, "out")))
    return p.returncode, p.stdout.split(b"\n")[:-1], p.stderr, written


def run_single(ludmark, name, label, data, timeout):
    """One code of DATA: its alerts and its file's name, held to the name of DATA without format characters."""
    args = ["--type", name, "--data", data, "--save", "eps", "--folder", "out"]
    r = make(ludmark, args, timeout)
    if r is None:
        return [("TIMEOUT", name, label, None, "")]
    status, _, err, written = r
    faults = [(k, name, label, status, w) for k, w in stderr_faults(err, status) + name_faults(written)]
    if written and has_format_character(data):
        plain = make(ludmark, ["--type", name, "--data", without_format_characters(data), "--save", "eps",
                               "--folder", "out"], timeout)
        if plain is not None and plain[3] and plain[3] != written:
            faults.append(("TRACE", name, label, status, "named %r, the data without them %r" % (written, plain[3])))
    return faults


def csv_field(data):
    return b'"' + data.replace(b'"', b'""') + b'"'


def record_lines(body):
    """The lines of an import file as the run reads them (CR, LF or CR LF ends one)."""
    return re.split(rb"\r\n|\r|\n", body)


def holds_anything(line):
    """Whether a line of the quoted layout is a record: a field that is more than blanks, or one whose
    quote is not closed (the run refuses it by its line)."""
    i = 0
    while i <= len(line):
        if line[i:i + 1] == b'"':
            j, text = i + 1, b""
            while True:
                k = line.find(b'"', j)
                if k < 0:
                    return True  # an open quote
                text += line[j:k]
                if line[k + 1:k + 2] == b'"':
                    text += b'"'
                    j = k + 2
                    continue
                break
            end = line.find(b",", k + 1)
            end = len(line) if end < 0 else end
            text += line[k + 1:end]
        else:
            end = line.find(b",", i)
            end = len(line) if end < 0 else end
            text = line[i:end]
        if text.strip(b" \t\v\f"):
            return True
        i = end + 1
    return False


def made_lines(body, err):
    """The line numbers of the records a run made, in order: those that hold something and were not
    refused by their line."""
    refused = {int(m) for m in re.findall(rb"Alert: in\.csv line (\d+): ", err)}
    return [n for n, line in enumerate(record_lines(body), start=1) if holds_anything(line) and n not in refused]


def run_import(ludmark, name, label, body, name_field, timeout):
    """One import run of the records body: its alerts and names, each name held to the name the same record
    without format characters is given."""
    def once(records):
        args = ["--type", name, "--import", "quoted,in.csv,0,1,1,%d,999999" % name_field, "--template", "<<1>>",
                "--save", "eps", "--folder", "out"]
        return make(ludmark, args, timeout, [("in.csv", records)])
    r = once(body)
    if r is None:
        return [("TIMEOUT", name, label, None, "")]
    status, out, err, written = r
    faults = [(k, name, label, status, w) for k, w in stderr_faults(err, status) + name_faults(written)]
    if not has_format_character(body) or not out:
        return faults
    plain_body = without_format_characters(body)
    p = once(plain_body)
    if p is None:
        return faults
    # Record by record: the n-th file printed is the n-th record made.
    mine = dict(zip(made_lines(body, err), (os.path.basename(o) for o in out)))
    theirs = dict(zip(made_lines(plain_body, p[2]), (os.path.basename(o) for o in p[1])))
    if len(mine) != len(out) or len(theirs) != len(p[1]):
        return faults  # the files cannot be told by their records: no comparison
    lines = record_lines(body)
    # "-2", "-3" ... tell apart files of one run whose names are the same: which record gets which number
    # depends on the records the run refused, so the comparison leaves the number out.
    def unnumbered(name):
        return re.sub(rb"-\d+(\.[A-Z]+)$", rb"\1", name)
    for n, got in sorted(mine.items()):
        if n in theirs and unnumbered(theirs[n]) != unnumbered(got):
            faults.append(("TRACE", name, "%s line %d %r" % (label, n, lines[n - 1][:60]), status,
                           "named %r, the record without them %r" % (got, theirs[n])))
            break
    return faults


def option_cases(datum):
    """(label, make arguments) of long and hostile option values, with a datum the type takes."""
    rlo = "\u202e"
    cases = [
        ("Font=500 overrides", ["--options", "Font=" + rlo * 500]),
        ("Font=80 zero width spaces", ["--options", "Font=" + "\u200b" * 80]),
        ("unknown option of emoji", ["--options", "Fnt=" + "\U0001F600" * 20]),
        ("unknown option of isolates", ["--options", "x\u2066" * 60]),
        ("ExMarg=0x10", ["--options", "ExMarg=0x10"]),
        ("FSize=010", ["--options", "FSize=010"]),
        ("Inset=1+isolate", ["--options", "Inset=1\u2066"]),
        ("header of overrides", ["--header", rlo * 13]),
        ("header of 40 bytes", ["--header", "\u00e9" * 20]),
        ("header with a word joiner", ["--header", "Lot\u206042"]),
        ("add-on with a word joiner", ["--addon", "1\u20602"]),
        ("add-on after a BOM", ["--addon", "\ufeff12"]),
        ("add-on of emoji", ["--addon", "\U0001F600"]),
        ("spot colour with an override", ["--colour", "Spot" + rlo + "X:0 0 0 100"]),
        ("colour of 2100 bytes", ["--colour", "0 0 0 " + "1" * 2100]),
        ("size with a zero width space", ["--size", "1\u200b00"]),
        ("bwr 0x10", ["--bwr", "0x10"]),
        ("save word with a zero width space", ["--save", "eps\u200b"]),
        ("import path with an override", ["--import", "commas,no" + rlo + "such.csv,0,1,1,0,1"]),
        ("folder with an override", ["--folder", "out" + rlo + "x"]),
    ]
    out = []
    for label, extra in cases:
        args = ["--data", datum] + extra
        if "--save" not in extra:
            args += ["--save", "eps"]
        if "--folder" not in extra:
            args += ["--folder", "out"]
        out.append((label, args))
    return out


def run_options(ludmark, name, label, args, timeout):
    r = make(ludmark, ["--type", name] + args, timeout)
    if r is None:
        return [("TIMEOUT", name, label, None, "")]
    status, _, err, written = r
    return [(k, name, label, status, w) for k, w in stderr_faults(err, status) + name_faults(written)]


def taken_datum(ludmark, name, seed, timeout):
    """A datum of the type's class that the program makes a code of, or None."""
    import random
    sys.path.insert(0, os.path.join(ROOT, "tools"))
    from sweep_types import data_class
    r = random.Random("%s %d" % (name, seed))
    makers = data_class(name)[0]
    for attempt in range(12):
        datum = makers[attempt % len(makers)](r)
        got = make(ludmark, ["--type", name, "--data", datum, "--save", "eps", "--folder", "out"], timeout)
        if got is not None and got[0] == 0:
            return datum
    return None


def serial_cases(names, data):
    """Tab-separated hexadecimal case lines for the SerialSweep test: (name, label, prefix, suffix, start,
    finish); each case with a format character is followed by its twin without them."""
    def line(*fields):
        return "\t".join(f.hex() if isinstance(f, bytes) else f.encode("utf-8").hex() for f in fields)
    rows = []
    for name in names:
        for label, d in data:
            if len(d) > 100:
                continue
            rows.append(line(name, label, d, d, "01", "02"))
            if has_format_character(d):
                p = without_format_characters(d)
                rows.append(line(name, "plain " + label, p, p, "01", "02"))
        for label, start in (("add-on \\u200B05", "0|\u200b05"), ("add-on 05\\u202E", "0|05\u202e"),
                             ("add-on emoji", "0|\U0001F600"), ("add-on 1\\u20602", "0|1\u20602")):
            rows.append(line(name, label, "501234567890", "", start, "20"))
    return rows


def run_serial(test_binary, cases, jobs):
    """Runs the cases through the SerialSweep test in jobs processes; the outcomes
    (name, label, [file names], [messages]) as bytes."""
    outcomes = []
    with tempfile.TemporaryDirectory(prefix="sweep-serial-") as tmp:
        procs = []
        for j in range(jobs):
            part = cases[j::jobs]
            if not part:
                continue
            cpath, opath = os.path.join(tmp, "cases%d" % j), os.path.join(tmp, "out%d" % j)
            with open(cpath, "w") as f:
                f.write("\n".join(part) + "\n")
            env = dict(os.environ, LUDMARK_SERIAL_SWEEP=cpath, LUDMARK_SERIAL_SWEEP_OUT=opath,
                       QT_QPA_PLATFORM="offscreen")
            procs.append((subprocess.Popen([test_binary, "--gtest_filter=SerialSweep.*"], env=env,
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL), opath, len(part)))
        for p, opath, count in procs:
            p.wait()
            done = 0
            with open(opath, "rb") as f:
                for row in f.read().split(b"\n"):
                    if not row:
                        continue
                    cols = row.split(b"\t")
                    name, label = bytes.fromhex(cols[0].decode()), bytes.fromhex(cols[1].decode())
                    files = [bytes.fromhex(x.decode()) for x in cols[2].split(b" ") if x]
                    messages = [bytes.fromhex(x.decode()) for x in cols[3].split(b" ") if x]
                    outcomes.append((name.decode("utf-8", "replace"), label.decode("utf-8", "replace"), files,
                                     messages))
                    done += 1
            if p.returncode != 0 or done != count:
                outcomes.append(("(serial test)", "process", None, [b"exit %d after %d of %d cases" %
                                                                    (p.returncode, done, count)]))
    return outcomes


def serial_faults(outcomes):
    faults, winraw = [], []
    by_case = {(n, l): files for n, l, files, _ in outcomes}
    for name, label, files, messages in outcomes:
        if files is None:
            faults.append(("CRASH", name, label, None, messages[0].decode()))
            continue
        for kind, what in name_faults(files):
            faults.append((kind, name, "serial " + label, None, what))
        twin = by_case.get((name, "plain " + label))
        if files and twin and sorted(twin) != sorted(files):
            faults.append(("TRACE", name, "serial " + label, None, "named %r, without them %r" % (files, twin)))
        for m in messages:
            try:
                text = m.decode("utf-8")
            except UnicodeDecodeError:
                faults.append(("MESSAGE", name, "serial " + label, None, "not UTF-8: %r" % m[:160]))
                break
            if format_character_in(text):
                winraw.append((name, label, text))
                break
    return faults, winraw


# ---- counts a refusal names, taken again ----

# "Code 93 takes at most 1455 characters of this data, not 2000." (and "... at 100 %", "... with its
# code-set changes", "... at error correction level H"); "FIM takes at most 1 character, not 2."
DATA_COUNT = re.compile(r"^Alert: (.+?) takes at most (\d+) (?:characters?|digits?) of this data\b.*, not (\d+)\.$")
PLAIN_COUNT = re.compile(r"^Alert: (?!The )(.+?) takes at most (\d+) (?:characters?|digits?), not (\d+)\.$")
SIZE_COUNT = re.compile(r"[Ll]ower the size to at most (\d+(?:\.\d+)?) %")
BYTES_COUNT = re.compile(r"^Alert: --data takes at most (\d+) bytes\b")
# Counts of another kind, told apart: a GS1 element's length, GS1 128's data characters.
OTHER_COUNT = re.compile(r"element .* takes at most \d+|holds at most \d+ data characters")


def escapes_of(name):
    """The escapes a type's data takes beside \\| and \\\\: "table" (Code 128 and the two-dimensional
    types), "dm" (Data Matrix's own too), "gs1dm" (GS1 DataMatrix's structured append too), or ""."""
    if name in ("GS1 DataMatrix",):
        return "gs1dm"
    if name in ("DataMatrix", "CIPDatamaxtrix"):
        return "gs1dm" if name == "CIPDatamaxtrix" else "dm"
    if name in ("QRCode", "Aztec", "Code One") or "128" in name or name in ("SSCC 14", "CIP13"):
        return "table"
    return ""


def characters(text, escapes):
    """The characters of typed data (a str) as the program counts them: a Unicode character each, an
    escape of the type one."""
    out, i = [], 0
    while i < len(text):
        n = 1
        if text[i] == "\\" and i + 1 < len(text):
            e = text[i + 1]
            digits = lambda k, m: text[k:k + m].isdigit() and len(text[k:k + m]) == m
            if e in "\\|":
                n = 2
            elif escapes:
                if e == "d" and digits(i + 2, 3):
                    n = 5
                elif e == "2" and i == 0 and escapes == "gs1dm" and len(text) >= 5:
                    n = 5
                elif e in "1234abcnrt":
                    n = 2
                elif escapes in ("dm", "gs1dm") and ("@" <= e <= "Z" or (e in "56" and i == 0)):
                    n = 2
                elif escapes in ("dm", "gs1dm") and e == "7" and digits(i + 2, 6):
                    n = 8
        out.append(text[i:i + n])
        i += n
    return out


def split_bar(text):
    """The data before the first bare '|' and the add-on after it (None without one)."""
    i = 0
    while i < len(text):
        if text[i] == "\\" and i + 1 < len(text) and text[i + 1] in "\\|":
            i += 2
            continue
        if text[i] == "|":
            return text[:i], text[i + 1:]
        i += 1
    return text, None


def cut_data(name, data, n, typed):
    """data (bytes) cut to its first n characters, or None when the count typed (`typed`) is neither the
    data's before its '|' (the add-on kept) nor the whole text's (a DataBar composite part counts)."""
    text = data.decode("utf-8", errors="surrogateescape")
    escapes = escapes_of(name)
    main, addon = split_bar(text)
    main_chars = characters(main, escapes)
    if len(main_chars) == typed:
        head = "".join(main_chars[:n]) + ("" if addon is None else "|" + addon)
        return head.encode("utf-8", errors="surrogateescape")
    whole = characters(text, escapes)
    if len(whole) == typed:
        return "".join(whole[:n]).encode("utf-8", errors="surrogateescape")
    return None


def count_data():
    """(label, bytes) of data longer than symbols hold, beside the hostile data."""
    rows = [
        ("mixed*2040", "aA1" * 680),
        ("mixed*1200", "aA1!" * 300),
        ("e-acute*1000", "\u00e9" * 1000),
        ("\\|*300", "\\|" * 300),
        ("\\d065*400", "\\d065" * 400),
        ("digits*2045", ("1234567890" * 205)[:2045]),
        ("digits*2047", ("1234567890" * 205)[:2047]),
        ("(91)a*90 x20", "".join("(9%d)" % (k % 8 + 1) + "a" * 90 for k in range(20))),
        ("composite long A", "0501234567890|(21)" + "A" * 20 + "(91)" + "A" * 90 + "(92)" + "A" * 90),
        ("expanded long", "(01)09501101020917(10)" + "A" * 20 + "(21)" + "B" * 20 + "(22)" + "C" * 20),
    ]
    return [(label, text.encode("utf-8")) for label, text in rows]


def count_runs(data):
    """(label, data, extra arguments): every datum at the type's own size, the long ones at 20 % and
    300 % too."""
    runs = []
    for label, d in data:
        runs.append((label, d, []))
        if len(d) >= 200:
            for size in ("20", "300"):
                runs.append(("%s at %s %%" % (label, size), d, ["--size", size]))
    return runs


def count_claims(err):
    """(kind, the count, the count typed) of every count the alerts of a refusal name."""
    claims = []
    for line in err.decode("utf-8", "replace").splitlines():
        m = DATA_COUNT.match(line) or PLAIN_COUNT.match(line)
        if m:
            claims.append(("characters", int(m.group(2)), int(m.group(3))))
            continue
        m = SIZE_COUNT.search(line)
        if m:
            claims.append(("size", float(m.group(1)), None))
        m = BYTES_COUNT.match(line)
        if m:
            claims.append(("bytes", int(m.group(1)), None))
        if OTHER_COUNT.search(line):
            claims.append(("other", None, None))
    return claims


CHECK_DIGIT = re.compile(r"check digit of the .* is wrong: it should be (\d)\.")
NUMBER_RANGE = re.compile(r"takes a number from \d+ to \d+")


def retaken(run_make, name, data, datum_refused, datum=None):
    """How a datum cut to a count fares: "built" (built and written, its check digit put right where the
    type names the right one, the type's own number with zeros in front to that many characters where
    the type takes a number, its add-on left out where the type refuses it), "design" (refused where the
    type's own datum at these options is refused too: the design's refusal, not the count's), else the
    first line of its refusal."""
    def once(d):
        r = run_make(d)
        if r is None:
            return "timeout", ""
        first = r[2].decode("utf-8", "replace").split("\n")[0]
        return ("built" if r[0] == 0 and r[3] else "refused"), first
    def own_number(main):
        own = datum if datum and datum.isdigit() and len(datum) <= len(main) else "1"
        return own.rjust(len(main), "0")
    outcome, first = once(data)
    told = first
    main, addon = split_bar(data.decode("utf-8", errors="surrogateescape"))
    for _ in range(3):  # each refusal that is not the count's, put right in turn
        if outcome == "built":
            return "built"
        m = CHECK_DIGIT.search(first)
        if addon is not None and ("'|'" in first or "add-on" in first or "option" in first):
            addon = None
        elif m and main and main[-1] != m.group(1):
            main = main[:-1] + m.group(1)
        elif NUMBER_RANGE.search(first) and main.isdigit() and main != own_number(main):
            main = own_number(main)
        elif addon is not None:
            addon = None
        else:
            break
        text = main + ("" if addon is None else "|" + addon)
        outcome, first = once(text.encode("utf-8", errors="surrogateescape"))
    if outcome == "built":
        return "built"
    if datum_refused():
        return "design"
    return told or outcome


def run_counts(ludmark, name, label, data, extra, datum, timeout):
    """One datum refused for its length, and every count its refusal names taken again: (faults, the
    claims as (kind, outcome)): "taken" (built and one more refused where told), "design" (the design
    refuses every datum at these options), "not cut" (the count typed is not the data's) or "other"."""
    def make_with(d, more=()):
        args = ["--type", name, "--data", d] + list(extra) + list(more) + ["--save", "eps", "--folder", "out"]
        return make(ludmark, args, timeout)
    first = make_with(data)
    if first is None:
        return [("TIMEOUT", name, label, None, "")], []
    status, _, err, _ = first
    if status != 1:
        return [], []
    design = {}

    def datum_refused(more=()):
        key = tuple(more)
        if key not in design:
            r = make_with(datum, more) if datum is not None else None
            design[key] = r is not None and r[0] != 0
        return design[key]
    faults, seen = [], []
    for kind, n, typed in count_claims(err):
        if kind == "other":
            seen.append((kind, "other"))
            continue
        if kind == "bytes":  # past the option's refusal, and one more byte meets it
            text = data[:n]
            while text and (text[-1] & 0xC0) == 0x80:
                text = text[:-1]
            if text and text[-1] >= 0xC0:
                text = text[:-1]
            past, hit = make_with(text), make_with(data[:n + 1])
            seen.append((kind, "taken"))
            if past is not None and BYTES_COUNT.match(past[2].decode("utf-8", "replace")):
                faults.append(("COUNT", name, label, past[0], "%d bytes still meet the refusal of --data" % n))
            if hit is not None and len(data) > n and not BYTES_COUNT.match(hit[2].decode("utf-8", "replace")):
                faults.append(("MOST", name, label, hit[0], "%d bytes pass the refusal of --data" % (n + 1)))
            continue
        if kind == "characters":
            at_n, one_more = cut_data(name, data, n, typed), cut_data(name, data, n + 1, typed)
            if at_n is None:
                seen.append((kind, "not cut"))
                continue
            outcome = retaken(make_with, name, at_n, datum_refused, datum)
            # (A bare '|' last starts an empty add-on, which is no data: it is the count's character.)
            ends_bare = split_bar(one_more.decode("utf-8", errors="surrogateescape"))[1] == ""
            more = make_with(one_more) if n + 1 <= typed and not ends_bare else None
        else:  # a size: the data at that size, and at one more
            plain = [a for i, a in enumerate(extra) if a != "--size" and (i == 0 or extra[i - 1] != "--size")]
            at_size = lambda sz: lambda d, more=(): make(ludmark, ["--type", name, "--data", d] + plain +
                                                         ["--size", sz] + list(more) +
                                                         ["--save", "eps", "--folder", "out"], timeout)
            outcome = retaken(at_size("%g" % n), name, data, lambda: datum_refused(["--size", "%g" % n]),
                              datum)
            more = at_size("%g" % (n + 1))(data)
        what = "%s %s" % (kind, ("%g" % n) if kind == "size" else n)
        seen.append((kind, "taken" if outcome in ("built", "design") else "refused"))
        if outcome == "design":
            seen[-1] = (kind, "design")
        elif outcome != "built":
            faults.append(("COUNT", name, label, 1, "%s named, taken: %s" % (what, outcome[:200])))
        if more is not None and more[0] == 0:
            faults.append(("MOST", name, label, 0, "%s named, one more is built" % what))
    return faults, seen


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--ludmark", default=os.path.join(ROOT, "build", "ludmark"))
    ap.add_argument("--serial-test", default=os.path.join(ROOT, "build", "tests", "test_production"))
    ap.add_argument("--modes", default="single,import,named,options,serial,counts")
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--timeout", type=float, default=30)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--verbose", action="store_true", help="print every run, not only the faults")
    ap.add_argument("names", nargs="*")
    a = ap.parse_args()
    modes = set(a.modes.split(","))
    names = a.names or readme_names()
    data = hostile_data()
    faults = []
    by_kind = collections.Counter()
    by_type = collections.Counter()
    runs = collections.Counter()

    stops = collections.Counter()
    claims = collections.Counter()

    def tell(found):
        for kind, name, label, status, what in found:
            if kind == "STOP":
                stops[what] += 1
                continue
            faults.append((kind, name, label))
            by_kind[kind] += 1
            by_type[name] += 1
            print("%-8s %s  %s  status %s  %s" % (kind, name, label, status, what), flush=True)

    with concurrent.futures.ThreadPoolExecutor(max_workers=a.jobs) as pool:
        futures = {}
        if "named" in modes or "options" in modes or "counts" in modes:
            datums = dict(zip(names, pool.map(lambda n: taken_datum(a.ludmark, n, a.seed, a.timeout), names)))
        if "single" in modes:
            for n in names:
                for l, d in data:
                    futures[pool.submit(run_single, a.ludmark, n, l, d, a.timeout)] = ("single", n, l)
        body = b"\n".join(csv_field(d) for _, d in data) + b"\n"
        for n in names:
            if "import" in modes:
                futures[pool.submit(run_import, a.ludmark, n, "import of every datum", body, 0,
                                    a.timeout * 20)] = ("import", n, "records")
            if "named" in modes and datums.get(n) is not None:
                named = b"\n".join(csv_field(datums[n].encode()) + b"," + csv_field(d) for _, d in data) + b"\n"
                futures[pool.submit(run_import, a.ludmark, n, "names of every datum", named, 2,
                                    a.timeout * 20)] = ("named", n, "name fields")
            if "options" in modes and datums.get(n) is not None:
                for l, args in option_cases(datums[n]):
                    futures[pool.submit(run_options, a.ludmark, n, l, args, a.timeout)] = ("options", n, l)
        if "counts" in modes:
            for n in names:
                for l, d, extra in count_runs(data + count_data()):
                    futures[pool.submit(run_counts, a.ludmark, n, l, d, extra, datums.get(n),
                                        a.timeout)] = ("counts", n, l)
        for f in concurrent.futures.as_completed(futures):
            found = f.result()
            mode, n, l = futures[f]
            if mode == "counts":
                found, seen = found
                for kind, outcome in seen:
                    claims[(kind, outcome)] += 1
            runs[mode] += 1
            if a.verbose and not found:
                print("ok       %s  %s  %s" % (mode, n, l), flush=True)
            tell(found)
    if "named" in modes or "options" in modes:
        for n in names:
            if datums.get(n) is None:
                print("SKIP     %s  no datum of its class is made: no named or option runs" % n, flush=True)
    winraw = []
    if "serial" in modes:
        cases = serial_cases(names, data)
        outcomes = run_serial(a.serial_test, cases, a.jobs)
        runs["serial"] += len(outcomes)
        found, winraw = serial_faults(outcomes)
        tell(found)
        for name, label, text in winraw if a.verbose else winraw[:20]:
            print("WINRAW   %s  serial %s  %r" % (name, label, text[:160]), flush=True)
    print("%d runs (%s; an import or named run holds %d records) over %d names and %d data, %d faults%s" %
          (sum(runs.values()), ", ".join("%s %d" % kv for kv in sorted(runs.items())), len(data), len(names),
           len(data),
           len(faults), "" if not faults else ": " + ", ".join("%s %d" % kv for kv in sorted(by_kind.items()))))
    if "serial" in modes:
        print("serial-run messages holding a format character as it stands (shown in a window): %d" % len(winraw))
    if "counts" in modes:
        print("counts named by refusals of data too long: %s" % (", ".join(
            "%s %s %d" % (kind, outcome, c) for (kind, outcome), c in sorted(claims.items())) or "none"))
    print("runs with an alert that ends without a full stop (noted, no fault): %d, in %d wordings" %
          (sum(stops.values()), len(stops)))
    for what, count in stops.most_common(12 if not a.verbose else None):
        print("  %5d  %s" % (count, what[:150]))
    for name, count in by_type.most_common():
        print("  %4d  %s" % (count, name))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
