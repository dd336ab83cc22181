#!/usr/bin/env bash
# fuzz.sh [SECONDS] [HARNESS...]: builds the libFuzzer harnesses of tests/fuzz
# (clang, AddressSanitizer + UndefinedBehaviorSanitizer) in build-fuzz and
# runs each for SECONDS (default 60), every harness when none is named.
#
# Each harness starts from its seeds (tests/fuzz/corpus/<harness>, read only)
# and grows its own corpus in build-fuzz/corpus/<harness>, kept between runs.
# LUDMARK_FUZZ_PARALLEL harnesses run at a time (default 2), one core each,
# at low priority.  A crash, leak, hang (LUDMARK_FUZZ_TIMEOUT seconds for one
# input, default 60) or sanitizer report fails the run: the input is kept in
# build-fuzz/artifacts/<harness>/ and the log in build-fuzz/logs/<harness>.log.
# LUDMARK_FUZZ_FLAGS adds libFuzzer flags (e.g. "-runs=1000000" to stop
# after that many inputs, if that comes first).
# Replay one input: build-fuzz/tests/fuzz/fuzz_<harness> FILE
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${1:-60}
[ $# -gt 0 ] && shift
dir=$root/${LUDMARK_FUZZ_DIR:-build-fuzz}
parallel=${LUDMARK_FUZZ_PARALLEL:-2}
timeout=${LUDMARK_FUZZ_TIMEOUT:-60}
jobs=$(nproc 2>/dev/null || echo 2)

CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLUDMARK_FUZZ=ON -DLUDMARK_TESTS=OFF >/dev/null
nice -n 10 cmake --build "$dir" -j "$jobs" --target fuzzers

harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
  for f in tests/fuzz/fuzz_*.cpp; do
    name=$(basename "$f" .cpp)
    [ "$name" = fuzz_support ] || harnesses+=("${name#fuzz_}")
  done
fi

# Each harness process keeps its private folders in here: in memory where it
# can, as every input writes and removes files.
mkdir -p "$dir/logs"
shm=/dev/shm
[ -d "$shm" ] && [ -w "$shm" ] || shm=$dir
TMPDIR=$(mktemp -d "$shm/ludmark-fuzz.XXXXXX")
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:symbolize=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp
if ! command -v llvm-symbolizer >/dev/null && [ -x /usr/lib/llvm-14/bin/llvm-symbolizer ]; then
  export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer
fi

run_one() {
  local name=$1
  local program=$dir/tests/fuzz/fuzz_$name
  [ -x "$program" ] || { echo "fuzz: no harness $name" >&2; return 1; }
  mkdir -p "$dir/corpus/$name" "$dir/artifacts/$name"
  local extra=()
  read -r -a extra <<< "${LUDMARK_FUZZ_FLAGS:-}"
  [ -f "tests/fuzz/dict/$name.dict" ] && extra+=("-dict=$root/tests/fuzz/dict/$name.dict")
  nice -n 10 "$program" "$dir/corpus/$name" "$root/tests/fuzz/corpus/$name" "${extra[@]}" \
    -max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$dir/artifacts/$name/" > "$dir/logs/$name.log" 2>&1
}

declare -A pids
for name in "${harnesses[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
  echo "fuzz: $name for ${seconds}s"
  run_one "$name" &
  pids[$name]=$!
done

failed=0
printf '%-14s %12s %8s %8s  %s\n' harness inputs cov ft result
for name in "${harnesses[@]}"; do
  status=0
  wait "${pids[$name]}" || status=$?
  log=$dir/logs/$name.log
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  last=$(grep -E '^#[0-9]+.*cov: ' "$log" | tail -n 1 || true)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<< "$last")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<< "$last")
  result=ok
  if [ "$status" -ne 0 ]; then
    result="FAILED (exit $status): see $log"
    failed=1
  fi
  printf '%-14s %12s %8s %8s  %s\n' "$name" "${runs:--}" "${cov:--}" "${ft:--}" "$result"
done
if [ "$failed" -ne 0 ]; then
  for name in "${harnesses[@]}"; do
    grep -E -m 3 'ERROR:|SUMMARY:|runtime error|\*\*\* ludmark fuzz' "$dir/logs/$name.log" | sed "s/^/$name: /" || true
  done
  exit 1
fi
