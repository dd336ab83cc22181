#!/usr/bin/env bash
# byte_identity.sh [BASE] [CODES]: proves that a change that must keep the
# exported bytes keeps them.  Builds `ludmark` from the working tree and from
# commit BASE (default: where this branch left main), exports CODES codes
# (default 2000) with each over a table of code types and export kinds (EPS,
# Illustrator EPS, PostScript, PDF, glyph text), and compares the files byte
# for byte.  The creation-date line is masked: the runs are seconds apart.
#
# Exit 0 when every file is the same, 1 when a file differs or is missing.
# Environment: JOBS (build jobs, default 3), KINDS (the export words, blank
# between them; default "eps eps5 ps pdf textfile"; "all" for every export
# word that writes a file), TYPES ("all": every code-type name README lists,
# each with data of its class from tools/sweep_types.py, in place of the
# table below; "@FILE": the names FILE lists, one a line, likewise), ARGS (sets of further `make` arguments, ';' between them,
# each set in shell words, e.g. "--options box --header 'Lot 42'"; every
# export runs once with each set; an empty set is none: default ""),
# PARALLEL (exports run at once,
# default 2), KEEP_REFERENCE=1 keeps the reference worktree in /tmp for the
# next run, WORK (default a temporary folder) holds the exports for a look
# afterwards when set.
#
#   TYPES=all KINDS=all ARGS=";--options box;--height 0.5;--options thinBox --header 'Lot 42'" \
#     bench/byte_identity.sh main 6000
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

base=${1:-$(git merge-base HEAD main)}
codes=${2:-2000}
jobs=${JOBS:-3}
base_sha=$(git rev-parse --verify "$base^{commit}")
# One reference per checkout: runs from other checkouts of the same base
# neither share nor remove it.
ref_dir=/tmp/ludmark-identity-${base_sha:0:12}-$(printf '%s' "$root" | md5sum | cut -c1-8)

# --- the two programs ---------------------------------------------------------

build() {  # build SOURCE_DIR BUILD_DIR
  cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUDMARK_TESTS=OFF \
    -DLUDMARK_WINDOWS=OFF >/dev/null
  nice -n 10 cmake --build "$2" -j "$jobs" --target ludmark >/dev/null
}

added_worktree=0
cleanup() {
  if [ "$added_worktree" = 1 ] && [ "${KEEP_REFERENCE:-0}" != 1 ]; then
    git -C "$root" worktree remove --force "$ref_dir" >/dev/null 2>&1 || true
  fi
  [ -n "${tmp:-}" ] && rm -rf "$tmp"
  return 0
}
trap cleanup EXIT

if [ ! -d "$ref_dir" ]; then
  git worktree add --detach "$ref_dir" "$base_sha" >/dev/null 2>&1
  added_worktree=1
elif [ "$(git -C "$ref_dir" rev-parse HEAD)" != "$base_sha" ]; then
  echo "byte_identity: $ref_dir holds another commit" >&2
  exit 2
fi
echo "byte_identity: building the reference ($base_sha)"
build "$ref_dir" "$ref_dir/build-identity"
echo "byte_identity: building the working tree"
build "$root" "$root/build-identity"
ref_bin=$ref_dir/build-identity/ludmark
new_bin=$root/build-identity/ludmark

# --- the codes ------------------------------------------------------------------

# TYPE|DATA FORM: d<N> N digits, 1d<N> a 1 then N digits, u<N> N upper-case
# letters and digits, t<N> N printable characters, ai<N> "(10)" and u<N>,
# upce a UPC-A number that UPC-E carries.
types=(
  "EAN 13|d12" "EAN 8|d7" "UPC A|d11" "UPC E|upce" "ISBN-13|978d9" "ITF 14|d13"
  "Code 128|t12" "GS1 128|ai8" "Code 39|u8" "Code 93|u10" "Codabar|d8" "MSI|d8"
  "Code 11|d8" "Telepen|t8" "Royal Mail|u8" "2 OF 5 A|d7" "Laetus|d4" "Databar 14|d13"
  "DataBar Limited|1d12" "DataBar Expanded|ai10" "DataBar 14 Stacked|d13" "DataMatrix|t24"
  "QRCode|t24" "Aztec|t16" "Code One|t12"
)
if [[ ${TYPES:-} == @* ]]; then
  types=()
  while IFS= read -r name; do [ -n "$name" ] && types+=("$name|class"); done <"${TYPES#@}"
