#!/usr/bin/env python3
"""Sweeps every code-type name the command line takes through import runs of a design the build may
refuse, and holds what the run tells against what single codes of the same data and design tell.

    tools/sweep_runs.py [--ludmark build/ludmark] [--seed N] [--values 5] [--jobs 4] [NAME ...]

For each name (README.md, "Code-type names and export words", or those given) it draws data of the
type's class (the makers of sweep_types.py) and keeps up to --values data that make a code alone
(`ludmark make --reset --type NAME --data D`).  Then, for each design below, every datum is made alone
with the design, and all of them in one import run (tabs layout, one datum a line, template <<1>>):

    height 3       --height 3                  (the text leaves the bars no height)
    bwr 999        --size 50 --bwr 999         (a reduction wider than the narrowest bar)
    bwr -999       --size 50 --bwr -999        (a gain wider than the narrowest space)
    box FSize 14   --options box,FSize=14      (a text size the page cannot hold)
    FSize 40       --options FSize=40

    height 6       --height 6                  (an add-on's bars under its digits)
    box            --options box               (postal bands into their text line)

Each design is tried three times: as above, just past the limit the first datum's refusal names
("edge": a reduction one micrometre wider than its narrowest element allows, a height a hundredth
under the least the first refused datum is made at, found by halving, a text size one point over
the largest), and just where that refusal
becomes the design's ("past": a reduction a quarter wider than the narrowest element, a text size
whose line would not fit one em narrower), where every datum must then be refused.  Some names start
from data random draws seldom give: pharmacodes of all-wide bars, M&S numbers whose last digit adds
size letters, records with and without add-ons of both lengths, and the 19 digits the M&S BEL
forms take.

The run is held to what the same records make alone (an import run of one record each):

    - it makes every datum made alone, and no other (no code lost to a refusal it took for the
      design's), exit 0 when all are made, else 1;
    - each alert is a record's refusal by its line, as that record is refused alone; a refusal of the
      design, told once as it stands (as some datum alone tells it); or the closing count;
    - past a refusal of the design, no progress line unless the run still makes codes.

A line per type and design:

    STATUS  NAME  DESIGN  what the singles did  ->  what the run did  [note]

STATUS: BUILT (every datum made), ONCE (every datum refused alone with one alert, and the run told
that alert once and nothing else), RECORDS (the same alert, told by the run for each record: the
build called it the data's), DESIGN (some refusals told once as the design's, others or codes made
beside them), VARIES (the data decide: each record told by its line), FAIL (the run broke a rule
above) or SKIP (no datum of the class makes a code alone).  The summary counts each status by design;
exit status 1 on a FAIL.
"""
import argparse
import math
import concurrent.futures
import os
import random
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tools"))
from sweep_types import data_class, readme_names  # noqa: E402

DESIGNS = [
    ("height 3", ["--height", "3"]),
    ("height 6", ["--height", "6"]),  # an add-on's bars under its digits
    ("box", ["--options", "box"]),    # postal bands into their text line
    ("bwr 999", ["--size", "50", "--bwr", "999"]),
    ("bwr -999", ["--size", "50", "--bwr", "-999"]),
    ("box FSize 14", ["--options", "box,FSize=14"]),
    ("FSize 40", ["--options", "FSize=40"]),
]
PROGRESS = "Alert: Importing codes: "


def make(ludmark, cwd, args):
    """(exit status, paths printed, stderr lines) of one `ludmark make`."""
    env = dict(os.environ, XDG_DATA_HOME=os.path.join(cwd, "data"), LUDMARK_EXPORT_WRITERS="0")
    p = subprocess.run([ludmark, "make", "--reset"] + args, cwd=cwd, env=env, capture_output=True, timeout=300)
    out = p.stdout.decode("utf-8", "replace").splitlines()
    err = p.stderr.decode("utf-8", "replace").splitlines()
    return p.returncode, out, err


def fresh(folder):
    for f in os.listdir(folder):
        os.remove(os.path.join(folder, f))
    return folder


def takeable(datum):
    # One record of the tabs layout, read back as typed: no separator, quote, line end or escape.
    return (datum and datum.strip() == datum and not any(c in datum for c in "\t\"\r\n|\\")
            and all(32 <= ord(c) < 127 for c in datum))


# Data that random draws seldom give: pharmacodes whose bars are all wide (or all narrow), whose
# narrowest bar is not the one most of their data have; the M&S forms whose last digit (1 or 2)
# adds size letters to the line; records with add-ons of both lengths and none among the types
# whose records carry their own, whose page follows the add-on.
ADD_ONS = ["|12345", "", "|12"]
FIRST = {
    "Laetus": ["6", "7", "14"],
    "Laetus Standard": ["6", "7", "14"],
    "SICK": ["7", "6", "1"],
    "M&S Shoe": ["1234567890", "1234567891", "1234567892"],
    "M&S Shoe O": ["1234567890", "1234567891", "1234567892"],
    "M&S T&B": ["1234567890", "1234567891", "1234567892"],
    "M&S T&B O": ["1234567890", "1234567891", "1234567892"],
    "M&S BEL": ["1234567890123456789", "9876543210987654321", "5012345678901234567"],
    "M&S HGBSL": ["1234567890123456789", "9876543210987654321", "5012345678901234567"],
}
for _name, _main in (("EAN 13", "501234567890"), ("GS1 13", "400638133393"), ("UPC A", "03600029145"),
                     ("ISBN-13-10", "014300723"), ("ISSN -OCRB", "0317847")):
    FIRST[_name] = [_main + a for a in ADD_ONS]


