#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# One core against iconv: the CPU time of `subconv -j 1` over 200 generated
# films against iconv's over the same bytes, in three directions:
#   cp949 SAMI -> UTF-8 SubRip      against iconv -f CP949 -t UTF-8
#   UTF-8 SAMI -> UTF-8 SubRip      against iconv -f UTF-8 -t UTF-8
#   UTF-8 SubRip -> UTF-8 SAMI      against iconv -f UTF-8 -t UTF-8
# Each figure is the median CPU time (user and system, perf task-clock) of
# RUNS runs, the tools interleaved run by run; every run writes new files.
# Target: at most 2 (aim 1.5). Exits 1 when a direction misses it.
#
#   bench/one-core-ratio.sh [RUNS]       default 5; BUILD=dir picks the build
source "$(dirname "$0")/measure.sh"
runs=${1:-5}
work=$(mktemp -d "${TMPDIR:-/tmp}/subconv-one-core.XXXXXX")
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/cp949" "$work/utf8" "$work/srt"
"$genfilm" --count 200 "$work/cp949" >/dev/null
for film in "$work/cp949"/*.smi; do
  iconv -f CP949 -t UTF-8 "$film" >"$work/utf8/$(basename "$film")"
done
"$subconv" -j 1 "$work/utf8"/*.smi >/dev/null
mv "$work/utf8"/*.srt "$work/srt/"

# name|input folder and extension|subconv arguments|iconv source encoding|output extension
directions=(
  "cp949 SAMI -> UTF-8 SubRip|cp949/*.smi|--to srt|CP949|srt"
  "UTF-8 SAMI -> UTF-8 SubRip|utf8/*.smi|--to srt|UTF-8|srt"
  "UTF-8 SubRip -> UTF-8 SAMI|srt/*.srt|--to smi|UTF-8|smi"
)
missed=0
printf '%-28s %9s %9s %6s\n' direction subconv iconv ratio
for direction in "${directions[@]}"; do
  IFS='|' read -r name inputs options from extension <<<"$direction"
  files=("$work"/$inputs)
  mine=() theirs=()
  for ((run = 1; run <= runs; run++)); do
    rm -f "$(dirname "${files[0]}")"/*."$extension" "$work/iconv.out"
    # shellcheck disable=SC2086
    mine+=("$(cpu_ms "$subconv" -j 1 $options "${files[@]}")")
    theirs+=("$(cpu_ms sh -c 'iconv -f "$0" -t UTF-8 "$@" >"'"$work"'/iconv.out"' "$from" "${files[@]}")")
  done
  m=$(median "${mine[@]}")
  t=$(median "${theirs[@]}")
  r=$(ratio "$m" "$t")
  printf '%-28s %7.1fms %7.1fms %6s\n' "$name" "$m" "$t" "$r"
  awk -v r="$r" 'BEGIN { exit !(r > 2) }' && missed=1
done
bytes=$(cat "$work/cp949"/*.smi | wc -c)
echo "200 films, $bytes bytes in cp949; target: ratio at most 2"
exit "$missed"