elif [ "${TYPES:-}" = all ]; then
  types=()
  while IFS= read -r name; do types+=("$name|class"); done < <(python3 - "$root" <<'PY'
import sys
sys.path.insert(0, sys.argv[1] + "/tools")
import sweep_types
print("\n".join(sweep_types.readme_names()))
PY
)
fi
kind_words=${KINDS:-eps eps5 ps pdf textfile}
[ "$kind_words" = all ] && kind_words="eps eps1.1 eps3 eps5 eps88 epsPC eps1.1PC eps3PC eps5PC eps88PC ps pjl pdf textfile textfileascii pictfile"
read -r -a kinds <<<"$kind_words"
option_sets=()
IFS=';' read -r -a option_sets <<<"${ARGS:-};"
[ "${#option_sets[@]}" -eq 0 ] && option_sets=("")
runs=$((${#types[@]} * ${#kinds[@]} * ${#option_sets[@]}))
per_run=$(((codes + runs - 1) / runs))

tmp=$(mktemp -d)
work=${WORK:-$tmp/work}
mkdir -p "$work"

# One record a line for a form; the same seed gives the same records.
records() {  # records FORM COUNT SEED
  awk -v form="$1" -v n="$2" -v seed="$3" 'BEGIN {
    srand(seed)
    upper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
    text = upper "abcdefghijklmnopqrstuvwxyz .-/+%$"
    for (r = 0; r < n; r++) {
      f = form; out = ""
      if (f == "upce") {  # 0 M1..M5 0000 P5, P5 from 5 to 9: UPC-E rule 4
        out = "0"; for (i = 0; i < 4; i++) out = out int(rand() * 10)
        out = out (1 + int(rand() * 9)) "0000" (5 + int(rand() * 5))
        print out; continue
      }
      if (f ~ /^ai/) { out = "(10)"; f = "u" substr(f, 3) }
      while (match(f, /^[0-9]+/) && substr(f, RLENGTH + 1, 1) == "d") {
        out = out substr(f, 1, RLENGTH); f = substr(f, RLENGTH + 1)
      }
      if (match(f, /^[0-9]+/)) { out = out substr(f, 1, RLENGTH); f = substr(f, RLENGTH + 1) }
      kind = substr(f, 1, 1); len = substr(f, 2) + 0
      for (i = 0; i < len; i++) {
        if (kind == "d") out = out int(rand() * 10)
        else if (kind == "u") out = out substr(upper, 1 + int(rand() * length(upper)), 1)
        else out = out substr(text, 1 + int(rand() * length(text)), 1)
      }
      print out
    }
  }'
}

run() {  # run BINARY OUT_DIR TYPE KIND RECORDS_FILE COUNT ARGS
  mkdir -p "$2"
  local home extra=()
  home=$(mktemp -d "$tmp/xdg.XXXXXX")
  eval "extra=($7)"
  (cd "$2" && XDG_DATA_HOME=$home "$1" make --reset --type "$3" --save "$4" --folder . \
    --import "tabs,$5,0,0,1,0,$6" --template "<<1>>" "${extra[@]}" >/dev/null 2>&1) || true
  rm -rf "$home"
}

echo "byte_identity: exporting $((per_run * runs)) codes with each ($runs runs)"
seed=1
jobs_file=$tmp/jobs
: >"$jobs_file"
mkdir -p "$work/records"
for entry in "${types[@]}"; do
  type=${entry%%|*}
  form=${entry#*|}
  slug=$(printf '%s' "$type" | tr -c 'A-Za-z0-9' '_')
  for kind in "${kinds[@]}"; do
    for o in "${!option_sets[@]}"; do
      list=$work/records/$slug-$kind-$o.txt
      if [ "$form" = class ]; then
        printf '%s\t%s\t%s\t%s\n' "$type" "$per_run" "$seed" "$list" >>"$tmp/manifest"
      else
        records "$form" "$per_run" "$seed" >"$list"
      fi
      seed=$((seed + 1))
      printf '%s\0%s\0%s\0%s\0%s\0' "$type" "$kind" "$list" "$slug/$kind/$o" "${option_sets[$o]}" >>"$jobs_file"
    done
  done
done
[ -f "$tmp/manifest" ] && python3 "$root/bench/identity_records.py" <"$tmp/manifest"
export -f run
export tmp ref_bin new_bin work per_run
xargs -0 -n 5 -P "${PARALLEL:-2}" bash -c '
  run "$ref_bin" "$work/reference/$4" "$1" "$2" "$3" "$per_run" "$5"
  run "$new_bin" "$work/new/$4" "$1" "$2" "$3" "$per_run" "$5"' _ <"$jobs_file"

# The creation date is the one thing allowed to differ.
find "$work/reference" "$work/new" -type f -print0 |
  xargs -0 perl -0777 -pi -e 's/(%%CreationDate: )[^\r\n]*/${1}(masked)/g'

# --- the comparison -----------------------------------------------------------------

total=$(find "$work/reference" -type f | wc -l)
made=$(find "$work/new" -type f | wc -l)
differ=0
while IFS= read -r -d '' file; do
  rel=${file#"$work/reference/"}
  if [ ! -f "$work/new/$rel" ]; then
    echo "missing in the working tree's export: $rel"
    differ=$((differ + 1))
  elif ! cmp -s "$file" "$work/new/$rel"; then
    echo "differs: $rel"
    differ=$((differ + 1))
  fi
done < <(find "$work/reference" -type f -print0 | sort -z)
[ "$made" -gt "$total" ] && echo "byte_identity: the working tree wrote $((made - total)) file(s) more"

echo "byte_identity: $total files from $base_sha, $made from the working tree, $differ differ"
if [ "$differ" -ne 0 ] || [ "$made" -ne "$total" ]; then
  exit 1
fi
echo "byte_identity: every file is byte for byte the same"