def sweep_type(job):
    name, ludmark, seed, values = job
    lines = []
    first = FIRST.get(name, [])
    drawn = data_class(name)[0]
    r = random.Random("%s/%s" % (seed, name))
    with tempfile.TemporaryDirectory(prefix="ludmark-runs-") as tmp:
        out = os.path.join(tmp, "out")
        os.makedirs(out)

        def run(records, design):
            """An import run of the records with the design: (exit status, paths, alerts, progress)."""
            with open(os.path.join(tmp, "in.txt"), "w", encoding="utf-8") as f:
                f.write("".join(d + "\n" for d in records))
            return make(ludmark, tmp, ["--type", name, "--import", "tabs,in.txt,0,1,1,0,999", "--template",
                                       "<<1>>", "--save", "eps"] + design + ["--folder", fresh(out)])

        def alone(datum, design):
            """A run of the datum alone: (made, its alert without the record's line, or None)."""
            status, paths, err = run([datum], design)
            alerts = [e for e in err if not e.startswith(PROGRESS)]
            if status == 0 and len(paths) == 1 and not alerts:
                return True, None
            told = alerts[0] if alerts else "(no alert, exit %d)" % status
            return False, told.replace("Alert: in.txt line 1: ", "Alert: ", 1)

        data = []
        for attempt in range(4 * values + len(first)):
            datum = first[attempt] if attempt < len(first) else drawn[attempt % len(drawn)](r)
            given = attempt < len(first)  # a '|' of these is an add-on
            if (given or takeable(datum)) and datum not in data and alone(datum, [])[0]:
                data.append(datum)
            if len(data) == values:
                break
        if not data:
            return [("SKIP", name, "-", "no datum of the class makes a code", "", "")]

        def one_design(label, design):
            singles = [alone(d, design) for d in data]
            status, paths, err = run(data, design)
            lines.append(judge(name, label, data, singles, (status, paths), err))
            return singles

        def least_height(design):
            """The least height (hundredths of a mm) at which the first refused datum is made with
            the design, or None."""
            lo, hi = 1, 20000  # hundredths
            refused = next((d for d, (m, _) in zip(data, singles_of[0]) if not m), None)
            if refused is None or not alone(refused, replaced(design, "--height", "200"))[0]:
                return None
            while hi - lo > 1:
                mid = (lo + hi) // 2
                if alone(refused, replaced(design, "--height", "%.2f" % (mid / 100.0)))[0]:
                    hi = mid
                else:
                    lo = mid
            return hi

        for label, design in DESIGNS:
            singles = one_design(label, design)
            singles_of = [singles]
            # The same design at the limit the first refused datum shows: a datum that needs less
            # is made there, so a refusal the data decide shows.
            if "--height" in design or "box" in design:
                full = design if "--height" in design else design + ["--height", "26.26"]
                least = least_height(full)
                edge = replaced(full, "--height", "%.2f" % ((least - 1) / 100.0)) if least else None
            else:
                edge = at_the_limit(design, singles[0])
            if edge:
                one_design(label + " edge", edge)
            # Just where the first datum's refusal becomes the design's: every datum must then be
            # refused (a run that stops there loses none).
            past = past_the_data(design, singles[0])
            if past:
                one_design(label + " past", past)
    return lines


def past_the_data(design, single):
    """The design just far enough past the first datum's limit that its refusal is the design's:
    a reduction a quarter past the narrowest element, a line that would not fit one em narrower."""
    made, text = single
    if made:
        return None
    m = re.search(r"the narrowest (?:bar|space) is ([0-9.]+) micrometres", text)
    if m and "--bwr" in design:
        quarter = int(math.ceil(float(m.group(1)) * 1.25))
        if quarter > 999:
            return None
        sign = "-" if "closes the spaces" in text else ""
        return replaced(design, "--bwr", sign + str(quarter))
    m = re.search(r"at a text size of ([0-9]+) points its line takes ([0-9.]+) mm of the symbol's ([0-9.]+) mm", text)
    if m and "--options" in design:
        size, line, page = int(m.group(1)), float(m.group(2)), float(m.group(3))
        per_point = line / size - 25.4 / 72
        if per_point <= 0:
            return None
        fsize = int(page / per_point) + 1
        options = design[design.index("--options") + 1]
        return replaced(design, "--options", re.sub(r"FSize=[0-9]+", "FSize=%d" % fsize, options))
    return None


