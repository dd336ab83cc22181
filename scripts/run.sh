#!/usr/bin/env bash
# Sets up the machine, builds, and makes an EAN-13 with the built-in defaults.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build-run -DLUDMARK_TESTS=OFF
mkdir -p out
./build-run/ludmark make --type "EAN 13" --data 501234567890 --save pdf --folder out
