#!/usr/bin/env bash
# Peak memory (maximum resident set size, from /usr/bin/time -v) of one
# `subconv -j 1` run on a generated film of about MEGABYTES MB (default 50),
# as a multiple of the input's size. Four runs: the SAMI film to SubRip, that
# SubRip back to SAMI, and each re-timed in place. Target: at most 4x.
# Exits 1 when a run is above the target.
#
#   bench/peak-memory.sh [MEGABYTES]   BUILD=dir picks the build
set -euo pipefail
export LC_ALL=C
root=$(cd "$(dirname "$0")/.." && pwd)
megabytes=${1:-50}
build=$root/${BUILD:-build}
"$root/scripts/build" "${BUILD:-build}" >/dev/null
[ -x /usr/bin/time ] || { echo "peak-memory.sh: needs /usr/bin/time (Debian package time)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A generated film is about 110 bytes per cue.
"$build/bench/subconv-genfilm" --cues $((megabytes * 1000000 / 110)) "$work" >/dev/null
film=$work/film-000.smi

missed=0
printf '%-28s %12s %12s %7s\n' run "input (B)" "peak RSS (B)" ratio
measure() {  # label input subconv-arguments...
  local label=$1 input=$2 size peak
  shift 2
  size=$(stat -c %s "$input")
  peak=$(/usr/bin/time -v "$build/cli/subconv" -j 1 "$@" 2>&1 >/dev/null |
    awk '/Maximum resident set size/ { print $NF * 1024 }')
  awk -v l="$label" -v s="$size" -v p="$peak" 'BEGIN { printf "%-28s %12d %12d %7.2f\n", l, s, p, p / s }'
  if awk -v s="$size" -v p="$peak" 'BEGIN { exit !(p > 4 * s) }'; then missed=1; fi
}
measure "SAMI (cp949) to SubRip" "$film" "$film"
cp "$work/film-000.srt" "$work/copy.srt"
measure "SubRip to SAMI" "$work/copy.srt" --to smi "$work/copy.srt"
measure "SAMI re-timed in place" "$film" --to smi --offset 1 "$film"
measure "SubRip re-timed in place" "$work/film-000.srt" --offset 1 "$work/film-000.srt"
exit $missed
