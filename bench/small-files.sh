#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Small files: system calls per file and the thread count. COUNT (default
# 10,000) tiny UTF-8 SubRip files in one folder are converted to SAMI:
#   - once under `strace -f -c`, giving the system calls per file (target at
#     most 10; `cat` of one file, measured the same way, for comparison);
#   - with -j 1, 2, 4, 8 and 15 and with the default thread count, the median
#     wall time of RUNS runs each (every run writes new files), and the ratio
#     of the default's time to the best.
# Exits 1 when the calls per file exceed 10 or the default is more than 10 %
# slower than the best -j.
#
#   bench/small-files.sh [RUNS] [COUNT]   default 3 runs; BUILD=dir picks the build
source "$(dirname "$0")/measure.sh"
runs=${1:-3}
count=${2:-10000}
work=$(mktemp -d "${TMPDIR:-/tmp}/subconv-small-files.XXXXXX")
trap 'rm -rf "$work"' EXIT

for ((i = 0; i < count; i++)); do
  printf '1\n00:00:01,000 --> 00:00:02,500\nfile %d\n\n2\n00:00:03,000 --> 00:00:04,000\n두 번째\n' "$i" \
    >"$work/small-$i.srt"
done
clear_outputs() { find "$work" -name '*.smi' -delete; }

# System calls of one run, from strace's summary line.
calls_of() { strace -f -c -o "$work/strace.txt" "$@" >/dev/null 2>&1 || true; awk '/^100.00/ { print $4 }' "$work/strace.txt"; }
clear_outputs
cd "$work"
calls=$(calls_of "$subconv" -j 1 --to smi small-*.srt)
start_calls=$(calls_of "$subconv" --version)
cat_calls=$(calls_of cat small-0.srt)
cat_start=$(calls_of cat /dev/null)
per_file=$(awk -v c="$calls" -v s="$start_calls" -v n="$count" 'BEGIN { printf "%.1f", (c - s) / n }')
echo "system calls per file: $per_file (subconv -j 1, start-up's $start_calls left out); cat: $((cat_calls - cat_start))"

wall_of() {
  clear_outputs
  local start=$EPOCHREALTIME
  "$@" >/dev/null
  awk -v s="$start" -v e="$EPOCHREALTIME" 'BEGIN { printf "%.4f\n", e - s }'
}
declare -A samples
choices=(1 2 4 8 15 default)
for ((run = 1; run <= runs; run++)); do
  for jobs in "${choices[@]}"; do
    if [ "$jobs" = default ]; then
      samples[$jobs]+=" $(wall_of "$subconv" --to smi small-*.srt)"
    else
      samples[$jobs]+=" $(wall_of "$subconv" -j "$jobs" --to smi small-*.srt)"
    fi
  done
done
best=
for jobs in "${choices[@]}"; do
  # shellcheck disable=SC2086
  t=$(median ${samples[$jobs]})
  printf -- '-j %-8s %.3f s\n' "$jobs" "$t"
  [ "$jobs" = default ] && continue
  if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$t; fi
done
# shellcheck disable=SC2086
default=$(median ${samples[default]})
r=$(ratio "$default" "$best")
echo "default / best -j: $r ($count files; target at most 1.1)"
missed=0
awk -v p="$per_file" -v r="$r" 'BEGIN { exit !(p > 10 || r > 1.1) }' && missed=1
exit "$missed"
