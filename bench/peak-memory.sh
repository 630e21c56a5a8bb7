#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Peak memory against input size: the maximum resident set (/usr/bin/time
# -v's "Maximum resident set size") of one subconv call on
#   - one generated film of about MEGABYTES MB (default 100; -j 1): the cp949
#     SAMI film to UTF-8 SubRip, that SubRip back to SAMI, and each re-timed
#     in place;
#   - every adversarial kind at 16 MB (-j 1), retimed-syncs re-timed as SAMI;
#   - fifteen 10 MB films in one call at the default thread count.
# Prints the peak, the input and their ratio; the target is a peak of at most
# twice the input (the largest file in flight per thread) plus 30 MB. Exits 1
# when a case misses it.
#
#   bench/peak-memory.sh [MEGABYTES]     BUILD=dir picks the build; LIMIT=seconds a run
#                                        may take (default 300)
source "$(dirname "$0")/measure.sh"
megabytes=${1:-100}
work=$(mktemp -d "${TMPDIR:-/tmp}/subconv-peak-memory.XXXXXX")
trap 'rm -rf "$work"' EXIT

missed=0
printf '%-24s %10s %10s %7s %10s\n' case input peak ratio target
# report NAME INPUT_BYTES LIMIT_BYTES PEAK_KB
report() {
  if [ "$4" -lt 0 ]; then
    printf '%-24s %8.1fMB  no result within %s s\n' "$1" "$(ratio "$2" 1048576)" "${LIMIT:-300}"
    missed=1
    return
  fi
  local peak=$(($4 * 1024))
  printf '%-24s %8.1fMB %8.1fMB %7s %8.1fMB\n' "$1" "$(ratio "$2" 1048576)" "$(ratio "$peak" 1048576)" \
    "$(ratio "$peak" "$2")" "$(ratio "$3" 1048576)"
  [ "$peak" -le "$3" ] || missed=1
}
limit_for() { echo $((2 * $1 + 30 * 1048576)); }

# run NAME INPUT subconv-arguments...
run() {
  local name=$1 input=$2 bytes
  shift 2
  bytes=$(stat -c %s "$input")
  report "$name" "$bytes" "$(limit_for "$bytes")" "$(peak_kb "$subconv" -j 1 "$@")"
}
mkdir -p "$work/large"
# A generated film is about 106 bytes per cue.
"$genfilm" --cues $((megabytes * 1048576 / 106)) "$work/large" >/dev/null
film=$work/large/film-000.smi
run "film SAMI to SubRip" "$film" "$film"
cp "$work/large/film-000.srt" "$work/large/copy.srt"
run "film SubRip to SAMI" "$work/large/copy.srt" --to smi "$work/large/copy.srt"
run "film SAMI re-timed" "$film" --to smi --offset 1 "$film"
run "film SubRip re-timed" "$work/large/film-000.srt" --offset 1 "$work/large/film-000.srt"

while read -r kind extension; do
  "$genfilm" --adversarial "$kind" --megabytes 16 "$work/adversarial" >/dev/null
  input=$work/adversarial/$kind-16MB.$extension
  other=srt
  [ "$extension" = srt ] && other=smi
  if [ "$kind" = retimed-syncs ]; then
    run "$kind-16MB" "$input" --to smi --offset 1 "$input"  # re-timed in its own format
  else
    run "$kind-16MB" "$input" --to "$other" "$input"
  fi
done < <(printf '%s\n' srt-spaces:srt smi-spaces:smi open-tags:smi open-comments:smi open-syncs:smi \
  huge-cue:srt huge-cue-crlf:srt retimed-syncs:smi | tr : ' ')

mkdir -p "$work/many"
"$genfilm" --count 15 --cues 94000 "$work/many" >/dev/null
bytes=$(cat "$work/many"/*.smi | wc -c)
largest=$(stat -c %s "$work/many"/*.smi | sort -n | tail -n 1)
threads=$(nproc)
[ "$threads" -gt 15 ] && threads=15
report "15-films-10MB" "$bytes" "$((threads * 2 * largest + 30 * 1048576))" "$(peak_kb "$subconv" "$work/many"/*.smi)"
exit "$missed"
