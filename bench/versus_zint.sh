#!/usr/bin/env bash
# versus_zint.sh [BUILD_DIR] [ROUNDS]: wall-clock time of `ludmark make`
# against the zint command on the same workloads, run in alternation (the
# order flips every round, so a machine that gets busier or quieter weighs
# on both alike), with the median of each and the ratio ours / zint.
#
#   batch N EAN-13 EPS   ludmark --import (N records)  vs  zint --batch EPS
#   batch N EAN-13 PDF   ludmark --import, PDF         vs  zint --batch SVG
#   one EAN-13 EPS       one code per process          vs  zint -d ... EPS
#   one QR Code EPS, one Data Matrix EPS                likewise
#
# A "one code" sample is SINGLES processes in a row, reported per process.
# zint is the measuring stick only (scripts/setup.sh installs it for this);
# the product never runs it.
# Environment: SIZES (batch record counts, default "2000 10000"), SINGLES
# (default 20), ONLY (a word the workload names must contain, e.g. "one"),
# BESIDE (the build folder of another ludmark, e.g. the commit before a
# change: it runs each workload too, in the same alternation, and its column
# and ratio to zint are printed beside ours).
set -euo pipefail
build=${1:-build}
rounds=${2:-7}
sizes=${SIZES:-2000 10000}
singles=${SINGLES:-20}
only=${ONLY:-}

ludmark=$(realpath "$build/ludmark")
beside=${BESIDE:+$(realpath "$BESIDE/ludmark")}
command -v zint >/dev/null || { echo "versus_zint: the zint command is not installed" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/xdg"
mkdir -p "$XDG_DATA_HOME"
cd "$work"

max=0
for n in $sizes; do [ "$n" -gt "$max" ] && max=$n; done
# 12 data digits a line, CR LF line ends; field 2 names each file.  zint reads
# the same data one record a line.
for ((i = 0; i < max; i++)); do printf '501234%06d,code%06d\r\n' "$i" "$i"; done >all.csv
for n in $sizes; do
  head -n "$n" all.csv >"list$n.csv"
  cut -d, -f1 "list$n.csv" | tr -d '\r' >"list$n.txt"
done

# --- the workloads: NAME|OURS|ZINT (commands run with `eval` in an empty folder "out")
workloads=()
for n in $sizes; do
  workloads+=("batch $n EAN-13 EPS|\"$ludmark\" make --type 'EAN 13' --import 'commas,$work/list$n.csv,12,0,1,2,$n' --template '<<1>>' --save eps --folder out|zint --barcode=EANX --batch --input=$work/list$n.txt --filetype=eps --output='out/~~~~~~.eps'")
  workloads+=("batch $n EAN-13 PDF (zint SVG)|\"$ludmark\" make --type 'EAN 13' --import 'commas,$work/list$n.csv,12,0,1,2,$n' --template '<<1>>' --save pdf --folder out|zint --barcode=EANX --batch --input=$work/list$n.txt --filetype=svg --output='out/~~~~~~.svg'")
done
repeat="for ((k = 0; k < $singles; k++)); do"
workloads+=("one EAN-13 EPS per process|$repeat \"$ludmark\" make --type 'EAN 13' --data 501234567890 --save eps --folder out; done|$repeat zint --barcode=EANX -d 501234567890 --filetype=eps -o out/a.eps; done")
workloads+=("one QR Code EPS per process|$repeat \"$ludmark\" make --type QRCode --data 'https://example.com/item/12345' --save eps --folder out; done|$repeat zint --barcode=QRCODE -d 'https://example.com/item/12345' --filetype=eps -o out/a.eps; done")
workloads+=("one Data Matrix EPS per process|$repeat \"$ludmark\" make --type DataMatrix --data 'ABC1234567890XYZ' --save eps --folder out; done|$repeat zint --barcode=DATAMATRIX -d 'ABC1234567890XYZ' --filetype=eps -o out/a.eps; done")

# Milliseconds the command takes, run in a fresh empty folder "out".
timed() {  # timed COMMAND
  rm -rf out && mkdir out
  local t0=$EPOCHREALTIME
  eval "$1" >/dev/null 2>"$work/err" || { echo "versus_zint: failed: $1" >&2; cat "$work/err" >&2; exit 1; }
  local t1=$EPOCHREALTIME
  awk -v a="$t0" -v b="$t1" 'BEGIN {printf "%.3f\n", (b - a) * 1000}'
}

median() {  # median FILE
  sort -n "$1" | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}

for ((r = 0; r < rounds; r++)); do
  for i in "${!workloads[@]}"; do
    IFS='|' read -r name ours theirs <<<"${workloads[$i]}"
    [ -n "$only" ] && [[ $name != *"$only"* ]] && continue
    # The same command with the other program, where one is given.
    other=${beside:+${ours//"$ludmark"/"$beside"}}
    if ((r % 2 == 0)); then
      timed "$ours" >>"ours$i"
      timed "$theirs" >>"zint$i"
      [ -n "$other" ] && timed "$other" >>"beside$i"
    else
      [ -n "$other" ] && timed "$other" >>"beside$i"
      timed "$theirs" >>"zint$i"
      timed "$ours" >>"ours$i"
    fi
  done
done

if [ -n "$beside" ]; then
  printf '%-34s %12s %12s %7s %12s %7s\n' "median of $rounds rounds" "ludmark ms" "zint ms" "ratio" \
    "beside ms" "ratio"
else
  printf '%-34s %12s %12s %7s\n' "median of $rounds rounds" "ludmark ms" "zint ms" "ratio"
fi
for i in "${!workloads[@]}"; do
  IFS='|' read -r name _ _ <<<"${workloads[$i]}"
  [ -f "ours$i" ] || continue
  a=$(median "ours$i")
  b=$(median "zint$i")
  c=0
  [ -f "beside$i" ] && c=$(median "beside$i")
  per=1
  [[ $name == one* ]] && per=$singles
  awk -v n="$name" -v a="$a" -v b="$b" -v c="$c" -v p="$per" -v two="${beside:+1}" \
    'BEGIN {printf "%-34s %12.2f %12.2f %7.2f", n, a / p, b / p, (b > 0 ? a / b : 0)
            if (two) printf " %12.2f %7.2f", c / p, (b > 0 ? c / b : 0)
            printf "\n"}'
done
