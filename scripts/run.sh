#!/usr/bin/env bash
# Sets up the machine, builds, and makes an EAN-13 with the built-in defaults:
# --reset leaves the design the windows saved on quitting unread, so the code is
# the same whatever was last set there.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build-run -DLUDMARK_TESTS=OFF
mkdir -p out
./build-run/ludmark make --reset --type "EAN 13" --data 501234567890 --save pdf --folder out
