#!/usr/bin/env bash
# Sets up the machine, builds, and runs every test: once in a normal build with
# warnings as errors, once under AddressSanitizer + UndefinedBehaviorSanitizer;
# then each fuzz harness for a short time (scripts/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/check_layers.sh
bash scripts/check_format.sh
jobs=$(nproc 2>/dev/null || echo 2)
export QT_QPA_PLATFORM=offscreen

bash scripts/build.sh build -DLUDMARK_WERROR=ON
ctest --test-dir build --output-on-failure -j "$jobs"

# proofdesk starts under a real X server, shows its window and quits by itself;
# so does ludmark (started as `ludmark`, which runs ludmark-app), saving its
# settings as it quits.
home=$(mktemp -d)
env -u QT_QPA_PLATFORM XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
  timeout 120 xvfb-run -a build/proofdesk/proofdesk --quit-after-start
env -u QT_QPA_PLATFORM XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
  timeout 120 xvfb-run -a build/ludmark --quit-after-start
test -s "$home/data/com.Tidewell-Group.ludmark/ludmark6e.def"
# The main window's whole flow (type menu, typing, preview, export, serial and
# import runs) on the real X server too.
env QT_QPA_PLATFORM=xcb timeout 120 xvfb-run -a build/tests/windows/test_windows --gtest_filter='MainFlow.*'
# Again with a window manager, which maps each new window in its own time (the
# progress window must still reach the screen while a run works).
env QT_QPA_PLATFORM=xcb timeout 120 xvfb-run -a bash scripts/with_window_manager.sh \
  build/tests/windows/test_windows --gtest_filter='MainFlow.*'
rm -rf "$home"

# Tests and tools write into temporary folders only: nothing new stands in the
# checkout beside the build folders and out/ (where scripts/run.sh writes).
stray=$(git ls-files --others --directory 2>/dev/null | grep -vE '^(build[^/]*|\.cache|out)/$' || true)
if [ -n "$stray" ]; then
  echo "test: files written into the checkout:" >&2
  echo "$stray" >&2
  exit 1
fi

if [ "${LUDMARK_SKIP_SANITIZE:-0}" != 1 ]; then
  bash scripts/build.sh build-asan -DLUDMARK_WERROR=ON -DLUDMARK_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp":print_suppressions=0 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs" -LE slow
fi

# The fuzz harnesses, each for a short fixed time, where clang with libFuzzer is present.
if command -v clang++ >/dev/null 2>&1 &&
  echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' |
  clang++ -x c++ -fsanitize=fuzzer,address,undefined -o /dev/null - 2>/dev/null; then
  LUDMARK_FUZZ_PARALLEL=$jobs bash scripts/fuzz.sh "${LUDMARK_FUZZ_SECONDS:-5}"
else
  echo "test: no clang with libFuzzer; the fuzz harnesses were not run"
fi
