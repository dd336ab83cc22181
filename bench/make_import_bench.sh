#!/usr/bin/env bash
# Import-run throughput of `ludmark make`: N EAN-13 records into EPS files and
# into PDF files, with files per second and peak memory (/usr/bin/time -v).
# When the zint command is installed, zint --batch writes the same N EAN-13
# EPS files for comparison.
#
#   bench/make_import_bench.sh [BUILD_DIR] [N]
set -euo pipefail
build=${1:-build}
n=${2:-10000}
ludmark=$(realpath "$build/ludmark")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/xdg"
mkdir -p "$XDG_DATA_HOME"

# 12 data digits a line, CR LF line ends; field 2 names each file.
for ((i = 0; i < n; i++)); do printf '501234%06d,code%06d\r\n' "$i" "$i"; done > "$work/list.csv"
# The same data one record a line for zint.
cut -d, -f1 "$work/list.csv" | tr -d '\r' > "$work/list.txt"

measure() {  # label, output folder, command...
    local label=$1 out=$2
    shift 2
    mkdir -p "$out"
    /usr/bin/time -v "$@" >/dev/null 2>"$work/time.txt" || { tail -5 "$work/time.txt"; exit 1; }
    local files secs kb
    files=$(find "$out" -type f | wc -l)
    secs=$(awk -F': ' '/Elapsed \(wall clock\)/ {n = split($2, t, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + t[i]; print s}' "$work/time.txt")
    kb=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time.txt")
    awk -v l="$label" -v f="$files" -v s="$secs" -v k="$kb" \
        'BEGIN {printf "%-28s %6d files  %7.2f s  %8.1f files/s  peak %6.1f MB\n", l, f, s, (s > 0 ? f / s : 0), k / 1024}'
    echo "$files $secs" > "$work/last.txt"
}

cd "$work"
measure "ludmark make --import eps" "$work/eps" \
    "$ludmark" make --type "EAN 13" --import "commas,$work/list.csv,12,0,1,2,$n" --template "<<1>>" \
    --save eps --folder "$work/eps"
read -r eps_files eps_secs < "$work/last.txt"
measure "ludmark make --import pdf" "$work/pdf" \
    "$ludmark" make --type "EAN 13" --import "commas,$work/list.csv,12,0,1,2,$n" --template "<<1>>" \
    --save pdf --folder "$work/pdf"

if command -v zint >/dev/null; then
    measure "zint --batch eps" "$work/zint" \
        zint --barcode=EANX --batch --input="$work/list.txt" --filetype=eps --output="$work/zint/~~~~~~.eps"
    read -r zint_files zint_secs < "$work/last.txt"
    awk -v a="$eps_files" -v b="$eps_secs" -v c="$zint_files" -v d="$zint_secs" \
        'BEGIN {printf "ludmark EPS / zint EPS files per second: %.2f\n", (a / b) / (c / d)}'
else
    echo "zint is not installed: no comparison"
fi
