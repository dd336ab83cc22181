#!/usr/bin/env python3
"""identity_records.py NAME COUNT SEED: COUNT records of data for the code-type NAME, one a line, from
the data classes of tools/sweep_types.py (the makers of its class in turn, so that a type whose first
form it refuses still gets data it takes).  The same seed gives the same records."""
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "tools"))
import sweep_types  # noqa: E402

name, count, seed = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
makers = sweep_types.data_class(name)[0]
r = random.Random(seed)
for i in range(count):
    data = makers[i % len(makers)](r)
    # A record is one line of a tab-separated file.
    print(data.replace("\t", " ").replace("\r", " ").replace("\n", " "))
