#!/usr/bin/env bash
# instruction_budget.sh LUDMARK [--update]: counts the instructions of a fixed
# export run under valgrind's callgrind and holds them to the budget in
# bench/instruction_budget.txt.  An instruction count does not depend on how
# busy the machine is, so this is no timed test: the same binary and inputs
# give the same count.
#
# The runs: 200 EAN-13 codes through --import, as EPS and as PDF, written on
# the run's own thread (LUDMARK_EXPORT_WRITERS=0); only the make handler's
# work is counted (the program's start and end are left out).
#
# Exit 0 when every run stays within its budget plus 10 %, 1 when one exceeds
# it, or counts less than half of it (the counted function was renamed or is
# no longer reached, and the budget would guard nothing; the counts are
# printed), 2 when valgrind is missing or a run fails.
# --update writes the counts measured as the new budget: raising it is a
# reviewed change, its reason in the commit message.
set -euo pipefail
ludmark=$(realpath "$1")
update=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
budget_file=$here/instruction_budget.txt
# The function whose work is counted (LUDMARK_BUDGET_FUNCTION: another, to
# try the script itself).
counted=${LUDMARK_BUDGET_FUNCTION:-'ludmark::handleMakeEvent*'}
command -v valgrind >/dev/null || { echo "instruction_budget: valgrind is not installed" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME=$work/xdg LUDMARK_EXPORT_WRITERS=0 LC_ALL=C
mkdir -p "$XDG_DATA_HOME"
for ((i = 0; i < 200; i++)); do printf '501234%06d,code%06d\r\n' "$i" "$i"; done >"$work/list.csv"

count() {  # count SAVE: the instructions of the run
  rm -rf "$work/out" && mkdir "$work/out"
  (cd "$work" && valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" \
    --toggle-collect="$counted" \
    "$ludmark" make --reset --type 'EAN 13' --import "commas,$work/list.csv,12,0,1,2,200" \
    --template '<<1>>' --save "$1" --folder "$work/out" >/dev/null 2>"$work/err") ||
    { echo "instruction_budget: the $1 run failed" >&2; cat "$work/err" >&2; exit 2; }
  [ "$(find "$work/out" -type f | wc -l)" -eq 200 ] ||
    { echo "instruction_budget: the $1 run did not write 200 files" >&2; exit 2; }
  sed -n 's/^==[0-9]*== Collected : *\([0-9]*\)$/\1/p' "$work/err"
}

status=0
declare -A measured
for save in eps pdf; do
  measured[$save]=$(count "$save")
  [ -n "${measured[$save]}" ] || { echo "instruction_budget: no count for $save" >&2; exit 2; }
done

if [ "$update" = --update ]; then
  for save in eps pdf; do
    [ "${measured[$save]}" -gt 0 ] ||
      { echo "instruction_budget: the $save run counted nothing inside $counted; no budget written" >&2; exit 2; }
  done
  {
    echo "# Instructions of 200 EAN-13 exports through --import on the run's own thread"
    echo "# (bench/instruction_budget.sh); a run may exceed its budget by 10 %."
    for save in eps pdf; do echo "$save ${measured[$save]}"; done
  } >"$budget_file"
  echo "instruction_budget: budget written to $budget_file"
  exit 0
fi

for save in eps pdf; do
  budget=$(awk -v s="$save" '$1 == s {print $2}' "$budget_file")
  [ -n "$budget" ] || { echo "instruction_budget: no budget for $save in $budget_file" >&2; exit 2; }
  limit=$((budget + budget / 10))
  floor=$((budget / 2))
  printf 'instruction_budget: %-3s %12d instructions, budget %12d, limit %12d\n' \
    "$save" "${measured[$save]}" "$budget" "$limit"
  if [ "${measured[$save]}" -gt "$limit" ]; then
    echo "instruction_budget: the $save run takes more than its budget allows" >&2
    status=1
  elif [ "${measured[$save]}" -lt "$floor" ]; then
    echo "instruction_budget: the $save run counted ${measured[$save]} instructions, less than half its" \
      "budget: callgrind counts only inside $counted, which the run no longer reaches" \
      "(renamed or moved?); count the function the run goes through, then --update the budget" >&2
    status=1
  fi
done
exit $status
