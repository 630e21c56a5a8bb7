#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs each adversarial kind of subconv-bench at 1 MB and 4 MB and prints the
# ratio of the median CPU times 4 MB / 1 MB (about 4 when conversion is
# linear; target at most 4.5), and beside it the ratio of instruction counts. CPU time, not wall time, because other work on
# a shared machine shifts wall times by more than the margin. A kind that does not finish within LIMIT seconds (default 300) counts
# as missed. Exits 1 when any kind misses.
#
#   bench/adversarial-ratios.sh [REPETITIONS]   default 5 (at least 2); BUILD=dir picks the build
set -euo pipefail
export LC_ALL=C
root=$(cd "$(dirname "$0")/.." && pwd)
repetitions=${1:-5}
[ "$repetitions" -ge 2 ] || repetitions=2  # medians need two
limit=${LIMIT:-300}
build=$root/${BUILD:-build}
"$root/scripts/build" "${BUILD:-build}" >/dev/null
bench=$build/bench/subconv-bench

kinds=$("$bench" --benchmark_list_tests=true --benchmark_filter='^Adversarial/' | cut -d/ -f2 | uniq)
missed=0
# Instruction counts (callgrind, one `subconv` run per file) do not depend on
# what else the host is doing; they show whether the work itself is linear.
instructions_of() {  # kind megabytes -> instructions of converting that file
  local dir=$work/$1-$2 input to
  mkdir -p "$dir"
  "$build/bench/subconv-genfilm" --adversarial "$1" --megabytes "$2" "$dir" >/dev/null
  input=$(find "$dir" -maxdepth 1 -type f \( -name '*.smi' -o -name '*.srt' \) | head -n 1)
  to=srt; [[ $input == *.srt ]] && to=smi
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$build/cli/subconv" -j 1 --to "$to" "$input" 2>&1 |
    awk '/Collected/ { print $NF }'
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
counting=0
command -v valgrind >/dev/null && counting=1

printf '%-16s %12s %12s %8s %12s\n' kind "1 MB (ms)" "4 MB (ms)" ratio "instr ratio"  # CPU ms, medians
for kind in $kinds; do
  if ! csv=$(timeout "$limit" "$bench" --benchmark_filter="^Adversarial/$kind/" \
    --benchmark_repetitions="$repetitions" --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true \
    --benchmark_format=csv 2>/dev/null); then
    printf '%-16s %12s %12s %8s   MISSED (no result within %s s)\n' "$kind" - - - "$limit"
    missed=1
    continue
  fi
  # Rows look like "Adversarial/kind/1MB_median",iterations,real_time,cpu_time,...
  median_of() { awk -F, -v n="\"Adversarial/$kind/$1_median\"" '$1 == n { print $4 }' <<<"$csv"; }
  one=$(median_of 1MB)
  four=$(median_of 4MB)
  if [ -z "$one" ] || [ -z "$four" ]; then
    printf '%-16s %12s %12s %8s   MISSED (no median; the conversion failed)\n' "$kind" - - -
    missed=1
    continue
  fi
  counted=-
  if [ "$counting" = 1 ]; then
    counted=$(awk -v a="$(instructions_of "$kind" 1)" -v b="$(instructions_of "$kind" 4)" 'BEGIN { printf "%.2f", b / a }')
  fi
  verdict=$(awk -v a="$one" -v b="$four" -v c="$counted" \
    'BEGIN { r = b / a; printf "%8.2f %12s   %s", r, c, (r <= 4.5 ? "ok" : "MISSED") }')
  [[ $verdict == *ok ]] || missed=1
  printf '%-16s %12.2f %12.2f %s\n' "$kind" "$one" "$four" "$verdict"
done
exit $missed
