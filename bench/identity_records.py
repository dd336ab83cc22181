#!/usr/bin/env python3
"""identity_records.py < MANIFEST: writes records of data for code types, from the data classes of
tools/sweep_types.py (the makers of a type's class in turn, so that a type whose first form it refuses
still gets data it takes).  Each manifest line is NAME<TAB>COUNT<TAB>SEED<TAB>PATH: COUNT records, one a
line, into PATH.  The same seed gives the same records."""
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "tools"))
import sweep_types  # noqa: E402

for line in sys.stdin:
    name, count, seed, path = line.rstrip("\n").split("\t")
    makers = sweep_types.data_class(name)[0]
    r = random.Random(int(seed))
    with open(path, "w", encoding="utf-8") as out:
        for i in range(int(count)):
            data = makers[i % len(makers)](r)
            # A record is one line of a tab-separated file.
            out.write(data.replace("\t", " ").replace("\r", " ").replace("\n", " ") + "\n")
