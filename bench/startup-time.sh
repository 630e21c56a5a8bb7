#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up: the CPU time (perf task-clock) of `subconv --version` and of
# converting one tiny file, each the median of RUNS runs, next to `cat` of
# the same tiny file as the floor of starting a process.
# Target: at most 2 ms each. Exits 1 when either misses it.
#
#   bench/startup-time.sh [RUNS]         default 200; BUILD=dir picks the build
source "$(dirname "$0")/measure.sh"
runs=${1:-200}
work=$(mktemp -d "${TMPDIR:-/tmp}/subconv-startup.XXXXXX")
trap 'rm -rf "$work"' EXIT
printf '1\n00:00:01,000 --> 00:00:02,500\nHello\n' >"$work/tiny.srt"

median_cpu_ms() {
  local cpu=()
  for ((run = 0; run < runs; run++)); do
    rm -f "$work/tiny.smi"
    cpu+=("$(cpu_ms "$@")")
  done
  median "${cpu[@]}"
}
missed=0
floor=$(median_cpu_ms cat "$work/tiny.srt")
printf '%-16s %8s %s\n' command cpu "ratio to cat"
printf '%-16s %6.2fms\n' "cat tiny file" "$floor"
for case in "version|--version" "tiny file|--to smi $work/tiny.srt"; do
  read -r -a arguments <<<"${case#*|}"
  cpu=$(median_cpu_ms "$subconv" "${arguments[@]}")
  printf '%-16s %6.2fms %s\n' "${case%%|*}" "$cpu" "$(ratio "$cpu" "$floor")"
  if awk -v c="$cpu" 'BEGIN { exit !(c > 2) }'; then missed=1; fi
done
echo "target: at most 2 ms each"
exit "$missed"