def at_the_limit(design, single):
    """The design just past the limit a refusal names (the first datum refused again), or None."""
    made, text = single
    if made:
        return None
    m = re.search(r"so the reduction can be at most ([0-9]+) micrometres", text)
    if m and "--bwr" in design:
        return replaced(design, "--bwr", str(int(m.group(1)) + 1))
    m = re.search(r"so the reduction can be no less than -([0-9]+) micrometres", text)
    if m and "--bwr" in design:
        return replaced(design, "--bwr", "-" + str(int(m.group(1)) + 1))
    m = re.search(r"so the text size can be at most ([0-9]+) points", text)
    if m and "--options" in design:
        options = design[design.index("--options") + 1]
        return replaced(design, "--options", re.sub(r"FSize=[0-9]+", "FSize=%d" % (int(m.group(1)) + 1), options))
    return None


def replaced(design, option, value):
    d = list(design)
    d[d.index(option) + 1] = value
    return d


def labelled(line, told):
    return told.replace("Alert: ", "Alert: in.txt line %d: " % line, 1)


def judge(name, label, data, singles, status, err):
    """The run's stderr (in order) against the data made or refused alone."""
    n = len(data)
    made = [m for m, _ in singles]
    told = [t for _, t in singles]
    alerts = [e for e in err if not e.startswith(PROGRESS)]
    progress = [e for e in err if e.startswith(PROGRESS)]
    paths = status[1]
    status = status[0]
    said = "%d made, %d refused" % (made.count(True), made.count(False))
    did = "exit %d, %d files, %d alerts, %d progress" % (status, len(paths), len(alerts), len(progress))
    if all(made):
        ok = status == 0 and len(paths) == n and not alerts
        return ("BUILT" if ok else "FAIL", name, label, said, did, "" if ok else (alerts or [""])[0][:160])
    problems = []
    # No code lost: the run makes every datum made alone, and only those.
    if len(paths) != made.count(True):
        problems.append("%d made alone, %d by the run" % (made.count(True), len(paths)))
    if status != 1:
        problems.append("exit %d" % status)
    # Each alert is a record's refusal by its line (as alone), a refusal of the design told once as it
    # stands (one that a datum gave alone), or the run's closing count.
    design = [a for a in alerts if not a.startswith("Alert: in.txt")]
    if len(set(design)) != len(design):
        problems.append("a refusal of the design told twice")
    for a in design:
        if a not in told:
            problems.append("told what no datum says alone: " + a[7:80])
    for k in range(n):
        if not made[k] and labelled(k + 1, told[k]) not in alerts and told[k] not in design and not design:
            problems.append("line %d not told (%s)" % (k + 1, told[k][7:80]))
            break
    for a in alerts:
        m = re.match(r"Alert: in\.txt line ([0-9]+): (.*)", a)
        if m and "Alert: " + m.group(2) != told[int(m.group(1)) - 1]:
            problems.append("line %s told otherwise than alone: %s" % (m.group(1), m.group(2)[:80]))
            break
    # Past the first refusal of the design, the gauge moves only for codes the run still makes.
    if design and not paths:
        after = err[err.index(design[0]):]
        if any(e.startswith(PROGRESS) for e in after):
            problems.append("progress after the refusal of the design")
    if problems:
        return ("FAIL", name, label, said, did, "; ".join(problems)[:220])
    if not any(made) and len(set(told)) == 1 and alerts == [told[0]] and not progress:
        return ("ONCE", name, label, said, did, told[0][7:90])
    if design:
        return ("DESIGN", name, label, said, did, "%d told as the design's: %s" % (len(design), design[0][7:80]))
    same = not any(made) and len(set(told)) == 1
    return ("RECORDS" if same else "VARIES", name, label, said, did, told[0][7:90] if same else "")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--ludmark", default=os.path.join(ROOT, "build", "ludmark"))
    ap.add_argument("--seed", default="1")
    ap.add_argument("--values", type=int, default=5)
    ap.add_argument("--jobs", type=int, default=min(4, os.cpu_count() or 2))
    ap.add_argument("names", nargs="*")
    a = ap.parse_args()
    names = a.names or readme_names()
    counts = {}
    bad = 0
    with concurrent.futures.ProcessPoolExecutor(a.jobs) as pool:
        jobs = [(n, os.path.abspath(a.ludmark), a.seed, a.values) for n in names]
        for lines in pool.map(sweep_type, jobs):
            for status, name, label, said, did, note in lines:
                counts.setdefault(label, {}).setdefault(status, 0)
                counts[label][status] += 1
                bad += status == "FAIL"
                print("%-7s  %-34s %-13s %-22s -> %-40s %s" % (status, name, label, said, did, note))
            sys.stdout.flush()
    for label, by in counts.items():
        print("%-13s %s" % (label, ", ".join("%s %d" % kv for kv in sorted(by.items()))))
    print("%d types, %d lines FAIL" % (len(names), bad))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
